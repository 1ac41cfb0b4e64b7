// The kit's widgets: each wraps one class-library control placed in a cell
// area of a multi-cell canvas and gives the parameter GUIs one set of value
// operations over it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "forms/formmodel/formmodel.h"
#include "forms/sheetpages/kit/isa.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/win/exports.h"

class IFlyOverHelpHandler;

class kwHandler;
class kwValidation;
class kwValueConverter;

// Replaces a GUI work record's value text with a copy of text.
void setParameterValueText(ND_Parm* value, const IString& text);
// Puts a number into a GUI work record (a text held before is freed).
void kwStoreValueNumber(ND_Parm* value, int number);
// The colours of a refused value (marked), or the normal ones.
PLAT_TEST_EXPORT void kwShowMarkColours(IWindow* window, int marked);
// The background of a read-only entry field, the dialogs' own.
void kwShowReadOnly(IWindow* window);
// The designer's default font, which entry fields, spin buttons, list
// controls and new pages take before they are shown.
PLAT_TEST_EXPORT void kwUseDesignerFont(IWindow* window);
// Where a character typed into the field goes: it replaces the selection
// from its start, else it goes in at the cursor.
int selectionOrCursor(const IEntryField& field);
// The field's text as the typed character would make it.
IString textWithTyped(const IEntryField& field, char typed);
// Frees what a GUI work record holds.
void kwReleaseValue(ND_Parm* value);
// The text of a resource id, its blanks stripped; fallback when the
// resource library has none.
PLAT_TEST_EXPORT IString kwResourceText(unsigned long textId, const char* fallback = "");

class PLAT_TEST_EXPORT kwWidget : public _isa_Root_ {
  KW_ISA_ROOT(kwWidget)
 public:
  static constexpr unsigned long windowIdModulus = 261;
  kwWidget(IWindow* control, uint32_t column, uint32_t row, uint32_t columnSpan, uint32_t rowSpan,
           kwHandler* handler = nullptr);
  kwWidget(const kwWidget&) = delete;
  kwWidget& operator=(const kwWidget&) = delete;
  ~kwWidget() override;

  virtual void placeInCanvas();
  virtual void setMaxCharacters(int n) {}
  // The most characters the widget takes; 0 when it has no limit set.
  virtual int maxCharacters() const { return 0; }
  virtual int cursorPosition() { return -1; }
  virtual int ignoresDisabledState() { return 0; }
  virtual int checkValue(kwValidation* validation);
  virtual void showParameter(ND_Parm* value, kwValueConverter* converter) = 0;
  virtual void storeParameter(ND_Parm* value, kwValueConverter* converter) = 0;
  virtual double valueAsDouble() = 0;
  virtual int valueAsInteger() = 0;
  virtual IString valueAsText() = 0;

  IWindow* control() const { return control_; }
  void setHandler(kwHandler* handler);
  kwHandler* handler() const { return handler_; }
  // Both fly-over texts from the resource id; the literal texts go. The
  // help is registered again with the handler the widget serves.
  void setFlyOverHelpId(unsigned long id);
  // The fly-over text and the long text from their own resource ids.
  void setFlyOverHelpIds(unsigned long flyOverId, unsigned long longHelpId);
  // The handler that shows the widget's fly-over help (it handles a window
  // above the control); the help is registered with it now and on every
  // change (null: none).
  void setFlyOverHelpHandler(IFlyOverHelpHandler* handler);
  void registerFlyOverHelp();
  // Hands the handler to every widget whose control lies below the window
  // (a page or group with its nested canvases).
  static void connectFlyOverHelpBelow(IWindow& window, IFlyOverHelpHandler& handler);
  // The widget of a class-library control, or null.
  static kwWidget* ofControl(const IWindow* control);
  void setFlyOverHelpTexts(const IString& flyOver, const IString& longHelp);
  void setFlyOverHelpText(const IString& text) { setFlyOverHelpTexts(text, text); }
  int disabledMark() const { return disabled; }
  void showControl(int show);
  // The error state by message id (0 clears it): the control (or the window
  // given) shows the highlight colours while it is in error and enabled. A
  // widget that vetoes the state keeps its flag and colours.
  void setDisabled(unsigned long id, IWindow* window = nullptr);
  // Enables or disables the control, then shows the error state again.
  void refreshDisabledState(int enabled);
  virtual int vetoesErrorState(unsigned long id) { return ignoresDisabledState(); }
  int isEnabled() const { return control_->isEnabled() ? 1 : 0; }
  void setVisible(int flag) { showControl(flag); }
  IString flyOverText() const { return flyOverText_; }
  unsigned long flyOverHelpId() const { return flyOverTextId; }
  int settingValue = 0;

