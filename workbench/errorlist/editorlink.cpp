// The list's link to the source editor: its commands and queries (to the
// editor, or to the designer's source page), opening a file or a message,
// marking the messages of a file and inserting them as message lines, and
// the line reports of the editor.
#include <cstring>

#include "editor/editorcore.h"
#include "workbench/errorlist/internal.h"
#include "workbench/errorlist/listwindow.h"

using namespace errorlist;

namespace {

// Turns the list's messages into editor commands and queries, sent as text through EditorCmd and
// EditorQry, which choose the editor or the designer's source page by the list type. Opening a
// message runs from listStringObject::openInEditor to updateEditor, where markMessages sets marks
// and message lines and positionCursorInEditor then selects the place. The mark ids kept in the
// messages let indicateChangedErrors match a later line report to its rows. Flags on the file
// object (changed, filterChanged, insertionChanged, marksSet, messagesInserted) tell whether the
// marking must be done again. Commands act on the current document and cursor line, so their order
// matters.
constexpr std::size_t kReplySize = 2800;

// The entries of the designer's client, bound on first use and kept.
struct SourcePageEntries {
  using GetSEVFn = SourceEditViewX* (*)();
  using DoItFn = int (*)(SourceEditViewX*, const IString&);
  using QueryItFn = void (*)(SourceEditViewX*, const char*, IString&);
  using FlipToFn = void (*)(SourceEditViewX*);
  GetSEVFn getSEV = nullptr;
  DoItFn doIt = nullptr;
  QueryItFn queryIt = nullptr;
  FlipToFn flipTo = nullptr;
};

// Each entry is tried once: a library or entry that is missing is reported
// at its first use, and from then on the entry is null.
template <typename Fn>
Fn bindSourcePageEntry(const char* name) {
  // Both statics exist once for each function type Fn, so a try for SEVDoIt leaves GetSEV untried.
  // This works because the four entry types differ; two entries of one signature would share the
  // flag, and the second would come back null.
  static std::unique_ptr<DynamicLinkLibrary> library;
  static bool tried = false;
  if (tried) return nullptr;
  // Set before the library is loaded, so that an exception thrown below also uses up the one try.
  tried = true;
  if (!library)
    library = std::make_unique<DynamicLinkLibrary>("formclient.dll", 1, nullptr, IString(), 0, IString(kLogFile));
  void (*entry)() = nullptr;
  library->LoadProc(name, entry, 0, nullptr, IString(), 0, IString(kLogFile));
  // Nothing checks this cast: Fn must match the signature and calling convention of the library's
  // entry exactly.
  return reinterpret_cast<Fn>(entry);
}

SourcePageEntries& sourcePage() {
  static SourcePageEntries entries;
  return entries;
}

bool succeeded(int rc) { return rc == 0 || rc == 3; }
// Wider than succeeded: 2 and 5 also count as an open document, and on 2 the caller drops its
// remembered marks. The -1 that EditorCmd gives when the source page can't be reached fails both
// tests.
bool documentThere(int rc) { return rc == 0 || rc == 2 || rc == 3 || rc == 5; }

std::string quoteName(const std::string& name) {
  return name.find(' ') != std::string::npos ? "\"" + name + "\"" : name;
}

std::string secondWord(const char* reply) { return wordOf(reply, 2); }

// The reply of a query without its first word (the query word).
std::string replyValue(const char* reply) {
  // Keeps all that follows the first blank: "HIGHLIGHT A B" gives "A B", and a reply of the query
  // word alone gives an empty string.
  const std::string r = reply;
  const std::size_t blank = r.find(' ');
  return blank == std::string::npos ? std::string() : r.substr(blank + 1);
}

}  // namespace

int listContainer::EditorCmd(const IString command) {
  if (listType_ != sourcePageErrors) return QuilletCommand(command.c_str());
  try {
    // The view is looked up on first need and kept; while it is null, the next command or query
    // asks again.
    if (!sourceEditView_) sourceEditView_ = getSourceEditView();
    auto& e = sourcePage();
    if (!e.doIt) e.doIt = bindSourcePageEntry<SourcePageEntries::DoItFn>("SEVDoIt");
    if (!e.doIt) return -1;
    return e.doIt(sourceEditView_, command);
  } catch (...) {
    return -1;
  }
}

