// The calculation statements' front end: the operation code of each
// statement, the stack of open structured operations (IF, DO, SELECT,
// MONITOR ... and their ends), subroutines, and the nesting marks of the
// listing.
#include "rpg/rpgcheck/calc/calcpass.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <string>

#include "rpg/rpgcheck/calc/calcanalysis.h"
#include "rpg/rpgcheck/calc/calcfront.h"
#include "rpg/rpgcheck/calc/calcoperands.h"
#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/calc/exprcheck.h"
#include "rpg/rpgcheck/scan/fieldparse.h"
#include "rpg/rpgcheck/scan/interp.h"
#include "rpg/rpgcheck/listing/listing.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/calc/operationchecks.h"
#include "rpg/rpgcheck/calc/opcodetable.h"
#include "rpg/rpgcheck/scan/operandblocks.h"
#include "rpg/rpgcheck/scan/scanclass.h"
#include "rpg/rpgcheck/def/procspec.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/runcontext.h"
#include "rpg/rpgcheck/core/textcase.h"

namespace rpgcheck {

namespace {

static_assert(kOpcodeLastName == kOpcLast, "the table's names end at Z-SUB");

constexpr int kMaxDepth = 100;
// Positions counted from 0.
constexpr int kLevelAt = 6;
constexpr int kConditionAt = 8, kConditionWidth = 3;
constexpr int kFactor1At = 11, kFactor1Width = 14;
constexpr int kOperationAt = 25, kOperationWidth = 10;
constexpr int kFactor2At = 35;
constexpr int kResultAt = 49, kResultWidth = 14;
constexpr int kLengthAt = 63, kLengthWidth = 5;
constexpr int kDecimalsAt = 68, kDecimalsWidth = 2;
constexpr int kResultingAt = 70;
constexpr int kLastColumn = 80;
constexpr int kFreeAt = 7;
constexpr int kOpcDsply = 60;

struct open_structure {
  int operation;
  std::uint32_t statement;
};

struct calc_state {
  int depth = 0;
  open_structure stack[kMaxDepth];
  bool in_subroutine = false;
  std::string subroutine;
  bool cas_group = false;
  int previous = kOpcBad;           // operation of the previous statement
  std::uint32_t previous_statement = 0;
  int previous_column = 0, previous_length = 0;
  bool subroutine_section = false;  // a BEGSR has been met
  bool total_section = false;       // a level L1-L9, LR or L0 has been met before any BEGSR
  bool previous_in_error = false;   // the previous condition-only line drew RNF5272
  bool continues = false;          // the next line continues the previous statement
  int level = 0;                    // control level of the last statement with one (total calculations)
  int monitor_depth = 0;            // open MONITOR groups not yet past their first ON-ERROR
  int deepest_monitor = 0;          // the deepest such nesting since it was last added up
};

calc_state& cs() {
  static calc_state s;
  return s;
}

bool begins_structure(int op) {
  return op == kOpcDo || (op >= kOpcDou && op <= kOpcDowLast) || op == kOpcFor || (op >= kOpcIf && op <= kOpcIfLast) ||
         op == kOpcMonitor || op == kOpcSelect;
}

bool ends_structure(int op) { return op == kOpcEnd || (op >= kOpcEndcs && op <= kOpcEndsr); }

bool is_when(int op) { return op >= kOpcWhen && op <= kOpcWhenLast; }

// Whether the structure opened by `opened` may be closed by `end`.
bool end_matches(int end, int opened) {
  switch (end) {
    case kOpcEnd: return true;
    case kOpcEnddo: return opened == kOpcDo || (opened >= kOpcDou && opened <= kOpcDowLast);
    case kOpcEndif: return (opened >= kOpcIf && opened <= kOpcIfLast) || opened == kOpcElse;
    case kOpcEndsl: return opened == kOpcSelect || opened == kOpcOther;
    case kOpcEndmon: return opened == kOpcMonitor || opened == kOpcOnError;
    case kOpcEndfor: return opened == kOpcFor;
    default: return false;
  }
}

void report(std::uint32_t message, int column, int length, unsigned count = 0, const char** values = nullptr) {
  issue_message(message, static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(length),
                current_statement_number(), static_cast<std::uint16_t>(count), values);
}

std::string statement_text(std::uint32_t statement) { return std::to_string(srcstmt_number(statement)); }

// An operation record the source does not hold: the END of a structure
// closed for the author, the ENDSR of a subroutine left open, the empty
// record of a condition-only line. The record of the statement being
// written, if any, is kept aside and resumed, so that the analysis after
// the source meets the generated one first.
void emit_generated_record(int op) {
  save_operand_state();
  begin_operand_blocks(current_statement_number());
  std::uint8_t* header = begin_operand_statement(static_cast<std::uint8_t>(op), nullptr);
  set_header_scope(header, current_calc_scope_number());
  flush_pending_records();
  restore_operand_state(nullptr, nullptr);
}

// Pops the innermost structure at the end of the calculations or before a
// section that cannot be inside it.
void close_structure() {
  calc_state& s = cs();
  --s.depth;
  const open_structure& e = s.stack[s.depth];
  if (e.operation == kOpcMonitor || e.operation == kOpcOnError) end_monitor_group();
  if (e.operation == kOpcMonitor) --s.monitor_depth;
  const std::string name = e.operation == kOpcOnError ? "MONITOR" : opcode_name(e.operation);
  const std::string where = statement_text(e.statement);
  const char* values[2] = {name.c_str(), where.c_str()};
  report(rpgmsg::kStructureNotEnded, 0, 0, 2, values);
  emit_generated_record(kOpcEnd);
}

void close_open_structures() {
  while (cs().depth > 0) close_structure();
}

// The deepest MONITOR nesting of the part of the procedure that ends counts
// for the procedure.
void add_deepest_monitor() {
  calc_state& s = cs();
  add_to_monitor_total(static_cast<std::uint32_t>(s.deepest_monitor));
  s.deepest_monitor = 0;
}

void report_open_subroutine() {
  calc_state& s = cs();
  if (!s.in_subroutine) return;
  if (s.subroutine.empty()) {
    report(rpgmsg::kSubroutineNotEnded, 0, 0);
  } else {
    const char* value = s.subroutine.c_str();
    report(rpgmsg::kSubroutineNotEnded, 0, 0, 1, &value);
  }
  emit_generated_record(kOpcEndsr);
  s.in_subroutine = false;
}

std::string trimmed_field(int at, int width) {
  std::string text;
  for (int i = 0; i < width; ++i) text += line_char(at + i);
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The nesting of one operation; column and length locate its name. A
// mismatched end becomes END. True when the nesting puts the statement in
// error (nested too deep, an end with nothing open, ENDSR outside a
// subroutine).
bool mark_nesting(int& op, bool end_prefix, int column, int length, const std::string& subroutine) {
  calc_state& s = cs();
  source_record& record = state().record;
  record.role = ' ';
  // A statement inside a structure stands at the structure's level.
  record.nesting_level = static_cast<std::uint16_t>(s.depth);
  if (op == kOpcBegsr) {
    add_deepest_monitor();
    close_open_structures();
    record.nesting_level = static_cast<std::uint16_t>(s.depth);
    report_open_subroutine();
    s.in_subroutine = true;
    s.subroutine = subroutine;
    return false;
  }
  if (op >= kOpcCas && op <= kOpcCasLast) {
    s.cas_group = true;
    return false;
  }
  if (begins_structure(op)) {
    if (s.depth >= kMaxDepth) {
      report(rpgmsg::kNestedTooDeep, column, length);
      return true;
    }
    s.stack[s.depth] = {op, current_statement_number()};
    ++s.depth;
    if (op == kOpcMonitor) {
      begin_monitor_group();
      s.deepest_monitor = std::max(s.deepest_monitor, ++s.monitor_depth);
    }
    record.role = 'B';
    record.nesting_level = static_cast<std::uint16_t>(s.depth);
    return false;
  }
  if (op == kOpcElse || op == kOpcElseif || op == kOpcOnError || op == kOpcOther || is_when(op)) {
    if (s.depth > 0) {
      open_structure& top = s.stack[s.depth - 1];
      // The first ON-ERROR ends the watched part of its group.
      if (op == kOpcOnError && top.operation == kOpcMonitor) --s.monitor_depth;
      if ((op == kOpcElse && top.operation >= kOpcIf && top.operation <= kOpcIfLast) ||
          (op == kOpcOnError && top.operation == kOpcMonitor) || (op == kOpcOther && top.operation == kOpcSelect))
        top.operation = op;
      record.role = 'X';
      record.nesting_level = static_cast<std::uint16_t>(s.depth);
    }
    return false;
  }
  if (!ends_structure(op)) return false;
  if (s.cas_group && op != kOpcEndsr) {
    s.cas_group = false;
    if (end_prefix) report(rpgmsg::kUnknownEndTakenAsEnd, column + 3, std::max(length - 3, 1));
    return false;
  }
  if (op == kOpcEndsr) {
    const bool outside = !s.in_subroutine;
    if (outside) report(rpgmsg::kEndsrWithoutBegsr, column, length);
    else close_open_structures();
    record.nesting_level = static_cast<std::uint16_t>(s.depth);
    s.in_subroutine = false;
    s.subroutine.clear();
    return outside;
  }
  if (s.depth == 0) {
    report(rpgmsg::kEndWithoutStructure, column, length);
    return true;
  }
  if (end_prefix) report(rpgmsg::kUnknownEndTakenAsEnd, column + 3, std::max(length - 3, 1));
  record.role = 'E';
  record.nesting_level = static_cast<std::uint16_t>(s.depth);
  --s.depth;
  const open_structure& e = s.stack[s.depth];
  if (e.operation == kOpcMonitor || e.operation == kOpcOnError) end_monitor_group();
  if (!end_matches(op, e.operation)) {
    report(rpgmsg::kEndDoesNotMatch, column, length);
    op = kOpcEnd;
  }
  if (e.operation == kOpcMonitor) {
    --s.monitor_depth;
    const std::string where = statement_text(e.statement);
    const char* value = where.c_str();
    report(rpgmsg::kMonitorWithoutOnError, column, length, 1, &value);
  }
  return false;
}

void report_at_previous(std::uint32_t message) {
  const calc_state& s = cs();
  issue_message(message, static_cast<std::uint16_t>(s.previous_column), static_cast<std::uint16_t>(s.previous_length),
                s.previous_statement, 0, nullptr);
}

// KLIST must be followed by KFLD, PLIST by PARM, SELECT by WHEN, OTHER or
// its end.
void check_sequence(int op) {
  calc_state& s = cs();
  if (s.previous == kOpcKlist && op != kOpcKfld) report_at_previous(rpgmsg::kKlistWithoutKfld);
  if (s.previous == kOpcPlist && op != kOpcParm) report_at_previous(rpgmsg::kPlistWithoutParm);
  if (s.cas_group && !(op >= kOpcCas && op <= kOpcCasLast) && op != kOpcEnd && op != kOpcEndcs && op != kOpcNone) {
    report(rpgmsg::kCasGroupNotEnded, 0, 0);
    emit_generated_record(kOpcEnd);
    s.cas_group = false;
  }
  if (s.previous == kOpcSelect && !(is_when(op) || op == kOpcOther || op == kOpcEnd || op == kOpcEndsl)) {
    report_at_previous(rpgmsg::kSelectWithoutWhen);
    if (s.depth > 0) close_structure();
  }
}

// A condition-only line that nothing continues stands as an empty
// operation.
void report_condition_not_continued() {
  report(rpgmsg::kConditionNotContinued, 0, 0);
  emit_generated_record(kOpcNone);
}

// AN and OR continue the conditions of a line without an operation; such a
// line must be followed by one. True when an AN or OR line follows an
// operation: its level entry then counts as none.
bool check_and_or() {
  calc_state& s = cs();
  const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(kLevelAt))));
  const char second = static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(kLevelAt + 1))));
  const bool and_or = (first == 'A' && second == 'N') || (first == 'O' && second == 'R');
  if (and_or && s.previous != kOpcNone) {
    report(rpgmsg::kAndOrAfterOperation, kLevelAt, 2);
    return true;
  }
  if (!and_or && s.previous == kOpcNone && !s.previous_in_error) report_condition_not_continued();
  return false;
}

