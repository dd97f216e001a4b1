#include "support/main_window.h"

#include "app/main_form.h"
#include "app/program_db.h"
#include "app/settings_state.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/rx_listing.h"
#include "optics/trace_state.h"

namespace vm::test {

MainWindow::MainWindow(app::LayoutSize size) : ownForm(std::make_unique<MainForm>(state, size)), form(*ownForm) {
  folder.open(state);
  state.app.mainForm = &form;
  state.app.PlotAspect = form.preset.PlotAspect;
  plot.setSizeTwips(form.Plot.width(), form.Plot.height());
  plot.setBackColor(vbWhite);
  form.Plot.setCanvas(&plot);
  form.DataListing.setDatabase(state.app.ProgramDb.get());
  form.DataDetail.setDatabase(state.app.ProgramDb.get());
  // The listing query, as the window's load builds it for the author "Administrator".
  state.settings.ListingSQL = QStringLiteral("SELECT * FROM Rx ORDER BY RxName");
  form.DataListing.setRecordSource(state.settings.ListingSQL);
  form.DataDetail.setRecordSource(QStringLiteral("SELECT * FROM [Rx Detail Temp] ORDER BY Surf"));
}

Value MainWindow::listing(int column) const { return form.GridListing.column(column).value(); }

MainWindow::~MainWindow() {
  form.Plot.setCanvas(nullptr);
  state.app.mainForm = nullptr;
}

namespace {

// The list's row of the prescription, found by name (neither the list's row change nor the
// surface grid's, which would draw it, runs).
void MoveListTo(MainForm& form, const QString& name) {
  catalogue::DetailRowChangeGuard quiet(form.state.catalogue);
  form.DataListing.refresh();
  form.DataListing.findFirst([&](const db::Recordset& rs) {
    return rs.value(QStringLiteral("RxName")).toString() == name;
  });
  form.DataDetail.refresh();
}

}  // namespace

void MainWindow::showStored(const QString& rxName) {
  catalogue::ListingRowChangeGuard quiet(state.catalogue);
  catalogue::CopyRxIntoWorkingCopy(state, rxName);
  const Value medium = state.app.ProgramDb->scalar(QStringLiteral("SELECT [Object Medium] FROM [Rx] WHERE RxName = ?"), {rxName});
  PrescriptionBuilder::FillCatalogueIndices(state, medium.isNull() ? QStringLiteral("AIR") : medium.toString());
  state.trace.indicesNm = 587.6f;  // the indices of the design line, as the index update leaves them
  MoveListTo(form, rxName);
  state.catalogue.CurRxName = rxName;
  form.TextUnits.setText(listing(5).toString());
  form.TextObjectDistance.setText(listing(7).toString());
  form.TextObjectAngle.setText(app::NzNum(listing(16)) == 0 ? QStringLiteral("0") : listing(16).toString());
  form.TextObjectHeight.setText(app::NzNum(listing(17)) == 0 ? QStringLiteral("0") : listing(17).toString());
  form.TextZone.setText(QStringLiteral("0.707"));
  catalogue::SetCurrentSurface(form, 1);
  form.ComboDesignNM.setText(QStringLiteral(" 587.6 Helium d"));
}

void MainWindow::show(const PrescriptionBuilder& rx) {
  catalogue::ListingRowChangeGuard quiet(state.catalogue);
  rx.loadWorkingCopy(state);
  state.trace.indicesNm = static_cast<float>(rx.designNm());  // the indices are at its design wavelength
  MoveListTo(form, rx.name());
  state.catalogue.CurRxName = rx.name();
  // The bound boxes show the record now; these set what a record does not hold.
  form.TextUnits.setText(rx.units());
  form.TextObjectDistance.setText(rx.objectDistance());
  form.TextObjectAngle.setText(QString::number(rx.objectAngle()));
  form.TextObjectHeight.setText(QString::number(rx.objectHeight()));
  form.TextObjectMedium.setText(rx.objectMedium());
  form.TextZone.setText(QStringLiteral("0.707"));
  catalogue::SetCurrentSurface(form, 1);
  form.ComboDesignNM.setText(QStringLiteral(" 587.6 Helium d"));
}

}  // namespace vm::test
