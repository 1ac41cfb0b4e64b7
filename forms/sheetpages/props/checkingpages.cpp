// The database field page (column headings) and the validity checking page.
#include "forms/sheetpages/props/checkingpages.h"

#include "forms/sheetpages/paramguis/headingline.h"
#include "forms/sheetpages/props/pageshared.h"

// ---- column headings -----------------------------------------------------------

DatabaseFieldPage::DatabaseFieldPage(IWindow* parent, FieldNode& field)
    : PropertyPage(pageid::databaseField, parent),
      field(field),
      box(kwWidget::nextWindowId(), this, this),
      canvas(kwWidget::nextWindowId(), this, this),
      headings(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(boxTextId)) {
  helpId_ = 28239;
  addToCell(&box, 2, 2, 4, 4);
  addToCell(&headings, 3, 2);
  addToCell(&canvas, 3, 4, 2, 1);
  relay.watch(&headings);
  // Label and entry n lie in row n + 1, which is also the number of the line's parameter in
  // writeLine().
  for (int n = 0; n < 3; ++n) {
    const auto row = static_cast<unsigned long>(n) + 1;
    auto text = std::make_unique<IStaticText>(kwWidget::nextWindowId(), &canvas, this, IRectangle(),
                                              pageText(firstLineTextId + static_cast<unsigned long>(n)));
    canvas.addToCell(text.get(), 2, row);
    lineLabels.push_back(std::move(text));
    auto entry = std::make_unique<IEntryField>(kwWidget::nextWindowId(), &canvas, this);
    entry->setLimit(lineLimit);
    entry->setMinimumSize(ISize(static_cast<long>(lineLimit) * 9 + 16, entry->minimumSize().height()));
    canvas.addToCell(entry.get(), 4, row);
    relay.watch(entry.get());
    lines.push_back(std::move(entry));
  }
  canvas.setColumnWidth(3, 7);
  for (unsigned long c : {1ul, 2ul, 6ul}) setColumnWidth(c, 14);
  setColumnWidth(4, 0, true);
  setColumnWidth(5, 7);
  for (unsigned long r : {1ul, 6ul}) setRowHeight(r, 14);
  for (unsigned long r : {3ul, 5ul}) setRowHeight(r, 7);
  // What is left of the page stays below the box.
  setRowHeight(7, 0, true);
  relay.onSelect = [this](IWindow* control) {
    // `updating` is set while the page itself changes the keyword or its controls. Without this
    // test the select() in show() could be taken for a click of the user and write the keyword
    // again.
    if (control != &headings || updating) return 0;
    const bool on = headings.isSelected();
    for (auto& entry : lines) entry->enable(on);
    if (on) {
      // A new heading starts with the field's name when nothing is typed.
      if (typedLines().empty()) lines[0]->setText(this->field.name());
      write();
    } else if (keyword()) {
      // show() is not called on this path, so the typed lines stay in the disabled entries.
      // Checking the box again before the next show() writes the same heading back.
      updating = 1;
      {
        UndoStep step;
        this->field.deleteKeywords(TK_PF_COLHDG);
      }
      updating = 0;
    }
    return 1;
  };
  relay.onLeave = [this](IWindow* control, Leave) {
    if (updating || control == &headings || !headings.isSelected()) return;
    for (size_t n = 0; n < lines.size(); ++n)
      if (control == lines[n].get()) {
        // With a keyword, the line left is stored by itself. Without one, as after a heading
        // refused for being blank, the lines are written together as a new keyword.
        if (keyword()) writeLine(n);
        else write();
      }
  };
  show();
}

ND_Keyword* DatabaseFieldPage::keyword() { return field.findKeyword(TK_PF_COLHDG); }

namespace {

// The source form of a line: quoted, apostrophes doubled.
std::string quotedLine(const std::string& text) {
  // For example, it's becomes 'it''s'.
  std::string q = "'";
  for (const char c : text) q += c == '\'' ? std::string("''") : std::string(1, c);
  return q + "'";
}

}  // namespace

// Blank lines at the end are dropped, those in between are kept because a line's place is its
// parameter's number: "A", "", "B" gives three lines, "A", "", "" gives one. An empty result means
// no heading at all.
std::vector<std::string> DatabaseFieldPage::typedLines() {
  std::vector<std::string> out;
  for (auto& entry : lines) out.push_back(entry->text().str());
  while (!out.empty() && out.back().find_first_not_of(' ') == std::string::npos) out.pop_back();
  return out;
}

// Replaces the keyword as a whole. Returns 1 when it now holds the typed lines, also when it held
// them before, and 0 when they are all blank; the keyword is then left as it was.
int DatabaseFieldPage::write() {
  if (PropertiesWindow* w = PropertiesWindow::propWindow()) w->clearMessage();
  const std::vector<std::string> wanted = typedLines();
  if (wanted.empty()) {
    if (PropertiesWindow* w = PropertiesWindow::propWindow()) w->showMessage(kMsgHeadingRequired);
    return 0;
  }
  std::vector<std::string> quoted;
  for (const std::string& text : wanted) quoted.push_back(quotedLine(text));
  // Held and wanted lines are compared in source form, quotes included. When they match, no undo
  // step and no notice arise.
  if (ND_Keyword* now = keyword()) {
    std::vector<std::string> held;
    for (ND_Parm* p = now->firstParm; p; p = p->next) held.push_back(parameterText(p));
    if (held == quoted) return 1;
  }
  updating = 1;
  {
    // Deletion and creation share one step, so a single undo brings the old heading back.
    UndoStep step;
    if (keyword()) field.deleteKeywords(TK_PF_COLHDG);
    if (ND_Keyword* made = field.createKeyword(TK_PF_COLHDG, 0, nullptr, 1)) {
      KeywordNode node(made);
      for (const std::string& text : quoted) node.createParameter(static_cast<par_type>(PAR_CHAR_LITERAL), text.c_str(), 0);
      // One notice once the keyword is whole.
      field.notifyWithData(changeid::kKeywordChanged, made, 1);
    }
  }
  updating = 0;
  // refreshPage() ignored the notices of this change because `updating` was set, so the page has
  // to show the result itself.
  show();
  return 1;
}

void DatabaseFieldPage::writeLine(size_t n) {
  ND_Keyword* now = keyword();
  if (!now) return;
  if (PropertiesWindow* w = PropertiesWindow::propWindow()) w->clearMessage();
  const std::string text = quotedLine(lines[n]->text().str());
  // Parameters are counted from 1, the entries from 0.
  const auto line = static_cast<unsigned char>(n + 1);
  KeywordNode node(now);
  // Nothing to write: the line holds the text already, or an empty line
  // has no parameter of its own.
  if (ND_Parm* held = node.findParameter(line)) {
    if (parameterText(held) == text) return;
  } else if (kwHeadingLineComponent::isEmptyLine(IString(text.c_str()))) {
    return;
  }
  updating = 1;
  {
    UndoStep step;
    const int changed = kwHeadingLineComponent::storeLine(node, line, text.c_str(), [&] {
      return node.createParameter(static_cast<par_type>(PAR_CHAR_LITERAL), text.c_str(), 0);
    });
    if (changed) field.notifyWithData(changeid::kKeywordChanged, now, 1);
  }
  updating = 0;
  show();
}

