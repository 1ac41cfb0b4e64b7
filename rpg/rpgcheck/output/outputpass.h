// The output specifications: one pass over the statements with "O" in
// column 6 that checks record lines, their AND and OR condition lines and
// their field lines, numbers the output records into their output groups
// and leaves one descriptor per line in the intermediate output. Internal to
// rpgcheck.
#pragma once

#include <cstdint>
#include <string>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/file/filespec.h"
#include "platform/win/exports.h"

namespace rpgcheck {

class run_context;

enum output_line_kind : std::int16_t {
  kOutputNone = 0, kOutputRecord = 1, kOutputAnd = 2, kOutputOr = 3, kOutputField = 4, kOutputUnusable = 5,
};
enum output_record_type : std::int32_t { kRecordH = 0, kRecordD = 1, kRecordT = 2, kRecordE = 3 };
enum output_group : std::int16_t {
  kGroupHeadingDetail = 0, kGroupTotal = 1, kGroupException = 2, kGroupHeadingDetailOverflow = 3,
  kGroupExceptionOverflow = 4, kGroupTotalOverflow = 5,
};

// The descriptors written to the intermediate output: a fixed layout of
// little-endian numbers; entries are written as run-wide entry handles
// (0 none), which output_entry_of turns back into entries.
constexpr int kPositionRecordKinds = 3;
constexpr std::uint32_t kRecordDescSize = 64, kConditionDescSize = 48, kFieldDescSize = 96;
struct PLAT_TEST_EXPORT position_record {
  std::uint8_t bytes[kFieldDescSize];
  void put8(int offset, std::uint8_t v) { bytes[offset] = v; }
  void put16(int offset, std::int32_t v);
  void put32(int offset, std::uint32_t v);
  void put_entry(int offset, dict_entry* e);
  std::uint8_t get8(int offset) const { return bytes[offset]; }
  std::int16_t get16(int offset) const;
  std::uint32_t get32(int offset) const;
};
std::uint32_t output_entry_handle(dict_entry* e);
dict_entry* output_entry_of(std::uint32_t handle);
// Clears the remembered record of the kind (0 record, 1 condition, 2 field)
// and stamps statement, source, line and kind; emit writes it.
position_record& stamp_position_record(std::uint32_t statement, int kind);
position_record& position_record_of(int kind);
void emit_position_record(int kind);
// Writes a kept copy of a field descriptor again.
void emit_position_copy(const position_record& record);
// The output positions table: every emitted descriptor is noted (a record
// line starts a record, a field line places a field or a constant after
// the previous one); forgotten at the start of a run.
void note_output_position(int kind, const position_record& record);
void reset_output_positions();

// Offsets in the descriptors.
namespace outdesc {
constexpr int kError = 18;
constexpr int kGroup = 20;
constexpr int kGenerated = 22;         // record: 0 source, 1 written format, 2 updated format
constexpr int kRecordErrors = 24;
constexpr int kRecordEntry = 28;
constexpr int kFetchRelease = 32;
constexpr int kAddDel = 36;
constexpr int kRecordSpacing = 40;     // four 16-bit values
constexpr int kExceptName = 48;
constexpr int kRecordIndicators = 52;  // three (not, number) pairs
constexpr int kRecordNumber = 60;
constexpr int kConditionBits = 24;     // bit 0 OR line, bits 1-2 ADD/DEL
constexpr int kConditionErrors = 28;
constexpr int kConditionFetch = 29;
constexpr int kConditionSpacing = 30;
constexpr int kConditionIndicators = 38;
constexpr int kConditionNumber = 44;
constexpr int kFieldEntry = 20;
constexpr int kFieldIndex = 24;
constexpr int kFieldErrors = 36;
constexpr int kFieldClass = 37;
constexpr int kFieldFormat = 38;
constexpr int kFieldSeparator = 39;
constexpr int kFieldBits = 40;         // bit 0 output, 1 blank after, 2-6 edit code, 7 no data format
constexpr int kFieldBits2 = 41;        // bit 3 format-name line, 4 generated, 5 usage
constexpr int kFieldExtInfo = 44;
constexpr int kFieldNullCapable = 48;
constexpr int kFieldEnd = 52;
constexpr int kFieldOutputLength = 56;  // written by the end-of-run checks
constexpr int kFieldExtLength = 60;
constexpr int kFieldCcsid = 64;         // 0 when none is given
constexpr int kFieldEndForm = 68;
constexpr int kFieldIndicators = 70;
constexpr int kFieldConstant = 76;
constexpr int kFieldExtDecimals = 84;
}  // namespace outdesc

// The output-group lists: circular while the pass runs (the head is the
// last node), plain afterwards.
struct output_number_node {
  std::uint32_t number;
  output_number_node* next;
};
void append_output_number(output_number_node*& list, std::uint32_t number);
void close_output_number_list(output_number_node*& list);

// The member of an EXCEPT_NAME entry.
struct except_member {
  output_number_node* numbers;
  std::uint32_t normal_uses;
  std::uint32_t overflow_uses;
  dict_entry* file;
  dict_entry* chain_next;
  std::uint8_t unnamed;
  std::uint8_t chained;
};
inline except_member& except_of(dict_entry* e) { return *static_cast<except_member*>(e->member()); }

struct output_pass_state {
  std::uint32_t lines = 0;
  std::int32_t record_type = kRecordD;
  std::int16_t previous_kind = kOutputNone;
  std::int16_t all_fields = 0;
  std::int16_t externally_described = 0;
  std::int16_t spacing[4] = {-1, -1, -1, -1};
  std::int16_t record_indicators = 0;
  std::int16_t overflow_conditioned = 0;
  std::int16_t field_name_given = 0;
  std::int16_t overflow_number_taken = 0, normal_number_taken = 0;
  std::int16_t format_name_line_seen = 0;
  dict_entry* current_file = nullptr;
  dict_entry* except_first = nullptr;  // chain of exception-output names
  dict_entry* except_last = nullptr;
  dict_entry* unnamed_except = nullptr;
  int date_format = 0, time_format = 0;
  unsigned char date_separator = 0, time_separator = 0;
  dict_entry* current_format = nullptr;
  std::int32_t output_items = 0;
  std::uint32_t record_statement = 0;  // the statement of the current record line
  std::uint32_t output_number = 0;
  // The group lists the main driver reads.
  output_number_node* heading_detail = nullptr;
  output_number_node* total = nullptr;
  output_number_node* heading_detail_overflow = nullptr;
  output_number_node* total_overflow = nullptr;
  output_number_node* exception_overflow = nullptr;
  bool done = false;
};
output_pass_state& output_state();
void reset_output_run();

// Who follows the pass: each descriptor as it is written, and the pass's
// state (with its closed output-group lists) when it ends. One listener at
// a time; none by default.
struct output_pass_listener {
  void (*descriptor)(int kind, const position_record& record) = nullptr;
  void (*finished)(const output_pass_state& state) = nullptr;
};
PLAT_TEST_EXPORT void set_output_pass_listener(const output_pass_listener& listener);

// The pass; the statement after the calculations is ready. Returns with the
// first statement that is not an output statement ready.
void output_spec_pass(run_context& run);
bool output_pass_done();
// After the whole source: the type, length and end-position checks of the
// remembered field lines (outlines.cpp). index_check checks an index given
// to an array field (at the span; nonzero when it is not usable), as the
// calculations check theirs.
using output_index_check = int (*)(dict_entry* index, const source_position& span, dict_entry* array,
                                   int index_number);
void check_output_lines(output_index_check index_check);

// Record and condition lines.
void check_record_line(dict_entry* entry, int operand_kind, bool generated);
void check_ext_record_line(dict_entry* entry, int operand_kind, bool generated);
void check_and_or_line(int kind, bool generated);
// One conditioning indicator (0-based columns); gives the not-flag and the
// number in result.
void parse_output_indicator(int line_kind, int n_column, int indicator_column, std::uint8_t error_bit,
                            std::uint8_t result[2], std::uint8_t& error_byte, bool generated);
int output_group_of(std::int32_t record_type, bool overflow);

// Field lines.
void check_field_line(bool generated);
void check_ext_field_line(bool generated);
void generate_format_output(dict_entry* format, bool output_all, bool keep_copies);
void generate_format_outputs();
void reset_format_field_marks(dict_entry* format);

// A described field's length and decimal positions against its external
// description: RNF6033 or RNF6045 on the statement; true when they differ.
bool external_size_differs(std::uint32_t statement, std::uint32_t length, std::uint32_t external_length,
                           bool compare_decimals, int decimals, int external_decimals);

// Issues a message of the output checks on the current statement
// (0-based column).
void output_report(std::uint32_t message, int column, int length);

// The program's name of a field of a file's external description: its
// RENAME, else the name under the file's PREFIX.
std::string external_field_program_name(dict_entry* file, const char* external);

}  // namespace rpgcheck
