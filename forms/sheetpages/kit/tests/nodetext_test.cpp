// Text GUIs of node properties over a realistic display file: names,
// descriptions and the text of a text constant typed into their GUIs reach
// the node and the regenerated source, checks refuse bad names with their
// message, and a text constant is rewritten in the form its buttons choose.
#include <gtest/gtest.h>

#include "forms/formmodel/constants.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/formmodel/tests/filekinds.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/nodetext.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"

namespace {


class NodeTextTest : public DesignTest {
 protected:
  void SetUp() override {
    loadCorpus("dspf/ORDHDR.dds", kDisplay);
    pngGui::setMessageSink([this](unsigned code, const std::vector<IString>&) { shown = code; });
  }
  void TearDown() override {
    pngGui::setMessageSink(nullptr);
    DesignTest::TearDown();
  }
  // A labelled text GUI bound to component, in the canvas's next row.
  pngTextGui* textGui(pngNodeComponent* component, const char* label, int length, kwValidation* check,
                      kwValueConverter* converter) {
    row += 2;
    auto* text = new kwTextControl(&canvas, 4, row, 3);
    auto* gui = new pngTextGui(component, new kwStaticText(label, &canvas, 2, row), text, length,
                               new kwWidgetEventHandler(nullptr), check, converter);
    component->setGui(gui);
    component->place();
    component->load(nullptr);
    return gui;
  }
  void type(pngTextGui* gui, const char* typed) {
    gui->textControl()->entry()->setText(typed);
    gui->changed(gui->textControl(), 1);
  }
  // The first text constant of HEADER whose text is text.
  ND_Field* constant(const char* text) {
    for (auto* f = static_cast<ND_Field*>(QryFirst(record("HEADER"), NT_FIELD)); f;
         f = static_cast<ND_Field*>(QryNxt(f)))
      if (TextConstantNode(f).asText() == IString(text)) return f;
    return nullptr;
  }

  // The text constant GUI with its three form buttons, loaded.
  struct ConstantForms {
    kwRadioButton *character, *hex;
    kwTextControl* text;
    pngTextConstantGui* gui;
  };
  ConstantForms constantGui(pngConstantTextComponent& component) {
    auto* character = new kwRadioButton("Text", 1, &canvas, 2, 4);
    auto* dbcs = new kwRadioButton("Double-byte", 2, &canvas, 4, 4);
    auto* hex = new kwRadioButton("Hexadecimal", 3, &canvas, 6, 4);
    auto* text = new kwTextControl(&canvas, 4, 2, 3);
    auto* gui = new pngTextConstantGui(&component, new kwStaticText("Text:", &canvas, 2, 2), text, character, dbcs,
                                       hex, 40);
    component.setGui(gui);
    component.place();
    component.load(nullptr);
    return {character, hex, text, gui};
  }

