/*
 * Hands source records, messages and cross-reference entries to the listing code and compares the
 * lines it lays out. The file writer is replaced here: its functions append to written and keep
 * the page counters, so the tests read the lines from memory. The fixture sets the options, opens
 * a main source and clears written; then list passes in a record and body returns the lines
 * without page headings. Messages are issued against the statement number of a listed record and
 * appear once list_error_markers or a block routine runs. The cross-reference fixture adds
 * dictionary entries on top of the same set-up.
 */
#include "rpg/rpgcheck/listing/listing.h"

#include "rpg/rpgcheck/listing/infoblocks.h"
#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/lists/xreflist.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/sourcestack.h"
#include "rpg/rpgcheck/run/driver.h"

// The listing file writer, replaced in this program so that the tests see
// the lines the listing hands it: pages of 20 lines.
namespace {
// The spacing is the number of lines moved on, the written one included: 3 means two empty lines
// and then the text.
struct written_line {
  int spacing;  // -1 marks a page heading
  std::string text;
};
// The replaced writer consists of free functions, so its state lives here at file level and SetUp
// has to reset it for each test.
std::vector<written_line> written;
int pages = 0;
int line_on_page = 0;
// Pages are short so that a test can fill one with a few records.
constexpr int kTestPageLines = 20;

// Drops the blanks that pad a listing line, so expected texts can end at their last character. A
// test must not cut from an offset beyond that end, because substr throws there.
std::string trimmed(const char* line, int length) {
  std::string text(line, static_cast<std::size_t>(length));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}
}  // namespace

namespace rpgcheck {
// The headings take up room on the page: the line counter starts at their count, not at 0.
void listing_new_page(const char* const* heading_lines, int count) {
  ++pages;
  line_on_page = count;
  for (int i = 0; i < count; ++i) written.push_back({-1, trimmed(heading_lines[i], kListingWidth)});
}
// Returns 0 in two different situations: the line was refused and not stored, or it was stored and
// filled the page. A result of 1 means there is still room.
int listing_write_line(const char* line, int length, int spacing) {
  // Only a line with empty lines before it can be refused. With 19 lines used, spacing 3 gives 19
  // + 3 - 1 = 21, which is over 20; spacing 2 gives 20 and is still written.
  if (spacing > 1 && line_on_page + spacing - 1 > kTestPageLines) return 0;
  line_on_page += spacing;
  written.push_back({spacing, trimmed(line, length)});
  if (line_on_page >= kTestPageLines) {
    line_on_page = 0;
    return 0;
  }
  return 1;
}
int listing_page_number() { return pages; }
int listing_line_on_page() { return line_on_page; }
}  // namespace rpgcheck

namespace rpgcheck {
namespace {

class Listing : public ::testing::Test {
protected:
  void SetUp() override {
    written.clear();
    pages = 0;
    line_on_page = 0;
    listing_options o;
    o.listing = true;
    set_up(o);
  }
  // The options, hooks, message state and phase are set through free functions and outlive the
  // fixture object, so they are put back for the tests that follow in the same program.
  void TearDown() override {
    free_source_records();
    set_listing_options({});
    set_listing_hooks({});
    reset_message_state();
    verifier_phase() = 0;
  }
  // Tests also call this halfway through to start again with other options. The old records are
  // freed first and statement numbers begin at 1 again, but pages and line_on_page are not reset
  // here.
  void set_up(const listing_options& o) {
    free_source_records();
    set_listing_options(o);
    listing_setup(std::string(40, ' ') + "ILE RPG VERIFIER", "");
    init_source_records(line_);
    open_member_source("ORDERS", nullptr, 100, 0);
    // In phase 1 the message columns are counted from source position 5, which the marker tests
    // below rely on.
    verifier_phase() = 1;
    written.clear();
  }
  // Reads and lists one record of the given kind.
  source_record list(const std::string& text, std::uint16_t kind = 2) {
    // The buffer is blanked for each record so that nothing of a longer earlier line is left
    // behind; text beyond kSourceLineLength is cut.
    std::memset(line_, ' ', kSourceLineLength);
    std::memcpy(line_, text.data(), std::min<std::size_t>(text.size(), kSourceLineLength));
    source_record record;
    new_source_record(record);
    record.kind = kind;
    list_source_record(record, line_);
    return record;
  }
  // Gives the lines in the order written. Headings are left out, so an index into the result does
  // not shift when a page break falls in between.
  std::vector<std::string> body() const {
    std::vector<std::string> lines;
    for (const auto& w : written) {
      if (w.spacing >= 0) lines.push_back(w.text);
    }
    return lines;
  }

