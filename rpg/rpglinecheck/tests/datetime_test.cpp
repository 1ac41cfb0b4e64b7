// Date, time and timestamp literals as the scanner meets them in a
// statement, and the format words with their separators.
#include "rpg/rpglinecheck/datetime.h"

#include "rpg/rpglinecheck/scanner.h"
#include "rpg/rpglinecheck/tests/linecheckfixture.h"

namespace {

using linechecktest::at;
using linechecktest::briefs_t;
using linechecktest::LineCheck;

// Tests that call the date and time functions directly derive from this fixture: they open source
// lines, start a statement with begin_statement, make the call and then read the shared result for
// messages.
class Literals : public LineCheck {
protected:
  // Scans the whole keyword area of a one-line D statement; the message
  // numbers it gave.
  std::vector<int> scan(const std::string& area) {
    // The area begins in column 44 of a D line, so a literal is scanned where its keywords would
    // stand.
    open({at({{6, "D"}, {7, "When"}, {24, "S"}, {40, "D"}, {44, area}})});
    begin_statement(1);
    // line_image counts from 0, so column 44 is at offset 43; 37 characters from there reach
    // column 80.
    rlc::start_scan(rlc::state.line_image + 43, 44, 37, rlc::kScanOneLine);
    rlc::scan_result r{};
    // The guard ends the loop after 50 results, so a scanner that never answers kScanEnd gives a
    // failing or odd result, not a hanging test.
    for (int guard = 0; guard < 50; ++guard) {
      rlc::next_scan_result({}, r);
      if (r.cls == rlc::kScanEnd) break;
    }
    std::vector<int> numbers;
    for (int i = 0; i < result.message_count; ++i) numbers.push_back(result.messages[i].number);
    return numbers;
  }
};

TEST_F(Literals, DateTimeAndTimestampValues) {
  // Leap years decide several cases: 1900 has no 29 February but 2000 has, and D'02/29/00' passes
  // because 00 is read as 2000. Two literals in one area must agree in form: D'12/31/99' then
  // D'31.12.1999' gives one 131, though each passes alone. Hour 24 is taken only with zero minutes
  // and seconds, and 00:00 AM passes where 00:30 AM does not. The last case lacks its closing
  // quote and gives 130, not 131.
  const std::pair<const char*, std::vector<int>> cases[] = {
      {"D'1999-12-31'", {}},
      {"D'1999-02-29'", {131}},
      {"D'2000-02-29'", {}},
      {"D'1900-02-29'", {131}},
      {"D'02/29/00'", {}},
      {"D'02/29/40'", {}},
      {"D'02/29/41'", {131}},
      {"D'0000-01-01'", {131}},
      {"D'2023-13-01'", {131}},
      {"D'2023-04-31'", {131}},
      {"D'31.12.1999'", {}},
      {"D'99/366'", {131}},
      {"D'00/366'", {}},
      {"D'99/000'", {131}},
      {"D'2023/01/31'", {131}},
      {"D'12/31/99' D'31.12.1999'", {131}},
      {"D'12/31/99' D'01/02/03'", {}},
      {"T'24.00.00'", {}},
      {"T'24.00.01'", {133}},
      {"T'12:30 PM'", {}},
      {"T'00:00 AM'", {}},
      {"T'00:30 AM'", {133}},
      {"T'13:30 PM'", {133}},
      {"T'12.60.00'", {133}},
      {"T'12:00:00' T'12.00.00'", {133}},
      {"Z'2000-01-01-24.00.00.000000'", {}},
      {"Z'2000-01-01-24.00.00.000001'", {135}},
      {"Z'2000-01-01-12.00.00'", {}},
      {"Z'2000-01-01-12.00.0'", {135}},
      {"Z'2000-02-30-12.00.00'", {135}},
      {"D'2023-01-01", {130}},
  };
  for (const auto& [area, expected] : cases) {
    SCOPED_TRACE(area);
    EXPECT_EQ(scan(area), expected);
  }
}

TEST_F(Literals, MessageStandsOnTheLiteral) {
  // INZ( fills columns 44 to 47, so the literal begins in column 48, offset 47 in the brief. Its
  // 13 characters are the D, two quotes and ten of date.
  scan("INZ(D'1999-02-29')");
  EXPECT_EQ(briefs(), (briefs_t{"131@1:47+13"}));
}

TEST(FormatWords, LookUpWithTrailingSeparator) {
  struct Case {
    const char* text;
    std::uint16_t code;
    // Characters that belong to the word: the 0 of *ISO0 counts (5) and selects another code,
    // while the - of *ISO- does not (4) and is left for the separator check.
    int length;
    bool zero;
    bool century;
  };
  const Case cases[] = {
      {"*ISO-", 14, 4, false, false}, {"*ISO0", 29, 5, true, false}, {"*ISO", 14, 4, false, false},
      {"*CYMD/", 34, 5, false, true},  {"*LONGJUL0", 41, 9, true, true}, {"*WHAT", 43, 5, false, false},
      {"     ", 42, 5, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto m = rlc::find_format_word(c.text, static_cast<int>(std::strlen(c.text)));
    EXPECT_EQ(m.code, c.code);
    EXPECT_EQ(m.length, c.length);
    EXPECT_EQ(m.zero_form, c.zero);
    EXPECT_EQ(m.century_form, c.century);
  }
}

TEST(FormatWords, SeparatorsByFormat) {
  // code, separator, date answer, time answer
  const std::tuple<std::uint16_t, char, int, int> cases[] = {
      {14, '-', 0, 3}, {14, '.', 3, 0}, {15, '/', 0, 3}, {15, ':', 3, 0}, {16, '.', 0, 0},
      {18, '&', 0, 2}, {18, ',', 0, 2}, {22, ':', 2, 0}, {22, '&', 2, 0}, {29, '-', 3, 3},
      {14, ' ', 1, 1}, {33, '/', 2, 2},
  };
  for (const auto& [code, separator, date, time] : cases) {
    SCOPED_TRACE(std::to_string(code) + " " + separator);
    EXPECT_EQ(rlc::check_date_separator(code, separator, 0, 0, 0), date);
    EXPECT_EQ(rlc::check_time_separator(code, separator, 0, 0, 0), time);
  }
}

}  // namespace

namespace {

struct FormatCase {
  const char* text;
  char kind;  // D date, T time, Z timestamp
  // Unused for kind Z, whose three message numbers are passed straight in the call.
  rlc::format_messages messages;
  int answer;
  std::vector<int> reported;
  char separator;
};

TEST_F(Literals, FormatChecksWithTheirMessages) {
  // By position: not a date format, wrong separator, century form, zero form, separator or zero
  // form where none may stand, format not allowed for this keyword. So *CYMD gives the third
  // number, 447.
  const rlc::format_messages datfmt{442, 443, 447, 449, 0, 0};
  const rlc::format_messages datedit{490, 0, 0, 0, 0, 493};
  const rlc::format_messages plain{0, 0, 0, 0, 0, 0};
  // With the fifth number set, even *ISO- is refused, which datfmt accepts.
  const rlc::format_messages nosep{442, 443, 0, 0, 451, 0};
  const rlc::format_messages timfmt{444, 445, 448, 450, 0, 0};
  const FormatCase cases[] = {
      {"*ISO", 'D', datfmt, 0, {}, '-'},
      {"*ISO-", 'D', datfmt, 0, {}, '-'},
      {"*ISO/", 'D', datfmt, 3, {443}, 0},
      {"*MDY&", 'D', datfmt, 0, {}, '&'},
      {"*EUR", 'D', datfmt, 0, {}, '.'},
      {"*CYMD", 'D', datfmt, 2, {447}, 0},
      {"*ISO0", 'D', datfmt, 2, {449}, 0},
      {"*HMS", 'D', datfmt, 2, {442}, 0},
      {"*WHAT", 'D', plain, 4, {}, 0},
      {"*ISO-", 'D', nosep, 2, {451}, 0},
      {"*ISO0", 'D', nosep, 2, {451}, 0},
      {"*YMD", 'D', datedit, 0, {}, 0},
      {"*ISO", 'D', datedit, 2, {493}, 0},
      {"*HMS", 'D', datedit, 2, {490}, 0},
      {"*HMS:", 'T', timfmt, 0, {}, ':'},
      {"*USA", 'T', timfmt, 0, {}, ':'},
      {"*HMS0", 'T', timfmt, 2, {450}, 0},
      {"*MDY", 'T', timfmt, 2, {444}, 0},
      {"*ISO", 'Z', {}, 0, {}, '-'},
      {"*USA", 'Z', {}, 2, {700}, 0},
      {"*ISO0", 'Z', {}, 2, {701}, 0},
      {"*ISO-", 'Z', {}, 2, {702}, 0},
  };
  open({at({{6, "H"}, {8, "DATFMT"}})});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + c.kind);
    // Each case compares the whole message list, so it has to start from an empty one; the line
    // itself is opened only once.
    begin_statement(1);
    // The word is not in the opened line: the checks take it from c.text, and this position only
    // says where a message stands.
    const rlc::source_pos where{line(1), 0, 13, static_cast<std::uint16_t>(std::strlen(c.text))};
    std::uint16_t format = 0;
    char separator = 0;
    const int n = static_cast<int>(std::strlen(c.text));
    const int answer = c.kind == 'D'   ? rlc::check_date_format(c.text, n, where, c.messages, format, separator)
                       : c.kind == 'T' ? rlc::check_time_format(c.text, n, where, c.messages, format, separator)
                                       : rlc::check_timestamp_format(c.text, n, where, 700, 701, 702, format, separator);
    EXPECT_EQ(answer, c.answer);
    std::vector<int> reported;
    for (int i = 0; i < result.message_count; ++i) reported.push_back(result.messages[i].number);
    EXPECT_EQ(reported, c.reported);
    // A 0 in the table means the separator is not compared, as for *YMD with the datedit numbers.
    if (answer == 0 && c.separator) {
      EXPECT_EQ(separator, c.separator);
    }
  }
}

