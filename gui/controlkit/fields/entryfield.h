// AEntryField: the part library's entry field. It knows the host attributes
// of its value, shows a stored value in edited form, lets the user type under
// the host keyboard rules and gives the value back in stored form (zoned
// digits for a numeric field) after checking it. AStaticText is its
// output-only twin.
#pragma once

#include <memory>

#include "gui/controlkit/fields/editword.h"
#include "gui/controlkit/fields/fieldattrs.h"
#include "gui/controlkit/fields/keyboardhandler.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/win/exports.h"

namespace controlkit {

class PLAT_EXPORT AEntryField : public IEntryField {
public:
  static constexpr unsigned long kNumericLimit = 256;  // room for the edited form

  // A new entry field window with the sixteen host attributes: data type,
  // length, decimals, edit type, edit code, modifier, edit word, currency
  // placeholder, decimal mark, thousands mark, currency symbol, validity
  // type, comparison type, comparison value, range minimum, range maximum.
  AEntryField(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect, unsigned short dataType,
              unsigned short length, unsigned short decimals, unsigned short editType, char editCode,
              unsigned short modifier, const char* editWord, const char* placeholder, char decimalMark,
              char thousandsMark, const char* currency, unsigned short validity, unsigned short comparison,
              const char* compValue, const char* rangeMin, const char* rangeMax);
  ~AEntryField() override;

  void setFieldAttrs(unsigned short dataType, unsigned short length, unsigned short decimals, unsigned short editType,
                     char editCode, unsigned short modifier, const char* editWord, const char* placeholder,
                     char decimalMark, char thousandsMark, const char* currency, unsigned short validity,
                     unsigned short comparison, const char* compValue, const char* rangeMin, const char* rangeMax);
  void setupDetail(const FieldAttrs& attrs);

  // Shows a stored value; with validate set it must pass the check first.
  int displayValue(const IString& value, int validate);
  // Reads, checks and gives the value in stored form; 0 when it is invalid.
  int getValue(IString& value);
  // Checks a display value and gives its stored form.
  int isValid(const IString& value, IString& stored) const;
  bool isMasked() const { return isUnreadable(); }

  int isFieldExitOn() const { return keys_->isFieldExitOn(); }
  void setFieldExit(int on) { keys_->setFieldExit(on); }
  int isConvertToUpperCase() const { return keys_->isConvertToUpperCase(); }
  void setConvertToUpperCase(int on) { keys_->setConvertToUpperCase(on); }
  TarsinKeyboardHandler& keyboardHandler() const { return *keys_; }

private:
  void dropHelpers();

  std::unique_ptr<TarsinKeyboardHandler> keys_;
  unsigned short length_ = 0;
  unsigned short decimals_ = 0;
  FieldAttrs::DATATYPES dataType_ = FieldAttrs::CHARACTER;
  FieldAttrs::EDITTYPES editType_ = FieldAttrs::NOEDIT;
  IString stored_;
  IString displayed_;
  int validated_ = 0;
  std::unique_ptr<ZonedDecimal> zoned_;
  std::unique_ptr<EditWord> edit_;
  std::unique_ptr<Validate> validate_;
};

class PLAT_EXPORT AStaticText : public IStaticText {
public:
  // The first eleven host attributes of the entry field; the first form
  // makes the text without an owner or a place of its own.
  AStaticText(unsigned long id, IWindow* parent, unsigned short dataType, unsigned short length,
              unsigned short decimals, unsigned short editType, char editCode, unsigned short modifier,
              const char* editWord, const char* placeholder, char decimalMark, char thousandsMark,
              const char* currency);
  AStaticText(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect, unsigned short dataType,
              unsigned short length, unsigned short decimals, unsigned short editType, char editCode,
              unsigned short modifier, const char* editWord, const char* placeholder, char decimalMark,
              char thousandsMark, const char* currency);
  ~AStaticText() override;

  void setFieldAttrs(unsigned short dataType, unsigned short length, unsigned short decimals, unsigned short editType,
                     char editCode, unsigned short modifier, const char* editWord, const char* placeholder,
                     char decimalMark, char thousandsMark, const char* currency);
  void setupDetail(const FieldAttrs& attrs);
  int displayValue(const IString& value, int validate);
  IString getValue() const;
  int isValid(const IString& value, IString& stored) const;

private:
  char decimal_ = 0;
  unsigned short length_ = 0;
  unsigned short decimals_ = 0;
  FieldAttrs::DATATYPES dataType_ = FieldAttrs::CHARACTER;
  std::unique_ptr<ZonedDecimal> zoned_;
  std::unique_ptr<EditWord> edit_;
  IString value_;
};

}  // namespace controlkit
