// The components of values the standard ones cannot write, over keywords
// of realistic files: border colours, attributes and characters, the
// operator of a comparison, a point size in parentheses, a text turned into
// a token, and a qualified file name edited in two fields; each written
// into the keyword and the regenerated source.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/formmodel/tests/filekinds.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/dbbrowser.h"
#include "forms/sheetpages/paramguis/subcomponents.h"
#include "platform/classlib/gui/iframe.h"

namespace {

// A GUI whose parameter kind the test sets, as the keyword pages do.
struct KindGui : kwSimpleParameterGui {
  KindGui(pngComponent* owner, kwWidget* w, int kind, kwValueConverter* converter = nullptr)
      : kwSimpleParameterGui(owner, w, nullptr, nullptr, converter) {
    parameterKind_ = kind;
  }
  void setKind(int k) { parameterKind_ = k; }
};

class SubComponentTest : public DesignTest {
 protected:
  void TearDown() override {
    component.reset();
    keywordNode.reset();
    DesignTest::TearDown();
  }
  // The keyword as a component sees it, with its component bound.
  template <class C, class... Args>
  C* bind(ND_Keyword* kw, Args&&... args) {
    EXPECT_NE(kw, nullptr);
    keywordNode = std::make_unique<KeywordNode>(kw);
    auto* c = new C(keywordNode.get(), std::forward<Args>(args)...);
    component.reset(c);
    return c;
  }
  void attach(kwValueComponent* c, KindGui* g) {
    gui = g;
    c->setGui(g);
    c->place();
    c->load(nullptr);
  }
  // The source with continuation lines joined.
  std::string joinedSource() {
    std::string text = source(), out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text.compare(i, 2, "-\n") == 0 || text.compare(i, 2, "+\n") == 0) {
        i += 2;
        while (i < text.size() && (text[i] == ' ' || text[i] == 'A')) ++i;
        --i;
        continue;
      }
      out += text[i];
    }
    return out;
  }
  // REF(FLDREF) of the order lines, its library and file in two fields.
  kwQualifiedNameComponent* bindReference(kwTextControl*& libraryField, kwTextControl*& fileField) {
    loadCorpus("pf/ORDDTL.dds", kPhysical);
    libraryField = new kwTextControl(&canvas, 1, 1);
    fileField = new kwTextControl(&canvas, 2, 1);
    keywordNode = std::make_unique<KeywordNode>(keyword(file, static_cast<tokens>(TK_PF_REF)));
    auto* libraryGui = new KindGui(nullptr, libraryField, 14);
    auto* fileGui = new KindGui(nullptr, fileField, 14);
    auto* name = new kwQualifiedNameComponent(keywordNode.get(), static_cast<par_type>(31));
    name->addGuis(libraryGui, fileGui);
    component.reset(name);
    name->place();
    name->load(nullptr);
    return name;
  }
  void reverify(uint8_t kind) {
    const std::string written = source();
    component.reset();
    keywordNode.reset();
    loadText(written, kind);
  }

  IFrameWindow frame{IString("kit"), 0x15a0};
  IMultiCellCanvas canvas{0x15a1, &frame, &frame};
  std::unique_ptr<KeywordNode> keywordNode;
  std::unique_ptr<pngComponent> component;
  KindGui* gui = nullptr;
};

TEST_F(SubComponentTest, BorderColourAndAttributesAreWrittenAsTheirSubParameters) {
  loadCorpus("dspf/CONFIRM.dds", kDisplay);
  ND_Keyword* border = keyword(record("CNFDLT"), TK_WDWBORDER);
  auto* colour = bind<kwColorSubParmComponent>(border, kwPosition{1});
  auto* list = new kwColorList(&canvas, 1, 1);
  attach(colour, new KindGui(colour, list, PAR_SPECIAL_VALUE));
  EXPECT_EQ(list->selectionValue(), 264);  // RED as the border shows it
  list->selectValue(268);                  // BLU
  colour->commitGui(0, gui);
  EXPECT_NE(linesWith(joinedSource(), "WDWBORDER((*COLOR BLU) (*DSPATR RI))"), "") << joinedSource();

  auto* attributes = bind<kwDspatrSubParmComponent>(border, kwPosition{1});
  auto* bits = new kwSpinControl(&canvas, 0, 0x7fff, 1, 3);
  attach(attributes, new KindGui(attributes, bits, 12));
  const unsigned short ri = KeywordNode(border).dspatrSubParm();
  ASSERT_NE(ri, 0);
  EXPECT_EQ(bits->valueAsInteger(), ri);
  const unsigned short hi = KeywordNode::mapDspAtr(static_cast<tokens>(TK_VAL_HI));
  bits->spin()->spinTo(static_cast<long>(ri | hi));
  attributes->commitGui(0, gui);
  EXPECT_EQ(KeywordNode(border).dspatrSubParm(), ri | hi);
  const std::string line = linesWith(joinedSource(), "WDWBORDER((*COLOR BLU)");
  EXPECT_NE(line.find("*DSPATR"), std::string::npos) << line;
  EXPECT_NE(line.find("HI"), std::string::npos) << line;
  EXPECT_NE(line.find("RI"), std::string::npos) << line;
  reverify(kDisplay);
}

