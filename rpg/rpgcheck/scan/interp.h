// The statement parser's interpreter: the syntax of extended factor 2 and
// free-form statements is held as 28 small parse programs of 32-bit
// instructions, which the interpreter runs over the scanner's tokens. What it
// recognises goes to routines its caller supplies: operand entries and
// numbered markers to the operand sink, numbered actions to the action
// routine, syntax errors to the error routine.
//
// Instruction word: byte 0 the opcode; bytes 1-2 its operand (token kind or
// dictionary kind and the value, 255 for any; a program, marker or action
// number; MSG a 16-bit message number); byte 3 a jump target inside the
// program, filled in by link_parse_programs.
#pragma once

#include <cstdint>

#include "rpg/rpgcheck/scan/tokens.h"
#include "platform/win/exports.h"

namespace rpgcheck {

using parse_instruction = std::uint32_t;

enum parse_opcode : std::uint8_t {
  kOpNone = 0,
  kOpExpect = 1,
  kOpExpectEntry = 2,
  kOpCall = 3,
  kOpReturn = 4,
  kOpStop = 5,
  kOpMark = 6,
  kOpAct = 7,
  kOpMsg = 8,
  kOpChoice = 9,
  kOpWhen = 10,
  kOpWhenEntry = 11,
  kOpOtherwise = 12,
  kOpEndChoice = 13,
  kOpLoop = 14,
  kOpEndLoop = 15,
  kOpBreakChoice = 16,
  kOpExitLoop = 17,
  kOpEnd = 18,
};

constexpr int kParsePrograms = 28;
constexpr int kMarkerEntries = 60;
// The call stack the expression builder gives the interpreter.
constexpr int kParseCallStackSize = 2800;

// Programs by role.
enum parse_program_number : int {
  kProgEval = 0,
  kProgCondition = 1,
  kProgCallp = 2,
  kProgReturn = 3,
  kProgFor = 4,
  kProgOnError = 5,
  kProgExpression = 7,
};

// Entry-test selectors of byte 1.
constexpr std::uint8_t kEntryAnyName = 254;     // dictionary kinds 1..12
constexpr std::uint8_t kEntryIndicatorArray = 253;  // kind 3 with code 1
constexpr std::uint8_t kAnyValue = 255;

// The 28 expression programs, linked; a null-terminated table.
PLAT_TEST_EXPORT parse_instruction* const* expression_programs();

// Fills in the jump targets; linking a linked table again changes nothing.
PLAT_TEST_EXPORT void link_parse_programs(parse_instruction* const* table);

// The 60 marker entries of a run (dictionary kind 28, code 0..59).
PLAT_TEST_EXPORT void make_marker_entries();
PLAT_TEST_EXPORT dict_entry* marker_entry(int number);

// What the expected token was when a test failed.
struct expected_token {
  std::uint16_t kind;
  std::uint32_t value;
  bool has_value;
};

struct parse_frame {
  std::int16_t program;
  std::int16_t index;
};

// Routines of the caller. Results: 0 go on; 1 stop and skip the rest of the
// statement; 2, 3 the pending token is consumed; 4 consumed, and an EXPECT
// runs again; 5, 6 the token stays pending.
struct parse_routines {
  int (*action)(int action, const verifier_token& token) = nullptr;
  int (*operand)(dict_entry* entry, const verifier_token* token) = nullptr;
  int (*error)(std::uint32_t message, int program, const verifier_token& token,
               const expected_token* expected) = nullptr;
  int (*filter)(const verifier_token& token) = nullptr;  // nonzero drops the token
  // The token source; the scanner's next_token when null.
  int (*read)(const scan_options& options, verifier_token& token) = nullptr;
  // Skips what is left of the statement; the scanner's when null.
  void (*skip_rest)() = nullptr;
};

// Runs from program `start` until STOP or a result 1. The call stack holds
// stack_size frames; a call beyond it is an internal error that ends the run
// of the interpreter.
PLAT_TEST_EXPORT void run_parse_program(parse_instruction* const* table, int start, parse_frame* stack, int stack_size,
                                        const parse_routines& routines);

// The scanner options the interpreter reads with (for the caller's routines).
scan_options& parse_options();
int parse_usage_kind();
int parse_paren_depth();

}  // namespace rpgcheck
