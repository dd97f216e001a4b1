#pragma once
// A main window over a fresh data folder, with the library's prescriptions and the ones a test
// adds, loaded into the working copy as the list's row change would load them: the fixture of
// the lens drawing and printing tests.
#include <gtest/gtest.h>

#include <QString>
#include <map>
#include <memory>

#include "app/main_form.h"
#include "platform/canvas.h"
#include "platform/scripted_dialogs.h"
#include "support/data_folder.h"

namespace vm::test {

class LensFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads a prescription of [Rx] into the working copy with its indices at 587.6 nm, the
  // listing on its row and the object boxes from its record.
  void Load(const QString& rx);
  // A prescription record at infinity in AIR designed at 587.6 nm.
  void AddRx(const QString& rx, const char* units, const Value& sFactor);
  void AddSurface(const QString& rx, int surf, const char* type, const char* medium, double dia,
                  double r, double xDist, double tilt = 0);
  // A surface with every field of the surface table.
  struct Row {
    int surf;
    const char* type;
    const char* medium;
    double dia, r, ecc, b, c, d, tilt, xDist, yDist;
  };
  void AddRow(const QString& rx, const Row& row);

  Value listing(int column) { return form_->GridListing.column(column).value(); }

  DataFolder folder_;
  AppState state_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<MainForm> form_;
  Canvas canvas_{852, 600};
  std::map<QString, Value> index_;  // the catalogue's index at 587.6 nm by medium
};

}  // namespace vm::test