TEST_F(SubComponentTest, BorderCharactersAreATextUnderTheCharToken) {
  loadCorpus("dspf/CONFIRM.dds", kDisplay);
  auto* chars = bind<kwTokenSubTextComponent>(keyword(record("CNFEXIT"), TK_WDWBORDER), static_cast<par_type>(6));
  auto* text = new kwTextControl(&canvas, 1, 1);
  attach(chars, new KindGui(chars, text, 6, new kwQuoteConverter(1)));
  EXPECT_STREQ(text->valueAsText().c_str(), "........");
  text->entry()->setText("++++++++");
  chars->commitGui(0, gui);
  EXPECT_NE(linesWith(joinedSource(), "WDWBORDER((*CHAR '++++++++'))"), "") << joinedSource();
  // Off: the *CHAR parameter goes once; off again changes nothing.
  chars->setActive(0, 0);
  EXPECT_EQ(keywordNode->findParameter(static_cast<tokens>(372)), nullptr);
  EXPECT_EQ(linesWith(source(), "*CHAR"), "");
  chars->setActive(0, 0);
  chars->setActive(1, 0);
  ND_Parm* back = keywordNode->findParameter(static_cast<tokens>(372));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(parameterText(back->subParms), "'++++++++'");
}

TEST_F(SubComponentTest, TheOperatorOfAComparisonIsReplacedAndItsValueKept) {
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  auto* op = bind<kwRelOperComponent>(keyword(field("HEADER", "DISCNT"), TK_COMP));
  auto* list = new kwRelationalOperatorList(&canvas, 1, 1);
  attach(op, new KindGui(op, list, 13));
  EXPECT_EQ(list->selectionValue(), 6);  // LE
  list->selectValue(7);  // GE
  op->commitGui(0, gui);
  EXPECT_NE(linesWith(source(), "COMP(GE 50.00)"), "") << source();
  reverify(kDisplay);
}

TEST_F(SubComponentTest, ANumberUnderATokenIsCreatedWithItsSwitchAndDeletedOnce) {
  loadCorpus("prtf/PACKSLP.dds", kPrinter);
  ND_Keyword* font = keyword(field("PSHDR", "PSORD"), TK_PRTF_FONT);
  const tokens pointSize = static_cast<tokens>(591);
  auto* points = bind<kwTokenSubNumberComponent>(font, pointSize, static_cast<par_type>(12));
  auto* spin = new kwSpinControl(&canvas, 1, 999, 1, 1);
  points->setActive(0, 1);  // shown off, nothing written yet
  attach(points, new KindGui(points, spin, 12));
  spin->spin()->spinTo(10);
  ChangeLog heard;
  KeywordNode watched(font, &heard);
  points->setActive(1, 0);
  ND_Parm* size = KeywordNode(font).findParameter(pointSize);
  ASSERT_NE(size, nullptr);
  ASSERT_NE(size->subParms, nullptr);
  EXPECT_EQ(size->subParms->parmValue.num16, 10);
  spin->spin()->spinTo(12);
  points->commitGui(0, gui);
  EXPECT_EQ(size->subParms->parmValue.num16, 12);
  // Off deletes the token's parameter once; off again does nothing.
  heard.changes.clear();
  points->setActive(0, 0);
  points->setActive(0, 0);
  EXPECT_EQ(KeywordNode(font).findParameter(pointSize), nullptr);
  EXPECT_EQ(heard.ids(), std::vector<unsigned>{1072});
  EXPECT_NE(linesWith(source(), "FONT(222)"), "") << source();
}

TEST_F(SubComponentTest, AStoredTokenReplacesTheTextOfAnotherKind) {
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  ND_Keyword* errmsg = keyword(field("HEADER", "CUSTNO"), TK_ERRMSG);
  auto* either = bind<kwTokenOrTextComponent>(errmsg, kwPosition{1});
  auto* number = new kwSpinControl(&canvas, 0, 999, 1, 1);
  attach(either, new KindGui(either, number, PAR_SPECIAL_VALUE));
  number->spin()->spinTo(301);
  either->commitGui(0, gui);
  ND_Parm* first = keywordNode->findParameter(static_cast<unsigned short>(1));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->parmType, PAR_SPECIAL_VALUE);
  EXPECT_EQ(first->parmValue.token, 301);
  EXPECT_EQ(QryParmIsText(first), 0);
  // One parameter in its place: the text went, the indicator stayed.
  ASSERT_NE(first->next, nullptr);
  EXPECT_EQ(first->next->next, nullptr);
}

