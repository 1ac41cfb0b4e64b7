// The settings notebooks: the pages of every part type, the typed values of
// the pages, apply, Undo and Cancel, and the library's entry bound by name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>

#include <filesystem>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui/kapenb/common/ddepage.h"
#include "gui/kapenb/common/stylespage.h"
#include "gui/kapenb/notebook.h"
#include "gui/kapenb/pageids.h"
#include "gui/kapenb/tests/notebookfixture.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/room.h"
#include "platform/classlib/gui/inotebooktabs.h"
#include "platform/win/library.h"

using kapenb::CommonNotebook;

namespace {

using pagetest::env;
using pagetest::makePart;
using pagetest::PartPtr;
using pagetest::ensureApplication;

// Collects the ids of the messages the pages would show the user. The sink captures this fixture,
// so it has to be removed in TearDown before the fixture is destroyed. Tests that act several
// times clear messages_ before a step so that the comparison sees that step's messages alone.
class Notebooks : public ::testing::Test {
protected:
  void SetUp() override {
    ensureApplication();
    CommonNotebook::setMessageSink([this](unsigned long id) { messages_.push_back(id); });
  }
  void TearDown() override { CommonNotebook::setMessageSink(nullptr); }

  // The caller owns the notebook, which refers to the part without owning it; the tests declare
  // the part first so that the notebook is destroyed before it. The part is not told about the
  // notebook here: a test that needs the part to know it calls set_pSettings itself.
  std::unique_ptr<CommonNotebook> open(PWindow* part) {
    auto notebook = std::make_unique<CommonNotebook>(part, env());
    notebook->initNotebook();
    return notebook;
  }
  // Types a text into a control of a page.
  static void type(kapenb::PageDialog* page, unsigned long id, const std::string& text) {
    // An ASSERT leaves just the function it stands in. With a missing control this helper records
    // the failure and skips the text, but the calling test goes on.
    ASSERT_NE(page->control(id), nullptr) << id;
    page->control(id)->setText(IString(text.c_str()));
  }
  // Joins the tab texts with one blank between them. A tab text that holds a blank itself cannot
  // be told from two tabs in the result, so the string alone does not prove the number of pages.
  static std::string tabs(CommonNotebook& notebook) {
    std::string out;
    for (std::size_t i = 0; i < notebook.pageCount(); ++i)
      out += (i ? " " : "") + std::string(notebook.tabText(i));
    return out;
  }
  std::vector<unsigned long> messages_;
};

TEST_F(Notebooks, EveryPartTypeHasItsPagesInOrderWithTheirTabs) {
  struct Row {
    const char* type;
    const char* tabs;
  };
  const Row rows[] = {
      {"Audio", "General Size Options Names Notes"},
      {"Canvas", "General Font Colour Bitmap Notes"},
      {"CheckBox", "General Size Options Names Font Colour Notes"},
      {"ComboBox", "General Size Reference Options Separator Data Font Colour Notes"},
      {"ContainerControl", "General Size Options View Columns Font Colour Notes"},
      {"DDEClient", "General Size Options Notes"},
      {"EntryField", "General Size Reference Options Data Format Validation Names Font Colour Notes"},
      {"FrameWindow", "General Size Frame Options View Font Notes"},
      {"FrameWindowCanvas", "General Size Frame Options View Font Notes"},
      {"GraphicPushButton", "General Size Options Graphic Notes"},
      {"GroupBox", "General Size Font Colour Notes"},
      {"Image", "General Size Options Names Colour Notes"},
      {"ListBox", "General Size Options Separator Names Font Colour Notes"},
      {"MediaPanel", "General Size Options Names Colour Notes"},
      {"MenuBar", "General Notes"},
      {"MenuItem", "General Options Notes"},
      {"MessageSubfile", "General Options Font Colour Notes"},
      {"MultiLineEdit", "General Size Options Font Colour Notes"},
      {"Notebook", "General Size Options Pages Font Notes"},
      {"OutlineBox", "General Size Options Notes"},
      {"PushButton", "General Size Options Graphic Font Colour Notes"},
      {"RadioButton", "General Size Options Font Colour Notes"},
      {"Slider", "General Size Options Scale Tick Texts Names Font Colour Notes"},
      {"SpinButton", "General Size Options Font Colour Notes"},
      {"StaticText", "General Size Options Data Format Font Colour Notes"},
      {"Subfile", "General Size Options View Fields Font Colour Notes"},
      {"SubfileEntryField", "General Reference Options Data Format Validation Notes"},
      {"Submenu", "General Notes"},
      {"Timer", "General Size Options Names Notes"},
      {"NotebookPage", "General Notes"},
      {"PopUpMenu", "General Notes"},
      {"NotebookPageCanvas", "General Notes"},
      {"VComponentReference", "General Size Reference Notification Notes"},
      {"Graph", "General Size Options Graph Font Colour Notes"},
      {"Calendar", "General Size Options Days Font Colour Notes"},
      {"ODBCInterface", "General Size Notes"},
      {"AnimationControl", "General Size Options Notes"},
      {"ProgressBar", "General Size Options Notes"},
      {"OCX", "General Size Properties Notes"},
      {"StatusBar", "General Options Notes"},
      {"VScrollBar", "General Size Options Notes"},
      {"HScrollBar", "General Size Options Notes"},
      {"JavaBean", "General Size Properties Notes"},
  };
  // Each type gets a fresh part and a fresh notebook. Besides the tab texts, the notebook's own
  // page count is held against the one its tab control reports, so a page entered in one but not
  // in the other is noticed.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    PartPtr part = makePart(std::string("KAPES") + row.type);
    ASSERT_NE(part, nullptr);
    auto notebook = open(part.get());
    EXPECT_EQ(tabs(*notebook), row.tabs);
    EXPECT_EQ(notebook->notebookControl().totalPages(), notebook->pageCount());
    EXPECT_NE(notebook->frameIds().titleTextId, 0u);
    EXPECT_NE(std::string(notebook->frame().text()), "") << "the title comes from the module";
  }
}

