#include "display/ray_drawing.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "app/app_state.h"
#include "app/main_grids.h"
#include "app/object_boxes.h"
#include "app/plot_boxes.h"
#include "app/trace_menu_items.h"
#include "display/drawing_state.h"
#include "optics/trace_state.h"
#include "optics/wavelength_color.h"
#include "platform/canvas.h"
#include "platform/vb.h"

namespace vm::display {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A row's surface number and ray columns as the drawing uses them.
struct Row {
  int surf = 0;
  engine::RayColumnArray<std::optional<double>> v{};  // empty where no number
};

// What the rays read of the main window.
struct RayDrawingView : app::PlotBoxes, app::ObjectBoxes, app::MainGrids, app::TraceMenuItems {
  RayDrawingView(MainForm& form) : PlotBoxes(form), ObjectBoxes(form), MainGrids(form), TraceMenuItems(form) {}
};

struct Point2 {
  double x = 0, y = 0;
};

// A read-out's text as a number; an empty box or text such as "INF" is not one.
std::optional<double> NumberIn(const QString& text) {
  bool ok = false;
  const double d = Value(text).toDouble(&ok);
  if (!ok || text.trimmed().isEmpty()) return std::nullopt;
  return d;
}

int Clamp(int s) { return s < 0 ? 0 : (s > engine::kMaxSurf ? engine::kMaxSurf : s); }

// One ray of a family: its code (which names its ray columns, its end point and whether it is
// an oblique ray), its start slope and its rules.
struct RaySpec {
  RayCode code;
  double u0;      // start slope for a virtual object
  bool bottom;    // ends where the ray before it ended when the image is real
  bool pullIn1;   // pull-in after the real-image branch (marginal top ray)
  bool storeA, storeB;
};

class RayPainter {
 public:
  RayPainter(AppState& state, const RayDrawingView& form) : st_(state), form_(form) {
    const auto& r = state.trace.results();
    plot_ = form.Plot.canvas();
    printer_ = state.trace.Printing == -1 ? state.app.printer.get() : nullptr;
    S_ = state.drawing.PlotSpan;
    a_ = state.app.PlotAspect;
    aa_ = r.axisAngle;
  }

  void line(double x1, double y1, double x2, double y2, OleColor screen, OleColor paper) {
    if (plot_) plot_->Line(x1, y1, x2, y2, screen);
    if (printer_) printer_->Line(x1, -y1, x2, -y2, paper);
  }
  void circle(double x, double y, double radius, OleColor screen, OleColor paper) {
    if (plot_) plot_->Circle(x, y, radius, screen);
    if (printer_) printer_->Circle(x, -y, radius, paper);
  }
  void point(double x, double y, OleColor c) {
    if (plot_) plot_->PSet(x, y, c);
    if (printer_) printer_->PSet(x, -y, c);
  }

  // A point given in the arriving frame of surface s, in plot coordinates; frameSurf picks the
  // axis the frame is turned by (s - 1 for the arriving axis, s for the axis leaving s).
  Point2 place(int s, int frameSurf, double z, double y) const {
    const double g = aa_[static_cast<size_t>(Clamp(frameSurf))];
    const auto& vx = st_.drawing.VertexX;
    const auto& vy = st_.drawing.VertexY;
    return {vx[static_cast<size_t>(Clamp(s))] + std::cos(g) * z - std::sin(g) * y,
            vy[static_cast<size_t>(Clamp(s))] + std::sin(g) * z + std::cos(g) * y};
  }
  // The image-side end point E(code) placed with the vertex of the last surface: an oblique
  // ray's in the frame leaving it, a pair's in the frame arriving there.
  Point2 endPoint(RayCode code, int L) const {
    const auto& r = st_.trace.results();
    const int frame = engine::IsOblique(code) ? L : L - 1;
    return place(L, frame, r.endLocalZ[code], r.endLocalY[code]);
  }

