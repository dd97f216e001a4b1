#include "exchange/lens_file_rows.h"

#include <QFileInfo>
#include <QHash>

#include "app/table_columns.h"

namespace vm::exchange {

namespace {

// Where each destination [Rx] column comes from; -1: not written.
constexpr std::array<int, kRxRecordColumns> kCurrentOrder = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -1, 16, 17, 18, 19, 20};
// The older [Rx]: RxName, Description, Mfg, Object Medium, Design nm, Units, Design FL, Dia(1),
// Object Dist, SFactor, Xo, Yo, RelF, RelD, ReadOnly, Author, Object Angle, Object Height.
constexpr std::array<int, kRxRecordColumns> kOlderOrder = {
    0, 1, 2, 6, 7, 5, 4, 8, 3, 9, 10, 11, 12, 13, 14, -1, 16, 17, -1, -1, -1};
constexpr int kAuthor = 15;

// What a destination column holds, as the linked file's tables define it.
struct ColumnRule {
  bool number = false;
  bool nullable = true;
  int maxLength = 0;  // text only; 0: no limit
};

ColumnRule RxRule(int position) {
  const QString& name = app::kRxFields[position];
  ColumnRule rule;
  rule.number = app::kRxNumberFields.contains(name);
  if (name == "RxName") rule = {false, false, 25};
  if (name == "ReadOnly") rule.nullable = false;
  if (name == "Author") rule.maxLength = 15;
  if (name == "Link") rule.maxLength = 255;
  return rule;
}

ColumnRule SurfaceRule(int position) {
  const QString& name = app::kSurfaceColumns[position];
  ColumnRule rule;
  rule.number = !(name == "RxName" || name == "Type" || name == "Medium");
  rule.nullable = !(name == "RxName" || name == "Surf");
  return rule;
}

// The value as the destination column holds it, or nothing when it cannot hold it.
ColumnWrite Convert(const Value& v, const ColumnRule& rule) {
  if (v.isNull() || v.isEmpty()) return rule.nullable ? ColumnWrite(Value::null()) : std::nullopt;
  if (rule.number) {
    bool ok = false;
    double d = v.toDouble(&ok);
    if (!ok) return std::nullopt;
    return Value(d);
  }
  QString text = v.toString();
  if (rule.maxLength > 0 && text.size() > rule.maxLength) return std::nullopt;
  return Value(text);
}

ColumnWrite Take(const std::vector<Value>& source, int position, const ColumnRule& rule) {
  if (position < 0 || position >= static_cast<int>(source.size())) return std::nullopt;
  return Convert(source[static_cast<size_t>(position)], rule);
}

// Surface rows belong to a prescription whose name they repeat exactly.
bool SameName(const Value& a, const Value& b) {
  if (a.isNull() || a.isEmpty() || b.isNull() || b.isEmpty()) return false;
  return a == b;
}

Value At(const std::vector<Value>& row, int position) {
  return position < static_cast<int>(row.size()) ? row[static_cast<size_t>(position)] : Value::null();
}

}  // namespace

LensFileKind LensFileKindOf(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  if (suffix.compare("lgf", Qt::CaseInsensitive) == 0) return LensFileKind::DataFile;
  if (suffix.compare("lxf", Qt::CaseInsensitive) == 0) return LensFileKind::ExportFile;
  if (suffix.compare("mdb", Qt::CaseInsensitive) == 0) return LensFileKind::OlderDatabase;
  return LensFileKind::Other;
}

std::array<ColumnWrite, kRxRecordColumns> MapRxRow(const std::vector<Value>& source, LensFileKind kind) {
  const auto& order = kind == LensFileKind::OlderDatabase ? kOlderOrder : kCurrentOrder;
  std::array<ColumnWrite, kRxRecordColumns> out;
  for (int dest = 0; dest < kRxRecordColumns; ++dest)
    out[dest] = Take(source, order[dest], RxRule(dest));
  out[kAuthor] = Value::null();  // an imported prescription has no author
  return out;
}

std::array<ColumnWrite, kImportedSurfaceColumns> MapSurfaceRow(const std::vector<Value>& source) {
  std::array<ColumnWrite, kImportedSurfaceColumns> out;
  for (int i = 0; i < kImportedSurfaceColumns; ++i) out[i] = Take(source, i, SurfaceRule(i));
  return out;
}

std::vector<ImportedRx> ReadLensFile(const db::TableSource& source, LensFileKind kind) {
  const db::SourceTable rx = source.readTable("Rx");
  const db::SourceTable detail = source.readTable("Rx Detail");
  if (!rx.rows.empty() && detail.rows.empty())
    throw db::DbError(db::kErrCorrupt,
                      QStringLiteral("'%1' holds prescriptions but no surfaces in [Rx Detail].").arg(source.path()));
  // The surface rows of each text name, in table order: a library holds thousands of each.
  QHash<QString, std::vector<size_t>> byName;
  for (size_t i = 0; i < detail.rows.size(); ++i) {
    const Value name = At(detail.rows[i], 0);
    if (name.isText()) byName[name.toString()].push_back(i);
  }
  std::vector<ImportedRx> out;
  out.reserve(rx.rows.size());
  for (const auto& row : rx.rows) {
    ImportedRx item{At(row, 0), MapRxRow(row, kind), {}};
    if (item.rxName.isText()) {
      for (size_t i : byName.value(item.rxName.toString())) item.surfaces.push_back(MapSurfaceRow(detail.rows[i]));
    } else {
      for (const auto& surface : detail.rows)
        if (SameName(At(surface, 0), item.rxName)) item.surfaces.push_back(MapSurfaceRow(surface));
    }
    out.push_back(std::move(item));
  }
  return out;
}

}  // namespace vm::exchange
