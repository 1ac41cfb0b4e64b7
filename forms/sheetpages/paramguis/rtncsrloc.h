// RTNCSRLOC, the keyword naming the hidden fields that receive the cursor
// location, in its record form ("*RECNAME", record, field, position) and
// its window form ("*WINDOW" or "*MOUSE", row, column, window row, window
// column): each name component writes only while its form is in force,
// the optional names sit behind selectors usable only then, and a form
// choice writes the special value.
#pragma once

#include "forms/sheetpages/kit/selectors.h"
#include "forms/sheetpages/paramguis/multiname.h"
#include "forms/sheetpages/paramguis/valuechoice.h"
#include "platform/win/exports.h"

class kwRadioButton;

namespace rtncsrloc {
constexpr int kRecordForm = 328, kWindowForm = 329, kMouseForm = 330;
// 1 when the keyword is in the form of formToken: no special value or
// *RECNAME is the record form, any other token the window form.
int formInForce(KeywordNode* keyword, int formToken);
}  // namespace rtncsrloc

class kwRTNCSRLOC_NameParameterComponent : public kwMultiNameComponent {
  KW_ISA(kwRTNCSRLOC_NameParameterComponent, kwMultiNameComponent)
 public:
  kwRTNCSRLOC_NameParameterComponent(KeywordNode* keyword, kwNameSource* names, unsigned char position, int formToken,
                                     unsigned short width);
  void load(pngGui* gui) override;
  int store(pngGui* gui) override;
  ND_Parm* createParameter() override;
  ND_Parm* findParameter(int exact) override;
  // Out of force; quiet (flag 1, or a component the page creates) leaves
  // the keyword alone.
  void switchOff(int flag);
  int formToken() const { return formToken_; }

 private:
  // The place of the name: one nearer the front in a keyword written in
  // the record form without *RECNAME.
  void placeName();
  int formToken_;
  unsigned char written_;
};

class kwRTNCSRLOC_ComponentSelector : public kwComponentSelector {
 public:
  kwRTNCSRLOC_ComponentSelector(IMultiCellCanvas* canvas, unsigned long textId, int column, int row, int columnSpan,
                     int rowSpan, KeywordNode* keyword, int formToken, int onlyWhenAvailable);
  void refresh(ND_Parm* value, int forced) override;

 private:
  int formToken;
  KeywordNode* keyword;
  int onlyWhenAvailable;
};

// The form buttons: the value is the chosen button's token, *RECNAME
// until one is chosen.
class PLAT_TEST_EXPORT kwRTNCSRLOC_FormGui : public kwSelectionParameterGui {
 public:
  kwRTNCSRLOC_FormGui(pngComponent* owner, IMultiCellCanvas* canvas);
  void showValue(ND_Parm* value) override;
  void selected(long value) override;
  kwRadioButton* button(int formToken) const;

 private:
  kwRadioButton* buttons[3];
};

// Writes the special value; a move between the record and the window form
// empties the keyword first.
class kwRTNCSRLOC_FormComponent : public kwValueComponent {
 public:
  explicit kwRTNCSRLOC_FormComponent(KeywordNode* keyword);
  ND_Parm* findParameter(int exact) override;
  ND_Parm* findOrCreateParameter() override;
  ND_Parm* createParameter() override;
  int store(pngGui* gui) override;
};
