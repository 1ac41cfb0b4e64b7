/*
 * Keeps the chains from which the design page draws and turns distances in them into printer
 * keywords. Each line holds its texts in column order and, for the records on it, items that
 * remember the record's first and last text there. linkText() and unlinkText() change both
 * together, while pieces of one field are joined through prevPart and nextPart. A line's numbers
 * come from the line before, so a change to the chain of lines needs renumberLines(). The later
 * functions set spacing and skip keywords for a move between two lines and gather the look and
 * size of windows.
 */
#include "forms/formclient/design/layoutlines.h"

#include <algorithm>
#include <cstring>

#include "forms/formclient/design/designmodel.h"
#include "forms/formclient/design/graphics.h"
#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/namedfield.h"
#include "forms/formmodel/keynode.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/settings.h"
#include "forms/formshell/undostack.h"
#include "forms/formworkspace/formworkspace.h"

// Wipes the line, links included, so it has to run before the line joins a chain. The numbers are
// those of a first line.
void initLine(ND_Line* line, uint16_t flags) {
  *line = ND_Line{};
  line->nodeType = NT_LINE;
  line->page = 1;
  line->lineInPage = 1;
  line->lineNumber = 1;
  line->lineFlags = flags;
}

void initRecordItem(ND_LineRec* item, ND_Record* record) {
  *item = ND_LineRec{};
  item->nodeType = NT_LINEREC;
  item->record = record;
}

// The text's own field goes before the owner of its field text; null means that linkText() keeps
// no record item for it.
ND_Field* fieldOfItem(const ND_Text* text) {
  if (!text) return nullptr;
  return text->field ? text->field : text->fldText ? text->fldText->owner : nullptr;
}

ND_Field* QryFldFromObj(void* object) {
  if (!object) return nullptr;
  switch (QryNodeType(object)) {
    case NT_FIELD: return static_cast<ND_Field*>(object);
    case NT_TEXT: return fieldOfItem(static_cast<const ND_Text*>(object));
    default: return nullptr;
  }
}

int drawnColumn(ND_Field* field) {
  if (QryPrtRelGap(field)) return QryPrtAbsCol(field);
  return static_cast<int>(FieldNode(field).column(DesignModel::displaySize()));
}

// For a piece that continues another, the caller sets prevPart beforehand: it is read before the
// wipe and put back, and gives the colour, attributes and length. The other part's nextPart is not
// set here; appendPart() links both ways.
void createText(ND_Text* text, ND_Line* line, ND_Fldtext* fieldText, short columnOffset, ND_Field* field) {
  ND_Text* before = text->prevPart;
  *text = ND_Text{};
  text->nodeType = NT_TEXT;
  text->line = line;
  text->fldText = fieldText;
  text->prevPart = before;
  text->field = fieldText && fieldText->owner ? fieldText->owner : field;
  field = text->field;
  if (before) {
    text->color = before->color;
    text->attributes = before->attributes;
    text->length = before->length;
  } else if (field) {
    NamedField node(field);
    // With a continued-entry width the text is one row wide: a field of length 100 and width 40
    // gives 40, without the width 100.
    const unsigned width = node.CNTFLD();
    text->length = static_cast<int16_t>(width > 0 ? width : node.length());
  }
  if (field) text->column = static_cast<int16_t>(drawnColumn(field) + columnOffset);
}

void appendPart(ND_Text* first, ND_Text* part) {
  ND_Text* last = first;
  while (last->nextPart) last = last->nextPart;
  last->nextPart = part;
  part->prevPart = last;
}

