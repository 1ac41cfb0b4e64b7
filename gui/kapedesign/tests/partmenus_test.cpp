// The part menus of a main window in this process: the Selected and Edit
// submenus made for the selection, the check that refuses a part command
// from elsewhere with nothing to act on, the part commands on parts no
// design window shows, the resolution frame's items, and the programs the
// tool commands start.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <thread>

#include "gui/kapedesign/base/resolutiongrid.h"
#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/mainwindow.h"
#include "gui/kapedesign/palette/catalog.h"
#include "gui/kapedesign/palette/palette.h"
#include "gui/kapedesign/partslist/partslist.h"
#include "gui/kapedesign/tests/testwindow.h"
#include "gui/kapedesign/texts/messagetexts.h"
#include "gui/kapedesign/texts/projecttexts.h"
#include "gui/partcanvas/clipboard/clipboard.h"
#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/glass/glass.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/menumanager.h"
#include "gui/partcanvas/saveablewindow.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/dirs.h"
#include "platform/win/process.h"

namespace {

namespace fs = std::filesystem;

class PartMenus : public ::testing::Test {
protected:
  void SetUp() override {
    IApplication::current().setUserResourceLibrary("KAPERC");
    window = kapedesigntest::startMainWindow();
    ASSERT_NE(window, nullptr);
    // The new project's window closed: its parts have no glasses.
    while (!SaveableWindow::allWindows().empty())
      SaveableWindow::DeleteDesignEditWindow(SaveableWindow::allWindows().front());
    ASSERT_EQ(run("part", "createchild", "11.12 KAPESPushButton"), "11.12.13");
  }
  void TearDown() override {
    NylMessageBox::setQuietAnswer(0);
    delete window;
  }
  std::string run(const char* target, const char* command, const char* argument = "") {
    IString t = target, c = command, text = argument;
    window->doCommand(t, c, text);
    return text.str();
  }
  void select(const char* part) { run("part", "setselected", part); }
  // A command of the Selected or Edit menu as the user chooses it: the
  // menus are made as they open.
  void choose(unsigned long id) {
    window->menuShowing(kapeid::mainMenu::kSelectedMenu);
    window->menuShowing(kapeid::mainMenu::kEditMenu);
    window->command(id, 1);
  }
  void selectNothing() {
    ProjectPartsList& list = window->projectPartsList();
    for (PartListItem* item = list.selectedItem(); item; item = list.selectedItem()) item->setSelectedMark(false);
  }
  IMenuBar& menu() { return window->mainMenu(); }
  MainWindow* window = nullptr;
};

TEST_F(PartMenus, TheSelectedAndEditMenusAreMadeForTheSelection) {
  select("11.12.13");
  window->menuShowing(kapeid::mainMenu::kSelectedMenu);
  window->menuShowing(kapeid::mainMenu::kEditMenu);
  // The button's own commands, its events, and the edit commands enabled.
  for (const unsigned long id : {15402ul, 16619ul, 16607ul, 16608ul}) EXPECT_TRUE(menu().containsItem(id)) << id;
  for (const unsigned long id : {15512ul, 15513ul, 15515ul, 15517ul}) EXPECT_TRUE(menu().isItemEnabled(id)) << id;
  // Made anew, never twice.
  const unsigned long items = menu().numberOfItems(kapeid::mainMenu::kSelectedMenu);
  window->menuShowing(kapeid::mainMenu::kSelectedMenu);
  EXPECT_EQ(menu().numberOfItems(kapeid::mainMenu::kSelectedMenu), items);

  selectNothing();
  window->menuShowing(kapeid::mainMenu::kSelectedMenu);
  window->menuShowing(kapeid::mainMenu::kEditMenu);
  EXPECT_EQ(menu().numberOfItems(kapeid::mainMenu::kSelectedMenu), 0u);
  ASSERT_TRUE(menu().containsItem(kapetext::kMoveSelectedPartsClipboard));
  for (const unsigned long id : {15510ul, 15512ul, 15513ul, 15516ul, 15517ul, 15518ul})
    EXPECT_FALSE(menu().isItemEnabled(id)) << id;
}

TEST_F(PartMenus, AnItemHighlightedOnThePartsListsMenuShowsItsHelpText) {
  ProjectPartsList& list = window->projectPartsList();
  PartListItem* button = list.itemOf(list.findByIds(13, 11) ? list.findByIds(13, 11)->part() : nullptr);
  ASSERT_NE(button, nullptr);
  QMenu* menu = list.showPopupMenu(button);
  ASSERT_NE(menu, nullptr);
  QAction* settings = MenuManager::findItem(*menu, kapetext::kPartsSettings);
  ASSERT_NE(settings, nullptr);
  settings->hover();
  IApplication::current().dispatchEventsFor(50);
  EXPECT_EQ(window->infoText().str(), "The part's settings");
  menu->close();
}

TEST_F(PartMenus, APartCommandFromElsewhereWithNothingSelectedIsRefused) {
  selectNothing();
  const struct {
    unsigned long command;
    const char* message;
  } cases[] = {{kapetext::kMoveSelectedPartsClipboard, "The command is not available now."},
               {kapetext::kMakeAnotherPartLikeOne, "Another part like it cannot be made now."},
               {kapetext::kCopySelectedPartsBesideThemselves, "The parts cannot be duplicated now."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    testing::internal::CaptureStderr();
    window->command(c.command, 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.message), std::string::npos) << said;
  }
  EXPECT_EQ(run("part", "children", "11.12"), "11.12.13");
  // From the menu the check is skipped; the selection decides.
  select("11.12.13");
  testing::internal::CaptureStderr();
  window->command(kapetext::kCopySelectedPartsBesideThemselves, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("cannot be duplicated"), std::string::npos);
  EXPECT_EQ(run("part", "children", "11.12"), "11.12.13 11.12.14");
}

TEST_F(PartMenus, PartsNoDesignWindowShowsAreCopiedMovedAndDeletedByTheMainWindow) {
  // Each step: the part selected, the command chosen, the answer to a
  // question, and the canvas's parts afterwards.
  const struct {
    const char* selected;
    unsigned long command;
    int answer;
    const char* children;
  } steps[] = {
      {"11.12.13", kapetext::kCopySelectedPartsBesideThemselves, 0, "11.12.13 11.12.14"},  // duplicated beside itself
      {"11.12.13", kapetext::kMovePartDownList, 0, "11.12.14 11.12.13"},                   // one place down
      {"11.12.13", kapetext::kMovePartUpList, 0, "11.12.13 11.12.14"},                     // and up again
      {"11.12.13", kapetext::kCopySelectedPartsClipboard, 0, "11.12.13 11.12.14"},         // copied
      {"11.12", kapetext::kPastePartsClipboardIntoPart, 0, "11.12.13 11.12.14 11.12.15"},  // pasted into the canvas
      {"11.12.14", kapetext::kDeleteSelectedParts, NylMessageBox::kNo,
       "11.12.13 11.12.14 11.12.15"},  // delete asks: No keeps it
      {"11.12.14", kapetext::kDeleteSelectedParts, NylMessageBox::kYes, "11.12.13 11.12.15"},  // Yes deletes it
      {"11.12.15", kapetext::kMoveSelectedPartsClipboard, 0, "11.12.13"},                      // cut onto the clipboard
      {"11.12", kapetext::kPastePartsClipboardIntoPart, 0, "11.12.13 11.12.16"},               // and pasted back
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::to_string(step.command) + " on " + step.selected);
    select(step.selected);
    NylMessageBox::setQuietAnswer(step.answer);
    choose(step.command);
    EXPECT_EQ(run("part", "children", "11.12"), step.children);
  }
  // The account's clipboard is left empty for the other tests.
  ClipBoard(*window->projectPartsList().manager(), [](unsigned long, const std::string&) {}).emptyClipBoard();
}

