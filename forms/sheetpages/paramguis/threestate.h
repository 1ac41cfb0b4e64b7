// A keyword parameter that is one of two tokens or none, shown as one
// three-state check box with a text naming the choice: a half-checked
// (indeterminate) box is no parameter, checked the first token, clear the
// other token.
#pragma once

#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/gui.h"
#include "platform/win/exports.h"

class kw3StateCheckBox;
class kwStaticText;

class PLAT_TEST_EXPORT kw3StatesGui : public kwSimpleParameterGui {
  KW_ISA(kw3StatesGui, kwParameterGui)
 public:
  kw3StatesGui(pngComponent* owner, kw3StateCheckBox* box, kwStaticText* stateText, unsigned long clearTextId,
               unsigned long firstTextId, unsigned long secondTextId);
  void showValue(ND_Parm* value) override;
  int validateWidget(kwWidget*) override { return 0; }
  ND_Parm* sourceValue() override { return nullptr; }
  ND_Parm* value() override { return nullptr; }
  // 0 no parameter, 1 the first token, 2 the other.
  int choice() const;
  kw3StateCheckBox* box() const;

 private:
  void showChoice(int choice);
  kwStaticText* stateText;
  IString texts[3];
};

class kw3StatesComponent : public kwValueComponent {
 public:
  kw3StatesComponent(KeywordNode* keyword, tokens first, tokens second)
      : kwValueComponent(keyword, static_cast<par_type>(PAR_SPECIAL_VALUE)), firstToken(first), secondToken(second) {}
  int store(pngGui* gui) override;
  ND_Parm* createParameter() override { return nullptr; }
  ND_Parm* findParameter(int exact) override;
  tokens first() const { return firstToken; }

 private:
  tokens firstToken, secondToken;
};
