#pragma once
// A main window holding three air-spaced singlets of N-BK7 (mm, no tilts, so the axis runs
// horizontally and every vertex lies on y = 0): surfaces 1 to 6 with the distances 0, 5, 10, 2,
// 8 and 3. The edits on the drawing are run on it as the user runs them: a command, a pointer
// movement, a click.
#include <gtest/gtest.h>

#include "app/main_form.h"
#include "app/program_db.h"
#include "display/draw_rx.h"
#include "display/drawing_state.h"
#include "support/main_window.h"
#include "support/qt_print.h"

namespace vm::test {

class DrawingEdit : public ::testing::Test {
 protected:
  static PrescriptionBuilder Triplet() {
    return PrescriptionBuilder("Three singlets")
        .dia1(25)
        .surface(Spherical("N-BK7", 25, 50, 0))
        .surface(Spherical("AIR", 25, -50, 5))
        .surface(Spherical("N-BK7", 25, 40, 10))
        .surface(Spherical("AIR", 25, -40, 2))
        .surface(Spherical("N-BK7", 25, 30, 8))
        .surface(Plane("Flat", "AIR", 25, 3));
  }
  void SetUp() override { show(Triplet()); }
  void show(const PrescriptionBuilder& rx) {
    w.show(rx);
    setListing(10, 0.0);
    setListing(11, 0.0);
    draw(1);
    w.dialogs.clear();
  }
  void draw(int surf) {
    int16_t cur = static_cast<int16_t>(surf);
    display::DrawRx(w.state, w.form, cur);
  }
  void setListing(int column, const Value& v) { w.form.GridListing.column(column).setValue(v); }
  double listing(int column) { return app::NzNum(w.listing(column)); }
  // The working copy's distance of surface n.
  double xdist(int n) {
    return w.state.app.ProgramDb->scalar("SELECT XDist FROM [Rx Detail Temp] WHERE Surf = ?", {n}).number();
  }
  double rc(int n) {
    return w.state.app.ProgramDb->scalar("SELECT R_of_C FROM [Rx Detail Temp] WHERE Surf = ?", {n}).number();
  }
  // A change of the working copy, which the surface grid then shows.
  void sql(const QString& statement) {
    app::RunSQL(w.state, statement);
    w.form.DataDetail.refresh();
  }
  // The surface grid on surface n, as a click on its row puts it there.
  void selectSurface(int n) {
    w.form.DataDetail.findFirst([n](const db::Recordset& rs) { return rs.value("Surf").number() == n; });
  }
  int currentSurface() { return static_cast<int>(app::NzNum(w.form.GridDetail.column(1).value())); }
  // The pointer moved to (x, y) from the vertex of surface s, then a left click there.
  void clickFromVertex(int s, double x, double y) {
    const float X = static_cast<float>(w.state.drawing.VertexX[static_cast<size_t>(s)] + x);
    const float Y = static_cast<float>(w.state.drawing.VertexY[static_cast<size_t>(s)] + y);
    w.form.Plot_MouseMove(0, 0, X, Y);
    w.form.Plot_MouseDown(1, 0, X, Y);
  }
  double vertexX(int s) { return w.state.drawing.VertexX[static_cast<size_t>(s)]; }

  MainWindow w;
};

}  // namespace vm::test
