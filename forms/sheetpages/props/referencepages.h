// The reference pages: the reference definition, the referenced field and
// the reference basics with their message window.
#pragma once

#include "forms/sheetpages/props/pagecommon.h"
#include "forms/sheetpages/props/fieldbasics.h"
#include "forms/sheetpages/props/formatgroups.h"
#include "platform/win/exports.h"

class DescriptionGroup;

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
  // The field's own description (TEXT), which the referenced one's gives way to.
  DescriptionGroup* descriptionGroup() { return description.get(); }
  void placeGuis() override;

 private:
  void show();
  kwCheckBox* mapValues = nullptr;
  std::unique_ptr<kwKeywordSelector> mapValuesSwitch;
  int mapValuesShown = -1;  // whether the MAPVAL switch is shown; -1 before the first show
  // One of the length, date-format and time-format groups, by the field's
  // type; the window fits itself to the page when that changes.
  void showTypeGroup();
  void showMapValues();
  void writeDrop(ICheckBox& box, tokens token);
  std::unique_ptr<CcsidGroup> ccsid;
  std::unique_ptr<DefaultValueGroup> defaults;
  std::unique_ptr<DescriptionGroup> description;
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
  // The record's fields listed, the field referred to selected (when it is
  // not listed: the first line, referenceMissing set) and its name in the
  // field entry.
  void fillSourceFieldList(ND_Record* record);
  void enableReferenceControls(bool on);
  // A database reference's name typed: checked as it stands (blanks gone,
  // upper case) and coloured by the result, the message shown or cleared
  // when `tell`; the message id, 0 when the name is good.
  unsigned long textChanged(IWindow* control, bool tell);
  // The editing page while the field's kind allows editing; physical
  // files: the key field page while the field is a key.
  void refreshEditingPage();
  void refreshKeyPage();
  // The message of the last extraction (1055: information, 1056: an
  // error); the reference's controls enabled again.
  void showExtractResult(MNotifier::ChangeId id);
  // A source reference's extraction: its message shown, or the line cleared.
  void showSourceExtractResult(MNotifier::ChangeId id, MNotifier::MNotificationData* data);
  // Marks in the window's line why a list could not be read; clears it when it could.
  void showExtractError();
  static IString extractMessage(DBReferenceField& database);
  FieldNode& field;
  IEntryField name;
  // Files other than physical ones: the name's label over its entry.
  std::unique_ptr<IMultiCellCanvas> nameGroup;
  std::unique_ptr<FieldUsageButtons> usages;
  std::unique_ptr<FieldPositionGroup> positions;
  std::unique_ptr<IComboBox> library, record, fieldName, sourceRecord;
  std::unique_ptr<IEntryField> file;
  // The field referred to, typed or picked: it must be a line of `fields`.
  std::unique_ptr<ListBoundEntryField> referenced;
  std::unique_ptr<IPushButton> browse;
  // The checks of the library, file, record and field names as typed.
  std::unique_ptr<kwValidation> libraryCheck, fileCheck, recordCheck, fieldCheck;
  // Each character typed into the four is offered to its check first.
  NameKeyCheck keys;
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
