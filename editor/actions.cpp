// The editor's menu actions ("QV_..."), the undo journal, the clipboard and
// the filters of a view.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "editor/editor.h"

namespace editor {

namespace {

// Lines with `show` set are not text lines and are stepped over, here and in prevText. The result
// is null at the end of the document and for a null line. The walk uses the line's own links, so
// it has to start before a line is unlinked.
Line* nextText(Line* line) {
  for (tele* e = line ? line->next : nullptr; e; e = e->next)
    if (!static_cast<Line*>(e)->show) return static_cast<Line*>(e);
  return nullptr;
}

Line* prevText(Line* line) {
  if (!line) return nullptr;
  // The list head is a plain tele and not a Line, so the walk must stop before reading `show` from
  // it. Downwards no such test is needed, since the chain ends in null.
  for (tele* e = line->prev; e && e != &line->doc->rec.head; e = static_cast<Line*>(e)->prev)
    if (!static_cast<Line*>(e)->show) return static_cast<Line*>(e);
  return nullptr;
}

// The result has at least one part, even for an empty text, which lets pasteText use parts[0]
// unchecked. A text ending in a newline gives an empty last part: "a\nb\n" becomes "a", "b" and
// "".
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
    out.push_back(text.substr(from, nl - from));
  out.push_back(text.substr(from));
  return out;
}

// Columns `first` to `last` (from 1) of a text, as far as it reaches.
std::string columns(const std::string& text, unsigned short first, unsigned short last) {
  if (first < 1) first = 1;
  if (first > text.size() || last < first) return {};
  // For "abcdef" and columns 3 to 4 this is substr(2, 2), "cd". A `last` beyond the end is cut to
  // the length, so callers pass 65535 for "to the end".
  return text.substr(first - 1, std::min<std::size_t>(last, text.size()) - (first - 1));
}

bool validDate(const std::string& d) {
  if (d.size() != 6 || !std::all_of(d.begin(), d.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return false;
  const int month = std::stoi(d.substr(2, 2)), day = std::stoi(d.substr(4, 2));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// yymmdd as a number that orders across the century: 40-99 are 19xx.
long dateKey(const std::string& d) { return (d[0] >= '4' ? 19000000L : 20000000L) + std::stol(d); }

}  // namespace

// A line has to pass each filter that is set; an empty filter is skipped. Lines with `show` set
// pass regardless, so callers that want text only must leave them out themselves.
bool View::shows(const Line* line) const {
  if (!line || line->show || !filtered()) return true;
  // One class in common with the filter is enough.
  if (!include.empty() && !(line->classes & doc->classBits(include))) return false;
  if (!includeText.empty() && upper(line->text).find(upper(includeText)) == std::string::npos) return false;
  if (!includeDate.empty()) {
    // A prefix of 12 characters holds the date in its last six. A line with another prefix length,
    // or with something other than a date there, is hidden while a date filter is set.
    const std::string date = line->prefix.size() == 12 ? line->prefix.substr(6) : std::string();
    if (!validDate(date) || dateKey(date) < dateKey(includeDate)) return false;
  }
  return true;
}

// Puts a line taken out earlier back into the chain, for undo. The line object is reused, so
// pointers to it held in other undo steps stay usable.
void Document::relink(Line* line, Line* after) {
  if (line->linked) return;
  // Without a linked line to follow, the line becomes the first of the document.
  tele* before = after && after->linked ? static_cast<tele*>(after) : &rec.head;
  line->next = before->next;
  line->prev = before;
  if (line->next) static_cast<Line*>(line->next)->prev = line;
  before->next = line;
  // The end pointer has to move along when the line goes in at the bottom.
  if (!line->next) rec.last = line;
  line->linked = true;
}

// ---------------------------------------------------------------------------
// Undo

void Editor::beginUndoGroup() {
  // Only the outermost call opens a new group. When a command that groups its edits calls
  // changeText, the inner begin just raises the depth, and all edits are undone together.
  if (grouping_++ == 0) ++undoGroup_;
}

void Editor::endUndoGroup() {
  if (grouping_ > 0) --grouping_;
}

void Editor::journal(Document* d, Document::UndoStep step) {
  // Outside a group each step gets a number of its own and is undone alone.
  step.group = grouping_ > 0 ? undoGroup_ : ++undoGroup_;
  d->undo.push_back(std::move(step));
  // A long session keeps its last 10,000 steps.
  if (d->undo.size() > 10000) d->undo.erase(d->undo.begin(), d->undo.begin() + 1000);
}

// Takes back the newest group, meaning all steps at the end of the journal with the same number.
// Nothing is journalled here, so an undo cannot itself be undone.
int Editor::undo(View* view) {
  if (!view) return fail(view, kEditNoDocument);
  Document* d = view->doc;
  if (d->readOnly || d->locks > 0) return fail(view, kEditReadOnly, d->name);
  if (d->undo.empty()) return fail(view, kEditNotFound, "a change to undo");
  const long group = d->undo.back().group;
  // Newest first is needed for the links. If A and B below X were deleted in that order, both
  // steps can name X as the line before; B goes back first, then A goes between X and B.
  while (!d->undo.empty() && d->undo.back().group == group) {
    // Moved out before pop_back, which destroys the entry.
    Document::UndoStep step = std::move(d->undo.back());
    d->undo.pop_back();
    Line* l = step.line;
    switch (step.kind) {
      case Document::UndoStep::Text:
        // Leaves the switch only; the remaining steps of the group are still undone.
        if (!l->linked) break;
        l->text = step.text;
        l->prefix = step.prefix;
        // A mark already pending on the line, such as INSERT, is kept.
        if (l->pending.empty()) l->pending = "CHANGE";
        view->cursor = l;
        break;
      case Document::UndoStep::Inserted:
        // The cursor has to leave the line before unlink, because its neighbours are found through
        // its links. It goes up, or down when there is no text line above.
        if (view->cursor == l) view->cursor = prevText(l) ? prevText(l) : nextText(l);
        d->unlink(l);
        break;
      case Document::UndoStep::Removed:
        d->relink(l, step.after);
        l->pending = "INSERT";
        view->cursor = l;
        break;
    }
  }
  view->clearBlock();
  // One undo lowers the count by one, however many steps the group held.
  if (d->changes > 0) --d->changes;
  d->modified = true;
  notify();
  return kEditOk;
}

// ---------------------------------------------------------------------------
// Filters

void Editor::setTextFilter(View* view, const std::string& text) {
  if (!view) return;
  view->includeText = text;
  notify();
}

int Editor::setDateFilter(View* view, const std::string& yymmdd) {
  if (!view) return fail(view, kEditNoDocument);
  // An empty date passes both tests and switches the filter off. A document without prefixes is
  // refused because its lines would all fail the date test and disappear.
  if (!yymmdd.empty() && !validDate(yymmdd)) return fail(view, kEditBadOperand, "FILTERDATE", "a date yymmdd expected: " + yymmdd);
  if (!yymmdd.empty() && !view->doc->prefixed) return fail(view, kEditNotAvailable, "FILTERDATE", "the lines carry no dates");
  view->includeDate = yymmdd;
  notify();
  return kEditOk;
}

// SET INCLUDE classes: only lines of these classes; no class: every line.
int Editor::includeCommand(View* view, const std::string& value) {
  if (!view) return fail(view, kEditNoDocument);
  std::vector<std::string> names = splitWords(upper(value));
  for (const std::string& n : names)
    if (std::find(view->doc->classNames.begin(), view->doc->classNames.end(), n) == view->doc->classNames.end())
      return fail(view, kEditBadOperand, "SET INCLUDE", "not a class of the document: " + n);
  // Assigned only after all names were found, so a misspelt class leaves the previous filter in
  // force.
  view->include = std::move(names);
  if (view->cursor && !view->shows(view->cursor)) {  // the cursor goes to a line still shown
    Line* l = view->cursor;
    while (l && !view->shows(l)) l = nextText(l);
    // No shown line below, so the search goes upwards from the old cursor. If no line passes the
    // filter, the cursor stays where it is.
    if (!l)
      for (l = prevText(view->cursor); l && !view->shows(l);) l = prevText(l);
    if (l) view->cursor = l;
  }
  notify();
  return kEditOk;
}

// ---------------------------------------------------------------------------
// Find

// The text from the cursor (past its column on its own line), without case,
// round the end, on the lines the view shows.
int Editor::findText(View* view, const std::string& text, bool backwards) {
  if (!view) return fail(view, kEditNoDocument);
  if (text.empty()) return fail(view, kEditBadOperand, "FIND", "nothing to find");
  const std::string wanted = upper(text);
  const std::vector<Line*> lines = view->doc->textLines();
  if (lines.empty()) return fail(view, kEditNotFound, text);
  // Without a cursor among the text lines the search starts at the first one.
  std::size_t start = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == view->cursor) start = i;
  const std::size_t n = lines.size();
  // Runs to n inclusive, so the starting line is visited twice: first for the part past the
  // cursor, and after the way round for the rest.
  for (std::size_t k = 0; k <= n; ++k) {
    // With 5 lines and start 1, backwards visits 1, 0, 4, 3, 2 and 1 again; adding n keeps the
    // unsigned value from going below zero.
    const std::size_t i = backwards ? (start + n - k % n) % n : (start + k) % n;
    if (!view->shows(lines[i])) continue;
    const std::string hay = upper(lines[i]->text);
    std::size_t hit;
    if (!backwards) {
      // The cursor column counts from 1 and `from` from 0, so column 5 starts at index 5, the
      // character after the cursor. That is what moves a repeated find on from the match it stands
      // on.
      const std::size_t from = k == 0 ? view->column : 0;
      hit = from <= hay.size() ? hay.find(wanted, from) : std::string::npos;
      // Anything from this index on was searched on the first visit. A hit at the cursor itself
      // still counts, so the only match in a document is found again.
      if (k == n && hit != std::string::npos && hit >= view->column) hit = std::string::npos;
    } else {
      // Before the cursor on its own line; anywhere on the others.
      if (k == 0) {
        // The second argument is the last index where a match may start: column 5 gives 3, which
        // is column 4. In column 1 nothing lies before the cursor, and the subtraction would wrap.
        hit = view->column >= 2 ? hay.rfind(wanted, view->column - 2) : std::string::npos;
      } else {
        hit = hay.rfind(wanted);
      }
    }
    if (hit != std::string::npos) {
      view->cursor = lines[i];
      view->column = static_cast<unsigned short>(std::min<std::size_t>(hit + 1, 65535));
      return kEditOk;
    }
  }
  return fail(view, kEditNotFound, text);
}

// Returns the number of replacements. A refusal for a read-only or locked document is reported
// through fail and returns 0, just like a text that was not found.
int Editor::changeText(View* view, const std::string& find, const std::string& to, bool all) {
  if (!view || find.empty()) return 0;
  Document* d = view->doc;
  if (d->readOnly || d->locks > 0) {
    fail(view, kEditReadOnly, d->name);
    return 0;
  }
  // Remembered for QV_FINDNEXT and QV_FINDPREV.
  lastFind_ = find;
  const std::string wanted = upper(find);
  // Makes a change over many lines a single undo. Each path below must reach endUndoGroup, or
  // later edits would join this group.
  beginUndoGroup();
  int changed = 0;
  if (all) {
    for (Line* l : d->textLines()) {
      if (!view->shows(l)) continue;
      std::string t = l->text;
      std::size_t from = 0;
      int here = 0;
      for (std::size_t hit; (hit = upper(t).find(wanted, from)) != std::string::npos; ++here) {
        t.replace(hit, find.size(), to);
        // Continues after the inserted text. Changing "a" to "aa" would otherwise match its own
        // result again and never end.
        from = hit + to.size();
      }
      // The line is written once with all its replacements, and they count only if the edit was
      // accepted.
      if (here && userSetText(view, l, t) == kEditOk) changed += here;
    }
  } else {
    // The text at the cursor, else the next one found.
    Line* l = view->cursor;
    // The position test comes first because compare throws when it starts beyond the end of the
    // text.
    bool found = l && view->column >= 1 && view->column - 1u <= l->text.size() &&
                 upper(l->text).compare(view->column - 1u, wanted.size(), wanted) == 0;
    if (!found) found = findText(view, find, false) == kEditOk;
    if (found) {
      l = view->cursor;
      std::string t = l->text;
      t.replace(view->column - 1u, find.size(), to);
      if (userSetText(view, l, t) == kEditOk) changed = 1;
      // The cursor goes right behind the new text, where the next call looks first, so
      // neighbouring matches are not skipped: in "aa" the second "a" is changed by the second
      // call.
      view->column = static_cast<unsigned short>(std::min<std::size_t>(view->column + to.size(), 65535));
    }
  }
  endUndoGroup();
  notify();
  return changed;
}

// ---------------------------------------------------------------------------
// The block and the clipboard

std::string Editor::blockText(View* view) const {
  // A block end may point to a line that has since been deleted; such a block counts as no block.
  if (!view || !view->selFirst || !view->selLast || !view->selFirst->linked || !view->selLast->linked) return {};
  std::string out;
  bool in = false;
  for (Line* l : view->doc->textLines()) {
    if (l == view->selFirst) in = true;
    if (!in) continue;
    // The second test keeps the line break when the first line adds nothing: an empty line
    // followed by "ab" gives "\nab".
    if (!out.empty() || l != view->selFirst) out += '\n';
    if (view->rectangle) {
      out += columns(l->text, view->selFirstColumn, view->selLastColumn);
    } else {
      // A stream runs from its start column on the first line to its end column on the last, with
      // the lines between taken whole.
      const unsigned short first = l == view->selFirst ? view->selFirstColumn : 1;
      const unsigned short last = l == view->selLast ? view->selLastColumn : 65535;
      out += columns(l->text, first, last);
    }
    if (l == view->selLast) break;
  }
  return out;
}

// The text goes in at the cursor: its first line into the cursor line at the
// cursor column, further lines as new lines below, the cursor line's rest
// after the last of them.
int Editor::pasteText(View* view, Line* at, const std::string& text) {
  if (!at) return fail(view, kEditNotFound, "a line to paste into");
  const std::vector<std::string> parts = splitLines(text);
  std::string line = at->text;
  const std::size_t col = std::min<std::size_t>(view->column - 1, line.size());
  if (col > line.size()) line.resize(col, ' ');
  // With "abcd", column 3 and the text "X\nY", the head is "ab" and the tail "cd": the lines
  // become "abX" and "Ycd". A text without a line break gives "abXcd" in one edit.
  const std::string tail = line.substr(col);
  line = line.substr(0, col) + parts[0];
  if (parts.size() == 1) return userSetText(view, at, line + tail);
  if (const int rc = userSetText(view, at, line); rc != kEditOk) return rc;
  Line* after = at;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    after = userInsertLine(view, after, parts[i] + (i + 1 == parts.size() ? tail : std::string()));
    if (!after) return kEditReadOnly;
  }
  return kEditOk;
}

// The text's characters replace those under it from the cursor on, line by
// line downwards; blanks of the text leave the characters below them.
int Editor::overlayText(View* view, Line* at, const std::string& text) {
  Line* l = at;
  for (const std::string& part : splitLines(text)) {
    if (!l) return fail(view, kEditNotFound, "a line below to overlay");
    std::string t = l->text;
    const std::size_t col = view->column - 1u;
    // Padded so that the text can reach past the end of a short line. With "ab", column 4 and "X
    // " the line grows to six characters, and the loop after the copy trims it to "ab X". Blanks
    // that were in the line before are not trimmed.
    if (t.size() < col + part.size()) t.resize(col + part.size(), ' ');
    for (std::size_t i = 0; i < part.size(); ++i)
      if (part[i] != ' ') t[col + i] = part[i];
    while (!t.empty() && t.back() == ' ' && t.size() > l->text.size()) t.pop_back();
    if (const int rc = userSetText(view, l, t); rc != kEditOk) return rc;
    // Goes on with the next line the view shows, so filtered lines are left untouched.
    do l = nextText(l);
    while (l && !view->shows(l));
  }
  return kEditOk;
}

namespace {

// Removes the block's text: a stream's columns, a rectangle's columns of each
// line, or whole lines of a line block (lines from column 1 to their end).
int removeBlock(Editor& e, View* view) {
  Line* first = view->selFirst;
  Line* last = view->selLast;
  // Copied first, because most paths below clear the block before they edit, while the lines may
  // change under it.
  const unsigned short from = view->selFirstColumn, to = view->selLastColumn;
  std::vector<Line*> lines;
  bool in = false;
  for (Line* l : view->doc->textLines()) {
    if (l == first) in = true;
    if (in) lines.push_back(l);
    if (l == last) break;
  }
  if (view->rectangle) {
    for (Line* l : lines) {
      std::string t = l->text;
      // A line that ends before the rectangle's first column has nothing to lose and keeps its
      // text.
      if (from <= t.size()) t.erase(from - 1, std::min<std::size_t>(to, t.size()) - (from - 1));
      if (const int rc = e.userSetText(view, l, t); rc != kEditOk) return rc;
    }
    view->clearBlock();
    return kEditOk;
  }
  // Only the last line's length matters, since a stream covers its earlier lines to their end
  // anyway.
  const bool wholeLines = from <= 1 && to >= last->text.size();
  if (first == last && !wholeLines) {
    std::string t = first->text;
    if (from <= t.size()) t.erase(from - 1, std::min<std::size_t>(to, t.size()) - (from - 1));
    view->clearBlock();
    return e.userSetText(view, first, t);
  }
  if (!wholeLines || from > 1) {
    // A stream over several lines: the first line's head joins the last line's rest.
    const std::string joined = first->text.substr(0, std::min<std::size_t>(from - 1, first->text.size())) +
                               (to < last->text.size() ? last->text.substr(to) : std::string());
    // For "abcd" marked from column 3 down to column 2 of "wxyz", the joined text is "abyz". It
    // replaces the first line, and the others, the last one included, are deleted below.
    view->clearBlock();
    if (const int rc = e.userSetText(view, first, joined); rc != kEditOk) return rc;
    for (std::size_t i = 1; i < lines.size(); ++i)
      if (const int rc = e.userDeleteLine(view, lines[i]); rc != kEditOk) return rc;
    return kEditOk;
  }
  view->clearBlock();
  for (Line* l : lines)
    if (const int rc = e.userDeleteLine(view, l); rc != kEditOk) return rc;
  return kEditOk;
}

// Tells whether the block covers whole lines, which decides if its text is pasted as separate
// lines or into the cursor line. An empty last line counts as one column wide, matching the end
// column QV_QUICKMARK sets.
bool lineBlock(const View* view) {
  return !view->rectangle && view->selFirstColumn <= 1 && view->selLast &&
         view->selLastColumn >= std::max<std::size_t>(view->selLast->text.size(), 1);
}

}  // namespace

// Runs the action named by `word` on the line `at`. Tests for a block and for a writable document
// come before any edit, so a refused action leaves the text as it was. The result is kEditOk or
// the code that fail gave.
int Editor::actionCommand(View* view, Line* at, const std::string& word) {
  if (!view) return fail(view, kEditNoDocument);
  Document* d = view->doc;
  // Both ends must still be in the document, since a deleted line can remain as a block end.
  const bool hasBlock = view->selFirst && view->selLast && view->selFirst->linked && view->selLast->linked;
  auto needBlock = [&]() { return hasBlock ? kEditOk : fail(view, kEditNotFound, "a block"); };
  auto writable = [&]() { return d->readOnly || d->locks > 0 ? fail(view, kEditReadOnly, d->name) : kEditOk; };

  if (word == "QV_MARKLINE") return blockCommand(view, at, "MARK ELEMENT");
  if (word == "QV_MARKCHAR") return blockCommand(view, at, "MARK STREAM");
  if (word == "QV_MARKRECT") {
    // Worked out before blockCommand runs, since it depends on the block as it was. The first call
    // sets one corner and a further call the opposite one; without a rectangle in progress the old
    // block is cleared first.
    const bool continuing = view->rectangle && view->blockAnchor && view->blockAnchor->linked;
    if (!continuing) view->clearBlock();
    if (const int rc = blockCommand(view, at, "MARK STREAM"); rc != kEditOk) return rc;
    if (continuing) {  // the columns between the two corners, whichever comes first
      const unsigned short a = view->blockAnchorColumn, b = view->column;
      // An anchor in column 10 and a cursor in column 4 give columns 4 to 10.
      view->selFirstColumn = std::min(a, b);
      view->selLastColumn = std::max(a, b);
    }
    view->rectangle = true;
    return kEditOk;
  }
  if (word == "QV_UNMARK") {
    view->clearBlock();
    return kEditOk;
  }
  if (word == "QV_DELETE") {
    if (const int rc = needBlock(); rc != kEditOk) return rc;
    if (const int rc = writable(); rc != kEditOk) return rc;
    return removeBlock(*this, view);
  }
  if (word == "QV_CLIPCOPY" || word == "QV_CLIPCUT") {
    if (const int rc = needBlock(); rc != kEditOk) return rc;
    if (word == "QV_CLIPCUT")
      if (const int rc = writable(); rc != kEditOk) return rc;
    // The text is taken before a cut removes it. Copying needs no writable document, so only the
    // cut tests for that.
    clipboard = blockText(view);
    if (lineBlock(view)) clipboard += '\n';  // whole lines paste as lines
    return word == "QV_CLIPCUT" ? removeBlock(*this, view) : kEditOk;
  }
  if (word == "QV_CLIPPASTE") {
    if (clipboard.empty()) return fail(view, kEditNotFound, "text on the clipboard");
    if (const int rc = writable(); rc != kEditOk) return rc;
    if (clipboard.back() == '\n') {  // whole lines: below the cursor line
      std::vector<std::string> parts = splitLines(clipboard);
      // The newline at the end leaves an empty last part, which would paste as an extra blank
      // line.
      parts.pop_back();
      Line* after = at;
      for (const std::string& p : parts)
        if (!(after = userInsertLine(view, after, p))) return kEditReadOnly;
      return kEditOk;
    }
    return pasteText(view, at, clipboard);
  }
  if (word == "QV_COPY" || word == "QV_MOVE" || word == "QV_OVERLAY") {
    if (const int rc = needBlock(); rc != kEditOk) return rc;
    if (const int rc = writable(); rc != kEditOk) return rc;
    if (!at) return fail(view, kEditNotFound, "a target line");
    // Text and kind of the block are read before the first edit, which may shift what the block
    // covers.
    const std::string text = blockText(view);
    const bool lines = lineBlock(view);
    if (word == "QV_MOVE") {
      // The target must lie outside the block.
      const long n = d->lineNumber(at), a = d->lineNumber(view->selFirst), b = d->lineNumber(view->selLast);
      // Whole lines are compared, so a move within one line is refused too, even when the cursor
      // column lies outside the marked text.
      if (n >= a && n <= b) return fail(view, kEditBadOperand, word, "the cursor is inside the block");
    }
    int rc;
    if (word == "QV_OVERLAY") {
      rc = overlayText(view, at, text);
    } else if (lines) {  // whole lines go below the cursor line
      Line* after = at;
      rc = kEditOk;
      for (const std::string& p : splitLines(text))
        if (!(after = userInsertLine(view, after, p))) return kEditReadOnly;
    } else {
      rc = pasteText(view, at, text);
    }
    if (rc != kEditOk || word != "QV_MOVE") return rc;
    // A move removes the original only after the text went in, so a failed insert does not lose
    // it.
    return removeBlock(*this, view);
  }
  if (word == "QV_UNDO") return undo(view);
  if (word == "QV_DATE") {  // the prefix area with sequence numbers and dates, on or off
    setVariable(view, "PREFIXSHOW", query(view, nullptr, "PREFIXSHOW") == "ON" ? "OFF" : "ON");
    return kEditOk;
  }
  if (word == "QV_FINDNEXT" || word == "QV_FINDPREV") {
    if (lastFind_.empty()) return fail(view, kEditNotFound, "a text found before");
    // Has to compare before the cursor is set. On another line the old column means nothing, so
    // the search there starts from column 1.
    if (at != view->cursor) view->column = 1;
    view->cursor = at;
    return findText(view, lastFind_, word == "QV_FINDPREV");
  }
  if (word == "QV_FINDSEL") {  // the block's text, from the block on
    if (const int rc = needBlock(); rc != kEditOk) return rc;
    const std::string text = blockText(view);
    if (text.empty() || text.find('\n') != std::string::npos)
      return fail(view, kEditBadOperand, word, "a block within one line expected");
    lastFind_ = text;
    // findText looks past the cursor column first, so it finds the next occurrence, and the block
    // itself only after going round.
    view->cursor = view->selFirst;
    view->column = view->selFirstColumn;
    return findText(view, text, false);
  }
  if (word == "QV_SETQUICK") {
    view->quick = at;
    view->quickColumn = view->column;
    return kEditOk;
  }
  if (word == "QV_JUMP") {  // to the quick mark, which stays where the cursor was
    if (!view->quick || !view->quick->linked) return fail(view, kEditNotFound, "a quick mark");
    // Cursor and mark change places, so a second jump leads back to where the first one started.
    Line* back = at;
    const unsigned short backColumn = view->column;
    view->cursor = view->quick;
    view->column = view->quickColumn;
    view->quick = back;
    view->quickColumn = backColumn;
    return kEditOk;
  }
  if (word == "QV_QUICKMARK") {  // a line block from the quick mark to the cursor line
    if (!view->quick || !view->quick->linked) return fail(view, kEditNotFound, "a quick mark");
    if (!at) return fail(view, kEditNotFound, "a line to mark");
    Line* a = view->quick;
    Line* b = at;
    // The quick mark may lie below the cursor; blockText and removeBlock need the upper line
    // first.
    if (d->lineNumber(b) < d->lineNumber(a)) std::swap(a, b);
    view->clearBlock();
    view->selFirst = a;
    view->selLast = b;
    view->selFirstColumn = 1;
    // The full width of the last line makes this a line block for lineBlock; the lower limit of 1
    // covers an empty line.
    view->selLastColumn = static_cast<unsigned short>(std::clamp<std::size_t>(b->text.size(), 1, 65535));
    return kEditOk;
  }
  if (word == "QV_FILTERSEL") {  // only the lines holding the block's text; without a block every line
    if (!hasBlock) {
      // An empty text removes the text filter only; class and date filters stay.
      setTextFilter(view, {});
      return kEditOk;
    }
    const std::string text = blockText(view);
    if (text.find('\n') != std::string::npos) return fail(view, kEditBadOperand, word, "a block within one line expected");
    setTextFilter(view, text);
    return kEditOk;
  }
  // Actions that need the window: it asks for what they need.
  static const char* const windowActions[][2] = {
      {"QV_FINDCHANGE", "FINDCHANGE"}, {"QV_LINE", "LINE"}, {"QV_FILTER", "FILTER"}};
  for (const auto& a : windowActions)
    if (word == a[0]) {
      // Nothing is carried out here: the request name is left in the view for the window to act
      // on, and kEditOk says only that it was placed.
      view->windowRequest = a[1];
      return kEditOk;
    }
  return fail(view, kEditNotAvailable, word, "this editor has no such action");
}

}  // namespace editor
