// The project window offscreen with a loaded project: its filters, the
// rows of a member filter of the stand-in host and of a local folder, a
// remote and a local action on the rows, the monitor; a picture of it.
#include "platform/testsupport/pictures.h"
#include "workbench/projectdesk/projectwindow.h"
#include "workbench/projectdesk/columndialog.h"

#include <condition_variable>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace fs = std::filesystem;

#include <gtest/gtest.h>

#include "workbench/projectdesk/tests/deskhost.h"
#include "standins/host/hostplx.h"

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/process.h"

namespace {

constexpr const char* kWindowServer = "WINSRV";

class ProjectWindowTest : public DeskHostTest {
protected:
  ProjectWindowTest() : DeskHostTest(kWindowServer) {}
  void SetUp() override {
    DeskHostTest::SetUp();
    library_.putMemberText("MYLIB", "QDDSSRC", "CUSTSCR", "DSPF",
                           "     A          R PROMPT\n     A            CUSTNO         7Y 0B  3  2\n", "250101");
    library_.putMemberText("MYLIB", "QDDSSRC", "ORDSCR", "DSPF", "     A          R ORDERS\n", "250101");
    std::filesystem::create_directories(work_.path() / "src");
    std::ofstream(work_.path() / "src" / "pay roll.rpgle") << "     C                   RETURN\n";
    std::ofstream(work_.path() / "src" / "orders.rpgle") << "     C                   RETURN\n     C   SETON   LR\n";
  }
  std::string projectFile() {
    const std::filesystem::path path = work_.path() / "PAYROLL.WPJ";
    std::ofstream(path) << "TYPE: MERROW_PROJECT\n"
                        << "OPTION: LOCALDIR    " << (work_.path() / "src").string() << "\n"
                        << "OPTION: SERVER      <WINSRV>\n"
                        << "FILTER: MBR <WINSRV>MYLIB/QDDSSRC(*ALL) MBRTYPE(DSPF)\n"
                        << "FILTER: LOC " << (work_.path() / "src").string() << "\\*.rpgle\n";
    return path.string();
  }
  // The project open and shown, its local files listed in the details.
  void openLocalListing(ProjectWindow& window) {
    ASSERT_EQ(window.openProject(IString(projectFile())), 0);
    window.show();
    ASSERT_TRUE(window.waitIdle(30000));
    window.showListing(2);
    ASSERT_TRUE(window.waitIdle(30000));
  }
  void picture(ProjectWindow& window, const char* name) {
    const std::filesystem::path png = work_.path() / name;
    ASSERT_TRUE(saveWindowAsPng(window, png.string().c_str()));
    testsupport::expectWindowPicture(png, int(window.size().width()), int(window.size().height()));
    if (const char* keep = std::getenv("WORKBENCH_PNG_DIR"))
      std::filesystem::copy_file(png, std::filesystem::path(keep) / name,
                                 std::filesystem::copy_options::overwrite_existing);
  }

