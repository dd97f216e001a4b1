// File > Import's reading of a lens file on arbitrary tables: the [Rx] and [Rx Detail] rows are
// made from the input, mapped and checked. Whatever the rows hold, a prescription that would be
// written holds only what the program itself would store: the checks are restated here, apart
// from the code under test, as the data model gives them.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "app/table_columns.h"
#include "exchange/lens_file_rows.h"

namespace {

using vm::Value;
using Row = std::vector<Value>;

// A property that fails names itself before the abort that libFuzzer reports.
void require(bool holds, int line = __builtin_LINE()) {
  // The default argument captures the caller's line, so the message points at the failing check.
  // The abort then makes libFuzzer keep the input.
  if (holds) return;
  std::fprintf(stderr, "%s:%d: the property does not hold\n", __FILE__, line);
  std::abort();
}

// Serves the two made tables to the reader as if they were stored in a file.
class FuzzSource : public vm::db::TableSource {
 public:
  FuzzSource(vm::db::SourceTable rx, vm::db::SourceTable detail)
      : TableSource(QStringLiteral("fuzz.lxf"), {QStringLiteral("Rx"), QStringLiteral("Rx Detail")}),
        rx_(std::move(rx)),
        detail_(std::move(detail)) {}
  vm::db::SourceFormat format() const override { return vm::db::SourceFormat::Sqlite; }

 protected:
  // Any name other than "Rx" returns the detail table.
  vm::db::SourceTable readStoredTable(const QString& name) const override {
    return name == QLatin1String("Rx") ? rx_ : detail_;
  }

 private:
  vm::db::SourceTable rx_, detail_;
};

// Unit spellings in both cases, infinity markers, numbers as text (one padded with blanks, one
// overflowing), every surface type name plus the wrong-cased "sphere" and the unknown "New", two
// media, and blank and empty text.
const char* const kTexts[] = {"in",   "mm",     "IN",    "-INF",  "-inf",   "250",  "12ABC", "abc",   "Sphere",
                              "Flat", "Iris",   "Ellipse", "Parabola", "Hyperbola", "General", "New", "sphere",
                              "AIR",  "N-BK7",  "  ",    "",      "587.6",  " 656.27 ", "1e999", "A",  "B"};
const double kNumbers[] = {0,   1,    2,   2.5,  -1,     20,    89,     89.5,  90, -90, 99, 100, 200, 199.9, 2000,
                           2000.1, 587.6, 1e308, -1e308, 99999999999, INFINITY, -INFINITY, NAN, 1e-300, 25.4};

// Picks one of seven kinds: null, a listed number, a whole number from -3 to 101 that straddles
// the surface range, any double, a listed text, a string of up to 300 characters, or a default
// Value.
Value AnyValue(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 6)) {
    case 0: return Value::null();
    case 1: return Value(in.PickValueInArray(kNumbers));
    case 2: return Value(static_cast<double>(in.ConsumeIntegralInRange(-3, 101)));
    case 3: return Value(in.ConsumeFloatingPoint<double>());
    case 4: return Value(QString::fromLatin1(in.PickValueInArray(kTexts)));
    case 5: return Value(QString::fromStdString(in.ConsumeRandomLengthString(300)));
    default: return Value();
  }
}

// Null always passes. A maxLength of 0 means no limit on the length.
bool IsText(const Value& v, int maxLength = 0) {
  return v.isNull() || (v.isText() && (maxLength == 0 || v.toString().size() <= maxLength));
}
// Null passes. A number must be finite, so NaN and the infinities fail.
bool IsNumber(const Value& v) { return v.isNull() || (v.isNumber() && std::isfinite(v.number())); }
// An absent or non-numeric write reads as 0, so Zero also holds for a written text.
double Num(const vm::exchange::ColumnWrite& w) { return w && w->isNumber() ? w->number() : 0; }
bool Zero(const vm::exchange::ColumnWrite& w) { return !w || w->isNull() || Num(w) == 0; }

