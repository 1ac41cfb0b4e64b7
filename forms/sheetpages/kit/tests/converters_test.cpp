// The converters between shown and source text, one table per direction,
// chains included.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "forms/sheetpages/kit/converters.h"

namespace {

// One row of a conversion table. It holds a factory instead of a converter, so each conversion
// starts with a new object and nothing carries over between rows.
struct Case {
  const char* name;
  std::function<kwValueConverter*()> make;
  const char* in;
  const char* out;
};

// The converter rewrites the IString in place, so the result is read back from the same variable.
// It is copied into a std::string before text and the converter are destroyed.
std::string toSource(const Case& c) {
  std::unique_ptr<kwValueConverter> conv(c.make());
  IString text(c.in);
  conv->toSource(text);
  return text.c_str();
}

std::string toDisplay(const Case& c) {
  std::unique_ptr<kwValueConverter> conv(c.make());
  IString text(c.in);
  conv->toDisplay(text);
  return text.c_str();
}

// Both directions run through the whole chain: "fld" becomes "&FLD" for the source, and "&fld"
// becomes "FLD" for display, so upper-casing applies there too. The caller receives, and deletes,
// only the head.
kwValueConverter* ampersandThenUpper() {
  auto* head = new kwAmpersandConverter;
  head->append(new kwUpperCaseConverter);
  return head;
}

TEST(Converters, ToSource) {
  // The graphic literals are split before AB because a hex escape takes in every hex digit that
  // follows; unsplit, A and B would become part of it.
  const Case cases[] = {
      {"quote strips", [] { return new kwQuoteConverter(0); }, " AB ", "'AB'"},
      {"quote keeps blanks", [] { return new kwQuoteConverter(1); }, " AB ", "' AB '"},
      {"ampersand added", [] { return new kwAmpersandConverter; }, "FLD", "&FLD"},
      {"ampersand kept", [] { return new kwAmpersandConverter; }, "&FLD", "&FLD"},
      {"ampersand only at start", [] { return new kwAmpersandConverter; }, "A&B", "&A&B"},
      {"name upper-cased", [] { return new kwNameConverter; }, "abc", "ABC"},
      {"quoted name kept", [] { return new kwNameConverter; }, "\"abc\"", "\"abc\""},
      {"hex", [] { return new kwHexLiteralConverter; }, " 1f ", "X'1F'"},
      {"graphic", [] { return new kwGraphicLiteralConverter; }, "AB", "G'\x1e" "AB\x1f'"},
      {"dbcs without double bytes", [] { return new kwDbcsLiteralConverter(20, 0); }, " Text ", "'Text'"},
      {"dbcs keeping blanks still encloses without them", [] { return new kwDbcsLiteralConverter(20, 1); }, " Text ",
       "'Text'"},
      {"chain", ampersandThenUpper, "fld", "&FLD"},
  };
  for (const Case& c : cases) EXPECT_EQ(toSource(c), c.out) << c.name;
}

TEST(Converters, ToDisplay) {
  // Input without the literal's wrapping is accepted as well: "0A" stays as it is, while " word "
  // loses its outer blanks.
  const Case cases[] = {
      {"quote", [] { return new kwQuoteConverter(0); }, "'AB'", "AB"},
      {"ampersand", [] { return new kwAmpersandConverter; }, "&FLD", "FLD"},
      {"hex", [] { return new kwHexLiteralConverter; }, "x'0A'", "0A"},
      {"empty hex", [] { return new kwHexLiteralConverter; }, "X''", ""},
      {"plain hex stays", [] { return new kwHexLiteralConverter; }, "0A", "0A"},
      {"graphic", [] { return new kwGraphicLiteralConverter; }, "G'\x1e" "AB\x1f'", "AB"},
      {"plain word through graphic", [] { return new kwGraphicLiteralConverter; }, " word ", "word"},
      {"dbcs", [] { return new kwDbcsLiteralConverter(20, 0); }, "'Text'", "Text"},
      {"chain", ampersandThenUpper, "&fld", "FLD"},
  };
  for (const Case& c : cases) EXPECT_EQ(toDisplay(c), c.out) << c.name;
}

TEST(Converters, OffsetShiftsNumbersOnlyAndTextPassesOn) {
  kwOffsetConverter offset(1);
  int v = 0;
  offset.toSource(v);
  EXPECT_EQ(v, 1);
  offset.toDisplay(v);
  EXPECT_EQ(v, 0);
  // Text goes to a different overload than the int above, and the offset is not applied: "12"
  // stays "12" and does not become "13".
  IString text("12");
  offset.toSource(text);
  EXPECT_STREQ(text.c_str(), "12");
}

}  // namespace
