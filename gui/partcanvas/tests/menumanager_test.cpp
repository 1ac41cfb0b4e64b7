// The part menus: the pop-up menu of a part tailored to its kind and to
// the editor's state, its Edit submenu, the events submenu and its command
// ids, and the tidying of separators.
#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QApplication>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/editormessages.h"
#include "gui/partcanvas/menumanager.h"
#include "gui/partcanvas/resourceids.h"
#include "gui/partcanvas/tests/editorfixture.h"
#include "gui/partcanvas/tests/guiapplication.h"
#include "gui/partmodel/designglobals.h"
#include "gui/partmodel/eventlistmanager.h"
#include "gui/partmodel/parts/pictureparts.h"
#include "platform/classlib/gui/ihelpwin.h"
#include "platform/testsupport/testsupport.h"

namespace {

// A menu written as a string: a letter per item (its id is the letter's
// code), '-' for a separator.
std::string layout(const QMenu& menu) {
  std::string out;
  for (QAction* a : menu.actions()) out += a->isSeparator() ? '-' : char(MenuManager::itemId(a));
  return out;
}

TEST(MenuSeparators, OnlySingleSeparatorsBetweenItemsStay) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"a-b", "a-b"}, {"a--b", "a-b"}, {"-a-", "a"}, {"--a---b--", "a-b"}, {"---", ""}, {"", ""}, {"ab", "ab"},
  };
  canvastest::guiApplication();
  for (const auto& c : cases) {
    QMenu menu;
    for (const char* p = c.before; *p; ++p) {
      if (*p == '-')
        menu.addSeparator();
      else
        menu.addAction(QString(*p))->setData(QVariant::fromValue<qulonglong>(static_cast<unsigned char>(*p)));
    }
    MenuManager::removeRedundantSeparators(menu);
    EXPECT_EQ(layout(menu), c.after) << c.before;
  }
}

TEST(EventCommandIds, TableNamesHaveFixedIds) {
  const struct {
    const char* name;
    unsigned long id;
  } cases[] = {
      {"ACTIVATE", 2500}, {"CLICK", 2502},      {"CREATE", 2505}, {"MOUSEUP", 2520},
      {"FIRSTREC", 2540}, {"SELPENDING", 2558}, {"Unknown", 0},   {"", 0},
      {"Click", 0},       {"create", 0},  // spelt otherwise: not a name of the table
  };
  for (const auto& c : cases) EXPECT_EQ(MenuManager::knownEventCommandId(c.name), c.id) << c.name;
}

// The list library answers a fixed event list for every class, or none.
const char* eventListAnswer = "CLICK CREATE CUSTOM DESTROY OTHER Click";
long listInit() { return 0; }
long listTerm() { return 0; }
const char* listEvents(const char*) { return eventListAnswer; }
const char* listAttributes(const char*) { return ""; }
const EventListEntries kEntries{&listInit, &listTerm, &listEvents, &listAttributes};

struct PartMenus : ::testing::Test {
  PartMenus() : f("ORDERS.ODF", "Orders") { IDesedit::SetActiveDesignEditor(&f.editor(), 1); }
  ~PartMenus() override { IDesedit::SetActiveDesignEditor(nullptr, 1); }

  std::unique_ptr<QMenu> partMenu(const char* name, MenuManager::RequesterType rt) {
    std::unique_ptr<QMenu> menu(MenuManager::loadMenu(menuid::kPartMenu, nullptr));
    MenuManager::provideSelectedMenu(f.glass(name)->part(), rt, *menu);
    return menu;
  }
  bool has(const QMenu& menu, unsigned long id) { return MenuManager::findItem(menu, id) != nullptr; }
  void cursorOn(const char* name, bool select) {
    IGlass* g = f.glass(name);
    if (select) f.editor().selectGlass(g, 1);
    f.editor().setcursoredGlass(g, 1);
  }

  canvastest::EditorFixture f;
};

// No menu holds two separators in a row, nor starts or ends with one.
void expectTidy(const QMenu& menu) {
  const std::string items = layout(menu);
  EXPECT_EQ(items.find("--"), std::string::npos);
  if (!items.empty()) {
    EXPECT_NE(items.front(), '-');
    EXPECT_NE(items.back(), '-');
  }
  for (QAction* a : menu.actions())
    if (a->menu()) expectTidy(*a->menu());
}

