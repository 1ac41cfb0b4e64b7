// The design area's layout of a display or a printer file, record by
// record, and its respacing when lines are added or deleted.
#include "forms/formclient/design/designpage.h"

#include "forms/formclient/design/areashared.h"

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
    short firstRow = 0, firstCol = 0;
    QryWdwFstCell(&window, &firstRow, &firstCol);
    rowOrigin = firstRow;
    colOrigin = firstCol;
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
  // Only the spacing keywords that hold under the entry's indicator set
  // move the lines.
  auto inEffect = [&](ND_Keyword* chain, tokens token) { return keywordInEffect(chain, token, &entry); };
  // The record prints once per sample instance, each with its own texts;
  // the later instances show the fields but stand for no model object.
  const int instances = sampleinstances::countOf(record);
  for (int instance = 0; instance < instances; ++instance) {
    advance(inEffect(record->recKeywords, TK_PRTF_SKIPB), inEffect(record->recKeywords, TK_PRTF_SPACEB));
    ensureLine(line, record, line->lineInPage, 0, 1);
    // Fields with spacing of their own start new lines, a field with a
    // line number of its own prints on that line of the page; the others
    // print on the record's current line.
    for (void* f = QryFirst(record, NT_FIELD); f; f = QryNxt(f)) {
      auto* field = static_cast<ND_Field*>(f);
      advance(inEffect(field->fieldKeywords, TK_PRTF_SKIPB), inEffect(field->fieldKeywords, TK_PRTF_SPACEB));
      FieldNode node(field);
      if (node.isShowable() && node.isVisible() && node.column(0) > 0) {
        if (const int own = field->row[0]; own > 0 && own != line->lineInPage) moveTo(own, nullptr);
        const bool sample = instance > 0;
        auto g = createFieldGraphic(field, record, entry, line->lineNumber, drawnColumn(field), sample);
        const char* own = instance > 0 && !node.isUnnamedConstantField() ? sampleinstances::textOf(field, instance)
                                                                         : nullptr;
        if (own && *own) {
          g->text = IString(own);
          g->length = static_cast<int>(std::strlen(own));
        }
        addLineText(*g, field, instanceText(field, instance), line);
        addItemGraphic(std::move(g), 0);
      }
      advance(inEffect(field->fieldKeywords, TK_PRTF_SKIPA), inEffect(field->fieldKeywords, TK_PRTF_SPACEA));
    }
    advance(inEffect(record->recKeywords, TK_PRTF_SKIPA), inEffect(record->recKeywords, TK_PRTF_SPACEA));
  }
}

void DesignArea::layoutPrinter(DesignModel& model) {
  GroupNode& group = model.groupNode();
  // Row 1 is the first page's top line (line 0); the file's skip before,
  // where it holds for the current record, takes the records down to its
  // line, else they start on line 1.
  building->lineFlags = LNF_NEW_PAGE | LNF_CURRENT;
  building->lineInPage = 0;
  addPageMark(building->lineNumber, building->page);
  laying = building;
  ND_File* file = DDSModel::filePtr();
  ND_Keyword* skip = file ? file->skipB : nullptr;
  ND_RecLst* current = DesignModel::pCurrentRls();
  GroupRecordNode currentEntry(current);
  if (keywordApplies(skip, &currentEntry))
    for (const int to = numberOf(skip); laying->lineInPage < to;) laying = insertLineAfter(laying, LNF_SKIPPED_TO);
  if (laying == building) laying = insertLineAfter(building, LNF_CURRENT);
  const ND_Line* start = laying;
  for (ND_RecLst* at = group.firstRecord(); at; at = static_cast<ND_RecLst*>(QryNxt(at)))
    if (at->rlsRecord && shows(model, at->rlsRecord)) layoutRecordEntry(at);
  // Spaced-over lines fill the page down to its last row (the first page's,
  // or the one the records end on). They hold no record, so nothing is
  // placed on them: an item there would print elsewhere than drawn.
  ND_Line* last = laying;
  while (last->next) last = last->next;
  int lastRow = model.rows();
  if (last->page > start->page) lastRow += last->lineNumber - last->lineInPage;
  while (last->lineNumber < lastRow) last = insertLineAfter(last, LNF_SPACED_OVER);
  laying = nullptr;
  // The lines that hold output of the current record.
  for (ND_Line* l = building; l; l = l->next)
    if (!(l->lineFlags & LNF_NEW_PAGE) && findRecordItem(l, model.currentRecord())) l->lineFlags |= LNF_CURRENT;
}

