// promptkit: a stand-in for the workbench's prompt-control library. A
// notebook of pages whose controls each edit one parameter of a command;
// the notebook fills its controls from option texts ("KEYWORD(value) ...")
// and composes them again when the user presses OK.
//
// Controls are built from descriptor records (help id, keyword, label text
// ids, value lists); labels come from the notebook's resource library.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class MrwNotebook;
class MrwPageNotebook;

// A value list: texts ended by the first null pointer.
using MrwValueList = const char* const*;

struct MRWLABELCOMBOBOX_DESC {
  uint32_t helpId;
  const char* keyword;
  uint32_t labelId;
  uint32_t maxLength;
  MrwValueList values;
};

struct MRWTWOLABELCOMBOBOX_DESC {
  uint32_t helpId;
  const char* keyword;
  uint32_t objectLabelId;
  uint32_t objectMaxLength;
  MrwValueList objectValues;
  uint32_t libraryLabelId;
  uint32_t libraryMaxLength;
  MrwValueList libraryValues;
  uint32_t qualified;  // 1: object and library form one qualified name
};

struct MRWLABEL3STATECHECKBOX_DESC {
  uint32_t helpId;
  const char* keyword;
  uint32_t labelId;
  const char* selectedValue;
  const char* notSelectedValue;
};

struct MRWCHECKITEM {
  uint32_t labelId;
  const char* selectedValue;
  const char* notSelectedValue;
};

struct MRWNLABEL3STATECHECKBOX_DESC {
  uint32_t helpId;
  const char* keyword;
  uint32_t itemCount;  // at most 30
  MRWCHECKITEM items[30];
  uint8_t noComboBox;
  uint8_t comboBoxesLessOne;
  struct {
    uint32_t labelId;
    uint32_t maxLength;
    MrwValueList values;
  } comboBoxes[3];
};

struct MRWMULTILINEEDIT_DESC {
  uint32_t helpId;
  const char* keyword;
  uint32_t labelId;
  MrwValueList values;
  uint32_t maxLength;
};

struct MRWCHECKBOX_DESC {
  uint32_t helpId;
  const char* keyword;
  uint32_t labelId;
};

struct MRWCOMBOLISTBOX_DESC {
  uint32_t helpId;
  const char* keyword;
  uint32_t labelId;
  uint32_t maxLength;  // of one entry
  MrwValueList values;
  uint32_t flag;
};

struct MRWENTRYFIELD_DESC {
  uint32_t helpId;
  const char* keyword;
  uint32_t labelId;
  uint16_t width;
  uint16_t reserved;
};

struct MRWTWOENTRYFIELD_DESC {
  uint32_t helpId;
  const char* keyword;
  uint32_t firstLabelId;
  uint32_t firstWidth;
  uint32_t secondLabelId;
  uint32_t secondWidth;
};

// A number, or the command's default (the check box).
struct MRWNUMSPINCHECKBOX_DESC {
  uint32_t helpId;
  const char* keyword;
  uint32_t labelId;
  uint32_t digits;
  int32_t lowest;
  int32_t highest;
  uint32_t reserved;
};

// A number with spin buttons: the same fields. The buttons step from lowest
// to highest; the field takes any number of `digits` digits, so that one
// typed outside the range stays as typed until the control's check refuses it.
using MRWNUMSPIN_DESC = MRWNUMSPINCHECKBOX_DESC;

// A special value or a number, chosen by two radio buttons.
struct MRWNUMTEXTSPINBUTTONS_DESC {
  uint32_t helpId;
  const char* keyword;
  uint32_t labelId;
  MrwValueList values;
  uint32_t digits;
  int32_t lowest;
  int32_t highest;
  uint32_t reserved;
};

// The value that leaves a parameter at the command's default.
constexpr const char* kCommandDefault = "*CMDDFT";
// The special value that stands for the user's own value.
constexpr const char* kUserDefined = "*USRDEF";

