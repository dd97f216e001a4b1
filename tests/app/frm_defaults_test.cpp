/*
 * Drives the FrmDefaults dialog against a throwaway program database built from kSchema. The
 * fixture opens that database into AppState, open() constructs and shows the form, and tests act
 * through control events (userEdit, userSelect, press, KeyPress, Validate) and then read both
 * controls and the stored row. Unloading validates, stores the fields, then asks through
 * ScriptedDialogs whether to close now; queued answers choose the outcome. Password cases cover
 * the author lock with no password, plain, hashed and master passwords, and changing the password
 * through masked input boxes; later cases cover number ranges, wavelength limits, failed writes,
 * scaling and settings handed to the running program.
 */
#include "app/frm_defaults.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/app_state.h"
#include "app/master_password.h"
#include "app/settings_state.h"
#include "platform/canvas.h"
#include "platform/db/sync_counter.h"
#include "platform/fonts.h"
#include "platform/password.h"
#include "platform/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace vm::app {
namespace {

// The [Program Defaults] row as the delivered program database has it, and a medium list.
const char* kSchema = R"(
CREATE TABLE [Program Defaults] (
  FormSize TEXT, LinkFilePath TEXT, Author TEXT CHECK (length(Author) <= 15), Password TEXT,
  [Suppress Hints] INTEGER NOT NULL DEFAULT 0,
  SpotPts REAL CHECK (typeof(SpotPts) IN ('integer', 'real', 'null')), FontName TEXT,
  FontSize REAL CHECK (typeof(FontSize) IN ('integer', 'real', 'null')),
  NewRxUnits TEXT, NewObjectMedium TEXT, NewDesignNM TEXT, NewObjectDistance TEXT,
  NewObjectAngle REAL CHECK (typeof(NewObjectAngle) IN ('integer', 'real', 'null')),
  NewObjectHeight REAL CHECK (typeof(NewObjectHeight) IN ('integer', 'real', 'null')),
  ExtendedRays REAL, GrayScaleLevels REAL, BlackThreshhold REAL);
INSERT INTO [Program Defaults] VALUES ('Auto', NULL, 'Administrator', NULL, 0, 300, 'DejaVu Sans', 9,
  'mm', 'AIR', '  587.6 Helium d', '-INF', 0, 0, 15, 7, 128);
CREATE TABLE [Glass Catalog] (Medium TEXT, Mfg TEXT);
INSERT INTO [Glass Catalog] VALUES ('AIR', ''), ('MIRROR', ''), ('N-BK7', 'Schott'), ('F2', 'Schott');
CREATE VIEW [Glass Catalog Query] AS SELECT * FROM [Glass Catalog];
)";

class FrmDefaultsTest : public ::testing::Test {
 protected:
  // Each test starts from kSchema's single row, run into a fresh database file in its own
  // temporary folder.
  void SetUp() override {
    st.app.DataPath = data.path();
    st.app.DbFile = data.file("Velmora.tvl");
    st.app.ProgramDb = db::Database::open(st.app.DbFile, true);
    st.app.ProgramDb->executeScript(QString::fromLatin1(kSchema));
  }
  // The field name goes inside brackets, so names with spaces such as Suppress Hints work.
  Value stored(const QString& field) {
    return st.app.ProgramDb->scalar("SELECT [" + field + "] FROM [Program Defaults]");
  }
  void setStored(const QString& field, const Value& v) {
    // No WHERE clause: this updates every row, which here is the single row kSchema inserts.
    st.app.ProgramDb->execute("UPDATE [Program Defaults] SET [" + field + "] = ?", {v});
  }
  // Opens the dialog as View > Defaults does (without a window).
  std::unique_ptr<FrmDefaults> open() {
    auto f = std::make_unique<FrmDefaults>(st);
    // show runs the dialog's load, filling the controls from the stored row.
    f->show();
    return f;
  }
  // Types a password and presses Enter in the password box.
  void enterPassword(FrmDefaults& f, const QString& pw) {
    // The Author button first shows the password box; then the text is typed into it.
    f.CommandAuthor.press();
    f.PW.userEdit(pw);
    // 13 is the Enter key code; KeyPress takes it by reference, so the handler can change the key
    // it is given.
    int16_t key = 13;
    f.PW.KeyPress.raise(key);
  }

