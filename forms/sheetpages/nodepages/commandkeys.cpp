#include "forms/sheetpages/nodepages/commandkeys.h"

#include <string>

#include "forms/formmodel/indicatornodes.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/props/pages.h"
#include "forms/sheetpages/props/pagetexts.h"

namespace {
constexpr unsigned kFirstCA = TK_CA01, kFirstCF = TK_CF01, kKeyCount = 24;
}  // namespace

CommandKeyEditor::CommandKeyEditor(IWindow* parent, AnyNodeWithKeywords* node)
    : IMultiCellCanvas(kwWidget::nextWindowId(), parent, parent),
      node(node),
      keyBox(kwWidget::nextWindowId(), this, this, IRectangle(), "F24"),
      none(noKeyButton, this, this, IRectangle(), kwResourceText(11020, "None")),
      attention(attentionButton, this, this, IRectangle(), kwResourceText(11021, "CA")),
      function(functionButton, this, this, IRectangle(), kwResourceText(11022, "CF")),
      indicatorsBox(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(10878)),
      indicatorsKey(indicatorsButton, this, this, IRectangle(), "..."),
      indicators(kwWidget::nextWindowId(), this, this),
      indicatorSwitch(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(11045)),
      indicatorLabel(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(10720)),
      indicator(kwWidget::nextWindowId(), this, this),
      textSwitch(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(11048)),
      text(kwWidget::nextWindowId(), this, this),
      quote(std::make_unique<kwQuoteConverter>(1)) {
  indicator.setRange(1, 99);
  text.setLimit(50);
  indicators.setReadOnly(true);
  // One canvas of cells: the key kind, the option indicators, then the
  // response indicator and the text.
  addToCell(&keyBox, 1, 1, 5, 4);
  addToCell(&none, 2, 3);
  addToCell(&attention, 3, 3);
  addToCell(&function, 4, 3);
  addToCell(&indicatorsBox, 7, 1, 4, 4);
  addToCell(&indicatorsKey, 8, 3);
  addToCell(&indicators, 9, 3);
  addToCell(&indicatorSwitch, 2, 6, 3);
  addToCell(&indicatorLabel, 2, 7);
  addToCell(&indicator, 3, 7);
  addToCell(&textSwitch, 4, 7);
  addToCell(&text, 5, 7, 5);
  setRowHeight(2, 20);
  setRowHeight(4, 7);
  setColumnWidth(6, 14);
  setColumnWidth(9, defaultCellWidth, true);
  for (IWindow* w : std::initializer_list<IWindow*>{&none, &attention, &function, &indicatorsKey, &indicatorSwitch,
                                                   &indicatorLabel, &indicator, &textSwitch, &text})
    w->disable();
  ISelectHandler::handleEventsFor(&indicatorSwitch);
  ISelectHandler::handleEventsFor(&textSwitch);
  ICommandHandler::handleEventsFor(this);
  IEditHandler::handleEventsFor(&indicator);
  IEditHandler::handleEventsFor(&text);
}

CommandKeyEditor::~CommandKeyEditor() {
  ISelectHandler::stopHandlingEventsFor(&indicatorSwitch);
  ISelectHandler::stopHandlingEventsFor(&textSwitch);
  ICommandHandler::stopHandlingEventsFor(this);
  IEditHandler::stopHandlingEventsFor(&indicator);
  IEditHandler::stopHandlingEventsFor(&text);
}

IPushButton& CommandKeyEditor::keyButton(unsigned long id) {
  return id == attentionButton ? attention : id == functionButton ? function : none;
}

ND_Keyword* CommandKeyEditor::keyKeyword() const {
  if (keyIndex < 0 || !node) return nullptr;
  if (ND_Keyword* k = node->findKeyword(static_cast<tokens>(kFirstCA + keyIndex))) return k;
  return node->findKeyword(static_cast<tokens>(kFirstCF + keyIndex));
}

ND_Keyword* CommandKeyEditor::createKeyword(tokens id) {
  ND_Keyword* created = node->createKeyword(id, 0, nullptr, 1);
  if (!created) return nullptr;
  KeywordNode keyword(created);
  if (indicatorSwitch.isSelected()) keyword.createParameter(PAR_RESPONSE_IND, static_cast<short>(indicator.value()), 0);
  if (indicatorSwitch.isSelected() && textSwitch.isSelected()) {
    IString source = text.text();
    quote->toSource(source);
    keyword.createParameter(PAR_CHAR_LITERAL, source.c_str(), 0);
  }
  return created;
}

