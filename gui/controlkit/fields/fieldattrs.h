// The data description of a host field the entry fields, static texts and
// subfile columns carry (FieldAttrs), the host's length rules of its data
// types (AStringLengthValidation), the validity check of a value (Validate),
// the check of a default value (DefaultValueValidation) and the conversion of
// a number between its display form and the host's zoned form (ZonedDecimal).
//
// Forms of a numeric value:
//   display form     what a user types or sees ("-1.5", "1.5CR", "1,234.50")
//   raw form         sign, then the integer digits padded to length - decimals
//                    and the decimal digits padded to decimals ("-00150")
//   comparison key   "1" (non-negative) or "0" (negative), then the digits
//                    padded to the length
//   zoned form       exactly length digits, the last digit of a negative value
//                    carrying the zone bits 0x70 ("0015p")
//
// Texts are held in UTF-8; a character whose display is double width (the
// ideographs, kana, Hangul and the full-width forms) is one double-byte
// character of the host, any other character a single byte.
#pragma once

#include <memory>
#include <vector>

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

namespace controlkit {

class PLAT_EXPORT FieldAttrs {
public:
  enum DATATYPES : unsigned char { NUMERIC = 0, CHARACTER = 1, DBCSONLY = 2, DBCSEITHER = 3, DBCSOPEN = 4 };
  enum EDITTYPES : unsigned char { NOEDIT = 0, EDITCODE = 1, EDITWORD = 2 };
  enum VALIDITYTYPES : unsigned char { NOCHECK = 0, COMP = 1, RANGE = 2, VALUES = 3 };
  enum COMPARISONTYPES : unsigned char { EQ = 0, NE = 1, LT = 2, NL = 3, GT = 4, NG = 5, LE = 6, GE = 7 };
  // The edit code modifier.
  enum : unsigned char { kNoModifier = 0, kAsteriskFill = 1, kFloatingCurrency = 2 };

  FieldAttrs(DATATYPES dataType, unsigned short length, unsigned short decimals, EDITTYPES editType, char editCode,
             unsigned char editModifier, const IString& editWord, const IString& currencyPlaceholder,
             char decimalMark, char thousandsMark, const IString& currencySymbol, VALIDITYTYPES validityType,
             COMPARISONTYPES comparisonType, const IString& compValue, const IString& rangeMin,
             const IString& rangeMax, const IString& columnName = IString(), const IString& heading = IString(),
             const IString& errorText = IString(), int hidden = 0, int readOnly = 0,
             unsigned char headingAlign = 0, unsigned char dataAlign = 0, int width = -1);

  DATATYPES dataType;
  unsigned short length;
  unsigned short decimals;
  EDITTYPES editType;
  char editCode;
  unsigned char editModifier;
  IString editWord;
  IString currencyPlaceholder;
  char decimalMark;
  char thousandsMark;
  IString currencySymbol;
  VALIDITYTYPES validityType;
  COMPARISONTYPES comparisonType;
  IString compValue;
  IString rangeMin;
  IString rangeMax;
  // What only a subfile column reads.
  IString columnName;
  IString heading;
  int hidden;
  int readOnly;
  unsigned char headingAlign;
  unsigned char dataAlign;
  int upperCase = 0;
  int autoSelect = 0;
  int width;  // negative: as wide as the data, otherwise pixels
  IString errorText;
  std::vector<std::unique_ptr<IString>> values;
  FieldAttrs* next = nullptr;
  FieldAttrs* previous = nullptr;
};

// Whether a character (a code point) is one double-byte character of the host.
PLAT_EXPORT bool isDoubleByteChar(char32_t c);

class PLAT_EXPORT AStringLengthValidation {
public:
  AStringLengthValidation(unsigned short maxLength, FieldAttrs::DATATYPES type);
  virtual ~AStringLengthValidation() = default;

  // The length of a text as the host counts it for a data type.
  static unsigned short realStrLength(const IString& text, FieldAttrs::DATATYPES type);
  static unsigned short realStrLength(const IString& text, unsigned short type);
  // True when the text's host length is at most the maximum length.
  int isLengthOfStringValid(const IString& text) const;
  // The count of mixed text: a double-byte character 2, and 2 more when it
  // starts a run (the shift-out and shift-in pair); a single byte 1.
  static unsigned short mixedCharLength(const IString& text);

