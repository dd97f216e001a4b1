// The main window of each layout shown at the size of a screen that picks it (800 x 600 for
// Small up to 1920 x 1080 for Large), checked as the user sees it: every control's rectangle
// lies whole inside its parent and inside what the window shows, every caption's text fits its
// label, the object row's captions and boxes stand inside their grey band with a margin at its
// end, and where the prescription list lies over the read-out block nothing of a read-out peeps
// out beside or under it; every cell's text fits its column, every caption stands in its group's
// font, and each read-out's value stands on its caption's line.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <cmath>

#include "app/layout_preset.h"
#include "app/main_form.h"
#include "app/table_columns.h"
#include "optics/surface_type_text.h"
#include "optics/working_copy_rows.h"
#include "platform/db/database.h"
#include "platform/fonts.h"
#include "support/main_window_widgets.h"
#include "support/widget_look.h"

namespace vm::test {
namespace {

struct Screen {
  const char* code;
  app::LayoutSize size;
  int width, height;
};

const Screen kScreens[] = {{"S", app::LayoutSize::Small, 800, 600},
                           {"M", app::LayoutSize::Medium, 1024, 768},
                           {"MW", app::LayoutSize::MediumWide, 1280, 800},
                           {"L", app::LayoutSize::Large, 1920, 1080}};

// Less than this between a caption's text or a box and the end of the band it stands in reads
// as cut off there.
constexpr int kBandMarginPx = 3;

std::string Describe(const QRect& r) {
  return std::to_string(r.left()) + "," + std::to_string(r.top()) + " .. " + std::to_string(r.right()) + "," +
         std::to_string(r.bottom());
}

// The first row of the widget's picture with a pixel far from the colour of its top-left corner
// (its background): the top of its letters.
int InkTop(QWidget* w) {
  const QImage shot = w->grab().toImage();
  const QRgb back = shot.pixel(0, 0);
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QRgb p = shot.pixel(x, y);
      if (std::abs(qRed(p) - qRed(back)) + std::abs(qGreen(p) - qGreen(back)) + std::abs(qBlue(p) - qBlue(back)) > 90)
        return y;
    }
  return -1;
}

class LayoutScreenWindow : public MainWindowWidgets, public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    open(GetParam().size);
    if (HasFatalFailure()) return;
    // The window as the screen holds it (the layout opens maximised there).
    window->setGeometry(0, 0, GetParam().width, GetParam().height);
    QApplication::processEvents();
  }

  QWidget* widgetOf(const forms::Control& c) const { return window->widgetFor(&c); }

  // The rectangle of `w` in the client's coordinates.
  QRect inClient(const QWidget* w) const {
    return QRect(w->mapTo(window->clientArea(), QPoint(0, 0)), w->size());
  }

  // The rectangle of the text a label draws, in the client's coordinates.
  QRect textOf(const QLabel* label) const {
    const QFontMetrics fm(label->font());
    const QRect inside = label->contentsRect();
    const QRect text = QStyle::alignedRect(Qt::LeftToRight, label->alignment(),
                                           QSize(fm.horizontalAdvance(label->text()), fm.height()), inside);
    return text.translated(label->mapTo(window->clientArea(), QPoint(0, 0)));
  }

  // Every control shown lies whole inside its parent and inside the area of the client the
  // window shows; every caption's text fits its label.
  void expectEverythingShownWhole() {
    const QWidget* client = window->clientArea();
    auto* scroll = qobject_cast<QAbstractScrollArea*>(window->centralWidget());
    ASSERT_NE(scroll, nullptr);
    const QRect shown(client->mapFrom(scroll->viewport(), QPoint(0, 0)), scroll->viewport()->size());
    for (forms::Control* c : form->controls()) {
      QWidget* w = window->widgetFor(c);
      if (!w || !w->isVisible()) continue;
      SCOPED_TRACE(c->displayName().toStdString());
      const QWidget* parent = w->parentWidget();
      EXPECT_TRUE(QRect(QPoint(0, 0), parent->size()).contains(w->geometry()))
          << Describe(w->geometry()) << " in " << parent->width() << " x " << parent->height();
      EXPECT_TRUE(shown.contains(inClient(w))) << Describe(inClient(w)) << " shown " << Describe(shown);
      if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty() && !label->wordWrap()) {
        const QRect text = textOf(label);
        EXPECT_TRUE(inClient(label).contains(text)) << "text " << Describe(text) << " in " << Describe(inClient(label));
      }
    }
  }
};

TEST_P(LayoutScreenWindow, EveryControlShowsWholeOnTheScreen) {
  {
    SCOPED_TRACE("the list");
    expectEverythingShownWhole();
  }
  expandSurfaceGrid();
  if (HasFatalFailure()) return;
  {
    SCOPED_TRACE("the surface grid");
    expectEverythingShownWhole();
  }
  menuKeys(form->MenuTrace, "A");
  if (HasFatalFailure()) return;
  SCOPED_TRACE("the trace display");
  expectEverythingShownWhole();
}

