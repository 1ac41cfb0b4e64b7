// The C entries of editorcore.h over the one editor of the process. Each
// takes the editor's lock, so calls from several threads run one at a time,
// and none lets an exception escape.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/editor.h"

using editor::Editor;
using editor::Line;
using editor::View;

namespace {

// Runs an entry's body under the editor's lock and turns an exception thrown by it into the given
// failure value. R is deduced from that value alone and the body's result is converted to it,
// which is why callers cast their nullptr or write 0L. The mutex is recursive, so an entry called
// again on the same thread, for instance from a command it started, does not deadlock.
template <class R, class F>
R guarded(R failure, F f) {
  Editor& e = Editor::instance();
  std::lock_guard<std::recursive_mutex> hold(e.lock());
  try {
    return f();
  } catch (...) {
    return failure;
  }
}

// What a call works on. Either pointer may be null; most entries test only line before they use
// view, so they rely on element() giving no line when there is no view.
struct Target {
  View* view = nullptr;
  Line* line = nullptr;
};

// The view that holds an element, whatever context it comes with.
View* viewHolding(const tele* element) {
  // Asks each document in turn, so the cost grows with the open views, and the first view that
  // owns the element wins. The pointer is only compared for ownership here, which lets callers
  // check one before casting it.
  for (const auto& v : Editor::instance().views())
    if (v->doc->owns(element)) return v.get();
  return nullptr;
}

// The view of a context and one of its elements (null: the cursor line). An
// element of another document than the context's current one (the plug-in's
// own, after "GODOC" moved its context on) means that document.
Target target(QuilletCONTEXT* context, tele* element) {
  Editor& e = Editor::instance();
  Target t;
  t.view = e.viewOf(context);
  // A null element skips this and keeps the context's view. If no view owns the element, the view
  // also stays as it was and element() decides what comes back.
  if (element && t.view && !t.view->doc->owns(element))
    if (View* holder = viewHolding(element)) t.view = holder;
  t.line = e.element(t.view, element);
  return t;
}

// Blocks given out without a document; freed as the process ends.
struct ProcessPool {
  // Pointers from calloc in MemAllocate, so they must be released with free and not delete.
  std::vector<char*> blocks;
  ~ProcessPool() {
    for (char* p : blocks) std::free(p);
  }
};

// The static is built on first use and destroyed at normal process exit, which is when the blocks
// are freed. Callers reach it with the editor's lock held, so the vector needs no lock of its own.
std::vector<char*>& processPool() {
  static ProcessPool pool;
  return pool.blocks;
}

}  // namespace

// Hands out a pointer into the line's own string, not a copy: it holds only until the line's text
// changes or the line goes away. The length is capped to fit its type, so a line of 70,000 bytes
// reports 65,535.
EDITCORE_API int EditQueryText(QuilletCONTEXT* context, tele* element, unsigned short* length, char** text) {
  return guarded(1, [&] {
    Target t = target(context, element);
    if (!t.line || !length || !text) return 1;
    *length = static_cast<unsigned short>(std::min<std::size_t>(t.line->text.size(), 65535));
    *text = t.line->text.data();
    return 0;
  });
}

EDITCORE_API int EditSetText(QuilletCONTEXT* context, tele* element, unsigned short length, const char* text) {
  return guarded(1, [&] {
    Target t = target(context, element);
    // Show lines, such as those EditAddMessage inserts, can't be rewritten here. A null text is
    // accepted only with length 0 and empties the line.
    if (!t.line || t.line->show || (!text && length)) return 1;
    if (t.view->doc->locks > 0) return 1;
    // The length is an upper limit: copying stops at a NUL, so length 10 with "abc" stores three
    // characters.
    std::string value = text ? std::string(text, strnlen(text, length)) : std::string();
    // Setting the text a line already has leaves the document untouched, so touch() runs only for
    // a real difference.
    if (t.line->text != value) {
      t.line->text = std::move(value);
      t.view->doc->touch();
    }
    return 0;
  });
}