  void drawRay(const std::vector<Row>& rows, const RaySpec& ray) {
    const auto& r = st_.trace.results();
    auto& pen = st_.rays;
    const OleColor colour = pen.RayColor;
    const int L = rows.back().surf;
    const auto& vx = st_.drawing.VertexX;
    const auto& vy = st_.drawing.VertexY;
    const bool oblique = engine::IsOblique(ray.code);
    const RayColumn xColumn = engine::ColumnOf(ray.code, engine::RayCoordinate::X);
    const RayColumn yColumn = engine::ColumnOf(ray.code, engine::RayCoordinate::Y);

    // Start point.
    const Row& first = rows.front();
    const std::optional<double> x1 = first.v[xColumn];
    const std::optional<double> y1 = first.v[yColumn];
    const bool atInfinity = form_.TextObjectDistance.text() == QLatin1String("-INF");
    const double objDist = r.objDistText.value;
    if (atInfinity) {
      if (y1) {
        pen.PenX = static_cast<float>(-a_ * S_);
        pen.PenY = oblique ? static_cast<float>(vy[1] + *y1 -
                                                    (vx[1] + a_ * S_) * std::tan(r.objAngle))
                               : static_cast<float>(vy[1] + *y1);
      }
    } else if (r.objDistText.isNumber()) {
      if (oblique) {
        pen.PenX = static_cast<float>(vx[1] + objDist);
        pen.PenY = static_cast<float>(vy[1] + r.objHeight);
      } else if (objDist <= 0) {
        pen.PenX = static_cast<float>(vx[1] + objDist);
        pen.PenY = static_cast<float>(vy[1]);
      } else if (x1 && y1) {
        const double px = -a_ * S_;
        pen.PenX = static_cast<float>(px);
        pen.PenY = static_cast<float>(vy[1] + *y1 + (px - vx[1] + *x1) * std::tan(ray.u0));
      }
    }

    // Through the surfaces, every row whatever its type.
    for (const Row& row : rows) {
      const auto& z = row.v[xColumn];
      const auto& y = row.v[yColumn];
      if (!z || !y) continue;  // no point to go to: the pen stays
      const Point2 p = place(row.surf, row.surf - 1, *z, *y);
      line(pen.PenX, pen.PenY, p.x, p.y, colour, colour);
      pen.PenX = static_cast<float>(p.x);
      pen.PenY = static_cast<float>(p.y);
    }

    // Image side.
    const double D = r.direction[static_cast<size_t>(Clamp(L))];
    const double gL = aa_[static_cast<size_t>(Clamp(L))];
    const double endU = r.endU[ray.code];
    const double T = gL + endU;
    const double V = (oblique ? gL : aa_[static_cast<size_t>(Clamp(L - 1))]) + endU;
    const double penX = pen.PenX, penY = pen.PenY;
    Point2 e;
    bool pullIn = false;
    if (realImage(ray)) {
      if (ray.bottom) {
        e = lastEnd_;
      } else {
        e = endPoint(ray.code, L);
        if (ray.storeA) A_ = e, haveA_ = true;
        if (ray.storeB) B_ = e, haveB_ = true;
        pullIn = ray.pullIn1;
      }
    } else {
      if (std::abs(T) > kPi / 2) {
        e.x = -a_ * D * S_;
        e.y = penY + std::tan(V) * (e.x - penX);
      } else if (std::abs(T) == kPi / 2) {
        e.x = penX;
        e.y = 0.5 * D * S_ * ((gL > 0) - (gL < 0));
      } else {
        e.x = a_ * D * S_;
        e.y = penY + std::tan(V) * (e.x - penX);
        if (oblique && std::abs(gL) < 0.01 &&
            st_.trace.readOuts.text(ReadOut::FocalLength).contains(QLatin1String("INF"))) {
          // An afocal system: the ray leaves at the field angle.
          const double d = Val(form_.TextObjectAngle.text());
          e.y = penY + std::tan(d * kPi / 180) * (e.x - penX);
        }
      }
      pullIn = oblique;
    }
    if (pullIn) {
      // Towards the plot's x origin along the exit line, at most 1000 times.
      for (int pass = 0; pass < 1000 && !(std::abs(e.x) < 15 * S_); ++pass) {
        e.x = 0.75 * e.x;
        e.y = penY + std::tan(V) * (e.x - penX);
      }
    }
    line(penX, penY, e.x, e.y, colour, colour);
    lastEnd_ = e;
  }

  // The family's real-image test. A read-out that holds no number makes the test false: the
  // ray is then drawn on to the edge of the plot rather than to an image point never computed.
  bool realImage(const RaySpec& ray) const {
    const auto& r = st_.trace.results();
    const bool inf = st_.trace.readOuts.text(ReadOut::FocalLength).contains(QLatin1String("INF"));
    auto ahead = [&](ReadOut image, int lastRow) {
      const std::optional<double> v = NumberIn(st_.trace.readOuts.text(image));
      return v && r.direction[static_cast<size_t>(Clamp(lastRow))] * *v > 0;
    };
    const int last = lastRow_;
    switch (ray.code) {
      case RayCode::Marginal:
      case RayCode::MarginalBottom: return ahead(ReadOut::MarginalL, last);
      case RayCode::Zonal:
      case RayCode::ZonalBottom: return ahead(ReadOut::ZonalL, last);
      case RayCode::Red:
      case RayCode::RedBottom: return ahead(ReadOut::RedL, last) && !inf;
      case RayCode::Blue:
      case RayCode::BlueBottom: return ahead(ReadOut::BlueL, last) && !inf;
      case RayCode::ObliqueTop:
      case RayCode::Chief: return ahead(ReadOut::MarginalL, last);
      case RayCode::ObliqueBottom: {
        const Value efl = st_.trace.EFL();
        return efl.isNumber() && efl.number() > 0 && !inf;
      }
      // Rays the drawing does not draw.
      case RayCode::Paraxial:
      case RayCode::Parabasal:
      case RayCode::ParabasalBottom:
      case RayCode::FocalLength:
      case RayCode::StopImaging:
      case RayCode::PupilScan:
      case RayCode::ChiefRed:
      case RayCode::ChiefBlue: return false;
    }
    return false;
  }