  test::TempFolder data;
  // Declared before st because AppState is constructed with a reference to it, and members are
  // initialised in declaration order.
  ScriptedDialogs dialogs;
  AppState st{dialogs};
};

TEST_F(FrmDefaultsTest, LoadShowsTheStoredRowAndLocksTheAuthor) {
  auto f = open();
  EXPECT_EQ(f->caption(), "Reset Program Defaults");
  EXPECT_EQ(f->ComboFormSize.text(), "Auto");
  EXPECT_EQ(f->TextFontName.text(), "DejaVu Sans");
  EXPECT_EQ(f->ComboSpotPoints.text(), "300");
  EXPECT_EQ(f->ComboFontSize.text(), "9");
  EXPECT_EQ(f->ComboUnits.text(), "mm");
  EXPECT_EQ(f->ComboDesignNM.text(), "  587.6 Helium d");
  // The stored text, leading spaces included, matches the eighth of the fifteen lines, so the list
  // selection follows it.
  EXPECT_EQ(f->ComboDesignNM.listIndex(), 7);
  EXPECT_EQ(f->DBComboMedium.text(), "AIR");
  EXPECT_EQ(f->TextAuthor.text(), "Administrator");
  EXPECT_EQ(f->CheckSuppressHints.value(), 0);
  // The medium list is the catalogue's Medium column.
  ASSERT_EQ(f->DBComboMedium.listCount(), 4);
  EXPECT_EQ(f->DBComboMedium.list(2), "N-BK7");
  // The dialog's fixed lists: layouts, spot points, font sizes, the fifteen lines.
  EXPECT_EQ(f->ComboFormSize.listCount(), 5);
  EXPECT_EQ(f->ComboFormSize.list(3), "Medium Wide");
  EXPECT_EQ(f->ComboSpotPoints.list(3), "2000");
  EXPECT_EQ(f->ComboFontSize.list(0), "8");
  EXPECT_EQ(f->ComboDesignNM.listCount(), 15);
  EXPECT_EQ(f->ComboDesignNM.list(12), "1014.0 Mercury t ");
  EXPECT_EQ(f->FrameNewRx.caption(), "New Rx Defaults");
  // The object-distance rule ran once: an object at infinity has an angle and no height.
  EXPECT_TRUE(f->TextObjectAngle.enabled());
  EXPECT_FALSE(f->TextObjectHeight.enabled());
  // The author lock starts locked.
  EXPECT_FALSE(f->TextAuthor.enabled());
  EXPECT_FALSE(f->PW.visible());
  EXPECT_FALSE(f->LabelPW.visible());
  EXPECT_FALSE(f->CommandChangePW.visible());
  EXPECT_EQ(f->LabelPW.index(), 7);
  EXPECT_EQ(f->LabelPW.caption(), "Key-in password, \r\nthen press <Enter> \r\nto reset author.\r\n");
  EXPECT_EQ(f->CommandChangePW.caption(), "&Change Password");
  EXPECT_EQ(f->PW.text(), "");
}