void DatabaseFieldPage::show() {
  updating = 1;
  ND_Keyword* now = keyword();
  headings.select(now != nullptr);
  ND_Parm* p = now ? now->firstParm : nullptr;
  for (auto& entry : lines) {
    // The literal's text: without its quotes, doubled apostrophes single.
    std::string held = p ? parameterText(p) : std::string();
    if (held.size() >= 2 && held.front() == '\'' && held.back() == '\'') held = held.substr(1, held.size() - 2);
    std::string text;
    for (size_t i = 0; i < held.size(); ++i) {
      // The first apostrophe of a doubled pair is taken and the second skipped: it''s shows as
      // it's.
      text += held[i];
      if (held[i] == '\'' && i + 1 < held.size() && held[i + 1] == '\'') ++i;
    }
    entry->setText(IString(text));
    entry->enable(now != nullptr);
    // Parameters go to the entries in order. Once they run out, the entries left are emptied, so
    // without a keyword the three lines are blank and disabled.
    if (p) p = p->next;
  }
  updating = 0;
}

int DatabaseFieldPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  if (updating) return 1;
  if (id == kFullRefresh) show();
  if (id == kKeywordCreated || id == kKeywordDeleted || id == kKeywordChanged) {
    auto* changed = data ? static_cast<ND_Keyword*>(data->data) : nullptr;
    // A notice that names no keyword may concern the heading, so it shows the page too; a notice
    // for another keyword is ignored.
    if (!changed || changed->token == TK_PF_COLHDG) show();
  }
  return 1;
}

// ---- validity checks -----------------------------------------------------------

namespace {

constexpr par_type kValueCharacter = 6, kValueNumber = 15, kValueOperator = 13;
// CHKMSGID's identifier, its qualified file and the field of message data.
constexpr par_type kMessageIdKind = 19, kMessageFileKind = 31, kMessageDataKind = 68;
constexpr unsigned long kMessageLibraryText = 10856, kMessageFileText = 11334, kMessageDataText = 10990;
// The checks' texts: CHECK's single values, the modulus and name checks,
// COMP, RANGE (and the text between its ends), VALUES and CHKMSGID.
constexpr unsigned long kSingleTexts[] = {10976, 10977, 10978};
constexpr unsigned long kModulusText = 10979, kNameText = 10982, kCompText = 10980, kRangeText = 10981,
                        kRangeToText = 10994, kValuesText = 10988, kMessageText = 10989;
// The list position is the link between text and value: writeCheck() picks the value by the
// selected index and show() selects by it. The items, and likewise the texts of the single values,
// must therefore stand in the same order as these names.
const char* const kModulusValues[] = {"M10", "M10F", "M11", "M11F"};
const char* const kNameValues[] = {"VN", "VNE"};
// The lists' items: resource texts of the codes above.
constexpr unsigned long kModulusItems[] = {10995, 10996, 10997, 10998}, kNameItems[] = {10983, 10984};
const char* const kSingleValues[] = {"AB", "ME", "MF"};
// The VALUES buttons' labels beside new and delete.
constexpr unsigned long kChangeText = 11001, kMoveUpText = 11135, kMoveDownText = 11136;

// The live keywords of the field with the token, in order.
std::vector<ND_Keyword*> liveKeywordsOf(FieldNode& field, tokens token) {
  std::vector<ND_Keyword*> out;
  const auto mapped = static_cast<uint16_t>(MapKwdID(DDSModel::filePtr(), token));
  // Dropped keywords are still linked in the field's list; without the flag test a deleted check
  // would count as present. The result points at the model's own records, so read what is needed
  // from them before calling deleteKeywords().
  for (ND_Keyword* k = static_cast<ND_Field*>(field)->fieldKeywords; k; k = k->next)
    if (k->token == mapped && !(k->nodeFlags & ND_DROPPED)) out.push_back(k);
  return out;
}

// The name of a keyword's value token ("" for a text or number).
std::string tokenNameOf(const ND_Keyword* keyword, const ND_Parm* p) {
  // A parameter that is no token gives "", which matches none of the value names, so show() passes
  // over it.
  if (!p || QryParmIsText(p) || (p->parmType != PAR_SPECIAL_VALUE && p->parmType != PAR_TOKEN)) return std::string();
  const char* name = keywordValueName(static_cast<tokens>(keyword->token), p->parmValue.token);
  return name ? name : "";
}

// The values typed in an entry: quoted literals (doubled apostrophes kept)
// or words between blanks.
std::vector<std::string> splitValues(const std::string& text) {
  // Blanks inside quotes do not split: 'A B' 12 'it''s' gives three values. A literal without its
  // closing apostrophe runs to the end of the text, and the min() below keeps the end within it.
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    size_t end = i;
    if (text[i] == '\'') {
      end = i + 1;
      while (end < text.size()) {
        if (text[end] == '\'' && end + 1 < text.size() && text[end + 1] == '\'') end += 2;
        else if (text[end] == '\'') break;
        else ++end;
      }
      end = std::min(end + 1, text.size());
    } else {
      while (end < text.size() && text[end] != ' ') ++end;
    }
    out.push_back(text.substr(i, end - i));
    i = end;
  }
  return out;
}

int indexOf(const std::string& name, const char* const* names, int count) {
  for (int i = 0; i < count; ++i)
    if (name == names[i]) return i;
  return -1;
}

}  // namespace

// Works from its arguments alone. With a range held by a character field of a display file, RANGE
// stays enabled, COMP, VALUES and the name check go off, and the modulus check and the message
// stay available. A check does not block itself, so it can be taken away again.
ValidityCheckingPage::Enabling ValidityCheckingPage::enabling(unsigned fieldType, bool physical, const Holding& held) {
  Enabling on;
  const bool ranges = fieldType != FT_FLOAT_SINGLE && fieldType != FT_FLOAT_DOUBLE &&
                      !(physical && fieldType >= FT_HEXADECIMAL && fieldType <= FT_TIMESTAMP);
  const bool doubleByte = fieldType == FT_GRAPHIC || fieldType == FT_DBCS_CAPABLE;
  on.comp = on.range = on.values = ranges;
  // Double-byte fields get neither the modulus nor the name check, whatever else is held.
  on.modulus = on.name = !doubleByte;
  // Values in checks a range does not allow do not count.
  const bool comp = ranges && held.comp, range = ranges && held.range, values = ranges && held.values;
  if (!doubleByte) {
    // A modulus check goes together with COMP or RANGE but not with VALUES; the name check goes
    // with none of them.
    on.modulus = !held.name && !values;
    on.name = !comp && !range && !held.modulus && !values;
  }
  if (ranges) {
    on.comp = !held.name && !values && !range;
    on.range = !held.name && !values && !comp;
    on.values = !held.name && !comp && !range && !held.modulus;
  }
  // The message needs a check it can belong to. The single CHECK values do not count, and of the
  // modulus checks just those flagged by applyEnabling(), M10 and M11.
  on.message = comp || range || values || held.name || held.modulusMessage;
  return on;
}

