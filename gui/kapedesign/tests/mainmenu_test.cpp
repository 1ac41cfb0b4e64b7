// The main window's menus, speed bar, layout and messages in this process:
// which items are enabled in which project, what the view and option
// commands change, the layout kept across two windows, the speed bar's
// lists, and the private messages.
#include <gtest/gtest.h>

#include <QWidget>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/toolbase.h"
#include "gui/kapedesign/dialogs/productinfo.h"
#include "gui/kapedesign/dialogs/speedbar.h"
#include "gui/kapedesign/dialogs/speedbardialog.h"
#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/mainwindow.h"
#include "gui/kapedesign/palette/paletteentry.h"
#include "gui/kapedesign/partslist/partslist.h"
#include "gui/partcanvas/clipboard/clipboard.h"
#include "gui/partcanvas/saveablewindow.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned long kSep = SpeedBar::kSeparator;

// The keys a test sets, taken away again so that later windows start as
// on a fresh account.
void forgetLayoutKeys() {
  VProfile& profile = *getVProfileObject();
  for (const char* key : {layoutkey::kMainWinState, layoutkey::kMainWinView, layoutkey::kPaletteView,
                          layoutkey::kInfoBarView, layoutkey::kSpeedBarView, layoutkey::kSpeedButtons,
                          layoutkey::kPaletteSticky, layoutkey::kDBRefSticky, layoutkey::kPointAndClick,
                          layoutkey::kAutoOff, layoutkey::kPromptedDiscard})
    profile.deleteKey(key);
}

std::unique_ptr<MainWindow> newMainWindow(const char* firstArgument = nullptr) {
  static char program[] = "/opt/bin/kapedesign";
  static char argument[64];
  static char* argv[] = {program, argument, nullptr};
  std::snprintf(argument, sizeof argument, "%s", firstArgument ? firstArgument : "");
  IApplication::current().setArgs(firstArgument ? 2 : 1, argv);
  NylMessageBox::setQuiet(true);
  IApplication::current().setUserResourceLibrary("KAPERC");
  // The product information is shown once a day: not in these windows.
  getVProfileObject()->setString(layoutkey::kLastProductInfo, "");
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  getVProfileObject()->setString(layoutkey::kLastProductInfo, std::to_string(local.tm_year + 1900) + " " +
                                                                  std::to_string(local.tm_mon + 1) + " " +
                                                                  std::to_string(local.tm_mday));
  int ok = 0;
  auto window = std::make_unique<MainWindow>(ok);
  EXPECT_EQ(ok, 1);
  IApplication::current().dispatchEventsFor(100);
  return window;
}

std::string run(MainWindow& window, const char* target, const char* command, const std::string& argument = "") {
  IString t = target, c = command, text = argument.c_str();
  window.doCommand(t, c, text);
  return text.str();
}

TEST(SpeedBarRows, WhereCommandsAndSeparatorsMayGoAndHowRemovalsTidyUp) {
  const std::vector<unsigned long> commands{1, 2, 3, 4, 5};
  struct Case {
    std::vector<unsigned long> used;
    unsigned long id, row;
    bool ok;
  };
  const Case inserts[] = {
      {{}, 1, 1, true},            // the first button of an empty list
      {{}, kSep, 1, false},        // never a separator alone
      {{1, 2}, 3, 3, true},        // at the end
      {{1, 2}, 3, 4, false},       // past the end
      {{1, 2}, kSep, 2, true},     // between two buttons
      {{1, 2}, kSep, 1, false},    // at the start
      {{1, 2}, kSep, 3, false},    // at the end
      {{1, kSep, 2}, kSep, 2, false},  // next to a separator
      {{1, kSep, 2}, kSep, 3, false},
  };
  for (const Case& c : inserts) {
    SCOPED_TRACE(std::to_string(c.id) + " at " + std::to_string(c.row));
    EXPECT_EQ(SpeedBarRows(commands, c.used).canInsert(c.id, c.row), c.ok);
  }
  // A row moves neither onto itself nor just below it.
  const SpeedBarRows rows(commands, {1, 2, 3});
  EXPECT_FALSE(rows.canMove(2, 2));
  EXPECT_FALSE(rows.canMove(2, 3));
  EXPECT_TRUE(rows.canMove(2, 1));
  EXPECT_TRUE(rows.canMove(2, 4));

  // The separator row stays available; commands on the bar are not.
  SpeedBarRows bar(commands, {1, kSep, 2, kSep, 3});
  EXPECT_EQ(bar.available(), (std::vector<unsigned long>{kSep, 4, 5}));
  // Removing the button between two separators leaves one; one left first
  // or last goes; the command is available again.
  bar.remove(3);
  EXPECT_EQ(bar.used(), (std::vector<unsigned long>{1, kSep, 3}));
  EXPECT_EQ(bar.available(), (std::vector<unsigned long>{kSep, 2, 4, 5}));
  bar.remove(1);
  EXPECT_EQ(bar.used(), (std::vector<unsigned long>{3}));
  EXPECT_TRUE(bar.move(1, 1) == false);
  EXPECT_TRUE(bar.insert(5, 1));
  EXPECT_TRUE(bar.move(1, 3));
  EXPECT_EQ(bar.text(), "3 5 ");
  bar.remove(1);
  bar.remove(1);
  EXPECT_EQ(bar.text(), "");
}

