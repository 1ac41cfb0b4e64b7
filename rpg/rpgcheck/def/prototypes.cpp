// Prototypes (PR) and procedure interfaces (PI): the return value and the
// parameters of a prototype with their options, and the interface of a
// procedure, whose return value and parameters must agree with its
// prototype's.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/def/defcolumns.h"
#include "rpg/rpgcheck/def/defkeywords.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/def/procspec.h"
#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/scan/extnames.h"
#include "rpg/rpgcheck/scan/fieldparse.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/runcontext.h"
#include "rpg/rpgcheck/core/textcase.h"

namespace rpgcheck {

using namespace defcol;

dict_entry* statement_class();
std::string class_text(const dict_entry* literal);

namespace {

// Parameter options.
constexpr std::uint8_t kOptValue = 0x01, kOptOmit = 0x02, kOptNopass = 0x04, kOptConst = 0x08, kOptNoopt = 0x10,
                       kOptVarsize = 0x20, kOptString = 0x40, kOptRightadj = 0x80;
// Words of OPTIONS in their list order.
constexpr int kWordOmit = 0, kWordNopass = 1, kWordVarsize = 2, kWordString = 3, kWordRightadj = 4;
constexpr std::size_t kMaxProgramParameters = 255;
constexpr std::size_t kMaxProcedureParameters = 399;

struct parameter_record {
  dict_entry* field = nullptr;     // the prototype parameter's (unnamed) field
  dict_entry* pi_field = nullptr;  // the matching interface parameter
  std::uint8_t options = 0;
  std::uint8_t sequence = 0;  // an array parameter's ASCEND 1, DESCEND 2
};

struct prototype_record {
  dict_entry* return_value = nullptr;
  std::vector<parameter_record> parameters;
  std::size_t minimum = 0;
  bool program = false;      // EXTPGM
  bool by_external_name = false;  // EXTPROC naming a procedure (not a Java method)
  std::string external_name;      // the procedure name EXTPROC gives as a literal
  std::string listed_name;        // the program or procedure called, for the external references
  bool name_in_field = false;     // EXTPGM or EXTPROC names a field: known at run time only
  std::string java_method;        // the method a Java prototype names ("<init>" for a constructor)
  bool opdesc = false;
  bool java = false;
  bool is_static = false;    // STATIC: a Java method without an instance
  bool constructor = false;  // a Java constructor (*CONSTRUCTOR)
  dict_entry* java_class = nullptr;  // the class literal of a Java method
  // The literal naming the procedure outside the module: EXTPROC's name, or
  // a Java method's method (with java_class).
  const dict_entry* external_literal = nullptr;
  bool has_interface = false;
  bool main_interface = false;   // the main procedure's interface names it
  bool interface_given = false;  // a PI statement came in the procedure, even one refused
  bool closed = false;
};

struct group_state {
  dict_entry* prototype = nullptr;  // of the open PR or PI
  bool interface = false;
  bool ignore = false;
  std::uint32_t pending = 0;        // the message of the first ignored statement
  std::size_t next = 0;             // the next prototype parameter a PI parameter matches
  bool nopass_seen = false;
  source_position interface_at{};   // columns 24-25 of the PI statement
};

// The prototypes of one run and the group being read (a part of the run
// context).
struct prototype_run {
  std::map<dict_entry*, prototype_record> table;
  group_state group;
};
prototype_run& prototype_part() { return current_run().part<prototype_run>(); }
std::map<dict_entry*, prototype_record>& prototypes() { return prototype_part().table; }

prototype_record* record_of(dict_entry* prototype) {
  auto it = prototypes().find(resolve_alias_entry(prototype));
  return it == prototypes().end() ? nullptr : &it->second;
}

std::string name_text(const dict_entry* e) { return e ? std::string(e->name, e->namelen) : std::string(); }

void report_keyword(std::uint32_t message, int keyword) {
  const source_position& at = definition_keywords().positions[keyword];
  issue_message(message, at.column, at.length, at.statement, 0, nullptr);
}

// The sequence the statement's ASCEND or DESCEND gives: 1, 2, or 0.
std::uint8_t array_sequence_given() {
  const definition_keyword_state& k = definition_keywords();
  return keyword_given(k, kKwAscend) ? 1 : keyword_given(k, kKwDescend) ? 2 : 0;
}

void check_columns(std::uint32_t message) {
  if (!columns_blank(kReservedAt, 1)) report_at(message, kReservedAt, 1);
  if (!columns_blank(kExternalAt, 2)) report_at(message, kExternalAt, 2);
  if (!columns_blank(kFromAt, kFromWidth)) report_at(message, kFromAt, kFromWidth);
}

// Type, length, decimals, keywords and defaults of a return value or a parameter.
void read_columns(int kind) {
  parse_data_type();
  parse_positions(false, nullptr);
  parse_decimal_positions(false);
  parse_definition_keywords(kind);
  check_extproc_parameters();
  apply_type_defaults();
}

std::uint8_t options_of_statement() {
  const definition_keyword_state& k = definition_keywords();
  std::uint8_t o = 0;
  if (keyword_given(k, kKwValue)) o |= kOptValue;
  if (keyword_given(k, kKwConst)) o |= kOptConst;
  if (keyword_given(k, kKwNoopt)) o |= kOptNoopt;
  if (keyword_given(k, kKwOptions)) {
    const std::uint32_t w = k.words[kKwOptions];
    if (w & (1u << kWordOmit)) o |= kOptOmit;
    if (w & (1u << kWordNopass)) o |= kOptNopass;
    if (w & (1u << kWordVarsize)) o |= kOptVarsize;
    if (w & (1u << kWordString)) o |= kOptString;
    if (w & (1u << kWordRightadj)) o |= kOptRightadj;
    // Options that a parameter passed by VALUE, or of its data type, cannot have.
    const int data_class = line_fields().data_class;
    // *NOPASS stays with VALUE: an optional parameter passed by value is valid.
    if ((o & kOptValue) && (o & kOptVarsize)) {
      report_keyword(rpgmsg::kValueOption, kKwOptions);
      o &= static_cast<std::uint8_t>(~kOptVarsize);
    }
    if ((o & kOptString) && ((data_class != CLASS_POINTER && data_class != CLASS_UNKNOWN) ||
                             keyword_given(k, kKwProcptr))) {
      report_keyword(rpgmsg::kStringNotPointer, kKwOptions);
      o &= static_cast<std::uint8_t>(~kOptString);
    }
    if ((o & kOptRightadj) &&
        ((data_class != CLASS_UNKNOWN && data_class != CLASS_CHARACTER && data_class != CLASS_GRAPHIC &&
          data_class != CLASS_UCS2) || keyword_given(k, kKwVarying))) {
      report_keyword(rpgmsg::kRightadjOption, kKwOptions);
      o &= static_cast<std::uint8_t>(~kOptRightadj);
    }
  }
  return o;
}

// Gives a field the attributes of the statement: LIKEDS makes it a
// structure of its own, otherwise the type or LIKE applies.
void apply_statement_attributes(dict_entry*& e, const source_position& at) {
  const definition_keyword_state& k = definition_keywords();
  setup_dimension(e);
  mark_defined_by_definition(e);
  if (keyword_given(k, kKwLikeds) && k.values[kKwLikeds][0]) {
    e->field().shape = SHAPE_AGGREGATE;
    def_info& i = info_of(e);
    add_to_ds_list(e);
    i.likeds_source = k.values[kKwLikeds][0];
    i.likeds_position = k.positions[kKwLikeds];
    handle_likeds(i.likeds_source, e, i.likeds_position, at, 0, 0);
    return;
  }
  apply_type_or_like(e, at);
  field_ccsid(e);
}

bool return_value_described() {
  const definition_line_fields& f = line_fields();
  const definition_keyword_state& k = definition_keywords();
  return f.length_form != 0 || f.length_by_type || keyword_given(k, kKwLike) || keyword_given(k, kKwLikeds);
}

// A return value: an unnamed field marked as such.
dict_entry* make_return_value(const source_position& at) {
  dict_entry* e = fresh_unnamed(false);
  info_of(e).marks |= MARK_RETURN_VALUE;
  apply_statement_attributes(e, at);
  return e;
}

// The text of a definition as the messages show it: type and length, then
// VARYING and DIM.
std::string describe_definition(dict_entry* e) {
  e = resolve_alias_entry(e);
  const field_member& f = e->field();
  std::string text;
  static const char kLetters[] = " ?AG*DTZ*CO";  // by class, numeric apart
  if (f.data_class == CLASS_NUMERIC) {
    static const char kNumeric[] = "SPBLRFIU";
    const char letter = f.intfmt < 8 ? kNumeric[f.intfmt] : 'P';
    text = std::to_string(f.length) + letter;
    if (f.intfmt != FMT_FLOAT) text += " " + std::to_string(f.decimals);
  } else if (f.data_class == CLASS_CHARACTER && f.intfmt == FMT_INDICATOR) {
    text = "1N";
  } else if (f.shape == SHAPE_AGGREGATE) {
    text = std::to_string(f.length) + "A";
  } else if (f.data_class < sizeof kLetters - 1) {
    text = std::to_string(f.length) + kLetters[f.data_class];
  } else {
    text = std::to_string(f.length);
  }
  if (f.intfmt == FMT_VARYING) text += " VARYING";
  if (const def_info* i = find_info(e); i && (f.shape == SHAPE_ARRAY || f.shape == SHAPE_TABLE) && i->dim_count)
    text += " DIM(" + std::to_string(i->dims[0]) + ")";
  // The CCSID of UCS-2 data, and of graphic data when a graphic CCSID is in force.
  if (f.shape != SHAPE_AGGREGATE &&
      (f.data_class == CLASS_UCS2 || (f.data_class == CLASS_GRAPHIC && compile_options().graphic_ccsid_given &&
                                      compile_options().graphic_ccsid != -1)))
    text += " CCSID(" + std::to_string(f.ccsid) + ")";
  return text.substr(0, 54);
}

bool same_definition(dict_entry* a, dict_entry* b) {
  a = resolve_alias_entry(a);
  b = resolve_alias_entry(b);
  const field_member& x = a->field();
  const field_member& y = b->field();
  if (x.shape != y.shape || x.data_class != y.data_class || x.length != y.length) return false;
  switch (x.data_class) {
    case CLASS_NUMERIC:
      if (x.intfmt != y.intfmt || x.decimals != y.decimals) return false;
      break;
    case CLASS_CHARACTER:
    case CLASS_GRAPHIC:
    case CLASS_UCS2: {
      if ((x.intfmt == FMT_VARYING) != (y.intfmt == FMT_VARYING)) return false;
      const def_info* i = find_info(a);
      const def_info* j = find_info(b);
      if (((i ? i->marks : 0) & MARK_NO_ALTSEQ) != ((j ? j->marks : 0) & MARK_NO_ALTSEQ)) return false;
      break;
    }
    case CLASS_DATE:
    case CLASS_TIME:
      if (x.intfmt != y.intfmt || x.separator != y.separator) return false;
      break;
    default:
      break;
  }
  if (x.ccsid != y.ccsid) return false;
  if (x.shape == SHAPE_ARRAY || x.shape == SHAPE_TABLE) {
    const def_info* i = find_info(a);
    const def_info* j = find_info(b);
    if (!i || !j || i->dim_count != j->dim_count) return false;
    for (int d = 0; d < i->dim_count; ++d) {
      if (i->dims[d] != j->dims[d]) return false;
    }
  }
  return true;
}

// Parameter (value 1 = 1) or return value (value 1 = 0) consistency, once
// both are defined.
void check_consistency(dict_entry* pr_field, dict_entry* pi_field, source_position at, source_position,
                       std::int32_t parameter, std::int32_t) {
  dict_entry* a = resolve_alias_entry(pr_field);
  dict_entry* b = resolve_alias_entry(pi_field);
  if (!(a->flags & DEFINED)) {
    queue_deferred_check(check_consistency, "check_parmtype_consistency", a, b, at, nullptr, parameter, 0);
    return;
  }
  if (!(b->flags & DEFINED)) {
    queue_deferred_check(check_consistency, "check_parmtype_consistency", b, a, at, nullptr, parameter, 0);
    return;
  }
  if ((a->flags & IN_ERROR) || (b->flags & IN_ERROR)) return;
  if (same_definition(a, b)) {
    // Objects agree when their classes do too.
    dict_entry* pr = a->def_stmt > b->def_stmt ? b : a;
    dict_entry* pi = pr == a ? b : a;
    const std::string mine = class_text(pr->field().class_reference);
    const std::string theirs = class_text(pi->field().class_reference);
    if (a->field().data_class != CLASS_OBJECT || mine.empty() || theirs.empty() || mine == theirs) return;
    const char* values[] = {mine.c_str(), theirs.c_str()};
    issue_message(parameter ? rpgmsg::kParameterClassDiffers : rpgmsg::kReturnClassDiffers, at.column, at.length,
                  at.statement, 2, values);
    pi->flags |= IN_ERROR;
    return;
  }
  const std::string first = describe_definition(a), second = describe_definition(b);
  const char* values[] = {first.c_str(), second.c_str()};
  issue_message(parameter ? rpgmsg::kParameterDiffers : rpgmsg::kReturnDiffers, at.column, at.length, at.statement, 2,
                values);
  // The queue may have swapped the two; the interface's field is the later one.
  (a->def_stmt > b->def_stmt ? a : b)->flags |= IN_ERROR;
}

void ignored_statement() {
  if (prototype_part().group.pending) {
    report_at(prototype_part().group.pending, kTypeAt, kTypeWidth);
    prototype_part().group.pending = 0;
  }
}

}  // namespace

dict_entry* prototype_return_value(dict_entry* prototype) {
  const prototype_record* r = record_of(prototype);
  return r ? r->return_value : nullptr;
}

std::size_t prototype_parameter_count(dict_entry* prototype) {
  const prototype_record* r = record_of(prototype);
  return r ? r->parameters.size() : 0;
}

std::size_t prototype_minimum_arguments(dict_entry* prototype) {
  const prototype_record* r = record_of(prototype);
  return r ? r->minimum : 0;
}

bool prototype_has_interface(dict_entry* prototype) {
  const prototype_record* r = record_of(prototype);
  return r != nullptr && (r->has_interface || r->interface_given);
}

std::vector<dict_entry*> prototype_interface_parameters(dict_entry* prototype) {
  std::vector<dict_entry*> fields;
  if (const prototype_record* rec = record_of(prototype))
    for (const parameter_record& p : rec->parameters) fields.push_back(p.pi_field);
  return fields;
}

bool prototype_is_java_instance_method(dict_entry* prototype) {
  const prototype_record* r = record_of(prototype);
  return r != nullptr && r->java && !r->is_static && !r->constructor;
}

bool prototype_parameter(dict_entry* prototype, std::size_t index, parameter_passing& out) {
  const prototype_record* r = record_of(prototype);
  if (r == nullptr || index >= r->parameters.size()) return false;
  const parameter_record& p = r->parameters[index];
  out.field = p.field;
  out.by_value = (p.options & kOptValue) != 0;
  out.by_const = (p.options & kOptConst) != 0;
  out.omit = (p.options & kOptOmit) != 0;
  out.varsize = (p.options & kOptVarsize) != 0;
  out.string = (p.options & kOptString) != 0;
  out.noopt = (p.options & kOptNoopt) != 0;
  return true;
}

bool prototype_by_external_name(dict_entry* prototype, std::string* external_name) {
  const prototype_record* r = record_of(prototype);
  if (r == nullptr || !r->by_external_name) return false;
  if (external_name != nullptr) *external_name = r->external_name;
  return true;
}

bool prototype_external_literals(dict_entry* prototype, const dict_entry*& name, const dict_entry*& java_class) {
  const prototype_record* r = record_of(prototype);
  name = r != nullptr ? r->external_literal : nullptr;
  java_class = name != nullptr && r->java ? r->java_class : nullptr;
  return name != nullptr;
}

bool prototype_java_method(dict_entry* prototype, std::string& class_name, std::string& method,
                           const dict_entry** class_literal) {
  const prototype_record* r = record_of(prototype);
  if (r == nullptr || !r->java || r->java_class == nullptr || r->java_method.empty()) return false;
  class_name = r->java_class->type == CHAR_LITERAL ? literal_value(r->java_class) : std::string();
  method = r->java_method;
  if (class_literal != nullptr) *class_literal = r->java_class;
  return !class_name.empty();
}

std::string prototype_listed_name(dict_entry* prototype) {
  const prototype_record* r = record_of(prototype);
  return r != nullptr ? r->listed_name : std::string();
}

bool prototype_is_program(dict_entry* prototype) {
  const prototype_record* r = record_of(prototype);
  return r != nullptr && r->program;
}

dict_entry* main_procedure_prototype() {
  for (auto& [prototype, record] : prototypes())
    if (record.main_interface) return prototype;
  return nullptr;
}

// ---- Java methods --------------------------------------------------------

// The class that CLASS(*JAVA:'...') of the current statement names.
dict_entry* statement_class() {
  const definition_keyword_state& k = definition_keywords();
  if (!keyword_given(k, kKwClass) || k.counts[kKwClass] < 2 || !k.values[kKwClass][1]) return nullptr;
  return resolve_alias_entry(k.values[kKwClass][1]);
}

std::string class_text(const dict_entry* literal) {
  return literal != nullptr && literal->type == CHAR_LITERAL ? literal_value(literal) : std::string();
}

// Whether Java can take or give the field, and whether it is a Java
// primitive (numeric, an indicator, or one character).
bool java_type_check(dict_entry* e, bool& primitive) {
  const field_member& f = resolve_alias_entry(e)->field();
  const bool array = f.shape == SHAPE_ARRAY || f.shape == SHAPE_TABLE;
  primitive = false;
  switch (f.data_class) {
    case CLASS_NUMERIC:
      primitive = true;
      return f.intfmt == FMT_FLOAT || f.intfmt == FMT_INTEGER;
    case CLASS_CHARACTER:
    case CLASS_UCS2:
      if (f.intfmt == FMT_INDICATOR) {
        primitive = true;
        return true;
      }
      primitive = f.length == 1 && f.intfmt != FMT_VARYING;
      return !array || f.length == 1;
    case CLASS_DATE:
    case CLASS_TIME:
    case CLASS_TIMESTAMP: return !array;
    case CLASS_OBJECT: return true;
    default: return false;
  }
}

// A parameter of a Java method: a type Java has, primitives by VALUE and
// nothing else by VALUE. Gives the options as they stand after the check.
std::uint8_t check_java_parm(dict_entry* field, std::uint8_t options, const source_position& at) {
  dict_entry* e = resolve_alias_entry(field);
  if (!(e->flags & DEFINED) || e->field().shape == SHAPE_AGGREGATE) return options;
  bool primitive = false;
  if (!java_type_check(e, primitive)) {
    issue_message(rpgmsg::kJavaParameterType, at.column, at.length, at.statement, 0, nullptr);
    return options;
  }
  const bool array = e->field().shape == SHAPE_ARRAY || e->field().shape == SHAPE_TABLE;
  if ((options & kOptValue) && (array || !primitive)) {
    if (keyword_given(definition_keywords(), kKwValue)) report_keyword(rpgmsg::kJavaValueRefused, kKwValue);
    else issue_message(rpgmsg::kJavaValueRefused, at.column, at.length, at.statement, 0, nullptr);
    options &= static_cast<std::uint8_t>(~kOptValue);
  } else if (!(options & kOptValue) && primitive && !array) {
    issue_message(rpgmsg::kJavaValueNeeded, at.column, at.length, at.statement, 0, nullptr);
    options |= kOptValue;
  }
  return options;
}

void check_java_retval(dict_entry* value, const source_position& at) {
  dict_entry* e = resolve_alias_entry(value);
  if (!(e->flags & DEFINED) || e->field().shape == SHAPE_AGGREGATE) return;
  bool primitive = false;
  if (!java_type_check(e, primitive))
    issue_message(rpgmsg::kJavaReturnType, at.column, at.length, at.statement, 0, nullptr);
}

// An object field of the method's class, for a constructor's missing return
// value and for the instance a method is called on.
dict_entry* object_of_class(dict_entry* java_class) {
  dict_entry* e = fresh_unnamed(false);
  field_member& f = e->field();
  f.data_class = CLASS_OBJECT;
  f.length = 4;
  f.byte_size = 4;
  f.class_reference = java_class;
  complete_definition(e);
  return e;
}

// A constructor returns an object of its own class.
void check_java_constructor(dict_entry* prototype, prototype_record& rec, const source_position& at) {
  const definition_keyword_state& k = definition_keywords();
  const source_position& where = k.positions[kKwExtproc];
  if (rec.return_value == nullptr) {
    issue_message(rpgmsg::kJavaConstructorReturn, where.column, where.length, where.statement, 0, nullptr);
    rec.return_value = object_of_class(rec.java_class);
    return;
  }
  dict_entry* value = resolve_alias_entry(rec.return_value);
  if (!(value->flags & DEFINED)) return;
  if (value->field().data_class != CLASS_OBJECT || value->field().shape != SHAPE_SCALAR) {
    issue_message(rpgmsg::kJavaConstructorReturn, where.column, where.length, where.statement, 0, nullptr);
    prototype->flags |= IN_ERROR;
    return;
  }
  dict_entry* given = value->field().class_reference;
  if (given == nullptr) {
    value->field().class_reference = rec.java_class;
  } else if (rec.java_class != nullptr && class_text(given) != class_text(rec.java_class)) {
    const std::string name = name_text(prototype);
    const std::string mine = class_text(rec.java_class);
    const std::string theirs = class_text(given);
    const char* values[] = {name.c_str(), mine.c_str(), theirs.c_str()};
    issue_message(rpgmsg::kJavaConstructorClass, at.column, at.length, at.statement, 3, values);
  }
}

// EXTPGM names the program by a character field (known at run time) or by
// a character or hexadecimal literal holding a valid library/object name;
// anything else is refused, and the prototype then calls a procedure of its
// own name. An operand not yet defined is judged once it is.
void setup_extpgm(dict_entry* operand, dict_entry* prototype, source_position at, source_position, std::int32_t,
                  std::int32_t) {
  dict_entry* e = resolve_alias_entry(operand);
  prototype_record* rec = record_of(prototype);
  if (e == nullptr || rec == nullptr) return;
  if (e->type == CONSTANT_NAME && e->constant().literal != nullptr) e = resolve_alias_entry(e->constant().literal);
  if (!(e->flags & DEFINED) && e->type != CHAR_LITERAL && e->type != HEX_LITERAL && e->type != NUMERIC_LITERAL &&
      (e->flags & IN_ERROR) == 0) {
    queue_deferred_check(setup_extpgm, "setup_extpgm", e, prototype, at, nullptr, 0, 0);
    return;
  }
  if (e->flags & IN_ERROR) return;
  bool accepted = false;
  if (e->type == FIELD_NAME) {
    accepted = e->field().data_class == CLASS_CHARACTER && e->field().shape != SHAPE_AGGREGATE;
  } else if (e->type == CHAR_LITERAL || e->type == HEX_LITERAL) {
    accepted = split_literal_object_name(e, nullptr) == 0;
  }
  if (accepted) return;
  issue_message(rpgmsg::kExtpgmCharacterLiteralNameCharacter, at.column, at.length, at.statement, 0, nullptr);
  rec->program = false;
  rec->name_in_field = false;
  rec->listed_name = name_text(prototype);
}

// EXTPROC names the procedure by a character or hexadecimal literal (or a
// constant of one) or by a procedure pointer; anything else is refused with
// its name, and the prototype then calls a procedure of its own name. An
// operand not yet defined is judged once it is.
void setup_extproc(dict_entry* operand, dict_entry* prototype, source_position at, source_position, std::int32_t,
                   std::int32_t) {
  dict_entry* written = resolve_alias_entry(operand);
  prototype_record* rec = record_of(prototype);
  if (written == nullptr || rec == nullptr || (written->flags & IN_ERROR)) return;
  // A word written with "*" (other than a linkage word) was refused with its own message.
  if (written->type == FIGURATIVE_NAME || (written->namelen > 0 && written->name[0] == '*')) return;
  dict_entry* e = written;
  if (e->type == CONSTANT_NAME && e->constant().literal != nullptr) e = resolve_alias_entry(e->constant().literal);
  const bool literal = e->type == CHAR_LITERAL || e->type == HEX_LITERAL || e->type == NUMERIC_LITERAL;
  if (!literal && !(e->flags & DEFINED)) {
    queue_deferred_check(setup_extproc, "setup_extproc", e, prototype, at, nullptr, 0, 0);
    return;
  }
  if (e->type == CHAR_LITERAL || e->type == HEX_LITERAL) {
    // The name a literal gives is the module's external name: blank is
    // refused, a library is dropped.
    external_name_list names;
    external_name_node* node = nullptr;
    if (intern_external_name(e, &at, false, names, &node) != 0) prototype->flags |= IN_ERROR;
    else if (node != nullptr && e->type == CHAR_LITERAL) rec->listed_name = node->name;
    return;
  }
  if (e->type == FIELD_NAME && e->field().data_class == CLASS_PROCPTR) return;
  const std::string name = name_text(written);
  const char* values[] = {name.c_str()};
  issue_message(rpgmsg::kExtprocMethod, at.column, at.length, at.statement, 1, values);
  rec->by_external_name = false;
  rec->name_in_field = false;
  rec->external_name.clear();
  rec->listed_name = name_text(prototype);
}

void define_prototype(std::uint32_t message) {
  clear_line(message);
  prototype_part().group = group_state{};
  check_columns(rpgmsg::kPrColumns);
  std::string name;
  int column = 0, width = 0;
  const int r = read_name(name, column, width);
  const source_position at = columns(column, width);
  dict_entry* e = nullptr;
  if (r != kNameGiven) {
    report_at(r == kNameBlank ? rpgmsg::kNameMissing : rpgmsg::kBadNameSyntax, kNameAt, kNameWidth);
  } else {
    e = resolve_alias_entry(lookup_symbol(name.c_str(), static_cast<std::uint16_t>(name.size()), PROTOTYPE_NAME));
  }
  read_columns(kKindPrototype);
  const definition_keyword_state& k = definition_keywords();
  if (e && ((e->flags & DEFINED) || ((e->flags & DECLARED) && e->type != PROTOTYPE_NAME))) {
    issue_message(rpgmsg::kNameDefined, at.column, at.length, at.statement, 0, nullptr);
    prototype_part().group.ignore = true;
    prototype_part().group.pending = 0;
    return;
  }
  if (e && e->type != PROTOTYPE_NAME) e = change_entry_kind(e, PROTOTYPE_NAME);
  if (!e) {
    prototype_part().group.ignore = true;
    return;
  }
  declare(e, at);
  prototype_record& rec = prototypes()[e];
  rec = prototype_record{};
  rec.program = keyword_given(k, kKwExtpgm);
  rec.opdesc = keyword_given(k, kKwOpdesc);
  rec.java = keyword_given(k, kKwExtproc) && k.counts[kKwExtproc] == 3;
  rec.is_static = keyword_given(k, kKwStatic);
  if (rec.java) {
    rec.constructor = k.extproc_constructor;
    rec.java_class = k.values[kKwExtproc][1] ? resolve_alias_entry(k.values[kKwExtproc][1]) : nullptr;
    dict_entry* method = k.values[kKwExtproc][2] ? resolve_alias_entry(k.values[kKwExtproc][2]) : nullptr;
    if (rec.constructor) rec.java_method = "<init>";
    else if (method != nullptr && method->type == CHAR_LITERAL) rec.java_method = literal_value(method);
    if (!rec.constructor && method != nullptr && method->type == CHAR_LITERAL && rec.java_class != nullptr &&
        rec.java_class->type == CHAR_LITERAL)
      rec.external_literal = method;
    if (keyword_given(k, kKwOpdesc)) report_keyword(rpgmsg::kJavaOpdesc, kKwOpdesc);
  }
  if (keyword_given(k, kKwExtproc) && !rec.java && k.extproc_linkage != 3) {
    rec.by_external_name = true;
    // The name follows the linkage word *CL, *CWIDEN or *CNOWIDEN.
    const int at = k.extproc_linkage == 2 ? 1 : 0;
    const dict_entry* value = k.counts[kKwExtproc] > at ? k.values[kKwExtproc][at] : nullptr;
    if (value != nullptr) value = resolve_alias_entry(const_cast<dict_entry*>(value));
    if (value != nullptr && value->type == CHAR_LITERAL) {
      rec.external_name = literal_value(value);
      rec.external_literal = value;
    }
  }
  // What the prototype calls: the literal of EXTPGM or EXTPROC, else its
  // own name; a Java method is named by its class.
  if (!rec.java) {
    const int keyword = rec.program ? kKwExtpgm : kKwExtproc;
    const int at_value = !rec.program && k.extproc_linkage == 2 ? 1 : 0;
    dict_entry* value =
        keyword_given(k, keyword) && k.counts[keyword] > at_value ? k.values[keyword][at_value] : nullptr;
    if (value != nullptr) value = resolve_alias_entry(value);
    if (value != nullptr && value->type == CONSTANT_NAME && value->constant().literal != nullptr)
      value = resolve_alias_entry(value->constant().literal);
    rec.name_in_field = value != nullptr && value->type == FIELD_NAME;
    if (value != nullptr && value->type == CHAR_LITERAL) {
      rec.listed_name = literal_value(value);
      while (!rec.listed_name.empty() && rec.listed_name.back() == ' ') rec.listed_name.pop_back();
    } else if (value == nullptr) {
      rec.listed_name = std::string(e->name, e->namelen);
    }
  }
  if (return_value_described()) {
    rec.return_value = make_return_value(at);
    if (dict_entry* cls = statement_class()) rec.return_value->field().class_reference = cls;
    // An object says its class (a Java constructor's is its method's).
    if (rec.return_value->field().data_class == CLASS_OBJECT && !keyword_given(k, kKwClass) &&
        !keyword_given(k, kKwLike) && !(rec.java && rec.constructor))
      report_at(rpgmsg::kObjectWithoutClass, kDataTypeAt, 1);
    if (rec.program) report_keyword(rpgmsg::kProgramReturnValue, kKwExtpgm);
    if (rec.java && !rec.constructor) check_java_retval(rec.return_value, at);
  } else {
    for (int w : {kKwDim, kKwCcsid, kKwAltseq}) {
      if (keyword_given(k, w)) report_keyword(rpgmsg::kReturnValueNeeded, w);
    }
  }
  if (keyword_given(k, kKwStatic) && !rec.java) report_keyword(rpgmsg::kStaticNotJava, kKwStatic);
  if (rec.java && rec.constructor) check_java_constructor(e, rec, at);
  redefine_entry_kind(e, PROTOTYPE_NAME, at, 0);
  prototype_part().group.prototype = e;
  if (rec.program && k.counts[kKwExtpgm] > 0 && k.values[kKwExtpgm][0] != nullptr)
    setup_extpgm(k.values[kKwExtpgm][0], e, k.value_positions[kKwExtpgm][0], {}, 0, 0);
  // The name of EXTPROC follows the linkage word *CL, *CWIDEN or *CNOWIDEN.
  const int extproc_at = k.extproc_linkage == 2 ? 1 : 0;
  if (keyword_given(k, kKwExtproc) && !rec.java && k.extproc_linkage != 3 && k.counts[kKwExtproc] > extproc_at &&
      k.values[kKwExtproc][extproc_at] != nullptr)
    setup_extproc(k.values[kKwExtproc][extproc_at], e, k.value_positions[kKwExtproc][extproc_at], {}, 0, 0);
  // A Java instance method is called on an object of its class: a hidden
  // first parameter passed by VALUE.
  if (rec.java && !rec.is_static && !rec.constructor) {
    dict_entry* instance = object_of_class(rec.java_class);
    instance->field().item_flags |= ITEM_PARAMETER;
    rec.parameters.push_back({instance, nullptr, kOptValue});
  }
}

// *VARSIZE passes less than the parameter's length: of a string (not an
// indicator), an array or a structure; a type still to come is taken.
bool varsize_allowed(dict_entry* field) {
  dict_entry* e = resolve_alias_entry(field);
  if (!(e->flags & DEFINED)) return true;
  const field_member& f = e->field();
  if (f.shape != SHAPE_SCALAR) return true;
  switch (f.data_class) {
    case CLASS_CHARACTER: return f.intfmt != FMT_INDICATOR;
    case CLASS_GRAPHIC:
    case CLASS_UCS2:
    case CLASS_UNKNOWN: return true;
    default: return false;
  }
}

// The options of a parameter whose type comes from a definition further
// down (LIKE): judged once it is defined, with the parameter number and the
// prototype's name; a refused option is dropped.
void check_pr_options(dict_entry* field, dict_entry* prototype, source_position at, source_position,
                      std::int32_t index, std::int32_t) {
  prototype_record* rec = record_of(prototype);
  dict_entry* e = resolve_alias_entry(field);
  if (rec == nullptr || e == nullptr || index < 0 || static_cast<std::size_t>(index) >= rec->parameters.size()) return;
  if (!(e->flags & DEFINED)) return;
  parameter_record& p = rec->parameters[static_cast<std::size_t>(index)];
  const field_member& f = e->field();
  const std::string number = std::to_string(index + 1);
  const std::string name = name_text(prototype);
  const char* values[] = {number.c_str(), name.c_str()};
  const bool strings = f.shape == SHAPE_SCALAR && (f.data_class == CLASS_CHARACTER || f.data_class == CLASS_GRAPHIC ||
                                                   f.data_class == CLASS_UCS2);
  // *RIGHTADJ's message names no parameter.
  auto refuse = [&](std::uint8_t option, std::uint32_t message) {
    const int count = message == rpgmsg::kRightadjOption ? 0 : 2;
    issue_message(message, at.column, at.length, at.statement, count, count ? values : nullptr);
    p.options &= static_cast<std::uint8_t>(~option);
  };
  if ((p.options & kOptVarsize) && !varsize_allowed(e)) refuse(kOptVarsize, rpgmsg::kVarsizeNotString);
  if ((p.options & kOptString) && f.data_class != CLASS_POINTER) refuse(kOptString, rpgmsg::kStringNotPointer);
  if ((p.options & kOptRightadj) && (!strings || f.intfmt == FMT_VARYING || f.intfmt == FMT_INDICATOR))
    refuse(kOptRightadj, rpgmsg::kRightadjOption);
}

void define_pr_parameter(std::uint32_t message) {
  clear_line(message);
  check_columns(rpgmsg::kParameterColumns);
  check_definition_name(true);
  read_columns(kKindParameter);
  if (prototype_part().group.ignore || !prototype_part().group.prototype) {
    ignored_statement();
    return;
  }
  prototype_record& rec = *record_of(prototype_part().group.prototype);
  std::uint8_t options = options_of_statement();
  if ((options & kOptValue) && rec.program) report_keyword(rpgmsg::kProgramValue, kKwValue);
  const std::size_t limit = rec.program ? kMaxProgramParameters : kMaxProcedureParameters;
  if (rec.parameters.size() >= limit) {
    report_at(rec.program ? rpgmsg::kTooManyProgramParameters : rpgmsg::kProcedureParameters, kNameAt, kNameWidth);
    prototype_part().group.ignore = true;
    return;
  }
  if (prototype_part().group.nopass_seen && !(options & kOptNopass)) {
    report_at(rpgmsg::kAfterNopass, kNameAt, kNameWidth);
    options |= kOptNopass;
  }
  if ((options & kOptNopass) && !prototype_part().group.nopass_seen) {
    prototype_part().group.nopass_seen = true;
    rec.minimum = rec.parameters.size();
  }
  const source_position at = columns(kNameAt, kNameWidth);
  dict_entry* field = fresh_unnamed(false);
  field->field().item_flags |= ITEM_PARAMETER;
  apply_statement_attributes(field, at);
  if (dict_entry* cls = statement_class()) field->field().class_reference = cls;
  if (field->field().data_class == CLASS_OBJECT && !keyword_given(definition_keywords(), kKwClass) &&
      !keyword_given(definition_keywords(), kKwLike))
    report_at(rpgmsg::kObjectWithoutClass, kDataTypeAt, 1);
  if (rec.java && (options & (kOptOmit | kOptNopass))) {
    report_keyword(rpgmsg::kJavaOmitNopass, kKwOptions);
    options &= static_cast<std::uint8_t>(~(kOptOmit | kOptNopass));
  }
  if (rec.java) options = check_java_parm(field, options, at);
  if ((options & kOptVarsize) && !varsize_allowed(field)) {
    const std::string number = std::to_string(rec.parameters.size() + 1);
    const std::string name = name_text(prototype_part().group.prototype);
    const char* values[] = {number.c_str(), name.c_str()};
    const source_position& where = definition_keywords().positions[kKwOptions];
    issue_message(rpgmsg::kVarsizeNotString, where.column, where.length, where.statement, 2, values);
    options &= static_cast<std::uint8_t>(~kOptVarsize);
  }
  const bool by_value = (options & (kOptValue | kOptConst)) != 0;
  if ((options & kOptString) && !by_value) {
    report_keyword(rpgmsg::kStringOption, kKwOptions);
    options &= static_cast<std::uint8_t>(~kOptString);
  }
  if ((options & kOptRightadj) && (!by_value || keyword_given(definition_keywords(), kKwVarying))) {
    report_keyword(rpgmsg::kRightadjOption, kKwOptions);
    options &= static_cast<std::uint8_t>(~kOptRightadj);
  }
  rec.parameters.push_back({field, nullptr, options, array_sequence_given()});
  if ((options & (kOptVarsize | kOptString | kOptRightadj)) && !(resolve_alias_entry(field)->flags & DEFINED)) {
    queue_deferred_check(check_pr_options, "check_pr_options", resolve_alias_entry(field), prototype_part().group.prototype,
                         definition_keywords().positions[kKwOptions], nullptr,
                         static_cast<std::int32_t>(rec.parameters.size() - 1), 0);
  }
}

void close_prototype() {
  if (prototype_record* rec =
          prototype_part().group.prototype ? record_of(prototype_part().group.prototype) : nullptr) {
    if (!prototype_part().group.nopass_seen) rec->minimum = rec->parameters.size();
    rec->closed = true;
  }
  prototype_part().group = group_state{};
}

namespace {

// The object name the module is made under: the run's member, upper-cased,
// when it is a valid object name (a local file whose name is not one, such
// as "ART201-Work.rpgle", gives none).
std::string module_object_name() {
  const std::string name = upper(state().member);
  if (name.empty() || name.size() > static_cast<std::size_t>(kObjectNameLength)) return {};
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool letter = (c >= 'A' && c <= 'Z') || c == '$' || c == '#' || c == '@';
    if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '_'))) return {};
  }
  return name;
}

}  // namespace

