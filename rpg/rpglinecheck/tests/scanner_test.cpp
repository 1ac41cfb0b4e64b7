// The token scanner over statement lines of an editor document: the items
// it gives, the literal and name messages, and literals and names that
// continue on the statement's next lines.
#include "rpg/rpglinecheck/scanner.h"

#include "rpg/rpglinecheck/checkstate.h"
#include "rpg/rpglinecheck/tests/linecheckfixture.h"

namespace {

using linechecktest::at;
using linechecktest::briefs_t;
using linechecktest::LineCheck;

class Scanner : public LineCheck {
protected:
  // Has to run before items(), which reads the line image of the statement begun here.
  void begin(long n) { begin_statement(n); }
  // Every item of the area from `column` to 80 as "kind:text" for tokens,
  // "op<code>", "p<code>", "kw<index>", "ERR" for result 2.
  std::vector<std::string> items(int column, int mode, rlc::scan_switches sw = {}) {
    // Columns count from 1 and the image from 0: column 44 starts at offset 43 and leaves 37
    // characters up to column 80.
    rlc::start_scan(rlc::state.line_image + column - 1, column, 80 - column + 1, mode);
    // Holds the tokens of the latest scan alone, so a test must look at them before it scans
    // again.
    last.clear();
    std::vector<std::string> out;
    // Bounds the loop, so a scan that never reports its end fails the comparison instead of
    // hanging the test.
    for (int guard = 0; guard < 100; ++guard) {
      rlc::scan_result r{};
      const int answer = rlc::next_scan_result(sw, r);
      // After an error the scan goes on behind the bad text, which is why "ERR" can be followed by
      // further items.
      if (answer == 2) {
        out.push_back("ERR");
        continue;
      }
      if (r.cls == rlc::kScanEnd) break;
      if (r.cls == rlc::kScanToken) {
        out.push_back(std::to_string(r.token->kind) + ":" + r.token->text);
        // Operators, punctuation and errors are not kept, so an index into this list counts tokens
        // only.
        last.push_back(r.token);
      } else if (r.cls == rlc::kScanOperator) {
        out.push_back("op" + std::to_string(r.code));
      } else if (r.cls == rlc::kScanPunctuation) {
        out.push_back("p" + std::to_string(r.code));
      } else {
        out.push_back("kw" + std::to_string(r.index));
      }
    }
    return out;
  }
  std::vector<rlc::name_record*> last;
};

struct ScannerCase {
  const char* text;
  // Turns on the expression switch. With it AND and NOT are operators, without it AND is an
  // ordinary name.
  bool expression;
  std::vector<std::string> items;
  briefs_t messages;
};

// A faulty literal still gives a token, with its text repaired. X'ABC' has an odd number of digits
// and becomes X'ABC0', reported at its closing quote in column 49, offset 48. X'AG' loses the G
// and is then filled up to X'A0'. A number of 31 digits is cut after 30, and the last digit
// becomes a token of its own. Names come back in upper case, while character literals keep theirs.
TEST_F(Scanner, ItemsAndLiteralMessagesOfOneLine) {
  const ScannerCase cases[] = {
      {"A<=B", true, {"3:A", "op9", "3:B"}, {}},
      {"A<>B", true, {"3:A", "op6", "3:B"}, {}},
      {"A**2", true, {"3:A", "op4", "6:2"}, {}},
      {"Total = Total + Amt * 2", true, {"3:TOTAL", "op5", "3:TOTAL", "op0", "3:AMT", "op2", "6:2"}, {}},
      {"X AND NOT Y", true, {"3:X", "op11", "op13", "3:Y"}, {}},
      {"X AND Y", false, {"3:X", "3:AND", "3:Y"}, {}},
      {"*INLR *IN99 *IN", false, {"3:*INLR", "3:*IN99", "3:*IN"}, {}},
      {"*IN00", false, {"ERR"}, {}},
      {"*INZZ", false, {"ERR"}, {}},
      {"*ALL'0' *ALL *ALLX'0F'", false, {"8:*ALL'0'", "9:*ALL", "8:*ALLX'0F'"}, {}},
      {"*ALLX", false, {"ERR"}, {}},
      {"*MCPF1234 *MCPF12", false, {"9:*MCPF1234", "ERR"}, {}},
      {"* *BLANKS *LOVAL", false, {"9:*", "8:*BLANKS", "8:*LOVAL"}, {}},
      {"*ISO- *VAR *MDY/ *HMS&", false, {"15:*ISO-", "15:*VAR", "15:*MDY/", "15:*HMS&"}, {}},
      {"*NOSUCH", false, {"ERR"}, {}},
      {"'It''s' 'a:b'", false, {"4:'It''s'", "4:'a:b'"}, {}},
      {"X'C1C2' U'00410042' G'\x0e\x41\x42\x0f'", false,
       {"10:X'C1C2'", "16:U'00410042'", std::string("5:G'\x0e\x41\x42\x0f'")}, {}},
      {"X'ABC'", false, {"10:X'ABC0'"}, {"128@1:48+1"}},
      {"X'AG'", false, {"10:X'A0'"}, {"129@1:46+1"}},
      // The quote after the blank opens a character literal that runs to the
      // end of the area.
      {"X'AB C'", false, {"10:X'AB'", "3:C", "4:'" + std::string(30, ' ') + "'"}, {"127@1:47+1", "100@1:79+1"}},
      {"U'ABCDE'", false, {"16:U'ABCDE000'"}, {"354@1:50+1"}},
      {"D'2023-01-31' T'12.00.00'", false, {"12:D'2023-01-31'", "13:T'12.00.00'"}, {}},
      {"Z'2023-01-31-12.00.00.000000'", false, {"14:Z'2023-01-31-12.00.00.000000'"}, {}},
      {"123 -4.5 ,5 1.5E3", false, {"6:123", "6:-4.5", "6:,5", "6:1.5E3"}, {}},
      {"1234567890123456789012345678901", false, {"6:123456789012345678901234567890", "6:1"}, {"99@1:73+1"}},
      {"1E400", false, {"6:1E400"}, {"137@1:43+5"}},
      {"1.5E", false, {"6:1.5E"}, {"137@1:46+1"}},
      {"%TRIM %FOO", false, {"11:%TRIM", "ERR"}, {}},
      {"A(I:2)", false, {"3:A", "p0", "3:I", "p2", "6:2", "p1"}, {}},
      {"DS.FLD", false, {"3:DS.FLD"}, {"452@1:45+1"}},
      {"A..B", false, {"3:A..B"}, {"452@1:44+1", "453@1:45+1"}},
      {"NAME.", false, {"3:NAME."}, {"452@1:47+1", "453@1:47+1"}},
      {"UDATE PAGE3 UDAY", false, {"3:UDATE", "3:PAGE3", "3:UDAY"}, {}},
      {"\x01\x02 A", false, {"ERR", "3:A"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The text stands in the keyword area of a definition line, so message offsets count from 43.
    open({at({{6, "D"}, {7, "Field"}, {24, "S"}, {44, c.text}})});
    begin(1);
    rlc::scan_switches sw;
    sw.expression = c.expression;
    EXPECT_EQ(items(44, rlc::kScanOneLine, sw), c.items);
    EXPECT_EQ(briefs(), c.messages);
  }
}

TEST_F(Scanner, TokenAttributes) {
  // Column 7 "*" would make a comment line.
  open({at({{6, "H"}, {8, "*INLR *ALL'000' 00120.50 UDATE *ISO- %SUBST *ON"}})});
  begin(1);
  items(8, rlc::kScanOneLine);
  // Stops here if the count is wrong, since the checks below index the list directly.
  ASSERT_EQ(last.size(), 7u);
  EXPECT_EQ(rlc::info(last[0]).name_flags, rlc::kNameIndicator);
  EXPECT_EQ(rlc::info(last[0]).reserved_length, 1);
  EXPECT_TRUE(rlc::info(last[1]).all_zeros);
  EXPECT_TRUE(rlc::info(last[1]).all_digits);
  EXPECT_EQ(rlc::info(last[1]).compat, 0x1);
  const rlc::token_info& number = rlc::info(last[2]);
  // For 00120.50 the count of 7 includes the two leading zeros, and the 5 significant digits are
  // those of 120.50. The zero mark stays 0 because the value is not zero.
  EXPECT_EQ(number.digits, 7);
  EXPECT_EQ(number.decimals, 2);
  EXPECT_EQ(number.significant, 5);
  EXPECT_EQ(number.zero, 0);
  EXPECT_EQ(rlc::info(last[3]).name_flags, rlc::kNameDateWord);
  EXPECT_EQ(rlc::info(last[3]).reserved_length, 6);
  EXPECT_EQ(rlc::info(last[4]).code, 14);
  EXPECT_EQ(rlc::info(last[4]).separator, '-');
  EXPECT_EQ(rlc::info(last[5]).builtin, 4);
  EXPECT_EQ(rlc::info(last[6]).code, 6);
  EXPECT_EQ(rlc::info(last[6]).compat, 0x1);
  // The same text gives the same record, first seen where it first stood.
  EXPECT_EQ(rlc::lookup_name("*INLR", 5, 3, 0), last[0]);
  // The token stands in column 8, which is offset 7.
  EXPECT_EQ(rlc::info(last[0]).first_seen.start, 7);
}

// The two continuation characters join differently. After "+" the leading blanks of the next line
// are dropped, so "Hello, " and "   world" give 'Hello, world'. After "-" the next line is taken
// from column 44 as it stands, so the two blanks before CD remain in 'AB  CD'.
TEST_F(Scanner, LiteralsAndNamesContinueOnTheStatementsNextLines) {
  open({
      at({{6, "D"}, {7, "Greeting"}, {24, "C"}, {44, "CONST('Hello, +"}}),  // 1
      at({{6, "D"}, {44, "   world') "}}),                                   // 2
      at({{6, "D"}, {7, "Padded"}, {24, "C"}, {44, "CONST('AB-"}}),          // 3
      at({{6, "D"}, {44, "  CD')"}}),                                        // 4
      at({{6, "D"}, {7, "Broken"}, {24, "C"}, {44, "CONST('AB+"}}),          // 5
      at({{7, "/EJECT"}}),                                                   // 6
      at({{6, "D"}, {7, "Open"}, {24, "C"}, {44, "CONST('AB+"}}),            // 7
      at({{6, "D"}, {7, "Next"}, {24, "S"}, {44, "LIKE(X)"}}),               // 8
  });
  begin(2);
  EXPECT_EQ(items(44, rlc::kScanContinued), (std::vector<std::string>{"3:CONST", "p0", "4:'Hello, world'", "p1"}));
  EXPECT_EQ(briefs(), briefs_t{});
  begin(3);
  EXPECT_EQ(items(44, rlc::kScanContinued), (std::vector<std::string>{"3:CONST", "p0", "4:'AB  CD'", "p1"}));
  // A directive line cannot continue a literal; a new statement ends it
  // without its quote.
  begin(5);
  // Item 2 is the literal, after CONST and the parenthesis. It is closed with what was read so
  // far.
  EXPECT_EQ(items(44, rlc::kScanContinued)[2], "4:'AB'");
  EXPECT_EQ(briefs(), (briefs_t{"486@6:43+1"}));
  begin(7);
  EXPECT_EQ(items(44, rlc::kScanContinued)[2], "4:'AB'");
  EXPECT_EQ(briefs(), (briefs_t{"100@7:52+1"}));
}

// A graphic literal goes on at a continuation character that ends its line;
// one with text after it on the line is reported at that text.
TEST_F(Scanner, OnlyBlanksFollowAGraphicLiteralsContinuationCharacter) {
  // Shift-out and shift-in, the bytes that enclose the double-byte text of a graphic literal. Each
  // takes a column, so in "AB+ CD" the "C" stands in column 51 and is reported at 50. With a mark
  // at each end, the "A" after the leading "-" is reported at 47. Read as one line only, the same
  // marks are plain text and give no message.
  const std::string so = "\x0e", si = "\x0f";
  const struct {
    const char* what;
    std::vector<std::string> lines;  // from column 44
    int mode;
    std::string literal;  // the graphic literal's item
    briefs_t messages;
  } cases[] = {
      {"continued", {"G'" + so + "AB+", "CD" + si + "'"}, rlc::kScanContinued, "5:G'" + so + "ABCD" + si + "'", {}},
      {"text after the mark", {"G'" + so + "AB+ CD" + si + "'"}, rlc::kScanContinued,
       "5:G'" + so + "AB+ CD" + si + "'", {"481@1:50+1"}},
      {"a mark at each end", {"G'" + so + "-AB+" + si + "'"}, rlc::kScanContinued, "5:G'" + so + "-AB+" + si + "'",
       {"481@1:47+1"}},
      {"one line read", {"G'" + so + "AB+ CD" + si + "'"}, rlc::kScanOneLine, "5:G'" + so + "AB+ CD" + si + "'", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines;
    // The first line alone carries the name and type. The blank fixed part of the later ones makes
    // them continue the definition.
    for (std::size_t i = 0; i < c.lines.size(); ++i)
      lines.push_back(at({{6, "D"}, {7, i == 0 ? "Title" : ""}, {24, i == 0 ? "C" : ""}, {44, c.lines[i]}}));
    open(lines);
    begin(1);
    const std::vector<std::string> got = items(44, c.mode);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0], c.literal);
    EXPECT_EQ(briefs(), c.messages);
  }
}

TEST_F(Scanner, ALongNameContinuesAfterThreePeriods) {
  open({
      at({{6, "D"}, {7, "CustomerBalance..."}}),
      at({{6, "D"}, {7, "OverLimit"}, {24, "S"}, {39, "9P 2"}}),
  });
  begin(2);
  // Beginning at the line that ends the name has walked up to the line where the name starts.
  EXPECT_EQ(rlc::state.walk_line, line(1));
  // Offset 6 is column 7, and 74 characters reach column 80. The parts are joined without their
  // periods, in upper case.
  rlc::start_scan(rlc::state.line_image + 6, 7, 74, rlc::kScanLongName);
  rlc::scan_result r{};
  ASSERT_EQ(rlc::next_scan_result({}, r), 0);
  ASSERT_EQ(r.cls, rlc::kScanToken);
  EXPECT_STREQ(r.token->text, "CUSTOMERBALANCEOVERLIMIT");
  EXPECT_EQ(briefs(), briefs_t{});
}

// The editor parser sets the single-line flag for the statements of a range
// it checks from each statement's first line: the statement's continuation
// lines are still read, so a continued literal is whole.
TEST_F(Scanner, SingleLineCheckStillReadsTheStatementsContinuation) {
  open({at({{6, "D"}, {7, "Greeting"}, {24, "C"}, {44, "CONST('Hello, +"}}), at({{6, "D"}, {44, "world')"}})});
  begin(1);
  // Set after the statement has begun, so it is the scan of the continued literal that runs under
  // the flag.
  rlc::state.single_line = 1;
  items(44, rlc::kScanContinued);
  EXPECT_EQ(briefs(), briefs_t{});
  // Shows that the second line was really read, since the items themselves are not compared here.
  EXPECT_EQ(result.last_line_read, line(2));
}

}  // namespace
