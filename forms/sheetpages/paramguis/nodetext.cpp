/*
 * Moves text between nodes of the form model and entry fields. A component's load reads its node
 * and hands the text to the GUI, which shows it through the converter in force; store takes the
 * GUI's text back in source form and writes it to the node or to one of its keywords. For a text
 * constant the selected radio button decides which check and converter apply, so the buttons must
 * be right before text is shown or read. A component needs its GUI set before load or store does
 * anything, and announces changes through the node under its own change id.
 */
#include "forms/sheetpages/paramguis/nodetext.h"

#include "forms/formmodel/constants.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"

KW_ISA_DEFINE(pngTextGui)
KW_ISA_DEFINE(pngTextConstantGui)

namespace {
// Search scopes for findKeyword. The own scope is searched first, so a hit found afterwards with
// the wider one is known to be inherited.
constexpr unsigned short kOwnKeywords = 1, kInheritedKeywords = 3;
}

// ---- pngTextGui -----------------------------------------------------------

pngTextGui::pngTextGui(pngComponent* owner, kwWidget* label, kwTextControl* textControl, int maxLength,
                       kwHandler* handler, kwValidation* validation, kwValueConverter* converter)
    : pngGui(owner, handler, validation, converter), textControl_(textControl) {
  add(label);
  add(textControl);
  if (textControl) textControl->setLength(maxLength, -1, 0);
}

void pngTextGui::showText(const IString* text) {
  if (!textControl_) return;
  if (text)
    textControl_->setText(*text, converter());
  else
    textControl_->showParameter(nullptr, converter());
}

void pngTextGui::refreshText(const IString* text, int force) {
  runRefresh(text != nullptr, force, [&] { showText(text); });
}

int pngTextGui::validateWidget(kwWidget*) { return textControl_ ? textControl_->checkValue(validation()) : 0; }

IString* pngTextGui::textValue() {
  // The returned pointer is to this one member, which sourceText() reuses: the next call of either
  // overwrites the text, so copy it if it must last.
  valueBuffer = IString();
  if (textControl_) textControl_->sourceText(valueBuffer, converter());
  return &valueBuffer;
}

IString* pngTextGui::sourceText() {
  valueBuffer = IString();
  if (textControl_) valueBuffer = textControl_->valueAsText();
  // The default goes in before the conversion, so it is brought to source form just as typed text
  // is. With nothing typed and the default left at "?", the converter receives "?".
  if (!valueBuffer.length()) valueBuffer = defaultText;
  if (converter()) converter()->toSource(valueBuffer);
  return &valueBuffer;
}

void pngTextGui::showValidationError(unsigned long code) {
  showValidationCode(static_cast<unsigned>(code), textControl_ ? textControl_->valueAsText() : IString(), "", "",
                     "", 0);
}

// ---- pngTextConstantGui ---------------------------------------------------

pngTextConstantGui::pngTextConstantGui(pngComponent* owner, kwWidget* label, kwTextControl* textControl,
                                       kwRadioButton* character, kwRadioButton* dbcs, kwRadioButton* hex,
                                       int maxLength)
    : pngTextGui(owner, label, textControl, maxLength, new kwWidgetEventHandler(nullptr), nullptr, nullptr),
      characterButton(character),
      dbcsButton(dbcs),
      hexButton(hex) {
  // Replaces the lengths set by the base constructor: the second argument is capped at 30, so a
  // maxLength of 12 gives 12 and one of 50 gives 30.
  if (textControl) textControl->setLength(maxLength, maxLength < 30 ? maxLength : 30, 0);
  if (character) {
    add(character);
    // Kept in the base's field, since converter() falls back to it when neither of the other two
    // buttons is selected.
    converter_ = new kwShiftCharConverter(maxLength);
  }
  if (dbcs) {
    add(dbcs);
    // Made together with the button, so a selected button has its check and converter ready.
    graphicValidation = new kwGraphicStringValidation(static_cast<unsigned>(maxLength));
    graphicConverter = new kwGraphicLiteralConverter;
  }
  if (hex) {
    add(hex);
    hexValidation = new kwHexStringValidation(static_cast<unsigned>(maxLength), 2);
    hexConverter = new kwHexLiteralConverter;
  }
}

pngTextConstantGui::~pngTextConstantGui() {
  delete graphicConverter;
  delete hexConverter;
  delete graphicValidation;
  delete hexValidation;
}

