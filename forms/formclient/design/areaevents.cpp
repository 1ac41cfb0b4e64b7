// The design area's painting, resizing by the edges, and its mouse and
// keyboard events.
#include "forms/formclient/design/designpage.h"

#include "forms/formclient/design/areashared.h"
#include "forms/formclient/design/bundles.h"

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
  std::vector<std::tuple<int, int, const void*>> covered;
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
      continue;
    }
    std::string shown = text->text.str();
    // A field being resized shows its new length.
    int shiftStart = 0;
    if (isSelected && dragMode == resizing && g == selected.current()) {
      const int length = std::max(1, g->length + (resizeSide == left ? -dragDc : dragDc));
      shown.resize(size_t(length), shown.empty() ? ' ' : shown.back());
      if (resizeSide == left) shiftStart = dragDc;
    }
    text->drawText(at, shown, shiftStart);
    const int dr = at.dRows, dc = at.dColumns;
    if (g->isSelectable() && !text->conditionedOff)
      for (size_t i = 0; i < shown.size(); ++i) {
        int r, c;
        text->cellOf(int(i), r, c);
        r += dr;
        c += dc + shiftStart;
        const std::tuple<int, int, const void*> keyed(r, c, g->rowOrigin || g->colOrigin ? g->record : nullptr);
        if (std::find(covered.begin(), covered.end(), keyed) != covered.end()) overlaps.emplace_back(r, c);
        else covered.push_back(keyed);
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
    if (isSelected) {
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
      if ((resizableSides(*g) & left) && !text->wrapsOver())
        event.fillRectangle(IRectangle(IPoint(a.x() - 3, a.y() + ch / 2 - 3), ISize(7, 7)), mark);
    }
  }
  for (const auto& [r, c] : overlaps)
    event.drawRectangle(IRectangle(cell(r, c), ISize(cw, ch)), IColor(IColor::red));
  if (const IRectangle pulled = pulledCells(); pulled.width() > 0)
    event.drawRectangle(IRectangle(cell(int(pulled.minY()), int(pulled.minX())),
                                   ISize(pulled.width() * cw, pulled.height() * ch)),
                        IColor(printer ? IColor::darkBlue : IColor::yellow));
  // The caret: in insert mode a bar 2 pixels wide at the cell's left;
  // otherwise a mark under the cell, under both cells of a double-byte
  // character (from its first byte).
  if (caretShown && !withoutRecords) {
    const IColor mark = printer ? IColor(0, 0, 255) : IColor(255, 255, 0);
    const IPoint c = cell(caret.row(), caret.col());
    const int kind = charKind(c);
    if (DesignPage::isInsertMode()) {
      event.fillRectangle(IRectangle(c, ISize(2, ch)), mark);
    } else {
      const long left = kind == textclass::trailByte ? c.x() - cw : c.x();
      const long width = kind == textclass::leadByte || kind == textclass::trailByte ? 2 * cw : cw;
      const long bar = std::max(2, ch / 6);
      event.fillRectangle(IRectangle(IPoint(left, c.y() + ch - bar), ISize(width, bar)), mark);
    }
  }
  return true;
}

int DesignArea::resizableSides(const DesignGraphic& g) const {
  if (g.kind != DesignGraphic::field || !g.item) return 0;
  FieldNode node(static_cast<ND_Field*>(g.item));
  const unsigned kind = node.fieldType();
  return kind == FT_CHARACTER || kind == FT_ZONED ? right | left : 0;
}

int DesignArea::hitResizeEdges(const DesignGraphic& g, const IPoint& p) const {
  const int sides = resizableSides(g);
  auto near = [&p](int r, long edge) {
    const long top = long(r - 1) * DesignFont::cellHeight;
    return p.x() >= edge - 4 && p.x() <= edge + 3 && p.y() >= top && p.y() < top + DesignFont::cellHeight;
  };
  // The left handle on the first cell's left edge (not on a wrapped field).
  const TextGraphic* text = textOf(&g);
  if ((sides & left) && !(text && text->wrapsOver()) && near(g.row, long(g.col - 1) * DesignFont::cellWidth)) return left;
  int r, c;
  g.cellOf(g.length - 1, r, c);
  if ((sides & right) && near(r, long(c) * DesignFont::cellWidth)) return right;
  return 0;
}

