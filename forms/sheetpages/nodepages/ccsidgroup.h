// A physical file's or field's CCSID keyword: a check box switches it, the
// entry holds its value (1 to 65535, 65535 until one is typed), written
// when the entry is left; a value out of range is marked and named and
// nothing is written.
#pragma once

#include "forms/formmodel/anynode.h"
#include "forms/sheetpages/props/sheet.h"
#include "platform/classlib/gui/icontrols.h"

class CcsidGroup : public IMultiCellCanvas {
 public:
  CcsidGroup(IWindow* parent, AnyNodeWithKeywords& node);
  ~CcsidGroup() override;
  void refresh();
  ICheckBox& box() { return ccsid; }
  IEntryField& value() { return entry; }

 private:
  void write();
  AnyNodeWithKeywords& node;
  ICheckBox ccsid;
  IEntryField entry;
  ControlRelay relay;
  int refreshing = 0;
};