void DesignArea::addLineText(DesignGraphic& g, ND_Field* field, ND_Fldtext* fieldText, ND_Line* line) {
  if (!line || !field) return;
  const int shownAt = drawnColumn(field);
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
  // The pair the layout spaced the record with.
  GroupRecordNode entry(QryRlsFromRec(DesignModel::group(), record));
  ND_Keyword* skip = spacingKeywordToEdit(chain, before ? TK_PRTF_SKIPB : TK_PRTF_SKIPA, &entry);
  ND_Keyword* space = spacingKeywordToEdit(chain, before ? TK_PRTF_SPACEB : TK_PRTF_SPACEA, &entry);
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
    // worked out again from the lines; a line after the record's last one
    // is one more line of its space after (made when it has none).
    if (spacedBy && spacedBy->spacing) respace(record, spacedBy->spacing);
    else if (change > 0) {
      RecordNode node(record);
      GroupRecordNode entry(QryRlsFromRec(DesignModel::group(), record));
      ND_Keyword* space = spacingKeywordToEdit(record->recKeywords, TK_PRTF_SPACEA, &entry);
      // One that does not hold under the set spaced no line as drawn.
      const int drawn = keywordApplies(space, &entry) ? numberOf(space) : 0;
      setSpacingSlot(node, space, TK_PRTF_SPACEA, drawn + 1);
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
  // Only an empty inner line of the current record past the first row: one
  // that its spacing passes over, or a line between its positioned fields.
  ND_Line* next = at ? at->next : nullptr;
  const bool inner = at && row > 1 && !(at->lineFlags & (LNF_SPACED_OVER | LNF_NEW_PAGE)) &&
                     (outputOf(at->prev, current) || outputOf(next, current));
  if (!item || at->firstText || !inner) {
    showDesignerMessage(kMsgNoLineRemoved);
    return 0;
  }
  // A record without fields or skips whose one space keyword gives it its
  // one line: the line goes only when the user agrees, and the record then
  // prints on the line of what follows.
  ND_Keyword* space = nullptr;
  int spaces = 0;
  GroupRecordNode entry(QryRlsFromRec(DesignModel::group(), current));
  for (tokens t : {TK_PRTF_SPACEB, TK_PRTF_SPACEA})
    if (ND_Keyword* k = keywordInEffect(current->recKeywords, t, &entry)) {
      space = k;
      ++spaces;
    }
  bool fields = false;
  for (void* f = QryFirst(current, NT_FIELD); f && !fields; f = QryNxt(f))
    fields = !(static_cast<ND_Field*>(f)->nodeFlags & ND_DROPPED);
  const bool skips = keywordInEffect(current->recKeywords, TK_PRTF_SKIPB, &entry) ||
                     keywordInEffect(current->recKeywords, TK_PRTF_SKIPA, &entry);
  if (!fields && !skips && spaces == 1 && numberOf(space) == 1) {
    if (askDesignerQuestion(kMsgOnlyLine) != 6) return 0;
    setSpacingKeyword(space, 0);
    layout();
    return 1;
  }
  if (!positionedFrom(current, next) && (!item->spacing || numberOf(item->spacing) < 2)) {
    showDesignerMessage(kMsgNoLineRemoved);
    return 0;
  }
  const ND_LineRec spacedBy = *item;
  unlinkLine(model->lineHead(), at);
  recordRelayout(current, next, &spacedBy, -1);
  layout();
  return 1;
}
