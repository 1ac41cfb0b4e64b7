// CHCAVAIL, CHCSLT, CHCUNAVAIL, MNUBARSEP and ENTFLDATR: the colour and the
// display attributes a choice, a separator or an entry field is shown with,
// as the keyword's (*COLOR c) and (*DSPATR ...).
#pragma once

#include <vector>

#include "forms/sheetpages/kit/hosting.h"
#include "forms/sheetpages/kit/lists.h"
#include "forms/sheetpages/kit/tokenchoice.h"
#include "forms/sheetpages/paramguis/subcomponents.h"
#include "forms/sheetpages/paramguis/valuechoice.h"
#include "platform/classlib/gui/itoolbar.h"
#include "platform/win/exports.h"

class IGroupBox;
class kwComponentSelector;
class kwTextControl;

// The colour sub-parameter (*COLOR c).
class ChoiceColorComponent : public kwColorSubParmComponent {
 public:
  explicit ChoiceColorComponent(KeywordNode* keyword);
};

// The display-attribute bits of (*DSPATR ...).
class ChoiceDspatrComponent : public kwDspatrSubParmComponent {
 public:
  explicit ChoiceDspatrComponent(KeywordNode* keyword);
};

// The colour of the latched colour button; one is always down, the one
// pressed last; the default colour while the keyword names none.
class ChoiceColorGui : public kwToolbarTokenGui {
 public:
  ChoiceColorGui(pngComponent* owner, tokens defaultColor);
  void addColor(ColorButton* button);
  void showValue(ND_Parm* value) override;
  ND_Parm* value() override;
  void buttonPressed(kwWidget* button) override;
  const std::vector<ColorButton*>& colors() const { return buttons; }

 private:
  std::vector<ColorButton*> buttons;
};

// The attribute bits of the latched attribute buttons, each latching one
// bit; no attributes while the keyword names none.
class PLAT_TEST_EXPORT ChoiceDspatrGui : public kwToolbarTokenSetGui {
 public:
  explicit ChoiceDspatrGui(pngComponent* owner);
  void addAttribute(kwToolbarButton* button);
  void showValue(ND_Parm* value) override;
  // A new parameter takes the bits latched.
  ND_Parm* sourceValue() override { return value(); }
  // The button of one bit, or null.
  kwToolbarButton* attribute(unsigned short bit) const;

 private:
  std::vector<kwToolbarButton*> buttons;
};

class PLAT_TEST_EXPORT ColorAttributeKeywordPage : public KeywordWidgetPage {
 public:
  ColorAttributeKeywordPage(IWindow* parent, KeywordNode* keyword, tokens defaultColor);
  ~ColorAttributeKeywordPage() override;
  ICheckBox& colorBox();
  // The colour buttons GRN, WHT, RED, TRQ, YLW, PNK, BLU (0 to 6).
  ColorButton& colorButton(int i) { return *colorGui->colors()[static_cast<size_t>(i)]; }
  // The index of the latched colour button.
  int latchedColor() const;
  // The attribute buttons BL, CS, HI, ND, RI, UL by their bits.
  kwToolbarButton* attributeButton(unsigned short bit) const { return dspatrGui->attribute(bit); }

 protected:
  // A third canvas below the attributes, for a page's own parameter.
  IMultiCellCanvas* extraCanvas() const { return extra; }

 private:
  IGroupBox* colorGroup;
  IGroupBox* attributeGroup;
  IMultiCellCanvas* colorCanvas;
  IMultiCellCanvas* attributeCanvas;
  IMultiCellCanvas* extra;
  kwComponentSelector* colorSelector;
  ChoiceColorGui* colorGui;
  ChoiceDspatrGui* dspatrGui;
  IFlyOverHelpHandler flyOver{100, 100};
};

// The separator character under *CHAR.
class MNUBARSEP_StringComponent : public kwTokenSubTextComponent {
 public:
  static constexpr par_type kCharacterKind = 6;
  explicit MNUBARSEP_StringComponent(KeywordNode* keyword) : kwTokenSubTextComponent(keyword, kCharacterKind) {}
};

// The separator character: one character, quoted and upper case in the
// source, "-" until one is typed.
class MNUBARSEP_Gui : public kwTextParameterGui {
 public:
  MNUBARSEP_Gui(pngComponent* owner, kwTextControl* entry);
};

// MNUBARSEP: the separator's character, switched by its box, besides its
// colour and attributes.
class PLAT_TEST_EXPORT MNUBARSEP_KeywordPage : public ColorAttributeKeywordPage {
 public:
  static constexpr unsigned long helpPanel = 28182;
  MNUBARSEP_KeywordPage(IWindow* parent, KeywordNode* keyword);
  ICheckBox& characterBox();
  kwTextControl& characterEntry() { return *entry; }

 private:
  kwComponentSelector* selector;
  kwTextControl* entry;
};