namespace {

// The record's nearest text on the line from `from` on, walking by `step`.
ND_Text* recordTextFrom(ND_Text* from, ND_Record* record, ND_Text* ND_Text::*step, const ND_Text* except) {
  for (ND_Text* t = from; t; t = t->*step)
    if (t != except && fieldOfItem(t) && fieldOfItem(t)->fieldRecord == record) return t;
  return nullptr;
}

// An item the record already has is not looked for, so callers try findRecordItem() first. The
// item is freed with its line by freeLines().
ND_LineRec* addRecordItem(ND_Line* line, ND_Record* record, bool atEnd) {
  auto* item = new ND_LineRec;
  initRecordItem(item, record);
  if (atEnd) {
    item->prev = line->lastRecordItem;
    (item->prev ? item->prev->next : line->firstRecordItem) = item;
    line->lastRecordItem = item;
  } else {
    item->next = line->firstRecordItem;
    (item->next ? item->next->prev : line->lastRecordItem) = item;
    line->firstRecordItem = item;
  }
  return item;
}

}  // namespace

ND_LineRec* appendRecordItem(ND_Line* line, ND_Record* record) { return addRecordItem(line, record, true); }
ND_LineRec* prependRecordItem(ND_Line* line, ND_Record* record) { return addRecordItem(line, record, false); }

// The text must not be in a chain, since its links are overwritten. Among equal columns the
// newcomer goes last: 10 put into 5, 10, 20 lands just before 20.
void insertItemByColumn(ND_Line* line, ND_Text* text) {
  text->line = line;
  // After the last text that does not start right of it.
  ND_Text* after = line->lastText;
  while (after && after->column > text->column) after = after->prev;
  text->prev = after;
  text->next = after ? after->next : line->firstText;
  (text->prev ? text->prev->next : line->firstText) = text;
  (text->next ? text->next->prev : line->lastText) = text;
}

// Leaves text->line, the record item and the other parts as they are; unlinkText() sees to those.
void unlinkItem(ND_Text* text) {
  if (ND_Line* line = text->line) {
    (text->prev ? text->prev->next : line->firstText) = text->next;
    (text->next ? text->next->prev : line->lastText) = text->prev;
  }
  text->next = text->prev = nullptr;
}

namespace {
// The first piece of the field's text on the line (a text item that does
// not continue another), or null.
ND_Text* firstPieceOn(ND_Line* line, ND_Field* field) {
  if (!field) return nullptr;
  for (ND_Text* t = line->firstText; t; t = t->next)
    if (!t->prevPart && fieldOfItem(t) == field) return t;
  return nullptr;
}
}  // namespace

void linkText(ND_Line* line, ND_Text* text) {
  insertItemByColumn(line, text);
  ND_Field* field = fieldOfItem(text);
  if (!field) return;
  ND_LineRec* item = findRecordItem(line, field->fieldRecord);
  if (!item) item = appendRecordItem(line, field->fieldRecord);
  if (!item->firstText) {
    item->firstText = item->lastText = text;
    return;
  }
  // The record's first and last text on the line are those of its first and
  // last field there in the chain's order.
  if (!firstPieceOn(line, DesignModel::lastVisibleField(field->prev))) item->firstText = text;
  // With visible fields A and B in that order and B already on the line, linking A makes it the
  // first text while B stays the last, whatever their columns.
  if (!firstPieceOn(line, DesignModel::firstVisibleField(field->next))) item->lastText = text;
}

// The record item is mended before unlinkItem() runs, because the search for a neighbour starts
// from the links which that call clears.
void unlinkText(ND_Text* text) {
  ND_Line* line = text->line;
  ND_Field* field = fieldOfItem(text);
  if (line) {
    if (ND_LineRec* item = field ? findRecordItem(line, field->fieldRecord) : nullptr) {
      ND_Record* record = field->fieldRecord;
      if (item->lastText == text) item->lastText = recordTextFrom(text->prev, record, &ND_Text::prev, text);
      if (item->firstText == text) item->firstText = recordTextFrom(text->next, record, &ND_Text::next, text);
      // A record's last text gone: its item keeps none.
      if (!item->firstText || !item->lastText) item->firstText = item->lastText = nullptr;
    }
  }
  unlinkItem(text);
  if (text->prevPart) text->prevPart->nextPart = text->nextPart;
  if (text->nextPart) text->nextPart->prevPart = text->prevPart;
  text->nextPart = text->prevPart = nullptr;
  text->line = nullptr;
}

