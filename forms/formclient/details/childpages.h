// The pages of a record's children that are not fields: its help
// specifications and its key fields, one row each in model order.
#pragma once

#include "forms/formclient/details/commondetailspage.h"
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT HSpecsDetailPage : public CommonDetailsViewPage {
 public:
  static constexpr unsigned long helpPageCommand = 4235;
  HSpecsDetailPage(AnynodeContainer& folderObject, IWindow* parent, IWindow* owner);
  ~HSpecsDetailPage() override;
  unsigned char pageType() override { return 4; }
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  bool updateInsertMenu(IMenu& menu) override;

 protected:
  bool makePopUpMenu(IContainerObject* row, IPopUpMenu& menu) override;
};

class PLAT_TEST_EXPORT RecordKeysDetailPage : public CommonDetailsViewPage {
 public:
  RecordKeysDetailPage(AnynodeContainer& folderObject, IWindow* parent, IWindow* owner);
  ~RecordKeysDetailPage() override;
  unsigned char pageType() override { return 5; }
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  bool updateInsertMenu(IMenu& menu) override;

 protected:
  bool makePopUpMenu(IContainerObject* row, IPopUpMenu& menu) override;
};
