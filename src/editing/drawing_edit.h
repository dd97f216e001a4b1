#pragma once
// What the edits on the drawing share: the surface grid's current row, finding a surface in it,
// the list's current record, the numbered hints, and running a move of the working copy as one
// change.
#include <QString>
#include <functional>

#include "app/app_state_fwd.h"
#include "app/main_grids.h"
#include "app/table_columns.h"
#include "platform/db/database.h"
#include "platform/value.h"

namespace vm::editing {

extern const QString kCrLf;

// A field of the surface grid's current row; Null without a current row.
// (CurrentCell of edit_commands.h, for the places that read a missing row as Null.)
Value CurrentDetail(const app::MainGrids& form, SurfaceField field);

// A field of the list's current record, and a write to it.
Value ListingField(const app::MainGrids& form, RxField field);
void SetListingField(const app::MainGrids& form, RxField field, const Value& v);

// A numbered hint ("Velmora Hint #n"), not shown while the hints are suppressed.
void ShowHint(AppState& state, int number, const QString& text);

// The redraw with surface n current.
void Redraw(AppState& state, MainForm& form, int n);

// Runs a change of the working copy as one transaction (through MakeEdit, edit_commands.h).
// When a statement fails nothing of the change stays: the user is told and false is returned.
bool ApplyMove(AppState& state, const std::function<void(db::Database&)>& change);

}  // namespace vm::editing
