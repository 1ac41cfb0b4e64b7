// The design area's painting, resizing by the edges, and its mouse and
// keyboard events.
#include "forms/formclient/design/designpage.h"

#include <cstdlib>
#include <cstring>
#include <set>

#include "forms/formclient/design/areashared.h"
#include "forms/formclient/design/bundles.h"
#include "platform/classlib/gui/itracking.h"

bool DesignArea::paintWindow(IPaintEvent& event) {
  const bool printer = page.model() && page.model()->isPrinter();
  const int cw = DesignFont::cellWidth, ch = DesignFont::cellHeight;
  const IColor background = designcolors::color(withoutRecords ? 13 : 0);
  event.clearBackground(background);
  event.setFont(DesignFont::font());
  auto cell = [cw, ch](int row, int col) { return IPoint((col - 1) * cw, (row - 1) * ch); };
  // A character is centred in its cell; the font fits the cell.
  const IPoint inset((cw - long(DesignFont::font().charAdvance(' '))) / 2,
                     (ch - long(DesignFont::font().maxCharHeight())) / 2);
  // The colours the shared drawing bundles give.
  const designbundles::PaintColours paint = designbundles::paintColours();
  GraphicCanvas canvas{event, cw, ch, inset, background, printer};
  {
    const IFont& font = DesignFont::font();
    canvas.cellRuns = true;
    for (char c = ' '; c < 0x7f && canvas.cellRuns; ++c) canvas.cellRuns = long(font.charAdvance(c)) == cw;
  }
  canvas.windowBorder = designcolors::numbered(paint.windowBorder);
  canvas.helpArea = designcolors::numbered(paint.helpArea);
  canvas.pageMark = designcolors::numbered(paint.pageMark);
  if (paint.underline >= 0) canvas.underline = designcolors::numbered(static_cast<unsigned char>(paint.underline));
  if (paint.separator >= 0) canvas.separator = designcolors::numbered(static_cast<unsigned char>(paint.separator));
  // The grid (a graphic of the list, at the bottom) is made ready for the
  // model's rows and columns at the cell size; a page without records has
  // none.
  if (!withoutRecords) syncGrid(*drawn);
  for (const auto& g : *drawn)
    if (auto* gridLines = dynamic_cast<GridList*>(g.get())) gridLines->build(rows(), columns(), cw, ch);
  // Cells that two objects of the same display cover get an overlap mark.
  // Objects in a window are keyed by their record: overlays on the same
  // cells are never on the screen together.
  std::set<std::tuple<int, int, const void*>> covered;
  std::vector<std::pair<int, int>> overlaps;
  // The edit graphic draws in place of the graphic it stands in for (a new
  // constant's on top).
  std::vector<const DesignGraphic*> order;
  for (const auto& g : *drawn) order.push_back(g.get());
  if (editor.graphic && !editor.replaced) order.push_back(editor.graphic.get());
  for (const DesignGraphic* g : order) {
    const bool isSelected = selected.isSelected(g);
    const bool dragging = dragMode == moving || dragMode == transferring || dragMode == keyMoving;
    GraphicCanvas at = canvas;
    at.dRows = isSelected && dragging ? dragDr : 0;
    at.dColumns = isSelected && dragging ? dragDc : 0;
    const TextGraphic* text = g == editor.replaced ? editor.graphic.get() : textOf(g);
    if (!text || g->kind == DesignGraphic::pageMark || g->kind == DesignGraphic::menuSeparator) {
      g->draw(at);
      // A window or help area being dragged shows its outline where it goes.
      if (isSelected && dragging && (g->kind == DesignGraphic::windowBorder || g->kind == DesignGraphic::helpArea))
        event.drawRectangle(IRectangle(cell(g->row + at.dRows, g->col + at.dColumns),
                                       ISize(long(g->length) * cw, long(g->height) * ch)),
                            designcolors::numbered(designbundles::stateColour(designbundles::ElementState::dragged)));
      else if (isSelected && (g->kind == DesignGraphic::windowBorder || g->kind == DesignGraphic::helpArea))
        drawFrameHandles(event, *g);
      continue;
    }
    std::string shown = text->ownTextShown ? text->text.str() : std::string();
    // A field being resized shows its new length.
    int shiftStart = 0;
    if (isSelected && dragMode == resizing && g == selected.current() && !(text->lineLength > 0 && resizeSide != left)) {
      const int length = std::max(1, g->length + (resizeSide == left ? -dragDc : dragDc));
      shown.resize(size_t(length), shown.empty() ? ' ' : shown.back());
      if (resizeSide == left) shiftStart = dragDc;
    }
    text->drawText(at, shown, shiftStart);
    text->drawChoices(at);
    const int dr = at.dRows, dc = at.dColumns;
    if (g->isSelectable() && !text->conditionedOff)
      for (size_t i = 0; i < shown.size(); ++i) {
        int r, c;
        text->cellOf(int(i), r, c);
        r += dr;
        c += dc + shiftStart;
        const std::tuple<int, int, const void*> keyed(r, c, g->rowOrigin || g->colOrigin ? g->record : nullptr);
        if (!covered.insert(keyed).second) overlaps.emplace_back(r, c);
      }
    // The element's state picks the bundle of its outline and marks.
    using designbundles::ElementState;
    ElementState state = ElementState::plain;
    if (isSelected) {
      state = dragging                                   ? ElementState::dragged
              : selected.size() > 1 && selected.isCurrent(g) ? ElementState::current
                                                             : ElementState::selected;
    } else if (g == editor.replaced || g == editor.graphic.get()) {
      state = ElementState::typedOver;
    } else if (const NodeGraphic::Outline outline = text->outline(); outline == NodeGraphic::errorOutline) {
      state = ElementState::inError;
    } else if (outline == NodeGraphic::fieldOutline && g->kind == DesignGraphic::field) {
      state = ElementState::outlined;
    }
    const IColor mark = designcolors::numbered(designbundles::stateColour(state));
    if (!isSelected && state != ElementState::plain && !shown.empty()) {
      // Named fields outlined, so that blank ones show; a field in error,
      // and the text being typed, outlined in their states' colours.
      int r0, c0;
      text->cellOf(0, r0, c0);
      const int across = std::min(int(shown.size()), (text->wrapAt > 0 ? text->wrapAt : columns()) - c0 + 1);
      event.drawRectangle(IRectangle(cell(r0 + dr, c0 + dc), ISize(across * cw, ch)), mark);
    }
    if (state != ElementState::plain)
      // A selection field's choices are outlined with it.
      for (const TextGraphic::Choice& k : text->choices) {
        const int framed = k.button ? 1 : 0;
        event.drawRectangle(IRectangle(cell(g->row + k.dRow + dr, g->col + k.dColumn - framed + dc),
                                       ISize(long(int(k.text.size()) + 2 * framed) * cw, ch)),
                            mark);
      }
    if (isSelected && !shown.empty()) {
      // The outline, and a handle of 7 by 7 pixels on each side that may be dragged.
      int r0, c0, r1, c1;
      text->cellOf(0, r0, c0);
      text->cellOf(int(shown.size()) - 1, r1, c1);
      const IPoint a = cell(r0 + dr, c0 + dc + shiftStart), b = cell(r1 + dr, c1 + dc + shiftStart);
      if (r0 == r1) {
        event.drawRectangle(IRectangle(a.x(), a.y(), b.x() + cw, b.y() + ch), mark);
      } else if (text->lineLength > 0) {
        event.drawRectangle(IRectangle(a.x(), a.y(), a.x() + text->lineLength * cw, b.y() + ch), mark);
      } else {
        event.drawRectangle(IRectangle(a.x(), a.y(), columns() * cw, a.y() + ch), mark);
        event.drawRectangle(IRectangle(0, b.y(), b.x() + cw, b.y() + ch), mark);
      }
      if (resizableSides(*g) & right)
        event.fillRectangle(IRectangle(IPoint(b.x() + cw - 3, b.y() + ch / 2 - 3), ISize(7, 7)), mark);
      if (resizableSides(*g) & left)
        event.fillRectangle(IRectangle(IPoint(a.x() - 3, a.y() + ch / 2 - 3), ISize(7, 7)), mark);
    }
  }
  for (const auto& [r, c] : overlaps)
    event.drawRectangle(IRectangle(cell(r, c), ISize(cw, ch)), IColor(IColor::red));
  if (const IRectangle pulled = pulledCells(); pulled.width() > 0)
    event.drawRectangle(IRectangle(cell(int(pulled.minY()), int(pulled.minX())),
                                   ISize(pulled.width() * cw, pulled.height() * ch)),
                        IColor(printer ? IColor::darkBlue : IColor::yellow));
  if (const IRectangle frame = resizedFrameCells(); frame.width() > 0)
    event.drawRectangle(IRectangle(cell(int(frame.minY()), int(frame.minX())),
                                   ISize(frame.width() * cw, frame.height() * ch)),
                        designcolors::numbered(designbundles::stateColour(designbundles::ElementState::dragged)));
  // The caret: in insert mode a bar 2 pixels wide at the cell's left;
  // otherwise a block over the cell, inverted, over both cells of a
  // double-byte character (from its first byte).
  if (caretShown && !withoutRecords) {
    const IColor mark = printer ? IColor(0, 0, 255) : IColor(255, 255, 0);
    const IPoint c = cell(caret.row(), caret.col());
    const int kind = charKind(c);
    if (DesignPage::isInsertMode()) {
      event.fillRectangle(IRectangle(c, ISize(2, ch)), mark);
    } else {
      const long left = kind == textclass::trailByte ? c.x() - cw : c.x();
      const long width = kind == textclass::leadByte || kind == textclass::trailByte ? 2 * cw : cw;
      event.invertRectangle(IRectangle(IPoint(left, c.y()), ISize(width, ch)));
    }
  }
  return true;
}

