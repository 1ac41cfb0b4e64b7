// DRAWER of a realistic printer file: a drawer number over a token (and a
// token over a number) deletes the other kind and writes the new one in
// the first place; an optional value switched on creates nothing unless
// the page asks; an inert component writes nothing.
#include <gtest/gtest.h>

#include <string>

#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/formmodel/tests/filekinds.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/keywordcomponents.h"
#include "forms/sheetpages/kit/widgets.h"
#include "platform/classlib/gui/iframe.h"

namespace {

// A GUI whose kind and value the test sets, as the DRAWER GUI does from
// its buttons and spin.
struct ChoiceGui : kwSimpleParameterGui {
  ChoiceGui(pngComponent* owner, kwWidget* w) : kwSimpleParameterGui(owner, w, nullptr, nullptr, nullptr) {}
  int number = 0;
  void choose(int kind, int n) {
    parameterKind_ = kind;
    number = n;
  }
  void updateParameterKind() override {}
  ND_Parm* value() override {
    kwStoreValueNumber(valueRecord_, number);
    valueRecord_->parmType = static_cast<par_type>(parameterKind_);
    return valueRecord_;
  }
};

class KeywordComponentTest : public DesignTest {
 protected:
  IFrameWindow frame{IString("kit"), 0x1630};
  IMultiCellCanvas canvas{0x1631, &frame, &frame};
};

TEST_F(KeywordComponentTest, ADrawerIsATokenOrANumberInTheFirstPlace) {
  loadCorpus("prtf/PACKSLP.dds", kPrinter);
  {
    KeywordNode drawer(keyword(record("PSHDR"), TK_PRTF_DRAWER));
    kwDRAWER_Component component(&drawer);
    auto* gui = new ChoiceGui(&component, new kwSpinControl(&canvas, 1, 255, 1, 1));
    component.setGui(gui);
    component.place();
    struct Row { int kind; int value; const char* written; } rows[] = {
        {PAR_SPECIAL_VALUE, TK_STAR_E1, "DRAWER(*E1)"}, {67, 3, "DRAWER(3)"}, {67, 4, "DRAWER(4)"},
        {PAR_SPECIAL_VALUE, TK_STAR_E1, "DRAWER(*E1)"}};
    for (const Row& r : rows) {
      gui->choose(r.kind, r.value);
      component.commitGui(0, gui);
      EXPECT_NE(linesWith(source(), r.written), "") << r.written << "\n" << source();
      ASSERT_NE(drawer.findParameter(static_cast<unsigned short>(1)), nullptr);
      EXPECT_EQ(drawer.findParameter(static_cast<unsigned short>(1))->next, nullptr) << r.written;
    }
  }
  const std::string written = source();
  loadText(written, kPrinter);
}

TEST_F(KeywordComponentTest, AnOptionalValueIsCreatedOnlyWhenThePageAsks) {
  loadCorpus("prtf/PACKSLP.dds", kPrinter);
  KeywordNode drawer(keyword(record("PSHDR"), TK_PRTF_DRAWER));
  kwOptionalValueComponent optional(&drawer, static_cast<par_type>(67));
  auto* field = new kwTextControl(&canvas, 1, 1);
  auto* gui = new kwTextParameterGui(&optional, field, nullptr, nullptr, nullptr);
  gui->setDefaultValue("2");
  optional.setGui(gui);
  optional.setActive(0, 0);
  EXPECT_EQ(drawer.findParameterOfKind(static_cast<par_type>(67)), nullptr);
  optional.setActive(1, 0);
  EXPECT_EQ(drawer.findParameterOfKind(static_cast<par_type>(67)), nullptr);
  optional.setActive(0, 0);
  optional.createWhenMissing = 1;
  optional.setActive(1, 0);
  ASSERT_NE(drawer.findParameterOfKind(static_cast<par_type>(67)), nullptr);
  EXPECT_EQ(parameterText(drawer.findParameterOfKind(static_cast<par_type>(67))), "2");
  kwInertParameterComponent inert(&drawer);
  EXPECT_EQ(inert.store(nullptr), 0);
  EXPECT_EQ(inert.parameterKind(), 0);
}

TEST_F(KeywordComponentTest, APushButtonChoicesKeyIsReplacedInItsPlace) {
  loadCorpus("dspf/PRINTOPT.dds", kDisplay);
  ND_Record* options = static_cast<ND_Record*>(QryFirst(file, NT_RECORD));
  ND_Field* buttons = nullptr;
  for (; options && !buttons; options = static_cast<ND_Record*>(QryNxt(options))) buttons = QryFldPtr(options, "BTNS");
  ASSERT_NE(buttons, nullptr);
  ND_Keyword* first = keyword(buttons, TK_PSHBTNCHC);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->nextSorted, nullptr);
  ND_Keyword* exitChoice = first->nextSorted;
  ND_Keyword* cancelChoice = exitChoice->nextSorted;
  ASSERT_NE(cancelChoice, nullptr);
  const int ca12 = KeywordNode(cancelChoice).findParameter(static_cast<unsigned short>(3))->parmValue.code;
  const int ca03 = KeywordNode(exitChoice).findParameter(static_cast<unsigned short>(3))->parmValue.code;
  {
    KeywordNode choice(exitChoice);
    kwPSHBTNCHC_CommandKeyComponent key(&choice, kwPosition{3});
    auto* keys = new kwComboBox(&canvas, 1, 1);
    keys->addItem("CA03", ca03);
    keys->addItem("CA12", ca12);
    key.setGui(new kwChoiceParameterGui(&key, keys, nullptr, nullptr, nullptr));
    key.place();
    key.load(nullptr);
    EXPECT_EQ(keys->selectionValue(), ca03);
    keys->selectValue(ca12);
    key.commitGui(0, key.guis()[0]);
    EXPECT_NE(linesWith(source(), "PSHBTNCHC(2 'F3=Exit' CA12)"), "") << source();
    // A choice without a key shows none and creates none.
    KeywordNode bare(first);
    bare.deleteParameter(static_cast<unsigned short>(3), 0);
    kwPSHBTNCHC_CommandKeyComponent none(&bare, kwPosition{3});
    auto* noKeys = new kwComboBox(&canvas, 1, 2);
    none.setGui(new kwChoiceParameterGui(&none, noKeys, nullptr, nullptr, nullptr));
    none.load(nullptr);
    EXPECT_EQ(bare.findParameter(static_cast<unsigned short>(3)), nullptr);
  }
}

}  // namespace
