// The typing rules over double-byte text and the drawing bundles each kind
// of design area sets.
#include <gtest/gtest.h>

#include "forms/formclient/design/bundles.h"
#include "forms/formclient/design/typing.h"

namespace {

// Texts written with < for the shift-out marker and > for the shift-in.
std::string form(std::string s) {
  for (char& c : s) c = c == '<' ? '\x1E' : c == '>' ? '\x1F' : c;
  return s;
}
std::string readable(std::string s) {
  for (char& c : s) c = c == '\x1E' ? '<' : c == '\x1F' ? '>' : c;
  return s;
}

TEST(DesignTyping, PutsTextAndKeepsTheRunsMarked) {
  struct Case {
    const char* name;
    const char* before;
    int index;
    const char* key;
    bool doubleByte, overwrite;
    const char* after;
    int indexAfter;
  };
  const Case cases[] = {
      {"single-byte insert", "abc", 2, "x", false, false, "axbc", 3},
      {"single-byte overwrite", "abc", 2, "x", false, true, "axc", 3},
      {"overwrite at the end appends", "ab", 3, "x", false, true, "abx", 4},
      {"double-byte into single-byte text is enclosed", "ab", 2, "KK", true, false, "a<KK>b", 6},
      {"double-byte after a run joins it", "a<KK>b", 6, "LL", true, false, "a<KKLL>b", 8},
      {"double-byte at a run's start goes inside", "a<KK>b", 2, "LL", true, false, "a<LLKK>b", 5},
      {"single-byte between two double-byte characters splits the run", "<KKLL>", 4, "x", false, false,
       "<KK>x<LL>", 7},
      {"single-byte at a run's end goes after it", "<KK>", 4, "x", false, false, "<KK>x", 6},
      {"single-byte just inside a run goes before it", "a<KK>", 3, "x", false, false, "ax<KK>", 4},
      {"overwriting a run's only character takes its markers", "a<KK>b", 3, "x", false, true, "axb", 3},
      {"overwriting a second byte overwrites its character", "<KKLL>", 5, "x", false, true, "<KK>x", 6},
      {"overwriting the single byte between runs joins them", "<KK>x<LL>", 5, "MM", true, true, "<KKMMLL>", 6},
  };
  for (const Case& c : cases) {
    typing::Edit edit{form(c.before), c.index};
    typing::putText(edit, c.key, c.doubleByte, c.overwrite);
    EXPECT_EQ(readable(edit.text), c.after) << c.name;
    EXPECT_EQ(edit.index, c.indexAfter) << c.name;
  }
}

// Delete and Backspace take a double-byte character as a whole, with the
// markers of a run it leaves empty.
TEST(DesignTyping, RemovesACharacterWithItsMarkersWhereItStandsAlone) {
  struct Case {
    const char* before;
    int index;
    const char* after;
    bool one;
  };
  const Case cases[] = {
      {"abc", 2, "ac", false},
      {"<KKLL>", 2, "<LL>", false},      // the first byte of a character
      {"<KKLL>", 5, "<KK>", false},      // its second byte
      {"a<KK>b", 3, "ab", false},        // alone in its run: the markers go too
      {"<KK>x<LL>", 5, "<KKLL>", false}, // the single byte between runs joins them
      {"<KK>", 2, "", true},
      {"x", 1, "", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(typing::isOneCharacter(form(c.before)), c.one) << c.before;
    typing::Edit edit{form(c.before), c.index};
    typing::removeCharacter(edit);
    EXPECT_EQ(readable(edit.text), c.after) << c.before;
  }
}

TEST(DesignTyping, WithoutAdjustmentsTheMarkersAreLeftAlone) {
  typing::Edit edit{"ab", 2};
  typing::putText(edit, "KK", true, false, false);
  EXPECT_EQ(edit.text, "aKKb");
  EXPECT_EQ(edit.index, 4);
}

TEST(DesignTyping, LeadByteWaitsForTheNextKey) {
  typing::LeadByte lead;
  std::string first = "\x81";
  EXPECT_EQ(lead.take(first, true), 0);
  EXPECT_TRUE(lead.pending());
  std::string second = "\x40";
  EXPECT_EQ(lead.take(second, false), 1);
  EXPECT_EQ(second, "\x81\x40");
  EXPECT_FALSE(lead.pending());
  std::string plain = "a";
  EXPECT_EQ(lead.take(plain, false), 1);
  EXPECT_EQ(plain, "a");
}

TEST(DesignTyping, NewConstantInFrontOfAFieldMustLeaveItOnTheRow) {
  // A field at columns 70 to 79 on an 80-column row.
  EXPECT_TRUE(typing::fitInFront(60, 1, 70, 79, 80).fits);
  EXPECT_TRUE(typing::fitInFront(60, 1, 70, 79, 80).pushes);
  EXPECT_FALSE(typing::fitInFront(60, 2, 70, 79, 80).fits);
  // Nothing ahead: the constant itself stays on the row.
  EXPECT_TRUE(typing::fitInFront(60, 21, 0, 0, 80).fits);
  EXPECT_FALSE(typing::fitInFront(60, 22, 0, 0, 80).fits);
  // A field left of the caret is not pushed.
  EXPECT_FALSE(typing::fitInFront(60, 1, 10, 79, 80).pushes);
}

TEST(DesignBundles, EachKindSetsItsColoursAndPrinterKeepsTheDisplayOnes) {
  designbundles::reset();
  designbundles::constructArea(false);
  EXPECT_EQ(designbundles::text().pen, 4);      // green text
  EXPECT_EQ(designbundles::text().fill, 7);
  EXPECT_EQ(designbundles::element(2).pen, 6);
  EXPECT_EQ(designbundles::element(4).background, 15);
  EXPECT_EQ(designbundles::element(4).pen, 7);
  EXPECT_EQ(designbundles::element(5).pen, 2);  // left as the common construction gave it
  const DrawingBundle border = designbundles::element(9);
  EXPECT_EQ(border.pen, 4);
  EXPECT_TRUE(border.moreSet);
  EXPECT_EQ(designbundles::element(10).pen, 5);

  designbundles::constructArea(true);
  EXPECT_EQ(designbundles::text().pen, 7);
  EXPECT_EQ(designbundles::text().fill, 0);
  EXPECT_EQ(designbundles::element(1).pen, 3);
  EXPECT_EQ(designbundles::element(1).fill, 0);
  EXPECT_EQ(designbundles::element(4).background, 11);
  EXPECT_EQ(designbundles::element(6).pen, 15);
  EXPECT_EQ(designbundles::element(5).pen, 2);
  // Bundles 7 to 11 keep the display file's values.
  EXPECT_EQ(designbundles::element(9), border);
  EXPECT_EQ(designbundles::element(8).fill, 7);

  // The field variant swaps its colours for reverse image.
  DrawingBundle field;
  designbundles::setElementColours(field, 2, false);
  EXPECT_EQ(field.pen, 2);
  EXPECT_EQ(field.fill, 0);
  designbundles::setElementColours(field, 2, true);
  EXPECT_EQ(field.pen, 0);
  EXPECT_EQ(field.fill, 2);

  EXPECT_EQ(&designbundles::drawingTable(true, 0), &designbundles::element(2));
  EXPECT_EQ(&designbundles::drawingTable(true, 0x40), &designbundles::element(1));
  EXPECT_EQ(&designbundles::drawingTable(false, 0), &designbundles::element(1));
  designbundles::reset();
}

// Each state an element is drawn in takes its outline's colour from its own
// bundle, in the colours of the kind of area made last; the overlays of a
// display text keep the display's colours on a printer page made after it.
TEST(DesignBundles, EachElementStateDrawsInItsBundlesColour) {
  using designbundles::ElementState;
  const struct {
    ElementState state;
    int bundle;
    unsigned char display, printer;
  } cases[] = {
      {ElementState::plain, 0, 4, 7},       {ElementState::outlined, 6, 12, 15},
      {ElementState::inError, 5, 2, 2},     {ElementState::selected, 4, 15, 11},
      {ElementState::current, 2, 6, 4},     {ElementState::dragged, 1, 0, 3},
      {ElementState::typedOver, 3, 15, 11},
  };
  designbundles::reset();
  designbundles::constructArea(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bundle);
    EXPECT_EQ(designbundles::bundleOf(c.state), c.bundle);
    EXPECT_EQ(designbundles::stateColour(c.state), c.display);
  }
  designbundles::PaintColours display = designbundles::paintColours();
  EXPECT_EQ(display.underline, 0) << "the black background's pen inverted: white";
  EXPECT_EQ(display.separator, 0);
  EXPECT_EQ(display.pageMark, 4);
  designbundles::constructArea(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bundle);
    EXPECT_EQ(designbundles::stateColour(c.state), c.printer);
  }
  const designbundles::PaintColours printer = designbundles::paintColours();
  EXPECT_EQ(printer.underline, display.underline);
  EXPECT_EQ(printer.separator, display.separator);
  EXPECT_EQ(printer.pageMark, 7);
  // A printer page made first leaves the overlays to their texts' colour.
  designbundles::reset();
  designbundles::constructArea(true);
  EXPECT_EQ(designbundles::paintColours().underline, -1);
  EXPECT_EQ(designbundles::paintColours().separator, -1);
  designbundles::reset();
}

// The painting takes its colours from the bundles: after a printer page the
// selection is the printer's, window borders and help areas keep the
// display file's.
TEST(DesignBundles, ThePaintingTakesTheColoursOfTheLastKindsBundles) {
  struct Expected {
    unsigned char selection, error, windowBorder, helpArea;
  };
  auto expect = [](const Expected& e) {
    const designbundles::PaintColours p = designbundles::paintColours();
    EXPECT_EQ(p.selection, e.selection);
    EXPECT_EQ(p.error, e.error);
    EXPECT_EQ(p.windowBorder, e.windowBorder);
    EXPECT_EQ(p.helpArea, e.helpArea);
  };
  designbundles::reset();
  designbundles::constructArea(false);
  expect({15, 2, 4, 5});  // pale grey, red, green, cyan
  designbundles::constructArea(true);
  expect({11, 2, 4, 5});  // dark pink, red and the display's two
  designbundles::reset();
}

}  // namespace
