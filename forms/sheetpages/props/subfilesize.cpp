// The subfile size page of a subfile control record and its option
// indicators dialog.
#include "forms/sheetpages/props/subfilesize.h"

#include "forms/sheetpages/props/pageshared.h"

// ---- records and files --------------------------------------------------------

// ---- subfile control record ----------------------------------------------------

namespace {
// The captions of the two size groups (a message subfile's count messages),
// the SFLDSP label and the SFLDSPCTL and SFLLIN switches.
constexpr unsigned long kSizeCaption = 10276, kPageCaption = 10277, kMessageSizeCaption = 10368,
                        kMessagePageCaption = 10369, kDisplayLabel = 10278, kDisplayControlSwitch = 10279,
                        kLinesSwitch = 10367, kSubfileSizeHelp = 28050;
constexpr long kStartValue = 20;
}  // namespace

SubfileSizePage::SubfileSizePage(IWindow* parent, RecordNode& control)
    : PropertyPage(pageid::subfileControl, parent),
      control(control),
      sizesGroup(kwWidget::nextWindowId(), this, this),
      showGroup(kwWidget::nextWindowId(), this, this),
      sizeCaption(kwWidget::nextWindowId(), &sizesGroup, &sizesGroup, IRectangle(),
                  pageText(control.isSFLMSGCTL() ? kMessageSizeCaption : kSizeCaption)),
      pageCaption(kwWidget::nextWindowId(), &sizesGroup, &sizesGroup, IRectangle(),
                  pageText(control.isSFLMSGCTL() ? kMessagePageCaption : kPageCaption)),
      displayLabel(kwWidget::nextWindowId(), &showGroup, &showGroup, IRectangle(), pageText(kDisplayLabel)),
      byNumber(numberId, &sizesGroup, this, IRectangle(), pageText(kByNumberLabel)),
      byField(fieldId, &sizesGroup, this, IRectangle(), pageText(kByFieldLabel)),
      fieldList(fieldNameId, &sizesGroup, this, IRectangle(), IComboBox::dropDown),
      displayControl(displayControlId, &showGroup, this, IRectangle(), pageText(kDisplayControlSwitch)),
      displayIndicators(displayIndicatorsId, &showGroup, this, IRectangle(), pageText(kDisplayIndicatorsLabel)),
      controlIndicators(controlIndicatorsId, &showGroup, this, IRectangle(), pageText(kControlIndicatorsLabel)),
      nameCheck(std::make_unique<kwFieldNameValidation>(0, nullptr)) {
  // Each row's group and cells: the switch that says the keyword is there
  // (SFLLIN), the first size's spin, the second size's box and spin.
  struct Ids {
    tokens token;
    par_type kind;
    unsigned long present, first, second, secondValue;
    IMultiCellCanvas* group;
    unsigned long line, presentColumn, firstColumn, secondColumn, secondValueColumn;
  };
  const Ids ids[] = {
      {TK_SFLSIZ, kSizeKind, 0, sizeId, sizeSecondBoxId, sizeSecondId, &sizesGroup, 2, 0, 3, 6, 8},
      {TK_SFLPAG, kPageKind, 0, pageSizeId, pageSecondBoxId, pageSecondId, &sizesGroup, 6, 0, 3, 6, 8},
      {TK_SFLLIN, kLinesKind, linesBoxId, linesId, linesSecondBoxId, linesSecondId, &showGroup, 5, 1, 2, 4, 6}};
  sizesGroup.addToCell(&sizeCaption, 1, 1, 5, 1);
  sizesGroup.addToCell(&byNumber, 2, 2);
  sizesGroup.addToCell(&byField, 2, 3);
  sizesGroup.addToCell(&fieldList, 3, 3, 4, 1);
  sizesGroup.addToCell(&pageCaption, 1, 5, 5, 1);
  fieldList.setLimit(10);
  for (const Ids& i : ids) {
    Row row{i.token, i.kind, nullptr, std::make_unique<ISpinButton>(i.first, i.group, this),
            std::make_unique<ICheckBox>(i.second, i.group, this, IRectangle(), pageText(kSecondSizeLabel)),
            std::make_unique<ISpinButton>(i.secondValue, i.group, this)};
    if (i.present) {
      row.present = std::make_unique<ICheckBox>(i.present, i.group, this, IRectangle(), pageText(kLinesSwitch));
      i.group->addToCell(row.present.get(), i.presentColumn, i.line);
    }
    // SFLSIZ reaches 9999 records; how many records a page and how many
    // columns the lines take are checked against the screen when written.
    const long upper = i.token == TK_SFLLIN ? 999 : 9999;
    for (ISpinButton* s : {row.first.get(), row.secondValue.get()}) {
      s->setRange(1, upper);
      sizeSpin(*s, 4);
      relay.watch(s);
    }
    // The values a keyword starts with until the record's copies say more;
    // the first SFLLIN spin starts at its lowest.
    if (i.token != TK_SFLLIN) row.first->spinTo(kStartValue);
    row.secondValue->spinTo(kStartValue);
    // The page-size and lines switches explain themselves in a fly-over.
    if (i.token != TK_SFLSIZ) setFlyOverHelpText(*row.second, kSecondSizeFlyOver);
    i.group->addToCell(row.first.get(), i.firstColumn, i.line);
    i.group->addToCell(row.second.get(), i.secondColumn, i.line);
    i.group->addToCell(row.secondValue.get(), i.secondValueColumn, i.line, i.token == TK_SFLLIN ? 2 : 1, 1);
    rows.push_back(std::move(row));
  }
  sizesGroup.setColumnWidth(1, 21).setColumnWidth(4, 0, true).setRowHeight(4, 7);
  showGroup.addToCell(&displayLabel, 1, 1);
  showGroup.addToCell(&displayIndicators, 7, 1);
  showGroup.addToCell(&displayControl, 1, 3);
  showGroup.addToCell(&controlIndicators, 7, 3);
  showGroup.setColumnWidth(6, 0, true);
  for (IPushButton* b : {&displayIndicators, &controlIndicators}) setFlyOverHelpText(*b, indicatorsFlyOverText);
  // The control record's own name and description above the groups.
  recordName = std::make_unique<pngNameComponent>(&control);
  auto* nameText = new kwTextControl(this, 4, 3);
  nameText->setLength(10, 10);
  recordName->setGui(new pngTextGui(recordName.get(), new kwStaticText(pageText(kControlNameLabel), this, 2, 3),
                                    nameText, 10, new kwWidgetEventHandler(nullptr),
                                    new kwRecordNameValidation(&control), new kwUpperCaseConverter));
  description = std::make_unique<DescriptionGroup>(this, &control, 0);
  addToCell(description.get(), 2, 4, 4, 1);
  addToCell(&sizesGroup, 2, 6, 4, 1);
  addToCell(&showGroup, 2, 8, 4, 1);
  setColumnWidth(1, 7);
  setColumnWidth(3, 7);
  setColumnWidth(5, 0, true);
  setColumnWidth(6, 7);
  setRowHeight(5, 7);
  setRowHeight(7, 7);
  setRowHeight(9, 1, true);
  relay.watch(&fieldList);
  nameKeys.watch(fieldList);
  helpId_ = kSubfileSizeHelp;

  relay.onSelect = [this](IWindow* c) {
    if (updating) return 0;
    UndoStep step;
    if (c == &byNumber || c == &byField) {
      setSizeMode();
      applySubfileSize(byNumber.isSelected() ? 1 : 0);
      updateSpinRanges();
      return 1;
    }
    if (c == &fieldList) {
      applySubfileSize(0);
      return 1;
    }
    if (c == &displayControl) {
      writeDisplayControl();
      return 1;
    }
    Row* row = rowOf(c);
    if (!row) return 0;
    if (c == row->present.get()) writePresence(*row);
    else if (c == row->second.get())
      setKeywordForSecondSize(row->token, row->kind, static_cast<short>(row->secondValue->value()), row->second->isSelected() ? 1 : 0);
    enableRows();
    updateSpinRanges();
    return 1;
  };
  relay.onEdit = [this](IWindow* c) {
    if (c == &fieldList && !updating) checkFieldName();
    return 0;
  };
  // The option indicators of SFLDSP and SFLDSPCTL, when the record has them.
  relay.onCommand = [this](unsigned long id) {
    if (id != displayIndicatorsId && id != controlIndicatorsId) return 0;
    openIndicatorsDialog(this->control.findKeyword(id == displayIndicatorsId ? TK_SFLDSP : TK_SFLDSPCTL));
    return 1;
  };
  relay.onLeave = [this](IWindow* c, Leave) {
    if (!updating) spinChanged(c);
  };
  show();
}