  // The line number of a listed record in its source, as the listing shows it.
  static std::string zero_padded_line(const source_record& r) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06u", line_map_record(r.statement).line);
    return digits;
  }

  // set_up hands this buffer to init_source_records and list lays each record into it, so it has
  // to live as long as the source records do.
  char line_[kSourceLineBuffer] = {};
};

TEST_F(Listing, SourceRecordsAreNumberedAndLaidOut) {
  list("     DCUSTNO           S              7P 0");
  list("     C                   EVAL      TOTAL = 0", kRecordCalculation);
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].spacing, 2);  // the first line after the set-up
  EXPECT_EQ(written[1].spacing, 1);
  // The first five source columns are not listed. The specification letter at source offset 5
  // therefore stands at listing offset 7, after a six-column line number and a blank; the line's
  // number in its source follows at offset 124.
  std::string first(130, ' ');
  first.replace(0, 7, "     1 ");
  first.replace(7, 39, "DCUSTNO           S              7P 0");
  first.replace(124, 6, "000001");
  EXPECT_EQ(written[0].text, first);
  const std::string calc = written[1].text;
  EXPECT_EQ(calc.substr(0, 7), "     2 ");
  EXPECT_EQ(calc.substr(7, 39), "C                   EVAL      TOTAL = 0");
  EXPECT_EQ(calc.substr(124, 6), "000002");
  EXPECT_EQ(listed_line(), 2u);
  EXPECT_EQ(record_counts().all, 2u);
  EXPECT_EQ(record_counts().specifications, 2u);
}

TEST_F(Listing, APrefixShowsTheChangeDateOfARecordThatCarriesOne) {
  struct Case {
    const char* what;
    const char* date;      // the record's change date, YYMMDD
    const char* expected;  // listing columns 113-120
  };
  const Case cases[] = {
      {"dated", "261218", "26/12/18"},
      // A local file's records have none: the columns keep the source text
      // that an indented calculation lays out there.
      {"undated", "      ", "NOTE 77 "},
  };
  listing_options o;
  o.listing = true;
  o.indent = true;
  o.indent_chars = "|";
  set_up(o);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    written.clear();
    std::string text = "     C                   EVAL      TOTAL = 0";
    text.resize(kSourceLineLength, ' ');
    text.replace(93, 7, "NOTE 77");  // comment columns 94-100
    std::memcpy(line_, text.data(), kSourceLineLength);
    source_record record;
    new_source_record(record);
    record.kind = kRecordCalculation;
    // The copy reads sizeof change_date bytes from the case's text, so the undated case needs
    // blanks of that width and could not use an empty string.
    std::memcpy(record.change_date, c.date, sizeof record.change_date);
    list_source_record(record, line_);
    ASSERT_EQ(written.size(), 1u);
    // Both cases look at the same eight columns. With indentation on, source offset 93 is laid out
    // at listing offset 112, and a date, where there is one, is written over that text as
    // YY/MM/DD.
    EXPECT_EQ(written[0].text.substr(112, 8), c.expected);
    EXPECT_EQ(written[0].text.substr(124, 6), zero_padded_line(record));
  }
}

