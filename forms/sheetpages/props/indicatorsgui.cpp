/*
 * Shows a keyword's option indicators as text and opens the modal dialog that edits them; the text
 * is read from the keyword on each refresh and again once the dialog closes.
 */
#include "forms/sheetpages/props/indicatorsgui.h"

#include "forms/formmodel/indicatornodes.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/props/pages.h"
#include "platform/classlib/gui/iframe.h"

kwIndicatorsGui::kwIndicatorsGui(pngComponent* owner, kwTextControl* text, kwPushButton* button)
    : kwIntegerParameterGui(owner, text, nullptr, nullptr, nullptr), button_(button) {
  text->entry()->setReadOnly(true);
  buttonHandler = new kwButtonCommandHandler(this, nullptr);
  add(button);
}

kwTextControl* kwIndicatorsGui::textWidget() const { return static_cast<kwTextControl*>(widget_); }

void kwIndicatorsGui::refresh(ND_Parm* value, int force) {
  pngGui::refresh(value, force);
  // Comes after the base refresh, so the text ends as the keyword's indicators whatever the value
  // passed in.
  showIndicators();
}

void kwIndicatorsGui::showIndicators() {
  KeywordNode* keyword = owner_ ? owner_->keywordNode() : nullptr;
  IndicatorNode* set = keyword ? keyword->indicators() : nullptr;
  // Without an owner, a keyword or indicators the text goes blank, so nothing stale stays.
  textWidget()->entry()->setText(set ? IString::strip(set->asString()) : IString());
}

void kwIndicatorsGui::buttonPressed(kwWidget* button) {
  KeywordNode* keyword = owner_ ? owner_->keywordNode() : nullptr;
  if (!keyword || button != button_) return;
  // Owned by the frame the button is in.
  IWindow* frame = button->control();
  while (frame->parent() && !dynamic_cast<IFrameWindow*>(frame)) frame = frame->parent();
  {
    // The inner block destroys the dialog before the focus returns to the button.
    IndicatorsDialog dialog(frame, keyword->pnode(), keyword->indicators());
    dialog.showModally();
  }
  button->control()->setFocus();
  showIndicators();
}
