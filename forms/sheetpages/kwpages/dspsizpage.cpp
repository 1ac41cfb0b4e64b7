/*
 * Edits the two entries of the file's display-size table through a list, two name entries and a
 * check box. Size index 0 or 1 picks the table entry, the list row, the label and the slot in
 * sizeNames, while the entries on screen are arranged as primary and second. refreshPage loads the
 * table into the controls; edits are checked as they are typed and kept in sizeNames when an entry
 * is left. applySizes then works out which sizes are added or removed, updates the table and the
 * records, and announces the change on the file.
 */
#include "forms/sheetpages/kwpages/dspsizpage.h"

#include <cstring>
#include <string>

#include "forms/formmodel/filenode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formshell/displaymessage.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/lumowindow.h"
#include "forms/formshell/sourcefile.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "platform/classlib/gui/imsgbox.h"

namespace {

constexpr unsigned long kPrimaryGroupId = 911, kSizeListId = 917, kPrimaryNameId = 914, kSecondaryGroupId = 916,
                        kSecondaryBoxId = 918, kSecondaryLabelId = 913, kSecondaryNameId = 915;
constexpr unsigned long kPrimaryGroupText = 10441, kSecondaryBoxText = 10973, kApplyText = 10300,
                        kSecondSizeText = 10307;
constexpr unsigned long kSizeListLimit = 7;
const char* const kDefaultNames[2] = {"*DS3", "*DS4"};

// The primary size of a table: the used size with the smaller position.
int primaryOf(const ND_File* file) {
  // Position 0 means unused. Positions {2, 1} give index 1, {1, 0} gives 0 and {0, 1} gives 1; a
  // table with neither size used also gives 1.
  const uint16_t p0 = file->dspSizes[0].defined, p1 = file->dspSizes[1].defined;
  if (p0 <= p1) return p0 == 0 ? 1 : 0;
  return p1 == 0 ? 0 : 1;
}

// The length is bounded by the field, so a name that fills it without a terminator is still read
// correctly. An empty name becomes the default of its index, "*DS4" for index 1.
IString entryName(const ND_DspSizEntry& entry, int index) {
  const std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
  return IString(name.empty() ? kDefaultNames[index] : name.c_str());
}

// Clearing the whole field and copying at most its size less one keeps the name terminated and
// leaves no tail of a longer old name.
void copyName(ND_DspSizEntry& entry, const IString& name) {
  std::memset(entry.name, 0, sizeof entry.name);
  std::strncpy(entry.name, name.c_str(), sizeof entry.name - 1);
}

}  // namespace

// ---- the name entry -----------------------------------------------------------

DisplaySizeNameEntry::DisplaySizeNameEntry(unsigned long id, IWindow* parent)
    : CharFilterEntryField(id, parent, parent, kLimit) {}

// The character is judged as its capital, so a lower-case letter passes where its capital would.
// The unsigned char cast matters because toupper is undefined for negative values other than EOF.
int DisplaySizeNameEntry::acceptsCharacter(char character, long position) {
  const char typed = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  return charValidation::valid_DisplaySizeName_chars(typed, position);
}

unsigned long DisplaySizeNameEntry::refusalMessage(long position) const {
  return position == 0 ? dspsizmsg::kFirstCharacter : dspsizmsg::kCharacter;
}

// ---- the page -------------------------------------------------------------------