TEST_F(Listing, CopyAndGeneratedLinesShowOnlyWithTheirOptionsButAreNumbered) {
  struct Case {
    const char* what;
    bool showcpy;
    bool expdds;
    std::size_t lines;
  };
  const Case cases[] = {
      {"neither", false, false, 1},
      {"copy members", true, false, 2},
      {"generated lines", false, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    listing_options o;
    o.listing = true;
    o.showcpy = c.showcpy;
    o.expdds = c.expdds;
    set_up(o);
    list("     H");
    open_member_source("PROTOS", nullptr, 100, 1, "LIB", "QRPGLESRC", "PROTOS");
    // A record takes its number whether or not it is printed: the copied line is statement 2 and
    // the generated one 3 in each of the cases, even when the listing shows statement 1 alone.
    const source_record copied = list("     D");
    close_member_source();
    open_generated_source();
    const source_record generated = list("     I");
    close_generated_source();
    EXPECT_EQ(body().size(), c.lines);
    EXPECT_EQ(copied.statement, 2u);
    EXPECT_EQ(generated.statement, 3u);
    EXPECT_EQ(line_map_record(2).source_number, 1);
    if (c.showcpy) { EXPECT_EQ(body()[1].substr(0, 7), "     2+"); }
    // Index 1 serves both checks because no case turns on both options; with both, the generated
    // line would come third.
    if (c.expdds) { EXPECT_EQ(body()[1].substr(0, 7), "     3="); }
  }
}

TEST_F(Listing, ExcludedLinesAreCountedOrShownWithHyphens) {
  list("     H");
  // The lines are counted while the state is on, and the note with the total is written when it is
  // switched off, here as one line for all 12.
  set_skipped_lines_state(true);
  for (int i = 0; i < 12; ++i) list("     C* skipped");
  set_skipped_lines_state(false);
  ASSERT_EQ(body().size(), 2u);
  EXPECT_EQ(body()[1], std::string(12, ' ') + "LINES EXCLUDED: 12");
  // Excluded lines do not count towards the run's records.
  EXPECT_EQ(source_records_counted(), 1u);
  // A range without lines still gets its note; a state set again gets none.
  set_skipped_lines_state(true);
  set_skipped_lines_state(false);
  set_skipped_lines_state(false);
  ASSERT_EQ(body().size(), 3u);
  EXPECT_EQ(body()[2], std::string(12, ' ') + "LINES EXCLUDED: 0");

  listing_options o;
  o.listing = true;
  o.showskp = true;
  set_up(o);
  set_skipped_lines_state(true);
  list("     C* skipped");
  set_skipped_lines_state(false);
  ASSERT_EQ(body().size(), 1u);
  // The six hyphens stand where the line number would be; the source text follows at offset 7 as
  // on a normal line.
  EXPECT_EQ(body()[0].substr(0, 17), "------ C* skipped");
}

TEST_F(Listing, OverlappingSpansGetMarkerLinesOfTheirOwnThenMessageBlocks) {
  const source_record r = list("     C                   EVAL      TOTAL = PRICE * QTY", kRecordCalculation);
  const char* name[] = {"PRICE"};
  issue_message(1973, 43, 5, r.statement, 1, name);   // source column 44, PRICE
  issue_message(4, 41, 9, r.statement, 0, nullptr);   // overlaps the first span
  issue_message(4, 0, 0, r.statement, 0, nullptr);    // no position: no marker
  list_error_markers();
  const std::vector<std::string> lines = body();
  ASSERT_EQ(lines.size(), 6u);
  // PRICE starts at source offset 43. Less the five unlisted columns that is 38, and after the
  // seven characters of the arrow the digits stand at listing offset 45, right under the name.
  EXPECT_EQ(lines[1], "======>" + std::string(38, ' ') + "11111");
  // The second span covers source offsets 41 to 49 and would overwrite the first one's digits at
  // 43 to 47, so it gets a line of its own.
  EXPECT_EQ(lines[2], "======>" + std::string(36, ' ') + "222222222");
  // A message with a marker shows its digit at offset 12. The one without a position leaves that
  // column blank and has a 1 at offset 17, where the summary puts its counts.
  EXPECT_EQ(lines[3], "*RNF7030 30 1      000001  The name or indicator PRICE is not defined.");
  EXPECT_EQ(lines[4].substr(0, 27), "*RNF0004 30 2      000001  ");
  EXPECT_EQ(lines[5].substr(0, 27), "*RNF0004 30      1 000001  ");
  EXPECT_EQ(pending_messages().count, 0u);
  // Buckets go by severity divided by 10, so the three messages of severity 30 are counted in
  // bucket 3.
  EXPECT_EQ(summary_bucket_at(3).count, 3u);
}

TEST_F(Listing, SpanPastTheMarkerAreaListsItsMessageWithoutAMarker) {
  const source_record r = list("     C                   EVAL      TOTAL = PRICE * QTY", kRecordCalculation);
  issue_message(4, 80, 1, r.statement, 0, nullptr);  // starts right of the marker area
  issue_message(4, 43, 5, r.statement, 0, nullptr);
  list_error_markers();
  const std::vector<std::string> lines = body();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "======>" + std::string(38, ' ') + "11111");
  // The message without a marker uses up no digit: the one issued after it still gets marker 1.
  // The message lines keep the order in which they were issued.
  EXPECT_EQ(lines[2].substr(0, 27), "*RNF0004 30      1 000001  ");
  EXPECT_EQ(lines[3].substr(0, 27), "*RNF0004 30 1      000001  ");
  EXPECT_EQ(pending_messages().count, 0u);
}