  static unsigned long nextWindowId();

 protected:
  IWindow* control_;
  uint32_t column, row, columnSpan, rowSpan;
  kwHandler* handler_ = nullptr;
  int disabled = 0;
  unsigned long flyOverTextId = 0, longHelpTextId = 0;
  IFlyOverHelpHandler* flyOverHandler = nullptr;
  IString flyOverText_, longHelpText_;

 private:
  void showMarked(IWindow* window, int marked);
};

// The fly-over help of a properties page: the texts of the kit widgets on
// the page (nested canvases included) show over them, and the long text in
// the window's information area while the pointer is there.
class kwPageFlyOverHelp {
 public:
  explicit kwPageFlyOverHelp(IWindow& page);
  ~kwPageFlyOverHelp();
  kwPageFlyOverHelp(const kwPageFlyOverHelp&) = delete;
  kwPageFlyOverHelp& operator=(const kwPageFlyOverHelp&) = delete;
  static constexpr long kFlyTextOffset = 50000;
  IFlyOverHelpHandler& handler() { return *handler_; }
  // Hands the handler to every widget now on the page.
  void connect();
  void enable(int on);
  int isEnabled() const { return on_; }
  void showLongTextIn(IWindow* area);

 private:
  IWindow& page_;
  std::unique_ptr<IFlyOverHelpHandler> handler_;
  int on_ = 0;
};

// A label; it holds no value of its own.
class kwStaticText : public kwWidget {
  KW_ISA(kwStaticText, kwWidget)
 public:
  kwStaticText(const IString& text, IMultiCellCanvas* canvas, uint32_t column, uint32_t row,
               uint32_t columnSpan = 1, uint32_t rowSpan = 1);
  // The text of a resource id, its blanks stripped (the id's number when
  // the resource library has none, so a missing text shows).
  kwStaticText(unsigned long textId, IMultiCellCanvas* canvas, uint32_t column, uint32_t row,
               uint32_t columnSpan = 1, uint32_t rowSpan = 1);
  int ignoresDisabledState() override { return 1; }
  // A label keeps its text: it neither shows nor stores a parameter.
  void showParameter(ND_Parm*, kwValueConverter*) override {}
  void storeParameter(ND_Parm*, kwValueConverter*) override {}
  double valueAsDouble() override;
  int valueAsInteger() override;
  IString valueAsText() override;
};

// An entry field. Its text is the display form; the source form comes
// through the converter chain.
class kwTextControl : public kwWidget {
  KW_ISA(kwTextControl, kwWidget)
 public:
  kwTextControl(IMultiCellCanvas* canvas, uint32_t column, uint32_t row, uint32_t columnSpan = 1,
                uint32_t rowSpan = 1, bool readOnly = false);
  // Over an entry field the caller made (the widget owns it from now on);
  // a read-only field gets the read-only background.
  kwTextControl(IEntryField* field, uint32_t column, uint32_t row, uint32_t columnSpan = 1, uint32_t rowSpan = 1,
                kwHandler* handler = nullptr);
  IEntryField* entry() const { return static_cast<IEntryField*>(control_); }
  void placeInCanvas() override;
  void setMaxCharacters(int n) override;
  int maxCharacters() const override { return maxLength > 0 ? maxLength : 0; }
  // Recorded now, applied when placed: the limit, and the width in
  // characters (never wider than the limit) with extra pixels.
  void setLength(int maxCharacters, int width = -1, int extraPixels = 0);
  void setWidth(int width, int extraPixels);
  int shownWidth() const { return displayWidth; }
  int cursorPosition() override;
  int ignoresDisabledState() override { return entry()->isReadOnly() ? 1 : 0; }
  int checkValue(kwValidation* validation) override;
  void showParameter(ND_Parm* value, kwValueConverter* converter) override;
  void storeParameter(ND_Parm* value, kwValueConverter* converter) override;
  double valueAsDouble() override;
  int valueAsInteger() override;
  IString valueAsText() override;
  void setText(const IString& text, kwValueConverter* converter);
  virtual void sourceText(IString& out, kwValueConverter* converter);

 private:
  static IEntryField* readOnlyField(IEntryField* field, bool readOnly);
  int maxLength = -1, displayWidth = -1, extraWidth = 0;
};

// A character-definition pattern: always written with the field's full
// number of digits (cut, or padded with "0" on the right).
class kwDFNCHR_TextControl : public kwTextControl {
  KW_ISA(kwDFNCHR_TextControl, kwTextControl)
 public:
  using kwTextControl::kwTextControl;
  void sourceText(IString& out, kwValueConverter* converter) override;
};