TEST_F(PartMenus, ItemsFollowThePartsKindAndTheRequester) {
  cursorOn("OKButton", true);
  const struct {
    const char* part;
    MenuManager::RequesterType rt;
    std::vector<unsigned long> kept;
    std::vector<unsigned long> removed;
  } cases[] = {
      // A frame window open in the editor: window commands, no Move or
      // Marking; the list of main windows only in a part's pop-up menu.
      {"Orders", MenuManager::kPartPopup, {16610, 16615, 16616, 16603, 16604}, {16614, 16605, 16606, 16609, 15401, 16617, 16618}},
      // The document's only main window is first and last: it moves
      // neither up nor down the list.
      {"Orders", MenuManager::kDesignerPopup, {15401}, {16610, 16617, 16618}},
      // A canvas: marking inside, nothing that moves it.
      {"Client", MenuManager::kPartPopup, {16605, 16607}, {16603, 16604, 16606, 16535, 16610, 16615}},
      // An ordinary part with the cursor on the selection: Move and Size.
      {"OKButton", MenuManager::kPartPopup, {16603, 16604, 16535, 16607}, {16605, 16606, 16609, 16610, 16614}},
  };
  for (const auto& c : cases) {
    const auto menu = partMenu(c.part, c.rt);
    for (unsigned long id : c.kept) EXPECT_TRUE(has(*menu, id)) << c.part << " keeps " << id;
    for (unsigned long id : c.removed) EXPECT_FALSE(has(*menu, id)) << c.part << " removes " << id;
    // Removed from every selected-part menu; the plug-ins fill nothing.
    for (unsigned long id : {16502ul, 16509ul, 16516ul, menuid::kPluginItem}) EXPECT_FALSE(has(*menu, id));
    expectTidy(*menu);
    EXPECT_EQ(MenuManager::lastRequesterType(), c.rt);
  }
}

TEST_F(PartMenus, FrameWindowListsEveryMainWindowTheOpenOneChecked) {
  const auto menu = partMenu("Orders", MenuManager::kPartPopup);
  QAction* list = MenuManager::findItem(*menu, menuid::kMainWindowsItem);
  ASSERT_TRUE(list && list->menu());
  // Each entry has the designer's own help id (16720 on), no command.
  std::vector<std::tuple<std::string, bool, unsigned long, unsigned long>> entries;
  for (QAction* a : list->menu()->actions())
    entries.emplace_back(a->text().toStdString(), a->isChecked(), MenuManager::helpId(a), MenuManager::itemId(a));
  const std::vector<std::tuple<std::string, bool, unsigned long, unsigned long>> expected{
      {"Orders - FrameWindow", true, 16720, 0}};
  EXPECT_EQ(entries, expected);
  // Any other item's help is asked for by its command.
  EXPECT_EQ(MenuManager::helpId(list), menuid::kMainWindowsItem);
}

TEST_F(PartMenus, MoveOnlyWhenTheCursorIsOnTheSelection) {
  cursorOn("OKButton", true);
  EXPECT_TRUE(has(*partMenu("OKButton", MenuManager::kPartPopup), editcmd::kMove));
  cursorOn("CancelButton", false);  // OKButton stays selected
  EXPECT_FALSE(has(*partMenu("OKButton", MenuManager::kPartPopup), editcmd::kMove));

  // The same for a multiple selection the cursored part is not in.
  f.editor().selectGlass(f.glass("OKButton"), 1);
  f.editor().selectGlass(f.glass("CancelButton"), 0);
  cursorOn("Client", false);
  std::vector<PWindow*> parts{f.glass("OKButton")->part(), f.glass("CancelButton")->part()};
  std::unique_ptr<QMenu> menu(MenuManager::loadMenu(menuid::kPartMenu, nullptr));
  MenuManager::provideSelectedMenu(parts, MenuManager::kPartPopup, *menu);
  EXPECT_FALSE(has(*menu, editcmd::kMove));
  EXPECT_FALSE(has(*menu, editcmd::kSettings));
  EXPECT_FALSE(has(*menu, editcmd::kSnapToGrid));
  expectTidy(*menu);
}

