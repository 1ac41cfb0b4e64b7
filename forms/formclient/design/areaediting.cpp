// The design area's typing: constants typed at the caret, border
// characters, field text changes, conversion and deletion.
#include "forms/formclient/design/designpage.h"

#include <algorithm>
#include <functional>

#include "forms/formclient/design/areashared.h"
#include "forms/formclient/design/typing.h"
#include "forms/formmodel/typedtext.h"

int DesignArea::mayChangeTextAtCaret() const { return mayChangeTextAt(caretRow(), caretCol()); }

int DesignArea::mayChangeTextAt(int row, int col) const {
  const TextGraphic* g = graphicAt(row, col);
  if (!g) return 1;
  auto* field = static_cast<ND_Field*>(g->item);
  // A field shown as blanks (not selected by the indicator set) keeps its
  // own text: nothing is typed over it.
  if (!field || g->conditionedOff || (g->row == row && g->col + g->length - 1 < col) || !ValidToModify(field))
    return 0;
  // A selection field's choices stand for its text: nothing is typed over it.
  if (QryIsChoiceFld(field) || designKeyword(field->fieldKeywords, TK_CHOICE)) return 0;
  const unsigned width = page.model() && page.model()->isPrinter() ? 0 : NamedField(field).CNTFLD();
  return width > 0 && width + 1 >= FieldNode(field).length() ? 0 : 1;
}

int DesignArea::fitsInFront(int col, int cells) const {
  const int row = caretRow();
  int first = 0, last = 0;
  for (const auto& g : *drawn) {
    if (!g->visible || g->row != row || g->col < col || !g->isSelectable()) continue;
    if (!last || g->col < first) {
      first = g->col;
      last = g->col + std::max(g->length, 1) - 1;
    }
  }
  return typing::fitInFront(col, cells, first, last, columns()).fits ? 1 : 0;
}

int DesignArea::typeBorderCharacter(char c) {
  const int row = caretRow(), col = caretCol();
  ND_Record* owner = nullptr;
  int index = -1;
  if (DesignGraphic* frame = frameAt(row, col); frame && frame->kind == DesignGraphic::windowBorder) {
    owner = frame->record;
    const unsigned short dsz = DesignModel::displaySize();
    if (QryIsWdwRec(owner) && QryIsWdwDef(DDSModel::filePtr(), owner, dsz)) {
      // The window the record defines: its rectangle on the display size.
      RECTRC ring{};
      QryWdwRectRC(owner, dsz, &ring);
      index = borderCharacterIndex(ring, row, col);
    } else {
      // A pull-down's window, as drawn.
      index = borderCharacterIndex(*frame, row, col);
    }
  } else {
    for (auto it = drawn->rbegin(); it != drawn->rend() && !owner; ++it)
      if ((*it)->kind == DesignGraphic::menuSeparator && (*it)->covers(row, col)) {
        owner = (*it)->record;
        index = 0;
      }
  }
  if (!owner || index < 0) return -1;
  if (QryNodeLock(owner) || !setBorderCharacter(owner, index, c)) return refuseAtCaret();
  layout();
  refresh();
  moveCaret(row, col + 1);
  return 1;
}

int DesignArea::typeCharacter(unsigned long codePoint) {
  std::string utf8;
  if (codePoint < 0x80) {
    utf8 += static_cast<char>(codePoint);
  } else {
    const int tail = codePoint < 0x800 ? 1 : codePoint < 0x10000 ? 2 : 3;
    utf8 += static_cast<char>((tail == 1 ? 0xC0 : tail == 2 ? 0xE0 : 0xF0) | (codePoint >> (6 * tail)));
    for (int k = tail - 1; k >= 0; --k) utf8 += static_cast<char>(0x80 | ((codePoint >> (6 * k)) & 0x3F));
  }
  std::string key;
  bool doubleByte = false;
  if (!typedCharacterForRecords(utf8, key, doubleByte)) return refuseAtCaret();
  return typeAtCaret(key, doubleByte);
}