// One parameter's control.
class PLAT_EXPORT UIparm : public IWindow {
public:
  UIparm(const char* keyword, uint32_t helpId, MrwPageNotebook* page, MrwNotebook* notebook);
  UIparm(uint32_t id, MrwPageNotebook* page, const char* keyword, MrwNotebook* notebook)
      : UIparm(keyword, id, page, notebook) {}
  ~UIparm() override;

  virtual void setDefault() = 0;
  virtual int isDefault() = 0;
  virtual void disableUip();
  virtual void enableUip();
  virtual int isValid() { return 1; }
  // The value as it stands between the parentheses behind the keyword.
  virtual IString parmValue() = 0;
  // Takes the value read from an option text.
  virtual void setOptions(const IString& value) = 0;
  virtual int dependentsDisabled() { return 0; }
  // Gives the control the focus (after its value was refused).
  virtual void setUipFocus();
  // Checks the value before the command is built; 0 refuses it.
  virtual int verifyValue() { return isValid(); }
  // The control's settings as a text, and their restoring.
  virtual IString saveOptions() { return IString(" "); }
  virtual void setOptions() { setDefault(); }
  // The user changed the value (entry of a list control).
  virtual void processUIparm() {}
  // The Add button of a list control.
  virtual void addValue() {}
  virtual void disableFlyHelp() {}
  void processDepUIparm() { updateDependents(); }

  // Fly-over help: the text shown while the pointer is over the control (its
  // label and keyword), given to the control and to every window registered
  // here, when the notebook has fly-over help.
  IString flyText() const;
  void addFlyOverWindow(IWindow* window);

  // The value windows (entry fields, combination boxes), counted from 0.
  int fieldCount() const;
  IString fieldText(int field) const;
  void setFieldText(int field, const IString& text);
  // Paints the field in the error colour, or in the normal one.
  void markField(int field, bool error);
  bool isFieldMarked(int field) const;
  // Gives the field the focus with its text selected.
  void focusField(int field);
  bool fieldHasFocus(int field) const;
  void enableField(int field, bool enabled = true);
  // The most characters the field takes (its shown width stays).
  void setFieldLimit(int field, unsigned long limit);
  // A combination box field: its list, and a box that takes only entries of it.
  int fieldEntryCount(int field) const;
  IString fieldEntry(int field, int index) const;
  // The index of the first list entry equal to text, or -1.
  int findFieldEntry(int field, const IString& text, bool caseSensitive = true) const;
  void selectFieldEntry(int field, int index);
  void setFieldChoicesOnly(int field);
  // fn runs after every change of the field's text.
  void onFieldTextChange(int field, std::function<void()> fn);
  // Moves the second label to a cell of the control's grid.
  void moveSecondLabel(int row, int column, int columnSpan);
  // Places a window of the class library on the control's grid.
  void addToGrid(IWindow* window, int row, int column, int rowSpan = 1, int columnSpan = 1);
  // The size (pixels) a window placed there takes at least: it stands at
  // the left of its cell, as wide as that or as its text needs, however
  // wide the control is.
  void sizeWindow(IWindow* window, const ISize& size);
  // The sizes (pixels) the control's labels (in creation order), value
  // windows and list box take at least (the text area and the list box take
  // theirs); a value window so sized stands at the left of its cell, not
  // stretched by a wide control. The control's own minimum follows.
  void sizeLabel(int label, const ISize& size);
  void sizeField(int field, const ISize& size);
  void sizeList(const ISize& size);
  ISize labelMinimumSize(int label) const;
  ISize fieldMinimumSize(int field) const;
  ISize listMinimumSize() const;
  // Whether the window the control stands on is showing.
  bool isShowing() const;

  // Controls whose use depends on this one's value.
  void addDepUIparm(UIparm* dependent);
  // Enables or disables the dependents by dependentsDisabled().
  void updateDependents();

