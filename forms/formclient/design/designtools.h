// The design page's palette and tool bar. The palette picks the tool the
// next click on the design area uses: the selection tool or an insertion
// tool (a display file's palette also edits the current subfile control
// record's SFLSIZ, SFLPAG and SFLLIN). The tool bar follows the selection:
// the record combo names the current record, the object combo the selected
// field, the number fields show and change its length and decimals, the
// type and usage buttons show its data type and usage.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "forms/formworkspace/nodes.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

class DesignPage;
class FieldNode;
class RecordNode;
class kwRecordNameValidation;
class kwFieldNameValidation;
class IFlyOverHelpHandler;
class DesignGraphic;
namespace layoutdraw {
class ColorButton;
}

// A control's label: the text of the id without its mnemonic mark and
// accelerator; the fallback when the resources have no such text.
IString designLabel(unsigned long id, const char* fallback = "");

// A latching tool button: a push button that stays down once chosen. Its
// minimum size is that of a tool button's picture; a label wider than that
// widens it. It notes a click of the mouse, after which the tool bar and
// the palette give the focus back to the design area.
class DesignToolButton : public IPushButton {
 public:
  static constexpr long minimumWidth = 21, minimumHeight = 23;
  DesignToolButton(unsigned long id, IWindow* parent, const IString& label);
  ~DesignToolButton() override;
  DesignToolButton(const DesignToolButton&) = delete;
  DesignToolButton& operator=(const DesignToolButton&) = delete;
  void latch(bool down);
  bool isLatched() const { return latched; }
  // True once after the button was clicked with the mouse (not chosen by
  // the keyboard).
  bool takeMouseClick();

 private:
  struct MouseWatch;
  IString label;
  bool latched = false;
  bool clickedByMouse = false;
  std::unique_ptr<MouseWatch> watch;
};

class PLAT_TEST_EXPORT DesignPalette : public IMultiCellCanvas, public ICommandHandler, public IEditHandler {
 public:
  static constexpr unsigned long keepTool = 3098, selectionTool = 3099;
  static constexpr unsigned long sflsizField = 3131, sflpagField = 3132, sfllinField = 3133;
  // The current record's number of sample instances (printer and display files).
  static constexpr unsigned long instancesField = 3134;

  DesignPalette(DesignPage& page, IWindow* parent, bool printer);
  ~DesignPalette() override;

  // Builds the controls once: 1 when they were built.
  int build();
  int isBuilt() const { return built; }
  unsigned long currentTool() const { return tool; }
  // The insert command of a tool on the kind of file (0: none or the
  // selection tool; 1 for the special tool that has no command here).
  static unsigned long insertCommand(unsigned long tool, bool printer);
  // Latches the tool; 0 when the palette has no such tool.
  int choose(unsigned long tool);
  // Back to the selection tool: 0 when the palette is off; with the keep
  // box checked and no force the tool stays.
  int backToSelectionTool(int force);
  DesignToolButton* button(unsigned long id) const;
  ICheckBox* keepBox() const { return keep.get(); }
  ISpinButton* numberField(unsigned long id) const;
  // The tools that place something in the current record: the kind's own,
  // then the common ones.
  static const std::vector<unsigned long>& recordTools(bool printer);
  // Shows the current record's subfile values in the number fields and
  // enables the tools the current record can take.
  void refresh();
  void enableTools();
  // The subfile value fields stand on the palette for a subfile record, and
  // for a subfile control record unless only the active record is shown;
  // else they are taken out of their cells. 1 while they stand.
  int arrangeSubfileFields();
  // Registers the tools' fly-over texts with the handler (style 1: the
  // long text joined to the short one) and lets it show them; stopped,
  // the tools show none.
  void setTooltips(IFlyOverHelpHandler& handler, int style);
  void stopTooltips(IFlyOverHelpHandler& handler);

 protected:
  bool command(ICommandEvent& event) override;
  bool edit(IControlEvent& event) override;

