// The object-map window: its controls and menus, its load, resize and unload, its keys and the
// editing grid. The File menu is in object_map_files.cpp, the views and options in
// object_map_views.cpp, the imaging in object_map_imaging.cpp.
#include "imaging/frm_object_map.h"

#include <QFile>

#include "app/app_state.h"
#include "app/form_host.h"
#include "app/frm_defaults.h"
#include "app/main_form.h"
#include "app/program_control.h"
#include "app/program_db.h"
#include "imaging/imaging_state.h"
#include "imaging/object_map_grid.h"
#include "imaging/object_map_options.h"
#include "platform/canvas.h"
#include "platform/vb.h"

namespace vm::imaging {

namespace {

constexpr int16_t kEsc = 27;

// The design: 6075 x 6000 twips. The grid and the picture share one square.
constexpr float kMapLeft = 720, kMapTop = 120, kMapSide = 4935;
constexpr float kCellTwips = 118;      // 41 cells fill the square
constexpr float kWideCellTwips = 152;  // on screens wider than 1000 pixels
constexpr float kWideMapSide = 6200;

struct MenuRow {
  forms::MenuItem FrmObjectMap::*item;
  const char* caption;
  forms::MenuItem FrmObjectMap::*parent;  // nullptr: the menu bar
  bool enabled;
  bool checked;
};

// In menu order; a parent comes before its items. Caption "-" is a separator.
const MenuRow kMenus[] = {
    {&FrmObjectMap::mFile, "&File", nullptr, true, false},
    {&FrmObjectMap::mFileNew, "&New Object", &FrmObjectMap::mFile, true, false},
    {&FrmObjectMap::mFileSave, "&Save", &FrmObjectMap::mFile, false, false},
    {&FrmObjectMap::mFileSaveAs, "Save &As", &FrmObjectMap::mFile, false, false},
    {&FrmObjectMap::mFileOpen, "&Open Trace from . . .", &FrmObjectMap::mFile, true, false},
    {&FrmObjectMap::mFileOpenObjectDAT, "Object &DAT File", &FrmObjectMap::mFileOpen, true, false},
    {&FrmObjectMap::mFileOpenObjectPCX, "Object &PCX File", &FrmObjectMap::mFileOpen, true, false},
    {&FrmObjectMap::mFileOpenShowObject, "Show Object &Map", &FrmObjectMap::mFileOpen, true, false},
    {&FrmObjectMap::mFileExit, "E&xit", &FrmObjectMap::mFile, true, false},
    {&FrmObjectMap::mView, "       &View", nullptr, true, false},
    {&FrmObjectMap::mViewObject, "&Object Map", &FrmObjectMap::mView, true, false},
    {&FrmObjectMap::mViewImage, "&Image", &FrmObjectMap::mView, true, false},
    {&FrmObjectMap::mViewSep1, "-", &FrmObjectMap::mView, true, false},
    {&FrmObjectMap::mViewOptions, "&Options", &FrmObjectMap::mView, true, false},
    {&FrmObjectMap::mViewOptionsBlack, "Set &Black Threshold", &FrmObjectMap::mViewOptions, true, false},
    {&FrmObjectMap::mViewOptionsNumberOfRays, "Number of &Rays", &FrmObjectMap::mViewOptions, true, false},
    {&FrmObjectMap::mViewOptionsNumberOfRays80, "&80", &FrmObjectMap::mViewOptionsNumberOfRays, true, false},
    {&FrmObjectMap::mViewOptionsNumberOfRays30, "&30", &FrmObjectMap::mViewOptionsNumberOfRays, true, false},
    {&FrmObjectMap::mViewOptionsNumberOfRays15, "&15", &FrmObjectMap::mViewOptionsNumberOfRays, true, false},
    {&FrmObjectMap::mViewOptionsNumberOfRays5, "&5", &FrmObjectMap::mViewOptionsNumberOfRays, true, false},
    {&FrmObjectMap::mViewOptionsGrayscale, "&GrayScale Levels", &FrmObjectMap::mViewOptions, true, false},
    {&FrmObjectMap::mViewOptionsGrayscale2, "&2 ", &FrmObjectMap::mViewOptionsGrayscale, true, true},
    {&FrmObjectMap::mViewOptionsGrayscale7, "&7 ", &FrmObjectMap::mViewOptionsGrayscale, true, false},
    {&FrmObjectMap::mViewOptionsIncludeFC, "&Include Red && Blue-light Imaging", &FrmObjectMap::mViewOptions, true,
     false},
    {&FrmObjectMap::mViewOptionsSep2, "-", &FrmObjectMap::mViewOptions, true, false},
    {&FrmObjectMap::mViewOptionsAutoscale, "&Autoscale Image", &FrmObjectMap::mViewOptions, true, true},
    {&FrmObjectMap::mHelp, "       &Help", nullptr, true, false},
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
  for (int k = 0; k <= 5; ++k) {
    const auto index = static_cast<int16_t>(k);
    Text1[k].Change.connect([this, index] { Text1_Change(index); });
  }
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
    float left, top, width;
    int16_t alignment;
  };
  const LabelPlace places[] = {
      {0, kMapTop, 690, forms::kAlignRight},          // top of the vertical scale
      {0, 4800, 690, forms::kAlignRight},             // its bottom
      {240, 5160, 960, forms::kAlignCenter},          // left of the horizontal scale
      {5040, 5160, 960, forms::kAlignCenter},         // its right
      {0, 2500, 690, forms::kAlignRight},             // unit of the vertical scale
      {2560, 5160, 960, forms::kAlignCenter},         // unit of the horizontal scale
  };
  forms::Font labelFont;
  labelFont.name = QStringLiteral("MS Sans Serif");
  labelFont.size = 8.25f;
  for (int k = 0; k <= 5; ++k) {
    forms::TextBox& t = Text1[k];
    t.move(places[k].left, places[k].top, places[k].width, 255);
    t.setAlignment(places[k].alignment);
    t.setLocked(true);
    t.setBorderStyle(0);
    t.setBackColor(vbButtonFace);
    t.setFont(labelFont);
  }

