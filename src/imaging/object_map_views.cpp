// The object-map window's two views (the grid in object space, the picture in image space),
// their scale labels, the View menu with the options the imaging reads, and Help.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "app/app_state.h"
#include "app/object_boxes.h"
#include "app/table_columns.h"
#include "optics/trace_state.h"
#include "app/program_control.h"
#include "app/shell_open.h"
#include "imaging/frm_object_map.h"
#include "imaging/imaging_state.h"
#include "imaging/map_file.h"
#include "imaging/object_map_grid.h"
#include "imaging/object_map_options.h"
#include "imaging/xspot_reduction.h"
#include "platform/vb.h"

namespace vm::imaging {

namespace {
// The text of minus the number a label holds ("5" gives "-5").
QString negated(const QString& text) { return CStr(-Val(text)); }
}  // namespace

// Shows the object view for "Object" in any case, and the image view for any other text. It sets
// the caption, which File items are enabled, the grid's visibility and the scale labels.
void FrmObjectMap::Toggle(const QString& view) {
  const auto& im = st_.imaging;
  // Without the main window, the scale labels keep their current text.
  std::optional<app::ObjectBoxes> main;
  if (st_.app.mainForm) main.emplace(*st_.app.mainForm);
  if (view.compare(QStringLiteral("Object"), Qt::CaseInsensitive) == 0) {
    if (im.ObjectFile.isEmpty()) {
      setCaption(kObjectMapCaption);
      mFileSave.setEnabled(false);
      mFileSaveAs.setEnabled(false);
    } else if (isScratch(im.ObjectFile)) {
      setCaption(kObjectMapCaption);
      mFileSave.setEnabled(true);
      mFileSaveAs.setEnabled(false);
    } else {
      setCaptionForFile(kObjectMapCaption);
      mFileSave.setEnabled(true);
      mFileSaveAs.setEnabled(true);
    }
    FlexObjectMap.setVisible(true);
    imageViewShown_ = false;
    if (main) {
      SkipFailedStep(st_.skippedSteps, [&] {
        // The object's half field: its angle at infinity, else its height.
        const bool angle = Val(main->TextObjectAngle.text()) != 0;
        const QString v = angle ? main->TextObjectAngle.text() : main->TextObjectHeight.text();
        const QString unit = angle ? QStringLiteral("Deg") : main->TextUnits.text();
        scaleLabel(ScaleLabel::Top).setText(v);
        scaleLabel(ScaleLabel::Bottom).setText(negated(v));
        scaleLabel(ScaleLabel::Right).setText(v);
        scaleLabel(ScaleLabel::Left).setText(negated(v));
        scaleLabel(ScaleLabel::VerticalUnit).setText(unit);
        scaleLabel(ScaleLabel::HorizontalUnit).setText(unit);
      });
    }
    mFileNew.setEnabled(true);
    return;
  }

  // The image view keeps the scale it has while it stays shown.
  if (main && !imageViewShown_) {
    SkipFailedStep(st_.skippedSteps, [&] {
      double h = 0;
      // Without a numeric image height from the last trace, or a rounded size for it, the labels
      // keep their text.
      if (parseNumber(st_.trace.readOuts.text(ReadOut::ImageHeight), &h) != NumberParse::Ok) return;
      const std::optional<QString> size = RoundedImageSize(h);
      if (!size) return;
      // fabs makes the top and right labels positive; bottom and left get a "-  " prefix instead
      // of a negated number.
      const QString s = CStr(std::fabs(Val(*size)));
      scaleLabel(ScaleLabel::Top).setText(s);
      scaleLabel(ScaleLabel::Bottom).setText(QStringLiteral("-  ") + s);
      scaleLabel(ScaleLabel::Left).setText(QStringLiteral("-  ") + s);
      scaleLabel(ScaleLabel::Right).setText(s);
      scaleLabel(ScaleLabel::VerticalUnit).setText(main->TextUnits.text());
      scaleLabel(ScaleLabel::HorizontalUnit).setText(main->TextUnits.text());
    });
  }
  FlexObjectMap.setVisible(false);
  imageViewShown_ = true;
  if (isScratch(im.ObjectFile)) {
    setCaption(kImagePlaneCaption);
  } else {
    setCaptionForFile(kImagePlaneCaption);
  }
  // The image view offers no File item that would replace or write the map.
  mFileNew.setEnabled(false);
  mFileSave.setEnabled(false);
  mFileSaveAs.setEnabled(false);
}

void FrmObjectMap::Text1_Change(int16_t Index) {
  // The top value carries the other three with it.
  if (static_cast<ScaleLabel>(Index) != ScaleLabel::Top) return;
  SkipFailedStep(st_.skippedSteps, [&] {
    // Left is copied from Bottom after Bottom is set, so the two always match: a top of "5" gives
    // "-5" for both.
    const QString top = scaleLabel(ScaleLabel::Top).text();
    scaleLabel(ScaleLabel::Right).setText(top);
    scaleLabel(ScaleLabel::Bottom).setText(negated(top));
    scaleLabel(ScaleLabel::Left).setText(scaleLabel(ScaleLabel::Bottom).text());
  });
}

void FrmObjectMap::mView_Click() {
  // Image needs a map to trace: a named or scratch file, or grid edits not yet written.
  mViewImage.setEnabled(!st_.imaging.ObjectFile.isEmpty() || st_.imaging.ObjectDirty);
}

void FrmObjectMap::mViewObject_Click() {
  FlexObjectMap.setVisible(true);
  Toggle(QStringLiteral("Object"));
  // Without Show Object Map an opened file's map is not in the grid, which then cannot be
  // edited; a map drawn here (not yet written, or in the scratch file) can.
  if (!mFileOpenShowObject.checked())
    FlexObjectMap.setEnabled(st_.imaging.ObjectFile.isEmpty() || QFile::exists(ScratchMapPath(st_)));
  app::SetMousePointer(st_, app::vbArrow);
}

// Writes the grid to the scratch file, because the imaging reads the map of ObjectFile. On
// success, ObjectFile names the scratch file and the grid counts as clean. The row callback always
// returns true, so this write is never cancelled; false means the write failed and the user was
// told.
bool FrmObjectMap::writeGridForImage() {
  auto& im = st_.imaging;
  app::SetMousePointer(st_, app::vbHourglass);
  // mkpath creates any missing folders on the way to the scratch file and does nothing when they
  // exist.
  QDir().mkpath(QFileInfo(ScratchMapPath(st_)).path());
  const MapWrite write = SaveMapFile(ScratchMapPath(st_), GridMap(FlexObjectMap, im.LastMapRow), [&](int row) {
    StatusBar1.setSimpleText(ProcessingRowText(row));
    return true;
  });
  if (!write.written()) {
    StatusBar1.setSimpleText(QString());
    app::SetMousePointer(st_, app::vbArrow);
    st_.dialogs->msgBox(write.message, vbOKOnly | vbExclamation);
    return false;
  }
  im.ObjectFile = ScratchMapPath(st_);
  im.ObjectDirty = false;
  setFileAndViewMenus(true);
  return true;
}

void FrmObjectMap::mViewImage_Click() {
  setFileAndViewMenus(false);
  // Only unsaved grid edits are written first; a clean map is imaged straight from ObjectFile.
  // After a failed write the menus come back and nothing is imaged.
  if (st_.imaging.ObjectDirty && !writeGridForImage()) {
    setFileAndViewMenus(true);
    return;
  }
  FlexObjectMap.setVisible(false);
  Toggle(QStringLiteral("Image"));
  XSpot();
}

void FrmObjectMap::mViewOptionsBlack_Click() {
  // The stored value is proposed when it is one the question accepts.
  QString proposed;
  SkipFailedStep(st_.skippedSteps, [&] {
    const QString stored = ProgramDefault(st_, app::FieldName(app::DefaultsField::BlackThreshhold)).toString();
    if (ParseBlackThreshold(stored).kind == ThresholdAnswer::Kind::Store) proposed = stored;
  });
  // Repeats until an answer keeps or stores. Each refused answer beeps, and the question returns
  // with the same proposed value.
  for (;;) {
    const ThresholdAnswer answer =
        ParseBlackThreshold(st_.dialogs->inputBox(kBlackThresholdPrompt, kBlackThresholdTitle, proposed));
    switch (answer.kind) {
      case ThresholdAnswer::Kind::Keep: return;
      case ThresholdAnswer::Kind::Store:
        SkipFailedStep(st_.skippedSteps, [&] { StoreBlackThreshold(st_, answer.value); });
        return;
      case ThresholdAnswer::Kind::AskAgain: st_.dialogs->beep(); break;
    }
  }
}

// Ticks only the matching item. A count other than 80, 30, 15 or 5 unticks all four, which
// runImaging reads as 5 rays, yet n is still stored.
void FrmObjectMap::SetRays(int16_t n) {
  mViewOptionsNumberOfRays80.setChecked(n == 80);
  mViewOptionsNumberOfRays30.setChecked(n == 30);
  mViewOptionsNumberOfRays15.setChecked(n == 15);
  mViewOptionsNumberOfRays5.setChecked(n == 5);
  SkipFailedStep(st_.skippedSteps, [&] { StoreExtendedRays(st_, n); });
}

void FrmObjectMap::mViewOptionsNumberOfRays80_Click() { SetRays(80); }
void FrmObjectMap::mViewOptionsNumberOfRays30_Click() { SetRays(30); }
void FrmObjectMap::mViewOptionsNumberOfRays15_Click() { SetRays(15); }
void FrmObjectMap::mViewOptionsNumberOfRays5_Click() { SetRays(5); }

// Two-level and seven-level modes exclude each other; NextGreyLevel follows whichever is in use.
void FrmObjectMap::mViewOptionsGrayscale2_Click() {
  mViewOptionsGrayscale2.setChecked(true);
  mViewOptionsGrayscale7.setChecked(false);
  SkipFailedStep(st_.skippedSteps, [&] { StoreGrayScaleLevels(st_, 2); });
}

void FrmObjectMap::mViewOptionsGrayscale7_Click() {
  mViewOptionsGrayscale7.setChecked(true);
  mViewOptionsGrayscale2.setChecked(false);
  SkipFailedStep(st_.skippedSteps, [&] { StoreGrayScaleLevels(st_, 7); });
}

void FrmObjectMap::mViewOptionsIncludeFC_Click() { mViewOptionsIncludeFC.setChecked(!mViewOptionsIncludeFC.checked()); }

// Only the tick changes here; runImaging reads it at the start of the next run.
void FrmObjectMap::mViewOptionsAutoscale_Click() {
  mViewOptionsAutoscale.setChecked(!mViewOptionsAutoscale.checked());
  // Without Autoscale the user types the scale into the top label.
  scaleLabel(ScaleLabel::Top).setLocked(mViewOptionsAutoscale.checked());
}

// The help page is opened from the help folder.
void FrmObjectMap::mHelp_Click() { app::ShellOpen(st_, app::HelpFolderPath(st_) + QStringLiteral("/DOC.htm")); }

}  // namespace vm::imaging