void DesignArea::drawFrameHandles(IPaintEvent& event, const DesignGraphic& g) const {
  // A handle of 7 by 7 pixels in the middle of each side that may be
  // dragged; on a side too short for one only when the sides beside it stay.
  using designbundles::ElementState;
  const ElementState state = selected.size() > 1 && selected.isCurrent(&g) ? ElementState::current : ElementState::selected;
  const IColor mark = designcolors::numbered(designbundles::stateColour(state));
  const int sides = resizableSides(g);
  const long cw = DesignFont::cellWidth, ch = DesignFont::cellHeight;
  const long x0 = long(g.col - 1) * cw, x1 = x0 + long(g.length) * cw;
  const long y0 = long(g.row - 1) * ch, y1 = y0 + long(g.height) * ch;
  constexpr long kSmallest = 18;
  const bool alongFits = y1 - y0 >= kSmallest || !(sides & (top | bottom));
  const bool acrossFits = x1 - x0 >= kSmallest || !(sides & (left | right));
  auto handle = [&](long x, long y) { event.fillRectangle(IRectangle(IPoint(x - 3, y - 3), ISize(7, 7)), mark); };
  if ((sides & left) && alongFits) handle(x0, (y0 + y1) / 2);
  if ((sides & right) && alongFits) handle(x1, (y0 + y1) / 2);
  if ((sides & top) && acrossFits) handle((x0 + x1) / 2, y0);
  if ((sides & bottom) && acrossFits) handle((x0 + x1) / 2, y1);
}

int DesignArea::resizableSides(const DesignGraphic& g) const {
  // A window's border and a help area are dragged by every side.
  if (g.item && (g.kind == DesignGraphic::windowBorder || g.kind == DesignGraphic::helpArea))
    return top | right | bottom | left;
  // A message constant is as long as its MSGCON says: its right side
  // drags that length.
  if (g.kind == DesignGraphic::constant && g.item)
    return MessageConstant(static_cast<ND_Field*>(g.item)).MSGCONKeyword().length() > 0 ? right : 0;
  if (g.kind != DesignGraphic::field || !g.item) return 0;
  FieldNode node(static_cast<ND_Field*>(g.item));
  const unsigned kind = node.fieldType();
  return kind == FT_CHARACTER || kind == FT_ZONED ? right | left : 0;
}

int DesignArea::hitResizeEdges(const DesignGraphic& g, const IPoint& p) const {
  const int sides = resizableSides(g);
  const long cw = DesignFont::cellWidth, ch = DesignFont::cellHeight;
  // An edge is hit within 3 pixels of it, inside the element: a first
  // edge is the element's first pixel, a last edge the pixel after it.
  constexpr long kReach = 3;
  auto afterFirst = [](long at, long edge) { return at >= edge && at <= edge + kReach; };
  auto beforeLast = [](long at, long edge) { return at < edge && at >= edge - kReach; };
  if (g.kind == DesignGraphic::windowBorder || g.kind == DesignGraphic::helpArea) {
    const long x0 = long(g.col - 1) * cw, x1 = x0 + long(g.length) * cw;
    const long y0 = long(g.row - 1) * ch, y1 = y0 + long(g.height) * ch;
    if (p.x() < x0 || p.x() >= x1 || p.y() < y0 || p.y() >= y1) return 0;
    int hit = 0;
    if ((sides & left) && afterFirst(p.x(), x0)) hit |= left;
    else if ((sides & right) && beforeLast(p.x(), x1)) hit |= right;
    if ((sides & top) && afterFirst(p.y(), y0)) hit |= top;
    else if ((sides & bottom) && beforeLast(p.y(), y1)) hit |= bottom;
    return hit;
  }
  auto onRow = [&p, ch](int r) { return p.y() >= long(r - 1) * ch && p.y() < long(r) * ch; };
  // The left handle on the first cell's left edge, on the row a wrapped
  // field starts on.
  if ((sides & left) && onRow(g.row) && afterFirst(p.x(), long(g.col - 1) * cw)) return left;
  int r, c;
  g.cellOf(g.length - 1, r, c);
  if ((sides & right) && onRow(r) && beforeLast(p.x(), long(c) * cw)) return right;
  return 0;
}

int DesignArea::resizeZones(const DesignGraphic& g, const IPoint& p) const {
  int hit = hitResizeEdges(g, p);
  if (!hit || (g.kind != DesignGraphic::windowBorder && g.kind != DesignGraphic::helpArea)) return hit;
  const int sides = resizableSides(g);
  const long cw = DesignFont::cellWidth, ch = DesignFont::cellHeight;
  const long x0 = long(g.col - 1) * cw, x1 = x0 + long(g.length) * cw;
  const long y0 = long(g.row - 1) * ch, y1 = y0 + long(g.height) * ch;
  // A side alone is grabbed at its middle handle only; on an element too
  // short (narrow) for one it is not grabbed at all when the other two
  // sides resize it. Corners stay as they are.
  constexpr long kHandle = 4, kSmallest = 18;
  const bool across = (hit & (top | bottom)) != 0, along = (hit & (left | right)) != 0;
  if (along && !across) {
    const bool keep = (y1 - y0 >= kSmallest || !(sides & (top | bottom))) && std::abs(p.y() - (y0 + y1) / 2) < kHandle;
    if (!keep) hit = 0;
  } else if (across && !along) {
    const bool keep = (x1 - x0 >= kSmallest || !(sides & (left | right))) && std::abs(p.x() - (x0 + x1) / 2) < kHandle;
    if (!keep) hit = 0;
  }
  return hit;
}