// A line without a predecessor keeps its numbers. After number 7, row 3 of page 1, a line that
// starts a page gets number 8, row 0, page 2, and a plain line after it number 9, row 1. A line
// printed over another shares its row but has its own number.
void renumberLines(ND_Line* from) {
  for (ND_Line* line = from; line; line = line->next) {
    const ND_Line* before = line->prev;
    if (!before) continue;
    line->lineNumber = static_cast<int16_t>(before->lineNumber + 1);
    if (line->lineFlags & LNF_NEW_PAGE) {
      line->lineInPage = 0;
      line->page = static_cast<int16_t>(before->page + 1);
    } else if (line->lineFlags & LNF_PRINT_OVER) {
      line->lineInPage = before->lineInPage;
      line->page = before->page;
    } else {
      line->lineInPage = static_cast<int16_t>(before->lineInPage + 1);
      line->page = before->page;
    }
  }
}

// The links are set after initLine(), which would wipe them.
ND_Line* insertLineAfter(ND_Line* line, uint16_t flags) {
  auto* fresh = new ND_Line;
  initLine(fresh, flags);
  fresh->prev = line;
  fresh->next = line->next;
  if (line->next) line->next->prev = fresh;
  line->next = fresh;
  renumberLines(fresh);
  return fresh;
}

// Moves `from` to the wanted row and returns the record's item there. On a printer a smaller row
// opens a new page: from row 10 at the chain's end to row 3, a top line of row 0 and three more
// are inserted. Otherwise it walks back. Lines passed on the way down get an item too, which keeps
// the record's block unbroken.
ND_LineRec* ensureLine(ND_Line*& from, ND_Record* record, short lineInPage, uint16_t flags, int printer) {
  if (from->lineInPage > lineInPage) {
    if (printer) {
      if (!findRecordItem(from, record)) appendRecordItem(from, record);
      from = insertLineAfter(from, static_cast<uint16_t>(flags | LNF_NEW_PAGE));
    } else {
      while (from->prev && from->lineInPage > lineInPage) from = from->prev;
    }
  }
  while (from->lineInPage < lineInPage) {
    // A page's top line holds no record: it marks where the page starts.
    if (!(from->lineFlags & LNF_NEW_PAGE) && !findRecordItem(from, record)) appendRecordItem(from, record);
    if (from->next) {
      from = from->next;
      from->lineFlags |= flags;
    } else {
      from = insertLineAfter(from, flags);
    }
  }
  if (ND_LineRec* item = findRecordItem(from, record)) return item;
  return appendRecordItem(from, record);
}

// Also frees the line with its texts and items, so pointers to them are dead afterwards; `head`
// moves on when the first line goes.
void unlinkLine(ND_Line*& head, ND_Line* line) {
  ND_Line* after = line->next;
  if (after) after->prev = line->prev;
  (line->prev ? line->prev->next : head) = after;
  // freeLines() frees to the end of the chain, so the link is cut to keep the lines behind.
  line->next = nullptr;
  // A new first line takes the place of the one it follows.
  if (after && !after->prev) {
    after->page = line->page;
    after->lineInPage = line->lineInPage;
    after->lineNumber = line->lineNumber;
  }
  freeLines(line);
  // A new first line has just been given its numbers, so the numbering goes on from the one after
  // it.
  if (after) renumberLines(after->prev ? after : after->next);
}

// Parts of the same field on lines that stay are not relinked here; that takes unlinkText()
// beforehand.
void freeLines(ND_Line* first) {
  while (first) {
    ND_Line* next = first->next;
    for (ND_Text* t = first->firstText; t;) {
      ND_Text* n = t->next;
      delete t;
      t = n;
    }
    for (ND_LineRec* r = first->firstRecordItem; r;) {
      ND_LineRec* n = r->next;
      delete r;
      r = n;
    }
    delete first;
    first = next;
  }
}

ND_LineRec* findRecordItem(ND_Line* line, ND_Record* record) {
  for (ND_LineRec* item = line ? line->firstRecordItem : nullptr; item; item = item->next)
    if (item->record == record) return item;
  return nullptr;
}