  void setLastRow(int L) { lastRow_ = L; }
  bool haveA() const { return haveA_; }
  bool haveB() const { return haveB_; }
  Point2 A() const { return A_; }
  Point2 B() const { return B_; }
  Printer* printer() const { return printer_; }
  Canvas* plot() const { return plot_; }

 private:
  AppState& st_;
  const RayDrawingView form_;
  Canvas* plot_ = nullptr;
  Printer* printer_ = nullptr;
  double S_ = 4, a_ = 1;
  std::array<double, engine::kMaxSurf + 1> aa_{};
  Point2 lastEnd_, A_, B_;
  bool haveA_ = false, haveB_ = false;
  int lastRow_ = 0;
};

std::vector<Row> RowsOf(const optics::WorkingCopy& copy) {
  std::vector<Row> rows;
  rows.reserve(copy.rows.size());
  for (const optics::WorkingRow& w : copy.rows) {
    Row row;
    row.surf = static_cast<int>(w.Surf.toDouble());
    for (const engine::RayColumnRow& c : engine::kRayColumns)
      if (const double d = w.ray[c.column]; !std::isnan(d)) row.v[c.column] = d;
    rows.push_back(row);
  }
  return rows;
}

// The number a wavelength cell or box starts with; none when it holds no number.
std::optional<float> LeadingNumber(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty() || !(t[0].isDigit() || t[0] == QLatin1Char('.') || t[0] == QLatin1Char('-') ||
                       t[0] == QLatin1Char('+')))
    return std::nullopt;
  return static_cast<float>(Val(t));
}

// The rays of the codes the Trace > Draw menu asks for (the marginal ones also for an object off
// the axis), each in its line's colour.
void DrawTracedRays(AppState& state, const RayDrawingView& form, RayPainter& paint, const std::vector<Row>& rows) {
  const auto& r = state.trace.results();
  auto& rs = state.rays;
  auto design = [&] {
    if (auto nm = LeadingNumber(form.ComboDesignNM.text())) rs.RayColor = optics::WavelengthRGB(*nm);
  };
  // The colour of the list's red or blue line; without a number there (no current row, a Null)
  // the colour stays.
  auto gridColour = [&](RxField field) {
    SkipFailedStep(state.skippedSteps, [&] {
      const Value v = form.listing(field).value();
      bool ok = false;
      const double nm = v.toDouble(&ok);
      if (ok && !v.isNull() && !v.isEmpty()) rs.RayColor = optics::WavelengthRGB(static_cast<float>(nm));
    });
  };
  // A pair: its top ray, then its bottom ray, which ends where the top one ended.
  auto pair = [&](RayCode top, double u0) {
    const bool marginal = top == RayCode::Marginal;
    paint.drawRay(rows, {top, u0, false, marginal, marginal, false});
    paint.drawRay(rows, {engine::PartnerOf(top), -u0, true, false, false, false});
  };

  if (form.MenuTraceDrawMarginal.checked() || r.objHeight != 0) {
    design();
    pair(RayCode::Marginal, r.margStartU);
  }
  if (form.MenuTraceDrawZonal.checked()) {
    design();
    pair(RayCode::Zonal, r.zoneStartU);
  }
  if (form.MenuTraceDrawChromatic.checked()) {
    // A colour traced through a missing index (n = -2) has no rays to show.
    if (!r.redIndexMissing) {
      gridColour(RxField::RedNm);
      pair(RayCode::Red, r.zoneStartU);
    }
    if (!r.blueIndexMissing) {
      gridColour(RxField::BlueNm);
      pair(RayCode::Blue, r.zoneStartU);
    }
  }
  const double angle = Val(form.TextObjectAngle.text());
  const double height = Val(form.TextObjectHeight.text());
  if (form.MenuTraceDrawOblique.checked() && state.trace.ChiefPct != 0 &&
      (angle != 0 || height != 0)) {
    design();
    paint.drawRay(rows, {RayCode::ObliqueTop, 0, false, false, false, true});
    paint.drawRay(rows, {RayCode::ObliqueBottom, 0, true, false, false, false});
    paint.drawRay(rows, {RayCode::Chief, 0, false, false, false, false});
  }
}

