// The reference pages: the reference definition, the referenced field and
// the reference basics with their message window.
#include "forms/sheetpages/props/referencepages.h"

#include <algorithm>
#include <cstdint>

#include "forms/sheetpages/props/fieldswitches.h"
#include "forms/sheetpages/props/pageshared.h"
#include "forms/sheetpages/props/textguicanvas.h"

// ---- reference definition ------------------------------------------------------

ReferenceDefinitionPage::ReferenceDefinitionPage(IWindow* parent, FieldNode& field)
    : PropertyPage(pageid::referenceDefinition, parent),
      field(field),
      dates(this, field),
      times(this, field) {
  helpId_ = DDSModel::isPF() ? 28255 : 28064;
  if (auto* named = dynamic_cast<NamedField*>(&field)) {
    types = std::make_unique<FieldTypeButtons>(this, *named, 1);
    addToCell(types.get(), 2, 2);
    lengths = std::make_unique<FieldLengthGroup>(this, *named);
    addToCell(lengths.get(), 4, 2);
    types->changed = [this] {
      lengths->refresh();
      show();
      refreshSpecialPages();
    };
  }
  // The length, the date format and the time format share one place; the
  // field's type shows one of them.
  addToCell(&dates, 4, 2);
  addToCell(&times, 4, 2);
  // The values of a date or time shown on the screen mapped to the
  // program's.
  if (DDSModel::isDSPF()) {
    mapValues = new kwCheckBox(pageText(kMapValuesText), TK_MAPVAL, this, 4, 3);
    mapValuesSwitch = std::make_unique<kwKeywordSelector>(mapValues);
    mapValuesSwitch->addComponent(new kwKeywordComponentGroup(&field, TK_MAPVAL));
  }
  unsigned long row = 6;
  // Dropping the referenced editing: screens and printed pages; the
  // referenced checks: screens.
  if (DDSModel::isDSPForPRTF()) {
    dropCanvas = std::make_unique<IMultiCellCanvas>(kwWidget::nextWindowId(), this, this);
    IMultiCellCanvas* in = dropCanvas.get();
    const unsigned long switches = DDSModel::isDSPF() ? 2 : 1;
    dropFrame = std::make_unique<IGroupBox>(kwWidget::nextWindowId(), in, this, IRectangle(), pageText(kDropFrameText));
    in->addToCell(dropFrame.get(), 1, 1, 3, switches + 2);
    in->setRowHeight(1, 18);
    in->setColumnWidth(1, 10);
    in->setColumnWidth(3, 10);
    in->setRowHeight(switches + 2, 7);
    dltedt = std::make_unique<ICheckBox>(kwWidget::nextWindowId(), in, this, IRectangle(), pageText(kDropEditingText));
    in->addToCell(dltedt.get(), 2, 2);
    relay.watch(dltedt.get());
    if (DDSModel::isDSPF()) {
      dltchk = std::make_unique<ICheckBox>(kwWidget::nextWindowId(), in, this, IRectangle(), pageText(kDropChecksText));
      in->addToCell(dltchk.get(), 2, 3);
      relay.watch(dltchk.get());
    }
    addToCell(in, 2, row++, 3, 1);
  }
  description = std::make_unique<DescriptionGroup>(this, &field, 0);
  addToCell(description.get(), 2, row++, 3, 1);
  if (DDSModel::isPF()) {
    // A field's CCSID may carry its second value too.
    ccsid = std::make_unique<CcsidGroup>(this, field, true);
    addToCell(ccsid.get(), 2, row++, 3, 1);
    defaults = std::make_unique<DefaultValueGroup>(this, &field, 1);
    addToCell(defaults.get(), 2, row++, 3, 1);
  }
  setColumnWidth(3, 10);
  setRowHeight(3, 10);
  setRowHeight(5, 10);
  fillBeyond(4, row - 1);
  relay.onSelect = [this](IWindow* control) {
    if (updating) return 0;
    if (PropertiesWindow* w = PropertiesWindow::propWindow()) w->clearMessage();
    if (dltedt && control == dltedt.get()) {
      writeDrop(*dltedt, TK_DLTEDT);
    } else if (dltchk && control == dltchk.get()) {
      writeDrop(*dltchk, TK_DLTCHK);
    } else {
      return 0;
    }
    refreshSpecialPages();
    return 1;
  };
  // A format or separator written: the special pages follow.
  for (FormatCanvas* group : {static_cast<FormatCanvas*>(&dates), static_cast<FormatCanvas*>(&times)})
    group->changed = [this] {
      if (updating) return;
      if (PropertiesWindow* w = PropertiesWindow::propWindow()) w->clearMessage();
      refreshSpecialPages();
    };
  show();
}

ReferenceDefinitionPage::~ReferenceDefinitionPage() = default;

void ReferenceDefinitionPage::connectFlyOverHelp() {
  PropertyPage::connectFlyOverHelp();
  if (types) types->setFlyTexts(&flyOverHelp().handler());
}

void ReferenceDefinitionPage::placeGuis() {
  description->placeGuis();
  if (ccsid) ccsid->placeGuis();
  if (defaults) defaults->placeGuis();
  if (mapValuesSwitch) {
    // Placing shows the switch again: it is shown by the type anew.
    mapValuesSwitch->place();
    mapValuesShown = -1;
    showMapValues();
  }
}

void ReferenceDefinitionPage::showMapValues() {
  // The MAPVAL switch belongs to dates and times; hidden it takes no room,
  // shown it has its own minimum size.
  if (!mapValues) return;
  ND_Field* f = field;
  const unsigned type = kwdFieldType(f);
  const bool mapped = type == FT_DATE || type == FT_TIME || type == FT_TIMESTAMP;
  if (mapValuesShown == static_cast<int>(mapped)) return;
  mapValuesShown = mapped;
  IWindow& box = *mapValues->control();
  box.setMinimumSize(ISize(0, 0));
  if (mapped) box.setMinimumSize(box.minimumSize());
  mapValues->setVisible(mapped);
}

