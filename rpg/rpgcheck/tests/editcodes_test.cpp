// Edit codes and edit words: the edited text of values (packed, zoned and
// binary), the edited lengths, the date edit Y folded in expressions, the
// user-defined codes 5-9 that only a host describes, and the edit words that
// %EDITW and the output lines validate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rpg/rpgcheck/builtin/editcodes.h"
#include "rpg/rpgcheck/tests/runfixture.h"

namespace editcodes_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

// The sign sits in the high half of the last byte: "123" negative turns 0x33 into 0x73 and leaves
// the digit 3 readable in the low half. A negative number needs at least one digit, since back()
// on an empty string is undefined.
std::string zoned(const std::string& digits, bool negative) {
  std::string z = digits;
  if (negative) z.back() = static_cast<char>(0x70 | (z.back() & 0x0F));
  return z;
}

TEST(EditCodeFormatting, ValuesOfEachStorageType) {
  // The bytes are the raw storage of count values laid end to end, and the descriptor gives
  // digits, decimals and storage type: Z zoned, D packed, B binary. The fill is a blank, an
  // asterisk or a currency symbol.
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    rpgcheck::numeric_descriptor value;
    int count;
    char code;
    char fill;
    char separator;
    char decimal_format;
    const char* text;
  };
  // The formatter takes unsigned bytes, so the zoned text is copied into a byte vector that the
  // case then owns.
  auto z = [](const std::string& digits, bool negative) {
    const std::string t = zoned(digits, negative);
    return std::vector<std::uint8_t>(t.begin(), t.end());
  };
  // Packed 12 34 5D holds the digits 12345 and the sign D, which two decimals and code J turn into
  // 123.45-. Binary FF FB is the high-order-first value -5. With a count of 2 the edited values
  // are joined by two blanks: "00120045" under code Z gives "  12", two blanks and "  45", ten
  // characters in all.
  const Case cases[] = {
      {"code 1", z("1234567", false), {7, 2, 'Z'}, 1, '1', ' ', '/', ' ', "12,345.67"},
      {"code J negative", z("1234567", true), {7, 2, 'Z'}, 1, 'J', ' ', '/', ' ', "12,345.67-"},
      {"code 1 zero", z("0000000", false), {7, 2, 'Z'}, 1, '1', ' ', '/', ' ', "      .00"},
      {"code 2 zero is blank", z("0000000", false), {7, 2, 'Z'}, 1, '2', ' ', '/', ' ', "         "},
      {"code 2 zero with asterisk fill", z("0000000", false), {7, 2, 'Z'}, 1, '2', '*', '/', ' ', "*********"},
      {"code 1 with a zero before the point", z("050", false), {3, 2, 'Z'}, 1, '1', ' ', '/', 'J', "0.50"},
      {"code 1 without", z("050", false), {3, 2, 'Z'}, 1, '1', ' ', '/', ' ', " .50"},
      {"floating currency", z("0001234", false), {7, 0, 'Z'}, 1, '1', '$', '/', ' ', "    $1,234"},
      {"floating minus", z("0123456", true), {7, 2, 'Z'}, 1, 'N', ' ', '/', ' ', " -1,234.56"},
      {"code X negative", z("123", true), {3, 0, 'Z'}, 1, 'X', ' ', '/', ' ', "12L"},
      {"code X zero", z("000", false), {3, 0, 'Z'}, 1, 'X', ' ', '/', ' ', "000"},
      {"code Y six digits", z("123199", false), {6, 0, 'Z'}, 1, 'Y', ' ', '/', ' ', "12/31/99"},
      {"code Y leading zero", z("010199", false), {6, 0, 'Z'}, 1, 'Y', ' ', '/', ' ', " 1/01/99"},
      {"code Y blank separator", z("123199", false), {6, 0, 'Z'}, 1, 'Y', ' ', '&', ' ', "12 31 99"},
      {"code Y eight digits", z("12311999", false), {8, 0, 'Z'}, 1, 'Y', ' ', '-', ' ', "12-31-1999"},
      {"code Y four digits", z("1231", false), {4, 0, 'Z'}, 1, 'Y', ' ', '/', ' ', "12/31"},
      {"code Y three digits", z("123", false), {3, 0, 'Z'}, 1, 'Y', ' ', '/', ' ', "12/3"},
      // Decimals print no point under Y: every digit keeps its place.
      {"code Y with decimals", z("123199", false), {6, 2, 'Z'}, 1, 'Y', ' ', '/', ' ', "12/31/99"},
      {"two values with code Z", z("00120045", false), {4, 0, 'Z'}, 2, 'Z', ' ', '/', ' ', "  12    45"},
      {"packed negative", {0x12, 0x34, 0x5D}, {5, 2, 'D'}, 1, 'J', ' ', '/', ' ', "123.45-"},
      {"binary negative", {0xFF, 0xFB}, {4, 0, 'B'}, 1, 'L', ' ', '/', ' ', "   5-"},
      {"two binary values", {0x00, 0x07, 0x00, 0x00}, {4, 0, 'B'}, 2, '3', ' ', '/', ' ', "   7     0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rpgcheck::edit_options options;
    options.fill = c.fill;
    options.date_separator = c.separator;
    options.decimal_format = c.decimal_format;
    std::string text;
    // The text is worth comparing only when the call returned 0, hence an assertion that ends the
    // test.
    ASSERT_EQ(rpgcheck::format_with_edit_code(c.bytes.data(), c.value, c.count, text, c.code, options), 0u);
    EXPECT_EQ(text, c.text);
  }
  // A packed value with a digit nibble above 9 is not edited.
  const std::uint8_t bad[] = {0x1A, 0x3C};
  std::string text;
  // In 0x1A the second digit nibble is A, so the value is refused with a message number instead of
  // being edited.
  EXPECT_EQ(rpgcheck::format_with_edit_code(bad, {3, 0, 'D'}, 1, text, '1', {}), rpgcheck::kMsgPackedNotValid);
  // The user-defined codes are not edited here: only the host knows them.
  EXPECT_EQ(rpgcheck::format_with_edit_code(bad, {3, 0, 'D'}, 1, text, '5', {}), 1u);
}