TEST(SpeedBarRows, TakeTheMenusCommandsButTheOnesTheBarNeverShows) {
  plat::MenuTemplate menu;
  plat::MenuItemTemplate project{kapeid::mainMenu::kProjectMenu, plat::MenuItemTemplate::submenu, "Project", {}};
  project.items = {
      {kapeid::mainMenu::kNew, 0, "New", {}}, {0, plat::MenuItemTemplate::separator, "", {}}, {61536, 0, "Close", {}}};
  plat::MenuItemTemplate events{
      kapetext::kOrderPartsTakeFocus, plat::MenuItemTemplate::submenu, "Events", {{2500, 0, "Press", {}}}};
  menu.items = {project,
                events,
                {kapeid::mainMenu::kProjectAndProductVersion, 0, "Version", {}},
                {kapeid::mainMenu::kProductInformation, 0, "Information", {}}};
  EXPECT_EQ(SpeedBarRows::commandsOfMenu(menu),
            (std::vector<unsigned long>{kapeid::mainMenu::kNew, kapeid::mainMenu::kProductInformation}));
}

class MainMenu : public ::testing::Test {
protected:
  void SetUp() override {
    forgetLayoutKeys();
    window = newMainWindow();
  }
  void TearDown() override {
    window.reset();
    forgetLayoutKeys();
  }
  IMenuBar& menu() { return window->mainMenu(); }
  std::unique_ptr<MainWindow> window;
  testsupport::TempDir projects{"kapedesign-menus"};
};

TEST_F(MainMenu, BuildItemsFollowTheProjectAndItsBuildOptions) {
  // Items: named project only, builds, compile, run, Java run, Java debug
  // (never: no Java debugger), listing, command parameters of an
  // application, action subroutines of a GUI project.
  const unsigned long items[] = {
      kapeid::mainMenu::kBuildOptions,      kapeid::mainMenu::kJavaBuildOptions, kapeid::mainMenu::kBuild,
      kapeid::mainMenu::kJavaBuild,         kapeid::mainMenu::kCompile,          kapeid::mainMenu::kRun,
      kapeid::mainMenu::kJavaRun,           kapeid::mainMenu::kJavaDebug,        kapeid::mainMenu::kShowListing,
      kapeid::mainMenu::kCommandParameters, kapeid::mainMenu::kActionSubroutines};
  struct State {
    const char* what;
    std::function<void()> make;
    std::vector<bool> enabled;
  };
  const fs::path gui = projects.path() / "shop.ivg", batch = projects.path() / "batch.ivg";
  const State states[] = {
      {"untitled", [] {}, {false, false, true, true, false, false, false, false, false, false, true}},
      {"named", [&] { run(*window, "project", "saveas", gui.string()); },
       {true, true, true, true, true, true, true, false, false, true, true}},
      {"with its listing", [&] { std::ofstream(projects.path() / "SHOP.lst") << "listing"; },
       {true, true, true, true, true, true, true, false, true, true, true}},
      {"non-GUI",
       [&] {
         // A project saved, then made a non-GUI one, and opened again.
         ASSERT_EQ(run(*window, "project", "saveas", batch.string()), "1");
         std::ofstream(batch, std::ios::app) << "nongui=1\n";
         ASSERT_EQ(run(*window, "project", "open", gui.string()), "1");
         ASSERT_EQ(run(*window, "project", "open", batch.string()), "1");
       },
       {true, true, true, true, true, true, false, false, false, false, false}},
  };
  for (const State& state : states) {
    SCOPED_TRACE(state.what);
    state.make();
    // Opening the menu brings it up to date.
    window->menuShowing(kapeid::mainMenu::kProjectMenu);
    for (std::size_t i = 0; i < std::size(items); ++i)
      EXPECT_EQ(menu().isItemEnabled(items[i]), state.enabled[i]) << items[i];
  }
}

