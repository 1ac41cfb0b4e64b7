// HLPRCD: the help record, and the file that holds it when it is not this
// one. The file's box switches the file on and off; while it is off the
// library and file entries show the designer's default help library and
// file, the values switching it on writes.
#pragma once

#include <memory>

#include "forms/sheetpages/helppages/helppages.h"
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT HLPRCD_KeywordPage : public TextPartsKeywordPage {
 public:
  HLPRCD_KeywordPage(IWindow* parent, KeywordNode* keyword);
  ~HLPRCD_KeywordPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  ICheckBox* helpFileBox() const { return fileBox.get(); }

 protected:
  void controlLeft(IWindow* control, Leave why) override;
  void controlSelected(IWindow* control) override;

 private:
  void showHelpFile();
  std::unique_ptr<IGroupBox> box;
  std::unique_ptr<IMultiCellCanvas> recordCanvas, fileCanvas;
  std::unique_ptr<ICheckBox> fileBox;
  IString libraryDefault, fileDefault;
  IString switchedOff;  // the file taken away by the box, given back by it
};
