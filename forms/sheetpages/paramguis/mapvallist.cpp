/*
 * Shows the pairs of a MAPVAL keyword as a scrolling grid of two columns, the parameter on the
 * left and its sub-parameter on the right, and edits them in place. One combo box serves all
 * cells: it is laid over the current cell, and its text is checked and written to the parameter
 * that cell points to. Rows 0 to rowsInUse - 1 hold pairs, and later rows have no parameter.
 * Whatever adds, removes or loads pairs must fill the affected rows again, or cells would point to
 * the wrong parameters. An edit has to end before another cell becomes current, because the entry
 * is stored in the current one.
 */
#include "forms/sheetpages/paramguis/mapvallist.h"

#include <algorithm>

#include "forms/formmodel/keywordnode.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/validation.h"
#include "platform/classlib/gui/icontrols.h"

KW_ISA_DEFINE(kwMAPVAL_DisplayList)

namespace {
constexpr tokens kMapval = static_cast<tokens>(136);
const IColor kHighlightBackground(0, 84, 166);
const IColor kHighlightForeground(255, 255, 255);
const IColor kCellBackground(255, 255, 255);
const IColor kCellForeground(0, 0, 0);
}  // namespace

kwMAPVAL_Cell::kwMAPVAL_Cell(IWindow* grid, int row, int column)
    : IStaticText(kwWidget::nextWindowId(), grid, grid), row(row), column(column) {}

kwMAPVAL_DisplayList::kwMAPVAL_DisplayList(IMultiCellCanvas* canvas, uint32_t column, uint32_t row,
                                           uint32_t columnSpan, uint32_t rowSpan)
    : kwWidget(new IViewPort(nextWindowId(), canvas, canvas), column, row, columnSpan, rowSpan),
      converter(std::make_unique<kwQuoteConverter>(1)) {
  auto* port = static_cast<IViewPort*>(control_);
  // Out of sight while its hundred rows are built.
  port->hide();
  grid = std::make_unique<IMultiCellCanvas>(nextWindowId(), control_, control_);
  grid->setBackgroundColor(kCellBackground);
  grid->setForegroundColor(kCellForeground);
  editor = std::make_unique<kwTextComboBox>(grid.get(), 1, 1);
  editor->setMaxCharacters(kMaxCharacters);
  editor->showControl(0);
  // At least 1, as the row height is also the scroll step and the base of all row positions.
  rowHeight = std::max(static_cast<int>(editor->control()->minimumSize().height()) - 3, 1);
  // A column has room for half the maximum number of characters plus two; longer texts are not
  // fully visible in the cell.
  columnWidth = (kMaxCharacters / 2 + 2) * editor->control()->font().avgCharWidth();
  grid->setColumnWidth(1, columnWidth);
  grid->setColumnWidth(2, columnWidth);
  for (int r = 0; r < kRows; ++r) {
    // Cells are held by column first, then row, while createCell takes the row first.
    for (int c = 0; c < 2; ++c) cells[c][r].reset(createCell(r, c));
    grid->setRowHeight(static_cast<unsigned long>(r + 1), static_cast<unsigned long>(rowHeight));
  }
  const ISize whole(2 * columnWidth, static_cast<unsigned long>(kRows * rowHeight));
  port->setViewWindowSize(whole);
  grid->sizeTo(whole);
  // One scroll step is one row; the list starts at its top.
  port->setScrollIncrements(ISize(static_cast<unsigned long>(columnWidth), static_cast<unsigned long>(rowHeight)));
  port->scrollViewTo(IPoint(0, 0));
  port->show();
  // A click beside the rows ends the edit too.
  IMouseHandler::handleEventsFor(control_);
  IMouseHandler::handleEventsFor(grid.get());
  IKeyboardHandler::handleEventsFor(grid.get());
  IKeyboardHandler::handleEventsFor(control_);
  // The cells are windows of their own, so each needs the mouse handler; keys are handled at the
  // grid and the view port.
  for (auto& column : cells)
    for (auto& c : column) IMouseHandler::handleEventsFor(c.get());
}

