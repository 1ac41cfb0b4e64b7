/*
 * Edits the CA or CF keyword of one function key at a time, straight in the node. showKey picks
 * the key by index and fills the controls from its keyword; the buttons, switches and entries then
 * write back through command, selected and the relay, each finding the keyword again through
 * keyKeyword. A button press ends in showKey, so the controls are reloaded from the node. The
 * refreshing flag, set while showKey fills the controls, stops those changes from being written as
 * the user's edits. Until showKey has had a valid index, the controls stay disabled.
 */
#include "forms/sheetpages/nodepages/commandkeys.h"

#include <string>

#include "forms/formmodel/indicatornodes.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/typedtext.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/props/pages.h"
#include "forms/sheetpages/props/pagetexts.h"

namespace {
// The CA tokens must form one run of 24 that lies below the CF run: caOf and cfOf add an index to
// the first token, and showKey tells the kinds apart by comparing with kFirstCF.
constexpr unsigned kFirstCA = TK_CA01, kFirstCF = TK_CF01, kKeyCount = 24;

// Indexes count from 0, so index 4 is key 5: with CA01 at 14 and CF01 at 38, it gives 18 here and
// 42 from cfOf.
tokens caOf(int index) { return static_cast<tokens>(kFirstCA + static_cast<unsigned>(index)); }
tokens cfOf(int index) { return static_cast<tokens>(kFirstCF + static_cast<unsigned>(index)); }

// A group box framing a row of controls in the canvas: the title's row,
// gaps above and below the row, a first column of `lead` pixels that takes
// the room left and a gap after the last control.
void framedRow(IMultiCellCanvas& canvas, IGroupBox& box, std::initializer_list<IWindow*> row, unsigned long lead) {
  // Two columns more than controls: three buttons give last = 5, with the buttons in columns 2 to
  // 4 of row 3, the lead in column 1 and the gap in column 5. The box spans all of these and rows
  // 1 to 4.
  const auto last = static_cast<unsigned long>(row.size()) + 2;
  canvas.addToCell(&box, 1, 1, last, 4);
  unsigned long column = 2;
  for (IWindow* w : row) canvas.addToCell(w, column++, 3);
  canvas.setRowHeight(1, static_cast<unsigned long>(box.font().maxCharHeight()));
  canvas.setRowHeight(2, 7);
  canvas.setRowHeight(4, 7);
  canvas.setColumnWidth(1, lead, true);
  canvas.setColumnWidth(last, 7);
}
}  // namespace

