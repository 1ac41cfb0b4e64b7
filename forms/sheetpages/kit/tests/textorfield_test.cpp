// A parameter given as a text or as an "&" field name, over the help title
// of a realistic display file: the kind follows the shown text and the
// buttons, each kind keeps its typed text, a switch writes the parameter
// in the new kind (the old one goes), a refused switch writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/formmodel/tests/filekinds.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/namesources.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/subcomponents.h"
#include "forms/sheetpages/paramguis/textorfield.h"
#include "platform/classlib/gui/iframe.h"

namespace {

class TextOrFieldTest : public DesignTest {
 protected:
  void SetUp() override {
    loadCorpus("dspf/CONTRACT.dds", kDisplay);
    pngGui::setMessageSink([this](unsigned code, const std::vector<IString>&) { shown.push_back(code); });
  }
  void TearDown() override {
    component.reset();
    keywordNode.reset();
    names.reset();
    pngGui::setMessageSink(nullptr);
    DesignTest::TearDown();
  }
  kwTextOrFieldNameParameterGui* bind(kwValidation* textCheck, bool withNames, bool withNewField = false) {
    keywordNode = std::make_unique<KeywordNode>(keyword(file, TK_HLPTITLE));
    component = std::make_unique<ChoiceTextComponent>(keywordNode.get(), kwPosition{1});
    if (withNames) names = std::make_unique<kwRecordFieldList>(reinterpret_cast<anynode*>(record("DETAIL")));
    kwTextOrFieldNameParameterGui::Parts parts;
    parts.nameSource = names.get();
    parts.label = new kwStaticText("Help title:", &canvas, 1, 1);
    parts.textButton = textButton = new kwRadioButton("Text", 1, &canvas, 2, 2);
    parts.fieldButton = fieldButton = new kwRadioButton("Program field", 2, &canvas, 3, 2);
    parts.edit = edit = new kwTextComboBox(&canvas, 2, 1, 2);
    parts.maxLength = 55;
    parts.validation = textCheck;
    parts.converter = new kwQuoteConverter(1);
    if (withNewField) {
      parts.extra1 = newField[0] = new kwTextControl(&canvas, 2, 3);
      parts.extra2 = newField[1] = new kwTextControl(&canvas, 3, 3);
    }
    gui = new kwTextOrFieldNameParameterGui(component.get(), parts);
    component->setGui(gui);
    component->place();
    component->load(nullptr);
    return gui;
  }
  // As the user clicks the button.
  void choose(kwRadioButton* button) { button->button()->click(); }
  std::string titleLine() { return linesWith(source(), "HLPTITLE"); }
  ND_Parm* first() { return keywordNode->findParameter(static_cast<unsigned short>(1)); }

