// The prescription list's sort, find, filter, delete by selection and reference commands, on the
// main-window model over a small [Rx] (no display): what the list shows, where it stands, which
// prescription the working copy holds, what was asked and what the data file holds afterwards.
#include <gtest/gtest.h>

#include <QUrl>

#include "app/main_form.h"
#include "app/settings_state.h"
#include "app/shell_open.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/listing_commands.h"
#include "catalogue/listing_filter.h"
#include "catalogue/listing_sql.h"
#include "catalogue/rx_listing.h"
#include "support/main_window.h"
#include "support/qt_print.h"
#include "support/table_dump.h"

namespace vm {
namespace {

using catalogue::kFilterErrorMessage;

// Records the links handed to the browser.
class RecordingOpener : public app::ShellOpener {
 public:
  bool open(const QUrl& url) override {
    opened << url.toString();
    return true;
  }
  QStringList opened;
};

class ListingCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    db().execute("DELETE FROM [Rx]");
    // RxName, Description, Units, RelF, RelD, Author, Link: Smith sees every row but Jones's.
    const std::vector<db::Params> rows = {
        {"Achromat 100", "Cemented achromat", "mm", 100, 25, Value::null(), Value::null()},
        {"cassegrain 8in", "Classical Cassegrain telescope", "in", 2032, 203.2, "Smith", "https://example.org/cass"},
        {"Telephoto 200", "Telephoto lens", "mm", 200, 40, "Smith", "notes on the telephoto"},
        {"Tessar 50", "Tessar telephoto-like", "mm", 50, 12.5, "Jones", Value::null()},
        {"Zeta", "Odd telescope", "in", 1e11, 10, Value::null(), "http://exa mple.org"},
    };
    for (const db::Params& r : rows)
      db().execute("INSERT INTO [Rx] (RxName, Description, Units, RelF, RelD, Author, Link) VALUES (?, ?, ?, ?, ?, ?, ?)", r);
    // Two surfaces each, so that a delete shows whether they went with their prescription.
    for (const db::Params& r : rows)
      for (int s = 1; s <= 2; ++s)
        db().execute("INSERT INTO [Rx Detail] (RxName, Surf, Type, Medium) VALUES (?, ?, 'Flat', 'AIR')", {r[0], s});

    w.state.settings.CurAuthor = "Smith";
    const catalogue::SqlCondition own = catalogue::ListingAuthorCondition("Smith");
    w.state.settings.ListingSQL = catalogue::SelectRx(own, "[RxName]");
    w.state.settings.ListingParams = own.params;
    form().DataListing.setRecordSource(w.state.settings.ListingSQL, w.state.settings.ListingParams);
    form().DataListing.refresh();
    w.state.shell.opener = &opener;
    select("Telephoto 200");
  }

  db::Database& db() { return *w.state.app.ProgramDb; }
  MainForm& form() { return w.form; }
  catalogue::CatalogueState& cat() { return w.state.catalogue; }

  // The list stands on name, and the working copy holds it, as a click on its row leaves them.
  void select(const QString& name) {
    {
      catalogue::ListingRowChangeGuard quiet(cat());
      ASSERT_TRUE(form().DataListing.findFirst(
          [&](const db::Recordset& rs) { return rs.value("RxName").toString() == name; }));
    }
    catalogue::CopyRxIntoWorkingCopy(w.state, name);
    cat().CurRxName = name;
  }
  // The names the list shows, in its order.
  QStringList shown() {
    QStringList out;
    for (int r = 0; r < form().GridListing.rowCount(); ++r) out << form().GridListing.cellValue(r, 0).toString();
    return out;
  }
  QString current() { return form().GridListing.column(0).value().toString(); }
  QString workingCopyName() {
    return db().scalar("SELECT DISTINCT RxName FROM [Rx Detail Temp]").toString();
  }
  void typedFilter(const QString& typed) {
    w.dialogs.queueInputBox(typed);
    form().MenuViewFilterReset_Click();
  }
  // Every row of a table, to tell whether anything changed.
  QStringList dump(const QString& table) { return test::DumpTable(db(), table); }

  test::MainWindow w;
  RecordingOpener opener;
};

const QStringList kAllShown = {"Achromat 100", "cassegrain 8in", "Telephoto 200", "Zeta"};