void define_interface(std::uint32_t message) {
  clear_line(message);
  prototype_part().group = group_state{};
  prototype_part().group.interface = true;
  prototype_part().group.interface_at = columns(kTypeAt, kTypeWidth);
  check_columns(rpgmsg::kPiColumns);
  std::string name;
  int column = 0, width = 0;
  const int r = read_name(name, column, width);
  if (r != kNameGiven && r != kNameBlank) report_at(rpgmsg::kBadOptionalName, kNameAt, kNameWidth);
  read_columns(kKindInterface);
  const definition_keyword_state& k = definition_keywords();
  dict_entry* scope = get_current_scope();
  dict_entry* prototype = nullptr;
  if (scope) {
    if (prototype_record* given = record_of(scope)) given->interface_given = true;
    // In a subprocedure the interface belongs to the procedure's prototype.
    if (r == kNameGiven && name != name_text(scope)) {
      report_at(rpgmsg::kInterfaceName, column, width);
      prototype_part().group.ignore = true;
      return;
    }
    prototype = scope;
  } else {
    // The main procedure's interface.
    if (compile_options().nomain) {
      report_at(rpgmsg::kMainInNomain, kTypeAt, kTypeWidth);
      prototype_part().group.ignore = true;
      return;
    }
    if (r != kNameGiven) {
      report_at(rpgmsg::kMainNoName, kNameAt, kNameWidth);
      prototype_part().group.ignore = true;
      return;
    }
    prototype = find_symbol(name.c_str(), static_cast<std::uint16_t>(name.size()), PROTOTYPE_NAME);
    if (!prototype || !record_of(prototype)) {
      // The program's interface stands without a prototype, as the host's
      // later releases allow: its parameters have nothing to agree with,
      // and a program returns no value.
      if (return_value_described()) {
        report_at(rpgmsg::kMainReturnValue, kToAt, kReservedAt - kToAt);
        prototype_part().group.ignore = true;
      }
      return;
    }
  }
  prototype_record* rec = record_of(prototype);
  if (!rec) {
    // A procedure without a prototype: nothing to agree with; the
    // interface describes its return value.
    prototype_part().group.prototype = nullptr;
    if (return_value_described()) note_interface_return_value(make_return_value(columns(column, width)));
    return;
  }
  if (rec->has_interface) {
    report_at(rpgmsg::kSecondInterface, kTypeAt, kTypeWidth);
    prototype_part().group.ignore = true;
    return;
  }
  rec->has_interface = true;
  prototype_part().group.prototype = prototype;
  if (!scope) {
    // The main procedure is the program itself: its name is known when the
    // program is made, not read from a field.
    if (rec->name_in_field) {
      report_at(rpgmsg::kMainExternalName, column, width);
      prototype_part().group.ignore = true;
      return;
    }
    // A procedure prototype calls the module by its own object name.
    const std::string module = module_object_name();
    if (!module.empty() && !rec->program && !rec->java && !rec->listed_name.empty() && rec->listed_name != module) {
      const char* values[] = {module.c_str()};
      issue_message(rpgmsg::kMainModuleName, static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(width), stmt(), 1,
                    values);
      prototype_part().group.ignore = true;
      return;
    }
    rec->main_interface = true;
    if (rec->return_value) {
      report_at(rpgmsg::kMainReturnValue, kToAt, kReservedAt - kToAt);
      prototype_part().group.ignore = true;
      return;
    }
    for (const parameter_record& p : rec->parameters) {
      if (p.options & kOptValue) {
        report_at(rpgmsg::kMainValueParameter, kNameAt, kNameWidth);
        prototype_part().group.ignore = true;
        return;
      }
    }
  }
  if (rec->opdesc && !keyword_given(k, kKwOpdesc)) report_at(rpgmsg::kOpdescMissing, 43, 37);
  if (rec->java && rec->is_static && !keyword_given(k, kKwStatic)) report_at(rpgmsg::kJavaStaticInterface, 43, 37);
  // The interface takes OPDESC and STATIC only when its prototype does.
  if (!rec->opdesc && keyword_given(k, kKwOpdesc)) report_keyword(rpgmsg::kOpdescWithoutPrototype, kKwOpdesc);
  if (!rec->is_static && keyword_given(k, kKwStatic)) report_keyword(rpgmsg::kStaticWithoutPrototype, kKwStatic);
  // The hidden instance parameter of a Java method matches at once.
  if (rec->java && !rec->is_static && !rec->constructor && !rec->parameters.empty()) {
    rec->parameters[0].pi_field = rec->parameters[0].field;
    prototype_part().group.next = 1;
  }
  const bool described = return_value_described();
  const source_position at = columns(kNameAt, kNameWidth);
  if (described && !rec->return_value) {
    report_at(rpgmsg::kReturnNotInPr, kToAt, kReservedAt - kToAt);
  } else if (described) {
    dict_entry* value = make_return_value(at);
    if (dict_entry* cls = statement_class()) value->field().class_reference = cls;
    check_consistency(rec->return_value, value, at, {}, 0, 0);
  } else if (rec->return_value && scope) {
    report_at(rpgmsg::kReturnMissing, kTypeAt, kTypeWidth);
  }
  if (!described) {
    for (int w : {kKwDim, kKwCcsid}) {
      if (keyword_given(k, w)) report_keyword(rpgmsg::kReturnValueNeeded, w);
    }
  }
}

