#include "exchange/lens_file_rows.h"

#include <QFileInfo>
#include <QHash>

#include "app/table_columns.h"

namespace vm::exchange {

namespace {

// Where each destination [Rx] column comes from; -1: not written. A current file's [Rx] has the
// program's own order.
constexpr std::array<int, kRxRecordColumns> kCurrentOrder = [] {
  std::array<int, kRxRecordColumns> order{};
  for (int dest = 0; dest < kRxRecordColumns; ++dest) order[static_cast<size_t>(dest)] = dest;
  order[Slot(RxField::Author)] = -1;
  return order;
}();
// The older [Rx]'s own columns, in its order.
enum OlderColumn : int {
  kOldRxName, kOldDescription, kOldMfg, kOldObjectMedium, kOldDesignNm, kOldUnits, kOldDesignFL, kOldDia1,
  kOldObjectDist, kOldSFactor, kOldXo, kOldYo, kOldRelF, kOldRelD, kOldReadOnly, kOldAuthor, kOldObjectAngle,
  kOldObjectHeight
};
constexpr std::array<int, kRxRecordColumns> kOlderOrder = [] {
  std::array<int, kRxRecordColumns> order{};
  order.fill(-1);  // the older file has no Link, Red nm and Blue nm; its Author is not taken
  const std::pair<RxField, OlderColumn> from[] = {
      {RxField::RxName, kOldRxName},         {RxField::Description, kOldDescription},
      {RxField::Mfg, kOldMfg},               {RxField::DesignFL, kOldDesignFL},
      {RxField::Dia1, kOldDia1},             {RxField::Units, kOldUnits},
      {RxField::DesignNm, kOldDesignNm},     {RxField::ObjectDist, kOldObjectDist},
      {RxField::ObjectMedium, kOldObjectMedium}, {RxField::SFactor, kOldSFactor},
      {RxField::Xo, kOldXo},                 {RxField::Yo, kOldYo},
      {RxField::RelF, kOldRelF},             {RxField::RelD, kOldRelD},
      {RxField::ReadOnly, kOldReadOnly},     {RxField::ObjectAngle, kOldObjectAngle},
      {RxField::ObjectHeight, kOldObjectHeight}};
  for (const auto& [field, column] : from) order[Slot(field)] = column;
  return order;
}();
constexpr size_t kAuthor = Slot(RxField::Author);
constexpr size_t kReadOnly = Slot(RxField::ReadOnly);

ColumnWrite Take(const std::vector<Value>& source, int position, const ColumnRule& rule) {
  if (position < 0 || position >= static_cast<int>(source.size())) return std::nullopt;
  return ConvertForColumn(source[static_cast<size_t>(position)], rule);
}

// Surface rows belong to a prescription whose name they repeat exactly.
bool SameName(const Value& a, const Value& b) {
  if (a.isNull() || a.isEmpty() || b.isNull() || b.isEmpty()) return false;
  return a == b;
}

Value At(const std::vector<Value>& row, int position) {
  return position < static_cast<int>(row.size()) ? row[static_cast<size_t>(position)] : Value::null();
}

// The value read for each destination [Rx] column that the file kind carries, Null where the
// row lacks the column; Author and ReadOnly are not checked (the one is never taken from the
// file, the other cleared).
std::array<std::optional<Value>, kRxRecordColumns> AsRead(const std::vector<Value>& source, LensFileKind kind) {
  const auto& order = kind == LensFileKind::OlderDatabase ? kOlderOrder : kCurrentOrder;
  std::array<std::optional<Value>, kRxRecordColumns> out;
  for (int dest = 0; dest < kRxRecordColumns; ++dest)
    if (order[dest] >= 0 && dest != static_cast<int>(kReadOnly)) out[dest] = At(source, order[dest]);
  return out;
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
    out[dest] = Take(source, order[dest], RxColumnRule(dest));
  out[kAuthor] = Value::null();  // an imported prescription has no author
  return out;
}

std::array<ColumnWrite, kImportedSurfaceColumns> MapSurfaceRow(const std::vector<Value>& source) {
  std::array<ColumnWrite, kImportedSurfaceColumns> out;
  for (int i = 0; i < kImportedSurfaceColumns; ++i) out[i] = Take(source, i, SurfaceColumnRule(i));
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
    const Value name = At(detail.rows[i], app::Position(SurfaceField::RxName));
    if (name.isText()) byName[name.toString()].push_back(i);
  }
  std::vector<ImportedRx> out;
  out.reserve(rx.rows.size());
  for (const auto& row : rx.rows) {
    // The name is the first column of either kind's [Rx].
    ImportedRx item{At(row, app::Position(RxField::RxName)), MapRxRow(row, kind), {}, {}};
    RxAsRead read{item.rxName.toString(), AsRead(row, kind), {}};
    if (item.rxName.isText()) {
      for (size_t i : byName.value(item.rxName.toString())) read.surfaces.push_back(&detail.rows[i]);
    } else {
      for (const auto& surface : detail.rows)
        if (SameName(At(surface, app::Position(SurfaceField::RxName)), item.rxName)) read.surfaces.push_back(&surface);
    }
    for (const std::vector<Value>* surface : read.surfaces) item.surfaces.push_back(MapSurfaceRow(*surface));
    item.refused = RefusedValues(read);
    out.push_back(std::move(item));
  }
  return out;
}

}  // namespace vm::exchange
