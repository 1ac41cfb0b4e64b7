// Edit codes, edit words, default display texts and valid input characters.
#include "forms/formworkspace/tests/treefixture.h"

#include <string>

namespace {

// Checks one edit: a negative result when nothing is expected, otherwise the
// edited text and its length.
void expectEdited(int result, const char* out, const char* expected) {
  // A refused edit is known by its negative result alone; what the call left in the buffer is not
  // looked at.
  if (!expected) {
    EXPECT_LT(result, 0);
    return;
  }
  EXPECT_EQ(std::string(out), expected);
  // The result counts padding and sign blanks but not the terminator, so "12,345.67 " gives 10.
  EXPECT_EQ(result, static_cast<int>(std::strlen(expected)));
}

// One edit code applied to a digit string. A trailing '-' makes the value negative and is not
// counted in length: "1234567-" goes with length 7.
struct CodeCase {
  const char* value;
  short length;
  short decimals;
  char code;
  char modifier;
  const char* expected;  // null: the code cannot be applied
};

// The width follows from length, decimals and code, not from the value: 7 digits with 2 decimals
// give 9 characters under code 1 and 10 under J, whose last place holds '-' or a blank. Leading
// zeros turn into blanks, or into '*' with that modifier, so 0001234 becomes "****12.34". Codes 2
// and 4 blank out a zero value, while 1 and 3 still show it.
const CodeCase kCodeCases[] = {
    {"1234567", 7, 2, '1', ' ', "12,345.67"},
    {"1234567", 7, 2, '3', ' ', "12345.67"},
    {"1234567-", 7, 2, 'J', ' ', "12,345.67-"},
    {"1234567", 7, 2, 'J', ' ', "12,345.67 "},
    {"1234567-", 7, 2, 'A', ' ', "12,345.67CR"},
    {"1234567", 7, 2, 'B', ' ', "12,345.67  "},
    {"0012345-", 7, 2, 'N', ' ', "   -123.45"},
    {"0012345-", 7, 2, 'L', ' ', "  123.45-"},
    {"1234567", 7, 2, 'Z', ' ', "1234567"},
    {"0001234", 7, 0, 'Z', ' ', "   1234"},
    {"0000000", 7, 2, '1', ' ', "      .00"},
    {"0000000", 7, 2, '2', ' ', "         "},
    {"0000000", 5, 0, '3', ' ', "    0"},
    {"0000000", 5, 0, '4', ' ', "     "},
    {"0001234", 7, 2, '1', '*', "****12.34"},
    {"00123", 5, 2, 'J', '$', "  $1.23 "},
    {"1234", 4, 0, 'K', ' ', "1,234 "},
    {"010203", 6, 0, 'Y', ' ', " 1/02/03"},
    {"123", 3, 0, 'Y', ' ', "12/3"},
    {"20240131", 8, 0, 'W', ' ', "2024/01/31"},
    {"123", 3, 0, 'W', ' ', nullptr},       // W needs 5 to 8 digits
    {"123456789", 9, 0, 'Y', ' ', nullptr}, // Y needs 3 to 8 digits
    {"123", 3, 0, 'X', ' ', nullptr},       // not an edit code
    {"12A", 3, 0, '1', ' ', nullptr},       // not a number
    {"123", 3, 4, '1', ' ', nullptr},       // more decimals than digits
};

TEST(ApplyEditCode, EditsByTheTable) {
  for (const CodeCase& c : kCodeCases) {
    SCOPED_TRACE(std::string(c.value) + " code " + c.code + " modifier '" + c.modifier + "'");
    char out[128] = {};
    // The call gets a writable copy, so the literal in the table cannot be altered.
    std::string value = c.value;
    expectEdited(Apply_EDTCDE(value.data(), c.length, c.decimals, c.code, c.modifier, out, nullptr), out,
                 c.expected);
  }
}

// Separators come from the structure when one is passed: 1234567 with 2 decimals turns into
// "12.345,67", with point and comma in swapped roles.
TEST(ApplyEditCode, UsesTheSystemValues) {
  _sysinfo sys{};
  sys.decimalPoint = ',';
  sys.thousandsSeparator = '.';
  sys.currency = '$';
  sys.dateSeparator = '-';
  char out[64] = {};
  std::string value = "1234567";
  Apply_EDTCDE(value.data(), 7, 2, '1', ' ', out, &sys);
  EXPECT_STREQ(out, "12.345,67");
  // The digits are split in pairs. Zero suppression touches the first digit, and the zeros of 02
  // and 03 stay.
  value = "010203";
  Apply_EDTCDE(value.data(), 6, 0, 'Y', ' ', out, &sys);
  EXPECT_STREQ(out, " 1-02-03");
}

// In the word a blank takes one digit, '0' or '*' takes one too and ends zero suppression there,
// '&' prints as a blank, and CR shows for a negative value.
struct WordCase {
  const char* value;
  short length;
  const char* word;
  const char* expected;
};

// The word "  ,  0.  " has 2 + 2 + 1 + 2 = 7 digit positions. With 0000005 the comma and the first
// five zeros become blanks, and everything after the '0' position prints: six blanks, then ".05".
const WordCase kWordCases[] = {
    {"0000005", 7, "  ,  0.  ", "      .05"},
    {"1234567", 7, "  ,  0.  ", "12,345.67"},
    {"012345-", 6, "    .  CR", " 123.45CR"},
    {"012345", 6, "    .  CR", " 123.45  "},
    {"000123", 6, "   *  ", "***123"},
    {"123456", 6, "  &  &  ", "12 34 56"},
    {"123", 3, "  ", nullptr},  // fewer digit positions than digits
};

TEST(ApplyEditWord, EditsByTheTable) {
  for (const WordCase& c : kWordCases) {
    SCOPED_TRACE(std::string(c.value) + " with '" + c.word + "'");
    char out[128] = {};
    std::string value = c.value;
    std::string word = c.word;
    expectEdited(Apply_EDTWRD(value.data(), c.length, 0, word.data(), out, nullptr), out, c.expected);
  }
}

// strnchr returns the first character of the text that is missing from the set, or null when all
// of them are in it.
TEST(ValidInputChars, FollowKindAndShift) {
  nodetest::Tree t;
  t.fldA->fieldKind = FT_ZONED;
  const char* valid = QryValidInpChrs(t.fldA);
  ASSERT_NE(valid, nullptr);
  EXPECT_EQ(strnchr("123-", valid), nullptr);
  const char* text = "12A4";
  EXPECT_EQ(strnchr(text, valid), text + 2);

  t.fldB->fieldKind = FT_CHARACTER;
  t.fldB->fieldShiftChar = 'A';
  EXPECT_EQ(QryValidInpChrs(t.fldB), nullptr);  // any character
  t.fldB->fieldShiftChar = 'D';
  // Shift D refuses the minus sign that the zoned field above accepts.
  EXPECT_NE(strnchr("12-", QryValidInpChrs(t.fldB)), nullptr);
  EXPECT_EQ(strnchr("anything", nullptr), nullptr);
}

TEST(DefaultDisplayText, ByFieldKind) {
  nodetest::Tree t;
  t.fldA->fieldKind = FT_CHARACTER;
  t.fldA->length = 4;
  t.fldA->dspLength = 4;
  char* text = CrtFldDspText(t.file, t.fldA);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "XXXX");
  // The text is a block of the design's space, and the caller gives it back.
  ND_Dlt(t.file, text);

