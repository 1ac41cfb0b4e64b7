#include "forms/sheetpages/nodepages/styles.h"

#include <algorithm>
#include <string>

#include "forms/formmodel/constants.h"
#include "forms/formmodel/helpnode.h"
#include "forms/formmodel/namedfield.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formmodel/referencefield.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/settings.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/props/pagetexts.h"

namespace {

constexpr unsigned long kStyleLabel = 10823, kUseText = 10824, kReplaceText = 10825, kRenameText = 10826,
                        kPrefixLabel = 10827, kInstallEntry = 10829, kCreationEntry = 10828, kDeleteText = 10267,
                        kReferenceText = 11054, kSaveText = 28230, kPrefixCharacter = 24949, kPrefixLength = 24942;

const char* const kProfileTypes[] = {"Record",
                                     "Windowed Record",
                                     "Subfile",
                                     "Windowed Subfile",
                                     "Message Subfile",
                                     "Windowed Message Subfile",
                                     "DSPF Named Field",
                                     "Continued Named Field",
                                     "PRTF Named Field",
                                     "Database Reference Field",
                                     "Source Reference Field",
                                     "HLPRCD",
                                     "HLPDOC",
                                     "HLPPNLGRP",
                                     "Message Constant",
                                     "Record",
                                     "Record",
                                     "Relative Record",
                                     "Record",
                                     "PF Named Field",
                                     "Record"};

// A button's resource text without its mnemonic marks.
IString buttonText(unsigned long id) {
  std::string text = pageText(id).str();
  std::erase(text, '~');
  return IString(text);
}

// The kind of a named field by the open file's kind.
int namedFieldKind(AnyNode* node) {
  switch (DDSModel::ddsType()) {
    case DDS_DSPF:
      return node && node->pnode() && FieldNode(reinterpret_cast<ND_Field*>(node->pnode())).isContinuedField()
                 ? StylesPage::continuedField
                 : StylesPage::displayField;
    case DDS_PRTF: return StylesPage::printerField;
    case DDS_PF: return StylesPage::physicalField;
    default: return StylesPage::namedField;
  }
}

// The help kind (record, document, panel group) of a help node.
int helpKind(AnyNode* node) {
  auto* help = node ? dynamic_cast<HelpNode*>(node) : nullptr;
  const int type = help ? static_cast<int>(help->helpType()) : 0;
  return type <= 1 ? StylesPage::helpRecord : type == 2 ? StylesPage::helpDocument : StylesPage::helpPanelGroup;
}

}  // namespace

const char* StylesPage::profileType(int kind) {
  return kind >= 0 && kind < static_cast<int>(std::size(kProfileTypes)) ? kProfileTypes[kind] : "Record";
}