TEST_F(Literals, FixedColumnsTypeLetterAndFormat) {
  // Column 39 holds the 8 and column 40 the P, so reading one column too early meets a digit
  // instead of a type letter.
  open({at({{6, "D"}, {7, "When"}, {24, "S"}, {39, "8P"}, {44, "DATFMT(*ISO)"}}),
        at({{6, "I"}, {7, "    *ISO"}}), at({{6, "I"}, {8, "*JUL"}})});  // column 7 "*" would be a comment
  begin_statement(1);
  int data_class = -1, form = -1;
  EXPECT_EQ(rlc::read_data_type(40, 1, 920, data_class, form), 0);
  EXPECT_EQ(data_class, 1);
  EXPECT_EQ(form, 1);
  EXPECT_EQ(rlc::read_data_type(39, 1, 920, data_class, form), 2);  // "8"
  EXPECT_EQ(briefs(), (briefs_t{"920@1:38+1"}));
  const rlc::format_messages m{442, 443, 0, 0, 0, 0};
  std::uint16_t format = 0;
  char separator = 0;
  begin_statement(2);
  // The field is columns 7 to 14 with *ISO in its last four. Message 95 covers all eight columns,
  // yet the answer stays 0 and the format is still set.
  EXPECT_EQ(rlc::read_date_format(7, 8, m, format, separator), 0);
  EXPECT_EQ(format, 14);
  EXPECT_EQ(briefs(), (briefs_t{"95@2:6+8"}));  // not left-adjusted
  begin_statement(3);
  EXPECT_EQ(rlc::read_date_format(8, 4, m, format, separator), 0);
  EXPECT_EQ(format, 21);
  EXPECT_EQ(separator, '/');
  // Columns 15 to 18 are blank: the answer is 1, and format, still 21 from the call before, is
  // overwritten with kNotAFormat.
  EXPECT_EQ(rlc::read_time_format(15, 4, m, format, separator), 1);
  EXPECT_EQ(format, rlc::kNotAFormat);
}

