// What a command-line run of the ddsverify program loads: no window system
// (no Qt, no window libraries of the class library or of the utilities),
// and the message library once per run, not once per message. Read from the
// dynamic loader's own account of the run (LD_DEBUG).
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "runenv.h"

namespace {

struct LoaderAccount {
  int status = -1;                   // exit status; -1 when the program did not exit
  std::vector<std::string> objects;  // every object initialised, with its path
  int messageLibraryOpens = 0;       // times the loader was asked for the message library
};

class ProgramStartTest : public DdsTempDir {
protected:
  // Runs the program in the test's folder with the loader's account written
  // to files "ld.PID" there, and reads the account back.
  LoaderAccount run(const std::string& arguments) {
    const std::string command = "cd '" + dir_.string() + "' && LD_DEBUG=libs LD_DEBUG_OUTPUT='" +
                                path("ld") + "' '" + std::string(DDS_PROGRAM) + "' " + arguments +
                                " </dev/null >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    LoaderAccount account;
    account.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("ld.", 0) != 0) continue;
      std::istringstream lines(read(name));
      for (std::string line; std::getline(lines, line);) {
        const std::size_t init = line.find("calling init: ");
        if (init != std::string::npos) account.objects.push_back(line.substr(init + 14));
        if (line.find("find library=libddsmessages") != std::string::npos) ++account.messageLibraryOpens;
      }
      std::filesystem::remove(entry.path());
    }
    return account;
  }

  static bool loaded(const LoaderAccount& account, const std::string& fileName) {
    for (const std::string& object : account.objects)
      if (std::filesystem::path(object).filename() == fileName) return true;
    return false;
  }
};

// A display file with `faults` fields that each carry an unknown display
// attribute (one diagnostic each), after one valid field.
std::string displayFile(int faults) {
  std::vector<std::string> lines = {
      ddsStatement({{45, "DSPSIZ(24 80 *DS3)"}}),
      ddsStatement({{17, "R"}, {19, "PANEL"}}),
      ddsStatement({{39, "  1"}, {42, "  2"}, {45, "'Customer'"}}),
      ddsStatement({{19, "CUSTNO"}, {30, "    6"}, {35, "A"}, {38, "B"}, {39, "  1"}, {42, " 12"}}),
  };
  for (int i = 1; i <= faults; ++i) {
    std::string name = "FLD" + std::to_string(100 + i);
    std::string row = std::to_string(i + 1);
    row.insert(0, 3 - row.size(), ' ');
    lines.push_back(ddsStatement({{19, name}, {30, "    6"}, {35, "A"}, {38, "B"}, {39, row},
                                  {42, " 12"}, {45, "DSPATR(ZZ)"}}));
  }
  return ddsSourceText(lines);
}

TEST_F(ProgramStartTest, CommandLineRunLoadsNoWindowLibrary) {
  struct Case {
    const char* kind;
    const char* scanner;  // the scanner library the run must have loaded
    std::string source;
  };
  const Case cases[] = {
      {"-DSPF", "libscreenscan.so", displayFile(0)},
      {"-DSPF", "libscreenscan.so", displayFile(3)},
      {"-PRTF", "libprintscan.so",
       ddsSourceText({ddsStatement({{17, "R"}, {19, "LINE"}, {45, "SPACEB(1)"}}),
                      ddsStatement({{19, "CUSTNO"}, {30, "    6"}, {35, "A"}, {42, "  2"}})})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + "\n" + c.source);
    write("src.dds", c.source);
    const LoaderAccount account = run(std::string(c.kind) + " 'src.dds;'");
    EXPECT_NE(account.status, -1);
    EXPECT_TRUE(exists("src.EVT"));
    // The account is real: the program and the scanner it bound by name.
    EXPECT_TRUE(loaded(account, "libddsverify.so"));
    EXPECT_TRUE(loaded(account, c.scanner));
    for (const std::string& object : account.objects) {
      SCOPED_TRACE(object);
      const std::string file = std::filesystem::path(object).filename().string();
      EXPECT_EQ(file.find("Qt"), std::string::npos);
      EXPECT_NE(file, "libclasslibgui.so");
      EXPECT_NE(file, "libtoolbasegui.so");
    }
  }
}

TEST_F(ProgramStartTest, MessageLibraryIsOpenedOncePerRunWhateverTheMessages) {
  write("src.dds", displayFile(1));
  const LoaderAccount one = run("-DSPF 'src.dds;'");
  ASSERT_NE(read("src.EVT").find("ERROR"), std::string::npos);
  write("src.dds", displayFile(40));
  const LoaderAccount forty = run("-DSPF 'src.dds;'");
  const std::string events = read("src.EVT");
  int errors = 0;
  for (std::size_t at = events.find("\nERROR"); at != std::string::npos; at = events.find("\nERROR", at + 1))
    ++errors;
  ASSERT_GE(errors, 40);
  // Every text of the run comes from the library opened for the run.
  EXPECT_EQ(forty.messageLibraryOpens, one.messageLibraryOpens);
  EXPECT_LE(forty.messageLibraryOpens, 2);
}

}  // namespace
