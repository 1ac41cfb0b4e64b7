// The free-form calculation converter. It works one line at a time with a
// one-statement look-behind: a converted statement is held back until the
// next line shows whether it continues (a continuation line, an AND/OR
// line), and only then closed with ";" and written. Lines that cannot be
// converted stay fixed-form; each run of converted statements is put
// between "/FREE" and "/END-FREE" lines.
#include "rpg/rpgcheck/calc/converter.h"
#include "rpg/rpgcheck/core/textcase.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "editor/editorcore.h"
#include "platform/win/filedata.h"
#include "rpg/rpglang/operations.h"
#include "rpg/rpgcheck/core/editorcalls.h"

namespace rpgcheck {

namespace {

// Lines are padded to at least this width on input and again on output. The fixed positions the
// code indexes directly, such as s[6] or text[79], rely on it to exist even for an empty line.
constexpr std::size_t kMinWidth = 100;
// Caps the indentation, not the nesting: with a step of 2, level 7 gives 14 and level 8 and deeper
// give 15.
constexpr int kMaxIndent = 15;
// Size of the opener table. Deeper levels are still counted, but their opener is not recorded, and
// an END there keeps its plain name.
constexpr int kNestingDepth = 100;
constexpr int kCommentColumn = 80;  // text after column 80 is a comment

// How a line is treated; classify() chooses the state and converter::line() acts on it. A table
// row may also hold 0, which is no state but means that classify() must decide from the line's own
// columns.
enum line_state : int {
  kCopy = 1,
  kDirective = 2,
  kBlank = 3,
  kComment = 4,
  kKeepFixed = 5,
  kConvertFactors = 6,
  kConvertExpression = 7,
  kContinuation = 8,
};

using rpglang::free_form::kAndOr;
using rpglang::free_form::kCompare;
using rpglang::free_form::kDsply;
using rpglang::free_form::kEnd;
using rpglang::free_form::kReade;
using rpglang::free_form::kSeton;
using rpglang::free_form::kShtdn;
using special = rpglang::free_form::Special;

// The line states are the forms of the language table.
static_assert(kKeepFixed == int{rpglang::free_form::kStaysFixed} &&
              kConvertFactors == int{rpglang::free_form::kFromFactors} &&
              kConvertExpression == int{rpglang::free_form::kFromExpression});

// One row of the converter's table. nest_out is taken off the level before the line is placed and
// nest_in is added for the lines after it. The four flags say which resulting-indicator columns
// turn into an assignment from %FOUND, %ERROR, %EOF or %EQUAL.
struct free_operation {
  const char* name;
  int conversion_class;  // 0 or a line state
  int nest_out, nest_in;
  bool hi_found, lo_error, eq_eof, eq_equal;
  const char* base;     // of the comparing forms
  const char* compare;  // their operator
  special converter;
};

// The language table's names and texts are literals, so their data end in a
// zero byte; an empty text is none.
constexpr const char* text_or_null(std::string_view text) { return text.empty() ? nullptr : text.data(); }

// Fills the row by position, so a field added to or moved in free_operation needs the same change
// here.
constexpr free_operation encode(const rpglang::Operation& op) {
  const rpglang::FreeFormRule& r = op.free_form;
  return {op.name.data(), r.form, r.nest_out, r.nest_in, r.high_found, r.low_error, r.equal_eof, r.equal_equal,
          text_or_null(r.base), text_or_null(r.compare), r.special};
}

constexpr int kOperationCount = rpglang::count_for(rpglang::reader::kConverter);
// The converter's rows of the language table, the blank row first, then in
// ascending order of names: the lookup is a binary search.
constexpr std::array<free_operation, kOperationCount> kOperations =
    rpglang::encode_rows<free_operation, kOperationCount>(rpglang::reader::kConverter, encode);

// Index 0 and any index out of range give the blank row, so callers need no check of their own.
const free_operation& op(int index) { return kOperations[index > 0 && index < kOperationCount ? index : 0]; }

// The index of a name in the table, or -1.
int find_operation(const std::string& name) {
  // Starts at 1 to leave out the blank row; a result above 0 therefore means a real operation. The
  // comparison is by bytes and case-sensitive, so callers pass the name in upper case.
  int low = 1, high = kOperationCount - 1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    const int c = std::strcmp(name.c_str(), kOperations[mid].name);
    if (c == 0) return mid;
    if (c < 0)
      high = mid - 1;
    else
      low = mid + 1;
  }
  return -1;
}

// One line in the converter, input and output at once.
struct conversion_line {
  // source stays as read, since the converters take their columns from it while they overwrite
  // text. The state matters after conversion too: terminate() and end_pending() use it to tell
  // statements and comments from finished lines.
  int operation = 0;
  bool has_extender = false;
  int state = kCopy;
  std::size_t column = 0;  // 0-based place of the next text
  std::string source;      // the line as read, padded
  std::string text;        // what is written
  bool padded = true;
};

// Columns (1-based, inclusive) of the source line.
std::string columns(const std::string& line, int first, int last) {
  // A line that ends before the first column gives an empty string; one that ends inside the range
  // gives what is there.
  if (static_cast<int>(line.size()) < first) return std::string();
  return line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

std::string trimmed(const std::string& text) {
  const std::size_t a = text.find_first_not_of(' ');
  if (a == std::string::npos) return std::string();
  const std::size_t b = text.find_last_not_of(' ');
  return text.substr(a, b - a + 1);
}

bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Holds the state that runs from line to line: the pending statement, whether a /FREE block is
// open, and the nesting level. line() must be called in source order, and finish() once after the
// last line, or the last statement stays unwritten.
class converter {
public:
  converter(const std::function<void(const std::string&)>& write, int step) : write_(write), step_(step) {}

  void line(const std::string& input) {
    conversion_line l = make_line(input);
    classify(l);
    switch (l.state) {
      case kCopy:
        // The pending statement must be closed before the block, so that its text comes out ahead
        // of /END-FREE.
        end_pending();
        end_block();
        write(l);
        break;
      case kDirective:
        // Column 6 is cleared because the line now stands between free-form statements, where the
        // specification letter of fixed form does not belong.
        if (in_block_) l.text[5] = ' ';
        queue_or_write(l);
        break;
      case kBlank:
        mark_trailing_comment(l);
        if (in_block_) l.text[5] = ' ';
        queue_or_write(l);
        break;
      case kComment:
        convert_comment(l);
        queue_or_write(l);
        break;
      case kKeepFixed:
        end_pending();
        end_block();
        update_nesting(l);
        write(l);
        break;
      case kConvertFactors:
      case kConvertExpression:
        // This has to come before update_nesting(): terminate() looks at last_operation_ to decide
        // whether the held statement is a CALLP, and update_nesting() replaces that with the new
        // line's operation.
        end_pending();
        begin_block();
        update_nesting(l);
        run_converter(l);
        break;
      case kContinuation:
        // The held lines go out without ";" because the statement goes on. The current line then
        // becomes the front of the list and takes the ";" if nothing further continues it.
        write_pending();
        update_nesting(l);
        run_converter(l);
        break;
      default:
        break;
    }
    // Takes effect only after the line is written, so an opening operation stands at the outer
    // level and its body one step in. Lines that skip update_nesting() leave both values equal.
    level_ = next_level_;
  }

  void finish() {
    end_pending();
    end_block();
  }

private:
  conversion_line make_line(const std::string& input) {
    conversion_line l;
    l.source = input;
    if (l.source.size() < kMinWidth) l.source.resize(kMinWidth, ' ');
    l.text = l.source;
    // Provisional, from the level before this line; update_nesting() sets it again for lines that
    // are converted.
    l.column = 7 + static_cast<std::size_t>(indent_of(level_));
    return l;
  }

  int indent_of(int level) const { return std::min(level * step_, kMaxIndent); }

  // ---- Classification ----------------------------------------------------

  void identify_operation(conversion_line& l) {
    const std::string field = columns(l.source, 26, 35);
    l.has_extender = field.find('(') != std::string::npos;
    if (blank(field)) {
      l.operation = 0;
      return;
    }
    std::size_t i = field.find_first_not_of(' ');
    std::string name;
    // The name ends at a blank, "(" or "=", so "CHAIN(E)" is looked up as CHAIN. A name that is
    // not in the table gives -1, a blank field 0.
    while (i < field.size() && name.size() < 10 && field[i] != ' ' && field[i] != '(' && field[i] != '=')
      name += field[i++];
    l.operation = find_operation(upper(name));
  }

  void classify(conversion_line& l) {
    const std::string& s = l.source;
    // Once the data at the end of the source begins, the flag stays set and the remaining lines
    // are copied, even those that look like calculations.
    if (ctdata_reached_) {
      l.state = kCopy;
      return;
    }
    if (s.compare(0, 2, "**") == 0) {
      const std::string word = upper(columns(s, 3, 8));
      if (s[2] == ' ' || word == "CTDATA" || word == "ALTSEQ" || word == "FTRANS") {
        ctdata_reached_ = true;
        l.state = kCopy;
        return;
      }
    }
    if (blank(columns(s, 7, 81))) {
      l.state = kBlank;
      return;
    }
    if (s[6] == '*') {
      l.state = kComment;
      return;
    }
    // Directives are examined before in_sql_ is tested below; otherwise the END-EXEC line would be
    // copied as SQL text and the flag would stay set.
    if (s[6] == '/') {
      const std::string word = upper(columns(s, 8, 16));
      if (word == "EXEC SQL ") {
        in_sql_ = true;
        l.state = kCopy;
      } else if (word == "END-EXEC ") {
        in_sql_ = false;
        l.state = kCopy;
      } else if ((word + " ").compare(0, 5, "FREE ") == 0 || (word + " ").compare(0, 9, "END-FREE ") == 0) {
        // The source's own free-form block: the converted statements before
        // it end their block first, so that no block opens inside another.
        l.state = kCopy;
      } else {
        l.state = kDirective;
      }
      return;
    }
    if (in_sql_ || std::toupper(static_cast<unsigned char>(s[5])) != 'C') {
      l.state = kCopy;
      return;
    }
    identify_operation(l);
    if (l.operation < 0) {
      // Index 0 makes update_nesting() treat the unknown operation as the blank row, and
      // last_operation_ keeps its value.
      l.operation = 0;
      l.state = kKeepFixed;
      if (!blank(columns(s, 26, 35))) return;
    }
    const free_operation& o = op(l.operation);
    l.state = o.conversion_class;
    // A control level in columns 7-8 or conditioning indicators in columns 9-11 have no
    // counterpart on a free-form statement, so the line stays fixed whatever its operation.
    if (!blank(columns(s, 9, 11)) || !blank(columns(s, 7, 8))) {
      l.state = kKeepFixed;
      return;
    }
    // Length and decimal positions here define the result field on the spot, which a free-form
    // statement built from the factors cannot express.
    if (l.state == kConvertFactors && !blank(columns(s, 64, 70))) {
      l.state = kKeepFixed;
      return;
    }
    // The rest handles blank operations and rows of class 0.
    if (l.state != 0 && l.operation > 0) return;
    // Decided per line.
    const bool f1_blank = blank(columns(s, 12, 25)), f2_blank = blank(columns(s, 36, 49));
    const std::string name = l.operation > 0 ? o.name : "";
    if (l.operation == 0) {
      // A blank operation continues a statement only while one is held. Factor-form statements are
      // written at once, so a line after one of them stays fixed.
      l.state = f1_blank && !pending_.empty() ? kContinuation : kKeepFixed;
    } else if (o.converter == kAndOr) {
      // If the comparison before it stayed fixed, nothing is pending, and its AND/OR line must
      // stay fixed along with it.
      l.state = pending_.empty() ? kKeepFixed : kContinuation;
    } else if (name == "END") {
      // An END that closes a CAS group, or that has a factor 2, stays fixed, as does an ENDDO with
      // a factor 2.
      const std::string last = op(last_operation_).name;
      const bool after_cas = last.compare(0, 3, "CAS") == 0;
      l.state = !after_cas && f2_blank ? kConvertFactors : kKeepFixed;
    } else if (name == "ENDDO") {
      l.state = f2_blank ? kConvertFactors : kKeepFixed;
    } else if (name == "ENDSR") {
      l.state = f1_blank ? kConvertFactors : kKeepFixed;
    } else if (name == "POST") {
      l.state = blank(columns(s, 50, 63)) ? kConvertFactors : kKeepFixed;
    } else {
      l.state = kKeepFixed;
    }
  }

  // ---- Nesting -----------------------------------------------------------

  void update_nesting(conversion_line& l) {
    // Must run before the converter: it fixes the column, level_ and last_operation_ that the
    // converters read. With level 2 and an operation that has nest_out 1 and nest_in 1, the line
    // is placed at level 1 and the next one at level 2 again.
    const free_operation& o = op(l.operation);
    int in = o.nest_in, out = o.nest_out;
    // A CAS group opens no level here, so its END must not close one.
    if (std::strcmp(o.name, "END") == 0 && std::strncmp(op(last_operation_).name, "CAS", 3) == 0) in = out = 0;
    // Stored under the level before nest_out is applied. An opener at level 0 goes to entry 0; its
    // END arrives at level 1, writes entry 1, and so leaves the opener in place for convert_end().
    if (in + out > 0 && level_ < kNestingDepth) nesting_[static_cast<std::size_t>(level_)] = l.operation;
    const int line_level = std::max(level_ - out, 0);
    next_level_ = std::max(level_ + in - out, 0);
    level_ = line_level;
    l.column = 7 + static_cast<std::size_t>(indent_of(line_level));
    // Continuation lines with a blank operation leave this alone, so a CALLP spread over several
    // lines is still known as one when it is closed.
    if (l.operation > 0) last_operation_ = l.operation;
  }

  // ---- Building statements -----------------------------------------------

  void start_statement(conversion_line& l) {
    // Clears columns 6 to 80 only; the sequence area before them and the comment text after them
    // are kept.
    std::fill(l.text.begin() + 5, l.text.begin() + std::min<std::size_t>(kCommentColumn, l.text.size()), ' ');
  }

  void put(conversion_line& l, const std::string& text) {
    if (l.text.size() < l.column + text.size()) l.text.resize(l.column + text.size(), ' ');
    l.text.replace(l.column, text.size(), text);
    l.column += text.size();
  }

  void append_text(conversion_line& l, const std::string& text, bool blank_after = true) {
    const std::string t = trimmed(text);
    if (t.empty()) return;
    put(l, t);
    // The separating blank is only skipped over, not written, as start_statement() has cleared the
    // area; terminate() steps back over it.
    if (blank_after) l.column += 1;
  }

  void append_operation(conversion_line& l, bool error_extender) {
    std::string field;
    // Blanks inside the field are dropped, so "READ (N)" becomes "READ(N)". With an error
    // indicator it then becomes "READ(NE)", and a plain "CHAIN" becomes "CHAIN(E)". The search for
    // an existing E begins at the parenthesis, so that an E in the name does not count.
    for (char c : columns(l.source, 26, 35))
      if (c != ' ' && field.size() < 10) field += c;
    if (error_extender) {
      const std::size_t open = field.find('(');
      if (open == std::string::npos) {
        field += "(E)";
      } else if (upper(field.substr(open)).find('E') == std::string::npos) {
        const std::size_t close = field.find(')', open);
        field.insert(close == std::string::npos ? field.size() : close, "E");
      }
    }
    append_text(l, field);
  }

  void terminate(conversion_line& l) {
    // Comments, directives and generated assignments pass through unchanged; the assignments
    // already carry their own ";".
    if (l.state != kConvertFactors && l.state != kConvertExpression && l.state != kContinuation) return;
    std::size_t end = std::min(l.column, l.text.size());
    while (end > 6 && l.text[end - 1] == ' ') --end;
    if (end < 6) end = 6;
    l.column = end;
    // A call without arguments needs its parentheses in free form: "CALLP PROC" comes out as
    // "PROC();".
    if (std::strcmp(op(last_operation_).name, "CALLP") == 0 && (end == 0 || l.text[end - 1] != ')')) put(l, "()");
    put(l, ";");
  }

  void mark_trailing_comment(conversion_line& l) {
    // Text past column 80 was a comment by position alone; "//" in columns 79-80 keeps it one in
    // free form.
    if (l.source.size() > kCommentColumn && !blank(l.source.substr(kCommentColumn))) {
      l.text[78] = '/';
      l.text[79] = '/';
    }
  }

  // Builds a complete extra line at the level of the current statement. Its state is kCopy, so
  // terminate() adds no second ";".
  conversion_line indicator_assignment(const std::string& indicator, const std::string& value) {
    conversion_line a;
    a.source.assign(kMinWidth, ' ');
    a.text = a.source;
    a.state = kCopy;
    a.column = 7 + static_cast<std::size_t>(indent_of(level_));
    put(a, "*IN" + indicator + " = " + value + ";");
    return a;
  }

  // ---- Converters --------------------------------------------------------

  std::string hi(const conversion_line& l) const { return trimmed(columns(l.source, 71, 72)); }
  std::string lo(const conversion_line& l) const { return trimmed(columns(l.source, 73, 74)); }
  std::string eq(const conversion_line& l) const { return trimmed(columns(l.source, 75, 76)); }
  std::string factor1(const conversion_line& l) const { return columns(l.source, 12, 25); }
  std::string factor2(const conversion_line& l) const { return columns(l.source, 36, 49); }
  std::string result(const conversion_line& l) const { return columns(l.source, 50, 63); }

  void run_converter(conversion_line& l) {
    start_statement(l);
    // Special converters come first; the others go by the line's state, and a blank-operation
    // continuation ends up in convert_expression_line().
    switch (op(l.operation).converter) {
      case kAndOr:
        return convert_and_or(l);
      case kCompare:
        return convert_compare(l);
      case kDsply:
        return convert_dsply(l);
      case kEnd:
        return convert_end(l);
      case kReade:
        return convert_reade(l);
      case kSeton:
        return convert_seton(l);
      case kShtdn:
        return convert_shtdn(l);
      default:
        break;
    }
    if (l.state == kConvertFactors)
      convert_factor_line(l);
    else
      convert_expression_line(l);
  }

  void convert_factor_line(conversion_line& l) {
    const free_operation& o = op(l.operation);
    append_operation(l, o.lo_error && !lo(l).empty());
    append_text(l, factor1(l));
    append_text(l, factor2(l));
    append_text(l, result(l));
    mark_trailing_comment(l);
    terminate(l);
    pending_.push_back(l);
    // The assignments follow the statement directly, since the built-in functions report on the
    // operation just done. With hi_found set and 50 in columns 71-72, the extra line is "*IN50 =
    // NOT %FOUND;".
    if (o.lo_error && !lo(l).empty()) pending_.push_back(indicator_assignment(lo(l), "%ERROR"));
    if (o.hi_found && !hi(l).empty()) pending_.push_back(indicator_assignment(hi(l), "NOT %FOUND"));
    if (o.eq_eof && !eq(l).empty()) pending_.push_back(indicator_assignment(eq(l), "%EOF"));
    if (o.eq_equal && !eq(l).empty()) pending_.push_back(indicator_assignment(eq(l), "%EQUAL"));
    // Written at once, already closed, so that no later line can be taken for a continuation.
    write_pending();
  }

  void convert_expression_line(conversion_line& l) {
    const std::string expression = trimmed(columns(l.source, 36, 80));
    if (l.state == kContinuation) {
      // Continuation lines stand four columns further in than the statement; convert_comment()
      // uses the same offset.
      l.column += 4;
    } else {
      const std::string name = op(l.operation).name;
      bool omit = (name == "EVAL" || name == "CALLP") && !l.has_extender;
      if (omit) {
        std::string first;
        for (char c : expression) {
          if (c == ' ' || c == '(' || c == '=' || first.size() >= 10) break;
          first += c;
        }
        // EVAL or CALLP must stay when the expression begins with an operation's name: "EVAL READ
        // = 1" without the EVAL would be read as a READ.
        if (find_operation(upper(first)) > 0) omit = false;
      }
      if (!omit) append_operation(l, false);
    }
    append_text(l, expression);
    mark_trailing_comment(l);
    // Left without ";" until the next line shows whether the expression goes on.
    pending_.push_back(l);
  }

  void convert_compare(conversion_line& l) {
    const free_operation& o = op(l.operation);
    // With base IF, operator = and factors A and B this gives "IF A = B". It stays pending, as
    // AND/OR lines may extend the condition.
    append_text(l, o.base);
    append_text(l, factor1(l));
    append_text(l, o.compare);
    append_text(l, factor2(l));
    mark_trailing_comment(l);
    pending_.push_back(l);
  }

  void convert_and_or(conversion_line& l) {
    const free_operation& o = op(l.operation);
    append_text(l, o.base);
    append_text(l, factor1(l));
    append_text(l, o.compare);
    append_text(l, factor2(l));
    mark_trailing_comment(l);
    pending_.push_back(l);
  }

  void convert_end(conversion_line& l) {
    const char* word = "END";
    if (level_ < kNestingDepth) {
      // update_nesting() has already lowered level_, so this entry is the structure being closed.
      // The prefix test on DO also covers the DOU and DOW forms. An opener not listed here leaves
      // the word END.
      const std::string opener = op(nesting_[static_cast<std::size_t>(level_)]).name;
      if (opener.compare(0, 2, "DO") == 0)
        word = "ENDDO";
      else if (opener == "FOR")
        word = "ENDFOR";
      else if (opener.compare(0, 2, "IF") == 0)
        word = "ENDIF";
      else if (opener == "MONITOR")
        word = "ENDMON";
      else if (opener == "SELECT")
        word = "ENDSL";
    }
    append_text(l, word);
    mark_trailing_comment(l);
    terminate(l);
    pending_.push_back(l);
    write_pending();
  }

  void convert_seton(conversion_line& l) {
    const std::string value = std::strcmp(op(l.operation).name, "SETON") == 0 ? "*ON" : "*OFF";
    // The source line itself is not queued; one assignment for each indicator given takes its
    // place.
    for (const std::string& indicator : {hi(l), lo(l), eq(l)})
      if (!indicator.empty()) pending_.push_back(indicator_assignment(indicator, value));
    write_pending();
  }

  void convert_reade(conversion_line& l) {
    append_operation(l, !lo(l).empty());
    // Operands are told apart by position, so a blank factor 1 needs *KEY; without it the file
    // name would be taken for the search argument.
    append_text(l, blank(factor1(l)) ? std::string("*KEY") : factor1(l));
    append_text(l, factor2(l));
    append_text(l, result(l));
    mark_trailing_comment(l);
    terminate(l);
    pending_.push_back(l);
    if (!lo(l).empty()) pending_.push_back(indicator_assignment(lo(l), "%ERROR"));
    if (!eq(l).empty()) pending_.push_back(indicator_assignment(eq(l), "%EOF"));
    write_pending();
  }

  void convert_dsply(conversion_line& l) {
    append_operation(l, !lo(l).empty());
    const bool f1 = !blank(factor1(l)), f2 = !blank(factor2(l)), r = !blank(result(l));
    // Placeholders hold the positions of missing operands. With only a result field ANS the
    // statement is "DSPLY '' ' ' ANS;".
    if (f1)
      append_text(l, factor1(l));
    else if (f2 || r)
      append_text(l, "''");
    if (f2)
      append_text(l, factor2(l));
    else if (r)
      append_text(l, "' '");
    if (r) append_text(l, result(l));
    mark_trailing_comment(l);
    terminate(l);
    pending_.push_back(l);
    if (!lo(l).empty()) pending_.push_back(indicator_assignment(lo(l), "%ERROR"));
    write_pending();
  }

  void convert_shtdn(conversion_line& l) {
    append_text(l, "*IN" + hi(l) + " = %SHTDN;", false);
    mark_trailing_comment(l);
    pending_.push_back(l);
    write_pending();
  }

  void convert_comment(conversion_line& l) {
    int a = 0;
    // While a statement is held, the comment is placed as if it stood among continuation lines,
    // four columns deeper; end_pending() takes that back if the statement ends here.
    if (!pending_.empty())
      a = indent_of(level_) + 5;
    else if (in_block_)
      a = indent_of(level_) + 1;
    std::string text = l.source;
    const std::string tail = text.substr(6);
    text.resize(6);
    // The insertion moves the "*" of column 7 to index a + 7, where the second slash replaces it.
    // In a block at level 1 with step 2, a is 3 and "//" lands at indexes 9 and 10, in line with
    // statements at 7 + 2.
    text += std::string(static_cast<std::size_t>(a + 1), ' ') + tail;
    for (int c = 6; c <= a + 6 && c - 1 < static_cast<int>(text.size()); ++c)
      text[static_cast<std::size_t>(c - 1)] = ' ';
    text[static_cast<std::size_t>(a + 6)] = '/';
    text[static_cast<std::size_t>(a + 7)] = '/';
    l.text = text;
  }

  // ---- Pending list and block ---------------------------------------------

  void queue_or_write(conversion_line& l) {
    // Lines met while a statement is open must wait behind it, or they would be written ahead of
    // it.
    if (!pending_.empty())
      pending_.push_back(l);
    else
      write(l);
  }

  void write_pending() {
    for (const conversion_line& l : pending_) write(l);
    pending_.clear();
  }

  void end_pending() {
    if (pending_.empty()) return;
    // The front is the open statement line; what follows it are comments, blanks and directives
    // queued since, so the ";" belongs on the front.
    terminate(pending_.front());
    for (std::size_t i = 1; i < pending_.size(); ++i) {
      conversion_line& c = pending_[i];
      // Removes the four extra blanks that convert_comment() put in, now that no continuation
      // followed.
      if (c.state == kComment && c.text.size() > 9) c.text.erase(5, 4);
    }
    write_pending();
  }

  void begin_block() {
    if (in_block_) return;
    in_block_ = true;
    write_raw("      /FREE");
  }

  void end_block() {
    if (!in_block_) return;
    in_block_ = false;
    write_raw("      /END-FREE");
  }

  void write(const conversion_line& l) {
    std::string text = l.text;
    if (text.size() < kMinWidth) text.resize(kMinWidth, ' ');
    write_raw(text);
  }

  void write_raw(const std::string& text) { write_(text); }

  // A reference to the caller's function, not a copy: the function must outlive the converter.
  const std::function<void(const std::string&)>& write_;
  int step_;
  // Empty, or headed by a statement line. queue_or_write() adds to it only when it already holds
  // something.
  std::deque<conversion_line> pending_;
  bool in_block_ = false, ctdata_reached_ = false, in_sql_ = false;
  int level_ = 0, next_level_ = 0;
  // The last operation that was not blank or unknown; needed for END after CAS and for closing a
  // CALLP.
  int last_operation_ = 0;
  std::vector<int> nesting_ = std::vector<int>(kNestingDepth, 0);
};

}  // namespace

void convert_to_free_form(const std::function<bool(std::string&)>& read_line,
                          const std::function<void(const std::string&)>& write_line, int indent_step) {
  converter c(write_line, indent_step);
  std::string line;
  while (read_line(line)) c.line(line);
  // Closes what is still held when the input ends, including after a stop.
  c.finish();
}

// Returns 0 when done, 1 when the user stopped it and 2 when the file could not be opened, written
// or committed. After a stop the lines converted so far are still committed.
int convert_calculations(const std::string& path, tele* element, QuilletCONTEXT* context, int selection_only) {
  tele* current = element;
  // -1 means no last line: the whole document is read or, with selection_only, just the one line.
  long end_line = -1;
  if (selection_only) {
    tele* first = nullptr;
    tele* last = nullptr;
    // Without a usable text selection, the line of the given element alone is converted.
    if (edit_query_text_selection(context, &first, nullptr, &last, nullptr) == 0 && first && last) {
      current = first;
      end_line = edit_query_line_number(context, last);
    } else {
      end_line = element ? edit_query_line_number(context, element) : -1;
    }
  } else {
    current = context && context->document ? context->document->head.next : nullptr;
  }
  while (current && edit_is_show_line(current)) current = current->next;

  // The result replaces the file whole (plat::ReplacingFile), so that a
  // failed write never leaves half a file under the name the command opens.
  plat::ReplacingFile file(path);
  std::FILE* out = file.stream();
  if (!out) return 2;
  bool stopped = false, first_output = true, failed = false;
  const auto read_line = [&](std::string& text) -> bool {
    if (context) {
      // The stop flag is requested at the first line read and polled from then on; failing to get
      // it counts as a stop.
      if (!context->stopFlag) {
        if (edit_init_query_stop(&context->stopFlag) != 0) stopped = true;
      } else if (*context->stopFlag) {
        stopped = true;
      }
    }
    if (stopped || !current) return false;
    unsigned short length = 0;
    char* chars = nullptr;
    // A line whose text cannot be fetched is passed on as an empty line rather than ending the
    // input.
    if (edit_query_text(context, current, &length, &chars) != 0 || !chars) length = 0;
    text.assign(chars ? chars : "", length);
    tele* next = current->next;
    while (next && edit_is_show_line(next)) next = next->next;
    // The next element is checked in advance, so the line numbered end_line is the last one
    // delivered.
    if (next && end_line >= 0 && edit_query_line_number(context, next) > end_line) next = nullptr;
    if (selection_only && end_line < 0) next = nullptr;
    current = next;
    return true;
  };
  const auto write_line = [&](const std::string& text) {
    // The newline goes before every line but the first, so the file does not end with one. Errors
    // are only noted here and lead to return code 2, without a commit, once the conversion is
    // through.
    if (!first_output && std::fputc('\n', out) == EOF) failed = true;
    first_output = false;
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) failed = true;
  };
  convert_to_free_form(read_line, write_line, 2);
  if (failed || !file.commit()) return 2;
  return stopped ? 1 : 0;
}

}  // namespace rpgcheck
