// The records pages: the records of the open file, or of a group of a
// display file, one row each in model order.
#pragma once

#include "forms/formclient/details/commondetailspage.h"
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT PFRecordsDetailPage : public CommonDetailsViewPage {
 public:
  PFRecordsDetailPage(AnynodeContainer& fileObject, IWindow* parent, IWindow* owner);
  ~PFRecordsDetailPage() override;
  unsigned char pageType() override { return 1; }
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  bool updateInsertMenu(IMenu& menu) override;

 protected:
  bool makePopUpMenu(IContainerObject* row, IPopUpMenu& menu) override;
};

class RecordsDetailPage : public CommonDetailsViewPage {
 public:
  unsigned char pageType() override { return 1; }

 protected:
  RecordsDetailPage(unsigned long id, IWindow* parent, IWindow* owner);
  ~RecordsDetailPage() override;
  unsigned long columnPosition[4] = {99, 99, 99, 99};
};

class PLAT_TEST_EXPORT DSPFRecordsDetailPage : public RecordsDetailPage {
 public:
  // On the file's outline object or on a group's.
  DSPFRecordsDetailPage(AnynodeContainer& fileOrGroupObject, IWindow* parent, IWindow* owner);
  ~DSPFRecordsDetailPage() override;
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  bool updateInsertMenu(IMenu& menu) override;

 protected:
  bool makePopUpMenu(IContainerObject* row, IPopUpMenu& menu) override;
};