StylesPage::StylesPage(IWindow* parent, int kind, AnyNode* node)
    : PropertyPage(canvasId, parent),
      kind_(kind),
      styleNode(node),
      stylesProfile("Record"),
      defaultNameValidation(7, 0, nullptr) {
  if (kind_ == namedField) kind_ = namedFieldKind(node);
  stylesProfile.setType(profileType(kind_));
  defaultNameValidation.setErrorCodes(kPrefixCharacter, kPrefixLength);
  unsigned long row = 2;
  if (hasStyles()) {
    nameLabel = std::make_unique<IStaticText>(724, this, this, IRectangle(), pageText(kStyleLabel));
    newStyleEntry = std::make_unique<IEntryField>(nameId, this, this);
    newStyleEntry->setLimit(30);
    // As wide as the longer of the two fixed entries, or twenty characters.
    const IFont font = newStyleEntry->font();
    unsigned long wide = 20 * font.avgCharWidth();
    for (unsigned long fixed : {kInstallEntry, kCreationEntry})
      wide = std::max(wide, font.textWidth(pageText(fixed)));
    newStyleEntry->setMinimumSize(ISize(wide + 16, font.maxCharHeight() + 10));
    styles = std::make_unique<IListBox>(listId, this, this);
    styles->setMinimumSize(ISize(wide + 16, 8 * (font.maxCharHeight() + 2)));
    // The pointer over the entry tells what it takes.
    setFlyOverHelpText(*newStyleEntry, kwPageFlyOverHelp::kFlyTextOffset + nameId);
    buttons = std::make_unique<IMultiCellCanvas>(727, this, this);
    const std::pair<unsigned long, unsigned long> made[] = {{saveId, kSaveText}, {applyId, kUseText},
                                                            {replaceId, kReplaceText}, {renameId, kRenameText},
                                                            {deleteId, kDeleteText}};
    unsigned long line = 1;
    for (const auto& [id, text] : made) {
      IWindow* in = id == saveId ? static_cast<IWindow*>(this) : buttons.get();
      std::unique_ptr<IPushButton>& slot = buttonOf(id);
      slot = std::make_unique<IPushButton>(id, in, this, IRectangle(), buttonText(text));
      if (id != saveId) buttons->addToCell(slot.get(), 1, line++);
      if (id != saveId) buttons->setRowHeight(line++, 4);
    }
    addToCell(nameLabel.get(), 2, 2);
    addToCell(newStyleEntry.get(), 3, 2);
    addToCell(button(saveId), 5, 2);
    addToCell(styles.get(), 2, 4, 2, 1);
    addToCell(buttons.get(), 5, 4);
    row = 6;
    if (kind_ == databaseReference) {
      respectRefCheckBox = std::make_unique<ICheckBox>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                                    pageText(kReferenceText));
      addToCell(respectRefCheckBox.get(), 2, 6, 2, 1);
      row = 8;
    }
    relay.watch(newStyleEntry.get());
  }
  // A row of its own with a label and an entry, placed in the next free row.
  auto entryRow = [&](unsigned long canvasId, unsigned long labelId, unsigned long entryId, unsigned long limit,
                      unsigned long width, std::unique_ptr<IMultiCellCanvas>& canvas,
                      std::unique_ptr<IStaticText>& label, std::unique_ptr<IEntryField>& entry) {
    canvas = std::make_unique<IMultiCellCanvas>(canvasId, this, this);
    label = std::make_unique<IStaticText>(labelId, canvas.get(), this);
    entry = std::make_unique<IEntryField>(entryId, canvas.get(), this);
    entry->setLimit(limit);
    entry->setMinimumSize(ISize(width, entry->font().maxCharHeight() + 10));
    canvas->addToCell(label.get(), 1, 1);
    canvas->setColumnWidth(2, 7);
    canvas->addToCell(entry.get(), 3, 1);
    addToCell(canvas.get(), 2, row, 4, 1);
    relay.watch(entry.get());
    row += 2;
  };
  if (hasPrefix()) {
    entryRow(778, 779, prefixId, 7, 90, prefixRow, prefixLabel, defaultNameEntry);
    prefixLabel->setText(pageText(kPrefixLabel));
    prefixKeys.watchWithoutInserts(*defaultNameEntry, defaultNameValidation);
  }
  if (isHelp()) {
    entryRow(1217, 890, helpDefaultId, 10, 120, helpRow, helpLabel, helpDefault);
    // The library (a document's folder) the default help is taken from,
    // below it in the same canvas, so that the two entries line up.
    secondLabel = std::make_unique<IStaticText>(kwWidget::nextWindowId(), helpRow.get(), this);
    secondDefaultEntry = std::make_unique<IEntryField>(kwWidget::nextWindowId(), helpRow.get(), this);
    secondDefaultEntry->setMinimumSize(ISize(120, secondDefaultEntry->font().maxCharHeight() + 10));
    helpRow->setRowHeight(2, 7);
    helpRow->addToCell(secondLabel.get(), 1, 3);
    helpRow->addToCell(secondDefaultEntry.get(), 3, 3);
    relay.watch(secondDefaultEntry.get());
  }
  for (unsigned long c : {1ul, 4ul, 6ul}) setColumnWidth(c, 7);
  setColumnWidth(3, 1, true);
  setRowHeight(1, 7);
  setRowHeight(row - 1, 7);
  if (styles)
    setRowHeight(4, 1, true);
  else
    setRowHeight(row, 1, true);
  helpId_ = kind_ == displayField || kind_ == continuedField || kind_ == printerField || kind_ == relativeRecord ||
                    kind_ == physicalField
                ? 28159
            : isHelp()                                                                ? 28158
            : kind_ == databaseReference || kind_ == sourceReference || kind_ == messageConstant ? 28161
            : kind_ == namedField                                                              ? 28053
                                                                                               : 28160;
  relay.onCommand = [this](unsigned long id) { return command(id); };
  relay.onSelect = [this](IWindow* control) {
    if (refreshing) return 0;
    if (respectRefCheckBox && control == respectRefCheckBox.get()) {
      Settings::setRespectFileREFKeyword(respectRefCheckBox->isSelected() ? 1 : 0);
      return 1;
    }
    if (control == styles.get()) enableButtons();
    return 0;
  };
  relay.onEdit = [this](IWindow* control) {
    if (refreshing) return 0;
    if (control == newStyleEntry.get()) enableButtons();
    // A default name is checked as it is typed and kept only when left.
    if (control == defaultNameEntry.get() || control == helpDefault.get()) {
      auto* entry = static_cast<IEntryField*>(control);
      showNameCheck(checkDefaultName(entry), entry);
    }
    return 0;
  };
  relay.onLeave = [this](IWindow* control, Leave why) {
    if (refreshing) return;
    if (control == defaultNameEntry.get() || control == helpDefault.get()) {
      // A valid name is kept; leaving the entry with another brings the
      // kept one back, Enter leaves it to be corrected.
      auto* entry = static_cast<IEntryField*>(control);
      const unsigned long message = checkDefaultName(entry);
      showNameCheck(message, entry);
      if (!message) {
        if (entry == helpDefault.get())
          writeHelpDefault();
        else
          storeDefaultName();
      } else if (why == Leave::focusLoss) {
        if (entry == helpDefault.get())
          showHelpDefaults();
        else
          showDefaultNamePrefix();
        // The message says why; the entry holds a kept name again.
        kwShowMarkColours(entry, 0);
      }
    }
    if (control == secondDefaultEntry.get()) storeSecondDefault();
  };
  fillStyleList();
  if (styles && styles->count() && styles->selection() == IBaseListControl::notFound) styles->select(0);
  showDefaultNamePrefix();
  showHelpDefaults();
  enableButtons();
}

