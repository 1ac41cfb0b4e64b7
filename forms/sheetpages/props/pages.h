// The node pages of the properties notebook and the groups of controls the
// field pages share (position, length, usage), each writing what the user
// entered into its node when a control is left, a spin ends or Enter is
// pressed, and only once the value passed its checks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/formmodel/constants.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/indicatornodes.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/namedfield.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formshell/basicdialog.h"
#include "forms/formshell/nodesettings.h"
#include "forms/sheetpages/kit/colorbuttons.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/entryfields.h"
#include "forms/sheetpages/kit/pagespin.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/nodepages/constantbasics.h"
#include "forms/sheetpages/nodepages/filebasics.h"
#include "forms/sheetpages/nodepages/printerattributes.h"
#include "forms/sheetpages/nodepages/printerfile.h"
#include "forms/sheetpages/nodepages/recordbasics.h"
#include "forms/sheetpages/props/sheet.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/itoolbar.h"
#include "platform/win/exports.h"

class kwNumberComponent;
class kwVARLEN_LengthGui;
class kwREFSHIFT_ParameterGui;

// Message ids of the pages.
namespace pagemsg {
enum : unsigned long { emptyName = 24017, notInRange = 24025, atOrigin = 24027,
                       colorExists = 24277, emptyText = 24958, oddHexDigits = 24956, notHexDigit = 24957 };
}

// A page that lists the node's keywords as the source writes them, for the
// pages whose controls are built with the keyword pages.
class SummaryPage : public PropertyPage {
 public:
  SummaryPage(unsigned long pageId, IWindow* parent, AnyNode& node, unsigned long titleId);
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  IString shownText() const { return lines.text(); }

 private:
  AnyNode& node;
  IMultiLineEdit lines;
};

// The skipping and spacing keywords of a printer record or field: SKIPB,
// SPACEB, SPACEA and SKIPA (the skip pair, the space pair or both), each
// present or not, with its lines; a change is written at once.
class PLAT_TEST_EXPORT SpacingSkippingGroup : public IMultiCellCanvas {
 public:
  enum Pairs : unsigned { skips = 1, spaces = 2, both = 3 };
  SpacingSkippingGroup(IWindow* parent, AnyNodeWithKeywords& node, unsigned pairs = both);
  ~SpacingSkippingGroup() override;
  void show();
  // Shows the keywords again after a change of one of them.
  void refresh(MNotifier::ChangeId id, MNotifier::MNotificationData* data);
  ICheckBox& present(unsigned token);
  ISpinButton& lines(unsigned token);

 private:
  struct Row {
    unsigned token;
    std::unique_ptr<ICheckBox> box;
    std::unique_ptr<ISpinButton> spin;
  };
  Row* rowOf(IWindow* control);
  void write(Row& row);
  AnyNodeWithKeywords& node;
  std::vector<Row> rows;
  ControlRelay relay;
  int updating = 0;
};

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
  NamedField& field;
  std::vector<std::unique_ptr<IWindow>> labels;
  IStaticText* decimalsLabel = nullptr;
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
  FieldUsageButtons(IWindow* parent, FieldNode& field, int typeCheck = 0);
  ~FieldUsageButtons() override;
  void refresh();
  // The message usage offered to character fields only.
  void enableMessageUsage();
  ILatchButton* button(char usage);
  // The short fly-over help of a button (empty for those without one).
  IString flyText(char usage);

 private:
  FieldNode& field;
  std::vector<std::pair<char, std::unique_ptr<ILatchButton>>> buttons;
  std::string offered;  // the usages shown
  IFlyOverHelpHandler flyOver{100, 100};
  ControlRelay relay;
  int updating = 0;
};

// The choice of the keyboard shift, precision or double-byte kind of a
// field (window id 447): a drop-down list that keeps the field it serves.
class NodeComboBox : public IComboBox {
 public:
  static constexpr unsigned long windowId = 447;
  NodeComboBox(IWindow* parent, AnyNode* node);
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
class ShiftChoiceLink : public ISelectHandler {
 public:
  ShiftChoiceLink(FieldTypeButtons& group, NodeComboBox* shifts, NamedField& field);
  ~ShiftChoiceLink() override;
  ShiftChoiceLink(const ShiftChoiceLink&) = delete;
  ShiftChoiceLink& operator=(const ShiftChoiceLink&) = delete;
  // The type button of the field's type latched, the shift list filled for
  // the type with the field's shift selected.
  void selectFromField();
  // A type button selected by the user; 1 when it was one of the group's.
  int typeChosen(IWindow* control);
  // Selects the list's entry with exactly this text without reacting to
  // it; an empty text or one the list lacks changes nothing.
  void selectQuietly(const IString& text);

 protected:
  bool selected(IControlEvent& event) override;

 private:
  void shiftChosen();
  FieldTypeButtons& group;
  NodeComboBox* shifts;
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
  // Physical files offer every type with its own shift; the other files
  // character, zoned, float and double-byte.
  static const std::vector<Button>& buttonsFor(bool physical);
  // extraTypes: display and printer fields also offer date, time and
  // timestamp (a reference's own type).
  FieldTypeButtons(IWindow* parent, NamedField& field, int extraTypes = 0);
  ~FieldTypeButtons() override;
  // Selects the button of the field's type (and shift, for double-byte
  // fields of physical files).
  void selectFromField();
  // Selects the button of the type; for double-byte fields of physical
  // files the button of the shift.
  void selectType(unsigned type, char shift);
  IRadioButton* button(unsigned long id);
  // Gives every button its fly-over text with the handler (none: nothing).
  void setFlyTexts(IFlyOverHelpHandler* handler);
  // Physical files: the REFSHIFT values the field's type allows (A D I M N
  // W X for character, D I N S Y for zoned, packed and binary fields; the
  // list is off for other types and keeps its entries).
  void refreshChoices();
  IComboBox* referenceShifts();
  // Display and printer files: the keyboard shift, precision or double-byte
  // kind within the field's type (447).
  NodeComboBox* dataTypes() { return dataTypeChoices.get(); }
  // The choice list's items (their resource ids, 0 the blank item) for a
  // field type in a file kind.
  static std::vector<unsigned long> dataTypeItems(unsigned type, DDS_TYPES fileKind);
  // Fills the choice list for the field's type and selects its shift.
  void refreshDataTypes();
  // Called after the field took a new type.
  std::function<void()> changed;
  // The button of a type command; null for other ids.
  IRadioButton* buttonOfCommand(unsigned long id, const Button** chosen = nullptr);
  int isUpdating() const { return updating; }

