// The design area's hits, caret and selection, and what is done to the
// selection: moving, copying, aligning, colours, attributes and spreading.
#include "forms/formclient/design/designpage.h"

#include <algorithm>
#include <array>
#include <memory>
#include <tuple>

#include "forms/formclient/design/areashared.h"

TextGraphic* DesignArea::graphicAt(int row, int col) const {
  // Where the records shown overlap, the current record's object is hit
  // before the others; among those, the one drawn on top.
  ND_Record* current = page.model() && !Settings::showActiveRecordOnly() ? page.model()->currentRecord() : nullptr;
  TextGraphic* topmost = nullptr;
  for (auto it = drawn->rbegin(); it != drawn->rend(); ++it) {
    if (!(*it)->isSelectable() || !(*it)->covers(row, col)) continue;
    auto* text = static_cast<TextGraphic*>(it->get());
    if (!current || text->record == current) return text;
    if (!topmost) topmost = text;
  }
  return topmost;
}

namespace {
// The cell (from 1) holding the pixel point; false off the area.
bool cellOfPoint(const IPoint& p, int& row, int& col) {
  const int cw = DesignFont::cellWidth, ch = DesignFont::cellHeight;
  if (cw <= 0 || ch <= 0 || p.x() < 0 || p.y() < 0) return false;
  row = int(p.y() / ch) + 1;
  col = int(p.x() / cw) + 1;
  return true;
}
}  // namespace

TextGraphic* DesignArea::graphicAt(const IPoint& p) const {
  int row = 0, col = 0;
  return cellOfPoint(p, row, col) ? graphicAt(row, col) : nullptr;
}

int DesignArea::charKind(const IPoint& p) const {
  int row = 0, col = 0;
  if (!cellOfPoint(p, row, col)) return textclass::singleByte;
  const TextGraphic* g = graphicAt(row, col);
  if (!g || (g->kind != DesignGraphic::field && g->kind != DesignGraphic::constant)) return textclass::singleByte;
  const int length = static_cast<int>(g->text.str().size());
  for (int i = 0; i < length; ++i) {
    int r, c;
    g->cellOf(i, r, c);
    if (r == row && c == col) return textclass::at(g->text.str(), i + 1);
  }
  return textclass::singleByte;
}

void DesignArea::showTip(const DesignGraphic& g, const IString& text) {
  const int cw = DesignFont::cellWidth, ch = DesignFont::cellHeight;
  if (!tipWindow) {
    tipWindow = std::make_unique<IStaticText>(tipId, this, this);
    // In the design's own colours: its default foreground on its background.
    tipWindow->setForegroundColor(designcolors::color(16));
    tipWindow->setBackgroundColor(designcolors::color(0));
  }
  tipWindow->setFont(DesignFont::font());
  const ISize size(long(text.length()) * cw, ch);
  const long left = long(g.col - 1) * cw + 1;
  long top = long(g.row) * ch;  // the row below the object's first
  // Above the object when below it would leave the part in sight.
  long sightTop = 0, sightBottom = this->size().height();
  if (IViewPort* port = page.viewPortIfAny(); port && port->viewRectangle().height() > 0) {
    sightTop = std::max(sightTop, long(port->viewRectangle().minY()));
    sightBottom = std::min(sightBottom, long(port->viewRectangle().maxY()));
  }
  if (top + size.height() > sightBottom && long(g.row - 1) * ch - size.height() >= sightTop)
    top = long(g.row - 1) * ch - size.height();
  tipWindow->moveSizeTo(IRectangle(IPoint(left, top), size));
  tipWindow->setText(text);
  tipWindow->show();
  refresh();
}

void DesignArea::hideTip() {
  tipGraphic = nullptr;
  if (tipWindow) tipWindow->hide();
}

DesignGraphic* DesignArea::graphicOf(const void* item) const {
  for (const auto& g : *drawn)
    if (g->item == item && g->kind != DesignGraphic::windowBorder) return g.get();
  return nullptr;
}

int DesignArea::showObject(const void* item) {
  const DesignGraphic* g = item ? graphicOf(item) : nullptr;
  if (!g || !isGraphicValid(*g)) return 0;
  moveCaret(g->row, g->col);
  return 1;
}

void DesignArea::moveCaret(int row, int col) {
  const int lastRow = rows(), lastCol = columns();
  if (col > lastCol) {
    col = 1;
    ++row;
  } else if (col < 1) {
    col = lastCol;
    --row;
  }
  if (row > lastRow) row = 1;
  else if (row < 1) row = lastRow;
  caret.set(static_cast<unsigned short>(row), static_cast<unsigned short>(col));
  if (DesignModel* model = page.model()) {
    model->position().set(caret.row(), caret.col());
    // The frame's row and column field: a printed page's line as page and
    // line in the page, a screen's row.
    const ND_Line* line = model->findLine(row);
    if (model->isPrinter() && line)
      CommonView::displayRowColumn(unsigned(std::max<int16_t>(0, line->lineInPage)), unsigned(col),
                                   unsigned(std::max<int16_t>(0, line->page)));
    else
      CommonView::displayRowColumn(unsigned(row), unsigned(col), 0);
  }
  // The caret's cell stays in sight, and the rulers mark it.
  page.keepInView(IRectangle(IPoint((col - 1) * DesignFont::cellWidth, (row - 1) * DesignFont::cellHeight),
                             ISize(DesignFont::cellWidth, DesignFont::cellHeight)));
  page.areaChanged();
  refresh();
}

namespace {

// The pixel point lies on the ring of 3 pixels inside the element's edge.
bool onInnerRing(const DesignGraphic& g, const IPoint& p) {
  const long cw = DesignFont::cellWidth, ch = DesignFont::cellHeight;
  const long x0 = long(g.col - 1) * cw + 3, x1 = long(g.col - 1 + g.length) * cw - 3;
  const long y0 = long(g.row - 1) * ch + 3, y1 = long(g.row - 1 + g.height) * ch - 3;
  return !(p.x() >= x0 && p.x() < x1 && p.y() >= y0 && p.y() < y1);
}

}  // namespace