StylesPage::~StylesPage() = default;

bool StylesPage::hasStyles() const {
  switch (kind_) {
    case record: case windowedRecord: case subfile: case windowedSubfile: case messageSubfile:
    case windowedMessageSubfile: case helpRecord: case helpDocument: case helpPanelGroup: case displayGroup:
    case printerGroup: case otherRecord: return false;
    default: return true;
  }
}

bool StylesPage::hasPrefix() const {
  return kind_ != databaseReference && kind_ != sourceReference && kind_ != messageConstant && !isHelp();
}

std::unique_ptr<IPushButton>& StylesPage::buttonOf(unsigned long id) {
  switch (id) {
    case applyId: return applyStyleButton;
    case replaceId: return updateStyleButton;
    case renameId: return renameStyleButton;
    case deleteId: return deleteStyleButton;
    default: return saveStyleButton;
  }
}

IPushButton* StylesPage::button(unsigned long id) {
  if (id != saveId && id != applyId && id != replaceId && id != renameId && id != deleteId) return nullptr;
  return buttonOf(id).get();
}

void StylesPage::fillStyleList() {
  if (!styles) return;
  Guard guard(refreshing);
  styles->removeAll();
  if (kind_ == displayGroup || kind_ == printerGroup || kind_ == otherRecord) return;
  styles->addAsLast(pageText(kInstallEntry));
  styles->addAsLast(pageText(kCreationEntry));
  const IString list = stylesProfile.stylesList();
  const std::string names(list.c_str(), list.length());
  for (size_t start = 0; start < names.size();) {
    size_t end = names.find('\0', start);
    if (end == std::string::npos) end = names.size();
    // The creation default has its own entry: only a first name of that
    // text is listed besides it.
    const std::string name = names.substr(start, end - start);
    if (end > start && (styles->count() == 2 || name != "Creation Default")) styles->addAsLast(IString(name));
    start = end + 1;
  }
}