  const IString& keyword() const { return keyword_; }
  // The text the control is known by in messages: its first label.
  const IString& nameText() const { return name_; }
  MrwNotebook* notebook() const { return notebook_; }
  uint32_t helpId() const { return helpId_; }

protected:
  IString label(uint32_t id) const;
  // Called by the controls when the user changed a value.
  void changed();
  // Takes the size the control's parts need as its minimum size.
  void fitToContents();

  IString keyword_;
  IString name_;
  uint32_t helpId_;
  MrwNotebook* notebook_;
  std::vector<UIparm*> dependents_;
  struct Widgets;
  std::unique_ptr<Widgets> w_;
};

class ICheckBox;

// A check box with a third, indeterminate state.
class PLAT_EXPORT Mrw3StateBox : public IWindow {
public:
  enum State { unchecked = 0, checked = 1, indeterminate = 2 };
  Mrw3StateBox(unsigned long id, IWindow* parent, const IString& text);
  State state() const;
  void setState(State state);
  IString text() const override;
  IWindow& setText(const IString& text) override;
  // As if the user clicked it: the state moves on and fn runs.
  void click();
  void onClick(std::function<void()> fn);

private:
  std::function<void()> onClick_;
};

// The option texts of check boxes ("1"/"0", "2" for the third state).
PLAT_EXPORT IString checkB(const ICheckBox& box);
PLAT_EXPORT void checkBset(ICheckBox& box, const IString& option);
PLAT_EXPORT IString i3stat(const Mrw3StateBox& box);
PLAT_EXPORT void i3set(Mrw3StateBox& box, const IString& option);

class PLAT_EXPORT MrwEntryField : public UIparm {
public:
  MrwEntryField(const MRWENTRYFIELD_DESC* desc, MrwPageNotebook* page, MrwNotebook* notebook);
  void setDefault() override;
  int isDefault() override;
  IString parmValue() override;
  void setOptions(const IString& value) override;
  using UIparm::setOptions;
  void setValue(const IString& value);
};

class PLAT_EXPORT MrwTwoEntryField : public UIparm {
public:
  MrwTwoEntryField(const MRWTWOENTRYFIELD_DESC* desc, MrwPageNotebook* page, MrwNotebook* notebook);
  void setDefault() override;
  int isDefault() override;
  IString parmValue() override;
  void setOptions(const IString& value) override;
  using UIparm::setOptions;
  void setValue(const IString& first, const IString& second);
};

class PLAT_EXPORT MrwNumSpinCheckBox : public UIparm {
public:
  MrwNumSpinCheckBox(const MRWNUMSPINCHECKBOX_DESC* desc, MrwPageNotebook* page,
                     MrwNotebook* notebook);
  void setDefault() override;
  int isDefault() override;
  IString parmValue() override;
  void setOptions(const IString& value) override;
  using UIparm::setOptions;
  // useDefault not 0: the command's default, else the number.
  void setValue(int useDefault, int number);
  bool usesDefault() const;
  long number() const;
  bool isSpinEnabled() const;
  IString checkText() const;

protected:
  void showUse(bool useDefault);
};

class PLAT_EXPORT MrwNumSpin : public UIparm {
public:
  MrwNumSpin(const MRWNUMSPIN_DESC* desc, MrwPageNotebook* page, MrwNotebook* notebook);
  // The lowest number.
  void setDefault() override;
  int isDefault() override;
  // 1 when the field holds a number from lowest to highest.
  int isValid() override;
  IString parmValue() override;
  void setOptions(const IString& value) override;
  using UIparm::setOptions;
  void setValue(int number);
  // The number last typed whole or set.
  long number() const;

private:
  int32_t lowest_;
  int32_t highest_;
};

