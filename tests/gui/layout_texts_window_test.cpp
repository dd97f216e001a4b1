// Texts each layout shows whole, as the user meets them in the real widgets: the glass
// catalogue's rows as high as their letters where the catalogue grows with the screen, the Small
// surface grid's widest negative coefficient in its column, every design wavelength whole in its
// box and in the box's list, and the list's scale after Zoom Out to the thousandth.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "app/main_form.h"
#include "app/shell_open.h"
#include "app/table_columns.h"
#include "gui/qt_form_host.h"
#include "optics/engine/spectral_lines.h"
#include "optics/surface_type_text.h"
#include "optics/working_copy_rows.h"
#include "platform/db/database.h"
#include "support/layout_cases.h"
#include "support/main_window_widgets.h"
#include "support/modal_steps.h"
#include "support/widget_look.h"

namespace vm::test {
namespace {

class LayoutTextsWindow : public MainWindowWidgets, public ::testing::TestWithParam<LayoutCase> {
 protected:
  void SetUp() override {
    open(GetParam().size);
    if (HasFatalFailure()) return;
    state.shell.formHost = &host;
  }

  // The text the line editor of the box can show unscrolled: its contents less the margins it
  // keeps at either side and its cursor (QLineEdit's own layout).
  static int Room(const QLineEdit* le) { return le->contentsRect().width() - 2 * 2 - 1; }

  gui::QtFormHost host{barrier};
};

// The catalogue's rows, in the font the catalogue has grown to on this screen, are as high as the
// letters with their descenders ("Dodge 1984 (ordinary ray)") and the grid line under them.
TEST_P(LayoutTextsWindow, TheGlassCatalogueRowsAreAsHighAsTheirText) {
  bool looked = false;
  {
    ModalSteps steps({[&](QWidget* modal) {
      auto* dialog = qobject_cast<gui::FormWindow*>(modal);
      if (!dialog || !dialog->isVisible()) return false;
      QApplication::processEvents();
      QTableView* table = nullptr;
      for (const forms::Control* c : dialog->form().controls())
        if (c->displayName() == "DBGridDataGlass") table = qobject_cast<QTableView*>(dialog->widgetFor(c));
      EXPECT_NE(table, nullptr);
      if (table) {
        const QFontMetrics metrics(table->font());
        const int rowHeight = table->rowHeight(0);
        EXPECT_GE(rowHeight - 1, metrics.height()) << "row " << rowHeight << " font " << table->font().pixelSize();
        EXPECT_GE(table->verticalHeader()->defaultSectionSize(), rowHeight);
        EXPECT_GE(table->horizontalHeader()->height() - 1, metrics.height());
        EXPECT_EQ(CellsCutOff(table, 1), QStringList());  // the makers and the sources of formulas
      }
      looked = true;
      dialog->form().unload();
      return true;
    }});
    form->MenuFileOpenGlassCat_Click();
  }
  EXPECT_TRUE(looked);
}

// The widest coefficient the surface grid writes, negative with a negative two-digit exponent,
// shows whole in its column in the cell's font.
TEST_P(LayoutTextsWindow, TheWidestNegativeCoefficientShowsWhole) {
  db::Database& db = *state.app.ProgramDb;
  optics::SetSurfaceField(db, 2, SurfaceField::Type, Value(optics::TypeText(SurfaceType::General)));
  optics::SetSurfaceField(db, 2, SurfaceField::BVal, Value(-8.888888e-88));
  optics::SetSurfaceField(db, 2, SurfaceField::CVal, Value(-1.234567e-12));
  optics::SetSurfaceField(db, 2, SurfaceField::DVal, Value(-9.876543e-15));
  form->DataDetail.refresh();
  expandSurfaceGrid();
  if (HasFatalFailure()) return;
  QApplication::processEvents();
  const QFontMetrics metrics(grid->font());
  const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
  const struct {
    SurfaceField field;
    const char* text;
  } cells[] = {{SurfaceField::BVal, "-8.888888E-88"}, {SurfaceField::CVal, "-1.234567E-12"},
               {SurfaceField::DVal, "-9.876543E-15"}};
  for (const auto& c : cells) {
    SCOPED_TRACE(c.text);
    const int col = app::GridPosition(c.field);
    ASSERT_EQ(grid->model()->index(1, col).data().toString(), c.text);
    // The cell is its column less the grid line; its text keeps the item's margin at each side.
    const int cell = grid->columnWidth(col) - 1;
    EXPECT_LE(metrics.horizontalAdvance(c.text) + 2 * margin, cell) << "column " << grid->columnWidth(col);
  }
}

// Each of the fifteen design wavelengths, chosen in the box with the arrow keys, shows whole in
// the box, from its first character to its last; the box's list shows every entry whole.
TEST_P(LayoutTextsWindow, EveryDesignWavelengthShowsWholeInItsBoxAndItsList) {
  auto* combo = qobject_cast<QComboBox*>(window->widgetFor(&form->ComboDesignNM));
  ASSERT_NE(combo, nullptr);
  QLineEdit* le = combo->lineEdit();
  ASSERT_NE(le, nullptr);
  ASSERT_EQ(combo->count(), engine::kLineCount);
  combo->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  // From the current line up to the first, then down through every line.
  while (combo->currentIndex() > 0) {
    const int was = combo->currentIndex();
    QTest::keyClick(le, Qt::Key_Up);
    QApplication::processEvents();
    ASSERT_LT(combo->currentIndex(), was);
  }
  for (int line = 0; line < engine::kLineCount; ++line) {
    if (line > 0) {
      QTest::keyClick(le, Qt::Key_Down);
      QApplication::processEvents();
    }
    const std::string_view caption = engine::kSpectralLines[static_cast<size_t>(line)].caption;
    const QString entry = QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size()));
    SCOPED_TRACE(entry.toStdString());
    ASSERT_EQ(le->text(), entry);
    EXPECT_EQ(form->ComboDesignNM.text(), entry);
    EXPECT_LE(QFontMetrics(le->font()).horizontalAdvance(entry), Room(le)) << "box " << combo->width();
  }
  // (A glass of the prescription without an index at the ultraviolet lines says so: answered.)
  combo->showPopup();
  QApplication::processEvents();
  QAbstractItemView* list = combo->view();
  ASSERT_TRUE(list->isVisible());
  EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0)) << "box " << combo->width();
  combo->hidePopup();
}

// Zoom Out multiplies the scale by 4 / 3: the list shows it to the thousandth, in its column,
// and keeps every digit of it.
TEST_P(LayoutTextsWindow, TheScaleShowsToTheThousandthAfterZoomOut) {
  chooseInList("AC254-100-A Achromat");  // SFactor 1.66
  if (HasFatalFailure()) return;
  const int col = app::Position(RxField::SFactor);
  const int row = form->GridListing.row();
  ASSERT_EQ(list->model()->index(row, col).data().toString(), "1.660");
  list->setFocus(Qt::OtherFocusReason);
  key(Qt::Key_F12);  // View > Zoom Out
  EXPECT_EQ(list->model()->index(row, col).data().toString(), "2.213");  // 1.66 x 4 / 3 = 2.21333...
  EXPECT_NEAR(form->listing(RxField::SFactor).value().toDouble(), 1.66 * 4 / 3, 1e-12);
  EXPECT_EQ(CellsCutOff(list, col), QStringList());
  key(Qt::Key_F12);
  EXPECT_EQ(list->model()->index(row, col).data().toString(), "2.951");  // 1.66 x 16 / 9 = 2.95111...
  EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutTextsWindow, ::testing::ValuesIn(kLayoutCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace vm::test
