// Procedure specifications: the begin (B) and end (E) lines of subprocedures,
// their columns, their order, the name on an end line and the EXPORT keyword.
#include "rpg/rpgcheck/def/procspec.h"

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/core/intermediate.h"
#include "rpg/rpgcheck/scan/operandblocks.h"
#include "rpg/rpgcheck/scan/extnames.h"
#include "rpg/rpgcheck/scan/fieldparse.h"
#include "rpg/rpgcheck/scan/keywords.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/textcase.h"
#include "rpg/rpgcheck/core/runcontext.h"
#include "rpg/rpgcheck/scan/tokens.h"

namespace rpgcheck {

namespace {

// Positions counted from 0.
constexpr int kNameAt = 6, kNameWidth = 15;
constexpr int kGapAt = 21, kGapWidth = 2;
constexpr int kBeginEndAt = 23;
constexpr int kReservedAt = 24, kReservedWidth = 19;
constexpr int kKeywordsAt = 43, kKeywordsWidth = 37;
constexpr int kLastColumn = 80;

struct procedure_state {
  bool open = false;                // a subprocedure is open
  std::uint32_t begin_statement = 0;
  std::string name;                 // upper-case name of the open procedure; empty when unnamed
  dict_entry* prototype = nullptr;  // of the open procedure, when its name was accepted
  dict_entry* interface_return = nullptr;  // described by the interface of a procedure without prototype
  bool handling_end = false;        // the specification being handled is an E line
  std::set<std::string> begun;      // names that began a procedure in this run
  struct exported_procedure {
    std::string name, external_name;
    // The literals of the external name (the name, a Java method's class).
    const dict_entry* name_literal = nullptr;
    const dict_entry* class_literal = nullptr;
  };
  std::vector<exported_procedure> exported;  // in source order
  std::string pending_name;  // leading parts of a long name from lines ending with "..."
  std::uint32_t main_monitor_total = 0;  // the main procedure has no entry of its own
};

procedure_state& ps() {
  static procedure_state s;
  return s;
}

void report(std::uint32_t message, int column, int length) {
  issue_message(message, static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(length),
                current_statement_number(), 0, nullptr);
}

// The upper-cased name of columns 7-21: 1 a name, 2 blank, 3 anything else.
// Text after the name in its field draws RNF0289.
bool name_character(unsigned char c) { return std::isalnum(c) || special_name_char(static_cast<char>(c)) || c == '_'; }

// A line that holds only a part of a long name followed by "..." in columns
// 7-80: the part (upper-cased) waits for the procedure's own line.
bool name_continuation_line(std::string& part) {
  int i = kNameAt;
  while (i < kLastColumn && line_char(i) == ' ') ++i;
  const int from = i;
  while (i < kLastColumn && name_character(static_cast<unsigned char>(line_char(i)))) ++i;
  if (i == from || (ps().pending_name.empty() && std::isdigit(static_cast<unsigned char>(line_char(from))))) return false;
  if (i + 3 > kLastColumn || line_char(i) != '.' || line_char(i + 1) != '.' || line_char(i + 2) != '.') return false;
  if (i + 3 < kLastColumn && !columns_blank(i + 3, kLastColumn - i - 3)) return false;
  part.clear();
  for (int c = from; c < i; ++c) part += static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(c))));
  return true;
}

int read_procedure_name(std::string& name) {
  name = ps().pending_name;
  ps().pending_name.clear();
  const bool continued = !name.empty();
  int i = 0;
  while (i < kNameWidth && line_char(kNameAt + i) == ' ') ++i;
  if (i == kNameWidth) return continued ? 1 : 2;
  const auto first = static_cast<unsigned char>(line_char(kNameAt + i));
  if (continued ? !name_character(first) : !(std::isalpha(first) || special_name_char(static_cast<char>(first))))
    return 3;
  int j = i;
  for (; j < kNameWidth; ++j) {
    const auto c = static_cast<unsigned char>(line_char(kNameAt + j));
    if (!name_character(c)) break;
    name += static_cast<char>(std::toupper(c));
  }
  if (j < kNameWidth && !columns_blank(kNameAt + j, kNameWidth - j))
    report(rpgmsg::kExtraText, kNameAt + j, kNameWidth - j);
  return 1;
}

void on_export(int, const source_position& span) {
  if (ps().handling_end) issue_message(rpgmsg::kExportOnEnd, span.column, span.length, span.statement, 0, nullptr);
}

// Parses the keyword area; gives whether EXPORT was given without error.
bool parse_procedure_keywords() {
  static const char* const kNames[] = {"EXPORT"};
  static const keyword_set set{rpgmsg::kNotProcedureKeyword, rpgmsg::kProcKeywordRepeated, kKeywordsAt,
                               kKeywordsWidth, 1, kNames};
  static const keyword_descriptor descriptors[] = {{0, on_export, 0, 0, kParamNone, 0, nullptr}};
  static const keyword_handlers handlers{rpgmsg::kNotProcedureKeyword, 1, -1, descriptors};
  if (columns_blank(kKeywordsAt, kKeywordsWidth)) return false;
  init_line_scanner(nullptr, nullptr, kKeywordsAt, kKeywordsWidth, kScanContinued);
  std::uint16_t seen[1] = {0}, errors[1] = {0};
  source_position spans[1] = {};
  parse_keyword_area(set, handlers, seen, errors, spans);
  return seen[0] != 0 && errors[0] == 0;
}

bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The export of a procedure just begun: a procedure called by external name
// is exported even without EXPORT; two exported procedures may not share an
// external name, and none may have the module's name.
void export_procedure(bool export_given) {
  // The keyword area may have read ahead: messages go to the begin line.
  procedure_state& s = ps();
  if (s.prototype == nullptr) return;
  std::string external;
  const bool by_external = prototype_by_external_name(s.prototype, &external);
  const dict_entry* name_literal = nullptr;
  const dict_entry* class_literal = nullptr;
  prototype_external_literals(s.prototype, name_literal, class_literal);
  if (!export_given) {
    if (by_external) {
      issue_message(rpgmsg::kExportedByExternalName, kNameAt, kNameWidth, s.begin_statement, 0, nullptr);
      s.exported.push_back({s.name, external, name_literal, class_literal});
    }
    return;
  }
  // A Java method by its class and method is the procedure "Java_" class
  // "_" method.
  if (name_literal != nullptr) {
    for (const auto& other : s.exported) {
      if (other.name_literal == nullptr ||
          !external_names_equal_entries(other.name_literal, other.class_literal, name_literal, class_literal))
        continue;
      const char* values[] = {s.name.c_str(), other.name.c_str()};
      issue_message(rpgmsg::kSameExternalName, kNameAt, kNameWidth, s.begin_statement, 2, values);
      return;
    }
  }
  if (same_name(s.name, state().member)) {
    issue_message(rpgmsg::kExportHasModuleName, kNameAt, kNameWidth, s.begin_statement, 0, nullptr);
    return;
  }
  s.exported.push_back({s.name, external, name_literal, class_literal});
}

void end_open_procedure() {
  procedure_state& s = ps();
  if (!s.open) return;
  // Parameters or a return value are received through a procedure interface.
  if (s.prototype != nullptr && !prototype_has_interface(s.prototype) &&
      (prototype_parameter_count(s.prototype) > 0 || prototype_return_value(s.prototype) != nullptr))
    issue_message(rpgmsg::kNoInterface, 0, 0, s.begin_statement, 0, nullptr);
  if (procedure_return_value() != nullptr && !return_value_given())
    issue_message(rpgmsg::kReturnWithoutValue, 0, 0, s.begin_statement, 0, nullptr);
  s.prototype = nullptr;
  s.interface_return = nullptr;
  close_procedure_scope();
  s.open = false;
  s.name.clear();
}

// The begin and end lines of a procedure are references to its name.
void reference_procedure_name(const std::string& name) {
  if (!xref_wanted() || name.empty()) return;
  dict_entry* e = find_global_symbol(name.c_str(), static_cast<std::uint16_t>(name.size()), PROTOTYPE_NAME);
  if (e != nullptr) add_xref_reference(e, current_statement_number(), XREF_PLAIN);
}

// A field that can never name a procedure: a based field, an *IN
// indicator, or a special word standing for a field (*DATE, UDATE ...).
bool cannot_name_procedure(dict_entry* e) {
  if (e == nullptr || e->type != FIELD_NAME) return false;
  const field_member& f = e->field();
  if (f.basing_pointer != nullptr) return true;
  if (e->namelen > 0 && e->name[0] == '*' && (f.item_flags & ITEM_NAMED_INDICATOR) != 0) return true;
  return (f.item_flags & ITEM_SPECIAL_WORD) != 0;
}

void begin_named_procedure(int name_kind, const std::string& name) {
  procedure_state& s = ps();
  s.open = true;
  s.begin_statement = current_statement_number();
  s.name.clear();
  s.prototype = nullptr;
  s.interface_return = nullptr;
  clear_return_value_given();
  if (name_kind != 1) {
    report(rpgmsg::kNoProcedureName, kNameAt, kNameWidth);
    return;
  }
  if (!s.begun.insert(name).second) {
    report(rpgmsg::kProcedureTwice, kNameAt, kNameWidth);
    return;
  }
  s.name = name;
  // A procedure is the body of a prototype defined before it, or, as the
  // host's later releases allow, stands without one (its interface then
  // describes it) when its name names nothing else.
  dict_entry* e = find_global_symbol(name.c_str(), static_cast<std::uint16_t>(name.size()), PROTOTYPE_NAME);
  if (e == nullptr || (e->flags & (DEFINED | DECLARED)) == 0) return;  // unknown, or only used so far
  if (e->type != PROTOTYPE_NAME)
    report(cannot_name_procedure(e) ? rpgmsg::kNoProcedureName : rpgmsg::kNotAPrototype, kNameAt, kNameWidth);
  else if (prototype_is_program(e))
    report(rpgmsg::kPrototypeForProgram, kNameAt, kNameWidth);  // the procedure still begins
  else
    s.prototype = e;
}

}  // namespace

