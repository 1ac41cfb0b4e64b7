// A constant's text between the form a user types and the literal the source
// holds, both ways: apostrophes, hexadecimal and double-byte literals with
// their shift marks, and the texts that are refused before they reach the
// model.
#include <gtest/gtest.h>

#include <string>

#include "forms/sheetpages/props/pages.h"

namespace {

using Literal = TextConstantPage::Literal;

struct Case {
  const char* what;
  const char* shown;
  Literal kind;
  const char* literal;
};

// Each row goes to the source and comes back the same.
const Case kRoundTrips[] = {
    {"plain", "Customer", Literal::plain, "'Customer'"},
    {"blanks inside and around stay", " Name :  ", Literal::plain, "' Name :  '"},
    {"apostrophe doubled", "Customer's order", Literal::plain, "'Customer''s order'"},
    {"two apostrophes in a row", "''", Literal::plain, "''''''"},
    {"an ampersand is text", "&FIELD", Literal::plain, "'&FIELD'"},
    {"hexadecimal upper-cased", "c1c2", Literal::hexadecimal, "X'C1C2'"},
    {"double-byte between shift marks", "\x82\xa0\x82\xa2", Literal::graphic, "G'\x1e\x82\xa0\x82\xa2\x1f'"},
};

TEST(ConstantLiterals, TextToLiteralAndBack) {
  for (const Case& c : kRoundTrips) {
    SCOPED_TRACE(c.what);
    IString literal;
    ASSERT_EQ(TextConstantPage::toLiteral(IString(c.shown), c.kind, literal), 0u);
    EXPECT_EQ(std::string(literal.c_str()), c.literal);
    Literal kind = Literal::plain;
    const IString back = TextConstantPage::toShown(literal, kind);
    EXPECT_EQ(kind, c.kind);
    std::string expected = c.shown;
    if (c.kind == Literal::hexadecimal)
      for (char& ch : expected) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(std::string(back.c_str()), expected);
  }
}

TEST(ConstantLiterals, RefusedTextsNameTheirMessage) {
  struct Refusal {
    const char* shown;
    Literal kind;
    unsigned long message;
  };
  const Refusal refusals[] = {
      {"", Literal::plain, pagemsg::emptyText},
      {"   ", Literal::hexadecimal, pagemsg::emptyText},
      {"C1C", Literal::hexadecimal, pagemsg::oddHexDigits},
      {"C1G2", Literal::hexadecimal, pagemsg::notHexDigit},
      {"  ", Literal::graphic, pagemsg::emptyText},
      {"BA", Literal::graphic, vkmsg::kNotGraphic},  // single-byte characters
      {"\x82\xa0" "A", Literal::graphic, vkmsg::kNotGraphic},
  };
  for (const Refusal& r : refusals) {
    IString literal("unchanged");
    EXPECT_EQ(TextConstantPage::toLiteral(IString(r.shown), r.kind, literal), r.message) << r.shown;
    EXPECT_EQ(std::string(literal.c_str()), "unchanged") << r.shown;
  }
}

// Keyword parameters built from chains: the quote and apostrophe pair, the
// ampersand of a field name, the parenthesis of a sub-parameter.
TEST(ParameterConverters, ChainsBothWays) {
  struct Chain {
    const char* what;
    std::function<kwValueConverter*()> make;
    const char* shown;
    const char* source;
  };
  const Chain chains[] = {
      {"quoted text with an apostrophe",
       [] {
         auto* c = new kwQuoteConverter(0);
         c->append(new kwApostropheConverter);
         return c;
       },
       "It's", "'It''s'"},
      {"field name", [] { return new kwAmpersandConverter; }, "CSRFLD", "&CSRFLD"},
      {"sub-parameter", [] { return new kwTaggedValueConverter(" *CHAR "); }, "++++||++", "(*CHAR ++++||++)"},
      {"point size", [] { return new kwTaggedValueConverter("*POINTSIZE"); }, "12", "(*POINTSIZE 12)"},
      {"ratio", [] { return new kwTaggedValueConverter(" *RATIO "); }, "2.5", "(*RATIO 2.5)"},
      // It ends its chain: a converter put behind it is not reached.
      {"a converter behind the tag",
       [] {
         auto* c = new kwTaggedValueConverter("*CHAR");
         c->append(new kwQuoteConverter(0));
         return c;
       },
       "ab", "(*CHAR ab)"},
  };
  for (const Chain& c : chains) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<kwValueConverter> chain(c.make());
    IString text(c.shown);
    chain->toSource(text);
    EXPECT_EQ(std::string(text.c_str()), c.source);
    chain->toDisplay(text);
    EXPECT_EQ(std::string(text.c_str()), c.shown);
  }
}

// A value behind its tag shows what follows the first blank, whatever the
// tag; a bare value as it stands; the converters in front of it run their
// own steps, and nothing behind it is reached.
TEST(ParameterConverters, ATaggedValueShowsWhatFollowsTheTagAndEndsItsChain) {
  kwTaggedValueConverter width("*WIDTH");
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {{" 12 ", "12"}, {"(*WIDTH 3)", "3"}, {"(*RATIO 2.5)", "2.5"}, {"(*WIDTH )", ""}};
  for (const auto& c : cases) {
    IString shown(c.text);
    width.toDisplay(shown);
    EXPECT_EQ(std::string(shown.c_str()), c.shown) << c.text;
  }
  auto* chain = new kwAmpersandConverter;
  chain->append(new kwTaggedValueConverter("*POINTSIZE"))->append(new kwQuoteConverter(0));
  std::unique_ptr<kwValueConverter> owner(chain);
  IString text("12");
  chain->toSource(text);
  EXPECT_EQ(std::string(text.c_str()), "&(*POINTSIZE 12)");
  text = IString("&(*POINTSIZE 'a')");
  chain->toDisplay(text);
  EXPECT_EQ(std::string(text.c_str()), "'a'");
}

// Every leading ampersand goes for display; a text that does not start
// with one is shown as it is.
TEST(ParameterConverters, AmpersandsLeadingTheNameAreAllRemovedForDisplay) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {{"&&NAME", "NAME"}, {"&FLD", "FLD"}, {" &&A", " &&A"}, {"A&B", "A&B"}, {"&", ""}};
  for (const auto& c : cases) {
    kwAmpersandConverter amp;
    IString shown(c.text);
    amp.toDisplay(shown);
    EXPECT_EQ(std::string(shown.c_str()), c.shown) << c.text;
  }
}

}  // namespace