TEST_F(MainMenu, AGuardedCommandFromElsewhereRunsOnlyWhileItsItemIsEnabled) {
  menu().enableItem(kapeid::mainMenu::kBuild, true);
  testing::internal::CaptureStderr();
  // A speed-bar button or another module: the menu is brought up to date
  // first; the untitled project cannot compile.
  window->command(kapeid::mainMenu::kCompile, 0);
  const std::string refused = testing::internal::GetCapturedStderr();
  EXPECT_NE(refused.find("The command is not available now."), std::string::npos) << refused;
  testing::internal::CaptureStderr();
  window->command(kapeid::mainMenu::kCompile, 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("not available"), std::string::npos);
}

TEST_F(MainMenu, ViewAndOptionCommandsCheckTheirItemAndStoreTheChoice) {
  struct Row {
    unsigned long command;
    std::vector<unsigned long> checked, unchecked;
    const char* key;
    long stored;
  };
  const Row rows[] = {
      {kapeid::mainMenu::kSpeedBarPicturesInTwoRows,
       {kapeid::mainMenu::kSpeedBarPicturesInTwoRows},
       {kapeid::mainMenu::kSpeedBarPicturesAndTextInTwo, kapeid::mainMenu::kSpeedBarPictures,
        kapeid::mainMenu::kSpeedBarText, kapeid::mainMenu::kSpeedBarPicturesAndText, kapeid::mainMenu::kSpeedBarHidden},
       layoutkey::kSpeedBarView,
       4},
      {kapeid::mainMenu::kSpeedBarPictures,
       {kapeid::mainMenu::kSpeedBarPictures},
       {kapeid::mainMenu::kSpeedBarPicturesInTwoRows},
       layoutkey::kSpeedBarView,
       2},
      {kapeid::mainMenu::kSpeedBarHidden,
       {kapeid::mainMenu::kSpeedBarHidden},
       {kapeid::mainMenu::kSpeedBarPictures},
       layoutkey::kSpeedBarView,
       0},
      {kapeid::mainMenu::kInformationAreaAtTop,
       {kapeid::mainMenu::kInformationAreaAtTop},
       {kapeid::mainMenu::kInformationAreaAtBottom, kapeid::mainMenu::kInformationAreaHidden},
       layoutkey::kInfoBarView,
       2},
      {kapeid::mainMenu::kInformationAreaHidden,
       {kapeid::mainMenu::kInformationAreaHidden},
       {kapeid::mainMenu::kInformationAreaAtTop},
       layoutkey::kInfoBarView,
       0},
      {kapeid::mainMenu::kInformationAreaAtBottom,
       {kapeid::mainMenu::kInformationAreaAtBottom},
       {kapeid::mainMenu::kInformationAreaHidden},
       layoutkey::kInfoBarView,
       5},
      {kapeid::mainMenu::kPartsListDetails,
       {kapeid::mainMenu::kPartsListDetails},
       {kapeid::mainMenu::kPartsListByName, kapeid::mainMenu::kPartsListByClass},
       layoutkey::kMainWinView,
       2},
      {16004, {kapeid::mainMenu::kPartsListByClass}, {kapeid::mainMenu::kPartsListDetails}, layoutkey::kMainWinView, 1},
      {kapeid::mainMenu::kPartLoadingPalettePartsStayLoaded,
       {kapeid::mainMenu::kPartLoadingPalettePartsStayLoaded},
       {kapeid::mainMenu::kPartLoadingDatabaseReferencesStayLoaded, kapeid::mainMenu::kPartLoadingNothingStaysLoaded},
       layoutkey::kPaletteSticky,
       1},
      {kapeid::mainMenu::kPartLoadingDatabaseReferencesStayLoaded,
       {kapeid::mainMenu::kPartLoadingDatabaseReferencesStayLoaded},
       {kapeid::mainMenu::kPartLoadingPalettePartsStayLoaded},
       layoutkey::kPaletteSticky,
       0},
      {kapeid::mainMenu::kPartLoadingDrag,
       {kapeid::mainMenu::kPartLoadingDrag},
       {kapeid::mainMenu::kPartLoadingPointAndClick, kapeid::mainMenu::kPartLoadingPointAndClickOnce},
       layoutkey::kPointAndClick,
       0},
      {kapeid::mainMenu::kPartLoadingPointAndClickOnce,
       {kapeid::mainMenu::kPartLoadingPointAndClickOnce},
       {kapeid::mainMenu::kPartLoadingDrag},
       layoutkey::kAutoOff,
       1},
      {kapeid::mainMenu::kAskBeforeDiscardingParts,
       {kapeid::mainMenu::kAskBeforeDiscardingParts},
       {},
       layoutkey::kPromptedDiscard,
       1},
      {kapeid::mainMenu::kAskBeforeDiscardingParts,
       {},
       {kapeid::mainMenu::kAskBeforeDiscardingParts},
       layoutkey::kPromptedDiscard,
       0},
      {kapeid::mainMenu::kRestrictDesignWindowSize,
       {kapeid::mainMenu::kRestrictDesignWindowSize},
       {},
       layoutkey::kRestrictSize,
       1},
      {kapeid::mainMenu::kRestrictDesignWindowSize,
       {},
       {kapeid::mainMenu::kRestrictDesignWindowSize},
       layoutkey::kRestrictSize,
       0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.command);
    window->command(r.command, 1);
    IApplication::current().dispatchEventsFor(20);
    for (const unsigned long id : r.checked) EXPECT_TRUE(menu().isItemChecked(id)) << id;
    for (const unsigned long id : r.unchecked) EXPECT_FALSE(menu().isItemChecked(id)) << id;
    EXPECT_EQ(getVProfileObject()->getLong(r.key, -9), r.stored);
  }
  // The views reach the bar and the frame: hidden, then in two rows.
  window->command(kapeid::mainMenu::kSpeedBarHidden, 1);
  EXPECT_FALSE(window->speedBarWindow().isVisible());
  window->command(kapeid::mainMenu::kSpeedBarPicturesAndTextInTwo, 1);
  EXPECT_TRUE(window->speedBarWindow().isVisible());
  EXPECT_EQ(window->speedBarWindow().rows(), 2u);
  EXPECT_EQ(window->speedBarWindow().buttonView(), IToolBar::pictureAndText);
  // A placement re-applies the sticky mode of its menu.
  EXPECT_TRUE(menu().isItemChecked(kapeid::mainMenu::kPartLoadingDatabaseReferencesStayLoaded));
  EXPECT_EQ(NylGlobal::b_IsDBRefStickyOn, 1);
}