int DesignArea::resizeHandleAt(const IPoint& p, DesignGraphic** on) const {
  if (on) *on = nullptr;
  if (p.x() < 0 || p.y() < 0 || DesignFont::cellWidth <= 0 || DesignFont::cellHeight <= 0) return 0;
  const int row = int(p.y()) / DesignFont::cellHeight + 1, col = int(p.x()) / DesignFont::cellWidth + 1;
  DesignGraphic* g = graphicAt(row, col);
  if (!g) g = frameAt(row, col, &p);
  if (!g || !isGraphicValid(*g) || !resizableSides(*g)) return 0;
  const int sides = resizeZones(*g, p);
  if (sides && on) *on = g;
  return sides;
}

ISize DesignArea::minimumSize(const DesignGraphic& g) const {
  if (g.kind == DesignGraphic::windowBorder) return ISize(5, 3);
  if (g.kind == DesignGraphic::field && g.item)
    return ISize(std::max(1L, long(FieldNode(static_cast<ND_Field*>(g.item)).minDisplaySize())), 1);
  return ISize(1, 1);
}

namespace {
// An object's cells (columns x, rows y; corners from 1, the far ones
// excluded) with the dragged sides moved by the rows and columns.
IRectangle draggedCells(const DesignGraphic& g, int sides, int rows, int columns) {
  long x0 = g.col, y0 = g.row, x1 = g.col + g.length, y1 = g.row + g.height;
  if (sides & DesignArea::left) x0 += columns;
  if (sides & DesignArea::right) x1 += columns;
  if (sides & DesignArea::top) y0 += rows;
  if (sides & DesignArea::bottom) y1 += rows;
  return IRectangle(x0, y0, x1, y1);
}
}  // namespace

int DesignArea::resizeFrame(DesignGraphic& g, int sides, int rows, int columns) {
  if (!g.item || !(resizableSides(g) & sides) || (!rows && !columns)) return 0;
  const IRectangle cells = draggedCells(g, sides, rows, columns);
  const ISize least = minimumSize(g);
  if (cells.width() < least.width() || cells.height() < least.height() || cells.minX() < 1 || cells.minY() < 1 ||
      cells.maxX() - 1 > this->columns() || cells.maxY() - 1 > this->rows()) {
    makeSound(informationSound);
    return 0;
  }
  const auto dRows = static_cast<short>(cells.minY() - g.row), dColumns = static_cast<short>(cells.minX() - g.col);
  const auto dHeight = static_cast<short>(cells.height() - g.height),
             dWidth = static_cast<short>(cells.width() - g.length);
  auto* frame = static_cast<anynode*>(g.item);
  UndoStack& undo = CommonView::undoStack;
  undo.beginChain(1);
  const int done = DesignModel::moveObject(frame, dRows, dColumns, dHeight, dWidth);
  if (done) undo.addUndo(new FrameMoveUndo(frame, dRows, dColumns, dHeight, dWidth));
  undo.endChain();
  if (!done) return 0;
  CommonView::enableUndoButton(1);
  layout();
  refresh();
  return 1;
}

IRectangle DesignArea::resizedFrameCells() const {
  const DesignGraphic* g = selected.current();
  if (dragMode != resizing || !g || (g->kind != DesignGraphic::windowBorder && g->kind != DesignGraphic::helpArea))
    return IRectangle();
  return draggedCells(*g, resizeSide, dragDr, dragDc);
}

IString DesignArea::sizeText(const DesignGraphic& g, int columnsChange, int rowsChange) const {
  if (!g.item || g.kind != DesignGraphic::field) return IString();
  FieldNode node(static_cast<ND_Field*>(g.item));
  const auto* text = dynamic_cast<const TextGraphic*>(&g);
  const long width = text && text->lineLength > 0 ? text->lineLength : 0;
  // Columns added lengthen the field; a continued-entry field covers its
  // width on each of its rows, so its length changes by the covered area.
  const long rows = width > 0 && g.length > 0 ? (g.length - 1) / width + 1 : 1;
  const long change = width > 0 ? long(columnsChange) * (rows + rowsChange) + width * rowsChange : columnsChange;
  return IString(std::to_string(std::max(1L, long(node.length()) + change)).c_str());
}

int DesignArea::resizeFieldLeft(TextGraphic& g, int columns) {
  const int length = g.length - columns;
  if (!(resizableSides(g) & left) || !columns || length < 1 || g.wrapsOver()) return 0;
  auto* field = static_cast<ND_Field*>(g.item);
  FieldNode node(field);
  const std::unique_ptr<DesignGraphic> probe = g.clone();
  probe->length = length;
  if ((node.evenLengthOnly() && length % 2) || !fits(*probe, g.row, g.col + columns) ||
      checkMove(g, 0, columns, length) != 0) {
    makeSound(informationSound);
    return 0;
  }
  return resizeObject(g, columns, length);
}

bool DesignArea::showsConverted(ND_Field* field) const {
  const bool printer = page.model() && page.model()->isPrinter();
  return printer && CommonView::isDBCSDevice() && QryKwdForEdit(field, TK_PRTF_IGCANKCNV, 0, nullptr) &&
         field->fieldText && field->fieldText->text && std::strchr(field->fieldText->text, ND_SHIFT_OUT);
}

namespace {
// A field's length changed together with its place (with a FieldMovedInfo),
// and its length alone (with the field).
constexpr unsigned short kFieldMovedAndResized = 1058, kLengthChanged = 1061;
}  // namespace

int DesignArea::resizeMessageConstant(TextGraphic& g, int length) {
  auto* field = static_cast<ND_Field*>(g.item);
  MessageConstant constant(field);
  MSGCONSettings settings = constant.MSGCONKeyword();
  length = GetVldFldLen(FT_MESSAGE_CONSTANT, static_cast<unsigned short>(std::clamp(length, 1, 0xFFFF)), designContext,
                        field);
  if (length == settings.length()) return 0;
  UndoStack& undo = CommonView::undoStack;
  undo.beginChain(1);
  undo.addUndo(new MessageLengthUndo(field));
  settings.setLength(static_cast<short>(length));
  constant.setMSGCONKeyword(settings, 1);
  // The text shown is the message's cut or padded to the new length until
  // the host is asked again.
  std::string text = messageText(field);
  text.resize(size_t(length), ' ');
  showMessageText(field, text);
  // Its place stays: the new length alone, with the constant, as a field's
  // new length is told.
  constant.notifyWithData(kLengthChanged, field, 1);
  undo.endChain();
  CommonView::enableUndoButton(1);
  layout();
  return 1;
}

