// The editor's command language: a command word, a blank and its operands.
// Words match without case. Every failure returns a negative code of
// editorcore.h and shows its message on the message line.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <utility>

#include "editor/editor.h"
#include "editor/shellrun.h"

namespace editor {

namespace {

std::string trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  const std::size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

// A whole non-negative number, or nothing.
std::optional<long> number(const std::string& text) {
  long value = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || p != end || value < 0) return std::nullopt;
  return value;
}

// A count operand: absent (or VISIBLE: every line is visible) is 1.
std::optional<long> count(const std::string& text) {
  if (trim(text).empty() || upper(trim(text)) == "VISIBLE") return 1;
  return number(trim(text));
}

Line* nextText(Line* line) {
  for (tele* e = line ? line->next : nullptr; e; e = e->next)
    if (!static_cast<Line*>(e)->show) return static_cast<Line*>(e);
  return nullptr;
}

Line* prevText(Line* line) {
  if (!line) return nullptr;
  for (tele* e = line->prev; e && e != &line->doc->rec.head; e = static_cast<Line*>(e)->prev)
    if (!static_cast<Line*>(e)->show) return static_cast<Line*>(e);
  return nullptr;
}

// The load options of LX that a document keeps: "/SOSI mode" and "/PF format"
// (what its "SOSI" and "PREFIXFORMAT" answer).
struct LoadOptions {
  std::string sosi;
  std::string prefixFormat;
};

// The file operand of LX, SAVE, LOAD and GET among their options: "/ST type"
// (source type), "/DT profile" or "/L profile" (language profile) and the
// load options kept before or after it; "/V" (browse: a document it opens is
// read-only); "/F" (SAVE: replace a file the user may not write); "/O", "/NFL" and the other load and save options with a value
// ("/PT", "/LB", "/BIDI", "/N") are accepted without effect here. Any other
// word is the file (a name may start with "/"). Gives an error text, or "".
std::string fileOperand(const std::string& rest, std::string& file, std::string* type = nullptr,
                        std::string* docType = nullptr, bool* browse = nullptr, LoadOptions* load = nullptr,
                        bool* force = nullptr) {
  const std::vector<std::string> w = splitWords(rest);
  for (std::size_t i = 0; i < w.size(); ++i) {
    const std::string u = upper(w[i]);
    if ((u == "/ST" && type) || ((u == "/DT" || u == "/L") && docType) || ((u == "/SOSI" || u == "/PF") && load)) {
      if (i + 1 >= w.size())
        return w[i] + (u == "/ST" ? " needs a source type" : u == "/SOSI" ? " needs a mode"
                       : u == "/PF" ? " needs a format" : " needs a language profile");
      *(u == "/ST" ? type : u == "/SOSI" ? &load->sosi : u == "/PF" ? &load->prefixFormat : docType) = w[++i];
    } else if (u == "/PF" || u == "/PT" || u == "/LB" || u == "/SOSI" || u == "/BIDI" || u == "/N") {
      ++i;
    } else if (u == "/V") {
      if (browse) *browse = true;
    } else if (u == "/F" && force) {
      *force = true;
    } else if (u != "/O" && u != "/NFL" && file.empty()) {
      file = w[i];
    }
  }
  return {};
}

bool sameName(const std::string& docName, const std::string& wanted) {
  if (upper(docName) == upper(wanted)) return true;
  if (wanted.find('/') != std::string::npos) return false;
  const std::size_t slash = docName.rfind('/');
  return upper(docName.substr(slash == std::string::npos ? 0 : slash + 1)) == upper(wanted);
}

}  // namespace

int Editor::execute(View* view, Line* element, const std::string& text) {
  const std::string t = trim(text);
  if (t.empty()) return kEditOk;
  const std::size_t blank = t.find(' ');
  const std::string word = upper(t.substr(0, blank));
  const std::string rest = blank == std::string::npos ? std::string() : trim(t.substr(blank + 1));
  ++depth_;
  beginUndoGroup();  // a command's edits undo together
  int rc;
  try {
    rc = executeWord(view, element, word, rest, t);
  } catch (const std::exception& e) {
    rc = fail(view, kEditBadOperand, word, e.what());
  }
  endUndoGroup();
  --depth_;
  runPosted();
  if (depth_ == 0) stopFlag_ = 0;  // a stop asked for ends with the command it stopped
  notify();
  return rc;
}

