// The pages page of a notebook part: the list of its pages, insert before
// and after, delete, exchange, open, and the buttons that need a selection;
// the lookup of a page by name ends for a name that is not there.
#include <QApplication>
#include <QKeyEvent>
#include <QTabWidget>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "gui/kapenb/pageids.h"
#include "gui/kapenb/tests/notebookfixture.h"
#include "gui/kapenb/typepages/notebookpagespage.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/designglobals.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "platform/testsupport/testsupport.h"

namespace {

using namespace pagetest;

// A design with a frame window holding a notebook part of the given pages.
class NotebookPagesPage : public PageTest {
protected:
  // Builds a document in a temporary directory: the frame WIN1 and in it the container BOOK. The
  // container's class comes from a virtual method, so SubfileFieldsPage gets the same document
  // around a subfile. GoogleTest calls SetUp on the finished object, so the override is already in
  // effect.
  void SetUp() override {
    PageTest::SetUp();
    manager_ = std::make_unique<ODFManager>(0);
    manager_->createObject_E(dir_.path().string().c_str(), "BOOK.ODF", 0);
    GUIDOManager* parts = manager_->getGUIDOMgrObject();
    frame_ = parts->makePWindow_E("KAPESFrameWindow");
    frame_->_set_s_Name(env(), "WIN1");
    // Each part is made, named and then placed. The frame has no parent; the container gets the
    // frame as its parent below.
    parts->makeIWindow_E(frame_, nullptr, nullptr, false, true, true, -1, false);
    notebookPart_ = dynamic_cast<PContainerWindow*>(parts->makePWindow_E(containerClass()));
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
    // notebookPart_ without checking it.
    ASSERT_NE(notebookPart_, nullptr);
    notebookPart_->_set_s_Name(env(), "BOOK");
    parts->makeIWindow_E(notebookPart_, frame_, nullptr, false, true, true, -1, false);
    mainWindow_ = std::make_unique<QWidget>();
    // Published because the tests expect this window as the owner of each notebook that the page
    // opens.
    NylGlobal::p_MainWin = mainWindow_.get();
    // Replaces the opening of a page's own notebook with a record of what was asked for. The page
    // and the owner are noted before the failure is thrown, so opened_ also lists pages whose
    // notebook failed to open.
    kapenb::setPageNotebookOpener([this](PWindow* page, QWidget* owner) {
      opened_.push_back(page);
      owners_.push_back(owner);
      if (failOpen_) throw MgrException(kMgrOrmelException, 1, 2, 0, nullptr, env());
    });
  }
  // The opener captures this fixture, so it is removed first. The notebook goes before the
  // manager, because it is open on a part of the manager's document.
  void TearDown() override {
    kapenb::setPageNotebookOpener(nullptr);
    NylGlobal::p_MainWin = nullptr;
    mainWindow_.reset();
    notebook_.reset();
    manager_.reset();
    PageTest::TearDown();
  }
  // Appends in the order given: after addPages({"P1", "P2"}) on an empty container children()
  // answers "P1 P2". The class of the children is virtual as well.
  void addPages(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      PWindow* page = manager_->getGUIDOMgrObject()->makePWindow_E(childClass());
      page->_set_s_Name(env(), name.c_str());
      manager_->getGUIDOMgrObject()->makeIWindow_E(page, notebookPart_, nullptr, false, true, true, -1, false);
    }
  }
  // The names of the container's children in order, joined by single blanks; an empty string when
  // there are none. It reads the part model, whereas listed() reads what the page shows, and the
  // tests compare the two.
  std::string children() const {
    std::string out;
    for (PWindow* child : notebookPart_->children()) out += std::string(out.empty() ? "" : " ") + child->_get_s_Name(env());
    return out;
  }
  // Joins the lines like children(), so both can be checked against the same text. A page without
  // the list gives an empty string, just as an empty list does.
  static std::string listed(kapenb::PageDialog* page) {
    auto* list = dynamic_cast<IBaseListControl*>(page->control(nbid::notebookPages::kPagesList));
    std::string out;
    for (unsigned long i = 0; list && i < list->count(); ++i) out += std::string(i ? " " : "") + std::string(list->itemText(i));
    return out;
  }
  // The same for the list on a subfile's fields page, which has its own control id.
  static std::string listed17551(kapenb::PageDialog* page) {
    auto* list = dynamic_cast<IBaseListControl*>(page->control(nbid::subfileFields::kFieldsList));
    std::string out;
    for (unsigned long i = 0; list && i < list->count(); ++i) out += std::string(i ? " " : "") + std::string(list->itemText(i));
    return out;
  }
  static void pressId(kapenb::PageDialog* page, unsigned long id) { press(page, id); }
  // Counted from 0; IBaseListControl::notFound when no line is selected.
  static unsigned long selection(kapenb::PageDialog* page) {
    return dynamic_cast<IBaseListControl*>(page->control(nbid::notebookPages::kPagesList))->selection();
  }
  // Insists on an enabled button, so a test can't pass because a click went nowhere. The ASSERTs
  // only leave this helper: the test is marked failed but runs on.
  static void press(kapenb::PageDialog* page, unsigned long id) {
    auto* button = dynamic_cast<IPushButton*>(page->control(id));
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isEnabled()) << id;
    button->click();
  }
  // Lists the enabled buttons by the last two digits of their ids, in ascending order, each
  // followed by a blank. 92 and 93 insert, 94 and 95 open and delete, 96 moves up, 97 moves down
  // and 99 brings to front. An expected text needs its closing blank.
  static std::string enabledButtons(kapenb::PageDialog* page) {
    std::string out;
    for (unsigned long id : {17792ul, 17793ul, 17794ul, 17795ul, 17796ul, 17797ul, 17799ul})
      if (page->control(id)->isEnabled()) out += std::to_string(id % 100) + " ";
    return out;
  }
  // Keeps the notebook in the fixture, which owns the page answered here. A second call replaces
  // the notebook, and page pointers from the earlier one must not be used any more.
  kapenb::PageDialog* openPagesPage() {
    notebook_ = open(notebookPart_);
    return turnTo(*notebook_, dialogId());
  }
  // These three methods are what a derived fixture changes to run the same document and helpers
  // over another container.
  virtual const char* containerClass() const { return "KAPESNotebook"; }
  virtual const char* childClass() const { return "KAPESNotebookPage"; }
  virtual unsigned long dialogId() const { return nbid::notebookPages::kPage; }

  // Declared before the manager, so the directory is still there when the manager is destroyed.
  testsupport::TempDir dir_{"kapenbpages"};
  std::unique_ptr<ODFManager> manager_;
  // The parts belong to the manager's document; these pointers are only for looking at them and
  // end with manager_.
  PWindow* frame_ = nullptr;
  PContainerWindow* notebookPart_ = nullptr;
  std::unique_ptr<kapenb::CommonNotebook> notebook_;
  std::vector<PWindow*> opened_;
  std::vector<QWidget*> owners_;  // the owner each page's notebook opened with
  // Read at the moment of opening, so a test can set it after its pages page is already open.
  bool failOpen_ = false;
  std::unique_ptr<QWidget> mainWindow_;
};

