/*
 * Builds the page of a constant on one grid of rows and keeps it in step with the model. The
 * constructor decides once whether the constant is a page number, and that choice sets the rows,
 * the help and what a refresh does later. The option indicators reach their keyword through a
 * wrapper node handed to a component, so the wrapper is renewed whenever the constant's PAGNBR
 * keyword is another one. refreshPage passes a change on to the position, the description or the
 * indicators, according to its id and the keyword it carries.
 */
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
constexpr unsigned long kConditionLabel = 11008, kConstantHelp = 28061, kPageNumberHelp = 28244;
// The row of the PAGNBR keyword's option indicators, and its button (a
// tool-bar button of that bitmap).
constexpr unsigned long kConditionRow = 8, kConditionButtonId = 338;
constexpr MNotifier::ChangeId kPositionA = 1057, kPositionB = 1058;
constexpr tokens kPagnbr = static_cast<tokens>(545);
constexpr unsigned kFirstSpacing = 552, kLastSpacing = 555;  // SKIPA, SKIPB, SPACEA, SPACEB
}  // namespace

// The indicators' GUI is built from the component, the field and the button, so these three must
// stay declared before it in the class: members are initialized in declaration order.
ConstantFieldPage::ConstantFieldPage(IWindow* parent, FieldNode* constant, unsigned long id)
    : PropertyPage(id, parent),
      constant(constant),
      position(std::make_unique<FieldPositionGroup>(this, *constant)),
      conditionLabel(kwWidget::nextWindowId(), this, this, IRectangle(), IString()),
      indicatorsComponent(std::make_unique<kwInertParameterComponent>(nullptr)),
      conditionField(new kwTextControl(this, 4, kConditionRow)),
      conditionButton(new kwPushButton(kConditionButtonId, this, 3, kConditionRow)),
      indicators(new kwIndicatorsGui(indicatorsComponent.get(), conditionField, conditionButton)) {
  indicatorsComponent->add(indicators);
  setFlyOverHelpText(*conditionButton->control(), indicatorsFlyOverText);
  // Rows 2 to 4 carry the subclasses' controls; the position comes below.
  for (unsigned long row : {1ul, 5ul, 7ul}) setRowHeight(row, 7);
  for (unsigned long row : {2ul, 3ul, 4ul}) setRowHeight(row, 0);
  addToCell(position.get(), 2, 6, 3);
  // The description takes the next free row: row 8 for an ordinary constant, row 10 for a page
  // number, whose indicators fill row 8 with a gap in row 9.
  unsigned long next = kConditionRow;
  // The page number of a printer file: a constant of that kind, or one that
  // the scanner left as a plain constant carrying the PAGNBR keyword.
  const bool pageNumber = reinterpret_cast<ND_Field*>(constant->pnode())->fieldKind == FT_PAGNBR_CONSTANT ||
                          (DDSModel::ddsType() == DDS_PRTF && constant->findKeyword(kPagnbr));
  showsPageNumber = pageNumber;
  if (pageNumber) {
    kwShowReadOnly(conditionField->control());
    conditionLabel.setText(pageText(kConditionLabel));
    addToCell(&conditionLabel, 2, kConditionRow);
    bindPageNumber();
    indicators->place();
    setRowHeight(kConditionRow + 1, 7);
    next = kConditionRow + 2;
  } else {
    // The indicator controls exist for every constant, as the initializer list makes them; here
    // they get no cell and are hidden.
    conditionLabel.hide();
    for (kwWidget* w : indicators->items()) w->setVisible(0);
  }
  lastGroup = std::make_unique<DescriptionGroup>(this, constant, 0);
  addToCell(lastGroup.get(), 2, next, 3);
  setRowHeight(next + 1, 7);
  setColumnWidth(1, 7, true);
  setColumnWidth(3, 7);
  setColumnWidth(5, 7);
  helpId_ = pageNumber ? kPageNumberHelp : kConstantHelp;
}

// Defined here because the header only forward-declares the types its unique_ptr members delete.
ConstantFieldPage::~ConstantFieldPage() = default;

IEntryField& ConstantFieldPage::indicatorsEntry() { return *conditionField->entry(); }

void ConstantFieldPage::bindPageNumber() {
  ND_Keyword* pagnbr = constant->findKeyword(kPagnbr);
  // The same keyword keeps its wrapper; with no keyword the component is given null.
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
    // The node type is tested first, since only a keyword node may be read as ND_Keyword. Tokens
    // 552 to 555 refresh the position.
    const unsigned token = reinterpret_cast<ND_Keyword*>(data->data)->token;
    if (token >= kFirstSpacing && token <= kLastSpacing) position->refresh(id);
  }
  if (showsPageNumber) {
    // Bound before the refresh, so that the indicators show the keyword the constant has now.
    bindPageNumber();
    indicators->refresh(nullptr, 0);
  }
  return true;
}
