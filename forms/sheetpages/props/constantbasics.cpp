#include "forms/sheetpages/props/constantbasics.h"

#include "forms/sheetpages/kit/widgets.h"

#include "forms/formmodel/indicatornodes.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formshell/formshell.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/paramguis/keywordcomponents.h"
#include "forms/sheetpages/props/indicatorsgui.h"
#include "forms/sheetpages/props/pages.h"
#include "forms/sheetpages/props/pagetexts.h"
#include "forms/sheetpages/props/textguicanvas.h"

namespace {
constexpr unsigned long kIndicatorsLabel = 10298, kConstantHelp = 28061, kPageNumberHelp = 28244;
constexpr MNotifier::ChangeId kPositionA = 1057, kPositionB = 1058;
constexpr tokens kPagnbr = static_cast<tokens>(545);
constexpr unsigned kFirstSpacing = 552, kLastSpacing = 555;  // SKIPA, SKIPB, SPACEA, SPACEB
}  // namespace

ConstantFieldPage::ConstantFieldPage(IWindow* parent, FieldNode* constant, unsigned long id, unsigned long top)
    : PropertyPage(id, parent),
      constant(constant),
      position(std::make_unique<FieldPositionGroup>(this, *constant)),
      lastGroup(std::make_unique<DescriptionGroup>(this, constant, 0)),
      conditionLabel(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kIndicatorsLabel)),
      indicatorsComponent(std::make_unique<kwInertParameterComponent>(nullptr)),
      conditionField(new kwTextControl(this, 4, top + 4)),
      conditionButton(new kwPushButton(IString("..."), this, 6, top + 4)),
      indicators(new kwIndicatorsGui(indicatorsComponent.get(), conditionField, conditionButton)) {
  indicatorsComponent->add(indicators);
  setFlyOverText(*conditionButton->control(), indicatorsFlyOverText);
  addToCell(position.get(), 2, top, 5);
  addToCell(lastGroup.get(), 2, top + 2, 6);
  // The page number of a printer file: a constant of that kind, or one that
  // the scanner left as a plain constant carrying the PAGNBR keyword.
  const bool pageNumber = reinterpret_cast<ND_Field*>(constant->pnode())->fieldKind == FT_PAGNBR_CONSTANT ||
                          (DDSModel::ddsType() == DDS_PRTF && constant->findKeyword(kPagnbr));
  showsPageNumber = pageNumber;
  if (pageNumber) {
    addToCell(&conditionLabel, 2, top + 4);
    bindPageNumber();
    indicators->place();
  } else {
    conditionLabel.hide();
    for (kwWidget* w : indicators->items()) w->setVisible(0);
  }
  setColumnWidth(1, 7);
  setColumnWidth(3, 7);
  setColumnWidth(5, 7);
  setColumnWidth(7, defaultCellWidth, true);
  setRowHeight(1, 7);
  setRowHeight(top + 1, 7);
  setRowHeight(top + 3, 7);
  // The space left below the last row, so that the groups keep their size.
  setRowHeight(top + 5, 1, true);
  helpId_ = pageNumber ? kPageNumberHelp : kConstantHelp;
}

ConstantFieldPage::~ConstantFieldPage() = default;

IEntryField& ConstantFieldPage::indicatorsEntry() { return *conditionField->entry(); }

void ConstantFieldPage::bindPageNumber() {
  ND_Keyword* pagnbr = constant->findKeyword(kPagnbr);
  if (pageNumberKeyword && static_cast<ND_Keyword*>(*pageNumberKeyword) == pagnbr) return;
  pageNumberKeyword = pagnbr ? std::make_unique<KeywordNode>(pagnbr) : nullptr;
  indicatorsComponent->setKeyword(pageNumberKeyword.get());
}

void ConstantFieldPage::placeGuis() { lastGroup->placeGuis(); }

int ConstantFieldPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  Guard guard(refreshing);
  if (id == kShowEveryValue) lastGroup->refresh();
  if (id == kShowEveryValue || id == kPositionA || id == kPositionB) position->refresh(id);
  if (DDSModel::ddsType() == DDS_PRTF && id >= changeid::kKeywordBack && id <= changeid::kKeywordChanged && data &&
      data->data && static_cast<anynode*>(data->data)->nodeType == NT_KEYWORD) {
    const unsigned token = reinterpret_cast<ND_Keyword*>(data->data)->token;
    if (token >= kFirstSpacing && token <= kLastSpacing) position->refresh(id);
  }
  if (showsPageNumber) {
    bindPageNumber();
    indicators->refresh(nullptr, 0);
  }
  return true;
}