void SubfileSizePage::spinChanged(IWindow* c) {
  if (c == &fieldList) {
    applySubfileSize(0);
    return;
  }
  Row* row = rowOf(c);
  if (!row || (c != row->first.get() && c != row->secondValue.get())) return;
  // A value beyond what the screen and the subfile hold is not written.
  auto* spin = static_cast<ISpinButton*>(c);
  const long most = mostAllowed(row->token, c == row->secondValue.get());
  const bool refused = spin->value() > most;
  showMarked(spin, refused);
  if (refused) {
    showPageMessage(pagemsg::notInRange, number(spin->value()), number(1), number(most));
    return;
  }
  UndoStep step;
  if (row->token == TK_SFLSIZ && c == row->first.get())
    applySubfileSize(1);
  else
    setValueForSize(row->token, row->kind, static_cast<short>(spin->value()), c == row->secondValue.get() ? 1 : 0);
  // The subfile's size and its lines bound its page.
  if (row->token != TK_SFLPAG) updateSpinRanges();
}

void SubfileSizePage::updateSpinRanges() {
  for (Row& row : rows) {
    if (row.token == TK_SFLSIZ) continue;
    for (int second : {0, 1}) {
      // The arrows stop at what the screen and the subfile hold; a larger
      // value may still be typed, so that it is named when it is left.
      ISpinButton& spin = second ? *row.secondValue : *row.first;
      spin.setTypedRange(1, row.token == TK_SFLLIN ? 999 : 9999);
      spin.setRange(1, mostAllowed(row.token, second));
    }
  }
}