// Counts from 0; a negative index or one past the last item gives null.
ND_LineRec* recordItemAt(ND_Line* line, int index) {
  ND_LineRec* item = line ? line->firstRecordItem : nullptr;
  for (; item && index > 0; --index) item = item->next;
  return index == 0 ? item : nullptr;
}

ND_Line* lineByNumber(ND_Line* first, int number) {
  for (ND_Line* line = first; line; line = line->next)
    if (line->lineNumber == static_cast<int16_t>(number)) return line;
  return nullptr;
}

ND_Line* recordBlockStart(ND_Line* line, ND_Record* record) {
  while (line && line->prev) {
    ND_LineRec* item = findRecordItem(line->prev, record);
    if (!item) break;
    line = line->prev;
    if (item->firstText) break;
  }
  return line;
}

// Mirrors recordBlockStart() downwards: the next line with a text of the record is taken in and
// ends the block.
ND_Line* recordBlockEnd(ND_Line* line, ND_Record* record) {
  while (line && line->next) {
    ND_Line* next = line->next;
    // A line the record only spaces over ends the block, and so does a
    // second line drawn item by item.
    if ((next->lineFlags & LNF_SPACED_OVER) || ((next->lineFlags & LNF_ITEMWISE) && (line->lineFlags & LNF_ITEMWISE)))
      break;
    ND_LineRec* item = findRecordItem(next, record);
    if (!item) break;
    line = next;
    if (item->lastText) break;
  }
  return line;
}

ND_Text* itemOfFieldText(ND_Line* line, ND_Fldtext* fieldText) {
  for (ND_Text* t = line ? line->firstText : nullptr; t; t = t->next)
    if (t->fldText == fieldText) return t;
  return nullptr;
}

ND_Text* findTextOfFieldText(ND_Line* from, ND_Fldtext* fieldText) {
  for (ND_Line* line = from; line; line = line->prev)
    if (ND_Text* t = itemOfFieldText(line, fieldText)) return t;
  return nullptr;
}

// Takes a continuing piece of the field too, unlike firstPieceOn().
ND_Text* itemOfField(ND_Line* line, ND_Field* field) {
  for (ND_Text* t = line ? line->firstText : nullptr; t; t = t->next)
    if (fieldOfItem(t) == field) return t;
  return nullptr;
}

ND_Text* nextItemInReadingOrder(ND_Text* text) {
  if (!text) return nullptr;
  if (text->next) return text->next;
  for (ND_Line* line = text->line ? text->line->next : nullptr; line; line = line->next)
    if (line->firstText) return line->firstText;
  return nullptr;
}

// Returns 0 with the bounds reset when the field has no text from `first` on.
int fieldBounds(ND_Line* first, ND_Field* field, LineBounds& bounds) {
  bounds = LineBounds{};
  int found = 0;
  const unsigned width = field ? NamedField(field).CNTFLD() : 0;
  for (ND_Line* line = first; line; line = line->next)
    for (ND_Text* t = line->firstText; t; t = t->next) {
      if (fieldOfItem(t) != field) continue;
      int rows = 1;
      // A continued-entry field's first piece stands for all its rows.
      if (width > 0 && !t->prevPart && !t->nextPart)
        rows = ceilDiv(static_cast<int>(FieldNode(field).length()), static_cast<int>(width));
      const int top = line->lineNumber, bottom = top + std::max(rows, 1) - 1;
      const int left = t->column, right = t->column + std::max<int>(t->length, 1) - 1;
      bounds.top = found ? std::min(bounds.top, top) : top;
      bounds.left = found ? std::min(bounds.left, left) : left;
      bounds.bottom = std::max(bounds.bottom, bottom);
      bounds.right = std::max(bounds.right, right);
      found = 1;
    }
  return found;
}

// A record with relative positions is placed by its number over all pages, another by its row in
// the page.
int printedRow(ND_Line* line, ND_Record* record) {
  if (!line) return 0;
  return record && RecordNode(record).isRelativePRTF() ? line->lineNumber : line->lineInPage;
}