 private:
  void writeReferenceShift();
  std::unique_ptr<NodeComboBox> dataTypeChoices;
  std::unique_ptr<ShiftChoiceLink> typeHandler;
  std::vector<std::unique_ptr<IWindow>> labels;
  // REFSHIFT's GUI, owned by the component that writes its choice.
  class ReferenceShiftWriter;
  std::unique_ptr<ReferenceShiftWriter> refShiftWriter;
  kwREFSHIFT_ParameterGui* refShift = nullptr;
  unsigned long buttonOf(unsigned type, char shift) const;
  NamedField& field;
  bool physical;
  std::vector<std::pair<Button, std::unique_ptr<IRadioButton>>> buttons;
  ControlRelay relay;
  int updating = 0;
};

class CcsidGroup;
class DefaultValueGroup;
class DescriptionGroup;
class FieldSwitches;
class kwKeywordSelector;
class pngNodeComponent;
class pngTextGui;
class kwCheckBox;
class kwComboBox;
class FieldNameGroup;
class kwPairComponent;
class kwRANGE_ParameterGui;
class kwTextControl;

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
  void connectFlyOverHelp() override;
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
  void refreshPhysicalRows(MNotifier::ChangeId id, MNotifier::MNotificationData* data);
  // The editing page while the field's type and usage allow editing; the
  // key field page while the field is a key.
  void refreshEditingPage();
  void refreshKeyPage();
  NamedField& field;
  IEntryField name;
  std::unique_ptr<FieldTypeButtons> types;
  std::unique_ptr<FieldUsageButtons> usages;
  std::unique_ptr<FieldLengthGroup> lengths;
  std::unique_ptr<FieldPositionGroup> positions;
  std::unique_ptr<FieldNameGroup> nameAlias;
  std::unique_ptr<FieldSwitches> fieldSwitches;
  std::unique_ptr<CcsidGroup> ccsid;
  std::unique_ptr<DefaultValueGroup> defaults;
  std::unique_ptr<DescriptionGroup> description;
};

// A page that lists the node's keywords of one kind, one entry for each
// keyword (with the keyword records that continue its values), and adds,
// changes and deletes them, each as one undo step.
class PLAT_TEST_EXPORT KeywordListPage : public PropertyPage {
 public:
  static constexpr unsigned long addId = 718, deleteId = 719, changeId = 720, indicatorsId = 790, listId = 791;
  KeywordListPage(unsigned long pageId, IWindow* parent, AnyNode& node, tokens token);
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  IListBox& list() { return keywords; }
  IPushButton& button(unsigned long id);
  int command(unsigned long id);
  // The page refills its list (its controls are recomputed at the end).
  int isFilling() const { return filling; }

 protected:
  // The list and the buttons from row `row` on.
  void placeList(unsigned long row);
  void fill();
  ND_Keyword* selectedKeyword();
  virtual IString entryText(ND_Keyword* keyword);
  virtual bool continues(const ND_Keyword* head, const ND_Keyword* next) { return false; }
  std::vector<ND_Keyword*> partsOf(ND_Keyword* head);
  // A new keyword of the page's kind behind the entry at `position` - 1
  // (0: at the end), also in the sequence; null when none was made.
  ND_Keyword* insertKeyword(unsigned long position);
  // The add button's keyword; pages with their own name for it override.
  virtual ND_Keyword* addKeyword(unsigned long position) { return insertKeyword(position); }
  // 1 when the value shown may be written as a new keyword (add) or into
  // the selected one (change); else 0, after saying why.
  virtual int mayWrite(unsigned long id) = 0;
  virtual void writeValue(ND_Keyword* keyword, int isNew) = 0;
  AnyNode& node;
  tokens token;
  IListBox keywords;
  IPushButton add, change, remove, indicators;
  std::vector<ND_Keyword*> sequence;
  int filling = 0;
  // After a removal the entry that followed is selected (or the last);
  // else the one before it (or the first).
  bool selectFollowing = false;
};

// The colour buttons of a keyword list page, a "none" button first when
// asked; a button latched lets the page recompute its controls.
class PageColorButtons : public VColorButtons {
 public:
  PageColorButtons(unsigned long id, KeywordListPage& page, bool withNone);

 private:
  void buttonLatched(short code) override;
  KeywordListPage& page;
};

// The COLOR keywords of a field: latched colour, list, add/change/delete.
class PLAT_TEST_EXPORT FieldColorPage : public KeywordListPage {
 public:
  FieldColorPage(IWindow* parent, AnyNode& node);
  void updateControlStates() override;
  // The page's fly-over help and the colour buttons' tool tips.
  void enableFlyOverHelp(int on) override;
  // The colour code of the latched button (1 BLU ... 7 WHT), 0 for none.
  short latched() const;
  void latch(short code);

 private:
  int mayWrite(unsigned long id) override;
  void writeValue(ND_Keyword* keyword, int isNew) override;
  ND_Keyword* existing(short code);
  PageColorButtons* colors = nullptr;
};

// A row of latching picture buttons that stand for display-attribute bits
// (UL 0x0001, BL 0x0002, HI 0x0004, RI 0x0010, CS 0x0020, ND 0x0040,
// PR 0x0080, PC 0x0100, SP 0x0200, MDT 0x0400, OID 0x0800). A button's
// command makes the bar apply its changes: the page that carries it
// recomputes its controls.
class PLAT_TEST_EXPORT AttributeButtonBar : public IMultiCellCanvas {
 public:
  struct Box {
    unsigned long id;
    const char* name;
    unsigned short bit;
    unsigned long bitmap;
  };
  ~AttributeButtonBar() override;
  unsigned short value() const;
  void setValue(unsigned short bits);
  void clear() { setValue(0); }
  int anySelected() const { return value() != 0; }
  ILatchButton* box(unsigned short bit);
  const std::vector<Box>& table() const { return table_; }
  // The short fly-over help of a button (empty for those without one).
  IString flyText(unsigned short bit);
  // Runs after the user latched or released a button; tells `changed`.
  virtual void applyChanges();
  std::function<void()> changed;

 protected:
  // flyTexts: a button's bitmap id is also the id of its fly-over text.
  AttributeButtonBar(IWindow* parent, const std::vector<Box>& table, bool flyTexts);

 private:
  std::vector<Box> table_;
  std::vector<std::pair<unsigned short, std::unique_ptr<ILatchButton>>> boxes;
  IFlyOverHelpHandler flyOver{100, 100};
  ControlRelay relay;
  int updating = 0;
};

// The display attributes BL, CS, HI, ND, RI, UL (404-409, bitmaps and
// fly-over texts 3043-3046, 3048, 3049) and, with `withCursor`, PC (410,
// 3047).
class PLAT_TEST_EXPORT ButtonGroupToolBar : public AttributeButtonBar {
 public:
  static const std::vector<Box>& displayAttributes();
  ButtonGroupToolBar(IWindow* parent, int withCursor);
};

// The display-attribute buttons of a keyword list page: every latch or
// release lets the page recompute its controls (not while it fills its list).
class PageButtonGroupToolBar : public ButtonGroupToolBar {
 public:
  PageButtonGroupToolBar(KeywordListPage& page, int withCursor);
  void applyChanges() override;

 private:
  KeywordListPage& page;
};

// The field-only attributes MDT, OID, PR, SP (783-786, bitmaps 3051-3054).
class PLAT_TEST_EXPORT FourButtonGroupToolBar : public AttributeButtonBar {
 public:
  static const std::vector<Box>& fieldAttributes();
  explicit FourButtonGroupToolBar(IWindow* parent);
};

// The field-only attribute buttons of a keyword list page: every latch or
// release lets the page recompute its controls (not while it fills its list).
class PageFieldAttributeGroup : public FourButtonGroupToolBar {
 public:
  explicit PageFieldAttributeGroup(KeywordListPage& page);
  void applyChanges() override;

 private:
  KeywordListPage& page;
};