// The user's wish to see every tab: the notebook made narrow keeps every tab
// of an entry field's notebook, where without it the tabs scroll.
TEST_F(Notebooks, ShowAllTabsOfThePreferencesKeepsEveryTabVisible) {
  PartPtr field = makePart("KAPESEntryField");
  ASSERT_NE(field, nullptr);
  VProfile& profile = *getVProfileObject();
  // The profile object is shared with the rest of the program, so the user's setting is kept here
  // and put back after the loop.
  const int was = profile.isShowAllTabs();
  for (const int all : {0, 1}) {
    SCOPED_TRACE(all);
    // Set before the notebook is opened, because the tab control is asked for its mode directly
    // after opening, before the frame is shown or sized.
    profile.setShowAllTabs(all);
    std::unique_ptr<CommonNotebook> notebook = open(field.get());
    EXPECT_EQ(areAllTabsVisible(notebook->notebookControl()), all == 1);
    notebook->frame().show();
    notebook->frame().sizeTo(ISize(360, 420));
    // The new size reaches the inner widgets through the event loop; without this the widths read
    // below could still be those from before sizeTo.
    QApplication::processEvents();
    QTabWidget* tabs = nullptr;
    // The Qt tab widget is searched for among all widgets of the application. It must be visible
    // and hold as many tabs as the notebook has pages, which rules out hidden notebooks.
    for (QWidget* w : QApplication::allWidgets())
      if (auto* t = qobject_cast<QTabWidget*>(w); t && t->isVisible() && t->count() == int(notebook->pageCount())) tabs = t;
    ASSERT_NE(tabs, nullptr);
    // The size hint is the width the tab bar wants for all its tabs side by side. With the setting
    // on, the tab widget must stay at least that wide although the frame was asked for 360; with
    // it off, it must be narrower, so that the tabs do scroll.
    const int allTabs = tabs->tabBar()->sizeHint().width();
    if (all)
      EXPECT_GE(tabs->width(), allTabs);
    else
      EXPECT_LT(tabs->width(), allTabs);
    tabs->window()->grab().save(QString::fromStdString(
        (std::filesystem::path(PICTURES_DIR) / (all ? "notebook-all-tabs.png" : "notebook-scrolled-tabs.png")).string()));
    notebook->frame().hide();
  }
  profile.setShowAllTabs(was);
}

TEST_F(Notebooks, TypesSharingANotebookGetTheSameFrameAndPages) {
  struct Pair {
    unsigned long a, b;
  };
  // A pair passes when both numbers give the same frame id, the same title and equally many pages;
  // the pages themselves are not compared. The last number, 0x1001a, has 0x1a, that is 26, in its
  // low 16 bits.
  for (const Pair& p : {Pair{7, 8}, Pair{34, 36}, Pair{26, 4000}, Pair{26, 4001}, Pair{26, 0x1001a}}) {
    SCOPED_TRACE(std::to_string(p.a) + " " + std::to_string(p.b));
    EXPECT_EQ(kapenb::frameOfType(p.a).frameId, kapenb::frameOfType(p.b).frameId);
    EXPECT_EQ(kapenb::frameOfType(p.a).titleTextId, kapenb::frameOfType(p.b).titleTextId);
    EXPECT_EQ(kapenb::pagesOfType(p.a).size(), kapenb::pagesOfType(p.b).size());
  }
  // A type number without a notebook is no error: it gets an empty page list and a frame whose ids
  // are zero. A caller can therefore ask about a number first and test the answer. The sizing test
  // near the end builds a part of type 11 on this rule.
  for (unsigned long none : {11ul, 19ul, 24ul, 27ul, 33ul, 48ul, 5000ul}) {
    SCOPED_TRACE(none);
    EXPECT_TRUE(kapenb::pagesOfType(none).empty());
    EXPECT_EQ(kapenb::frameOfType(none).frameId, 0u);
    EXPECT_EQ(kapenb::frameOfType(none).titleTextId, 0u);
  }
  // The two scroll bars share one page, told apart by its argument.
  EXPECT_EQ(kapenb::pagesOfType(45)[2].argument, 1);
  // Index 2 is the third page, which follows General and Size in the table of tabs. The dialog id
  // is the same for both types, so the argument is the one thing here by which the page can tell
  // which bar it is editing.
  EXPECT_EQ(kapenb::pagesOfType(46)[2].argument, 0);
  EXPECT_EQ(kapenb::pagesOfType(45)[2].dialogId, kapenb::pagesOfType(46)[2].dialogId);
}

// Pages are built when they are first turned to. This is why the tests here turn to a page before
// they touch its controls; the first page can be used right after opening. A page never visited
// has no window.
TEST_F(Notebooks, OnlyTheFirstPageIsBuiltWhenTheNotebookOpens) {
  PartPtr part = makePart("KAPESPushButton");
  auto notebook = open(part.get());
  EXPECT_NE(notebook->notebookControl().pageWindow(0), nullptr);
  EXPECT_EQ(notebook->notebookControl().pageWindow(1), nullptr);
  ASSERT_TRUE(notebook->turnToPage(1));
  EXPECT_NE(notebook->notebookControl().pageWindow(1), nullptr);
  EXPECT_EQ(notebook->notebookControl().topPage(), 1u);
}

TEST_F(Notebooks, SizePageStoresWholeNumbersAsTypedAndRefusesTheRest) {
  using Page = kapenb::PageDialog;
  struct Case {
    const char* texts[4];  // left, bottom, width, height
    int refused;           // the field apply refuses, -1 for none
  };
  const Case cases[] = {
      {{"12", "34", "120", "40"}, -1},
      {{" 7 ", "0", "1", "9999"}, -1},
      {{"12abc", "34", "120", "40"}, 0},  // trailing characters are not a number
      {{"", "34", "120", "40"}, 0},
      {{"12", "3.5", "120", "40"}, 1},
      {{"12", "34", "-5", "40"}, 2},
      {{"12", "34", "120", "x"}, 3},
  };
  // The order left, bottom, width, height is shared by the texts of a case, these ids, the start
  // values and the values read back. The index in refused counts in the same order, so all of them
  // have to be changed together.
  const unsigned long ids[] = {nbid::size::kLeftField, nbid::size::kBottomField, nbid::size::kWidthField,
                               nbid::size::kHeightField};
  const long start[] = {5, 6, 70, 30};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.texts[0]) + "/" + c.texts[1] + "/" + c.texts[2] + "/" + c.texts[3]);
    PartPtr part = makePart("KAPESPushButton");
    part->_set_l_Left(env(), start[0]);
    part->_set_l_Bottom(env(), start[1]);
    part->_set_l_Width(env(), start[2]);
    part->_set_l_Height(env(), start[3]);
    auto notebook = open(part.get());
    ASSERT_TRUE(notebook->turnToPage(1));
    Page* page = notebook->page(1);
    EXPECT_EQ(std::string(page->control(nbid::size::kLeftField)->text()), "5");
    // Storing happens in two stages. A text that is a whole number goes into the part as it is
    // typed, and the field that is none is reported when the page is applied. Each row holds one
    // bad field at most, so one message is expected at most.
    for (int i = 0; i < 4; ++i) type(page, ids[i], c.texts[i]);
    // Each whole number is in the part while the notebook is still open;
    // the field that is none keeps the part's value.
    const auto stored = [&] {
      return std::vector<long>{part->_get_l_Left(env()), part->_get_l_Bottom(env()), part->_get_l_Width(env()),
                               part->_get_l_Height(env())};
    };
    std::vector<long> expected;
    // For "12abc" in the left field the part keeps 5 while 34, 120 and 40 are stored. The refused
    // text is not given to std::stol, which would throw on "" and "x" and would read "12abc" as
    // 12. In " 7 " it skips the blank in front and stops at the one behind.
    for (int i = 0; i < 4; ++i) expected.push_back(i == c.refused ? start[i] : std::stol(c.texts[i]));
    EXPECT_EQ(stored(), expected) << "written as typed";
    messages_.clear();
    // OK applies the page again. On a bad field it answers false, reports one message and leaves
    // the notebook open on the size page; the good values typed beside the bad one stay in the
    // part.
    const bool ok = notebook->command(kapenb::kCommandOk);
    EXPECT_EQ(ok, c.refused < 0);
    EXPECT_EQ(stored(), expected) << "OK changes nothing more";
    if (c.refused < 0) {
      EXPECT_TRUE(messages_.empty());
    } else {
      EXPECT_EQ(messages_, std::vector<unsigned long>{kapenb::kMessageBadNumber});
      EXPECT_FALSE(notebook->isClosed()) << "a refused value keeps the notebook open";
      EXPECT_EQ(notebook->currentPage(), 1u);
    }
  }
}

