// RTNCSRLOC of a realistic display file in both forms: the record form's
// names load and the window form's are out of force; choosing *WINDOW
// empties the keyword and the window names are written (with hidden
// fields made for them); *MOUSE replaces the special value in place.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/formmodel/tests/filekinds.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/namesources.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/rtncsrloc.h"
#include "platform/classlib/gui/iframe.h"

namespace {

class RtncsrlocTest : public DesignTest {
 protected:
  void SetUp() override {
    loadCorpus("dspf/CONTRACT.dds", kDisplay);
    keywordNode = std::make_unique<KeywordNode>(keyword(record("DETAIL"), TK_RTNCSRLOC));
    form = std::make_unique<kwRTNCSRLOC_FormComponent>(keywordNode.get());
    formGui = new kwRTNCSRLOC_FormGui(form.get(), &canvas);
    form->setGui(formGui);
    form->place();
    struct Name { unsigned char at; int form; FldTypes type; char data; int length; bool selected; } names[] = {
        {2, 328, FT_CHARACTER, 'A', 10, false}, {3, 328, FT_CHARACTER, 'A', 10, false},
        {4, 328, FT_ZONED, 'S', 4, true},       {2, 329, FT_ZONED, 'S', 3, false},
        {3, 329, FT_ZONED, 'S', 3, false},      {4, 329, FT_ZONED, 'S', 3, true}};
    int row = 1;
    for (const Name& n : names) {
      auto* source = new kwRecordFieldList(reinterpret_cast<anynode*>(record("DETAIL")), n.type, "H", n.data, n.length);
      auto c = std::make_unique<kwRTNCSRLOC_NameParameterComponent>(keywordNode.get(), source, n.at, n.form,
                                                                      static_cast<unsigned short>(n.length));
      kwMultiNameParameterGui::Parts parts;
      parts.fieldList = source;
      parts.label = new kwStaticText("Name:", &canvas, 1, row);
      parts.edit = new kwTextComboBox(&canvas, 2, row++);
      parts.alternateConverter = new kwAmpersandConverter;
      parts.alternateConverter->append(new kwUpperCaseConverter);
      c->setGui(new kwMultiFieldNameParameterGui(c.get(), parts));
      c->place();
      components.push_back(c.get());
      if (n.selected) {
        // The selector owns the components it switches.
        auto s = std::make_unique<kwRTNCSRLOC_ComponentSelector>(&canvas, 10618, 3, row, 1, 1, keywordNode.get(),
                                                                  n.form, 0);
        s->addComponent(c.release());
        s->place();
        selectors.push_back(std::move(s));
      } else {
        c->createWhenMissing = 1;
        owned.push_back(std::move(c));
      }
    }
    reload();
  }
  void TearDown() override {
    components.clear();
    selectors.clear();
    owned.clear();
    form.reset();
    keywordNode.reset();
    DesignTest::TearDown();
  }
  // What the page does on 1025 and 1072.
  void reload() {
    form->load(nullptr);
    for (auto& c : components)
      if (c->createWhenMissing) c->load(nullptr);
    for (auto& s : selectors) s->refresh(nullptr, 0);
  }
  kwTextComboBox* edit(int i) {
    return static_cast<kwMultiNameParameterGui*>(components[static_cast<size_t>(i)]->guis()[0])->editWidget();
  }
  void type(int i, const char* name) {
    edit(i)->combo()->setText(name);
    components[static_cast<size_t>(i)]->commitGui(0, components[static_cast<size_t>(i)]->guis()[0]);
  }
  std::string line() { return linesWith(source(), "RTNCSRLOC"); }

  IFrameWindow frame{IString("kit"), 0x1600};
  IMultiCellCanvas canvas{0x1601, &frame, &frame};
  std::unique_ptr<KeywordNode> keywordNode;
  std::unique_ptr<kwRTNCSRLOC_FormComponent> form;
  kwRTNCSRLOC_FormGui* formGui = nullptr;
  std::vector<kwRTNCSRLOC_NameParameterComponent*> components;  // in the table's order
  std::vector<std::unique_ptr<kwRTNCSRLOC_NameParameterComponent>> owned;
  std::vector<std::unique_ptr<kwRTNCSRLOC_ComponentSelector>> selectors;
};

TEST_F(RtncsrlocTest, TheRecordFormLoadsAndTheWindowFormIsOutOfForce) {
  // Read without its special value, the record form is in force and the
  // keyword stays as it was written.
  EXPECT_NE(line().find("RTNCSRLOC(&DRCD &DFLD)"), std::string::npos) << line();
  EXPECT_STREQ(edit(0)->valueAsText().c_str(), "DRCD");  // shown without its "&"
  EXPECT_STREQ(edit(1)->valueAsText().c_str(), "DFLD");
  struct Row { int component; int active; } rows[] = {{0, 1}, {1, 1}, {3, 0}, {4, 0}};
  for (const Row& r : rows) EXPECT_EQ(components[static_cast<size_t>(r.component)]->isActive(), r.active) << r.component;
  // No third name: the record form's position selector is clear; the
  // window form's selector cannot be used.
  EXPECT_FALSE(selectors[0]->control()->isSelected());
  EXPECT_TRUE(selectors[0]->control()->control()->isEnabled());
  EXPECT_FALSE(selectors[1]->control()->control()->isEnabled());
  // A name of the form out of force writes nothing over the record's names.
  type(3, "currow");
  EXPECT_NE(line().find("RTNCSRLOC(&DRCD &DFLD)"), std::string::npos) << line();
  const std::string written = source();
  components.clear();
  selectors.clear();
  owned.clear();
  form.reset();
  keywordNode.reset();
  loadText(written, kDisplay);
}

TEST_F(RtncsrlocTest, ChoosingTheWindowFormEmptiesTheKeywordForItsOwnNames) {
  formGui->button(rtncsrloc::kWindowForm)->button()->click();
  EXPECT_NE(line().find("RTNCSRLOC(*WINDOW)"), std::string::npos) << line();
  reload();
  EXPECT_EQ(components[0]->isActive(), 0);
  EXPECT_EQ(components[3]->isActive(), 1);
  EXPECT_TRUE(selectors[1]->control()->control()->isEnabled());
  type(4, "curcol");  // position 3 first: it still goes behind the row's place
  type(3, "currow");
  EXPECT_NE(line().find("RTNCSRLOC(*WINDOW &CURROW &CURCOL)"), std::string::npos) << line();
  // The names got hidden fields of the source's kind.
  ND_Field* row = field("DETAIL", "CURROW");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(FieldNode(row).fieldUsage(), 'H');
  // Between the two window tokens the names stay.
  formGui->button(rtncsrloc::kMouseForm)->button()->click();
  EXPECT_NE(line().find("RTNCSRLOC(*MOUSE &CURROW &CURCOL)"), std::string::npos) << line();
  reload();
  EXPECT_EQ(components[3]->isActive(), 1);
  EXPECT_STREQ(edit(3)->valueAsText().c_str(), "CURROW");
}

}  // namespace
