/*
 * Builds the catalogue of user commands that the state machine draws from, and the input helpers
 * those commands use. Each StepKind has a name, a weight and a function. The function reads the
 * step's four raw draws against the current window (a row modulo the rows shown, an answer among
 * the buttons offered) and fills in the StepRun: its text, the answers to boxes it expects, the
 * modes it may arm and flags such as skipped. Only then does it drive the real widgets by clicks,
 * keys and menus, because the machine's dialog hooks read those answers while the command runs.
 * DrawStep picks a kind by weight, and Settle closes menus and pumps events between steps.
 */
#include "machine/steps.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <numeric>

#include "app/main_form.h"
#include "catalogue/catalogue_state.h"
#include "editing/editing_state.h"
#include "platform/dialogs.h"
#include "support/table_dump.h"

namespace vm::test::machine {

namespace {

// Fetched anew each time, because a restart replaces the window and its form.
MainForm& F(Machine& m) { return *m.w().form; }

// A draw read as one of n.
int Of(uint32_t draw, size_t n) { return n == 0 ? 0 : static_cast<int>(draw % n); }

// The answers a question box may get, by the buttons it shows.
struct Choice {
  int answer;
  const char* name;
};
// Answer sets matching the buttons of each kind of question; a draw picks among them modulo their
// count, so a draw of 5 over kYesNoCancel gives index 2, Cancel.
constexpr Choice kYesNo[] = {{vbYes, "Yes"}, {vbNo, "No"}};
constexpr Choice kYesNoCancel[] = {{vbYes, "Yes"}, {vbNo, "No"}, {vbCancel, "Cancel"}};
constexpr Choice kOkCancel[] = {{vbOK, "OK"}, {vbCancel, "Cancel"}};

// The array's length is a template parameter, so the modulo always matches the array and the index
// stays in range.
template <size_t N>
const Choice& Pick(const Choice (&choices)[N], uint32_t draw) {
  return choices[static_cast<size_t>(Of(draw, N))];
}

// Several commands may raise this question; the answer is matched by this exact start of its text.
const QString kSaveChanges = QStringLiteral("Save changes to currently displayed Rx?");

// "Save changes?" answered as drawn; its answer named in the step's text.
QString AnswerSaveChanges(StepRun& run, uint32_t draw) {
  // The answer is pushed before the command runs, so the hook finds it; the step's text names the
  // pick even when the box never shows.
  const Choice& c = Pick(kYesNoCancel, draw);
  run.answers.push_back({kSaveChanges, c.answer});
  return QStringLiteral(" (save changes? %1)").arg(QLatin1String(c.name));
}

// Several rounds of event processing, so events posted while the last input was handled get
// handled too.
void Pump(int rounds = 3) {
  for (int k = 0; k < rounds; ++k) QApplication::processEvents();
}

// A key typed where the keyboard is (the window when nothing has the focus).
void Key(Machine& m, Qt::Key k, Qt::KeyboardModifiers mods = {}) {
  // The key goes to the focus widget, or to the window when nothing has the focus.
  QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : m.w().window.get();
  QTest::keyClick(to, k, mods);
  Pump();
}

void Keys(Machine& m, const QString& text) {
  for (QChar ch : text) {
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : m.w().window.get();
    // Characters are sent as Latin-1 keys, one at a time, with events processed after each so
    // every key is handled before the next.
    QTest::keyClick(to, ch.toLatin1());
    QApplication::processEvents();
  }
  Pump();
}

// A shortcut key as the window gets it.
void Shortcut(Machine& m, Qt::Key k, Qt::KeyboardModifiers mods) {
  // The window is activated first so that it is the window receiving the shortcut key.
  m.w().window->activateWindow();
  QTest::keyClick(m.w().window.get(), k, mods);
  Pump();
}

// The menu that is open now and is not `shown`, waited for a moment; nullptr when none opens.
QWidget* NextPopup(QWidget* shown) {
  // Polls up to 30 times with 5 ms waits, roughly 150 ms in all, because a menu opened by a click
  // appears only after events run.
  for (int k = 0; k < 30; ++k) {
    QApplication::processEvents();
    QWidget* popup = QApplication::activePopupWidget();
    if (popup && popup != shown) return popup;
    QTest::qWait(5);
  }
  return nullptr;
}

void CloseMenus() {
  // Closes at most five nested popups, innermost first, and returns as soon as none is left.
  for (int k = 0; k < 5; ++k) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) return;
    popup->close();
    QApplication::processEvents();
  }
}

