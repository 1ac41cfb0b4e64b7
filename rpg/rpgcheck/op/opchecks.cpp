// The checks of single operations that one calculation statement decides by
// itself: run once its operands are read, before the operand analysis at the
// end of the run. Each check looks at the operands the statement parser
// left in the statement's slots and reports through issue_message; a
// reported operand gets its error mark so later checks stay silent about it.
#include "rpg/rpgcheck/op/opchecks.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>

#include "rpg/rpgcheck/calc/calcoperands.h"
#include "rpg/rpgcheck/calc/calcpass.h"
#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/scan/extnames.h"
#include "rpg/rpgcheck/scan/fieldparse.h"
#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/file/filespec.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/lists/xreflist.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/op/moveaindicators.h"
#include "rpg/rpgcheck/calc/opclasses.h"
#include "rpg/rpgcheck/calc/opcodetable.h"
#include "rpg/rpgcheck/output/outputpass.h"
#include "rpg/rpgcheck/def/procspec.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/scan/tokens.h"
#include "rpg/rpgcheck/core/runcontext.h"

namespace rpgcheck {

namespace {

// Operation indexes the checks name (the table's names are in alphabetical
// order from 2, ACQ).
enum : int {
  // The values are row numbers of opcode_table: check_literal_compatibility uses the statement's
  // operation both to index that table and to compare with these names. A row added or moved in
  // the table changes them too.
  kAdddur = 4, kBitoff = 13, kBiton = 14, kCall = 22, kCallb = 23, kCas = 25, kCat = 32, kCheck = 34,
  kCheckr = 35, kClear = 36, kClose = 37, kDebug = 41, kDelete = 43, kDiv = 44, kDsply = 60, kDump = 61,
  kExtrct = 77, kForce = 80, kIn = 90, kLeavesr = 95, kMove = 102, kMovea = 103, kMovel = 104, kMvr = 106, kOccur = 108,
  kOut = 118, kReset = 129, kScan = 132, kSetll = 135, kSorta = 139, kSqrt = 140, kSubdur = 142, kSubst = 143,
  kTest = 145, kTestb = 146, kUnlock = 150, kXlate = 161, kExfmt = 75, kUpdate = 151, kWrite = 159,
};

// Special-word codes.
constexpr int kWordAll = 0, kWordDtaara = 2, kWordLock = 3, kWordOmit = 7, kWordLda = 8, kWordPda = 9,
              kWordNokey = 10, kWordStart = 25, kWordEnd = 26;

// Columns (from 0) of the fixed-form fields.
constexpr int kFactor1At = 11, kFactor1Width = 14;
// The columns 35 to 48. The checks that read the line's text itself, the data area name of DEFINE
// and the blank count place of CAT, start from here.
constexpr int kFactor2At = 35, kFactor2Width = 14;
constexpr int kResultAt = 49, kResultWidth = 14;
constexpr int kConditionAt = 8;
// Each field is two columns wide. High, low and equal match s.resulting[0], [1] and [2], so an
// index and its column must be changed together; six columns from kHighAt cover all three.
constexpr int kHighAt = 70, kLowAt = 72, kEqualAt = 74;

// The return points an ENDSR of an error subroutine may name.
constexpr const char* kReturnPoints[] = {"*DETL", "*GETIN", "*TOTC", "*TOTL", "*DETC", "*OFL", "*CANCL"};

// What one statement must leave for later ones: the open subroutine, key list and parameter group,
// the facts about the last DIV, and the tables that the accessors at the end of this file give
// out.
struct statement_check_state {
  dict_entry* current_subroutine = nullptr;
  bool in_subroutine = false;      // a BEGSR not yet ended (also one whose name was refused)
  // Still holds the last key list after in_key_list has gone false, so a reader must test both.
  dict_entry* current_key_list = nullptr;
  bool in_key_list = false;
  dict_entry* current_parm_list = nullptr;
  bool in_parm_list = false;
  // The CALL, CALLB or PLIST that opened the current parameter group. It selects the limit and the
  // message when PARMs are counted.
  int parm_group_op = 0;
  // A CALL or CALLB named its list in the result field, so it takes no PARMs of its own. A PLIST
  // leaves the value alone, which is why check_parm looks at parm_group_op first.
  bool result_list_named = false;
  int parm_count = 0;
  // Set by the first *ENTRY list that is accepted; a refused one does not count, so a later valid
  // one can still become the entry list.
  bool entry_list_seen = false;
  dict_entry* entry_parm_list = nullptr;
  // These two facts about a DIV are for the MVR that must follow directly.
  // check_statement_operation clears them at the next statement, whatever it is.
  bool last_div_half_adjust = false;
  bool last_div_erroneous = false;
  bool lda_defined = false, pda_defined = false;
  bool close_all_seen = false;
  // The map is ordered by pointer, which says nothing about the source. Each vector keeps the
  // PARMs of its list in source order.
  std::map<dict_entry*, std::vector<parm_record>> parms;
  // The lists in the order of their first kept PARM, each entered once. A list without a kept PARM
  // does not appear here.
  std::vector<dict_entry*> lists;
  std::map<dict_entry*, std::vector<key_field_record>> key_fields;
  // One node per field. check_define_data_area adds to it and drop_data_area takes out of it.
  std::vector<data_area_node> data_areas;
};

// The state belongs to the current run rather than to a static object, so what one run collects is
// not carried into the next.
statement_check_state& sc() { return current_run().part<statement_check_state>(); }

// ---- the statement's operands ----------------------------------------------

indexed_operand& operand(calc_operand_state& s, int slot) { return s.slots[slot].items[0]; }
// A slot's items are the operand itself (0), its index (1) and the part after the colon (2).
indexed_operand& second_part(calc_operand_state& s, int slot) { return s.slots[slot].items[2]; }

// Every check that reads entry without a null test relies on this test, directly or through valid
// or valid_second.
bool given(const indexed_operand& d) { return d.kind == kOperandName && d.entry != nullptr; }
// Given and not already reported.
bool valid(calc_operand_state& s, int slot) { return given(operand(s, slot)) && !s.slots[slot].error; }
// The colon is tested as well as the entry, so item 2 counts only when the statement really wrote
// a second part.
bool valid_second(calc_operand_state& s, int slot) {
  return s.slots[slot].colon.seen && given(second_part(s, slot)) && !s.slots[slot].second_error;
}

// Follows an alias to the entry it stands for. It is needed wherever identity, type or definition
// matters, since two names can lead to one entry; checks of literals and special words read the
// entry as written.
dict_entry* entry_of(const indexed_operand& d) { return resolve_alias_entry(d.entry); }

// The word tests accept null and answer false, so they can be used on a result that was never
// given.
bool is_word(const dict_entry* e) { return e != nullptr && e->type == FIGURATIVE_NAME; }
bool is_word(const dict_entry* e, int code) { return is_word(e) && entry_code(e) == code; }
bool is_numeric_literal(const dict_entry* e) { return e != nullptr && e->type == NUMERIC_LITERAL; }
// A start position written as a number: a float literal is not one, and is
// reported by the check of the position's literal.
bool position_literal(dict_entry* e) { return is_numeric_literal(e) && (literal_of(e).marks & kLitFloat) == 0; }
// The literal tests are false for null and for anything but a numeric literal. A field or named
// constant is therefore never reported by them, as its value is not looked at here.
bool literal_zero(dict_entry* e) { return is_numeric_literal(e) && (literal_of(e).marks & kLitZero) != 0; }
bool literal_negative(dict_entry* e) { return is_numeric_literal(e) && (literal_of(e).marks & kLitNegative) != 0; }
bool literal_has_decimals(dict_entry* e) { return is_numeric_literal(e) && literal_of(e).decimals > 0; }
// A count that cannot be: zero, negative or with decimal positions.
bool bad_count_literal(dict_entry* e) { return literal_zero(e) || literal_negative(e) || literal_has_decimals(e); }

// The value of a whole numeric literal (from its text).
long long whole_literal_value(const dict_entry* e) {
  // Takes the digits before the decimal point or comma and drops the sign: the text -12.5 gives
  // 12. Callers therefore test literal_negative before they use the value.
  std::string digits;
  for (std::uint16_t i = 0; i < e->namelen; ++i) {
    const char c = e->name[i];
    if (c == '.' || c == ',') break;
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  }
  // A literal such as .5 has no digits before the point, and stoll would throw on an empty string.
  if (digits.empty()) return 0;
  // Longer numbers are capped. That keeps stoll within range, and the capped value is still
  // greater than any 32-bit literal length or occurrence count it is compared with.
  if (digits.size() > 15) return 999999999999999LL;
  return std::stoll(digits);
}

// Numeric, date, time and timestamp literals are left out: they have no byte length that a
// position or a count could be compared with.
bool is_text_literal(const dict_entry* e) {
  return e != nullptr && (e->type == CHAR_LITERAL || e->type == HEX_LITERAL || e->type == GRAPHIC_LITERAL ||
                          e->type == UCS2_LITERAL);
}

// The byte length of a character, hexadecimal, graphic or UCS-2 literal.
std::uint32_t literal_bytes(dict_entry* e) {
  // value_length has a different unit for each type. A value_length of 4 gives 4 bytes for a
  // character literal, 2 for a hexadecimal one (two digits a byte), 8 for a graphic one and 2 for
  // a UCS-2 one.
  const std::uint32_t n = literal_of(e).value_length;
  switch (e->type) {
    case HEX_LITERAL: return n / 2;
    case GRAPHIC_LITERAL: return n * 2;
    case UCS2_LITERAL: return n / 2;
    default: return n;
  }
}

// The literal kind for the kind comparisons: hexadecimal counts as character.
int literal_kind(const dict_entry* e) { return e->type == HEX_LITERAL ? static_cast<int>(CHAR_LITERAL) : e->type; }

bool is_record_format(const dict_entry* e) { return e != nullptr && e->type == FORMAT_NAME; }
// A field whose name begins with "*" (*IN, *INxx, *PLACE ...).
bool is_special_field(const dict_entry* e) {
  // The length is tested before the first character is read, as an entry may have an empty name.
  return e != nullptr && e->type == FIELD_NAME && e->namelen > 0 && e->name[0] == '*';
}

// Entry names are read by their length, not up to a null. A caller that passes c_str() to issue
// keeps this string in a local variable so that it lives through the call.
std::string name_of(const dict_entry* e) {
  return e == nullptr ? std::string() : std::string(e->name, e->namelen);
}

// The operand's own statement comes first, then the statement being checked, then the current one;
// 0 means not known. A message can thus point to the line on which the operand stands.
std::uint32_t statement_of(const calc_operand_state& s, const operand_desc& d) {
  return d.statement != 0 ? d.statement : (s.statement != 0 ? s.statement : current_statement_number());
}

// ---- message helpers -------------------------------------------------------

void issue(std::uint32_t message, std::uint32_t statement, int column, int length, const char* value = nullptr,
           const char* second = nullptr) {
  // The count is taken from the last value that is present, so second may only be given together
  // with value; otherwise a null would be passed as the first of two.
  const char* values[2] = {value, second};
  const int count = second != nullptr ? 2 : value != nullptr ? 1 : 0;
  // Negative numbers are raised to 0 before the narrowing cast, which would turn -1 into 65535.
  issue_message(message, static_cast<std::uint16_t>(std::max(column, 0)), static_cast<std::uint16_t>(std::max(length, 0)),
                statement, count, count > 0 ? values : nullptr);
}

// The operand's own place, or the slot's columns when it has none.
void at_operand(calc_operand_state& s, int slot, std::uint32_t message, const char* value = nullptr) {
  // Three places are tried in turn: the operand's own position, the free-form statement's columns,
  // then the slot's fixed columns. The last two serve operands that are absent, as in a message
  // about a missing factor.
  const indexed_operand& d = operand(s, slot);
  static const int kAt[3] = {kFactor1At, kFactor2At, kResultAt};
  if (given(d) && d.length > 0) issue(message, statement_of(s, d), d.position, d.length, value);
  else if (s.from_free) issue(message, s.statement, s.free_column, s.free_length, value);
  else issue(message, s.statement, kAt[slot], kFactor1Width, value);
}

// Message at an operand; its error mark is set.
void operand_error(calc_operand_state& s, int slot, std::uint32_t message) {
  // Only the operand is marked. The statement's in_error stays as it was, so checks that ask for
  // an error-free statement still run; a caller that wants it set does so itself or uses
  // stmt_error_at.
  at_operand(s, slot, message);
  s.slots[slot].error = true;
}
// Message at an operand; the statement becomes erroneous too.
void stmt_error_at(calc_operand_state& s, int slot, std::uint32_t message, bool mark = false) {
  // Without mark the operand still passes valid(), and later checks will look at it again.
  at_operand(s, slot, message);
  if (mark) s.slots[slot].error = true;
  s.in_error = true;
}
// Message at the operation; the statement becomes erroneous.
void op_error(calc_operand_state& s, std::uint32_t message) {
  if (s.from_free) {
    issue(message, s.statement, s.free_column, s.free_length);
  } else {
    // The fixed operation field starts at column 25. The message covers the name up to a blank or
    // an opening parenthesis, at most 10 columns: DIV(H) is marked for 3.
    int column = 25, length = 0;
    while (length < 10 && line_char(column + length) != ' ' && line_char(column + length) != '(') ++length;
    // At least one column is marked, even when the operation field is blank.
    issue(message, s.statement, column, std::max(length, 1));
  }
  s.in_error = true;
}
// Message at fixed columns of the statement (nothing in free form, which has
// no such columns).
bool column_error(calc_operand_state& s, std::uint32_t message, int column, int length) {
  // The result tells the caller whether a message was given. Callers use it to clear or mark an
  // indicator only when it was reported, or to choose another place for the message in free form.
  if (s.from_free) return false;
  issue(message, s.statement, column, length);
  return true;
}
// Message at a second part: at the text after the colon, or where it should
// stand (empty_message) when nothing follows the colon; the second part's
// error mark is set and the statement becomes erroneous.
void second_part_error(calc_operand_state& s, int slot, std::uint32_t empty_message, std::uint32_t message) {
  // Writes to both the slot and the statement. Once second_error is set, valid_second is false for
  // this slot, so a second part gets one message from the checks that ask it.
  calc_slot& c = s.slots[slot];
  const indexed_operand& d = c.items[2];
  // The last column of each field: 24 for factor 1, 48 for factor 2 and 62 for the result.
  static const int kLast[3] = {kFactor1At + kFactor1Width - 1, kFactor2At + kFactor2Width - 1,
                               kResultAt + kResultWidth - 1};
  if (given(d) && d.length > 0) {
    issue(message, statement_of(s, d), d.position, d.length);
  } else {
    // A colon at column 40 of factor 2 with nothing behind it marks columns 41 to 48, which is 8.
    // A colon in column 48, or no colon at all, still marks one column.
    const int from = c.colon.seen ? c.colon.position + 1 : kLast[slot];
    issue(empty_message, s.statement, from, std::max(kLast[slot] - from + 1, 1));
  }
  c.second_error = true;
  s.in_error = true;
}

// ---- durations and formats ---------------------------------------------------

bool duration_code(const dict_entry* e) {
  // Relies on the duration codes standing together in the enumeration, from kDurMSeconds to
  // kDurYears. A new code must be added between those ends.
  return is_word(e) && entry_code(e) >= kDurMSeconds && entry_code(e) <= kDurYears;
}

// Factor 2 must be a duration with its code after the colon. Each failure returns, so the
// statement gets one message from here.
void adddur_statement(calc_operand_state& s) {
  dict_entry* f2 = operand(s, kSlotFactor2).entry;
  // Reported before the code is looked at, so a literal with decimals and no code gets the message
  // about its decimals only.
  if (literal_has_decimals(f2)) {
    stmt_error_at(s, kSlotFactor2, rpgmsg::kDurationLiteralDecimals);
    return;
  }
  if (!s.slots[kSlotFactor2].colon.seen || s.slots[kSlotFactor2].second_error ||
      !given(second_part(s, kSlotFactor2))) {
    // A factor 2 that was already reported stays without a second message.
    if (!s.slots[kSlotFactor2].error) stmt_error_at(s, kSlotFactor2, rpgmsg::kDurationCodeMissing);
    return;
  }
  if (!duration_code(second_part(s, kSlotFactor2).entry))
    second_part_error(s, kSlotFactor2, rpgmsg::kDurationCodeMissing, rpgmsg::kDurationCodeMissing);
}

// SUBDUR has two forms: the code after factor 2 subtracts a duration, the code after the result
// asks for the difference of two values. Exactly one of the two must carry a duration code.
void subdur_statement(calc_operand_state& s) {
  // Both answers are taken before any message is given, because second_part_error sets the mark
  // that valid_second reads.
  const bool factor2_second = valid_second(s, kSlotFactor2);
  const bool result_second = valid_second(s, kSlotResult);
  // With no colon on either side the form cannot be told, so a single message at factor 2 stands
  // for both and nothing else is judged.
  if (!s.slots[kSlotFactor2].colon.seen && !s.slots[kSlotResult].colon.seen) {
    if (!s.slots[kSlotResult].error && !s.slots[kSlotFactor2].error)
      stmt_error_at(s, kSlotFactor2, rpgmsg::kDurationCodeMissing);
    return;
  }
  if (factor2_second && !duration_code(second_part(s, kSlotFactor2).entry))
    second_part_error(s, kSlotFactor2, rpgmsg::kDurationCodeMissing, rpgmsg::kDurationCodeMissing);
  dict_entry* f2 = operand(s, kSlotFactor2).entry;
  // Unlike ADDDUR this does not return: the result's code and factor 1 are still checked, and the
  // message carries the literal's text.
  if (literal_has_decimals(f2)) {
    const std::string text = name_of(f2);
    issue(rpgmsg::kSubdurLiteralDecimals, statement_of(s, operand(s, kSlotFactor2)),
          operand(s, kSlotFactor2).position, operand(s, kSlotFactor2).length, text.c_str());
    s.in_error = true;
  }
  if (result_second) {
    // A wrong code is reported before a surplus one. Factor 2's code is tested again because it
    // may just have been refused; in that case the result's code is the only valid one and is left
    // alone.
    if (!duration_code(second_part(s, kSlotResult).entry)) {
      second_part_error(s, kSlotResult, rpgmsg::kResultDurationCode, rpgmsg::kResultDurationCode);
    } else if (factor2_second && duration_code(second_part(s, kSlotFactor2).entry)) {
      second_part_error(s, kSlotResult, rpgmsg::kTwoDurationCodes, rpgmsg::kTwoDurationCodes);
    }
  }
  // The difference of two values needs the value to subtract from.
  if (s.slots[kSlotResult].colon.seen && !s.slots[kSlotResult].second_error && !given(operand(s, kSlotFactor1)) &&
      !s.slots[kSlotFactor1].error) {
    // In free form column_error reports nothing and returns false, so the message goes to the
    // statement's free-form place instead.
    if (!column_error(s, rpgmsg::kFactor1Required, kFactor1At, kFactor1Width))
      at_operand(s, kSlotFactor1, rpgmsg::kFactor1Required);
    s.in_error = true;
  }
}

// A missing colon, an empty second part and a word that is no duration code all get the same
// message at factor 2.
void extrct_statement(calc_operand_state& s) {
  if (s.slots[kSlotFactor2].error) return;
  if (!valid_second(s, kSlotFactor2) || !duration_code(second_part(s, kSlotFactor2).entry))
    stmt_error_at(s, kSlotFactor2, rpgmsg::kExtrctDurationCode);
}

void test_statement(calc_operand_state& s) {
  using namespace extender_bit;
  // E may stand with any of the others and is taken out first. What remains must be nothing or
  // exactly one of D, T and Z, so D with T is refused because the combined bits equal none of
  // them.
  const unsigned kinds = s.extenders & ~kE;
  if (kinds != 0 && kinds != kD && kinds != kT && kinds != kZ) {
    const int column = s.extender_column > 0 ? s.extender_column : 25;
    issue(rpgmsg::kExtenderNotAllowed, s.statement, column, 1);
    s.in_error = true;
    return;
  }
  // Factor 1 is an optional format word. It is judged against the class that the extender names,
  // so a format without D, T or Z is refused as well.
  if (valid(s, kSlotFactor1)) {
    dict_entry* f1 = operand(s, kSlotFactor1).entry;
    const indexed_operand& d = operand(s, kSlotFactor1);
    if (f1->type != DATETIME_FORMAT_WORD) {
      operand_error(s, kSlotFactor1, rpgmsg::kNotFormatWord);
    } else if (kinds == 0) {
      operand_error(s, kSlotFactor1, rpgmsg::kFormatNotForClass);
    } else {
      const int data_class = kinds == kD ? kClassDate : kinds == kT ? kClassTime : kClassTimestamp;
      // The cast holds only for a DATETIME_FORMAT_WORD entry, which the first branch has made sure
      // of.
      const auto& word = *static_cast<const format_word_member*>(f1->member());
      const int fit = format_suits_class(word, data_class);
      const std::string text = name_of(f1);
      const std::uint32_t at = statement_of(s, d);
      // 3 means that the format does not go with the class, 4 that only its separator does not.
      // Any other result needs no message here.
      if (fit == 3) {
        const char* extender = kinds == kD ? "(D)" : kinds == kT ? "(T)" : "(Z)";
        issue(rpgmsg::kFormatNotForClass, at, d.position, d.length, text.c_str(), extender);
        s.slots[kSlotFactor1].error = true;
      } else if (fit == 4) {
        const std::string separator(1, static_cast<char>(word.written_separator));
        // The timestamp message takes no values; the date and time messages take the format's text
        // and the written separator.
        if (kinds == kZ) issue(rpgmsg::kTimestampSeparator, at, d.position, d.length);
        else issue(kinds == kD ? rpgmsg::kDateSeparator : rpgmsg::kTimeSeparator, at, d.position, d.length,
                   text.c_str(), separator.c_str());
        s.slots[kSlotFactor1].error = true;
      }
    }
  }
  // Without E the low indicator is what reports an invalid value.
  if ((s.extenders & kE) == 0 && s.resulting[1] == 0 && !s.resulting_error[1] && columns_blank(kLowAt, 2))
    column_error(s, rpgmsg::kTestNeedsLowIndicator, kLowAt, 2);
}

// ---- parameter and key lists ---------------------------------------------------

dict_entry* list_entry(const indexed_operand& d) {
  // Null for every other type, so a name that is already something else never opens a parameter
  // group.
  dict_entry* e = entry_of(d);
  return e != nullptr && e->type == PLIST_NAME ? e : nullptr;
}

bool is_entry_list(const dict_entry* e) { return e != nullptr && e->namelen == 6 && std::strncmp(e->name, "*ENTRY", 6) == 0; }

// Opens the group that the following PARMs belong to. It runs for each CALL, CALLB and PLIST, also
// for one with errors, so that later PARMs are not added to the group before it.
void start_parm_group(calc_operand_state& s) {
  statement_check_state& st = sc();
  // PLIST names its list in factor 1, a call names it in the result.
  const int slot = s.operation == kOpcPlist ? kSlotFactor1 : kSlotResult;
  // Everything is reset before the first return. A refused list name then leaves no current list,
  // and its PARMs are counted and checked but not kept.
  st.current_parm_list = nullptr;
  st.in_parm_list = false;
  st.parm_group_op = s.operation;
  st.parm_count = 0;
  // Tests given and not valid: a list name that was reported is still a named list, and PARMs
  // behind it are still misplaced.
  if (s.operation != kOpcPlist) st.result_list_named = given(operand(s, kSlotResult));
  if (!valid(s, slot)) return;
  dict_entry* list = list_entry(operand(s, slot));
  if (list == nullptr) return;
  st.current_parm_list = list;
  st.in_parm_list = true;
  if (!is_entry_list(list)) return;
  // Only one cause is reported, in this order: inside a subprocedure, in a program without a main
  // procedure, a second entry list.
  std::uint32_t message = 0;
  if (inside_subprocedure()) message = rpgmsg::kEntryListInProcedure;
  else if (compile_options().nomain) message = rpgmsg::kEntryListInNomain;
  else if (st.entry_list_seen) message = rpgmsg::kEntryListTwice;
  if (message != 0) {
    at_operand(s, kSlotFactor1, message);
    // The refused *ENTRY list is closed again, so its PARMs do not mix with those of an entry list
    // accepted earlier.
    st.in_parm_list = false;
    st.current_parm_list = nullptr;
    return;
  }
  st.entry_list_seen = true;
  st.entry_parm_list = list;
}

source_position position_at(const calc_operand_state& s, const indexed_operand& d) {
  return source_position{statement_of(s, d), d.position, d.length};
}

void check_parm(calc_operand_state& s, int previous) {
  statement_check_state& st = sc();
  // PARMs must follow their CALL, CALLB or PLIST without a break; each PARM allows the next. A
  // misplaced one is neither counted nor kept.
  if (previous != kCall && previous != kCallb && previous != kOpcParm && previous != kOpcPlist) {
    op_error(s, rpgmsg::kParmMisplaced);
    return;
  }
  // Only valid operands go into the record, so a null there means absent or already reported. The
  // positions are filled in either way.
  parm_record record;
  record.statement = s.statement;
  if (valid(s, kSlotFactor1)) record.factor1 = operand(s, kSlotFactor1).entry;
  if (valid(s, kSlotFactor2)) record.factor2 = operand(s, kSlotFactor2).entry;
  if (valid(s, kSlotResult)) record.result = operand(s, kSlotResult).entry;
  if (given(s.slots[kSlotResult].items[1])) record.result_index = s.slots[kSlotResult].items[1].entry;
  record.factor1_at = position_at(s, operand(s, kSlotFactor1));
  record.factor2_at = position_at(s, operand(s, kSlotFactor2));
  record.result_at = position_at(s, operand(s, kSlotResult));
  // PARMs belong to a PLIST, or to a call that names no list of its own.
  const bool counted = st.parm_group_op == kOpcPlist || !st.result_list_named;
  if (!counted) {
    op_error(s, rpgmsg::kParmAfterNamedList);
    record.failed = true;
  } else {
    ++st.parm_count;
    const std::uint32_t limit_message = st.parm_group_op == kCall    ? rpgmsg::kCallTooManyParms
                                        : st.parm_group_op == kCallb ? rpgmsg::kCallbTooManyParms
                                                                     : rpgmsg::kPlistTooManyParms;
    const int limit = st.parm_group_op == kCall ? 256 : 400;
    // For CALL the 256th PARM gets the message, for CALLB and PLIST the 400th, so 255 and 399
    // pass. Testing for equality gives the message once in a group.
    if (st.parm_count == limit) {
      op_error(s, limit_message);
      record.failed = true;
    }
  }
  dict_entry* result = record.result != nullptr ? resolve_alias_entry(record.result) : nullptr;
  // A PARM refused so far is dropped altogether. One refused by the *ENTRY checks below is still
  // kept, with failed set, so it holds its place in the list.
  if (record.failed) return;
  // Null for a call that has its PARMs directly behind it: they go through the checks below but
  // are not recorded.
  dict_entry* list = st.in_parm_list ? st.current_parm_list : nullptr;
  if (list != nullptr && list == st.entry_parm_list) {
    const std::vector<parm_record>& kept = st.parms[list];
    // An entry parameter must be a whole variable: an indexed result or a special word is refused.
    if (result != nullptr && (record.result_index != nullptr || is_word(result))) {
      operand_error(s, kSlotResult, rpgmsg::kEntryParmNotAllowed);
      record.failed = true;
      s.in_error = true;
    } else if (result != nullptr) {
      for (const parm_record& earlier : kept) {
        // Both sides are resolved first, so the same variable under two names is still found.
        // Earlier PARMs without a valid result are passed over.
        if (earlier.result != nullptr && resolve_alias_entry(earlier.result) == result) {
          operand_error(s, kSlotResult, rpgmsg::kEntryParmTwice);
          record.failed = true;
          s.in_error = true;
          break;
        }
      }
    }
  } else if (is_word(result, kWordOmit)) {
    // An omitted parameter passes nothing, so it takes no value and gives none back.
    if (record.factor1 != nullptr) {
      operand_error(s, kSlotFactor1, rpgmsg::kOmitWithFactors);
      // The factor is also taken out of the record, so users of the list see *OMIT without values.
      record.factor1 = nullptr;
    }
    if (record.factor2 != nullptr) {
      operand_error(s, kSlotFactor2, rpgmsg::kOmitWithFactors);
      record.factor2 = nullptr;
    }
  }
  if (list == nullptr) return;
  std::vector<parm_record>& kept = st.parms[list];
  // Tested before the push, while an empty vector still means that this is the list's first PARM.
  // That is what keeps lists free of duplicates.
  if (kept.empty()) st.lists.push_back(list);
  kept.push_back(record);
}

void check_kfld(calc_operand_state& s, int previous) {
  statement_check_state& st = sc();
  // Factor 2 of KFLD depends on the target release. Where it is not allowed it gets a message, but
  // the key field is still recorded, without its factor 2.
  const bool factor2_allowed = state().opts.target_release_code == '3';
  if (valid(s, kSlotFactor2) && !factor2_allowed) at_operand(s, kSlotFactor2, rpgmsg::kKfldFactor2);
  // As with PARM, a KFLD must follow its KLIST or another KFLD directly.
  if (previous != kOpcKlist && previous != kOpcKfld) {
    op_error(s, rpgmsg::kKfldOutsideKlist);
    return;
  }
  // A KLIST whose name was refused leaves no current list. Its KFLDs pass without a further
  // message and are not recorded.
  if (!st.in_key_list || st.current_key_list == nullptr || !valid(s, kSlotResult)) return;
  key_field_record k;
  k.result = operand(s, kSlotResult).entry;
  if (given(s.slots[kSlotResult].items[1])) k.result_index = s.slots[kSlotResult].items[1].entry;
  if (valid(s, kSlotFactor2) && factor2_allowed) k.factor2 = operand(s, kSlotFactor2).entry;
  k.statement = s.statement;
  st.key_fields[st.current_key_list].push_back(k);
}

// ---- subroutines -------------------------------------------------------------

bool is_infsr_subroutine(const dict_entry* subroutine) {
  // Walks the chain of files and compares the subroutine with the one each file names as its
  // INFSR. It compares names rather than entries, and lengths first so that neither name is read
  // past its end.
  for (dict_entry* f = first_file(); f != nullptr; f = file_of(f).next_file) {
    const dict_entry* infsr = resolve_alias_entry(details_of(f).infsr);
    if (infsr != nullptr && infsr->namelen == subroutine->namelen &&
        std::strncmp(infsr->name, subroutine->name, subroutine->namelen) == 0)
      return true;
  }
  return false;
}

// The lengths must be equal, so *PSSR does not match a longer name that begins with it.
bool is_named(const dict_entry* e, const char* name) {
  return e != nullptr && e->namelen == std::strlen(name) && std::strncmp(e->name, name, e->namelen) == 0;
}

// A label in factor 1 of TAG or ENDSR: the section it stands in (0 detail,
// 1 total, 2 subroutines) and its subroutine, for the branch checks.
void note_label(calc_operand_state& s, int section) {
  // An operand that was reported, or that is not a label, leaves no definition behind.
  if (!valid(s, kSlotFactor1)) return;
  dict_entry* label = entry_of(operand(s, kSlotFactor1));
  if (label != nullptr && label->type == LABEL_NAME) note_label_definition(label, section, sc().current_subroutine);
}

void endsr_statement(calc_operand_state& s) {
  statement_check_state& st = sc();
  // Must come before current_subroutine is cleared at the end, since the label is recorded
  // together with it.
  note_label(s, s.section);
  if (valid(s, kSlotFactor2)) {
    dict_entry* point = operand(s, kSlotFactor2).entry;
    const dict_entry* sub = st.current_subroutine;
    // A return point makes sense only for a subroutine that handles errors: *PSSR, or one that
    // some file names as its INFSR.
    const bool error_subroutine = sub != nullptr && (is_named(sub, "*PSSR") || is_infsr_subroutine(sub));
    if (sub == nullptr && st.in_subroutine) {
      // The subroutine's name was refused; its ENDSR is not judged.
    } else if (sub != nullptr && !error_subroutine) {
      operand_error(s, kSlotFactor2, rpgmsg::kEndsrPointPlain);
    } else if (inside_subprocedure()) {
      // Return points are steps of the main program's cycle, so a subprocedure cannot use one, not
      // even in its own *PSSR.
      operand_error(s, kSlotFactor2, rpgmsg::kEndsrPointProcedure);
    } else if (point->type == CHAR_LITERAL) {
      // Only a literal can be judged now; the content of a field is known only at run time. The
      // text between the apostrophes loses its trailing blanks and is put in upper case, so '*detl
      // ' is compared as *DETL.
      std::string value(literal_of(point).value_length, ' ');
      if (point->namelen >= 2) value.assign(point->name + 1, point->namelen - 2);
      while (!value.empty() && value.back() == ' ') value.pop_back();
      for (char& c : value) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      const bool known = std::any_of(std::begin(kReturnPoints), std::end(kReturnPoints),
                                     [&](const char* p) { return value == p; });
      if (!known) operand_error(s, kSlotFactor2, rpgmsg::kEndsrPointUnknown);
    }
  }
  // Done whatever was reported above, so that statements behind the ENDSR are no longer taken as
  // part of the subroutine.
  st.current_subroutine = nullptr;
  st.in_subroutine = false;
}

// ---- CLEAR, RESET, data areas --------------------------------------------------

void check_clear_words(calc_operand_state& s) {
  // is_word is false for an entry that is no special word at all, so a field or a literal in
  // either factor is refused just like a wrong word.
  if (valid(s, kSlotFactor1) && !is_word(operand(s, kSlotFactor1).entry, kWordNokey))
    operand_error(s, kSlotFactor1, rpgmsg::kNokeyExpected);
  if (valid(s, kSlotFactor2) && !is_word(operand(s, kSlotFactor2).entry, kWordAll))
    operand_error(s, kSlotFactor2, rpgmsg::kAllExpected);
}

// Gives the fixed form of an external name: CUST becomes CUST and six blanks, and anything past 10
// characters is cut. The buffer must have 11 bytes, the last for the null.
void pad_name(const std::string& name, char out[11]) {
  std::memset(out, ' ', 10);
  std::memcpy(out, name.data(), std::min<std::size_t>(name.size(), 10));
  out[10] = '\0';
}

// DEFINE *DTAARA: factor 2 the data area's external name (blank: the field's
// own name), the result the field that stands for it.
void check_define_data_area(calc_operand_state& s) {
  statement_check_state& st = sc();
  // Failures are collected instead of returned, so one DEFINE can get messages for both factor 2
  // and the result. Nothing is recorded if any of them was given.
  bool failed = false;
  if (inside_subprocedure()) {
    operand_error(s, kSlotFactor1, rpgmsg::kDataAreaOutsideMain);
    failed = true;
  }
  dict_entry* f2 = given(operand(s, kSlotFactor2)) ? operand(s, kSlotFactor2).entry : nullptr;
  // Read from the columns and not from the operand: a blank factor 2 means the field's own name,
  // which differs from a written name that the parser could not use.
  const bool factor2_blank = columns_blank(kFactor2At, kFactor2Width) != 0;
  std::string external;
  bool lda = false, pda = false;
  if (f2 != nullptr && !s.slots[kSlotFactor2].error && is_word(f2)) {
    if (is_word(f2, kWordLda)) {
      lda = true;
      external = "*LDA";
      // A program has one *LDA and one *PDA. The message goes to the result, as it is the second
      // field for the area that is too many.
      if (st.lda_defined) {
        operand_error(s, kSlotResult, rpgmsg::kLdaTwice);
        failed = true;
      }
    } else if (is_word(f2, kWordPda)) {
      pda = true;
      external = "*PDA";
      if (st.pda_defined) {
        operand_error(s, kSlotResult, rpgmsg::kPdaTwice);
        failed = true;
      }
    } else {
      operand_error(s, kSlotFactor2, rpgmsg::kDataAreaName);
      failed = true;
    }
  } else if (!factor2_blank) {
    // A written external name: a name of at most 10 characters.
    std::string text;
    // The name is taken from the line itself, since an external name need not be an operand the
    // parser knows. This branch runs only when the field is not blank, so first and last are both
    // found.
    for (int i = 0; i < kFactor2Width; ++i) text += line_char(kFactor2At + i);
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    text = text.substr(first, last - first + 1);
    // The first character must be a letter or one of @ # $; the later ones may also be digits or
    // an underscore. A blank inside the name, as in MY AREA, is refused.
    bool ok = text.size() <= 10 && text.find(' ') == std::string::npos &&
              (std::isalpha(static_cast<unsigned char>(text[0])) || std::strchr("@#$", text[0]) != nullptr);
    for (char c : text)
      ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || std::strchr("@#$_", c) != nullptr);
    if (!ok) {
      // first is the offset within the field, so the message marks only the written text and not
      // the blanks around it.
      issue(rpgmsg::kDataAreaName, s.statement, kFactor2At + static_cast<int>(first),
            static_cast<int>(last - first + 1));
      s.slots[kSlotFactor2].error = true;
      failed = true;
    } else {
      for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      external = text;
    }
  }
  // Also the way out after a second *LDA or *PDA, whose message has just marked the result.
  if (!valid(s, kSlotResult)) return;
  dict_entry* field = entry_of(operand(s, kSlotResult));
  if (field == nullptr || field->type != FIELD_NAME) return;
  // Without a name in factor 2 the field's name serves as the external name, which is why a field
  // name longer than 10 characters is refused further down in that case.
  if (external.empty() && factor2_blank) external = name_of(field);
  const def_info* info = find_info(field);
  // A subfield lies in its owner's storage, so the marks of the owning data structure are needed
  // as well as those of the field.
  const def_info* owner_info = field->field().owner != nullptr ? find_info(field->field().owner) : nullptr;
  // Data structures with any of these marks cannot stand for a data area, and neither can their
  // subfields.
  const std::uint32_t storage = DS_DATA_AREA | DS_FILE_INFO | DS_PROGRAM_STATUS | DS_MULTIPLE | DS_INDICATOR;
  if (field->field().item_flags & ITEM_DATA_AREA) {
    operand_error(s, kSlotResult, rpgmsg::kAlreadyDataArea);
    failed = true;
  } else if (field->field().shape == SHAPE_ARRAY || field->field().shape == SHAPE_TABLE ||
             (info != nullptr && field->field().shape == SHAPE_AGGREGATE && (info->ds_marks & storage)) ||
             (owner_info != nullptr && (owner_info->ds_marks & storage)) ||
             (factor2_blank && field->namelen > 10)) {
    operand_error(s, kSlotResult, rpgmsg::kNotDataAreaField);
    failed = true;
  } else if (lda) {
    // Noted only when the field has passed the tests above, so a DEFINE with an unsuitable result
    // does not block a later one.
    st.lda_defined = true;
  } else if (pda) {
    st.pda_defined = true;
  }
  if (failed || s.slots[kSlotResult].error) return;
  // From here on a second DEFINE of the same field is refused by the test of this flag above.
  field->field().item_flags |= ITEM_DATA_AREA;
  const bool listed = std::any_of(st.data_areas.begin(), st.data_areas.end(),
                                  [&](const data_area_node& n) { return n.field == field; });
  if (!listed) {
    data_area_node node;
    node.field = field;
    pad_name(external, node.external_name);
    node.used = true;
    st.data_areas.push_back(node);
  }
}

// ---- string operations ------------------------------------------------------------

// The start position of CHECK, CHECKR and XLATE (factor 2's second part).
void check_start_position(calc_operand_state& s) {
  // Only a position written as a literal can be judged; a field's value is not known here. CHECK,
  // CHECKR and XLATE share these rules.
  if (!valid_second(s, kSlotFactor2)) return;
  dict_entry* start = second_part(s, kSlotFactor2).entry;
  if (!position_literal(start)) return;
  if (literal_zero(start) || literal_negative(start)) {
    second_part_error(s, kSlotFactor2, rpgmsg::kFactor2SecondEmpty, rpgmsg::kStartPosition);
    return;
  }
  dict_entry* base = operand(s, kSlotFactor2).entry;
  // With a literal as base the length is known too: position 4 in 'ABC' is past its 3 bytes and is
  // reported, while position 3 is accepted.
  if (valid(s, kSlotFactor2) && (base->type == CHAR_LITERAL || base->type == HEX_LITERAL ||
                                 base->type == GRAPHIC_LITERAL) &&
      whole_literal_value(start) > static_cast<long long>(literal_bytes(base)))
    second_part_error(s, kSlotFactor2, rpgmsg::kFactor2SecondEmpty, rpgmsg::kStartPosition);
}

// Factor 1 and factor 2 both literals must be literals of one kind.
void check_literal_kinds(calc_operand_state& s, bool mark_second) {
  // Hexadecimal counts as character in literal_kind, so 'A' with X'C1' passes, while a character
  // literal with a graphic one is reported.
  if (!valid(s, kSlotFactor1) || !valid(s, kSlotFactor2)) return;
  dict_entry* f1 = operand(s, kSlotFactor1).entry;
  dict_entry* f2 = operand(s, kSlotFactor2).entry;
  if (!is_text_literal(f1) || !is_text_literal(f2) || literal_kind(f1) == literal_kind(f2)) return;
  operand_error(s, kSlotFactor1, rpgmsg::kLiteralKindsDiffer);
  // XLATE asks for this, because its factor 1 has a second string which then also counts as
  // reported.
  if (mark_second) s.slots[kSlotFactor1].second_error = true;
}

// Comparisons, CAS, CAT and SCAN of two literals: a graphic, date, time,
// timestamp or UCS-2 literal goes only with a literal of its own kind.
void check_literal_compatibility(calc_operand_state& s, int op) {
  // The range is tested before op is used as an index into the table.
  if (op < 0 || op >= kOpcodeCount) return;
  const std::uint32_t flags = opcode_table[op].operation_flags;
  const bool compares = (flags & (operation_flag::kComparison | operation_flag::kCas)) != 0 || op == kCat || op == kScan;
  if (!compares || !valid(s, kSlotFactor1) || !valid(s, kSlotFactor2)) return;
  dict_entry* f1 = operand(s, kSlotFactor1).entry;
  dict_entry* f2 = operand(s, kSlotFactor2).entry;
  // Relies on the literal types standing together in the enumeration, from CHAR_LITERAL to
  // UCS2_LITERAL.
  auto literal = [](const dict_entry* e) { return e->type >= CHAR_LITERAL && e->type <= UCS2_LITERAL; };
  auto distinct = [](const dict_entry* e) {
    return e->type == GRAPHIC_LITERAL || e->type == DATE_LITERAL || e->type == TIME_LITERAL ||
           e->type == TIMESTAMP_LITERAL || e->type == UCS2_LITERAL;
  };
  // At least one side must be of a kind that stands alone. A character with a hexadecimal literal
  // passes, two date literals pass, and a date literal with a character literal is reported.
  if (!literal(f1) || !literal(f2) || (!distinct(f1) && !distinct(f2)) || literal_kind(f1) == literal_kind(f2)) return;
  operand_error(s, kSlotFactor1, rpgmsg::kLiteralsIncompatible);
}

void xlate_statement(calc_operand_state& s) {
  calc_slot& f1 = s.slots[kSlotFactor1];
  if (given(operand(s, kSlotFactor1)) && !f1.error) {
    // Factor 1 is from:to. An empty second part and one of another literal kind are reported at
    // that part; a missing colon is reported at the operand.
    if (f1.colon.seen) {
      if (!given(second_part(s, kSlotFactor1))) {
        if (!f1.second_error)
          second_part_error(s, kSlotFactor1, rpgmsg::kFactor1SecondEmpty, rpgmsg::kFactor1SecondEmpty);
      } else if (!f1.second_error) {
        dict_entry* from = operand(s, kSlotFactor1).entry;
        dict_entry* to = second_part(s, kSlotFactor1).entry;
        if (is_text_literal(from) && is_text_literal(to) && literal_kind(from) != literal_kind(to))
          second_part_error(s, kSlotFactor1, rpgmsg::kLiteralKindsDiffer, rpgmsg::kLiteralKindsDiffer);
      }
    } else {
      // XLATE needs both the from and the to string.
      issue(rpgmsg::kXlateNoSecondPart, s.statement, operand(s, kSlotFactor1).position,
            operand(s, kSlotFactor1).length);
      // Marks only the second part. The from string stays valid, so it is still compared with
      // factor 2 below.
      f1.second_error = true;
    }
  }
  check_start_position(s);
  check_literal_kinds(s, true);
}

void check_subst_statement(calc_operand_state& s) {
  // -1 stands for a value not known here, such as a field's. A comparison is made only when all
  // the numbers it needs are known.
  long long length = -1, base = -1, start = -1;
  if (valid(s, kSlotFactor1) && is_numeric_literal(operand(s, kSlotFactor1).entry)) {
    dict_entry* n = operand(s, kSlotFactor1).entry;
    if (bad_count_literal(n)) {
      operand_error(s, kSlotFactor1, rpgmsg::kSubstLength);
    } else {
      length = whole_literal_value(n);
    }
  }
  if (valid(s, kSlotFactor2)) {
    dict_entry* b = operand(s, kSlotFactor2).entry;
    // Graphic and UCS-2 bases keep -1, so lengths and positions within them are not judged here.
    if (b->type == CHAR_LITERAL || b->type == HEX_LITERAL) base = literal_bytes(b);
  }
  if (length >= 0 && base >= 0 && length > base) {
    operand_error(s, kSlotFactor1, rpgmsg::kSubstLength);
    // The length has been reported, so it is made unknown and the last test cannot report it
    // again.
    length = -1;
  }
  if (valid_second(s, kSlotFactor2) && position_literal(second_part(s, kSlotFactor2).entry)) {
    dict_entry* p = second_part(s, kSlotFactor2).entry;
    if (literal_zero(p) || literal_negative(p)) {
      second_part_error(s, kSlotFactor2, rpgmsg::kFactor2SecondEmpty, rpgmsg::kStartPosition);
    } else {
      // The start counts from 1 and may be the last byte itself.
      start = whole_literal_value(p);
      if (base >= 0 && start > base) {
        second_part_error(s, kSlotFactor2, rpgmsg::kFactor2SecondEmpty, rpgmsg::kStartPosition);
        start = -1;
      }
    }
  }
  // The substring must fit between the start and the end. In 'ABCDE' from position 4 there are 5 -
  // 4 + 1 = 2 bytes left, so a length of 3 is reported although it is less than 5.
  if (length >= 0 && base >= 0 && start >= 0 && !s.slots[kSlotFactor1].error && length > base - start + 1)
    operand_error(s, kSlotFactor1, rpgmsg::kSubstLength);
}

void check_scan_statement(calc_operand_state& s) {
  // base is the length of the searched text, compare that of the argument, both in bytes; -1 means
  // not known.
  long long base = -1, compare = -1;
  auto text_length = [](dict_entry* e) -> long long {
    return (e->type == CHAR_LITERAL || e->type == HEX_LITERAL || e->type == GRAPHIC_LITERAL ||
            e->type == UCS2_LITERAL)
               ? static_cast<long long>(literal_bytes(e))
               : -1;
  };
  if (valid(s, kSlotFactor2)) base = text_length(operand(s, kSlotFactor2).entry);
  if (valid(s, kSlotFactor1)) compare = text_length(operand(s, kSlotFactor1).entry);
  if (valid_second(s, kSlotFactor1) && is_numeric_literal(second_part(s, kSlotFactor1).entry)) {
    dict_entry* l = second_part(s, kSlotFactor1).entry;
    if (literal_zero(l) || literal_negative(l)) {
      second_part_error(s, kSlotFactor1, rpgmsg::kFactor1SecondEmpty, rpgmsg::kCompareLength);
    } else {
      // A length after the colon of factor 1 replaces the argument's own length. It may exceed
      // neither the argument nor the searched text, whichever of them is known.
      const long long value = whole_literal_value(l);
      if ((compare >= 0 && value > compare) || (base >= 0 && value > base))
        second_part_error(s, kSlotFactor1, rpgmsg::kFactor1SecondEmpty, rpgmsg::kCompareLength);
      else compare = value;
    }
  }
  if (valid_second(s, kSlotFactor2) && position_literal(second_part(s, kSlotFactor2).entry)) {
    dict_entry* p = second_part(s, kSlotFactor2).entry;
    if (literal_zero(p) || literal_negative(p)) {
      second_part_error(s, kSlotFactor2, rpgmsg::kFactor2SecondEmpty, rpgmsg::kStartPosition);
    } else if (base >= 0) {
      const long long start = whole_literal_value(p);
      if (start > base) {
        second_part_error(s, kSlotFactor2, rpgmsg::kFactor2SecondEmpty, rpgmsg::kStartPosition);
      } else {
        // From here base is what remains to be searched: 'ABCDEF' from position 5 leaves 2 bytes,
        // so an argument of 3 is too long although it fits the whole text.
        base = base - start + 1;
        if (compare > base)
          second_part_error(s, kSlotFactor1, rpgmsg::kFactor1SecondEmpty, rpgmsg::kCompareLength);
      }
    }
  }
  // The messages at a second part set in_error, so an argument already reported there does not get
  // this one as well.
  if (!s.in_error && compare >= 0 && base >= 0 && compare > base)
    operand_error(s, kSlotFactor1, rpgmsg::kCompareLonger);
}

void check_cat_statement(calc_operand_state& s) {
  // A blank count of zero is allowed, as it joins the values directly; only a negative one is
  // refused.
  if (valid_second(s, kSlotFactor2) && literal_negative(second_part(s, kSlotFactor2).entry))
    second_part_error(s, kSlotFactor2, rpgmsg::kFactor2SecondEmpty, rpgmsg::kBlankCount);
  // The message below concerns fixed-form columns and a statement without errors, so free form, a
  // factor 1, a blank count or an earlier error ends the check.
  if (s.in_error || s.from_free || given(operand(s, kSlotFactor1)) || s.slots[kSlotFactor2].colon.seen ||
      s.slots[kSlotFactor1].error || s.slots[kSlotFactor2].error)
    return;
  // Without factor 1 and without a blank count, factor 2 is joined to the
  // result with nothing between: the message marks where the count would go.
  int last = kFactor2At + kFactor2Width - 1;
  while (last > kFactor2At && line_char(last) == ' ') --last;
  // Runs from the last written character to the end of factor 2: for text ending in column 40 it
  // marks 9 columns, 40 to 48. No error mark is set.
  issue(rpgmsg::kCatNoSeparator, s.statement, last, kFactor2At + kFactor2Width - last);
}

// ---- bits ------------------------------------------------------------------------

void check_bit_numbers(calc_operand_state& s) {
  if (!valid(s, kSlotFactor2)) return;
  dict_entry* bits = operand(s, kSlotFactor2).entry;
  // The number of bits named. It is needed only for the TESTB check at the end.
  int count = 0;
  if (bits->type == CHAR_LITERAL) {
    const std::uint32_t length = literal_of(bits).value_length;
    bool ok = length <= 10 && bits->namelen >= 2;
    // Looks at the characters between the apostrophes. strchr also finds the null that ends its
    // list, so a null character has to be refused separately.
    for (std::uint16_t i = 1; ok && i + 1 < bits->namelen; ++i)
      ok = std::strchr("01234567", bits->name[i]) != nullptr && bits->name[i] != '\0';
    if (!ok) {
      stmt_error_at(s, kSlotFactor2, rpgmsg::kBitNumbers);
      return;
    }
    count = static_cast<int>(length);
  } else if (bits->type == HEX_LITERAL) {
    // A hexadecimal mask is one byte, which is two digits.
    if (literal_of(bits).value_length != 2) {
      stmt_error_at(s, kSlotFactor2, rpgmsg::kBitNumbers);
      return;
    }
    // X'..': the two digits after the prefix and apostrophe.
    const std::string digits(bits->name + 2, 2);
    const unsigned value = static_cast<unsigned>(std::stoul(digits, nullptr, 16));
    // Counts the bits that are set: X'81' has two, X'80' has one.
    for (unsigned v = value; v != 0; v >>= 1) count += static_cast<int>(v & 1u);
  } else {
    // The bits of a field are not known here, so nothing is judged.
    return;
  }
  // One bit leaves the low indicator (mixed bits) without a meaning.
  if (s.operation == kTestb && count == 1 && s.resulting[1] != 0 && !s.resulting_error[1]) {
    // In free form nothing is reported, and the indicator keeps its state.
    if (column_error(s, rpgmsg::kTestbOneBitLow, kLowAt, 2)) s.resulting_error[1] = true;
  }
}

// ---- groups ------------------------------------------------------------------------

bool is_loop(int op) {
  // Relies on the DOU and DOW operations standing together between kOpcDou and kOpcDowLast.
  return op == kOpcDo || (op >= kOpcDou && op <= kOpcDowLast) || op == kOpcFor;
}

// open_group is the operation that opened the group being ended, 0 when there is none. Only a loop
// can take an increment in factor 2.
void check_end_factor2(calc_operand_state& s, int open_group) {
  const bool loop = is_loop(open_group);
  if (valid(s, kSlotFactor2)) {
    dict_entry* increment = operand(s, kSlotFactor2).entry;
    if (!loop) {
      // Not reported for a statement already in error, whose END may have been matched with the
      // wrong group.
      if (!s.in_error) operand_error(s, kSlotFactor2, rpgmsg::kEndIncrementNotLoop);
    } else if (open_group == kOpcDo) {
      // An increment of zero would never reach the limit. The value is judged for DO only.
      if (literal_zero(increment)) operand_error(s, kSlotFactor2, rpgmsg::kEndIncrementZero);
      else if (literal_has_decimals(increment)) operand_error(s, kSlotFactor2, rpgmsg::kWholeNumberExpected);
    }
  }
  // Conditioning indicators on the END of a loop decide whether it runs on, so they are allowed
  // there. On the END of any other open group they are reported.
  if (!loop && open_group != 0 && s.conditioning != 0)
    column_error(s, rpgmsg::kEndConditioned, kConditionAt, 3);
}

bool same_operand(const calc_slot& a, const calc_slot& b) {
  for (int i : {0, 1}) {
    const indexed_operand& x = a.items[i];
    const indexed_operand& y = b.items[i];
    if (given(x) != given(y)) return false;
    if (given(x) && resolve_alias_entry(x.entry) != resolve_alias_entry(y.entry)) return false;
  }
  return true;
}

void do_statement(calc_operand_state& s) {
  // The loop adds to its index field, so a limit held in the same field would move along with it.
  if (valid(s, kSlotResult) && given(operand(s, kSlotFactor2)) && same_operand(s.slots[kSlotResult], s.slots[kSlotFactor2]))
    operand_error(s, kSlotResult, rpgmsg::kDoIndexIsLimit);
  for (int slot : {kSlotFactor1, kSlotFactor2})
    if (valid(s, slot) && literal_has_decimals(operand(s, slot).entry))
      at_operand(s, slot, rpgmsg::kWholeNumberExpected);
}

// ---- the others ----------------------------------------------------------------------

// MOVEA to or from the indicator array: the indicators it covers now, or at
// the end of the run when an entry is not yet defined.
void movea_indicator_update(calc_operand_state& s) {
  dict_entry* result = valid(s, kSlotResult) ? entry_of(operand(s, kSlotResult)) : nullptr;
  dict_entry* factor2 = valid(s, kSlotFactor2) ? entry_of(operand(s, kSlotFactor2)) : nullptr;
  // Every other MOVEA leaves the indicators alone.
  if (!is_indicator_array(result) && !is_indicator_array(factor2)) return;
  dict_entry* factor2_index = given(s.slots[kSlotFactor2].items[1]) ? entry_of(s.slots[kSlotFactor2].items[1]) : nullptr;
  dict_entry* result_index = given(s.slots[kSlotResult].items[1]) ? entry_of(s.slots[kSlotResult].items[1]) : nullptr;
  // Lengths and index values are known only once each entry is defined. Operands that are absent
  // do not count, and literals and figurative constants need no definition.
  bool ready = true;
  for (dict_entry* e : {result, factor2, factor2_index, result_index})
    if (e != nullptr && (e->flags & DEFINED) == 0 && !(e->type >= CHAR_LITERAL && e->type <= FIGURATIVE_CONSTANT))
      ready = false;
  if (!ready) queue_movea_check(result, factor2, factor2_index, result_index, s.statement);
  else if (is_indicator_array(result)) movea_into_indicators(factor2, result_index, s.statement, factor2_index);
  else movea_from_indicators(result, factor2_index, s.statement, result_index);
}

void check_occur_statement(calc_operand_state& s) {
  dict_entry* ds = valid(s, kSlotFactor2) ? entry_of(operand(s, kSlotFactor2)) : nullptr;
  const def_info* ds_info = nullptr;
  // A data structure not yet defined is left unjudged, and ds_info stays null.
  if (ds != nullptr && (ds->flags & DEFINED) != 0) {
    ds_info = ds->type == FIELD_NAME ? find_info(ds) : nullptr;
    if (ds->type != FIELD_NAME || ds->field().shape != SHAPE_AGGREGATE || ds_info == nullptr ||
        (ds_info->ds_marks & DS_MULTIPLE) == 0) {
      operand_error(s, kSlotFactor2, rpgmsg::kNotMultipleOccurrence);
      // Cleared so that the occurrence is not compared with the count of something that is no
      // multiple occurrence data structure.
      ds_info = nullptr;
    }
  }
  if (!valid(s, kSlotFactor1)) return;
  dict_entry* occurrence = entry_of(operand(s, kSlotFactor1));
  // A literal must be a whole number from 1 up to the declared occurrences: for a data structure
  // of 10, 0 and 2.5 get one message and 11 the other.
  if (bad_count_literal(occurrence)) {
    operand_error(s, kSlotFactor1, rpgmsg::kBadOccurrence);
  } else if (is_numeric_literal(occurrence) && ds_info != nullptr && ds_info->occurs > 0 &&
             whole_literal_value(occurrence) > static_cast<long long>(ds_info->occurs)) {
    operand_error(s, kSlotFactor1, rpgmsg::kOccurrenceTooHigh);
  } else if (occurrence->type == FIELD_NAME && (occurrence->flags & DEFINED) != 0 &&
             occurrence->field().shape == SHAPE_AGGREGATE) {
    // A data structure in factor 1 stands for its current occurrence, so it must have several
    // occurrences itself.
    const def_info* info = find_info(occurrence);
    if (info == nullptr || (info->ds_marks & DS_MULTIPLE) == 0)
      operand_error(s, kSlotFactor1, rpgmsg::kBadOccurrence);
  }
}

void check_setll_word(calc_operand_state& s) {
  // Ordinary search arguments are not judged here; only a special word is.
  if (!valid(s, kSlotFactor1) || !is_word(operand(s, kSlotFactor1).entry)) return;
  dict_entry* word = operand(s, kSlotFactor1).entry;
  const int code = entry_code(word);
  if (code != kWordStart && code != kWordEnd) {
    const std::string text = name_of(word);
    const indexed_operand& d = operand(s, kSlotFactor1);
    issue(rpgmsg::kReadeSpecialWord, statement_of(s, d), d.position, d.length, text.c_str());
    s.slots[kSlotFactor1].error = true;
    s.in_error = true;
    return;
  }
  // *START and *END position the whole file.
  if (valid(s, kSlotFactor2) && is_record_format(entry_of(operand(s, kSlotFactor2))))
    operand_error(s, kSlotFactor2, rpgmsg::kSpecialWordNotAllowed);
  // The indicator is cleared only when column_error has reported it. Later steps then treat it as
  // not written.
  if (s.resulting[0] != 0 && column_error(s, rpgmsg::kIndicatorPosition, kHighAt, 2)) {
    s.resulting[0] = 0;
    s.resulting_error[0] = true;
  }
  if (s.resulting[2] != 0 && column_error(s, rpgmsg::kIndicatorPosition, kEqualAt, 2)) {
    s.resulting[2] = 0;
    s.resulting_error[2] = true;
  }
}

void check_divisor(calc_operand_state& s) {
  if (!valid(s, kSlotFactor2)) return;
  dict_entry* divisor = operand(s, kSlotFactor2).entry;
  // Three forms count as zero: a numeric literal, the figurative constant with code 4, and an *ALL
  // literal made up of zeros.
  const bool zero = literal_zero(divisor) || (divisor->type == FIGURATIVE_CONSTANT && entry_code(divisor) == 4) ||
                    (divisor->type == FIGURATIVE_CONSTANT && entry_code(divisor) == kFigurativeAllLiteral &&
                     (literal_of(divisor).kind_marks & kAllZeros) != 0);
  // Sets no error mark and leaves in_error alone, so an MVR behind this DIV is not made erroneous
  // by it.
  if (zero) at_operand(s, kSlotFactor2, rpgmsg::kDivisorZero);
}

// WRITE, EXFMT and UPDATE of a record format in the main procedure number
// the formats in the order the program first writes or updates them; the
// output pass describes each numbered format's output record.
bool is_subfile_format(dict_entry* file, const dict_entry* format) {
  // Compared after resolving aliases, so the format passed in must be a resolved entry too.
  for (const subfile_node* n = details_of(file).subfiles; n != nullptr; n = n->next)
    if (resolve_alias_entry(n->format) == format) return true;
  return false;
}

void note_record_written(calc_operand_state& s, int op) {
  // Formats used in subprocedures get no number here.
  if (inside_subprocedure() || !valid(s, kSlotFactor2)) return;
  dict_entry* format = entry_of(operand(s, kSlotFactor2));
  // A format that is undefined or in error is left without a number, and so is one whose file is
  // in error.
  if (!is_record_format(format) || (format->flags & DEFINED) == 0 || (format->flags & IN_ERROR) != 0) return;
  dict_entry* file = resolve_alias_entry(format_of(format).file);
  if (file == nullptr || file->type != FILE_NAME || (file->flags & IN_ERROR) != 0) return;
  const std::uint32_t operations = details_of(file).operations;
  const bool subfile = is_subfile_format(file, format);
  format_member& m = format_of(format);
  // Points to the number to be set: write_number for WRITE and EXFMT, update_number for UPDATE. A
  // format that is both written and updated thus gets two numbers.
  std::uint32_t* number = &m.write_number;
  if (op == kWrite) {
    // A file not opened for output is passed over, unless the format is a subfile's.
    if ((operations & (1u << kOpWrite)) == 0 && !subfile) return;
    // With an end-of-file indicator a full file takes no record; a subfile
    // record is still numbered.
    if (s.resulting[2] != 0 && details_of(file).subfiles == nullptr) return;
  } else if (op == kUpdate) {
    // Updating needs the file's update operation, except for a subfile on a workstation file.
    if ((operations & (1u << kOpUpdate)) == 0 && !(file_of(file).device == kDeviceWorkstn && subfile)) return;
    number = &m.update_number;
  }
  format->flags |= REFERENCED;
  // One counter numbers these formats and, after them, the output records.
  if (*number == 0) *number = ++output_state().output_number;
}

// Declared ahead because the two functions need each other: check_call_lit queues this one, and
// this one calls check_call_lit again.
void run_check_call_lit(dict_entry* constant, dict_entry*, source_position at, source_position, std::int32_t bound,
                        std::int32_t);

// The program or procedure a CALL or CALLB names by a literal or a named
// constant: a program name is split into library and program, a procedure
// name goes to the bound calls. A constant not yet defined is checked when
// it is. False when the factor is neither.
bool check_call_lit(dict_entry* target, const source_position& at, bool bound) {
  dict_entry* literal = target;
  if (target->type == CONSTANT_NAME) {
    if ((target->flags & DEFINED) == 0) {
      // bound travels as 1 or 0 in the queue's integer argument and is turned back into a bool
      // when the check runs.
      queue_deferred_check(run_check_call_lit, "check_call_lit", target, nullptr, at, nullptr, bound ? 1 : 0, 0);
      // Answers true although nothing is checked yet, since the factor is a constant and not a
      // name to compare with the parameter list.
      return true;
    }
    literal = resolve_alias_entry(target->constant().literal);
  }
  if (literal == nullptr || (literal->type != CHAR_LITERAL && literal->type != HEX_LITERAL))
    return target->type == CONSTANT_NAME;
  // Only a literal, written directly or reached through a defined constant, comes this far.
  if (bound) note_bound_call(literal, at);
  else split_literal_object_name(literal, &at);
  return true;
}

void run_check_call_lit(dict_entry* constant, dict_entry*, source_position at, source_position, std::int32_t bound,
                        std::int32_t) {
  // The constant is defined by now, so check_call_lit resolves its literal and does not queue it
  // again.
  if (constant != nullptr && (constant->flags & DEFINED) != 0) check_call_lit(constant, at, bound != 0);
}

}  // namespace