TEST_F(SubComponentTest, AQualifiedFileNameIsEditedInTwoFields) {
  kwTextControl *libraryField = nullptr, *fileField = nullptr;
  kwQualifiedNameComponent* name = bindReference(libraryField, fileField);
  EXPECT_STREQ(libraryField->valueAsText().c_str(), "");
  EXPECT_STREQ(fileField->valueAsText().c_str(), "FLDREF");
  libraryField->entry()->setText("SALESLIB");
  name->commitGui(0, name->guis()[0]);
  EXPECT_NE(linesWith(source(), "REF(SALESLIB/FLDREF)"), "") << source();
  name->load(nullptr);
  EXPECT_STREQ(libraryField->valueAsText().c_str(), "SALESLIB");
  struct Row { const char* library; const char* file; const char* qualified; } rows[] = {
      {"&", "ORDHDR", "ORDHDR"}, {"", "ORDHDR", "ORDHDR"}, {"QGPL", "ORDHDR", "QGPL/ORDHDR"}};
  for (const Row& r : rows) {
    IString out;
    kwQualifiedNameComponent::qualifiedName(out, r.library, r.file);
    EXPECT_STREQ(out.c_str(), r.qualified);
  }
  // The file field's limit; 10 while it has none.
  EXPECT_EQ(name->maxFileNameLength(), 10);
  fileField->setMaxCharacters(8);
  EXPECT_EQ(name->maxFileNameLength(), 8);
  // The regenerated source names a library this machine has not got; the
  // reference is checked by the host, so the verifier is not run here.
}

// The page's part that passes a browser's choice on to the components
// that take it over, as a keyword component group does.
struct BrowserOwner : pngComponent {
  BrowserOwner() : pngComponent(nullptr) {}
  pngComponent* takesOver = nullptr;
  int stores = 0;
  int store(pngGui* gui) override {
    ++stores;
    return takesOver ? takesOver->handlesGui(gui) : 0;
  }
  void load(pngGui*) override {}
  MNotifier::ChangeId changeId() override { return 1072; }
  void setActive(int, int) override {}
};

TEST_F(SubComponentTest, AFileChosenInTheBrowserFillsBothFieldsAndIsWritten) {
  kwTextControl *libraryField = nullptr, *fileField = nullptr;
  kwQualifiedNameComponent* name = bindReference(libraryField, fileField);

  BrowserOwner owner;
  owner.takesOver = name;
  auto* button = new kwPushButton("Browse...", &canvas, 3, 1);
  auto* browser = new dbBrowser(&owner, 4, button);
  owner.add(browser);
  owner.place();
  std::string answer;
  int asked = 0;
  // No server configured: the button stays disabled.
  dbBrowser::setHostServices({[] { return 0u; }, nullptr});
  browser->setEnabled(0);
  browser->setEnabled(1);
  EXPECT_FALSE(button->control()->isEnabled());
  // The stand-in host: one server, a dialog that answers what the test says.
  dbBrowser::setHostServices({[] { return 1u; }, [&](int mode, IWindow*) {
                                ++asked;
                                EXPECT_EQ(mode, 4);
                                return IString(answer);
                              }});
  browser->setEnabled(1);
  ASSERT_TRUE(button->control()->isEnabled());
  answer = "";  // cancelled
  static_cast<IPushButton*>(button->control())->click();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(owner.stores, 0);
  EXPECT_NE(linesWith(source(), "REF(FLDREF)"), "") << source();
  answer = "<S2>SALESLIB/ITEMREF/ITEMR/ITMNO";
  static_cast<IPushButton*>(button->control())->click();
  EXPECT_STREQ(browser->qualifiedFileName.c_str(), "SALESLIB/ITEMREF");
  EXPECT_STREQ(browser->recordName.c_str(), "ITEMR");
  EXPECT_STREQ(browser->fieldName.c_str(), "ITMNO");
  EXPECT_STREQ(libraryField->valueAsText().c_str(), "SALESLIB");
  EXPECT_STREQ(fileField->valueAsText().c_str(), "ITEMREF");
  EXPECT_NE(linesWith(source(), "REF(SALESLIB/ITEMREF)"), "") << source();
  // A choice without record and field leaves those parts empty.
  answer = "<S2>QGPL/FLDREF";
  static_cast<IPushButton*>(button->control())->click();
  EXPECT_STREQ(browser->recordName.c_str(), "");
  EXPECT_STREQ(browser->fieldName.c_str(), "");
  EXPECT_NE(linesWith(source(), "REF(QGPL/FLDREF)"), "") << source();
  dbBrowser::setHostServices({});
  owner.takesOver = nullptr;
}

}  // namespace