TEST_F(MainMenu, TheWindowListNamesEveryWindowAndChecksTheOpenOnes) {
  run(*window, "part", "createframe");
  window->fillWindowList();
  // The two windows, then a separator.
  ASSERT_EQ(menu().numberOfItems(kapeid::mainMenu::kWindowsMenu), 3u);
  EXPECT_EQ(menu().itemIdAt(2, kapeid::mainMenu::kWindowsMenu), 0u);
  const IString first = menu().itemText(15701), second = menu().itemText(15702);
  EXPECT_EQ(first.word(2).str(), "-") << first.str();
  EXPECT_NE(first.word(1).str(), second.word(1).str());
  // Both are open in design windows; a window whose design window closed
  // is listed unchecked.
  EXPECT_TRUE(menu().isItemChecked(15701));
  EXPECT_TRUE(menu().isItemChecked(15702));
  SaveableWindow::DeleteDesignEditWindow(SaveableWindow::allWindows().front());
  window->fillWindowList();
  EXPECT_NE(menu().isItemChecked(15701), menu().isItemChecked(15702));
  // Choosing the closed one opens it again; the open one only comes forward.
  window->command(menu().isItemChecked(15701) ? 15702 : 15701, 1);
  EXPECT_EQ(SaveableWindow::allWindows().size(), 2u);
  window->command(15701, 1);
  EXPECT_EQ(SaveableWindow::allWindows().size(), 2u);
  // Made anew each time, never twice.
  window->fillWindowList();
  EXPECT_EQ(menu().numberOfItems(kapeid::mainMenu::kWindowsMenu), 3u);
}

