/*
 * Builds the parse programs out of small instruction helpers, links their jumps and runs them one
 * instruction at a time over the token stream. A token is read when a Choice or an Expect needs
 * one and stays pending until a test, an Expect or a routine's result consumes it. Programs call
 * one another through a stack of frames supplied by the caller, and operands, markers, actions and
 * errors go out to the caller's routines as they are met. One static state holds the token, the
 * scanner options and the marker entries, so runs cannot be nested. The marker entries must be
 * made before a run that emits markers, and a table must be linked before it is run.
 */
#include "rpg/rpgcheck/scan/interp.h"

#include <cstdio>
#include <vector>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"

namespace rpgcheck {
namespace {

// ---- Instruction words ----------------------------------------------------

constexpr parse_instruction word(std::uint8_t op, std::uint8_t b1 = 0, std::uint8_t b2 = 0) {
  // Byte 3 is left zero because the linker ORs the jump target into it.
  return static_cast<parse_instruction>(op) | static_cast<parse_instruction>(b1) << 8 |
         static_cast<parse_instruction>(b2) << 16;
}
constexpr std::uint8_t opcode_of(parse_instruction i) { return static_cast<std::uint8_t>(i & 0xFF); }
constexpr std::uint8_t byte1(parse_instruction i) { return static_cast<std::uint8_t>(i >> 8 & 0xFF); }
constexpr std::uint8_t byte2(parse_instruction i) { return static_cast<std::uint8_t>(i >> 16 & 0xFF); }
constexpr std::uint8_t target_of(parse_instruction i) { return static_cast<std::uint8_t>(i >> 24 & 0xFF); }

constexpr parse_instruction Expect(std::uint8_t kind, std::uint8_t value = kAnyValue) { return word(kOpExpect, kind, value); }
constexpr parse_instruction ExpectEntry(std::uint8_t kind, std::uint8_t value = kAnyValue) {
  return word(kOpExpectEntry, kind, value);
}
constexpr parse_instruction P(std::uint8_t program) { return word(kOpCall, program); }
constexpr parse_instruction Mark(std::uint8_t n) { return word(kOpMark, n); }
constexpr parse_instruction Act(std::uint8_t n) { return word(kOpAct, n); }
constexpr parse_instruction Msg(std::uint16_t n) {
  // The number is split low byte first and rejoined when the instruction runs: 0x1234 is stored as
  // 0x34 in byte 1 and 0x12 in byte 2.
  return word(kOpMsg, static_cast<std::uint8_t>(n & 0xFF), static_cast<std::uint8_t>(n >> 8));
}
constexpr parse_instruction When(std::uint8_t kind, std::uint8_t value = kAnyValue) { return word(kOpWhen, kind, value); }
constexpr parse_instruction WhenEntry(std::uint8_t kind, std::uint8_t value = kAnyValue) {
  return word(kOpWhenEntry, kind, value);
}
constexpr parse_instruction Choice = word(kOpChoice);
constexpr parse_instruction Otherwise = word(kOpOtherwise);
constexpr parse_instruction EndChoice = word(kOpEndChoice);
constexpr parse_instruction Loop = word(kOpLoop);
constexpr parse_instruction EndLoop = word(kOpEndLoop);
constexpr parse_instruction Break = word(kOpBreakChoice);
constexpr parse_instruction Exit = word(kOpExitLoop);
constexpr parse_instruction Stop = word(kOpStop);
constexpr parse_instruction End = word(kOpEnd);
// 255 lies outside the marker range 0 to 59, so it can stand for the current token. That token is
// the last one read, so MarkToken has to run before the next Choice or Expect reads another.
constexpr parse_instruction MarkToken = Mark(255);

// Token tests.
constexpr parse_instruction WhenEnd = When(kTokenEnd);
constexpr parse_instruction WhenSemi = When(kTokenPunctuation, kPunctSemicolon);
constexpr parse_instruction WhenOpen = When(kTokenPunctuation, kPunctOpen);
constexpr parse_instruction WhenClose = When(kTokenPunctuation, kPunctClose);
constexpr parse_instruction WhenColon = When(kTokenPunctuation, kPunctColon);
constexpr parse_instruction WhenOperand = When(kTokenOperand);
constexpr parse_instruction WhenOp(operator_code op) { return When(kTokenOperator, static_cast<std::uint8_t>(op)); }
constexpr parse_instruction WhenName = WhenEntry(kEntryAnyName);
constexpr parse_instruction WhenBuiltin(std::uint8_t code) { return WhenEntry(BUILTIN_CALL, code); }
constexpr parse_instruction ExpectEnd = Expect(kTokenEnd);
constexpr parse_instruction ExpectOpen = Expect(kTokenPunctuation, kPunctOpen);
constexpr parse_instruction ExpectClose = Expect(kTokenPunctuation, kPunctClose);
constexpr parse_instruction ExpectColon = Expect(kTokenPunctuation, kPunctColon);

using program = std::vector<parse_instruction>;

// The built-in argument programs 16, 22, 23 and 25 differ only in their last action.
program builtin_arguments(std::uint8_t last_action) {
  // Three forms are accepted: no parentheses at all, where the token after the name stays pending
  // for the calling program; an empty pair, which skips actions 21 and 20; and a list separated by
  // colons. An operand found where a colon belongs has already been consumed by its test when the
  // message goes out, so the error routine must return 5 or 6 if that operand is to be parsed as
  // the next argument. The last action runs in all three cases.
  return {Act(8), Choice,
            WhenOpen, Act(201), Choice,
              WhenClose, Break,
              Otherwise, Act(21), Loop, Act(14), P(7), Choice,
                  WhenColon, Break,
                  WhenOperand, Msg(rpgmsg::kColonExpected), Break,
                  Otherwise, Exit,
                EndChoice, EndLoop,
              ExpectClose, Act(20), Break,
            EndChoice, Break,
            Otherwise, Break,
          EndChoice, Act(last_action), End};
}

// One left-associative level with two operators. The marker follows both operands, so the sink
// receives postfix order: in program 10, 1 - 2 - 3 gives 1, 2, marker 4, 3, marker 4. A token that
// is neither operator is left pending for the level above.
program binary_level(std::uint8_t operand_program, operator_code first, std::uint8_t first_mark, operator_code second,
                     std::uint8_t second_mark) {
  return {P(operand_program), Loop, Choice,
            WhenOp(first), Act(18), P(operand_program), Act(19), Mark(first_mark), Break,
            WhenOp(second), Act(18), P(operand_program), Act(19), Mark(second_mark), Break,
            Otherwise, Exit,
          EndChoice, EndLoop, End};
}

// A matching When consumes its token, while Otherwise leaves it pending. Tests written directly
// after one another share the body that follows them. Act(208) makes a consumed token pending
// again, so in "WhenSemi, Act(208), ExpectEnd" the Expect is tested against the semicolon itself.
// Actions 201 to 207 change how the next token is read or recorded, so they have to stand before
// the Choice or Expect that reads it.
std::vector<program> build_programs() {
  // Programs 6, 14 and 27 report an unexpected token under Otherwise and then loop. The token is
  // still pending there, so the error routine has to return 2, 3 or 4 to consume it, or 1 to stop;
  // otherwise the same message repeats until the idle-step guard ends the run.
  std::vector<program> p(kParsePrograms);
  // 0: EVAL, EVALR.
  p[0] = {Mark(34), P(6), Choice,
            WhenOp(kOpEqual), Act(18), Act(18), Act(19), Mark(35), Act(201), Choice,
                WhenEnd, Msg(rpgmsg::kEvalNoValue), Break,
                WhenSemi, Msg(rpgmsg::kEvalNoValue), Act(208), Break,
                Otherwise, P(7), Break,
              EndChoice, ExpectEnd, Act(19), Mark(1), Break,
            WhenSemi, Act(2), Act(208), ExpectEnd, Break,
            WhenEnd, Act(2), Break,
            Otherwise, Msg(rpgmsg::kEvalNotComplete), Break,
          EndChoice, Mark(0), Stop, End};
  // 1: IF, ELSEIF, DOW, DOU, WHEN.
  p[1] = {Act(7), Choice,
            WhenEnd, Msg(rpgmsg::kExpressionMissing), Break,
            WhenSemi, Msg(rpgmsg::kExpressionMissing), Act(208), Break,
            Otherwise, P(7), Break,
          EndChoice, ExpectEnd, Mark(0), Stop, End};
  // 2: CALLP.
  p[2] = {Act(7), Choice,
            WhenName, MarkToken, P(15), Break,
            WhenEnd, Msg(rpgmsg::kExpressionMissing), Break,
            WhenSemi, Msg(rpgmsg::kExpressionMissing), Act(208), Break,
            Otherwise, Msg(rpgmsg::kCallpNotCall), Break,
          EndChoice, ExpectEnd, Mark(0), Stop, End};
  // 3: RETURN.
  p[3] = {Act(7), Choice,
            WhenEnd, Act(23), Break,
            WhenSemi, Act(208), ExpectEnd, Break,
            Otherwise, Act(24), Act(22), P(7), ExpectEnd, Mark(27), Break,
          EndChoice, Mark(0), Stop, End};
  // 4: FOR.
  p[4] = {Act(6), Act(201), ExpectEntry(kEntryAnyName), MarkToken, Act(7), Mark(47), Act(202), Choice,
            WhenOp(kOpEqual), P(7), Mark(48), Break,
          EndChoice, Act(202), Choice,
            WhenOp(kOpBy), Mark(49), P(7), Mark(50), Act(25), Act(202), Choice,
                WhenOp(kOpTo), Mark(52), P(7), Mark(53), Break,
                WhenOp(kOpDownto), Act(26), Mark(52), P(7), Mark(54), Break,
              EndChoice, Break,
            WhenOp(kOpTo), Mark(52), P(7), Mark(53), Act(202), Choice,
                WhenOp(kOpBy), Mark(49), P(7), Mark(50), Break,
              EndChoice, Break,
            WhenOp(kOpDownto), Mark(52), P(7), Mark(54), Act(202), Choice,
                WhenOp(kOpBy), Mark(49), P(7), Mark(51), Break,
              EndChoice, Break,
          EndChoice, Mark(55), Choice,
            WhenEnd, Break,
            WhenSemi, Act(208), ExpectEnd, Break,
            Otherwise, Msg(rpgmsg::kForNotComplete), Break,
          EndChoice, Mark(0), Stop, End};
  // 5: ON-ERROR.
  p[5] = {Choice,
            WhenEnd, Mark(58), Break,
            WhenSemi, Act(208), Mark(58), ExpectEnd, Break,
            Otherwise, P(27), Loop, Choice,
                WhenColon, P(27), Break,
                WhenOperand, Msg(rpgmsg::kColonExpected), P(27), Break,
                Otherwise, Exit,
              EndChoice, EndLoop, ExpectEnd, Break,
          EndChoice, Mark(0), Stop, End};
  // 6: assignment target.
  p[6] = {Act(0), Act(201), Act(207), Act(6), Loop, Choice,
            WhenName, MarkToken, Act(205), Act(7), P(15), Exit,
            WhenBuiltin(5), P(20), Exit,
            WhenBuiltin(25), Act(205), Act(7), P(21), Exit,
            WhenBuiltin(18), P(22), Exit,
            WhenBuiltin(16), P(23), Exit,
            WhenBuiltin(48), P(25), Exit,
            WhenEnd, Msg(rpgmsg::kExpressionMissing), Exit,
            WhenOp(kOpEqual), Msg(rpgmsg::kEvalNoTarget), Exit,
            Otherwise, Msg(rpgmsg::kTargetNotValid), Break,
          EndChoice, EndLoop, Act(1), Act(205), Act(7), End};
  // 7: expression, OR level.
  p[7] = {Act(202), Act(3), P(8), Loop, Choice,
            WhenOp(kOpOr), Act(5), Act(18), Mark(17), P(8), Act(19), Mark(18), Break,
            Otherwise, Exit,
          EndChoice, EndLoop, Act(4), End};
  // 8: AND level.
  p[8] = {P(9), Loop, Choice,
            WhenOp(kOpAnd), Act(18), Act(5), Mark(19), P(9), Act(19), Mark(20), Break,
            Otherwise, Exit,
          EndChoice, EndLoop, End};
  // 9: comparison.
  p[9] = {P(10), Choice};
  // There is no loop around these alternatives, so program 9 takes at most one comparison. In a =
  // b = c the second operator stays pending and is left to the calling programs.
  const std::pair<operator_code, std::uint8_t> comparisons[] = {
      {kOpEqual, 8}, {kOpGreaterEqual, 12}, {kOpGreater, 10}, {kOpLessEqual, 13}, {kOpLess, 11}, {kOpNotEqual, 9}};
  for (const auto& [op, mark] : comparisons) {
    // Each pass appends one complete alternative of six words, ending in its own Break. Jump
    // targets are filled in only after the whole program exists, so the pieces need no addresses.
    p[9].insert(p[9].end(), {WhenOp(op), Act(18), P(10), Act(19), Mark(mark), Break});
  }
  // Closes the Choice opened in the first piece. With no Otherwise, a token that is no comparison
  // operator falls through to EndChoice and stays pending.
  p[9].insert(p[9].end(), {EndChoice, End});
  // 10: sum; 11: product.
  p[10] = binary_level(11, kOpPlus, 3, kOpMinus, 4);
  // Nesting the levels gives the precedence: 2 + 3 * 4 reaches the sink as 2, 3, 4, marker 5,
  // marker 3. Program 12 calls itself for its right operand, so 2 ** 3 ** 2 gives 2, 3, 2, marker
  // 7, marker 7. The unary operators sit below power and take only a primary, so -a ** b negates a
  // first, and NOT a = b applies NOT to a alone.
  p[11] = binary_level(12, kOpTimes, 5, kOpDivide, 6);
  // 12: power, right-associative.
  p[12] = {P(13), Choice,
             WhenOp(kOpPower), Act(18), Act(21), P(12), Act(19), Mark(7), Act(20), Break,
           EndChoice, End};
  // 13: unary.
  p[13] = {Act(201), Choice,
             WhenOp(kOpMinus), Act(18), P(14), Act(19), Mark(14), Break,
             WhenOp(kOpPlus), Act(18), P(14), Act(19), Mark(15), Break,
             WhenOp(kOpNot), Act(18), P(14), Act(19), Mark(16), Break,
             Otherwise, P(14), Break,
           EndChoice, End};
  // 14: primary.
  p[14] = {Loop, Act(201), Choice,
             WhenOpen, Act(21), P(7), ExpectClose, Act(20), Exit,
             WhenName, MarkToken, P(15), Exit};
  for (std::uint8_t kind : {NUMERIC_LITERAL, CHAR_LITERAL, GRAPHIC_LITERAL, UCS2_LITERAL, HEX_LITERAL, DATE_LITERAL,
                            TIME_LITERAL, TIMESTAMP_LITERAL, FIGURATIVE_CONSTANT}) {
    // These tests follow one another without a body, so whichever matches runs on to the single
    // MarkToken appended after the loop.
    p[14].push_back(WhenEntry(kind));
  }
  p[14].insert(p[14].end(), {MarkToken, Exit, WhenEntry(FIGURATIVE_NAME), WhenEntry(DATETIME_FORMAT_WORD), MarkToken, Exit});
  // The listed codes are complete operands in themselves: they are marked and the program exits
  // without parsing an argument list.
  for (std::uint8_t code : {1, 4, 2, 28, 29, 31, 30, 33, 32, 9, 49, 69}) p[14].push_back(WhenBuiltin(code));
  // The order matters. Tests are tried from first to last, so the general BUILTIN_CALL test must
  // stay behind the tests for particular codes, or it would take their tokens and parse them with
  // program 16.
  p[14].insert(p[14].end(), {MarkToken, Exit,
             WhenBuiltin(3), P(17), Exit,
             WhenBuiltin(36), P(24), Exit,
             WhenBuiltin(25), P(21), Exit,
             WhenBuiltin(11), Mark(31), Mark(31), Mark(36), P(16), Exit,
             WhenBuiltin(22), Mark(31), Mark(31), Mark(37), P(16), Exit,
             WhenBuiltin(15), Mark(39), P(16), Exit,
             WhenBuiltin(23), Mark(41), P(16), Exit,
             WhenBuiltin(17), Mark(40), P(16), Exit,
             WhenBuiltin(24), Mark(42), P(16), Exit,
             WhenBuiltin(14), Mark(38), P(16), Exit,
             WhenBuiltin(43), WhenBuiltin(44), WhenBuiltin(45), WhenBuiltin(46), WhenBuiltin(47), P(26), Exit,
             WhenEntry(BUILTIN_CALL), P(16), Exit,
             WhenEnd, WhenClose, WhenSemi, Msg(rpgmsg::kOperandExpected), Mark(2), Exit,
             Otherwise, Msg(rpgmsg::kOperandExpected), Break,
           EndChoice, EndLoop, Act(202), End});
  // 15: name suffix.
  p[15] = {Act(18), Act(204), Act(202), Choice,
             WhenOpen, Act(19), Act(201), Choice,
                 WhenClose, Mark(59), Break,
                 Otherwise, P(19), Break,
               EndChoice, Break,
             Otherwise, Act(27), Act(19), Mark(32), Break,
           EndChoice, Act(203), End};
  // 16: built-in arguments.
  p[16] = builtin_arguments(9);
  // 17: %ADDR arguments.
  p[17] = {Act(8), ExpectOpen, Act(14), Choice,
             WhenName, Act(15), MarkToken, P(18), Break,
             Otherwise, Msg(rpgmsg::kAddrOperand), Break,
           EndChoice, Loop, Choice,
             WhenColon, Act(14), P(7), Break,
             Otherwise, Exit,
           EndChoice, EndLoop, ExpectClose, Act(9), End};
  // 18: index of a %ADDR name.
  p[18] = {Act(204), Act(202), Choice,
             WhenOpen, P(19), Break,
           EndChoice, Act(203), End};
  // 19: parameter list.
  p[19] = {Mark(22), Act(21), Loop, Mark(23), Act(201), Choice,
             WhenEntry(FIGURATIVE_NAME, 19), Mark(21), Break,
             WhenEntry(FIGURATIVE_NAME, 7), Mark(25), Break,
             Otherwise, P(7), Break,
           EndChoice, Mark(24), Choice,
             WhenColon, Break,
             Otherwise, Exit,
           EndChoice, EndLoop, ExpectClose, Mark(26), Act(20), End};
  // 20: %SUBST as target.
  p[20] = {Act(8), ExpectOpen, Choice,
             WhenName, MarkToken, Act(205), Act(7), P(15), Break,
             Otherwise, Msg(rpgmsg::kSubstTarget), Break,
           EndChoice, Act(14), Act(205), Act(7), ExpectColon, Loop, Act(14), P(7), Choice,
             WhenColon, Break,
             WhenOperand, Msg(rpgmsg::kColonExpected), Break,
             Otherwise, Exit,
           EndChoice, EndLoop, ExpectClose, Act(10), End};
  // 21: %NULLIND.
  p[21] = {Act(8), Choice,
             WhenOpen, Act(14), Choice,
                 WhenName, Act(16), MarkToken, Mark(43), P(15), Break,
                 Otherwise, Msg(rpgmsg::kNullindOperand), Break,
               EndChoice, Loop, Choice,
                 WhenColon, Act(14), P(7), Break,
                 Otherwise, Exit,
               EndChoice, EndLoop, ExpectClose, Break,
             Otherwise, Break,
           EndChoice, Act(9), End};
  // 22: %STR, 23: %LEN, 25: %OCCUR as targets.
  p[22] = builtin_arguments(11);
  p[23] = builtin_arguments(12);
  p[25] = builtin_arguments(13);
  // 24: %XFOOT.
  p[24] = {Act(8), ExpectOpen, Act(21), Mark(31), Mark(46), Act(14), P(7), Loop, Choice,
             WhenColon, Act(14), P(7), Break,
             Otherwise, Exit,
           EndChoice, EndLoop, ExpectClose, Act(20), Act(9), End};
  // 26: %LOOKUP family.
  p[26] = {Act(8), Choice,
             WhenOpen, Act(21), Act(14), P(7), Act(201), Choice,
                 WhenColon, Act(14), Choice,
                     WhenName, MarkToken, Break,
                     Otherwise, Msg(rpgmsg::kLookupOperand), Mark(31), Break,
                   EndChoice, Break,
               EndChoice, Loop, Choice,
                 WhenColon, Act(14), P(7), Break,
                 Otherwise, Exit,
               EndChoice, EndLoop, ExpectClose, Act(20), Break,
             Otherwise, Break,
           EndChoice, Act(9), End};
  // 27: status code of ON-ERROR.
  p[27] = {Loop, Act(201), Choice,
             WhenOperand, MarkToken, Act(17), Mark(57), Exit,
             WhenEnd, Msg(rpgmsg::kOperandExpected), Exit,
             Otherwise, Msg(rpgmsg::kBadToken), Break,
           EndChoice, EndLoop, Act(202), End};
  return p;
}

// Owns the instruction words that the pointer table refers to. The pointers lead into the vectors'
// buffers, so the vectors must not grow after construction, and a copy of this struct would still
// point into the original.
struct program_table {
  std::vector<program> programs;
  parse_instruction* pointers[kParsePrograms + 1] = {};
  program_table() : programs(build_programs()) {
    // Every program number must have been filled in: data() of an empty vector may be null, which
    // would end the null-terminated table early.
    for (int i = 0; i < kParsePrograms; ++i) pointers[i] = programs[static_cast<std::size_t>(i)].data();
    pointers[kParsePrograms] = nullptr;
    link_parse_programs(pointers);
  }
};

// ---- Interpreter state ----------------------------------------------------

// Steps without reading a token after which a program is taken to loop
// forever (a caller routine that never consumes the token in error).
constexpr long kStepsWithoutProgress = 100000;

// Shared by the file's functions and reached through in(). A run resets everything here except the
// markers, which persist from one run to the next.
struct interpreter_state {
  parse_instruction* const* table = nullptr;
  // Points at the caller's struct, which therefore has to outlive the run.
  const parse_routines* routines = nullptr;
  parse_frame* stack = nullptr;
  int stack_size = 0;
  int depth = 0;
  // Kept in step with the running code by calls and returns, because the error routine is told
  // which program was active.
  int program = 0;
  // True while the token has been read but not consumed; the next Choice or Expect then tests the
  // same token again.
  bool pending = false;
  // True once the current choice has found its alternative, so that further tests standing before
  // the same body are passed over.
  bool matched = false;
  // Recorded with each cross-reference at the moment a token is read, so it must be set before
  // that read. Program 6 sets 0 ahead of the target name and goes back to 2 before parsing the
  // name's suffix.
  int usage = 2;
  int paren_depth = 0;
  scan_options options;
  // Keeps its contents after being consumed, which is what lets MarkToken and the actions that
  // follow a successful test still see it.
  verifier_token token;
  dict_entry* markers[kMarkerEntries] = {};
};

interpreter_state& in() {
  static interpreter_state s;
  return s;
}

// Only issues the message; the calling code has to end the run itself.
void internal_error(const char* what) {
  const char* values[] = {what};
  issue_message(rpgmsg::kInternalError, 0, 0, current_statement_number(), 1, values);
}

bool token_matches(const verifier_token& t, std::uint8_t kind, std::uint8_t value) {
  if (t.kind != kind) return false;
  // End and operand tokens are compared by kind alone, whatever value the instruction carries.
  if (value == kAnyValue || kind == kTokenEnd || kind == kTokenOperand) return true;
  return t.value == value;
}

bool entry_matches(const verifier_token& t, std::uint8_t kind, std::uint8_t value) {
  if (t.kind != kTokenOperand || t.entry == nullptr) return false;
  const int k = entry_kind(t.entry);
  if (kind == kEntryAnyName) return k >= FILE_NAME && k <= PLACEHOLDER_NAME;
  if (kind == kEntryIndicatorArray) return k == FIELD_NAME && entry_code(t.entry) == 1;
  if (k != kind) return false;
  if (value == kAnyValue) return true;
  const int code = entry_code(t.entry);
  // For figurative names only the low byte of the code takes part: a code of 0x0113 matches the
  // value 19. Other codes are compared whole, so one above 255 can match only a test for any
  // value.
  return (k == FIGURATIVE_NAME ? (code & 0xFF) : code) == value;
}

expected_token expected_of(parse_instruction i, bool entry_test) {
  // An entry test is reported simply as "an operand", without the dictionary kind that was wanted.
  if (entry_test) return {kTokenOperand, 0, false};
  return {byte1(i), byte2(i), byte2(i) != kAnyValue};
}

// Reads a token unless one is pending. Gives a caller result code.
int read_token() {
  interpreter_state& s = in();
  // Returning early also keeps a token that was made pending again from being filtered or
  // cross-referenced twice.
  if (s.pending) return 0;
  auto reader = s.routines->read != nullptr ? s.routines->read : &next_token;
  for (int attempts = 0;; ++attempts) {
    const int result = reader(s.options, s.token);
    if (result == kTokenBad) {
      if (s.routines->error != nullptr) {
        const int r = s.routines->error(rpgmsg::kBadToken, s.program, s.token, nullptr);
        // Only result 1 has an effect here. A bad token never becomes pending, so there is nothing
        // for the other results to consume or keep.
        if (r == 1) return 1;
      }
      // Stops a token source that goes on returning bad tokens. Tokens dropped by the filter since
      // the loop began count as attempts too.
      if (attempts > kStepsWithoutProgress) return 1;
      continue;
    }
    // The end token gets through whatever the filter answers, so a filter cannot hide the end of
    // the statement from the programs.
    if (s.routines->filter != nullptr && s.routines->filter(s.token) != 0 && s.token.kind != kTokenEnd) continue;
    break;
  }
  s.pending = true;
  // References are recorded on reading, before any test has accepted the token, so a name that
  // later turns out to be a syntax error is still listed.
  if (s.token.kind == kTokenOperand && s.token.entry != nullptr && xref_wanted()) {
    const int k = entry_kind(s.token.entry);
    if (((k >= 1 && k <= 19) || k == FIGURATIVE_CONSTANT || k == BUILTIN_CALL) && entry_has_name(s.token.entry)) {
      add_xref_reference(s.token.entry, s.token.statement, static_cast<std::uint16_t>(s.usage));
    }
  }
  return 0;
}

// Handles the action numbers the interpreter keeps for itself and answers with the same result
// codes as the caller's routines.
int builtin_action(int action) {
  interpreter_state& s = in();
  switch (action) {
    case 201: s.options.expression_mode = 0; break;
    case 202: s.options.expression_mode = 1; break;
    case 203:
      // The comma option stays on until the outermost suffix is finished. In A(B(1)) the depth
      // goes 1 for A, 2 for B, back to 1 after B's list, and the option is cleared only when A's
      // list ends and the depth is 0.
      if (s.paren_depth > 0) --s.paren_depth;
      s.options.comma_separator = s.paren_depth > 0 ? 1 : 0;
      break;
    case 204:
      // Runs before the token after a name is read, so the option already applies to that token.
      ++s.paren_depth;
      s.options.comma_separator = 1;
      break;
    case 205: s.usage = 2; break;
    case 206: s.usage = 1; break;
    case 207: s.usage = 0; break;
    // Result 5 makes the token just consumed pending again.
    case 208: return 5;
    default: break;
  }
  return 0;
}

}  // namespace

parse_instruction* const* expression_programs() {
  // Built and linked on the first call; later calls return the same table, which stays owned here.
  static program_table table;
  return table.pointers;
}

// Works in two passes, because Break and Exit stand before the end of their block and its index is
// known only once the first pass is done. A program must end with End, nest at most 20 blocks, and
// be short enough for its targets to fit in one byte.
void link_parse_programs(parse_instruction* const* table) {
  constexpr int kMaxBlocks = 20;
  for (int p = 0; table != nullptr && table[p] != nullptr; ++p) {
    parse_instruction* code = table[p];
    // The opening index, and the latest instruction in the block whose target still has to be
    // filled in.
    struct open_block {
      int opening;
      int last_alternative;
    };
    open_block blocks[kMaxBlocks];
    int top = -1;
    int i = 0;
    // ORing needs the target byte to start at zero. Linking again ORs in the same values, which is
    // why it is harmless.
    auto set_target = [&](int at, int target) { code[at] |= static_cast<parse_instruction>(target) << 24; };
    auto set_byte1 = [&](int at, int value) { code[at] |= static_cast<parse_instruction>(value) << 8; };
    for (i = 0; opcode_of(code[i]) != kOpEnd; ++i) {
      switch (opcode_of(code[i])) {
        case kOpChoice:
        case kOpLoop:
          // The opening counts as its own first alternative, so a Choice gets its first test as
          // target.
          if (top + 1 < kMaxBlocks) blocks[++top] = {i, i};
          break;
        case kOpWhen:
        case kOpWhenEntry:
        case kOpOtherwise:
          if (top >= 0) {
            // Chains each alternative to the next one, which is where a failed test continues.
            set_target(blocks[top].last_alternative, i);
            blocks[top].last_alternative = i;
          }
          break;
        case kOpEndChoice:
          if (top >= 0) {
            // The last alternative leads to EndChoice, so a choice in which nothing matches simply
            // ends. In program 18 the Choice is at 2, WhenOpen at 3 and EndChoice at 6: the Choice
            // gets target 3 and byte 1 of 6, and WhenOpen gets target 6.
            set_target(blocks[top].last_alternative, i);
            set_byte1(blocks[top].opening, i);
            set_target(i, blocks[top].opening);
            --top;
          }
          break;
        case kOpEndLoop:
          if (top >= 0) {
            set_byte1(blocks[top].opening, i);
            set_target(i, blocks[top].opening);
            --top;
          }
          break;
        default:
          break;
      }
    }
    // Choices and loops need separate stacks here: an Exit usually stands inside a Choice, yet it
    // must find the loop around it.
    int choices[kMaxBlocks];
    int loops[kMaxBlocks];
    int choice_top = -1;
    int loop_top = -1;
    for (i = 0; opcode_of(code[i]) != kOpEnd; ++i) {
      switch (opcode_of(code[i])) {
        case kOpChoice:
          if (choice_top + 1 < kMaxBlocks) choices[++choice_top] = i;
          break;
        case kOpLoop:
          if (loop_top + 1 < kMaxBlocks) loops[++loop_top] = i;
          break;
        case kOpEndChoice:
          if (choice_top >= 0) --choice_top;
          break;
        case kOpEndLoop:
          if (loop_top >= 0) --loop_top;
          break;
        case kOpBreakChoice:
          if (choice_top >= 0) set_target(i, byte1(code[choices[choice_top]]));
          break;
        case kOpExitLoop:
          // One past EndLoop, since EndLoop itself would jump back to the start. In program 8
          // EndLoop is at 14, so Exit goes to 15, the End.
          if (loop_top >= 0) set_target(i, byte1(code[loops[loop_top]]) + 1);
          break;
        default:
          break;
      }
    }
  }
}

// Makes the entries that stand for operators and structure in the operand stream; the entry's code
// is the marker number by which the sink can tell them apart.
void make_marker_entries() {
  interpreter_state& s = in();
  for (int n = 0; n < kMarkerEntries; ++n) {
    dict_entry* e = lookup_symbol("", 0, WORKING_ENTRY);
    e->flags |= DEFINED;
    set_entry_code(e, n);
    s.markers[n] = e;
  }
}

dict_entry* marker_entry(int number) {
  // Null for a number out of range, and also before make_marker_entries has run.
  return number >= 0 && number < kMarkerEntries ? in().markers[number] : nullptr;
}

// A live reference: a change made by a routine during a run takes effect at the next token read,
// while one made before a run is lost when the run resets the options.
scan_options& parse_options() { return in().options; }
int parse_usage_kind() { return in().usage; }
int parse_paren_depth() { return in().paren_depth; }

void run_parse_program(parse_instruction* const* table, int start, parse_frame* stack, int stack_size,
                       const parse_routines& routines) {
  interpreter_state& s = in();
  s.table = table;
  s.routines = &routines;
  s.stack = stack;
  s.stack_size = stack_size;
  s.depth = 0;
  s.pending = false;
  s.matched = false;
  s.usage = 2;
  s.paren_depth = 0;
  s.options = scan_options{};
  s.options.qualified_names = 1;
  s.options.new_name_kind = FIELD_NAME;
  s.token = verifier_token{};
  s.program = start;
  // The program and the step run in locals: the routines never re-enter the
  // interpreter, and only a call or a return changes the program.
  const parse_instruction* code = table[start];
  int index = 0;
  long idle_steps = 0;
  // A step that reads no token while one stays pending counts towards the
  // endless-loop guard; false when the guard ends the run.
  auto count_idle_step = [&idle_steps](bool idle) {
    if (!idle) {
      idle_steps = 0;
      return true;
    }
    if (++idle_steps <= kStepsWithoutProgress) return true;
    internal_error("SPAR 3");
    return false;
  };
  for (;;) {
    // The index moves on before the instruction executes, so a call saves the address to return
    // to, and repeating an Expect means stepping back by one.
    const parse_instruction ins = code[index++];
    int result = 0;
    bool stop = false;
    bool was_expect = false;
    const bool pending_before = s.pending;
    switch (opcode_of(ins)) {
      case kOpNone:
      case kOpLoop:
        break;
      case kOpExpect:
      case kOpExpectEntry: {
        was_expect = true;
        result = read_token();
        if (result != 0) break;
        const bool entry_test = opcode_of(ins) == kOpExpectEntry;
        const bool ok = entry_test ? entry_matches(s.token, byte1(ins), byte2(ins))
                                   : token_matches(s.token, byte1(ins), byte2(ins));
        // The token is consumed even when the test fails; the error routine can return 5 or 6 to
        // keep it, or 4 to drop it and run this Expect on the next one.
        s.pending = false;
        if (!ok && routines.error != nullptr) {
          const expected_token expected = expected_of(ins, entry_test);
          result = routines.error(0, s.program, s.token, &expected);
        }
        break;
      }
      case kOpCall:
        if (s.depth >= s.stack_size || byte1(ins) >= kParsePrograms) {
          // A call deeper than the caller's stack ends the statement's parse.
          internal_error("SPAR 2");
          result = 1;
          break;
        }
        // The frame must be saved before s.program is overwritten, as it holds the calling program
        // and its next index.
        s.stack[s.depth++] = {static_cast<std::int16_t>(s.program), static_cast<std::int16_t>(index)};
        s.program = byte1(ins);
        code = table[s.program];
        index = 0;
        break;
      case kOpReturn:
      case kOpEnd:
        // End returns to the calling program and ends the run only at the outermost level, whereas
        // Stop ends it at any depth.
        if (s.depth == 0) {
          stop = true;
          break;
        }
        --s.depth;
        s.program = s.stack[s.depth].program;
        code = table[s.program];
        index = s.stack[s.depth].index;
        break;
      case kOpStop:
        stop = true;
        break;
      case kOpMark:
        if (routines.operand != nullptr) {
          result = byte1(ins) == 255 ? routines.operand(s.token.entry, &s.token)
                                     : routines.operand(marker_entry(byte1(ins)), nullptr);
        }
        break;
      case kOpAct:
        // Numbers 201 to 208 are reserved for the interpreter and never reach the caller's action
        // routine.
        if (byte1(ins) >= 201 && byte1(ins) <= 208) {
          result = builtin_action(byte1(ins));
        } else if (routines.action != nullptr) {
          result = routines.action(byte1(ins), s.token);
        }
        break;
      case kOpMsg:
        if (routines.error != nullptr) {
          result = routines.error(static_cast<std::uint32_t>(byte1(ins) | byte2(ins) << 8), s.program, s.token, nullptr);
        }
        break;
      case kOpChoice:
        // Reads without consuming, so the tests that follow all look at the same token.
        result = read_token();
        s.matched = false;
        break;
      case kOpWhen:
      case kOpWhenEntry: {
        // An earlier test before the same body has matched. With "WhenEnd, WhenClose, WhenSemi"
        // and a closing parenthesis, the second test matches and the third is passed over on the
        // way to the message.
        if (s.matched) break;
        // The tests of a choice that fail run here one after the other, each
        // still a step of its own for the guard.
        for (parse_instruction test = ins;;) {
          const bool ok = opcode_of(test) == kOpWhenEntry ? entry_matches(s.token, byte1(test), byte2(test))
                                                          : token_matches(s.token, byte1(test), byte2(test));
          if (ok && s.pending) {
            s.pending = false;
            s.matched = true;
            break;
          }
          index = target_of(test);
          const std::uint8_t next = opcode_of(code[index]);
          // The chain has reached Otherwise or EndChoice, which the main loop executes as the next
          // step.
          if (next != kOpWhen && next != kOpWhenEntry) break;
          if (!count_idle_step(pending_before && s.pending)) return;
          test = code[index++];
        }
        break;
      }
      case kOpOtherwise:
      // Otherwise does not consume the token, so its body can hand it to another program or leave
      // it for the caller.
      case kOpEndChoice:
        s.matched = true;
        break;
      case kOpEndLoop:
      case kOpBreakChoice:
      case kOpExitLoop:
        index = target_of(ins);
        break;
      default: {
        // The index has already moved on, so the failing instruction is at index - 1.
        std::printf(" *SPAR - Invalid parse instruction %d at address %d:%d\n", opcode_of(ins), s.program, index - 1);
        internal_error("SPAR 1");
        result = 1;
        break;
      }
    }
    switch (result) {
      case 1:
        if (routines.skip_rest != nullptr) {
          routines.skip_rest();
        } else {
          skip_rest_of_statement();
        }
        return;
      case 2:
      case 3:
        s.pending = false;
        break;
      case 4:
        s.pending = false;
        // Only an Expect is repeated. After any other instruction, result 4 acts like 2 and 3.
        if (was_expect) --index;
        break;
      case 5:
      case 6:
        s.pending = true;
        break;
      default:
        break;
    }
    if (stop) return;
    // A step counts as idle only if a token was pending both before and after it; reading or
    // consuming a token resets the count. When the guard trips, the run ends here without calling
    // skip_rest.
    if (!count_idle_step(pending_before && s.pending)) return;
  }
}

}  // namespace rpgcheck
