/*
 * Builds the dialog, loads the list of sets from the model and turns control events into pending
 * model changes. Events arrive in command(), selected(), edit() and the focus handlers, and
 * refreshControls() then works out what is enabled. `chosen` is the set being shown, `values` its
 * indicators as the boxes show them, and `modified` tells that changes wait to be committed. While
 * `filling` is set, selected() ignores events, so code that moves the selection also has to update
 * `chosen` itself.
 */
#include "forms/formclient/design/indicatordialog.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "forms/formclient/design/designmodel.h"
#include "forms/formclient/design/designtools.h"
#include "forms/formmodel/changeids.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/keynode.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/strings.h"

namespace {

constexpr unsigned long kNameLimit = 10;

// Text of nothing but blanks and tabs leaves early, since substr() throws when it starts at npos.
// "  AB " has its ends at 2 and 3, so two characters are kept.
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The set the design page draws the current record with.
ND_IndSet* currentSet() {
  ND_RecLst* entry = DesignModel::pCurrentRls();
  return entry ? entry->rlsIndSet : nullptr;
}

}  // namespace

// The handlers are attached last, so that filling the controls sends nothing to selected() or
// edit() of a half-built dialog.
NamedIndicatorDialog::NamedIndicatorDialog(unsigned long id, IWindow* owner, unsigned long titleId)
    : BasicDialog(id, owner, titleId, kHelpId) {
  canvas = std::make_unique<IMultiCellCanvas>(clientId + 1, this, this);
  setClient(canvas.get());
  // The designer's font, in which the cells are reckoned.
  canvas->setFont(CommonView::defaultFont());
  headingText = std::make_unique<IStaticText>(heading, canvas.get(), this, IRectangle(), RString::orEmpty(heading));
  canvas->addToCell(headingText.get(), 2, 2, 10, 1);
  // Tens run across and units down: 37 goes to column 5, row 11, and 10 to column 3, row 4. The
  // ids run on from firstIndicator, which lets selected() reckon the indicator back.
  for (int k = 1; k <= 99; ++k) {
    const std::string label = (k < 10 ? "0" : "") + std::to_string(k);
    auto box = std::make_unique<ICheckBox>(firstIndicator + k - 1, canvas.get(), this, IRectangle(), IString(label));
    canvas->addToCell(box.get(), static_cast<unsigned long>(k / 10 + 2), static_cast<unsigned long>(k % 10 + 4));
    indicators.push_back(std::move(box));
  }
  modeLabel = std::make_unique<IStaticText>(modeText, canvas.get(), this, IRectangle(), RString::orEmpty(modeText));
  canvas->addToCell(modeLabel.get(), 2, 15, 5, 1);
  modes = std::make_unique<IMultiCellCanvas>(modeCanvas, canvas.get(), this);
  canvas->addToCell(modes.get(), 7, 15, 5, 1);
  allMode = std::make_unique<IRadioButton>(modeAll, modes.get(), this, IRectangle(), designLabel(1345));
  inverseMode = std::make_unique<IRadioButton>(modeInverse, modes.get(), this, IRectangle(), designLabel(1346));
  modes->addToCell(allMode.get(), 1, 1);
  modes->addToCell(inverseMode.get(), 2, 1);
  allMode->select();
  naming = std::make_unique<IMultiCellCanvas>(nameCanvas, canvas.get(), this);
  canvas->addToCell(naming.get(), 2, 17, 10, 1);
  nameLabel = std::make_unique<IStaticText>(nameText, naming.get(), this, IRectangle(), RString::orEmpty(nameText));
  naming->addToCell(nameLabel.get(), 1, 1);
  nameEntry = std::make_unique<IEntryField>(nameField, naming.get(), this);
  nameEntry->setLimit(kNameLimit);
  naming->addToCell(nameEntry.get(), 2, 1, 2, 1);
  sets = std::make_unique<IListBox>(setList, naming.get(), this);
  naming->addToCell(sets.get(), 1, 3, 3, 1);
  setCommands = std::make_unique<IMultiCellCanvas>(setButtons, naming.get(), this);
  naming->addToCell(setCommands.get(), 5, 1, 1, 3);
  endCommands = std::make_unique<IMultiCellCanvas>(endButtons, naming.get(), this);
  naming->addToCell(endCommands.get(), 3, 5, 3, 1);
  struct Button {
    unsigned long id, text;
    IMultiCellCanvas* in;
    unsigned long column, row;
  } const made[] = {{addButton, 1344, setCommands.get(), 1, 1},   {renameButton, 10826, setCommands.get(), 1, 2},
                    {deleteButton, 10267, setCommands.get(), 1, 3}, {okButton, 28052, endCommands.get(), 1, 1},
                    {applyButton, 28239, endCommands.get(), 2, 1},  {cancelButton, 28240, endCommands.get(), 3, 1},
                    {helpButton, 28249, endCommands.get(), 4, 1}};
  for (const Button& b : made) {
    auto button = std::make_unique<IPushButton>(b.id, b.in, this, IRectangle(), designLabel(b.text));
    b.in->addToCell(button.get(), b.column, b.row);
    buttons.push_back(std::move(button));
  }
  this->button(helpButton).setHelpButton();
  canvas->setColumnWidth(12, 7);
  canvas->setRowHeight(17, 7, true);
  canvas->setRowHeight(18, 7);
  naming->setColumnWidth(2, 7, true);
  naming->setRowHeight(3, 7, true);

  // The list: no set, the file's own set, then the named sets.
  filling = 1;
  FileNode file;
  // An entry's number in the list is also the set's number in the file, which selectionDiffers()
  // and applyIndicators() rely on.
  for (unsigned long n = 0;; ++n) {
    const IString setName = file.indicatorSetName(n);
    if (setName.str().empty()) break;
    sets->addAsLast(setName);
  }
  ND_IndSet* now = currentSet();
  unsigned long entry = 0;
  // The file's own set is known by its address, the others by name; a name the list lacks falls
  // back to entry 0.
  if (now && now == file.indicatorSet(1)) entry = 1;
  else if (now) entry = sets->locateText(IString(now->indSetName));
  if (entry == IBaseListControl::notFound) entry = 0;
  sets->select(entry);
  filling = 0;
  chosen = setOfEntry(entry);
  showSet();
  refreshControls();
  ISelectHandler::handleEventsFor(this);
  IEditHandler::handleEventsFor(this);
  IFocusHandler::handleEventsFor(nameEntry.get());
  // The frame just holds what the canvas needs.
  moveSizeToClient(IRectangle(position(), canvas->minimumSize()));
}