SubfileSizePage::~SubfileSizePage() = default;

void SubfileSizePage::placeGuis() {
  recordName->place();
  description->placeGuis();
}

pngTextGui* SubfileSizePage::recordNameGui() const {
  return static_cast<pngTextGui*>(recordName->guis().front());
}

SubfileSizePage::Row* SubfileSizePage::rowOf(IWindow* c) {
  for (Row& row : rows)
    if (row.present.get() == c || row.first.get() == c || row.second.get() == c || row.secondValue.get() == c) return &row;
  return nullptr;
}

ISpinButton& SubfileSizePage::spin(unsigned long id) {
  for (Row& row : rows)
    if (row.secondValue->id() == id) return *row.secondValue;
  for (Row& row : rows)
    if (row.first->id() == id) return *row.first;
  return *rows.front().first;
}

ICheckBox& SubfileSizePage::box(unsigned long id) {
  if (id == displayControlId) return displayControl;
  for (Row& row : rows) {
    if (row.present && row.present->id() == id) return *row.present;
    if (row.second->id() == id) return *row.second;
  }
  return *rows.front().second;
}

unsigned short SubfileSizePage::primary() const { return control.primaryDisplaySize() ? 1 : 0; }

long SubfileSizePage::mostAllowed(tokens token, int second) {
  // By the order of the display sizes: the first size's, the second's.
  const bool wide = primary() == 1;
  const long width = (wide != (second != 0)) ? 132 : 80, screenRows = (wide != (second != 0)) ? 27 : 24;
  if (token == TK_SFLSIZ) return 9999;
  if (token == TK_SFLLIN) return width - 3;
  Row& size = rows[0];
  Row& lines = rows[2];
  long most = screenRows;
  if (lines.present && lines.present->isSelected()) {
    const long folded = second && lines.second->isSelected() ? lines.secondValue->value() : lines.first->value();
    most = (width / (folded + 1)) * screenRows;
  }
  if (byNumber.isSelected()) {
    if (!second)
      most = std::min<long>(most, size.first->value());
    else if (size.second->isSelected())
      most = std::min<long>(most, size.secondValue->value());
  }
  return most;
}