int DesignArea::typeAtCaret(const std::string& key, bool doubleByte) {
  if (key.empty()) return 0;
  const char c = doubleByte ? '\0' : key[0];
  TextGraphic* g = editor.graphic.get();
  bool started = false;
  if (!g) {
    // On a window's border or a menu bar's separator line the character
    // becomes the border's or the line's.
    if (!doubleByte)
      if (const int typed = typeBorderCharacter(c); typed >= 0) return typed;
    if (!mayChangeTextAtCaret()) {
      return refuseAtCaret();
    }
    // The object under the caret is the one its cell's centre hits.
    g = graphicAt(caretCentre());
    if (!g) return startConstant(key, doubleByte);
    // A field shown converted is typed in its single-byte form; a key that
    // begins a double-byte character does not start that.
    auto* field = QryNodeType(static_cast<anynode*>(g->item)) == NT_FIELD ? static_cast<ND_Field*>(g->item) : nullptr;
    if (field && showsConverted(field)) {
      if (doubleByte) return refuseAtCaret();
      const int cells = static_cast<int>(g->text.length());
      ChgIGCText(DDSModel::filePtr(), field, 0);
      convertedEdit = field;
      g = editor.createEditGraphic(*g, true);
      editor.setEditGraphicText(field->fieldText->text);
      moveCaret(caretRow(), std::max(g->col, caretCol() + static_cast<int>(g->text.length()) - cells));
    } else {
      g = editor.createEditGraphic(*g, true);
    }
    started = true;
  }
  // A character the field does not take (a letter in a number, any
  // double-byte character in a field with a list of characters) is refused
  // as it is typed; an edit it would have started does not start.
  if (!editor.allowsCharacter(c) || (doubleByte && editor.edited)) {
    if (started) {
      editor.resetEditor();
      restoreConverted();
    }
    makeSound(informationSound);
    return 0;
  }
  std::string typed = editor.editGraphicText();
  const int at = g->indexAt(caretRow(), caretCol());
  if (at < 0 || at > static_cast<int>(typed.size())) {
    return refuseAtCaret();
  }
  // An edited number takes characters on its digits only.
  if (!editor.positionAt(at)) {
    if (started) editor.resetEditor();
    return refuseAtCaret();
  }
  const bool inserting = DesignPage::fInsertMode && at < static_cast<int>(typed.size());
  // A new constant typed in front of a field pushes it right: the field
  // must stay on the row.
  // (A double-byte character may bring its two markers.)
  const int cells = static_cast<int>(key.size()) + (doubleByte ? 2 : 0);
  if (DesignPage::fInsertMode && !g->item && !fitsInFront(g->col, static_cast<int>(typed.size()) + cells)) {
    return refuseAtCaret();
  }
  // A number with edit characters is typed over its digits; any other text
  // keeps its double-byte runs between their markers.
  int step = 1;
  if (editor.edited) {
    if (at == static_cast<int>(typed.size())) typed += c;
    else if (inserting) typed.insert(size_t(at), 1, c);
    else typed[size_t(at)] = c;
  } else {
    typing::Edit edit{typed, at + 1};
    typing::putText(edit, key, doubleByte, !inserting, !editor.keepsDoubleByte);
    step = edit.index - (at + 1);
    typed = edit.text;
  }
  // A text that is not allowed to wrap stays inside the display; a
  // continued-entry field's text runs in rows of its width.
  const int across = g->lineLength > 0 ? std::min(g->lineLength, int(typed.size())) : int(typed.size());
  if (g->wrapAt == 0 && g->col + across - 1 > columns()) {
    return refuseAtCaret();
  }
  if (!editor.advance(inserting)) return refuseAtCaret();
  if (!editor.edited) editor.step = step;
  editor.setEditGraphicText(typed);
  if (!advanceCaretAfterTyping()) endPendingEdit();
  return 1;
}

int DesignArea::advanceCaretAfterTyping() {
  const TextGraphic* g = editor.graphic.get();
  if (!g) return 0;
  const int before = caretRow();
  int row = before, col = caretCol() + editor.step;
  // The caret stays on the page (a text that wraps goes on at the next row).
  if (g->wrapAt == 0 && col > columns()) return 0;
  // A continued-entry field goes on at its first column on the next row.
  if (g->lineLength > 0 && col > editor.startCol + g->lineLength - 1) {
    col = editor.startCol;
    ++row;
  }
  // The caret refuses to go on below its last row (it would wrap to the top).
  if (row + (col > columns() ? 1 : 0) > rows()) return 0;
  moveCaret(row, col);
  if (caretRow() != before)
    editor.noteCaretRowChange(caretRow(), caretCol(), caretRow() == editor.startRow ? -1 : 0);
  editor.step = 0;
  return 1;
}

