/*
 * Copies chosen action subroutines, with the subroutines and procedures they call, from one RPG
 * source into another, and renames windows and parts on the way. A merge reads the source into
 * lines, scans them into items, follows the calls to select what is needed, and then builds the
 * new target in memory before replacing the file. Log lines gather during these steps and are
 * appended to the log file last; if that fails, the target is put back. Renaming in place skips
 * the scan and the files and sends each line of a text through the same line rewriting that
 * copying uses. Both ways share the request, the source lines and the state of a call that spans
 * lines.
 */
#include "gui/partmodel/actionmerge.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/error.h"
#include "platform/win/filedata.h"

namespace {

// Source lines are handled in fixed columns, 1-based as RPG counts them.
// Lengths count the line feed, as the line is read with it.
constexpr std::size_t kLongLine = 80;

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Line ends are stripped along with blanks, because renameParts leaves a carriage return on its
// lines and a name field may reach that far.
std::string rtrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

std::string trim(std::string s) {
  s = rtrim(std::move(s));
  const std::size_t start = s.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : s.substr(start);
}

// Never shortens: a text that is already wide enough comes back whole.
std::string padded(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

// Columns `from` to `to` (1-based, inclusive) of a line; shorter lines give less.
std::string cols(const std::string& line, std::size_t from, std::size_t to) {
  // A line that ends before the first column would make substr throw, so it gives an empty text
  // instead.
  if (line.size() < from) return {};
  return line.substr(from - 1, to - from + 1);
}

// The stored lines have no line feed, so one is added to match the column limits. A line of 79
// characters has length 80.
std::size_t length(const std::string& line) { return line.size() + 1; }

// Puts `text` into columns `from` to `to`, blank-filled, the line widened as needed.
void setCols(std::string& line, std::size_t from, std::size_t to, const std::string& text) {
  // The line must reach the last column before the replace, or the field would not start at its
  // place. Text longer than the field is cut, so the columns behind it never move.
  if (line.size() < to) line.resize(to, ' ');
  line.replace(from - 1, to - from + 1, padded(text.substr(0, to - from + 1), to - from + 1));
}

// Column 6 holds the type; a line too short to have one counts as blank.
char specType(const std::string& line) {
  return line.size() >= 6 ? static_cast<char>(std::toupper(static_cast<unsigned char>(line[5]))) : ' ';
}

bool isComment(const std::string& line) { return length(line) >= 7 && line[6] == '*'; }

// The specification type of a line that takes part in the scan, or 0.
char classified(const std::string& line) {
  // A line of exactly six characters passes the length test, and reading index 6 then gives the
  // string's terminating null, which is neither of the two marks.
  if (length(line) < 7 || line[6] == '*' || line[6] == '/') return 0;
  const char t = specType(line);
  return std::string("CDFHIOP").find(t) != std::string::npos ? t : 0;
}

std::string opcode(const std::string& line) { return upper(trim(cols(line, 26, 35))); }

// C and P are left out: calculation lines are the body itself, and P lines do not stop a
// subroutine scan.
bool endsBody(char type) { return type == 'D' || type == 'F' || type == 'H' || type == 'I' || type == 'O'; }

bool interfaceParameter(const std::string& line) {
  return classified(line) == 'D' && trim(cols(line, 24, 25)).empty();
}

// The line after a procedure interface: its parameters and the comments
// between them; comments after the last parameter belong to what follows.
std::size_t interfaceEndIn(const std::vector<std::string>& source, std::size_t at) {
  // Moves only behind a parameter, never behind a comment. With the interface at 10, parameters at
  // 11 and 13 and comments at 12 and 14, the result is 14.
  std::size_t end = at + 1;
  for (std::size_t i = at + 1; i < source.size(); ++i) {
    if (interfaceParameter(source[i]))
      end = i + 1;
    else if (!isComment(source[i]))
      break;
  }
  return end;
}

// Column 24 tells a beginning P line from an ending one.
bool procedureBegin(const std::string& line) {
  return classified(line) == 'P' && line.size() >= 24 && std::toupper(static_cast<unsigned char>(line[23])) == 'B';
}

// "PART+EVENT+WINDOW" of a BEGACT line.
std::string actionName(std::string line) {
  // Widened first so that a line without a window still gives all three fields; its name then ends
  // in a plus sign, as in "OK+PRESS+".
  if (line.size() < 64) line.resize(64, ' ');
  return upper(rtrim(cols(line, 12, 23))) + "+" + upper(rtrim(cols(line, 36, 49))) + "+" +
         upper(rtrim(cols(line, 50, 63)));
}

// One block of the source that can be copied. block and line are indexes into Merge::source_, and
// the lines between them are comments or lines without a type.
struct Item {
  enum Kind { Action, Subroutine, Procedure, Interface } kind;
  std::string name;
  std::size_t block = 0;  // first line copied: the comments above it, else its own
  std::size_t line = 0;   // its own line
  bool selected = false;
  // The wanted "PART+EVENT+WINDOW" of a selected action; empty for the other kinds.
  std::string newName;
  // Calls that are still to be followed, each name once. close() empties both lists when it
  // handles the item.
  std::vector<std::string> calledSubroutines;
  std::vector<std::string> calledProcedures;
  bool isSubroutine() const { return kind == Action || kind == Subroutine; }
};

Item makeItem(Item::Kind kind, std::string name, std::size_t block, std::size_t line) {
  Item item{kind, std::move(name), block, line, false, {}, {}, {}};
  return item;
}

// A text of the merge log from the part model's resource library.
std::string mergeLogText(int number, const IResourceLibrary& texts) {
  try {
    return texts.loadString(static_cast<unsigned long>(number)).str();
  } catch (const IException&) {
    // Without its library the log still says which text stood there.
    return std::to_string(number);
  }
}

// Serves one run only: source_, items_ and the log text are filled as it works and are not cleared
// for another. The request is held by reference and must outlive it.
class Merge {
public:
  explicit Merge(MergeRequest& request) : r_(request) {}
  int run();
  // The request's renames applied to a whole program source in place.
  std::string renameParts(const std::string& text, std::vector<MergeSelection>& renamed);

private:
  // The log lines are gathered and appended to the log file at the end.
  void log(const std::string& text) { logText_ += text + "\n"; }
  bool appendLog() const;
  int steps();
  std::string text(int number) const { return mergeLogText(number, texts_); }
  // Gives the first item of either kind with that name, so a duplicate further down is not
  // reached. The pointer goes stale when items_ grows.
  Item* find(Item::Kind a, Item::Kind b, const std::string& name) {
    for (auto& item : items_)
      if ((item.kind == a || item.kind == b) && item.name == name) return &item;
    return nullptr;
  }
  void scan();
  std::size_t interfaceEnd(std::size_t at) const { return interfaceEndIn(source_, at); }
  std::size_t scanSubroutine(std::size_t at, std::size_t block);
  std::size_t scanProcedure(std::size_t at, std::size_t block);
  void recordCall(Item* caller, const std::string& line);
  void close();
  int writeTarget();
  void writeSelected(std::string& out, bool interfaces, bool subroutines);
  void copyItem(std::string& out, const Item& item);
  void emit(std::string& out, std::string line, const Item& item, std::size_t& next);
  void rewriteExpression(std::string& out, std::string line);
  std::string message(std::string& line);

  // The new name of the action subroutine of a BEGACT line after the renames
  // ("PART+EVENT+WINDOW", as actionName gives it).
  std::string renamedAction(const std::string& line) const;

  // Also written to: message() adds to the request's message map and advances its next number.
  MergeRequest& r_;
  // A merge renumbers message references and rewrites the expressions of
  // EVAL, IF and WHEN; a rename in place keeps the numbers and rewrites the
  // expressions of every operation that takes one.
  bool inPlace_ = false;
  std::string logText_;
  // The log texts' library, opened on first use and held for the merge.
  IResourceLibrary texts_{"kapectrr"};
  // The target before the merge replaced it (nothing when there was none),
  // put back when the log cannot be written.
  std::optional<std::string> priorTarget_;
  // Set only after the target was written, so that run() does not touch a target this merge left
  // alone.
  bool targetReplaced_ = false;
  std::vector<std::string> source_;
  // In source order, which is also the order within each group in the target.
  std::vector<Item> items_;
  // The state of a %SETATR/%GETATR call that runs over continuation lines.
  struct CallState {
    int step = 0;  // 0 none, 1 after "%", 2 after the name, 3 inside the call
    // Counts the colons seen inside the call: 0 is the window, 1 the part.
    int argument = 0;
    // Stays false when the window is given by something other than a literal; a part is then
    // matched by its name alone.
    bool windowQuoted = false;
    // Kept in upper case and as it was before renaming, since the renames are looked up by the old
    // window.
    std::string window;
  } call_;
};

// ---- scanning the other source

void Merge::scan() {
  std::size_t commentStart = std::string::npos;
  for (std::size_t i = 0; i < source_.size();) {
    const std::string& line = source_[i];
    if (isComment(line)) {
      if (commentStart == std::string::npos) commentStart = i;
      ++i;
      continue;
    }
    const char type = classified(line);
    // A line without a type does not reset commentStart. With comments at 4 and 5, a blank line at
    // 6 and a subroutine at 7, the block starts at 4 and the blank line is copied too.
    if (type == 0) {
      ++i;
      continue;
    }
    const std::size_t block = commentStart == std::string::npos ? i : commentStart;
    // Comments belong to the next typed line only, whether or not it starts an item.
    commentStart = std::string::npos;
    const std::string op = opcode(line);
    if (type == 'C' && length(line) >= 29 && (op.rfind("BEGA", 0) == 0 || op.rfind("BEGS", 0) == 0)) {
      i = scanSubroutine(i, block);
    } else if (type == 'D' && upper(cols(line, 24, 25)) == "PI") {
      items_.push_back(makeItem(Item::Interface, upper(trim(cols(line, 7, 21))), block, i));
      i = interfaceEnd(i);
    } else if (procedureBegin(line)) {
      i = scanProcedure(i, block);
    } else {
      ++i;
    }
  }
}

// Records the subroutine and the calls in its body, and returns the index where scan() goes on.
std::size_t Merge::scanSubroutine(std::size_t at, std::size_t block) {
  const std::string& line = source_[at];
  Item* self = nullptr;
  // An action becomes an item only if the request selects it. The body of any other is still
  // walked to its end, with self null, so that its lines are not taken for something else.
  if (opcode(line).rfind("BEGA", 0) == 0) {
    const std::string name = actionName(line);
    const auto chosen = std::find_if(r_.selection.begin(), r_.selection.end(),
                                     [&](const MergeSelection& s) { return upper(s.oldName) == name; });
    if (chosen != r_.selection.end()) {
      items_.push_back(makeItem(Item::Action, name, block, at));
      items_.back().selected = true;
      items_.back().newName = upper(chosen->newName);
      self = &items_.back();
    }
  } else {
    items_.push_back(makeItem(Item::Subroutine, upper(trim(cols(line, 12, 25))), block, at));
    self = &items_.back();
  }
  // The calls are recorded through an index, as a pointer into items_ would not survive an
  // insertion.
  const std::size_t index = self ? static_cast<std::size_t>(self - items_.data()) : 0;
  std::size_t i = at + 1;
  for (; i < source_.size(); ++i) {
    const std::string& body = source_[i];
    const char type = classified(body);
    // The line that cuts the body short is not consumed: scan() looks at it again, since it may
    // start an interface.
    if (endsBody(type)) return i;
    if (type != 'C') continue;
    const std::string op = opcode(body);
    if (op == "ENDACT" || op == "ENDSR") return i + 1;
    if (self && length(body) > 29) recordCall(&items_[index], body);
  }
  return i;
}

std::size_t Merge::scanProcedure(std::size_t at, std::size_t block) {
  items_.push_back(makeItem(Item::Procedure, upper(trim(cols(source_[at], 7, 21))), block, at));
  const std::size_t index = items_.size() - 1;
  std::size_t i = at + 1;
  for (; i < source_.size(); ++i) {
    const std::string& body = source_[i];
    const char type = classified(body);
    // A P line ends the procedure and is consumed; an O line is left for scan(). An interface
    // inside the procedure is passed over here and so gets no item of its own, but is copied with
    // the body.
    if (type == 'P') return i + 1;
    if (type == 'O') return i;
    if (type == 'C' && length(body) >= 30) recordCall(&items_[index], body);
  }
  return i;
}

// Notes a call made by an EXSR, CAS or CALLP line; other operations are ignored. Each of the three
// keeps the called name in a different place.
void Merge::recordCall(Item* caller, const std::string& line) {
  const std::string op = opcode(line);
  std::string name;
  bool subroutine = true;
  if (op == "EXSR") {
    name = upper(rtrim(cols(line, 36, 49)));
  } else if (op.rfind("CAS", 0) == 0) {
    name = upper(rtrim(cols(line, 50, 63)));
  } else if (op == "CALLP") {
    subroutine = false;
    // The name follows in free form from column 36 and ends at a parenthesis, a blank or the
    // line's end: "calc(x:y)" gives CALC.
    const std::string rest = line.size() >= 36 ? line.substr(35) : std::string();
    const std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string::npos) return;
    const std::size_t end = std::min(rest.find_first_of("( \r\n", start), rest.size());
    name = upper(rest.substr(start, end - start));
    // Procedure names are read from columns 7 to 21, so one of 16 or more characters could match
    // no item.
    if (name.size() >= 16) return;
  } else {
    return;
  }
  if (name.empty()) return;
  Item* called = subroutine ? find(Item::Action, Item::Subroutine, name) : find(Item::Procedure, Item::Procedure, name);
  // A called item that was already scanned can be selected at once. One further down is not in
  // items_ yet, so its name is listed for close().
  if (caller->selected && called) {
    called->selected = true;
    return;
  }
  auto& list = subroutine ? caller->calledSubroutines : caller->calledProcedures;
  if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

// Spreads the selection along the calls until a pass finds no selected item with calls left. An
// item selected by a later one needs another pass: if B stands before A and A calls B, the first
// pass selects B and the second follows B's calls.
void Merge::close() {
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (!items_[i].selected || items_[i].kind == Item::Interface) continue;
      // Taking the lists out means each is followed once, which ends the loop even when
      // subroutines call each other in a circle.
      const auto subs = std::move(items_[i].calledSubroutines);
      const auto procs = std::move(items_[i].calledProcedures);
      items_[i].calledSubroutines.clear();
      items_[i].calledProcedures.clear();
      if (!subs.empty() || !procs.empty()) changed = true;
      for (const auto& name : procs)
        if (Item* p = find(Item::Procedure, Item::Procedure, name)) p->selected = true;
      for (const auto& name : subs) {
        if (Item* s = find(Item::Action, Item::Subroutine, name))
          s->selected = true;
        else
          log("      " + text(kMergeLogSubroutineMissing) + "  " + name);
      }
    }
  }
  // Interfaces are never selected by a call; they follow the procedure of the same name, so this
  // must wait until the selection is final.
  for (auto& item : items_)
    if (item.kind == Item::Interface && find(Item::Procedure, Item::Procedure, item.name) &&
        find(Item::Procedure, Item::Procedure, item.name)->selected)
      item.selected = true;
}

