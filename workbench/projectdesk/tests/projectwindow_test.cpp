// The project window offscreen with a loaded project: its filters, the
// rows of a member filter of the stand-in host and of a local folder, a
// remote and a local action on the rows, the monitor; a picture of it.
#include "workbench/projectdesk/projectwindow.h"

#include <fstream>

namespace fs = std::filesystem;

#include <gtest/gtest.h>

#include "workbench/projectdesk/tests/deskhost.h"

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"

namespace {

constexpr const char* kServer = "WINSRV";

class ProjectWindowTest : public DeskHostTest {
protected:
  ProjectWindowTest() : DeskHostTest(kServer) {}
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
  void picture(ProjectWindow& window, const char* name) {
    const std::filesystem::path png = work_.path() / name;
    ASSERT_TRUE(saveWindowAsPng(window, png.string().c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 0u);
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
  EXPECT_EQ(std::string(window.context().projectServer), kServer);
}

TEST_F(ProjectWindowTest, AProjectCopyGoesToAHostMemberAndComesBack) {
  testsupport::ScopedEnv ini{"MERROWINIDIR", work_.path().string()};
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
