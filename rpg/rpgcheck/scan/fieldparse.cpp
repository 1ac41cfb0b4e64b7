/*
 * Turns columns of the current source line into names, numbers, table indexes, indicator numbers
 * and operand descriptions. The field parsers read single characters, with blanks standing in past
 * the line, while the operand parsers at the end set the shared line scanner on a range of columns
 * and work on its tokens. The indicator functions share one table kept in the current run:
 * defining an indicator ties its record to a dictionary entry, and marking it records how it is
 * used. Definition and marking may come in either order, because a flag in the record carries an
 * early mark over to the later entry.
 */
#include "rpg/rpgcheck/scan/fieldparse.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/runcontext.h"
#include "rpg/rpgcheck/core/textcase.h"
#include "rpg/rpgcheck/scan/tokens.h"

namespace rpgcheck {
namespace {

// Letters, and @ $ # or the national characters at their code points.
constexpr const char* kNameFirst = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Digits and the underscore join the set from the second character on, so A_1 passes.
constexpr const char* kNameNext = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_abcdefghijklmnopqrstuvwxyz";
// columns_blank compares at most this many columns.
constexpr int kMaxBlankCompare = 105;

// The zero test is needed because strchr also finds the terminating zero of the set, which would
// let a zero character pass as part of a name.
bool in_set(char c, const char* set) { return c != 0 && (std::strchr(set, c) != nullptr || special_name_char(c)); }

// Message 0 means the caller wants a silent failure. Negative values are raised to 0, since the
// 16-bit cast would turn -1 into 65535.
void report(std::uint32_t message, int start, int length) {
  if (message == 0) return;
  issue_message(message, static_cast<std::uint16_t>(std::max(start, 0)), static_cast<std::uint16_t>(std::max(length, 0)),
                current_statement_number(), 0, nullptr);
}

// The field's characters, blanks where it runs past the line.
std::string field_text(int start, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += line_char(start + i);
  return text;
}

}  // namespace

// A count of zero or less gives 1, which callers use for a field with nothing left in it.
int columns_blank(int start, int count) {
  count = std::min(count, kMaxBlankCompare);
  const bool free_form = is_free_form_statement();
  const char* line = state().line;
  for (int i = 0; i < count; ++i) {
    const char c = column_of(line, start + i);
    // Reached only while everything before was blank. The second slash may stand one column past
    // the counted range.
    if (free_form && c == '/' && column_of(line, start + i + 1) == '/') return 1;
    if (c != ' ') return 0;
  }
  return 1;
}

// Works in place: text stays shifted left even when the name is then refused with 3. The out
// string is filled only for result 1 and is empty otherwise.
int check_name_field(char* text, int position, int length, std::uint32_t statement, std::string& out) {
  out.clear();
  if (text == nullptr || length <= 0) return 2;
  int lead = 0;
  while (lead < length && text[lead] == ' ') ++lead;
  if (lead == length) return 2;
  if (lead > 0) {
    // Sent before the characters are tested, so a name that is both shifted and invalid still
    // draws this message.
    issue_message(rpgmsg::kNotLeftAdjusted, static_cast<std::uint16_t>(position), static_cast<std::uint16_t>(lead), statement,
                  0, nullptr);
    // Source and target overlap, hence memmove. In a field of 5, two blanks and ABC become ABC and
    // two blanks, so the length stays the same.
    std::memmove(text, text + lead, static_cast<std::size_t>(length - lead));
    std::memset(text + length - lead, ' ', static_cast<std::size_t>(lead));
  }
  if (!in_set(text[0], kNameFirst)) return 3;
  int i = 1;
  while (i < length && text[i] != ' ') {
    if (!in_set(text[i], kNameNext)) return 3;
    ++i;
  }
  // After the first blank only blanks may follow: "AB C" is refused.
  for (; i < length; ++i) {
    if (text[i] != ' ') return 3;
  }
  out.assign(text, static_cast<std::size_t>(length));
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return 1;
}

// Leading blanks are accepted without a message, but a blank between digits fails the digit test,
// so "1 2" gives 3. The value stays 0 unless the result is 1.
int parse_column_number(int start, int length, std::uint32_t message, long long& value) {
  value = 0;
  // Thirteen digits at most keep the sum far inside long long, so the loop needs no overflow test.
  length = std::min(length, kMaxNumberField);
  const std::string field = field_text(start, length);
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string::npos) return 2;
  const std::size_t last = field.find_last_not_of(' ');
  long long number = 0;
  for (std::size_t i = first; i <= last; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(field[i]))) {
      report(message, start, length);
      return 3;
    }
    number = number * 10 + (field[i] - '0');
  }
  value = number;
  // "12 " in three columns has its last digit at index 1, and 2 < 3 draws the message; the result
  // is still 1 with value 12.
  if (last + 1 < field.size()) report(rpgmsg::kTrailingBlanks, start, length);
  return 1;
}