ND_IndSet* entryIndicatorSet(ND_Record* record) {
  if (DesignModel::ignoreConditioning() || !record) return nullptr;
  return QryRlsIns(QryRlsFromRec(DesignModel::group(), record));
}

void setSpacingKeyword(ND_Keyword* keyword, int count) {
  KeywordNode node(keyword);
  // The lines drawn for the current record's indicator set give the value:
  // a keyword that does not hold under that set holds always from now on.
  const DesignModel* model = DesignModel::currentModel;
  if (!node.isConditionedOn(entryIndicatorSet(model ? model->currentRecord() : nullptr))) node.removeIndicators();
  // A negative count becomes 0, and 300 becomes 255.
  const short value = static_cast<short>(std::clamp(count, 0, 255));
  UndoStack& undo = CommonView::undoStack;
  undo.beginChain(1);
  if (ND_Parm* parm = keyword->firstParm) node.replaceParameter(parm, value, 1);
  else node.replaceParameter(value, static_cast<par_type>(PAR_NUMBER), 1);
  undo.endChain();
  CommonView::enableUndoButton(1);
}

ND_Keyword* createKeywordWithValue(AnyNodeWithKeywords& node, tokens token, int value) {
  ND_Keyword* made = node.createKeyword(token, 0, nullptr, 1);
  if (made) setSpacingKeyword(made, value);
  return made;
}

// The slot is the caller's own pointer, so a keyword made here is found and changed by a later
// call, not made twice.
void setSpacingSlot(AnyNodeWithKeywords& node, ND_Keyword*& slot, tokens token, int value) {
  if (slot) setSpacingKeyword(slot, value);
  else slot = createKeywordWithValue(node, token, value);
}

void deleteKeywordSlot(AnyNodeWithKeywords& node, ND_Keyword*& slot) {
  if (slot) node.deleteKeyword(slot, nullptr);
  slot = nullptr;
}

namespace {

bool startsPage(const ND_Line* line) { return line && (line->lineFlags & LNF_NEW_PAGE); }

// Forwards from the line, itself included, to `to` or the first line that
// starts a page.
ND_Line* walkToStop(ND_Line* from, ND_Line* to) {
  // May return `from` itself; when the chain ends first, the answer is `to`.
  ND_Line* line = from;
  while (line && line != to && !startsPage(line)) line = line->next;
  return line ? line : to;
}

// On from the line after a page's top line while lines are below `below`:
// the line it stops at, or the one before when that starts a page.
ND_Line* walkBelow(ND_Line* top, ND_Line* to, int below) {
  // The top line is stepped past first, or it would end the walk at once as the start of a page.
  ND_Line* line = top->next;
  while (line && line != to && !startsPage(line) && line->lineInPage < below) line = line->next;
  if (!line) return to;
  return startsPage(line) ? line->prev : line;
}

// The same line drops both keywords, lines within one page give the space
// alone: the line ended at, or null with the line that starts a page in
// `stop`.
ND_Line* spacingInPage(AnyNodeWithKeywords& node, ND_Line* from, ND_Line* to, ND_Keyword*& skip, ND_Keyword*& space,
                       tokens spaceToken, ND_Line*& stop) {
  if (from == to) {
    deleteKeywordSlot(node, skip);
    deleteKeywordSlot(node, space);
    return from;
  }
  stop = walkToStop(from, to);
  // Null tells the caller that a page start lies in the way. Without one, a move from row 4 to row
  // 9 gives a space of 5 and no skip.
  if (startsPage(stop)) return nullptr;
  setSpacingSlot(node, space, spaceToken, to->lineInPage - from->lineInPage);
  deleteKeywordSlot(node, skip);
  return to;
}

}  // namespace