// The DSPATR keywords of a field of a display file: the list of keywords,
// the attributes of the one selected, and add, change and delete.
class PLAT_TEST_EXPORT DisplayAttributesPage : public KeywordListPage {
 public:
  DisplayAttributesPage(IWindow* parent, AnyNode& node, unsigned long pageId);
  void updateControlStates() override;
  unsigned short allAttributeBits();
  unsigned short selectedAttributeBits();
  // What the boxes say now.
  unsigned short attributeBits();
  PageButtonGroupToolBar& displayGroup() { return *display; }
  PageFieldAttributeGroup* fieldGroup() { return field.get(); }
  // The attributes as values (932) or from a program-to-system field (933,
  // its name in 934).
  static constexpr unsigned long byValueId = 932, byFieldId = 933, attributeFieldId = 934;
  IRadioButton& byValue() { return valueButton; }
  IRadioButton& byField() { return fieldButton; }
  IComboBox& attributeField() { return fieldNames; }
  void enableAttributeControls(int values);
  // A new DSPATR keyword behind the entry at `position` - 1 (0: at the end).
  ND_Keyword* addDspatrKeyword(unsigned long position) { return insertKeyword(position); }

 private:
  ND_Keyword* addKeyword(unsigned long position) override { return addDspatrKeyword(position); }
  // The name in the field box, stripped and upper-cased.
  IString chosenField() const;
  // A DSPATR keyword of the node takes its attributes from the field.
  bool attributeFieldUsed(const IString& name);
  void selected();
  bool continues(const ND_Keyword* head, const ND_Keyword* next) override;
  IString entryText(ND_Keyword* head) override;
  unsigned short bitsOf(ND_Keyword* head);
  int mayWrite(unsigned long id) override;
  void writeValue(ND_Keyword* keyword, int isNew) override;
  std::unique_ptr<PageButtonGroupToolBar> display;
  std::unique_ptr<PageFieldAttributeGroup> field;
  IRadioButton valueButton, fieldButton;
  IComboBox fieldNames;
  // A name written that the box did not offer: reported until the user
  // acts on the page again.
  IString unlistedName;
};

// A text constant's page: its text in one of three literal forms (plain,
// hexadecimal, graphic), written on focus loss or a change of form, above
// the rows every constant page has.
class PLAT_TEST_EXPORT TextConstantPage : public ConstantFieldPage {
 public:
  enum Literal { plain, hexadecimal, graphic };
  TextConstantPage(IWindow* parent, TextConstantNode& constant);
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  IEntryField& textEntry() { return text; }
  IRadioButton& literalButton(Literal kind) { return *kinds[kind]; }
  // The literal of a text shown as `kind`, or 0 and the message id that
  // refuses the text.
  static unsigned long toLiteral(const IString& shown, Literal kind, IString& literal);
  static IString toShown(const IString& literal, Literal& kind);
  // The longest text of a constant: a printer file's, or a screen's of the
  // primary display size (1: 27 by 132).
  static unsigned long maxTextLength(bool printer, unsigned short primaryDisplaySize);

 private:
  void writeText();
  void showText();
  TextConstantNode& constant;
  IEntryField text;
  std::unique_ptr<IRadioButton> kinds[3];
  IString written;
};

// A DATE constant's page: where the date comes from (*JOB or *SYS) and
// whether its year has two digits or four (*Y or *YY), written into the
// keyword at once, above the rows every constant page has.
class PLAT_TEST_EXPORT DateConstantPage : public ConstantFieldPage {
 public:
  DateConstantPage(IWindow* parent, FieldNode& constant);
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  IComboBox& sourceChoice() { return dateSourceSelector; }
  IComboBox& yearChoice() { return yearFormatSelector; }
  IEntryField& sampleEntry() { return sampleField; }

 private:
  // The constant's DATE keyword (in the open file's kind).
  ND_Keyword* dateKeyword();
  void show();
  void write();
  FieldNode& constant;
  // The constant's sample value and the two choices of its DATE keyword.
  IMultiCellCanvas sampleCanvas;
  IStaticText sampleLabel;
  IEntryField sampleField;
  IComboBox dateSourceSelector, yearFormatSelector;
  std::vector<std::unique_ptr<IStaticText>> labels;
  int updating = 0;
};

// A message constant's page: the message identifier, the length and the
// message file (library and file) of its MSGCON keyword, each change
// written at once and the message text then read from the host, above the
// rows every constant page has.
class PLAT_TEST_EXPORT MessageConstantPage : public ConstantFieldPage {
 public:
  MessageConstantPage(IWindow* parent, MessageConstant& constant);
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  IEntryField& messageIdEntry() { return messageIdField; }
  ISpinButton& lengthSpin() { return length; }
  IComboBox& libraryBox() { return library; }
  IEntryField& fileEntry() { return file; }
  IEntryField& textEntry() { return text; }
  // 1 when the controls show other values than the keyword holds.
  int differsFromSettings();
  // Writes the shown values into MSGCON and reads the message text; 0 and
  // the message when a value does not fit (the keyword stays).
  int storeSettings();
  static constexpr unsigned long browseId = 810;
  IPushButton& browseButton() { return browse; }
  // A message file chosen on the host ("<alias>LIBRARY/FILE") taken and
  // written; any other answer changes nothing.
  void browseForFile();

 private:
  void show();
  void showText();
  // Adds a library to the list of the library box unless it is listed.
  void listLibrary(const IString& name);
  MessageConstant& constant;
  MSGCONSettings settings;
  IMultiCellCanvas messageIdCanvas, fileCanvas;
  MessageIdEntryField messageIdField;
  RangeSpinButton length;
  IComboBox library;
  IEntryField file, text;
  IPushButton browse;
  std::vector<std::unique_ptr<IStaticText>> labels;
  IStaticText* messageIdLabel = nullptr;  // one of the labels
  int updating = 0;
};

// The option indicators of a node: up to nine conditions (lines) of up to
// nine indicators, each an optional "N" and a two-digit number. Apply (681)
// writes the grid into the node; Reset (682) brings back what the last
// refresh or apply showed.
// The grid of an indicator condition: nine lines (OR groups) of nine
// indicators each, every cell an "N" box and a two-digit number.
class IndicatorsGrid : public IMultiCellCanvas {
 public:
  static constexpr unsigned long windowId = 509;
  static constexpr unsigned size = 9;
  explicit IndicatorsGrid(IWindow* parent);
  // Shows the condition (blank cells without one) and keeps it for reset.
  void show(ConditionIndicatorNode* indicators);
  // Writes what the cells hold into the condition.
  void store(ConditionIndicatorNode& indicators);
  // Back to what was shown last.
  void reset();
  IEntryField& negation(unsigned line, unsigned cell) { return *cells[line][cell].negate; }
  IEntryField& number(unsigned line, unsigned cell) { return *cells[line][cell].number; }

 private:
  struct Cell {
    std::unique_ptr<IndicatorNotEntryField> negate;
    std::unique_ptr<IndicatorNumberEntryField> number;
    IString shownNegate, shownNumber;
  };
  Cell cells[size][size];
};

class PLAT_TEST_EXPORT IndicatorsPage : public PropertyPage {
 public:
  static constexpr unsigned long applyId = 681, resetId = 682;
  // `indicators` belongs to the caller's node object; null: none to edit.
  IndicatorsPage(IWindow* parent, anynode* node, IndicatorNode* indicators);
  ~IndicatorsPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  int apply();
  void reset();
  IndicatorsGrid& indicatorsGrid() { return cells; }
  IEntryField& negation(unsigned line, unsigned cell) { return cells.negation(line, cell); }
  IEntryField& number(unsigned line, unsigned cell) { return cells.number(line, cell); }

 private:
  void show();
  anynode* node;
  ConditionIndicatorNode* indicators;
  IndicatorsGrid cells;
  IMultiCellCanvas buttonCanvas;
  IPushButton applyButton, resetButton;
};