// The one case with no children: nothing can be selected, yet both insert buttons are enabled.
// After the insert the list holds one selected page, which can be opened and deleted but not
// moved, being first and last at once.
TEST_F(NotebookPagesPage, AnEmptyNotebookOffersOnlyInsertAndGetsItsFirstPage) {
  kapenb::PageDialog* page = openPagesPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(listed(page), "");
  EXPECT_EQ(enabledButtons(page), "92 93 ");
  press(page, nbid::notebookPages::kInsertAfterButton);
  ASSERT_EQ(notebookPart_->children().size(), 1u);
  // The radio buttons are left as the page sets them, so this is the class of the default choice.
  EXPECT_EQ(std::string(ormel::ormelGetClassName(notebookPart_->children()[0])), "KAPESNotebookPageCanvas")
      << "a page with a canvas unless the plain page is chosen";
  EXPECT_EQ(opened_, notebookPart_->children()) << "the new page's notebook opens for it";
  EXPECT_EQ(owners_, std::vector<QWidget*>{mainWindow_.get()}) << "in front of the designer's main window";
  EXPECT_EQ(selection(page), 0u);
  EXPECT_EQ(enabledButtons(page), "92 93 94 95 ") << "no live notebook: no bring to front";
}

// Starts each case again with P1, P2 and P3 and a newly opened notebook, then checks the place of
// the new page, its class and the selection.
TEST_F(NotebookPagesPage, InsertPlacesTheNewPageBeforeOrAfterTheSelectedOne) {
  struct Case {
    unsigned long selected;
    unsigned long button;
    long newIndex;  // child index of the new page
    unsigned long selectedAfter;
  };
  for (const Case& c :
       {Case{1, nbid::notebookPages::kInsertBeforeButton, 1, 1}, Case{1, nbid::notebookPages::kInsertAfterButton, 2, 2},
        Case{2, nbid::notebookPages::kInsertAfterButton, 3, 3},
        Case{0, nbid::notebookPages::kInsertBeforeButton, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.selected) + " " + std::to_string(c.button));
    while (!notebookPart_->children().empty()) notebookPart_->deleteChildPWindowWithIndex(env(), 0);
    addPages({"P1", "P2", "P3"});
    kapenb::PageDialog* page = openPagesPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(listed(page), "P1 P2 P3");
    // Choosing the plain page changes the class that is made to KAPESNotebookPage, checked below.
    dynamic_cast<IRadioButton*>(page->control(nbid::notebookPages::kPlainPage))->click();
    dynamic_cast<IBaseListControl*>(page->control(nbid::notebookPages::kPagesList))->select(c.selected);
    opened_.clear();
    press(page, c.button);
    ASSERT_EQ(notebookPart_->children().size(), 4u);
    ASSERT_EQ(opened_.size(), 1u);
    // The page handed to the opener must be the very child at the expected index. Its name can't
    // be used, because the new page is named by the code under test.
    EXPECT_EQ(notebookPart_->children()[static_cast<std::size_t>(c.newIndex)], opened_[0]);
    EXPECT_EQ(std::string(ormel::ormelGetClassName(opened_[0])), "KAPESNotebookPage");
    EXPECT_EQ(selection(page), c.selectedAfter);
    EXPECT_EQ(listed(page).size(), children().size()) << "the list shows the children";
  }
}

