// The heads over the read-outs on the trace display, in each of the four layouts: every word of
// the band's one caption is drawn where its column of captions or values starts, so that
// "Tolerance" reads over the tolerances and not over the coloured values beside them.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QLabel>
#include <cmath>

#include "app/layout_preset.h"
#include "app/read_out_boxes.h"
#include "app/trace_menu_items.h"
#include "optics/read_outs.h"
#include "support/layout_cases.h"
#include "support/main_window_widgets.h"

namespace vm::test {
namespace {

using optics::ReadOut;

class ReadOutHeadsWindow : public MainWindowWidgets, public ::testing::TestWithParam<LayoutCase> {
 protected:
  // What the case reaches of the window, as narrow views.
  app::TraceMenuItems traceMenu() const { return *form; }
  app::ReadOutBoxes readOuts() const { return *form; }
};

TEST_P(ReadOutHeadsWindow, EachHeadStandsOverItsColumn) {
  open(GetParam().size);
  if (HasFatalFailure()) return;
  chooseInList("AC254-100-A Achromat");
  if (HasFatalFailure()) return;
  menuKeys(traceMenu().MenuTrace, "A");
  if (HasFatalFailure()) return;

  auto* head = qobject_cast<QLabel*>(window->widgetFor(&readOuts().LabelHeader));
  ASSERT_NE(head, nullptr);
  ASSERT_TRUE(head->isVisible());
  const QString text = head->text();
  const QFontMetricsF fm(head->font());
  // Where the word drawn at `from` or after starts on the screen, in the window's client area.
  auto wordX = [&](const QString& word, qsizetype& from) {
    const qsizetype at = text.indexOf(word, from);
    EXPECT_GE(at, 0) << word.toStdString() << " in \"" << text.toStdString() << "\"";
    from = at + word.size();
    return head->mapTo(window.get(), QPoint(0, 0)).x() + fm.horizontalAdvance(text.left(at));
  };
  auto columnX = [&](forms::Control& c) {
    QWidget* w = window->widgetFor(&c);
    return w->mapTo(window.get(), QPoint(0, 0)).x();
  };
  const struct {
    const char* word;
    forms::Control& column;
  } heads[] = {
      {"Image Distance", readOuts().readOutCaption(ReadOut::ParaxialL)},
      {"Aberration", readOuts().readOutCaption(ReadOut::MarginalSpherical)},
      {"Value", readOuts().readOutBox(ReadOut::MarginalSpherical)},
      {"Tolerance", readOuts().readOutBox(ReadOut::MarginalSphericalTolerance)},
      {"Other", readOuts().readOutCaption(ReadOut::SecondarySpectrum)},
      {"Value", readOuts().readOutBox(ReadOut::SecondarySpectrum)},
  };
  // Within one blank of the column's left edge: the heads are placed by whole blanks.
  const double blank = fm.horizontalAdvance(QLatin1Char(' '));
  qsizetype from = 0;
  for (const auto& h : heads) {
    SCOPED_TRACE(h.word);
    const double x = wordX(QString::fromLatin1(h.word), from);
    EXPECT_NEAR(x, columnX(h.column), blank) << "\"" << text.toStdString() << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ReadOutHeadsWindow, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace vm::test