void ReferenceDefinitionPage::showTypeGroup() {
  ND_Field* f = field;
  const unsigned type = kwdFieldType(f);
  IWindow* wanted = type == FT_DATE ? static_cast<IWindow*>(&dates)
                    : type == FT_TIME ? static_cast<IWindow*>(&times)
                    : type == FT_TIMESTAMP ? nullptr
                                           : static_cast<IWindow*>(lengths.get());
  for (IWindow* group : std::initializer_list<IWindow*>{lengths.get(), &dates, &times}) {
    if (!group || group == wanted) continue;
    group->hide();
    group->setMinimumSize(ISize(0, 0));
  }
  if (wanted) wanted->show();
  showMapValues();
  if (wanted == typeGroup) return;
  const bool first = typeGroup == nullptr && wanted != nullptr;
  typeGroup = wanted;
  // Another group: the window fits itself to the page again.
  if (!first)
    if (PropertiesWindow* w = PropertiesWindow::propWindow()) w->sendEvent(kFitPageMessage);
}

void ReferenceDefinitionPage::writeDrop(ICheckBox& box, tokens token) {
  auto* reference = dynamic_cast<ReferenceField*>(&field);
  if (!reference) return;
  updating = 1;
  {
    UndoStep step;
    if (token == TK_DLTEDT) reference->setDLTEDT(box.isSelected());
    else reference->setDLTCHK(box.isSelected());
  }
  updating = 0;
}

void ReferenceDefinitionPage::show() {
  updating = 1;
  ND_Field* f = field;
  const unsigned type = kwdFieldType(f);
  // A format belongs to date and time fields.
  dates.refresh();
  times.refresh();
  dates.enable(type == FT_DATE);
  times.enable(type == FT_TIME);
  if (dltedt) dltedt->select(field.findKeyword(static_cast<tokens>(MapKwdID(DDSModel::filePtr(), TK_DLTEDT))) != nullptr);
  if (dltchk) dltchk->select(field.findKeyword(static_cast<tokens>(MapKwdID(DDSModel::filePtr(), TK_DLTCHK))) != nullptr);
  if (ccsid) ccsid->refreshForField();
  if (defaults) defaults->refresh();
  description->refresh();
  if (types) types->selectFromField();
  if (lengths) {
    lengths->refresh();
    // No length of its own: the referenced one applies. That is no error,
    // and passing through the group must not write one.
    const bool own = field.length() != 0;
    if (!own) showMarked(&lengths->length(), false);
    lengths->enable(own);
  }
  showTypeGroup();
  updating = 0;
}

void ReferenceDefinitionPage::refreshSpecialPages() {
  refreshEditingPage();
  if (!DDSModel::isPF()) refreshMapValuesPage();
  else refreshValidityPage();
}

void ReferenceDefinitionPage::refreshEditingPage() { specialPages(special::editing, field.supportsEditing() != 0); }

void ReferenceDefinitionPage::refreshMapValuesPage() {
  specialPages(special::mapValues,
               field.findKeyword(static_cast<tokens>(MapKwdID(DDSModel::filePtr(), TK_MAPVAL))) != nullptr);
}

void ReferenceDefinitionPage::refreshValidityPage() {
  ND_Field* f = field;
  const unsigned type = kwdFieldType(f);
  specialPages(special::validity, type != FT_HEXADECIMAL && type != FT_FLOAT_SINGLE && type != FT_FLOAT_DOUBLE &&
                                      type != FT_DATE && type != FT_TIME && type != FT_TIMESTAMP);
}

int ReferenceDefinitionPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  if (updating) return 1;
  const auto* node = data && (id == kKeywordCreated || id == kKeywordDeleted) ? static_cast<anynode*>(data->data) : nullptr;
  if (mapValuesSwitch && node && node->nodeType == NT_KEYWORD &&
      reinterpret_cast<const ND_Keyword*>(node)->token == TK_MAPVAL) {
    // A new MAPVAL maps the current value to itself; its page comes and goes
    // with it.
    if (id == kKeywordCreated) giveMapValuesTheirDefault(const_cast<ND_Keyword*>(reinterpret_cast<const ND_Keyword*>(node)));
    refreshSpecialPages();
  }
  // A full refresh takes the tool-tip setting again and brings the special
  // pages in line with the field (an undo, a change made elsewhere).
  if (id == kFullRefresh) {
    applyFlyOverSetting();
    refreshSpecialPages();
  }
  // The field's decimals, shift, length, type or usage changed elsewhere
  // (the design page's tool bar, another page): the page follows.
  constexpr MNotifier::ChangeId kFieldChanges[] = {1054, 1058, 1060, 1061, 1063, 1064};
  if (std::find(std::begin(kFieldChanges), std::end(kFieldChanges), id) != std::end(kFieldChanges)) {
    show();
    refreshSpecialPages();
  }
  if (id == kFullRefresh || id == kKeywordCreated || id == kKeywordDeleted || id == kKeywordChanged ||
      id == changeid::kDescriptionChanged)
    show();
  if (mapValuesSwitch && (id == kFullRefresh || id == kKeywordCreated || id == kKeywordDeleted))
    mapValuesSwitch->refresh(nullptr, 0);
  // A reference shift added, changed or taken away elsewhere (another page,
  // an undo): the type buttons' shift switch and list follow.
  const auto* keyword = data && (id == kKeywordCreated || id == kKeywordDeleted || id == kKeywordChanged)
                            ? static_cast<anynode*>(data->data)
                            : nullptr;
  if (types && keyword && keyword->nodeType == NT_KEYWORD &&
      reinterpret_cast<const ND_Keyword*>(keyword)->token == TK_PF_REFSHIFT)
    types->refreshChoices();
  return 1;
}

