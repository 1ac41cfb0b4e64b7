/*
 * Sets up the character tables and predefined date fields a scan uses, checks names, and moves the
 * scanner onto the next line of a statement. init_scanner_tables fills one shared table that
 * char_class and operator_value read; before it runs, both return 0 for every character.
 * read_continuation_line gets its lines through the callbacks stored by set_statement_reader and
 * works on the shared scanner and run state. It returns 1 with the scanner placed on new text, or
 * 0 with the scan marked as ended.
 */
#include "rpg/rpgcheck/scan/scanclass.h"

#include <cctype>
#include <cstring>

#include "comm/hostquery/verifyhost.h"
#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/textcase.h"
#include "rpg/rpgcheck/scan/tokens.h"

namespace rpgcheck {

namespace {

struct scanner_tables {
  std::uint16_t classes[256] = {};
  int operators[256] = {};
};

scanner_tables& tables() {
  static scanner_tables t;
  return t;
}

struct predefined_name {
  const char* name;
  std::uint32_t length;
};
const predefined_name kPredefined[] = {{"UDAY", 2}, {"UMONTH", 2}, {"UYEAR", 2}, {"UDATE", 6},
                                       {"*DAY", 2}, {"*MONTH", 2}, {"*YEAR", 4}, {"*DATE", 8}};

// Tests the 0-based columns from first up to but not including end. An empty range counts as
// blank, but a zero byte does not.
bool columns_blank_in(const char* line, int first, int end) {
  for (int i = first; i < end; ++i)
    if (line[i] != ' ' && line[i] != '\t') return false;
  return true;
}

}  // namespace

void init_scanner_tables() {
  for (const auto& p : kPredefined) {
    // The symbol's length is that of its name, while p.length is the size of its value: UDAY has 4
    // characters and holds 2 digits.
    dict_entry* e = lookup_symbol(p.name, static_cast<std::uint16_t>(std::strlen(p.name)), FIELD_NAME);
    field_member& f = e->field();
    f.data_class = 1;
    f.intfmt = 0;
    f.decimals = 0;
    f.length = p.length;
    f.byte_size = p.length;
    f.item_flags |= ITEM_SPECIAL_WORD;
    e->flags |= DEFINED | REFERENCED | ANALYSED;
  }
  scanner_tables& t = tables();
  // Most steps below only add bits, so the tables are cleared first to keep nothing from an
  // earlier run.
  t = scanner_tables{};
  // Letters and digits are assigned, not or-ed, so they must come before the literal prefixes: X
  // gets 0x3003, then 0x0080, and ends as 0x3083.
  for (int c = 'A'; c <= 'Z'; ++c) {
    t.classes[c] = 0x3003;
    t.classes[c + ('a' - 'A')] = 0x3003;
  }
  for (int c = '0'; c <= '9'; ++c) t.classes[c] = 0x2006;
  for (unsigned char c : {'X', 'x'}) t.classes[c] |= kClassHexPrefix;
  for (unsigned char c : {'G', 'g'}) t.classes[c] |= kClassGraphicPrefix;
  for (unsigned char c : {'D', 'd'}) t.classes[c] |= kClassDatePrefix;
  for (unsigned char c : {'T', 't'}) t.classes[c] |= kClassTimePrefix;
  for (unsigned char c : {'Z', 'z'}) t.classes[c] |= kClassTimestampPrefix;
  for (unsigned char c : {'U', 'u'}) t.classes[c] |= kClassUcs2Prefix;
  for (unsigned char c : {'(', ')', ':', ';'}) t.classes[c] |= kClassBracket;
  t.classes[static_cast<unsigned char>('=')] |= 0x10;
  t.classes[static_cast<unsigned char>('*')] |= 0x20;
  t.classes[static_cast<unsigned char>('/')] |= 0x10;
  t.classes[static_cast<unsigned char>('+')] |= 0x34;
  t.classes[static_cast<unsigned char>('-')] |= 0x34;
  t.classes[static_cast<unsigned char>(',')] |= 0x2c;
  t.classes[static_cast<unsigned char>('.')] |= 0x26;
  t.classes[static_cast<unsigned char>('<')] |= 0x30;
  t.classes[static_cast<unsigned char>('>')] |= 0x30;
  t.classes[static_cast<unsigned char>('\'')] |= kClassApostrophe;
  for (int c = 0; c < 256; ++c)
    if (special_name_char(static_cast<char>(c))) t.classes[c] |= kClassNameStart | kClassNameChar;
  // An underscore may continue a name but not start one.
  t.classes[static_cast<unsigned char>('_')] |= kClassNameChar;
  // Values are not unique: ( and + both give 0, as does any character not listed, so the value
  // alone does not identify the character.
  const struct { char c; int value; } ops[] = {{'(', 0}, {')', 1}, {':', 2}, {';', 4}, {'+', 0}, {'-', 1},
                                               {'/', 3}, {',', 3}, {'=', 5}, {'>', 8}, {'<', 10}};
  for (const auto& o : ops) t.operators[static_cast<unsigned char>(o.c)] = o.value;
}

const char* host_national_chars() {
  // Translated once, on the first call, for the system name set at that time; later calls return
  // the same text.
  static const std::string national = [] {
    char text[] = "@$#";
    char none[] = "";
    SpecialCharsXlate(state().system_name.c_str(), 1, text, none, none);
    return std::string(text);
  }();
  return national.c_str();
}

std::uint16_t char_class(unsigned char c) { return tables().classes[c]; }
int operator_value(unsigned char c) { return tables().operators[c]; }

bool is_valid_name(const char* text, std::size_t length, bool allow_trailing_period) {
  static const char kFirst[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static const char kFurther[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
  // strchr also finds the terminator of the set, so a zero character has to be refused first. The
  // sets hold capitals only, so names must be upper-cased before the check.
  auto in = [](const char* set, char c) { return c != 0 && (std::strchr(set, c) != nullptr || special_name_char(c)); };
  if (length == 0 || !in(kFirst, text[0])) return false;
  int periods = 0;
  for (std::size_t i = 1; i < length; ++i) {
    if (text[i] == '.') {
      // A.B passes and A.B.C fails at its second period.
      if (++periods > 1) return false;
      if (i + 1 == length && !allow_trailing_period) return false;
    } else if (!in(kFurther, text[i])) {
      return false;
    }
  }
  return true;
}

bool is_page_name(const std::string& name) {
  if (name == "PAGE") return true;
  return name.size() == 5 && name.compare(0, 4, "PAGE") == 0 && name[4] >= '1' && name[4] <= '7';
}

namespace {
statement_reader& reader_calls() {
  static statement_reader calls;
  return calls;
}
}  // namespace

void set_statement_reader(const statement_reader& reader) { reader_calls() = reader; }

// The statement the scanner is on continues on the next line of the same
// specification type: the reader passes comments, blank lines and directives
// on the way; a line that does not continue the statement stays ready for
// the next pass.
int read_continuation_line(int mode) {
  scanner_state& sc = scanner();
  run_state& st = state();
  const statement_reader& reader = reader_calls();
  auto list_current_line = [&reader] {
    if (reader.list_current_line != nullptr) reader.list_current_line();
  };
  // The line being left is listed now, because reading the next one replaces it.
  list_current_line();
  // The comments, blank lines and directives passed on the way to a line
  // that does not continue a fixed-form calculation are listed after the
  // calculation's messages, which it gets once it is read whole.
  const bool hold = sc.spec_letter == 'C' && !sc.free_form && reader.listing_held != nullptr &&
                    reader.hold_look_ahead != nullptr && reader.end_look_ahead != nullptr &&
                    reader.release_held_listing != nullptr && !reader.listing_held();
  // A hold is started only if none is active, so this call ends or releases only a hold it began
  // itself.
  if (hold) reader.hold_look_ahead();
  const std::uint32_t directives = st.directive_lines;
  for (;;) {
    // Cleared before each read, so that a reader that delivers nothing, or is not set, ends the
    // statement.
    st.line_ready = false;
    if (reader.read_next_statement != nullptr) reader.read_next_statement();
    if (!st.line_ready || st.kind == kLineCtdataHeader || spec_type_letter() != sc.spec_letter ||
        is_free_form_statement() != sc.free_form) {
      if (hold) reader.end_look_ahead();
      sc.end = true;
      return 0;
    }
    if (mode == kScanFreeForm) {
      // Text in columns 6-7 is reported, but the line is still used.
      if (!columns_blank_in(st.line, 5, 7))
        issue_message(rpgmsg::kStatementPosition, 5, 2, current_statement_number(), 0, nullptr);
      if (columns_blank_in(st.line, 7, 80)) {
        list_current_line();
        continue;
      }
      // Columns 8-80: offset 7 plus 73 characters ends at 80.
      sc.start = 7;
      sc.length = 73;
    } else {
      // Anything between column 7 and the start of the field means a new calculation, not a
      // continuation. The line stays ready for the next pass.
      if (!columns_blank_in(st.line, 6, sc.start)) {
        if (hold) reader.end_look_ahead();
        sc.end = true;
        return 0;
      }
      if (columns_blank_in(st.line, sc.start, sc.start + sc.length)) {
        list_current_line();
        continue;
      }
    }
    // The scan restarts at the field's first column, and the new statement number makes later
    // token positions refer to this line.
    sc.text = st.line;
    sc.text_length = kLineColumns;
    sc.offset = 0;
    sc.statement = current_statement_number();
    // A directive between the lines of a statement is carried out, but the
    // statement cannot go on over it: reported on the line that continues it.
    if (hold) reader.release_held_listing();
    if (st.directive_lines != directives)
      issue_message(rpgmsg::kContinuationOverDirective, 6, 1, sc.statement, 0, nullptr);
    list_current_line();
    // The line now belongs to this statement and must not be taken again as the next one.
    st.line_ready = false;
    return 1;
  }
}

}  // namespace rpgcheck