DesignGraphic* DesignArea::frameAt(int row, int col, const IPoint* at) const {
  DesignGraphic* help = nullptr;
  for (auto it = drawn->rbegin(); it != drawn->rend(); ++it) {
    DesignGraphic& g = **it;
    if (!g.covers(row, col)) continue;
    const bool ring = row == g.row || row == g.row + g.height - 1 || col == g.col || col == g.col + g.length - 1;
    if (g.kind == DesignGraphic::windowBorder && g.record && ring) return &g;
    if (g.kind == DesignGraphic::helpArea && g.item && !help && (!at || onInnerRing(g, *at))) help = &g;
  }
  return help;
}

int DesignArea::selectHere(int row, int col, int add, int toggle, int all, const IPoint* at) {
  // The objects at the cell from the top down: the one graphicAt finds
  // (the current record's first), then the other texts, then the window
  // ring or help area there.
  std::vector<DesignGraphic*> collected;
  auto take = [&](DesignGraphic* g) {
    if (g && isGraphicValid(*g) && std::find(collected.begin(), collected.end(), g) == collected.end())
      collected.push_back(g);
  };
  take(graphicAt(row, col));
  if (all) {
    for (auto it = drawn->rbegin(); it != drawn->rend(); ++it)
      if ((*it)->isSelectable() && (*it)->covers(row, col)) take(it->get());
    take(frameAt(row, col, at));
  } else if (collected.empty()) {
    take(frameAt(row, col, at));
  }
  if (!selected.empty() && !add && !toggle) {
    const bool holdsOne = std::any_of(collected.begin(), collected.end(),
                                      [this](const DesignGraphic* g) { return selected.isSelected(g) != 0; });
    if (holdsOne) selected.markAllStale(true);
    else selected.clear();
  }
  auto pick = [&](DesignGraphic* g, bool current) {
    const bool was = selected.isSelected(g) != 0;
    selected.select(g, current, toggle != 0);
    // A text selected is drawn above the others.
    if (!(was && toggle) && textOf(g)) drawn->raise(g);
  };
  if (add)
    for (DesignGraphic* g : collected) pick(g, false);
  else
    for (auto it = collected.rbegin(); it != collected.rend(); ++it) pick(*it, true);
  if (!collected.empty() && collected.front()->record && page.model())
    DesignModel::setCurrentRecord(collected.front()->record);
  return static_cast<int>(collected.size());
}

int DesignArea::selectAtPoint(int row, int col, int extend, unsigned char reason, const IPoint* at) {
  if (editor.graphic) endPendingEdit();
  // Alone, or with extend toggled in (appended) or out.
  const int found = selectHere(row, col, extend, extend, 0, at);
  deselectStale();
  moveCaret(row, col);
  announceCurrentItem(reason);
  return found ? 1 : 0;
}

int DesignArea::selectAtCell(int row, int col, int extend, int collect, unsigned char reason) {
  if (dragMode == idle || dragMode == onEdge) {
    if (selected.extend) selectHere(row, col, extend, 0, 0);
    else if (collect) selectHere(row, col, extend, 1, 1);
    deselectStale();
    if (extend && !selected.empty()) {
      dragMode = keyBand;
      bandRow = cornerRow = row;
      bandCol = cornerCol = col;
      refresh();
    } else {
      announceCurrentItem(reason);
    }
    refresh();
    return 1;
  }
  if (dragMode != keyBand) return 0;
  if (extend && !selected.empty()) {
    // The caret's cell is the rectangle's moving corner.
    cornerRow = row;
    cornerCol = col;
    refresh();
    return 1;
  }
  finishKeyBand();
  return 1;
}

int DesignArea::finishKeyBand() {
  if (dragMode != keyBand) return 0;
  const IRectangle cells = pulledCells();
  dragMode = idle;
  selectInside(cells, 1);
  return 1;
}

void DesignArea::selectAll() {
  selected.clear();
  // Every visible field, constant and help area; window borders are left
  // out, since deleting a window cannot be undone.
  for (const auto& g : *drawn)
    if (g->visible && (g->isSelectable() || (g->kind == DesignGraphic::helpArea && g->item && isGraphicValid(*g))))
      selected.select(g.get(), false);
  announceCurrentItem(kSelectionChanged);
  refresh();
}

int DesignArea::deselect(const void* key) {
  SelectionEntry* entry = selected.entryFor(key);
  if (!entry) return 0;
  DesignGraphic* g = entry->marked;
  selected.remove(key);
  if (g) {
    g->state = static_cast<unsigned short>(g->state & ~(graphicstate::selected | graphicstate::current));
    drawn->reorder(g);
  }
  repaintGraphic(g, 0);
  return 1;
}

int DesignArea::deselectStale() {
  std::vector<const void*> stale;
  for (const DesignGraphic* g : selected.graphics())
    if (SelectionEntry* e = selected.entryOf(g); e && e->stale) stale.push_back(e->nodeKey);
  if (stale.empty()) return 0;
  const bool wasCurrent = selected.currentEntry() && selected.currentEntry()->stale;
  for (const void* key : stale) deselect(key);
  if (wasCurrent) announceCurrentItem(kSelectionChanged);
  return 1;
}

void DesignArea::deselectAll(int keepFirst) {
  std::vector<const void*> keys;
  for (const DesignGraphic* g : selected.graphics())
    if (!(keepFirst && g == selected.current())) keys.push_back(SelectionEntry::keyOf(*g));
  for (const void* key : keys) deselect(key);
  // A quiet clearing only clears the tool bar's object.
  announceCurrentItem(!keepFirst && quiet ? kSelectionCleared : kSelectionChanged);
  if (!keys.empty()) refreshArea(1);
}