int Editor::executeWord(View* view, Line* element, const std::string& word, const std::string& rest,
                        const std::string& text) {
  // "SET SYNONYM.QUIT QQUIT" makes QUIT run QQUIT ("LXQUILLET QUIT" runs QUIT itself).
  // The word LXQUILLET hands on is run as itself (once: what it runs in turn sees synonyms again).
  const bool builtIn = std::exchange(ownCommand_, false) || upper(text.substr(0, 9)) == "LXQUILLET";
  if (auto it = globals.find("SYNONYM." + word); !builtIn && it != globals.end() && upper(it->second) != word) {
    const std::string to = it->second;
    const std::size_t blank = to.find(' ');
    const std::string toWord = upper(to.substr(0, blank));
    const std::string toRest = blank == std::string::npos ? rest : to.substr(blank + 1) + (rest.empty() ? "" : " " + rest);
    if (!globals.count("SYNONYM." + toWord)) return executeWord(view, element, toWord, toRest, text);
  }
  auto needView = [&]() { return view != nullptr; };
  Line* at = view ? (element ? element : view->cursor) : nullptr;
  auto writable = [&]() { return !(view->doc->readOnly || view->doc->locks > 0); };

  if (word == "SET") return setCommand(view, element, at, rest, text);
  if (word == "MSG") {
    showMessage(view, rest);
    return kEditOk;
  }
  if (word == "SSHOW") return kEditOk;
  if (word == "READONLY") {
    if (!needView()) return fail(view, kEditNoDocument);
    const std::string v = upper(rest);
    if (v != "ON" && v != "OFF") return fail(view, kEditBadOperand, "READONLY", "ON or OFF expected");
    view->doc->readOnly = v == "ON";
    return kEditOk;
  }
  if (word == "INSERT" || word == "ADD") {
    if (!needView()) return fail(view, kEditNoDocument);
    if (!writable()) return fail(view, kEditReadOnly, view->doc->name);
    long n = 1;
    if (word == "ADD") {
      auto c = count(rest);
      if (!c || *c > 100000) return fail(view, kEditBadOperand, "ADD", "not a line count: " + rest);
      n = *c;
    }
    // The inserted text keeps its leading blanks: only one blank follows the word.
    const std::size_t blank = text.find(' ');
    std::string line = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    if (static_cast<long>(line.size()) > view->doc->textLimit) {  // LIMITERROR: refuse, cut or keep
      const std::string how = query(view, nullptr, "LIMITERROR");
      if (how == "TRUNCATE")
        line.resize(static_cast<std::size_t>(view->doc->textLimit));
      else if (how != "IGNORE")
        return fail(view, kEditBadOperand, word,
                    "the line is longer than the text limit " + std::to_string(view->doc->textLimit));
    }
    Line* after = at;
    for (long i = 0; i < n; ++i) after = userInsertLine(view, after, word == "INSERT" ? line : std::string());
    if (after) view->cursor = after;
    return kEditOk;
  }
  if (word == "DELETE") {
    if (!needView()) return fail(view, kEditNoDocument);
    if (!writable()) return fail(view, kEditReadOnly, view->doc->name);
    auto c = count(rest);
    if (!c) return fail(view, kEditBadOperand, "DELETE", "not a line count: " + rest);
    Line* line = at && at->show ? at->anchor : at;
    for (long i = 0; i < *c && line; ++i) {
      Line* next = nextText(line);
      userDeleteLine(view, line);
      line = next;
    }
    return kEditOk;
  }
  if (word == "NEXT" || word == "PREV") {
    if (!needView()) return fail(view, kEditNoDocument);
    auto c = count(rest);
    if (!c) return fail(view, kEditBadOperand, word, "not a line count: " + rest);
    Line* line = at;
    for (long i = 0; i < *c; ++i) {
      Line* to = word == "NEXT" ? nextText(line) : prevText(line);
      while (to && !view->shows(to)) to = word == "NEXT" ? nextText(to) : prevText(to);  // filtered out
      if (!to) return fail(view, kEditNotFound, word == "NEXT" ? "a line below" : "a line above");
      line = to;
    }
    view->cursor = line;
    return kEditOk;
  }
  if (word == "FIND") {
    if (!needView()) return fail(view, kEditNoDocument);
    const std::vector<std::string> w = splitWords(rest);
    if (w.empty()) return fail(view, kEditBadOperand, "FIND", "nothing to find");
    const std::string kind = upper(w[0]);
    if ((kind == "LINE" || kind == "ELEMENT") && w.size() == 2) {
      auto n = number(w[1]);
      if (!n) return fail(view, kEditBadOperand, "FIND " + kind, "not a number: " + w[1]);
      Line* line = nullptr;
      if (kind == "LINE") {
        line = view->doc->textLine(*n);
      } else {
        long i = 0;
        for (tele* e = view->doc->rec.head.next; e; e = e->next)
          if (++i == *n) line = static_cast<Line*>(e);
      }
      if (!line) return fail(view, kEditNotFound, kind + " " + w[1]);
      view->cursor = line;
      view->column = 1;
      return kEditOk;
    }
    // A text: forward from the cursor, without case, round the end.
    lastFind_ = rest.front() == '"' && w.size() == 1 ? w[0] : rest;
    if (at != view->cursor) view->column = 1;
    view->cursor = at;
    return findText(view, lastFind_, false);
  }
  if (word == "GODOC") {
    std::vector<std::string> w = splitWords(rest);
    // NOACT asks whether a document is open (a reader that would take the
    // editor's copy of a member): one that is not is no news to the user,
    // so the message line is left as it was.
    const bool probe = !w.empty() && upper(w[0]) == "NOACT";
    if (probe) w.erase(w.begin());
    if (w.size() < 2) return fail(view, kEditBadOperand, "GODOC", "FIND name or DOCNUM number expected");
    const std::string how = upper(w[0]);
    auto notFound = [&](const std::string& what) { return probe ? kEditNotFound : fail(view, kEditNotFound, what); };
    if (how == "FIND") {
      std::string name = w[1];
      for (std::size_t i = 2; i < w.size(); ++i) name += " " + w[i];
      for (const auto& v : views_)
        if (sameName(v->doc->name, name) && !v->closing) {
          setCurrent(v.get());
          return kEditOk;
        }
      return notFound(name);
    }
    if (how == "DOCNUM") {
      auto n = number(w[1]);
      if (!n) return fail(view, kEditBadOperand, "GODOC DOCNUM", "not a number: " + w[1]);
      for (const auto& v : views_)
        if (v->doc->rec.number == *n && !v->closing) {
          setCurrent(v.get());
          return kEditOk;
        }
      return notFound("document " + w[1]);
    }
    return fail(view, kEditBadOperand, "GODOC", "FIND name or DOCNUM number expected");
  }
  if (word == "LX" || word == "L" || word == "EDIT") {
    std::string file, type, docType;
    LoadOptions load;
    bool browse = false;
    if (std::string error = fileOperand(rest, file, &type, &docType, &browse, &load); !error.empty())
      return fail(view, kEditBadOperand, word, error);
    // Two double quotes: a new document of no file.
    if (file.empty() && trim(rest).rfind("\"\"", 0) == 0 && (trim(rest).size() == 2 || trim(rest)[2] == ' ')) {
      open(std::string(), {}, type, docType);
      if (browse) current_->doc->readOnly = true;
      return kEditNewDocument;
    }
    if (file.empty()) return fail(view, kEditBadOperand, word, "a file name is missing");
    const int rc = openFile(file, type, docType);
    if (rc == kEditNewDocument || rc == kEditLoaded) {
      if (browse) current_->doc->readOnly = true;
      current_->doc->sosi = upper(load.sosi);
      current_->doc->prefixFormat = load.prefixFormat;
      // A new document loaded with a prefix format carries the prefix from its first line on.
      if (!load.prefixFormat.empty() && current_->doc->textLines().empty()) current_->doc->prefixed = true;
    }
    return rc;
  }
  if (word == "LOAD" || word == "GET") {  // the file's lines go below the cursor line
    if (!needView()) return fail(view, kEditNoDocument);
    if (!writable()) return fail(view, kEditReadOnly, view->doc->name);
    std::string file;
    fileOperand(rest, file);
    if (file.empty()) return fail(view, kEditBadOperand, word, "a file name is missing");
    std::vector<std::string> lines;
    if (!readLines(file, lines)) return fail(view, kEditFileError, file, "cannot be read");
    Line* after = at;
    for (const std::string& line : lines) after = userInsertLine(view, after, line);
    return kEditOk;
  }
  if (word == "SAVE") {  // "/F": replace a file the user may not write
    // A document an extension attached its record to saves through it
    // ("DOCSAVE", e.g. "MERROW S": a host member goes back to the host);
    // the extension's own write comes as "LXQUILLET SAVE".
    if (!builtIn && rest.empty() && view && view->doc->fileData)
      if (const std::string through = query(view, nullptr, "DOCSAVE"); !through.empty())
        return execute(view, element, through);
    std::string file;
    bool force = false;
    fileOperand(rest, file, nullptr, nullptr, nullptr, nullptr, &force);
    return save(view, file, force);
  }
  if (word == "TRIGGER") {  // TRIGGER FULLPARSE: every line goes to the plug-in again
    if (!needView()) return fail(view, kEditNoDocument);
    if (upper(rest) != "FULLPARSE") return fail(view, kEditBadOperand, "TRIGGER", "FULLPARSE expected");
    for (Line* l : view->doc->textLines())
      if (l->pending.empty()) l->pending = "CHANGE";
    runPending(view);
    return kEditOk;
  }
  if (word == "QUIT" || word == "QQUIT") {
    // With no document left open it ends the editor.
    if (!needView()) {
      exitRequested_ = true;
      return kEditOk;
    }
    if (word == "QUIT" && view->doc->unsavedChanges()) return fail(view, kEditModified, view->doc->name);
    // A plug-in may be running for this view: it closes once every call has
    // returned; another view is current from now on.
    view->closing = true;
    if (current_ == view) {
      current_ = nullptr;
      for (const auto& v : views_)
        if (!v->closing) current_ = v.get();
    }
    if (std::none_of(views_.begin(), views_.end(), [](const auto& v) { return !v->closing; })) exitRequested_ = true;
    defer([this, view] {
      if (viewOfHandle(view)) close(view);
    });
    return kEditOk;
  }
  if (word == "MARK") return markCommand(view, at, rest);
  if (word == "EMSG") {  // EMSG D: the lines "SET SHOW ON" made go away
    if (!needView()) return fail(view, kEditNoDocument);
    if (upper(rest) != "D" && upper(rest) != "DELETE") return fail(view, kEditBadOperand, "EMSG", "D expected");
    std::vector<Line*> gone;
    for (tele* e = view->doc->rec.head.next; e; e = e->next)
      if (static_cast<Line*>(e)->show && static_cast<Line*>(e)->messageKind == 1) gone.push_back(static_cast<Line*>(e));
    for (Line* l : gone) {
      if (view->cursor == l) view->cursor = l->anchor;
      view->doc->unlink(l);
    }
    return kEditOk;
  }
  if (word == "SPLITJOIN") {  // SPLITJOIN SPLIT: the text from the cursor goes to a new line below
    if (!needView()) return fail(view, kEditNoDocument);
    if (upper(rest) != "SPLIT") return fail(view, kEditBadOperand, "SPLITJOIN", "SPLIT expected");
    if (!writable()) return fail(view, kEditReadOnly, view->doc->name);
    if (!at || at->show) return fail(view, kEditNotFound, "a line to split");
    const std::size_t cut = std::min<std::size_t>(view->column > 0 ? view->column - 1 : 0, at->text.size());
    if (cut == 0) {
      // From the first column the whole line moves down as it is (its
      // prefix, marks and messages with it): the new empty line is above.
      Line* above = at->prev == &view->doc->rec.head ? nullptr : static_cast<Line*>(at->prev);
      if (Line* empty = userInsertLine(view, above, std::string())) view->cursor = empty;
      return kEditOk;
    }
    const std::string tail = at->text.substr(cut);
    userSetText(view, at, at->text.substr(0, cut));
    userInsertLine(view, at, tail);
    return kEditOk;
  }
  if (word == "RUNJAVA") return fail(view, kEditNotAvailable, "RUNJAVA", "no Java run time is installed");
  if (word == "CMD") {  // a command-shell document: CMD H system, CMD E [command], CMD Q
    if (!needView()) return fail(view, kEditNoDocument);
    if (!view->doc->commandShell()) return fail(view, kEditBadOperand, "CMD", "not a command-shell document");
    const std::size_t blank = rest.find(' ');
    const std::string how = upper(rest.substr(0, blank));
    const std::string operand = blank == std::string::npos ? std::string() : trim(rest.substr(blank + 1));
    if (how == "H") {  // the host the shell talks to, kept with the document
      if (operand.empty()) return fail(view, kEditBadOperand, "CMD H", "a host system is missing");
      setVariable(view, "DOCVAR.CMDSHELLHOST", upper(operand));
      return kEditOk;
    }
    if (how == "E") {  // without a command: the lines added so far are the output of one that ran
      if (operand.empty()) return kEditOk;
      if (!writable()) return fail(view, kEditReadOnly, view->doc->name);
      return shellCommand(view, at && !at->show ? at : nullptr, operand);
    }
    if (how == "Q") return executeWord(view, element, "QQUIT", std::string(), "QQUIT");
    return fail(view, kEditBadOperand, "CMD", "H, E or Q expected");
  }
  if (word == "BLOCK") return blockCommand(view, at, rest);
  if (word == "MULT") {  // MULT ;cmd ;cmd: the first character parts the commands, run in turn
    if (rest.empty()) return kEditOk;
    const char separator = rest[0];
    int rc = kEditOk;
    std::size_t from = 1;
    while (from <= rest.size()) {
      std::size_t to = rest.find(separator, from);
      if (to == std::string::npos) to = rest.size();
      const std::string one = trim(rest.substr(from, to - from));
      from = to + 1;
      if (one.empty()) continue;
      // A command before may have closed the view it was given.
      View* on = view && viewOfHandle(view) && !view->closing ? view : current_;
      rc = execute(on, on == view ? element : nullptr, one);
      if (rc < 0) break;
    }
    return rc;
  }
  if (word == "CLEAR") {  // the block goes
    if (!needView()) return fail(view, kEditNoDocument);
    if (!rest.empty()) return fail(view, kEditBadOperand, "CLEAR", "no operand expected");
    view->clearBlock();
    return kEditOk;
  }
  if (word == "GOVIEW") {  // GOVIEW VIEWNUM n: a document has one view, number 1
    if (!needView()) return fail(view, kEditNoDocument);
    const std::vector<std::string> w = splitWords(rest);
    if (w.size() != 2 || upper(w[0]) != "VIEWNUM" || !number(w[1]))
      return fail(view, kEditBadOperand, "GOVIEW", "VIEWNUM number expected");
    if (*number(w[1]) != 1) return fail(view, kEditNotFound, "view " + w[1]);
    setCurrent(view);
    return kEditOk;
  }
  if (word == "PRIMITIVE") return primitiveCommand(view, at, rest);
  if (word == "MACRO") return macroCommand(view, element, rest);
  if (word == "LXQUILLET") {  // the editor's own command, whatever synonyms say
    const std::size_t blank = rest.find(' ');
    const std::string inner = upper(rest.substr(0, blank));
    if (inner.empty()) return fail(view, kEditBadOperand, "LXQUILLET", "a command is missing");
    ownCommand_ = true;
    return executeWord(view, element, inner, blank == std::string::npos ? std::string() : trim(rest.substr(blank + 1)),
                       rest);
  }
  if (word == "SUBMIT") {  // SUBMIT [WRITE|READ|NONE] [SYNCH] [STOP] ["message"] command: says the message, runs the command now
    std::string remaining = rest;
    for (;;) {
      const std::string first = upper(remaining.substr(0, remaining.find(' ')));
      if (first != "WRITE" && first != "READ" && first != "NONE" && first != "SYNCH" && first != "STOP") break;
      remaining = remaining.find(' ') == std::string::npos ? std::string() : trim(remaining.substr(remaining.find(' ')));
    }
    if (!remaining.empty() && remaining.front() == '"') {
      const std::size_t close = remaining.find('"', 1);
      if (close == std::string::npos) return fail(view, kEditBadOperand, "SUBMIT", "the message lacks its closing quote");
      showMessage(view, remaining.substr(1, close - 1));
      remaining = trim(remaining.substr(close + 1));
    }
    if (remaining.empty()) return fail(view, kEditBadOperand, "SUBMIT", "a command is missing");
    return execute(view, element, remaining);
  }
  if (word == "TOP" || word == "BOTTOM") {
    if (!needView()) return fail(view, kEditNoDocument);
    const std::vector<Line*> lines = view->doc->textLines();
    if (lines.empty()) return fail(view, kEditNotFound, "a line");
    view->cursor = word == "TOP" ? lines.front() : lines.back();
    return kEditOk;
  }
  if (word.rfind("QV_", 0) == 0) {  // the editor's menu actions
    if (!rest.empty()) return fail(view, kEditBadOperand, word, "no operand expected");
    return actionCommand(view, at, word);
  }
  if (word == "DIALOG") {  // DIALOG FILTERDATE: the window asks for the date
    if (!needView()) return fail(view, kEditNoDocument);
    if (upper(rest) != "FILTERDATE") return fail(view, kEditBadOperand, "DIALOG", "FILTERDATE expected");
    view->windowRequest = "FILTERDATE";
    return kEditOk;
  }
  if (word == "CHECK" || word == "ALARM") return kEditOk;  // nothing to check; no sound here
  if (word == "OPENLINE") {  // a new line below the cursor line, the cursor on it
    if (!needView()) return fail(view, kEditNoDocument);
    if (!writable()) return fail(view, kEditReadOnly, view->doc->name);
    if (Line* l = userInsertLine(view, at && at->show ? at->anchor : at, std::string())) {
      view->cursor = l;
      view->column = 1;
    }
    return kEditOk;
  }

  // The language plug-in of the document, by its short name.
  if (view && view->doc->plugin && view->doc->plugin->word == word)
    return callPlugin(view, view->doc->plugin, &view->doc->pluginSlot, kLScompCommand, at, rest);
  // An extension's command word (LIST, MERROW ...).
  std::string error;
  if (Plugin* ext = extension(word, error)) {
    if (!ext->perView) return callPlugin(view, ext, &ext->slot, kLScompCommand, at, rest);
    if (!needView()) return fail(view, kEditNoDocument);
    if (!ext->viewSlots.count(view)) {  // its instance for this view
      void*& slot = ext->viewSlots[view];
      if (const int rc = callPlugin(view, ext, &slot, kLScompOpen, nullptr, std::string()); rc != 0) {
        ext->viewSlots.erase(view);
        return fail(view, kEditPluginFailed, ext->library, "open returned " + std::to_string(rc));
      }
    }
    return callPlugin(view, ext, &ext->viewSlots[view], kLScompCommand, at, text);
  }
  if (!error.empty()) return fail(view, kEditPluginFailed, word, error);
  return fail(view, kEditUnknownCommand, text.substr(0, std::min<std::size_t>(text.size(), 80)));
}

