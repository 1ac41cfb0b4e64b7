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
  const char* _get_s_DBRefField(Environment* ev) const;
  void _set_s_DBRefField(Environment* ev, const char* name);

  unsigned long getMinorVersion(Environment*) override { return kDBWindowMinorVersion; }
  bool isDBRefFieldType(Environment*) override { return true; }
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  void initializeAttributesFromFile(Environment* ev, PartDefinitionReader& reader) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  std::string dbRefField_;
  bool hasDBRefField_ = false;
};

// The trace lines of the format bases' accessors.
inline void traceFormatText(const char* method) {
  ormel::ormelTraceMethod("control\\common\\pftxtwin", 1, "PFormatTextWindow", method);
}
inline void traceMultText(const char* method) {
  ormel::ormelTraceMethod("control\\common\\pmtxtwin", 1, "PMultTextWindow", method);
}
inline void traceFormatEntry(const char* method) {
  ormel::ormelTraceMethod("control\\common\\pfentwin", 1, "PFormatEntryWindow", method);
}

class PLAT_EXPORT PFormatTextWindow : public PDBWindow {
public:
#define PARTMODEL_FORMAT_VALUE(Type, Name, field, trace) \
  Type _get_##Name(Environment*) const {                  \
    trace("_get_" #Name);                                 \
    return field;                                         \
  }                                                       \
  void _set_##Name(Environment*, Type v) {                \
    trace("_set_" #Name);                                 \
    field = v;                                            \
  }
#define PARTMODEL_FORMAT_NUMBER(Name, field) PARTMODEL_FORMAT_VALUE(unsigned short, us_##Name, field, traceFormatText)
  PARTMODEL_FORMAT_NUMBER(DataType, dataType_)
  PARTMODEL_FORMAT_NUMBER(DataLength, dataLength_)
  PARTMODEL_FORMAT_NUMBER(DecimalPlaces, decimals_)
  PARTMODEL_FORMAT_NUMBER(DBDataType, dbDataType_)
  PARTMODEL_FORMAT_NUMBER(DBDataLength, dbDataLength_)
  PARTMODEL_FORMAT_NUMBER(DBDecimalPlaces, dbDecimals_)
  PARTMODEL_FORMAT_NUMBER(Edit, edit_)
  PARTMODEL_FORMAT_NUMBER(EditCodeParm, editCodeParm_)
  PARTMODEL_FORMAT_NUMBER(DBEdit, dbEdit_)
  PARTMODEL_FORMAT_NUMBER(DBEditCodeParm, dbEditCodeParm_)
#undef PARTMODEL_FORMAT_NUMBER
  PARTMODEL_FORMAT_VALUE(char, c_EditCode, editCode_, traceFormatText)
  PARTMODEL_FORMAT_VALUE(char, c_DBEditCode, dbEditCode_, traceFormatText)
  PARTMODEL_FORMAT_VALUE(char, c_DecimalSymbol, decimalSymbol_, traceFormatText)
  PARTMODEL_FORMAT_VALUE(char, c_ThousandSeparator, thousandSeparator_, traceFormatText)
#define PARTMODEL_FORMAT_TEXT_GETTER(Name, field) \
  const char* _get_s_##Name(Environment*) const { \
    traceFormatText("_get_s_" #Name);             \
    return field.c_str();                         \
  }
  PARTMODEL_FORMAT_TEXT_GETTER(EditWord, editWord_)
  void _set_s_EditWord(Environment* ev, const char* text);
  PARTMODEL_FORMAT_TEXT_GETTER(DBEditWord, dbEditWord_)
  void _set_s_DBEditWord(Environment* ev, const char* text);
  PARTMODEL_FORMAT_TEXT_GETTER(CurrencySymbol, currency_)
  void _set_s_CurrencySymbol(Environment* ev, const char* text);
  PARTMODEL_FORMAT_TEXT_GETTER(OutputCurrencySym, outputCurrency_)
  void _set_s_OutputCurrencySym(Environment* ev, const char* text);
#undef PARTMODEL_FORMAT_TEXT_GETTER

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
  unsigned short dataType_ = 0, dataLength_ = 0, decimals_ = 0, dbDataType_ = 0, dbDataLength_ = 0,
                 dbDecimals_ = 0, edit_ = 0, editCodeParm_ = 0, dbEdit_ = 0, dbEditCodeParm_ = 0;
  char editCode_ = 0, dbEditCode_ = 0, decimalSymbol_ = 0, thousandSeparator_ = 0;
  std::string editWord_, dbEditWord_, currency_, outputCurrency_;
};

