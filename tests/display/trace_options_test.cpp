// Trace > Options > Draw Rays: the plain check items, the ray fan with its zones prompt and
// object reset, Multiple Uo with its object tests and count prompt, and how Axial & Oblique
// traces a fan.
#include <gtest/gtest.h>

#include "app/main_form.h"
#include "display/axial_oblique.h"
#include "display/trace_options.h"
#include "platform/scripted_dialogs.h"
#include "support/main_window.h"

namespace vm::test {
namespace {

using Kind = ScriptedDialogs::Kind;

// Each row pins what WholeCount returns for one typed answer. Empty text, text with words after
// the number, and values beyond the int16_t range (32767 fits, 32768 does not) give no count.
// Spaces around a number and exponent notation are accepted, and fractions and signs give the
// counts listed.
TEST(WholeCount, TheWholePartOfTheNumberTyped) {
  struct Case {
    const char* answer;
    std::optional<int16_t> count;
  };
  const Case cases[] = {
      {"10", 10},   {"-2.5", 3},  {"0.5", 0},        {"2.99", 2},  {" 7 ", 7},
      {"1e3", 1000}, {"32767", 32767}, {"-32767.5", std::nullopt}, {"32768", std::nullopt},
      {"", std::nullopt}, {"abc", std::nullopt}, {"4 zones", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(display::WholeCount(QString::fromUtf8(c.answer)), c.count);
  }
}

// The layout size is passed on to MainWindow, so a subclass such as MediumWideOptionsTest can run
// the same helpers against another layout; the default is Medium.
class TraceOptionsTest : public testing::Test {
 protected:
  explicit TraceOptionsTest(app::LayoutSize size = app::LayoutSize::Medium) : w_(size) {}

  // A non-zero height places the object 1000 before the lens at that height, and the angle is then
  // ignored. A zero height puts the object at infinity at the given angle. For example, Show(0, 2)
  // gives a finite object 2 off the axis, and Show(1.5) gives one at infinity 1.5 off the axis.
  void Show(double angle, double height = 0) {
    PrescriptionBuilder rx = ReferencePlanoConvex();
    if (height != 0)
      rx.object(-1000, height);
    else
      rx.objectAtInfinity(angle);
    w_.show(rx);
  }
  // Reads the stored [Rx] row of the prescription 'PC' rather than the boxes, so the tests can
  // tell what the record holds apart from what the form shows.
  Value Stored(const char* field) {
    return s_.app.ProgramDb->scalar(QStringLiteral("SELECT [%1] FROM [Rx] WHERE RxName = 'PC'").arg(field));
  }
  // The checks of Marginal, Zonal, Chromatic, Oblique, Fan and Multiple Uo.
  std::vector<bool> Checks() const {
    // The order here is the order of every expected vector in the tests below, so an item added or
    // moved must be matched there.
    std::vector<bool> out;
    for (auto* item : {&f_.MenuTraceDrawMarginal, &f_.MenuTraceDrawZonal, &f_.MenuTraceDrawChromatic,
                       &f_.MenuTraceDrawOblique, &f_.MenuTraceDrawFan, &f_.MenuTraceDrawMultiple})
      out.push_back(item->checked());
    return out;
  }
  // The fan switched on for an object on the axis with `zones` zones.
  void FanOn(const char* zones) {
    // The zones answer is queued before the click because the click reads it from the scripted
    // dialogs. For an object off the axis, the caller must first queue the answer to the reset
    // question, since that question comes before the zones prompt.
    dialogs_.queueInputBox(zones);
    f_.MenuTraceDrawFan_Click();
  }

  // The three reference members bind to parts of w_ and are initialised in declaration order, so
  // w_ must stay declared above them.
  MainWindow w_;
  AppState& s_ = w_.state;
  ScriptedDialogs& dialogs_ = w_.dialogs;
  MainForm& f_ = w_.form;
};

TEST_F(TraceOptionsTest, TheChecksAtStart) {
  EXPECT_EQ(Checks(), (std::vector<bool>{true, false, false, true, false, false}));
  EXPECT_FALSE(f_.MenuTraceDrawParaxial.checked());
  EXPECT_FALSE(f_.MenuTraceWhiteBackground.checked());
  EXPECT_FALSE(f_.MenuTraceExtended.enabled());
  EXPECT_EQ(s_.trace.FanMode, 0);
  EXPECT_EQ(s_.trace.MultipleUoRays, 3);
}

// An object at infinity 1.5 off the axis. The first queued OK answers the reset question, and "4"
// then answers the zones prompt, which makes exactly two dialog calls.
TEST_F(TraceOptionsTest, TheFanResetsAnObjectOffTheAxis) {
  Show(1.5);
  dialogs_.queueMsgBox(vbOK);
  FanOn("4");
  ASSERT_EQ(dialogs_.calls().size(), 2u);
  const auto& question = dialogs_.calls()[0];
  EXPECT_EQ(question.prompt, display::kMsgFanNeedsAxialObject);
  EXPECT_EQ(question.flags, vbOKCancel);
  EXPECT_EQ(question.title, kAppTitle);
  const auto& prompt = dialogs_.calls()[1];
  EXPECT_EQ(prompt.kind, Kind::InputBox);
  EXPECT_EQ(prompt.prompt, "Specify number of zones for ray fan drawing >\r\n\r\n"
                           "Then select 'Trace > Axial & Oblique' to draw the ray fan.");
  EXPECT_EQ(prompt.title, "Ray Fan Drawing");
  EXPECT_EQ(prompt.defaultText, "10");
  EXPECT_EQ(f_.TextObjectAngle.text(), "0");
  EXPECT_EQ(f_.TextObjectHeight.text(), "0");
  EXPECT_EQ(Stored("Object Angle").toDouble(), 0);
  EXPECT_EQ(Stored("Object Height").toDouble(), 0);
  // Fan alone is checked; Axial & Oblique checks Zonal for it.
  EXPECT_EQ(Checks(), (std::vector<bool>{false, false, false, false, true, false}));
  // The modes use -1 for on and 0 for off, matching the menu checks.
  EXPECT_EQ(s_.trace.FanMode, -1);
  EXPECT_EQ(s_.trace.FanZones, 4);
  EXPECT_TRUE(s_.skippedSteps.empty());
}

// With the angle box disabled its text is left alone, yet the stored record is still reset to 0
// and the fan still goes on.
TEST_F(TraceOptionsTest, ADisabledObjectBoxKeepsItsTextButTheRecordIsReset) {
  Show(2);
  f_.TextObjectAngle.setEnabled(false);
  dialogs_.queueMsgBox(vbOK);
  FanOn("3");
  EXPECT_EQ(f_.TextObjectAngle.text(), "2");
  EXPECT_EQ(Stored("Object Angle").toDouble(), 0);
  EXPECT_EQ(s_.trace.FanMode, -1);
}

// Height 2 at a finite distance. Cancelling the reset question ends the click before any zones
// prompt, so the box, the record, the checks and the mode all stay as they were.
TEST_F(TraceOptionsTest, CancellingTheResetChangesNothing) {
  Show(0, 2);
  dialogs_.queueMsgBox(vbCancel);
  f_.MenuTraceDrawFan_Click();
  EXPECT_EQ(dialogs_.calls(Kind::InputBox).size(), 0u);
  EXPECT_EQ(f_.TextObjectHeight.text(), "2");
  EXPECT_EQ(Stored("Object Height").toDouble(), 2);
  EXPECT_EQ(Checks(), (std::vector<bool>{true, false, false, true, false, false}));
  EXPECT_EQ(s_.trace.FanMode, 0);
}

TEST_F(TraceOptionsTest, AZonesAnswerWithoutAZoneSwitchesTheFanOffAgain) {
  Show(0);
  // Each answer yields no count or a count of zero ("0.5" gives 0, "40000" is beyond int16_t).
  // FanZones is set to 6 before each pass to show that a refused answer keeps the previous count.
  for (const char* answer : {"", "0", "0.5", "abc", "40000"}) {
    SCOPED_TRACE(answer);
    s_.trace.FanZones = 6;
    FanOn(answer);
    EXPECT_EQ(s_.trace.FanMode, 0);
    EXPECT_EQ(s_.trace.FanZones, 6);
    EXPECT_EQ(Checks(), (std::vector<bool>{true, false, false, true, false, false}));
  }
  // Per WholeCount, "-2.5" gives 3, which is a usable count, so the fan goes on with 3 zones.
  FanOn("-2.5");
  EXPECT_EQ(s_.trace.FanMode, -1);
  EXPECT_EQ(s_.trace.FanZones, 3);
}

// Zonal is checked between the clicks, yet after the second click the checks are back to their
// starting pattern while FanZones keeps the 5 it was given.
TEST_F(TraceOptionsTest, ASecondClickSwitchesTheFanOff) {
  Show(0);
  FanOn("5");
  f_.MenuTraceDrawZonal.setChecked(true);
  f_.MenuTraceDrawFan_Click();
  EXPECT_EQ(Checks(), (std::vector<bool>{true, false, false, true, false, false}));
  EXPECT_EQ(s_.trace.FanMode, 0);
  EXPECT_EQ(s_.trace.FanZones, 5);
}

// fanStays records whether checking the item leaves the fan on. Marginal, Zonal and Oblique switch
// it off; Chromatic and Paraxial keep it in this layout.
TEST_F(TraceOptionsTest, PlainChecksAndTheFan) {
  struct Case {
    const char* what;
    const char* item;  // the item's name
    void (MainForm::*click)();
    bool fanStays;
  };
  const Case cases[] = {
      {"Marginal", "MenuTraceDrawMarginal", &MainForm::MenuTraceDrawMarginal_Click, false},
      {"Zonal", "MenuTraceDrawZonal", &MainForm::MenuTraceDrawZonal_Click, false},
      {"Oblique", "MenuTraceDrawOblique", &MainForm::MenuTraceDrawOblique_Click, false},
      {"Chromatic", "MenuTraceDrawChromatic", &MainForm::MenuTraceDrawChromatic_Click, true},
      {"Paraxial", "MenuTraceDrawParaxial", &MainForm::MenuTraceDrawParaxial_Click, true},
  };
  Show(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each pass starts with the fan off so that FanOn switches it on. With the object on the axis,
    // no reset question comes first.
    if (f_.MenuTraceDrawFan.checked()) f_.MenuTraceDrawFan_Click();
    FanOn("4");
    // The item is looked up by its name and cast, so one table row can drive any of the menu
    // items.
    auto& item = static_cast<forms::MenuItem&>(*f_.control(c.item));
    // The item is unchecked first so the click under test is the one that checks it.
    item.setChecked(false);
    (f_.*c.click)();
    EXPECT_TRUE(item.checked());
    EXPECT_EQ(f_.MenuTraceDrawFan.checked(), c.fanStays);
    EXPECT_EQ(s_.trace.FanMode, c.fanStays ? -1 : 0);
    // Unchecking does nothing else.
    (f_.*c.click)();
    EXPECT_FALSE(item.checked());
    EXPECT_EQ(s_.trace.FanMode, c.fanStays ? -1 : 0);
  }
}

// Object height, angle and distance are tested in that order. Each click stops at the first test
// that fails, shows its message, corrects that box and gives it the focus, and neither checks the
// item nor prompts for a count.
TEST_F(TraceOptionsTest, MultipleUoTestsTheObjectFirst) {
  Show(0, 2);
  f_.MenuTraceDrawMultiple_Click();
  EXPECT_EQ(dialogs_.messages(), QStringList{"The Multiple Uo function requires that Object Height = 0."});
  EXPECT_EQ(f_.TextObjectHeight.text(), "0");
  EXPECT_TRUE(f_.TextObjectHeight.hasFocus());
  EXPECT_FALSE(f_.MenuTraceDrawMultiple.checked());
  // The second click goes on to the angle.
  dialogs_.clear();
  f_.MenuTraceDrawMultiple_Click();
  EXPECT_EQ(dialogs_.messages(), QStringList{"The Multiple Uo function requires a non-zero Object Angle."});
  // An object at a distance has its angle box disabled (the distance box's rule), so the focus
  // cannot go there and stays in the height box.
  EXPECT_FALSE(f_.TextObjectAngle.enabled());
  EXPECT_TRUE(f_.TextObjectHeight.hasFocus());
  // Then the distance.
  dialogs_.clear();
  f_.TextObjectAngle.setText("3 deg");  // read by its leading number
  f_.MenuTraceDrawMultiple_Click();
  EXPECT_EQ(dialogs_.messages(), QStringList{"The Multiple Uo function requires Object Distance = -INF."});
  EXPECT_EQ(f_.TextObjectDistance.text(), "-INF");
  EXPECT_TRUE(f_.TextObjectDistance.hasFocus());
  EXPECT_FALSE(f_.MenuTraceDrawMultiple.checked());
  EXPECT_EQ(s_.trace.MultipleUoMode, 0);
  EXPECT_EQ(dialogs_.calls(Kind::InputBox).size(), 0u);
}

TEST_F(TraceOptionsTest, MultipleUoAsksForTheCount) {
  Show(0);
  // The fan and Chromatic are switched on first so the test can show that Multiple Uo clears both:
  // the expected checks leave Chromatic and Fan unchecked.
  FanOn("4");
  f_.MenuTraceDrawChromatic.setChecked(true);
  f_.TextObjectAngle.setText("5");
  dialogs_.clear();
  dialogs_.queueInputBox("5");
  f_.MenuTraceDrawMultiple_Click();
  const auto prompts = dialogs_.calls(Kind::InputBox);
  ASSERT_EQ(prompts.size(), 1u);
  // The prompt names the 5 degrees taken from the angle box, and its default is the current count
  // of 3.
  EXPECT_EQ(prompts[0].prompt, "Specify the number of rays to trace BETWEEN Uo = 0 and Uo = 5 degrees.\r\n\r\n"
                               "Then select 'Trace > Axial & Oblique' to draw the rays.");
  EXPECT_EQ(prompts[0].title, "Drawing Multiple Uo Traces");
  EXPECT_EQ(prompts[0].defaultText, "3");
  EXPECT_EQ(s_.trace.MultipleUoRays, 5);
  EXPECT_EQ(s_.trace.MultipleUoMode, -1);
  EXPECT_EQ(s_.trace.FanMode, 0);
  EXPECT_EQ(Checks(), (std::vector<bool>{true, false, false, true, false, true}));
  // Switching the fan on switches Multiple Uo off.
  f_.TextObjectAngle.setText("0");
  FanOn("4");
  EXPECT_FALSE(f_.MenuTraceDrawMultiple.checked());
  EXPECT_EQ(s_.trace.MultipleUoMode, 0);
}

TEST_F(TraceOptionsTest, ACountOutsideOneToSixIsAskedAgain) {
  // Angle 5 at infinity passes all three object tests, so each click goes straight to the count
  // prompt.
  Show(5);
  // A cancelled first prompt keeps the count.
  dialogs_.queueInputBox("");
  f_.MenuTraceDrawMultiple_Click();
  EXPECT_EQ(s_.trace.MultipleUoRays, 3);
  EXPECT_EQ(s_.trace.MultipleUoMode, -1);
  f_.MenuTraceDrawMultiple_Click();  // off
  EXPECT_EQ(s_.trace.MultipleUoMode, 0);

  // 7, then OK and 2.
  dialogs_.clear();
  // The answer 7 is outside 1 to 6, so an OK/Cancel message appears. OK asks again with 7 as the
  // default, and 2 is then accepted.
  dialogs_.queueInputBox("7");
  dialogs_.queueMsgBox(vbOK);
  dialogs_.queueInputBox("2");
  f_.MenuTraceDrawMultiple_Click();
  EXPECT_EQ(dialogs_.messages(), QStringList{"Enter a whole number from 1 to 6"});
  EXPECT_EQ(dialogs_.calls(Kind::MsgBox)[0].flags, vbOKCancel);
  EXPECT_EQ(dialogs_.calls(Kind::InputBox)[1].defaultText, "7");
  EXPECT_EQ(s_.trace.MultipleUoRays, 2);
  EXPECT_EQ(s_.trace.MultipleUoMode, -1);
  f_.MenuTraceDrawMultiple_Click();  // off

  // 7, then Cancel: off, and the next prompt offers 7.
  dialogs_.clear();
  // Cancelling after 7 leaves Multiple Uo off and unchecked, yet the refused 7 is what the next
  // prompt offers.
  dialogs_.queueInputBox("7");
  dialogs_.queueMsgBox(vbCancel);
  f_.MenuTraceDrawMultiple_Click();
  EXPECT_EQ(s_.trace.MultipleUoMode, 0);
  EXPECT_FALSE(f_.MenuTraceDrawMultiple.checked());
  EXPECT_EQ(Checks(), (std::vector<bool>{true, false, false, true, false, false}));
  dialogs_.queueInputBox("1");
  f_.MenuTraceDrawMultiple_Click();
  EXPECT_EQ(dialogs_.calls(Kind::InputBox).back().defaultText, "7");
  EXPECT_EQ(s_.trace.MultipleUoRays, 1);
  // No queued answer is left over, so every prompt the sequence expected was actually asked.
  EXPECT_EQ(dialogs_.pendingAnswers(), 0);
}

class MediumWideOptionsTest : public TraceOptionsTest {
 protected:
  MediumWideOptionsTest() : TraceOptionsTest(app::LayoutSize::MediumWide) {}
};

// An object at infinity 2 off the axis. In this layout the reset question has its own wording, and
// checking Chromatic switches the fan off, unlike in Medium where it keeps it.
TEST_F(MediumWideOptionsTest, TheQuestionAndChromaticDiffer) {
  Show(2);
  dialogs_.queueMsgBox(vbOK);
  FanOn("4");
  EXPECT_EQ(dialogs_.calls()[0].prompt,
            "Ray Fan Option requires that Object Height = 0 and Object Angle = 0.\r\n\r\nReset?");
  f_.MenuTraceDrawChromatic_Click();
  EXPECT_TRUE(f_.MenuTraceDrawChromatic.checked());
  EXPECT_FALSE(f_.MenuTraceDrawFan.checked());
  EXPECT_EQ(s_.trace.FanMode, 0);
}

// Axial & Oblique draws a fan for an object on the axis only: each of its zones is one pass of
// the full trace, drawn when the pass ends.
TEST_F(TraceOptionsTest, AxialObliqueTracesTheFanOnTheAxisOnly) {
  Show(0);
  // A trace is run before the hook is wrapped, so the counter sees only the traces that follow.
  f_.MenuTrace_Click();
  int drawn = 0;
  // The original hook is kept so the wrapper still draws as well as counting.
  auto draw = s_.trace.drawRays;
  s_.trace.drawRays = [&](AppState& st, const optics::WorkingCopy& copy) {
    ++drawn;
    draw(st, copy);
  };
  FanOn("4");
  // What an earlier trace wrote does not stay under the fan, whose passes write no read-outs.
  for (int i = 0; i <= 23; ++i) f_.TextD(i).setText("9.5");
  // A red background on read-out 6 shows that the fan's trace restores the button-face colour as
  // well as emptying the text.
  f_.TextD(6).setBackColor(RGB(255, 0, 0));
  display::AxialObliqueTrace(s_, f_);
  // Four zones give four passes, each drawn once when it ends.
  EXPECT_EQ(drawn, 4);
  for (int i = 0; i <= 23; ++i) EXPECT_EQ(f_.TextD(i).text(), QString()) << i;
  EXPECT_EQ(f_.TextD(6).backColor(), vbButtonFace);
  EXPECT_TRUE(f_.MenuTraceDrawZonal.checked());
  EXPECT_TRUE(f_.MenuTraceDrawFan.checked());
  EXPECT_EQ(s_.trace.FanMode, -1);

  // 2 degrees off the axis: the fan goes off before the trace, which is then one pass.
  drawn = 0;
  // With the angle at 2 the object is off the axis, so the fan is switched off before tracing and
  // a single pass is drawn.
  f_.TextObjectAngle.setText("2");
  display::AxialObliqueTrace(s_, f_);
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(Checks(), (std::vector<bool>{true, false, false, true, false, false}));
  EXPECT_EQ(s_.trace.FanMode, 0);
}

}  // namespace
}  // namespace vm::test