void DesignArea::toRecordCell(ND_Record* record, int& row, int& col) const {
  if (!page.model() || page.model()->isPrinter() || !record) return;
  RecordNode node(record);
  ND_Record* owner = node.isSFL() && node.relatedSFLCTL() ? node.relatedSFLCTL() : record;
  // A window's or pull-down's own rows and columns.
  _wdw_info_ window{};
  if ((QryWdwInfo(owner, &window, DesignModel::displaySize()) != 0 || pullDownWindow(owner, window)) &&
      window.wdwLines > 0 && window.wdwPositions > 0) {
    short firstRow = 0, firstCol = 0;
    QryWdwFstCell(&window, &firstRow, &firstCol);
    row -= firstRow;
    col -= firstCol;
  }
}

int DesignArea::canPlaceOnPage(ND_Record* record, ND_Line* line, int col) {
  if (!record || !line || col < 1 || col > 255) return 0;
  // The line, or the one it is spaced over from, holds the current record's
  // output; no field starts on a page's marked top line or a line printed
  // over the one before it.
  const ND_Line* reached = line;
  while (reached && (reached->lineFlags & LNF_SPACED_OVER)) reached = reached->prev;
  if (!reached || !(reached->lineFlags & LNF_CURRENT)) return 0;
  if ((line->lineFlags & (LNF_NEW_PAGE | LNF_PRINT_OVER)) || !(line->lineFlags & (LNF_CURRENT | LNF_SPACED_OVER)))
    return 0;
  const ND_LineRec* item = findRecordItem(line, record);
  if (!item) return 0;
  // A line drawn item by item whose first item is the record's: only where
  // the record goes on from the line before, or stands alone on the line.
  if (item != line->firstRecordItem || !(line->lineFlags & LNF_ITEMWISE) || line->lineNumber == 2) return 1;
  auto holds = [record](ND_Line* l) { return l && !(l->lineFlags & LNF_NEW_PAGE) && findRecordItem(l, record); };
  const bool fromBefore = line->prev && (line->prev->lineFlags & LNF_CURRENT) && holds(line->prev);
  return fromBefore || (!holds(line->next) && !holds(line->prev)) ? 1 : 0;
}

int DesignArea::canPlaceAt(ND_Record* record, int row, int col, int length) const {
  if (!record) return 0;
  ND_Line* line = page.model() ? page.model()->findLine(row) : nullptr;
  if (page.model() && page.model()->isPrinter()) return canPlaceOnPage(record, line, col);
  // No field of a display file starts at the screen's first cell.
  if (row == 1 && col == 1) {
    showDesignerMessage(FLMSG_ROW1_COL1);
    return 0;
  }
  toRecordCell(record, row, col);
  if (row < 1 || col < 1) return 0;
  _ROWCOL pos[2] = {};
  for (_ROWCOL& p : pos) p = {static_cast<uint16_t>(row), static_cast<uint16_t>(col)};
  // Whatever starts here may lie on what the record holds: only the place
  // itself is checked, so that no overlap is announced for it.
  const short check = VfyFldPos(line, record, nullptr, pos, static_cast<unsigned short>(std::max(1, length)), 1, 0,
                                DesignModel::displaySize(), 0, VFP_PLACE_ONLY);
  return check == 0 ? 1 : 0;
}

int DesignArea::startConstant(const std::string& key, bool doubleByte) {
  // A blank on an empty cell starts nothing; a subfile's sample instance
  // is no empty cell.
  if (key == " ") return 0;
  for (const auto& g : *drawn)
    if (g->kind == DesignGraphic::sample && g->covers(caretRow(), caretCol())) {
      makeSound(informationSound);
      return 0;
    }
  DesignModel* model = page.model();
  ND_Record* record = model ? model->currentRecord() : nullptr;
  if (!record) {
    makeSound(informationSound);
    return 0;
  }
  // The in-place editor's text is a text of the file's kind.
  std::unique_ptr<TextGraphic> g = createTextGraphic();
  g->record = record;
  g->kind = DesignGraphic::constant;
  g->row = caretRow();
  g->col = caretCol();
  g->length = 0;
  // A field must be able to start here in the current record; a printed
  // page says why not, as for a new field.
  if (!canPlaceAt(record, g->row, g->col, 1)) {
    if (model->isPrinter()) showDesignerMessage(msgid::kNoRecordOnLine, {""});
    else makeSound(informationSound);
    return 0;
  }
  editor.createEditGraphic(*g, false);
  if (!typeAtCaret(key, doubleByte)) {
    abandonEdit();
    return 0;
  }
  return 1;
}

void DesignArea::abandonEdit() {
  editor.releaseEditor();
  restoreConverted();
  layout();
}

