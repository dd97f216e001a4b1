#include "platform/db/jet_file_reader.h"

#include <mdbtools.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/db/jet_reply.h"

namespace vm::db {

namespace {

// Row offsets on a data page carry flags in their top bits.
constexpr int kRowOffsetMask = 0x1fff;
// Text and memo values longer than this come back cut; lens data holds far less.
constexpr size_t kTextLimit = 256 * 1024;

struct MdbCloser {
  void operator()(MdbHandle* m) const { mdb_close(m); }
};
struct TableCloser {
  void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};
using MdbPtr = std::unique_ptr<MdbHandle, MdbCloser>;
using TablePtr = std::unique_ptr<MdbTableDef, TableCloser>;

// The file opened and its catalogue read, or nothing (the reply then carries the failure).
MdbPtr OpenCatalogue(const std::string& path, JetReplyWriter& out) {
  MdbPtr mdb(mdb_open(path.c_str(), MDB_NOFLAGS));
  if (!mdb) {
    out.error("the file cannot be opened as a Jet database");
    return nullptr;
  }
  mdb_set_bind_size(mdb.get(), kTextLimit);
  if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) {
    out.error("its table catalogue cannot be read");
    return nullptr;
  }
  return mdb;
}

template <typename T>
T Little(const unsigned char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);  // Jet stores little-endian, as does every machine we build for
  return v;
}

void WriteNumber(JetReplyWriter& out, double d) {
  if (std::isfinite(d))
    out.number(d);
  else
    out.null();  // a damaged cell; Jet itself stores no infinities or NaNs
}

// Text from libmdb: a g_malloc'd UTF-8 string.
void WriteLibraryText(JetReplyWriter& out, char* text) {
  if (text == nullptr) {
    out.null();
    return;
  }
  out.string(text);
  g_free(text);
}

// One cell, from the field that mdb_crack_row found on the current page. Returns false when the
// field lies outside the page (a damaged row).
bool WriteCell(MdbHandle* mdb, const MdbColumn* col, const MdbField& field, JetReplyWriter& out) {
  // A Yes/No column keeps its value in the row's null mask: set means Yes.
  if (col->col_type == MDB_BOOL) {
    out.number(field.is_null ? 0.0 : -1.0);
    return true;
  }
  if (field.is_null) {
    out.null();
    return true;
  }
  const auto pageSize = static_cast<long>(mdb->fmt->pg_size);
  if (field.start < 0 || field.siz < 0 || field.start + static_cast<long>(field.siz) > pageSize ||
      pageSize > static_cast<long>(sizeof mdb->pg_buf))
    return false;
  const unsigned char* p = mdb->pg_buf + field.start;
  auto needs = [&](int size) { return field.siz >= size; };
  switch (col->col_type) {
    case MDB_BYTE:
      if (!needs(1)) return false;
      out.number(p[0]);
      return true;
    case MDB_INT:
      if (!needs(2)) return false;
      out.number(Little<int16_t>(p));
      return true;
    case MDB_LONGINT:
      if (!needs(4)) return false;
      out.number(Little<int32_t>(p));
      return true;
    case MDB_MONEY:  // a 64-bit count of ten-thousandths
      if (!needs(8)) return false;
      out.number(static_cast<double>(Little<int64_t>(p)) / 10000.0);
      return true;
    case MDB_FLOAT:
      if (!needs(4)) return false;
      WriteNumber(out, Little<float>(p));
      return true;
    case MDB_DOUBLE:
    case MDB_DATETIME:  // days since 30 December 1899, as the program's dates are held
      if (!needs(8)) return false;
      WriteNumber(out, Little<double>(p));
      return true;
    case MDB_NUMERIC: {
      if (!needs(17)) return false;
      char* text = mdb_numeric_to_string(mdb, field.start, col->col_scale, col->col_prec);
      if (text == nullptr) return false;
      double d = 0;
      const char* end = text + std::strlen(text);
      auto [ptr, ec] = std::from_chars(text, end, d);
      bool ok = ec == std::errc() && ptr == end;
      g_free(text);
      if (!ok) return false;
      WriteNumber(out, d);
      return true;
    }
    case MDB_TEXT:
    case MDB_MEMO:
      WriteLibraryText(out, mdb_col_to_string(mdb, mdb->pg_buf, field.start, col->col_type, field.siz));
      return true;
    case MDB_REPID:
      if (!needs(16)) return false;
      WriteLibraryText(out, mdb_uuid_to_string(mdb->pg_buf, field.start));
      return true;
    default:  // binary, OLE and complex columns: the program stores no such data
      out.null();
      return true;
  }
}

}  // namespace

