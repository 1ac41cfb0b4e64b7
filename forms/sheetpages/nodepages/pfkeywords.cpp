/*
 * Lets the user choose at most one of four sequence keywords for a file and, apart from that, name
 * its ALTSEQ table. The check box turns the choice on and the radio buttons pick the keyword
 * group; chosenSequence() reads both, and activateChoice() writes the result to the file.
 * refreshPage() goes the other way and sets the controls from the keywords it finds. The
 * refreshing and updating flags keep the two directions from triggering each other.
 */
#include "forms/sheetpages/nodepages/pfkeywords.h"

#include <algorithm>

#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/nodepages/qualifiedswitch.h"
#include "forms/sheetpages/paramguis/dbbrowser.h"
#include "forms/sheetpages/paramguis/groups.h"
#include "forms/sheetpages/paramguis/subcomponents.h"
#include "forms/sheetpages/props/keywordswitch.h"
#include "forms/sheetpages/props/pagetexts.h"

namespace {
constexpr unsigned long kDatabaseFileHelp = 28231, kKeyedText = 10954, kAltSeqText = 10955, kTableText = 11703,
                        kTableLibraryText = 10708;
struct SequenceItem {
  tokens token;
  unsigned long text;
  const char* fallback;
};
// The position in this table is also the index into buttons, groups and the constructor's row
// list, so its order must agree with the page's constants such as unique.
constexpr SequenceItem kSequences[PfKeywordsPage::sequenceCount] = {{TK_PF_UNIQUE, 10959, "UNIQUE"},
                                                                     {TK_PF_FCFO, 10957, "FCFO"},
                                                                     {TK_PF_FIFO, 10956, "FIFO"},
                                                                     {TK_PF_LIFO, 10958, "LIFO"}};
}  // namespace

PfKeywordsPage::PfKeywordsPage(IWindow* parent, FileNode* file)
    : PropertyPage(pageId, parent),
      file(file),
      sequenceCanvas(kwWidget::nextWindowId(), this, this),
      sequenceFrame(kwWidget::nextWindowId(), &sequenceCanvas, &sequenceCanvas),
      buttonCanvas(kwWidget::nextWindowId(), &sequenceCanvas, this),
      sequenceCheck(kwWidget::nextWindowId(), &sequenceCanvas, this, IRectangle(), kwResourceText(kKeyedText, "Keyed sequence")),
      altSeqFrame(kwWidget::nextWindowId(), this, this),
      nameCanvas(kwWidget::nextWindowId(), this, this) {
  sequenceCanvas.addToCell(&sequenceFrame, 1, 1, 4, 4);
  sequenceCanvas.addToCell(&buttonCanvas, 2, 3, 2);
  sequenceCanvas.addToCell(&sequenceCheck, 2, 1);
  buttonCanvas.setColumnWidth(1, 7);
  buttonCanvas.setColumnWidth(2, 21);
  buttonCanvas.setColumnWidth(3, IMultiCellCanvas::defaultCellWidth, true);
  // Row 2 is left out for UNIQUE's null-value box, which is placed there further down.
  const unsigned long rows[sequenceCount] = {1, 3, 4, 5};
  for (int s = 0; s < sequenceCount; ++s) {
    buttons[s] = std::make_unique<IRadioButton>(kwWidget::nextWindowId(), &buttonCanvas, this, IRectangle(),
                                                kwResourceText(kSequences[s].text, kSequences[s].fallback));
    buttonCanvas.addToCell(buttons[s].get(), 2, rows[s], 2);
    groups[s] = new kwKeywordComponentGroup(file, kSequences[s].token);
    ISelectHandler::handleEventsFor(buttons[s].get());
  }
  // UNIQUE's null-value parameter, one row below its button.
  nullList = new kwComboBox(&buttonCanvas, 3, 2);
  nullList->addItem(10718, TK_PF_STAR_INCNULL, "*INCNULL");
  nullList->addItem(10719, TK_PF_STAR_EXCNULL, "*EXCNULL");
  auto* nullValue = new kwTokenListComponent(nullptr, {TK_PF_STAR_INCNULL, TK_PF_STAR_EXCNULL});
  nullValue->setGui(new kwChoiceParameterGui(nullValue, nullList, new kwWidgetEventHandler(nullptr), nullptr, nullptr));
  groups[unique]->addComponent(nullValue);
  // UNIQUE stands without its parameter too: showing it writes none.
  nullValue->createWhenMissing = 0;
  sequenceCanvas.setRowHeight(2, 7);
  sequenceCanvas.setRowHeight(4, 7);
  sequenceCanvas.setColumnWidth(1, 7);
  sequenceCanvas.setColumnWidth(4, 7);
  sequenceCanvas.setColumnWidth(3, IMultiCellCanvas::defaultCellWidth, true);
  addToCell(&sequenceCanvas, 2, 2, 4);

  // ALTSEQ: the qualified name of the collating table, typed or browsed.
  altseqGroup = std::make_unique<QualifiedNameSwitch>(
      file, TK_PF_ALTSEQ, QualifiedNameSwitch::Texts{kAltSeqText, "Alternative collating sequence", kTableText, "Table:",
                                                    kTableLibraryText, "Library:"},
      this, 3, 4, &nameCanvas, static_cast<par_type>(31), "F");
  addToCell(&altSeqFrame, 2, 4, 4, 4);
  addToCell(&nameCanvas, 3, 6, 2);

  for (unsigned long c : {1, 2, 5, 6}) setColumnWidth(c, 7);
  setColumnWidth(4, defaultCellWidth, true);
  for (unsigned long r : {1, 3, 5, 7, 8}) setRowHeight(r, 7);
  setRowHeight(9, defaultCellHeight, true);  // room to spare goes below everything
  helpId_ = kDatabaseFileHelp;
  ISelectHandler::handleEventsFor(&sequenceCheck);
}