// Called once for each statement in source order, as the state in sc() depends on what came
// before. previous is the operation before this one, open_group the one that opened the group an
// END closes.
void check_statement_operation(calc_operand_state& s, int previous, int open_group) {
  statement_check_state& st = sc();
  if (s.statement == 0) s.statement = current_statement_number();
  const int op = s.operation;
  // A DIV's half-adjust and state last only to the next statement.
  const bool div_half_adjust = st.last_div_half_adjust;
  // Both values are copied out before they are cleared, so an MVR still sees the DIV directly
  // before it, while any other statement wipes them.
  const bool div_erroneous = st.last_div_erroneous;
  st.last_div_half_adjust = false;
  st.last_div_erroneous = false;
  // Any other operation ends a key list, so a later KFLD is not added to it.
  if (op != kOpcKfld && op != kOpcKlist) st.in_key_list = false;
  // A free-form statement whose operands were not read into the slots (a
  // parenthesised operand, a built-in function, more lines) is judged only
  // by what needs no operand.
  if (is_free_form_statement() && !s.from_free) {
    // BEGSR and ENDSR still have to open and close the subroutine, or LEAVESR would be misjudged
    // later. The operations that break out go on to the main switch, because their checks use
    // extenders, section or order; DIV also leaves its facts for MVR.
    switch (op) {
      case kOpcBegsr: st.in_subroutine = true; st.current_subroutine = nullptr; return;
      case kOpcEndsr: st.in_subroutine = false; st.current_subroutine = nullptr; return;
      case kDiv: case kMvr: case kDebug: case kDump: case kForce: case kLeavesr: break;
      default: return;
    }
  }
  // Runs before the operation's own checks, so a factor 1 that it marks is passed over by those
  // that ask valid().
  check_literal_compatibility(s, op);
  switch (op) {
    case kAdddur: adddur_statement(s); break;
    case kSubdur: subdur_statement(s); break;
    case kExtrct: extrct_statement(s); break;
    case kTest: test_statement(s); break;
    case kCall:
    case kCallb:
      if (valid(s, kSlotFactor2)) {
        dict_entry* target = operand(s, kSlotFactor2).entry;
        // False means that factor 2 is neither a literal nor a named constant. Only then is its
        // name compared with the list's.
        if (!check_call_lit(target, position_at(s, operand(s, kSlotFactor2)), op == kCallb) && valid(s, kSlotResult)) {
          // The name of the program or procedure is not its parameter list.
          const dict_entry* list = operand(s, kSlotResult).entry;
          if (list->namelen == target->namelen && std::memcmp(list->name, target->name, target->namelen) == 0)
            operand_error(s, kSlotResult, rpgmsg::kCallNameIsList);
        }
      }
      if (s.resulting[2] != 0 && state().opts.call_option == '1' &&
          column_error(s, rpgmsg::kCallEqualIndicator, kEqualAt, 2))
        s.resulting[2] = 0;
      // Comes after the checks of the call but does not depend on them: the group must be opened
      // even when the program name was refused.
      start_parm_group(s);
      break;
    case kOpcPlist: start_parm_group(s); break;
    case kOpcParm: check_parm(s, previous); break;
    case kOpcKlist: {
      dict_entry* list = valid(s, kSlotFactor1) ? entry_of(operand(s, kSlotFactor1)) : nullptr;
      st.in_key_list = list != nullptr && list->type == 7;
      // With a refused list name both members are cleared, and the KFLDs that follow are only
      // checked for their place.
      st.current_key_list = st.in_key_list ? list : nullptr;
      break;
    }
    case kOpcKfld: check_kfld(s, previous); break;
    case kOpcBegsr:
      // Set even when the name is refused, so that LEAVESR is accepted and ENDSR knows that a
      // subroutine was open.
      st.in_subroutine = true;
      st.current_subroutine = nullptr;
      if (valid(s, kSlotFactor1)) {
        dict_entry* sub = entry_of(operand(s, kSlotFactor1));
        if (sub != nullptr && sub->type == SUBROUTINE_NAME) st.current_subroutine = sub;
      }
      break;
    case kOpcEndsr: endsr_statement(s); break;
    case kOpcTag: note_label(s, s.section); break;
    case kLeavesr:
      if (!st.in_subroutine) op_error(s, rpgmsg::kLeavesrOutside);
      break;
    case kReset:
      // *INZSR is the subroutine that sets up the values RESET goes back to, so RESET cannot be
      // used in it.
      if (st.current_subroutine != nullptr && is_named(st.current_subroutine, "*INZSR")) {
        op_error(s, rpgmsg::kResetInInzsr);
        break;
      }
      check_clear_words(s);
      break;
    case kClear: check_clear_words(s); break;
    case kOpcDefine:
      if (valid(s, kSlotFactor1) && is_word(operand(s, kSlotFactor1).entry, kWordDtaara)) check_define_data_area(s);
      break;
    case kOpcDefineLike:
      // The two names are compared after resolving aliases, so a field defined like its own alias
      // is found too.
      if (!s.in_error && valid(s, kSlotResult) && given(operand(s, kSlotFactor2)) &&
          entry_of(operand(s, kSlotFactor2)) == entry_of(operand(s, kSlotResult)))
        at_operand(s, kSlotResult, rpgmsg::kDefineItself);
      break;
    case kDebug:
    case kDump:
      // DEBUG and DUMP need the debug option; extender A lets the statement stand without it.
      if (!compile_options().debug && (s.extenders & extender_bit::kA) == 0)
        op_error(s, rpgmsg::kDebugNotActive);
      break;
    case kForce:
      if (s.section == 1) op_error(s, rpgmsg::kForceInTotal);
      break;
    case kDiv:
      check_divisor(s);
      st.last_div_half_adjust = (s.extenders & extender_bit::kH) != 0;
      // Taken after check_divisor and from the whole statement, so errors found before this
      // function count as well.
      st.last_div_erroneous = s.in_error;
      break;
    case kMvr:
      // MVR needs the remainder of a DIV directly before it, and a half-adjusted DIV leaves none.
      if (previous != kDiv || div_half_adjust) op_error(s, rpgmsg::kMvrNotAfterDiv);
      // An erroneous DIV makes its MVR erroneous without a message of its own.
      s.in_error = s.in_error || div_erroneous;
      break;
    case kSqrt:
      if (valid(s, kSlotFactor2) && literal_negative(operand(s, kSlotFactor2).entry))
        at_operand(s, kSlotFactor2, rpgmsg::kSqrtNegative);
      break;
    case kDsply:
      // DSPLY needs something to show: a message expression, factor 1 or the result. An operand
      // already reported counts as written.
      if (!s.message_expression && !given(operand(s, kSlotFactor1)) && !given(operand(s, kSlotResult)) &&
          !s.slots[kSlotFactor1].error && !s.slots[kSlotResult].error)
        at_operand(s, kSlotFactor1, rpgmsg::kDsplyNothing);
      else if (valid(s, kSlotFactor1) && is_word(operand(s, kSlotFactor1).entry) &&
               entry_code(operand(s, kSlotFactor1).entry) != kSpecialMessageId)
        at_operand(s, kSlotFactor1, rpgmsg::kDsplySpecialWord);
      break;
    case kClose:
      if (valid(s, kSlotFactor2) && is_word(operand(s, kSlotFactor2).entry)) {
        if (!is_word(operand(s, kSlotFactor2).entry, kWordAll)) operand_error(s, kSlotFactor2, rpgmsg::kSpecialWordNotAllowed);
        else if (first_file() == nullptr) at_operand(s, kSlotFactor2, rpgmsg::kCloseAllNoFiles);
        else st.close_all_seen = true;
      }
      break;
    case kDelete:
      // Without a key in factor 1 there is no search that could fail, so the high indicator has
      // nothing to report.
      if (!given(operand(s, kSlotFactor1)) && !s.slots[kSlotFactor1].error && s.resulting[0] != 0 &&
          column_error(s, rpgmsg::kDeleteHighWithoutKey, kHighAt, 2))
        s.resulting_error[0] = true;
      break;
    case kIn:
    case kOut:
    case kUnlock:
      // *LOCK is the only special word for factor 1 and *DTAARA the only one for factor 2. Names
      // that are no special words are not judged here.
      if (valid(s, kSlotFactor1) && is_word(operand(s, kSlotFactor1).entry) &&
          !is_word(operand(s, kSlotFactor1).entry, kWordLock))
        operand_error(s, kSlotFactor1, rpgmsg::kLockExpected);
      if (valid(s, kSlotFactor2) && is_word(operand(s, kSlotFactor2).entry) &&
          !is_word(operand(s, kSlotFactor2).entry, kWordDtaara))
        operand_error(s, kSlotFactor2, rpgmsg::kDtaaraExpected);
      break;
    case kMove:
    case kMovel:
      // Factor 1 of MOVE and MOVEL can only be a date or time format.
      if (valid(s, kSlotFactor1) && operand(s, kSlotFactor1).entry->type != DATETIME_FORMAT_WORD)
        operand_error(s, kSlotFactor1, rpgmsg::kNotFormatWord);
      break;
    case kCas:
      // A CAS that compares needs at least one of the three indicators, so all six columns are
      // tested together. Both factors are then marked, which keeps later checks of them silent.
      if (given(operand(s, kSlotFactor1)) && !s.slots[kSlotFactor1].error && !s.from_free &&
          columns_blank(kHighAt, 6)) {
        column_error(s, rpgmsg::kIndicatorNeeded, kHighAt, 6);
        s.slots[kSlotFactor1].error = true;
        s.slots[kSlotFactor2].error = true;
      }
      break;
    case kOccur: check_occur_statement(s); break;
    case kMovea: movea_indicator_update(s); break;
    case kSorta:
      if (valid(s, kSlotFactor2) && is_special_field(entry_of(operand(s, kSlotFactor2))))
        operand_error(s, kSlotFactor2, rpgmsg::kSortaSpecialField);
      break;
    case kSetll: check_setll_word(s); break;
    case kWrite:
    case kExfmt:
    // WRITE and EXFMT arrive here too; note_record_written tells them apart by op.
    case kUpdate: note_record_written(s, op); break;
    case kCheck:
    case kCheckr:
      check_start_position(s);
      check_literal_kinds(s, false);
      break;
    case kXlate: xlate_statement(s); break;
    case kSubst: check_subst_statement(s); break;
    case kScan: check_scan_statement(s); break;
    case kCat: check_cat_statement(s); break;
    case kBiton:
    case kBitoff:
    case kTestb: check_bit_numbers(s); break;
    case kOpcDo: do_statement(s); break;
    case kOpcEnd:
    case kOpcEndcs:
    case kOpcEnddo:
    case kOpcEndfor:
    case kOpcEndif:
    // All forms of END share one check, which goes by the group that is open and not by the END
    // that was written.
    case kOpcEndsl: check_end_factor2(s, open_group); break;
    default: break;
  }
}