void DesignArea::restoreConverted() {
  if (!convertedEdit) return;
  ChgIGCText(DDSModel::filePtr(), convertedEdit, 1);
  convertedEdit = nullptr;
}

int DesignArea::refuseAtCaret() {
  makeSound(informationSound);
  return 0;
}

namespace {

// Whether a deletion may take the character at `at` of a field's text
// shown: a field with an edit mask keeps its digits and edit characters as
// the mask places them, and gives up only its decimal point (it then has no
// decimals). A field without a mask gives up any character.
bool editMaskAllowsDeleting(ND_Field* field, const std::string& text, int at) {
  const ND_Keyword* mask =
      field && field->nodeType == NT_FIELD ? findKeyword(field->fieldKeywords, TK_EDTMSK) : nullptr;
  if (!mask || (mask->nodeFlags & ND_DROPPED)) return true;
  if (FieldNode(field).decimals() <= 0) return false;
  const size_t point = text.rfind(DDSModel::queryDecimalSymbol() == ',' ? ',' : '.');
  return point != std::string::npos && static_cast<int>(point) == at;
}

}  // namespace

int DesignArea::removeTyped(int offset) {
  // Outside a running entry the character goes from the field or constant
  // under the caret (before it, for a backspace) at once.
  const bool typing = editor.graphic != nullptr;
  const int row = caretRow(), col = caretCol() + offset;
  TextGraphic* g = typing ? editor.graphic.get() : graphicAt(row, col);
  const std::string text = typing ? editor.editGraphicText() : g ? g->text.str() : std::string();
  const int at = g ? g->indexAt(row, col) : -1;
  if (!g || (!typing && (!g->item || !mayChangeTextAt(row, col))) || at < 0 ||
      at >= static_cast<int>(text.size())) {
    // A backspace with nothing to take before the caret still moves it a
    // cell left, as the left arrow does; a running entry ends first.
    if (offset >= 0) return refuseAtCaret();
    if (typing) {
      endPendingEdit();
      if (editor.graphic) return 0;  // the entry stays open, as told
    }
    stepCaret(0, -1);
    return 1;
  }
  // A masked field keeps what its mask places; the caret moves as for a
  // deletion.
  if (!typing && !editMaskAllowsDeleting(static_cast<ND_Field*>(g->item), text, at)) {
    if (col != caretCol()) moveCaret(row, col);
    return 1;
  }
  // The last character takes the field or constant with it.
  if (typing::isOneCharacter(text) && g->item) return removeLastCharacter(*g);
  // A double-byte character goes as a whole, with the markers of a run it
  // leaves empty.
  typing::Edit edit{text, at + 1};
  typing::removeCharacter(edit);
  const std::string& shorter = edit.text;
  // The caret comes to where the character began (it may be two cells
  // before a backspace's column, or on the row above).
  int rowAfter = 0, colAfter = 0;
  g->cellOf(edit.index - 1, rowAfter, colAfter);
  if (typing) {
    editor.setEditGraphicText(shorter);
  } else if (!initiateFieldTextChange(static_cast<ND_Field*>(g->item), shorter, static_cast<short>(at))) {
    return refuseAtCaret();
  }
  if (rowAfter != caretRow() || colAfter != caretCol()) moveCaret(rowAfter, colAfter);
  else if (typing) refreshEditorRect();
  else refresh();
  return 1;
}

int DesignArea::removeLastCharacter(TextGraphic& g) {
  auto* field = static_cast<ND_Field*>(g.item);
  ND_Record* record = g.record;
  // A locked node stays as it is, and says so.
  if (QryNodeLock(field)) {
    FieldNode node(field);
    showDesignerMessage(kMsgNodeLocked, {node.name().str().c_str()});
    makeSound(warningSound);
    return 0;
  }
  if (editor.graphic) abandonEdit();
  UndoStack& undo = CommonView::undoStack;
  undo.beginChain(1);
  FieldNode(field, nullptr, &undo).logicallyDelete(record, 1);
  undo.endChain();
  layout();
  return 1;
}

int DesignArea::backspaceAtCaret() { return removeTyped(-1); }
int DesignArea::deleteAtCaret() { return removeTyped(0); }

