// The read-only table sources: the format told by the first bytes, SQLite and Jet files read by
// table name and column position, and damaged files failing with a message instead of a crash.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <cstring>
#include <random>

#include "imaging/file_bytes.h"
#include "platform/db/database.h"
#include "platform/db/jet_table_source.h"
#include "platform/db/table_source.h"
#include "support/db_failure.h"
#include "support/qt_print.h"
#include "support/temp_folder.h"

using namespace vm;
using namespace vm::db;
using vm::test::fileBytes;
using vm::test::writeFile;

namespace {

const QString kJetDir = QStringLiteral(VELMORA_TESTS_DIR "/platform/jet/");
const QString kJet3 = kJetDir + "testodbc.mdb";  // Jet 3, table FPdev
const QString kJet4 = kJetDir + "Monitor.mdb";   // Jet 4, table Monitor_Authenticate

using Row = std::vector<Value>;

// The serial date of the program's dates (days since 30 December 1899), computed with QDate.
double SerialDate(QDate day, int h, int m, int s) {
  return QDate(1899, 12, 30).daysTo(day) + (h * 3600 + m * 60 + s) / 86400.0;
}

TEST(SourceFormat, IsToldByTheFirstBytesOnly) {
  const QByteArray jetPage0("\x00\x01\x00\x00", 4);
  struct Case {
    const char* what;
    QByteArray bytes;
    SourceFormat format;
  } cases[] = {
      {"SQLite header", QByteArray("SQLite format 3\0\x10\x00\x01\x01", 20), SourceFormat::Sqlite},
      {"Jet header", jetPage0 + QByteArray("Standard Jet DB\0", 16), SourceFormat::Jet},
      {"ACE header", jetPage0 + QByteArray("Standard ACE DB\0", 16), SourceFormat::Jet},
      {"SQLite words without their NUL", QByteArray("SQLite format 3"), SourceFormat::Unknown},
      {"Jet words cut short", jetPage0 + QByteArray("Standard Jet DB"), SourceFormat::Unknown},
      {"Jet words on another page kind", QByteArray("\x01\x01\x00\x00", 4) + QByteArray("Standard Jet DB\0", 16),
       SourceFormat::Unknown},
      {"Jet words at the start", QByteArray("Standard Jet DB\0\0\0\0\0", 20), SourceFormat::Unknown},
      {"a Zemax file", QByteArray("VERS 140000 0 0\r\nMODE SEQ\r\n"), SourceFormat::Unknown},
      {"nothing", QByteArray(), SourceFormat::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SourceFormatOf(c.bytes), c.format);
  }
}

struct SourceFiles : ::testing::Test {
  vm::test::TempFolder dir;