kwValidation* pngTextConstantGui::validation() {
  // The answer follows the buttons at the moment of the call, so it must not be kept across a
  // change of mode. Character text falls through to validation_, which the constructor passes as
  // null.
  if (dbcsButton && dbcsButton->isSelected()) return graphicValidation;
  if (hexButton && hexButton->isSelected()) return hexValidation;
  return validation_;
}

kwValueConverter* pngTextConstantGui::converter() {
  if (dbcsButton && dbcsButton->isSelected()) return graphicConverter;
  if (hexButton && hexButton->isSelected()) return hexConverter;
  return converter_;
}

void pngTextConstantGui::showConstant(TextConstantNode* node) {
  if (!node) return;
  const int dbcs = node->isPureDBCS() ? 1 : 0, hex = node->isHexdecimal() ? 1 : 0;
  // The buttons come before the text because showText() asks converter(), which reads them; the
  // other way round a hexadecimal constant would be shown by the previous constant's form.
  if (characterButton) characterButton->select(!dbcs && !hex, 0);
  if (dbcsButton) dbcsButton->select(dbcs, 0);
  if (hexButton) hexButton->select(hex, 0);
  const IString text = node->asText();
  showText(&text);
}

void pngTextConstantGui::refreshConstant(TextConstantNode* node, int force) {
  runRefresh(node != nullptr, force, [&] { showConstant(node); });
}

void pngTextConstantGui::selected(long) {
  // showConstant() selects buttons during a refresh; without this test, loading a node would count
  // as a press and commit the text.
  if (refreshing) return;
  // A radio button reports when it becomes selected: that one was pressed.
  for (kwRadioButton* b : {dbcsButton, hexButton, characterButton})
    if (b && b->isSelected()) {
      buttonPressed(b);
      return;
    }
}

void pngTextConstantGui::buttonPressed(kwWidget* widget) {
  // A widget that is neither of the two special buttons counts as the character button.
  kwRadioButton* button = widget == dbcsButton ? dbcsButton : widget == hexButton ? hexButton : characterButton;
  if (!button) return;
  if (!button->isSelected()) {
    // Selecting the button makes it report through selected(), which comes back here with the
    // button on; the check and commit happen in that second pass.
    button->select(1, 0);
    return;
  }
  kwValidation* check = button == dbcsButton ? graphicValidation : button == hexButton ? hexValidation : validation_;
  const int code = check && textControl_ ? textControl_->checkValue(check) : 0;
  // Text that fails the check of the new form is not committed; the button stays selected and the
  // entry gets the focus for correction.
  if (code == 0) changed(textControl_, 0);
  showValidationError(static_cast<unsigned long>(code));
  if (textControl_ && !textControl_->control()->hasFocus()) textControl_->control()->setFocus();
}

// ---- node components ------------------------------------------------------

void pngNodeComponent::setGui(pngTextGui* g) {
  add(g);
  gui = g;
}

void pngNodeComponent::setActive(int on, int) {
  if (on == active) return;
  active = on;
  for (pngGui* g : guis_) g->setEnabled(on);
}

void pngNodeComponent::notifyChange(int) {
  if (!node || notifying) return;
  const MNotifier::ChangeId id = changeId();
  // A component with this id, such as the keyword text one, stores without telling the node's
  // observers.
  if (id == kShowEveryValue) return;
  // An observer may react by causing another change here; the flag stops that from announcing
  // again without end.
  notifying = 1;
  node->notifyWithData(id, node->pnode(), 1);
  notifying = 0;
}

void pngNameComponent::load(pngGui*) {
  if (!node || !gui) return;
  const IString name = node->name();
  gui->refreshText(&name, 0);
}

int pngNameComponent::store(pngGui*) {
  if (!node || !gui) return 0;
  const IString before = node->name();
  node->setName(*gui->textValue(), 0);
  // Compares the node's name before and after, not the typed text, so a name that setName() did
  // not take counts as no change.
  return node->name() == before ? 0 : 1;
}

void pngDescriptionComponent::load(pngGui*) {
  if (!described || !gui) return;
  const IString text = described->description();
  gui->refreshText(&text, 0);
}

int pngDescriptionComponent::store(pngGui*) {
  if (!described || !gui) return 0;
  const IString before = described->description();
  IString text = *gui->textValue();
  // Unchanged text leaves the TEXT keyword untouched as well.
  if (text == before) return 0;
  described->setDescription(text, 0);
  writeTextKeyword(text);
  return 1;
}

