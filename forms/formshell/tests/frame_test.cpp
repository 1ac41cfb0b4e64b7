// The designer's frame with a real source file (through the source-access
// library bound by name), its information area and the context record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "forms/formshell/formshell.h"
#include "forms/formshell/loadedfiles.h"
#include "forms/formshell/notifier.h"
#include "forms/formshell/sourcefile.h"
#include "forms/formshell/tests/shelltestsupport.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/classlib/idynamiclinklibrary.h"
#include "workbench/listdialogs/openhelper.h"
#include "platform/testsupport/testsupport.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void keepPng(const fs::path& png) {
  if (const char* keep = std::getenv("FORMS_PNG_DIR"))
    fs::copy_file(png, fs::path(keep) / png.filename(), fs::copy_options::overwrite_existing);
}

struct FrameFixture : ::testing::Test {
  testsupport::UserDirs dirs{"frame"};
  std::unique_ptr<LumoWindow> frame;
  void SetUp() override {
    IApplication::current().setUserResourceLibrary("formmessages");
    frame = std::make_unique<LumoWindow>();
    CommonView::setFrame(frame.get());
  }
  void TearDown() override {
    setMessageBoxAnswer({});
    frame.reset();
    EXPECT_EQ(CommonView::frameMessagePtr(), nullptr);
    EXPECT_EQ(DDSModel::workspacePtr(), nullptr);
  }
  fs::path corpusCopy(const char* kind, const char* name) {
    const fs::path copy = dirs.path() / name;
    fs::copy_file(fs::path(DDS_CORPUS) / kind / name, copy);
    return copy;
  }
};

TEST_F(FrameFixture, OpensADisplayFileAndSavesItBack) {
  EXPECT_TRUE(frame->menuBar().containsItem(LumoWindow::cmdOpen));
  EXPECT_FALSE(frame->menuBar().containsItem(LumoWindow::cmdSave));
  const fs::path source = corpusCopy("dspf", "CUSTINQ.dds");
  const std::string original = readAll(source);

  ASSERT_NE(frame->openInto(source.string().c_str(), DDS_DSPF), nullptr);
  ASSERT_NE(frame->getSource(), nullptr);
  EXPECT_EQ(DDSModel::isDSPF(), 1);
  EXPECT_NE(frame->clientWindowPtr(), nullptr);
  EXPECT_TRUE(frame->menuBar().containsItem(LumoWindow::cmdSave));
  EXPECT_EQ(frame->title().objectText().str(), source.string());
  EXPECT_EQ(frame->getSource()->hasUnsavedChanges(), 0);
  // The same name again (in another case) opens nothing new.
  SourceFilex* open = frame->getSource();
  EXPECT_EQ(frame->openInto(IString::upperCase(source.string().c_str()), DDS_DSPF), open);
  CommonView::displayFrameMessage(IString("CUSTINQ loaded."));
  frame->showDesigner(true);
  const fs::path png = dirs.path() / "designer-frame.png";
  EXPECT_TRUE(saveWindowAsPng(*frame, png.string().c_str()));
  keepPng(png);

  // Save as writes the design to the new name, which the frame then holds.
  const fs::path copy = dirs.path() / "CUSTINQ2.dds";
  frame->getSource()->saveAs(copy.string().c_str());
  EXPECT_NE(readAll(copy).find("R CUSTSFL                   SFL"), std::string::npos);
  EXPECT_EQ(frame->getSource()->name().str(), copy.string());
  EXPECT_EQ(frame->title().objectText().str(), copy.string());

  // An unsaved change asks; "no" resets the counter and the file closes.
  DDSModel::incrementChanges();
  new MNotifier(1);  // a node's notifier, chained
  int asked = 0;
  setMessageBoxAnswer([&](const IMessageBoxRequest&) {
    ++asked;
    return IMessageBox::no;
  });
  EXPECT_TRUE(frame->closeFile());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(DDSModel::changes(), 0u);
  EXPECT_EQ(frame->getSource(), nullptr);
  // The closed file's node notifiers are freed with it.
  EXPECT_EQ(MNotifier::count(), 0u);
  EXPECT_EQ(DDSModel::ddsType(), DDS_NONE);
  EXPECT_FALSE(frame->menuBar().containsItem(LumoWindow::cmdSave));
  EXPECT_EQ(readAll(source), original);
}

