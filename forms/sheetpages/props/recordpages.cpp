// The record pages' groups: command keys and record spacing.
#include "forms/sheetpages/props/recordpages.h"

#include "forms/formmodel/typedtext.h"
#include "forms/sheetpages/props/pageshared.h"
#include "forms/sheetpages/props/subfilesize.h"

// ---- command keys -------------------------------------------------------------

namespace {

constexpr unsigned kFirstCA = TK_CA01, kFirstCF = TK_CA01 + 24;
constexpr unsigned long kRecordSpacingHelp = 28243;

// The first live keyword of a token on a node.
ND_Keyword* liveKeyword(AnyNode& node, unsigned token) {
  for (void* k = QryFirst(node.pnode(), NT_KEYWORD); k; k = QryNxt(k)) {
    auto* keyword = static_cast<ND_Keyword*>(k);
    if (keyword->token == token && !(keyword->nodeFlags & ND_DROPPED)) return keyword;
  }
  return nullptr;
}

// A text parameter as the source writes it: between apostrophes (the
// model gives the text inside them, apostrophes still doubled).
IString quotedText(KeywordNode& keyword, ND_Parm* text) {
  return IString("'") + keyword.parameterAsString(text, nullptr) + "'";
}

}  // namespace

CommandKeyGroup::CommandKeyGroup(IWindow* parent, AnyNode& node)
    : IMultiCellCanvas(kwWidget::nextWindowId(), parent, parent),
      node(node),
      owner(dynamic_cast<AnyNodeWithKeywords*>(&node)),
      caButton(kwWidget::nextWindowId(), this, this, IRectangle(), IString("CA")),
      cfButton(kwWidget::nextWindowId(), this, this, IRectangle(), IString("CF")),
      indicatorSpin(kwWidget::nextWindowId(), this, this),
      textCheck(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kTextLabel)),
      textEntry(kwWidget::nextWindowId(), this, this) {
  addToCell(&caButton, 1, 1);
  addToCell(&cfButton, 2, 1);
  addLabel(*this, labels, pageText(11509), 1, 2);
  indicatorSpin.setRange(1, 99);
  sizeSpin(indicatorSpin, 2);
  addToCell(&indicatorSpin, 2, 2);
  addToCell(&textCheck, 1, 3, 2, 1);
  textEntry.setLimit(50);
  textEntry.setMinimumSize(ISize(220, textEntry.font().maxCharHeight() + 10));
  addToCell(&textEntry, 1, 4, 3, 1);
  // The text as the source holds it: quoted, apostrophes doubled.
  textConverter = std::make_unique<kwQuoteConverter>(1);
  textConverter->append(new kwApostropheConverter);
  relay.watch(&indicatorSpin);
  relay.watch(&textEntry);
  relay.serveOwner(this);
  relay.onLeave = [this](IWindow* control, Leave) {
    if (updating) return;
    if (control == &indicatorSpin) writeIndicator();
    if (control == &textEntry) writeText();
  };
  relay.onSelect = [this](IWindow* control) {
    if (updating) return 0;
    const auto ca = static_cast<tokens>(kFirstCA + keyIndex), cf = static_cast<tokens>(kFirstCF + keyIndex);
    if (control == &caButton && caButton.isSelected()) chooseKeyword(ca, cf);
    else if (control == &cfButton && cfButton.isSelected()) chooseKeyword(cf, ca);
    else if (control == &textCheck) {
      textEntry.setReadOnly(!textCheck.isSelected());
      if (!textCheck.isSelected())
        if (ND_Keyword* keyword = keyKeyword()) KeywordNode(keyword).deleteParameterOfKind(PAR_CHAR_LITERAL, 1);
    } else {
      return 0;
    }
    return 1;
  };
  showKey(0);
}

CommandKeyGroup::~CommandKeyGroup() = default;

ND_Keyword* CommandKeyGroup::keyKeyword() {
  if (ND_Keyword* ca = liveKeyword(node, kFirstCA + static_cast<unsigned>(keyIndex))) return ca;
  return liveKeyword(node, kFirstCF + static_cast<unsigned>(keyIndex));
}