TEST_F(FrmDefaultsTest, ObjectDistanceRule) {
  // Typed text is upper-cased, and a prefix of -INF already expands to it; a finite distance sets
  // the angle to 0 and disables it, an infinite one sets the height to 0 and disables it. An empty
  // expected text is not checked.
  struct Case { QString typed, text; bool angle, height; QString angleText, heightText; } cases[] = {
      {"-inf", "-INF", true, false, "", "0"},
      {"-i", "-INF", true, false, "", "0"},
      {"25", "25", false, true, "0", ""},
      {"abc", "ABC", false, true, "0", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    auto f = open();
    f->TextObjectAngle.setText("12");
    f->TextObjectHeight.setText("3");
    // Starting from a finite distance makes the edit a change from finite to infinite.
    if (c.typed.startsWith("-")) f->TextObjectDistance.setText("100");  // from finite to infinite
    f->TextObjectDistance.userEdit(c.typed);
    EXPECT_EQ(f->TextObjectDistance.text(), c.text);
    EXPECT_EQ(f->TextObjectAngle.enabled(), c.angle);
    EXPECT_EQ(f->TextObjectHeight.enabled(), c.height);
    if (!c.angleText.isEmpty()) {
      EXPECT_EQ(f->TextObjectAngle.text(), c.angleText);
    }
    if (!c.heightText.isEmpty()) {
      EXPECT_EQ(f->TextObjectHeight.text(), c.heightText);
    }
  }
}

TEST_F(FrmDefaultsTest, ObjectDistanceCheck) {
  // Refusals include 0.0 and 00 although both read as zero, text and empty; an accepted exponent
  // letter is upper-cased, so 1e3 becomes 1E3.
  struct Case { QString text; bool accepted; QString after; } cases[] = {
      {"0", true, "0"},         {"-INF", true, "-INF"}, {"25", true, "25"},  {"-12.5", true, "-12.5"},
      {"1e3", true, "1E3"},     {"0.0", false, ""},     {"abc", false, ""},  {"", false, ""},
      {"00", false, ""},
  };
  auto f = open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    f->TextObjectDistance.setText(c.text);
    int16_t cancel = 0;
    // Called directly: a nonzero cancel means the box refuses to lose the focus.
    f->TextObjectDistance_Validate(cancel);
    EXPECT_EQ(cancel == 0, c.accepted);
    if (c.accepted) {
      EXPECT_EQ(f->TextObjectDistance.text(), c.after);
    }
  }
  EXPECT_TRUE(dialogs.calls().empty());  // refused without a message
}

TEST_F(FrmDefaultsTest, NoPasswordAtAllUnlocksWithAnEmptyEntry) {
  auto f = open();
  // kSchema stores Password as NULL, and with no password an empty entry unlocks.
  enterPassword(*f, "");
  EXPECT_EQ(dialogs.messages(), QStringList{kAuthorUnlocked});
  EXPECT_TRUE(f->TextAuthor.enabled());
  // The author box gets the focus and the password change button appears once unlocked.
  EXPECT_TRUE(f->TextAuthor.hasFocus());
  EXPECT_TRUE(f->CommandChangePW.visible());
}

TEST_F(FrmDefaultsTest, AuthorButtonShowsThePasswordBox) {
  auto f = open();
  f->CommandAuthor.press();
  EXPECT_TRUE(f->PW.visible());
  EXPECT_TRUE(f->LabelPW.visible());
  EXPECT_TRUE(f->PW.hasFocus());
}

TEST_F(FrmDefaultsTest, HashedPasswordUnlocksOnlyWithTheRightEntry) {
  setStored("Password", Value(password::Hash("s3cret", 1000)));
  auto f = open();
  // The comparison is case sensitive: S3cret is refused, the box is cleared and keeps the focus
  // for another try.
  enterPassword(*f, "S3cret");
  EXPECT_EQ(dialogs.messages(), QStringList{kIncorrectEntry});
  EXPECT_FALSE(f->TextAuthor.enabled());
  EXPECT_EQ(f->PW.text(), "");
  EXPECT_TRUE(f->PW.hasFocus());
  dialogs.clear();
  enterPassword(*f, "s3cret");
  EXPECT_EQ(dialogs.messages(), QStringList{kAuthorUnlocked});
  EXPECT_TRUE(f->TextAuthor.enabled());
}