EDITCORE_API int EditQueryStyle(QuilletCONTEXT* context, tele* element, unsigned short* length, char* buffer) {
  return guarded(1, [&] {
    Target t = target(context, element);
    if (!t.line || !length || !buffer) return 1;
    // The callers' buffer holds 2,500 bytes.
    const std::size_t n = std::min<std::size_t>(t.line->styles.size(), 2499);
    std::memcpy(buffer, t.line->styles.data(), n);
    // The terminator comes on top of the reported length, which is why at most 2,499 style bytes
    // are copied.
    buffer[n] = '\0';
    *length = static_cast<unsigned short>(n);
    return 0;
  });
}

EDITCORE_API int EditSetStyle(QuilletCONTEXT* context, tele* element, unsigned short length, const char* styles) {
  return guarded(1, [&] {
    Target t = target(context, element);
    if (!t.line || (!styles && length)) return 1;
    // Exactly length bytes are taken, NULs included, unlike EditSetText, so the caller must supply
    // that many. The test above lets a null pointer through only with length 0, where the empty
    // string stands in for it.
    t.line->styles.assign(styles ? styles : "", length);
    return 0;
  });
}

EDITCORE_API int EditResetStyles(QuilletCONTEXT* context) {
  return guarded(1, [&] {
    Target t = target(context, nullptr);
    if (!t.view) return 1;
    // The chain starts behind the head record, which is not a line itself. Show lines are on the
    // chain too and lose their styles as well.
    for (tele* e = t.view->doc->rec.head.next; e; e = e->next) static_cast<Line*>(e)->styles.clear();
    return 0;
  });
}

EDITCORE_API int EditQueryClass(QuilletCONTEXT* context, tele* element, unsigned long* classes) {
  return guarded(1, [&] {
    Target t = target(context, element);
    if (!t.line || !classes) return 1;
    *classes = t.line->classes;
    return 0;
  });
}

EDITCORE_API int EditSetClass(QuilletCONTEXT* context, tele* element, unsigned long classes) {
  return guarded(1, [&] {
    Target t = target(context, element);
    if (!t.line) return 1;
    // Classes are kept in 32 bits; where unsigned long is wider, the upper bits are dropped.
    t.line->classes = static_cast<std::uint32_t>(classes);
    return 0;
  });
}

EDITCORE_API int EditIsShowLine(tele* element) {
  return guarded(0, [&] {
    // There is no context to resolve against, so ownership is checked before the cast. A pointer
    // that no open document owns answers 0, the same as an ordinary line.
    if (!element || !viewHolding(element)) return 0;
    return static_cast<Line*>(element)->show ? 1 : 0;
  });
}

EDITCORE_API tele* EditPreviousLine(QuilletCONTEXT* context, tele* element) {
  return guarded(static_cast<tele*>(nullptr), [&]() -> tele* {
    Target t = target(context, element);
    // The first line's predecessor is the head record, which must not reach callers as a line, so
    // null marks the start of the document.
    if (!t.line || !t.line->linked || t.line->prev == &t.view->doc->rec.head) return nullptr;
    return t.line->prev;
  });
}

EDITCORE_API long EditQueryLineNumber(QuilletCONTEXT* context, tele* element) {
  return guarded(0L, [&] {
    Target t = target(context, element);
    // 0 means that no line was found.
    return t.line ? t.view->doc->lineNumber(t.line) : 0L;
  });
}

EDITCORE_API tele* lexGetElement(QuilletDOC* document, long lineNumber) {
  return guarded(static_cast<tele*>(nullptr), [&]() -> tele* {
    View* v = Editor::instance().viewOfDocument(document);
    return v ? v->doc->textLine(lineNumber) : nullptr;
  });
}

EDITCORE_API int EditInvokeCommand(QuilletCONTEXT* context, tele* element, const char* command,
                                   const char* parameter) {
  return guarded(kEditBadOperand, [&] {
    Editor& e = Editor::instance();
    std::string text = command ? command : "";
    if (parameter && *parameter) text += std::string(" ") + parameter;
    // Logged before the context is resolved, so commands that are refused or fail appear in the
    // log too.
    e.commandLog.push_back(text);
    const Target t = target(context, element);
    View* view = t.view;
    // A context that names a view which can't be found is refused here instead of being run
    // without one. A null or zero-filled context goes on.
    if (context && context->view && !view) return kEditNoDocument;
    const int rc = e.executeFor(context, view, t.line, text);
    // A zero-filled context learns the view that GODOC made current.
    if (rc == kEditOk && context && !context->view && e.current() &&
        editor::upper(text).rfind("GODOC", 0) == 0) {
      context->view = e.current()->ctx.view;
      context->document = e.current()->ctx.document;
      context->storage = e.current()->ctx.storage;
    }
    return rc;
  });
}