class PLAT_EXPORT MrwNumTextSpinButtons : public UIparm {
public:
  MrwNumTextSpinButtons(const MRWNUMTEXTSPINBUTTONS_DESC* desc, MrwPageNotebook* page,
                        MrwNotebook* notebook);
  void setDefault() override;
  int isDefault() override;
  IString parmValue() override;
  void setOptions(const IString& value) override;
  using UIparm::setOptions;
  void setValue(const IString& special, int number, int useSpecial, int useNumber);
  bool usesSpecial() const;
  bool usesNumber() const;
  IString specialText() const;
  long number() const;

protected:
  void use(bool special);
};

class PLAT_EXPORT MrwLabelComboBox : public UIparm {
public:
  MrwLabelComboBox(const MRWLABELCOMBOBOX_DESC* desc, MrwPageNotebook* page, MrwNotebook* notebook);
  void setDefault() override;
  int isDefault() override;
  IString parmValue() override;
  void setOptions(const IString& value) override;
  IString text() const override;
  IWindow& setText(const IString& text) override;
  void setValue(const IString& value) { setText(value); }
};

class PLAT_EXPORT MrwTwoLabelComboBox : public UIparm {
public:
  MrwTwoLabelComboBox(const MRWTWOLABELCOMBOBOX_DESC* desc, MrwPageNotebook* page,
                      MrwNotebook* notebook);
  void setDefault() override;
  int isDefault() override;
  IString parmValue() override;
  void setOptions(const IString& value) override;
  IString objectText() const;
  IString libraryText() const;
  void setObjectText(const IString& text);
  void setLibraryText(const IString& text);
  // Shows the first entry of each box's list.
  void selectFirstEntries();
  void setValue(const IString& name, const IString& library);
};

class PLAT_EXPORT MrwMultiLineEdit : public UIparm {
public:
  MrwMultiLineEdit(const MRWMULTILINEEDIT_DESC* desc, MrwPageNotebook* page, MrwNotebook* notebook);
  void setDefault() override;
  int isDefault() override;
  // A special value as it is; any other text between apostrophes, each
  // apostrophe in it doubled.
  IString parmValue() override;
  void setOptions(const IString& value) override;
  IString text() const override;
  IWindow& setText(const IString& text) override;
  // A special value, or with "*USRDEF" the text (a quoted text unquoted).
  void setValue(const IString& special, const IString& text);
};

// A check box with a third state, the command's default.
class PLAT_EXPORT MrwLabel3StateCheckBox : public UIparm {
public:
  enum State { notSelected = 0, selected = 1, commandDefault = 2 };
  MrwLabel3StateCheckBox(const MRWLABEL3STATECHECKBOX_DESC* desc, MrwPageNotebook* page,
                         MrwNotebook* notebook);
  void setDefault() override;
  int isDefault() override;
  IString parmValue() override;
  void setOptions(const IString& value) override;
  State state() const;
  void setState(State state);
  // 0 checked, 1 unchecked, 2 the command's default; text is the value.
  void setValue(int state, const IString& text);
  // The value the box stands for now: either value, or "*CMDDFT".
  const IString& valueText() const { return valueText_; }

protected:
  IString valueText_;
  IString selectedValue_;
  IString notSelectedValue_;
};

// A list of three-state check items (and optional combination boxes); the
// value is the words of the items not at the command's default.
class PLAT_EXPORT MrwNLabel3StateCheckBox : public UIparm {
public:
  MrwNLabel3StateCheckBox(const MRWNLABEL3STATECHECKBOX_DESC* desc, MrwPageNotebook* page,
                          MrwNotebook* notebook, int);
  void setDefault() override;
  int isDefault() override;
  IString parmValue() override;
  void setOptions(const IString& value) override;
  static bool isEventf(const char* value);

  // The combination boxes, numbered from 1 in record order; their text as
  // it stands, blanks kept.
  int comboCount() const;
  IString comboText(int box) const;
  void setComboText(int box, const IString& text);
  void setComboLimit(int box, unsigned long limit);
  void enableCombo(int box, bool enabled = true);
  bool isComboEnabled(int box) const;
  void enableItem(int index, bool enabled = true);
  bool isItemEnabled(int index) const;

