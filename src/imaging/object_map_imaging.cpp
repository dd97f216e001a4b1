// The object-map window's image view: the map of ObjectFile imaged through the prescription
// (imaging::XSpot, on every core) and drawn into ExtPlot as one picture.
//
// While the run goes the window's events keep running in the progress reports: Esc sets the
// cancel flag, a close is held back until the run has stopped, and the handler is not entered
// again. Nothing of the window is destroyed under the running threads.
#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "app/app_state.h"
#include "app/program_control.h"
#include "app/program_db.h"
#include "app/table_columns.h"
#include "imaging/frm_object_map.h"
#include "imaging/imaging_state.h"
#include "imaging/map_file.h"
#include "imaging/object_map_options.h"
#include "imaging/spot_plot_view.h"
#include "imaging/xspot.h"
#include "optics/trace_state.h"
#include "optics/units_text.h"
#include "optics/working_copy.h"
#include "platform/canvas.h"
#include "platform/vb.h"

namespace vm::imaging {

namespace {

std::optional<double> numberIn(const QString& text) {
  double v = 0;
  if (parseNumber(text, &v) != NumberParse::Ok) return std::nullopt;
  return v;
}

// What the run reads of the main window and the last trace.
void ReadMainWindow(AppState& st, XSpotInputs& in) {
  if (!st.app.mainForm) return;
  const std::optional<SpotPlotView> main(*st.app.mainForm);
  in.objectAtInfinity = main->TextObjectDistance.text().trimmed().compare(QStringLiteral("-INF"), Qt::CaseInsensitive) == 0;
  in.objectAngleDeg = numberIn(main->TextObjectAngle.text()).value_or(0);
  in.objectHeight = numberIn(main->TextObjectHeight.text()).value_or(0);
  in.objectDistance = numberIn(main->TextObjectDistance.text()).value_or(0);
  in.unitsMm = !optics::InInches(main->TextUnits.text());
  SkipFailedStep(st.skippedSteps, [&] { in.designNm = Val(main->ComboDesignNM.text()); });
  in.plane = main->MenuTraceSpotDLC.checked()        ? ImagePlane::DLC
             : main->MenuTraceSpotMidpoint.checked() ? ImagePlane::Midpoint
             : main->MenuTraceSpotOther.checked()    ? ImagePlane::Other
                                                     : ImagePlane::Parax;
  const optics::ReadOuts& shown = st.trace.readOuts;
  in.marginalZ = numberIn(shown.text(ReadOut::MarginalL));
  in.imageHeight = numberIn(shown.text(ReadOut::ImageHeight));
  in.effectiveDiameter = numberIn(shown.text(ReadOut::EffectiveDiameter));
}

}  // namespace

void FrmObjectMap::XSpot() {
  if (busy_) return;  // a run is going: this call came from one of its events
  busy_ = true;
  // The end of every run, also one that an error leaves.
  struct EndOfRun {
    FrmObjectMap& w;
    ~EndOfRun() {
      w.setFileAndViewMenus(true);
      app::SetMousePointer(w.st_, app::vbArrow);
      w.st_.imaging.LastMapKey = 0;
      w.cancel_ = false;
      w.busy_ = false;
    }
  };
  {
    EndOfRun end{*this};
    runImaging();
  }
  if (closePending_) {
    closePending_ = false;
    unload();
  }
}

void FrmObjectMap::runImaging() {
  auto& im = st_.imaging;
  Dialogs& dlg = *st_.dialogs;
  setFileAndViewMenus(false);
  app::SetMousePointer(st_, app::vbHourglass);
  cancel_ = false;
  im.LastMapKey = 0;
  im.PCXLoaded = false;
  ExtPlot.setFocus();

  MapRead read = LoadXSpotMap(im.ObjectFile);
  if (!read) {
    StatusBar1.setSimpleText(QString());
    dlg.msgBox(read.message, vbOKOnly);
    return;
  }
  XSpotInputs in;
  in.map = std::move(*read.map);
  ReadMainWindow(st_, in);
  in.rows = optics::ExactRowsOf(st_, *optics::CurrentWorkingCopy(st_));
  in.paraxImageZ = st_.trace.ParaxImageZ();
  in.pupilDia = st_.trace.results().pupilDia;
  in.otherFocus = im.OtherFocus;
  in.raysPerPoint = mViewOptionsNumberOfRays80.checked()   ? 80
                    : mViewOptionsNumberOfRays30.checked() ? 30
                    : mViewOptionsNumberOfRays15.checked() ? 15
                                                           : 5;
  in.redAndBlue = mViewOptionsIncludeFC.checked();
  in.autoscale = mViewOptionsAutoscale.checked();
  in.typedScale = numberIn(scaleLabel(ScaleLabel::Top).text());
  SkipFailedStep(st_.skippedSteps, [&] {
    in.blackThreshold = static_cast<int>(app::NzNum(ProgramDefault(st_, app::FieldName(app::DefaultsField::BlackThreshhold))));
  });
  in.width = canvas_->image().width();
  in.height = canvas_->image().height();
  in.threads = imagingThreads;
  in.progressEvery = progressEvery;

  canvas_->setBackColor(vbBlack);  // clears the picture
  FlexObjectMap.setVisible(false);
  StatusBar1.setSimpleText(XSpotRunningText(in.plane, 0));
  const XSpotResult result = imaging::XSpot(in, cancel_, [&](double fraction) {
    StatusBar1.setSimpleText(XSpotRunningText(in.plane, fraction));
    app::DoEvents(st_);
  });

  if (!result.reductionText.isEmpty()) StatusBar2.setSimpleText(result.reductionText);
  if (result.reduced.rows > 0) {
    // The reduced map, for a look at what was traced; nothing reads it back.
    QDir().mkpath(QFileInfo(ReducedMapPath(st_)).path());
    SaveMapFile(ReducedMapPath(st_), result.reduced);
  }
  if (result.status != XSpotStatus::Done && result.status != XSpotStatus::Cancelled) {
    StatusBar1.setSimpleText(QString());
    dlg.msgBox(XSpotMessage(in, result), vbOKOnly);
    return;
  }
  if (in.autoscale) scaleLabel(ScaleLabel::Top).setText(result.scaleText);
  // The picture is drawn whole, as one image: every ray's point is in it already.
  const double s = result.scale;
  if (s > 0 && canvas_->Scale(-s, s, s, -s)) canvas_->PaintPicture(XSpotPicture(result), -s, s, 2 * s, -2 * s);
  im.FocusZ = result.focusZ;
  dlg.beep();
  StatusBar1.setSimpleText(XSpotFinishText(in.plane, in, result));
}

}  // namespace vm::imaging