// A numeric spin button; the integer converter forms shift its value.
class kwSpinControl : public kwWidget {
  KW_ISA(kwSpinControl, kwWidget)
 public:
  kwSpinControl(IMultiCellCanvas* canvas, long lower, long upper, uint32_t column, uint32_t row,
                uint32_t columnSpan = 1, uint32_t rowSpan = 1);
  // Spun to `initial`, which the widget keeps, and with its own handler (may be null).
  kwSpinControl(IMultiCellCanvas* canvas, long lower, long upper, long initial, uint32_t column, uint32_t row,
                uint32_t columnSpan, uint32_t rowSpan, kwHandler* handler);
  ISpinButton* spin() const { return static_cast<ISpinButton*>(control_); }
  long initialValue() const { return initial_; }
  void placeInCanvas() override;
  void setMaxCharacters(int n) override;
  int checkValue(kwValidation* validation) override;
  void showParameter(ND_Parm* value, kwValueConverter* converter) override;
  void storeParameter(ND_Parm* value, kwValueConverter* converter) override;
  double valueAsDouble() override { return static_cast<double>(valueAsInteger()); }
  int valueAsInteger() override { return static_cast<int>(spin()->value()); }
  IString valueAsText() override { return IString(std::to_string(valueAsInteger())); }
  void setValue(int value, kwValueConverter* converter);
  int sourceValue(kwValueConverter* converter);
  // Message of a value outside the limits or not a number.
  static constexpr unsigned long kMsgValueOutside = 24939;
  // Whether the value shown lies within the limits; the error state
  // follows (24939 or cleared).
  int isValueValid();
  // Shows the value and clears the error; a value outside the limits is
  // shown as it is and marks the widget with 24939.
  void setValue(long value);

 private:
  // The width of n digits (each as wide as the digit given) and the extra
  // pixels of the arrows and frame.
  void sizeFor(int n, const char* digit, unsigned long extra);
  int digits = 0;
  long initial_ = 0;
};

// Widgets whose value is a choice: a number that stands for the choice.
class PLAT_TEST_EXPORT kwSelectionWidget : public kwWidget {
  KW_ISA(kwSelectionWidget, kwWidget)
 public:
  kwSelectionWidget(IWindow* control, long value, uint32_t column, uint32_t row, uint32_t columnSpan,
                    uint32_t rowSpan, kwHandler* handler = nullptr)
      : kwWidget(control, column, row, columnSpan, rowSpan, handler), value_(value) {}
  virtual int isSelected() = 0;
  virtual void select(int on, int asClick) {}
  virtual void selectValue(long value) {}
  virtual long selectionValue() { return value_; }
  void setSelectionValue(long v) { value_ = v; }
  double valueAsDouble() override { return static_cast<double>(selectionValue()); }
  int valueAsInteger() override { return static_cast<int>(selectionValue()); }
  IString valueAsText() override { return IString(); }
  // Selected: the record's number takes this widget's bits (several check
  // boxes build one bit set).
  void storeParameter(ND_Parm* value, kwValueConverter* converter) override;
  // The last selected state the event handler reported; -1 none yet.
  int16_t reportedState = -1;

 protected:
  static int numberOf(const ND_Parm* value) { return value ? value->parmValue.num16 : 0; }
  long value_;
};

class PLAT_TEST_EXPORT kwCheckBox : public kwSelectionWidget {
  KW_ISA(kwCheckBox, kwSelectionWidget)
 public:
  kwCheckBox(const IString& text, long value, IMultiCellCanvas* canvas, uint32_t column, uint32_t row,
             uint32_t columnSpan = 1, uint32_t rowSpan = 1);
  // Takes a box the caller made.
  kwCheckBox(ICheckBox* box, long value, uint32_t column, uint32_t row, uint32_t columnSpan = 1,
             uint32_t rowSpan = 1, kwHandler* handler = nullptr);
  ICheckBox* box() const { return static_cast<ICheckBox*>(control_); }
  int isSelected() override { return box()->isSelected() ? 1 : 0; }
  void select(int on, int asClick) override;
  // Checked exactly when all the box's bits are set in bits.
  virtual void selectBits(int bits, int asClick);
  void showParameter(ND_Parm* value, kwValueConverter* converter) override;
};