TEST_F(FrameFixture, CancelKeepsTheFileOpenAndSaveWritesWhole) {
  const fs::path source = corpusCopy("prtf", fs::directory_iterator(fs::path(DDS_CORPUS) / "prtf")
                                                 ->path().filename().string().c_str());
  fs::permissions(source, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_NE(frame->openInto(source.string().c_str(), DDS_PRTF), nullptr);
  EXPECT_EQ(DDSModel::isPRTF(), 1);
  DDSModel::incrementChanges();
  setMessageBoxAnswer([](const IMessageBoxRequest&) { return IMessageBox::cancel; });
  EXPECT_FALSE(frame->closeFile());
  ASSERT_NE(frame->getSource(), nullptr);
  // "yes" saves: the file keeps its mode and no temporary file stays behind;
  // nothing beside it, the events of the load included.
  setMessageBoxAnswer([](const IMessageBoxRequest&) { return IMessageBox::yes; });
  EXPECT_TRUE(frame->closeFile());
  EXPECT_EQ(fs::status(source).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(dirs.path()))
    if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{source.filename().string()}));
}

TEST_F(FrameFixture, AMissingFileIsReportedAndNothingOpens) {
  std::string shown;
  setMessageBoxAnswer([&](const IMessageBoxRequest& request) {
    shown = request.text.str();
    return IMessageBox::cancel;
  });
  EXPECT_EQ(frame->openInto((dirs.path() / "NOSUCH.dds").string().c_str(), DDS_DSPF), nullptr);
  EXPECT_NE(shown.find("NOSUCH.dds"), std::string::npos) << shown;
  EXPECT_EQ(frame->getSource(), nullptr);
  EXPECT_EQ(DDSModel::workspacePtr(), nullptr);
}

TEST_F(FrameFixture, ANewFileIsUntitledAndSavesOnlyUnderAName) {
  ASSERT_NE(frame->openInto(IString(), DDS_PF), nullptr);
  EXPECT_EQ(DDSModel::isPF(), 1);
  EXPECT_EQ(frame->getSource()->isUntitled(), 1);
  EXPECT_EQ(isUntitledFile(frame->getSource()->name()), 1);
  // Its events stay in the source's own work folder until it has a name.
  const std::string events = frame->getSource()->qryEventFileName().str();
  EXPECT_EQ(fs::path(events).filename(), "UNTITLED.evt");
  EXPECT_TRUE(fs::is_directory(fs::path(events).parent_path())) << events;
  EXPECT_THROW(frame->getSource()->save(), IException);
  setMessageBoxAnswer([](const IMessageBoxRequest&) { return IMessageBox::no; });
  EXPECT_TRUE(frame->closeFile());
}

TEST_F(FrameFixture, AnotherDesignersExitRequestClosesTheFrame) {
  const fs::path source = corpusCopy("dspf", "CUSTINQ.dds");
  ASSERT_NE(frame->openInto(source.string().c_str(), DDS_DSPF), nullptr);
  frame->showDesigner(true);
  // A cancelled save question keeps the frame and its file.
  DDSModel::incrementChanges();
  setMessageBoxAnswer([](const IMessageBoxRequest&) { return IMessageBox::cancel; });
  frame->handle().postEvent(1196);
  IApplication::current().dispatchEventsFor(200);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_NE(frame->getSource(), nullptr);
  setMessageBoxAnswer([](const IMessageBoxRequest&) { return IMessageBox::no; });
  frame->handle().postEvent(1196);
  IApplication::current().dispatchEventsFor(200);
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(frame->getSource(), nullptr);
  // The designer asked the application to end; the next test runs on.
  clearExitRequest();
}