// The conditioning indicator of columns 9-11 as read: its number, the N
// before it and whether the operation refused it.
struct conditioning_entry {
  int number = 0;
  bool negated = false;
  bool refused = false;
};

// The conditioning indicator of columns 9-11: N or blank, then an indicator
// or blanks; AN and OR lines continue a condition and need one. The number
// is 0 when no indicator was read.
conditioning_entry check_conditioning_indicator(int op) {
  conditioning_entry read;
  const char n = static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(kConditionAt))));
  if (n != ' ' && n != 'N') report(rpgmsg::kNotColumnBadEntry, kConditionAt, 1);
  int number = 0;
  const int result = parse_indicator_at(kConditionAt + 1, number);
  if (result == 3) report(rpgmsg::kBadConditioningIndicator, kConditionAt + 1, 2);
  if (result == 1) {
    read.number = number;
    read.negated = n == 'N';
    if ((opcode_table[op].conditioning & kConditioned) == 0) {
      report(rpgmsg::kConditionNotAllowed, kConditionAt + 1, 2);
      read.refused = true;
    } else if (indicator_table()[number].indicator_class == kIndicatorFirstPage) {
      // The first-page indicator conditions output only.
      report(rpgmsg::kCannotCondition, kConditionAt + 1, 2);
      read.refused = true;
    } else {
      mark_indicator_used(number, current_statement_number());
    }
    return read;
  }
  if (result != 2) return read;
  if (n == 'N') report(rpgmsg::kCalcNotWithoutIndicator, kConditionAt, 1);
  const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(kLevelAt))));
  const char second = static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(kLevelAt + 1))));
  if ((first == 'A' && second == 'N') || (first == 'O' && second == 'R'))
    report(rpgmsg::kAndOrWithoutIndicator, kConditionAt, kConditionWidth);
  return read;
}