  testsupport::TempDir work_{"deskwin"};

};

TEST_F(ProjectWindowTest, ALoadedProjectListsRowsAndRunsActionsOnThem) {
  ProjectWindow window;
  ASSERT_EQ(window.openProject(IString(projectFile())), 0);
  window.show();
  ASSERT_TRUE(window.waitIdle(30000));
  const std::string src = (work_.path() / "src").string();
  EXPECT_EQ(window.treeTexts(), (std::vector<std::string>{"New parts", "<WINSRV>MYLIB/QDDSSRC(*ALL) MBRTYPE(DSPF)",
                                                          src + "\\*.rpgle"}));
  EXPECT_EQ(std::string(window.text()), "PAYROLL - Project Organizer");

  window.showListing(1);
  ASSERT_TRUE(window.waitIdle(30000));
  const auto members = window.detailRows();
  ASSERT_EQ(members.size(), 2u) << window.statusText();
  EXPECT_EQ(members[0][0], "CUSTSCR");
  EXPECT_EQ(members[0][1], "DSPF");

  RunAction compile;
  compile.name = "Compile";
  compile.command = "CRTDSPF FILE(&L/&N) SRCFILE(&L/&F) SRCMBR(&N) OPTION(*EVENTF)";
  compile.remote = true;
  window.selectRows({0, 1});
  ASSERT_EQ(window.runActionOnSelection(compile), ActionRunner::Request::queued);
  ASSERT_TRUE(window.waitIdle(60000));
  std::string monitor = window.monitorText();
  EXPECT_NE(monitor.find("<WINSRV> CRTDSPF FILE(MYLIB/CUSTSCR)"), std::string::npos) << monitor;
  EXPECT_NE(monitor.find("<WINSRV> CRTDSPF FILE(MYLIB/ORDSCR)"), std::string::npos) << monitor;
  picture(window, "projectdesk-members.png");

  window.showListing(2);
  ASSERT_TRUE(window.waitIdle(30000));
  ASSERT_EQ(window.detailRows().size(), 2u) << window.statusText();
  RunAction count;
  count.name = "Count lines";
  count.command = "wc -l &F";
  window.selectRows({0, 1});
  ASSERT_EQ(window.runActionOnSelection(count), ActionRunner::Request::queued);
  ASSERT_TRUE(window.waitIdle(60000));
  monitor = window.monitorText();
  EXPECT_NE(monitor.find("2 " + src + "/orders.rpgle"), std::string::npos) << monitor;
  EXPECT_NE(monitor.find("1 " + src + "/pay roll.rpgle"), std::string::npos) << monitor;
  picture(window, "projectdesk-local.png");

  // A typed command with no server runs on the workstation as typed.
  ASSERT_EQ(window.runCommand("echo typed > typed.txt", ""), ActionRunner::Request::queued);
  ASSERT_TRUE(window.waitIdle(60000));
  EXPECT_EQ(testsupport::readFile(work_.path() / "src" / "typed.txt"), "typed\n") << window.monitorText();
  EXPECT_EQ(std::string(window.context().projectServer), kWindowServer);
}

TEST_F(ProjectWindowTest, StopIsDisabledAtOnceAndTheStoppedRunSaysCancelled) {
  ProjectWindow window;
  ASSERT_NO_FATAL_FAILURE(openLocalListing(window));
  RunAction slow;
  slow.name = "Slow";
  slow.command = "sleep 30; echo &F";
  window.selectRows({0, 1});
  ASSERT_EQ(window.runActionOnSelection(slow), ActionRunner::Request::queued);
  IApplication::current().waitUntil([&] { return window.isCommandEnabled(deskcmd::kStop); }, 10000);
  ASSERT_TRUE(window.isCommandEnabled(deskcmd::kStop));
  EXPECT_TRUE(window.isEntryRunning()) << "an action's run holds the command entry bar";
  window.stopRun();
  // Stop is disabled at once; how soon the stopped command then ends is the
  // system's (under load it may already have), so that is not asked here.
  IApplication::current().dispatchEventsFor(50);
  EXPECT_FALSE(window.isCommandEnabled(deskcmd::kStop));
  ASSERT_TRUE(window.waitIdle(30000));
  EXPECT_EQ(window.statusText(), std::string(deskText(kTextCancelled)));
  EXPECT_FALSE(window.isEntryRunning()) << "the bar is given back as the run ends";
}

// A details listing stopped while it reads, first or again (Refresh), keeps
// the rows it read and says that the request was cancelled.
TEST_F(ProjectWindowTest, AStoppedListingSaysSoAndKeepsWhatItRead) {
  // Enough files that the listing still reads when Stop comes.
  constexpr int kFiles = 3000;
  for (int i = 0; i < kFiles; ++i) std::ofstream(work_.path() / "src" / ("p" + std::to_string(i) + ".rpgle"));
  ProjectWindow window;
  ASSERT_NO_FATAL_FAILURE(openLocalListing(window));
  ASSERT_EQ(window.detailRows().size(), size_t(kFiles + 2)) << window.statusText();
  const struct {
    const char* what;
    std::function<void()> start;
  } cases[] = {
      {"listing", [&] { window.showListing(2); }},
      {"refresh", [&] { window.command(deskcmd::kRefreshAll); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.start();
    window.command(deskcmd::kStop);
    ASSERT_TRUE(window.waitIdle(30000));
    EXPECT_EQ(window.statusText(), deskText(kTextCancelled).str());
    EXPECT_LT(window.detailRows().size(), size_t(kFiles + 2));
  }
}

// A guarded command given while a listing still reads does nothing but
// sound the busy tone.
TEST_F(ProjectWindowTest, ACommandGivenWhileAListingReadsSoundsTheBusyTone) {
  constexpr int kFiles = 3000;
  for (int i = 0; i < kFiles; ++i) std::ofstream(work_.path() / "src" / ("p" + std::to_string(i) + ".rpgle"));
  ProjectWindow window;
  ASSERT_NO_FATAL_FAILURE(openLocalListing(window));
  const unsigned long beeps = IApplication::beepCount();
  window.showListing(2);
  ASSERT_TRUE(window.command(deskcmd::kRefreshAll));
  EXPECT_EQ(IApplication::beepCount(), beeps + 1);
  EXPECT_EQ(IApplication::lastTone().frequency, 1000u);
  EXPECT_EQ(IApplication::lastTone().duration, 200u);
  ASSERT_TRUE(window.waitIdle(30000));
  EXPECT_EQ(window.detailRows().size(), size_t(kFiles + 2)) << "the listing ran to its end, once";
}

// Each palette change (or each event of the type given, such as a paint)
// of the window's information area with the text it shows then: "H:" in
// highlight colours, "N:" in its own.
class StatusColours : public QObject {
public:
  explicit StatusColours(QLabel* label, QEvent::Type type = QEvent::PaletteChange) : label_(label), type_(type) {
    label_->installEventFilter(this);
  }
  ~StatusColours() override { label_->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_) {
      const QPalette& p = label_->palette();
      const bool highlighted = label_->autoFillBackground() && p.color(QPalette::Window) == p.color(QPalette::Highlight);
      seen.push_back((highlighted ? "H:" : "N:") + label_->text().toStdString());
    }
    return false;
  }
  std::vector<std::string> seen;

private:
  QLabel* label_;
  QEvent::Type type_;
};

TEST_F(ProjectWindowTest, AHostCommandToPromptShowsItsTextInHighlightColoursWhileItIsOpened) {
  ProjectWindow window;
  ASSERT_EQ(window.openProject(IString(projectFile())), 0);
  window.show();
  ASSERT_TRUE(window.waitIdle(30000));
  QLabel* status = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == "status" && w->window()->isVisible()) status = qobject_cast<QLabel*>(w);
  ASSERT_NE(status, nullptr);
  StatusColours colours(status);
  // A command without a prompt of its own on the workstation: the host is
  // asked to prompt it.
  ASSERT_EQ(window.runCommand("?CHGCURLIB CURLIB(MYLIB)", kWindowServer), ActionRunner::Request::queued);
  ASSERT_TRUE(window.waitIdle(60000));
  EXPECT_EQ(colours.seen, (std::vector<std::string>{"H:" + std::string(deskText(kTextPrompting)), "N: "}))
      << window.monitorText();

  // A command the host does not prompt leaves the colours alone.
  colours.seen.clear();
  ASSERT_EQ(window.runCommand("CRTLIB LIB(PLAIN)", kWindowServer), ActionRunner::Request::queued);
  ASSERT_TRUE(window.waitIdle(60000));
  EXPECT_TRUE(colours.seen.empty()) << colours.seen.front();
  EXPECT_TRUE(fs::is_directory(hostRoot_.path() / "PLAIN")) << window.monitorText();
}

// Clear list is shown as a request of its own: its text in highlight
// colours while the rows go, then the plain colours and an empty status.
TEST_F(ProjectWindowTest, ClearListShowsItsOwnRequestAndEndsWithAnEmptyStatus) {
  ProjectWindow window;
  openLocalListing(window);
  ASSERT_EQ(window.detailRows().size(), 2u) << window.statusText();
  QLabel* status = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == "status" && w->window()->isVisible()) status = qobject_cast<QLabel*>(w);
  ASSERT_NE(status, nullptr);
  StatusColours colours(status);
  StatusColours paints(status, QEvent::Paint);
  ASSERT_TRUE(window.command(deskcmd::kClearList));
  // The request's text is painted at once, in the highlight colours.
  EXPECT_NE(std::find(paints.seen.begin(), paints.seen.end(), "H:" + std::string(deskText(kTextListing))),
            paints.seen.end());
  ASSERT_FALSE(colours.seen.empty());
  EXPECT_EQ(colours.seen.front().substr(0, 2), "H:");
  EXPECT_EQ(colours.seen.back(), "N: ");
  EXPECT_EQ(window.statusText(), "");
  EXPECT_TRUE(window.detailRows().empty());
  EXPECT_EQ(window.detailsTitle(), "");
}