EDITCORE_API int EditPostCommand(QuilletCONTEXT* context, tele* element, const char* command) {
  return guarded(kEditBadOperand, [&] {
    Editor& e = Editor::instance();
    e.commandLog.push_back(command ? command : "");
    // The command is queued and the queue is run before returning. The result tells nothing about
    // how the command itself ended.
    e.post(command ? command : "");
    e.runPosted();
    return kEditOk;
  });
}

// Fills the buffer with the name, a blank and the value, and returns a pointer to the value inside
// it. The buffer must hold kEditParameterBuffer bytes.
EDITCORE_API char* EditQueryParameter(QuilletCONTEXT* context, tele* element, const char* name, char* buffer) {
  return guarded(static_cast<char*>(nullptr), [&]() -> char* {
    if (!name || !buffer) return nullptr;
    Editor& e = Editor::instance();
    View* view = e.viewOf(context);
    const std::string value = e.query(view, e.element(view, element), name);
    const std::string reply = std::string(name) + " " + value;
    const std::size_t n = std::min(reply.size(), kEditParameterBuffer - 1);
    std::memcpy(buffer, reply.data(), n);
    buffer[n] = '\0';
    return buffer + std::min(std::strlen(name) + 1, n);
  });
}

// The handle of the window that shows the view, 0 when none does; the view
// entries (lexscra, lexinsert2) take it, and 0 there means the current view.
EDITCORE_API void* EditQueryCurrentView(QuilletCONTEXT* context) {
  return guarded(static_cast<void*>(nullptr), [&]() -> void* {
    View* v = Editor::instance().viewOf(context);
    return v ? reinterpret_cast<void*>(static_cast<std::uintptr_t>(v->window)) : nullptr;
  });
}

EDITCORE_API int EditQueryCursor(QuilletCONTEXT* context, tele** element, unsigned short* column) {
  return guarded(1, [&] {
    View* v = Editor::instance().viewOf(context);
    if (!v) return 1;
    // Each output is optional; a null pointer skips it.
    if (element) *element = v->cursor;
    if (column) *column = v->column;
    return 0;
  });
}

EDITCORE_API int EditSetCursor(QuilletCONTEXT* context, tele* element, unsigned short column) {
  return guarded(1, [&] {
    Target t = target(context, element);
    if (!t.line) return 1;
    t.view->cursor = t.line;
    // Columns count from 1, so 0 is taken as 1.
    t.view->column = column ? column : 1;
    return 0;
  });
}

EDITCORE_API int EditQueryTextSelection(QuilletCONTEXT* context, tele** first, unsigned short* firstColumn,
                                        tele** last, unsigned short* lastColumn) {
  return guarded(1, [&] {
    View* v = Editor::instance().viewOf(context);
    // The selection keeps pointers to its lines, and either may have been unlinked since; such a
    // selection counts as none. The test reads linked from a removed line, so it depends on
    // unlinked Line objects staying allocated.
    if (!v || !v->selFirst || !v->selFirst->linked || !v->selLast || !v->selLast->linked) return 1;
    if (first) *first = v->selFirst;
    if (firstColumn) *firstColumn = v->selFirstColumn;
    if (last) *last = v->selLast;
    if (lastColumn) *lastColumn = v->selLastColumn;
    return 0;
  });
}

EDITCORE_API int EditAddMessage(QuilletCONTEXT* context, int kind, tele* first, unsigned short firstColumn,
                                tele* last, unsigned short lastColumn, const char* prefix, long number,
                                char severity, const char* text) {
  return guarded(1, [&] {
    Target t = target(context, first);
    if (!t.line || t.line->show) return 1;
    // A new message goes below the show lines already following its line, so messages stay in the
    // order they were added: a third one lands under the first two.
    Line* after = t.line;
    while (after->next && static_cast<Line*>(after->next)->show) after = static_cast<Line*>(after->next);
    Line* m = t.view->doc->insertAfter(after, std::string(), true);
    char id[64];
    // Prefix "ABC" and number 12 give "ABC0012"; with severity E the line then reads "ABC0012E "
    // and the text. Numbers of more than four digits are kept whole, and snprintf cuts the id at
    // 63 characters.
    std::snprintf(id, sizeof id, "%s%04ld", prefix ? prefix : "", number);
    m->messageKind = kind;
    // The anchor ties the message to its text line; EditRemoveMessage finds messages by the
    // anchor's line number, not by their own place.
    m->anchor = t.line;
    m->firstColumn = firstColumn;
    m->lastColumn = lastColumn;
    m->messageId = id;
    m->severity = severity ? severity : ' ';
    m->messageText = text ? text : "";
    m->text = m->messageId + m->severity + " " + m->messageText;
    Editor::instance().notify();
    return 0;
  });
}