// The statement's conditioning indicator: an accepted one.
int accepted_condition(const conditioning_entry& read) { return read.refused ? 0 : read.number; }

constexpr int kLevelL0 = 14;

// The control level of columns 7-8 (0 blank, 1-9 L1-L9, 10 LR, 11 AN,
// 12 OR, 13 SR, 14 L0); an unknown entry is reported and gives -1.
int read_control_level() {
  static const char kLevels[] = "  L1L2L3L4L5L6L7L8L9LRANORSRL0";
  const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(kLevelAt))));
  const char second = static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(kLevelAt + 1))));
  int level = -1;
  for (int i = 0; i < 15; ++i)
    if (kLevels[2 * i] == first && kLevels[2 * i + 1] == second) level = i;
  if (level < 0) report(rpgmsg::kUnknownLevel, kLevelAt, 2);
  return level;
}

// The control level of columns 7-8 of a fixed-form calculation. An AN or OR
// entry on a line with an operation was refused: the line takes L0 in the
// total calculations and no level elsewhere.
void check_control_level(int op, bool refused_and_or = false) {
  int level = read_control_level();
  if (level < 0) return;
  if (refused_and_or) level = cs().total_section && !cs().subroutine_section ? kLevelL0 : 0;
  if (level >= 1 && level <= 10) mark_indicator_referenced(99 + level);  // L1-L9 and LR are 100-109
  const bool total_level = (level >= 1 && level <= 10) || level == kLevelL0;
  calc_state& s = cs();
  // The first level entry of the detail calculations starts the total
  // calculations, which no structure of the detail ones may span.
  if (total_level && !s.total_section && !s.subroutine_section && !inside_subprocedure()) {
    close_open_structures();
    s.total_section = true;
  }
  // In the total calculations ANDxx and ORxx continue the level of the
  // operation they extend.
  const int prior = s.level;
  if (level != 11 && level != 12 && (total_level || s.total_section)) s.level = level;
  const bool and_or = (op >= kOpcAndFirst && op <= kOpcAndLast) || (op >= kOpcOrFirst && op <= kOpcOrLast);
  if (and_or && s.total_section && !s.subroutine_section && level != prior) {
    report(rpgmsg::kAndOrLevelDiffers, kLevelAt, 2);
    s.level = prior;
    return;
  }
  // In the total calculations every operation needs its level, except the
  // declarative and group-continuing ones and the AND/OR forms.
  const bool no_level_needed = op == kOpcNone || op == kOpcDefine || op == kOpcElse || op == kOpcKfld ||
                               op == kOpcKlist || op == kOpcOnError || op == kOpcOther || op == kOpcParm ||
                               op == kOpcPlist || op == kOpcTag || is_when(op) ||
                               (op >= kOpcAndFirst && op <= kOpcAndLast) || (op >= kOpcOrFirst && op <= kOpcOrLast);
  if (level == 0 && s.total_section && !s.subroutine_section && op != kOpcBegsr && !no_level_needed) {
    report(rpgmsg::kTotalWithoutLevel, kLevelAt, 2);
    return;
  }
  if (level == 13 && !s.subroutine_section) {
    report(rpgmsg::kUnknownLevel, kLevelAt, 2);
  } else if (total_level && (op == kOpcBegsr || op == kOpcEndsr || s.subroutine_section || inside_subprocedure())) {
    report(rpgmsg::kLevelNotAllowed, kLevelAt, 2);
  }
}