class PLAT_TEST_EXPORT kwRadioButton : public kwSelectionWidget {
  KW_ISA(kwRadioButton, kwSelectionWidget)
 public:
  kwRadioButton(const IString& text, long value, IMultiCellCanvas* canvas, uint32_t column, uint32_t row,
                uint32_t columnSpan = 1, uint32_t rowSpan = 1);
  // Takes a button the caller made.
  kwRadioButton(IRadioButton* button, long value, uint32_t column, uint32_t row, uint32_t columnSpan = 1,
                uint32_t rowSpan = 1, kwHandler* handler = nullptr);
  IRadioButton* button() const { return static_cast<IRadioButton*>(control_); }
  int isSelected() override { return button()->isSelected() ? 1 : 0; }
  void select(int on, int asClick) override;
  void showParameter(ND_Parm* value, kwValueConverter* converter) override;
};

// A check box with a third, undecided state: 0 undecided, 1 checked, 2 not.
class PLAT_TEST_EXPORT kw3StateCheckBox : public kwWidget {
  KW_ISA(kw3StateCheckBox, kwWidget)
 public:
  kw3StateCheckBox(const IString& text, IMultiCellCanvas* canvas, uint32_t column, uint32_t row,
                   uint32_t columnSpan = 1, uint32_t rowSpan = 1);
  I3StateCheckBox* box() const { return static_cast<I3StateCheckBox*>(control_); }
  int state() const;
  void setState(int s);
  void showParameter(ND_Parm*, kwValueConverter*) override {}
  void storeParameter(ND_Parm*, kwValueConverter*) override {}
  double valueAsDouble() override { return state(); }
  int valueAsInteger() override { return state(); }
  IString valueAsText() override { return IString(std::to_string(state())); }
};

// A list-only combination box: each item has a number of its own.
class PLAT_TEST_EXPORT kwComboBox : public kwSelectionWidget {
  KW_ISA(kwComboBox, kwSelectionWidget)
 public:
  kwComboBox(IMultiCellCanvas* canvas, uint32_t column, uint32_t row, uint32_t columnSpan = 1,
             uint32_t rowSpan = 1);
  // Takes a list control the caller made.
  kwComboBox(IWindow* control, uint32_t column, uint32_t row, uint32_t columnSpan = 1, uint32_t rowSpan = 1,
             kwHandler* handler = nullptr);
  IBaseListControl* list() const { return static_cast<IBaseListControl*>(control_); }
  void addItem(const IString& text, int value);
  // The text by resource id, its blanks stripped; fallback when the library has none.
  void addItem(unsigned long textId, int value, const char* fallback = "");
  void addResourceItem(unsigned long textId, int value) { addItem(textId, value); }
  void addValue(int value) { values.push_back(value); }
  // Empties the numbers only; the list keeps its texts.
  void clearValues() { values.clear(); }
  void removeAllItems();
  void placeInCanvas() override;
  int isSelected() override { return list()->selection() != IBaseListControl::notFound ? 1 : 0; }
  long selectionValue() override;
  // The first item of value v; none marks the widget.
  void selectValue(long v) override;
  void showParameter(ND_Parm* value, kwValueConverter* converter) override;
  void storeParameter(ND_Parm* value, kwValueConverter* converter) override;
  IString valueAsText() override;
  int itemCount() const { return static_cast<int>(values.size()); }
  // Whether a value no item has marks the widget (on by default).
  void setMarksMissing(int on) { markMissing = on; }

 protected:
  std::vector<int> values;
  unsigned widestText = 1;
  int markMissing = 1;
};

// The seven colours of the COLOR keyword in list order: the text's resource
// id (the colour's picture is the id less 50000), its token and its name.
struct kwColorItem {
  unsigned long textId;
  int token;
  const char* name;
};
inline constexpr kwColorItem kwColors[] = {{50352, 268, "BLU"}, {50346, 262, "GRN"}, {50351, 267, "PNK"},
                                           {50348, 264, "RED"}, {50349, 265, "TRQ"}, {50350, 266, "YLW"},
                                           {50347, 263, "WHT"}};

// The relational operators by their model codes (0 EQ ... 7 GE).
struct kwRelationalOperator {
  unsigned long textId;
  int code;
  const char* name;
};
inline constexpr kwRelationalOperator kwRelationalOperators[] = {
    {10427, 0, "EQ"}, {10429, 1, "NE"}, {10431, 2, "LT"}, {10433, 3, "NL"},
    {10428, 4, "GT"}, {10430, 5, "NG"}, {10432, 6, "LE"}, {10434, 7, "GE"}};

// The seven colours of the COLOR keyword, by their tokens.
class kwColorList : public kwComboBox {
  KW_ISA(kwColorList, kwComboBox)
 public:
  kwColorList(IMultiCellCanvas* canvas, uint32_t column, uint32_t row, uint32_t columnSpan = 1,
              uint32_t rowSpan = 1);
};