TEST(SpeedBar, ButtonsGroupsAndTheListKeptInTheProfile) {
  forgetLayoutKeys();
  {
    // Nothing stored: the default buttons, and the profile then holds them.
    auto window = newMainWindow();
    SpeedBar& bar = window->speedBarWindow();
    EXPECT_EQ(getVProfileObject()->getString(layoutkey::kSpeedButtons, ""),
              SpeedBar::commandText(kapetext::kDefaultSpeedBarButtons));
    EXPECT_FALSE(bar.buttonList().empty());
    struct Case {
      std::string list;
      std::vector<unsigned long> buttons;
      std::string stored;
    };
    const Case cases[] = {
        {"15101 7010 15102 15103",
         {kapeid::mainMenu::kNew, kSep, kapeid::mainMenu::kImportDisplayFile, kapeid::mainMenu::kActionSubroutines},
         "15101 7010 15102 15103"},
        {"7010 15101 15102", {kapeid::mainMenu::kNew, kapeid::mainMenu::kImportDisplayFile}, "7010 15101 15102"},
        {"15101 7010 7010 x 15106",
         {kapeid::mainMenu::kNew, kSep, 0, kapeid::mainMenu::kSave},
         "15101 7010 7010 x 15106"},
        {"", {}, "<empty>"},
        {"  ", {}, "<empty>"},
    };
    for (Case c : cases) {
      SCOPED_TRACE(c.list);
      bar.setButtons(c.list);
      EXPECT_EQ(bar.buttonList(), c.buttons);
      EXPECT_EQ(c.list, c.stored);
      EXPECT_EQ(getVProfileObject()->getString(layoutkey::kSpeedButtons, ""), c.stored);
    }
    // A button sends its command to the main window.
    std::string grid = "15323";
    bar.setButtons(grid);
    const bool gridOn = window->mainMenu().isItemChecked(kapeid::mainMenu::kGrid);
    bar.button(kapeid::mainMenu::kGrid)->click();
    EXPECT_NE(window->mainMenu().isItemChecked(kapeid::mainMenu::kGrid), gridOn);
    bar.button(kapeid::mainMenu::kGrid)->click();
    EXPECT_EQ(window->mainMenu().isItemChecked(kapeid::mainMenu::kGrid), gridOn);
    std::string two = "15101 15106";
    bar.setButtons(two);
  }
  // The next window starts with the stored list; "<empty>" is kept as is.
  {
    auto window = newMainWindow();
    EXPECT_EQ(window->speedBarWindow().buttonList(),
              (std::vector<unsigned long>{kapeid::mainMenu::kNew, kapeid::mainMenu::kSave}));
    std::string none = "";
    window->speedBarWindow().setButtons(none);
  }
  {
    auto window = newMainWindow();
    EXPECT_TRUE(window->speedBarWindow().buttonList().empty());
    EXPECT_EQ(getVProfileObject()->getString(layoutkey::kSpeedButtons, ""), "<empty>");
  }
  forgetLayoutKeys();
}

