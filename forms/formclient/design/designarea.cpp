// The design area's graphics: building them from the records, the design
// colours, the undo steps of resizes, new fields and moves, refreshing,
// zooming, the grid, and the extents of menu bars and pull-down windows.
#include "forms/formclient/design/designpage.h"

#include <cstdlib>

#include "forms/formclient/design/bundles.h"

#include "forms/formclient/design/areashared.h"

namespace {

// A selection field's graphic shows its choices in the columns and rows of
// the field's rectangle: a single choice with its number ("1. Red"), a push
// button framed. The field's own text (the number typed on a display that
// is not emulated) is cut to the field's length and stands before the
// choices with a blank; a push-button field, or any selection field on an
// emulated display, shows its choices alone.
void layChoices(TextGraphic& g, ND_Field* field) {
  const ChoiceFieldLayout layout = choiceFieldLayout(field->fieldRecord, field->fieldKeywords, 0);
  const bool buttons = layout.kind == TK_PSHBTNFLD, single = layout.kind == TK_SNGCHCFLD;
  g.ownTextShown = !buttons && !Settings::emulateENPTUIDisplay();
  const int own = static_cast<int>(std::max(1u, FieldNode(field).length()));
  if (g.ownTextShown && g.text.str().size() > size_t(own)) g.text = IString(g.text.str().substr(0, size_t(own)));
  // Where a column's texts start in it, and how far apart the columns are.
  int lead = buttons ? 1 : single ? layout.digits + 1 : 2;
  if (g.ownTextShown) lead = std::max(lead, own + 1);
  int widest = 0;
  for (const ChoiceCell& c : layout.choices) widest = std::max(widest, static_cast<int>(c.text.size()));
  const int content = (single ? layout.digits + 2 : 0) + widest + (buttons ? 1 : 0);
  const int pitch = std::max(layout.cellWidth, lead + content) + layout.gutter;
  g.choices.clear();
  for (const ChoiceCell& c : layout.choices) {
    std::string text = c.text;
    if (single) {
      std::string number = std::to_string(c.number);
      number.insert(0, size_t(std::max(0, layout.digits - static_cast<int>(number.size()))), ' ');
      text = number + ". " + text;
    }
    if (g.conditionedOff) text.assign(text.size(), ' ');
    g.choices.push_back({c.row, c.column * pitch + lead, text, buttons});
  }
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
  // A field by reference whose definition could not be had and that gives
  // no length of its own has no length to draw: its name in angle brackets
  // stands for it, cut at the end of its row.
  if (const ND_Ref* ref = field->fieldRef;
      ref && (ref->refFlags & REF_MADE_UP) && !(ref->refOwn & REF_OWN_LENGTH) && !sample) {
    std::string placeholder = "<" + std::string(field->fieldName, strnlen(field->fieldName, ND_NAME_LEN)) + ">";
    placeholder.resize(std::min(placeholder.size(), size_t(std::max(1, columns() - col + 1))));
    g->text = IString(placeholder);
  }
  g->length = static_cast<int>(g->text.str().size());
  // A field the current indicator set does not select keeps its place,
  // drawn as blanks of its length.
  if (entry.record() && !entry.isFieldConditionedOn(field)) {
    g->text = IString(std::string(size_t(g->length), ' '));
    g->conditionedOff = true;
  }
  if (QryIsChoiceFld(field)) {
    layChoices(*g, field);
    g->length = static_cast<int>(g->text.str().size());
  }
  unsigned short attributes = 0;
  drawingStyle(field, entry, g->color, attributes);
  if (auto* printed = dynamic_cast<PrinterTextGraphic*>(g.get())) {
    printed->setAttributeWord(attributes);
  } else {
    g->attributes = attributes;
    g->inputAttributes = inputDefaultAttributes(field);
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
IColor numbered(unsigned char number) {
  // The design colour numbers: 0 white, 1 blue, 2 red, 3 pink, 4 green,
  // 5 cyan, 6 yellow, 7 black, 8 dark grey, 9 dark blue, 10 dark red, 11
  // dark pink, 12 dark green, 13 dark cyan, 14 brown, 15 pale grey.
  static const IColor::Color byNumber[16] = {
      IColor::white,    IColor::blue,     IColor::red,      IColor::pink,      IColor::green,     IColor::cyan,
      IColor::yellow,   IColor::black,    IColor::darkGray, IColor::darkBlue,  IColor::darkRed,   IColor::darkPink,
      IColor::darkGreen, IColor::darkCyan, IColor::brown,   IColor::paleGray};
  return IColor(byNumber[number <= 15 ? number : 0]);
}
IColor color(unsigned char index) { return numbered(index < 19 ? designColors[index] : 0); }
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

namespace {
// The unquoted text of a field's edit keyword; empty when it has none.
std::string editKeywordText(ND_Field* field, tokens token) {
  ND_Keyword* k = findKeyword(field->fieldKeywords, token);
  return k && k->firstParm ? fieldlayout::unquoted(parameterText(k->firstParm)) : std::string();
}
}  // namespace

LengthUndo::LengthUndo(ND_Field* field)
    : UndoObject(reinterpret_cast<anynode*>(field), kLengthUndo, nullptr),
      length(FieldNode(field).length()),
      decimals(FieldNode(field).decimals()),
      width(NamedField(field).CNTFLD()),
      marks{field->lenMark[0], field->lenMark[1]},
      decimalMarks{field->decMark[0], field->decMark[1]},
      ownLength(field->fieldRef ? uint8_t(field->fieldRef->refOwn & (REF_OWN_LENGTH | REF_OWN_DECIMALS)) : uint8_t(0)),
      editWord(editKeywordText(field, TK_EDTWRD)),
      editMask(editKeywordText(field, TK_EDTMSK)) {}

void LengthUndo::undo() {
  auto* field = reinterpret_cast<ND_Field*>(this->node());
  FieldNode node(field);
  if (width != NamedField(field).CNTFLD()) NamedField(field).setCNTFLD(width, 1);
  if (!editWord.empty() && editKeywordText(field, TK_EDTWRD) != editWord) node.setEDTWRD(editWord.c_str());
  if (!editMask.empty() && editKeywordText(field, TK_EDTMSK) != editMask) node.setEDTMSK(editMask.c_str());
  node.setLength(length);
  if (decimals != node.decimals()) node.setDecimals(decimals, 1);
  if (ND_Ref* ref = field->fieldRef) {
    field->lenMark[0] = marks[0];
    field->lenMark[1] = marks[1];
    field->decMark[0] = decimalMarks[0];
    field->decMark[1] = decimalMarks[1];
    ref->refOwn = static_cast<uint8_t>((ref->refOwn & ~(REF_OWN_LENGTH | REF_OWN_DECIMALS)) | ownLength);
  }
}

namespace {
// A field's or constant's texts taken away, as one that was never given
// any (the page's items still hold the texts: they stay, empty).
void clearShownTexts(ND_File* file, ND_Field* field) {
  for (ND_Fldtext* t = field->fieldText; t; t = t->next) {
    if (t->text) ND_Dlt(file, t->text);
    if (t->altText) ND_Dlt(file, t->altText);
    t->text = t->altText = nullptr;
    t->length = t->allocLength = 0;
    t->textFlags = static_cast<uint8_t>(t->textFlags & ~kFieldTextUserSample);
  }
}
}  // namespace

MessageLengthUndo::MessageLengthUndo(ND_Field* field)
    : UndoObject(reinterpret_cast<anynode*>(field), LengthUndo::kLengthUndo, nullptr),
      length(MessageConstant(field).MSGCONKeyword().length()),
      hadText(field->fieldText && field->fieldText->text),
      text(messageText(field)),
      displayLength(field->dspLength) {}

void MessageLengthUndo::undo() {
  auto* field = reinterpret_cast<ND_Field*>(this->node());
  MessageConstant constant(field);
  MSGCONSettings settings = constant.MSGCONKeyword();
  settings.setLength(static_cast<short>(length));
  constant.setMSGCONKeyword(settings, 1);
  // The host's text as it was, or none when it had given none yet.
  if (hadText) showMessageText(field, text);
  else clearShownTexts(DDSModel::filePtr(), field);
  field->dspLength = displayLength;
  constant.notifyWithData(changeid::kTextChanged, field, 1);
}

TextUndo::TextUndo(ND_Field* field)
    : UndoObject(reinterpret_cast<anynode*>(field), kTextUndo, nullptr),
      size(field),
      type(FieldNode(field).fieldType()),
      constant(type == FT_TEXT_CONSTANT ? constantText(field) : std::string()),
      hadSample(field->fieldText && field->fieldText->text),
      sample(hadSample ? field->fieldText->text : ""),
      sampleFlags(field->fieldText ? field->fieldText->textFlags : uint8_t(0)),
      displayLength(field->dspLength) {}

void TextUndo::undo() {
  auto* field = reinterpret_cast<ND_Field*>(this->node());
  // A constant's text gives it its length again.
  if (type == FT_TEXT_CONSTANT) {
    DesignArea::changeFieldText(field, constant);
    return;
  }
  FieldNode node(field);
  if (type != node.fieldType()) NamedField(field).setFieldType(static_cast<FldTypes>(type), 1);
  ND_File* file = DDSModel::filePtr();
  ND_Fldtext* text = field->fieldText;
  if (text && hadSample && ChgTxtData(text, sample.c_str())) text->textFlags = sampleFlags;
  size.undo();
  if (hadSample) {
    // The field's own samples are made again for the size it has back.
    UpdFldTextChain(file, field);
    if (text) convert::applyEditKeywords(text);
  } else {
    // A field that had no sample made shows none again.
    clearShownTexts(file, field);
  }
  field->dspLength = displayLength;
  node.notifyWithData(changeid::kTextChanged, text, 1);
}

namespace {
// The marks of a value against the referenced one: none of its own when
// equal (written as the reference gives it), "+n" or "-n" up to the limit,
// the value itself beyond it.
void markDifference(ND_Ref* ref, char (&marks)[2], long difference, long limit, uint8_t own) {
  const char mark = difference == 0 ? '=' : std::labs(difference) <= limit ? (difference > 0 ? '+' : '-') : '=';
  marks[0] = marks[1] = mark;
  if (difference == 0) ref->refOwn = static_cast<uint8_t>(ref->refOwn & ~own);
  else ref->refOwn = static_cast<uint8_t>(ref->refOwn | own);
}
}  // namespace

void markReferenceLength(ND_Field* field, unsigned length) {
  ND_Ref* ref = field ? field->fieldRef : nullptr;
  // Only against a referenced length that is known.
  if (!ref || field->reference != 'R' || (ref->refFlags & REF_MADE_UP) || ref->refLength <= 0) return;
  markDifference(ref, field->lenMark, long(length) - ref->refLength, 9999, REF_OWN_LENGTH);
  // Decimal positions only where the field has them.
  if (field->decMark[1] != ' ' && field->decMark[1] != 0)
    markDifference(ref, field->decMark, long(FieldNode(field).decimals()) - ref->refDecimals, 9, REF_OWN_DECIMALS);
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
  DesignModel::moveObject(node(), static_cast<short>(-rows), static_cast<short>(-columns), static_cast<short>(-height),
                          static_cast<short>(-width));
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
    : ICanvas(id, parent, parent), page(owner), holder(parent), editing(newEditor(owner, this)), editor(*editing) {
  IPaintHandler::handleEventsFor(this);
  if (holder) IResizeHandler::handleEventsFor(holder);
  IMouseHandler::handleEventsFor(this);
  IKeyboardHandler::handleEventsFor(this);
  DesignUserMessageHandler::handleEventsFor(this);
  const bool printer = page.model() && page.model()->isPrinter();
  designbundles::constructArea(printer);
  // The selection tool points with the arrow, a tool that places something
  // with the cross hair.
  toolPointers[DesignPalette::selectionTool - firstToolId] = IPointerShape::arrow;
  for (unsigned long id = firstToolId; id < firstToolId + toolPointers.size(); ++id)
    if (DesignPalette::insertCommand(id, printer)) toolPointers[id - firstToolId] = IPointerShape::crossHair;
  // The design face is the double-byte workstation's, or comes from a font
  // file added while areas exist; without it the fixed font draws and the
  // zoom cannot step.
  if (DesignFont::acquire(CommonView::isDBCSDevice() != 0)) {
    DesignFont::set(DesignFont::zoomFont(zoomCell()), zoomCell());
  } else {
    fixedFont = 1;
    DesignFont::set(DesignFont::fallbackFont());
    if (Settings::zoomType() == designzoom::zoomIn || Settings::zoomType() == designzoom::zoomOut)
      Settings::setZoomType(designzoom::fit80);
    showDesignerMessage(kMsgNoDesignFont, {DesignFont::kDesignFace});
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
    if (!text || text->ownTextShown)
      out.push_back({kind, text ? IString(textclass::shown(text->text.str())) : IString(),
                     IRectangle(at, ISize(std::max(g->length, 1) * DesignFont::cellWidth,
                                          std::max(g->height, 1) * DesignFont::cellHeight)),
                     g->row, g->col});
    // A selection field's choices, each an element of its own.
    if (text)
      for (const TextGraphic::Choice& c : text->choices) {
        const int row = g->row + c.dRow, col = g->col + c.dColumn;
        const IPoint cell((col - 1) * DesignFont::cellWidth, (row - 1) * DesignFont::cellHeight);
        out.push_back({"choice", IString(c.text),
                       IRectangle(cell, ISize(std::max<int>(1, int(c.text.size())) * DesignFont::cellWidth,
                                              DesignFont::cellHeight)),
                       row, col});
      }
  }
  return out;
}

DesignArea::~DesignArea() {
  IDrawnElements::set(*this, nullptr);
  DesignUserMessageHandler::stopHandlingEventsFor(this);
  IKeyboardHandler::stopHandlingEventsFor(this);
  IMouseHandler::stopHandlingEventsFor(this);
  IPaintHandler::stopHandlingEventsFor(this);
  if (holder) IResizeHandler::stopHandlingEventsFor(holder);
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
      // once it holds one; a current record that left the group gives way to
      // the first.
      model->checkCurrentRecord();
      // An empty group keeps its one empty line.
      if (model->hasCurrentRecord() && model->isPrinter()) layoutPrinter(*model);
      else if (model->hasCurrentRecord()) layoutDisplay(*model);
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
    case 17:
      // The host could not give the reference or message text: the graphic
      // stays and is outlined as replaced.
      if (DesignGraphic* g = graphicOf(item)) {
        g->state |= graphicstate::replaced;
        repaintGraphic(g, 0);
        if (selected.current() == g) announceCurrentItem(17);
      }
      return 0;
    case 1: case 3: case 4: case 6: case 8: case 9: case 16: case 21:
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
  if (!Settings::isToolBarOn()) return 0;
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
  auto fit = [&] {
    return designzoom::fitSize(n > 0 ? width / n : 0, type == designzoom::fitBoth && m > 0 ? height / m : 0);
  };
  CellSize cell = fit();
  IFont font = DesignFont::zoomFont(cell);
  // A scroll bar the cells bring takes its room from the fit: rows taller
  // than the port give the vertical one, columns wider (fitting both) the
  // horizontal one.
  if (const IViewPort* port = page.viewPortIfAny()) {
    const ISize bars = port->scrollBarExtents();
    const int cellHeight = std::max(int(font.maxCharHeight()), cell.height);
    const int cellWidth = std::max(int(font.charAdvance(' ')), cell.width);
    bool again = false;
    if (rows() * cellHeight > height) {
      width -= int(bars.width());
      again = true;
    }
    if (type == designzoom::fitBoth && columns() * cellWidth > width) {
      height -= int(bars.height());
      again = true;
    }
    if (again) {
      cell = fit();
      font = DesignFont::zoomFont(cell);
    }
  }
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
  takeZoomCell(step.size);
  Settings::setZoomType(kind);
  return 1;
}

int DesignArea::takeZoomCell(const CellSize& size) {
  // Only a font that gives other cells than the current ones changes them.
  const IFont font = DesignFont::zoomFont(size);
  const CellSize built{std::max(int(font.charAdvance(' ')), size.width), std::max(int(font.maxCharHeight()), size.height)};
  if (built == DesignFont::cell()) return 0;
  DesignFont::set(font, size);
  setFont(DesignFont::font());
  Settings::setZoomFontSize(ISize(DesignFont::cellWidth, DesignFont::cellHeight));
  if (page.model()) layout();
  return 1;
}

int DesignArea::isBusy() const { return (dragMode != idle && dragMode != onEdge) || building != nullptr ? 1 : 0; }

bool DesignArea::windowResize(IResizeEvent& event) {
  if (!holder || event.sourceWindow() != holder || event.oldSize() == event.newSize()) return false;
  guardedHandler([&] {
    // The entry ends; the caret stays on its cell.
    if (editor.graphic) {
      endPendingEdit();
      moveCaret(caretRow(), caretCol());
    }
    // The fixed font keeps its own cells.
    if (fixedFont) return;
    const unsigned char type = Settings::zoomType();
    if (type == designzoom::zoomIn || type == designzoom::zoomOut)
      zoomToWindow();
    else
      zoomToStep(1, type);
  });
  return false;
}

int DesignArea::zoomToStep(int differs, unsigned char step) {
  if (!differs) return 1;
  const ISize shown = page.viewPortIfAny() ? page.viewPortIfAny()->size() : size();
  if (zoomToFit(step, 0, int(shown.width()), int(shown.height()))) Settings::setZoomType(step);
  return 1;
}

int DesignArea::zoomToWindow() { return fixedFont || isBusy() ? 0 : takeZoomCell(zoomCell()); }

int DesignArea::applyZoomType() {
  const unsigned char type = Settings::zoomType();
  const CellSize before = DesignFont::cell();
  if (type == designzoom::fit80 || type == designzoom::fitWidth || type == designzoom::fitBoth)
    zoomToStep(1, type);
  else
    zoomToWindow();
  return DesignFont::cell() == before ? 0 : 1;
}

int DesignAreaDSPF::applyZoomType() {
  // A file without a secondary display size is shown in its primary one.
  if (const ND_File* file = DDSModel::filePtr()) {
    int primary = -1;
    bool secondary = false;
    for (unsigned short i = 0; i < 2; ++i) {
      if (file->dspSizes[i].defined == 1) primary = i;
      if (file->dspSizes[i].defined == 2) secondary = true;
    }
    if (!secondary && primary >= 0 && DesignModel::displaySize() != primary)
      DesignModel::setDisplaySize(static_cast<unsigned short>(primary));
  }
  const unsigned short shown = DesignModel::displaySize();
  if (shown == zoomedSize) return 0;
  zoomedSize = shown;
  // Another display size has rows and columns of its own: a change even
  // where the zoom keeps the cells.
  DesignArea::applyZoomType();
  return 1;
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

IPointerShape DesignArea::toolPointer(unsigned long tool) const {
  if (tool >= firstToolId && tool - firstToolId < toolPointers.size())
    if (const auto& own = toolPointers[tool - firstToolId]) return *own;
  return *toolPointers[DesignPalette::selectionTool - firstToolId];
}

IString DesignArea::currentRecordName() const {
  if (const DesignGraphic* g = selected.current(); g && g->record) return RecordNode(g->record).name();
  if (page.model() && page.model()->currentRecord()) return RecordNode(page.model()->currentRecord()).name();
  return IString();
}

IPoint DesignArea::caretPoint() const {
  return IPoint((caret.col() - 1) * DesignFont::cellWidth, (caret.row() - 1) * DesignFont::cellHeight);
}

IPoint DesignArea::caretCentre() const {
  return caretPoint() + IPoint(DesignFont::halfWidth - 1, DesignFont::halfHeight - 1);
}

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
  // The window's width with its border (the ring's corners lie one column
  // further out, past the attribute positions); a title stays inside it.
  const int wide = border.length - 2;
  for (const WindowTitleLook& title : titles) {
    std::string text = title.text;
    text.resize(std::min<size_t>(text.size(), size_t(std::max(1, wide - 2))));
    WindowFrameGraphic::Title t;
    t.text = text;
    // On the top border unless *BOTTOM; a top title is centred unless *LEFT
    // or *RIGHT, a bottom one at the left unless *CENTER or *RIGHT.
    t.row = title.bottom ? border.row + border.height - 1 : border.row;
    const int length = int(text.size());
    const int centred = border.col + (wide - length + 2) / 2, atRight = border.col + wide - length,
              atLeft = border.col + 2;
    if (title.bottom) t.col = title.centre ? centred : title.right ? atRight : atLeft;
    else t.col = title.left ? atLeft : title.right ? atRight : centred;
    t.color = title.color;
    border.titles.push_back(t);
  }
}

int DesignArea::insertHelpAtCaret() {
  DesignModel* shown = page.model();
  ND_Record* record = shown && !shown->isPrinter() ? shown->currentRecord() : nullptr;
  if (!record) return 0;
  const int row = caretRow(), col = std::min(caretCol(), columns());
  if (!canPlaceAt(record, row, col, 1)) return 0;
  RECTRC area{static_cast<int16_t>(row), static_cast<int16_t>(col), static_cast<int16_t>(row),
              static_cast<int16_t>(col + 9)};
  _wdw_info_ window{};
  if (QryWdwInfo(record, &window, DesignModel::displaySize())) MapWdwRectRC(&window, &area, &area, 0);
  HelpNode made(area, record, nullptr, nullptr, 0);
  layout();
  return static_cast<ND_Help*>(made) ? 1 : 0;
}

bool DesignArea::shows(DesignModel& model, ND_Record* record) {
  if (!Settings::showActiveRecordOnly()) return true;
  ND_Record* current = model.currentRecord();
  if (record == current) return true;
  // On a screen a subfile and its control record come together.
  if (!current || model.isPrinter()) return false;
  RecordNode node(current);
  return (node.isSFL() && node.relatedSFLCTL() == record) || (node.isSFLCTL() && node.relatedSFL() == record);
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

// Rows and columns a field takes inside its record: a selection field the
// rows and width its choices take (columns, gutters, accelerators, spacing).
void fieldExtent(ND_Field* field, unsigned short dsz, int& top, int& left, int& bottom, int& right) {
  FieldNode node(field);
  const int row = static_cast<int>(node.row(dsz)), col = static_cast<int>(node.column(dsz));
  if (row <= 0 || col <= 0 || !node.isShowable()) return;
  int rows = 1, width = static_cast<int>(std::max(1u, node.length()));
  const unsigned short choice = MapKwdID(DDSModel::filePtr(), TK_CHOICE);
  bool choices = false;
  for (ND_Keyword* k = field->fieldKeywords; k && !choices; k = k->next)
    choices = (k->token == choice || k->token == TK_PSHBTNCHC) && !(k->nodeFlags & ND_DROPPED);
  if (choices) {
    short down = 0, across = 0;
    CalcChcFldDim(field->fieldRecord, field->fieldKeywords, 0, &down, &across);
    rows = std::max<int>(1, down);
    width = std::max<int>(width, across);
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