TEST_F(Listing, MessageOnACopyMemberLineNamesTheMember) {
  list("     H");
  open_member_source("PROTOS", nullptr, 100, 1, "APPLIB", "QRPGLESRC", "PROTOS");
  const source_record r = list("     D");
  issue_message(4, 0, 0, r.statement, 0, nullptr);
  list_error_markers();
  const std::string line = body().back();
  // The plus follows the six digits of the line number, which take offsets 19 to 24; the member's
  // name starts at offset 89, to the right of the message text.
  EXPECT_EQ(line.substr(25, 1), "+");
  EXPECT_EQ(line.substr(89), "APPLIB/QRPGLESRC(PROTOS)");
}

TEST_F(Listing, LongMessageTextsWrapUnderTheirBlock) {
  const source_record r = list("     H");
  const std::string value(60, 'N');
  const char* values[] = {value.c_str()};
  issue_message(1973, 0, 0, r.statement, 1, values);  // RNS7030 takes up to 50
  list_error_markers();
  const std::vector<std::string> lines = body();
  ASSERT_EQ(lines.size(), 3u);
  // The first line holds 59 characters of text: 22 of the message up to the value, then 37 of the
  // value's 50. The other 13 begin the second line, under the 27 blank columns that keep the text
  // aligned.
  EXPECT_EQ(lines[1].size(), 27u + 59u);
  EXPECT_EQ(lines[2].substr(0, 27), std::string(27, ' '));
}

TEST_F(Listing, DeepIndentationIsCappedWithAPlus) {
  listing_options o;
  o.listing = true;
  o.indent = true;
  o.indent_chars = "|";
  set_up(o);
  std::string text = "     C                   EVAL      X = 1";
  std::memset(line_, ' ', kSourceLineLength);
  std::memcpy(line_, text.data(), text.size());
  // The list helper cannot be used here, because nesting_level has to be in the record before it
  // is listed.
  source_record record;
  new_source_record(record);
  record.kind = kRecordCalculation;
  record.nesting_level = 20;
  list_source_record(record, line_);
  const std::string line = body().at(0);
  // Twenty levels are more than fit: 16 bars and a plus fill 17 columns. They move EVAL from
  // offset 27 to 44 and X = 1 from 37 to 54, and cut_column records the same 17.
  EXPECT_EQ(line.substr(27, 17), std::string(16, '|') + "+");
  EXPECT_EQ(line.substr(44, 4), "EVAL");
  EXPECT_EQ(line.substr(54, 5), "X = 1");
  EXPECT_EQ(pending_messages().cut_column, 17);
}

TEST_F(Listing, LineThatDoesNotFitStartsTheNextPageUnderTheHeadings) {
  // The first line after the set-up has spacing 2 and the other 17 have spacing 1, which makes 19.
  for (int i = 0; i < 18; ++i) list("     C* comment", kRecordComment);  // 19 lines used
  ASSERT_EQ(pages, 0);
  list_blank_line(3);  // two empty lines and the line do not fit
  ASSERT_EQ(pages, 1);
  ASSERT_GE(written.size(), 5u);
  // The last five entries are the four heading lines and the line itself. It was refused with
  // spacing 3 and is written again with spacing 1, so the empty lines asked for are not carried
  // over to the new page.
  const std::size_t n = written.size();
  EXPECT_EQ(written[n - 5].spacing, -1);  // heading line 1 with the page number
  EXPECT_EQ(written[n - 5].text.substr(125), "    1");
  EXPECT_EQ(written[n - 2].spacing, -1);  // the last column-heading line
  EXPECT_EQ(written[n - 1].spacing, 1);   // then the line, first under the headings
  EXPECT_EQ(written[n - 1].text, "");
}