NamedIndicatorDialog::~NamedIndicatorDialog() {
  IFocusHandler::stopHandlingEventsFor(nameEntry.get());
  IEditHandler::stopHandlingEventsFor(this);
  ISelectHandler::stopHandlingEventsFor(this);
}

IPushButton& NamedIndicatorDialog::button(unsigned long id) const {
  for (const auto& b : buttons)
    if (b->id() == id) return *b;
  // An id that is not found gets the Add button, the first one made.
  return *buttons.front();
}

unsigned long NamedIndicatorDialog::selectedEntry() const { return sets->selection(); }

// Finds the set by the entry's text, not its number, so the text must stay equal to the set's name
// in the model.
ND_IndSet* NamedIndicatorDialog::setOfEntry(unsigned long entry) const {
  // Entry 0 stands for no set; the file's own set (entry 1) is shown, not
  // edited.
  if (entry == IBaseListControl::notFound || entry == 0) return nullptr;
  return FileNode().findIndicatorSet(sets->itemText(entry).str().c_str(), 0);
}

// The trimmed name must not be empty, hold a slash or backslash, match a listed name in whatever
// case, or be found in the model. With "AB" listed, " ab " answers 0.
int NamedIndicatorDialog::nameTest() const {
  const std::string name = trimmed(nameEntry->text().str());
  if (name.empty() || name.find_first_of("/\\") != std::string::npos) return 0;
  for (unsigned long i = 0; i < sets->count(); ++i)
    if (lowered(trimmed(sets->itemText(i).str())) == lowered(name)) return 0;
  return FileNode().findIndicatorSet(name.c_str(), 1) ? 0 : 1;
}

int NamedIndicatorDialog::deleteTest() const {
  if (!namedSetSelected()) return 0;
  ND_IndSet* set = setOfEntry(selectedEntry());
  return set && !IndicatorSetNode(set).isUsed() ? 1 : 0;
}

