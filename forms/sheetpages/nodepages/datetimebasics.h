// The basics page of date, time and timestamp fields: the field's name,
// place, description and usage, its format and separator as the source
// writes them and as two lists to choose them from, the switches of its null values (physical files) and of its
// MAPVAL keyword (display files), and its sample text. Date and time pages
// follow the DATFMT/DATSEP or TIMFMT/TIMSEP keywords; a timestamp page has
// none.
#pragma once

#include <memory>

#include "forms/formmodel/fieldnode.h"
#include "forms/sheetpages/props/sheet.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/win/exports.h"

class DefaultValueGroup;
class DescriptionGroup;
class FieldPositionGroup;
class FieldUsageButtons;
class FieldNameGroup;
class FormatCanvas;
class kwCheckBox;
class kwKeyFieldComponent;

class DateTimeBasicsPage;

// Makes the format and separator section of a date or time page: the two
// switches and lists on one row, in the page's plain captions.
using FormatSectionBuilder = std::unique_ptr<FormatCanvas> (*)(DateTimeBasicsPage& page, FieldNode& field);
std::unique_ptr<FormatCanvas> buildDateFormatSection(DateTimeBasicsPage& page, FieldNode& field);
std::unique_ptr<FormatCanvas> buildTimeFormatSection(DateTimeBasicsPage& page, FieldNode& field);

class PLAT_TEST_EXPORT DateTimeBasicsPage : public PropertyPage {
 public:
  // Page 30 (date), 31 (time) or 32 (timestamp). The section builder makes
  // the format section; without one the page's kind chooses it (a
  // timestamp page has none).
  DateTimeBasicsPage(IWindow* parent, unsigned long pageId, FieldNode* field, FormatSectionBuilder build = nullptr);
  DateTimeBasicsPage(IWindow* parent, unsigned long pageId, FieldNode& field, FormatSectionBuilder build = nullptr)
      : DateTimeBasicsPage(parent, pageId, &field, build) {}
  ~DateTimeBasicsPage() override;
  void placeGuis() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  // The page's format and separator keywords in the open file; the
  // unknown keyword for a timestamp page.
  tokens formatKeyword() const;
  tokens separatorKeyword() const;
  // The sample text as the page shows it: without surrounding blanks, the
  // first "am" as "AM".
  static IString shownSample(const IString& sample);
  // The length a date field has in a format (its first parameter's value
  // name; empty for none): 8 for *DMY, *MDY and *YMD, 6 for *JUL, else 10.
  static unsigned dateLength(const std::string& format);

  // The field's name and its ALIAS, both edited on the page.
  FieldNameGroup& nameAliasGroup() { return *nameAlias; }
  IEntryField& sampleEntry() { return sampleField; }
  IStaticText& sampleNoteText() { return sampleNote; }
  ICheckBox* nullValuesBox();
  ICheckBox* mapValuesBox();
  ICheckBox* keyBox();
  // The lists of the format and separator; none on a timestamp page.
  FormatCanvas* formatCanvas() { return formats.get(); }
  FieldPositionGroup* positionGroup() { return position.get(); }
  // The field's default value (DFT), with the field's own kind of value.
  DefaultValueGroup* defaultValueGroup() { return defaultGroup.get(); }
  FieldUsageButtons* usageButtons() { return usage.get(); }

 private:
  // A date whose format takes a separator has its DFT(*NULL) keywords set
  // aside, and back when it takes none.
  void followSeparatorInDefaults();
  // A date or time field takes the length of its format.
  void applyDefaultLength();
  void showSwitches();
  void showKeyPage();
  void giveMapValuesItsDefault(ND_Keyword* keyword);
  // The notebook's page set asked for a special page (or to drop it).
  void specialPage(unsigned flag, bool show);
  FieldNode* field;
  // The sample line: the field's value as it shows, and a note below it.
  IMultiCellCanvas sampleCanvas;
  IStaticText sampleLabel;
  IEntryField sampleField;
  IStaticText sampleNote;
  std::unique_ptr<FieldNameGroup> nameAlias;
  std::unique_ptr<FieldPositionGroup> position;
  std::unique_ptr<DescriptionGroup> lastGroup;
  std::unique_ptr<IStaticText> usageLabel;
  std::unique_ptr<FieldUsageButtons> usage;
  std::unique_ptr<FormatCanvas> formats;
  std::unique_ptr<kwCheckBox> allowNullSwitch, mapValues, fieldSwitch;
  std::unique_ptr<DefaultValueGroup> defaultGroup;
  std::unique_ptr<kwKeyFieldComponent> key;
};

// The first page of each kind of field, as the page sets make them.
class PLAT_TEST_EXPORT DateFieldPage : public DateTimeBasicsPage {
 public:
  DateFieldPage(IWindow* parent, FieldNode& field)
      : DateTimeBasicsPage(parent, pageid::dateField, field, buildDateFormatSection) {}
};

class PLAT_TEST_EXPORT TimeFieldPage : public DateTimeBasicsPage {
 public:
  TimeFieldPage(IWindow* parent, FieldNode& field)
      : DateTimeBasicsPage(parent, pageid::timeField, field, buildTimeFormatSection) {}
};

class TimestampFieldPage : public DateTimeBasicsPage {
 public:
  TimestampFieldPage(IWindow* parent, FieldNode& field) : DateTimeBasicsPage(parent, pageid::timestampField, field) {}
};
