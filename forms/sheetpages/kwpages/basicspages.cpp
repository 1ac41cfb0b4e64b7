#include "forms/sheetpages/kwpages/basicspages.h"

#include "forms/formshell/formshell.h"
#include "forms/formworkspace/formworkspace.h"
#include "forms/sheetpages/kit/widgets.h"

namespace {

constexpr unsigned long kNameLabelId = 461, kParametersLabelId = 462;
constexpr unsigned long kNameLabel = 10296, kParametersLabel = 10297;
constexpr unsigned long kNameLimit = 10, kParametersLimit = 200;
constexpr MNotifier::ChangeId kFitNotebook = 1083;
// A keyword whose name the model fixes (its record's second flag byte).
constexpr uint8_t kFixedName = 0x01;

// The keyword as the source writes it: a keyword without parameters has no
// parentheses there.
IString writtenText(KeywordNode& keyword) {
  std::string text = keyword.asText().str();
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "()") == 0) text.resize(text.size() - 2);
  return IString(text);
}

}  // namespace

// ---- BasicsKeywordPage ---------------------------------------------------------

BasicsKeywordPage::BasicsKeywordPage(IWindow* owner, KeywordNode* keyword)
    : PropertyPage(pageId, owner),
      keyword(keyword),
      nameLabel(kNameLabelId, this, this, IRectangle(), kwResourceText(kNameLabel)),
      parametersLabel(kParametersLabelId, this, this, IRectangle(), kwResourceText(kParametersLabel)),
      name(nameId, this, this, keyword),
      parameters(parametersId, this, this) {
  name.setLimit(kNameLimit);
  parameters.setLimit(kParametersLimit);
  name.setMinimumSize(ISize(kNameLimit * 9 + 16, name.font().maxCharHeight() + 10));
  parameters.setMinimumSize(ISize(250, parameters.font().maxCharHeight() + 10));
  addToCell(&nameLabel, 2, 3);
  addToCell(&name, 2, 5);
  addToCell(&parametersLabel, 2, 8);
  addToCell(&parameters, 2, 10, 2, 1);
  setColumnWidth(1, 7);
  setColumnWidth(4, 7);
  setRowHeight(1, 14);
  setRowHeight(12, 14);
  fillBeyond(4, 12);
  if (keyword && (static_cast<ND_Keyword*>(*keyword)->kwdFlags2 & kFixedName)) name.setReadOnly(true);
  relay.watch(&name);
  relay.watch(&parameters);
  relay.onLeave = [this](IWindow* control, Leave) { left(control); };
  helpId_ = helpPanel;
  refreshPage(1025, nullptr);
}

BasicsKeywordPage::~BasicsKeywordPage() = default;

int BasicsKeywordPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  if (!keyword || refreshing) return 1;
  refreshing = 1;
  shownName = keyword->name();
  shownParameters = keyword->parmsAsString();
  name.setText(shownName);
  parameters.setText(shownParameters);
  refreshing = 0;
  if (!shownName.length()) store(IString("UNKNOWN"), shownParameters);
  return 1;
}

void BasicsKeywordPage::left(IWindow* control) {
  if (!keyword) return;
  if (control == &name) {
    const IString typed = IString::upperCase(IString::strip(name.text()));
    if (!typed.length()) {
      showPageMessage(kwpagemsg::kEmptyKeywordName);
      return;
    }
    if (typed == shownName) return;
    unsigned message = 0;
    if (!keyword->isNameValid(typed, &message)) {
      showPageMessage(message, typed);
      return;
    }
    clearPageMessage();
    store(typed, keyword->parmsAsString());
    return;
  }
  if (control == &parameters) {
    const IString typed = IString::strip(parameters.text());
    if (typed == shownParameters) return;
    store(keyword->name(), typed);
  }
}

// A keyword of the vocabulary edited as text becomes the file kind's
// UNKNOWN keyword, whose name and text are its two parameters (written as
// typed); it leaves the chain of its owner's keywords of the old token.
void BasicsKeywordPage::store(const IString& keywordName, const IString& text) {
  auto* record = static_cast<ND_Keyword*>(*keyword);
  const auto unknown = MapKwdID(DDSModel::filePtr(), TK_UNKNOWN);
  if (record->token != unknown) {
    if (record->prevSorted && record->prevSorted->nextSorted == record)
      record->prevSorted->nextSorted = record->nextSorted;
    if (record->nextSorted && record->nextSorted->prevSorted == record)
      record->nextSorted->prevSorted = record->prevSorted;
    record->prevSorted = record->nextSorted = nullptr;
    record->token = unknown;
  }
  keyword->setUnknownKeyword(keywordName, text);
  shownName = keywordName;
  shownParameters = text;
  keyword->notifyParent();
  keyword->notifyWithData(changeid::kKeywordChanged, keyword->pnode(), 1);
}

// ---- GenericKeywordPage ----------------------------------------------------------

GenericKeywordPage::GenericKeywordPage(IWindow* parent, KeywordNode* keyword)
    : KeywordPage(parent, keyword), text(kwWidget::nextWindowId(), this, this) {
  if (keyword) text.setText(writtenText(*keyword));
  setColumnWidth(1, 42);
  setColumnWidth(3, 42);
  setRowHeight(1, 28);
  setRowHeight(3, 28);
  addToCell(&text, 2, 2);
  setColumnWidth(4, 1, true);
  setRowHeight(4, 1, true);
}

int GenericKeywordPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  // Only indicators can change how a keyword without parameters is written.
  if (!keyword || !keyword->indicators()) return 1;
  text.setText(writtenText(*keyword));
  if (PropertiesWindow* window = PropertiesWindow::propWindow()) window->postEvent(kFitNotebook);
  return 1;
}
