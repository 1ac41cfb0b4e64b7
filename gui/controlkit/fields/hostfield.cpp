// The value forms of a host field.
#include "gui/controlkit/fields/hostfield.h"

#include <string>

#include "gui/controlkit/fields/regional.h"

namespace controlkit {
namespace {

// Derives the stored, plain and shown forms from one stored value, and pads a double-byte value on
// its way out. The double-byte steps depend on the user's language: it implies a code page, and
// the code page decides whether there is a double-byte blank at all. Without one, values are
// neither stripped of such blanks nor padded.
constexpr char kIdeographicSpace[] = "\xE3\x80\x80";

bool holdsDoubleByte(const IString& text) {
  return AStringLengthValidation::realStrLength(text, FieldAttrs::DBCSEITHER) !=
         AStringLengthValidation::realStrLength(text, FieldAttrs::CHARACTER);
}

bool isDoubleByteValue(const IString& value, FieldAttrs::DATATYPES type) {
  return type == FieldAttrs::DBCSONLY || (type == FieldAttrs::DBCSEITHER && holdsDoubleByte(value));
}

}  // namespace

unsigned processCodePage() {
  const std::string& language = regionalSymbols().language;
  if (language == "jpn") return 932;
  if (language == "kor") return 949;
  if (language == "chs") return 936;
  if (language == "cht") return 950;
  return 1252;
}

IString dbcsBlank(unsigned codePage) {
  switch (codePage) {
    // The pages share one blank because texts are held in UTF-8; the page only decides whether
    // there is one.
    case 932: case 938: case 942: case 948:
    case 936: case 949: case 1381:
    case 950: return kIdeographicSpace;
    default: return IString();
  }
}

IString DBCSBlank() { return dbcsBlank(processCodePage()); }

HostValue hostValueOf(const IString& value, FieldAttrs::DATATYPES type, unsigned short length,
                      const ZonedDecimal* zoned, const EditWord& edit, bool doubleByteBlanksOnly) {
  HostValue v;
  if (type == FieldAttrs::NUMERIC && zoned) {
    std::string s = value.str();
    // Zeros go in front: with a length of 5, "150" becomes "00150". A longer value is not cut.
    if (s.size() < length) s.insert(0, length - s.size(), '0');
    v.stored = s;
    std::string plain = zoned->zonedDecimalToNumeric(v.stored).str();
    if (plain.ends_with('+')) plain.pop_back();
    v.plain = plain;
    v.shown = edit.formatDisplayValue(v.plain);
  } else if (isDoubleByteValue(value, type)) {
    std::string s = value.str();
    // An empty blank must not enter the loop below: every string ends with the empty string, so it
    // would never finish.
    const std::string blank = DBCSBlank().str();
    while (!blank.empty() && s.ends_with(blank)) s.erase(s.size() - blank.size());
    if (!doubleByteBlanksOnly)
      while (!s.empty() && s.back() == ' ') s.pop_back();
    v.stored = v.plain = v.shown = s;
  } else {
    v.stored = v.plain = v.shown = IString::stripTrailing(value);
  }
  v.shown = IString::stripTrailing(v.shown);
  return v;
}

IString paddedDoubleByte(const IString& value, FieldAttrs::DATATYPES type, unsigned short length) {
  if (!isDoubleByteValue(value, type)) return value;
  const IString blank = DBCSBlank();
  if (blank.isEmpty()) return value;
  // With a length of 10 and two double-byte characters (4 bytes), 4 + 3 and 6 + 3 are below 10, so
  // two blanks are added; 8 + 3 is not, and padding stops at 8 bytes.
  IString out = value;
  // Counted in the host's bytes: a double-byte character, the blank too, is two.
  const auto bytes = [](const IString& t) { return AStringLengthValidation::realStrLength(t, FieldAttrs::DBCSONLY) - 2; };
  while (bytes(out) + 3 < length) out += blank;
  return out;
}

EditWord editWordOf(const FieldAttrs& a) {
  switch (a.editType) {
    case FieldAttrs::EDITCODE: return EditWord(a.length, a.decimals, a.editCode, a.currencySymbol, a.editModifier);
    case FieldAttrs::EDITWORD:
      return EditWord(a.editWord, a.currencyPlaceholder, a.decimalMark, a.thousandsMark, a.currencySymbol);
    default: return EditWord(a.length, a.decimals);
  }
}

}  // namespace controlkit
