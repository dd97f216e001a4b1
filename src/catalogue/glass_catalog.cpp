#include "catalogue/glass_catalog.h"

#include "app/form_host.h"
#include "app/main_form.h"
#include "app/program_control.h"
#include "catalogue/surface_checks.h"
#include "catalogue/surface_grid.h"

namespace vm::catalogue {

using namespace forms;

namespace {

struct GlassColumn {
  const char* caption;
  const char* field;
  float width;
  const char* format;
};

// The 21 catalogue fields in table order.
const GlassColumn kGlassColumns[] = {
    {"Medium", "Medium", 1350, ""},
    {"Mfg", "Mfg", 405, ""},
    {"Cost", "Cost", 450, ""},
    {"Vd", "Vd", 600, ""},
    {"334.1 UVA", "334", 900, "#0.00000"},
    {"365.0 Cesium i", "365", 1155, "#0.00000"},
    {"404.7 Mercury h", "404", 1305, "#0.00000"},
    {"435.8 Mercury g", "435", 1305, "#0.00000"},
    {"480.0 Cadmium F'", "480", 1365, "#0.00000"},
    {"486.1 Hydrogen F", "486", 1395, "#0.00000"},
    {"546.1 Mercury e", "546", 1305, "#0.00000"},
    {" 587.6 Helium d", "587", 1200, "#0.00000"},
    {"643.8 Cadmium C'", "643", 1395, "#0.00000"},
    {"656.3 Hydrogen C", "656", 1425, "#0.00000"},
    {"706.5 Helium r", "706", 1110, "#0.00000"},
    {"852.1 Cesium s", "852", 1200, "#0.00000"},
    {"1014.0 Mercury t", "1014", 1305, "#0.000000"},
    {"1529.6 Mercury IR", "1529", 1395, ""},
    {"1970.1 Mercury IR", "1970", 1455, ""},
    {"Calc", "Calc", 855, "General Number"},
    {"Wavelength", "Wavelength", 945, ""},
};

}  // namespace

FrmGlassCatalog::FrmGlassCatalog(MainForm& owner)
    : Form(QStringLiteral("frmGlassCatalog")),
      DataGlass(this, QStringLiteral("DataGlass")),
      DBGridDataGlass(this, QStringLiteral("DBGridDataGlass")),
      cmdClose(this, QStringLiteral("cmdClose")),
      owner_(owner) {
  setCaption(QStringLiteral("Glass Catalog"));
  move(0, 0, 8970, 6135);
  DataGlass.move(-120, 5640, 1065, 345);
  DataGlass.setVisible(false);
  DataGlass.setConnect(QStringLiteral("Access 2000;"));
  DataGlass.setRecordSource(QStringLiteral("[Glass Catalog Query]"));
  DataGlass.setReadOnly(true);  // browsing and picking; the catalogue editor edits
  DBGridDataGlass.move(240, 120, 8415, 5445);
  DBGridDataGlass.setDataSource(&DataGlass);
  DBGridDataGlass.setAllowUpdate(false);
  std::vector<DataGrid::ColumnSpec> specs;
  for (const GlassColumn& c : kGlassColumns) specs.push_back({QString::fromLatin1(c.caption), QString::fromLatin1(c.field)});
  DBGridDataGlass.setColumns(specs);
  for (int k = 0; k < DBGridDataGlass.columnCount(); ++k) {
    DBGridDataGlass.column(k).setWidth(kGlassColumns[k].width);
    DBGridDataGlass.column(k).setNumberFormat(QString::fromLatin1(kGlassColumns[k].format));
  }
  cmdClose.setCaption(QStringLiteral("&Close"));
  cmdClose.move(6840, 5700, 1095, 300);
  cmdClose.setCancel(true);

  Load.connect([this] { Form_Load(); });
  Activate.connect([this] { Form_Activate(); });
  Unload.connect([this](int16_t& cancel) { Form_Unload(cancel); });
  cmdClose.Click.connect([this] { cmdClose_Click(); });
}

void FrmGlassCatalog::Form_Load() {
  AppState& s = owner_.state;
  SkipFailedStep(s.skippedSteps, [&] {
    DataGlass.setDatabaseName(s.app.DbFile);
    DataGlass.setDatabase(s.app.ProgramDb.get());
    DataGlass.refresh();
  });
}

void FrmGlassCatalog::Form_Activate() {
  AppState& s = owner_.state;
  unmatchedRow_ = -1;
  SkipFailedStep(s.skippedSteps, [&] {
    DataGlass.moveFirst();
    if (owner_.CommandExpand.caption() != QLatin1String("-")) return;
    const QString medium = owner_.GridDetail.column(detail_col::kMedium).value().toString();
    const bool found = DataGlass.findFirst([&medium](const db::Recordset& rs) {
      return rs.value(QStringLiteral("Medium")).toString() == medium;
    });
    if (!found) unmatchedRow_ = DataGlass.bookmark();
  });
  DBGridDataGlass.refresh();
}

void FrmGlassCatalog::Form_Unload(int16_t& /*Cancel*/) {
  // Closed by the title bar: nothing is handed back, and the pick ends with the window.
  owner_.state.catalogue.PickGlassByIndex = 0;
  app::SetMousePointer(owner_.state, app::vbArrow);
}

void FrmGlassCatalog::cmdClose_Click() {
  AppState& s = owner_.state;
  catalogue::CatalogueState& c = s.catalogue;
  SkipFailedStep(s.skippedSteps, [&] {
    if (c.PickGlassByIndex != -1) return;
    c.PickGlassByIndex = 0;
    if (DataGlass.bookmark() == unmatchedRow_) return;  // the surface's medium is not listed
    owner_.GridDetail.column(detail_col::kMedium).setValue(DBGridDataGlass.column(0).value());
    c.RxModified = -1;
    c.IndicesStale = true;
    RefreshStaleIndices(owner_);
  });
  unload();
}

void OpenGlassCatalog(MainForm& form) {
  AppState& s = form.state;
  std::unique_ptr<Form>& window = s.catalogue.glassCatalog;
  if (!window) window = std::make_unique<FrmGlassCatalog>(form);
  app::ShowModal(s, *window, &form);
}

}  // namespace vm::catalogue