int DesignArea::fits(const DesignGraphic& g, int row, int col) const {
  // A continued-entry field takes its width across and its rows down; any
  // other object its length across one row.
  const auto* text = dynamic_cast<const TextGraphic*>(&g);
  const int lineLength = text ? text->lineLength : 0;
  const int across = lineLength > 0 ? std::min(lineLength, g.length) : g.length;
  const int down = lineLength > 0 && g.length > 0 ? (g.length - 1) / lineLength + 1 : 1;
  // Inside the record's window, when it has one, else on the screen.
  for (const auto& border : *drawn)
    if (border->kind == DesignGraphic::windowBorder && border->record == g.record)
      return row > border->row && row + down - 1 < border->row + border->height - 1 && col > border->col + 1 &&
             col + across - 1 < border->col + border->length - 1;
  if (g.rowOrigin || g.colOrigin) {
    // A subfile inside its control record's window: the control's border.
    for (const auto& border : *drawn)
      if (border->kind == DesignGraphic::windowBorder && border->row == g.rowOrigin)
        return row > border->row && row + down - 1 < border->row + border->height - 1 && col > border->col + 1 &&
               col + across - 1 < border->col + border->length - 1;
  }
  // A text that wraps at the display's edge goes on from its start cell to
  // the next row's start: it fits while its first cell lies on the grid and
  // its last cell before the grid's end. Any other stops at the edge.
  if (text && text->wrapsOver() && lineLength == 0) {
    const long start = long(row - 1) * columns() + col;
    return start >= 1 && start + g.length - 1 <= long(rows()) * columns();
  }
  return row >= 1 && row + down - 1 <= rows() && col >= 1 && col + across - 1 <= columns();
}

DesignArea::Shift DesignArea::wrappedShift(DesignGraphic* g, int dRows, int dColumns) const {
  // A wrapping text moved past a row's end starts on the row below, moved
  // before a row's start on the row above.
  const auto* text = dynamic_cast<const TextGraphic*>(g);
  if (text && text->wrapsOver() && text->lineLength == 0 && columns() > 0) {
    while (g->col + dColumns < 1) {
      dColumns += columns();
      --dRows;
    }
    while (g->col + dColumns > columns()) {
      dColumns -= columns();
      ++dRows;
    }
  }
  return {g, dRows, dColumns};
}

short DesignArea::checkMove(const DesignGraphic& g, int dRows, int dColumns, int length, const int* other) const {
  if (!page.model() || !g.item || !g.record) return 0;
  const bool printer = page.model()->isPrinter();
  auto* field = static_cast<ND_Field*>(g.item);
  _ROWCOL pos[2] = {};
  QryFldAllRC(DDSModel::filePtr(), field, pos);
  // Every display size the file defines moves by the offset, unless moves
  // are kept to the size shown; a printed page has one size.
  const unsigned short dsz = DesignModel::displaySize();
  const int allSizes = printer || Settings::moveInCurrentDisplaySizeOnly() ? 0 : 1;
  for (unsigned short i = 0; i < 2; ++i)
    if (allSizes || i == dsz) {
      const bool own = other && i != dsz;
      pos[i].row = static_cast<uint16_t>(std::max(0, int(pos[i].row) + (own ? other[0] : dRows)));
      pos[i].col = static_cast<uint16_t>(std::max(0, int(pos[i].col) + (own ? other[1] : dColumns)));
    }
  // The check walks the page's lines from the one given (a printed field's
  // line and the page's bounds are only tested with one): the target line,
  // else, past the last one, the field's own.
  ND_Line* line = page.model()->findLine(g.row + dRows);
  if (!line) line = page.model()->findLine(g.row);
  const short result = VfyFldPos(line, g.record, field, pos, static_cast<unsigned short>(length), 1, 0, dsz,
                                 allSizes, 1);
  if (printer) return result;
  // An overlap is allowed with a warning sound, and so is a change of
  // order, unless the move keeps to one of two display sizes: the fields
  // would then stand in another order on each size, which DDS refuses.
  int defined[2] = {0, 0};
  QryFilDSZs(DDSModel::filePtr(), defined);
  const bool oneOfTwo = !allSizes && defined[0] && defined[1];
  if (result == VFP_OVERLAP || (result == VFP_ORDER && !oneOfTwo)) {
    makeSound(informationSound);
    return 0;
  }
  return result;
}

int DesignArea::subfileFits(const DesignGraphic& g, int dRows) const {
  if (!g.record || dRows <= 0) return 1;
  RecordNode node(g.record);
  ND_Record* control = node.isSFL() ? node.relatedSFLCTL() : nullptr;
  if (!control) return 1;
  // One page of the subfile: SFLPAG records of the subfile record's rows,
  // the moved field's row included, from the first row its fields take
  // after the move (a field moved below the others takes the record's first
  // row with it); the page may end on the display's last row.
  const unsigned short dsz = DesignModel::displaySize();
  WindowGeometry geometry;
  windowGeometry(control, geometry);
  const int perPage = std::max<int>(1, geometry.page[dsz]);
  int first = 0, last = 0;
  for (void* f = QryFirst(g.record, NT_FIELD); f; f = QryNxt(f)) {
    int r = static_cast<int>(FieldNode(static_cast<ND_Field*>(f)).row(dsz));
    if (f == g.item) r += dRows;
    if (r <= 0) continue;
    first = first ? std::min(first, r) : r;
    last = std::max(last, r);
  }
  if (!first) return 1;
  return g.rowOrigin + first + perPage * (last - first + 1) - 1 <= rows() ? 1 : 0;
}

void DesignArea::shiftFieldPosition(ND_Field* field, const DesignGraphic& shownAt, int rows, int columns,
                                    int otherSizeOnly) {
  if (!otherSizeOnly) shiftInShownSize(field, shownAt, rows, columns);
  shiftInOtherSize(field, rows, columns);
}