TEST(Layout, TheFrameAndTheViewsOfTheLastExitComeBack) {
  forgetLayoutKeys();
  VProfile& profile = *getVProfileObject();
  {
    auto window = newMainWindow();
    window->moveSizeTo(IRectangle(IPoint(70, 60), ISize(600, 400)));
    window->command(kapeid::mainMenu::kSpeedBarPicturesInTwoRows, 1);
    window->command(kapeid::mainMenu::kInformationAreaAtTop, 1);
    window->command(kapeid::mainMenu::kPartsListDetails, 1);
    window->command(kapeid::mainMenu::kPartLoadingPalettePartsStayLoaded, 1);
    window->command(kapeid::mainMenu::kPartLoadingPointAndClickOnce, 1);
    window->command(kapeid::mainMenu::kAskBeforeDiscardingParts, 1);
    IApplication::current().dispatchEventsFor(50);
    window->saveLayout();
  }
  EXPECT_EQ(profile.getLong(layoutkey::kMainWinState, -1), 0);
  {
    auto window = newMainWindow();
    EXPECT_EQ(window->rect().width(), 600);
    EXPECT_EQ(window->rect().height(), 400);
    EXPECT_EQ(window->speedBarWindow().buttonViewOf(), 3u);
    for (const unsigned long id : {15313ul, 15317ul, 15331ul, 15342ul, 15348ul, 15602ul}) {
      SCOPED_TRACE(id);
      EXPECT_TRUE(window->mainMenu().isItemChecked(id));
    }
    EXPECT_FALSE(window->mainMenu().isItemChecked(kapeid::mainMenu::kSpeedBarPictures));
    // Maximized at the exit: the restored rectangle is kept with the state.
    window->show();
    window->command(kapeid::mainMenu::kSpeedBarPictures, 1);
    window->frameWidget()->showMaximized();
    IApplication::current().dispatchEventsFor(50);
    window->saveLayout();
  }
  EXPECT_EQ(profile.getLong(layoutkey::kMainWinState, -1), 2);
  EXPECT_EQ(profile.getString("Main window size", ""), "600 400");
  {
    auto window = newMainWindow();
    window->show();
    IApplication::current().dispatchEventsFor(50);
    EXPECT_TRUE(window->frameWidget()->isMaximized());
    EXPECT_EQ(window->speedBarWindow().buttonViewOf(), 0u);
    EXPECT_TRUE(window->mainMenu().isItemChecked(kapeid::mainMenu::kSpeedBarPictures));
  }
  // Minimized at the exit: minimized once placed and shown, and restored by
  // the system command.
  profile.setLong(layoutkey::kMainWinState, 1);
  {
    auto window = newMainWindow();
    window->show();
    IApplication::current().dispatchEventsFor(50);
    EXPECT_TRUE(window->frameWidget()->isMinimized());
    EXPECT_EQ(window->frameWidget()->normalGeometry().width(), 600);
    window->sendEvent(IMessageId::systemCommand, 0xF120);
    EXPECT_FALSE(window->frameWidget()->isMinimized());
  }
  // Views the designer does not know: a message each, then the middle
  // default, which is stored again.
  profile.setLong(layoutkey::kMainWinView, 3);
  profile.setLong(layoutkey::kPaletteView, 7);
  profile.setLong(layoutkey::kInfoBarView, 1);
  profile.setLong(layoutkey::kSpeedBarView, 9);
  testing::internal::CaptureStderr();
  {
    auto window = newMainWindow();
    const std::string messages = testing::internal::GetCapturedStderr();
    std::size_t count = 0;
    for (std::size_t at = messages.find("is not known"); at != std::string::npos;
         at = messages.find("is not known", at + 1))
      ++count;
    EXPECT_EQ(count, 3u) << messages;
    EXPECT_TRUE(window->mainMenu().isItemChecked(kapeid::mainMenu::kPartsListByClass));
    EXPECT_TRUE(window->mainMenu().isItemChecked(kapeid::mainMenu::kInformationAreaAtBottom));
    EXPECT_EQ(profile.getLong(layoutkey::kMainWinView, -1), 1);
    EXPECT_EQ(profile.getLong(layoutkey::kPaletteView, -1), 1);
    EXPECT_EQ(profile.getLong(layoutkey::kInfoBarView, -1), 5);
    // An unknown button view leaves the bar's own view and stores nothing.
    EXPECT_EQ(window->speedBarWindow().buttonViewOf(), 0u);
    EXPECT_EQ(profile.getLong(layoutkey::kSpeedBarView, -1), 9);
  }
  forgetLayoutKeys();
}