// The reply buffer must hold kReplySize characters. On a failure with the source page it is left
// untouched, which is why the callers clear it first and can take an empty reply for "no answer".
void listContainer::EditorQry(const IString query, char* reply) {
  if (listType_ != sourcePageErrors) {
    QuilletQuery(query.c_str(), reply);
    return;
  }
  try {
    if (!sourceEditView_) sourceEditView_ = getSourceEditView();
    auto& e = sourcePage();
    if (!e.queryIt) e.queryIt = bindSourcePageEntry<SourcePageEntries::QueryItFn>("SEVQueryIt");
    if (!e.queryIt) return;
    IString value;
    e.queryIt(sourceEditView_, query.c_str(), value);
    // The designer's entry gives the bare value. The query word is put in front so that both
    // routes answer in one form, which secondWord, replyValue and the "SET " + reply commands
    // depend on.
    const std::string answer = query.str() + " " + value.str();
    std::strncpy(reply, answer.c_str(), kReplySize - 1);
    // strncpy writes no terminator when the answer is cut off at 2799 characters.
    reply[kReplySize - 1] = '\0';
  } catch (...) {
  }
}

SourceEditViewX* listContainer::getSourceEditView() {
  try {
    auto& e = sourcePage();
    if (!e.getSEV) e.getSEV = bindSourcePageEntry<SourcePageEntries::GetSEVFn>("GetSEV");
    return e.getSEV ? e.getSEV() : nullptr;
  } catch (...) {
    return nullptr;
  }
}

void listContainer::flipToSourceEditView() {
  try {
    auto& e = sourcePage();
    if (!e.flipTo) e.flipTo = bindSourcePageEntry<SourcePageEntries::FlipToFn>("SEVFlipTo");
    if (e.flipTo) e.flipTo(sourceEditView_);
  } catch (...) {
  }
}

// ---------------------------------------------------------------------------
// Opening and positioning

int listFileObject::openInEditor(listContainer& container, int activate) {
  // The source page has no file to load; 0 counts as success for the callers.
  if (container.type() == sourcePageErrors) return 0;
  std::string command;
  if (openByNumber)
    command = "GODOC DOCNUM " + std::to_string(documentNumber_);
  else
    command = (browseOnly ? "LX /V " : "LX ") + quoteName(text().str());
  const int rc = container.EditorCmd(IString(command));
  // The callers that open a message pass 0 for activate, because they bring the window forward
  // themselves once the cursor and message lines are in place.
  if (documentThere(rc) && activate) {
    container.EditorCmd("SET WINDOW ACTIVATED");
    container.EditorCmd("SSHOW");
  }
  return rc;
}

void listStringObject::openInEditor(listContainer& container) {
  listFileObject* f = file();
  if (!f || f->text().empty() || messageId_.empty()) return;
  const int rc = f->openInEditor(container, 0);
  // After result 2 the stored mark ids no longer count: they are forgotten without a MARK CLEAR,
  // and changed makes updateEditor mark the whole file anew, except in a list of search results.
  if (rc == 2) {
    f->changed = 1;
    f->forgetMarks();
  }
  if (documentThere(rc)) {
    container.updateEditor(this);
    return;
  }
  if (rc == 1) {
    container.EditorCmd("QQUIT");
    container.EditorCmd("SSHOW");
    container.setFocusToFrame();
  }
  container.setInfoAreaText(text::kCannotOpen, f->text());
}

