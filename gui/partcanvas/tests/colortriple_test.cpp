/*
 * Pins down the brightness computed from a colour's three channels, and the limit that parts dark
 * backgrounds from bright ones.
 */
#include <gtest/gtest.h>

#include "gui/partcanvas/colortriple.h"

namespace {

TEST(ColorTriple, BrightnessTruncatesJustBelowTheGrey) {
  struct Case {
    std::uint16_t r, g, b;
    unsigned expected;
  };
  // The pure colours give 124, 220 and 73, together 417 against 254 for white, so the channels
  // weigh differently and don't simply add up.
  const Case cases[] = {
      {0, 0, 0, 0},       {1, 1, 1, 0},     {128, 128, 128, 127}, {255, 255, 255, 254},
      {255, 0, 0, 124},   {0, 255, 0, 220}, {0, 0, 255, 73},      {129, 129, 129, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
    EXPECT_EQ(ColorTriple(c.r, c.g, c.b).brightness(), c.expected);
  }
}

TEST(ColorTriple, EveryGreyComesOutOneBelowItself) {
  // Starts at 1 because 0 - 1u would wrap around; black stays 0.
  for (std::uint16_t g = 1; g <= 255; ++g) EXPECT_EQ(ColorTriple(g, g, g).brightness(), g - 1u) << g;
}

TEST(ColorTriple, MidGreyIsTheLastDarkBackground) {
  // Grey 128 gives 127 and 129 gives 128, so the limit lies above 127 and at most at 128.
  EXPECT_LT(ColorTriple(128, 128, 128).brightness(), kBrightBackground);
  EXPECT_GE(ColorTriple(129, 129, 129).brightness(), kBrightBackground);
}

}  // namespace
