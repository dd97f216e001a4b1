#pragma once
// The main window while its list shows no prescription (the author owns none and none is
// shared), or while the list stands on a prescription that cannot be loaded: the working copy still holds one, as the load requires, but nothing shows it and
// nothing acts on it. New Rx, Import and Link bring a prescription into the list; View >
// Defaults changes the author; both stay.
#include "app/app_state_fwd.h"

namespace vm::app {

// Whether the list shows no prescription.
bool ListingShowsNone(const MainForm& form);

// Whether the window shows no prescription (ShowNoPrescription): the list shows none, or the
// prescription of its current row could not be loaded.
bool ShowsNoPrescription(const MainForm& form);

// Shows no prescription: the caption names none, the drawing is blank, the design-wavelength,
// units and object boxes, the surface grid and its expand button are off, and so are the
// commands of WithholdRxCommands.
void ShowNoPrescription(MainForm& form);

// Undoes ShowNoPrescription once a prescription is loaded from the list (a new one, one
// imported, another file linked): the window's controls as unlocked. Nothing while the window
// shows one.
void ShowPrescriptionsAgain(MainForm& form);

// Turns off the commands that would act on the working copy: the Edit, Trace and XY Plot menus,
// File > Save, Save As, Delete Rx, Print and Export, and the drawing's View commands. Opening
// File or View sets their items afresh, and does this again while the list shows nothing.
void WithholdRxCommands(MainForm& form);

}  // namespace vm::app