// SET name [value]: the editor's own settings, menus and keys, else a variable.
int Editor::setCommand(View* view, Line* element, Line* at, const std::string& rest, const std::string& text) {
  auto needView = [&]() { return view != nullptr; };
  const std::size_t blank = rest.find(' ');
  const std::string name = upper(rest.substr(0, blank));
  const std::string value = blank == std::string::npos ? std::string() : trim(rest.substr(blank + 1));
  if (name.empty()) return fail(view, kEditBadOperand, "SET", "a setting name is missing");
  if (name == "CLASSES") {
    if (!needView()) return fail(view, kEditNoDocument);
    const std::vector<std::string> names = splitWords(upper(value));
    if (names.size() > 32) return fail(view, kEditBadOperand, "SET CLASSES", "more than 32 classes");
    view->doc->classNames = names;
    return kEditOk;
  }
  if (name == "ELEMENTCHANGEEXIT") {
    if (!needView()) return fail(view, kEditNoDocument);
    view->doc->elementChangeExit = value;
    return kEditOk;
  }
  if (name == "CURSORPOS" || name == "CURSORCOL") {
    if (!needView()) return fail(view, kEditNoDocument);
    // CURSORCOL 0 and below are columns of the prefix area, which takes no
    // cursor here: the cursor goes to the text's first column.
    const bool prefixArea = name == "CURSORCOL" && value.size() > 1 && value[0] == '-' && number(value.substr(1));
    auto n = prefixArea ? std::optional<long>(1) : number(value);
    if (n && *n == 0 && name == "CURSORCOL") n = 1;
    if (!n || *n < 1 || *n > 65535) return fail(view, kEditBadOperand, "SET " + name, "not a column: " + value);
    view->column = static_cast<unsigned short>(*n);
    return kEditOk;
  }
  if (name == "CURSORROW") {  // the window scrolls so that the cursor line is on this row (or as near as it goes)
    if (!needView()) return fail(view, kEditNoDocument);
    auto n = number(value);
    if (!n || *n < 1 || *n > 65535) return fail(view, kEditBadOperand, "SET CURSORROW", "not a row: " + value);
    Line* top = view->cursor && view->cursor->show ? view->cursor->anchor : view->cursor;
    for (long r = 1; r < *n && top;) {
      Line* up = prevText(top);
      while (up && !view->shows(up)) up = prevText(up);
      if (!up) break;
      top = up;
      ++r;
    }
    view->top = top;
    notify();
    return kEditOk;
  }
  if (name == "READONLY" || name == "BROWSE") return executeWord(view, element, "READONLY", value, text);
  if (name == "INCLUDE") return includeCommand(view, value);
  // Settings with a fixed set of values, kept for the whole editor.
  struct Choice {
    const char* name;
    const char* values;
  };
  static const Choice choices[] = {
      {"RECORDING", " ON OFF "},  {"AUTOCHECK", " ON OFF "},      {"LIMITERROR", " ERROR TRUNCATE IGNORE "},
      {"ALARM", " ON OFF "},      {"BEEP", " ON OFF "},           {"MESSAGES", " ON OFF "},
      {"COMMANDLINE", " ON OFF "}, {"MESSAGELINE", " ON OFF "},   {"STATUSLINE", " ON OFF "},
      {"PREFIXSHOW", " ON OFF "}, {"RULER", " ON OFF "},
  };
  for (const Choice& c : choices) {
    if (name != c.name) continue;
    const std::string v = upper(value);
    if (v.empty() || v.find(' ') != std::string::npos || std::string(c.values).find(" " + v + " ") == std::string::npos)
      return fail(view, kEditBadOperand, "SET " + name, "one of" + std::string(c.values) + "expected");
    setVariable(view, name, v);
    return kEditOk;
  }
  if (name == "TEXTLIMIT") {
    if (!needView()) return fail(view, kEditNoDocument);
    auto n = number(value);
    if (!n || *n < 1 || *n > 2500) return fail(view, kEditBadOperand, "SET TEXTLIMIT", "not a length from 1 to 2500: " + value);
    view->doc->textLimit = *n;
    return kEditOk;
  }
  if (name == "PROTECT" || name == "HIGHLIGHT") {  // classes whose lines are protected, or highlighted in this view
    if (!needView()) return fail(view, kEditNoDocument);
    (name == "PROTECT" ? view->doc->protect : view->highlight) = splitWords(upper(value));
    return kEditOk;
  }
  if (name == "NAME") {  // the document's file name from now on
    if (!needView()) return fail(view, kEditNoDocument);
    const std::vector<std::string> w = splitWords(value);
    if (w.size() != 1) return fail(view, kEditBadOperand, "SET NAME", "one file name expected");
    // A host name ("<SYS1>QGPL/QRPGSRC(PAY)") is no path of this machine: kept as given.
    std::error_code ec;
    const std::filesystem::path full = w[0][0] == '<' ? std::filesystem::path() : std::filesystem::absolute(w[0], ec);
    view->doc->name = ec || w[0][0] == '<' ? w[0] : full.lexically_normal().string();
    view->doc->file.name = view->doc->name.data();
    return kEditOk;
  }
  if (name == "MODIFIED") {  // OFF: the text is where it belongs (an extension wrote it elsewhere for the document)
    if (!needView()) return fail(view, kEditNoDocument);
    const std::string v = upper(value);
    if (v != "ON" && v != "OFF") return fail(view, kEditBadOperand, "SET MODIFIED", "ON or OFF expected");
    view->doc->modified = v == "ON";
    if (!view->doc->modified) view->doc->changes = 0;
    notify();
    return kEditOk;
  }
  if (name == "WINDOW") {  // what the view's window does: come to the front, minimise, be restored
    if (!needView()) return fail(view, kEditNoDocument);
    const std::string v = upper(value);
    if (v != "ACTIVATED" && v != "MIN" && v != "VISIBLE")
      return fail(view, kEditBadOperand, "SET WINDOW", "ACTIVATED, MIN or VISIBLE expected");
    if (v == "ACTIVATED") setCurrent(view);
    view->windowRequest = v;
    return kEditOk;
  }
  if (name == "CONTENT") {  // of the element: its text, as typed
    if (!needView()) return fail(view, kEditNoDocument);
    if (!at || at->show) return fail(view, kEditNotFound, "a line");
    if (view->doc->readOnly || view->doc->locks > 0) return fail(view, kEditReadOnly, view->doc->name);
    // The value keeps its blanks: everything after the one blank that follows the name.
    const std::size_t nameEnd = rest.find(' ');
    return userSetText(view, at, nameEnd == std::string::npos ? std::string() : rest.substr(nameEnd + 1));
  }
  if (name == "PREFIXENTRY" || name == "FONTS") {  // of the element: its prefix area text; its style letters
    if (!needView() || !at) return fail(view, kEditNoDocument);
    (name == "FONTS" ? at->styles : at->prefixEntry) = value;
    notify();
    return kEditOk;
  }
  if (name == "CLASS" || name == "SHOW") {  // of the element: its classes by name; a show line or not
    if (!needView() || !at) return fail(view, kEditNoDocument);
    if (name == "SHOW") {
      const std::string v = upper(value);
      if (v != "ON" && v != "OFF") return fail(view, kEditBadOperand, "SET SHOW", "ON or OFF expected");
      at->show = v == "ON";
      at->messageKind = at->show ? 1 : 0;
      at->anchor = nullptr;
      if (at->show) {
        for (tele* e = at->prev; e && e != &at->doc->rec.head; e = static_cast<Line*>(e)->prev)
          if (!static_cast<Line*>(e)->show) {
            at->anchor = static_cast<Line*>(e);
            break;
          }
        at->messageText = at->text;
        at->pending.clear();
        view->doc->forgetInsertion(at);
        notify();
      }
      return kEditOk;
    }
    std::uint32_t bits = 0;
    for (const std::string& c : splitWords(upper(value))) {
      auto& names = view->doc->classNames;
      auto it = std::find(names.begin(), names.end(), c);
      if (it == names.end()) {
        if (names.size() >= 32) return fail(view, kEditBadOperand, "SET CLASS", "more than 32 classes");
        it = names.insert(names.end(), c);
      }
      bits |= 0x80000000u >> (it - names.begin());
    }
    at->classes = bits;
    return kEditOk;
  }
  // A tool-bar button's name may hold blanks: it runs up to its BITMAP or
  // HELP; without either the whole operand is the name (the button goes).
  if (name.rfind("TOOLBAR.", 0) == 0) {
    const std::string u = upper(rest);
    const std::size_t end = std::min(u.find(" BITMAP "), u.find(" HELP "));
    if (setMenu(trim(rest.substr(0, end)), end == std::string::npos ? std::string() : trim(rest.substr(end))))
      return kEditOk;
  }
  if (setMenu(rest.substr(0, blank), value)) return kEditOk;
  setVariable(view, name, value);
  return kEditOk;
}

