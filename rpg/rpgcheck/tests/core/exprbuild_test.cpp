/*
 * Parses single free-form statements and checks the operand stream that comes out, written as a
 * list of short strings. Operands come first and their operator follows as a numbered marker
 * entry, so the order of the strings is the order of evaluation. The fixture registers two
 * built-in functions whose codes must agree with the small function table defined here. Flags and
 * rewritten operations come back through the expression context, which a test passes in when it
 * wants to look at them.
 */
#include "rpg/rpgcheck/scan/exprbuild.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/scan/interp.h"
#include "rpg/rpgcheck/message/messages.h"

// The built-in function table, as far as these tests use it.
namespace rpgcheck {
// The last two numbers are the fewest and the most arguments, so %SUBST takes two or three. The
// records are static because callers receive pointers to them, and an unknown code gives null.
const builtin_record* find_builtin_record(int code) {
  static const builtin_record subst{"%SUBST", 5, 2, 3};
  static const builtin_record trim{"%TRIM", 60, 1, 2};
  return code == 5 ? &subst : code == 60 ? &trim : nullptr;
}
}  // namespace rpgcheck

namespace rpgcheck {
namespace {

class ExpressionBuilder : public ::testing::Test {
protected:
  void SetUp() override {
    reset_dictionary();
    make_marker_entries();
    // The code set here is the key find_builtin_record is asked for; if the two differ, the
    // argument limits of the function cannot be found. The length leaves out the terminating zero.
    set_entry_code(lookup_symbol("%SUBST", 6, BUILTIN_CALL), 5);
    set_entry_code(lookup_symbol("%TRIM", 5, BUILTIN_CALL), 60);
    reset_message_state();
    set_listing_wanted(true);
    set_listed_line(0);
  }
  void TearDown() override {
    set_listing_wanted(false);
    reset_message_state();
    reset_dictionary();
    release_run_memory();
  }

