#pragma once
// The inch and millimetre conversion of a stored prescription (see unit_conversion.cpp).
#include <QString>

#include "app/app_state_fwd.h"
#include "catalogue/object_fields.h"

namespace vm::catalogue {

// Converts the prescription rxName in one transaction: its [Rx] row gets the units, the object
// distance text and the object height given, and Xo, Yo, Design FL and Dia(1) times k.length
// (an empty value stays empty); its [Rx Detail] rows and every row of the working copy get their
// lengths and aspheric coefficients converted by k. Throws the database's error, or
// RuntimeError(optics::kMsgScaledOutOfRange) when a value given or converted is one no stored
// field may hold, leaving everything as it was.
void ConvertRxUnits(AppState& state, const QString& rxName, const QString& units, const UnitFactors& k,
                    const QString& objectDist, double objectHeight);

}  // namespace vm::catalogue