// A command given through its menus as a person does: a click on the top menu's title, then the
// access key of each item down to it; an item without one is chosen from its open menu by its
// action. False (with the menus closed) when a menu on the way is not offered.
bool Menu(Machine& m, forms::MenuItem& command) {
  std::vector<forms::MenuItem*> path;
  // Walks up the parents and builds the path from the top menu down, so a command two levels deep
  // gives [top, submenu, command].
  for (forms::MenuItem* item = &command; item; item = item->parentMenu()) path.insert(path.begin(), item);
  forms::MenuItem& top = *path.front();
  gui::FormWindow& window = *m.w().window;
  QMenuBar* bar = window.menuBar();
  QMenu* menu = window.menuFor(&top);
  // A top menu that is disabled, hidden or missing means the command is not offered, and no click
  // is made.
  if (!menu || !menu->menuAction()->isEnabled() || !menu->menuAction()->isVisible()) return false;
  window.activateWindow();
  // Clicks the centre of the top menu's title on the menu bar, as a mouse user would.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
  QWidget* shown = NextPopup(nullptr);
  if (!shown) return false;
  for (size_t k = 1; k < path.size(); ++k) {
    forms::MenuItem& item = *path[k];
    // A submenu is checked through the action that opens it, a leaf through its own action.
    QAction* action = item.hasItems() ? window.menuFor(&item)->menuAction() : window.actionFor(&item);
    if (!action || !action->isEnabled() || !action->isVisible()) {
      CloseMenus();
      return false;
    }
    const QChar key = item.accelerator();
    const bool last = k + 1 == path.size();
    if (key.isNull()) {
      // No access key (the wavelength lines, Rx from Cursor Position): chosen by its action.
      if (!last) {
        CloseMenus();
        return false;
      }
      CloseMenus();
      // The menus are closed before the trigger, so the command runs with no popup open.
      action->trigger();
      Pump();
      return true;
    }
    // The access key is sent in lower case to the open menu, which either opens the next submenu
    // or runs the command.
    QTest::keyClick(shown, key.toLower().toLatin1());
    // After the last key no further popup is awaited, because the command has already been given.
    if (last) break;
    QWidget* next = NextPopup(shown);
    if (!next) {
      CloseMenus();
      return false;
    }
    shown = next;
  }
  Pump();
  return true;
}

QString MenuText(forms::MenuItem& command) {
  QStringList names;
  // Prepends each caption while walking up, so the text reads from the top menu down, joined with
  // " > ".
  for (forms::MenuItem* item = &command; item; item = item->parentMenu()) names.prepend(item->plainCaption().trimmed());
  return names.join(QStringLiteral(" > "));
}

// A menu command as a step: its text, and "(not offered)" when the menu did not give it.
void MenuStep(Machine& m, StepRun& run, forms::MenuItem& command, const QString& more = {}) {
  // The text is set before the menu is tried, so a skipped step still says what it attempted.
  run.text = MenuText(command) + more;
  if (!Menu(m, command)) {
    run.text += QStringLiteral(" (not offered)");
    run.skipped = true;
  }
}

