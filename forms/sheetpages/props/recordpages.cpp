// The record pages' groups: record spacing.
#include "forms/sheetpages/props/recordpages.h"

#include "forms/formmodel/typedtext.h"
#include "forms/sheetpages/props/pageshared.h"
#include "forms/sheetpages/props/subfilesize.h"

namespace {
constexpr unsigned long kRecordSpacingHelp = 28243;
constexpr int kSpacingKind = 43, kSkippingKind = 44;

// SKIPB and SKIPA go to a line; SPACEB and SPACEA move over lines.
bool skipping(unsigned token) { return token == TK_PRTF_SKIPB || token == TK_PRTF_SKIPA; }
}  // namespace

// ---- record spacing -----------------------------------------------------------

SpacingSkippingGroup::SpacingSkippingGroup(IWindow* parent, AnyNodeWithKeywords& node, unsigned pairs)
    : IMultiCellCanvas(kwWidget::nextWindowId(), parent, parent), node(node) {
  // SKIPB, SPACEB, SPACEA, SKIPA with their labels.
  const std::pair<unsigned, unsigned long> keywords[] = {
      {TK_PRTF_SKIPB, 11069}, {TK_PRTF_SPACEB, 11071}, {TK_PRTF_SPACEA, 11072}, {TK_PRTF_SKIPA, 11070}};
  unsigned long line = 1;
  for (const auto& [token, textId] : keywords) {
    // Skipping goes to a line, spacing moves 0 lines or more: within the
    // printer's page when its length is set, else up to 255.
    const bool skip = skipping(token);
    if (!(pairs & (skip ? skips : spaces))) continue;
    Row row{token, std::make_unique<ICheckBox>(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(textId)),
            std::make_unique<ISpinButton>(kwWidget::nextWindowId(), this, this),
            std::make_unique<IPushButton>(kwWidget::nextWindowId(), this, this, IRectangle(), IString("...")),
            std::make_unique<IEntryField>(kwWidget::nextWindowId(), this, this)};
    const unsigned long pageLength = FileNode(nullptr).printerPageLength();
    row.spin->setRange(skip ? 1 : 0, pageLength > 0 && pageLength < 255 ? static_cast<long>(pageLength) : 255);
    // A keyword switched on moves one line until another count is chosen.
    row.spin->spinTo(1);
    sizeSpin(*row.spin, 3);
    row.conditions->setReadOnly(true);
    row.conditions->setMinimumSize(ISize(12 * row.conditions->font().avgCharWidth() + 10,
                                         row.conditions->font().maxCharHeight() + 10));
    addToCell(row.box.get(), 1, line);
    addToCell(row.spin.get(), 3, line);
    addToCell(row.button.get(), 5, line);
    addToCell(row.conditions.get(), 7, line);
    relay.watch(row.spin.get());
    rows.push_back(std::move(row));
    ++line;
  }
  setColumnWidth(2, 10);
  setColumnWidth(4, 7);
  setColumnWidth(6, 7);
  setColumnWidth(7, 0, true);
  relay.serveOwner(this);
  // The indicators of a keyword there are chosen in their dialog.
  relay.onCommand = [this](unsigned long command) {
    for (Row& row : rows) {
      if (command != row.button->id()) continue;
      if (ND_Keyword* keyword = this->node.findKeyword(static_cast<tokens>(row.token))) {
        KeywordNode node(keyword);
        IndicatorsDialog dialog(this, reinterpret_cast<anynode*>(keyword), node.indicators());
        dialog.showModally();
        showIndicators(row, keyword);
      }
      return 1;
    }
    return 0;
  };
  relay.onSelect = [this](IWindow* control) {
    Row* row = rowOf(control);
    if (!row || updating) return 0;
    row->spin->enable(row->box->isSelected());
    row->button->enable(row->box->isSelected());
    UndoStep step;
    if (row->box->isSelected()) {
      if (!this->node.findKeyword(static_cast<tokens>(row->token)))
        this->node.createKeyword(static_cast<tokens>(row->token), 0, nullptr, 1);
      write(*row);
    } else {
      this->node.deleteKeywords(static_cast<tokens>(row->token));
    }
    return 1;
  };
  relay.onLeave = [this](IWindow* control, Leave) {
    if (Row* row = rowOf(control); row && !updating) write(*row);
  };
  show();
}

