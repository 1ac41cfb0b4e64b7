#include "forms/sheetpages/kwpages/configured.h"

#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/filenode.h"
#include <string>

#include "forms/formmodel/formmodel.h"
#include "forms/formshell/formshell.h"
#include "forms/sheetpages/kit/widgets.h"

namespace {

constexpr unsigned long kIndicatorLabel = 11399, kTextLabel = 10351, kMessageLineLabel = 10658,
                        kHelpTitleLabel = 10715, kDefaultValueLabel = 10673;
// Response indicators 01-99, two digits; their texts up to 50 characters.
constexpr int kIndicatorDigits = 2, kLowestIndicator = 1, kHighestIndicator = 99;
constexpr unsigned short kIndicatorTextLimit = 50;
constexpr unsigned long kDefaultValueLimit = 3563, kDefaultValueLimitNarrow = 1919, kDftvalLimit = 5000;

struct IndicatorPageSettings {
  unsigned id;
  unsigned long help;
  int parametersRequired, textRequired;
};

// Keyword ids (display files) and how the page treats their parameters.
constexpr IndicatorPageSettings kIndicatorPages[] = {
    {156, 28147, 0, 1}, {155, 28147, 0, 1}, {118, 28140, 0, 1}, {107, 28139, 0, 1}, {92, 28137, 0, 1},
    {73, 28132, 0, 1},  {123, 28144, 0, 1}, {62, 28130, 1, 0},  {11, 28128, 1, 0},  {127, 28145, 1, 1},
    {539, 28145, 1, 1},
};

unsigned keywordIdOf(KeywordNode* keyword) { return keyword ? static_cast<unsigned>(keyword->keywordId()) : 0u; }

}  // namespace

namespace kwpages {

PropertiesPage* makeResponseIndicatorPage(IWindow* parent, KeywordNode* keyword) {
  auto* page = new SpinTextKeywordPage(parent, keyword, kIndicatorDigits, kLowestIndicator, kHighestIndicator, 1);
  page->spinLabelId = kIndicatorLabel;
  page->spinParmType = parameterKind(23);
  page->labelId = kTextLabel;
  page->parmType = parameterKind(6);
  page->textLimit = kIndicatorTextLimit;
  page->quoted = 1;
  // The command keys: both optional together, as PAGEUP.
  page->parametersRequired = 0;
  const unsigned id = keywordIdOf(keyword);
  for (const IndicatorPageSettings& s : kIndicatorPages)
    if (s.id == id) {
      page->parametersRequired = s.parametersRequired;
      page->parmRequired = s.textRequired;
      page->setHelpId(s.help);
    }
  page->preparePage();
  return page;
}

PropertiesPage* makeMessageTextPage(IWindow* parent, KeywordNode* keyword) {
  auto* page = new TextNumberKeywordPage(parent, keyword, kIndicatorDigits, kLowestIndicator, kHighestIndicator, 1);
  page->labelId = kTextLabel;
  page->parmType = parameterKind(6);
  page->textLimit = kIndicatorTextLimit;
  page->quoted = 1;
  page->spinLabelId = kIndicatorLabel;
  page->spinParmType = parameterKind(23);
  page->setHelpId(28138);
  page->preparePage();
  return page;
}

PropertiesPage* makeMessageLinePage(IWindow* parent, KeywordNode* keyword) {
  auto* page = new SpinKeywordPage(parent, keyword, 2, 1, 28, 1);
  page->labelId = kMessageLineLabel;
  page->parmType = parameterKind(12);
  page->setHelpId(28146);
  page->preparePage();
  return page;
}

PropertiesPage* makeHelpTitlePage(IWindow* parent, KeywordNode* keyword) {
  auto* page = new TextKeywordPage(parent, keyword);
  page->labelId = kHelpTitleLabel;
  page->parmType = parameterKind(6);
  page->textLimit = 55;
  page->quoted = 1;
  page->setHelpId(28143);
  page->preparePage();
  return page;
}

PropertiesPage* makeDefaultValuePage(IWindow* parent, KeywordNode* keyword) {
  auto* page = new DefaultValueKeywordPage(parent, keyword);
  const bool dftval = keywordIdOf(keyword) == TK_DFTVAL;
  page->labelId = kDefaultValueLabel;
  page->parmType = parameterKind(6);
  page->quoted = 1;
  page->setHelpId(dftval ? 28135 : 28134);
  // The value is as long as its field; without one, as the screen is large.
  unsigned long limit = 0;
  if (anynode* parent = keyword ? keyword->parentNode() : nullptr)
    if (parent->nodeType == NT_FIELD) limit = FieldNode(reinterpret_cast<ND_Field*>(parent)).length();
  if (!limit) {
    if (dftval)
      limit = kDftvalLimit;
    else
      limit = FileNode().primaryDisplaySize() == 0 ? kDefaultValueLimitNarrow : kDefaultValueLimit;
  }
  page->textLimit = static_cast<unsigned short>(limit);
  page->preparePage();
  return page;
}

PropertiesPage* makePositionPage(IWindow* parent, KeywordNode* keyword) {
  auto* page = new POSITION_KeywordPage(parent, keyword);
  page->preparePage();
  return page;
}

tokens valueToken(tokens keyword, const char* name) {
  for (unsigned v = 1; v < 1024; ++v)
    if (const char* known = keywordValueName(keyword, v))
      if (std::string(known) == name) return static_cast<tokens>(v);
  return static_cast<tokens>(0);
}

PropertiesPage* makeTokenBoxesPage(IWindow* parent, KeywordNode* keyword) {
  using Box = TokenBoxesKeywordPage::Box;
  struct Settings {
    unsigned id;
    std::vector<Box> boxes;
    int pairs, columns;
    unsigned long help;
  };
  static const Settings kPages[] = {
      {69,
       {{10419, "BL"}, {10339, "CS"}, {10340, "HI"}, {10343, "RI"}, {10344, "UL"}, {10420, "FE"}, {10421, "LC"},
        {10422, "ME"}, {10929, "MF"}},
       0, 2, 28131},
  };
  const unsigned id = keywordIdOf(keyword);
  for (const Settings& s : kPages)
    if (s.id == id) {
      auto* page = new TokenBoxesKeywordPage(parent, keyword, s.boxes, s.pairs, s.columns);
      page->setHelpId(s.help);
      return page;
    }
  return nullptr;
}

PropertiesPage* makeMenuCancelPage(IWindow* parent, KeywordNode* keyword) {
  return new MNUCNL_KeywordPage(parent, keyword);
}

}  // namespace kwpages

