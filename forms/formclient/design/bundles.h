// The drawing bundles every design area shares: eleven element bundles
// and the text bundle, given their colours by each area constructed (the
// kind of file constructed last decides), and the table an area draws with.
#pragma once

#include <array>

#include "platform/win/exports.h"

// A bundle's colours are design colour numbers (those of designcolors);
// each has its own set flag, and the further pen and fill attributes one
// flag of their own.
struct DrawingBundle {
  unsigned char pen = 0, background = 0, fill = 0;
  bool penSet = false, backgroundSet = false, fillSet = false, moreSet = false;
  bool operator==(const DrawingBundle&) const = default;
};

namespace designbundles {

constexpr int kElementBundles = 11;

// Element bundle n (1 to 11) and the text bundle.
PLAT_TEST_EXPORT DrawingBundle& element(int n);
PLAT_TEST_EXPORT DrawingBundle& text();

// What a design area's construction sets: the kind's colours (background,
// entry 7, default foreground, second default), the text bundle (pen the
// default foreground, fill the background) and the element bundles of
// the kind's table. A printer file's area leaves bundles 7 to 11 alone.
PLAT_TEST_EXPORT void constructArea(bool printer);

// The element colours a bundle gives for colour position p: pen the
// colour at p, fill the background; swapped for a reverse-image field.
PLAT_TEST_EXPORT void setElementColours(DrawingBundle& bundle, int position, bool reverseImage = false);

// The bundle an area draws with: a display file's area the first unless
// flag 0x20 or 0x40 is passed, then the second; every other area the first.
PLAT_TEST_EXPORT const DrawingBundle& drawingTable(bool displayArea, unsigned flags);

// The colour numbers the painting takes from the bundles: the selection's
// outline and handles (bundle 4's background), a field in error (bundle
// 5's pen), window borders without a colour of their own (bundle 9's pen)
// and help areas (bundle 10's pen).
struct PaintColours {
  unsigned char selection, error, windowBorder, helpArea;
};
PLAT_TEST_EXPORT PaintColours paintColours();

// Back to what the module holds before any area is constructed.
PLAT_TEST_EXPORT void reset();

}  // namespace designbundles
