#include "forms/sheetpages/kit/converters.h"

#include <string>

#include "forms/formshell/strings.h"

namespace {

// The text between the apostrophes of a literal with a one-letter lead-in
// (X'..', G'..'), or false when the text has not that form.
bool literalBody(const IString& text, char lead, IString& body) {
  const unsigned n = text.length();
  if (n < 3) return false;
  const char first = text.c_str()[0];
  if (first != lead && first != lead - 'A' + 'a') return false;
  if (text.c_str()[1] != '\'' || text.c_str()[n - 1] != '\'') return false;
  body = IString(std::string(text.c_str() + 2, n - 3));
  return true;
}

}  // namespace

kwValueConverter::~kwValueConverter() { delete next; }
void kwValueConverter::toSource(IString& text) { if (next) next->toSource(text); }
void kwValueConverter::toSource(int& value) { if (next) next->toSource(value); }
void kwValueConverter::toDisplay(IString& text) { if (next) next->toDisplay(text); }
void kwValueConverter::toDisplay(int& value) { if (next) next->toDisplay(value); }

kwValueConverter* kwValueConverter::append(kwValueConverter* c) {
  kwValueConverter* last = this;
  while (last->next) last = last->next;
  last->next = c;
  return last;
}

void kwQuoteConverter::toSource(IString& text) {
  kwValueConverter::toSource(text);
  if (!keepBlanks) text.strip();
  text = IString("'") + text + "'";
}

void kwQuoteConverter::toDisplay(IString& text) {
  text.strip();
  if (text.length() && text.c_str()[0] == '\'') text = text.subString(2);
  if (text.length() && text.c_str()[text.length() - 1] == '\'') text = text.subString(1, text.length() - 1);
  kwValueConverter::toDisplay(text);
}

void kwAmpersandConverter::toSource(IString& text) {
  kwValueConverter::toSource(text);
  if (!text.length() || text.c_str()[0] != prefix) text = IString(std::string(1, prefix)) + text;
}

void kwAmpersandConverter::toDisplay(IString& text) {
  // Every leading prefix goes (&&A shows A); a text that does not start
  // with one stays.
  const std::string t(text.c_str(), text.length());
  const size_t kept = t.find_first_not_of(prefix);
  if (!t.empty() && t.front() == prefix) text = IString(kept == std::string::npos ? std::string() : t.substr(kept));
  kwValueConverter::toDisplay(text);
}

void kwUpperCaseConverter::toSource(IString& text) {
  kwValueConverter::toSource(text);
  text.upperCase();
}

void kwUpperCaseConverter::toDisplay(IString& text) {
  text.upperCase();
  kwValueConverter::toDisplay(text);
}

void kwNameConverter::toSource(IString& text) {
  kwValueConverter::toSource(text);
  if (!text.length() || text.c_str()[0] != '"') text.upperCase();
}

void kwShiftCharConverter::toSource(IString& text) {
  kwValueConverter::toSource(text);
  DString d(text);
  if (d.holdsDoubleByte()) text = d.addShiftOutInChar(static_cast<unsigned long>(maxLength));
}

void kwShiftCharConverter::toDisplay(IString& text) {
  DString d(text);
  if (d.holdsDoubleByte()) text = d.removeShiftOutInChar();
  kwValueConverter::toDisplay(text);
}

void kwGraphicLiteralConverter::toSource(IString& text) {
  kwValueConverter::toSource(text);
  text = IString("G'") + IString(std::string(1, DString::shiftOut)) + text +
         IString(std::string(1, DString::shiftIn)) + "'";
}

void kwGraphicLiteralConverter::toDisplay(IString& text) {
  text.strip();
  IString body;
  if (literalBody(text, 'G', body)) {
    std::string inner(body.c_str(), body.length());
    if (!inner.empty() && inner.front() == DString::shiftOut) inner.erase(0, 1);
    if (!inner.empty() && inner.back() == DString::shiftIn) inner.pop_back();
    text = IString(inner);
  }
  kwValueConverter::toDisplay(text);
}

void kwHexLiteralConverter::toSource(IString& text) {
  kwValueConverter::toSource(text);
  text.strip();
  text.upperCase();
  text = IString("X'") + text + "'";
}

void kwHexLiteralConverter::toDisplay(IString& text) {
  text.strip();
  IString body;
  if (literalBody(text, 'X', body)) text = body;
  kwValueConverter::toDisplay(text);
}

void kwDbcsLiteralConverter::toSource(IString& text) {
  if (!keepBlanks) text.strip();
  kwShiftCharConverter::toSource(text);
  inner.toSource(text);
}

void kwDbcsLiteralConverter::toDisplay(IString& text) {
  inner.toDisplay(text);
  kwShiftCharConverter::toDisplay(text);
}

kwTaggedValueConverter::kwTaggedValueConverter(const char* prefixText) {
  IString word(prefixText ? prefixText : "");
  word.strip();
  prefix = word + " ";
}

void kwTaggedValueConverter::toSource(IString& text) {
  text.strip();
  text = IString("(") + prefix + text + ")";
}

void kwTaggedValueConverter::toDisplay(IString& text) {
  text.strip();
  const std::string t(text.c_str(), text.length());
  const size_t blank = t.find(' ');
  if (blank != std::string::npos && blank + 1 < t.size()) text = IString(t.substr(blank + 1, t.size() - blank - 2));
}

void kwOffsetConverter::toSource(int& value) {
  kwValueConverter::toSource(value);
  value += offset;
}

void kwOffsetConverter::toDisplay(int& value) {
  value -= offset;
  kwValueConverter::toDisplay(value);
}

void kwLeadingZeroConverter::toSource(IString& text) {
  kwValueConverter::toSource(text);
  std::string digits = text.str();
  const size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) digits = digits.empty() ? digits : "0";
  else digits.erase(0, first);
  text = IString(digits);
}
