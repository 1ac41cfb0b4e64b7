#include "forms/formclient/design/designpage.h"

#include <algorithm>
#include <cctype>

#include "forms/formclient/design/convert.h"
#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formmodel/constants.h"
#include "forms/formmodel/designermessages.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/undostack.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/classlib/gui/imenu.h"

namespace {

// The row of an alignment that does not fit its window or screen.
constexpr unsigned kMsgRowDoesNotFit = 24351;

ND_Keyword* findKeyword(ND_Keyword* first, tokens token) {
  const unsigned short mapped = MapKwdID(DDSModel::filePtr(), token);
  for (ND_Keyword* k = first; k; k = k->next)
    if (k->token == mapped) return k;
  return nullptr;
}

// The first numeric parameter of a keyword, or 0.
int numberOf(ND_Keyword* keyword) {
  return keyword && keyword->firstParm && !QryParmIsText(keyword->firstParm)
             ? static_cast<int>(keyword->firstParm->parmValue.num32)
             : 0;
}

// The colour and display attributes a field shows under the record's
// named indicators: every COLOR and DSPATR whose condition holds.
void drawingStyle(ND_Field* field, GroupRecordNode& entry, short& color, unsigned short& attributes) {
  color = designcolor::defaultColor;
  attributes = 0;
  const unsigned short colorToken = MapKwdID(DDSModel::filePtr(), TK_COLOR);
  const unsigned short attrToken = MapKwdID(DDSModel::filePtr(), TK_DSPATR);
  for (ND_Keyword* k = field->fieldKeywords; k; k = k->next) {
    if (k->token != colorToken && k->token != attrToken) continue;
    if (entry.record() && entry.isKeywordConditionedOn(k) == 0) continue;
    KeywordNode node(k);
    if (k->token == colorToken) {
      const short code = node.colorParm();
      if (code != designcolor::defaultColor && color == designcolor::defaultColor) color = code;
    } else {
      attributes |= node.dspatrParm();
    }
  }
}

IColor screenColor(short code, bool printer) {
  if (printer) return code == designcolor::red ? IColor(200, 0, 0) : IColor(0, 0, 0);
  switch (code) {
    case designcolor::blue: return IColor(80, 120, 255);
    case designcolor::red: return IColor(255, 60, 60);
    case designcolor::pink: return IColor(255, 120, 200);
    case designcolor::turquoise: return IColor(64, 224, 208);
    case designcolor::yellow: return IColor(255, 255, 0);
    case designcolor::white: case designcolor::neutral: return IColor(255, 255, 255);
    default: return IColor(0, 220, 0);
  }
}

// What a field shows: a constant its text; a named field its own sample
// text when it has one, else a run of its usage's placeholder (I, O, B for
// characters; 3, 6, 9 for digits) as long as the field.
std::string sampleOf(FieldNode& node) {
  std::string text;
  if (node.isUnnamedConstantField()) {
    // The DFT text, else the keyword that makes the constant (DATE, TIME,
    // PAGNBR ...).
    text = constantText(static_cast<ND_Field*>(node));
    if (!text.empty()) return text;
    auto* first = static_cast<ND_Keyword*>(QryFirst(node.pnode(), NT_KEYWORD));
    text = first ? KeywordNode(first).name().str() : std::string();
    return text.empty() ? std::string(" ") : text;
  }
  text = node.sampleText().str();
  if (text.find_first_not_of(' ') != std::string::npos) return text;
  const char usage = node.fieldUsage();
  const bool numeric = fieldkind::decimal(node.fieldType());
  const char fill = numeric ? (usage == 'I' ? '3' : usage == 'O' ? '6' : '9')
                            : (usage == 'I' ? 'I' : usage == 'O' ? 'O' : 'B');
  const unsigned length = std::max(1u, node.length());
  text.assign(length, fill);
  if (numeric && node.decimals() > 0 && node.decimals() < length)
    text.insert(length - node.decimals(), 1, DDSModel::queryDecimalSymbol() == ',' ? ',' : '.');
  return text;
}

// The graphic of a field or constant at a cell; a sample instance shows
// the field but stands for no model record.
std::unique_ptr<DesignGraphic> fieldGraphic(ND_Field* field, ND_Record* record, GroupRecordNode& entry, int row,
                                            int col, bool sample) {
  FieldNode node(field);
  auto g = std::make_unique<DesignGraphic>();
  g->item = sample ? nullptr : field;
  g->record = record;
  g->kind = sample ? DesignGraphic::sample
                   : (node.isUnnamedConstantField() ? DesignGraphic::constant : DesignGraphic::field);
  g->row = row;
  g->col = col;
  g->text = IString(sampleOf(node));
  g->length = static_cast<int>(g->text.str().size());
  drawingStyle(field, entry, g->color, g->attributes);
  return g;
}

}  // namespace

