// The second page of the MSGLOC keyword's notebook: the message line can
// apply to one display size only.
#pragma once

#include <memory>

#include "forms/sheetpages/kwpages/inputpage.h"
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT MSGLOC_LocationPage : public KeywordInputPage {
 public:
  static constexpr unsigned long pageId = 935, helpPanel = 28157;
  MSGLOC_LocationPage(IWindow* parent, KeywordNode* keyword);
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  ICheckBox& sizeCheckBox() { return *sizeBox; }
  IRadioButton& smallSizeButton() { return *small; }
  IRadioButton& largeSizeButton() { return *large; }

 protected:
  void controlSelected(IWindow* control) override;

 private:
  void enableSizeChoices(bool on);
  void setSize(KeywordNode::DisplaySize size);
  std::unique_ptr<IGroupBox> sizeGroupBox;
  std::unique_ptr<ICheckBox> sizeBox;
  std::unique_ptr<IRadioButton> small, large;
  int updating = 0;
};
