// The builder's design-time windows and their ends: the notebook that
// answers page selections only while enabled and keeps its pages at the
// page size, and the deletions per type (menu items from their menu bar,
// notebook pages from their notebook, nothing while the designer closes).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QResizeEvent>
#include <QTabWidget>

#include <string>

#include "gui/controlkit/subfile/subfile.h"
#include "gui/partmodel/builder/designnotebook.h"
#include "gui/partmodel/builder/kitwindows.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/tests/partfixtures.h"

using namespace parttest;

namespace {

struct Notebook {
  Notebook() {
    ensureApplication();
    for (unsigned long id : {3ul, 4ul, 5ul}) {
      auto* page = newPart<PTextWindow>("KAPESNotebookPageCanvas", id, part);
      page->_set_s_Text(env(), std::to_string(id).c_str());
      page->set_pIWindowMonitor(env(), &monitors[id - 3]);
      pages.push_back(page);
    }
    frame->restorePWindow(env(), nullptr, -1);
    live = dynamic_cast<DesignNotebook*>(part->get_pIWindow(env()));
  }
  ~Notebook() {
    for (PWindow* page : pages) page->set_pIWindowMonitor(env(), nullptr);
    OmnuiControls::instance()->closing = false;
    frame->deleteIWindow(env());
  }
  PartPtr<PContainerWindow> frame{newPart<PContainerWindow>("KAPESFrameWindow", 1)};
  PContainerWindow* part = newPart<PContainerWindow>("KAPESNotebook", 2, frame.get());
  std::vector<PWindow*> pages;
  RecordingMonitor monitors[3];
  DesignNotebook* live = nullptr;
};

TEST(DesignNotebook, SelectionsReachThePagePartOnlyWhileEnabled) {
  Notebook n;
  ASSERT_NE(n.live, nullptr);
  ASSERT_EQ(n.live->count(), 3);
  EXPECT_TRUE(n.live->actsOnSelect()) << "enabled once the pages were added";
  // Each page built had the glasses on it refreshed; what follows counts anew.
  for (RecordingMonitor& m : n.monitors) {
    EXPECT_EQ(m.refreshed, 1);
    m.refreshed = 0;
  }
  n.live->setCurrentIndex(1);
  EXPECT_EQ(n.monitors[1].refreshed, 1) << "the page part was surfaced";
  EXPECT_EQ(n.live->currentIndex(), 1);
  EXPECT_FALSE(n.live->busy());

  OmnuiControls* builder = OmnuiControls::instance();
  builder->clearNotebookPageSelect(n.live);
  n.live->setCurrentIndex(2);
  EXPECT_EQ(n.monitors[2].refreshed, 0);
  builder->enableNotebookPageSelect(n.live);

  // The page part surfaced on its own turns the notebook without a new selection.
  dynamic_cast<KAPESNotebookPagePart*>(n.pages[0])->surfaceNotebookPage(env());
  EXPECT_EQ(n.live->currentIndex(), 0);
  EXPECT_EQ(n.monitors[0].refreshed, 1);
  EXPECT_TRUE(n.live->actsOnSelect());
}

// Without its notebook part a selection fails the class library's check;
// the turn of the live notebook still stands, nothing crosses the event loop.
TEST(DesignNotebook, ASelectionWithoutTheNotebookPartFailsItsCheck) {
  ensureApplication();
  DesignNotebook live(nullptr, env(), nullptr);
  live.addTab(new QWidget, "one");
  live.addTab(new QWidget, "two");
  live.setActOnSelect(true);
  try {
    live.select(1);
    ADD_FAILURE() << "no failed check";
  } catch (const IAssertionFailure& e) {
    EXPECT_STREQ(e.text(), "pPWNB==NULL");
    const IExceptionLocation* at = e.locationAtIndex(0);
    ASSERT_NE(at, nullptr);
    EXPECT_STREQ(at->fileName(), "omnuic1");
    EXPECT_STREQ(at->functionName(), "KAPEINotebook::select(IPageSelectEvent&)");
    EXPECT_EQ(at->lineNumber(), 3348u);
  }
  EXPECT_NO_THROW(live.setCurrentIndex(1));
  EXPECT_EQ(live.currentIndex(), 1);
  // Not acting on selections: nothing is checked.
  live.setActOnSelect(false);
  EXPECT_FALSE(live.select(0));
}

TEST(DesignNotebook, APageGoesWithoutItsRemovalSelectingAnotherAndNothingGoesWhileClosing) {
  Notebook n;
  n.live->setCurrentIndex(0);
  const int before = n.monitors[1].refreshed;
  n.part->deleteChild(env(), n.pages[0]);
  n.pages.erase(n.pages.begin());
  EXPECT_EQ(n.live->count(), 2);
  EXPECT_EQ(n.monitors[1].refreshed, before) << "the removal's own page change went unanswered";
  EXPECT_TRUE(n.live->actsOnSelect());

  OmnuiControls::instance()->closing = true;
  OmnuiControls::instance()->deleteIWindow(env(), n.pages[0]);
  EXPECT_EQ(n.live->count(), 2) << "while the designer closes the notebook goes as a whole";
}

// A page counts as in its live notebook once it was built there: the glasses
// refresh then, not when the window is built anew. A page made live into the
// notebook, or restyled, counts as in it and as laid out after the add.
TEST(DesignNotebook, APageRefreshesItsGlassesWhenItFirstComesIntoTheNotebook) {
  Notebook n;
  for (PWindow* p : n.pages) EXPECT_TRUE(dynamic_cast<KAPESNotebookPagePart*>(p)->isInsertedInNotebook());
  for (RecordingMonitor& m : n.monitors) m.refreshed = 0;
  n.frame->deleteIWindow(env());
  n.frame->restorePWindow(env(), nullptr, -1);
  n.live = dynamic_cast<DesignNotebook*>(n.part->get_pIWindow(env()));
  ASSERT_NE(n.live, nullptr);
  EXPECT_EQ(n.live->count(), 3);
  for (RecordingMonitor& m : n.monitors) EXPECT_EQ(m.refreshed, 0) << "built anew";

  // A new page made live at the end and one at a place: the notebook's
  // glasses refresh, and the new page takes the resource module's text.
  for (long index : {-1L, 0L}) {
    SCOPED_TRACE(index);
    auto* added = dynamic_cast<KAPESNotebookPagePart*>(makePart<PWindow>("KAPESNotebookPage"));
    ASSERT_NE(added, nullptr);
    added->_set_ul_ID(env(), 10 + static_cast<unsigned long>(index + 1));
    const int before = n.monitors[1].refreshed;
    if (index == -1)
      added->makeIWindow(env(), n.part, nullptr, true, true, true);
    else
      added->makeIWindowWithIndex(env(), n.part, true, true, true, index, 0);
    EXPECT_EQ(pendingNylException(env()), nullptr);
    EXPECT_TRUE(added->isInsertedInNotebook());
    EXPECT_TRUE(added->updatesNotebookAfterInsert());
    EXPECT_GT(n.monitors[1].refreshed, before);
    EXPECT_STREQ(added->_get_s_Text(env()), "Page");
    n.pages.push_back(added);
  }
  EXPECT_EQ(n.live->count(), 5);

  auto* page = dynamic_cast<KAPESNotebookPagePart*>(n.pages[2]);
  page->set_bUpdateNBAfterNewNBPAdded(env(), false);
  const int before = n.monitors[2].refreshed;
  page->setStyles(env(), page->_get_ul_Styles(env()), page->_get_ul_ExtStyles(env()));
  EXPECT_TRUE(page->isInsertedInNotebook());
  EXPECT_TRUE(page->updatesNotebookAfterInsert());
  EXPECT_GT(n.monitors[2].refreshed, before);
}

// The glass maker of a part, as the notebook's pages page asks it by name
// for the notebook a new page goes into: what the part's monitor answers;
// reason 11 without a monitor, 10 for no object of the model.
TEST(DesignNotebook, APageAnswersTheGlassMakerOfThePartsMonitor) {
  Notebook n;
  struct MakerMonitor : RecordingMonitor {
    DGlassMaker* maker = nullptr;
    DGlassMaker* glassMaker() const override { return maker; }
  } watcher;
  int somewhere = 0;
  watcher.maker = reinterpret_cast<DGlassMaker*>(&somewhere);
  PWindow* page = n.pages[0];
  const ormel::Method getGlassMaker = ormel::ormelResolveByName(page, "getGlassMaker");
  ASSERT_NE(getGlassMaker, nullptr);
  n.part->set_pIWindowMonitor(env(), &watcher);
  EXPECT_EQ(ormel::ormelCall<DGlassMaker*>(getGlassMaker, page, env(), static_cast<PWindow*>(n.part)), watcher.maker);
  EXPECT_EQ(pendingNylException(env()), nullptr);
  n.part->set_pIWindowMonitor(env(), nullptr);
  struct Case {
    PWindow* part;
    unsigned long reason;
  };
  int notAPart = 0;
  for (const Case& c : {Case{n.part, 11}, Case{reinterpret_cast<PWindow*>(&notAPart), 10}, Case{nullptr, 10}}) {
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(ormel::ormelCall<DGlassMaker*>(getGlassMaker, page, env(), c.part), nullptr);
    ASSERT_NE(pendingNylException(env()), nullptr);
    EXPECT_EQ(pendingNylException(env())->classCode, 37000u);
    EXPECT_EQ(pendingNylException(env())->reason, c.reason);
    ormel::ormelExceptionFree(env());
  }
}

// Before a page is deleted, called by name as the pages page does: the
// editor of the page's monitor lets its glasses go and the notebook's
// monitor hears of a deleted child; a monitor of no editor is reason 12
// and tells the notebook nothing; a page without a monitor only tells.
TEST(DesignNotebook, APageLeavesItsEditorBeforeItIsDeleted) {
  Notebook n;
  struct EditorMonitor : RecordingMonitor {
    DGlassMaker* maker = nullptr;
    int deleted = 0;
    DGlassMaker* glassMaker() const override { return maker; }
    void deleteByGlassMaker() override { ++deleted; }
  };
  int somewhere = 0;
  struct Case {
    bool withMonitor;
    bool withEditor;
    unsigned long reason;  // 0: none
    int deleted;
    const char* told;
  };
  for (const Case& c : {Case{true, true, 0, 1, "KAPESNotebookPageCanvas/4 "}, Case{true, false, 12, 0, ""},
                        Case{false, false, 0, 0, "KAPESNotebookPageCanvas/4 "}}) {
    SCOPED_TRACE(c.reason);
    EditorMonitor own, notebook;
    own.maker = c.withEditor ? reinterpret_cast<DGlassMaker*>(&somewhere) : nullptr;
    PWindow* page = n.pages[0];
    page->set_pIWindowMonitor(env(), c.withMonitor ? &own : nullptr);
    n.part->set_pIWindowMonitor(env(), &notebook);
    const ormel::Method deleteMonitor = ormel::ormelResolveByName(page, "deleteMonitor");
    ASSERT_NE(deleteMonitor, nullptr);
    ormel::ormelCall<void>(deleteMonitor, page, env());
    if (c.reason) {
      ASSERT_NE(pendingNylException(env()), nullptr);
      EXPECT_EQ(pendingNylException(env())->classCode, 37000u);
      EXPECT_EQ(pendingNylException(env())->reason, c.reason);
      ormel::ormelExceptionFree(env());
    } else {
      EXPECT_EQ(pendingNylException(env()), nullptr);
    }
    EXPECT_EQ(own.deleted, c.deleted);
    EXPECT_EQ(notebook.childChanges, c.told);
    page->set_pIWindowMonitor(env(), nullptr);
    n.part->set_pIWindowMonitor(env(), nullptr);
  }
}

// A page holds one window: a second one given to it is refused (7000/34)
// and stays where it was; the page keeps its own, which it takes again.
TEST(DesignNotebook, APageThatHoldsAWindowRefusesASecond) {
  Notebook n;
  auto* page = dynamic_cast<KAPESNotebookPagePart*>(n.pages[1]);
  QWidget* sheet = OmnuiControls::instance()->notebookPage(page->get_ulPageId(env()));
  ASSERT_NE(sheet, nullptr);
  auto* own = new QWidget(n.live);
  OmnuiControls::instance()->setNotebookPageControl(env(), page, own);
  EXPECT_EQ(pendingNylException(env()), nullptr);
  EXPECT_EQ(own->parentWidget(), sheet);
  QWidget stranger;
  OmnuiControls::instance()->setNotebookPageControl(env(), page, &stranger);
  ASSERT_NE(pendingNylException(env()), nullptr);
  EXPECT_EQ(pendingNylException(env())->classCode, 7000u);
  EXPECT_EQ(pendingNylException(env())->reason, 34u);
  ormel::ormelExceptionFree(env());
  EXPECT_EQ(stranger.parentWidget(), nullptr);
  OmnuiControls::instance()->setNotebookPageControl(env(), page, own);
  EXPECT_EQ(pendingNylException(env()), nullptr);
  EXPECT_EQ(sheet->findChildren<QWidget*>(Qt::FindDirectChildrenOnly), QList<QWidget*>{own});
}

// Placing a page, or giving it its window, is no user's page selection:
// the turns it makes go unanswered, and afterwards the notebook acts on
// selections again, a notebook made empty as well.
TEST(DesignNotebook, PlacingAPageOrItsWindowActsOnNoSelectionAndThenSelectionsAct) {
  Notebook n;
  // Emptied, the notebook still acts on selections; its next page turns it.
  for (PWindow* page : n.pages) n.part->deleteChild(env(), page);
  n.pages.clear();
  ASSERT_EQ(n.live->count(), 0);
  ASSERT_TRUE(n.live->actsOnSelect());
  std::vector<bool> actingAtTurns;
  const QMetaObject::Connection recording =
      QObject::connect(n.live, &QTabWidget::currentChanged, n.live,
                       [&] { actingAtTurns.push_back(n.live->actsOnSelect()); });
  for (long index : {-1L, 0L}) {
    SCOPED_TRACE(index);
    auto* added = dynamic_cast<KAPESNotebookPagePart*>(makePart<PWindow>("KAPESNotebookPage"));
    ASSERT_NE(added, nullptr);
    added->_set_ul_ID(env(), 21 + static_cast<unsigned long>(index));
    if (index == -1)
      added->makeIWindow(env(), n.part, nullptr, true, true, true);
    else
      added->makeIWindowWithIndex(env(), n.part, true, true, true, index, 0);
    EXPECT_EQ(pendingNylException(env()), nullptr);
    EXPECT_TRUE(n.live->actsOnSelect());
    n.pages.push_back(added);
  }
  ASSERT_EQ(n.live->count(), 2);
  ASSERT_FALSE(actingAtTurns.empty()) << "the first page turned the notebook";
  for (bool acting : actingAtTurns) EXPECT_FALSE(acting) << "a turn while a page was placed";
  // The record ends here: the notebook outlives it and turns again as it goes.
  QObject::disconnect(recording);
  RecordingMonitor monitor;
  n.pages[0]->set_pIWindowMonitor(env(), &monitor);
  n.live->setCurrentIndex(n.live->currentIndex() == 0 ? 1 : 0);
  n.live->setCurrentIndex(n.live->currentIndex() == 0 ? 1 : 0);
  EXPECT_GT(monitor.refreshed, 0) << "a selection after the placement surfaces its page";
  n.pages[0]->set_pIWindowMonitor(env(), nullptr);

  // The page's window: the change ends with it, and with its refusal.
  auto* page = dynamic_cast<KAPESNotebookPagePart*>(n.pages[1]);
  OmnuiControls* builder = OmnuiControls::instance();
  builder->clearNotebookPageSelect(n.live);
  auto* own = new QWidget(n.live);
  builder->setNotebookPageControl(env(), page, own);
  EXPECT_EQ(pendingNylException(env()), nullptr);
  EXPECT_TRUE(n.live->actsOnSelect());
  builder->clearNotebookPageSelect(n.live);
  QWidget stranger;
  builder->setNotebookPageControl(env(), page, &stranger);
  ASSERT_NE(pendingNylException(env()), nullptr);
  EXPECT_EQ(pendingNylException(env())->reason, 34u);
  ormel::ormelExceptionFree(env());
  EXPECT_TRUE(n.live->actsOnSelect());

  // A page part whose parent is unattached stops at its parent, which is
  // what it reports.
  PartPtr<PWindow> loose(makePart<PWindow>("KAPESNotebookPage"));
  loose->set_pPWParent(env(), unattached<PWindow>());
  builder->setNotebookPageControl(env(), loose.get(), &stranger);
  ASSERT_NE(pendingNylException(env()), nullptr);
  EXPECT_NE(pendingNylException(env())->reason, 34u) << "not the page's refusal";
  ormel::ormelExceptionFree(env());
  EXPECT_EQ(stranger.parentWidget(), nullptr);
  loose->set_pPWParent(env(), nullptr);

  // A notebook made empty, not restored, acts once its first page is in.
  auto* fresh = makePart<PContainerWindow>("KAPESNotebook");
  fresh->_set_ul_ID(env(), 30);
  fresh->makeIWindow(env(), n.frame.get(), nullptr, true, true, true);
  auto* freshLive = dynamic_cast<DesignNotebook*>(fresh->get_pIWindow(env()));
  ASSERT_NE(freshLive, nullptr);
  freshLive->setActOnSelect(false);
  auto* first = dynamic_cast<KAPESNotebookPagePart*>(makePart<PWindow>("KAPESNotebookPage"));
  first->_set_ul_ID(env(), 31);
  first->makeIWindow(env(), fresh, nullptr, true, true, true);
  EXPECT_EQ(pendingNylException(env()), nullptr);
  EXPECT_EQ(freshLive->count(), 1);
  EXPECT_TRUE(freshLive->actsOnSelect());
}

TEST(DesignNotebook, PagePartsTakeTheSizeOfThePageArea) {
  Notebook n;
  n.frame->get_pIWindow(env())->show();  // a hidden notebook lays out no pages
  n.live->resize(320, 240);
  QApplication::processEvents();
  ormel::ormelExceptionFree(env());  // no document to mark changed here
  const QWidget* area = n.live->currentWidget();
  ASSERT_NE(area, nullptr);
  EXPECT_LT(area->height(), 240) << "the tabs take their room";
  for (PWindow* page : n.pages) {
    EXPECT_EQ(page->_get_l_Width(env()), area->width());
    EXPECT_EQ(page->_get_l_Height(env()), area->height());
  }
}

// Restacking: a control goes on top of its siblings or below them, a page
// on top turns its notebook to it, and an item without a top menu is
// refused.
TEST(DesignStacking, AControlGoesOnTopOrBelowItsSiblingsAndAPageOnTopIsTurnedTo) {
  Notebook n;
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 30));
  PWindow* canvas = newPart("KAPESCanvas", 31, frame.get());
  std::vector<PWindow*> buttons;
  for (unsigned long id : {32ul, 33ul, 34ul}) buttons.push_back(newPart("KAPESPushButton", id, canvas));
  frame->restorePWindow(env(), nullptr, -1);
  ASSERT_NE(canvas->get_pIWindow(env()), nullptr);
  auto order = [&] {
    std::string out;
    for (QObject* child : canvas->get_pIWindow(env())->children())
      for (std::size_t i = 0; i < buttons.size(); ++i)
        if (child == buttons[i]->get_pIWindow(env())) out += char('A' + i);
    return out;
  };
  ASSERT_EQ(order(), "ABC");
  struct Case {
    std::size_t button;
    unsigned long where;
    const char* order;
  };
  const Case cases[] = {{0, 0, "BCA"}, {0, 1, "ABC"}, {2, 2, "CAB"}, {1, 7, "CAB"}};
  for (const Case& c : cases) {
    buttons[c.button]->positionWRTSiblings(env(), c.where);
    EXPECT_EQ(pendingNylException(env()), nullptr);
    EXPECT_EQ(order(), c.order) << c.button << " to " << c.where;
  }
  // Turned to with the notebook's selection off, it acts on selections
  // again afterwards.
  n.live->setActOnSelect(false);
  n.pages[2]->positionWRTSiblings(env(), 0);
  EXPECT_EQ(n.live->currentIndex(), 2);
  EXPECT_TRUE(n.live->actsOnSelect());
  n.pages[0]->positionWRTSiblings(env(), 1);
  EXPECT_EQ(n.live->currentIndex(), 2) << "a page is only ever turned to";
  PartPtr<> loose(newPart("KAPESMenuItem", 20));
  loose->positionWRTSiblings(env(), 0);
  const NylExceptionRecord* failure = pendingNylException(env());
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(failure->classCode, 26000u);
  EXPECT_EQ(failure->reason, 23u);
  ormel::ormelExceptionFree(env());
  frame->deleteIWindow(env());
}