// Works through one list, each step starting from the order the last one left: P1 P2 P3, P2 P1 P3,
// P2 P3 P1, and P3 P1 after the delete.
TEST_F(NotebookPagesPage, MovesExchangePagesAndDeleteTakesTheSelectedOne) {
  addPages({"P1", "P2", "P3"});
  kapenb::PageDialog* page = openPagesPage();
  ASSERT_NE(page, nullptr);
  auto* list = dynamic_cast<IBaseListControl*>(page->control(nbid::notebookPages::kPagesList));
  EXPECT_EQ(selection(page), 0u);
  EXPECT_EQ(enabledButtons(page), "92 93 94 95 97 ") << "the first page cannot move up";
  list->select(1);
  press(page, nbid::notebookPages::kMoveUpButton);
  EXPECT_EQ(children(), "P2 P1 P3");
  EXPECT_EQ(listed(page), "P2 P1 P3");
  EXPECT_EQ(selection(page), 0u) << "the moved page stays selected";
  list->select(2);
  EXPECT_EQ(enabledButtons(page), "92 93 94 95 96 ") << "the last page cannot move down";
  list->select(1);
  press(page, nbid::notebookPages::kMoveDownButton);
  EXPECT_EQ(children(), "P2 P3 P1");
  press(page, nbid::notebookPages::kOpenButton);
  // Nothing was selected in between: Open acts on index 2 because the selection went along with
  // P1.
  EXPECT_EQ(opened_, std::vector<PWindow*>{notebookPart_->children()[2]});
  EXPECT_EQ(owners_, std::vector<QWidget*>{mainWindow_.get()});
  list->select(0);
  press(page, nbid::notebookPages::kDeleteButton);
  EXPECT_EQ(children(), "P3 P1");
  EXPECT_EQ(listed(page), "P3 P1");
  // The insert buttons are off too, although they are on for a notebook without pages: with pages
  // present they need one to insert beside.
  EXPECT_EQ(enabledButtons(page), "") << "nothing selected after a delete, so nothing to act on";
  // A selection alone brings the buttons back. P1 is the last of two, so 97 stays off.
  list->select(1);
  EXPECT_EQ(enabledButtons(page), "92 93 94 95 96 ");
}

