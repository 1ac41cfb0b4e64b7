// EditWord: formats a numeric value for display the way the host formats a
// numeric output field, with an edit code (thousands separators, sign form,
// zero handling, date form) or an explicit edit word (a template whose
// blanks receive digits). The decimal, thousands, date and currency symbols
// shown are the user's regional ones, not the template's characters.
#pragma once

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

namespace controlkit {

class PLAT_EXPORT EditWord {
public:
  // No editing: the value shown as its digits, sign and decimal symbol.
  EditWord(unsigned short length, unsigned short decimals);
  // An edit code; modifier 0 none, 1 asterisk fill, 2 floating currency.
  EditWord(unsigned short length, unsigned short decimals, char code, const IString& currencySymbol,
           unsigned short modifier);
  // An explicit edit word, with the text standing for the currency symbol in
  // it and the characters standing for the decimal point and thousands mark.
  EditWord(const IString& word, const IString& currencyPlaceholder, char decimalMark, char thousandsMark,
           const IString& currencySymbol);

  // The display text of a plain numeric value (digits, the user's decimal
  // symbol, a sign "+" or "-" anywhere).
  IString formatDisplayValue(const IString& value) const;
  // The value as digits padded to the field's digits, then its sign.
  IString formatToNumeric(const IString& value, const IString& decimalSymbol) const;
  // How many characters a display value occupies.
  int displayLength() const;
  // True when the word's digits and decimals are the field's.
  int isValid(unsigned short length, unsigned short decimals) const;

  const IString& word() const { return word_; }
  unsigned short digits() const { return digits_; }
  unsigned short decimals() const { return decimals_; }
  unsigned short statusStart() const { return statusStart_; }
  unsigned short expansionStart() const { return expansionStart_; }
  unsigned short zeroStop() const { return zeroStop_; }
  unsigned short currencyPosition() const { return currencyPos_; }

  IString makeBody(char fill, int negative, const IString& decimalSymbol, const IString& numeric) const;
  IString makeStatus(int negative) const;
  IString makeExpansion() const;
  void insertChar(int position, char c, IString& result, const IString& decimalSymbol,
                  const IString& thousandSymbol, const IString& dateSymbol) const;

private:
  IString shownCurrency() const;
  bool isDigitPosition(unsigned position) const;

  IString word_;
  unsigned short statusStart_ = 0;
  unsigned short expansionStart_ = 0;
  unsigned short zeroStop_ = 0;
  unsigned short currencyPos_ = 0;
  unsigned short digits_ = 0;
  unsigned short decimals_ = 0;
  IString placeholder_ = "$";
  char decimalMark_ = '.';
  char thousandsMark_ = ',';
  IString currency_;
  int date_ = 0;
  int floatingMinus_ = 0;
  int blankWhenZero_ = 0;
  int asteriskFill_ = 0;
  int editing_ = 1;
};

}  // namespace controlkit
