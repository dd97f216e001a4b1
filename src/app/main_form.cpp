/*
 * Builds the main window from a layout preset. The constructor sets the design properties of each
 * control, places the controls as the preset lists them, builds the menus and then connects the
 * controls' events to the form's handlers. The design helpers set what every layout shares: the
 * drawing and its axis and legend boxes, the two data controls, the object row bound to the
 * prescription list, the two grids and the read-outs. applyLayout then moves the controls and sets
 * the preset's fonts. It also derives the separator lines from the positions it has just set. The
 * form is registered elsewhere in state.app.mainForm, and it clears that pointer when destroyed.
 */
#include "app/main_form.h"
#include "app/main_form_plot_boxes.h"

#include "catalogue/catalogue_state.h"
#include "optics/engine/spectral_lines.h"
#include "optics/working_copy_rows.h"
#include "platform/canvas.h"

namespace vm::app {

using namespace forms;

namespace {

// The captions of the read-outs, LabelD(0) to LabelD(17).
const char* const kReadoutCaptions[18] = {
    "Paraxial l ' ", "Marginal L'", "Zonal Lz'", "L' (Red)", "L' (Blue)", "Focal Length",
    "Marginal Spherical  LA'", "Zonal Spherical  LZA'", "OSC", "Chromatic L'(Blue) - L'(Red)",
    "Tangential Coma", "Distortion (%)", "Secondary Spectrum", "Field Curvature", "Lateral Color",
    "Image Height Hc'", "Effective Diameter", "f/ number",
};

}  // namespace

const QStringList& MainForm::wavelengthCaptions() {
  // The list is built once, on the first call, in the order of engine::kSpectralLines.
  // ComboDesignNM stores each item's index as its data, so item k is spectral line k.
  static const QStringList captions = [] {
    QStringList out;
    for (const engine::SpectralLine& line : engine::kSpectralLines)
      out << QString::fromLatin1(line.caption.data(), static_cast<qsizetype>(line.caption.size()));
    return out;
  }();
  return captions;
}

forms::Label& MainForm::readOutCaption(ReadOut r) const {
  // LabelD(0) to (11) stand over the first twelve boxes, (12) to (17) over the last six; the six
  // tolerance boxes between them have no caption of their own.
  const int box = static_cast<int>(r);
  constexpr int kFirstTolerance = static_cast<int>(ReadOut::MarginalSphericalTolerance);
  // This counts the tolerance boxes from the first tolerance up to Secondary Spectrum. A box past
  // them moves back by that count, so Secondary Spectrum takes the caption right after Focal
  // Length's.
  constexpr int kToleranceCount = static_cast<int>(ReadOut::SecondarySpectrum) - kFirstTolerance;
  return LabelD(box < kFirstTolerance ? box : box - kToleranceCount);
}

MainForm::MainForm(AppState& st, app::LayoutSize size)
    : Form(layoutPreset(size).windowName), state(st), preset(layoutPreset(size)) {
  // Wiring comes last, so handlers are connected only after every control has its design values,
  // places and fonts.
  setDesignProperties();
  applyLayout();
  buildMenus();
  wireEvents();
}

MainForm::~MainForm() {
  // The pointer is cleared only while it still names this form, so a form registered in its place
  // is left alone.
  if (state.app.mainForm == this) state.app.mainForm = nullptr;
}

namespace {

// The drawing, and the plots' axis boxes and the encircled-energy plot's legends inside it.
void DesignPlot(MainForm& form) {
  form.Plot.setBackColor(vbWhite);
  form.Plot.setAutoRedraw(true);
  // The common dialog is contained in the drawing, like the axis and legend boxes below.
  form.CommonDialog1.setContainer(&form.Plot);

  // The plots' axis boxes and the legends of the encircled-energy plot, inside the drawing.
  for (TextBox* box : {&form.YAxisLabel, &form.HiYAxisLabel, &form.LoYAxisLabel, &form.HiXAxisLabel, &form.LoXAxisLabel,
                       &form.XAxisLabel, &form.LegendParaxial, &form.LegendDLC, &form.LegendMidPoint}) {
    // Each box sits inside the drawing and stays hidden until a plot shows it.
    box->setContainer(&form.Plot);
    box->setVisible(false);
    box->setBackColor(vbBlack);
    box->setForeColor(kDarkYellow);
    box->setBorderStyle(0);
  }
  form.YAxisLabel.setLocked(true);
  form.YAxisLabel.setText("YAxis");
  // Only the four limit boxes are multi-line; the two axis titles stay on one line.
  for (TextBox* box : {&form.HiYAxisLabel, &form.LoYAxisLabel, &form.HiXAxisLabel, &form.LoXAxisLabel})
    box->setMultiLine(true);
  form.XAxisLabel.setLocked(true);
  form.XAxisLabel.setAlignment(kAlignCenter);
  form.XAxisLabel.setText("XAxis");
  form.LegendParaxial.setForeColor(vbRed);
  form.LegendDLC.setForeColor(kGreen);
  form.LegendMidPoint.setForeColor(kDarkCyan);
  form.LegendParaxial.setText("---- Paraxial");
  form.LegendDLC.setText("---- DLC");
  form.LegendMidPoint.setText("---- Midpoint");
  // The legends are fixed text and are locked like the axis titles.
  for (TextBox* box : {&form.LegendParaxial, &form.LegendDLC, &form.LegendMidPoint}) box->setLocked(true);
}

// The data controls. They stay writable in every layout: the grids and the bound boxes write
// through them.
void DesignDataControls(MainForm& form) {
  for (DataControl* dc : {&form.DataDetail, &form.DataListing}) {
    dc->setConnect("Access 2000;");
    dc->setVisible(false);
    dc->setReadOnly(false);
  }
  // The surface grid's source is the working copy; the prescription list's source is the Rx table.
  form.DataDetail.setRecordSource(optics::kWorkingCopyGridSource);
  // The surface grid shows no ray column: reading it makes no commit of the trace's ray columns.
  form.DataDetail.setReadStored(true);
  form.DataListing.setRecordSource("Rx");
  // The names the code reaches the records by: a field a lens file's table lacks reads as Null.
  form.DataDetail.setFieldNames(kWorkingSurfaceColumns);
  form.DataListing.setFieldNames(kRxFields);
}

// The object row: the object's boxes bound to the list, the units, the design wavelengths, the
// zone, the cursor's read-outs and their captions.
void DesignObjectRow(MainForm& form) {
  form.LabelTopHeader.setBackColor(kGrey);
  // The surface grid starts collapsed.
  catalogue::SetGridExpanded(form, false);
  for (TextBox* box : {&form.TextObjectMedium, &form.TextObjectDistance, &form.TextObjectAngle, &form.TextObjectHeight})
    box->setAlignment(kAlignCenter);
  // Angle and height start at "0" before they are bound to the list's fields.
  form.TextObjectAngle.setText("0");
  form.TextObjectHeight.setText("0");
  // The object boxes are bound to fields of the prescription list, so they follow its current
  // record.
  form.TextObjectMedium.bindTo(&form.DataListing, RxField::ObjectMedium);
  form.TextObjectDistance.bindTo(&form.DataListing, RxField::ObjectDist);
  form.TextObjectAngle.bindTo(&form.DataListing, RxField::ObjectAngle);
  form.TextObjectHeight.bindTo(&form.DataListing, RxField::ObjectHeight);
  form.TextUnits.addItem("in");
  form.TextUnits.addItem("mm");
  // Units offers the two items "in" and "mm" and is bound to the list's Units field.
  form.TextUnits.bindTo(&form.DataListing, RxField::Units);
  const QStringList& lines = MainForm::wavelengthCaptions();
  // The item data k is the line's position in engine::kSpectralLines.
  for (int k = 0; k < lines.size(); ++k) form.ComboDesignNM.addItem(lines[k], k);
  form.TextZone.setAlignment(kAlignRight);
  // The zone box starts hidden.
  form.TextZone.setVisible(false);
  form.TextSurf.setLocked(true);
  form.TextSurf.setAlignment(kAlignCenter);
  for (TextBox* box : {&form.TextThisX, &form.TextThisY}) {
    box->setLocked(true);
    box->setMultiLine(true);
    box->setAlignment(kAlignRight);
  }

  const std::pair<Label*, const char*> captions[] = {
      {&form.LabelUnits, "Units"}, {&form.LabelDesignNM, "Design nm"}, {&form.LabelZone, "Zone "},
      {&form.LabelXVal, "X-Val"},  {&form.LabelYVal, "Y-Val"},
  };
  for (const auto& [label, text] : captions) label->setCaption(text);
  // These five captions come from the preset, unlike the fixed captions above.
  form.LabelObjectMedium.setCaption(form.preset.labelObjectMedium);
  form.LabelObjDist.setCaption(form.preset.labelObjDist);
  form.LabelObjAng.setCaption(form.preset.labelObjAng);
  form.LabelObjHt.setCaption(form.preset.labelObjHt);
  form.LabelCurSurf.setCaption(form.preset.labelCurSurf);
  for (Label* label :
       {&form.LabelObjectMedium, &form.LabelObjDist, &form.LabelObjAng, &form.LabelObjHt, &form.LabelUnits,
        &form.LabelDesignNM, &form.LabelZone, &form.LabelCurSurf, &form.LabelXVal, &form.LabelYVal}) {
    label->setBackStyle(0);  // transparent over the grey band
    label->setAlignment(kAlignCenter);
  }
  // These preset alignments override the centring set in the loop above, so they must come after
  // it.
  form.LabelObjectMedium.setAlignment(form.preset.labelObjectMediumAlignment);
  form.LabelXVal.setAlignment(form.preset.labelXYAlignment);
  form.LabelYVal.setAlignment(form.preset.labelXYAlignment);
}

// The surface grid over the working copy and the list of prescriptions over [Rx].
void DesignGrids(MainForm& form) {
  // The surface grid over the working copy, its columns as app::kSurfaceGridColumns places them.
  form.GridDetail.setDataSource(&form.DataDetail);
  std::vector<DataGrid::ColumnSpec> detailColumns;
  // Each grid column takes its caption and its field name from kSurfaceGridColumns, in that order.
  for (const SurfaceGridColumn& c : kSurfaceGridColumns) detailColumns.push_back({c.caption, FieldName(c.field)});
  form.GridDetail.setColumns(detailColumns);
  for (int k = 0; k < form.GridDetail.columnCount(); ++k) {
    // The preset gives one width per column, indexed like the columns; it must hold at least
    // columnCount entries. A width of 0 or less hides the column and leaves its width unset.
    const float w = form.preset.detailColumnWidths[static_cast<size_t>(k)];
    form.GridDetail.column(k).setVisible(w > 0);
    if (w > 0) form.GridDetail.column(k).setWidth(w);
  }
  // Rows start at the preset's expanded height.
  form.GridDetail.setRowHeight(form.preset.detailRowHeightExpanded);

  // The listing: the 21 fields of [Rx] in record order, three under captions of their own.
  form.GridListing.setDataSource(&form.DataListing);
  std::vector<DataGrid::ColumnSpec> listingColumns;
  // Each listing column shows its field name as its caption until the three overrides below.
  for (const QString& field : kRxFields) listingColumns.push_back({field, field});
  listingColumns[Position(RxField::DesignFL)].caption = form.preset.listingHead3;
  listingColumns[Position(RxField::ObjectDist)].caption = form.preset.listingHead7;
  listingColumns[Position(RxField::Link)].caption = QStringLiteral("Reference");
  form.GridListing.setColumns(listingColumns);
  for (int k = 0; k < form.GridListing.columnCount(); ++k) {
    // Column k is RxField k, because the columns were built in kRxFields order. Rx name gets 2250,
    // Description 3600 and every other field 1200.
    const RxField f = static_cast<RxField>(k);
    form.GridListing.column(k).setWidth(f == RxField::RxName ? 2250 : f == RxField::Description ? 3600 : 1200);
  }
}

// The read-outs: their heads, captions and boxes, and the separators of their columns.
void DesignReadOuts(MainForm& form) {
  form.LabelHeader.setBackColor(kGrey);
  form.LabelHeader.setCaption(ReadOutHeadsCaption(form.preset));
  // There are 18 captions but 24 boxes: the six tolerance boxes have no caption of their own, as
  // readOutCaption maps it.
  for (int i = 0; i < 18; ++i) {
    form.LabelD[i].setCaption(kReadoutCaptions[i]);
    form.LabelD[i].setBackStyle(0);
  }
  for (int i = 0; i < 24; ++i) {
    // The boxes are locked and borderless, on the button-face colour.
    form.TextD[i].setLocked(true);
    form.TextD[i].setBorderStyle(0);
    form.TextD[i].setAlignment(kAlignRight);
    form.TextD[i].setBackColor(vbButtonFace);
  }
  // Both column separators use the inactive title bar colour.
  form.Line1.setBorderColor(vbInactiveTitleBar);
  form.Line2.setBorderColor(vbInactiveTitleBar);
}

}  // namespace

void MainForm::setDesignProperties() {
  setCaption(preset.designCaption);
  setForeColor(vbRed);
  setAutoRedraw(true);
  setScaleMode(vbPixels);  // the load switches to twips

  DesignPlot(*this);
  DesignDataControls(*this);
  DesignObjectRow(*this);
  DesignGrids(*this);
  DesignReadOuts(*this);

  // Ticks every 100 once enabled; the form starts with the timer off.
  Timer1.setInterval(100);
  Timer1.setEnabled(false);
}

void MainForm::applyLayout() {
  // The form is placed at the origin at the preset's design size before its controls are placed.
  move(0, 0, preset.designWidth, preset.designHeight);
  for (const ControlPlace& p : preset.places) {
    // Each place names a control by name and array index. A name the form lacks asserts in debug
    // builds and is skipped otherwise.
    Control* c = control(QString::fromLatin1(p.name), p.index);
    Q_ASSERT(c);
    if (c) c->move(p.left, p.top, p.width, p.height);
  }

  // Two short lines from the expand button down to the surface grid.
  const float bx = CommandExpand.left(), by = CommandExpand.top() + CommandExpand.height();
  // These positions are only valid after the places above have been applied.
  const float gy = GridDetail.top();
  Line3.setEnds(bx + 15, by, bx + 15, gy);
  Line4.setEnds(bx + CommandExpand.width() - 15, by, bx + CommandExpand.width() - 15, gy);
  // The separators of the read-out columns, midway between the columns they part.
  const float top = LabelHeader.top() + LabelHeader.height();
  // The lines part the columns of read-outs: the image distances, the aberrations with their
  // tolerances, and the field quantities.
  const TextBox& lastOfFirst = readOutBox(ReadOut::FocalLength);
  // A line is drawn to its end pixel inclusive: it ends on the boxes' last pixel row.
  const float bottom = lastOfFirst.top() + lastOfFirst.height() - 15;
  const TextBox& first = readOutBox(ReadOut::ParaxialL);
  const TextBox& tolerance = readOutBox(ReadOut::MarginalSphericalTolerance);
  // Each separator sits midway between the right edge of one column's boxes and the left edge of
  // the next column's captions. For example, a first box at left 100 with width 900 ends at 1000;
  // a caption at 1200 then puts x1 at 1100.
  const float x1 = (first.left() + first.width() + readOutCaption(ReadOut::MarginalSpherical).left()) / 2;
  const float x2 = (tolerance.left() + tolerance.width() + readOutCaption(ReadOut::SecondarySpectrum).left()) / 2;
  Line1.setEnds(x1, top, x1, bottom);
  Line2.setEnds(x2, top, x2, bottom);

  // Fonts are set after the places, so the plot boxes below are placed with their final font.
  setFont(preset.formFont);
  for (TextBox* box : {&TextObjectMedium, &TextObjectDistance, &TextObjectAngle, &TextObjectHeight, &TextZone,
                       &TextSurf, &TextThisX, &TextThisY})
    box->setFont(preset.objectBoxFont);
  TextUnits.setFont(preset.unitsFont);
  ComboDesignNM.setFont(preset.unitsFont);
  for (Label* label : {&LabelObjectMedium, &LabelObjDist, &LabelObjAng, &LabelObjHt, &LabelUnits, &LabelDesignNM,
                       &LabelZone, &LabelCurSurf, &LabelXVal, &LabelYVal})
    label->setFont(preset.objectCaptionFont);
  for (int i = 0; i < 18; ++i) LabelD[i].setFont(preset.readoutFont);
  for (int i = 0; i < 24; ++i) TextD[i].setFont(preset.readoutFont);
  // The boxes inside the drawing, in its own twips, once their font is set.
  for (TextBox* box : {&YAxisLabel, &HiYAxisLabel, &LoYAxisLabel, &HiXAxisLabel, &LoXAxisLabel, &XAxisLabel,
                       &LegendParaxial, &LegendDLC, &LegendMidPoint}) {
    box->setFont(preset.legendFont);
    placePlotBox(*box);
  }
  // The read-out header takes the legend font.
  LabelHeader.setFont(preset.legendFont);
  CommandExpand.setFont(preset.expandFont);
  Plot.setFont(preset.plotFont);
}

// The placing itself is done by PlacePlotBox; this method gives the Change handlers a way to reach
// it.
void MainForm::placePlotBox(forms::TextBox& box) { PlacePlotBox(*this, box); }

void MainForm::wireEvents() {
  // Each connection forwards the event's arguments to the handler of the same name. Validate
  // handlers get a cancel flag they can set.
  Load.connect([this] { Form_Load(); });
  Unload.connect([this](int16_t& cancel) { Form_Unload(cancel); });
  MouseMove.connect([this](int16_t b, int16_t s, float x, float y) { Form_MouseMove(b, s, x, y); });

  Plot.MouseDown.connect([this](int16_t b, int16_t s, float x, float y) { Plot_MouseDown(b, s, x, y); });
  Plot.MouseMove.connect([this](int16_t b, int16_t s, float x, float y) { Plot_MouseMove(b, s, x, y); });
  Plot.MouseUp.connect([this](int16_t b, int16_t s, float x, float y) { Plot_MouseUp(b, s, x, y); });
  Plot.LostFocus.connect([this] { Plot_LostFocus(); });
  for (TextBox* box : {&YAxisLabel, &HiYAxisLabel, &LoYAxisLabel, &HiXAxisLabel, &LoXAxisLabel, &XAxisLabel,
                       &LegendParaxial, &LegendDLC, &LegendMidPoint})
    box->Change.connect([this, box] { placePlotBox(*box); });
  // The four axis-limit boxes are validated; the axis titles and legends are not.
  HiYAxisLabel.Validate.connect([this](int16_t& cancel) { HiYAxisLabel_Validate(cancel); });
  LoYAxisLabel.Validate.connect([this](int16_t& cancel) { LoYAxisLabel_Validate(cancel); });
  HiXAxisLabel.Validate.connect([this](int16_t& cancel) { HiXAxisLabel_Validate(cancel); });
  LoXAxisLabel.Validate.connect([this](int16_t& cancel) { LoXAxisLabel_Validate(cancel); });

  CommandExpand.Click.connect([this] { CommandExpand_Click(); });
  TextObjectMedium.Change.connect([this] { TextObjectMedium_Change(); });
  TextObjectMedium.KeyDown.connect([this](int16_t& key, int16_t shift) { TextObjectMedium_KeyDown(key, shift); });
  TextObjectMedium.LostFocus.connect([this] { TextObjectMedium_LostFocus(); });
  TextObjectDistance.Change.connect([this] { TextObjectDistance_Change(); });
  TextObjectDistance.Validate.connect([this](int16_t& cancel) { TextObjectDistance_Validate(cancel); });
  TextObjectAngle.Change.connect([this] { TextObjectAngle_Change(); });
  TextObjectAngle.Validate.connect([this](int16_t& cancel) { TextObjectAngle_Validate(cancel); });
  TextObjectHeight.Change.connect([this] { TextObjectHeight_Change(); });
  TextObjectHeight.Validate.connect([this](int16_t& cancel) { TextObjectHeight_Validate(cancel); });
  TextUnits.Click.connect([this] { TextUnits_Click(); });
  TextUnits.Validate.connect([this](int16_t& cancel) { TextUnits_Validate(cancel); });
  ComboDesignNM.Click.connect([this] { ComboDesignNM_Click(); });
  ComboDesignNM.Validate.connect([this](int16_t& cancel) { ComboDesignNM_Validate(cancel); });
  TextZone.Validate.connect([this](int16_t& cancel) { TextZone_Validate(cancel); });
  TextThisY.KeyDown.connect([this](int16_t& key, int16_t shift) { TextThisY_KeyDown(key, shift); });

  // The surface grid forwards its clicks, cursor moves, keys, edits and errors to the matching
  // handlers.
  GridDetail.DblClick.connect([this] { GridDetail_DblClick(); });
  GridDetail.HeadClick.connect([this](int col) { GridDetail_HeadClick(col); });
  GridDetail.RowColChange.connect([this](int lastRow, int lastCol) { GridDetail_RowColChange(lastRow, lastCol); });
  GridDetail.KeyDown.connect([this](int16_t& key, int16_t shift) { GridDetail_KeyDown(key, shift); });
  GridDetail.KeyPress.connect([this](int16_t& key) { GridDetail_KeyPress(key); });
  GridDetail.Change.connect([this] { GridDetail_Change(); });
  GridDetail.Error.connect([this](int16_t err, int16_t& response) { GridDetail_Error(err, response); });
  GridDetail.BeforeColUpdate.connect(
      [this](int col, const Value& old, int16_t& cancel) { GridDetail_BeforeColUpdate(col, old, cancel); });
  GridDetail.AfterColUpdate.connect([this](int col) { GridDetail_AfterColUpdate(col); });
  // The prescription list's grid forwards its header clicks, cursor moves, column updates, errors
  // and mouse events.
  GridListing.HeadClick.connect([this](int col) { GridListing_HeadClick(col); });
  GridListing.RowColChange.connect([this](int lastRow, int lastCol) { GridListing_RowColChange(lastRow, lastCol); });
  GridListing.BeforeColUpdate.connect(
      [this](int col, const Value& old, int16_t& cancel) { GridListing_BeforeColUpdate(col, old, cancel); });
  GridListing.AfterColUpdate.connect([this](int col) { GridListing_AfterColUpdate(col); });
  GridListing.Error.connect([this](int16_t err, int16_t& response) { GridListing_Error(err, response); });
  DataListing.Error.connect([this](int16_t err, int16_t& response) { DataListing_Error(err, response); });
  // Moves of the list's current record reach DataListing_Moved with the previous bookmark and
  // whether the record is reread.
  DataListing.moved.connect([this](int lastBookmark, bool reread) { DataListing_Moved(lastBookmark, reread); });
  GridListing.MouseDown.connect([this](int16_t b, int16_t s, float x, float y) { GridListing_MouseDown(b, s, x, y); });
  GridListing.MouseMove.connect([this](int16_t b, int16_t s, float x, float y) { GridListing_MouseMove(b, s, x, y); });

  // The timer's tick is the last event connected.
  Timer1.Tick.connect([this] { Timer1_Timer(); });
}

}  // namespace vm::app
