// The GUIs of VALUES, RANGE and COMP over fields of a realistic display
// file: the kind, check and literal form each field type gives, values
// refused or written into the keyword and the regenerated source, and the
// keyword's values rewritten when the field's type changes.
#include <gtest/gtest.h>

#include <string>

#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/formmodel/tests/filekinds.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/valuelists.h"
#include "platform/classlib/gui/iframe.h"

namespace {

using Keyword = kwValueListParameterGui::Keyword;

// Fixture that puts one keyword behind one GUI at a time: bind builds node, component, entry and
// GUI anew, and the tests then drive the entry or the field's type and look at the GUI or the
// regenerated source.
class ValueListTest : public DesignTest {
 protected:
  // The component is built on the node's bare pointer, so it goes before the node, and both go
  // before the base class ends the design. The message sink is static and may capture a test's
  // local vector by reference, so it must not stay set for the next test.
  void TearDown() override {
    component.reset();
    keywordNode.reset();
    pngGui::setMessageSink(nullptr);
    DesignTest::TearDown();
  }
  // A component on the keyword with the GUI of `which` over an entry field.
  kwValueListParameterGui* bind(ND_Keyword* kw, Keyword which, kwPosition at = kwPosition{1}) {
    keywordNode = std::make_unique<KeywordNode>(kw);
    // VALUES has a list component of its own; RANGE and COMP share the plain string component and
    // differ only in their GUI.
    auto* c = which == Keyword::values ? new kwVALUES_Component(keywordNode.get(), at)
                                       : new kwStringComponent(keywordNode.get(), at);
    component.reset(c);
    text = new kwTextControl(&canvas, 1, 1);
    kwValueListParameterGui* g = nullptr;
    if (which == Keyword::values) g = new kwVALUES_ParameterGui(c, text, nullptr, new kwQuoteConverter(1));
    if (which == Keyword::range) g = new kwRANGE_ParameterGui(c, text, nullptr, new kwQuoteConverter(1));
    if (which == Keyword::comp) g = new kwCOMP_ParameterGui(c, text, nullptr, new kwQuoteConverter(1));
    // The GUI is attached before the component is placed and loaded. After load the entry shows
    // the parameter at the given position: position 2 of COMP(LE 50.00) shows 50.00.
    c->setGui(g);
    c->place();
    c->load(nullptr);
    return g;
  }
  // The canvas is constructed with the frame's address, so the frame must be declared first.
  // Destruction runs in reverse: component, node, canvas, frame.
  IFrameWindow frame{IString("kit"), 0x15c0};
  IMultiCellCanvas canvas{0x15c1, &frame, &frame};
  std::unique_ptr<KeywordNode> keywordNode;
  std::unique_ptr<kwValueComponent> component;
  // Entry of the latest bind, null before the first one.
  kwTextControl* text = nullptr;
};

TEST_F(ValueListTest, EachFieldTypeGivesItsKindCheckAndLiteralForm) {
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  ND_Field* discount = field("HEADER", "DISCNT");
  ND_Keyword* comp = keyword(discount, TK_COMP);
  // Inside this test the enumerator text hides the fixture's entry of the same name. The value hex
  // stands for a check that is neither of the two known ones; no row expects it.
  enum Check { none, number, text, hex };
  // The GUI class decides as well as the field type: a hexadecimal field gives C1 unquoted under
  // RANGE but 'C1' under COMP. The graphic literal is split after \x1e because A and B would
  // otherwise be read as further digits of the escape.
  struct Row { int type; Keyword which; int kind; Check check; const char* shown; const char* source; } rows[] = {
      {FT_ZONED, Keyword::values, 15, number, "12", "12"},      {FT_PACKED, Keyword::comp, 15, number, "12", "12"},
      {FT_BINARY, Keyword::range, 15, number, "12", "12"},      {FT_CHARACTER, Keyword::values, 6, none, "AB", "'AB'"},
      {FT_CHARACTER, Keyword::comp, 6, text, "AB", "'AB'"},     {FT_CHARACTER, Keyword::range, 6, text, "AB", "'AB'"},
      {FT_HEXADECIMAL, Keyword::range, 24, none, "C1", "C1"},   {FT_HEXADECIMAL, Keyword::comp, 6, text, "C1", "'C1'"},
      {FT_DATE, Keyword::range, 6, text, "AB", "'AB'"},         {FT_FLOAT_SINGLE, Keyword::range, 15, number, "1", "1"},
      {FT_GRAPHIC, Keyword::comp, 6, text, "AB", "G'\x1e" "AB\x1f'"},
      // A double-byte capable field's value is written without the blanks
      // round it; a character field's keeps them.
      {FT_DBCS_CAPABLE, Keyword::range, 6, text, " AB ", "'AB'"},
      {FT_CHARACTER, Keyword::range, 6, text, " AB ", "' AB '"},
  };
  for (const Row& r : rows) {
    // The type is set before bind, so the GUI is built over the changed field. The COMP keyword
    // only carries the GUI, even in the VALUES and RANGE rows.
    discount->fieldKind = static_cast<uint8_t>(r.type);
    kwValueListParameterGui* gui = bind(comp, r.which);
    EXPECT_EQ(gui->parameterKind(), r.kind) << r.type;
    kwValidation* v = gui->validation();
    // Null is tested first: both casts give null for a null pointer, so a GUI without a check
    // would otherwise count as hex.
    const Check seen = !v ? none
                       : dynamic_cast<kwTextNumberValidation*>(v) ? number
                       : dynamic_cast<kwTextLengthValidation*>(v) ? text
                                                                  : hex;
    EXPECT_EQ(seen, r.check) << r.type;
    IString shown(r.shown);
    // The converter changes the text in place; without one the typed text is compared as it
    // stands.
    if (kwValueConverter* c = gui->converter()) c->toSource(shown);
    EXPECT_STREQ(shown.c_str(), r.source) << r.type;
  }
}

// What an empty or refused entry gives a new parameter: the kind's own
// value (a number 0, a complete hexadecimal literal, "?"), never the empty
// text.
TEST_F(ValueListTest, AnEmptyOrRefusedEntryGivesTheKindsOwnValue) {
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  ND_Field* discount = field("HEADER", "DISCNT");
  ND_Keyword* comp = keyword(discount, TK_COMP);
  struct Row { int type; Keyword which; const char* typed; const char* source; } rows[] = {
      {FT_ZONED, Keyword::comp, "", "0"},        {FT_ZONED, Keyword::range, "abc", "0"},
      {FT_CHARACTER, Keyword::comp, "", "'?'"},  {FT_CHARACTER, Keyword::range, "", "'?'"},
      {FT_HEXADECIMAL, Keyword::range, "", "X'00'"}, {FT_ZONED, Keyword::values, "", "0"},
      {FT_ZONED, Keyword::range, "12", "12"},
  };
  for (const Row& r : rows) {
    discount->fieldKind = static_cast<uint8_t>(r.type);
    kwValueListParameterGui* gui = bind(comp, r.which);
    // The text is typed but not committed: sourceValue itself reads the entry and falls back when
    // the text is empty or refused, so "abc" in a zoned field gives 0 while "12" stays 12.
    text->entry()->setText(r.typed);
    EXPECT_STREQ(gui->sourceValue()->parmValue.text, r.source) << r.type << " '" << r.typed << "'";
  }
}

TEST_F(ValueListTest, AComparisonValueIsCheckedAgainstTheFieldAndWritten) {
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  std::vector<unsigned> shown;
  pngGui::setMessageSink([&](unsigned code, const std::vector<IString>&) { shown.push_back(code); });
  // The value behind the operator.
  kwValueListParameterGui* gui = bind(keyword(field("HEADER", "DISCNT"), TK_COMP), Keyword::comp, kwPosition{2});
  EXPECT_STREQ(text->valueAsText().c_str(), "50.00");
  // The accepted value must come last: the refused rows expect the keyword still to read 50.00,
  // and 12.5 replaces that.
  struct Row { const char* typed; unsigned code; const char* line; } rows[] = {
      {"123.45", vkmsg::kTooManyDigits, "COMP(LE 50.00)"}, {"1.234", vkmsg::kTooManyDecimals, "COMP(LE 50.00)"},
      {"abc", vkmsg::kNotADecimalNumber, "COMP(LE 50.00)"}, {"12.5", 0, "COMP(LE 12.5)"}};
  for (const Row& r : rows) {
    // Cleared for each row so that the last code belongs to this row; no message and a final code
    // 0 both count as accepted.
    shown.clear();
    text->entry()->setText(r.typed);
    component->commitGui(0, gui);
    EXPECT_EQ(shown.empty() ? 0u : shown.back(), r.code) << r.typed;
    EXPECT_NE(linesWith(source(), r.line), "") << r.typed << "\n" << source();
  }
  // The source is copied first, then the component and node are dropped, since they refer to the
  // keyword of the design loaded so far. Only then is the written text loaded.
  const std::string written = source();
  component.reset();
  keywordNode.reset();
  loadText(written, kDisplay);
}

TEST_F(ValueListTest, AChangeOfTheFieldsTypeRewritesTheValuesButNotTheOperator) {
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  ND_Field* discount = field("HEADER", "DISCNT");
  kwValueListParameterGui* gui = bind(keyword(discount, TK_COMP), Keyword::comp);
  ASSERT_EQ(gui->parameterKind(), 15);
  discount->fieldKind = FT_CHARACTER;
  // Asking for the kind is what rewrites the values after a type change, so this call must come
  // before the parameters are examined: 50.00 becomes '50.00', while the operator keeps its type
  // 13.
  EXPECT_EQ(gui->parameterKind(), 6);
  ND_Parm* op = keywordNode->findParameter(static_cast<unsigned short>(1));
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->parmType, 13);
  EXPECT_EQ(parameterText(op->next), "'50.00'");
  EXPECT_EQ(op->next->parmType, 6);
  discount->fieldKind = FT_PACKED;
  EXPECT_EQ(gui->parameterKind(), 15);
  // The value is reached again through op->next, not through a saved pointer, so the test does not
  // depend on the rewrite keeping the same record.
  EXPECT_EQ(parameterText(op->next), "50.00");
}