TEST_F(ProjectWindowTest, EachKindOfListingBringsItsColumnsAndTheyDecideTheSort) {
  library_.putMember("MYLIB", "QDDSSRC", "CUSTF", {"PF", "Customer master", 92},
                     {{"000100", "250101", "     A          R CUSTR"},
                      {"000200", "250101", "     A            CUSTNO         7S 0       TEXT('Customer number')"},
                      {"000300", "250101", "     A            NAME          30A         TEXT('Name')"},
                      {"000400", "250101", "     A            ZIP            5A         TEXT('Postal code')"},
                      {"000500", "250101", "     A            BALANCE       11P 2       TEXT('Balance due')"}});
  const std::filesystem::path path = work_.path() / "COLUMNS.WPJ";
  std::ofstream(path) << "TYPE: MERROW_PROJECT\n"
                      << "OPTION: SERVER      <WINSRV>\n"
                      << "OPTION: SHOWDATE    Y\n"
                      << "OPTION: SHOW        CUMULATIVE\n"
                      << "FILTER: FLD <WINSRV>MYLIB/CUSTF RCDNAME(CUSTR) FLDNAME(*ALL)\n"
                      << "FILTER: OBJ <WINSRV>MYLIB/*ALL OBJTYPE(*FILE)\n"
                      << "FILTER: MBR <WINSRV>MYLIB/QDDSSRC(*ALL) MBRTYPE(DSPF)\n"
                      << "FILTER: PRT <WINSRV/PLX>PAYROLL/DEV/RPGLE/* SCAN(Y)\n";
  library_.putMemberText("DEVLIB", "QRPGLESRC", "PAYCALC", "RPGLE", "     C                   RETURN\n", "250101");
  hostsim::putPlxPart(hostRoot_.path(), {"PAYROLL", "DEV", "RPGLE", "PAYCALC", "DEVLIB", "QRPGLESRC", "QUSER",
                                         "Pay calculation"});
  ProjectWindow window;
  ASSERT_EQ(window.openProject(IString(path.string())), 0);
  window.show();
  // Before any listing: the name, location, type, date and description.
  EXPECT_EQ(window.shownColumnHeadings(),
            (std::vector<std::string>{"Name", "Location", "Type", "Last changed", "Description"}));
  window.showListing(1);
  ASSERT_TRUE(window.waitIdle(30000));
  EXPECT_EQ(window.shownColumnHeadings(), (std::vector<std::string>{"Name", "Keyword / text", "Location", "Type",
                                                                    "Last changed", "Length", "Description"}));
  ASSERT_EQ(window.viewRows().size(), 4u) << window.statusText();
  EXPECT_EQ(window.viewRows()[0],
            (std::vector<std::string>{"CUSTNO", "Customer number", "MYLIB/CUSTF/CUSTR", "Zoned decimal", "", "7.00", ""}));
  // The length heading (position 5) sorts by number: 5, 7, 11, 30.
  window.sortByColumn(5);
  std::vector<std::string> names;
  for (const auto& row : window.detailRows()) names.push_back(row[0]);
  EXPECT_EQ(names, (std::vector<std::string>{"ZIP", "CUSTNO", "BALANCE", "NAME"}));
  window.sortByColumn(5);
  names.clear();
  for (const auto& row : window.detailRows()) names.push_back(row[0]);
  EXPECT_EQ(names, (std::vector<std::string>{"NAME", "BALANCE", "CUSTNO", "ZIP"}));

  // Objects add the attribute; their rows carry a date.
  window.showListing(2);
  ASSERT_TRUE(window.waitIdle(30000));
  EXPECT_EQ(window.shownColumnHeadings(), (std::vector<std::string>{"Name", "Keyword / text", "Location", "Type",
                                                                    "Attribute", "Last changed", "Length", "Description"}));
  bool found = false;
  for (const auto& row : window.viewRows()) {
    if (row[0] != "CUSTF") continue;
    found = true;
    EXPECT_EQ(row[3], "*FILE");
    EXPECT_EQ(row[4], "PF-DTA");
    EXPECT_FALSE(row[5].empty());
    EXPECT_EQ(row[7], "Customer master");
  }
  EXPECT_TRUE(found);
  window.showListing(3);
  ASSERT_TRUE(window.waitIdle(30000));
  // Change-managed parts bring the group, holder and host columns.
  window.showListing(4);
  ASSERT_TRUE(window.waitIdle(30000));
  const auto headings = window.shownColumnHeadings();
  for (const char* heading : {"Group", "Access key", "Information", "Host type"})
    EXPECT_NE(std::find(headings.begin(), headings.end(), heading), headings.end()) << heading;
  bool part = false;
  for (const auto& row : window.detailRows()) part = part || (row[0] == "PAYCALC" && row[2] == "Pay calculation");
  EXPECT_TRUE(part) << window.statusText();
  picture(window, "projectdesk-columns.png");
  // Clearing the view takes the added columns out with the rows, the date
  // too until a listing that carries dates.
  ASSERT_TRUE(window.command(deskcmd::kClearList));
  EXPECT_EQ(window.shownColumnHeadings(), (std::vector<std::string>{"Name", "Location", "Type", "Description"}));
}