int DesignArea::endPendingEdit() {
  if (!editor.graphic) return 0;
  if (!editor.graphic->item) return commitConstant();
  auto* field = static_cast<ND_Field*>(editor.graphic->item);
  // An edited number hands on its digits, without the edit characters.
  const std::string text =
      editor.edited ? editor.typedNumber(FieldNode(field).decimals(), DDSModel::queryDecimalSymbol() == ',' ? ',' : '.')
                    : editor.editGraphicText();
  const short position = static_cast<short>(std::max(0, caretCol() - editor.graphic->col));
  const int row = editor.graphic->row, col = editor.graphic->col;
  const int before = editor.replaced ? static_cast<int>(editor.replaced->text.length()) : int(text.size());
  const int after = static_cast<int>(editor.graphic->text.length());
  // A shorter text of a screen's field must still be placed where it is;
  // when it may not, the edit stays open.
  if (after < before && page.model() && !page.model()->isPrinter() && !fitsWhereItIs(field, row, col, after)) {
    makeSound(informationSound);
    return 0;
  }
  editor.resetEditor();
  const int taken = initiateFieldTextChange(field, text, position);
  if (!taken) makeSound(informationSound);
  restoreConverted();
  layout();
  // The elements behind it on the row keep their distance to its end.
  if (taken && after != before) shiftFollowing(field, row, col + before, after - before);
  return taken;
}

int DesignArea::fitsWhereItIs(ND_Field* field, int row, int col, int length) const {
  ND_Record* record = field->fieldRecord;
  ND_Line* line = page.model() ? page.model()->findLine(row) : nullptr;
  toRecordCell(record, row, col);
  _ROWCOL pos[2] = {};
  for (_ROWCOL& p : pos) p = {static_cast<uint16_t>(row), static_cast<uint16_t>(col)};
  const short check = VfyFldPos(line, record, field, pos, static_cast<unsigned short>(std::max(1, length)), 1, 0,
                                DesignModel::displaySize(), 0, 1);
  return check == 0 || check == VFP_OVERLAP || check == VFP_ORDER ? 1 : 0;
}

void DesignArea::shiftFollowing(ND_Field* field, int row, int fromCol, int columns) {
  std::vector<Shift> shifts;
  for (const auto& g : *drawn)
    if (g->item && g->item != field && g->row == row && g->col >= fromCol && g->kind != DesignGraphic::sample &&
        QryNodeType(static_cast<anynode*>(g->item)) == NT_FIELD &&
        static_cast<ND_Field*>(g->item)->fieldRecord == field->fieldRecord)
      shifts.push_back(Shift{g.get(), 0, columns});
  if (!shifts.empty()) shiftFields(shifts);
}

int DesignArea::commitConstant() {
  const std::string text = editor.editGraphicText();
  const int row = editor.graphic->row, col = editor.graphic->col;
  ND_Record* record = editor.graphic->record;
  // Blanks alone make no constant.
  if (text.find_first_not_of(" \t") == std::string::npos) {
    abandonEdit();
    return 1;
  }
  // A printed page places it as a new field at its first cell: on a line
  // its record prints or spaces over, on that line's printed line for a
  // positioned record, behind the field printed before it.
  std::unique_ptr<FieldPosition> where;
  if (auto* printed = dynamic_cast<DesignPagePRTF*>(&page)) {
    where.reset(printed->positionOnPage(record, row, col));
    if (!where) return 0;  // told; the edit stays open
  } else {
    if (!canPlaceAt(record, row, col, int(text.size()))) {
      makeSound(informationSound);
      return 0;  // the edit stays open
    }
    int fieldRow = row, fieldCol = col;
    toRecordCell(record, fieldRow, fieldCol);
    where = std::make_unique<FieldPosition>();
    for (unsigned short size : {0, 1})
      where->inDisplaySize(size).set(static_cast<unsigned short>(fieldRow), static_cast<unsigned short>(fieldCol));
  }
  // Ended first: the new constant's own graphic takes its place.
  editor.releaseEditor();
  ND_Field* made = nullptr;
  UndoStack& undo = CommonView::undoStack;
  undo.beginChain(1);
  TextConstantNode constant(record, *where, text.c_str());
  made = static_cast<ND_Field*>(constant);
  if (ND_Field* after = where->previousField(); made && after && after != made && made->prev != after)
    AnyNode(reinterpret_cast<anynode*>(made)).moveAfter(reinterpret_cast<anynode*>(after), 1);
  undo.addUndo(new CreationUndo(made, record));
  undo.endChain();
  CommonView::enableUndoButton(1);
  layout();
  selected.clear();
  if (DesignGraphic* g = graphicOf(made)) selected.select(g, true);
  announceCurrentItem(kPlaced);
  refresh();
  // Drawn and selected already: the notice of its making would draw the
  // page once more.
  page.removeUserMessageWithData(&page, static_cast<UserMessageHandler::UserMessages>(designnotice::kFieldAdded),
                                 reinterpret_cast<char*>(made), 0);
  return 1;
}

