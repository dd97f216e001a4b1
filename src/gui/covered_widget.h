#pragma once
// Whether a control's widget lies (nearly) out of sight under the grids drawn above it: the
// collapsed surface grid and the read-outs under the prescription list. Such a widget takes
// no focus by Tab, so keys never land where the user cannot see them.
class QWidget;

namespace vm::gui {

bool CoveredBySiblings(const QWidget* w);

}  // namespace vm::gui