TEST_F(PartMenus, EditSubmenuRemovesOrGreysWhatCannotBeUsed) {
  cursorOn("OKButton", true);
  // In a part's pop-up: nothing to undo yet, no paste onto a button.
  const auto popup = partMenu("OKButton", MenuManager::kPartPopup);
  QAction* edit = MenuManager::findItem(*popup, menuid::kEditItem);
  ASSERT_TRUE(edit && edit->menu());
  for (unsigned long id : {editcmd::kUndo, editcmd::kRedo, editcmd::kPaste, editcmd::kSelectAll,
                           editcmd::kAddDefaultChild})
    EXPECT_FALSE(has(*edit->menu(), id)) << id;
  for (unsigned long id : {editcmd::kCut, editcmd::kCopy, editcmd::kDuplicate, editcmd::kCreateAnother})
    EXPECT_TRUE(has(*edit->menu(), id)) << id;
  expectTidy(*edit->menu());

  // On the menu bar the same items are grey, and there is no Edit item.
  EXPECT_FALSE(has(*partMenu("OKButton", MenuManager::kMenuBar), menuid::kEditItem));
  std::unique_ptr<QMenu> bar(MenuManager::loadMenu(menuid::kEditMenu, nullptr));
  MenuManager::provideEditMenu(f.glass("OKButton")->part(), MenuManager::kMenuBar, *bar);
  for (unsigned long id : {editcmd::kUndo, editcmd::kRedo, editcmd::kPaste})
    EXPECT_FALSE(MenuManager::findItem(*bar, id)->isEnabled()) << id;
  EXPECT_TRUE(MenuManager::findItem(*bar, editcmd::kCopy)->isEnabled());
  EXPECT_EQ(MenuManager::lastRequesterType(), MenuManager::kMenuBar);

  // After an action Undo is offered.
  f.editor().command(editcmd::kAlignLeft);
  f.editor().moveParts({{f.glass("OKButton"), f.glass("OKButton")->rectInDesign().translated(10, 0)}});
  std::unique_ptr<QMenu> after(MenuManager::loadMenu(menuid::kEditMenu, nullptr));
  MenuManager::provideEditMenu(f.glass("OKButton")->part(), MenuManager::kPartPopup, *after);
  EXPECT_TRUE(has(*after, editcmd::kUndo));
  EXPECT_FALSE(has(*after, editcmd::kRedo));
}

TEST_F(PartMenus, UndoAndRedoGreyWithoutAnOpenEditor) {
  IDesedit::SetActiveDesignEditor(nullptr, 1);
  std::unique_ptr<QMenu> bar(MenuManager::loadMenu(menuid::kEditMenu, nullptr));
  MenuManager::provideEditMenu(std::vector<PWindow*>{f.glass("OKButton")->part()}, MenuManager::kMenuBar, *bar);
  EXPECT_FALSE(MenuManager::findItem(*bar, editcmd::kUndo)->isEnabled());
  EXPECT_FALSE(MenuManager::findItem(*bar, editcmd::kRedo)->isEnabled());
  EXPECT_EQ(MenuManager::findItem(*bar, editcmd::kAddDefaultChild), nullptr);
}