PfKeywordsPage::~PfKeywordsPage() {
  ISelectHandler::stopHandlingEventsFor(&sequenceCheck);
  for (auto& b : buttons) ISelectHandler::stopHandlingEventsFor(b.get());
  // The groups are plain pointers made with new in the constructor, so the page deletes them
  // itself.
  for (kwKeywordComponentGroup* g : groups) delete g;
}

void PfKeywordsPage::placeGuis() {
  for (kwKeywordComponentGroup* g : groups) g->place();
  altseqGroup->place();
}

// Every change shows the file's keywords again; the page's own writes wait.
int PfKeywordsPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  if (updating) return true;
  // Selecting the controls below can raise select events; the guard keeps selected() from writing
  // them back to the file.
  Guard guard(refreshing);
  int present = -1;
  for (int s = 0; s < sequenceCount; ++s) {
    groups[s]->load(nullptr);
    // The first one found in table order counts: a file with both UNIQUE and LIFO shows UNIQUE. If
    // none is found, present stays at -1, which clears the check box and disables the buttons.
    if (present < 0 && groups[s]->findKeyword(0)) present = s;
  }
  currentChoice = present >= 0 ? groups[present] : nullptr;
  sequenceCheck.select(present >= 0);
  if (present >= 0) buttons[present]->select();
  for (auto& b : buttons) b->enable(present >= 0);
  altseqGroup->refresh();
  return true;
}

// Null is a valid choice: it switches off all four groups and activates none.
void PfKeywordsPage::activateChoice(kwKeywordComponentGroup* choice) {
  Guard guard(updating);
  // Off first, so the file never carries two of them.
  for (kwKeywordComponentGroup* g : groups)
    if (g != choice) g->setActive(0, 0);
  currentChoice = choice;
  if (choice) {
    choice->setActive(1, 0);
    // Loaded after the activation, so that the group's controls show the keyword just switched on.
    choice->load(nullptr);
  }
}

// A button may still be selected while the check box is off; the check box decides, and the result
// is then null.
kwKeywordComponentGroup* PfKeywordsPage::chosenSequence() {
  if (sequenceCheck.isSelected())
    for (int s = 0; s < sequenceCount; ++s)
      if (buttons[s]->isSelected()) return groups[s];
  return nullptr;
}

bool PfKeywordsPage::selected(IControlEvent& event) {
  if (refreshing) return false;
  if (event.controlWindow() == &sequenceCheck) {
    for (auto& b : buttons) b->enable(sequenceCheck.isSelected());
    // Switching on with no button chosen falls back to UNIQUE. The guard holds off that button's
    // own select event, so the choice is written once, by the call below.
    if (sequenceCheck.isSelected() && !std::any_of(buttons.begin(), buttons.end(), [](auto& b) { return b->isSelected(); })) {
      Guard guard(refreshing);
      buttons[unique]->select();
    }
    activateChoice(chosenSequence());
    return true;
  }
  for (auto& b : buttons)
    if (event.controlWindow() == b.get()) {
      // A button that loses its selection may report too; only one that is now selected changes
      // the file.
      if (b->isSelected()) activateChoice(chosenSequence());
      return true;
    }
  return false;
}
