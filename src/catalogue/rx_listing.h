#pragma once
// Choosing a prescription in the list and loading it into the working copy [Rx Detail Temp].
#include <QString>
#include <vector>

#include "app/app_state.h"
#include "app/app_state_fwd.h"
#include "platform/forms/forms.h"

namespace vm::catalogue {

// Brings the surface grid, the object boxes, the red and blue wavelength menus and the
// design-wavelength box into line with the list's current prescription, whose rows the working
// copy now holds. Reaches the window through state.app.mainForm (any layout); every step that
// fails is skipped.
void LoadRxDetail(AppState& state);

// Empties the working copy and fills it with the [Rx Detail] rows of rxName, in ascending Surf
// order, in one transaction: on failure the working copy stays as it was. Throws db::DbError,
// and a RuntimeError whose message names the rule for a prescription that
// breaks the rules of the lens file (catalogue/stored_rx_rules.h).
void CopyRxIntoWorkingCopy(AppState& state, const QString& rxName);

// What became of an attempt to copy a stored prescription into the working copy: no message when
// it was copied; else the message that it cannot be loaded, either naming the rule it breaks or
// (failed) the error that stopped the copy (the file in use by another program, damaged, ...).
// Either way the working copy is as it was.
struct StoredRxLoad {
  QString message;
  bool failed = false;
};
StoredRxLoad LoadStoredRx(AppState& state, const QString& rxName);

// Drops the edits not saved, the one way every "No" to the save question takes: the working copy
// holds the stored rows of the current prescription again (committed at once, so that the program
// database keeps them if the program ends now), values typed into the object boxes give way to the
// record's, the list's row shows the focal length and pupil of the stored surfaces, and nothing is
// marked modified. The window is not redrawn. When the stored rows cannot be read back the
// working copy and the marks stay as they were, and the message says why (not shown here).
StoredRxLoad DropEdits(MainForm& form);

// DropEdits, and the window shows the stored rows (the surface grid collapsed, the list on the
// current prescription, the controls loaded and the drawing redrawn). False when the stored rows
// cannot be read back (said so): the edits stay, unsaved.
bool DropEditsOfShown(MainForm& form);

// Before a command that replaces the working copy: with edits not yet saved, asks "Save changes
// to currently displayed Rx?"; Yes saves them, No drops them at once (the working copy holds the
// stored rows again and the window shows them, whether or not the command goes on). False when
// the command must not go on: Cancel, or a save or reload that failed (and has said so).
bool OfferToSaveEdits(MainForm& form);

// Keeps what the list's current row shows of the drawing's derived values (Design FL, RelF,
// RelD, Dia(1)) as those of the stored current prescription: called once it is loaded or saved.
void KeepStoredListing(MainForm& form);

// Every field of name's [Rx] row as the window holds it, in table order: the list's row of it,
// or (the list read again since) the copy kept when it was loaded or last saved. Empty when the
// window holds neither.
std::vector<Value> HeldRecord(const MainForm& form, const QString& name);

// The lens file was replaced under the window: its record of the current prescription (the
// list's row, before the list reads the file now there) is kept as the stored one, so that a
// save into that file stores the record whole with the surfaces, never half of it over another
// program's record (its units with them). Dropped at the next load or save.
void KeepRecordOfReplacedFile(MainForm& form);

// A command that stored fields of the current prescription's record by itself (a unit
// conversion, a red or blue line, a design wavelength) while edits may be unsaved: what a drop
// of the edits puts back becomes the record as the file now stores it, so that No never writes
// the values from before the command over it. Nothing when no stored values are kept for it.
void RenewStoredListing(MainForm& form);

// The message that rxName, as the linked file stores it now, cannot be loaded, naming the rule it
// breaks; empty when it can be loaded. Throws db::DbError.
QString LoadRefusal(AppState& state, const QString& rxName);

// Shows that the list's current prescription cannot be loaded: the message once, the surface
// grid collapsed, and the window showing no prescription (app/no_prescription.h) until one is
// loaded. The working copy and the file stay as they are.
void RefuseLoad(MainForm& form, const QString& message);

// The list's row change while Edit > Insert > Rx waits for its pick: the list's current row is
// the library prescription the user chose. Throws on a failing step; the row change then ends
// the insert.
void CompleteLibraryInsert(MainForm& form);

}  // namespace vm::catalogue
