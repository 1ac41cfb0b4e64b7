// The page-id bit set and the key indexes of the keyword page sets.
#include <gtest/gtest.h>

#include "forms/sheetpages/kit/notebookutil.h"

namespace {

// Ids count from 1, lowest bit first: 69 gives (69 - 1) / 32 = word 2 and remainder 4, so mask
// 0x10.
TEST(NotebookUtil, PageIdsAndBitsTurnIntoEachOther) {
  struct Row {
    unsigned id, word;
    uint32_t mask;
  } rows[] = {{1, 0, 1}, {32, 0, 0x80000000u}, {33, 1, 1}, {69, 2, 0x10}, {999, 31, 1u << 6}};
  for (const Row& r : rows) {
    unsigned word = 99;
    uint32_t mask = 0;
    bitSetPosition(r.id, word, mask);
    EXPECT_EQ(word, r.word) << r.id;
    EXPECT_EQ(mask, r.mask) << r.id;
    EXPECT_EQ(bitPosition(word, mask), r.id);
  }
  // An empty mask gives 0, which can't be mistaken for an id because ids start at 1.
  EXPECT_EQ(bitPosition(0, 0), 0u);
  // Every id of the set comes back whole.
  kwPageIdSet set{};
  for (unsigned id : {5u, 64u, 65u, 998u}) {
    unsigned w;
    uint32_t m;
    bitSetPosition(id, w, m);
    set[w] |= m;
    EXPECT_EQ(bitPosition(w, m), id);
  }
  // 64 takes the top bit of word 1, so 65 alone sets word 2.
  EXPECT_EQ(set[2], 1u);  // 65
}

TEST(NotebookUtil, CommandKeyIndexes) {
  struct Row {
    uint16_t token;
    int ca, cf;
  } rows[] = {{13, -1, -1}, {14, 0, -1}, {37, 23, -1}, {38, -1, 0}, {61, -1, 23}, {62, -1, -1}};
  // Tokens 14 to 37 map to CA indexes 0 to 23 and 38 to 61 to CF indexes 0 to 23; -1 means no such
  // key.
  for (const Row& r : rows) {
    ND_Keyword keyword{};
    keyword.token = r.token;
    EXPECT_EQ(caKeywordIndex(&keyword), r.ca) << r.token;
    EXPECT_EQ(cfKeywordIndex(&keyword), r.cf) << r.token;
  }
  EXPECT_EQ(caKeywordIndex(nullptr), -1);
  EXPECT_EQ(unknownSeparatorToken(), 228);
  EXPECT_EQ(unknownFormatToken(), 228);
  kwFunctionKeyRow table[2]{};
  table[1][4] = 3;
  // The stored 3 comes back as 1: the result is a flag, not the entry.
  EXPECT_EQ(isFunctionKeyUsed(table, 1, 4), 1);
  EXPECT_EQ(isFunctionKeyUsed(table, 0, 4), 0);
  EXPECT_EQ(isFunctionKeyUsed(table, 1, 24), 0);
}

}  // namespace