DSPSIZ_KeywordPage::DSPSIZ_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : KeywordInputPage(pageId, parent, keyword),
      primaryGroupBox(std::make_unique<IGroupBox>(kPrimaryGroupId, this, this)),
      sizes(std::make_unique<IComboBox>(kSizeListId, this, this, IRectangle(), IComboBox::readOnlyDropDown)),
      primaryName(std::make_unique<DisplaySizeNameEntry>(kPrimaryNameId, this)),
      secondaryGroupBox(std::make_unique<IGroupBox>(kSecondaryGroupId, this, this)),
      secondaryBox(std::make_unique<ICheckBox>(kSecondaryBoxId, this, this)),
      secondaryText(std::make_unique<IStaticText>(kSecondaryLabelId, this, this)),
      secondaryName(std::make_unique<DisplaySizeNameEntry>(kSecondaryNameId, this)),
      apply(std::make_unique<IPushButton>(kApplyCommand, this, this)) {
  setHelpId(helpPanel);
  watch(primaryName.get());
  watch(secondaryName.get());
  // The list needs its two rows before refreshPage can select one of them.
  preparePage();
  refreshPage(kShowEveryValue, nullptr);
}

DSPSIZ_KeywordPage::~DSPSIZ_KeywordPage() = default;

void DSPSIZ_KeywordPage::preparePage() {
  primaryGroupBox->setText(kwResourceText(kPrimaryGroupText));
  // The order of the rows is the size index; primaryIndex and refreshPage's select depend on it.
  sizes->addAsLast(sizeLabels[0]);
  sizes->addAsLast(sizeLabels[1]);
  sizes->setLimit(kSizeListLimit);
  secondaryBox->setText(kwResourceText(kSecondaryBoxText));
  apply->setText(kwResourceText(kApplyText));
  setSizes({{1, 7}, {4, 7}, {7, 7}}, {{1, 7}, {3, 14}, {6, 7}, {8, 7}, {11, 7}, {13, 7}});
  addToCell(primaryGroupBox.get(), 2, 2, 5, 4);
  addToCell(secondaryGroupBox.get(), 2, 7, 5, 4);
  addToCell(sizes.get(), 3, 4);
  addToCell(primaryName.get(), 5, 4);
  addToCell(secondaryBox.get(), 3, 7);
  addToCell(secondaryText.get(), 3, 9);
  addToCell(secondaryName.get(), 5, 9);
  addToCell(apply.get(), 5, 12);
  fillBeyond(7, 13);
}

int DSPSIZ_KeywordPage::primaryIndex() const {
  // A selection value other than 1 counts as size 0, so the result can always index the
  // two-element arrays.
  const unsigned long selected = sizes->selection();
  return selected == 1 ? 1 : 0;
}

void DSPSIZ_KeywordPage::showSizes(int primary) {
  // Emptied first so the two entries do not hold the same name in between. Going from primary 0 to
  // 1 with the default names, the second entry receives "*DS3" while the primary entry would still
  // show it, and controlEdited reports equal names.
  primaryName->setText(IString());
  secondaryText->setText(kwResourceText(kSecondSizeText) + IString(": ") + sizeLabels[1 - primary]);
  secondaryName->setText(sizeNames[1 - primary]);
  primaryName->setText(sizeNames[primary]);
}

int DSPSIZ_KeywordPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  ND_File* file = DDSModel::filePtr();
  // The flag stops a refresh from starting inside another one, or while controlSelected and
  // restoreName are setting texts.
  if (!file || refreshing) return 1;
  refreshing = 1;
  const int p = primaryOf(file);
  // The table replaces the remembered names here, so names not yet applied are lost on a refresh.
  sizeNames[0] = entryName(file->dspSizes[0], 0);
  sizeNames[1] = entryName(file->dspSizes[1], 1);
  sizes->select(static_cast<unsigned long>(p));
  showSizes(p);
  secondaryBox->select(file->dspSizes[1 - p].defined != 0);
  enableSecondSize(secondaryBox->isSelected());
  pendingMessageId = 0;
  pendingMessageIsWarning = 0;
  kwShowMarkColours(primaryName.get(), 0);
  kwShowMarkColours(secondaryName.get(), 0);
  refreshing = 0;
  return 1;
}

// Names are kept by size, not by entry: with primary 1, the primary entry's text goes to
// sizeNames[1]. That way a name stays with its size when the list selection changes.
void DSPSIZ_KeywordPage::rememberName(IWindow* entry, int primary) {
  if (entry == primaryName.get()) sizeNames[primary] = primaryName->text();
  if (entry == secondaryName.get()) sizeNames[1 - primary] = secondaryName->text();
}

