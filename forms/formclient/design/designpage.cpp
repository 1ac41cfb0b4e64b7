#include "forms/formclient/design/designpage.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <tuple>

#include "forms/formclient/clipboard/room.h"
#include "forms/formclient/containers/room.h"
#include "forms/formclient/design/borderchars.h"
#include "forms/formclient/design/convert.h"
#include "forms/formclient/design/fieldstyle.h"
#include "forms/formclient/design/layoutlines.h"
#include "forms/formclient/design/textclass.h"
#include "forms/formclient/design/indicatordialog.h"
#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formclient/fieldlayout/layoutcommon.h"
#include "forms/formmodel/clipboardnode.h"
#include "forms/formmodel/changeids.h"
#include "forms/formmodel/constants.h"
#include "forms/formmodel/designermessages.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/helpnode.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/indicatornodes.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/lumomenu.h"
#include "forms/formshell/lumowindow.h"
#include "forms/formshell/settings.h"
#include "forms/formshell/undostack.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/classlib/gui/imenu.h"

ND_Keyword* designKeyword(ND_Keyword* first, tokens token) {
  const unsigned short mapped = MapKwdID(DDSModel::filePtr(), token);
  for (ND_Keyword* k = first; k; k = k->next)
    if (k->token == mapped) return k;
  return nullptr;
}

int designNumber(ND_Keyword* keyword) {
  return keyword && keyword->firstParm && !QryParmIsText(keyword->firstParm)
             ? static_cast<int>(keyword->firstParm->parmValue.num32)
             : 0;
}