TEST_F(ValueListTest, ANewValueIsAPlaceholderInTheFieldsFormPutBehindTheCursoredOne) {
  loadCorpus("dspf/CONFIRM.dds", kDisplay);
  ND_Keyword* values = keyword(field("CNFEXIT", "EXITYN"), TK_VALUES);
  kwValueListParameterGui* gui = bind(values, Keyword::values, kwPosition{0});
  ND_Parm* placeholder = gui->sourceValue();
  EXPECT_EQ(parameterText(placeholder), "'?'");
  EXPECT_EQ(placeholder->parmType, 6);
  ChangeLog heard;
  // A second node on the same keyword. The insertion below goes through the first node, which has
  // no log, yet is heard here once.
  KeywordNode watched(values, &heard);
  // The cast holds only because bind made a kwVALUES_Component for Keyword::values.
  auto* list = static_cast<kwVALUES_Component*>(component.get());
  list->insertValueBehind(keywordNode->findParameter(static_cast<unsigned short>(1)));
  EXPECT_NE(linesWith(source(), "VALUES('Y' '?' 'N')"), "") << source();
  EXPECT_EQ(heard.ids(), std::vector<unsigned>{1072});
  text->entry()->setText("X");
  EXPECT_EQ(component->store(gui), 0);  // the list's entries are written by the page
  // On a numeric field a new value is the number 0.
  field("CNFEXIT", "EXITYN")->fieldKind = FT_ZONED;
  // The field's type is read at the call, without a new bind. The entry still holds X, which is no
  // number, so the result is 0.
  EXPECT_EQ(parameterText(gui->sourceValue()), "0");
}