// A subfile column's part builds its column of its subfile's live grid
// anew when it changes, and takes it out when it goes, unless the designer
// closes.
TEST(DesignDeletion, ASubfileColumnChangesAndLeavesItsGridAtItsPlace) {
  ensureApplication();
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  PWindow* canvas = newPart("KAPESCanvas", 2, frame.get());
  auto* subfile = newPart<PContainerWindow>("KAPESSubfile", 3, canvas);
  for (const char* name : {"ITEM", "QTY", "PRICE", "TOTAL"})
    newPart("KAPESSubfileEntryField", 10 + subfile->children().size(), subfile)->_set_s_Name(env(), name);
  frame->restorePWindow(env(), nullptr, -1);
  controlkit::ASubfile* grid = heldSubfile(subfile->get_pIWindow(env()));
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->columnCount(), 4u);
  // A column changed in the part is built anew at its place.
  subfile->children()[2]->_set_s_Name(env(), "COST");
  subfile->children()[2]->setNonOmnuiAttributes(env());
  EXPECT_EQ(grid->getColumnNumber("COST"), 3u);
  EXPECT_EQ(grid->getColumnNumber("PRICE"), 0u);
  subfile->children()[2]->_set_s_Name(env(), "PRICE");
  OmnuiControls::instance()->setControlText(env(), subfile->children()[2], "Price");
  EXPECT_EQ(grid->getColumnNumber("PRICE"), 3u) << "a new text builds the column anew";
  subfile->deleteChild(env(), subfile->children()[1]);
  EXPECT_EQ(pendingNylException(env()), nullptr);
  EXPECT_EQ(grid->columnCount(), 3u);
  EXPECT_EQ(grid->getColumnNumber("QTY"), 0u);
  EXPECT_EQ(grid->getColumnNumber("PRICE"), 2u);
  OmnuiControls::instance()->closing = true;
  subfile->deleteChild(env(), subfile->children()[0]);
  OmnuiControls::instance()->closing = false;
  EXPECT_EQ(grid->columnCount(), 3u) << "the grid goes as a whole";
  frame->deleteIWindow(env());
}

TEST(DesignDeletion, AMenuItemLeavesItsMenuBarUnlessTheDesignerCloses) {
  ensureApplication();
  PartPtr<PContainerWindow> frame(newPart<PContainerWindow>("KAPESFrameWindow", 1));
  auto* bar = newPart<PContainerWindow>("KAPESMenuBar", 2, frame.get());
  for (unsigned long id : {3ul, 4ul, 5ul}) newPart<PTextWindow>("KAPESMenuItem", id, bar)->_set_s_Text(env(), std::to_string(id).c_str());
  frame->restorePWindow(env(), nullptr, -1);
  auto* live = qobject_cast<QMenuBar*>(bar->get_pIWindow(env()));
  ASSERT_NE(live, nullptr);
  ASSERT_EQ(live->actions().size(), 3);
  bar->deleteChild(env(), bar->children()[0]);
  ASSERT_EQ(live->actions().size(), 2);
  EXPECT_EQ(live->actions()[0]->text(), "4");
  OmnuiControls::instance()->closing = true;
  bar->deleteChild(env(), bar->children()[0]);
  OmnuiControls::instance()->closing = false;
  EXPECT_EQ(live->actions().size(), 2) << "the menu goes as a whole";
  frame->deleteIWindow(env());
}

}  // namespace
