// The command window's log of a host command: the editor it is handed to
// reads and removes it; a log that no editor takes goes with the window.
#include "comm/hostquery/commands/cmdwindow.h"
#include "platform/testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

TEST(CmdWindow, ALogGoesWithTheWindowUnlessTheEditorTookIt) {
  testsupport::TempDir dir("cmdwindow");
  const fs::path temp = dir.path() / "tmp", bin = dir.path() / "bin", seen = dir.path() / "seen.txt";
  fs::create_directories(temp);
  fs::create_directories(bin);
  testsupport::ScopedEnv tmpdir("TMPDIR", temp.string());
  // No editor on the path at first.
  testsupport::ScopedEnv path("PATH", bin.string() + ":/usr/bin:/bin");

  struct Case {
    const char* what;
    bool shown;
  };
  for (const Case c : {Case{"the editor cannot be started", true}, Case{"the window is never shown", false}}) {
    SCOPED_TRACE(c.what);
    std::string log;
    {
      CmdWindowServer window("SRV", "");
      ASSERT_EQ(window.logCmdWindow("CPC2102 Library NEWLIB created.", 0, 0), 0);
      log = window.logName().str();
      EXPECT_EQ(fs::path(log).parent_path(), temp);
      EXPECT_TRUE(fs::exists(log));
      if (c.shown) window.showCmdWindow();
    }
    EXPECT_FALSE(fs::exists(log));
  }

  // A TMPDIR that names no folder is no reason to fail: the log goes to the
  // system's folder, and from there with the window too.
  {
    std::ofstream(dir.path() / "plain") << "x";
    testsupport::ScopedEnv notAFolder("TMPDIR", (dir.path() / "plain").string());
    std::string log;
    {
      CmdWindowServer window("SRV", "");
      ASSERT_EQ(window.logCmdWindow("CPC2102 Library NEWLIB created.", 0, 0), 0);
      log = window.logName().str();
      EXPECT_EQ(fs::path(log).parent_path(), "/tmp");
    }
    EXPECT_FALSE(fs::exists(log));
  }

  // An editor that starts is given the log and removes it once it has read
  // it, as the editor's command shell does: the window leaves it alone.
  std::ofstream(bin / "merrowedit") << "#!/bin/sh\ncat \"$6\" > '" << seen.string() << ".part' && rm -f \"$6\"\n"
                                    << "mv '" << seen.string() << ".part' '" << seen.string() << "'\n";
  fs::permissions(bin / "merrowedit", fs::perms::owner_all);
  {
    CmdWindowServer window("SRV", "");
    ASSERT_EQ(window.logCmdWindow("CPC2102 Library NEWLIB created.", 0, 0), 0);
    window.showCmdWindow();
  }
  for (int i = 0; i < 200 && !fs::exists(seen); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_EQ(testsupport::readFile(seen), "CPC2102 Library NEWLIB created.\n\n");
  EXPECT_TRUE(fs::is_empty(temp));
}

}  // namespace