int DesignArea::resizeFieldLeft(TextGraphic& g, int columns) {
  const int length = g.length - columns;
  if (!(resizableSides(g) & left) || !columns || length < 1 || g.wrapsOver()) return 0;
  auto* field = static_cast<ND_Field*>(g.item);
  FieldNode node(field);
  const bool numeric = node.fieldType() == FT_ZONED;
  const std::unique_ptr<DesignGraphic> probe = g.clone();
  probe->length = length;
  if ((numeric && length > 63) || (node.evenLengthOnly() && length % 2) || !fits(*probe, g.row, g.col + columns) ||
      checkMove(g, 0, columns, length) != 0) {
    makeSound(informationSound);
    return 0;
  }
  return resizeObject(g, columns, length);
}

int DesignArea::resizeObject(TextGraphic& g, int columns, int length) {
  auto* field = static_cast<ND_Field*>(g.item);
  FieldNode node(field);
  const bool printer = page.model() && page.model()->isPrinter();
  UndoStack& undo = CommonView::undoStack;
  undo.beginChain(1);
  if (columns) undo.addUndo(new PositionUndo(field));
  undo.addUndo(new LengthUndo(field));
  if (columns)
    node.setColumn(static_cast<unsigned>(g.col + columns - g.colOrigin), printer ? 0 : DesignModel::displaySize(), 1);
  node.setLength(unsigned(length));
  markReferenceLength(field, unsigned(length));
  // A numeric field keeps its decimals below its length.
  if (node.fieldType() == FT_ZONED && node.decimals() >= unsigned(length)) node.setDecimals(0, 1);
  undo.endChain();
  CommonView::enableUndoButton(1);
  layout();
  return 1;
}

int DesignArea::resizeField(TextGraphic& g, int length) {
  if (!(resizableSides(g) & right) || length < 1 || length == g.length) return 0;
  auto* field = static_cast<ND_Field*>(g.item);
  FieldNode node(field);
  const bool numeric = node.fieldType() == FT_ZONED;
  // Field lengths of their kind; the field stays inside its screen or window.
  if ((numeric && length > 63) || (node.evenLengthOnly() && length % 2) || !fits(g, g.row, g.col)) return 0;
  const std::unique_ptr<DesignGraphic> probe = g.clone();
  probe->length = length;
  if (g.wrapAt == 0 && !fits(*probe, g.row, g.col)) return 0;
  if (g.wrapAt > 0 && (long(g.row - 1) * g.wrapAt + g.col + length - 1 > long(rows()) * g.wrapAt)) return 0;
  if (checkMove(g, 0, 0, length) != 0) {
    makeSound(informationSound);
    return 0;
  }
  return resizeObject(g, 0, length);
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
  const bool printer = page.model() && page.model()->isPrinter();
  if (printer && dr) return 0;
  for (DesignGraphic* g : selected.graphics())
    if (g->isSelectable() && !fits(*g, g->row + dr, g->col + dc)) return 0;
  return 1;
}

void DesignArea::buttonPressed(const IPoint& p, int extend) {
  const int row = int(p.y()) / DesignFont::cellHeight + 1, col = int(p.x()) / DesignFont::cellWidth + 1;
  pressPoint = p;
  dragStarted = 0;
  dragDr = dragDc = 0;
  // An insertion tool puts its new object at the cell.
  if (page.palette().currentTool() != DesignPalette::selectionTool) {
    if (editor.graphic) endPendingEdit();
    moveCaret(row, col);
    dragMode = idle;
    toolSelected(page.palette().currentTool());
    return;
  }
  // A handle of the one selected object starts a resize.
  const DesignGraphic* only = selected.graphics().size() == 1 ? selected.current() : nullptr;
  if (!extend && only && (resizeSide = hitResizeEdges(*only, p)) != 0) {
    dragMode = resizing;
    return;
  }
  DesignGraphic* g = graphicAt(row, col);
  // A press on a selected object drags the whole selection; let go
  // without a drag, it is selected alone: the others are marked stale and
  // the release deselects them.
  if (g && !extend && selected.isSelected(g)) {
    if (editor.graphic) endPendingEdit();
    selected.markAllStale(true);
    selected.select(g, true);
    drawn->raise(g);
    moveCaret(row, col);
    dragMode = moving;
    return;
  }
  selectAtPoint(row, col, extend);
  // On an empty cell a drag pulls a selection rectangle open.
  if (graphicAt(row, col)) {
    dragMode = extend ? idle : moving;
  } else {
    dragMode = pulling;
    pullPoint = p;
    pullExtend = extend;
  }
}