// Every column written holds what its column takes.
void CheckTypes(const vm::exchange::ImportedRx& rx) {
  // Columns the import leaves unwritten are skipped. The text limits are 25 for RxName, 255 for
  // Link and 15 for Author, and other text columns have none.
  for (int k = 0; k < vm::exchange::kRxRecordColumns; ++k) {
    if (!rx.record[k]) continue;
    const QString& f = vm::app::kRxFields[k];
    if (vm::app::kRxNumberFields.contains(f)) require(IsNumber(*rx.record[k]));
    else require(IsText(*rx.record[k], f == "RxName" ? 25 : f == "Link" ? 255 : f == "Author" ? 15 : 0));
  }
  // The name column, once written, is never null.
  require(rx.record[0] == std::nullopt || !rx.record[0]->isNull());
  for (const auto& s : rx.surfaces) {
    for (int k = 0; k < vm::exchange::kImportedSurfaceColumns; ++k) {
      if (!s[k]) continue;
      // Columns 0, 2 and 3 are text and all others numbers. The Surf column, once written, is
      // never null.
      require(k == 0 || k == 2 || k == 3 ? IsText(*s[k]) : IsNumber(*s[k]));
    }
    require(s[1] == std::nullopt || !s[1]->isNull());
  }
}

// A prescription the import would write holds only values the program itself stores.
void CheckAccepted(const vm::exchange::ImportedRx& rx) {
  const auto& r = rx.record;
  // The name must be non-blank with no blanks at either end, so " Lens C" from kNames must be
  // trimmed or refused.
  require(r[0] && r[0]->isText() && !r[0]->toString().trimmed().isEmpty() && r[0]->toString() == r[0]->toString().trimmed());
  require(r[5] && (r[5]->toString() == "in" || r[5]->toString() == "mm"));          // Units
  require(r[6] && r[6]->isNumber() && Num(r[6]) >= 200 && Num(r[6]) <= 2000);       // Design nm
  require(r[7] && r[7]->isText());                                                   // Object Dist
  bool isNumber = false;
  // The flag tells whether the text reads as a number, e.g. "250" does but "12ABC" does not.
  r[7]->toDouble(&isNumber);
  require(r[7]->toString().compare("-INF", Qt::CaseInsensitive) == 0 || isNumber);
  require(r[16] && r[16]->isNumber() && std::fabs(Num(r[16])) < 90);               // Object Angle
  require(r[4] && r[4]->isNumber() && Num(r[4]) != 0);                               // Dia(1)
  std::set<double> numbers;
  for (const auto& s : rx.surfaces) {
    require(s[1] && s[1]->isNumber());
    const double surf = Num(s[1]);
    // The insert fails on a repeat, so each surface number must be a whole number from 1 to 99,
    // used once.
    require(surf == std::floor(surf) && surf >= 1 && surf <= 99 && numbers.insert(surf).second);
    const QString type = s[2] ? s[2]->toString() : QString();
    require(QStringList({"Sphere", "Flat", "Iris", "Ellipse", "Parabola", "Hyperbola", "General"}).contains(type));
    require(s[3] && !s[3]->toString().trimmed().isEmpty());                          // Medium
    require(s[4] && s[4]->isNumber() && Num(s[4]) != 0);                             // Diameter
    // An absent eccentricity reads as 0 and passes.
    require(Num(s[6]) >= 0);                                                         // Ecc
    require(std::fabs(Num(s[10])) <= 89);                                            // mAxis
    if (type == "Flat" || type == "Iris") require(Zero(s[5]));                       // R_of_C
    if (surf == 1) {
      require(Zero(s[10]) && Zero(s[11]));                                           // tilt, distance
    }
  }
  // Distinct whole numbers from 1 whose largest equals their count are exactly 1..n. For example,
  // {1, 2, 4} has a largest of 4 against a count of 3, so it fails.
  require(!numbers.empty() && *numbers.rbegin() == static_cast<double>(numbers.size()));  // 1..n, no gaps
}