void SubfileSizePage::cache(tokens token, unsigned size, short value) {
  sizedkw::cacheValue(reinterpret_cast<ND_Record*>(control.pnode()), token, size, value);
}

void SubfileSizePage::setValueForSize(tokens token, par_type kind, short value, int second) {
  if (writeValueForSize(control, token, kind, value, second)) cache(token, second ? 1 - primary() : primary(), value);
}

void SubfileSizePage::setKeywordForSecondSize(tokens token, par_type kind, short value, int on) {
  makeSizeSpecific(control, token, kind, value, on);
  cache(token, 1 - primary(), on ? value : 0);
}

void SubfileSizePage::writePresence(Row& row) {
  if (row.present->isSelected()) {
    control.undeleteKeywords(row.token);
    if (!control.findKeyword(row.token)) {
      if (ND_Keyword* made = control.createKeyword(row.token, 0, nullptr, 1))
        KeywordNode(made).replaceParameter(static_cast<short>(row.first->value()), row.kind, 1);
    }
    cache(row.token, primary(), static_cast<short>(row.first->value()));
  } else {
    control.deleteKeywords(row.token);
    cache(row.token, 0, 0);
    cache(row.token, 1, 0);
  }
}

void SubfileSizePage::writeDisplayControl() {
  if (displayControl.isSelected()) {
    control.undeleteKeywords(TK_SFLDSPCTL);
    if (!control.findKeyword(TK_SFLDSPCTL)) control.createKeyword(TK_SFLDSPCTL, 0, nullptr, 1);
  } else {
    control.deleteKeywords(TK_SFLDSPCTL);
  }
  controlIndicators.enable(displayControl.isSelected());
}

unsigned long SubfileSizePage::checkFieldName() {
  unsigned long message = 0;
  if (fieldList.isEnabled()) {
    IString typed = fieldList.text();
    typed.strip();
    message = typed.length() ? nameCheck->validate(typed) : static_cast<unsigned long>(pagemsg::emptyName);
    if (message) showPageMessage(message, typed);
  }
  if (!message) clearPageMessage();
  showMarked(&fieldList, message != 0);
  return message;
}

void SubfileSizePage::applySubfileSize(int numberMode) {
  if (numberMode) {
    // Each size's copy takes the number its spin shows.
    dropMadeSizeField();
    setValueForSize(TK_SFLSIZ, kSizeKind, static_cast<short>(rows[0].first->value()), 0);
    setValueForSize(TK_SFLSIZ, kSizeKind, static_cast<short>(rows[0].secondValue->value()), 1);
    return;
  }
  if (!byField.isSelected()) return;
  if (checkFieldName()) {
    // The field the record's SFLSIZ names comes back.
    ND_Keyword* current = control.findKeyword(TK_SFLSIZ);
    if (ND_Parm* parm = current ? current->firstParm : nullptr; parm && parm->parmType == PAR_PROGRAM_FIELD) {
      std::string named = parameterText(parm);
      if (!named.empty() && named[0] == '&') named.erase(0, 1);
      Guard guard(updating);
      fieldList.setText(IString(named));
    }
    return;
  }
  IString name = fieldList.text();
  name.strip();
  name.upperCase();
  // Every copy of SFLSIZ takes the field: the second size's number would
  // stay where the field mode neither shows nor changes it.
  KeywordSequence copies;
  control.keywordsOfType(TK_SFLSIZ, copies);
  const std::string wanted = "&" + std::string(name.c_str());
  std::vector<ND_Keyword*> stale;
  for (unsigned long i = 1; i <= copies.numberOfElements(); ++i) {
    ND_Keyword* size = copies.elementAt(i);
    ND_Parm* parm = size->firstParm;
    if (!parm || parm->parmType != PAR_PROGRAM_FIELD || parameterText(parm) != wanted) stale.push_back(size);
  }
  if (stale.empty()) return;
  UndoStep step;
  // A size field the record does not have is made: a five-digit zoned
  // program-to-system field (one made before for another name goes).
  if (!QryFldPtr(control, const_cast<char*>(name.c_str()))) {
    dropMadeSizeField();
    FieldNode maker(nullptr);
    if (ND_Field* f = maker.createFieldNode(control, FT_ZONED, 'P', 'S', 5, 0)) {
      std::snprintf(f->fieldName, sizeof f->fieldName, "%s", name.c_str());
      madeSizeField = f;
      control.notifyWithData(changeid::kFieldBack, f, 1);
    }
  }
  for (ND_Keyword* size : stale) {
    KeywordNode keyword(size);
    keyword.stripParameters();
    keyword.createParameter(static_cast<par_type>(PAR_PROGRAM_FIELD), wanted.c_str(), 0);
    keyword.notifyWithData(kKeywordChanged, size, 1);
  }
  if (fieldList.locateText(name) == IBaseListControl::notFound) fieldList.addAsLast(name);
}