// ---- selection ---------------------------------------------------------------------------

int SelectList::isSelected(const DesignGraphic* g) const {
  return std::find(list.begin(), list.end(), g) != list.end() ? 1 : 0;
}
void SelectList::add(DesignGraphic* g) {
  if (g && !isSelected(g)) list.push_back(g);
}
void SelectList::remove(DesignGraphic* g) { list.erase(std::remove(list.begin(), list.end(), g), list.end()); }
std::vector<void*> SelectList::items() const {
  std::vector<void*> out;
  for (const DesignGraphic* g : list) out.push_back(g->item);
  return out;
}

void showInFrame(const IException& e) {
  CommonView::displayFrameMessage(IString(CommonView::MessageIdTextFromId(e.errorId()).str() + ": " + e.text()));
}

// ---- undo of a move ----------------------------------------------------------------------

PositionUndo::PositionUndo(ND_Field* field)
    : UndoObject(reinterpret_cast<anynode*>(field), kMoveUndo, nullptr), before(field) {}

void PositionUndo::undo() { FieldNode(reinterpret_cast<ND_Field*>(node())).setPosition(before, 1); }

// ---- area ----------------------------------------------------------------------------------

DesignArea::DesignArea(DesignPage& owner, unsigned long id, IWindow* parent) : ICanvas(id, parent, parent), page(owner) {
  // A fixed-pitch face whose characters fit the cells.
  setFont(IFont(IString("Monospace"), 9));
  IPaintHandler::handleEventsFor(this);
  IMouseHandler::handleEventsFor(this);
  IKeyboardHandler::handleEventsFor(this);
}

DesignArea::~DesignArea() {
  IKeyboardHandler::stopHandlingEventsFor(this);
  IMouseHandler::stopHandlingEventsFor(this);
  IPaintHandler::stopHandlingEventsFor(this);
}

int DesignArea::rows() const { return page.model() ? page.model()->visibleRows() : 24; }
int DesignArea::columns() const { return page.model() ? page.model()->columns() : 80; }

void DesignArea::layout() {
  const std::vector<void*> keep = selected.items();
  void* typedInto = editing ? editing->item : nullptr;
  editing = nullptr;
  selected.clear();
  drawn.clear();
  if (DesignModel* model = page.model()) {
    // A group that was empty when its model was made has a current record
    // once it holds one.
    if (!model->hasCurrentRecord() && model->groupNode().firstRecord())
      DesignModel::setCurrentRecord(model->groupNode().firstRecord()->rlsRecord);
    if (model->isPrinter()) layoutPrinter(*model);
    else layoutDisplay(*model);
  }
  for (void* item : keep)
    if (DesignGraphic* g = graphicOf(item)) selected.add(g);
  // A typed text not yet taken over stays on the object's new graphic.
  if (typedInto && (editing = graphicOf(typedInto)) != nullptr) {
    editing->text = IString(editText);
    editing->length = static_cast<int>(editText.size());
  }
  sizeTo(ISize(columns() * cellWidth, rows() * cellHeight));
  refresh();
}