// Add default child on a part no design window shows makes a part of the
// class's default child (with the child that class implies), not one of
// the part's own class.
TEST_F(PartMenus, AddDefaultChildMakesThePartsDefaultChild) {
  const struct {
    const char* parent;
    const char* className;
    const char* childClass;
    const char* grandchildClass;  // "" for none
  } cases[] = {
      {"11.12", "KAPESNotebook", "KAPESNotebookPageCanvas", "KAPESCanvas"},
      {"11", "KAPESMenuBar", "KAPESMenuItem", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.className);
    const std::string part = run("part", "createchild", (std::string(c.parent) + " " + c.className).c_str());
    ASSERT_FALSE(part.empty());
    const std::string before = run("part", "children", part.c_str());
    select(part.c_str());
    choose(editcmd::kAddDefaultChild);
    const std::string after = run("part", "children", part.c_str());
    ASSERT_EQ(after.rfind(before, 0), 0u) << after;
    const std::string made = IString::strip(after.substr(before.size()).c_str()).str();
    ASSERT_FALSE(made.empty()) << after;
    EXPECT_EQ(run("part", "classname", made.c_str()), c.childClass);
    const std::string grandchild = run("part", "children", made.c_str());
    EXPECT_EQ(grandchild.empty() ? "" : run("part", "classname", grandchild.c_str()), c.grandchildClass);
  }
}

