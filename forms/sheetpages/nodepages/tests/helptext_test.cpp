// The help text page over a realistic display file with panel-group help:
// the specification's keyword is read into the entries of its kind,
// switching the kind deletes the old keyword and brings it back with its
// values, typed values and the HLPBDY switch reach the source.
#include <gtest/gtest.h>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/formshell/settings.h"
#include "forms/sheetpages/nodepages/helptext.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"
#include "forms/sheetpages/nodepages/tests/pagechecks.h"

namespace {


class HelpPageTest : public DesignTest {
 protected:
  void SetUp() override {
    loadCorpus("dspf/EMPINQ.dds", kDisplay);
    Settings::setDefaultHLPRCDFile("HLPFILE");
    Settings::setDefaultHLPRCDLibrary("");
    help = std::make_unique<HelpNode>(record("EMPSCR")->recHelps, &log);
    page = std::make_unique<HelpTextPage>(&frame, help.get());
    page->refreshPage(1025, nullptr);
  }
  void TearDown() override {
    page.reset();
    help.reset();
    DesignTest::TearDown();
  }
  // The statement of the first help specification of EMPSCR.
  std::string firstHelp() {
    const std::string text = source();
    const size_t at = text.find("     A          H", text.find("R EMPSCR"));
    return text.substr(at, text.find("     A          H", at + 5) - at);
  }
  ChangeLog log;
  IFrameWindow frame{IString("Help"), 0x1590};
  std::unique_ptr<HelpNode> help;
  std::unique_ptr<HelpTextPage> page;
};

TEST_F(HelpPageTest, TheKeywordOfTheKindIsShown) {
  EXPECT_EQ(page->kindIndex(), 2);
  EXPECT_EQ(page->kindList().selection(), 2u);
  EXPECT_STREQ(page->nameEntry().text().c_str(), "EMPNO");
  EXPECT_STREQ(page->objectEntry().text().c_str(), "EMPHLP");
  EXPECT_STREQ(page->containerEntry().text().c_str(), "");
  EXPECT_FALSE(page->bodyBox().isSelected());
  struct Row {
    signed char index;
    int type;
    tokens keyword;
  } rows[] = {{0, 1, TK_HLPRCD}, {1, 2, TK_HLPDOC}, {2, 3, TK_HLPPNLGRP}, {-1, 0, static_cast<tokens>(228)}};
  for (const Row& r : rows) {
    EXPECT_EQ(helpTypeFromIndex(r.index), r.type);
    EXPECT_EQ(helpKeywordFromIndex(r.index), r.keyword);
  }
}

TEST_F(HelpPageTest, SwitchingTheKindAndBackKeepsTheValuesTyped) {
  page->kindList().select(0);  // record help, with the default file
  EXPECT_EQ(firstHelp().find("HLPPNLGRP"), std::string::npos) << firstHelp();
  EXPECT_NE(firstHelp().find("HLPRCD(HLPFILE)"), std::string::npos) << firstHelp();
  EXPECT_STREQ(page->objectEntry().text().c_str(), "HLPFILE");

  page->nameEntry().setText("EMPHELP");
  page->containerEntry().setText("HLPLIB");
  EXPECT_NE(firstHelp().find("HLPRCD(EMPHELP HLPLIB/HLPFILE)"), std::string::npos) << firstHelp();

  page->kindList().select(2);  // back: the panel group comes back as it was
  EXPECT_NE(firstHelp().find("HLPPNLGRP(EMPNO EMPHLP)"), std::string::npos) << firstHelp();
  EXPECT_EQ(firstHelp().find("HLPRCD"), std::string::npos) << firstHelp();
  page->kindList().select(0);  // and the record help with what was typed
  EXPECT_NE(firstHelp().find("HLPRCD(EMPHELP HLPLIB/HLPFILE)"), std::string::npos) << firstHelp();

  const size_t changes = log.changes.size();
  page->kindList().select(0);  // the kind shown already: nothing
  EXPECT_EQ(log.changes.size(), changes);
}

// The file and library are names (upper-cased unless quoted); the record's
// file emptied takes the qualified name away, a library typed then writes
// nothing, and the same text again writes nothing.
TEST_F(HelpPageTest, TheFileAndLibraryAreWrittenAsNamesOnlyWhenChanged) {
  page->kindList().select(0);
  page->nameEntry().setText("EMPHELP");
  page->objectEntry().setText("hlpfile2");
  page->containerEntry().setText("hlplib");
  EXPECT_NE(firstHelp().find("HLPRCD(EMPHELP HLPLIB/HLPFILE2)"), std::string::npos) << firstHelp();
  const size_t changes = log.changes.size();
  page->containerEntry().setText("HLPLIB");
  EXPECT_EQ(log.changes.size(), changes) << "the same library again";
  page->objectEntry().setText("");
  EXPECT_NE(firstHelp().find("HLPRCD(EMPHELP)"), std::string::npos) << firstHelp();
  page->containerEntry().setText("OTHERLIB");
  EXPECT_NE(firstHelp().find("HLPRCD(EMPHELP)"), std::string::npos) << firstHelp();
  EXPECT_EQ(firstHelp().find("OTHERLIB"), std::string::npos) << firstHelp();
  page->objectEntry().setText("\"quoted\"");
  EXPECT_NE(firstHelp().find("HLPRCD(EMPHELP OTHERLIB/\"quoted\")"), std::string::npos) << firstHelp();
}

TEST_F(HelpPageTest, TheOptionsAreKeywordsOfTheSpecification) {
  page->bodyBox().click();
  EXPECT_NE(firstHelp().find("HLPBDY"), std::string::npos) << firstHelp();
  page->bodyBox().click();
  EXPECT_EQ(firstHelp().find("HLPBDY"), std::string::npos) << firstHelp();
  page->excludedBox().click();
  EXPECT_NE(firstHelp().find("HLPEXCLD"), std::string::npos) << firstHelp();

  expectShownWhole(frame, page.get(), ISize(420, 260),
                   {&page->kindList(), &page->nameEntry(), &page->excludedBox()}, "helptext.png");
}

}  // namespace