TEST_F(Notebooks, SizePageRaisesASizeBelowThePartTypesSmallest) {
  // A field left as shown is not typed (nullptr); a typed size raises the
  // other dimension to its smallest too, a typed position neither.
  struct Case {
    const char* partClass;
    long startWidth, startHeight;
    const char* width;
    const char* height;
    long storedWidth, storedHeight;
  };
  // The combo box has a smallest size of 40 by 10. Starting at 20 by 4 with a typed width of 60,
  // the width is taken and the untouched height goes from 4 to 10. The vertical scroll bar has a
  // smallest width of 10 but accepts a height of 0, the horizontal one the other way round, and
  // the push button takes 1 by 0 as typed.
  const Case cases[] = {
      {"KAPESComboBox", 70, 30, "5", "2", 40, 10},     {"KAPESComboBox", 70, 30, "60", "12", 60, 12},
      {"KAPESVScrollBar", 70, 30, "3", "0", 10, 0},    {"KAPESHScrollBar", 70, 30, "0", "3", 0, 10},
      {"KAPESPushButton", 70, 30, "1", "0", 1, 0},     {"KAPESVScrollBar", 3, 50, nullptr, "20", 10, 20},
      {"KAPESComboBox", 20, 4, "60", nullptr, 60, 10}, {"KAPESComboBox", 20, 4, nullptr, "12", 40, 12},
      {"KAPESComboBox", 20, 4, nullptr, nullptr, 20, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.partClass) + " " + (c.width ? c.width : "-") + "x" + (c.height ? c.height : "-"));
    PartPtr part = makePart(c.partClass);
    ASSERT_NE(part, nullptr);
    part->_set_l_Width(env(), c.startWidth);
    part->_set_l_Height(env(), c.startHeight);
    auto notebook = open(part.get());
    ASSERT_TRUE(notebook->turnToPage(1));
    if (c.width) type(notebook->page(1), nbid::size::kWidthField, c.width);
    if (c.height) type(notebook->page(1), nbid::size::kHeightField, c.height);
    // The row without a typed size types a position instead, so that OK has something to store on
    // this page. The size stays at 20 by 4, although both numbers lie below the combo box's
    // smallest.
    if (!c.width && !c.height) type(notebook->page(1), nbid::size::kLeftField, "7");
    ASSERT_TRUE(notebook->command(kapenb::kCommandOk));
    EXPECT_EQ(part->_get_l_Width(env()), c.storedWidth);
    EXPECT_EQ(part->_get_l_Height(env()), c.storedHeight);
  }
}

TEST_F(Notebooks, RefusedPageKeepsTheNotebookOnItWhenTurning) {
  PartPtr part = makePart("KAPESPushButton");
  auto notebook = open(part.get());
  EXPECT_EQ(notebook->notebookControl().topPage(), 0u) << "the notebook opens on its first page";
  // The user clicks the tabs.
  notebook->notebookControl().turnToPage(1);
  EXPECT_EQ(notebook->currentPage(), 1u);
  ASSERT_NE(notebook->page(1), nullptr);
  type(notebook->page(1), nbid::size::kWidthField, "12abc");
  // Through the notebook, the refusal is the return value: the page is applied first, the turn
  // does not take place and the message is reported once.
  EXPECT_FALSE(notebook->turnToPage(2));
  EXPECT_EQ(notebook->currentPage(), 1u);
  EXPECT_EQ(messages_, std::vector<unsigned long>{kapenb::kMessageBadNumber});
  messages_.clear();
  // The tab control is asked directly and cannot be answered with false, so the notebook brings it
  // back to the page with the bad width. The attempt counts as a new one and reports the message
  // again.
  notebook->notebookControl().turnToPage(3);
  EXPECT_EQ(notebook->notebookControl().topPage(), 1u) << "turned back to the refusing page";
  EXPECT_EQ(messages_, std::vector<unsigned long>{kapenb::kMessageBadNumber});
}

