// The fixed columns of a calculation statement: control level, conditioning
// indicator, operation code and extender, factor 1, factor 2, the result
// with its length and decimal positions, and the resulting indicators, each
// judged against the operation's record of the operation-code table.
#include <cstring>

#include "rpg/rpglinecheck/calcspec.h"
#include "rpg/rpglinecheck/fieldreaders.h"
#include "rpg/rpglinecheck/scanner.h"
#include "rpg/rpglinecheck/tables.h"
#include "rpg/rpglinecheck/linemessages.h"

namespace rlc {

// Shared by the functions here and by later checks that read the header's extern. check_calc_spec
// clears it on entry, so its contents last for one statement. opcode_number also selects the table
// record that current_opcode returns, so changing it halfway through changes the rules that the
// following checks apply.
calc_statement calc;

namespace {

// The message of a required resulting indicator missing at high, low, equal.
const std::uint16_t kHighLowEqualRequired[3] = {linemsg::kHighIndicatorRequired, linemsg::kLowIndicatorRequired,
                                                linemsg::kEqualIndicatorRequired};

// The messages of one operand place.
struct operand_messages {
  // The error_ messages serve an operand that could not be read at all, the kind_ messages one
  // that was read but whose token kind the operation does not take.
  std::uint16_t error_not_allowed, error_optional, error_required;
  std::uint16_t blank_colon, blank_required;
  std::uint16_t not_allowed;
  std::uint16_t kind_optional, kind_required;
  std::uint16_t whole_array;
  std::uint16_t second_blank, second_error;
};
// Indexed by operand_place and filled by position, so the order of rows must follow factor 1,
// factor 2, result, and the order within a row must follow the fields of operand_messages.
const operand_messages kOperandMessages[3] = {
    {linemsg::kFactor1NotAllowed, linemsg::kFactor1Invalid, linemsg::kFactor1RequiredInvalid,
     linemsg::kFactor1FirstPartBlank, linemsg::kFactor1Required, linemsg::kFactor1NotAllowed,
     linemsg::kFactor1KindIgnored, linemsg::kFactor1KindNotTaken, linemsg::kIndexInvalid,
     linemsg::kFactor1SecondPartBlank, linemsg::kFactor1SecondPartInvalid},
    {linemsg::kFactor2NotAllowed, linemsg::kFactor2Invalid, linemsg::kFactor2RequiredInvalid,
     linemsg::kFactor2FirstPartBlank, linemsg::kFactor2Required, linemsg::kFactor2NotAllowed,
     linemsg::kFactor2EntryInvalid, linemsg::kFactor2WordInvalid, linemsg::kFactor2ArrayIndexed,
     linemsg::kFactor2SecondPartBlank, linemsg::kFactor2SecondPartNotNumeric},
    {linemsg::kResultNotAllowed, linemsg::kResultInvalid, linemsg::kResultNameInvalid,
     linemsg::kResultFirstPartBlank, linemsg::kResultRequired, linemsg::kResultNotAllowed,
     linemsg::kResultEntryInvalid, linemsg::kCalcEntryInvalid, linemsg::kLikeArrayElement,
     linemsg::kResultSecondPartBlank, linemsg::kResultSecondPartInvalid},
};
// Column numbers in this code are 0-based: 11 here is position 12 of the line. Each field is 14
// columns wide, so factor 1 ends at 24, just before the operation code at 25, and the result ends
// at 62, just before the length at 63.
constexpr int kFieldStart[3] = {11, 35, 49};
constexpr int kFieldWidth = 14;

// Per statement.
struct statement_state {
  bool error;
  int level;  // 0 blank, 1-9 L1-L9, 10 LR, 11 AN, 12 OR, 13 SR, 14 L0
  bool level_invalid;
  // With two blanks before ADD this is 5 and leading_blanks is 2, so the code's own length is the
  // difference, 3.
  int opcode_length;  // from column 26, leading blanks included
  int leading_blanks;
  int extender_start;  // 0-based column of "(", -1 none
  int extender_length;
  int stray_start;  // 0-based column of text after the operation code, -1 none
  bool conditioned;
  // Holds a single number: a later assignment replaces an earlier one, so at most one message of
  // this sort comes out for the decimals columns.
  std::uint16_t pending;  // message reported at the decimals at the end
};
statement_state st;

bool is_literal_kind(std::uint32_t k) {
  return k == kTokenCharLiteral || k == kTokenGraphicLiteral || k == kTokenNumericLiteral || k == kTokenHexLiteral ||
         k == kTokenDateLiteral || k == kTokenTimeLiteral || k == kTokenTimestampLiteral || k == kTokenUcs2Literal;
}

source_pos columns(int start, int length) {
  return source_pos{state.walk_line, state.walk_index, static_cast<std::uint16_t>(start),
                    static_cast<std::uint16_t>(length)};
}

// A length of 0 counts as blank. There is no bounds test, so start + length must stay within the
// line image.
bool columns_blank(int start, int length) {
  for (int i = 0; i < length; ++i)
    if (state.line_image[start + i] != ' ') return false;
  return true;
}

// A numeric literal index of a name: a whole number from 1 to 32767.
bool index_literal_valid(name_record* t) {
  const token_info& ti = info(t);
  // Stopping at more than five significant digits keeps the sum below small, so it cannot overflow
  // before the range test. 32768 has five digits, passes here and is turned down by the final
  // comparison.
  if (ti.negative || ti.decimals || ti.is_float || ti.zero || ti.significant > 5) return false;
  long value = 0;
  for (const char* p = t->text; *p; ++p)
    if (*p >= '0' && *p <= '9') value = value * 10 + (*p - '0');
  return value >= 1 && value <= 32767;
}

// Sets only the fields that belong to the token's kind; the rest keep the zeros from the reset in
// check_calc_spec. The text pointer is taken over from the token, so the token must outlive the
// operand. length and decimals are left alone, which lets check_result_length run before the
// result is filled.
void fill_operand(calc_operand& o, name_record* t) {
  o.given = 1;
  o.kind = t->kind;
  o.text = t->text;
  o.text_length = t->length;
  const token_info& ti = info(t);
  switch (t->kind) {
    case kTokenName: o.name_flags = ti.name_flags; break;
    case kTokenNumericLiteral:
      o.negative = ti.negative;
      o.has_decimals = ti.decimals ? 1 : 0;
      o.is_zero = ti.zero;
      break;
    case kTokenFigurative:
      o.figurative_code = ti.code;
      if (ti.code == 9) o.is_zero = ti.all_zeros;
      break;
    case kTokenSpecialWord: o.code = ti.code; break;
    default: break;
  }
}

// Accepts null and answers false for it. Tokens of another kind than a name are never looked up.
bool reserved(name_record* t) {
  return t && t->kind == kTokenName && reserved_name_number(t->text, t->length) != 0;
}

// The index of the main part of an operand (slot 1 of the split), of its
// second part, or (`owner`) of a structure whose subfield the part names:
// that one makes no element of the operand itself.
void check_index(int which, const operand_slot& main, const operand_slot& index, std::uint16_t flags,
                 bool second_part, bool owner = false) {
  calc_operand& o = calc.operands[which];
  const operand_messages& m = kOperandMessages[which];
  // Each operand has its own bits, so a later check can tell which part failed. For factor 1 a bad
  // main index sets 0x2 and a bad index after the colon sets 0x20.
  const std::uint32_t mark = second_part ? kMarks[which].second_index : kMarks[which].index;
  if (index.token) {
    // Marked as used before it is judged, so an index that is rejected below still counts as used.
    info(index.token).used = 1;
    if (!second_part && !owner) {
      o.indexed = 1;
      calc.line.index[which] = index.token;
    }
  }
  if (index.state == kElementAbsent) return;
  // For a main part, check_operand has already reported that the operand is not allowed; only the
  // mark is added, which avoids a second message for the same mistake.
  if (!(flags & kOperandAllowed)) {
    o.error_marks |= mark;
    return;
  }
  const bool main_is_name = main.token && main.token->kind == kTokenName;
  if (index.state == kElementError) {
    // A result whose main part is not a name gets the message at the operand's place; in the other
    // cases it points at the index itself.
    if (which == kResult && !main_is_name && !second_part) {
      report_at_place(linemsg::kIndexInvalid, calc.line.place[which]);
    } else {
      report_at_place(linemsg::kCalcIndexInvalid, index.pos);
    }
    o.error_marks |= mark;
    return;
  }
  if (!main_is_name) {
    if (which != kResult) report_at_place(linemsg::kIndexNotOnName, index.pos);
    o.error_marks |= mark;
    return;
  }
  // A slot that is neither absent nor in error must carry a token, because the kind is read here
  // without a null test.
  const std::uint8_t k = index.token->kind;
  if ((k != kTokenName && k != kTokenNumericLiteral) || (k == kTokenNumericLiteral && !index_literal_valid(index.token))) {
    report_at_place(linemsg::kCalcIndexInvalid, index.pos);
    o.error_marks |= mark;
    return;
  }
  // Comes last, so an index that is malformed gets its own message and not this one as well.
  // Indexes of an owning structure are exempt because they select an element of the structure, not
  // of the operand.
  if (!second_part && !owner && (flags & kOperandWholeArray)) {
    report_at_place(m.whole_array, index.pos);
    o.error_marks |= mark;
  }
}

// The structure indexes of a part (0 main, 1 second) naming a subfield.
void check_owner_indexes(int which, const operand_split& split, int part, std::uint16_t flags) {
  // The slots of a split run main, index of main, second part, index of second part. Multiplying
  // the part by 2 therefore gives slot 0 or slot 2, the names these owner indexes belong to.
  for (int i = 0; i < split.owner_count[part]; ++i)
    check_index(which, split.slots[part * 2], split.owners[part][i], flags, part == 1, true);
}

// The part after ":" of factor 1 or factor 2.
void check_second_part(int which, const operand_split& split, std::uint16_t flags, std::uint32_t kinds) {
  calc_operand& o = calc.operands[which];
  const operand_messages& m = kOperandMessages[which];
  const operand_slot& second = split.slots[2];
  if (!split.colon) return;
  calc.line.colon[which] = true;
  calc.line.colon_start[which] = split.colon_start;
  if (second.state == kElementAbsent) {
    report_at_place(m.second_blank, columns(split.colon_start, 1));
    o.error_marks |= kMarks[which].second;
    return;
  }
  calc.line.second_place[which] = second.pos;
  if (second.state == kElementError) {
    report_at_place(m.second_error, second.pos);
    o.error_marks |= kMarks[which].second;
    return;
  }
  calc.line.second[which] = second.token;
  info(second.token).used = 1;
  if (which == kResult) return;  // the duration code is judged by the operation's check
  const std::uint8_t k = second.token->kind;
  bool fault = false;
  // The numeric rule is tested first and wins when an operation carries both flags. A name passes
  // without a message, since its type is not looked at here. With neither flag set, the kind of
  // the second part is not judged.
  if (flags & kOperandNumericSecond) {
    if (k == kTokenNumericLiteral) {
      if (info(second.token).decimals) {
        report_at_place(linemsg::kSecondPartDecimals, second.pos);
        fault = true;
      } else if (calc.opcode_number == op::kCat && which == kFactor2 && info(second.token).negative) {
        report_at_place(linemsg::kCatNegativeSecond, second.pos);
        fault = true;
      }
    } else if (k == kTokenBuiltin) {
      report_at_place(linemsg::kBuiltinNotAllowed, second.pos);
      fault = true;
    } else if (k != kTokenName) {
      report_at_place(m.second_error, second.pos);
      fault = true;
    }
  } else if (flags & kOperandKindSecond) {
    // The kinds masks hold one bit per token kind, so a kind number must be below 32 for this
    // shift.
    if (!(kinds & (1u << k))) {
      report_at_place(k == kTokenBuiltin ? linemsg::kBuiltinNotAllowed : m.kind_required, second.pos);
      fault = true;
    }
  }
  if (fault) {
    o.error_marks |= kMarks[which].second;
    return;
  }
  check_owner_indexes(which, split, 1, flags);
  check_index(which, second, split.slots[3], flags, true);
}

// Factor 1, factor 2 or the result field.
void check_operand(int which) {
  const opcode_entry& e = current_opcode();
  const std::uint16_t flags = which == kFactor1 ? e.factor1_flags : which == kFactor2 ? e.factor2_flags : e.result_flags;
  const std::uint32_t kinds = which == kFactor1 ? e.factor1_kinds : which == kFactor2 ? e.factor2_kinds : e.result_kinds;
  const operand_messages& m = kOperandMessages[which];
  const std::uint32_t type_mark = kMarks[which].type;
  calc_operand& o = calc.operands[which];
  const bool required = (flags & kOperandRequired) != 0;
  // The flags that allow a part after the colon differ by operand: the result takes one only as a
  // duration. If the operation has none of these bits, split_operand is called with 1 instead of
  // 2.
  const std::uint16_t second_bits =
      which == kFactor1   ? (kOperandNumericSecond | kOperandKindSecond)
      : which == kFactor2 ? (kOperandNumericSecond | kOperandKindSecond | kOperandDuration)
                          : kOperandDuration;
  operand_split split{};
  split_operand(kFieldStart[which], kFieldWidth, (flags & second_bits) ? 2 : 1, split, true);
  const operand_slot& main = split.slots[0];
  // Reports, marks the operand's type bit and, only when the operand is required, puts the whole
  // statement in error. A wrong optional operand thus leaves st.error as it was. A message number
  // of 0 sets the marks silently.
  auto type_error = [&](std::uint16_t number, const source_pos& where) {
    if (number) report_at_place(number, where);
    o.error_marks |= type_mark;
    if (required) st.error = true;
  };
  if (main.state == kElementAbsent) {
    // DEFINE reports a missing factor 1 itself.
    if (which == kFactor1 && calc.opcode_number == op::kDefine) return;
    // For a required operand, ":X" reports the missing first part, while a lone ":" falls to the
    // next branch and reports the whole operand as missing. In both cases check_second_part still
    // runs afterwards and judges what follows the colon.
    if (split.colon && split.slots[2].state != kElementAbsent) {
      if (required) {
        report_at_place(m.blank_colon, calc.line.place[which]);
        o.error_marks |= type_mark;
        st.error = true;
      }
    } else if (required) {
      report_at_place(m.blank_required, calc.line.place[which]);
      o.error_marks |= type_mark;
      st.error = true;
    }
    if (split.colon) check_second_part(which, split, flags, kinds);
    return;
  }
  // Narrows the place from the whole field, set by check_control_level, to the part that was read.
  // Messages for a blank operand above still need the whole field, so this has to come after them.
  calc.line.place[which] = main.pos;
  if (main.state == kElementError) {
    const std::uint16_t number =
        !(flags & kOperandAllowed) ? m.error_not_allowed : required ? m.error_required : m.error_optional;
    type_error(number, main.pos);
    return;
  }
  name_record* t = main.token;
  calc.line.main[which] = t;
  fill_operand(o, t);
  const std::uint32_t k = t->kind;
  const bool index_present = split.slots[1].state != kElementAbsent || split.slots[1].token;
  if (which == kFactor1 && calc.opcode_number == op::kDefine) {
    // DEFINE takes only the special words with code 2 or 3 and is judged apart from the operand
    // flags. Code 2 later makes check_calc_fixed switch to the kDefineLike record.
    if (!(k == kTokenSpecialWord && (info(t).code == 2 || info(t).code == 3)))
      type_error(linemsg::kDefineFactor1, main.pos);
    return;
  }
  if (!(flags & kOperandAllowed)) {
    type_error(m.not_allowed, main.pos);
    check_owner_indexes(which, split, 0, flags);
    if (index_present) check_index(which, main, split.slots[1], flags, false);
    return;
  }
  // The branches are exclusive and the first match wins, so a main part gets at most one type
  // message. The kind mask comes first; the later branches refine kinds that the mask lets
  // through. The token is marked as used only in the last branch, when no other rule applied.
  if (!(kinds & (1u << k))) {
    type_error(k == kTokenBuiltin ? linemsg::kBuiltinNotAllowed : required ? m.kind_required : m.kind_optional,
               main.pos);
  } else if (which != kResult && (flags & kOperandChanged) &&
             (is_literal_kind(k) || k == kTokenFigurative || k == kTokenSpecialWord)) {
    type_error(which == kFactor1 ? linemsg::kFactor1KindIgnored : linemsg::kFactor2EntryInvalid, main.pos);
  } else if ((flags & kOperandNumeric) && !(flags & kOperandCharacter) && k == kTokenFigurative &&
             !(info(t).compat & 0x2) && !(info(t).code == 9 && info(t).all_digits)) {
    // Reached when the operation takes numeric but not character data. A figurative constant is
    // accepted there if its compat has bit 0x2, or if it has code 9 and its text is all digits.
    type_error(linemsg::kFigurativeNotNumeric, main.pos);
  } else if (which != kResult && reserved(t) && (flags & (kOperandChanged | kOperandDefines | kOperandDeclared))) {
    type_error(which == kFactor2                         ? linemsg::kFactor2WordInvalid
               : calc.opcode_number == op::kParm ? linemsg::kParmReserved
                                                 : linemsg::kFactor1KindNotTaken,
               main.pos);
  } else if (which == kFactor2 && (flags & kOperandNoIndicator) && k == kTokenName &&
             (info(t).name_flags & kNameIndicator)) {
    type_error(linemsg::kFactor2EntryInvalid, main.pos);
  } else if (which == kResult && (flags & kOperandDeclared) && reserved(t)) {
    type_error(required ? linemsg::kCalcEntryInvalid : linemsg::kResultEntryInvalid, main.pos);
  } else if (which == kResult && (kinds & (1u << kTokenSpecialWord)) && k == kTokenSpecialWord) {
    // The length message goes out at once, but the decimals message waits in st.pending, where it
    // replaces one left by check_result_length, which has run already.
    if (!columns_blank(63, 5)) report_at_columns(linemsg::kSpecialWordLength, 63, 5);
    if (!columns_blank(68, 2)) st.pending = linemsg::kSpecialWordLength;
  } else if (which == kResult && (flags & kOperandChanged) && (k == kTokenFigurative || k == kTokenSpecialWord)) {
    type_error(linemsg::kCalcEntryInvalid, main.pos);
  } else if (which == kResult && (flags & kOperandChanged) && k == kTokenName && (info(t).name_flags & kNameDateWord)) {
    type_error(linemsg::kResultDateWord, main.pos);
  } else if (main.qualified && !(flags & (kOperandNumeric | kOperandCharacter)) && (flags & kOperandDeclared)) {
    type_error(linemsg::kQualifierNotAllowed, main.pos);
  } else {
    info(t).used = 1;
  }
  // Runs after a type error too, so mistakes in the indexes and in the second part are reported
  // together with a wrong main part.
  check_owner_indexes(which, split, 0, flags);
  if (index_present) check_index(which, main, split.slots[1], flags, false);
  if (split.colon) check_second_part(which, split, flags, kinds);
}

// Positions 64-70 of an operation that does not define its result, or of
// one that does.
void check_result_length() {
  // Stores a length and decimals that later checks can rely on: values out of range are reported
  // and then cut to the limit. Length 0 means none was given, and decimals -1 means they were
  // blank, which differs from an explicit 0.
  const opcode_entry& e = current_opcode();
  calc_operand& r = calc.operands[kResult];
  r.length = 0;
  r.decimals = -1;
  const bool length_blank = columns_blank(63, 5);
  const bool decimals_blank = columns_blank(68, 2);
  const bool result_blank = columns_blank(49, 14);
  // An operation that cannot define its result may have nothing in these columns. The same holds
  // for an optional result left blank, as there is no name to give the length to.
  if (!(e.result_flags & kOperandDefines) || (result_blank && !(e.result_flags & kOperandRequired))) {
    if (!length_blank) report_at_columns(linemsg::kLengthNotAllowed, 63, 5);
    if (!decimals_blank) {
      if (result_blank) st.pending = linemsg::kDecimalsNotAllowed;
      else report_at_columns(linemsg::kDecimalsNotAllowed, 68, 2);
    }
    return;
  }
  std::int32_t length = 0, decimals = 0;
  const int length_answer = read_positive_number(63, 5, linemsg::kLengthInvalid, length);
  int decimals_answer = read_number(68, 2, 0, decimals);
  // The readers answer 1 for blank columns and 2 for an invalid entry. An invalid length was given
  // its message number in the call, so it simply ends the check; invalid decimals were read with
  // message 0 and are reported through st.pending.
  if (length_answer == 1) {
    if (decimals_answer != 1) st.pending = linemsg::kDecimalsWithoutLength;
    return;
  }
  if (length_answer == 2) return;
  // Goes on with 0 decimals, so the field is still treated as numeric and its length is held to 30
  // below.
  if (decimals_answer == 2) {
    decimals = 0;
    st.pending = linemsg::kCalcDecimalsInvalid;
  }
  // Blank decimals select the limit of 65535 instead of the 30 digits that apply once decimals are
  // given.
  if (decimals_answer == 1) {
    if (length > 65535) {
      report_at_columns(linemsg::kTooManyDigitsLength, 63, 5);
      length = 65535;
    }
    r.length = length;
    return;
  }
  if (length > 30) {
    report_at_columns(linemsg::kLengthAbove30, 63, 5);
    length = 30;
  }
  // Must follow the cut of the length. Length 40 with decimals 35 first becomes length 30, then
  // the decimals exceed it and become 30 as well.
  if (decimals > length) {
    decimals = length;
    st.pending = linemsg::kDecimalsAboveLength;
  }
  r.length = length;
  r.decimals = decimals;
}

// The result of DEFINE *LIKE: a name and a signed length adjustment.
void check_define_result() {
  // The adjustment is only judged, not stored: length stays 0 and decimals -1. It is relative to
  // the field named in factor 2, so it cannot stand as a length of its own.
  calc_operand& r = calc.operands[kResult];
  r.length = 0;
  r.decimals = -1;
  const bool length_blank = columns_blank(63, 5);
  std::int32_t value = 0;
  int sign = 0;
  const int answer = read_signed_number(63, 5, linemsg::kDefineLengthInvalid, value, sign);
  // A value that reads well must also carry a sign and not be zero: "+5" passes, while "5" and
  // "+0" are reported.
  if (answer == 0 && (sign == 0 || value == 0)) report_at_columns(linemsg::kDefineLengthInvalid, 63, 5);
  if (!columns_blank(68, 2)) report_at_columns(linemsg::kDefineDecimals, 68, 2);
  operand_read read{};
  read_operand(49, 14, false, read);
  if (read.state == kElementAbsent) {
    report_at_columns(linemsg::kResultRequired, 49, 14);
    if (!length_blank) report_at_columns(linemsg::kLengthNotAllowed, 63, 5);
    st.error = true;
    return;
  }
  if (read.state == kElementError) {
    report_at_columns(linemsg::kResultNameInvalid, 49, 14);
    st.error = true;
    return;
  }
  name_record* t = read.token;
  if (t->kind == kTokenName && reserved(t)) {
    report_at_columns(linemsg::kResultDateWord, 49, 14);
    r.error_marks |= kMarks[kResult].type;
    st.error = true;
    return;
  }
  if (t->kind != kTokenName) {
    report_at_columns(linemsg::kCalcEntryInvalid, 49, 14);
    r.error_marks |= kMarks[kResult].type;
    st.error = true;
    return;
  }
  // Only a plain, unreserved name gets this far. On the earlier returns the operand stays not
  // given and line.main stays null, so later checks must test for that.
  fill_operand(r, t);
  info(t).used = 1;
  calc.line.main[kResult] = t;
  calc.line.place[kResult] = read.pos;
}

// Judges high, low and equal in turn against the record's rules. A readable indicator is stored
// even when it is rejected afterwards, so readers that need an accepted one must look at
// indicator_valid. parse_extender must have run before, because the last test reads and changes
// the extenders.
void check_resulting_indicators() {
  const opcode_entry& e = current_opcode();
  static const int kStarts[3] = {70, 72, 74};
  bool any_valid = false, any_stored = false;
  for (int i = 0; i < 3; ++i) {
    const int start = kStarts[i];
    const std::uint8_t rule = e.indicators[i];
    calc.line.indicator_valid[i] = false;
    if (columns_blank(start, 2)) {
      if (rule == 3) {
        report_at_columns(kHighLowEqualRequired[i], start, 2);
        st.error = true;
      }
      continue;
    }
    const int n = indicator_at(start);
    if (n == 0) {
      report_at_columns(linemsg::kResultingInvalid, start, 2);
      if (rule == 3) st.error = true;
      continue;
    }
    calc.line.indicators[i] = static_cast<std::uint8_t>(n);
    any_stored = true;
    if (rule == 0) {
      report_at_columns(linemsg::kIndicatorNotAllowedHere, start, 2);
    } else if (!(indicator_usage(n) & kUsageResulting)) {
      report_at_columns(linemsg::kResultingNotUsable, start, 2);
    } else if (is_function_key_indicator(n) && calc.opcode_number != op::kSetoff) {
      // A function key indicator is accepted as a resulting indicator only for SETOFF.
      report_at_columns(linemsg::kFunctionKeyResulting, start, 2);
    } else {
      calc.line.indicator_valid[i] = true;
      any_valid = true;
    }
  }
  // Counts accepted indicators only, so a statement whose single indicator was rejected above gets
  // this message too. It covers all six columns because any of the three places would do.
  if ((e.statement_flags & kStatementNeedsIndicator) && !any_valid) {
    report_at_columns(linemsg::kResultingIndicatorRequired, 70, 6);
    st.error = true;
  }
  // Any readable low indicator conflicts with the E extender, even one rejected above. Clearing
  // the bit after the message lets the following checks treat the statement as written without E.
  if (any_stored && calc.line.indicators[1] && (calc.line.extenders & kExtenderE) && calc.line.extender_e_column >= 0) {
    report_at_columns(linemsg::kLowWithErrorExtender, calc.line.extender_e_column, 1);
    calc.line.extenders &= ~kExtenderE;
  }
}

// Columns 9-11; true when an indicator is given.
bool check_conditioning_indicator() {
  // A wrong character here is reported but does not stop the check of the indicator beside it.
  const char not_column = state.line_image[8];
  if (not_column != ' ' && not_column != 'N') report_at_columns(linemsg::kCalcNotColumnInvalid, 8, 1);
  if (columns_blank(9, 2)) {
    if (not_column == 'N') report_at_columns(linemsg::kCalcNotWithoutIndicator, 8, 1);
    return false;
  }
  const int n = indicator_at(9);
  if (n == 0) {
    report_at_columns(linemsg::kConditioningInvalid, 9, 2);
    return false;
  }
  // Both messages leave the answer true, because the indicator was given even if it may not be
  // used. An unreadable one answers false, so an AN or OR line then gets the missing-indicator
  // message as well.
  if (current_opcode().conditioning == 0) {
    report_at_columns(linemsg::kConditioningNotAllowed, 9, 2);
  } else if (!(indicator_usage(n) & kUsageConditioning)) {
    report_at_columns(linemsg::kNotConditioning, 9, 2);
  }
  return true;
}

// The level is the number of the matching pair in the string: LR stands at offsets 20 and 21 and
// gives 10. Two blanks match pair 0, so -1 remains only for unknown text; it is recorded in
// level_invalid and then treated as blank. The operation code must be parsed beforehand, since the
// class and the places depend on it.
void check_control_level() {
  static const char kLevels[] = "  L1L2L3L4L5L6L7L8L9LRANORSRL0";
  st.level = -1;
  for (int i = 0; i < 15; ++i)
    if (state.line_image[6] == kLevels[2 * i] && state.line_image[7] == kLevels[2 * i + 1]) st.level = i;
  st.level_invalid = st.level < 0;
  if (st.level < 0) st.level = 0;
  const int l = st.level;
  // The level is tested before the operation, so BEGSR with L1 gets class 1 here. check_calc_fixed
  // relies on this to report it and then sets the class to 2.
  calc.line.level_class = (l >= 1 && l <= 10) || l == 14                                           ? 1
                          : l == 13 || calc.opcode_number == op::kBegsr || calc.opcode_number == op::kEndsr ? 2
                                                                                                   : 0;
  calc.line.opcode_place = columns(25, st.opcode_length > 0 ? st.opcode_length : 1);
  calc.line.extender_place = columns(st.extender_start >= 0 ? st.extender_start : 25,
                                     st.extender_start >= 0 ? st.extender_length : 1);
  // Gives each operand its whole field as a default place, so a message about a blank operand has
  // columns to point at.
  for (int w = 0; w < 3; ++w) {
    calc.line.place[w] = columns(kFieldStart[w], kFieldWidth);
    calc.line.second_place[w] = calc.line.place[w];
  }
}

void parse_extender() {
  const opcode_entry& e = current_opcode();
  // A copy, because the closing parenthesis shortens extender_place. The message for an unclosed
  // extender still needs the full stretch up to the end of the operation field.
  const source_pos whole = calc.line.extender_place;
  if (calc.opcode_number <= op::kUnknown) {
    report_at_place(linemsg::kExtenderWithoutOpcode, whole);
    return;
  }
  if (e.extenders == 0) {
    report_at_place(linemsg::kNoExtenders, whole);
    return;
  }
  std::uint32_t bits = 0;
  bool closed = false, anything = false;
  int c = st.extender_start + 1;
  for (; c < 35; ++c) {
    const char ch = state.line_image[c];
    if (ch == ')') {
      closed = true;
      calc.line.extender_place.length = static_cast<std::uint16_t>(c - st.extender_start + 1);
      break;
    }
    if (ch == ' ') continue;
    anything = true;
    const int p = char_position(ch, kExtenderOrder);
    // Position 1 is the blank that heads kExtenderOrder, so positions up to 1 mean the letter is
    // unknown. H is at position 2 and gives bit 0x2; M is at position 8 and gives 0x80.
    if (p <= 1) {
      report_at_columns(linemsg::kExtenderUnknownLetter, c, 1);
      continue;
    }
    const std::uint32_t bit = 1u << (p - 1);
    if (!(e.extenders & bit)) {
      report_at_columns(linemsg::kExtenderNotAllowed, c, 1);
    } else if (bits & bit) {
      report_at_columns(linemsg::kExtenderTwice, c, 1);
    } else if ((ch == 'M' || ch == 'R') && (bits & (kExtenderM | kExtenderR))) {
      report_at_columns(linemsg::kExtenderMOrR, c, 1);
    } else {
      bits |= bit;
      if (ch == 'E') calc.line.extender_e_column = c;
    }
  }
  if (!closed) report_at_place(linemsg::kExtenderUnclosed, whole);
  else if (!anything) report_at_place(linemsg::kExtenderEmpty, calc.line.extender_place);
  if (closed) {
    int after = c + 1;
    while (after < 35 && state.line_image[after] == ' ') ++after;
    if (after < 35) report_at_columns(linemsg::kExtenderTextAfter, after, 35 - after);
  }
  // Keeps the letters that were accepted even if others were rejected or the parenthesis is
  // missing. The early returns above leave the extenders at 0.
  calc.line.extenders = bits;
}

void check_calc_fixed() {
  if ((calc.opcode_number == op::kBegsr || calc.opcode_number == op::kEndsr) && calc.line.level_class == 1) {
    report_at_columns(linemsg::kLevelOnSubroutine, 6, 2);
    st.level = 0;
    calc.line.level_class = 2;
  }
  st.conditioned = check_conditioning_indicator();
  if ((st.level == 11 || st.level == 12) && !st.conditioned) report_at_columns(linemsg::kAnOrWithoutIndicator, 8, 3);
  check_operand(kFactor1);
  const opcode_entry& e = current_opcode();
  // An operation with an extended factor 2 has no separate factor 2, result or resulting
  // indicators, so the fixed-column checks below do not apply to it.
  if (e.factor2_flags & kOperandExpression) {
    check_free_form_factor(calc.opcode_number, false);
    return;
  }
  calc_operand& f1 = calc.operands[kFactor1];
  const bool define = calc.opcode_number == op::kDefine;
  const bool factor1_type_error = (f1.error_marks & kMarks[kFactor1].type) != 0;
  if (define && !factor1_type_error) {
    if (!f1.given) {
      report_at_columns(linemsg::kDefineFactor1Missing, 11, 14);
    } else if (f1.kind == kTokenSpecialWord && f1.code == 2) {
      // From here current_opcode yields the record of the *LIKE form, so factor 2, the indicators
      // and the later checks follow that form's rules. Factor 1 was judged before the switch.
      calc.opcode_number = op::kDefineLike;
    }
  }
  const bool defines = calc.opcode_number == op::kDefine || calc.opcode_number == op::kDefineLike;
  // A definition whose factor 1 is in error checks neither factor 2, nor the
  // result, nor the indicators; the statement checks below still run.
  if (!(defines && factor1_type_error)) {
    if (!(calc.opcode_number == op::kDefine && columns_blank(35, 14))) check_operand(kFactor2);
    if (calc.opcode_number == op::kDefineLike) {
      check_define_result();
    } else {
      // The length is read before the operand because the test below needs it, and because the
      // operand check may replace the pending decimals message.
      check_result_length();
      check_operand(kResult);
      const calc_operand& r = calc.operands[kResult];
      name_record* t = calc.line.main[kResult];
      // A length above 0 with decimals still -1 means the decimals were left blank, so the name
      // would be defined without being numeric.
      if (t && t->kind == kTokenName && (info(t).name_flags & kNamePageWord) && r.length > 0 && r.decimals < 0)
        report_at_place(linemsg::kPageNotNumeric, calc.line.place[kResult]);
    }
    check_resulting_indicators();
  }
  // Waits until the length and result checks have both had their chance to set or replace the
  // message.
  if (st.pending) report_at_columns(st.pending, 68, 2);
  check_statement_flags();
  run_opcode_check();
}

}  // namespace

// Takes line and index from the place, so the message lands where the text was read, even if the
// walk has moved on. A length of 0 is raised to 1.
void report_at_place(std::uint16_t number, const source_pos& where) {
  record_message(number, where.start, where.length ? where.length : 1, where.line, where.index, 0, nullptr);
}

void report_at_columns(std::uint16_t number, int start, int length) {
  record_message(number, start, length, state.walk_line, state.walk_index, 0, nullptr);
}

void check_calc_spec() {
  // The resets to -1 that follow are needed because 0 is a valid column and a valid number of
  // decimals, so zeroing alone could not express "none".
  st = statement_state{};
  st.extender_start = -1;
  st.stray_start = -1;
  calc = calc_statement{};
  calc.line.extender_e_column = -1;
  for (auto& o : calc.operands) o.decimals = -1;
  const char* img = state.line_image;
  // Read alone, a continuation line of an extended factor 2 (columns 7-35
  // blank) is no statement of its own: its statement is checked from its
  // operation line.
  if (state.single_line && columns_blank(6, 29) && !columns_blank(35, kLineColumns - 35)) return;
  // The operation code: from its first non-blank to "(" or a blank.
  int c = 25;
  while (c < 35 && img[c] == ' ') ++c;
  // If all ten columns are blank, this is 10 and opcode_length is 10 too, so find_opcode gets
  // length 0 and answers the blank operation.
  st.leading_blanks = c - 25;
  int code_end = c;
  while (code_end < 35 && img[code_end] != ' ' && img[code_end] != '(') ++code_end;
  st.opcode_length = code_end - 25;
  if (code_end < 35 && img[code_end] == '(') {
    st.extender_start = code_end;
  } else {
    for (int i = code_end; i < 35; ++i) {
      // Looks for an extender set apart from the code. In "ADD  X(H)" the code ends at 28, the
      // stray X is at 30 and the extender starts at 31, so the stray text reported later is one
      // column long.
      if (img[i] == '(') {
        st.extender_start = i;
        break;
      }
      if (img[i] != ' ' && st.stray_start < 0) st.stray_start = i;
    }
  }
  calc.opcode_number = find_opcode(img + 25, st.opcode_length - st.leading_blanks);
  st.extender_length = st.extender_start >= 0 ? 35 - st.extender_start : 0;
  // Has to precede the messages and checks below, which use the places it fills in.
  check_control_level();
  if (st.level_invalid) report_at_columns(linemsg::kLevelInvalid, 6, 2);
  if (st.leading_blanks > 0 && st.leading_blanks < 10)
    report_at_columns(linemsg::kNameNotLeftAdjusted, 25, st.opcode_length);
  // A blank operation with something in the conditioning columns goes on to check_calc_fixed; only
  // when those are blank too does the statement end here.
  if (calc.opcode_number == op::kBlank && columns_blank(8, 3)) {
    if (st.extender_start >= 0) report_at_place(linemsg::kExtenderWithoutOpcode, calc.line.extender_place);
    if (!st.error) {
      report_at_columns(linemsg::kNoOperation, 8, 3);
      st.error = true;
    }
    return;
  }
  if (st.stray_start >= 0)
    report_at_columns(linemsg::kOpcodeStrayText, st.stray_start,
                   (st.extender_start >= 0 ? st.extender_start : 35) - st.stray_start);
  if (calc.opcode_number == op::kUnknown) {
    report_at_columns(linemsg::kOpcodeUnknown, 25, st.opcode_length);
    st.error = true;
    return;
  }
  // Must come before check_calc_fixed, whose check of the resulting indicators looks at the
  // accepted extenders.
  if (st.extender_start >= 0) parse_extender();
  check_calc_fixed();
  if (!opcode_takes_expression_number(calc.opcode_number) && !at_given_line()) skip_empty_lines('C');
}

// Leans towards yes: an operand that was not given and a name, whose type the statement does not
// show, both answer 1. Only kinds known not to be character answer 0.
int operand_is_character(const calc_operand& o) {
  if (!o.given) return 1;
  switch (o.kind) {
    case kTokenName: return 1;
    case kTokenCharLiteral:
    case kTokenHexLiteral: return o.indexed ? 0 : 1;
    case kTokenFigurative: {
      name_record* t = nullptr;
      // Finds the token by comparing addresses, so the argument must be an element of
      // calc.operands itself. A copy matches none and a figurative constant in it would answer 0.
      for (int w = 0; w < 3; ++w)
        if (&calc.operands[w] == &o) t = calc.line.main[w];
      return t && (info(t).compat & 0x1) ? 1 : 0;
    }
    default: return 0;
  }
}

// Given 'A:B':2 the quoted colon is skipped and the answer is 5. A quote that is never closed
// hides the colons after it.
int find_colon(int start, int& length, std::uint16_t message) {
  bool quoted = false;
  for (int i = 0; i < length; ++i) {
    const char c = state.line_image[start + i];
    if (c == '\'') {
      quoted = !quoted;  // a doubled quote toggles twice
      continue;
    }
    if (c == ':' && !quoted) {
      // For "FLD:" followed by blanks the colon is last, so length is cut to 3 and the answer is
      // -1; the caller then goes on with FLD alone.
      bool last = true;
      for (int j = i + 1; j < length; ++j)
        if (state.line_image[start + j] != ' ') last = false;
      if (last) {
        if (message) report_at_columns(message, start + i, 1);
        length = i;
        return -1;
      }
      return i;
    }
  }
  return -1;
}

}  // namespace rlc
