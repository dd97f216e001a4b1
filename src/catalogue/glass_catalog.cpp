#include "catalogue/glass_catalog.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/db_messages.h"
#include "app/form_host.h"
#include "app/frm_defaults.h"
#include "app/main_window_form.h"
#include "app/program_control.h"
#include "app/settings_state.h"
#include "app/table_columns.h"
#include "catalogue/catalogue_state.h"
#include "display/drawing_state.h"
#include "catalogue/listing_commands.h"
#include "catalogue/listing_sql.h"
#include "optics/engine/trace_engine.h"
#include "platform/stored_number.h"

namespace vm::catalogue {

using namespace forms;

namespace {

// Widths of the catalogue grid's 21 columns (twips), in table order. Mfg holds a maker or, for
// a crystal, the source of its formula ("Malitson 1962 (ordinary ray)"); Vd up to six places.
constexpr float kGlassColumnWidths[] = {1350, 2700, 600, 1395, 900,  1155, 1305, 1305, 1365, 1395, 1305,
                                        1200, 1395, 1425, 1110, 1200, 1305, 1395, 1455, 855,  945};
static_assert(std::size(kGlassColumnWidths) == static_cast<size_t>(app::Position(app::GlassField::Wavelength) + 1));

// The 1014 nm line: the last line shown in a fixed format (six places, the lines before it five;
// the infrared lines as stored), and the last column Enter moves on to.
constexpr int kLastShownLine = [] {
  for (int k = 0; k < engine::kLineCount; ++k)
    if (engine::kSpectralLines[static_cast<size_t>(k)].column == "1014") return k;
  return -1;
}();

// A line column's caption: the line's caption without the blanks that align it in the lists.
QString LineCaption(int line) {
  const std::string_view c = engine::kSpectralLines[static_cast<size_t>(line)].caption;
  return QString::fromLatin1(c.data(), static_cast<qsizetype>(c.size())).trimmed();
}

const QString kQuery = QStringLiteral("Glass Catalog Query");
constexpr float kStripHeight = 420;  // the strip of buttons

}  // namespace

QString GlassSortHelp() {
  return QStringLiteral("Click column heading to sort records in ascending order of values in the selected column.") +
         QStringLiteral("\r\n") + QStringLiteral("Hold down CTRL-key first to sort in descending order.");
}

namespace {

// A medium's name as a message quotes it: a very long one cut, as the trace's messages cut it.
QString MediumInMessage(const QString& medium) {
  const QByteArray utf8 = medium.toUtf8();
  return QString::fromStdString(engine::NameInMessage(std::string_view(utf8.constData(), size_t(utf8.size()))));
}

}  // namespace

QString GlassDeleteQuestion(const QString& medium) {
  return QStringLiteral("Are you sure you want to delete '") + MediumInMessage(medium) +
         QStringLiteral("' from the Glass Catalog?");
}

QString GlassMediumTaken(const QString& medium) {
  return QStringLiteral("The Glass Catalog already holds a medium named '") + MediumInMessage(medium) +
         QStringLiteral("'.");
}

QString GlassNumberNeeded(const QString& caption) {
  return QStringLiteral("Please enter a number for ") + caption.trimmed() + QStringLiteral(".");
}

QString GlassNotStored(const QString& reason) {
  return QStringLiteral("The change could not be stored in the Glass Catalog") +
         (reason.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + reason + QStringLiteral("."));
}

void FrmGlassCatalog::showLineFormats() {
  for (int line = 0; line < kLastShownLine; ++line)
    DBGridDataGlass.column(app::GlassLinePosition(line)).setNumberFormat(QStringLiteral("#0.00000"));
  DBGridDataGlass.column(app::GlassLinePosition(kLastShownLine)).setNumberFormat(QStringLiteral("#0.000000"));
}

FrmGlassCatalog::FrmGlassCatalog(const app::MainGrids& main)
    : Form(QStringLiteral("frmGlassCatalog")),
      DBGridDataGlass(this, QStringLiteral("DBGridDataGlass")),
      DataGlass(this, QStringLiteral("DataGlass")),
      picButtons(this, QStringLiteral("picButtons")),
      cmdUnlock(this, QStringLiteral("cmdUnlock")),
      cmdAdd(this, QStringLiteral("cmdAdd")),
      cmdDelete(this, QStringLiteral("cmdDelete")),
      cmdRefresh(this, QStringLiteral("cmdRefresh")),
      cmdSort(this, QStringLiteral("cmdSort")),
      cmdClose(this, QStringLiteral("cmdClose")),
      main_(main) {
  setCaption(kGlassCatalogCaption);
  // Centred on its owner as it stands on the screen when the catalogue opens.
  setStartUpPosition(forms::vbStartUpOwner);
  DataGlass.setVisible(false);
  DataGlass.setConnect(QStringLiteral("Access 2000;"));
  DataGlass.setRecordSource(QStringLiteral("[") + kQuery + QStringLiteral("]"));
  DataGlass.setFieldNames(app::kGlassColumns);
  // The query's rows are found by their medium.
  DataGlass.setKeyColumn(app::FieldName(app::GlassField::Medium));
  DBGridDataGlass.setDataSource(&DataGlass);
  DBGridDataGlass.setAllowAddNew(true);
  // The columns show the fields under their names, the line columns under their lines' captions.
  std::vector<DataGrid::ColumnSpec> specs;
  for (const QString& field : app::kGlassColumns) specs.push_back({field, field});
  for (int line = 0; line < engine::kLineCount; ++line) specs[static_cast<size_t>(app::GlassLinePosition(line))].caption = LineCaption(line);
  DBGridDataGlass.setColumns(specs);
  for (int k = 0; k < DBGridDataGlass.columnCount(); ++k) DBGridDataGlass.column(k).setWidth(kGlassColumnWidths[k]);
  column(app::GlassField::Calc).setNumberFormat(QStringLiteral("General Number"));
  showLineFormats();
  picButtons.setBorderStyle(0);
  picButtons.setBackColor(vbButtonFace);
  for (CommandButton* b : {&cmdUnlock, &cmdAdd, &cmdDelete, &cmdRefresh, &cmdSort, &cmdClose}) b->setContainer(&picButtons);
  setLocked(true);
  cmdAdd.setCaption(QStringLiteral("&Add"));
  cmdDelete.setCaption(QStringLiteral("&Delete"));
  cmdRefresh.setCaption(QStringLiteral("&Refresh"));
  cmdSort.setCaption(QStringLiteral("&Sort"));
  cmdClose.setCaption(QStringLiteral("&Close"));
  placeDesign();

  Load.connect([this] { Form_Load(); });
  Resize.connect([this] { Form_Resize(); });
  Activate.connect([this] { Form_Activate(); });
  Unload.connect([this](int16_t& cancel) { Form_Unload(cancel); });
  cmdUnlock.Click.connect([this] { cmdUnlock_Click(); });
  cmdAdd.Click.connect([this] { cmdAdd_Click(); });
  cmdDelete.Click.connect([this] { cmdDelete_Click(); });
  cmdRefresh.Click.connect([this] { cmdRefresh_Click(); });
  cmdSort.Click.connect([this] { cmdSort_Click(); });
  cmdClose.Click.connect([this] { cmdClose_Click(); });
  DBGridDataGlass.HeadClick.connect([this](int col) { DBGridDataGlass_HeadClick(col); });
  DBGridDataGlass.KeyPress.connect([this](int16_t& key) { DBGridDataGlass_KeyPress(key); });
  DBGridDataGlass.MouseMove.connect(
      [this](int16_t b, int16_t s, float x, float y) { DBGridDataGlass_MouseMove(b, s, x, y); });
  DBGridDataGlass.BeforeColEdit.connect(
      [this](int col, int16_t key, int16_t& cancel) { DBGridDataGlass_BeforeColEdit(col, key, cancel); });
  DBGridDataGlass.BeforeColUpdate.connect(
      [this](int col, const Value& old, int16_t& cancel) { DBGridDataGlass_BeforeColUpdate(col, old, cancel); });
  DBGridDataGlass.BeforeUpdate.connect([this](int16_t& cancel) { DBGridDataGlass_BeforeUpdate(cancel); });
  DBGridDataGlass.Error.connect([this](int16_t err, int16_t& response) { DBGridDataGlass_Error(err, response); });
}

void FrmGlassCatalog::setLocked(bool locked) {
  locked_ = locked;
  cmdUnlock.setCaption(locked ? kUnlockCaption : kLockCaption);
}

void FrmGlassCatalog::placeDesign() {
  // The design size; each load scales it to the screen anew.
  move(0, 0, 8970, 6135);
  DBGridDataGlass.move(240, 120, 8415, 5445);
  DataGlass.move(-120, 5640, 1065, 345);
  picButtons.move(0, 6135 - kStripHeight, 8970, kStripHeight);
  const float lefts[] = {960, 2130, 3315, 4485, 5670, 6840};
  CommandButton* buttons[] = {&cmdUnlock, &cmdAdd, &cmdDelete, &cmdRefresh, &cmdSort, &cmdClose};
  for (int i = 0; i < 6; ++i) buttons[i]->move(lefts[i], 60, 1095, 300);
  setFontSize(8.25f);
  for (Control* c : controls()) c->setFontSize(8.25f);
}

void FrmGlassCatalog::layoutButtons() {
  // The strip of buttons lies along the window's bottom edge.
  picButtons.move(0, height() - picButtons.height(), width(), picButtons.height());
}

void FrmGlassCatalog::pickFor(const QString& current, std::function<void(const QString&)> take) {
  pickCurrent_ = current;
  pickTake_ = std::move(take);
}

void FrmGlassCatalog::Form_Load() {
  AppState& s = main_.state;
  placeDesign();
  SkipFailedStep(s.skippedSteps, [&] {
    DataGlass.setDatabaseName(s.app.DbFile);
    DataGlass.setDatabase(s.app.ProgramDb.get());
    DataGlass.setRecordSource(QStringLiteral("[") + kQuery + QStringLiteral("]"));
    DataGlass.refresh();
  });
  SkipFailedStep(s.skippedSteps, [&] { showLineFormats(); });
  // Every load starts locked.
  setLocked(true);
  cmdAdd.setEnabled(false);
  cmdDelete.setEnabled(false);
  cmdRefresh.setEnabled(false);
  SkipFailedStep(s.skippedSteps, [&] { app::StartDialogScaling(scaling_, *this, app::DialogScreen(s)); });
  layoutButtons();
  // Centred on the main window's place as the form knows it; the window that shows the form
  // centres it again on the owner's frame as it stands on the screen (StartUpPosition).
  const Form& window = *main_.GridDetail.form();  // the main window: the form of its grids
  move(std::max(0.0f, window.left() + (window.width() - width()) / 2),
       std::max(0.0f, window.top() + (window.height() - height()) / 2), width(), height());
}

void FrmGlassCatalog::Form_Resize() {
  SkipFailedStep(main_.state.skippedSteps, [&] { app::RescaleDialog(scaling_, *this); });
  layoutButtons();
}

void FrmGlassCatalog::Form_Activate() {
  AppState& s = main_.state;
  SkipFailedStep(s.skippedSteps, [&] {
    DataGlass.moveFirst();
    QString medium;
    if (pickTake_) {
      medium = pickCurrent_;
    } else {
      if (!main_.state.catalogue.GridExpanded) return;
      medium = main_.detail(SurfaceField::Medium).value().toString();
    }
    if (medium.isEmpty() && pickTake_) return;
    // The surface's medium, exactly; when the catalogue has none, no row is current, so that
    // Close hands back nothing the user did not choose.
    const bool found = DataGlass.findFirst(
        [&medium](const db::Recordset& rs) { return rs.value(app::GlassField::Medium).toString() == medium; });
    if (!found) DataGlass.moveBeyondEnd();
  });
  DBGridDataGlass.refresh();
  // The keys go to the grid from the start: a picker's arrow keys move to the glass to hand back.
  SkipFailedStep(s.skippedSteps, [&] { DBGridDataGlass.setFocus(); });
}

void FrmGlassCatalog::Form_Unload(int16_t& /*Cancel*/) {
  // However the window closes, the pick ends with it; only Close hands a medium back.
  main_.state.catalogue.PickGlassByIndex = 0;
  pickTake_ = {};
  pickCurrent_.clear();
  app::SetMousePointer(main_.state, app::vbArrow);
}

void FrmGlassCatalog::cmdUnlock_Click() {
  const bool unlock = locked();
  cmdAdd.setEnabled(unlock);
  cmdRefresh.setEnabled(unlock);
  cmdDelete.setEnabled(unlock);
  setLocked(!unlock);
}

void FrmGlassCatalog::cmdAdd_Click() {
  try {
    DataGlass.moveLast();
    DBGridDataGlass.setFocus();
    // The Down arrow from the last row: the empty line of a new record.
    DBGridDataGlass.setRow(DBGridDataGlass.rowCount());
  } catch (const RuntimeError& e) {
    main_.state.dialogs->msgBox(app::MessageAndCause(e));
  }
}

void FrmGlassCatalog::cmdDelete_Click() {
  AppState& s = main_.state;
  try {
    const QString medium = column(app::GlassField::Medium).value().toString();
    if (s.dialogs->msgBox(GlassDeleteQuestion(medium), vbYesNo | vbQuestion, kGlassDeleteTitle) != vbYes) return;
    // On the empty line for a new glass no glass is current; the record set still stands on
    // the last one, which the question did not name.
    if (DBGridDataGlass.onNewRow()) throw db::DbError(3021, QStringLiteral("No current record."));
    DataGlass.deleteRecord();
    DBGridDataGlass.refresh();
    cmdClose.setFocus();
  } catch (const RuntimeError& e) {
    s.dialogs->msgBox(app::MessageAndCause(e));
  }
}

void FrmGlassCatalog::cmdRefresh_Click() {
  try {
    // The query again, in its own order: a column sort is lost.
    DataGlass.setRecordSource(QStringLiteral("[") + kQuery + QStringLiteral("]"));
    DataGlass.refresh();
  } catch (const RuntimeError& e) {
    main_.state.dialogs->msgBox(app::MessageAndCause(e));
  }
}

void FrmGlassCatalog::cmdSort_Click() { main_.state.dialogs->msgBox(GlassSortHelp()); }

void FrmGlassCatalog::cmdClose_Click() {
  AppState& s = main_.state;
  CatalogueState& c = s.catalogue;
  if (c.PickGlassByIndex == -1) {
    SkipFailedStep(s.skippedSteps, [&] {
      // The medium of the row the window shows as current; none on the new-record line or when
      // no row is current.
      if (!DataGlass.hasCurrentRecord() || DBGridDataGlass.onNewRow()) return;
      const QString medium = column(app::GlassField::Medium).value().toString();
      if (medium.isEmpty()) return;
      if (pickTake_) {
        pickTake_(medium);
      } else {
        main_.detail(SurfaceField::Medium).setValue(Value(medium));
        c.RxModified = -1;
        c.IndicesStale = true;  // the next drawing computes the new medium's index
      }
    });
    c.PickGlassByIndex = 0;
  }
  if (!locked()) cmdUnlock_Click();
  cmdRefresh_Click();
  unload();
}

void FrmGlassCatalog::DBGridDataGlass_MouseMove(int16_t, int16_t Shift, float, float) {
  main_.state.catalogue.SortDescending = Shift;
}

void FrmGlassCatalog::DBGridDataGlass_HeadClick(int ColIndex) {
  CatalogueState& c = main_.state.catalogue;
  const db::Recordset* rs = DataGlass.recordset();
  if (!rs || ColIndex < 0 || ColIndex >= rs->fieldCount()) return;
  const QString name = rs->fieldNames().at(ColIndex);
  if (c.SortDescending != 0) {
    c.SortClause = QStringLiteral("[") + name + QStringLiteral("] desc");
    c.SortDescending = 0;
  } else {
    c.SortClause = QStringLiteral("[") + name + QStringLiteral("]");
  }
  SortGlassCatalog();
  c.SortClause.clear();
}

void FrmGlassCatalog::SortGlassCatalog() {
  AppState& s = main_.state;
  QString clause = s.catalogue.SortClause;
  if (clause.isEmpty()) {
    clause = s.dialogs->inputBox(kSortPrompt, kAppTitle, QString());
    if (clause.isEmpty()) return;
  }
  const QString oldSource = DataGlass.recordSource();
  try {
    // Only a column of the catalogue, optionally followed by desc, becomes the order.
    const std::optional<QString> orderBy = SortOrderBy(clause, app::kGlassColumns);
    if (!orderBy) throw NoSuchSortColumn(clause.trimmed(), QStringLiteral("Medium"));
    app::SetMousePointer(s, app::vbHourglass);
    const QString current = DataGlass.field(app::GlassField::Medium).toString();
    QString order = *orderBy;
    order.insert(order.indexOf(QLatin1Char(']')) + 1, QStringLiteral(" COLLATE NOCASE"));
    DataGlass.setRecordSource(QStringLiteral("SELECT * FROM [") + kQuery + QStringLiteral("] ORDER BY ") + order);
    DataGlass.refresh();
    // The row that was current stays current.
    if (!current.isEmpty())
      DataGlass.findFirst([&current](const db::Recordset& r) { return r.value(app::GlassField::Medium).toString() == current; });
    app::SetMousePointer(s, app::vbArrow);
  } catch (const RuntimeError& e) {
    DataGlass.setRecordSource(oldSource);
    app::SetMousePointer(s, app::vbArrow);
    s.dialogs->msgBox(ErrorText(e));
  }
}

void FrmGlassCatalog::DBGridDataGlass_KeyPress(int16_t& KeyAscii) {
  if (KeyAscii != 13) return;
  // Enter moves on across the row: to the next column up to the last line shown, then back to
  // Mfg. The key goes on to the grid.
  const int c = DBGridDataGlass.col();
  DBGridDataGlass.setCol(c < app::GlassLinePosition(kLastShownLine) ? c + 1 : app::Position(app::GlassField::Mfg));
}

void FrmGlassCatalog::DBGridDataGlass_BeforeColEdit(int, int16_t, int16_t& Cancel) {
  if (locked()) Cancel = -1;
}

void FrmGlassCatalog::DBGridDataGlass_BeforeColUpdate(int ColIndex, const Value& OldValue, int16_t& Cancel) {
  AppState& s = main_.state;
  const QString typed = DBGridDataGlass.column(ColIndex).text().trimmed();
  if (ColIndex == app::Position(app::GlassField::Medium)) {
    if (typed.isEmpty()) {
      s.dialogs->msgBox(kGlassMediumNeeded, vbOKOnly | vbExclamation);
      Cancel = -1;
      return;
    }
    // Media are told apart without regard to letter case; a row may change the case of its own.
    // A name that cannot be checked is not stored: a linked file without the catalogue's unique
    // index would otherwise take a second medium of the same name.
    bool taken = false;
    try {
      taken = s.app.ProgramDb
                  ->scalar(QStringLiteral("SELECT count(*) FROM [Glass Catalog] WHERE Medium = ? COLLATE NOCASE "
                                          "AND NOT (Medium = ? COLLATE NOCASE)"),
                           {typed, OldValue.isNull() ? Value(QString()) : OldValue})
                  .number() > 0;
    } catch (const RuntimeError& e) {
      s.dialogs->msgBox(GlassNotStored(e.plainReason()), vbOKOnly | vbExclamation);
      Cancel = -1;
      return;
    }
    if (taken) {
      s.dialogs->msgBox(GlassMediumTaken(typed), vbOKOnly | vbExclamation);
      Cancel = -1;
      return;
    }
    DBGridDataGlass.column(ColIndex).setValue(Value(typed));
    return;
  }
  if (ColIndex == app::Position(app::GlassField::Mfg) || typed.isEmpty()) return;
  // A number the catalogue can hold: none beyond a Double, no denormal, none that reads as 0
  // only because it is too small.
  const QString caption = DBGridDataGlass.column(ColIndex).caption();
  switch (ReadNumberEntry(typed)) {
    case NumberEntry::Number: return;
    case NumberEntry::NotNumber: s.dialogs->msgBox(GlassNumberNeeded(caption), vbOKOnly | vbExclamation); break;
    case NumberEntry::TooLarge:
    case NumberEntry::TooSmall: s.dialogs->msgBox(NumberOutOfRange(caption.trimmed()), vbOKOnly | vbExclamation); break;
  }
  Cancel = -1;
}

void FrmGlassCatalog::DBGridDataGlass_BeforeUpdate(int16_t& Cancel) {
  // The lock refuses every change typed into the grid.
  if (locked()) {
    Cancel = -1;
    return;
  }
  // A new record starts with its medium's name.
  if (DBGridDataGlass.onNewRow() && DBGridDataGlass.col() != app::Position(app::GlassField::Medium)) {
    main_.state.dialogs->msgBox(kGlassMediumNeeded, vbOKOnly | vbExclamation);
    Cancel = -1;
  }
}

void FrmGlassCatalog::DBGridDataGlass_Error(int16_t, int16_t& Response) {
  main_.state.dialogs->msgBox(GlassNotStored(PlainReason(DBGridDataGlass.lastErrorKind())), vbOKOnly | vbExclamation);
  Response = 0;
}

FrmGlassCatalog& GlassCatalogWindow(AppState& state) {
  std::unique_ptr<Form>& window = state.catalogue.glassCatalog;
  if (!window) window = std::make_unique<FrmGlassCatalog>(*state.app.mainForm);
  return static_cast<FrmGlassCatalog&>(*window);
}

void ShowGlassCatalog(AppState& state, bool pickMode) {
  if (!state.app.mainForm) return;
  if (pickMode) state.catalogue.PickGlassByIndex = -1;
  FrmGlassCatalog& window = GlassCatalogWindow(state);
  app::ShowModal(state, window, &app::WindowOf(*state.app.mainForm));
}

void OpenGlassCatalog(const app::MainGrids& grids) { ShowGlassCatalog(grids.state, false); }

void OpenGlassCatalogFromMenu(AppState& state) {
  // Hint 8 while the surface grid is shown on the lens view.
  if (state.catalogue.GridExpanded && !state.drawing.Screen.blackTraceDisplay() &&
      state.settings.SuppressHints == 0)
    state.dialogs->msgBox(kGlassPickHint, vbOKOnly, QStringLiteral("Velmora Hint #8"));
  ShowGlassCatalog(state, false);
}

void PickGlassMedium(AppState& state, Form* owner, const QString& current, std::function<void(const QString&)> take) {
  if (!state.app.mainForm) return;
  state.catalogue.PickGlassByIndex = -1;
  FrmGlassCatalog& window = GlassCatalogWindow(state);
  window.pickFor(current, std::move(take));
  app::ShowModal(state, window, owner);
}

}  // namespace vm::catalogue