ValidityCheckingPage::ValidityCheckingPage(IWindow* parent, FieldNode& field)
    : PropertyPage(pageid::validityChecking, parent),
      field(field),
      checkCanvas(kwWidget::nextWindowId(), this, this),
      codeCanvas(kwWidget::nextWindowId(), &checkCanvas, this),
      compCanvas(kwWidget::nextWindowId(), this, this),
      rangeCanvas(kwWidget::nextWindowId(), this, this),
      valuesCanvas(kwWidget::nextWindowId(), this, this),
      messageCanvas(kwWidget::nextWindowId(), this, this),
      modulusOn(kwWidget::nextWindowId(), &codeCanvas, this, IRectangle(), pageText(kModulusText)),
      nameOn(kwWidget::nextWindowId(), &codeCanvas, this, IRectangle(), pageText(kNameText)),
      compOn(kwWidget::nextWindowId(), &compCanvas, this, IRectangle(), pageText(kCompText)),
      rangeOn(kwWidget::nextWindowId(), &rangeCanvas, this, IRectangle(), pageText(kRangeText)),
      valuesOn(kwWidget::nextWindowId(), &valuesCanvas, this, IRectangle(), pageText(kValuesText)),
      messageOn(kwWidget::nextWindowId(), &messageCanvas, this, IRectangle(), pageText(kMessageText)),
      modulus(kwWidget::nextWindowId(), &codeCanvas, this, IRectangle(), IComboBox::readOnlyDropDown),
      nameCheck(kwWidget::nextWindowId(), &codeCanvas, this, IRectangle(), IComboBox::readOnlyDropDown),
      compOp(kwWidget::nextWindowId(), &compCanvas, this, IRectangle(), IComboBox::readOnlyDropDown),
      compEntry(kwWidget::nextWindowId(), &compCanvas, this),
      valuesEntry(kwWidget::nextWindowId(), &valuesCanvas, this),
      messageEntry(kwWidget::nextWindowId(), &messageCanvas, this),
      messageLibraryEntry(kwWidget::nextWindowId(), &messageCanvas, this),
      messageFileEntry(kwWidget::nextWindowId(), &messageCanvas, this),
      valuesBox(kwWidget::nextWindowId(), &valuesCanvas, this),
      valuesAddButton(kwWidget::nextWindowId(), &valuesCanvas, this, IRectangle(), pageText(kAddLabel)),
      valuesRemoveButton(kwWidget::nextWindowId(), &valuesCanvas, this, IRectangle(), pageText(kDeleteLabel)),
      valuesChangeButton(kwWidget::nextWindowId(), &valuesCanvas, this, IRectangle(), pageText(kChangeText)),
      valuesUpButton(kwWidget::nextWindowId(), &valuesCanvas, this, IRectangle(), pageText(kMoveUpText)),
      valuesDownButton(kwWidget::nextWindowId(), &valuesCanvas, this, IRectangle(), pageText(kMoveDownText)),
      messageData(kwWidget::nextWindowId(), &messageCanvas, this, IRectangle(), pageText(kMessageDataText)),
      messageDataList(kwWidget::nextWindowId(), &messageCanvas, this, IRectangle(), IComboBox::dropDown) {
  const auto sectionLabel = [this](IMultiCellCanvas& canvas, unsigned long textId, unsigned long column,
                                   unsigned long row) {
    auto text = std::make_unique<IStaticText>(kwWidget::nextWindowId(), &canvas, this, IRectangle(), pageText(textId));
    canvas.addToCell(text.get(), column, row);
    // The page owns the labels through this vector; the canvas was given a plain pointer.
    sectionLabels.push_back(std::move(text));
  };
  // CHECK: its single values, then its modulus and name checks.
  for (int n = 0; n < 3; ++n) {
    auto box = std::make_unique<ICheckBox>(kwWidget::nextWindowId(), &checkCanvas, this, IRectangle(),
                                           pageText(kSingleTexts[n]));
    checkCanvas.addToCell(box.get(), 1, 1 + static_cast<unsigned long>(n));
    relay.watch(box.get());
    singles.push_back(std::move(box));
  }
  checkCanvas.setColumnWidth(2, 14);
  checkCanvas.addToCell(&codeCanvas, 3, 1, 1, 3);
  // The lists hold the codes alone, the first one chosen until the field
  // has another.
  for (const unsigned long item : kModulusItems) modulus.addAsLast(IString::strip(pageText(item)));
  for (const unsigned long item : kNameItems) nameCheck.addAsLast(IString::strip(pageText(item)));
  // The operators are added in code order until the name is null, so an item's position is its
  // operator's code. writeValues() stores the selection as that code and show() selects by it;
  // sorting or leaving out an item would write the wrong operator.
  for (unsigned code = 0; const char* v = relationalOperatorName(code); ++code) compOp.addAsLast(IString(v));
  for (IComboBox* list : {&modulus, &nameCheck, &compOp}) list->select(0);
  codeCanvas.addToCell(&modulusOn, 1, 1);
  codeCanvas.addToCell(&modulus, 2, 1);
  codeCanvas.addToCell(&nameOn, 1, 2);
  codeCanvas.addToCell(&nameCheck, 2, 2);
  // COMP: the operator, then the value.
  compCanvas.addToCell(&compOn, 1, 1);
  compCanvas.addToCell(&compOp, 3, 1);
  compCanvas.addToCell(&compEntry, 5, 1);
  // Room beyond the value goes to the right of it.
  compCanvas.setColumnWidth(6, 0, true);
  rangeCanvas.addToCell(&rangeOn, 1, 1);
  rangeCanvas.setColumnWidth(8, 0, true);
  // The two ends over one pair component: each GUI checks its value
  // against the field's kind, length and decimals and gives its source form.
  range = std::make_unique<kwPairComponent>(nullptr, kwPosition{1});
  lowText = new kwTextControl(&rangeCanvas, 3, 1);
  highText = new kwTextControl(&rangeCanvas, 7, 1);
  // Both ends have a GUI and a converter of their own over the shared component, so one end can be
  // checked and written without the other.
  lowGui = new kwRANGE_ParameterGui(range.get(), lowText, nullptr, new kwQuoteConverter(1));
  highGui = new kwRANGE_ParameterGui(range.get(), highText, nullptr, new kwQuoteConverter(1));
  range->addGuiAt(0, lowGui);
  range->addGuiAt(1, highGui);
  for (kwTextControl* t : {lowText, highText}) t->setLength(255, 10);
  range->place();
  sectionLabel(rangeCanvas, kRangeToText, 5, 1);
  // VALUES: the value typed above the list, the buttons beside them.
  valuesCanvas.addToCell(&valuesOn, 1, 1);
  valuesCanvas.addToCell(&valuesEntry, 2, 1);
  valuesCanvas.addToCell(&valuesBox, 2, 2, 1, 4);
  valuesCanvas.addToCell(&valuesAddButton, 4, 1);
  valuesCanvas.addToCell(&valuesRemoveButton, 4, 2);
  valuesCanvas.addToCell(&valuesChangeButton, 4, 3);
  valuesCanvas.addToCell(&valuesUpButton, 4, 4);
  valuesCanvas.addToCell(&valuesDownButton, 4, 5);
  valuesCanvas.setColumnWidth(2, 7, true);
  // CHKMSGID: the message, its library and file, the field of data.
  messageCanvas.addToCell(&messageOn, 1, 1, 2, 1);
  messageCanvas.addToCell(&messageEntry, 4, 1);
  sectionLabel(messageCanvas, kMessageLibraryText, 2, 2);
  messageCanvas.addToCell(&messageLibraryEntry, 4, 2);
  sectionLabel(messageCanvas, kMessageFileText, 2, 3);
  messageCanvas.addToCell(&messageFileEntry, 4, 3);
  messageCanvas.addToCell(&messageData, 2, 4);
  messageCanvas.addToCell(&messageDataList, 4, 4);
  messageCanvas.setColumnWidth(1, 21);
  messageCanvas.setColumnWidth(3, 7);
  messageCanvas.setColumnWidth(4, 0, true);
  compEntry.setLimit(255);
  messageEntry.setLimit(7);
  messageLibraryEntry.setLimit(10);
  messageFileEntry.setLimit(10);
  // The message data is a field of the record.
  RecordNode record(reinterpret_cast<ND_Record*>(field.parentNode()), nullptr, nullptr, 0);
  for (unsigned i = 0; i < record.numberOfFields(); ++i)
    if (record.namedField(i) != static_cast<ND_Field*>(field))
      messageDataList.addAsLast(IString::strip(record.namedFieldName(i)));
  // COMP's value shows 10 characters, as the range's ends do.
  compEntry.setMinimumSize(ISize(rangeLow().minimumSize().width(), compEntry.minimumSize().height()));
  valuesEntry.setMinimumSize(ISize(170, valuesEntry.minimumSize().height()));
  valuesBox.setMinimumSize(ISize(170, 80));
  // The sections, one below the other.
  addToCell(&checkCanvas, 2, 2);
  addToCell(&compCanvas, 2, 4);
  addToCell(&rangeCanvas, 2, 6);
  addToCell(&valuesCanvas, 2, 8);
  addToCell(&messageCanvas, 2, 10);
  for (unsigned long r : {1ul, 3ul, 5ul, 7ul, 9ul, 11ul}) setRowHeight(r, 7);
  for (unsigned long c : {1ul, 3ul}) setColumnWidth(c, 7);
  // The handlers below tell the controls apart by address. A new control has to be watched here
  // and needs its own case there, or else onSelect treats it as one of CHECK's.
  for (IWindow* w : std::initializer_list<IWindow*>{&modulusOn, &nameOn, &compOn, &rangeOn, &valuesOn, &messageOn,
                                                    &modulus, &nameCheck, &compOp,
                                                    &compEntry, &rangeLow(), &rangeHigh(),
                                                    &valuesEntry, &valuesBox, &messageEntry, &messageLibraryEntry,
                                                    &messageFileEntry, &messageData, &messageDataList})
    relay.watch(w);
  fillBeyond(3, 11);
  helpId_ = 28253;
  relay.onCommand = [this](unsigned long id) { return valuesCommand(id); };
  relay.onSelect = [this](IWindow* control) {
    if (updating) return 0;
    if (control == &valuesBox) {
      // Choosing an entry of the list changes nothing in the keyword, just which buttons make
      // sense.
      enableValuesButtons(valuesBox.isEnabled());
      return 1;
    }
    if (control == &messageData || control == &messageDataList) {
      // A message not complete yet keeps what is typed.
      if (!writeMessage()) {
        // show() would put a stored message back over names that are half typed. Enabling alone is
        // enough here: it opens the list of data fields when its box has been checked.
        applyEnabling();
        return 1;
      }
    } else if (control == &compOn) {
      writeComp();
    } else if (control == &rangeOn || control == &valuesOn || control == &messageOn) {
      switchKeyword(*static_cast<ICheckBox*>(control));
    } else if (control == &compOp) {
      // An operator chosen for a value given switches the compare on.
      if (compEntry.text().length() > 0) compOn.select(true);
      writeComp();
    } else {
      // A code chosen switches its check on.
      if (control == &modulus) modulusOn.select(true);
      if (control == &nameCheck) nameOn.select(true);
      // CHECK is written as a whole, so the single values, the modulus check and the name check
      // share this one path.
      writeCheck();
    }
    // The page's own notices are ignored while it writes, so it reads the keywords back here. This
    // also puts the stored form of the values into the controls.
    show();
    return 1;
  };
  relay.onLeave = [this](IWindow* control, Leave why) {
    if (updating) return;
    if (control == &compEntry) {
      if (compEntry.text().length() > 0) compOn.select(true);
      writeComp();
    } else if (control == &rangeLow() || control == &rangeHigh()) {
      // One end given so far, or a new range refused: what is typed stays.
      if (!writeRange(control == &rangeLow() ? lowGui : highGui)) return;
    } else if (control == &valuesEntry) {
      // Enter adds the value typed; leaving the entry keeps it typed.
      if (why == Leave::enterKey) valuesCommand(valuesAddButton.id());
      // valuesCommand() shows the page itself after a change, so the common show() below is
      // skipped.
      return;
    } else if (control == &messageEntry || control == &messageLibraryEntry || control == &messageFileEntry ||
               control == &messageDataList) {
      if (!writeMessage()) return;
    } else {
      return;
    }
    show();
  };
  show();
}

