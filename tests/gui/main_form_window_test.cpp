// The main window in its layouts as real widgets, offscreen, with a picture for a person.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>

#include "app/app_state.h"
#include "app/main_form.h"
#include "gui/form_window.h"
#include "platform/scripted_dialogs.h"
#include "platform/canvas.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

struct LayoutCase {
  app::LayoutSize size;
  const char* file;
};

class MainWindowLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(MainWindowLayouts, RendersEveryControlAndMenu) {
  ScriptedDialogs dialogs;
  AppState state{dialogs};
  MainForm form(state, GetParam().size);
  Canvas plot;
  form.Plot.setCanvas(&plot);
  plot.setBackColor(form.Plot.backColor());
  gui::ErrorBarrier barrier(dialogs);
  gui::FormWindow window(form, barrier);
  const QSize extent = window.controlsExtent();
  window.resize(extent.width() + 4, extent.height() + window.menuBar()->sizeHint().height() + 4);
  window.show();
  QApplication::processEvents();

  // The drawing is the picture box's size, and the boxes sit at their twips.
  EXPECT_EQ(plot.image().width(), gui::twipsToPixels(form.Plot.width()));
  EXPECT_EQ(window.widgetFor(&form.GridDetail)->geometry().top(), gui::twipsToPixels(form.GridDetail.top()));
  EXPECT_EQ(qobject_cast<QComboBox*>(window.widgetFor(&form.ComboDesignNM))->count(), 15);
  EXPECT_EQ(qobject_cast<QLabel*>(window.widgetFor(&form.LabelD[0]))->text(), form.LabelD[0].caption());
  EXPECT_FALSE(QFontInfo(window.widgetFor(&form.TextObjectMedium)->font()).family().isEmpty());
  // Every top-level menu of the bar; the hidden ones (the pop-up and the import caption) not shown.
  for (forms::MenuItem* top : form.menuBar()) {
    SCOPED_TRACE(top->name().toStdString());
    ASSERT_NE(window.menuFor(top), nullptr);
    EXPECT_EQ(window.menuFor(top)->menuAction()->isVisible(), top->visible());
  }
  EXPECT_EQ(window.shortcutFor(&form.MenuFileSave), QKeySequence("Ctrl+S"));

  const QImage shot = window.grab().toImage();
  EXPECT_TRUE(shot.save(test::outputDir() + "/" + GetParam().file));
}

// A layout that opens at its design size (Small and Medium on a large screen) shows every
// control: the window's client holds them without scroll bars. (The offscreen screen, 800 x 800
// pixels, holds the Small window only.)
TEST(MainWindowAtDesignSize, ShowsEveryControlWhole) {
  {
    ScriptedDialogs dialogs;
    AppState state{dialogs};
    MainForm form(state, app::LayoutSize::Small);
    Canvas plot;
    form.Plot.setCanvas(&plot);
    gui::ErrorBarrier barrier(dialogs);
    gui::FormWindow window(form, barrier);
    // As the load places a window in its normal state.
    form.move(600, 600, form.width(), form.height());
    form.show();
    QApplication::processEvents();
    auto* scroll = qobject_cast<QScrollArea*>(window.centralWidget());
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    const QRect shown = scroll->viewport()->rect();
    for (forms::Control* c : form.controls()) {
      QWidget* w = window.widgetFor(c);
      if (!w || c->container() || !w->isVisibleTo(&window)) continue;
      SCOPED_TRACE(c->displayName().toStdString());
      EXPECT_TRUE(shown.contains(w->geometry())) << w->geometry().x() << "," << w->geometry().y() << " "
                                                  << w->geometry().width() << "x" << w->geometry().height();
    }
    form.Plot.setCanvas(nullptr);
  }
}

// Every caption of the four layouts shows whole: a one-line label whose caption the stand-in
// font draws wider than the label (the Large layout's "Current Surface") gets a font just small
// enough instead of losing its first and last letters.
TEST(MainWindowCaptions, EveryOneLineCaptionOfEveryLayoutFitsItsLabel) {
  for (app::LayoutSize size : {app::LayoutSize::Small, app::LayoutSize::Medium, app::LayoutSize::MediumWide,
                               app::LayoutSize::Large}) {
    ScriptedDialogs dialogs;
    AppState state{dialogs};
    MainForm form(state, size);
    Canvas plot;
    form.Plot.setCanvas(&plot);
    gui::ErrorBarrier barrier(dialogs);
    gui::FormWindow window(form, barrier);
    int checked = 0;
    for (forms::Control* c : form.controls()) {
      if (c->kind() != forms::ControlKind::Label) continue;
      auto* label = qobject_cast<QLabel*>(window.widgetFor(c));
      if (!label || label->wordWrap() || label->text().isEmpty()) continue;
      SCOPED_TRACE(std::to_string(static_cast<int>(size)) + " " + c->displayName().toStdString() + " \"" +
                   label->text().toStdString() + "\"");
      EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->contentsRect().width());
      // Never smaller than two thirds of the layout's own size.
      EXPECT_GE(label->font().pixelSize() * 3, gui::widgetFont(c->font()).pixelSize() * 2);
      ++checked;
    }
    EXPECT_GT(checked, 20);
    form.Plot.setCanvas(nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Presets, MainWindowLayouts,
                         ::testing::Values(LayoutCase{app::LayoutSize::Large, "main_window_large.png"},
                                           LayoutCase{app::LayoutSize::Small, "main_window_small.png"}),
                         [](const auto& info) { return std::string(info.param.file).substr(12, 5); });

}  // namespace
}  // namespace vm