  IFrameWindow frame{IString("kit"), 0x15e0};
  IMultiCellCanvas canvas{0x15e1, &frame, &frame};
  std::unique_ptr<KeywordNode> keywordNode;
  std::unique_ptr<ChoiceTextComponent> component;
  std::unique_ptr<kwRecordFieldList> names;
  kwTextOrFieldNameParameterGui* gui = nullptr;
  kwRadioButton *textButton = nullptr, *fieldButton = nullptr;
  kwTextComboBox* edit = nullptr;
  kwTextControl* newField[2] = {nullptr, nullptr};
  std::vector<unsigned> shown;
};

TEST_F(TextOrFieldTest, SwitchingKindsWritesTheParameterInTheNewKindAndKeepsEachText) {
  bind(nullptr, true);
  EXPECT_TRUE(textButton->isSelected());
  EXPECT_EQ(gui->parameterKind(), 6);
  EXPECT_STREQ(edit->valueAsText().c_str(), "Contract maintenance");
  EXPECT_EQ(edit->combo()->count(), 0u);  // no field names for a text
  choose(fieldButton);
  EXPECT_STREQ(edit->valueAsText().c_str(), "$NEW$");
  EXPECT_GT(edit->combo()->count(), 0u);  // the record's fields to pick from
  edit->combo()->setText("ttlfld");
  gui->changed(edit, 0);
  EXPECT_NE(titleLine().find("HLPTITLE(&TTLFLD)"), std::string::npos) << titleLine();
  ASSERT_NE(first(), nullptr);
  EXPECT_EQ(first()->parmType, kwTextOrFieldNameParameterGui::kFieldName);
  EXPECT_EQ(first()->next, nullptr);  // the text parameter went
  choose(textButton);
  EXPECT_STREQ(edit->valueAsText().c_str(), "Contract maintenance");
  EXPECT_NE(titleLine().find("HLPTITLE('Contract maintenance')"), std::string::npos) << titleLine();
  EXPECT_EQ(first()->parmType, 6);
  EXPECT_EQ(first()->next, nullptr);
  choose(fieldButton);
  EXPECT_STREQ(edit->valueAsText().c_str(), "ttlfld");  // as it was typed
  // A shown field reference selects the field button by its text.
  component->load(nullptr);
  EXPECT_TRUE(fieldButton->isSelected());
  EXPECT_EQ(gui->parameterKind(), kwTextOrFieldNameParameterGui::kFieldName);
}

// A field reference shown afresh offers the record's fields and then the
// placeholder of a new field, once even when a field already has that name.
TEST_F(TextOrFieldTest, AShownFieldReferenceOffersTheFieldsAndThenTheNewFieldPlaceholder) {
  bind(nullptr, true);
  choose(fieldButton);
  edit->combo()->setText("ttlfld");
  gui->changed(edit, 0);
  ASSERT_NE(titleLine().find("HLPTITLE(&TTLFLD)"), std::string::npos) << titleLine();
  auto offered = [this] {
    std::vector<std::string> items;
    for (unsigned long i = 0; i < edit->combo()->count(); ++i) items.push_back(edit->combo()->itemText(i).c_str());
    return items;
  };
  auto expected = [this](bool placeholderLast) {
    std::vector<std::string> items;
    for (const IString& name : names->fillNames()) items.push_back(name.c_str());
    if (placeholderLast) items.push_back("$NEW$");
    return items;
  };
  component.reset();
  bind(nullptr, true);  // a page opened on the reference
  ASSERT_TRUE(fieldButton->isSelected());
  EXPECT_EQ(offered(), expected(true));
  EXPECT_STREQ(edit->valueAsText().c_str(), "TTLFLD");

  // A field of the record named "$NEW$" is listed as it stands, not again.
  RecordNode detail(record("DETAIL"));
  ASSERT_GT(names->fillNames().size(), 0u);
  ND_Field* renamed = detail.field(names->fillNames().front());
  ASSERT_NE(renamed, nullptr);
  FieldNode(renamed).setName("$NEW$", 0);
  component.reset();
  bind(nullptr, true);
  const std::vector<std::string> listed = offered();
  EXPECT_EQ(listed, expected(false));
  EXPECT_EQ(std::count(listed.begin(), listed.end(), std::string("$NEW$")), 1);
}

// The widgets that describe a new field are enabled only while a shown
// field name is the placeholder "$NEW$".
TEST_F(TextOrFieldTest, TheNewFieldWidgetsServeOnlyThePlaceholder) {
  bind(nullptr, true, true);
  auto enabled = [this] {
    return std::vector<bool>{newField[0]->control()->isEnabled(), newField[1]->control()->isEnabled()};
  };
  EXPECT_EQ(enabled(), std::vector<bool>({false, false}));  // a text
  choose(fieldButton);
  gui->changed(edit, 0);
  ASSERT_NE(titleLine().find("HLPTITLE(&$NEW$)"), std::string::npos) << titleLine();
  component->load(nullptr);
  EXPECT_EQ(enabled(), std::vector<bool>({true, true}));
  edit->combo()->setText("ttlfld");
  gui->changed(edit, 0);
  component->load(nullptr);
  EXPECT_EQ(enabled(), std::vector<bool>({false, false}));
}

TEST_F(TextOrFieldTest, ASwitchTheNewKindRefusesWritesNothing) {
  bind(new kwTextLengthValidation(10), false);
  choose(fieldButton);
  edit->combo()->setText("ttlfld");
  gui->changed(edit, 0);
  ASSERT_NE(titleLine().find("HLPTITLE(&TTLFLD)"), std::string::npos) << titleLine();
  EXPECT_EQ(edit->combo()->count(), 0u);  // no name source: no pick list
  shown.clear();
  choose(textButton);  // "Contract maintenance" is longer than the text check takes
  EXPECT_EQ(shown, std::vector<unsigned>{vkmsg::kTooLong});
  EXPECT_NE(titleLine().find("HLPTITLE(&TTLFLD)"), std::string::npos) << titleLine();
  // An empty entry gives the kind's fallback.
  edit->combo()->setText("");
  EXPECT_EQ(parameterText(gui->sourceValue()), "'Contract maintenance'");
  choose(fieldButton);
  edit->combo()->setText("");
  EXPECT_EQ(parameterText(gui->sourceValue()), "&$NEW$");
}

}  // namespace