// ---- the referenced field ------------------------------------------------------

namespace {
constexpr unsigned long kReferencedFieldLabel = 10310, kReferencedTextLabel = 10843, kReferencedLengthLabel = 10302,
                        kReferencedTypeLabel = 10236, kHeadingsLabel = 10831, kDescriptionLabel = 10237,
                        kEditingLabel = 10839, kValidityLabel = 10840;

void readOnly(IEntryField& entry, unsigned long limit, long width) {
  entry.setLimit(limit);
  entry.setReadOnly(true);
  entry.setMinimumSize(ISize(width, entry.font().maxCharHeight() + 10));
}
}  // namespace

ReferencedFieldPage::ReferencedFieldPage(IWindow* parent, FieldNode& field)
    : PropertyPage(pageid::referencedField, parent),
      field(field),
      name(443, this, this),
      text(797, this, this),
      length(798, this, this),
      type(799, this, this),
      headingList(800, this, this),
      description(kwWidget::nextWindowId(), this, this),
      editGroup(0, this, this),
      editing(801, &editGroup, this),
      checks(802, this, this) {
  const long average = name.font().avgCharWidth();
  label(kReferencedFieldLabel, 2, 2);
  readOnly(name, 10, 12 * average);
  addToCell(&name, 4, 2, 2, 1);
  label(kReferencedTextLabel, 2, 3);
  readOnly(text, 50, 30 * average);
  addToCell(&text, 4, 3, 2, 1);
  label(kReferencedLengthLabel, 2, 4);
  readOnly(length, 5, 8 * average);
  addToCell(&length, 4, 4);
  label(kReferencedTypeLabel, 2, 5);
  readOnly(type, 20, 20 * average);
  addToCell(&type, 4, 5, 2, 1);
  headingLabel = label(kHeadingsLabel, 7, 2);
  headingList.setMinimumSize(ISize(20 * average, 3 * (headingList.font().maxCharHeight() + 4)));
  addToCell(&headingList, 7, 3, 1, 3);
  label(kDescriptionLabel, 2, 7);
  readOnly(description, 50, 40 * average);
  addToCell(&description, 4, 7, 4, 1);
  auto* editLabel = new IStaticText(0, &editGroup, this, IRectangle(), pageText(kEditingLabel));
  owned.emplace_back(editLabel);
  editGroup.addToCell(editLabel, 1, 1);
  editGroup.setColumnWidth(2, 7);
  readOnly(editing, 258, 20 * average);
  editGroup.addToCell(&editing, 3, 1);
  addToCell(&editGroup, 2, 9, 6, 1);
  auto* checksLabel = label(kValidityLabel, 2, 11);
  removeFromCell(checksLabel);
  addToCell(checksLabel, 2, 11, 6, 1);
  checks.setMinimumSize(ISize(20 * average, 4 * (checks.font().maxCharHeight() + 4)));
  addToCell(&checks, 2, 12, 6, 1);
  setColumnWidth(1, 7);
  setColumnWidth(3, 7);
  setColumnWidth(5, 0, true);
  setColumnWidth(6, 7);
  setColumnWidth(8, 7);
  setRowHeight(1, 7);
  setRowHeight(6, 7);
  setRowHeight(8, 7);
  setRowHeight(10, 7);
  setRowHeight(13, 7);
  // The texts show in the fixed font, columns as the host keeps them.
  for (IWindow* shown : std::initializer_list<IWindow*>{&text, &editing, &headingList, &checks}) useFixedFont(*shown);
  // Column headings come with a database field only.
  if (!field.isDBReferenceField()) {
    headingLabel->hide();
    headingList.hide();
    headingList.disable();
  }
  firstFocus_ = &name;
  helpId_ = 28065;
  show();
}

IString ReferencedFieldPage::lengthText(unsigned length, unsigned decimals) {
  return IString(decimals > 0 ? std::to_string(length) + "." + std::to_string(decimals) : std::to_string(length));
}

IString ReferencedFieldPage::editingText(const std::string& editWord, char code, char modifier) {
  if (!editWord.empty()) return IString(editWord);
  if (code == ' ' || code == '\0') return IString();
  std::string text = "EDTCDE(";
  text += code;
  if (modifier != ' ' && modifier != '\0') (text += ' ') += modifier;
  return IString(text + ")");
}

void ReferencedFieldPage::show() {
  description.setText(field.description());
  auto* reference = dynamic_cast<ReferenceField*>(&field);
  if (!reference) return;
  DBFLDDET details;
  if (reference->originalFieldInfo(details) != 0) return;
  // The checks are read whatever is shown: reading them ends the request.
  const std::string keywords = reference->validityCheckKeywords(details);
  name.setText(reference->referencedField());
  // No length: the definition was never read (no host reached it).
  length.setText(details.length ? lengthText(details.length, details.decimals) : IString());
  type.setText(details.length ? reference->originalFieldTypeName(static_cast<short>(details.typeCode)) : IString());
  // The design keeps the text as its literal; the host gives it bare.
  std::string described = details.text;
  if (described.size() >= 2 && described.front() == '\'' && described.back() == '\'') {
    described = described.substr(1, described.size() - 2);
    for (size_t at = 0; (at = described.find("''", at)) != std::string::npos; ++at) described.erase(at, 1);
  }
  text.setText(IString(described));
  const IString edit = editingText(details.editWord, details.editCode, details.modifier);
  if (edit.length()) editing.setText(edit);
  checks.removeAll();
  for (size_t at = 0; at < keywords.size();) {
    const size_t end = keywords.find('\0', at);
    const std::string one = keywords.substr(at, end - at);
    if (!one.empty()) checks.addAsLast(IString(one));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  if (field.isDBReferenceField()) {
    headingList.removeAll();
    for (int i = 0; i < 3; ++i) headingList.add(static_cast<unsigned long>(i), IString(details.headings[i]));
  }
}

int ReferencedFieldPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData*) {
  if (id == kFullRefresh) show();
  return 1;
}