// ---- copying

void Merge::writeSelected(std::string& out, bool interfaces, bool subroutines) {
  // With interfaces set, the other flag has no effect. Otherwise it chooses between actions with
  // subroutines and procedures, so three calls cover every kind.
  for (const auto& item : items_) {
    if (!item.selected) continue;
    const bool take = interfaces ? item.kind == Item::Interface
                                 : (subroutines ? item.isSubroutine() : item.kind == Item::Procedure);
    if (take) copyItem(out, item);
  }
}

void Merge::copyItem(std::string& out, const Item& item) {
  if (item.kind == Item::Action || item.kind == Item::Subroutine) {
    log("    " + padded(text(item.kind == Item::Action ? kMergeLogActionCopied : kMergeLogSubroutineCopied), 32) +
        "  " + item.name);
  } else if (item.kind == Item::Procedure) {
    log("    " + padded(text(kMergeLogProcedureCopied), 32) + "  " + item.name);
  }
  std::size_t i = item.block;
  for (; i < item.line; ++i) out += source_[i] + "\n";  // the comments above it
  if (item.kind == Item::Interface) {
    for (const std::size_t end = interfaceEnd(i); i < end; ++i) out += source_[i] + "\n";
    return;
  }
  // emit() may write several lines for one, and moves next past them. The loop goes on from next,
  // as counting by one would copy continuation lines twice.
  std::size_t next = i + 1;
  emit(out, source_[i], item, next);
  for (i = next; i < source_.size(); i = next) {
    const std::string& line = source_[i];
    const char type = classified(line);
    next = i + 1;
    emit(out, line, item, next);
    if (item.isSubroutine()) {
      const std::string op = type == 'C' ? opcode(line) : std::string();
      if (op == "ENDACT" || op == "ENDSR" || endsBody(type)) return;
    } else if ((type == 'P' && !procedureBegin(line)) || type == 'O') {
      return;
    }
  }
}