TEST_F(ValueListTest, RangeTakesItsWarningAndAHexadecimalCheckOnlyWhenGiven) {
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  ND_Field* discount = field("HEADER", "DISCNT");
  discount->fieldKind = FT_HEXADECIMAL;
  kwValueListParameterGui* range = bind(keyword(discount, TK_COMP), Keyword::range);
  EXPECT_EQ(range->isWarning(kwValueListParameterGui::kRangeWarning), 1);
  EXPECT_EQ(range->validation(), nullptr);
  auto* hex = new kwHexStringValidation(2, 2);
  range->setHexadecimalValidation(hex);
  EXPECT_EQ(range->validation(), hex);
  // This bind replaces the component and node behind range, so everything asked of range comes
  // before it.
  kwValueListParameterGui* comp = bind(keyword(discount, TK_COMP), Keyword::comp);
  EXPECT_EQ(comp->isWarning(kwValueListParameterGui::kRangeWarning), 0);
}

TEST(ValueLists, ValuesOrderAsNumbersOrByteByByte) {
  // Numeric order looks at the whole part only, so 1.2 equals 1.9, and it must hold beyond 32
  // bits, as with 3000000000. Byte order puts 10 before 9 because '1' is less than '9', and a
  // prefix before the longer text.
  struct Row { const char* a; const char* b; int numeric; int sign; } rows[] = {
      {"10", "9", 1, 1}, {"10", "9", 0, -1}, {"1.2", "1.9", 1, 0}, {"-3", "2", 1, -1},
      {"ABC", "ABD", 0, -1}, {"abc", "ABC", 0, 1}, {"A", "A", 0, 0}, {"A", "AB", 0, -1},
      {"3000000000", "1", 1, 1}, {"1", "3000000000", 1, -1}};
  for (const Row& r : rows) {
    const int c = kwVALUES_ParameterGui::compareValues(r.a, r.b, r.numeric);
    // Reduces the result to -1, 0 or 1, as only its sign matters.
    EXPECT_EQ((c > 0) - (c < 0), r.sign) << r.a << " " << r.b;
  }
}

}  // namespace