void DesignArea::addFields(ND_Record* record, int rowOrigin, int colOrigin, int rowShift, int sample,
                           GroupRecordNode& entry) {
  const unsigned short dsz = DesignModel::displaySize();
  const bool printer = page.model() && page.model()->isPrinter();
  for (void* f = QryFirst(record, NT_FIELD); f; f = QryNxt(f)) {
    auto* field = static_cast<ND_Field*>(f);
    FieldNode node(field);
    if (!node.isShowable() || !node.isVisible()) continue;
    const int row = printer ? rowOrigin : static_cast<int>(node.row(dsz));
    const int col = static_cast<int>(node.column(dsz));
    if ((!printer && row <= 0) || col <= 0) continue;
    auto g = fieldGraphic(field, record, entry, (printer ? rowOrigin : rowOrigin + row) + rowShift, colOrigin + col,
                          sample != 0);
    g->rowOrigin = printer ? 0 : rowOrigin;
    g->colOrigin = colOrigin;
    drawn.push_back(std::move(g));
  }
}

void DesignArea::layoutDisplay(DesignModel& model) {
  GroupNode& group = model.groupNode();

  const unsigned short dsz = DesignModel::displaySize();
  for (ND_RecLst* at = group.firstRecord(); at; at = static_cast<ND_RecLst*>(QryNxt(at))) {
    ND_Record* record = at->rlsRecord;
    if (!record) continue;
    GroupRecordNode entry(at);
    RecordNode node(record);
    // A subfile is drawn inside its control record's window, SFLPAG times.
    ND_Record* windowOwner = node.isSFL() && node.relatedSFLCTL() ? node.relatedSFLCTL() : record;
    _wdw_info_ window{};
    int rowOrigin = 0, colOrigin = 0;
    if (QryWdwInfo(windowOwner, &window, dsz) != 0 && window.wdwLines > 0 && window.wdwPositions > 0) {
      rowOrigin = window.startLine;
      colOrigin = window.startPos + 1;
      // The border belongs to the record that defines the window; records
      // that name another record's window are drawn inside it.
      if (windowOwner == record && (window.refName[0] == '\0' || window.refName[0] == ' ')) {
        auto border = std::make_unique<DesignGraphic>();
        border->item = record;
        border->record = record;
        border->kind = DesignGraphic::windowBorder;
        border->row = window.startLine;
        border->col = window.startPos;
        border->height = window.wdwLines + 2;
        border->length = window.wdwPositions + 4;
        border->color = designcolor::blue;
        drawn.push_back(std::move(border));
      }
    }
    if (node.isSFL()) {
      ND_Record* control = node.relatedSFLCTL();
      int instances = control ? numberOf(findKeyword(control->recKeywords, TK_SFLPAG)) : 1;
      instances = std::clamp(instances, 1, model.rows());
      int first = 0, last = 0;
      for (void* f = QryFirst(record, NT_FIELD); f; f = QryNxt(f)) {
        const int r = static_cast<int>(FieldNode(static_cast<ND_Field*>(f)).row(dsz));
        if (r <= 0) continue;
        first = first ? std::min(first, r) : r;
        last = std::max(last, r);
      }
      const int height = first ? last - first + 1 : 1;
      for (int i = 0; i < instances; ++i) {
        if (first + rowOrigin + i * height + height - 1 > model.rows()) break;
        addFields(record, rowOrigin, colOrigin, i * height, i > 0 ? 1 : 0, entry);
      }
    } else {
      addFields(record, rowOrigin, colOrigin, 0, 0, entry);
    }
  }
}

void DesignArea::layoutPrinter(DesignModel& model) {
  GroupNode& group = model.groupNode();
  int line = 1;
  auto advance = [&line](ND_Keyword* skip, ND_Keyword* space) {
    if (const int to = numberOf(skip)) line = to;
    line += numberOf(space);
  };
  for (ND_RecLst* at = group.firstRecord(); at; at = static_cast<ND_RecLst*>(QryNxt(at))) {
    ND_Record* record = at->rlsRecord;
    if (!record) continue;
    GroupRecordNode entry(at);
    advance(findKeyword(record->recKeywords, TK_PRTF_SKIPB), findKeyword(record->recKeywords, TK_PRTF_SPACEB));
    // Fields with spacing of their own start new lines; the others print
    // on the record's current line.
    for (void* f = QryFirst(record, NT_FIELD); f; f = QryNxt(f)) {
      auto* field = static_cast<ND_Field*>(f);
      advance(findKeyword(field->fieldKeywords, TK_PRTF_SKIPB), findKeyword(field->fieldKeywords, TK_PRTF_SPACEB));
      FieldNode node(field);
      if (node.isShowable() && node.isVisible() && node.column(0) > 0) {
        auto g = fieldGraphic(field, record, entry, line, static_cast<int>(node.column(0)), false);
        drawn.push_back(std::move(g));
      }
      advance(findKeyword(field->fieldKeywords, TK_PRTF_SKIPA), findKeyword(field->fieldKeywords, TK_PRTF_SPACEA));
    }
    advance(findKeyword(record->recKeywords, TK_PRTF_SKIPA), findKeyword(record->recKeywords, TK_PRTF_SPACEA));
  }
  if (auto* printer = dynamic_cast<DesignModelPRTF*>(&model)) printer->setLaidOutLines(line);
}