ValidityCheckingPage::~ValidityCheckingPage() = default;

IEntryField& ValidityCheckingPage::rangeLow() { return *lowText->entry(); }
IEntryField& ValidityCheckingPage::rangeHigh() { return *highText->entry(); }

void ValidityCheckingPage::bindRange() {
  const std::vector<ND_Keyword*> now = liveKeywordsOf(field, TK_PF_RANGE);
  // The page may be shown for another field of the set: the checks follow
  // the field shown now.
  ND_Field* shown = field;
  for (kwRANGE_ParameterGui* g : {lowGui, highGui}) {
    // Without a RANGE keyword the GUIs have no parent field to ask, so they take type, length and
    // decimals from this one.
    g->setField(shown);
    g->setHexadecimalValidation(new kwHexStringValidation(shown->length > 0 ? static_cast<unsigned>(shown->length) : 0, 2));
  }
  // The component must let go of the keyword before the node it points to is destroyed by the
  // reset; keep this order.
  range->setKeyword(nullptr);
  rangeKeyword.reset();
  if (!now.empty()) {
    rangeKeyword = std::make_unique<KeywordNode>(now[0]);
    range->setKeyword(rangeKeyword.get());
    range->load(nullptr);
  }
  // Without a range the ends stay as the user left them.
}

