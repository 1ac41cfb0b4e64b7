// DRAWER of a realistic printer file: a drawer number over a token (and a
// token over a number) deletes the other kind and writes the new one in
// the first place; an optional value switched on creates nothing unless
// the page asks; an inert component writes nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/formmodel/tests/filekinds.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/keywordcomponents.h"
#include "platform/classlib/gui/iframe.h"

namespace {

// A GUI whose kind and value the test sets, as the DRAWER GUI does from
// its buttons and spin.
struct ChoiceGui : kwSimpleParameterGui {
  // The three arguments after the widget are null; these tests need only the widget, a number and
  // a kind.
  ChoiceGui(pngComponent* owner, kwWidget* w) : kwSimpleParameterGui(owner, w, nullptr, nullptr, nullptr) {}
  int number = 0;
  // Only remembers the choice. Nothing reaches the keyword until commitGui() makes the component
  // ask for value().
  void choose(int kind, int n) {
    parameterKind_ = kind;
    number = n;
  }
  // Does nothing, so parameterKind_ stays what choose() last stored.
  void updateParameterKind() override {}
  // The kind is set after the number is stored, so the record leaves with parameterKind_ whatever
  // the store call put there. The same number field carries a token code or a plain drawer number:
  // choose(67, 3) ends as DRAWER(3), choose(PAR_SPECIAL_VALUE, TK_STAR_E1) as DRAWER(*E1).
  ND_Parm* value() override {
    kwStoreValueNumber(valueRecord_, number);
    valueRecord_->parmType = static_cast<par_type>(parameterKind_);
    return valueRecord_;
  }
};

class KeywordComponentTest : public DesignTest {
 protected:
  // Must stay declared before canvas, whose initializer takes the frame's address as parent and
  // owner.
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
    // The order matters: token to number, number to number, then number back to token. That covers
    // both changes of kind and an overwrite within one kind.
    struct Row { int kind; int value; const char* written; } rows[] = {
        {PAR_SPECIAL_VALUE, TK_STAR_E1, "DRAWER(*E1)"}, {67, 3, "DRAWER(3)"}, {67, 4, "DRAWER(4)"},
        {PAR_SPECIAL_VALUE, TK_STAR_E1, "DRAWER(*E1)"}};
    for (const Row& r : rows) {
      gui->choose(r.kind, r.value);
      component.commitGui(0, gui);
      EXPECT_NE(linesWith(source(), r.written), "") << r.written << "\n" << source();
      // Asserted, not expected, because the next line dereferences the result.
      ASSERT_NE(drawer.findParameter(static_cast<unsigned short>(1)), nullptr);
      // A parameter of the other kind left behind would show up here as a second one in the chain.
      EXPECT_EQ(drawer.findParameter(static_cast<unsigned short>(1))->next, nullptr) << r.written;
    }
  }
  // The block above has ended, so the component and node on the old file are gone before the
  // written text is loaded in its place.
  const std::string written = source();
  loadText(written, kPrinter);
}

TEST_F(KeywordComponentTest, AnOptionalValueIsCreatedOnlyWhenThePageAsks) {
  loadCorpus("prtf/PACKSLP.dds", kPrinter);
  KeywordNode drawer(keyword(record("PSHDR"), TK_PRTF_DRAWER));
  kwOptionalValueComponent optional(&drawer, static_cast<par_type>(67));
  auto* field = new kwTextControl(&canvas, 1, 1);
  auto* gui = new kwTextParameterGui(&optional, field, nullptr, nullptr, nullptr);
  // This text is what creation writes, as the "2" expected at the end shows.
  gui->setDefaultValue("2");
  optional.setGui(gui);
  optional.setActive(0, 0);
  EXPECT_EQ(drawer.findParameterOfKind(static_cast<par_type>(67)), nullptr);
  optional.setActive(1, 0);
  EXPECT_EQ(drawer.findParameterOfKind(static_cast<par_type>(67)), nullptr);
  // Switched off again so that the next call is once more a change from off to on. The two
  // attempts then differ in createWhenMissing alone.
  optional.setActive(0, 0);
  optional.createWhenMissing = 1;
  optional.setActive(1, 0);
  ASSERT_NE(drawer.findParameterOfKind(static_cast<par_type>(67)), nullptr);
  EXPECT_EQ(parameterText(drawer.findParameterOfKind(static_cast<par_type>(67))), "2");
  // Even on a real keyword, storing reports 0 and the kind is 0.
  kwInertParameterComponent inert(&drawer);
  EXPECT_EQ(inert.store(nullptr), 0);
  EXPECT_EQ(inert.parameterKind(), 0);
}