// The message subfile keywords of a message subfile record and its control
// record: the first line of the messages (SFLMSGRCD, by display size), the
// fields that carry SFLMSGKEY and SFLPGMQ with the length of the queue
// name, and the control record's SFLPGMQ field. Names typed are written as
// the fields' new names once they pass their checks.
class PLAT_TEST_EXPORT MessageSubfilePage : public PropertyPage {
 public:
  static constexpr unsigned long lineId = 774, secondBoxId = 1212, secondLineId = 1213, keyFieldId = 775,
                                 queueFieldId = 776, queueLengthId = 881, controlQueueBoxId = 777,
                                 controlQueueFieldId = 879, controlQueueLengthId = 880;
  MessageSubfilePage(unsigned long pageId, IWindow* parent, RecordNode& subfile);
  ~MessageSubfilePage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  // The SFLPGMQ keyword of the record's SFLPGMQ field: no length (0), 10 or
  // 276.
  static void setQueueLength(RecordNode& record, int length);
  // The first field of the record that carries SFLPGMQ, of the page's
  // record the first that carries SFLMSGKEY; null when there is none.
  static ND_Field* findSFLPGMQField(RecordNode& record);
  ND_Field* findSFLMSGKEYField();
  ISpinButton& spin(unsigned long id) { return id == secondLineId ? secondLine : line; }
  ICheckBox& box(unsigned long id) { return id == secondBoxId ? second : controlQueue; }
  IEntryField& entry(unsigned long id) { return id == keyFieldId ? keyField : id == queueFieldId ? queueField : controlField; }
  IComboBox& lengths(unsigned long id) { return id == queueLengthId ? queueLength : controlLength; }
  // One SFLMSGRCD copy into the line spins: the second size's copy checks
  // its box.
  void showLineNumber(ND_Keyword* lineKeyword);
  // Each line spin ranges over the rows of its display size.
  void setSpinRanges();

 private:
  // The name typed for the message-key field, or for the program-queue
  // field of the record (the subfile's or its control record's): the field
  // that carries the keyword takes it.
  void applyMessageKeyField();
  void applyProgramQueueField(RecordNode* record, IEntryField& nameControl);
  void show();
  void writeName(RecordNode* record, tokens token, IEntryField& entry);
  void writeLength(IComboBox& list);
  RecordNode* controlRecord();
  RecordNode& subfile;
  std::unique_ptr<RecordNode> control;
  ISpinButton line, secondLine;
  ICheckBox second, controlQueue;
  IEntryField keyField, queueField, controlField;
  IComboBox queueLength, controlLength;
  int updating = 0;
};

// A keyword list page whose keywords carry a colour and display
// attributes (window borders and titles): a colour row with "none" and the
// attribute boxes.
class PLAT_TEST_EXPORT LookKeywordListPage : public KeywordListPage {
 public:
  LookKeywordListPage(unsigned long pageId, IWindow* parent, AnyNode& node, tokens token);
  PageButtonGroupToolBar& attributes() { return *attributeGroup; }
  // The page's fly-over help and the colour buttons' tool tips.
  void enableFlyOverHelp(int on) override;
  // The latched colour (1 BLU ... 7 WHT), 0 for none.
  short latched() const;
  void latch(short code);

 protected:
  // The colour label, the colour row and the attribute boxes from `row` on
  // (three rows).
  void placeLook(unsigned long row);
  int lookChosen() const { return latched() || attributeGroup->anySelected(); }
  std::unique_ptr<PageButtonGroupToolBar> attributeGroup;
  PageColorButtons* colors = nullptr;
};

// The WDWBORDER keywords of a window record or of a display file: each
// with its colour, display attributes and, when it gives them, its eight
// border characters; listed, added, changed and removed one at a time.
class PLAT_TEST_EXPORT WindowBorderPage : public LookKeywordListPage {
 public:
  static constexpr unsigned long charactersId = 1215;
  static constexpr const char* defaultCharacters = "...:::.:";
  WindowBorderPage(IWindow* parent, AnyNode& node);
  void updateControlStates() override;
  // The keyword at the list position into the controls.
  void showBorder(unsigned long at);
  // The controls as a border (characters 0 without characters of its own).
  _wdw_bdr_ collectBorder() const;
  ICheckBox& characters() { return ownCharacters; }
  IEntryField& character(unsigned i) { return *chars[i]; }

 private:
  IString entryText(ND_Keyword* keyword) override;
  int specified() const;
  void enableCharacters(int on);
  // "...:::.:" into the eight entries.
  void setDefaultCharacters();
  int mayWrite(unsigned long id) override;
  void writeValue(ND_Keyword* keyword, int isNew) override;
  ICheckBox ownCharacters;
  std::vector<std::unique_ptr<IEntryField>> chars;
};

// The WDWTITLE keywords of a window record: each with its text (or the
// program field that gives it), colour, display attributes, alignment and
// placement; listed, added, changed and removed one at a time.
class PLAT_TEST_EXPORT WindowTitlePage : public LookKeywordListPage {
 public:
  static constexpr unsigned long titleId = 1216, byTextId = 684, textId = 685, byFieldId = 686, fieldId = 687;
  enum Align { defaultAlign, left, center, right };
  enum Place { defaultPlace, top, bottom };
  WindowTitlePage(IWindow* parent, RecordNode& record);
  void updateControlStates() override;
  void showTitle(unsigned long at);
  ICheckBox& title() { return hasTitle; }
  IRadioButton& source(unsigned long id) { return id == byTextId ? byText : byField; }
  IEntryField& text() { return textEntry; }
  IComboBox& field() { return fieldList; }
  void align(Align a);
  void place(Place p);
  Align alignment() const;
  Place placement() const;
  // No alignment or placement of its own, no colour, no attributes.
  void resetFormatting();
  // The title the controls show: its text or field, where it stands, its
  // colour and attributes.
  void readTitle(_wdw_ttl_& title);

 private:
  IString entryText(ND_Keyword* keyword) override;
  // 0 when the title's text or field name may be written, else its message
  // (shown).
  unsigned long check(IWindow* control);
  int specified();
  void enableSource();
  int mayWrite(unsigned long id) override;
  void writeValue(ND_Keyword* keyword, int isNew) override;
  RecordNode& record;
  ICheckBox hasTitle;
  IMultiCellCanvas sourceRow;
  IRadioButton byText, byField;
  IEntryField textEntry;
  IComboBox fieldList;
  std::vector<std::unique_ptr<IRadioButton>> aligns, places;
  unsigned long lastCheck = 0;
};

// The WINDOW keyword of a window record, one display size at a time: a
// window defined here (its start as numbers, program-to-system fields or
// *DFT, its lines and positions, *NOMSGLIN and *NORSTCSR) or one that
// refers to another window record. The size list shows the keyword of
// each display size; choosing an entry edits that size. Moves and size
// changes go to every display size when asked.
class PLAT_TEST_EXPORT WindowPage : public PropertyPage {
 public:
  static constexpr unsigned long definedId = 422, referenceId = 436, referenceNameId = 437, lineNumberId = 423,
                                 lineId = 424, lineFieldId = 427, lineFieldNameId = 428, positionNumberId = 425,
                                 positionId = 426, positionFieldId = 429, positionFieldNameId = 430, linesId = 432,
                                 positionsId = 434, defaultPositionId = 435, noMessageLineId = 438,
                                 noRestoreCursorId = 439, allSizesId = 440, sizeListId = 441;
  WindowPage(IWindow* parent, RecordNode& record);
  ~WindowPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  // The page's copy of the size in use written into the record.
  void applyWindowInfo();
  void enablePositionChoices(int on);
  ISpinButton& spin(unsigned long id);
  IRadioButton& radio(unsigned long id);
  IComboBox& names(unsigned long id);
  // The *DFT, *NOMSGLIN and *NORSTCSR boxes.
  ICheckBox& box(unsigned long id);
  ICheckBox& allSizes() { return all; }
  IListBox& sizeList() { return sizes; }
  // The display size in use (0 or 1), 99 for none.
  unsigned short displaySize() const { return size; }