int NamedIndicatorDialog::selectionDiffers() const {
  if (modified) return 1;
  const unsigned long entry = selectedEntry();
  return FileNode().indicatorSet(entry == IBaseListControl::notFound ? 0 : entry) != currentSet() ? 1 : 0;
}

int NamedIndicatorDialog::namedSetSelected() const {
  const unsigned long entry = selectedEntry();
  return entry != IBaseListControl::notFound && entry >= 2 ? 1 : 0;
}

void NamedIndicatorDialog::refreshControls() {
  // A list left without a selection comes back to entry 0, no set.
  if (sets->count() && selectedEntry() == IBaseListControl::notFound) {
    // An event from this select would come back through selected() and run this method again, so
    // it is muted.
    filling = 1;
    sets->select(0);
    filling = 0;
    chosen = nullptr;
    showSet();
  }
  // The indicators can be edited for a named set only, and not while a
  // new name is typed.
  const bool editable = !nameTest() && sets->count() >= 3 && namedSetSelected();
  // An empty or already listed name leaves the boxes enabled for a named set; a name fit for
  // adding or renaming disables them.
  for (const auto& box : indicators) box->enable(editable);
  modeLabel->enable(editable);
  allMode->enable(editable);
  inverseMode->enable(editable);
  // Apply switches to the chosen entry, a named set or not.
  button(applyButton).enable(selectionDiffers() != 0);
  button(addButton).enable(nameTest() != 0);
  button(renameButton).enable(nameTest() && namedSetSelected());
  button(deleteButton).enable(deleteTest() != 0);
  button(okButton).enable(selectionDiffers() != 0);
}

// The deselects are muted, or selected() would store each cleared box on the set still in
// `chosen`, which in addSet() is the one selected before.
void NamedIndicatorDialog::clearIndicators() {
  values = IndicatorSetNode::IndicatorSet();
  filling = 1;
  for (const auto& box : indicators) box->deselect();
  filling = 0;
}

void NamedIndicatorDialog::showSet() {
  if (!chosen) {
    clearIndicators();
    return;
  }
  // The model answers which indicators are on; the dialog keeps the ones
  // listed: the ones on, or with all on by default the ones off.
  values = IndicatorSetNode(chosen).getInds(1);
  const bool inverse = values.defaultOn == 1;
  // With defaultOn 1 an indicator that is off has state 0 and becomes 1, so its box is checked;
  // one that is on becomes 0. From here `values` holds this listed form, which storeOnSet() passes
  // to the model.
  for (char& state : values.states) state = static_cast<char>((state != 0) != inverse ? 1 : 0);
  filling = 1;
  (inverse ? inverseMode : allMode)->select();
  for (int k = 1; k <= 99; ++k) indicator(k).select(values.states[k - 1] != 0);
  filling = 0;
}

// The whole of `values` goes over at each edit, not just the indicator that changed.
void NamedIndicatorDialog::storeOnSet() {
  if (chosen) IndicatorSetNode(chosen).setInds(values, 1);
  modified = 1;
}

void NamedIndicatorDialog::addSet() {
  if (!nameTest()) return;
  const std::string name = trimmed(nameEntry->text().str());
  ND_IndSet* made = IndicatorSetNode::createIndicatorSetNode(IString(name), IndicatorSetNode::IndicatorSet(), 1);
  if (made) {
    clearIndicators();
    filling = 1;
    // The name comes from the set that was made, not from the field, because setOfEntry() later
    // finds the set by this text.
    sets->addAsLast(IString(made->indSetName));
    nameEntry->setText(IString());
    sets->select(sets->count() - 1);
    filling = 0;
    chosen = made;
    modified = 1;
  }
  refreshControls();
}

void NamedIndicatorDialog::renameSet() {
  const unsigned long entry = selectedEntry();
  if (entry == IBaseListControl::notFound || !chosen) return;
  std::string name = trimmed(nameEntry->text().str()).substr(0, kNameLimit);
  filling = 1;
  // The entry goes back in at the same index, so the numbers of the entries hold; `chosen` still
  // points at the same set.
  sets->remove(entry);
  IndicatorSetNode(chosen).setName(IString(name), 1);
  sets->add(entry, IString(name));
  sets->select(entry);
  nameEntry->setText(IString());
  filling = 0;
  modified = 1;
  refreshControls();
}