ND_Keyword* CommandKeyGroup::chooseKeyword(tokens keep, tokens drop) {
  if (ND_Keyword* kept = liveKeyword(node, keep)) return kept;
  if (!owner) return nullptr;
  ND_Keyword* made = nullptr;
  {
    UndoStep step;
    made = owner->createKeyword(keep, 0, nullptr, 1);
    if (ND_Keyword* dropped = liveKeyword(node, drop)) {
      // The key keeps its response indicator and text.
      KeywordNode before(dropped);
      ND_Parm* indicatorParm = before.findParameterOfKind(PAR_RESPONSE_IND);
      ND_Parm* textParm = before.findParameterOfKind(PAR_CHAR_LITERAL);
      if (made && indicatorParm)
        KeywordNode(made).replaceParameter(static_cast<short>(indicatorParm->parmValue.num16), PAR_RESPONSE_IND, 0);
      if (made && textParm)
        KeywordNode(made).replaceParameter(quotedText(before, textParm).c_str(), PAR_CHAR_LITERAL, 1);
      owner->deleteKeywords(drop);
    }
  }
  indicatorSpin.enable();
  textCheck.enable();
  textEntry.setReadOnly(!textCheck.isSelected());
  return made;
}

void CommandKeyGroup::writeIndicator() {
  ND_Keyword* keyword = keyKeyword();
  if (!keyword) return;
  const long value = indicatorSpin.value();
  KeywordNode kw(keyword);
  ND_Parm* shown = kw.findParameterOfKind(PAR_RESPONSE_IND);
  if (shown && shown->parmValue.num16 == value) return;
  kw.replaceParameter(static_cast<short>(value), PAR_RESPONSE_IND, 1);
}

void CommandKeyGroup::writeText() {
  ND_Keyword* keyword = keyKeyword();
  if (!keyword || !textCheck.isSelected()) return;
  IString typed = textEntry.text();
  textConverter->toSource(typed);
  // Double-byte characters go back between the records' shift markers.
  typed = IString(doubleByteRunsForRecords(typed.str()));
  KeywordNode kw(keyword);
  ND_Parm* shown = kw.findParameterOfKind(PAR_CHAR_LITERAL);
  if (shown && quotedText(kw, shown) == typed) return;
  kw.replaceParameter(typed.c_str(), PAR_CHAR_LITERAL, 1);
}

void CommandKeyGroup::showKey(int index) {
  updating = 1;
  // Shown again for the same key (a change came back from the model): a
  // text the user allowed but has not typed yet stays allowed.
  const bool textWanted = index == keyIndex && textCheck.isSelected();
  keyIndex = index;
  ND_Keyword* keyword = keyKeyword();
  const bool isCA = keyword && keyword->token == kFirstCA + static_cast<unsigned>(index);
  caButton.select(keyword && isCA);
  cfButton.select(keyword && !isCA);
  indicatorSpin.enable(keyword != nullptr);
  textCheck.enable(keyword != nullptr);
  ND_Parm* indicatorParm = keyword ? KeywordNode(keyword).findParameterOfKind(PAR_RESPONSE_IND) : nullptr;
  ND_Parm* textParm = keyword ? KeywordNode(keyword).findParameterOfKind(PAR_CHAR_LITERAL) : nullptr;
  indicatorSpin.spinTo(indicatorParm ? indicatorParm->parmValue.num16 : index + 1);
  const bool allowed = textParm != nullptr || (keyword && textWanted);
  textCheck.select(allowed);
  // The records' code page as its characters, a double-byte run's too.
  IString shown =
      textParm ? IString(textForWindows(KeywordNode(keyword).parameterAsString(textParm, nullptr).str())) : IString();
  textConverter->toDisplay(shown);
  if (textParm || !textWanted) textEntry.setText(shown);
  textEntry.setReadOnly(!allowed);
  updating = 0;
}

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
    const bool skip = token == TK_PRTF_SKIPB || token == TK_PRTF_SKIPA;
    if (!(pairs & (skip ? skips : spaces))) continue;
    Row row{token, std::make_unique<ICheckBox>(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(textId)),
            std::make_unique<ISpinButton>(kwWidget::nextWindowId(), this, this),
            std::make_unique<IPushButton>(kwWidget::nextWindowId(), this, this, IRectangle(), IString("...")),
            std::make_unique<IEntryField>(kwWidget::nextWindowId(), this, this)};
    const unsigned long pageLength = FileNode(nullptr).printerPageLength();
    row.spin->setRange(skip ? 1 : 0, pageLength > 0 && pageLength < 255 ? static_cast<long>(pageLength) : 255);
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
  kw.replaceParameter(value, keyword->firstParm ? keyword->firstParm->parmType : static_cast<par_type>(PAR_NUMBER), 1);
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