TEST_F(ListingCommands, FiltersNarrowTheListCumulativelyAndAHeadClickReappliesOnlyTheLast) {
  ASSERT_EQ(shown(), kAllShown);
  // A typed filter (text compared without regard to letter case).
  typedFilter("[Units] = 'MM'");
  EXPECT_EQ(shown(), (QStringList{"Achromat 100", "Telephoto 200"}));
  EXPECT_EQ(cat().FilterActive, -1);
  EXPECT_EQ(w.dialogs.calls(ScriptedDialogs::Kind::InputBox).back().prompt, catalogue::FilterPrompt());
  EXPECT_EQ(w.dialogs.calls(ScriptedDialogs::Kind::InputBox).back().defaultText, "Reset");
  EXPECT_EQ(form().GridListing.toolTipText(), "2 Rx Record(s)");
  // Then by selection, applied to what the list shows: descriptions that contain "tele".
  form().GridListing.setCol(1);
  cat().ListingSelection = "tele";
  form().MenuPopupFilterSelection_Click();
  EXPECT_EQ(shown(), QStringList{"Telephoto 200"});
  EXPECT_EQ(current(), "Telephoto 200");
  EXPECT_EQ(cat().CurRxName, "Telephoto 200");

  // A column-head click reads the whole list again and applies only the last filter again.
  form().GridListing_HeadClick(0);
  EXPECT_EQ(shown(), (QStringList{"cassegrain 8in", "Telephoto 200", "Zeta"}));
  EXPECT_EQ(current(), "Telephoto 200");
  EXPECT_EQ(cat().FilterActive, -1);
  EXPECT_EQ(w.dialogs.calls(ScriptedDialogs::Kind::MsgBox).size(), 0u) << w.dialogs.messages().join("|").toStdString();

  // "Reset" (the box's default) shows every row again, on the current prescription.
  typedFilter("Reset");
  EXPECT_EQ(shown(), kAllShown);
  EXPECT_EQ(current(), "Telephoto 200");
  EXPECT_EQ(cat().FilterActive, 0);
  EXPECT_EQ(form().GridListing.toolTipText(), "4 Rx Record(s)");
}

TEST_F(ListingCommands, CancellingTheFilterBoxKeepsTheListButForgetsTheExpression) {
  typedFilter("[Description] like 'TELE'");
  ASSERT_EQ(shown(), (QStringList{"cassegrain 8in", "Telephoto 200", "Zeta"}));
  typedFilter("");  // Cancel
  EXPECT_EQ(shown(), (QStringList{"cassegrain 8in", "Telephoto 200", "Zeta"}));
  EXPECT_TRUE(cat().FilterExpr.isEmpty());
  // So the next column-head click shows every prescription.
  form().GridListing_HeadClick(0);
  EXPECT_EQ(shown(), kAllShown);
  EXPECT_EQ(current(), "Telephoto 200");
}

TEST_F(ListingCommands, AFilterThatLeavesNothingSaysSoAndShowsTheWholeList) {
  typedFilter("[RxName] like 'nothing like this'");
  EXPECT_EQ(w.dialogs.messages(), QStringList{catalogue::kNoFilterRecords});
  EXPECT_EQ(shown(), kAllShown);
  EXPECT_EQ(current(), "Telephoto 200");
  EXPECT_EQ(cat().FilterActive, 0);
}

TEST_F(ListingCommands, ExcludingTheSelectionLeavesTheListOnItsLastRow) {
  form().GridListing.setCol(1);
  cat().ListingSelection = "telephoto";
  form().MenuViewFilterExclude_Click();
  EXPECT_EQ(shown(), (QStringList{"Achromat 100", "cassegrain 8in", "Zeta"}));
  EXPECT_EQ(current(), "Zeta");
  EXPECT_EQ(cat().CurRxName, "Zeta");  // the row the list stands on is loaded
}