TEST_F(PartMenus, EventsSubmenuChecksThePartsEventsAndMapsIdsBack) {
  EventListManager::useEntries(&kEntries);
  PWindow* ok = f.glass("OKButton")->part();
  // Whole words only, spelt as listed.
  ok->_set_s_EventName(f.ev(), "DESTROY CLICK CREATED");
  QMenu events;
  events.addAction("stale");
  MenuManager::populateEventsSubmenu(ok, events);
  std::vector<std::tuple<unsigned long, std::string, bool>> items;
  for (QAction* a : events.actions()) items.emplace_back(MenuManager::itemId(a), a->text().toStdString(), a->isChecked());
  const std::vector<std::tuple<unsigned long, std::string, bool>> expected{
      {2502, "CLICK", true}, {2505, "CREATE", false}, {2559, "CUSTOM", false},
      {2509, "DESTROY", true}, {2560, "OTHER", false}, {2561, "Click", false}};
  EXPECT_EQ(items, expected);
  EXPECT_EQ(MenuManager::eventNameFromCommandId(2560), "OTHER");
  EXPECT_EQ(MenuManager::eventNameFromCommandId(2505), "CREATE");
  EXPECT_EQ(MenuManager::eventNameFromCommandId(2561), "Click");
  EXPECT_EQ(MenuManager::eventNameFromCommandId(2562), "");

  // A class the list library does not know: the submenu stays empty and
  // the designer hears of it.
  const std::size_t messages = f.editor().messages().size();
  eventListAnswer = nullptr;
  MenuManager::populateEventsSubmenu(ok, events);
  eventListAnswer = "CLICK CREATE CUSTOM DESTROY OTHER Click";
  EXPECT_TRUE(events.actions().isEmpty());
  EXPECT_EQ(MenuManager::eventNameFromCommandId(2502), "");
  EXPECT_EQ(f.editor().messages().size(), messages + 1);
  EventListManager::useEntries(nullptr);
}

// The events the menus send the designer's main window, and its answer to
// the temporary-project question.
std::vector<std::tuple<unsigned long, unsigned long, unsigned long>> mainWindowEvents;
unsigned long temporaryProject = 0;
unsigned long answerMainWindowEvent(unsigned long event, unsigned long p1, unsigned long p2) {
  mainWindowEvents.emplace_back(event, p1, p2);
  return event == kMsgIsTemporaryProject ? temporaryProject : 1;
}

// A temporary project keeps the design-window command 16501 off a frame
// window's menu; events that cannot be listed are told by the main window
// (message 4076, the designer going on), also with no editor active.
TEST_F(PartMenus, TheMainWindowIsAskedOfItsProjectAndToldOfEventsNotListed) {
  setMainWindowEventSender(&answerMainWindowEvent);
  for (const unsigned long temporary : {0ul, 1ul}) {
    temporaryProject = temporary;
    mainWindowEvents.clear();
    const auto menu = partMenu("Orders", MenuManager::kPartPopup);
    EXPECT_EQ(has(*menu, 16501), temporary == 0) << temporary;
    const std::tuple<unsigned long, unsigned long, unsigned long> asked{kMsgIsTemporaryProject, 0, 0};
    EXPECT_NE(std::find(mainWindowEvents.begin(), mainWindowEvents.end(), asked), mainWindowEvents.end());
  }

  EventListManager::useEntries(&kEntries);
  IDesedit::SetActiveDesignEditor(nullptr, 1);
  const std::size_t messages = f.editor().messages().size();
  mainWindowEvents.clear();
  eventListAnswer = nullptr;
  QMenu events;
  MenuManager::populateEventsSubmenu(f.glass("OKButton")->part(), events);
  eventListAnswer = "CLICK CREATE CUSTOM DESTROY OTHER Click";
  const std::vector<std::tuple<unsigned long, unsigned long, unsigned long>> told{
      {kMsgShowMainWindowMessage, resid::kEventsPartCannotListed, 1}};
  EXPECT_EQ(mainWindowEvents, told);
  EXPECT_EQ(f.editor().messages().size(), messages);
  EventListManager::useEntries(nullptr);
  setMainWindowEventSender(nullptr);
}

TEST_F(PartMenus, SecondButtonOpensThePartsMenuAndItsItemsRunTheirCommands) {
  EventListManager::useEntries(&kEntries);
  f.editor().pointerPress(f.centre("OKButton"), PointerButton::kSecond, 0);
  f.editor().pointerRelease(f.centre("OKButton"), PointerButton::kSecond, 0);
  QMenu* menu = MenuManager::openPartMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(f.editor().cursoredGlass(), f.glass("OKButton"));
  // The events of the button's class are listed.
  QAction* events = MenuManager::findItem(*menu, menuid::kEventsItem);
  ASSERT_TRUE(events && events->menu());
  EXPECT_NE(MenuManager::findItem(*events->menu(), MenuManager::knownEventCommandId("CLICK")), nullptr);
  EventListManager::useEntries(nullptr);
  // Create another from its Edit submenu: one more button.
  QAction* item = MenuManager::findItem(*menu, editcmd::kCreateAnother);
  ASSERT_NE(item, nullptr);
  item->trigger();
  QApplication::processEvents();
  EXPECT_EQ(f.childCount("Client"), 3u);
  menu->close();
  QApplication::processEvents();
}