TEST(EditCodeFormatting, EditedLengthsMatchTheEditedTexts) {
  struct Case {
    std::uint32_t digits;
    int decimals;
    char code;
    std::uint32_t length;
  };
  // A length is the digits plus whatever the code inserts. For 7 digits with 2 decimals, code 1
  // adds a comma and a point (9), J adds a minus sign (10) and B adds CR (11). With no decimals
  // code 1 needs two commas, again 9. Code Y adds its separators: 6 digits give 8, 8 give 10, and
  // 4 or 3 digits take one separator.
  const Case cases[] = {
      {7, 2, '1', 9},  {7, 2, 'J', 10}, {7, 2, 'X', 7},  {7, 2, 'B', 11}, {7, 2, 'N', 10}, {7, 2, 'Z', 7},
      {7, 2, '3', 8},  {7, 0, '1', 9},  {3, 3, '1', 4},  {6, 0, 'Y', 8},  {4, 0, 'Y', 5},  {3, 0, 'Y', 4},
      {8, 0, 'Y', 10}, {2, 0, 'Y', 2},  {0, 0, 'Y', 2},  {7, 2, ' ', 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.digits) + "," + std::to_string(c.decimals) + " " + c.code);
    const int index = rpgcheck::edit_code_index(c.code);
    EXPECT_EQ(rpgcheck::edited_length(c.digits, c.decimals, index, false, nullptr), c.length);
    // Where the code edits at verify time, the text is as long.
    if (index == 0 || c.digits < 3) continue;
    // Nines leave no leading zero to suppress, and the negative sign makes a code that shows signs
    // print it. The skip above also keeps out the case of 0 digits, which zoned() could not sign.
    const std::string digits = zoned(std::string(c.digits, '9'), true);
    std::string text;
    // The decimals are cast because a braced initialiser refuses to narrow an int.
    ASSERT_EQ(rpgcheck::format_with_edit_code(reinterpret_cast<const std::uint8_t*>(digits.data()),
                                              {c.digits, static_cast<std::uint8_t>(c.decimals), 'Z'}, 1, text,
                                              c.code, {}),
              0u);
    EXPECT_EQ(text.size(), c.length) << "'" << text << "'";
  }
  // Index 0 stands for a character that is no edit code, and lower case is not folded. The
  // user-defined code 9 does have an index, although formatting refuses such codes.
  EXPECT_EQ(rpgcheck::edit_code_index('j'), 0);
  EXPECT_EQ(rpgcheck::edit_code_index('9'), 24);
}