void StylesPage::showDefaultNamePrefix() {
  if (!defaultNameEntry) return;
  const char* shown = "";
  switch (kind_) {
    case displayField: case continuedField: case printerField: case physicalField:
      shown = Settings::defaultFieldNamePrefix();
      break;
    case displayGroup: case printerGroup: shown = Settings::defaultGroupNamePrefix(); break;
    default: shown = Settings::defaultRecordNamePrefix(); break;
  }
  Guard guard(refreshing);
  defaultNameEntry->setText(IString(shown ? shown : ""));
}

void StylesPage::showHelpDefaults() {
  if (!helpDefault) return;
  Guard guard(refreshing);
  const char* value = kind_ == helpRecord     ? Settings::defaultHLPRCDFile()
                      : kind_ == helpDocument ? Settings::defaultHLPDOCDocument()
                                              : Settings::defaultHLPPNLGRPPanelGroup();
  const unsigned long labelId = kind_ == helpRecord ? 10899 : kind_ == helpDocument ? 10900 : 10901;
  const char* fallback = kind_ == helpRecord ? "File:" : kind_ == helpDocument ? "Document:" : "Panel group:";
  helpLabel->setText(kwResourceText(labelId, fallback));
  helpDefault->setLimit(helpNameLimit());
  helpDefault->setText(IString(value ? value : ""));
  if (!secondDefaultEntry) return;
  const char* second = kind_ == helpRecord     ? Settings::defaultHLPRCDLibrary()
                       : kind_ == helpDocument ? Settings::defaultHLPDOCFolder()
                                               : Settings::defaultHLPPNLGRPLibrary();
  secondLabel->setText(kind_ == helpDocument ? kwResourceText(10903, "Folder:") : kwResourceText(10902, "Library:"));
  secondDefaultEntry->setLimit(helpNameLimit());
  secondDefaultEntry->setText(IString(second ? second : ""));
}

bool StylesPage::isNewStyleNameValid() const {
  if (!newStyleEntry || !styles) return false;
  IString text = newStyleEntry->text();
  text.strip();
  const std::string name(text.c_str(), text.length());
  if (name.empty() || name.find_first_of("/\\") != std::string::npos) return false;
  for (unsigned long i = 0; i < styles->count(); ++i)
    if (styles->itemText(i).str() == name) return false;
  return true;
}

// The two first entries (the factory values and the creation default) are
// not the user's to rename or delete; the factory values not to replace.
bool StylesPage::canRenameStyle() const {
  const unsigned long chosen = styles ? styles->selection() : IBaseListControl::notFound;
  return isNewStyleNameValid() && chosen != IBaseListControl::notFound && chosen > 1;
}

bool StylesPage::canUpdateStyle() const {
  const unsigned long chosen = styles ? styles->selection() : IBaseListControl::notFound;
  return chosen != IBaseListControl::notFound && chosen > 0;
}

bool StylesPage::canDeleteStyle() const {
  const unsigned long chosen = styles ? styles->selection() : IBaseListControl::notFound;
  return styles && styles->count() > 1 && chosen != IBaseListControl::notFound && chosen > 1;
}

IString StylesPage::styleOf(unsigned long entry) const {
  if (entry == 0) return IString(NodeSettings::installDefault);
  if (entry == 1) return IString(NodeSettings::creationDefault);
  return styles->itemText(entry);
}

