// The validation objects of the outside validation library that the kit and
// its pages construct. Their rules are the library's; the kit relies only
// on the kwValidation operations and the constructors and setters here.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "forms/sheetpages/kit/validation.h"
#include "platform/win/exports.h"

class AnyNode;

// Message ids the library's objects report.
namespace vkmsg {
constexpr unsigned long kUnknownCcsid = 24541;    // text
constexpr unsigned long kNotANumber = 24560;      // text
constexpr unsigned long kTooLong = 24561;         // text
constexpr unsigned long kNotHexadecimal = 24562;  // text
constexpr unsigned long kOddHexDigits = 24563;    // text
constexpr unsigned long kHexLength = 24564;       // text
constexpr unsigned long kNotGraphic = 24565;      // text
constexpr unsigned long kNameRequired = 24566;
constexpr unsigned long kNameFirstCharacter = 24567;  // text
constexpr unsigned long kNameCharacter = 24568;       // text
constexpr unsigned long kNameTooLong = 24569;         // text
constexpr unsigned long kNotADecimalNumber = 24570;   // text
constexpr unsigned long kTooManyDigits = 24571;       // text
constexpr unsigned long kTooManyDecimals = 24572;     // text
constexpr unsigned long kNotOfTheFormat = 24573;      // text
constexpr unsigned long kNotAMessageId = 24574;       // text
constexpr unsigned long kNotAMessagePrefix = 24575;   // text
}  // namespace vkmsg

// A whole number within limits; 24025 out of them.
class PLAT_EXPORT kwIntegerRangeValidation : public kwValidation {
 public:
  kwIntegerRangeValidation(long low, long high) : low(low), high(high) {}
  void setLimit(long l, long h) { low = l, high = h; }
  int validateKeyPress(char character, long position) override;
  unsigned long validate(const IString& text) override;
  unsigned long validate(long value) override;

 private:
  long low, high;
};

// A decimal number (sign, digits, one decimal point) of at most `length`
// digits of which at most `decimals` follow the point.
class PLAT_EXPORT kwTextNumberValidation : public kwValidation {
 public:
  kwTextNumberValidation(unsigned length = 0, unsigned decimals = 0) : length(length), decimals(decimals) {}
  // Any number of digits, from the lowest to the highest value written as
  // texts (the decimal symbol a point or a comma); without both no range.
  kwTextNumberValidation(const char* lowest, const char* highest) : length(0), decimals(0) {
    if (lowest && highest) setRange(numberOf(lowest), numberOf(highest));
  }
  void setLimits(unsigned l, unsigned d) { length = l, decimals = d; }
  // The value within low to high (24025 outside); an empty text accepted
  // when allowed.
  void setRange(double low, double high) { rangeSet = true, lowest = low, highest = high; }
  void allowEmpty(int on) { emptyAllowed = on != 0; }
  int validateKeyPress(char character, long position) override;
  unsigned long validate(const IString& text) override;

 private:
  unsigned length, decimals;
  bool rangeSet = false, emptyAllowed = false;
  double lowest = 0, highest = 0;
  static double numberOf(const char* text) {
    std::string number(text);
    for (char& c : number)
      if (c == ',') c = '.';
    return std::strtod(number.c_str(), nullptr);
  }
};

// A CCSID the host has: asked of the first active host server (24541 for one
// it does not know). With no host server active nothing is asked and the
// number stands.
class PLAT_EXPORT kwCCSIDHeavyValidation : public kwValidation {
 public:
  unsigned long validate(const IString&) override { return 0; }
  unsigned long performHeavyValidate(const char* text) override;
};

// A text of at most a number of characters.
class PLAT_EXPORT kwTextLengthValidation : public kwValidation {
 public:
  explicit kwTextLengthValidation(unsigned limit = 0) : limit(limit) {}
  void setLimits(unsigned l) { limit = l; }
  unsigned long validate(const IString& text) override;

 private:
  unsigned limit;
};

// The separator character of a menu bar: one character that shows
// (a control character is refused as it is typed).
class PLAT_EXPORT kwSeparatorCharValidation : public kwTextLengthValidation {
 public:
  kwSeparatorCharValidation() : kwTextLengthValidation(1) {}
  int validateKeyPress(char character, long position) override;
  unsigned long validate(const IString& text) override;
};