  t.fldB->fieldKind = FT_ZONED;
  t.fldB->length = 5;
  t.fldB->decimals = 2;
  text = CrtFldDspText(t.file, t.fldB);
  ASSERT_NE(text, nullptr);
  // Each digit gives one 9; the 2 decimals add no point to the text.
  EXPECT_STREQ(text, "99999");
  ND_Dlt(t.file, text);
}

// Gives the field one edit code keyword. A keyword list the field already had is replaced, not
// extended.
ND_Keyword* addEditCode(ND_File* file, ND_Field* field, char code) {
  auto* k = static_cast<ND_Keyword*>(ND_Add(file, nullptr, NT_KEYWORD));
  k->token = TK_PRTF_EDTCDE;
  k->kwdOwner = field;
  auto* p = static_cast<ND_Parm*>(ND_Add(file, nullptr, NT_PARM));
  p->parmType = PAR_EDIT_CODE;
  // PAR_EDIT_CODE goes with the single character in ch, where a literal parameter uses text.
  p->parmValue.ch = code;
  k->firstParm = p;
  field->fieldKeywords = k;
  return k;
}

TEST(EditField, EditsEverySampleAndSetsTheDisplayLength) {
  nodetest::Tree t;
  ND_Field* f = t.fldA;
  f->fieldKind = FT_ZONED;
  f->length = 7;
  f->decimals = 2;
  f->dspLength = 7;
  addEditCode(t.file, f, 'J');
  auto* first = static_cast<ND_Fldtext*>(ND_Add(t.file, nullptr, NT_FLDTEXT));
  // Naming first as the predecessor links second behind it, so both are reached from fieldText.
  auto* second = static_cast<ND_Fldtext*>(ND_Add(t.file, first, NT_FLDTEXT));
  first->text = static_cast<char*>(ND_Crt(t.file, 12));
  std::strcpy(first->text, "12345.67");
  second->text = static_cast<char*>(ND_Crt(t.file, 12));
  std::strcpy(second->text, "00001.23-");
  f->fieldText = first;

  // Seven digits, a comma, a point and the sign place of J make 10.
  EXPECT_EQ(EditField(t.file, f), 10);
  EXPECT_EQ(f->dspLength, 10);
  ASSERT_NE(first->altText, nullptr);
  EXPECT_STREQ(first->altText, "12,345.67 ");
  ASSERT_NE(second->altText, nullptr);
  EXPECT_STREQ(second->altText, "     1.23-");
  EXPECT_STREQ(first->text, "12345.67");  // the sample itself stays

  // Editing again replaces the edited form rather than stacking it.
  EXPECT_EQ(EditField(t.file, f), 10);
  EXPECT_STREQ(first->altText, "12,345.67 ");
}