  // A copy of a fixture under another name, with bytes changed at the given offsets; each
  // offset's original byte is checked first, so that a wrong offset fails here.
  QString patched(const QString& from, const QString& name,
                  std::initializer_list<std::tuple<qint64, unsigned char, unsigned char>> patches) {
    QByteArray b = fileBytes(from);
    for (auto [offset, was, now] : patches) {
      EXPECT_EQ(static_cast<unsigned char>(b.at(offset)), was) << "offset " << offset;
      b[offset] = static_cast<char>(now);
    }
    QString path = dir.file(name);
    writeFile(path, b);
    return path;
  }
  QString withBytes(const QString& name, const QByteArray& bytes) {
    QString path = dir.file(name);
    writeFile(path, bytes);
    return path;
  }
};

TEST_F(SourceFiles, SqliteTablesReadByNameAndPositionWithNullsKept) {
  // Named .mdb on purpose: the content decides, not the name.
  QString path = dir.file("lenses.mdb");
  {
    auto db = Database::open(path, true);
    db->executeScript(
        "CREATE TABLE [Rx Detail] (RxName TEXT, Surf INTEGER, R_of_C REAL, Medium TEXT);"
        "CREATE TABLE Other (k INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT);"
        "CREATE INDEX byName ON [Rx Detail] (RxName);"
        "INSERT INTO [Rx Detail] VALUES ('Zeta', 2, -48.5, 'AIR'), ('Alpha', 1, NULL, ''),"
        "  ('Zeta', 1, 1e-5, 'N-BK7 ä');"
        "INSERT INTO Other (v) VALUES ('x');");
  }
  auto source = OpenTableSource(path);
  EXPECT_EQ(source->format(), SourceFormat::Sqlite);
  EXPECT_EQ(source->tableNames(), QStringList({"Rx Detail", "Other"}));  // no sqlite_sequence
  SourceTable t = source->readTable("rx DETAIL");
  EXPECT_EQ(t.name, "Rx Detail");
  EXPECT_EQ(t.columns, QStringList({"RxName", "Surf", "R_of_C", "Medium"}));
  ASSERT_EQ(t.rows.size(), 3u);  // in the table's own order, not sorted
  EXPECT_EQ(t.rows[0], (Row{"Zeta", 2, -48.5, "AIR"}));
  EXPECT_EQ(t.rows[1], (Row{"Alpha", 1, Value::null(), ""}));
  EXPECT_EQ(t.rows[2], (Row{"Zeta", 1, 1e-5, QString::fromUtf8("N-BK7 ä")}));
}

TEST_F(SourceFiles, Jet3TableReadInTableOrder) {
  // The Free Pascal sample: Long Integer id, Text UserName and InstEmail (as mdb-export lists it).
  auto source = OpenTableSource(kJet3);
  EXPECT_EQ(source->format(), SourceFormat::Jet);
  EXPECT_EQ(source->tableNames(), QStringList({"FPdev"}));  // no MSys tables
  SourceTable t = source->readTable("fpdev");
  EXPECT_EQ(t.name, "FPdev");
  EXPECT_EQ(t.columns, QStringList({"id", "UserName", "InstEmail"}));
  ASSERT_EQ(t.rows.size(), 8u);
  EXPECT_EQ(t.rows[0], (Row{1, "Michael Van Canneyt", "Michael@tfdec1.fys.kuleuven.ac.be"}));
  std::vector<double> ids;
  for (const Row& r : t.rows) ids.push_back(r[0].number());
  EXPECT_EQ(ids, (std::vector<double>{1, 2, 3, 4, 5, 7, 8, 6}));  // stored order, 6 added last
  EXPECT_EQ(t.rows[7], (Row{6, "Jonas Maebe", "jmaebe@mail.dma.be"}));
}

TEST_F(SourceFiles, Jet4ValuesOfEveryKindOfColumn) {
  // Copied under a lens-file name: the first bytes make it a Jet file.
  QString path = withBytes("library.lgf", fileBytes(kJet4));
  auto source = OpenTableSource(path);
  EXPECT_EQ(source->format(), SourceFormat::Jet);
  SourceTable t = source->readTable("Monitor_Authenticate");
  EXPECT_EQ(t.columns, QStringList({"ID", "LineNumber", "LinePassword", "LineSpeed", "EMail_Address",
                                    "Graph_Day", "Graph_Week", "Graph_Month", "Graph_Year", "Graph_EMail",
                                    "LastVisit", "Comment"}));
  ASSERT_EQ(t.rows.size(), 1u);
  // Long Integer, Numeric(18,0), Text, Yes/No (Yes is -1), Date/Time 06/17/00 20:36:24 as a
  // serial date, Text of 65 characters.
  EXPECT_EQ(t.rows[0], (Row{1, 1234567890, "12345678", 33600, "nobody@sunnyline.co.za", -1, -1, -1, -1, 0,
                            SerialDate(QDate(2000, 6, 17), 20, 36, 24),
                            "Example Circuit Added For Monitor Example To Potential New Clients"}));
}

// The Jet 4 sample's table definition is on page 15 (4 KB pages): a column's entry starts at
// 63 + 25 * its position, with its type in the first byte and its length at +23. Its only row
// is on page 17 and ends with the two bytes of its null mask (a set bit: not Null).
constexpr qint64 kTdef = 15 * 4096;
constexpr qint64 kIdType = kTdef + 63, kIdLength = kIdType + 23;
constexpr qint64 kLastVisitType = kTdef + 63 + 25 * 10;
constexpr qint64 kNullMask = 17 * 4096 + 0xffe;

TEST_F(SourceFiles, Jet4FixedColumnsOfTheOtherNumberTypes) {
  const double serial = SerialDate(QDate(2000, 6, 17), 20, 36, 24);
  int64_t serialBits;
  std::memcpy(&serialBits, &serial, sizeof serial);
  float smallestFloat;  // the four bytes 01 00 00 00 of ID = 1 read as a Single
  const uint32_t one = 1;
  std::memcpy(&smallestFloat, &one, sizeof one);
  struct Case {
    const char* what;
    qint64 offset;
    unsigned char was, now;
    qint64 lengthOffset;  // 0: the length stays
    unsigned char length;
    int column;
    double expected;
  } cases[] = {
      {"Date/Time read as Double", kLastVisitType, 8, 7, 0, 0, 10, serial},
      {"Date/Time read as Currency", kLastVisitType, 8, 5, 0, 0, 10, serialBits / 10000.0},
      {"Long Integer read as Single", kIdType, 4, 6, 0, 0, 0, smallestFloat},
      {"Long Integer read as Integer", kIdType, 4, 3, kIdLength, 2, 0, 1},
      {"Long Integer read as Byte", kIdType, 4, 2, kIdLength, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString path = c.lengthOffset ? patched(kJet4, "t.mdb", {{c.offset, c.was, c.now}, {c.lengthOffset, 4, c.length}})
                                  : patched(kJet4, "t.mdb", {{c.offset, c.was, c.now}});
    SourceTable t = OpenTableSource(path)->readTable("Monitor_Authenticate");
    ASSERT_EQ(t.rows.size(), 1u);
    ASSERT_TRUE(t.rows[0][c.column].isNumber());
    EXPECT_EQ(t.rows[0][c.column].number(), c.expected);
  }
}

TEST_F(SourceFiles, Jet4NullsOfFixedAndVariableColumns) {
  // ID (column 0), LastVisit (10) and Comment (11) made Null; Graph_Year (8) stays Yes and
  // Graph_EMail (9) No.
  QString path = patched(kJet4, "nulls.mdb", {{kNullMask, 0xff, 0xfe}, {kNullMask + 1, 0x0d, 0x01}});
  SourceTable t = OpenTableSource(path)->readTable("Monitor_Authenticate");
  ASSERT_EQ(t.rows.size(), 1u);
  const Row& r = t.rows[0];
  EXPECT_TRUE(r[0].isNull());
  EXPECT_EQ(r[2], Value("12345678"));
  EXPECT_EQ(r[8], Value(-1));
  EXPECT_EQ(r[9], Value(0));
  EXPECT_TRUE(r[10].isNull());
  EXPECT_TRUE(r[11].isNull());
}

TEST_F(SourceFiles, MissingAndUnreadableFilesAndTables) {
  QString sqlite = dir.file("empty.lgf");
  Database::open(sqlite, true)->executeScript("CREATE TABLE Glass (Medium TEXT)");
  QString missing = dir.file("nowhere.lgf");
  struct Case {
    const char* what;
    std::function<void()> action;
    int code;
    QString message;
  } cases[] = {
      {"no file", [&] { OpenTableSource(missing); }, kErrCantOpen,
       "'" + missing + "' cannot be opened: No such file or directory"},
      {"no such SQLite table", [&] { OpenTableSource(sqlite)->readTable("Rx"); }, kErrError,
       "'" + sqlite + "' has no table [Rx]."},
      {"no such Jet table", [&] { OpenTableSource(kJet3)->readTable("Rx Detail"); }, kErrError,
       "'" + kJet3 + "' has no table [Rx Detail]."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(test::DbFailureOf(c.action), std::make_pair(c.code, c.message));
  }
}

TEST_F(SourceFiles, DamagedFilesFailWithTheirReason) {
  SourceLimits quick;
  quick.jetTime = std::chrono::milliseconds(2000);
  std::mt19937 generator(29);
  QByteArray noise(8192, '\0');
  for (char& c : noise) c = static_cast<char>(generator());
  const QByteArray jet4 = fileBytes(kJet4);

  // A SQLite file cut after its first page: the schema is there, the table's pages are not.
  QString cutSqlite = dir.file("cut.lgf");
  {
    auto db = Database::open(cutSqlite, true);
    db->executeScript("PRAGMA page_size = 1024; CREATE TABLE [Rx Detail] (RxName TEXT, Medium TEXT);");
    for (int i = 0; i < 200; ++i)
      db->execute("INSERT INTO [Rx Detail] VALUES (?, ?)", {QString("Lens %1").arg(i), QString(40, 'x')});
  }
  writeFile(cutSqlite, fileBytes(cutSqlite).left(2048));

  QString unknownVersion = withBytes("v.mdb", jet4.left(20) + char(0x20) + jet4.mid(21));
  QString headerOnly = withBytes("h.mdb", jet4.left(8000));
  QString noisyJet = withBytes("n.mdb", jet4.left(4096) + noise);
  QString looping = patched(kJet4, "loop.mdb", {{109378, 0x00, 0x5b}});
  QString cutJet = withBytes("cut.mdb", jet4.left(108988));
  QString random = withBytes("random.lgf", noise);
  QString empty = withBytes("empty.lgf", QByteArray());

  auto readAll = [&](const QString& path) {
    auto source = OpenTableSource(path, quick);
    for (const QString& t : source->tableNames()) source->readTable(t);
  };
  auto damagedJet = [](const QString& path, const QString& why) {
    return "'" + path + "' is a damaged Jet database: " + why;
  };
  struct Case {
    const char* what;
    QString path;
    int code;
    QString message;
  } cases[] = {
      {"random bytes", random, kErrNotADb, "'" + random + "' is neither a SQLite nor a Jet (Access) database."},
      {"an empty file", empty, kErrNotADb, "'" + empty + "' is neither a SQLite nor a Jet (Access) database."},
      {"a cut SQLite file", cutSqlite, kErrCorrupt,
       "'" + cutSqlite + "' is a damaged SQLite database: database disk image is malformed"},
      {"an unknown Jet version", unknownVersion, kErrCorrupt, damagedJet(unknownVersion, "its version byte is unknown")},
      {"a Jet header alone", headerOnly, kErrCorrupt, damagedJet(headerOnly, "it is shorter than its first 3 pages")},
      {"a Jet header and noise", noisyJet, kErrCorrupt, damagedJet(noisyJet, "its table catalogue cannot be read")},
      {"a byte on which libmdb loops", looping, kErrCorrupt, damagedJet(looping, "reading it took longer than 2 seconds")},
      {"a Jet file cut in its last pages", cutJet, kErrCorrupt,
       damagedJet(cutJet, "reading it took longer than 2 seconds")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(test::DbFailureOf([&] { readAll(c.path); }), std::make_pair(c.code, c.message));
  }
}

// Changed bytes anywhere past the header of either sample: every read ends in rows or in a
// DbError that says the file is damaged, and this process goes on.
TEST_F(SourceFiles, MutatedJetFilesNeverTakeTheProgramDown) {
  SourceLimits quick;
  quick.jetTime = std::chrono::milliseconds(1000);
  std::mt19937 random(8101);
  int read = 0, failed = 0;
  for (const QString& sample : {kJet3, kJet4}) {
    const QByteArray original = fileBytes(sample);
    for (int round = 0; round < 40; ++round) {
      QByteArray b = original;
      const int changes = 1 + static_cast<int>(random() % 16);
      for (int k = 0; k < changes; ++k)
        b[kJetHeaderBytes + static_cast<qint64>(random() % (b.size() - kJetHeaderBytes))] = static_cast<char>(random());
      QString path = withBytes("m.mdb", b);
      try {
        auto source = OpenTableSource(path, quick);
        for (const QString& t : source->tableNames()) source->readTable(t);
        ++read;
      } catch (const DbError& e) {
        EXPECT_EQ(e.number(), kErrCorrupt) << e.message().toStdString();
        EXPECT_TRUE(e.message().startsWith("'" + path + "' is a damaged Jet database: ")) << e.message().toStdString();
        ++failed;
      }
    }
  }
  EXPECT_EQ(read + failed, 80);
  EXPECT_GT(read, 0);
}

}  // namespace
