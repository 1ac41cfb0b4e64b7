// The FONT and CHRSIZ pages over a realistic printer file: the identifier's
// kind chosen by its buttons (the old kind's parameter goes, *VECTOR takes
// the point size out), the point size checked and written with its word,
// the CHRSIZ factors checked and written at their places; the page shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/formmodel/tests/filekinds.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/fontpages.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"

namespace {

// Each test binds one page to one keyword node. A typed value goes through commit() to the GUI
// that owns the entry, from there into the keyword, and is read back from the source; refusals
// arrive as codes in shown.
class FontPagesTest : public DesignTest {
 protected:
  void SetUp() override {
    std::ifstream in(std::string(DDS_CORPUS) + "/prtf/PACKSLP.dds");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The 9 characters of FONT(222) give way to a form with a point size, so there is a parameter
    // to load and edit. Should the corpus file lose that text, find() returns npos and replace()
    // throws.
    text.replace(text.find("FONT(222)"), 9, "FONT(222 (*POINTSIZE 10))");
    loadText(text, kPrinter);
    // The sink is set on the class and captures this fixture, so TearDown has to take it away
    // again before the fixture is gone.
    pngGui::setMessageSink([this](unsigned code, const std::vector<IString>&) { shown.push_back(code); });
  }
  void TearDown() override {
    // The page was built on the pointer keywordNode owns, so the page goes first.
    page.reset();
    keywordNode.reset();
    pngGui::setMessageSink(nullptr);
    DesignTest::TearDown();
  }
  // The keyword of the first field in the record that has it.
  ND_Keyword* keywordOf(const char* recordName, tokens token) {
    // Fields are tried in file order; the result is null when no field of the record has the
    // keyword.
    for (void* f = QryFirst(record(recordName), NT_FIELD); f; f = QryNxt(f))
      if (ND_Keyword* kw = QryKwdForEdit(f, token, 0, nullptr)) return kw;
    return nullptr;
  }
  // Setting the entry's text is followed by an explicit changed() on the GUI whose items include
  // the control. A control that no registered GUI lists would keep its text without being
  // committed.
  void commit(kwTextControl* field, const char* text) {
    field->entry()->setText(text);
    for (pngComponent* c : page->registeredComponents())
      for (pngGui* g : c->guis())
        if (std::find(g->items().begin(), g->items().end(), field) != g->items().end()) g->changed(field, 1);
  }
  std::string line(const char* what) { return linesWith(source(), what); }