TEST_F(FrmDefaultsTest, APlainStoredPasswordUnlocksAndIsThenHashed) {
  setStored("Password", Value(QString("letmein")));
  auto f = open();
  enterPassword(*f, "wrong");
  // A wrong entry leaves the plain password stored as it is.
  EXPECT_EQ(stored("Password").toString(), "letmein");  // a wrong entry changes nothing
  enterPassword(*f, "letmein");
  EXPECT_EQ(dialogs.messages(), (QStringList{kIncorrectEntry, kAuthorUnlocked}));
  const QString now = stored("Password").toString();
  // After a correct entry the plain password is replaced by a hash that verifies against the same
  // text.
  EXPECT_TRUE(password::IsHashed(now));
  EXPECT_TRUE(password::Verify("letmein", now));
}

TEST_F(FrmDefaultsTest, TheMasterPasswordUnlocksAndLeavesTheStoredOneAlone) {
  const QString storedHash = password::Hash("mine", 1000);
  setStored("Password", Value(storedHash));
  // The master password is written into the data folder the fixture sets as DataPath.
  ASSERT_TRUE(WriteMasterPassword(data.path(), "master-key"));
  auto f = open();
  enterPassword(*f, "master-key");
  EXPECT_EQ(dialogs.messages(), QStringList{kAuthorUnlocked});
  // Unlocking with the master password does not rewrite the stored hash.
  EXPECT_EQ(stored("Password").toString(), storedHash);
}

TEST_F(FrmDefaultsTest, WithoutAMasterPasswordOnlyTheStoredOneUnlocks) {
  setStored("Password", Value(QString("abc")));
  auto f = open();
  // With a password stored and no master password written, an empty entry is refused.
  enterPassword(*f, "");
  EXPECT_EQ(dialogs.messages(), QStringList{kIncorrectEntry});
}

