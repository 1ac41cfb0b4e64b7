// The analysis of calculation operands once the whole source is read: each
// stored statement is read back, its operands are resolved, checked against
// the operation's kinds and the file rules, and handed to the check of its
// operation; changed statements are written back. Internal to rpgcheck.
#pragma once

#include <cstdint>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/scan/operandblocks.h"

namespace rpgcheck {

// Operand groups of a statement.
enum calc_group : int {
  kGroupFactor1 = 0, kGroupFactor1Second = 1, kGroupFactor2 = 2, kGroupFactor2Second = 3, kGroupResult = 4,
  kGroupResultSecond = 5, kGroupCount = 6,
};

// Presence bits of the statement header (four per group, the result's
// second part one).
constexpr std::uint32_t presence_bit(int group, int item) {
  return group == kGroupResultSecond ? 0x100000u : 1u << (4 * group + item);
}
constexpr std::uint32_t kPresenceIndicators = 0x00200000;
constexpr std::uint32_t kPresenceFreeForm = 0x40000000;

// Error bits: a set bit means the operand was reported.
namespace calc_error {
constexpr std::uint32_t kFactor1 = 0x1, kFactor1Index = 0x2, kFactor1Second = 0x10;
constexpr std::uint32_t kFactor2 = 0x100, kFactor2Index = 0x200, kFactor2Second = 0x1000;
constexpr std::uint32_t kResult = 0x10000, kResultIndex = 0x20000, kResultSecond = 0x100000;
constexpr std::uint32_t kHigh = 0x400000, kLow = 0x800000, kEqual = 0x1000000;
constexpr std::uint32_t kExpression = 0x4000000;
}  // namespace calc_error
// The error bit of a group's operand and of its index.
std::uint32_t group_error_bit(int group);
std::uint32_t group_index_error_bit(int group);

// Statement header fields beyond those operandblocks.h writes.
std::uint32_t header_error_bits(const std::uint8_t* header);
void set_header_error_bits(std::uint8_t* header, std::uint32_t bits);
std::uint16_t header_extenders(const std::uint8_t* header);
void set_header_extenders(std::uint8_t* header, std::uint16_t bits);
std::uint16_t header_scope(const std::uint8_t* header);
void set_header_scope(std::uint8_t* header, std::uint16_t scope);
std::uint32_t header_presence(const std::uint8_t* header);
// Block prologue: the erroneous word and the control-level state.
std::uint16_t prologue_erroneous(const std::uint8_t* prologue);
void set_prologue_erroneous(std::uint8_t* prologue, std::uint16_t value);
std::uint16_t prologue_level_state(const std::uint8_t* prologue);
void set_prologue_level_state(std::uint8_t* prologue, std::uint16_t value);

// The statement being analysed: its operands as resolved entries, the
// place of each operand slot, and its header words.
struct calc_now {
  int operation = 0;
  bool main_scope = true;
  bool free_form = false;
  std::uint32_t statement = 0;
  std::uint8_t* header = nullptr;
  std::uint8_t* prologue = nullptr;
  std::uint32_t presence = 0;
  std::uint32_t errors = 0;
  std::uint16_t extenders = 0;
  std::uint16_t erroneous = 0;
  std::uint16_t level_state = 0;
  source_position position{};          // the statement's own place
  source_position slots[20]{};         // four per group (the result's second part: slot 20 - 1)
  dict_entry* operand[kGroupCount]{};  // the operand of each group
  dict_entry* extra[kGroupCount][3]{}; // its further references (the first: its index)
  std::uint8_t indicators[3]{};        // high, low, equal (indicator numbers, 0 not given)
  bool changed = false;
};
calc_now& current_calc();

// Helpers of the operation checks.
bool calc_has_error(std::uint32_t bit);
void set_calc_error(std::uint32_t bit);
void mark_block_erroneous();
// Present and without its error bit.
bool calc_valid(int group);
const source_position& group_slot(int group);
// A float data item or float numeric literal.
bool float_operand(dict_entry* entry);
// A group's operand as the type rules judge it: a named constant stands
// for its value (none when absent).
dict_entry* calc_operand(int group);
// Issues a message by id at a group's slot (or without a column when group
// is -1) with up to two values.
void calc_report(const char* id, int group, const char* v1 = nullptr, const char* v2 = nullptr);
// The same at the statement's own place (its operation).
void calc_report_statement(const char* id, const char* v1 = nullptr, const char* v2 = nullptr);

// Runs the analysis over the statements of every scope (the global section,
// then each subprocedure in order). Result 0.
int check_calc_operands();
// The scopes of the calculations: called when a procedure's calculations
// begin and end (the statement pass).
PLAT_TEST_EXPORT void begin_calc_scope(bool main_scope);
PLAT_TEST_EXPORT void end_calc_scope();
// The number of the scope whose statements are being read (0 none yet).
std::uint16_t current_calc_scope_number();
// Forgets the scopes and the flags of a run.
PLAT_TEST_EXPORT void reset_calc_analysis();

// The program-can-end flag.
void note_ending_indicator();
void note_program_can_end();
void check_program_can_end();

// Operations of a file that the calculations use (file_operation_flag bits,
// and the ones below).
constexpr int kUsedClose = 20, kUsedDeleteByKey = 21, kUsedDeleteCurrent = 22;
std::uint32_t file_operations_used(dict_entry* file);
// DEBUG writes its records to the file: recorded as the file's use.
constexpr int kUsedDebug = 23;
void record_debug_usage(dict_entry* file);

// Counts the statements of a scope (the DIV before an MVR); called for
// every statement before its checks.
void count_calc_statement(bool new_scope);

// The checks of each operation. Those not built in a
// module of their own do nothing.
void reset_scope_checks();
// Empties the run-wide state of the storage-operation checks (the start of
// the replay).
void reset_storage_checks();
void check_arith_operands();
void check_arith_float();
void remember_div();
void check_mvr();
void check_zadd();
void check_sqrt_xfoot();
int check_half_adjust(dict_entry* factor1, dict_entry* factor2, dict_entry* result, int operation);
void check_movea();
void check_mhhzo();
void check_mhlzo();
void check_mlhzo();
void check_mllzo();
void check_bit_operation();
void check_testn_testz();
void check_adddur();
void check_subdur();
void check_extrct();
void check_test();
void check_time();
void check_move();
void check_cat();
void check_check();
void check_scan();
void check_subst();
void check_xlate();
void check_compare_operands(int relation);
void check_float_all_literal();
void check_cab(int relation);
void check_cas(int relation);
void push_group();
void inherit_group_error();
void check_end();
void check_do();
void begin_subroutine();
void check_endsr();
void check_exsr();
void check_goto();
void check_eval_expression();
void check_logical_expression();
void check_callp();
void check_return();
void check_on_error();
// The entries of a MONITOR group's ring: the MONITOR's own (factor 2) starts
// the ring, each ON-ERROR adds one after the current entry.
void begin_monitor_chain();
void add_on_error_entry();
// RETURN's value judged at the end of the run when it waited for a
// definition: the walk's status, -1 when nothing was judged.
int check_return_expression();
void check_clear();
void check_reset();
void check_occur();
void check_lookup();
void check_sorta();
void check_alloc();
void check_dealloc();
void check_call();
void check_callb();
void check_define();
void check_debug();
void check_dsply();
void check_dump();
void check_except();
void check_data_area_op();
void check_unlock();
void check_commit();
void check_post();
void check_device_operand();
void report_infsr_file(dict_entry* file);
// The operand checks of a file operation against the file and the record
// format in factor 2 (result data structure, search argument, input and
// output rules).
void check_file_operation_operands(dict_entry* file, dict_entry* format);
// The inline operand checks of the dispatch (operand slots, indexes and
// overlap): array pairing of two groups with the message for a mismatch,
// the resulting indicators of whole-array operations, a bit-valued operand
// moved into the result, a position literal.
void check_calc_operand_slots();
void check_array_pairing(int first_group, int second_group, const char* message_id);
void check_whole_array_indicators();
void check_bit_value_operand();
void check_position_literal();

}  // namespace rpgcheck