// Object and image pins, while the field curvature is smaller than the image height. A box
// without a number draws no pins.
void DrawPins(AppState& state, RayPainter& paint) {
  const auto& r = state.trace.results();
  auto& rs = state.rays;
  const auto fc = NumberIn(state.trace.readOuts.text(ReadOut::FieldCurvature));
  const auto hc = NumberIn(state.trace.readOuts.text(ReadOut::ImageHeight));
  Printer* printer = paint.printer();
  if (r.objHeight != 0 && fc && hc && std::abs(*fc) < std::abs(*hc)) {
    if (printer) {
      printer->setDrawStyle(vbDash);
      printer->setDrawWidth(2);
    }
    const double h = r.objHeight;
    if (r.objDistText.isNumber()) {
      const double ox = state.drawing.VertexX[1] + r.objDistText.value;
      const double oy = state.drawing.VertexY[1];
      rs.PenX = static_cast<float>(ox);
      rs.PenY = static_cast<float>(oy);
      paint.line(ox, oy, ox, oy + 0.7 * h, kLightGrey, vbBlack);
      paint.circle(ox, oy + 0.85 * h, 0.15 * std::abs(h), kLightGrey, vbBlack);
    }
    // The image pin points from the axial image A to the oblique image B, so it needs both
    // from this call; without the oblique rays there is no B to point to.
    if (paint.haveA() && paint.haveB()) {
      const Point2 a = paint.A(), b = paint.B();
      rs.PenX = static_cast<float>(a.x);
      rs.PenY = static_cast<float>(a.y);
      const double rad = 0.15 * std::hypot(b.x - a.x, b.y - a.y);
      paint.line(a.x, a.y, 0.3 * a.x + 0.7 * b.x, 0.3 * a.y + 0.7 * b.y, kLightGrey, vbBlack);
      paint.circle(0.15 * a.x + 0.85 * b.x, 0.15 * a.y + 0.85 * b.y, rad, kLightGrey, vbBlack);
    }
  }
}

// The paraxial image plane: a dotted line across the axis leaving the last surface, L.
void DrawParaxialImagePlane(AppState& state, RayPainter& paint, int L) {
  const auto& r = state.trace.results();
  const double g = r.axisAngle[static_cast<size_t>(Clamp(L))];
  const double z = state.trace.ParaxImageZ();
  const double cx = state.drawing.VertexX[static_cast<size_t>(Clamp(L))] + z * std::cos(g);
  const double cy = state.drawing.VertexY[static_cast<size_t>(Clamp(L))] + z * std::sin(g);
  const double step = state.drawing.PlotSpan / 80.0;
  for (int j = -8; j <= 8; ++j)
    paint.point(cx - j * step * std::sin(g), cy + j * step * std::cos(g), kLightMagenta);
}

}  // namespace

void DrawRays(AppState& state, const optics::WorkingCopy& copy) {
  MainForm* form = state.app.mainForm;
  if (!form) return;

  // A spot diagram on show keeps the picture (its plane stays the top Y box's after a redraw of
  // the lens, which then goes without rays).
  const ScreenState& screen = state.drawing.Screen;
  if (screen.topY == ScreenShows::SpotDiagram) return;
  // So does the encircled-energy curve: its spot trace traces every ray code first, and a
  // printed copy would get the lens's rays across its page, which nothing clears.
  if (screen.yCaptionShown && screen.yCaption.plot == ScreenShows::EncircledEnergy) return;

  RayPainter paint(state, *form);
  if (Canvas* plot = paint.plot()) {
    plot->setDrawStyle(vbSolid);
    plot->setDrawWidth(1);
  }
  if (Printer* pr = paint.printer()) {
    pr->setDrawStyle(vbSolid);
    pr->setDrawWidth(3);
  }

  const std::vector<Row> rows = RowsOf(copy);
  const int L = rows.empty() ? 0 : rows.back().surf;
  paint.setLastRow(L);

  if (!rows.empty()) DrawTracedRays(state, *form, paint, rows);

  DrawPins(state, paint);
  // The size of the printed points of the mark, set on every call that gets this far.
  if (state.app.printer) state.app.printer->setDrawWidth(4);

  // The paraxial image plane: a dotted line across the axis leaving the last surface.
  if (app::TraceMenuItems(*form).MenuTraceDrawParaxial.checked() && !rows.empty())
    DrawParaxialImagePlane(state, paint, L);
}

}  // namespace vm::display
