#pragma once
// What the lens drawing keeps between calls and shares with the ray drawing, the editing, the
// plots and the printing: the scale of the plot, the vertices of the last drawing, the
// restore-tilt hint. One member of AppState. The flags the trace reads as well (Printing,
// TiltedRefractor) and the axis (AxisAngle, Direction) live in optics::TraceState.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "app/made_from.h"
#include "optics/engine/trace_engine.h"
#include "optics/engine/trace_status.h"
#include "platform/colors.h"
#include "platform/value.h"

namespace vm::plots {
enum class YQuantity : uint8_t;  // the XY plot's Y quantities (plots/y_quantity.h)
}

namespace vm::display {

// The Plot's mode: the white lens drawing that is edited (vlView), the trace display on its
// black background, or the trace display on white (Trace > White Background Color). Every plot
// is drawn on black and leaves the Plot in the black trace display. The readers ask for the
// black trace display alone: on white the Plot is taken for the lens drawing, as it always was.
enum class PlotMode { LensView, TraceDisplay, WhiteTraceDisplay };

// A plot the main window shows, as far as printing, the rays and the design wavelength go; Lens
// when none (the lens drawing or the trace display).
enum class ScreenShows { Lens, SpotDiagram, EncircledEnergy, PlotHTanU, PlotHL, XYPlot };

// An axis caption box (the Y caption or the X caption) as the routine that last wrote it left it:
// the plot it was written for (Lens: emptied, or never written) and, for the XY plot, the
// quantity it names.
struct AxisCaption {
  ScreenShows plot = ScreenShows::Lens;
  // The XY plot's quantity on the Y axis (the Y caption only); none for the other plots.
  std::optional<plots::YQuantity> quantity;
  // The XY plot's swept parameter and its surface (the X caption only).
  engine::Sweep sweep = engine::Sweep::None;
  int16_t sweptSurface = 0;
  // Written for `forPlot`, naming nothing yet.
  void write(ScreenShows forPlot) {
    *this = AxisCaption{};
    plot = forPlot;
  }
  // Emptied.
  void clear() { *this = AxisCaption{}; }
};

// What the main window's Plot shows, set by the routines that draw it and by those that empty
// or hide the plot's axis boxes; the boxes and the Plot's colour only show it, and nothing is
// decided by them. A plot leaves its boxes' texts behind when the lens is drawn again (which
// hides the boxes): what it wrote still counts until a routine writes or empties them.
struct ScreenState {
  PlotMode mode = PlotMode::LensView;
  // The plot the top Y box was last written for (Lens: emptied, or never written): a spot
  // diagram's image plane there, the others' top limit.
  ScreenShows topY = ScreenShows::Lens;
  // The image-plane label of the spot diagram (while topY is SpotDiagram): "Parax", "DLC",
  // "Midpoint" or "@ <z> <units>".
  QString spotPlane;
  // The Y caption and the X caption, with the quantities the XY plot drew on its axes.
  AxisCaption yCaption, xCaption;
  // Whether the plot's boxes are on show: the top Y box (every plot shows it) and the Y
  // caption (the encircled energy and the XY plots). A drawing of the lens hides them.
  bool topYShown = false, yCaptionShown = false;
  // Whether the X limit boxes hold a spot diagram's window in seconds of arc.
  bool xLimitsInArcsec = false;
  // The inputs of the trace the plot was drawn from (app/made_from.h), set where a plot writes
  // its top Y box: a plot on show whose inputs are no longer current is blanked
  // (app::EndWhatIsStale).
  app::MadeFrom plotMadeFrom;

  // A plot is on the Plot: its boxes are shown (a drawing of the lens hides them).
  bool plotOnShow() const { return shows() != ScreenShows::Lens && topYShown; }
  // The black trace display (a plot or the lens with its rays on black).
  bool blackTraceDisplay() const { return mode == PlotMode::TraceDisplay; }
  // The plot the boxes belong to: none while the top Y box is empty; a spot diagram by its
  // plane; the encircled energy by its Y caption; H' against tan U' or L by the X caption;
  // else the XY plot.
  ScreenShows shows() const {
    if (topY == ScreenShows::Lens) return ScreenShows::Lens;
    if (topY == ScreenShows::SpotDiagram) return ScreenShows::SpotDiagram;
    if (yCaption.plot == ScreenShows::EncircledEnergy) return ScreenShows::EncircledEnergy;
    if (xCaption.plot == ScreenShows::PlotHTanU || xCaption.plot == ScreenShows::PlotHL) return xCaption.plot;
    return ScreenShows::XYPlot;
  }
  // The top Y box written for `plot` (Lens: emptied), with the spot diagram's plane label.
  void setTopY(ScreenShows plot, const QString& plane = {}) {
    topY = plot;
    spotPlane = plot == ScreenShows::SpotDiagram ? plane : QString();
  }
  // The routine that drew the lens hid the boxes.
  void hideBoxes() { topYShown = yCaptionShown = false; }
};

struct DrawingState {
  // Height of the plot in prescription units (a Single): SFactor in an inch prescription,
  // SFactor x 25.4 in a millimetre one, 4 or 10 when that is 0.
  float PlotSpan = 4.0f;
  // Vertex of surface s on the drawing, index = Surf; element 0 is the reference point (Xo, Yo).
  // Entries beyond the last surface drawn stay from earlier drawings.
  std::array<double, engine::kMaxSurf + 1> VertexX{}, VertexY{};
  // Number of the last surface drawn (a Variant holding an Integer; Empty before the first
  // drawing).
  Value SurfCount;
  // For surface s, the tilt in degrees that restores the axis behind the glass in front of it
  // (Empty where never computed).
  std::array<Value, engine::kMaxSurf + 1> RestoreTiltDeg{};
  // -1 once the restore-tilt hint was shown for the current prescription.
  int16_t TiltHintShown = 0;
  // The window of the plot on the screen (the XY plot, the spot diagram, the encircled energy),
  // in the plot's own units, as the limit boxes show it; the spot trace places its printed hits
  // by PlotYHi. PlotColor: the pen colour of the curve being drawn.
  float PlotXLo = 0, PlotXHi = 0, PlotYLo = 0, PlotYHi = 0;
  OleColor PlotColor = 0;
  // Text origin of the printed report on the page.
  float PrintX0 = 0, PrintY0 = 0;
  // The printed report's decimal tabs: for each table column 0 to 12, the page x of its
  // decimal point, 0 while the column has none yet (display/report_columns.h).
  std::array<float, 13> DecimalTabs{};
  // Cleared by every drawing that gets past its first trace.
  int16_t SkipRowRedraw = 0;
  // The prescription whose saved copy itself has surface 1 tilted, once the refusal of it was
  // shown: later drawings of it stop before surface 1 without refusing again (undoing would
  // only bring the same rows back), until surface 1 is mended.
  QString TiltedFirstRx;
  bool InTiltRefusal = false;
  // What the Plot shows.
  ScreenState Screen;
};

}  // namespace vm::display