void listContainer::updateEditor(listStringObject* message) {
  listFileObject* file = message->file();
  char recording[kReplySize] = {}, limitError[kReplySize] = {};
  // Both settings are read before they are changed. A reply such as "RECORDING ON" is itself the
  // operand that restores it, as "SET RECORDING ON".
  EditorQry("RECORDING", recording);
  EditorQry("LIMITERROR", limitError);
  EditorCmd("SET RECORDING OFF");
  EditorCmd("SET LIMITERROR IGNORE");
  int marked = 0;
  // Search results are never marked. With insertSelected the work is done at each opening, since
  // the inserted line follows the selection; with insertAll it is done until the lines are in.
  // Otherwise only a changed file, filter or insertion setting calls for it, and the cursor is
  // simply moved.
  if (listType_ != searchResults &&
      (file->changed || file->filterChanged || file->insertionChanged || messageInsertion_ == insertSelected ||
       (messageInsertion_ == insertAll && !file->messagesInserted))) {
    char browse[kReplySize] = {}, readOnly[kReplySize] = {};
    if (listType_ == sourcePageErrors) {
      EditorQry("BROWSE", browse);
      EditorQry("READONLY", readOnly);
      EditorCmd("SET READONLY OFF");
      EditorCmd("SET BROWSE OFF");
    } else {
      initializeEditorForMessages();
    }
    marked = file->markMessages(*this, message);
    if (listType_ == sourcePageErrors) {
      EditorCmd(IString(std::string("SET ") + browse));
      EditorCmd(IString(std::string("SET ") + readOnly));
    }
  }
  // Comes after the marking, which moves the cursor from line to line. Either step can find a line
  // past the end, and one message box reports both.
  const int positioned = positionCursorInEditor(message);
  if (marked == 1 || positioned == 1) displayCommonErrorMessage(msg::kLineBeyondEnd, 47018, IString(), IString());
  if (recording[0]) EditorCmd(IString(std::string("SET ") + recording));
  if (limitError[0]) EditorCmd(IString(std::string("SET ") + limitError));
  EditorCmd("SET WINDOW ACTIVATED");
  EditorCmd("SSHOW");
}

int listContainer::positionCursorInEditor(listStringObject* message) {
  char reply[kReplySize] = {};
  EditorQry("LINES", reply);
  const long lines = IString(secondWord(reply)).asInt();
  EditorCmd(IString("FIND LINE " + std::to_string(message->startLine() ? message->startLine() : 1)));
  int result = 0;
  if (message->startLine() <= lines) {
    EditorCmd("BLOCK CLEAR");
    if (message->startColumn() && message->endColumn()) {
      // For columns 5 to 9 the block is marked first at 10, then at 5, which leaves the cursor at
      // the start of the range.
      EditorCmd(IString("SET CURSORPOS " + std::to_string(message->endColumn() + 1)));
      EditorCmd("BLOCK MARK STREAM");
      EditorCmd(IString("SET CURSORPOS " + std::to_string(message->startColumn())));
      EditorCmd("BLOCK MARK STREAM");
    } else {
      EditorCmd("BLOCK MARK ELEMENT");
    }
  } else {
    setInfoAreaText(text::kBeyondEnd, IString(message->startLine()));
    result = 1;
  }
  if (listType_ == sourcePageErrors) flipToSourceEditView();
  return result;
}

int listFileObject::makeCurrent(listContainer& container) {
  if (container.type() == sourcePageErrors) return 0;
  if (openByNumber) return container.EditorCmd(IString("GODOC NOACT DOCNUM " + std::to_string(documentNumber_)));
  return container.EditorCmd(IString("GODOC NOACT FIND " + quoteName(text().str())));
}

void listFileObject::resetInEditor(listContainer& container, int clearMarks, int clearMessageLines) {
  // When the document can't be made current nothing is sent, and marksSet and messagesInserted
  // keep their values for a later call.
  if (!succeeded(makeCurrent(container))) return;
  container.setIgnoringMarks(1);
  // Clearing marks and message lines must not come back as line reports, so the triggers are off
  // meanwhile. They are switched on at the end whether or not they were on before.
  container.activateMarkTriggers(0);
  if (clearMarks && marksSet) {
    for (listStringObject* m : messages_) m->clearMark(container);
    marksSet = 0;
  }
  if (clearMessageLines && messagesInserted) {
    container.EditorCmd("EMSG D");
    messagesInserted = 0;
  }
  container.activateMarkTriggers(1);
  container.setIgnoringMarks(0);
}

