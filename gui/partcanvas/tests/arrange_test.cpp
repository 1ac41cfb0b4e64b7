// The align, size-alike and space commands over rectangles in selection
// order: each case gives the selection, the anchor and the rectangles and
// order expected afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/partcanvas/arrange/arrange.h"

namespace {

// One rectangle of a test selection in short form: the corner with the smallest x and y, then
// width and height. Tests list these in selection order, input() turns them into the ArrangeInput
// that arrangeItems changes in place, and describe() writes the outcome as text to compare.
struct Box {
  int key;
  long x, y, w, h;
  // Defaulted so that plain parts can leave it out. When set, the entry can take the parent's
  // place as layout area: a box at y 20, 100 high, around parts 20 and 10 high leaves gaps of (100
  // - 30) / 3 = 23, so they start at 43 and 86.
  bool isBox = false;
};

// Leaves anchorRect untouched; a test whose anchor is outside the selection sets it afterwards.
// The default parent size enters the expected numbers: two parts 100 wide in 400 leave gaps of 200
// / 3 = 66, so they start at 66 and 232.
ArrangeInput input(const std::vector<Box>& boxes, std::optional<int> anchor, ISize parent = ISize(400, 300)) {
  ArrangeInput in;
  for (const Box& b : boxes) in.items.push_back({b.key, IRectangle(IPoint(b.x, b.y), ISize(b.w, b.h)), b.isBox});
  in.anchorKey = anchor;
  in.parentSize = parent;
  return in;
}

// Writes the items in their present order, so a command that sorts them is checked for its order
// as well as its rectangles. The anchor and the isBox flag do not show in the text.
std::string describe(const ArrangeInput& in) {
  std::string out;
  for (const ArrangeItem& i : in.items) {
    out += std::to_string(i.key) + ":" + std::to_string(i.rect.minX()) + "," + std::to_string(i.rect.minY()) + " " +
           std::to_string(i.rect.width()) + "x" + std::to_string(i.rect.height()) + ";";
  }
  return out;
}

struct Case {
  const char* what;
  unsigned long command;
  std::vector<Box> boxes;
  // May be empty or name a key that no box has, which stands for an anchor outside the selection.
  std::optional<int> anchor;
  // Arranged does not mean that a rectangle changed: same size on the anchor alone still gives it.
  // Unmoved is expected where the parts, 300 + 200 wide, exceed the parent's 400.
  ArrangeResult result;
  const char* expected;  // key:x,y wxh; in the order afterwards
  std::optional<IRectangle> anchorRect = std::nullopt;  // an anchor not selected
};

// Three parts of different sizes in a loose diagonal.
const std::vector<Box> kThree = {{1, 10, 10, 40, 20}, {2, 70, 50, 20, 30}, {3, 30, 100, 60, 10}};

TEST(Arrange, CommandsGiveTheRectanglesAndOrderExpected) {
  // The gaps are whole numbers. In the tie case parts 1 and 3 both end at 100; part 1 comes first
  // and stays, so part 3 goes between: (90 - 10 - 5) / 2 = 37 puts it at 47. Where a part lies
  // outside the box, the box is spread like any other part: (300 - 130) / 4 = 42.
  const Case cases[] = {
      {"min y on the anchor", editcmd::kAlignBottom, kThree, 2, ArrangeResult::Arranged,
       "1:10,50 40x20;2:70,50 20x30;3:30,50 60x10;"},
      {"max y on the anchor", editcmd::kAlignTop, kThree, 2, ArrangeResult::Arranged,
       "1:10,60 40x20;2:70,50 20x30;3:30,70 60x10;"},
      {"centres y: halves truncate", editcmd::kAlignMiddle, kThree, 1, ArrangeResult::Arranged,
       "1:10,10 40x20;2:70,5 20x30;3:30,15 60x10;"},
      {"min x on the anchor", editcmd::kAlignLeft, kThree, 3, ArrangeResult::Arranged,
       "1:30,10 40x20;2:30,50 20x30;3:30,100 60x10;"},
      {"max x on the anchor", editcmd::kAlignRight, kThree, 1, ArrangeResult::Arranged,
       "1:10,10 40x20;2:30,50 20x30;3:-10,100 60x10;"},
      {"centres x", editcmd::kAlignCenter, kThree, 3, ArrangeResult::Arranged,
       "1:40,10 40x20;2:50,50 20x30;3:30,100 60x10;"},
      {"same width", editcmd::kSameWidth, kThree, 3, ArrangeResult::Arranged,
       "1:10,10 60x20;2:70,50 60x30;3:30,100 60x10;"},
      {"same height", editcmd::kSameHeight, kThree, 2, ArrangeResult::Arranged,
       "1:10,10 40x30;2:70,50 20x30;3:30,100 60x30;"},
      {"same size", editcmd::kSameSize, kThree, 1, ArrangeResult::Arranged,
       "1:10,10 40x20;2:70,50 40x20;3:30,100 40x20;"},
      {"same size of the anchor alone changes nothing", editcmd::kSameSize, {{1, 5, 5, 10, 10}}, 1, ArrangeResult::Arranged,
       "1:5,5 10x10;"},
      {"abut in a row: sorted by x, the anchor stays", editcmd::kAbutH, kThree, 3, ArrangeResult::Arranged,
       "1:-10,10 40x20;3:30,100 60x10;2:90,50 20x30;"},
      {"abut in a column, the anchor stays", editcmd::kAbutV, kThree, 2, ArrangeResult::Arranged,
       "1:10,30 40x20;2:70,50 20x30;3:30,80 60x10;"},
      {"abut with an unselected anchor starts before it by all sizes", editcmd::kAbutV, kThree, 9, ArrangeResult::Arranged,
       "1:10,10 40x20;2:70,30 20x30;3:30,60 60x10;", IRectangle(IPoint(0, 70), ISize(5, 5))},
      {"distribute x: the outer two stay, the middle gets the integer gap", editcmd::kDistributeH,
       {{1, 0, 0, 10, 10}, {2, 100, 0, 10, 10}, {3, 20, 0, 10, 10}}, 1, ArrangeResult::Arranged,
       "1:0,0 10x10;3:50,0 10x10;2:100,0 10x10;"},
      {"distribute y with a tie on the largest maximum keeps the first", editcmd::kDistributeV,
       {{1, 0, 90, 10, 10}, {2, 0, 0, 10, 10}, {3, 0, 95, 10, 5}}, 2, ArrangeResult::Arranged,
       "2:0,0 10x10;3:0,47 10x5;1:0,90 10x10;"},
      {"space x like the anchor's gap to its neighbour", editcmd::kSpaceLikeAnchorH,
       {{1, 0, 0, 10, 10}, {2, 15, 0, 10, 10}, {3, 60, 0, 10, 10}}, 1, ArrangeResult::Arranged,
       "1:0,0 10x10;2:15,0 10x10;3:30,0 10x10;"},
      {"space y when the anchor is last uses the gap before it", editcmd::kSpaceLikeAnchorV,
       {{1, 0, 0, 10, 10}, {2, 0, 50, 10, 10}, {3, 0, 62, 10, 10}}, 3, ArrangeResult::Arranged,
       "1:0,38 10x10;2:0,50 10x10;3:0,62 10x10;"},
      {"space x with an unselected anchor: no gap", editcmd::kSpaceLikeAnchorH,
       {{1, 0, 0, 10, 10}, {2, 15, 0, 10, 10}, {3, 60, 0, 10, 10}}, std::nullopt, ArrangeResult::Arranged,
       "1:0,0 10x10;2:10,0 10x10;3:20,0 10x10;"},
      {"across the parent x: equal gaps before, between and after", editcmd::kDistributeInParentH,
       {{1, 300, 5, 100, 10}, {2, 0, 5, 100, 10}}, 1, ArrangeResult::Arranged,
       "2:66,5 100x10;1:232,5 100x10;"},
      {"across the parent with parts wider than it moves nothing", editcmd::kDistributeInParentH,
       {{1, 0, 5, 300, 10}, {2, 310, 5, 200, 10}}, 1, ArrangeResult::Unmoved,
       "1:0,5 300x10;2:310,5 200x10;"},
      {"across a group box selected last lays out inside the box", editcmd::kDistributeInParentV,
       {{1, 20, 40, 10, 10}, {2, 20, 30, 10, 20}, {9, 10, 20, 50, 100, true}}, 1, ArrangeResult::Arranged,
       "2:20,43 10x20;1:20,86 10x10;9:10,20 50x100;"},
      {"a part outside the box drops the box case; the box stays selected", editcmd::kDistributeInParentV,
       {{1, 20, 40, 10, 10}, {2, 20, 130, 10, 20}, {9, 10, 20, 50, 100, true}}, 1, ArrangeResult::Arranged,
       "9:10,42 50x100;1:20,184 10x10;2:20,236 10x20;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArrangeInput in = input(c.boxes, c.anchor);
    in.anchorRect = c.anchorRect;
    // Has to run before describe(), as it rewrites the items of in.
    EXPECT_EQ(arrangeItems(c.command, in), c.result);
    EXPECT_EQ(describe(in), c.expected);
  }
}

TEST(Arrange, FewerPartsThanACommandNeedsAreLeftAlone) {
  // Each count is still too few for its command, not the smallest that works.
  const std::pair<unsigned long, std::size_t> needs[] = {
      {editcmd::kDistributeH, 2}, {editcmd::kSpaceLikeAnchorV, 2}, {editcmd::kAbutH, 1}, {editcmd::kAlignLeft, 0}, {editcmd::kDistributeInParentV, 0}};
  for (const auto& [command, count] : needs) {
    SCOPED_TRACE(command);
    std::vector<Box> boxes(kThree.begin(), kThree.begin() + static_cast<long>(count));
    ArrangeInput in = input(boxes, 1);
    // Taken before the call, since a refusal must leave both rectangles and order as they were.
    const std::string before = describe(in);
    EXPECT_EQ(arrangeItems(command, in), ArrangeResult::Refused);
    EXPECT_EQ(describe(in), before);
  }
  ArrangeInput in = input(kThree, 1);
  // Three parts and a selected anchor are present, so the refusal here comes from the command
  // number alone.
  EXPECT_EQ(arrangeItems(16509, in), ArrangeResult::Refused);
}

TEST(Arrange, AlignOnACursoredGlassOutsideTheSelectionMovesEverySelectedPart) {
  ArrangeInput in = input(kThree, 7);
  // Key 7 matches no item, so the edge at x 5 can come only from this rectangle. With a selected
  // anchor, that part would keep its place; here all three move in x and keep y and size.
  in.anchorRect = IRectangle(IPoint(5, 0), ISize(1, 1));
  EXPECT_EQ(arrangeItems(editcmd::kAlignLeft, in), ArrangeResult::Arranged);
  EXPECT_EQ(describe(in), "1:5,10 40x20;2:5,50 20x30;3:5,100 60x10;");
}

}  // namespace