// An edit word and an unchanged edit mask follow a field whose length
// changes by `delta` characters at `position` to `newLength`, with
// `newDecimals` decimal positions; with `cutOwnMask` a mask of the user's
// own loses the cut characters too.
void adjustEditWord(ND_Field* field, short delta, unsigned newLength, unsigned newDecimals, short position,
                    bool cutOwnMask) {
  ND_File* file = DDSModel::filePtr();
  ND_Keyword* edtwrd = nullptr;
  ND_Keyword* edtcde = nullptr;
  QryEdtKwds(field, 0, nullptr, nullptr, &edtwrd, &edtcde);
  FieldNode node(field);
  // A mask the user never changed is the one the field's editing gives now.
  ND_Keyword* mask = findKeyword(field->fieldKeywords, TK_EDTMSK);
  char* given = CrtEdtMsk(file, field);
  const bool maskFollows = mask && mask->firstParm && given && fieldlayout::unquoted(parameterText(mask->firstParm)) == given;
  ND_Dlt(file, given);
  if (edtwrd && edtwrd->firstParm && delta) {
    std::string after = fieldlayout::unquoted(parameterText(edtwrd->firstParm));
    const size_t at = std::min(after.size(), static_cast<size_t>(std::max<short>(0, position)));
    if (delta > 0) after.insert(at, static_cast<size_t>(delta), ' ');
    else after.erase(at, std::min(after.size() - at, static_cast<size_t>(-delta)));
    node.setEDTWRD(after.c_str());
  }
  if (!maskFollows) {
    // A mask of the user's own loses the characters cut from the edited
    // text when it covers that text.
    if (!cutOwnMask || delta >= 0 || !mask || !mask->firstParm) return;
    std::string own = fieldlayout::unquoted(parameterText(mask->firstParm));
    const size_t at = static_cast<size_t>(std::max<short>(0, position)), cut = static_cast<size_t>(-delta);
    if (at + cut > own.size()) return;
    own.erase(at, cut);
    node.setEDTMSK(own.c_str());
    return;
  }
  // The mask the field gives with its new length and decimals.
  const int32_t length = field->length;
  const int16_t decimals = field->decimals;
  field->length = static_cast<int32_t>(newLength);
  field->decimals = static_cast<int16_t>(newDecimals);
  char* follows = CrtEdtMsk(file, field);
  field->length = length;
  field->decimals = decimals;
  if (follows) {
    node.setEDTMSK(follows);
    ND_Dlt(file, follows);
  }
}

namespace {

// Runs `step` while the field carries `length` and `decimals` as values of
// its own (a float's user sample is built for the size typed), then gives
// the field its size and marks back.
int withSize(ND_Field* field, unsigned length, unsigned decimals, const std::function<int()>& step) {
  const int32_t oldLength = field->length;
  const int16_t oldDecimals = field->decimals;
  const char lengthMarks[2] = {field->lenMark[0], field->lenMark[1]};
  const char decimalMarks[2] = {field->decMark[0], field->decMark[1]};
  const unsigned kind = field->fieldKind;
  field->length = static_cast<int32_t>(length);
  field->decimals = static_cast<int16_t>(decimals);
  field->lenMark[0] = field->lenMark[1] = kind >= FT_DATE && kind <= FT_TIMESTAMP ? ' ' : '=';
  field->decMark[0] = field->decMark[1] = kind >= FT_ZONED && kind <= FT_BINARY ? '=' : ' ';
  field->miscMarks |= FMM_CHANGED;
  const int result = step();
  field->length = oldLength;
  field->decimals = oldDecimals;
  std::copy(lengthMarks, lengthMarks + 2, field->lenMark);
  std::copy(decimalMarks, decimalMarks + 2, field->decMark);
  return result;
}

}  // namespace

int DesignArea::initiateFieldTextChange(ND_Field* field, const std::string& text, short position) {
  auto entry = std::make_unique<TextUndo>(field);
  if (!changeFieldText(field, text, position)) return 0;
  UndoStack& undo = CommonView::undoStack;
  undo.beginChain(1);
  undo.addUndo(entry.release());
  undo.endChain();
  CommonView::enableUndoButton(1);
  return 1;
}