 private:
  void show();
  void fillSizeList();
  void spinEnded(ISpinButton& spin);
  void choose(IWindow* control);
  void writeName(IComboBox& list);
  void writeOption(ICheckBox& box);
  void takeReferencedWindow(const std::string& name);
  RecordNode& record;
  RecordWindowInfo info;
  unsigned short size = 99;
  // Each row's radio buttons form a group of their own.
  IMultiCellCanvas lineRow, positionRow;
  IRadioButton defined, reference, lineNumber, lineField, positionNumber, positionField;
  ISpinButton line, position, lines, positions;
  IComboBox referenceName, lineFieldName, positionFieldName;
  ICheckBox defaultPosition, noMessageLine, noRestoreCursor, all;
  IListBox sizes;
  // The display size of each entry of the size list.
  std::vector<unsigned short> sizeOfEntry;
  std::unique_ptr<kwFieldNameValidation> nameCheck;
  int updating = 0;
};

// The subfile keywords of a subfile control record: the command keys that
// drop, enter and fold the subfile, SFLRNA, the clear, delete and
// initialize keywords and SFLEND with their option indicators, and the
// fields that carry SFLRCDNBR and SFLROLVAL.
class PLAT_TEST_EXPORT SubfileControlPage : public PropertyPage {
 public:
  static constexpr unsigned long dropId = 758, enterId = 760, foldId = 762, rnaId = 745, clearId = 746,
                                 deleteId = 748, initializeId = 750, endId = 755, endOptionId = 756,
                                 endIndicatorsId = 757, recordNumberId = 768, recordNumberFieldId = 769,
                                 recordNumberOptionId = 770, rollValueId = 771, rollValueFieldId = 772;
  SubfileControlPage(IWindow* parent, RecordNode& control);
  ~SubfileControlPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  // The key's keyword on (created, or the deleted one brought back with its
  // indicators) or off (deleted).
  void setCommandKeyKeyword(tokens token, int attention, int key, int on);
  // Makes the keyword's key CAnn (attention) or CFnn.
  static void setCommandKeyParameter(ND_Keyword* keyword, int attention, int key);
  // The fields the record-number and roll-value lists offer.
  static int isRecordNumberCandidate(FieldNode& field);
  static int isScrollValueCandidate(FieldNode& field);
  // The first field of the control record that carries SFLRCDNBR or
  // SFLROLVAL, or null.
  ND_Field* findSFLRCDNBRField();
  ND_Field* findSFLROLVALField();
  ICheckBox& box(unsigned long id);
  // The kind list (CA/CF, SFLEND's option, SFLRCDNBR's option) or field
  // list of an id, and a command key's number.
  IComboBox& list(unsigned long id);
  ISpinButton& keyNumber(unsigned long boxId);
  // A control left: its value written; 1 for a control of the page's.
  int focusLost(IWindow* control);
  // SFLRCDNBR and SFLROLVAL moved to the field named (made when the record
  // has none of that name, or the carrying field renamed), or taken off.
  void applyRecordNumberField();
  void applyRollValueField();
  // The record-number field's SFLRCDNBR takes the option chosen.
  void applyRecordNumberParameter();

 private:
  struct KeyRow {
    tokens token;
    std::unique_ptr<ICheckBox> box;
    std::unique_ptr<IComboBox> kind;
    std::unique_ptr<ISpinButton> number;
  };
  struct FlagRow {
    tokens token;
    std::unique_ptr<ICheckBox> box;
    std::unique_ptr<IPushButton> indicators;  // null for SFLRNA
  };
  struct FieldRow {
    tokens token;
    std::unique_ptr<ICheckBox> box;
    std::unique_ptr<IComboBox> names;
    std::unique_ptr<IComboBox> option;  // SFLRCDNBR only
  };
  void show();
  // The SFLROLVAL or SFLRCDNBR field name left: checked, then written (the
  // field renamed, made or given the keyword); 0 for other controls.
  int fieldNameEntered(IWindow* control);
  ND_Field* carrierOf(const FieldRow& row);
  void writeKey(KeyRow& row);
  void writeFlag(FlagRow& row);
  void writeEndOption();
  FieldRow* fieldRow(tokens token);
  // The record-number or roll-value row's keyword from its box and name.
  void applyFieldKeyword(FieldRow& row);
  void writeField(FieldRow& row);
  RecordNode& control;
  std::vector<KeyRow> keys;
  std::vector<FlagRow> flags;
  std::vector<FieldRow> fields;
  IComboBox endOption;
  int updating = 0;

 public:
  // SFLCSRRRN and SFLMODE: the hidden field of the control record that
  // returns the cursor's relative record number or the subfile's mode. A
  // name that is no field of the record makes one of the kind.
  struct ReturnField {
    tokens token;
    unsigned char type;
    char shift;
    short length;
    const char* proposed;  // the new field's name when none is typed
  };
  static const ReturnField returnFields[2];
  static int isReturnFieldCandidate(const ReturnField& kind, FieldNode& field);
  ICheckBox& returnBox(int n) { return *returns[static_cast<size_t>(n)].box; }
  IComboBox& returnName(int n) { return *returns[static_cast<size_t>(n)].names; }

 private:
  struct ReturnRow {
    const ReturnField* kind;
    std::unique_ptr<ICheckBox> box;
    std::unique_ptr<IComboBox> names;
  };
  void addReturnRows(unsigned long& line);
  void writeReturn(ReturnRow& row);
  void showReturns();
  std::vector<ReturnRow> returns;
};

// The option indicators of one node alone in a modal dialog: OK writes
// them and closes, the page's Apply writes them and Reset brings back what
// was written last, Cancel closes without writing.
class PLAT_TEST_EXPORT IndicatorsDialog : public BasicDialog {
 public:
  static constexpr unsigned long dialogId = 876, okId = 874, cancelId = 875, helpId = 28123;
  enum Result : unsigned long { accepted = 1, cancelled = 2 };
  IndicatorsDialog(IWindow* owner, anynode* node, IndicatorNode* indicators);
  ~IndicatorsDialog() override;
  IndicatorsPage& page() { return *grid; }
  IPushButton& button(unsigned long id);

 protected:
  bool command(ICommandEvent& event) override;

 private:
  std::unique_ptr<IMultiCellCanvas> canvas;
  std::unique_ptr<IndicatorsPage> grid;
  std::unique_ptr<IPushButton> ok, cancel, help;
};

// Runs the dialog on a keyword's option indicators, owned by the
// properties window; nothing without a keyword.
void openIndicatorsDialog(ND_Keyword* keyword);

// The CA or CF keyword of one command key on a node: which of the two, its
// response indicator and its text (quoted for the source, apostrophes
// doubled).
class PLAT_TEST_EXPORT CommandKeyGroup : public IMultiCellCanvas {
 public:
  CommandKeyGroup(IWindow* parent, AnyNode& node);
  ~CommandKeyGroup() override;
  // Shows key `index` (0 for CA01/CF01 ... 23).
  void showKey(int index);
  int key() const { return keyIndex; }
  // The key's keyword: its CA keyword, else its CF keyword, else null.
  ND_Keyword* keyKeyword();
  // The node gets keyword `keep` of the key, and loses `drop`; returns it.
  ND_Keyword* chooseKeyword(tokens keep, tokens drop);
  void writeIndicator();
  void writeText();
  IRadioButton& attention() { return caButton; }
  IRadioButton& function() { return cfButton; }
  ISpinButton& indicator() { return indicatorSpin; }
  ICheckBox& textAllowed() { return textCheck; }
  IEntryField& text() { return textEntry; }