int parse_positive_number(int start, int length, std::uint32_t message, long long& value) {
  length = std::min(length, kMaxNumberField);
  const std::string field = field_text(start, length);
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string::npos) {
    // A blank field stands for 1 here, yet the result 2 still lets the caller tell it from a
    // written 1.
    value = 1;
    return 2;
  }
  const std::size_t last = field.find_last_not_of(' ');
  long long number = 0;
  for (std::size_t i = first; i <= last; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(field[i]))) {
      value = 0;
      report(message, start, length);
      return 3;
    }
    number = number * 10 + (field[i] - '0');
  }
  value = number;
  // A field such as "00" has passed the digit test, so zero is refused here, with value left at 0.
  if (number == 0) {
    report(message, start, length);
    return 3;
  }
  if (last + 1 < field.size()) report(rpgmsg::kTrailingBlanks, start, length);
  return 1;
}

// The value is the magnitude alone: "-12" gives value 12 and sign 2, and the caller has to apply
// the sign.
int scan_signed_number(int start, int length, std::uint32_t message, long long& value, int& sign) {
  value = 0;
  sign = 0;
  int i = 0;
  while (i < length && line_char(start + i) == ' ') ++i;
  if (i == length) return 2;
  const char c = line_char(start + i);
  if (c == '+' || c == '-') {
    sign = c == '+' ? 1 : 2;
    ++i;
    // A sign with no digits is invalid, not blank. When it stands in the last column the remaining
    // count is 0, which columns_blank also answers with 1. The sign is already stored when 3 is
    // returned.
    if (columns_blank(start + i, length - i) != 0) {
      report(message, start, length);
      return 3;
    }
  }
  // Blanks between sign and digits are accepted, as the number parser skips them. A message from
  // there covers only the columns after the sign.
  return parse_column_number(start + i, length - i, message, value);
}

// Only the field is upper-cased, so the table has to hold upper-case entries, packed without
// separators. The index is 0 on failure too, so the result must be tested first.
int find_word_in_table(int start, int length, const char* table, int count, int entry_width, std::uint32_t message,
                       int& index) {
  index = 0;
  // A field narrower than the entries is compared over its own width only, so the first entry that
  // begins with it wins and table order matters.
  const int compared = std::min(length, entry_width);
  std::string field = field_text(start, compared);
  for (char& c : field) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (int n = 0; table != nullptr && n < count; ++n) {
    if (std::memcmp(field.data(), table + static_cast<std::ptrdiff_t>(n) * entry_width,
                    static_cast<std::size_t>(compared)) != 0) {
      continue;
    }
    // With entries 3 wide, "YESX" matches YES but has text in the fourth column. The search stops
    // there and the word is refused without trying later entries.
    if (length > entry_width && columns_blank(start + entry_width, length - entry_width) == 0) break;
    index = n;
    return 1;
  }
  report(message, start, length);
  return 3;
}

}  // namespace rpgcheck

