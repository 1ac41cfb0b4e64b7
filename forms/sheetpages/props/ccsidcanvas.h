// A physical file's or field's CCSID keyword: a check box switches it, the
// entry holds its value (1 to 65535, 65535 until one is typed), written
// when the entry is left; a value out of range is marked and named and
// nothing is written.
#pragma once

#include "forms/formmodel/anynode.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/win/exports.h"

class kwKeywordSelector;
class kwCcsidTextGui;
class kwCheckBox;
class kwTextControl;

class PLAT_TEST_EXPORT CcsidGroup : public IMultiCellCanvas {
 public:
  CcsidGroup(IWindow* parent, AnyNodeWithKeywords& node);
  ~CcsidGroup() override;
  void placeGuis();
  void refresh();
  // As refresh; a date, time or timestamp field is offered no CCSID (one it
  // carries stays, so that it can be taken away).
  void refreshForField();
  ICheckBox& box();
  IEntryField& value();
  // The switch with the value: what a page enables or disables as a whole.
  kwKeywordSelector& switchGui() { return *selector; }

 private:
  kwCheckBox* present;
  kwTextControl* entry;
  kwKeywordSelector* selector;
  AnyNodeWithKeywords& node;
};