 private:
  DesignPage& page;
  // Writes a subfile value typed on the palette into the keyword that
  // serves the display size shown (its own copy made when the size shown
  // is not the record's first); a smaller SFLSIZ lowers SFLPAG with it, an
  // SFLLIN of 0 removes the spacing.
  void applyValue(tokens token, long value);
  // Shows the keyword's number in the field; 0 when it has none.
  static int loadValue(ISpinButton& field, ND_Keyword* keyword);
  // Gives the current record the number of sample instances typed.
  void applyInstances(ISpinButton& field);
  // A number field's value is taken when the user is done with it: the end
  // of a spin, Enter, or the focus leaving it; the digits typed on the way
  // are not values of their own. A value out of the field's range is
  // marked and sounds.
  void numberLeft(ISpinButton& field);
  struct NumberEntries;
  friend struct NumberEntries;
  bool printer;
  int built = 0;
  unsigned long tool = selectionTool;
  int refreshing = 0;
  std::unique_ptr<ICheckBox> keep;
  std::map<unsigned long, std::unique_ptr<DesignToolButton>> buttons;
  std::map<unsigned long, std::unique_ptr<ISpinButton>> numbers;
  std::unique_ptr<NumberEntries> numberEntries;  // goes before the fields
  // The value out of range each field was last left with, marked and sounded.
  std::map<unsigned long, long> refused;
  // The number fields' labels, beside them.
  std::vector<std::unique_ptr<IStaticText>> labels;
  // The subfile value fields' rows and labels, and whether they stand.
  struct SubfileCell {
    unsigned long id, row;
    IStaticText* label;
  };
  std::vector<SubfileCell> subfileCells;
  int subfilePlaced = 1;
};