TEST_P(LayoutScreenWindow, TheObjectRowStandsInsideItsBand) {
  const QRect band = inClient(widgetOf(form->LabelTopHeader));
  const forms::Label* captions[] = {&form->LabelObjectMedium, &form->LabelObjDist, &form->LabelObjAng,
                                    &form->LabelObjHt,        &form->LabelUnits,   &form->LabelDesignNM,
                                    &form->LabelCurSurf,      &form->LabelXVal,    &form->LabelYVal};
  for (const forms::Label* c : captions) {
    SCOPED_TRACE(c->displayName().toStdString());
    auto* label = qobject_cast<QLabel*>(widgetOf(*c));
    ASSERT_NE(label, nullptr);
    const QRect text = textOf(label);
    EXPECT_GE(text.left(), band.left() + kBandMarginPx) << Describe(text) << " band " << Describe(band);
    EXPECT_LE(text.right(), band.right() - kBandMarginPx) << Describe(text) << " band " << Describe(band);
  }
  const forms::Control* boxes[] = {&form->TextObjectMedium, &form->TextObjectDistance, &form->TextObjectAngle,
                                   &form->TextObjectHeight, &form->TextUnits,          &form->ComboDesignNM,
                                   &form->TextSurf,         &form->TextThisX,          &form->TextThisY};
  for (const forms::Control* c : boxes) {
    SCOPED_TRACE(c->displayName().toStdString());
    const QRect box = inClient(widgetOf(*c));
    EXPECT_LE(box.right(), band.right() - kBandMarginPx) << Describe(box) << " band " << Describe(band);
  }
}

// vlView: the list lies over the read-out block. A read-out caption or box it covers in part
// would show a strip beside or under it.
TEST_P(LayoutScreenWindow, NothingOfTheReadOutsPeepsOutFromUnderTheList) {
  ASSERT_TRUE(list->isVisible());
  const QRect over = inClient(list);
  auto expectWholeOrClear = [&](const forms::Control& c) {
    QWidget* w = widgetOf(c);
    if (!w || !w->isVisible()) return;
    const QRect r = inClient(w);
    if (!r.intersects(over)) return;
    EXPECT_TRUE(over.contains(r)) << c.displayName().toStdString() << " at " << Describe(r) << " list "
                                  << Describe(over);
  };
  // A line shows from its one end's pixel to the other's, both drawn.
  auto expectLineWholeOrClear = [&](const forms::Line& line) {
    const QRect drawn = QRect(QPoint(static_cast<int>(std::lround(line.x1() / 15.0)),
                                     static_cast<int>(std::lround(line.y1() / 15.0))),
                              QPoint(static_cast<int>(std::lround(line.x2() / 15.0)),
                                     static_cast<int>(std::lround(line.y2() / 15.0))))
                            .normalized();
    if (!drawn.intersects(over)) return;
    EXPECT_TRUE(over.contains(drawn)) << line.displayName().toStdString() << " at " << Describe(drawn) << " list "
                                      << Describe(over);
  };
  for (int i = 0; i < 18; ++i) expectWholeOrClear(form->LabelD[i]);
  for (int i = 0; i < 24; ++i) expectWholeOrClear(form->TextD[i]);
  expectWholeOrClear(form->LabelHeader);
  expectLineWholeOrClear(form->Line1);
  expectLineWholeOrClear(form->Line2);
}

// Every cell of the surface grid and of the list's number columns shows its whole text: a General
// surface with negative coefficients of two-digit exponents, a conic, a tilted surface, and the
// list's focal lengths as the drawing writes them.
TEST_P(LayoutScreenWindow, EveryCellShowsItsWholeText) {
  chooseInList("Cassegrain 200mm f/15");
  if (HasFatalFailure()) return;
  db::Database& db = *state.app.ProgramDb;
  optics::SetSurfaceField(db, 2, SurfaceField::Type, Value(optics::TypeText(SurfaceType::General)));
  optics::SetSurfaceField(db, 2, SurfaceField::BVal, Value(-1.234567e-12));
  optics::SetSurfaceField(db, 2, SurfaceField::CVal, Value(-9.876543e-15));
  optics::SetSurfaceField(db, 2, SurfaceField::DVal, Value(-5.432109e-20));
  optics::SetSurfaceField(db, 2, SurfaceField::mAxis, Value(-45.125));
  form->DataDetail.refresh();
  expandSurfaceGrid();
  if (HasFatalFailure()) return;
  QApplication::processEvents();
  ASSERT_EQ(grid->model()->index(1, app::GridPosition(SurfaceField::Type)).data().toString(), "General");
  for (const SurfaceField f : {SurfaceField::Surf, SurfaceField::Type, SurfaceField::Medium, SurfaceField::Diameter,
                               SurfaceField::XDist, SurfaceField::RofC, SurfaceField::Ecc, SurfaceField::BVal,
                               SurfaceField::CVal, SurfaceField::DVal, SurfaceField::mAxis}) {
    SCOPED_TRACE(app::FieldName(f).toStdString());
    EXPECT_EQ(CellsCutOff(grid, app::GridPosition(f)), QStringList());
  }
  QTest::mouseClick(window->widgetFor(&form->CommandExpand), Qt::LeftButton);  // back to the list
  QApplication::processEvents();
  chooseInList("AC254-100-A Achromat");  // its focal length drawn: RelF 100.0697... mm
  if (HasFatalFailure()) return;
  for (const RxField f : {RxField::DesignFL, RxField::Dia1, RxField::Units, RxField::DesignNm, RxField::ObjectDist,
                          RxField::SFactor, RxField::Xo, RxField::Yo, RxField::RelF, RxField::RelD, RxField::ReadOnly,
                          RxField::ObjectAngle, RxField::ObjectHeight, RxField::RedNm, RxField::BlueNm}) {
    SCOPED_TRACE(app::FieldName(f).toStdString());
    EXPECT_EQ(CellsCutOff(list, app::Position(f)), QStringList());
  }
}

