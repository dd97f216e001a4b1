#pragma once
// The values typed into the object boxes that could not go into their record as the list left
// it: kept for that prescription until they are stored or the user drops the edits
// (CatalogueState::UnstoredObject; the list's handlers are in object_boxes.cpp).
#include <QString>
#include <array>
#include <cstddef>

#include "app/app_state_fwd.h"
#include "platform/forms/control.h"

namespace vm::catalogue {

struct CatalogueState;

inline constexpr std::size_t kObjectBoxCount = 5;

// The boxes bound to the list's record that the user types into: Obj Medium, Obj Distance, Obj
// Angle, Obj Height and the units, in that order.
std::array<forms::Control*, kObjectBoxCount> ObjectBoxesOf(MainForm& f);

// Their values typed for rxName are stored, or dropped by the user: no longer shown again.
void ForgetUnstoredObjectValues(CatalogueState& c, const QString& rxName);

}  // namespace vm::catalogue
