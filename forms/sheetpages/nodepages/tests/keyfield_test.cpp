// The key field page over a realistic physical file: the sign list offers
// what the field's type allows, the sign switch and list write exactly one
// sign keyword, the sequence and NOALTSEQ switches write theirs, and
// changes of other keywords leave the page alone.
#include <gtest/gtest.h>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/sheetpages/kit/selectors.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/nodepages/keyfield.h"
#include "forms/sheetpages/props/keywordswitch.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"
#include "forms/sheetpages/nodepages/tests/pagechecks.h"

namespace {


class KeyPageTest : public DesignTest {
 protected:
  void TearDown() override {
    page.reset();
    node.reset();
    DesignTest::TearDown();
  }
  void open(const char* fieldName) {
    page.reset();
    node = std::make_unique<FieldNode>(field("ORDHREC", fieldName));
    page = std::make_unique<KeyFieldPage>(&frame, node.get());
    page->placeGuis();
    page->refreshPage(1025, nullptr);
  }
  // The source line of the key field.
  std::string keyLine(const char* name) { return linesWith(source(), std::string("K ") + name); }

  IFrameWindow frame{IString("Key"), 0x1570};
  std::unique_ptr<FieldNode> node;
  std::unique_ptr<KeyFieldPage> page;
};

TEST_F(KeyPageTest, TheSignListOffersWhatTheTypeAllows) {
  struct Row {
    const char* corpus;
    const char* field;
    std::vector<std::string> offered;
  } rows[] = {{"pf/ITEMMAST.dds", "ITMNBR", {"Digit", "Unsigned", "Zone"}},  // character
              {"pf/SLSHIST.dds", "SHYEAR", {"Absolute value", "Digit", "Signed", "Unsigned", "Zone"}},  // zoned
              {"pf/ORDHDR.dds", "OHCUS", {"Absolute value", "Signed", "Unsigned"}}};  // packed
  for (const Row& r : rows) {
    page.reset();
    node.reset();
    loadCorpus(r.corpus, kPhysical);
    node = std::make_unique<FieldNode>(QryFldPtr(static_cast<ND_Record*>(QryFirst(file, NT_RECORD)), r.field));
    page = std::make_unique<KeyFieldPage>(&frame, node.get());
    page->placeGuis();
    page->refreshPage(1025, nullptr);
    EXPECT_EQ(items(page->signList()), r.offered) << r.field;
    EXPECT_FALSE(page->signBox().isSelected());
    EXPECT_FALSE(page->signList().isEnabled());
  }
}

TEST_F(KeyPageTest, TheSignSwitchAndListWriteOneSignKeyword) {
  loadCorpus("pf/ORDHDR.dds", kPhysical);
  open("OHCUS");
  page->signBox().click();  // no sign yet: UNSIGNED
  EXPECT_NE(keyLine("OHCUS").find("UNSIGNED"), std::string::npos) << source();
  EXPECT_TRUE(page->signList().isEnabled());
  EXPECT_STREQ(page->signList().itemText(page->signList().selection()).c_str(), "Unsigned");

  page->signList().select(0);  // ABSVAL takes its place
  EXPECT_NE(keyLine("OHCUS").find("ABSVAL"), std::string::npos) << source();
  EXPECT_EQ(keyLine("OHCUS").find("UNSIGNED"), std::string::npos) << source();

  page->signBox().click();  // cleared: no sign keyword
  EXPECT_EQ(keyLine("OHCUS").find("ABSVAL"), std::string::npos) << source();
  EXPECT_FALSE(page->signList().isEnabled());

  // A page opened again shows what the key carries.
  page->signBox().click();
  open("OHCUS");
  EXPECT_TRUE(page->signBox().isSelected());
  EXPECT_STREQ(page->signList().itemText(page->signList().selection()).c_str(), "Absolute value");
}

TEST_F(KeyPageTest, TheSequenceAndAlternateSequenceSwitchesWriteTheirKeywords) {
  loadCorpus("pf/ORDHDR.dds", kPhysical);
  open("OHORD");
  kwKeywordSelector* sequence = page->sequenceSelector();
  ASSERT_TRUE(sequence->selectorWidget()->isSelected());  // DESCEND stands in the source
  auto* ascending = static_cast<kwRadioButton*>(sequence->items()[1]);
  ascending->button()->click();
  EXPECT_EQ(keyLine("OHORD").find("DESCEND"), std::string::npos) << source();
  static_cast<kwRadioButton*>(sequence->selectorWidget())->button()->click();
  EXPECT_NE(keyLine("OHORD").find("DESCEND"), std::string::npos) << source();

  auto* noAltSeq = static_cast<kwCheckBox*>(page->alternateSequenceSelector()->selectorWidget());
  EXPECT_FALSE(noAltSeq->isSelected());
  noAltSeq->box()->click();
  // The key's second keyword stands on the line after it.
  const std::string text = source();
  EXPECT_NE(text.find("NOALTSEQ", text.find("K OHORD")), std::string::npos) << text;
  noAltSeq->box()->click();
  EXPECT_EQ(source().find("NOALTSEQ"), std::string::npos) << source();
}

TEST_F(KeyPageTest, ThePageShowsWholeInItsCanvas) {
  loadCorpus("pf/ORDHDR.dds", kPhysical);
  open("OHORD");
  expectShownWhole(frame, page.get(), ISize(420, 300), {&page->signBox(), &page->signList()}, "keyfield.png");
}

}  // namespace
