// The groups of the named field page (position, length, usage, keyboard
// shift and type) and the page itself.
#pragma once

#include "forms/sheetpages/props/pagecommon.h"
#include "platform/win/exports.h"

class SpacingSkippingGroup;

// Row and column of each display size (display files) or line and column
// (printer files) of a field.
class PLAT_TEST_EXPORT FieldPositionGroup : public IMultiCellCanvas {
 public:
  FieldPositionGroup(IWindow* parent, FieldNode& field);
  ~FieldPositionGroup() override;
  void refresh(MNotifier::ChangeId id);
  void applyPosition();
  void applyDisplaySize(unsigned short size);
  // 24027 when both values are 1 (a display field may not start there).
  static unsigned long originCheck(long row, long column) { return row == 1 && column == 1 ? static_cast<unsigned long>(pagemsg::atOrigin) : 0ul; }
  // Printer files: a line and column, or a column after the previous field.
  IRadioButton* absolute() { return absoluteButton.get(); }
  IRadioButton* relative() { return relativeButton.get(); }
  // Printer files: the field's skipping and spacing keywords.
  SpacingSkippingGroup* spacing() { return spacingGroup.get(); }
  // Printer files: fields take spacing and skipping keywords only in a
  // record placed after the one before it; such a record's fields that have
  // no line of their own show no line. Does nothing when neither the record's
  // placement nor the field's line changed since the last time, unless forced.
  void refreshControls(int force);
  ISpinButton* rowOf(unsigned short size) { return size == primarySize ? primaryRow.get() : secondaryRow.get(); }
  ISpinButton* columnOf(unsigned short size) { return size == primarySize ? primaryColumn.get() : secondaryColumn.get(); }
  // 1 when the file's first display size is 27 x 132.
  int isWide() const { return primarySize == 1; }
  // The titled frame round the group's controls.
  IGroupBox& frame() { return *frame_; }

 private:
  unsigned long check(ISpinButton* control, ISpinButton* partner, bool isRow);
  void left(IWindow* control, Leave why);
  void edited(IWindow* control);
  void showStored();
  void mark(IWindow* control, unsigned long message);
  unsigned short sizeOf(IWindow* control) const;
  // The spins of the file's first (0) or second (1) display size.
  ISpinButton* rowAt(unsigned short order) { return order ? secondaryRow.get() : primaryRow.get(); }
  ISpinButton* columnAt(unsigned short order) { return order ? secondaryColumn.get() : primaryColumn.get(); }
  unsigned slnoShift();
  // A printed field placed by its record's spacing, without a line.
  bool lineless(unsigned short size);
  FieldNode& field;
  unsigned short primarySize = 0;
  bool display = true;
  // Made first, so that the controls lie above it and take the clicks.
  std::unique_ptr<IGroupBox> frame_;
  std::vector<std::unique_ptr<IWindow>> labels;
  // Display files: the names of the two display sizes beside their spins.
  IStaticText* primarySizeLabel = nullptr;
  IStaticText* secondarySizeLabel = nullptr;
  std::unique_ptr<ISpinButton> primaryRow, primaryColumn, secondaryRow, secondaryColumn;
  std::unique_ptr<IRadioButton> absoluteButton, relativeButton;
  std::unique_ptr<SpacingSkippingGroup> spacingGroup;
  int absoluteRecord = 1;
  int shownLineless = -1;  // the field's line state the controls show (-1: none yet)
  IStaticText* lineLabel = nullptr;
  void placementChosen(IWindow* button);
  ControlRelay relay;
  int refreshing = 0;
};

