// Output statements: record lines, their AND and OR lines, and field lines
// (fields, constants, edit words, date and time formats, and record format
// names in K form). Each O line is checked by itself.
#include <cstring>

#include "rpg/rpglinecheck/datetime.h"
#include "rpg/rpglinecheck/fieldreaders.h"
#include "rpg/rpglinecheck/linemessages.h"
#include "rpg/rpglinecheck/scanner.h"
#include "rpg/rpglinecheck/statements.h"
#include "rpg/rpglinecheck/tables.h"

namespace rlc {

namespace {

// Decides which columns a line may fill and how its indicators are judged; classify_output_line
// picks the value once per line.
enum line_kind { kRecordLine, kAndLine, kOrLine, kFieldLine };

// Special-word codes read here.
constexpr std::uint16_t kWordAll = 0;
constexpr std::uint16_t kWordPlace = 6;
// Serves both as the code of a format word and as the storage form that check_output_format puts
// into the field line.
constexpr std::uint16_t kFormatVar = 12;
// Stored when the data format column can't be read. It is not zero, so tests for an empty storage
// form treat the column as filled.
constexpr int kNoStorageForm = 43;

void line_message(std::uint16_t number, int start, int length) { record_line_message(number, start, length); }
// Columns here count from 1 and both ends are included, while line_message takes an offset from 0
// and a length: columns 30 to 39 are reported as 29, 10.
bool blank(int first, int last) { return columns_blank(first, last); }
// Looks at columns 18 to 20. Column 18 is also the fetch overflow column, so callers must ask this
// first, or the A of ADD would be reported as a bad fetch entry.
bool add_or_delete() {
  return std::memcmp(state.line_image + 17, "DEL", 3) == 0 || std::memcmp(state.line_image + 17, "ADD", 3) == 0;
}

// Numbers below 100 are answered without a look at the name; from 100 up, a name that starts with
// O, such as OF, counts as an overflow indicator.
bool is_overflow(int indicator) {
  if (indicator < 100) return false;
  char two[2];
  indicator_name(indicator, two);
  return two[0] == 'O';
}

bool is_first_page(int indicator) {
  if (indicator < 100) return false;
  char two[2];
  indicator_name(indicator, two);
  return two[0] == '1' && two[1] == 'P';
}

void check_output_indicators(line_kind kind) {
  // Offsets of the three not columns, 21, 24 and 27; each is followed by two indicator columns, so
  // the groups cover columns 21 to 29.
  for (int n : {20, 23, 26}) {
    const int i = n + 1;
    const char not_column = state.line_image[n];
    if (state.line_image[i] == ' ' && state.line_image[i + 1] == ' ') {
      // An N without an indicator behind it conditions nothing, so it is reported, and the group
      // is skipped.
      if (not_column != ' ') line_message(linemsg::kNotWithoutIndicator, n, 1);
      continue;
    }
    const int indicator = indicator_at(i);
    if (indicator == 0) {
      line_message(linemsg::kIndicatorInvalid, i, 2);
    } else if (kind == kRecordLine) {
      const char type = image_col(17);
      // 1P is accepted only on heading and detail records, H or D in column 17.
      if (is_first_page(indicator) && type != 'H' && type != 'D') line_message(linemsg::kFirstPageOnRecord, i, 2);
      if (is_overflow(indicator) && image_col(18) == 'F') line_message(linemsg::kOverflowWithFetch, 17, 1);
    } else if (kind == kAndLine) {
      // An AND line refuses an overflow indicator outright; record and OR lines refuse it only
      // together with F in column 18.
      if (is_overflow(indicator)) line_message(linemsg::kOverflowOnAnd, i, 2);
    } else if (kind == kOrLine) {
      if (is_overflow(indicator) && image_col(18) == 'F') line_message(linemsg::kOverflowWithFetch, 17, 1);
    }
    // Reached for an invalid indicator too, so one group can give two messages.
    if (not_column != ' ' && not_column != 'N') line_message(linemsg::kOutputNotColumnInvalid, n, 1);
  }
}

void check_space(int start) {
  std::int32_t value = 0;
  // The value is judged only if read_number answers 0. Zero is a valid space entry, unlike in
  // check_skip; 255 passes and 256 is reported.
  if (read_number(start, 3, linemsg::kSpaceInvalid, value) == 0 && value > 255)
    line_message(linemsg::kSpaceInvalid, start, 3);
}

void check_skip(int start) {
  std::int32_t value = 0;
  // A skip names a line of the page, so 0 is refused here although check_space accepts it.
  if (read_number(start, 3, linemsg::kSkipInvalid, value) == 0 && (value < 1 || value > 255))
    line_message(linemsg::kSkipInvalid, start, 3);
}

void check_fetch_overflow() {
  const char c = image_col(18);
  if (c != ' ' && c != 'F' && c != 'R') line_message(linemsg::kFetchOverflowInvalid, 17, 1);
}

void check_except_name() {
  if (blank(30, 39)) return;
  operand_read name{};
  read_operand(29, 10, false, name);
  // The type is tested before the name, so a line that is not of type E gets this one message
  // whatever the name looks like.
  if (image_col(17) != 'E') {
    line_message(linemsg::kExceptNameNotOnE, 29, 10);
  } else if (name.state == kElementGiven && name.token->kind == kTokenName &&
             reserved_name_number(name.token->text, name.token->length) != 0) {
    // A reserved word is a well-formed name and would pass the next test, so it has to be caught
    // first.
    report_place(linemsg::kExceptNameReserved, name.pos);
  } else if (name.state != kElementGiven || name.token->kind != kTokenName ||
             (info(name.token).name_flags & kNameIndicator)) {
    // Also covers names that the scanner marked as indicators.
    report_place(linemsg::kExceptNameInvalid, name.pos);
  }
}

void check_record_line() {
  operand_read file{};
  read_operand(6, 10, false, file);
  // An empty file name is no error; only an unreadable entry or a token that is not a name is
  // reported.
  if (file.state == kElementError || (file.state == kElementGiven && file.token->kind != kTokenName))
    report_place(linemsg::kFileNameInvalid, file.pos);
  if (add_or_delete()) {
    // ADD and DEL records take no space or skip entries, so the blank area starts at column 40
    // instead of 52.
    if (!blank(40, 80)) line_message(linemsg::kRecordColumnsNotBlank, 39, 41);
  } else {
    check_fetch_overflow();
    check_space(39);
    check_space(42);
    check_skip(45);
    check_skip(48);
    if (!blank(52, 80)) line_message(linemsg::kRecordColumnsNotBlank, 51, 29);
  }
  check_output_indicators(kRecordLine);
  check_except_name();
}

void check_output_and_or(line_kind kind) {
  // AND and OR begin in column 16, so the columns from 7 up to there have to be empty.
  if (!blank(7, 15)) line_message(linemsg::kAndOrColumnsNotBlank, 6, 9);
  if (!blank(19, 20)) line_message(linemsg::kAndOrColumnsNotBlank, 18, 2);
  if (!blank(30, 39)) line_message(linemsg::kAndOrColumnsNotBlank, 29, 10);
  if (!blank(52, 80)) line_message(linemsg::kAndOrColumnsNotBlank, 51, 29);
  const bool add_del = add_or_delete();
  if (add_del) line_message(linemsg::kAddDelOnAndOr, 17, 3);
  if (kind == kAndLine) {
    // AND lines carry no space or skip entries of their own. With ADD or DEL only the skip columns
    // 46 to 51 are tested here, otherwise the space columns 40 to 45 as well.
    if (add_del && !blank(46, 51)) line_message(linemsg::kAndColumnsNotBlank, 45, 6);
    if (!add_del && !blank(40, 51)) line_message(linemsg::kAndColumnsNotBlank, 39, 12);
  } else {
    // An OR line may have its own fetch, space and skip entries. With ADD or DEL, column 18 holds
    // a letter of that word, so the fetch check is left out, and the space checks with it.
    if (!add_del) {
      check_fetch_overflow();
      check_space(39);
      check_space(42);
    }
    check_skip(45);
    check_skip(48);
  }
  if (blank(21, 29)) {
    // AND lines get this message too: either kind exists only to add indicators, so at least one
    // of columns 21 to 29 must be filled.
    line_message(linemsg::kOrWithoutIndicators, 20, 9);
  } else {
    check_output_indicators(kind);
  }
  if (!blank(52, 80)) line_message(linemsg::kRecordColumnsNotBlank, 51, 29);
}

// The characters from column 54 up to the last apostrophe of columns
// 53-80 (the length of a literal's value); -1 without an apostrophe.
int constant_value_columns(int last_column) {
  int last = -1;
  for (int c = 53; c <= last_column; ++c)
    if (state.raw_line[c - 1] == '\'') last = c;
  // With the apostrophes of 'ABC' in columns 53 and 57 the answer is 57 - 54 = 3. A lone
  // apostrophe in column 53 would give -1, which means "none" to the callers, so it is raised to
  // 0.
  return last < 0 ? -1 : last - 54 > 0 ? last - 54 : 0;
}

// Collects what check_field_line reads from the columns, so that the later checks can compare
// entries with each other. has_field tells that the name columns are filled; field stays null if
// their content was refused.
struct field_line {
  bool has_field = false;
  name_record* field = nullptr;  // a name or special word, else null
  bool relative_end = false;
  bool end_blank = true;
  bool end_number = false;
  bool k_form = false;
  int k_length = 0;
  // Place of the code in the list of edit codes; 0 stands for a blank column.
  int edit_code = 0;
  char blank_after = ' ';
  int data_class = 0;
  int storage_form = 0;
  // 0 for an empty constant area, 1 for a constant or edit word, 2 for a format such as a date or
  // time format.
  int constant_class = 0;
};

bool is_place(const field_line& f) { return f.field && f.field->kind == kTokenSpecialWord && info(f.field).code == kWordPlace; }

// Accepts blanks, a K, digits and trailing blanks within columns 47 to 51: "K8" gives 8. "K", "K0"
// and "K1 2" are refused. At most four digits fit behind the K, so the value can't overflow.
void check_k_form(field_line& f) {
  const char* text = state.line_image + 46;
  int i = 0;
  while (i < 5 && text[i] == ' ') ++i;
  bool bad = i == 5 || text[i] != 'K';
  std::int32_t value = 0;
  if (!bad) {
    int j = i + 1;
    const int digits_first = j;
    while (j < 5 && text[j] >= '0' && text[j] <= '9') value = value * 10 + (text[j++] - '0');
    const int digits_end = j;
    while (j < 5 && text[j] == ' ') ++j;
    bad = digits_end == digits_first || j < 5 || value == 0;
  }
  if (bad) {
    line_message(linemsg::kKFormInvalid, 46, 5);
    // After a bad K entry the length is taken from the literal itself, so that the length
    // comparison that follows does not report the same mistake again.
    const int n = constant_value_columns(80);
    f.k_length = n < 0 ? 0 : n;
  } else {
    f.k_length = value;
  }
}

void check_format_name_constant(field_line& f) {
  if (is_place(f)) {
    if (f.edit_code) line_message(linemsg::kPlaceWithEntries, 43, 1);
    if (f.blank_after == 'B') line_message(linemsg::kPlaceWithEntries, 44, 1);
    if (f.storage_form != 0) line_message(linemsg::kPlaceWithEntries, 51, 1);
  }
  if (constant_value_columns(80) > 10) {
    line_message(linemsg::kFormatNameInvalid, 52, 52);
    return;
  }
  if (f.constant_class != 1) {
    line_message(linemsg::kFormatNameNotLiteral, 52, 28);
    return;
  }
  operand_read constant{};
  read_operand(52, 28, false, constant);
  if (constant.state != kElementGiven) return;
  name_record* t = constant.token;
  if (t->kind == kTokenCharLiteral) {
    const int value_length = static_cast<int>(literal_value(t).size());
    if (f.k_length != 0 && value_length != f.k_length) {
      line_message(linemsg::kFormatNameLength, 46, 5);
      // From here on the real length counts: for K8 with a seven-character name the mismatch is
      // reported once, and the name check then reads seven characters and not the closing
      // apostrophe.
      f.k_length = value_length;
    }
    if (f.k_length > 10 || check_name(state.line_image + 53, f.k_length, true, false, &constant.pos) != 0)
      line_message(linemsg::kFormatNameInvalid, 52, 52);
  } else if (t->kind == kTokenHexLiteral) {
    // The X and the two apostrophes are taken off and two digits make one character: X'C1C2' has 7
    // - 3 = 4 digits, which agrees with K2.
    const int digits = t->length > 3 ? t->length - 3 : 0;
    if (f.k_length != 0 && digits / 2 != f.k_length) line_message(linemsg::kFormatNameLength, 46, 5);
  }
}

// A constant beside a field is an edit word, and one without a field is output by itself; the
// message and the accepted literals depend on that. It must run before finish_output_field, which
// may clear the data format tested here.
void check_output_constant(field_line& f) {
  operand_read constant{};
  read_operand(52, 28, false, constant);
  const std::uint16_t wrong = f.has_field ? linemsg::kEditWordInvalid : linemsg::kConstantInvalid;
  if (constant.state != kElementGiven) {
    report_place(wrong, constant.pos);
    return;
  }
  switch (constant.token->kind) {
    // A name is accepted as it stands, without a look at what it is defined as.
    case kTokenName: return;
    case kTokenCharLiteral:
      if (!f.has_field && f.data_class != 0) line_message(linemsg::kLiteralWithFormat, 51, 1);
      else if (f.field && f.field->kind == kTokenSpecialWord && info(f.field).code == kWordAll)
        line_message(linemsg::kConstantInvalid, 52, 28);
      return;
    case kTokenGraphicLiteral:
    case kTokenHexLiteral:
    case kTokenDateLiteral:
    case kTokenTimeLiteral:
    case kTokenTimestampLiteral:
    case kTokenUcs2Literal:
      // These literals can't be edit words, but may stand alone as long as the data format column
      // is empty.
      if (f.has_field) report_place(linemsg::kEditWordInvalid, constant.pos);
      else if (f.data_class != 0) line_message(linemsg::kLiteralWithFormat, 51, 1);
      return;
    default: report_place(wrong, constant.pos); return;
  }
}

void check_output_format(field_line& f) {
  if (f.data_class == 5 || f.data_class == 6) {
    const bool date = f.data_class == 5;
    format_messages m{};
    m.not_format = date ? linemsg::kOutputDateFormatInvalid : linemsg::kOutputTimeFormatInvalid;
    m.separator = date ? linemsg::kOutputDateSeparatorInvalid : linemsg::kOutputTimeSeparatorInvalid;
    // Times have no message of their own for the century form, so the general format message fills
    // the slot.
    m.century = date ? linemsg::kDateCenturyForm : linemsg::kOutputTimeFormatInvalid;
    m.zero = date ? linemsg::kOutputDateSeparatorInvalid : linemsg::kOutputTimeSeparatorInvalid;
    std::uint16_t code = 0;
    char separator = 0;
    const int answer = date ? read_date_format(53, 28, m, code, separator) : read_time_format(53, 28, m, code, separator);
    // Only answers 0 and 3 deliver a usable format code; after others the storage form from the
    // data format column stays.
    if (answer == 0 || answer == 3) f.storage_form = code;
    return;
  }
  operand_read word{};
  read_operand(52, 28, false, word);
  if (word.state == kElementGiven && word.token->kind == kTokenFormatWord && info(word.token).code == kFormatVar) {
    f.storage_form = kFormatVar;
    return;
  }
  // Without a date or time data format, the one word allowed here is the format word with code
  // kFormatVar.
  report_place(linemsg::kVarExpected, word.pos);
}

void finish_output_field(field_line& f) {
  // Editing turns a value into characters, so a data format can't be combined with an edit code
  // or, beside a field, with an edit word.
  if (f.data_class != 0 && (f.edit_code != 0 || (f.has_field && f.constant_class == 1))) {
    line_message(linemsg::kFormatWithEditing, 51, 1);
    f.data_class = 0;
  }
  if (f.field && f.field->kind == kTokenName && f.edit_code && image_col(44) == 'Y') {
    const int reserved = reserved_name_number(f.field->text, f.field->length);
    // Reserved names with numbers 2 to 4 and from 14 up refuse edit code Y; those from 5 to 13 and
    // ordinary names, number 0, accept it.
    if ((reserved >= 2 && reserved <= 4) || reserved >= 14) line_message(linemsg::kEditCodeYOnDatePart, 29, 14);
  }
  if (is_place(f)) {
    // Needs an absolute end position: both a signed one and an empty entry are reported.
    if (f.relative_end || f.end_blank) line_message(linemsg::kPlaceEndPosition, 46, 5);
    if (f.edit_code) line_message(linemsg::kPlaceWithEntries, 43, 1);
    if (f.blank_after == 'B') line_message(linemsg::kPlaceWithEntries, 44, 1);
    if (f.constant_class == 1) line_message(linemsg::kPlaceWithEntries, 52, 28);
    if (f.storage_form != 0) line_message(linemsg::kPlaceWithEntries, 51, 1);
  }
}

void check_field_line() {
  field_line f;
  // Stays true even if the name turns out invalid, so a bad name is not reported a second time as
  // a missing field.
  f.has_field = !blank(30, 43);
  if (f.has_field) {
    operand_split split{};
    split_operand(29, 14, 1, split);
    const operand_slot& name = split.slots[0];
    const operand_slot& index = split.slots[1];
    if (name.state != kElementGiven || !name.token) {
      line_message(linemsg::kFieldNameInvalid, 29, 14);
    } else if (index.state == kElementError) {
      line_message(linemsg::kOutputIndexInvalid, 29, 14);
    } else {
      name_record* t = name.token;
      if (t->kind == kTokenName) {
        f.field = t;
      } else if (t->kind == kTokenSpecialWord && (info(t).code == kWordAll || info(t).code == kWordPlace)) {
        f.field = t;
      } else {
        line_message(linemsg::kFieldNameInvalid, 29, 14);
      }
      if (index.state == kElementGiven && index.token && index.token->kind == kTokenNumericLiteral) {
        name_record* i = index.token;
        std::int32_t value = 0;
        // Five digits at most keep the sum below within 99999, so it can't overflow before the
        // comparison with 32767. Only literal indexes are judged; a name used as index passes.
        bool good = !info(i).decimals && !info(i).is_float && !info(i).negative && !info(i).zero &&
                    info(i).digits <= 5;
        for (const char* p = i->text; good && *p; ++p)
          if (*p >= '0' && *p <= '9') value = value * 10 + (*p - '0');
        if (!good || value > 32767) report_place(linemsg::kOutputIndexInvalid, index.pos);
      }
    }
  }
  std::int32_t end = 0;
  int sign = 0;
  const int end_read = read_signed_number(46, 5, 0, end, sign);
  if (end_read == 0) {
    f.end_blank = false;
    f.end_number = true;
    f.relative_end = sign != 0;
    // An unsigned 0 names no column, but a signed one such as +0 is a relative position and is
    // accepted.
    if (!sign && end == 0) line_message(linemsg::kEndPositionZero, 46, 5);
  } else if (end_read == 2) {
    f.end_blank = false;
    // A K makes this a record format name entry, which exists only without a field. The K may be
    // anywhere in the five columns here; check_k_form tests the exact shape later.
    if (f.has_field || std::memchr(state.line_image + 46, 'K', 5) == nullptr) {
      line_message(linemsg::kEndPositionInvalid, 46, 5);
    } else {
      f.k_form = true;
    }
  }
  check_output_indicators(kFieldLine);
  // The leading blank takes the first place, so an empty column gives 1 and edit code 0, while A
  // is sixth and gives 5. An answer of 0 is thus free to mean "not in the list".
  static const char kEditCodes[] = " 1234ABCDJKLMNOPQXYZ56789";
  const int code = char_position(image_col(44), kEditCodes);
  if (code == 0) {
    line_message(linemsg::kEditCodeInvalid, 43, 1);
  } else {
    f.edit_code = code - 1;
    if (f.edit_code && !f.has_field) line_message(linemsg::kEditCodeWithoutField, 43, 1);
  }
  const char after = image_col(45);
  if (after != ' ' && after != 'B') {
    line_message(linemsg::kBlankAfterInvalid, 44, 1);
  } else if (after == 'B') {
    f.blank_after = 'B';
    if (!f.has_field) {
      // The place word is left out of the next test because finish_output_field reports B for it.
      line_message(linemsg::kBlankAfterWithoutField, 44, 1);
    } else if (f.field && f.field->kind == kTokenSpecialWord && info(f.field).code != kWordPlace) {
      line_message(linemsg::kBlankAfterOnSpecial, 44, 1);
    } else if (f.field && f.field->kind == kTokenName &&
               is_date_word_number(reserved_name_number(f.field->text, f.field->length))) {
      line_message(linemsg::kBlankAfterOnSpecial, 44, 1);
    }
  }
  if (read_data_type(52, 1, linemsg::kOutputDataFormatInvalid, f.data_class, f.storage_form) != 0) {
    // Lets the later checks go on as if no data format were given, so one bad column does not set
    // off messages about combinations.
    f.data_class = 0;
    f.storage_form = kNoStorageForm;
  }
  if (!blank(53, 80)) {
    const bool character_like =
        (f.data_class == 2 && f.storage_form != 13) || f.data_class == 3 || f.data_class == 9 ||
        f.data_class == 5 || f.data_class == 6;
    // The whole chain of || is the condition of the ?:. An apostrophe in column 53 behind an empty
    // column 52 gives 1, an asterisk there gives 2.
    f.constant_class = character_like || (image_col(52) == ' ' && image_col(53) == '*') ? 2 : 1;
  }
  if (!f.has_field && f.constant_class == 2) {
    line_message(linemsg::kFormatWithoutField, 52, 28);
    f.constant_class = 0;
  }
  if (!f.has_field && f.constant_class == 0) line_message(linemsg::kFieldOrConstantMissing, 29, 14);
  if (f.constant_class == 1) check_output_constant(f);
  if (f.constant_class == 2 && f.has_field) check_output_format(f);
  if (f.k_form) {
    // The order matters: check_k_form sets the length that check_format_name_constant compares
    // with the literal.
    check_k_form(f);
    check_format_name_constant(f);
  } else {
    finish_output_field(f);
  }
}

line_kind classify_output_line() {
  const char type = image_col(17);
  // Tested first, which can't hide an AND or OR line: those have N or R in column 17.
  if (type == 'H' || type == 'D' || type == 'T' || type == 'E') return kRecordLine;
  if (std::memcmp(state.line_image + 15, "AND", 3) == 0) return kAndLine;
  if (std::memcmp(state.line_image + 15, "OR", 2) == 0) return kOrLine;
  // Something must stand in the name, constant or end position columns; a line with indicators
  // alone is not taken as a field line.
  if (blank(7, 20) && (!blank(30, 43) || !blank(53, 80) || !blank(47, 51))) return kFieldLine;
  line_message(linemsg::kLineKindUnknown, 16, 1);
  // After the message the line still goes through the record checks, so its other columns are
  // examined too.
  return kRecordLine;
}

}  // namespace

// The body reaches to the last blank or the first 0 or *, whichever is further right. In "  ,  0.
// -" the last blank is at index 8, so the length is 9. Without such a character it returns 0 and
// leaves length untouched.
int edit_word_body_length(const char* start, std::uint8_t& length) {
  int found = -1;
  bool zero_or_star = false;
  for (int i = 0; start[i] && start[i] != '\''; ++i) {
    if (start[i] == ' ') {
      found = i;
    } else if ((start[i] == '0' || start[i] == '*') && !zero_or_star) {
      found = i;
      zero_or_star = true;
    }
  }
  if (found < 0) return 0;
  length = static_cast<std::uint8_t>(found + 1);
  return 1;
}

int edit_word_status_length(const char* start, std::uint8_t& length) {
  length = 0;
  for (int i = 0; start[i] && start[i] != '\''; ++i) {
    if (start[i] == '-') {
      length = static_cast<std::uint8_t>(i + 1);
      break;
    }
    // Looking one character ahead stays inside the string, since at worst it reads the terminator.
    // Both letters count: " CR" gives 3.
    if (start[i] == 'C' && start[i + 1] == 'R') {
      length = static_cast<std::uint8_t>(i + 2);
      break;
    }
  }
  // The answer is 1 even without a minus or CR; the caller sees that only by length 0.
  return 1;
}

// Counts what is left up to the closing apostrophe or the end of the string; nothing left gives
// length 0 and still the answer 1.
int edit_word_expansion_length(const char* start, std::uint8_t& length) {
  int i = 0;
  while (start[i] && start[i] != '\'') ++i;
  length = static_cast<std::uint8_t>(i);
  return 1;
}

// Entry point for an output line. Nothing is carried over from earlier lines, so it can't tell
// whether an AND line really follows a record line.
void check_output_spec() {
  switch (const line_kind kind = classify_output_line()) {
    case kRecordLine: check_record_line(); return;
    case kAndLine:
    case kOrLine: check_output_and_or(kind); return;
    case kFieldLine: check_field_line(); return;
  }
}

}  // namespace rlc
