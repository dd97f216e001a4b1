/*
 * Checks DecimalSeparatorTest: for locales whose decimal separator is a comma it shows two
 * messages, each with the title Velmora, and returns false so the program ends; for locales using
 * a point it returns true without calling any dialog.
 */
#include <gtest/gtest.h>

#include "app/decimal_check.h"
#include "platform/scripted_dialogs.h"

using namespace vm;
using namespace vm::app;

TEST(DecimalSeparatorTest, CommaFormatsShowTheTwoMessagesAndEnd) {
  const QString first =
      "Velmora utilizes custom double precision functions that require use of  '.'  and NOT  ','  as the "
      "decimal delimiter.\r\n\r\nYou may make the change by opening your Windows Control Panel, then goto "
      "'Clock & Region'\r\n> 'Change Date, Time or Number Format' > 'Additional Settings.' Then Change the "
      "Decimal Setting from  ','  to  '.'";
  const QString second = "The Velmora application will close. Restart after making the above change.";
  // Each of these languages has a comma as its default decimal separator.
  for (QLocale::Language lang : {QLocale::German, QLocale::French, QLocale::Russian}) {
    SCOPED_TRACE(QLocale::languageToString(lang).toStdString());
    ScriptedDialogs d;
    EXPECT_FALSE(DecimalSeparatorTest(d, QLocale(lang)));
    EXPECT_EQ(d.messages(), QStringList({first, second}));
    for (const auto& call : d.calls()) EXPECT_EQ(call.title, "Velmora");
  }
}

TEST(DecimalSeparatorTest, PointFormatsStartSilently) {
  // Locales from other language families are included; only the separator counts.
  for (QLocale loc : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                      QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale(QLocale::Japanese)}) {
    SCOPED_TRACE(loc.name().toStdString());
    ScriptedDialogs d;
    EXPECT_TRUE(DecimalSeparatorTest(d, loc));
    EXPECT_TRUE(d.calls().empty());
  }
}