class PLAT_EXPORT PFormatEntryWindow : public PFormatTextWindow {
public:
  PARTMODEL_FORMAT_VALUE(unsigned short, us_ValidityCheck, validityCheck_, traceFormatEntry)
  PARTMODEL_FORMAT_VALUE(unsigned short, us_CompareOp, compareOp_, traceFormatEntry)
  PARTMODEL_FORMAT_VALUE(unsigned short, us_DBCompareOp, dbCompareOp_, traceFormatEntry)
  // The texts of the check, in stream order: compare value, its database
  // value, range minimum, its database value, range maximum, its database
  // value, validation message.
  enum CheckText { kCompareValue, kDBCompareValue, kRangeMin, kDBRangeMin, kRangeMax, kDBRangeMax, kMessage };
  const char* checkText(CheckText which) const { return texts_[which].c_str(); }
  void setCheckText(Environment* ev, CheckText which, const char* text);
  // The texts' accessors by name, as the class record lists them.
#define PARTMODEL_CHECK_TEXT(Name, which)                    \
  const char* _get_s_##Name(Environment*) const {            \
    traceFormatEntry("_get_s_" #Name);                       \
    return checkText(which);                                 \
  }                                                          \
  void _set_s_##Name(Environment* ev, const char* text) {    \
    traceFormatEntry("_set_s_" #Name);                       \
    setCheckText(ev, which, text);                           \
  }
  PARTMODEL_CHECK_TEXT(CompareValue, kCompareValue)
  PARTMODEL_CHECK_TEXT(DBCompareValue, kDBCompareValue)
  PARTMODEL_CHECK_TEXT(RangeMin, kRangeMin)
  PARTMODEL_CHECK_TEXT(DBRangeMin, kDBRangeMin)
  PARTMODEL_CHECK_TEXT(RangeMax, kRangeMax)
  PARTMODEL_CHECK_TEXT(DBRangeMax, kDBRangeMax)
  PARTMODEL_CHECK_TEXT(ValidationMessage, kMessage)
#undef PARTMODEL_CHECK_TEXT

  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  void initializeAttributesFromFile(Environment* ev, PartDefinitionReader& reader) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  unsigned short validityCheck_ = 0, compareOp_ = 0, dbCompareOp_ = 0;
  std::string texts_[7];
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
  // Inserts a copy at `index` (-1 or the length: at the end).
  void addMultTextEntry(Environment* ev, const char* text, long index, unsigned char which);
  void replaceMultTextEntry(Environment* ev, const char* text, long index, unsigned char which);
  void deleteMultTextEntry(Environment* ev, long index, unsigned char which);
  // Null with reason 8 when there is no such value.
  const char* getMultTextEntry(Environment* ev, long index, unsigned char which);
  long getMultTextEntryCount(Environment*, unsigned char which) const;
  PARTMODEL_FORMAT_VALUE(char, c_KeySeparator, keySeparator_, traceMultText)
  PARTMODEL_FORMAT_VALUE(unsigned short, us_FieldLength, fieldLength_, traceMultText)
  PARTMODEL_FORMAT_VALUE(unsigned short, us_DBFieldLength, dbFieldLength_, traceMultText)
  PARTMODEL_FORMAT_VALUE(char, c_Delimiter, delimiter_, traceMultText)
#undef PARTMODEL_FORMAT_VALUE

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
  char keySeparator_ = ';';
  unsigned short fieldLength_ = 255, dbFieldLength_ = 255;
  char delimiter_ = ' ';
};

ORMEL_DECLARE_CLASS(PDBWindow);
ORMEL_DECLARE_CLASS(PMultTextWindow);
ORMEL_DECLARE_CLASS(PFormatTextWindow);
ORMEL_DECLARE_CLASS(PFormatEntryWindow);
