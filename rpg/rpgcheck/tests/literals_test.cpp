// Literal and special-word tokens read through the token scanner, with the
// messages they give and the literal they leave; and the numeric helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/scan/tokens.h"

namespace literals_test {
namespace {

using namespace rpgcheck;

struct scanned {
  int result = 0;
  verifier_token token;
  std::vector<std::uint32_t> messages;
};

class Literals : public ::testing::Test {
protected:
  void SetUp() override {
    reset_dictionary();
    release_run_memory();
    reset_literal_defaults();
    reset_message_state();
    set_listing_wanted(true);  // messages wait in the pending table, where the test reads them
  }
  void TearDown() override {
    set_listing_wanted(false);
    reset_message_state();
    reset_dictionary();
    release_run_memory();
  }
  scanned scan(const std::string& text, bool expression = false) {
    scan_options options;
    options.expression_mode = expression ? 1 : 0;
    return scan(text, options);
  }
  // The first token of the line scanned with the request, or with `more`
  // the token after it.
  scanned scan(const std::string& text, const scan_options& options, scanned* more = nullptr) {
    line_ = text;
    clear_pending_messages();
    init_line_scanner(line_.c_str(), nullptr, 0, static_cast<int>(line_.size()), kScanField);
    scanned out;
    out.result = next_token(options, out.token);
    if (more) more->result = next_token(options, more->token);
    const pending_table& p = pending_messages();
    for (unsigned i = 0; i < p.count; ++i) out.messages.push_back(p.entries[i].message);
    return out;
  }
  // The numeric literal a scanned number stands for: itself, or for a
  // hexadecimal literal the number of its value.
  dict_entry* number(const char* text) {
    const auto s = scan(text);
    if (s.result != kTokenRead || s.token.entry == nullptr) return nullptr;
    return s.token.entry->type == HEX_LITERAL ? hex_literal_number(s.token.entry) : s.token.entry;
  }
  std::string line_;
};

TEST_F(Literals, CharacterHexAndUcs2LiteralsAreRepairedAndReported) {
  struct literal_case {
    const char* text;
    const char* name;
    int type;
    std::uint32_t value_length;
    std::vector<std::uint32_t> messages;
  };
  const std::string long_text = "'" + std::string(1025, 'a') + "'";
  const literal_case cases[] = {
      {"'It''s'", "'It''s'", CHAR_LITERAL, 4, {}},
      {"'open", "'open'", CHAR_LITERAL, 4, {100}},
      {"X'ABC'", "X'ABC0'", HEX_LITERAL, 4, {128}},
      {"x'1g'", "X'10'", HEX_LITERAL, 2, {129}},
      {"X'0F", "X'0F'", HEX_LITERAL, 2, {127}},
      {"U'00410'", "U'00410000'", UCS2_LITERAL, 8, {354}},
      {"U'004G'", "U'0040'", UCS2_LITERAL, 4, {355}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto s = scan(c.text);
    ASSERT_EQ(s.result, kTokenRead);
    ASSERT_NE(s.token.entry, nullptr);
    EXPECT_STREQ(s.token.entry->name, c.name);
    EXPECT_EQ(s.token.entry->type, c.type);
    EXPECT_EQ(literal_of(s.token.entry).value_length, c.value_length);
    EXPECT_EQ(s.messages, c.messages);
  }
  const auto s = scan(long_text);
  EXPECT_EQ(s.messages, (std::vector<std::uint32_t>{101}));
  EXPECT_EQ(literal_of(s.token.entry).value_length, 1024u);
}

TEST_F(Literals, DateTimeAndTimestampLiteralsFollowTheCompilationFormats) {
  struct typed_case {
    const char* text;
    int date_format;
    const char* name;
    std::vector<std::uint32_t> messages;
  };
  const typed_case cases[] = {
      {"D'2000-02-29'", FMT_ISO, "D'2000-02-29'", {}},
      {"D'2001-02-29'", FMT_ISO, "D'0001-01-01'", {131}},
      {"D'12/31/99'", FMT_MDY, "D'12/31/99'", {}},
      {"D'2000-01-01'", FMT_MDY, "D'01/01/40'", {131}},
      {"T'24.00.00'", FMT_ISO, "T'24.00.00'", {}},
      {"T'24.00.01'", FMT_ISO, "T'00.00.00'", {133}},
      {"Z'2000-01-01-24.00.00.000001'", FMT_ISO, "Z'0001-01-01-00.00.00.000000'", {135}},
      {"D'2000-01-01", FMT_ISO, "D'2000-01-01'", {130}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    compilation_literal_defaults().date_format = c.date_format;
    compilation_literal_defaults().date_separator = default_date_sep(c.date_format);
    const auto s = scan(c.text);
    ASSERT_EQ(s.result, kTokenRead);
    EXPECT_STREQ(s.token.entry->name, c.name);
    EXPECT_EQ(s.messages, c.messages);
  }
}

TEST_F(Literals, NumericLiteralsAndTheFloatRange) {
  struct number_case {
    const char* text;
    std::uint8_t marks;  // the marks checked
    std::uint8_t mask;
    std::vector<std::uint32_t> messages;
  };
  const number_case cases[] = {
      {"1.797693134862315E+308", kLitFloat | kLitDouble, kLitFloat | kLitDouble, {}},
      {"1.7976931348623157E+308", kLitZero, kLitZero, {137}},
      {"1.8E+308", kLitZero, kLitZero, {137}},
      {"2.2250738585072014E-308", kLitDouble, kLitDouble | kLitZero, {}},
      {"3.5E+38", kLitDouble, kLitDouble | kLitSingle, {}},
      {"0.0E+999", kLitZero | kLitSingle | kLitDouble, kLitZero | kLitSingle | kLitDouble, {}},
      {"1E", kLitFloat, kLitFloat, {137}},
      {"-001.00", kLitNegative | kLitOne, kLitNegative | kLitOne | kLitZero, {}},
      {"000", kLitZero, kLitZero | kLitOne, {}},
      {"1234567890123456789012345678901", 0, 0, {99}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto s = scan(c.text);
    ASSERT_EQ(s.result, kTokenRead);
    ASSERT_EQ(s.token.entry->type, NUMERIC_LITERAL);
    EXPECT_EQ(literal_of(s.token.entry).marks & c.mask, c.marks);
    EXPECT_EQ(s.messages, c.messages);
  }
  const auto d = scan("12.345");
  EXPECT_EQ(literal_of(d.token.entry).digits, 5);
  EXPECT_EQ(literal_of(d.token.entry).decimals, 3);
}

// The integer widths a numeric literal fits, read from its text; a
// hexadecimal literal of up to 16 digits stands for the numeric literal of
// its value.
TEST_F(Literals, NumericLiteralsKnowTheIntegerWidthsThatHoldThem) {
  struct fit_case {
    const char* text;
    const char* number;   // the numeric literal's text
    const char* signed_widths;    // one character per width 3, 5, 10, 20
    const char* unsigned_widths;
    std::uint32_t high, low;  // the integer value words
  };
  const fit_case cases[] = {
      {"-128", "-128", "1111", "0000", 0xFFFFFFFFu, 0xFFFFFF80u},
      {"128", "128", "0111", "1111", 0, 128},
      {"255", "255", "0111", "1111", 0, 255},
      {"-1", "-1", "1111", "0000", 0xFFFFFFFFu, 0xFFFFFFFFu},
      {"1.0", "1.0", "0000", "0000", 0, 0},
      {"00032768", "00032768", "0011", "0111", 0, 32768},
      {"-2147483648", "-2147483648", "0011", "0000", 0xFFFFFFFFu, 0x80000000u},
      {"9223372036854775808", "9223372036854775808", "0000", "0001", 0x80000000u, 0},
      {"18446744073709551615", "18446744073709551615", "0000", "0001", 0xFFFFFFFFu, 0xFFFFFFFFu},
      {"18446744073709551616", "18446744073709551616", "0000", "0000", 0, 0},
      {"X'01'", "1", "1111", "1111", 0, 1},
      {"X'0100'", "256", "0111", "0111", 0, 256},
      {"X'FFFFFFFFFFFFFFFF'", "18446744073709551615", "0000", "0001", 0xFFFFFFFFu, 0xFFFFFFFFu},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    dict_entry* e = number(c.text);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::string(e->name, e->namelen), c.number);
    const literal_member& m = literal_of(e);
    std::string signed_widths, unsigned_widths;
    for (int w = 0; w < 4; ++w) {
      signed_widths += (m.fits & kFitSigned(w)) ? '1' : '0';
      unsigned_widths += (m.fits & kFitUnsigned(w)) ? '1' : '0';
    }
    EXPECT_EQ(signed_widths, c.signed_widths);
    EXPECT_EQ(unsigned_widths, c.unsigned_widths);
    EXPECT_EQ(literal_is_integer(m), signed_widths != "0000");
    EXPECT_EQ(literal_is_unsigned(m), unsigned_widths != "0000");
    EXPECT_EQ(m.words[0], c.high);
    EXPECT_EQ(m.words[1], c.low);
  }
  // A longer hexadecimal literal is no number.
  const auto wide = scan("X'0123456789ABCDEF01'");
  EXPECT_EQ(hex_literal_number(wide.token.entry), nullptr);
}

// The floating value of a numeric literal is its whole value: decimals after
// "." or ",", the sign, an exponent.
TEST_F(Literals, NumericLiteralsKeepTheirFloatingValue) {
  struct value_case {
    const char* text;
    double value;
  };
  const value_case cases[] = {
      {"1.5", 1.5}, {"12,75", 12.75}, {"-0.25", -0.25}, {"007", 7.0},
      {"99999999999999999999.5", 99999999999999999999.5}, {"1.5E+2", 150.0}, {"X'0100'", 256.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    dict_entry* e = number(c.text);
    ASSERT_NE(e, nullptr);
    EXPECT_DOUBLE_EQ(literal_of(e).value, c.value);
  }
}

TEST_F(Literals, WordsAfterAnAsterisk) {
  struct word_case {
    const char* text;
    int result;
    int type;
    const char* name;
    int code;
  };
  const word_case cases[] = {
      {"*BLANKS", kTokenRead, FIGURATIVE_CONSTANT, "*BLANKS", 0},
      {"*hival", kTokenRead, FIGURATIVE_CONSTANT, "*HIVAL", 2},
      {"*ALL'AB'", kTokenRead, FIGURATIVE_CONSTANT, "*ALL'AB'", kFigurativeAllLiteral},
      {"*ALLX'00'", kTokenRead, FIGURATIVE_CONSTANT, "*ALLX'00'", kFigurativeAllLiteral},
      {"*ALL", kTokenRead, FIGURATIVE_NAME, "*ALL", 0},
      {"*OMIT", kTokenRead, FIGURATIVE_NAME, "*OMIT", 7},
      {"*DAYS", kTokenRead, FIGURATIVE_NAME, "*DAYS", kDurDays},
      {"*MDY-", kTokenRead, DATETIME_FORMAT_WORD, "*MDY-", FMT_MDY},
      {"*ISO)", kTokenRead, DATETIME_FORMAT_WORD, "*ISO", FMT_ISO},
      {"*MCPF1234", kTokenRead, FIGURATIVE_NAME, "*MCPF1234", kSpecialMessageId},
      {"*MX", kTokenBad, 0, nullptr, 0},
      {"*NOSUCHWORD", kTokenBad, 0, nullptr, 0},
      {"*INZSR", kTokenRead, SUBROUTINE_NAME, "*INZSR", 0},
      {"*ENTRY", kTokenRead, PLIST_NAME, "*ENTRY", 0},
      {"*IN", kTokenRead, FIELD_NAME, "*IN", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto s = scan(c.text);
    ASSERT_EQ(s.result, c.result);
    if (c.result != kTokenRead) continue;
    ASSERT_NE(s.token.entry, nullptr);
    EXPECT_EQ(s.token.entry->type, c.type);
    EXPECT_STREQ(s.token.entry->name, c.name);
    EXPECT_EQ(entry_code(s.token.entry), c.code);
  }
  const auto op = scan("**", true);
  EXPECT_EQ(op.token.kind, kTokenOperator);
  EXPECT_EQ(op.token.value, kOpPower);
  // *INZSR in a subprocedure is reported.
  set_current_scope(lookup_symbol("PROC", 4, PROTOTYPE_NAME));
  EXPECT_EQ(scan("*INZSR").messages, (std::vector<std::uint32_t>{1787}));
  set_current_scope(nullptr);
}

// A request that accepts a lone asterisk takes "*" alone before an unknown
// word and gives the word as the next token; known words, indicators and
// message identifiers stay whole, and another word starting with M stays
// bad.
TEST_F(Literals, ALoneAsteriskBeforeAnUnknownWord) {
  scan_options lone;
  lone.lone_asterisk = 1;
  struct lone_case {
    const char* text;
    const char* first;  // the first token's entry, or null for a bad token
    int length;
    const char* next;  // the second token's entry
  };
  const lone_case cases[] = {
      {"*NOSUCHWORD X", "*", 1, "NOSUCHWORD"},
      {"*", "*", 1, nullptr},
      {"*BLANKS X", "*BLANKS", 7, "X"},
      {"*IN03 X", "*IN03", 5, "X"},
      {"*MCPF1234 X", "*MCPF1234", 9, "X"},
      {"*MX", nullptr, 3, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    scanned next;
    const auto s = scan(c.text, lone, &next);
    EXPECT_EQ(s.token.length, c.length);
    if (!c.first) {
      EXPECT_EQ(s.result, kTokenBad);
      continue;
    }
    ASSERT_EQ(s.result, kTokenRead);
    ASSERT_NE(s.token.entry, nullptr);
    EXPECT_STREQ(s.token.entry->name, c.first);
    if (std::string(c.first) == "*") {
      EXPECT_EQ(entry_code(s.token.entry), kSpecialLoneAsterisk);
    }
    if (c.next) {
      ASSERT_EQ(next.result, kTokenRead);
      ASSERT_NE(next.token.entry, nullptr);
      EXPECT_STREQ(next.token.entry->name, c.next);
    }
  }
  // Without the request the unknown word is one bad token over the word.
  const auto bad = scan("*NOSUCHWORD X");
  EXPECT_EQ(bad.result, kTokenBad);
  EXPECT_EQ(bad.token.length, 11);
}

// Literals over two lines of a keyword area that continues (a reader that
// sets the scan on the second line), and the limits of a character literal.
std::vector<std::string> continued_lines;
size_t continued_next = 0;
int next_continued_line() {
  if (continued_next >= continued_lines.size()) return 0;
  const std::string& line = continued_lines[continued_next++];
  init_line_scanner(line.c_str(), &next_continued_line, 0, static_cast<int>(line.size()), kScanContinued);
  return 1;
}

TEST_F(Literals, LiteralsGoOnOverContinuedLines) {
  struct continued_case {
    const char* first;
    const char* second;
    const char* name;
    std::vector<std::uint32_t> messages;
  };
  const continued_case cases[] = {
      // A double-byte section that ends its line goes on with the next one:
      // the shift-in and shift-out between them are dropped.
      {"'\x0E" "ab\x0F+", "\x0E" "cd\x0F'", "'\x0E" "abcd\x0F'", {}},
      {"'ab+", "cd'", "'abcd'", {}},
      {"G'\x0E" "ab\x0F+", "  \x0E" "cd\x0F'", "G'\x1E" "abcd\x1F'", {}},
      // The next line of a graphic literal must go on with a shift-out.
      {"G'\x0E" "ab\x0F+", "cd'", "G'\x1E" "ab\x1F'", {481}},
      // A number goes on past the blanks that end its line.
      {"12   ", "34", "1234", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    line_ = c.first;
    continued_lines = {c.second};
    continued_next = 0;
    clear_pending_messages();
    init_line_scanner(line_.c_str(), &next_continued_line, 0, static_cast<int>(line_.size()), kScanContinued);
    verifier_token t;
    ASSERT_EQ(next_token({}, t), kTokenRead);
    ASSERT_NE(t.entry, nullptr);
    EXPECT_EQ(std::string(t.entry->name), c.name);
    std::vector<std::uint32_t> messages;
    const pending_table& p = pending_messages();
    for (unsigned i = 0; i < p.count; ++i) messages.push_back(p.entries[i].message);
    EXPECT_EQ(messages, c.messages);
  }
  continued_lines.clear();
}

TEST_F(Literals, ACharacterLiteralStopsAtItsLimitWhateverTheCharacterThere) {
  // The 1025th character a doubled apostrophe: too long, not unclosed; the
  // rest of the literal is passed over, doubled apostrophes and all.
  const std::string text = "'" + std::string(1024, 'a') + "''b''c' X";
  const auto s = scan(text);
  EXPECT_EQ(s.messages, (std::vector<std::uint32_t>{101}));
  EXPECT_EQ(literal_of(s.token.entry).value_length, 1024u);
  verifier_token next;
  ASSERT_EQ(next_token({}, next), kTokenRead);
  ASSERT_NE(next.entry, nullptr);
  EXPECT_STREQ(next.entry->name, "X");
  // A graphic literal whose line ends inside a character: the cut
  // character, then the missing end.
  const auto g = scan("G'\x0E" "ab" "c");
  EXPECT_EQ(g.messages, (std::vector<std::uint32_t>{482, 117}));
}

TEST_F(Literals, ALiteralCutAtItsLimitEndsAtADoubleByteBoundary) {
  // Value bytes count the shift characters; a cut section is closed with the
  // stored shift-in. "pq", "rs" and "xy" are double-byte characters.
  const std::string so = "\x0E", si = "\x0F", stored_si = "\x1F";
  auto a = [](std::size_t n) { return std::string(n, 'a'); };
  struct cut_case {
    const char* what;
    std::string text;
    std::string name;
    std::uint32_t value_length;
  };
  const cut_case cases[] = {
      {"plain", "'" + a(1025) + "'", "'" + a(1024) + "'", 1024},
      {"shift-out past the limit", "'" + a(1024) + so + "xy" + si + "'", "'" + a(1024) + "'", 1024},
      {"right after a shift-out", "'" + a(1023) + so + "xy" + si + "'", "'" + a(1023) + "'", 1023},
      {"second byte of a character", "'" + a(1020) + so + "pqxy" + si + "'",
       "'" + a(1020) + so + "pq" + stored_si + "'", 1024},
      {"first byte of a character", "'" + a(1019) + so + "pqrsxy" + si + "'",
       "'" + a(1019) + so + "pq" + stored_si + "'", 1023},
      {"shift-in past the limit", "'" + a(1019) + so + "pqrs" + si + "'",
       "'" + a(1019) + so + "pq" + stored_si + "'", 1023},
  };
  for (const cut_case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto s = scan(c.text + " X");
    ASSERT_EQ(s.result, kTokenRead);
    ASSERT_NE(s.token.entry, nullptr);
    EXPECT_EQ(s.messages, (std::vector<std::uint32_t>{101}));
    EXPECT_EQ(std::string(s.token.entry->name, s.token.entry->namelen), c.name);
    EXPECT_EQ(literal_of(s.token.entry).value_length, c.value_length);
    // The rest of the literal is passed over.
    verifier_token next;
    ASSERT_EQ(next_token({}, next), kTokenRead);
    ASSERT_NE(next.entry, nullptr);
    EXPECT_STREQ(next.entry->name, "X");
  }
}

TEST_F(Literals, SpecialWordTableIsCompleteAndSearchable) {
  int found = 0;
  for (const char* w : {"ALL", "ALLU", "BLANK", "LIKEDS", "LONGJUL0", "VAR", "ZEROS", "YES", "CONSTRUCTOR"}) {
    SCOPED_TRACE(w);
    EXPECT_NE(find_special_word(w), nullptr);
    ++found;
  }
  EXPECT_EQ(find_special_word("LIKEDSX"), nullptr);
  EXPECT_EQ(find_special_word("A"), nullptr);
  EXPECT_EQ(special_word_table_size(), static_cast<std::size_t>(kSpecialWordCount));
  // Every word of the table is found by halving.
  int count = 0;
  for (const char* w : {"HEX", "LANGIDUNQ", "LANGIDSHR", "NOINPUTPACKED", "CNOWIDEN"}) count += find_special_word(w) != nullptr;
  EXPECT_EQ(count, 5);
}

TEST(NumericHelpers, DecimalTextsSplitsAndAlignment) {
  int left = 0;
  EXPECT_EQ(parse_decimal_value(" -0042x", 7, &left), -42.0L);
  EXPECT_EQ(left, 1);
  std::uint32_t w[2];
  split_signed_value(-1, w);
  EXPECT_EQ(w[0], 0xFFFFFFFFu);
  EXPECT_EQ(w[1], 0xFFFFFFFFu);
  split_signed_value(-4294967296.0L, w);
  EXPECT_EQ(w[0], 0xFFFFFFFFu);
  EXPECT_EQ(w[1], 0u);
  split_unsigned_value(4294967297.0L, w);
  EXPECT_EQ(w[0], 1u);
  EXPECT_EQ(w[1], 1u);

  reset_dictionary();
  release_run_memory();
  dict_entry* integer = lookup_symbol("I4", 2, FIELD_NAME);
  integer->field().data_class = 1;
  integer->field().intfmt = 6;
  integer->field().byte_size = 4;
  EXPECT_EQ(align_position(integer, 6, true), 9u);
  EXPECT_EQ(align_position(integer, 6, false), 6u);
  dict_entry* pointer = lookup_symbol("PTR", 3, FIELD_NAME);
  pointer->field().data_class = 4;
  EXPECT_EQ(align_position(pointer, 2, false), 17u);
  EXPECT_EQ(align_position(pointer, 17, false), 17u);
  reset_dictionary();
  release_run_memory();
}

}  // namespace

}  // namespace literals_test