// Writes one copied line, rewriting C lines; `next` moves past the
// continuation lines an expression took along.
void Merge::emit(std::string& out, std::string line, const Item& item, std::size_t& next) {
  if (classified(line) != 'C' || length(line) < 28) {
    out += line + "\n";
    return;
  }
  // Kept with its trailing blanks for the tests below: "IF  " must not match IFEQ, nor "DOW "
  // match DOWEQ, whose factors stand in fixed columns.
  const std::string op = upper(cols(line, 26, 31));
  const std::string op6 = rtrim(op);
  if (op6 == "SETATR" || op6 == "GETATR") {
    const std::string factor = trim(cols(line, 12, 25));
    if (factor.size() >= 2 && factor.front() == '\'' && factor.back() == '\'') {
      const std::string name = upper(factor.substr(1, factor.size() - 2));
      // The first rename that fits wins, and within one rename the window is tried before the
      // part. MAIN renamed to ORDERS writes 'ORDERS' and six blanks into the 14 columns.
      for (const auto& r : r_.renames) {
        std::string renamed;
        if (upper(r.oldWindow) == name) {
          renamed = r.newWindow;
        } else if (upper(r.oldPart) == name) {
          renamed = r.newPart;
        } else {
          continue;
        }
        if (upper(renamed) != name) setCols(line, 12, 25, "'" + renamed + "'");
        break;
      }
    }
  } else if (op6 == "BEGACT" && item.kind == Item::Action && !item.newName.empty() && item.newName != item.name) {
    // A field missing from the new name stays empty and blanks its columns: "OK+PRESS" clears the
    // window in columns 50 to 63.
    std::string parts[3];
    std::stringstream names(item.newName);
    for (auto& p : parts) std::getline(names, p, '+');
    const bool shortLine = line.size() < 63;
    setCols(line, 12, 25, parts[0]);
    setCols(line, 36, 49, parts[1]);
    setCols(line, 50, 63, parts[2]);
    if (shortLine) line.resize(63);
    log("      " + padded(text(kMergeLogActionRenamed), 30) + "  " + item.newName);
  } else if (op6 == "DSPLY" && !inPlace_) {
    if (upper(cols(line, 12, 15)) == "*MSG") log(message(line));
  } else if (op.rfind("EVAL", 0) == 0 || op.rfind("IF  ", 0) == 0 || op.rfind("WHEN", 0) == 0 ||
             (inPlace_ && (op.rfind("DOW ", 0) == 0 || op.rfind("DOU ", 0) == 0 || op.rfind("ELSEIF", 0) == 0))) {
    // Starts each expression afresh, so that a call left open by an earlier one cannot colour its
    // literals.
    call_ = {};
    rewriteExpression(out, line);
    while (next < source_.size()) {
      const std::string& more = source_[next];
      // Decides whether the next line still belongs to the expression. Comments and blank lines
      // are copied and passed over; a C line does if its first text stands behind column 35. Text
      // at column 36 has index 29 here, and 29 + 7 is 36.
      const std::string after6 = more.size() > 6 ? more.substr(6) : std::string();
      const std::size_t firstText = after6.find_first_not_of(" \r\n");
      if (length(more) <= 5 || isComment(more) ||
          ((specType(more) == 'C' || specType(more) == ' ') && firstText == std::string::npos)) {
        out += more + "\n";
      } else if (specType(more) == 'C' && firstText + 7 > 35) {
        rewriteExpression(out, more);
      } else {
        break;
      }
      ++next;
    }
    // The line and its continuations are already in out, so the common write at the end must be
    // skipped.
    return;
  }
  out += line + "\n";
}

