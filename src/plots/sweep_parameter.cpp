// The parameters an XY plot sweeps, their menu items and captions.
#include "plots/sweep_parameter.h"

#include "app/main_form.h"
#include "platform/vb.h"

namespace vm::plots {

namespace {

using engine::Sweep;

// The X-axis items and the parameter each chooses, in the order the ticked item is looked for.
struct ParameterItem {
  Sweep param;
  forms::MenuItem MainForm::*item;
};
const ParameterItem kParameterItems[] = {
    {Sweep::R, &MainForm::MenuPlotXR},         {Sweep::B, &MainForm::MenuPlotXB},
    {Sweep::C, &MainForm::MenuPlotXC},         {Sweep::D, &MainForm::MenuPlotXD},
    {Sweep::E, &MainForm::MenuPlotXEcc},       {Sweep::I, &MainForm::MenuPlotXIndex},
    {Sweep::O, &MainForm::MenuPlotXObject},    {Sweep::T, &MainForm::MenuPlotXThick},
    {Sweep::Z, &MainForm::MenuPlotXZone},
};

// A number without blanks, as captions write it.
QString Num(double v) { return Str(v).trimmed(); }

}  // namespace

std::optional<engine::Sweep> TickedParameter(MainForm& form) {
  for (const ParameterItem& p : kParameterItems)
    if ((form.*p.item).checked()) return p.param;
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
