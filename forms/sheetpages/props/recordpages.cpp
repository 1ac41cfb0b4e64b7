// The record pages' groups: record spacing.
#include "forms/sheetpages/props/recordpages.h"

#include "forms/formmodel/typedtext.h"
#include "forms/sheetpages/props/pageshared.h"
#include "forms/sheetpages/props/subfilesize.h"

namespace {
constexpr unsigned long kRecordSpacingHelp = 28243;
constexpr unsigned long kIndicatorsButton = 338;
constexpr int kSpacingKind = 43, kSkippingKind = 44;

// SKIPB and SKIPA go to a line; SPACEB and SPACEA move over lines.
bool skipping(unsigned token) { return token == TK_PRTF_SKIPB || token == TK_PRTF_SKIPA; }

// A keyword's row: its keyword, label and fly-over text, in the order the
// rows are shown.
struct RowKind {
  unsigned token;
  unsigned long text, flyOver;
};
constexpr RowKind kRowKinds[] = {{TK_PRTF_SKIPB, 11069, 10935},
                                 {TK_PRTF_SPACEB, 11071, 10937},
                                 {TK_PRTF_SPACEA, 11072, 10938},
                                 {TK_PRTF_SKIPA, 11070, 10936}};
}  // namespace

// ---- record spacing -----------------------------------------------------------

SpacingSkippingGroup::SpacingSkippingGroup(IWindow* parent, AnyNodeWithKeywords& node, unsigned pairs)
    : IMultiCellCanvas(kwWidget::nextWindowId(), parent, parent), node(node) {
  unsigned long line = 1;
  for (const RowKind& kind : kRowKinds) {
    // Skipping goes to a line, spacing moves 0 lines or more: within the
    // printer's page when its length is set, else up to 255.
    const bool skip = skipping(kind.token);
    if (!(pairs & (skip ? skips : spaces))) continue;
    const unsigned long pageLength = FileNode(nullptr).printerPageLength();
    const long upper = pageLength > 0 && pageLength < 255 ? static_cast<long>(pageLength) : 255;
    // A keyword switched on moves one line until another count is chosen;
    // a count typed beyond the limits is named (24025) and marked.
    Row row{kind.token,
            std::make_unique<kwCheckBox>(pageText(kind.text), static_cast<long>(kind.token), this, 1,
                                         static_cast<uint32_t>(line)),
            std::make_unique<PageSpinButton>(kwWidget::nextWindowId(), this, 3, skip ? 1 : 0, upper, 1),
            std::make_unique<kwPushButton>(kwWidget::nextWindowId(), this, 5, static_cast<uint32_t>(line)),
            std::make_unique<kwTextControl>(this, 7, static_cast<uint32_t>(line), 1, 1, true)};
    row.box->setFlyOverHelpId(kind.flyOver);
    auto* button = static_cast<IPushButton*>(row.button->control());
    button->setBitmap(IResourceId(kIndicatorsButton, designerResources()));
    row.button->setFlyOverHelpId(PropertyPage::indicatorsFlyOverText);
    // Twelve characters wide, as many as the indicators of a keyword take.
    row.conditions->setWidth(12, 0);
    row.box->placeInCanvas();
    addToCell(row.spin.get(), 3, line);
    row.button->placeInCanvas();
    row.conditions->placeInCanvas();
    relay.watch(row.spin.get());
    rows.push_back(std::move(row));
    ++line;
  }
  setRowHeight(line, 7);
  setColumnWidth(2, 10);
  setColumnWidth(4, 7);
  setColumnWidth(6, 7);
  setColumnWidth(7, 0, true);
  relay.serveOwner(this);
  // The indicators of a keyword there are chosen in their dialog.
  relay.onCommand = [this](unsigned long command) {
    for (Row& row : rows) {
      if (command != row.button->commandId()) continue;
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
    const bool on = row->box->isSelected() != 0;
    row->spin->enable(on);
    row->button->control()->enable(on);
    UndoStep step;
    if (on) {
      // A count refused before the switch went off is not the new
      // keyword's: it starts at one line.
      if (!row->spin->isInRange()) {
        row->spin->spinTo(1);
        row->spin->checkRange();
      }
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
    if (row.box->control() == control || row.spin.get() == control) return &row;
  return nullptr;
}

SpacingSkippingGroup::Row* SpacingSkippingGroup::rowFor(unsigned token) {
  for (Row& row : rows)
    if (row.token == token) return &row;
  return nullptr;
}

ICheckBox* SpacingSkippingGroup::present(unsigned token) {
  Row* row = rowFor(token);
  return row ? row->box->box() : nullptr;
}

ISpinButton* SpacingSkippingGroup::lines(unsigned token) {
  Row* row = rowFor(token);
  return row ? row->spin.get() : nullptr;
}

IPushButton* SpacingSkippingGroup::indicatorsButton(unsigned token) {
  Row* row = rowFor(token);
  return row ? static_cast<IPushButton*>(row->button->control()) : nullptr;
}

IEntryField* SpacingSkippingGroup::indicators(unsigned token) {
  Row* row = rowFor(token);
  return row ? row->conditions->entry() : nullptr;
}

void SpacingSkippingGroup::showIndicators(Row& row, ND_Keyword* keyword) {
  IEntryField& shown = *row.conditions->entry();
  if (!keyword) {
    shown.setText(IString());
    return;
  }
  // The indicator node lives as long as the keyword node that made it.
  KeywordNode node(keyword);
  auto* set = dynamic_cast<ConditionIndicatorNode*>(node.indicators());
  shown.setText(set ? IString::strip(set->asString()) : IString());
}

void SpacingSkippingGroup::write(Row& row) {
  ND_Keyword* keyword = node.findKeyword(static_cast<tokens>(row.token));
  // A count beyond the limits stays on the page, named, and the keyword
  // keeps the count it has.
  if (!keyword || !row.spin->isInRange()) return;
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
    row.box->box()->select(keyword != nullptr);
    row.spin->enable(keyword != nullptr);
    row.button->control()->enable(keyword != nullptr);
    showIndicators(row, keyword);
    // A count the source gives beyond the limits is shown as it is, marked.
    if (keyword && keyword->firstParm) {
      row.spin->spinTo(keyword->firstParm->parmValue.num16);
      kwShowErrorLook(row.spin.get(), row.spin->isInRange() ? 1 : 0);
    }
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