namespace {

// Each kind's entries, top to bottom the container, the object and the
// name, take that kind's lengths: a document's folder a path of 65, a
// panel group's help module a quoted name of 32; another type keeps them.
TEST_F(HelpPageTest, EachKindLimitsItsEntriesToItsNamesLengths) {
  struct Row {
    unsigned long kind;
    unsigned long container, object, name;
    const char* containerLabel;
  } rows[] = {{0, 10, 10, 10, "Library:"}, {1, 65, 14, 12, "Folder:"}, {2, 10, 10, 34, "Library:"}};
  frame.setClient(page.get());
  frame.sizeTo(ISize(460, 300));
  frame.show();
  for (const Row& r : rows) {
    page->kindList().select(r.kind);
    EXPECT_EQ(page->containerEntry().limit(), r.container) << r.kind;
    EXPECT_EQ(page->objectEntry().limit(), r.object) << r.kind;
    EXPECT_EQ(page->nameEntry().limit(), r.name) << r.kind;
    const auto* label = dynamic_cast<IStaticText*>(page->windowWithId(815));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->text().c_str(), r.containerLabel) << r.kind;
  }
  EXPECT_LT(page->containerEntry().position().y(), page->objectEntry().position().y());
  EXPECT_LT(page->objectEntry().position().y(), page->nameEntry().position().y());
  page->setHelpType(0);
  EXPECT_EQ(page->nameEntry().limit(), 34u);
  EXPECT_STREQ(page->nameEntry().text().c_str(), "EMPNO");
}

// The indicators button (window 338, with its picture) stands beside the
// third entry, on its row, not beside the kind.
TEST_F(HelpPageTest, TheIndicatorsButtonStandsBesideTheThirdEntry) {
  IPushButton& button = page->indicatorsButton();
  EXPECT_EQ(button.id(), 338u);
  EXPECT_TRUE(button.hasBitmap());
  expectShownWhole(frame, page.get(), ISize(560, 320), {&page->nameEntry(), &button}, "helptext_layout.png");
  const IRectangle entry = page->nameEntry().rect(), at = button.rect();
  EXPECT_GE(at.minX(), entry.maxX());
  EXPECT_LT(at.minY(), entry.maxY());
  EXPECT_GT(at.maxY(), entry.minY());
  EXPECT_GT(at.minY(), page->kindList().rect().maxY());
}

}  // namespace