TEST_F(ProjectWindowTest, FiltersExpandIntoTheHostContainersTheyMatch) {
  library_.putMemberText("MYLIB", "QRPGLESRC", "PAYCALC", "RPGLE", "     C                   RETURN\n", "250101");
  library_.putMemberText("MYLIB", "QDDSSRC", "ORDERS", "PF", "     A          R ORDREC\n     A            ORDNO          7S 0\n", "250101");
  library_.putMemberText("MYOTHER", "QRPGLESRC", "OTHER", "RPGLE", "     C                   RETURN\n", "250101");
  std::filesystem::create_directories(work_.path() / "src" / "sub");
  const fs::path path = work_.path() / "TREE.WPJ";
  std::ofstream(path) << "TYPE: MERROW_PROJECT\n"
                      << "OPTION: SERVER      <WINSRV>\n"
                      << "FILTER: MBR <WINSRV>MY*/QDDSSRC(*ALL) MBRTYPE(DSPF)\n"
                      << "FILTER: MBR <WINSRV>MYLIB/Q*(*ALL)\n"
                      << "FILTER: FLD <WINSRV>MYLIB/* RCDNAME(*ALL) FLDNAME(*ALL)\n"
                      << "FILTER: MBR <WINSRV>NO*/QDDSSRC(*ALL)\n"
                      << "FILTER: MBR <WINSRV>MYLIB/QDDSSRC(*ALL)\n"
                      << "FILTER: LOC " << (work_.path() / "src").string() << "\\*.rpgle\n";
  ProjectWindow window;
  ASSERT_EQ(window.openProject(IString(path.string())), 0);
  window.show();
  struct Case {
    int item;
    std::vector<std::string> children;
  };
  const std::string src = (work_.path() / "src").string();
  const Case cases[] = {
    // Generic library: only the libraries that hold the file.
    {1, {"<WINSRV>MYLIB/QDDSSRC(*ALL) MBRTYPE(DSPF)"}},
    // Generic file of one library: its source files.
    {2, {"<WINSRV>MYLIB/QDDSSRC(*ALL)", "<WINSRV>MYLIB/QRPGLESRC(*ALL)"}},
    // Fields over a generic file: the files that hold fields, no source file.
    {3, {"<WINSRV>MYLIB/CUSTSCR RCDNAME(*ALL) FLDNAME(*ALL)", "<WINSRV>MYLIB/ORDERS RCDNAME(*ALL) FLDNAME(*ALL)",
         "<WINSRV>MYLIB/ORDSCR RCDNAME(*ALL) FLDNAME(*ALL)"}},
    // Nothing matches: no children and no message.
    {4, {}},
    {6, {src + "\\sub\\*.rpgle"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ASSERT_TRUE(window.expandTreeItem({c.item}));
    ASSERT_TRUE(window.waitIdle(30000));
    EXPECT_EQ(window.treeChildTexts({c.item}), c.children) << window.statusText();
  }
  // A specific member filter has nothing to expand.
  EXPECT_FALSE(window.expandTreeItem({5}));
  picture(window, "projectdesk-tree.png");

  // A container under a filter lists its own rows.
  window.chooseTreeItem({2, 1});
  ASSERT_TRUE(window.waitIdle(30000));
  const auto rows = window.detailRows();
  ASSERT_EQ(rows.size(), 1u) << window.statusText();
  EXPECT_EQ(rows[0][0], "PAYCALC");
  EXPECT_EQ(window.currentFilter(), 2);
  // Collapsing forgets the children; expanding lists them again.
  window.collapseTreeItem({2});
  EXPECT_TRUE(window.treeChildTexts({2}).empty());
  ASSERT_TRUE(window.expandTreeItem({2}));
  ASSERT_TRUE(window.waitIdle(30000));
  EXPECT_EQ(window.treeChildTexts({2}).size(), 2u);

  // The expanded filter itself lists what its children hold, one listing
  // each under its own; listing again keeps them so.
  window.chooseTreeItem({5});
  ASSERT_TRUE(window.waitIdle(30000));
  window.chooseTreeItem({2});
  ASSERT_TRUE(window.waitIdle(30000));
  auto names = [&window] {
    std::vector<std::string> out;
    for (const auto& row : window.detailRows()) out.push_back(row[0]);
    return out;
  };
  const std::vector<std::string> both = {"CUSTSCR", "ORDERS", "ORDSCR", "PAYCALC"};  // QDDSSRC, QRPGLESRC
  EXPECT_EQ(names(), both) << window.statusText();
  EXPECT_EQ(window.detailsTitle(), "Items of <WINSRV>MYLIB/Q*(*ALL)");
  EXPECT_EQ(window.statusText(), "4 items are listed for <WINSRV>MYLIB/Q*(*ALL).");
  window.command(deskcmd::kRefreshAll);
  ASSERT_TRUE(window.waitIdle(30000));
  EXPECT_EQ(names(), both);
  EXPECT_EQ(window.detailsTitle(), "Items of <WINSRV>MYLIB/Q*(*ALL)");
  // Taking the filter's listing out takes its children's rows too.
  window.command(deskcmd::kRemoveListing);
  EXPECT_TRUE(window.detailRows().empty());
  EXPECT_TRUE(window.listingKeys().empty());

  // A collapsed filter over a generic library, when chosen, lists its
  // members in each library that holds its file, and stays collapsed.
  window.collapseTreeItem({1});
  window.chooseTreeItem({1});
  ASSERT_TRUE(window.waitIdle(30000));
  EXPECT_EQ(names(), (std::vector<std::string>{"CUSTSCR", "ORDSCR"})) << window.statusText();
  EXPECT_EQ(window.statusText(), "2 items are listed for <WINSRV>MY*/QDDSSRC(*ALL) MBRTYPE(DSPF).");
  EXPECT_TRUE(window.treeChildTexts({1}).empty());
  // One whose library pattern matches no library lists nothing, as no error.
  window.chooseTreeItem({4});
  ASSERT_TRUE(window.waitIdle(30000));
  EXPECT_EQ(window.statusText(), "0 items are listed for <WINSRV>NO*/QDDSSRC(*ALL).");
}

// A job that has handed its outcome to the window leaves the window free to
// take commands, while waiting for the thread still waits for its end.
TEST(BackgroundJobs, AHandedOverJobFreesTheWindowButNotTheThread) {
  BackgroundThread thread;
  std::mutex lock;
  std::condition_variable changed;
  bool handed = false, release = false;
  thread.post([&] {
    thread.handOver();
    std::unique_lock<std::mutex> hold(lock);
    handed = true;
    changed.notify_all();
    changed.wait(hold, [&] { return release; });
  });
  {
    std::unique_lock<std::mutex> hold(lock);
    changed.wait(hold, [&] { return handed; });
  }
  EXPECT_FALSE(thread.isBusy());
  EXPECT_FALSE(thread.waitIdle(50));
  thread.post([] {});
  EXPECT_TRUE(thread.isBusy());
  {
    std::lock_guard<std::mutex> hold(lock);
    release = true;
  }
  changed.notify_all();
  EXPECT_TRUE(thread.waitIdle(30000));
  EXPECT_FALSE(thread.isBusy());
}

// The road of a compile: a member chosen in the organizer, "Compile" from
// the member actions run on the stand-in host (whose RPG verifier writes the
// events file), then the member opened in the editor with that events file.
TEST_F(ProjectWindowTest, ACompiledMemberOpensInTheEditorWithItsEventsFile) {
  const std::string bad = "     D Total           S              7P 2\n"
                          "     C                   EVAL      Total = Total + Amount\n"
                          "     C                   RETURN\n";
  library_.putMemberText("MYLIB", "QRPGLESRC", "PAYCALC", "RPGLE", bad, "250101");
  library_.putMemberText("MYLIB", "QRPGLESRC", "PAYOK", "RPGLE", "     C                   RETURN\n", "250101");
  const fs::path settings = work_.path() / "ini";
  const fs::path projects = work_.path() / "projects";
  fs::create_directories(settings);
  fs::create_directories(projects);
  std::ofstream(settings / kTypesFile) << "//\n//\n//\nTYPE: MERROW_TYPES V5R1M0\n"
                                       << "MEMBER: <RPG> RPG* SQLRPG*\nMEMBER: <DDS> DSPF PRTF PF LF\n";
  auto action = [](const char* name, const char* command, const char* types) {
    return std::string("ACTION_NAME: ") + name + "\nACTION_CMD:  " + command +
           "\nACTION_CMT:  c\nACTION_PROMPT: N\nACTION_REMOTE: Y\nACTION_REFRESH: N\nACTION_COLLECT: N\n"
           "ACTION_TYPES: " + types + "\nACTION_VANTREL: Y\nACTION_CHANGED: N\n\n";
  };
  std::ofstream(settings / kMemberActionsFile)
      << "//\n//\n//\nTYPE: FILE_ACTIONS_MEMBERS V5R1M0\n"
      << action("Compile", "CRTBNDRPG PGM(&L/&N) SRCFILE(&L/&F) SRCMBR(&N) OPTION(*EVENTF)", "<RPG>")
      << action("Create display file", "CRTDSPF FILE(&L/&N) SRCFILE(&L/&F) SRCMBR(&N) OPTION(*EVENTF)", "<DDS>");
  std::ofstream(projects / "PAY.WPJ") << "TYPE: MERROW_PROJECT\n"
                                      << "OPTION: SERVER      <WINSRV>\n"
                                      << "FILTER: MBR <WINSRV>MYLIB/QRPGLESRC(*ALL) MBRTYPE(RPGLE)\n";
  testsupport::ScopedEnv temp{"MERROWTMPDIR", work_.path().string()};
  setModalAnswer([](IFrameWindow& frame) { dynamic_cast<WBXactionsDialog&>(frame).handleOK(true); });
  ProjectWindow window(IString(projects.string()), IString(settings.string()));
  std::vector<std::pair<std::string, std::string>> started;
  window.setProgramStarter([&started](const std::string& program, const std::string& arguments) {
    started.emplace_back(program, arguments);
  });
  ASSERT_TRUE(window.openProjectNamed("PAY"));
  window.show();
  window.showListing(1);
  ASSERT_TRUE(window.waitIdle(30000));
  ASSERT_EQ(window.detailRows().size(), 2u) << window.statusText();
  ASSERT_EQ(window.detailRows()[0][0], "PAYCALC");

  // Compile, chosen from the member's pop-up menu.
  window.selectRows({0});
  auto items = window.popupItems(0);
  auto find = [&items](const std::string& text) {
    for (const auto& [id, shown] : items)
      if (shown == text) return id;
    return 0ul;
  };
  ASSERT_NE(find("Compile"), 0ul);
  EXPECT_EQ(find("Create display file"), 0ul);
  ASSERT_TRUE(window.popupCommand(find("Compile")));
  ASSERT_TRUE(window.waitIdle(60000));
  const std::string monitor = window.monitorText();
  EXPECT_NE(monitor.find("<WINSRV> CRTBNDRPG PGM(MYLIB/PAYCALC) SRCFILE(MYLIB/QRPGLESRC) SRCMBR(PAYCALC)"),
            std::string::npos) << monitor;
  EXPECT_NE(monitor.find("CPF7302"), std::string::npos) << monitor;
  const auto events = library_.readMember("MYLIB", "EVFEVENT", "PAYCALC");
  ASSERT_TRUE(events.has_value()) << monitor;
  std::string eventText;
  for (const auto& line : *events) eventText += line.text + "\n";
  EXPECT_NE(eventText.find(" MYLIB/QRPGLESRC(PAYCALC) "), std::string::npos) << eventText;
  EXPECT_NE(eventText.find("ERROR "), std::string::npos) << eventText;

  // Open in the editor: a working copy of the member, and its events file.
  items = window.popupItems(0);
  ASSERT_NE(find("Open in the editor"), 0ul);
  ASSERT_TRUE(window.popupCommand(find("Open in the editor")));
  ASSERT_EQ(started.size(), 1u) << window.statusText();
  EXPECT_EQ(started[0].first, "MERROWEDIT");
  const fs::path copy = work_.path() / "WINSRV_MYLIB_QRPGLESRC_PAYCALC.rpgle";
  const fs::path eventsCopy = work_.path() / "WINSRV_MYLIB_QRPGLESRC_PAYCALC.evt";
  EXPECT_EQ(started[0].second, "/ST RPGLE " + copy.string() + " /C LIST SHOWERR " + eventsCopy.string() + " LOCAL");
  EXPECT_NE(testsupport::readFile(eventsCopy).find("RNF7030"), std::string::npos) << "the unknown name reported";
  // The host keeps lines: the copy has the member's lines, without a line
  // end after the last.
  EXPECT_EQ(testsupport::readFile(copy), bad.substr(0, bad.size() - 1));
  // A member never compiled opens without an events file.
  window.selectRows({1});
  items = window.popupItems(1);
  ASSERT_TRUE(window.popupCommand(find("Open in the editor")));
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[1].second.find("/C"), std::string::npos) << started[1].second;
  picture(window, "projectdesk-compile.png");

  // The editor with that start line, as a user sees it.
  const fs::path shot = work_.path() / "projectdesk-editor.png";
  std::vector<std::string> args = {shot.string(), "/ST", "RPGLE", copy.string(), "/C", "LIST", "SHOWERR",
                                   eventsCopy.string(), "LOCAL"};
  plat::ProcessOptions options;
  options.hidden = true;
  plat::Process editor = plat::Process::start(MERROWSHOT, args, options);
  const std::optional<int> rc = editor.wait(plat::Timeout(std::chrono::seconds(60)));
  if (!rc) editor.kill();
  ASSERT_EQ(rc.value_or(-1), 0);
  // The editor's window shows the source's text.
  testsupport::expectLooks(shot, {{0, 0, 4000, 4000, testsupport::Look::ink}});
  if (const char* keep = std::getenv("WORKBENCH_PNG_DIR"))
    fs::copy_file(shot, fs::path(keep) / shot.filename(), fs::copy_options::overwrite_existing);
  setModalAnswer(nullptr);
}

TEST_F(ProjectWindowTest, AProjectCopyGoesToAHostMemberAndComesBack) {
  testsupport::ScopedEnv ini{"MERROWINIDIR", work_.path().string()};
  testsupport::ScopedEnv temp{"MERROWTMPDIR", (work_.path() / "tmp").string()};
  fs::create_directories(work_.path() / "tmp");
  const fs::path projects = work_.path() / "projects";
  fs::create_directories(projects);
  setMessageBoxAnswer([](const IMessageBoxRequest&) { return IMessageBox::yes; });
  ProjectWindow window(IString(projects.string()), IString(work_.path().string()));
  ASSERT_EQ(window.openProject(IString(projectFile())), 0);
  ASSERT_TRUE(window.exportProject("<WINSRV>MYLIB/QDDSSRC(PAYCOPY)", "Payroll copy")) << window.statusText();
  const auto lines = library_.readMember("MYLIB", "QDDSSRC", "PAYCOPY");
  ASSERT_TRUE(lines.has_value());
  std::string text;
  for (const auto& line : *lines) text += line.text + "\n";
  EXPECT_NE(text.find("FILTER: MBR <WINSRV>MYLIB/QDDSSRC(*ALL) MBRTYPE(DSPF)"), std::string::npos) << text;
  EXPECT_FALSE(fs::exists(work_.path() / "tmp" / "temp.wpj"));

  ASSERT_TRUE(window.importProject("<WINSRV>MYLIB/QDDSSRC(PAYCOPY)")) << window.statusText();
  EXPECT_EQ(std::string(window.projectFileName()), (projects / "PAYCOPY.WPJ").string());
  EXPECT_EQ(window.treeTexts().size(), 3u);
  EXPECT_EQ(std::string(window.text()), "PAYCOPY - Project Organizer");
  // A member that is not there leaves the open project as it was.
  EXPECT_FALSE(window.importProject("<WINSRV>MYLIB/QDDSSRC(NOSUCH)"));
  EXPECT_EQ(std::string(window.text()), "PAYCOPY - Project Organizer");
  setMessageBoxAnswer(nullptr);
}

}  // namespace