int DesignArea::resizeObject(TextGraphic& g, int columns, int length, int inCells) {
  if (g.kind == DesignGraphic::constant) return columns ? 0 : resizeMessageConstant(g, length);
  auto* field = static_cast<ND_Field*>(g.item);
  FieldNode node(field);
  const bool printer = page.model() && page.model()->isPrinter();
  // A printed field that a double-byte workstation shows converted
  // takes two cells a character: its length changes by half the cells (a
  // growth rounded up), on its text in single-byte form.
  ND_File* file = DDSModel::filePtr();
  const bool converted = showsConverted(field);
  if (converted) {
    const int change = length - g.length;
    length = std::max(1, int(node.length()) + (change > 0 ? (change + 1) / 2 : change / 2));
    ChgIGCText(file, field, 0);
  }
  // An edited field's cells hold its edit characters as well as its
  // digits: a shrink takes off the digits among the cells cut (the last
  // ones, the first ones from the left side) and cuts the edit word and
  // mask there.
  int maskCut = 0, maskAt = 0;
  if (!converted && (inCells ? length < g.length : length < int(node.length())))
    if (char* mask = CrtEdtMsk(file, field)) {
      const std::string cells(mask);
      ND_Dlt(file, mask);
      const int size = int(cells.size());
      if (inCells) {
        maskCut = std::min(g.length - length, size);
        maskAt = columns ? 0 : size - maskCut;
        const auto digits = std::count(cells.begin() + maskAt, cells.begin() + maskAt + maskCut, ' ');
        length = int(node.length()) - int(digits);
      } else {
        // The digits that go are the last ones, with the edit characters
        // among and after them.
        maskAt = size;
        for (int digits = int(node.length()) - length; maskAt > 0 && digits > 0;)
          if (cells[size_t(--maskAt)] == ' ') --digits;
        maskCut = size - maskAt;
      }
      if (length < 1) {
        makeSound(informationSound);
        return 0;
      }
    }
  // A length the field's type does not take is limited to the one it does;
  // a start dragged further left stops where the end stays.
  if (!converted) {
    const int wanted = length;
    length = GetVldFldLen(static_cast<FldTypes>(node.fieldType()),
                          static_cast<unsigned short>(std::clamp(length, 1, 0xFFFF)), designContext, field);
    if (columns < 0 && !maskCut && length < wanted) columns = std::min(0, columns + (wanted - length));
  }
  if (!converted && unsigned(length) == node.length() && !maskCut && !columns) return 0;
  UndoStack& undo = CommonView::undoStack;
  undo.beginChain(1);
  if (columns) undo.addUndo(new PositionUndo(field));
  undo.addUndo(new LengthUndo(field));
  const char qualifier = placeQualifier(field, DesignModel::displaySize());
  const unsigned short size = printer ? 0 : DesignModel::displaySize();
  if (columns) node.setColumn(static_cast<unsigned>(g.col + columns - g.colOrigin), size, 0);
  if (maskCut) {
    // The decimals the field keeps below its new length.
    const unsigned decimals =
        node.fieldType() == FT_ZONED && node.decimals() >= unsigned(length) ? 0u : node.decimals();
    adjustEditWord(field, static_cast<short>(-maskCut), unsigned(length), decimals, static_cast<short>(maskAt), true);
  }
  node.setLength(unsigned(length));
  // The new length moves the end the follower's "+n" counts from.
  storePlace(field, qualifier);
  // A numeric field keeps its decimals below its length.
  if (node.fieldType() == FT_ZONED && node.decimals() >= unsigned(length)) node.setDecimals(0, 1);
  markReferenceLength(field, unsigned(length));
  if (converted) ChgIGCText(file, field, 1);
  // The length's notice is given by the new length; a start that moved
  // with it is told as a change of both.
  if (columns) announceMove(field, kFieldMovedAndResized, 0, columns, size);
  undo.endChain();
  CommonView::enableUndoButton(1);
  layout();
  return 1;
}

int DesignArea::resizeField(TextGraphic& g, int length, int inCells) {
  if (!(resizableSides(g) & right) || length < 1) return 0;
  auto* field = static_cast<ND_Field*>(g.item);
  FieldNode node(field);
  // The cells the field is to cover.
  const int cells = inCells ? length : g.length + length - int(node.length());
  if (cells == g.length) return 0;
  // The field stays inside its screen or window.
  if ((node.evenLengthOnly() && length % 2) || !fits(g, g.row, g.col)) return 0;
  const std::unique_ptr<DesignGraphic> probe = g.clone();
  probe->length = cells;
  if (g.wrapAt == 0 && !fits(*probe, g.row, g.col)) return 0;
  if (g.wrapAt > 0 && (long(g.row - 1) * g.wrapAt + g.col + cells - 1 > long(rows()) * g.wrapAt)) return 0;
  if (checkMove(g, 0, 0, cells) != 0) {
    makeSound(informationSound);
    return 0;
  }
  return resizeObject(g, 0, length, inCells);
}

int DesignArea::resizeContinuedField(TextGraphic& g, int columns) {
  const int width = g.lineLength;
  if (!(resizableSides(g) & right) || width <= 0 || !columns || !g.item) return 0;
  const int rowsCovered = g.length > 0 ? (g.length - 1) / width + 1 : 1;
  const int length = g.length + columns * rowsCovered;
  const std::unique_ptr<DesignGraphic> probe = g.clone();
  probe->length = length;
  static_cast<TextGraphic&>(*probe).lineLength = width + columns;
  if (width + columns < 1 || length < minimumSize(g).width() || !fits(*probe, g.row, g.col) ||
      checkMove(g, 0, 0, length) != 0) {
    makeSound(informationSound);
    return 0;
  }
  auto* field = static_cast<ND_Field*>(g.item);
  UndoStack& undo = CommonView::undoStack;
  undo.beginChain(1);
  undo.addUndo(new LengthUndo(field));
  NamedField(field).setCNTFLD(unsigned(width + columns), 1);
  FieldNode(field).setLength(unsigned(length));
  markReferenceLength(field, unsigned(length));
  undo.endChain();
  CommonView::enableUndoButton(1);
  layout();
  return 1;
}

int DesignArea::continuedFieldCheck(const DesignGraphic& g, int dx, int dy) const {
  if (!g.item || g.kind != DesignGraphic::field || (page.model() && page.model()->isPrinter())) return 1;
  auto* field = static_cast<ND_Field*>(g.item);
  const int w = static_cast<int>(NamedField(field).CNTFLD());
  if (w <= 0) return 1;
  const int c = dx / DesignFont::cellWidth, r = dy / DesignFont::cellHeight;
  const int n = std::max(1, static_cast<int>(FieldNode(field).length()));
  const int lines = (n - 1) / w + 1, last = (n - 1) % w + 1;
  if (r + lines == 1) return 0;
  return w - last + 1 <= w + c ? 1 : 0;
}

int DesignArea::continuedMayAdjust(int dr, int dc) const {
  for (DesignGraphic* g : selected.graphics())
    if (g->isSelectable() && !continuedFieldCheck(*g, dc * DesignFont::cellWidth, dr * DesignFont::cellHeight))
      return 0;
  return 1;
}

int DesignArea::dragFits(int dr, int dc) const {
  for (DesignGraphic* g : selected.graphics())
    if (g->isSelectable() && !fits(*g, g->row + dr, g->col + dc)) return 0;
  return 1;
}

