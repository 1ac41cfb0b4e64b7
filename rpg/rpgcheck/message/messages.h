// Verifier messages: the descriptor table that gives every message number its
// seven-character id and the lengths of its replacement values, the built-in
// texts, and issue_message, through which every diagnostic of a run goes.
//
// A caller names the RNF number of a diagnostic. When it passes values, the
// text and the value lengths are taken from the next number when that is the
// RNS record of the same four digits; a message without one is issued with
// its own text and no values. The id shown stays the RNF one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "rpg/rpgcheck/core/reports.h"

#include "rpg/rpglang/rpgmessages.h"
#include "platform/win/exports.h"

namespace rpgcheck {

// Numbers 0..kMessageTableSize-1 index the descriptor table; numbers from
// kBuiltinMessageBase name the built-in texts.
constexpr std::uint32_t kMessageTableSize = 2493;
constexpr std::uint32_t kBuiltinMessageBase = 20000;
constexpr std::uint32_t kBuiltinMessageCount = 5;

// The message file the texts and severities come from.
constexpr const char* kMessageFileName = "ZOLRILV1.MSG";

// One 16-byte record of the descriptor table.
struct msg_descriptor {
  std::uint8_t value_count;    // 0..8 (the table uses 0..5)
  std::uint8_t max_length[8];  // maximum characters of values 1..8; 0 when not taken
  char id[7];                  // "RN" + F/S/T + four digits, no terminator
};
static_assert(sizeof(msg_descriptor) == 16);

// The record of a number below kMessageTableSize (a larger number gives the
// record of message 0).
PLAT_TEST_EXPORT const msg_descriptor& message_descriptor(std::uint32_t number);
// The id as a string ("RNF0284"); "" for a number outside the table.
PLAT_TEST_EXPORT std::string message_id(std::uint32_t number);
// The number of the record with this id ("RNS0099" -> 76), or -1.
PLAT_TEST_EXPORT long find_message_number(std::string_view id);
// The record whose text a message issued with values takes: the next one
// when it is the RNS record of the same four digits (the form with values),
// else its own.
PLAT_TEST_EXPORT std::uint32_t values_text_number(std::uint32_t number);

// A block of replacement values: consecutive zero-terminated strings in the
// first 263 bytes, the count in the last four.
constexpr std::size_t kValueTextSize = 263;
struct message_values {
  char text[264];
  std::uint32_t count;
};
static_assert(sizeof(message_values) == 268);

// The value at index (0-based) of a filled block, or "" past its count.
PLAT_TEST_EXPORT std::string_view value_at(const message_values& block, unsigned index);

// Which part of the run is going on: 0 before the first statement, 1 reading
// statements, 2 end-of-source checks, 3 whole-program checks, 4 the
// cross-reference listings, 5 message summary, 6 final summary. Kept in the
// run context, as are the results below.
PLAT_TEST_EXPORT std::uint16_t& verifier_phase();

// Results of a run: the worst level 0..5 reached by the messages (50 after an
// events-file failure, 999 after a fatal exit) and the ERROR records written.
PLAT_TEST_EXPORT std::int32_t& worst_message_level();
PLAT_TEST_EXPORT std::uint16_t& events_message_count();
// The highest severity of the ERROR records written, and how many of them
// say that a /COPY member or a host description was not found or delivered.
int highest_message_severity();
int not_delivered_message_count();

// Whether the run writes a listing; issue_message queues messages for it only
// then. Set by the listing set-up.
PLAT_TEST_EXPORT void set_listing_wanted(bool wanted);
bool listing_wanted();

// Empties the pending table, the value blocks, the marker state and the
// summary buckets (the listing set-up of a run).
PLAT_TEST_EXPORT void reset_message_state();

// issue_message and list_pending_messages are declared in core/reports.h.

// Fills a value block for message `number` (the RNS number when values are
// given), each value cut to the descriptor's maximum length for it and to the
// room left.
PLAT_TEST_EXPORT void build_message_values(message_values& block, std::uint32_t number, int value_count,
                                           const char* const* values);

// Repairs a value of `length` bytes that may end inside a double-byte section.
PLAT_TEST_EXPORT void mend_double_byte_cut(char* text, std::size_t length);

// Expands built-in text `index` (0..4) with its values into out (size bytes,
// at most 132 characters and a terminator); gives the carrier number.
PLAT_TEST_EXPORT std::uint32_t expand_builtin_message(std::uint32_t index, int value_count,
                                                      const char* const* values, char* out, std::size_t size);

// One message waiting in the pending table for the listing of its statement.
struct pending_message {
  const message_values* values;  // or null
  std::uint32_t message;
  std::uint32_t line;
  std::uint16_t column;
  std::uint16_t length;
  char marker;  // marker character, or ' '
};
constexpr unsigned kPendingTableSize = 26;

// The pending table, read and emptied by the listing of the error markers.
struct pending_table {
  pending_message entries[kPendingTableSize];
  unsigned count;
  message_values blocks[kPendingTableSize];
  unsigned blocks_used;
  std::uint32_t marker_mask;  // bit i: entry i still needs its marker drawn
  unsigned next_marker;       // index of the next marker character
  int cut_column;             // column where the marker line is cut, or -1
};
PLAT_TEST_EXPORT pending_table& pending_messages();
// Empties the entries, the value blocks and the marker index.
PLAT_TEST_EXPORT void clear_pending_messages();

// The statement number of the source line being listed; only messages on it
// get a marker character.
PLAT_TEST_EXPORT void set_listed_line(std::uint32_t line);
PLAT_TEST_EXPORT std::uint32_t listed_line();

// Hooks into the listing: the listing of the pending table's markers and
// messages (emptying it), and the listing of one message line without a marker
// in the end-of-source checks. Installed by the listing; without them issue_message
// empties the table itself when it is full and lists nothing in phase 2.
struct listing_hooks {
  void (*list_error_markers)() = nullptr;
  void (*list_message)(std::uint32_t message, const message_values* values, std::uint32_t line) = nullptr;
  // A full table: lists it under the line being listed, then writes that
  // line again (double spacing) for the messages that follow.
  void (*relist_current_line)() = nullptr;
};
PLAT_TEST_EXPORT void set_listing_hooks(const listing_hooks& hooks);
// list_pending_messages lists the pending table's markers and messages
// through the listing's hook; nothing before the listing has installed it.

// The 26 marker characters, in the order messages on one statement take
// them (the first 26 characters of message RNT0080's text).
void set_marker_characters(std::string_view markers);

// Summary of the listed messages, one bucket per severity 0..50 (severity/10).
struct summary_node {
  std::uint32_t count;
  std::uint32_t message;
  int severity;
  std::uint32_t line;
  summary_node* next;
};
struct summary_bucket {
  std::uint32_t count;
  summary_node* first;
};
constexpr unsigned kSummaryBuckets = 6;
PLAT_TEST_EXPORT const summary_bucket& summary_bucket_at(unsigned bucket);
PLAT_TEST_EXPORT void record_summary_message(std::uint32_t message, int severity, std::uint32_t line);

// Where an entry was defined: statement, column and length.
struct entry_position {
  std::uint32_t line;
  std::uint16_t column;
  std::uint16_t length;
};
// Reports a defined entry that is never referenced (message RNF7031 with the
// entry's name). Named constants and literals (kinds 10 and 13..20) are not
// reported. Gives true when the caller should mark the entry unreferenced for
// the cross-reference (a listing is wanted and the entry was reported).
PLAT_TEST_EXPORT bool report_unreferenced_entry(const char* name, int kind, entry_position position);

// Severity of a message as the message file gives it (0..50); the severity of
// RNF7031 is read once per run by the listing set-up.
PLAT_TEST_EXPORT int message_severity_of(std::uint32_t message);

// The text, severity and id of a message with values, on one line. Fills
// text (zero-terminated, at most size-1 characters).
struct message_text {
  int severity = 0;
  std::string text;
};
message_text request_message_text(std::uint32_t message, int value_count, const char* const* values);

// Level 0..5 of a severity as worst_message_level counts it.
int severity_level(int severity);

}  // namespace rpgcheck
