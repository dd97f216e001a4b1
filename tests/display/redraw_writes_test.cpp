// A redraw writes nothing: what it derives for the list's row (the focal length, surface 1's
// diameter, the scale of a row without one) is shown there, and stored only by the commands that
// store the prescription. Held to every table's rows and to the connection's count of changed
// rows, for an unedited prescription, an edited one, and one whose [Rx] row another program left
// with other derived values; the list shows the same values in every state as the drawing always
// did, and Save stores those of the stored rows.
#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>

#include "app/main_form.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/listing_view.h"
#include "catalogue/rx_listing.h"
#include "display/draw_rx.h"
#include "optics/trace_state.h"
#include "platform/db/recordset.h"
#include "platform/scripted_dialogs.h"
#include "support/main_window.h"

namespace vm::test {
namespace {

// A biconvex lens of index n at every line, 6 thick, in air: front radius r, back -60.
PrescriptionBuilder Biconvex(double r, const Value& sFactor = 2.0, double n = 1.5) {
  SurfaceSpec front = Spherical("N-BK7", 25, r, 0);
  front.indices = RowIndices{n, n, n};
  SurfaceSpec back = Spherical("AIR", 25, -60, 6);
  back.indices = RowIndices{1, 1, 1};
  PrescriptionBuilder rx("Biconvex");
  rx.units("mm").dia1(25).sFactor(sFactor).objectAtInfinity().surface(front).surface(back);
  return rx;
}

// The thick lens's focal length (its paraxial one, in air): 1/f = (n - 1) (1/R1 - 1/R2 +
// (n - 1) t / (n R1 R2)).
double ThickLensFocalLength(double n, double r1, double r2, double t) {
  return 1 / ((n - 1) * (1 / r1 - 1 / r2 + (n - 1) * t / (n * r1 * r2)));
}

// Every row of every table of both files as text; of the working copy the fields a user enters
// and the indices (the ray columns are the trace's results, published by every trace).
QStringList AllRows(db::Database& db) {
  QStringList out;
  const char* tables[] = {"Rx", "Rx Detail", "Program Defaults", "Glass Catalog"};
  for (const char* table : tables) {
    auto rs = db.query(QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(table));
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
      QStringList cells{table};
      for (const Value& v : rs->row()) cells << (v.isNull() ? "<null>" : v.toString());
      out << cells.join('|');
    }
  }
  auto rs = db.query("SELECT RxName, Surf, Type, Medium, Diameter, R_of_C, Ecc, BVal, CVal, DVal, mAxis, XDist, "
                     "YDist, N, No, Nred, Nblue FROM [Rx Detail Temp] ORDER BY Surf");
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    QStringList cells{"Rx Detail Temp"};
    for (const Value& v : rs->row()) cells << (v.isNull() ? "<null>" : v.toString());
    out << cells.join('|');
  }
  return out;
}

// What one redraw wrote and read: the rows its statements changed, the rows its held-back writes
// change once made, and its reads of the working copy.
struct Tally {
  int64_t changed = 0, held = 0;
  int reads = 0;
};

class RedrawWrites : public testing::Test {
 protected:
  Tally Redraw() {
    db::Database& db = w_.db();
    db.writeDeferred();
    const int64_t before = db.totalChanges();
    const int reads = w_.state.trace.workingCopy.reads;
    int16_t cur = 0;
    display::DrawRx(w_.state, w_.form, cur);
    Tally t;
    t.changed = db.totalChanges() - before;
    t.reads = w_.state.trace.workingCopy.reads - reads;
    db.writeDeferred();
    t.held = db.totalChanges() - before - t.changed;
    return t;
  }
  // The user types a radius for surface 1 into the surface grid and leaves the cell; a move
  // along the row draws nothing, so the lens is drawn again as a move to another row would.
  void TypeFrontRadius(const QString& text) {
    w_.form.GridDetail.userMove(0, 6);
    w_.form.GridDetail.userEdit(text);
    w_.form.GridDetail.userMove(0, 7);
    int16_t cur = 0;
    display::DrawRx(w_.state, w_.form, cur);
  }
  // The row's values as another program left them: derived values of other surfaces.
  void StaleRow(const Value& sFactor) {
    app::RunSQL(w_.state, "UPDATE [Rx] SET [Design FL] = 7, RelF = 7, [Dia(1)] = 3, RelD = 3, SFactor = ? "
                          "WHERE RxName = 'Biconvex'", {sFactor});
    w_.form.DataListing.refresh();
    catalogue::MoveListingQuietlyTo(w_.form, "Biconvex");
  }