const std::vector<parm_record>* parm_records_of(dict_entry* list) {
  // Uses find and not the index operator, which would add an empty entry for each list asked
  // about. Null means that no PARM was kept; the pointer stays good while other lists are added,
  // as map nodes do not move.
  const auto it = sc().parms.find(list);
  return it == sc().parms.end() ? nullptr : &it->second;
}
// Null until an *ENTRY list has been accepted.
dict_entry* entry_parm_list() { return sc().entry_parm_list; }
const std::vector<dict_entry*>& parameter_lists() { return sc().lists; }
// As with the parameters, null means that no KFLD was recorded for the list.
const std::vector<key_field_record>* key_fields_of(dict_entry* list) {
  const auto it = sc().key_fields.find(list);
  return it == sc().key_fields.end() ? nullptr : &it->second;
}
const std::vector<data_area_node>& data_area_list() { return sc().data_areas; }
// Undoes the recording: takes the field's node out of the run's list and then calls
// unrecord_data_area for the field. A field that is not listed leaves the list as it is.
void drop_data_area(dict_entry* field) {
  auto& areas = sc().data_areas;
  areas.erase(std::remove_if(areas.begin(), areas.end(), [&](const data_area_node& n) { return n.field == field; }),
              areas.end());
  unrecord_data_area(field);
}
// True once a CLOSE *ALL was accepted; nothing in this file sets it back.
bool close_all_seen() { return sc().close_all_seen; }

}  // namespace rpgcheck
