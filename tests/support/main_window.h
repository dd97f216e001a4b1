#pragma once
// The main window of a test, as the start leaves it without running the start: a fresh data
// folder with the program database open and the data file linked, scripted dialogs (real boxes
// on request), an AppState built on them, and a main-window model of one layout that is the active window, with its
// drawing on a white canvas of its own and its data controls on the program database.
//
//   test::MainWindow w;                       // Medium layout
//   w.show(PrescriptionBuilder("PC")...);     // in the working copy, the list on its row
//   display::DrawRx(w.state, w.form, cur);
//   EXPECT_TRUE(w.state.skippedSteps.empty());
#include <memory>

#include "app/app_state.h"
#include "app/layout_preset.h"
#include "platform/db/database.h"
#include "platform/canvas.h"
#include "platform/scripted_dialogs.h"
#include "support/data_folder.h"
#include "support/prescription_builder.h"
#include "support/shown_dialogs.h"

namespace vm::test {

class MainWindow {
 public:
  explicit MainWindow(app::LayoutSize size = app::LayoutSize::Medium);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Puts the prescription into [Rx], [Rx Detail] and the working copy with its indices, shows it
  // in the object boxes and moves the list to its row, as choosing it in the list leaves them
  // (the list's row change, which would load it again, does not run).
  void show(const PrescriptionBuilder& rx);
  // The same for a prescription already stored in [Rx] (a library one): copied into the working
  // copy as the program copies it, with the catalogue's indices at 587.6, 656.3 and 486.1 nm.
  void showStored(const QString& rxName);
  // The list's current row, field by column.
  Value listing(int column) const;
  // The program database (the lens & glass data file attached), a value read from it, and how
  // many rows of the prescription `name` a table holds.
  db::Database& db() const { return *state.app.ProgramDb; }
  Value scalar(const QString& sql, const db::Params& params = {}) const { return db().scalar(sql, params); }
  double rowsOf(const QString& table, const QString& name) const {
    return scalar(QStringLiteral("SELECT count(*) FROM [%1] WHERE RxName = ?").arg(table), {name}).number();
  }

  DataFolder folder;
  ShownDialogs dialogs;  // scripted; showBoxes(true) shows real modal boxes too
  AppState state{dialogs};
  Canvas plot;
  // The window model, held apart so that a test that only hands it on needs no main_form.h.
  std::unique_ptr<MainForm> ownForm;
  MainForm& form;
};

}  // namespace vm::test