// Length, decimal positions and the width of a continued entry field.
class PLAT_TEST_EXPORT FieldLengthGroup : public IMultiCellCanvas {
 public:
  FieldLengthGroup(IWindow* parent, NamedField& field);
  ~FieldLengthGroup() override;
  void refresh();
  void enableDecimals();
  // The length range by the field's type, shift and usage; a length left
  // outside it is written as it allows (not while the field is shown);
  // then the decimals and width ranges follow.
  void updateLengthLimits();
  // The decimals range by the field's type and length; a value left
  // outside it is written as it allows (not while the field is shown).
  void updateDecimalsLimits();
  // The continued field's width range follows the length.
  void applyWidth();
  ISpinButton& length() { return lengthSpin; }
  ISpinButton& decimals() { return decimalsSpin; }
  ICheckBox* continued() { return continuedCheck.get(); }
  ISpinButton* width() { return widthSpin.get(); }
  ICheckBox* varlen() { return varlenCheck.get(); }
  ISpinButton* allocated();
  kwVARLEN_LengthGui* allocatedGui() { return varlenGui; }

 private:
  void apply(IWindow* control);
  // VARLEN (physical files): offered unless the field is zoned, float or
  // packed; presence 1 writes the box, 0 the allocated length.
  void enableVarlen();
  void writeVarlen(int presence);
  // The continued field's width: 1 (4 for a double-byte-capable field) up
  // to one less than the length, at most the default screen's width.
  void setWidthRange();
  // Double-byte lengths (shifts J and E) and widths (J, E and G) are even:
  // a step onto an odd value goes one further the same way.
  void keepEvenLength(ISpinButton& spin, long& last);
  // Leaving the control: an odd double-byte value goes up one.
  void evenUp(ISpinButton& spin, long& last);
  bool evenOnly(const ISpinButton& spin) const;
  void stepFurther(ISpinButton& spin, long& last, long further);
  // The continued field's width and its label, enabled together.
  void enableWidth(bool on);
  NamedField& field;
  std::vector<std::unique_ptr<IWindow>> labels;
  IStaticText* decimalsLabel = nullptr;
  IStaticText* widthLabel = nullptr;
  ISpinButton lengthSpin, decimalsSpin;
  long lastLength = 0, lastWidth = 0;
  std::unique_ptr<ICheckBox> continuedCheck;
  std::unique_ptr<ISpinButton> widthSpin;
  std::unique_ptr<ICheckBox> varlenCheck;
  // The allocated length's GUI, kept by its component, which is bound to
  // the field's VARLEN while there is one.
  std::unique_ptr<KeywordNode> varlenKeyword;
  std::unique_ptr<kwNumberComponent> varlenLength;
  kwVARLEN_LengthGui* varlenGui = nullptr;
  ControlRelay relay;
  int updating = 0;
};

// Usage of a named field as a bar of six latching buttons (332 to 337):
// input, output, both, hidden, program, message; the one latched is the
// field's usage. Files other than display files offer output and hidden.
class PLAT_TEST_EXPORT FieldUsageButtons : public IMultiCellCanvas {
 public:
  static constexpr unsigned long firstButtonId = 332, messageButtonId = 337;
  // typeCheck: a date, time or timestamp field is offered no message usage.
  // id: the bar's window id, a free one when 0.
  FieldUsageButtons(IWindow* parent, FieldNode& field, int typeCheck = 0, unsigned long id = 0);
  ~FieldUsageButtons() override;
  void refresh();
  // The message usage offered to character fields only.
  void enableMessageUsage();
  ILatchButton* button(char usage);
  // The short fly-over help of a button (empty for those without one, or
  // while the bar's fly-over help is off).
  IString flyText(char usage);
  // Switched with the page's fly-over help.
  void enableFlyOverHelp(int on);
  int isFlyOverHelpOn() const { return flyOverOn; }

 private:
  FieldNode& field;
  std::vector<std::pair<char, std::unique_ptr<ILatchButton>>> buttons;
  std::string offered;  // the usages shown
  IFlyOverHelpHandler flyOver{100, 100};
  int flyOverOn = 0;
  ControlRelay relay;
  int updating = 0;
};

// The choice of the keyboard shift, precision or double-byte kind of a
// field (window id 447): a drop-down list that keeps the field it serves.
class ShiftComboBox : public IComboBox {
 public:
  static constexpr unsigned long windowId = 447;
  ShiftComboBox(IWindow* parent, AnyNode* node);
  AnyNode* node() const { return node_; }
  // Fills the list with the entries a field of the type may take (their
  // resource ids, 0 the blank entry).
  void refill(unsigned fieldType);
  const std::vector<unsigned long>& entryIds() const { return ids; }
  // While the list is filled again its handler does not react.
  int isSelectingQuietly() const { return quiet; }
  // A message field's shift is fixed unless the field is a float.
  void followUsage(char usage, unsigned fieldType);

