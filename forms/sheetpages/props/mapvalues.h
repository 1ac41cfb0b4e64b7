// The mapped values of a date, time or timestamp field of a display file:
// the pairs of its MAPVAL keyword in a two-column list, with buttons that
// add a pair behind the current row and remove the current one.
#pragma once

#include <memory>
#include <string>

#include "forms/formmodel/fieldnode.h"
#include "forms/sheetpages/props/sheet.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/win/exports.h"

class kwMAPVAL_DisplayList;
class kwMAPVAL_ParameterGui;
class kwPushButton;
class kwMAPVAL_Validation;
class pngComponent;

// The format a date or time value of the field is written in, as a pattern
// of the mapped-value check: from DATFMT and DATSEP of a date field, TIMFMT
// and TIMSEP of a time field; *JOB and no format at all read as *ISO.
PLAT_TEST_EXPORT std::string mappedValueFormat(FieldNode& field);

// A new MAPVAL maps the current date or time to itself until the user gives
// its pairs; a MAPVAL with values is left alone.
void giveMapValuesTheirDefault(ND_Keyword* keyword);

class PLAT_TEST_EXPORT MapValuesPage : public PropertyPage {
 public:
  static constexpr unsigned long pageId = 33;
  MapValuesPage(IWindow* parent, FieldNode* field);
  ~MapValuesPage() override;
  void placeGuis() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

  kwMAPVAL_DisplayList* list() const { return pairs; }
  kwPushButton* addButton() const { return add; }
  kwPushButton* removeButton() const { return remove; }
  kwMAPVAL_ParameterGui* gui() const { return mapValuesGui; }

 private:
  FieldNode* fieldNode;
  IStaticText firstHeading, secondHeading;
  IMultiCellCanvas buttonCanvas;
  std::unique_ptr<pngComponent> component;
  kwMAPVAL_DisplayList* pairs = nullptr;
  kwPushButton* add = nullptr;
  kwPushButton* remove = nullptr;
  // The value check, owned by the GUI.
  kwMAPVAL_Validation* check = nullptr;
  kwMAPVAL_ParameterGui* mapValuesGui = nullptr;
};
