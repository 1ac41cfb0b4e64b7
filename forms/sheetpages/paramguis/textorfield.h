// A parameter that holds a text of its own or the name of a program field
// written with "&": two radio buttons choose the kind, which a shown value
// also sets from its text; the field-name kind has its own check, its own
// converters (ampersand, upper case), a pick list of field names and its
// own remembered text.
#pragma once

#include <memory>

#include "forms/sheetpages/kit/gui.h"

class kwNameSource;
class kwRadioButton;
class kwTextComboBox;

class kwTextOrFieldNameParameterGui : public kwTextParameterGui {
  KW_ISA(kwTextOrFieldNameParameterGui, kwTextParameterGui)
 public:
  static constexpr int kFieldName = 68;
  struct Parts {
    kwNameSource* nameSource = nullptr;  // not owned
    kwWidget* label = nullptr;
    kwRadioButton* textButton = nullptr;
    kwRadioButton* fieldButton = nullptr;
    kwTextComboBox* edit = nullptr;
    kwWidget* extra1 = nullptr;  // further widgets, hidden when placed
    kwWidget* extra2 = nullptr;
    int maxLength = 10;
    int textKind = 6;
    kwValidation* validation = nullptr;   // the text kind's, owned
    kwValueConverter* converter = nullptr;  // the text kind's, owned
    unsigned short token = 0;             // kept for the page
    IString textModeText = IString("?");  // the text kind's text until one is typed
  };
  kwTextOrFieldNameParameterGui(pngComponent* owner, const Parts& parts);
  ~kwTextOrFieldNameParameterGui() override;

  void place() override;
  kwValidation* validation() override;
  kwValueConverter* converter() override;
  void showValue(ND_Parm* value) override;
  ND_Parm* sourceValue() override;
  void selected(long value) override;
  void buttonPressed(kwWidget* button) override;
  void rememberText();
  // Empties the pick list and, for the field-name kind, fills it with the
  // name source's names; with removeCreated in the text kind the field
  // made for the remembered field name goes again.
  void refillPickList(int removeCreated);

  unsigned short token() const { return token_; }
  const IString& lastChosenText() const { return lastText; }

 private:
  void setKind(int kind);
  kwRadioButton* textButton;
  kwRadioButton* fieldButton;
  kwWidget* extra1;
  kwWidget* extra2;
  kwTextComboBox* edit;
  std::unique_ptr<kwValidation> fieldValidation;
  std::unique_ptr<kwValueConverter> fieldConverter;
  IString textModeText = IString("?"), fieldModeText = IString("$NEW$"), lastText = IString("$NEW$");
  int textKind;
  kwNameSource* nameSource;
  unsigned short token_;
};