kwMAPVAL_DisplayList::~kwMAPVAL_DisplayList() {
  // Handlers are detached while their windows still exist. Then the cells and the editor go before
  // the grid, which is their parent.
  IKeyboardHandler::stopHandlingEventsFor(control_);
  IKeyboardHandler::stopHandlingEventsFor(grid.get());
  IMouseHandler::stopHandlingEventsFor(grid.get());
  IMouseHandler::stopHandlingEventsFor(control_);
  for (auto& column : cells)
    for (auto& c : column) {
      IMouseHandler::stopHandlingEventsFor(c.get());
      c.reset();
    }
  editor.reset();
  grid.reset();
}

kwMAPVAL_Cell* kwMAPVAL_DisplayList::createCell(int row, int column) {
  auto* cell = new kwMAPVAL_Cell(grid.get(), row, column);
  cell->setLimit(kMaxCharacters);
  cell->setBackgroundColor(kCellBackground);
  // Rows and columns count from 0 here but from 1 in the canvas, so cell (0, 0) lands in canvas
  // cell (1, 1).
  grid->addToCell(cell, static_cast<unsigned long>(column + 1), static_cast<unsigned long>(row + 1));
  return cell;
}

// Looked up at each use rather than kept, so the result follows the node. It is null without a
// node, and callers must allow for that.
ND_Keyword* kwMAPVAL_DisplayList::keyword() const { return node ? node->findKeyword(kMapval) : nullptr; }

bool kwMAPVAL_DisplayList::isEditing() const { return editing; }

void kwMAPVAL_DisplayList::showEditor(bool on) {
  editing = on;
  editor->showControl(on ? 1 : 0);
}

void kwMAPVAL_DisplayList::showCell(ND_Parm* parameter, int row, int column) {
  kwMAPVAL_Cell* c = cell(row, column);
  if (parameter && QryParmIsText(parameter)) {
    IString text(parameterText(parameter));
    // Text is shown in its display form; storeCellText converts it back with the same converter.
    converter->toDisplay(text);
    c->setText(text);
  } else if (parameter && parameter->parmValue.token == kBlank) {
    c->setText("*BLANK");
  } else if (parameter && parameter->parmValue.token == kCurrent) {
    c->setText("*CUR");
  }
  // This link is what an edit writes through, so it must be renewed whenever the keyword's
  // parameters move or go.
  c->parameter = parameter;
}

// Fills rows from `row` on and leaves it one past the last row filled: starting at 2 with two
// pairs left, it ends at 4. Pairs beyond the last grid row are not shown.
void kwMAPVAL_DisplayList::showPairs(int& row, ND_Parm* parameter) {
  for (ND_Parm* p = parameter; p && row < kRows; p = p->next, ++row) {
    showCell(p, row, 0);
    showCell(p->subParms, row, 1);
  }
}

void kwMAPVAL_DisplayList::clearRows(int from, int to) {
  for (int r = from; r <= to && r < kRows; ++r)
    for (int c = 0; c < 2; ++c) {
      cell(r, c)->setText(IString());
      cell(r, c)->parameter = nullptr;
    }
  // The rows in use end where the clearing starts, even if the range is empty and no cell was
  // touched.
  rowsInUse = from;
}

void kwMAPVAL_DisplayList::load(AnyNodeWithKeywords* n) {
  // The editor is closed without storing, so an open entry cannot reach the node that is loaded
  // next.
  showEditor(false);
  node = n;
  ND_Keyword* kw = keyword();
  // An empty keyword gets its *CUR *CUR pair before the rows are filled, so the list has a row to
  // stand on. This changes the keyword, hence the announcement.
  if (kw && !kw->firstParm) {
    KeywordNode keywordNode(kw);
    ND_Parm* p = keywordNode.createParameter(static_cast<tokens>(kCurrent), 1, 0);
    keywordNode.createSubParameter(p, static_cast<tokens>(kCurrent), 1);
    announceChange(kw);
  }
  int shown = 0;
  if (kw) showPairs(shown, kw->firstParm);
  // With five rows in use before and two pairs now, rows 2 to 4 are cleared. Otherwise the new
  // pairs have overwritten all old rows and only the count is set.
  if (rowsInUse > shown) clearRows(shown, rowsInUse - 1);
  else rowsInUse = shown;
  if (rowsInUse > 0) {
    // A current row that still exists stays current; one that is gone gives way to the first cell.
    if (current && current->row >= rowsInUse) restoreRowColours();
    if (!current) setCurrentCell(cell(0, 0));
  } else {
    restoreRowColours();
  }
}