// Answers the companion question with a fixed answer.
class Companion : public IHandler {
public:
  explicit Companion(unsigned long answer) : answer_(answer) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() != IMessageId::command || event.parameter1().asUnsignedLong() != 1004) return false;
    ++asked;
    event.setResult(answer_);
    return true;
  }
  int asked = 0;

private:
  unsigned long answer_;
};

TEST_F(MainMenu, PrivateMessagesOfTheModules) {
  // The information area: a text of the resource module, or a text handed
  // over as a token; a token never given shows nothing.
  window->sendEvent(1124, 15000, 0);
  EXPECT_EQ(window->infoText().str(), "GUI Designer");
  window->sendEvent(1124, window->infoTextToken("Copying the parts..."), 1);
  EXPECT_EQ(window->infoText().str(), "Copying the parts...");
  window->sendEvent(1124, 999999, 1);
  EXPECT_EQ(window->infoText().str(), "");

  // The help text of the menu item under the pointer, then the set text again.
  menu().highlightItem(kapeid::mainMenu::kAutosave);
  EXPECT_EQ(window->infoText().str(), "Autosave");
  menu().endMenu();
  EXPECT_EQ(window->infoText().str(), "");

  // The companion window must agree before the designer closes.
  EXPECT_EQ(window->sendEvent(1229).asUnsignedLong(), 1u);
  IFrameWindow refusing("refusing"), agreeing("agreeing");
  Companion no(0), yes(1);
  no.handleEventsFor(&refusing);
  yes.handleEventsFor(&agreeing);
  window->sendEvent(1230, refusing.handle().asUnsigned());
  EXPECT_EQ(window->sendEvent(1229).asUnsignedLong(), 0u);
  EXPECT_EQ(window->sendEvent(1229).asUnsignedLong(), 0u);
  EXPECT_EQ(no.asked, 2);
  window->sendEvent(1230, agreeing.handle().asUnsigned());
  EXPECT_EQ(window->sendEvent(1229).asUnsignedLong(), 1u);
  EXPECT_EQ(window->sendEvent(1229).asUnsignedLong(), 1u);
  EXPECT_EQ(yes.asked, 1);
  window->sendEvent(1230, 0);
  no.stopHandlingEventsFor(&refusing);
  yes.stopHandlingEventsFor(&agreeing);

  EXPECT_EQ(window->sendEvent(1318).asUnsignedLong(), 1u);

  // A part named by a number that is none of the design's is ignored; the
  // design's own window is opened.
  ASSERT_EQ(SaveableWindow::allWindows().size(), 1u);
  SaveableWindow* first = SaveableWindow::allWindows().front();
  const auto part = reinterpret_cast<std::uintptr_t>(first->topPart());
  window->sendEvent(1225, 0x5678);
  EXPECT_EQ(SaveableWindow::allWindows().size(), 1u);
  // With the last window closed the cursored entry's window takes the cursor.
  ProjectPartsList& list = window->projectPartsList();
  PartListItem* top = list.items(nullptr).at(0);
  ASSERT_FALSE(list.items(top).empty());
  list.selectItem(list.items(top).at(0));
  window->sendEvent(1225, reinterpret_cast<std::uintptr_t>(first));
  EXPECT_TRUE(SaveableWindow::allWindows().empty());
  EXPECT_EQ(list.selectedItem(), top);
  window->sendEvent(1325, 0x1234);
  window->sendEvent(1324, part);
  EXPECT_TRUE(SaveableWindow::allWindows().empty());
  window->sendEvent(1325, part);
  ASSERT_EQ(SaveableWindow::allWindows().size(), 1u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(SaveableWindow::allWindows().front()->topPart()), part);
  // The help hooks: the keys panel in the designer's help window; the
  // tutorial only where it is installed.
  EXPECT_EQ(window->keysHelpRequested(), 35598u);
  ASSERT_NE(window->helpWindow(), nullptr);
  EXPECT_EQ(window->helpWindow()->shownPanel(), 35598u);
  EXPECT_EQ(window->helpWindow()->title().str(), "GUI Designer Help");
  window->sendEvent(IMessageId::help, 15701, 1);
  EXPECT_EQ(window->helpWindow()->shownPanel(), 15700u);
  testing::internal::CaptureStderr();
  window->tutorialRequested();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("The tutorial is not installed."), std::string::npos);

  // A message with its severity is shown and the designer goes on.
  EXPECT_EQ(window->sendEvent(1314, kapetext::kCommandNotAvailableNow, 4).asUnsignedLong(), 1u);
  EXPECT_EQ(window->isFatalClose(), 0);
}