TEST(EditField, WithoutSamplesMeasuresAnEditWord) {
  nodetest::Tree t;
  ND_Field* f = t.fldA;
  f->fieldKind = FT_ZONED;
  f->length = 6;
  f->dspLength = 6;
  auto* k = static_cast<ND_Keyword*>(ND_Add(t.file, nullptr, NT_KEYWORD));
  k->token = TK_PRTF_EDTWRD;
  k->kwdOwner = f;
  auto* p = static_cast<ND_Parm*>(ND_Add(t.file, nullptr, NT_PARM));
  p->parmType = PAR_CHAR_LITERAL;
  const char word[] = "'    .  CR'";  // stored with its apostrophes
  // The array size includes the terminator, so strcpy fits exactly.
  p->parmValue.text = static_cast<char*>(ND_Crt(t.file, sizeof word));
  std::strcpy(p->parmValue.text, word);
  k->firstParm = p;
  f->fieldKeywords = k;
  // Four digits, the point, two digits and CR make 9; the apostrophes do not count.
  EXPECT_EQ(EditField(t.file, f), 9);
  EXPECT_EQ(f->dspLength, 9);
}

TEST(EditField, WithoutEditKeywordKeepsTheDisplayLength) {
  nodetest::Tree t;
  t.fldA->fieldKind = FT_CHARACTER;
  t.fldA->length = 6;
  t.fldA->dspLength = 6;
  EXPECT_EQ(EditField(t.file, t.fldA), 6);
  EXPECT_EQ(EditField(t.file, nullptr), 0);
}

}  // namespace