// Typed expressions that try to reach beyond the list: each is refused with the filter-error
// message, the list is reset, and no table changed.
TEST_F(ListingCommands, InjectedFilterExpressionsAreRefusedAndChangeNothing) {
  const QStringList attempts = {
      "[RxName] = 'x'; DELETE FROM [Rx]; --",
      "[RxName] = '' OR 1=1; DROP TABLE [Rx Detail]",
      "[RxName] IN (SELECT [Password] FROM [Program Defaults])",
      "EXISTS (SELECT * FROM [Program Defaults] WHERE [Password] LIKE 'a*')",
      "[Author] = (SELECT Author FROM [Program Defaults])",
      "[Password] = 'secret'",
      "[Program Defaults].[Author] = 'Smith'",
      "[RxName] = 'x' /* comment */",
  };
  const QStringList rx = dump("Rx"), detail = dump("Rx Detail"), defaults = dump("Program Defaults");
  for (const QString& typed : attempts) {
    SCOPED_TRACE(typed.toStdString());
    const size_t before = w.dialogs.calls(ScriptedDialogs::Kind::MsgBox).size();
    typedFilter(typed);
    const auto boxes = w.dialogs.calls(ScriptedDialogs::Kind::MsgBox);
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_EQ(boxes.back().prompt, kFilterErrorMessage);
    EXPECT_EQ(shown(), kAllShown);
    EXPECT_EQ(current(), "Telephoto 200");
    EXPECT_EQ(cat().FilterActive, 0);
  }
  EXPECT_EQ(dump("Rx"), rx);
  EXPECT_EQ(dump("Rx Detail"), detail);
  EXPECT_EQ(dump("Program Defaults"), defaults);
  // A quote doubled inside a text is part of the value: one literal, matching nothing.
  typedFilter("[RxName] = 'x''; DELETE FROM [Rx]; --'");
  EXPECT_EQ(w.dialogs.calls(ScriptedDialogs::Kind::MsgBox).back().prompt, catalogue::kNoFilterRecords);
  EXPECT_EQ(dump("Rx"), rx);
}

TEST_F(ListingCommands, ShiftClickOnAHeadSortsDescendingOnceAndFocalLengthSortsByMillimetres) {
  form().GridListing_MouseMove(0, forms::vbShiftMask, 0, 0);
  form().GridListing_HeadClick(3);  // Design FL: by RelF
  EXPECT_EQ(shown(), (QStringList{"Zeta", "cassegrain 8in", "Telephoto 200", "Achromat 100"}));
  EXPECT_EQ(cat().SortDescending, 0);
  EXPECT_EQ(current(), "Telephoto 200");
  EXPECT_EQ(cat().HeaderClicked, 0);
  // The next plain click sorts ascending.
  form().GridListing_HeadClick(3);
  EXPECT_EQ(shown(), (QStringList{"Achromat 100", "Telephoto 200", "cassegrain 8in", "Zeta"}));
  // Names sort without regard to letter case.
  form().GridListing_HeadClick(0);
  EXPECT_EQ(shown(), kAllShown);
  EXPECT_EQ(w.dialogs.calls().size(), 0u) << w.dialogs.messages().join("|").toStdString();
}

TEST_F(ListingCommands, ViewSortDescendingLastsForOneSort) {
  form().MenuViewSort_Click();
  form().MenuViewSortDesc_Click();
  ASSERT_TRUE(form().MenuViewSortDesc.checked());
  form().MenuViewSortDia_Click();  // by RelD
  EXPECT_EQ(shown(), (QStringList{"cassegrain 8in", "Telephoto 200", "Achromat 100", "Zeta"}));
  EXPECT_FALSE(form().MenuViewSortDesc.checked());
  EXPECT_TRUE(cat().SortOrder.isEmpty());
  // Opening View > Sort without a choice leaves ASCEND: Shift is not heeded then.
  form().MenuViewSort_Click();
  form().GridListing_MouseMove(0, forms::vbShiftMask, 0, 0);
  form().GridListing_HeadClick(4);
  EXPECT_EQ(shown(), (QStringList{"Zeta", "Achromat 100", "Telephoto 200", "cassegrain 8in"}));
}

TEST_F(ListingCommands, ATypedSortColumnMustBeAColumnOfTheList) {
  w.dialogs.queueInputBox("[description] DESC");
  catalogue::SortListing(form());
  EXPECT_EQ(shown(), (QStringList{"Telephoto 200", "Zeta", "cassegrain 8in", "Achromat 100"}));
  const QStringList before = shown();
  for (const QString& typed : {QString("RxName; DROP TABLE [Rx]"), QString("(SELECT Password FROM [Program Defaults])"),
                               QString("[Password]"), QString("RxName, Units")}) {
    SCOPED_TRACE(typed.toStdString());
    w.dialogs.queueInputBox(typed);
    catalogue::SortListing(form());
    EXPECT_EQ(w.dialogs.calls(ScriptedDialogs::Kind::MsgBox).back().prompt,
              "Error:3265 '" + typed + "' is no column to sort by. Enter a column name, for example [RxName] or "
              "[RxName] desc.");
    EXPECT_EQ(shown(), before);
  }
  EXPECT_EQ(w.dialogs.calls(ScriptedDialogs::Kind::InputBox).front().prompt, "Enter Sort Column:");
  EXPECT_EQ(db().scalar("SELECT count(*) FROM [Rx]").number(), 5);
}

