// Search arguments against the keys of files, and the file operands of
// input and output operations.
#include "rpg/rpgcheck/op/searchargs.h"

#include <string>
#include <vector>

#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/file/filespec.h"
#include "rpg/rpgcheck/input/inputspec.h"
#include "rpg/rpgcheck/def/lengthutils.h"
#include "rpg/rpgcheck/listing/listing.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/op/opchecks.h"
#include "rpg/rpgcheck/calc/opclasses.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/scan/tokens.h"

namespace rpgcheck {

namespace {

constexpr int kOpcChain = 33, kOpcDelete = 43, kOpcReade = 124, kOpcReadpe = 126, kOpcSetgt = 134, kOpcSetll = 135,
              kOpcUpdate = 151, kOpcWrite = 159;
constexpr int kKeyListKind = 7;
constexpr char kNullInputOnly = '2', kNullUserControl = '3';

// The error bits are shared by the checks of one operation: a bit set by one check makes later
// ones pass over that operand instead of reporting it again.
bool reported(const operand_check_state& s, std::uint32_t bit) { return (s.error_bits & bit) != 0; }
bool is_defined(const dict_entry* e) { return e != nullptr && (e->flags & DEFINED) != 0; }
bool is_file(const dict_entry* e) { return e != nullptr && e->type == FILE_NAME; }

void report_plain(std::uint32_t message, const operand_span& span) {
  issue_message(message, span.column, span.length, span.statement, 0, nullptr);
}
void report_values(std::uint32_t message, const operand_span& span, std::vector<std::string> values) {
  // `texts` holds pointers into `values`, which is taken by value and so outlives the
  // issue_message call.
  std::vector<const char*> texts;
  for (const std::string& v : values) texts.push_back(v.c_str());
  issue_message(message, span.column, span.length, span.statement, static_cast<int>(texts.size()), texts.data());
}
// The statement being checked, without a column.
operand_span statement_span() { return operand_span{current_statement_number(), 0, 0}; }

std::string statement_value(std::uint32_t statement) { return std::to_string(srcstmt_number(statement)); }

// The key list of a record format, or of the file's first record format.
const format_key* key_list_of(dict_entry* file, dict_entry* factor2, dict_entry** format) {
  dict_entry* f = resolve_alias_entry(factor2);
  // A format named in factor 2 takes precedence over the file's first format. The choice can be
  // null when the file has no formats, and `format` is then set to null too, so callers must allow
  // for that.
  dict_entry* chosen = f != nullptr && f->type == FORMAT_NAME ? f : file_of(file).formats;
  if (format != nullptr) *format = chosen;
  return chosen != nullptr ? format_of(chosen).keys : nullptr;
}

// Whether a record format's description marks key fields: a format whose
// key list is not there although its fields name keys has not had its keys
// delivered, and nothing is judged from it.
bool format_names_keys(dict_entry* format) {
  if (format == nullptr || format->type != FORMAT_NAME) return false;
  for (const format_field_node* x = format_of(format).fields; x != nullptr; x = x->next)
    if (x->key_field) return true;
  return false;
}

// Whether the file's description was read (its formats are known).
bool description_known(dict_entry* file) {
  // Checks that depend on external keys ask this first, so that a description that could not be
  // read does not lead to follow-up messages.
  const file_member& f = file_of(file);
  return f.external && !f.description_missing && f.formats != nullptr;
}

bool is_special_word(const dict_entry* e) { return e != nullptr && e->type == FIGURATIVE_NAME; }

// The attributes a key field and an argument are compared with.
struct key_attributes {
  int type;
  std::uint32_t length;
  int decimals;
  std::int32_t ccsid;
};

bool is_varying_field(dict_entry* e) { return e != nullptr && e->type == FIELD_NAME && e->field().intfmt == FMT_VARYING; }

// Gives the varying counterpart of the three text classes and returns any other class unchanged.
int varying_type(int data_class) {
  switch (data_class) {
    case CLASS_CHARACTER: return kTypeVarchar;
    case CLASS_GRAPHIC: return kTypeVargraphic;
    case CLASS_UCS2: return kTypeVarucs2;
    default: return data_class;
  }
}

// The key field's and the argument's attributes after the conversions of
// the comparison: binary keys under EXTBININT, float keys and arguments,
// varying-length keys and arguments.
void derive_attributes(const format_key* key, dict_entry* operand, key_attributes& k, key_attributes& a) {
  // The caller must have checked key->field and filled `a` with type, length and decimals. `k` is
  // filled here, and both are then adjusted so that compare_key_attributes can test for plain
  // equality.
  const format_field_node& kf = *key->field;
  k = key_attributes{kf.data_class, kf.length, kf.decimals, kf.ccsid};
  dict_entry* e = resolve_alias_entry(operand);
  if (compile_options().extbinint && kf.data_class == CLASS_NUMERIC && kf.intfmt == FMT_BINARY && kf.decimals == 0) {
    // The binary key is measured in digits: 5 for up to 4, otherwise 10. A shorter argument is
    // raised to that, so 3 digits match a 5-digit key, while an argument of 7 digits keeps its
    // length and differs.
    k.length = kf.length <= 4 ? 5 : 10;
    if (a.length < k.length) a.length = k.length;
  }
  const bool float_argument = entry_is_float(e);
  // Digits and decimals of a float key say nothing about fit, so the argument takes them over and
  // only its type can still differ.
  if (kf.data_class == CLASS_NUMERIC && kf.intfmt == FMT_FLOAT) {
    a.length = k.length;
    a.decimals = k.decimals;
  } else if (float_argument) {
    a.type = kTypeFloat;
    a.length = k.length;
    a.decimals = k.decimals;
  }
  if (is_varying_field(e)) a.type = varying_type(e->field().data_class);
  const bool varying_key = kf.format_code == FMT_VARYING || kf.intfmt == FMT_VARYING;
  if (varying_key && (kf.data_class == CLASS_CHARACTER || kf.data_class == CLASS_GRAPHIC || kf.data_class == CLASS_UCS2)) {
    k.type = varying_type(kf.data_class);
    // A converted varying key carries 2 extra bytes in its length, which must come off before the
    // argument is measured. A length of 22 becomes 20; an argument of 15 is then raised to 20 and
    // fits, while one of 25 still differs.
    if ((kf.field_flags & kFieldConverted) && k.length >= 2) k.length -= 2;
    // A fixed-length argument of the same class is accepted for a varying key by giving it the
    // varying type.
    if (a.type == kf.data_class) a.type = k.type;
    if (a.length < k.length) a.length = k.length;
  }
  // The argument's CCSID is taken from the entry itself, which is why callers can pass 0 for it.
  a.ccsid = entry_ccsid(e);
}

bool converted(const format_key* key) { return (key->field->field_flags & kFieldConverted) != 0; }

// A class outside 1 to 31 yields 0, which matches no class mask and also keeps the shift in range.
int key_type_class_bit(int data_class) { return data_class > 0 && data_class < 32 ? (1 << data_class) : 0; }

}  // namespace

// Returns 0 when the argument fits, 1 for a different length, 2 for type, 3 for decimals and 4 for
// CCSID. The callers turn these numbers into messages, so they must change together. The first
// difference found decides, with type tested before length.
int compare_key_attributes(int key_type, std::uint32_t key_length, int key_decimals, std::int32_t key_ccsid,
                           int operand_type, std::uint32_t operand_length, int operand_decimals,
                           std::int32_t operand_ccsid, bool converted_flag) {
  // These values mean that there is no CCSID to hold the other side to, so a pair with one of them
  // is not compared.
  auto no_ccsid = [](std::int32_t c) { return c == 0 || c == 65535 || c < 0; };
  switch (key_type) {
    case CLASS_NUMERIC:
      if (operand_type != key_type) return 2;
      if (operand_length != key_length) return 1;
      return operand_decimals != key_decimals ? 3 : 0;
    case CLASS_GRAPHIC:
    case CLASS_UCS2:
    case kTypeVargraphic:
    case kTypeVarucs2:
      if (operand_type == key_type) {
        if (operand_length != key_length) return 1;
        if (!no_ccsid(key_ccsid) && !no_ccsid(operand_ccsid) && key_ccsid != operand_ccsid) return 4;
        return 0;
      }
      // A converted double-byte key takes a character argument of twice its length, as the key
      // counts characters of two bytes: a key of 10 needs 20.
      if (operand_type == CLASS_CHARACTER && converted_flag) return operand_length != 2 * key_length ? 1 : 0;
      return 2;
    case CLASS_DATE:
    case CLASS_TIME:
    case CLASS_TIMESTAMP:
      // Date, time and timestamp arguments of the same type fit whatever their length. A character
      // argument is accepted for a converted key only, and then its length must be equal.
      if (operand_type == key_type) return 0;
      if (operand_type == CLASS_CHARACTER && converted_flag) return operand_length != key_length ? 1 : 0;
      return 2;
    default:
      if (operand_type != key_type) return 2;
      return operand_length != key_length ? 1 : 0;
  }
}

int file_key_type(dict_entry* file) {
  if (!is_file(file)) return kKeyRecordNumber;
  const file_member& f = file_of(file);
  const file_details& d = details_of(file);
  // An external file is keyed by its format's fields or by record number. The finer key types
  // below are reached only by program-described indexed files.
  if (f.external) return d.ra_type == kRaK ? kKeyFormatFields : kKeyRecordNumber;
  if (d.organisation != kOrgIndexed) return kKeyRecordNumber;
  switch (d.ra_type) {
    case kRaP: return kKeyPacked;
    case kRaD: return kKeyDate;
    case kRaT: return kKeyTime;
    case kRaZ: return kKeyTimestamp;
    case kRaG: return kKeyGraphic;
    case kRaF: return kKeyNumeric;
    default: return kKeyCharacter;
  }
}

// Gives the argument's length in bytes, for comparison with the key length of a program-described
// file. An operand that is null or of a type not listed counts as 1.
std::uint32_t key_operand_length(dict_entry* operand, dict_entry* file, int mode) {
  dict_entry* e = resolve_alias_entry(operand);
  std::uint32_t length = 1;
  if (e != nullptr) {
    switch (e->type) {
      case FIELD_NAME: {
        const field_member& f = e->field();
        length = f.length;
        // A double-byte field counts two bytes per character, and a varying one adds 2 bytes after
        // the doubling: a varying graphic field of 10 gives 22.
        if (f.data_class == CLASS_GRAPHIC || f.data_class == CLASS_UCS2) length *= 2;
        if (f.intfmt == FMT_VARYING) length += 2;
        break;
      }
      case CHAR_LITERAL: length = entry_char_length(e); break;
      case HEX_LITERAL:
      case GRAPHIC_LITERAL:
      case UCS2_LITERAL:
      case DATE_LITERAL:
      case TIME_LITERAL:
      case TIMESTAMP_LITERAL: length = literal_byte_length(e); break;
      case NUMERIC_LITERAL: length = entry_char_length(e); break;
      case FIGURATIVE_CONSTANT:
        // A figurative constant takes on the length of the key it is compared with. Setting the
        // mode to 1 keeps that length, already in bytes, from being converted as a digit count at
        // the end.
        length = is_file(file) ? static_cast<std::uint32_t>(details_of(file).key_length) : 1;
        mode = 1;
        break;
      default: break;
    }
  }
  // In mode 2 the length is a digit count and is turned into the bytes of a packed number, two
  // digits a byte plus the sign: 7 digits give 4 and 8 give 5.
  return mode == 2 ? length / 2 + 1 : length;
}

// Returns 1 when the operation cannot go on with its operands and 0 otherwise, setting the
// matching bit in state.error_bits. The file is settled first, then the forms without a real
// argument, then the argument by the file's key type.
int check_search_argument(operand_check_state& state, dict_entry* factor1, const operand_span& factor1_span,
                          dict_entry* factor2, const operand_span& factor2_span, dict_entry* file) {
  dict_entry* f = resolve_alias_entry(file);
  // An unusable file ends the check without a message from here. The factor 2 bit is still set, so
  // that later checks pass over the file.
  if (reported(state, kErrFactor2) || factor2 == nullptr || !is_file(f) || !is_defined(f) || file_in_error(f)) {
    state.error_bits |= kErrFactor2;
    return 1;
  }
  dict_entry* a = resolve_alias_entry(factor1);
  const int op = state.operation;
  const bool reade = op == kOpcReade || op == kOpcReadpe;
  const bool star_key = is_special_word(a) && entry_name(a) == "*KEY";
  // With factor 1 left out or *KEY, there is no argument to compare, so the operation needs no
  // more than a key list. Its absence is reported only when the description was read and no field
  // is marked as a key.
  if (reade && (a == nullptr || star_key)) {
    dict_entry* format = nullptr;
    if (description_known(f) && key_list_of(f, factor2, &format) == nullptr && !format_names_keys(format)) {
      report_values(rpgmsg::kNoKeyList, factor2_span, {entry_name(resolve_alias_entry(factor2))});
      state.error_bits |= kErrFactor2;
      return 1;
    }
    return 0;
  }
  if (reported(state, kErrFactor1) || a == nullptr) return 0;
  // *START and *END position a file by either SETLL or SETGT.
  if ((op == kOpcSetll || op == kOpcSetgt) && is_special_word(a)) return 0;
  // Every refusal of the argument from here on goes through this helper, so the message and the
  // factor 1 bit stay together.
  auto fail = [&](std::uint32_t message, std::vector<std::string> values) {
    report_values(message, factor1_span, std::move(values));
    state.error_bits |= kErrFactor1;
    return 1;
  };
  const std::string name = entry_name(a);
  dict_entry* v = constant_value(a);  // a named constant is judged by its value
  const file_member& fm = file_of(f);
  // A key list needs the key fields of an external description, so this is decided before the key
  // type is looked at.
  if (a->type == kKeyListKind && !fm.external) return fail(rpgmsg::kKeyListProgramFile, {name, entry_name(f)});
  const int key_type = file_key_type(f);
  // The classes come from the operand as written, while float, decimals and length are taken from
  // the constant's value `v`.
  const std::uint32_t classes = type_class_mask(a);
  const bool is_float = entry_is_float(v);
  // An operand without a known class passes these tests. What becomes of it is decided at the end
  // of the function.
  auto has = [&](std::uint32_t bits) { return classes == 0 || (classes & bits) != 0; };
  switch (key_type) {
    case kKeyRecordNumber: {
      // *LOVAL is refused as a record number even though a figurative constant may count as
      // numeric.
      const bool loval = v->type == FIGURATIVE_CONSTANT && entry_code(v) == kFigLoval;
      if (!has(kClassBitNumeric) || loval) return fail(rpgmsg::kReadeSpecialWord, {name});
      if (is_float) return fail(rpgmsg::kArgumentFloat, {name});
      if (entry_decimals(v) > 0) return fail(rpgmsg::kArgumentDecimals, {name});
      break;
    }
    case kKeyCharacter:
    case kKeyPacked:
      // Both key kinds accept character or numeric arguments. A float is accepted only if its
      // class mask includes character too.
      if (!has(kClassBitCharacter | kClassBitNumeric) || (is_float && !(classes & kClassBitCharacter)))
        return fail(rpgmsg::kReadeSpecialWord, {name});
      break;
    case kKeyNumeric:
      if (!has(kClassBitNumeric)) return fail(rpgmsg::kReadeSpecialWord, {name});
      break;
    case kKeyDate:
      if (!has(kClassBitDate)) return fail(rpgmsg::kArgumentDateClass, {name, "DATE"});
      break;
    case kKeyTime:
      if (!has(kClassBitTime)) return fail(rpgmsg::kArgumentDateClass, {name, "TIME"});
      break;
    case kKeyTimestamp:
      if (!has(kClassBitTimestamp)) return fail(rpgmsg::kArgumentDateClass, {name, "TIMESTAMP"});
      break;
    case kKeyGraphic:
      if (!has(kClassBitGraphic)) return fail(rpgmsg::kArgumentDateClass, {name, "GRAPHIC"});
      break;
    // External keys are judged field by field there, and the length test below does not apply to
    // them.
    case kKeyFormatFields: return check_key_list_argument(state, a, classes, factor2, f);
    default: break;
  }
  if (key_type == kKeyCharacter || key_type == kKeyPacked || key_type == kKeyGraphic) {
    const std::uint32_t length = key_operand_length(v, f, key_type);
    const std::uint32_t key_length = static_cast<std::uint32_t>(details_of(f).key_length);
    // CHAIN and DELETE need the full key, while the other operations accept a shorter one. With a
    // key length of 10, an argument of 8 passes for SETLL but not for CHAIN; 12 fails for both. A
    // key length of 0 turns the test off.
    const bool exact = op == kOpcChain || op == kOpcDelete;
    if (key_length != 0 && (exact ? length != key_length : length > key_length))
      return fail(rpgmsg::kArgumentLength, {name});
  }
  // A name without a known class is reported where it is (not) defined.
  if (classes == 0 && (is_defined(a) || a->type != FIELD_NAME)) return fail(rpgmsg::kReadeSpecialWord, {name});
  return 0;
}

// Checks the argument against the key fields of an external file. A field or literal is compared
// with the first key field, a figurative constant with each key field, and a key list pairwise.
// Without a readable description it returns 0.
int check_key_list_argument(operand_check_state& state, dict_entry* factor1, std::uint32_t factor1_classes,
                            dict_entry* factor2, dict_entry* file) {
  dict_entry* f = resolve_alias_entry(file);
  if (!description_known(f)) return 0;
  dict_entry* f2 = resolve_alias_entry(factor2);
  dict_entry* format = nullptr;
  const format_key* keys = key_list_of(f, f2, &format);
  // For a named format the number of keys is bounded by the list itself, so the limit is merely a
  // high number. For a file name its own key count applies.
  int limit = f2 != nullptr && f2->type == FORMAT_NAME ? 9999 : file_of(f).key_count;
  if (keys == nullptr) {
    // The fields mark keys but no list is present, so there is nothing to judge the argument by
    // and no error is raised.
    if (format_names_keys(format)) return 0;
    issue_message(limit == 0 ? rpgmsg::kNoKeyFields : rpgmsg::kNoKeyList, 0, 0, current_statement_number(), 0,
                  nullptr);
    state.error_bits |= kErrFactor2;
    return 1;
  }
  // A file without a key count is given the length of the key list, since the loops below would
  // otherwise end at once.
  if (limit == 0)
    for (const format_key* k = keys; k != nullptr; k = k->next) ++limit;
  dict_entry* a = constant_value(factor1);  // a named constant is judged by its value
  const std::string name = entry_name(resolve_alias_entry(factor1));
  // Reduces any outcome to 0 or 1 and sets the factor 1 bit, so all the branches below must return
  // through it on an error.
  auto done = [&](int outcome) {
    if (outcome != 0) state.error_bits |= kErrFactor1;
    return outcome != 0 ? 1 : 0;
  };
  if (a == nullptr || keys->field == nullptr) return 0;
  if (a->type == FIELD_NAME) {
    if (!is_defined(a)) return 0;
    const field_member& m = a->field();
    int reported_here = compare_with_key_field(keys, a, m.data_class, rpgmsg::kFieldTypeDiffers, m.length,
                                               m.data_class == CLASS_NUMERIC ? m.decimals : 0);
    // Null use is looked at only after the attributes agree, so a field that does not fit gets one
    // message.
    if (reported_here == 0) check_argument_null_use(f, keys);
    return done(reported_here);
  }
  // This range test relies on the literal types being declared next to each other, with
  // CHAR_LITERAL first and UCS2_LITERAL last.
  if (a->type >= CHAR_LITERAL && a->type <= UCS2_LITERAL) {
    int type = CLASS_CHARACTER;
    std::uint32_t length = 0;
    int decimals = 0;
    switch (a->type) {
      case CHAR_LITERAL: length = entry_char_length(a); break;
      // Takes off the letter and two apostrophes, then counts two digits a byte: X'C1C2' has 7
      // characters and gives 2. The test for 3 keeps the unsigned subtraction from wrapping.
      case HEX_LITERAL: length = a->namelen >= 3 ? (a->namelen - 3u) / 2u : 0; break;
      // Double-byte literals are measured in characters, the unit of the key field's length, hence
      // the halving.
      case GRAPHIC_LITERAL: type = CLASS_GRAPHIC; length = literal_byte_length(a) / 2; break;
      case UCS2_LITERAL: type = CLASS_UCS2; length = literal_byte_length(a) / 2; break;
      case NUMERIC_LITERAL: {
        type = CLASS_NUMERIC;
        const literal_member& lit = literal_of(a);
        length = lit.digits;
        decimals = lit.decimals;
        // A numeric literal takes the numeric key field's attributes when its
        // value fits them: "5" is a valid key of a 7-digit number. Only more
        // integer digits or more decimal positions than the key holds differ.
        const format_field_node& kf = *keys->field;
        if (kf.data_class == CLASS_NUMERIC && (lit.marks & kLitFloat) == 0 &&
            lit.digits - lit.decimals <= static_cast<int>(kf.length) - kf.decimals) {
          length = kf.length;
          if (decimals <= kf.decimals) decimals = kf.decimals;
        }
        break;
      }
      case DATE_LITERAL: type = CLASS_DATE; length = literal_byte_length(a); break;
      case TIME_LITERAL: type = CLASS_TIME; length = literal_byte_length(a); break;
      case TIMESTAMP_LITERAL: type = CLASS_TIMESTAMP; length = literal_byte_length(a); break;
      default: break;
    }
    return done(compare_with_key_field(keys, a, type, rpgmsg::kLiteralTypeDiffers, length, decimals));
  }
  if (a->type == FIGURATIVE_CONSTANT) {
    int n = 0;
    // A figurative constant stands for every key field, so its classes must include the class of
    // each one up to the limit. The first field that does not fit ends the check.
    for (const format_key* k = keys; k != nullptr && n < limit; k = k->next, ++n) {
      if (k->field == nullptr) continue;
      check_argument_null_use(f, k);
      if ((factor1_classes & key_type_class_bit(k->field->data_class)) == 0) {
        const std::string type = data_type_name(k->field->data_class);
        report_values(rpgmsg::kFigurativeClass, statement_span(), {name, type});
        return done(1);
      }
    }
    return 0;
  }
  if (a->type != kKeyListKind) return 0;
  const std::vector<key_field_record>* fields = key_fields_of(a);
  if (fields == nullptr) return 0;
  const format_key* k = keys;
  std::size_t used = 0;
  // Key list fields and key fields are paired by position. A list shorter than the key is
  // accepted, and `used` counts the pairs passed, including those skipped by continue.
  for (int n = 0; used < fields->size() && k != nullptr && n < limit; ++used, k = k->next, ++n) {
    if (k->field == nullptr) continue;
    // The record of the key list is the key-list check's own; a null
    // indicator refused here is taken off it.
    key_field_record& kfld = const_cast<key_field_record&>((*fields)[used]);
    // Must run on the stored record, not a copy, as it may clear the record's null indicator. It
    // runs before the attribute tests, so it also reaches fields that are skipped as undefined.
    check_key_null_use(f, k, kfld);
    dict_entry* e = resolve_alias_entry(kfld.result);
    if (!is_defined(e) || e->type != FIELD_NAME) continue;
    const field_member& m = e->field();
    // The decimals of a field that is not numeric are set to 0 so that they cannot count as a
    // difference.
    key_attributes key{}, arg{m.data_class, m.length, m.data_class == CLASS_NUMERIC ? m.decimals : 0, 0};
    derive_attributes(k, e, key, arg);
    const int outcome = compare_key_attributes(key.type, key.length, key.decimals, key.ccsid, arg.type, arg.length,
                                               arg.decimals, arg.ccsid, converted(k));
    const std::string at = statement_value(kfld.statement);
    // The first pair that differs ends the check. Each message names the statement of the key list
    // field first, because the message itself is placed at the operation.
    switch (outcome) {
      case 1:
        report_values(rpgmsg::kKfldLength, statement_span(), {at, std::to_string(arg.length), std::to_string(key.length)});
        return done(1);
      case 2:
        report_values(rpgmsg::kKfldType, statement_span(), {at, data_type_name(arg.type), data_type_name(key.type)});
        return done(1);
      case 3:
        report_values(rpgmsg::kKfldDecimals, statement_span(),
                      {at, std::to_string(arg.decimals), std::to_string(key.decimals)});
        return done(1);
      case 4:
        report_values(rpgmsg::kKfldCcsid, statement_span(), {at, std::to_string(arg.ccsid), std::to_string(key.ccsid)});
        return done(1);
      default: break;
    }
  }
  // Reached when all pairs agreed but fields are left over: with 2 keys and 3 list fields, `used`
  // stops at 2.
  if (used < fields->size()) {
    issue_message(rpgmsg::kTooManyKflds, 0, 0, current_statement_number(), 0, nullptr);
    return done(1);
  }
  return 0;
}

// Compares one operand with one key field and issues the message for the outcome. `message` is
// used for a type difference, where fields and literals have different texts. The error bit is
// left to the caller.
int compare_with_key_field(const format_key* key, dict_entry* operand, int operand_type, std::uint32_t message,
                           std::uint32_t operand_length, int operand_decimals) {
  if (key == nullptr || key->field == nullptr) return 0;
  key_attributes k{}, a{operand_type, operand_length, operand_decimals, 0};
  derive_attributes(key, operand, k, a);
  const int outcome =
      compare_key_attributes(k.type, k.length, k.decimals, k.ccsid, a.type, a.length, a.decimals, a.ccsid, converted(key));
  switch (outcome) {
    case 1: report_plain(rpgmsg::kKeyLength, statement_span()); return 1;
    case 2: report_plain(message, statement_span()); return 1;
    case 3: report_plain(rpgmsg::kKeyDecimals, statement_span()); return 1;
    case 4:
      report_values(rpgmsg::kKeyCcsid, statement_span(),
                    {entry_name(resolve_alias_entry(operand)), std::to_string(a.ccsid), std::to_string(k.ccsid)});
      return 1;
    default: return 0;
  }
}

namespace {
bool input_only_file(dict_entry* file) {
  // A file that also allows records to be added does not count as input only.
  const file_member& f = file_of(file);
  return f.type == kFileInput && f.addition == 0;
}
}  // namespace

void check_argument_null_use(dict_entry* file, const format_key* key) {
  if (key == nullptr || key->field == nullptr) return;
  // These messages neither change the error bits nor return an outcome, so the argument itself
  // stays accepted.
  if (key->field->unsupported) report_plain(rpgmsg::kKeyUnsupported, statement_span());
  if (key->field->null_capable && state().opts.null_values == kNullInputOnly && input_only_file(file))
    report_plain(rpgmsg::kKeyNullInputOnly, statement_span());
}

void check_key_null_use(dict_entry* file, const format_key* key, key_field_record& kfld) {
  if (key == nullptr || key->field == nullptr) return;
  const std::string at = statement_value(kfld.statement);
  if (key->field->unsupported) report_values(rpgmsg::kKfldUnsupported, statement_span(), {at});
  if (key->field->null_capable && state().opts.null_values == kNullInputOnly && input_only_file(file)) {
    report_values(rpgmsg::kKfldNullInputOnly, statement_span(), {at});
  } else if (!key->field->null_capable && state().opts.null_values == kNullUserControl && kfld.factor2 != nullptr) {
    report_plain(rpgmsg::kKfldNullNotCapable, statement_span());
    // Dropping the indicator also means that a later check of the same record does not report it
    // again.
    kfld.factor2 = nullptr;
  }
}

int reject_externally_described_file(operand_check_state& state, dict_entry* file, const operand_span& span) {
  dict_entry* f = resolve_alias_entry(file);
  // Something that is not a file is no error here, and the factor 2 bit is set only after a
  // message.
  if (!is_file(f) || !file_of(f).external) return 0;
  report_plain(rpgmsg::kExternalFile, span);
  state.error_bits |= kErrFactor2;
  return 1;
}

int require_result_for_file(operand_check_state& state, dict_entry* file, const operand_span& span,
                            bool result_present) {
  dict_entry* f = resolve_alias_entry(file);
  // An error already recorded for factor 2 or the result leaves the need for a result undecided,
  // so nothing is added.
  if (!is_file(f) || reported(state, kErrFactor2) || reported(state, kErrResult)) return 0;
  const file_member& m = file_of(f);
  if (m.type != kFileInput && m.type != kFileUpdate && m.type != kFileCombined) return 0;
  // A file whose records the program can take in: described, given input
  // specifications, or indexed (its records are read by key into the
  // program's own key and record handling).
  const bool described_input =
      m.external || file_has_input_records(f) || details_of(f).organisation == kOrgIndexed;
  if (described_input || result_present) return 0;
  report_plain(rpgmsg::kResultRequired, span);
  state.error_bits |= kErrFactor2;
  return 1;
}

int check_update_extender(operand_check_state& state, dict_entry* file) {
  dict_entry* f = resolve_alias_entry(file);
  // Applies only while the extender's flag is set.
  if ((state.extender_flags & kExtenderNeedsUpdateFile) == 0 || f == nullptr || reported(state, kErrFactor2)) return 0;
  if (!is_file(f) || file_of(f).type == kFileUpdate) return 0;
  report_plain(file_of(f).device == kDeviceDisk ? rpgmsg::kExtenderDisk : rpgmsg::kExtenderDevice,
               state.extender_span);
  // Taking the flag off makes the extender count as not given, so a second call with the same
  // state returns 0. No operand is marked in error.
  state.extender_flags &= ~kExtenderNeedsUpdateFile;
  return 1;
}

int check_result_data_structure(operand_check_state& state, dict_entry* file, dict_entry* result,
                                const operand_span& span) {
  dict_entry* f = resolve_alias_entry(file);
  if (!is_file(f) || reported(state, kErrFactor2)) return 0;
  const file_member& m = file_of(f);
  dict_entry* r = resolve_alias_entry(result);
  if (r == nullptr) {
    // Without a result, only UPDATE and WRITE to a program-described file are refused, as the
    // record's data has to come from a structure. If the file does not allow the operation, this
    // check stays silent.
    const bool update_op = state.operation == kOpcUpdate && file_allows(f, kOpUpdate);
    const bool write_op = state.operation == kOpcWrite && file_allows(f, kOpWrite);
    if ((update_op || write_op) && !m.external) {
      report_plain(rpgmsg::kResultStructure, span);
      state.error_bits |= kErrResult;
      return 1;
    }
    return 0;
  }
  if (reported(state, kErrResult)) return 0;
  if (m.external) {
    report_plain(rpgmsg::kResultExternalFile, span);
  } else if (!is_defined(r)) {
    return 0;
  } else if (r->type != FIELD_NAME || r->field().shape != SHAPE_AGGREGATE) {
    report_plain(rpgmsg::kResultStructure, span);
  } else if (entry_byte_size(r, 0) != m.record_length) {
    report_values(rpgmsg::kResultLength, span, {entry_name(r), entry_name(f)});
  } else {
    return 0;
  }
  // Reached by the three branches that issued a message; the others have returned before.
  state.error_bits |= kErrResult;
  return 1;
}

}  // namespace rpgcheck