 private:
  AnyNode& node;
  AnyNodeWithKeywords* owner;
  std::vector<std::unique_ptr<IWindow>> labels;
  IRadioButton caButton, cfButton;
  ISpinButton indicatorSpin;
  ICheckBox textCheck;
  IEntryField textEntry;
  std::unique_ptr<kwValueConverter> textConverter;
  ControlRelay relay;
  int keyIndex = 0;
  int updating = 0;
};

// The spacing and skipping of a printer record placed after the one before
// it: SKIPB, SPACEB, SPACEA and SKIPA, each present or not, with its lines.
class PLAT_TEST_EXPORT RecordSpacingPage : public PropertyPage {
 public:
  RecordSpacingPage(IWindow* parent, RecordNode& record);
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  ICheckBox& present(unsigned token) { return spacing->present(token); }
  ISpinButton& lines(unsigned token) { return spacing->lines(token); }

 private:
  std::unique_ptr<SpacingSkippingGroup> spacing;
};

// The size keywords of a subfile control record: SFLSIZ as a number (with
// a copy of its own for the second display size) or as a program-to-system
// field, SFLPAG and SFLLIN the same way by display size, and SFLDSPCTL. The
// record's cached sizes stay equal to the numbers written.
class PLAT_TEST_EXPORT SubfileSizePage : public PropertyPage {
 public:
  static constexpr unsigned long numberId = 740, sizeId = 737, sizeSecondBoxId = 882, sizeSecondId = 738,
                                 fieldId = 884, fieldNameId = 885, pageSizeId = 739, pageSecondBoxId = 886,
                                 pageSecondId = 887, linesBoxId = 752, linesId = 753, linesSecondBoxId = 754,
                                 linesSecondId = 1210, displayControlId = 742, displayIndicatorsId = 741,
                                 controlIndicatorsId = 743;
  SubfileSizePage(IWindow* parent, RecordNode& control);
  ~SubfileSizePage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  // The number of the first (second 0) or second display size's copy of
  // the keyword; nothing without a copy for that size.
  void setValueForSize(tokens token, par_type kind, short value, int second);
  // Gives the second display size a copy of its own with the value (on),
  // or makes one keyword serve both sizes again (off).
  void setKeywordForSecondSize(tokens token, par_type kind, short value, int on);
  ISpinButton& spin(unsigned long id);
  ICheckBox& box(unsigned long id);
  IRadioButton& numberButton() { return byNumber; }
  IRadioButton& fieldButton() { return byField; }
  IComboBox& fieldName() { return fieldList; }
  IPushButton& button(unsigned long id) { return id == displayIndicatorsId ? displayIndicators : controlIndicators; }

 private:
  struct Row {
    tokens token;
    par_type kind;
    std::unique_ptr<ICheckBox> present;  // SFLLIN only: the keyword is there
    std::unique_ptr<ISpinButton> first;
    std::unique_ptr<ICheckBox> second;
    std::unique_ptr<ISpinButton> secondValue;
  };
  Row* rowOf(IWindow* control);
  void show();
  // One copy of SFLSIZ (a number or a program-to-system field), SFLPAG or
  // SFLLIN into its row: the second size's copy checks its box.
  void showSubfileSize(ND_Keyword* size);
  void showPageSize(ND_Keyword* page);
  void showLines(ND_Keyword* lines);
  void enableRows();
  // SFLLIN's spins and second-size box follow its check box.
  void enableLineControls();
  // The end of a spin (or leaving it): its value written to its display
  // size's copy unless it is more than the screen and the subfile hold;
  // the SFLSIZ field's name written once it passes its check.
  void spinChanged(IWindow* control);
  // SFLPAG's and SFLLIN's spins range over what the screen and the subfile
  // hold now.
  void updateSpinRanges();
  void setSizeMode();
  // 0 when the typed field name may be written, else its message (shown).
  unsigned long checkFieldName();
  // Writes SFLSIZ of the primary display size: the first spin's number
  // (numberMode 1; a size field the page made goes), or the typed program
  // field once its name passes its check (0; made when the record lacks it).
  void applySubfileSize(int numberMode);
  // Takes away the size field the page made, when there is one.
  void dropMadeSizeField();
  void writePresence(Row& row);
  void writeDisplayControl();
  void cache(tokens token, unsigned size, short value);
  unsigned short primary() const;
 public:
  // The largest value a spin of the page takes now: a page of the subfile
  // fits the screen's rows (times the columns its lines leave when SFLLIN
  // folds them) and the subfile's size; lines fit the screen's width.
  long mostAllowed(tokens token, int second);

 private:
  RecordNode& control;
  std::vector<Row> rows;
  IRadioButton byNumber, byField;
  IComboBox fieldList;
  ICheckBox displayControl;
  IPushButton displayIndicators, controlIndicators;
  std::unique_ptr<kwFieldNameValidation> nameCheck;
  // The control record's name and description (TEXT).
  std::unique_ptr<pngNodeComponent> recordName;
  std::unique_ptr<DescriptionGroup> description;
  ND_Field* madeSizeField = nullptr;  // the size field the page made, if any
  int updating = 0;

 public:
  void placeGuis() override;
  pngTextGui* recordNameGui() const;
  DescriptionGroup* descriptionGroup() const { return description.get(); }
};

// Doubles the apostrophes inside a literal's text for the source and halves
// them for display, so that a text with an apostrophe stays one literal.
class PLAT_TEST_EXPORT kwApostropheConverter : public kwValueConverter {
 public:
  void toSource(IString& text) override;
  void toDisplay(IString& text) override;
  using kwValueConverter::toDisplay;
  using kwValueConverter::toSource;
};

// The column headings of a database field (COLHDG): up to three lines of
// at most 20 characters. The box makes and removes the keyword; a line is
// written when it is left or Enter is pressed, lines after the last one
// given are dropped.
class PLAT_TEST_EXPORT DatabaseFieldPage : public PropertyPage {
 public:
  static constexpr unsigned long boxTextId = 10991, firstLineTextId = 10710;
  static constexpr unsigned long kMsgHeadingRequired = 24019;
  static constexpr unsigned long lineLimit = 20;
  DatabaseFieldPage(IWindow* parent, FieldNode& field);
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  ICheckBox& headingsBox() { return headings; }
  IEntryField& line(int n) { return *lines[static_cast<size_t>(n)]; }

 private:
  ND_Keyword* keyword();
  // The lines as the page holds them, the trailing empty ones left out.
  std::vector<std::string> typedLines();
  // Writes the typed lines as the keyword's parameters (one undo step); 0
  // and a message when no line is given.
  int write();
  void show();
  FieldNode& field;
  ICheckBox headings;
  std::vector<std::unique_ptr<IEntryField>> lines;
  int updating = 0;
};