void define_pi_parameter(std::uint32_t message) {
  clear_line(message);
  check_columns(rpgmsg::kParameterColumns);
  source_position at{};
  dict_entry* e = declare_definition_name(false, false, "", FIELD_NAME, at);
  line_fields().entry = e;
  read_columns(kKindParameter);
  e->field().item_flags |= ITEM_PARAMETER;
  std::uint8_t options = options_of_statement();
  if (options & kOptConst) e->field().item_flags |= ITEM_CONST_PARAMETER;
  apply_statement_attributes(e, at);
  if (dict_entry* cls = statement_class()) e->field().class_reference = cls;
  if (prototype_part().group.ignore) {
    ignored_statement();
    return;
  }
  prototype_record* rec = prototype_part().group.prototype ? record_of(prototype_part().group.prototype) : nullptr;
  if (!rec) return;
  if (prototype_part().group.next >= rec->parameters.size()) {
    report_at(rpgmsg::kExtraParameter, kNameAt, kNameWidth);
    prototype_part().group.ignore = true;
    return;
  }
  parameter_record& p = rec->parameters[prototype_part().group.next++];
  p.pi_field = e;
  const definition_keyword_state& k = definition_keywords();
  struct option_check {
    std::uint8_t bit;
    int keyword;
    std::uint32_t message;
  };
  for (const option_check& c : {option_check{kOptValue, kKwValue, rpgmsg::kValueDiffers},
                                option_check{kOptConst, kKwConst, rpgmsg::kConstDiffers},
                                option_check{kOptNoopt, kKwNoopt, rpgmsg::kNooptDiffers}}) {
    if ((options & c.bit) == (p.options & c.bit)) continue;
    if (options & c.bit) report_keyword(c.message, c.keyword);
    else report_at(c.message, kNameAt, kNameWidth);
    options = static_cast<std::uint8_t>((options & ~c.bit) | (p.options & c.bit));
  }
  if (p.options & kOptConst) e->field().item_flags |= ITEM_CONST_PARAMETER;
  if (p.options & kOptNoopt) info_of(e).marks |= MARK_NOOPT;
  if ((options & kOptString) && !(options & (kOptValue | kOptConst))) report_keyword(rpgmsg::kStringOption, kKwOptions);
  if ((options & kOptVarsize) && !varsize_allowed(e)) {
    const std::string number = std::to_string(prototype_part().group.next);
    const std::string name = name_text(prototype_part().group.prototype);
    const char* values[] = {number.c_str(), name.c_str()};
    const source_position& where = k.positions[kKwOptions];
    issue_message(rpgmsg::kVarsizeNotString, where.column, where.length, where.statement, 2, values);
  }
  constexpr std::uint8_t kMustAgree = kOptOmit | kOptNopass | kOptVarsize | kOptString;
  if ((options & kMustAgree) != (p.options & kMustAgree)) {
    if (k.met[kKwOptions]) report_keyword(rpgmsg::kOptionsDiffer, kKwOptions);
    else report_at(rpgmsg::kOptionsDiffer, kNameAt, kNameWidth);
  }
  if (array_sequence_given() != p.sequence) {
    const int keyword = keyword_given(k, kKwAscend) ? kKwAscend : kKwDescend;
    if (k.met[keyword]) report_keyword(rpgmsg::kSequenceDiffers, keyword);
    else report_at(rpgmsg::kSequenceDiffers, kNameAt, kNameWidth);
  }
  check_consistency(p.field, e, at, {}, 1, 0);
}

void close_interface() {
  if (!prototype_part().group.ignore && prototype_part().group.prototype) {
    if (prototype_record* rec = record_of(prototype_part().group.prototype);
        rec && prototype_part().group.next < rec->parameters.size()) {
      const source_position& at = prototype_part().group.interface_at;
      issue_message(rpgmsg::kMissingParameters, at.column, at.length, at.statement, 0, nullptr);
    }
  }
  prototype_part().group = group_state{};
}

}  // namespace rpgcheck