// BLOCK CLEAR; BLOCK MARK ELEMENT (the cursor line); BLOCK MARK STREAM: the
// first marks one end at the cursor, the next the other end, and the block
// runs from the earlier position up to the column before the later one.
int Editor::shellCommand(View* view, Line* at, const std::string& command) {
  // The limit of a local command, in seconds ("GLOBAL.CMDSHELLLIMIT").
  constexpr long kDefaultLimit = 120, kLongestLimit = 24 * 3600;
  const std::optional<long> seconds = number(trim(query(view, nullptr, "GLOBAL.CMDSHELLLIMIT")));
  const long limit = seconds && *seconds > 0 ? std::min(*seconds, kLongestLimit) : kDefaultLimit;
  const std::string system = upper(query(view, nullptr, "DOCVAR.CMDSHELLHOST"));

  Line* line = at;
  if (!line) {
    const std::vector<Line*> text = view->doc->textLines();
    line = userInsertLine(view, text.empty() ? nullptr : text.back(), std::string());
    if (!line) return kEditReadOnly;
  }
  const std::string before = line->text;
  userSetText(view, line, before + command);
  execute(view, line, "SET CLASS DATA COMMAND");
  execute(view, line, "SET FONTS " + std::string(before.size(), 'L') + std::string(command.size(), 'C'));

  const ShellResult result = runShellCommand(system, command, std::chrono::seconds(limit));
  Line* after = line;
  for (const std::string& output : result.lines) {
    after = userInsertLine(view, after, output);
    execute(view, after, "SET CLASS DATA LOG");
    if (!output.empty()) execute(view, after, "SET FONTS " + std::string(output.size(), 'L'));
  }
  view->cursor = after;
  if (!result.failure.empty()) return fail(view, kEditCommandFailed, command, "could not run: " + result.failure);
  if (result.timedOut)
    return fail(view, kEditCommandFailed, command, "did not end within " + std::to_string(limit) + " seconds and was stopped");
  if (result.code != 0) return fail(view, kEditCommandFailed, command, "ended with " + std::to_string(result.code));
  return kEditOk;
}

