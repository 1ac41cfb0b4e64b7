// The styles page over fields of realistic display files, with the
// designer's settings in a directory of the test's own: the kind decides
// the groups shown and the profile section; a style saved from a field
// holds the field's settings and is renamed, chosen for new fields and
// deleted; the name prefix is checked before it is kept.
#include <gtest/gtest.h>

#include <algorithm>

#include "forms/formmodel/tests/designfixture.h"
#include "forms/formmodel/tests/filekinds.h"
#include "forms/formshell/settings.h"
#include "forms/sheetpages/nodepages/styles.h"
#include "forms/sheetpages/props/pagetexts.h"
#include "forms/sheetpages/nodepages/tests/pagechecks.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"

namespace {

using S = StylesPage;

class StylesTest : public DesignTest {
 protected:
  void TearDown() override {
    page.reset();
    node.reset();
    DesignTest::TearDown();
  }
  void open(const char* corpus, const char* recordName, const char* fieldName, int kind = S::namedField) {
    loadCorpus(corpus, kDisplay);
    node = std::make_unique<FieldNode>(field(recordName, fieldName), &log);
    page = std::make_unique<StylesPage>(&frame, kind, node.get());
    page->refreshPage(1025, nullptr);
  }
  testsupport::UserDirs dirs{"sheetpages-styles"};
  ChangeLog log;
  IFrameWindow frame{IString("Styles"), 0x15f0};
  std::unique_ptr<FieldNode> node;
  std::unique_ptr<StylesPage> page;
};

TEST_F(StylesTest, TheKindDecidesTheGroupsAndTheSection) {
  struct Case {
    int kind;
    bool styles, prefix, help, reference;
    const char* type;
  } cases[] = {{S::namedField, true, true, false, false, "DSPF Named Field"},
               {S::displayGroup, false, true, false, false, "Record"},
               {S::databaseReference, true, false, false, true, "Database Reference Field"},
               {S::helpPanelGroup, false, false, true, false, "HLPPNLGRP"},
               {S::record, false, true, false, false, "Record"},
               {S::relativeRecord, true, true, false, false, "Relative Record"},
               {S::messageConstant, true, false, false, false, "Message Constant"}};
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  node = std::make_unique<FieldNode>(field("HEADER", "REQBY"));
  for (const Case& c : cases) {
    const bool group = c.kind == S::displayGroup;
    StylesPage shown(&frame, c.kind, group ? nullptr : node.get());
    EXPECT_EQ(shown.styleList() != nullptr, c.styles) << c.kind;
    EXPECT_EQ(shown.prefixEntry() != nullptr, c.prefix) << c.kind;
    EXPECT_EQ(shown.helpDefaultEntry() != nullptr, c.help) << c.kind;
    // Each entry is found by its own id, and only where the kind has it.
    EXPECT_EQ(shown.windowWithId(S::prefixId), shown.prefixEntry()) << c.kind;
    EXPECT_EQ(shown.windowWithId(S::helpDefaultId), shown.helpDefaultEntry()) << c.kind;
    EXPECT_EQ(shown.referenceBox() != nullptr, c.reference) << c.kind;
    EXPECT_STREQ(StylesPage::profileType(shown.kind()), c.type) << c.kind;
  }
  StylesPage groups(&frame, S::displayGroup, nullptr);
  EXPECT_STREQ(groups.prefixEntry()->text().c_str(), Settings::defaultGroupNamePrefix());

  open("dspf/NOTES.dds", "NOTEPAD", "NTEXT");  // 300A CNTFLD(060)
  EXPECT_EQ(page->kind(), S::continuedField);
}

TEST_F(StylesTest, AStyleIsSavedRenamedChosenAndDeleted) {
  open("dspf/ORDHDR.dds", "HEADER", "REQBY");  // 20A B
  IListBox& list = *page->styleList();
  EXPECT_EQ(items(list).size(), 2u);  // the factory values and the creation default
  EXPECT_STREQ(page->prefixEntry()->text().c_str(), Settings::defaultFieldNamePrefix());

  // Names refused: blank, with a slash, already listed.
  for (const char* refused : {"  ", "a/b", "c\\d"}) {
    page->nameEntry()->setText(IString(refused));
    EXPECT_FALSE(page->isNewStyleNameValid()) << refused;
    EXPECT_FALSE(page->button(S::saveId)->isEnabled()) << refused;
  }
  page->nameEntry()->setText(IString("Wide entry"));
  ASSERT_TRUE(page->button(S::saveId)->isEnabled());
  page->button(S::saveId)->click();
  EXPECT_EQ(items(list).back(), "Wide entry");
  EXPECT_FALSE(page->isNewStyleNameValid());  // "Wide entry" is listed now
  FieldSettings saved(IString("Wide entry"));
  EXPECT_EQ(saved.type(), FT_CHARACTER);
  EXPECT_EQ(saved.usage(), 'B');
  EXPECT_EQ(saved.length(), 20u);

  page->nameEntry()->setText(IString("Long entry"));
  page->button(S::renameId)->click();
  EXPECT_EQ(items(list).back(), "Long entry");
  EXPECT_FALSE(page->styleProfile().styleExists(IString("Wide entry")));
  EXPECT_EQ(FieldSettings(IString("Long entry")).length(), 20u);

  // New fields start with the field's settings once they replace the
  // creation default.
  list.select(1);
  page->button(S::replaceId)->click();
  EXPECT_EQ(FieldSettings(IString(NodeSettings::creationDefault)).length(), 20u);
  // The stored creation default keeps to its own entry.
  page->fillStyleList();
  const std::vector<std::string> listed = items(list);
  EXPECT_EQ(listed.size(), 3u);
  EXPECT_EQ(std::count(listed.begin() + 2, listed.end(), std::string(NodeSettings::creationDefault)), 0);
  list.select(list.count() - 1);

  expectShownWhole(frame, page.get(), ISize(460, 360),
                   {page->nameEntry(), page->styleList(), page->button(S::deleteId), page->prefixEntry()},
                   "styles.png");
  page->button(S::deleteId)->click();
  EXPECT_EQ(items(list).size(), 2u);
  EXPECT_EQ(list.selection(), 0u);
  EXPECT_FALSE(page->styleProfile().styleExists(IString("Long entry")));
}

// Turned to again, the page keeps the style chosen on it, the list read
// anew (a style saved meanwhile is listed); a style gone meanwhile leaves
// the first entry chosen.
TEST_F(StylesTest, TheChosenStyleStaysChosenWhenThePageIsTurnedToAgain) {
  open("dspf/ORDHDR.dds", "HEADER", "REQBY");
  IListBox& list = *page->styleList();
  for (const char* name : {"Narrow entry", "Wide entry"}) {
    page->nameEntry()->setText(IString(name));
    page->button(S::saveId)->click();
  }
  ASSERT_EQ(items(list).size(), 4u);
  list.select(2);
  ASSERT_EQ(list.itemText(2).str(), "Narrow entry");
  page->refreshPage(1025, nullptr);
  ASSERT_NE(list.selection(), IBaseListControl::notFound);
  EXPECT_EQ(list.itemText(list.selection()).str(), "Narrow entry");
  EXPECT_TRUE(page->button(S::deleteId)->isEnabled());
  page->button(S::deleteId)->click();
  page->refreshPage(1025, nullptr);
  EXPECT_EQ(list.selection(), 0u);
}

// A help specification's page keeps the default help object and the
// library (a document's folder) it is taken from, for new help.
TEST_F(StylesTest, TheDefaultHelpAndItsLibraryAreKept) {
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  node = std::make_unique<FieldNode>(field("HEADER", "REQBY"));
  struct Case {
    int kind;
    const char* typed;
    const char* (*kept)();
    const char* stored;
  } cases[] = {{S::helpRecord, " hlplib2 ", Settings::defaultHLPRCDLibrary, "HLPLIB2"},
               {S::helpDocument, "Help/Folder", Settings::defaultHLPDOCFolder, "Help/Folder"},
               {S::helpPanelGroup, "PNLLIB", Settings::defaultHLPPNLGRPLibrary, "PNLLIB"}};
  for (const Case& c : cases) {
    StylesPage shown(&frame, c.kind, node.get());
    IEntryField* second = shown.secondDefaultEntryField();
    ASSERT_NE(second, nullptr) << c.kind;
    // The help object in the default name's entry (891, found by its id
    // with its label 890 beside it, no prefix entry 780 on the page), its
    // library below it under an id of its own; a document's two names are
    // of twelve, the others of ten.
    EXPECT_EQ(shown.windowWithId(891), shown.helpDefaultEntry()) << c.kind;
    EXPECT_NE(shown.windowWithId(890), nullptr) << c.kind;
    EXPECT_EQ(shown.windowWithId(780), nullptr) << c.kind;
    EXPECT_NE(second->id(), 891ul);
    EXPECT_NE(second->id(), 780ul);
    EXPECT_EQ(shown.windowWithId(second->id()), second) << c.kind;
    const unsigned long limit = c.kind == S::helpDocument ? 12 : 10;
    EXPECT_EQ(shown.helpDefaultEntry()->limit(), limit) << c.kind;
    EXPECT_EQ(second->limit(), limit) << c.kind;
    EXPECT_STREQ(second->text().c_str(), c.kept()) << c.kind;
    second->setText(IString(c.typed));
    leave(*second);
    EXPECT_STREQ(c.kept(), c.stored) << c.kind;
    if (c.kind == S::helpDocument)
      expectShownWhole(frame, &shown, ISize(460, 200), {shown.helpDefaultEntry(), second}, "styles-help.png");
  }
  StylesPage field(&frame, S::namedField, node.get());
  EXPECT_EQ(field.secondDefaultEntryField(), nullptr);
}

// A style saved from one field and applied to another: the field takes
// its settings, a reference field its reference and usage; the written
// source verifies.
TEST_F(StylesTest, AChosenStyleIsAppliedToTheField) {
  struct Case {
    const char* corpus;
    const char* from;     // the field the style is saved from
    const char* to;       // the field it is applied to
    const char* written;  // the applied field's line has this
    int kind;
    const char* renamed;  // the applied field's name afterwards
  } cases[] = {
      {"dspf/ORDHDR.dds", "SHPVIA", "REQBY", "REQBY          4A  B 12 22", S::namedField, "REQBY"},
      // A reference takes the name of the field it refers to.
      {"dspf/CUSTREF.dds", "SLSREP", "CMNAME", "B  5 18REFFLD(CMSREP", S::databaseReference, "CMSREP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    loadCorpus(c.corpus, kDisplay);
    ND_Record* owner = nullptr;
    for (void* r = QryFirst(file, NT_RECORD); r && !owner; r = QryNxt(r))
      if (QryFldPtr(static_cast<ND_Record*>(r), c.from)) owner = static_cast<ND_Record*>(r);
    ASSERT_NE(owner, nullptr);
    {
      FieldNode from(QryFldPtr(owner, c.from), &log);
      StylesPage saving(&frame, c.kind, &from);
      saving.refreshPage(1025, nullptr);
      saving.nameEntry()->setText(IString("Taken over"));
      saving.button(S::saveId)->click();
    }
    {
      FieldNode to(QryFldPtr(owner, c.to), &log);
      StylesPage applying(&frame, c.kind, &to);
      applying.refreshPage(1025, nullptr);
      const std::vector<std::string> listed = items(*applying.styleList());
      const auto at = std::find(listed.begin(), listed.end(), "Taken over");
      ASSERT_NE(at, listed.end());
      applying.styleList()->select(static_cast<unsigned long>(at - listed.begin()));
      ASSERT_TRUE(applying.button(S::applyId)->isEnabled());
      applying.button(S::applyId)->click();
    }
    const std::string written = source();
    EXPECT_NE(linesWith(written, c.renamed).find(c.written), std::string::npos) << written;
    loadText(written, kDisplay);
  }
}

// The factory values applied to a named field: ten characters.
TEST_F(StylesTest, TheInstallDefaultGivesTheFactoryValues) {
  open("dspf/ORDHDR.dds", "HEADER", "REQBY");  // 20A B
  // The two fixed entries read the resource library's texts 10829 and
  // 10828, in that order.
  ASSERT_GE(page->styleList()->count(), 2u);
  EXPECT_EQ(page->styleList()->itemText(0).str(), pageText(10829).str());
  EXPECT_EQ(page->styleList()->itemText(0).str(), "Install default");
  EXPECT_EQ(page->styleList()->itemText(1).str(), pageText(10828).str());
  EXPECT_EQ(page->styleList()->itemText(1).str(), "Creation default");
  page->styleList()->select(0);
  page->button(S::applyId)->click();
  EXPECT_EQ(FieldNode(field("HEADER", "REQBY")).length(), 10u);
  EXPECT_EQ(FieldNode(field("HEADER", "REQBY")).fieldType(), static_cast<unsigned>(FT_CHARACTER));
  const std::string written = source();
  page.reset();
  node.reset();
  loadText(written, kDisplay);
}

// A default name (a prefix, a help object) is checked as it is typed;
// a valid one is kept on Enter or when the entry is left; leaving the entry
// with a refused one brings the kept one back, Enter leaves it to correct.
TEST_F(StylesTest, ARefusedDefaultNameComesBackWhenTheEntryIsLeft) {
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  node = std::make_unique<FieldNode>(field("HEADER", "REQBY"));
  Settings::setDefaultFieldNamePrefix(IString("FLD"));
  Settings::setDefaultHLPPNLGRPPanelGroup(IString("PANELS"));
  struct Case {
    int kind;
    const char* typed;
    bool enter;
    const char* shown;  // in the entry afterwards
    const char* (*kept)();
    const char* stored;
  } cases[] = {
      {S::namedField, "", false, "FLD", Settings::defaultFieldNamePrefix, "FLD"},
      {S::namedField, "9AB", false, "FLD", Settings::defaultFieldNamePrefix, "FLD"},
      {S::namedField, "9AB", true, "9AB", Settings::defaultFieldNamePrefix, "FLD"},
      {S::namedField, "nam", true, "nam", Settings::defaultFieldNamePrefix, "NAM"},
      {S::helpPanelGroup, "1PNL", false, "PANELS", Settings::defaultHLPPNLGRPPanelGroup, "PANELS"},
      {S::helpPanelGroup, "A-B", true, "A-B", Settings::defaultHLPPNLGRPPanelGroup, "PANELS"},
      {S::helpPanelGroup, "pnlgrp", false, "pnlgrp", Settings::defaultHLPPNLGRPPanelGroup, "PNLGRP"},
  };
  for (const Case& c : cases) {
    StylesPage shown(&frame, c.kind, node.get());
    IEntryField* entry = c.kind == S::namedField ? shown.prefixEntry() : shown.helpDefaultEntry();
    ASSERT_NE(entry, nullptr);
    entry->setText(IString(c.typed));
    if (c.enter)
      entry->sendEvent(IMessageId::keyDown, IKeyboardEvent::newLine, 0);
    else
      leave(*entry);
    EXPECT_STREQ(entry->text().c_str(), c.shown) << c.kind << " " << c.typed;
    EXPECT_STREQ(c.kept(), c.stored) << c.kind << " " << c.typed;
  }
}

TEST_F(StylesTest, ANamePrefixIsCheckedBeforeItIsKept) {
  open("dspf/ORDHDR.dds", "HEADER", "REQBY");
  const std::string before = Settings::defaultFieldNamePrefix();
  struct Case {
    const char* typed;
    bool kept;
  } cases[] = {{"9AB", false}, {"A-B", false}, {"fld", true}};
  for (const Case& c : cases) {
    page->prefixEntry()->setText(IString(c.typed));
    leave(*page->prefixEntry());
    if (c.kept)
      EXPECT_STREQ(Settings::defaultFieldNamePrefix(), "FLD") << c.typed;
    else
      EXPECT_EQ(Settings::defaultFieldNamePrefix(), before) << c.typed;
  }
}

}  // namespace
