#pragma once
// What the child process that reads a Jet file sends back: a byte stream of tagged items,
// written by JetReplyWriter in the child and checked item by item by ParseJetReply in the
// parent, which trusts nothing about it (the child may have died mid-way or read garbage).
//
//   'T' text   a table name (the listing)        'C' text   a column name
//   'R'        a row follows, one value a column 'N'        a Null value
//   'D' f64    a number                          'S' text   a text value
//   'E' text   a failure the child could name    'Z'        the end: the reply is complete
//
// text is a little-endian u32 byte count and UTF-8 bytes; f64 is 8 little-endian bytes.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value.h"

namespace vm::db {

class JetReplyWriter {
 public:
  // Items are flushed to fd as the buffer fills, so that a large table streams.
  explicit JetReplyWriter(int fd) : fd_(fd) {}
  ~JetReplyWriter() { flush(); }

  void table(std::string_view name) { text('T', name); }
  void column(std::string_view name) { text('C', name); }
  void row() { tag('R'); }
  void null() { tag('N'); }
  void number(double d);
  void string(std::string_view s) { text('S', s); }
  void error(std::string_view message) { text('E', message); }
  void end() { tag('Z'); flush(); }

 private:
  void tag(char t);
  void text(char t, std::string_view s);
  void flush();
  int fd_;
  std::string buffer_;
};

struct JetReply {
  QString error;             // 'E': the child's own account of a failure
  QStringList tables;        // 'T'
  QStringList columns;       // 'C'
  std::vector<std::vector<Value>> rows;
};

// The reply, or nothing when the stream is malformed or incomplete (no 'Z' at its end, a row
// with more or fewer values than columns, a length past the end).
std::optional<JetReply> ParseJetReply(const QByteArray& bytes);

}  // namespace vm::db
