// The option indicators of a keyword: their text beside a button that
// edits them in the indicators dialog.
#pragma once

#include "forms/sheetpages/kit/gui.h"

class kwPushButton;
class kwTextControl;

class kwIndicatorsGui : public kwIntegerParameterGui {
 public:
  // The text control shows the indicators (read-only); the button opens the
  // dialog over the owner component's keyword.
  kwIndicatorsGui(pngComponent* owner, kwTextControl* text, kwPushButton* button);
  void refresh(ND_Parm* value, int force) override;
  void buttonPressed(kwWidget* button) override;
  kwTextControl* textWidget() const;
  kwPushButton* indicatorsButton() const { return button_; }

 private:
  void showIndicators();
  kwPushButton* button_;
};
