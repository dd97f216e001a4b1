#pragma once
// Trace > Options > Draw Rays: the messages and prompts of the ray fan and Multiple Uo, and the
// reading of their counts. The Click operations are the main window's.
#include <QString>
#include <cstdint>
#include <optional>

namespace vm::display {

extern const QString kMsgFanNeedsAxialObject;      // the Small, Medium and Large layouts
extern const QString kMsgFanNeedsAxialObjectWide;  // the Medium Wide layout
extern const QString kPromptFanZones;
extern const QString kTitleFanZones;
extern const QString kMsgMultipleUoHeight;
extern const QString kMsgMultipleUoAngle;
extern const QString kMsgMultipleUoDistance;
extern const QString kTitleMultipleUo;
extern const QString kMsgMultipleUoRange;
// The count prompt of Multiple Uo, with the object angle's text.
QString MultipleUoPrompt(const QString& angle);

// A count typed into an input box: the magnitude of the whole part of the number (rounded down:
// -2.5 gives 3, 0.5 gives 0); none for an answer that is not a number (a cancelled box gives an
// empty one) or that an Integer cannot hold.
std::optional<int16_t> WholeCount(const QString& answer);

}  // namespace vm::display