TEST_F(KeywordComponentTest, APushButtonChoicesKeyIsReplacedInItsPlace) {
  loadCorpus("dspf/PRINTOPT.dds", kDisplay);
  ND_Record* options = static_cast<ND_Record*>(QryFirst(file, NT_RECORD));
  ND_Field* buttons = nullptr;
  // The loop step still runs after a hit, so options ends on the record behind the one that holds
  // BTNS. Only buttons is used from here on.
  for (; options && !buttons; options = static_cast<ND_Record*>(QryNxt(options))) buttons = QryFldPtr(options, "BTNS");
  ASSERT_NE(buttons, nullptr);
  ND_Keyword* first = keyword(buttons, TK_PSHBTNCHC);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->nextSorted, nullptr);
  // The choices are reached by walking nextSorted from the first PSHBTNCHC: first, exit, cancel.
  // Each link is asserted before it is followed.
  ND_Keyword* exitChoice = first->nextSorted;
  ND_Keyword* cancelChoice = exitChoice->nextSorted;
  ASSERT_NE(cancelChoice, nullptr);
  // The key codes are read from the loaded keywords, so the list items carry the same values that
  // the parameters hold.
  const int ca12 = KeywordNode(cancelChoice).findParameter(static_cast<unsigned short>(3))->parmValue.code;
  const int ca03 = KeywordNode(exitChoice).findParameter(static_cast<unsigned short>(3))->parmValue.code;
  {
    KeywordNode choice(exitChoice);
    // The key stands in the third place, behind the choice number and its text: in PSHBTNCHC(2
    // 'F3=Exit' CA12) the commit may change only CA12.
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
    // Takes the key off the first choice, so that load() meets a keyword with nothing in the third
    // place.
    bare.deleteParameter(static_cast<unsigned short>(3), 0);
    kwPSHBTNCHC_CommandKeyComponent none(&bare, kwPosition{3});
    auto* noKeys = new kwComboBox(&canvas, 1, 2);
    none.setGui(new kwChoiceParameterGui(&none, noKeys, nullptr, nullptr, nullptr));
    none.load(nullptr);
    EXPECT_EQ(bare.findParameter(static_cast<unsigned short>(3)), nullptr);
  }
}

TEST_F(KeywordComponentTest, ABarCodeTypeIsATokenInTheFirstPlace) {
  loadCorpus("prtf/SHIPLBL.dds", kPrinter);
  ND_Record* label = static_cast<ND_Record*>(QryFirst(file, NT_RECORD));
  // The tokens of two other types come from fields of the same label that already use them; the
  // third is read from ORDREF itself.
  const tokens postnet = static_cast<tokens>(keyword(QryFldPtr(label, "STZIP"), TK_PRTF_BARCODE)->firstParm->parmValue.token);
  const tokens code128 = static_cast<tokens>(keyword(QryFldPtr(label, "TRACK"), TK_PRTF_BARCODE)->firstParm->parmValue.token);
  {
    KeywordNode barcode(keyword(QryFldPtr(label, "ORDREF"), TK_PRTF_BARCODE));
    const tokens code3of9 = static_cast<tokens>(barcode.findParameter(static_cast<unsigned short>(1))->parmValue.token);
    // The component is given the tokens it may meet in the first place, the same three that the
    // list offers.
    kwBARCODE_Component type(&barcode, {postnet, code128, code3of9});
    auto* list = new kwComboBox(&canvas, 1, 1);
    list->addItem("POSTNET", postnet);
    list->addItem("CODE128", code128);
    list->addItem("CODE3OF9", code3of9);
    type.setGui(new kwChoiceParameterGui(&type, list, nullptr, nullptr, nullptr));
    type.place();
    type.load(nullptr);
    EXPECT_EQ(list->selectionValue(), code3of9);
    list->selectValue(code128);
    type.commitGui(0, type.guis()[0]);
    // The 2 behind the type must still be there: replacing the first parameter may not cut off the
    // ones that follow.
    EXPECT_NE(linesWith(source(), "BARCODE(CODE128 2)"), "") << source();
  }
  const std::string written = source();
  loadText(written, kPrinter);
}

TEST_F(KeywordComponentTest, ANewCharacterDefinitionGoesBehindTheCursoredOne) {
  std::ifstream in(std::string(DDS_CORPUS) + "/prtf/PACKSLP.dds");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string at = "     A          R PSHDR";
  // Inserted ahead of the first record line, the keyword belongs to the file, which is where it is
  // looked up below. If that line were not found, insert() would throw and end the test here.
  text.insert(text.find(at), "     A                                      DFNCHR(X'41' X'FF818181818181FF00' +\n"
                             "     A                                      X'42' X'00FF00FF00FF00FF00' +\n"
                             "     A                                      X'43' X'181818181818181800')\n");
  loadText(text, kPrinter);
  ND_Keyword* kw = keyword(file, TK_PRTF_DFNCHR);
  ASSERT_NE(kw, nullptr);
  KeywordNode dfnchr(kw);
  ChangeLog heard;
  // A second node on the same keyword, there only to record what the component announces through
  // the first one.
  KeywordNode watched(kw, &heard);
  kwDFNCHR_Component definitions(&dfnchr, kw->firstParm->parmType);
  // Codes and patterns alternate in the chain, so two steps from the first parameter lead to
  // X'42', the code of the second pair.
  ND_Parm* second = kw->firstParm->next->next;
  definitions.createDefinition(second, "X'44'", "X'3C3C3C3C3C3C3C3C00'");
  std::vector<std::string> chain;
  for (ND_Parm* p = kw->firstParm; p; p = p->next) chain.push_back(parameterText(p));
  // Three pairs give six parameters and the new pair makes eight. It lands at 4 and 5, behind the
  // whole second pair and not between its code and pattern, which pushes X'43' to 6.
  ASSERT_EQ(chain.size(), 8u);
  EXPECT_EQ(chain[4], "X'44'");
  EXPECT_EQ(chain[5], "X'3C3C3C3C3C3C3C3C00'");
  EXPECT_EQ(chain[6], "X'43'");
  // Two parameters were created, but listeners hear of the pair once.
  EXPECT_EQ(heard.ids(), std::vector<unsigned>{1072});
  // The texts are back at their defaults: a plain creation writes them.
  definitions.createParameter();
  // With no parameter given to go behind, the new pair comes first in the chain.
  EXPECT_EQ(parameterText(kw->firstParm), kwDFNCHR_Component::kFirstCode);
  EXPECT_EQ(parameterText(kw->firstParm->next), kwDFNCHR_Component::kEmptyPattern);
}

}  // namespace
