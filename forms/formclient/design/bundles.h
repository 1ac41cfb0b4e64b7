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

// The states an element is drawn in, and the bundle each state draws the
// element's outline and marks with: plain text the text bundle (0), a
// named field under "Outline Fields" bundle 6, a field in error bundle 5,
// a selected element bundle 4 (its outline and handles), the current one
// of several selected (the anchor of alignments) bundle 2, an element
// being dragged bundle 1, one being typed over (or a new constant's
// running entry) bundle 3.
enum class ElementState { plain, outlined, inError, selected, current, dragged, typedOver };
PLAT_TEST_EXPORT int bundleOf(ElementState state);
// The colour number of the state: the selection's is bundle 4's
// background, every other state's its bundle's pen.
PLAT_TEST_EXPORT unsigned char stateColour(ElementState state);

// The colour numbers the painting takes from the bundles besides the
// states': window borders without a colour of their own (bundle 9's pen),
// help areas (bundle 10's pen), a display field's underline overlay
// (bundle 7: its pen inverted, so that it shows on the background it is
// drawn in) and its column separators (bundle 8's pen), and the printed
// page's line marks (the text bundle's pen). An overlay whose bundle no
// display area has set yet (-1) takes the colour of its field's text.
struct PaintColours {
  unsigned char selection, error, windowBorder, helpArea, pageMark;
  int underline, separator;
};
PLAT_TEST_EXPORT PaintColours paintColours();

// Back to what the module holds before any area is constructed.
PLAT_TEST_EXPORT void reset();

}  // namespace designbundles