DesignGraphic* DesignArea::graphicAt(int row, int col) const {
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
    if ((*it)->isSelectable() && (*it)->covers(row, col)) return it->get();
  return nullptr;
}

DesignGraphic* DesignArea::graphicOf(const void* item) const {
  for (const auto& g : drawn)
    if (g->item == item && g->kind != DesignGraphic::windowBorder) return g.get();
  return nullptr;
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
  if (page.model()) page.model()->position().set(caret.row(), caret.col());
  refresh();
}

int DesignArea::selectAtPoint(int row, int col, int extend) {
  if (editing) endPendingEdit();
  DesignGraphic* g = graphicAt(row, col);
  if (!extend) selected.clear();
  if (g) {
    if (extend && selected.isSelected(g)) selected.remove(g);
    else selected.add(g);
    if (page.model() && g->record) DesignModel::setCurrentRecord(g->record);
  }
  moveCaret(row, col);
  return g ? 1 : 0;
}

void DesignArea::selectAll() {
  selected.clear();
  for (const auto& g : drawn)
    if (g->isSelectable()) selected.add(g.get());
  refresh();
}

void DesignArea::deselectAll() {
  selected.clear();
  refresh();
}

int DesignArea::fits(const DesignGraphic& g, int row, int col) const {
  // Inside the record's window, when it has one, else on the screen.
  for (const auto& border : drawn)
    if (border->kind == DesignGraphic::windowBorder && border->record == g.record)
      return row > border->row && row < border->row + border->height - 1 && col > border->col + 1 &&
             col + g.length - 1 < border->col + border->length - 1;
  if (g.rowOrigin || g.colOrigin) {
    // A subfile inside its control record's window: the control's border.
    for (const auto& border : drawn)
      if (border->kind == DesignGraphic::windowBorder && border->row == g.rowOrigin)
        return row > border->row && row < border->row + border->height - 1 && col > border->col + 1 &&
               col + g.length - 1 < border->col + border->length - 1;
  }
  return row >= 1 && row <= rows() && col >= 1 && col + g.length - 1 <= columns();
}

int DesignArea::shiftFields(const std::vector<Shift>& shifts) {
  const bool printer = page.model() && page.model()->isPrinter();
  for (const Shift& m : shifts) {
    // A printer item moves along its line only; a line no record prints on
    // is told as such.
    if (printer && m.rows != 0) {
      const int target = m.graphic->row + m.rows;
      if (std::none_of(drawn.begin(), drawn.end(), [target](const auto& g) { return g->item && g->row == target; }))
        showDesignerMessage(msgid::kNoRecordOnLine);
      else
        makeSound(informationSound);
      return 0;
    }
    if (!fits(*m.graphic, m.graphic->row + m.rows, m.graphic->col + m.columns)) {
      makeSound(informationSound);
      return 0;
    }
  }
  const unsigned short dsz = DesignModel::displaySize();
  UndoStack& undo = CommonView::undoStack;
  undo.beginChain(1);
  for (const Shift& m : shifts) {
    if (!m.rows && !m.columns) continue;
    auto* field = static_cast<ND_Field*>(m.graphic->item);
    undo.addUndo(new PositionUndo(field));
    FieldNode node(field);
    if (m.rows) node.setRow(static_cast<unsigned>(m.graphic->row + m.rows - m.graphic->rowOrigin), dsz, 1);
    if (m.columns)
      node.setColumn(static_cast<unsigned>(m.graphic->col + m.columns - m.graphic->colOrigin), printer ? 0 : dsz, 1);
  }
  undo.endChain();
  CommonView::enableUndoButton(1);
  layout();
  return 1;
}