void listContainer::activateMarkTriggers(int on) {
  if (on) {
    // The exit text is this extension's own command: QuilletEntry receives the verb and takes the
    // word after it as the mark id. An empty text switches the exit off.
    EditorCmd("SET MARKDIRTYEXIT LIST CHANGEDLINE");
    EditorCmd("SET MARKDELETEEXIT LIST DELETEDLINE");
  } else {
    EditorCmd("SET MARKDIRTYEXIT ");
    EditorCmd("SET MARKDELETEEXIT ");
  }
}

void listContainer::addMarkToFileToReset(const IString& markId) {
  auto* message = dynamic_cast<listStringObject*>(cursoredObject());
  // Ids are collected as blank-separated words, such as " 12 15", which resetMarks later looks up
  // word by word. If the cursor is not on a message with a file, the id is dropped.
  if (message && message->file()) message->file()->marksToReset += IString(" ") + markId;
}

// ---------------------------------------------------------------------------
// Marks and message lines

void listContainer::initializeEditorForMessages() {
  char reply[kReplySize] = {};
  EditorQry("CLASSES", reply);
  // Keeps the macro and the class from being added again for a document that has them. The reply
  // starts with "CLASSES", so it serves as the operand of SET with MESSAGE appended.
  if (!IString(reply).includes("MESSAGE")) {
    EditorCmd("MACRO MFOPRF");
    EditorCmd(IString(std::string("SET ") + reply + " MESSAGE"));
  }
  activateMarkTriggers(1);
  char views[kReplySize] = {};
  EditorQry("VIEWLIST", views);
  const IString list(views);
  // Word 1 is the query word, so the view numbers start at word 2. Going backwards leaves the
  // first listed view current: "VIEWLIST 1 2 3" visits 3, 2, 1.
  for (unsigned w = list.numWords(); w >= 2; --w) {
    EditorCmd(IString("GOVIEW VIEWNUM " + list.word(w).str()));
    EditorCmd("SET PROTECT MESSAGE");
    char highlight[kReplySize] = {};
    EditorQry("HIGHLIGHT", highlight);
    const std::string rest = replyValue(highlight);
    if (rest.find("MESSAGE") == std::string::npos) EditorCmd(IString("SET HIGHLIGHT MESSAGE " + rest));
  }
}

namespace {

// The mark over the cursor line: element number and length.
std::string markOperands(listContainer& container) {
  // Both queries answer for the cursor line, so a FIND LINE must come first. Element 12 of length
  // 40 gives "12 0 12 40".
  char element[kReplySize] = {}, length[kReplySize] = {};
  container.EditorQry("ELEMENT", element);
  container.EditorQry("LENGTH", length);
  const std::string e = secondWord(element);
  return e + " 0 " + e + " " + secondWord(length);
}

// A message of line 0 goes above the first line: a line is split off at the
// top and taken away again afterwards. The line goes only when it is the
// empty one the split made, so a failed split or insert never costs a line
// of the source.
struct TopLine {
  listContainer& container;
  bool split = false;
  bool unchanged = false;  // the document had no changes before the split
  explicit TopLine(listContainer& c) : container(c) {
    char changes[kReplySize] = {};
    container.EditorQry("CHANGES", changes);
    // Asked before the split, which is itself a change to the document.
    unchanged = secondWord(changes) == "0";
    container.EditorCmd("FIND LINE 1");
    container.EditorCmd("SET CURSORCOL 1");
    split = container.EditorCmd("SPLITJOIN SPLIT") == 0;
    container.EditorCmd("FIND LINE 1");
  }
  ~TopLine() {
    if (!split) return;
    container.EditorCmd("FIND LINE 1");
    char content[kReplySize] = {};
    container.EditorQry("CONTENT", content);
    if (replyValue(content).find_first_not_of(' ') != std::string::npos) return;
    container.EditorCmd("DELETE 1");
    // The split line is joined again: the source is as it was, and so is
    // its state of having no changes.
    if (unchanged) container.EditorCmd("SET MODIFIED OFF");
  }
};

}  // namespace