void DSPSIZ_KeywordPage::restoreName(IWindow* entry, int primary) {
  refreshing = 1;
  if (entry == primaryName.get()) primaryName->setText(sizeNames[primary]);
  if (entry == secondaryName.get()) secondaryName->setText(sizeNames[1 - primary]);
  refreshing = 0;
  // Cleared after the texts are set, so an error raised by the refused text does not stay pending.
  pendingMessageId = 0;
  pendingMessageIsWarning = 0;
  kwShowMarkColours(entry, 0);
  if (PropertiesWindow* window = PropertiesWindow::propWindow()) window->clearMessage();
}

// Gives the value stored in the table: 1 for the primary size, 2 for the second, 0 for unused.
// With list row 1 selected and the box ticked, index 0 gets 2 and index 1 gets 1, which primaryOf
// reads back as primary 1.
uint16_t DSPSIZ_KeywordPage::sizePosition(int index) const {
  if (index == primaryIndex()) return 1;
  return secondaryBox->isSelected() ? 2 : 0;
}

void DSPSIZ_KeywordPage::enableSecondSize(bool on) {
  secondaryText->enable(on);
  secondaryName->setReadOnly(!on);
}

void DSPSIZ_KeywordPage::controlSelected(IWindow* control) {
  if (control == sizes.get()) {
    refreshing = 1;
    // Only the display changes: both names come from sizeNames and swap places.
    showSizes(primaryIndex());
    refreshing = 0;
  } else if (control == secondaryBox.get()) {
    enableSecondSize(secondaryBox->isSelected());
  }
}

void DSPSIZ_KeywordPage::controlLeft(IWindow* control, Leave why) {
  if (why == Leave::spinEnd) return;
  if (control != primaryName.get() && control != secondaryName.get()) return;
  const int p = primaryIndex();
  // An entry left in error goes back to its last remembered name; otherwise its text becomes the
  // remembered one.
  if (hasValidationError())
    restoreName(control, p);
  else
    rememberName(control, p);
}

void DSPSIZ_KeywordPage::controlEdited(IWindow* control) {
  if (control != primaryName.get() && control != secondaryName.get()) return;
  // Raised before the text is read, so validation and the comparison below work on capitals.
  raiseToUpperCase(control);
  pendingMessageIsWarning = 0;
  pendingMessageId = 0;
  const IString text = control->text();
  unsigned long code = 0;
  if (!text.length())
    code = dspsizmsg::kNameRequired;
  else if (!nameValidation::valid_DisplaySize_name(text))
    code = dspsizmsg::kInvalidName;
  // This check comes last and overrides the others: two empty entries report equal names rather
  // than a missing name.
  if (primaryName->text() == secondaryName->text()) code = dspsizmsg::kSameNames;
  pendingMessageId = code;
  if (PropertiesWindow* window = PropertiesWindow::propWindow()) {
    if (code)
      window->showMessage(code, text, IString("1"), IString(), IString());
    else
      window->clearMessage();
  }
  kwShowMarkColours(control, code != 0 && control->isEnabled() ? 1 : 0);
}

void DSPSIZ_KeywordPage::controlCommand(unsigned long command) {
  if (command == kApplyCommand) applySizes();
}