int DesignArea::moveSelection(int dRows, int dColumns) {
  if (editing) endPendingEdit();
  std::vector<Shift> shifts;
  for (DesignGraphic* g : selected.entries())
    if (g->isSelectable()) shifts.push_back({g, dRows, dColumns});
  if (shifts.empty() || (dRows == 0 && dColumns == 0)) return 0;
  return shiftFields(shifts);
}

int DesignArea::alignSelected(Align kind) {
  if (editing) endPendingEdit();
  std::vector<DesignGraphic*> fields;
  for (DesignGraphic* g : selected.entries())
    if (g->isSelectable()) fields.push_back(g);
  if (fields.empty() || (kind != centre && fields.size() < 2)) return 0;
  DesignGraphic* anchor = fields.front();
  // The reference: the record's window, else the whole screen or page.
  int first = 1, width = columns();
  for (const auto& border : drawn)
    if (border->kind == DesignGraphic::windowBorder && (border->record == anchor->record || border->row == anchor->rowOrigin) &&
        (anchor->rowOrigin || anchor->colOrigin)) {
      first = border->col + 2;
      width = border->length - 4;
    }
  // Per row: the smallest start and the latest end of its selected fields.
  struct RowExtent { int row, start, end, shift; };
  std::vector<RowExtent> table;
  for (DesignGraphic* g : fields) {
    auto at = std::find_if(table.begin(), table.end(), [g](const RowExtent& e) { return e.row == g->row; });
    if (at == table.end()) table.push_back({g->row, g->col, g->col + g->length - 1, 0});
    else {
      at->start = std::min(at->start, g->col);
      at->end = std::max(at->end, g->col + g->length - 1);
    }
  }
  std::sort(table.begin(), table.end(), [](const RowExtent& a, const RowExtent& b) { return a.row < b.row; });
  bool fitsAll = true, anyShift = false;
  for (RowExtent& e : table) {
    const int occupied = e.end - e.start + 1;
    if (kind != alignRow && kind != alignLeft && kind != alignRight) {
      const int refFirst = kind == centre ? first : anchor->col;
      const int refWidth = kind == centre ? width : anchor->length;
      if (occupied > width) {
        showDesignerMessage(kMsgRowDoesNotFit, {IString(e.row).str().c_str()});
        makeSound(informationSound);
        fitsAll = false;
        continue;
      }
      e.shift = refFirst + (refWidth - occupied) / 2 - e.start;
      if (kind == alignCentreOnAnchor && e.row == anchor->row) e.shift = 0;
    } else if (e.row == anchor->row) {
      e.shift = 0;
    } else if (kind == alignLeft) {
      e.shift = anchor->col - e.start;
    } else if (kind == alignRight) {
      e.shift = anchor->col + anchor->length - 1 - e.end;
    } else {
      e.shift = anchor->row - e.row;
    }
    if (e.shift) anyShift = true;
  }
  if (!fitsAll || !anyShift) return 0;
  // Each row's fields move by its shift, in rows for the row alignment.
  std::vector<Shift> shifts;
  for (DesignGraphic* g : fields) {
    const int shift = std::find_if(table.begin(), table.end(), [g](const RowExtent& e) { return e.row == g->row; })->shift;
    shifts.push_back({g, kind == alignRow ? shift : 0, kind == alignRow ? 0 : shift});
  }
  return shiftFields(shifts);
}

int DesignArea::typeAtCaret(char c) {
  DesignGraphic* g = editing;
  if (!g) {
    g = graphicAt(caretRow(), caretCol());
    if (!g) {
      makeSound(informationSound);
      return 0;
    }
    editing = g;
    editText = g->text.str();
  }
  const int at = caretCol() - g->col;
  if (caretRow() != g->row || at < 0 || at > static_cast<int>(editText.size())) {
    makeSound(informationSound);
    return 0;
  }
  if (at == static_cast<int>(editText.size())) editText += c;
  else editText[size_t(at)] = c;
  g->text = IString(editText);
  g->length = static_cast<int>(editText.size());
  moveCaret(caretRow(), caretCol() + 1);
  return 1;
}