void CommandKeyEditor::showKey(int index) {
  if (index < 0 || index >= static_cast<int>(kKeyCount)) return;
  refreshing = 1;
  keyIndex = index;
  for (IWindow* w : std::initializer_list<IWindow*>{&none, &attention, &function}) w->enable();
  const int number = index + 1;
  keyBox.setText(IString(std::string("F") + (number < 10 ? "0" : "") + std::to_string(number)));
  ND_Keyword* k = keyKeyword();
  kind = !k ? 0 : k->token < kFirstCF ? 1 : 2;
  int shown = number;
  bool hasText = false;
  indicators.setText("");
  if (k) {
    KeywordNode keyword(k);
    if (k->firstParm) {
      ND_Parm* ind = keyword.findParameterOfKind(PAR_RESPONSE_IND);
      if (!ind) ind = keyword.createParameter(PAR_RESPONSE_IND, static_cast<short>(indicator.value()), 0);
      if (ind) shown = ind->parmValue.num16;
      if (ND_Parm* t = keyword.findParameterOfKind(PAR_CHAR_LITERAL)) {
        IString display(parameterText(t));
        quote->toDisplay(display);
        text.setText(display);
        hasText = true;
      }
    }
    if (auto* set = dynamic_cast<ConditionIndicatorNode*>(keyword.indicators()))
      indicators.setText(IString::strip(set->asString()));
  }
  indicator.spinTo(shown);
  if (!hasText) text.setText("");
  const bool params = k && k->firstParm;
  indicatorSwitch.enable(k != nullptr);
  indicatorSwitch.select(params);
  indicatorLabel.enable(params);
  indicator.enable(params);
  textSwitch.enable(params);
  textSwitch.select(hasText);
  text.enable(hasText);
  indicatorsKey.enable(k != nullptr);
  refreshing = 0;
}

bool CommandKeyEditor::selected(IControlEvent& event) {
  if (refreshing) return false;
  ND_Keyword* k = keyKeyword();
  IWindow* w = event.controlWindow();
  if (!k || (w != &indicatorSwitch && w != &textSwitch)) return false;
  KeywordNode keyword(k);
  if (w == &indicatorSwitch) {
    const bool on = indicatorSwitch.isSelected();
    indicator.enable(on);
    indicatorLabel.enable(on);
    textSwitch.enable(on);
    ND_Parm* ind = keyword.findParameterOfKind(PAR_RESPONSE_IND);
    if (on && !ind) keyword.createParameter(PAR_RESPONSE_IND, static_cast<short>(indicator.value()), 0);
    if (!on && ind) keyword.deleteParameter(ind, 1);
  }
  const bool withText = indicatorSwitch.isSelected() && textSwitch.isSelected();
  text.enable(withText);
  ND_Parm* t = keyword.findParameterOfKind(PAR_CHAR_LITERAL);
  if (withText && !t) {
    IString source = text.text();
    quote->toSource(source);
    keyword.createParameter(PAR_CHAR_LITERAL, source.c_str(), 0);
  } else if (!withText && t) {
    keyword.deleteParameter(t, 1);
  }
  keyword.notifyWithData(changeid::kKeywordChanged, k, 1);
  return false;
}

bool CommandKeyEditor::command(ICommandEvent& event) {
  const unsigned long id = event.commandId();
  if (id == indicatorsButton) {
    if (ND_Keyword* k = keyKeyword()) {
      KeywordNode keyword(k);
      IndicatorsDialog dialog(this, reinterpret_cast<anynode*>(k), keyword.indicators());
      dialog.showModally();
      showKey(keyIndex);
    }
    return true;
  }
  if (id != noKeyButton && id != attentionButton && id != functionButton) return false;
  if (keyIndex < 0) return true;
  const int wanted = id == noKeyButton ? 0 : id == attentionButton ? 1 : 2;
  if (wanted != kind) {
    // The key's keyword is made again as the other kind, with the values shown.
    if (ND_Keyword* k = keyKeyword()) node->deleteKeyword(k, nullptr);
    if (wanted) {
      if (!indicatorSwitch.isEnabled()) indicatorSwitch.select();
      createKeyword(static_cast<tokens>((wanted == 1 ? kFirstCA : kFirstCF) + keyIndex));
    }
  }
  showKey(keyIndex);
  return true;
}

void CommandKeyEditor::writeText() {
  ND_Keyword* k = keyKeyword();
  if (!k) return;
  KeywordNode keyword(k);
  if (indicatorSwitch.isSelected())
    if (ND_Parm* ind = keyword.findParameterOfKind(PAR_RESPONSE_IND))
      keyword.replaceParameter(ind, static_cast<short>(indicator.value()), 0);
  if (textSwitch.isSelected())
    if (ND_Parm* t = keyword.findParameterOfKind(PAR_CHAR_LITERAL)) {
      IString source = text.text();
      quote->toSource(source);
      keyword.replaceParameter(t, source.c_str(), 0);
    }
  keyword.notifyWithData(changeid::kKeywordChanged, k, 1);
}

bool CommandKeyEditor::edit(IControlEvent&) {
  if (!refreshing) writeText();
  return false;
}