namespace {

// The row of an alignment that does not fit its window or screen.
constexpr unsigned kMsgRowDoesNotFit = 24351;

ND_Keyword* findKeyword(ND_Keyword* first, tokens token) { return designKeyword(first, token); }
// The keyword of the token in effect on the display size shown.
ND_Keyword* keywordForSize(ND_Keyword* first, tokens token, unsigned short size) {
  const unsigned short mapped = MapKwdID(DDSModel::filePtr(), token);
  for (ND_Keyword* k = first; k; k = k->next)
    if (k->token == mapped && !(k->nodeFlags & ND_DROPPED) &&
        (k->condKind != COND_DSPSIZ || k->condition.dsz == size || k->condition.dsz == 2))
      return k;
  return nullptr;
}
int numberOf(ND_Keyword* keyword) { return designNumber(keyword); }
// A text that goes on at the next row's start.

// The colour a field's keywords give under the record's named indicators:
// the first live COLOR whose condition holds; the default colour without
// one, and on a monochrome display, which shows no colours.
short fieldColour(ND_Keyword* keywords, GroupRecordNode& entry) {
  if (Settings::emulateMonochromeDisplay()) return designcolor::defaultColor;
  const unsigned short colorToken = MapKwdID(DDSModel::filePtr(), TK_COLOR);
  for (ND_Keyword* k = keywords; k; k = k->next) {
    // A keyword deleted (kept for its undo) no longer applies.
    if (k->token != colorToken || (k->nodeFlags & ND_DROPPED)) continue;
    if (entry.record() && entry.isKeywordConditionedOn(k) == 0) continue;
    const short code = KeywordNode(k).colorParm();
    if (code != designcolor::defaultColor) return code;
  }
  return designcolor::defaultColor;
}

// The colour and display attributes a field shows under the record's
// named indicators: every COLOR and DSPATR whose condition holds.
void drawingStyle(ND_Field* field, GroupRecordNode& entry, short& color, unsigned short& attributes) {
  color = fieldColour(field->fieldKeywords, entry);
  attributes = 0;
  const unsigned short attrToken = MapKwdID(DDSModel::filePtr(), TK_DSPATR);
  for (ND_Keyword* k = field->fieldKeywords; k; k = k->next) {
    if (k->token != attrToken || (k->nodeFlags & ND_DROPPED)) continue;
    if (entry.record() && entry.isKeywordConditionedOn(k) == 0) continue;
    attributes |= KeywordNode(k).dspatrParm();
  }
}

// What a field shows: a constant its text; a named field its own sample
// text when it has one, else a run of its usage's placeholder (I, O, B for
// characters; 3, 6, 9 for digits) as long as the field.
// A record name without its trailing blanks.
std::string trimmedName(const char* name, size_t size = ND_NAME_LEN) {
  std::string text(name, strnlen(name, size));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The name of the window a record is shown in: its own when it defines the
// window, else the record it names; a subfile's is its control record's.
std::string windowNameOf(ND_Record* record, unsigned short dsz) {
  RecordNode node(record);
  if (node.isSFL() && node.relatedSFLCTL()) record = node.relatedSFLCTL();
  if (QryIsWdwDef(DDSModel::filePtr(), record, dsz) & 1) return trimmedName(record->recName);
  _wdw_info_ window{};
  if (QryWdwInfo(record, &window, dsz)) {
    std::string named = trimmedName(window.refName, sizeof window.refName);
    if (!named.empty()) return named;
  }
  return trimmedName(record->recName);
}

// The text of a choice as the screen shows it: without its mnemonic
// marker and quotes.
std::string shownChoice(const ND_Parm* text) {
  std::string shown = text ? parameterText(text) : std::string();
  shown.erase(std::remove(shown.begin(), shown.end(), '>'), shown.end());
  shown.erase(std::remove(shown.begin(), shown.end(), '\''), shown.end());
  return shown;
}

// Walks a menu bar field's choices in their order: each one's text, the
// pull-down record it opens and its column offset from the field's start
// (the choices two blanks apart). Stops when the visitor answers true.
template <class Visit>
void forEachMenuBarChoice(ND_Field* field, Visit&& visit) {
  const unsigned short token = MapKwdID(DDSModel::filePtr(), TK_MNUBARCHC);
  int offset = 0;
  for (ND_Keyword* k = field->fieldKeywords; k; k = k->next) {
    if (k->token != token || (k->nodeFlags & ND_DROPPED)) continue;
    std::string text, record;
    for (const ND_Parm* p = k->firstParm; p; p = p->next) {
      if (p->parmType == PAR_REF_RECORD_NAME) record = parameterText(p);
      else if (p->parmTextLength > 0 && p->parmType != PAR_REF_RECORD_NAME) text = shownChoice(p);
    }
    if (visit(text, record, offset)) return;
    offset += static_cast<int>(text.size()) + 2;
  }
}

// A menu bar field shows its choices across its row.
std::string menuBarText(ND_Field* field) {
  std::string line;
  forEachMenuBarChoice(field, [&line](const std::string& text, const std::string&, int offset) {
    line.resize(static_cast<size_t>(offset), ' ');
    line += text;
    return false;
  });
  return line;
}

std::string sampleOf(FieldNode& node) {
  std::string text;
  if (QryRecType(static_cast<ND_Field*>(node)->fieldRecord) == REC_MNUBAR) {
    text = menuBarText(static_cast<ND_Field*>(node));
    if (!text.empty()) return text;
  }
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

}  // namespace

std::unique_ptr<TextGraphic> DesignArea::createFieldGraphic(ND_Field* field, ND_Record* record, GroupRecordNode& entry,
                                                            int row, int col, bool sample) const {
  // The area's kind of text graphic; a sample instance, which stands for no
  // model record, is drawn plain.
  std::unique_ptr<TextGraphic> g = sample ? std::make_unique<PlainTextGraphic>() : createTextGraphic();
  FieldNode node(field);
  g->item = sample ? nullptr : field;
  g->repeats = sample ? field : nullptr;
  g->record = record;
  g->kind = sample ? DesignGraphic::sample
                   : (node.isUnnamedConstantField() ? DesignGraphic::constant : DesignGraphic::field);
  g->row = row;
  g->col = col;
  g->text = IString(sampleOf(node));
  g->length = static_cast<int>(g->text.str().size());
  // A field the current indicator set does not select keeps its place,
  // drawn as blanks of its length.
  if (entry.record() && !entry.isFieldConditionedOn(field)) {
    g->text = IString(std::string(size_t(g->length), ' '));
    g->conditionedOff = true;
  }
  unsigned short attributes = 0;
  drawingStyle(field, entry, g->color, attributes);
  if (auto* printed = dynamic_cast<PrinterTextGraphic*>(g.get())) {
    printed->setAttributeWord(attributes);
  } else {
    g->attributes = attributes;
    if (auto* shown = dynamic_cast<DisplayTextGraphic*>(g.get())) shown->setStateWord(g->state);
  }
  return g;
}

void showInFrame(const IException& e) {
  CommonView::displayFrameMessage(IString(CommonView::MessageIdTextFromId(e.errorId()).str() + ": " + e.text()));
}

// ---- design colours ---------------------------------------------------------------------

namespace designcolors {
unsigned char designColors[19] = {7, 1, 2, 3, 4, 5, 6, 0, 8, 9, 10, 11, 12, 13, 14, 15, 4, 0, 0};
IColor color(unsigned char index) {
  // The design colour numbers: 0 white, 1 blue, 2 red, 3 pink, 4 green,
  // 5 cyan, 6 yellow, 7 black, 8 dark grey, 9 dark blue, 10 dark red, 11
  // dark pink, 12 dark green, 13 dark cyan, 14 brown, 15 pale grey.
  static const IColor::Color byNumber[16] = {
      IColor::white,    IColor::blue,     IColor::red,      IColor::pink,      IColor::green,     IColor::cyan,
      IColor::yellow,   IColor::black,    IColor::darkGray, IColor::darkBlue,  IColor::darkRed,   IColor::darkPink,
      IColor::darkGreen, IColor::darkCyan, IColor::brown,   IColor::paleGray};
  return IColor(byNumber[index < 19 && designColors[index] <= 15 ? designColors[index] : 0]);
}
void setKind(bool printer) {
  // Background, entry 7, default foreground and second default.
  const unsigned char kind[2][4] = {{7, 0, 4, 0}, {0, 7, 7, 5}};
  designColors[0] = kind[printer][0];
  designColors[7] = kind[printer][1];
  designColors[16] = kind[printer][2];
  designColors[17] = kind[printer][3];
}
}  // namespace designcolors

// ---- undo of a resize --------------------------------------------------------------------

LengthUndo::LengthUndo(ND_Field* field)
    : UndoObject(reinterpret_cast<anynode*>(field), kLengthUndo, nullptr),
      length(FieldNode(field).length()),
      decimals(FieldNode(field).decimals()) {}

void LengthUndo::undo() {
  FieldNode node(reinterpret_cast<ND_Field*>(this->node()));
  node.setLength(length);
  if (decimals != node.decimals()) node.setDecimals(decimals, 1);
}

// ---- undo of a new field ----------------------------------------------------------------

CreationUndo::CreationUndo(ND_Field* field, ND_Record* owner)
    : UndoObject(reinterpret_cast<anynode*>(field), kCreationUndo, nullptr), record(owner) {}

void CreationUndo::undo() { FieldNode(reinterpret_cast<ND_Field*>(node())).logicallyDelete(record, 1); }

// ---- undo of a move ----------------------------------------------------------------------

PositionUndo::PositionUndo(ND_Field* field)
    : UndoObject(reinterpret_cast<anynode*>(field), kMoveUndo, nullptr), before(field) {}

void PositionUndo::undo() { FieldNode(reinterpret_cast<ND_Field*>(node())).setPosition(before, 1); }

void FrameMoveUndo::undo() {
  DesignModel::moveObject(node(), static_cast<short>(-rows), static_cast<short>(-columns), 0, 0);
}

// ---- area ----------------------------------------------------------------------------------

namespace {
// The stored zoom cell, 8 x 16 when none is stored.
CellSize zoomCell() {
  const ISize stored = Settings::zoomFontSize();
  if (stored.width() <= 0 || stored.height() <= 0) return {8, 16};
  return {int(stored.width()), int(stored.height())};
}
}  // namespace

namespace {
// The area's in-place editor: a printer file's or a display file's.
std::unique_ptr<TextEditor> newEditor(DesignPage& page, const void* area) {
  if (page.model() && page.model()->isPrinter()) return std::make_unique<PrinterTextEditor>(area);
  return std::make_unique<DisplayTextEditor>(area);
}
}  // namespace

DesignArea::DesignArea(DesignPage& owner, unsigned long id, IWindow* parent)
    : ICanvas(id, parent, parent), page(owner), editing(newEditor(owner, this)), editor(*editing) {
  IPaintHandler::handleEventsFor(this);
  IMouseHandler::handleEventsFor(this);
  IKeyboardHandler::handleEventsFor(this);
  DesignUserMessageHandler::handleEventsFor(this);
  const bool printer = page.model() && page.model()->isPrinter();
  designcolors::setKind(printer);
  // The design face comes from a font file added while areas exist; without
  // it the fixed font draws and the zoom cannot step.
  if (DesignFont::acquire()) {
    DesignFont::set(DesignFont::zoomFont(zoomCell()), zoomCell());
  } else {
    fixedFont = 1;
    DesignFont::set(DesignFont::fallbackFont());
    if (Settings::zoomType() == designzoom::zoomIn || Settings::zoomType() == designzoom::zoomOut)
      Settings::setZoomType(designzoom::fit80);
    showDesignerMessage(kMsgNoDesignFont, {DesignFont::fontFilePath().str().c_str()});
    makeSound(informationSound);
  }
  setFont(DesignFont::font());
  setObjectName("designarea");
  IDrawnElements::set(*this, [this] { return drawnElements(); });
}

std::vector<IDrawnElement> DesignArea::drawnElements() const {
  std::vector<IDrawnElement> out;
  if (!drawn) return out;
  for (const auto& g : *drawn) {
    if (!g || !g->visible) continue;
    const char* kind = nullptr;
    switch (g->kind) {
      case DesignGraphic::field: kind = "field"; break;
      case DesignGraphic::constant: kind = "constant"; break;
      case DesignGraphic::printedText: kind = "printed text"; break;
      case DesignGraphic::windowBorder: kind = "window"; break;
      case DesignGraphic::helpArea: kind = "help area"; break;
      default: continue;  // ornaments: samples, grid lines, page marks
    }
    const auto* text = dynamic_cast<const TextGraphic*>(g.get());
    const IPoint at((g->col - 1) * DesignFont::cellWidth, (g->row - 1) * DesignFont::cellHeight);
    out.push_back({kind, text ? text->text : IString(),
                   IRectangle(at, ISize(std::max(g->length, 1) * DesignFont::cellWidth,
                                        std::max(g->height, 1) * DesignFont::cellHeight)),
                   g->row, g->col});
  }
  return out;
}

DesignArea::~DesignArea() {
  IDrawnElements::set(*this, nullptr);
  DesignUserMessageHandler::stopHandlingEventsFor(this);
  IKeyboardHandler::stopHandlingEventsFor(this);
  IMouseHandler::stopHandlingEventsFor(this);
  IPaintHandler::stopHandlingEventsFor(this);
  DesignFont::release();
}

int DesignArea::rows() const { return page.model() ? page.model()->visibleRows() : 24; }
int DesignArea::columns() const { return page.model() ? page.model()->columns() : 80; }

void DesignArea::layout() {
  // The edit graphic stays; the graphic it stands in for is made anew.
  void* typedInto = editor.replaced ? editor.graphic->item : nullptr;
  editor.replaced = nullptr;
  // The entries wait for the new graphics of their objects; those that find
  // none go.
  selected.markAllStale(true);
  // The tip stood for a graphic that goes now.
  tipGraphic = nullptr;
  ND_Line* fresh = nullptr;
  build(drawn, fresh);
  if (page.model()) page.model()->takeLines(fresh);
  else freeLines(fresh);
  for (const auto& g : *drawn) selected.rebind(g.get());
  selected.dropStale();
  // A typed text not yet taken over stands in for the object's new graphic
  // (a new constant's, no model object yet, stays as it is); it goes with
  // an object no longer drawn.
  if (typedInto && !(editor.replaced = textOf(graphicOf(typedInto)))) editor.releaseEditor();
  // A page without records shows it: no grid, no caret, another colour.
  if (!page.model() || !page.model()->hasCurrentRecord()) clearArea(1, 0);
  else withoutRecords = 0;
  sizeToDisplay();
  page.selectionChanged();
}

void DesignArea::clearArea(int prepare, int repaint) {
  editor.releaseEditor();
  drawn->clear();
  if (!prepare) return;
  DesignModel* model = page.model();
  withoutRecords = model && model->hasCurrentRecord() ? 0 : 1;
  if (!withoutRecords) {
    // The grid comes back with the next paint (it keeps its place at the
    // bottom of the list).
    moveCaret(model->position().row(), model->position().col());
    CommonView::displayInsertMode(DesignPage::isInsertMode());
  }
  if (repaint) refresh();
}

std::unique_ptr<DesignGraphicList> DesignArea::newList() { return std::make_unique<DesignGraphicList>(&selected); }

void DesignArea::build(std::unique_ptr<DesignGraphicList>& into, ND_Line*& linesInto) {
  // The layout steps fill the area's own lists: they work on the ones given.
  std::unique_ptr<DesignGraphicList> fresh = newList();
  std::swap(drawn, fresh);
  freeLines(linesInto);
  building = linesInto = new ND_Line;
  initLine(building, 0);
  try {
    if (DesignModel* model = page.model()) {
      // A group that was empty when its model was made has a current record
      // once it holds one.
      if (!model->hasCurrentRecord() && model->groupNode().firstRecord())
        DesignModel::setCurrentRecord(model->groupNode().firstRecord()->rlsRecord);
      if (model->isPrinter()) layoutPrinter(*model);
      else layoutDisplay(*model);
    }
    syncGrid(*drawn);
  } catch (...) {
    std::swap(drawn, fresh);
    freeLines(linesInto);
    linesInto = building = nullptr;
    throw;
  }
  // The graphics built go to `into`, the area's list comes back; the list
  // `into` held before goes (with its graphics' selection entries).
  std::swap(drawn, fresh);
  building = nullptr;
  if (&into == &drawn) {
    drawn = std::move(fresh);
  } else {
    into = std::move(fresh);
  }
}

namespace {
// Two lists of lines alike: the same records with the same spacing and the
// same number of texts on each line, the same pages.
bool sameLines(const ND_Line* a, const ND_Line* b) {
  for (; a && b; a = a->next, b = b->next) {
    if (a->lineFlags != b->lineFlags || a->lineInPage != b->lineInPage || a->page != b->page) return false;
    const ND_LineRec *x = a->firstRecordItem, *y = b->firstRecordItem;
    for (; x && y; x = x->next, y = y->next)
      if (x->record != y->record || x->spacing != y->spacing) return false;
    if (x || y) return false;
    const ND_Text *s = a->firstText, *t = b->firstText;
    for (; s && t; s = s->next, t = t->next) {}
    if (s || t) return false;
  }
  return !a && !b;
}
}  // namespace

std::vector<size_t> DesignArea::buildingOrder() const {
  std::vector<size_t> built(drawn->size());
  for (size_t i = 0; i < drawn->size(); ++i) built[i] = i;
  std::sort(built.begin(), built.end(),
            [this](size_t a, size_t b) { return (*drawn)[a]->sequence < (*drawn)[b]->sequence; });
  return built;
}

bool DesignArea::buildAside(std::unique_ptr<DesignGraphicList>& fresh, ND_Line*& freshLines) {
  // Typed text not yet taken over is kept by the whole layout only.
  if (editor.graphic) {
    layout();
    return false;
  }
  build(fresh, freshLines);
  return true;
}

int DesignArea::recordItemChanged(ND_Record* record) {
  if (!record || !page.model()) return 0;
  std::unique_ptr<DesignGraphicList> fresh;
  ND_Line* freshLines = nullptr;
  if (!buildAside(fresh, freshLines)) return 2;
  const std::vector<size_t> built = buildingOrder();
  // The layout counts, not the look: the same elements in the same cells.
  auto samePlace = [](const DesignGraphic& a, const DesignGraphic& b) {
    return a.item == b.item && a.record == b.record && a.kind == b.kind && a.row == b.row && a.col == b.col &&
           a.length == b.length && a.height == b.height;
  };
  bool same = fresh->size() == drawn->size();
  for (size_t i = 0; same && i < built.size(); ++i) same = samePlace(*(*drawn)[built[i]], *(*fresh)[i]);
  if (!same) {
    freeLines(freshLines);
    layout();
    return 2;
  }
  // The elements stay; they take their items on the new lines.
  page.model()->takeLines(freshLines);
  for (size_t i = 0; i < built.size(); ++i) (*drawn)[built[i]]->textItem = (*fresh)[i]->textItem;
  return 0;
}

int DesignArea::refreshElement(const void* item) {
  std::unique_ptr<DesignGraphicList> fresh;
  ND_Line* freshLines = nullptr;
  if (!item) {
    layout();
    return 2;
  }
  if (!buildAside(fresh, freshLines)) return 2;
  // Only the object's own elements may differ, one for one in the same
  // places of the building order; anything else (a relative printed field
  // pushed on, a subfile instance more or less) lays the whole area out again.
  const std::vector<size_t> built = buildingOrder();
  bool alone = fresh->size() == drawn->size() && page.model() && sameLines(page.model()->lines(), freshLines);
  int changed = 0;
  for (size_t i = 0; alone && i < built.size(); ++i) {
    const DesignGraphic& was = *(*drawn)[built[i]];
    const DesignGraphic& now = *(*fresh)[i];
    const bool own = was.draws(item);
    if (own != now.draws(item)) alone = false;
    else if (!own) alone = was.sameDrawing(now);
    else if (!was.sameDrawing(now)) changed = 1;
  }
  if (!alone || !changed) freeLines(freshLines);
  if (!alone) {
    layout();
    return 2;
  }
  if (!changed) return 0;
  // The new lines serve from now on: the graphics kept take their new texts.
  page.model()->takeLines(freshLines);
  // The selection keeps the object: its new elements take the old ones' places.
  for (size_t i = 0; i < built.size(); ++i) {
    std::unique_ptr<DesignGraphic>& slot = (*drawn)[built[i]];
    if (!slot->draws(item)) {
      slot->textItem = (*fresh)[i]->textItem;
      continue;
    }
    if (SelectionEntry* entry = selected.entryOf(slot.get())) entry->stale = true;
    // The cells it left and the cells it takes are painted again.
    repaintGraphic(slot.get(), 0);
    selected.release(slot.get());
    slot = std::move((*fresh)[i]);
    selected.rebind(slot.get());
    repaintGraphic(slot.get(), 0);
  }
  selected.dropStale();
  page.selectionChanged();
  return 1;
}

namespace {
// The pixels of the cells a graphic covers, a cell wider on every side: the
// selection outline, its handles and the overlap marks lie in that margin.
IRectangle paintedRect(const DesignGraphic& g, int columns) {
  int r0 = g.row, c0 = g.col, r1 = g.row + g.height - 1, c1 = g.col + g.length - 1;
  if (const auto* text = dynamic_cast<const TextGraphic*>(&g); text && g.length > 0) {
    int rLast, cLast;
    text->cellOf(0, r0, c0);
    text->cellOf(g.length - 1, rLast, cLast);
    r1 = rLast;
    // A text going on at the next row (or below) covers its rows' width.
    if (rLast != r0) {
      c1 = text->lineLength > 0 ? c0 + text->lineLength - 1 : columns;
      if (text->lineLength <= 0) c0 = 1;
    } else {
      c1 = cLast;
    }
  }
  const int cw = DesignFont::cellWidth, ch = DesignFont::cellHeight;
  return IRectangle(long(c0 - 2) * cw, long(r0 - 2) * ch, long(c1 + 1) * cw, long(r1 + 1) * ch);
}
}  // namespace

void DesignArea::repaintGraphic(const DesignGraphic* g, int flag) {
  if (!g) return;
  refresh(paintedRect(*g, columns()), flag != 0);
}

void DesignArea::refreshArea(int withCaret) {
  if (withCaret && page.model()) {
    const int row = page.model()->position().row(), col = page.model()->position().col();
    if (row >= 1 && row <= rows() && col >= 1 && col <= columns())
      caret.set(static_cast<unsigned short>(row), static_cast<unsigned short>(col));
  }
  refresh();
}

void DesignArea::refreshEditorRect() {
  if (editor.graphic) repaintGraphic(editor.graphic.get(), 1);
}

int DesignArea::itemNotified(void* item, int kind) {
  switch (kind) {
    case 7:
      // A field moved along its subfile line repaints the page when the
      // move touches the line's edges (the repeated lines change).
      if (DesignGraphic* g = graphicOf(item); g && page.model() && !page.model()->isPrinter()) {
        FieldNode node(static_cast<ND_Field*>(item));
        const unsigned short dsz = DesignModel::displaySize();
        const int row = static_cast<int>(node.row(dsz)), col = static_cast<int>(node.column(dsz));
        const int oldRow = g->row - g->rowOrigin, oldCol = g->col - g->colOrigin;
        if (row == oldRow && col == oldCol) return 0;
        if (row == oldRow && g->record && RecordNode(g->record).isSFL() &&
            designnotice::subfileMoveRepaints(oldCol, col, g->length, page.model()->columns()))
          page.postEvent(designnotice::kRepaint);
      }
      return refreshElement(item);
    case 10: case 11:
      if (TextGraphic* g = textOf(graphicOf(item)); g && !editor.graphic && g->record && !g->repeats) {
        // A change of the text or its look alone: the one graphic of the
        // item takes its text afresh in place; a length that changed (the
        // layout moves) goes through refreshElement.
        ND_RecLst* at = DesignModel::pCurrentRls();
        while (at && at->rlsRecord != g->record) at = at->next;
        const int own = int(std::count_if(drawn->begin(), drawn->end(), [item](const auto& d) { return d->draws(item); }));
        if (at && own == 1) {
          GroupRecordNode entry(at);
          auto fresh = createFieldGraphic(static_cast<ND_Field*>(item), g->record, entry, g->row, g->col, false);
          if (fresh->length != g->length) return refreshElement(item);
          if (fresh->text.str() == g->text.str() && fresh->color == g->color && fresh->attributes == g->attributes &&
              fresh->conditionedOff == g->conditionedOff)
            return 0;
          updateGraphicText(*g, fresh->text, fresh->length);
          g->color = fresh->color;
          g->attributes = fresh->attributes;
          g->conditionedOff = fresh->conditionedOff;
          if (auto* printed = dynamic_cast<PrinterTextGraphic*>(g)) printed->setAttributeWord(fresh->attributes);
          else if (auto* shown = dynamic_cast<DisplayTextGraphic*>(g)) shown->setStateWord(g->state);
          repaintGraphic(g, 1);
          if (selected.current() == g) announceCurrentItem(10);
          return 1;
        }
      }
      return refreshElement(item);
    case 12:
      // The field's one graphic takes the new width; anything more (a subfile
      // sample drawing it, typed text pending) is laid out again.
      if (TextGraphic* g = textOf(graphicOf(item)); g && !editor.graphic && !g->repeats &&
          std::count_if(drawn->begin(), drawn->end(), [item](const auto& d) { return d->draws(item); }) == 1)
        if (replaceFieldGraphic(item, g)) return 1;
      return refreshElement(item);
    case 1: case 3: case 4: case 6: case 8: case 9: case 16: case 17: case 21:
      return refreshElement(item);
    default:
      return 0;
  }
}

int DesignArea::redrawItems(void* item, int kind) {
  // The items first: a change laid out again frees the lines.
  std::vector<void*> items;
  const DesignGraphic* g = graphicOf(item);
  const ND_Text* piece = g ? g->textItem : nullptr;
  while (piece && piece->prevPart) piece = piece->prevPart;
  for (; piece; piece = piece->nextPart)
    if (void* shown = fieldOfItem(piece); std::find(items.begin(), items.end(), shown) == items.end())
      items.push_back(shown);
  // An item without text on the lines (a help area, a record) stands alone.
  if (items.empty()) items.push_back(item);
  int result = 0;
  for (void* each : items) result = std::max(result, itemNotified(each, kind));
  return result;
}

int DesignArea::notifyToolBar(void* node) {
  const auto* changed = static_cast<const anynode*>(node);
  // A record's name shows in the record combo, a field's or help
  // specification's in the object combo.
  if (changed && (changed->nodeType == NT_RECORD || changed->nodeType == NT_FIELD || changed->nodeType == NT_HELP))
    page.selectionChanged();
  return 1;
}

int DesignArea::conditioningChanged(void* field) {
  if (!field) return 0;
  const int drawn = graphicOf(field) ? 1 : 0;
  refreshElement(field);
  return drawn;
}

int DesignArea::removeElements(const void* item, int* wasSelected) {
  if (wasSelected) *wasSelected = 0;
  if (editor.graphic && editor.graphic->item == item) abandonEdit();
  const size_t before = drawn->size();
  for (auto it = drawn->begin(); it != drawn->end();) {
    if ((*it)->draws(item)) {
      if (selected.isSelected(it->get())) {
        selected.remove(it->get());
        if (wasSelected) *wasSelected = 1;
      }
      it = drawn->erase(it);
    } else {
      ++it;
    }
  }
  if (drawn->size() == before) return 0;
  refresh();
  return 1;
}

int DesignArea::elementsOnRowOf(const DesignGraphic& g) const {
  int count = 0;
  for (const auto& other : *drawn)
    if (other->record == g.record && other->row == g.row &&
        (other->kind == DesignGraphic::field || other->kind == DesignGraphic::constant))
      ++count;
  return count;
}

void DesignArea::sizeToDisplay() {
  sizeTo(ISize(columns() * DesignFont::cellWidth, rows() * DesignFont::cellHeight));
  if (caret.row() > rows() || caret.col() > columns())
    caret.set(static_cast<unsigned short>(std::min(int(caret.row()), rows())),
              static_cast<unsigned short>(std::min(int(caret.col()), columns())));
  page.areaChanged();
  refresh();
}

int DesignArea::zoomToFit(unsigned char type, int force, int width, int height) {
  int n = type == designzoom::fit80 ? 80 : columns();
  int m = rows();
  DesignRulers* rulers = page.rulers();
  const bool withRulers = Settings::isRulerOn() && rulers;
  // The row numbers take two columns; the column scale one row.
  if (withRulers && rulers->rows()) {
    n += 2;
    width += int(rulers->rows()->size().width());
  }
  if (type == designzoom::fitBoth && withRulers) {
    m += 1;
    height += int(rulers->columns().size().height());
  }
  const int h = type == designzoom::fitBoth && m > 0 ? height / m : 0;
  const CellSize cell = designzoom::fitSize(n > 0 ? width / n : 0, h);
  const IFont font = DesignFont::zoomFont(cell);
  const CellSize before = DesignFont::cell();
  if (force || !(before == cell) || DesignFont::font().pixelHeight() != font.pixelHeight()) {
    DesignFont::set(font, cell);
    setFont(DesignFont::font());
    if (page.model()) layout();
  }
  return 1;
}

int DesignArea::zoomStep(unsigned char kind) {
  if (editor.graphic) endPendingEdit();
  if (fixedFont) {
    makeSound(informationSound);
    return 1;
  }
  const designzoom::Step step = designzoom::stepFrom(DesignFont::cell(), kind, CommonView::isDBCSDevice() != 0);
  if (step.message) {
    showDesignerMessage(step.message);
    makeSound(informationSound);
  }
  if (!(step.size == DesignFont::cell())) {
    DesignFont::set(DesignFont::zoomFont(step.size), step.size);
    setFont(DesignFont::font());
    Settings::setZoomFontSize(ISize(DesignFont::cellWidth, DesignFont::cellHeight));
    if (page.model()) layout();
  }
  Settings::setZoomType(kind);
  return 1;
}

int DesignArea::zoomToStep(int differs, unsigned char step) {
  if (!differs) return 1;
  const ISize shown = page.viewPortIfAny() ? page.viewPortIfAny()->size() : size();
  if (zoomToFit(step, 0, int(shown.width()), int(shown.height()))) Settings::setZoomType(step);
  return 1;
}

int DesignArea::applyZoomType() {
  const unsigned char type = Settings::zoomType();
  if (type != designzoom::fit80 && type != designzoom::fitWidth && type != designzoom::fitBoth) return 0;
  const CellSize before = DesignFont::cell();
  zoomToStep(1, type);
  return DesignFont::cell() == before ? 0 : 1;
}

int DesignAreaDSPF::applyZoomType() {
  const unsigned short shown = DesignModel::displaySize();
  if (shown == zoomedSize) return 0;
  zoomedSize = shown;
  return DesignArea::applyZoomType();
}

void DesignAreaDSPF::handleRecordMessage(unsigned long id, void* p1) {
  namespace dn = designnotice;
  DesignPage& pageShown = owningPage();
  DesignModel* shown = pageShown.model();
  if (!shown) return;
  auto* record = static_cast<ND_Record*>(p1);
  switch (id) {
    case dn::kRecordWindow: case dn::kWindowBorder: pageShown.redraw(); break;
    case dn::kWindowResized:
      // The resized window's record comes to the front as the current one.
      if (record && shown->groupNode().findRecord(record, 0)) DesignModel::setCurrentRecord(record);
      pageShown.redraw();
      break;
    case dn::kWindowTitle:
      pageShown.redraw();
      // The current record's window stays in sight with its title.
      if (record && record == shown->currentRecord())
        for (const auto& g : graphics())
          if (g->kind == DesignGraphic::windowBorder && g->record == record) {
            const IPoint topLeft((g->col - 1) * DesignFont::cellWidth, (g->row - 1) * DesignFont::cellHeight);
            pageShown.keepInView(
                IRectangle(topLeft, ISize(g->length * DesignFont::cellWidth, g->height * DesignFont::cellHeight)));
            break;
          }
      break;
    default: break;
  }
}

int DesignArea::showGrid(int on, int refreshNow) {
  Settings::setGridOn(on ? 1 : 0);
  syncGrid(*drawn);
  if (refreshNow) refresh();
  return 1;
}

void DesignArea::syncGrid(DesignGraphicList& list) {
  const auto held = std::find_if(list.begin(), list.end(),
                                 [](const auto& g) { return g->id() == GridList::kGridId; });
  if (!Settings::isGridOn()) {
    if (held != list.end()) list.erase(held);
    return;
  }
  if (held != list.end()) return;
  // Below everything, before every graphic built.
  auto grid = std::make_unique<GridList>();
  grid->sequence = -1;
  list.all().insert(list.all().begin(), std::move(grid));
}

void DesignArea::announceCurrentItem(unsigned char reason) {
  page.announceSelection(selected.current(), reason == kSelectionCleared ? 0 : 1);
}

void DesignArea::quietSelection() {
  if (editor.graphic) endPendingEdit();
  quiet = 1;
}

IString DesignArea::currentRecordName() const {
  if (const DesignGraphic* g = selected.current(); g && g->record) return RecordNode(g->record).name();
  if (page.model() && page.model()->currentRecord()) return RecordNode(page.model()->currentRecord()).name();
  return IString();
}

IPoint DesignArea::caretPoint() const {
  return IPoint((caret.col() - 1) * DesignFont::cellWidth, (caret.row() - 1) * DesignFont::cellHeight);
}

namespace {
// The field text an instance shows: its own, else the field's first.
ND_Fldtext* instanceText(ND_Field* field, int instance) {
  ND_Fldtext* text = field->fieldText;
  for (int i = 0; i < instance && text && text->next; ++i) text = text->next;
  return text;
}
}  // namespace

void DesignArea::addFields(ND_Record* record, int rowOrigin, int colOrigin, int rowShift, int sample,
                           GroupRecordNode& entry, int colShift) {
  const unsigned short dsz = DesignModel::displaySize();
  const bool printer = page.model() && page.model()->isPrinter();
  for (void* f = QryFirst(record, NT_FIELD); f; f = QryNxt(f)) {
    auto* field = static_cast<ND_Field*>(f);
    FieldNode node(field);
    if (!node.isShowable() || !node.isVisible()) continue;
    const int row = printer ? rowOrigin : static_cast<int>(node.row(dsz));
    const int col = static_cast<int>(node.column(dsz));
    if ((!printer && row <= 0) || col <= 0) continue;
    auto g = createFieldGraphic(field, record, entry, (printer ? rowOrigin : rowOrigin + row) + rowShift,
                                colOrigin + col + colShift, sample != 0);
    if (sample > 0 && sample < sampleinstances::countOf(record) && !node.isUnnamedConstantField())
      if (const char* own = sampleinstances::textOf(field, sample); own && *own) {
        g->text = IString(own);
        g->length = static_cast<int>(std::strlen(own));
      }
    g->rowOrigin = printer ? 0 : rowOrigin;
    g->colOrigin = colOrigin;
    g->halftone = Settings::halftoneInactiveRecords() && page.model() && record != page.model()->currentRecord();
    // On the screen a field runs on at the next row's start, as on a terminal;
    // a continued-entry field goes on below its first cell, its width a row.
    const unsigned width = printer ? 0 : NamedField(field).CNTFLD();
    if (width > 0 && int(width) < g->length) g->lineLength = int(width);
    else if (!printer && !rowOrigin && !colOrigin) g->wrapAt = columns();
    // Each instance's texts lie on the lines of the rows it is drawn on.
    addLineText(*g, field, instanceText(field, sample), lineByNumber(building, g->row));
    addItemGraphic(std::move(g), 0);
  }
}

void DesignArea::updateGraphicText(TextGraphic& g, const IString& text, int length) {
  g.text = text;
  g.length = length;
}

TextGraphic* DesignArea::replaceFieldGraphic(void* item, TextGraphic* g) {
  if (!item || !g || !g->item || (page.model() && page.model()->isPrinter())) return nullptr;
  repaintGraphic(g, 0);
  // As the layout places it: a width narrower than the text breaks it into
  // rows of that width; else a text at the screen's own origin runs on at
  // the next row's start.
  const int width = static_cast<int>(NamedField(static_cast<ND_Field*>(item)).CNTFLD());
  g->lineLength = width > 0 && width < g->length ? width : 0;
  g->wrapAt = !g->lineLength && !g->rowOrigin && !g->colOrigin ? columns() : 0;
  repaintGraphic(g, 0);
  return g;
}

DesignGraphic* DesignArea::addItemGraphic(std::unique_ptr<DesignGraphic> g, int draw) {
  DesignGraphic* added = drawn->append(std::move(g));
  if (draw) repaintGraphic(added, 1);
  return added;
}

void DesignArea::decorateWindow(WindowFrameGraphic& border, GroupRecordNode& entry) {
  ND_Record* record = border.record;
  WindowBorderLook look;
  std::vector<WindowTitleLook> titles;
  ND_File* file = DDSModel::filePtr();
  windowDecoration(record, record->recKeywords, file ? file->fileKeywords : nullptr, 0, &entry, look, titles);
  border.color = look.color;
  border.attributes = look.attributes;
  border.borderChars = look.chars;
  for (const WindowTitleLook& title : titles) {
    std::string text = title.text;
    text.resize(std::min<size_t>(text.size(), size_t(std::max(1, border.length - 2))));
    WindowFrameGraphic::Title t;
    t.text = text;
    // On the top border unless *BOTTOM; centred unless *LEFT or *RIGHT.
    t.row = title.bottom ? border.row + border.height - 1 : border.row;
    const int inside = border.length - 2, length = int(text.size());
    t.col = title.left    ? border.col + 1
            : title.right ? border.col + 1 + inside - length
                          : border.col + 1 + (inside - length) / 2;
    t.color = title.color;
    border.titles.push_back(t);
  }
}

bool DesignArea::shows(DesignModel& model, ND_Record* record) {
  return !Settings::showActiveRecordOnly() || record == model.currentRecord();
}

void DesignArea::addHelpAreas(ND_Record* record, bool current) {
  for (void* h = QryFirst(record, NT_HELP); h; h = QryNxt(h)) {
    RECTRC area{};
    if (!QryHlpRectRC(static_cast<ND_Help*>(h), DesignModel::displaySize(), &area) || area.top < 1 || area.left < 1)
      continue;
    auto g = std::make_unique<HelpAreaGraphic>();
    g->item = h;
    g->record = record;
    g->kind = DesignGraphic::helpArea;
    g->row = area.top;
    g->col = area.left;
    g->height = area.bottom - area.top + 1;
    g->length = area.right - area.left + 1;
    g->halftone = Settings::halftoneInactiveRecords() && !current;
    drawn->append(std::move(g));
  }
}

namespace {

// Rows and columns a field takes inside its record: a choice field one row
// per choice, as wide as its longest choice text and the selection column.
void fieldExtent(ND_Field* field, unsigned short dsz, int& top, int& left, int& bottom, int& right) {
  FieldNode node(field);
  const int row = static_cast<int>(node.row(dsz)), col = static_cast<int>(node.column(dsz));
  if (row <= 0 || col <= 0 || !node.isShowable()) return;
  int rows = 1, width = static_cast<int>(std::max(1u, node.length()));
  const unsigned short choice = MapKwdID(DDSModel::filePtr(), TK_CHOICE);
  int choices = 0, longest = 0;
  for (ND_Keyword* k = field->fieldKeywords; k; k = k->next) {
    if (k->token != choice || (k->nodeFlags & ND_DROPPED)) continue;
    ++choices;
    // The text is the second parameter; its mnemonic marker takes no cell.
    const std::string shown = shownChoice(k->firstParm ? k->firstParm->next : nullptr);
    longest = std::max(longest, static_cast<int>(shown.size()));
  }
  if (choices > 0) {
    rows = choices;
    width = std::max(width, longest + 3);  // the selection field, a blank, the text
  }
  top = top ? std::min(top, row) : row;
  left = left ? std::min(left, col) : col;
  bottom = std::max(bottom, row + rows - 1);
  right = std::max(right, col + width - 1);
}

}  // namespace

int DesignArea::menuBarChoice(ND_Record* pullDown, int& row, int& col) const {
  DesignModel* model = page.model();
  if (!model || !pullDown) return 0;
  const unsigned short dsz = DesignModel::displaySize();
  const std::string wanted = trimmedName(pullDown->recName);
  for (ND_RecLst* at = model->groupNode().firstRecord(); at; at = static_cast<ND_RecLst*>(QryNxt(at))) {
    if (!at->rlsRecord || QryRecType(at->rlsRecord) != REC_MNUBAR) continue;
    for (void* f = QryFirst(at->rlsRecord, NT_FIELD); f; f = QryNxt(f)) {
      auto* field = static_cast<ND_Field*>(f);
      FieldNode node(field);
      int found = 0;
      forEachMenuBarChoice(field, [&](const std::string&, const std::string& record, int offset) {
        if (record != wanted) return false;
        row = static_cast<int>(node.row(dsz));
        col = static_cast<int>(node.column(dsz)) + offset;
        found = 1;
        return true;
      });
      if (found) return 1;
    }
  }
  return 0;
}

SubfilePageExtent subfileInPullDown(int top, int left, int bottom, int right, int perPage, int spacing,
                                    int displayColumns) {
  perPage = std::max(1, perPage);
  int across = 1;
  if (spacing > 0 && bottom == top) {
    const int width = right - left + 1;
    across = std::clamp((displayColumns - left - 2 + spacing) / (width + spacing), 1, perPage);
    right = left + across * width + (across - 1) * spacing - 1;
  }
  bottom = top + (bottom - top + 1) * ceilDiv(perPage, across) - 1;
  return {across, bottom, right};
}

int DesignArea::pullDownWindow(ND_Record* record, _wdw_info_& window) const {
  if (!QryIsPullDownRec(record)) return 0;
  const unsigned short dsz = DesignModel::displaySize();
  int top = 0, left = 0, bottom = 0, right = 0;
  for (void* f = QryFirst(record, NT_FIELD); f; f = QryNxt(f))
    fieldExtent(static_cast<ND_Field*>(f), dsz, top, left, bottom, right);
  // A subfile control record's pull-down holds a page of its subfile too.
  RecordNode node(record);
  if (ND_Record* subfile = node.isSFLCTL() ? node.relatedSFL() : nullptr) {
    int sTop = 0, sLeft = 0, sBottom = 0, sRight = 0;
    for (void* f = QryFirst(subfile, NT_FIELD); f; f = QryNxt(f))
      fieldExtent(static_cast<ND_Field*>(f), dsz, sTop, sLeft, sBottom, sRight);
    if (sBottom) {
      if (!bottom) {
        top = bottom = sTop;
        left = right = sLeft;
      }
      const SubfilePageExtent page =
          subfileInPullDown(sTop, sLeft, sBottom, sRight, numberOf(keywordForSize(record->recKeywords, TK_SFLPAG, dsz)),
                            numberOf(keywordForSize(record->recKeywords, TK_SFLLIN, dsz)), columns());
      bottom = std::max(bottom, page.bottom);
      right = std::max(right, page.right);
    }
  }
  // A pull-down opens below the menu bar, its border just left of the choice
  // that opens it (at the left edge when no menu bar of the page names it);
  // an empty one is a row of 30 columns.
  window = _wdw_info_{};
  int choiceRow = 1, choiceCol = 2;
  menuBarChoice(record, choiceRow, choiceCol);
  window.startLine = static_cast<int16_t>(choiceRow + 1);
  window.wdwLines = static_cast<int16_t>(bottom ? bottom : 1);
  window.wdwPositions = static_cast<int16_t>(bottom ? right : 30);
  // Within the screen.
  window.wdwLines = static_cast<int16_t>(std::min<int>(window.wdwLines, std::max(1, rows() - 2 - window.startLine)));
  window.wdwPositions = static_cast<int16_t>(std::min<int>(window.wdwPositions, std::max(1, columns() - 4)));
  window.startPos = static_cast<int16_t>(std::clamp(choiceCol - 1, 1, std::max(1, columns() - window.wdwPositions - 3)));
  return 1;
}

std::vector<size_t> overlayDrawingOrder(const std::vector<std::string>& windowNames, size_t start) {
  const size_t n = windowNames.size();
  std::vector<size_t> order;
  if (n == 0) return order;
  if (start >= n) start = n - 1;
  // Chains: each overlay not yet in one heads a chain; windows of its name
  // met walking on from it (with wrap-around) join it.
  std::vector<std::vector<size_t>> chainOf(n);
  std::vector<char> chained(n, 0);
  for (size_t k = 0; k < n; ++k) {
    const size_t head = (start + k) % n;
    if (chained[head]) continue;
    chained[head] = 1;
    chainOf[head].push_back(head);
    if (windowNames[head].empty()) continue;
    for (size_t j = 1; j < n; ++j) {
      const size_t other = (head + j) % n;
      if (!chained[other] && windowNames[other] == windowNames[head]) {
        chained[other] = 1;
        chainOf[head].push_back(other);
      }
    }
  }
  // Backwards from the one before start, start's own chain last.
  for (size_t k = 1; k <= n; ++k) {
    const size_t at = (start + n - k) % n;
    for (auto it = chainOf[at].rbegin(); it != chainOf[at].rend(); ++it) order.push_back(*it);
  }
  return order;
}

void DesignArea::layoutDisplay(DesignModel& model) {
  GroupNode& group = model.groupNode();
  // A line per screen row, each showing every record of the group.
  building->lineFlags = LNF_CURRENT;
  for (ND_Line* l = building; l->lineNumber < model.rows();) l = insertLineAfter(l, LNF_CURRENT);
  for (ND_Line* l = building; l; l = l->next)
    for (ND_RecLst* at = group.firstRecord(); at; at = static_cast<ND_RecLst*>(QryNxt(at)))
      if (at->rlsRecord) appendRecordItem(l, at->rlsRecord);

  const unsigned short dsz = DesignModel::displaySize();
  // Windows, menu bars and pull-downs lie over the other records, the
  // current record's on top: the ordinary records first, then the
  // overlays, the current record's last.
  // A subfile of a windowed or pull-down control record is drawn in that
  // window, with it.
  auto windowed = [](ND_Record* r) {
    RecordNode node(r);
    ND_Record* control = node.isSFL() ? node.relatedSFLCTL() : nullptr;
    return QryIsWdwRec(r) || QryIsPullDownRec(r) || (control && (QryIsWdwRec(control) || QryIsPullDownRec(control)));
  };
  auto overlay = [&](ND_Record* r) { return windowed(r) || QryRecType(r) == REC_MNUBAR; };
  std::vector<ND_RecLst*> order, overlays;
  std::vector<std::string> windowNames;
  size_t start = std::string::npos;
  for (ND_RecLst* at = group.firstRecord(); at; at = static_cast<ND_RecLst*>(QryNxt(at)))
    if (at->rlsRecord && !overlay(at->rlsRecord)) order.push_back(at);
  for (ND_RecLst* at = group.firstRecord(); at; at = static_cast<ND_RecLst*>(QryNxt(at))) {
    ND_Record* r = at->rlsRecord;
    if (!r || !overlay(r)) continue;
    // Only the current pull-down, when the setting asks for it.
    if (QryIsPullDownRec(r) && Settings::showActivePulldownOnly() && r != model.currentRecord()) continue;
    if (r == model.currentRecord()) start = overlays.size();
    overlays.push_back(at);
    windowNames.push_back(windowed(r) ? windowNameOf(r, dsz) : std::string());
  }
  // Windows that share one window are drawn together, the current record's
  // chain on top.
  for (size_t i : overlayDrawingOrder(windowNames, start == std::string::npos ? overlays.size() - 1 : start))
    order.push_back(overlays[i]);
  // Where each window's chain starts in the list: its border goes there,
  // under every record drawn in it.
  std::vector<std::pair<std::string, size_t>> chainStarts;
  for (ND_RecLst* at : order) {
    ND_Record* record = at->rlsRecord;
    if (!record || !shows(model, record)) continue;
    if (windowed(record)) {
      const std::string name = windowNameOf(record, dsz);
      if (std::none_of(chainStarts.begin(), chainStarts.end(), [&](const auto& c) { return c.first == name; }))
        chainStarts.emplace_back(name, drawn->size());
    }
    layoutRecordEntry(at);
  }
  // Each border to the start of its chain (the records' lists shift on by
  // one behind it).
  for (auto& start : chainStarts) {
    const auto& name = start.first;
    const auto begin = start.second;
    auto border = std::find_if(drawn->begin() + static_cast<long>(begin), drawn->end(), [&](const auto& g) {
      return g->kind == DesignGraphic::windowBorder && trimmedName(g->record->recName) == name;
    });
    if (border == drawn->end()) continue;
    std::rotate(drawn->begin() + static_cast<long>(begin), border, border + 1);
    for (auto& other : chainStarts)
      if (other.second > begin && other.second <= static_cast<size_t>(border - drawn->begin())) ++other.second;
  }
}

void DesignArea::layoutRecordEntry(ND_RecLst* at) {
  GroupRecordNode entry(at);
  if (page.model()->isPrinter()) layoutPrintedRecord(entry);
  else layoutScreenRecord(entry);
}

void DesignArea::layoutScreenRecord(GroupRecordNode& entry) {
  DesignModel& model = *page.model();
  ND_Record* record = entry.record();
  const unsigned short dsz = DesignModel::displaySize();
  RecordNode node(record);
  if (Settings::showHelpAreas()) addHelpAreas(record, record == model.currentRecord());
  // A subfile is drawn inside its control record's window, SFLPAG times.
  ND_Record* windowOwner = node.isSFL() && node.relatedSFLCTL() ? node.relatedSFLCTL() : record;
  _wdw_info_ window{};
  int rowOrigin = 0, colOrigin = 0;
  if ((QryWdwInfo(windowOwner, &window, dsz) != 0 || pullDownWindow(windowOwner, window)) && window.wdwLines > 0 &&
      window.wdwPositions > 0) {
    rowOrigin = window.startLine;
    colOrigin = window.startPos + 1;
    // The border belongs to the record that defines the window; records
    // that name another record's window are drawn inside it.
    if (windowOwner == record && (window.refName[0] == '\0' || window.refName[0] == ' ')) {
      auto border = std::make_unique<WindowFrameGraphic>();
      border->item = record;
      border->record = record;
      border->kind = DesignGraphic::windowBorder;
      border->row = window.startLine;
      border->col = window.startPos;
      border->height = window.wdwLines + 2;
      border->length = window.wdwPositions + 4;
      border->color = designcolor::blue;
      decorateWindow(*border, entry);
      drawn->append(std::move(border));
    }
  }
  if (node.isSFL()) {
    ND_Record* control = node.relatedSFLCTL();
    WindowGeometry geometry;
    windowGeometry(control, geometry);
    int instances = control ? geometry.page[dsz] : 1;
    // At most a screen of them: the loop below stops at the last row.
    instances = std::clamp(instances, 1, model.rows() * model.columns());
    int first = 0, last = 0;
    for (void* f = QryFirst(record, NT_FIELD); f; f = QryNxt(f)) {
      const int r = static_cast<int>(FieldNode(static_cast<ND_Field*>(f)).row(dsz));
      if (r <= 0) continue;
      first = first ? std::min(first, r) : r;
      last = std::max(last, r);
    }
    const int height = first ? last - first + 1 : 1;
    // With SFLLIN a one-row subfile record goes side by side, the
    // keyword's spaces apart, as many across as the screen holds.
    const int spacing = control ? designNumber(keywordForSize(control->recKeywords, TK_SFLLIN, dsz)) : 0;
    int across = 1, width = 0;
    if (spacing > 0 && height == 1) {
      int left = 0, right = 0;
      for (void* f = QryFirst(record, NT_FIELD); f; f = QryNxt(f)) {
        FieldNode field(static_cast<ND_Field*>(f));
        const int c = static_cast<int>(field.column(dsz));
        if (c <= 0 || !field.isShowable()) continue;
        left = left ? std::min(left, c) : c;
        right = std::max(right, c + static_cast<int>(std::max(1u, field.length())) - 1);
      }
      width = left ? right - left + 1 : 1;
      if (control && QryIsPullDownRec(control)) {
        // In a pull-down as its window was sized for them.
        across = subfileInPullDown(first, left, first, right, instances, spacing, model.columns()).across;
      } else {
        const int screenWidth = (colOrigin ? 0 : model.columns()) - left + 1 + spacing;
        across = std::clamp(screenWidth / (width + spacing), 1, instances);
      }
    }
    for (int i = 0; i < instances; ++i) {
      const int rowShift = (i / across) * height, colShift = (i % across) * (width + spacing);
      if (first + rowOrigin + rowShift + height - 1 > model.rows()) break;
      addFields(record, rowOrigin, colOrigin, rowShift, i, entry, colShift);
    }
  } else {
    addFields(record, rowOrigin, colOrigin, 0, 0, entry);
    if (QryRecType(record) == REC_MNUBAR) addMenuBarSeparator(record);
  }
}

void DesignArea::layoutPrintedRecord(GroupRecordNode& entry) {
  ND_Record* record = entry.record();
  ND_Line*& line = laying;
  // A skip goes to its line of the page (to the next page's when the page
  // is past it: the page's top line is the marked row), a space on by its
  // lines; each line passed gets the record, with the keyword that passes
  // it.
  auto moveTo = [&](int lineInPage, ND_Keyword* by) {
    ND_Line* from = line;
    ensureLine(line, record, static_cast<short>(lineInPage), 0, 1);
    for (ND_Line* l = from; l != line; l = l->next) {
      if (l->lineFlags & LNF_NEW_PAGE) addPageMark(l->lineNumber, l->page);
      else if (ND_LineRec* item = findRecordItem(l, record)) item->spacing = by;
    }
  };
  auto advance = [&](ND_Keyword* skip, ND_Keyword* space) {
    if (const int to = numberOf(skip)) moveTo(to, numberOf(space) ? space : skip);
    if (const int n = numberOf(space)) moveTo(line->lineInPage + n, space);
  };
  // The record prints once per sample instance, each with its own texts;
  // the later instances show the fields but stand for no model object.
  const int instances = sampleinstances::countOf(record);
  for (int instance = 0; instance < instances; ++instance) {
    advance(findKeyword(record->recKeywords, TK_PRTF_SKIPB), findKeyword(record->recKeywords, TK_PRTF_SPACEB));
    ensureLine(line, record, line->lineInPage, 0, 1);
    // Fields with spacing of their own start new lines, a field with a
    // line number of its own prints on that line of the page; the others
    // print on the record's current line.
    for (void* f = QryFirst(record, NT_FIELD); f; f = QryNxt(f)) {
      auto* field = static_cast<ND_Field*>(f);
      advance(findKeyword(field->fieldKeywords, TK_PRTF_SKIPB), findKeyword(field->fieldKeywords, TK_PRTF_SPACEB));
      FieldNode node(field);
      if (node.isShowable() && node.isVisible() && node.column(0) > 0) {
        if (const int own = field->row[0]; own > 0 && own != line->lineInPage) moveTo(own, nullptr);
        const bool sample = instance > 0;
        auto g = createFieldGraphic(field, record, entry, line->lineNumber, static_cast<int>(node.column(0)), sample);
        const char* own = instance > 0 && !node.isUnnamedConstantField() ? sampleinstances::textOf(field, instance)
                                                                         : nullptr;
        if (own && *own) {
          g->text = IString(own);
          g->length = static_cast<int>(std::strlen(own));
        }
        addLineText(*g, field, instanceText(field, instance), line);
        addItemGraphic(std::move(g), 0);
      }
      advance(findKeyword(field->fieldKeywords, TK_PRTF_SKIPA), findKeyword(field->fieldKeywords, TK_PRTF_SPACEA));
    }
    advance(findKeyword(record->recKeywords, TK_PRTF_SKIPA), findKeyword(record->recKeywords, TK_PRTF_SPACEA));
  }
}

void DesignArea::layoutPrinter(DesignModel& model) {
  GroupNode& group = model.groupNode();
  laying = building;
  for (ND_RecLst* at = group.firstRecord(); at; at = static_cast<ND_RecLst*>(QryNxt(at)))
    if (at->rlsRecord && shows(model, at->rlsRecord)) layoutRecordEntry(at);
  laying = nullptr;
  // The lines that hold output of the current record.
  for (ND_Line* l = building; l; l = l->next)
    if (!(l->lineFlags & LNF_NEW_PAGE) && findRecordItem(l, model.currentRecord())) l->lineFlags |= LNF_CURRENT;
}

void DesignArea::addLineText(DesignGraphic& g, ND_Field* field, ND_Fldtext* fieldText, ND_Line* line) {
  if (!line || !field) return;
  const int shownAt = static_cast<int>(FieldNode(field).column(DesignModel::displaySize()));
  const short offset = static_cast<short>(g.col - shownAt);
  auto* text = new ND_Text;
  text->prevPart = nullptr;
  createText(text, line, fieldText, offset, field);
  text->length = static_cast<int16_t>(g.length);
  text->color = g.color;
  text->attributes = g.attributes;
  linkText(line, text);
  g.textItem = text;
  // A continued-entry field's further rows: a part on each next line.
  const auto* shown = dynamic_cast<const TextGraphic*>(&g);
  const int width = shown ? shown->lineLength : 0;
  if (width <= 0) return;
  text->length = static_cast<int16_t>(width);
  for (int rows = ceilDiv(g.length, width) - 1; rows > 0 && (line = line->next) != nullptr; --rows) {
    auto* part = new ND_Text;
    part->prevPart = text;
    createText(part, line, fieldText, offset, field);
    part->prevPart = nullptr;
    appendPart(text, part);
    linkText(line, part);
    text = part;
  }
}

void DesignArea::addPageMark(int row, int pageNumber) {
  auto g = std::make_unique<PlainTextGraphic>();
  g->kind = DesignGraphic::pageMark;
  g->row = row;
  g->col = 1;
  std::string text = RString(kPageMarkText).str() + " " + std::to_string(pageNumber) + " ";
  if (static_cast<int>(text.size()) < columns()) text.append(static_cast<size_t>(columns()) - text.size(), '-');
  g->text = IString(text);
  g->length = static_cast<int>(text.size());
  drawn->append(std::move(g));
}

void DesignArea::addMenuBarSeparator(ND_Record* menuBar) {
  if (!menuBarHasSeparator(menuBar->recKeywords)) return;
  const unsigned short dsz = DesignModel::displaySize();
  int last = 0;
  for (void* f = QryFirst(menuBar, NT_FIELD); f; f = QryNxt(f)) {
    FieldNode field(static_cast<ND_Field*>(f));
    if (field.isShowable()) last = std::max(last, static_cast<int>(field.row(dsz)));
  }
  if (last <= 0 || last >= rows()) return;
  auto g = std::make_unique<PlainTextGraphic>();
  g->kind = DesignGraphic::menuSeparator;
  g->record = menuBar;
  g->row = last + 1;
  g->col = 1;
  g->length = columns();
  g->text = IString(std::string(size_t(columns()), menuBarSeparatorCharacter(menuBar, &g->color)));
  drawn->append(std::move(g));
}

namespace {
// The record has a field with a line of its own on the lines from `from`
// on, up to the next page.
bool positionedFrom(ND_Record* record, ND_Line* from) {
  for (ND_Line* l = from; l && !(l->lineFlags & LNF_NEW_PAGE); l = l->next)
    for (ND_Text* t = l->firstText; t; t = t->next)
      if (ND_Field* f = fieldOfItem(t); f && f->fieldRecord == record && f->row[0] > 0) return true;
  return false;
}

// The line holds output of the record (a page's top line holds none). The
// current record may have changed since the lines were built: the record
// items tell, not the line's flag.
ND_LineRec* outputOf(ND_Line* line, ND_Record* record) {
  return line && !(line->lineFlags & LNF_NEW_PAGE) ? findRecordItem(line, record) : nullptr;
}
}  // namespace

void DesignArea::respace(ND_Record* record, ND_Keyword* keyword) {
  // The keyword's node (the record or one of its fields) and its pair.
  AnyNodeWithKeywords* owner = nullptr;
  RecordNode recordNode(record);
  std::unique_ptr<FieldNode> fieldNode;
  ND_Keyword* chain = nullptr;
  for (ND_Keyword* k = record->recKeywords; k && !owner; k = k->next)
    if (k == keyword) {
      owner = &recordNode;
      chain = record->recKeywords;
    }
  for (void* f = QryFirst(record, NT_FIELD); f && !owner; f = QryNxt(f))
    for (ND_Keyword* k = static_cast<ND_Field*>(f)->fieldKeywords; k && !owner; k = k->next)
      if (k == keyword) {
        owner = (fieldNode = std::make_unique<FieldNode>(static_cast<ND_Field*>(f))).get();
        chain = static_cast<ND_Field*>(f)->fieldKeywords;
      }
  if (!owner) return;
  const unsigned short token = keyword->token;
  const bool before = token == MapKwdID(DDSModel::filePtr(), TK_PRTF_SPACEB) ||
                      token == MapKwdID(DDSModel::filePtr(), TK_PRTF_SKIPB);
  ND_Keyword* skip = findKeyword(chain, before ? TK_PRTF_SKIPB : TK_PRTF_SKIPA);
  ND_Keyword* space = findKeyword(chain, before ? TK_PRTF_SPACEB : TK_PRTF_SPACEA);
  // The lines the pair passes: from the first line the record has them on
  // to the first line after it that it does not (a page's top line holds
  // no record and is passed too).
  auto passes = [&](ND_Line* l) {
    const ND_LineRec* item = findRecordItem(l, record);
    return item && item->spacing && (item->spacing == skip || item->spacing == space);
  };
  ND_Line* from = page.model() ? page.model()->lines() : nullptr;
  while (from && !passes(from)) from = from->next;
  if (!from) return;
  ND_Line* to = from->next;
  while (to && (passes(to) || (to->lineFlags & LNF_NEW_PAGE))) to = to->next;
  if (!to) return;
  if (before) spacingBefore(*owner, from, to, skip, space);
  else spacingAfter(*owner, from, to, skip, space);
}

void DesignArea::recordRelayout(ND_Record* record, ND_Line* from, const ND_LineRec* spacedBy, int change) {
  if (!positionedFrom(record, from)) {
    // A spaced record: the keywords whose lines pass over the line are
    // worked out again from the lines; the record's last line gets a
    // new one.
    if (spacedBy && spacedBy->spacing) respace(record, spacedBy->spacing);
    else if (change > 0) {
      RecordNode node(record);
      createKeywordWithValue(node, TK_PRTF_SPACEA, 1);
    }
    return;
  }
  // A positioned record: its fields from the line on take the lines' new
  // numbers within the page, as one undo step.
  UndoStack& undo = CommonView::undoStack;
  undo.beginChain(1);
  for (ND_Line* l = from; l && !(l->lineFlags & LNF_NEW_PAGE); l = l->next)
    for (ND_Text* t = l->firstText; t; t = t->next) {
      ND_Field* f = fieldOfItem(t);
      if (!f || f->fieldRecord != record || t->prevPart || f->row[0] <= 0 || f->row[0] == l->lineInPage) continue;
      undo.addUndo(new PositionUndo(f));
      FieldNode(f).setRow(static_cast<unsigned>(l->lineInPage), 0, 1);
    }
  undo.endChain();
  CommonView::enableUndoButton(1);
  // A record drawn under an indicator set of its entry keeps its chain in
  // the order of the lines.
  if (QryRlsIns(QryRlsFromRec(DesignModel::group(), record))) SortFlds(DDSModel::filePtr(), record);
}

int DesignArea::addLine(int row) {
  DesignModel* model = page.model();
  ND_Record* current = model ? model->currentRecord() : nullptr;
  ND_Line* at = model && model->isPrinter() && current ? model->findLine(row) : nullptr;
  ND_LineRec* item = outputOf(at, current);
  // A positioned record's line goes in only between two of its lines.
  ND_Line* next = at ? at->next : nullptr;
  if (item && !item->spacing && positionedFrom(current, next) && !outputOf(next, current)) item = nullptr;
  if (!item) {
    showDesignerMessage(kMsgNoLineAdded);
    return 0;
  }
  ND_Line* added = insertLineAfter(at, LNF_CURRENT);
  appendRecordItem(added, current)->spacing = item->spacing;
  recordRelayout(current, added->next, item, 1);
  layout();
  moveCaret(row + 1, caret.col());
  return 1;
}

int DesignArea::deleteLine(int row) {
  DesignModel* model = page.model();
  ND_Record* current = model ? model->currentRecord() : nullptr;
  ND_Line* at = model && model->isPrinter() && current ? model->findLine(row) : nullptr;
  ND_LineRec* item = outputOf(at, current);
  // A record without fields or skips whose one space keyword gives it its
  // one line: the line goes only when the user agrees, and the record then
  // prints on the line of what follows.
  if (item && !at->firstText) {
    ND_Keyword* space = nullptr;
    int spaces = 0;
    for (tokens t : {TK_PRTF_SPACEB, TK_PRTF_SPACEA})
      if (ND_Keyword* k = findKeyword(current->recKeywords, t)) {
        space = k;
        ++spaces;
      }
    bool fields = false;
    for (void* f = QryFirst(current, NT_FIELD); f && !fields; f = QryNxt(f))
      fields = !(static_cast<ND_Field*>(f)->nodeFlags & ND_DROPPED);
    const bool skips = findKeyword(current->recKeywords, TK_PRTF_SKIPB) || findKeyword(current->recKeywords, TK_PRTF_SKIPA);
    if (!fields && !skips && spaces == 1 && numberOf(space) == 1) {
      if (askDesignerQuestion(kMsgOnlyLine) != 6) return 0;
      setSpacingKeyword(space, 0);
      layout();
      return 1;
    }
  }
  // Only an empty inner line of the current record past the first row: one
  // that its spacing passes over, or a line between its positioned fields.
  ND_Line* next = at ? at->next : nullptr;
  const bool inner = at && row > 1 && !(at->lineFlags & (LNF_SPACED_OVER | LNF_NEW_PAGE)) &&
                     (outputOf(at->prev, current) || outputOf(next, current));
  const bool positioned = item && positionedFrom(current, next);
  if (!item || at->firstText || !inner ||
      (!positioned && (!item->spacing || numberOf(item->spacing) < 2))) {
    showDesignerMessage(kMsgNoLineRemoved);
    return 0;
  }
  const ND_LineRec spacedBy = *item;
  unlinkLine(model->lineHead(), at);
  recordRelayout(current, next, &spacedBy, -1);
  layout();
  return 1;
}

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

int DesignArea::charKind(const IPoint& p) const {
  const int cw = DesignFont::cellWidth, ch = DesignFont::cellHeight;
  if (cw <= 0 || ch <= 0 || p.x() < 0 || p.y() < 0) return textclass::singleByte;
  const int row = int(p.y() / ch) + 1, col = int(p.x() / cw) + 1;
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
    // Dark on pale yellow: a tip, not a text of the screen.
    tipWindow->setForegroundColor(IColor(0, 0, 0));
    tipWindow->setBackgroundColor(IColor(255, 255, 225));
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
  if (page.model()) page.model()->position().set(caret.row(), caret.col());
  // The caret's cell stays in sight, and the rulers mark it.
  page.keepInView(IRectangle(IPoint((col - 1) * DesignFont::cellWidth, (row - 1) * DesignFont::cellHeight),
                             ISize(DesignFont::cellWidth, DesignFont::cellHeight)));
  page.areaChanged();
  refresh();
}

DesignGraphic* DesignArea::frameAt(int row, int col) const {
  DesignGraphic* help = nullptr;
  for (auto it = drawn->rbegin(); it != drawn->rend(); ++it) {
    DesignGraphic& g = **it;
    if (!g.covers(row, col)) continue;
    const bool ring = row == g.row || row == g.row + g.height - 1 || col == g.col || col == g.col + g.length - 1;
    if (g.kind == DesignGraphic::windowBorder && g.record && ring) return &g;
    if (g.kind == DesignGraphic::helpArea && g.item && !help) help = &g;
  }
  return help;
}

int DesignArea::selectAtPoint(int row, int col, int extend) {
  if (editor.graphic) endPendingEdit();
  DesignGraphic* g = graphicAt(row, col);
  if (!g) g = frameAt(row, col);
  if (g && !isGraphicValid(*g)) g = nullptr;
  if (!extend) selected.clear();
  if (g) {
    if (extend && selected.isSelected(g)) {
      deselect(SelectionEntry::keyOf(*g));
    } else {
      // Alone it becomes the current entry; added, it goes last. A text
      // selected is drawn above the others.
      selected.select(g, !extend);
      if (textOf(g)) drawn->raise(g);
    }
    if (page.model() && g->record) DesignModel::setCurrentRecord(g->record);
  }
  moveCaret(row, col);
  announceCurrentItem(kSelectionChanged);
  return g ? 1 : 0;
}

void DesignArea::selectAll() {
  selected.clear();
  for (const auto& g : *drawn)
    if (g->isSelectable() && g->visible) selected.select(g.get(), false);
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
  return row >= 1 && row + down - 1 <= rows() && col >= 1 && col + across - 1 <= columns();
}

short DesignArea::checkMove(const DesignGraphic& g, int dRows, int dColumns, int length) const {
  if (!page.model() || page.model()->isPrinter() || !g.item || !g.record) return 0;
  auto* field = static_cast<ND_Field*>(g.item);
  _ROWCOL pos[2] = {};
  QryFldAllRC(DDSModel::filePtr(), field, pos);
  // Every display size the file defines moves by the offset, unless moves
  // are kept to the size shown.
  const unsigned short dsz = DesignModel::displaySize();
  const int allSizes = Settings::moveInCurrentDisplaySizeOnly() ? 0 : 1;
  for (unsigned short i = 0; i < 2; ++i)
    if (allSizes || i == dsz) {
      pos[i].row = static_cast<uint16_t>(std::max(0, int(pos[i].row) + dRows));
      pos[i].col = static_cast<uint16_t>(std::max(0, int(pos[i].col) + dColumns));
    }
  ND_Line* line = page.model()->findLine(g.row + dRows);
  const short result = VfyFldPos(line, g.record, field, pos, static_cast<unsigned short>(length), 1, 0, dsz,
                                 allSizes, 0);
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
  // the moved field's row included.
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
  FieldNode node(field);
  const bool printer = page.model() && page.model()->isPrinter();
  const unsigned short shown = DesignModel::displaySize();
  if (!otherSizeOnly) {
    // Where it is drawn, in the size shown.
    // A printed field takes the line in page of the line it goes to.
    const ND_Line* to = printer ? lineOfTextAndColumn(shownAt.textItem, static_cast<short>(rows), 1) : nullptr;
    const int row = to ? to->lineInPage : shownAt.row + rows - shownAt.rowOrigin;
    if (rows) node.setRow(static_cast<unsigned>(row), shown, 1);
    if (columns)
      node.setColumn(static_cast<unsigned>(shownAt.col + columns - shownAt.colOrigin), printer ? 0 : shown, 1);
  }
  // The file's other display size follows by the same offset, unless moves
  // are kept to the size shown; a size the field has no place in keeps none.
  int defined[2] = {0, 0};
  if (printer || Settings::moveInCurrentDisplaySizeOnly()) return;
  QryFilDSZs(DDSModel::filePtr(), defined);
  const unsigned short other = static_cast<unsigned short>(1 - shown);
  if (!defined[other] || !node.row(other) || !node.column(other)) return;
  if (rows) node.setRow(static_cast<unsigned>(std::max(1, int(node.row(other)) + rows)), other, 1);
  if (columns) node.setColumn(static_cast<unsigned>(std::max(1, int(node.column(other)) + columns)), other, 1);
}

int DesignArea::shiftFields(const std::vector<Shift>& shifts) {
  if (!shiftsAllowed(shifts)) return 0;
  UndoStack& undo = CommonView::undoStack;
  undo.beginChain(1);
  for (const Shift& m : shifts) {
    if (!m.rows && !m.columns) continue;
    auto* field = static_cast<ND_Field*>(m.graphic->item);
    undo.addUndo(new PositionUndo(field));
    shiftFieldPosition(field, *m.graphic, m.rows, m.columns);
  }
  undo.endChain();
  CommonView::enableUndoButton(1);
  layout();
  return 1;
}

int DesignArea::copyFields(const std::vector<Shift>& shifts) {
  if (shifts.empty() || !shiftsAllowed(shifts)) return 0;
  const bool printer = page.model() && page.model()->isPrinter();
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

int DesignAreaPRTF::checkGraphicChange(const DesignGraphic& g, int rows) const {
  if (!rows) return 0;
  // A printer item moves along its line only; a line no record prints on
  // is told as such.
  ND_LineRec* item = nullptr;
  lineOfTextAndColumn(g.textItem, static_cast<short>(rows), 1, &item);
  if (!item || !item->firstText) {
    showDesignerMessage(msgid::kNoRecordOnLine);
    return kNoRecordOnTarget;
  }
  makeSound(informationSound);
  return kLineRefused;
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
    if (checkGraphicChange(*m.graphic, m.rows)) return 0;
    if (!fits(*m.graphic, m.graphic->row + m.rows, m.graphic->col + m.columns) ||
        checkMove(*m.graphic, m.rows, m.columns, m.graphic->length) != 0) {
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
    if (g->isSelectable()) shifts.push_back({g, dr, dc});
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
    if (g->isSelectable()) shifts.push_back({g, dRows, dColumns});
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

int DesignArea::alignSelected(Align kind) {
  if (editor.graphic) endPendingEdit();
  std::vector<DesignGraphic*> fields;
  for (DesignGraphic* g : selected.graphics())
    if (g->isSelectable()) fields.push_back(g);
  if (fields.empty() || (kind != centre && fields.size() < 2)) return 0;
  DesignGraphic* anchor = fields.front();
  // The reference: the record's window, else the whole screen or page.
  int first = 1, width = columns();
  for (const auto& border : *drawn)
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
  const int lastColumn = columns();
  for (RowExtent& e : table) {
    // A field that runs past the last column goes on at the next row's
    // first.
    const int over = std::max(0, e.end - 1) / std::max(1, lastColumn);
    const _ROWCOL from{static_cast<uint16_t>(e.row), static_cast<uint16_t>(e.start)};
    const _ROWCOL to{static_cast<uint16_t>(e.row + over), static_cast<uint16_t>(e.end - over * lastColumn)};
    const int occupied = columnsBetweenText(from, to, 1, static_cast<unsigned short>(lastColumn)) + 2;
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

int DesignArea::colourSelected(short color) {
  if (editor.graphic) endPendingEdit();
  int all = 1, any = 0;
  for (DesignGraphic* g : selected.graphics())
    if (g->isSelectable()) {
      any = 1;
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
    const bool printer = page.model() && page.model()->isPrinter();
    for (DesignGraphic* g : selected.graphics()) {
      if (!g->isSelectable()) continue;
      any = true;
      if ((printer && dr) || !fits(*g, g->row + dr, g->col + dc) || checkMove(*g, dr, dc, g->length) != 0)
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
  if (editor.graphic) endPendingEdit();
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
      node.setColumn(unsigned(at), printer ? 0 : size, 1);
      ++moved;
    }
    if (stopped) break;
  }
  undo.endChain();
  if (moved) CommonView::enableUndoButton(1);
  layout();
  return moved ? 1 : 0;
}

int DesignArea::mayChangeTextAtCaret() const { return mayChangeTextAt(caretRow(), caretCol()); }

int DesignArea::mayChangeTextAt(int row, int col) const {
  const TextGraphic* g = graphicAt(row, col);
  if (!g) return 1;
  auto* field = static_cast<ND_Field*>(g->item);
  // A field shown as blanks (not selected by the indicator set) keeps its
  // own text: nothing is typed over it.
  if (!field || g->conditionedOff || (g->row == row && g->col + g->length - 1 < col) || !ValidToModify(field))
    return 0;
  if (designKeyword(field->fieldKeywords, TK_CHOICE)) return 0;
  const unsigned width = page.model() && page.model()->isPrinter() ? 0 : NamedField(field).CNTFLD();
  return width > 0 && width + 1 >= FieldNode(field).length() ? 0 : 1;
}

int DesignArea::typeBorderCharacter(char c) {
  const int row = caretRow(), col = caretCol();
  ND_Record* owner = nullptr;
  int index = -1;
  if (DesignGraphic* frame = frameAt(row, col); frame && frame->kind == DesignGraphic::windowBorder) {
    owner = frame->record;
    index = borderCharacterIndex(*frame, row, col);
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

int DesignArea::typeAtCaret(char c) {
  TextGraphic* g = editor.graphic.get();
  bool started = false;
  if (!g) {
    // On a window's border or a menu bar's separator line the character
    // becomes the border's or the line's.
    if (const int typed = typeBorderCharacter(c); typed >= 0) return typed;
    if (!mayChangeTextAtCaret()) {
      return refuseAtCaret();
    }
    g = graphicAt(caretRow(), caretCol());
    if (!g) return startConstant(c);
    g = editor.createEditGraphic(*g, true);
    started = true;
  }
  // A character the field does not take (a letter in a number) is refused
  // as it is typed; an edit it would have started does not start.
  if (!editor.allowsCharacter(c)) {
    if (started) editor.resetEditor();
    makeSound(informationSound);
    return 0;
  }
  std::string typed = editor.editGraphicText();
  const int at = caretCol() - g->col;
  if (caretRow() != g->row || at < 0 || at > static_cast<int>(typed.size())) {
    return refuseAtCaret();
  }
  // An edited number takes characters on its digits only.
  if (!editor.positionAt(at)) {
    if (started) editor.resetEditor();
    return refuseAtCaret();
  }
  const bool inserting = DesignPage::fInsertMode && at < static_cast<int>(typed.size());
  if (at == static_cast<int>(typed.size())) typed += c;
  else if (inserting) typed.insert(size_t(at), 1, c);
  else typed[size_t(at)] = c;
  // A text that is not allowed to wrap stays inside the display.
  if (g->wrapAt == 0 && g->col + int(typed.size()) - 1 > columns()) {
    return refuseAtCaret();
  }
  if (!editor.advance(inserting)) return refuseAtCaret();
  editor.setEditGraphicText(typed);
  if (!advanceCaretAfterTyping()) endPendingEdit();
  return 1;
}

int DesignArea::advanceCaretAfterTyping() {
  const TextGraphic* g = editor.graphic.get();
  if (!g) return 0;
  int row = caretRow(), col = caretCol() + editor.step;
  // The caret stays on the page (a text that wraps goes on at the next row).
  if (g->wrapAt == 0 && col > columns()) return 0;
  // A continued-entry field goes on at its first column on the next row.
  if (g->lineLength > 0 && col > g->col + g->lineLength - 1) {
    col = g->col;
    ++row;
  }
  moveCaret(row, col);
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
    row -= window.startLine;
    col -= window.startPos + 1;
  }
}

int DesignArea::canPlaceAt(ND_Record* record, int row, int col, int length) const {
  if (!record) return 0;
  if (page.model() && page.model()->isPrinter()) return 1;
  ND_Line* line = page.model() ? page.model()->findLine(row) : nullptr;
  toRecordCell(record, row, col);
  if (row < 1 || col < 1) return 0;
  _ROWCOL pos[2] = {};
  for (_ROWCOL& p : pos) p = {static_cast<uint16_t>(row), static_cast<uint16_t>(col)};
  const short check = VfyFldPos(line, record, nullptr, pos, static_cast<unsigned short>(std::max(1, length)), 1, 0,
                                DesignModel::displaySize(), 0, 0);
  return check == 0 || check == VFP_OVERLAP || check == VFP_ORDER ? 1 : 0;
}

int DesignArea::startConstant(char c) {
  // A blank on an empty cell starts nothing; a subfile's sample instance
  // is no empty cell.
  if (c == ' ') return 0;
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
  // A field must be able to start here in the current record.
  if (!canPlaceAt(record, g->row, g->col, 1)) {
    makeSound(informationSound);
    return 0;
  }
  editor.createEditGraphic(*g, false);
  if (!typeAtCaret(c)) {
    abandonEdit();
    return 0;
  }
  return 1;
}

void DesignArea::abandonEdit() {
  editor.releaseEditor();
  layout();
}

int DesignArea::refuseAtCaret() {
  makeSound(informationSound);
  return 0;
}

int DesignArea::removeTyped(int offset) {
  // Outside a running entry the character goes from the field or constant
  // under the caret (before it, for a backspace) at once.
  const bool typing = editor.graphic != nullptr;
  TextGraphic* g = typing ? editor.graphic.get() : graphicAt(caretRow(), caretCol() + offset);
  const std::string text = typing ? editor.editGraphicText() : g ? g->text.str() : std::string();
  const int at = g && caretRow() == g->row ? caretCol() - g->col + offset : -1;
  if (!g || (!typing && (!g->item || !mayChangeTextAt(caretRow(), caretCol() + offset))) || at < 0 ||
      at >= static_cast<int>(text.size())) {
    return refuseAtCaret();
  }
  // The last character takes the field or constant with it.
  if (text.size() == 1 && g->item) return removeLastCharacter(*g);
  std::string shorter = text;
  shorter.erase(size_t(at), 1);
  if (typing) {
    editor.setEditGraphicText(shorter);
  } else if (!initiateFieldTextChange(static_cast<ND_Field*>(g->item), shorter, static_cast<short>(at))) {
    return refuseAtCaret();
  }
  if (offset) moveCaret(caretRow(), caretCol() + offset);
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
  editor.resetEditor();
  const int taken = initiateFieldTextChange(field, text, position);
  if (!taken) makeSound(informationSound);
  layout();
  return taken;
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
  if (!canPlaceAt(record, row, col, int(text.size()))) {
    makeSound(informationSound);
    return 0;  // the edit stays open
  }
  int fieldRow = row, fieldCol = col;
  toRecordCell(record, fieldRow, fieldCol);
  // Ended first: the new constant's own graphic takes its place.
  editor.releaseEditor();
  FieldPosition where;
  for (unsigned short size : {0, 1})
    where.inDisplaySize(size).set(static_cast<unsigned short>(fieldRow), static_cast<unsigned short>(fieldCol));
  ND_Field* made = nullptr;
  UndoStack& undo = CommonView::undoStack;
  undo.beginChain(1);
  TextConstantNode constant(record, where, text.c_str());
  made = static_cast<ND_Field*>(constant);
  undo.addUndo(new CreationUndo(made, record));
  undo.endChain();
  CommonView::enableUndoButton(1);
  layout();
  selected.clear();
  if (DesignGraphic* g = graphicOf(made)) selected.select(g, true);
  announceCurrentItem(kPlaced);
  refresh();
  return 1;
}

namespace {

// An edit word and an unchanged edit mask follow a field whose length
// changes by `delta` characters at `position`.
void adjustEditWord(ND_Field* field, short delta, short position) {
  ND_File* file = DDSModel::filePtr();
  ND_Keyword* edtwrd = nullptr;
  ND_Keyword* edtcde = nullptr;
  QryEdtKwds(field, 0, nullptr, nullptr, &edtwrd, &edtcde);
  if (!edtwrd || !edtwrd->firstParm || !delta) return;
  FieldNode node(field);
  const std::string before = fieldlayout::unquoted(parameterText(edtwrd->firstParm));
  std::string after = before;
  const size_t at = std::min(after.size(), static_cast<size_t>(std::max<short>(0, position)));
  if (delta > 0) after.insert(at, static_cast<size_t>(delta), ' ');
  else after.erase(at, std::min(after.size() - at, static_cast<size_t>(-delta)));
  // A mask the user never changed is the one the old word gave.
  ND_Keyword* mask = findKeyword(field->fieldKeywords, TK_EDTMSK);
  char* given = CrtEdtMsk(file, field);
  const bool maskFollows = mask && mask->firstParm && given && fieldlayout::unquoted(parameterText(mask->firstParm)) == given;
  ND_Dlt(file, given);
  node.setEDTWRD(after.c_str());
  if (char* follows = maskFollows ? CrtEdtMsk(file, field) : nullptr) {
    node.setEDTMSK(follows);
    ND_Dlt(file, follows);
  }
}

}  // namespace

int DesignArea::initiateFieldTextChange(ND_Field* field, const std::string& text, short position) {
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
  auto takeSample = [&] {
    return ChgTxtData(fieldText, typed.c_str()) && ModifyUserSample(file, field, fieldText) ? 1 : 0;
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
      if (accepted) accepted = takeSample();
      if (accepted) type = doublePrecision ? FT_FLOAT_DOUBLE : FT_FLOAT_SINGLE;
      break;
    }
    default:
      // Packed, binary, hexadecimal and graphic fields keep their texts.
      accepted = 0;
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
        adjustEditWord(field, static_cast<short>(int(valid) - int(node.length())), position);
      if (valid != node.length()) node.setLength(valid);
      if (decimals != node.decimals()) node.setDecimals(std::min(decimals, valid), 1);
      UpdFldTextChain(file, field);
    }
  }
  convert::applyEditKeywords(fieldText);
  node.notifyWithData(changeid::kTextChanged, fieldText, 1);
  return 1;
}

int DesignArea::convertAtCaret() {
  if (editor.graphic) endPendingEdit();
  DesignGraphic* g = graphicAt(caretRow(), caretCol());
  if (g && g->kind == DesignGraphic::constant && !selected.isSelected(g)) selectAtPoint(caretRow(), caretCol(), 0);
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
    if (g->isSelectable()) doomed.push_back(g);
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
  if (!g.item || (g.kind != DesignGraphic::field && g.kind != DesignGraphic::constant)) return 0;
  FieldNode node(static_cast<ND_Field*>(g.item), nullptr, &CommonView::undoStack);
  node.logicallyDelete(g.record, 1);
  return 1;
}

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
  const GraphicCanvas canvas{event, cw, ch, inset, background, printer};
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
    const NodeGraphic::Outline outline = isSelected ? NodeGraphic::selectedOutline : text->outline();
    if (!isSelected && (outline == NodeGraphic::errorOutline ||
                        (outline == NodeGraphic::fieldOutline && g->kind == DesignGraphic::field))) {
      // Named fields outlined, so that blank ones show; a field in error in red.
      int r0, c0;
      text->cellOf(0, r0, c0);
      const int across = std::min(int(shown.size()), (text->wrapAt > 0 ? text->wrapAt : columns()) - c0 + 1);
      event.drawRectangle(IRectangle(cell(r0 + dr, c0 + dc), ISize(across * cw, ch)),
                          IColor(outline == NodeGraphic::errorOutline ? IColor::red : IColor::darkGray));
    }
    if (isSelected) {
      // The outline, and a handle of 7 by 7 pixels on each side that may be dragged.
      int r0, c0, r1, c1;
      text->cellOf(0, r0, c0);
      text->cellOf(int(shown.size()) - 1, r1, c1);
      const IPoint a = cell(r0 + dr, c0 + dc + shiftStart), b = cell(r1 + dr, c1 + dc + shiftStart);
      const IColor mark(printer ? IColor::darkPink : IColor::paleGray);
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
  // The caret: a bar under the current cell.
  const IPoint c = cell(caret.row(), caret.col());
  if (caretShown && !withoutRecords)
    event.fillRectangle(IRectangle(IPoint(c.x(), c.y() + ch - std::max(2, ch / 6)), ISize(cw, std::max(2, ch / 6))),
                        printer ? IColor(0, 0, 255) : IColor(255, 255, 0));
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
    } else if (event.mouseAction() == IMouseClickEvent::up) {
      buttonReleased();
    }
  });
  return true;
}

int DesignArea::endInteraction() {
  const int active = dragMode != idle || editor.graphic ? 1 : 0;
  // A running entry is dropped; a drag, resize or rectangle being pulled
  // open ends where it began: nothing moves.
  if (editor.graphic) abandonEdit();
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
  const IKeyboardEvent::VirtualKey key = event.virtualKey();
  const bool arrow = key == IKeyboardEvent::up || key == IKeyboardEvent::down || key == IKeyboardEvent::left ||
                     key == IKeyboardEvent::right;
  // Any other key ends a keyboard move by making it (the cancel key drops it).
  if (dragMode == keyMoving && !(arrow && event.isShiftDown()) && key != IKeyboardEvent::esc) applyKeyboardMove();
  switch (key) {
    case IKeyboardEvent::newLine: endPendingEdit(); return true;
    case IKeyboardEvent::backSpace: backspaceAtCaret(); return true;
    case IKeyboardEvent::deleteKey: deleteAtCaret(); return true;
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

// ---- page ----------------------------------------------------------------------------------

DesignViewPort::DesignViewPort(unsigned long id, DesignPage& page) : IViewPort(id, &page, &page) {
  onScroll([&page](const IPoint& topLeft) {
    if (DesignRulers* rulers = page.rulers()) rulers->scroll(topLeft);
  });
}

DesignPage* DesignPage::currentDesignPage = nullptr;
PMINFO* designContext = nullptr;
int DesignPage::fInsertMode = 0;

void DesignPage::setInsertMode(int on) {
  fInsertMode = on ? 1 : 0;
  CommonView::displayInsertMode(fInsertMode);
}

DesignPage::DesignPage(unsigned long id, IWindow* parent, IWindow* owner, DesignModel* model)
    : UtilityNotebookPage(id, parent, owner), DesignFileViewer(DDSModel::filePtr()) {
  shown = model;
  port = std::make_unique<DesignViewPort>(101, *this);
  const bool printer = model && model->isPrinter();
  if (printer) drawing = std::make_unique<DesignAreaPRTF>(*this, 102, port.get());
  else drawing = std::make_unique<DesignAreaDSPF>(*this, 102, port.get());
  rulerPair = std::make_unique<DesignRulers>(this, !printer);
  if (printer) {
    tools = std::make_unique<DesignToolBarPRTF>(*this, this);
    picker = std::make_unique<DesignPalettePRTF>(*this, this);
  } else {
    tools = std::make_unique<DesignToolBarDSPF>(*this, this);
    picker = std::make_unique<DesignPaletteDSPF>(*this, this);
  }
  flyOver = std::make_unique<IFlyOverHelpHandler>(100, 100);
  // The area in (4, 4); the column scale above it, the row numbers left of it.
  addToCell(port.get(), 4, 4);
  const unsigned long widths[] = {2, 0, 0, 0, 0, 2}, heights[] = {2, 0, 0, 0, 2};
  for (unsigned long c = 1; c <= 6; ++c) setColumnWidth(c, widths[c - 1], c == 4);
  for (unsigned long r = 1; r <= 5; ++r) setRowHeight(r, heights[r - 1], r == 4);
  UserMessageHandler::handleEventsFor(this);
  currentDesignPage = this;
  associateModel(model);
  showToolBar(Settings::isToolBarOn(), 0);
  showPalette(Settings::isPaletteOn(), 0);
  showTooltips();
  showRuler(Settings::isRulerOn(), 0);
}

int DesignPage::showInCell(IWindow* window, int built, void (*store)(int), int show, int relayout,
                           const IRectangle& cells) {
  if (!window) return 0;
  // A window whose controls could not be built stays hidden and switched off.
  if (show && !built) {
    store(0);
    return 0;
  }
  store(show ? 1 : 0);
  if (show) {
    addToCell(window, cells.minX(), cells.minY(), cells.width(), cells.height());
    window->show();
    selectionChanged();
  } else {
    removeFromCell(window);
    window->hide();
  }
  if (relayout) refresh();
  return show ? 1 : 0;
}

int DesignPage::showToolBar(int show, int relayout) {
  const int result = showInCell(tools.get(), show && tools ? tools->build() : 1, Settings::setToolBarOn, show,
                                relayout, IRectangle(2, 2, 6, 3));
  if (show && result) showTooltips();
  return result;
}

int DesignPage::showPalette(int show, int relayout) {
  const int result = showInCell(picker.get(), show && picker ? picker->build() : 1, Settings::setPaletteOn, show,
                                relayout, IRectangle(2, 3, 3, 5));
  if (show && result) showTooltips();
  return result;
}

void DesignPage::showTooltips() {
  if (!flyOver || !tools || !picker) return;
  const std::uint16_t option = Settings::tooltipOptions();
  if (option == 0) {
    tools->stopTooltips(*flyOver);
    picker->stopTooltips(*flyOver);
    tooltipsOn = 0;
    return;
  }
  tooltipsOn = 1;
  const int style = option == 2 ? 1 : 0;
  tools->setTooltips(*flyOver, style);
  picker->setTooltips(*flyOver, style);
}

void DesignPage::selectionChanged() {
  if (tools && drawing) tools->selectionChanged(drawing->selection().current());
  if (picker) picker->refresh();
}

void DesignPage::announceSelection(DesignGraphic* element, int withRecord) {
  // A quiet selection changes the page's tools but tells the frame nothing.
  if (drawing && !drawing->isQuiet() && groupWatch) {
    AnynodeViewer* viewer = nullptr;
    // The properties window and the lower pages are handed the group
    // viewer's own viewers: they live as long as their node stays in the
    // group, whatever the page lays out meanwhile.
    auto lookUp = [&] {
      if (element && element->isValidGraphic()) {
        ND_Record* record = element->record ? element->record : shown ? shown->currentRecord() : nullptr;
        if (element->kind == DesignGraphic::helpArea)
          viewer = groupWatch->helpViewer(record, static_cast<ND_Help*>(element->item));
        else if (element->kind == DesignGraphic::windowBorder)
          viewer = groupWatch->recordViewer(record);
        else if (element->kind == DesignGraphic::field || element->kind == DesignGraphic::constant)
          viewer = groupWatch->fieldViewer(static_cast<ND_Field*>(element->item));
      } else if (!element && withRecord && shown && shown->currentRecord()) {
        viewer = groupWatch->recordViewer(shown->currentRecord());
      }
    };
    lookUp();
    // A node that came since the last layout is watched first.
    if (!viewer && (element || withRecord)) {
      groupWatch->watchRecords();
      lookUp();
    }
    anynode* node = viewer && viewer->anyNodePtr() ? viewer->anyNodePtr()->pnode() : nullptr;
    if (node && !(node->nodeFlags & ND_DROPPED)) CommonView::selectNotify(MNotifier::GotFocus, viewer);
  }
  selectionChanged();
}

int DesignArea::recordSelected(ND_Record* record) {
  if (!record) return 0;
  DesignModel::setCurrentRecord(record);
  page.redrawAfterRecordChange(0);
  page.selectionChanged();
  return 1;
}

int DesignArea::toolSelected(unsigned long tool) {
  DesignModel* model = page.model();
  const unsigned long command = DesignPalette::insertCommand(tool, model && model->isPrinter());
  int done = 0;
  // The client makes the new field or record at the caret.
  if (LumoFrameClient* client = command > 1 ? page.frameClient() : nullptr) done = client->pageToExecuteThis(command);
  if (!done) makeSound(informationSound);
  // The new field, when it comes, is selected where it was placed.
  placing = done ? 1 : 0;
  if (DesignPalette* palette = page.paletteIfAny()) palette->backToSelectionTool(0);
  return done;
}

int DesignArea::fieldAdded(ND_Field* field) {
  if (!placing) return 0;
  placing = 0;
  DesignGraphic* g = graphicOf(field);
  if (g && g == selected.current()) return 1;
  selectAtPoint(caretRow(), caretCol(), 0);
  return 1;
}

LumoFrameClient* DesignPage::frameClient() {
  for (IWindow* w = parent(); w; w = w->parent())
    if (auto* client = dynamic_cast<LumoFrameClient*>(w)) return client;
  return nullptr;
}

int DesignPage::serverActive() {
  LumoFrameClient* client = frameClient();
  return client && client->anyServerActive() == 1 ? 1 : 0;
}

DesignPage::~DesignPage() {
  UserMessageHandler::stopHandlingEventsFor(this);
  if (LumoClientWindow::focusedpage == this) LumoClientWindow::focusedpage = nullptr;
  if (currentDesignPage == this) currentDesignPage = nullptr;
  // The model shown is no longer current once its page is gone.
  if (shown && DesignModel::currentModel == shown) DesignModel::currentModel = nullptr;
  groupWatch.reset();
  flyOver.reset();
  picker.reset();
  tools.reset();
  rulerPair.reset();
  drawing.reset();
  port.reset();
}

int DesignPage::showRuler(int show, int relayout) {
  if (!rulerPair) return 0;
  Settings::setRulerOn(show ? 1 : 0);
  if (show) {
    addToCell(&rulerPair->columns(), 4, 3);
    if (rulerPair->rows()) addToCell(rulerPair->rows(), 3, 4);
    areaChanged();
  } else {
    removeFromCell(&rulerPair->columns());
    rulerPair->columns().hide();
    if (rulerPair->rows()) {
      removeFromCell(rulerPair->rows());
      rulerPair->rows()->hide();
    }
  }
  if (relayout) refresh();
  return show ? 1 : 0;
}

void DesignPage::keepInView(const IRectangle& r) {
  if (!port) return;
  const IRectangle sight = port->viewRectangle();
  if (sight.width() <= 0 || sight.height() <= 0) return;
  IPoint to = sight.topLeft();
  if (r.minY() < sight.minY()) to.setY(r.minY());
  else if (r.maxY() > sight.maxY()) to.setY(r.maxY() - sight.height());
  else if (r.minX() < sight.minX()) to.setX(r.minX());
  else if (r.maxX() > sight.maxX()) to.setX(r.maxX() - sight.width());
  if (!(to == sight.topLeft())) port->scrollViewTo(to);
}

void DesignPage::setScrollBarIncrements(unsigned long x, unsigned long y) {
  if (port) port->setScrollIncrements(ISize(x, y));
}

void DesignPage::areaChanged() {
  if (port && drawing) port->setViewWindowSize(drawing->size());
  // An arrow of a scroll bar moves the view by one cell.
  setScrollBarIncrements(static_cast<unsigned long>(DesignFont::cellWidth),
                         static_cast<unsigned long>(DesignFont::cellHeight));
  if (rulerPair && drawing) {
    rulerPair->update(drawing->rows(), drawing->columns(), drawing->caretRow(), drawing->caretCol());
    // Their new size takes effect when the page lays its cells out again,
    // once for a burst of changes.
    if (!isMessageOnQueue(designnotice::kRulersRebuilt)) postEvent(designnotice::kRulersRebuilt);
  }
}

int DesignPage::previousOrNextRecord(int previous) {
  if (!shown || shown->groupNode().isEmpty()) return 0;
  ND_Record* now = shown->currentRecord();
  if (!now) return 0;
  ND_Record* found = previous ? shown->groupNode().previousRecord(now, 1) : shown->groupNode().nextRecord(now, 1);
  if (!found || found == now) return 0;
  return drawing->recordSelected(found);
}

void DesignPage::designPageViewMenuItems(IMenu& menu, unsigned long parent) {
  using M = LumoMenu::menuId;
  auto add = [&menu](unsigned long id, unsigned long under, int check, int disabled) {
    LumoMenu::addItemToMenu(menu, static_cast<M>(id), static_cast<M>(under), check, disabled, 0);
  };
  const bool hasRecord = shown && shown->hasCurrentRecord();
  // The menu given is the pop-up or the View menu itself: the items that go
  // under the parent go to its top.
  const unsigned long under = 0;
  add(4219, 0, 0, 0);
  menu.setSubmenu(4219);
  if (hasRecord) {
    add(4220, 4219, Settings::showActiveRecordOnly(), 0);
    if (DDSModel::isDSPF()) {
      add(4221, 4219, Settings::halftoneInactiveRecords(), 0);
      add(4222, 4219, Settings::showOutlineFields(), 0);
      add(4223, 4219, Settings::showHelpAreas(), 0);
    } else {
      add(4222, 4219, Settings::showOutlineFields(), 0);
    }
    LumoMenu::addSeparatorToMenu(menu, static_cast<M>(4219));
  }
  if (parent == 0) {
    add(4168, 4219, Settings::isToolBarOn(), 0);
    add(4169, 4219, Settings::isPaletteOn(), 0);
  }
  if (!hasRecord) return;
  add(4225, 4219, Settings::isRulerOn(), 0);
  add(4224, 4219, Settings::isGridOn(), 0);
  add(4236, 0, 0, 0);
  menu.setSubmenu(4236);
  const ZoomType zoom = Settings::zoomType();
  const ISize size = Settings::zoomFontSize();
  const CellSize stored{int(size.width()), int(size.height())};
  const bool fixed = drawing->usesFixedFont() != 0;
  add(4237, 4236, zoom == designzoom::fit80, 0);
  add(4238, 4236, zoom == designzoom::fitWidth, 0);
  add(4239, 4236, zoom == designzoom::fitBoth, 0);
  add(4241, 4236, zoom == designzoom::zoomIn, fixed || stored == designzoom::fitTable().back());
  add(4242, 4236, zoom == designzoom::zoomOut, fixed || stored == designzoom::fitTable().front());
  LumoMenu::addSeparatorToMenu(menu, static_cast<M>(under));
  add(4227, under, 0, 0);
  add(4228, under, 0, 0);
  menu.setSubmenu(4228);
  if (ND_File* file = DDSModel::filePtr()) {
    FileNode node(file);
    ND_IndSet* currentSet = IndicatorSetNode::current();
    for (unsigned long i = 0; i < 30; ++i) {
      const IString name = node.indicatorSetName(i);
      if (name.str().empty()) break;
      LumoMenu::addItemToMenu(menu, 4430 + i, const_cast<char*>(name.str().c_str()), static_cast<M>(4228),
                              node.indicatorSet(i) == currentSet);
    }
  }
  if (DDSModel::isDSPF()) {
    LumoMenu::addSeparatorToMenu(menu, static_cast<M>(under));
    const bool primary = DesignModel::displaySize() == 0;
    const bool secondary = DDSModel::filePtr() && FileNode(DDSModel::filePtr()).secondaryDisplaySizeDefined();
    add(4229, under, primary, !primary && !secondary);
    add(4230, under, !primary, primary && !secondary);
    add(4231, under, Settings::moveInCurrentDisplaySizeOnly(), 0);
  }
  LumoMenu::addSeparatorToMenu(menu, 0);
  add(4243, 0, 0, 0);
  add(4255, 0, 0, 0);
}

int DesignPage::copy(int cut) {
  if (!shown) return 0;
  DDSClipBoard board(this);
  std::vector<std::unique_ptr<AnyNode>> nodes;
  const auto& entries = drawing->selection().graphics();
  if (entries.empty()) {
    // Nothing selected: the current record.
    if (!shown->currentRecord()) return 0;
    nodes.push_back(std::make_unique<RecordNode>(shown->currentRecord()));
  } else {
    // The nodes of the first one's kind, in selection order; a mix is told.
    bool mixed = false;
    short kind = -1;
    for (DesignGraphic* g : entries) {
      if (!g->item) continue;
      auto* node = static_cast<anynode*>(g->item);
      if (kind < 0) kind = node->nodeType;
      if (node->nodeType != kind) {
        mixed = true;
        continue;
      }
      auto wrapped = std::make_unique<AnyNode>(node);
      if (DDSClipBoard::isNodeCopyable(wrapped.get(), 1)) nodes.push_back(std::move(wrapped));
    }
    if (mixed) showDesignerMessage(kind == NT_FIELD ? kMsgOnlyFieldsCopied : kMsgOnlyHelpCopied);
    if (nodes.empty()) return 0;
  }
  std::vector<AnyNode*> selection;
  for (auto& n : nodes) selection.push_back(n.get());
  const int done = board.copy(selection, cut);
  if (done && cut) drawing->deselectAll();
  return done;
}

int DesignPage::paste() {
  if (!shown) return 0;
  DDSClipBoard board(this);
  if (board.isEmpty() || !board.copyFromSystemClipBoard() || !board.clipboard()) return 0;
  ND_ClipBoard* copied = board.clipboard();
  const auto row = static_cast<unsigned short>(drawing->caretRow());
  const auto col = static_cast<unsigned short>(drawing->caretCol());
  anynode* pasted = nullptr;
  if (DesignGraphic* first = drawing->selection().current(); first && first->item) {
    // Beside the first selected object, at the caret.
    pasted = AnyNode(static_cast<anynode*>(first->item)).paste(copied, nullptr, row, col, nullptr);
  } else if (copied->cbObjectType == ClipBoardNode::kRecords) {
    pasted = shown->groupNode().paste(copied, nullptr, 0, 0, nullptr);
  } else if ((copied->cbObjectType == ClipBoardNode::kFields || copied->cbObjectType == ClipBoardNode::kHelpSpecs) &&
             shown->currentRecord()) {
    RecordNode target(static_cast<ND_Record*>(nullptr));
    shown->currentRecordNode(target);
    pasted = target.paste(copied, nullptr, row, col, nullptr);
  }
  if (!pasted) makeSound(informationSound);
  return pasted ? 1 : 0;
}

int DesignPage::designPageSelectedMenuItems(IMenu& menu, unsigned long count, int textConstants, int separatorFirst) {
  using M = LumoMenu::menuId;
  auto add = [&menu](unsigned long id, unsigned long under, int check, int disabled) {
    LumoMenu::addItemToMenu(menu, static_cast<M>(id), static_cast<M>(under), check, disabled, 0);
  };
  if (separatorFirst) LumoMenu::addSeparatorToMenu(menu, 0);
  add(4327, 0, 0, 0);
  menu.setSubmenu(4327);
  for (unsigned long id : {4328ul, 4329ul, 4330ul, 4331ul}) add(id, 4327, 0, count < 2);
  LumoMenu::addSeparatorToMenu(menu, 4327);
  add(4332, 4327, 0, count == 0);
  add(4333, 4327, 0, !(shown && shown->hasCurrentRecord()));
  if (count == 0) return 0;
  DesignGraphic* first = drawing->selection().current();
  const short colour = first ? first->color : short(designcolor::defaultColor);
  const unsigned short attributes = first ? first->attributes : 0;
  add(4336, 0, 0, 0);
  menu.setSubmenu(4336);
  add(4346, 0, 0, 0);
  menu.setSubmenu(4346);
  const bool printer = shown && shown->isPrinter();
  auto colourItem = [&](unsigned long id, std::initializer_list<short> marked) {
    add(id, 4336, std::find(marked.begin(), marked.end(), colour) != marked.end(), 0);
  };
  if (!printer) {
    colourItem(4337, {designcolor::green, designcolor::defaultColor});
    colourItem(4338, {designcolor::white, designcolor::neutral});
    colourItem(4339, {designcolor::red});
    colourItem(4340, {designcolor::turquoise});
    colourItem(4341, {designcolor::yellow});
    colourItem(4343, {designcolor::blue});
    colourItem(4342, {designcolor::pink});
    for (unsigned long id : {4347ul, 4348ul, 4349ul, 4350ul, 4352ul, 4353ul, 4351ul})
      add(id, 4346, (attributes & attributeOfCommand(id)) != 0, 0);
    // The attributes of fields the user types into.
    const bool typedInto = first && first->kind == DesignGraphic::field &&
                           (FieldNode(static_cast<ND_Field*>(first->item)).fieldUsage() == 'I' ||
                            FieldNode(static_cast<ND_Field*>(first->item)).fieldUsage() == 'B');
    if (typedInto) {
      LumoMenu::addSeparatorToMenu(menu, 4346);
      for (unsigned long id : {4354ul, 4355ul, 4356ul, 4357ul}) add(id, 4346, (attributes & attributeOfCommand(id)) != 0, 0);
    }
  } else {
    colourItem(4344, {designcolor::neutral, designcolor::defaultColor, designcolor::black});
    colourItem(4343, {designcolor::blue});
    colourItem(4345, {designcolor::brown});
    colourItem(4337, {designcolor::green});
    colourItem(4342, {designcolor::pink});
    colourItem(4339, {designcolor::red});
    colourItem(4340, {designcolor::turquoise});
    colourItem(4341, {designcolor::yellow});
    add(4358, 4346, (attributes & designattr::HI) != 0, 0);
    add(4353, 4346, (attributes & designattr::UL) != 0, 0);
  }
  if (!textConstants) return 0;
  add(4375, 0, 0, 0);
  return 1;
}

bool DesignPage::updateSelectedMenu(IMenu& menu) {
  guardedHandler([&] {
    if (menu.containsItem(LumoMenu::placeholder)) menu.deleteItem(LumoMenu::placeholder);
    const unsigned long count = drawing->selection().graphics().size();
    const FieldKindCounts counts = drawing->selection().fieldKindCounts();
    if (shown && shown->hasCurrentRecord()) designPageSelectedMenuItems(menu, counts.total(), counts.a, 0);
    if (count) {
      LumoMenu::addSeparatorToMenu(menu, 0);
      LumoMenu::addItemToMenu(menu, 4306, 0, 0, 0, 0);
    } else {
      LumoMenu::addSeparatorToMenu(menu, 0);
      LumoMenu::addItemToMenu(menu, 4420, 0, 0, 0, 0);
      menu.setSubmenu(4420);
      for (unsigned long id : {4421ul, 4422ul, 4423ul})
        LumoMenu::addItemToMenu(menu, static_cast<LumoMenu::menuId>(id), 4420, 0, 0, 0);
    }
  });
  return true;
}

void DesignPage::fillPopUp(IMenu& menu) {
  if (!shown || !shown->hasCurrentRecord()) {
    designPageNoRecordsPopUp(menu);
    return;
  }
  const DesignGraphic* first = drawing->selection().current();
  if (first && first->kind == DesignGraphic::helpArea) {
    designAreaHelpSpecPopUp(menu);
    return;
  }
  if (first && first->kind == DesignGraphic::windowBorder) {
    designAreaWindowPopUp(menu);
    return;
  }
  if (first) {
    const FieldKindCounts counts = drawing->selection().fieldKindCounts();
    designAreaFieldPopUp(menu, counts.total(), counts.a, 0);
    return;
  }
  designPagePopUp(menu);
}

int DesignPage::designPageEditMenuItems(IMenu& menu, int selected, int flag) {
  using M = LumoMenu::menuId;
  try {
    for (unsigned long id : {4210ul, 4211ul}) LumoMenu::addEditItemToMenu(menu, static_cast<M>(id), selected, flag);
    // Fields paste into the current record, help specifications into a
    // display file's plain or subfile control record; records not here.
    DDSClipBoard board(this);
    ND_Record* record = shown ? shown->currentRecord() : nullptr;
    const uint8_t held = !board.isEmpty() && board.copyFromSystemClipBoard() && board.clipboard()
                             ? board.clipboard()->cbObjectType
                             : 0;
    const bool helpInto = held == ClipBoardNode::kHelpSpecs && shown && !shown->isPrinter() && record &&
                          (RecordNode(record).rcdType() == REC_RECORD || RecordNode(record).rcdType() == REC_SFLCTL);
    if (held == ClipBoardNode::kFields || helpInto) LumoMenu::addEditItemToMenu(menu, static_cast<M>(4212), selected, flag);
    LumoMenu::addSeparatorToMenu(menu, 0);
    for (unsigned long id : {4213ul, 4214ul}) LumoMenu::addItemToMenu(menu, static_cast<M>(id), 0, 0, 0, 0);
  } catch (...) {
    // A menu without some of its items is still shown.
  }
  return 1;
}

void DesignPage::designAreaFieldPopUp(IMenu& menu, unsigned long count, int groupB, int groupC) {
  // A field's or constant's pop-up: the source, the edit items, the
  // arrangement, colours and attributes, the properties as the default and
  // the properties notebook's field page.
  (void)groupC;
  try {
    if (DDSModel::isDSPForPRTF()) {
      LumoMenu::addItemToMenu(menu, 4311, 0, 0, 0, 0);
      LumoMenu::addSeparatorToMenu(menu, 0);
    }
    designPageEditMenuItems(menu, count != 0, 0);
    if (designPageSelectedMenuItems(menu, count, groupB, 1)) LumoMenu::addSeparatorToMenu(menu, 0);
    LumoMenu::addItemToMenu(menu, 4306, 0, 0, 0, 1);
    LumoMenu::addItemToMenu(menu, 4235, 0, 0, 0, 0);
  } catch (const IException& e) {
    IMessageBox(CommonView::frame()).show(IString(e.text(0)), IMessageBox::okButton);
  }
}

void DesignPage::designAreaHelpSpecPopUp(IMenu& menu) {
  // A help area's pop-up: its edit items, the properties as the default.
  designPageEditMenuItems(menu, 1, 0);
  LumoMenu::addSeparatorToMenu(menu, 0);
  LumoMenu::addItemToMenu(menu, 4306, 0, 0, 0, 1);
}

void DesignPage::designAreaWindowPopUp(IMenu& menu) {
  // A window's pop-up: the page's item, new fields and help for the
  // window's record (what the record cannot hold disabled), the outline,
  // the properties as the default.
  const DesignGraphic* border = drawing->selection().current();
  LumoMenu::addItemToMenu(menu, 4377, 0, 0, 0, 0);
  LumoMenu::addSeparatorToMenu(menu, 0);
  LumoMenu::designPageInsertFieldMenu(menu, 4275);
  LumoMenu::designPageInsertHelpSpecMenu(menu, 4293);
  if (DDSModel::isDSPForPRTF()) LumoMenu::addItemToMenu(menu, 4311, 0, 0, 0, 0);
  LumoMenu::addSeparatorToMenu(menu, 0);
  LumoMenu::addItemToMenu(menu, 4306, 0, 0, 0, 1);
  adjustRecordInsertItems(menu, border ? border->record : nullptr);
}

void DesignPage::designPagePopUp(IMenu& menu) {
  // An empty place: the page's own items.
  LumoMenu::addItemToMenu(menu, 4377, 0, 0, 0, 0);
  LumoMenu::addSeparatorToMenu(menu, 0);
  for (unsigned long id : {4216ul, 4217ul}) LumoMenu::addEditItemToMenu(menu, static_cast<LumoMenu::menuId>(id), 1, 0);
  LumoMenu::addSeparatorToMenu(menu, 0);
  designPageViewMenuItems(menu, 0);
  LumoMenu::addSeparatorToMenu(menu, 0);
  designPageSelectedMenuItems(menu, 0, 0, 0);
  propertiesSubmenu(menu, 1);
}

void DesignPage::designPageNoRecordsPopUp(IMenu& menu) {
  // A page without records: a new record, pasting records the clipboard
  // holds, the file's and the group's properties.
  LumoMenu::designPageInsertRecordMenu(menu, 4263);
  DDSClipBoard board(this);
  if (!board.isEmpty() && board.copyFromSystemClipBoard() && board.clipboard() &&
      board.clipboard()->cbObjectType == ClipBoardNode::kRecords) {
    LumoMenu::addSeparatorToMenu(menu, 0);
    LumoMenu::addEditItemToMenu(menu, static_cast<LumoMenu::menuId>(4212), 1, 0);
  }
  LumoMenu::addSeparatorToMenu(menu, 0);
  propertiesSubmenu(menu, 0);
}

void DesignPage::propertiesSubmenu(IMenu& menu, int withRecord) {
  LumoMenu::addItemToMenu(menu, 4420, 0, 0, 0, 0);
  menu.setSubmenu(4420);
  for (unsigned long id : {4421ul, 4422ul, 4423ul})
    if (id != 4423 || withRecord) LumoMenu::addItemToMenu(menu, static_cast<LumoMenu::menuId>(id), 4420, 0, 0, 0);
}

void DesignPage::showPopUp() {
  guardedHandler([&] {
    popUp = std::make_unique<IPopUpMenu>(this);
    fillPopUp(*popUp);
  });
}

void DesignPage::showTransferPopUp() {
  guardedHandler([&] {
    popUp = std::make_unique<IPopUpMenu>(this);
    for (unsigned long id : {DesignArea::kTransferMove, DesignArea::kTransferCopy})
      LumoMenu::addItemToMenu(*popUp, static_cast<LumoMenu::menuId>(id), 0, 0, 0, 0);
    LumoMenu::addSeparatorToMenu(*popUp, 0);
    LumoMenu::addItemToMenu(*popUp, static_cast<LumoMenu::menuId>(DesignArea::kTransferCancel), 0, 0, 0, 0);
  });
}

bool DesignPage::updateViewMenu(IMenu& menu) {
  bool done = false;
  guardedHandler([&] {
    LumoMenu::setDefaultViewMenu(menu);
    designPageViewMenuItems(menu, 1);
    done = true;
  });
  return done;
}

void DesignPage::associateModel(DesignModel* model) {
  shown = model;
  // The page follows the shown group: records added, removed or changed.
  groupWatch.reset();
  if (model && static_cast<ND_Group*>(model->groupNode()))
    groupWatch = std::make_unique<DesignGroupViewer>(static_cast<ND_Group*>(model->groupNode()));
  DesignModel::currentModel = model;
  currentDesignPage = this;
  designContext = DDSModel::PMInfor();
  drawing->selection().clear();
  drawing->layout();
}

void DesignPage::watchRecords() {
  if (groupWatch) groupWatch->watchRecords();
}

anynode* DesignPage::currentPNode() {
  if (DesignGraphic* g = drawing->selection().current()) return static_cast<anynode*>(g->item);
  return shown ? reinterpret_cast<anynode*>(shown->currentRecord()) : nullptr;
}

FieldPosition* DesignPage::newFieldPosition(ND_Record*& record) {
  record = shown ? shown->currentRecord() : nullptr;
  if (!record) return nullptr;
  // Only where a field of the record may start; inside a window in the
  // window's own rows and columns.
  int row = drawing->caretRow(), col = drawing->caretCol();
  if (!drawing->canPlaceAt(record, row, col, 1)) {
    makeSound(informationSound);
    record = nullptr;
    return nullptr;
  }
  drawing->toRecordCell(record, row, col);
  auto* where = new FieldPosition();
  for (unsigned short size : {0, 1})
    where->inDisplaySize(size).set(static_cast<unsigned short>(row), static_cast<unsigned short>(col));
  return where;
}

void DesignPage::postNotice(const designnotice::Notice& notice) {
  // One message per object and kind of update, however often it changed.
  removeEvents(notice.message, IEventParameter1(notice.p1));
  postEvent(notice.message, IEventParameter1(notice.p1), IEventParameter2(notice.p2));
}

int DesignPage::isMessageOnQueue(unsigned long id) const { return isEventWaiting(id, id) ? 1 : 0; }

void DesignPage::redraw() {
  // The layout replaces every element: what waits for the old ones goes.
  removeEvents(designnotice::kFirst, designnotice::kLast);
  watchRecords();
  drawing->layout();
  updateAfterRedraw();
}

void DesignPage::redrawAfterRecordChange(int all) {
  if (all) {
    redraw();
    return;
  }
  drawing->deselectAll();
  drawing->layout();
}

void DesignPagePRTF::redrawAfterRecordChange(int all) {
  DesignPage::redrawAfterRecordChange(all);
  // The caret goes to the record: it stays on a line the record prints on,
  // else goes to the record's first such line.
  auto* printer = dynamic_cast<DesignModelPRTF*>(model());
  if (const int row = printer ? printer->pageRowOf(printer->currentRecord()) : 0; row > 0)
    area().moveCaret(row, area().caretCol());
}

void DesignPage::updateAfterRedraw() {
  drawing->announceCurrentItem(DesignArea::kPlaced);
  // Unless the area is quiet (its focus went elsewhere) it takes the focus,
  // when the user works on this page (never away from another page).
  if (!drawing->isQuiet() && LumoClientWindow::focusedpage == this) drawing->setFocus();
}

void DesignPage::redrawAfterSettingsChange(int keepSelection) {
  if (!keepSelection) drawing->deselectAll();
  redraw();
}

void DesignPage::reactToSubfileChange(unsigned token, unsigned condition) {
  ND_Record* record = shown ? shown->currentRecord() : nullptr;
  if (!record) return;
  RecordNode node(record);
  const bool subfile = node.isSFL() || node.isSFLCTL();
  if (Settings::showActiveRecordOnly() && !subfile) return;
  // A keyword of the other display size changes nothing drawn; one of both
  // sizes counts in the file's primary size.
  if (condition != DesignModel::displaySize() &&
      !(condition == KeywordNode::kAllSizes && DesignModel::displaySize() == node.primaryDisplaySize()))
    return;
  if (picker && subfile) picker->refresh();
  if (token == TK_SFLLIN || token == TK_SFLPAG) postEvent(designnotice::kRepaint);
}

// The field's element moved: only a move in the display size shown counts;
// a subfile field that starts or ends at the line's edges repaints the page,
// since its repeated lines are laid out from it.
// The field's elements go; the page repaints when it was the last of its
// subfile record's line (the repeated lines change).
void DesignPage::fieldRemoved(ND_Field* field) {
  DesignGraphic* g = drawing->graphicOf(field);
  if (!g) return;
  const int alone = g->record && RecordNode(g->record).isSFL() && drawing->elementsOnRowOf(*g) == 1;
  ND_Record* record = g->record;
  int wasSelected = 0;
  drawing->removeElements(field, &wasSelected);
  if (alone) postEvent(designnotice::kRepaint);
  else drawing->recordItemChanged(record);
  if (record == shown->currentRecord()) {
    if (wasSelected) drawing->announceCurrentItem(DesignArea::kPlaced);
    else selectionChanged();
  }
}

bool DesignPage::userMessage(IEvent& event) {
  namespace dn = designnotice;
  const unsigned long id = event.eventId();
  if (id < dn::kFirst || id > dn::kLast) return false;
  void* p1 = event.parameter1().asPointer();
  bool handled = true;
  guardedHandler([&] {
    if (!shown) return;
    // A record leaves the group: what waits for its objects is done by the
    // whole layout that follows.
    if (id != dn::kRecordRemoved && isMessageOnQueue(dn::kRecordRemoved)) {
      redraw();
      return;
    }
    if (const int kind = dn::elementCode(id)) {
      drawing->redrawItems(p1, kind);
      return;
    }
    switch (id) {
      case dn::kPageLength: case dn::kPageWidth: case dn::kRecordAdded: case dn::kRecordRemoved:
      case dn::kHelpAdded: case dn::kHelpRemoved: case dn::kHelpArea:
      case dn::kRecordSpacing: case dn::kStartLine: case dn::kRepaint:
        redraw();
        break;
      case dn::kFieldAdded:
        redraw();
        drawing->fieldAdded(static_cast<ND_Field*>(p1));
        break;
      case dn::kRulersRebuilt:
        refresh();
        if (rulerPair && port) rulerPair->scroll(port->viewRectangle().topLeft());
        break;
      case dn::kRecordWindow: drawing->handleRecordMessage(id, nullptr); break;
      case dn::kWindowResized: case dn::kWindowBorder: case dn::kWindowTitle:
        drawing->handleRecordMessage(id, p1);
        break;
      case dn::kSubfileChange:
        reactToSubfileChange(static_cast<unsigned>(event.parameter1()), static_cast<unsigned>(event.parameter2()));
        break;
      case dn::kFieldRemoved: fieldRemoved(static_cast<ND_Field*>(p1)); break;
      case dn::kToolBar: drawing->notifyToolBar(p1); break;
      case dn::kChangedNode: drawing->conditioningChanged(p1); break;
      default: handled = false; break;
    }
  });
  return handled;
}

bool DesignPage::updateEditMenu(IMenu& menu) {
  const size_t selected = drawing->selection().graphics().size();
  // Each item only where the menu has it.
  auto enable = [&menu](unsigned long id, bool on) {
    if (menu.containsItem(id)) menu.enableItem(id, on);
  };
  for (unsigned long id : {4210ul, 4211ul, 4213ul, 4214ul, 4332ul, 4333ul}) enable(id, selected > 0);
  for (unsigned long id : {4328ul, 4329ul, 4330ul, 4331ul}) enable(id, selected > 1);
  return true;
}

bool DesignPage::commandToExecute(unsigned long command) {
  bool handled = false;
  // A command's failure is shown; it never leaves the page.
  guardedHandler([&] { handled = pageCommand(command); });
  return handled || knownCommand(command);
}

unsigned short DesignPage::attributeOfCommand(unsigned long command) const {
  const bool printer = shown && shown->isPrinter();
  if (printer) return command == 4353 ? designattr::UL : command == 4358 ? designattr::HI : 0;
  static const unsigned short bits[] = {0x002, 0x020, 0x004, 0x040, 0x100, 0x010, 0x001, 0x400, 0x800, 0x080, 0x200};
  return command >= 4347 && command <= 4357 ? bits[command - 4347] : 0;
}

bool DesignPage::knownCommand(unsigned long command) {
  static const unsigned long known[] = {4220, 4221, 4222, 4223, 4227, 3017, 4306, 4210, 4211, 4212, 4421, 4422, 4423, 28677, 28678, 28679, 8, 16, 287, 4168, 4169, 4424, 4425, 4213, 4216, 4217, 4224, 4225, 4229, 4230, 4231, 4237, 4238,
                                        4239, 4241, 4242, 4243, 4255, 4214, 4328, 4329, 4330, 4331, 4332, 4333, 4375, 4416,
                                        4417, 28675, 4359, 4360, 4415, 4418, 4419, 4426};
  return (command >= 4430 && command <= 4459) || (command >= 4337 && command <= 4358) ||
         std::find(std::begin(known), std::end(known), command) != std::end(known);
}

bool DesignPage::pageCommand(unsigned long command) {
  switch (command) {
    case 8: case 16: case 287: drawing->quietSelection(); return true;
    case 4213: if (!drawing->deleteSelected()) makeSound(informationSound); return true;
    case 4216: drawing->selectAll(); return true;
    case 4217: drawing->deselectAll(); return true;
    case 4328: case 4329: case 4330: case 4331:
      drawing->alignSelected(static_cast<DesignArea::Align>(command - 4328));
      return true;
    case 4332: drawing->centreSelected(); return true;
    case 4333: drawing->spreadSelected(); return true;
    case 4214: drawing->offsetSelection(); return true;
    case 4210: case 28677: copy(1); return true;
    case 4211: case 28678: copy(0); return true;
    case 4212: case 28679: paste(); return true;
    case 3017: case 4306: drawing->showSelectionProperties(); return true;
    case 4421:
      if (ND_File* file = DDSModel::filePtr()) showProperties(reinterpret_cast<anynode*>(file), 0);
      return true;
    case 4422:
      if (shown) showProperties(reinterpret_cast<anynode*>(static_cast<ND_Group*>(shown->groupNode())), 0);
      return true;
    case 4423:
      if (shown && shown->currentRecord()) showProperties(reinterpret_cast<anynode*>(shown->currentRecord()), 0);
      return true;
    case 4375: drawing->convertAtCaret(); return true;
    case 4359: drawing->addLine(drawing->caretRow()); return true;
    case 4360: drawing->deleteLine(drawing->caretRow()); return true;
    case 4224: drawing->showGrid(!Settings::isGridOn(), 1); return true;
    case 4337: case 4338: case 4339: case 4340: case 4341: case 4342: case 4343: case 4344: case 4345: {
      static const short colours[] = {designcolor::green,  designcolor::neutral, designcolor::red,
                                      designcolor::turquoise, designcolor::yellow, designcolor::pink,
                                      designcolor::blue, designcolor::neutral, designcolor::brown};
      const bool printer = shown && shown->isPrinter();
      // White belongs to screens, black and brown to printed pages.
      if ((command == 4338 && printer) || ((command == 4344 || command == 4345) && !printer)) return false;
      drawing->applyColourToSelection(colours[command - 4337]);
      return true;
    }
    case 4220: Settings::setShowActiveRecordOnly(!Settings::showActiveRecordOnly()); redrawAfterSettingsChange(1); return true;
    case 4221: Settings::setHalftoneInactiveRecords(!Settings::halftoneInactiveRecords()); redrawAfterSettingsChange(0); return true;
    case 4222: Settings::setShowOutlineFields(!Settings::showOutlineFields()); drawing->refresh(); return true;
    case 4223: Settings::setShowHelpAreas(!Settings::showHelpAreas()); redraw(); return true;
    case 4168: showToolBar(!Settings::isToolBarOn(), 1); return true;
    case 4169: showPalette(!Settings::isPaletteOn(), 1); return true;
    case 4424: showToolBar(Settings::isToolBarOn(), 1); return true;
    case 4425: showPalette(Settings::isPaletteOn(), 1); return true;
    case 4225: showRuler(!Settings::isRulerOn(), 1); return true;
    case 4426: showTooltips(); return true;
    case 4229: case 4230:
      // The display size the page lays the records out in.
      if (DesignModel::setDisplaySize(static_cast<unsigned short>(command - 4229))) {
        drawing->applyZoomType();
        drawing->deselectAll();
        drawing->layout();
      } else {
        makeSound(informationSound);
      }
      return true;
    case 4231: Settings::setMoveInCurrentDisplaySizeOnly(!Settings::moveInCurrentDisplaySizeOnly()); return true;
    case 4237: case 4238: case 4239: {
      const auto type = static_cast<unsigned char>(command - 4237);
      drawing->zoomToStep(Settings::zoomType() != type, type);
      return true;
    }
    case 4241: drawing->zoomStep(designzoom::zoomIn); return true;
    case 4242: drawing->zoomStep(designzoom::zoomOut); return true;
    case 4227: {
      NamedIndicatorDialog dialog(NamedIndicatorDialog::kDialogId, this, NamedIndicatorDialog::kDialogId);
      dialog.showModally();
      drawing->layout();
      return true;
    }
    case 4243: previousOrNextRecord(1); return true;
    case 4255: previousOrNextRecord(0); return true;
    case DesignArea::kTransferMove: case DesignArea::kTransferCopy: case DesignArea::kTransferCancel:
      drawing->finishDrag(command);
      return true;
    case 4416: case 4417: drawing->moveByRow(command == 4416 ? 1 : 0); return true;
    case 28675: return true;
    default:
      if (const unsigned short bit = attributeOfCommand(command)) {
        // On when the first selected object does not show it yet.
        DesignGraphic* first = drawing->selection().current();
        drawing->setSelectedAttribute(bit, first && !(first->attributes & bit) ? 1 : 0);
        return true;
      }
      if (command >= 4430 && command <= 4459) {
        DesignModel::updateCurrentNamedIndicator(command - 4430);
        drawing->layout();
        return true;
      }
      return false;
  }
}

// ---- rulers --------------------------------------------------------------------------------

DesignRuler::DesignRuler(unsigned long id, IWindow* parent, bool across)
    : ICanvas(id, parent, parent), horizontal(across) {
  IPaintHandler::handleEventsFor(this);
}

DesignRuler::~DesignRuler() { IPaintHandler::stopHandlingEventsFor(this); }

std::string DesignRuler::columnScale(int columns) {
  // "----+----1" ... "----+---38": each tens number ends in its tenth column.
  static const std::string scale = [] {
    std::string text;
    for (int n = 1; n <= 38; ++n) {
      std::string tens = std::to_string(n);
      text += std::string("----+----").substr(0, 10 - tens.size()) + tens;
    }
    return text;
  }();
  if (columns <= 0) return std::string();
  std::string text = scale.substr(0, std::min<size_t>(size_t(columns), scale.size()));
  text.resize(size_t(columns), ' ');
  return text;
}

std::string DesignRuler::rowNumber(int row) {
  std::string text = std::to_string(row);
  return text.size() < 2 ? std::string(2 - text.size(), ' ') + text : text;
}

void DesignRuler::setExtent(int count) {
  cells = count;
  const int cw = DesignFont::cellWidth, ch = DesignFont::cellHeight;
  // Only across the scale: along it the ruler takes the view port's room.
  setMinimumSize(horizontal ? ISize(1, ch) : ISize(2 * cw + 1, 1));
  refresh();
}

void DesignRuler::moveMarker(int cell) {
  if (cell == markerAt) return;
  markerAt = cell;
  refresh();
}

bool DesignRuler::paintWindow(IPaintEvent& event) {
  const int cw = DesignFont::cellWidth, ch = DesignFont::cellHeight;
  const IColor back(IColor::paleGray), fore(IColor::black);
  event.clearBackground(back);
  event.setFont(DesignFont::font());
  const IPoint inset((cw - long(DesignFont::font().charAdvance(' '))) / 2,
                     (ch - long(DesignFont::font().maxCharHeight())) / 2);
  // The marker: the caret's cell drawn inverted.
  const long dx = horizontal ? -scrolled : 0, dy = horizontal ? 0 : -scrolled;
  const IRectangle mark = horizontal ? IRectangle(IPoint((markerAt - 1) * cw + dx, 0), ISize(cw, ch))
                                     : IRectangle(IPoint(0, (markerAt - 1) * ch + dy), ISize(2 * cw + 1, ch));
  event.fillRectangle(mark, fore);
  if (horizontal) {
    const std::string text = columnScale(cells);
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] != ' ')
        event.drawText(IString(std::string(1, text[i])), IPoint(long(i) * cw + dx, 0) + inset,
                       int(i) + 1 == markerAt ? back : fore);
  } else {
    for (int r = 1; r <= cells; ++r) {
      const std::string text = rowNumber(r);
      for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != ' ')
          event.drawText(IString(std::string(1, text[i])), IPoint(long(i) * cw, (r - 1) * ch + dy) + inset,
                         r == markerAt ? back : fore);
    }
  }
  return true;
}

DesignRulers::DesignRulers(IWindow* parent, bool withRows)
    : across(std::make_unique<HorizontalRuler>(103, parent)) {
  if (withRows) down = std::make_unique<VerticalRuler>(103, parent);
}

void DesignRulers::scroll(const IPoint& topLeft) {
  across->scrollTo(topLeft.x());
  if (down) down->scrollTo(topLeft.y());
}

void DesignRuler::scrollTo(long pixels) {
  if (pixels == scrolled) return;
  scrolled = pixels;
  refresh();
}

void DesignRulers::update(int rows, int columns, int caretRow, int caretColumn) {
  across->setExtent(columns);
  across->moveMarker(caretColumn);
  if (down) {
    down->setExtent(rows);
    down->moveMarker(caretRow);
  }
}