PropertiesPage* kwpages::makeDoubleByteConversionPage(IWindow* parent, KeywordNode* keyword) {
  return new IGCCNV_KeywordPage(parent, keyword);
}

// ---- token check boxes ------------------------------------------------------------

TokenBoxesKeywordPage::TokenBoxesKeywordPage(IWindow* parent, KeywordNode* keyword, std::vector<Box> boxes,
                                             int pairs, int columns)
    : CheckBoxKeywordPage(parent, keyword), given(std::move(boxes)), pairs(pairs) {
  boxCount = static_cast<int>(given.size());
  this->columns = columns;
  for (const Box& b : given) {
    boxTextIds.push_back(b.textId);
    tokenList.push_back(keyword ? kwpages::valueToken(keyword->keywordId(), b.name) : static_cast<tokens>(0));
  }
  preparePage();
  // A box without a resource text shows the token's name.
  for (int i = 0; i < boxCount; ++i)
    if (!box(i)->text().length()) box(i)->setText(IString(given[static_cast<size_t>(i)].name));
}

int TokenBoxesKeywordPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  if (refreshing || isOwnChange() || !keyword || boxes.empty()) return 1;
  refreshing = 1;
  for (int i = 0; i < boxCount; ++i) box(i)->select(tokenOf(i) && keyword->findParameter(tokenOf(i)) != nullptr);
  refreshing = 0;
  return 1;
}

void TokenBoxesKeywordPage::controlSelected(IWindow* control) {
  if (!keyword) return;
  for (int i = 0; i < boxCount; ++i) {
    if (box(i) != control || !tokenOf(i)) continue;
    const tokens token = tokenOf(i);
    const bool on = box(i)->isSelected();
    ND_Parm* present = keyword->findParameter(token);
    if (on && !present) {
      // Of a pair only one stands: the other goes.
      const int partner = i ^ 1;
      if (pairs && partner < boxCount && keyword->findParameter(tokenOf(partner))) {
        keyword->deleteParameter(tokenOf(partner), 0);
        refreshing = 1;
        box(partner)->select(false);
        refreshing = 0;
      }
      keyword->createParameter(token, 0, 0);
    } else if (!on && present) {
      keyword->deleteParameter(token, 0);
    } else {
      return;
    }
    notifyKeywordChange();
    return;
  }
}

// ---- POSITION ----------------------------------------------------------------

POSITION_KeywordPage::POSITION_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : TwoTextKeywordPage(parent, keyword) {
  labelId = 10703;
  parmType = kField;
  textLimit = 10;
  secondLabelId = 10704;
  secondParmType = kField;
  secondTextLimit = 10;
  setHelpId(28149);
}

par_type POSITION_KeywordPage::parameterType(int index) {
  if (ND_Parm* p = keyword ? keyword->findParameter(static_cast<unsigned short>(index)) : nullptr)
    return p->parmType;
  return TwoTextKeywordPage::parameterType(index);
}

par_type POSITION_KeywordPage::parameterTypeFor(const IString& text, int index) {
  if (!text.length()) return TwoTextKeywordPage::parameterType(index);
  for (const char c : std::string(text.c_str(), text.length()))
    if (!(c >= '0' && c <= '9') && c != '.') return kField;
  return kNumber;
}