int DesignArea::removeTyped(int offset) {
  // A text keeps one character at least.
  const int at = editing ? caretCol() - editing->col + offset : -1;
  if (!editing || at < 0 || at >= static_cast<int>(editText.size()) || editText.size() < 2) {
    makeSound(informationSound);
    return 0;
  }
  editText.erase(size_t(at), 1);
  editing->text = IString(editText);
  editing->length = static_cast<int>(editText.size());
  if (offset) moveCaret(caretRow(), caretCol() + offset);
  else refresh();
  return 1;
}

int DesignArea::backspaceAtCaret() { return removeTyped(-1); }
int DesignArea::deleteAtCaret() { return removeTyped(0); }

int DesignArea::endPendingEdit() {
  if (!editing) return 0;
  auto* field = static_cast<ND_Field*>(editing->item);
  const std::string text = editText;
  editing = nullptr;
  editText.clear();
  const int taken = initiateFieldTextChange(field, text);
  if (!taken) makeSound(informationSound);
  layout();
  return taken;
}

int DesignArea::initiateFieldTextChange(ND_Field* field, const std::string& text) {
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
  if (kind == FT_CHARACTER) {
    if (text.size() != node.length()) node.setLength(static_cast<unsigned>(text.size()));
    return 1;
  }
  if (kind == FT_ZONED) {
    // Digits and placeholders, at most one decimal symbol and a sign.
    const char decimal = DDSModel::queryDecimalSymbol() == ',' ? ',' : '.';
    unsigned digits = 0, decimals = 0;
    bool afterPoint = false;
    for (size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == decimal && !afterPoint) afterPoint = true;
      else if (c == '-' && i + 1 == text.size() && digits) continue;
      else if (std::isdigit(static_cast<unsigned char>(c)) || c == ' ') {
        ++digits;
        if (afterPoint) ++decimals;
      } else {
        return 0;
      }
    }
    if (!digits || digits > 63) return 0;
    if (digits != node.length()) node.setLength(digits);
    if (decimals != node.decimals()) node.setDecimals(std::min(decimals, digits), 1);
    return 1;
  }
  return 0;
}

int DesignArea::convertAtCaret() {
  if (editing) endPendingEdit();
  DesignGraphic* g = graphicAt(caretRow(), caretCol());
  if (!g || g->kind != DesignGraphic::constant || !convertStringToField(static_cast<ND_Field*>(g->item))) {
    makeSound(informationSound);
    return 0;
  }
  layout();
  return 1;
}

int DesignArea::deleteSelected() {
  std::vector<DesignGraphic*> doomed;
  for (DesignGraphic* g : selected.entries())
    if (g->isSelectable()) doomed.push_back(g);
  if (doomed.empty()) return 0;
  UndoStack& undo = CommonView::undoStack;
  undo.beginChain(1);
  for (DesignGraphic* g : doomed) {
    FieldNode node(static_cast<ND_Field*>(g->item), nullptr, &undo);
    node.logicallyDelete(g->record, 1);
  }
  undo.endChain();
  selected.clear();
  layout();
  return 1;
}

