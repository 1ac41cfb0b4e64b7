// Node observers, property page sets and node viewers over designs of the
// corpus, with the properties notebook library loaded by name.
#include "forms/formmodel/tests/filekinds.h"
#include "forms/formclient/client/properties.h"
#include "forms/formshell/formshell.h"
#include "forms/formclient/tests/viewsfixture.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/formmodel/changeids.h"
#include "platform/win/library.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using Ids = std::vector<unsigned>;
// The source kinds the designer loads.

TEST_F(ViewsTest, NodeObserverFollowsOnlyTheChangesInItsFilter) {
  loadCorpus("dspf/CUSTINQ.dds", kDisplay);
  ChangeTrail client;
  auto* sfl = reinterpret_cast<anynode*>(record("CUSTSFL"));
  NodeObserver follower(client, sfl, 1);
  EXPECT_EQ(follower.addEventId(changeid::kFieldDeleted), 1);
  EXPECT_EQ(follower.addEventId(changeid::kFieldDeleted), 1);  // already there: nothing changes
  EXPECT_EQ(follower.addEventId(changeid::kRecordDeleted), 0);  // no free slot
  EXPECT_EQ(follower.removeEventId(changeid::kRecordDeleted), 0);

  // A field deleted from the record reaches the client once, with the field;
  // the record's rename does not.
  ND_Field* city = field("CUSTSFL", "SCITY");
  FieldNode(city).logicallyDelete(sfl, 0);
  RecordNode(record("CUSTSFL")).setName("CUSTLIST", 1);
  ASSERT_EQ(client.ids(), Ids{changeid::kFieldDeleted});
  EXPECT_EQ(client.seen[0].node, sfl);
  EXPECT_EQ(client.seen[0].extra, city);
  EXPECT_EQ(client.fullUpdates, 0);

  // With the id removed from the filter the next deletion is swallowed.
  EXPECT_EQ(follower.removeEventId(changeid::kFieldDeleted), 1);
  FieldNode(field("CUSTSFL", "SSTATE")).logicallyDelete(sfl, 0);
  EXPECT_EQ(client.seen.size(), 1u);
  // Destroying the follower leaves the record alone.
}

TEST_F(ViewsTest, AChangeReachesEveryOtherObserverAndAFalseAnswerRefreshes) {
  loadCorpus("dspf/CUSTINQ.dds", kDisplay);
  auto* ctl = reinterpret_cast<anynode*>(record("CUSTCTL"));
  ChangeTrail announcer, handles, refreshes;
  refreshes.answer = 0;
  AnyNode own(ctl, &announcer), second(ctl, &handles), third(ctl, &refreshes);
  own.notifyWithData(changeid::kKeywordChanged, nullptr, 0);
  EXPECT_TRUE(announcer.seen.empty());
  EXPECT_EQ(handles.ids(), Ids{changeid::kKeywordChanged});
  EXPECT_EQ(handles.seen[0].node, ctl);
  EXPECT_EQ(handles.fullUpdates, 0);
  EXPECT_EQ(refreshes.ids(), Ids{changeid::kKeywordChanged});
  EXPECT_EQ(refreshes.fullUpdates, 1);
}

class PlainPages : public NotebookPages {
 public:
  explicit PlainPages(PropertiesNotebook* notebook = nullptr) : NotebookPages(notebook, 0) {}
  void addPages() override {}
  PropertiesPage* page(unsigned long) override { return nullptr; }
};

TEST_F(ViewsTest, PageSetsKeepTheirPagesInTabOrder) {
  PlainPages pages;
  pages.addPage(10, 500);
  pages.addPage(20, 501);
  pages.addPage(10, 777);
  EXPECT_EQ(*pages.pPageIDs(), (NotebookPages::IdSequence{10, 20}));
  EXPECT_EQ(*pages.pResourceIDs(), (NotebookPages::IdSequence{500, 501}));
  EXPECT_EQ(pages.initialDisplayPage(), 10u);

  EXPECT_EQ(pages.insertPageAfter(10, 15, 600), 2);
  EXPECT_EQ(pages.insertPageAfter(99, 16, 601), 0);
  EXPECT_EQ(pages.insertPageAfter(10, 20, 602), -1);
  EXPECT_EQ(*pages.pPageIDs(), (NotebookPages::IdSequence{10, 15, 20}));
  EXPECT_EQ(*pages.pResourceIDs(), (NotebookPages::IdSequence{500, 600, 501}));

  EXPECT_EQ(pages.removePage(10), 1);
  EXPECT_EQ(pages.removePage(10), 0);
  EXPECT_EQ(*pages.pResourceIDs(), (NotebookPages::IdSequence{600, 501}));
  EXPECT_EQ(pages.initialDisplayPage(), 10u);

  PlainPages chosen;
  chosen.setInitialDisplayPage(20);
  chosen.addPage(10, 500);
  EXPECT_EQ(chosen.initialDisplayPage(), 20u);
}