IString StylesPage::styleValue() const {
  if (!styleNode || !styleNode->pnode()) return IString();
  switch (kind_) {
    case displayField: case printerField: case physicalField: {
      NamedField field(reinterpret_cast<ND_Field*>(styleNode->pnode()));
      FieldSettings settings;
      settings.setType(static_cast<FldTypes>(reinterpret_cast<ND_Field*>(styleNode->pnode())->fieldKind));
      settings.setUsage(field.fieldUsage());
      settings.setShift(field.fieldShift());
      settings.setLength(field.length());
      settings.setDecimals(field.decimals());
      return settings.styleValue();
    }
    case continuedField: {
      NamedField field(reinterpret_cast<ND_Field*>(styleNode->pnode()));
      return currentCNTFLDSettings(field).styleValue();
    }
    case databaseReference: {
      DBReferenceField reference(reinterpret_cast<ND_Field*>(styleNode->pnode()));
      DBReferenceSettings settings(reference.DBLibrary(), reference.DBFile(), reference.referencedRecord(),
                                   reference.referencedField());
      settings.setUsage(reference.fieldUsage());
      return settings.styleValue();
    }
    case sourceReference: {
      SourceReferenceField reference(reinterpret_cast<ND_Field*>(styleNode->pnode()));
      SourceReferenceSettings settings(reference.referencedRecord(), reference.referencedField());
      settings.setUsage(reference.fieldUsage());
      return settings.styleValue();
    }
    case messageConstant: return MessageConstant(reinterpret_cast<ND_Field*>(styleNode->pnode())).MSGCONKeyword().styleValue();
    case relativeRecord: return PRTFRecord(reinterpret_cast<ND_Record*>(styleNode->pnode())).currentSettings().styleValue();
    default: return IString();
  }
}

void StylesPage::enableButtons() {
  if (!styles) return;
  const unsigned long chosen = styles->selection();
  saveStyleButton->enable(isNewStyleNameValid());
  renameStyleButton->enable(canRenameStyle());
  updateStyleButton->enable(canUpdateStyle());
  applyStyleButton->enable(chosen != IBaseListControl::notFound);
  deleteStyleButton->enable(canDeleteStyle());
}

int StylesPage::command(unsigned long id) {
  if (!styles) return 0;
  switch (id) {
    case saveId: storeStyle(true); return 1;
    case replaceId: storeStyle(false); return 1;
    case renameId: renameStyle(); return 1;
    case applyId: applyStyle(); return 1;
    case deleteId: deleteStyle(); return 1;
    default: return 0;
  }
}

void StylesPage::storeStyle(bool isNew) {
  IString styleName;
  if (isNew) {
    styleName = newStyleEntry->text();
    styleName.strip();
    if (!isNewStyleNameValid()) return;
  } else {
    const unsigned long chosen = styles->selection();
    // The factory values are not the user's to change.
    if (chosen == IBaseListControl::notFound || chosen == 0) return;
    styleName = styleOf(chosen);
  }
  stylesProfile.storeStyle(styleName, styleValue());
  if (isNew) {
    styles->addAsLast(styleName);
    styles->select(styles->count() - 1);
    enableButtons();
  }
}

void StylesPage::renameStyle() {
  const unsigned long chosen = styles->selection();
  if (chosen == IBaseListControl::notFound || chosen <= 1) return;
  IString newName = newStyleEntry->text();
  newName.strip();
  if (!isNewStyleNameValid()) return;
  const IString old = styles->itemText(chosen);
  const IString value = stylesProfile.retrieveStyle(old);
  stylesProfile.removeStyle(old);
  styles->remove(chosen);
  stylesProfile.storeStyle(newName, value);
  styles->add(chosen, newName);
  styles->select(chosen);
  enableButtons();
}

void StylesPage::deleteStyle() {
  const unsigned long chosen = styles->selection();
  if (chosen == IBaseListControl::notFound || chosen <= 1) return;
  stylesProfile.removeStyle(styles->itemText(chosen));
  styles->remove(chosen);
  styles->select(0);
  enableButtons();
}

void StylesPage::applyStyle() {
  const unsigned long chosen = styles->selection();
  if (chosen == IBaseListControl::notFound || !styleNode || !styleNode->pnode()) return;
  const IString style = styleOf(chosen);
  auto* field = reinterpret_cast<ND_Field*>(styleNode->pnode());
  switch (kind_) {
    case displayField: case printerField: case physicalField: NamedField(field).changeToSettings(FieldSettings(style)); break;
    case continuedField: NamedField(field).changeToSettings(CNTFLDSettings(style)); break;
    case databaseReference: DBReferenceField(field).resetTo(DBReferenceSettings(style)); break;
    case sourceReference: SourceReferenceField(field).resetTo(SourceReferenceSettings(style)); return;
    case messageConstant: MessageConstant(field).setMSGCONKeyword(MSGCONSettings(style), 1); return;
    case relativeRecord: PRTFRecord(reinterpret_cast<ND_Record*>(styleNode->pnode())).changeToSettings(PRTFRecordSettings(style)); return;
    default: return;
  }
  // The field's editing page as it now supports editing; a database field
  // of a type without checks has no validity page.
  FieldNode made(field);
  specialPages(special::editing, made.supportsEditing() != 0);
  if (kind_ != continuedField && kind_ != databaseReference)
    specialPages(special::validity, !(kind_ == physicalField && isPhysicalFieldTypeWithoutChecks(made.fieldType())));
}