void pngDescriptionComponent::writeTextKeyword(const IString& text) {
  // The source holds the description as the node's TEXT keyword, a quoted
  // literal; an empty description has none.
  std::string literal(text.c_str());
  // The size test keeps a lone quote from serving as both the opening and the closing one.
  const bool quoted = literal.size() >= 2 && literal.front() == '\'' && literal.back() == '\'';
  // Blanks and quotes alone count as empty, so '' and ' ' both remove the keyword, while Total is
  // written as 'Total'.
  const bool empty = literal.find_first_not_of(" '") == std::string::npos;
  if (!quoted) literal = "'" + literal + "'";
  ND_Keyword* record = described->findKeyword(TK_TEXT);
  if (empty) {
    if (record) described->deleteKeyword(record, nullptr);
    return;
  }
  if (!record) record = described->createKeyword(TK_TEXT, 0, 0, nullptr);
  if (!record) return;
  KeywordNode keyword(record);
  if (ND_Parm* p = keyword.findParameterOfKind(PAR_CHAR_LITERAL))
    keyword.replaceParameter(p, literal.c_str(), 0);
  else
    keyword.createParameter(PAR_CHAR_LITERAL, literal.c_str(), 0);
}

pngConstantTextComponent::pngConstantTextComponent(TextConstantNode* node) : pngNodeComponent(node), constant(node) {}

void pngConstantTextComponent::load(pngGui*) {
  // setGui() accepts any pngTextGui, so the type is tested before the cast.
  if (!constant || !gui || !gui->isA(pngTextConstantGui::pngTextConstantGuipngTextConstantGui)) return;
  static_cast<pngTextConstantGui*>(gui)->refreshConstant(constant, 0);
}

int pngConstantTextComponent::store(pngGui*) {
  if (!constant || !gui) return 0;
  // The text arrives in the form of the selected button, and is written without comparing it with
  // the present one.
  constant->setDFTKeyword(gui->textValue()->c_str(), 0);
  return 1;
}

IString pngKeywordTextComponent::shownText(int* fromInherited) {
  int inheritedText = 0;
  ND_Keyword* record = keywordOwner->findKeyword(token, nullptr, kOwnKeywords);
  if (!record) {
    record = keywordOwner->findKeyword(token, nullptr, kInheritedKeywords);
    inheritedText = record ? 1 : 0;
  }
  if (fromInherited) *fromInherited = inheritedText;
  IString text;
  if (record) {
    KeywordNode keyword(record);
    if (ND_Parm* p = keyword.findParameterOfKind(kind); p && p->parmValue.text) text = p->parmValue.text;
  }
  return text;
}

void pngKeywordTextComponent::load(pngGui*) {
  if (!keywordOwner || !gui) return;
  // Records whether the text is inherited, and the same flag goes to the refresh as its force
  // argument.
  const IString text = shownText(&inherited);
  gui->refreshText(&text, inherited);
}

int pngKeywordTextComponent::store(pngGui*) {
  if (!keywordOwner || !gui) return 0;
  // A copy, as the GUI's buffer is reused.
  const IString text = *gui->textValue();
  // The text the control showed, unchanged, writes nothing: leaving an empty
  // or inherited text must not add a keyword to the user's source.
  // An empty control gives an empty quoted literal.
  const auto same = [](const IString& typed, const IString& shown) {
    // With nothing shown, a typed '' is no change; with 'A' shown, clearing the entry gives '',
    // which differs and is written.
    return typed == shown || (shown.isEmpty() && typed == IString("''"));
  };
  // Looks the text up afresh and passes null, so the inherited flag of the last load stays as it
  // was.
  if (same(text, shownText(nullptr))) return 0;
  // Own keywords only: changing an inherited text gives the node a keyword of its own and leaves
  // the inherited one alone.
  ND_Keyword* record = keywordOwner->findKeyword(token, nullptr, kOwnKeywords);
  if (!record) record = keywordOwner->createKeyword(token, 0, 0, nullptr);
  if (!record) return 0;
  KeywordNode keyword(record);
  if (ND_Parm* p = keyword.findParameterOfKind(kind)) return keyword.replaceParameter(p, text.c_str(), 0);
  return keyword.createParameter(kind, text.c_str(), 0) ? 1 : 0;
}