// ---- reference ---------------------------------------------------------------------

namespace {

constexpr unsigned long kReferenceNameLabel = 10844, kUsageLabel = 10312, kUsageGroupId = 450, kLibraryLabel = 10833, kFileLabel = 11334, kRecordLabel = 10247, kRefFieldLabel = 10310,
                        kBrowseLabel = 10356, kSourceFieldLabel = 10841, kMsgReadingReference = 28203,
                        kMsgNoSuchRecord = 24402, kMsgNoRecordName = 24009, kMsgReferencedFieldMissing = 24016,
                        kMsgFieldNotListed = 24403;

// The colours of a database reference's name as it is typed: refused, good,
// and good and the one the file's REF keyword gives.
enum class NameShade { refused, good, fromREF };

void shade(IWindow* control, NameShade how) {
  if (how == NameShade::refused) {
    showMarked(control, true);
    return;
  }
  control->setForegroundColor(IColor(IColor::black));
  control->setBackgroundColor(how == NameShade::fromREF ? IColor(214, 234, 248) : IColor(IColor::white));
}

// A name as the host knows it: without blanks around it, in capitals.
IString hostName(const IString& typed) {
  std::string text = typed.str();
  const size_t first = text.find_first_not_of(' ');
  text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return IString(text);
}

// The named fields a reference may name in a record: in the referring
// field's own record only those before it. A line is the name (to 11
// places), the length with its decimal positions (to 6) and the shift.
void listFields(IListBox& list, ND_Record* record, ND_Field* referring) {
  list.removeAll();
  for (void* f = record ? QryFirst(record, NT_FIELD) : nullptr; f && f != referring; f = QryNxt(f)) {
    auto* one = static_cast<ND_Field*>(f);
    if (!one->fieldName[0]) continue;
    FieldNode node(one);
    std::string line = one->fieldName;
    if (line.size() < 11) line.resize(11, ' ');
    std::string length = std::to_string(node.length());
    if (node.decimals() > 0) length += "." + std::to_string(node.decimals());
    if (length.size() < 6) length.resize(6, ' ');
    const char shift = node.fieldShift();
    line += length + std::string(1, shift && shift != '\xFF' ? shift : ' ');
    list.addAsLast(IString(line));
  }
}

// The line of the list whose field (its first word) has the name, case
// ignored; notFound without one.
unsigned long lineOfField(const IListBox& list, const IString& name) {
  std::string wanted = name.str();
  for (char& c : wanted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (unsigned long i = 0; i < list.count(); ++i) {
    std::string word = list.itemText(i).str();
    word = word.substr(0, word.find(' '));
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!wanted.empty() && word == wanted) return i;
  }
  return IBaseListControl::notFound;
}

// The box's text, added to its list first when no item has it.
void showInList(IComboBox& box, const IString& text) {
  box.setText(text);
  if (text.length() && box.locateText(text) == IBaseListControl::notFound) box.addAsFirst(text);
}

}  // namespace

ReferenceBasicsPage::ReferenceBasicsPage(IWindow* parent, FieldNode& field, bool source)
    : PropertyPage(pageid::reference, parent), field(field), name(kwWidget::nextWindowId(), this, this) {
  setRowHeight(1, 7);
  if (source) buildSourceRows();
  else buildDatabaseRows();
  const unsigned long last = source ? 5 : 7;
  if (DDSModel::isPF()) {
    // A database field: its alias, whether it is a key and whether it
    // takes null values; it has no usage and no place.
    nameAlias = FieldNameGroup::forFile(this, &field, kReferenceNameLabel);
    addToCell(nameAlias.get(), 2, last + 1, 1, 2);
    fieldSwitches = std::make_unique<FieldSwitches>(this, &field, 4, last + 1, last + 2);
    fieldSwitches->keyComponent()->changed = [this] { refreshKeyPage(); };
    name.hide();
  } else {
    nameGroup = std::make_unique<IMultiCellCanvas>(kwWidget::nextWindowId(), this, this);
    IStaticText* nameLabel = label(kReferenceNameLabel, 2, last + 1);
    removeFromCell(nameLabel);
    nameLabel->setParent(nameGroup.get());
    name.setParent(nameGroup.get());
    serveNameEntry(relay, name, field);
    useFixedFont(name);
    nameGroup->addToCell(nameLabel, 1, 1).addToCell(&name, 1, 2).setColumnWidth(1, 0, true);
    addToCell(nameGroup.get(), 2, last + 1);
    // A field of a logical file has no place on a screen or page.
    if (!DDSModel::isPForLF()) positions = std::make_unique<FieldPositionGroup>(this, field);
  }
  setRowHeight(last + 2, 7);
  if (DDSModel::isPF()) {
    setRowHeight(last + 3, 7);
  } else if (DDSModel::isPRTF()) {
    // Printed fields have no usage to choose.
    addToCell(positions.get(), 2, last + 3, 5, 1);
    setRowHeight(last + 4, 7);
  } else {
    // The place beside the name and the usage.
    if (positions) addToCell(positions.get(), 4, last + 1, 3, 5);
    label(kUsageLabel, 2, last + 3);
    usages = std::make_unique<FieldUsageButtons>(this, field, 0, kUsageGroupId);
    addToCell(usages.get(), 2, last + 4);
    setRowHeight(last + 5, 0, true);
    setRowHeight(last + 6, 7);
  }
  setColumnWidth(1, 7);
  setColumnWidth(3, 7);
  setColumnWidth(7, 7);
  fillBeyond(6, last + 7);
  // The name entry's own handling comes first; a reference control left
  // for one outside the four writes the reference.
  auto nameLeave = relay.onLeave;
  relay.onLeave = [this, nameLeave](IWindow* control, Leave why) {
    if (nameLeave) nameLeave(control, why);
    if (updating || why == Leave::spinEnd) return;
    if (sourceRecord && control == sourceRecord.get()) {
      if (takeSourceRecord()) applyReference();
      return;
    }
    // A field typed is referred to once it is left, when it is listed.
    if (referenced && control == referenced.get()) {
      if (referenced->isValid()) applyReference();
      return;
    }
    focusLost(control);
  };
  // A database reference's names are checked as they are typed.
  auto nameEdit = relay.onEdit;
  relay.onEdit = [this, nameEdit](IWindow* control) {
    if (nameEdit && nameEdit(control)) return 1;
    if (!updating) textChanged(control, true);
    return 0;
  };
  relay.onSelect = [this](IWindow* control) {
    if (updating) return 0;
    if (fields && control == fields.get()) {
      if (PropertiesWindow* w = PropertiesWindow::propWindow()) w->clearMessage();
      const unsigned long at = fields->selection();
      if (at == IBaseListControl::notFound) return 1;
      const std::string item = fields->itemText(at).str();
      referenced->setText(IString(item.substr(0, item.find(' '))));
      applyReference();
      return 1;
    }
    if (sourceRecord && control == sourceRecord.get()) {
      if (takeSourceRecord()) applyReference();
      return 1;
    }
    // A record picked from the host's list: its fields are listed.
    if (record && control == record.get()) {
      const unsigned long at = record->selection();
      if (at != IBaseListControl::notFound) fillFieldList(hostName(record->itemText(at)));
      return 1;
    }
    return 0;
  };
  // The host's lists are read as they are opened, so that a page shown on
  // a reference already written offers them too.
  relay.onListShown = [this](IWindow* control) {
    if (updating) return 0;
    if (record && control == record.get()) fillRecordList();
    else if (fieldName && control == fieldName.get()) fillFieldList(hostName(record->text()));
    return 0;
  };
  relay.onCommand = [this](unsigned long command) {
    // Every command clears the message line; only the browse acts.
    PropertiesWindow* w = PropertiesWindow::propWindow();
    if (w) w->clearMessage();
    if (command != browseId || !browse) return 0;
    const auto& services = dbBrowser::services();
    if (!services.selectFile) return 0;
    if (w) w->disable();
    const IString chosen = services.selectFile(4, w);
    if (w) w->enable();
    if (takeBrowsed(chosen)) applyReference();
    // The page's base sees every command too.
    return 0;
  };
  refreshPage(kFullRefresh, nullptr);
}

