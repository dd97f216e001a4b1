// The special media's table, and a row's Medium as the traces and the edits read it: "AIR",
// "MIRROR" and "TIR" name their media exactly (letter case and blanks count); any other text is
// a glass, and no glass reflects.
#include <gtest/gtest.h>

#include "optics/special_medium_text.h"
#include "optics/working_copy.h"

namespace vm::test {
namespace {

TEST(SpecialMedia, EachMediumIsOneRowWithItsText) {
  const struct {
    SpecialMedium medium;
    const char* text;
    bool reflecting;
  } expected[] = {{SpecialMedium::Air, "AIR", false},
                  {SpecialMedium::Mirror, "MIRROR", true},
                  {SpecialMedium::Tir, "TIR", true}};
  ASSERT_EQ(engine::kSpecialMedia.size(), std::size(expected));
  for (size_t k = 0; k < std::size(expected); ++k) {
    SCOPED_TRACE(expected[k].text);
    const engine::SpecialMediumRow& row = engine::kSpecialMedia[k];
    EXPECT_EQ(row.medium, expected[k].medium);
    EXPECT_EQ(row.text, expected[k].text);
    EXPECT_EQ(engine::SpecialMediumFromText(expected[k].text), expected[k].medium);
    EXPECT_TRUE(engine::MediumIs(expected[k].text, expected[k].medium));
    EXPECT_EQ(engine::IsReflectingMedium(expected[k].text), expected[k].reflecting);
    EXPECT_EQ(optics::MediumText(expected[k].medium), QString(expected[k].text));
    EXPECT_EQ(optics::SpecialMediumOf(QString(expected[k].text)), expected[k].medium);
    EXPECT_TRUE(optics::MediumIs(QString(expected[k].text), expected[k].medium));
    EXPECT_EQ(optics::IsReflectingMedium(QString(expected[k].text)), expected[k].reflecting);
  }
}

// A Medium is compared as stored: another letter case, a blank or a glass names no special
// medium, and a working-copy row reflects only behind "MIRROR" or "TIR".
TEST(SpecialMedia, OnlyTheExactTextNamesAMedium) {
  const struct {
    Value medium;
    std::optional<SpecialMedium> named;
  } cases[] = {{Value(QString("AIR")), SpecialMedium::Air},
               {Value(QString("MIRROR")), SpecialMedium::Mirror},
               {Value(QString("TIR")), SpecialMedium::Tir},
               {Value(QString("air")), std::nullopt},
               {Value(QString("Mirror")), std::nullopt},
               {Value(QString(" TIR")), std::nullopt},
               {Value(QString("TIR ")), std::nullopt},
               {Value(QString("MIRRORS")), std::nullopt},
               {Value(QString("N-BK7")), std::nullopt},
               {Value(QString("")), std::nullopt},
               {Value::null(), std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.medium.toString().toStdString());
    const QString text = c.medium.toString();
    EXPECT_EQ(optics::SpecialMediumOf(text), c.named);
    EXPECT_EQ(engine::SpecialMediumFromText(text.toStdString()), c.named);
    const bool reflecting = c.named == SpecialMedium::Mirror || c.named == SpecialMedium::Tir;
    optics::WorkingRow w;
    w.Surf = Value(2.0);
    w.Type = Value(QString("Flat"));
    w.Medium = c.medium;
    EXPECT_EQ(optics::EngineRow(w).reflecting, reflecting);
  }
}

}  // namespace
}  // namespace vm::test