// A client that records what its focused page is sent.
struct FocusedPageClient : ICanvas, LumoFrameClient {
  explicit FocusedPageClient(IWindow* frame, std::vector<std::string>& log) : ICanvas(0x8008, frame), log(log) {}
  void passToFocusedPage(unsigned long message) override { log.push_back("page " + std::to_string(message)); }
  void selectFirstActiveInTree() override { log.push_back("first active"); }
  int pageToExecuteThis(unsigned long command) override {
    if (command < 1192 || command > 1195) return 0;
    log.push_back("command " + std::to_string(command));
    return 1;
  }
  std::vector<std::string>& log;
};

// Closing the frame first sends the focused page message 16 (the design page
// ends typing still in progress), then asks about the unsaved changes.
TEST_F(FrameFixture, ClosingTheFrameEndsTheFocusedPagesTypingFirst) {
  const fs::path source = corpusCopy("dspf", "CUSTINQ.dds");
  ASSERT_NE(frame->openInto(source.string().c_str(), DDS_DSPF), nullptr);
  std::vector<std::string> log;
  frame->setClientWindow(std::make_unique<FocusedPageClient>(frame.get(), log));
  frame->showDesigner(true);
  DDSModel::incrementChanges();
  setMessageBoxAnswer([&](const IMessageBoxRequest&) {
    log.push_back("question");
    return IMessageBox::cancel;
  });
  frame->handle().postEvent(IMessageId::close);
  IApplication::current().dispatchEventsFor(200);
  EXPECT_EQ(log, (std::vector<std::string>{"page 16", "question"}));
  EXPECT_TRUE(frame->isVisible());
  setMessageBoxAnswer([](const IMessageBoxRequest&) { return IMessageBox::no; });
  EXPECT_TRUE(frame->closeFile());
}

// The frame's user messages: 1198 selects the outline's first active node,
// 1192 to 1195 come back later as commands of their own id, the menu
// selection goes to the focused page at once.
TEST_F(FrameFixture, TheFramesUserMessagesReachTheClient) {
  std::vector<std::string> log;
  frame->setClientWindow(std::make_unique<FocusedPageClient>(frame.get(), log));
  for (unsigned long id : {1198ul, 1192ul, 1195ul, IMessageId::menuSelect}) frame->handle().postEvent(id);
  IApplication::current().dispatchEventsFor(200);
  EXPECT_EQ(log, (std::vector<std::string>{"first active", "page 287", "command 1192", "command 1195"}));
}

// Another instance that opens this frame's file brings the frame back:
// out of its minimized state, or to the front.
TEST_F(FrameFixture, AnotherInstanceAskingForTheFileBringsTheFrameBack) {
  const fs::path source = corpusCopy("dspf", "CUSTINQ.dds");
  ASSERT_NE(frame->openInto(source.string().c_str(), DDS_DSPF), nullptr);
  frame->showDesigner(true);
  for (const bool minimized : {true, false}) {
    SCOPED_TRACE(minimized);
    if (minimized) frame->minimize();
    IApplication::current().dispatchEventsFor(50);
    EXPECT_EQ(frame->isMinimized(), minimized);
    EXPECT_EQ(LumoLoadedFiles::showFrame(frame->handle()), 0ul);
    IApplication::current().dispatchEventsFor(50);
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_TRUE(frame->isVisible());
  }
}