// The validity checks of a database field: CHECK's single values (AB, ME,
// MF), its modulus and name checks, COMP, RANGE and VALUES with values in
// the field's form (numbers for numeric fields, quoted texts otherwise),
// and CHKMSGID, the message a failed check shows (its identifier, its
// file with the library and the optional field of message data). Checks
// that exclude one another are disabled while the other holds a value.
class PLAT_TEST_EXPORT ValidityCheckingPage : public PropertyPage {
 public:
  static constexpr unsigned long firstTextId = 11700;
  // The checks and their enabling, as the page decides it.
  struct Holding {
    bool name = false, modulus = false, comp = false, range = false, values = false, modulusMessage = false;
  };
  struct Enabling {
    bool single = true, modulus = true, name = true, comp = true, range = true, values = true, message = false;
  };
  // fieldType: the field's data type (FldTypes); physical: a physical file.
  static Enabling enabling(unsigned fieldType, bool physical, const Holding& held);

  ValidityCheckingPage(IWindow* parent, FieldNode& field);
  ~ValidityCheckingPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  ICheckBox& singleCheck(int n) { return *singles[static_cast<size_t>(n)]; }
  IComboBox& modulusList() { return modulus; }
  IComboBox& nameList() { return nameCheck; }
  IComboBox& compOperator() { return compOp; }
  IEntryField& compValue() { return compEntry; }
  IEntryField& rangeLow();
  IEntryField& rangeHigh();
  IEntryField& valuesList() { return valuesEntry; }
  IEntryField& messageId() { return messageEntry; }
  IEntryField& messageLibrary() { return messageLibraryEntry; }
  IEntryField& messageFile() { return messageFileEntry; }
  ICheckBox& messageDataBox() { return messageData; }
  IComboBox& messageDataField() { return messageDataList; }

 private:
  void show();
  void applyEnabling();
  void writeCheck();
  // CHKMSGID from the message rows: none without an identifier, nothing
  // written until the file is named; 0 and the message when a name does
  // not fit.
  int writeMessage();
  // Replaces the keyword by one with the typed values (none: removes it);
  // 0 and the message when a value does not fit the field.
  int writeValues(tokens token, const std::vector<std::string>& typed, int withOperator);
  // The source form of a typed value; its message when it does not fit.
  unsigned long sourceValue(const std::string& typed, std::string& out, par_type& kind);
  // RANGE after one of its ends was left: an end of the keyword written by
  // its GUI, the keyword made once both ends are given and taken away once
  // both are cleared; a value that does not fit is refused with its message.
  // 0 while the page keeps what is typed (one end only, a new range refused).
  int writeRange(kwRANGE_ParameterGui* left);
  // The RANGE keyword of the field bound to the pair, or none.
  void bindRange();
  FieldNode& field;
  std::vector<std::unique_ptr<ICheckBox>> singles;
  IComboBox modulus, nameCheck, compOp;
  IEntryField compEntry, valuesEntry, messageEntry, messageLibraryEntry, messageFileEntry;
  // RANGE's low and high values: one GUI each over the pair of the keyword.
  std::unique_ptr<KeywordNode> rangeKeyword;
  std::unique_ptr<kwPairComponent> range;
  kwRANGE_ParameterGui* lowGui = nullptr;
  kwRANGE_ParameterGui* highGui = nullptr;
  kwTextControl* lowText = nullptr;
  kwTextControl* highText = nullptr;
  ICheckBox messageData;
  IComboBox messageDataList;
  int updating = 0;
};

// The format and separator of a date or time field (DATFMT and DATSEP, or
// TIMFMT and TIMSEP): each a keyword switch over its list, whose choice a
// token component writes. The separator can be had only for the formats that
// have one (a date in all but *ISO, *USA, *EUR and *JIS; a time in *HMS),
// and goes when the format changes to one without or goes itself.
class PLAT_TEST_EXPORT FormatCanvas : public IMultiCellCanvas {
 public:
  enum Kind { date, time };
  // On a page of its own field kind the switches read "Format" and
  // "Separator", and switched on they give *ISO and *JOB; elsewhere they
  // name date or time and give *JOB (date) or *HMS (time) and a blank.
  enum Captions { named, plain };
  // The separator below the format, or beside it on the same row.
  enum Layout { stacked, sideBySide };
  // The format keyword's token in the open file's kind (228 for a kind
  // without one).
  static tokens formatToken(Kind kind, DDS_TYPES fileKind);
  static const std::vector<std::string>& formats(Kind kind);
  static const std::vector<std::string>& separators(Kind kind);
  // The separator keyword's token in the open file.
  static tokens separatorToken(Kind kind);
  FormatCanvas(IWindow* parent, Kind kind, AnyNodeWithKeywords& node, Captions captions, Layout layout = stacked);
  ~FormatCanvas() override;
  // 1 when the format keyword holds a format that has a separator.
  int separatorAllowed();
  void refresh();
  // Told after the user's switch or choice was written (the separator
  // followed the format).
  std::function<void()> changed;
  IComboBox& formatList();
  IComboBox& separatorList();
  ICheckBox& formatSwitch();
  ICheckBox& separatorSwitch();

 private:
  class Switch;
  // The separator taken away when the format has none (by the user's
  // change only), and offered only where the format has one.
  void followFormat(int user);
  void showAvailable();
  void told(int user);
  tokens separatorToken() const { return separatorToken(kind); }
  Kind kind;
  AnyNodeWithKeywords& node;
  kwCheckBox* formatBox;
  kwCheckBox* separatorBox;
  kwComboBox* formatChoice;
  kwComboBox* separatorChoice;
  std::unique_ptr<Switch> formatSelector, separatorSelector;
  int following = 0;
};

// DATFMT and DATSEP.
class DateFormatGroup : public FormatCanvas {
 public:
  DateFormatGroup(IWindow* parent, AnyNodeWithKeywords& node, Captions captions = named, Layout layout = stacked)
      : FormatCanvas(parent, date, node, captions, layout) {}
};

// TIMFMT and TIMSEP.
class TimeFormatGroup : public FormatCanvas {
 public:
  TimeFormatGroup(IWindow* parent, AnyNodeWithKeywords& node, Captions captions = named, Layout layout = stacked)
      : FormatCanvas(parent, time, node, captions, layout) {}
};

// Page 15 of a reference field: what it changes of the referenced
// definition (type and length), its date or time format, and whether it
// drops the referenced editing (DLTEDT) and validity checks (DLTCHK). The
// editing, MAPVAL and validity pages come and go with what the field then
// allows.
class PLAT_TEST_EXPORT ReferenceDefinitionPage : public PropertyPage {
 public:
  ReferenceDefinitionPage(IWindow* parent, FieldNode& field);
  ~ReferenceDefinitionPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  FieldTypeButtons* typeButtons() { return types.get(); }
  void connectFlyOverHelp() override;
  FieldLengthGroup* lengthGroup() { return lengths.get(); }
  ICheckBox* dropEditing() { return dltedt.get(); }
  ICheckBox* dropChecks() { return dltchk.get(); }
  DateFormatGroup& dateFormat() { return dates; }
  TimeFormatGroup& timeFormat() { return times; }
  // Physical files: the field's own CCSID.
  CcsidGroup* ccsidCanvas() { return ccsid.get(); }
  // Physical files: the field's own default value.
  DefaultValueGroup* defaultValueGroup() { return defaults.get(); }
  // Display files: MAPVAL on or off (date, time and timestamp fields).
  kwCheckBox* mapValuesBox() { return mapValues; }
  void placeGuis() override;