TEST_F(PartMenus, TheCommandsADesignWindowHandsOnReachTheMainWindow) {
  run("part", "opendesignwindow", "11");
  ASSERT_EQ(SaveableWindow::allWindows().size(), 1u);
  IDesedit* editor = SaveableWindow::allWindows().front()->editor();
  ASSERT_NE(editor, nullptr);
  editor->setActive(1);
  PWindow* window = editor->getPWindow();
  editor->setcursoredGlass(editor->glassOf(window), 1);
  // The window's own pop-up menu made, then its reset chosen there: the
  // main window closes the design window and opens the window as saved.
  std::unique_ptr<QMenu> menu(MenuManager::loadMenu(menuid::kPartMenu, nullptr));
  MenuManager::provideSelectedMenu(window, MenuManager::kPartPopup, *menu);
  // The old editor's frame goes with it (a new editor may take its address).
  const QPointer<QWidget> oldFrame(editor->sizingFrame());
  editor->command(editcmd::kDesignWindow);
  IApplication::current().dispatchEventsFor(100);
  ASSERT_EQ(SaveableWindow::allWindows().size(), 1u);
  EXPECT_TRUE(oldFrame.isNull());
  EXPECT_NE(SaveableWindow::allWindows().front()->editor()->sizingFrame(), nullptr);
  // The button made since the project's start went with the reset.
  EXPECT_EQ(run("part", "children", "11.12"), "");
}

TEST_F(PartMenus, AModalBracketTakesInputFromTheNotebooksAndDesignWindowsAndGivesItBack) {
  run("part", "opendesignwindow", "11");
  run("part", "opensettings", "11.12.13");
  IApplication::current().dispatchEventsFor(50);
  QWidget* notebook = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->windowTitle() == "Push Button Settings") notebook = top;
  ASSERT_NE(notebook, nullptr);
  ASSERT_EQ(SaveableWindow::allWindows().size(), 1u);
  QWidget* design = SaveableWindow::allWindows().front()->editor()->sizingFrame();
  ASSERT_NE(design, nullptr);
  ASSERT_NE(window->partsCatalog(), nullptr);
  ASSERT_NE(window->partsPalette(), nullptr);
  QWidget* catalog = window->partsCatalog()->frameWidget();
  QWidget* palette = window->partsPalette()->container().containerWidget();
  {
    MainWindow::ModalBracket bracket(*window);
    EXPECT_FALSE(notebook->isEnabled());
    EXPECT_FALSE(design->isEnabled());
    EXPECT_FALSE(window->partsCatalog()->isEnabled());
    // The catalog and the palette take no focus either.
    EXPECT_TRUE(window->focusChainEater().handles(catalog));
    EXPECT_TRUE(window->focusChainEater().handles(palette));
  }
  EXPECT_TRUE(notebook->isEnabled());
  EXPECT_TRUE(design->isEnabled());
  EXPECT_TRUE(window->partsCatalog()->isEnabled());
  EXPECT_FALSE(window->focusChainEater().handles(catalog));
  EXPECT_FALSE(window->focusChainEater().handles(palette));
  // The notebook goes before its part does.
  notebook->close();
  IApplication::current().dispatchEventsFor(50);
}

