// The first page of a constant: where it stands, its description and, for
// the page-number constant of a printer file, the option indicators of
// its PAGNBR keyword. The pages of date, text and message constants are
// built on it and put their own rows above these, in rows 2 to 4.
#pragma once

#include <memory>

#include "forms/formmodel/fieldnode.h"
#include "forms/sheetpages/props/sheet.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

class DescriptionGroup;
class FieldPositionGroup;
class KeywordNode;
class kwIndicatorsGui;
class kwInertParameterComponent;
class kwPushButton;
class kwTextControl;

class PLAT_TEST_EXPORT ConstantFieldPage : public PropertyPage {
 public:
  static constexpr unsigned long windowId = 869;
  ConstantFieldPage(IWindow* parent, FieldNode* constant, unsigned long id = windowId);
  ~ConstantFieldPage() override;
  void placeGuis() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

  FieldPositionGroup* positionGroup() const { return position.get(); }
  DescriptionGroup* descriptionGroup() const { return lastGroup.get(); }
  IEntryField& indicatorsEntry();
  kwIndicatorsGui* indicatorsGui() const { return indicators; }

 private:
  // The indicators' GUI follows the PAGNBR keyword the constant has now.
  void bindPageNumber();
  FieldNode* constant;
  std::unique_ptr<FieldPositionGroup> position;
  IStaticText conditionLabel;
  std::unique_ptr<KeywordNode> pageNumberKeyword;
  std::unique_ptr<kwInertParameterComponent> indicatorsComponent;
  // The PAGNBR keyword's option indicators as text, and the button that
  // opens their dialog (both kept by the indicators' GUI).
  kwTextControl* conditionField;
  kwPushButton* conditionButton;
  kwIndicatorsGui* indicators;
  bool showsPageNumber = false;
  std::unique_ptr<DescriptionGroup> lastGroup;
};
