// The database field page (column headings) and the validity checking page.
#pragma once

#include "forms/sheetpages/props/pagecommon.h"
#include "platform/win/exports.h"

// The column headings of a database field (COLHDG): up to three lines of
// at most 20 characters. The box makes and removes the keyword; a line is
// written when it is left or Enter is pressed, by the rules of one heading
// line: an emptied line goes where the others keep their places, an empty
// earlier line is reused.
class PLAT_TEST_EXPORT DatabaseFieldPage : public PropertyPage {
 public:
  static constexpr unsigned long boxTextId = 10991, firstLineTextId = 10709;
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
  // Makes the keyword of the typed lines (one undo step); 0 and a message
  // when no line is given.
  int write();
  // Writes the line (0 to 2) into the keyword the field has (one undo step).
  void writeLine(size_t n);
  void show();
  FieldNode& field;
  // The box round the switch and the lines; the lines and their labels in
  // a canvas of their own.
  IGroupBox box;
  IMultiCellCanvas canvas;
  ICheckBox headings;
  std::vector<std::unique_ptr<IStaticText>> lineLabels;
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
  // Each check beside CHECK's single values is switched on and off by its
  // check box; its list, values or names stay shown while it is off.
  ICheckBox& modulusBox() { return modulusOn; }
  ICheckBox& nameBox() { return nameOn; }
  ICheckBox& compBox() { return compOn; }
  ICheckBox& rangeSwitch() { return rangeOn; }
  ICheckBox& valuesSwitch() { return valuesOn; }
  ICheckBox& messageSwitch() { return messageOn; }
  IComboBox& modulusList() { return modulus; }
  IComboBox& nameList() { return nameCheck; }
  IComboBox& compOperator() { return compOp; }
  IEntryField& compValue() { return compEntry; }
  IEntryField& rangeLow();
  IEntryField& rangeHigh();
  // VALUES: the value typed, the list of the keyword's values (source form,
  // in the keyword's order) and the buttons that add the typed value behind
  // the selected one (at the end without one), remove the selected one,
  // change it to the typed value and move it up or down.
  IEntryField& valueEntry() { return valuesEntry; }
  IListBox& valuesList() { return valuesBox; }
  IPushButton& valuesAdd() { return valuesAddButton; }
  IPushButton& valuesRemove() { return valuesRemoveButton; }
  IPushButton& valuesChange() { return valuesChangeButton; }
  IPushButton& valuesUp() { return valuesUpButton; }
  IPushButton& valuesDown() { return valuesDownButton; }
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
  // The VALUES buttons: the list changed as the button says and written;
  // 1 when the keyword took it.
  int valuesCommand(unsigned long id);
  // The VALUES buttons enabled as the list and its selection allow.
  void enableValuesButtons(bool on);
  // RANGE after one of its ends was left: an end of the keyword written by
  // its GUI, the keyword made once both ends are given and taken away once
  // both are cleared; a value that does not fit is refused with its message.
  // 0 while the page keeps what is typed (one end only, a new range refused).
  int writeRange(kwRANGE_ParameterGui* left);
  // The RANGE keyword of the field bound to the pair, or none.
  void bindRange();
  // COMP from its box, operator and value: written once a value is given,
  // taken away when the box is cleared or the value emptied.
  void writeComp();
  // A check box of a keyword clicked: cleared, the keyword goes and its
  // values stay shown; checked, the values shown are written (or awaited).
  void switchKeyword(ICheckBox& box);
  void dropKeyword(tokens token);
  FieldNode& field;
  // The page's sections: CHECK (its modulus and name checks in a canvas of
  // their own), COMP, RANGE, VALUES and CHKMSGID; their labels.
  IMultiCellCanvas checkCanvas, codeCanvas, compCanvas, rangeCanvas, valuesCanvas, messageCanvas;
  std::vector<std::unique_ptr<IStaticText>> sectionLabels;
  std::vector<std::unique_ptr<ICheckBox>> singles;
  ICheckBox modulusOn, nameOn, compOn, rangeOn, valuesOn, messageOn;
  IComboBox modulus, nameCheck, compOp;
  IEntryField compEntry, valuesEntry, messageEntry, messageLibraryEntry, messageFileEntry;
  IListBox valuesBox;
  IPushButton valuesAddButton, valuesRemoveButton, valuesChangeButton, valuesUpButton, valuesDownButton;
  // RANGE's low and high values: one GUI each over the pair of the keyword.
  std::unique_ptr<KeywordNode> rangeKeyword;
  std::unique_ptr<kwPairComponent> range;
  kwRANGE_ParameterGui* lowGui = nullptr;
  kwRANGE_ParameterGui* highGui = nullptr;
  kwTextControl* lowText = nullptr;
  kwTextControl* highText = nullptr;
  ICheckBox messageData;
  IComboBox messageDataList;
  // The field shown last, and COMP's box checked with no value given yet.
  ND_Field* shownField = nullptr;
  bool compAwaitsValue = false, rangeAwaitsValues = false, valuesAwaitValues = false, messageAwaitsValues = false;
  int updating = 0;
};