constexpr char kExtenderLetters[] = "DHNPTZMREA";

// The extenders an operation allows: the extender column of its record.
unsigned extender_mask(int op) { return opcode_table[op].extenders; }

// The extenders between "(" at open and ")": known letters the operation
// allows, each once, not M and R together. In fixed form the field ends at
// end and nothing may follow ")" in it; a free-form word ends at a blank or
// ";".
unsigned parse_extenders(int op, int open, int end, bool free_form, int* column) {
  static const char* const kLetters = kExtenderLetters;
  const unsigned allowed = extender_mask(op);
  if (column != nullptr) *column = open + 1;
  if (allowed == 0) {
    int close = open + 1;
    while (close < end && line_char(close) != ')') ++close;
    report(rpgmsg::kNoExtenderTaken, open, std::min(close + 1, end) - open);
    return 0;
  }
  unsigned bits = 0;
  bool given = false;
  int i = open + 1;
  for (; i < end; ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(i))));
    if (c == ')') break;
    if (free_form && c == ';') {
      i = end;
      break;
    }
    if (c == ' ') {
      if (free_form) {
        i = end;
        break;
      }
      continue;
    }
    given = true;
    const char* at = std::strchr(kLetters, c);
    if (at == nullptr || c == '\0') {
      report(rpgmsg::kExtenderUnknown, i, 1);
      continue;
    }
    const unsigned bit = 1u << (at - kLetters);
    const unsigned m_or_r = (1u << 6) | (1u << 7);
    if ((allowed & bit) == 0) report(rpgmsg::kExtenderNotAllowed, i, 1);
    else if (bits & bit) report(rpgmsg::kExtenderTwice, i, 1);
    else if ((bit & m_or_r) && (bits & m_or_r)) report(rpgmsg::kExtenderMAndR, i, 1);
    else if (c == 'H' && op == kOpcReturn && !procedure_returns_value()) report(rpgmsg::kHalfAdjustNoValue, i, 1);
    else bits |= bit;
    if (c == 'E' && column != nullptr) *column = i;
  }
  if (i >= end) {
    report(rpgmsg::kExtenderNotClosed, open, end - open);
    return bits;
  }
  if (!given) report(rpgmsg::kExtenderEmpty, open, i - open + 1);
  if (!free_form && i + 1 < end && !columns_blank(i + 1, end - i - 1))
    report(rpgmsg::kExtenderTrailing, i + 1, end - i - 1);
  return bits;
}

bool is_and_or(int op) {
  return (op >= kOpcAndFirst && op <= kOpcAndLast) || (op >= kOpcOrFirst && op <= kOpcOrLast);
}
bool is_compare_structure(int op) {
  return (op > kOpcIf && op <= kOpcIfLast) || (op > kOpcDou && op <= kOpcDouLast) ||
         (op > kOpcDow && op <= kOpcDowLast) || (op > kOpcWhen && op <= kOpcWhenLast);
}
bool is_loop(int op) {
  return op == kOpcDo || (op >= kOpcDou && op <= kOpcDowLast) || op == kOpcFor;
}

// The rules of single operations that look at their neighbours: the
// structure they belong in, the statement before them. 1 when the
// statement is in error.
bool check_operation_rules(int op, int column, int length, calc_operand_state* operands) {
  calc_state& s = cs();
  const open_structure* top = s.depth > 0 ? &s.stack[s.depth - 1] : nullptr;
  auto refuse = [&](std::uint32_t message) {
    report(message, column, length);
    return true;
  };
  if (is_and_or(op)) {
    if (!is_and_or(s.previous) && !is_compare_structure(s.previous)) return refuse(rpgmsg::kAndOrMisplaced);
  } else if (op == kOpcElse) {
    if (top == nullptr || !(top->operation >= kOpcIf && top->operation <= kOpcIfLast))
      return refuse(rpgmsg::kElseWithoutIf);
  } else if (op == kOpcElseif) {
    if (top == nullptr || !(top->operation >= kOpcIf && top->operation <= kOpcIfLast))
      return refuse(rpgmsg::kElseWithoutIf);
  } else if (op == kOpcIter || op == kOpcLeave) {
    bool inside = false;
    for (int i = 0; i < s.depth; ++i) inside = inside || is_loop(s.stack[i].operation);
    if (!inside) return refuse(rpgmsg::kNotInLoop);
  } else if (is_when(op)) {
    if (top == nullptr || top->operation != kOpcSelect) return refuse(rpgmsg::kWhenOutsideSelect);
  } else if (op == kOpcOther) {
    if (top == nullptr || top->operation != kOpcSelect) return refuse(rpgmsg::kOtherOutsideSelect);
  } else if (op == kOpcOnError) {
    if (top == nullptr || (top->operation != kOpcMonitor && top->operation != kOpcOnError))
      return refuse(rpgmsg::kOnErrorOutsideMonitor);
  } else if (op == kOpcMonitor) {
    // The status codes of the group's ON-ERRORs hang on an entry of their own.
    dict_entry* codes = lookup_symbol("", 0, MONITOR_CODES);
    complete_definition(codes);
    append_operand_ref(0x100, codes, source_position{current_statement_number(), kFactor2At, 14});
  } else if ((op == kOpcReade || op == kOpcReadpe) && operands != nullptr) {
    const indexed_operand& factor1 = operands->slots[kSlotFactor1].items[0];
    if (factor1.kind == kOperandName && factor1.entry != nullptr && factor1.entry->type == FIGURATIVE_NAME &&
        !(factor1.entry->namelen == 4 && std::strncmp(factor1.entry->name, "*KEY", 4) == 0)) {
      report(rpgmsg::kReadeSpecialWord, kFactor1At, kFactor1Width);
      return true;
    }
  } else if ((op >= kOpcCab && op <= kOpcCabLast) || op == kOpcGoto || op == kOpcTag) {
    // A branch may not leave or enter the watched part of a MONITOR group.
    for (int i = 0; i < s.depth; ++i)
      if (s.stack[i].operation == kOpcMonitor) return refuse(rpgmsg::kBranchInMonitor);
  }
  return false;
}