void DesignArea::shiftInShownSize(ND_Field* field, const DesignGraphic& shownAt, int rows, int columns) {
  FieldNode node(field);
  const bool printer = page.model() && page.model()->isPrinter();
  const unsigned short shown = DesignModel::displaySize();
  {
    // Where it is drawn, in the size shown.
    // A printed field takes the line in page of the line it goes to.
    const ND_Line* to = printer ? lineOfTextAndColumn(shownAt.textItem, static_cast<short>(rows), 1) : nullptr;
    const int row = to ? to->lineInPage : shownAt.row + rows - shownAt.rowOrigin;
    if (rows) node.setRow(static_cast<unsigned>(row), shown, 0);
    const int column = shownAt.col + columns - shownAt.colOrigin;
    if (columns && printer && QryPrtRelGap(field)) {
      // A printed "+n" keeps its gap behind the field before it; moved in
      // front of that field's end it takes the position itself.
      const short gap = QryPrtGapBefore(field, static_cast<short>(column));
      if (gap < 0) field->posMarks[0].colMark = '=';
      node.setColumn(static_cast<unsigned>(gap < 0 ? column : gap), 0, 0);
    } else if (columns) {
      node.setColumn(static_cast<unsigned>(column), printer ? 0 : shown, 0);
    }
  }
  announceMove(field, changeid::kFieldMoved, rows, columns, printer ? 0 : shown);
}

void DesignArea::announceMove(ND_Field* field, unsigned short change, int rows, int columns, unsigned short size) {
  if (!rows && !columns) return;
  // One notice of the field carries the whole move; a printed record whose
  // fields follow one another tells its own followers too.
  FieldMovedInfo moved(static_cast<short>(rows), static_cast<short>(columns), size, 0);
  FieldNode(field).notifyWithData(change, &moved, 1);
  if (field->fieldRecord && page.model() && page.model()->isPrinter() && RecordNode(field->fieldRecord).isRelativePRTF())
    RecordNode(field->fieldRecord).notifyWithData(changeid::kFieldMoved, field, 1);
}

char DesignArea::placeQualifier(const ND_Field* field, unsigned short size) {
  const unsigned i = size ? 1 : 0;
  return field->posMarks[i].colMark == '+' || field->relColumn[i] > 0 ? '+' : '=';
}

void DesignArea::storePlace(ND_Field* field, char qualifier) {
  // A printed field's "+n" column holds its gap itself: it keeps its own way.
  if (!field || !field->fieldRecord || (page.model() && page.model()->isPrinter())) return;
  _ROWCOL pos[2];
  for (int i = 0; i < 2; ++i)
    pos[i] = {static_cast<uint16_t>(std::max<int16_t>(field->row[i], 0)),
              static_cast<uint16_t>(std::max<int16_t>(field->col[i], 0))};
  SetFldPos(DDSModel::filePtr(), field->fieldRecord, field, pos, qualifier);
}

void DesignArea::shiftInOtherSize(ND_Field* field, int rows, int columns) {
  FieldNode node(field);
  const bool printer = page.model() && page.model()->isPrinter();
  const unsigned short shown = DesignModel::displaySize();
  // The file's other display size follows by the offset, unless moves are
  // kept to the size shown; a size the field has no place in keeps none.
  int defined[2] = {0, 0};
  if (printer || Settings::moveInCurrentDisplaySizeOnly()) return;
  QryFilDSZs(DDSModel::filePtr(), defined);
  const unsigned short other = static_cast<unsigned short>(1 - shown);
  if (!defined[other] || !node.row(other) || !node.column(other)) return;
  const int fromRow = int(node.row(other)), fromColumn = int(node.column(other));
  if (rows) node.setRow(static_cast<unsigned>(std::max(1, fromRow + rows)), other, 0);
  if (columns) node.setColumn(static_cast<unsigned>(std::max(1, fromColumn + columns)), other, 0);
  announceMove(field, changeid::kFieldMoved, int(node.row(other)) - fromRow, int(node.column(other)) - fromColumn, other);
}

namespace {
// A field's place as stored, with its change marks and its record's, so
// that a move taken back leaves the source as it was.
struct StoredPlace {
  ND_Field* field = nullptr;
  int16_t row[2] = {}, col[2] = {};
  ND_PosMarks marks[2] = {};
  uint8_t miscMarks = 0;
  uint8_t recordChanged = 0;
  static StoredPlace of(ND_Field* f) {
    StoredPlace p;
    p.field = f;
    std::copy(std::begin(f->row), std::end(f->row), p.row);
    std::copy(std::begin(f->col), std::end(f->col), p.col);
    std::copy(std::begin(f->posMarks), std::end(f->posMarks), p.marks);
    p.miscMarks = f->miscMarks;
    p.recordChanged = f->fieldRecord ? f->fieldRecord->recChanged : 0;
    return p;
  }
  void restore() const {
    std::copy(std::begin(row), std::end(row), field->row);
    std::copy(std::begin(col), std::end(col), field->col);
    std::copy(std::begin(marks), std::end(marks), field->posMarks);
    field->miscMarks = miscMarks;
    if (!field->fieldRecord) return;
    ChnFld(DDSModel::filePtr(), field->fieldRecord, field);
    field->fieldRecord->recChanged = recordChanged;
  }
};
}  // namespace

