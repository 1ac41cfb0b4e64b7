/*
 * Lets a keyword be limited to one display size through a check box and two radio buttons. Data
 * runs both ways: refreshPage() shows the keyword's stored condition in the controls, and
 * controlSelected() writes the user's choice back through setSize(). The radio buttons are enabled
 * only while the box is checked.
 */
#include "forms/sheetpages/kwpages/locationpage.h"

#include "forms/formshell/formshell.h"
#include "forms/sheetpages/kit/widgets.h"

namespace {
constexpr unsigned long kSizeBoxText = 10155;
}

MSGLOC_LocationPage::MSGLOC_LocationPage(IWindow* parent, KeywordNode* keyword)
    : KeywordInputPage(pageId, parent, keyword),
      sizeGroupBox(std::make_unique<IGroupBox>(kwWidget::nextWindowId(), this, this)),
      sizeBox(std::make_unique<ICheckBox>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                          kwResourceText(kSizeBoxText))),
      small(std::make_unique<IRadioButton>(kwWidget::nextWindowId(), this, this, IRectangle(), IString("24 x 80"))),
      large(std::make_unique<IRadioButton>(kwWidget::nextWindowId(), this, this, IRectangle(), IString("27 x 132"))) {
  setHelpId(helpPanel);
  setSizes({{1, 7}, {5, 7}, {7, 7}}, {{1, 7}, {3, 7}, {7, 7}});
  setColumnWidth(3, 0, true);
  // The frame spans columns 2 to 6 and rows 2 to 6, so the check box in row 2 lies on its top row
  // and the radio buttons in rows 4 and 5 inside it.
  addToCell(sizeGroupBox.get(), 2, 2, 5, 5);
  addToCell(sizeBox.get(), 3, 2);
  addToCell(small.get(), 3, 4, 2, 1);
  addToCell(large.get(), 3, 5, 2, 1);
  setRowHeight(8, 1, true);
  // Comes last because it uses the controls made and placed above.
  refreshPage(kShowEveryValue, nullptr);
}

// A size can be chosen only when the file uses it.
void MSGLOC_LocationPage::enableSizeChoices(bool on) {
  // Without a file both buttons are disabled.
  ND_File* file = DDSModel::filePtr();
  small->enable(on && file && file->dspSizes[0].defined != 0);
  large->enable(on && file && file->dspSizes[1].defined != 0);
}

int MSGLOC_LocationPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  if (!keyword || refreshing) return 1;
  refreshing = 1;
  // Clearing both first leaves neither chosen when the keyword has no display size condition.
  small->select(false);
  large->select(false);
  const ND_Keyword* record = *keyword;
  const bool conditioned = record->condKind == COND_DSPSIZ;
  sizeBox->select(conditioned);
  // The stored size as it is: a size other than the two chooses neither.
  if (conditioned && record->condition.dsz <= 1) (record->condition.dsz == 0 ? small : large)->select(true);
  enableSizeChoices(conditioned);
  refreshing = 0;
  return 1;
}

// Stores before notifying, so whoever reacts reads the new condition.
void MSGLOC_LocationPage::setSize(KeywordNode::DisplaySize size) {
  keyword->setDisplaySizeCondition(size);
  notifyKeywordChange();
}

void MSGLOC_LocationPage::controlSelected(IWindow* control) {
  if (!keyword || updating) return;
  // A nested call, as from a select() below, returns at once while this is set.
  updating = 1;
  if (control == sizeBox.get()) {
    const bool on = sizeBox->isSelected();
    // Unchecking the box stores this value, which lifts the limit.
    KeywordNode::DisplaySize size = KeywordNode::kAllSizes;
    if (on) {
      // The box starts with the size that is not primary: a primaryDisplaySize() of 0 gives
      // kFirstSize and 24 x 80, nonzero gives kSecondSize and 27 x 132.
      size = keyword->primaryDisplaySize() ? KeywordNode::kSecondSize : KeywordNode::kFirstSize;
      (size == KeywordNode::kFirstSize ? small : large)->select(true);
    }
    enableSizeChoices(on);
    setSize(size);
  } else if (control == small.get() && small->isSelected()) {
    // Reached only for a button now on; one turned off stores nothing.
    setSize(KeywordNode::kFirstSize);
  } else if (control == large.get() && large->isSelected()) {
    setSize(KeywordNode::kSecondSize);
  }
  updating = 0;
}
