#pragma once
// Refractive indices of the working copy: N, No, Nred and Nblue of every [Rx Detail Temp]
// row, filled from [Glass Catalog] for the design wavelength of the main window's
// ComboDesignNM and the red and blue lines checked in its Trace > Options menus; and the
// catalogue's Calc column, the index of every medium at a custom design wavelength.
//
// Which column feeds an update is always taken from the table of the fifteen lines (or is
// Calc); media names travel as bound parameters.
#include <QString>

#include "app/app_state.h"
#include "optics/design_wavelength.h"
#include "platform/forms/control_array.h"
#include "platform/forms/menu.h"

namespace vm::optics {

// The listed line a design text names, or -1 for a custom wavelength. A text is a listed line
// only when it is exactly one of the fifteen captions of the design box; every other text
// (typed numbers of any length included) is a custom wavelength. Telling them apart by the
// length of the text, as the program once did, left the indices of the previous wavelength in
// place for a typed "550.000".
int DesignLine(const QString& designText);
// The number at the start of a design text as a Single (0 when it does not begin with one).
float DesignNumber(const QString& designText);
// The wavelength (nm, as a Single) of a design text: the listed line's, else DesignNumber.
float DesignBoxNm(const QString& designText);
// The last checked item of a red or blue line menu array (items 0 to 12), or -1.
int CheckedItem(const forms::ControlArray<forms::MenuItem>& items);

// Fills the index columns of every working-copy row for the design wavelength, the checked
// red and blue lines (checking and storing the defaults 656.3 and 486.1 when none is
// checked) and the object medium, then refreshes the surface grid's data control.
// Steps that fail are skipped.
void UpdateRxIndices(AppState& state);

// The index of every catalogue medium at the custom wavelength nm, stored in Calc with nm in
// Wavelength. Outside 200 to 2000 nm it shows the range message, selects " 587.6 Helium d"
// in the design box (whose Click brings the indices up to date for that line) and returns
// false; otherwise true.
bool CalcCustomIndex(AppState& state, float nm);

// The parts of the two procedures above that touch only the database.
namespace detail {
// Sets No of every row to the object medium's value in column (-2 when the medium has no
// catalogue row or no value there) and N of every row whose Medium has a catalogue row to
// that row's value in column. column: a line column or "Calc".
void WriteDesignIndices(AppState& state, const QString& column, const QString& objectMedium);
// Sets target ("Nred" or "Nblue") of every row whose Medium has a catalogue row to the value
// at the line, then every empty target to -2.
void WriteLineIndex(AppState& state, const QString& target, int line);
// The catalogue pass of CalcCustomIndex for an accepted wavelength: false (nothing written)
// when every catalogue row already holds the indices for nm.
bool StoreCustomIndices(AppState& state, float nm);
}  // namespace detail

}  // namespace vm::optics
