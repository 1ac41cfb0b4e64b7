/*
 * Places short texts in the fixed columns of a statement line and checks how the field parsers
 * read them. The parsers share a result code: 1 for a good value, 2 for a blank field and 3 for
 * one that is not valid, while operand parsers report a kind instead. Messages are compared with
 * number, column and length, so the tests also fix where a message points. The current line, the
 * phase and the indicator table are shared state, which the fixture sets up and puts back.
 */
#include "rpg/rpgcheck/scan/fieldparse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/run/driver.h"

namespace rpgcheck {
namespace {

class FieldParsers : public ::testing::Test {
protected:
  void SetUp() override {
    reset_run_state();
    reset_dictionary();
    reset_indicator_table();
    reset_message_state();
    set_listing_wanted(true);
    set_listed_line(0);
    verifier_phase() = 1;  // reading statements: columns count from position 5
  }
  void TearDown() override {
    set_listing_wanted(false);
    reset_message_state();
    verifier_phase() = 0;
    // One test forbids these indicators; without this they would stay forbidden for the tests
    // after it.
    set_u_indicators_forbidden(false);
    reset_dictionary();
    release_run_memory();
    reset_run_state();
  }
  // Puts text at a 1-based column of an otherwise blank current line.
  void line(int column, const std::string& text) {
    // The column counts from 1 here, whereas the parsers take it from 0: text put at 36 is read
    // with 35. The copy is not bounded, so column and text together must stay within kLineColumns.
    std::memset(state().line, ' ', kLineColumns);
    std::memcpy(state().line + column - 1, text.data(), text.size());
  }
  std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (unsigned i = 0; i < pending_messages().count; ++i) {
      const pending_message& m = pending_messages().entries[i];
      // Queued columns count from position 5 while statements are read.
      out.push_back(std::to_string(m.message) + "@" + std::to_string(m.column + 5) + "+" + std::to_string(m.length));
    }
    // Reading empties the queue, so a second call gives nothing and each check sees only what came
    // after the last one.
    reset_message_state();
    return out;
  }
};

TEST_F(FieldParsers, NameFields) {
  struct Case {
    const char* field;
    int result;
    const char* name;
    std::vector<std::string> messages;
  };
  // Leading blanks are reported and the name is moved to the left at unchanged width: two blanks
  // at column 6 give `95@6+2`, and ABC is followed by four blanks. Letters are turned into
  // capitals; an inner blank, a leading digit or a hyphen makes the field not valid.
  const Case cases[] = {
      {"  ABC  ", 1, "ABC    ", {"95@6+2"}},
      {"custNo_1 ", 1, "CUSTNO_1 ", {}},
      {"@X$#", 1, "@X$#", {}},
      {"AB C", 3, "", {}},
      {"1ABC", 3, "", {}},
      {"A-B", 3, "", {}},
      {"     ", 2, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // A copy, because the parser is handed a pointer to characters it may write to, which the
    // literal does not allow.
    std::string field = c.field;
    std::string name;
    EXPECT_EQ(check_name_field(field.data(), 6, static_cast<int>(field.size()), 0, name), c.result);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(messages(), c.messages);
  }
}

TEST_F(FieldParsers, NumberFields) {
  constexpr std::uint32_t kBad = 1234;
  struct Case {
    const char* field;
    int column_result;
    long long column_value;
    int positive_result;
    long long positive_value;
    std::vector<std::string> messages;  // of both parsers
  };
  // The two parsers differ in two cases. A blank field gives 0 as a column number but 1 as a
  // positive number, and a zero is accepted by the first but refused by the second. A trailing
  // blank is reported by both, hence the doubled messages.
  const Case cases[] = {
      {"   ", 2, 0, 2, 1, {}},
      {" 12", 1, 12, 1, 12, {}},
      {" 12 ", 1, 12, 1, 12, {"96@10+4", "96@10+4"}},
      {"1A ", 3, 0, 3, 0, {"1234@10+3", "1234@10+3"}},
      {" 0 ", 1, 0, 3, 0, {"96@10+3", "1234@10+3"}},
      {"9999999999999", 1, 9999999999999LL, 1, 9999999999999LL, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    line(11, c.field);
    const int width = static_cast<int>(std::strlen(c.field));
    // Starts at a value no case expects, so a parser that leaves it untouched is noticed.
    long long value = -1;
    EXPECT_EQ(parse_column_number(10, width, kBad, value), c.column_result);
    EXPECT_EQ(value, c.column_value);
    EXPECT_EQ(parse_positive_number(10, width, kBad, value), c.positive_result);
    EXPECT_EQ(value, c.positive_value);
    EXPECT_EQ(messages(), c.messages);
  }
  int sign = 0;
  long long value = 0;
  line(11, " -12");
  EXPECT_EQ(scan_signed_number(10, 4, kBad, value, sign), 1);
  // The sign comes back separately, 2 for minus, and the value is the plain magnitude.
  EXPECT_EQ(sign, 2);
  EXPECT_EQ(value, 12);
  // A sign without digits is not a number; the message covers the whole field of four columns.
  line(11, " +  ");
  EXPECT_EQ(scan_signed_number(10, 4, kBad, value, sign), 3);
  EXPECT_EQ(messages(), std::vector<std::string>{"1234@10+4"});
}

TEST_F(FieldParsers, WordsOfAFixedTable) {
  // Each word is padded to eight characters, as the lookup steps through the table by width:
  // WORKSTN starts at 16 and so has index 2.
  const char table[] = "DISK    PRINTER WORKSTN SEQ     ";
  struct Case {
    const char* field;
    int result;
    int index;
  };
  const Case cases[] = {
      {"disk      ", 1, 0}, {"WORKSTN   ", 1, 2}, {"PRINTER  X", 3, 0}, {"TAPE      ", 3, 0}, {"SEQ", 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    line(36, c.field);
    int index = -1;
    EXPECT_EQ(find_word_in_table(35, static_cast<int>(std::strlen(c.field)), table, 4, 8, 0, index), c.result);
    // The index has a meaning only for a match, so it is not compared otherwise.
    if (c.result == 1) { EXPECT_EQ(index, c.index); }
  }
}

TEST_F(FieldParsers, Indicators) {
  struct Case {
    const char* chars;
    int result;
    int number;
  };
  // Numbers run on within a family of indicators. The K row leaves out the letter O: KA to KN take
  // 130 to 143, and KP follows at once with 144, which brings KY to 153.
  const Case cases[] = {
      {"00", 3, 0}, {"01", 1, 1}, {"99", 1, 99}, {"lr", 1, 109}, {"L1", 1, 100}, {"H9", 1, 118},
      {"OV", 1, 126}, {"1P", 1, 127}, {"KA", 1, 130}, {"KP", 1, 144}, {"KY", 1, 153}, {"KO", 3, 0},
      {"U8", 1, 161}, {"XX", 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chars);
    int number = -1;
    EXPECT_EQ(define_indicator_entry(c.chars, number, 70), c.result);
    if (c.result == 1) { EXPECT_EQ(number, c.number); }
  }
  // Set by the H9 case above.
  EXPECT_TRUE(halt_indicator_used());
  // Defining LR also makes its dictionary entry, under the full name `*INLR`, and ties the two
  // together by number.
  dict_entry* lr = indicator_table()[109].entry;
  ASSERT_NE(lr, nullptr);
  EXPECT_EQ(std::string(lr->name, lr->namelen), "*INLR");
  EXPECT_EQ(lr->field().indicator_number, 109);
  EXPECT_EQ(messages(), std::vector<std::string>{});

  set_u_indicators_forbidden(true);
  int number = 0;
  EXPECT_EQ(define_indicator_entry("U1", number, 70), 3);
  EXPECT_EQ(messages(), std::vector<std::string>{"272@70+2"});
  line(71, "  ");
  // Blank columns mean that no indicator was given, which is different from one that is not valid.
  EXPECT_EQ(parse_indicator_at(70, number), 2);
}

TEST_F(FieldParsers, DefiningIndicatorsBeforeTheirFirstUse) {
  int number = 0;
  ASSERT_EQ(define_indicator_entry("05", number, 70), 1);
  // Null stands for the whole array, so slot 6 gets the flag although only 05 has been used so
  // far.
  define_indicators(nullptr);  // the whole *IN array
  EXPECT_EQ(indicator_table()[6].flags & kIndicatorDefinedFirst, kIndicatorDefinedFirst);
  reset_indicator_table();
  // A numeric literal is the subscript into `*IN`: 7 marks slot 7 and leaves its neighbour 8
  // alone.
  define_indicators(lookup_symbol("7", 1, NUMERIC_LITERAL));
  EXPECT_NE(indicator_table()[7].flags & kIndicatorDefinedFirst, 0);
  EXPECT_EQ(indicator_table()[8].flags & kIndicatorDefinedFirst, 0);
}

TEST_F(FieldParsers, PageWordsBecomeNumericFields) {
  dict_entry* page = lookup_symbol("PAGE1", 5, PLACEHOLDER_NAME);
  apply_page_word(page);
  EXPECT_EQ(page->type, FIELD_NAME);
  EXPECT_EQ(page->field().length, 4u);
  EXPECT_EQ(page_field(1), page);
  // RPG has page words up to PAGE7, so this name is an ordinary one and its entry must stay as it
  // was.
  dict_entry* other = lookup_symbol("PAGE8", 5, PLACEHOLDER_NAME);
  apply_page_word(other);
  EXPECT_EQ(other->type, PLACEHOLDER_NAME);
}

TEST_F(FieldParsers, OperandsInFixedColumns) {
  operand_desc op;
  line(36, "  CUSTNO  X  ");
  parse_operand_at(35, 14, false, false, false, op);
  EXPECT_EQ(op.kind, kOperandName);
  EXPECT_EQ(std::string(op.entry->name, op.entry->namelen), "CUSTNO");
  EXPECT_EQ(op.position, 37);
  // The name starts at 37 and has six characters, so the text left over starts at 43 and runs for
  // six columns to the end of the field, 35 plus 14.
  EXPECT_EQ(messages(), (std::vector<std::string>{"95@35+2", "119@43+6"}));

  line(36, "              ");
  parse_operand_at(35, 14, false, false, false, op);
  EXPECT_EQ(op.kind, kOperandBlank);

  // NOT is a reserved word and cannot serve as an operand, though it is formed like a name.
  line(36, "NOT");
  parse_operand_at(35, 14, false, false, false, op);
  EXPECT_EQ(op.kind, kOperandError);
  EXPECT_EQ(messages(), std::vector<std::string>{"229@35+3"});
}

TEST_F(FieldParsers, IndexedOperands) {
  struct Case {
    const char* field;
    int count;
    std::vector<std::string> items;  // name or "-" for a blank slot, "!" for an error
    std::vector<std::string> messages;
  };
  // Columns in the messages count from 35: in `ARR(I` the index is at 39, and in `ARR(` the
  // parenthesis is at 38. After a missing close the name and index read so far are kept, so one
  // slip does not lose the operand.
  const Case cases[] = {
      {"ARR(I):B", 2, {"ARR", "I", "B", "-"}, {}},
      {"A", 2, {"A", "-", "-", "-"}, {}},
      {":B", 2, {"-", "-", "B", "-"}, {}},
      {"ARR(I,J)", 1, {"ARR", "I"}, {}},
      {"ARR(I", 1, {"ARR", "I"}, {"300@39+1"}},
      {"ARR(", 1, {"ARR", "-"}, {"297@38+1"}},
      {"ARR(I) X", 1, {"ARR", "I"}, {"119@42+1"}},  // from the text left, past the blank
      {"ARR(I X", 1, {"ARR", "I"}, {"299@41+1"}},
      {"A B", 2, {"A", "-", "-", "-"}, {"119@37+1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    line(36, c.field);
    // Every operand takes two slots, the name and then its index, so `ARR(I):B` fills ARR, I, B
    // and a blank. The array must hold twice the count asked for.
    std::vector<indexed_operand> items(static_cast<std::size_t>(2 * c.count));
    colon_record colon;
    int extra = -1;
    parse_indexed_operands(35, static_cast<int>(std::strlen(c.field)), FIELD_NAME, c.count, colon, items.data(),
                           &extra, false);
    std::vector<std::string> got;
    for (const auto& item : items) {
      if (item.kind == kOperandName) got.emplace_back(item.entry->name, item.entry->namelen);
      else got.push_back(item.kind == kOperandBlank ? "-" : "!");
    }
    EXPECT_EQ(got, c.items);
    EXPECT_EQ(messages(), c.messages);
  }
}

}  // namespace
}  // namespace rpgcheck