TEST_F(ListingCommands, FindLandsOnTheFirstNameThatBeginsWithTheTextInAnyCase) {
  w.dialogs.queueInputBox("  CAS ");
  form().MenuFileFind_Click();
  EXPECT_EQ(w.dialogs.calls().front().prompt, catalogue::kFindPrompt);
  EXPECT_EQ(w.dialogs.calls().front().title, catalogue::kFindTitle);
  EXPECT_EQ(current(), "cassegrain 8in");
  EXPECT_EQ(cat().CurRxName, "cassegrain 8in");
  EXPECT_EQ(workingCopyName(), "cassegrain 8in");

  // Not found: the message with the text, and the list back on the current prescription.
  w.dialogs.queueInputBox("tess");  // Jones's, not in Smith's list
  form().MenuFileFind_Click();
  EXPECT_EQ(w.dialogs.calls(ScriptedDialogs::Kind::MsgBox).back().prompt, "Unable to locate 'tess' in the database.");
  EXPECT_EQ(current(), "cassegrain 8in");
  EXPECT_EQ(cat().CurRxName, "cassegrain 8in");
}

TEST_F(ListingCommands, DeleteBySelectionAsksWithTheCountAndTakesOnlyShownRowsWithTheirSurfaces) {
  form().GridListing.setCol(1);
  cat().ListingSelection = "tele";
  // No: nothing changes.
  w.dialogs.queueMsgBox(vbNo);
  const QStringList rx = dump("Rx");
  form().MenuPopupFilterDelete_Click();
  EXPECT_EQ(w.dialogs.calls().back().prompt,
            "Delete the 3 Rx record(s) whose Description contains 'tele'?\r\nTheir surfaces are deleted with them.");
  EXPECT_EQ(w.dialogs.calls().back().title, "Verify Deletion");
  EXPECT_EQ(dump("Rx"), rx);

  // Yes: the three rows Smith's list shows go, with their surfaces; Jones's "Tessar
  // telephoto-like", hidden from the list, stays.
  w.dialogs.queueMsgBox(vbYes);
  form().MenuPopupFilterDelete_Click();
  EXPECT_EQ(shown(), QStringList{"Achromat 100"});
  EXPECT_EQ(db().scalar("SELECT count(*) FROM [Rx] WHERE RxName = 'Tessar 50'").number(), 1);
  EXPECT_EQ(db().scalar("SELECT count(*) FROM [Rx Detail]").number(), 4);
  // The working copy's prescription was among them: the list's first one takes its place.
  EXPECT_EQ(cat().CurRxName, "Achromat 100");
  EXPECT_EQ(workingCopyName(), "Achromat 100");
  EXPECT_EQ(cat().RxModified, 0);
  EXPECT_FALSE(form().MenuEdit.enabled());
}

TEST_F(ListingCommands, DeleteBySelectionTakesLikeWildcardsLiterally) {
  db().execute("UPDATE [Rx] SET Description = 'a_b 50%' WHERE RxName = 'Zeta'");
  form().DataListing.refresh();
  select("Achromat 100");
  form().GridListing.setCol(1);
  cat().ListingSelection = "_";
  w.dialogs.queueMsgBox(vbYes);
  form().MenuPopupFilterDelete_Click();
  EXPECT_EQ(shown(), (QStringList{"Achromat 100", "cassegrain 8in", "Telephoto 200"}));
  EXPECT_EQ(cat().CurRxName, "Achromat 100");  // not among them: still loaded
  EXPECT_EQ(current(), "Achromat 100");
}