CommandKeyEditor::CommandKeyEditor(IWindow* parent, AnyNodeWithKeywords* node)
    : IMultiCellCanvas(kwWidget::nextWindowId(), parent, parent),
      node(node),
      keyCanvas(kwWidget::nextWindowId(), this, this),
      keyBox(kwWidget::nextWindowId(), &keyCanvas, &keyCanvas, IRectangle(), "F24"),
      none(noKeyButton, &keyCanvas, this, 0, kwResourceText(noKeyText, "None")),
      attention(attentionButton, &keyCanvas, this, 0, kwResourceText(attentionText, "CA")),
      function(functionButton, &keyCanvas, this, 0, kwResourceText(functionText, "CF")),
      secondCanvas(kwWidget::nextWindowId(), this, this),
      indicatorsBox(kwWidget::nextWindowId(), &secondCanvas, &secondCanvas, IRectangle(), pageText(10878)),
      indicatorsKey(indicatorsButton, &secondCanvas, this, IRectangle(), "..."),
      indicators(kwWidget::nextWindowId(), &secondCanvas, &secondCanvas),
      parameterCanvas(kwWidget::nextWindowId(), this, this),
      parameterBox(kwWidget::nextWindowId(), &parameterCanvas, &parameterCanvas),
      indicatorSwitch(kwWidget::nextWindowId(), &parameterCanvas, this, IRectangle(), pageText(11045)),
      rowCanvas(kwWidget::nextWindowId(), &parameterCanvas, this),
      indicatorLabel(kwWidget::nextWindowId(), &rowCanvas, &rowCanvas, IRectangle(), pageText(10720)),
      indicator(kwWidget::nextWindowId(), &rowCanvas, this),
      textSwitch(kwWidget::nextWindowId(), &rowCanvas, this, IRectangle(), pageText(11048)),
      text(kwWidget::nextWindowId(), &rowCanvas, this),
      quote(std::make_unique<kwQuoteConverter>(1)) {
  quote->append(new kwApostropheConverter);
  indicator.setRange(1, 99);
  indicator.setMinimumSize(ISize(2 * 10 + 40, indicator.font().maxCharHeight() + 10));
  text.setLimit(50);
  text.setMinimumSize(ISize(220, text.font().maxCharHeight() + 10));
  indicators.setReadOnly(true);
  kwShowReadOnly(&indicators);
  indicators.setMinimumSize(ISize(12 * indicators.font().avgCharWidth() + 10, indicators.font().maxCharHeight() + 10));
  // The key's kind: its name framing the three buttons; the keyword's
  // option indicators, chosen in their dialog.
  framedRow(keyCanvas, keyBox, {&none, &attention, &function}, 14);
  addToCell(&keyCanvas, 1, 1);
  framedRow(secondCanvas, indicatorsBox, {&indicatorsKey, &indicators}, 21);
  addToCell(&secondCanvas, 3, 1);
  setColumnWidth(2, 14);
  // The response indicator and the text, each given or not.
  rowCanvas.addToCell(&indicatorLabel, 2, 2);
  rowCanvas.addToCell(&indicator, 4, 2);
  rowCanvas.addToCell(&textSwitch, 6, 2);
  rowCanvas.addToCell(&text, 7, 2);
  rowCanvas.setRowHeight(1, 0, true);
  rowCanvas.setColumnWidth(3, 7);
  rowCanvas.setColumnWidth(5, 14);
  parameterCanvas.addToCell(&parameterBox, 1, 1, 4, 4);
  parameterCanvas.addToCell(&indicatorSwitch, 2, 2);
  parameterCanvas.addToCell(&rowCanvas, 2, 3, 2, 1);
  parameterCanvas.setRowHeight(2, 7);
  parameterCanvas.setRowHeight(4, 7);
  parameterCanvas.setColumnWidth(1, 21);
  parameterCanvas.setColumnWidth(3, 0, true);
  parameterCanvas.setColumnWidth(4, 7);
  addToCell(&parameterCanvas, 1, 2, 3, 1);
  // Nothing can be edited before a key is chosen; showKey enables the three kind buttons, and
  // enableParameters the rest as the keyword allows.
  for (IWindow* w : std::initializer_list<IWindow*>{&none, &attention, &function, &indicatorsKey, &indicators,
                                                   &indicatorSwitch, &indicatorLabel, &indicator, &textSwitch, &text})
    w->disable();
  // Only the two switches report selections here; the kind buttons and the indicators button
  // arrive as commands.
  ISelectHandler::handleEventsFor(&indicatorSwitch);
  ISelectHandler::handleEventsFor(&textSwitch);
  ICommandHandler::handleEventsFor(this);
  // Typing only changes the controls; the keyword is written when the
  // control is left, on Enter or at the end of a spin.
  relay.watch(&indicator);
  relay.watch(&text);
  // showKey changes the spin and the text itself, and a leave reported meanwhile must not write
  // half-loaded controls to the keyword.
  relay.onLeave = [this](IWindow* control, Leave) {
    if (refreshing) return;
    if (control == &indicator) writeIndicator();
    if (control == &text) writeText();
  };
}

// Undoes the constructor's three registrations while the switches still exist, since members are
// destroyed only after this body.
CommandKeyEditor::~CommandKeyEditor() {
  ISelectHandler::stopHandlingEventsFor(&indicatorSwitch);
  ISelectHandler::stopHandlingEventsFor(&textSwitch);
  ICommandHandler::stopHandlingEventsFor(this);
}

ILatchButton& CommandKeyEditor::keyButton(unsigned long id) {
  return id == attentionButton ? attention : id == functionButton ? function : none;
}

// CA is looked up first, so a key that had both keywords would be shown and edited as CA. Null
// means no key chosen yet, no node, or a key without a keyword.
ND_Keyword* CommandKeyEditor::keyKeyword() const {
  if (keyIndex < 0 || !node) return nullptr;
  if (ND_Keyword* k = node->findKeyword(caOf(keyIndex))) return k;
  return node->findKeyword(cfOf(keyIndex));
}

// The text as the parameter stores it, apostrophes included. The quote conversion comes before the
// double-byte one; showKey undoes them in the opposite order.
IString CommandKeyEditor::sourceText() {
  IString source = text.text();
  quote->toSource(source);
  // Double-byte characters go back between the records' shift markers.
  return IString(doubleByteRunsForRecords(source.str()));
}

// Makes the key's keyword from what the controls hold. The text is added only along with a
// response indicator, so with the indicator switch off the keyword has no parameters. The node
// must not be null; chooseKeyword checks that.
ND_Keyword* CommandKeyEditor::createKeyword(tokens id) {
  ND_Keyword* created = node->createKeyword(id, 0, nullptr, 1);
  if (!created) return nullptr;
  KeywordNode keyword(created);
  if (!indicatorSwitch.isSelected()) return created;
  keyword.replaceParameter(static_cast<short>(indicator.value()), PAR_RESPONSE_IND, 1);
  if (textSwitch.isSelected()) keyword.replaceParameter(sourceText().c_str(), PAR_CHAR_LITERAL, 1);
  return created;
}