bool DesignArea::paintWindow(IPaintEvent& event) {
  const bool printer = page.model() && page.model()->isPrinter();
  event.clearBackground(printer ? IColor(255, 255, 255) : IColor(0, 0, 0));
  const IColor grid = printer ? IColor(225, 225, 225) : IColor(30, 30, 30);
  // The ruler lines: every tenth column and every row.
  for (int c = 10; c < columns(); c += 10)
    event.drawLine(IPoint(c * cellWidth, 0), IPoint(c * cellWidth, rows() * cellHeight), grid);
  for (int r = 1; r < rows(); ++r)
    event.drawLine(IPoint(0, r * cellHeight), IPoint(columns() * cellWidth, r * cellHeight), grid);
  auto cell = [](int row, int col) { return IPoint((col - 1) * cellWidth, (row - 1) * cellHeight); };
  for (const auto& g : drawn) {
    if (g->kind == DesignGraphic::windowBorder) {
      const IPoint a = cell(g->row, g->col);
      const IPoint b = cell(g->row + g->height, g->col + g->length);
      const IColor c = screenColor(g->color, printer);
      event.drawLine(a, IPoint(b.x(), a.y()), c).drawLine(IPoint(b.x(), a.y()), b, c);
      event.drawLine(b, IPoint(a.x(), b.y()), c).drawLine(IPoint(a.x(), b.y()), a, c);
      continue;
    }
    const IColor fore = g->kind == DesignGraphic::sample ? IColor(0, 120, 0)
                        : (g->attributes & designattr::HI) && g->color == designcolor::defaultColor
                            ? IColor(255, 255, 255)
                            : screenColor(g->color, printer);
    const bool reverse = g->attributes & designattr::RI;
    const IPoint at = cell(g->row, g->col);
    if (reverse) event.fillRectangle(IRectangle(at, ISize(g->length * cellWidth, cellHeight)), fore);
    const std::string& text = g->text.str();
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] != ' ')
        event.drawText(IString(std::string(1, text[i])), IPoint(at.x() + long(i) * cellWidth, at.y()),
                       reverse ? (printer ? IColor(255, 255, 255) : IColor(0, 0, 0)) : fore);
    if (g->attributes & designattr::UL)
      event.drawLine(IPoint(at.x(), at.y() + cellHeight - 2), IPoint(at.x() + g->length * cellWidth, at.y() + cellHeight - 2), fore);
    if (selected.isSelected(g.get())) {
      const IColor mark(255, 0, 255);
      const IPoint b(at.x() + g->length * cellWidth - 1, at.y() + cellHeight - 1);
      event.drawLine(at, IPoint(b.x(), at.y()), mark).drawLine(IPoint(b.x(), at.y()), b, mark);
      event.drawLine(b, IPoint(at.x(), b.y()), mark).drawLine(IPoint(at.x(), b.y()), at, mark);
    }
  }
  // The caret: a bar under the current cell.
  const IPoint c = cell(caret.row(), caret.col());
  event.fillRectangle(IRectangle(IPoint(c.x(), c.y() + cellHeight - 3), ISize(cellWidth, 3)),
                      printer ? IColor(0, 0, 255) : IColor(255, 255, 0));
  return true;
}

bool DesignArea::mouseClicked(IMouseClickEvent& event) {
  if (event.mouseButton() != IMouseClickEvent::button1 || event.mouseAction() != IMouseClickEvent::down) return false;
  const IPoint p = event.mousePosition();
  guardedHandler([&] {
    selectAtPoint(int(p.y()) / cellHeight + 1, int(p.x()) / cellWidth + 1, 0);
    page.setFocusedPage();
  });
  return true;
}

bool DesignArea::characterKeyPress(IKeyboardEvent& event) {
  const unsigned long c = event.character();
  if (c < 0x20 || c > 0xFF) return false;
  guardedHandler([&] { typeAtCaret(static_cast<char>(c)); });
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
  switch (event.virtualKey()) {
    case IKeyboardEvent::newLine: endPendingEdit(); return true;
    case IKeyboardEvent::backSpace: backspaceAtCaret(); return true;
    case IKeyboardEvent::deleteKey: deleteAtCaret(); return true;
    case IKeyboardEvent::esc:
      if (editing) {
        editing = nullptr;
        editText.clear();
        layout();
      }
      return true;
    case IKeyboardEvent::up: dr = -1; break;
    case IKeyboardEvent::down: dr = 1; break;
    case IKeyboardEvent::left: dc = -1; break;
    case IKeyboardEvent::right: dc = 1; break;
    default: return false;
  }
  // Shift with an arrow moves the selection; an arrow alone the caret.
  if (event.isShiftDown()) moveSelection(dr, dc);
  else moveCaret(caretRow() + dr, caretCol() + dc);
  return true;
}

// ---- page ----------------------------------------------------------------------------------

DesignPage* DesignPage::current = nullptr;