  // Parses a free-form statement; gives its operand stream.
  std::vector<std::string> parse(const char* operation, const std::string& text, expression_context* context = nullptr) {
    // Kept in the fixture and not in a local, so the pointer handed to the scanner stays valid
    // after this method returns.
    text_ = text;
    init_line_scanner(text_.c_str(), nullptr, 0, static_cast<int>(text_.size()), kScanFreeForm);
    expression_context local;
    // A test that passes its own context can read the flags afterwards; the others get a fresh one
    // that is dropped with the call.
    expression_context& c = context != nullptr ? *context : local;
    c.statement = 3;
    c.free_form = true;
    parse_expression_statement(operation, c, true);
    std::vector<std::string> out;
    for (const auto& item : expression_stream()) {
      if (item.entry == nullptr) out.push_back("null");
      else if (item.entry->type == WORKING_ENTRY) out.push_back("[" + std::to_string(entry_code(item.entry)) + "]");
      else out.emplace_back(item.entry->name, item.entry->namelen);
    }
    return out;
  }
  std::vector<std::uint32_t> messages() const {
    std::vector<std::uint32_t> out;
    for (unsigned i = 0; i < pending_messages().count; ++i) out.push_back(pending_messages().entries[i].message);
    return out;
  }
  std::string text_;
};

TEST_F(ExpressionBuilder, LogicalExpressionsAreBracketedByTheirMarkers) {
  // In these streams `[32]` follows a name but not a literal, and the second operand of OR stands
  // between `[17]` and `[18]`, with the whole condition between `[28]` and `[29]`.
  EXPECT_EQ(parse("IF", "A OR B"),
            (std::vector<std::string>{"[28]", "A", "[32]", "[17]", "B", "[32]", "[18]", "[29]", "[0]"}));
  EXPECT_EQ(parse("DOW", "A + 1"), (std::vector<std::string>{"[2]", "A", "[32]", "1", "[3]", "[0]"}));
  EXPECT_EQ(messages(), std::vector<std::uint32_t>{});
}

TEST_F(ExpressionBuilder, OperatorMarkersCarryTheOperatorsSpan) {
  parse("IF", "A  *  B");
  const auto& stream = expression_stream();
  // The stream is `[2]`, A, `[32]`, B, `[32]` and then the operator, so index 5 is read below;
  // stopping here avoids reading past the end of a shorter stream.
  ASSERT_GE(stream.size(), 6u);
  EXPECT_EQ(entry_code(stream[5].entry), 5);  // the product's marker
  // Columns count from zero in the text: A is at 0, two blanks follow, and the asterisk is at 3.
  // The marker needs the span of the operator, not of an operand, for a message to point at it.
  EXPECT_EQ(stream[5].span.column, 3);
  EXPECT_EQ(stream[5].span.length, 1);
}

TEST_F(ExpressionBuilder, BuiltinArgumentsAreCountedAndPadded) {
  // Each argument opens with its own `[2]`, and `[31]` fills the place of the third one that was
  // left out, so %SUBST is preceded by three arguments however many were written.
  EXPECT_EQ(parse("IF", "%SUBST(A:1) = 'X'"),
            (std::vector<std::string>{"[2]", "[2]", "A", "[32]", "[2]", "1", "[31]", "%SUBST", "'X'", "[8]", "[0]"}));
  EXPECT_EQ(messages(), std::vector<std::uint32_t>{});

  reset_message_state();
  const std::vector<std::string> stream = parse("IF", "%SUBST(A:1:2:Z) = 'X'");
  EXPECT_EQ(messages(), std::vector<std::uint32_t>{149});
  EXPECT_EQ(std::count(stream.begin(), stream.end(), "Z"), 0);  // the fourth argument is dropped

  reset_message_state();
  // One argument is below the minimum of two, which has a message of its own, different from the
  // one for too many.
  parse("IF", "%SUBST(A) = 'X'");
  EXPECT_EQ(messages(), std::vector<std::uint32_t>{148});
}

TEST_F(ExpressionBuilder, UnmatchedCloseIsReportedOnceAndSkipped) {
  const std::vector<std::string> stream = parse("IF", "A = B) ");
  EXPECT_EQ(messages(), std::vector<std::uint32_t>{456});
  // The same stream as for `A = B` without the parenthesis: the stray close leaves no trace in it.
  EXPECT_EQ(stream, (std::vector<std::string>{"[2]", "A", "[32]", "B", "[32]", "[8]", "[0]"}));
}

TEST_F(ExpressionBuilder, SemicolonWhereTheEndIsExpectedEndsQuietly) {
  expression_context context;
  parse("EVAL", "TOTAL = PRICE * QTY;", &context);
  EXPECT_EQ(messages(), std::vector<std::uint32_t>{});
  EXPECT_FALSE(context.syntax_error);
  // Entries are compared by address, so the end marker in the stream must be the very entry
  // marker_entry hands out.
  EXPECT_EQ(expression_stream().back().entry, marker_entry(0));
}

TEST_F(ExpressionBuilder, EvalWithoutAssignmentBecomesACall) {
  expression_context context;
  parse("EVAL", "DOIT", &context);
  // The parser writes the new operation into the context, so a caller must read it from there
  // after parsing and not rely on the word it passed in.
  EXPECT_EQ(context.operation, "CALLP");
  EXPECT_EQ(messages(), std::vector<std::uint32_t>{});
}

TEST_F(ExpressionBuilder, TenthErrorEndsTheStatement) {
  expression_context context;
  parse("IF", "A = ? ? ? ? ? ? ? ? ? ? ? ? ? ? ?", &context);
  // Only an upper bound, because the error count is checked exactly on the next line and need not
  // equal the number of queued messages.
  EXPECT_LE(pending_messages().count, 10u);
  EXPECT_EQ(expression_error_count(), 10);
  EXPECT_TRUE(context.syntax_error);
}

TEST_F(ExpressionBuilder, ReturnValueWhereNoneMayBeReturned) {
  // No return value is set in this context, so the expression is refused and kept out of the
  // stream altogether.
  expression_context context;
  const std::vector<std::string> stream = parse("RETURN", "X + 1", &context);
  EXPECT_EQ(messages(), std::vector<std::uint32_t>{1775});
  EXPECT_EQ(std::count(stream.begin(), stream.end(), "X"), 0);
  EXPECT_TRUE(context.header_syntax_error);

  reset_message_state();
  expression_context with_value;
  with_value.return_value = lookup_symbol("RESULT", 6, FIELD_NAME);
  // With a return value the statement is built like an assignment: RESULT comes first as the
  // target and the expression follows.
  EXPECT_EQ(parse("RETURN", "X + 1", &with_value),
            (std::vector<std::string>{"RESULT", "[33]", "[2]", "X", "[32]", "1", "[3]", "[27]", "[0]"}));
  EXPECT_TRUE(with_value.return_value_set);
  EXPECT_EQ(messages(), std::vector<std::uint32_t>{});
}

TEST_F(ExpressionBuilder, ForLoopsMarkTheirParts) {
  // The start value ends with `[48]`, the BY part stands between `[49]` and `[51]`, and the DOWNTO
  // part between `[52]` and `[54]`; each value inside opens with `[2]`.
  EXPECT_EQ(parse("FOR", "I = 1 BY 2 DOWNTO 0"),
            (std::vector<std::string>{"I", "[47]", "[2]", "1", "[48]", "[49]", "[2]", "2", "[51]", "[52]", "[2]", "0",
                                      "[54]", "[55]", "[0]"}));
  EXPECT_EQ(messages(), std::vector<std::uint32_t>{});
}

TEST_F(ExpressionBuilder, OnErrorStatusCodes) {
  EXPECT_EQ(parse("ON-ERROR", "1211 : 1218"), (std::vector<std::string>{"1211", "[57]", "1218", "[57]", "[0]"}));
  EXPECT_EQ(messages(), std::vector<std::uint32_t>{});
  // The queue needs no reset here, since the line above has just shown it to be empty. A status
  // code with decimals is refused.
  parse("ON-ERROR", "12.5");
  EXPECT_EQ(messages(), std::vector<std::uint32_t>{1698});
}

TEST_F(ExpressionBuilder, UnknownOperationIsAnInternalError) {
  parse("CHAIN", "A");
  // Stops the test if the message is not there, because the next line reads the first queue entry.
  ASSERT_EQ(messages(), std::vector<std::uint32_t>{rpgmsg::kInternalError});
  EXPECT_EQ(value_at(*pending_messages().entries[0].values, 0), "SCFF-1");
}

}  // namespace
}  // namespace rpgcheck