EDITCORE_API int EditRemoveMessage(QuilletCONTEXT* context, int kind, tele* first, unsigned short firstColumn,
                                   tele* last, unsigned short lastColumn) {
  return guarded(1, [&] {
    Target from = target(context, first);
    // Without a last element the range is the first line alone, still limited by both columns.
    Target to = target(context, last ? last : first);
    if (!from.line || !to.line) return 1;
    editor::Document* d = from.view->doc;
    const long a = d->lineNumber(from.line), b = d->lineNumber(to.line);
    std::vector<Line*> gone;
    for (tele* e = d->rec.head.next; e; e = e->next) {
      Line* m = static_cast<Line*>(e);
      // Only show lines of the asked kind that have an anchor qualify; text lines and other show
      // lines are passed over.
      if (!m->show || m->messageKind != kind || !m->anchor) continue;
      const long n = d->lineNumber(m->anchor);
      if (n < a || n > b) continue;
      if (n == a && m->lastColumn < firstColumn) continue;
      if (n == b && m->firstColumn > lastColumn) continue;
      gone.push_back(m);
    }
    // Unlinking waits until the walk is over, because the walk follows the next pointers that
    // unlinking changes.
    for (Line* m : gone) d->unlink(m);
    if (!gone.empty()) Editor::instance().notify();
    return 0;
  });
}

EDITCORE_API int EditDisplayMessage(QuilletCONTEXT* context, const char* text) {
  return guarded(1, [&] {
    Editor& e = Editor::instance();
    e.showMessage(e.viewOf(context), text ? text : "");
    return 0;
  });
}

EDITCORE_API int EditUpdateMessageLine(QuilletCONTEXT* context, const char* text) {
  return EditDisplayMessage(context, text);
}

EDITCORE_API int EditCheckMenuItem(QuilletCONTEXT* context, unsigned short menuId, int checked) {
  return guarded(1, [&] {
    View* v = Editor::instance().viewOf(context);
    if (!v) return 1;
    v->menuChecks[menuId] = checked != 0;
    return 0;
  });
}

EDITCORE_API int EditFreeLineRange(QuilletCONTEXT* context, tele* first, tele* last) {
  return guarded(1, [&] {
    Target from = target(context, first);
    Target to = target(context, last ? last : first);
    if (!from.line || !to.line) return 1;
    // Both ends are included. Only the pending data of each line is cleared; the lines stay in the
    // document.
    for (tele* e = from.line; e; e = e->next) {
      static_cast<Line*>(e)->pending.clear();
      if (e == to.line) break;
    }
    return 0;
  });
}

EDITCORE_API int EditSetLabel(QuilletCONTEXT* context, EditLABEL* label) {
  // One counter serves all documents, so an id is not reused when another document gets a label.
  // It is changed only under the editor's lock.
  static unsigned long nextId = 1;
  return guarded(1, [&] {
    if (!label) return 1;
    Target t = target(context, label->first);
    // Both ends must lie in the same document, the one that target() settled on for the first.
    if (!t.line || (label->last && !t.view->doc->owns(label->last))) return 1;
    // The id is set before the copy is stored, so the caller's label and the kept one agree.
    label->id = nextId++;
    t.view->doc->labels[label->id] = *label;
    return 0;
  });
}

EDITCORE_API int EditQueryLabel(QuilletCONTEXT* context, EditLABEL* label) {
  return guarded(1, [&] {
    View* v = Editor::instance().viewOf(context);
    if (!v || !label) return 1;
    // Only the id is read from the caller's label; on success the whole structure is overwritten
    // with the stored one.
    auto it = v->doc->labels.find(label->id);
    if (it == v->doc->labels.end()) return 1;
    *label = it->second;
    return 0;
  });
}

