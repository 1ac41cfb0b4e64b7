#include "rpg/rpgcheck/scan/exprbuild.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "rpg/rpgcheck/scan/interp.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/runcontext.h"
#include "rpg/rpgcheck/core/statuscodes.h"
#include "rpg/rpgcheck/core/textcase.h"

namespace rpgcheck {
namespace {

// The extended factor 2: columns 36 to 80.
constexpr int kFactor2Start = 35;
constexpr int kFactor2Length = 45;
constexpr int kMaxNesting = 100;
constexpr int kErrorLimit = 10;
constexpr std::size_t kFrameLimit = 2800;

// Special words accepted as ON-ERROR status codes: *FILE and *PROGRAM.
constexpr int kSpecialFile = 93;
constexpr int kSpecialProgram = 94;

enum frame_kind { kFrameCall = 0, kFrameExpression = 2, kFrameOperator = 4 };

struct frame {
  frame_kind kind;
  int saved_emit;
  std::size_t stream_position;
  bool logical_seen;
  source_position span;
  verifier_token token;
  int arguments;
  const builtin_record* record;
};

struct builder_state {
  expression_context* context = nullptr;
  int emit = 1;
  bool emit_blocked = false;  // RETURN with a value where none may be returned
  bool modification_check = false;
  int errors = 0;
  int nesting = 1;
  int balance = 0;
  std::uint32_t last_statement = 0;
  source_position saved_span{};
  bool span_saved = false;
  std::vector<frame> frames;
  std::size_t for_position = 0;
  std::vector<operand_item> stream;
  // The names whose index lists are open, and the name read last (the owner
  // of a "(" that follows it).
  std::vector<dict_entry*> index_owners;
  dict_entry* last_name = nullptr;
  // For each open "(": whether it opens the arguments of a procedure call;
  // and the procedure named last.
  std::vector<bool> call_parens;
  bool callee_read = false;
  // *IN was read last: the whole array unless an index follows.
  bool indicator_array_read = false;
};

// Made before the program starts (constant initialisation), so a use asks
// no guard whether it was made.
constinit builder_state builder;
builder_state& bs() { return builder; }

source_position span_of(const verifier_token& t) { return {t.statement, t.position, t.length}; }

int error_routine(std::uint32_t message, int program, const verifier_token& token, const expected_token* expected);

int internal_error(const char* value, const verifier_token& token) {
  const char* values[] = {value};
  issue_message(rpgmsg::kInternalError, token.position, token.length, bs().context->statement, 1, values);
  return 1;
}

bool is_name_kind(int kind) { return kind >= FILE_NAME && kind <= PLACEHOLDER_NAME; }

void append(dict_entry* entry, const verifier_token* token) {
  builder_state& s = bs();
  if (s.emit == 0 || s.emit_blocked) return;
  source_position span;
  if (token != nullptr) {
    span = span_of(*token);
  } else if (s.span_saved) {
    span = s.saved_span;
  } else {
    span = {s.context->statement, kFactor2Start, kFactor2Length};
  }
  if (span.statement == 0) span.statement = s.last_statement;
  s.last_statement = span.statement;
  s.span_saved = false;
  s.stream.push_back({static_cast<std::uint16_t>(parse_usage_kind()), entry, span});
}

void emit_marker(int n) { append(marker_entry(n), nullptr); }

int operand_sink(dict_entry* entry, const verifier_token* token) {
  builder_state& s = bs();
  int result = 0;
  // An element of *IN by a constant index names that indicator; a variable
  // index may name any.
  if (entry != nullptr && !s.index_owners.empty() && s.index_owners.back() != nullptr &&
      entry_code(s.index_owners.back()) == 1) {
    if (entry->type == NUMERIC_LITERAL) mark_indicator_referenced(literal_indicator_number(entry));
    else if (is_name_kind(entry->type)) mark_indicator_array_referenced();
  }
  if (entry != nullptr && entry->type == FIELD_NAME && entry_code(entry) == 1 && !s.modification_check)
    s.indicator_array_read = true;
  if (entry != nullptr && is_name_kind(entry->type)) {
    // A named indicator assigned is set, and so is one passed to a
    // procedure, which may change it; one named elsewhere is read.
    if (const int indicator = named_indicator_number(entry); indicator != 0) {
      const bool passed = std::find(s.call_parens.begin(), s.call_parens.end(), true) != s.call_parens.end();
      if (s.modification_check || passed) mark_indicator_set(indicator);
      else if (token != nullptr) mark_indicator_used(indicator, token->statement, token->position, token->length);
      else if (s.context != nullptr) mark_indicator_used(indicator, s.context->statement);
    }
    if (s.modification_check && entry->type == FIELD_NAME) {
      field_member& f = entry->field();
      if ((f.item_flags & ITEM_NAMED_INDICATOR) != 0) {
        // The first statement that sets the indicator is where it is defined.
        if (entry->def_stmt == 0 && token != nullptr) {
          entry->def_stmt = token->statement != 0 ? token->statement : s.context->statement;
          entry->def_col = token->position;
          entry->def_len = token->length;
        }
        if ((entry->flags & DEFINED) == 0) complete_definition(entry);
      }
      if (entry_code(entry) == 1) define_indicators(entry);
      if (s.context->statement_kind == 1 && entry->namelen >= 4 && entry->name[3] == 'L') {
        s.context->l_indicator_assigned = true;
      }
      if ((entry->flags & (DEFINED | REFERENCED)) != 0 && (f.item_flags & ITEM_NOT_MODIFIABLE) != 0 && token != nullptr) {
        result = error_routine(rpgmsg::kNameNotModifiable, 0, *token, nullptr);
      }
    }
    entry->flags |= REFERENCED;
  }
  append(entry, token);
  return result;
}

bool push_frame(frame f, const verifier_token& token) {
  builder_state& s = bs();
  if (s.frames.size() >= kFrameLimit) {
    internal_error("EXPR-4", token);
    return false;
  }
  f.saved_emit = s.emit;
  s.frames.push_back(f);
  return true;
}

frame* top_frame(frame_kind kind) {
  builder_state& s = bs();
  for (auto it = s.frames.rbegin(); it != s.frames.rend(); ++it) {
    if (it->kind == kind) return &*it;
  }
  return nullptr;
}

void pop_frame() {
  builder_state& s = bs();
  if (s.frames.empty()) return;
  s.emit = s.frames.back().saved_emit;
  s.frames.pop_back();
}

// A numeric literal usable as a status code: digits only, at most 5, naming
// a code of the table.
bool status_literal(const dict_entry* e) {
  const long value = status_code_number(e->name, e->namelen);
  return value >= 0 && is_valid_status_code(value);
}

int end_call(int action, const verifier_token& token) {
  builder_state& s = bs();
  if (s.frames.empty() || s.frames.back().kind != kFrameCall) return internal_error("EXPR-5", token);
  const frame call = s.frames.back();
  int result = 0;
  if (call.record != nullptr) {
    if (call.arguments < call.record->min_args) {
      result = error_routine(rpgmsg::kBuiltinTooFewArguments, 0, call.token, nullptr);
      // The message is the call's: the token that follows a call without
      // its parentheses (";" ending the statement, an operator) stays to be read.
      if (result == 2) result = 0;
    }
    if (action == 11 && call.arguments == 1) result = error_routine(rpgmsg::kStrTargetArguments, 0, call.token, nullptr);
    for (int i = std::max(call.arguments, call.record->min_args); i < call.record->max_args; ++i) emit_marker(31);
  }
  pop_frame();
  // The closing item of the call: the built-in's entry, or the marker of the target form.
  constexpr int kTargetMarks[] = {30, 44, 45, 56};  // %SUBST, %STR, %LEN, %OCCUR as targets
  if (action == 9) {
    append(call.token.entry, &call.token);
  } else {
    s.saved_span = span_of(call.token);
    s.span_saved = true;
    emit_marker(kTargetMarks[action - 10]);
  }
  return result;
}

int action_routine(int action, const verifier_token& token) {
  builder_state& s = bs();
  switch (action) {
    case 0:
    case 1:
      return 0;
    case 2:
      s.context->operation = "CALLP";
      return 0;
    case 3: {
      if (!push_frame({kFrameExpression, 0, s.stream.size(), false, {}, {}, 0, nullptr}, token)) return 1;
      s.frames.back().stream_position = s.stream.size();
      emit_marker(2);
      return 0;
    }
    case 4: {
      frame* f = s.frames.empty() || s.frames.back().kind != kFrameExpression ? nullptr : &s.frames.back();
      if (f == nullptr) return internal_error("EXPR-6", token);
      if (f->logical_seen) {
        if (f->stream_position < s.stream.size() && s.stream[f->stream_position].entry == marker_entry(2)) {
          s.stream[f->stream_position].entry = marker_entry(28);
        }
        emit_marker(29);
      }
      pop_frame();
      return 0;
    }
    case 5:
      if (frame* f = top_frame(kFrameExpression)) f->logical_seen = true;
      return 0;
    case 6: s.modification_check = true; return 0;
    case 7: s.modification_check = false; return 0;
    case 8: {
      frame f{kFrameCall, 0, s.stream.size(), false, span_of(token), token, 0, nullptr};
      f.record = find_builtin_record(entry_code(token.entry));
      return push_frame(f, token) ? 0 : 1;
    }
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
      return end_call(action, token);
    case 14: {
      frame* f = s.frames.empty() || s.frames.back().kind != kFrameCall ? nullptr : &s.frames.back();
      if (f == nullptr) return 0;
      int result = 0;
      if (f->record != nullptr && f->arguments == f->record->max_args) {
        result = error_routine(rpgmsg::kBuiltinTooManyArguments, 0, token, nullptr);
        s.emit = 0;
      }
      ++f->arguments;
      return result;
    }
    case 15: {
      dict_entry* e = token.entry;
      indicators_addressed(e);
      if (e == nullptr || (e->flags & (DEFINED | REFERENCED)) == 0) return 0;
      // A based field or structure has an address too: its basing pointer's
      // value (the call is then not constant).
      if (e->type != FIELD_NAME) {
        return error_routine(rpgmsg::kAddrOperand, 0, token, nullptr);
      }
      return 0;
    }
    case 16: {
      dict_entry* e = token.entry;
      if (e == nullptr || (e->flags & (DEFINED | REFERENCED)) == 0) return 0;
      // A name that is no field is a syntax error of the expression. For a
      // field: null values are the program's to handle only under
      // ALWNULL(*USRCTL), and only the described fields that allow them have
      // an indicator; the argument is refused, the expression goes on.
      if (e->type != FIELD_NAME) return error_routine(rpgmsg::kNullindOperand, 0, token, nullptr);
      const std::string name(e->name, e->namelen);
      const char* values[] = {name.c_str()};
      if (state().opts.null_values != '3')
        issue_message(rpgmsg::kNullindOption, token.position, token.length, token.statement, 0, nullptr);
      else if (!is_null_capable(e))
        issue_message(rpgmsg::kNullindOperand, token.position, token.length, token.statement, 1, values);
      return 0;
    }
    case 17: {
      const dict_entry* e = token.entry;
      bool ok = false;
      if (e != nullptr) {
        const int code = entry_code(e);
        ok = is_name_kind(e->type) || (e->type == NUMERIC_LITERAL && status_literal(e)) ||
             (e->type == FIGURATIVE_NAME && (code == kSpecialFile || code == kSpecialProgram || code == 0));
      }
      return ok ? 0 : error_routine(rpgmsg::kNoStatusCode, 0, token, nullptr);
    }
    case 18: {
      frame f{kFrameOperator, 0, s.stream.size(), false, span_of(token), token, 0, nullptr};
      return push_frame(f, token) ? 0 : 1;
    }
    case 19: {
      if (s.frames.empty() || s.frames.back().kind != kFrameOperator) return internal_error("EXPR-7", token);
      s.saved_span = s.frames.back().span;
      pop_frame();
      s.span_saved = true;
      return 0;
    }
    case 20:
      --s.nesting;
      return 0;
    case 21: {
      int result = 0;
      if (s.nesting >= kMaxNesting) result = error_routine(rpgmsg::kNestingTooDeep, 0, token, nullptr);
      ++s.nesting;
      return result;
    }
    case 22:
      if (s.context->return_value != nullptr) append(s.context->return_value, nullptr);
      emit_marker(33);
      return 0;
    case 23:
      return s.context->return_value != nullptr ? error_routine(rpgmsg::kReturnValueMissing, 0, token, nullptr) : 0;
    case 24:
      if (s.context->return_value != nullptr) {
        s.context->return_value_set = true;
        return 0;
      } else {
        const int result = error_routine(rpgmsg::kReturnNotAllowed, 0, token, nullptr);
        s.emit_blocked = true;
        return result;
      }
    case 25:
      s.for_position = s.stream.empty() ? 0 : s.stream.size() - 1;
      return 0;
    case 26:
      if (s.for_position < s.stream.size() && s.stream[s.for_position].entry == marker_entry(50)) {
        s.stream[s.for_position].entry = marker_entry(51);
      }
      return 0;
    case 27: {
      // A name without an index: as the argument of %NULLIND an array needs
      // the index of the element whose indicator is meant.
      constexpr int kNullindCode = 25;
      if (s.frames.size() < 2) return 0;
      const frame& call = s.frames[s.frames.size() - 2];
      if (call.kind != kFrameCall || call.record == nullptr || call.record->code != kNullindCode) return 0;
      const verifier_token& name = s.frames.back().token;
      dict_entry* e = name.entry;
      if (e == nullptr || e->type != FIELD_NAME || (e->flags & DEFINED) == 0 || e->field().shape != SHAPE_ARRAY)
        return 0;
      const std::string text(e->name, e->namelen);
      const char* values[] = {text.c_str()};
      // The argument is refused; the expression is read on to its end.
      issue_message(rpgmsg::kNullindArrayIndex, name.position, name.length, name.statement, 1, values);
      s.context->syntax_error = true;
      s.context->header_syntax_error = true;
      return 0;
    }
    default:
      return internal_error("EXPR-1", token);
  }
}

bool is_semicolon(const verifier_token& t) { return t.kind == kTokenPunctuation && t.value == kPunctSemicolon; }

int error_routine(std::uint32_t message, int, const verifier_token& token, const expected_token* expected) {
  builder_state& s = bs();
  int result = -1;
  bool marked = false;
  if (message == 0 && expected != nullptr) {
    switch (expected->kind) {
      case kTokenEnd:
        if (s.context->free_form && is_semicolon(token)) {
          push_back_token(token, kTokenRead);
          return 0;
        }
        message = rpgmsg::kEndExpected;
        result = 1;
        break;
      case kTokenOperand:
        message = rpgmsg::kOperandExpected;
        result = 2;
        break;
      case kTokenPunctuation:
        if (expected->value == kPunctOpen) message = rpgmsg::kOpenParenExpected;
        else if (expected->value == kPunctClose) message = rpgmsg::kCloseParenExpected;
        else if (expected->value == kPunctColon) message = rpgmsg::kColonExpected;
        else return internal_error("EXPR-2", token);
        break;
      case kTokenOperator:
        if (expected->value != kOpEqual) return internal_error("EXPR-3", token);
        message = rpgmsg::kEvalNotComplete;
        break;
      default:
        return internal_error("EXPR-3", token);
    }
  }
  issue_message(message, token.position, token.length, token.statement != 0 ? token.statement : s.context->statement, 0,
                nullptr);
  if (result < 0) {
    switch (message) {
      case 144: result = 5; break;
      case 148: case 179: case 210: result = 2; break;
      case 149: case 308: case 309: result = 3; break;
      case 209: case 1771: result = 0; break;
      case 429: case 485: result = 4; break;
      case 458:
        if ((token.kind == kTokenPunctuation && token.value == kPunctClose) || is_semicolon(token)) {
          result = 5;
          marked = true;
        } else {
          result = 2;
        }
        break;
      case 459: case 1523: case 1698: result = 2; break;
      case 461: case 1735: case 1737: case 1739: case 1772: case 1791: result = 1; break;
      case 1733: case 1736: case 1766: case 1767: case 1769: case 1773: case 1776: result = 2; break;
      case 1740: result = 5; marked = true; break;
      case 1775:
        result = 0;
        s.context->header_syntax_error = true;
        break;
      default:
        result = token.kind == kTokenOperand ? 5 : 3;
        break;
    }
  }
  if (s.context->free_form && is_semicolon(token)) {
    result = 1;
    push_back_token(token, kTokenRead);
  }
  if (result != 0 && ++s.errors >= kErrorLimit) result = 1;
  if (result == 1 || result == 2 || marked) {
    s.context->syntax_error = true;
    s.context->header_syntax_error = true;
  }
  return result;
}

int token_filter(const verifier_token& token) {
  builder_state& s = bs();
  if (token.kind != kTokenPunctuation) return 0;
  if (token.value == kPunctOpen) {
    ++s.balance;
  } else if (token.value == kPunctClose) {
    if (s.balance == 0) {
      error_routine(rpgmsg::kUnmatchedParen, 0, token, nullptr);
      return 1;
    }
    --s.balance;
  }
  return 0;
}

// Reads the statement's tokens. A subfield name after an index
// ("Lines(1).item") qualifies the indexed name before it: it is taken with
// the ")" so that the statement programs see one indexed operand. When the
// subfield has an index of its own ("Orders(n).Lines(1).qty"), the ")" and
// the subfield's "(" read as ":", so that both indexes are read as
// arguments of the one operand.
int read_expression_token(const scan_options& options, verifier_token& token) {
  scanner_state& sc = scanner();
  builder_state& b = bs();
  const bool fresh = !sc.has_pushed;
  const int result = next_token(options, token);
  if (!fresh || result != kTokenRead) return result;
  if (b.indicator_array_read && !(token.kind == kTokenPunctuation && token.value == kPunctOpen))
    mark_indicator_array_referenced();
  b.indicator_array_read = false;
  if (token.kind == kTokenOperand) {
    b.last_name = token.entry != nullptr && token.entry->namelen > 0 && token.entry->type == FIELD_NAME ? token.entry
                                                                                                         : nullptr;
    b.callee_read = token.entry != nullptr && token.entry->namelen > 0 && is_name_kind(token.entry->type) &&
                    token.entry->type != FIELD_NAME;
    return result;
  }
  if (token.kind == kTokenPunctuation && token.value == kPunctOpen) {
    b.index_owners.push_back(b.last_name);
    b.call_parens.push_back(b.callee_read);
    b.last_name = nullptr;
    b.callee_read = false;
    return result;
  }
  b.callee_read = false;
  dict_entry* owner = nullptr;
  if (token.kind == kTokenPunctuation && token.value == kPunctClose && !b.index_owners.empty()) {
    owner = b.index_owners.back();
    b.index_owners.pop_back();
  }
  if (token.kind == kTokenPunctuation && token.value == kPunctClose && !b.call_parens.empty()) b.call_parens.pop_back();
  b.last_name = nullptr;
  if (token.kind != kTokenPunctuation || token.value != kPunctClose) return result;
  int read = 0;
  owner = read_subfields_after_index(owner, false, &read);
  if (read > 0 && scan_char(sc.offset) == '(') {
    // The subfield's own index continues the open list.
    ++sc.offset;
    token.value = kPunctColon;
    b.index_owners.push_back(owner);
    b.call_parens.push_back(false);
  }
  return result;
}

int program_for(std::string_view operation) {
  std::string op(operation.substr(0, operation.find('(')));
  while (!op.empty() && op.back() == ' ') op.pop_back();
  for (char& c : op) c = upper_char(c);
  if (op == "EVAL" || op == "EVALR") return kProgEval;
  if (op == "IF" || op == "ELSEIF" || op == "DOW" || op == "DOU" || op == "WHEN") return kProgCondition;
  if (op == "CALLP") return kProgCallp;
  if (op == "RETURN") return kProgReturn;
  if (op == "FOR") return kProgFor;
  if (op == "ON-ERROR") return kProgOnError;
  return -1;
}

// marks_operands: the stream's references count among the statement's
// operands; an expression that stands for one operand of an operation read
// from fixed slots adds its references after theirs without marking them.
void run_expression_program(int program, expression_context& context, bool scanner_set, bool marks_operands = true) {
  builder_state& s = bs();
  // Made afresh for the statement; the lists keep their storage from the
  // statement before.
  std::vector<frame> frames = std::move(s.frames);
  std::vector<operand_item> stream = std::move(s.stream);
  std::vector<dict_entry*> index_owners = std::move(s.index_owners);
  std::vector<bool> call_parens = std::move(s.call_parens);
  s = builder_state{};
  frames.clear();
  stream.clear();
  index_owners.clear();
  call_parens.clear();
  s.frames = std::move(frames);
  s.stream = std::move(stream);
  s.index_owners = std::move(index_owners);
  s.call_parens = std::move(call_parens);
  s.context = &context;
  if (context.statement == 0) context.statement = current_statement_number();
  s.last_statement = context.statement;
  s.frames.reserve(64);
  if (program < 0) {
    const char* values[] = {"SCFF-1"};
    issue_message(rpgmsg::kInternalError, 0, 0, context.statement, 1, values);
    return;
  }
  if (!scanner_set) init_line_scanner(nullptr, nullptr, kFactor2Start, kFactor2Length, kScanContinued);
  parse_routines routines;
  routines.action = &action_routine;
  routines.operand = &operand_sink;
  routines.error = &error_routine;
  routines.filter = &token_filter;
  routines.read = &read_expression_token;
  // The interpreter's call stack, kept from statement to statement: the
  // interpreter is not re-entered, and it reads only the frames it pushed.
  static parse_frame stack[kParseCallStackSize];
  run_parse_program(expression_programs(), program, stack, kParseCallStackSize, routines);
  for (const operand_item& item : s.stream) append_operand_ref(marks_operands ? item.usage : 0, item.entry, item.span);
}

}  // namespace

void parse_expression_statement(std::string_view operation, expression_context& context, bool scanner_set) {
  run_expression_program(program_for(operation), context, scanner_set);
}

void parse_operand_expression(expression_context& context) {
  run_expression_program(kProgCondition, context, true, false);
}

bool takes_extended_factor2(std::string_view operation) { return program_for(operation) >= 0; }

const std::vector<operand_item>& expression_stream() { return bs().stream; }
int expression_error_count() { return bs().errors; }

// Stand-ins until the owners' definitions are linked in.
__attribute__((weak)) const builtin_record* find_builtin_record(int) { return nullptr; }
__attribute__((weak)) void append_operand_ref(std::uint32_t, dict_entry*, const source_position&) {}
__attribute__((weak)) void complete_definition(dict_entry* entry) {
  if (entry == nullptr || (entry->flags & DEFINED) != 0) return;
  entry->flags |= DEFINED;
  run_deferred_checks(entry);
}

namespace {
std::set<const dict_entry*>& null_capable_fields() { return current_run().part<std::set<const dict_entry*>>(); }
}  // namespace

void note_null_capable(const dict_entry* field) { null_capable_fields().insert(field); }
bool is_null_capable(const dict_entry* field) { return null_capable_fields().count(field) != 0; }

}  // namespace rpgcheck