TEST_F(FrameFixture, TheEventLogFollowsTheOpenFile) {
  EXPECT_EQ(Settings::openEventLog(), nullptr);
  Settings::writeEventToLog("nothing to log to");
  for (const auto& entry : fs::recursive_directory_iterator(dirs.path()))
    EXPECT_NE(entry.path().extension(), ".evt") << entry.path();

  const fs::path first = corpusCopy("dspf", "CUSTINQ.dds");
  const fs::path second = corpusCopy("dspf", "CONFIRM.dds");
  // Loading writes the compiler's events of the source, whose file record
  // names the source itself; the log extends that file.
  ASSERT_NE(frame->openInto(first.string().c_str(), DDS_DSPF), nullptr);
  const fs::path firstFile = frame->getSource()->qryEventFileName().str();
  EXPECT_EQ(firstFile.filename(), "CUSTINQ.evt");
  const std::string firstEvents = readAll(firstFile);
  EXPECT_EQ(firstEvents.rfind("TIMESTAMP ", 0), 0u) << firstEvents;
  const std::string fileRecord = " " + std::to_string(first.string().size()) + " " + first.string() + " ";
  EXPECT_NE(firstEvents.find("FILEID 1 1 0" + fileRecord), std::string::npos) << firstEvents;
  Settings::writeEventToLog("  ab  ");
  Settings::writeEventToLog(" abc ");
  Settings::writeEventToLog("word");
  Settings::closeEventLog();
  Settings::writeEventToLog("again");
  // Three characters or fewer (blanks around them aside) are too short to keep.
  EXPECT_EQ(readAll(firstFile), firstEvents + "word\nagain\n");
  // Reading the source again writes its events file anew; the log, open on
  // the file it replaced, goes on in the new one.
  frame->getSource()->load();
  const std::string reread = readAll(firstFile);
  EXPECT_EQ(reread.rfind("TIMESTAMP ", 0), 0u) << reread;
  Settings::writeEventToLog("after the read");
  EXPECT_EQ(readAll(firstFile), reread + "after the read\n");
  setMessageBoxAnswer([](const IMessageBoxRequest&) { return IMessageBox::no; });
  ASSERT_TRUE(frame->closeFile());
  EXPECT_EQ(Settings::eventLog(), nullptr);
  // The events went with the file's work folder.
  EXPECT_FALSE(fs::exists(firstFile));
  ASSERT_NE(frame->openInto(second.string().c_str(), DDS_DSPF), nullptr);
  const fs::path secondFile = frame->getSource()->qryEventFileName().str();
  const std::string secondEvents = readAll(secondFile);
  Settings::writeEventToLog("second file");
  EXPECT_EQ(readAll(secondFile), secondEvents + "second file\n");

  // In a conversion run the log collects the open file's events in the
  // export directory, which is made when missing.
  shelltest::installWebConversion();
  const fs::path exportDir = dirs.path() / "export" / "run";
  Settings::setExportDirectory(exportDir.string().c_str());
  Settings::setConversionSpecified(1);
  ASSERT_EQ(Settings::conversionSpecified(), 1);
  std::ofstream(secondFile, std::ios::app) << std::string(5000, 'x') << "\n";
  Settings::writeEventToLog("converted");
  Settings::closeEventLog();
  const std::string collected = readAll(exportDir / "merrowlumo.evt");
  EXPECT_EQ(collected, secondEvents + "second file\n" + std::string(5000, 'x') + "\nconverted\n");
  Settings::setConversionSpecified(0);
  ASSERT_TRUE(frame->closeFile());
}