// Leaving the page applies the name. A digit or an underscore is accepted further on in a name but
// not as its first character: "$A#@_9" passes, "1ABC" and "_ABC" do not. An empty name and a blank
// inside one are refused with the same message, and the part then keeps PUSH1.
TEST_F(Notebooks, GeneralPageChecksTheNameByThePartNameRule) {
  struct Case {
    const char* name;
    unsigned long message;
    const char* stored;  // the part's name afterwards
  };
  // A typed name is taken in upper case; the part starts as PUSH1.
  const Case cases[] = {
      {"OKBUTTON", 0, "OKBUTTON"},
      {"$A#@_9", 0, "$A#@_9"},
      {"1ABC", nbtext::kNameMust110, "PUSH1"},
      {"_ABC", nbtext::kNameMust110, "PUSH1"},
      {"", nbtext::kNameMust110, "PUSH1"},
      {"ABCDEFGHIJK", 0, "ABCDEFGHIJ"},  // the field takes 10 characters
      {"AB CD", nbtext::kNameMust110, "PUSH1"},
      {"abc", 0, "ABC"},
      {"push1", 0, "PUSH1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PartPtr part = makePart("KAPESPushButton");
    part->_set_s_Name(env(), "PUSH1");
    auto notebook = open(part.get());
    type(notebook->page(0), nbid::general::kNameField, c.name);
    messages_.clear();
    EXPECT_EQ(notebook->turnToPage(1), c.message == 0);
    EXPECT_EQ(std::string(part->_get_s_Name(env())), c.stored);
    if (c.message) {
      EXPECT_EQ(messages_, std::vector<unsigned long>{c.message});
    }
  }
}

// A typed name is put into upper case. If the page stored its field without asking whether the
// user had changed it, opening and closing a notebook would turn OkButton into OKBUTTON, so an
// untouched field must be neither checked nor written.
TEST_F(Notebooks, AnUntouchedNameIsNeverCheckedOrRewritten) {
  PartPtr part = makePart("KAPESPushButton");
  part->_set_s_Name(env(), "OkButton");
  auto notebook = open(part.get());
  EXPECT_TRUE(notebook->turnToPage(1)) << "a name of mixed case the user did not touch";
  EXPECT_TRUE(notebook->command(kapenb::kCommandOk));
  EXPECT_EQ(std::string(part->_get_s_Name(env())), "OkButton");
  EXPECT_TRUE(messages_.empty());
}

TEST_F(Notebooks, UndoAndCancelRestoreTheOpeningValues) {
  // The three commands restore the same values and differ in one point: undo all leaves the
  // notebook open, the other two close it.
  for (unsigned long closing : {kapenb::kCommandUndoAll, kapenb::kCommandUndoAndClose, kapenb::kCommandCancel}) {
    SCOPED_TRACE(closing);
    PartPtr part = makePart("KAPESEntryField");
    part->_set_s_Name(env(), "FIELD1");
    part->_set_l_Width(env(), 80);
    auto notebook = open(part.get());
    type(notebook->page(0), nbid::general::kNameField, "CUSTNAME");
    ASSERT_TRUE(notebook->turnToPage(1));
    type(notebook->page(1), nbid::size::kWidthField, "200");
    // Turning away from the size page applies it, so both changes are really in the part before
    // the command is given. Otherwise the test could not tell restoring from never having stored.
    ASSERT_TRUE(notebook->turnToPage(2));
    EXPECT_EQ(std::string(part->_get_s_Name(env())), "CUSTNAME") << "leaving a page stores it";
    EXPECT_EQ(part->_get_l_Width(env()), 200);
    EXPECT_TRUE(notebook->command(closing));
    EXPECT_EQ(std::string(part->_get_s_Name(env())), "FIELD1");
    EXPECT_EQ(part->_get_l_Width(env()), 80);
    // The page can still be read after a closing command, since the notebook object lives until
    // its owner lets go of it. Closing marks it closed and does not destroy it here.
    EXPECT_EQ(std::string(notebook->page(1)->control(nbid::size::kWidthField)->text()), "80")
        << "the page shows it again";
    EXPECT_EQ(notebook->isClosed(), closing != kapenb::kCommandUndoAll);
  }
}

TEST_F(Notebooks, PageUndoTakesBackOnlyTheCurrentPage) {
  PartPtr part = makePart("KAPESPushButton");
  part->_set_s_Name(env(), "PUSH1");
  part->_set_l_Left(env(), 5);
  auto notebook = open(part.get());
  type(notebook->page(0), nbid::general::kNameField, "PUSH2");
  ASSERT_TRUE(notebook->turnToPage(1));
  type(notebook->page(1), nbid::size::kLeftField, "50");
  // The size page is left and entered again before its undo. What counts is the value from when
  // the notebook opened: undo must give 5, not the 50 that was already stored at the second visit.
  // The new name belongs to the other page and stays.
  ASSERT_TRUE(notebook->turnToPage(0));
  ASSERT_TRUE(notebook->turnToPage(1));
  EXPECT_TRUE(notebook->command(kapenb::kCommandPageUndo));
  EXPECT_EQ(part->_get_l_Left(env()), 5);
  EXPECT_EQ(std::string(part->_get_s_Name(env())), "PUSH2");
}

// Blanks around the number and a sign in front are accepted; anything else that is not a decimal
// digit refuses the whole text, as does a number too large for a long. Negative numbers pass,
// whereas the size page refuses a width of -5, so that check is made outside this function.
TEST(PageConversions, WholeNumbers) {
  struct Case {
    const char* text;
    bool ok;
    long value;
  };
  const Case cases[] = {{"0", true, 0},      {"42", true, 42},   {"  42 ", true, 42}, {"+7", true, 7},
                        {"-3", true, -3},    {"12abc", false, 0}, {"", false, 0},     {"   ", false, 0},
                        {"1 2", false, 0},   {"+", false, 0},    {"0x10", false, 0},  {"99999999999999999999", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The start value matches none of the expected numbers, so a refused text that still wrote
    // something, a zero for instance, would be noticed.
    long value = -999;
    EXPECT_EQ(kapenb::parseWholeNumber(c.text, value), c.ok);
    EXPECT_EQ(value, c.ok ? c.value : -999) << "a refused text leaves the value alone";
  }
}

TEST_F(Notebooks, TheLibraryIsBoundByNameAndAnswersANotebook) {
  plat::ModuleHandle library = plat::loadLibrary("KAPENB");
  using Entry = void* (*)(ormel::OrmelObject*, ormel::Environment*);
  // The entry is found by its name at run time, so the compiler does not compare its signature
  // with the Entry type above. A change to the parameters of the exported function has to be
  // repeated there by hand.
  auto entry = reinterpret_cast<Entry>(plat::procAddress(library, "newSettingsNotebook"));
  ASSERT_NE(entry, nullptr);
  PartPtr part = makePart("KAPESListBox");
  // The entry answers a void pointer, which may be cast back just to the type it was made from,
  // here SettingsNotebook. The step on to CommonNotebook is a separate cast, which can adjust the
  // address if the base does not lie at the start of the object.
  auto* answered = static_cast<SettingsNotebook*>(entry(part.get(), env()));
  ASSERT_NE(answered, nullptr);
  auto* notebook = dynamic_cast<CommonNotebook*>(answered);
  ASSERT_NE(notebook, nullptr);
  // Eight pages agree with the list box's row in the table of tabs.
  EXPECT_EQ(notebook->pageCount(), 8u);
  EXPECT_EQ(notebook->frameIds().frameId, 19008u);
  // A notebook got from the entry belongs to the caller until it closes itself, as the second one
  // below does.
  delete answered;

  // A notebook closed by its OK button deletes itself once the click is
  // handled, and the part forgets it.
  PartPtr other = makePart("KAPESPushButton");
  other->_set_l_Width(env(), 70);
  auto* opened = static_cast<CommonNotebook*>(static_cast<SettingsNotebook*>(entry(other.get(), env())));
  ASSERT_NE(opened, nullptr);
  // The part has to be given the notebook by hand: the check that it forgets a closed notebook
  // would otherwise start from null and prove nothing.
  other->set_pSettings(env(), static_cast<SettingsNotebook*>(opened));
  ASSERT_TRUE(opened->turnToPage(1));
  type(opened->page(1), nbid::size::kWidthField, "120");
  auto* ok = dynamic_cast<IPushButton*>(opened->frame().windowWithId(kapenb::kCommandOk));
  ASSERT_NE(ok, nullptr);
  ok->click();
  EXPECT_EQ(other->get_pSettings(env()), static_cast<SettingsNotebook*>(opened)) << "not while the click is handled";
  // The deletion waits for the event loop, because the OK button that is being clicked belongs to
  // the very frame that would be destroyed. After this line the notebook is gone and the pointer
  // to it must not be used.
  QApplication::processEvents();
  EXPECT_EQ(other->get_pSettings(env()), nullptr);
  EXPECT_EQ(other->_get_l_Width(env()), 120);
  // The library is let go last, after both notebooks made by its entry have been destroyed.
  plat::freeLibrary(library);
}

// A pair is split when there is a name on each side of the first bar; what follows a second bar is
// dropped, so "A|B|C" gives A and B. With a name on one side alone, the whole text becomes the
// second name and the bar turns into a blank: "|SECOND" gives " SECOND" and "FIRST|" gives "FIRST
// ".
TEST(PageConversions, NamePairSplitsAtTheBar) {
  struct Case {
    const char* pair;
    const char* first;
    const char* second;
  };
  const Case cases[] = {{"CUST|NAME", "CUST", "NAME"}, {"", "", ""},          {"ALONE", "", "ALONE"},
                        {"|SECOND", "", " SECOND"},    {"A|B|C", "A", "B"},   {"FIRST|", "", "FIRST "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pair);
    // Both strings start filled, so that a part of the pair that is empty has to be cleared and
    // not merely left alone.
    std::string first = "x", second = "y";
    kapenb::splitNamePair(c.pair, first, second);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }
}

// The two names are accepted or refused together, and a refusal leaves OLD|PAIR untouched even if
// one of them was good. Blanks around a name are cut off before storing. Two empty fields are
// valid and store an empty text, without a bar. The message depends on which of the names is
// missing or not valid.
TEST_F(Notebooks, NamePairPageStoresBothNamesOrRefusesWithItsMessage) {
  struct Case {
    const char* first;
    const char* second;
    unsigned long message;  // 0: accepted
    const char* stored;
  };
  const Case cases[] = {
      {"CUST", "NAME", 0, "CUST|NAME"},
      {" CUST ", " NAME", 0, "CUST|NAME"},
      {"", "", 0, ""},
      {"", "NAME", nbtext::kTypeFirstNameWell, "OLD|PAIR"},
      {"CUST", "", nbtext::kTypeSecondNameWell, "OLD|PAIR"},
      {"CUST", "9X", nbtext::kSecondNameNotValid, "OLD|PAIR"},
      {"9X", "NAME", nbtext::kFirstNameNotValid, "OLD|PAIR"},
      {"9X", "  ", nbtext::kNeitherNameValidPart, "OLD|PAIR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + "|" + c.second);
    PartPtr part = makePart("KAPESCheckBox");
    part->_set_s_OPName(env(), "OLD|PAIR");
    auto notebook = open(part.get());
    // The names page stands at a different place in different types' notebooks, so its index is
    // looked up by the dialog id.
    const std::size_t names = notebook->pageIndexOfDialog(nbid::namePair::kPage);
    ASSERT_TRUE(notebook->turnToPage(names));
    kapenb::PageDialog* page = notebook->page(names);
    EXPECT_EQ(std::string(page->control(nbid::namePair::kFirstNameField)->text()), "OLD");
    type(page, nbid::namePair::kFirstNameField, c.first);
    type(page, nbid::namePair::kSecondNameField, c.second);
    messages_.clear();
    EXPECT_EQ(notebook->command(kapenb::kCommandOk), c.message == 0);
    EXPECT_EQ(std::string(part->_get_s_OPName(env())), c.stored);
    EXPECT_EQ(messages_, c.message ? std::vector<unsigned long>{c.message} : std::vector<unsigned long>{});
    // A refused field holds the focus with its whole text selected.
    if (c.message) {
      // When neither name is valid, the second field is the one that ends up selected, not the
      // first; the choice below follows that.
      const bool firstRefused = c.message == nbtext::kTypeFirstNameWell || c.message == nbtext::kFirstNameNotValid;
      auto* field = dynamic_cast<IEntryField*>(
          page->control(firstRefused ? nbid::namePair::kFirstNameField : nbid::namePair::kSecondNameField));
      ASSERT_NE(field, nullptr);
      EXPECT_EQ(std::string(field->selectedText()), std::string(field->text()));
    }
  }
}

TEST_F(Notebooks, NamePairUndoLeavesAnEmptyPairEmpty) {
  PartPtr part = makePart("KAPESCheckBox");
  auto notebook = open(part.get());
  const std::size_t names = notebook->pageIndexOfDialog(nbid::namePair::kPage);
  ASSERT_TRUE(notebook->turnToPage(names));
  kapenb::PageDialog* page = notebook->page(names);
  type(page, nbid::namePair::kFirstNameField, "CUST");
  type(page, nbid::namePair::kSecondNameField, "NAME");
  // Turning to another page stores the pair, so that the undo that follows has something in the
  // part to take back.
  ASSERT_TRUE(notebook->turnToPage(0));
  EXPECT_EQ(std::string(part->_get_s_OPName(env())), "CUST|NAME");
  notebook->command(kapenb::kCommandUndoAll);
  EXPECT_EQ(std::string(part->_get_s_OPName(env())), "") << "no lone bar";
}

TEST_F(Notebooks, NamePairFlagIsWrittenAtOnceAndUndone) {
  PartPtr part = makePart("KAPESListBox");
  part->_set_s_OPName(env(), "ALONE");
  part->_set_ul_TolqaStyles(env(), 0x01);
  auto notebook = open(part.get());
  const std::size_t names = notebook->pageIndexOfDialog(nbid::namePair::kPage);
  ASSERT_TRUE(notebook->turnToPage(names));
  kapenb::PageDialog* page = notebook->page(names);
  EXPECT_EQ(std::string(page->control(nbid::namePair::kFirstNameField)->text()), "");
  EXPECT_EQ(std::string(page->control(nbid::namePair::kSecondNameField)->text()), "ALONE");
  auto* box = dynamic_cast<ICheckBox*>(page->control(nbid::namePair::kUseNamePair));
  ASSERT_NE(box, nullptr);
  // The check box does not wait for the page to be applied. Its bit 0x40 is added to the 0x01 that
  // was there, giving 0x41; the names beside it are stored when the page is applied.
  box->click();
  EXPECT_EQ(part->_get_ul_TolqaStyles(env()), 0x41u) << "the click is stored at once";
  type(page, nbid::namePair::kFirstNameField, "FIRST");
  ASSERT_TRUE(notebook->command(kapenb::kCommandOk));
  EXPECT_EQ(std::string(part->_get_s_OPName(env())), "FIRST|ALONE");
  // Undo works after OK too, as the notebook object still exists. The pair is put together again
  // from the two opening names, so ALONE comes back as |ALONE and not letter for letter. Two empty
  // opening names give an empty text, which the test before this one checks.
  notebook->command(kapenb::kCommandUndoAll);
  EXPECT_EQ(part->_get_ul_TolqaStyles(env()), 0x01u);
  EXPECT_FALSE(box->isSelected());
  EXPECT_EQ(std::string(part->_get_s_OPName(env())), "|ALONE") << "the opening names, joined";
}


TEST(PageConversions, ShortcutKeysAndListIndexes) {
  struct Case {
    unsigned long value;
    unsigned long index;
  };
  // Every value of the 37 entries and back; the group edges first.
  const Case edges[] = {{0, 0}, {32, 1}, {43, 12}, {288, 13}, {299, 24}, {544, 25}, {555, 36}};
  // Index 0 stands for no key. Three groups of twelve follow, whose values start at 32, 288 and
  // 544, each 256 above the one before; 1 + 3 * 12 makes the 37 entries. Value 299 is 288 + 11 and
  // thus index 13 + 11 = 24, and 544 opens the third group at index 25.
  for (const Case& c : edges) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(kapenb::shortcutIndexOfValue(c.value), c.index);
    EXPECT_EQ(kapenb::shortcutValueOfIndex(c.index), c.value);
  }
  for (unsigned long i = 0; i < kapenb::kShortcutEntries; ++i)
    EXPECT_EQ(kapenb::shortcutIndexOfValue(kapenb::shortcutValueOfIndex(i)), i);
  // A value outside the 37 entries shows as none, never past the list.
  for (unsigned long value : {1ul, 31ul, 44ul, 287ul, 300ul, 543ul, 556ul, 0xfffffffful}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(kapenb::shortcutIndexOfValue(value), 0u);
  }
  // The first index past the list gives 0, the value for no key, just as an unknown value gives
  // index 0.
  EXPECT_EQ(kapenb::shortcutValueOfIndex(37), 0u);
}

TEST_F(Notebooks, StylesPageWritesEachClickAtOnceAndUndoesThem) {
  PartPtr part = makePart("KAPESPushButton");
  const unsigned long styles = part->_get_ul_Styles(env());
  // The list cannot show this value and stands on its first entry instead. Showing it must not
  // write it back: were the opening value taken from the list, Undo would later store 0 and the
  // part's 999 would be lost.
  part->_set_ul_ShortcutKey(env(), 999);  // none of the list's values
  auto notebook = open(part.get());
  const std::size_t index = notebook->pageIndexOfDialog(nbid::pushButtonStyles::kPage);
  ASSERT_TRUE(notebook->turnToPage(index));
  kapenb::PageDialog* page = notebook->page(index);
  auto* tabStop = dynamic_cast<ICheckBox*>(page->control(nbid::pushButtonStyles::kTabStop));
  auto* enabled = dynamic_cast<ICheckBox*>(page->control(nbid::pushButtonStyles::kEnabled));
  auto* keys = dynamic_cast<IBaseListControl*>(page->control(nbid::pushButtonStyles::kShortcutKeyList));
  ASSERT_TRUE(tabStop && enabled && keys);
  EXPECT_EQ(keys->count(), 37u);
  EXPECT_EQ(keys->selection(), 0u) << "an unknown value shows as none";
  EXPECT_EQ(std::string(keys->itemText(13)), "Shift+F1");
  EXPECT_EQ(tabStop->isSelected(), (styles & 0x00020000) != 0);
  // This box is the reverse of its bit: 0x40000000 set in the styles means the box is not checked.
  // The tab stop box above it goes the same way as its bit.
  EXPECT_EQ(enabled->isSelected(), (styles & 0x40000000) == 0) << "checked means not disabled";

  tabStop->click();
  // The expectation follows the state the box has after the click, so the test holds whichever way
  // a new push button starts out.
  EXPECT_EQ(part->_get_ul_Styles(env()) & 0x00020000, tabStop->isSelected() ? 0x00020000u : 0u);
  enabled->click();
  EXPECT_EQ(part->_get_ul_Styles(env()) & 0x40000000, enabled->isSelected() ? 0u : 0x40000000u);
  // Choosing an entry in the list writes the part at once, as a click on a box does. Entry 25 is
  // the first of the third group, 544, and entry 13 the first of the second, 288.
  keys->select(25);
  EXPECT_EQ(part->_get_ul_ShortcutKey(env()), 544u);
  keys->select(13);
  EXPECT_EQ(part->_get_ul_ShortcutKey(env()), 288u);

  ASSERT_TRUE(notebook->command(kapenb::kCommandUndoAndClose));
  EXPECT_EQ(part->_get_ul_Styles(env()), styles);
  EXPECT_EQ(part->_get_ul_ShortcutKey(env()), 999u) << "Cancel restores the value as it was";
}

TEST_F(Notebooks, DesignerStyleBitsOfAFrameWindow) {
  struct Case {
    unsigned long control;
    unsigned long bit;
  };
  for (const Case& c : {Case{nbid::frameDesign::kMainWindow, 0x1}, Case{nbid::frameDesign::kOpenedStart, 0x2},
                        Case{nbid::frameDesign::kModal, 0x4}, Case{nbid::frameDesign::kClosedOwner, 0x10}}) {
    SCOPED_TRACE(c.control);
    PartPtr part = makePart("KAPESFrameWindow");
    // The part starts with a bit that none of the four boxes owns. A click must add its own bit to
    // it, 0x100 to 0x110 for the last case, and undo must come back to 0x100; a page that stored
    // just its own bits would lose it.
    part->_set_ul_TolqaStyles(env(), 0x100);
    auto notebook = open(part.get());
    const std::size_t index = notebook->pageIndexOfDialog(nbid::frameDesign::kPage);
    ASSERT_TRUE(notebook->turnToPage(index));
    auto* box = dynamic_cast<ICheckBox*>(notebook->page(index)->control(c.control));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isSelected());
    box->click();
    EXPECT_EQ(part->_get_ul_TolqaStyles(env()), 0x100 | c.bit);
    notebook->command(kapenb::kCommandPageUndo);
    EXPECT_EQ(part->_get_ul_TolqaStyles(env()), 0x100u);
    EXPECT_FALSE(box->isSelected());
  }
}


// A click on a style control changes its own bits of the window styles and
// no other bit; a radio button clears the bits of its group's other
// choices; Undo puts back the word the page opened with.
TEST_F(Notebooks, StyleControlsOfCheckBoxRadioButtonFrameAndNotebook) {
  // The before and after values hold nothing but bits of the control's group. The loop joins them
  // with the part's remaining bits to get the full word it writes and expects.
  struct Case {
    const char* partClass;
    unsigned long dialog, control;
    unsigned long before;  // the group's bits the part starts with
    unsigned long after;   // the group's bits after the click
    unsigned long group;   // the bits of the control's group (its mask for a check box)
  };
  // The frame window's opening choices share the mask 0x001C0000, made up of 0x00040000,
  // 0x00080000 and 0x00100000. Going from minimized to maximized has to clear the first and set
  // the second, as two set bits would be two choices at once. The choice "as designed" has no bit
  // of its own: clicking it clears all three.
  const Case cases[] = {
      {"KAPESCheckBox", nbid::checkBoxStyles::kPage, nbid::checkBoxStyles::kThreeStates, 0x0, 0x0004,
       0x0004},  // three states
      {"KAPESCheckBox", nbid::checkBoxStyles::kPage, nbid::checkBoxStyles::kThreeStates, 0x0004, 0x0, 0x0004},
      {"KAPESRadioButton", nbid::radioButtonStyles::kPage, nbid::radioButtonStyles::kSelectedClick, 0x0, 0x0008,
       0x0008},  // selected by a click
      {"KAPESNotebook", nbid::notebookStyles::kPage, nbid::notebookStyles::kAllTabsShown, 0x0, 0x1000,
       0x1000},  // all tabs shown
      {"KAPESFrameWindow", nbid::frameDesign::kPage, nbid::frameDesign::kMaximized, 0x00040000, 0x00080000,
       0x001C0000},  // minimized to maximized
      {"KAPESFrameWindow", nbid::frameDesign::kPage, nbid::frameDesign::kPlacedSystem, 0x0, 0x00100000,
       0x001C0000},  // placed by the system
      {"KAPESFrameWindow", nbid::frameDesign::kPage, nbid::frameDesign::kDesigned, 0x00080000, 0x0,
       0x001C0000},  // back to as designed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.control) + " of " + c.partClass);
    PartPtr part = makePart(c.partClass);
    // Bits no control covers stay as they are.
    const unsigned long other = (part->_get_ul_Styles(env()) & ~c.group) | 0x00004000;
    part->_set_ul_Styles(env(), other | c.before);
    auto notebook = open(part.get());
    const std::size_t index = notebook->pageIndexOfDialog(c.dialog);
    ASSERT_TRUE(notebook->turnToPage(index));
    kapenb::PageDialog* page = notebook->page(index);
    IWindow* w = page->control(c.control);
    ASSERT_NE(w, nullptr);
    // A radio button ends up selected by a click, whereas a check box turns over. For the box it
    // is therefore checked first that it opened in the state of the part's bit, or the click would
    // go the wrong way.
    if (auto* radio = dynamic_cast<IRadioButton*>(w)) {
      radio->click();
      EXPECT_TRUE(radio->isSelected());
    } else {
      auto* box = dynamic_cast<ICheckBox*>(w);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->isSelected(), c.before != 0);
      box->click();
    }
    EXPECT_EQ(part->_get_ul_Styles(env()), other | c.after);
    notebook->command(kapenb::kCommandPageUndo);
    EXPECT_EQ(part->_get_ul_Styles(env()), other | c.before);
  }
}

