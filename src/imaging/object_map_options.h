#pragma once
// The options of the object-map window that are stored in [Program Defaults]: the rays per
// object point, the grey levels of the editing grid and the black threshold.
#include <QString>
#include <cstdint>

#include "app/app_state_fwd.h"
#include "platform/value.h"

namespace vm::imaging {

// The black-threshold question.
inline const QString kBlackThresholdTitle = QStringLiteral("Setting Grayscale Black Threshhold . . .");
inline const QString kBlackThresholdPrompt = QStringLiteral(
    "Enter a value from 1 to 255.\r\n\r\nObject points with grayscale levels below this value will be set "
    "to black and not be traced.");

// What an answer to the black-threshold question does.
struct ThresholdAnswer {
  enum class Kind { Keep, Store, AskAgain };
  Kind kind = Kind::Keep;
  int16_t value = 0;  // Store: 1 to 255
};

// An empty answer (Cancel too) and 0 keep the stored threshold; a whole number from 1 to 255
// (blanks around it allowed) is stored; anything else, a whole number outside 0..255 or a
// text that is no whole number ("12.5", "1e2", "abc"), is refused and the question asked again.
ThresholdAnswer ParseBlackThreshold(const QString& answer);

// A field of the one row of [Program Defaults] (Null when there is no row). field is one of the
// table's fixed column names. A failure is a RuntimeError (the database's).
Value ProgramDefault(AppState& st, const QString& field);

// Each stores one value with one update statement (RunSQL), the value bound as a parameter. A
// failure is a RuntimeError (the database's).
void StoreExtendedRays(AppState& st, int16_t rays);
void StoreGrayScaleLevels(AppState& st, int16_t levels);
void StoreBlackThreshold(AppState& st, int16_t threshold);

}  // namespace vm::imaging