int Editor::blockCommand(View* view, Line* at, const std::string& rest) {
  if (!view) return fail(view, kEditNoDocument);
  const std::vector<std::string> w = splitWords(upper(rest));
  if (w.size() == 1 && w[0] == "CLEAR") {
    view->clearBlock();
    return kEditOk;
  }
  if (w.size() == 1 && w[0] == "DELETE") {  // the block's columns of one line, else its whole lines
    Line* first = view->selFirst;
    Line* last = view->selLast;
    if (!first || !last || !first->linked || !last->linked) return fail(view, kEditNotFound, "a block");
    if (view->doc->readOnly || view->doc->locks > 0) return fail(view, kEditReadOnly, view->doc->name);
    const unsigned short from = view->selFirstColumn, to = view->selLastColumn;
    view->clearBlock();
    if (first == last && (from > 1 || to < first->text.size())) {
      std::string text = first->text;
      if (from <= text.size()) text.erase(from - 1, std::min<std::size_t>(to, text.size()) - (from - 1));
      return userSetText(view, first, text);
    }
    std::vector<Line*> gone;
    for (Line* l : view->doc->textLines()) {
      if (l == first) gone.push_back(l);
      else if (!gone.empty() && gone.back() != last) gone.push_back(l);
    }
    for (Line* l : gone)
      if (const int rc = userDeleteLine(view, l); rc != kEditOk) return rc;
    return kEditOk;
  }
  if (w.size() == 2 && w[0] == "SET" && w[1] == "ELEMENT") {  // marks the line, or stretches the block to it
    if (!at) return fail(view, kEditNotFound, "a line to mark");
    if (!view->selFirst || !view->selLast || !view->selFirst->linked || !view->selLast->linked)
      return blockCommand(view, at, "MARK ELEMENT");
    Document* d = view->doc;
    if (d->lineNumber(at) < d->lineNumber(view->selFirst)) view->selFirst = at;
    if (d->lineNumber(at) > d->lineNumber(view->selLast)) view->selLast = at;
    view->selFirstColumn = 1;
    view->selLastColumn = static_cast<unsigned short>(std::clamp<std::size_t>(view->selLast->text.size(), 1, 65535));
    return kEditOk;
  }
  if (w.size() != 2 || w[0] != "MARK" || (w[1] != "ELEMENT" && w[1] != "STREAM"))
    return fail(view, kEditBadOperand, "BLOCK", "CLEAR, DELETE, MARK ELEMENT, MARK STREAM or SET ELEMENT expected");
  if (!at) return fail(view, kEditNotFound, "a line to mark");
  if (w[1] == "ELEMENT") {
    view->clearBlock();
    view->selFirst = view->selLast = at;
    view->selFirstColumn = 1;
    view->selLastColumn = static_cast<unsigned short>(std::clamp<std::size_t>(at->text.size(), 1, 65535));
    return kEditOk;
  }
  if (!view->blockAnchor || !view->blockAnchor->linked) {
    view->clearBlock();
    view->blockAnchor = view->selFirst = view->selLast = at;
    view->blockAnchorColumn = view->selFirstColumn = view->selLastColumn = view->column;
    return kEditOk;
  }
  Document* d = view->doc;
  auto before = [&](Line* a, unsigned short ac, Line* b, unsigned short bc) {
    const long la = d->lineNumber(a), lb = d->lineNumber(b);
    return la < lb || (la == lb && ac < bc);
  };
  Line* first = view->blockAnchor;
  unsigned short firstColumn = view->blockAnchorColumn;
  Line* last = at;
  unsigned short lastColumn = view->column;
  if (before(last, lastColumn, first, firstColumn)) {
    std::swap(first, last);
    std::swap(firstColumn, lastColumn);
  }
  if (first != last || firstColumn != lastColumn) {
    if (lastColumn > 1) {
      --lastColumn;
    } else if (first != last) {  // it ends before the first column: at the end of the line above
      last = prevText(last);
      lastColumn = static_cast<unsigned short>(std::clamp<std::size_t>(last->text.size(), 1, 65535));
    }
  }
  view->selFirst = first;
  view->selFirstColumn = firstColumn;
  view->selLast = last;
  view->selLastColumn = lastColumn;
  return kEditOk;
}