// ---- Indicators ----------------------------------------------------------

namespace rpgcheck {
namespace {

// The numbers searched by name. 1 to 99 are computed from their digits, and the blank records 0
// and 162 stay outside the range so that two blanks never match.
constexpr int kFirstNamedIndicator = 100;
constexpr int kLastNamedIndicator = 161;
constexpr int kPageSlots = 8;

// Built once for a run with all names in place; a reset assigns a newly built one over it.
struct indicator_state {
  indicator_record table[kIndicatorRecords] = {};
  bool u_forbidden = false;
  // Set by the first halt indicator defined and kept until the table is reset.
  bool halt_used = false;
  dict_entry* pages[kPageSlots] = {};

  // Every record named: the numbered, level, halt, overflow, function-key
  // and user indicators and the special ones.
  indicator_state() {
    // Blanks every record first, which leaves 0 and 162 without a name or class.
    for (int n = 0; n < kIndicatorRecords; ++n) name_record(n, ' ', ' ', 0);
    for (int n = 1; n <= 99; ++n)
      name_record(n, static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10), kIndicatorNumbered);
    // One pass fills two ranges: i = 0 gives 100 for L1 and 110 for H1, i = 8 gives 108 for L9 and
    // 118 for H9. Number 109 between them is LR.
    for (int i = 0; i < 9; ++i) {
      name_record(100 + i, 'L', static_cast<char>('1' + i), kIndicatorLevel);
      name_record(110 + i, 'H', static_cast<char>('1' + i), kIndicatorHalt);
    }
    name_record(109, 'L', 'R', kIndicatorLastRecord);
    for (int i = 0; i < 7; ++i) name_record(119 + i, 'O', static_cast<char>('A' + i), kIndicatorOverflow);
    name_record(126, 'O', 'V', kIndicatorOverflow);
    name_record(127, '1', 'P', kIndicatorFirstPage);
    name_record(128, 'M', 'R', kIndicatorMatch);
    name_record(129, 'R', 'T', kIndicatorReturn);
    // The counter advances only for names that exist, so KN is 143, KP is 144 and KY ends at 153,
    // just below U1.
    int n = 130;
    for (char c = 'A'; c <= 'Y'; ++c) {
      if (c == 'O') continue;  // there is no KO
      name_record(n++, 'K', c, kIndicatorFunctionKey);
    }
    for (int i = 0; i < 8; ++i) name_record(154 + i, 'U', static_cast<char>('1' + i), kIndicatorUser);
  }

 private:
  // The number is not checked; the constructor keeps it within 0 to 162.
  void name_record(int n, char a, char b, std::uint8_t cls) {
    indicator_record& r = table[n];
    r.name[0] = a;
    r.name[1] = b;
    r.indicator_class = cls;
  }
};

// The run's indicator table (a part of the run context).
indicator_state& ind() { return current_run().part<indicator_state>(); }

// Unlike report, it has no silent message number and clamps only the position.
void report_at(std::uint32_t message, int position, int length) {
  issue_message(message, static_cast<std::uint16_t>(std::max(position, 0)), static_cast<std::uint16_t>(length),
                current_statement_number(), 0, nullptr);
}

// The number of the indicator of two upper-case characters; 0 for none.
int indicator_number_of(char a, char b) {
  // Two digits need no search: 0 and 7 give 7. The pair 00 gives 0, the same answer as no
  // indicator.
  if (std::isdigit(static_cast<unsigned char>(a)) && std::isdigit(static_cast<unsigned char>(b)))
    return (a - '0') * 10 + (b - '0');
  for (int n = kFirstNamedIndicator; n <= kLastNamedIndicator; ++n)
    if (ind().table[n].name[0] == a && ind().table[n].name[1] == b) return n;
  return 0;
}

}  // namespace

indicator_record* indicator_table() { return ind().table; }