TEST_F(ViewsTest, ViewersMakePageSetsThroughTheNotebookLibraryAndRelayChanges) {
  loadCorpus("dspf/CUSTINQ.dds", kDisplay);
  ND_Field* opt = field("CUSTSFL", "OPT");
  PropertiesNotebook notebook(1, nullptr);
  FieldViewer viewer(opt);
  notebook.showNode(viewer);
  ASSERT_NE(notebook.pageSet(), nullptr);
  EXPECT_EQ(notebook.pageSet()->titleResourceId(), unsigned(AnynodeViewer::fieldViewer));
  ASSERT_EQ(notebook.totalPages(), 2u);
  EXPECT_EQ(notebook.tabText(0).str(), RString(4210).str());

  // The page set observes the field: relayed changes reach the page on top
  // once the queue is served, with the node's extra data.
  AnyNode watcher(reinterpret_cast<anynode*>(opt), notebook.pageSet());
  AnyNode editor(reinterpret_cast<anynode*>(opt));
  editor.notifyWithData(changeid::kDescriptionChanged, nullptr, 1);
  editor.notifyWithData(changeid::kHelpBack, nullptr, 1);  // not relayed
  editor.notifyWithData(changeid::kKeywordDeleted, opt, 1);
  EXPECT_EQ(notebook.topPageWindow()->text().str(), "");
  pump();
  EXPECT_EQ(notebook.topPageWindow()->text().str(), "1069 1071+ ");

  // 1053 goes to the properties window of the library.
  editor.notifyWithData(1053, nullptr, 1);
  EXPECT_TRUE(propertiesWindow()->isEventWaiting(1053, 1053));
  propertiesWindow()->removeEvents(1053, 1053);

  // Message 33 is taken without reaching the page; a page set of an empty
  // notebook takes nothing.
  IEvent focus(&notebook, UserMessageHandler::kMouseActivate);
  EXPECT_TRUE(notebook.dispatch(focus));
  EXPECT_EQ(notebook.topPageWindow()->text().str(), "1069 1071+ ");
  PropertiesNotebook empty(2, nullptr);
  PlainPages onEmpty(&empty);
  IEvent change(&empty, changeid::kFieldDeleted);
  EXPECT_FALSE(empty.dispatch(change));
}

TEST_F(ViewsTest, EachViewerKindBindsItsOwnFactoryAndAKeyShowsItsField) {
  loadCorpus("pf/CUSTMAST.dds", kPhysical);
  plat::Library library("sheetpages");
  auto* lastNode = library.proc<anynode* (*)()>("standinLastNode");
  ASSERT_NE(lastNode, nullptr);
  ND_Record* rec = record("CUSTREC");
  ND_Key* key = rec->recKeyFields;
  ASSERT_NE(key, nullptr);
  PropertiesNotebook notebook(1, nullptr);

  struct Case { AnynodeViewer* viewer; unsigned char type; anynode* shown; };
  FileViewer file(this->file);
  RecordViewer recordViewer(rec);
  KeywordViewer keyword(rec->recKeywords);
  KeyViewer keyViewer(key);
  const Case cases[] = {
    {&file, AnynodeViewer::fileViewer, reinterpret_cast<anynode*>(this->file)},
    {&recordViewer, AnynodeViewer::recordViewer, reinterpret_cast<anynode*>(rec)},
    {&keyword, AnynodeViewer::keywordViewer, reinterpret_cast<anynode*>(rec->recKeywords)},
    // A key has no page set of its own: it shows the field it names.
    {&keyViewer, AnynodeViewer::keyViewer, reinterpret_cast<anynode*>(field("CUSTREC", key->keyName))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    EXPECT_EQ(c.viewer->type(), c.type);
    std::unique_ptr<NotebookPages> pages(c.viewer->getNotebookPages(&notebook));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(lastNode(), c.shown);
  }

  // The library has no help-specification factory: the missing entry is
  // thrown as message 103 and nothing stays bound.
  ND_Help help{};
  HelpViewer helpViewer(&help);
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      delete helpViewer.getNotebookPages(&notebook);
      ADD_FAILURE() << "no exception";
    } catch (const IException& e) {
      EXPECT_EQ(e.errorId(), 103u);
    }
  }
  EXPECT_TRUE(boxes.empty());
}

// A library of the notebook's name that does not load is shown to the user
// once; every page-set request after it throws a missing entry. The library
// object lives for the process, so this runs in a process of its own.
TEST_F(ViewsTest, ANotebookLibraryThatDoesNotLoadIsShownOnceAndEachRequestThrowsAMissingEntry) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  loadCorpus("pf/CUSTMAST.dds", kPhysical);
  const std::filesystem::path broken = dir.path() / "broken";
  std::filesystem::create_directories(broken);
  std::ofstream(broken / "libsheetpages.so") << "not a library";
  auto requests = [&] {
    setenv("OSTRIN_LIBRARY_PATH", broken.c_str(), 1);
    FileViewer viewer(file);
    PropertiesNotebook notebook(1, nullptr);
    std::string seen;
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        delete viewer.getNotebookPages(&notebook);
        seen += " none";
      } catch (const IException& e) {
        seen += " " + std::to_string(e.errorId());
      }
    }
    // The properties window's entries come from the same library object:
    // each request fails to the caller (who shows it), none is silent.
    for (int attempt = 0; attempt < 2; ++attempt) {
      CommonView::displayFrameMessage(IString(""));
      showPropertiesOf(reinterpret_cast<anynode*>(file), 0);
      seen += CommonView::frameMessage().indexOf("showPropertiesWindow") ? " refused" : " silent";
    }
    seen += " boxes " + std::to_string(boxes.size());
    for (const std::string& box : boxes) seen += " [" + box + "]";
    std::fprintf(stderr, "seen%s\n", seen.c_str());
    std::fflush(stderr);
    // The child ends without running the fixture's destructor: it removes
    // its own folder first, so the run leaves nothing behind.
    std::error_code ignored;
    std::filesystem::remove_all(dir.path(), ignored);
    std::_Exit(0);
  };
  EXPECT_EXIT(requests(), ::testing::ExitedWithCode(0), "seen 103 103 refused refused boxes 1 \\[[^]]*sheetpages");
}

}  // namespace
