// Per-check storage: interning in the name table, the word pool and its
// overflow to heap blocks.
#include <cstring>

#include "rpg/rpglinecheck/checkstate.h"
#include "rpg/rpglinecheck/tests/linecheckfixture.h"

namespace {

using linechecktest::at;
using linechecktest::LineCheck;

class Storage : public LineCheck {
protected:
  void SetUp() override {
    LineCheck::SetUp();
    rlc::reset_block_list();
    rlc::reset_name_table();
  }
  void TearDown() override {
    rlc::free_all_blocks();
    LineCheck::TearDown();
  }
};

TEST_F(Storage, EqualTextsShareOneRecordAndKeepTheFirstKind) {
  rlc::name_record* a = rlc::lookup_name("CUSTNO", 6, 3, 1);
  rlc::name_record* b = rlc::lookup_name("CUSTNO", 6, 4, 1);
  EXPECT_EQ(a, b);
  EXPECT_EQ(b->kind, 3);
  EXPECT_STREQ(b->text, "CUSTNO");
  EXPECT_EQ(b->length, 6);
  // Only the exact text matches, also where a longer text shares its start.
  for (const char* text : {"CU", "CUST", "CUSTNO1", "custno"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(rlc::lookup_name(text, std::strlen(text), 3, 0), nullptr);
    rlc::name_record* made = rlc::lookup_name(text, std::strlen(text), 3, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, a);
    EXPECT_EQ(rlc::lookup_name(text, std::strlen(text), 3, 0), made);
  }
  // An empty text always gets a record of its own.
  EXPECT_NE(rlc::lookup_name("", 0, 3, 1), rlc::lookup_name("", 0, 3, 1));
}

TEST_F(Storage, ARecordTakesTheFixedHeadAndItsText) {
  EXPECT_EQ(rlc::kNameHeadSize, 100u);
  const std::uint32_t before = rlc::state.pool_used;
  rlc::lookup_name("ABCDEFGH", 8, 3, 1);
  EXPECT_EQ(rlc::state.pool_used - before, (101u + 8 + 3) / 4);
}

TEST_F(Storage, ARequestThatNoLongerFitsGoesToTheHeapAndLaterSmallOnesToThePool) {
  // Fill the pool up to 8 free words.
  rlc::alloc_pool((rlc::kPoolWords - 8) * 4);
  ASSERT_EQ(rlc::state.blocks, nullptr);
  void* big = rlc::alloc_pool(40);  // 10 words: the heap
  EXPECT_NE(rlc::state.blocks, nullptr);
  EXPECT_EQ(static_cast<void*>(rlc::state.blocks + 1), big);
  const unsigned char* bytes = static_cast<unsigned char*>(big);
  EXPECT_TRUE(std::all_of(bytes, bytes + 40, [](unsigned char c) { return c == 0; }));
  void* small = rlc::alloc_pool(16);  // 4 words still fit
  EXPECT_GE(small, static_cast<void*>(rlc::state.pool));
  EXPECT_LT(small, static_cast<void*>(rlc::state.pool + rlc::kPoolWords));
  // A block freed early leaves the list; an unknown address is ignored.
  int local = 0;
  rlc::free_block(&local);
  rlc::free_block(big);
  EXPECT_EQ(rlc::state.blocks, nullptr);
}

TEST_F(Storage, ACheckLeavesNoHeapBlockBehind) {
  open({at({{6, "X"}})});
  check(1);
  EXPECT_EQ(rlc::state.blocks, nullptr);
}

}  // namespace