namespace {

// The row menu offers Properties for every kind of row; chosen there, it
// opens the dialog on the row: a change-managed part with its server marked
// for change management, a field with its field page.
TEST_F(ProjectWindowTest, EveryRowsPopupMenuOpensItsProperties) {
  library_.putMember("MYLIB", "QDDSSRC", "CUSTF", {"PF", "Customer master", 92},
                     {{"000100", "250101", "     A          R CUSTR"},
                      {"000200", "250101", "     A            CUSTNO         7S 0       TEXT('Customer number')"}});
  library_.putMemberText("DEVLIB", "QRPGLESRC", "PAYCALC", "RPGLE", "     C                   RETURN\n", "250101");
  hostsim::putPlxPart(hostRoot_.path(), {"PAYROLL", "DEV", "RPGLE", "PAYCALC", "DEVLIB", "QRPGLESRC", "QUSER",
                                         "Pay calculation"});
  const std::filesystem::path path = work_.path() / "PROPS.WPJ";
  std::ofstream(path) << "TYPE: MERROW_PROJECT\n"
                      << "OPTION: SERVER      <WINSRV>\n"
                      << "FILTER: PRT <WINSRV/PLX>PAYROLL/DEV/RPGLE/* SCAN(Y)\n"
                      << "FILTER: FLD <WINSRV>MYLIB/CUSTF RCDNAME(CUSTR) FLDNAME(*ALL)\n"
                      << "FILTER: MBR <WINSRV>MYLIB/QDDSSRC(*ALL) MBRTYPE(DSPF)\n";
  ProjectWindow window;
  ASSERT_EQ(window.openProject(IString(path.string())), 0);
  window.show();
  struct Case {
    size_t listing;
    const char* row;
    const char* server;
    const char* secondPage;  // empty: the dialog has one page
    bool refresh;            // the menu offers Refresh
  };
  for (const Case& c : {Case{1, "PAYCALC", "WINSRV/PLX", "Change management", true},
                        Case{2, "CUSTNO", "WINSRV", "Field details", false},
                        Case{3, "CUSTSCR", "WINSRV", "", true}}) {
    SCOPED_TRACE(c.row);
    window.showListing(c.listing);
    ASSERT_TRUE(window.waitIdle(30000));
    int row = -1;
    const auto rows = window.detailRows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i][0] == c.row) row = int(i);
    ASSERT_GE(row, 0) << window.statusText();
    window.selectRows({row});
    unsigned long properties = 0;
    bool refresh = false;
    for (const auto& [id, text] : window.popupItems(row)) {
      if (text == "Properties...") properties = id;
      refresh = refresh || text == "Refresh";
    }
    EXPECT_EQ(properties, deskcmd::kItemProperties);
    EXPECT_EQ(refresh, c.refresh);
    std::string name, server, title, second;
    setModalAnswer([&](IFrameWindow& frame) {
      auto& dialog = dynamic_cast<PropertiesDialog&>(frame);
      name = dialog.windowWithId(3611)->text().str();
      server = dialog.serverName().str();
      title = frame.text().str();
      auto* notebook = dynamic_cast<INotebook*>(dialog.windowWithId(3002));
      if (notebook && notebook->totalPages() > 1) second = notebook->tabText(1).str();
      dynamic_cast<IPushButton*>(dialog.windowWithId(kCmdCancel))->click();
    });
    ASSERT_TRUE(window.popupCommand(properties));
    setModalAnswer(nullptr);
    EXPECT_EQ(name, c.row);
    EXPECT_EQ(server, c.server);
    EXPECT_EQ(title, "Properties");
    EXPECT_EQ(second, c.secondPage);
    EXPECT_EQ(window.statusText(), "The request was cancelled.");
  }
}

