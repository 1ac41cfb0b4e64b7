// What a command-line run of the rpgverify program loads: no window system
// (no Qt, no window libraries of the class library or of the utilities) and
// none of the libraries that bring one along (the editor, the host request
// layer, the prompt controls, the options notebook), whatever the program
// holds: /COPY members, errors, a listing. Read from the dynamic loader's own
// account of the run (LD_DEBUG), so that a library bound by name counts too.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runfixture.h"

namespace programstart_test {
namespace {

namespace fs = std::filesystem;

struct loader_account {
  int status = -1;                   // exit status; -1 when the program did not exit
  std::vector<std::string> objects;  // file name of every object initialised
};

// Runs rpgverify in `folder` with the loader's account written to files
// "ld.PID" in `account_dir`, and reads the account back.
loader_account run_with_account(const fs::path& folder, const fs::path& account_dir, const std::string& arguments) {
  fs::create_directories(account_dir);
  const std::string command = "cd '" + folder.string() + "' && LD_DEBUG=libs LD_DEBUG_OUTPUT='" +
                              (account_dir / "ld").string() + "' '" + std::string(RPGVERIFY_PROGRAM) + "' " + arguments +
                              " </dev/null >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  loader_account account;
  account.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  for (const auto& entry : fs::directory_iterator(account_dir)) {
    std::istringstream lines(testsupport::readFile(entry.path()));
    for (std::string line; std::getline(lines, line);) {
      const std::size_t init = line.find("calling init: ");
      if (init != std::string::npos) account.objects.push_back(fs::path(line.substr(init + 14)).filename().string());
    }
    fs::remove(entry.path());
  }
  return account;
}

TEST(RpgverifyStart, CommandLineRunLoadsNoWindowSystem) {
  testsupport::TempDir temp("rpgstart");
  const fs::path corpus = RPG_CORPUS_DIR;
  fs::create_directories(temp.path() / "src");
  {
    std::ofstream out(temp.path() / "src" / "faulty.rpgle");
    out << rpgtest::cols({{6, "C"}, {26, "EVAL"}, {36, "X = UNDEFINED1"}}) << "\n";
  }
  struct run_case {
    const char* what;
    fs::path folder;
    std::string arguments;
    int status;
  };
  const run_case cases[] = {
      {"a valid program with a /COPY member", corpus, "-e '" + (temp.path() / "a.EVT").string() + "' custupd.rpgle",
       9},
      {"a program with errors and a listing", temp.path() / "src",
       "-e '" + (temp.path() / "b.EVT").string() + "' --listing-file '" + (temp.path() / "b.LST").string() +
           "' faulty.rpgle",
       1},
  };
  const char* const window_libraries[] = {"libclasslibgui.so", "libtoolbasegui.so", "libeditorcore.so",
                                          "libhostquery.so",   "libpromptkit.so",   "librpgnotebook.so",
                                          "librecordlink.so"};
  for (const run_case& c : cases) {
    SCOPED_TRACE(c.what);
    const loader_account account = run_with_account(c.folder, temp.path() / "account", c.arguments);
    EXPECT_EQ(account.status, c.status);
    // The account is real: it holds the verifier's own library.
    EXPECT_NE(std::find(account.objects.begin(), account.objects.end(), "librpgcheck.so"), account.objects.end());
    for (const std::string& object : account.objects) {
      SCOPED_TRACE(object);
      EXPECT_EQ(object.find("Qt"), std::string::npos);
      for (const char* library : window_libraries) EXPECT_NE(object, library);
    }
  }
}

}  // namespace

}  // namespace programstart_test