// A frame window opened minimized shows that choice and no other.
TEST_F(Notebooks, FrameWindowShowsHowItOpens) {
  PartPtr part = makePart("KAPESFrameWindow");
  // The bit is added to the styles the part already has, so the page must pick the choice out of a
  // full word.
  part->_set_ul_Styles(env(), part->_get_ul_Styles(env()) | 0x00040000);
  auto notebook = open(part.get());
  const std::size_t index = notebook->pageIndexOfDialog(nbid::frameDesign::kPage);
  ASSERT_TRUE(notebook->turnToPage(index));
  // All four choices of the group are looked at, because a page that selects the right one and
  // leaves another on would pass a test of the minimized button alone.
  for (unsigned long id : {17685ul, 17687ul, 17686ul, 17684ul}) {
    auto* radio = dynamic_cast<IRadioButton*>(notebook->page(index)->control(id));
    ASSERT_NE(radio, nullptr) << id;
    EXPECT_EQ(radio->isSelected(), id == nbid::frameDesign::kMinimized) << id;
  }
}

// A notebook without its part is a broken invariant: the class library's
// assertion exception, never a null part handed to a page.
TEST_F(Notebooks, ANotebookWithoutItsPartFailsItsAssertion) {
  EXPECT_THROW(CommonNotebook(nullptr, env()), IAssertionFailure);
  PartPtr part = makePart("KAPESPushButton");
  auto notebook = open(part.get());
  EXPECT_EQ(notebook->editedControl(), part.get());
  // Takes the part away from an open notebook, the second way in which it can come to be without
  // one. The notebook stays usable as an object, but asking it for the part now throws instead of
  // answering null.
  notebook->forgetPart();
  // Written as a try block, not EXPECT_THROW, because the contents of the exception are checked as
  // well. The failure after the call covers the case that nothing is thrown.
  try {
    notebook->editedControl();
    ADD_FAILURE() << "no assertion";
  } catch (const IAssertionFailure& e) {
    const IExceptionLocation* where = e.locationAtIndex(0);
    ASSERT_NE(where, nullptr);
    // File name, function name and condition are compared letter by letter, so they belong to the
    // behavior that is kept; rewording the assertion breaks this test.
    EXPECT_STREQ(where->fileName(), "nbp");
    EXPECT_STREQ(where->functionName(), "NotebookPageDialog::getEditedControl()");
    EXPECT_STREQ(e.text(), "p_PWindow==NULL");
  }
}