TEST_F(ProjectWindowTest, PropertiesOfMembersShareADialogAndRunItsCommandsThroughTheWindow) {
  ProjectWindow window;
  ASSERT_EQ(window.openProject(IString(projectFile())), 0);
  window.showListing(1);
  ASSERT_TRUE(window.waitIdle(30000));
  ASSERT_EQ(window.detailRows().size(), 2u) << window.statusText();
  window.selectRows({0, 1});
  // The first member: OK without a change. The second one, in the same
  // dialog: a new text, which the host refuses (another user holds the
  // member); the dialog stays, and is then cancelled.
  ASSERT_TRUE(library_.lock("MYLIB/QDDSSRC(ORDSCR)", "OTHER"));
  std::vector<std::string> names;
  std::vector<const IFrameWindow*> dialogs;
  std::string info;
  setModalAnswer([&](IFrameWindow& frame) {
    auto& dialog = dynamic_cast<PropertiesDialog&>(frame);
    names.push_back(dialog.windowWithId(3611)->text().str());
    dialogs.push_back(&frame);
    if (names.size() == 2) {
      dialog.windowWithId(3619)->setText("Order screen's text");
      dynamic_cast<IPushButton*>(dialog.windowWithId(kCmdOK))->click();
      info = dialog.infoText().str();
      dynamic_cast<IPushButton*>(dialog.windowWithId(kCmdCancel))->click();
      return;
    }
    dynamic_cast<IPushButton*>(dialog.windowWithId(kCmdOK))->click();
  });
  EXPECT_EQ(window.itemOperation(showItemProperties), 1);
  setModalAnswer(nullptr);
  EXPECT_EQ(names, (std::vector<std::string>{"CUSTSCR", "ORDSCR"}));
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0], dialogs[1]);
  EXPECT_EQ(dialogs[1], window.propertiesDialog());
  EXPECT_EQ(info, "Failed");
  EXPECT_EQ(window.statusText(), "The request was cancelled.");
  // The command went to the host through the window, quoted for it, and
  // its messages are in the monitor.
  const std::string monitor = window.monitor().text();
  EXPECT_NE(monitor.find("<WINSRV> CHGPFM FILE(MYLIB/QDDSSRC) MBR(ORDSCR) TEXT('Order screen''s text')"),
            std::string::npos) << monitor;
  EXPECT_NE(monitor.find("CPF3202"), std::string::npos) << monitor;

  // Free, the member takes the text and its row shows it.
  ASSERT_TRUE(library_.unlock("MYLIB/QDDSSRC(ORDSCR)", "OTHER"));
  window.selectRows({1});
  setModalAnswer([&](IFrameWindow& frame) {
    auto& dialog = dynamic_cast<PropertiesDialog&>(frame);
    dialog.windowWithId(3619)->setText("Order screen's text");
    dynamic_cast<IPushButton*>(dialog.windowWithId(kCmdOK))->click();
  });
  EXPECT_EQ(window.itemOperation(showItemProperties), 1);
  setModalAnswer(nullptr);
  ASSERT_TRUE(window.waitIdle(30000));
  EXPECT_EQ(library_.describe("MYLIB", "QDDSSRC", "ORDSCR")->text, "Order screen's text");
  bool shown = false;
  for (const auto& row : window.detailRows()) shown = shown || (row[0] == "ORDSCR" && row[2] == "Order screen's text");
  EXPECT_TRUE(shown) << window.monitor().text();
}

}  // namespace