// A failure while the new page is set up is shown; the list then shows the
// part's pages, selects the new one and its buttons follow.
TEST_F(NotebookPagesPage, AFailedInsertIsShownAndTheListStillSelectsAndEnables) {
  addPages({"P1", "P2", "P3"});
  kapenb::PageDialog* page = openPagesPage();
  ASSERT_NE(page, nullptr);
  dynamic_cast<IBaseListControl*>(page->control(nbid::notebookPages::kPagesList))->select(1);
  // Set once the pages page is open, so only the opening of the inserted page's notebook fails.
  failOpen_ = true;
  press(page, nbid::notebookPages::kInsertAfterButton);
  // The exception thrown by the opener does not leave the click; the page turns it into this one
  // message.
  EXPECT_EQ(messages_, (std::vector<unsigned long>{kapenb::kMessageStoreFailed}));
  ASSERT_EQ(notebookPart_->children().size(), 4u) << "the page was placed before its notebook failed";
  EXPECT_EQ(listed(page).size(), children().size());
  EXPECT_EQ(selection(page), 2u);
  // The new page has index 2 of four, with neighbours on both sides, so both move buttons are on.
  EXPECT_EQ(enabledButtons(page), "92 93 94 95 96 97 ");
  // The last page selected: the selection stays on the list.
  dynamic_cast<IBaseListControl*>(page->control(nbid::notebookPages::kPagesList))->select(3);
  // failOpen_ is still set, so this insert fails in the same way. The new page is the fifth, and
  // the selection must reach index 4, a line the list did not have before.
  press(page, nbid::notebookPages::kInsertAfterButton);
  EXPECT_EQ(selection(page), 4u);
}

// Bring to front surfaces the selected page part: the design window's
// notebook turns to it and the page's monitor (its glasses) refreshes.
TEST_F(NotebookPagesPage, BringToFrontSurfacesTheSelectedPagePart) {
  // Counts refreshes. The other methods are empty because the interface requires them and this
  // test has no use for them.
  struct Monitor : IWindowMonitor {
    int refreshed = 0;
    void nameChanged(PWindow*) override {}
    void textChanged(const IString&, const IString&) override {}
    void liveWindowBuilt(PWindow*, QWidget*) override {}
    void liveWindowGoing(PWindow*) override {}
    void settingsNotebookClosed() override {}
    void childChanged(PWindow*, unsigned long) override {}
    void refresh() override { ++refreshed; }
  } monitor;
  addPages({"P1", "P2", "P3"});
  // Builds the live windows of the design. Without them the part has no tab widget, and Bring to
  // front would be disabled.
  frame_->restorePWindow(env(), nullptr, -1);
  auto* live = qobject_cast<QTabWidget*>(notebookPart_->get_pIWindow(env()));
  ASSERT_NE(live, nullptr);
  ASSERT_EQ(live->count(), 3);
  PWindow* third = notebookPart_->children()[2];
  // Only the third page gets the monitor, so the count below says that this page, and no other,
  // was refreshed.
  third->set_pIWindowMonitor(env(), &monitor);
  kapenb::PageDialog* page = openPagesPage();
  ASSERT_NE(page, nullptr);
  // The part surfaces itself even while the live notebook does not act on
  // its own turns.
  OmnuiControls::instance()->clearNotebookPageSelect(live);
  dynamic_cast<IBaseListControl*>(page->control(nbid::notebookPages::kPagesList))->select(2);
  // press() also confirms that the button is enabled, as the container now has a live window.
  press(page, nbid::notebookPages::kBringFrontButton);
  EXPECT_EQ(live->currentIndex(), 2);
  EXPECT_EQ(monitor.refreshed, 1);
  OmnuiControls::instance()->enableNotebookPageSelect(live);
  EXPECT_TRUE(messages_.empty());
  // The monitor is a local of this test and the part outlives it, so the pointer is taken back
  // before the test ends.
  third->set_pIWindowMonitor(env(), nullptr);
  // Takes the live windows down while the manager still holds their parts.
  frame_->deleteIWindow(env());
}

// The page starts on its list of pages.
TEST_F(NotebookPagesPage, ThePageOpensWithTheFocusOnItsList) {
  addPages({"P1", "P2"});
  kapenb::PageDialog* page = openPagesPage();
  ASSERT_NE(page, nullptr);
  // Qt gives the focus only inside a window that is shown. The page has already been turned to, so
  // the wish for the list must last until then.
  notebook_->frame().show();
  QApplication::processEvents();
  EXPECT_TRUE(page->control(nbid::notebookPages::kPagesList)->hasFocus());
}

