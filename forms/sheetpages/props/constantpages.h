// The pages of constants: text, date and message constants.
#pragma once

#include "forms/sheetpages/props/pagecommon.h"
#include "platform/classlib/gui/itoolbar.h"
#include "platform/win/exports.h"

// A text constant's page: its text in one of three literal forms (plain,
// graphic and, in a printer file, hexadecimal), chosen by a row of latching
// picture buttons beside the text, written on focus loss or a change of
// form, above the rows every constant page has.
class PLAT_TEST_EXPORT TextConstantPage : public ConstantFieldPage {
 public:
  enum Literal { plain, hexadecimal, graphic };
  TextConstantPage(IWindow* parent, TextConstantNode& constant);
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  // The text and its three forms tell what they are when the pointer rests.
  void connectFlyOverHelp() override;
  IEntryField& textEntry() { return text; }
  // The button of a form; null for hexadecimal outside printer files.
  ILatchButton* literalButton(Literal kind) { return kinds[kind].get(); }
  // The form the text is shown and written in.
  Literal literal() const { return shownKind; }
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
  // The form's button down, the others up.
  void latchOnly(Literal kind);
  TextConstantNode& constant;
  IMultiCellCanvas canvas;
  IStaticText textLabel;
  IEntryField text;
  std::unique_ptr<ILatchButton> kinds[3];
  Literal shownKind = plain;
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
  // The check boxes that put the choices in force (their values written).
  ICheckBox& sourceSwitch() { return dateSourceSwitch; }
  ICheckBox& yearSwitch() { return yearFormatSwitch; }
  IEntryField& sampleEntry() { return sampleField; }

 private:
  // The constant's DATE keyword (in the open file's kind).
  ND_Keyword* dateKeyword();
  void show();
  void write();
  void enableChoices();
  FieldNode& constant;
  // The constant's sample value and the two choices of its DATE keyword
  // (*JOB or *SYS, *Y or *YY), each in force by its check box.
  IMultiCellCanvas sampleCanvas;
  IStaticText sampleLabel;
  IEntryField sampleField;
  ICheckBox dateSourceSwitch, yearFormatSwitch;
  IComboBox dateSourceSelector, yearFormatSelector;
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
  static constexpr unsigned long messageIdId = 872, lengthId = 873, libraryId = 867, fileId = 888;
  IPushButton& browseButton() { return browse; }
  // A message file chosen on the host ("<alias>LIBRARY/FILE") taken and
  // written; any other answer changes nothing.
  void browseForFile();

 private:
  // The identifier, library and file read-only and the length off while
  // the host is asked for the text.
  void waitForHost(bool waiting);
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
  // The message file's name, checked as a name after every change.
  ValidatedEntryField file;
  // The host's text, between apostrophes (no limit: a text of the longest
  // length keeps its closing apostrophe).
  CheckingEntryField text;
  IPushButton browse;
  std::vector<std::unique_ptr<IStaticText>> labels;
  IStaticText* messageIdLabel = nullptr;  // one of the labels
  int updating = 0;
};