// Returns 1 when the page may be shown again from the keywords, and 0 when the entries must keep
// what they hold: one end is still open or a value was refused. `left` is the end just edited and
// counts only when a RANGE exists.
int ValidityCheckingPage::writeRange(kwRANGE_ParameterGui* left) {
  PropertiesWindow* w = PropertiesWindow::propWindow();
  if (w) w->clearMessage();
  // The keyword bound may have gone or been replaced meanwhile (by another
  // page or the source) without this page being shown again.
  const std::vector<ND_Keyword*> now = liveKeywordsOf(field, TK_PF_RANGE);
  ND_Keyword* live = now.empty() ? nullptr : now[0];
  // Compares the record bound with the one now in the field. On a difference the component is
  // unbound first, then the node replaced, then bound again, possibly to null.
  if (!rangeKeyword || static_cast<ND_Keyword*>(*rangeKeyword) != live) {
    range->setKeyword(nullptr);
    rangeKeyword.reset(live ? new KeywordNode(live) : nullptr);
    range->setKeyword(rangeKeyword.get());
  }
  const bool lowGiven = IString::strip(rangeLow().text()).length() > 0;
  const bool highGiven = IString::strip(rangeHigh().text()).length() > 0;
  updating = 1;
  if (rangeKeyword) {
    if (!lowGiven && !highGiven) {
      UndoStep step;
      // Both ends blank take the keyword away. The return of 1 lets the caller's show() reach
      // bindRange(), which unbinds the component.
      field.deleteKeywords(TK_PF_RANGE);
    } else if (!lowGiven || !highGiven) {
      // An end cleared: the range goes once the other is cleared too.
      updating = 0;
      return 0;
    } else {
      // The end left is checked and written by its GUI; a refused value
      // leaves the keyword as it was and comes back as stored, the message
      // naming the value refused.
      const IString typed = left == lowGui ? rangeLow().text() : rangeHigh().text();
      const int code = left->validate(nullptr, 0);
      if (code && !left->isWarning(static_cast<unsigned long>(code))) {
        range->load(left);
        if (w) w->showMessage(static_cast<unsigned long>(code), typed);
        updating = 0;
        return 0;
      }
      UndoStep step;
      // Just the end that was left is committed; the other keeps its stored parameter.
      range->commitGui(1, left);
    }
  } else if (lowGiven && highGiven) {
    // A new range: both ends must pass their checks before it is made.
    // (validate shows the refusal's message.)
    for (kwRANGE_ParameterGui* g : {lowGui, highGui})
      if (const int code = g->validate(nullptr, 0); code && !g->isWarning(static_cast<unsigned long>(code))) {
        updating = 0;
        return 0;
      }
    UndoStep step;
    if (ND_Keyword* made = field.createKeyword(TK_PF_RANGE, 0, nullptr, 1)) {
      KeywordNode node(made);
      // The low end comes first because RANGE's values are told apart by their place, matching the
      // positions 0 and 1 of the pair component.
      for (kwRANGE_ParameterGui* g : {lowGui, highGui}) {
        ND_Parm* v = g->value();
        node.createParameter(v->parmType, QryParmIsText(v) ? v->parmValue.text : "", 0);
      }
      field.notifyWithData(changeid::kKeywordChanged, made, 1);
    }
  } else {
    updating = 0;
    // One end alone waits for the other, so the typed value stays; with both blank there is
    // nothing to keep or to write.
    return lowGiven || highGiven ? 0 : 1;
  }
  updating = 0;
  return 1;
}

// Turns one typed value into its source form and kind. Returns 0 when it passes, else the number
// of the message; the caller then must not use `out`.
unsigned long ValidityCheckingPage::sourceValue(const std::string& typed, std::string& out, par_type& kind) {
  ND_Field* f = field;
  const unsigned type = kwdFieldType(f);
  const unsigned length = f->length > 0 ? static_cast<unsigned>(f->length) : 0;
  const unsigned decimals = f->decimals > 0 ? static_cast<unsigned>(f->decimals) : 0;
  if (fieldkind::decimal(type)) {
    kwTextNumberValidation check(length, decimals);
    kind = kValueNumber;
    out = typed;
    return check.validate(IString(typed));
  }
  // A text: quoted as typed, or quoted here with its apostrophes doubled;
  // a graphic field's value typed as its literal (G'...') counts as its text.
  IString literal(typed);
  kwGraphicLiteralConverter graphic;
  if (type == FT_GRAPHIC) graphic.toDisplay(literal);
  const std::string given = literal.str();
  std::string inner = given;
  // Quoted and unquoted input meet here: 'it''s' and it's both give it's, which is checked as 4
  // characters and then written as 'it''s'. The apostrophes around a value and the doubled ones
  // thus do not count against the field's length.
  if (given.size() >= 2 && given.front() == '\'' && given.back() == '\'') {
    inner.clear();
    for (size_t i = 1; i + 1 < given.size(); ++i) {
      inner += given[i];
      if (given[i] == '\'' && i + 2 < given.size() && given[i + 1] == '\'') ++i;
    }
  }
  // A graphic field's length counts double-byte characters.
  kwTextLengthValidation check(type == FT_GRAPHIC ? 2 * length : length);
  if (const unsigned long message = check.validate(IString(inner))) return message;
  std::string doubled;
  for (const char c : inner) doubled += c == '\'' ? std::string("''") : std::string(1, c);
  IString text(doubled);
  if (type == FT_GRAPHIC) {
    // G' with the shift marks around the text.
    graphic.toSource(text);
  } else if (type == FT_DBCS_CAPABLE) {
    // Shift marks around the double-byte runs, then the apostrophes.
    kwDbcsLiteralConverter dbcs(static_cast<int>(length), 1);
    dbcs.toSource(text);
  } else {
    text = IString("'") + text + "'";
  }
  out = text.str();
  kind = kValueCharacter;
  return 0;
}