class PLAT_EXPORT DesignToolBar : public IMultiCellCanvas, public ICommandHandler, public IEditHandler,
    public ISelectHandler {
 public:
  static constexpr unsigned long recordCombo = 3039, objectCombo = 3077, lengthField = 3075, decimalsField = 3076;
  static constexpr unsigned long indicatorCombo = 3079, shiftCombo = 3072;
  // The shifts a field of the type may have (their list texts' ids; 0 the
  // blank entry), display-file shifts only when the file is one.
  static std::vector<unsigned> shiftsOf(unsigned fieldType, bool displayFile);
  static constexpr unsigned long charButton = 3070, zonedButton = 3071, floatButton = 3073, dbcsButton = 3074;
  static constexpr unsigned long inputButton = 332, outputButton = 333, bothButton = 334;
  // The colour button, its pop-up of colours and the attribute panel.
  static constexpr unsigned long colorButton = 3042, colorPopUp = 106, colorPanel = 107, attributePanel = 108;
  static constexpr unsigned long firstColor = 3200, firstAttribute = 3300;
  // Buttons that run a page command: the group's and the current record's
  // properties, the previous and next record, the named indicator sets,
  // a constant made a field at the caret, the six arrangements of the
  // selected fields and, on a printed page, a line added or deleted.
  // The rename buttons let the record combo's entry take a new name for
  // the current record, the object combo's one for the selected field.
  static constexpr unsigned long renameButton = 3093, objectRenameButton = 3094;
  static constexpr unsigned long groupButton = 3037, recordButton = 3038, previousButton = 3040, nextButton = 3041,
                                 indicatorsButton = 3078, convertButton = 3068, firstArrangeButton = 3059,
                                 addLineButton = 3080, deleteLineButton = 3081;
  // The page command of such a button; 0 for any other id.
  static unsigned long pageCommandOf(unsigned long button);
  // Registers the controls' fly-over texts with the handler (style 1: the
  // long text joined to the short one) and lets it show them; stopped,
  // the controls show none.
  void setTooltips(IFlyOverHelpHandler& handler, int style);
  void stopTooltips(IFlyOverHelpHandler& handler);
  // The colours the pop-up offers (design colour codes) and the display
  // attribute bits the panel switches.
  static const std::vector<short>& colors(bool printer);
  static const std::vector<unsigned short>& attributes(bool printer);
  // The colour's name on its pop-up button.
  static IString colorName(short color);
  // The colour number (of the design colours' numbering) that shows a
  // design colour code; neutral and default by the file's kind. -1 for a
  // code that leaves the shown colour as it is.
  static int colourNumberOf(short color);
  // The colour button shows the colour (a design colour code).
  void showColour(short color);
  layoutdraw::ColorButton* colourButton() const { return colourFace.get(); }
  // The name typed into the record combo renames the current record: 1 when
  // renamed, 0 (message, sound, the old name back) when the name is not
  // valid or another record has it.
  int renameRecord(const IString& typed);
  // The same for the selected field (24453 not valid, 24018 taken).
  int renameField(const IString& typed);
  // A naming combo's entry as a name: blanks around it gone, upper-cased.
  static IString typedName(const IString& typed);
  // Shows the colour pop-up (made on first use), or brings it to the front
  // when it is open.
  void showColors();
  IFrameWindow* colorWindow() const { return popUp.get(); }

  DesignToolBar(DesignPage& page, IWindow* parent, bool printer);
  ~DesignToolBar() override;

  int build();
  int isBuilt() const { return built; }
  // The kind's controls go below the others when the width cannot hold
  // them beside; true when they moved.
  bool fitTo(long width);
  int isWrapped() const { return bandBelow ? 1 : 0; }
  // Keeps the selected object (none unless it is a model object).
  void setSelectedGraphic(DesignGraphic* graphic);
  // The selection or the current record changed.
  void selectionChanged(DesignGraphic* current);
  IComboBox* combo(unsigned long id) const;
  ISpinButton* numberField(unsigned long id) const;
  DesignToolButton* button(unsigned long id) const;
  // The number of decimal digits of a maximum (1 for 0 or less).
  static unsigned long textLimitOf(long maximum);

 protected:
  bool command(ICommandEvent& event) override;
  bool edit(IControlEvent& event) override;
  bool selected(IControlEvent& event) override;
  bool enter(IControlEvent& event) override;

 private:
  // The command of a button of the bar or of the colour pop-up: true when
  // it was the bar's.
  bool perform(unsigned long id);
  void setNumber(ISpinButton& field, long value, long minimum, long maximum);
  void fillRecords();
  void fillIndicatorSets();
  void fillShifts(FieldNode* node);
  std::vector<unsigned> shiftItems;  // the shift combo's entries
  // The object combo's list: the named fields of the current record, then
  // (display files) its help specifications, each entry's node kept;
  // choosing one shows it on the area.
  void fillObjects();
  std::vector<const void*> objectItems;
  // The record combo's name check, over the record whose name it shows.
  std::unique_ptr<kwRecordNameValidation> recordNameCheck;
  // The object combo's name check, over the field being renamed.
  std::unique_ptr<kwFieldNameValidation> fieldNameCheck;
  std::unique_ptr<RecordNode> namedRecord;

  DesignPage& page;
  bool printer;
  int built = 0;
  int refreshing = 0;
  DesignGraphic* current = nullptr;
  // The band of the kind's own controls (window id kindBand), from the
  // bar's column kBandColumn on or below the others.
  static constexpr unsigned long kindBand = 109, kBandColumn = 19;
  void placeBand(bool below);
  std::unique_ptr<IMultiCellCanvas> band;
  bool bandBelow = false;
  long oneRowWidth = 0;
  std::unique_ptr<layoutdraw::ColorButton> colourFace;
  std::unique_ptr<IFrameWindow> popUp;
  std::unique_ptr<IMultiCellCanvas> popUpPanel, attributeButtons;
  std::vector<std::unique_ptr<DesignToolButton>> popUpButtons;
  std::map<unsigned long, std::unique_ptr<IComboBox>> combos;
  std::map<unsigned long, std::unique_ptr<ISpinButton>> numbers;
  // The last value each number field showed or took.
  std::map<unsigned long, long> remembered;
  std::map<unsigned long, std::unique_ptr<DesignToolButton>> buttons;

  // The name the record or object combo shows for its object, and the
  // message that refuses a new one for it (0: the name is taken).
  IString shownName(unsigned long id);
  unsigned nameRefusal(unsigned long id, const IString& name);
  // The naming combos' entry fields: their keys and the focus leaving them.
  struct NameEntries;
  friend struct NameEntries;
  bool nameKey(unsigned long id, unsigned long character, long position);
  void nameLeft(unsigned long id);
  std::unique_ptr<NameEntries> nameEntries;  // goes before the combos
};

// The palette and tool bar of a display file's page and of a printer file's.
class DesignPaletteDSPF : public DesignPalette {
 public:
  DesignPaletteDSPF(DesignPage& page, IWindow* parent) : DesignPalette(page, parent, false) {}
};

class DesignPalettePRTF : public DesignPalette {
 public:
  DesignPalettePRTF(DesignPage& page, IWindow* parent) : DesignPalette(page, parent, true) {}
};

class DesignToolBarDSPF : public DesignToolBar {
 public:
  DesignToolBarDSPF(DesignPage& page, IWindow* parent) : DesignToolBar(page, parent, false) {}
};

class DesignToolBarPRTF : public DesignToolBar {
 public:
  DesignToolBarPRTF(DesignPage& page, IWindow* parent) : DesignToolBar(page, parent, true) {}
};