TEST_F(PartMenus, TheMessagesItemOpensTheProjectsMessageEditor) {
  ASSERT_TRUE(menu().containsItem(kapeid::mainMenu::kMessagesAndHelpTexts));
  window->command(kapeid::mainMenu::kMessagesAndHelpTexts, 1);
  ASSERT_NE(window->textFiles(), nullptr);
  ASSERT_NE(window->textFiles()->editor(), nullptr);
  EXPECT_TRUE(window->textFiles()->editor()->isVisible());
}

TEST_F(PartMenus, ADesignWindowsPopUpMenuHidesWhileTheDesignerIsMinimized) {
  const std::string popup = run("part", "createchild", "11 KAPESPopUpMenu");
  ASSERT_FALSE(popup.empty());
  ProjectPartsList& list = window->projectPartsList();
  IString frameId = "11", popupId = popup;
  PartListItem* frame = list.findByIdentifier(frameId, nullptr);
  PartListItem* menuItem = list.findByIdentifier(popupId, nullptr);
  ASSERT_TRUE(frame && menuItem);
  window->show();
  window->showDesignWindow(frame->part(), true);
  SaveableWindow* design = SaveableWindow::windowOf(frame->part());
  ASSERT_NE(design, nullptr);
  IGlass* glass = design->editor()->glassOf(menuItem->part());
  ASSERT_NE(glass, nullptr);
  ASSERT_NE(glass->ownWindow(), nullptr);
  glass->ownWindow()->show();
  // The system commands of the main window's frame: minimize, restore.
  for (const auto& [command, shown] : {std::pair{0xF020ul, false}, std::pair{0xF120ul, true}}) {
    window->sendEvent(IMessageId::systemCommand, command);
    EXPECT_EQ(glass->ownWindow()->isVisible(), shown) << command;
  }
  SaveableWindow::DeleteDesignEditWindow(design);
}

TEST_F(PartMenus, TheResolutionFrameShowsTheChosenSizeAndChecksItsItem) {
  window->command(kapeid::mainMenu::kResolutionFrameN640X480, 1);
  EXPECT_EQ(window->grid()->width(), 640);
  EXPECT_EQ(window->grid()->height(), 480);
  for (unsigned long id = kapeid::mainMenu::kResolutionFrameNone; id <= kapeid::mainMenu::kResolutionFrameN1280X1024;
       ++id)
    EXPECT_EQ(menu().containsItem(id) && menu().isItemChecked(id), id == kapeid::mainMenu::kResolutionFrameN640X480)
        << id;
  window->command(kapeid::mainMenu::kResolutionFrameNone, 1);
  EXPECT_EQ(window->grid()->width(), 0);
  EXPECT_TRUE(menu().isItemChecked(kapeid::mainMenu::kResolutionFrameNone));
  EXPECT_FALSE(menu().isItemChecked(kapeid::mainMenu::kResolutionFrameN640X480));
  // Only the sizes the desktop exceeds in width or height are offered.
  const IRectangle desktop = IWindow::desktopRect();
  const int sizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 1024}};
  EXPECT_TRUE(menu().containsItem(kapeid::mainMenu::kResolutionFrameNone));
  for (unsigned long id = kapeid::mainMenu::kResolutionFrameN640X480;
       id <= kapeid::mainMenu::kResolutionFrameN1280X1024; ++id) {
    const auto& size = sizes[id - kapeid::mainMenu::kResolutionFrameN640X480];
    EXPECT_EQ(menu().containsItem(id), desktop.width() > size[0] || desktop.height() > size[1])
        << id << " on " << desktop.width() << " by " << desktop.height();
  }
}

