/*
 * Gives lens tests a main form wired to a test canvas, with the program database and an index map
 * by medium from [Glass Catalog]. Load copies one prescription's surfaces from [Rx Detail] into
 * [Rx Detail Temp] and gives each row its indices from that map. It then refreshes the data
 * controls, puts the listing on the prescription's row and fills the object boxes from that row.
 * AddRx, AddSurface and AddRow write records that Load can read afterwards.
 */
#include "lens_fixture.h"

#include "app/program_db.h"
#include "platform/db/recordset.h"

namespace vm::test {

void LensFixture::SetUp() {
  folder_.open(state_);
  state_.dialogs = &dialogs_;
  form_ = std::make_unique<MainForm>(state_, app::LayoutSize::Medium);
  state_.app.mainForm = form_.get();
  // The app state keeps its own copy of the plot aspect, taken from the form's layout preset, so
  // both agree.
  state_.app.PlotAspect = form_->preset.PlotAspect;
  canvas_.setBackColor(vbWhite);
  form_->Plot.setCanvas(&canvas_);
  // Load() below fills the working copy itself: the list's row change stays out.
  state_.catalogue.InListingRowChange = true;
  form_->DataListing.setDatabase(state_.app.ProgramDb.get());
  form_->DataDetail.setDatabase(state_.app.ProgramDb.get());
  auto glass = state_.app.ProgramDb->query("SELECT Medium, [587] FROM [Glass Catalog]");
  for (glass->moveFirst(); !glass->eof(); glass->moveNext())
    index_[glass->value(0).toString().toUpper()] = glass->value(1);
}

// The form is owned by the fixture and destroyed with it, so the app state's pointer is cleared
// rather than left dangling.
void LensFixture::TearDown() { state_.app.mainForm = nullptr; }

void LensFixture::Load(const QString& rx) {
  // Cleared first so the working copy holds only the prescription being loaded.
  app::RunSQL(state_, "DELETE FROM [Rx Detail Temp]");
  app::RunSQL(state_,
              "INSERT INTO [Rx Detail Temp] (RxName, Surf, Type, Medium, Diameter, R_of_C, Ecc, "
              "BVal, CVal, DVal, mAxis, XDist, YDist, Components) SELECT RxName, Surf, Type, "
              "Medium, Diameter, R_of_C, Ecc, BVal, CVal, DVal, mAxis, XDist, YDist, Components "
              "FROM [Rx Detail] WHERE RxName = ?",
              {Value(rx)});
  // An object medium missing from the record falls back to "AIR"; its index is written as No on
  // every row.
  const Value objMedium = app::DLookup(state_, "Object Medium", "Rx", "RxName = ?", "AIR", {Value(rx)});
  const Value no = index_[objMedium.toString().toUpper()];
  auto rows = state_.app.ProgramDb->query("SELECT Surf, Medium FROM [Rx Detail Temp]");
  for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
    const QString medium = rows->value(1).toString().toUpper();
    // A medium the catalogue lacks gets a Null index; the red and blue indices are given the same
    // value, so only the design wavelength is modelled.
    const Value n = index_.count(medium) ? index_[medium] : Value::null();
    app::RunSQL(state_, "UPDATE [Rx Detail Temp] SET N = ?, No = ?, Nred = ?, Nblue = ? WHERE Surf = ?",
                {n, no, n, n, rows->value(0)});
  }
  form_->DataListing.refresh();
  form_->DataDetail.setRecordSource("Select * from [Rx Detail Temp] ORDER BY Surf");
  form_->DataDetail.refresh();
  // The last row whose name matches is selected; if none matches the assert below stops the test.
  for (int r = 0; r < form_->GridListing.rowCount(); ++r)
    if (form_->GridListing.cellValue(r, 0).toString() == rx) form_->GridListing.setRow(r);
  ASSERT_EQ(form_->GridListing.column(0).value().toString(), rx);
  form_->TextUnits.setText(listing(5).toString());
  form_->TextObjectDistance.setText(listing(7).toString());
  // A Null or zero angle shows "0" instead of empty text.
  form_->TextObjectAngle.setText(app::NzNum(listing(16)) == 0 ? "0" : listing(16).toString());
  form_->TextObjectHeight.setText(app::NzNum(listing(17)) == 0 ? "0" : listing(17).toString());
  form_->TextZone.setText("0.707");
  form_->TextSurf.setText("1");
  form_->ComboDesignNM.setText(" 587.6 Helium d");
}

void LensFixture::AddRx(const QString& rx, const char* units, const Value& sFactor) {
  app::RunSQL(state_,
              "INSERT INTO [Rx] (RxName, Units, [Design nm], [Object Dist], [Object Medium], "
              "SFactor, Xo, Yo, [Object Angle], [Object Height]) "
              "VALUES (?, ?, 587.6, '-INF', 'AIR', ?, 0, 0, 0, 0)",
              {Value(rx), Value(units), sFactor});
}

void LensFixture::AddSurface(const QString& rx, int surf, const char* type, const char* medium,
                             double dia, double r, double xDist, double tilt) {
  // Eccentricity, B, C, D and YDist are all written as 0.
  AddRow(rx, {surf, type, medium, dia, r, 0, 0, 0, 0, tilt, xDist, 0});
}

void LensFixture::AddRow(const QString& rx, const Row& row) {
  app::RunSQL(state_,
              "INSERT INTO [Rx Detail] (RxName, Surf, Type, Medium, Diameter, R_of_C, Ecc, BVal, "
              "CVal, DVal, mAxis, XDist, YDist) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {Value(rx), Value(row.surf), Value(row.type), Value(row.medium), Value(row.dia),
               Value(row.r), Value(row.ecc), Value(row.b), Value(row.c), Value(row.d),
               Value(row.tilt), Value(row.xDist), Value(row.yDist)});
}

}  // namespace vm::test
