// Components of the selection-field and mouse-button pages: an option that
// is one of two tokens or none, a token with a number in parentheses, the
// holder of selectors that are alternatives of one another, and the mouse
// events and event keys with their lists.
#pragma once

#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/keywordcomponents.h"
#include "forms/sheetpages/paramguis/subcomponents.h"
#include "forms/sheetpages/paramguis/threestate.h"
#include "platform/win/exports.h"

// The first token for a checked box, the other for a half-checked one, none
// for a clear box.
class ChoiceValueComponent : public kw3StatesComponent {
 public:
  ChoiceValueComponent(KeywordNode* keyword, tokens first, tokens second) : kw3StatesComponent(keyword, first, second) {}
};

// A token with the GUI's number in parentheses, as (*NUMCOL 3); the
// number is of the kind the reader gives a count in a value group.
class ChoiceNumberComponent : public kwTokenSubNumberComponent {
 public:
  static constexpr par_type kCountKind = 18;
  ChoiceNumberComponent(KeywordNode* keyword, tokens token) : kwTokenSubNumberComponent(keyword, token, kCountKind) {}
};

// Holds selectors that exclude one another; it has no parameter of its
// own, so a refresh lets each selector read its own components again.
class kwSelectorGroupComponent : public kwParameterComponent {
 public:
  kwSelectorGroupComponent() : kwParameterComponent(nullptr, static_cast<par_type>(0)) {}
  int parameterKind() override { return 0; }
  int store(pngGui*) override { return 0; }
  ND_Parm* createParameter() override { return nullptr; }
  ND_Parm* findParameter(int) override { return nullptr; }
  ND_Parm* findOrCreateParameter() override { return nullptr; }
  // After the selectors read their components, one in force takes the
  // others' boxes out of reach, as a user's choice does.
  void load(pngGui* gui) override;
};

// A number in a spin button that shows its initial value while the keyword
// has none, so that switching it on writes that value; the spin's own
// handler names a value beyond its limits as it changes. A converter turns
// the number shown into the value written (a key number into its token).
class IntegerSpinGui : public kwIntegerParameterGui {
 public:
  IntegerSpinGui(pngComponent* owner, kwSpinControl* spin, kwHandler* handler, int initial,
                 kwValidation* validation = nullptr, kwValueConverter* converter = nullptr)
      : kwIntegerParameterGui(owner, spin, handler, validation, converter), initial(initial) {
    spin->setValue(initial, nullptr);
    spin->setHandler(new kwSpinCheckHandler(this));
  }
  void showValue(ND_Parm* value) override {
    if (value)
      kwIntegerParameterGui::showValue(value);
    else
      static_cast<kwSpinControl*>(widget_)->setValue(initial, nullptr);
  }

 private:
  int initial;
};

// A command key given by its number: the GUI's offset converter turns the
// number into the key's token (CA01 is 14, CF01 38), which the component
// writes as the keyword's key parameter of the kind given.
class KeyNumberComponent : public kwValueComponent {
 public:
  KeyNumberComponent(KeywordNode* keyword, par_type kind) : kwValueComponent(keyword, kind) {}
  int store(pngGui* gui) override;
  ND_Parm* createParameter() override;
};

// The first or second mouse event of MOUBTN (kind 91), the n-th of its
// kind; a second one is created right behind the first.
class kwMOUBTN_EventComponent : public kwCodeComponent {
 public:
  kwMOUBTN_EventComponent(KeywordNode* keyword, int position)
      : kwCodeComponent(keyword, kwPosition{static_cast<unsigned char>(position)}, Code::mouseEvent) {}
  ND_Parm* findParameter(int exact) override;
};

// The eighteen mouse events, "*ULP" (1) to "*SRD" (18).
class kwMouseEventList : public kwComboBox {
 public:
  kwMouseEventList(IMultiCellCanvas* canvas, uint32_t column, uint32_t row, uint32_t columnSpan = 1,
                   uint32_t rowSpan = 1);
};

// The event keys by their codes: CA01-CA24 (1-24), CF01-CF24 (25-48),
// CLEAR (55), E00-E15 (56-71) on the MOUBTN page only, ENTER (49), HELP
// (52), HOME (53), PRINT (54), ROLLDOWN (51), ROLLUP (50).
class PLAT_TEST_EXPORT kwEventKeyList : public kwComboBox {
 public:
  kwEventKeyList(unsigned keywordId, IMultiCellCanvas* canvas, uint32_t column, uint32_t row,
                 uint32_t columnSpan = 1, uint32_t rowSpan = 1);
};