TEST_F(FrameFixture, LoadedAndSavedFilesHeadTheRecentFilesOfTheFileMenu) {
  const fs::path first = corpusCopy("dspf", "CUSTINQ.dds");
  const fs::path second = corpusCopy("dspf", "CONFIRM.dds");
  auto openFileMenu = [&] {
    IEvent popup(frame.get(), IMessageId::initMenuPopup, IEventData(LumoWindow::fileSubmenu), 0);
    frame->dispatch(popup);
  };
  openFileMenu();
  EXPECT_FALSE(frame->menuBar().containsItem(LumoWindow::cmdRecentFirst));

  ASSERT_NE(frame->openInto(first.string().c_str(), DDS_DSPF), nullptr);
  ASSERT_TRUE(frame->closeFile());
  ASSERT_NE(frame->openInto(second.string().c_str(), DDS_DSPF), nullptr);
  // Saved under a new name, the file heads the list; the untitled never
  // enters it and a name already there moves up.
  const fs::path copy = dirs.path() / "CONFIRM2.dds";
  frame->getSource()->saveAs(copy.string().c_str());
  frame->saveFileList(IString("\\") + RString(10037) + ".DSPF");
  frame->saveFileList(IString::upperCase(first.string().c_str()));
  frame->saveFileList(IString((dirs.path() / "OLD~1.dds").string().c_str()));
  frame->saveFileList(IString::upperCase(first.string().c_str()));
  EXPECT_EQ(frame->recentFileNames()[0].str(), IString::upperCase(first.string().c_str()).str());
  EXPECT_EQ(frame->recentFileNames()[1].str(), (dirs.path() / "OLD~1.dds").string());
  EXPECT_EQ(frame->recentFileNames()[2].str(), copy.string());
  EXPECT_EQ(frame->recentFileNames()[3].str(), second.string());
  EXPECT_EQ(frame->recentFileNames()[4].str(), "");

  // The menu shows each name behind its digit, the digit its mnemonic.
  openFileMenu();
  ASSERT_TRUE(frame->menuBar().containsItem(LumoWindow::cmdRecentFirst + 3));
  EXPECT_FALSE(frame->menuBar().containsItem(LumoWindow::cmdRecentFirst + 4));
  EXPECT_EQ(frame->menuBar().itemText(LumoWindow::cmdRecentFirst + 1).str(),
            "&1 " + (dirs.path() / "OLD~1.dds").string());
  EXPECT_EQ(frame->menuBar().itemText(LumoWindow::cmdRecentFirst + 2).str(), "&2 " + copy.string());
  frame->showDesigner(true);
  const fs::path png = dirs.path() / "designer-recent.png";
  EXPECT_TRUE(saveWindowAsPng(*frame, png.string().c_str()));
  keepPng(png);

  // A recent file's command opens it: in this frame when none is open.
  ASSERT_TRUE(frame->closeFile());
  ASSERT_TRUE(frame->executeCommand(LumoWindow::cmdRecentFirst + 3));
  ASSERT_NE(frame->getSource(), nullptr);
  EXPECT_EQ(frame->getSource()->name().str(), second.string());
  ASSERT_TRUE(frame->closeFile());

  // Another frame (a designer started later) reads the same list, the file
  // opened last first.
  frame.reset();
  frame = std::make_unique<LumoWindow>();
  CommonView::setFrame(frame.get());
  openFileMenu();
  EXPECT_EQ(frame->menuBar().itemText(LumoWindow::cmdRecentFirst).str(), "&0 " + second.string());
  EXPECT_EQ(frame->menuBar().itemText(LumoWindow::cmdRecentFirst + 1).str(),
            "&1 " + IString::upperCase(first.string().c_str()).str());
}

TEST_F(FrameFixture, TheFrameOpensWhereItWasLastPlaced) {
  frame->showDesigner(true);
  frame->moveSizeTo(IRectangle(40, 30, 740, 530));
  IApplication::current().dispatchEventsFor(100);
  const IRectangle placed = frame->rect();
  EXPECT_EQ(Settings::framePositionSize().width(), placed.width());
  EXPECT_EQ(Settings::framePositionSize().height(), placed.height());
  frame.reset();
  frame = std::make_unique<LumoWindow>();
  CommonView::setFrame(frame.get());
  frame->showDesigner(true);
  IApplication::current().dispatchEventsFor(100);
  EXPECT_EQ(frame->rect().width(), placed.width());
  EXPECT_EQ(frame->rect().height(), placed.height());
}

