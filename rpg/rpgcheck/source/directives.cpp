// Directives: listing control, /COPY members, free-form blocks and the
// selection of lines by condition names.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "comm/hostquery/verifyhost.h"
#include "rpg/rpgcheck/listing/heldlist.h"
#include "rpg/rpgcheck/message/eventsfile.h"
#include "rpg/rpgcheck/listing/listing.h"
#include "rpg/rpgcheck/host/hostlookup.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/textcase.h"
#include "rpg/rpgcheck/source/reader.h"

namespace rpgcheck {

namespace {

// Recognises the slash directives in source lines and carries them out, changing which lines
// count, which source is read and how the listing looks. is_directive_line finds the slash word
// and its column, and process_directive looks the word up and acts on it. The /IF family works on
// a stack of entries in the run state, one for each open /IF, which lines_active and
// line_is_active consult to tell selected lines from excluded ones. /DEFINE and /UNDEFINE edit a
// sorted name list that condition_is_defined searches. init_directives resets this shared state
// and has to run before lines are judged.
enum directive : int {
  kCopy, kTitle, kEject, kSpace, kDefine, kUndefine, kIf, kElseIf, kElse, kEndIf, kEof, kInclude,
  kFree, kEndFree, kNotDirective = -1
};
// Same order as the enumerators: lookup_word turns an index of this table straight into a
// directive, so a new entry needs the same place in both, and the loop count there has to follow.
const char* const kDirectiveNames[] = {"/COPY", "/TITLE", "/EJECT", "/SPACE", "/DEFINE",
                                       "/UNDEFINE", "/IF", "/ELSEIF", "/ELSE", "/ENDIF",
                                       "/EOF", "/INCLUDE", "/FREE", "/END-FREE"};

constexpr int kLastColumn = 80;  // nothing beyond column 80 is read
constexpr std::size_t kMaxConditionName = 50;
constexpr int kMaxCopyOperand = 37;
constexpr int kMaxSpaceLines = 112;

std::uint32_t stmt() { return current_statement_number(); }

// Negative columns and lengths are raised to 0 before the cast, because they would otherwise wrap
// to large 16-bit values.
void report(std::uint32_t message, int column, int length) {
  issue_message(message, static_cast<std::uint16_t>(std::max(column, 0)),
                static_cast<std::uint16_t>(std::max(length, 0)), stmt(), 0, nullptr);
}

// Gives the column just after the word. A blank is the sole separator here, so a parenthesis
// written directly after a directive becomes part of its word and makes it unknown.
int word_end(int column) {
  const char* line = state().line;
  int end = column;
  while (end < kLineColumns && line[end] != ' ') ++end;
  return end;
}

// Compares the whole upper-cased word, so /copy is found but /COPYX is not, and /ELSE is not
// mistaken for /ELSEIF.
directive lookup_word(int column, int end) {
  std::string word(state().line + column, static_cast<std::size_t>(end - column));
  for (auto& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (int i = 0; i < 14; ++i)
    if (word == kDirectiveNames[i]) return static_cast<directive>(i);
  return kNotDirective;
}

// The rest of a directive line, from column to column 80, must be blank.
// The message marks the text found; for the fixed columns of /EJECT and
// /SPACE (fixed_span) it marks the whole column range.
bool rest_blank(int column, int last = kLastColumn, bool fixed_span = false) {
  const char* line = state().line;
  int first = column, end = -1;
  for (int i = column; i < last; ++i) {
    if (line[i] != ' ' && line[i] != '\t') {
      if (end < 0) first = i;
      end = i + 1;
    }
  }
  // end stays -1 when no text was met, which also covers a start column at or past last, where the
  // loop does not run.
  if (end < 0) return true;
  if (fixed_span) report(rpgmsg::kDirectiveExtra, column, last - column);
  else report(rpgmsg::kDirectiveExtra, first, end - first);
  return false;
}

// Words of a condition: they end at a blank or a parenthesis, "(" and ")"
// are words of their own, letters are upper-cased.
struct word {
  int column = 0;
  std::string text;
  bool empty() const { return text.empty(); }
};

// Splits the line from at onwards and leaves at just behind the word returned. DEFINED(ABC) comes
// out as four words: DEFINED, (, ABC and ). An empty word means that column 80 was reached, and
// its column is then the end of the scan, not a place with text.
struct word_scanner {
  int at;
  word next() {
    const char* line = state().line;
    while (at < kLastColumn && (line[at] == ' ' || line[at] == '\t')) ++at;
    word w;
    w.column = at;
    if (at >= kLastColumn) return w;
    if (line[at] == '(' || line[at] == ')') {
      w.text = line[at++];
      return w;
    }
    while (at < kLastColumn && line[at] != ' ' && line[at] != '\t' && line[at] != '(' && line[at] != ')')
      w.text += static_cast<char>(std::toupper(static_cast<unsigned char>(line[at++])));
    return w;
  }
};

// A digit or an underscore may follow in a name but not start one.
bool name_char(char c, bool first) {
  const auto u = static_cast<unsigned char>(c);
  if (std::isalpha(u) || special_name_char(c)) return true;
  return !first && (std::isdigit(u) || c == '_');
}

// The name check of condition names; false after reporting.
bool check_name(const word& w) {
  if (w.text.size() > kMaxConditionName) {
    // Marks just the excess: a name of 53 characters is marked from its 51st character for a
    // length of 3.
    report(rpgmsg::kConditionName, w.column + static_cast<int>(kMaxConditionName),
           static_cast<int>(w.text.size() - kMaxConditionName));
    return false;
  }
  // A leading asterisk is stepped over, so the character after it has to meet the rule for a first
  // character. An asterisk standing alone is not stepped over and is tested itself.
  std::size_t from = (w.text.size() > 1 && w.text[0] == '*') ? 1 : 0;
  for (std::size_t i = from; i < w.text.size(); ++i) {
    if (!name_char(w.text[i], i == from)) {
      report(rpgmsg::kConditionName, w.column, static_cast<int>(w.text.size()));
      return false;
    }
  }
  return true;
}

// Inserts at the sorted place and ignores a name already there. The order has to be kept, since
// the lookup is a binary search, and without duplicates a single erase is enough to undefine a
// name.
void add_condition_name(const std::string& name) {
  auto& names = state().condition_names;
  auto at = std::lower_bound(names.begin(), names.end(), name);
  if (at == names.end() || *at != name) names.insert(at, name);
}

// Removing a name that is not defined does nothing and gives no message.
void remove_condition_name(const std::string& name) {
  auto& names = state().condition_names;
  auto at = std::lower_bound(names.begin(), names.end(), name);
  if (at != names.end() && *at == name) names.erase(at);
}

// Rebuilds the list from the caller's options. Trailing blanks go and letters are upper-cased,
// because names read from directives arrive upper-cased and without blanks; names that were all
// blanks are dropped.
void init_condition_names() {
  run_state& st = state();
  st.condition_names.clear();
  for (std::string name : st.opts.condition_names) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    for (auto& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!name.empty()) add_condition_name(name);
  }
  // Added on every initialisation. /UNDEFINE cannot remove these two, as define_or_undefine
  // refuses names that start with an asterisk.
  add_condition_name("*ILERPG");
  add_condition_name("*CRTRPGMOD");
}

// Reads a condition: [NOT] DEFINED(name). False after a message.
bool evaluate_condition(int operand_column) {
  word_scanner scan{operand_column};
  word w = scan.next();
  if (w.empty()) {
    report(rpgmsg::kConditionSyntax, operand_column, kLastColumn - operand_column);
    return false;
  }
  bool negate = false;
  if (w.text == "NOT") {
    negate = true;
    w = scan.next();
  }
  if (w.text != "DEFINED") {
    if (w.empty()) report(rpgmsg::kConditionSyntax, operand_column, kLastColumn - operand_column);
    else report(rpgmsg::kConditionSyntax, w.column, static_cast<int>(w.text.size()));
    return false;
  }
  const int after_defined = w.column + static_cast<int>(w.text.size());
  w = scan.next();
  if (w.empty()) {
    report(rpgmsg::kConditionMissing, after_defined, 3);
    return false;
  }
  if (w.text != "(") {
    report(rpgmsg::kOpenParenExpected, w.column, static_cast<int>(w.text.size()));
    return false;
  }
  const int after_paren = w.column + 1;
  word name = scan.next();
  if (name.empty()) {
    report(rpgmsg::kConditionMissing, after_paren, 2);
    return false;
  }
  if (name.text == ")") {
    report(rpgmsg::kConditionMissing, name.column, 1);
    return false;
  }
  // check_name reports its own failures, so the message inside is issued just for NOT and the
  // parenthesis, which it was not asked about.
  if (name.text == "NOT" || name.text == "(" || !check_name(name)) {
    if (name.text == "NOT" || name.text == "(")
      report(rpgmsg::kConditionName, name.column, static_cast<int>(name.text.size()));
    return false;
  }
  w = scan.next();
  if (w.text != ")") {
    if (w.empty()) report(rpgmsg::kCloseParenExpected, name.column + static_cast<int>(name.text.size()), 1);
    else report(rpgmsg::kCloseParenExpected, w.column, static_cast<int>(w.text.size()));
    return false;
  }
  if (!rest_blank(scan.at)) return false;
  // The comparison applies NOT: with X undefined, DEFINED(X) gives false != false, which is false,
  // and NOT DEFINED(X) gives false != true, which is true.
  return condition_is_defined(name.text) != negate;
}

void define_or_undefine(int operand_column, bool add) {
  word_scanner scan{operand_column};
  const word w = scan.next();
  if (w.empty()) {
    report(rpgmsg::kDefineOperand, operand_column, 1);
    return;
  }
  // Testing the first character is possible because the empty word has already returned.
  if (w.text == "NOT" || w.text[0] == '*' || w.text == "(" || w.text == ")") {
    report(rpgmsg::kConditionName, w.column, static_cast<int>(w.text.size()));
    return;
  }
  if (!check_name(w)) return;
  if (add) add_condition_name(w.text);
  else remove_condition_name(w.text);
  // Comes after the change to the list: extra text is reported, but the name stays defined or
  // removed.
  rest_blank(scan.at);
}

// Gives the innermost open /IF if it was opened in the source being read, else null. This keeps an
// /ELSE or /ENDIF in a copied member from acting on an /IF of the source that copied it. The
// pointer goes into the stack, so it holds only until the next push or pop.
if_entry* top_of_source() {
  run_state& st = state();
  if (st.if_stack.empty() || st.if_stack.back().source != current_source_number()) return nullptr;
  return &st.if_stack.back();
}

// Three blanks mean one line. "7  " gives 7, while " 7 " is reported because a digit follows a
// blank, and 1 is used. A zero count is also reported and becomes 1. A count such as 200 is cut to
// 112 without a message.
void space_listing(int column) {
  // Columns 14-16 hold the count: digits, then blanks.
  (void)column;
  const char* line = state().line;
  int value = 0;
  bool bad = false, blank_seen = false, digit_seen = false;
  for (int i = 13; i < 16; ++i) {
    const char c = line[i];
    if (c == ' ') {
      blank_seen = true;
    } else if (std::isdigit(static_cast<unsigned char>(c)) && !blank_seen) {
      value = value * 10 + (c - '0');
      digit_seen = true;
    } else {
      bad = true;
    }
  }
  if (bad || (digit_seen && value < 1)) {
    report(rpgmsg::kSpaceValue, 13, 3);
    value = 1;
  }
  if (!digit_seen) value = 1;
  value = std::min(value, kMaxSpaceLines);
  rest_blank(16, 49, true);
  space_listing_lines(value);
}

// The three forms of a /COPY operand: member; file,member; library/file,member.
struct copy_name {
  std::string text;
  int end = 0;
  bool error = false;
};

// The /COPY name's character sets in the host's characters, translated once
// per process: a name's first character, the characters of a name its
// quotes are dropped from, and those a quoted name may hold.
struct copy_name_sets {
  char first[64] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz@$#";
  char plain[80] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@$#_.";
  char quoted[96] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@$#_.%&*+-;<=>?'!|^:~ ";
};
// Translated at the first call, which comes with the first quoted name, so the system name has to
// be set by then; a later change of it has no effect on the sets.
const copy_name_sets& copy_sets() {
  static const copy_name_sets sets = [] {
    copy_name_sets s;
    SpecialCharsXlate(state().system_name.c_str(), 3, s.first, s.plain, s.quoted);
    return s;
  }();
  return sets;
}
// The test for 0 is needed because strchr also finds the terminating zero and would take it for a
// member of the set.
bool in_copy_set(const char* set, char c) { return c != 0 && std::strchr(set, c) != nullptr; }

// Reads one part of the operand from index at. An unquoted part ends at a blank, comma or slash,
// is upper-cased and has 1 to 10 characters. A quoted part keeps its case and loses its quotes if
// it is also a plain name: "AB" gives AB, whereas "A+B" stays quoted.
copy_name check_copy_name(const std::string& operand, int at) {
  copy_name out;
  const int size = static_cast<int>(operand.size());
  if (at < size && operand[at] == '"') {
    const auto close = operand.find('"', static_cast<std::size_t>(at + 1));
    if (close == std::string::npos || static_cast<int>(close) == at + 1) {
      out.error = true;
      return out;
    }
    std::string inner = operand.substr(static_cast<std::size_t>(at + 1), close - at - 1);
    out.end = static_cast<int>(close) + 1;
    const copy_name_sets& sets = copy_sets();
    bool simple = in_copy_set(sets.first, inner[0]) || special_name_char(inner[0]);
    for (char c : inner) {
      if (!in_copy_set(sets.plain, c)) simple = false;
      if (!in_copy_set(sets.quoted, c)) out.error = true;
    }
    out.text = simple ? inner : "\"" + inner + "\"";
    // The two quotes count towards the limit of 10, even if they were dropped above, so at most 8
    // characters fit between them.
    if (inner.size() + 2 > 10) out.error = true;
    return out;
  }
  int end = at;
  while (end < size && operand[end] != ' ' && operand[end] != ',' && operand[end] != '/') ++end;
  out.end = end;
  if (end == at || end - at > 10) {
    out.error = true;
    return out;
  }
  out.text = operand.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(end - at));
  for (auto& c : out.text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Lists the directive, splits its operand into library, file and member, opens the member and
// makes it the source to read from. With a bad operand, too deep a nesting or a member that is not
// found, it reports and returns, and reading goes on in the same source.
void copy_member(int operand_column) {
  run_state& st = state();
  // The look-ahead is stopped and the directive's own line listed first, so that the line stands
  // ahead of the messages below and of the member's lines.
  stop_look_ahead();
  list_error_markers();
  list_current_line();
  if (st.copy_depth >= st.copy_limit) {
    report(rpgmsg::kCopyNesting, 5, 5);
    return;
  }
  int from = operand_column;
  while (from < kLastColumn && st.line[from] == ' ') ++from;
  int to = from;
  while (to < kLineColumns && st.line[to] != ' ' && to - from < kMaxCopyOperand) ++to;
  const std::string operand(st.line + from, static_cast<std::size_t>(to - from));
  // At least 1, so that the message for a missing operand still marks a column.
  const int operand_length = std::max(to - from, 1);

  // These stand for the parts left out: a member alone takes both defaults, file,member takes the
  // library.
  std::string library = "*LIBL", file = "QRPGLESRC", member;
  copy_name first = check_copy_name(operand, 0);
  bool bad = first.error;
  if (!bad) {
    // The operand was cut at its first blank, so its end counts as a blank separator and means
    // that the member stands alone.
    const char sep = first.end < static_cast<int>(operand.size()) ? operand[first.end] : ' ';
    if (sep == ' ') {
      member = first.text;
    } else if (sep == ',') {
      copy_name second = check_copy_name(operand, first.end + 1);
      file = first.text;
      member = second.text;
      // Text left after the member makes the operand bad; the three-part form tests the same.
      bad = second.error || second.end < static_cast<int>(operand.size());
    } else {  // '/'
      // For LIB/SRC,MEM the first part ends at 3, the second runs from 4 to 7, where the comma has
      // to be, and the third from 8 to 11, which is the operand's size.
      copy_name second = check_copy_name(operand, first.end + 1);
      bad = second.error || second.end >= static_cast<int>(operand.size()) || operand[second.end] != ',';
      if (!bad) {
        copy_name third = check_copy_name(operand, second.end + 1);
        library = first.text;
        file = second.text;
        member = third.text;
        bad = third.error || third.end < static_cast<int>(operand.size());
      }
    }
  }
  if (bad) {
    report(rpgmsg::kCopyOperand, from, operand_length);
    return;
  }

  open_source source;
  const int status = open_copy_member(library, file, member, source);
  // A note does not stop the copy: this status passes the tests below and the member is read.
  if (status == kCopyOpenedWithNote) report(rpgmsg::kCopyStatus14, from, operand_length);
  const std::string member_name = library + "/" + file + "," + member;
  if (status == kCopyHostUnreachable) {
    report(rpgmsg::kHostUnreachable, from, operand_length);
    note_run_failure(kFatalHostMissing, "cannot reach system " + st.system_name + " for /COPY " + member_name);
    leave_run(kFatalHostMissing);
  }
  // These statuses concern this member alone, so the run continues without it. The remaining
  // failures, further down, end the run.
  if ((status >= 7 && status <= 10) || (status >= 15 && status <= 18)) {
    report(rpgmsg::kCopyNotFound, from, operand_length);
    return;
  }
  if (status != kCopyOpened && status != kCopyOpenedWithNote) {
    report(rpgmsg::kHostFailure, from, operand_length);
    note_run_failure(kFatalHostMissing, "cannot retrieve /COPY " + member_name + " from system " + st.system_name);
    leave_run(kFatalHostMissing);
  }
  ++st.copy_depth;
  // Must be set before the push, which takes the source over. It keeps the statement number of the
  // /COPY line.
  source.included_at = stmt();
  push_source(std::move(source));
}

}  // namespace

// Returns directive processing to its starting state: names from the options, no open /IF, no
// source ended by /EOF, fixed form.
void init_directives() {
  run_state& st = state();
  init_condition_names();
  st.if_stack.clear();
  for (auto& src : st.sources) src.eof_directive = false;
  st.free_form = false;
  st.directives_recognised = true;
}

bool condition_is_defined(const std::string& name) {
  const run_state& st = state();
  // Matches the pattern *VxRyMz with single digits. Such a name is judged by the target release
  // and not looked up in the list.
  if (name.size() == 7 && name[0] == '*' && name[1] == 'V' && std::isdigit(static_cast<unsigned char>(name[2])) &&
      name[3] == 'R' && std::isdigit(static_cast<unsigned char>(name[4])) && name[5] == 'M' &&
      std::isdigit(static_cast<unsigned char>(name[6]))) {
    // Compares the six characters after the asterisk as text, which orders releases correctly
    // because the digits have fixed places. With target V5R1M0, *V4R4M0 and *V5R1M0 are defined
    // and *V5R2M0 is not.
    return name.compare(1, 6, st.target_release) <= 0;
  }
  return std::binary_search(st.condition_names.begin(), st.condition_names.end(), name);
}

// Sets column only when it returns true. In fixed form the slash must be in column 7; in free form
// it may follow blanks or tabs from there, and two slashes are a comment.
bool is_directive_line(int* column) {
  const run_state& st = state();
  if (st.free_form) {
    int at = 6;
    while (at < kLineColumns && (st.line[at] == ' ' || st.line[at] == '\t')) ++at;
    if (at >= kLineColumns || st.line[at] != '/' || st.line[at + 1] == '/') return false;
    // While a literal continues on this line a leading slash may be part of its text, so only a
    // known directive word counts; otherwise an unknown one would be reported as a bad directive.
    if (st.literal_continues && lookup_word(at, word_end(at)) == kNotDirective) return false;
    *column = at;
    return true;
  }
  if (st.line[6] != '/') return false;
  *column = 6;
  return true;
}

// Expects a column set by is_directive_line, on a line that line_is_active let through.
void process_directive(int column) {
  run_state& st = state();
  const int end = word_end(column);
  const directive d = lookup_word(column, end);
  if (d == kNotDirective) {
    list_error_markers();
    list_current_line();
    report(rpgmsg::kDirectiveUnknown, column, end - column);
    return;
  }
  // These four do not list their line here; their own code does so after stopping the look-ahead.
  if (d == kCopy || d == kInclude || d == kEject || d == kSpace) {
    if (st.pass == 0) st.pass = 1;
  } else {
    // /ELSEIF, /ELSE and /ENDIF that reach here close an excluded range: the
    // directive's own line is listed, not counted as excluded.
    if (d == kElseIf || d == kElse || d == kEndIf) set_skipped_lines_state(false);
    list_error_markers();
    list_current_line();
  }
  const int operand = end + 1;
  const int name_column = column + 1;
  const int name_length = end - column - 1;
  switch (d) {
    case kCopy:
    case kInclude:
      copy_member(operand);
      break;
    case kTitle: {
      // The start is held within the line and the length at 0 or more, so a /TITLE with nothing
      // after it gives an empty title.
      std::string title(st.line + std::min(operand, kLineColumns),
                        static_cast<std::size_t>(std::max(kLastColumn - operand, 0)));
      while (!title.empty() && title.back() == ' ') title.pop_back();
      set_listing_title(title.c_str());
      break;
    }
    case kEject:
      stop_look_ahead();
      list_error_markers();
      list_current_line();
      rest_blank(13, 49, true);
      // Comes after the directive's line is listed, so that line stays on the old page.
      new_listing_page();
      break;
    case kSpace:
      stop_look_ahead();
      list_error_markers();
      list_current_line();
      space_listing(operand);
      break;
    case kDefine:
    case kUndefine:
      define_or_undefine(operand, d == kDefine);
      break;
    case kIf: {
      const bool result = evaluate_condition(operand);
      if_entry e;
      e.statement = stmt();
      e.source = current_source_number();
      e.active = result;
      // Pushed even when the condition was faulty, so that the matching /ENDIF finds its entry.
      st.if_stack.push_back(e);
      break;
    }
    case kElseIf: {
      // Evaluated even if an earlier branch was chosen, so errors in the condition are reported in
      // any case.
      const bool result = evaluate_condition(operand);
      if_entry* top = top_of_source();
      if (!top || top->else_seen) {
        // An /ELSEIF after /ELSE gets the same message as one without an /IF.
        report(rpgmsg::kIfMissing, name_column, name_length);
      } else if (top->active) {
        top->active = false;
        // active marks the branch being read, taken that an earlier one was chosen. With /IF
        // false, /ELSEIF true, /ELSE, the /ELSEIF sets active, and the /ELSE clears it and sets
        // taken, so its own lines are excluded.
        top->taken = true;
      } else if (!top->taken) {
        top->active = result;
      }
      break;
    }
    case kElse: {
      rest_blank(operand);
      if_entry* top = top_of_source();
      if (!top || top->else_seen) {
        report(rpgmsg::kIfMissing, name_column, name_length);
      } else {
        top->else_seen = true;
        if (top->active) {
          top->active = false;
          top->taken = true;
        } else if (!top->taken) {
          top->active = true;
        }
      }
      break;
    }
    case kEndIf:
      rest_blank(operand);
      if (top_of_source()) st.if_stack.pop_back();
      else report(rpgmsg::kIfMissing, name_column, name_length);
      break;
    case kEof:
      rest_blank(operand);
      // Conditions still open in this source are dropped without a message, since the lines
      // holding their /ENDIF will not be acted on.
      pop_source_conditions(current_source_number(), false);
      if (!st.sources.empty()) st.sources.back().eof_directive = true;
      break;
    case kFree:
      rest_blank(operand);
      if (st.free_form) report(rpgmsg::kFreeInFreeBlock, column, end - column);
      else st.free_form = true;
      break;
    case kEndFree:
      rest_blank(operand);
      if (!st.free_form) report(rpgmsg::kEndFreeOutsideBlock, column, end - column);
      else st.free_form = false;
      break;
    case kNotDirective:
      break;
  }
  // Has to follow the switch, as it passes on the state that the directive has just produced.
  if (d == kIf || d == kElseIf || d == kElse || d == kEndIf || d == kEof)
    set_skipped_lines_state(!lines_active());
}

bool lines_active() {
  const run_state& st = state();
  if (!st.sources.empty() && st.sources.back().eof_directive) return false;
  // The top entry is enough: an /IF met in excluded lines is pushed as inactive by line_is_active,
  // so an active entry has no excluded one around it.
  return st.if_stack.empty() || st.if_stack.back().active;
}

// Returns true for lines to be processed, including an /ELSEIF, /ELSE or /ENDIF that belongs to
// the /IF whose branch is excluded, because process_directive must see these to end the range. It
// changes the stack for nested /IF and /ENDIF, so it must be called once per line; a second call
// would count the nesting twice.
bool line_is_active() {
  run_state& st = state();
  if (!st.sources.empty() && st.sources.back().eof_directive) return false;
  if (st.if_stack.empty() || st.if_stack.back().active) return true;
  int column = 0;
  if (st.directives_recognised && is_directive_line(&column)) {
    const directive d = lookup_word(column, word_end(column));
    if_entry& top = st.if_stack.back();
    switch (d) {
      case kIf: {
        if_entry e;
        e.statement = stmt();
        e.source = current_source_number();
        // The condition of a nested /IF is not evaluated. The entry exists just to pair with its
        // /ENDIF, and excluded_context keeps its /ELSEIF and /ELSE from selecting lines.
        e.taken = true;
        e.excluded_context = true;
        st.if_stack.push_back(e);
        return false;
      }
      case kEndIf:
        if (top.excluded_context) {
          st.if_stack.pop_back();
          return false;
        }
        return true;
      case kElseIf:
      case kElse:
        return !top.excluded_context;
      // Other directives in an excluded range, such as /DEFINE, /COPY or /EOF, have no effect and
      // count as ordinary excluded lines.
      default:
        break;
    }
  }
  set_skipped_lines_state(true);
  return false;
}

// Entries of one source lie together on top of the stack, so the loop stops at the first of
// another source. With report_open, each unclosed /IF is reported at its own statement, innermost
// first, except those nested in excluded lines.
void pop_source_conditions(int source, bool report_open) {
  run_state& st = state();
  while (!st.if_stack.empty() && st.if_stack.back().source == source) {
    // Copied, because the pop destroys the entry before its statement number is used.
    const if_entry e = st.if_stack.back();
    st.if_stack.pop_back();
    if (report_open && !e.excluded_context) issue_message(rpgmsg::kIfNotClosed, 0, 0, e.statement, 0, nullptr);
  }
}

}  // namespace rpgcheck