 private:
  void show();
  kwCheckBox* mapValues = nullptr;
  std::unique_ptr<kwKeywordSelector> mapValuesSwitch;
  // One of the length, date-format and time-format groups, by the field's
  // type; the window fits itself to the page when that changes.
  void showTypeGroup();
  void writeDrop(ICheckBox& box, tokens token);
  std::unique_ptr<CcsidGroup> ccsid;
  std::unique_ptr<DefaultValueGroup> defaults;
  IWindow* typeGroup = nullptr;
  // The special pages that follow from the field as it is now: editing
  // (what its type and usage allow), MAPVAL (display files, while it has
  // one), validity checks (physical files, by its type).
  void refreshSpecialPages();
  void refreshEditingPage();
  void refreshMapValuesPage();
  void refreshValidityPage();
  FieldNode& field;
  std::unique_ptr<FieldTypeButtons> types;
  std::unique_ptr<FieldLengthGroup> lengths;
  DateFormatGroup dates;
  TimeFormatGroup times;
  std::unique_ptr<ICheckBox> dltedt, dltchk;
  // The frame of the two drop switches and the canvas that holds them.
  std::unique_ptr<IMultiCellCanvas> dropCanvas;
  std::unique_ptr<IGroupBox> dropFrame;
  int updating = 0;
};

// The error look of a control whose value is refused (off: the plain look).
void showMarked(IWindow* control, bool marked);
// Shows or hides a window of a page; shown it takes the room it needs,
// hidden next to none, so that a fitted page does not keep room for it.
void showWithMinimumSize(IWindow& window, bool shown);

// Page 16 of a reference field: what it takes over from the field it
// refers to (name, text, length, type, column headings, editing, validity
// checks), read only.
class PLAT_TEST_EXPORT ReferencedFieldPage : public PropertyPage {
 public:
  ReferencedFieldPage(IWindow* parent, FieldNode& field);
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  // "7.2" for length 7 with 2 decimal positions, "7" without any.
  static IString lengthText(unsigned length, unsigned decimals);
  // The edit word as it is, else EDTCDE with the code and its modifier;
  // empty when there is neither.
  static IString editingText(const std::string& editWord, char code, char modifier);
  IEntryField& referencedName() { return name; }
  IEntryField& referencedText() { return text; }
  IEntryField& referencedLength() { return length; }
  IEntryField& referencedType() { return type; }
  IEntryField& referencedEditing() { return editing; }
  IListBox& headings() { return headingList; }
  IListBox& validityChecks() { return checks; }

 private:
  void show();
  FieldNode& field;
  IEntryField name, text, length, type;
  IListBox headingList;
  IEntryField description;
  IMultiCellCanvas editGroup;
  IEntryField editing;
  IListBox checks;
  IStaticText* headingLabel = nullptr;
};

// Page 14 of a reference field: what it refers to, then its name, usage
// and position. A database reference names a library, file, record and
// field (typed, picked from the host's lists or browsed); a reference
// within the source names a record of the file and one of its fields. A
// changed reference is written when the last of its controls is left and
// read again from the host.
class SourceReferenceMessageWindow;

class PLAT_TEST_EXPORT ReferenceBasicsPage : public PropertyPage {
 public:
  static constexpr unsigned long libraryId = 806, fileId = 807, recordId = 808, fieldId = 809, browseId = 810,
                                 sourceRecordId = 804, fieldListId = 805, referencedNameId = 1214;
  ~ReferenceBasicsPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  IEntryField& nameEntry() { return name; }
  FieldUsageButtons* usageButtons() { return usages.get(); }
  FieldPositionGroup* positionGroup() { return positions.get(); }
  // Physical files: the name with the alias, the key and null switches.
  FieldNameGroup* nameAliasGroup() { return nameAlias.get(); }
  FieldSwitches* switches() { return fieldSwitches.get(); }
  void placeGuis() override;
  // The database reference's controls (null for a source reference).
  IComboBox* libraryBox() { return library.get(); }
  IEntryField* fileEntry() { return file.get(); }
  IComboBox* recordBox() { return record.get(); }
  IComboBox* fieldBox() { return fieldName.get(); }
  IPushButton* browseButton() { return browse.get(); }
  // The source reference's controls (null for a database reference).
  IComboBox* sourceRecordBox() { return sourceRecord.get(); }
  IEntryField* referencedName() { return referenced.get(); }
  IListBox* fieldList() { return fields.get(); }
  // The host's records of the file shown, and the fields of a record.
  void fillRecordList();
  void fillFieldList(const IString& recordName);
  // Takes a browse result, "<alias>LIBRARY/FILE/RECORD/FIELD"; anything
  // else changes nothing. 1 when taken.
  int takeBrowsed(const IString& chosen);
  // Writes the reference shown when it differs from the field's and takes
  // the referenced definition again.
  virtual void applyReference() = 0;

 protected:
  void buildDatabaseRows();
  void buildSourceRows();
  // A database reference's library, file, record or field left: the name
  // tidied, the file's records or the record's fields listed, and the
  // reference written once none of the four has the focus. 0: the event
  // goes on.
  int focusLost(IWindow* control);
  void showReference(MNotifier::ChangeId id);
  // The record typed or chosen in the source reference's list: its fields
  // listed; 0 (and the message) when the file has no such record.
  int takeSourceRecord();
  void enableReferenceControls(bool on);
  // The editing page while the field's kind allows editing; physical
  // files: the key field page while the field is a key.
  void refreshEditingPage();
  void refreshKeyPage();
  // The message of the last extraction (1055: information, 1056: an
  // error); the reference's controls enabled again.
  void showExtractResult(MNotifier::ChangeId id);
  FieldNode& field;
  IEntryField name;
  std::unique_ptr<FieldUsageButtons> usages;
  std::unique_ptr<FieldPositionGroup> positions;
  std::unique_ptr<IComboBox> library, record, fieldName, sourceRecord;
  std::unique_ptr<IEntryField> file, referenced;
  std::unique_ptr<IPushButton> browse;
  std::unique_ptr<IListBox> fields;
  bool referenceMissing = false;  // the field referred to is not listed
  // The source reference's record entry says what is wrong with it here.
  std::unique_ptr<SourceReferenceMessageWindow> messages;
  std::unique_ptr<FieldNameGroup> nameAlias;
  std::unique_ptr<FieldSwitches> fieldSwitches;

 protected:
  // source: the rows of a reference within the source, else a database
  // reference's.
  ReferenceBasicsPage(IWindow* parent, FieldNode& field, bool source);
};

// A reference to a field of a database file.
class PLAT_TEST_EXPORT DatabaseReferencePage : public ReferenceBasicsPage {
 public:
  DatabaseReferencePage(IWindow* parent, FieldNode& field) : ReferenceBasicsPage(parent, field, false) {}
  // The library, file and record as typed (blanks gone, upper case); no
  // file typed gives the reference's file. A null output is skipped.
  void readNames(IString* library, IString* file, IString* record);
  // The host is asked for the referenced definition again.
  void applyReference() override;
};

// A reference to a field of another record of the same source.
class PLAT_TEST_EXPORT SourceReferencePage : public ReferenceBasicsPage {
 public:
  SourceReferencePage(IWindow* parent, FieldNode& field) : ReferenceBasicsPage(parent, field, true) {}
  // A field chosen from the list of the record's fields is referred to.
  void applyReference() override;
};

// The messages of a source reference's record entry: shown in the
// properties window with the field chosen in the page's list (if any) as
// the second insert.
class SourceReferenceMessageWindow {
 public:
  explicit SourceReferenceMessageWindow(ReferenceBasicsPage& page) : page(page) {}
  void message(unsigned long messageId, const IString& first = IString());

 private:
  ReferenceBasicsPage& page;
};