// The operation that opened the innermost group still open (an open CAS
// group counts); 0 when none is.
int innermost_group() {
  const calc_state& s = cs();
  if (s.cas_group) return kOpcCas;
  return s.depth > 0 ? s.stack[s.depth - 1].operation : 0;
}

// Where a free-form line ends its statement: the column of a ";" outside
// quotes and before a "//" comment, or -1.
int free_statement_end(int from) {
  bool quoted = false;
  for (int i = from; i < kLastColumn; ++i) {
    const char c = line_char(i);
    if (c == '\'') quoted = !quoted;
    if (quoted) continue;
    if (c == '/' && line_char(i + 1) == '/') return -1;
    if (c == ';') return i;
  }
  return -1;
}

bool ends_free_statement(int from) { return free_statement_end(from) >= 0; }

// Declarative operations: allowed outside the detail flow.
bool is_declarative(int op) {
  return op == kOpcBegsr || op == kOpcDefine || op == kOpcEndsr || op == kOpcKfld || op == kOpcKlist ||
         op == kOpcParm || op == kOpcPlist;
}

// After the subroutines began, only declarations may stand outside a
// subroutine; the main part of a NOMAIN module holds declarations only.
void check_calc_section(int op, int column, int length) {
  const calc_state& s = cs();
  if (s.subroutine_section && !s.in_subroutine && !is_declarative(op)) {
    report(rpgmsg::kNotInSubroutineSection, column, length);
  } else if (compile_options().nomain && !inside_subprocedure() && (!is_declarative(op) || op == kOpcBegsr)) {
    report(rpgmsg::kNotInNomainModule, column, length);
  }
}

// Parses the expression of the statement (when its operation takes one).
// The parse may read the statement's further lines; it then leaves the
// statement's last line current, or the next statement's line ready.
void check_statement_expression(int op, unsigned extenders, int column, int length) {
  calc_state& s = cs();
  const std::uint32_t statement = current_statement_number();
  expression_context context;
  // RETURN assigns its value to the procedure's return value.
  if (op == kOpcReturn) context.return_value = procedure_return_value();
  const bool parsed = check_expression_statement(context, op == kOpcReturn);
  if (current_statement_number() != statement) s.continues = false;
  const source_position at{statement, static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(length)};
  if (parsed) analyse_expression(op, extenders, at);
}

// The control level (L1-L9 as indicators 100-108, LR as 109) and the
// conditioning indicator are references of the statement.
void cross_reference_conditions(const calc_operand_state& operands) {
  if (!xref_wanted()) return;
  const std::uint32_t statement = current_statement_number();
  int level = 0;
  if (parse_indicator_at(kLevelAt, level) == 1 && level >= 100 && level <= 109)
    add_indicator_xref(level, statement, XREF_PLAIN);
  if (operands.conditioning != 0) add_indicator_xref(operands.conditioning, statement, XREF_PLAIN);
}

// Whether the operands of a free-form statement are plain names and
// literals, as the fixed slots take them: a key list in parentheses or a
// built-in function is a form of its own.
bool plain_free_operands(int from) {
  bool quoted = false;
  bool token_start = true;
  for (int i = from; i < kLastColumn; ++i) {
    const char c = line_char(i);
    if (c == '\'') quoted = !quoted;
    if (quoted) continue;
    if (c == ';' || (c == '/' && line_char(i + 1) == '/')) return true;
    if (c == '%' || (c == '(' && token_start)) return false;
    token_start = c == ' ' || c == ':';
  }
  return true;
}

// Where the message operand of a free-form DSPLY ends: at the first blank
// or ";" outside parentheses and quotes ("dsply ('Total ' + %char(n)) ''
// Reply;"). -1 when it does not end on this line.
int message_operand_end(int from) {
  int at = from;
  while (at < kLastColumn && line_char(at) == ' ') ++at;
  bool quoted = false;
  int depth = 0;
  int i = at;
  for (; i < kLastColumn; ++i) {
    const char c = line_char(i);
    if (c == '\'') quoted = !quoted;
    if (quoted) continue;
    if (c == '(') ++depth;
    else if (c == ')') --depth;
    else if (depth <= 0 && (c == ' ' || c == ';')) break;
  }
  return i == at || i >= kLastColumn || quoted ? -1 : i;
}

int no_further_lines() { return 0; }

// The message operand of a free-form DSPLY read as an expression: its names
// are referenced and its value checked as any other expression's.
void check_message_expression(int op, int from, int end, int column, int length) {
  const std::uint32_t statement = current_statement_number();
  init_line_scanner(state().line, &no_further_lines, kFreeAt, end - kFreeAt, kScanFreeForm);
  scanner().offset = from - kFreeAt;
  expression_context context;
  context.statement = statement;
  context.free_form = true;
  parse_operand_expression(context);
  analyse_expression(op, 0, source_position{statement, static_cast<std::uint16_t>(column),
                                                static_cast<std::uint16_t>(length)});
}

