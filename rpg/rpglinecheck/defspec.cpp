// The definition statement: name, definition type, data type, positions or
// length and decimal positions by the rules of each definition type, then
// the keywords, then the checks that need both.
#include <cstring>
#include <new>
#include <string>

#include "rpg/rpglinecheck/datetime.h"
#include "rpg/rpglinecheck/defspec.h"
#include "rpg/rpglinecheck/fieldreaders.h"
#include "rpg/rpglinecheck/scanner.h"
#include "rpg/rpglinecheck/statements.h"
#include "rpg/rpglinecheck/linemessages.h"

namespace rlc {

// Checks one RPG definition statement and reports what breaks its column and keyword rules. The
// findings gather in this one shared object, which check_definition_spec builds afresh for the
// statement in hand. The fixed columns fill in type, length and positions first, the keyword check
// then adds to the same object, and the closing checks compare the two. That order matters,
// because the keywords may run over further lines and the closing checks ask which keywords were
// seen. Several readers put a usable value in place of a refused one after the message, so that
// one mistake does not set off others.
definition_state ds;

namespace {

// Messages at fixed columns name the statement's main line, also after the
// keyword area has read its continuation lines.
void line_message(std::uint16_t number, int start, int length) {
  record_message(number, start, length, ds.main_line, ds.main_index, 0, nullptr);
}
// Start counts from 0 here and in line_message, while image_col and blank count columns from 1.
// Column 40 is therefore image_col(40) but start 39.
source_pos main_place(int start, int length) {
  return source_pos{ds.main_line, ds.main_index, static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(length)};
}
bool blank(int first, int last) { return columns_blank(first, last); }
// Gives an empty text for an unnamed or refused name, so messages can take the result without a
// null test.
const char* name_text() { return ds.name ? ds.name->text : ""; }

// ------------------------------------------------------------ name

// The name token of columns 7-21 (a long name may continue on the next
// lines). False when the statement ends before the name does.
bool read_name(scan_result& token, int& answer) {
  // Column 7 is at offset 6 of the image. The scan opened here stays in use after this function
  // returns: define_spec_name takes its next token to see what follows the name.
  start_scan(state.line_image + 6, 7, name_area_size(), kScanLongName);
  answer = next_scan_result(scan_switches{}, token);
  if (state.end_of_source || image_col(6) != 'D') {
    // ds.main_line is not set yet at this point, so this message cannot go through line_message.
    record_line_message(linemsg::kDefinitionNameInvalid, 6, 15);
    return false;
  }
  return true;
}

// Judges the token that read_name fetched and sets ds.name only when the name can be used. With
// required false a missing name passes silently, as for a data structure. It has to run before
// another scan is started, because it goes on reading the scan of the name area.
void define_spec_name(const scan_result& token, int answer, bool required) {
  // Set before the checks, so later messages have a place to point at even when the statement has
  // no usable name.
  ds.name_pos = main_place(6, 15);
  if (answer != 0 || token.cls != kScanToken || token.token->kind != kTokenName) {
    if (answer != 0 || token.cls != kScanEnd) {
      line_message(required ? linemsg::kDefinitionNameInvalid : linemsg::kSpecialNameInvalid, 6, 15);
    } else if (required && !state.single_line) {
      // A line checked alone may end a long name begun above.
      line_message(linemsg::kNameMissing, 6, 15);
    }
    return;
  }
  // One more token is fetched to find text behind the name. Only text that starts before column 22
  // counts: with start 10 the message covers 11 columns, that is columns 11 to 21.
  name_record* name = token.token;
  scan_result rest{};
  const int after = next_scan_result(scan_switches{}, rest);
  if ((after == 2 || rest.cls != kScanEnd) && rest.pos.start < 21)
    report_place(linemsg::kTextAfterEntry, main_place(rest.pos.start, 21 - rest.pos.start));
  // Reserved words and names with a leading asterisk are reported and leave ds.name null, so the
  // later checks treat the statement as unnamed.
  if (info(name).name_flags & (kNameIndicator | kNameDateWord | kNamePageWord)) report_place(linemsg::kReservedNameDefined, token.pos);
  else if (name->text[0] == '*') report_place(linemsg::kSpecialNameInvalid, token.pos);
  else ds.name = name;
}

// ------------------------------------------------------------ fixed fields

void read_internal_type() {
  // Turns the letter of column 40 into type and subtype. Types with one fixed size also get their
  // length here, without setting length_given, so that later checks can tell an implied length
  // from one written in the columns.
  const char c = image_col(40);
  ds.type_letter = c != ' ';
  switch (c) {
    case ' ': break;
    case 'A': ds.type = kTypeCharacter; break;
    case 'G': ds.type = kTypeGraphic; break;
    // An indicator is kept as a character type of length 1, told apart only by its subtype. Checks
    // on kTypeCharacter that must not take in indicators have to test the subtype too.
    case 'N': ds.type = kTypeCharacter, ds.subtype = kIndicator, ds.length = 1; break;
    case 'T': ds.type = kTypeTime; break;
    case 'D': ds.type = kTypeDate; break;
    case 'Z': ds.type = kTypeTimestamp, ds.subtype = kTimestampSub, ds.length = 26; break;
    case 'P': ds.type = kTypeNumeric, ds.subtype = kPacked; break;
    case 'B': ds.type = kTypeNumeric, ds.subtype = kBinary; break;
    case 'S': ds.type = kTypeNumeric, ds.subtype = kZoned; break;
    case '*': ds.type = kTypePointer, ds.length = 16; break;
    case 'I': ds.type = kTypeNumeric, ds.subtype = kInteger; break;
    case 'U': ds.type = kTypeNumeric, ds.subtype = kUnsigned; break;
    case 'F': ds.type = kTypeNumeric, ds.subtype = kFloat; break;
    case 'C': ds.type = kTypeUcs2; break;
    case 'O': ds.type = kTypeObject, ds.length = 4; break;
    default:
      // An unknown letter is treated as if none had been written, so the type can still come from
      // the length and decimal columns.
      ds.type_letter = false;
      line_message(linemsg::kBadDataType, 39, 1);
      break;
  }
}

// Tells the types that need no length entry. check_definition_consistency uses it to hold back the
// message about a missing length.
bool implied_length() {
  return ds.subtype == kIndicator || ds.type == kTypeTimestamp || ds.type == kTypePointer || ds.type == kTypeProcPointer ||
         ds.type == kTypeObject;
}

// One predefined subfield of the status structure: its word without the asterisk, its first
// position counted from 1, its length in bytes, and whether it is zoned numeric or character.
struct special_subfield {
  const char* word;
  int from, length;
  bool zoned;
};
const special_subfield kSpecialSubfields[] = {
    {"ROUTINE", 22, 8, false}, {"FILE", 1, 8, false},   {"RECORD", 38, 8, false}, {"OPCODE", 16, 6, false},
    {"STATUS", 11, 5, true},   {"SIZE", 67, 4, true},   {"INP", 71, 2, true},     {"OUT", 73, 2, true},
    {"MODE", 75, 2, true},     {"PROC", 1, 10, false},  {"PARMS", 37, 3, true},
};

// Fills from and to out of columns 26-39, either from a special word or from two numbers. For
// numbers the length is left open, because DIM and PACKEVEN can change it; positions_to_length
// works it out after the keywords.
void read_positions() {
  // A special subfield keyword: "*" and its name, within columns 26-39.
  int c = 26;
  while (c <= 32 && image_col(c) == ' ') ++c;
  if (c <= 32 && image_col(c) == '*') {
    int end = c + 1;
    while (end <= 39 && image_col(end) != ' ') ++end;
    // c is the column of the asterisk counted from 1, so offset c is the character behind it. For
    // *FILE in column 26, end is 31 and the word has 31 - 26 - 1 = 4 letters.
    const std::string word(state.line_image + c, end - c - 1);
    for (const special_subfield& s : kSpecialSubfields) {
      if (word != s.word) continue;
      ds.positions_given = ds.special_positions = true;
      ds.from = s.from;
      // The end position is inclusive: *PARMS starts at 37 with length 3 and so ends at 39.
      ds.to = s.from + s.length - 1;
      ds.length = s.length;
      ds.length_kind = 2;
      ds.length_given = true;
      if (ds.type_letter) line_message(linemsg::kSpecialWithType, 39, 1);
      // The table decides the type, also over a letter in column 40 that was just reported.
      ds.type = s.zoned ? kTypeNumeric : kTypeCharacter;
      ds.subtype = s.zoned ? kZoned : kNoSubtype;
      return;
    }
    line_message(linemsg::kSpecialUnknown, 25, 14);
    return;
  }
  std::int32_t from = 0, to = 0;
  if (read_positive_number(25, 7, linemsg::kBadFrom, from) != 0) return;
  if (from > 65535) {
    line_message(linemsg::kFromTooLarge, 25, 7);
    // Position 1 stands in for the refused value, so the to position can still be read and
    // compared.
    from = 1;
  }
  // A pointer must start on a 16-byte boundary: from 17 passes, since 16 % 16 is 0, while from 20
  // leaves 3 and is reported. The return comes before positions_given is set, so no length is
  // derived from these positions.
  if (ds.type == kTypePointer && (from - 1) % 16) {
    line_message(linemsg::kPointerFrom, 25, 7);
    return;
  }
  ds.positions_given = true;
  ds.from = from;
  // Message number 0 is passed because the message for an entry that cannot be used is given
  // below. The field then counts as one byte long, with to equal to from.
  if (read_positive_number(32, 7, 0, to) != 0) {
    line_message(linemsg::kToBlank, 32, 7);
    to = from;
  } else if (to < from) {
    line_message(linemsg::kPositionBelowFromPosition, 32, 7);
    to = from;
  }
  ds.to = to;
}

// Reads columns 33-39 as a length, or hands over to read_positions when the caller allows
// positions and columns 26-32 hold something. A plain number becomes length with length_kind 2, a
// signed one becomes relative with length_kind 1.
void read_length_or_positions(bool positions_allowed) {
  if (positions_allowed && !blank(26, 32)) {
    read_positions();
    return;
  }
  std::int32_t value = 0;
  int sign = 0;
  const int read = read_signed_number(32, 7, 0, value, sign);
  // Result 1 ends the reading without a message; whether a length was needed is decided later in
  // check_definition_consistency, when LIKE and LIKEDS are known.
  if (read == 1) return;
  if (read == 2) {
    line_message(linemsg::kBadLength, 32, 7);
    return;
  }
  if (ds.type == kTypeObject) {
    line_message(linemsg::kObjectLikeAdjust, 32, 7);
    return;
  }
  // A length with no type letter and no decimals means character. With decimals in columns 41-42
  // the type stays open, and read_decimal_positions makes it zoned: length 7 with decimals 2 is
  // zoned, length 10 alone is character.
  if (ds.type == kTypeNone && blank(41, 42) && !sign) ds.type = kTypeCharacter;
  ds.length_given = true;
  if (sign) {
    // A signed entry adjusts a length taken from elsewhere, so it is accepted only for types whose
    // length can vary or for a type not yet known. An entry of 5 with a minus sign gives relative
    // -5.
    if (ds.type == kTypeNone || ds.type == kTypeNumeric || ds.type == kTypeCharacter || ds.type == kTypeGraphic ||
        ds.type == kTypeUcs2) {
      ds.length_kind = 1;
      ds.relative = sign == 2 ? -value : value;
    } else {
      line_message(linemsg::kBadLength, 32, 7);
    }
    return;
  }
  ds.length_kind = 2;
  ds.length = value;
  if (value == 0) {
    line_message(linemsg::kBadLength, 32, 7);
  } else if (ds.type == kTypePointer && value != 16) {
    line_message(linemsg::kPointerLength, 32, 7);
    // Here and in the two branches below, the refused length is replaced by one valid for the
    // type, so later checks work with a possible field.
    ds.length = 16;
  } else if (ds.type == kTypeNumeric && (ds.subtype == kInteger || ds.subtype == kUnsigned) && value != 3 &&
             value != 5 && value != 10 && value != 20) {
    line_message(linemsg::kIntegerLength, 32, 7);
    ds.length = 10;
  } else if (ds.subtype == kIndicator && value != 1) {
    line_message(linemsg::kIndicatorLength, 32, 7);
    ds.length = 1;
  }
}

// Reads columns 41-42 and then checks the length against the limit of the type. It must follow the
// type and length readers, since it may turn an open type into zoned numeric and compares the
// decimals with the length.
void read_decimal_positions() {
  std::int32_t value = 0;
  const int read = read_number(40, 2, linemsg::kDecimalsNonNumeric, value);
  if (read == 1) {
    // Blank decimals are reported only for a numeric field with a plain length. Float has no
    // decimal positions, and fields given by positions are left out here.
    if (ds.length_kind == 2 && ds.type == kTypeNumeric && ds.subtype != kFloat && !ds.positions_given)
      line_message(linemsg::kDecimalsMissing, 40, 2);
  } else if (read == 0) {
    ds.decimals_given = true;
    ds.decimals = value;
    if (ds.special_positions) {
      line_message(linemsg::kSpecialDecimals, 40, 2);
    } else if (ds.type == kTypeNone) {
      ds.type = kTypeNumeric;
      ds.subtype = kZoned;
    } else if (ds.type == kTypeNumeric && (ds.subtype == kInteger || ds.subtype == kUnsigned)) {
      // Integers take decimal positions 0 only.
      if (value != 0) line_message(linemsg::kIntegerDecimals, 40, 2);
    } else if (ds.type == kTypeNumeric && ds.subtype == kFloat) {
      line_message(linemsg::kDecimalsFloat, 40, 2);
    } else if (ds.type != kTypeNumeric) {
      line_message(linemsg::kDecimalsNonNumeric, 40, 2);
    }
  }
  // A relative length or one from positions is not a final length yet, so the limits below do not
  // apply to it.
  if (ds.length_kind != 2 || ds.positions_given) return;
  // Reports a length above the maximum and cuts it down to that maximum: a binary field of 12
  // digits goes on as 9.
  const auto limit = [&](std::uint16_t message, std::int32_t maximum) {
    if (ds.length > maximum) {
      line_message(message, 32, 7);
      ds.length = maximum;
    }
  };
  if (ds.type == kTypeNumeric) {
    if (ds.subtype == kBinary) limit(linemsg::kBinaryDigits, 9);
    else if (ds.subtype == kFloat && ds.length != 4 && ds.length != 8) line_message(linemsg::kFloatLength, 32, 7), ds.length = 8;
    else if (ds.subtype != kInteger && ds.subtype != kUnsigned && ds.subtype != kFloat) limit(linemsg::kLengthAbove30, 30);
    // Decimals are part of the digits, so they cannot exceed the length: 7 decimals in a field of
    // 5 digits are reported and cut to 5.
    if (ds.subtype != kFloat && ds.length < ds.decimals) {
      line_message(linemsg::kDecimalsAboveLength, 40, 2);
      ds.decimals = ds.length;
    }
  } else if (ds.type == kTypeCharacter && ds.subtype != kIndicator) {
    limit(linemsg::kTooManyDigitsLength, 65535);
  } else if (ds.type == kTypeGraphic) {
    limit(linemsg::kGraphicLengthAbove16383, 16383);
  } else if (ds.type == kTypeUcs2) {
    limit(linemsg::kUcs2LengthAbove16383, 16383);
  }
}

// ------------------------------------------------------------ after keywords

void check_array_keywords() {
  // Without DIM these keywords have nothing to act on, so each one present gets its own message
  // and the array rules are skipped.
  if (!ds.seen[kDim]) {
    for (int k : {kAscend, kCtdata, kDescend, kPerrcd, kExtfmt, kFromfile, kTofile, kAlt})
      if (keyword_ok(k)) {
        report_place(linemsg::kKeywordNeedsDim, ds.pos[k], definition_keyword_name(k));
      }
    return;
  }
  if (ds.dim_star && !ds.seen[kBased]) report_place(linemsg::kEntryNotValidForStatement, ds.pos[kDim], name_text());
  // Kind 2 means loaded from a file and 3 filled from compile-time data; everything else is 1. ALT
  // is asked first and wins over the other two, and FROMFILE wins over CTDATA.
  ds.array_kind = keyword_ok(kAlt) ? 1 : keyword_ok(kFromfile) ? 2 : keyword_ok(kCtdata) ? 3 : 1;
  // This tests seen, not keyword_ok, so a loading keyword that was written but does not pass
  // keyword_ok still keeps the run-time array messages away.
  const bool run_time = !ds.seen[kAlt] && !ds.seen[kFromfile] && !ds.seen[kCtdata];
  if (run_time) {
    for (int k : {kExtfmt, kPerrcd, kTofile})
      if (keyword_ok(k)) report_place(linemsg::kNotValidForRuntimeArray, ds.pos[k], definition_keyword_name(k), name_text());
  }
  if (ds.array_kind == 3 && keyword_ok(kExtfmt) && std::strchr("PBIUF", ds.extfmt)) {
    const char letter[2] = {ds.extfmt, 0};
    report_place(linemsg::kExtfmtForCtdataArray, ds.pos[kExtfmt], letter, name_text());
  }
  if ((ds.array_kind == 2 || ds.array_kind == 3) && (ds.type == kTypePointer || ds.type == kTypeProcPointer))
    report_place(linemsg::kPointerArrayLoaded, ds.name_pos, name_text());
}

// The name prefix TAB makes an array a table, and a table cannot be based. The length test makes
// sure three letters are there to compare.
void check_table_based() {
  if (ds.seen[kDim] && ds.seen[kBased] && ds.name && ds.name->length > 2 && std::strncmp(ds.name->text, "TAB", 3) == 0)
    report_place(linemsg::kTableBased, ds.pos[kBased], name_text());
}

void check_data_area_rules() {
  if (!keyword_ok(kDtaara)) return;
  // With LIKE and no type letter the type comes from the other field, so ds.type says nothing yet
  // and is not judged.
  if (ds.type_letter || !ds.seen[kLike]) {
    if (ds.type == kTypeNumeric && ds.subtype == kFloat) report_place(linemsg::kDataAreaFieldFloat, ds.pos[kDtaara]);
    else if (ds.type != kTypeNone && ds.type != kTypeCharacter && ds.type != kTypeNumeric)
      report_place(linemsg::kDataAreaFieldType, ds.pos[kDtaara]);
  }
  if (ds.data_area && !ds.type_letter && keyword_ok(kLike) && ds.like &&
      (info(ds.like).name_flags & kNamePageWord))
    report_place(linemsg::kLdaOrParametersNotCharacter, ds.pos[kDtaara]);
}

// Compares type, length and keywords once all of them are known. Subfields pass length_required as
// false; standalone fields and return values pass true. For a LIKE name with built-in attributes
// it also writes type and length back into ds.
void check_definition_consistency(bool length_required) {
  if (!ds.seen[kLike]) {
    const bool storage_keyword = ds.seen[kAlt] || ds.seen[kCtdata] || ds.seen[kDtaara] || ds.seen[kExtfmt] ||
                                 ds.seen[kFromfile] || ds.seen[kInz] || ds.seen[kOverlay] || ds.seen[kPerrcd] ||
                                 ds.seen[kTofile] || ds.positions_given;
    // A Java constructor returns an object of the class its EXTPROC names
    // (real programs declare them so without CLASS).
    if (ds.type == kTypeObject && !ds.seen[kClass] && !ds.constructor && !(ds.kind == kDefBlank && storage_keyword))
      report_place(linemsg::kObjectReturnNeedsClass, ds.name_pos);
    if (keyword_ok(kDatfmt) && ds.type != kTypeDate) report_place(linemsg::kDatfmtNeedsDate, ds.pos[kDatfmt]);
    if (keyword_ok(kTimfmt) && ds.type != kTypeTime) report_place(linemsg::kTimfmtNeedsTime, ds.pos[kTimfmt]);
    if (keyword_ok(kCcsid) && ds.type != kTypeGraphic && ds.type != kTypeUcs2) report_place(linemsg::kCcsidDataType, ds.pos[kCcsid]);
    // A length from from/to positions is reported at those columns.
    const auto length_message = [](std::uint16_t message) {
      if (ds.positions_given) line_message(message, 25, 14);
      else line_message(message, 32, 7);
    };
    // Only a plain length is compared with the date or time format. When no format keyword was
    // given, the length is tested against kFormatNone with a separator assumed.
    if (ds.length_kind == 2) {
      if (ds.type == kTypeDate) {
        const bool fits = ds.date_format_given
                              ? date_length_valid(ds.date_format, ds.date_separator != 0, ds.length)
                              : date_length_valid(kFormatNone, true, ds.length);
        if (!fits) length_message(linemsg::kDateLength);
      } else if (ds.type == kTypeTime) {
        const bool fits = ds.time_format_given
                              ? time_length_valid(ds.time_format, ds.time_separator != 0, ds.length)
                              : time_length_valid(kFormatNone, true, ds.length);
        if (!fits) length_message(linemsg::kTimeLength);
      } else if (ds.type == kTypeTimestamp && ds.length_given && ds.length != 26) {
        length_message(linemsg::kTimestampLength);
      }
    }
  }
  if (length_required && !ds.length_given && !ds.positions_given && !implied_length() && !ds.seen[kLike] &&
      !ds.seen[kLikeds] && ds.type != kTypeDate && ds.type != kTypeTime && ds.type != kTypeTimestamp)
    report_place(linemsg::kNoLengthNoLike, ds.name_pos, name_text());
  if (keyword_ok(kLike) && ds.like) {
    // A LIKE name whose attributes the statement itself tells: an indicator
    // or a PAGE or date name (numeric, no decimal positions).
    const token_info& t = info(ds.like);
    bool known = true;
    if (t.name_flags & kNameIndicator) {
      if (ds.length_kind == 1 && ds.length_given) report_place(linemsg::kIndicatorLengthAdjusted, ds.pos[kLike], ds.like->text);
      ds.type = kTypeCharacter, ds.subtype = kIndicator, ds.length = 1;
    } else if (t.name_flags & (kNamePageWord | kNameDateWord)) {
      ds.type = kTypeNumeric, ds.subtype = kZoned;
      // A signed length entry adjusts the built-in one: a reserved length of 4 with relative 2
      // gives 6.
      ds.length = t.reserved_length + (ds.length_kind == 1 ? ds.relative : 0);
      ds.decimals = 0, ds.decimals_given = true;
    } else {
      known = false;
    }
    // Now the length is definite, so length_kind becomes 2 and the initial value can be checked
    // against it. An adjustment that leaves nothing, 0 or less, skips this.
    if (known && ds.length > 0) {
      ds.length_kind = 2;
      check_like_initial_value();
    }
  }
  // Relies on array_kind from check_array_keywords, which the standalone path calls earlier. One
  // record holds at most 100 characters: 5 elements of length 20 fit, 6 would take 120 and are
  // reported.
  if (ds.array_kind == 3 && keyword_ok(kPerrcd) && ds.length_kind == 2) {
    if (ds.length > 100) line_message(linemsg::kCtdataElementTooLong, 32, 7);
    if (ds.perrcd && ds.length * ds.perrcd > 100) report_place(linemsg::kDefinitionEntryInvalid, ds.pos[kPerrcd]);
  }
}

void check_inz_value_fit() {
  if (!keyword_ok(kInz)) return;
  if (ds.inz_system && ds.seen[kExport]) report_place(linemsg::kSpecialInitExported, ds.inz_pos);
  // A procedure address fits only a procedure pointer, and a data address is refused for one.
  // Column 40 alone never yields kTypeProcPointer, so this has to run after the keywords.
  if ((ds.inz_procedure_address && ds.type != kTypeProcPointer) ||
      (ds.inz_data_address && ds.type == kTypeProcPointer))
    report_place(linemsg::kInitialValueType, ds.inz_pos);
}

// Return value rules of prototypes and interfaces.
bool has_return_value() { return ds.return_value || ds.seen[kLike] || ds.seen[kLikeds]; }

// DIM and ALTSEQ describe the return value, so without one they are reported. With one, EXTPGM is
// reported instead, because a program call returns no value.
void check_return_keywords() {
  if (!has_return_value()) {
    for (int k : {kDim, kAltseq})
      if (keyword_ok(k)) report_place(linemsg::kKeywordNeedsReturnValue, ds.pos[k], definition_keyword_name(k));
  } else if (keyword_ok(kExtpgm)) {
    report_place(linemsg::kProgramPrototypeReturns, ds.pos[kExtpgm]);
  }
}

// Checks a prototype after its keywords. A wrong EXTPROC parameter count or OPDESC on a Java
// method ends the checks early, so the first message stands alone.
void check_prototype() {
  if (keyword_ok(kExtproc)) {
    // The form of EXTPROC fixes how many parameters it takes: form 2 needs two, form 3 needs
    // three, any other form one.
    const int expected = ds.extproc_form == 2 ? 2 : ds.extproc_form == 3 ? 3 : 1;
    if (ds.extproc_count != expected) {
      report_place(linemsg::kExtprocFurtherParameter, ds.pos[kExtproc]);
      return;
    }
  }
  if (keyword_ok(kOpdesc) && ds.java) {
    report_place(linemsg::kOpdescForJavaMethod, ds.pos[kOpdesc]);
    return;
  }
  check_return_keywords();
  const bool returns = has_return_value();
  if (returns) check_definition_consistency(true);
  if (ds.java && returns && ds.type_letter) {
    const bool ok_type = (ds.type == kTypeNumeric && (ds.subtype == kInteger ||
                                                      (ds.subtype == kFloat && (ds.length == 4 || ds.length == 8)))) ||
                         ds.type == kTypeCharacter || ds.type == kTypeUcs2 || ds.type == kTypeDate ||
                         ds.type == kTypeTime || ds.type == kTypeTimestamp || ds.type == kTypeObject;
    // A Java return array is refused for dates, times, timestamps and for character or UCS-2
    // elements longer than 1.
    const bool dim_conflict = ds.seen[kDim] && (((ds.type == kTypeCharacter || ds.type == kTypeUcs2) && ds.length > 1) ||
                                                ds.type == kTypeDate || ds.type == kTypeTime ||
                                                ds.type == kTypeTimestamp);
    if (!ok_type || dim_conflict) report_place(linemsg::kReturnTypeNotJava, ds.name_pos);
  }
  if (ds.constructor && !ds.seen[kLike]) {
    if (ds.type != kTypeObject) line_message(linemsg::kJavaConstructorReturn, 39, 1);
    else if (ds.seen[kDim]) report_place(linemsg::kJavaConstructorReturn, ds.pos[kDim]);
  } else if (ds.extproc_class && ds.class_name && ds.extproc_class->kind == kTokenCharLiteral &&
             ds.class_name->kind == kTokenCharLiteral && std::strcmp(ds.extproc_class->text, ds.class_name->text) != 0) {
    report_place(linemsg::kConstructorClassDiffers, ds.pos[kClass]);
  }
  if (keyword_ok(kStatic) && !ds.java) report_place(linemsg::kStaticNotJavaMethod, ds.pos[kStatic]);
}

// Turns from and to into the length that the type counts in, digits or characters. It runs after
// the keywords, because it needs DIM and PACKEVEN, and before check_definition_consistency, which
// reads the length.
void positions_to_length() {
  if (!ds.positions_given || ds.special_positions) return;
  std::int32_t bytes = ds.to - ds.from + 1;
  if (ds.seen[kDim] && ds.dim_number) {
    // The positions cover the whole array, so they must divide evenly among the elements:
    // positions 1 to 40 with DIM 10 give 4 bytes each, with DIM 12 they leave 4 over and no length
    // is set.
    if (bytes % ds.dim) {
      report_place(linemsg::kArrayPositionsUneven, ds.pos[kDim], name_text());
      return;
    }
    bytes /= ds.dim;
  } else if (ds.seen[kDim]) {
    // The number of elements is not known as a number here, so the element length is left at 0 and
    // length_kind stays as it was.
    ds.length = 0;
    return;
  }
  if (ds.name && ds.seen[kDim] && ds.name->length >= 3 && std::strncmp(ds.name->text, "TAB", 3) == 0)
    report_place(linemsg::kSubfieldArrayNamedTab, ds.name_pos, name_text());
  ds.length_kind = 2;
  ds.length_given = true;
  switch (ds.type) {
    case kTypeNumeric:
      switch (ds.subtype) {
        // Packed fields hold two digits a byte, less the half byte of the sign: 4 bytes give 7
        // digits, or 6 with PACKEVEN.
        case kPacked: ds.length = ds.seen[kPackeven] ? 2 * bytes - 2 : 2 * bytes - 1; break;
        case kBinary:
          if (bytes == 2) ds.length = 4;
          else if (bytes == 4) ds.length = 9;
          else report_place(linemsg::kBinarySubfieldBytes, ds.name_pos, name_text());
          break;
        case kInteger:
        case kUnsigned:
          if (bytes == 1 || bytes == 2 || bytes == 4 || bytes == 8)
            ds.length = bytes == 1 ? 3 : bytes == 2 ? 5 : bytes == 4 ? 10 : 20;
          else
            report_place(linemsg::kIntegerSubfieldBytes, ds.name_pos, name_text());
          break;
        case kFloat:
          if (bytes % 4) report_place(linemsg::kFloatSubfieldBytes, ds.name_pos, name_text());
          else ds.length = bytes;
          break;
        default: ds.length = bytes; break;
      }
      break;
    case kTypeCharacter:
      if (ds.subtype == kIndicator && bytes != 1) line_message(linemsg::kIndicatorLength, 25, 14);
      ds.length = bytes;
      break;
    case kTypeGraphic:
    case kTypeUcs2:
      // Each graphic or UCS-2 character takes two bytes, so 10 bytes give length 5 and an odd
      // number is reported.
      if (bytes % 2) report_place(ds.type == kTypeGraphic ? linemsg::kGraphicSubfieldOdd : linemsg::kUcs2SubfieldOdd, ds.name_pos, name_text());
      else ds.length = bytes / 2;
      break;
    case kTypePointer:
    case kTypeProcPointer:
      if (bytes != 16) line_message(linemsg::kPointerLength, 25, 14);
      ds.length = 16;
      break;
    default: ds.length = bytes; break;
  }
}

void check_option_rules() {
  // VARSIZE suits character, graphic and UCS-2 parameters but not indicators; an open type passes.
  // DIM or LIKE lifts the test.
  if ((ds.options & kOptVarsize) &&
      (!(ds.type == kTypeNone || ds.type == kTypeCharacter || ds.type == kTypeGraphic || ds.type == kTypeUcs2) ||
       ds.subtype == kIndicator) &&
      !ds.seen[kDim] && !ds.seen[kLike])
    report_place(linemsg::kOutputEntryInvalid, ds.option_pos[2]);
  if ((ds.options & kOptString) && !ds.seen[kValue] && !ds.seen[kConst]) report_place(linemsg::kStringOptionNeedsValue, ds.option_pos[3]);
  // Right adjustment needs VALUE or CONST, and VARYING rules it out even then.
  if ((ds.options & kOptRightadj) && ((!ds.seen[kValue] && !ds.seen[kConst]) || ds.seen[kVarying]))
    report_place(linemsg::kRightadjNeedsValue, ds.option_pos[4]);
  const bool subfield_keyword = ds.seen[kAlt] || ds.seen[kCtdata] || ds.seen[kDtaara] || ds.seen[kExtfmt] ||
                                ds.seen[kFromfile] || ds.seen[kInz] || ds.seen[kOverlay] || ds.seen[kPerrcd] ||
                                ds.seen[kTofile];
  if (ds.type == kTypeObject && (ds.positions_given || subfield_keyword)) line_message(linemsg::kObjectSubfield, 39, 1);
}

// Columns that must be blank for a definition type; each group not blank
// gives the message at its columns.
void must_be_blank(std::uint16_t message, std::initializer_list<std::pair<int, int>> groups) {
  for (const auto& [first, last] : groups)
    if (!blank(first, last)) line_message(message, first - 1, last - first + 1);
}

}  // namespace

void check_definition_spec() {
  // A continuation line checked alone belongs to the statement above.
  if (state.single_line && blank(7, 43)) return;
  // Destroying and rebuilding the object in place resets every field at once. Without it, keywords
  // and lengths of the statement before would count for this one.
  ds.~definition_state();
  new (&ds) definition_state();
  scan_result token{};
  int answer = 0;
  if (!read_name(token, answer)) return;
  // Taken after the name is read, because a long name may have moved the walk to a later line. The
  // messages at fixed columns should name the line that holds those columns.
  ds.main_line = state.walk_line;
  ds.main_index = state.walk_index;
  // Kept in a flag now, because has_return_value is asked again after the keyword area may have
  // read further lines.
  ds.return_value = !blank(33, 42);
  const char t1 = image_col(24), t2 = image_col(25);
  if (t1 == ' ' && t2 == ' ') ds.kind = kDefBlank;
  else if (t1 == 'S' && t2 == ' ') ds.kind = kDefStandalone;
  else if (t1 == 'C' && t2 == ' ') ds.kind = kDefConstant;
  else if (t1 == 'D' && t2 == 'S') ds.kind = kDefStructure;
  else if (t1 == 'P' && t2 == 'R') ds.kind = kDefPrototype;
  else if (t1 == 'P' && t2 == 'I') ds.kind = kDefInterface;
  else {
    line_message(linemsg::kTypeStandalone, 23, 2);
    // An unknown definition type goes on as a standalone field, so the remaining columns are still
    // checked.
    ds.kind = kDefStandalone;
  }
  switch (ds.kind) {
    case kDefStandalone:
      must_be_blank(linemsg::kStandaloneColumns, {{43, 43}, {22, 23}, {26, 32}});
      define_spec_name(token, answer, true);
      read_internal_type();
      read_length_or_positions(false);
      read_decimal_positions();
      check_definition_keywords();
      check_array_keywords();
      check_table_based();
      check_data_area_rules();
      check_definition_consistency(true);
      check_inz_value_fit();
      return;
    case kDefConstant:
      must_be_blank(linemsg::kConstantColumns, {{22, 23}, {26, 43}});
      define_spec_name(token, answer, true);
      check_definition_keywords();
      if (!ds.seen[kConst]) report_place(linemsg::kConstantWithoutValue, ds.name_pos, name_text());
      return;
    case kDefStructure: {
      must_be_blank(linemsg::kDsColumns, {{26, 32}, {40, 43}});
      define_spec_name(token, answer, false);
      // Both columns are read before the keywords are checked, while the main line is the current
      // one.
      const char external = image_col(22), special = image_col(23);
      if (external == 'E') ds.ds_external = true;
      else if (external != ' ') line_message(linemsg::kBadExternalColumn, 21, 1);
      if (special == 'S') ds.ds_status = true;
      else if (special == 'U') ds.ds_data_area = true;
      else if (special != ' ') line_message(linemsg::kDsColumn23, 22, 1);
      std::int32_t length = 0;
      const int read = read_positive_number(32, 7, linemsg::kBadLength, length);
      if (read == 0) {
        ds.length_given = true;
        ds.length_kind = 2;
        ds.length = length;
        if (length >= 65536) line_message(linemsg::kDsTooLong, 32, 7);
      }
      ds.in_structure = true;
      check_definition_keywords();
      // An unnamed external structure has neither its own name nor EXTNAME to say which
      // description it uses.
      if (!ds.name && ds.ds_external && !ds.seen[kExtname]) line_message(linemsg::kUnnamedExternalDs, 21, 1);
      if (keyword_ok(kInz) && ds.inz && ds.inz->kind == kTokenSpecialWord && info(ds.inz).code == 109 &&
          !ds.seen[kLikeds])
        report_place(linemsg::kDataStructureInzValue, ds.inz_pos);
      return;
    }
    case kDefPrototype:
    case kDefInterface: {
      const bool prototype = ds.kind == kDefPrototype;
      must_be_blank(prototype ? linemsg::kPrototypeColumnsNotBlank : linemsg::kInterfaceColumnsNotBlank, {{43, 43}, {22, 23}, {26, 32}});
      define_spec_name(token, answer, prototype);
      // Columns 33-42 describe the return value. When they are blank, a value can still come from
      // LIKE or LIKEDS, which has_return_value takes into account.
      if (!blank(33, 42)) {
        read_internal_type();
        read_length_or_positions(false);
        read_decimal_positions();
      } else {
        ds.subtype = kNoSubtype;
      }
      check_definition_keywords();
      if (prototype) {
        check_prototype();
      } else {
        check_return_keywords();
        if (has_return_value()) check_definition_consistency(true);
      }
      return;
    }
    default: break;
  }
  // Only a blank definition type gets here, since the other kinds returned inside the switch.
  // Column 22 then tells a subfield or parameter described in the program from an external one.
  const char external = image_col(22);
  if (external == ' ') {
    must_be_blank(linemsg::kSubfieldColumns, {{43, 43}, {23, 23}});
    define_spec_name(token, answer, false);
    read_internal_type();
    read_length_or_positions(true);
    read_decimal_positions();
    check_definition_keywords();
    // The order counts: the length from positions must exist before the consistency check looks at
    // it.
    positions_to_length();
    check_option_rules();
    check_definition_consistency(false);
    check_inz_value_fit();
  } else if (external == 'E') {
    ds.external_subfield = true;
    // The type and length of an external subfield come from its external description, so those
    // columns must be blank and none of the column readers is called. The name is required.
    must_be_blank(linemsg::kExternalSubfieldColumns, {{23, 23}, {26, 43}});
    define_spec_name(token, answer, true);
    check_definition_keywords();
    check_array_keywords();
    check_table_based();
  } else {
    line_message(linemsg::kBadExternalColumn, 21, 1);
  }
}

}  // namespace rlc