  MainWindow w_;
};

TEST_F(RedrawWrites, ARedrawWritesNothingAndReadsTheWorkingCopyOnce) {
  enum class Kind { Unedited, Edited, StaleRow, NoScale };
  struct Case {
    const char* name;
    Kind kind;
  };
  // The edited case last: the next case's load would ask whether to save its edit.
  const Case cases[] = {{"unedited", Kind::Unedited},
                        {"a row left with other derived values", Kind::StaleRow},
                        {"a row without a scale", Kind::NoScale},
                        {"edited", Kind::Edited}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w_.show(Biconvex(50));
    Redraw();  // the rows traced once: their ray columns are held from now on
    if (c.kind == Kind::Edited) {
      TypeFrontRadius("40");
      ASSERT_EQ(w_.state.catalogue.RxModified, -1);
      Redraw();
    }
    if (c.kind == Kind::StaleRow) StaleRow(2.0);
    if (c.kind == Kind::NoScale) StaleRow(Value::null());
    w_.db().writeDeferred();
    const QStringList before = AllRows(w_.db());
    const Tally t = Redraw();
    std::printf("redraw of %s: %lld rows changed by its statements, %lld by writes it held back, %d reads of "
                "the working copy\n",
                c.name, static_cast<long long>(t.changed), static_cast<long long>(t.held), t.reads);
    EXPECT_EQ(t.changed, 0);
    EXPECT_EQ(t.held, 0);
    EXPECT_EQ(t.reads, 1);
    EXPECT_EQ(AllRows(w_.db()), before);
    EXPECT_TRUE(w_.state.skippedSteps.empty()) << w_.state.skippedSteps.count();
  }
}

TEST_F(RedrawWrites, SaveStoresTheDerivedValuesOfTheStoredRows) {
  w_.show(Biconvex(50));
  w_.form.MenuFileSave.setEnabled(false);
  TypeFrontRadius("40");
  ASSERT_TRUE(w_.form.MenuFileSave.enabled());
  w_.form.MenuFileSave_Click();
  EXPECT_TRUE(w_.dialogs.calls().empty()) << w_.dialogs.messages().join("|").toStdString();
  const double f = ThickLensFocalLength(1.5, 40, -60, 6);  // 48.98 mm
  const auto stored = [&](const char* field) {
    return w_.scalar(QStringLiteral("SELECT [%1] FROM [Rx] WHERE RxName = 'Biconvex'").arg(field)).number();
  };
  EXPECT_NEAR(stored("Design FL"), f, 1e-9 * f);
  EXPECT_NEAR(stored("RelF"), f, 1e-9 * f);
  EXPECT_EQ(stored("Dia(1)"), 25);
  EXPECT_EQ(stored("RelD"), 25);
}

// Save As stores the edited surfaces under the new name with their derived values, not those of
// the row it copied; the copied prescription keeps its own.
TEST_F(RedrawWrites, SaveAsStoresTheDerivedValuesOfTheSurfacesItStores) {
  // The catalogue's N-BK7 at the d line, which the rows get again whenever they are loaded.
  const double nd = PrescriptionBuilder::CatalogueIndex(w_.state, "N-BK7", "587").value_or(0);
  ASSERT_GT(nd, 1.5);
  w_.show(Biconvex(50, 2.0, nd));
  w_.form.MenuFileSave.setEnabled(false);
  const Value copiedFL = w_.scalar("SELECT [Design FL] FROM [Rx] WHERE RxName = 'Biconvex'");
  TypeFrontRadius("40");
  w_.dialogs.queueInputBox("Copy");
  w_.form.MenuFileCopy_Click();
  EXPECT_TRUE(w_.dialogs.messages().isEmpty()) << w_.dialogs.messages().join("|").toStdString();
  w_.db().writeDeferred();
  const auto stored = [&](const char* rx, const char* field) {
    return w_.scalar(QStringLiteral("SELECT [%1] FROM [Rx] WHERE RxName = ?").arg(field), {QString(rx)}).number();
  };
  const double f40 = ThickLensFocalLength(nd, 40, -60, 6);
  EXPECT_NEAR(stored("Copy", "Design FL"), f40, 1e-9 * f40);
  EXPECT_NEAR(stored("Copy", "RelF"), f40, 1e-9 * f40);
  EXPECT_EQ(stored("Copy", "Dia(1)"), 25);
  EXPECT_EQ(w_.scalar("SELECT [Design FL] FROM [Rx] WHERE RxName = 'Biconvex'"), copiedFL);
  EXPECT_EQ(w_.form.listing(RxField::RxName).value().toString(), "Copy");
  EXPECT_NEAR(w_.listing(3).number(), f40, 1e-9 * f40);
}