// Ensures the key has the keyword keep and not drop. A keep already there is returned untouched; a
// drop is replaced, its parameters copied from the node rather than from the controls; with
// neither, the controls supply the values.
ND_Keyword* CommandKeyEditor::chooseKeyword(tokens keep, tokens drop) {
  if (ND_Keyword* kept = node ? node->findKeyword(keep) : nullptr) return kept;
  if (!node) return nullptr;
  ND_Keyword* made = nullptr;
  UndoStep step;
  if (ND_Keyword* dropped = node->findKeyword(drop)) {
    // The key keeps its response indicator and text as they are written.
    KeywordNode before(dropped);
    ND_Parm* indicatorParm = before.findParameterOfKind(PAR_RESPONSE_IND);
    ND_Parm* textParm = before.findParameterOfKind(PAR_CHAR_LITERAL);
    made = node->createKeyword(keep, 0, nullptr, 1);
    if (made && indicatorParm)
      KeywordNode(made).replaceParameter(static_cast<short>(indicatorParm->parmValue.num16), PAR_RESPONSE_IND, 1);
    if (made && textParm)
      KeywordNode(made).replaceParameter(
          (IString("'") + before.parameterAsString(textParm, nullptr) + "'").c_str(), PAR_CHAR_LITERAL, 1);
    // Deleted last, because indicatorParm and textParm point into the dropped keyword and are read
    // while the new one is filled.
    node->deleteKeywords(drop);
  } else {
    made = createKeyword(keep);
  }
  return made;
}

// Kinds are 0 for none, 1 for CA and 2 for CF; the three calls together leave exactly one button
// latched.
void CommandKeyEditor::latch(int shownKind) {
  kind = shownKind;
  none.setLatched(shownKind == 0);
  attention.setLatched(shownKind == 1);
  function.setLatched(shownKind == 2);
}

// Three levels, each needing the one before: a keyword allows the indicator switch and the option
// indicators, its parameters allow the number and the text switch, and a text allows the text
// entry.
void CommandKeyEditor::enableParameters(bool keyword, bool parameters, bool withText) {
  indicatorSwitch.enable(keyword);
  indicatorLabel.enable(parameters);
  indicator.enable(parameters);
  textSwitch.enable(parameters);
  text.enable(withText);
  indicatorsKey.enable(keyword);
}

// An index outside 0 to 23 is ignored and the current key stays. Showing may also write: a keyword
// with parameters but no response indicator is given one.
void CommandKeyEditor::showKey(int index) {
  if (index < 0 || index >= static_cast<int>(kKeyCount)) return;
  // Restored at the end instead of cleared, so a call made while the flag is already set does not
  // end the caller's protection.
  const int wasRefreshing = refreshing;
  refreshing = 1;
  keyIndex = index;
  for (IWindow* w : std::initializer_list<IWindow*>{&none, &attention, &function}) w->enable();
  const int number = index + 1;
  keyBox.setText(IString(std::string("F") + (number < 10 ? "0" : "") + std::to_string(number)));
  ND_Keyword* k = keyKeyword();
  // Without a response indicator the spin offers the key's own number, 5 for F05, which is what
  // gets written if the switch is then turned on.
  int shown = number;
  bool hasIndicator = false, hasText = false;
  // Cleared first, so a key without option indicators does not keep showing those of the key
  // before.
  indicators.setText("");
  if (k) {
    KeywordNode keyword(k);
    // A keyword with parameters has a response indicator: one that lacks it
    // takes the spin's number, first as the source writes it.
    ND_Parm* ind = keyword.findParameterOfKind(PAR_RESPONSE_IND);
    if (!ind && k->firstParm) ind = keyword.createParameter(PAR_RESPONSE_IND, static_cast<short>(indicator.value()), 1);
    if (ind) {
      shown = ind->parmValue.num16;
      hasIndicator = true;
    }
    if (ND_Parm* t = keyword.findParameterOfKind(PAR_CHAR_LITERAL)) {
      // The records' code page as its characters, a double-byte run's too.
      IString display(textForWindows(keyword.parameterAsString(t, nullptr).str()));
      quote->toDisplay(display);
      text.setText(display);
      hasText = true;
    }
    if (auto* set = dynamic_cast<ConditionIndicatorNode*>(keyword.indicators()))
      indicators.setText(IString::strip(set->asString()));
  }
  indicator.spinTo(shown);
  if (!hasText) text.setText("");
  // keyKeyword returns only this key's CA or CF token, so one comparison decides: 18 is below 38
  // and latches CA, 42 latches CF.
  latch(!k ? 0 : k->token < kFirstCF ? 1 : 2);
  // Read after the missing indicator may have been created.
  const bool params = k && k->firstParm;
  indicatorSwitch.select(hasIndicator || params);
  textSwitch.select(hasText);
  enableParameters(k != nullptr, params, hasText);
  refreshing = wasRefreshing;
}