// The assignment is made in place, so a pointer to the table stays valid, but the links to
// dictionary entries, the page fields and both switches are cleared.
void reset_indicator_table() { current_run().part<indicator_state>() = indicator_state{}; }

void set_u_indicators_forbidden(bool forbidden) { ind().u_forbidden = forbidden; }
bool halt_indicator_used() { return ind().halt_used; }

// Lower case is accepted, so "lr" gives 109 and the entry *INLR. The first call for an indicator
// fills its entry; later calls find the record linked and leave the entry's attributes alone.
int define_indicator_entry(const char* two, int& number, int position) {
  number = 0;
  if (two == nullptr) return 3;
  const char a = static_cast<char>(std::toupper(static_cast<unsigned char>(two[0])));
  const char b = static_cast<char>(std::toupper(static_cast<unsigned char>(two[1])));
  const int found = indicator_number_of(a, b);
  if (found == 0) return 3;
  indicator_record& r = ind().table[found];
  // Five characters without a terminating zero, so the size goes along with them: 0 and 7 make
  // *IN07.
  const char name[] = {'*', 'I', 'N', a, b};
  dict_entry* e = lookup_symbol(name, sizeof name, FIELD_NAME);
  if (r.entry == nullptr) {
    e->flags |= DEFINED;
    // define_indicators leaves this flag when it meets an indicator that has no entry yet; here
    // the fact reaches the entry.
    if ((r.flags & kIndicatorDefinedFirst) != 0) e->flags |= DECLARED;
    // A definition place already in the entry is kept. Otherwise the two indicator characters
    // become the place.
    if (e->def_stmt == 0) {
      e->def_stmt = current_statement_number();
      e->def_col = static_cast<std::uint16_t>(std::max(position, 0));
      e->def_len = 2;
    }
    field_member& f = e->field();
    f.length = 1;
    f.byte_size = 1;
    f.decimals = 0;
    f.intfmt = '5';
    // The highest number found is 161, so it fits the 8-bit member.
    f.indicator_number = static_cast<std::uint8_t>(found);
    // named_indicator_number and indicators_addressed pass over an entry without this mark.
    f.item_flags |= ITEM_NAMED_INDICATOR;
    r.entry = e;
  }
  if (r.indicator_class == kIndicatorHalt) ind().halt_used = true;
  number = found;
  // Tested last, so a forbidden U indicator still has its entry and its number is returned
  // together with 3.
  if (r.indicator_class == kIndicatorUser && ind().u_forbidden) {
    if (position >= 0) report_at(rpgmsg::kUIndicatorForbidden, position, 2);
    else issue_message(rpgmsg::kUIndicatorForbidden, 0, 0, current_statement_number(), 0, nullptr);
    return 3;
  }
  return 1;
}

int parse_indicator_at(int position, int& number) {
  number = 0;
  const char two[] = {line_char(position), line_char(position + 1)};
  // Only two blanks count as a blank field. One blank and a digit go on to the search, match no
  // name and give 3.
  if (two[0] == ' ' && two[1] == ' ') return 2;
  return define_indicator_entry(two, number, position);
}

int parse_indicator_text(const char* text, int& number) {
  number = 0;
  // The first character is tested before the second, so an empty string is not read past its end.
  // Text after the second character is ignored.
  if (text == nullptr || text[0] == 0 || text[1] == 0) return 3;
  return define_indicator_entry(text, number, -1);
}

// Null and any field name select the whole range, without a test that the field is *IN, so the
// caller must pass nothing else there. Literals that give no number and entries of other types
// change nothing.
void define_indicators(dict_entry* entry) {
  entry = resolve_alias_entry(entry);
  int first = 1;
  int last = 99;
  if (entry != nullptr && entry->type == NUMERIC_LITERAL) {
    const int n = literal_indicator_number(entry);
    if (n == 0) return;
    first = last = n;
  } else if (entry != nullptr && entry->type != FIELD_NAME) {
    return;
  }
  for (int n = first; n <= last; ++n) {
    indicator_record& r = ind().table[n];
    r.flags |= kIndicatorSet;
    // With an entry the definition is completed now; without one the flag waits for
    // define_indicator_entry.
    if (r.entry != nullptr) {
      complete_definition(r.entry);
    } else {
      r.flags |= kIndicatorDefinedFirst;
    }
  }
}