  int itemCount() const { return int(items_.size()); }
  MrwLabel3StateCheckBox::State itemState(int index) const;
  void setItemState(int index, MrwLabel3StateCheckBox::State state);
  const IString& itemValueText(int index) const { return items_[size_t(index)].valueText; }
  void setItemValueText(int index, const IString& text) { items_[size_t(index)].valueText = text; }
  const char* itemSelectedValue(int index) const { return items_[size_t(index)].selectedValue; }

protected:
  struct Item {
    const char* selectedValue;
    const char* notSelectedValue;
    IString valueText;
  };
  std::vector<Item> items_;
};

// A plain check box; selected gives "*YES".
class PLAT_EXPORT MrwCheckBox : public UIparm {
public:
  MrwCheckBox(const MRWCHECKBOX_DESC* desc, MrwPageNotebook* page, MrwNotebook* notebook);
  void setDefault() override;
  int isDefault() override;
  IString parmValue() override;
  void setOptions(const IString& value) override;
  bool isSelected() const;
  void select(bool selected = true);
};

// A combination box over a list of entries: a special value of the box
// stands alone, otherwise the value is the list's entries, each quoted.
class PLAT_EXPORT MrwComboListBox : public UIparm {
public:
  MrwComboListBox(const MRWCOMBOLISTBOX_DESC* desc, MrwPageNotebook* page, MrwNotebook* notebook);
  void setDefault() override;
  int isDefault() override;
  IString parmValue() override;
  void setOptions(const IString& value) override;
  // Adds the box's text to the list.
  virtual void add();
  // The Add button: adds the box's text.
  void addValue() override;
  IString comboText() const;
  void setComboText(const IString& text);
  // The entries the box offers.
  int comboEntryCount() const;
  IString comboEntry(int index) const;
  // The list's entries.
  int listCount() const;
  IString listEntry(int index) const;
  void addListEntry(const IString& text);
  void clearList();
  // The box's text, and the list from the words of a value (quoted words
  // kept whole, as written).
  void setValue(const IString& text, const IString& list);
  // The push buttons: 0 Add, 1 and 2 act on the selected list entry.
  void enableButton(int button, bool enabled);
  bool isButtonEnabled(int button) const;
  void enableList(bool enabled);
  bool isListEnabled() const;
  void clearListSelection();
  int findListEntry(const IString& text, bool caseSensitive) const;
  // As if the user pressed the Add button.
  void pressAdd();
};

// One page of the notebook; its controls in creation order.
class PLAT_EXPORT MrwPageNotebook : public IMultiCellCanvas {
public:
  static constexpr int kMaxControls = 20;
  MrwPageNotebook(unsigned long pageId, IWindow* parent, MrwNotebook* notebook,
                  unsigned long tabTextId);
  ~MrwPageNotebook() override;

  void initPageNotebook();
  // A group box (titled unless the title is empty) around controls first to last.
  void groupLayout(const char* title, int first, int last);
  // The same without a box.
  void groupNoBox(int first, int last);
  // The group windows, at most six; null for an empty slot.
  static constexpr int kMaxGroups = 6;
  IWindow* groupWindow(int slot) const;
  // Puts the values of a command's parameter string that belong to the page
  // into its controls.
  virtual void setPageParameters(IString parms, unsigned long pageId) {}
  // 0 when a control refuses its value.
  virtual int verify();
  // Stores a control at the next index; the page owns it.
  UIparm*& control(int index) { return controls_[index]; }
  int controlCount() const;
  MrwNotebook* notebook() const { return notebook_; }
  const IString& groupTitle(int control) const;

  UIparm* controls_[kMaxControls] = {};

private:
  friend class UIparm;
  void place(UIparm* control);
  void frameGroup(IGroupBox* box, int first, int last);
  MrwNotebook* notebook_;
  int placed_ = 0;
  std::vector<std::pair<IString, std::pair<int, int>>> groups_;
  std::vector<IWindow*> groupWindows_;
  std::vector<std::unique_ptr<IWindow>> owned_;
};