// Creates a *CUR *CUR pair at the head, moves it behind the current row's pair and opens its first
// cell for editing. Without a current cell it stays first.
void kwMAPVAL_DisplayList::addPair() {
  ND_Keyword* kw = keyword();
  if (!kw) return;
  KeywordNode keywordNode(kw);
  ND_Parm* p = keywordNode.createParameter(static_cast<tokens>(kCurrent), 1, 0);
  keywordNode.createSubParameter(p, static_cast<tokens>(kCurrent), 1);
  int row = 0;
  if (current) {
    // Behind the pair of the current row: it lands one row below it.
    ND_Parm* behind = p->next;
    // With pairs A B C and row 1 current, the keyword reads N A B C: the walk starts at A, takes
    // one step to B, and the move gives A B N C with the new pair in row 2.
    for (int i = 0; i < current->row && behind; ++i) behind = behind->next;
    if (behind) {
      kwMoveFirstParameterBehind(kw, behind);
      row = current->row + 1;
    }
  }
  // Only the rows from the new pair on have shifted, so the refill starts there; the rows above
  // keep their texts and parameters.
  ND_Parm* from = kw->firstParm;
  for (int i = 0; i < row && from; ++i) from = from->next;
  int shownTo = row;
  showPairs(shownTo, from);
  rowsInUse = std::max(rowsInUse, shownTo);
  // In a full grid the new pair can lie below the last row, where there is no cell to edit.
  if (row < kRows) {
    setCurrentCell(cell(row, 0));
    startEdit();
  }
  announceChange(kw);
}

void kwMAPVAL_DisplayList::deletePair() {
  ND_Keyword* kw = keyword();
  if (!kw || !current) return;
  const int r = current->row, c = current->column;
  ND_Parm* gone = cell(r, 0)->parameter;
  if (!gone) return;
  // Taken before the deletion, as gone must not be read afterwards.
  ND_Parm* following = gone->next;
  KeywordNode(kw).deleteParameter(gone, 1);
  // The editor is closed without a commit: the current cell still points to the deleted parameter.
  if (isEditing()) {
    grid->setFocus();
    showEditor(false);
  }
  int shownTo = r;
  showPairs(shownTo, following);
  const int last = rowsInUse - 1;
  // Deleting row 2 of five moves two pairs up into rows 2 and 3, so shownTo is 4 and row 4 is
  // cleared, leaving four in use.
  clearRows(shownTo, last);
  restoreRowColours();
  if (rowsInUse == 0) return;
  // The same row stays current and now shows the following pair; after deleting the last row, the
  // one above it is taken. The column is kept.
  setCurrentCell(cell(std::min(r, rowsInUse - 1), c));
}

void kwMAPVAL_DisplayList::storeCellText(kwMAPVAL_Cell* c, const IString& typed) {
  ND_Parm* p = c->parameter;
  ND_Keyword* kw = keyword();
  if (!p || !kw) return;
  // Values are kept in upper case, so a typed *cur is the token *CUR.
  const IString text = IString::upperCase(typed);
  c->setText(text);
  KeywordNode keywordNode(kw);
  if (text == IString("*BLANK") || text == IString("*CUR")) {
    keywordNode.replaceParameter(p, static_cast<tokens>(text == IString("*BLANK") ? kBlank : kCurrent), 0);
    // One parameter can change from literal to token and back, so its type is set with each write:
    // *CUR typed over a time makes it a token, and a time typed over *CUR a literal.
    p->parmType = static_cast<par_type>(PAR_SPECIAL_VALUE);
  } else {
    IString source(text);
    converter->toSource(source);
    keywordNode.replaceParameter(p, source.c_str(), 0);
    p->parmType = static_cast<par_type>(PAR_CHAR_LITERAL);
    p->parmForm = 8;
  }
}

void kwMAPVAL_DisplayList::commitEdit() {
  // A text that fails the check is not stored, so the parameter and the cell keep their earlier
  // value.
  if (!current || checkValue(nullptr) != 0) return;
  IString text;
  editor->sourceText(text, nullptr);
  storeCellText(current, IString::strip(text));
  announceChange();
}

// Closes the editor whether or not the entry was stored; a rejected entry is dropped.
void kwMAPVAL_DisplayList::endEdit() {
  if (!isEditing()) return;
  commitEdit();
  // The focus goes to the grid before the editor is hidden, so the arrow keys, Insert and Delete
  // reach this list's key handler again.
  grid->setFocus();
  showEditor(false);
}

