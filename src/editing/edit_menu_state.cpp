// The Edit menu as it opens: which items make sense for the current surface, Undo and the Trace
// menu coupled to File > Save, hint 10 once per prescription, and the surface grid brought up.
// Opening a submenu marks the prescription modified; Flip and Rescale refine their items.
#include "app/main_form.h"
#include "app/program_control.h"
#include "app/settings_state.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/surface_checks.h"
#include "display/drawing_state.h"
#include "editing/edit_commands.h"
#include "optics/special_medium_text.h"
#include "optics/surface_type_text.h"
#include "optics/trace_state.h"

namespace vm {

using namespace forms;

namespace {

const QString kHint10 = QStringLiteral(
    "In order to maintain integrity of manufacturer's data, editing an Rx from a specified 'Mfg' is not "
    "recommended.\r\n\r\nYou should select 'SaveAs' from the 'File' Menu to make a copy of this Rx for editing "
    "purposes.");

// A rule of the menu: true when it applies. A rule that cannot be evaluated (no current row)
// applies, so the items it guards are disabled.
template <class Test>
bool applies(AppState& s, Test test) {
  bool result = true;
  SkipFailedStep(s.skippedSteps, [&] { result = test(); });
  return result;
}

void disable(std::initializer_list<MenuItem*> items) {
  for (MenuItem* item : items) item->setEnabled(false);
}

}  // namespace

void MainForm::MenuEdit_Click() {
  AppState& s = state;
  for (MenuItem* item : {&MenuEditMoveSurface, &MenuEditMoveElement, &MenuEditMoveTrain, &MenuEditDeleteElement,
                         &MenuEditFlipElement, &MenuEditInsert, &MenuEditDeleteTrain, &MenuEditFlipSurface})
    item->setEnabled(true);
  MenuEditUndo.setEnabled(MenuFileSave.enabled());
  MenuTrace.setEnabled(!MenuFileSave.enabled());

  // The current row's cells; a missing row makes every rule apply.
  const auto cell = [&](SurfaceField field) {
    const std::optional<Value> v = editing::CurrentCell(*this, field);
    if (!v) throw RuntimeError(3021, QStringLiteral("No current record."));
    return *v;
  };
  const auto text = [&](SurfaceField field) { return cell(field).toString(); };
  const auto surf = [&] {
    const Value v = cell(SurfaceField::Surf);
    if (!v.isNumber()) throw RuntimeError(13, QStringLiteral("Type mismatch"));
    return static_cast<int>(v.number());
  };

  if (applies(s, [&] {
        return optics::MediumIs(text(SurfaceField::Medium), SpecialMedium::Air) &&
               !optics::TypeIs(text(SurfaceField::Type), SurfaceType::Iris);
      }))
    disable({&MenuEditMoveElement, &MenuEditDeleteElement, &MenuEditFlipElement});
  if (applies(s, [&] { return surf() == s.trace.results().lastSurf; }))
    disable({&MenuEditMoveElement, &MenuEditMoveTrain, &MenuEditDeleteTrain});
  if (applies(s, [&] { return optics::MediumIs(text(SurfaceField::Medium), SpecialMedium::Tir); }))
    disable({&MenuEditMoveElement, &MenuEditDeleteElement, &MenuEditFlipElement, &MenuEditMoveSurface,
             &MenuEditInsert});
  if (applies(s, [&] { return surf() == 1; }))
    disable({&MenuEditMoveElement, &MenuEditMoveTrain, &MenuEditMoveSurface, &MenuEditDeleteTrain});
  if (applies(s, [&] {
        return optics::TypeIs(text(SurfaceField::Type), SurfaceType::Flat) &&
               optics::MediumIs(text(SurfaceField::Medium), SpecialMedium::Mirror);
      }))
    disable({&MenuEditFlipElement});
  if (applies(s, [&] {
        const std::optional<SurfaceType> type = optics::SurfaceTypeOf(text(SurfaceField::Type));
        return type && engine::IsPlane(*type);
      }))
    disable({&MenuEditFlipSurface});
  // A prescription holds at most 99 surfaces.
  if (applies(s, [&] { return s.drawing.SurfCount.isNumber() && s.drawing.SurfCount.number() == engine::kMaxSurf; }))
    disable({&MenuEditInsert});

  SkipFailedStep(s.skippedSteps, [&] {
    if (s.settings.SuppressHints == 0 && s.trace.HintShown == 0 &&
        !listing(RxField::Mfg).value().toString().trimmed().isEmpty()) {
      s.dialogs->msgBox(kHint10, vbOKOnly, QStringLiteral("Velmora Hint #10"));
      s.trace.HintShown = -1;
    }
  });
  SkipFailedStep(s.skippedSteps, [&] {
    if (!state.catalogue.GridExpanded) CommandExpand_Click();
  });
  SkipFailedStep(s.skippedSteps, [&] { app::DoEvents(s); });
}

void MainForm::MenuEditInsert_Click() { editing::SubmenuOpened(state); }

void MainForm::MenuEditDelete_Click() { editing::SubmenuOpened(state); }

void MainForm::MenuEditFlip_Click() {
  AppState& s = state;
  editing::SubmenuOpened(s);
  // The surface after the current one reflects by total internal reflection: the current
  // surface begins no element that can be turned round.
  SkipFailedStep(s.skippedSteps, [&] {
    db::Recordset* rs = DataDetail.recordset();
    if (!rs || !DataDetail.hasCurrentRecord()) return;
    const int next = DataDetail.bookmark() + 1;
    if (next >= rs->recordCount()) return;
    if (optics::MediumIs(rs->valueAt(next, rs->fieldIndex(SurfaceField::Medium)).toString(), SpecialMedium::Tir))
      MenuEditFlipElement.setEnabled(false);
  });
}

void MainForm::MenuEditRescale_Click() {
  editing::SubmenuOpened(state);
  MenuEditRescaleDiameter.setEnabled(true);
  MenuEditRescaleFL.setEnabled(true);
  MenuEditRescaleBoth.setEnabled(true);
  // A prescription without a focal length (its RelF written as 1E11) can be rescaled only by
  // its diameter.
  SkipFailedStep(state.skippedSteps, [&] {
    const Value relF = listing(RxField::RelF).value();
    if (relF.isNumber() && relF.number() == 1e11) {
      MenuEditRescaleFL.setEnabled(false);
      MenuEditRescaleBoth.setEnabled(false);
    }
  });
}

}  // namespace vm
