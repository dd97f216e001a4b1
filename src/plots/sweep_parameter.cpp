// The parameters an XY plot sweeps, their menu items and captions.
#include "plots/sweep_parameter.h"

#include <utility>

#include "app/main_form.h"
#include "platform/vb.h"

namespace vm::plots {

namespace {

using engine::Sweep;

// A number without blanks, as captions write it.
QString Num(double v) { return Str(v).trimmed(); }

}  // namespace

std::optional<engine::Sweep> TickedParameter(MainForm& form) {
  // The X-axis items and the parameter each chooses, in the order the ticked item is looked for.
  const std::pair<Sweep, const forms::MenuItem*> items[] = {
      {Sweep::R, &form.MenuPlotXR},      {Sweep::B, &form.MenuPlotXB},    {Sweep::C, &form.MenuPlotXC},
      {Sweep::D, &form.MenuPlotXD},      {Sweep::E, &form.MenuPlotXEcc},  {Sweep::I, &form.MenuPlotXIndex},
      {Sweep::O, &form.MenuPlotXObject}, {Sweep::T, &form.MenuPlotXThick}, {Sweep::Z, &form.MenuPlotXZone},
  };
  for (const auto& [param, item] : items)
    if (item->checked()) return param;
  return std::nullopt;
}

QString DistanceCaption(const QString& surfText) {
  return "Thick or Dist(" + Num(Val(surfText) - 1) + " to " + surfText + ")";
}

QString XCaptionOf(engine::Sweep param, int s, const QString& surfText) {
  switch (param) {
    case Sweep::R: return "Radius R(" + Num(s) + ")";
    case Sweep::E: return "Eccentricity(" + Num(s) + ")";
    case Sweep::B: return "B-Value(" + Num(s) + ")";
    case Sweep::C: return "C-Value(" + Num(s) + ")";
    case Sweep::D: return "D-Value(" + Num(s) + ")";
    case Sweep::T: return DistanceCaption(surfText);
    case Sweep::Z: return QStringLiteral("Zone");
    case Sweep::I: return "Index(" + Num(s) + ")";
    case Sweep::O: return QStringLiteral("Object Distance");
    case Sweep::None:
    case Sweep::HTanU: break;
  }
  return QString();
}

bool IsSurfaceValue(engine::Sweep param) {
  switch (param) {
    case Sweep::R:
    case Sweep::E:
    case Sweep::B:
    case Sweep::C:
    case Sweep::D:
    case Sweep::T: return true;
    default: return false;
  }
}

bool IsAsphericCoefficient(engine::Sweep param) {
  return param == Sweep::B || param == Sweep::C || param == Sweep::D;
}

}  // namespace vm::plots
