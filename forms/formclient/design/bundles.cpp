/*
 * Holds the colour state that design areas share and answers which colour an element state or an
 * overlay is painted in. Constructing an area writes the bundles from its kind's table, and the
 * colour queries read them afterwards. Some table cells are looked up in
 * designcolors::designColors, so that array must hold the kind's colours before a table is
 * applied. The bundles are one global set: references handed out by element() and text() see what
 * a later area writes.
 */
#include "forms/formclient/design/bundles.h"

#include "forms/formclient/design/designpage.h"

namespace designbundles {

namespace {
std::array<DrawingBundle, kElementBundles + 1> bundles;  // 0 is the text bundle

DrawingBundle initial(int n) {
  DrawingBundle b;
  // The common construction's pen of bundle 5 (red) stays for both kinds.
  if (n == 5) {
    b.pen = 2;
    b.penSet = true;
  }
  return b;
}

// One row of a kind's table; -1 leaves a value as it is, and a value
// above 18 stands for the design colour at index (value - 100).
struct Row {
  int pen, background, fill;
  bool more;
};
constexpr int kAt = 100;

// Cells below 100 are colour numbers already: 15 stays 15, while 116 reads designColors[16].
// Negative cells must be filtered out first, as apply() does.
unsigned char resolve(int value) {
  return value >= kAt ? designcolors::designColors[value - kAt] : static_cast<unsigned char>(value);
}

// Sets flags but clears none, so a -1 cell keeps what an earlier area left. Bundle 5 has pen -1 in
// both tables and so keeps pen 2 from initial().
void apply(DrawingBundle& b, const Row& r) {
  if (r.pen >= 0) {
    b.pen = resolve(r.pen);
    b.penSet = true;
  }
  if (r.background >= 0) {
    b.background = resolve(r.background);
    b.backgroundSet = true;
  }
  if (r.fill >= 0) {
    b.fill = resolve(r.fill);
    b.fillSet = true;
  }
  if (r.more) b.moreSet = true;
}

constexpr Row kDisplay[kElementBundles] = {
    {0, -1, kAt + 0, false},        {6, -1, kAt + 0, false},        {15, -1, kAt + 0, false},
    {kAt + 0, 15, -1, false},       {-1, -1, kAt + 0, false},       {12, -1, kAt + 0, false},
    {kAt + 0, -1, 0, true},         {kAt + 18, -1, kAt + 0, true},  {kAt + 16, -1, kAt + 0, true},
    {kAt + 5, -1, kAt + 0, true},   {kAt + 16, -1, kAt + 0, true}};
constexpr Row kPrinter[6] = {{3, -1, kAt + 0, false},  {4, -1, kAt + 0, false},  {11, -1, kAt + 0, false},
                             {kAt + 0, 11, -1, false}, {-1, -1, kAt + 0, false}, {15, -1, kAt + 0, false}};
}  // namespace

// at() throws on an index outside 0 to 11, a negative n included, since the cast makes it huge; 0
// gives the text bundle.
DrawingBundle& element(int n) { return bundles.at(static_cast<size_t>(n)); }
DrawingBundle& text() { return bundles[0]; }

void reset() {
  for (int n = 0; n <= kElementBundles; ++n) bundles[static_cast<size_t>(n)] = initial(n);
  const unsigned char initialColors[19] = {7, 1, 2, 3, 4, 5, 6, 0, 8, 9, 10, 11, 12, 13, 14, 15, 4, 0, 0};
  std::copy(std::begin(initialColors), std::end(initialColors), designcolors::designColors);
}

void constructArea(bool printer) {
  // Runs reset() once per process, on the first construction. It has to precede setKind(), because
  // reset() overwrites the first 19 design colours.
  static const bool ready = (reset(), true);
  (void)ready;
  designcolors::setKind(printer);
  DrawingBundle& t = text();
  t.pen = designcolors::designColors[16];
  t.fill = designcolors::designColors[0];
  t.penSet = t.fillSet = true;
  if (printer) {
    for (int n = 1; n <= 6; ++n) apply(element(n), kPrinter[n - 1]);
  } else {
    for (int n = 1; n <= kElementBundles; ++n) apply(element(n), kDisplay[n - 1]);
  }
}

void setElementColours(DrawingBundle& b, int position, bool reverseImage) {
  // A position outside 0 to 18 falls back to entry 16, the default foreground.
  unsigned char pen = designcolors::designColors[position >= 0 && position < 19 ? position : 16], fill = designcolors::designColors[0];
  if (reverseImage) std::swap(pen, fill);
  b.pen = pen;
  b.fill = fill;
  b.penSet = b.fillSet = true;
}

int bundleOf(ElementState state) {
  switch (state) {
    case ElementState::outlined: return 6;
    case ElementState::inError: return 5;
    case ElementState::selected: return 4;
    case ElementState::current: return 2;
    case ElementState::dragged: return 1;
    case ElementState::typedOver: return 3;
    case ElementState::plain: break;
  }
  return 0;
}

unsigned char stateColour(ElementState state) {
  const int n = bundleOf(state);
  if (n == 4) return element(4).background;
  return n ? element(n).pen : text().pen;
}

PaintColours paintColours() {
  // Bundle 7's pen is the background's colour number; the overlay draws
  // it inverted (colour numbers 0 and 7 are white and black).
  const DrawingBundle& underline = element(7);
  const int inverted = underline.pen == 7 ? 0 : underline.pen == 0 ? 7 : underline.pen;
  return {stateColour(ElementState::selected), stateColour(ElementState::inError), element(9).pen, element(10).pen,
          text().pen, underline.penSet ? inverted : -1, element(8).penSet ? int(element(8).pen) : -1};
}

const DrawingBundle& drawingTable(bool displayArea, unsigned flags) {
  return displayArea && !(flags & 0x60u) ? element(2) : element(1);
}

}  // namespace designbundles