int DesignArea::shiftFields(const std::vector<Shift>& shifts) {
  // The fields that move together are passed over by one another's checks:
  // none collides with the old place of another; each keeps its own mark.
  std::vector<std::pair<ND_Field*, bool>> marks;
  for (const Shift& m : shifts)
    if (auto* field = static_cast<ND_Field*>(m.graphic->item)) {
      marks.emplace_back(field, (field->layoutFlags & FLF_VFY_SKIP) != 0);
      SkipFld(field, 1);
    }
  const int allowed = shiftsAllowed(shifts);
  for (const auto& [field, skipped] : marks) SkipFld(field, skipped ? 1 : 0);
  if (!allowed) return 0;
  const bool printer = page.model() && page.model()->isPrinter();
  // Each moved field's undo entry and stored place before the move, and for
  // a printed field that changes lines the row it is to be drawn on.
  std::vector<std::unique_ptr<PositionUndo>> before;
  std::vector<StoredPlace> stored;
  // Where a printed item stands: its page and line there, and its column.
  const auto printedAt = [](const DesignGraphic& g, int rows) {
    const ND_Line* line = lineOfTextAndColumn(g.textItem, static_cast<short>(rows), 1);
    return line ? std::tuple<int, int, int>{line->page, line->lineInPage, g.col} : std::tuple<int, int, int>{0, 0, 0};
  };
  std::vector<std::pair<ND_Field*, std::tuple<int, int, int>>> landings;
  // The moved fields with the column kind each is stored with, known before
  // any moves: all are stored once all stand where they go.
  std::vector<std::pair<ND_Field*, char>> places;
  const unsigned short shown = DesignModel::displaySize();
  for (const Shift& m : shifts) {
    if (!m.rows && !m.columns && !(m.ownOther && (m.otherRows || m.otherColumns))) continue;
    auto* field = static_cast<ND_Field*>(m.graphic->item);
    before.push_back(std::make_unique<PositionUndo>(field));
    stored.push_back(StoredPlace::of(field));
    places.emplace_back(field, m.qualifier ? m.qualifier : placeQualifier(field, shown));
    if (printer && m.rows) landings.emplace_back(field, printedAt(*m.graphic, m.rows));
    if (!m.ownOther) {
      shiftFieldPosition(field, *m.graphic, m.rows, m.columns);
      continue;
    }
    if (m.rows || m.columns) shiftInShownSize(field, *m.graphic, m.rows, m.columns);
    shiftInOtherSize(field, m.otherRows, m.otherColumns);
  }
  for (const auto& [field, qualifier] : places) storePlace(field, qualifier);
  const auto others = [&] {
    std::vector<std::pair<const void*, std::tuple<int, int, int>>> drawn;
    for (const auto& g : graphics())
      if (g->item && std::none_of(before.begin(), before.end(), [&](const auto& u) { return u->node() == g->item; }))
        drawn.emplace_back(g->item, printedAt(*g, 0));
    std::sort(drawn.begin(), drawn.end());
    return drawn;
  };
  const auto othersBefore = landings.empty() ? decltype(others()){} : others();
  layout();
  // A printed field prints in its record's order on its record's page: a
  // line that order or page does not reach would put it, or the fields that
  // follow it, somewhere else, so such a move is taken back.
  const auto landed = [&] {
    for (const auto& [field, at] : landings) {
      const DesignGraphic* drawn = graphicOf(field);
      if (!drawn || std::get<0>(printedAt(*drawn, 0)) != std::get<0>(at) ||
          std::get<1>(printedAt(*drawn, 0)) != std::get<1>(at))
        return false;
    }
    return landings.empty() || others() == othersBefore;
  };
  if (!landed()) {
    for (const StoredPlace& place : stored) place.restore();
    layout();
    makeSound(informationSound);
    return 0;
  }
  UndoStack& undo = CommonView::undoStack;
  undo.beginChain(1);
  for (auto& position : before) undo.addUndo(position.release());
  undo.endChain();
  CommonView::enableUndoButton(1);
  return 1;
}

int DesignArea::copyFields(const std::vector<Shift>& shifts) {
  if (shifts.empty() || !shiftsAllowed(shifts)) return 0;
  const bool printer = page.model() && page.model()->isPrinter();
  // A printed copy takes its original's line.
  if (printer && std::any_of(shifts.begin(), shifts.end(), [](const Shift& m) { return m.rows != 0; })) {
    makeSound(informationSound);
    return 0;
  }
  const unsigned short dsz = DesignModel::displaySize();
  UndoStack& undo = CommonView::undoStack;
  std::vector<void*> copies;
  undo.beginChain(1);
  for (const Shift& m : shifts) {
    auto* copy = reinterpret_cast<ND_Field*>(AnyNode(static_cast<anynode*>(m.graphic->item)).duplicate(1, nullptr));
    if (!copy) continue;
    undo.addUndo(new CreationUndo(copy, m.graphic->record));
    FieldNode node(copy);
    node.setRow(static_cast<unsigned>(m.graphic->row + m.rows - m.graphic->rowOrigin), dsz, 1);
    node.setColumn(static_cast<unsigned>(m.graphic->col + m.columns - m.graphic->colOrigin), printer ? 0 : dsz, 1);
    // In the file's other display size the copy stands where the original
    // stands there, moved by the same offset.
    shiftFieldPosition(copy, *m.graphic, m.rows, m.columns, 1);
    storePlace(copy, placeQualifier(copy, dsz));
    copies.push_back(copy);
  }
  undo.endChain();
  CommonView::enableUndoButton(1);
  // The copies are the selection now.
  selected.clear();
  layout();
  for (void* copy : copies)
    if (DesignGraphic* g = graphicOf(copy)) selected.select(g, false);
  announceCurrentItem(kSelectionChanged);
  return copies.empty() ? 0 : 1;
}

int DesignAreaPRTF::checkGraphicChange(const DesignGraphic& g, int rows, bool tell) const {
  if (!rows) return 0;
  // A printed item may go to another line of the page when the line is
  // there, does not start a page and a record prints on it.
  const ND_Line* to = lineOfTextAndColumn(g.textItem, static_cast<short>(rows), 1);
  if (!to || (to->lineFlags & LNF_NEW_PAGE)) {
    if (tell) makeSound(informationSound);
    return kLineRefused;
  }
  if (!to->firstRecordItem) {
    if (tell) showDesignerMessage(msgid::kNoRecordOnLine);
    return kNoRecordOnTarget;
  }
  return 0;
}

int DesignArea::shiftsAllowed(const std::vector<Shift>& shifts) const {
  const bool printer = page.model() && page.model()->isPrinter();
  if (!printer)
    for (const Shift& m : shifts)
      if (!subfileFits(*m.graphic, m.rows)) {
        showDesignerMessage(kMsgSubfileDoesNotFit);
        makeSound(informationSound);
        return 0;
      }
  for (const Shift& m : shifts) {
    if (checkGraphicChange(*m.graphic, m.rows, true)) return 0;
    auto onGrid = [&] { return fits(*m.graphic, m.graphic->row + m.rows, m.graphic->col + m.columns) != 0; };
    auto verified = [&] {
      return checkMove(*m.graphic, m.rows, m.columns, m.graphic->length,
                       m.ownOther ? std::array<int, 2>{m.otherRows, m.otherColumns}.data() : nullptr) == 0;
    };
    // A printed field's check tells why a move off the page is refused; the
    // grid's test after it keeps the field's end on the page.
    if (printer ? !verified() || !onGrid() : !onGrid() || !verified()) {
      makeSound(informationSound);
      return 0;
    }
  }
  return 1;
}