int DesignArea::changeFieldText(ND_Field* field, const std::string& text, short position) {
  FieldNode node(field);
  const unsigned kind = node.fieldType();
  if (text.empty()) return 0;
  if (kind == FT_TEXT_CONSTANT) {
    // The samples show the text; the DFT keyword holds it quoted as DDS
    // writes it (quotes doubled).
    ND_Keyword* dft = findKeyword(field->fieldKeywords, TK_DFT);
    if (!dft || !dft->firstParm) return 0;
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    quoted += "'";
    KeywordNode(dft).replaceParameter(quoted.c_str(), dft->firstParm->parmType, 1);
    TextConstantNode(field).setDFTKeyword(text.c_str(), 1);
    return 1;
  }
  ND_File* file = DDSModel::filePtr();
  // The typed text becomes the field's first sample, made now when the
  // field has none yet.
  CrtFldTextChain(file, field);
  ND_Fldtext* fieldText = field->fieldText;
  if (!fieldText) return 0;
  fieldText->owner = field;
  const char decimalSymbol = DDSModel::queryDecimalSymbol() == ',' ? ',' : '.';
  const std::string previous = fieldText->text ? fieldText->text : "";
  // Taking the sample drops the edited text, so whether the field shows one
  // (an edit word or mask to follow the new length) is read first.
  const bool edited = fieldText->altText != nullptr;
  const bool graphic = node.isGraphicField() != 0;
  const bool doubleByte = text.find(static_cast<char>(ND_SHIFT_OUT)) != std::string::npos;
  unsigned length = node.length(), decimals = node.decimals();
  unsigned type = kind;
  std::string typed = text;
  int accepted = 1;
  // The user's own sample holds a character its pad sample does not, or
  // double-byte text; a text of pad characters is the field's own again.
  auto takeSample = [&] {
    if (!ChgTxtData(fieldText, typed.c_str()) || !ModifyUserSample(file, field, fieldText)) return 0;
    const char* pad = QryPadSampleChr(field);
    const bool own = doubleByte || typed.find_first_not_of(pad ? pad : "") != std::string::npos;
    fieldText->textFlags = static_cast<uint8_t>(own ? fieldText->textFlags | kFieldTextUserSample
                                                    : fieldText->textFlags & ~kFieldTextUserSample);
    return 1;
  };
  switch (kind) {
    case FT_OTHER_CONSTANT:
    case FT_MESSAGE_CONSTANT:
    case FT_CHARACTER:
    case FT_DBCS_CAPABLE:
      // Characters typed, without the shift characters, two bytes each in
      // double-byte data.
      length = static_cast<unsigned>(typed.size());
      if (kind != FT_DBCS_CAPABLE && doubleByte && length >= 2) length = (length - 2) / 2;
      if (graphic) length /= 2;
      accepted = takeSample();
      break;
    case FT_DATE_CONSTANT:
    case FT_TIME_CONSTANT:
    case FT_DATE:
    case FT_TIME:
    case FT_TIMESTAMP:
      // A text without digits stands for the value and is kept as the
      // field's sample; a value typed is shown until the samples are made
      // again. The field keeps its format's length.
      accepted = convert::hasNoDigits(typed.c_str()) ? takeSample() : ChgTxtData(fieldText, typed.c_str());
      break;
    case FT_USER_CONSTANT:
    case FT_SYSNAME_CONSTANT:
    case FT_PAGNBR_CONSTANT:
      accepted = takeSample();
      break;
    case FT_ZONED:
      accepted = convert::normaliseNumericSample(typed, length, decimals, QryPadSampleChr(field)[0], decimalSymbol);
      if (accepted) accepted = takeSample();
      break;
    case FT_FLOAT_SINGLE:
    case FT_FLOAT_DOUBLE: {
      int doublePrecision = 0;
      accepted = convert::normaliseFloatSample(typed, length, decimals, doublePrecision, QryPadSampleChr(field)[0],
                                               decimalSymbol);
      if (accepted) accepted = withSize(field, length, decimals, takeSample);
      if (accepted) type = doublePrecision ? FT_FLOAT_DOUBLE : FT_FLOAT_SINGLE;
      break;
    }
    default:
      // Packed, binary, hexadecimal and graphic fields keep their length
      // and sample; the text is made again from the edit keywords.
      break;
  }
  if (!accepted || !length) {
    // The field shows what it showed before.
    ChgTxtData(fieldText, previous.c_str());
    node.notifyWithData(changeid::kTextChanged, fieldText, 1);
    return 0;
  }
  if (type != kind || length != node.length() || decimals != node.decimals()) {
    if (type != kind) NamedField(field).setFieldType(static_cast<FldTypes>(type), 1);
    // The length in bytes is checked for the type, then given back in
    // characters.
    unsigned bytes = graphic ? 2 * length : doubleByte ? 2 * length + 2 : length;
    bytes = GetVldFldLen(static_cast<FldTypes>(type), static_cast<unsigned short>(std::min(bytes, 0xFFFFu)),
                         designContext, field);
    const unsigned valid = graphic ? bytes / 2 : doubleByte && bytes >= 2 ? (bytes - 2) / 2 : bytes;
    decimals = static_cast<unsigned>(
        std::max<short>(0, node.validateDecimalPos(static_cast<short>(decimals), static_cast<short>(valid))));
    if (valid != node.length() || decimals != node.decimals()) {
      if (edited)
        adjustEditWord(field, static_cast<short>(int(valid) - int(node.length())), valid, std::min(decimals, valid),
                       position);
      if (valid != node.length()) node.setLength(valid);
      if (decimals != node.decimals()) node.setDecimals(std::min(decimals, valid), 1);
      UpdFldTextChain(file, field);
    }
  }
  convert::applyEditKeywords(fieldText);
  QryUserSam(file, field);
  node.notifyWithData(changeid::kTextChanged, fieldText, 1);
  return 1;
}