TEST(FatalMessages, CloseTheDesigner) {
  forgetLayoutKeys();
  for (const auto& [p1, fromToken] : std::vector<std::pair<unsigned long, bool>>{{16227, false}, {0, true}}) {
    auto window = newMainWindow();
    testing::internal::CaptureStderr();
    window->sendEvent(1314, p1, fromToken ? window->infoTextToken("The part model failed.") : 0);
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find(fromToken ? "The part model failed." : "could not start"), std::string::npos) << shown;
    EXPECT_EQ(window->isFatalClose(), 1);
  }
}

// A part the parts list cannot show leaves the list incomplete: the designer
// shows the failure as fatal, once, and ends; the last autosave copy stays
// offered for a recovery.
TEST(FatalMessages, APartTheListCannotShowEndsTheDesignerAndKeepsTheRecovery) {
  forgetLayoutKeys();
  auto window = newMainWindow();
  ProjectPartsList& list = window->projectPartsList();
  ASSERT_FALSE(list.items(nullptr).empty());
  PWindow* part = list.items(nullptr).front()->part();
  const char* const mark = "Autosave\\Unexpected termination";
  getVProfileObject()->setString(mark, "1");
  // A parent the list does not hold: the container refuses the item.
  PartListItem stray(part, 99);
  testing::internal::CaptureStderr();
  list.insertPart(part, nullptr, &stray);
  list.addPart(part, &stray);
  EXPECT_EQ(window->isFatalClose(), 0) << "told once the list is done";
  IApplication::current().dispatchEventsFor(100);
  const std::string shown = testing::internal::GetCapturedStderr();
  const std::string text = "failure it cannot recover from";
  const std::size_t first = shown.find(text);
  EXPECT_NE(first, std::string::npos) << shown;
  EXPECT_EQ(shown.find(text, first + 1), std::string::npos) << "shown once: " << shown;
  EXPECT_EQ(window->isFatalClose(), 1);
  EXPECT_EQ(getVProfileObject()->getString(mark, ""), "1");
  getVProfileObject()->deleteKey(mark);
}

TEST(ProductInfo, WithADisplayTimeClosesByItself) {
  const auto start = std::chrono::steady_clock::now();
  ProductInfoWindow(300, nullptr);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(250));
  EXPECT_LT(took, std::chrono::seconds(5));
}

}  // namespace

TEST_F(MainMenu, TheFirstWindowIsTheMainWindowAndATopLevelPartFileAddsItsWindows) {
  ASSERT_EQ(SaveableWindow::allWindows().size(), 1u);
  PWindow* first = SaveableWindow::allWindows().front()->topPart();
  ProjectPartsList& list = window->projectPartsList();
  EXPECT_NE(first->_get_ul_TolqaStyles(list.environment()) & 0x8, 0u);

  // A part file holding the window, its entry marked as a new window: the
  // file's window joins the project in a design window of its own.
  ClipBoard clipboard(*list.manager(), [](unsigned long, const std::string&) {});
  clipboard.copy({first});
  const std::string partFile = (projects.path() / "WINDOW.VPF").string();
  std::filesystem::copy_file(clipboard.fileName(), partFile);
  clipboard.emptyClipBoard();
  PaletteEntry entry("", "Window", "", partFile.c_str(), PaletteEntryBase::kUserDefined, 1, false);
  ASSERT_TRUE(entry.mayBeCreatedIn(nullptr));
  entry.createPart(nullptr);
  EXPECT_EQ(list.items(nullptr).size(), 2u);
  ASSERT_EQ(SaveableWindow::allWindows().size(), 2u);
  EXPECT_NE(SaveableWindow::allWindows().back()->topPart(), first);
}