void kwMAPVAL_DisplayList::announceChange(ND_Keyword* kw) {
  if (!kw) kw = keyword();
  if (!kw) return;
  KeywordNode keywordNode(kw);
  keywordNode.notifyWithData(1072, kw, 1);
  keywordNode.notifyParent();
}

void kwMAPVAL_DisplayList::setCurrentCell(kwMAPVAL_Cell* c) {
  // Takes the highlight off the old row and clears current, so a null cell leaves the list without
  // a current one.
  restoreRowColours();
  if (!c) return;
  for (int column = 0; column < 2; ++column) {
    cell(c->row, column)->setBackgroundColor(kHighlightBackground);
    cell(c->row, column)->setForegroundColor(kHighlightForeground);
  }
  current = c;
  auto* port = static_cast<IViewPort*>(control_);
  const IRectangle seen = port->viewRectangle();
  // Scrolls only when the row is not fully in view, and then leaves one row visible above it. With
  // rows 20 high and 0 to 120 in view, row 7 starts at 140, so the view moves to 120.
  const long top = static_cast<long>(c->row) * rowHeight;
  if (top < seen.minY() || top + rowHeight > seen.maxY())
    port->scrollViewTo(IPoint(0, std::max<long>(0, top - rowHeight)));
  // Checks the newly current cell, so its error shows before any edit begins.
  checkValue(nullptr);
}

void kwMAPVAL_DisplayList::restoreRowColours() {
  if (!current) return;
  for (int column = 0; column < 2; ++column) {
    cell(current->row, column)->setBackgroundColor(kCellBackground);
    cell(current->row, column)->setForegroundColor(kCellForeground);
  }
  current = nullptr;
}

void kwMAPVAL_DisplayList::startEdit() {
  if (!current) return;
  IComboBox* box = editor->combo();
  // The editor takes the cell's place and width but keeps its own height, being taller than a row.
  box->moveSizeTo(IRectangle(current->position(), ISize(current->size().width(), box->size().height())));
  box->removeAll();
  const IString own = current->text();
  for (const IString& t : {IString("*BLANK"), IString("*CUR"), firstText, own}) {
    // Empty texts and repeats are left out: a cell that shows *CUR adds no second *CUR to the
    // choices.
    bool held = !t.length();
    for (unsigned long i = 0; !held && i < box->count(); ++i) held = box->itemText(i) == t;
    if (!held) box->addAsLast(t);
  }
  // A value is typed in at most ten characters (the longest date), or in
  // its field's longer format; a longer text read from the source is shown
  // whole, never cut.
  box->setLimit(std::max<unsigned long>({kEditLimit, firstText.length(), own.length()}));
  editor->settingValue = 1;
  box->setText(own);
  editor->settingValue = 0;
  editor->rememberEntry();
  showEditor(true);
  box->bringToFront();
  if (!box->hasFocus()) box->setFocus();
}

void kwMAPVAL_DisplayList::placeInCanvas() {
  kwWidget::placeInCanvas();
  // Two columns beside the vertical scroll bar, six rows high.
  control_->setMinimumSize(
      ISize(2 * (columnWidth + kBorder) + scrollBarWidth(), static_cast<unsigned long>(6 * rowHeight)));
}

unsigned long kwMAPVAL_DisplayList::scrollBarWidth() const {
  return static_cast<IViewPort*>(control_)->scrollBarExtents().width();
}

// The argument is unused; the list's own validation decides, and without one everything passes
// with 0. During an edit the typed text is checked, otherwise the text of the current cell.
int kwMAPVAL_DisplayList::checkValue(kwValidation*) {
  if (!validation) return 0;
  int code = 0;
  if (isEditing()) {
    code = editor->checkValue(validation);
    editor->setDisabled(code, editor->control());
    pngGui::showValidationCode(static_cast<unsigned>(code), editor->valueAsText(), "", "", "", 0);
  } else if (current) {
    code = static_cast<int>(validation->validate(current->text()));
    pngGui::showValidationCode(static_cast<unsigned>(code), current->text(), "", "", "", 0);
  }
  return code;
}

kwMAPVAL_Cell* kwMAPVAL_DisplayList::cellOf(const IWindow* window) const {
  for (const auto& column : cells)
    for (const auto& c : column)
      if (c.get() == window) return c.get();
  // Null tells the caller that the click was outside the cells.
  return nullptr;
}