IRectangle DesignArea::pulledCells() const {
  if (dragMode != pulling || !dragStarted) return IRectangle();
  const int r1 = int(pressPoint.y()) / DesignFont::cellHeight + 1, c1 = int(pressPoint.x()) / DesignFont::cellWidth + 1;
  const int r2 = int(pullPoint.y()) / DesignFont::cellHeight + 1, c2 = int(pullPoint.x()) / DesignFont::cellWidth + 1;
  return IRectangle(std::min(c1, c2), std::min(r1, r2), std::max(c1, c2) + 1, std::max(r1, r2) + 1);
}

int DesignArea::selectInside(const IRectangle& cells, int extend) {
  if (!extend) selected.clear();
  std::vector<DesignGraphic*> inside;
  for (const auto& g : *drawn) {
    if (!g->isSelectable()) continue;
    int r0, c0, r1, c1;
    g->cellOf(0, r0, c0);
    g->cellOf(std::max(0, g->length - 1), r1, c1);
    // A wrapped text counts by its first and last cell.
    if (r0 >= cells.minY() && r1 < cells.maxY() && std::min(c0, c1) >= cells.minX() && std::max(c0, c1) < cells.maxX())
      inside.push_back(g.get());
  }
  // Selected in row and column order: the first, top left, is the current
  // one when nothing was selected before.
  std::stable_sort(inside.begin(), inside.end(),
                   [](const DesignGraphic* a, const DesignGraphic* b) { return graphicOrder(a, b) < 0; });
  for (DesignGraphic* g : inside) selected.select(g, false);
  const int found = static_cast<int>(inside.size());
  if (DesignGraphic* first = selected.current(); first && first->record && page.model())
    DesignModel::setCurrentRecord(first->record);
  announceCurrentItem(kSelectionChanged);
  refresh();
  return found;
}

void DesignArea::buttonReleased() {
  const Mode was = dragMode;
  const int dr = dragDr, dc = dragDc;
  const IRectangle pulled = pulledCells();
  dragMode = idle;
  dragDr = dragDc = 0;
  if (!dragStarted) {
    if (!deselectStale()) refresh();
    return;
  }
  dragStarted = 0;
  if (was == pulling) selectInside(pulled, pullExtend);
  else if (was == moving && (dr || dc)) moveSelection(dr, dc);
  else if (was == resizing && dc && textOf(selected.current()) && resizeSide == left)
    resizeFieldLeft(*textOf(selected.current()), dc);
  else if (was == resizing && dc && textOf(selected.current()))
    resizeField(*textOf(selected.current()), selected.current()->length + dc);
  refresh();
}

bool DesignArea::mouseClicked(IMouseClickEvent& event) {
  const IPoint p = event.mousePosition();
  // Every press and release ends a quiet selection.
  if (event.mouseAction() == IMouseClickEvent::down || event.mouseAction() == IMouseClickEvent::up) quiet = 0;
  // A press ends a keyboard move by making it.
  if (event.mouseAction() == IMouseClickEvent::down && dragMode == keyMoving) guardedHandler([&] { applyKeyboardMove(); });
  if (event.mouseButton() == IMouseClickEvent::button2) {
    if (event.mouseAction() == IMouseClickEvent::down) {
      guardedHandler([&] {
        const int row = int(p.y()) / DesignFont::cellHeight + 1, col = int(p.x()) / DesignFont::cellWidth + 1;
        DesignGraphic* g = graphicAt(row, col);
        if (!g || !selected.isSelected(g)) selectAtPoint(row, col, 0);
        page.setFocusedPage();
        // A drag from a selected object (a field, constant or help area)
        // offers to move or copy it where it is let go; a click shows the
        // object's pop-up.
        const DesignGraphic* frame = graphicAt(row, col) ? nullptr : frameAt(row, col);
        if (graphicAt(row, col) || (frame && frame->kind == DesignGraphic::helpArea && selected.isSelected(frame))) {
          if (editor.graphic) endPendingEdit();
          pressPoint = p;
          dragStarted = 0;
          dragDr = dragDc = 0;
          dragMode = transferring;
        } else {
          page.showPopUp();
        }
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
        page.showPopUp();
        return;
      }
      page.showTransferPopUp();
    });
    return true;
  }
  if (event.mouseButton() != IMouseClickEvent::button1) return false;
  guardedHandler([&] {
    if (event.mouseAction() == IMouseClickEvent::doubleClick) {
      doubleClicked(p);
    } else if (event.mouseAction() == IMouseClickEvent::down) {
      buttonPressed(p, (event.parameter1().asUnsignedLong() & IKeyboardEvent::ctrlBit) ? 1 : 0);
      page.setFocusedPage();
      // The keys that follow (Shift+arrows, Delete) are the area's, even
      // when another view had the keyboard before.
      setFocus();
    } else if (event.mouseAction() == IMouseClickEvent::up) {
      buttonReleased();
    }
  });
  return true;
}