// The statement header's words for the analysis after the source is read:
// the operation (DEFINE *LIKE has its own), extenders, scope, the operands
// already reported, the resulting indicators and whether the statement is
// in error.
void finish_statement_header(std::uint8_t* header, const calc_operand_state& s, bool free_form, int column = 0,
                             int length = 0) {
  if (header == nullptr) return;
  if (free_form) {
    // A free-form statement is placed at its operation (or assignment).
    const std::uint16_t at = static_cast<std::uint16_t>(column), width = static_cast<std::uint16_t>(length);
    std::memcpy(header + 24, &at, 2);
    std::memcpy(header + 26, &width, 2);
  }
  header[4] = static_cast<std::uint8_t>(s.operation);
  set_header_extenders(header, static_cast<std::uint16_t>(s.extenders));
  set_header_scope(header, current_calc_scope_number());
  std::uint32_t errors = 0;
  for (int slot = kSlotFactor1; slot <= kSlotResult; ++slot) {
    const calc_slot& c = s.slots[slot];
    const int group = slot == kSlotFactor1 ? kGroupFactor1 : slot == kSlotFactor2 ? kGroupFactor2 : kGroupResult;
    if (c.error) errors |= group_error_bit(group);
    if (c.index_error) errors |= group_index_error_bit(group);
    if (c.second_error) errors |= group_error_bit(group + 1);
  }
  if (s.result_index_error) errors |= calc_error::kResultIndex;
  std::uint8_t indicators[3] = {};
  bool given = false;
  for (int k = 0; k < 3; ++k) {
    if (s.resulting_error[k]) errors |= calc_error::kHigh << k;
    else if (s.resulting[k] > 0 && s.resulting[k] < 256) indicators[k] = static_cast<std::uint8_t>(s.resulting[k]);
    given = given || indicators[k] != 0;
  }
  set_header_error_bits(header, errors);
  if (given) add_short_item(indicators);
  if (free_form) {
    const std::uint32_t presence = item_u32(header, 12) | kPresenceFreeForm;
    std::memcpy(header + 12, &presence, 4);
  }
  if (s.in_error && first_block_prologue() != nullptr) set_prologue_erroneous(first_block_prologue(), 1);
}

// Whether the word ending at `end` is followed by an operand (a name, a
// number, a literal or a special word) rather than by an operator.
bool fixed_operands_follow(int end) {
  int at = end;
  while (at < kLastColumn && line_char(at) == ' ') ++at;
  if (at == end || at >= kLastColumn) return false;
  const unsigned char c = static_cast<unsigned char>(line_char(at));
  if (std::isalnum(c) || c == '\'') return true;
  return c == '*' && std::isalpha(static_cast<unsigned char>(line_char(at + 1)));
}

void check_free_statement() {
  calc_state& s = cs();
  if (s.continues) {
    s.continues = !ends_free_statement(kFreeAt);
    return;
  }
  int at = kFreeAt;
  while (at < kLastColumn && line_char(at) == ' ') ++at;
  if (at >= kLastColumn || (line_char(at) == '/' && line_char(at + 1) == '/')) return;
  std::string word;
  int end = at;
  // The whole first word: a name such as IN08 is no operation IN.
  while (end < kLastColumn) {
    const char c = line_char(end);
    const bool digit = end > at && std::isdigit(static_cast<unsigned char>(c)) != 0;
    if (!(alpha_char(c) || digit || special_name_char(c) || (c != 0 && std::strchr("-_", c) != nullptr))) break;
    word += upper_char(c);
    ++end;
  }
  s.continues = !ends_free_statement(at);
  bool end_prefix = false;
  int op = word.empty() ? kOpcBad : lookup_opcode(word.c_str(), static_cast<int>(word.size()), &end_prefix);
  // A word followed by "=" is a target ("EndJobCmd = Cmd;"), whatever it begins with.
  int next = end;
  while (next < kLastColumn && line_char(next) == ' ') ++next;
  if (end_prefix && line_char(next) == '=') {
    end_prefix = false;
    op = kOpcBad;
  }
  unsigned extenders = 0;
  int after_word = end;
  // An operation of fixed-form calculations followed by its operands (not
  // by "=" or an index, as a field of that name would be) is refused; its
  // structure still opens so that its end matches.
  if (op != kOpcBad && !end_prefix && !is_free_form_operation(word) && fixed_operands_follow(end)) {
    report(rpgmsg::kFixedFormOnlyOperation, at, static_cast<int>(word.size()));
    check_sequence(op);
    mark_nesting(op, false, at, static_cast<int>(word.size()), std::string());
    s.previous = op;
    s.previous_statement = current_statement_number();
    s.previous_column = at;
    s.previous_length = static_cast<int>(word.size());
    return;
  }
  // A name that is no free-form operation begins an assignment.
  if (op == kOpcBad || (!end_prefix && !is_free_form_operation(word))) {
    op = kOpcEval;
  } else if (line_char(end) == '(') {
    // Only letters up to ")" are extenders; "if(a = b);" opens an expression.
    int stop = end + 1;
    while (stop < kLastColumn && std::isalpha(static_cast<unsigned char>(line_char(stop)))) ++stop;
    if (line_char(stop) == ')') {
      extenders = parse_extenders(op, end, stop + 1, true, nullptr);
      after_word = stop + 1;
    }
  }
  check_sequence(op);
  if (op == kOpcBegsr) s.subroutine_section = true;
  begin_operand_blocks(current_statement_number());
  std::uint8_t* header = begin_operand_statement(static_cast<std::uint8_t>(op), nullptr);
  // An assignment is named by its target.
  int name_length = static_cast<int>(word.size());
  if (name_length == 0) {
    while (at + name_length < kLastColumn && line_char(at + name_length) != ' ' && line_char(at + name_length) != ';')
      ++name_length;
  }
  check_calc_section(op, at, name_length);
  // BEGSR names its subroutine in the next word.
  std::string subroutine;
  if (op == kOpcBegsr) {
    int from = end;
    while (from < kLastColumn && line_char(from) == ' ') ++from;
    while (from < kLastColumn && line_char(from) != ' ' && line_char(from) != ';')
      subroutine += static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(from++))));
  }
  if (op == kOpcReturn) {
    int from = end;
    while (from < kLastColumn && line_char(from) == ' ') ++from;
    if (from < kLastColumn && line_char(from) != ';') return_value_run_part().given = true;
  }
  calc_operand_state operands;
  operands.operation = op;
  operands.extenders = extenders;
  operands.statement = current_statement_number();
  operands.section = s.in_subroutine ? 2 : 0;
  // A DSPLY message that is an expression is read as one; the operands
  // after it are read as names.
  int message_end = -1;
  if (op == kOpcDsply && !s.continues && !plain_free_operands(after_word)) {
    message_end = message_operand_end(after_word);
    if (message_end >= 0 && !plain_free_operands(message_end)) message_end = -1;
  }
  if (op != kOpcEval && op != kOpcBad && !s.continues && (opcode_table[op].factor2_flags & operand_flag::kExtended) == 0 &&
      plain_free_operands(after_word))
    s.continues = check_free_operands(operands, after_word - kFreeAt, at, std::max(name_length, 1));
  else if (message_end >= 0)
    s.continues = check_free_operands(operands, message_end - kFreeAt, at, std::max(name_length, 1), true);
  if (check_operation_rules(op, at, std::max(name_length, 1), &operands)) operands.in_error = true;
  check_statement_operation(operands, s.previous, innermost_group());
  record_operand_xrefs(operands);
  if (mark_nesting(op, end_prefix, at, static_cast<int>(word.size()), subroutine)) operands.in_error = true;
  if (op == kOpcEnd) operands.operation = op;
  s.previous = op;
  s.previous_statement = current_statement_number();
  s.previous_column = at;
  s.previous_length = static_cast<int>(word.size());
  if (message_end >= 0)
    check_message_expression(op, after_word, message_end, at, std::max(name_length, 1));
  else
    check_statement_expression(op, extenders, at, std::max(name_length, 1));
  finish_statement_header(header, operands, true, at, std::max(name_length, 1));
  flush_pending_records();
}