TEST(PageConversions, DdeItemListKeepsItemsWithBlanksInPlace) {
  using kapenb::DdeItem;
  struct Case {
    std::vector<DdeItem> items;
    const char* text;
  };
  // The items are written as words in turn, name then value, each followed by a blank, which is
  // why every text but the empty one ends in a blank. A word with a blank in it or an empty word
  // is put in quotes, and a quote inside is doubled: SAY "HI" becomes "SAY ""HI""". Without the
  // quotes UNIT PRICE would read as a name and its value, and all items after it would shift by
  // one word.
  const Case cases[] = {
      {{{"PRICE", "A|B"}, {"QTY", "C|D"}}, "PRICE A|B QTY C|D "},
      {{{"UNIT PRICE", "A|B"}, {"QTY", "C|D"}}, "\"UNIT PRICE\" A|B QTY C|D "},
      {{{"SAY \"HI\"", ""}, {"QTY", "C D|E"}}, "\"SAY \"\"HI\"\"\" \"\" QTY \"C D|E\" "},
      {{}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(kapenb::ddeItemList(c.items), c.text);
    EXPECT_EQ(kapenb::ddeItems(c.text), c.items) << "the text reads back as the same items";
  }
  // An odd last word is no item; an unclosed quote ends with the text.
  EXPECT_EQ(kapenb::ddeItems("A 1 B"), (std::vector<DdeItem>{{"A", "1"}}));
  EXPECT_EQ(kapenb::ddeItems("A \"1 2"), (std::vector<DdeItem>{{"A", "1 2"}}));
  // Several blanks in a row separate words once and make no empty word; an empty word has to be
  // written as a pair of quotes.
  EXPECT_EQ(kapenb::ddeListWords("  X   Y  ").size(), 2u);
}

TEST_F(Notebooks, DdeClientPageNamesAreOneWordAndItemsAreRemovedInPlace) {
  PartPtr part = makePart("KAPESDDEClient");
  auto* client = dynamic_cast<KAPESDDEClient*>(part.get());
  ASSERT_NE(client, nullptr);
  client->_set_s_ApplicationName(env(), "SHEET");
  client->_set_s_TopicName(env(), "BOOK1");
  // Seven words: three pairs and one left over at the end. The list shows the three pairs, and the
  // last word stays in the part's text without a row of its own.
  client->_set_s_DDEParentItemList(env(), "\"UNIT PRICE\" R1C1|X QTY R1C2|Y LAST R1C3|Z ODD");
  auto notebook = open(part.get());
  const std::size_t index = notebook->pageIndexOfDialog(nbid::ddeClient::kPage);
  ASSERT_TRUE(notebook->turnToPage(index));
  kapenb::PageDialog* page = notebook->page(index);
  auto* list = dynamic_cast<IBaseListControl*>(page->control(nbid::ddeClient::kItemsList));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 3u);
  EXPECT_EQ(std::string(list->itemText(0)), "UNIT PRICE ( R1C1|X)");
  EXPECT_EQ(std::string(list->itemText(1)), "QTY ( R1C2|Y)") << "an item with blanks does not shift the rest";

  // The index of the row has to be the index of the pair in the text. Removing row 1 takes out QTY
  // and R1C2|Y and leaves the quoted item in front and the odd word behind as they were. The text
  // is written anew, hence the blank at its end that the opening text did not have.
  list->select(1);
  dynamic_cast<IPushButton*>(page->control(nbid::ddeClient::kRemoveButton))->click();
  EXPECT_EQ(std::string(client->_get_s_DDEParentItemList(env())), "\"UNIT PRICE\" R1C1|X LAST R1C3|Z ODD ");
  ASSERT_EQ(list->count(), 2u);
  EXPECT_EQ(std::string(list->itemText(1)), "LAST ( R1C3|Z)");

  // The application name is tested and stored before the topic: one word
  // typed there is stored even when the topic is refused.
  struct Case {
    const char* application;
    const char* topic;
    unsigned long message;
    const char* storedApplication;
    const char* storedTopic;
  };
  // The rows build on each other, as they share one part and one open page. The first two leave
  // SHEET in place, the third stores CALC although its topic is refused, and the last is accepted
  // and leaves the page. That one has to stay last: no row turns back to this page.
  for (const Case& c : {Case{"TWO WORDS", "BOOK1", nbtext::kApplicationNameMustOne, "SHEET", "BOOK1"},
                        Case{"TWO WORDS", "MY BOOK", nbtext::kApplicationNameMustOne, "SHEET", "BOOK1"},
                        Case{"CALC", "MY BOOK", nbtext::kTopicNameMustOne, "CALC", "BOOK1"},
                        Case{" CALC ", "", 0, " CALC ", ""}}) {
    SCOPED_TRACE(std::string(c.application) + "/" + c.topic);
    // Both fields are typed in every row, so the refused text of the row before does not stay
    // behind. Blanks around a single word do not make it two words, but unlike on the names page
    // they are stored with it: " CALC " stays " CALC ". An empty topic is accepted.
    type(page, nbid::ddeClient::kApplicationField, c.application);
    type(page, nbid::ddeClient::kTopicField, c.topic);
    messages_.clear();
    EXPECT_EQ(notebook->turnToPage(0), c.message == 0);
    EXPECT_EQ(messages_, c.message ? std::vector<unsigned long>{c.message} : std::vector<unsigned long>{});
    EXPECT_EQ(std::string(client->_get_s_ApplicationName(env())), c.storedApplication) << "stored as typed";
    EXPECT_EQ(std::string(client->_get_s_TopicName(env())), c.storedTopic);
  }
  // Undo gives back the opening text itself, without the blank that the removal had added at the
  // end, and the list shows its three rows again.
  notebook->command(kapenb::kCommandUndoAll);
  EXPECT_EQ(std::string(client->_get_s_ApplicationName(env())), "SHEET");
  EXPECT_EQ(std::string(client->_get_s_TopicName(env())), "BOOK1");
  EXPECT_EQ(std::string(client->_get_s_DDEParentItemList(env())), "\"UNIT PRICE\" R1C1|X QTY R1C2|Y LAST R1C3|Z ODD");
  EXPECT_EQ(list->count(), 3u);
}

}  // namespace

