#include "forms/sheetpages/kwpages/hlpshelfpage.h"

#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/kwpages/configured.h"

namespace {
constexpr unsigned long kShelfNameText = 10565, kShelfListText = 10566;
constexpr par_type kShelfNameKind = 14;
}  // namespace

HLPSHELF_KeywordPage::HLPSHELF_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : KeywordInputPage(parent, keyword),
      group(std::make_unique<IGroupBox>(kwWidget::nextWindowId(), this, this)),
      named(std::make_unique<IRadioButton>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                           kwResourceText(kShelfNameText))),
      list(std::make_unique<IRadioButton>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                          kwResourceText(kShelfListText))),
      name(std::make_unique<IEntryField>(kwWidget::nextWindowId(), this, this)) {
  setHelpId(helpPanel);
  name->setLimit(kNameLimit);
  name->setMinimumSize(ISize(static_cast<unsigned long>(kNameLimit + 2) * name->font().avgCharWidth(),
                             name->minimumSize().height()));
  watch(name.get());
  addToCell(group.get(), 2, 2, 7, 7);
  addToCell(named.get(), 4, 5);
  addToCell(name.get(), 6, 5);
  addToCell(list.get(), 4, 6);
  setSizes({{1, 7}, {3, 7}, {5, 7}, {7, 7}, {9, 7}}, {{1, 7}, {4, 7}, {7, 7}, {9, 7}});
  fillBeyond(9, 9);
  refreshPage(kShowEveryValue, nullptr);
}

HLPSHELF_KeywordPage::~HLPSHELF_KeywordPage() = default;

int HLPSHELF_KeywordPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  if (refreshing || isOwnChange() || !keyword) return 1;
  refreshing = 1;
  ND_Parm* p = keyword->findParameter(static_cast<unsigned short>(1));
  const bool byName = p && p->parmType == kShelfNameKind;
  named->select(byName);
  list->select(!byName);
  name->setText(byName && p->parmValue.text ? IString(p->parmValue.text) : IString());
  name->enable(byName);
  pendingMessageId = 0;
  showPending(name.get(), IString());
  refreshing = 0;
  return 1;
}

void HLPSHELF_KeywordPage::writeName() {
  keyword->stripParameters();
  keyword->createParameter(kShelfNameKind, IString::strip(name->text()).c_str(), 0);
  notifyKeywordChange();
}

void HLPSHELF_KeywordPage::writeList() {
  keyword->stripParameters();
  keyword->createParameter(kwpages::valueToken(keyword->keywordId(), "*LIST"), 0, 0);
  notifyKeywordChange();
}

void HLPSHELF_KeywordPage::controlSelected(IWindow* control) {
  if (!keyword) return;
  if (control == list.get() && list->isSelected()) {
    name->enable(false);
    pendingMessageId = 0;
    showPending(name.get(), IString());
    writeList();
  } else if (control == named.get() && named->isSelected()) {
    // A name is written once one is typed.
    name->enable(true);
    name->setFocus();
    controlEdited(name.get());
  }
}

void HLPSHELF_KeywordPage::controlEdited(IWindow* control) {
  if (control != name.get()) return;
  raiseToUpperCase(control);
  pendingMessageIsWarning = 0;
  pendingMessageId = check.validate(name->text());
  showPending(name.get(), name->text());
}

void HLPSHELF_KeywordPage::controlLeft(IWindow* control, Leave why) {
  if (control != name.get() || !keyword || !named->isSelected()) return;
  if (!hasValidationError()) {
    writeName();
  } else if (why == Leave::focusLoss) {
    // A refused name is not written: the keyword is shown as it stands.
    refreshPage(kShowEveryValue, nullptr);
  }
}