int listFileObject::markMessages(listContainer& container, listStringObject* selected) {
  const MessageInsertionOption option = container.getMessageInsertionSetting();
  // The short way: the marks still stand, and only the message line of the selected row is
  // exchanged.
  const bool onlySelected = !changed && !filterChanged && marksSet && option == insertSelected && selected;
  resetInEditor(container, onlySelected ? 0 : 1, 1);
  // Needed again here, because resetInEditor ends by switching it off.
  container.setIgnoringMarks(1);
  char reply[kReplySize] = {};
  container.EditorQry("LINES", reply);
  const long lines = IString(secondWord(reply)).asInt();
  int result = 0;
  if (lines < 1 || messages_.empty()) {
    result = 1;
  } else if (!onlySelected) {
    for (std::size_t i = messages_.size(); i-- > 0;) {
      listStringObject* m = messages_[i];
      if (m->messageId().empty()) continue;  // the placeholder row
      if (m->startLine() > lines) {
        result = 1;
        continue;
      }
      const bool insert = option == insertAll || (option == insertSelected && m == selected);
      if (m->startLine() == 0) {
        TopLine top(container);
        if (insert) m->insertInEditor(container, 1);
        continue;
      }
      container.EditorCmd(IString("FIND LINE " + std::to_string(m->startLine())));
      // The mark is set while the cursor is still on the source line, before an insertion moves
      // it. Its id is then read back at once, as the editor assigns it.
      container.EditorCmd(IString("MARK SET # " + markOperands(container)));
      char id[kReplySize] = {};
      container.EditorQry("MARKID.", id);
      m->setMarkId(IString(secondWord(id)));
      if (insert) m->insertInEditor(container, 1);
    }
  } else if (selected->startLine() > lines) {
    result = 1;
  } else if (selected->startLine() == 0) {
    TopLine top(container);
    selected->insertInEditor(container, 1);
  } else {
    container.EditorCmd(IString("FIND LINE " + std::to_string(selected->startLine())));
    selected->insertInEditor(container, 1);
  }
  resetMarks(container);
  container.setIgnoringMarks(0);
  if (option != insertNone) messagesInserted = 1;
  marksSet = 1;
  changed = 0;
  filterChanged = 0;
  insertionChanged = 0;
  return result;
}

int listStringObject::insertInEditor(listContainer& container, int asMessage) {
  // On a negative result the cursor is still on a source line, so the class must not be set: it
  // would turn that line into a message line.
  const int rc = container.EditorCmd(IString("INSERT " + text().str()));
  if (asMessage && rc >= 0) {
    container.EditorCmd("SET CLASS MESSAGE");
    container.EditorCmd("SET SHOW ON");
  }
  return rc;
}

void listStringObject::clearMark(listContainer& container) {
  if (markId_.empty()) return;
  container.EditorCmd(IString("MARK CLEAR " + markId_.str()));
  markId_ = IString();
}

void listFileObject::clearMessageMark(listStringObject* message, listContainer& container) {
  if (message->markId().empty()) return;
  if (!succeeded(makeCurrent(container))) return;
  container.setIgnoringMarks(1);
  container.activateMarkTriggers(0);
  message->clearMark(container);
  container.activateMarkTriggers(1);
  container.setIgnoringMarks(0);
}

void listFileObject::resetMarks(listContainer& container) {
  IString pending = marksToReset;
  for (listStringObject* m : messages_) {
    if (pending.strip().empty()) break;
    if (m->markId().empty()) continue;
    // The search is by whole words, so id 1 is not found inside 12. Positions count from 1, and 0
    // means the mark is not waiting.
    const unsigned at = pending.wordIndexOfPhrase(m->markId());
    if (!at) continue;
    container.EditorCmd(IString("FIND LINE " + std::to_string(m->startLine())));
    container.EditorCmd(IString("MARK SET " + m->markId().str() + " " + markOperands(container)));
    pending.removeWords(at, 1);
  }
  // Ids that matched no message are dropped as well.
  marksToReset = IString();
}