ReferenceBasicsPage::~ReferenceBasicsPage() = default;

void ReferenceBasicsPage::placeGuis() {
  if (nameAlias) nameAlias->placeGuis();
  if (fieldSwitches) fieldSwitches->place();
}

void ReferenceBasicsPage::buildDatabaseRows() {
  label(kLibraryLabel, 2, 2);
  label(kFileLabel, 4, 2);
  library = std::make_unique<IComboBox>(libraryId, this, this);
  library->setLimit(10);
  library->addAsLast(IString("*LIBL"));
  library->addAsLast(IString("*CURLIB"));
  addToCell(library.get(), 2, 3);
  file = std::make_unique<IEntryField>(fileId, this, this);
  file->setLimit(10);
  file->setMinimumSize(ISize(120, file->font().maxCharHeight() + 10));
  addToCell(file.get(), 4, 3);
  label(kRecordLabel, 2, 4);
  label(kRefFieldLabel, 4, 4);
  record = std::make_unique<IComboBox>(recordId, this, this);
  record->setLimit(10);
  addToCell(record.get(), 2, 5);
  fieldName = std::make_unique<IComboBox>(fieldId, this, this);
  fieldName->setLimit(10);
  addToCell(fieldName.get(), 4, 5);
  // Made last, so that Tab reaches it after the field.
  browse = std::make_unique<IPushButton>(browseId, this, this, IRectangle(), pageText(kBrowseLabel));
  browse->disable();
  addToCell(browse.get(), 6, 3);
  setRowHeight(6, 7);
  for (IWindow* w : std::initializer_list<IWindow*>{library.get(), file.get(), record.get(), fieldName.get()}) {
    relay.watch(w);
    useFixedFont(*w);
  }
  relay.serveOwner(this);
  firstFocus_ = library.get();
  helpId_ = 28063;
  libraryCheck = std::make_unique<kwLibraryNameValidation>(1);
  fileCheck = std::make_unique<kwFileNameValidation>(0);
  // A reference may leave its record out.
  auto records = std::make_unique<kwRecordNameValidation>(nullptr);
  records->setAllowEmpty(1);
  recordCheck = std::move(records);
  fieldCheck = std::make_unique<kwFieldNameValidation>(0, nullptr);
  keys.watch(*library, *libraryCheck);
  keys.watch(*file, *fileCheck);
  keys.watch(*record, *recordCheck);
  keys.watch(*fieldName, *fieldCheck);
}

