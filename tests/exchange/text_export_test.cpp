// The prescription text table of File > Export: its header, the fixed columns and number
// formats of each surface line, and the file as the command writes it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cmath>
#include <limits>

#include "app/main_form.h"
#include "exchange/exchange_state.h"
#include "exchange/text_export.h"
#include "support/main_window.h"
#include "support/qt_print.h"
#include "support/temp_folder.h"

using namespace vm;
using namespace vm::exchange;

namespace {

const Value kNull = Value::null();

// Builds a working row with zero coefficients and tilt unless given. YDist is set to 7.0 so that
// any 7 leaking into the line would show.
optics::WorkingRow Row(Value surf, const QString& type, Value medium, Value dia, Value xdist, Value r, Value ecc = 0.0,
                       Value b = 0.0, Value c = 0.0, Value d = 0.0, Value tilt = 0.0) {
  optics::WorkingRow row;
  row.RxName = QStringLiteral("T");
  row.Surf = surf;
  row.Type = type;
  row.Medium = medium;
  row.Diameter = dia;
  row.XDist = xdist;
  row.R_of_C = r;
  row.Ecc = ecc;
  row.BVal = b;
  row.CVal = c;
  row.DVal = d;
  row.mAxis = tilt;
  row.YDist = 7.0;  // never written
  return row;
}

// Columns first..last (counted from 1) of a line.
QString Cols(const QString& line, int first, int last) { return line.mid(first - 1, last - first + 1); }

TEST(TextExportHeader, NamesTheUnitAndStartsEachWordAtItsColumn) {
  const QString mm = TextExportHeader("mm");
  EXPECT_EQ(mm,
            "Surf   Type      Medium       D(mm)     Dist      R_of_C      Ecc           BVal           CVal        "
            "   DVal       Tilt(Deg)");
  const QString in = TextExportHeader("in");
  EXPECT_TRUE(in.contains("D(in)     Dist"));
  const struct {
    int column;
    const char* word;
  } words[] = {{1, "Surf"}, {8, "Type"}, {18, "Medium"}, {31, "D(in)"}, {41, "Dist"}, {51, "R_of_C"},
               {63, "Ecc"}, {77, "BVal"}, {92, "CVal"}, {107, "DVal"}, {118, "Tilt(Deg)"}};
  // Each word is read at its 1-based column for its own length, so a word shifted by one place
  // fails.
  for (const auto& w : words) EXPECT_EQ(in.mid(w.column - 1, qstrlen(w.word)), w.word) << w.word;
}

// Each case: a row, and texts expected at column ranges (the rest of the line blank where the
// case says so). Expected texts written from the column table by hand.
TEST(TextExportLine, WritesEachFieldInItsColumns) {
  {
    SCOPED_TRACE("a sphere in BK7");
    const QString line = TextExportLine(Row(1, "Sphere", "BK7", 25.4, 0.0, 50.123));
    EXPECT_EQ(line,
              " 1     Sphere    BK7          25.40     0.000     50.123  0.00000000   0.000000E+00   0.000000E+00   "
              "0.000000E+00     0.00");
    EXPECT_EQ(line.size(), 122);
    EXPECT_EQ(Cols(line, 8, 13), "Sphere");
    EXPECT_EQ(Cols(line, 18, 20), "BK7");
    EXPECT_EQ(Cols(line, 31, 35), "25.40");
    EXPECT_EQ(Cols(line, 41, 45), "0.000");
    EXPECT_EQ(Cols(line, 51, 56), "50.123");
    EXPECT_EQ(Cols(line, 59, 68), "0.00000000");
    EXPECT_EQ(Cols(line, 72, 83), "0.000000E+00");
    EXPECT_EQ(Cols(line, 87, 98), "0.000000E+00");
    EXPECT_EQ(Cols(line, 102, 113), "0.000000E+00");
    EXPECT_EQ(Cols(line, 119, 122), "0.00");
  }
  {
    SCOPED_TRACE("negative values keep their columns; the sign takes the blank before a coefficient");
    const QString line = TextExportLine(Row(12, "Hyperbola", "N-SF5", 999.99, -12.5, -150.5, -1.5, 1.2345e-05,
                                            -2.5e-09, -3.0e-12, -5.0));
    EXPECT_EQ(Cols(line, 1, 2), "12");
    // Type takes ten columns, so the nine-letter "Hyperbola" is followed by one blank.
    EXPECT_EQ(Cols(line, 8, 17), "Hyperbola ");
    EXPECT_EQ(Cols(line, 30, 35), "999.99");
    EXPECT_EQ(Cols(line, 36, 45), "   -12.500");
    EXPECT_EQ(Cols(line, 46, 56), "   -150.500");
    // -1.5 with 8 decimals is 11 characters, right-aligned in the 12 columns 57–68, leaving one
    // blank.
    EXPECT_EQ(Cols(line, 57, 68), " -1.50000000");
    EXPECT_EQ(Cols(line, 69, 85), "   1.234500E-05  ");
    // The minus sign takes column 86, the sign place just before the mantissa; a positive value
    // leaves it blank, as in column 71.
    EXPECT_EQ(Cols(line, 86, 100), "-2.500000E-09  ");
    EXPECT_EQ(Cols(line, 101, 115), "-3.000000E-12  ");
    EXPECT_EQ(Cols(line, 116, 122), "  -5.00");
    EXPECT_EQ(line.size(), 122);
  }
  {
    SCOPED_TRACE("a medium of 15 characters is cut to 12; surface 3 has a blank before it");
    const QString line = TextExportLine(Row(3, "Flat", "ABCDEFGHIJKLMNO", 10.0, 1.0, 0.0));
    EXPECT_EQ(Cols(line, 1, 2), " 3");
    // The medium is cut to 12 characters, so the rest "MNO" is lost and column 30 stays blank.
    EXPECT_EQ(Cols(line, 18, 30), "ABCDEFGHIJKL ");
  }
  {
    SCOPED_TRACE("an empty medium is 12 blanks; empty coefficients leave their two blanks only");
    const QString line = TextExportLine(Row(4, "Iris", kNull, 9.52, 5.86, 0.0, 0.0, kNull, kNull, kNull, 0.0));
    // Null coefficients keep only their two blanks each. The tilt therefore ends at column 68 +
    // 3×2 + 9 = 83 instead of 122.
    EXPECT_EQ(line,
              " 4     Iris                    9.52     5.860      0.000  0.00000000           0.00");
  }
  {
    SCOPED_TRACE("a radius beyond every number is written INF");
    const double inf = std::numeric_limits<double>::infinity();
    const QString line = TextExportLine(Row(5, "Sphere", "AIR", 10.0, 1.0, -inf, inf));
    // Infinity is written as "INF", with its sign, right-aligned in the field like any number.
    EXPECT_EQ(Cols(line, 46, 56), "       -INF");
    EXPECT_EQ(Cols(line, 57, 68), "         INF");
  }
  {
    SCOPED_TRACE("values round to the stated decimals, half away from zero");
    const QString line = TextExportLine(Row(6, "Sphere", "AIR", 12.345, 0.0005, -0.0004));
    EXPECT_EQ(Cols(line, 30, 35), " 12.35");
    EXPECT_EQ(Cols(line, 36, 45), "     0.001");
    // -0.0004 rounds to zero at 3 decimals but keeps its minus sign.
    EXPECT_EQ(Cols(line, 46, 56), "     -0.000");
  }
}

// A value too wide for its column in the column's decimals is written in exponent notation
// that fits the column: the line keeps its 122 characters and every other field its columns.
TEST(TextExportLine, AValueTooWideForItsColumnIsWrittenInExponentNotationThatFits) {
  const struct {
    const char* name;
    optics::WorkingRow row;
    int first, last;
    const char* text;
  } cases[] = {
      {"distance 1e308", Row(2, "Sphere", "AIR", 25.0, 1e308, 50.0), 36, 45, "1.000E+308"},
      {"distance -1e308", Row(2, "Sphere", "AIR", 25.0, -1e308, 50.0), 36, 45, "-1.00E+308"},
      {"distance 12345678.9 (11 characters as 0.000)", Row(2, "Sphere", "AIR", 25.0, 12345678.9, 50.0), 36, 45,
       "1.2346E+07"},
      {"radius -1e308", Row(2, "Sphere", "AIR", 25.0, 1.0, -1e308), 46, 56, "-1.000E+308"},
      {"diameter 1e308", Row(2, "Sphere", "AIR", 1e308, 1.0, 50.0), 30, 35, "1E+308"},
      {"diameter -1e308 (the exponent's + makes way)", Row(2, "Sphere", "AIR", -1e308, 1.0, 50.0), 30, 35,
       "-1E308"},
      {"eccentricity 1e200", Row(2, "Ellipse", "AIR", 25.0, 1.0, 50.0, 1e200), 57, 68, "1.00000E+200"},
      {"tilt 1e10", Row(2, "Flat", "AIR", 25.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1e10), 116, 122, "1.0E+10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString line = TextExportLine(c.row);
    EXPECT_EQ(line.size(), 122);
    // rightJustified pads the expected text to the field width, as the line writer does.
    EXPECT_EQ(Cols(line, c.first, c.last), QString(c.text).rightJustified(c.last - c.first + 1));
    // Columns 18–29 hold the medium padded to 12, showing the wide value did not shift the earlier
    // fields.
    EXPECT_EQ(Cols(line, 18, 29), "AIR         ");  // the medium keeps its place
  }
}

TEST(TextExportContent, AnEmptyWorkingCopyGivesNoFile) {
  optics::WorkingCopy empty;
  // A working copy with no surfaces throws rather than giving a header-only text.
  EXPECT_THROW(TextExportContent("mm", empty), RuntimeError);
}

// The library's Cooke triplet, f = 50 mm f/4 (object at -INF), exported through File > Export
// under its proposed name without an extension, with the text filter chosen.
TEST(TextExportCommand, WritesTheCookeTripletTable) {
  test::MainWindow w;
  w.showStored("Cooke Triplet f/4 50mm");
  ASSERT_EQ(w.form.TextObjectDistance.text(), "-INF");
  test::TempFolder out;
  const QString path = out.file("Cooke Triplet f^4 50mm.txt");
  w.dialogs.queueSaveFile(out.file("Cooke Triplet f^4 50mm"), 1);
  w.form.MenuFileExport_Click();

  ASSERT_EQ(w.dialogs.calls(ScriptedDialogs::Kind::SaveFile).size(), 1u);
  const auto dialog = w.dialogs.calls(ScriptedDialogs::Kind::SaveFile)[0];
  EXPECT_EQ(dialog.defaultText, "Cooke Triplet f^4 50mm");
  EXPECT_EQ(dialog.filter,
            "Velmora Rx Text Files (*.txt)|*.txt|Velmora Lens Export Files (*.lxf)|*.lxf|Velmora Lens & Glass Data "
            "Files (*.lgf)|*.lgf");
  EXPECT_EQ(dialog.filterIndex, 1);
  EXPECT_EQ(w.dialogs.messages(), QStringList{"Export to " + path + " Complete!"});
  EXPECT_EQ(w.state.exchange.LastFileDir, out.path());
  EXPECT_TRUE(w.state.skippedSteps.empty());

  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Every line, the last included, ends with CR LF, and there is no text before the header.
  const QByteArray expected =
      "Surf   Type      Medium       D(mm)     Dist      R_of_C      Ecc           BVal           CVal           "
      "DVal       Tilt(Deg)\r\n"
      " 1     Sphere    N-LAK9       12.50     0.000     23.713  0.00000000   0.000000E+00   0.000000E+00   "
      "0.000000E+00     0.00\r\n"
      " 2     Sphere    AIR          19.00     4.831   7331.288  0.00000000   0.000000E+00   0.000000E+00   "
      "0.000000E+00     0.00\r\n"
      " 3     Iris      AIR           9.52     5.860      0.000  0.00000000   0.000000E+00   0.000000E+00   "
      "0.000000E+00     0.00\r\n"
      " 4     Sphere    N-SF5        10.00     0.000    -24.456  0.00000000   0.000000E+00   0.000000E+00   "
      "0.000000E+00     0.00\r\n"
      " 5     Sphere    AIR          11.00     0.975     21.896  0.00000000   0.000000E+00   0.000000E+00   "
      "0.000000E+00     0.00\r\n"
      " 6     Sphere    N-LAK9       17.00     4.822     86.759  0.00000000   0.000000E+00   0.000000E+00   "
      "0.000000E+00     0.00\r\n"
      " 7     Sphere    AIR          19.00     3.127    -20.494  0.00000000   0.000000E+00   0.000000E+00   "
      "0.000000E+00     0.00\r\n";
  EXPECT_EQ(f.readAll(), expected);
}

TEST(TextExportCommand, ExportingAgainReplacesTheFile) {
  test::MainWindow w;
  w.show(test::ReferencePlanoConvex());
  test::TempFolder out;
  // The extension is ".TXT" in capitals and the file already holds 5000 bytes. The result must be
  // the new table alone, with none of the old bytes left.
  const QString path = out.file("pc.TXT");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(5000, 'x'));
  }
  w.dialogs.queueSaveFile(path);
  w.form.MenuFileExport_Click();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = f.readAll().split('\n');
  // split on '\n' gives four parts because the last line ends with a line break, leaving an empty
  // part after it.
  ASSERT_EQ(lines.size(), 4);  // header, two surfaces, and nothing after the last line end
  EXPECT_TRUE(lines[0].startsWith("Surf   Type      Medium       D(mm)"));
  EXPECT_TRUE(lines[1].startsWith(" 1     Sphere    "));
  EXPECT_TRUE(lines[3].isEmpty());
}