TEST(FieldLengths, ByFormatAndSeparator) {
  EXPECT_TRUE(rlc::date_length_valid(rlc::kFormatNone, true, 8));
  EXPECT_FALSE(rlc::date_length_valid(rlc::kFormatNone, true, 9));
  // The flag adds the separators to the length: 8 digits and two separators make 10, without them
  // 8.
  EXPECT_TRUE(rlc::date_length_valid(14, true, 10));
  EXPECT_TRUE(rlc::date_length_valid(14, false, 8));
  EXPECT_TRUE(rlc::date_length_valid(21, true, 6));
  // A zero form has no separators to count, so the length stays 5 even with the flag set.
  EXPECT_TRUE(rlc::date_length_valid(26, true, 5));
  EXPECT_TRUE(rlc::date_length_valid(34, true, 9));
  EXPECT_FALSE(rlc::date_length_valid(18, true, 10));
  EXPECT_TRUE(rlc::time_length_valid(22, false, 6));
  EXPECT_TRUE(rlc::time_length_valid(27, true, 6));
  EXPECT_FALSE(rlc::time_length_valid(14, true, 6));
  // Six separators make the difference between 26 and 20. Code 29 gives 14 even with the flag set.
  EXPECT_EQ(rlc::timestamp_length(14, true), 26);
  EXPECT_EQ(rlc::timestamp_length(14, false), 20);
  EXPECT_EQ(rlc::timestamp_length(29, true), 14);
}

}  // namespace