// Whether a user can reach the widget now: shown and enabled.
bool Offered(QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

// ---- the list ----

QStringList ListedNames(Machine& m) {
  QStringList names;
  // Takes column 0 of each row in the order shown; the list step picks a row by its index in this
  // list.
  for (int r = 0; r < F(m).GridListing.rowCount(); ++r) names << F(m).GridListing.cellValue(r, 0).toString();
  return names;
}

// ---- the surface grid ----

void ExpandGrid(Machine& m) {
  // Acts only while the button shows "+", so a grid that is already open stays open.
  if (F(m).CommandExpand.caption() != QLatin1String("+")) return;
  auto* expand = qobject_cast<QPushButton*>(m.w().window->widgetFor(&F(m).CommandExpand));
  if (!expand || !expand->isEnabled() || !expand->isVisible()) return;
  QTest::mouseClick(expand, Qt::LeftButton);
  Pump();
}

// A grid column: its caption for the step's text, its index in the grid and the texts a step may
// type into it.
struct Column {
  const char* caption;
  int gridColumn;
  std::vector<const char*> values;
};

// What a user types into the cells, extreme and wrong values among them: the grid must refuse
// what is no number or no admissible value with its message, and store nothing non-finite.
const std::vector<Column>& Columns() {
  // Built once; each column's list mixes admissible values with wrong ones, including 1e400, which
  // overflows a double, and texts that are no number; a draw picks one modulo the list's length.
  static const std::vector<Column> columns = {
      {"Type", 2, {"S", "F", "I", "E", "P", "H", "G", "Q"}},
      {"Medium", 3, {"AIR", "N-BK7", "SF5", "N-SK16", "F5", "MIRROR", "XYZ"}},
      {"Diameter", 4, {"10", "25", "40", "0", "-5", "1e400", "nan", "abc", "1e-308"}},
      {"Distance", 5, {"2", "5", "12", "0", "-3", "100", "1e400", "nan", "inf", "1e30"}},
      {"Rc", 6, {"50", "-50", "25.4", "-120", "0", "200", "1e400", "nan", "-1e-308", "abc", "1e30"}},
      {"Ecc", 7, {"0", "0.5", "1", "2", "nan", "1e400"}},
      {"Tilt", 11, {"0", "5", "95", "nan"}},
  };
  return columns;
}

// ---- the object row ----

struct Box {
  const char* caption;
  // Reaches the control through the form passed in, so the current window's control is used after
  // a restart.
  forms::Control& (*control)(MainForm&);
  std::vector<const char*> values;
};

const std::vector<Box>& Boxes() {
  // As with the columns, each box gets admissible values next to overflowing, non-numeric and
  // out-of-range ones.
  static const std::vector<Box> boxes = {
      {"Obj Dist", [](MainForm& f) -> forms::Control& { return f.TextObjectDistance; },
       {"-INF", "-500", "-100", "-2000", "-1e400", "nan", "abc", "0", "-1e30"}},
      {"Obj Angle", [](MainForm& f) -> forms::Control& { return f.TextObjectAngle; },
       {"0", "1", "5", "20", "95", "1e400", "nan"}},
      {"Obj Height", [](MainForm& f) -> forms::Control& { return f.TextObjectHeight; },
       {"0", "5", "-10", "1e400", "nan"}},
      {"Obj Medium", [](MainForm& f) -> forms::Control& { return f.TextObjectMedium; }, {"AIR", "N-BK7", "XYZ"}},
      {"Zone", [](MainForm& f) -> forms::Control& { return f.TextZone; },
       {"0.707", "0.5", "1", "0.3", "0", "1.5", "1e400", "nan"}},
      {"Design nm", [](MainForm& f) -> forms::Control& { return f.ComboDesignNM; },
       {"550", "700", "587.6", "486.1", "1e400", "nan", "100", "2500", "abc", "1014"}},
  };
  return boxes;
}

// A click into the box, its text replaced key by key, and Tab or Enter; false when the box
// cannot be typed into now (disabled, hidden).
bool TypeIntoBox(Machine& m, forms::Control& box, const QString& text, bool enter) {
  QLineEdit* edit = m.w().lineEditOf(box);
  // A box that is disabled, hidden or in an inactive window takes no keys, and the step is
  // recorded as skipped.
  if (!edit || !edit->isEnabled() || !edit->isVisible() || !edit->window()->isActiveWindow()) return false;
  QTest::mouseClick(edit, Qt::LeftButton);
  Pump();
  // If the click did not give the box the focus, typing would land somewhere else, so nothing is
  // typed.
  if (QApplication::focusWidget() != edit) return false;
  // End followed by Shift+Home selects the whole text, so the typed keys replace it.
  QTest::keyClick(edit, Qt::Key_End);
  QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
  // Each key goes to whatever has the focus at that moment, falling back to the box itself.
  for (QChar ch : text) QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : edit, ch.toLatin1());
  Pump();
  Key(m, enter ? Qt::Key_Return : Qt::Key_Tab);
  return true;
}

// The order matches the cases of NameFor; the new-prescription step compares the returned pointer
// with the first entry to learn that a fresh name was drawn.
const char* kNewNames[] = {"new", "existing", "empty", "the current one"};

// A name for New Rx or Save As as drawn: a new one, one the list holds, none (Cancel), the current one.
QString NameFor(Machine& m, uint32_t draw, uint32_t which, const char** kind) {
  // The kind of name is one of four, so a draw of 6 gives case 2, the empty name.
  const int k = Of(draw, 4);
  *kind = kNewNames[k];
  const QStringList names = ListedNames(m);
  switch (k) {
    // nextName counts every fresh name made in this run, so names such as "SM Rx 1" and "SM Rx 2"
    // differ from each other.
    case 0: return QStringLiteral("SM Rx %1").arg(m.nextName());
    // With an empty list the fixed fallback name is used; otherwise `which` picks a listed name
    // modulo the list's length.
    case 1: return names.isEmpty() ? QStringLiteral("SM Rx 0") : names.at(Of(which, static_cast<size_t>(names.size())));
    case 2: return QString();
    default: return m.w().state.catalogue.CurRxName;
  }
}