  IFrameWindow frame{IString("kit"), 0x1540};
  IMultiCellCanvas canvas{0x1541, &frame, &frame};
  uint32_t row = 0;
  unsigned shown = 0;
  ChangeLog log;
};

TEST_F(NodeTextTest, NamesAreCheckedAndWrittenWithTheirAnnouncement) {
  FieldNode custnm(field("HEADER", "CUSTNM"), &log);
  pngNameComponent component(&custnm);
  pngTextGui* gui = textGui(&component, "Name:", 10, new kwFieldNameValidation(0, &custnm), new kwUpperCaseConverter);
  EXPECT_STREQ(gui->textControl()->valueAsText().c_str(), "CUSTNM");
  struct Row {
    const char* typed;
    unsigned code;
    const char* name;
  } rows[] = {
      {"CUSTNO", 24018, "CUSTNM"},  // a sibling's name
      {"1NAME", vkmsg::kNameFirstCharacter, "CUSTNM"},
      {"CUST-NAME", vkmsg::kNameCharacter, "CUSTNM"},
      {"", vkmsg::kNameRequired, "CUSTNM"},
      {"custname", 0, "CUSTNAME"},  // upper case in the source
  };
  for (const Row& r : rows) {
    shown = 99999;
    type(gui, r.typed);
    EXPECT_EQ(shown, r.code) << r.typed;
    EXPECT_STREQ(custnm.name().c_str(), r.name) << r.typed;
  }
  EXPECT_EQ(log.ids(), std::vector<unsigned>{1027});
  EXPECT_NE(linesWith(source(), "CUSTNAME").find("CUSTNAME      30A  O  5 30"), std::string::npos) << source();
  // A refused name brought the stored one back on focus loss.
  type(gui, "9");
  EXPECT_STREQ(gui->textControl()->valueAsText().c_str(), "CUSTNAME");
}

TEST_F(NodeTextTest, ADescriptionReachesTheTextKeyword) {
  FieldNode custno(field("HEADER", "CUSTNO"), &log);
  pngDescriptionComponent component(&custno);
  pngTextGui* gui = textGui(&component, "Description:", 50, nullptr, new kwShiftCharConverter(50));
  EXPECT_STREQ(gui->textControl()->valueAsText().c_str(), "");
  type(gui, "Customer number");
  EXPECT_EQ(log.ids(), std::vector<unsigned>{1069});
  EXPECT_STREQ(custno.description().c_str(), "Customer number");
  EXPECT_NE(linesWith(source(), "TEXT").find("TEXT('Customer number')"), std::string::npos) << source();
  // An empty field leaves the default for a new value only.
  EXPECT_STREQ(gui->sourceText()->c_str(), "Customer number");
  type(gui, "");  // no description: no TEXT keyword
  EXPECT_EQ(log.ids(), (std::vector<unsigned>{1069, 1071, 1069}));  // the keyword goes too
  EXPECT_EQ(linesWith(source(), "TEXT"), "") << source();
  EXPECT_STREQ(gui->sourceText()->c_str(), "?");
  gui->setDefaultText("Number");
  EXPECT_STREQ(gui->sourceText()->c_str(), "Number");
}

TEST_F(NodeTextTest, ATextConstantIsRewrittenInTheFormItsButtonsChoose) {
  ND_Field* title = constant("Order Entry - Header");
  ASSERT_NE(title, nullptr);
  TextConstantNode node(title, &log);
  pngConstantTextComponent component(&node);
  auto [character, hex, text, gui] = constantGui(component);
  EXPECT_TRUE(character->isSelected());
  EXPECT_STREQ(text->valueAsText().c_str(), "Order Entry - Header");

  // Hexadecimal literals belong to printer files: in this display file the
  // choice checks the text as hexadecimal and refuses what is not.
  text->entry()->setText("C1G2");
  hex->button()->click();
  EXPECT_EQ(shown, vkmsg::kNotHexadecimal);
  EXPECT_NE(linesWith(source(), "'Order Entry - Header'"), "") << source();
  EXPECT_TRUE(text->control()->hasFocus() || !frame.isVisible());

  text->entry()->setText("Order Entry");
  character->button()->click();
  EXPECT_NE(linesWith(source(), " 1 30'Order Entry'"), "") << source();
  EXPECT_EQ(log.ids(), std::vector<unsigned>{1062});
  // A text with an apostrophe is written with it doubled and read back whole.
  text->entry()->setText("Customer's order");
  gui->changed(text, 1);
  EXPECT_NE(linesWith(source(), " 1 30'Customer''s order'"), "") << source();
  component.load(nullptr);
  EXPECT_TRUE(character->isSelected());
  EXPECT_FALSE(hex->isSelected());
  EXPECT_STREQ(text->valueAsText().c_str(), "Customer's order");
}

// A click on the form button already selected checks the typed text in
// that form again and writes it when it passes: no change of form needed.
TEST_F(NodeTextTest, TheSelectedFormsButtonClickedAgainChecksAndWritesTheText) {
  ND_Field* title = constant("Order Entry - Header");
  ASSERT_NE(title, nullptr);
  TextConstantNode node(title, &log);
  pngConstantTextComponent component(&node);
  auto [character, hex, text, gui] = constantGui(component);
  hex->button()->click();
  ASSERT_TRUE(hex->isSelected());
  const struct {
    kwRadioButton* button;
    const char* typed;
    unsigned code;
    const char* written;  // a line of the source after the click
  } clicks[] = {
      {hex, "C1G3", vkmsg::kNotHexadecimal, "'Order Entry - Header'"},
      {hex, "C1C2", 0, "C1C2"},
      {character, "Order Entry", 0, "'Order Entry'"},
      {character, "Order Entry Two", 0, "'Order Entry Two'"},
  };
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.typed);
    c.button->button()->click();  // already selected
    text->entry()->setText(c.typed);
    shown = 99999;
    c.button->button()->click();
    EXPECT_EQ(shown, c.code);
    EXPECT_NE(linesWith(source(), c.written), "") << source();
  }
}

TEST_F(NodeTextTest, TheTextOfAKeywordOfTheNodeIsStoredSilently) {
  FieldNode custno(field("HEADER", "CUSTNO"), &log);
  pngKeywordTextComponent component(&custno, TK_ERRMSG, PAR_CHAR_LITERAL);
  pngTextGui* gui = textGui(&component, "Message:", 60, nullptr, new kwQuoteConverter(1));
  EXPECT_STREQ(gui->textControl()->valueAsText().c_str(), "Customer not found");
  EXPECT_EQ(component.showedInherited(), 0);
  type(gui, "Unknown customer");
  EXPECT_EQ(log.ids(), std::vector<unsigned>{});
  EXPECT_NE(linesWith(source(), "ERRMSG").find("ERRMSG('Unknown customer' 41)"), std::string::npos) << source();
}

TEST_F(NodeTextTest, LeavingAKeywordTextUntouchedWritesNothing) {
  // ORDNBR has no ERRMSG; CUSTNO's is its own. Leaving either control
  // without a change adds, moves or rewrites nothing in the source.
  for (const char* name : {"ORDNBR", "CUSTNO"}) {
    SCOPED_TRACE(name);
    const std::string before = source();
    FieldNode node(field("HEADER", name), &log);
    pngKeywordTextComponent component(&node, TK_ERRMSG, PAR_CHAR_LITERAL);
    pngTextGui* gui = textGui(&component, "Message:", 60, nullptr, new kwQuoteConverter(1));
    gui->changed(gui->textControl(), 1);
    EXPECT_EQ(source(), before);
  }
}

}  // namespace
