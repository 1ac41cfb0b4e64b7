// The database and format part bases: PDBWindow (a part that refers to a
// database field, and may be dragged or take drops), PFormatTextWindow (a
// part with a data type, length, decimals, edit code and word, and the
// symbols of its output) and PFormatEntryWindow (an input part with its
// validity check, comparison and range).
#pragma once

#include <vector>

#include "gui/partmodel/parts/ptextwindow.h"

inline constexpr unsigned long kDBWindowGroup = 30000;
inline constexpr unsigned long kFormatTextGroup = 13000;
inline constexpr unsigned long kFormatEntryGroup = 8000;
inline constexpr unsigned long kDBWindowMinorVersion = 0x60000;
inline constexpr unsigned long kFormatMinorVersion = 0x90000;

class PLAT_EXPORT PDBWindow : public PTextWindow {
public:
  CONTROLKIT_DBWINDOW_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)

  unsigned long getMinorVersion(Environment*) override { return kDBWindowMinorVersion; }
  bool isDBRefFieldType(Environment*) override { return true; }
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  void initializeAttributesFromFile(Environment* ev, PartDefinitionReader& reader) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  CONTROLKIT_DBWINDOW_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
};

class PLAT_EXPORT PFormatTextWindow : public PDBWindow {
public:
CONTROLKIT_FORMATTEXTWINDOW_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)

  // "type length decimals symbol-code", and both set back (the builder's).
  std::string getValidationFlags(Environment* ev) override;
  void setTextAndValidationFlags(Environment* ev, const char* text, const char* flags) override;

  unsigned long getMinorVersion(Environment*) override { return kFormatMinorVersion; }
  unsigned long maxTextLength(Environment*) override { return dataLength_; }
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  void initializeAttributesFromFile(Environment* ev, PartDefinitionReader& reader) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  CONTROLKIT_FORMATTEXTWINDOW_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
};

class PLAT_EXPORT PFormatEntryWindow : public PFormatTextWindow {
public:
  CONTROLKIT_FORMATENTRYWINDOW_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)
  // The texts of the check, in stream order: compare value, its database
  // value, range minimum, its database value, range maximum, its database
  // value, validation message.
  enum CheckText { kCompareValue, kDBCompareValue, kRangeMin, kDBRangeMin, kRangeMax, kDBRangeMax, kMessage };
  const char* checkText(CheckText which) const;
  void setCheckText(Environment* ev, CheckText which, const char* text);

  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  void initializeAttributesFromFile(Environment* ev, PartDefinitionReader& reader) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  CONTROLKIT_FORMATENTRYWINDOW_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
};

inline constexpr unsigned long kMultTextGroup = 12000;

// Inserts a copy of `text` into a list of values at `index` (-1, or the
// length, at the end); 0, or the reason of the list operations (group of
// the caller) that refuses it.
PLAT_EXPORT unsigned long insertListValue(std::vector<std::string>& values, const char* text, long index);
// The two value lists in a stream: each as its count ("Count=") and its
// values (under `itemLabel`, the database values under `dbItemLabel`);
// reading clears each list first and stops at a failure.
PLAT_EXPORT void writeValueLists(CosPersistenceStream::Stream& s, const std::vector<std::string>& values,
                                 const std::vector<std::string>& dbValues, const char* const* itemLabel,
                                 const char* const* dbItemLabel);
PLAT_EXPORT void readValueLists(CosPersistenceStream::Stream& s, std::vector<std::string>& values,
                                std::vector<std::string>& dbValues);
inline constexpr unsigned long kMultTextMinorVersion = 0x80000;

// The base of the combination and list boxes: the part's own list values
// and those of its database field, the separator between a value's key and
// its text, the two field lengths and the delimiter. The list operations
// take a selector: 1 the database values, any other the part's own.
class PLAT_EXPORT PMultTextWindow : public PDBWindow {
public:
  // Reasons of the value lists (group 12000).
  enum Reason : unsigned long {
    kEmptyAtIndex = 1, kBelowMinusOne = 2, kBeyondLength = 3, kSlotTaken = 5,
    kDeleteBeyond = 6, kReplaceBeyond = 7, kGetBeyond = 8,
  };
  // A new object has the defaults of the separators and lengths.
  PMultTextWindow() { defaultSchemaAttributes(); }
  // Inserts a copy at `index` (-1 or the length: at the end).
  void addMultTextEntry(Environment* ev, const char* text, long index, unsigned char which);
  void replaceMultTextEntry(Environment* ev, const char* text, long index, unsigned char which);
  void deleteMultTextEntry(Environment* ev, long index, unsigned char which);
  // Null with reason 8 when there is no such value.
  const char* getMultTextEntry(Environment* ev, long index, unsigned char which);
  long getMultTextEntryCount(Environment*, unsigned char which) const;
  // The two lists whole: the part's own values and the database values.
  const std::vector<std::string>& _get_values(Environment*) const { return values_; }
  void _set_values(Environment*, const std::vector<std::string>& values) { values_ = values; }
  const std::vector<std::string>& _get_dbvalues(Environment*) const { return dbValues_; }
  void _set_dbvalues(Environment*, const std::vector<std::string>& values) { dbValues_ = values; }
  CONTROLKIT_MULTTEXTWINDOW_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)

  unsigned long getMinorVersion(Environment*) override { return kMultTextMinorVersion; }
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  void initializeAttributesFromFile(Environment* ev, PartDefinitionReader& reader) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  std::vector<std::string>& list(unsigned char which) { return which == 1 ? dbValues_ : values_; }
  const std::vector<std::string>& list(unsigned char which) const { return which == 1 ? dbValues_ : values_; }
  std::vector<std::string> values_, dbValues_;
  CONTROLKIT_MULTTEXTWINDOW_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
};

ORMEL_DECLARE_CLASS(PDBWindow);
ORMEL_DECLARE_CLASS(PMultTextWindow);
ORMEL_DECLARE_CLASS(PFormatTextWindow);
ORMEL_DECLARE_CLASS(PFormatEntryWindow);
