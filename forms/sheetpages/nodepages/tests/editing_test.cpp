// The editing page over realistic display and printer files: edit codes
// with modifiers, edit words and edit masks are shown from the source,
// changed as a user changes them and written into it (which verifies
// again); an empty edit word or a mask of the wrong length writes nothing.
#include <gtest/gtest.h>

#include "forms/formmodel/tests/designfixture.h"
#include "forms/formmodel/tests/filekinds.h"
#include "forms/formshell/formshell.h"
#include "forms/sheetpages/nodepages/editing.h"
#include "forms/sheetpages/nodepages/tests/pagechecks.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"

namespace {

using P = FieldEditPage;

class EditingTest : public DesignTest {
 protected:
  void TearDown() override {
    page.reset();
    node.reset();
    DesignTest::TearDown();
  }
  void open(const char* corpus, uint8_t kind, const char* recordName, const char* fieldName) {
    loadCorpus(corpus, kind);
    show(recordName, fieldName);
  }
  void show(const char* recordName, const char* fieldName) {
    page.reset();
    node = std::make_unique<FieldNode>(field(recordName, fieldName), &log);
    page = std::make_unique<FieldEditPage>(&frame, node.get());
    page->refreshPage(1025, nullptr);
  }
  // The field's statement and the keyword lines that follow it.
  std::string fieldLines(const char* name) {
    const std::string text = source();
    const size_t start = text.find(std::string(" ") + name + " ");
    const std::string continued = "\n     A" + std::string(38, ' ');
    size_t end = text.find('\n', start);
    while (end != std::string::npos && text.compare(end, continued.size(), continued) == 0) end = text.find('\n', end + 1);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }
  ChangeLog log;
  IFrameWindow frame{IString("Editing"), 0x15d0};
  std::unique_ptr<FieldNode> node;
  std::unique_ptr<FieldEditPage> page;
};

TEST_F(EditingTest, CodesWordsAndMasksAreShown) {
  open("dspf/ACCTBAL.dds", kDisplay, "ACCTDTL", "PSTDUE");  // EDTCDE(K $), output
  EXPECT_TRUE(page->choice(P::editCodeId).isSelected());
  EXPECT_EQ(page->table().currentCode(), 'K');
  EXPECT_EQ(page->modifier().selection(), 1u);
  EXPECT_TRUE(page->modifier().isEnabled());
  EXPECT_TRUE(page->wordEntry().isReadOnly() && page->wordEntry().isEnabled());
  ASSERT_NE(page->maskSwitch(), nullptr);
  EXPECT_FALSE(page->maskSwitch()->isEnabled());  // output only
  EXPECT_EQ(items(page->modifier()), (std::vector<std::string>{" ", "$", "*"}));

  show("ACCTDTL", "PHONE");  // EDTWRD('(   )   -    ') EDTMSK('&   &   &    '), both
  EXPECT_TRUE(page->choice(P::editWordId).isSelected());
  EXPECT_STREQ(page->wordEntry().text().c_str(), "'(   )   -    '");
  EXPECT_TRUE(page->maskSwitch()->isSelected());
  EXPECT_STREQ(page->maskEntry()->text().c_str(), "'&   &   &    '");
  EXPECT_TRUE(page->maskEntry()->isEnabled());
  // The mask built from the edit word is the one the source has.
  EXPECT_STREQ(page->editMaskText().c_str(), "&   &   &    ");

  open("prtf/ARAGING.dds", kPrinter, "AGDTL", "ACURR");
  EXPECT_EQ(page->maskSwitch(), nullptr);
  EXPECT_EQ(page->maskEntry(), nullptr);
}

TEST_F(EditingTest, TheTablesOfCodesAndSamplesHold) {
  struct Modifier {
    char code;
    bool takes;
  } modifiers[] = {{'1', true}, {'4', true}, {'A', true}, {'D', true}, {'J', true}, {'Q', true},
                   {'5', false}, {'9', false}, {'W', false}, {'Z', false}, {' ', false}};
  for (const Modifier& m : modifiers) EXPECT_EQ(editCodeTakesModifier(m.code), m.takes) << m.code;
  IFrameWindow codes{IString("Codes"), 0x15d0};
  EditCodeTable table(&codes, &codes);
  EXPECT_EQ(table.rows().size(), 25u);
  struct Sample {
    unsigned length, decimals;
    const char* text;
  } samples[] = {{5, 2, "'   .  '"}, {4, 0, "'    '"}, {3, 3, "'.   '"}};
  for (const Sample& s : samples) EXPECT_STREQ(FieldEditPage::sampleEditWord(s.length, s.decimals).c_str(), s.text);
  struct Word {
    const char* typed;
    const char* word;
  } words[] = {{"  '  /  /  '  ", "  /  /  "}, {"'0  -  -    '", "0  -  -    "}, {"   ", ""}, {"  -  ", "-"}};
  for (const Word& w : words) EXPECT_EQ(FieldEditPage::editWordOf(IString(w.typed)), w.word) << w.typed;
  // An apostrophe in the body would end the literal early unless doubled.
  struct Body {
    const char* typed;
    const char* held;
  } bodies[] = {{"   o'clock", "   o''clock"}, {"   o''clock", "   o''clock"}, {"'", "''"}, {"'''", "''''"},
                {"   ,   ", "   ,   "}};
  for (const Body& b : bodies) EXPECT_EQ(FieldEditPage::literalBody(b.typed), b.held) << b.typed;
}

TEST_F(EditingTest, AnApostropheTypedInAnEditWordIsWrittenDoubled) {
  open("dspf/ACCTBAL.dds", kDisplay, "ACCTDTL", "CRDLIM");  // 9Y 0B EDTCDE(1)
  page->wordEntry().setText(IString("'   ,   ,   o'clock'"));
  page->choice(P::editWordId).click();
  EXPECT_NE(fieldLines("CRDLIM").find("EDTWRD('   ,   ,   o''clock')"), std::string::npos) << fieldLines("CRDLIM");
  const std::string written = source();
  page.reset();
  node.reset();
  loadText(written, kDisplay);  // verifies with no error
}

// Without a mask the entry offers the one the editing gives, so the box
// alone writes it; a new edit word then brings its own mask.
TEST_F(EditingTest, TheMaskFollowsTheEditingWithoutTyping) {
  open("dspf/ACCTBAL.dds", kDisplay, "ACCTDTL", "CRDLIM");  // 9Y 0B EDTCDE(1)
  const std::string offered = page->maskEntry()->text().c_str();
  EXPECT_EQ(offered, "'" + std::string(page->editMaskText().c_str()) + "'");
  EXPECT_NE(offered.find('&'), std::string::npos) << offered;
  page->maskSwitch()->click();
  EXPECT_NE(fieldLines("CRDLIM").find("EDTMSK(" + offered + ")"), std::string::npos) << fieldLines("CRDLIM");
  page->wordEntry().setText(IString("'  /   /    '"));
  page->choice(P::editWordId).click();
  EXPECT_NE(fieldLines("CRDLIM").find("EDTMSK('  &   &    ')"), std::string::npos) << fieldLines("CRDLIM");
  EXPECT_STREQ(page->maskEntry()->text().c_str(), "'  &   &    '");
  page->wordEntry().setText(IString("'   -     '"));
  leave(page->wordEntry());
  EXPECT_NE(fieldLines("CRDLIM").find("EDTMSK('   &     ')"), std::string::npos) << fieldLines("CRDLIM");
}

TEST_F(EditingTest, ACodeAModifierAWordAndAMaskAreWrittenAndTheSourceVerifies) {
  open("dspf/ACCTBAL.dds", kDisplay, "ACCTDTL", "CRDLIM");  // 9Y 0B EDTCDE(1)
  // The user picks code A in the table.
  IContainerObject* codeA = page->table().childrenOf(nullptr)[0];
  page->table().setCursor(codeA);
  page->table().deselectAll();
  page->table().setSelected(codeA);
  EXPECT_NE(fieldLines("CRDLIM").find("EDTCDE(A)"), std::string::npos) << fieldLines("CRDLIM");
  page->modifier().select(2);
  EXPECT_NE(fieldLines("CRDLIM").find("EDTCDE(A *)"), std::string::npos) << fieldLines("CRDLIM");

  // An empty edit word, or one without its apostrophes, is refused and the
  // code stays.
  for (const char* refused : {"   ", "   ,   , 0 "}) {
    page->wordEntry().setText(IString(refused));
    page->choice(P::editWordId).click();
    EXPECT_NE(fieldLines("CRDLIM").find("EDTCDE(A *)"), std::string::npos) << refused << fieldLines("CRDLIM");
    page->choice(P::editCodeId).click();
  }
  page->choice(P::editWordId).click();
  page->wordEntry().setText(IString("'   ,   , 0 '"));
  leave(page->wordEntry());
  EXPECT_NE(fieldLines("CRDLIM").find("EDTWRD('   ,   , 0 ')"), std::string::npos) << fieldLines("CRDLIM");
  EXPECT_EQ(fieldLines("CRDLIM").find("EDTCDE"), std::string::npos) << fieldLines("CRDLIM");

  // The mask: one character short is refused; the switch builds it.
  page->maskEntry()->setText(IString("'x'"));
  page->maskSwitch()->click();
  EXPECT_NE(fieldLines("CRDLIM").find("EDTMSK('   &   &   ')"), std::string::npos) << fieldLines("CRDLIM");
  page->maskEntry()->setText(IString("'   &   &  '"));
  leave(*page->maskEntry());
  EXPECT_NE(fieldLines("CRDLIM").find("EDTMSK('   &   &   ')"), std::string::npos) << fieldLines("CRDLIM");
  page->maskEntry()->setText(IString("'&  &       '"));
  leave(*page->maskEntry());
  EXPECT_NE(fieldLines("CRDLIM").find("EDTMSK('&  &       ')"), std::string::npos) << fieldLines("CRDLIM");

  expectShownWhole(frame, page.get(), ISize(560, 420),
                   {&page->wordEntry(), &page->table(), &page->modifier(), page->maskEntry(), &page->example()},
                   "editing.png");
  const std::string written = source();

  // No editing takes every editing keyword away.
  page->choice(P::noEditingId).click();
  const std::string plain = fieldLines("CRDLIM");
  for (const char* gone : {"EDTCDE", "EDTWRD", "EDTMSK"}) EXPECT_EQ(plain.find(gone), std::string::npos) << plain;
  EXPECT_TRUE(page->wordEntry().isReadOnly() && page->wordEntry().isEnabled());
  EXPECT_FALSE(page->maskEntry()->isEnabled());

  page.reset();
  node.reset();
  loadText(written, kDisplay);
  FieldNode reread(field("ACCTDTL", "CRDLIM"));
  EXPECT_NE(reread.findKeyword(TK_EDTWRD), nullptr);
  EXPECT_NE(reread.findKeyword(TK_EDTMSK), nullptr);
}

}  // namespace