EDITCORE_API int EditDestroyLabel(QuilletCONTEXT* context, unsigned long id) {
  return guarded(1, [&] {
    View* v = Editor::instance().viewOf(context);
    // erase returns the number of entries removed, so an unknown id reports 1.
    return v && v->doc->labels.erase(id) ? 0 : 1;
  });
}

EDITCORE_API long EditInitQueryStop(volatile long** slot) {
  return guarded(0L, [&]() -> long {
    if (!slot) return 0;
    // The slot is filled on the first call and used as it is afterwards. Callers must start it as
    // null, since any other value is dereferenced.
    if (!*slot) *slot = Editor::instance().stopFlag();
    return **slot;
  });
}

EDITCORE_API int EditLockEdit(QuilletCONTEXT* context, int lock) {
  return guarded(1, [&] {
    View* v = Editor::instance().viewOf(context);
    if (!v) return kEditNoDocument;
    // Locks are counted per document: after two locks, EditSetText keeps refusing until two
    // unlocks have come.
    ++v->doc->locks;
    return 0;
  });
}

EDITCORE_API int EditUnlockEdit(QuilletCONTEXT* context, int lock) {
  return guarded(1, [&] {
    View* v = Editor::instance().viewOf(context);
    if (!v) return kEditNoDocument;
    // An unlock without a matching lock is ignored; a negative count would swallow the next lock.
    if (v->doc->locks > 0) --v->doc->locks;
    return 0;
  });
}

EDITCORE_API int EditQueryFileDataPtr(QuilletCONTEXT* context, void** pointer) {
  return guarded(1, [&] {
    View* v = Editor::instance().viewOf(context);
    if (!pointer) return 1;
    *pointer = v ? v->doc->fileData : nullptr;
    return 0;
  });
}

EDITCORE_API int EditSetFileDataPtr(QuilletCONTEXT* context, void* pointer) {
  return guarded(1, [&] {
    View* v = Editor::instance().viewOf(context);
    if (!v) return 1;
    // Only the pointer is kept, and EditQueryFileDataPtr returns it as it was given; what it
    // points to stays the caller's business.
    v->doc->fileData = pointer;
    return 0;
  });
}

// A double-byte system only when the editor profile names lead-byte ranges.
EDITCORE_API int EditIsDBCSSystem(void) {
  return guarded(0, [] {
    // guarded() already holds this mutex, so this second hold works only because the mutex is
    // recursive.
    std::lock_guard<std::recursive_mutex> hold(Editor::instance().lock());
    return Editor::instance().dbcs().empty() ? 0 : 1;
  });
}
EDITCORE_API int EditIsCharDBCS(unsigned char character) {
  return guarded(0, [character] {
    std::lock_guard<std::recursive_mutex> hold(Editor::instance().lock());
    // Both bounds belong to the range.
    for (const auto& [low, high] : Editor::instance().dbcs())
      if (character >= low && character <= high) return 1;
    return 0;
  });
}
// The ranges as (low, high) pairs ended by (0, 0): at most 9 pairs and the
// end, the 20 bytes callers give.
EDITCORE_API int EditQueryDBCSRange(unsigned char* buffer) {
  if (!buffer) return 1;
  return guarded(1, [buffer] {
    std::lock_guard<std::recursive_mutex> hold(Editor::instance().lock());
    std::size_t n = 0;
    for (const auto& [low, high] : Editor::instance().dbcs()) {
      buffer[n++] = low;
      buffer[n++] = high;
    }
    // With two ranges the pairs fill bytes 0 to 3 and the end pair goes to 4 and 5.
    buffer[n] = buffer[n + 1] = 0;
    return 0;
  });
}

EDITCORE_API void* MemAllocate(void* storage, unsigned long size) {
  return guarded(static_cast<void*>(nullptr), [&]() -> void* {
    // A storage handle is matched against the open views, and the block then comes from that
    // view's document. A null handle never matches, even a view whose own storage is null.
    for (const auto& v : Editor::instance().views())
      if (v->ctx.storage == storage && storage) return v->doc->allocate(size);
    // Without a document: storage of the process, kept to its end.
    char* p = static_cast<char*>(std::calloc(1, size ? size : 1));
    // These blocks are zero-filled, and a size of 0 still yields one byte, so null means only that
    // memory ran out.
    if (p) processPool().push_back(p);
    return p;
  });
}

