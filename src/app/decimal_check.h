#pragma once
// The start-up check of the number format: the program reads and writes numbers with "." as
// the decimal separator, and refuses to run under a format that writes ",".
#include <QLocale>

namespace vm {
class Dialogs;
}

namespace vm::app {

// Formats 7 / 3 as "Fixed" (two decimals) in the given number format. With "," in the text it
// shows the two messages and returns false: the program must end. Otherwise true, silently.
bool DecimalSeparatorTest(Dialogs& dialogs, const QLocale& numberFormat);

}  // namespace vm::app
