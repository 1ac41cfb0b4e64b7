// Documents, views and the editor object: loading and saving files, user
// edits, messages, parameters, and the plug-ins and extensions.
#include "editor/editor.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

#include "base/toolbase.h"
#include "editor/savefile.h"
#include "platform/codepage/codepage.h"
#include "platform/win/dirs.h"
#include "platform/win/error.h"
#include "platform/win/filedata.h"
#include "platform/win/install.h"
#include "platform/win/trace.h"

namespace editor {

namespace fs = std::filesystem;

// Changes single bytes only, so the length stays the same and an offset found in the result also
// fits the original text; queryMenu and setMenu rely on that. The cast to unsigned char is needed
// because toupper is undefined for negative values, which a plain char above 0x7F can have.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Only the blank separates words; a tab stays part of a word. A quote counts only where a word
// begins: ab"c d" gives ab"c and d", while "c d" gives c d. An empty pair of quotes yields an
// empty word, and a quoted word without its closing quote runs to the end of the text.
std::vector<std::string> splitWords(const std::string& text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    std::string word;
    if (text[i] == '"') {
      // A quoted word keeps its blanks; a quote inside it is written twice.
      for (++i; i < text.size(); ++i) {
        if (text[i] != '"') {
          word += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '"') {
          word += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    } else {
      const std::size_t end = std::min(text.find(' ', i), text.size());
      word = text.substr(i, end - i);
      i = end;
    }
    words.push_back(word);
  }
  return words;
}

namespace {

constexpr int kUtf8Ccsid = 1208;

// A profile line's list "A,B,C": its words upper-cased.
std::vector<std::string> commaList(const std::string& text) {
  // Commas become blanks before the split, so "A,,B" gives just A and B, and a text of commas
  // alone gives an empty list.
  std::string list = upper(text);
  for (char& ch : list)
    if (ch == ',') ch = ' ';
  return splitWords(list);
}

// The rest of a profile line after the words read, without its leading blanks.
std::string restOfLine(std::istringstream& words) {
  std::string rest;
  std::getline(words, rest);
  // When nothing but blanks is left, find_first_not_of returns npos, and erasing npos characters
  // empties the string, as wanted.
  rest.erase(0, rest.find_first_not_of(' '));
  return rest;
}

// Whether the bytes are UTF-8: every sequence well formed, no overlong form,
// no surrogate, nothing above U+10FFFF.
bool isUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    // The number of continuation bytes that the lead byte announces; -1 marks a byte that cannot
    // begin a sequence, such as a stray continuation byte 0x80.
    const int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // A sequence cut off by the end of the bytes fails here, before the loop below would read past
    // them.
    if (more < 0 || (more > 0 && i + std::size_t(more) >= bytes.size())) return false;
    // The shifted mask leaves just the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one,
    // two or three bytes to follow. E2 82 AC, for example, starts with 2, becomes 0x82 and then
    // 0x20AC.
    std::uint32_t code = more == 0 ? c : c & (0x3F >> more);
    for (int k = 1; k <= more; ++k) {
      const unsigned char next = static_cast<unsigned char>(bytes[i + std::size_t(k)]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    static const std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // kLeast holds the smallest code that needs each length. C0 80 decodes to 0, which is below
    // 0x80 and so is refused as overlong.
    if (code < kLeast[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += std::size_t(more) + 1;
  }
  return true;
}

}  // namespace

// Returns false without touching the caller's text when the file cannot be opened or read. Bytes
// that are not valid UTF-8 are taken as the single-byte code page and converted, with singleByte
// set so that save can convert them back. An empty file succeeds and has no lines.
bool readTextFile(const std::string& file, TextFile& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  text = TextFile{};
  if (!isUtf8(bytes)) {
    bytes = codepage::Converter(codepage::kAnsiCcsid, kUtf8Ccsid).convert(bytes);
    text.singleByte = true;
  }
  // Splits at the line feeds: "a\nb" gives two lines with finalNewline false, "a\n" gives one line
  // with finalNewline true. No empty line is added after a last line feed, since finalNewline
  // already records it.
  std::size_t from = 0;
  while (from < bytes.size()) {
    const std::size_t end = std::min(bytes.find('\n', from), bytes.size());
    std::string line = bytes.substr(from, end - from);
    const bool ended = end < bytes.size();
    if (ended && !line.empty() && line.back() == '\r') {
      line.pop_back();
      // This test must come before the line is pushed, because an empty list is how the first line
      // is recognised. Later lines lose their carriage return too but do not change the flag.
      if (text.lines.empty()) text.crlf = true;  // the first line end sets the file's
    }
    text.lines.push_back(std::move(line));
    text.finalNewline = ended;
    from = end + 1;
  }
  return true;
}

// Appends to what the caller's list already holds; on failure the list is left as it was.
bool readLines(const std::string& file, std::vector<std::string>& lines) {
  TextFile text;
  if (!readTextFile(file, text)) return false;
  lines.insert(lines.end(), text.lines.begin(), text.lines.end());
  return true;
}

// Fills %1 and %2 of the text that belongs to the code. An insert whose mark is missing from the
// text is dropped, and a code that is not in the table gets the general EDT0000E text with the
// first insert alone.
std::string editMessage(int code, const std::string& insert1, const std::string& insert2) {
  struct Text {
    int code;
    const char* text;
  };
  static const Text texts[] = {
      {kEditUnknownCommand, "EDT0001E Unknown command: %1"},
      {kEditBadOperand, "EDT0002E %1: %2"},
      {kEditNotFound, "EDT0003E Not found: %1"},
      {kEditFileError, "EDT0004E File %1: %2"},
      {kEditReadOnly, "EDT0005E The document is read-only: %1"},
      {kEditNotAvailable, "EDT0006E %1 is not available: %2"},
      {kEditPluginFailed, "EDT0007E Plug-in %1: %2"},
      {kEditModified, "EDT0008E %1 has changes: save it, or discard them with QQUIT."},
      {kEditNoDocument, "EDT0009E No document is open."},
      {kEditFileReadOnly, "EDT0010E The file %1 is read-only: SAVE /F replaces it."},
      {kEditCommandFailed, "EDT0011E The command %1 %2"},
  };
  std::string text = "EDT0000E %1";
  for (const Text& t : texts)
    if (t.code == code) text = t.text;
  // Both marks are two characters long, hence the 2. Just the first occurrence is replaced, so a
  // text can use each mark once.
  auto replace = [&](const char* mark, const std::string& insert) {
    const std::size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, 2, insert);
  };
  replace("%1", insert1);
  replace("%2", insert2);
  return text;
}

// ---------------------------------------------------------------------------
// Document

Document::Document(long number, std::string fileName) : name(std::move(fileName)) {
  // The record given to plug-ins points into the buffer of name. Assigning a new value to name can
  // move that buffer, so file.name has to be set again after such a change.
  file.name = name.data();
  rec.file = &file;
  rec.number = number;
}

Document::~Document() {
  // The blocks handed out by allocate live exactly as long as the document; nobody else frees
  // them.
  for (void* p : pool_) std::free(p);
}

// A null after puts the line at the top of the document. The list starts at rec.head, a plain tele
// and not a Line, so code that walks backwards has to stop at it and must not cast it.
Line* Document::insertAfter(Line* after, std::string text, bool show) {
  auto line = std::make_unique<Line>();
  Line* l = line.get();
  l->doc = this;
  l->text = std::move(text);
  l->show = show;
  tele* before = after ? static_cast<tele*>(after) : &rec.head;
  l->next = before->next;
  l->prev = before;
  if (l->next) static_cast<Line*>(l->next)->prev = l;
  before->next = l;
  if (!l->next) rec.last = l;
  all_.insert(l);
  // lines_ owns the line for as long as the document lives. Unlinking takes a line out of the list
  // but does not free it, which lets undo steps, labels and cursors keep their pointers to it.
  lines_.push_back(std::move(line));
  return l;
}

// Takes the line out of the list; a second call does nothing. Its next pointer is cleared, so a
// caller that is walking the list must fetch the following element beforehand.
void Document::unlink(Line* line) {
  if (!line->linked) return;
  line->prev->next = line->next;
  if (line->next)
    static_cast<Line*>(line->next)->prev = line->prev;
  else
    rec.last = line->prev == &rec.head ? nullptr : line->prev;
  line->linked = false;
  line->next = nullptr;
}

// Wipes the latest insertion of this line from the undo journal, together with the later steps on
// the same line, as if the line had not been typed in. Does nothing when the journal holds no
// insertion of it.
void Document::forgetInsertion(const Line* line) {
  auto inserted = std::find_if(undo.rbegin(), undo.rend(), [line](const UndoStep& s) {
    return s.line == line && s.kind == UndoStep::Inserted;
  });
  if (inserted == undo.rend()) return;
  // A reverse iterator's base lies one element behind the one it refers to, so stepping on by one
  // first gives the forward iterator at the insertion itself.
  const auto from = std::next(inserted).base();
  const bool onlyThisLine =
      std::all_of(from, undo.end(), [line](const UndoStep& s) { return s.line == line; });
  // If nothing else was edited since, the state from before the insertion comes back, e.g.
  // modified false and changes 0. If other lines were edited meanwhile, the document stays
  // modified and the count drops by one. Both are read through the iterator, so this has to come
  // before the erase below.
  if (onlyThisLine) {
    modified = inserted->modifiedBefore;
    changes = inserted->changesBefore;
  } else if (changes > 0) {
    --changes;
  }
  undo.erase(std::remove_if(from, undo.end(), [line](const UndoStep& s) { return s.line == line; }), undo.end());
}

std::vector<Line*> Document::textLines() const {
  std::vector<Line*> out;
  for (tele* e = rec.head.next; e; e = e->next)
    if (!static_cast<Line*>(e)->show) out.push_back(static_cast<Line*>(e));
  return out;
}

// Numbers count from 1 and skip show lines. Zero, a negative number or one beyond the end gives
// null. The list is walked from the top on each call, so a loop over many lines is better served
// by textLines.
Line* Document::textLine(long number) const {
  long n = 0;
  for (tele* e = rec.head.next; e; e = e->next)
    if (!static_cast<Line*>(e)->show && ++n == number) return static_cast<Line*>(e);
  return nullptr;
}

// Gives 0 for a show line above the first text line and for a line that is no longer linked.
// Callers that need the number of a line about to be deleted must ask before unlinking it.
long Document::lineNumber(const Line* line) const {
  long n = 0;
  for (tele* e = rec.head.next; e; e = e->next) {
    if (!static_cast<Line*>(e)->show) ++n;
    if (e == line) return n;  // a show line counts as the text line above it
  }
  return 0;
}

std::uint32_t Document::classBits(const std::vector<std::string>& names) const {
  std::uint32_t bits = 0;
  for (const std::string& n : names) {
    auto it = std::find(classNames.begin(), classNames.end(), upper(n));
    // The first class name owns the top bit, 0x80000000, the second 0x40000000 and so on down.
    // Only the wanted name is upper-cased, so the entries of classNames have to be upper-case
    // already; unknown names add no bit.
    if (it != classNames.end()) bits |= 0x80000000u >> (it - classNames.begin());
  }
  return bits;
}

void* Document::allocate(unsigned long size) {
  // The memory comes zeroed. A size of 0 is raised to 1 so that null clearly means out of memory.
  void* p = std::calloc(1, size ? size : 1);
  if (p) pool_.push_back(p);
  return p;
}

View::View(Document* d) : doc(d) {
  // The context is what plug-ins receive and hand back with their calls. Its view pointer leads
  // viewOf to the right view again, and &ctx is also the key of following_.
  ctx.view = this;
  ctx.document = &d->rec;
  ctx.storage = d;
}

// ---------------------------------------------------------------------------
// Editor: documents and views

Editor& Editor::instance() {
  static Editor* editor = new Editor();  // lives to the end: plug-ins may call it late
  return *editor;
}

void Editor::notify() {
  // Because the copy is what is walked, a listener removed during this round is still called once
  // more, and one added during it waits for the next round.
  const auto listeners = listeners_;  // a listener may remove itself
  for (const auto& [id, fn] : listeners) fn();
}

// The returned number is what removeListener takes. Numbers go up steadily and are not given out
// again, so an old one cannot remove somebody else's listener.
int Editor::addListener(std::function<void()> fn) {
  listeners_[nextListener_] = std::move(fn);
  return nextListener_++;
}

void Editor::removeListener(int id) { listeners_.erase(id); }

// Finds the view that a plug-in's call is meant for. Without a context it is the current view.
// Otherwise a view the plug-in switched to by a command (see executeFor) wins while it is open and
// not closing, and after that the context's own view.
View* Editor::viewOf(const QuilletCONTEXT* context) const {
  if (!context || !context->view) return current_;
  if (auto it = following_.find(context); it != following_.end()) {
    View* to = viewOfHandle(it->second);
    if (to && !to->closing) return to;
  }
  return viewOfHandle(context->view);
}

int Editor::executeFor(const QuilletCONTEXT* context, View* view, Line* element, const std::string& text) {
  // Commands can nest, so the choice of an outer command is put aside and restored afterwards;
  // without that an inner command would overwrite it.
  View* const outer = chosen_;
  chosen_ = nullptr;
  const int rc = execute(view, element, text);
  View* picked = chosen_;
  chosen_ = outer;
  // The redirection is recorded only for a call with a context and for a view that is still open
  // after the command. Choosing the context's own view deletes the entry instead of storing it,
  // which is the same as following nobody.
  if (!context || !context->view || !picked || !viewOfHandle(picked) || picked->closing) return rc;
  if (picked == viewOfHandle(context->view))
    following_.erase(context);
  else
    following_[context] = picked;
  return rc;
}

// Accepts either the address of a view or its window identifier. The handle is merely compared and
// not dereferenced, so the pointer of a view closed long ago simply gives null; deferred actions
// use this to see whether their view still exists. A window of 0 means none and matches nothing.
View* Editor::viewOfHandle(const void* view) const {
  if (!view) return nullptr;
  for (const auto& v : views_)
    if (v.get() == view || (v->window != 0 && reinterpret_cast<std::uintptr_t>(view) == v->window)) return v.get();
  return nullptr;
}

View* Editor::viewOfDocument(const QuilletDOC* doc) const {
  if (!doc) return current_;
  for (const auto& v : views_)
    if (&v->doc->rec == doc) return v.get();
  return nullptr;
}

// Resolves the element argument of a call: null stands for the cursor line, which may itself be
// null in an empty document, and an element that the document does not own gives null.
Line* Editor::element(View* view, tele* element) const {
  if (!view) return nullptr;
  if (!element) return view->cursor;
  return view->doc->owns(element) ? static_cast<Line*>(element) : nullptr;
}

namespace {

// One line that is shorter than 12 characters or has a non-digit among its first 12 makes the
// whole document count as unprefixed, and so does a document without lines.
bool allPrefixed(const std::vector<std::string>& lines) {
  if (lines.empty()) return false;
  for (const std::string& l : lines) {
    if (l.size() < 12) return false;
    for (int i = 0; i < 12; ++i)
      if (!std::isdigit(static_cast<unsigned char>(l[i]))) return false;
  }
  return true;
}

std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[40];
  // Two digits each for year, month and day in local time. tm_year counts from 1900 and tm_mon
  // from 0, so a tm_year of 124 prints as 24 and a tm_mon of 0 as 01.
  std::snprintf(buf, sizeof buf, "%02d%02d%02d", tm.tm_year % 100, tm.tm_mon + 1, tm.tm_mday);
  return buf;
}

}  // namespace

// The order matters: lines and types come first, then the view is registered and made current, and
// only then is the plug-in attached, because its open call and first commands already work on this
// view, its cursor and its document type.
View* Editor::open(const std::string& name, const std::vector<std::string>& lines, const std::string& sourceType,
                   const std::string& docType) {
  auto doc = std::make_unique<Document>(nextDocNumber_++, name);
  Document* d = doc.get();
  d->prefixed = allPrefixed(lines);
  Line* after = nullptr;
  for (const std::string& text : lines) {
    // In a prefixed document the line "000100000000ABC" is stored as the text ABC, with the 12
    // digits in prefix. Columns, edits and styles therefore count from the A, and save puts the
    // prefix back in front.
    after = d->insertAfter(after, d->prefixed ? text.substr(12) : text);
    if (d->prefixed) after->prefix = text.substr(0, 12);
  }
  d->file.size = 0;
  // Counts the lines as they were passed in, prefix included, with one byte for each line end.
  for (const std::string& text : lines) d->file.size += text.size() + 1;

  setTypes(d, sourceType, docType);

  docs_.push_back(std::move(doc));
  views_.push_back(std::make_unique<View>(d));
  View* view = views_.back().get();
  // Setting seen along with the cursor keeps a first move within the same line from counting as an
  // element change.
  view->cursor = view->seen = d->first();
  setCurrent(view);

  attachPlugin(view);
  runPosted();
  notify();
  return view;
}

void Editor::setTypes(Document* d, const std::string& sourceType, const std::string& docType) {
  // Source type: as given, else from the file-name patterns of the settings.
  d->sourceType = upper(sourceType);
  d->docType = upper(docType);
  // The settings are asked only when the caller gave no document type; a given type is taken
  // without looking up a source type for it. If the settings cannot be read, the failure is traced
  // and the type stays empty, so the document opens without a plug-in.
  if (d->docType.empty()) {
    try {
      MerrowProfile profile("Application settings");
      if (d->sourceType.empty())
        d->sourceType = upper(std::string(profile.getSourceTypeForFilePattern(IString(d->name.c_str())).c_str()));
      if (!d->sourceType.empty())
        d->docType = upper(std::string(profile.getLangProfileForSourceType(IString(d->sourceType.c_str())).c_str()));
    } catch (const std::exception& e) {
      plat::trace(std::string("editor: settings profile: ") + e.what());
    }
  }

}

void Editor::attachPlugin(View* view) {
  Document* d = view->doc;
  // A plug-in that marks its lines by bit alone gets the profile's names
  // for them, so that classes added later (message lines) take bits of
  // their own; a plug-in that declares its classes replaces them on open.
  if (d->classNames.empty() && !d->docType.empty()) {
    readProfile();
    if (auto it = classes_.find(d->docType); it != classes_.end()) d->classNames = it->second;
  }
  // The language plug-in of the document type: open, then its first command.
  if (d->docType.empty()) return;
  // A type without a row in the profile is no error: the document then simply has no plug-in. A
  // library that fails to load is reported on the view's message line, and the document stays open
  // as well.
  auto row = languageRow(d->docType);
  if (!row) return;
  std::string error;
  Plugin* plugin = loadPlugin(row->library, row->word, error);
  if (!plugin) {
    fail(view, kEditPluginFailed, row->library, error);
    return;
  }
  // Set before the open call so that whatever the plug-in asks for while opening already finds it
  // attached. A non-zero return takes it off again, and no close call will follow for it.
  d->plugin = plugin;
  const int rc = callPlugin(view, plugin, &d->pluginSlot, kLScompOpen, nullptr, std::string());
  if (rc != 0) {
    d->plugin = nullptr;
    fail(view, kEditPluginFailed, row->library, "open returned " + std::to_string(rc));
  } else {
    // The commands after open, one after the other ("1;A").
    std::size_t from = 0;
    // The plug-in is checked in each round because a command can end with the document having
    // none. "1;A" sends 1 and then A; empty pieces between semicolons are skipped.
    while (from < row->openCommand.size() && d->plugin) {
      const std::size_t semicolon = std::min(row->openCommand.find(';', from), row->openCommand.size());
      const std::string command = row->openCommand.substr(from, semicolon - from);
      if (!command.empty()) callPlugin(view, plugin, &d->pluginSlot, kLScompCommand, view->cursor, command);
      from = semicolon + 1;
    }
  }
}

// Returns kEditOk when the file was open already and its view just became current, kEditLoaded for
// a file read from disk and kEditNewDocument when no such file exists. In the last case an empty
// document takes the name, and nothing is written until it is saved.
int Editor::openFile(const std::string& file, const std::string& sourceType, const std::string& docType) {
  std::error_code ec;
  fs::path path = fs::absolute(file, ec);
  // The absolute, normalised name is the document's identity, so "a/../b.c" and "b.c" reach the
  // same view. Symbolic links are not resolved, since the normalising works on the text of the
  // path alone.
  const std::string full = ec ? file : path.lexically_normal().string();
  for (const auto& v : views_)
    if (v->doc->name == full && !v->closing) {
      setCurrent(v.get());
      notify();
      return kEditOk;
    }
  TextFile text;
  const bool exists = fs::exists(full, ec);
  if (exists && !readTextFile(full, text)) return fail(current_, kEditFileError, full, "cannot be read");
  View* view = open(full, text.lines, sourceType, docType);
  view->doc->crlf = text.crlf;
  view->doc->singleByte = text.singleByte;
  // A new or empty file has no line end to copy, so it is treated as ending with one; otherwise
  // the first text typed into it would be saved without a final line end.
  view->doc->finalNewline = text.finalNewline || text.lines.empty();
  return exists ? kEditLoaded : kEditNewDocument;
}

// An empty fileName means the document's own name. Only text lines are written, so message and
// other show lines do not reach the file. A failed save leaves the modified state alone and
// returns the code of the message it showed.
int Editor::save(View* view, const std::string& fileName, bool force) {
  if (!view) return fail(view, kEditNoDocument);
  Document* d = view->doc;
  const std::string target = fileName.empty() ? d->name : fileName;
  // The file's own line ends and final-line state come back as they were read.
  const std::vector<Line*> lines = d->textLines();
  const char* const lineEnd = d->crlf ? "\r\n" : "\n";
  std::string bytes;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A line whose prefix does not have its 12 characters gets the sequence number 000000 and
    // today's date, so each saved line keeps the prefix width that allPrefixed looks for on the
    // next load.
    if (d->prefixed) bytes += lines[i]->prefix.size() == 12 ? lines[i]->prefix : "000000" + today();
    bytes += lines[i]->text;
    // The last line is ended only if finalNewline says so: the lines a and b with crlf set and
    // finalNewline false become "a\r\nb".
    if (i + 1 < lines.size() || d->finalNewline) bytes += lineEnd;
  }
  // A file read in the single-byte page is written in it again.
  if (d->singleByte) bytes = codepage::Converter(kUtf8Ccsid, codepage::kAnsiCcsid).convert(bytes);
  std::string error;
  switch (saveFileBytes(target, bytes, force, error)) {
    case SaveResult::ReadOnly: return fail(view, kEditFileReadOnly, target);
    case SaveResult::Failed: return fail(view, kEditFileError, target, error);
    case SaveResult::Saved: break;
  }
  // Saving under another name writes a copy. The document keeps its name and still counts as
  // changed against its own file.
  if (fileName.empty() || fileName == d->name) {
    d->modified = false;
    d->changes = 0;
  }
  showMessage(view, "Saved " + target + ".");
  return kEditOk;
}

// Destroys the view and its document, so the caller must not use either afterwards. The exit
// command and the close calls come first because they still receive the view's context; only then
// are the entries that point to it removed.
void Editor::close(View* view) {
  if (!view) return;
  Document* d = view->doc;
  // The extension that attached its record to the document hears of the
  // close first ("DOCCLOSEEXIT", e.g. "MERROW C"), so that it can release
  // what it holds for the document.
  if (d->fileData) {
    const std::string exit = query(view, nullptr, "DOCCLOSEEXIT");
    if (!exit.empty()) execute(view, nullptr, exit);
    d->fileData = nullptr;
  }
  if (d->plugin) callPlugin(view, d->plugin, &d->pluginSlot, kLScompClose, nullptr, std::string());
  for (auto& p : plugins)
    if (auto it = p->viewSlots.find(view); it != p->viewSlots.end()) {
      callPlugin(view, p.get(), &it->second, kLScompClose, nullptr, std::string());
      p->viewSlots.erase(view);
    }
  // An entry can mention the view on either side, as the context that follows or as the view being
  // followed. Both kinds have to go, or viewOf could later match a new context that happens to lie
  // at the same address.
  for (auto it = following_.begin(); it != following_.end();)
    it = it->first == &view->ctx || it->second == view ? following_.erase(it) : std::next(it);
  // The view goes before the document because it holds a plain pointer to it.
  views_.erase(std::remove_if(views_.begin(), views_.end(), [&](const auto& v) { return v.get() == view; }),
               views_.end());
  docs_.erase(std::remove_if(docs_.begin(), docs_.end(), [&](const auto& x) { return x.get() == d; }), docs_.end());
  if (current_ == view || !current_) current_ = views_.empty() ? nullptr : views_.back().get();
  notify();
}

// Ends the session and resets the editor to its starting state. Views are closed while the
// plug-ins are still there, since close calls into them; plugins is emptied only after that and
// after the extensions got their own close call.
void Editor::closeAll() {
  // The editor ends: an extension that is loaded hears of it first
  // ("EDITOREXIT", e.g. "MERROW Q": the host menus store their settings).
  const std::string exit = query(nullptr, nullptr, "EDITOREXIT");
  // The command is run only if its word is already bound to a loaded extension, so that ending the
  // editor does not load one just to say goodbye. "MERROW Q", for example, is looked up as MERROW.
  if (const std::string word = upper(exit.substr(0, exit.find(' ')));
      !word.empty() && extensionByWord_.count(word) && depth_ == 0)
    execute(current_, nullptr, exit);
  while (!views_.empty()) close(views_.back().get());
  // Extensions with one slot for the whole editor are closed here, with a null context. Those with
  // a slot per view and the documents' language plug-ins had their close call when each view
  // closed.
  for (auto& p : plugins)
    if (p->lscomp && !p->perView && extensionByWord_.count(p->word)) {
      // An exception is swallowed so that the remaining extensions still get their close call.
      try {
        p->lscomp(nullptr, kLScompClose, nullptr, nullptr, &p->slot);
      } catch (...) {
      }
    }
  // The map holds plain pointers into plugins, so it is emptied first.
  extensionByWord_.clear();
  plugins.clear();
  globals.clear();
  menus.clear();
  keys.clear();
  toolButtons.clear();
  lastMenuCommand_.clear();
  commandLog.clear();
  editorMessage_.clear();
  posted_.clear();
  stopFlag_ = 0;
  nextDocNumber_ = 1;
  exitRequested_ = false;
}

// ---------------------------------------------------------------------------
// User edits

int Editor::userSetText(View* view, Line* line, const std::string& text) {
  if (!view || !line || line->show) return kEditBadOperand;
  Document* d = view->doc;
  // A document is closed to edits either by its own flag or while at least one lock is held on it.
  if (d->readOnly || d->locks > 0) return fail(view, kEditReadOnly, d->name);
  if (line->text == text) return kEditOk;
  // The line is protected when it carries at least one of the classes named in protect. This test
  // applies to changes of text typed by the user.
  if (line->classes & d->classBits(d->protect))
    return fail(view, kEditReadOnly, d->name + " line " + std::to_string(d->lineNumber(line)));
  // The old text and prefix have to be recorded before the assignment below. Setting an equal text
  // returned earlier and leaves no step behind.
  journal(d, {Document::UndoStep::Text, line, nullptr, line->text, line->prefix, 0});
  line->text = text;
  // The sequence number in the first six digits stays, and the last six take the date of the
  // change.
  if (d->prefixed && line->prefix.size() == 12) line->prefix = line->prefix.substr(0, 6) + today();
  // A line that still waits as INSERT keeps that mark when it is typed into, so the plug-in hears
  // of a new line and not of a changed one.
  if (line->pending.empty()) line->pending = "CHANGE";
  d->touch();
  for (auto& [id, label] : d->labels) {
    const long n = d->lineNumber(line);
    const Line* first = static_cast<Line*>(label.first);
    // A label without a last element covers just its first line.
    const Line* last = static_cast<Line*>(label.last ? label.last : label.first);
    if (first && d->lineNumber(first) <= n && n <= d->lineNumber(last) && label.callback)
      label.callback(&view->ctx, kEditLabelChanged, id);
  }
  markExits(view, line, false);
  notify();
  return kEditOk;
}

// Notes which marks an edit touches and queues the matching exit command for each. For a deletion
// it has to run while the line is still linked, because an unlinked line has the number 0 and
// would match no range.
void Editor::markExits(View* view, Line* line, bool deleted) {
  Document* d = view->doc;
  const long n = d->lineNumber(line);
  std::vector<std::pair<std::string, bool>> hits;  // mark name, deleted
  for (auto it = d->marks.begin(); it != d->marks.end();) {
    const Document::Mark& m = it->second;
    const bool ends = m.first == line || m.last == line;
    const bool inside = m.first->linked && m.last->linked && d->lineNumber(m.first) <= n && n <= d->lineNumber(m.last);
    // Deleting the first or last line of a mark ends the mark; deleting a line strictly between
    // them only makes it dirty, as a change of text does.
    if (deleted && ends) {
      hits.push_back({m.name, true});
      it = d->marks.erase(it);
      continue;
    }
    if (ends || inside) hits.push_back({m.name, false});
    ++it;
  }
  for (const auto& [name, gone] : hits) {
    const std::string exit = query(view, nullptr, gone ? "MARKDELETEEXIT" : "MARKDIRTYEXIT");
    if (exit.empty()) continue;
    // The command runs once no other command is active, so it cannot disturb the edit in progress.
    // By then the view may be gone, hence the check by handle inside. The name is captured by copy
    // because hits ends with this method.
    defer([this, view, exit, name = name] {
      if (viewOfHandle(view)) execute(view, nullptr, exit + " " + name);
    });
  }
}

Line* Editor::userInsertLine(View* view, Line* after, const std::string& text) {
  if (!view) return nullptr;
  Document* d = view->doc;
  if (d->readOnly || d->locks > 0) {
    fail(view, kEditReadOnly, d->name);
    return nullptr;
  }
  // A new line goes below the show lines of the line it follows.
  while (after && after->next && static_cast<Line*>(after->next)->show) after = static_cast<Line*>(after->next);
  Line* l = d->insertAfter(after, text);
  l->pending = "INSERT";
  if (d->prefixed) l->prefix = "000000" + today();
  // Besides the step itself, the journal keeps the modified flag and change count from before the
  // insertion; this must precede touch, and forgetInsertion restores them from here.
  journal(d, {Document::UndoStep::Inserted, l, nullptr, {}, {}, 0, d->modified, d->changes});
  d->touch();
  notify();
  return l;
}

int Editor::userDeleteLine(View* view, Line* line) {
  if (!view || !line) return kEditBadOperand;
  Document* d = view->doc;
  if (d->readOnly || d->locks > 0) return fail(view, kEditReadOnly, d->name);
  // Its messages go with it; lines made show lines by a command stay, under
  // the text line above.
  Line* above = nullptr;
  // Finds the text line above, which takes over the show lines that stay and tells undo where the
  // deleted line belongs. It stays null when the first text line is deleted.
  for (tele* e = line->prev; e && e != &d->rec.head; e = static_cast<Line*>(e)->prev)
    if (!static_cast<Line*>(e)->show) {
      above = static_cast<Line*>(e);
      break;
    }
  // The next element is fetched before the unlink, which clears it. Show lines that are anchored
  // to a different line are passed over.
  for (tele* e = line->next; e && static_cast<Line*>(e)->show;) {
    Line* s = static_cast<Line*>(e);
    e = e->next;
    if (s->anchor != line) continue;
    if (s->messageKind == 1)
      s->anchor = above;
    else
      d->unlink(s);
  }
  markExits(view, line, true);
  // Only the identifiers are collected: a callback may remove labels itself, so each one is looked
  // up again before it is used.
  std::vector<unsigned long> gone;
  for (auto& [id, label] : d->labels)
    if (label.first == line || label.last == line) gone.push_back(id);
  // The neighbour must be found before the unlink, which cuts line->next.
  Line* next = nullptr;
  for (tele* e = line->next; e; e = e->next)
    if (!static_cast<Line*>(e)->show) {
      next = static_cast<Line*>(e);
      break;
    }
  Line* prev = above;
  journal(d, {Document::UndoStep::Removed, line, above, {}, {}, 0});
  d->unlink(line);
  d->touch();
  // The cursor goes to the text line below, else to the one above, and becomes null when the last
  // text line is gone.
  if (view->cursor == line) view->cursor = next ? next : prev;
  // The owner hears of the deletion while the label can still be queried.
  for (unsigned long id : gone) {
    const auto it = d->labels.find(id);
    if (it == d->labels.end()) continue;
    // The callback is copied out first, so it stays valid even if it erases its own label while
    // running; the erase by identifier afterwards is then harmless.
    if (const auto callback = it->second.callback) callback(&view->ctx, kEditLabelDeleted, id);
    d->labels.erase(id);
  }
  notify();
  return kEditOk;
}

// Moving within the line last seen only updates the position. Reaching another line is the element
// change: pending lines go to the plug-in, then the document's exit command runs for the new line.
// A column of 0 becomes 1.
void Editor::moveCursor(View* view, Line* line, unsigned short column) {
  if (!view) return;
  view->cursor = line;
  view->column = column ? column : 1;
  if (view->seen != line) {
    // Recorded before the plug-in runs, so a move to the same line from inside its call does not
    // start the element change a second time.
    view->seen = line;
    runPending(view);
    if (!view->doc->elementChangeExit.empty()) execute(view, line, view->doc->elementChangeExit);
  }
  notify();
}

void Editor::runPending(View* view) {
  if (!view) return;
  Document* d = view->doc;
  if (d->plugin && d->plugin->lscomp) {
    // textLines gives a copy of the list, so the plug-in may insert or remove lines while the loop
    // runs, and a line it removed remains a valid object.
    for (Line* l : d->textLines()) {
      if (l->pending.empty()) continue;
      // An empty command text with the line as element tells the plug-in to process that line. The
      // pending mark is cleared only after the call, so the plug-in can still query "PENDING" to
      // see whether the line was changed or inserted.
      callPlugin(view, d->plugin, &d->pluginSlot, kLScompCommand, l, std::string());
      l->pending.clear();
    }
  } else {
    // Without a plug-in nobody processes the marks, and they are simply dropped.
    for (Line* l : d->textLines()) l->pending.clear();
  }
  runPosted();
}

void Editor::defer(std::function<void()> action) {
  posted_.push_back(std::move(action));
  runPosted();
}

void Editor::runPosted() {
  // While a command or plug-in call is under way the actions stay queued, in the order they were
  // posted, until a later call of this method finds the depth back at 0.
  if (depth_ > 0) return;
  while (!posted_.empty()) {
    // The action is taken off the queue before it runs, because it may post further actions or
    // come back into this method; left in place, it would run twice.
    auto action = std::move(posted_.front());
    posted_.pop_front();
    action();
  }
}

// ---------------------------------------------------------------------------
// Messages

void Editor::showMessage(View* view, const std::string& text) {
  // Without a view the text goes to the editor's own line, which messageLine returns only while
  // there is no current view.
  if (view)
    view->messageLine = text;
  else
    editorMessage_ = text;
  notify();
}

// Returns the code it was given, so a caller can report and leave in one statement: return
// fail(...).
int Editor::fail(View* view, int code, const std::string& insert1, const std::string& insert2) {
  showMessage(view, editMessage(code, insert1, insert2));
  return code;
}

std::string Editor::messageLine() const { return current_ ? current_->messageLine : editorMessage_; }

std::vector<MessageInfo> Editor::messages(const View* view) const {
  std::vector<MessageInfo> out;
  if (!view) return out;
  for (tele* e = view->doc->rec.head.next; e; e = e->next) {
    const Line* l = static_cast<Line*>(e);
    // Show lines that carry no message, such as those made by a command, are left out.
    if (!l->show || !l->messageKind) continue;
    out.push_back({l->anchor ? view->doc->lineNumber(l->anchor) : 0, l->firstColumn, l->lastColumn, l->messageId,
                   l->severity, l->messageText});
  }
  return out;
}

// ---------------------------------------------------------------------------
// Menus and keys that extensions define

bool Editor::setMenu(const std::string& setting, const std::string& value) {
  std::string name = setting;
  while (name.size() > 1 && name.back() == '.') name.pop_back();  // "X.Cascade." names the cascade
  // Searching uses the upper-case key, while name keeps the spelling that menus and buttons are
  // stored and listed with.
  const std::string key = upper(name);
  if (key.rfind("ACTION.", 0) == 0 && key.size() > 7) {
    if (value.empty())
      keys.erase(key.substr(7));
    else
      keys[key.substr(7)] = value;
    return true;
  }
  if (key == "ACCELERATOR") {  // the key of the entry defined last
    // An accelerator names no entry, so it has to come right after the entry it is for; with no
    // command remembered it is ignored.
    if (!lastMenuCommand_.empty() && !value.empty()) keys[upper(value)] = lastMenuCommand_;
    return true;
  }
  if (key.rfind("TOOLBAR.", 0) == 0 && key.size() > 8) {
    const std::string button = name.substr(8);
    auto it = std::find_if(toolButtons.begin(), toolButtons.end(),
                           [&](const ToolButton& b) { return upper(b.name) == upper(button); });
    if (value.empty()) {  // no value removes the button
      if (it != toolButtons.end()) toolButtons.erase(it);
      return true;
    }
    // [BITMAP name] [HELP "text"] [number] command
    ToolButton b{button, {}, {}, {}};
    // Worked through from the left: BITMAP 12 HELP "Save it" 3 SAVE gives the bitmap 12, the help
    // text Save it, skips the number 3 and leaves SAVE as the command. Each optional part may be
    // missing, but the order is fixed.
    std::string rest = value;
    // Returns the next word without consuming it, yet removes the blanks before it. The drop calls
    // depend on that, and two calls below ignore the result because they need only the trimming.
    auto word = [&]() {
      rest.erase(0, rest.find_first_not_of(' '));
      const std::size_t end = std::min(rest.find(' '), rest.size());
      return rest.substr(0, end);
    };
    auto drop = [&](std::size_t n) { rest.erase(0, std::min(n, rest.size())); };
    if (upper(word()) == "BITMAP") {
      drop(6);
      b.bitmap = word();
      drop(b.bitmap.size());
    }
    if (upper(word()) == "HELP") {
      drop(4);
      word();
      if (!rest.empty() && rest.front() == '"') {
        const std::size_t close = rest.find('"', 1);
        b.help = rest.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        drop(close == std::string::npos ? rest.size() : close + 1);
      } else {
        b.help = word();
        drop(b.help.size());
      }
    }
    if (const std::string n = word(); !n.empty() && n.find_first_not_of("0123456789") == std::string::npos)
      drop(n.size());
    word();
    b.command = rest;
    // A button that exists already is replaced where it stands, so redefining it does not move it
    // on the tool bar.
    if (it == toolButtons.end())
      toolButtons.push_back(b);
    else
      *it = b;
    return true;
  }
  if (key.rfind("MENUCHECK.", 0) == 0) {
    const int id = std::atoi(key.c_str() + 10);
    for (MenuEntry& m : menus)
      if (m.id == id && id != 0) m.checked = upper(value) == "ON";
    return true;
  }
  if (key.rfind("ACTIONBAR.", 0) != 0 && key.rfind("POPUPMENU.", 0) != 0) return false;
  // The value: an optional position, then the command; no value removes the entry.
  std::string command = value;
  int position = -1;
  const std::size_t blank = value.find(' ');
  const std::string first = value.substr(0, blank);
  // A leading number of at most five digits is the position: "3 SAVE" means position 3 and command
  // SAVE. The length limit keeps atoi within the range of int; a longer number is taken as part of
  // the command.
  if (!first.empty() && first.find_first_not_of("0123456789") == std::string::npos && first.size() < 6) {
    position = std::atoi(first.c_str());
    command = blank == std::string::npos ? std::string() : value.substr(value.find_first_not_of(' ', blank));
  }
  auto it = std::find_if(menus.begin(), menus.end(), [&](const MenuEntry& m) { return upper(m.path) == key; });
  // An entry goes only if neither a command nor a position is given. A position alone keeps or
  // creates an entry without a command.
  if (command.empty() && position < 0) {
    if (it != menus.end()) menus.erase(it);
    return true;
  }
  // Identifiers start at 1000 and are not reused within the process. Redefining an entry keeps its
  // identifier and its check mark, so whoever stored the identifier can go on using it.
  static int nextId = 1000;
  lastMenuCommand_ = command;
  if (it == menus.end()) {
    menus.push_back({name, position, command, nextId++, false});
  } else {
    it->position = position;
    it->command = command;
  }
  return true;
}

// "ACTIONBARID.<path>" and "POPUPMENUID.<item>": an entry's identifier;
// "ACTIONBAR.<path>" and "POPUPMENULIST": the item names below a path.
std::string Editor::queryMenu(const std::string& key) const {
  auto idOf = [&](const std::string& path) {
    for (const MenuEntry& m : menus)
      if (upper(m.path) == path) return std::to_string(m.id);
    return std::string();
  };
  if (key.rfind("ACTIONBARID.", 0) == 0) return idOf("ACTIONBAR." + key.substr(12));
  if (key.rfind("POPUPMENUID.", 0) == 0) return idOf("POPUPMENU." + key.substr(12));
  // The closing dot makes sure that whole path parts are compared, so ACTIONBAR.FILE does not
  // match an entry below ACTIONBAR.FILES.
  const std::string parent = key == "POPUPMENULIST" ? "POPUPMENU." : key + ".";
  if (parent.rfind("ACTIONBAR.", 0) != 0 && parent != "POPUPMENU.") return {};
  std::string list;
  for (const MenuEntry& m : menus) {
    const std::string path = upper(m.path);
    // Only direct children count: for ACTIONBAR.FILE the entry ACTIONBAR.File.Open adds Open,
    // while ACTIONBAR.File.Recent.One is left out because of its further dot.
    if (path.rfind(parent, 0) == 0 && path.find('.', parent.size()) == std::string::npos)
      list += (list.empty() ? "" : " ") + m.path.substr(parent.size());
  }
  return list;
}

// ---------------------------------------------------------------------------
// Parameters

void Editor::setVariable(View* view, const std::string& name, const std::string& value) {
  const std::string key = upper(name);
  if (key.rfind("DOCVAR.", 0) == 0) {
    if (!view) return;
    if (value.empty())
      view->doc->vars.erase(key);
    else
      view->doc->vars[key] = value;
    return;
  }
  if (value.empty())
    globals.erase(key);
  else
    globals[key] = value;
}

namespace {

// The variables a user kept ("lexsavset"), one "NAME VALUE" a line.
fs::path keptVariablesFile() { return plat::configDir() / "merrowedit.globals"; }

}  // namespace

void Editor::keepVariable(View* view, const std::string& name, const std::string& value) {
  setVariable(view, name, value);
  const std::string key = upper(name);
  if (key.rfind("DOCVAR.", 0) == 0) return;  // a document's own
  // The profile must be read before kept_ is changed. Reading clears kept_ and fills it from the
  // file, so doing it later would lose this value, and writing without it would drop the variables
  // kept earlier.
  readProfile();
  if (value.empty())
    kept_.erase(key);
  else
    kept_[key] = value;
  // The file is written anew as a whole. If that fails, the failure is traced and the variable
  // still holds for this session.
  std::string text;
  for (const auto& [k, v] : kept_) text += k + " " + v + "\n";
  try {
    std::error_code ec;
    fs::create_directories(keptVariablesFile().parent_path(), ec);
    plat::replaceFile(keptVariablesFile(), text);
  } catch (const std::exception& e) {
    plat::trace(std::string("editor: cannot keep ") + key + ": " + e.what());
  }
}

// The profile name is matched in any case, but the letter exactly. An empty result means that the
// profile has no look for it, and the edit area then falls back to its own colours.
std::string Editor::styleLook(const std::string& docType, char letter) {
  readProfile();
  auto profile = styles_.find(upper(docType));
  if (profile == styles_.end()) return {};
  auto look = profile->second.find(letter);
  return look == profile->second.end() ? std::string() : look->second;
}

// Looks in order at the set or computed value, the variables the user kept and the GLOBAL defaults
// of the profile; the first that has one wins. Being const, it does not read the profile itself,
// so the last two count only once some other method has read it.
std::string Editor::query(View* view, Line* element, const std::string& name) const {
  const std::string key = upper(name);
  auto unset = [&](const std::string& value) {
    if (!value.empty() || globals.count(key)) return value;
    if (auto it = kept_.find(key); it != kept_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return value;
  };
  return unset(queryValue(view, element, key));
}

// Expects the key in upper case. The order decides who wins: a global variable is found before the
// built-in names, so one named LINES would hide the line count. An empty result sends query on to
// the kept values and defaults.
std::string Editor::queryValue(View* view, Line* element, const std::string& key) const {
  if (key.rfind("DOCVAR.", 0) == 0) {
    if (!view) return {};
    auto it = view->doc->vars.find(key);
    return it == view->doc->vars.end() ? std::string() : it->second;
  }
  if (key == "SOSI" && view && !view->doc->sosi.empty()) return view->doc->sosi;  // else the editor's setting
  if (auto it = globals.find(key); it != globals.end()) return it->second;
  if (std::string menu = queryMenu(key); !menu.empty()) return menu;
  if (key == "MARKID.") return view ? view->doc->lastMark : std::string();
  if (key.rfind("ACTION.", 0) == 0) {  // the command of a key
    auto it = keys.find(key.substr(7));
    return it == keys.end() ? std::string() : it->second;
  }
  // Dotted names that have an answer were handled above, so any other is unset.
  if (key.find('.') != std::string::npos) return {};
  if (key == "DOCLIST") {
    std::string list;
    for (const auto& v : views_) list += (list.empty() ? "" : " ") + std::to_string(v->doc->rec.number);
    return list;
  }
  if (key == "ALARM" || key == "BEEP" || key == "MESSAGES" || key == "RECORDING") return "ON";
  if (key == "AUTOCHECK") return "OFF";
  if (key == "LIMITERROR") return "ERROR";
  if (key == "DOCUMENTS") return std::to_string(views_.size());
  // From here on the names describe a document. The element given is used, or the cursor line, and
  // either can be missing, which is why the line queries test for null.
  if (!view) return {};
  Document* d = view->doc;
  Line* line = element ? element : view->cursor;
  if (key == "DOCNUM") return std::to_string(d->rec.number);
  if (key == "DOCTYPE") return d->docType;
  if (key == "SOURCETYPE") return d->sourceType;
  if (key == "NAME") return d->name;
  if (key == "DIRECTORY") return fs::path(d->name).parent_path().string();
  if (key == "DRIVE") return {};
  if (key == "LINENUMBER") return line ? std::to_string(d->lineNumber(line)) : "0";
  if (key == "ELEMENT") {
    long n = 0;
    for (tele* e = d->rec.head.next; e; e = e->next) {
      ++n;
      if (e == line) return std::to_string(n);
    }
    return "0";
  }
  if (key == "ELEMENTS") {
    long n = 0;
    for (tele* e = d->rec.head.next; e; e = e->next) ++n;
    return std::to_string(n);
  }
  if (key == "LINES") return std::to_string(d->textLines().size());
  if (key == "CONTENT") return line ? line->text : std::string();
  if (key == "LENGTH") return line ? std::to_string(line->text.size()) : "0";
  if (key == "PREFIX") return line ? line->prefix : std::string();
  if (key == "PREFIXENTRY") return line ? line->prefixEntry : std::string();
  if (key == "PREFIXFORMAT") return d->prefixFormat;
  if (key == "FONTS") return line ? line->styles : std::string();  // the line's style letters
  if (key == "CLASS" || key == "CLASSES") {
    if (key == "CLASSES") {
      std::string list;
      for (const std::string& c : d->classNames) list += (list.empty() ? "" : " ") + c;
      return list;
    }
    return line ? std::to_string(line->classes) : std::string();
  }
  if (key == "CURSORCOL" || key == "CURSORPOS") return std::to_string(view->column);
  if (key == "CURSORROW") {  // the row of the line in the window, 0 above its first row
    long row = 0;
    // Rows count from the first line shown in the window. If that line is unknown or has been
    // deleted, counting starts at the top of the document. Lines hidden by the view's filters take
    // up no row.
    bool counting = !view->top || !view->top->linked;
    for (Line* l : d->textLines()) {
      counting = counting || l == view->top;
      if (!counting || !view->shows(l)) continue;
      ++row;
      if (l == line) return std::to_string(row);
    }
    return "0";
  }
  if (key == "PENDING") return line ? line->pending : std::string();
  if (key == "SHOW") return line && line->show ? "ON" : "OFF";  // the element is a show line
  if (key == "READONLY" || key == "BROWSE") return d->readOnly || d->locks > 0 ? "ON" : "OFF";
  // A document marked as modified without a counted change reports 1, so a caller that tests for 0
  // does not take it for unchanged.
  if (key == "CHANGES") return std::to_string(d->modified ? std::max(d->changes, 1L) : 0L);
  if (key == "MODIFIED") return d->modified ? "ON" : "OFF";
  if (key == "PROTECT" || key == "HIGHLIGHT" || key == "INCLUDE") {
    std::string list;
    for (const std::string& c : key == "PROTECT" ? d->protect : key == "HIGHLIGHT" ? view->highlight : view->include)
      list += (list.empty() ? "" : " ") + c;
    return list;
  }
  if (key == "PROFILE") return d->docType;  // the language profile the document was loaded with
  if (key == "VIEWLIST" || key == "VIEWNUM") return "1";  // one view per document
  // Both columns belong to the block: columns 3 to 5 of one line are 3 characters. Over several
  // lines, a first line of 10 characters marked from column 4 adds 7, lines between count in full,
  // and the last counts up to its column or its end. Line ends are not counted.
  if (key == "BLOCKLENGTH") {  // characters in the block, 0 without one
    if (!view->selFirst || !view->selLast || !view->selFirst->linked || !view->selLast->linked) return "0";
    if (view->selFirst == view->selLast)
      return std::to_string(std::max(0, view->selLastColumn - view->selFirstColumn + 1));
    long n = 0;
    bool inside = false;
    for (Line* l : d->textLines()) {
      if (l == view->selFirst) inside = true;
      if (!inside) continue;
      const long len = static_cast<long>(l->text.size());
      if (l == view->selFirst) n += std::max(0L, len - view->selFirstColumn + 1);
      else if (l == view->selLast) n += std::min<long>(len, view->selLastColumn);
      else n += len;
      if (l == view->selLast) break;
    }
    return std::to_string(n);
  }
  if (key == "WINDOWID") return std::to_string(view->window);
  if (key == "NOSAVE") return "OFF";
  if (key == "ELEMENTCHANGEEXIT") return d->elementChangeExit;
  if (key == "TEXTLIMIT") return std::to_string(d->textLimit);
  if (key == "MSGLINE") return view->messageLine;
  return {};
}

// ---------------------------------------------------------------------------
// Plug-ins and extensions

void Editor::setProfileFile(const fs::path& file) {
  // Only marks the profile as unread; the next method that needs it reads the new file and
  // replaces the old tables.
  profileFile_ = file;
  profileRead_ = false;
}

// The editor's profile: which plug-in serves a language profile and which
// library an extension's command word reaches. Lines:
//   language PROFILE LIBRARY WORD [command sent after open]
//   extension WORD LIBRARY ENTRY
//   classes PROFILE[,PROFILE...] NAME... (the names of the plug-in's line bits)
void Editor::readProfile() {
  if (profileRead_) return;
  // Set before the reading, so that a profile that does not exist is not searched for again on
  // each call.
  profileRead_ = true;
  languages_.clear();
  switches_.clear();
  extensions_.clear();
  dbcsRanges.clear();
  defaults_.clear();
  styles_.clear();
  classes_.clear();
  kept_.clear();
  {
    std::ifstream in(keptVariablesFile());
    for (std::string line; std::getline(in, line);)
      if (const std::size_t blank = line.find(' '); blank != std::string::npos && blank > 0)
        kept_[upper(line.substr(0, blank))] = line.substr(blank + 1);
  }
  // The first file that opens is used alone: a profile in the user's configuration directory
  // replaces the installed one and is not merged with it. A file set by setProfileFile rules out
  // both.
  std::vector<fs::path> candidates;
  if (profileFile_) {
    candidates.push_back(*profileFile_);
  } else {
    candidates.push_back(plat::configDir() / "merrowedit.profile");
    candidates.push_back(plat::installDir(plat::InstallDir::System) / "merrowedit.profile");
  }
  for (const fs::path& file : candidates) {
    std::ifstream in(file);
    if (!in) continue;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      // A comment: "#" first on the line, or " # " (a colour "#rrggbb" is no comment).
      const std::size_t lead = line.find_first_not_of(" \t");
      if (lead != std::string::npos && line[lead] == '#') line.clear();
      if (const std::size_t hash = line.find(" # "); hash != std::string::npos) line.erase(hash);
      if (line.size() >= 2 && line.compare(line.size() - 2, 2, " #") == 0) line.erase(line.size() - 2);
      std::istringstream words(line);
      std::string kind, a, b, c;
      if (!(words >> kind)) continue;
      kind = upper(kind);
      // The words are read as part of the condition, so a line with too few of them falls through
      // to the last branch and is traced as not understood.
      if (kind == "LANGUAGE" && words >> a >> b >> c) {
        languages_[upper(a)] = {b, upper(c), restOfLine(words)};
      } else if (kind == "EXTENSION" && words >> a >> b >> c) {
        // WORD[,WORD...] LIBRARY ENTRY [TYPED]
        std::string flag;
        words >> flag;
        const std::vector<std::string> all = commaList(a);
        // Each word of the list gets its own row, but all rows carry the first word. loadPlugin is
        // called with that one, so the words share a single plug-in and its slot.
        for (const std::string& w : all) extensions_[w] = {b, c, all.front(), upper(flag) == "TYPED"};
      } else if (kind == "GLOBAL" && words >> a) {
        // GLOBAL NAME VALUE: the value of a variable nobody set.
        defaults_[upper(a)] = restOfLine(words);
      } else if (kind == "SWITCH" && words >> a >> b && a.size() == 1) {
        // SWITCH LETTER VARIABLE[,VARIABLE...] TEXT: a parser switch's menu item.
        ParserSwitch s{static_cast<char>(std::toupper(static_cast<unsigned char>(a[0]))), {}, {},
                       static_cast<unsigned short>(kFirstSwitchId + switches_.size())};
        // The switch's identifier was taken from its place among the switches read so far, so the
        // order of the SWITCH lines in the profile decides the numbers.
        s.text = restOfLine(words);
        s.variables = commaList(b);
        switches_.push_back(s);
      } else if (kind == "STYLE" && words >> a >> b) {
        // STYLE PROFILE[,PROFILE...] LETTERS LOOK: how the letters show.
        const std::string look = restOfLine(words);
        for (const std::string& profile : commaList(a))
          for (char letter : b) styles_[profile][letter] = look;
      } else if (kind == "CLASSES" && words >> a) {
        // CLASSES PROFILE[,PROFILE...] NAME...: the names of the line bits the
        // plug-in sets, from the top bit down.
        const std::vector<std::string> names = splitWords(upper(restOfLine(words)));
        for (const std::string& profile : commaList(a)) classes_[profile] = names;
      } else if (kind == "DBCS") {
        // DBCS LL-HH ...: the lead-byte ranges of a double-byte system (hex).
        std::vector<std::pair<unsigned char, unsigned char>> ranges;
        // One bad range discards the whole line. "81-9F E0-FC" gives two ranges; a low end of 0,
        // reversed ends, a value above FF or a tenth range is refused.
        bool good = true;
        for (std::string r; words >> r;) {
          unsigned low = 0, high = 0;
          char dash = 0;
          std::istringstream in(r);
          if (!(in >> std::hex >> low >> dash >> high) || dash != '-' || low == 0 || low > high || high > 0xFF ||
              ranges.size() == 9) {
            good = false;
            break;
          }
          ranges.emplace_back(static_cast<unsigned char>(low), static_cast<unsigned char>(high));
        }
        if (good)
          dbcsRanges = ranges;
        else
          plat::trace(file.string() + ":" + std::to_string(number) + ": double-byte ranges not understood");
      } else {
        plat::trace(file.string() + ":" + std::to_string(number) + ": editor profile line not understood");
      }
    }
    // The plug-ins find a switch's item by the id its variables hold.
    for (const ParserSwitch& s : switches_)
      for (const std::string& v : s.variables) defaults_.try_emplace(v, std::to_string(s.id));
    return;
  }
}

const std::vector<ParserSwitch>& Editor::parserSwitches() {
  readProfile();
  return switches_;
}

// Returns a copy, so the row stays valid if the profile is read again while the plug-in is being
// loaded.
std::optional<LanguageRow> Editor::languageRow(const std::string& docType) {
  readProfile();
  auto it = languages_.find(upper(docType));
  if (it == languages_.end()) return std::nullopt;
  return it->second;
}

// Returns the plug-in already loaded for this library and word, compared in any case, or loads it.
// The same library under another word becomes a plug-in of its own with its own slot. On failure
// the result is null and error holds the reason.
Plugin* Editor::loadPlugin(const std::string& library, const std::string& word, std::string& error) {
  for (auto& p : plugins)
    if (upper(p->library) == upper(library) && p->word == upper(word)) return p.get();
  auto plugin = std::make_unique<Plugin>();
  plugin->library = library;
  plugin->word = upper(word);
  try {
    plugin->lib = std::make_unique<plat::Library>(library);
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
  // A missing export is no failure yet, since a library may offer either entry; only one that has
  // neither is refused.
  try {
    plugin->lscomp = plugin->lib->proc<LScompCallFn>("LScompCall");
  } catch (const std::exception&) {
  }
  try {
    plugin->entry = plugin->lib->proc<QuilletEntryFn>("QuilletEntry");
  } catch (const std::exception&) {
  }
  if (!plugin->lscomp && !plugin->entry) {
    error = "exports neither LScompCall nor QuilletEntry";
    return nullptr;
  }
  plugins.push_back(std::move(plugin));
  return plugins.back().get();
}

// Null with an untouched error means that no extension has this word; null with a text in error
// means that there is one but it cannot be used.
Plugin* Editor::extension(const std::string& word, std::string& error) {
  const std::string key = upper(word);
  if (auto it = extensionByWord_.find(key); it != extensionByWord_.end()) return it->second;
  readProfile();
  auto row = extensions_.find(key);
  if (row == extensions_.end()) return nullptr;
  const ExtensionRow& r = row->second;
  Plugin* plugin = loadPlugin(r.library, r.firstWord, error);
  if (!plugin) return nullptr;
  const bool wantsEntry = upper(r.entry) == "QUILLETENTRY";
  // The library must really export the entry that the profile names. The other one is cleared
  // below, because callPlugin prefers lscomp whenever it is set and would not reach QuilletEntry.
  if (wantsEntry ? !plugin->entry : !plugin->lscomp) {
    error = "has no entry " + r.entry;
    return nullptr;
  }
  plugin->perView = r.perView && !wantsEntry;
  // The entry the profile names is the one the word reaches.
  if (wantsEntry)
    plugin->lscomp = nullptr;
  else
    plugin->entry = nullptr;
  // Opened once, however many of its words are used.
  const bool opened = std::any_of(extensionByWord_.begin(), extensionByWord_.end(),
                                  [&](const auto& bound) { return bound.second == plugin; });
  // Bound before the open call, so that a command the extension issues while opening finds it here
  // and does not open it again.
  extensionByWord_[key] = plugin;
  if (plugin->lscomp && !plugin->perView && !opened)
    callPlugin(current_, plugin, &plugin->slot, kLScompOpen, nullptr, std::string());
  return plugin;
}

// The one way into plug-in code for documents and extensions. The slot is the plug-in's own
// storage: one per document, one per view or one for the editor, as the caller passes it. Returns
// the plug-in's code, or kEditPluginFailed if it threw.
int Editor::callPlugin(View* view, Plugin* plugin, void** slot, unsigned short callType, Line* element,
                       const std::string& text) {
  // A plug-in's context means its own view again with every call it is given.
  // The command that reaches the plug-in counts in depth_ already, so the
  // outermost call is told by the plug-in calls alone.
  const bool outermost = pluginDepth_ == 0;
  if (outermost) following_.clear();
  // The raised depth holds back deferred actions for the length of the call. Both handlers below
  // catch and carry on, so the two counters are lowered again after an exception too.
  ++depth_;
  ++pluginDepth_;
  int rc = 0;
  QuilletCONTEXT* ctx = view ? &view->ctx : nullptr;
  std::string buffer = text;  // the plug-in may write into its command text
  try {
    // Only a command call passes text; open and close get null. A plug-in with just the plain
    // entry hears of commands alone, and its open and close calls return 0 without doing anything.
    if (plugin->lscomp)
      rc = plugin->lscomp(ctx, callType, element, callType == kLScompCommand ? buffer.data() : nullptr, slot);
    else if (plugin->entry && callType == kLScompCommand)
      rc = plugin->entry(buffer.c_str());
  } catch (const std::exception& e) {
    rc = kEditPluginFailed;
    fail(view, kEditPluginFailed, plugin->library, e.what());
  } catch (...) {
    rc = kEditPluginFailed;
    fail(view, kEditPluginFailed, plugin->library, "unexpected exception");
  }
  --pluginDepth_;
  --depth_;
  // A view that the plug-in switched to counts only for the call in which it did so; the next call
  // starts with its own view.
  if (outermost) following_.clear();
  return rc;
}

}  // namespace editor