unsigned long ReferenceBasicsPage::textChanged(IWindow* control, bool tell) {
  if (!control || !library) return 0;
  IString typed;
  kwValidation* check = nullptr;
  IComboBox* listed = nullptr;
  unsigned long notListed = 0;
  if (control == library.get()) {
    typed = hostName(library->text()), check = libraryCheck.get();
  } else if (control == file.get()) {
    typed = hostName(file->text()), check = fileCheck.get();
  } else if (control == record.get()) {
    typed = hostName(record->text()), check = recordCheck.get(), listed = record.get(), notListed = kMsgNoSuchRecord;
  } else if (control == fieldName.get()) {
    typed = hostName(fieldName->text()), check = fieldCheck.get(), listed = fieldName.get(),
    notListed = kMsgFieldNotListed;
  } else {
    return 0;
  }
  unsigned long message = check->validate(typed);
  // A list of the host's names: a name it does not hold is refused too.
  if (!message && listed && listed->count() > 0 && typed.length() &&
      listed->locateText(typed) == IBaseListControl::notFound)
    message = notListed;
  PropertiesWindow* w = PropertiesWindow::propWindow();
  if (message) {
    shade(control, NameShade::refused);
    // The field's message names the record it was looked for in.
    const IString second = message == kMsgFieldNotListed ? hostName(record->text()) : IString();
    if (tell && w) w->showMessage(message, typed, second, IString(), IString());
    return message;
  }
  if (tell && w) w->clearMessage();
  // The name the file's REF keyword gives is shown as such.
  bool fromREF = false;
  auto* database = dynamic_cast<DBReferenceField*>(&field);
  IString refFile, refRecord;
  if (database && control != fieldName.get() && database->referenceInfoFromREF(&refFile, &refRecord)) {
    const TarsinFileName qualified(refFile.c_str());
    const IString given = control == library.get() ? qualified.library()
                          : control == file.get()  ? qualified.fileName()
                                                   : refRecord;
    fromREF = given.length() && hostName(given).str() == typed.str();
  }
  shade(control, fromREF ? NameShade::fromREF : NameShade::good);
  return 0;
}

void ReferenceBasicsPage::buildSourceRows() {
  const bool physical = DDSModel::isPForLF();
  if (!physical) {
    label(kRecordLabel, 2, 2);
    sourceRecord = std::make_unique<IComboBox>(sourceRecordId, this, this);
    sourceRecord->setLimit(10);
    useFixedFont(*sourceRecord);
    // Wide enough for a record name of ten characters.
    sourceRecord->setMinimumSize(ISize(sourceRecord->font().textWidth(IString("NNNNNNNNNN")),
                                       sourceRecord->minimumSize().height()));
    // One row: the drop-down's list is no part of the box here, and a box
    // over two rows would stand apart from its label.
    addToCell(sourceRecord.get(), 2, 3);
    relay.watch(sourceRecord.get());
    messages = std::make_unique<SourceReferenceMessageWindow>(*this);
  }
  const unsigned long column = physical ? 2 : 4, span = physical ? 3 : 5;
  IStaticText* fieldLabel = label(kSourceFieldLabel, column, 2);
  removeFromCell(fieldLabel);
  addToCell(fieldLabel, column, 2, span, 1);
  // A name typed selects its line without the page acting on the selection.
  referenced = std::make_unique<ListBoundEntryField>(referencedNameId, this, nullptr,
                                                     [this](const std::function<void()>& select) {
                                                       Guard guard(updating);
                                                       select();
                                                     });
  useFixedFont(*referenced);
  addToCell(referenced.get(), column, 3, span, 1);
  relay.watch(referenced.get());
  fields = std::make_unique<IListBox>(fieldListId, this, this);
  referenced->bindList(fields.get());
  useFixedFont(*fields);
  fields->setMinimumSize(ISize(200, 6 * (fields->font().maxCharHeight() + 2)));
  addToCell(fields.get(), column, 4, span, 1);
  setRowHeight(5, 7);
  helpId_ = 28062;
  relay.serveOwner(this);
  firstFocus_ = sourceRecord ? static_cast<IWindow*>(sourceRecord.get()) : referenced.get();
}

int ReferenceBasicsPage::focusLost(IWindow* control) {
  if (updating || !library) return 0;
  if (control == library.get()) {
    showInList(*library, hostName(library->text()));
  } else if (control == file.get()) {
    file->setText(hostName(file->text()));
    fillRecordList();
  } else if (control == record.get()) {
    record->setText(hostName(record->text()));
    fillFieldList(record->text());
  } else if (control == fieldName.get()) {
    fieldName->setText(hostName(fieldName->text()));
  } else {
    return 0;
  }
  const bool inside = library->hasFocus() || file->hasFocus() || record->hasFocus() || fieldName->hasFocus();
  if (!inside) applyReference();
  return 0;
}

void ReferenceBasicsPage::enableReferenceControls(bool on) {
  for (IWindow* w : std::initializer_list<IWindow*>{library.get(), file.get(), record.get(), fieldName.get()})
    if (w) w->enable(on);
}

void ReferenceBasicsPage::fillRecordList() {
  auto* database = dynamic_cast<DBReferenceField*>(&field);
  if (!database || !record) return;
  if (!QryAllAliases()) return;
  const IString libraryName = hostName(library->text()), fileName = hostName(file->text());
  if (!fileName.length()) return;
  const IString qualified = TarsinFileName(fileName.c_str(), libraryName.c_str());
  database->extractRecordsFor(qualified);
  showExtractError();
  if (database->lastExtractError() == 0) {
    Guard guard(updating);
    const IString kept = record->text();
    record->removeAll();
    for (const std::string& r : hostFileWithLists::instance().records(qualified.str())) record->addAsLast(IString(r));
    record->setText(kept);
  }
}

void ReferenceBasicsPage::fillFieldList(const IString& recordName) {
  auto* database = dynamic_cast<DBReferenceField*>(&field);
  if (!database || !fieldName || !recordName.length()) return;
  if (!QryAllAliases()) return;
  const IString qualified = TarsinFileName(hostName(file->text()).c_str(), hostName(library->text()).c_str());
  IString chosen = recordName;
  hostFileWithLists& lists = hostFileWithLists::instance();
  const std::vector<std::string>& records = lists.records(qualified.str());
  // A file of one record: its fields whatever record was typed.
  if (records.size() == 1 && std::find(records.begin(), records.end(), recordName.str()) == records.end())
    chosen = IString(lists.getFirstRecord(qualified.str()));
  database->extractFieldsFor(qualified, chosen);
  showExtractError();
  if (database->lastExtractError() == 0) {
    Guard guard(updating);
    const IString kept = fieldName->text();
    fieldName->removeAll();
    for (const std::string& f : lists.fields(qualified.str(), chosen.str())) fieldName->addAsLast(IString(f));
    fieldName->setText(kept);
  }
}

