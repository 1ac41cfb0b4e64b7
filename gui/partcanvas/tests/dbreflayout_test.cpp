// Database references: which items count, the classes they become, the part
// list and field list of creation, and the form layout of the made parts.
#include <gtest/gtest.h>

#include <vector>

#include "gui/partcanvas/dbref/dbreflayout.h"

namespace {

TEST(DatabaseReference, EitherRenderingMakesAnItemADatabaseReference) {
  EXPECT_TRUE(isDatabaseReferenceItem({"V4R2_BrowserItem", "KAPESEDBREFITEM"}));
  EXPECT_TRUE(isDatabaseReferenceItem({"DB_Multi_Test"}));
  EXPECT_FALSE(isDatabaseReferenceItem({"kapesedbrefitem"}));
  EXPECT_FALSE(isDatabaseReferenceItem({}));
}

TEST(DatabaseReference, ClassNamesUnderATargetKind) {
  struct Case {
    unsigned kind;
    const char* name;
    int answer;
    const char* after;
  };
  const Case cases[] = {
      {0, "KAPESPushButton", 1, "KAPESPushButton"},
      {1, "KAPESEntryField", 1, "KAPESSubfileEntryField"},
      {1, "KAPESPushButton", 0, "KAPESPushButton"},
      {2, "KAPESEntryField", 0, "KAPESEntryField"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.name);
    IString name(c.name);
    EXPECT_EQ(translateChildClassName(c.kind, name), c.answer);
    EXPECT_EQ(name, c.after);
  }
}

TEST(DatabaseReference, PartListAndFieldListFollowTheTranslatedWords) {
  const IString words("KAPESEntryField KAPESStaticText KAPESEntryField 0");
  EXPECT_EQ(partListFromClassNames(words), "1 KAPESEntryField 1 KAPESStaticText 1 KAPESEntryField ");
  EXPECT_EQ(fieldListIndexes(words, 3), (std::vector<long>{0, 1, 2, -1}));
  // Fewer parts made than words: the rest are null entries.
  EXPECT_EQ(fieldListIndexes(words, 1), (std::vector<long>{0, -1, -1, -1}));
  EXPECT_EQ(partListFromClassNames(IString("0 0")), "");
}

DbRefLayoutEntry part(long x, long y, long w, long h, bool glass = true) {
  return {true, glass, IPoint(x, y), ISize(w, h)};
}

std::vector<IPoint> positions(const std::vector<DbRefLayoutEntry>& entries) {
  std::vector<IPoint> out;
  for (const DbRefLayoutEntry& e : entries) out.push_back(e.position);
  return out;
}

TEST(DatabaseReference, FieldsStandInAColumnRightOfTheWidestLabel) {
  // Two (field, label) pairs as creation left them; positions are bottom-left
  // corners, y up. The first label is taller than its field.
  std::vector<DbRefLayoutEntry> entries = {part(10, 100, 80, 20), part(5, 90, 50, 30), part(10, 60, 80, 20),
                                           part(5, 60, 70, 10)};
  layOutDatabaseFields(entries);
  // Pair 1: the label centred on the field (signed half of -10 is -5); the
  // offset grows by the field's top minus the label's top (120 - 120).
  // Pair 2: its label's bottom level with the field's before, centred on it
  // after; the offset then grows by 80 - 70.
  EXPECT_EQ(positions(entries), (std::vector<IPoint>{{77, 100}, {5, 95}, {77, 60}, {5, 65}}));
}

TEST(DatabaseReference, LayoutStopsAtAPartWithoutGlassAndSkipsNullLabels) {
  std::vector<DbRefLayoutEntry> entries = {part(10, 100, 80, 20), DbRefLayoutEntry{}, part(10, 50, 80, 20),
                                           part(0, 50, 30, 20), part(10, 10, 80, 20, false), part(0, 0, 30, 20)};
  const std::vector<bool> moved = layOutDatabaseFields(entries);
  EXPECT_EQ(positions(entries),
            (std::vector<IPoint>{{32, 100}, {0, 0}, {32, 50}, {0, 50}, {10, 10}, {0, 0}}));
  EXPECT_EQ(moved, (std::vector<bool>{true, false, true, true, false, false}));
}

TEST(DatabaseReference, WithoutAnyLabelTheFieldsKeepTheirX) {
  std::vector<DbRefLayoutEntry> entries = {part(10, 100, 80, 20), DbRefLayoutEntry{}, part(40, 50, 80, 20),
                                           DbRefLayoutEntry{}};
  layOutDatabaseFields(entries);
  EXPECT_EQ(positions(entries), (std::vector<IPoint>{{10, 100}, {0, 0}, {40, 50}, {0, 0}}));
}

}  // namespace