// PRIMITIVE NEXTTAB, PREVIOUSTAB (tab stops every 8 columns), ENDLINE (after
// the last character), TOGGLECOMMAND (between the text and the command line).
int Editor::primitiveCommand(View* view, Line* at, const std::string& rest) {
  if (!view) return fail(view, kEditNoDocument);
  const std::string what = upper(rest);
  constexpr unsigned short kTab = 8;
  if (what == "NEXTTAB") {
    view->column = static_cast<unsigned short>(std::min<long>(((view->column - 1) / kTab + 1) * kTab + 1, 65535));
  } else if (what == "PREVIOUSTAB") {
    view->column = static_cast<unsigned short>(view->column > 1 ? ((view->column - 2) / kTab) * kTab + 1 : 1);
  } else if (what == "ENDLINE") {
    view->column = static_cast<unsigned short>(std::min<std::size_t>((at ? at->text.size() : 0) + 1, 65535));
  } else if (what == "TOGGLECOMMAND") {
    view->windowRequest = "COMMAND";
  } else {
    return fail(view, kEditBadOperand, "PRIMITIVE", "NEXTTAB, PREVIOUSTAB, ENDLINE or TOGGLECOMMAND expected");
  }
  return kEditOk;
}

// MACRO name [operands]: the editor's macros. MFOPRF readies the message
// lines (the editor shows them by itself); RELOAD /ST type [/N Y|N] serves
// the document with the plug-in of another source type; RUNJAVA is RUNJAVA.
int Editor::macroCommand(View* view, Line* element, const std::string& rest) {
  const std::size_t blank = rest.find(' ');
  const std::string name = upper(rest.substr(0, blank));
  const std::string operands = blank == std::string::npos ? std::string() : trim(rest.substr(blank + 1));
  if (name.empty()) return fail(view, kEditBadOperand, "MACRO", "a macro name is missing");
  if (name == "MFOPRF") return view ? kEditOk : fail(view, kEditNoDocument);
  if (name == "RUNJAVA") return executeWord(view, element, name, operands, rest);
  if (name == "RELOAD") {
    if (!view) return fail(view, kEditNoDocument);
    const std::vector<std::string> w = splitWords(operands);
    std::string type;
    for (std::size_t i = 0; i + 1 < w.size(); ++i)
      if (upper(w[i]) == "/ST") type = w[i + 1];
    if (type.empty()) return fail(view, kEditBadOperand, "MACRO RELOAD", "/ST type expected");
    Document* d = view->doc;
    if (d->plugin) callPlugin(view, d->plugin, &d->pluginSlot, kLScompClose, nullptr, std::string());
    d->plugin = nullptr;
    d->pluginSlot = nullptr;
    for (tele* e = d->rec.head.next; e; e = e->next) {
      static_cast<Line*>(e)->styles.clear();
      static_cast<Line*>(e)->classes = 0;
    }
    d->classNames.clear();
    setTypes(d, type, std::string());
    attachPlugin(view);
    return kEditOk;
  }
  return fail(view, kEditNotAvailable, "MACRO " + name, "this editor has no such macro");
}

