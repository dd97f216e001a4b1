#pragma once
// The object-map window ("Image Plane"): a 41 x 41 grid on which the user draws an object map in
// two or seven grey levels, its map files (.dat) and PCX pictures, and the image of the map
// through the current prescription (XSpot), shown in the same place as the grid. The window
// state (ObjectFile, ObjectDirty, LastMapRow, LastMapKey, PCXLoaded) lives in ImagingState.
//
// Imaging runs on every core while the window's events keep running (the status bar shows the
// progress). While it runs the window is busy: Esc cancels the run, closing the window cancels
// it and closes the window once the run has stopped, and the imaging handler is not entered
// again.
#include <QString>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>

#include "app/app_state_fwd.h"
#include "app/dialog_scaling.h"
#include "imaging/object_map.h"
#include "platform/forms/forms.h"

namespace vm {
class Canvas;
}

namespace vm::imaging {

// Texts the window shows.
inline const QString kSaveCurrentObject = QStringLiteral("Save current object?");
inline const QString kMapFileFilter =
    QStringLiteral("Extended Object Data Files (*.dat)|*.dat|All Files (*.*)|*.*|");
inline const QString kPcxFileFilter =
    QStringLiteral("Extended Object PCX Files (*.pcx)|*.pcx|All Files (*.*)|*.*|");
inline const QString kObjectMapCaption = QStringLiteral("Object Map");
inline const QString kImagePlaneCaption = QStringLiteral("Image Plane");
// "Saving Row 3     <Esc> to quit" before grid row 2 is saved.
QString SavingRowText(int row);
// "Processing Row 3     <Esc> to quit" before grid row 2 is written for the image view.
QString ProcessingRowText(int row);

// DataPath/Images/temp.dat: where the grid is written for the image view.
QString ScratchMapPath(const AppState& st);
// DataPath/Images/temp.txt: the reduced map of the last image.
QString ReducedMapPath(const AppState& st);

// The six scale labels around the picture, in the order of the window's boxes Text1(0) to
// Text1(5); each is reached by its name (FrmObjectMap::scaleLabel), never by a number.
enum class ScaleLabel : int16_t {
  Top,          // the scale's value at the top of the vertical scale: typed without Autoscale
  Bottom,       // its negative at the bottom
  Left,         // its negative at the left of the horizontal scale
  Right,        // the value at its right
  VerticalUnit,
  HorizontalUnit,
};
inline constexpr std::array<ScaleLabel, 6> kScaleLabels = {
    ScaleLabel::Top,   ScaleLabel::Bottom,       ScaleLabel::Left,
    ScaleLabel::Right, ScaleLabel::VerticalUnit, ScaleLabel::HorizontalUnit,
};

class FrmObjectMap : public forms::Form {
 public:
  explicit FrmObjectMap(AppState& st);
  ~FrmObjectMap() override;

  // The picture first: the grid lies over it in the same place.
  forms::PictureBox ExtPlot;
  forms::FlexGrid FlexObjectMap;
  forms::ControlArray<forms::TextBox> Text1;  // the scale labels: scaleLabel(ScaleLabel)
  forms::StatusBar StatusBar1;
  forms::StatusBar StatusBar2;
  forms::CommonDialog CommonDialog2;

  forms::MenuItem mFile, mFileNew, mFileSave, mFileSaveAs, mFileOpen, mFileOpenObjectDAT, mFileOpenObjectPCX,
      mFileOpenShowObject, mFileExit;
  forms::MenuItem mView, mViewObject, mViewImage, mViewSep1, mViewOptions, mViewOptionsBlack,
      mViewOptionsNumberOfRays, mViewOptionsNumberOfRays80, mViewOptionsNumberOfRays30, mViewOptionsNumberOfRays15,
      mViewOptionsNumberOfRays5, mViewOptionsGrayscale, mViewOptionsGrayscale2, mViewOptionsGrayscale7,
      mViewOptionsIncludeFC, mViewOptionsSep2, mViewOptionsAutoscale;
  forms::MenuItem mHelp;

  // The window, its grid and its File menu.
  void Form_Load();
  void Form_Resize();
  void Form_Unload(int16_t& Cancel);
  void Form_KeyPress(int16_t& KeyAscii);
  void ExtPlot_KeyPress(int16_t& KeyAscii);
  void FlexObjectMap_Click();
  void mFileNew_Click();
  void mFileOpenObjectDAT_Click();
  void mFileOpenObjectPCX_Click();
  void mFileOpenShowObject_Click();
  void mFileSave_Click();
  void mFileSaveAs_Click();
  void mFileExit_Click();

  // The views and the options.
  void Toggle(const QString& view);
  void SetRays(int16_t n);
  void mViewOptionsNumberOfRays80_Click();
  void mViewOptionsNumberOfRays30_Click();
  void mViewOptionsNumberOfRays15_Click();
  void mViewOptionsNumberOfRays5_Click();
  void mView_Click();
  void mViewObject_Click();
  void mViewImage_Click();
  void mViewOptionsBlack_Click();
  void mViewOptionsGrayscale2_Click();
  void mViewOptionsGrayscale7_Click();
  void mViewOptionsIncludeFC_Click();
  void mViewOptionsAutoscale_Click();
  void mHelp_Click();
  void Text1_Change(int16_t Index);

  // The box of a scale label.
  forms::TextBox& scaleLabel(ScaleLabel label) { return Text1[static_cast<int>(label)]; }
  const forms::TextBox& scaleLabel(ScaleLabel label) const { return Text1[static_cast<int>(label)]; }

  // The image of the map file of ObjectFile through the prescription, in the image view.
  void XSpot();

  // Cell (row, col) of the grid as an index of its text array.
  int32_t faIndex(int16_t row, int16_t col) const;
  // The drawing of the image view.
  Canvas& picture() { return *canvas_; }
  const Canvas& picture() const { return *canvas_; }
  // True while imaging runs.
  bool busy() const { return busy_; }

  // The least time between two progress reports of the imaging, and its thread count (0: every
  // core). Tests make the reports come at every chunk of rays.
  std::chrono::steady_clock::duration progressEvery = std::chrono::milliseconds(40);
  int imagingThreads = 0;

 private:
  enum class SaveOutcome { Saved, Unchanged, NotSaved };
  void layout();
  void buildMenus();
  void setFileAndViewMenus(bool enabled);
  void noteKey(int16_t key);
  bool escPressed() const;
  // File steps shared by the commands.
  SaveOutcome save();
  bool offerToSave();  // "Save current object?": false when the user's map could not be kept
  void removeScratch();
  bool isScratch(const QString& path) const;
  void clearGrid();
  void showMapInGrid(const ObjectMap& map);
  void openMap(const ObjectMap& map);
  bool writeGridForImage();
  void setCaptionForFile(const QString& prefix);
  void runImaging();

  AppState& st_;
  app::DialogScaling scaling_;
  std::unique_ptr<Canvas> canvas_;
  bool busy_ = false;
  // The image view is shown (Toggle chose it); the caption, which holds the map's path, only
  // shows it.
  bool imageViewShown_ = false;
  bool closePending_ = false;  // closed while imaging: unloaded once the run has stopped
  std::atomic<bool> cancel_{false};
};

// Trace > Extended Objects: empties ObjectFile, removes a left-over scratch map file, sets
// LastMapRow to -1 and shows the object-map window modally over owner.
void ShowObjectMapWindow(AppState& st, forms::Form* owner);

}  // namespace vm::imaging
