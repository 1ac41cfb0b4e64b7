// Name and number checks, the uniqueness tables and the name helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dds/ddsverify/ddsverify.h"
#include "dds/ddsverify/diagnostics.h"
#include "dds/ddsverify/namecheck.h"
#include "dds/ddsverify/scancore.h"

namespace {

// The checks report through the global ddsDiags, so the fixture puts its own collector there,
// built without a listing name, and reads the messages back from it. The uniqueness tables are
// global as well and are emptied before and after each test, or names of one test would count as
// duplicates in the next.
class NameChecks : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = ddsDiags;
    diags_ = std::make_unique<ddsDiagnostics>(nullptr, 0, 0, 0, 60, 132, 80, ddsListing::noSection);
    ddsDiags = diags_.get();
    FreeAllHashTab();
  }
  void TearDown() override {
    FreeAllHashTab();
    // The former pointer goes back before diags_ is destroyed with the fixture, so the global is
    // not left pointing at a dead collector.
    ddsDiags = saved_;
  }
  // Message numbers in the order they were reported; the tests compare the whole list, so an extra
  // message fails as well as a missing one.
  std::vector<unsigned long> reported() const {
    std::vector<unsigned long> numbers;
    for (const auto& d : diags_->diagnostics()) numbers.push_back(d.messageNumber);
    return numbers;
  }
  std::unique_ptr<ddsDiagnostics> diags_;
  ddsDiagnostics* saved_ = nullptr;
};

using Numbers = std::vector<unsigned long>;

