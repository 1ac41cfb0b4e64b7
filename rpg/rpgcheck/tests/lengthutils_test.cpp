// The shared value routines: literal lengths and values of literals read by
// the token scanner, figurative constant values, and the length, name and
// text helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/def/lengthutils.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/scan/tokens.h"

namespace lengthutils_test {
namespace {

using namespace rpgcheck;

// Turns source text into dictionary entries with the token scanner and passes them to the routines
// that give a literal's length, value and CCSID. The scanner, dictionary and message state are
// global, so the fixture resets them around each test. The helpers for digits, padding and joined
// texts need no scanned entry and are tested without the fixture.
class LengthUtils : public ::testing::Test {
protected:
  void SetUp() override {
    reset_dictionary();
    release_run_memory();
    reset_literal_defaults();
    reset_message_state();
  }
  void TearDown() override {
    reset_message_state();
    reset_dictionary();
    release_run_memory();
  }
  // The entry the scanner makes of a literal or special word.
  dict_entry* scan(const std::string& text) {
    // The scanner gets a pointer into this member, which keeps the text alive after the call,
    // until the next scan replaces it.
    line_ = text;
    init_line_scanner(line_.c_str(), nullptr, 0, static_cast<int>(line_.size()), kScanField);
    scan_options options;
    verifier_token token;
    // Callers see a bad token as a null entry.
    if (next_token(options, token) != kTokenRead) return nullptr;
    return token.entry;
  }
  std::string line_;
};

TEST_F(LengthUtils, LiteralsGiveTheirByteLengthAndValue) {
  struct Case {
    std::string text;
    std::uint32_t bytes;
    std::string value;
  };
  // Lengths count value bytes, not source characters. The doubled apostrophe counts once, so IT'S
  // is 4; six hexadecimal digits make 3 bytes; the graphic literal's two double-byte characters
  // make 4 without the shift characters; eight UCS-2 digits make 4.
  const Case cases[] = {
      {"'ABC'", 3, "ABC"},
      {"'IT''S'", 4, "IT'S"},
      {"X'C1C2C3'", 3, "\xC1\xC2\xC3"},
      {"G'\x0E\x42\xC1\x42\xC2\x0F'", 4, ""},
      {"U'00410042'", 4, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    dict_entry* e = scan(c.text);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(literal_byte_length(e), c.bytes);
    // An empty value in the table means that only the length is checked.
    if (c.value.empty()) continue;
    char buffer[64] = {};
    const char* value = literal_value_text(e, buffer);
    EXPECT_EQ(std::string(value, c.value.size()), c.value);
  }
  // A literal without doubled apostrophes is its own text.
  dict_entry* plain = scan("'ABC'");
  char buffer[8] = {};
  // This compares addresses, not texts: the result points just past the opening apostrophe and the
  // buffer stays unused. The closing apostrophe follows the value there, so a caller must go by
  // the byte length.
  EXPECT_EQ(literal_value_text(plain, buffer), plain->name + 1);
}

TEST_F(LengthUtils, FigurativeConstantsGiveTheirBytes) {
  struct Case {
    std::string text;
    int data_class;
    std::string bytes;
  };
  // UCS-2 values are two bytes, high byte first. Those strings are built with an explicit length
  // because a plain C string would end at the leading zero byte.
  const Case cases[] = {
      {"*ALLX'C1C2'", CLASS_CHARACTER, "\xC1\xC2"},
      {"*ALL'AB'", CLASS_CHARACTER, "AB"},
      {"*ALL'A''B'", CLASS_CHARACTER, "A'B"},
      {"*BLANKS", CLASS_CHARACTER, " "},
      {"*BLANKS", CLASS_UCS2, std::string("\x00\x20", 2)},
      {"*HIVAL", CLASS_CHARACTER, "\xFF"},
      {"*ZEROS", CLASS_NUMERIC, "0"},
      {"*ZEROS", CLASS_UCS2, std::string("\x00\x30", 2)},
      {"*LOVAL", CLASS_UCS2, std::string("\x00\x00", 2)},
      {"*ON", CLASS_UCS2, "1"},  // no UCS-2 value of its own: its one character
      {"*OFF", CLASS_CHARACTER, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    dict_entry* e = scan(c.text);
    ASSERT_NE(e, nullptr);
    unsigned char out[32] = {};
    std::size_t length = 0;
    figurative_value(e, c.data_class, out, length);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), length), c.bytes);
  }
  EXPECT_EQ(entry_ccsid(scan("X'C1'")), kJobCcsid);
  EXPECT_EQ(context_ccsid(scan("'A'"), kClassBitGraphic), kJobCcsidGraphic);
  // Only the constant's own marks give a CCSID: *BLANKS has none in any
  // context, *ALLX the job's (seen as graphic in a graphic context).
  for (const std::uint32_t bit : {kClassBitCharacter, kClassBitGraphic, kClassBitUcs2})
    EXPECT_EQ(context_ccsid(scan("*BLANKS"), bit), 0) << bit;
  EXPECT_EQ(context_ccsid(scan("*ALLX'C1'"), kClassBitCharacter), kJobCcsid);
  EXPECT_EQ(context_ccsid(scan("*ALLX'C1'"), kClassBitGraphic), kJobCcsidGraphic);
}

TEST(LengthHelpers, LengthsNamesAndTexts) {
  EXPECT_EQ(digits_from_bytes(4, CLASS_NUMERIC, FMT_INTEGER), 10u);
  EXPECT_EQ(bytes_from_digits(10, CLASS_NUMERIC, FMT_INTEGER), 4u);
  EXPECT_EQ(bytes_from_digits(3, CLASS_NUMERIC, FMT_INTEGER), 1u);
  // Packed digits take half a byte each and the sign another half: 7 digits and a sign fill 4
  // bytes, and 4 bytes give 4 * 2 - 1 = 7 digits back.
  EXPECT_EQ(bytes_from_digits(7, CLASS_NUMERIC, FMT_PACKED), 4u);
  EXPECT_EQ(digits_from_bytes(4, CLASS_NUMERIC, FMT_PACKED), 7u);
  // A varying field adds a 2-byte length prefix to its 10 characters.
  EXPECT_EQ(bytes_from_digits(10, CLASS_CHARACTER, FMT_VARYING), 12u);
  EXPECT_EQ(converted_length(10, kClassBitCharacter, kClassBitUcs2), 20u);
  EXPECT_EQ(class_code_of_bit(kClassBitUcs2), 9u);

  EXPECT_EQ(compare_padded("ABC", 3, "ABC  ", 5), 0);
  // The shorter text is compared as if filled with blanks, so here a blank meets "D" and sorts
  // first.
  EXPECT_EQ(compare_padded("ABC", 3, "ABCD", 4), -1);
  EXPECT_EQ(compare_padded("ABC\x01", 4, "ABC", 3), -1) << "a control character sorts below the blank";

  // Together the texts have 110 characters. With the last argument true the result stops at 100,
  // which leaves room for 20 of the 30 b's; with false all 110 stay.
  const std::string first(80, 'a'), second(30, 'b');
  char* capped = concat_texts(first.data(), first.size(), second.data(), second.size(), true);
  EXPECT_EQ(std::string(capped), first + std::string(20, 'b'));
  // The caller owns each joined text and gives it back with free_text.
  free_text(capped);
  char* whole = concat_texts(first.data(), first.size(), second.data(), second.size(), false);
  EXPECT_EQ(std::strlen(whole), 110u);
  free_text(whole);
  release_run_memory();
}

}  // namespace

}  // namespace lengthutils_test
