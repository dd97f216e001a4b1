/*
 * Checks at start-up whether the number format writes ',' as the decimal separator. If so, it
 * shows the user how to change the setting and that the program will close, and returns false so
 * the caller ends the program.
 */
#include "app/decimal_check.h"

#include "platform/dialogs.h"

namespace vm::app {

bool DecimalSeparatorTest(Dialogs& dialogs, const QLocale& numberFormat) {
  // "Fixed": at least one digit before the separator and two after it.
  QString fixed = numberFormat.toString(7.0 / 3.0, 'f', 2);
  // 7 / 3 with two decimals reads 2.33 under a '.' format and 2,33 under a ',' one. Any comma
  // anywhere in the text refuses the format.
  if (!fixed.contains(QLatin1Char(','))) return true;
  const QString lb = QStringLiteral("\r\n");
  dialogs.msgBox(QStringLiteral("Velmora utilizes custom double precision functions that require use of  '.'  "
                                "and NOT  ','  as the decimal delimiter.") +
                 lb + lb +
                 QStringLiteral("You may make the change by opening your Windows Control Panel, then goto "
                                "'Clock & Region'") +
                 lb +
                 QStringLiteral("> 'Change Date, Time or Number Format' > 'Additional Settings.' Then Change "
                                "the Decimal Setting from  ','  to  '.'"));
  // The two boxes come in order: the instructions first, then the notice that the program closes.
  dialogs.msgBox(QStringLiteral("The Velmora application will close. Restart after making the above change."));
  return false;
}

}  // namespace vm::app