void DSPSIZ_KeywordPage::applySizes() {
  ND_File* file = DDSModel::filePtr();
  if (!file || hasValidationError()) return;
  const int p = primaryIndex();
  const bool second = secondaryBox->isSelected();
  // The primary size is always used, the other only with the box ticked: p = 1 without a second
  // size gives {false, true}.
  const bool used[2] = {p == 0 || second, p == 1 || second};
  bool added[2], removed[2];
  for (int i = 0; i < 2; ++i) {
    // Compared with the table before anything is written, because the defined fields are
    // overwritten below. With table {1, 2}, primary 0 and the box cleared, only removed[1] is set.
    added[i] = used[i] && file->dspSizes[i].defined == 0;
    removed[i] = !used[i] && file->dspSizes[i].defined > 0;
  }
  // The two names must differ for both sizes to be kept.
  if (used[0] && used[1] && primaryName->text() == secondaryName->text()) return;

  if (removed[0] || removed[1]) {
    // A removed size is never the primary, so it is the one the second entry names. Nothing has
    // changed yet, and any answer but yes leaves the file as it was.
    if (DisplayMessage(handle(), DDSModel::messageRecord(), dspsizmsg::kRemoveSize,
                       IMessageBox::yesNoButton | IMessageBox::warningIcon | IMessageBox::defButton2, helpPanel,
                       {secondaryName->text()}) != IMessageBox::yes)
      return;
    // The checkpoint has to come before the table is touched; without such a frame or a source it
    // is left out.
    if (auto* frame = dynamic_cast<LumoWindow*>(CommonView::frame()))
      if (SourceFilex* source = frame->getSource()) source->makeRemoveDSZChkPt();
  }

  // Sizes are added before any is removed, so when one size replaces the other the new entry is in
  // place first. A size already in the table only gets its name rewritten.
  for (int i = 0; i < 2; ++i) {
    if (!used[i]) continue;
    const IString name = i == p ? primaryName->text() : secondaryName->text();
    if (added[i])
      AddFilDSZ(file, static_cast<unsigned short>(i), name.c_str(), i == p ? 1 : 0);
    else
      copyName(file->dspSizes[i], name);
  }
  // The file's own pages have no keyword: the file's primary size then.
  const unsigned short shown = keyword ? keyword->primaryDisplaySize() : QryFilDftDSZ(file, nullptr);
  for (unsigned short i = 0; i < 2; ++i)
    if (removed[i]) RemoveDSZ(file, i, shown == i ? 1 : 0);
  // Positions come from the controls after the add and remove calls, whatever those left in the
  // fields.
  file->dspSizes[0].defined = sizePosition(0);
  file->dspSizes[1].defined = sizePosition(1);
  file->primaryDspsiz = static_cast<uint8_t>(p);
  file->dspsizCount = static_cast<uint16_t>((used[0] ? 1 : 0) + (used[1] ? 1 : 0));
  UpdFilDSZ(file);

  for (ND_Record* r = file->firstRecord; r; r = r->next) {
    if (r->nodeFlags & ND_DROPPED) continue;
    RecordNode(r).sortFieldChain();
    // Window records have their window queried again for both size indexes, now that the table has
    // changed.
    if (QryIsWdwRec(r)) {
      QryWdwForDSZ(file, r, r, 0, &r->recWindow[0]);
      QryWdwForDSZ(file, r, r, 1, &r->recWindow[1]);
    }
  }
  if (used[0] && used[1]) {
    const uint16_t p0 = file->dspSizes[0].defined, p1 = file->dspSizes[1].defined;
    // With both sizes used the positions are 1 and 2, and the index passed is the primary's: {2,
    // 1} passes 1.
    if (p0 != p1)
      for (ND_Record* r = file->firstRecord; r; r = r->next)
        if (!(r->nodeFlags & ND_DROPPED)) ChgRecordInfo(r, p0 > p1 ? 1 : 0);
  }

  // One bit for each addition or removal: replacing size 0 by size 1 gives kRemoved0 | kAdded1, 1
  // + 8 = 9.
  unsigned long changes = 0;
  if (removed[0]) changes |= kRemoved0;
  if (removed[1]) changes |= kRemoved1;
  if (added[0]) changes |= kAdded0;
  if (added[1]) changes |= kAdded1;
  FileNode announcer(file);
  // The bits travel in the pointer value itself, so a receiver must cast it back to a number and
  // never dereference it.
  announcer.notifyWithData(kSizesChanged, reinterpret_cast<void*>(changes), 1);
}
