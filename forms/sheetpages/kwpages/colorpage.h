// CHCAVAIL, CHCSLT, CHCUNAVAIL, MNUBARSEP and ENTFLDATR: the colour and the
// display attributes a choice, a separator or an entry field is shown with,
// as the keyword's (*COLOR c) and (*DSPATR ...).
#pragma once

#include <memory>
#include <vector>

#include "forms/sheetpages/kwpages/inputpage.h"

class ColorAttributeKeywordPage : public KeywordInputPage {
 public:
  ColorAttributeKeywordPage(IWindow* parent, KeywordNode* keyword, tokens defaultColor);
  ~ColorAttributeKeywordPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  ICheckBox& colorBox() { return *withColor; }
  IComboBox& colorList() { return *colors; }
  ICheckBox& attributeBox(int i) { return *attributes[static_cast<size_t>(i)]; }

 protected:
  void controlSelected(IWindow* control) override;

 private:
  tokens chosenColor() const;
  tokens defaultColor;
  std::unique_ptr<IGroupBox> colorGroup, attributeGroup;
  std::unique_ptr<ICheckBox> withColor;
  std::unique_ptr<IComboBox> colors;
  std::vector<std::unique_ptr<ICheckBox>> attributes;
};

namespace kwpages {
PropertiesPage* makeChoiceColorPage(IWindow* parent, KeywordNode* keyword);
}