TEST_F(PartMenus, ACommandOfTheMenuRunsAfterTheMenusOwnEvent) {
  // An entry of the main-window list runs its window's command: the
  // editor's own window is activated.
  QMenu* menu = MenuManager::showPartMenu(f.editor(), f.glass("Orders"), QPoint(5, 5));
  ASSERT_NE(menu, nullptr);
  QAction* list = MenuManager::findItem(*menu, menuid::kMainWindowsItem);
  ASSERT_TRUE(list && list->menu() && !list->menu()->actions().isEmpty());
  IDesedit::SetActiveDesignEditor(nullptr, 1);
  list->menu()->actions().front()->trigger();
  QApplication::processEvents();
  EXPECT_EQ(IDesedit::ActiveDesignEditor(), &f.editor());

  // Close deletes the design window and the menu that belongs to it: only
  // once the menu's event is done.
  const QPointer<QMenu> shown = MenuManager::showPartMenu(f.editor(), f.glass("Orders"), QPoint(5, 5));
  ASSERT_FALSE(shown.isNull());
  QAction* close = MenuManager::findItem(*shown, editcmd::kClose);
  ASSERT_NE(close, nullptr);
  close->trigger();
  EXPECT_FALSE(shown.isNull());
  EXPECT_NE(f.editor().getDesWin(), nullptr);
  QApplication::processEvents();
  EXPECT_TRUE(shown.isNull());
  EXPECT_EQ(f.editor().getDesWin(), nullptr);
}

// The part's pop-up menu has Settings as its default item; each item
// highlighted names itself in the main window's information area, and the
// menu's end clears it.
// F1 on an entry of the main-window list asks the sizing frame for help
// with the entry's help id: the designer's panel of the window shows.
TEST_F(PartMenus, HelpOnAMainWindowEntryShowsTheDesignWindowsPanel) {
  testsupport::TempDir dir;
  const std::string library = canvastest::writeFrameHelpLibrary(dir.path());
  IHTMLHelpWindow help;
  help.addLibraries(library.c_str());
  NylGlobal::pNylHelp = &help;
  const QPointer<QMenu> menu = MenuManager::showPartMenu(f.editor(), f.glass("Orders"), QPoint(5, 5));
  ASSERT_FALSE(menu.isNull());
  QAction* list = MenuManager::findItem(*menu, menuid::kMainWindowsItem);
  ASSERT_TRUE(list && list->menu());
  QMenu* windows = list->menu();
  ASSERT_FALSE(windows->actions().empty());
  QAction* entry = windows->actions().front();
  ASSERT_EQ(MenuManager::helpId(entry), 16720u);
  windows->setActiveAction(entry);
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(windows, &f1);
  EXPECT_EQ(help.shownPanel(), 4010u);
  help.hide();
  menu->hide();
  NylGlobal::pNylHelp = nullptr;
}

TEST_F(PartMenus, ThePopUpsDefaultIsSettingsAndAHighlightedItemIsNamed) {
  setMainWindowEventSender(&answerMainWindowEvent);
  std::vector<std::string> infos;
  NylGlobal::setInfoTextReceiver([&infos](const std::string& text) { infos.push_back(text); });
  const QPointer<QMenu> menu = MenuManager::showPartMenu(f.editor(), f.glass("OKButton"), QPoint(5, 5));
  ASSERT_FALSE(menu.isNull());
  ASSERT_NE(menu->defaultAction(), nullptr);
  EXPECT_EQ(MenuManager::itemId(menu->defaultAction()), editcmd::kSettings);
  mainWindowEvents.clear();
  menu->defaultAction()->hover();
  const std::vector<std::tuple<unsigned long, unsigned long, unsigned long>> named{
      {kMsgInfoText, editcmd::kSettings, 0}};
  EXPECT_EQ(mainWindowEvents, named);
  menu->hide();
  EXPECT_EQ(infos, std::vector<std::string>{""});
  NylGlobal::setInfoTextReceiver({});
  setMainWindowEventSender(nullptr);
}

