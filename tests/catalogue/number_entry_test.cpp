// Numbers no stored field may hold, typed on the main window's model: a number beyond a Double,
// the words inf and nan, a number too small to read as more than 0, a denormal and a hexadecimal
// denormal, into every number cell of the surface grid for every surface type, the cells of the
// prescription list and the object boxes. Each is refused with its message before anything is
// written: the cell or box and the working copy keep the old value, and Save stores the old
// value too.
#include <gtest/gtest.h>

#include <cmath>

#include "app/main_form.h"
#include "app/table_columns.h"
#include "catalogue/catalogue_state.h"
#include "support/main_window.h"
#include "support/qt_print.h"

namespace vm {
namespace {

using test::Plane;
using test::PrescriptionBuilder;
using test::Spherical;
using test::SurfaceSpec;

const QString kRange = "0 or a number from 1E-307 to 1E+308 in size";
QString OutOfRange(const QString& caption) { return "Please enter " + kRange + " for " + caption + "."; }
QString NotANumber(const QString& caption) { return "Please enter a number for " + caption + "."; }
const QString kRadiusTooSmall = "Rc must be 0 or at least 0.0005 in size: a smaller radius cannot be traced.";
const QString kFlatIrisRc = "Leave Rc = 0 for Flats and Iris!";

// The inputs, and how each is refused: written beyond a Double, no number at all, or written
// other than 0 but too small for a stored number.
enum class Kind { TooLarge, NotANumber, TooSmall };
struct Input {
  const char* text;
  Kind kind;
};
const Input kInputs[] = {{"1e400", Kind::TooLarge},   {"-1e400", Kind::TooLarge},  {"inf", Kind::NotANumber},
                         {"nan", Kind::NotANumber},   {"1e-400", Kind::TooSmall},  {"1e-308", Kind::TooSmall},
                         {"0x1p-1074", Kind::NotANumber}};

// The surface grid's number columns: the field, the column's caption.
struct NumberColumn {
  SurfaceField field;
  const char* caption;
};
const NumberColumn kColumns[] = {{SurfaceField::Diameter, "Diameter"}, {SurfaceField::XDist, "Distance"},
                                 {SurfaceField::RofC, "Rc"},           {SurfaceField::Ecc, "Ecc"},
                                 {SurfaceField::BVal, "B-Val"},        {SurfaceField::CVal, "C-Val"},
                                 {SurfaceField::DVal, "D-Val"},        {SurfaceField::mAxis, "Tilt"},
                                 {SurfaceField::YDist, "YDist"}};

// Surface 2 of each type, with a value of its own in every number field.
SurfaceSpec Second(const QString& type) {
  const bool plane = type == "Flat" || type == "Iris";
  SurfaceSpec s = Spherical("AIR", 24, plane ? 0 : -200, 5);
  s.type = type;
  s.ecc = type == "Ellipse" ? 0.5 : type == "Hyperbola" ? 1.5 : type == "Parabola" || type == "General" ? 1 : 0;
  s.b = 1e-6;
  s.c = -2e-9;
  s.d = 3e-12;
  s.tilt = 2;
  s.ydist = 0.25;
  return s;
}

class TypedNumbers : public ::testing::Test {
 protected:
  void show(const PrescriptionBuilder& rx) {
    w_.show(rx);
    form_.MenuFileSave.setEnabled(false);  // the boxes were filled from code
  }
  db::Database& db() { return *state_.app.ProgramDb; }
  Value working(int surf, SurfaceField f) {
    return db().scalar(QStringLiteral("SELECT [%1] FROM [Rx Detail Temp] WHERE Surf = ?").arg(app::FieldName(f)), {surf});
  }
  Value stored(const QString& rx, int surf, SurfaceField f) {
    return db().scalar(
        QStringLiteral("SELECT [%1] FROM [Rx Detail] WHERE RxName = ? AND Surf = ?").arg(app::FieldName(f)), {rx, surf});
  }
  Value record(const QString& rx, RxField f) {
    return db().scalar(QStringLiteral("SELECT [%1] FROM [Rx] WHERE RxName = ?").arg(app::FieldName(f)), {rx});
  }
  template <class Box>
  bool typeAndLeave(Box& box, const QString& text) {
    EXPECT_TRUE(box.setFocus());
    box.userEdit(text);
    return form_.TextSurf.setFocus();
  }