namespace {

TEST_F(Notebooks, SizingToThePagesEndsWhenTheFrameCannotShrinkOrThereAreNoPages) {
  PartPtr part = makePart("KAPESEntryField");
  auto notebook = open(part.get());
  // Each page is visited once so that all of them are built before the largest size is asked for;
  // a page not yet turned to has no window to measure.
  for (std::size_t i = 0; i < notebook->pageCount(); ++i) ASSERT_TRUE(notebook->turnToPage(i));
  const ISize largest = notebook->largestPageSize();
  EXPECT_GT(largest.width(), 0);
  EXPECT_GT(largest.height(), 0);
  // A frame held wider than the pages need: the page area stays wider, and
  // the shrinking passes stop at the page count.
  notebook->frame().setMinimumSize(ISize(largest.width() + 900, largest.height()));
  notebook->frame().sizeTo(ISize(largest.width() + 900, largest.height() + 200));
  // The answer is the number of passes. The frame cannot come down to the size the pages need, so
  // a loop that ran until the sizes matched would not end here; one pass more than there are pages
  // is the limit.
  EXPECT_LE(notebook->sizeNotebookToPages(), notebook->pageCount() + 1);

  // A part of a type without pages.
  struct NoPages : PWindow {
    // Type 11 is one of the numbers checked above to have no pages. The part is a bare local
    // object, declared before its notebook so that it outlives it.
    ClassEnum queryControlType(Environment*) override { return static_cast<ClassEnum>(11); }
  } plain;
  auto empty = open(&plain);
  EXPECT_EQ(empty->pageCount(), 0u);
  // With no pages the limit is 0 + 1, a single pass, and the notebook must come through opening
  // and sizing without any page to ask.
  EXPECT_EQ(empty->sizeNotebookToPages(), 1u);
}

}  // namespace