TEST(PartMenuOfMenuBar, DefaultChildItemNamesTheChildsType) {
  canvastest::EditorFixture f("RULES.ODF", "Rules");
  IDesedit::SetActiveDesignEditor(&f.editor(), 1);
  std::unique_ptr<QMenu> edit(MenuManager::loadMenu(menuid::kEditMenu, nullptr));
  MenuManager::provideEditMenu(f.glass("Menus")->part(), MenuManager::kPartPopup, *edit);
  QAction* add = MenuManager::findItem(*edit, editcmd::kAddDefaultChild);
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->text().toStdString().find('%'), std::string::npos);
  EXPECT_NE(add->text().toStdString().find("MenuItem"), std::string::npos) << add->text().toStdString();
  // A menu bar is neither created again nor duplicated.
  EXPECT_EQ(MenuManager::findItem(*edit, editcmd::kCreateAnother), nullptr);
  EXPECT_EQ(MenuManager::findItem(*edit, editcmd::kDuplicate), nullptr);
  IDesedit::SetActiveDesignEditor(nullptr, 1);
}

// Asked from the parts list (no design editor open): the part's own answer
// decides. The menu bar takes one more item; the window holds its canvas
// already and takes no second one; a button has no default child.
TEST(PartMenuOfMenuBar, DefaultChildItemOnlyWhereThePartTakesOneWithoutAnEditor) {
  canvastest::EditorFixture f("RULES.ODF", "Rules");
  // The canvas is the window's client area, as one the designer adds is.
  auto* frame = dynamic_cast<KAPESFramePart*>(f.glass("Rules")->part());
  ASSERT_NE(frame, nullptr);
  frame->initializeChildAttributes(f.ev(), f.glass("Client")->part());
  IDesedit::SetActiveDesignEditor(nullptr, 1);
  const struct {
    const char* part;
    bool offered;
  } cases[] = {{"Menus", true}, {"Rules", false}, {"Client", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    ASSERT_NE(f.glass(c.part), nullptr);
    std::unique_ptr<QMenu> edit(MenuManager::loadMenu(menuid::kEditMenu, nullptr));
    MenuManager::provideEditMenu(f.glass(c.part)->part(), MenuManager::kPartPopup, *edit);
    EXPECT_EQ(MenuManager::findItem(*edit, editcmd::kAddDefaultChild) != nullptr, c.offered);
  }
}

}  // namespace

// The part menu offers distributing across the parent; its item spreads the
// selected buttons over the canvas with equal gaps before, between and after.
TEST_F(PartMenus, DistributeAcrossTheParentIsAnItemOfThePartsMenu) {
  for (const bool horizontal : {true, false}) {
    const unsigned long id = horizontal ? editcmd::kDistributeInParentH : editcmd::kDistributeInParentV;
    f.editor().selectGlass(f.glass("OKButton"), 1);
    f.editor().selectGlass(f.glass("CancelButton"), 0);
    f.editor().setcursoredGlass(f.glass("OKButton"), 1);
    const QPointer<QMenu> menu = MenuManager::showPartMenu(f.editor(), f.glass("OKButton"), QPoint(5, 5));
    ASSERT_FALSE(menu.isNull());
    QAction* item = MenuManager::findItem(*menu, id);
    ASSERT_NE(item, nullptr) << id;
    EXPECT_FALSE(item->text().isEmpty());
    item->trigger();
    QApplication::processEvents();
    const QRect canvas = f.glass("Client")->rectInDesign();
    const QRect ok = f.glass("OKButton")->rectInDesign(), cancel = f.glass("CancelButton")->rectInDesign();
    const int before = horizontal ? std::min(ok.left(), cancel.left()) - canvas.left()
                                  : std::min(ok.top(), cancel.top()) - canvas.top();
    const int after = horizontal ? canvas.right() - std::max(ok.right(), cancel.right())
                                 : canvas.bottom() - std::max(ok.bottom(), cancel.bottom());
    EXPECT_GT(before, 0) << id;
    EXPECT_LE(std::abs(before - after), 2) << id;
    if (menu) menu->close();
    QApplication::processEvents();
  }
}