TEST_F(FrmDefaultsTest, OtherKeysAreTypedAsUsual) {
  auto f = open();
  f->PW.userEdit("ab");
  int16_t key = 'c';
  f->PW.KeyPress.raise(key);
  // A key other than Enter comes back unchanged and shows nothing.
  EXPECT_EQ(key, 'c');
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(FrmDefaultsTest, TouchingTheAuthorHidesTheLock) {
  auto f = open();
  enterPassword(*f, "");
  // Editing the author after unlocking hides the password controls again.
  f->TextAuthor.userEdit("Jane Smith");
  EXPECT_FALSE(f->CommandChangePW.visible());
  EXPECT_FALSE(f->PW.visible());
  EXPECT_FALSE(f->LabelPW.visible());
}

TEST_F(FrmDefaultsTest, AuthorIsCutTo15WhenTheAuthorButtonLosesTheFocus) {
  auto f = open();
  // Cut to 15 characters, the limit kSchema's CHECK on Author sets.
  f->TextAuthor.setText("A Very Long Author Nm");  // 20 characters
  f->CommandAuthor.LostFocus.raise();
  EXPECT_EQ(f->TextAuthor.text(), "A Very Long Aut");
}

TEST_F(FrmDefaultsTest, ChangePasswordLengthsAndStoredForm) {
  // Answers are taken by the input boxes in order. 2 and 11 characters give kPasswordLength and
  // ask again, 3 and 10 are accepted, and an empty answer ends with kPasswordNotChanged.
  struct Case { QStringList answers; QStringList messages; QString newPassword; } cases[] = {
      {{""}, {kPasswordNotChanged}, ""},
      {{"ab", "abcdefghijk", ""}, {kPasswordLength, kPasswordLength, kPasswordNotChanged}, ""},
      {{"abc"}, {kPasswordChanged}, "abc"},
      {{"ab", "abcdefghij"}, {kPasswordLength, kPasswordChanged}, "abcdefghij"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers.join('|').toStdString());
    // The fixture's database is shared by every case, so each starts from the same plain stored
    // password.
    setStored("Password", Value(QString("old")));
    dialogs.clear();
    auto f = open();
    for (const auto& a : c.answers) dialogs.queueInputBox(a);
    f->CommandChangePW.Click.raise();
    EXPECT_EQ(dialogs.messages(), c.messages);
    const auto asked = dialogs.calls(ScriptedDialogs::Kind::InputBox);
    // One input box per answer: none is asked after an accepted or empty answer.
    ASSERT_EQ(asked.size(), size_t(c.answers.size()));
    for (const auto& call : asked) {
      EXPECT_EQ(call.prompt, "Enter New Password");
      EXPECT_EQ(call.title, "Resetting Password . . .");
      EXPECT_TRUE(call.masked);
    }
    const QString now = stored("Password").toString();
    if (c.newPassword.isEmpty()) {
      EXPECT_EQ(now, "old");
    } else {
      EXPECT_TRUE(password::IsHashed(now));
      EXPECT_TRUE(password::Verify(c.newPassword, now));
      // The stored form never holds the new password's text.
      EXPECT_FALSE(now.contains(c.newPassword));
    }
  }
}

TEST_F(FrmDefaultsTest, DesignNumberText) {
  struct Case { QString in, out; } cases[] = {
      {"  587.6 Helium d", "587.6"}, {"1014.0 Mercury t ", "1014"}, {"  656.3 Hydrogen C", "656.3"},
      {"550", "550"}, {"", "0"}, {"abc", "0"},
  };
  // The leading number is kept with trailing zeros dropped, so 1014.0 becomes 1014; empty or
  // non-numeric text gives 0.
  for (const auto& c : cases) EXPECT_EQ(DesignNumberText(c.in), c.out) << c.in.toStdString();
}

TEST_F(FrmDefaultsTest, ClosingStoresTheFieldsAndAsksToCloseNow) {
  auto f = open();
  f->ComboFormSize.userSelect(4);             // Large
  f->TextFontName.userEdit("DejaVu Serif");
  f->ComboSpotPoints.userSelect(2);           // 1250
  f->ComboFontSize.userSelect(2);             // 10
  f->CheckSuppressHints.setValue(1);
  f->ComboUnits.userSelect(1);                // in
  f->ComboDesignNM.userSelect(9);             // "  656.3 Hydrogen C"
  f->DBComboMedium.userSelect(2);             // N-BK7
  f->TextObjectDistance.userEdit("250");
  f->TextObjectHeight.userEdit("12.5");
  // The close-now question is answered No: the dialog unloads and the program keeps running.
  dialogs.queueMsgBox(vbNo);
  EXPECT_TRUE(f->unload());
  EXPECT_EQ(dialogs.messages(), QStringList{kDefaultsCloseNow});
  EXPECT_EQ(dialogs.lastFlags(), vbYesNoCancel);
  EXPECT_EQ(dialogs.lastTitle(), "Velmora");
  EXPECT_FALSE(f->exitRequested());
  EXPECT_EQ(stored("FormSize").toString(), "Large");
  EXPECT_EQ(stored("FontName").toString(), "DejaVu Serif");
  EXPECT_EQ(stored("SpotPts").toDouble(), 1250);
  EXPECT_EQ(stored("FontSize").toDouble(), 10);
  // The checked box is stored as -1, the true value, not 1.
  EXPECT_EQ(stored("Suppress Hints").toDouble(), -1);
  EXPECT_EQ(stored("NewRxUnits").toString(), "in");
  // The selected line is stored as its number text, not its label.
  EXPECT_EQ(stored("NewDesignNM").toString(), "656.3");
  EXPECT_EQ(stored("NewObjectMedium").toString(), "N-BK7");
  EXPECT_EQ(stored("NewObjectDistance").toString(), "250");
  // The finite distance reset the angle to 0 before it was stored.
  EXPECT_EQ(stored("NewObjectAngle").toDouble(), 0);
  EXPECT_EQ(stored("NewObjectHeight").toDouble(), 12.5);
}

TEST_F(FrmDefaultsTest, ATypedWavelengthIsStoredAsItsNumber) {
  auto f = open();
  f->ComboDesignNM.userEdit("550");
  dialogs.queueMsgBox(vbNo);
  EXPECT_TRUE(f->unload());
  EXPECT_EQ(stored("NewDesignNM").toString(), "550");
}

TEST_F(FrmDefaultsTest, CancelKeepsTheDialogOpenWithTheFieldsStored) {
  auto f = open();
  f->ComboFormSize.userSelect(1);
  dialogs.queueMsgBox(vbCancel);
  // Cancel keeps the dialog loaded, yet the fields were stored before the question was asked.
  EXPECT_FALSE(f->unload());
  EXPECT_TRUE(f->loaded());
  EXPECT_EQ(stored("FormSize").toString(), "Small");
  EXPECT_FALSE(f->exitRequested());
}

TEST_F(FrmDefaultsTest, YesAsksForTheProgramToEnd) {
  auto f = open();
  dialogs.queueMsgBox(vbYes);
  EXPECT_TRUE(f->unload());
  // Yes unloads the dialog and sets exitRequested; ending the program is left to the caller.
  EXPECT_TRUE(f->exitRequested());
}

TEST_F(FrmDefaultsTest, ANumberBoxWithoutANumberKeepsTheDialogOpenWithAMessage) {
  struct Case { const char* distance; const char* angle; const char* height; const char* message; };
  const Case cases[] = {
      {"-INF", "ten", "0", "Please enter a number for Obj Angle."},
      {"-INF", "", "0", "Please enter a number for Obj Angle."},
      {"100", "0", "tall", "Please enter a number for Obj Height."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    dialogs.clear();
    auto f = open();
    f->TextObjectDistance.userEdit(c.distance);
    f->TextObjectAngle.setText(c.angle);
    f->TextObjectHeight.setText(c.height);
    // The form size is changed too, to prove that a failed number check stores no field at all.
    f->ComboFormSize.userSelect(1);
    EXPECT_FALSE(f->unload());
    EXPECT_EQ(dialogs.messages(), QStringList{c.message});
    EXPECT_EQ(stored("FormSize").toString(), "Auto");  // nothing half-stored
    EXPECT_EQ(stored("NewObjectAngle").toDouble(), 0);
    EXPECT_EQ(stored("NewObjectHeight").toDouble(), 0);
  }
}

// A number a new prescription could not store (beyond a Double, too small to read as more than
// 0, a denormal), or an angle of 90 degrees or more, keeps the dialog open with its message and
// stores nothing; the distance box says so as it is left. They used to be stored, and copied by
// File > New Rx into the prescription.
TEST_F(FrmDefaultsTest, ANumberANewPrescriptionCouldNotStoreKeepsTheDialogOpenWithAMessage) {
  // The smallest and largest magnitudes accepted, as the messages word them.
  const QString range = "0 or a number from 1E-307 to 1E+308 in size";
  struct Case {
    const char* angle;
    const char* height;
    QString message;
  };
  // 1e400 and -1e400 overflow, -1e-308 and 1e-400 are below 1E-307 in size, 90 degrees itself is
  // refused, and inf is treated as text, so it gets the plain number message.
  const Case cases[] = {
      {"1e400", "0", "Please enter " + range + " for Obj Angle."},
      {"-1e-308", "0", "Please enter " + range + " for Obj Angle."},
      {"90", "0", "Magnitude of object angle must be less than 90 degrees."},
      {"0", "1e-400", "Please enter " + range + " for Obj Height."},
      {"0", "-1e400", "Please enter " + range + " for Obj Height."},
      {"0", "inf", "Please enter a number for Obj Height."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString() + " " + c.angle + " " + c.height);
    dialogs.clear();
    auto f = open();
    f->TextObjectDistance.userEdit("-INF");
    f->TextObjectAngle.setText(c.angle);
    f->TextObjectHeight.setText(c.height);
    EXPECT_FALSE(f->unload());
    EXPECT_EQ(dialogs.messages(), QStringList{c.message});
    EXPECT_EQ(stored("NewObjectAngle").toDouble(), 0);
    EXPECT_EQ(stored("NewObjectHeight").toDouble(), 0);
  }
  for (const char* distance : {"1e400", "-1e-400", "1e-308"}) {
    SCOPED_TRACE(distance);
    dialogs.clear();
    auto f = open();
    // The distance box has the focus, so its Validate runs as it would when the user leaves it.
    f->TextObjectDistance.setFocus();
    f->TextObjectDistance.userEdit(distance);
    int16_t cancel = 0;
    f->TextObjectDistance.Validate.raise(cancel);
    EXPECT_NE(cancel, 0);
    EXPECT_EQ(dialogs.messages(), QStringList{"Please enter " + range + " for Obj Distance."});
    // The refusal leaves the stored distance at kSchema's -INF.
    EXPECT_EQ(stored("NewObjectDistance").toString(), "-INF");
  }
}

// The main window's rule for a typed design wavelength: 200 to 2000 nm, with its message; the
// box takes the nearer end and the dialog stays open to show it.
TEST_F(FrmDefaultsTest, ATypedWavelengthOutsideTheRangeIsRefusedAsInTheMainWindow) {
  struct Case { const char* typed; const char* corrected; };
  // Above 2000, overflowing or not, becomes 2000; below 200, negative or text becomes 200.
  const Case cases[] = {{"1E+308", "2000"}, {"1E+400", "2000"}, {"2000.5", "2000"}, {"150", "200"},
                        {"-550", "200"}, {"abc", "200"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    dialogs.clear();
    auto f = open();
    f->ComboDesignNM.userEdit(c.typed);
    // The first unload refuses, shows the message and corrects the box.
    EXPECT_FALSE(f->unload());
    EXPECT_EQ(dialogs.messages(), QStringList{"Custom wavelengths must be within the range from 200 to 2,000 nm"});
    EXPECT_EQ(f->ComboDesignNM.text(), c.corrected);
    EXPECT_EQ(stored("NewDesignNM").toString(), "  587.6 Helium d");
    dialogs.queueMsgBox(vbNo);
    // The second unload, answered No, stores the corrected value.
    EXPECT_TRUE(f->unload());
    EXPECT_EQ(stored("NewDesignNM").toString(), c.corrected);
    // The database is shared across cases, so the stored wavelength is put back for the next one.
    setStored("NewDesignNM", QString("  587.6 Helium d"));
  }
  // Leaving the box applies the rule too.
  dialogs.clear();
  auto f = open();
  f->ComboDesignNM.userEdit("3000");
  int16_t cancel = 0;
  f->ComboDesignNM.Validate.raise(cancel);
  // Validate refuses with -1 and corrects the box as unload does.
  EXPECT_EQ(cancel, -1);
  EXPECT_EQ(f->ComboDesignNM.text(), "2000");
  EXPECT_EQ(dialogs.messages().size(), 1);
}

TEST_F(FrmDefaultsTest, ADatabaseThatCannotBeWrittenIsReportedInPlainWords) {
  auto f = open();
  f->ComboFormSize.userSelect(1);
  auto other = db::Database::open(st.app.DbFile);
  // An exclusive transaction on a second connection makes the dialog's write fail.
  other->execute("BEGIN EXCLUSIVE");  // another program holds the program database
  EXPECT_FALSE(f->unload());
  other->execute("ROLLBACK");
  // The reason is appended to kDefaultsNotStored on its own line.
  EXPECT_EQ(dialogs.messages(), QStringList{kDefaultsNotStored + "\r\nThe file is in use by another program."});
}

// On a full disk the settings and a new password are not stored, and each message says why.
TEST_F(FrmDefaultsTest, AFullDiskIsNamedWhenTheSettingsOrThePasswordCannotBeStored) {
  db::SyncCounter disk;  // the program database opened again through it
  // Reopened after disk is made, so this connection's writes go through it and fail while diskFull
  // is on.
  st.app.ProgramDb = db::Database::open(st.app.DbFile);
  const QString before = stored("FormSize").toString();
  auto f = open();
  f->ComboFormSize.userSelect(1);
  disk.diskFull(true);
  EXPECT_FALSE(f->unload());
  dialogs.queueInputBox("n3wpass");
  f->CommandChangePW.Click.raise();
  disk.diskFull(false);
  // Both the settings and the new password fail, each with the same reason appended.
  EXPECT_EQ(dialogs.messages(), QStringList({kDefaultsNotStored + "\r\nNo space is left on the disk.",
                                             kPasswordNotStored + "\r\nNo space is left on the disk."}));
  EXPECT_EQ(stored("FormSize").toString(), before);
  EXPECT_TRUE(stored("Password").isNull());
  // Form and database are released while disk still exists, since the database was opened through
  // it.
  f.reset();
  st.app.ProgramDb.reset();
}

TEST_F(FrmDefaultsTest, APasswordIsNeverShownInAMessage) {
  setStored("Password", Value(QString("plainpw")));
  auto f = open();
  enterPassword(*f, "plainpw");
  dialogs.queueInputBox("n3wpass");
  f->CommandChangePW.Click.raise();
  // No message shows the stored, typed or new password.
  for (const auto& m : dialogs.messages()) {
    EXPECT_FALSE(m.contains("plainpw"));
    EXPECT_FALSE(m.contains("n3wpass"));
  }
}

}  // namespace
}  // namespace vm::app

namespace vm::app {
namespace {

TEST_F(FrmDefaultsTest, LoadScalesTheDialogToTheScreenAndResizeKeepsProportions) {
  st.app.screen = ScreenInfo::fromPixels(1280, 1024);
  const ScreenTwips screen = DialogScreen(st);
  // Screen width in pixels, rebuilt from twips: 1280 here.
  const double px = std::round(screen.widthTwips / std::round(screen.twipsPerPixelX));
  ASSERT_EQ(px, 1280);
  // Above 1000 pixels the target is 1024 x 768 against the 800 x 600 design basis: both factors
  // 1.28, so the 9600 x 5400 design window becomes about 12288 x 6912.
  const double w = px <= 1000 ? 800 : 1024, h = px <= 1000 ? 640 : 768;
  auto f = open();
  EXPECT_NEAR(f->width(), 9600 * w / 800, 1.0);
  EXPECT_NEAR(f->height(), 5400 * h / 600, 1.0);
  const float comboLeft = f->ComboFormSize.left();
  // The first Resize after showing only arms the scaling; nothing moves.
  f->Resize.raise();  // raised when the dialog is shown: only arms
  EXPECT_EQ(f->ComboFormSize.left(), comboLeft);
  f->setWidth(f->width() * 1.5f);
  f->Resize.raise();  // the user's resize
  // Widening by 1.5 moves the combo's left edge by the same factor.
  EXPECT_NEAR(f->ComboFormSize.left(), comboLeft * 1.5f, 1.0);
}

}  // namespace
}  // namespace vm::app

namespace vm::app {
namespace {

TEST_F(FrmDefaultsTest, ClosingHandsHintsAndPrinterFontToTheRunningProgram) {
  st.app.printer = std::make_unique<Printer>();
  // Hints start on, so the stored change can be seen in the running settings.
  st.settings.SuppressHints = 0;
  auto f = open();
  f->CheckSuppressHints.setValue(1);
  f->TextFontName.userEdit("DejaVu Serif");
  f->ComboFontSize.userSelect(0);  // 8
  dialogs.queueMsgBox(vbNo);
  ASSERT_TRUE(f->unload());
  // The running settings take -1, as the stored row does.
  EXPECT_EQ(st.settings.SuppressHints, -1);
  // The printer takes the installed family that the typed name resolves to.
  EXPECT_EQ(st.app.printer->FontName(), installedFontFamily("DejaVu Serif"));
  EXPECT_EQ(st.app.printer->FontSize(), 8);

  // A second dialog, reopened on the same state, turns hints back on again.
  auto g = open();
  g->CheckSuppressHints.setValue(0);
  dialogs.queueMsgBox(vbNo);
  ASSERT_TRUE(g->unload());
  EXPECT_EQ(st.settings.SuppressHints, 0);
}

}  // namespace
}  // namespace vm::app