std::string Merge::renamedAction(const std::string& line) const {
  std::string parts[3];
  std::stringstream names(actionName(line));
  for (auto& p : parts) std::getline(names, p, '+');
  std::string part = parts[0], window = parts[2];
  // The part by its window, or by its name alone when the line names none.
  for (const auto& r : r_.renames)
    if (upper(r.oldPart) == parts[0] && (parts[2].empty() || upper(r.oldWindow) == parts[2])) {
      part = upper(r.newPart);
      break;
    }
  // A separate pass, as a window's rename holds for parts that keep their name. With MAIN renamed
  // to ORDERS, "CANCEL+PRESS+MAIN" becomes "CANCEL+PRESS+ORDERS".
  for (const auto& r : r_.renames)
    if (!parts[2].empty() && upper(r.oldWindow) == parts[2]) {
      window = upper(r.newWindow);
      break;
    }
  return part + "+" + parts[1] + "+" + window;
}

// Runs every line through emit() without scanning or selecting, and reports the changed action
// names in `renamed`. The log lines gathered on the way are not written. Each line ends in a line
// feed in the result, even if the text's last one had none.
std::string Merge::renameParts(const std::string& text, std::vector<MergeSelection>& renamed) {
  inPlace_ = true;
  {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) source_.push_back(line);
  }
  // A subroutine's name drops the empty fields at its end.
  auto named = [](std::string name) {
    while (!name.empty() && name.back() == '+') name.pop_back();
    return name;
  };
  std::string out;
  for (std::size_t i = 0, next = 0; i < source_.size(); i = next) {
    next = i + 1;
    const std::string& line = source_[i];
    // A nameless subroutine item keeps emit() from touching a BEGACT line; only the action item
    // made below carries a new name.
    Item item = makeItem(Item::Subroutine, std::string(), i, i);
    if (classified(line) == 'C' && opcode(line) == "BEGACT") {
      item = makeItem(Item::Action, actionName(line), i, i);
      item.newName = renamedAction(line);
      if (item.newName != item.name) renamed.push_back({named(item.name), named(item.newName)});
    }
    emit(out, line, item, next);
  }
  return out;
}