// The main window hears of every exchange: a notice of kind 2 for the
// notebook part under message 1224.
std::vector<std::pair<unsigned long, HierarchyChangeMessage>>& notices() {
  // Static, so the receivers can be lambdas without a capture. The pair holds its own copy of the
  // notice, which stays readable after the receiver has returned.
  static std::vector<std::pair<unsigned long, HierarchyChangeMessage>> kept;
  return kept;
}

// Moves P3 up twice: P1 P3 P2, then P3 P1 P2. The second press works without a new select()
// because the moved page stays selected.
TEST_F(NotebookPagesPage, AnExchangeTellsTheMainWindowThatTheNotebooksChildrenMoved) {
  // The list lives as long as the process, so what an earlier test left in it is dropped.
  notices().clear();
  HierarchyChangeMessage::setReceiver(
      [](QWidget*, unsigned long message, const HierarchyChangeMessage& notice) {
        notices().emplace_back(message, notice);
      });
  addPages({"P1", "P2", "P3"});
  kapenb::PageDialog* page = openPagesPage();
  ASSERT_NE(page, nullptr);
  dynamic_cast<IBaseListControl*>(page->control(nbid::notebookPages::kPagesList))->select(2);
  press(page, nbid::notebookPages::kMoveUpButton);
  press(page, nbid::notebookPages::kMoveUpButton);
  EXPECT_EQ(children(), "P3 P1 P2");
  // One notice for each exchange; the insertions by addPages() come before the page is open and
  // must not add any.
  ASSERT_EQ(notices().size(), 2u);
  for (const auto& [message, notice] : notices()) {
    EXPECT_EQ(message, 1224u);
    EXPECT_EQ(notice.kind, 2);
    EXPECT_EQ(notice.partId, notebookPart_->_get_ul_ID(env()));
  }
  press(page, nbid::notebookPages::kDeleteButton);
  EXPECT_EQ(notices().size(), 2u) << "a delete is no move";
  // TearDown does not remove this receiver, so each test that sets it also takes it away.
  HierarchyChangeMessage::setReceiver(nullptr);
}

// Checks the lookup by itself, and then what the page does when the lookup finds nothing.
TEST_F(NotebookPagesPage, APageIsFoundByNameAndTheSearchEndsWhenNoneBearsIt) {
  EXPECT_EQ(kapenb::childIndexOfName(notebookPart_, "P1"), -1) << "no pages";
  addPages({"P1", "P2", "P1X"});
  struct Case {
    const char* name;
    long index;
  };
  // The whole name must match, including case. "P1" finds index 0 and is not confused with P1X;
  // "P" is only a beginning and "p1" is in the wrong case, so both give -1, as does the empty
  // name.
  for (const Case& c : {Case{"P1", 0}, Case{"P2", 1}, Case{"P1X", 2}, Case{"P", -1}, Case{"p1", -1}, Case{"", -1}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kapenb::childIndexOfName(notebookPart_, c.name), c.index);
  }
  // A missing container counts as one without children.
  EXPECT_EQ(kapenb::childIndexOfName(nullptr, "P1"), -1);

  // A page renamed behind the list's back: the page acts on nothing.
  kapenb::PageDialog* page = openPagesPage();
  ASSERT_NE(page, nullptr);
  notebookPart_->children()[1]->_set_s_Name(env(), "RENAMED");
  dynamic_cast<IBaseListControl*>(page->control(nbid::notebookPages::kPagesList))->select(1);
  press(page, nbid::notebookPages::kDeleteButton);
  EXPECT_EQ(children(), "P1 RENAMED P1X") << "the part model is left as it was";
}

// The fields page of a subfile: the same list and operations over its
// subfile entry fields.
class SubfileFieldsPage : public NotebookPagesPage {
protected:
  const char* containerClass() const override { return "KAPESSubfile"; }
  const char* childClass() const override { return "KAPESSubfileEntryField"; }
  unsigned long dialogId() const override { return nbid::subfileFields::kPage; }
  // Compares addresses, since a field made by the page has a name the test doesn't know. Answers
  // -1 when the part is not, or no longer, a child.
  long indexOf(PWindow* child) const {
    const auto& all = notebookPart_->children();
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i] == child) return static_cast<long>(i);
    return -1;
  }
};