unsigned long StylesPage::helpNameLimit() const { return kind_ == helpDocument ? 12 : 10; }

unsigned long StylesPage::checkDefaultName(IEntryField* entry) {
  const IString typed = IString::upperCase(IString::strip(entry->text()));
  if (entry != helpDefault.get()) return defaultNameValidation.validate(typed);
  // The help object's name, as long as its kind's names are.
  // None is the installed value of the first two.
  kwGeneralNameValidation help(static_cast<int>(helpNameLimit()), 1, nullptr);
  return help.validate(typed);
}

void StylesPage::storeDefaultName() {
  IString typed = defaultNameEntry->text();
  typed.strip();
  typed.upperCase();
  if (defaultNameValidation.validate(typed)) return;
  switch (kind_) {
    case displayField: case continuedField: case printerField: case physicalField:
      Settings::setDefaultFieldNamePrefix(typed);
      break;
    case displayGroup: case printerGroup: Settings::setDefaultGroupNamePrefix(typed); break;
    default: Settings::setDefaultRecordNamePrefix(typed); break;
  }
}

void StylesPage::showNameCheck(unsigned long messageId, IEntryField* entry) {
  kwShowMarkColours(entry, messageId ? 1 : 0);
  if (messageId)
    showPageMessage(messageId, IString::strip(entry->text()));
  else
    clearPageMessage();
}

void StylesPage::writeHelpDefault() {
  IString typed = helpDefault->text();
  typed.strip();
  typed.upperCase();
  if (kind_ == helpRecord)
    Settings::setDefaultHLPRCDFile(typed);
  else if (kind_ == helpDocument)
    Settings::setDefaultHLPDOCDocument(typed);
  else
    Settings::setDefaultHLPPNLGRPPanelGroup(typed);
}

void StylesPage::storeSecondDefault() {
  IString typed = secondDefaultEntry->text();
  typed.strip();
  // Libraries are names, kept in capitals as the help's name is; a folder
  // is kept as typed.
  if (kind_ != helpDocument) typed.upperCase();
  if (kind_ == helpRecord)
    Settings::setDefaultHLPRCDLibrary(typed);
  else if (kind_ == helpDocument)
    Settings::setDefaultHLPDOCFolder(typed);
  else
    Settings::setDefaultHLPPNLGRPLibrary(typed);
}

int StylesPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData*) {
  if (id != kShowEveryValue) return 1;
  if (kind_ == displayField || kind_ == continuedField) {
    const auto before = kind_;
    kind_ = namedFieldKind(styleNode);
    stylesProfile.setType(profileType(kind_));
    // The list is read again; the style chosen stays chosen while the kind
    // stays and the style is listed.
    IString chosen;
    if (styles && kind_ == before && styles->selection() != IBaseListControl::notFound)
      chosen = styles->itemText(styles->selection());
    fillStyleList();
    if (styles && styles->count()) {
      const unsigned long again = chosen.length() ? styles->locateText(chosen) : IBaseListControl::notFound;
      styles->select(again != IBaseListControl::notFound ? again : 0);
    }
  }
  if (isHelp()) {
    kind_ = helpKind(styleNode);
    stylesProfile.setType(profileType(kind_));
    showHelpDefaults();
  }
  if (respectRefCheckBox) {
    Guard guard(refreshing);
    respectRefCheckBox->select(Settings::respectFileREFKeyword() != 0);
  }
  showDefaultNamePrefix();
  enableButtons();
  return 1;
}