TEST(TextExportCommand, FailuresSayWhyAndWriteNothing) {
  test::MainWindow w;
  w.show(test::ReferencePlanoConvex());
  test::TempFolder out;
  {
    SCOPED_TRACE("a folder that does not exist");
    // The folder does not exist, so opening the file fails; the message begins with the generic
    // export error and the path.
    const QString path = out.file("missing/pc.txt");
    w.dialogs.queueSaveFile(path);
    w.form.MenuFileExport_Click();
    ASSERT_EQ(w.dialogs.messages().size(), 1);
    EXPECT_TRUE(w.dialogs.messages()[0].startsWith("An unspecified export error has occurred.\r\n\r\n'" + path +
                                                   "' cannot be written"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(w.state.exchange.LastFileDir.isEmpty());
  }
  {
    SCOPED_TRACE("an empty working copy");
    w.dialogs.clear();
    // Emptying [Rx Detail Temp] leaves the working copy with no surface, which the command reports
    // and does not write.
    w.state.app.ProgramDb->execute("DELETE FROM [Rx Detail Temp]");
    const QString path = out.file("pc.txt");
    w.dialogs.queueSaveFile(path);
    w.form.MenuFileExport_Click();
    EXPECT_EQ(w.dialogs.messages(),
              QStringList{"An unspecified export error has occurred.\r\n\r\nThe surface grid holds no surface to "
                          "export."});
    EXPECT_FALSE(QFile::exists(path));
  }
}

}  // namespace