// deleteTest() lets just an unused named set through, so the entry is at least 2: deleting entry 4
// selects entry 3.
void NamedIndicatorDialog::deleteSet() {
  const unsigned long entry = selectedEntry();
  if (entry == IBaseListControl::notFound || !chosen || !deleteTest()) return;
  filling = 1;
  sets->remove(entry);
  // Removed now, gone for good when the changes are committed.
  IndicatorSetNode(chosen).markRemoved();
  const unsigned long previous = entry > 0 ? entry - 1 : 0;
  if (sets->count()) sets->select(previous);
  filling = 0;
  chosen = setOfEntry(previous);
  modified = 1;
  showSet();
  refreshControls();
}

// The commit comes first, because the entry is then used as the set's number in the file, and the
// list already lacks the deleted sets and holds the new ones. Without a current record entry no
// set is assigned.
void NamedIndicatorDialog::applyIndicators() {
  const unsigned long entry = selectedEntry();
  IndicatorSetNode::processAllInds(0);
  modified = 0;
  chosen = setOfEntry(entry);
  if (ND_RecLst* current = DesignModel::pCurrentRls())
    GroupRecordNode(current).setIndicatorSet(unsigned(entry == IBaseListControl::notFound ? 0 : entry));
  refreshControls();
  // The design pages draw with the set from now on.
  ND_IndSet* set = FileNode().indicatorSet(entry == IBaseListControl::notFound ? 0 : entry);
  IndicatorSetNode(set).notifyWithData(changeid::kCurrentIndSet, set, 0);
}

// The list and `chosen` are left as they are, so the dialog has to be dismissed afterwards, as
// command() does.
void NamedIndicatorDialog::cancel() {
  IndicatorSetNode::processAllInds(1);
  modified = 0;
}

bool NamedIndicatorDialog::command(ICommandEvent& event) {
  bool handled = true;
  guardedHandler([&] {
    switch (event.commandId()) {
      case addButton: addSet(); break;
      case markModified: modified = 1; refreshControls(); break;
      case renameButton: renameSet(); break;
      case deleteButton: deleteSet(); break;
      case okButton: applyIndicators(); dismiss(0); break;
      case applyButton: applyIndicators(); break;
      case cancelButton: cancel(); dismiss(0); break;
      default: handled = false;
    }
  });
  return handled;
}

bool NamedIndicatorDialog::selected(IControlEvent& event) {
  // Just this handler looks at `filling`; edit() and the focus handlers refresh regardless.
  if (filling) return false;
  const unsigned long id = event.controlId();
  bool handled = true;
  guardedHandler([&] {
    if (id == modeAll || id == modeInverse) {
      // The inverse button is read whichever of the two sent the event. The states stay: with 05
      // alone checked, the set goes from 05 alone on to 05 alone off.
      values.defaultOn = inverseMode->isSelected() ? 1 : 0;
      storeOnSet();
    } else if (id == setList) {
      // Nothing is saved for the entry left, since each edit was stored as it was made.
      chosen = setOfEntry(selectedEntry());
      showSet();
    } else if (id >= firstIndicator && id <= lastIndicator) {
      // Id 1368 gives indicator 5, held in states[4].
      const int k = int(id - firstIndicator) + 1;
      values.states[k - 1] = static_cast<char>(indicator(k).isSelected() ? 1 : 0);
      storeOnSet();
    } else {
      handled = false;
      return;
    }
    refreshControls();
  });
  return handled;
}

bool NamedIndicatorDialog::edit(IControlEvent& event) {
  if (event.controlId() != nameField) return false;
  guardedHandler([&] { refreshControls(); });
  return true;
}

// Answering false leaves the focus event to be processed further, as in lostFocus().
bool NamedIndicatorDialog::gotFocus(IControlEvent&) {
  guardedHandler([&] { refreshControls(); });
  return false;
}

bool NamedIndicatorDialog::lostFocus(IControlEvent&) {
  guardedHandler([&] { refreshControls(); });
  return false;
}
