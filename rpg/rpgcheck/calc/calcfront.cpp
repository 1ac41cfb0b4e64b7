#include "rpg/rpgcheck/calc/calcfront.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/textcase.h"
#include "rpg/rpgcheck/scan/tokens.h"

namespace rpgcheck {
namespace {

// The operation field of a fixed-form calculation: columns 26-35.
constexpr int kOperationStart = 25;
constexpr int kOperationLength = 10;
// A free-form statement: columns 8-80.
constexpr int kFreeStart = 7;
constexpr int kFreeLength = 73;
// Extended factor 2: columns 36-80.
constexpr int kFactor2At = 35;
constexpr int kFactor2Width = 45;

// Operations that may stand in a free-form statement.
constexpr const char* kFreeOperations[] = {
    "ACQ",     "BEGSR",   "CALLP",    "CHAIN",    "CLEAR",     "CLOSE",    "COMMIT",   "DATA-GEN", "DATA-INTO",
    "DEALLOC", "DELETE",  "DOU",      "DOW",      "DSPLY",     "DUMP",     "ELSE",     "ELSEIF",   "ENDDO",
    "ENDFOR",  "ENDIF",   "ENDMON",   "ENDSL",    "ENDSR",     "EVAL",     "EVAL-CORR", "EVALR",   "EXCEPT",
    "EXFMT",   "EXSR",    "FEOD",     "FOR",      "FORCE",     "IF",       "IN",       "ITER",     "LEAVE",
    "LEAVESR", "MONITOR", "NEXT",     "ON-ERROR", "OPEN",      "OTHER",    "OUT",      "POST",     "READ",
    "READC",   "READE",   "READP",    "READPE",   "REL",       "RESET",    "RETURN",   "ROLBK",    "SELECT",
    "SETGT",   "SETLL",   "SORTA",    "TEST",     "UNLOCK",    "UPDATE",   "WHEN",     "WRITE",    "XML-INTO",
    "XML-SAX",
};

// The operation without its extenders: "EVAL(H)" -> "EVAL".
std::string base_operation(const std::string& word) {
  std::string op = upper(word.substr(0, word.find('(')));
  while (!op.empty() && op.back() == ' ') op.pop_back();
  return op;
}

// Compound assignments (+=, -=, *=, /=, **=) are not read by the expression
// programs; such statements are left to the operand checks.
bool has_compound_assignment(const scanner_state& s) {
  bool quoted = false;
  for (int i = s.offset; i + 1 < s.length; ++i) {
    const char c = scan_char(i);
    if (c == '\'') quoted = !quoted;
    const bool arithmetic = c == '+' || c == '-' || c == '*' || c == '/';
    if (!quoted && arithmetic && scan_char(i + 1) == '=') return true;
    if (!quoted && c == ';') break;
  }
  return false;
}

bool parsed_here(const std::string& op, bool return_value_known) {
  if (!takes_extended_factor2(op)) return false;
  return op != "RETURN" || return_value_known;
}

}  // namespace

bool read_operation_word(int& position, int& length) {
  scanner_state& s = scanner();
  int at = s.offset;
  while (at < s.length && scan_char(at) == ' ') ++at;
  const int from = at;
  // The whole first word: a name such as IN08 is no operation IN.
  while (at < s.length) {
    const char c = scan_char(at);
    const bool digit = at > from && std::isdigit(static_cast<unsigned char>(c)) != 0;
    if (c == 0 || !(alpha_char(c) || digit || special_name_char(c) ||
                    std::strchr("-()_", c) != nullptr))
      break;
    ++at;
    if (c == ')') break;
  }
  if (at == from) return false;
  position = from;
  length = at - from;
  return true;
}

bool is_free_form_operation(const std::string& word) {
  // Asked once for every free-form statement.
  static const std::unordered_set<std::string_view> operations(std::begin(kFreeOperations), std::end(kFreeOperations));
  return operations.count(word) != 0;
}

bool check_expression_statement(expression_context& context, bool return_value_known) {
  context.statement = current_statement_number();
  if (!is_free_form_statement()) {
    const std::string field(state().line + kOperationStart, kOperationLength);
    const std::string op = base_operation(field);
    if (!parsed_here(op, return_value_known)) return false;
    // A compound assignment is left to the operand checks here as in free form.
    if (op == "EVAL" || op == "EVALR") {
      init_line_scanner(nullptr, nullptr, kFactor2At, kFactor2Width, kScanField);
      if (has_compound_assignment(scanner())) return false;
    }
    context.free_form = false;
    parse_expression_statement(op, context, false);
    return true;
  }
  init_line_scanner(nullptr, nullptr, kFreeStart, kFreeLength, kScanFreeForm);
  int position = 0;
  int length = 0;
  context.free_form = true;
  if (!read_operation_word(position, length)) {
    // A target that does not begin with a letter ("*INLR = *ON",
    // "%LEN(x) = 5") begins an assignment.
    if (has_compound_assignment(scanner())) return false;
    parse_expression_statement("EVAL", context, true);
    return true;
  }
  const std::string word(state().line + kFreeStart + position, static_cast<std::size_t>(length));
  std::string op = base_operation(word);
  if (is_free_form_operation(op)) {
    if (!parsed_here(op, return_value_known)) return false;
    // Only letters in parentheses are extenders: "if(a = b)" opens the
    // expression with its "(".
    const std::size_t open = word.find('(');
    const bool extenders = open == std::string::npos ||
        (word.back() == ')' && std::all_of(word.begin() + static_cast<long>(open) + 1, word.end() - 1,
                                           [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }));
    scanner().offset = position + (extenders ? length : static_cast<int>(open));
  } else {
    // No operation code: an assignment.
    op = "EVAL";
  }
  if (has_compound_assignment(scanner())) return false;
  parse_expression_statement(op, context, true);
  return true;
}

}  // namespace rpgcheck
