// Two-way converters between the text the notebook shows and the text the
// DDS source holds, chained: toSource runs from the tail of the chain,
// toDisplay from its head, so each direction undoes the other.
#pragma once

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT kwValueConverter {
 public:
  kwValueConverter() = default;
  kwValueConverter(const kwValueConverter&) = delete;
  kwValueConverter& operator=(const kwValueConverter&) = delete;
  virtual ~kwValueConverter();
  virtual void toSource(IString& text);
  virtual void toSource(int& value);
  virtual void toDisplay(IString& text);
  virtual void toDisplay(int& value);
  // Links c behind the last converter; returns the one c was linked to.
  kwValueConverter* append(kwValueConverter* c);

 protected:
  kwValueConverter* next = nullptr;
};

class PLAT_TEST_EXPORT kwQuoteConverter : public kwValueConverter {
 public:
  explicit kwQuoteConverter(int keepBlanks) : keepBlanks(keepBlanks) {}
  void toSource(IString& text) override;
  void toDisplay(IString& text) override;
  using kwValueConverter::toDisplay;
  using kwValueConverter::toSource;

 private:
  int keepBlanks;
};

class PLAT_TEST_EXPORT kwAmpersandConverter : public kwValueConverter {
 public:
  void toSource(IString& text) override;
  void toDisplay(IString& text) override;
  using kwValueConverter::toDisplay;
  using kwValueConverter::toSource;

 private:
  char prefix = '&';
};

class kwUpperCaseConverter : public kwValueConverter {
 public:
  void toSource(IString& text) override;
  void toDisplay(IString& text) override;
  using kwValueConverter::toDisplay;
  using kwValueConverter::toSource;
};

// A number kept as its digits: the source form drops leading zeros.
class kwLeadingZeroConverter : public kwValueConverter {
 public:
  void toSource(IString& text) override;
  using kwValueConverter::toSource;
};

class kwNameConverter : public kwValueConverter {
 public:
  void toSource(IString& text) override;
  using kwValueConverter::toSource;
};

class kwShiftCharConverter : public kwValueConverter {
 public:
  explicit kwShiftCharConverter(int maxLength) : maxLength(maxLength) {}
  void setLimit(int length) { maxLength = length; }
  void toSource(IString& text) override;
  void toDisplay(IString& text) override;
  using kwValueConverter::toDisplay;
  using kwValueConverter::toSource;

 protected:
  int maxLength;
};

class kwGraphicLiteralConverter : public kwValueConverter {
 public:
  void toSource(IString& text) override;
  void toDisplay(IString& text) override;
  using kwValueConverter::toDisplay;
  using kwValueConverter::toSource;
};

class kwHexLiteralConverter : public kwValueConverter {
 public:
  void toSource(IString& text) override;
  void toDisplay(IString& text) override;
  using kwValueConverter::toDisplay;
  using kwValueConverter::toSource;
};

class kwDbcsLiteralConverter : public kwShiftCharConverter {
 public:
  kwDbcsLiteralConverter(int maxLength, int keepBlanks)
      : kwShiftCharConverter(maxLength), inner(0), keepBlanks(keepBlanks) {}
  void toSource(IString& text) override;
  void toDisplay(IString& text) override;
  using kwValueConverter::toDisplay;
  using kwValueConverter::toSource;

 private:
  // Strips the blanks round the value before it encloses it, whatever
  // keepBlanks says of the text before the shift characters.
  kwQuoteConverter inner;
  int keepBlanks;
};

// A keyword's value behind its tag in parentheses: "(*POINTSIZE 12)" for
// the source from "12"; for display what follows the first blank, less
// the closing parenthesis, whatever the tag ("(*RATIO 2.5)" shows 2.5); a
// text without a blank is shown as it stands. It ends its chain: nothing
// behind it is reached in either direction.
class PLAT_TEST_EXPORT kwTaggedValueConverter : public kwValueConverter {
 public:
  explicit kwTaggedValueConverter(const char* prefix);
  void toSource(IString& text) override;
  void toDisplay(IString& text) override;
  using kwValueConverter::toDisplay;
  using kwValueConverter::toSource;

 private:
  IString prefix;  // the tag stripped, with one blank after it
};

class kwOffsetConverter : public kwValueConverter {
 public:
  explicit kwOffsetConverter(int offset) : offset(offset) {}
  void toSource(int& value) override;
  void toDisplay(int& value) override;
  using kwValueConverter::toDisplay;
  using kwValueConverter::toSource;

 private:
  int offset;
};