TEST_F(FrameFixture, AcceleratorsFollowWhatTheFrameShows) {
  struct Case {
    const char* key;
    unsigned long noFile, display, printer, physical, logical, sourceEdit;
  };
  // 0: the key does nothing there.
  const Case cases[] = {
      {"Ctrl+O", 4188, 4188, 4188, 4188, 4188, 4188},
      {"Ctrl+S", 0, 4189, 4189, 4189, 0, 0},
      {"Ctrl+Shift+Alt+P", 4395, 0, 0, 0, 4395, 4395},
      {"Ctrl+Shift+W", 0, 4338, 0, 0, 0, 0},
      {"Ctrl+Shift+K", 0, 0, 4344, 0, 0, 0},
      {"Alt+N", 0, 4277, 4277, 4277, 0, 0},
      {"Alt+C", 0, 4278, 0, 0, 0, 5481},
      {"Ctrl+U", 0, 4217, 4217, 4217, 0, 0},
      {"Ctrl+Return", 0, 4170, 4359, 4170, 0, 0},  // a printer file's own row wins
      {"Ctrl+Backspace", 0, 0, 4360, 0, 0, 0},
      {"Ctrl+R", 0, 4390, 4390, 4390, 0, 4390},
      {"Alt+F4", 4202, 4202, 4202, 4202, 4202, 4202},
      {"F4", 0, 4306, 4306, 4306, 0, 5491},
      {"Ctrl+P", 0, 0, 0, 0, 0, 0},
      {"Ctrl+Shift+D", 0, 0, 0, 0, 0, 0},
  };
  auto check = [&](const char* where, unsigned long Case::*column) {
    SCOPED_TRACE(where);
    for (const Case& c : cases) EXPECT_EQ(frame->accelerators().commandFor(c.key), c.*column) << c.key;
  };
  check("no file", &Case::noFile);
  const struct {
    const char* kind;
    const char* name;
    DDS_TYPES type;
    unsigned long Case::*column;
  } files[] = {{"dspf", "CUSTINQ.dds", DDS_DSPF, &Case::display},
               {"prtf", "INVOICE.dds", DDS_PRTF, &Case::printer},
               {"pf", "ORDHDR.dds", DDS_PF, &Case::physical},
               {"lf", "ORDBYCUS.dds", DDS_LF, &Case::logical}};
  for (const auto& f : files) {
    ASSERT_NE(frame->openInto(corpusCopy(f.kind, f.name).string().c_str(), f.type), nullptr) << f.name;
    check(f.kind, f.column);
    if (f.type == DDS_DSPF) {
      frame->sourceEditView(true);
      check("source edit", &Case::sourceEdit);
      frame->sourceEditView(false);
      check("back from source edit", &Case::display);
      // A key runs its command: Ctrl+S saves the changed design.
      DDSModel::incrementChanges();
      ASSERT_TRUE(frame->accelerators().press("Ctrl+S"));
      EXPECT_EQ(frame->getSource()->hasUnsavedChanges(), 0);
    }
    ASSERT_TRUE(frame->closeFile());
    check("closed", &Case::noFile);
  }
}

// F1 on the information area (its message field has the focus) asks for
// the area's own panel; the frame around it has none of its own.
TEST_F(FrameFixture, TheInformationAreaHasAHelpPanelOfItsOwn) {
  IHTMLHelpWindow* help = LumoWindow::ptrToHelp();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->helpPanelFor(frame->statusArea().messages()), 28031u);
  EXPECT_EQ(help->helpPanelFor(frame->statusArea()), 28031u);
  EXPECT_NE(help->helpPanelFor(*frame), 28031u);
}

TEST_F(FrameFixture, HelpTopicsByName) {
  struct Case {
    unsigned long command;
    unsigned long panel;
  };
  // The tool set's help index names the panels HELP_TOP and SEARCH_TOP.
  for (const Case c : {Case{4408, 29990}, Case{4406, 29991}, Case{3021, 29991}}) {
    EXPECT_TRUE(frame->executeCommand(c.command));
    EXPECT_EQ(LumoWindow::ptrToHelp()->shownPanel(), c.panel) << c.command;
  }
}

// After 4395 (no file shown) the about window shows the designer's picture,
// otherwise the logo; the window closes on a key, a click or command 2.
TEST_F(FrameFixture, AboutWindowShowsTheDesignerPictureOrTheLogo) {
  std::vector<ISize> shown;
  int closings = 0;
  setModalAnswer([&](IFrameWindow& w) {
    auto* picture = dynamic_cast<IBitmapControl*>(w.client());
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->hasPicture());
    shown.push_back(picture->pictureSize());
    const fs::path png = dirs.path() / ("about-" + std::to_string(shown.size()) + ".png");
    EXPECT_TRUE(saveWindowAsPng(w, png.string().c_str()));
    keepPng(png);
    // Closed in turn by a character key, a mouse click and command 2.
    if (shown.size() == 1) w.sendEvent(IMessageId::character, 'x', 0);
    else if (shown.size() == 2) picture->sendEvent(IMessageId::button1Down, 0, 0);
    else w.sendEvent(IMessageId::command, 2, 0);
    if (!w.isVisible() || !w.isModal()) ++closings;
  });
  EXPECT_TRUE(frame->executeCommand(LumoWindow::cmdAboutPicture));
  EXPECT_TRUE(frame->executeCommand(LumoWindow::cmdAbout));
  EXPECT_TRUE(frame->executeCommand(LumoWindow::cmdAboutPicture));
  EXPECT_TRUE(frame->executeCommand(LumoWindow::cmdNothing));
  EXPECT_TRUE(frame->executeCommand(LumoWindow::cmdAbout));
  EXPECT_TRUE(frame->executeCommand(LumoWindow::cmdAbout));
  setModalAnswer({});
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].width(), 240);  // the designer's picture
  EXPECT_EQ(shown[1].width(), 200);  // the logo: 4395 was not the command before
  EXPECT_EQ(shown[2].width(), 200);
  EXPECT_EQ(closings, 3);
}