TEST_F(NameChecks, NameColumns) {
  struct Case {
    const char* columns;  // columns 19 to 28
    NameType kind;
    int result;
    Numbers messages;
  };
  const Case cases[] = {
      {"CUSTNAME  ", NAME_FIELD, 1, {}},
      {"#ABC_1    ", NAME_RECORD, 1, {}},
      {"          ", NAME_FIELD, 0, {7418}},
      {" CUST     ", NAME_FIELD, 0, {7424}},   // does not start in column 19
      {"1CUST     ", NAME_FIELD, 0, {7424}},
      {"CU-ST     ", NAME_FIELD, 0, {7425}},
      {"*NONE     ", NAME_KEY, 1, {}},
      {"*NONEX    ", NAME_KEY, 0, {7424}},
      {"*NONE     ", NAME_FIELD, 0, {7424}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    // A fresh collector for each case keeps earlier messages out of the comparison. The assignment
    // destroys the old one, so ddsDiags must be set again before the next check runs.
    diags_ = std::make_unique<ddsDiagnostics>(nullptr, 0, 0, 0, 60, 132, 80, ddsListing::noSection);
    ddsDiags = diags_.get();
    // Eighteen blanks put the name at index 18, which is column 19 of the source line.
    const std::string line = std::string(18, ' ') + c.columns;
    int position = 18;
    int length = 10;
    EXPECT_EQ(VerName(line.c_str(), c.kind, &position, &length, "7"), c.result);
    EXPECT_EQ(reported(), c.messages);
    for (const auto& d : diags_->diagnostics()) {
      // The message marks the whole ten-column field, even where a single character is wrong, as
      // in "CU-ST". The line number comes from the text "7" passed to the check.
      EXPECT_EQ(d.position, 18u);
      EXPECT_EQ(d.length, 10u);
      EXPECT_EQ(d.line, 7u);
    }
  }
}

TEST_F(NameChecks, FieldNamesWithoutMessages) {
  EXPECT_EQ(VerFldName("FLD1", 4, 0), 1);
  EXPECT_EQ(VerFldName("@FLD_2", 6, 0), 1);
  EXPECT_EQ(VerFldName("1FLD", 4, 0), 0);
  EXPECT_EQ(VerFldName("ABCDEFGHIJK", 11, 0), 0);
  // A period is refused in a field name, while the keyword check below accepts "A.B" as an object
  // name.
  EXPECT_EQ(VerFldName("AB.C", 4, 0), 0);
  EXPECT_TRUE(reported().empty());
}

// VerKwdObjName returns the number of the message for a failure, or 0 for a good name, and leaves
// reporting that number to its caller. When a second rule fails too, the earlier number is
// reported at once: "1BCDEFGHIJK" reports 7534 and returns 7542. The same spelling can pass for
// one kind and fail for another, and a leading asterisk is not enough for a library: "*LIBL"
// passes, but "*ALL" gets the same 8126 as "1ABC" does as an object.
TEST_F(NameChecks, KeywordParameterNames) {
  struct Case {
    const char* name;
    NameType kind;
    unsigned long result;
    Numbers alsoReported;  // earlier failures of the same name
  };
  const Case cases[] = {
      {"CUSTFILE", NAME_OBJECT, 0, {}},
      {"\"MyFile\"", NAME_OBJECT, 0, {}},
      {"\"\"", NAME_OBJECT, 8134, {}},
      {"\"A B\"", NAME_OBJECT, 8130, {}},
      {"\"ABC", NAME_OBJECT, 8132, {}},
      {"\"ABCDEFGHI\"", NAME_OBJECT, 7534, {}},
      {"1ABC", NAME_OBJECT, 8126, {}},
      {"AB-C", NAME_OBJECT, 8128, {}},
      {"A.B", NAME_OBJECT, 0, {}},
      {"*LIBL", NAME_LIBRARY, 0, {}},
      {"*CURLIB", NAME_LIBRARY, 0, {}},
      {"*ALL", NAME_LIBRARY, 8126, {}},
      {"ABC1A2B", NAME_MSGID, 0, {}},
      {"ABC12G4", NAME_MSGID, 8118, {}},
      {"ABC", NAME_MSG_PREFIX, 0, {}},
      {"AB", NAME_MSG_PREFIX, 7494, {}},
      {"1AB", NAME_MSG_PREFIX, 8118, {}},
      {"00FF", NAME_HEX4, 0, {}},
      {"00FG", NAME_HEX4, 8118, {}},
      {"ABCDEFGHIJK", NAME_FIELD, 7534, {}},
      {"1BCDEFGHIJK", NAME_FIELD, 7542, {7534}},  // both rules fail
      {"DIR/FILE.TXT", NAME_LOCAL_PATH, 0, {}},
      {"DIR/FILENAME9.TXT", NAME_LOCAL_PATH, 7494, {}},
      {"'DIR/FILE'", NAME_LOCAL_PATH, 0, {}},
      {"'DIR", NAME_LOCAL_PATH, 7508, {}},
      {"FILE.C", NAME_LOCAL_FILE, 0, {}},
      {"FILE(1)", NAME_LOCAL_FILE, 7494, {}},
      {"DOC_NAME", NAME_DOCUMENT, 8114, {}},
      {"'DOC_NAME'", NAME_DOCUMENT, 0, {}},
      {"''", NAME_DOCUMENT, 7604, {}},
      {"*ABC", NAME_NOT_SPECIAL, 8142, {}},
      {"ABCDEFGHI", NAME_NOT_SPECIAL, 7534, {}},
      {"A", NAME_SHORT_PREFIXED, 7633, {}},
      {"Q1ABC", NAME_SHORT_PREFIXED, 7424, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    diags_ = std::make_unique<ddsDiagnostics>(nullptr, 0, 0, 0, 60, 132, 80, ddsListing::noSection);
    ddsDiags = diags_.get();
    EXPECT_EQ(VerKwdObjName(c.name, c.kind, static_cast<int>(std::strlen(c.name)), "5", 50), c.result);
    EXPECT_EQ(reported(), c.alsoReported);
  }
}

// UniqueName gives 1 for a new name and 0 for one already in its scope. The fourth argument
// decides whether a new name is inserted or merely looked up. The last one works both ways: it
// supplies the owner stored with an inserted name, and on a duplicate it receives the owner of the
// earlier entry.
TEST_F(NameChecks, UniqueNamesPerScope) {
  ND_Field first{};
  ND_Field* owner = &first;
  EXPECT_EQ(UniqueName("REC1", 4, NAME_RECORD, 1, &owner), 1);
  EXPECT_EQ(UniqueName("FLD1", 4, NAME_FIELD, 1, &owner), 1);
  ND_Field* found = nullptr;
  EXPECT_EQ(UniqueName("FLD1", 4, NAME_FIELD, 1, &found), 0);
  EXPECT_EQ(found, &first);
  // Names that share a bucket stay sorted and distinct.
  EXPECT_EQ(UniqueName("FLD6", 4, NAME_FIELD, 1, &owner), 1);
  EXPECT_EQ(UniqueName("FLD", 3, NAME_FIELD, 1, &owner), 1);
  found = nullptr;
  // FLD6 must still be found after the shorter FLD was inserted behind it.
  EXPECT_EQ(UniqueName("FLD6", 4, NAME_FIELD, 0, &found), 0);
  EXPECT_EQ(UniqueName("FLD2", 4, NAME_FIELD, 0, &found), 1);
  EXPECT_EQ(UniqueName("FLD2", 4, NAME_FIELD, 0, &found), 1);  // not inserted
  // A new record starts new field and key scopes.
  EXPECT_EQ(UniqueName("REC2", 4, NAME_RECORD, 1, &owner), 1);
  EXPECT_EQ(UniqueName("FLD1", 4, NAME_FIELD, 1, &owner), 1);
  // Record names keep one scope throughout, so REC1 is still a duplicate although FLD1 became new
  // again under REC2.
  EXPECT_EQ(UniqueName("REC1", 4, NAME_RECORD, 1, &owner), 0);
}

// A name is taken from within a source line: only its own characters may
// count, whatever follows it, at every length across the word edges of the
// bucket's hash; names that differ only in one character stay distinct.
TEST_F(NameChecks, UniqueNameLooksOnlyAtTheNamesOwnCharacters) {
  ND_Field* owner = nullptr;
  UniqueName("REC1", 4, NAME_RECORD, 1, &owner);
  const std::string base = "ABCDEFGHIJKLMNOPQRST";
  for (int length = 1; length <= 18; ++length) {
    SCOPED_TRACE(length);
    // The two lines agree in the first length characters and differ right after them. For length 3
    // they are "ABC1xyz" and "ABC2XYZ": both must count as "ABC", so the second is a duplicate.
    const std::string line1 = base.substr(0, static_cast<size_t>(length)) + "1xyz";
    const std::string line2 = base.substr(0, static_cast<size_t>(length)) + "2XYZ";
    EXPECT_EQ(UniqueName(line1.c_str(), length, NAME_FIELD, 1, &owner), 1);
    EXPECT_EQ(UniqueName(line2.c_str(), length, NAME_FIELD, 1, &owner), 0);
    // The same length, one character changed at each place: a new name.
    for (int at = 0; at < length; ++at) {
      std::string other = line1;
      // The digit 9 does not occur in the base, so the altered name cannot equal an inserted
      // prefix. It is looked up without being inserted and leaves the table as it was for the next
      // length.
      other[static_cast<size_t>(at)] = '9';
      EXPECT_EQ(UniqueName(other.c_str(), length, NAME_FIELD, 0, &owner), 1) << "changed at " << at;
    }
  }
  // Each prefix was inserted once: the one a character longer is distinct.
  EXPECT_EQ(UniqueName("ABCDEFGHIJKLMNOPQRS", 19, NAME_FIELD, 0, &owner), 1);
}

// The plain number of fixed columns: blanks, then digits to the columns'
// end; anything else (a sign, a blank after a digit, a byte just outside
// the digits or past ASCII) is left to the signed-number check.
TEST(PlainNumberColumns, BlanksThenDigitsToTheEndOnly) {
  // Start is a zero-based index, and characters outside the range must not matter: "12345" from 1
  // for 3 gives 234, and "x 7y" from 1 for 2 gives 7. A length of zero or less is not a number.
  struct Case {
    const char* text;
    int start, length;
    bool plain;
    long value;
  };
  const Case cases[] = {
      {"  42", 0, 4, true, 42},       {"00012", 0, 5, true, 12},  {"x 7y", 1, 2, true, 7},
      {"9", 0, 1, true, 9},           {"12345", 1, 3, true, 234}, {"    ", 0, 4, false, 0},
      {"42  ", 0, 4, false, 0},       {"4 2", 0, 3, false, 0},    {"+12", 0, 3, false, 0},
      {" /1", 0, 3, false, 0},        {" 1:", 0, 3, false, 0},    {" 1\xB9", 0, 3, false, 0},
      {"12", 0, 0, false, 0},         {"12", 0, -1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.start) + "," + std::to_string(c.length));
    long value = -1;
    EXPECT_EQ(PlainNumberColumns(c.text, c.start, c.length, &value), c.plain);
    EXPECT_EQ(value, c.plain ? c.value : -1);  // left as it was when not plain
  }
}

// Three checks with result codes, 0 meaning a good number. In fixed columns, blanks may lead but
// not trail: "  42" gives 0, "42  " gives 6, and all blanks give 3.
TEST_F(NameChecks, Numbers) {
  long value = -1;
  EXPECT_EQ(VerNumber("  42", 0, 4, &value, 0), 0);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(VerNumber("42  ", 0, 4, &value, 0), 6);
  EXPECT_EQ(VerNumber("    ", 0, 4, &value, 0), 3);
  EXPECT_EQ(VerNumber("4X", 0, 2, &value, 7556), 1);
  // The last argument is the message to report on failure. The earlier calls passed 0, so 7556
  // stands alone although two of them failed.
  EXPECT_EQ(reported(), Numbers{7556});

  struct SignedCase {
    const char* text;
    int result;
    SignType sign;
  };
  const SignedCase signedCases[] = {
      {"+12", 0, SIGN_PLUS}, {"-7 ", 6, SIGN_MINUS}, {"5  ", 6, SIGN_NONE},
      {"   ", 3, SIGN_NONE}, {"+-5", 2, SIGN_PLUS}, {"1A ", 1, SIGN_NONE},
  };
  for (const SignedCase& c : signedCases) {
    SCOPED_TRACE(c.text);
    // The sign is reported even when the check fails: "-7 " gives 6 with a minus, and "+-5" gives
    // 2 with the first sign. It is reset for each case so that an old sign cannot pass for a new
    // one.
    SignType sign = SIGN_NONE;
    EXPECT_EQ(VerSnumber(c.text, 0, 3, 0, &value, &sign), c.result);
    EXPECT_EQ(sign, c.sign);
  }

  struct FreeCase {
    const char* text;
    int strict;
    int result;
    long value;
    int decimal;
  };
  // Six digits are too many here, while "00012" with five passes. A fraction is dropped and
  // flagged: "3.75" gives 3 with decimal 1. The flag is set for "1.2.3" too, although that is
  // refused.
  const FreeCase freeCases[] = {
      {"00012", 1, 0, 12, 0}, {"123456", 1, 4, 0, 0}, {"1+2", 1, 5, 0, 0}, {"+", 1, 1, 0, 0},
      {"-25", 1, 0, -25, 0},  {"3.75", 1, 0, 3, 1},   {"000", 1, 0, 0, 0}, {"AB", 1, 1, 0, 0},
      {"1.2.3", 1, 1, 0, 1},  {".5", 1, 0, 0, 1},
  };
  for (const FreeCase& c : freeCases) {
    SCOPED_TRACE(c.text);
    SignType sign;
    int decimal = 0;
    value = -99;
    EXPECT_EQ(VerFreeFmtNumber(c.text, static_cast<int16_t>(std::strlen(c.text)), &value, &sign, &decimal, c.strict),
              c.result);
    // The value counts just for a good number; the -99 set before the call proves that a result of
    // 0, as for "000", was really stored.
    if (c.result == 0) {
      EXPECT_EQ(value, c.value);
    }
    EXPECT_EQ(decimal, c.decimal);
  }
}

// StripQuotes works in place and shortens the length along with the text, from 12 to 8 for the
// first case. Quotes stay where the name needs them, around lower case letters or a blank.
TEST_F(NameChecks, StripQuotesAndRootNames) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"\"LIB\"/\"FILE\"", "LIB/FILE"},
      {"\"lib\"/FILE", "\"lib\"/FILE"},
      {"\"A B\"", "\"A B\""},
      {"NONE", "NONE"},
  };
  for (const Case& c : cases) {
    char buffer[64];
    std::strcpy(buffer, c.in);
    int length = static_cast<int>(std::strlen(buffer));
    StripQuotes(buffer, &length);
    EXPECT_STREQ(buffer, c.out);
    EXPECT_EQ(length, static_cast<int>(std::strlen(c.out)));
  }
  scanRun.FilePtrDfsn = nullptr;
  // With 2 the root is the member in parentheses; with 0 it is the last part of the path without
  // its extension, after either kind of slash. The caller owns the returned string and must
  // release it with nd_free before reusing the pointer.
  char* root = ExtractRootName("QGPL/QDDSSRC(CUSTOMER)", 2);
  EXPECT_STREQ(root, "CUSTOMER");
  nd_free(root);
  root = ExtractRootName("C:\\work\\screens\\ORDERS.DSPF", 0);
  EXPECT_STREQ(root, "ORDERS");
  nd_free(root);
  // Member names are upper case on the host, whatever the local file's case.
  root = ExtractRootName("/home/dev/src/Orders.dds", 0);
  EXPECT_STREQ(root, "ORDERS");
  nd_free(root);
}

}  // namespace
