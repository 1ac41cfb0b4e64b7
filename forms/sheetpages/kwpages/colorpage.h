// CHCAVAIL, CHCSLT, CHCUNAVAIL, MNUBARSEP and ENTFLDATR: the colour and the
// display attributes a choice, a separator or an entry field is shown with,
// as the keyword's (*COLOR c) and (*DSPATR ...).
#pragma once

#include <memory>
#include <vector>

#include "forms/sheetpages/kit/lists.h"
#include "platform/classlib/gui/itoolbar.h"
#include "forms/sheetpages/kwpages/inputpage.h"

class ButtonGroupToolBar;

class ColorAttributeKeywordPage : public KeywordInputPage {
 public:
  ColorAttributeKeywordPage(IWindow* parent, KeywordNode* keyword, tokens defaultColor);
  ~ColorAttributeKeywordPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  ICheckBox& colorBox() { return *withColor; }
  // The colour buttons GRN, WHT, RED, TRQ, YLW, PNK, BLU (0 to 6).
  ColorButton& colorButton(int i) { return *colors[static_cast<size_t>(i)]; }
  // The index of the latched colour button.
  int latchedColor() const;
  // The attribute buttons BL, CS, HI, ND, RI, UL.
  ButtonGroupToolBar& attributeButtons();

 protected:
  void controlSelected(IWindow* control) override;
  void controlCommand(unsigned long command) override;

 private:
  tokens chosenColor() const;
  tokens defaultColor;
  std::unique_ptr<IGroupBox> colorGroup, attributeGroup;
  void latchOnly(int index);
  void writeColor();
  std::unique_ptr<ICheckBox> withColor;
  std::unique_ptr<IMultiCellCanvas> colorCanvas;
  std::vector<std::unique_ptr<ColorButton>> colors;
  IFlyOverHelpHandler flyOver{100, 100};
  std::unique_ptr<ButtonGroupToolBar> attributeBar;
};

namespace kwpages {
PropertiesPage* makeChoiceColorPage(IWindow* parent, KeywordNode* keyword);
}