TEST_F(Listing, SrcstmtNumbersCombineSourceIdAndSequence) {
  listing_options o;
  o.listing = true;
  o.srcstmt = true;
  set_up(o);
  source_record r = list("     H");
  top_source()->source_id = 2;
  top_source()->line_count = 120;  // sequence 000120
  // The record was mapped when it was listed, so it is mapped again to take over the changed
  // source id and sequence. The number is then 2 * 1000000 + 120 = 2000120.
  map_source_record(r);
  EXPECT_EQ(srcstmt_number(r.statement), 2000120u);
  // A number this large is handed back unchanged and not looked up as a statement.
  EXPECT_EQ(srcstmt_number(2100000001u), 2100000001u);
  set_listing_options({});
  // Without the option the statement number itself is the result.
  EXPECT_EQ(srcstmt_number(r.statement), r.statement);
}

TEST_F(Listing, SummariesCountEveryListedMessage) {
  const source_record r = list("     H");
  for (int i = 0; i < 5; ++i) issue_message(4, 0, 0, r.statement, 0, nullptr);
  list_error_markers();
  written.clear();
  list_message_summary();
  list_final_summary();
  const std::vector<std::string> lines = body();
  bool found = false;
  for (const auto& l : lines) {
    // Searching from position 0 backwards can match only at the start of the line. Five equal
    // messages share one summary line with the count 5.
    if (l.rfind("*RNF0004 30      5 ", 0) == 0) found = true;
  }
  EXPECT_TRUE(found);
  bool severe = false, total = false;
  for (const auto& l : lines) {
    // The label is looked for first: a line that holds it is long enough for size() - 6, which
    // would wrap around on an empty line.
    if (l.find("Severe error (30+)") != std::string::npos && l.substr(l.size() - 6) == "     5") severe = true;
    if (l.find("Total") != std::string::npos && l.substr(l.size() - 7) == "      5") total = true;
  }
  EXPECT_TRUE(severe);
  EXPECT_TRUE(total);
}

TEST_F(Listing, NoteBlocksAreFramedUnderThePendingMessages) {
  const source_record r = list("     H NOMAIN");
  issue_message(4, 6, 6, r.statement, 0, nullptr);
  written.clear();
  list_note_block(rpgmsg::kNoteControlKeywords);
  const std::vector<std::string> lines = body();
  // Marker line, message line, then the block; the note is wider than the
  // frame and takes two lines.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].substr(0, 7), "======>");
  // Eight blanks, two asterisks and 68 hyphens make the 78 columns that the text lines inside the
  // frame must also have.
  const std::string border = std::string(8, ' ') + "*" + std::string(68, '-') + "*";
  EXPECT_EQ(lines[2], border);
  for (const std::string& text : {lines[3], lines[4]}) {
    EXPECT_EQ(text.substr(0, 10), std::string(8, ' ') + "* ");
    EXPECT_EQ(text.size(), 78u);
    EXPECT_EQ(text.back(), '*');
  }
  EXPECT_EQ(lines[4].substr(10, 20), "the verify request. ");
  EXPECT_EQ(lines[5], border);
}

TEST_F(Listing, AlternateSequenceBlockShowsOnlyTheEntriesThatDiffer) {
  unsigned char table[256];
  for (unsigned i = 0; i < 256; ++i) table[i] = static_cast<unsigned char>(i);
  list_altseq_block(table, false);
  ASSERT_EQ(body().size(), 3u);  // border, count, border
  EXPECT_EQ(body()[1].substr(71, 1), "0");
  written.clear();
  table[0xC1] = 0x81;  // 'A' sorts as 'a' in the host code page
  list_altseq_block(table, false);
  const std::vector<std::string> lines = body();
  // One differing entry is enough to add the whole table, 18 lines, to the three of the frame and
  // count.
  ASSERT_EQ(lines.size(), 3u + 18u);
  EXPECT_EQ(lines[1].substr(71, 1), "1");
  // Row 1, column C: byte 0xC1 maps to 0x81.
  const std::string& row1 = lines[4];
  // Rows go by the low half of the byte and columns by the high half. Byte 0xC1 is in row _1,
  // column 12, and with three characters to a column its value starts at 14 + 12 * 3 = 50. Byte
  // 0x01 maps to itself and shows a dot.
  EXPECT_EQ(row1.substr(10, 2), "_1");
  EXPECT_EQ(row1.substr(14 + 12 * 3, 2), "81");
  EXPECT_EQ(row1.substr(14, 1), ".");
}

