/*
 * Checks insertion into and search in a growing part sequence. The tests build their parts through
 * a helper that frees them before the sequence buffer, and a returned number is either the
 * zero-based place or a code for the refusal.
 */
#include "gui/partmodel/partsequence.h"

#include <gtest/gtest.h>

#include <vector>

#include "gui/partmodel/tests/partfixtures.h"

using namespace parttest;

namespace {

struct Sequence {
  PartSequence s;
  std::vector<PWindow*> made;
  ~Sequence() {
    for (PWindow* p : made) ormel::ormelFree(p, env());
    freeSequence(s);
  }
  PWindow* part() {
    made.push_back(makePart("KAPESPushButton"));
    return made.back();
  }
};

TEST(PartSequences, InsertCodesForPositionsOutsideTheSequence) {
  Sequence q;
  EXPECT_EQ(insertIntoSequence(q.part(), 1, q.s), kSequenceEmptyPosition);
  EXPECT_EQ(insertIntoSequence(q.part(), -2, q.s), kSequenceBelowMinusOne);
  EXPECT_EQ(insertIntoSequence(q.made[0], 0, q.s), 0);
  // The length is 1 here, so place 2 would leave a gap and is refused, while place 1 appends.
  EXPECT_EQ(insertIntoSequence(q.part(), 2, q.s), kSequencePastEnd);
  EXPECT_EQ(insertIntoSequence(q.made[1], 1, q.s), 1) << "the length appends";
  EXPECT_EQ(q.s.length, 2u);
}

TEST(PartSequences, FullBufferGrowsByTwentyAndShiftsEveryEntry) {
  Sequence q;
  for (int i = 0; i < 20; ++i) ASSERT_EQ(insertIntoSequence(q.part(), -1, q.s), i);
  EXPECT_EQ(q.s.maximum, 20u);
  PWindow* first = q.part();
  EXPECT_EQ(insertIntoSequence(first, 0, q.s), 0);
  EXPECT_EQ(q.s.maximum, 40u);
  ASSERT_EQ(q.s.length, 21u);
  for (std::uint32_t i = 0; i < 20; ++i) EXPECT_EQ(q.s.buffer[i + 1], q.made[i]);
  EXPECT_EQ(indexInSequence(first, q.s), 0);
  EXPECT_EQ(indexInSequence(q.made[19], q.s), 20);
}

TEST(PartSequences, SearchSkipsEntriesThatAreNoLongerObjects) {
  Sequence q;
  EXPECT_EQ(indexInSequence(nullptr, q.s), kSequenceEmpty);
  PWindow* gone = q.part();
  insertIntoSequence(gone, -1, q.s);
  insertIntoSequence(q.part(), -1, q.s);
  ormel::ormelFree(gone, env());
  // Taken out of the list so that the destructor does not free it twice; the sequence keeps the
  // stale pointer at 0.
  q.made.erase(q.made.begin());
  EXPECT_EQ(indexInSequence(gone, q.s), kSequenceNotThere);
  EXPECT_EQ(indexInSequence(q.made[0], q.s), 1);
  // Borrows the buffer of q and must not free it; its bounds 1 and 2 are answered as empty.
  PartSequence broken{1, 2, q.s.buffer};
  EXPECT_EQ(indexInSequence(q.made[0], broken), kSequenceEmpty);
  EXPECT_EQ(vpOfClassName("KAPESPushButton"), 0u);
}

}  // namespace