void SubfileSizePage::dropMadeSizeField() {
  ND_Field* made = madeSizeField;
  madeSizeField = nullptr;
  // Only while it is still the record's; dropped, not freed, so an undo
  // step that names it stays sound (the drop announces 1059).
  if (!made || made->fieldRecord != static_cast<ND_Record*>(control) || (made->nodeFlags & ND_DROPPED)) return;
  AnyNode(reinterpret_cast<anynode*>(made)).logicallyDelete(control.pnode(), 1);
}

void SubfileSizePage::setSizeMode() {
  const bool number = byNumber.isSelected();
  fieldList.enable(!number);
  enableRows();
  checkFieldName();
}

void SubfileSizePage::enableRows() {
  for (Row& row : rows) {
    if (row.present) continue;
    const bool on = row.token != TK_SFLSIZ || !byField.isSelected();
    row.first->enable(on);
    row.second->enable(on && control.secondaryDisplaySizeDefined());
    row.secondValue->enable(row.second->isEnabled() && row.second->isSelected());
  }
  enableLineControls();
}

void SubfileSizePage::enableLineControls() {
  Row& lines = rows[2];
  const bool on = lines.present->isSelected();
  lines.first->enable(on);
  lines.second->enable(on && control.secondaryDisplaySizeDefined());
  lines.secondValue->enable(lines.second->isEnabled() && lines.second->isSelected());
}

void SubfileSizePage::showSubfileSize(ND_Keyword* size) {
  Row& row = rows[0];
  if (showSizedCopy(control, size, *row.first, *row.second, *row.secondValue)) return;
  if (ND_Parm* parm = size->firstParm; parm && parm->parmType == PAR_PROGRAM_FIELD) {
    // A program-to-system field: its name without the "&".
    std::string name = parameterText(parm);
    if (!name.empty() && name[0] == '&') name.erase(0, 1);
    fieldList.setText(IString(name));
  }
}

void SubfileSizePage::showPageSize(ND_Keyword* page) {
  showSizedCopy(control, page, *rows[1].first, *rows[1].second, *rows[1].secondValue);
}

void SubfileSizePage::showLines(ND_Keyword* lines) {
  showSizedCopy(control, lines, *rows[2].first, *rows[2].second, *rows[2].secondValue);
}

void SubfileSizePage::fillFieldList() {
  // A typed name stays while it is still one of the list's names.
  IString typed = fieldList.text();
  typed.strip();
  fieldList.removeAll();
  for (void* f = QryFirst(control.pnode(), NT_FIELD); f; f = QryNxt(f)) {
    FieldNode field(static_cast<ND_Field*>(f));
    // SFLSIZ's program-to-system field holds a five-digit zoned number.
    if (field.fieldUsage() == 'P' && field.fieldShift() == 'S' && field.name().length() &&
        kwdFieldType(static_cast<ND_Field*>(f)) == FT_ZONED && field.length() == 5 && field.decimals() == 0)
      fieldList.addAsLast(field.name());
  }
  const bool listed = typed.length() && fieldList.locateText(typed) != IBaseListControl::notFound;
  // Otherwise the first listed field is offered, or a name for a new one.
  if (listed) fieldList.setText(typed);
  else fieldList.setText(fieldList.count() ? fieldList.itemText(0) : IString("$NEW$FLD$"));
  fieldList.selectRange(0, 0);
}