void DesignArea::buttonPressed(const IPoint& p, int add, int toggle) {
  const int row = int(p.y()) / DesignFont::cellHeight + 1, col = int(p.x()) / DesignFont::cellWidth + 1;
  // A press while a resize or a placing runs is passed by; one while a
  // rectangle is pulled ends it and is passed by too; a drag of the
  // selection ends where it began. The caret's rectangle ends selecting
  // what it covers; typed text is taken over.
  if (dragMode == resizing || dragMode == placing) return;
  if (dragMode == pulling || dragMode == extending) {
    endInteraction();
    return;
  }
  if (dragMode == moving || dragMode == transferring) endInteraction();
  if (dragMode == keyBand) finishKeyBand();
  if (editor.graphic) endPendingEdit();
  pressPoint = pullPoint = p;
  dragStarted = 0;
  dragDr = dragDc = 0;
  dragMode = idle;
  bandTaken.clear();
  moveCaret(row, col);
  // An insertion tool puts its new object at the cell.
  if (page.currentTool() != DesignPalette::selectionTool) {
    toolSelected(page.currentTool());
    return;
  }
  // On a resize edge of the object there the press resizes it, selected
  // alone when it was not the current object.
  DesignGraphic* edged = nullptr;
  const int sides = add || toggle ? 0 : resizeHandleAt(p, &edged);
  if (sides && edged != selected.current()) {
    selectHere(row, col, 0, 0, 0, &p);
    deselectStale();
    announceCurrentItem(kSelectionChanged);
    refresh();
  }
  if (sides && edged == selected.current()) {
    resizeSide = sides;
    dragMode = resizing;
    return;
  }
  selectHere(row, col, add, toggle, 0, &p);
  // With Ctrl and a selection a rectangle pulled from here adds what it
  // covers.
  if (add && !selected.empty()) {
    dragMode = extending;
    announceCurrentItem(kSelectionChanged);
    return;
  }
  DesignGraphic* g = graphicAt(row, col);
  if (!g) g = frameAt(row, col, &p);
  if (g && selected.isSelected(g) && !selected.entryOf(g)->stale) {
    // The selection is dragged from here; let go without a drag, what the
    // press did not take again (stale) is deselected.
    announceCurrentItem(kSelectionChanged);
    dragMode = moving;
    return;
  }
  // Beside the selection a rectangle pulled open toggles what it covers.
  announceCurrentItem(kSelectionChanged);
  dragMode = pulling;
}

IRectangle DesignArea::pulledCells() const {
  int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
  if (dragMode == keyBand) {
    r1 = bandRow, c1 = bandCol, r2 = cornerRow, c2 = cornerCol;
  } else if ((dragMode == pulling || dragMode == extending) && dragStarted) {
    r1 = int(pressPoint.y()) / DesignFont::cellHeight + 1, c1 = int(pressPoint.x()) / DesignFont::cellWidth + 1;
    r2 = int(pullPoint.y()) / DesignFont::cellHeight + 1, c2 = int(pullPoint.x()) / DesignFont::cellWidth + 1;
  } else {
    return IRectangle();
  }
  return IRectangle(std::min(c1, c2), std::min(r1, r2), std::max(c1, c2) + 1, std::max(r1, r2) + 1);
}

std::vector<DesignGraphic*> DesignArea::graphicsInside(const IRectangle& cells) const {
  std::vector<DesignGraphic*> inside;
  // A rectangle over every column reads as a run of rows.
  const bool acrossGrid = cells.minX() <= 1 && cells.maxX() > columns();
  for (const auto& g : *drawn) {
    if (!g->isSelectable()) continue;
    int r0, c0, r1, c1;
    g->cellOf(0, r0, c0);
    g->cellOf(std::max(0, g->length - 1), r1, c1);
    bool within;
    if (acrossGrid) {
      // A run of rows: from the first cell of its top row to the last of its
      // bottom row, so a text wrapping over the rows is in when its ends are.
      within = r0 >= cells.minY() && r1 < cells.maxY() && !(c0 < cells.minX() && r0 == cells.minY()) &&
               !(c1 >= cells.maxX() && r1 == cells.maxY() - 1);
    } else {
      // Every cell the object covers, its bounding rectangle, lies within.
      int top = r0, bottom = r0, left = c0, right = c0;
      for (int i = 1; i < g->length; ++i) {
        int r, c;
        g->cellOf(i, r, c);
        top = std::min(top, r), bottom = std::max(bottom, r), left = std::min(left, c), right = std::max(right, c);
      }
      bottom += std::max(0, g->height - 1);
      within = top >= cells.minY() && bottom < cells.maxY() && left >= cells.minX() && right < cells.maxX();
    }
    if (within) inside.push_back(g.get());
  }
  // In row and column order.
  std::stable_sort(inside.begin(), inside.end(),
                   [](const DesignGraphic* a, const DesignGraphic* b) { return graphicOrder(a, b) < 0; });
  return inside;
}

void DesignArea::followExtendingBand() {
  const std::vector<DesignGraphic*> inside = graphicsInside(pulledCells());
  auto within = [&inside](const DesignGraphic* g) { return std::find(inside.begin(), inside.end(), g) != inside.end(); };
  // What the rectangle took and left again loses the selection; what it
  // covers now joins it.
  for (auto it = bandTaken.begin(); it != bandTaken.end();) {
    if (within(*it)) {
      ++it;
      continue;
    }
    deselect(SelectionEntry::keyOf(**it));
    it = bandTaken.erase(it);
  }
  for (DesignGraphic* g : inside)
    if (!selected.isSelected(g)) {
      selected.select(g, false);
      bandTaken.push_back(g);
    }
}

int DesignArea::selectInside(const IRectangle& cells, int extend) {
  bandTaken.clear();
  if (!extend) selected.clear();
  const std::vector<DesignGraphic*> inside = graphicsInside(cells);
  // Selected in row and column order: the first, top left, is the current
  // one when nothing was selected before. With extend < 0 each toggles.
  for (DesignGraphic* g : inside) selected.select(g, false, extend < 0);
  deselectStale();
  const int found = static_cast<int>(inside.size());
  if (DesignGraphic* first = selected.current(); first && first->record && page.model())
    DesignModel::setCurrentRecord(first->record);
  announceCurrentItem(kSelectionChanged);
  refresh();
  return found;
}

void DesignArea::buttonReleased(const IPoint& p, int toggle) {
  const Mode was = dragMode;
  const int dr = dragDr, dc = dragDc;
  const IRectangle pulled = pulledCells();
  const int moved = dragStarted;
  dragMode = idle;
  dragDr = dragDc = 0;
  dragStarted = 0;
  const int row = int(p.y()) / DesignFont::cellHeight + 1, col = int(p.x()) / DesignFont::cellWidth + 1;
  if (was == placing) {
    // What the palette tool made is selected where it lies.
    selectAtPoint(caretRow(), caretCol(), 0);
    announceCurrentItem(kPlaced);
    return;
  }
  if (was == extending) {
    if (moved) moveCaret(row, col);
    selectInside(pulled.width() > 0 ? pulled : IRectangle(), 1);
    return;
  }
  if (!moved) {
    if (!deselectStale()) refresh();
    return;
  }
  if (was == pulling) {
    moveCaret(row, col);
    selectInside(pulled, -1);
  } else if (was == moving && (dr || dc)) {
    // Shift when let go copies the selection there; else it moves.
    transferDr = dr;
    transferDc = dc;
    finishDrag(toggle ? kTransferCopy : kTransferMove);
  } else if (was == resizing) {
    hideTip();
    DesignGraphic* current = selected.current();
    TextGraphic* text = textOf(current);
    if (current && !text && (dr || dc)) resizeFrame(*current, resizeSide, dr, dc);
    else if (text && dc && resizeSide == left) resizeFieldLeft(*text, dc);
    else if (text && dc && text->lineLength > 0) resizeContinuedField(*text, dc);
    else if (text && dc) resizeField(*text, current->length + dc);
    moveCaret(row, col);
  }
  refresh();
}