// The picture of the drawing and a point in it drawn from two draws.
QPoint PointIn(QWidget* picture, uint32_t x, uint32_t y) {
  // Keeps a 2-pixel margin. A 100×50 picture gives x in 2..97 and y in 2..47; a width or height of
  // 0 or less still divides by 1.
  const QRect r = picture->rect().adjusted(2, 2, -2, -2);
  return {r.left() + Of(x, static_cast<size_t>(std::max(1, r.width()))),
          r.top() + Of(y, static_cast<size_t>(std::max(1, r.height())))};
}

// Indexed by the exit step's close-box draw: 0 for the menu, 1 for the close box.
const char* kWayOut[] = {"File > Exit", "the window's close box"};

// ---- the catalogue ----

std::vector<StepKind> MakeCatalogue() {
  std::vector<StepKind> c;

  // The number after each name is its weight: how often DrawStep picks this kind relative to the
  // sum of all weights.
  c.push_back({"choose a prescription in the list", 12, [](Machine& m, const Step& s, StepRun& run) {
                 const QStringList names = ListedNames(m);
                 if (names.isEmpty() || !Offered(m.w().list)) {
                   run.text = "choose in the list (the list is not offered)";
                   run.skipped = true;
                   return;
                 }
                 // Draw 0 picks the row modulo the names listed, draw 1 answers the save question,
                 // and draws 2 and 3 answer the library insert's questions, which only come when
                 // an insert was waiting.
                 const int row = Of(s.draw[0], static_cast<size_t>(names.size()));
                 run.text = "choose '" + names.at(row) + "' in the list" + AnswerSaveChanges(run, s.draw[1]);
                 // A library insert waiting for its pick asks before it inserts.
                 const Choice& insert = Pick(kYesNoCancel, s.draw[2]);
                 run.answers.push_back({QStringLiteral("Insert '"), insert.answer});
                 // After the insert it offers to move the train behind it.
                 run.answers.push_back({QStringLiteral("Move the train defined by"), Pick(kYesNo, s.draw[3]).answer});
                 // The train of an inserted prescription is placed by the next click.
                 run.arms = {Armed::MoveTrainSurf};
                 test::ClickCell(m.w().list, row, 1);
                 Pump();
               }});

  c.push_back({"click a row of the surface grid", 6, [](Machine& m, const Step& s, StepRun& run) {
                 // The grid is expanded first where possible, so its rows are shown when the step
                 // checks it.
                 ExpandGrid(m);
                 const int rows = F(m).DataDetail.recordCount();
                 if (rows == 0 || !Offered(m.w().grid)) {
                   run.text = "click a surface row (the grid is not offered)";
                   run.skipped = true;
                   return;
                 }
                 // The row is picked modulo the records the grid holds, so it always exists.
                 const int row = Of(s.draw[0], static_cast<size_t>(rows));
                 run.text = QStringLiteral("click surface row %1").arg(row + 1);
                 test::ClickCell(m.w().grid, row, 2);
                 Pump();
               }});

  c.push_back({"type into a surface cell", 14, [](Machine& m, const Step& s, StepRun& run) {
                 ExpandGrid(m);
                 const int rows = F(m).DataDetail.recordCount();
                 // Typing needs the open grid; if expanding failed, the caption is still "+" and
                 // the step is skipped.
                 if (rows == 0 || F(m).CommandExpand.caption() != QLatin1String("-") || !Offered(m.w().grid)) {
                   run.text = "type into a surface cell (the grid is not open)";
                   run.skipped = true;
                   return;
                 }
                 // Draw 1 picks the column, draw 0 the row, and draw 2 a value from that column's
                 // own list.
                 const Column& col = Columns().at(static_cast<size_t>(Of(s.draw[1], Columns().size())));
                 const int row = Of(s.draw[0], static_cast<size_t>(rows));
                 const QString value = QString::fromLatin1(col.values.at(static_cast<size_t>(Of(s.draw[2], col.values.size()))));
                 run.text = QStringLiteral("type \"%1\" into %2 of surface row %3, Tab").arg(value, QLatin1String(col.caption)).arg(row + 1);
                 // The values of a surface just inserted are typed before the click that places it.
                 if (m.w().state.editing.InsertedSurf == row + 1) run.arms = {Armed::InsertedSurf, Armed::MoveSurfArmed};
                 // The dialog calls are counted before typing, so a message raised by this value
                 // shows up as growth in the count.
                 const int before = m.w().dialogs.calls().size();
                 test::ClickCell(m.w().grid, row, col.gridColumn);
                 Keys(m, value);
                 Key(m, Qt::Key_Tab);
                 // A refused value keeps the cursor in its cell: the user gives it up with Esc.
                 if (static_cast<int>(m.w().dialogs.calls().size()) > before && m.w().grid->hasFocus()) {
                   Key(m, Qt::Key_Escape);
                   run.text += QStringLiteral(" (a message: Esc)");
                 }
               }});

  c.push_back({"type into a box of the object row", 10, [](Machine& m, const Step& s, StepRun& run) {
                 const Box& box = Boxes().at(static_cast<size_t>(Of(s.draw[0], Boxes().size())));
                 const QString value = QString::fromLatin1(box.values.at(static_cast<size_t>(Of(s.draw[1], box.values.size()))));
                 // An even draw 2 finishes with Enter, an odd one with Tab.
                 const bool enter = s.draw[2] % 2 == 0;
                 run.text = QStringLiteral("type \"%1\" into %2, %3").arg(value, QLatin1String(box.caption),
                                                                          enter ? QStringLiteral("Enter") : QStringLiteral("Tab"));
                 if (!TypeIntoBox(m, box.control(F(m)), value, enter)) {
                   run.text += QStringLiteral(" (the box takes no keys now)");
                   run.skipped = true;
                 }
               }});

  c.push_back({"pick a design wavelength from its list", 4, [](Machine& m, const Step& s, StepRun& run) {
                 auto* combo = qobject_cast<QComboBox*>(m.w().window->widgetFor(&F(m).ComboDesignNM));
                 // Skipped when the combo box is missing, disabled, hidden or empty, since then
                 // there is nothing to pick.
                 if (!combo || !combo->isEnabled() || !combo->isVisible() || combo->count() == 0) {
                   run.text = "pick a design wavelength (the box is not offered)";
                   run.skipped = true;
                   return;
                 }
                 // Draw 0 picks the entry modulo the count; it is then chosen by its trimmed text.
                 const QString item = combo->itemText(Of(s.draw[0], static_cast<size_t>(combo->count()))).trimmed();
                 run.text = "pick \"" + item + "\" from the design wavelengths";
                 test::PickFromList(combo, item);
                 Pump();
               }});

  // Adds two kinds, one per line set; each picks one of the first 13 items of its menu with draw
  // 0.
  for (const bool red : {true, false}) {
    c.push_back({red ? "pick the red line" : "pick the blue line", 2, [red](Machine& m, const Step& s, StepRun& run) {
                   forms::MenuItem& item = red ? F(m).MenuViewOptionsHydrogenRed[Of(s.draw[0], 13)]
                                               : F(m).MenuViewOptionsCadmiumBlue[Of(s.draw[0], 13)];
                   MenuStep(m, run, item);
                 }});
  }

  c.push_back({"convert the units", 3, [](Machine& m, const Step& s, StepRun& run) {
                 auto* combo = qobject_cast<QComboBox*>(m.w().window->widgetFor(&F(m).TextUnits));
                 // Always converts to the other unit: from "in" to mm, from anything else to
                 // inches; no draw is used.
                 const QString to = F(m).TextUnits.text() == QLatin1String("in") ? QStringLiteral("mm") : QStringLiteral("in");
                 run.text = "pick units \"" + to + "\"";
                 (void)s;
                 if (!combo || !combo->isEnabled() || !combo->isVisible()) {
                   run.text += QStringLiteral(" (the box is not offered)");
                   run.skipped = true;
                   return;
                 }
                 test::PickFromList(combo, to);
                 Pump();
               }});

  c.push_back({"save (Ctrl+S)", 6, [](Machine& m, const Step&, StepRun& run) {
                 run.text = "Ctrl+S";
                 Shortcut(m, Qt::Key_S, Qt::ControlModifier);
               }});

  c.push_back({"save as", 3, [](Machine& m, const Step& s, StepRun& run) {
                 const char* kind = nullptr;
                 // Draw 0 picks the kind of name, draw 1 which listed name when the kind asks for
                 // one.
                 const QString name = NameFor(m, s.draw[0], s.draw[1], &kind);
                 // The input box asking for the copy's name is answered with the drawn name.
                 run.inputs.push_back({QStringLiteral("Enter a new name for a copy of"), name});
                 MenuStep(m, run, F(m).MenuFileCopy, QStringLiteral(", name \"%1\" (%2)").arg(name, QLatin1String(kind)));
               }});

  c.push_back({"new prescription", 3, [](Machine& m, const Step& s, StepRun& run) {
                 const char* kind = nullptr;
                 const QString name = NameFor(m, s.draw[0], s.draw[1], &kind);
                 // The save answer is pushed before the menu runs, and its text goes after the
                 // name.
                 const QString save = AnswerSaveChanges(run, s.draw[2]);
                 run.inputs.push_back({QStringLiteral("Enter a unique name for the New Rx."), name});
                 const Choice& again = Pick(kOkCancel, s.draw[3]);
                 // Draw 3 answers the box starting "An Rx with name", should the given name raise
                 // it.
                 run.answers.push_back({QStringLiteral("An Rx with name"), again.answer});
                 MenuStep(m, run, F(m).MenuFileNewRx,
                          QStringLiteral(", name \"%1\" (%2)").arg(name, QLatin1String(kind)) + save);
                 // Recorded only when the name was freshly made and the window now shows it, so
                 // the command went through; comparing pointers works because kind points into
                 // kNewNames.
                 if (kind == kNewNames[0] && m.w().state.catalogue.CurRxName == name) run.newRxName = name;
               }});

  c.push_back({"undo", 4, [](Machine& m, const Step&, StepRun& run) {
                 MenuStep(m, run, F(m).MenuEditUndo);
                 // A skipped Undo did not reload anything.
                 run.reloads = !run.skipped;
               }});

  c.push_back({"insert a surface", 4, [](Machine& m, const Step& s, StepRun& run) {
                 const Choice& a = Pick(kYesNo, s.draw[0]);
                 run.answers.push_back({QStringLiteral("Insert a new surface after"), a.answer});
                 // Both modes are allowed to be left armed whatever the answer.
                 run.arms = {Armed::InsertedSurf, Armed::MoveSurfArmed};
                 MenuStep(m, run, F(m).MenuEditInsertSurface, QStringLiteral(" (%1)").arg(QLatin1String(a.name)));
               }});

  c.push_back({"insert a library prescription", 2, [](Machine& m, const Step& s, StepRun& run) {
                 const Choice& a = Pick(kYesNo, s.draw[0]);
                 const Choice& ok = Pick(kOkCancel, s.draw[1]);
                 run.answers.push_back({QStringLiteral("Are you sure you want to insert"), a.answer});
                 run.answers.push_back({QStringLiteral("Click 'OK', then select"), ok.answer});
                 MenuStep(m, run, F(m).MenuEditInsertLibrary,
                          QStringLiteral(" (%1, %2)").arg(QLatin1String(a.name), QLatin1String(ok.name)));
               }});

  // A menu edit given by member pointer, with the starts of the questions it may ask, all covered
  // by one drawn answer, and the modes it may arm.
  struct Edit {
    const char* name;
    forms::MenuItem MainForm::*item;
    std::vector<const char*> questions;
    std::set<Armed> arms;
    // A flip saves first, asking about changes not saved.
    bool savesFirst = false;
  };
  const Edit edits[] = {
      {"delete a surface", &MainForm::MenuEditDeleteSurface, {"Delete Surface #"}, {}},
      {"delete an element", &MainForm::MenuEditDeleteElement, {"Delete the Element", "Delete Surface #"}, {}},
      {"delete the train", &MainForm::MenuEditDeleteTrain, {"Delete all surfaces"}, {}},
      {"flip a surface", &MainForm::MenuEditFlipSurface, {"Flip Surface #"}, {}, true},
      {"flip an element", &MainForm::MenuEditFlipElement, {"Flip Element"}, {}, true},
      {"flip the prescription", &MainForm::MenuEditFlipRx, {"Flip Entire Rx?", "Flipping an Rx"}, {}, true},
      {"move a surface", &MainForm::MenuEditMoveSurface, {}, {Armed::MoveSurfArmed}},
      {"move an element", &MainForm::MenuEditMoveElement, {"Move the element", "Move the train"},
       {Armed::MoveElementSurf, Armed::MoveSurfArmed, Armed::MoveTrainSurf}},
      {"move the train", &MainForm::MenuEditMoveTrain, {"Move the train"}, {Armed::MoveTrainSurf}},
  };
  // Each edit becomes its own kind with weight 2; draw 0 answers all of its questions alike, and
  // draw 1 answers a flip's save question.
  for (const Edit& e : edits) {
    c.push_back({e.name, 2, [e](Machine& m, const Step& s, StepRun& run) {
                   const Choice& a = Pick(kYesNo, s.draw[0]);
                   for (const char* q : e.questions) run.answers.push_back({QString::fromLatin1(q), a.answer});
                   const QString save = e.savesFirst ? AnswerSaveChanges(run, s.draw[1]) : QString();
                   run.arms = e.arms;
                   // .* reaches the item on the current form, so a restart between steps is
                   // followed.
                   MenuStep(m, run, F(m).*e.item,
                            (e.questions.empty() ? QString() : QStringLiteral(" (%1)").arg(QLatin1String(a.name))) +
                                save);
                 }});
  }

  struct Rescale {
    const char* name;
    forms::MenuItem MainForm::*item;
    const char* prompt;
  };
  const Rescale rescales[] = {
      {"rescale by the diameter", &MainForm::MenuEditRescaleDiameter, "Enter New Diameter for Surface #1."},
      {"rescale by the focal length", &MainForm::MenuEditRescaleFL, "Enter New Focal Length."},
      {"rescale both", &MainForm::MenuEditRescaleBoth, "Enter factor for scaling both"},
  };
  for (const Rescale& r : rescales) {
    c.push_back({r.name, 2, [r](Machine& m, const Step& s, StepRun& run) {
                   // The same list serves all three rescales; draw 0 picks modulo its 11 entries,
                   // from plain factors to empty, negative, zero, overflowing and non-numeric
                   // texts.
                   static const char* values[] = {"2", "0.5", "50", "150", "1e400", "nan", "-1", "0", "1e-300", "abc", ""};
                   const QString value = QString::fromLatin1(values[Of(s.draw[0], std::size(values))]);
                   // The rescale's single input box is answered with the value, matched by its
                   // prompt start.
                   run.inputs.push_back({QString::fromLatin1(r.prompt), value});
                   MenuStep(m, run, F(m).*r.item, QStringLiteral(", \"%1\"").arg(value));
                 }});
  }

  c.push_back({"move the prescription (View > Move Rx or Edit > Move > Rx)", 2,
               [](Machine& m, const Step& s, StepRun& run) {
                 run.arms = {Armed::MoveRxArmed};
                 // An odd draw 0 goes through View, an even one through Edit; either may arm the
                 // same mode.
                 MenuStep(m, run, s.draw[0] % 2 ? F(m).MenuViewMove : F(m).MenuEditMoveRx);
               }});

  c.push_back({"vertex of the current surface to the centre (Ctrl+V)", 1, [](Machine& m, const Step&, StepRun& run) {
                 run.text = "Ctrl+V";
                 Shortcut(m, Qt::Key_V, Qt::ControlModifier);
               }});

  c.push_back({"prescription from the cursor to the centre (Ctrl+W)", 1, [](Machine& m, const Step&, StepRun& run) {
                 run.text = "Ctrl+W";
                 run.arms = {Armed::CenterOnCursorArmed};
                 Shortcut(m, Qt::Key_W, Qt::ControlModifier);
               }});

  c.push_back({"click on the drawing", 10, [](Machine& m, const Step& s, StepRun& run) {
                 QWidget* picture = m.w().window->widgetFor(&F(m).Plot);
                 // One draw in four (draw 0 divisible by 4) is a right click.
                 const bool right = s.draw[0] % 4 == 0;
                 const QPoint at = PointIn(picture, s.draw[1], s.draw[2]);
                 run.text = QStringLiteral("%1 click on the drawing at (%2, %3)")
                                .arg(right ? QStringLiteral("right") : QStringLiteral("left"))
                                .arg(at.x())
                                .arg(at.y());
                 // A click on a plot may set the swept value there; the user answers as drawn.
                 const Choice& a = Pick(kYesNo, s.draw[3]);
                 // Each of these questions gets the same drawn answer, whichever of them the click
                 // raises.
                 for (const char* q : {"Reset ", "The original system focal length", "Do you wish to pick a medium"})
                   run.answers.push_back({QString::fromLatin1(q), a.answer});
                 // Only a left click completes armed moves; a right click may instead start a
                 // measure.
                 run.completesMoves = !right;
                 if (right) run.arms = {Armed::MeasurePending};  // the first point of a measure
                 // The pointer is moved to the spot first, so the widget sees the position before
                 // the click.
                 QTest::mouseMove(picture, at);
                 Pump(1);
                 QTest::mouseClick(picture, right ? Qt::RightButton : Qt::LeftButton, {}, at);
                 Pump();
               }});

  c.push_back({"[+] / [-]", 3, [](Machine& m, const Step&, StepRun& run) {
                 auto* expand = qobject_cast<QPushButton*>(m.w().window->widgetFor(&F(m).CommandExpand));
                 // The caption is read before the click, so the text names the button as it was
                 // when pressed.
                 run.text = "[" + F(m).CommandExpand.caption() + "]";
                 if (!expand || !expand->isEnabled() || !expand->isVisible()) {
                   run.text += QStringLiteral(" (not offered)");
                   run.skipped = true;
                   return;
                 }
                 QTest::mouseClick(expand, Qt::LeftButton);
                 Pump();
               }});

  c.push_back({"Trace > Axial & Oblique", 8,
               [](Machine& m, const Step&, StepRun& run) { MenuStep(m, run, F(m).MenuTraceAxialOblique); }});

  c.push_back({"XY Plot > Plot", 3, [](Machine& m, const Step& s, StepRun& run) {
                 // Draw 0 answers every question whose prompt starts with "Maintain ".
                 const Choice& a = Pick(kYesNo, s.draw[0]);
                 // The coupling questions of the sweep, answered alike.
                 run.answers.push_back({QStringLiteral("Maintain "), a.answer});
                 MenuStep(m, run, F(m).MenuPlotPlot, QStringLiteral(" (%1)").arg(QLatin1String(a.name)));
               }});

  c.push_back({"a pupil plot", 2, [](Machine& m, const Step& s, StepRun& run) {
                 // An odd draw 0 picks one pupil plot, an even one the other.
                 MenuStep(m, run, s.draw[0] % 2 ? F(m).MenuPlotHL : F(m).MenuPlotHTanU);
               }});

  c.push_back({"Trace > Spot Diagram", 2,
               [](Machine& m, const Step&, StepRun& run) { MenuStep(m, run, F(m).MenuTraceSpotParaxial); }});

  c.push_back({"View > vlView or Refresh", 2, [](Machine& m, const Step& s, StepRun& run) {
                 // An odd draw 0 picks vlView, an even one Refresh.
                 MenuStep(m, run, s.draw[0] % 2 ? F(m).MenuViewvlView : F(m).MenuViewRefresh);
               }});

  c.push_back({"exit", 3, [](Machine& m, const Step& s, StepRun& run) {
                 const Choice& exit = Pick(kYesNo, s.draw[0]);
                 const Choice& save = Pick(kYesNoCancel, s.draw[1]);
                 // An odd draw 2 uses the close box, an even one File > Exit.
                 const bool closeBox = s.draw[2] % 2 == 1;
                 run.answers.push_back({QStringLiteral("Are you sure you want to exit"), exit.answer});
                 run.answers.push_back({kSaveChanges, save.answer});
                 run.text = QStringLiteral("%1 (exit? %2; save changes? %3)")
                                .arg(QLatin1String(kWayOut[closeBox ? 1 : 0]), QLatin1String(exit.name),
                                     QLatin1String(save.name));
                 // Whether there were unsaved edits is read before the exit, because a restart
                 // replaces the window and its state: RxModified of -1 or an enabled File > Save
                 // counts.
                 const bool wasModified = m.w().state.catalogue.RxModified == -1 || F(m).MenuFileSave.enabled();
                 if (closeBox) {
                   m.w().window->close();
                   Pump();
                 } else if (!Menu(m, F(m).MenuFileExit)) {
                   run.text += QStringLiteral(" (not offered)");
                   run.skipped = true;
                   return;
                 }
                 // If the exit was declined or cancelled, the program goes on and nothing is
                 // restarted.
                 if (!m.w().state.app.Ended) return;
                 // Edits count as dropped only when some existed and the answer to saving them was
                 // No; the next start must then show the stored prescription.
                 run.droppedEditsAtExit = wasModified && save.answer == vbNo;
                 run.text += QStringLiteral("; start again");
                 // The program ended by itself, so the restart needs no kill teardown.
                 m.restart(false);
                 run.restarted = true;
               }});

  c.push_back({"the program killed and started again", 1, [](Machine& m, const Step&, StepRun& run) {
                 run.text = "kill the program; start again";
                 // Restarted as killed: the window and files are torn down without the program's
                 // own exit.
                 m.restart(true);
                 run.restarted = true;
               }});
  return c;
}

}  // namespace