// Hexadecimal digits in pairs, of a length within limits (0: no limit):
// at most length times the digits each character takes, at least one pair.
class PLAT_EXPORT kwHexStringValidation : public kwValidation {
 public:
  kwHexStringValidation(unsigned length, unsigned digitsPerCharacter)
      : maximum(length * digitsPerCharacter), minimum(2) {}
  void setLengthLimit(unsigned l) { maximum = l; }
  void setMinimumLengthLimit(unsigned l) { minimum = l; }
  int validateKeyPress(char character, long position) override;
  unsigned long validate(const IString& text) override;

 private:
  unsigned maximum, minimum;
};

// Double-byte text: an even number of bytes that fit a length (each
// character two bytes, the shift characters not counted).
class PLAT_EXPORT kwGraphicStringValidation : public kwValidation {
 public:
  explicit kwGraphicStringValidation(unsigned length) : length(length) {}
  unsigned long validate(const IString& text) override;

 private:
  unsigned length;
};

// A name: a letter or one of $ # @ first, then letters, digits, $ # @ _,
// at most a length; the two message ids can be set.
class PLAT_EXPORT kwGeneralNameValidation : public kwValidation {
 public:
  kwGeneralNameValidation(int length, int allowEmpty, AnyNode* node)
      : length(length), allowEmpty(allowEmpty), node(node) {}
  void setErrorCodes(unsigned long characterCode, unsigned long lengthCode) {
    characterError = characterCode, lengthError = lengthCode;
  }
  void setAllowEmpty(int on) { allowEmpty = on; }
  // The node the name is for (its siblings' names are taken; its own passes).
  void setAnyNode(AnyNode* named) { node = named; }
  int validateKeyPress(char character, long position) override;
  unsigned long validate(const IString& text) override;

 protected:
  int length, allowEmpty;
  AnyNode* node;
  unsigned long characterError = vkmsg::kNameCharacter, lengthError = vkmsg::kNameTooLong;
};

// A program field written where a name is expected: "&" and the field's
// name of up to 10 characters ("&MSGFILE").
class PLAT_EXPORT kwAmpersandFieldNameValidation : public kwGeneralNameValidation {
 public:
  kwAmpersandFieldNameValidation() : kwGeneralNameValidation(10, 0, nullptr) {}
  int validateKeyPress(char character, long position) override;
  unsigned long validate(const IString& text) override;
};

// A field's alias: a name of up to 30 characters; with allowEmpty an empty
// alias passes (it takes the keyword away).
class PLAT_EXPORT ALIAS_Validation : public kwGeneralNameValidation {
 public:
  ALIAS_Validation(AnyNode* field, int allowEmpty) : kwGeneralNameValidation(30, allowEmpty, field) {}
  // A name of 30 that no other field of the record carries (24018).
  unsigned long validate(const IString& text) override;
};

// A node's name: a name of 10 that no live sibling of the node carries
// (the node's own name passes).
class PLAT_EXPORT kwNodeNameValidation : public kwGeneralNameValidation {
 public:
  explicit kwNodeNameValidation(AnyNode* node) : kwGeneralNameValidation(10, 0, node) {}
  unsigned long validate(const IString& text) override;
};

class PLAT_TEST_EXPORT kwRecordNameValidation : public kwNodeNameValidation {
 public:
  explicit kwRecordNameValidation(AnyNode* record) : kwNodeNameValidation(record) {}
};

class kwGroupNameValidation : public kwNodeNameValidation {
 public:
  explicit kwGroupNameValidation(AnyNode* group) : kwNodeNameValidation(group) {}
};

// A field's name; without a field only the form of the name is checked.
// The callers' first argument (0 everywhere) selects no other rule.
class kwFieldNameValidation : public kwNodeNameValidation {
 public:
  kwFieldNameValidation(int, AnyNode* field) : kwNodeNameValidation(field) {}
};

// A display size's condition name: "*" and up to seven letters and digits,
// a letter first ("*DS3").
namespace nameValidation {
// 1 when the text (blanks around it left out) is a host object name of at
// most 10 characters; else 0.
PLAT_EXPORT int valid_Name(const IString& text);
}  // namespace nameValidation

