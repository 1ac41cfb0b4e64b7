// The kit's list, latching-button and container widgets: the record-name
// list of ERASE, tool-bar style option buttons, and containers that show a
// parameter list as rows.
#pragma once

#include <vector>

#include "forms/sheetpages/kit/widgets.h"
#include "platform/classlib/gui/icontainer.h"
#include "platform/classlib/gui/itoolbar.h"
#include "platform/win/exports.h"

// A multiple-selection list of record names: showing a parameter chain
// lists the record each parameter names, in chain order.
class kwERASE_ListBox : public kwListBox {
  KW_ISA(kwERASE_ListBox, kwListBox)
 public:
  kwERASE_ListBox(IMultiCellCanvas* canvas, uint32_t column, uint32_t row, uint32_t columnSpan = 1,
                  uint32_t rowSpan = 1);
  IListBox* listBox() const { return static_cast<IListBox*>(control_); }
  void showParameter(ND_Parm* value, kwValueConverter* converter) override;
  void storeParameter(ND_Parm*, kwValueConverter*) override {}
  long selectionValue() override { return 0; }
  unsigned long count() const { return list()->count(); }
  // Appends the texts at the end of the list, in order.
  void addTexts(const std::vector<IString>& texts);
  // Puts each text in its place in a list sorted by text.
  void addSorted(const std::vector<IString>& texts);
  // Removes, for each text, the first item with that text.
  void removeTexts(const std::vector<IString>& texts);
  // The texts of the selected items, in list order.
  std::vector<IString> selectedTexts() const;
};

// The list of the records a keyword does not name, filled by its page and
// moved by the ERASE GUI: showing a parameter leaves it as it is.
class kwERASE_AvailableListBox : public kwERASE_ListBox {
 public:
  using kwERASE_ListBox::kwERASE_ListBox;
  void showParameter(ND_Parm*, kwValueConverter*) override {}
};

// A latching tool-bar style button that stands for an option value: shown
// down exactly when all of its value's bits are set in the parameter's
// number. GUIs store its state themselves.
class PLAT_TEST_EXPORT kwToolbarButton : public kwButton {
  KW_ISA(kwToolbarButton, kwButton)
 public:
  kwToolbarButton(const IString& text, int value, IMultiCellCanvas* canvas, uint32_t column, uint32_t row,
                  uint32_t columnSpan = 1, uint32_t rowSpan = 1, unsigned long bitmapId = 0);
  ILatchButton* button() const { return static_cast<ILatchButton*>(control_); }
  int value() const { return value_; }
  int isLatched() const { return button()->isLatched() ? 1 : 0; }
  // As a click: the handlers see it (settingValue tells them when the
  // program did it).
  void setLatched(int on);
  void showParameter(ND_Parm* value, kwValueConverter* converter) override;
  IString valueAsText() override { return IString("Button"); }

 protected:
  // Latches when the shown number matches the button's value.
  virtual bool matches(int number) const { return (number & value_) == value_; }

 private:
  int value_;
};

// A latching button of a choice: down only when the number equals its value.
class kwToolbarChoiceButton : public kwToolbarButton {
 public:
  using kwToolbarButton::kwToolbarButton;

 protected:
  bool matches(int number) const override { return number == value(); }
};

// A colour of a keyword's (*COLOR c) as a latching picture button: its
// value is the colour's token; it is down when the parameter names it.
class ColorButton : public kwToolbarChoiceButton {
 public:
  ColorButton(const IString& name, int colorToken, IMultiCellCanvas* canvas, unsigned long bitmapId, uint32_t column,
              uint32_t row);
  void showParameter(ND_Parm* value, kwValueConverter* converter) override;
  // Down exactly when the colour is the button's.
  void showColor(int colorToken);
};

// A row of a kit container: an icon text of six blanks, a state word, the
// value it stands for and its column texts.
class kwContainerRecord : public IContainerObject {
 public:
  explicit kwContainerRecord(int value = 0, std::vector<IString> columns = {});
  IString columnText(unsigned long dataIndex) const override;
  void setColumnText(unsigned long dataIndex, const IString& text);
  int value = 0;
  int state = 0;

 private:
  std::vector<IString> columns;
};

// A container whose edit field is checked: the in-place edit under way is
// what a validation object judges.
class kwContainerControl : public kwWidget {
  KW_ISA(kwContainerControl, kwWidget)
 public:
  kwContainerControl(IMultiCellCanvas* canvas, uint32_t column, uint32_t row, uint32_t columnSpan = 1,
                     uint32_t rowSpan = 1);
  IContainerControl* container() const { return static_cast<IContainerControl*>(control_); }
  int checkValue(kwValidation* validation) override;
  void showParameter(ND_Parm*, kwValueConverter*) override {}
  void storeParameter(ND_Parm*, kwValueConverter*) override {}
  double valueAsDouble() override { return 0; }
  int valueAsInteger() override { return 0; }
  IString valueAsText() override { return IString(); }

 private:
  IEntryField* markedField = nullptr;  // the edit field last checked and its mark
  int fieldMarked = 0;
};

// A container that shows a keyword's list of items, one row for each pair
// of parameters (the item and the text that goes with it), in the details
// view. The container's records are its own.
class PLAT_TEST_EXPORT kwRecordContainer : public kwContainerControl {
 public:
  kwRecordContainer(IMultiCellCanvas* canvas, uint32_t column, uint32_t row, uint32_t columnSpan = 1,
                    uint32_t rowSpan = 1);
  ~kwRecordContainer() override;
  // Rows from the parameter on, every second parameter starting a row:
  // rows there are take the new values, missing ones are added, the rest
  // removed.
  void showParameter(ND_Parm* value, kwValueConverter* converter) override;
  // A widget's check: no mark, never a refusal.
  int checkValue(kwValidation* validation) override { return kwWidget::checkValue(validation); }
  std::vector<kwContainerRecord*> records() const;

 private:
  std::vector<IContainerColumn*> columns;
};
