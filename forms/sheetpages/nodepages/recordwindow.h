// The window page of a windowed display-file record: its WINDOW keyword as
// a definition (position or *DFT, size, options) or as a reference to
// another record's window, for the display size being edited.
#pragma once

#include <memory>

#include "forms/formmodel/recordnode.h"
#include "forms/sheetpages/props/sheet.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"

class RecordWindowPage : public PropertyPage, public ISelectHandler, public IEditHandler {
 public:
  static constexpr unsigned long pageId = 7;
  RecordWindowPage(IWindow* parent, RecordNode* record);
  ~RecordWindowPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

  IRadioButton& definitionButton() { return definition; }
  IRadioButton& referenceButton() { return reference; }
  ICheckBox& defaultPositionBox() { return defaultPosition; }
  ISpinButton& lineSpin() { return line; }
  ISpinButton& columnSpin() { return column; }
  ISpinButton& linesSpin() { return lines; }
  ISpinButton& columnsSpin() { return columns; }
  IComboBox& referenceList() { return referenced; }
  ICheckBox& noMessageLineBox() { return noMessageLine; }
  ICheckBox& noRestoreCursorBox() { return noRestoreCursor; }
  IListBox& sizeList() { return sizes; }

 protected:
  bool selected(IControlEvent& event) override;
  bool edit(IControlEvent& event) override;

 private:
  void readInfo();
  void showSize();
  void enableControls();
  // The controls into the edited size's window, written to the record;
  // typed is the spin button the user changed, if any.
  void writeBack(IWindow* typed);
  RecordNode* record;
  RecordWindowInfo info;
  unsigned short editedSize = 99;
  IRadioButton definition;
  ICheckBox defaultPosition;
  IStaticText lineLabel, columnLabel;
  ISpinButton line, column;
  IStaticText linesLabel, columnsLabel;
  ISpinButton lines, columns;
  IRadioButton reference;
  IComboBox referenced;
  ICheckBox noMessageLine, noRestoreCursor;
  IListBox sizes;
};