// Gives the message its number in the target and returns the log entry. An old number maps to the
// same new one throughout the request. With 0012 unknown and 57 next, the line gets 0057, the log
// shows both, and 58 is next.
std::string Merge::message(std::string& line) {
  const std::string old = cols(line, 16, 19);
  const long number = std::strtol(old.c_str(), nullptr, 10);
  long renumbered = 0;
  const auto known = std::find_if(r_.messageMap.begin(), r_.messageMap.end(),
                                  [&](const std::pair<long, long>& m) { return m.first == number; });
  if (known != r_.messageMap.end()) {
    renumbered = known->second;
  } else {
    renumbered = r_.nextMessageNumber++;
    r_.messageMap.emplace_back(number, renumbered);  // a shortage throws and fails the merge
  }
  std::string entry = "      " + padded(text(kMergeLogMessageReference), 30) + "  *MSG" + old;
  if (renumbered != number) {
    char digits[16];
    // The precision pads with zeros to four digits, the width of the field.
    std::snprintf(digits, sizeof digits, "%.04ld", renumbered);
    setCols(line, 16, 19, digits);
    entry += std::string(" -> *MSG") + digits;
  }
  return entry;
}

// Renames the window and part literals of %SETATR and %GETATR calls in the
// extended Factor 2, from column 36; a literal that grows past column 80
// goes on a continuation line.
void Merge::rewriteExpression(std::string& out, std::string line) {
  const std::string upperLine = upper(line.substr(std::min<std::size_t>(35, line.size()), kLongLine - 35));
  // Only a line that starts outside a call can be skipped this way. A continuation may hold just
  // the literals, without the function's name.
  if (call_.step == 0 && upperLine.find("%SETATR") == std::string::npos &&
      upperLine.find("%GETATR") == std::string::npos) {
    out += line + "\n";
    return;
  }
  auto nameChar = [](char c, bool first) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '#' || c == '$' || c == '@' ||
           (!first && (std::isdigit(static_cast<unsigned char>(c)) || c == '_'));
  };
  std::size_t p = 35;
  while (p < line.size()) {
    const char c = line[p];
    if (c == ' ' || c == '\r' || c == '\n') {
      ++p;
      continue;
    }
    if (c == '%') {
      call_ = {};
      call_.step = 1;
      ++p;
    } else if (nameChar(c, true)) {
      std::size_t q = p + 1;
      while (q < line.size() && nameChar(line[q], false)) ++q;
      const std::string name = upper(line.substr(p, q - p));
      // Only %SETATR or %GETATR directly before a parenthesis opens a call. Other names reset the
      // state, except inside a call, where they may stand as arguments.
      if (call_.step == 1 && (name == "SETATR" || name == "GETATR"))
        call_.step = 2;
      else if (call_.step != 3)
        call_ = {};
      p = q;
    } else if (c == '(') {
      call_.step = call_.step == 2 ? 3 : 0;
      ++p;
    } else if (c == ':') {
      if (call_.step == 3) ++call_.argument;
      ++p;
    } else if (c == '\'') {
      const std::size_t close = line.find('\'', p + 1);
      if (close == std::string::npos) {
        call_ = {};
        break;  // unterminated
      }
      const std::string literal = upper(line.substr(p + 1, close - p - 1));
      std::string renamed;
      if (call_.step == 3 && literal.size() <= 10 && call_.argument <= 1) {
        for (const auto& r : r_.renames) {
          if (call_.argument == 0 && upper(r.oldWindow) == literal) {
            renamed = r.newWindow;
            break;
          }
          // With a quoted window, the part must belong to that window, so equal part names on
          // other windows stay as they are.
          if (call_.argument == 1 && upper(r.oldPart) == literal &&
              (!call_.windowQuoted || upper(r.oldWindow) == call_.window)) {
            renamed = r.newPart;
            break;
          }
        }
        if (call_.argument == 0) {
          call_.windowQuoted = true;
          call_.window = literal;
        }
      }
      if (renamed.empty() || upper(renamed) == literal) {
        p = close + 1;
        continue;
      }
      if (renamed.size() <= literal.size()) {
        // The gap is filled behind the closing quote, so the rest of the line keeps its columns:
        // 'MAIN' becomes 'WIN' and one blank.
        line.replace(p + 1, close - p, renamed + "'" + std::string(literal.size() - renamed.size(), ' '));
        p = close + 1;
        continue;
      }
      std::string grown = line.substr(0, p + 1) + renamed + "'" + line.substr(close + 1);
      // As the length counts the line feed, a grown line may hold up to 78 characters. The text
      // behind the literal moves right, and p goes on after the new closing quote.
      if (length(grown) < kLongLine) {
        p += renamed.size() + 2;
        line = grown;
        continue;
      }
      // Too long: end the line after the new literal and carry the rest
      // over, at the column where it stood.
      const std::string rest = line.substr(close + 1);
      out += line.substr(0, p + 1) + renamed + "'\n";
      // The loop goes on in the new line with call_ unchanged, so a part after a carried window is
      // still found. With the closing quote at index 69, C and 64 blanks follow the five blanks,
      // and the rest starts at index 70.
      line = std::string(5, ' ') + "C" + std::string(close + 1 - 6, ' ') + rest;
      p = close + 1;
    } else {
      if (call_.step != 3 || c == ')') call_ = {};
      ++p;
    }
  }
  out += line + "\n";
}

