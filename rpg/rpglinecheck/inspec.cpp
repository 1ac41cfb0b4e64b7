// Input statements: record identification lines, their AND and OR lines,
// and field description lines of program-described and externally
// described records. Each I line is checked by itself.
#include <cstring>

#include "rpg/rpglinecheck/datetime.h"
#include "rpg/rpglinecheck/fieldreaders.h"
#include "rpg/rpglinecheck/linemessages.h"
#include "rpg/rpglinecheck/scanner.h"
#include "rpg/rpglinecheck/statements.h"
#include "rpg/rpglinecheck/tables.h"

namespace rlc {

namespace {

// Usage bits of the indicator table read here.
constexpr std::uint16_t kRecordIdentifying = 0x04;
// An indicator with this bit may condition a field that also has a control level or matching
// entry. One with just the next bit, kFieldRelation, is refused there but passes on other fields.
constexpr std::uint16_t kRelationWithLevels = 0x08;
constexpr std::uint16_t kFieldRelation = 0x10;
constexpr std::uint16_t kFieldIndicator = 0x20;

// Data classes and storage forms of the data-type letters.
enum { kClassNone = 0, kClassNumeric = 1, kClassCharacter = 2, kClassGraphic = 3, kClassDate = 5, kClassTime = 6,
       kClassTimestamp = 7, kClassUcs2 = 9 };
enum { kZoned = 0, kPacked = 1, kBinary = 2, kLeftSign = 3, kRightSign = 4, kInteger = 9, kUnsigned = 10,
       kFloat = 11, kVarying = 12, kIndicatorForm = 13 };

// Starts passed here are 0-based, while image_col() and blank() count columns from 1. So blank(47,
// 80) pairs with start 46 and length 34.
void line_message(std::uint16_t number, int start, int length) { record_line_message(number, start, length); }

// Both ends are 1-based and included.
bool blank(int first, int last) { return columns_blank(first, last); }

// Two columns of an indicator at 0-based `start`: -1 absent (blank), 0
// invalid, else the indicator's number.
int indicator_columns(int start) {
  // One filled column is enough to count as an entry, so a half-filled pair goes to indicator_at()
  // instead of passing as absent.
  if (state.line_image[start] == ' ' && state.line_image[start + 1] == ' ') return -1;
  return indicator_at(start);
}

// The test for a positive number comes first so that the -1 and 0 of indicator_columns() are not
// looked up in the usage table.
bool has_usage(int indicator, std::uint16_t bits) { return indicator > 0 && (indicator_usage(indicator) & bits); }

// One record identification code group at 0-based `s`: 1 when it holds a
// code.
int check_record_code(int s) {
  // The group is five columns of position followed by one column each for not, code part and
  // character. An answer of 1 from read_number() is handled as no position, and then the other
  // three columns must be blank too.
  std::int32_t position = 0;
  if (read_number(s, 5, linemsg::kCodePositionInvalid, position) == 1) {
    if (state.line_image[s + 5] != ' ') line_message(linemsg::kPositionBlankNotGiven, s + 5, 1);
    if (state.line_image[s + 6] != ' ') line_message(linemsg::kPositionBlankCodePart, s + 6, 1);
    if (state.line_image[s + 7] != ' ') line_message(linemsg::kPositionBlankCharacter, s + 7, 1);
    return 0;
  }
  const char not_column = state.line_image[s + 5];
  if (not_column != ' ' && not_column != 'N') line_message(linemsg::kNotColumnInvalid, s + 5, 1);
  const char part = state.line_image[s + 6];
  if (part != 'C' && part != 'Z' && part != 'D') line_message(linemsg::kCodePartInvalid, s + 6, 1);
  // The group counts as a code even when messages were recorded for it, so a faulty code on a
  // look-ahead line still draws the look-ahead message.
  return 1;
}

bool check_record_codes() {
  bool any = false;
  // The starts are 0-based and eight apart, giving columns 23-30, 31-38 and 39-46. The loop does
  // not stop at the first code found, because each group needs its own checks.
  for (int s : {22, 30, 38})
    if (check_record_code(s)) any = true;
  return any;
}

// The sequence entry is classified first, since the number, option and look-ahead checks depend on
// whether it is alphabetic or numeric.
void check_input_record(const operand_read& name) {
  if (name.state == 2 || (name.state == 0 && name.token->kind != kTokenName))
    line_message(linemsg::kRecordNameInvalid, 6, 10);
  const char s1 = image_col(17), s2 = image_col(18);
  const auto letter = [](char c) { return c >= 'A' && c <= 'Z'; };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  bool alphabetic = false, numeric = false;
  // AA is alphabetic and 01 is numeric, while 00 or a mixed pair such as A1 is neither and is
  // reported. A blank pair passes if a record name was read.
  if (letter(s1) && letter(s2)) {
    alphabetic = true;
  } else if (digit(s1) && digit(s2) && !(s1 == '0' && s2 == '0')) {
    numeric = true;
  } else if (!(s1 == ' ' && s2 == ' ' && name.state == 0)) {
    line_message(linemsg::kSequenceInvalid, 16, 2);
  }
  // Two asterisks stand in the columns of the record identifying indicator, so those columns are
  // read as an indicator only when this is false.
  const bool look_ahead = image_col(21) == '*' && image_col(22) == '*';
  const char number = image_col(19);
  // A numeric sequence needs 1 or N here unless the line is look-ahead, and any other sequence
  // needs a blank. Sequence 01 with a blank number is reported, and so is AA with a 1.
  if (number != ' ' && number != '1' && number != 'N') {
    line_message(linemsg::kNumberInvalid, 18, 1);
  } else if (number == ' ' && numeric && !look_ahead) {
    line_message(linemsg::kNumberInvalid, 18, 1);
  } else if (number != ' ' && !numeric) {
    line_message(linemsg::kNumberInvalid, 18, 1);
  }
  const char option = image_col(20);
  if (option == 'U' || option == 'S' || option == 'I') {
    line_message(linemsg::kOptionInvalid, 19, 1);
  } else if (option != ' ' && option != 'O') {
    line_message(numeric ? linemsg::kOptionInvalid : linemsg::kOptionNeedsNumericSequence, 19, 1);
  } else if (option == 'O' && !numeric) {
    line_message(linemsg::kOptionNeedsNumericSequence, 19, 1);
  }
  if (look_ahead) {
    if (!alphabetic) {
      line_message(linemsg::kSequenceInvalid, 16, 2);
      numeric = false;
    }
  } else {
    // An absent indicator gives -1 and passes. An unreadable one gives 0 and is reported, as is a
    // valid one without the record identifying usage.
    const int indicator = indicator_columns(20);
    if (indicator == 0 || (indicator > 0 && !has_usage(indicator, kRecordIdentifying)))
      line_message(linemsg::kRecordIndicatorInvalid, 20, 2);
  }
  // check_record_codes() must stay on the left of the &&, because it also reports faults inside
  // the codes. With the operands swapped, the codes of ordinary records would go unchecked.
  if (check_record_codes() && look_ahead) line_message(linemsg::kLookAheadWithCodes, 22, 24);
  if (!blank(47, 80)) line_message(linemsg::kColumnsNotBlank, 46, 34);
  if (look_ahead && (number != ' ' || option != ' ')) line_message(linemsg::kLookAheadNumberOption, 18, 2);
}

void check_input_and_or() {
  // One letter is enough here, because input_line_kind() has already matched AND or OR in columns
  // 16-18.
  const bool and_line = image_col(16) == 'A';
  const int indicator = indicator_columns(20);
  if (indicator == 0) {
    line_message(linemsg::kRecordIndicatorInvalid, 20, 2);
  } else if (indicator > 0) {
    // An AND line takes no indicator, even a valid one. An OR line may have its own, which must
    // then be record identifying.
    if (and_line) line_message(linemsg::kIndicatorOnAnd, 20, 2);
    else if (!has_usage(indicator, kRecordIdentifying)) line_message(linemsg::kRecordIndicatorInvalid, 20, 2);
  }
  // The answer is not used, so a line without a code draws no message here.
  check_record_codes();
  if (!blank(7, 15)) line_message(linemsg::kColumnsNotBlank, 6, 9);
  if (!blank(19, 20)) line_message(linemsg::kColumnsNotBlank, 18, 2);
  if (!blank(47, 80)) line_message(linemsg::kColumnsNotBlank, 46, 34);
}

// What the columns 31-48 of a program-described field say.
struct field_attributes {
  int from = 1, to = 1;
  int data_class = kClassNone;
  int form = kZoned;
  int decimals = 0;
  bool decimals_blank = true;  // blank, or dropped after a fault
  int digits = 0;
  int length = 0;
  bool known = false;  // the attributes were checked
};

// The length of a date or time field of the format (written with its
// separator unless it is a zero form).
int format_field_length(bool date, std::uint16_t code) {
  // The lengths are tried upward and the shortest valid one wins. An answer of 0 means none of 1
  // to 10 fits, and the caller must test for it before dividing.
  for (int n = 1; n <= 10; ++n)
    if (date ? date_length_valid(code, true, n) : time_length_valid(code, true, n)) return n;
  return 0;
}

// A faulty entry is reported and mostly replaced by a usable value, so that the later checks can
// go on. The order matters: positions give the length, type and length give the digits, and the
// digits are compared with the decimals last.
void check_field_attributes(field_attributes& a) {
  a.known = true;
  std::int32_t value = 0;
  if (read_positive_number(36, 5, 0, value) != 0) {
    line_message(linemsg::kFromInvalid, 36, 5);
    a.from = 1;
  } else {
    a.from = value;
  }
  if (read_positive_number(41, 5, 0, value) != 0) {
    line_message(linemsg::kToInvalid, 41, 5);
    // Falling back to the from position gives a length of 1, so the length is at least 1 in all
    // the arithmetic below.
    a.to = a.from;
  } else if (value < a.from) {
    line_message(linemsg::kToBelowFrom, 41, 5);
    a.to = a.from;
  } else {
    a.to = value;
  }
  // Both ends belong to the field: from 11 to 15 is 5 positions. The digits start out equal to the
  // length, and the packed, binary and integer forms change them below.
  a.length = a.to - a.from + 1;
  a.digits = a.length;
  if (read_data_type(36, 1, linemsg::kDataFormatInvalid, a.data_class, a.form) != 0) {
    a.data_class = kClassNone;
    a.form = kZoned;
  }
  std::int32_t decimals = 0;
  const int read = read_number(46, 2, linemsg::kDecimalsInvalid, decimals);
  if (read == 0) {
    a.decimals = decimals;
    a.decimals_blank = false;
    // A blank data type passes this test, because decimals on such a field make it zoned numeric
    // further down. Where decimals are refused they are dropped, and the field is then treated as
    // if the columns were blank.
    if (a.data_class != kClassNumeric && a.data_class != kClassNone) {
      line_message(linemsg::kInputDecimalsNotAllowed, 46, 2);
      a.decimals = 0;
      a.decimals_blank = true;
    } else if (a.data_class == kClassNumeric && a.form == kFloat) {
      line_message(linemsg::kDecimalsOnFloat, 46, 2);
      a.decimals = 0;
      a.decimals_blank = true;
    } else if (a.data_class == kClassNumeric && (a.form == kInteger || a.form == kUnsigned) && decimals != 0) {
      line_message(linemsg::kDecimalsOnInteger, 46, 2);
      a.decimals = 0;
      a.decimals_blank = true;
    } else if (decimals > 30) {
      line_message(linemsg::kDecimalsInvalid, 46, 2);
    }
  }
  const bool attributes_blank = blank(31, 35);
  // These fields take nothing in columns 31-35. The last case is a field with no data type but
  // with decimals, which becomes numeric only at the end of this method.
  const bool numeric_like = a.data_class == kClassNumeric || a.form == kIndicatorForm ||
                            a.data_class == kClassTimestamp || (a.data_class == kClassNone && !a.decimals_blank);
  if (numeric_like && !attributes_blank) line_message(linemsg::kAttributesNotBlank, 30, 5);
  // The comparison includes the trailing blank, so all five columns must match.
  const bool varying_word = std::memcmp(state.line_image + 30, "*VAR ", 5) == 0;
  auto character_attributes = [&] {
    // The varying form set here is what level_type_refused() later looks at to refuse control
    // levels and matching fields.
    if (varying_word) a.form = kVarying;
    else if (!attributes_blank) line_message(linemsg::kCharacterAttributeInvalid, 30, 5);
  };
  const source_pos format_place = line_place(30, 5);
  const char separator_column = image_col(35);
  // The format name takes four columns and column 35 its separator. A blank there leaves the
  // separator out of the text that is checked.
  const int format_length = separator_column == ' ' ? 4 : 5;
  // With neither a data type nor decimals the field is character. This also applies after an
  // invalid data type, which was reset to no class above.
  if (a.data_class == kClassCharacter || (a.data_class == kClassNone && a.decimals_blank)) {
    if (a.data_class == kClassNone) a.data_class = kClassCharacter;
    if (a.form != kIndicatorForm) character_attributes();
  } else if (a.data_class == kClassNumeric) {
    switch (a.form) {
      // Two digits go in each position, less one half position for the sign: 3 positions hold 5
      // digits.
      case kPacked: a.digits = 2 * a.length - 1; break;
      case kBinary:
      case kInteger:
      case kUnsigned:
        if (a.form == kBinary && a.length % 2) {
          line_message(linemsg::kBinaryLengthOdd, 36, 10);
          a.length = 4;
        }
        // A binary field of 2 positions gets 4 digits and one of 4 positions gets 9. An odd binary
        // length was replaced by 4 just above, so it also goes on with 9.
        a.digits = 2 * a.length + (a.length == 4 ? 1 : 0);
        break;
      case kLeftSign:
      case kRightSign:
        if (a.length == 1) {
          line_message(linemsg::kSignFieldOfOne, 36, 10);
          // The field goes on as zoned after the message, since one position cannot hold both a
          // sign and a digit.
          a.form = kZoned;
        }
        break;
      case kFloat:
        if (a.length % 4) {
          line_message(linemsg::kFloatLengthInvalid, 36, 10);
          a.length = 8;
        }
        break;
      default: a.digits = a.length; break;
    }
  } else if (a.data_class == kClassGraphic || a.data_class == kClassUcs2) {
    if (a.length % 2) {
      line_message(a.data_class == kClassGraphic ? linemsg::kGraphicLengthOdd : linemsg::kUcs2LengthOdd, 36, 10);
      // An odd length is rounded down to whole two-byte characters, so 7 becomes 6. A length of 1
      // would become 0 and is set to 2 instead.
      a.length = a.length - 1 > 0 ? a.length - 1 : 2;
    }
    character_attributes();
  } else if (a.data_class == kClassDate || a.data_class == kClassTime) {
    const bool date = a.data_class == kClassDate;
    format_messages m{};
    m.not_format = date ? linemsg::kDateFormatInvalid : linemsg::kTimeFormatInvalid;
    m.separator = date ? linemsg::kDateSeparatorInvalid : linemsg::kTimeSeparatorInvalid;
    m.zero = date ? linemsg::kZeroForm : linemsg::kTimeZeroForm;
    std::uint16_t code = 0;
    char separator = 0;
    const int answer =
        date ? check_date_format(state.line_image + 30, format_length, format_place, m, code, separator)
             : check_time_format(state.line_image + 30, format_length, format_place, m, code, separator);
    const std::uint16_t length_message = date ? linemsg::kDateLengthInvalid : linemsg::kTimeLengthInvalid;
    if (answer == 0 || answer == 3) {
      const int unit = format_field_length(date, code);
      // Whole multiples of the format's length pass. With a unit of 8, a length of 16 is accepted,
      // while 12 is reported and replaced by 8.
      if (unit > 0 && a.length % unit) {
        line_message(length_message, 41, 5);
        a.length = unit;
      }
    } else {
      // Without a usable format there is no single length to compare with, so a date may have any
      // of three lengths and a time just 8.
      const bool fits = date ? (a.length == 6 || a.length == 8 || a.length == 10) : a.length == 8;
      if (!fits) line_message(length_message, 41, 5);
    }
  } else if (a.data_class == kClassTimestamp) {
    // Multiples pass here too, so 52 is accepted.
    if (a.length % 26) line_message(linemsg::kTimestampLengthInvalid, 41, 5);
  }
  // This must follow the chain above, which has already turned fields without type and decimals
  // into character, and precede the digits test below, which looks at numeric fields only. From 1
  // to 3 with 4 decimals becomes zoned with 3 digits and is then reported.
  if (a.data_class == kClassNone && !a.decimals_blank) {
    a.data_class = kClassNumeric;
    a.form = kZoned;
  }
  if (a.data_class == kClassNumeric && !a.decimals_blank && a.digits < a.decimals) {
    line_message(linemsg::kDigitsBelowDecimals, 46, 2);
    a.decimals = 0;
  }
}

// Control levels and matching fields do not stand on these fields.
bool level_type_refused(const field_attributes& a) {
  if (a.form == kVarying || a.data_class == kClassUcs2) return true;
  return a.data_class == kClassNumeric &&
         (a.form == kBinary || a.form == kInteger || a.form == kUnsigned || a.form == kFloat);
}

// Kind 3 is a program-described field and kind 4 an externally described one, as numbered by
// input_line_kind().
void check_input_field(int kind) {
  if (!blank(7, 20)) line_message(linemsg::kColumnsNotBlank, 6, 14);
  if (kind == 4) {
    // The external name must start in column 21 and have no gaps. For "AB C" the first blank is
    // column 23 and C follows it, so columns 23-30 are reported.
    for (int i = 0; i < 10; ++i) {
      if (image_col(21 + i) != ' ') continue;
      if (!blank(21 + i, 30)) line_message(linemsg::kColumnsNotBlank, 20 + i, 10 - i);
      break;
    }
    if (!blank(31, 48)) line_message(linemsg::kColumnsNotBlank, 30, 18);
  }
  // When the attributes are not checked, the defaults stay: no data class, zoned form and length
  // 0. The type and size checks below then find nothing to report, and known keeps the numeric
  // tests away.
  field_attributes a;
  if (kind == 3 && !blank(36, 48)) check_field_attributes(a);

  operand_split split{};
  // Columns 49-62 hold the field name and its optional index, which come back as slots 0 and 1.
  split_operand(48, 14, 1, split);
  const operand_slot& name = split.slots[0];
  const operand_slot& index = split.slots[1];
  // The message covers the text from the name's start to column 62. A start beyond that falls back
  // to column 49, which keeps the length positive.
  const auto to_column_62 = [&](std::uint16_t message, const source_pos& from) {
    const int start = from.start < 62 ? from.start : 48;
    record_message(message, start, 62 - start, from.line, from.index, 0, nullptr);
  };
  bool name_is_token = false;
  bool indicator_name = false;
  bool whole_indicator_array = false;
  if (name.state != kElementGiven || !name.token) {
    to_column_62(linemsg::kFieldNameMissing, name.pos);
  } else {
    name_record* t = name.token;
    switch (t->kind) {
      case kTokenCharLiteral:
      case kTokenGraphicLiteral:
      case kTokenHexLiteral:
      case kTokenNumericLiteral:
      case kTokenDateLiteral:
      case kTokenTimeLiteral:
      case kTokenTimestampLiteral:
      case kTokenFigurative: to_column_62(linemsg::kLiteralAsField, name.pos); break;
      case kTokenSpecialWord: to_column_62(linemsg::kSpecialWordAsField, name.pos); break;
      case kTokenName: {
        name_is_token = true;
        const int reserved = reserved_name_number(t->text, t->length);
        // Page words are reserved names too but may be input fields, so they are let through here
        // and must be numeric instead.
        const bool page = (info(t).name_flags & kNamePageWord) != 0;
        if (reserved != 0 && !page) to_column_62(linemsg::kDateNameAsField, name.pos);
        else if (std::strncmp(t->text, "TAB", 3) == 0) to_column_62(linemsg::kTableNameAsField, name.pos);
        if (page && a.known && a.data_class != kClassNumeric) to_column_62(linemsg::kPageNotNumeric, name.pos);
        indicator_name = (info(t).name_flags & kNameIndicator) != 0;
        // An indicator name of three characters without an index, *IN, stands for the whole array.
        // The longer names and the indexed form stand for one indicator.
        whole_indicator_array = indicator_name && t->length == 3 && index.state == kElementAbsent;
        break;
      }
      default: to_column_62(linemsg::kFieldNameMissing, name.pos); break;
    }
  }
  bool has_index = false;
  if (index.state == kElementError) {
    record_message(linemsg::kInputIndexInvalid, index.pos.start, index.pos.length, index.pos.line, index.pos.index, 0,
                   nullptr);
  } else if (index.state == kElementGiven && index.token) {
    has_index = true;
    name_record* i = index.token;
    std::int32_t value = 0;
    // The limit of five digits also keeps the sum below within 99999, so it cannot overflow. A
    // literal such as 40000 gets past this test and fails the range test after the loop.
    bool good = i->kind == kTokenNumericLiteral && !info(i).decimals && !info(i).is_float && !info(i).negative &&
                !info(i).zero && info(i).digits <= 5;
    if (good) {
      for (const char* p = i->text; *p; ++p)
        if (*p >= '0' && *p <= '9') value = value * 10 + (*p - '0');
      good = value >= 1 && value <= 32767;
    }
    if (!good) report_place(linemsg::kInputIndexInvalid, index.pos);
  }
  if (kind == 3 && name_is_token && indicator_name) {
    if (!blank(47, 48)) line_message(linemsg::kInputDecimalsNotAllowed, 46, 2);
    // The decimals were reported just above, so they are dropped here and the plus and minus
    // indicator test below sees none.
    a.decimals_blank = true;
    a.decimals = 0;
    if (blank(37, 46)) {
      line_message(linemsg::kIndicatorFieldNoPositions, 36, 10);
    } else if (name.token->length > 3) {
      if (a.length != 1) line_message(linemsg::kIndicatorLengthNotOne, 36, 10);
    } else if (image_col(52) == ' ' || (index.token && index.token->kind == kTokenSpecialWord) ||
               index.state == kElementAbsent) {
      if (a.length > 99) line_message(linemsg::kIndicatorArrayTooLong, 36, 10);
    } else if (a.length != 1) {
      line_message(linemsg::kIndicatorLengthNotOne, 36, 10);
    }
  }
  // A whole indicator array takes no level, matching or field indicators, so those columns must be
  // blank and the checks of their contents are skipped.
  if (whole_indicator_array) {
    for (int start : {62, 64, 68, 70, 72})
      if (!blank(start + 1, start + 2)) line_message(linemsg::kColumnsNotBlank, start, 2);
    if (!blank(75, 80)) line_message(linemsg::kColumnsNotBlank, 74, 6);
    return;
  }
  const char l1 = image_col(63), l2 = image_col(64);
  const bool level = !(l1 == ' ' && l2 == ' ');
  // L1 to L9 are accepted. L0 is not, nor is an entry with one of its two columns blank.
  if (level && !(l1 == 'L' && l2 >= '1' && l2 <= '9')) line_message(linemsg::kControlLevelInvalid, 62, 2);
  if (level && level_type_refused(a)) line_message(linemsg::kLevelOnThisType, 62, 2);
  const char m1 = image_col(65), m2 = image_col(66);
  const bool matching = !(m1 == ' ' && m2 == ' ');
  if (matching && !(m1 == 'M' && m2 >= '1' && m2 <= '9')) line_message(linemsg::kMatchingInvalid, 64, 2);
  if (matching && level_type_refused(a)) line_message(linemsg::kLevelOnThisType, 64, 2);
  // Numeric fields are measured in digits, not positions: a packed field of 129 positions has 257
  // digits and is over the limit.
  const int size = a.data_class == kClassNumeric ? a.digits : a.length;
  if (size > 256) {
    if (level) line_message(linemsg::kKeyFieldTooLong, 62, 2);
    if (matching) line_message(linemsg::kKeyFieldTooLong, 64, 2);
  }
  if (kind == 4) {
    if (!blank(67, 68)) line_message(linemsg::kColumnsNotBlank, 66, 2);
  } else {
    const int relation = indicator_columns(66);
    // Either usage bit is enough at first. The next test is stricter and applies when the same
    // field has a control level or matching entry.
    if (relation == 0 || (relation > 0 && !has_usage(relation, kRelationWithLevels | kFieldRelation)))
      line_message(linemsg::kFieldRelationInvalid, 66, 2);
    else if (relation > 0 && (level || matching) && !has_usage(relation, kRelationWithLevels))
      line_message(linemsg::kFieldRelationWithLevels, 66, 2);
  }
  if (a.data_class == kClassDate || a.data_class == kClassTime || a.data_class == kClassTimestamp) {
    if (!blank(69, 74)) line_message(linemsg::kIndicatorsOnDate, 68, 6);
  } else {
    for (int start : {68, 70, 72}) {
      const int indicator = indicator_columns(start);
      // Absent indicators must leave before the usage test, because has_usage() answers false for
      // them and they would be reported as invalid.
      if (indicator < 0) continue;
      if (!has_usage(indicator, kFieldIndicator)) {
        line_message(linemsg::kFieldIndicatorInvalid, start, 2);
        continue;
      }
      // Plus and minus indicators test a number.
      if (start == 72 || !a.known) continue;
      const bool no_index = !has_index;
      // Character fields are refused at any length, other non-numeric fields unless the length is
      // 14 or 23. A field with an index is not tested.
      if (a.data_class != kClassNumeric && a.decimals_blank && no_index &&
          (a.data_class == kClassCharacter || (a.length != 14 && a.length != 23)))
        line_message(linemsg::kNumericFieldIndicatorOnCharacter, start, 2);
    }
  }
  if (!blank(75, 80)) line_message(linemsg::kColumnsNotBlank, 74, 6);
}

// The answers are 1 for a record identification line, 2 for AND or OR, 3 for a program-described
// field and 4 for an externally described one. The order of the tests matters: AND fills columns
// 17 and 18, so it would be taken for a record's sequence entry if the later test came first.
int input_line_kind() {
  if (!blank(7, 15)) return 1;
  if (std::memcmp(state.line_image + 15, "AND", 3) == 0 || std::memcmp(state.line_image + 15, "OR ", 3) == 0)
    return 2;
  if (!blank(17, 20)) return 1;
  // A field line with anything in columns 21-30, where the external name goes, is externally
  // described.
  return blank(21, 30) ? 3 : 4;
}

}  // namespace

void check_input_spec() {
  switch (const int kind = input_line_kind()) {
    case 1: {
      // The record name is read only for this kind, since the other kinds require columns 7-15 to
      // be blank.
      operand_read name{};
      read_operand(6, 10, false, name);
      check_input_record(name);
      return;
    }
    case 2: check_input_and_or(); return;
    default: check_input_field(kind); return;
  }
}

}  // namespace rlc