void check_fixed_statement() {
  calc_state& s = cs();
  if (columns_blank(kLevelAt, kLastColumn - kLevelAt)) return;
  int lead = 0;
  while (lead < kOperationWidth && line_char(kOperationAt + lead) == ' ') ++lead;
  std::string name;
  int at = kOperationAt + lead;
  while (at < kOperationAt + kOperationWidth && line_char(at) != ' ' && line_char(at) != '(') {
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(at))));
    ++at;
  }
  if (name.empty()) {
    // Further lines of an extended factor 2 leave columns 7-35 blank.
    if (s.continues && columns_blank(kLevelAt, kOperationAt + kOperationWidth - kLevelAt)) return;
    s.continues = false;
    check_sequence(kOpcNone);
    const bool refused_and_or = check_and_or();
    check_control_level(kOpcNone, refused_and_or);
    calc_operand_state operands;
    operands.conditioning = accepted_condition(check_conditioning_indicator(kOpcNone));
    cross_reference_conditions(operands);
    s.previous_in_error = columns_blank(kConditionAt, kConditionWidth) != 0;
    if (s.previous_in_error && line_char(at) == '(') {
      int close = at + 1;
      while (close < kOperationAt + kOperationWidth && line_char(close) != ')') ++close;
      report(rpgmsg::kExtenderWithoutOperation, at, std::min(close + 1, kOperationAt + kOperationWidth) - at);
    }
    // A line with neither an operation nor a condition stands where an
    // operation would.
    if (s.previous_in_error) check_calc_section(kOpcNone, kOperationAt, kOperationWidth);
    if (s.previous_in_error) report(rpgmsg::kOperationMissing, 0, 0);
    s.previous = kOpcNone;
    return;
  }
  if (lead > 0) report(rpgmsg::kNotLeftAdjusted, kOperationAt, kOperationWidth);
  // After a blank the field holds at most the extender; other text is stray.
  const int field_end = kOperationAt + kOperationWidth;
  if (line_char(at) == ' ') {
    int next = at;
    while (next < field_end && line_char(next) == ' ') ++next;
    if (next < field_end) {
      int extender = next;
      while (extender < field_end && line_char(extender) != '(') ++extender;
      if (extender > next) report(rpgmsg::kStrayOperationText, next, extender - next);
      if (extender < field_end) at = extender;
    }
  }
  bool end_prefix = false;
  int op = lookup_opcode(name.c_str(), static_cast<int>(name.size()), &end_prefix);
  const int column = kOperationAt + lead;
  const int length = static_cast<int>(name.size());
  s.continues = op != kOpcBad && takes_extended_factor2(name);
  if (op == kOpcBad) {
    // The order of the statements and the level entry are checked for an
    // unknown operation too; it takes no operands.
    check_sequence(op);
    check_and_or();
    read_control_level();
    check_calc_section(op, column, length);
    report(rpgmsg::kUnknownOperation, column, length);
    s.previous = op;
    return;
  }
  calc_operand_state operands;
  operands.operation = op;
  if (line_char(at) == '(')
    operands.extenders = parse_extenders(op, at, kOperationAt + kOperationWidth, false, &operands.extender_column);
  check_sequence(op);
  const bool refused_and_or = check_and_or();
  if (op == kOpcBegsr) s.subroutine_section = true;
  check_control_level(op, refused_and_or);
  check_calc_section(op, column, length);
  const conditioning_entry condition = check_conditioning_indicator(op);
  operands.conditioning = accepted_condition(condition);
  operands.statement = current_statement_number();
  operands.section = s.in_subroutine ? 2 : s.total_section ? 1 : 0;
  if (s.total_section && s.level >= 1 && s.level <= 10) operands.level_indicator = 99 + s.level;
  cross_reference_conditions(operands);
  begin_operand_blocks(current_statement_number());
  // The indicator as written goes with the operation, refused or not.
  if (condition.number > 0 && condition.number < 256)
    add_condition_record(static_cast<std::uint8_t>(condition.number), condition.negated, condition.refused);
  std::uint8_t* header = begin_operand_statement(static_cast<std::uint8_t>(op), nullptr);
  if (s.continues) check_extended_factor1(operands);
  else check_calc_operands(operands);
  if (check_operation_rules(op, column, length, &operands)) operands.in_error = true;
  check_statement_operation(operands, s.previous, innermost_group());
  record_operand_xrefs(operands);
  if (op == kOpcReturn && !columns_blank(kFactor2At, kLastColumn - kFactor2At)) return_value_run_part().given = true;
  if (mark_nesting(op, end_prefix, column, length, op == kOpcBegsr ? trimmed_field(kFactor1At, kFactor1Width) : ""))
    operands.in_error = true;
  // A mismatched end is recorded as END.
  if (op == kOpcEnd) operands.operation = op;
  s.previous = op;
  s.previous_statement = current_statement_number();
  s.previous_column = column;
  s.previous_length = length;
  if (s.continues) check_statement_expression(op, operands.extenders, column, length);
  finish_statement_header(header, operands, false);
  flush_pending_records();
}

}  // namespace

