// Names written as a plain name or as a reference: each mode keeps its own
// typed text and check, a switch list turns the whole parameter off, and a
// multi-value component writes a realistic keyword's name and reports it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/formmodel/tests/filekinds.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/namesources.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/multiname.h"
#include "platform/classlib/gui/iframe.h"

namespace {

// A parameter record holding a text.
struct TextParm {
  explicit TextParm(const char* t) : text(t) {
    parm.parmValue.text = text.data();
    parm.parmTextLength = static_cast<uint16_t>(text.size());
  }
  std::string text;
  ND_Parm parm{};
};

struct MultiNameTest : ::testing::Test {
  // A field-name GUI with mode buttons: plain texts are quoted constants,
  // field references are upper-cased names with "&".
  kwMultiFieldNameParameterGui* fieldNameGui(bool withSwitchList = false) {
    normal = new kwRadioButton("Constant", 1, &canvas, 1, 2);
    alternate = new kwRadioButton("Field", 2, &canvas, 2, 2);
    edit = new kwTextComboBox(&canvas, 1, 3);
    kwWidget* first = withSwitchList ? static_cast<kwWidget*>(switchBox = new kwCheckBox("Title", 4, &canvas, 1, 1))
                                     : new kwStaticText("Title:", &canvas, 1, 1);
    kwMultiNameParameterGui::Parts parts;
    parts.label = first;
    parts.normalButton = normal;
    parts.alternateButton = alternate;
    parts.edit = edit;
    parts.maxLength = 30;
    parts.initialText = "&TITLE";
    parts.alternateValidation = new kwGeneralNameValidation(11, 0, nullptr);
    parts.alternateConverter = new kwUpperCaseConverter;
    parts.normalText = "Orders";
    parts.converter = new kwQuoteConverter(1);
    gui.reset(new kwMultiFieldNameParameterGui(nullptr, parts, withSwitchList));
    gui->place();
    return static_cast<kwMultiFieldNameParameterGui*>(gui.get());
  }
  IFrameWindow frame{IString("kit"), 0x15d0};
  IMultiCellCanvas canvas{0x15d1, &frame, &frame};
  std::unique_ptr<kwMultiNameParameterGui> gui;
  kwRadioButton *normal = nullptr, *alternate = nullptr;
  kwCheckBox* switchBox = nullptr;
  kwTextComboBox* edit = nullptr;
};

TEST_F(MultiNameTest, EachModeGetsBackWhatWasTypedInIt) {
  fieldNameGui();
  TextParm constant("'Open orders'");
  gui->showValue(&constant.parm);
  EXPECT_EQ(gui->isAlternateMode(), 0);
  EXPECT_TRUE(normal->isSelected());
  EXPECT_STREQ(edit->valueAsText().c_str(), "Open orders");
  edit->combo()->setText("Closed orders");
  alternate->button()->click();
  EXPECT_EQ(gui->isAlternateMode(), 1);
  EXPECT_STREQ(edit->valueAsText().c_str(), "&TITLE");
  edit->combo()->setText("&ordttl");
  normal->button()->click();
  EXPECT_STREQ(edit->valueAsText().c_str(), "Closed orders");
  alternate->button()->click();
  EXPECT_STREQ(edit->valueAsText().c_str(), "&ordttl");
  // Each mode writes through its own converter; an empty box writes the
  // mode's remembered text.
  EXPECT_EQ(parameterText(gui->sourceValue()), "&ORDTTL");
  edit->combo()->setText("");
  EXPECT_EQ(parameterText(gui->sourceValue()), "&ORDTTL");
  normal->button()->click();
  edit->combo()->setText("");
  EXPECT_EQ(parameterText(gui->sourceValue()), "'Closed orders'");
}

// A click on the mode button already selected checks the typed name in
// that mode again and shows the result: no change of mode needed.
TEST_F(MultiNameTest, TheSelectedModesButtonClickedAgainChecksTheName) {
  fieldNameGui();
  TextParm constant("'Open orders'");
  gui->showValue(&constant.parm);
  unsigned shown = 0;
  pngGui::setMessageSink([&shown](unsigned code, const std::vector<IString>&) { shown = code; });
  alternate->button()->click();
  ASSERT_EQ(gui->isAlternateMode(), 1);
  const struct {
    const char* typed;
    bool refused;
  } clicks[] = {{"1title", true}, {"ordttl", false}, {"a-b", true}};
  for (const auto& c : clicks) {
    edit->combo()->setText(c.typed);
    shown = 99999;
    alternate->button()->click();
    EXPECT_EQ(gui->isAlternateMode(), 1) << c.typed;
    EXPECT_NE(shown, 99999u) << c.typed << ": the click was not heard";
    EXPECT_EQ(shown != 0, c.refused) << c.typed << " " << shown;
  }
  pngGui::setMessageSink(nullptr);
}

TEST_F(MultiNameTest, TheModeComesFromTheButtonsOrTheText) {
  fieldNameGui();
  struct Row { const char* text; int alternate; } rows[] = {{"&FLD", 1}, {"FLD", 0}, {"'&x'", 0}, {"", 0}};
  for (const Row& r : rows) EXPECT_EQ(gui->isFieldModeText(r.text), r.alternate) << r.text;
  // Without buttons every text is of the alternate mode, with its check.
  kwTextComboBox* recordEdit = new kwTextComboBox(&canvas, 1, 5);
  MNUBARDSP_RecordNameGui records(nullptr, nullptr, new kwStaticText("Record:", &canvas, 1, 4), recordEdit);
  EXPECT_EQ(records.isFieldModeText("DETAIL"), 1);
  TextParm name("detail");
  records.showValue(&name.parm);
  EXPECT_EQ(records.isAlternateMode(), 1);
  EXPECT_EQ(parameterText(records.sourceValue()), "DETAIL");
  EXPECT_NE(records.validation(), nullptr);
}

TEST_F(MultiNameTest, AnEmptyParameterWithASwitchListShowsTheGuiOff) {
  fieldNameGui(true);
  EXPECT_EQ(gui->isActive(), 0);
  TextParm empty("");
  gui->showValue(&empty.parm);
  EXPECT_EQ(gui->isActive(), 0);
  EXPECT_FALSE(edit->control()->isEnabled());
  EXPECT_FALSE(alternate->control()->isEnabled());
  EXPECT_FALSE(switchBox->isSelected());
  EXPECT_EQ(parameterText(gui->value()), "");
  EXPECT_EQ(parameterText(gui->sourceValue()), "");
  // Switched on with nothing typed, the entry shows the mode's text.
  switchBox->box()->click();
  EXPECT_EQ(gui->isActive(), 1);
  EXPECT_STREQ(edit->valueAsText().c_str(), "Orders");
  switchBox->box()->click();
  TextParm field("&ORDTTL");
  gui->showValue(&field.parm);
  EXPECT_EQ(gui->isActive(), 1);
  EXPECT_TRUE(edit->control()->isEnabled());
  EXPECT_TRUE(switchBox->isSelected());
  EXPECT_EQ(gui->isAlternateMode(), 1);
}

// A record-name component that keeps the names it was told of.
struct RecordNameComponent : kwMultiValueComponent {
  using kwMultiValueComponent::kwMultiValueComponent;
  std::vector<std::string> stored;
  void followName(const IString& name, pngGui*) override { stored.emplace_back(name.c_str()); }
  using kwMultiValueComponent::reportName;
};

class MultiNameKeywordTest : public DesignTest {
 protected:
  void TearDown() override {
    component.reset();
    keywordNode.reset();
    DesignTest::TearDown();
  }
  IFrameWindow frame{IString("kit"), 0x15d2};
  IMultiCellCanvas canvas{0x15d3, &frame, &frame};
  std::unique_ptr<KeywordNode> keywordNode;
  std::unique_ptr<RecordNameComponent> component;
};

TEST_F(MultiNameKeywordTest, ARecordNameIsWrittenAndReported) {
  loadCorpus("dspf/CONTRACT.dds", kDisplay);
  keywordNode = std::make_unique<KeywordNode>(keyword(record("CTRCTL"), TK_SFLCTL));
  component = std::make_unique<RecordNameComponent>(keywordNode.get(), kwPosition{1}, new kwRecordNameSource);
  auto* edit = new kwTextComboBox(&canvas, 2, 1);
  auto* gui = new MNUBARDSP_RecordNameGui(component.get(), component->names(),
                                                new kwStaticText("Subfile:", &canvas, 1, 1), edit);
  component->setGui(gui);
  component->place();
  component->load(nullptr);
  EXPECT_STREQ(edit->valueAsText().c_str(), "CTRSFL");
  edit->combo()->setText("msgsfl");
  component->commitGui(0, gui);
  EXPECT_NE(linesWith(source(), "SFLCTL(MSGSFL)"), "") << source();
  EXPECT_EQ(component->stored, std::vector<std::string>{"MSGSFL"});
  // The pick list offers the file's records.
  bool listed = false;
  for (unsigned long i = 0; i < edit->combo()->count(); ++i)
    listed = listed || std::string(edit->combo()->itemText(i).c_str()) == "CTRSFL";
  EXPECT_TRUE(listed);
}

// The name followed after a write is the parameter without any of its
// leading ampersands.
TEST_F(MultiNameKeywordTest, TheNameFollowedHasNoLeadingAmpersand) {
  loadCorpus("dspf/CONTRACT.dds", kDisplay);
  keywordNode = std::make_unique<KeywordNode>(keyword(record("CTRCTL"), TK_SFLCTL));
  component = std::make_unique<RecordNameComponent>(keywordNode.get(), kwPosition{1}, new kwRecordNameSource);
  for (const char* written : {"MSGSFL", "&MSGSFL", "&&MSGSFL", "&"}) {
    TextParm parameter(written);
    component->reportName(&parameter.parm, nullptr);
  }
  EXPECT_EQ(component->stored, (std::vector<std::string>{"MSGSFL", "MSGSFL", "MSGSFL", ""}));
}

// The field a new name parameter offers ("$NEW$") follows what is typed:
// a new name renames it, the name of a fitting field takes it away.
TEST_F(MultiNameKeywordTest, ThePlaceholderFieldTakesTheTypedNameOrGoes) {
  struct FieldAt : kwMultiNameComponent {
    FieldAt(KeywordNode* keyword, kwNameSource* names) : kwMultiNameComponent(keyword, kwPosition{3}, names, 10) {
      kind = PAR_PROGRAM_FIELD;
    }
  };
  auto fieldsNamed = [&](const char* name) {
    int n = 0;
    for (void* f = QryFirst(record("DETAIL"), NT_FIELD); f; f = QryNxt(f))
      if (IString::strip(IString(static_cast<ND_Field*>(f)->fieldName)) == IString(name)) ++n;
    return n;
  };
  struct Row {
    const char* typed;
    int typedFields;  // fields of that name afterwards
  };
  // SPARE is new: the placeholder becomes it. DFLD is a hidden 10A field
  // already: the placeholder goes and DFLD stays the one field of its name.
  for (const Row& r : {Row{"spare", 1}, Row{"dfld", 1}}) {
    loadCorpus("dspf/CONTRACT.dds", kDisplay);
    KeywordNode keywordNode(keyword(record("DETAIL"), TK_RTNCSRLOC));
    auto* names = new kwRecordFieldList(reinterpret_cast<anynode*>(record("DETAIL")), FT_CHARACTER, "H", 'A', 10);
    FieldAt component(&keywordNode, names);
    auto* edit = new kwTextComboBox(&canvas, 2, 1);
    auto* gui = new kwMultiNewFieldNameParameterGui(&component, names, nullptr, edit, 1);
    component.setGui(gui);
    component.place();
    component.setActive(0, 1);
    component.setActive(1, 0);
    EXPECT_EQ(fieldsNamed("$NEW$"), 1) << r.typed;
    component.load(nullptr);  // as the page does after the announcement
    edit->combo()->setText(IString(r.typed));
    component.commitGui(0, gui);
    const std::string upper = IString::upperCase(IString(r.typed)).c_str();
    EXPECT_NE(linesWith(source(), "RTNCSRLOC").find(upper), std::string::npos) << source();
    EXPECT_EQ(fieldsNamed("$NEW$"), 0) << r.typed;
    EXPECT_EQ(fieldsNamed(upper.c_str()), r.typedFields) << r.typed;
    // The pick list was refilled around the entry, which keeps the typed
    // name; it still offers the field default, once.
    EXPECT_STREQ(edit->valueAsText().c_str(), r.typed);
    int offered = 0;
    for (unsigned long i = 0; i < edit->combo()->count(); ++i)
      offered += std::string(edit->combo()->itemText(i).c_str()) == "$NEW$" ? 1 : 0;
    EXPECT_EQ(offered, 1) << r.typed;
  }
}

}  // namespace
