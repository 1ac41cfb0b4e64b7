// The delimited texts of a record, and the area colour and font tables of
// the calendar and graph parts, read from their record lists.
#include <gtest/gtest.h>

#include "runtime/partrun/persistent/areastyles.h"
#include "runtime/partrun/persistent/pcontrolbase.h"

namespace partrun {
namespace {

// A delimited text gives back what the designer escaped in it: its "&",
// its line ends, and an "&%" inside it; another "&" stands for itself.
TEST(RecordTexts, EscapesOfTheDesignerAreTurnedBack) {
  const struct {
    const char* record;
    const char* text;
  } cases[] = {
      {"%&Save &# exit&% 7 ", "Save & exit"}, {"%&one&ntwo&rthree&% 7 ", "one\ntwo\rthree"},
      {"%&50&#% off&% 7 ", "50&% off"},        {"%&x&y&% 7 ", "x&y"},
      {"%&&% 7 ", ""},                          {"%&ends &&% 7 ", "ends &"},
  };
  for (const auto& c : cases) {
    RecordReader reader(c.record);
    EXPECT_EQ(std::string(reader.text()), c.text) << c.record;
    EXPECT_EQ(reader.unsignedNumber(), 7u) << c.record;
  }
}

TEST(AreaColors, EntriesKeepTheirColourOrTheDefault) {
  AreaColors colors(kGraphColorAreas);
  colors.setEntry(0, 0x00FF8000);
  colors.setEntry(1, 0x10FF8000);
  EXPECT_FALSE(colors.isDefault(0));
  EXPECT_EQ(colors.color(0), IColor(255, 128, 0));
  EXPECT_TRUE(colors.isDefault(1));
  EXPECT_TRUE(colors.isDefault(kGraphColorAreas));  // past the last area
  EXPECT_EQ(colors.color(kGraphColorAreas), IColor(0, 0, 0));
}

TEST(AreaColors, ReadsTheFlaggedListAndRefusesAShortOne) {
  AreaColors colors(2);
  RecordReader list("3 0 16744448 1 255 0 65280 ");  // the third entry lies past the table
  colors.read(list);
  EXPECT_EQ(colors.color(0), IColor(255, 128, 0));
  EXPECT_FALSE(colors.isDefault(0));
  EXPECT_TRUE(colors.isDefault(1));
  EXPECT_EQ(colors.color(1), IColor(0, 0, 255));

  AreaColors other(17);
  RecordReader shortList("4000000000 0 1 ");
  EXPECT_THROW(other.read(shortList), PControl::ExBadPersistentData);

  // A value is kept as stored (its own top byte keeps the default too); the
  // count is signed, and one below 1 lists nothing.
  AreaColors stored(2);
  RecordReader marked("2 0 -1 0 255 -2 7 ");
  stored.read(marked);
  EXPECT_TRUE(stored.isDefault(0));
  EXPECT_FALSE(stored.isDefault(1));
  EXPECT_EQ(stored.color(1), IColor(0, 0, 255));
  stored.read(marked);
  EXPECT_EQ(marked.unsignedNumber(), 7u);
  AreaFonts fonts(1);
  RecordReader none("-1 9 ");
  fonts.read(none);
  EXPECT_EQ(none.unsignedNumber(), 9u);
}

TEST(AreaFonts, StylesNamesAndSizesByArea) {
  AreaFonts fonts(kCalendarFontAreas);
  RecordReader list("2 5 12 %&Sans&% 32 9 %&Serif&% ");
  fonts.read(list);
  struct Case {
    AreaFonts::Style bit;
    bool first, second, past;
  };
  const Case cases[] = {
      {AreaFonts::bold, true, false, true},         {AreaFonts::italic, false, false, true},
      {AreaFonts::underscore, true, false, true},   {AreaFonts::strikeOut, false, false, true},
      {AreaFonts::defaultFont, false, true, true},  {AreaFonts::optionA, false, false, true},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(fonts.has(0, k.bit), k.first) << k.bit;
    EXPECT_EQ(fonts.has(1, k.bit), k.second) << k.bit;
    EXPECT_EQ(fonts.has(kCalendarFontAreas, k.bit), k.past) << k.bit;
  }
  EXPECT_EQ(fonts.pointSize(0), 12u);
  EXPECT_EQ(fonts.faceName(1), "Serif");
  EXPECT_EQ(fonts.pointSize(kCalendarFontAreas), 0u);
  EXPECT_EQ(fonts.faceName(kCalendarFontAreas), "");

  const IFont font = applyFontEntry(fonts, 0);  // flags 0x05: bold and underlined
  EXPECT_TRUE(font.isBold());
  EXPECT_FALSE(font.isItalic());
  EXPECT_TRUE(font.isUnderscore());
  EXPECT_FALSE(font.isStrikeout());
  EXPECT_EQ(font.pointSize(), 12u);
  // Past the last area the style tests answer true, and the font follows them.
  const IFont past = applyFontEntry(fonts, kCalendarFontAreas);
  EXPECT_TRUE(past.isBold());
  EXPECT_TRUE(past.isStrikeout());
  EXPECT_TRUE(past.prefersBitmap());
  EXPECT_FALSE(past.isAntialiased());
}

// Each flag bit reaches the font, the two options with their own senses.
TEST(AreaFonts, FlagWordStylesTheFont) {
  struct Case {
    std::uint32_t flags;
    bool bold, italic, under, strike, over, smooth, bitmap;
  };
  const Case cases[] = {
      {0x00, false, false, false, false, false, true, false},
      {0x0A, false, true, false, true, false, true, false},
      {0x10, false, false, false, false, true, true, false},
      {0x40, false, false, false, false, false, false, false},
      {0x80, false, false, false, false, false, true, true},
      {0xDF, true, true, true, true, true, false, true},
  };
  for (const Case& k : cases) {
    AreaFonts fonts(1);
    fonts.setEntry(0, k.flags, 10, "Sans");
    const IFont f = applyFontEntry(fonts, 0);
    EXPECT_EQ(f.isBold(), k.bold) << k.flags;
    EXPECT_EQ(f.isItalic(), k.italic) << k.flags;
    EXPECT_EQ(f.isUnderscore(), k.under) << k.flags;
    EXPECT_EQ(f.isStrikeout(), k.strike) << k.flags;
    EXPECT_EQ(f.isOverscore(), k.over) << k.flags;
    EXPECT_EQ(f.isAntialiased(), k.smooth) << k.flags;
    EXPECT_EQ(f.prefersBitmap(), k.bitmap) << k.flags;
  }
}

}  // namespace
}  // namespace partrun