bool DesignArea::mouseClicked(IMouseClickEvent& event) {
  const IPoint p = event.mousePosition();
  // Every press and release ends a quiet selection.
  if (event.mouseAction() == IMouseClickEvent::down || event.mouseAction() == IMouseClickEvent::up) quiet = 0;
  // A press ends a keyboard move by making it.
  if (event.mouseAction() == IMouseClickEvent::down && dragMode == keyMoving) guardedHandler([&] { applyKeyboardMove(); });
  const unsigned long modifiers = event.parameter1().asUnsignedLong();
  const int shift = (modifiers & IKeyboardEvent::shiftBit) ? 1 : 0;
  // A press: without records it only applies a palette tool.
  auto press = [&] {
    DesignModel* model = page.model();
    if (!(model && model->hasCurrentRecord())) {
      page.setFocusedPage();
      setFocus();
      if (page.currentTool() != DesignPalette::selectionTool) toolSelected(page.currentTool());
      return;
    }
    buttonPressed(p, (modifiers & IKeyboardEvent::ctrlBit) ? 1 : 0, shift);
    page.setFocusedPage();
    // The keys that follow (Shift+arrows, Delete) are the area's, even
    // when another view had the keyboard before.
    setFocus();
  };
  if (event.mouseButton() == IMouseClickEvent::button2) {
    // An insertion tool takes a press of either button; what it placed is
    // selected when the button is let go.
    if (event.mouseAction() == IMouseClickEvent::down && page.currentTool() != DesignPalette::selectionTool) {
      guardedHandler(press);
      return true;
    }
    if (event.mouseAction() == IMouseClickEvent::up && dragMode == placing) {
      guardedHandler([&] { buttonReleased(p, shift); });
      return true;
    }
    if (event.mouseAction() == IMouseClickEvent::down) {
      guardedHandler([&] {
        const int row = int(p.y()) / DesignFont::cellHeight + 1, col = int(p.x()) / DesignFont::cellWidth + 1;
        DesignGraphic* g = graphicAt(row, col);
        if (!g || !selected.isSelected(g)) selectAtPoint(row, col, 0, kSelectionChanged, &p);
        page.setFocusedPage();
        // A drag from a selected object (a field, constant or help area)
        // offers to move or copy it where it is let go; a click shows the
        // object's pop-up.
        const DesignGraphic* frame = graphicAt(row, col) ? nullptr : frameAt(row, col, &p);
        if (graphicAt(row, col) || (frame && frame->kind == DesignGraphic::helpArea && selected.isSelected(frame))) {
          if (editor.graphic) endPendingEdit();
          pressPoint = p;
          dragStarted = 0;
          dragDr = dragDc = 0;
          dragMode = transferring;
        } else {
          // Beside the objects the pop-up comes with the release; a drag
          // meanwhile pulls a rectangle that toggles what it covers.
          pressPoint = pullPoint = p;
          dragStarted = 0;
          dragMode = pulling;
          secondButtonPull = 1;
        }
      });
      return true;
    }
    if (event.mouseAction() == IMouseClickEvent::up && dragMode == pulling && secondButtonPull) {
      guardedHandler([&] {
        const IRectangle pulled = pulledCells();
        const int moved = dragStarted;
        dragMode = idle;
        dragStarted = 0;
        secondButtonPull = 0;
        // After a drag the pop-up is the current object's; none when the
        // rectangle left nothing selected.
        if (moved) selectInside(pulled, -1);
        if (!moved || selected.current()) page.showPopUp(p);
      });
      return true;
    }
    if (event.mouseAction() != IMouseClickEvent::up || dragMode != transferring) return false;
    guardedHandler([&] {
      transferDr = dragStarted ? dragDr : 0;
      transferDc = dragStarted ? dragDc : 0;
      dragDr = dragDc = 0;
      dragStarted = 0;
      if (!transferDr && !transferDc) {
        dragMode = idle;
        page.showPopUp(p);
        return;
      }
      // Shift held when let go offers the copy first, as a first-button
      // drag copies then.
      page.showTransferPopUp(p, shift ? 1 : 0);
    });
    return true;
  }
  if (event.mouseButton() != IMouseClickEvent::button1) return false;
  guardedHandler([&] {
    if (event.mouseAction() == IMouseClickEvent::doubleClick) doubleClicked(p);
    else if (event.mouseAction() == IMouseClickEvent::down) press();
    else if (event.mouseAction() == IMouseClickEvent::up) buttonReleased(p, shift);
  });
  return true;
}

int DesignArea::endInteraction() {
  // A rectangle of Ctrl or of the caret ends selecting what it covers.
  if (dragMode == extending && dragStarted) {
    const IRectangle cells = pulledCells();
    dragMode = idle;
    dragStarted = 0;
    selectInside(cells, 1);
    return 1;
  }
  if (finishKeyBand()) return 1;
  const int active = (dragMode != idle && dragMode != onEdge) || editor.graphic ? 1 : 0;
  // A running entry is dropped. A resize or a rectangle that has moved is
  // made as letting go of the button makes it; a drag of the selection (by
  // the mouse or the keyboard) ends where it began: nothing moves.
  if (editor.graphic) abandonEdit();
  if (dragStarted && (dragMode == resizing || dragMode == pulling)) {
    // Where the pointer stands now: the rectangle's far corner, or the
    // resized edge.
    const IPoint at = dragMode == pulling ? pullPoint
                                          : IPoint(pressPoint.x() + dragDc * DesignFont::cellWidth,
                                                   pressPoint.y() + dragDr * DesignFont::cellHeight);
    buttonReleased(at, 0);
    return 1;
  }
  if (dragMode == resizing) hideTip();
  dragMode = idle;
  dragStarted = 0;
  secondButtonPull = 0;
  dragDr = dragDc = 0;
  if (active) refresh();
  return active;
}

void DesignArea::doubleClicked(const IPoint& p) {
  const int row = int(p.y()) / DesignFont::cellHeight + 1, col = int(p.x()) / DesignFont::cellWidth + 1;
  selectAtPoint(row, col, 0);
  showSelectionProperties();
}

int DesignArea::descriptionUnderPointer(const DesignGraphic* g) {
  pointerDescription = IString();
  const ND_Field* field = g ? SelectList::fieldOf(g) : nullptr;
  if (!field) return 0;
  pointerDescription = IString(fieldlayout::unquoted(FieldNode(const_cast<ND_Field*>(field)).description().strip().str()));
  return pointerDescription.length() ? 1 : 0;
}

void DesignArea::showPointerTip(const IPoint& p) {
  const int row = int(p.y()) / DesignFont::cellHeight + 1, col = int(p.x()) / DesignFont::cellWidth + 1;
  DesignGraphic* g = page.tooltipsShown() && !editor.graphic ? graphicAt(row, col) : nullptr;
  if (g == tipGraphic) return;
  tipGraphic = g;
  if (descriptionUnderPointer(g)) showTip(*g, pointerDescription);
  else hideTip();
}