// Writes COMP or VALUES as a whole; an empty list takes the keyword away. Returns 0 when a value
// is refused, 1 otherwise, also when nothing had to change.
int ValidityCheckingPage::writeValues(tokens token, const std::vector<std::string>& typed, int withOperator) {
  PropertiesWindow* w = PropertiesWindow::propWindow();
  if (w) w->clearMessage();
  std::vector<std::pair<std::string, par_type>> values;
  for (const std::string& t : typed) {
    std::string out;
    par_type kind = kValueCharacter;
    // The values are converted and checked before the keyword is touched, so one refused value
    // leaves the keyword as it was.
    if (const unsigned long message = sourceValue(t, out, kind)) {
      if (w) w->showMessage(message);
      return 0;
    }
    values.emplace_back(out, kind);
  }
  // Nothing changes when the keyword holds these values already.
  const std::vector<ND_Keyword*> now = liveKeywordsOf(field, token);
  // The comparison is made for a single keyword. Several live ones with the same token are
  // replaced by one.
  if (now.size() == 1) {
    std::vector<std::string> held;
    for (ND_Parm* p = now[0]->firstParm; p; p = p->next)
      if (p->parmType != kValueOperator) held.push_back(parameterText(p));
    std::vector<std::string> wanted;
    for (const auto& v : values) wanted.push_back(v.first);
    const bool sameOperator = !withOperator || (now[0]->firstParm && now[0]->firstParm->parmType == kValueOperator &&
                                                now[0]->firstParm->parmValue.code == compOp.selection());
    // Without the test for empty values, a keyword holding no values would match an empty list and
    // would not be deleted.
    if (held == wanted && sameOperator && !values.empty()) return 1;
  }
  if (now.empty() && values.empty()) return 1;
  updating = 1;
  {
    UndoStep step;
    if (!now.empty()) field.deleteKeywords(token);
    if (!values.empty())
      if (ND_Keyword* made = field.createKeyword(token, 0, nullptr, 1)) {
        KeywordNode node(made);
        if (withOperator) {
          // The operator is stored as a code and not as a text. It has to be the first parameter,
          // since show() and the comparison above look for it there.
          parminfo op{};
          op.value.code = static_cast<uint8_t>(compOp.selection());
          node.createParameter(kValueOperator, op, 0);
        }
        for (const auto& [text, kind] : values) node.createParameter(kind, text.c_str(), 0);
        field.notifyWithData(changeid::kKeywordChanged, made, 1);
      }
  }
  updating = 0;
  return 1;
}

void ValidityCheckingPage::enableValuesButtons(bool on) {
  const unsigned long at = valuesBox.selection(), count = valuesBox.count();
  // A selection of notFound or beyond the end counts as none. In a list of one entry the move
  // buttons both stay off: at is 0, and at + 1 equals the count.
  const bool chosen = on && at != IBaseListControl::notFound && at < count;
  valuesAddButton.enable(on);
  valuesRemoveButton.enable(chosen);
  valuesChangeButton.enable(chosen);
  valuesUpButton.enable(chosen && at > 0);
  valuesDownButton.enable(chosen && at + 1 < count);
}

// Edits a copy of the list and offers it to writeValues(); the list box follows once the values
// are accepted. Returns 1 when the command was dealt with, even if the values were refused, and 0
// for a button that is not its own or has no entry to work on.
int ValidityCheckingPage::valuesCommand(unsigned long id) {
  std::vector<std::string> values;
  for (unsigned long i = 0; i < valuesBox.count(); ++i) values.push_back(valuesBox.itemText(i).str());
  const unsigned long at = valuesBox.selection();
  const bool chosen = at != IBaseListControl::notFound && at < values.size();
  unsigned long selectAfter = IBaseListControl::notFound;
  if (id == valuesAddButton.id()) {
    const std::vector<std::string> typed = splitValues(valuesEntry.text().str());
    if (typed.empty()) return 1;
    // New values go behind the chosen entry, else to the end, and the last of them gets selected.
    // With A B C, B chosen and X Y typed: where is 2, the list becomes A B X Y C, and 2 + 2 - 1 =
    // 3 selects Y.
    const size_t where = chosen ? at + 1 : values.size();
    values.insert(values.begin() + static_cast<long>(where), typed.begin(), typed.end());
    selectAfter = where + typed.size() - 1;
  } else if (id == valuesChangeButton.id() && chosen) {
    const std::vector<std::string> typed = splitValues(valuesEntry.text().str());
    if (typed.empty()) return 1;
    // The chosen entry gives way to whatever was typed, which may be more than one value: with A B
    // C, B chosen and X Y typed, the result is A X Y C with Y selected.
    values.erase(values.begin() + static_cast<long>(at));
    values.insert(values.begin() + static_cast<long>(at), typed.begin(), typed.end());
    selectAfter = at + typed.size() - 1;
  } else if (id == valuesRemoveButton.id() && chosen) {
    values.erase(values.begin() + static_cast<long>(at));
    // The entry that moved up is selected, or the new last one: taking C from A B C gives min(2,
    // 1) = 1, which is B.
    if (!values.empty()) selectAfter = std::min<unsigned long>(at, values.size() - 1);
  } else if (id == valuesUpButton.id() && chosen && at > 0) {
    std::swap(values[at], values[at - 1]);
    selectAfter = at - 1;
  } else if (id == valuesDownButton.id() && chosen && at + 1 < values.size()) {
    std::swap(values[at], values[at + 1]);
    selectAfter = at + 1;
  } else {
    return 0;
  }
  // Refused: the message shows and the entry keeps what is typed.
  if (!writeValues(TK_PF_VALUES, values, 0)) return 1;
  // The list as changed, also when no value is left to keep the keyword.
  valuesBox.removeAll();
  for (const std::string& v : values) valuesBox.addAsLast(IString(v));
  // The entry is cleared once its values are in the list; moving or deleting leaves it as typed.
  if (id == valuesAddButton.id() || id == valuesChangeButton.id()) valuesEntry.setText(IString());
  show();
  if (selectAfter != IBaseListControl::notFound && selectAfter < valuesBox.count()) {
    // Selected after show(), which rebuilds the list. The flag keeps onSelect from answering, so
    // the buttons are set by hand below.
    updating = 1;
    valuesBox.select(selectAfter);
    updating = 0;
  }
  enableValuesButtons(valuesBox.isEnabled());
  return 1;
}