int DesignArea::convertAtCaret() {
  endEditAtCaret();
  // Selected constants are converted; with none selected, the one at the
  // caret.
  const auto& chosen = selected.graphics();
  const bool constantChosen = std::any_of(chosen.begin(), chosen.end(), [](const DesignGraphic* c) {
    return c->kind == DesignGraphic::constant;
  });
  DesignGraphic* g = graphicAt(caretRow(), caretCol());
  if (!constantChosen && g && g->kind == DesignGraphic::constant) selectAtPoint(caretRow(), caretCol(), 0);
  if (!convertSelected()) {
    makeSound(informationSound);
    return 0;
  }
  announceCurrentItem(kSelectionChanged);
  return 1;
}

int DesignArea::convertSelected() {
  std::vector<ND_Field*> constants;
  for (DesignGraphic* g : selected.graphics())
    if (g->kind == DesignGraphic::constant && g->item) constants.push_back(static_cast<ND_Field*>(g->item));
  int count = 0;
  for (ND_Field* constant : constants)
    if (convertStringToField(constant)) {
      FieldNode(constant).notifyWithData(changeid::kFieldConverted, constant, 1);
      ++count;
    }
  if (!count) return 0;
  showDesignerMessage(kMsgConstantsConverted, {std::to_string(count).c_str()});
  layout();
  return 1;
}

int DesignArea::deleteSelected() {
  std::vector<DesignGraphic*> doomed;
  for (DesignGraphic* g : selected.graphics())
    if (g->isSelectable() || (g->item && (g->kind == DesignGraphic::windowBorder || g->kind == DesignGraphic::helpArea)))
      doomed.push_back(g);
  if (doomed.empty()) return 0;
  UndoStack& undo = CommonView::undoStack;
  undo.beginChain(1);
  for (DesignGraphic* g : doomed) deleteSelectedObject(*g);
  undo.endChain();
  selected.clear();
  layout();
  return 1;
}

int DesignArea::deleteSelectedObject(DesignGraphic& g) {
  if (!g.item) return 0;
  if (g.kind == DesignGraphic::windowBorder) {
    // The window goes from its record (the current one when the border
    // names none).
    ND_Record* record = g.record ? g.record : (page.model() ? page.model()->currentRecord() : nullptr);
    if (!record) return 0;
    RecordNode(record, nullptr, &CommonView::undoStack).deleteWindow();
    return 1;
  }
  if (g.kind == DesignGraphic::helpArea) {
    auto* help = static_cast<ND_Help*>(g.item);
    AnyNode(reinterpret_cast<anynode*>(help), nullptr, &CommonView::undoStack).logicallyDelete(help->helpOwner, 1);
    return 1;
  }
  if (g.kind != DesignGraphic::field && g.kind != DesignGraphic::constant) return 0;
  FieldNode node(static_cast<ND_Field*>(g.item), nullptr, &CommonView::undoStack);
  node.logicallyDelete(g.record, 1);
  return 1;
}