namespace {

// Tree items and rows show the icon of their kind; entries of the new-parts
// tree go by their text; a change-managed part shows whether this server's
// user holds it; record formats show none.
TEST_F(ProjectWindowTest, ItemsAndRowsShowTheIconOfTheirKind) {
  library_.putMember("MYLIB", "QDDSSRC", "CUSTF", {"PF", "Customer master", 92},
                     {{"000100", "250101", "     A          R CUSTR"},
                      {"000200", "250101", "     A            CUSTNO         7S 0       TEXT('Customer number')"}});
  library_.putMemberText("DEVLIB", "QRPGLESRC", "PAYCALC", "RPGLE", "     C                   RETURN\n", "250101");
  hostsim::putPlxPart(hostRoot_.path(), {"PAYROLL", "DEV", "RPGLE", "PAYCALC", "DEVLIB", "QRPGLESRC", "QUSER",
                                         "Pay calculation"});
  hostsim::putPlxPart(hostRoot_.path(), {"PAYROLL", "DEV", "RPGLE", "PAYPRINT", "DEVLIB", "QRPGLESRC", "OTHERUSR",
                                         "Pay slips"});
  hostsim::putPlxPart(hostRoot_.path(), {"PAYROLL", "DEV", "RPGLE", "PAYTAX", "DEVLIB", "QRPGLESRC", "", "Tax"});
  const std::string src = (work_.path() / "src").string();
  const fs::path path = work_.path() / "ICONS.WPJ";
  std::ofstream(path) << "TYPE: MERROW_PROJECT\n"
                      << "OPTION: SERVER      <WINSRV>\n"
                      << "FILTER: LIB <WINSRV>MY*\n"
                      << "FILTER: OBJ <WINSRV>MYLIB/*ALL OBJTYPE(*FILE)\n"
                      << "FILTER: MBR <WINSRV>MYLIB/QDDSSRC(*ALL) MBRTYPE(DSPF)\n"
                      << "FILTER: REC <WINSRV>MYLIB/CUSTF\n"
                      << "FILTER: FLD <WINSRV>MYLIB/CUSTF RCDNAME(CUSTR) FLDNAME(*ALL)\n"
                      << "FILTER: PRJ <WINSRV/PLX>*\n"
                      << "FILTER: GRP <WINSRV/PLX>PAYROLL/* PARTL(*NONE)\n"
                      << "FILTER: PRT <WINSRV/PLX>PAYROLL/DEV/RPGLE/* SCAN(Y)\n"
                      << "FILTER: PRL <WINSRV/PLX>PAYROLL/DEV/*ALL/*\n"
                      << "FILTER: LOC " << src << "\\*.rpgle\n";
  ProjectWindow window;
  ASSERT_EQ(window.openProject(IString(path.string())), 0);
  window.show();
  ASSERT_TRUE(window.waitIdle(30000));
  ASSERT_EQ(window.treeTexts().size(), 11u);

  // Each filter's icon, and that of the rows it lists (0: none, -1: not listed).
  struct Case {
    int item;
    const char* kind;
    unsigned long icon;
    long rowIcon;
  };
  const Case cases[] = {
      {1, "LIB", 11, 11}, {2, "OBJ", 12, 12}, {3, "MBR", 13, 13}, {4, "REC", 0, -1}, {5, "FLD", 14, 14},
      {6, "PRJ", 15, 15}, {7, "GRP", 16, 16}, {9, "PRL", 18, -1}, {10, "LOC", 16, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(window.treeIconId({c.item}), c.icon);
    if (c.rowIcon < 0) continue;
    window.showListing(c.item);
    ASSERT_TRUE(window.waitIdle(30000));
    const std::vector<unsigned long> icons = window.rowIconIds();
    ASSERT_FALSE(icons.empty()) << window.statusText();
    for (unsigned long icon : icons) EXPECT_EQ(icon, static_cast<unsigned long>(c.rowIcon));
  }

  // Parts: held by the server's own user, by another, by nobody.
  EXPECT_EQ(window.treeIconId({8}), 17u);
  window.showListing(8);
  ASSERT_TRUE(window.waitIdle(30000));
  std::map<std::string, unsigned long> parts;
  const auto rows = window.detailRows();
  const auto icons = window.rowIconIds();
  ASSERT_EQ(rows.size(), icons.size());
  for (size_t i = 0; i < rows.size(); ++i) parts[rows[i][0]] = icons[i];
  EXPECT_EQ(parts, (std::map<std::string, unsigned long>{{"PAYCALC", 2}, {"PAYPRINT", 3}, {"PAYTAX", 17}}));
  picture(window, "projectdesk-part-icons.png");

  // The new-parts tree: each entry by its text.
  EXPECT_EQ(window.treeIconId({0}), 25u);
  ASSERT_TRUE(window.expandTreeItem({0}) || !window.treeChildTexts({0}).empty());
  const std::vector<std::string> entries = window.treeChildTexts({0});
  ASSERT_FALSE(entries.empty());
  const std::map<std::string, unsigned long> byText = {
      {"Libraries", 11}, {"Objects", 12}, {"Members", 13}, {"Fields", 14}, {"Local files", 16},
      {"PLX projects", 15}, {"PLX groups", 16}, {"PLX parts", 17}, {"Host parts", 26},
      {"Change-managed parts", 27}};
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(entries[i]);
    const auto known = byText.find(entries[i]);
    EXPECT_EQ(window.treeIconId({0, int(i)}), known == byText.end() ? 21u : known->second);
  }
  window.chooseTreeItem({3});
  ASSERT_TRUE(window.waitIdle(30000));
  picture(window, "projectdesk-icons.png");
}

// The icon rules where the window does not reach: a NEW entry whose text
// is none of the tree's, rows of a record-format or NEW listing.
TEST(ItemIcons, NewEntriesGoByTextAndSomeKindsShowNone) {
  const std::map<unsigned long, std::string> texts = {{1550, "New parts"}, {1553, "Local files"}, {1560, "PLX parts"}};
  auto textOf = [&](unsigned long id) {
    const auto it = texts.find(id);
    return IString(it == texts.end() ? "" : it->second);
  };
  EXPECT_EQ(newItemIconId("New parts", textOf), 25u);
  EXPECT_EQ(newItemIconId("Local files", textOf), 16u);
  EXPECT_EQ(newItemIconId("PLX parts", textOf), 17u);
  EXPECT_EQ(newItemIconId("Something else", textOf), 21u);
  for (FilterType kind : {kFilterRec, kFilterNew, FilterType(12), FilterType(200)}) {
    detailsListObject listing("<S>LIB/FILE", kind, "S");
    EXPECT_EQ(projDetailsObject(&listing, "<S>LIB/FILE/R", "R", "", "", "", "").iconId, 0u) << int(kind);
  }
}

}  // namespace
