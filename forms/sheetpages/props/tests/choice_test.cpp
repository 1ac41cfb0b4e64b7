// Which page set the notebook shows: by keyword id, and by node kind through
// the viewers and the factories bound by name, with the pages each set lists
// and the special pages its node calls for.
// (The designs are the corpus of DDS_CORPUS; SHEETPAGES_DIR holds the
// notebook library.)
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "forms/formmodel/groupnode.h"
#include "forms/sheetpages/props/tests/propsfixture.h"
#include "forms/sheetpages/sets/catalogue.h"
#include "platform/testsupport/testsupport.h"

namespace {


TEST(KeywordPageSets, ByKeywordId) {
  struct Case {
    unsigned id;
    KeywordPageSet expected;
  };
  const Case cases[] = {
      {0, KeywordPageSet::unknown},     {1, KeywordPageSet::plain},      {2, KeywordPageSet::own},
      {13, KeywordPageSet::plain},      {14, KeywordPageSet::commandKey}, {18, KeywordPageSet::commandKey},
      {61, KeywordPageSet::commandKey}, {62, KeywordPageSet::own},       {76, KeywordPageSet::unknown},
      {77, KeywordPageSet::unknown},    {81, KeywordPageSet::plain},     {88, KeywordPageSet::unknown},
      {91, KeywordPageSet::own},        {152, KeywordPageSet::plain},    {202, KeywordPageSet::unknown},
      {204, KeywordPageSet::plain},     {227, KeywordPageSet::plain},    {228, KeywordPageSet::unknown},
      {300, KeywordPageSet::unknown},   {377, KeywordPageSet::unknown},  {379, KeywordPageSet::own},
      {413, KeywordPageSet::plain},     {414, KeywordPageSet::unknown},  {457, KeywordPageSet::plain},
      {502, KeywordPageSet::unknown},   {517, KeywordPageSet::own},      {544, KeywordPageSet::own},
      {562, KeywordPageSet::plain},     {563, KeywordPageSet::unknown},  {60000, KeywordPageSet::unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(keywordPageSetOf(c.id), c.expected) << c.id;
}

class PageSetChoice : public PropsTest {
 protected:
  // The page set a viewer's node gets in a notebook of this library, its
  // pages listed as the notebook shows them.
  struct Shown {
    std::string set;
    Ids pages;
    unsigned long title = 0;
  };
  Shown show(anynode* node) {
    std::unique_ptr<AnynodeViewer> viewer(createViewer(node));
    EXPECT_NE(viewer, nullptr);
    Shown out;
    if (!viewer || !notebook.setPageSet(viewer.get(), 0)) return out;
    NotebookPages* set = notebook.currentPageSet();
    out.set = typeid(*set).name();
    out.pages = notebook.tabIds();
    out.title = set->titleResourceId();
    return out;
  }
  static std::string nameOf(const std::type_info& type) { return type.name(); }
  ND_Keyword* firstKeyword(void* owner, tokens token) {
    for (void* k = QryFirst(owner, NT_KEYWORD); k; k = QryNxt(k))
      if (static_cast<ND_Keyword*>(k)->token == token) return static_cast<ND_Keyword*>(k);
    return nullptr;
  }
  IFrameWindow frame{IString("props"), 0x2000};
  SheetNotebook notebook{366, &frame};
};

// Every catalogued keyword's set is a keyword notebook template (its tabs
// below); a keyword without a row keeps the basic page set (page 21).
static_assert(std::is_base_of_v<KeywordNotebookTemplate, CatalogueKeywordPages>);
static_assert(!std::is_base_of_v<KeywordNotebookTemplate, BasicsKeywordPages>);

TEST_F(PageSetChoice, DisplayFileNodesGetTheirKindsPageSets) {
  loadCorpus("dspf/ORDLIN.dds", kDisplay);
  ND_Field* lqty = field("LINSFL", "LQTY");
  ND_Field* heading = nullptr;  // the first text constant of the control record
  for (void* f = QryFirst(record("LINCTL"), NT_FIELD); f && !heading; f = QryNxt(f))
    if (FieldNode(static_cast<ND_Field*>(f)).fieldType() == 0) heading = static_cast<ND_Field*>(f);
  ASSERT_NE(heading, nullptr);
  struct Case {
    const char* what;
    anynode* node;
    std::string set;
    Ids pages;
    unsigned long title;
  };
  const Case cases[] = {
      {"file", reinterpret_cast<anynode*>(file), nameOf(typeid(DspfFilePages)), {1, 900, 8, 37}, 10222},
      // Built from the subfile or from its control record: the same pages.
      {"subfile", reinterpret_cast<anynode*>(record("LINSFL")), nameOf(typeid(SubfileRecPages)), {3, 4, 5, 37, 25}, 10223},
      {"control", reinterpret_cast<anynode*>(record("LINCTL")), nameOf(typeid(SubfileRecPages)), {3, 4, 5, 37, 25}, 10223},
      // Conditioned by DSPATR's indicator? The field itself is not; it
      // edits with an edit code, so the editing page follows the colours.
      {"numeric field", reinterpret_cast<anynode*>(lqty), nameOf(typeid(NamedFieldPages)), {10, 11, 12, 13, 25}, 10224},
      {"character field", reinterpret_cast<anynode*>(field("LINSFL", "LITEM")), nameOf(typeid(NamedFieldPages)), {10, 11, 12, 25}, 10224},
      {"text constant", reinterpret_cast<anynode*>(heading), nameOf(typeid(TextConstantPages)), {18, 11, 12}, 10224},
      {"command key", reinterpret_cast<anynode*>(firstKeyword(file, TK_CA03)), nameOf(typeid(CatalogueKeywordPages)), {TK_CA03 + 22ul, 23}, 10227},
      {"edited elsewhere", reinterpret_cast<anynode*>(firstKeyword(lqty, TK_DSPATR)), nameOf(typeid(BasicsKeywordPages)), {21, 23}, 10227},
      {"plain keyword", reinterpret_cast<anynode*>(firstKeyword(record("LINCTL"), TK_OVERLAY)), nameOf(typeid(CatalogueKeywordPages)), {TK_OVERLAY + 22ul, 23}, 10227},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.node, nullptr);
    const Shown shown = show(c.node);
    EXPECT_EQ(shown.set, c.set);
    EXPECT_EQ(shown.pages, c.pages);
    EXPECT_EQ(shown.title, c.title);
  }
}

// A set asked for a page it does not build answers none: an ordinary
// record has no option-indicators page, though fields and keywords do.
TEST_F(PageSetChoice, APageSetAnswersNoPageForAnIdItDoesNotBuild) {
  loadCorpus("dspf/ORDLIN.dds", kDisplay);
  const struct {
    const char* record;
    Ids unhandled;
  } cases[] = {
      {"LINFTR", {pageid::optionIndicators, 10, 4, 900, 0}},
      {"LINSFL", {pageid::optionIndicators, 10, 900, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    std::unique_ptr<AnynodeViewer> viewer(createViewer(reinterpret_cast<anynode*>(record(c.record))));
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(notebook.setPageSet(viewer.get(), 0));
    NotebookPages* set = notebook.currentPageSet();
    for (const unsigned long id : c.unhandled) {
      std::unique_ptr<PropertiesPage> page(set->page(id));
      EXPECT_EQ(page, nullptr) << id;
    }
    std::unique_ptr<PropertiesPage> styles(set->page(pageid::styles));
    EXPECT_NE(styles, nullptr);
  }
}

// The set of a keyword without pages of its own tells the developer's trace
// when it is made, builds a page and ends.
TEST_F(PageSetChoice, AKeywordWithoutItsOwnPagesIsTraced) {
  loadCorpus("dspf/ORDLIN.dds", kDisplay);
  const testsupport::TempDir dir("unknownpages");
  const std::filesystem::path log = dir.path() / "trace.log";
  {
    const testsupport::ScopedEnv trace("OSTRIN_TRACE", log.string());
    EXPECT_EQ(show(reinterpret_cast<anynode*>(firstKeyword(field("LINSFL", "LQTY"), TK_DSPATR))).set,
              nameOf(typeid(BasicsKeywordPages)));
    show(reinterpret_cast<anynode*>(file));  // the keyword's set goes
  }
  const std::string traced = testsupport::readFile(log);
  for (const char* scope : {"UnknownKeywordPages::UnknownKeywordPages(PNDKWD,PropertiesNotebook*)",
                            "UnknownKeywordPages::page(unsigned long)", "UnknownKeywordPages::~UnknownKeywordPages()"})
    EXPECT_NE(traced.find(scope), std::string::npos) << scope << "\n" << traced;
}

// A constant's set tells the trace when it ends.
TEST_F(PageSetChoice, TheConstantsSetIsTracedWhenItEnds) {
  loadText("     A          R SCREEN\n"
           "     A                                  1 60DATE\n",
           kDisplay);
  auto* constant = static_cast<ND_Field*>(QryFirst(QryFirst(file, NT_RECORD), NT_FIELD));
  ASSERT_NE(constant, nullptr);
  const testsupport::TempDir dir("constantpages");
  const std::filesystem::path log = dir.path() / "trace.log";
  {
    const testsupport::ScopedEnv trace("OSTRIN_TRACE", log.string());
    show(reinterpret_cast<anynode*>(constant));
    show(reinterpret_cast<anynode*>(file));  // the constant's set goes
  }
  const std::string traced = testsupport::readFile(log);
  EXPECT_NE(traced.find("ConstantFieldPages::~ConstantFieldPages()"), std::string::npos) << traced;
}

// A group's set tells the trace when it is made, builds a page and ends;
// the file pages tell it when they end.
TEST_F(PageSetChoice, TheGroupSetAndTheFilePagesAreTraced) {
  const struct {
    const char* design;
    uint8_t kind;
    bool group;     // the set of a group of the file's first record, else the file's
    Ids turnedTo;   // pages built besides the first
    std::vector<const char*> scopes;
  } cases[] = {
      {"dspf/CUSTINQ.dds", kDisplay, true, {},
       {"StdGroupPages::StdGroupPages(PNDGRP,PropertiesNotebook*)", "StdGroupPages::page(unsigned long)",
        "StdGroupPages::~StdGroupPages()"}},
      {"prtf/INVOICE.dds", kPrinter, false, {2},
       {"BasicsFilePage::~BasicsFilePage()", "PrinterFilePage::~PrinterFilePage()"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.design);
    loadCorpus(c.design, c.kind);
    const testsupport::TempDir dir("tracedpages");
    const std::filesystem::path log = dir.path() / "trace.log";
    {
      const testsupport::ScopedEnv trace("OSTRIN_TRACE", log.string());
      GroupNode group(nullptr);
      if (c.group) group.addRecord(static_cast<ND_Record*>(QryFirst(file, NT_RECORD)), 0);
      std::unique_ptr<AnynodeViewer> viewer(
          createViewer(c.group ? reinterpret_cast<anynode*>(group.pnode()) : reinterpret_cast<anynode*>(file)));
      ASSERT_NE(viewer, nullptr);
      ASSERT_TRUE(notebook.setPageSet(viewer.get(), 0));
      for (const unsigned long id : c.turnedTo) notebook.turnToPage(id);
      pump();
      // Another node's set: the pages and the set go.
      show(reinterpret_cast<anynode*>(QryFirst(file, NT_RECORD)));
    }
    const std::string traced = testsupport::readFile(log);
    for (const char* scope : c.scopes)
      EXPECT_NE(traced.find(scope), std::string::npos) << scope << "\n" << traced;
  }
}

TEST_F(PageSetChoice, PrinterFilesGetThePrinterPages) {
  loadCorpus("prtf/INVOICE.dds", kPrinter);
  EXPECT_EQ(show(reinterpret_cast<anynode*>(file)).pages, (Ids{1, 2}));
  // A printer field has the printer attributes page in place of page 11.
  EXPECT_EQ(show(reinterpret_cast<anynode*>(field("INVADR", "BILNAM"))).pages, (Ids{10, 29, 12, 25}));
}

TEST_F(PageSetChoice, PhysicalFieldsGetKeyValidityAndHeadingPages) {
  loadCorpus("pf/CUSTMAST.dds", kPhysical);
  EXPECT_EQ(show(reinterpret_cast<anynode*>(file)).pages, (Ids{1, 36}));
  // A keyed packed field with its edit code: key page behind 10, the
  // editing page behind the headings, then the validity checks.
  const Shown number = show(reinterpret_cast<anynode*>(field("CUSTREC", "CUSNO")));
  EXPECT_EQ(number.set, nameOf(typeid(NamedFieldPages)));
  EXPECT_EQ(number.pages, (Ids{10, 34, 35, 13, 38, 25}));
  // A character field has no editing page.
  EXPECT_EQ(show(reinterpret_cast<anynode*>(field("CUSTREC", "CUSNAM"))).pages, (Ids{10, 35, 38, 25}));
}

TEST_F(PageSetChoice, AWindowRecordLosesAndRegainsItsWindowPagesAndKeywords) {
  loadCorpus("dspf/NOTEWIN.dds", kDisplay);
  ND_Record* windowed = nullptr;
  for (void* r = QryFirst(file, NT_RECORD); r && !windowed; r = QryNxt(r))
    if (RecordNode(static_cast<ND_Record*>(r)).isWindow() && !RecordNode(static_cast<ND_Record*>(r)).isSFLCTL())
      windowed = static_cast<ND_Record*>(r);
  ASSERT_NE(windowed, nullptr);
  EXPECT_EQ(show(reinterpret_cast<anynode*>(windowed)).pages, (Ids{3, 7, 9, 8, 37, 25}));
  notebook.removeSpecialPages(special::window | special::windowFrame);
  EXPECT_EQ(notebook.tabIds(), (Ids{3, 37, 25}));
  EXPECT_EQ(*notebook.currentPageSet()->pPageIDs(), (Ids{3, 37, 25}));
  notebook.insertSpecialPages(special::window | special::windowFrame);
  EXPECT_EQ(notebook.tabIds(), (Ids{3, 7, 9, 8, 37, 25}));
}

TEST_F(PageSetChoice, AKeywordEditedOnItsOwnersPageOpensTheOwnerAtThatPage) {
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  // A command key of the file is edited on the file's command keys page.
  showWindow(reinterpret_cast<anynode*>(firstKeyword(file, TK_CA03)), 0);
  pump();
  ASSERT_NE(PropertiesWindow::propWindow(), nullptr);
  EXPECT_EQ(window().shownRecord(), reinterpret_cast<anynode*>(file));
  EXPECT_EQ(window().notebook().topPageId(), pageid::commandKeys);
  EXPECT_EQ(typeid(*currentPropertiesViewer()), typeid(FileViewer));
  // A keyword whose table entry names no page is shown itself.
  ND_Keyword* color = firstKeyword(field("HEADER", "REQBY"), TK_COLOR);
  ASSERT_NE(color, nullptr);
  showWindow(reinterpret_cast<anynode*>(color), 1);
  pump();
  EXPECT_EQ(window().shownRecord(), reinterpret_cast<anynode*>(color));
  EXPECT_EQ(window().notebook().tabIds(), (Ids{21, 23}));
  // Nodes without a viewer leave none and change nothing.
  showWindow(nullptr, 1);
  EXPECT_EQ(currentPropertiesViewer(), nullptr);
  EXPECT_EQ(window().shownRecord(), reinterpret_cast<anynode*>(color));
}

}  // namespace