  StatusBar1.move(0, 5400, 2400, 255);
  StatusBar2.move(2445, 5400, 3570, 255);
}

void FrmObjectMap::buildMenus() {
  for (const MenuRow& row : kMenus) {
    forms::MenuItem& item = this->*row.item;
    item.setCaption(QString::fromLatin1(row.caption));
    item.setEnabled(row.enabled);
    item.setChecked(row.checked);
    if (row.parent) (this->*row.parent).addItem(&item);
  }
  mFileNew.Click.connect([this] { mFileNew_Click(); });
  mFileSave.Click.connect([this] { mFileSave_Click(); });
  mFileSaveAs.Click.connect([this] { mFileSaveAs_Click(); });
  mFileOpenObjectDAT.Click.connect([this] { mFileOpenObjectDAT_Click(); });
  mFileOpenObjectPCX.Click.connect([this] { mFileOpenObjectPCX_Click(); });
  mFileOpenShowObject.Click.connect([this] { mFileOpenShowObject_Click(); });
  mFileExit.Click.connect([this] { mFileExit_Click(); });
  mView.Click.connect([this] { mView_Click(); });
  mViewObject.Click.connect([this] { mViewObject_Click(); });
  mViewImage.Click.connect([this] { mViewImage_Click(); });
  mViewOptionsBlack.Click.connect([this] { mViewOptionsBlack_Click(); });
  mViewOptionsNumberOfRays80.Click.connect([this] { SetRays(80); });
  mViewOptionsNumberOfRays30.Click.connect([this] { SetRays(30); });
  mViewOptionsNumberOfRays15.Click.connect([this] { SetRays(15); });
  mViewOptionsNumberOfRays5.Click.connect([this] { SetRays(5); });
  mViewOptionsGrayscale2.Click.connect([this] { mViewOptionsGrayscale2_Click(); });
  mViewOptionsGrayscale7.Click.connect([this] { mViewOptionsGrayscale7_Click(); });
  mViewOptionsIncludeFC.Click.connect([this] { mViewOptionsIncludeFC_Click(); });
  mViewOptionsAutoscale.Click.connect([this] { mViewOptionsAutoscale_Click(); });
  mHelp.Click.connect([this] { mHelp_Click(); });
}

void FrmObjectMap::Form_Load() {
  // Each step carries on after a failure.
  SkipFailedStep(st_.skippedSteps, [&] {
    const double rays = app::NzNum(ProgramDefault(st_, QStringLiteral("ExtendedRays")));
    forms::MenuItem& item = rays == 80   ? mViewOptionsNumberOfRays80
                            : rays == 30 ? mViewOptionsNumberOfRays30
                            : rays == 15 ? mViewOptionsNumberOfRays15
                                         : mViewOptionsNumberOfRays5;
    item.setChecked(true);
  });
  SkipFailedStep(st_.skippedSteps, [&] {
    const bool seven = app::NzNum(ProgramDefault(st_, QStringLiteral("GrayScaleLevels"))) == 7;
    mViewOptionsGrayscale7.setChecked(seven);
    mViewOptionsGrayscale2.setChecked(!seven);
  });
  Toggle(QStringLiteral("Object"));

  QString formSize;
  SkipFailedStep(st_.skippedSteps, [&] { formSize = ProgramDefault(st_, QStringLiteral("FormSize")).toString(); });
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

  // Centred on the main window.
  if (const MainForm* owner = st_.app.mainForm) {
    move(owner->left() + (owner->width() - width()) / 2, owner->top() + (owner->height() - height()) / 2, width(),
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
