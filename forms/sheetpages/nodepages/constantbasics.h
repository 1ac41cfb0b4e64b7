// The first page of a constant: where it stands, its description and, for
// the page-number constant of a printer file, the option indicators of
// its PAGNBR keyword. The pages of text and message constants are built on
// it and put their own rows above these, from row 2 to `top` - 1.
#pragma once

#include <memory>

#include "forms/formmodel/fieldnode.h"
#include "forms/sheetpages/props/sheet.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"

class DescriptionGroup;
class FieldPositionGroup;

class ConstantFieldPage : public PropertyPage, public ICommandHandler {
 public:
  static constexpr unsigned long windowId = 869, indicatorButtonId = 338;
  ConstantFieldPage(IWindow* parent, FieldNode* constant, unsigned long id = windowId, unsigned long top = 2);
  ~ConstantFieldPage() override;
  void placeGuis() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

  FieldPositionGroup* positionGroup() const { return position.get(); }
  DescriptionGroup* descriptionGroup() const { return lastGroup.get(); }
  IEntryField& indicatorsEntry() { return conditionField; }

 protected:
  bool command(ICommandEvent& event) override;

 private:
  FieldNode* constant;
  std::unique_ptr<FieldPositionGroup> position;
  std::unique_ptr<DescriptionGroup> lastGroup;
  IPushButton conditionButton;
  IStaticText conditionLabel;
  IEntryField conditionField;
};