int DesignArea::finishDrag(unsigned long command) {
  const int dr = transferDr, dc = transferDc;
  transferDr = transferDc = 0;
  dragMode = idle;
  if (command == kTransferCancel || (!dr && !dc)) {
    refresh();
    return 1;
  }
  const int row = caretRow() + dr, col = caretCol() + dc;
  if (command != kTransferCopy) {
    const int done = moveSelection(dr, dc);
    if (done) moveCaret(row, col);
    return done;
  }
  std::vector<Shift> shifts;
  // Help areas are copied by the model, each kept on the screen.
  std::vector<anynode*> helps;
  for (DesignGraphic* g : selected.graphics()) {
    if (g->isSelectable()) shifts.push_back(wrappedShift(g, dr, dc));
    else if (g->item && g->kind == DesignGraphic::helpArea) {
      if (!onScreen(*g, dr, dc)) return refuseAtCaret();
      helps.push_back(static_cast<anynode*>(g->item));
    }
  }
  int done = shifts.empty() ? 0 : copyFields(shifts);
  if (!shifts.empty() && !done) return 0;
  std::vector<anynode*> copies;
  for (anynode* help : helps)
    if (anynode* copy = DesignModel::placeObject(help, static_cast<short>(dr), static_cast<short>(dc)))
      copies.push_back(copy);
  if (!copies.empty()) {
    // The copies join the copied fields as the selection.
    if (shifts.empty()) selected.clear();
    layout();
    for (anynode* copy : copies)
      for (const auto& g : *drawn)
        if (g->item == copy && g->kind == DesignGraphic::helpArea) selected.select(g.get(), false);
    announceCurrentItem(kSelectionChanged);
    done = 1;
  }
  if (done) moveCaret(row, col);
  return done;
}

int DesignArea::onScreen(const DesignGraphic& g, int dRows, int dColumns) const {
  return g.row + dRows >= 1 && g.col + dColumns >= 1 && g.row + g.height - 1 + dRows <= rows() &&
                 g.col + g.length - 1 + dColumns <= columns()
             ? 1
             : 0;
}

int DesignArea::moveSelection(int dRows, int dColumns) {
  if (editor.graphic) endPendingEdit();
  std::vector<Shift> shifts;
  // Help areas and windows move through the model, staying on the screen.
  std::vector<anynode*> frames;
  for (DesignGraphic* g : selected.graphics()) {
    if (g->isSelectable()) shifts.push_back(wrappedShift(g, dRows, dColumns));
    else if (g->item && (g->kind == DesignGraphic::helpArea || g->kind == DesignGraphic::windowBorder)) {
      if (!onScreen(*g, dRows, dColumns)) return refuseAtCaret();
      frames.push_back(static_cast<anynode*>(g->item));
    }
  }
  if ((shifts.empty() && frames.empty()) || (dRows == 0 && dColumns == 0)) return 0;
  if (!shifts.empty() && !shiftFields(shifts)) return 0;
  if (frames.empty()) return 1;
  UndoStack& undo = CommonView::undoStack;
  undo.beginChain(1);
  for (anynode* frame : frames)
    if (DesignModel::moveObject(frame, static_cast<short>(dRows), static_cast<short>(dColumns), 0, 0))
      undo.addUndo(new FrameMoveUndo(frame, static_cast<short>(dRows), static_cast<short>(dColumns)));
  undo.endChain();
  CommonView::enableUndoButton(1);
  layout();
  refresh();
  return 1;
}

unsigned short columnsBetweenText(_ROWCOL a, _ROWCOL b, unsigned short first, unsigned short last) {
  if (a.row == b.row) return static_cast<unsigned short>(b.col - a.col - 1);
  return static_cast<unsigned short>((last - a.col) + (b.row - a.row - 1) * (last - first + 1) + (b.col - first));
}

int DesignArea::centreSelected() { return alignSelected(centre); }

namespace {
// A field's first and last cell in one display size, in the record's own
// rows and columns; a continued-entry field ends on its first row.
struct FieldSpan {
  _ROWCOL start{}, end{};
};

FieldSpan spanIn(const DesignGraphic& g, unsigned short size, bool printer) {
  FieldSpan span;
  if (printer) {
    // A printed item's row is the number of its line.
    span.start = {static_cast<uint16_t>(g.row), static_cast<uint16_t>(g.col)};
    span.end = {static_cast<uint16_t>(g.row), static_cast<uint16_t>(g.col + g.length - 1)};
    return span;
  }
  QryFldRC(DDSModel::filePtr(), g.item, size, &span.start, &span.end);
  const auto* text = dynamic_cast<const TextGraphic*>(&g);
  if (text && text->lineLength > 0)
    span.end = {span.start.row, static_cast<uint16_t>(span.start.col + std::min(text->lineLength, g.length) - 1)};
  return span;
}

bool endsLater(_ROWCOL a, _ROWCOL b) { return a.row != b.row ? a.row > b.row : a.col > b.col; }
}  // namespace

void DesignArea::endEditAtCaret() {
  if (!editor.graphic) return;
  endPendingEdit();
  selectAtPoint(caretRow(), caretCol(), 0);
}

