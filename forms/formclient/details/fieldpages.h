// The fields pages: the fields of one record that the model lets show, one
// row each in the order of the record's field chain, with the columns of the
// file kind. A row asks for the column of a changed text by its kind; the
// page answers with the column's position, 99 for a kind it does not show.
#pragma once

#include "forms/formclient/details/commondetailspage.h"
#include "platform/win/exports.h"

class FieldsDetailPage : public CommonDetailsViewPage {
 public:
  // The kinds of row text (the index of the positions).
  enum TextKind : unsigned int { positionText = 0, lengthText = 2, typeText = 3, shiftText = 4, usageText = 5,
                                 referenceText = 6, aliasText = 7, indicatorsText = 8, sampleText = 9,
                                 keyText = 10, descriptionText = 11 };
  ~FieldsDetailPage() override;
  unsigned char pageType() override { return 2; }
  unsigned long positionOfText(unsigned int kind) override;
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  bool updateInsertMenu(IMenu& menu) override;

 protected:
  FieldsDetailPage(unsigned long id, IWindow* parent, IWindow* owner);
  // The columns of a table of (kind, heading) in display order, then the
  // final column; the rows of the record's showable fields.
  void build(AnynodeContainer& recordObject, unsigned int nameHeading,
             std::initializer_list<std::pair<unsigned int, unsigned int>> columns);
  virtual AnynodeContainer* makeRow(ND_Field* field) = 0;
  bool makePopUpMenu(IContainerObject* row, IPopUpMenu& menu) override;

  unsigned long columnPosition[12];
};

class PLAT_TEST_EXPORT DSPFFieldsDetailPage : public FieldsDetailPage {
 public:
  DSPFFieldsDetailPage(AnynodeContainer& recordObject, IWindow* parent, IWindow* owner);
  ~DSPFFieldsDetailPage() override;

 protected:
  AnynodeContainer* makeRow(ND_Field* field) override;
};

class PLAT_TEST_EXPORT PFFieldsDetailPage : public FieldsDetailPage {
 public:
  PFFieldsDetailPage(AnynodeContainer& recordObject, IWindow* parent, IWindow* owner);
  ~PFFieldsDetailPage() override;
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

 protected:
  AnynodeContainer* makeRow(ND_Field* field) override;
};