TEST(StatusArea, KeepsTheLastTenDifferentMessagesNewestFirst) {
  IFrameWindow frame(IString("area"), 0x1001);
  LumoStatusArea area(&frame);
  EXPECT_EQ(CommonView::displayFrameMessage(IString("none")), 0);
  EXPECT_EQ(CommonView::displayRowColumn(1, 1, 0), 0);
  CommonView::setFrameMessagePtr(&area);
  for (const char* text : {"one", " one ", "two", "two"}) CommonView::displayFrameMessage(IString(text));
  ASSERT_EQ(area.messages().count(), 2u);
  EXPECT_EQ(area.messages().itemText(0).str(), "two");
  // A blank newest message gives way to the next one.
  CommonView::displayFrameMessage(IString("   "));
  CommonView::displayFrameMessage(IString("three"));
  EXPECT_EQ(area.messages().count(), 3u);
  for (int i = 4; i <= 12; ++i) CommonView::displayFrameMessage(IString(("m" + std::to_string(i)).c_str()));
  EXPECT_EQ(area.messages().count(), 10u);
  EXPECT_EQ(area.messages().itemText(0).str(), "m12");
  EXPECT_EQ(area.messages().itemText(9).str(), "three");
  EXPECT_EQ(CommonView::frameMessage().str(), "m12");
  EXPECT_TRUE(area.fontSet);

  struct Row {
    unsigned row, column, prefix;
    const char* text;
  } rows[] = {{5, 7, 0, "5,7"}, {5, 7, 2, "2:5,7"}, {24, 80, 0, "24,80"}};
  for (const Row& r : rows) {
    EXPECT_EQ(CommonView::displayRowColumn(r.row, r.column, r.prefix), 1);
    EXPECT_EQ(area.rowColumn().text().str(), r.text);
  }
  CommonView::displayInsertMode(1);
  EXPECT_EQ(area.insertMode().text().str(), "^");
  CommonView::displayInsertMode(0);
  EXPECT_EQ(area.insertMode().text().str(), " ");
  CommonView::displayInsertMode(1);
  EXPECT_EQ(CommonView::clearInsertRowColumn(), 1);
  EXPECT_EQ(area.insertMode().text().str(), " ");
  EXPECT_EQ(area.rowColumn().text().str(), "         ");
  // Handing the area over again empties its list.
  CommonView::setFrameMessagePtr(&area);
  EXPECT_EQ(area.messages().count(), 0u);
  CommonView::setFrameMessagePtr(nullptr);
}

TEST(DDSModelContext, SetUpOnceWithTheMessageRecord) {
  PMINFO* info = DDSModel::PMInfo();
  ASSERT_NE(info->globals, nullptr);
  EXPECT_EQ(DDSModel::PMInfor(), info);
  const _msgscom_* record = DDSModel::messageRecord();
  EXPECT_EQ(info->messages, record);
  EXPECT_STREQ(record->library, "formmessages");
  EXPECT_EQ(record->messageBase, 24000u);
  EXPECT_EQ(record->value20, 9u);
  EXPECT_EQ(record->value24, 2097184u);
  EXPECT_STREQ(record->product, "Lumo");
  EXPECT_STREQ(record->program, "MERROWLUMO.EXE");
  const std::string tmp = static_cast<const char*>(info->globals) + PMINFO_TMPDIR;
  EXPECT_EQ(std::string(record->errorLog), tmp + "ZOLERROR.LOG");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(record->inserts[i][0], '\0');
  EXPECT_EQ(CommonView::isDBCSDevice(), 0);
}

}  // namespace