// The eight relational operators of COMP and the like.
class kwRelationalOperatorList : public kwComboBox {
  KW_ISA(kwRelationalOperatorList, kwComboBox)
 public:
  kwRelationalOperatorList(IMultiCellCanvas* canvas, uint32_t column, uint32_t row, uint32_t columnSpan = 1,
                           uint32_t rowSpan = 1);
};

// A combination box with an entry part whose value is one of its items'
// texts: a text that names no item is refused with 24055.
class kwTextValueComboBox : public kwComboBox {
 public:
  static constexpr int kNotAnItem = 24055;
  kwTextValueComboBox(IMultiCellCanvas* canvas, uint32_t column, uint32_t row, uint32_t columnSpan = 1,
                      uint32_t rowSpan = 1);
  IComboBox* combo() const { return static_cast<IComboBox*>(control_); }
  int checkValue(kwValidation* validation) override;
  void showParameter(ND_Parm* value, kwValueConverter* converter) override;
  void storeParameter(ND_Parm* value, kwValueConverter* converter) override;
  IString valueAsText() override { return combo()->text(); }
};

class kwListBox : public kwComboBox {
  KW_ISA(kwListBox, kwSelectionWidget)
 public:
  kwListBox(IMultiCellCanvas* canvas, uint32_t column, uint32_t row, uint32_t columnSpan = 1,
            uint32_t rowSpan = 1);
  // Ten rows high; as wide as its widest item once an item was added.
  void placeInCanvas() override;
  static constexpr unsigned long kRows = 10;
};

// An entry field with a list of proposals.
class kwTextComboBox : public kwWidget {
  KW_ISA(kwTextComboBox, kwWidget)
 public:
  // A drop-down box, or with `dropDown` false one whose list is always open.
  kwTextComboBox(IMultiCellCanvas* canvas, uint32_t column, uint32_t row, uint32_t columnSpan = 1,
                 uint32_t rowSpan = 1, bool dropDown = true);
  ~kwTextComboBox() override;
  // A proposal as the list's last item; the widest width and the count follow.
  void addItem(const IString& text);
  // The proposal by resource id, its blanks stripped.
  void addItem(unsigned long textId);
  unsigned widestItem() const { return widestText; }
  int itemCount() const { return items; }
  IComboBox* combo() const { return static_cast<IComboBox*>(control_); }
  // The box's entry field as a window of its own: where the typing is
  // watched, the cursor read and an error marked.
  IEntryField* entryPart() const { return entry_.get(); }
  void placeInCanvas() override;
  void setMaxCharacters(int n) override;
  int maxCharacters() const override { return static_cast<int>(combo()->limit()); }
  // As an entry field's: the start of the selection, else the cursor.
  int cursorPosition() override;
  int checkValue(kwValidation* validation) override;
  void showParameter(ND_Parm* value, kwValueConverter* converter) override;
  void storeParameter(ND_Parm* value, kwValueConverter* converter) override;
  double valueAsDouble() override;
  int valueAsInteger() override;
  IString valueAsText() override { return combo()->text(); }
  void setText(const IString& text, kwValueConverter* converter);
  void sourceText(IString& out, kwValueConverter* converter);
  // The typed text, its blanks stripped, becomes the list's last item when
  // the list does not hold it yet.
  void rememberEntry();

 private:
  int length = 0;
  unsigned widestText = 0;
  int items = 0;
  std::unique_ptr<IEntryField> entry_;
};

class kwButton : public kwWidget {
  KW_ISA(kwButton, kwWidget)
 public:
  using kwWidget::kwWidget;
  unsigned long commandId() const { return control_->id(); }
  int ignoresDisabledState() override { return 1; }
  void showParameter(ND_Parm*, kwValueConverter*) override {}
  void storeParameter(ND_Parm*, kwValueConverter*) override {}
  double valueAsDouble() override { return 0; }
  int valueAsInteger() override { return 0; }
  IString valueAsText() override { return IString("Button"); }
};

class kwPushButton : public kwButton {
  KW_ISA(kwPushButton, kwButton)
 public:
  kwPushButton(const IString& text, IMultiCellCanvas* canvas, uint32_t column, uint32_t row,
               uint32_t columnSpan = 1, uint32_t rowSpan = 1);
  // A button of its own window id (a tool-bar button's), showing "...".
  kwPushButton(unsigned long id, IMultiCellCanvas* canvas, uint32_t column, uint32_t row);
};