// MARK SET name|# first-element first-column last-element last-column,
// MARK CLEAR name, MARK ELEMENT (the element becomes the selection).
int Editor::markCommand(View* view, Line* at, const std::string& rest) {
  if (!view) return fail(view, kEditNoDocument);
  Document* d = view->doc;
  const std::vector<std::string> w = splitWords(rest);
  const std::string verb = w.empty() ? std::string() : upper(w[0]);
  if (verb == "ELEMENT" && w.size() == 1) return blockCommand(view, at, "MARK ELEMENT");
  if (verb == "CLEAR" && w.size() == 2) {
    if (!d->marks.erase(upper(w[1]))) return fail(view, kEditNotFound, "mark " + w[1]);
    return kEditOk;
  }
  if (verb == "SET" && w.size() == 6) {
    auto elementAt = [&](const std::string& n) -> Line* {
      auto number = std::strtol(n.c_str(), nullptr, 10);
      long i = 0;
      for (tele* e = d->rec.head.next; e; e = e->next)
        if (++i == number && n.find_first_not_of("0123456789") == std::string::npos) return static_cast<Line*>(e);
      return nullptr;
    };
    Line* first = elementAt(w[2]);
    Line* last = elementAt(w[4]);
    auto column = [&](const std::string& c) { return static_cast<unsigned short>(std::strtoul(c.c_str(), nullptr, 10)); };
    if (!first || !last) return fail(view, kEditNotFound, "element " + (first ? w[4] : w[2]));
    std::string name = w[1] == "#" ? "MARK" + std::to_string(d->nextMark++) : w[1];
    d->marks[upper(name)] = {name, first, column(w[3]), last, column(w[5])};
    d->lastMark = name;
    return kEditOk;
  }
  return fail(view, kEditBadOperand, "MARK", "SET name element column element column, CLEAR name or ELEMENT expected");
}

}  // namespace editor