// The list's row in each state: the values the drawing derives, of the rows it drew.
TEST_F(RedrawWrites, TheListShowsTheDerivedValuesInEveryState) {
  ScriptedDialogs& dialogs = w_.dialogs;
  const double nd = PrescriptionBuilder::CatalogueIndex(w_.state, "N-BK7", "587").value_or(0);
  ASSERT_GT(nd, 1.5);
  w_.show(Biconvex(50, Value::null(), nd));
  w_.form.MenuFileSave.setEnabled(false);
  int16_t cur = 0;
  const auto expectRow = [&](const char* state, double fl, double relF, double dia1, double relD, double sFactor) {
    SCOPED_TRACE(state);
    EXPECT_NEAR(w_.listing(3).number(), fl, 1e-6 * fl);
    EXPECT_NEAR(w_.listing(12).number(), relF, 1e-6 * relF);
    EXPECT_NEAR(w_.listing(4).number(), dia1, 1e-12);
    EXPECT_NEAR(w_.listing(13).number(), relD, 1e-12);
    EXPECT_NEAR(w_.listing(9).number(), sFactor, 1e-12);
  };
  // Twice the 25 mm of surface 1 in inches, for a row without a scale.
  const double scale = 25 / 12.7;
  display::DrawRx(w_.state, w_.form, cur);
  const double f50 = ThickLensFocalLength(nd, 50, -60, 6);
  expectRow("unedited", f50, f50, 25, 25, scale);

  TypeFrontRadius("40");
  const double f40 = ThickLensFocalLength(nd, 40, -60, 6);
  expectRow("edited", f40, f40, 25, 25, scale);

  w_.form.MenuFileSave_Click();
  expectRow("after Save", f40, f40, 25, 25, scale);

  TypeFrontRadius("30");
  const double f30 = ThickLensFocalLength(nd, 30, -60, 6);
  expectRow("edited again", f30, f30, 25, 25, scale);
  dialogs.queueMsgBox(vbNo);
  ASSERT_TRUE(catalogue::OfferToSaveEdits(w_.form));
  expectRow("after No", f40, f40, 25, 25, scale);
  // The file keeps the focal length of the surfaces it keeps.
  w_.db().writeDeferred();
  EXPECT_NEAR(w_.scalar("SELECT [Design FL] FROM [Rx] WHERE RxName = 'Biconvex'").number(), f40, 1e-6 * f40);

  // The C line: the catalogue's N-BK7 there, the stored wavelength with it.
  const std::optional<double> nC = PrescriptionBuilder::CatalogueIndex(w_.state, "N-BK7", "656");
  ASSERT_TRUE(nC);
  w_.form.ComboDesignNM.setText(" 656.3 Hydrogen C");
  w_.form.ComboDesignNM_Click();
  const double fC = ThickLensFocalLength(*nC, 40, -60, 6);
  expectRow("after a wavelength pick", fC, fC, 25, 25, scale);
  EXPECT_NEAR(w_.scalar("SELECT [Design FL] FROM [Rx] WHERE RxName = 'Biconvex'").number(), fC, 1e-6 * fC);

  w_.form.TextUnits.setText("in");
  w_.form.TextUnits_Click();
  // The trace keeps radii to a thousandth of an inch: the focal length to that.
  SCOPED_TRACE("after a unit conversion");
  EXPECT_NEAR(w_.listing(3).number(), fC / 25.4, 2e-4 * fC / 25.4);
  EXPECT_NEAR(w_.listing(12).number(), fC, 2e-4 * fC);
  EXPECT_NEAR(w_.listing(4).number(), 25 / 25.4, 1e-9);
  EXPECT_NEAR(w_.listing(13).number(), 25, 1e-9);
  EXPECT_NEAR(w_.listing(9).number(), scale, 1e-9);
  EXPECT_NEAR(w_.scalar("SELECT [Design FL] FROM [Rx] WHERE RxName = 'Biconvex'").number(), fC / 25.4, 2e-4 * fC / 25.4);
}

}  // namespace
}  // namespace vm::test
