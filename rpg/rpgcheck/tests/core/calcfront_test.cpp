/*
 * Runs whole calculation statements through the front end and compares the messages it queues. A
 * line is copied, blank-padded, into the shared run state, where check_expression_statement finds
 * it, so the fixture rebuilds that state before a test and releases it afterwards. A second test
 * drives the line scanner directly, to pin down which text counts as an operation word and which
 * names are free-form operations.
 */
#include "rpg/rpgcheck/calc/calcfront.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/scan/interp.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/run/driver.h"

namespace rpgcheck {
namespace {

class CalcFront : public ::testing::Test {
protected:
  void SetUp() override {
    reset_run_state();
    reset_dictionary();
    // The markers have to exist before a statement is parsed, because the operand stream is built
    // with them; they are made after the dictionary reset so that the reset cannot take them away.
    make_marker_entries();
    reset_message_state();
    set_listing_wanted(true);
    state().statement = 9;
    set_listed_line(9);
  }
  void TearDown() override {
    set_listing_wanted(false);
    reset_message_state();
    reset_dictionary();
    release_run_memory();
    reset_run_state();
  }
  // Checks one statement line; gives whether it was parsed and its messages.
  std::pair<bool, std::vector<std::uint32_t>> check(const std::string& line, bool free_form) {
    // Blanking the full width first keeps the tail of a longer earlier case out of a shorter one;
    // the copy below then cuts text beyond kLineColumns instead of overrunning the buffer.
    std::memset(state().line, ' ', kLineColumns);
    std::memcpy(state().line, line.data(), std::min<std::size_t>(line.size(), kLineColumns));
    state().free_form = free_form;
    // The queue is emptied for each line, so the messages gathered below belong to this statement
    // alone.
    reset_message_state();
    expression_context context;
    const bool parsed = check_expression_statement(context, false);
    std::vector<std::uint32_t> messages;
    for (unsigned i = 0; i < pending_messages().count; ++i) messages.push_back(pending_messages().entries[i].message);
    return {parsed, messages};
  }
};

TEST_F(CalcFront, ExpressionStatementsOfBothForms) {
  struct Case {
    const char* line;
    bool free_form;
    // True means the line was taken as an expression statement, not that it is correct: `TOTAL =
    // (PRICE` gives true with one message, while a CHAIN gives false with none.
    bool parsed;
    std::vector<std::uint32_t> messages;
  };
  const Case cases[] = {
      {"     C                   EVAL      TOTAL = PRICE * QTY", false, true, {}},
      {"     C                   EVAL(H)   TOTAL = PRICE / QTY", false, true, {}},
      {"     C                   IF        A = B AND C <> D", false, true, {}},
      {"     C     KEY           CHAIN     CUSTMAST", false, false, {}},
      {"     C                   EVAL      TOTAL = (PRICE", false, true, {rpgmsg::kCloseParenExpected}},
      {"       total = price * qty;", true, true, {}},
      {"       Cust.id = CNUM;", true, true, {}},
      {"       Lines(1).item = Lines(i + 1).item + 1;", true, true, {}},
      {"       if(x = 1) or (y = 2);", true, true, {}},
      {"       Orders(n).Lines(i + 1).qty = Orders(1).Lines(2).qty;", true, true, {}},
      {"       Orders(n).Lines(1.qty = 0;", true, true, {rpgmsg::kCloseParenExpected, 1737}},
      {"     C                   EVAL      Lines(IX).QTY = 0", false, true, {}},
      {"       Lines(1). = 0;", true, true, {429}},
      {"       if %found(CUSTMAST) and not %eof;", true, true, {}},
      {"       dow i <= 10;", true, true, {}},
      {"       callp Update(Cust : 5);", true, true, {}},
      {"       chain CustKey CUSTMAST;", true, false, {}},
      {"       dsply ('Record locked');", true, false, {}},
      {"       Changed += 1;", true, false, {}},
      {"       return;", true, false, {}},
      {"       *inlr = *on;", true, true, {}},
      {"       eval total = ;", true, true, {1739}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto [parsed, messages] = check(c.line, c.free_form);
    EXPECT_EQ(parsed, c.parsed);
    // The vectors are compared in order, so a case with two messages also fixes which is queued
    // first.
    EXPECT_EQ(messages, c.messages);
  }
}

TEST_F(CalcFront, OperationWords) {
  struct Case {
    const char* text;
    bool found;
    const char* word;
  };
  const Case cases[] = {
      {"  eval(h) x = 1;", true, "eval(h)"},
      {"ON-ERROR 1211;", true, "ON-ERROR"},
      {"   ", false, ""},
      {"*inlr = *on;", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = c.text;
    init_line_scanner(text.c_str(), nullptr, 0, static_cast<int>(text.size()), kScanFreeForm);
    int position = 0, length = 0;
    EXPECT_EQ(read_operation_word(position, length), c.found);
    // The position counts from zero and the length takes in the extender: `  eval(h) x = 1;` gives
    // position 2 and length 7.
    if (c.found) { EXPECT_EQ(text.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(length)), c.word); }
  }
  EXPECT_TRUE(is_free_form_operation("XML-INTO"));
  EXPECT_FALSE(is_free_form_operation("Z-ADD"));
}

}  // namespace
}  // namespace rpgcheck
