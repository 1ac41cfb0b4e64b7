// The symbol stack: its bound, and the operand queries on entries.
#include <gtest/gtest.h>

#include <tuple>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/symstack.h"

namespace symstack_test {
namespace {

using namespace rpgcheck;

// Fills each slot, then pushes once more: that push returns 3 and leaves one message, and the
// count stays at the limit.
TEST(SymbolStack, TheSlotAfterTheLastIsReportedAndNeverWritten) {
  reset_message_state();
  set_listing_wanted(true);
  reset_symbol_stack(0, nullptr);
  for (int i = 0; i < kSymbolStackSlots; ++i) {
    ASSERT_EQ(push_stack_operand(source_position{7, 10, 3}, {}), 0) << i;
  }
  EXPECT_EQ(symbol_stack_count(), kSymbolStackSlots);
  EXPECT_EQ(pending_messages().count, 0u);
  EXPECT_EQ(push_stack_operand(source_position{7, 10, 3}, {}), 3);
  ASSERT_EQ(pending_messages().count, 1u);
  EXPECT_EQ(pending_messages().entries[0].message, 75u);
  EXPECT_EQ(value_at(*pending_messages().entries[0].values, 0), "STST_OFLOW");
  // After the refused push there is no top entry, although the count still says the stack is full.
  EXPECT_EQ(symbol_stack_top(), nullptr);
  EXPECT_EQ(symbol_stack_count(), kSymbolStackSlots);
  reset_symbol_stack(0, nullptr);
  EXPECT_EQ(symbol_stack_count(), 0);
  // The listing switch and the pending messages outlive the test, so both are put back for the
  // tests that follow.
  set_listing_wanted(false);
  reset_message_state();
}

TEST(SymbolStack, OverlapAndUsability) {
  reset_dictionary();
  release_run_memory();
  dict_entry* ds = lookup_symbol("DS", 2, FIELD_NAME);
  dict_entry* a = lookup_symbol("A", 1, FIELD_NAME);
  dict_entry* b = lookup_symbol("B", 1, FIELD_NAME);
  dict_entry* c = lookup_symbol("C", 1, FIELD_NAME);
  // Places the three fields in one owner by position: a is 1 to 10, b is 5 to 12, c is 11 to 20.
  // So a and b share 5 to 10, while a ends right before c begins.
  for (auto [e, from, to] : {std::tuple{a, 1u, 10u}, std::tuple{b, 5u, 12u}, std::tuple{c, 11u, 20u}}) {
    e->field().owner = ds;
    e->field().from = from;
    e->field().to = to;
  }
  EXPECT_EQ(operands_may_overlap(a, a), 1);
  EXPECT_EQ(operands_may_overlap(a, ds), 1);
  EXPECT_EQ(operands_may_overlap(a, b), 1);
  EXPECT_EQ(operands_may_overlap(a, c), 0);
  dict_entry* call = lookup_symbol("%EOF", 4, BUILTIN_CALL);
  // The same entry is asked twice with only the number changed, which shows that the number
  // decides the answer.
  call->builtin().number = 28;
  EXPECT_EQ(operand_is_usable(call), 1);
  call->builtin().number = 40;
  EXPECT_EQ(operand_is_usable(call), 0);
  dict_entry* omitted = lookup_symbol("", 0, WORKING_ENTRY);
  // For a nameless working entry the first word decides: 31 is usable, 22 is not.
  omitted->words[0] = 31;
  EXPECT_EQ(operand_is_usable(omitted), 1);
  omitted->words[0] = 22;
  EXPECT_EQ(operand_is_usable(omitted), 0);
  reset_dictionary();
  release_run_memory();
}

}  // namespace

}  // namespace symstack_test