namespace {

// A page's attribute write: a failure the part model leaves pending shows
// message 18063, is cleared and answers false; a write that goes through
// answers true.
TEST_F(Notebooks, AnAttributeWriteThatThePartModelRefusesShowsTheStoreFailure) {
  PartPtr part = makePart("KAPESPushButton");
  const std::unique_ptr<CommonNotebook> notebook = open(part.get());
  // The test's part has no document to be marked changed in.
  EXPECT_TRUE(notebook->writeAttribute(nullptr, [&] { part->_set_l_Left(env(), 12); }));
  EXPECT_TRUE(messages_.empty());
  // This function writes nothing and just leaves an exception pending in the environment, which is
  // all the notebook can see of a refused write. The earlier write through the same notebook shows
  // that the false comes from that exception and not from the missing document.
  EXPECT_FALSE(notebook->writeAttribute(
      nullptr, [] { ormel::ormelSetException(env(), ormel::USER_EXCEPTION, "nylException", nullptr); }));
  EXPECT_EQ(messages_, (std::vector<unsigned long>{kapenb::kMessageStoreFailed}));
  // The environment is used again by the calls that follow. If the failure stayed in it, the next
  // write that succeeds would be taken for a failed one.
  EXPECT_EQ(env()->_major, ormel::NO_EXCEPTION);
}

}  // namespace