// One run through the buttons: F1 F2, then a new field at the end, moved up between the two, F1
// deleted, and another field added in front.
TEST_F(SubfileFieldsPage, FieldsAreAddedMovedOpenedAndDeleted) {
  notices().clear();
  HierarchyChangeMessage::setReceiver(
      [](QWidget*, unsigned long message, const HierarchyChangeMessage& notice) {
        notices().emplace_back(message, notice);
      });
  addPages({"F1", "F2"});
  kapenb::PageDialog* page = openPagesPage();
  ASSERT_NE(page, nullptr);
  auto* list = dynamic_cast<IBaseListControl*>(page->control(nbid::subfileFields::kFieldsList));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(listed17551(page), "F1 F2");
  EXPECT_EQ(list->selection(), 0u) << "the first field is selected";

  list->select(1);
  pressId(page, nbid::subfileFields::kAddAfterButton);  // add after F2
  ASSERT_EQ(notebookPart_->children().size(), 3u);
  ASSERT_EQ(opened_.size(), 1u) << "the new field's notebook opens";
  EXPECT_EQ(std::string(ormel::ormelGetClassName(opened_[0])), "KAPESSubfileEntryField");
  EXPECT_EQ(indexOf(opened_[0]), 2);
  EXPECT_EQ(list->selection(), 2u);

  pressId(page, nbid::subfileFields::kMoveUpButton);  // up
  EXPECT_EQ(indexOf(opened_[0]), 1);
  EXPECT_EQ(list->selection(), 1u);
  // The list was empty at the start, so this one notice is that of the move; adding the field sent
  // none.
  ASSERT_EQ(notices().size(), 1u);
  EXPECT_EQ(notices()[0].first, 1224u);
  EXPECT_EQ(notices()[0].second.kind, 2);

  list->select(0);
  pressId(page, nbid::subfileFields::kDeleteButton);  // delete F1
  // What is left is the new field followed by F2. Only the last two characters are compared,
  // because the new field's name isn't fixed here.
  EXPECT_EQ(children().substr(children().size() - 2), "F2");
  EXPECT_EQ(list->selection(), IBaseListControl::notFound);
  EXPECT_EQ(page->control(nbid::subfileFields::kAddBeforeButton)->isEnabled() ||
                page->control(nbid::subfileFields::kSettingsButton)->isEnabled(),
            false)
      << "nothing selected: nothing to add beside or open";
  list->select(0);
  opened_.clear();
  pressId(page, nbid::subfileFields::kAddBeforeButton);  // add before the first
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(indexOf(opened_[0]), 0);
  EXPECT_EQ(list->selection(), 0u);

  opened_.clear();
  list->select(0);
  pressId(page, nbid::subfileFields::kSettingsButton);  // the selected field's settings
  // Settings opens the notebook of the selected field itself and adds nothing.
  EXPECT_EQ(opened_, std::vector<PWindow*>{notebookPart_->children()[0]});
  HierarchyChangeMessage::setReceiver(nullptr);
}