void reset_procedure_state() { ps() = procedure_state{}; }

bool inside_subprocedure() { return ps().open; }

void emit_procedure_record(int kind, int flag, dict_entry* prototype) {
  std::uint8_t r[kProcedureRecordSize] = {};
  const std::uint32_t statement = current_statement_number();
  const auto kind16 = static_cast<std::uint16_t>(kind);
  const auto flag16 = static_cast<std::uint16_t>(flag);
  const std::uint32_t reference = entry_reference(prototype);
  std::memcpy(r, &statement, sizeof statement);
  std::memcpy(r + kProcedureRecordKind, &kind16, sizeof kind16);
  std::memcpy(r + kProcedureRecordFlag, &flag16, sizeof flag16);
  std::memcpy(r + kProcedureRecordPrototype, &reference, sizeof reference);
  emit_intermediate_record(r, sizeof r, kind);
}

void emit_open_procedure_record(int kind) {
  const procedure_state& s = ps();
  const bool named = s.open && !s.name.empty();
  emit_procedure_record(kind, kind == kRecordProcedureBegin && named ? 1 : 0, s.open ? s.prototype : nullptr);
}

bool procedure_returns_value() { return procedure_return_value() != nullptr; }

dict_entry* procedure_return_value() {
  const procedure_state& s = ps();
  if (!s.open) return nullptr;
  return s.prototype != nullptr ? prototype_return_value(s.prototype) : s.interface_return;
}

void note_interface_return_value(dict_entry* value) {
  procedure_state& s = ps();
  if (s.open && s.prototype == nullptr) s.interface_return = value;
}

void add_to_monitor_total(std::uint32_t depth) {
  procedure_state& s = ps();
  // A procedure whose name was refused has no entry to keep it.
  if (!s.open) s.main_monitor_total += depth;
  else if (s.prototype != nullptr) s.prototype->proto().monitor_total += depth;
}

std::uint32_t monitor_total(dict_entry* procedure) {
  if (procedure == nullptr) return ps().main_monitor_total;
  return procedure->type == PROTOTYPE_NAME ? procedure->proto().monitor_total : 0;
}

bool procedure_in_module(const dict_entry* prototype) {
  if (prototype == nullptr || prototype->namelen == 0) return false;
  std::string name(prototype->name, prototype->namelen);
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return ps().begun.count(name) != 0;
}

std::vector<std::string> exported_procedure_names() {
  std::vector<std::string> names;
  for (const auto& p : ps().exported) {
    std::string name = p.external_name.empty() ? p.name : p.external_name;
    if (p.external_name.empty())
      for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    names.push_back(name);
  }
  return names;
}

void handle_procedure_statement() {
  procedure_state& s = ps();
  if (std::string part; name_continuation_line(part)) {
    s.pending_name += part;
    return;
  }
  std::string name;
  const int name_kind = read_procedure_name(name);
  if (!columns_blank(kGapAt, kGapWidth)) report(rpgmsg::kColumnsNotBlank, kGapAt, kGapWidth);
  if (!columns_blank(kReservedAt, kReservedWidth)) report(rpgmsg::kColumnsNotBlank, kReservedAt, kReservedWidth);
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(kBeginEndAt))));
  bool begin = letter == 'B';
  if (letter != 'B' && letter != 'E') {
    report(rpgmsg::kBeginEndInvalid, kBeginEndAt, 1);
    begin = !s.open;
  }
  s.handling_end = !begin;
  if (begin) {
    if (s.open) {
      issue_message(rpgmsg::kProcedureNotEnded, 0, 0, s.begin_statement, 0, nullptr);
      end_open_procedure();
    }
    begin_named_procedure(name_kind, name);
    // The dictionary scope of the new procedure.
    if (letter == 'B') note_procedure_begin(name_kind == 1 ? name : std::string());
    if (name_kind == 1) reference_procedure_name(name);
    export_procedure(parse_procedure_keywords());
    return;
  }
  if (!s.open) {
    report(rpgmsg::kEndWithoutBegin, kBeginEndAt, 1);
    parse_procedure_keywords();
    return;
  }
  if (name_kind != 2 && (name_kind != 1 || name != s.name)) report(rpgmsg::kEndNameDiffers, kNameAt, kNameWidth);
  else if (name_kind == 1) reference_procedure_name(name);
  parse_procedure_keywords();
  end_open_procedure();
}

void finish_procedures() {
  procedure_state& s = ps();
  if (!s.open) return;
  issue_message(rpgmsg::kProcedureNotEnded, 0, 0, s.begin_statement, 0, nullptr);
  end_open_procedure();
}

return_value_run& return_value_run_part() { return current_run().part<return_value_run>(); }

bool return_value_given() { return return_value_run_part().given; }
void clear_return_value_given() { return_value_run_part().given = false; }

}  // namespace rpgcheck