int ReferenceBasicsPage::takeBrowsed(const IString& chosen) {
  if (!library) return 0;
  const std::string text = chosen.str();
  const size_t mark = text.find('>');
  if (mark == std::string::npos) return 0;
  std::vector<std::string> parts;
  size_t from = mark + 1;
  for (int i = 0; i < 3; ++i) {
    const size_t slash = text.find('/', from);
    if (slash == std::string::npos) return 0;
    parts.push_back(text.substr(from, slash - from));
    from = slash + 1;
  }
  parts.push_back(text.substr(from));
  Guard guard(updating);
  showInList(*library, IString(parts[0]));
  file->setText(IString(parts[1]));
  record->setText(IString(parts[2]));
  fieldName->setText(IString(parts[3]));
  return 1;
}

void DatabaseReferencePage::readNames(IString* libraryName, IString* fileName, IString* recordName) {
  auto* database = dynamic_cast<DBReferenceField*>(&field);
  if (libraryName) *libraryName = library ? hostName(library->text()) : IString();
  if (fileName) {
    *fileName = file ? hostName(file->text()) : IString();
    // No file typed: the reference's own file stays.
    if (!fileName->length() && database) *fileName = database->DBFile();
  }
  if (recordName) *recordName = record ? hostName(record->text()) : IString();
}

void DatabaseReferencePage::applyReference() {
  auto* database = dynamic_cast<DBReferenceField*>(&field);
  if (!database || !library) return;
  IString lib, fileName, rec;
  readNames(&lib, &fileName, &rec);
  const IString fld = hostName(fieldName->text());
  // Without a field nothing is read, nor the file shown.
  if (!fld.length()) return;
  if (fileName.str() != file->text().str()) {
    Guard guard(updating);
    file->setText(fileName);
  }
  if (lib.str() == database->DBLibrary().str() && fileName.str() == database->DBFile().str() &&
      rec.str() == database->referencedRecord().str() && fld.str() == database->referencedField().str())
    return;
  PropertiesWindow* w = PropertiesWindow::propWindow();
  enableReferenceControls(false);
  if (w) w->setInfoText(PropertiesWindow::messageText(kMsgReadingReference), 0);
  EXTRC rc = 0;
  {
    Guard guard(updating);
    UndoStep step;
    rc = database->reExtract(lib, fileName, rec, fld);
  }
  // The extraction has ended when it returns (its announcement may not
  // come: a refused name or a missing extraction library asks nothing).
  if (rc == ExtractReturnCode::kNameRefused) {
    enableReferenceControls(true);
    const std::string shown = lib.str() + "/" + fileName.str() + "/" + rec.str() + "/" + fld.str();
    showDesignerMessage(msgid::kHostNameNotValid, {shown.c_str()});
  } else {
    showExtractResult(ExtractReturnCode(rc).isHardError(FileRecordKind(DDSModel::filePtr())) ? 1056 : 1055);
  }
}

int ReferenceBasicsPage::takeSourceRecord() {
  if (!sourceRecord) return 0;
  const IString typed = hostName(sourceRecord->text());
  {
    Guard guard(updating);
    sourceRecord->setText(typed);
  }
  if (PropertiesWindow* w = PropertiesWindow::propWindow()) w->clearMessage();
  ND_Record* found = QryRcdPtr(DDSModel::filePtr(), const_cast<char*>(typed.c_str()));
  if (!typed.length()) {
    messages->message(kMsgNoRecordName);
    return 0;
  }
  if (!found || sourceRecord->locateText(typed) == IBaseListControl::notFound) {
    messages->message(kMsgNoSuchRecord, typed);
    return 0;
  }
  {
    Guard guard(updating);
    fillSourceFieldList(found);
  }
  if (referenceMissing) showPageMessage(kMsgReferencedFieldMissing);
  referenceMissing = false;
  return 1;
}

void ReferenceBasicsPage::fillSourceFieldList(ND_Record* record) {
  if (!fields || !referenced) return;
  listFields(*fields, record, field);
  if (fields->count() == 0) return;
  auto* reference = dynamic_cast<ReferenceField*>(&field);
  unsigned long at = reference ? lineOfField(*fields, reference->referencedField()) : IBaseListControl::notFound;
  referenceMissing = at == IBaseListControl::notFound;
  if (referenceMissing) at = 0;
  fields->select(at);
  const std::string item = fields->itemText(at).str();
  referenced->setText(IString(item.substr(0, item.find(' '))));
}

void SourceReferenceMessageWindow::message(unsigned long messageId, const IString& first) {
  IListBox* fields = page.fieldList();
  const unsigned long at = fields ? fields->selection() : IBaseListControl::notFound;
  const IString chosen = at != IBaseListControl::notFound ? fields->itemText(at) : IString();
  if (PropertiesWindow* w = PropertiesWindow::propWindow()) w->showMessage(messageId, first, chosen, IString(), IString());
}

void SourceReferencePage::applyReference() {
  auto* reference = dynamic_cast<ReferenceField*>(&field);
  if (!reference || !referenced) return;
  const IString rec = sourceRecord ? hostName(sourceRecord->text()) : IString();
  const IString fld = hostName(referenced->text());
  if (!fld.length() || (rec.str() == reference->referencedRecord().str() && fld.str() == reference->referencedField().str()))
    return;
  Guard guard(updating);
  UndoStep step;
  if (!reference->setReferencedField(rec, fld)) return;
  // The field takes the attributes of the field it now refers to.
  if (auto* source = dynamic_cast<SourceReferenceField*>(&field))
    source->extractRefInfo();
  else
    SourceReferenceField(static_cast<ND_Field*>(field)).extractRefInfo();
}

