// The table of the fifteen lines: captions, wavelengths, catalogue columns and the number
// texts stored for the red and blue lines.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "optics/engine/spectral_lines.h"

using namespace vm::engine;

// Taking the column from the caption's first four characters trimmed, each line must have a
// caption of at least ten characters, and looking up either its caption or its column must give
// back its own index, so no earlier row can share either text.
TEST(SpectralLines, ColumnIsTheCaptionsFirstFourCharactersTrimmed) {
  for (int i = 0; i < kLineCount; ++i) {
    const auto& line = kSpectralLines[i];
    SCOPED_TRACE(std::string(line.caption));
    EXPECT_EQ(QString::fromUtf8(line.caption.data(), 4).trimmed().toStdString(), line.column);
    EXPECT_GE(line.caption.size(), 10u);
    EXPECT_EQ(LineByCaption(line.caption), i);
    EXPECT_EQ(LineByColumn(line.column), i);
  }
}

TEST(SpectralLines, WavelengthAndNumberTextFollowTheCaption) {
  for (int i = 0; i < kLineCount; ++i) {
    const auto& line = kSpectralLines[i];
    SCOPED_TRACE(std::string(line.caption));
    // The first six characters hold the wavelength, as " 656.3" or "1014.0"; trimmed and parsed,
    // they must equal nm.
    const QString number = QString::fromUtf8(line.caption.data(), 6).trimmed();
    EXPECT_FLOAT_EQ(line.nm, number.toFloat());
    // The plain number: "656.3", and "1014" for 1014.0.
    EXPECT_EQ(LineNumberText(i), QString::number(number.toDouble()).toStdString());
    // Wavelengths strictly rise down the table, so a line's index also orders it by wavelength.
    if (i > 0) {
      EXPECT_GT(line.nm, kSpectralLines[i - 1].nm);
    }
  }
  // Index 12 holds 1014.0, which prints without its decimals; an index below 0 or from 15 on gives
  // an empty text.
  EXPECT_EQ(LineNumberText(12), "1014");
  EXPECT_EQ(LineNumberText(1), "365");
  EXPECT_EQ(LineNumberText(-1), "");
  EXPECT_EQ(LineNumberText(15), "");
}

TEST(SpectralLines, UnknownTextsNameNoLine) {
  // A caption matches only in full: a bare number, a changed letter case, an added trailing blank
  // or a non-line text all give -1.
  for (const char* text : {"", "550", "587.6", " 587.6 helium d", " 587.6 Helium d ", "587",
                           "[Glass Catalog]", "Medium"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(LineByCaption(text), -1);
  }
  EXPECT_EQ(LineByColumn("587"), 7);
  EXPECT_EQ(LineByColumn("587.6"), -1);
  EXPECT_EQ(LineByColumn(" 587"), -1);
}

// Red items are counted from kRedFirstLine, so a red item index needs that offset to reach its
// table line, while blue items index the table directly.
TEST(SpectralLines, DefaultItemsAreTheHydrogenLines) {
  EXPECT_EQ(kSpectralLines[kDefaultBlueItem].caption, " 486.1 Hydrogen F");
  EXPECT_EQ(kSpectralLines[kDefaultRedItem + kRedFirstLine].caption, " 656.3 Hydrogen C");
  EXPECT_EQ(kSpectralLines[kDesignFallbackLine].caption, " 587.6 Helium d");
  EXPECT_EQ(kSpectralLines[kBlueItemCount - 1].caption, "1014.0 Mercury t ");
  EXPECT_EQ(kSpectralLines[kRedFirstLine].caption, " 404.7 Mercury h");
}