// ---- writing the target

int Merge::writeTarget() {
  std::string out;
  std::string existing;
  try {
    existing = plat::readFileBytes(r_.targetFile);
  } catch (const plat::Error& e) {
    // Only a target that is not there is created; one that cannot be read
    // stays as it is, and the merge fails.
    std::error_code ec;
    if (std::filesystem::status(r_.targetFile, ec).type() != std::filesystem::file_type::not_found) {
      log(text(kMergeLogWriteFailed) + "  " + r_.targetFile + ": " + e.what());
      return kMergeNotWritten;
    }
    // The copied items are logged after the creation, and only when it worked.
    const std::size_t mark = logText_.size();
    // Interfaces come first, then actions and subroutines, then procedures, the same order as in a
    // target that exists.
    writeSelected(out, true, false);
    writeSelected(out, false, true);
    writeSelected(out, false, false);
    const std::string copied = logText_.substr(mark);
    // Takes the copy entries out again, so that a failed creation logs no items as copied.
    logText_.resize(mark);
    try {
      plat::replaceFile(r_.targetFile, out);
    } catch (const plat::Error&) {
      log(text(kMergeLogTargetNotCreated) + "  " + r_.targetFile);
      return kMergeNotWritten;
    }
    targetReplaced_ = true;
    log("    " + text(kMergeLogTargetCreated) + "  " + r_.targetFile);
    logText_ += copied;
    return kMergeDone;
  }
  std::vector<std::string> target;
  {
    std::istringstream in(existing);
    for (std::string line; std::getline(in, line);) target.push_back(line);
  }
  bool interfacesDone = false;
  std::size_t i = 0;
  for (; i < target.size(); ++i) {
    const char type = classified(target[i]);
    if (!interfacesDone && (type == 'I' || type == 'C')) {
      writeSelected(out, true, false);
      interfacesDone = true;
    }
    if (type == 'O' || type == 'P') break;
    out += target[i] + "\n";
  }
  if (!interfacesDone) writeSelected(out, true, false);
  writeSelected(out, false, true);
  writeSelected(out, false, false);
  for (; i < target.size(); ++i) out += target[i] + "\n";
  // The merged source replaces the target only once it is written whole.
  try {
    plat::replaceFile(r_.targetFile, out);
  } catch (const plat::Error& e) {
    log(text(kMergeLogWriteFailed) + "  " + r_.targetFile + ": " + e.what());
    return kMergeNotWritten;
  }
  priorTarget_ = existing;
  targetReplaced_ = true;
  return kMergeDone;
}