// A row from the input: most often a sound one with a few values replaced, cut short now and then.
Row MadeRow(FuzzedDataProvider& in, Row sound, int maxColumns) {
  // Half the time the row is replaced by up to maxColumns arbitrary values.
  if (in.ConsumeBool()) {
    sound.clear();
    const int columns = in.ConsumeIntegralInRange(0, maxColumns);
    for (int k = 0; k < columns; ++k) sound.push_back(AnyValue(in));
    return sound;
  }
  // Otherwise up to three cells are replaced, possibly the same one twice. The sound row is never
  // empty here, so size() - 1 does not wrap. One time in eight the row is then cut to a length
  // from 0 to its own.
  const int changes = in.ConsumeIntegralInRange(0, 3);
  for (int k = 0; k < changes; ++k)
    sound[in.ConsumeIntegralInRange<size_t>(0, sound.size() - 1)] = AnyValue(in);
  if (in.ConsumeIntegralInRange(0, 7) == 0) sound.resize(in.ConsumeIntegralInRange<size_t>(0, sound.size()));
  return sound;
}

// Names that clash only by case ("Lens A" and "lens a") and one with a leading blank.
const char* const kNames[] = {"Lens A", "Lens B", "lens a", " Lens C"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const auto kind = in.ConsumeBool() ? vm::exchange::LensFileKind::OlderDatabase : vm::exchange::LensFileKind::DataFile;
  const bool older = kind == vm::exchange::LensFileKind::OlderDatabase;
  vm::db::SourceTable rx{QStringLiteral("Rx"), {}, {}}, detail{QStringLiteral("Rx Detail"), {}, {}};
  const int rxRows = in.ConsumeIntegralInRange(0, 3);
  for (int i = 0; i < rxRows; ++i) {
    const Value name(QString::fromLatin1(in.PickValueInArray(kNames)));
    // The two kinds order their columns differently: the data file puts Design FL fourth and has
    // 21 columns, while the older database has 18.
    const Row sound = older ? Row{name, "d", "m", "AIR", 587.6, "mm", 100.0, 20.0, "-INF", 1.0, 0.0, 0.0, 100.0, 20.0,
                                  0.0, Value::null(), 0.0, 0.0}
                            : Row{name, "d", "m", 100.0, 20.0, "mm", 587.6, "-INF", "AIR", 1.0, 0.0, 0.0, 100.0,
                                  20.0, 0.0, Value::null(), 0.0, 0.0, Value::null(), "656.3", "486.1"};
    rx.rows.push_back(MadeRow(in, sound, 22));
  }
  while (in.remaining_bytes() > 0 && detail.rows.size() < 12) {
    // Most surface rows name a prescription of the file, and come in order.
    const int owner = in.ConsumeIntegralInRange(0, rxRows);
    const Value name = owner < rxRows && !rx.rows[static_cast<size_t>(owner)].empty()
                           ? rx.rows[static_cast<size_t>(owner)][0]
                           : AnyValue(in);
    // Numbers the sound row after the earlier rows of the same name, giving 1, 2, 3 per
    // prescription. The first surface gets distance 0 and the later ones 5.
    double surf = 1;
    for (const Row& r : detail.rows)
      if (!r.empty() && r[0] == name) ++surf;
    Row row = MadeRow(in, Row{name, surf, "Sphere", "N-BK7", 20.0, 50.0, 0.0, 0.0, 0.0, 0.0, 0.0, surf == 1 ? 0.0 : 5.0,
                              0.0, "part"},
                      14);
    detail.rows.push_back(std::move(row));
  }
  const FuzzSource source(std::move(rx), std::move(detail));
  std::vector<vm::exchange::ImportedRx> read;
  try {
    read = vm::exchange::ReadLensFile(source, kind);
  } catch (const vm::db::DbError& e) {
    require(!e.message().isEmpty());  // prescriptions and no surfaces at all
    return 0;
  }
  // One result per Rx row, even when two rows share a name.
  require(read.size() == static_cast<size_t>(rxRows));
  for (const auto& item : read) {
    CheckTypes(item);
    for (const QString& line : item.refused)
      require(line.startsWith("'" + item.rxName.toString() + "' was not imported: "));
    // Only a prescription with a written name, some surfaces and no refusal would be written, so
    // only that one is held to the stored limits.
    if (item.record[0] && !item.surfaces.empty() && item.refused.isEmpty()) CheckAccepted(item);
  }
  return 0;
}
