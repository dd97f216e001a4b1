#pragma once
// The Jet (Access) file reading done through libmdb. These run inside the child process of
// JetTableSource (libmdb can crash or loop on damaged files) and write a JetReply to fd.
#include <string>

namespace vm::db {

// 'T' for every user table, then 'Z'; or 'E' and 'Z' when the catalogue cannot be read.
void WriteJetTableList(const std::string& path, int fd);

// 'C' for every column in table order, an 'R' with its values for every row in the table's own
// order, then 'Z'; or 'E' and 'Z' when the table cannot be read. table is the name as stored.
void WriteJetTable(const std::string& path, const std::string& table, int fd);

}  // namespace vm::db