// Each caption stands in the font of its group, none made smaller to fit its label: the object
// row's captions in the band's font, the read-outs' captions in the read-outs' font; and the
// texts of the object row's captions keep clear of each other.
TEST_P(LayoutScreenWindow, EveryCaptionInItsGroupsFont) {
  auto pixels = [](const forms::Font& f) { return vbFont(f.name, f.size, f.bold, f.italic, 96.0).pixelSize(); };
  const forms::Label* captions[] = {&form->LabelObjectMedium, &form->LabelObjDist, &form->LabelObjAng,
                                    &form->LabelObjHt,        &form->LabelUnits,   &form->LabelDesignNM,
                                    &form->LabelZone,         &form->LabelCurSurf, &form->LabelXVal,
                                    &form->LabelYVal};
  QRect before;
  for (const forms::Label* c : captions) {
    SCOPED_TRACE(c->displayName().toStdString());
    auto* label = qobject_cast<QLabel*>(widgetOf(*c));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->font().pixelSize(), pixels(form->preset.objectCaptionFont));
    if (label->text().trimmed().isEmpty()) continue;
    const QRect text = textOf(label);
    EXPECT_GT(text.left(), before.right()) << Describe(text) << " after " << Describe(before);
    before = text;
  }
  for (int i = 0; i < 18; ++i) {
    SCOPED_TRACE(form->LabelD[i].caption().toStdString());
    auto* label = qobject_cast<QLabel*>(widgetOf(form->LabelD[i]));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->font().pixelSize(), pixels(form->preset.readoutFont));
  }
}

// On the trace display each read-out's value stands on the line of its caption: the tops of
// their texts within a pixel.
TEST_P(LayoutScreenWindow, ReadOutValuesStandOnTheirCaptionsLines) {
  menuKeys(form->MenuTrace, "A");
  if (HasFatalFailure()) return;
  int values = 0;
  for (int i = 0; i < 18; ++i) {
    const int value = i < 12 ? i : i + 6;  // TextD 0..11 beside LabelD 0..11, 18..23 beside 12..17
    SCOPED_TRACE(form->LabelD[i].caption().toStdString());
    auto* label = qobject_cast<QLabel*>(widgetOf(form->LabelD[i]));
    auto* box = qobject_cast<QLineEdit*>(widgetOf(form->TextD[value]));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(box, nullptr);
    if (box->text().isEmpty()) continue;
    ++values;
    const int captionTop = inClient(label).top() + InkTop(label);
    const int valueTop = inClient(box).top() + InkTop(box);
    EXPECT_LE(std::abs(valueTop - captionTop), 1) << "caption " << captionTop << " value " << valueTop;
  }
  EXPECT_GE(values, 12);
}

// On the trace display every read-out caption's text keeps clear of the lines that part the
// read-out columns and ends before the box of its value.
TEST_P(LayoutScreenWindow, EveryReadOutCaptionKeepsClearOfTheDividers) {
  menuKeys(form->MenuTrace, "A");
  if (HasFatalFailure()) return;
  const int dividers[] = {static_cast<int>(std::lround(form->Line1.x1() / 15.0)),
                          static_cast<int>(std::lround(form->Line2.x1() / 15.0))};
  for (int i = 0; i < 18; ++i) {
    auto* label = qobject_cast<QLabel*>(widgetOf(form->LabelD[i]));
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->isVisible());
    SCOPED_TRACE(label->text().toStdString());
    const QRect text = textOf(label);
    for (const int x : dividers)
      EXPECT_TRUE(text.right() < x - kBandMarginPx || text.left() > x + kBandMarginPx)
          << "text " << Describe(text) << " line at " << x;
    const QRect value = inClient(widgetOf(form->TextD[i < 12 ? i : i + 6]));
    EXPECT_LT(text.right(), value.left()) << "text " << Describe(text) << " value " << Describe(value);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutScreenWindow, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace vm::test