// With no field selected, a new field goes first (Insert: before) or second
// (after, as Enter asks); Move up and Move down stay enabled and do nothing
// at the ends; the moves leave the focus on the button pressed.
TEST_F(SubfileFieldsPage, NewFieldsWithoutASelectionAndTheButtonsThatKeepTheFocus) {
  addPages({"F1", "F2", "F3"});
  kapenb::PageDialog* page = openPagesPage();
  ASSERT_NE(page, nullptr);
  notebook_->frame().show();
  notebook_->frame().setFocus();
  auto* list = dynamic_cast<IBaseListControl*>(page->control(nbid::subfileFields::kFieldsList));
  // The object name serves as a mark by which the Qt widget behind the list is found among all
  // widgets.
  list->setObjectName(IString("fieldslist"));
  QWidget* widget = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == "fieldslist") widget = w;
  ASSERT_NE(widget, nullptr);
  // Sends the key straight to the list's widget, so it arrives there whichever control has the
  // focus.
  const auto key = [widget](int k) {
    QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
  };
  EXPECT_TRUE(page->control(nbid::subfileFields::kMoveUpButton)->isEnabled()) << "on the first field";
  // The button is enabled, unlike on the pages page, so the press itself has to leave the first
  // field where it is.
  press(page, nbid::subfileFields::kMoveUpButton);
  EXPECT_EQ(children(), "F1 F2 F3");

  list->select(2);
  press(page, nbid::subfileFields::kDeleteButton);
  EXPECT_EQ(children(), "F1 F2");
  EXPECT_EQ(list->selection(), IBaseListControl::notFound);
  // After the delete nothing is selected, and still both move buttons are on.
  EXPECT_TRUE(page->control(nbid::subfileFields::kMoveUpButton)->isEnabled());
  EXPECT_TRUE(page->control(nbid::subfileFields::kMoveDownButton)->isEnabled());

  // A page with such a list is also a PageListOwner. The cast reaches that side, so insertItem()
  // can be called without a button.
  auto* owner = dynamic_cast<kapenb::PageListOwner*>(page);
  ASSERT_NE(owner, nullptr);
  owner->insertItem(false);  // after, with nothing selected
  ASSERT_EQ(opened_.size(), 1u);
  // Nothing is selected, so the field lands at index 1: F1, new, F2.
  EXPECT_EQ(indexOf(opened_[0]), 1) << "second";
  EXPECT_EQ(list->selection(), 1u);

  IWindow* down = page->control(nbid::subfileFields::kMoveDownButton);
  down->setFocus();
  QApplication::processEvents();
  // The new field goes from index 1 to 2 and stays selected. The list changes on the way, and the
  // focus must still be on the button afterwards.
  press(page, nbid::subfileFields::kMoveDownButton);
  EXPECT_EQ(indexOf(opened_[0]), 2);
  EXPECT_TRUE(down->hasFocus()) << "the focus stays on the button pressed";

  // Deletes the new field, which is still the selected one, and so brings back the state with
  // nothing selected that the Insert key needs.
  press(page, nbid::subfileFields::kDeleteButton);
  ASSERT_EQ(list->selection(), IBaseListControl::notFound);
  key(Qt::Key_Insert);  // before, with nothing selected
  // opened_ was not cleared, so the field made by the key is its second entry.
  ASSERT_EQ(opened_.size(), 2u);
  EXPECT_EQ(indexOf(opened_[1]), 0) << "first";
  EXPECT_EQ(list->selection(), 0u);
}

// The keys of the pages list: Ctrl+Down and Ctrl+Up exchange, Delete
// deletes and selects the page now in its place, Enter opens, Insert with
// nothing selected makes a page.
TEST_F(NotebookPagesPage, TheListsKeysMoveDeleteOpenAndInsert) {
  addPages({"P1", "P2", "P3"});
  kapenb::PageDialog* page = openPagesPage();
  ASSERT_NE(page, nullptr);
  auto* list = dynamic_cast<IBaseListControl*>(page->control(nbid::notebookPages::kPagesList));
  list->setObjectName(IString("pageslist"));
  QWidget* widget = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == "pageslist") widget = w;
  ASSERT_NE(widget, nullptr);
  // Takes the place of the fixture's press() within this test: it sends a key with its modifiers
  // to the list and clicks no button.
  const auto press = [widget](int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &down);
  };
  list->select(0);
  press(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(children(), "P2 P1 P3");
  EXPECT_EQ(selection(page), 1u);
  press(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(children(), "P1 P2 P3");
  press(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(children(), "P1 P2 P3") << "the first page goes no higher";
  list->select(1);
  press(Qt::Key_Delete, Qt::NoModifier);
  EXPECT_EQ(children(), "P1 P3");
  EXPECT_EQ(selection(page), 1u) << "the page now in its place is selected";
  press(Qt::Key_Delete, Qt::NoModifier);
  EXPECT_EQ(children(), "P1");
  EXPECT_EQ(selection(page), 0u) << "the last one gone: the one before";
  opened_.clear();
  press(Qt::Key_Return, Qt::NoModifier);
  EXPECT_EQ(opened_, std::vector<PWindow*>{notebookPart_->children()[0]});
  opened_.clear();
  // P1 is still selected, and the key inserts before it: the new page becomes index 0 of two.
  press(Qt::Key_Insert, Qt::NoModifier);
  EXPECT_EQ(notebookPart_->children().size(), 2u);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(notebookPart_->children()[0], opened_[0]) << "inserted before the selected page";
}

}  // namespace