int DesignArea::endInteraction() {
  const int active = dragMode != idle || editor.graphic ? 1 : 0;
  // A running entry is dropped. A resize or a rectangle that has moved is
  // made as letting go of the button makes it; a drag of the selection (by
  // the mouse or the keyboard) ends where it began: nothing moves.
  if (editor.graphic) abandonEdit();
  if (dragStarted && (dragMode == resizing || dragMode == pulling)) {
    buttonReleased();
    return 1;
  }
  dragMode = idle;
  dragStarted = 0;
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

bool DesignArea::mouseMoved(IMouseEvent& event) {
  if (dragMode == idle) guardedHandler([&] { showPointerTip(event.mousePosition()); });
  if (dragMode == idle || dragMode == keyMoving) return false;
  const IPoint p = event.mousePosition();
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
    // A printed field keeps its line (the record's spacing places it).
    const bool printer = page.model() && page.model()->isPrinter();
    const int dr = printer ? 0 : int(p.y()) / DesignFont::cellHeight - pressRow;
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
        refresh();
      }
    } else if (dragMode == pulling) {
      pullPoint = IPoint(std::clamp<long>(p.x(), 0, long(columns()) * DesignFont::cellWidth - 1),
                         std::clamp<long>(p.y(), 0, long(rows()) * DesignFont::cellHeight - 1));
      refresh();
    } else if (dragMode == resizing && textOf(selected.current())) {
      // The right side changes the length; the left one the start as well.
      const bool fromLeft = resizeSide == left;
      const TextGraphic& resized = *textOf(selected.current());
      const int length = resized.length + (fromLeft ? -dc : dc);
      const std::unique_ptr<DesignGraphic> probe = resized.clone();
      probe->length = std::max(1, length);
      const int start = probe->col + (fromLeft ? dc : 0);
      if (dc != dragDc && length >= 1 && (resized.wrapAt > 0 || fits(*probe, probe->row, start))) {
        dragDc = dc;
        refresh();
      }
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
  int dr = 0, dc = 0;
  const IKeyboardEvent::VirtualKey key = event.virtualKey();
  const bool arrow = key == IKeyboardEvent::up || key == IKeyboardEvent::down || key == IKeyboardEvent::left ||
                     key == IKeyboardEvent::right;
  // Any other key ends a keyboard move by making it (the cancel key drops it).
  if (dragMode == keyMoving && !(arrow && event.isShiftDown()) && key != IKeyboardEvent::esc) applyKeyboardMove();
  switch (key) {
    case IKeyboardEvent::newLine: endPendingEdit(); return true;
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
    case IKeyboardEvent::esc: endInteraction(); return true;
    case IKeyboardEvent::insert:
      DesignPage::setInsertMode(!DesignPage::isInsertMode());
      refresh();
      return true;
    case IKeyboardEvent::up: dr = -1; break;
    case IKeyboardEvent::down: dr = 1; break;
    case IKeyboardEvent::left: dc = -1; break;
    case IKeyboardEvent::right: dc = 1; break;
    default: return false;
  }
  // Shift with an arrow moves the selection; an arrow alone the caret.
  if (event.isShiftDown()) moveSelectionByKey(dc, dr);
  else stepCaret(dr, dc);
  return true;
}

int DesignArea::moveSelectionByKey(int columns, int rows) {
  if (selected.graphics().empty()) return refuseAtCaret();
  if (dragMode != keyMoving) {
    if (editor.graphic) endPendingEdit();
    dragMode = keyMoving;
    dragDr = dragDc = 0;
  }
  const bool printer = page.model() && page.model()->isPrinter();
  const int r = dragDr + (printer ? 0 : rows), c = dragDc + columns;
  if ((printer && rows) || !dragFits(r, c)) return refuseAtCaret();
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
    recordSelected(record);
    page.updateAfterRedraw();
  }
  return 1;
}

int DesignArea::moveByRow(int up) {
  DesignModel* model = page.model();
  if (!model || !model->hasCurrentRecord()) return 0;
  const int step = up ? -1 : 1;
  if (!selected.graphics().empty()) return moveSelection(step, 0);
  if (!stepCaret(step, 0)) return 0;
  // The object the caret comes to is selected.
  selectAtPoint(caretRow(), caretCol(), 0);
  return 1;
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