int DesignArea::alignSelected(Align kind) {
  endEditAtCaret();
  std::vector<DesignGraphic*> fields;
  for (DesignGraphic* g : selected.graphics())
    if (g->isSelectable()) fields.push_back(g);
  if (fields.empty() || (kind != centre && fields.size() < 2)) return 0;
  const bool printer = page.model() && page.model()->isPrinter();
  DesignGraphic* anchor = fields.front();
  ND_Record* record = page.model() ? page.model()->currentRecord() : nullptr;
  if (!record) record = anchor->record;
  // The sizes: the one shown first, then the file's other one unless moves
  // are kept to the size shown (a printer file has one).
  const unsigned short shown = printer ? 0 : DesignModel::displaySize();
  std::vector<unsigned short> sizes{shown};
  int defined[2] = {0, 0};
  if (!printer) QryFilDSZs(DDSModel::filePtr(), defined);
  if (!printer && !Settings::moveInCurrentDisplaySizeOnly() && defined[0] && defined[1])
    sizes.push_back(static_cast<unsigned short>(1 - shown));
  // Per size and field: the shift of the row the field starts on.
  std::vector<std::vector<int>> shifts(sizes.size(), std::vector<int>(fields.size(), 0));
  bool anyShift = false;
  for (size_t s = 0; s < sizes.size(); ++s) {
    const unsigned short size = sizes[s];
    // The reference: the record's window, else the whole screen or page,
    // in the record's own columns.
    int first = 1, width = columns();
    if (!printer) {
      _ROWCOL limits{};
      QryFilDSZLimits(DDSModel::filePtr(), size, &limits);
      if (limits.col) width = limits.col;
      _wdw_info_ window{};
      ND_Record* owner = record;
      if (RecordNode node(record); node.isSFL() && node.relatedSFLCTL()) owner = node.relatedSFLCTL();
      if (QryWdwInfo(owner, &window, size) != 0 && window.wdwPositions > 0) width = window.wdwPositions;
    }
    const int last = first + width - 1;
    std::vector<FieldSpan> spans;
    for (DesignGraphic* g : fields) spans.push_back(spanIn(*g, size, printer));
    const FieldSpan anchorSpan = spans.front();
    // Per row: the smallest start and the latest end of its selected fields.
    struct RowExtent {
      int row;
      _ROWCOL start, end;
      int shift = 0;
    };
    std::vector<RowExtent> table;
    for (const FieldSpan& span : spans) {
      if (!span.start.row || !span.start.col) continue;  // no place in this size
      auto at = std::find_if(table.begin(), table.end(), [&](const RowExtent& e) { return e.row == span.start.row; });
      if (at == table.end()) {
        table.push_back({span.start.row, span.start, span.end});
        continue;
      }
      if (span.start.col < at->start.col) at->start = span.start;
      if (endsLater(span.end, at->end)) at->end = span.end;
    }
    std::sort(table.begin(), table.end(), [](const RowExtent& a, const RowExtent& b) { return a.row < b.row; });
    bool fitsAll = true;
    for (RowExtent& e : table) {
      if (kind == centre || kind == alignCentreOnAnchor) {
        const int occupied = columnsBetweenText(e.start, e.end, static_cast<unsigned short>(first),
                                                static_cast<unsigned short>(last)) + 2;
        if (occupied > width) {
          showDesignerMessage(kMsgRowDoesNotFit, {IString(e.row).str().c_str()});
          makeSound(informationSound);
          fitsAll = false;
          continue;
        }
        const int refFirst = kind == centre ? first : anchorSpan.start.col;
        const int refWidth = kind == centre ? width : columnsBetweenText(anchorSpan.start, anchorSpan.end,
                                                                          static_cast<unsigned short>(first),
                                                                          static_cast<unsigned short>(last)) + 2;
        e.shift = refFirst + (refWidth - occupied) / 2 - e.start.col;
        if (kind == alignCentreOnAnchor && e.row == anchorSpan.start.row) e.shift = 0;
      } else if (e.row == anchorSpan.start.row) {
        e.shift = 0;
      } else if (kind == alignLeft) {
        e.shift = anchorSpan.start.col - e.start.col;
      } else if (kind == alignRight) {
        e.shift = anchorSpan.end.col - e.end.col;
      } else {
        e.shift = anchorSpan.start.row - e.row;
      }
      if (e.shift) anyShift = true;
    }
    if (!fitsAll) {
      anyShift = false;
      break;
    }
    for (size_t i = 0; i < fields.size(); ++i) {
      auto at = std::find_if(table.begin(), table.end(),
                             [&](const RowExtent& e) { return e.row == spans[i].start.row; });
      if (at != table.end()) shifts[s][i] = at->shift;
    }
    // Nothing to move in the size shown: the other size is not looked at.
    if (!anyShift) break;
  }
  // The fields' graphics are made anew by a move: their nodes are kept.
  std::vector<void*> items;
  for (DesignGraphic* g : fields) items.push_back(g->item);
  int done = 0;
  if (anyShift) {
    // Each row's fields move by its shift, in rows for the row alignment.
    std::vector<Shift> moves;
    for (size_t i = 0; i < fields.size(); ++i) {
      const int here = shifts[0][i];
      // A field in place in the size shown moves in no size.
      if (!here) continue;
      Shift m{fields[i], kind == alignRow ? here : 0, kind == alignRow ? 0 : here};
      m.qualifier = '=';
      if (sizes.size() > 1) {
        m.ownOther = true;
        m.otherRows = kind == alignRow ? shifts[1][i] : 0;
        m.otherColumns = kind == alignRow ? 0 : shifts[1][i];
      }
      moves.push_back(m);
    }
    done = shiftFields(moves);
  }
  // The fields are checked again from now on, whatever came of it.
  for (void* item : items) SkipFld(item, 0);
  return done;
}

namespace {
// A printed double-byte field (graphic, or of data type O) prints in no
// colour and is not highlighted.
bool printedDoubleByte(const ND_Field* field) {
  return DDSModel::isPRTF() && (field->fieldKind == FT_GRAPHIC || (field->fldFlags2 & FF2_GRAPHIC_LITERAL) ||
                                field->fieldShiftChar == 'O');
}
}  // namespace

int DesignArea::colourSelected(short color) {
  if (editor.graphic) endPendingEdit();
  int all = 1, any = 0;
  for (DesignGraphic* g : selected.graphics())
    if (g->isSelectable()) {
      any = 1;
      if (printedDoubleByte(static_cast<ND_Field*>(g->item))) continue;
      if (!fieldstyle::setColor(static_cast<ND_Field*>(g->item), g->color, color)) all = 0;
    }
  if (!any || !all) makeSound(informationSound);
  layout();
  return any && all;
}