int lookup_opcode(const char* name, int length, bool* end_prefix) {
  if (end_prefix) *end_prefix = false;
  if (length <= 0 || length > 11) return kOpcBad;
  const std::string key(name, static_cast<std::size_t>(length));
  // The real operation codes are in alphabetical order.
  int low = kOpcodeFirstName, high = kOpcodeLastName;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const int order = std::strncmp(opcode_table[middle].name, key.c_str(), sizeof opcode_table[middle].name);
    if (order == 0) return middle;
    if (order < 0) low = middle + 1;
    else high = middle - 1;
  }
  if (length > 3 && key.compare(0, 3, "END") == 0) {
    if (end_prefix) *end_prefix = true;
    return kOpcEnd;
  }
  return kOpcBad;
}

const char* opcode_name(int index) {
  if (index < kOpcodeFirstName || index > kOpcodeLastName) return "";
  return opcode_table[index].name;
}

void set_up_calc_parser() {
  // A run left by a fatal error inside the calculations kept their state.
  cs() = calc_state{};
  reset_operand_blocks();
  init_scanner_tables();
  link_parse_programs(expression_programs());
  make_marker_entries();
}

void reset_calc_state() {
  cs() = calc_state{};
  begin_calc_scope(!inside_subprocedure());
  reset_monitor_groups();
}

namespace {

// Whether a free-form statement follows the one that ends on the current
// line ("if a = b; x = 1; endif;"): the column of that one's ";", else -1.
int next_free_statement() {
  const int end = free_statement_end(kFreeAt);
  if (end < 0) return -1;
  int at = end + 1;
  while (at < kLastColumn && line_char(at) == ' ') ++at;
  if (at >= kLastColumn || line_char(at) == '\0' || (line_char(at) == '/' && line_char(at + 1) == '/')) return -1;
  return end;
}

}  // namespace

void check_calc_statement(run_context& run) {
  if (!is_free_form_statement()) {
    check_fixed_statement();
    return;
  }
  run_state& st = run.state();
  const std::uint32_t statement = current_statement_number();
  check_free_statement();
  // Further statements on the line where the last one ended are checked in
  // turn, each seeing the line without the statements before it. A line
  // read ahead for the next statement stays as it is.
  if (current_statement_number() != statement && st.line_ready) return;
  const std::uint32_t line_statement = current_statement_number();
  // On a further line of the statement, a quote before its ";" may close a
  // literal continued from the line before: the line is left as it is.
  if (line_statement != statement) {
    const int end = free_statement_end(kFreeAt);
    for (int i = kFreeAt; i < end; ++i)
      if (line_char(i) == '\'') return;
  }
  char original[sizeof st.line];
  std::memcpy(original, st.line, sizeof original);
  bool blanked = false;
  for (int end = -1; !cs().continues && (end = next_free_statement()) >= 0;) {
    std::memset(st.line + kFreeAt, ' ', static_cast<std::size_t>(end - kFreeAt + 1));
    blanked = true;
    check_free_statement();
    if (current_statement_number() != line_statement) return;
  }
  if (blanked) std::memcpy(st.line, original, sizeof original);
}

void finish_calc_pass() {
  add_deepest_monitor();
  const calc_state& s = cs();
  if (s.previous == kOpcKlist) report_at_previous(rpgmsg::kKlistWithoutKfld);
  if (s.previous == kOpcPlist) report_at_previous(rpgmsg::kPlistWithoutParm);
  if (s.previous == kOpcNone && !s.previous_in_error) report_condition_not_continued();
  close_open_structures();
  report_open_subroutine();
  end_calc_scope();
  cs() = calc_state{};
  reset_monitor_groups();
}

}  // namespace rpgcheck