IString ReferenceBasicsPage::extractMessage(DBReferenceField& database) {
  ExtractReturnCode result(database.lastExtractError());
  return result.errorString(FileRecordKind(DDSModel::filePtr()), database.DBLibrary(), database.DBFile(),
                            database.referencedRecord(), database.referencedField(), IString());
}

void ReferenceBasicsPage::showExtractError() {
  auto* database = dynamic_cast<DBReferenceField*>(&field);
  PropertiesWindow* w = PropertiesWindow::propWindow();
  if (!database || !w) return;
  // The lists of a file or record that could not be read: why, marked,
  // named as typed on the page (not yet the field's reference).
  if (database->lastExtractError() != 0) {
    const IString typedLibrary = library ? hostName(library->text()) : IString(),
                  typedFile = file ? hostName(file->text()) : IString();
    w->setInfoText(ExtractReturnCode(database->lastExtractError())
                       .errorString(FileRecordKind(DDSModel::filePtr()), typedLibrary, typedFile, IString(),
                                    IString(), IString()),
                   1);
  } else {
    w->clearMessage();
  }
}

void ReferenceBasicsPage::showExtractResult(MNotifier::ChangeId id) {
  auto* database = dynamic_cast<DBReferenceField*>(&field);
  if (!database) return;
  if (PropertiesWindow* w = PropertiesWindow::propWindow()) {
    const IString message = extractMessage(*database);
    if (id == 1055 && !message.length()) w->clearMessage();
    else w->setInfoText(message, id == 1056 ? 1 : 0);
  }
  enableReferenceControls(true);
}

void ReferenceBasicsPage::showSourceExtractResult(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  PropertiesWindow* w = PropertiesWindow::propWindow();
  if (!w) return;
  // The notice carries the extraction's code.
  const auto code = static_cast<EXTRC>(data ? reinterpret_cast<std::uintptr_t>(data->data) : 0);
  const IString message =
      SourceReferenceField(static_cast<ND_Field*>(field)).messageOfExtraction(ExtractReturnCode(code));
  if (message.length()) w->setInfoText(message, id == 1056 ? 1 : 0);
  else w->clearMessage();
}

void ReferenceBasicsPage::showReference(MNotifier::ChangeId id) {
  Guard guard(updating);
  if (library) {
    browse->enable(QryAllAliases() != 0);
    auto* database = dynamic_cast<DBReferenceField*>(&field);
    if (id == 1055 || id == 1056) showExtractResult(id);
    if (id == kFullRefresh) {
      showInList(*library, database->DBLibrary());
      file->setText(database->DBFile());
    }
    if (id == kFullRefresh || id == 1055) {
      record->setText(database->referencedRecord());
      fieldName->setText(database->referencedField());
    }
    // The names shown are coloured as typed ones are, without a message.
    for (IWindow* w : std::initializer_list<IWindow*>{library.get(), file.get(), record.get(), fieldName.get()})
      textChanged(w, false);
  }
  if (sourceRecord && (id == kFullRefresh || id == changeid::kRecordBack || id == changeid::kRecordDeleted)) {
    sourceRecord->removeAll();
    FileNode f;
    for (unsigned long i = 0; i < f.numberOfRecords(); ++i) sourceRecord->addAsLast(f.recordName(i));
  }
  // A record or field of the file back or gone: the field referred to is
  // looked for again.
  const bool recheck = id == kFullRefresh || id == changeid::kRecordBack || id == changeid::kRecordDeleted ||
                       id == changeid::kFieldBack || id == changeid::kFieldDeleted;
  if (referenced && recheck) {
    auto* reference = dynamic_cast<ReferenceField*>(&field);
    const IString rec = reference->referencedRecord();
    if (sourceRecord) {
      sourceRecord->setText(rec);
      if (rec.length() && sourceRecord->locateText(rec) == IBaseListControl::notFound)
        showDesignerMessage(kMsgNoSuchRecord, {"", "", "", ""});
    }
    referenced->setText(reference->referencedField());
    // A reference that names no record is to a field of the field's own.
    // The field referred to gone from the record (or following the field
    // in its own record) is told, the first candidate shown.
    fillSourceFieldList(rec.length() ? QryRcdPtr(DDSModel::filePtr(), const_cast<char*>(rec.c_str())) : field.parentRecord());
  }
}

void ReferenceBasicsPage::refreshEditingPage() { specialPages(special::editing, field.supportsEditing() != 0); }

void ReferenceBasicsPage::refreshKeyPage() { specialPages(special::keyField, field.isKeyed() != 0); }

int ReferenceBasicsPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  applyFlyOverSetting();
  showReference(id);
  if (nameAlias) {
    if (id == kFullRefresh || id == changeid::kNameChanged || id == kKeywordChanged || id == kKeywordCreated ||
        id == kKeywordDeleted)
      nameAlias->refresh();
  } else {
    name.setText(field.name());
  }
  if (usages) usages->refresh();
  if (positions) positions->refresh(id);
  if (fieldSwitches) {
    const auto* keyword = data && (id == kKeywordCreated || id == kKeywordDeleted || id == kKeywordChanged)
                              ? static_cast<anynode*>(data->data)
                              : nullptr;
    const bool nullChanged = keyword && keyword->nodeType == NT_KEYWORD &&
                             reinterpret_cast<const ND_Keyword*>(keyword)->token == TK_PF_ALWNULL;
    if (id == kFullRefresh || id == changeid::kKeyBack || id == changeid::kKeyDeleted) fieldSwitches->refreshKey();
    if (id == kFullRefresh || nullChanged) fieldSwitches->refreshNull();
    refreshKeyPage();
    FieldSwitches::keepNullDefault(field);
  }
  refreshEditingPage();
  // Told last: the groups refreshed before clear the message line.
  if (referenced && (id == 1055 || id == 1056)) showSourceExtractResult(id, data);
  if (referenceMissing) showPageMessage(kMsgReferencedFieldMissing);
  referenceMissing = false;
  return 1;
}