int DesignArea::attributeSelected(unsigned short bit, int on) {
  if (editor.graphic) endPendingEdit();
  int all = 1, any = 0;
  for (DesignGraphic* g : selected.graphics())
    if (g->isSelectable()) {
      any = 1;
      if (bit == designattr::HI && printedDoubleByte(static_cast<ND_Field*>(g->item))) continue;
      if (!fieldstyle::setAttribute(static_cast<ND_Field*>(g->item), g->attributes, bit, on)) all = 0;
    }
  if (!any || !all) makeSound(informationSound);
  layout();
  return any && all;
}

// The colour and attribute commands of the page and the tool bar: a field
// being typed over takes its text first and becomes the one selected.
int DesignArea::applyColourToSelection(short color) {
  if (editor.graphic) {
    endPendingEdit();
    selectAtPoint(caretRow(), caretCol(), 0);
  }
  return colourSelected(color);
}

int DesignArea::setSelectedAttribute(unsigned short bit, int on) {
  if (editor.graphic) {
    endPendingEdit();
    selectAtPoint(caretRow(), caretCol(), 0);
  }
  return attributeSelected(bit, on);
}

void DesignArea::showSelectionProperties() {
  // The properties window takes over: the selection's notices rest until
  // the next press.
  quiet = 1;
  if (editor.graphic) endPendingEdit();
  DesignModel* model = page.model();
  if (DesignGraphic* first = selected.current()) {
    if (first->item && first->kind != DesignGraphic::sample) showProperties(static_cast<anynode*>(first->item), 0);
  } else if (model && model->currentRecord()) {
    showProperties(reinterpret_cast<anynode*>(model->currentRecord()), 0);
  } else if (model) {
    showProperties(reinterpret_cast<anynode*>(static_cast<ND_Group*>(model->groupNode())), 0);
  }
}

int DesignArea::offsetSelection() {
  if (editor.graphic) endPendingEdit();
  auto fitsAll = [this](int dr, int dc) {
    bool any = false;
    for (DesignGraphic* g : selected.graphics()) {
      if (!g->isSelectable()) continue;
      any = true;
      if (!fits(*g, g->row + dr, g->col + dc) || checkGraphicChange(*g, dr, false) || checkMove(*g, dr, dc, g->length) != 0)
        return false;
    }
    return any;
  };
  // One cell down and right; at the right edge down and left, at both edges
  // straight down or up; elsewhere up and right, or right.
  std::vector<std::pair<int, int>> tries{{1, 1}};
  if (!fitsAll(0, 1)) {
    tries.push_back({1, -1});
    if (!fitsAll(0, -1)) tries.insert(tries.end(), {{1, 0}, {-1, 0}});
    else tries.insert(tries.end(), {{-1, -1}, {0, -1}});
  } else {
    tries.insert(tries.end(), {{-1, 1}, {0, 1}});
  }
  for (const auto& [dr, dc] : tries)
    if (fitsAll(dr, dc)) return moveSelection(dr, dc);
  makeSound(informationSound);
  return 0;
}

int DesignArea::spreadSelected() {
  endEditAtCaret();
  DesignModel* model = page.model();
  ND_Record* record = model ? model->currentRecord() : nullptr;
  if (!record) return 0;
  const bool printer = model->isPrinter();
  const unsigned short shown = DesignModel::displaySize();
  // The sizes to change: the one shown first, then the file's other one.
  std::vector<unsigned short> sizes{shown};
  int defined[2] = {0, 0};
  QryFilDSZs(DDSModel::filePtr(), defined);
  if (!printer && !Settings::moveInCurrentDisplaySizeOnly() && defined[1 - shown]) sizes.push_back(1 - shown);
  std::vector<DesignGraphic*> fields;
  for (DesignGraphic* g : selected.graphics())
    if (g->isSelectable() && g->record == record) fields.push_back(g);
  UndoStack& undo = CommonView::undoStack;
  int moved = 0;
  undo.beginChain(1);
  for (unsigned short size : sizes) {
    // The width: the record's window, else the screen or page.
    int width = size == shown ? columns() : int(RCSize[size].col);
    _wdw_info_ window{};
    if (!printer && QryWdwInfo(record, &window, size) != 0 && window.wdwPositions > 0) width = window.wdwPositions;
    int sum = 0;
    for (DesignGraphic* g : fields) sum += g->length;
    if (sum > width) {
      showDesignerMessage(kMsgSpreadTooWide);
      makeSound(informationSound);
      break;
    }
    if (fields.empty()) {
      showDesignerMessage(kMsgNothingToSpread);
      makeSound(informationSound);
      break;
    }
    const int count = int(fields.size());
    const int gap = (width - sum) / (count + 1), rest = (width - sum) % (count + 1);
    std::vector<DesignGraphic*> byColumn = fields;
    std::sort(byColumn.begin(), byColumn.end(), [size](DesignGraphic* a, DesignGraphic* b) {
      return FieldNode(static_cast<ND_Field*>(a->item)).column(size) <
             FieldNode(static_cast<ND_Field*>(b->item)).column(size);
    });
    // From the rightmost field leftwards, each a gap left of the next.
    int at = width - rest / 2 + 1;
    bool stopped = false;
    for (auto it = byColumn.rbegin(); it != byColumn.rend(); ++it) {
      at -= (*it)->length + gap;
      auto* field = static_cast<ND_Field*>((*it)->item);
      FieldNode node(field);
      const int old = int(node.column(size));
      if (at == old) continue;
      if (size == shown && checkMove(**it, 0, at - old, (*it)->length) != 0) {
        makeSound(informationSound);
        stopped = true;
        break;
      }
      undo.addUndo(new PositionUndo(field));
      const char qualifier = placeQualifier(field, size);
      node.setColumn(unsigned(at), printer ? 0 : size, 1);
      storePlace(field, qualifier);
      ++moved;
    }
    if (stopped) break;
  }
  undo.endChain();
  if (moved) CommonView::enableUndoButton(1);
  layout();
  return moved ? 1 : 0;
}