void listFileObject::forgetMarks() {
  for (listStringObject* m : messages_) m->setMarkId(IString());
}

// ---------------------------------------------------------------------------
// Line reports and one message into the source

int listContainer::indicateChangedErrors(const IString& file, const IString& line, const IString& markId,
                                         int deleted) {
  int result = 1;
  listFileObject* found = nullptr;
  for (listFileObject* f : files_)
    if (equalsNoCase(f->text(), file)) {
      found = f;
      break;
    }
  if (!found) return result;
  // Set even when no row carries the mark, so that the next opening marks the file again.
  if (deleted) found->changed = 1;
  for (listStringObject* m : found->messages_) {
    if (m->markId().empty() || m->markId().str() != markId.str()) continue;
    if (!isExpanded(found)) setExpanded(found, true);
    m->setIcon(deleted ? icon::kDeleted : icon::kChanged);
    setInfoAreaText(deleted ? text::kDeletedLine : text::kChangedLine, line, file);
    result = 0;
  }
  return result;
}

int listContainer::fileHasChildren(const IString& file) const {
  for (listFileObject* f : files_)
    if (f->text().str() == file.str())
      return !f->messages_.empty() && !f->messages_.front()->messageId().empty() ? 0 : 1;
  return 1;
}

void listContainer::insertMessageIntoSource(listStringObject* message) {
  listFileObject* file = message->file();
  if (!file || file->text().empty() || message->messageId().empty()) return;
  const int rc = file->openInEditor(*this, 0);
  if (!documentThere(rc)) {
    if (rc == 1) {
      EditorCmd("QQUIT");
      EditorCmd("SSHOW");
      setFocusToFrame();
    }
    setInfoAreaText(text::kCannotOpen, file->text());
    return;
  }
  char browse[kReplySize] = {}, readOnly[kReplySize] = {};
  if (listType_ == sourcePageErrors) {
    EditorQry("BROWSE", browse);
    EditorQry("READONLY", readOnly);
    EditorCmd("SET READONLY OFF");
    EditorCmd("SET BROWSE OFF");
  }
  int positioned;
  std::unique_ptr<TopLine> top;
  if (message->startLine() != 0) {
    positioned = EditorCmd(IString("FIND LINE " + std::to_string(message->startLine())));
    if (!succeeded(positioned)) setInfoAreaText(text::kLineNotChanged, IString(message->startLine()));
  } else {
    top = std::make_unique<TopLine>(*this);
    // Puts the outcome of the split into the codes that succeeded understands.
    positioned = top->split ? 0 : -1;
    if (!top->split) setInfoAreaText(text::kLineNotChanged, IString("1"));
  }
  if (succeeded(positioned)) {
    char recording[kReplySize] = {}, limitError[kReplySize] = {};
    EditorQry("RECORDING", recording);
    EditorQry("LIMITERROR", limitError);
    EditorCmd("SET RECORDING OFF");
    EditorCmd("SET LIMITERROR IGNORE");
    if (listType_ != sourcePageErrors) initializeEditorForMessages();
    setIgnoringMarks(1);
    message->insertInEditor(*this, 1);
    setIgnoringMarks(0);
    // Ends the top line here because its destructor sends commands too, and these must run before
    // recording is restored.
    top.reset();
    if (recording[0]) EditorCmd(IString(std::string("SET ") + recording));
    if (limitError[0]) EditorCmd(IString(std::string("SET ") + limitError));
    EditorCmd("SET WINDOW ACTIVATED");
    EditorCmd("SSHOW");
  }
  // Does nothing after a successful insertion. It must stay ahead of the next block, since the top
  // line can't be deleted once the source page is read-only again.
  top.reset();
  if (listType_ == sourcePageErrors) {
    EditorCmd(IString(std::string("SET ") + browse));
    EditorCmd(IString(std::string("SET ") + readOnly));
    flipToSourceEditView();
  }
}