  unsigned short maxLength() const { return maxLength_; }
  FieldAttrs::DATATYPES dataType() const { return type_; }

private:
  unsigned short maxLength_;
  FieldAttrs::DATATYPES type_;
};

class PLAT_EXPORT Validate : public AStringLengthValidation {
public:
  enum COMPARERESULT { LESS = 0, EQUAL = 1, GREATER = 2 };

  // Range bounds and the comparison value are in raw form for a numeric field.
  Validate(FieldAttrs::DATATYPES type, unsigned short length, unsigned short decimals,
           FieldAttrs::VALIDITYTYPES validity, const IString& rangeMin, const IString& rangeMax,
           const IString& compValue, FieldAttrs::COMPARISONTYPES comparison);

  // The complete check of a display value.
  bool isValid(const IString& value) const;
  bool isNumericValid(const IString& value) const;
  bool isNonNumericValid(const IString& value) const;
  bool isNonNumericValidityCheckOK(const IString& value) const;

  // A comparison value typed by the designer: its raw form (numeric) or the
  // text itself through stored; false when it cannot be a value of the field.
  bool isCompValueValid(const IString& value, IString& stored) const;
  // A range typed by the designer: 0 valid, 1 the minimum is invalid, 2 the
  // maximum is invalid, 3 the minimum is greater than the maximum.
  int isRangeValid(const IString& minimum, const IString& maximum, IString& storedMin, IString& storedMax) const;

  // The stored comparison value and range in display form.
  IString displayCompValue() const { return displayToExternalForm(compValue_); }
  void displayRange(IString& minimum, IString& maximum) const;
  // A raw value in display form (numeric fields); other texts unchanged.
  IString displayToExternalForm(const IString& raw) const;

  IString rawToExternal(const IString& raw) const;
  // The comparison key and the raw form of a display value; false when it
  // does not fit the field.
  bool makeNumericString(const IString& value, IString& key, IString& raw) const;
  IString makeNumericForComparison(const IString& raw) const;
  static COMPARERESULT compareNumeric(const IString& key1, const IString& key2);
  bool isComparisonValid(COMPARERESULT result) const;
  // Extracts a number from typed text into number, keeping at most
  // maxDecimals decimal digits (-1: all); false when no number is there.
  bool processString(const IString& text, IString& number, int maxDecimals) const;
  void setDecimalPoint();
  char decimalPoint() const { return decimal_; }

private:
  char decimal_ = 0;
  FieldAttrs::DATATYPES type_;
  unsigned short length_;
  unsigned short decimals_;
  FieldAttrs::VALIDITYTYPES validity_;
  IString rangeMin_;
  IString rangeMax_;
  IString compValue_;
  FieldAttrs::COMPARISONTYPES comparison_;
};

class PLAT_EXPORT DefaultValueValidation {
public:
  // Throws IInvalidParameter "Invalid numerics" for a numeric type longer
  // than 31 digits or with more decimals than digits.
  DefaultValueValidation(unsigned short type, unsigned short length, unsigned short decimals);

  // Checks a default value and gives its stored form: zoned for a numeric
  // field, the text otherwise.
  int isValid(const IString& value, IString& stored) const;
  // The stored form of a display value and back, without a check; the
  // decimal symbol given, a blank meaning the user's setting.
  IString internalForm(const IString& value, char decimal) const;
  IString externalForm(const IString& stored, char decimal) const;

  static constexpr unsigned short kMaxNumericLength = 31;

private:
  FieldAttrs::DATATYPES type_;
  unsigned short length_;
  unsigned short decimals_;
  std::unique_ptr<Validate> validate_;
};

class PLAT_EXPORT ZonedDecimal {
public:
  ZonedDecimal(unsigned short length, unsigned short decimals);
  void setDecimalSymbol(char symbol) { decimal_ = symbol; }
  unsigned short length() const { return length_; }
  unsigned short decimals() const { return decimals_; }
  IString numericToZonedDecimal(const IString& value) const;
  IString zonedDecimalToNumeric(const IString& zoned) const;

private:
  unsigned short length_;
  unsigned short decimals_;
  char decimal_ = 0;
};

// The first character of the user's decimal symbol; 0 when there is none.
PLAT_EXPORT char userDecimalSymbol();

}  // namespace controlkit
