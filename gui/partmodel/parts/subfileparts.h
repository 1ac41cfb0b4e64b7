// The subfile parts: the subfile (its selection kind, look and record
// buttons with their tips), its columns (heading, width, value lists and
// column options; no live window of their own: the subfile's control draws
// them) and the message subfile of a frame window.
#pragma once

#include <string>
#include <vector>

#include "gui/partmodel/parts/partclasses.h"

inline constexpr unsigned long kSubfileGroup = 23000;
inline constexpr unsigned long kSubfileColumnGroup = 28000;
inline constexpr unsigned long kMessageSubfileGroup = 27000;
inline constexpr unsigned long kSubfileMinorVersion = 0x70000;
inline constexpr unsigned long kSubfileColumnMinorVersion = 0xa0000;

// Subfile style bits (ul_SubfileStyles).
namespace subfilestyle {
inline constexpr unsigned long kSingle = 0x1, kMultiple = 0x2, kExtended = 0x4;
inline constexpr unsigned long kSelectionOption1 = 0x8, kSelectionOption2 = 0x10;
inline constexpr unsigned long kLeadingColSpace = 0x20, kVerticalSeparator = 0x40, kItemHSeparator = 0x80;
inline constexpr unsigned long kButtonsShown = 0x100, kButtonsActive = 0x200;
inline constexpr unsigned long kAllButtons = 0x3F000;  // the six record buttons, from 0x1000 up
inline constexpr unsigned long kDefault = 0x69;
// The button mask of the live control: the six button bits shifted down.
inline unsigned long buttonMask(unsigned long styles) { return (styles >> 12) & 0x3F; }
}  // namespace subfilestyle

// Designer flag bits of a column (ul_TolqaStyles).
namespace columnflag {
inline constexpr unsigned long kSecondOption = 0x8000;
inline constexpr unsigned long kThirdOption = 0x10000;   // three bits: 0, 1, 2
inline constexpr unsigned long kFourthOption = 0x80000;  // three bits: 0, 1, 2
inline constexpr unsigned long kOptionBits = 0x70000 | 0x380000;
}  // namespace columnflag
// The designer flag that makes a subfile show sample data.
inline constexpr unsigned long kSubfileSampleData = 0x4000000;

class PLAT_EXPORT KAPESSubfile : public KAPESContainerPart {
public:
  // The style word and the record buttons' tips (a tip is null until set;
  // a null text stores null).
  CONTROLKIT_SUBFILE_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)
  // The selection kind of the live control: 1 multiple, 2 extended, else 0.
  unsigned long getSelection(Environment* ev) const;

  unsigned long getMinorVersion(Environment*) override { return kSubfileMinorVersion; }
  bool isTextType(Environment*) override { return false; }
  bool isStylesType(Environment*) override { return false; }
  bool isTabStopType(Environment*) override { return true; }
  unsigned long fontAreas(Environment*) override { return 2; }
  unsigned long extraFontAreaStartID(Environment*) override { return 6050; }
  unsigned long extraColorAreas(Environment*) override { return 4; }
  unsigned long extraColorAreaStartID(Environment*) override { return 6010; }
  unsigned long numberOfIDsRequired(Environment*) override { return 2; }
  // Only columns: reason 1 of group 23000 for any other child.
  bool mayPWindowBeAdded(Environment* ev, PWindow* child, const char* className, bool check, bool quiet) override;
  void moveChildPWindow(Environment* ev, long from, long to) override;
  // Stores the flags; the live control shows or drops its sample data when
  // that flag changed.
  void setTolqaStyles(Environment* ev, unsigned long flags) override;
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  IString getAttributesAsString(Environment* ev) override;
  void initializeAttributesFromFile(Environment* ev, PartDefinitionReader& reader) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  CONTROLKIT_SUBFILE_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
  // The six tips, in stream order.
  void setTips(Environment* ev, const char* text);
};

class PLAT_EXPORT KAPESSubfileEntryField : public KAPESFormatEntryPart {
public:
  CONTROLKIT_SUBFILEENTRYFIELD_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)
  const std::vector<std::string>& _get_values(Environment*) const { return values_; }
  void _set_values(Environment*, const std::vector<std::string>& values) { values_ = values; }
  const std::vector<std::string>& _get_dbvalues(Environment*) const { return dbValues_; }
  void _set_dbvalues(Environment*, const std::vector<std::string>& values) { dbValues_ = values; }
  // The value lists, as those of the list boxes: selector 1 the database
  // values, any other the column's own; failures in group 28000.
  const char* getMultTextEntry(Environment* ev, long index, unsigned char which);
  void addMultTextEntry(Environment* ev, const char* text, long index, unsigned char which);
  void deleteMultTextEntry(Environment* ev, long index, unsigned char which);
  long getMultTextEntryCount(Environment*, unsigned char which) const;

  unsigned long getMinorVersion(Environment*) override { return kSubfileColumnMinorVersion; }
  bool isStylesType(Environment*) override { return false; }
  bool isMoveable(Environment*) override { return false; }
  unsigned long sizingDirections(Environment*) override { return 0; }
  // The column keeps the one font record its stored layout holds.
  // A column is shown when its subfile has a live window.
  bool isIWindowInstantiated(Environment* ev) const override;
  // A column is made only in a subfile: reason 3 of group 28000.
  bool checkMakeIWindowPreconditions(Environment* ev, PWindow* parentPart) override;
  void notifyCloseSettingsNotebook(Environment* ev, bool keep) override;
  // The control name and three heading line separators.
  void initDefaultText(Environment* ev) override;
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  IString getAttributesAsString(Environment* ev) override;
  void initializeAttributesFromFile(Environment* ev, PartDefinitionReader& reader) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  std::vector<std::string>& list(unsigned char which) { return which == 1 ? dbValues_ : values_; }
  const std::vector<std::string>& list(unsigned char which) const { return which == 1 ? dbValues_ : values_; }
  void readOlderColumn(Environment* ev, CosPersistenceStream::Stream& s);
  CONTROLKIT_SUBFILEENTRYFIELD_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
  PARTMODEL_SCHEMA_LINE
  std::vector<std::string> values_, dbValues_;
};

// The message subfile: a line of its frame's extension area, neither moved
// nor restyled, with no text of its own to edit.
class PLAT_EXPORT KAPESMessageSubfile : public KAPESDBPart {
public:
  bool isStylesType(Environment*) override { return false; }
  bool isTextType(Environment*) override { return false; }
  bool isMoveable(Environment*) override { return false; }
  unsigned long sizingDirections(Environment*) override { return 4; }
  // Only on a frame window part: reason 1 of group 27000.
  bool checkMakeIWindowPreconditions(Environment* ev, PWindow* parentPart) override;
  void initDefaultAttributes(Environment* ev) override;
  IString getAttributesAsString(Environment* ev) override;
};
