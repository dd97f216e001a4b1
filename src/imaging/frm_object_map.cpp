// The object-map window: its controls and menus, its load, resize and unload, its keys and the
// editing grid. The File menu is in object_map_files.cpp, the views and options in
// object_map_views.cpp, the imaging in object_map_imaging.cpp.
#include "imaging/frm_object_map.h"

#include <QFile>

#include "app/app_state.h"
#include "app/form_host.h"
#include "app/frm_defaults.h"
#include "app/main_window_form.h"
#include "app/program_control.h"
#include "app/program_db.h"
#include "app/table_columns.h"
#include "imaging/imaging_state.h"
#include "imaging/object_map_grid.h"
#include "imaging/object_map_options.h"
#include "platform/canvas.h"
#include "platform/forms/menu_table.h"
#include "platform/vb.h"

namespace vm::imaging {

namespace {

constexpr int16_t kEsc = 27;

// The design: 6075 x 6000 twips. The grid and the picture share one square.
constexpr float kMapLeft = 720, kMapTop = 120, kMapSide = 4935;
constexpr float kCellTwips = 118;      // 41 cells fill the square
constexpr float kWideCellTwips = 152;  // on screens wider than 1000 pixels
constexpr float kWideMapSide = 6200;

using F = FrmObjectMap;

// In menu order; a menu comes before its items. Caption "-" is a separator.
const forms::MenuRow<FrmObjectMap> kMenus[] = {
    {&F::mFile, "&File", "", nullptr, forms::kPlain, nullptr},
    {&F::mFileNew, "&New Object", "", &F::mFile, forms::kPlain, &F::mFileNew_Click},
    {&F::mFileSave, "&Save", "", &F::mFile, forms::kDisabled, &F::mFileSave_Click},
    {&F::mFileSaveAs, "Save &As", "", &F::mFile, forms::kDisabled, &F::mFileSaveAs_Click},
    {&F::mFileOpen, "&Open Trace from . . .", "", &F::mFile, forms::kPlain, nullptr},
    {&F::mFileOpenObjectDAT, "Object &DAT File", "", &F::mFileOpen, forms::kPlain, &F::mFileOpenObjectDAT_Click},
    {&F::mFileOpenObjectPCX, "Object &PCX File", "", &F::mFileOpen, forms::kPlain, &F::mFileOpenObjectPCX_Click},
    {&F::mFileOpenShowObject, "Show Object &Map", "", &F::mFileOpen, forms::kPlain, &F::mFileOpenShowObject_Click},
    {&F::mFileExit, "E&xit", "", &F::mFile, forms::kPlain, &F::mFileExit_Click},
    {&F::mView, "       &View", "", nullptr, forms::kPlain, &F::mView_Click},
    {&F::mViewObject, "&Object Map", "", &F::mView, forms::kPlain, &F::mViewObject_Click},
    {&F::mViewImage, "&Image", "", &F::mView, forms::kPlain, &F::mViewImage_Click},
    {&F::mViewSep1, "-", "", &F::mView, forms::kPlain, nullptr},
    {&F::mViewOptions, "&Options", "", &F::mView, forms::kPlain, nullptr},
    {&F::mViewOptionsBlack, "Set &Black Threshold", "", &F::mViewOptions, forms::kPlain, &F::mViewOptionsBlack_Click},
    {&F::mViewOptionsNumberOfRays, "Number of &Rays", "", &F::mViewOptions, forms::kPlain, nullptr},
    {&F::mViewOptionsNumberOfRays80, "&80", "", &F::mViewOptionsNumberOfRays, forms::kPlain,
     &F::mViewOptionsNumberOfRays80_Click},
    {&F::mViewOptionsNumberOfRays30, "&30", "", &F::mViewOptionsNumberOfRays, forms::kPlain,
     &F::mViewOptionsNumberOfRays30_Click},
    {&F::mViewOptionsNumberOfRays15, "&15", "", &F::mViewOptionsNumberOfRays, forms::kPlain,
     &F::mViewOptionsNumberOfRays15_Click},
    {&F::mViewOptionsNumberOfRays5, "&5", "", &F::mViewOptionsNumberOfRays, forms::kPlain,
     &F::mViewOptionsNumberOfRays5_Click},
    {&F::mViewOptionsGrayscale, "&GrayScale Levels", "", &F::mViewOptions, forms::kPlain, nullptr},
    {&F::mViewOptionsGrayscale2, "&2 ", "", &F::mViewOptionsGrayscale, forms::kChecked,
     &F::mViewOptionsGrayscale2_Click},
    {&F::mViewOptionsGrayscale7, "&7 ", "", &F::mViewOptionsGrayscale, forms::kPlain, &F::mViewOptionsGrayscale7_Click},
    {&F::mViewOptionsIncludeFC, "&Include Red && Blue-light Imaging", "", &F::mViewOptions, forms::kPlain,
     &F::mViewOptionsIncludeFC_Click},
    {&F::mViewOptionsSep2, "-", "", &F::mViewOptions, forms::kPlain, nullptr},
    {&F::mViewOptionsAutoscale, "&Autoscale Image", "", &F::mViewOptions, forms::kChecked,
     &F::mViewOptionsAutoscale_Click},
    {&F::mHelp, "       &Help", "", nullptr, forms::kPlain, &F::mHelp_Click},
};

}  // namespace

QString SavingRowText(int row) { return QStringLiteral("Saving Row %1     <Esc> to quit").arg(row + 1); }
QString ProcessingRowText(int row) { return QStringLiteral("Processing Row %1     <Esc> to quit").arg(row + 1); }

QString ScratchMapPath(const AppState& st) { return st.app.DataPath + QStringLiteral("/Images/temp.dat"); }
QString ReducedMapPath(const AppState& st) { return st.app.DataPath + QStringLiteral("/Images/temp.txt"); }

FrmObjectMap::FrmObjectMap(AppState& st)
    : Form(QStringLiteral("frmObjectMap")),
      ExtPlot(this, QStringLiteral("ExtPlot")),
      FlexObjectMap(this, QStringLiteral("FlexObjectMap")),
      Text1(this, QStringLiteral("Text1"), 0, 5),
      StatusBar1(this, QStringLiteral("StatusBar1")),
      StatusBar2(this, QStringLiteral("StatusBar2")),
      CommonDialog2(this, QStringLiteral("CommonDialog2")),
      mFile(this, QStringLiteral("mFile")),
      mFileNew(this, QStringLiteral("mFileNew")),
      mFileSave(this, QStringLiteral("mFileSave")),
      mFileSaveAs(this, QStringLiteral("mFileSaveAs")),
      mFileOpen(this, QStringLiteral("mFileOpen")),
      mFileOpenObjectDAT(this, QStringLiteral("mFileOpenObjectDAT")),
      mFileOpenObjectPCX(this, QStringLiteral("mFileOpenObjectPCX")),
      mFileOpenShowObject(this, QStringLiteral("mFileOpenShowObject")),
      mFileExit(this, QStringLiteral("mFileExit")),
      mView(this, QStringLiteral("mView")),
      mViewObject(this, QStringLiteral("mViewObject")),
      mViewImage(this, QStringLiteral("mViewImage")),
      mViewSep1(this, QStringLiteral("mViewSep1")),
      mViewOptions(this, QStringLiteral("mViewOptions")),
      mViewOptionsBlack(this, QStringLiteral("mViewOptionsBlack")),
      mViewOptionsNumberOfRays(this, QStringLiteral("mViewOptionsNumberOfRays")),
      mViewOptionsNumberOfRays80(this, QStringLiteral("mViewOptionsNumberOfRays80")),
      mViewOptionsNumberOfRays30(this, QStringLiteral("mViewOptionsNumberOfRays30")),
      mViewOptionsNumberOfRays15(this, QStringLiteral("mViewOptionsNumberOfRays15")),
      mViewOptionsNumberOfRays5(this, QStringLiteral("mViewOptionsNumberOfRays5")),
      mViewOptionsGrayscale(this, QStringLiteral("mViewOptionsGrayscale")),
      mViewOptionsGrayscale2(this, QStringLiteral("mViewOptionsGrayscale2")),
      mViewOptionsGrayscale7(this, QStringLiteral("mViewOptionsGrayscale7")),
      mViewOptionsIncludeFC(this, QStringLiteral("mViewOptionsIncludeFC")),
      mViewOptionsSep2(this, QStringLiteral("mViewOptionsSep2")),
      mViewOptionsAutoscale(this, QStringLiteral("mViewOptionsAutoscale")),
      mHelp(this, QStringLiteral("mHelp")),
      st_(st),
      canvas_(std::make_unique<Canvas>()) {
  layout();
  buildMenus();

  Load.connect([this] { Form_Load(); });
  Resize.connect([this] { Form_Resize(); });
  Unload.connect([this](int16_t& cancel) { Form_Unload(cancel); });
  KeyPress.connect([this](int16_t& k) { Form_KeyPress(k); });
  ExtPlot.KeyPress.connect([this](int16_t& k) { ExtPlot_KeyPress(k); });
  // The grid's keys are the window's too: Esc stops a load or a save started from it.
  FlexObjectMap.KeyPress.connect([this](int16_t& k) { Form_KeyPress(k); });
  FlexObjectMap.Click.connect([this] { FlexObjectMap_Click(); });
  for (const ScaleLabel label : kScaleLabels)
    scaleLabel(label).Change.connect([this, label] { Text1_Change(static_cast<int16_t>(label)); });
  // The drawing surface is the picture's area.
  ExtPlot.changed.connect([this](forms::Prop p) {
    if (p == forms::Prop::Geometry) canvas_->setSizeTwips(ExtPlot.width(), ExtPlot.height());
  });
  canvas_->setSizeTwips(ExtPlot.width(), ExtPlot.height());
  canvas_->setBackColor(vbBlack);
  ExtPlot.setCanvas(canvas_.get());
}

FrmObjectMap::~FrmObjectMap() { ExtPlot.setCanvas(nullptr); }

void FrmObjectMap::layout() {
  setCaption(kImagePlaneCaption);
  setBorderStyle(forms::vbFixedSingle);
  // Centred on the main window as it stands on the screen when the map opens.
  setStartUpPosition(forms::vbStartUpOwner);
  // 6075 twips wide as designed; 6000 high so that the status bars show below the menu bar.
  move(0, 0, 6075, 6000);

  FlexObjectMap.move(kMapLeft, kMapTop, kMapSide, kMapSide);
  FlexObjectMap.setRows(kEditorSide);
  FlexObjectMap.setCols(kEditorSide);
  FlexObjectMap.setCellSize(kCellTwips, kCellTwips);
  // Cells never set count as black and look it; the grid lines stay visible between them.
  FlexObjectMap.setBackColor(vbBlack);
  FlexObjectMap.setForeColor(vbBlack);
  FlexObjectMap.setGridColor(RGB(48, 48, 48));
  FlexObjectMap.setVisible(false);

  ExtPlot.move(kMapLeft, kMapTop, kMapSide, kMapSide);
  ExtPlot.setBackColor(vbBlack);
  ExtPlot.setAutoRedraw(true);
  ExtPlot.setBorderStyle(0);

  struct LabelPlace {
    ScaleLabel label;
    float left, top, width;
    int16_t alignment;
  };
  const LabelPlace places[] = {
      {ScaleLabel::Top, 0, kMapTop, 690, forms::kAlignRight},
      {ScaleLabel::Bottom, 0, 4800, 690, forms::kAlignRight},
      {ScaleLabel::Left, 240, 5160, 960, forms::kAlignCenter},
      {ScaleLabel::Right, 5040, 5160, 960, forms::kAlignCenter},
      {ScaleLabel::VerticalUnit, 0, 2500, 690, forms::kAlignRight},
      {ScaleLabel::HorizontalUnit, 2560, 5160, 960, forms::kAlignCenter},
  };
  forms::Font labelFont;
  labelFont.name = QStringLiteral("MS Sans Serif");
  labelFont.size = 8.25f;
  for (const LabelPlace& place : places) {
    forms::TextBox& t = scaleLabel(place.label);
    t.move(place.left, place.top, place.width, 255);
    t.setAlignment(place.alignment);
    t.setLocked(true);
    t.setBorderStyle(0);
    t.setBackColor(vbButtonFace);
    t.setFont(labelFont);
  }

  StatusBar1.move(0, 5400, 2400, 255);
  StatusBar2.move(2445, 5400, 3570, 255);
}

void FrmObjectMap::buildMenus() { forms::BuildMenus<FrmObjectMap>(*this, kMenus); }

void FrmObjectMap::Form_Load() {
  // Each step carries on after a failure.
  SkipFailedStep(st_.skippedSteps, [&] {
    const double rays = app::NzNum(ProgramDefault(st_, app::FieldName(app::DefaultsField::ExtendedRays)));
    forms::MenuItem& item = rays == 80   ? mViewOptionsNumberOfRays80
                            : rays == 30 ? mViewOptionsNumberOfRays30
                            : rays == 15 ? mViewOptionsNumberOfRays15
                                         : mViewOptionsNumberOfRays5;
    item.setChecked(true);
  });
  SkipFailedStep(st_.skippedSteps, [&] {
    const bool seven = app::NzNum(ProgramDefault(st_, app::FieldName(app::DefaultsField::GrayScaleLevels))) == 7;
    mViewOptionsGrayscale7.setChecked(seven);
    mViewOptionsGrayscale2.setChecked(!seven);
  });
  Toggle(QStringLiteral("Object"));

  QString formSize;
  SkipFailedStep(st_.skippedSteps, [&] { formSize = ProgramDefault(st_, app::FieldName(app::DefaultsField::FormSize)).toString(); });
  float cell = kCellTwips;
  float side = kMapSide;
  if (formSize.compare(QStringLiteral("Auto"), Qt::CaseInsensitive) == 0 ||
      formSize.compare(QStringLiteral("Medium"), Qt::CaseInsensitive) == 0) {
    SkipFailedStep(st_.skippedSteps, [&] { app::StartDialogScaling(scaling_, *this, app::DialogScreen(st_)); });
    if (scaling_.of(*this).ScreenPxWidth > 800) {
      cell = kWideCellTwips;
      side = kWideMapSide;
    }
  }
  // The scaling stretches the window more in height than in width on the smaller screens; the
  // map stays square, so that the picture's pixels are square too.
  FlexObjectMap.move(FlexObjectMap.left(), FlexObjectMap.top(), side, side);
  ExtPlot.move(ExtPlot.left(), ExtPlot.top(), side, side);
  FlexObjectMap.setCellSize(cell, cell);

  // Centred on the main window's place as the form knows it; the window that shows the form
  // centres it again on the owner's frame as it stands on the screen (StartUpPosition).
  if (st_.app.mainForm) {
    const forms::Form& owner = app::WindowOf(*st_.app.mainForm);
    move(owner.left() + (owner.width() - width()) / 2, owner.top() + (owner.height() - height()) / 2, width(),
         height());
  }
}

void FrmObjectMap::Form_Resize() {
  // A move that keeps the size (the window centred on its owner) rescales nothing.
  const app::DialogResizeState& state = scaling_.of(*this);
  if (state.ResizeArmed != 0 && CLng(width()) == state.LastFormWidth && CLng(height()) == state.LastFormHeight) return;
  SkipFailedStep(st_.skippedSteps, [&] { app::RescaleDialog(scaling_, *this); });
}

void FrmObjectMap::Form_Unload(int16_t& Cancel) {
  if (busy_) {
    // Nothing may go while the imaging runs: it is stopped, and the window closes once it has.
    Cancel = -1;
    closePending_ = true;
    noteKey(kEsc);
    return;
  }
  auto& im = st_.imaging;
  if (QFile::exists(ScratchMapPath(st_)) || (im.ObjectDirty && im.LastMapRow != -1)) {
    if (st_.dialogs->msgBox(kSaveCurrentObject, vbYesNo) == vbYes) {
      // A map the user chose to keep but that was not saved (no name chosen, Esc, a failed
      // write) keeps the window open.
      if (save() == SaveOutcome::NotSaved) {
        Cancel = -1;
        return;
      }
    } else {
      removeScratch();
    }
  }
  im.LastMapKey = kEsc;
}

void FrmObjectMap::Form_KeyPress(int16_t& KeyAscii) { noteKey(KeyAscii); }
void FrmObjectMap::ExtPlot_KeyPress(int16_t& KeyAscii) { noteKey(KeyAscii); }

void FrmObjectMap::noteKey(int16_t key) {
  st_.imaging.LastMapKey = key;
  if (key == kEsc) cancel_ = true;
}

bool FrmObjectMap::escPressed() const { return st_.imaging.LastMapKey == kEsc; }

int32_t FrmObjectMap::faIndex(int16_t row, int16_t col) const {
  return static_cast<int32_t>(row) * FlexObjectMap.cols() + col;
}

void FrmObjectMap::FlexObjectMap_Click() {
  auto& im = st_.imaging;
  const bool seven = !mViewOptionsGrayscale2.checked() && mViewOptionsGrayscale7.checked();
  const int row = FlexObjectMap.row();
  SetGridLevel(FlexObjectMap, row, FlexObjectMap.col(), NextGreyLevel(FlexObjectMap.text(), seven));
  im.ObjectDirty = true;
  if (row > im.LastMapRow) im.LastMapRow = static_cast<int16_t>(row);
  mFileSave.setEnabled(true);
  // Save As copies what is saved under ObjectFile: there must be one, and not the scratch file.
  mFileSaveAs.setEnabled(!im.ObjectFile.isEmpty() && !isScratch(im.ObjectFile));
}

void FrmObjectMap::setFileAndViewMenus(bool enabled) {
  mFile.setEnabled(enabled);
  mView.setEnabled(enabled);
}

void ShowObjectMapWindow(AppState& st, forms::Form* owner) {
  st.imaging.ObjectFile.clear();
  if (QFile::exists(ScratchMapPath(st))) QFile::remove(ScratchMapPath(st));
  st.imaging.LastMapRow = -1;
  // A new window has an empty grid: nothing of an earlier one is left to save or to stop.
  st.imaging.ObjectDirty = false;
  st.imaging.PCXLoaded = false;
  st.imaging.LastMapKey = 0;
  FrmObjectMap window(st);
  app::ShowModal(st, window, owner);
}

}  // namespace vm::imaging