// Writes a switch's change at once. Turning the indicator off removes both parameters but leaves
// the text and its switch as they are, so turning it on again writes the same number and text
// back. Without a keyword there is nothing to change.
bool CommandKeyEditor::selected(IControlEvent& event) {
  if (refreshing) return false;
  ND_Keyword* k = keyKeyword();
  IWindow* w = event.controlWindow();
  if (!k || (w != &indicatorSwitch && w != &textSwitch)) return false;
  KeywordNode keyword(k);
  UndoStep step;
  if (w == &indicatorSwitch) {
    const bool on = indicatorSwitch.isSelected();
    indicator.enable(on);
    indicatorLabel.enable(on);
    textSwitch.enable(on);
    ND_Parm* ind = keyword.findParameterOfKind(PAR_RESPONSE_IND);
    if (on && !ind) keyword.replaceParameter(static_cast<short>(indicator.value()), PAR_RESPONSE_IND, 1);
    if (!on && ind) keyword.deleteParameter(ind, 1);
  }
  // A text goes with a response indicator only.
  const bool withText = indicatorSwitch.isSelected() && textSwitch.isSelected();
  text.enable(withText);
  // Looked up only now, after the indicator may have been added or deleted.
  ND_Parm* t = keyword.findParameterOfKind(PAR_CHAR_LITERAL);
  if (withText && !t) keyword.replaceParameter(sourceText().c_str(), PAR_CHAR_LITERAL, 1);
  else if (!withText && t) keyword.deleteParameter(t, 1);
  return false;
}

bool CommandKeyEditor::command(ICommandEvent& event) {
  const unsigned long id = event.commandId();
  if (id == indicatorsButton) {
    // Only a keyword that takes option indicators has a set to edit.
    if (ND_Keyword* k = keyKeyword())
      if (IndicatorNode* set = KeywordNode(k).indicators()) {
        IndicatorsDialog dialog(this, reinterpret_cast<anynode*>(k), set);
        dialog.showModally();
        // The dialog works on the keyword's own set, so the key is shown again to bring the
        // read-only text up to date.
        showKey(keyIndex);
      }
    return true;
  }
  if (id != noKeyButton && id != attentionButton && id != functionButton) return false;
  // With no key chosen the command still counts as handled, but nothing is done.
  if (keyIndex < 0) return true;
  if (id == noKeyButton) {
    // The key's keyword goes with its parameters.
    if (ND_Keyword* k = keyKeyword()) node->deleteKeywords(static_cast<tokens>(k->token));
  } else if (id == attentionButton) {
    chooseKeyword(caOf(keyIndex), cfOf(keyIndex));
  } else {
    chooseKeyword(cfOf(keyIndex), caOf(keyIndex));
  }
  // Runs even when the keyword did not change, as when the current kind is pressed again, so the
  // latched button always matches the node.
  showKey(keyIndex);
  return true;
}

void CommandKeyEditor::writeIndicator() {
  ND_Keyword* k = keyKeyword();
  if (!k || !indicatorSwitch.isSelected()) return;
  KeywordNode keyword(k);
  const long value = indicator.value();
  ND_Parm* ind = keyword.findParameterOfKind(PAR_RESPONSE_IND);
  // An unchanged number is not written again, so merely passing through the spin leaves the
  // keyword alone.
  if (value < 1 || value > 99 || (ind && ind->parmValue.num16 == value)) return;
  keyword.replaceParameter(static_cast<short>(value), PAR_RESPONSE_IND, 1);
}

void CommandKeyEditor::writeText() {
  ND_Keyword* k = keyKeyword();
  if (!k || !indicatorSwitch.isSelected() || !textSwitch.isSelected()) return;
  KeywordNode keyword(k);
  const IString typed = sourceText();
  ND_Parm* shown = keyword.findParameterOfKind(PAR_CHAR_LITERAL);
  // Both sides are compared in source form, with the enclosing apostrophes put back around the
  // stored text; an equal text is not rewritten.
  if (shown && IString("'") + keyword.parameterAsString(shown, nullptr) + "'" == typed) return;
  keyword.replaceParameter(typed.c_str(), PAR_CHAR_LITERAL, 1);
}