void SubfileSizePage::show() {
  updating = 1;
  fillFieldList();
  for (Row& row : rows) {
    // The values shown are the keywords': none is refused.
    showMarked(row.first.get(), false);
    showMarked(row.secondValue.get(), false);
    KeywordSequence copies;
    control.keywordsOfType(row.token, copies);
    if (row.present) row.present->select(copies.numberOfElements() > 0);
    row.second->select(false);
    for (unsigned long i = 1; i <= copies.numberOfElements(); ++i) {
      ND_Keyword* k = copies.elementAt(i);
      if (row.token == TK_SFLSIZ) showSubfileSize(k);
      else if (row.token == TK_SFLPAG) showPageSize(k);
      else showLines(k);
    }
  }
  ND_Keyword* size = control.findKeyword(TK_SFLSIZ);
  const bool byName = size && size->firstParm && size->firstParm->parmType == PAR_PROGRAM_FIELD;
  byNumber.select(!byName);
  byField.select(byName);
  fieldList.enable(byName);
  displayControl.select(control.findKeyword(TK_SFLDSPCTL) != nullptr);
  displayIndicators.enable(control.findKeyword(TK_SFLDSP) != nullptr);
  controlIndicators.enable(displayControl.isSelected());
  enableRows();
  updateSpinRanges();
  // A size field name taken from the source is checked as a typed one.
  if (byName) checkFieldName();
  // The second-size switches name the other display size.
  const bool wide = primary() == 1;
  for (Row& row : rows)
    row.second->setText(pageText(row.token == TK_SFLPAG ? (wide ? kOwnPageNarrow : kOwnPageWide)
                                                        : (wide ? kOwnValueNarrow : kOwnValueWide)));
  updating = 0;
}

int SubfileSizePage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  if (id == kFullRefresh || id == changeid::kNameChanged) recordName->load(nullptr);
  if (id == kFullRefresh || id == changeid::kDescriptionChanged) description->refresh();
  // Any change may touch what the page shows: a keyword, or a field the
  // size field list offers.
  show();
  return 1;
}

// ---- option indicators dialog ----------------------------------------------------

IndicatorsDialog::IndicatorsDialog(IWindow* owner, anynode* node, IndicatorNode* indicators)
    : BasicDialog(dialogId, owner, kIndicatorsTitle, helpId) {
  // The page, made with the dialog as its parent, holds the five buttons.
  grid = std::make_unique<IndicatorsPage>(this, node, indicators);
  setClient(grid.get());
  setDefaultButton(&button(okId));
  // The page's least size, centred on the desktop.
  moveSizeToClient(IRectangle(IPoint(0, 0), grid->minimumSize()));
  centreOnDesktop();
  if (grid->firstFocus()) grid->firstFocus()->setFocus();
}

IndicatorsDialog::~IndicatorsDialog() {
  // The designer's frame takes input again.
  if (IWindow* frame = CommonView::frame()) frame->enable();
  grid.reset();
}

IPushButton& IndicatorsDialog::button(unsigned long id) { return *grid->button(id); }

bool IndicatorsDialog::command(ICommandEvent& event) {
  switch (event.commandId()) {
    case okId:
      guarded([&] { return grid->apply(); });
      dismiss(accepted);
      return true;
    case IndicatorsPage::applyId: guarded([&] { return grid->apply(); }); return true;
    case IndicatorsPage::resetId: grid->reset(); return true;
    case cancelId: case 2:
      dismiss(cancelled);
      clearPageMessage();
      return true;
    case helpId:
      // The dialog's panel, when the help library has it.
      guarded([&] {
        if (IMerrowHelpWindow* window = helpWindow()) window->show(kIndicatorsHelpPanel);
        return 1;
      });
      return true;
    default: return false;
  }
}

void openIndicatorsDialog(ND_Keyword* keyword) {
  if (!keyword) return;
  // The node object owns the indicators it hands out: it lives as long as
  // the dialog.
  KeywordNode node(keyword);
  IndicatorsDialog dialog(PropertiesWindow::propWindow(), reinterpret_cast<anynode*>(keyword), node.indicators());
  dialog.showModally();
}