  IFrameWindow frame{IString("Keyword"), 0x1610};
  std::unique_ptr<KeywordNode> keywordNode;
  std::unique_ptr<KeywordWidgetPage> page;
  // Codes pile up over a test, so a check either clears the list first or looks at the last one.
  std::vector<unsigned> shown;
};

TEST_F(FontPagesTest, TheFontIdentifierKindAndThePointSizeAreWritten) {
  keywordNode = std::make_unique<KeywordNode>(keyword(field("PSHDR", "PSORD"), TK_PRTF_FONT));
  auto* font = new FONT_KeywordPage(&frame, keywordNode.get());
  page.reset(font);
  page->placeGuis();
  page->refreshPage(1025, nullptr);
  EXPECT_STREQ(font->pointSizeControl()->valueAsText().c_str(), "10");
  EXPECT_EQ(font->helpId(), 28206u);
  // The rows build on each other: 1000 and 0 are refused, so the 12.5 of the first row must still
  // be in the source, and the empty text takes the whole *POINTSIZE group out. Code 0 stands for
  // no message.
  struct Row { const char* typed; unsigned code; const char* written; } rows[] = {
      {"12.5", 0, "FONT(222 (*POINTSIZE 12.5))"}, {"1000", 24025, "FONT(222 (*POINTSIZE 12.5))"},
      {"0", 24025, "FONT(222 (*POINTSIZE 12.5))"}, {"0.1", 0, "FONT(222 (*POINTSIZE 0.1))"},
      {"", 0, "FONT(222)"}};
  for (const Row& r : rows) {
    // Without clearing, the accepted 0.1 would still see the 24025 of the refused 0 before it.
    shown.clear();
    commit(font->pointSizeControl(), r.typed);
    EXPECT_EQ(shown.empty() ? 0u : shown.back(), r.code) << r.typed;
    EXPECT_NE(line("FONT(").find(r.written), std::string::npos) << r.typed << "\n" << line("FONT(");
  }
  // *VECTOR: the identifier becomes the special value, its fields go dark.
  ASSERT_EQ(font->identifierGui()->parameterKind(), 41);
  font->identifierGui()->items()[2]->control()->setFocus();
  // The cast is unchecked and relies on the item order of the identifier GUI: item 2 is the
  // *VECTOR button, item 3 a control that is enabled for other kinds.
  static_cast<kwRadioButton*>(font->identifierGui()->items()[2])->button()->click();
  EXPECT_NE(line("FONT(").find("FONT(*VECTOR)"), std::string::npos) << line("FONT(");
  EXPECT_FALSE(font->identifierGui()->items()[3]->control()->isEnabled());
  // The text is taken while the edited design is loaded; page and node are dropped before the
  // load, as they belong to that design.
  const std::string written = source();
  page.reset();
  keywordNode.reset();
  loadText(written, kPrinter);
}

TEST_F(FontPagesTest, CharacterSizeFactorsAreCheckedAndWrittenAtTheirPlaces) {
  keywordNode = std::make_unique<KeywordNode>(keywordOf("PSHDR", TK_PRTF_CHRSIZ));
  auto* sizes = new CHRSIZ_KeywordPage(&frame, keywordNode.get());
  page.reset(sizes);
  page->placeGuis();
  page->refreshPage(1025, nullptr);
  EXPECT_STREQ(sizes->factorControl(0)->valueAsText().c_str(), "2");
  EXPECT_EQ(sizes->helpId(), 28203u);
  commit(sizes->factorControl(0), "3.5");
  commit(sizes->factorControl(1), "21");  // refused
  EXPECT_EQ(shown.back(), 24025u);
  commit(sizes->factorControl(1), "1.5");
  // The width of 3.5 and the height of 1.5 stand at their places, and the refused 21 has left
  // nothing behind.
  EXPECT_NE(line("CHRSIZ").find("CHRSIZ(3.5 1.5)"), std::string::npos) << line("CHRSIZ");
  // Both factors taken away and typed again: the width is made as the
  // keyword's parameter of kind 65, the height of kind 66.
  keywordNode->deleteParameter(static_cast<unsigned short>(2), 0);
  // Place 2 was deleted first, so place 1 still means the width here.
  keywordNode->deleteParameter(static_cast<unsigned short>(1), 0);
  page->refreshPage(1025, nullptr);
  commit(sizes->factorControl(0), "4");
  commit(sizes->factorControl(1), "5");
  std::vector<int> kinds;
  // The list is walked in keyword order, so comparing with {65, 66} checks the places as well as
  // the kinds.
  for (ND_Parm* p = static_cast<ND_Keyword*>(*keywordNode)->firstParm; p; p = p->next) kinds.push_back(p->parmType);
  EXPECT_EQ(kinds, (std::vector<int>{65, 66}));
  EXPECT_NE(line("CHRSIZ").find("CHRSIZ(4 5)"), std::string::npos) << line("CHRSIZ");
  frame.setClient(page.get());
  frame.sizeTo(ISize(360, 160));
  frame.show();
  // In a window 360 wide both entries must end inside the page and still have at least their
  // minimum width.
  for (kwTextControl* f : {sizes->factorControl(0), sizes->factorControl(1)}) {
    EXPECT_LE(f->control()->rect().maxX(), page->size().width());
    EXPECT_GE(f->control()->rect().width(), f->control()->minimumSize().width());
  }
  EXPECT_TRUE(saveWindowAsPng(frame, "kitchrsiz.png"));
  const std::string written = source();
  page.reset();
  keywordNode.reset();
  loadText(written, kPrinter);
}

}  // namespace
