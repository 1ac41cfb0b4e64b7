// The stack of open sources (the main source, /COPY members, the local file of
// control-specification defaults, in-memory generated lines), the count of
// source records, a two-deep push-back store and the line map that tells for
// every statement number where its record came from.
#pragma once

#include <cstdint>
#include <string>
#include "platform/win/exports.h"

namespace rpgcheck {

enum source_kind : std::uint16_t { kSourceMember = 0, kSourceGenerated = 1, kSourceLocalFile = 2 };

constexpr int kSourceKinds = 3;
constexpr int kDefaultCopyNesting = 32;
// At most this many records are read in a run, and this many sources opened
// before the next open fails.
constexpr std::uint32_t kMaxSourceRecords = 999999;
constexpr std::uint32_t kMaxSourcesOpened = 2048;
constexpr std::uint32_t kLineMapPageSize = 16384;
constexpr std::uint32_t kLineMapPages = 62;
constexpr std::uint32_t kSourceTablePageSize = 256;
constexpr std::uint32_t kSourceTablePages = 9;
constexpr int kSourceLineLength = 100;
// The 100 source characters and 16 bytes of line data behind them.
constexpr int kSourceLineBuffer = 116;

struct source_entry {
  void* file = nullptr;        // open member file (the reader's), null for kinds 1 and 2
  char* line_buffer = nullptr;
  int record_length = kSourceLineLength;
  std::uint16_t source_id = 0;      // sources opened before it in the run
  std::uint16_t source_number = 0;  // in the source table; FILEID is this + 1
  int line_count = 0;
  int next_line = 1;
  std::uint16_t kind = kSourceMember;
  std::uint16_t listing_mark = ' ';
  std::uint16_t free_form = 0;
  // Listed whatever the listing options (generated subfield lines of a structure).
  bool always_listed = false;
};

struct source_record {
  source_entry* source = nullptr;
  // What the statement reader tells the listing about the record.
  std::uint16_t kind = 0;            // 0-11: H F D I C O P, blank, comment, directive, ctdata header, ctdata
  std::uint16_t nesting_level = 0;   // calculations: the structure nesting level
  char role = ' ';                   // calculations: 'B' begins, 'E' ends, 'X' switches a structure
  bool keep_blank_indicators = false;
  const char* description = nullptr; // kinds 2, 3, 5: a description text, or none
  char note[5] = {' ', ' ', ' ', ' ', ' '};
  std::uint32_t statement = 0;
  std::uint16_t counted = 0;  // 0 while the record counts as new
  std::uint16_t flag2 = 0;
  bool listed = false;
  bool deferred_message = false;  // RNF5505 is issued when the record is listed
  // The date the record was last changed (YYMMDD), blank when the reader
  // does not know it: local files have no change date, and the host's record
  // requests deliver the text only.
  char change_date[6] = {' ', ' ', ' ', ' ', ' ', ' '};
};

struct line_map_entry {
  std::uint32_t line = 0;
  std::uint16_t source_number = 0;
  std::uint16_t source_id = 0;
  char sequence[6] = {' ', ' ', ' ', ' ', ' ', ' '};
  char change_date[6] = {' ', ' ', ' ', ' ', ' ', ' '};  // the record's, blank when unknown
};

// Start and end of a run. The line buffer is the reader's current line
// (kSourceLineBuffer bytes), saved and restored by the push-back store.
PLAT_TEST_EXPORT void init_source_records(char* line_buffer, int copy_nesting_limit = kDefaultCopyNesting);
PLAT_TEST_EXPORT void free_source_records();
PLAT_TEST_EXPORT void resize_source_stack(int copy_nesting_limit);

// Opens a source; the events file gets its FILEID record. statement is the
// statement that brings the source in (0 for the main source); library, file
// and member name a host member (empty for a local source).
PLAT_TEST_EXPORT source_entry* open_member_source(const std::string& name, void* file, int record_length,
                                                  std::uint32_t statement, const std::string& library = {},
                                                  const std::string& source_file = {}, const std::string& member = {});
// A local source read for a named host member: the member table lists it by
// its name entry and the names it was asked for; its events keep the path.
void name_local_member(int source_number, const std::string& name_entry, const std::string& library,
                       const std::string& source_file, const std::string& member);
source_entry* open_local_file_source(const std::string& name, std::uint32_t statement);
PLAT_TEST_EXPORT source_entry* open_generated_source();
// Close the top source when it has that kind: 1 when closed.
PLAT_TEST_EXPORT int close_member_source();
int close_local_file_source();
PLAT_TEST_EXPORT int close_generated_source();

PLAT_TEST_EXPORT void new_source_record(source_record& record);
PLAT_TEST_EXPORT int push_back_record(source_record& record);
PLAT_TEST_EXPORT int pop_pushed_record(source_record& record);

// The line-map record of a statement (record 0 for a number beyond the map).
PLAT_TEST_EXPORT line_map_entry line_map_record(std::uint32_t statement);
PLAT_TEST_EXPORT void map_source_record(const source_record& record);
// Maps a statement to the source line another statement came from (a
// generated line stands for the line that caused it).
void map_statement_as(std::uint32_t statement, std::uint32_t origin);

PLAT_TEST_EXPORT source_entry* top_source();
void* top_source_file();
int top_source_id();
PLAT_TEST_EXPORT int top_source_number();
int source_depth();
int open_source_count(int kind);
PLAT_TEST_EXPORT int source_kind_full(int kind);
PLAT_TEST_EXPORT int nested_source_open();
PLAT_TEST_EXPORT std::uint32_t source_records_counted();
// Takes a record that an excluded range kept off the listing off the run's count.
void uncount_source_record();
PLAT_TEST_EXPORT std::uint32_t sources_opened();

// The source table.
struct source_table_entry {
  std::uint32_t statement = 0;
  std::uint32_t final_line_count = 0;
  std::uint16_t source_id = 0;
  char description[54] = {};
  char name[13] = {};
  std::uint16_t kind = kSourceMember;
  // A member's names without trailing blanks (empty for a local source).
  char library[11] = {};
  char file[11] = {};
  char member[11] = {};
  // The name as given when the source was opened (a local member's path).
  std::string path;
  // The member's last change as YYYYMMDDhhmmss, empty when unknown.
  std::string changed;
  // The CCSID the member's text was read in, 0 when unknown.
  std::int32_t ccsid = 0;
};
void record_source_line_count(int source_number, std::uint32_t count);
// Keeps what the reader learned of a member: its last change and its CCSID.
void record_source_origin(int source_number, const std::string& changed, std::int32_t ccsid);
int register_member_source(std::uint32_t statement, int source_id, const std::string& name,
                           const char* description);
PLAT_TEST_EXPORT const source_table_entry* source_table_at(int source_number);
int source_table_count();

}  // namespace rpgcheck
