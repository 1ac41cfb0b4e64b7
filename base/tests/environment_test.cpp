/*
 * Tests how the tool base deals with its surroundings: starting programs, reading version data
 * from the registry, opening addresses and finding loaded modules. The fixture's temporary folder
 * and environment settings stand in for an installation. Started programs run on their own, so the
 * tests have them leave files behind and wait for those files to appear. Message boxes are
 * answered by a function that records them.
 */
#include "base/toolbase.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "base/tests/testdirs.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/win/registry.h"

namespace {

// Adds the waiting that tests of started programs need, since a successful start does not mean
// that the program has finished its work.
class EnvironmentTest : public ToolbaseTest {
protected:
  // Waits (bounded) for a file that a started program makes.
  static bool appears(const std::filesystem::path& file) {
    // 200 rounds of 10 milliseconds give a program about two seconds; the wait ends as soon as the
    // file is there.
    for (int i = 0; i < 200; ++i) {
      if (std::filesystem::exists(file)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
};

// Arguments must arrive as written. The semicolon and "$(id)" would mean something to a shell, so
// finding them in file names shows that none was involved.
TEST_F(EnvironmentTest, StartedProgramsGetTheirArgumentsWithoutAShell) {
  const std::filesystem::path ini = dir.path() / "ini";
  std::filesystem::create_directories(ini / "SYSTEM");
  set("MERROWINIDIR", ini.string());
  // Started in the SYSTEM folder; the quoted argument is one file name, never a command.
  EXPECT_EQ(UtilStartProcess("touch", "plain \"two words; touch injected\""), 0);
  EXPECT_TRUE(appears(ini / "SYSTEM" / "two words; touch injected"));
  EXPECT_TRUE(appears(ini / "SYSTEM" / "plain"));
  // Comes after both expected files have appeared; checked earlier, the missing file might merely
  // be late.
  EXPECT_FALSE(std::filesystem::exists(ini / "SYSTEM" / "injected"));

  EXPECT_EQ(System("touch \"$(id)\""), 0);
  EXPECT_TRUE(appears(ini / "SYSTEM" / "$(id)"));

  // A program that cannot be found is reported by the start itself, with the system's error number
  // as the result.
  EXPECT_EQ(UtilStartProcess("no-such-program-anywhere", ""), ENOENT);

  // A program whose path holds a blank is one program, not a command line.
  const std::filesystem::path tools = dir.path() / "My Tools";
  std::filesystem::create_directories(tools);
  std::ofstream(tools / "mark") << "#!/bin/sh\ntouch \"$1\"\n";
  // The script needs execute permission, or it could not be started as a program.
  std::filesystem::permissions(tools / "mark", std::filesystem::perms::owner_all);
  EXPECT_EQ(UtilStartProcess((tools / "mark").string(), "marked"), 0);
  EXPECT_TRUE(appears(ini / "SYSTEM" / "marked"));
}

// The tool set's programs started by the names the menus use, whatever
// their case, are the staged programs of the tool set.
TEST_F(EnvironmentTest, ProgramsStartedByTheirMenuNamesAreTheStagedOnes) {
  const std::filesystem::path ini = dir.path() / "ini", home = dir.path() / "home";
  std::filesystem::create_directories(ini / "SYSTEM");
  std::filesystem::create_directories(home / "bin");
  set("MERROWINIDIR", ini.string());
  set("OSTRIN_HOME", home.string());
  // Pairs a name as the menus use it with the program it must reach. The rows include lower case,
  // a trailing blank and an .EXE ending, none of which may matter.
  const struct {
    const char* started;
    const char* staged;
  } cases[] = {{"MERROWGEN", "pgmgenerator"}, {"MERROWACTS", "actioneditor"}, {"MERROWLUMO ", "formlauncher"},
               {"merrowproj", "projectdesk"},  {"MERROWEDIT.EXE", "merrowedit"}};
  // All five scripts are in place before the first start. Each leaves a file with its own name in
  // front, such as "pgmgenerator-ran", so reaching the wrong program shows as well.
  for (const auto& c : cases) {
    std::ofstream(home / "bin" / c.staged) << "#!/bin/sh\ntouch \"" << c.staged << "-$1\"\n";
    std::filesystem::permissions(home / "bin" / c.staged, std::filesystem::perms::owner_all);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.started);
    EXPECT_EQ(UtilStartProcess(c.started, "ran"), 0);
    EXPECT_TRUE(appears(ini / "SYSTEM" / (std::string(c.staged) + "-ran")));
  }
}

// The first half must run before the registry keys are made, because it checks the answers given
// without them; the second half checks the same functions with the keys present.
TEST_F(EnvironmentTest, InstalledComponentsAndVersion) {
  EXPECT_EQ(UtilGetInstalledComponents("").str(), "");
  EXPECT_EQ(UtilGetCurrentVersionInfo(0).str(), "2924");
  EXPECT_EQ(UtilGetCurrentVersionInfo(1).str(), "0");
  EXPECT_EQ(UtilGetCurrentVersionInfo(2).str(), "V3R2M3");
  EXPECT_EQ(UtilGetCurrentVersionInfo(3).str(), "");
  EXPECT_EQ(UtilGetLanguageId(), 2924);
  EXPECT_EQ(UtilGetServicePackLevel(), 0);

  const std::string product = "SOFTWARE\\Vantrel\\Ostrin Client Server for Tarsin";
  plat::RegKey::create(plat::RegRoot::LocalMachine, product + "\\Components\\Designer");
  plat::RegKey::create(plat::RegRoot::LocalMachine, product + "\\Components\\Workbench");
  plat::RegKey version = plat::RegKey::create(plat::RegRoot::LocalMachine, product + "\\CurrentVersion");
  version.setValue("MRI", std::string("929"));
  version.setValue("ServicePack", std::string("4"));
  version.setValue("", std::string("V5R1M0"));

  // Component names are separated by a zero character. The length of 18 is 8 + 1 + 9; without it
  // the expected string would end after "Designer".
  EXPECT_EQ(UtilGetInstalledComponents("").str(), std::string("Designer\0Workbench", 18));
  EXPECT_EQ(UtilGetInstalledComponents("Workbench").str(), "Workbench");
  // Component names are compared with regard to case.
  EXPECT_EQ(UtilGetInstalledComponents("workbench").str(), "");
  // The version text is padded on the left to four characters, while UtilGetLanguageId() gives the
  // plain number 929.
  EXPECT_EQ(UtilGetCurrentVersionInfo(0).str(), " 929");
  EXPECT_EQ(UtilGetLanguageId(), 929);
  EXPECT_EQ(UtilGetServicePackLevel(), 4);
  EXPECT_EQ(UtilGetCurrentVersionInfo(2).str(), "V5R1M0");
}

// Text between a pair of quotes keeps its case, quotes included. A quote that is never closed
// protects nothing, so the rest of that name is put in upper case too.
TEST_F(EnvironmentTest, UpperCaseFileNameKeepsQuotedParts) {
  struct Case {
    const char* name;
    const char* result;
  };
  const Case cases[] = {
      {"c:\\work\\a.rpg", "C:\\WORK\\A.RPG"},
      {"c:\\\"My Files\"\\a.rpg", "C:\\\"My Files\"\\A.RPG"},
      {"\"quoted\" rest", "\"quoted\" REST"},
      {"open \"never closed", "OPEN \"NEVER CLOSED"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(upperCaseFileName(c.name).str(), c.result);
  }
}

TEST_F(EnvironmentTest, UrlWithoutAnOpenerIsReported) {
  set("PATH", (dir.path() / "empty").string());
  std::vector<IMessageBoxRequest> boxes;
  // Records each box and answers it with ok, so the test does not wait for a person. The function
  // refers to the local list, which is why it is taken away again at the end of the test.
  setMessageBoxAnswer([&](const IMessageBoxRequest& r) {
    boxes.push_back(r);
    return IMessageBox::ok;
  });
  // An empty address is accepted without doing anything: the result is 0 and no box appears, even
  // with no opener available.
  EXPECT_EQ(UtilShowURL(IString()), 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_NE(UtilShowURL(IString("https://www.example.com/")), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title.str(), "EXC0115E  ");
  EXPECT_NE(boxes[0].text.str().find("https://www.example.com/"), std::string::npos);
  EXPECT_EQ(UtilShowURL(0), 0);
  // Still one box, so the call with 0 was silent as well.
  EXPECT_EQ(boxes.size(), 1u);
  setMessageBoxAnswer(nullptr);
}

TEST_F(EnvironmentTest, UrlGoesToTheDesktopOpener) {
  // A stand-in opener that records its argument.
  const std::filesystem::path bin = dir.path() / "bin";
  std::filesystem::create_directories(bin);
  const std::filesystem::path opener = bin / "xdg-open";
  // The script writes its argument with printf and no line end, which allows the exact comparison
  // below.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << (dir.path() / "opened").string() << "\"\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  set("PATH", bin.string() + ":/usr/bin:/bin");
  EXPECT_EQ(UtilShowURL(6), 0);
  ASSERT_TRUE(appears(dir.path() / "opened"));
  // The shell creates the output file before printf fills it, so a file that exists may still be
  // empty. This second wait is for its content.
  for (int i = 0; i < 200 && readFile(dir.path() / "opened").empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(readFile(dir.path() / "opened"), "https://www.example.com/ostrin/workbench/");
}

}  // namespace

namespace {

// A module is found regardless of case and with or without the .dll ending; an unknown or empty
// name gives false.
TEST_F(EnvironmentTest, ModulesAreFoundByTheirSystemNames) {
  EXPECT_TRUE(isModuleLoaded("TOOLBASE"));
  EXPECT_TRUE(isModuleLoaded("toolbase.dll"));
  EXPECT_FALSE(isModuleLoaded("NOSUCHMODULE"));
  EXPECT_FALSE(isModuleLoaded(""));
}

}  // namespace