TEST_F(PartMenus, TheErrorLogAndTheWebPagesStartTheirProgramsWithTheirCommandLines) {
  testsupport::TempDir folder("kapedesign-tools");
  const fs::path bin = folder.path() / "bin", said = folder.path() / "said";
  fs::create_directories(bin);
  fs::create_directories(folder.path() / "MACROS");
  std::ofstream(folder.path() / "MACROS" / "HTMTEM.HTM") << "<html></html>\n";
  // Programs of the path that write their arguments, one line each.
  for (const char* program : {"merrowedit", "xdg-open"}) {
    std::ofstream(bin / program) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done >> " << said.string()
                                 << "\n";
    fs::permissions(bin / program, fs::perms::owner_all);
  }
  const std::string path = plat::getEnv("PATH").value_or("");
  const std::string productDir = plat::getEnv("TOLQADIR").value_or("");
  plat::setEnv("PATH", bin.string() + ":" + path);
  plat::setEnv("TOLQADIR", folder.path().string());
  const auto heard = [&](std::size_t lines) {
    std::string text;
    for (int i = 0; i < 100; ++i) {
      text = testsupport::readFile(said);
      if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return text;
  };
  window->command(kapeid::mainMenu::kRecordAccessErrorLog, 1);
  const std::string log = heard(3);
  window->command(kapeid::mainMenu::kSupportPage, 1);
  const std::string page = heard(4);
  plat::setEnv("PATH", path);
  if (productDir.empty())
    plat::unsetEnv("TOLQADIR");
  else
    plat::setEnv("TOLQADIR", productDir);
  EXPECT_EQ(log, "/MERROW\n" + (plat::stateDir() / "Shared Files" / "KAPCERRS.LOG").string() + "\n/v\n");
  EXPECT_EQ(page.substr(log.size()), "https://ostrin.example/software/ad/plenvo/support\n");
}

}  // namespace

namespace {

// The main window's commands on an open design window act on that window's
// selection, whatever its cursor: with two buttons selected and the cursor
// on a third, unselected one, Cut and Delete from the Edit menu take the two.
TEST_F(PartMenus, TheMainWindowsCutAndDeleteTakeTheDesignWindowsSelectionNotItsCursor) {
  run("part", "opendesignwindow", "11");
  ASSERT_EQ(SaveableWindow::allWindows().size(), 1u);
  IDesedit* editor = SaveableWindow::allWindows().front()->editor();
  ASSERT_NE(editor, nullptr);
  ProjectPartsList& list = window->projectPartsList();
  const auto glassOf = [&](const std::string& id) {
    IString text = id.c_str();
    PartListItem* item = list.findByIdentifier(text, nullptr);
    return item ? editor->glassOf(item->part()) : nullptr;
  };
  const struct {
    unsigned long command;
    int answer;
  } cases[] = {{editcmd::kCut, 0}, {editcmd::kClear, NylMessageBox::kYes}};
  std::string first = "11.12.13";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string second = run("part", "createchild", "11.12 KAPESPushButton");
    const std::string third = run("part", "createchild", "11.12 KAPESPushButton");
    ASSERT_EQ(run("part", "children", "11.12"), first + " " + second + " " + third);
    editor->rebuildGlasses();
    IGlass* cursored = glassOf(third);
    ASSERT_TRUE(glassOf(first) && glassOf(second) && cursored);
    editor->selectGlass(glassOf(first), 1);
    editor->selectGlass(glassOf(second), 0);
    editor->setcursoredGlass(cursored, 1);
    ASSERT_FALSE(cursored->isSelected());
    NylMessageBox::setQuietAnswer(c.answer);
    choose(c.command);
    IApplication::current().dispatchEventsFor(50);
    EXPECT_EQ(run("part", "children", "11.12"), third);
    first = third;
  }
  ClipBoard(*list.manager(), [](unsigned long, const std::string&) {}).emptyClipBoard();
}

}  // namespace