  test::MainWindow w_;
  AppState& state_ = w_.state;
  ScriptedDialogs& dialogs_ = w_.dialogs;
  MainForm& form_ = w_.form;
  forms::DataGrid& grid_ = w_.form.GridDetail;
};

// Every input into every number cell of surface 2, for each of the seven surface types: the
// message, the cursor kept in the cell, the cell's text and the working copy as before; Save
// then stores the old values. (A Flat's or an Iris's radius refuses the first key typed.)
TEST_F(TypedNumbers, EveryNumberCellOfEverySurfaceTypeRefusesNumbersNoFieldMayHold) {
  for (const QString type : {"Sphere", "Flat", "Iris", "Ellipse", "Parabola", "Hyperbola", "General"}) {
    SCOPED_TRACE(type.toStdString());
    const QString name = "Kinds " + type;
    show(PrescriptionBuilder(name)
             .surface(Spherical("N-BK7", 24, 50, 0))
             .surface(Second(type))
             .surface(Plane("Flat", "AIR", 24, 40)));
    std::vector<Value> before;
    for (const NumberColumn& c : kColumns) before.push_back(working(2, c.field));
    for (size_t k = 0; k < std::size(kColumns); ++k) {
      const NumberColumn& c = kColumns[k];
      const int col = app::GridPosition(c.field);
      for (const Input& in : kInputs) {
        SCOPED_TRACE(std::string(c.caption) + " " + in.text);
        dialogs_.clear();
        grid_.userMove(1, col);
        const QString shown = grid_.column(col).text();
        grid_.userEdit(in.text);
        grid_.userMove(1, app::GridPosition(SurfaceField::Medium));
        const bool planeRadius = c.field == SurfaceField::RofC && (type == "Flat" || type == "Iris");
        QString want = in.kind == Kind::NotANumber ? NotANumber(c.caption) : OutOfRange(c.caption);
        if (c.field == SurfaceField::RofC && in.kind == Kind::TooSmall) want = kRadiusTooSmall;
        if (planeRadius) want = kFlatIrisRc;
        EXPECT_EQ(dialogs_.messages(), QStringList{want});
        EXPECT_EQ(working(2, c.field), before[k]);
        EXPECT_EQ(grid_.cellText(1, col), shown);
        EXPECT_FALSE(grid_.editing());
        if (!planeRadius) {
          EXPECT_EQ(grid_.row(), 1);
          EXPECT_EQ(grid_.col(), col);  // the cursor stays in the refused cell
        }
      }
    }
    dialogs_.clear();
    form_.MenuFileSave_Click();
    EXPECT_EQ(dialogs_.messages(), QStringList{});
    for (size_t k = 0; k < std::size(kColumns); ++k) {
      SCOPED_TRACE(kColumns[k].caption);
      EXPECT_EQ(stored(name, 2, kColumns[k].field), before[k]);
    }
  }
}

// The limits themselves, and what may still be typed: the smallest and largest storable numbers,
// a fraction, and a fraction whose value cannot be stored.
TEST_F(TypedNumbers, NumbersWithinTheRangeAreStoredAndAFractionIsJudgedByItsValue) {
  show(PrescriptionBuilder("Limits")
           .surface(Spherical("N-BK7", 24, 50, 0))
           .surface(Second("General"))
           .surface(Plane("Flat", "AIR", 24, 40)));
  const auto type = [&](SurfaceField f, const QString& text) {
    dialogs_.clear();
    grid_.userMove(1, app::GridPosition(f));
    grid_.userEdit(text);
    grid_.userMove(1, app::GridPosition(SurfaceField::Medium));
  };
  type(SurfaceField::DVal, "1E-307");
  EXPECT_EQ(working(2, SurfaceField::DVal).number(), 1e-307);
  type(SurfaceField::CVal, "-1e308");
  EXPECT_EQ(working(2, SurfaceField::CVal).number(), -1e308);
  type(SurfaceField::XDist, "1.0000001e308");
  EXPECT_EQ(dialogs_.messages(), QStringList{OutOfRange("Distance")});
  EXPECT_EQ(working(2, SurfaceField::XDist).number(), 5);
  type(SurfaceField::BVal, "9.9e-308");
  EXPECT_EQ(dialogs_.messages(), QStringList{OutOfRange("B-Val")});
  EXPECT_EQ(working(2, SurfaceField::BVal).number(), 1e-6);
  type(SurfaceField::BVal, "0e-400");  // a zero, however written
  EXPECT_EQ(dialogs_.messages(), QStringList{});
  EXPECT_EQ(working(2, SurfaceField::BVal).number(), 0);
  type(SurfaceField::RofC, "1/4");
  EXPECT_EQ(working(2, SurfaceField::RofC).number(), 0.25);
  type(SurfaceField::RofC, "1e300/1e-300");
  EXPECT_EQ(dialogs_.messages(), QStringList{OutOfRange("Rc")});
  EXPECT_EQ(working(2, SurfaceField::RofC).number(), 0.25);
  type(SurfaceField::RofC, "1/1e307");
  EXPECT_EQ(dialogs_.messages(), QStringList{kRadiusTooSmall});
  EXPECT_EQ(working(2, SurfaceField::RofC).number(), 0.25);
}

// The range checks of the cells judge the typed value before it is stored, as the checks of
// storable numbers do: a refused eccentricity, tilt or radius is never in the working copy, and
// Save (which stores a pending value first) stores the old one.
TEST_F(TypedNumbers, ACellsOwnRangeIsCheckedBeforeTheValueIsStored) {
  show(PrescriptionBuilder("Ranges")
           .surface(Spherical("N-BK7", 24, 50, 0))
           .surface(Second("Ellipse"))
           .surface(Plane("Flat", "AIR", 24, 40)));
  struct Case {
    SurfaceField field;
    const char* typed;
    QString message;
  };
  const QString eccRules =
      "Select value for eccentricity by Surface Type as follows:\r\n\r\nSphere, Flat or Iris: e = 0\r\n"
      "Ellipse: 0 < e < 1\r\nHyperbola: e > 1\r\nParabola or General: e = 1";
  for (const Case& c : {Case{SurfaceField::Ecc, "-0.5", eccRules},
                        Case{SurfaceField::mAxis, "95", "Tilt Angle cannot exceed +/- 89 Degrees."},
                        Case{SurfaceField::RofC, "0.0001", kRadiusTooSmall}}) {
    SCOPED_TRACE(c.typed);
    const Value before = working(2, c.field);
    dialogs_.clear();
    grid_.userMove(1, app::GridPosition(c.field));
    grid_.userEdit(c.typed);
    form_.MenuFileSave_Click();  // Ctrl+S with the value still in the cell
    EXPECT_EQ(dialogs_.messages(),
              (QStringList{c.message, "The save operation may not have been successfully completed."}));
    EXPECT_EQ(working(2, c.field), before);
    EXPECT_EQ(stored("Ranges", 2, c.field), before);
  }
}

// The list's Red nm and Blue nm take a line of Trace > Options' red and blue menus (a number equal
// to one is stored as the line's own text); any other text is refused as the load would refuse
// it. Its number cells refuse what the surface grid refuses, and the object angle and design
// wavelength keep their ranges.
TEST_F(TypedNumbers, TheListsCellsRefuseValuesAPrescriptionCannotHold) {
  show(PrescriptionBuilder("Listed").surface(Spherical("N-BK7", 24, 50, 0)).surface(Plane("Flat", "AIR", 24, 40)));
  forms::DataGrid& list = form_.GridListing;
  struct Case {
    RxField field;
    const char* typed;
    QString message;  // empty: stored
    Value stored;     // what the record holds then; Empty: as before
  };
  const QString angleLimit = "Magnitude of object angle must be less than 90 degrees.";
  const Case cases[] = {
      {RxField::BlueNm, "abc", "Blue nm 'abc' is none of the lines of Trace > Options.", {}},
      {RxField::BlueNm, "1970.1", "Blue nm '1970.1' is none of the lines of Trace > Options.", {}},
      {RxField::RedNm, "334.1", "Red nm '334.1' is none of the lines of Trace > Options.", {}},
      {RxField::RedNm, "1e400", "Red nm '1e400' is none of the lines of Trace > Options.", {}},
      {RxField::BlueNm, "435.80", "", "435.8"},
      {RxField::RedNm, "706.5", "", "706.5"},
      {RxField::Xo, "1e400", OutOfRange("Xo"), {}},
      {RxField::Yo, "-1e400", OutOfRange("Yo"), {}},
      {RxField::SFactor, "inf", NotANumber("SFactor"), {}},
      {RxField::RelD, "1e-308", OutOfRange("RelD"), {}},
      {RxField::ObjectHeight, "1e-400", OutOfRange("Object Height"), {}},
      {RxField::ObjectAngle, "0x1p-1074", NotANumber("Object Angle"), {}},
      {RxField::ObjectAngle, "95", angleLimit, {}},
      {RxField::Xo, "12.5", "", 12.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(app::FieldName(c.field).toStdString() + " " + c.typed);
    dialogs_.clear();
    const Value before = record("Listed", c.field);
    list.userMove(list.row(), app::Position(c.field));
    list.userEdit(c.typed);
    list.userMove(list.row(), app::Position(RxField::Description));
    EXPECT_EQ(dialogs_.messages(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    EXPECT_EQ(record("Listed", c.field), c.stored.isEmpty() ? before : c.stored);
    if (!c.message.isEmpty()) {
      EXPECT_EQ(list.col(), app::Position(c.field));
    }
  }
}

// The object boxes: a distance, angle or height no field may hold is refused with its message as
// the box is left, the box shows the stored value again and keeps the focus; Save stores the
// old values. The zone takes no number too small to be stored.
TEST_F(TypedNumbers, TheObjectBoxesRefuseNumbersNoFieldMayHold) {
  show(PrescriptionBuilder("Boxed")
           .object(250, 2)
           .surface(Spherical("N-BK7", 24, 50, 0))
           .surface(Plane("Flat", "AIR", 24, 40)));
  struct Box {
    forms::TextBox& box;
    const char* caption;
    const char* shown;
  };
  for (const Input& in : kInputs) {
    for (const Box& b : {Box{form_.TextObjectDistance, "Obj Dist", "250"}, Box{form_.TextObjectHeight, "Obj Height", "2"}}) {
      SCOPED_TRACE(std::string(b.caption) + " " + in.text);
      dialogs_.clear();
      const bool left = typeAndLeave(b.box, in.text);
      if (in.kind == Kind::NotANumber) {
        // No number at all: the distance is an object at infinity, the height is stored as 0 by
        // Save (the boxes' own rules); put back for the next input.
        EXPECT_TRUE(left);
        EXPECT_EQ(dialogs_.messages(), QStringList{});
        b.box.setText(b.shown);
        if (&b.box == &form_.TextObjectDistance) form_.TextObjectHeight.setText("2");
        continue;
      }
      EXPECT_FALSE(left);
      EXPECT_EQ(dialogs_.messages(), QStringList{OutOfRange(b.caption)});
      EXPECT_EQ(b.box.text(), b.shown);
      EXPECT_TRUE(b.box.hasFocus());
      EXPECT_TRUE(form_.TextSurf.setFocus());
    }
  }
  dialogs_.clear();
  form_.MenuFileSave_Click();
  EXPECT_EQ(dialogs_.messages(), QStringList{});
  EXPECT_EQ(record("Boxed", RxField::ObjectDist).toString(), "250");
  EXPECT_EQ(record("Boxed", RxField::ObjectHeight).number(), 2);

  // The angle of an object at infinity.
  show(PrescriptionBuilder("Angled").objectAtInfinity(5).surface(Spherical("N-BK7", 24, 50, 0)).surface(
      Plane("Flat", "AIR", 24, 40)));
  for (const Input& in : kInputs) {
    SCOPED_TRACE(std::string("Obj Angle ") + in.text);
    dialogs_.clear();
    EXPECT_FALSE(typeAndLeave(form_.TextObjectAngle, in.text));
    if (in.kind == Kind::NotANumber) {
      EXPECT_EQ(dialogs_.messages(), QStringList{});  // the box's own rule: no message for text
      form_.TextObjectAngle.setText("5");
    } else {
      EXPECT_EQ(dialogs_.messages(), QStringList{OutOfRange("Obj Angle")});
      EXPECT_EQ(form_.TextObjectAngle.text(), "5");
    }
    EXPECT_TRUE(form_.TextObjectAngle.hasFocus());
    EXPECT_TRUE(form_.TextSurf.setFocus());
  }
  form_.MenuFileSave_Click();
  EXPECT_EQ(record("Angled", RxField::ObjectAngle).number(), 5);

  form_.TextZone.setVisible(true);  // as the trace display shows it
  for (const char* bad : {"1e-308", "1e-400", "1e400"}) {
    SCOPED_TRACE(bad);
    dialogs_.clear();
    EXPECT_FALSE(typeAndLeave(form_.TextZone, bad));
    EXPECT_EQ(dialogs_.messages(), QStringList{"The zone value entered is not admissible!"});
  }
}

// The design wavelength box keeps its range of 200 to 2000 nm: every input is told with the
// range's message and replaced by the nearer end (a number beyond a Double by 2000); Save stores
// that, never a number no field may hold.
TEST_F(TypedNumbers, TheDesignWavelengthBoxKeepsItsRange) {
  show(PrescriptionBuilder("Waved").surface(Spherical("N-BK7", 24, 50, 0)).surface(Plane("Flat", "AIR", 24, 40)));
  for (const Input& in : kInputs) {
    SCOPED_TRACE(in.text);
    dialogs_.clear();
    EXPECT_FALSE(typeAndLeave(form_.ComboDesignNM, in.text));
    EXPECT_EQ(dialogs_.messages(), QStringList{"Custom wavelengths must be within the range from 200 to 2,000 nm"});
    EXPECT_EQ(form_.ComboDesignNM.text(), in.kind == Kind::TooLarge ? "2000" : "200");
  }
  form_.MenuFileSave_Click();
  EXPECT_EQ(record("Waved", RxField::DesignNm).number(), 200);
}

}  // namespace
}  // namespace vm