// Writes CHKMSGID from its entries. Returns 1 when the keyword agrees with them, and 0 when a name
// is still to be given or was refused; the keyword then stays as it was and the caller leaves the
// entries alone.
int ValidityCheckingPage::writeMessage() {
  PropertiesWindow* w = PropertiesWindow::propWindow();
  if (w) w->clearMessage();
  // Names are taken without the blanks round them and in upper case, so a name typed in lower case
  // equals the stored one below and causes no rewrite.
  auto typed = [](const IWindow& control) {
    IString text = IString::strip(control.text());
    text.upperCase();
    return text;
  };
  const IString id = typed(messageEntry), library = typed(messageLibraryEntry), file = typed(messageFileEntry);
  // A field name left in the list does not count while its box is off.
  const IString data = messageData.isSelected() ? typed(messageDataList) : IString();
  const std::vector<ND_Keyword*> now = liveKeywordsOf(field, TK_PF_CHKMSGID);
  // A blank identifier means no message: the keyword goes, whatever the other entries hold.
  if (!id.length()) {
    if (now.empty()) return 1;
    updating = 1;
    {
      UndoStep step;
      field.deleteKeywords(TK_PF_CHKMSGID);
    }
    updating = 0;
    return 1;
  }
  // The file, or the field of message data asked for, still to be named.
  if (!file.length() || (messageData.isSelected() && !data.length())) return 0;
  if (refuseMessageNames(id, library, file, data, 0)) return 0;
  // Library and file are stored as one qualified name; show() takes it apart again for the two
  // entries.
  const IString qualified = TarsinFileName(file.c_str(), library.c_str());
  std::vector<std::pair<par_type, std::string>> wanted = {{kMessageIdKind, id.str()},
                                                           {kMessageFileKind, qualified.str()}};
  if (data.length()) wanted.emplace_back(kMessageDataKind, data.str());
  if (now.size() == 1) {
    std::vector<std::pair<par_type, std::string>> held;
    // Kind and text are compared together, because a text of another kind would be a different
    // parameter.
    for (ND_Parm* p = now[0]->firstParm; p; p = p->next) held.emplace_back(p->parmType, parameterText(p));
    if (held == wanted) return 1;
  }
  updating = 1;
  {
    UndoStep step;
    if (!now.empty()) field.deleteKeywords(TK_PF_CHKMSGID);
    if (ND_Keyword* made = field.createKeyword(TK_PF_CHKMSGID, 0, nullptr, 1)) {
      KeywordNode node(made);
      for (const auto& [kind, text] : wanted) node.createParameter(kind, text.c_str(), 0);
      field.notifyWithData(changeid::kKeywordChanged, made, 1);
    }
  }
  updating = 0;
  return 1;
}

void ValidityCheckingPage::writeComp() {
  // An unchecked box hands over no values, and writeValues() then takes COMP away. Clearing the
  // entry while the box is checked does the same, but the box stays checked through
  // compAwaitsValue.
  const std::vector<std::string> typed =
      compOn.isSelected() ? splitValues(compEntry.text().str()) : std::vector<std::string>();
  writeValues(TK_PF_COMP, typed, 1);
  // Checked with no value yet (or one refused): the box stays checked.
  compAwaitsValue = compOn.isSelected() && liveKeywordsOf(field, TK_PF_COMP).empty();
}

void ValidityCheckingPage::dropKeyword(tokens token) {
  // Returns early so that no empty undo step is left behind.
  if (liveKeywordsOf(field, token).empty()) return;
  updating = 1;
  {
    UndoStep step;
    field.deleteKeywords(token);
  }
  updating = 0;
}

void ValidityCheckingPage::switchKeyword(ICheckBox& box) {
  // Switching a check off takes its keyword away but not what its controls hold, as show() leaves
  // those alone without a keyword. Switching it on again therefore writes the same values back.
  const bool on = box.isSelected();
  if (&box == &rangeOn) {
    if (!on) dropKeyword(TK_PF_RANGE);
    else writeRange(lowGui);
    // Asked from the field after the write: a box checked without usable values has no keyword
    // yet, and without this flag show() would uncheck it at once.
    rangeAwaitsValues = on && liveKeywordsOf(field, TK_PF_RANGE).empty();
  } else if (&box == &valuesOn) {
    std::vector<std::string> values;
    for (unsigned long i = 0; on && i < valuesBox.count(); ++i) values.push_back(valuesBox.itemText(i).str());
    if (!on) dropKeyword(TK_PF_VALUES);
    else writeValues(TK_PF_VALUES, values, 0);
    valuesAwaitValues = on && liveKeywordsOf(field, TK_PF_VALUES).empty();
  } else {
    if (!on) dropKeyword(TK_PF_CHKMSGID);
    else writeMessage();
    messageAwaitsValues = on && liveKeywordsOf(field, TK_PF_CHKMSGID).empty();
  }
}

void ValidityCheckingPage::writeCheck() {
  std::vector<std::string> wanted;
  for (int n = 0; n < 3; ++n)
    if (singles[static_cast<size_t>(n)]->isSelected()) wanted.push_back(kSingleValues[n]);
  // A check that is selected but disabled is not written, as it does not go with the others held.
  // The bound keeps an empty selection from reading beyond the table.
  if (modulusOn.isSelected() && modulusOn.isEnabled() && modulus.selection() < 4)
    wanted.push_back(kModulusValues[modulus.selection()]);
  if (nameOn.isSelected() && nameOn.isEnabled() && nameCheck.selection() < 2)
    wanted.push_back(kNameValues[nameCheck.selection()]);
  std::vector<std::string> held;
  const std::vector<ND_Keyword*> now = liveKeywordsOf(field, TK_PF_CHECK);
  // The values of several CHECK keywords are gathered into one list. CHECK(AB) and CHECK(ME) thus
  // equal the choice AB, ME and stay two keywords; a different choice merges them into one.
  for (ND_Keyword* k : now)
    for (ND_Parm* p = k->firstParm; p; p = p->next) held.push_back(tokenNameOf(k, p));
  if (held == wanted) return;
  updating = 1;
  {
    // One CHECK with every value chosen.
    UndoStep step;
    if (!now.empty()) field.deleteKeywords(TK_PF_CHECK);
    if (!wanted.empty())
      if (ND_Keyword* made = field.createKeyword(TK_PF_CHECK, 0, nullptr, 1)) {
        KeywordNode node(made);
        for (const std::string& v : wanted) {
          // The token is found by trying the names of the value tokens from TK_VAL_AB to
          // TK_VAL_VNE, so the values offered must lie in that range. A name not found leaves 0
          // and adds no parameter.
          tokens value = static_cast<tokens>(0);
          for (unsigned t = TK_VAL_AB; t <= TK_VAL_VNE; ++t)
            if (const char* n = keywordValueName(static_cast<tokens>(made->token), t); n && v == n)
              value = static_cast<tokens>(t);
          if (value) node.createParameter(value, 0, 0);
        }
        field.notifyWithData(changeid::kKeywordChanged, made, 1);
      }
  }
  updating = 0;
}