const std::vector<StepKind>& Catalogue() {
  // Built once on first use and shared by all machines; a Step's kind is an index into it, so the
  // order of the catalogue fixes what a recorded step replays.
  static const std::vector<StepKind> catalogue = MakeCatalogue();
  return catalogue;
}

Step DrawStep(std::mt19937_64& rng) {
  const std::vector<StepKind>& c = Catalogue();
  // The total weight is computed once. A draw r % total is walked down the weights: with weights
  // 12, 6 and 14, a value of 20 leaves 8 after the first, 2 after the second and falls in the
  // third at -12.
  static const int total = std::accumulate(c.begin(), c.end(), 0, [](int t, const StepKind& k) { return t + k.weight; });
  int at = static_cast<int>(rng() % static_cast<uint64_t>(total));
  Step s;
  for (size_t k = 0; k < c.size(); ++k) {
    at -= c[k].weight;
    if (at < 0) {
      s.kind = static_cast<int>(k);
      break;
    }
  }
  // Four more values are always taken after the kind, so each step uses five generator outputs and
  // a run depends only on its seed.
  for (uint32_t& d : s.draw) d = static_cast<uint32_t>(rng());
  return s;
}

void Settle() {
  // Closes any menus a step left open, then pumps three rounds of events.
  CloseMenus();
  for (int k = 0; k < 3; ++k) QApplication::processEvents();
}

}  // namespace vm::test::machine