TEST_F(ListingCommands, ReferenceOpenAsksToAddAMissingLinkAndOpensOnlyWebAddresses) {
  // Null link: asks to add one; Yes edits it, offering "http".
  select("Achromat 100");
  w.dialogs.queueMsgBox(vbYes);
  w.dialogs.queueInputBox("https://example.org/achromat");
  form().MenuPopupFilterHyperlinkGoTo_Click();
  ASSERT_EQ(w.dialogs.calls().size(), 2u);
  EXPECT_EQ(w.dialogs.calls()[0].prompt, catalogue::kNoReferenceLink);
  EXPECT_EQ(w.dialogs.calls()[1].prompt, catalogue::kReferencePrompt);
  EXPECT_EQ(w.dialogs.calls()[1].defaultText, "http");
  EXPECT_EQ(db().scalar("SELECT Link FROM [Rx] WHERE RxName = 'Achromat 100'").toString(), "https://example.org/achromat");
  EXPECT_TRUE(opener.opened.isEmpty());

  // A web address opens; a note does nothing; a malformed address is refused with a message.
  form().MenuPopupFilterHyperlinkGoTo_Click();
  select("cassegrain 8in");
  form().MenuPopupFilterHyperlinkGoTo_Click();
  EXPECT_EQ(opener.opened, (QStringList{"https://example.org/achromat", "https://example.org/cass"}));
  select("Telephoto 200");
  form().MenuPopupFilterHyperlinkGoTo_Click();
  EXPECT_EQ(opener.opened.size(), 2);
  const size_t asked = w.dialogs.calls().size();
  select("Zeta");
  form().MenuPopupFilterHyperlinkGoTo_Click();
  EXPECT_EQ(opener.opened.size(), 2);
  ASSERT_EQ(w.dialogs.calls().size(), asked + 1);
  EXPECT_EQ(w.dialogs.calls().back().prompt, app::kShellOpenRefused);
}

TEST_F(ListingCommands, ReferenceEditDeletesAStoredTextOnlyWhenAsked) {
  select("Telephoto 200");
  w.dialogs.queueInputBox("");  // emptied or cancelled
  w.dialogs.queueMsgBox(vbNo);
  form().MenuPopupFilterHyperlinkEdit_Click();
  EXPECT_EQ(w.dialogs.calls()[0].defaultText, "notes on the telephoto");
  EXPECT_EQ(w.dialogs.calls()[1].prompt, "Delete the current text entry?");
  EXPECT_EQ(db().scalar("SELECT Link FROM [Rx] WHERE RxName = 'Telephoto 200'").toString(), "notes on the telephoto");
  w.dialogs.queueInputBox("");
  w.dialogs.queueMsgBox(vbYes);
  form().MenuPopupFilterHyperlinkEdit_Click();
  const Value link = db().scalar("SELECT Link FROM [Rx] WHERE RxName = 'Telephoto 200'");
  EXPECT_FALSE(link.isNull());
  EXPECT_EQ(link.toString(), "");
  // Longer than the field holds: refused, the stored text stays.
  w.dialogs.queueInputBox(QString(256, 'x'));
  form().MenuPopupFilterHyperlinkEdit_Click();
  EXPECT_TRUE(w.dialogs.calls().back().prompt.startsWith("Error:3163 The field is too small"));
  EXPECT_EQ(db().scalar("SELECT Link FROM [Rx] WHERE RxName = 'Telephoto 200'").toString(), "");
  // On a Null link emptying the box changes nothing and asks nothing.
  select("Achromat 100");
  const size_t asked = w.dialogs.calls().size();
  w.dialogs.queueInputBox("");
  form().MenuPopupFilterHyperlinkEdit_Click();
  EXPECT_EQ(w.dialogs.calls().size(), asked + 1);
  EXPECT_TRUE(db().scalar("SELECT Link FROM [Rx] WHERE RxName = 'Achromat 100'").isNull());
}

TEST_F(ListingCommands, ThePopupShowsTheSelectionAndViewFilterFollowsIt) {
  form().GridListing.setCol(1);
  form().GridListing.setSelText("  tele ");
  form().GridListing_MouseDown(forms::vbRightButton, 0, 0, 0);
  EXPECT_EQ(cat().ListingSelection, "tele");
  EXPECT_EQ(form().MenuPopupFilterDelete.caption(), "&Delete All Records Containing Selection 'tele'");
  EXPECT_EQ(form().lastPopupMenu(), &form().MenuPopupFilter);
  form().MenuViewFilter_Click();
  EXPECT_TRUE(form().MenuViewFilterSelection.enabled());
  form().MenuPopupFilterCancel_Click();
  EXPECT_TRUE(cat().ListingSelection.isEmpty());
  form().MenuViewFilter_Click();
  EXPECT_FALSE(form().MenuViewFilterExclude.enabled());
}

}  // namespace
}  // namespace vm