TEST_F(Listing, CopyMemberBlocksAndTableFollowTheOptions) {
  // The library name has trailing blanks here; the joined name checked below must come out without
  // them.
  copy_member_info member{"PROTOS", "APPLIB   ", "QRPGLESRC", "PROTOS", "2026-12-01 10:00", "", 1};
  list_copy_member_block(member);
  EXPECT_TRUE(body().empty());  // *SHOWCPY off
  list_copy_member_table();
  EXPECT_TRUE(body().empty());  // only the main source was opened

  listing_options o;
  o.listing = true;
  o.showcpy = true;
  set_up(o);
  list_copy_member_block(member);
  const std::vector<std::string> lines = body();
  ASSERT_EQ(lines.size(), 5u);  // no text line for a member without text
  EXPECT_EQ(lines[2].substr(40, 24), "APPLIB/QRPGLESRC(PROTOS)");
  EXPECT_EQ(lines[2].substr(120, 4), "   1");

  written.clear();
  list("     H");
  open_member_source("PROTOS", nullptr, 100, 1, "APPLIB", "QRPGLESRC", "PROTOS");
  close_member_source();
  written.clear();
  // The table goes by the members that were opened since the set-up, and closing a member does not
  // take it out again.
  list_copy_member_table();
  bool found = false;
  for (const auto& l : body()) {
    if (l.rfind("     1    1 PROTOS     APPLIB     QRPGLESRC  PROTOS", 0) == 0) found = true;
  }
  EXPECT_TRUE(found) << ::testing::PrintToString(body());
}

// ---- Cross-reference lines ----------------------------------------------

class CrossReference : public Listing {
protected:
  void SetUp() override {
    Listing::SetUp();
    reset_dictionary();
  }
  // The dictionary is reset before the run memory is released, and the base fixture is taken down
  // last, in the reverse order of SetUp.
  void TearDown() override {
    reset_dictionary();
    release_run_memory();
    Listing::TearDown();
  }
  // The lookup makes the entry when the name is new, and the attributes are then written straight
  // into it. The entry belongs to the dictionary, so the pointer must not be used after the next
  // reset.
  dict_entry* field(const char* name, int data_class, int format, std::uint32_t length, int decimals) {
    dict_entry* e = lookup_symbol(name, static_cast<std::uint16_t>(std::strlen(name)), FIELD_NAME);
    field_member& f = e->field();
    f.data_class = static_cast<std::uint16_t>(data_class);
    f.intfmt = static_cast<std::uint8_t>(format);
    f.length = length;
    f.decimals = static_cast<std::uint8_t>(decimals);
    return e;
  }
};

