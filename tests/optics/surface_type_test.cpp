// The surface types' table, and a row's Type as the traces read it: the eight stored texts name
// their types; any other text names none, and the row is no surface to trace (it used to be
// traced as a conic of its eccentricity).
#include <gtest/gtest.h>

#include "optics/surface_type_text.h"
#include "optics/working_copy.h"

namespace vm::test {
namespace {

TEST(SurfaceTypes, EachTypeIsOneRowWithItsTextAndLetter) {
  const struct {
    SurfaceType type;
    const char* text;
    char letter;
    bool plane;
  } expected[] = {{SurfaceType::Sphere, "Sphere", 'S', false},       {SurfaceType::Flat, "Flat", 'F', true},
                  {SurfaceType::Iris, "Iris", 'I', true},            {SurfaceType::Ellipse, "Ellipse", 'E', false},
                  {SurfaceType::Parabola, "Parabola", 'P', false},   {SurfaceType::Hyperbola, "Hyperbola", 'H', false},
                  {SurfaceType::General, "General", 'G', false},     {SurfaceType::New, "New", 0, false}};
  ASSERT_EQ(engine::kSurfaceTypes.size(), std::size(expected));
  for (size_t k = 0; k < std::size(expected); ++k) {
    SCOPED_TRACE(expected[k].text);
    const engine::SurfaceTypeRow& row = engine::kSurfaceTypes[k];
    EXPECT_EQ(row.type, expected[k].type);
    EXPECT_EQ(row.text, expected[k].text);
    EXPECT_EQ(row.letter, expected[k].letter);
    EXPECT_EQ(engine::IsPlane(row.type), expected[k].plane);
    EXPECT_EQ(optics::SurfaceTypeOf(QString(expected[k].text)), expected[k].type);
    EXPECT_EQ(optics::TypeText(expected[k].type), QString(expected[k].text));
    EXPECT_TRUE(optics::TypeIs(QString(expected[k].text), expected[k].type));
  }
}

// A working-copy row's Type as the traces take it: a stored text names its type exactly (letter
// case and blanks count); any other text, and a Type that is no text, make a row that cannot be
// read, which ends a trace as a row under construction does.
TEST(SurfaceTypes, ARowWhoseTypeNamesNoTypeIsNoSurfaceToTrace) {
  const struct {
    Value type;
    bool read;
    SurfaceType traced;
  } cases[] = {{Value(QString("Sphere")), true, SurfaceType::Sphere},
               {Value(QString("Ellipse")), true, SurfaceType::Ellipse},
               {Value(QString("Hyperbola")), true, SurfaceType::Hyperbola},
               {Value(QString("General")), true, SurfaceType::General},
               {Value(QString("New")), true, SurfaceType::New},
               {Value(QString("Spher")), false, SurfaceType::New},
               {Value(QString("sphere")), false, SurfaceType::New},
               {Value(QString(" Flat")), false, SurfaceType::New},
               {Value(QString("Conic")), false, SurfaceType::New},
               {Value(QString("")), false, SurfaceType::New},
               {Value::null(), false, SurfaceType::New},
               {Value(3.0), false, SurfaceType::New}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type.toString().toStdString());
    optics::WorkingRow w;
    w.Surf = Value(2.0);
    w.Type = c.type;
    w.Diameter = Value(20.0);
    w.R_of_C = Value(-50.0);
    w.Ecc = Value(0.5);
    const engine::SurfaceRow row = optics::EngineRow(w);
    EXPECT_EQ(row.readFailed, !c.read);
    EXPECT_EQ(row.type, c.traced);
    EXPECT_EQ(row.surf, 2);
  }
}

}  // namespace
}  // namespace vm::test