void mark_indicator_set(int number) {
  // The range test lets callers pass on a 0 from a failed lookup; it must not mark the blank
  // record.
  if (number > 0 && number < kIndicatorRecords) ind().table[number].flags |= kIndicatorSet;
}

void mark_indicator_used(int number, std::uint32_t statement, std::uint16_t column, std::uint16_t length) {
  if (number <= 0 || number >= kIndicatorRecords) return;
  indicator_record& r = ind().table[number];
  // The first call wins, so uses have to be marked in source order for the kept place to be the
  // first one.
  if ((r.flags & kIndicatorUsed) != 0) return;
  r.flags |= kIndicatorUsed;
  r.first_use = statement;
  r.first_use_column = column;
  r.first_use_length = length;
}

void mark_indicator_referenced(int number) {
  if (number > 0 && number < kIndicatorRecords) ind().table[number].flags |= kIndicatorReferenced;
}

// The name length is tested before the first character is read, and the mark must be present, so
// ordinary fields drop out here.
void indicators_addressed(dict_entry* entry) {
  entry = resolve_alias_entry(entry);
  if (entry == nullptr || entry->type != FIELD_NAME || entry->namelen == 0 || entry->name[0] != '*' ||
      (entry->field().item_flags & ITEM_NAMED_INDICATOR) == 0)
    return;
  const int named = named_indicator_number(entry);
  // The *IN array gives 0 and *IN05 gives 5; both open all of 01-99. *INLR gives 109 and sets only
  // itself.
  if (named < 100) {
    define_indicators(nullptr);
    return;
  }
  mark_indicator_set(named);
  complete_definition(entry);
}

void mark_indicator_array_referenced() {
  for (int n = 1; n <= 99; ++n) mark_indicator_referenced(n);
}

// "5" and "05" both give 5. A decimal point fails the digit test or makes the name too long, and
// "00" gives 0, the answer for no indicator.
int literal_indicator_number(const dict_entry* entry) {
  if (entry == nullptr || entry->type != NUMERIC_LITERAL || entry->namelen == 0 || entry->namelen > 2) return 0;
  int n = 0;
  for (std::uint16_t i = 0; i < entry->namelen; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(entry->name[i]))) return 0;
    n = n * 10 + (entry->name[i] - '0');
  }
  return n;
}

int named_indicator_number(const dict_entry* entry) {
  if (entry == nullptr || entry->type != FIELD_NAME || entry->namelen != 5 || std::strncmp(entry->name, "*IN", 3) != 0)
    return 0;
  // The cast serves only to call field(); nothing is changed through it.
  auto* e = const_cast<dict_entry*>(entry);
  if ((e->field().item_flags & ITEM_NAMED_INDICATOR) == 0 || e->field().shape == SHAPE_ARRAY) return 0;
  // The table holds upper-case names, so the two characters are raised first; the prefix *IN is
  // compared as it stands.
  return indicator_number_of(static_cast<char>(std::toupper(static_cast<unsigned char>(entry->name[3]))),
                             static_cast<char>(std::toupper(static_cast<unsigned char>(entry->name[4]))));
}