EDITCORE_API int lexsavset(QuilletDOC* document, const char* name, const char* value) {
  return guarded(1, [&] {
    if (!name) return 1;
    Editor& e = Editor::instance();
    e.keepVariable(e.viewOfDocument(document), name, value ? value : "");
    return 0;
  });
}

EDITCORE_API int lexdrop(QuilletDOC* document, tele* element) {
  return guarded(1, [&] {
    Editor& e = Editor::instance();
    View* v = e.viewOfDocument(document);
    Line* line = e.element(v, element);
    if (!line) return 1;
    // The element change runs once the plug-in's call has returned.
    e.defer([&e, v, line] {
      // By the time this runs the view may be closed or the line deleted, so both are checked
      // again. The view comes first: the line is looked at only if its view still exists.
      if (e.viewOfHandle(v) && line->linked) e.moveCursor(v, line, v->column);
    });
    return 0;
  });
}

EDITCORE_API int lexscra(void* view, tele* element) {
  return guarded(1, [&] {
    Editor& e = Editor::instance();
    View* v = e.viewOfHandle(view);
    // An unknown view handle falls back to the view that owns the element, or without an element
    // to the current view, whose cursor line is then meant.
    if (!v) v = element ? viewHolding(element) : e.current();
    Line* line = e.element(v, element);
    if (!line || line->show) return 1;
    return e.userDeleteLine(v, line) == kEditOk ? 0 : 1;
  });
}

EDITCORE_API tele* lexinsert2(const char* text, void* view, tele* after, long, long, long) {
  return guarded(static_cast<tele*>(nullptr), [&]() -> tele* {
    Editor& e = Editor::instance();
    View* v = e.viewOfHandle(view);
    // The element to insert after decides when the handle is unknown. With neither, only a null
    // handle means the current view; a handle that fails to resolve inserts nothing.
    if (!v) v = after ? viewHolding(after) : view ? nullptr : e.current();
    if (!v || (after && !v->doc->owns(after))) return nullptr;
    return e.userInsertLine(v, static_cast<Line*>(after), text ? text : "");
  });
}

EDITCORE_API int lexPrefixRenumber(QuilletDOC* document, long start, long increment) {
  return guarded(1, [&] {
    View* v = Editor::instance().viewOfDocument(document);
    if (!v || start < 0 || increment <= 0) return 1;
    std::vector<Line*> lines = v->doc->textLines();
    // Sequence numbers are NNNN.NN: whole numbers, two decimals 00.
    if (start + increment * static_cast<long>(lines.size() ? lines.size() - 1 : 0) > 9999) return 1;
    // The range test comes before any change, so a refusal leaves every number as it was: start
    // 100 and increment 100 fit 99 lines (the last is 9900), while 100 lines would reach 10000. A
    // document without prefixes then succeeds with nothing to do.
    if (!v->doc->prefixed) return 0;
    long seq = start;
    for (Line* l : lines) {
      char digits[24];
      std::snprintf(digits, sizeof digits, "%04ld00", seq);
      // A full prefix is six digits of sequence number and six more that are kept: with seq 120,
      // "000500010203" becomes "012000010203". A prefix of any other length gets zeros for the
      // second half.
      const std::string date = l->prefix.size() == 12 ? l->prefix.substr(6) : "000000";
      l->prefix = digits + date;
      seq += increment;
    }
    v->doc->touch();
    return 0;
  });
}

// With no context and no element, the command runs on the view the editor picks for a null
// context.
EDITCORE_API int QuilletCommand(const char* command) { return EditInvokeCommand(nullptr, nullptr, command, nullptr); }

EDITCORE_API int QuilletQuery(const char* name, char* buffer) {
  return EditQueryParameter(nullptr, nullptr, name, buffer) ? 0 : 1;
}

EDITCORE_API int QuilletDialogUp(int up) {
  return guarded(1, [&] {
    Editor& e = Editor::instance();
    // A count and not a flag, so nested dialogs work: it returns to 0 only when the last one
    // closes, and surplus closes can't take it below 0.
    e.dialogsUp = up ? e.dialogsUp + 1 : std::max(0, e.dialogsUp - 1);
    return 0;
  });
}
