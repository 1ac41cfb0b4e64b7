// A physical file's or field's CCSID keyword: a check box switches it, the
// entry holds its value (1 to 65535, 65535 until one is typed), written
// when the entry is left; a value out of range is marked and named and
// nothing is written. The full form (a field's) frames them in a group box
// and offers the keyword's second value, 1 to 3564, switched by a check
// box of its own.
#pragma once

#include <memory>

#include "forms/formmodel/anynode.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/win/exports.h"

class kwKeywordSelector;
class kwCcsidTextGui;
class kwCheckBox;
class kwComponentSelector;
class kwSpinControl;
class kwTextControl;

class PLAT_TEST_EXPORT CcsidGroup : public IMultiCellCanvas {
 public:
  CcsidGroup(IWindow* parent, AnyNodeWithKeywords& node, bool full = false);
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
  // The full form's box, its canvas and the second value's switch and
  // spin button; null in the compact form.
  IGroupBox* frame() const { return frame_.get(); }
  IMultiCellCanvas* valuesCanvas() const { return inner.get(); }
  kwComponentSelector* secondSwitch() const { return second; }
  kwSpinControl* secondValue() const { return secondSpin; }

 private:
  std::unique_ptr<IMultiCellCanvas> inner;
  std::unique_ptr<IGroupBox> frame_;
  kwCheckBox* present;
  kwTextControl* entry;
  kwKeywordSelector* selector;
  kwComponentSelector* second = nullptr;
  kwSpinControl* secondSpin = nullptr;
  AnyNodeWithKeywords& node;
};