void ValidityCheckingPage::show() {
  updating = 1;
  // Another field shown: what was typed for the last one goes.
  const bool otherField = shownField != static_cast<ND_Field*>(field);
  shownField = field;
  if (otherField) {
    compAwaitsValue = rangeAwaitsValues = valuesAwaitValues = messageAwaitsValues = false;
    for (IComboBox* list : {&modulus, &nameCheck, &compOp}) list->select(0);
    for (IEntryField* e : {&compEntry, &rangeLow(), &rangeHigh(), &messageEntry, &messageLibraryEntry, &messageFileEntry})
      e->setText(IString());
    valuesBox.removeAll();
  }
  for (auto& box : singles) box->select(false);
  // Both hold the list position plus one, with 0 for "not held": M11 has position 2, so mod is 3
  // and item 2 gets selected. Without the check the list keeps the item chosen last.
  int mod = 0, nam = 0;
  for (ND_Keyword* k : liveKeywordsOf(field, TK_PF_CHECK))
    for (ND_Parm* p = k->firstParm; p; p = p->next) {
      const std::string v = tokenNameOf(k, p);
      if (const int i = indexOf(v, kSingleValues, 3); i >= 0) singles[static_cast<size_t>(i)]->select(true);
      if (const int i = indexOf(v, kModulusValues, 4); i >= 0) mod = i + 1;
      if (const int i = indexOf(v, kNameValues, 2); i >= 0) nam = i + 1;
    }
  modulusOn.select(mod > 0);
  if (mod > 0) modulus.select(static_cast<unsigned long>(mod - 1));
  nameOn.select(nam > 0);
  if (nam > 0) nameCheck.select(static_cast<unsigned long>(nam - 1));
  // The values of the token's first live keyword, joined by blanks as splitValues() takes them
  // apart again; COMP's operator is left out because it has its own list.
  auto valuesOf = [this](tokens token, int skipOperator) {
    std::string out;
    const std::vector<ND_Keyword*> now = liveKeywordsOf(field, token);
    if (now.empty()) return out;
    for (ND_Parm* p = now[0]->firstParm; p; p = p->next) {
      if (skipOperator && p->parmType == kValueOperator) continue;
      out += (out.empty() ? "" : " ") + parameterText(p);
    }
    return out;
  };
  const std::vector<ND_Keyword*> comp = liveKeywordsOf(field, TK_PF_COMP);
  const ND_Parm* op = comp.empty() ? nullptr : comp[0]->firstParm;
  compOn.select(!comp.empty() || compAwaitsValue);
  // Without the keyword the operator and value stay as the user left them.
  if (!comp.empty()) {
    // A COMP whose first parameter is no operator shows the first item of the list.
    compOp.select(op && op->parmType == kValueOperator ? op->parmValue.code : 0ul);
    compEntry.setText(IString(valuesOf(TK_PF_COMP, 1)));
  }
  bindRange();
  rangeOn.select(rangeKeyword != nullptr || rangeAwaitsValues);
  // The value selected stays selected where the list keeps its place;
  // without the keyword the list stays as it was.
  const std::vector<ND_Keyword*> values = liveKeywordsOf(field, TK_PF_VALUES);
  valuesOn.select(!values.empty() || valuesAwaitValues);
  if (!values.empty()) {
    const unsigned long selected = valuesBox.selection();
    valuesBox.removeAll();
    for (ND_Parm* p = values[0]->firstParm; p; p = p->next) valuesBox.addAsLast(IString(parameterText(p)));
    if (selected != IBaseListControl::notFound && selected < valuesBox.count()) valuesBox.select(selected);
  }
  IString id, library, file, data;
  const std::vector<ND_Keyword*> message = liveKeywordsOf(field, TK_PF_CHKMSGID);
  for (ND_Parm* p = message.empty() ? nullptr : message[0]->firstParm; p; p = p->next) {
    const IString text = IString::strip(IString(parameterText(p)));
    if (p->parmType == kMessageIdKind) id = text;
    if (p->parmType == kMessageFileKind) {
      const TarsinFileName name(text.c_str());
      library = name.library();
      file = name.fileName();
    }
    if (p->parmType == kMessageDataKind) data = text;
  }
  messageOn.select(!message.empty() || messageAwaitsValues);
  // Without a message the rows and the box stay as the user left them.
  if (!message.empty()) {
    messageEntry.setText(id);
    messageLibraryEntry.setText(library);
    messageFileEntry.setText(file);
    messageData.select(data.length() != 0);
    messageDataList.setText(data);
  }
  updating = 0;
  // Comes last because it reads the check boxes and lists set above.
  applyEnabling();
}

void ValidityCheckingPage::applyEnabling() {
  // The name and modulus checks count by their boxes, the others by their keywords. A COMP, RANGE
  // or VALUES box that is checked but still waits for values therefore does not disable the other
  // checks yet.
  Holding held;
  held.name = nameOn.isSelected();
  held.modulus = modulusOn.isSelected();
  held.modulusMessage = held.modulus && (modulus.selection() == 0 || modulus.selection() == 2);  // M10, M11
  held.comp = !liveKeywordsOf(field, TK_PF_COMP).empty();
  held.range = !liveKeywordsOf(field, TK_PF_RANGE).empty();
  held.values = !liveKeywordsOf(field, TK_PF_VALUES).empty();
  const Enabling on = enabling(kwdFieldType(static_cast<ND_Field*>(field)), DDSModel::isPF() != 0, held);
  for (IWindow* w : std::initializer_list<IWindow*>{&modulusOn, &modulus}) w->enable(on.modulus);
  for (IWindow* w : std::initializer_list<IWindow*>{&nameOn, &nameCheck}) w->enable(on.name);
  compOn.enable(on.comp);
  rangeOn.enable(on.range);
  valuesOn.enable(on.values);
  compOp.enable(on.comp);
  compEntry.enable(on.comp);
  // The ends are enabled through their GUIs, which manage the entries.
  lowGui->setEnabled(on.range);
  highGui->setEnabled(on.range);
  valuesEntry.enable(on.values);
  valuesBox.enable(on.values);
  enableValuesButtons(on.values);
  // A message written stays editable, so that it can be taken away.
  const bool message = on.message || !liveKeywordsOf(field, TK_PF_CHKMSGID).empty();
  for (IWindow* w : std::initializer_list<IWindow*>{&messageOn, &messageEntry, &messageLibraryEntry, &messageFileEntry,
                                                    &messageData})
    w->enable(message);
  // The list of data fields needs its own box checked as well as the message enabled.
  messageDataList.enable(message && messageData.isSelected());
}

int ValidityCheckingPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  if (updating) return 1;
  // A change to another keyword counts too, because which checks are enabled depends on several
  // keywords together.
  if (id == kFullRefresh || id == kKeywordCreated || id == kKeywordDeleted || id == kKeywordChanged) show();
  return 1;
}