// Each kind of file selection gets its own dialog settings: the property
// pages' choices carry the designer's help table (the database fields'
// also the extra style), message files and tables are chosen among the
// objects of their type, and the name chosen to open a design is kept.
TEST_F(FrameFixture, EachFileSelectionGetsTheSettingsOfItsKind) {
  using Settings = IFileTarsinDialog::Settings;
  IDynamicLinkLibrary library("openhelper");
  using SettingsOf = void* (*)(int, const char*, const char*, const char*);
  // The library keeps one record of settings per kind, as it was given.
  auto kept = [&](selectFileMode mode) {
    return static_cast<Settings*>(reinterpret_cast<SettingsOf>(library.procAddress("GetDialogSettings"))(
        static_cast<int>(mode), "", "", ""));
  };
  struct Case {
    selectFileMode mode;
    const char* typed;
    const char* listed;  // the dialog's first label
    unsigned long helpTable, extraStyle;
    const char* objectType;
  };
  // The dialog's button pressed; a dialog without it is closed.
  auto press = [](IFrameWindow& w, unsigned long id) {
    if (auto* button = dynamic_cast<IPushButton*>(w.windowWithId(id))) {
      button->click();
      return;
    }
    ADD_FAILURE() << "no button " << id;
    w.dismiss(id);
  };
  const Case cases[] = {
      {databaseFieldsMode, "<DEV>LIB/FILE/REC/", "Library, file and record of the fields:", 8001, 1024, ""},
      {referenceFileMode, "<DEV>LIB/FILE", "Library, file and record of the fields:", 8001, 0, ""},
      {referenceFieldMode, "<DEV>LIB/FILE", "Library, file and record of the fields:", 8001, 0, ""},
      {messageFileMode, "<DEV>QSYS/QCPFMSG", "Library and object of type *MSGF:", 0, 0, "*MSGF"},
      {databaseFileMode, "<DEV>QSYS/QSYSTRNTBL", "Library and object of type *TBL:", 0, 0, "*TBL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string label;
    setModalAnswer([&](IFrameWindow& w) {
      if (auto* text = dynamic_cast<IStaticText*>(w.windowWithId(102))) label = text->text().str();
      if (auto* name = dynamic_cast<IEntryField*>(w.windowWithId(IFileTarsinDialog::kNameField)))
        name->setText(c.typed);
      press(w, IFileTarsinDialog::kOK);
    });
    const IString chosen = frame->selectFile(c.mode, nullptr);
    setModalAnswer({});
    EXPECT_EQ(label, c.listed);
    if (c.mode != databaseFieldsMode) {
      EXPECT_EQ(chosen.str(), c.typed);
    }
    const Settings* s = kept(c.mode);
    EXPECT_EQ(s->helpTable, c.helpTable);
    EXPECT_EQ(s->extraStyle, c.extraStyle);
    EXPECT_EQ(s->objectType.str(), c.objectType);
  }
  // Opening a design: the name is kept as the last chosen; a cancel keeps it.
  EXPECT_EQ(frame->lastSelectedName().str(), "");
  const std::string design = (dirs.path() / "ORDERS.dds").string();
  for (const bool confirmed : {true, false}) {
    setModalAnswer([&](IFrameWindow& w) {
      if (auto* name = dynamic_cast<IEntryField*>(w.windowWithId(IFileTarsinDialog::kNameField)))
        name->setText(confirmed ? design.c_str() : "OTHER.dds");
      press(w, confirmed ? IFileTarsinDialog::kOK : IFileTarsinDialog::kCancel);
    });
    EXPECT_EQ(frame->selectFile(openFileMode, nullptr).str(), confirmed ? design : "");
    setModalAnswer({});
    EXPECT_EQ(frame->lastSelectedName().str(), design);
  }
}