// Returns the line the keywords reach, which may fall short of `to`, so the caller has to go by
// the result.
ND_Line* spacingBefore(AnyNodeWithKeywords& node, ND_Line* from, ND_Line* to, ND_Keyword*& skip, ND_Keyword*& space) {
  ND_Line* stop = nullptr;
  if (ND_Line* done = spacingInPage(node, from, to, skip, space, TK_PRTF_SPACEB, stop)) return done;
  ND_Line* last = stop->prev;
  // Lines remain on this page, so the space goes to its last line and the page change is left
  // over.
  if (last != from) {
    setSpacingSlot(node, space, TK_PRTF_SPACEB, last->lineInPage - from->lineInPage);
    deleteKeywordSlot(node, skip);
    return last;
  }
  // The skip aims at a row above the one left, to land on the next page, and a space covers the
  // rest. From row 20 to row 25 that is a skip to 19 and a space of 6; to row 5, a skip to 5
  // alone.
  ND_Line* skipped = walkBelow(stop, to, from->lineInPage - 1);
  setSpacingSlot(node, skip, TK_PRTF_SKIPB, skipped->lineInPage);
  ND_Line* end = walkToStop(skipped, to);
  if (startsPage(end)) end = end->prev;
  if (end != skipped) setSpacingSlot(node, space, TK_PRTF_SPACEB, end->lineInPage - skipped->lineInPage);
  else deleteKeywordSlot(node, space);
  return end;
}

// Here one call does both, space first: from row 10 on a page ending at row 20 to row 5 of the
// next, a space of 10 and a skip to 5. For row 25 the skip ends at 19, and that line is returned.
ND_Line* spacingAfter(AnyNodeWithKeywords& node, ND_Line* from, ND_Line* to, ND_Keyword*& skip, ND_Keyword*& space) {
  ND_Line* stop = nullptr;
  if (ND_Line* done = spacingInPage(node, from, to, skip, space, TK_PRTF_SPACEA, stop)) return done;
  ND_Line* last = stop->prev;
  if (last != from) setSpacingSlot(node, space, TK_PRTF_SPACEA, last->lineInPage - from->lineInPage);
  else deleteKeywordSlot(node, space);
  ND_Line* skipped = walkBelow(stop, to, last->lineInPage - 1);
  setSpacingSlot(node, skip, TK_PRTF_SKIPA, skipped->lineInPage);
  return skipped;
}

// A dropped keyword never applies. Without an entry, or with one that has no node or record behind
// it, conditions are not asked and the keyword applies.
int keywordApplies(ND_Keyword* keyword, GroupRecordNode* entry) {
  return keyword && !(keyword->nodeFlags & ND_DROPPED) &&
         (!entry || !static_cast<ND_RecLst*>(*entry) || !entry->record() || entry->isKeywordConditionedOn(keyword));
}

ND_Keyword* keywordInEffect(ND_Keyword* chain, tokens token, GroupRecordNode* entry) {
  // Keywords hold the token as mapped for the file, so the one asked for is mapped before
  // comparing; the first match in the chain wins.
  const unsigned short mapped = MapKwdID(DDSModel::filePtr(), token);
  for (ND_Keyword* k = chain; k; k = k->next)
    if (k->token == mapped && keywordApplies(k, entry)) return k;
  return nullptr;
}

// Falls back on a keyword that does not hold under the entry's set; setSpacingKeyword() can then
// free it of its indicators, so that no second one is needed.
ND_Keyword* spacingKeywordToEdit(ND_Keyword* chain, tokens token, GroupRecordNode* entry) {
  if (ND_Keyword* applies = keywordInEffect(chain, token, entry)) return applies;
  return keywordInEffect(chain, token, nullptr);
}

// Adds to `titles` without clearing it, and leaves out titles with empty text.
void windowTitleParts(ND_Keyword* chain, ND_Record* record, GroupRecordNode* entry,
                      std::vector<WindowTitleLook>& titles) {
  const unsigned short token = MapKwdID(DDSModel::filePtr(), TK_WDWTITLE);
  for (ND_Keyword* k = chain; k; k = k->next) {
    if (k->token != token || !keywordApplies(k, entry)) continue;
    _wdw_ttl_ look;
    KeywordNode(k).windowTitleInfo(look, record);
    WindowTitleLook title;
    title.color = look.color > 0 ? look.color : 0;
    title.attributes = look.attributes;
    // strnlen stops at the buffer's end, so a text that fills it needs no terminator.
    title.text.assign(look.text, strnlen(look.text, sizeof look.text));
    title.bottom = look.bottom != 0;
    title.left = look.left != 0;
    title.centre = look.center != 0;
    title.right = look.right != 0;
    if (!title.text.empty()) titles.push_back(title);
  }
}