SpacingSkippingGroup::~SpacingSkippingGroup() = default;

SpacingSkippingGroup::Row* SpacingSkippingGroup::rowOf(IWindow* control) {
  for (Row& row : rows)
    if (row.box.get() == control || row.spin.get() == control) return &row;
  return nullptr;
}

ICheckBox& SpacingSkippingGroup::present(unsigned token) { return *rowFor(token).box; }

SpacingSkippingGroup::Row& SpacingSkippingGroup::rowFor(unsigned token) {
  for (Row& row : rows)
    if (row.token == token) return row;
  return rows.front();
}

ISpinButton& SpacingSkippingGroup::lines(unsigned token) { return *rowFor(token).spin; }
IPushButton& SpacingSkippingGroup::indicatorsButton(unsigned token) { return *rowFor(token).button; }
IEntryField& SpacingSkippingGroup::indicators(unsigned token) { return *rowFor(token).conditions; }

void SpacingSkippingGroup::showIndicators(Row& row, ND_Keyword* keyword) {
  if (!keyword) {
    row.conditions->setText(IString());
    return;
  }
  // The indicator node lives as long as the keyword node that made it.
  KeywordNode node(keyword);
  auto* set = dynamic_cast<ConditionIndicatorNode*>(node.indicators());
  row.conditions->setText(set ? IString::strip(set->asString()) : IString());
}

void SpacingSkippingGroup::write(Row& row) {
  ND_Keyword* keyword = node.findKeyword(static_cast<tokens>(row.token));
  if (!keyword) return;
  const short value = static_cast<short>(row.spin->value());
  KeywordNode kw(keyword);
  if (keyword->firstParm && keyword->firstParm->parmValue.num16 == value) return;
  // Skipping to a line and spacing over lines are numbers of kinds of
  // their own.
  kw.replaceParameter(value, static_cast<par_type>(skipping(row.token) ? kSkippingKind : kSpacingKind), 1);
}

void SpacingSkippingGroup::show() {
  updating = 1;
  for (Row& row : rows) {
    ND_Keyword* keyword = node.findKeyword(static_cast<tokens>(row.token));
    row.box->select(keyword != nullptr);
    row.spin->enable(keyword != nullptr);
    row.button->enable(keyword != nullptr);
    showIndicators(row, keyword);
    if (keyword && keyword->firstParm) row.spin->spinTo(keyword->firstParm->parmValue.num16);
  }
  updating = 0;
}

void SpacingSkippingGroup::refresh(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  if (id == kFullRefresh) show();
  if (id == kKeywordCreated || id == kKeywordDeleted || id == kKeywordChanged) {
    // Only the four keywords of the group; their records stay while the
    // group shows them (deleted ones are only marked).
    auto* keyword = data ? static_cast<ND_Keyword*>(data->data) : nullptr;
    if (keyword && keyword->token >= TK_PRTF_SKIPA && keyword->token <= TK_PRTF_SPACEB) show();
  }
}

RecordSpacingPage::RecordSpacingPage(IWindow* parent, RecordNode& record)
    : PropertyPage(pageid::recordSpacing, parent), spacing(std::make_unique<SpacingSkippingGroup>(this, record)) {
  addToCell(spacing.get(), 2, 2);
  // A margin round the group, which takes the room the page has.
  for (unsigned long i : {1ul, 2ul, 3ul}) {
    setColumnWidth(i, 7, i == 2);
    setRowHeight(i, 7, i == 2);
  }
  helpId_ = kRecordSpacingHelp;
}

int RecordSpacingPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  spacing->refresh(id, data);
  return 1;
}
