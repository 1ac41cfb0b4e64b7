// The compile listing: heading lines on every page, the source records with
// their statement and sequence numbers, marker and message lines under each
// statement, section titles, and the message and final summaries. Every line
// passes through one 132-character line buffer; pages are written by the
// listing file writer.
#pragma once

#include <cstdint>
#include <string>

#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/sourcestack.h"
#include "platform/win/exports.h"

namespace rpgcheck {

constexpr int kListingWidth = 132;

// Record kinds of source_record::kind that the listing tells apart.
enum listing_record_kind : std::uint16_t {
  kRecordCalculation = 4,
  kRecordComment = 8,
  kRecordCtdataHeader = 10,
  kRecordCtdata = 11,
};

// The options that shape the listing (the run's options and the control
// specification's OPTION and INDENT keywords).
struct listing_options {
  bool listing = false;
  bool srcstmt = false;
  bool showcpy = false;
  bool expdds = false;
  bool showskp = false;
  bool xref = false;
  bool ext = false;
  bool seclvl = false;
  bool indent = false;
  std::string indent_chars;  // one or two characters
};
PLAT_TEST_EXPORT void set_listing_options(const listing_options& options);
const listing_options& current_listing_options();

// The start of a run, after the options are known: resets the message state
// and the listing's counters and, with a listing, builds the heading lines
// from heading line 1 (132 characters) and the title (87 characters, may be
// empty).
PLAT_TEST_EXPORT void listing_setup(const std::string& heading_line1, const std::string& title);

// The line buffer every listing line is built in (132 characters).
char* listing_line();
void blank_listing_line();
// Puts text at a column (from 1) of the line buffer, cut at its end.
void put_listing_text(int column, std::string_view text);

// The text of a message on one line, without trailing blanks (values: the
// block of the number given).
std::string listing_message_text(std::uint32_t message, const message_values* values = nullptr);

// Writes the line buffer with spacing: 0 begins a new page first; 1, 2, 3
// leave 0, 1 or 2 empty lines before it.
void write_listing_line(int spacing);
void start_listing_page();
PLAT_TEST_EXPORT void list_blank_line(int spacing);
void list_text_line(int spacing, std::uint32_t message, const message_values* values);
void list_line_paged(std::uint32_t message, int column);
void select_listing_headings(int set);
// The heading set the next page shows (0 to 3).
int current_listing_headings();
void relist_column_headings();
void set_listing_title(const char* text);
void list_section_title(std::uint32_t message);
void begin_later_diagnostics();
void new_listing_page();
// Writes count blank lines, or begins a new page when fewer lines than
// that remain on the current one.
void space_listing_lines(int count);

// The prefix of a listed source line, written into line (the listing's
// 132-character buffer): the statement number in columns 1-6 (under SRCSTMT
// the record's sequence number), the mark of the record's source in column
// 7; with origin also the source id in columns 121-124 (none for the main
// source) and the line number in its source in 125-130, and the change date
// as "YY/MM/DD" in 113-120 when the record carries one. No record carries a
// date today (local files have none; the host's record requests deliver the
// text only), so those columns keep what the line holds there: the source's
// comment columns of an indented calculation. Answers the column after the
// prefix, where the source text begins.
int listing_prefix(char* line, const source_record& record, const line_map_entry& where, bool srcstmt,
                   bool origin);

// Lists or counts one record read by the statement reader; line is the
// record's source line (100 characters).
PLAT_TEST_EXPORT void list_source_record(source_record& record, const char* line);
// The listing part of list_source_record (the record is mapped already).
void write_source_record(source_record& record, const char* line);
void set_exclusion_state(int excluded_state);
// set_exclusion_state with the reader's sense: true while lines are skipped.
PLAT_TEST_EXPORT void set_skipped_lines_state(bool skipped);
PLAT_TEST_EXPORT std::uint32_t srcstmt_number(std::uint32_t statement);
// Statement numbers given so far.
std::uint32_t listed_statement_count();

// Record counts of the final summary: all records, kinds 0-5, kind 11, kind 8.
struct listing_record_counts {
  std::uint32_t all = 0;
  std::uint32_t specifications = 0;
  std::uint32_t ctdata = 0;
  std::uint32_t comments = 0;
};
PLAT_TEST_EXPORT const listing_record_counts& record_counts();

// Message lines.
PLAT_TEST_EXPORT void list_error_markers();
// A run of statements of one kind starts apart from what the listing shows
// before: the pending markers, then a blank line unless the page holds only
// its heading line.
void list_statements_apart();
void list_message(std::uint32_t message, const message_values* values, std::uint32_t line, char marker);
PLAT_TEST_EXPORT void list_message_summary();
void list_summary_entry(std::uint32_t message, std::uint32_t count);
PLAT_TEST_EXPORT void list_final_summary();

// The listing file writer: begins a page with its heading lines; writes a
// line with spacing and gives 0 when the page did not take it or is full
// after it; the pages begun and the line on the current page. Exported so
// that a test program's own writer stands in for them.
PLAT_TEST_EXPORT void listing_new_page(const char* const* heading_lines, int count);
PLAT_TEST_EXPORT int listing_write_line(const char* line, int length, int spacing);
PLAT_TEST_EXPORT int listing_page_number();
PLAT_TEST_EXPORT int listing_line_on_page();
// The heading lines written on the current page.
int heading_line_count();

// Listing pages: the run's date and time, and the page body limit.
void listing_date_time(std::string& date, std::string& time);
void set_page_limit(int limit);
void reset_listing_pages();

}  // namespace rpgcheck