DesignPage::DesignPage(unsigned long id, IWindow* parent, IWindow* owner, DesignModel* model)
    : IMultiCellCanvas(id, parent, owner) {
  drawing = std::make_unique<DesignArea>(*this, 101, this);
  addToCell(drawing.get(), 2, 2);
  setColumnWidth(1, 2);
  setRowHeight(1, 2);
  setColumnWidth(2, 0, true);
  setRowHeight(2, 0, true);
  UserMessageHandler::handleEventsFor(this);
  if (ND_File* file = DDSModel::filePtr()) fileWatch = std::make_unique<FileNode>(file, this);
  current = this;
  associateModel(model);
}

DesignPage::~DesignPage() {
  UserMessageHandler::stopHandlingEventsFor(this);
  if (LumoClientWindow::focusedpage == this) LumoClientWindow::focusedpage = nullptr;
  if (current == this) current = nullptr;
  recordWatch.clear();
  groupWatch.reset();
  fileWatch.reset();
  drawing.reset();
}

void DesignPage::associateModel(DesignModel* model) {
  shown = model;
  // The page follows the shown group: records added, removed or changed.
  groupWatch.reset();
  if (model && static_cast<ND_Group*>(model->groupNode()))
    groupWatch = std::make_unique<GroupNode>(static_cast<ND_Group*>(model->groupNode()), this);
  watchRecords();
  DesignModel::currentModel = model;
  current = this;
  drawing->selection().clear();
  drawing->layout();
}

void DesignPage::watchRecords() {
  recordWatch.clear();
  if (!shown) return;
  for (ND_RecLst* at = shown->groupNode().firstRecord(); at; at = static_cast<ND_RecLst*>(QryNxt(at)))
    if (at->rlsRecord) recordWatch.push_back(std::make_unique<RecordNode>(at->rlsRecord, this));
}

anynode* DesignPage::currentPNode() {
  if (DesignGraphic* g = drawing->selection().current()) return static_cast<anynode*>(g->item);
  return shown ? reinterpret_cast<anynode*>(shown->currentRecord()) : nullptr;
}

FieldPosition* DesignPage::newFieldPosition(ND_Record*& record) {
  record = shown ? shown->currentRecord() : nullptr;
  if (!record) return nullptr;
  auto* where = new FieldPosition();
  for (unsigned short size : {0, 1})
    where->inDisplaySize(size).set(static_cast<unsigned short>(drawing->caretRow()),
                                   static_cast<unsigned short>(drawing->caretCol()));
  return where;
}

int DesignPage::update(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  UserMessageHandler::post(this, static_cast<UserMessages>(relayoutMessage));
  return 0;
}

bool DesignPage::userMessage(IEvent& event) {
  if (event.eventId() != relayoutMessage) return false;
  removeUserMessages(this, static_cast<UserMessages>(relayoutMessage), static_cast<UserMessages>(relayoutMessage));
  guardedHandler([&] {
    watchRecords();
    if (shown) drawing->layout();
  });
  return true;
}

bool DesignPage::updateEditMenu(IMenu& menu) {
  const size_t selected = drawing->selection().entries().size();
  // Each item only where the menu has it.
  auto enable = [&menu](unsigned long id, bool on) {
    if (menu.containsItem(id)) menu.enableItem(id, on);
  };
  for (unsigned long id : {4210ul, 4211ul, 4213ul, 4332ul}) enable(id, selected > 0);
  for (unsigned long id : {4328ul, 4329ul, 4330ul, 4331ul}) enable(id, selected > 1);
  return true;
}

bool DesignPage::commandToExecute(unsigned long command) {
  switch (command) {
    case 8: case 16: case 287: return true;  // quiet selection: nothing pending here
    case 4213: if (!drawing->deleteSelected()) makeSound(informationSound); return true;
    case 4216: drawing->selectAll(); return true;
    case 4217: drawing->deselectAll(); return true;
    case 4328: case 4329: case 4330: case 4331:
      drawing->alignSelected(static_cast<DesignArea::Align>(command - 4328));
      return true;
    case 4332: drawing->alignSelected(DesignArea::centre); return true;
    case 4375: drawing->convertAtCaret(); return true;
    case 4416: drawing->moveSelection(-1, 0); return true;
    case 4417: drawing->moveSelection(1, 0); return true;
    case 28675: return true;
    default: return false;
  }
}