namespace {
// The resize pointer of the sides an edge grab drags.
IPointerShape pointerForSides(int sides) {
  const bool across = (sides & (DesignArea::top | DesignArea::bottom)) != 0;
  const bool along = (sides & (DesignArea::left | DesignArea::right)) != 0;
  if (across && along) {
    const bool falling = (sides & DesignArea::top) ? (sides & DesignArea::left) != 0 : (sides & DesignArea::right) != 0;
    return falling ? IPointerShape::sizeFalling : IPointerShape::sizeRising;
  }
  if (across) return IPointerShape::sizeVertical;
  return along ? IPointerShape::sizeHorizontal : IPointerShape::arrow;
}
}  // namespace

bool DesignArea::mousePointerChange(IMousePointerEvent& event) {
  IPointerShape shape = toolPointer(page.currentTool());
  if (dragMode == resizing) shape = pointerForSides(resizeSide);
  else if (dragMode == onEdge) shape = pointerForSides(resizeHandleAt(event.mousePosition()));
  else if ((dragMode == moving || dragMode == transferring) && dragStarted) shape = IPointerShape::move;
  if (pointerShape(*this) != shape) setPointerShape(*this, shape);
  return true;
}

bool DesignArea::mouseMoved(IMouseEvent& event) {
  if (dragMode == idle || dragMode == onEdge)
    guardedHandler([&] {
      showPointerTip(event.mousePosition());
      // On a resize edge of the object under the pointer a press resizes it.
      const bool selecting = page.currentTool() == DesignPalette::selectionTool;
      dragMode = selecting && !editor.graphic && resizeHandleAt(event.mousePosition()) ? onEdge : idle;
    });
  if (dragMode == idle || dragMode == onEdge || dragMode == keyMoving || dragMode == keyBand || dragMode == placing)
    return false;
  // The pressed button holds the pointer: past the visible part it is
  // brought back to its edge, one coordinate at a time.
  IPoint p = event.mousePosition();
  const IRectangle sight = page.viewPortIfAny() ? page.viewPortIfAny()->viewRectangle() : IRectangle();
  if (sight.width() > 0 && sight.height() > 0 && !sight.contains(p)) {
    if (p.x() < sight.minX()) p.setX(sight.minX());
    else if (p.x() >= sight.maxX()) p.setX(sight.maxX() - 1);
    else if (p.y() < sight.minY()) p.setY(sight.minY());
    else p.setY(sight.maxY() - 1);
    setPointerPosition(mapToDesktop(*this, p));
  }
  // A step the objects do not take puts the pointer back where they are.
  auto pointerBack = [this](int rows, int cols) {
    setPointerPosition(mapToDesktop(*this, IPoint(pressPoint.x() + long(cols) * DesignFont::cellWidth,
                                                  pressPoint.y() + long(rows) * DesignFont::cellHeight)));
  };
  guardedHandler([&] {
    // A drag starts half a cell away from the press.
    const long dx = p.x() - pressPoint.x(), dy = p.y() - pressPoint.y();
    if (!dragStarted) {
      if (std::labs(dx) < DesignFont::halfWidth && std::labs(dy) < DesignFont::halfHeight) return;
      dragStarted = 1;
      // The whole selection moves: none of it is stale any more.
      selected.markAllStale(false);
    }
    const int pressRow = int(pressPoint.y()) / DesignFont::cellHeight, pressCol = int(pressPoint.x()) / DesignFont::cellWidth;
    const int dr = int(p.y()) / DesignFont::cellHeight - pressRow;
    const int dc = int(p.x()) / DesignFont::cellWidth - pressCol;
    if (dragMode == moving || dragMode == transferring) {
      // Past an edge the selection stops at the last offset that fits on
      // the way from where it was.
      int r = dr, c = dc;
      while ((r != dragDr || c != dragDc) && !dragFits(r, c)) {
        // A continued-entry field the move may not be adjusted for stays
        // at the last offset that fitted.
        if (!continuedMayAdjust(r, c)) {
          r = dragDr;
          c = dragDc;
          break;
        }
        if (c != dragDc) c += c > dragDc ? -1 : 1;
        else r += r > dragDr ? -1 : 1;
      }
      if (r != dragDr || c != dragDc) {
        dragDr = r;
        dragDc = c;
        // The point dragged stays in sight.
        page.keepInView(IRectangle(IPoint(p.x() / DesignFont::cellWidth * DesignFont::cellWidth,
                                          p.y() / DesignFont::cellHeight * DesignFont::cellHeight),
                                   ISize(DesignFont::cellWidth, DesignFont::cellHeight)));
        refresh();
      }
      if (r != dr || c != dc) pointerBack(r, c);
    } else if (dragMode == pulling || dragMode == extending) {
      pullPoint = IPoint(std::clamp<long>(p.x(), 0, long(columns()) * DesignFont::cellWidth - 1),
                         std::clamp<long>(p.y(), 0, long(rows()) * DesignFont::cellHeight - 1));
      if (dragMode == extending) followExtendingBand();
      refresh();
    } else if (dragMode == resizing && selected.current() && !textOf(selected.current())) {
      // A window or help area: its dragged sides follow the pointer; dragged
      // past its minimum or the screen's edge it stops there.
      DesignGraphic& frame = *selected.current();
      const ISize least = minimumSize(frame);
      auto clampSide = [](int d, int side, int nearSide, int farSide, int start, int extent, int least, int last) {
        if (side & farSide) return std::clamp(d, int(least) - extent, last + 1 - (start + extent));
        if (side & nearSide) return std::clamp(d, 1 - start, extent - int(least));
        return 0;
      };
      const int r = clampSide(dr, resizeSide, top, bottom, frame.row, frame.height, int(least.height()), rows());
      const int c = clampSide(dc, resizeSide, left, right, frame.col, frame.length, int(least.width()), columns());
      if (r != dragDr || c != dragDc) {
        dragDr = r;
        dragDc = c;
        refresh();
      }
      if (r != dr || c != dc) pointerBack(r, c);
    } else if (dragMode == resizing && textOf(selected.current())) {
      // The right side changes the length; the left one the start as well.
      const bool fromLeft = resizeSide == left;
      const TextGraphic& resized = *textOf(selected.current());
      // A continued-entry field's right side changes its width, and its
      // length by the width's change on each of its rows.
      const int width = resized.lineLength;
      const bool continued = width > 0 && !fromLeft;
      const int rowsCovered = continued && resized.length > 0 ? (resized.length - 1) / width + 1 : 1;
      // Dragged past the field's minimum length (or a continued field's
      // one-column width) it stops there.
      const int smallest = int(minimumSize(resized).width());
      const int spare = std::max(0, resized.length - smallest);
      int step = fromLeft ? std::min(dc, spare) : std::max(dc, -(spare / rowsCovered));
      if (continued) step = std::max(step, 1 - width);
      const int length = resized.length + (fromLeft ? -step : step * rowsCovered);
      const std::unique_ptr<DesignGraphic> probe = resized.clone();
      probe->length = std::max(1, length);
      if (continued) static_cast<TextGraphic&>(*probe).lineLength = std::max(1, width + step);
      const int start = probe->col + (fromLeft ? step : 0);
      if (step != dragDc && length >= smallest &&
          (resized.wrapAt > 0 || fits(*probe, probe->row, start))) {
        dragDc = step;
        // The tip beside the field shows the length the new size stands for.
        showTip(resized, sizeText(resized, fromLeft ? -step : step, 0));
        refresh();
      }
      if (dc != dragDc)
        setPointerPosition(mapToDesktop(*this, IPoint(pressPoint.x() + long(dragDc) * DesignFont::cellWidth, p.y())));
    }
  });
  return false;
}