namespace charValidation {
// 1 when the character may stand at the position (from 0) of the name.
PLAT_EXPORT int valid_DisplaySizeName_chars(char character, long position);
}  // namespace charValidation
namespace nameValidation {
// 1 when the whole text is such a name.
PLAT_EXPORT int valid_DisplaySize_name(const IString& text);
}  // namespace nameValidation

// A library of a qualified file name: a name of 10 or, when special values
// are allowed, *LIBL or *CURLIB.
class PLAT_EXPORT kwLibraryNameValidation : public kwGeneralNameValidation {
 public:
  explicit kwLibraryNameValidation(int allowSpecial)
      : kwGeneralNameValidation(10, 1, nullptr), allowSpecial(allowSpecial) {}
  int validateKeyPress(char character, long position) override;
  unsigned long validate(const IString& text) override;

 private:
  int allowSpecial;
};

// A file's name (10 characters); the argument allows it to be empty.
class kwFileNameValidation : public kwGeneralNameValidation {
 public:
  explicit kwFileNameValidation(int allowEmpty) : kwGeneralNameValidation(10, allowEmpty, nullptr) {}
};

namespace charValidation {
// 1 when the character may stand at the position (from 0) of a host object
// name: a letter, $, # or @ first, then those, digits and "_".
PLAT_EXPORT int valid_Name_chars(char character, long position);
// Whether the character is one of the name characters beside the letters
// that may begin a name: $, # and @.
bool isSpecialNameChars(char character);
// The same for a field's alias (30 characters) and a record's alternative
// name (8 characters): a name's characters, within the length.
PLAT_TEST_EXPORT int valid_ALIAS_chars(char character, long position);
PLAT_TEST_EXPORT int valid_ALTNAME_chars(char character, long position);
// The decimal symbol numbers are written with.
PLAT_EXPORT char decimalSymbol();
}  // namespace charValidation
namespace nameValidation {
// 1 when the whole text (blanks around it ignored) is an alias or an
// alternative name: at least one character, each valid at its place.
PLAT_EXPORT int valid_ALIAS_name(const IString& text);
PLAT_EXPORT int valid_ALTNAME_name(const IString& text);
}  // namespace nameValidation

// A bar code's check digit: one byte as two hexadecimal digits, X'FF' not.
class PLAT_EXPORT kwBARCODE_CheckDigitValidation : public kwHexStringValidation {
 public:
  kwBARCODE_CheckDigitValidation() : kwHexStringValidation(1, 2) {}
  unsigned long validate(const IString& text) override;
};

// A mapped value of a date, time or timestamp field: *BLANK, *CUR or a value
// written in the field's format. The format is a pattern: y year digit, M
// month, d day, D day of the year, h hour, i minute, s second, n fraction
// digit, "AM" the morning or afternoon marker; any other character stands
// for itself. Without a format every value passes.
class PLAT_EXPORT kwMAPVAL_Validation : public kwValidation {
 public:
  void setFormat(const IString* format) { pattern = format ? std::string(format->c_str()) : std::string(); }
  unsigned long validate(const IString& text) override;

 private:
  std::string pattern;
};

// A message identifier: three name characters, a letter or $, # or @
// first, then four hexadecimal digits ("USR0A01"). The two numbers of the
// constructor are kept for callers; they do not change the rule.
class PLAT_EXPORT kwMessageIdValidation : public kwValidation {
 public:
  kwMessageIdValidation(int, int) {}
  int validateKeyPress(char character, long position) override;
  unsigned long validate(const IString& text) override;
};

// MSGID's identifier: the whole identifier, or behind a prefix only its
// four hexadecimal digits (setPrefixed); with prefixPart 1 it checks the
// prefix entry's characters instead.
class PLAT_EXPORT kwMSGID_MessageIdValidation : public kwValidation {
 public:
  explicit kwMSGID_MessageIdValidation(int prefixPart) : prefixPart(prefixPart) {}
  void setPrefixed(int on) { prefixed = on; }
  int validateKeyPress(char character, long position) override;
  unsigned long validate(const IString& text) override;

 private:
  int prefixPart, prefixed = 0;
};

// A message prefix: exactly three name characters, a letter or $, # or @
// first.
class PLAT_EXPORT kwMessageIdPrefixValidation : public kwValidation {
 public:
  unsigned long validate(const IString& text) override;
};