// A click on a row in use: the current cell is edited (single click on it
// or a double click), another cell becomes current. Below the rows in use
// the edit ends.
bool kwMAPVAL_DisplayList::mouseClicked(IMouseClickEvent& event) {
  if (event.mouseButton() != IMouseClickEvent::button1 || event.mouseAction() == IMouseClickEvent::up) return false;
  // Without the focus on the grid or the editor, keys would not come here after the click.
  if (!editor->control()->hasFocus() && !grid->hasFocus()) grid->setFocus();
  kwMAPVAL_Cell* c = cellOf(event.window());
  if (!c) {
    if (event.window() == control_ || event.window() == grid.get()) endEdit();
    return false;
  }
  // Empty rows have no parameter to edit, so a click there only ends the edit.
  if (c->row >= rowsInUse) {
    endEdit();
  } else if (event.mouseAction() == IMouseClickEvent::doubleClick || c == current) {
    if (c != current) {
      // The order matters: endEdit stores into the current cell, so it must run before the new
      // cell becomes current.
      endEdit();
      setCurrentCell(c);
    }
    startEdit();
  } else {
    endEdit();
    setCurrentCell(c);
  }
  // The click is not consumed, so other handlers of the window still receive it.
  return false;
}

// Arrows move the current cell, Enter starts or ends the edit, Escape
// drops it, Insert and Delete add and remove pairs.
bool kwMAPVAL_DisplayList::virtualKeyPress(IKeyboardEvent& event) {
  // Acts on key down only; otherwise each key would work twice.
  if (event.isUpTransition()) return false;
  const bool editing = isEditing();
  switch (event.virtualKey()) {
    case IKeyboardEvent::enter:
      if (editing) endEdit();
      else if (current) startEdit();
      return true;
    case IKeyboardEvent::esc:
      if (!editing) return false;
      grid->setFocus();
      showEditor(false);
      return true;
    case IKeyboardEvent::insert:
      // While editing, Insert and Delete belong to the text field, so they are passed on and the
      // pairs stay as they are.
      if (editing) return false;
      addPair();
      return true;
    case IKeyboardEvent::deleteKey:
      if (editing) return false;
      deletePair();
      return true;
    case IKeyboardEvent::up: case IKeyboardEvent::down: case IKeyboardEvent::left: case IKeyboardEvent::right: {
      if (editing || !current) return false;
      int r = current->row, c = current->column;
      if (event.virtualKey() == IKeyboardEvent::up) r = std::max(0, r - 1);
      // Movement stops at the edges: with three rows in use, Down in row 2 stays there. The key
      // counts as handled all the same.
      if (event.virtualKey() == IKeyboardEvent::down) r = std::min(rowsInUse - 1, r + 1);
      if (event.virtualKey() == IKeyboardEvent::left) c = 0;
      if (event.virtualKey() == IKeyboardEvent::right) c = 1;
      setCurrentCell(cell(r, c));
      return true;
    }
    default:
      return false;
  }
}

void kwMAPVAL_DisplayList::takeFormat(kwWidget* formatWidget) {
  if (formatWidget) takeFormat(formatWidget->valueAsText());
}

// Takes the format by value because it is rewritten below before it serves as a choice in the
// editor and as help text.
void kwMAPVAL_DisplayList::takeFormat(IString format) {
  const unsigned long typed = editor->combo()->text().length();
  // The limit follows the format only if that is at least as long as the text now in the editor,
  // so the present text still fits.
  if (format.length() >= typed) editor->setMaxCharacters(static_cast<int>(format.length()));
  // Formats read in lower case but for the AM/PM marker.
  format.lowerCase();
  // Positions count from 1 and 0 means not found. For HH:MM AM, lowered to hh:mm am, the marker is
  // at 7 and the result is hh:mm AM.
  const unsigned long am = format.indexOf("am");
  if (am) format.change("am", "AM", am, 1);
  setFirstText(format);
  setFlyOverHelpTexts(format, IString());
  // Pointing at any cell shows the format the value is typed in.
  for (int column = 0; column < 2; ++column)
    for (int row = 0; row < kRows; ++row)
      if (kwMAPVAL_Cell* c = cell(row, column)) {
        // Set for all rows, including those not in use, so pairs added later have the help text
        // already.
        c->flyOverText = format;
        if (flyOverHandler) flyOverHandler->setHelpText(c->handle(), format, IString());
      }
}