bool DesignArea::characterKeyPress(IKeyboardEvent& event) {
  const unsigned long c = event.character();
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c > 0x10FFFF) return false;
  guardedHandler([&] { typeCharacter(c); });
  return true;
}

bool DesignArea::virtualKeyPress(IKeyboardEvent& event) {
  if (event.isUpTransition()) return false;
  bool handled = false;
  guardedHandler([&] { handled = keyPressed(event); });
  return handled;
}

bool DesignArea::keyPressed(IKeyboardEvent& event) {
  // A page without records takes no keys.
  if (!page.model() || !page.model()->hasCurrentRecord()) return false;
  int dr = 0, dc = 0;
  const IKeyboardEvent::VirtualKey key = event.virtualKey();
  // Shift is the first key modifier (a keyboard move; Home and End to the
  // first or last cell), Ctrl the second (the caret's rectangle, the extend
  // flag).
  const bool first = event.isShiftDown(), second = event.isCtrlDown();
  const bool arrow = key == IKeyboardEvent::up || key == IKeyboardEvent::down || key == IKeyboardEvent::left ||
                     key == IKeyboardEvent::right;
  // A modifier key pressed alone is no key of the area's.
  if (key == IKeyboardEvent::shift || key == IKeyboardEvent::ctrl || key == IKeyboardEvent::alt ||
      key == IKeyboardEvent::capsLock)
    return false;
  // Any other key ends a keyboard move by making it (the cancel key drops it).
  if (dragMode == keyMoving && !(arrow && first) && key != IKeyboardEvent::esc) applyKeyboardMove();
  bool acted = true;
  switch (key) {
    case IKeyboardEvent::esc: return endInteraction() != 0;
    case IKeyboardEvent::newLine:
      // With a modifier every object at the caret goes in or out of the
      // selection; alone it takes typed text over.
      if (!first && !second) {
        endPendingEdit();
        return true;
      }
      if (!selected.extend && !editor.graphic)
        selectAtCell(caretRow(), caretCol(), second ? 1 : 0, 1, kSelectionChanged);
      return true;
    case IKeyboardEvent::backSpace: backspaceAtCaret(); return true;
    case IKeyboardEvent::deleteKey:
      // Outside an entry the key takes the selected elements, as the delete
      // command does; in an entry, or with nothing selected, a character.
      if (!editor.graphic && !selected.graphics().empty()) {
        if (!deleteSelected()) refuseAtCaret();
      } else {
        deleteAtCaret();
      }
      return true;
    case IKeyboardEvent::insert:
      DesignPage::setInsertMode(!DesignPage::isInsertMode());
      CommonView::displayInsertMode(DesignPage::isInsertMode());
      refresh();
      return true;
    case IKeyboardEvent::space:
      if (!second) return false;
      selected.extend = !selected.extend;
      return true;
    case IKeyboardEvent::home: moveCaret(first ? 1 : caretRow(), 1); break;
    case IKeyboardEvent::end: moveCaret(first ? rows() : caretRow(), columns()); break;
    case IKeyboardEvent::pageUp: moveCaret(1, caretCol()); break;
    case IKeyboardEvent::pageDown: moveCaret(rows(), caretCol()); break;
    case IKeyboardEvent::up: dr = -1; break;
    case IKeyboardEvent::down: dr = 1; break;
    case IKeyboardEvent::left: dc = -1; break;
    case IKeyboardEvent::right: dc = 1; break;
    default: acted = false; break;
  }
  // Shift with an arrow moves the selection; an arrow alone the caret.
  if (arrow && first && !selected.empty()) {
    moveSelectionByKey(dc, dr);
    return true;
  }
  if (arrow) stepCaret(dr, dc);
  if (!acted) {
    // A key the area does not take ends the caret's rectangle.
    finishKeyBand();
    return false;
  }
  // The caret came to another cell: typed text is taken over, and the
  // selection follows the caret (Ctrl pulls the caret's rectangle).
  if (editor.graphic) endPendingEdit();
  selectAtCell(caretRow(), caretCol(), second ? 1 : 0, 0, kSelectionChanged);
  return true;
}

int DesignArea::moveSelectionByKey(int columns, int rows) {
  if (selected.graphics().empty()) return refuseAtCaret();
  if (dragMode != keyMoving) {
    if (editor.graphic) endPendingEdit();
    dragMode = keyMoving;
    dragDr = dragDc = 0;
  }
  const int r = dragDr + rows, c = dragDc + columns;
  if (!dragFits(r, c)) return refuseAtCaret();
  dragDr = r;
  dragDc = c;
  stepCaret(rows, columns);
  return 1;
}

int DesignArea::applyKeyboardMove() {
  if (dragMode != keyMoving) return 0;
  const int dr = dragDr, dc = dragDc;
  dragMode = idle;
  dragDr = dragDc = 0;
  const int moved = dr || dc ? moveSelection(dr, dc) : 0;
  refresh();
  return moved;
}

int DesignArea::stepCaret(int rows, int columns) {
  auto kindAt = [this](int row, int col) {
    return charKind(IPoint((col - 1) * DesignFont::cellWidth + DesignFont::halfWidth,
                           (row - 1) * DesignFont::cellHeight + DesignFont::halfHeight));
  };
  // A double-byte character is passed over whole: right from its first
  // byte, left onto its second.
  int step = columns;
  if (columns > 0 && kindAt(caretRow(), caretCol()) == textclass::leadByte) step = 2;
  else if (columns < 0 && kindAt(caretRow(), caretCol() - 1) == textclass::trailByte) step = -2;
  moveCaret(caretRow() + rows, caretCol() + step);
  // The caret never rests on a shift marker (it goes on the way it went) nor
  // on a character's second byte.
  const int onward = columns < 0 ? -1 : 1;
  for (int n = 0; n < this->columns(); ++n) {
    const int kind = kindAt(caretRow(), caretCol());
    if (kind != textclass::shiftOut && kind != textclass::shiftIn) break;
    moveCaret(caretRow(), caretCol() + onward);
  }
  if (kindAt(caretRow(), caretCol()) == textclass::trailByte) moveCaret(caretRow(), caretCol() - 1);
  // On a printed page the caret on a line another record prints makes that
  // record current.
  DesignModel* model = page.model();
  if (ND_Record* record = rows && model ? model->recordAtCurrentLine() : nullptr) {
    showRecord(record);
    page.updateAfterRedraw();
  }
  return 1;
}

int DesignArea::moveByRow(int up) {
  DesignModel* model = page.model();
  if (!model || !model->hasCurrentRecord()) return 0;
  const int step = up ? -1 : 1;
  // The selection moves at once (one undo step a row), so that a save or
  // another command that follows the menu's row command finds it moved.
  if (!selected.empty()) return moveSelection(step, 0);
  const int moved = stepCaret(step, 0);
  if (dragMode == keyBand) {
    // The caret's rectangle follows the caret.
    if (!moved) finishKeyBand();
    refresh();
  } else if (moved) {
    if (editor.graphic) endPendingEdit();
    selectAtCell(caretRow(), caretCol(), 0, 0, kSelectionChanged);
  }
  return moved;
}

void DesignArea::userMessage(IEvent& event) {
  guardedHandler([&] {
    if (event.eventId() == kFocusTaken) {
      if (DesignPalette* palette = page.paletteIfAny()) palette->refresh();
      quiet = 0;
      caretShown = 1;
    } else {
      caretShown = 0;
      applyKeyboardMove();
      quietSelection();
    }
    refresh();
  });
}