// Writes the earlier log and the gathered lines back as one file. False makes run() take the
// target back.
bool Merge::appendLog() const {
  std::string earlier;
  try {
    earlier = plat::readFileBytes(r_.logFile);
  } catch (const plat::Error&) {
  }
  try {
    plat::replaceFile(r_.logFile, earlier + logText_);
  } catch (const plat::Error&) {
    return false;
  }
  return true;
}

// A merge whose log cannot be written fails, and a target it replaced gets
// its earlier bytes back: the log is the only record of what was renamed.
int Merge::run() {
  if (r_.selection.empty()) return kMergeDone;
  int result = steps();
  if (!appendLog()) {
    if (targetReplaced_) {
      std::error_code ec;
      try {
        // Without earlier bytes the target was created by this merge, so it is removed. A failure
        // here is swallowed, and the result is kMergeNotWritten either way.
        if (priorTarget_)
          plat::replaceFile(r_.targetFile, *priorTarget_);
        else
          std::filesystem::remove(r_.targetFile, ec);
      } catch (const plat::Error&) {
      }
    }
    result = kMergeNotWritten;
  }
  return result;
}

// Reads, scans, selects and writes in that order. Every outcome, failures included, leaves its
// lines in logText_ for run() to append.
int Merge::steps() {
  log("");
  log(text(kMergeLogHeading) + "\n");
  try {
    std::string bytes;
    try {
      bytes = plat::readFileBytes(r_.sourceFile);
    } catch (const plat::Error&) {
      log(text(kMergeLogNoSource) + "  " + r_.sourceFile);
      return kMergeNoSource;
    }
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
      // Carriage returns are dropped here, so copied lines end in a plain line feed.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      source_.push_back(line);
    }
    scan();
    // Without an action or subroutine there is nothing to start from: the merge counts as done and
    // the target stays untouched.
    if (std::none_of(items_.begin(), items_.end(), [](const Item& i) { return i.isSubroutine(); })) return kMergeDone;
    close();
    return writeTarget();
  } catch (const std::bad_alloc&) {
    log(text(kMergeLogNoMemory));
    return kMergeNotWritten;
  }
}

}  // namespace

// The request comes back with its message map and next number updated, so passing it again keeps
// the numbering consistent.
int mergeActionSubroutines(MergeRequest& request) {
  Merge merge(request);
  return merge.run();
}

// Needs only the renames; the rest of the request keeps its defaults. New entries are added behind
// those already in `renamed`.
std::string renamePartsInSource(const std::string& text, const std::vector<MergeRename>& renames,
                                std::vector<MergeSelection>& renamed) {
  MergeRequest request;
  request.renames = renames;
  return Merge(request).renameParts(text, renamed);
}