void apply_page_word(dict_entry*& entry) {
  if (entry == nullptr) return;
  const std::string_view name(entry->name, entry->namelen);
  int slot = -1;
  // PAGE takes slot 0 and PAGE3 slot 3. The match is exact and in upper case, so PAGE8 and PAGE10
  // are left alone.
  if (name == "PAGE") slot = 0;
  else if (name.size() == 5 && name.substr(0, 4) == "PAGE" && name[4] >= '1' && name[4] <= '7') slot = name[4] - '0';
  if (slot < 0) return;
  // The change of kind can hand back another entry, which is why the caller's pointer is passed by
  // reference and updated.
  if (entry->type != FIELD_NAME) entry = change_entry_kind(entry, FIELD_NAME);
  field_member& f = entry->field();
  f.data_class = 1;
  f.intfmt = 1;
  f.length = 4;
  f.decimals = 0;
  ind().pages[slot] = entry;
}

dict_entry* page_field(int slot) { return slot >= 0 && slot < kPageSlots ? ind().pages[slot] : nullptr; }

// ---- Operands ------------------------------------------------------------

void parse_operand_at(int start, int length, bool comma_separator, bool continuation, bool leading_blanks_ok,
                      operand_desc& out) {
  // The first column and the statement number are taken before scanning, because a continued scan
  // can move on to a later line.
  const bool starts_blank = line_char(start) == ' ';
  const std::uint32_t statement_before = current_statement_number();
  init_line_scanner(nullptr, nullptr, start, length, continuation ? kScanContinued : kScanField);
  scan_options options;
  options.comma_separator = comma_separator ? 1 : 0;
  verifier_token t;
  next_token(options, t);
  out = operand_desc{};
  out.statement = current_statement_number();
  if (t.kind == kTokenEnd) {
    out.kind = kOperandBlank;
    return;
  }
  out.statement = t.statement;
  out.position = t.position;
  out.length = t.length;
  if (t.kind == kTokenOperand) {
    if (starts_blank && !leading_blanks_ok) {
      // On a continued line the operand may stand left of start, so the length is kept at 1 or
      // more.
      report_at(rpgmsg::kNotLeftAdjusted, start, std::max(1, t.position - start));
    }
    const int after = t.position + t.length;
    // For start 10, length 14 and an operand of 4 at 10, columns 14 to 23 are tested. Extra text
    // draws a message, but the operand is still returned as a name.
    if (columns_blank(after, start + length - after) == 0) {
      report_at(rpgmsg::kExtraText, after, start + length - after);
    }
    out.kind = kOperandName;
    out.entry = t.entry;
  } else {
    out.kind = kOperandError;
    report_misplaced_not(t);
  }
  // The scan read on past the statement: the next one is already read.
  if (continuation && scanner().statement != statement_before) state().line_ready = true;
}

namespace {

// After an index's ")": a subfield named after it becomes the operand, and
// the index moves to the operand's owner indexes. False when none follows.
bool take_subfield_after_index(indexed_operand& operand, indexed_operand& index) {
  if (operand.kind != kOperandName || operand.entry == nullptr) return false;
  // The count tells two null results apart: 0 means no subfield was written, while a positive
  // count with a null entry means one was written but not found.
  int read = 0;
  dict_entry* owner = operand.entry;
  dict_entry* sub = read_subfields_after_index(owner, true, &read);
  if (read == 0) return false;
  int k = 0;
  while (k < 2 && operand.index_owner[k] != nullptr) ++k;
  if (k < 2) {
    operand.owner_index[k] = index;
    operand.index_owner[k] = owner;
  } else if (index.kind == kOperandName && index.entry != nullptr) {
    // A third index has no slot to be kept in, so its field is marked referenced here, or the use
    // would be lost.
    index.entry->flags |= REFERENCED;
  }
  // Emptied so that an index written after the subfield can be stored in the same place.
  index = indexed_operand{};
  // Scanner start plus offset is a line column, so the operand's length now runs from its first
  // name to the end of the subfield.
  const int end = scanner().start + scanner().offset;
  operand.length = static_cast<std::uint16_t>(std::max(1, end - operand.position));
  operand.qualified = 1;
  // An unknown subfield makes the operand an error, but true is still returned because its text
  // has been consumed.
  if (sub != nullptr) operand.entry = sub;
  else operand.kind = kOperandError;
  return true;
}

}  // namespace