void WriteJetTableList(const std::string& path, int fd) {
  JetReplyWriter out(fd);
  if (MdbPtr mdb = OpenCatalogue(path, out)) {
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
      auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
      if (entry != nullptr && entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
        out.table(entry->object_name);
    }
  }
  out.end();
}

void WriteJetTable(const std::string& path, const std::string& name, int fd) {
  JetReplyWriter out(fd);
  MdbPtr mdb = OpenCatalogue(path, out);
  if (!mdb) {
    out.end();
    return;
  }
  MdbCatalogEntry* entry = nullptr;
  for (unsigned i = 0; i < mdb->num_catalog && entry == nullptr; ++i) {
    auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
    if (e != nullptr && e->object_type == MDB_TABLE && name == e->object_name) entry = e;
  }
  TablePtr table(entry ? mdb_read_table(entry) : nullptr);
  if (!table || !mdb_read_columns(table.get()) || table->columns == nullptr ||
      table->columns->len != table->num_cols) {
    out.error("the definition of table [" + name + "] cannot be read");
    out.end();
    return;
  }
  const unsigned columns = table->num_cols;
  for (unsigned c = 0; c < columns; ++c)
    out.column(static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c))->name);

  mdb_rewind_table(table.get());
  std::vector<MdbField> fields(columns);
  unsigned rows = 0;
  while (mdb_fetch_row(table.get())) {
    // mdb_fetch_row has moved past the row it read; crack it again for the null flags, which
    // the bound values of libmdb do not tell apart from empty text.
    int start = 0;
    size_t size = 0;
    if (table->cur_row == 0 || mdb_find_row(mdb.get(), static_cast<int>(table->cur_row - 1), &start, &size) != 0) {
      out.error("a row of table [" + name + "] cannot be found on its page");
      out.end();
      return;
    }
    std::memset(fields.data(), 0, fields.size() * sizeof(MdbField));
    int found = mdb_crack_row(table.get(), start & kRowOffsetMask, size, fields.data());
    if (found < 0 || static_cast<unsigned>(found) > columns) {
      out.error("a row of table [" + name + "] is damaged");
      out.end();
      return;
    }
    // Columns the row does not hold (added to the table after the row was written) are Null.
    std::vector<const MdbField*> byColumn(columns, nullptr);
    for (int k = 0; k < found; ++k)
      if (fields[k].colnum >= 0 && static_cast<unsigned>(fields[k].colnum) < columns) byColumn[fields[k].colnum] = &fields[k];
    out.row();
    for (unsigned c = 0; c < columns; ++c) {
      auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
      if (byColumn[c] == nullptr) {
        out.null();
      } else if (!WriteCell(mdb.get(), col, *byColumn[c], out)) {
        out.error("a value of table [" + name + "] lies outside its page");
        out.end();
        return;
      }
    }
    ++rows;
  }
  // libmdb ends a table quietly at a page it cannot read: the row count of the table's
  // definition tells a complete read from one cut short by a damaged or truncated file.
  if (rows != table->num_rows) {
    out.error("table [" + name + "] should hold " + std::to_string(table->num_rows) + " rows, " +
              std::to_string(rows) + " could be read");
  }
  out.end();
}

}  // namespace vm::db