 private:
  AnyNode* node_;
  std::vector<unsigned long> ids;
  int quiet = 0;
};

class FieldTypeButtons;

// The handler of a field's type buttons and of its page's shift list: a
// type button chosen writes the type and its shift into the field; an
// entry chosen in the list writes that shift.
class FieldTypeHandler : public ISelectHandler {
 public:
  FieldTypeHandler(FieldTypeButtons& group, ShiftComboBox* shifts, NamedField& field);
  ~FieldTypeHandler() override;
  FieldTypeHandler(const FieldTypeHandler&) = delete;
  FieldTypeHandler& operator=(const FieldTypeHandler&) = delete;
  // The type button of the field's type latched, the shift list filled for
  // the type with the field's shift selected.
  void selectFromField();
  // A type button clicked by the user (its id); 1 when it was one of the
  // group's.
  int typeChosen(unsigned long id);
  // Selects the list's entry with exactly this text without reacting to
  // it; an empty text or one the list lacks changes nothing.
  void selectQuietly(const IString& text);

 protected:
  bool selected(IControlEvent& event) override;

 private:
  void shiftChosen();
  FieldTypeButtons& group;
  ShiftComboBox* shifts;
  NamedField& field;
};

// The data type of a named field; choosing a button writes the type and
// its keyboard shift into the field.
class PLAT_TEST_EXPORT FieldTypeButtons : public IMultiCellCanvas {
 public:
  struct Button {
    unsigned long id;
    unsigned type;
    unsigned shiftTextId;  // 0: the blank shift
  };
  static constexpr unsigned long kWindowId = 446, kTypeTitle = 10236, kChoicesLabelId = 455;
  // The buttons of a file kind, in the order they are made: physical files
  // offer every type with its own shift, display and printer files
  // character, zoned, float and double-byte, other kinds none. Physical
  // files also offer date, time and timestamp; extraTypes adds them for
  // display and printer files (a reference's own type).
  static std::vector<Button> buttonsFor(DDS_TYPES fileKind, int extraTypes);
  // choicesOn: the canvas that holds and places the kind label and the
  // choice list (display and printer files); the group itself when null.
  FieldTypeButtons(IWindow* parent, NamedField& field, int extraTypes = 0, IMultiCellCanvas* choicesOn = nullptr);
  ~FieldTypeButtons() override;
  // Selects the button of the field's type (and shift, for double-byte
  // fields of physical files).
  void selectFromField();
  // Selects the button of the type; for double-byte fields of physical
  // files the button of the shift.
  void selectType(unsigned type, char shift);
  // The latching picture button of the id; null where the group has none.
  ILatchButton* button(unsigned long id);
  // Display and printer files: the label above the buttons; physical files:
  // the frame around them (null otherwise).
  IStaticText* label() { return label_.get(); }
  IGroupBox* frame() { return frame_.get(); }
  // Gives every button its fly-over text with the handler (none: nothing).
  void setFlyTexts(IFlyOverHelpHandler* handler);
  // Physical files: the REFSHIFT values the field's type allows (A D I M N
  // W X for character, D I N S Y for zoned, packed and binary fields; the
  // list is off for other types and keeps its entries).
  void refreshChoices();
  // Physical files: REFSHIFT's switch and the list of its value (null
  // otherwise).
  ICheckBox* referenceShiftSwitch();
  IComboBox* referenceShifts();
  // Display and printer files: the keyboard shift, precision or double-byte
  // kind within the field's type (447).
  ShiftComboBox* dataTypes() { return dataTypeChoices.get(); }
  // Display and printer files: the label of the choice list (455).
  IStaticText* dataTypesLabel() { return dataTypesLabel_; }
  // The choice list's items (their resource ids, 0 the blank item) for a
  // field type in a file kind.
  static std::vector<unsigned long> dataTypeItems(unsigned type, DDS_TYPES fileKind);
  // Fills the choice list for the field's type and selects its shift.
  void refreshDataTypes();
  // Called after the field took a new type.
  std::function<void()> changed;
  // The button of a type command; null for other ids.
  const Button* buttonOfCommand(unsigned long id) const;
  int isUpdating() const { return updating; }