// it needs a digit position for each digit of the number.
TEST(EditCodeFormatting, EditWordsOfEditw) {
  struct Case {
    std::string word;
    std::string id;  // empty: valid
  };
  // Amount has 9 digits. The first word offers 1 + 3 + 3 + 2 = 9 positions, and in the second the
  // zero counts as a position while the currency symbol does not: 1 + 6 + 2 = 9. The last word has
  // only 5, hence RNF8004. Thirty blanks are accepted, so spare positions do no harm, but 31 are
  // too many.
  const Case cases[] = {
      {"' ,   ,   .  &CR'", ""},
      {"'$0      .  '", ""},
      {"'ABC.DE'", "RNF6034"},
      {"'" + std::string(31, ' ') + "'", "RNF6034"},
      {"'" + std::string(30, ' ') + "'", ""},
      {"'   .  '", "RNF8004"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // The edit word gets a source line of its own, the fifth, starting in column 10. A message at
    // 5:10 therefore points at the word and not at the call or the number.
    lines l;
    l.push_back(cols({{6, "D"}, {7, "S"}, {24, "S"}, {37, "200"}, {40, "A"}}));
    l.push_back(cols({{6, "D"}, {7, "Amount"}, {24, "S"}, {39, "9"}, {40, "P"}, {42, "2"}}));
    l.push_back(cols({{7, "/FREE"}}));
    l.push_back(cols({{8, "S = %editw(Amount :"}}));
    l.push_back(cols({{10, c.word + ");"}}));
    l.push_back(cols({{8, "*inlr = *on;"}}));
    l.push_back(cols({{7, "/END-FREE"}}));
    const auto run = verify_lines(l);
    if (c.id.empty()) {
      EXPECT_EQ(run.brief(), briefs{}) << run.events;
    } else {
      EXPECT_EQ(run.brief(), briefs{c.id + "@5:10"}) << run.events;
    }
  }
}

// The parts of edit words, and the faults a longer or malformed word has.
TEST(EditCodeFormatting, EditWordParts) {
  struct Case {
    std::string word;
    std::uint32_t message;
    rpgcheck::edit_word_description parts;
  };
  const std::string cr_word = "  ,   .  &CR";
  // The parts are in the order body, status, expansion, zero suppression, currency and digits.
  // Zero suppression and currency are positions counted from 1, with 0 for none; the others are
  // lengths or counts. In "  $0.  -&&TOTAL" the body has 7 characters, the status is the minus
  // sign, the expansion is &&TOTAL with 7, the zero stands at 4 and the symbol at 3. The digits
  // are 5, as the symbol is not counted. A shift-out (0x0E) needs its shift-in (0x0F).
  const Case cases[] = {
      {cr_word, 0, {9, 3, 0, 0, 0, 7}},
      {"  0.  ", 0, {6, 0, 0, 3, 0, 5}},
      {"  $0.  -&&TOTAL", 0, {7, 1, 7, 4, 3, 5}},
      {"$   .  ", 0, {7, 0, 0, 0, 1, 5}},
      {" ** .  ", 0, {7, 0, 0, 2, 0, 5}},
      {std::string(9, ' ') + std::string(106, 'X'), 0, {9, 0, 106, 0, 0, 9}},
      {std::string(9, ' ') + std::string(107, 'X'), 1841, {}},
      {"ABC", 1836, {}},
      {std::string(31, ' '), 1836, {}},
      {"   .  \x0E\x41", 1832, {}},
      {"   .  \x0E\x41\x0F", 0, {6, 0, 3, 0, 0, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.word + "'");
    rpgcheck::edit_word_description d;
    EXPECT_EQ(rpgcheck::describe_edit_word(c.word, '$', d), c.message);
    // Cases that expect a message carry empty parts, so there is nothing to compare for them.
    if (c.message != 0) continue;
    EXPECT_EQ(d.body, c.parts.body);
    EXPECT_EQ(d.status, c.parts.status);
    EXPECT_EQ(d.expansion, c.parts.expansion);
    EXPECT_EQ(d.zero_suppress, c.parts.zero_suppress);
    EXPECT_EQ(d.currency, c.parts.currency);
    EXPECT_EQ(d.digits, c.parts.digits);
  }
}

}  // namespace

}  // namespace editcodes_test
