// The framed group of the field and constant pages that edits where a
// field stands: in a display file its row and column for both display
// sizes, in a printer file its line and position.
#pragma once

#include <memory>

#include "forms/formmodel/fieldnode.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"

class kwSpinControl;
class kwStaticText;
class kwWidget;

class FieldPositionGroup : public IMultiCellCanvas, public IEditHandler {
 public:
  FieldPositionGroup(IWindow* parent, FieldNode* field);
  ~FieldPositionGroup() override;
  // Shows the field's position again and the spins' limits by display size.
  void refresh(MNotifier::ChangeId id);

  kwSpinControl* rowSpin(int size) const { return rows[size]; }
  kwSpinControl* columnSpin(int size) const { return columns[size]; }
  IRadioButton* absoluteButton() const { return absolute.get(); }
  IRadioButton* relativeButton() const { return relative.get(); }
  int isWide() const { return primaryIsWide; }

 protected:
  bool edit(IControlEvent& event) override;

 private:
  void addSizeRow(int size, uint32_t row, unsigned short rowCount, unsigned short columnCount);
  IGroupBox frame;
  IStaticText firstHeading, rowHeading, columnHeading;
  kwStaticText* sizeLabels[2] = {nullptr, nullptr};
  kwSpinControl* rows[2] = {nullptr, nullptr};
  kwSpinControl* columns[2] = {nullptr, nullptr};
  std::unique_ptr<IRadioButton> absolute, relative;
  FieldNode* field;
  int primaryIsWide = 0;
  int refreshing = 0;
};