// Operand i goes to items[2 * i] and its index to items[2 * i + 1], so items must have room for
// twice count. With no items or a count below 1, nothing is written, not even the colon record.
void parse_indexed_operands(int start, int length, int kind, int count, colon_record& colon,
                            indexed_operand* items, int* extra_position, bool free_form, bool subfields) {
  if (items == nullptr || count <= 0) return;
  for (int i = 0; i < 2 * count; ++i) items[i] = indexed_operand{};
  colon = colon_record{};
  const int field_end = start + length;
  if (!free_form) {
    // A field that is blank throughout is not misaligned, so it draws no message and leaves the
    // operands blank.
    if (line_char(start) == ' ' && columns_blank(start, length) == 0) {
      int lead = 0;
      while (lead < length && line_char(start + lead) == ' ') ++lead;
      report_at(rpgmsg::kNotLeftAdjusted, start, lead);
    }
    init_line_scanner(nullptr, nullptr, start, length, kScanField);
  }
  scan_options options;
  options.new_name_kind = static_cast<std::uint16_t>(kind);
  options.qualified_names = 1;
  // States: 0 expects an operand, 1 and 2 follow one (2 the last allowed), 3 expects an index, 4
  // and 5 follow the first and second index, 6 and 7 follow the closing parenthesis (7 the last
  // operand). For "A(I,J):B" with count 2 the path is 0, 1, 3, 4, 3, 5, 6, 0, 2.
  int state_no = 0;
  int i = 0;
  int j = 0;
  int open_at = 0;  // where the index's '(' or ',' stood
  // Must run before the next token is read, as the qualified mark comes from the scanner. Index
  // count and owner indexes are left as they are, and only a name keeps an entry.
  auto store = [&](indexed_operand& slot, const verifier_token& t, std::uint32_t k) {
    slot.kind = k;
    slot.statement = t.statement;
    slot.position = t.position;
    slot.length = t.length;
    slot.entry = k == kOperandName ? t.entry : nullptr;
    slot.qualified = scanner().qualified ? 1 : 0;
  };
  // The message covers everything from the offending token to the end of the field; at least one
  // column is marked.
  auto rest_of_field = [&](const verifier_token& t, std::uint32_t message) {
    report_at(message, t.position, std::max(1, field_end - t.position));
    if (extra_position != nullptr) *extra_position = t.position;
  };
  // Each step reads one token; a field holds fewer tokens than characters.
  for (int steps = 0; steps <= length + 2 * count + 4; ++steps) {
    // Checked before a token is read, so in free form the text after the last index stays unread
    // for the caller.
    if (state_no == 7) {
      source_position rest{};
      if (!free_form && remaining_source_text(rest) == 0) {
        report_at(rpgmsg::kExtraText, rest.column, rest.length);
        if (extra_position != nullptr) *extra_position = rest.column;
      }
      return;
    }
    verifier_token t;
    const int result = next_token(options, t);
    const bool end = (result == kTokenRead && t.kind == kTokenEnd) ||
                     (free_form && t.kind == kTokenPunctuation && t.value == kPunctSemicolon);
    auto finish = [&]() {
      // In free form the token that ends the operands belongs to the caller and is put back,
      // except the scanner's own end.
      if (free_form && !(result == kTokenRead && t.kind == kTokenEnd)) push_back_token(t, result);
    };
    const bool is_name = result == kTokenRead && t.kind == kTokenOperand;
    const bool is_colon = t.kind == kTokenPunctuation && t.value == kPunctColon;
    const bool is_open = t.kind == kTokenPunctuation && t.value == kPunctOpen;
    const bool is_close = t.kind == kTokenPunctuation && t.value == kPunctClose;
    const bool is_comma = t.kind == kTokenPunctuation && t.value == kPunctComma;
    switch (state_no) {
      case 0:
        if (end) return finish();
        if (is_name) {
          store(items[2 * i], t, kOperandName);
          state_no = i == count - 1 ? 2 : 1;
        } else if (is_colon && i < count - 1) {
          // A colon where an operand was expected leaves that operand blank: ":B" fills only the
          // second one.
          colon = {true, t.position};
          ++i;
        } else {
          store(items[2 * i], t, kOperandError);
          report_misplaced_not(t);
          return finish();
        }
        break;
      case 1:
      case 2:
        if (is_open) {
          state_no = 3;
          j = 0;
          open_at = t.position;
          // A comma separates only inside the parentheses, and new names there are fields. Both
          // options are put back at the closing parenthesis.
          options.comma_separator = 1;
          options.new_name_kind = FIELD_NAME;
        } else if (state_no == 1 && is_colon) {
          colon = {true, t.position};
          ++i;
          state_no = 0;
        } else {
          // A free-form operand ends where the next one begins.
          if (end || free_form) return finish();
          rest_of_field(t, rpgmsg::kExtraText);
          return finish();
        }
        break;
      case 3:
        if (is_name) {
          indexed_operand& slot = items[2 * i + 1];
          const bool blank_word = t.entry != nullptr && t.entry->type == FIGURATIVE_NAME && entry_code(t.entry) == 19;
          // One slot serves both indexes. The second replaces the first only if that was the blank
          // word, so (I,J) keeps I, and index_count 2 tells that another was written.
          if (j == 0 || slot.kind == kOperandBlank) store(slot, t, blank_word ? kOperandBlank : kOperandName);
          items[2 * i].index_count = static_cast<std::uint16_t>(j + 1);
          state_no = j == 0 ? 4 : 5;
        } else if (end) {
          report_at(j == 0 ? rpgmsg::kIndexMissing : rpgmsg::kSecondIndexMissing, open_at, std::max(1, field_end - open_at));
          return finish();
        } else {
          store(items[2 * i + 1], t, kOperandError);
          report_misplaced_not(t);
          return finish();
        }
        break;
      case 4:
      case 5:
        // Only the first index may be followed by a comma; a third index is reported as not
        // closed.
        if (state_no == 4 && is_comma) {
          j = 1;
          open_at = t.position;
          state_no = 3;
        } else if (is_close) {
          options.comma_separator = 0;
          options.new_name_kind = static_cast<std::uint16_t>(kind);
          state_no = i == count - 1 ? 7 : 6;
          // The subfield and the "(" after it are read from the scanner's offset, so this is tried
          // only when no token is waiting to be read again.
          if (subfields && !scanner().has_pushed && take_subfield_after_index(items[2 * i], items[2 * i + 1])) {
            // The subfield's own index follows.
            if (scanner().offset < scanner().length && scan_char(scanner().offset) == '(') {
              open_at = scanner().start + scanner().offset;
              // The parenthesis is stepped over by hand, since no token was read for it; state 3
              // then starts at the index itself.
              ++scanner().offset;
              state_no = 3;
              j = 0;
              options.comma_separator = 1;
              options.new_name_kind = FIELD_NAME;
            }
          }
        } else if (end) {
          const indexed_operand& slot = items[2 * i + 1];
          // Points just behind the index, or at its last column when that is outside the field:
          // for "A(I" in columns 10 to 12, 13 is past the end, so 12 is marked.
          const int after = slot.position + slot.length;
          report_at(rpgmsg::kIndexEnd, after >= field_end ? after - 1 : after, 1);
          return finish();
        } else {
          rest_of_field(t, rpgmsg::kIndexNotClosed);
          return finish();
        }
        break;
      case 6:
        if (is_colon) {
          colon = {true, t.position};
          ++i;
          state_no = 0;
        } else {
          if (end) return finish();
          rest_of_field(t, rpgmsg::kExtraText);
          return finish();
        }
        break;
      default:
        return;
    }
  }
}

}  // namespace rpgcheck