 private:
  // Made before the windows inside them, so that those go first.
  std::unique_ptr<IStaticText> label_;
  std::unique_ptr<IGroupBox> frame_;
  std::unique_ptr<IMultiCellCanvas> refshiftCanvas;
  std::unique_ptr<ShiftComboBox> dataTypeChoices;
  IStaticText* dataTypesLabel_ = nullptr;
  std::unique_ptr<FieldTypeHandler> typeHandler;
  std::vector<std::unique_ptr<IWindow>> labels;
  // REFSHIFT's switch; it owns the keyword's component and the list's GUI.
  kwCheckBox* refshiftBox = nullptr;
  std::unique_ptr<kwKeywordSelector> refshiftSelector;
  kwREFSHIFT_ParameterGui* refShift = nullptr;
  unsigned long buttonOf(unsigned type, char shift) const;
  NamedField& field;
  bool physical;
  std::vector<std::pair<Button, std::unique_ptr<ILatchButton>>> buttons;
  ControlRelay relay;
  int updating = 0;
};

// The first page of a named field: its name, type, length, usage and
// place; in a physical file its alias, key, null values, CCSID and default
// value instead of usage and place; its description.
class PLAT_TEST_EXPORT BasicsFieldPage : public PropertyPage {
 public:
  BasicsFieldPage(IWindow* parent, NamedField& field);
  ~BasicsFieldPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  IEntryField& nameEntry() { return name; }
  FieldLengthGroup& lengthGroup() { return *lengths; }
  FieldPositionGroup& positionGroup() { return *positions; }
  FieldUsageButtons& usageButtons() { return *usages; }
  FieldTypeButtons& typeButtons() { return *types; }
  // Display files: the usage group's label (449).
  IStaticText* usageText() { return usageLabel.get(); }
  // Null for the file kinds whose page has no usage or no place.
  FieldUsageButtons* usageGroup() { return usages.get(); }
  FieldPositionGroup* placeGroup() { return positions.get(); }
  void connectFlyOverHelp() override;
  // The page's own fly-over help, then the usage buttons'.
  void enableFlyOverHelp(int on) override;
  // Physical files: the name with the alias, the key and null switches,
  // the CCSID and the default value (no usage and no place).
  FieldNameGroup* nameAliasGroup() { return nameAlias.get(); }
  FieldSwitches* switches() { return fieldSwitches.get(); }
  CcsidGroup* ccsidCanvas() { return ccsid.get(); }
  DefaultValueGroup* defaultValueGroup() { return defaults.get(); }
  DescriptionGroup* descriptionGroup() { return description.get(); }
  void placeGuis() override;

 private:
  void buildPhysicalRows();
  // Display and printer files: name, type, usage, length, place, text.
  void buildScreenRows(bool printer);
  void refreshPhysicalRows(MNotifier::ChangeId id, MNotifier::MNotificationData* data);
  // The editing page while the field's type and usage allow editing; the
  // key field page while the field is a key.
  void refreshEditingPage();
  void refreshKeyPage();
  NamedField& field;
  IEntryField name;
  std::unique_ptr<FieldTypeButtons> types;
  std::unique_ptr<FieldUsageButtons> usages;
  std::unique_ptr<IStaticText> usageLabel;
  std::unique_ptr<FieldLengthGroup> lengths;
  std::unique_ptr<FieldPositionGroup> positions;
  std::unique_ptr<FieldNameGroup> nameAlias;
  std::unique_ptr<FieldSwitches> fieldSwitches;
  std::unique_ptr<CcsidGroup> ccsid;
  std::unique_ptr<DefaultValueGroup> defaults;
  std::unique_ptr<DescriptionGroup> description;
};