TEST_F(CrossReference, AttributeTexts) {
  std::vector<std::string> extra;
  struct Case {
    const char* name;
    int data_class, format;
    std::uint32_t length;
    int decimals;
    const char* text;
  };
  // The meaning of format depends on the data class: a storage format for numbers, a date format
  // for dates, and on a character field the value '5' turns the letter A into N.
  const Case cases[] = {
      {"AMOUNT", kDataNumeric, kFormatPacked, 7, 2, "P(7,2)"},
      {"RATE", kDataNumeric, kFormatFloat, 8, 0, "F(8)"},
      {"COUNT", kDataNumeric, kFormatInteger, 10, 0, "I(10,0)"},
      {"DUE", kDataDate, FMT_ISO, 10, 0, "D(10*ISO-)"},
      {"NAME", kDataCharacter, 0, 30, 0, "A(30)"},
      {"FLAG", kDataCharacter, '5', 1, 0, "N(1)"},
      {"WIDE", kDataUcs2, 0, 20, 0, "C(20)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dict_entry* e = field(c.name, c.data_class, c.format, c.length, c.decimals);
    if (c.data_class == kDataDate) e->field().separator = '-';
    const std::string text = format_data_attributes(e, extra);
    // The text has a fixed width of 18 whatever the attributes, with blanks behind them, so that
    // the columns to its right stay in line.
    EXPECT_EQ(text.size(), 18u);
    EXPECT_EQ(text.substr(0, std::strlen(c.text)), c.text);
    EXPECT_EQ(text.find_first_not_of(' ', std::strlen(c.text)), std::string::npos);
  }
  dict_entry* based = field("BUFFER", kDataCharacter, 0, 100, 0);
  based->field().basing_pointer = lookup_symbol("BUFFERPOINTER", 13, FIELD_NAME);
  format_data_attributes(based, extra);
  // The keyword does not fit beside the attributes and goes into extra; none of the cases above
  // added anything there. The 13-letter pointer name is cut to 10 letters and a plus, which makes
  // the whole text exactly 18 long.
  ASSERT_EQ(extra.size(), 1u);
  EXPECT_EQ(extra[0].substr(0, 19), "BASED(BUFFERPOIN+)");
  EXPECT_STREQ(format_letters_from(kDataNumeric, 8), " ");
  EXPECT_STREQ(format_letters_from(kDataTimestamp, 0), "Z");
}

TEST_F(CrossReference, ReferencesFourToALineWithUsageLetters) {
  dict_entry* e = field("TOTAL", kDataNumeric, kFormatPacked, 9, 2);
  add_xref_reference(e, 12, XREF_PLAIN);
  add_xref_reference(e, 15, XREF_CHANGE);
  add_xref_reference(e, 40, XREF_PLAIN);
  add_xref_reference(e, 41, XREF_DEFINE);
  add_xref_reference(e, 50, XREF_PLAIN);
  // Setting this flag by hand stands for an earlier report that the entry is unreferenced; it is
  // what puts the message id at the front of the line.
  e->flags2 |= UNREF_REPORTED;
  written.clear();
  ASSERT_TRUE(list_xref_entry(e, false));
  const std::vector<std::string> lines = body();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 8), "*RNF7031");
  EXPECT_EQ(lines[0].substr(9, 5), "TOTAL");
  EXPECT_EQ(lines[0].substr(27, 6), "P(9,2)");
  // A reference takes eight columns: the number in six, a usage letter and a blank. M marks a
  // change, D a definition, and a plain use has no letter. Four of them fill 32 columns, so the
  // fifth goes on a second line at the same offset.
  EXPECT_EQ(lines[0].substr(46), "    12      15M     40      41D");
  EXPECT_EQ(lines[1].substr(46), "    50");
  // Kinds that are not listed.
  EXPECT_FALSE(list_xref_entry(lookup_symbol("'X'", 3, CHAR_LITERAL), false));
}

TEST_F(CrossReference, LongNamesGoOnLinesOfTheirOwn) {
  dict_entry* e = field("CUSTOMER_BALANCE_TOTAL", kDataNumeric, kFormatPacked, 11, 2);
  add_xref_reference(e, 7, XREF_PLAIN);
  written.clear();
  list_xref_entry(e, false);
  const std::vector<std::string> lines = body();
  ASSERT_EQ(lines.size(), 2u);
  // The name has 22 letters, but there are only 18 columns between offset 9 and the attributes at
  // 27.
  EXPECT_EQ(lines[0], std::string(9, ' ') + "CUSTOMER_BALANCE_TOTAL...");
  EXPECT_EQ(lines[1].substr(27, 7), "P(11,2)");
  EXPECT_EQ(lines[1].substr(46), "     7");
}

TEST_F(CrossReference, ParameterColons) {
  struct Case {
    const char* text;
    int result;
    int length_after;
  };
  // The result counts from the start of the parameter, not of the line. In 'X:Y':Z the colon
  // inside the quotes is passed over and the one at 5 is found; the doubled quote in 'IT''S:' does
  // not end the literal. A colon at the very end separates nothing: the result is -1 and the
  // length drops from 4 to 3.
  const Case cases[] = {
      {"A:B", 1, 3},
      {":B", 0, 2},
      {"'X:Y':Z", 5, 7},
      {"'IT''S:'", -1, 8},
      {"ABC:", -1, 3},
      {"ABC", -1, 3},
  };
  reset_run_state();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The line is blanked first, since the cases differ in length and a longer one would leave its
    // tail behind.
    std::memset(state().line, ' ', kLineColumns);
    std::memcpy(state().line + 43, c.text, std::strlen(c.text));
    int start = 43;
    int length = static_cast<int>(std::strlen(c.text));
    EXPECT_EQ(find_parameter_colon(start, length, 1234), c.result);
    EXPECT_EQ(length, c.length_after);
  }
  // Three cases return -1, yet one message is pending after all six, so a missing colon is not an
  // error in itself.
  EXPECT_EQ(pending_messages().count, 1u);
  reset_run_state();
}

}  // namespace
}  // namespace rpgcheck