void windowDecoration(ND_Record* record, ND_Keyword* recordKeywords, ND_Keyword* fileKeywords, int skipLookups,
                      GroupRecordNode* entry, WindowBorderLook& border, std::vector<WindowTitleLook>& titles) {
  border = WindowBorderLook{};
  titles.clear();
  if (!skipLookups) {
    const unsigned short token = MapKwdID(DDSModel::filePtr(), TK_WDWBORDER);
    // The file's values first: the record's own, the later ones, win.
    for (ND_Keyword* chain : {fileKeywords, recordKeywords})
      for (ND_Keyword* k = chain; k; k = k->next) {
        if (k->token != token || !keywordApplies(k, chain == recordKeywords ? entry : nullptr)) continue;
        _wdw_bdr_ look;
        KeywordNode(k).windowBorderInfo(look);
        // A colour or characters replace earlier ones just when given, while attributes add up:
        // the file's colour stays if the record's border names none.
        if (look.color > 0) border.color = look.color;
        border.attributes |= look.attributes;
        if (look.chars[0]) border.chars.assign(look.chars, strnlen(look.chars, sizeof look.chars));
      }
    windowTitleParts(recordKeywords, record, entry, titles);
    windowTitleParts(fileKeywords, record, nullptr, titles);
  }
  for (WindowTitleLook& title : titles) {
    // Tested before the border's look is filled in below, or titles without a look of their own
    // could get the blanks too. The text is cut to 129 first, so it ends at 131 at most.
    if (title.color || title.attributes) {
      if (title.text.size() >= 129) title.text.resize(129);
      title.text = " " + title.text + " ";
    }
    if (!title.color) title.color = border.color;
    if (!title.attributes) title.attributes = border.attributes;
  }
  if (border.chars.empty() && !Settings::emulateENPTUIDisplay()) border.chars = "...:::.:";
}

void windowGeometry(ND_Record* record, WindowGeometry& geometry) {
  geometry = WindowGeometry{};
  if (!record) return;
  for (unsigned short size = 0; size < 2; ++size) {
    const _wdw_info_& window = record->recWindow[size];
    geometry.rows[size] = window.wdwLines;
    geometry.columns[size] = window.wdwPositions;
    geometry.page[size] = static_cast<short>(record->dszInfo[size]);
  }
  // A 0 in one size is filled from the file's default size: rows 10 and 0 with slot 0 as the
  // default become 10 and 10. It stays 0 when the default holds 0 too.
  const unsigned short fallback = QryFilDftDSZ(DDSModel::filePtr(), nullptr) ? 1 : 0;
  for (short* values : {geometry.rows, geometry.columns, geometry.page})
    for (int size = 0; size < 2; ++size)
      if (values[size] == 0) values[size] = values[fallback];
}

// `lines` counts just when `printer` is set. `item` may be null; otherwise it gets the record's
// item on the line found, or null.
ND_Line* lineOfTextAndColumn(ND_Text* text, short lines, int printer, ND_LineRec** item) {
  if (item) *item = nullptr;
  if (!text || !text->line) return nullptr;
  ND_Field* field = fieldOfItem(text);
  ND_Record* record = field ? field->fieldRecord : nullptr;
  ND_Line* line = printer ? SkpNLins(text->line, lines) : text->line;
  if (!line || !item) return line;
  ND_LineRec* own = findRecordItem(line, record);
  *item = own;
  if (printer && !(own && own->firstText))
    for (ND_LineRec* r = line->firstRecordItem; r; r = r->next)
      if (r->firstText) {
        *item = r;
        // The first record with a text on the line stands in when the field's own record has none
        // there; if no record has one, the own item stays.
        break;
      }
  return line;
}