class IFlyOverHelpHandler;

class PLAT_EXPORT MrwNotebook : public IFrameWindow {
public:
  // flyOverHelp not 0: pointing at a control shows its fly-over text.
  MrwNotebook(unsigned long id, IWindow* owner, const char* title, const char* command,
              IResourceLibrary* resources, const ISize size, unsigned long helpId,
              const char* helpFile, int flyOverHelp);
  ~MrwNotebook() override;

  void initMrwNotebook(IString, int);
  // Fills the controls from the two option texts, shows the notebook
  // modally, and on OK writes the controls' parameters into `first` and
  // every parameter that no control edits into `second`.
  void showNotebook(IString& first, IString& second, IRectangle& rect, int mode);
  IResourceLibrary* mriDll() const { return resources_; }
  // The notebook's fly-over help; null when it has none.
  IFlyOverHelpHandler* flyOverHelp() const { return flyOver_.get(); }
  // Whether the last showNotebook ended with OK.
  bool pressedOk() const { return pressedOk_; }
  const IString& command() const { return command_; }
  INotebook* pageArea() const { return pages_; }
  // Adds a page (the page calls it).
  void addPage(MrwPageNotebook* page, const IString& tabText);
  std::vector<UIparm*> controls() const;
  UIparm* controlFor(const char* keyword) const;
  // Fills the controls from option texts, as showNotebook does.
  void fill(const IString& first, const IString& second);
  // The option texts the controls give now (what OK writes).
  void compose(IString& first, IString& second) const;
  int lastMode() const { return mode_; }

  virtual IString sourceParameters() { return IString(); }
  virtual IString commandPlaceholder() { return IString(); }

  // A command prompter: the notebook shows the command line it builds and
  // an extra push button (command 105), and showNotebook hands back the
  // whole command in its second string.
  void useCommandLine();
  bool hasCommandLine() const { return commandLine_ != nullptr; }
  IPushButton* extraButton() const { return extraButton_; }
  IWindow* commandLineWindow() const;
  // Resets every control.
  void setDefault();
  // Hands the parameter string to each page.
  void setParameters(const IString& parms);
  // 0 when a control refuses its value.
  int verify();
  // Builds the command from the controls and shows it.
  void setCommand();
  // The command built from the controls: the command name, then each
  // parameter that is not at its default, its value made safe to send.
  IString commandString();
  IString kwd() const { return command_; }
  const std::vector<MrwPageNotebook*>& pageList() const { return pageList_; }

private:
  bool okPressed();
  IResourceLibrary* resources_;
  IString command_;
  IString unclaimed_;
  INotebook* pages_ = nullptr;
  IWindow* buttonRow_ = nullptr;
  std::vector<MrwPageNotebook*> pageList_;
  std::vector<std::unique_ptr<IWindow>> owned_;
  struct Buttons;
  std::unique_ptr<Buttons> buttons_;
  int mode_ = 0;
  bool pressedOk_ = false;
  IWindow* commandLine_ = nullptr;
  IPushButton* extraButton_ = nullptr;
  std::unique_ptr<IFlyOverHelpHandler> flyOver_;
  IWindow* flyOverLine_ = nullptr;
};

// A parameter value as it may go between the parentheses of a command
// parameter: every word that is not a plain name, number or special value
// and not a closed quoted string is quoted, its apostrophes doubled, so that
// no value can end its parameter or start another.
IString safeCommandValue(const IString& value);
// Whether the text is one quoted string: apostrophes at both ends, every
// apostrophe between them doubled.
bool isQuotedText(const IString& text);
// The blank-separated words of a value; a quoted string is one word, even
// with blanks in it.
std::vector<IString> quotedWords(const IString& value);

// The parameters of an option text: keyword and value, in order. Values
// keep nested parentheses and quoted text.
std::vector<std::pair<IString, IString>> splitOptionText(const IString& text);
