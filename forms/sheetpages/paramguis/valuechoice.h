// Choices of a value: the value of the selected radio button or list item,
// and choices where the first button takes a value typed or spun beside it
// (a drawer number, a shelf name, a number of lines) and the others stand
// for tokens.
#pragma once

#include <vector>

#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/tokenchoice.h"
#include "forms/sheetpages/paramguis/keywordcomponents.h"

class kwRadioButton;
class kwSelectionWidget;
class kwSpinControl;
class kwTextControl;

// The token of the selected radio button or list item; the default while
// none is selected.
class kwSelectionParameterGui : public kwTokenChoiceParameterGui {
 public:
  kwSelectionParameterGui(pngComponent* owner, long defaultValue, kwValidation* validation = nullptr,
                          kwValueConverter* converter = nullptr);
  void showValue(ND_Parm* value) override;
  ND_Parm* value() override;
  ND_Parm* sourceValue() override { return value(); }
};

// Radio buttons of which the value button chooses the value of the widget
// beside it, of the value kind, and every other button the token it
// carries. The value widget is enabled only while its button is chosen; a
// keyword without a parameter shows the default token.
class kwValueOrTokenGui : public kwSelectionParameterGui {
 public:
  kwValueOrTokenGui(pngComponent* owner, tokens defaultToken, par_type valueKind, kwValidation* validation,
                    kwValueConverter* converter);
  // The button that chooses the value, and the widget that holds it; both
  // become items of the GUI.
  void setValueChoice(kwRadioButton* button, kwWidget* widget);
  kwRadioButton* valueButton() const { return button_; }
  kwWidget* valueWidget() const { return widget_; }
  // The value's kind while its button is chosen, else the token kind.
  int parameterKind() override;
  void showValue(ND_Parm* value) override;
  int validateWidget(kwWidget* w) override;
  ND_Parm* value() override;
  void selected(long) override;
  void setEnabled(int flag) override;
  void showValidationError(unsigned long code) override;

 protected:
  bool valueChosen() const;
  std::vector<kwSelectionWidget*> tokenButtons() const;
  // The value widget's value into the work record.
  virtual void storeValue() = 0;
  void enableValueWidget();
  par_type valueKind;
  kwRadioButton* button_ = nullptr;
  kwWidget* widget_ = nullptr;
};

// A number from a spin button; its own handler names a value beyond the
// limits (24025) as it is typed.
class kwNumberOrTokenGui : public kwValueOrTokenGui {
 public:
  kwNumberOrTokenGui(pngComponent* owner, tokens defaultToken, par_type valueKind);
  void setValueChoice(kwRadioButton* button, kwSpinControl* spin);
  int validateWidget(kwWidget* w) override;

 protected:
  void storeValue() override;
};

// DRAWER: a drawer number (1 to 255, kind 67) or *E1.
class kwDRAWER_ParameterGui : public kwNumberOrTokenGui {
 public:
  static constexpr par_type kDrawerKind = 67;
  explicit kwDRAWER_ParameterGui(pngComponent* owner) : kwNumberOrTokenGui(owner, TK_STAR_E1, kDrawerKind) {}
};

// CLRL: a number of lines (1 to 27) or one of the tokens; *NO when the
// keyword has none.
class kwCLRL_ParameterGui : public kwNumberOrTokenGui {
 public:
  kwCLRL_ParameterGui(pngComponent* owner, tokens noToken)
      : kwNumberOrTokenGui(owner, noToken, static_cast<par_type>(PAR_NUMBER)) {}
};

// HLPSHELF: a bookshelf name (8 characters at most, kind 14), checked as a
// name and written in upper case, or *LIST.
class kwHLPSHELF_ParameterGui : public kwValueOrTokenGui {
 public:
  static constexpr par_type kShelfKind = 14;
  static constexpr int kNameLimit = 8;
  kwHLPSHELF_ParameterGui(pngComponent* owner, tokens listToken);
  void setValueChoice(kwRadioButton* button, kwTextControl* entry);

 protected:
  void storeValue() override;
};

// CLRL: a number of lines or a token in the first place.
class CLRL_Component : public kwTokenOrValueComponent {
 public:
  explicit CLRL_Component(KeywordNode* keyword)
      : kwTokenOrValueComponent(keyword, static_cast<par_type>(PAR_NUMBER), true) {}
};
