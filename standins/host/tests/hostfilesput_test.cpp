// The staged `hostfiles put` in a fresh account: a put that cannot be
// written whole (a full disk, a write that fails) leaves the member as it
// was, its text and its attributes, or no member where there was none; and
// the lines of a member of any size are numbered rising and distinct.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testsupport/fulloutputs.h"
#include "platform/testsupport/scriptrun.h"
#include "standins/host/hostprograms.h"

namespace fs = std::filesystem;

namespace {

class HostfilesPut : public ::testing::Test {
protected:
  void SetUp() override {
    std::ofstream(account_.work() / "old.txt") << "     A          R OLD\n     A            F1            10A\n";
    std::ofstream(account_.work() / "y.dds") << "A\n";
  }
  testsupport::ScriptRun hostfiles(const fs::path& root, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--root", root.string()});
    return testsupport::runScript(account_.start(kProgram, std::move(arguments)), "");
  }
  // The program with its files limited to `bytes`: a write beyond fails
  // (as on a full disk) and the program goes on. What it said (standard
  // output and error, through a pipe, which the limit does not reach) and
  // its exit status.
  std::pair<int, std::string> hostfilesLimited(const fs::path& root, std::vector<std::string> arguments,
                                               rlim_t bytes) {
    arguments.insert(arguments.begin(), {"--root", root.string()});
    testsupport::ScriptStart start = account_.start(kProgram, std::move(arguments));
    std::vector<std::string> env;
    for (const auto& [name, value] : start.environment) env.push_back(name + "=" + value);
    std::vector<std::string> args = {start.program};
    args.insert(args.end(), start.arguments.begin(), start.arguments.end());
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    for (std::string& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return {-1, "no pipe"};
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(out[1], 1);
      ::dup2(out[1], 2);
      ::close(out[0]);
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{bytes, bytes};
      if (::chdir(start.folder.c_str()) != 0 || ::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    ::close(out[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, said};
  }
  // The names in the source file's folder, in order.
  static std::string namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string all;
    for (const std::string& n : names) all += n + " ";
    return all;
  }

  const std::string kProgram = HOSTFILES_PROGRAM;
  testsupport::FreshAccount account_{"hostput"};
};

}  // namespace

// A member's text that fits where its attributes do not (or the put's
// journal does not), put anew or over an earlier member: the put fails
// naming the file, and the folder holds what it held before, byte for byte.
TEST_F(HostfilesPut, APutThatCannotWriteItsAttributesLeavesTheMemberAsItWas) {
  const fs::path root = account_.work() / "host";
  ASSERT_EQ(hostfiles(root, {"put", "MYLIB/QDDSSRC(X)", "PF", (account_.work() / "old.txt").string()}).status, 0);
  const fs::path folder = root / "MYLIB" / "QDDSSRC";
  const std::string mbr = testsupport::readFile(folder / "X.MBR"), atr = testsupport::readFile(folder / "X.ATR");
  const struct {
    const char* member;
    rlim_t limit;      // the text (15 bytes) fits; 20: the attributes (33) do not, 40: the journal does not
    const char* said;  // the file named
  } cases[] = {
      {"Y", 20, "Y.ATR"}, {"Y", 40, "Y.MBR"}, {"X", 20, "X.ATR"}, {"X", 40, "X.MBR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " " + std::to_string(c.limit));
    const auto [status, said] = hostfilesLimited(
        root, {"put", std::string("MYLIB/QDDSSRC(") + c.member + ")", "DSPF", (account_.work() / "y.dds").string()},
        c.limit);
    EXPECT_EQ(status, 1) << said;
    EXPECT_NE(said.find("hostfiles: cannot write " + (folder / c.said).string() + ": File too large"),
              std::string::npos)
        << said;
    EXPECT_EQ(namesIn(folder), "X.ATR X.MBR ");
    EXPECT_EQ(testsupport::readFile(folder / "X.MBR"), mbr);
    EXPECT_EQ(testsupport::readFile(folder / "X.ATR"), atr);
    const auto list = hostfiles(root, {"list", "MYLIB/QDDSSRC"});
    EXPECT_EQ(list.out, "X\n") << list.err;
  }
}

// The same on a file system that is full but for the member's text: the
// full disk is named and the member stays as it was. The file system of
// the test's own needs the superuser; the test skips without one.
TEST_F(HostfilesPut, APutOnADiskWithRoomForTheTextAloneLeavesTheMemberAsItWas) {
  const fs::path small = account_.work() / "small", root = small / "host", folder = root / "MYLIB" / "QDDSSRC";
  const fs::path report = account_.work() / "report";
  fs::create_directory(small);
  const int rc = testsupport::inSmallFileSystem(small, 64, [&] {
    std::ofstream found(report);
    if (hostfiles(root, {"put", "MYLIB/QDDSSRC(X)", "PF", (account_.work() / "old.txt").string()}).status != 0)
      return 10;
    const std::string mbr = testsupport::readFile(folder / "X.MBR"), atr = testsupport::readFile(folder / "X.ATR");
    if (!testsupport::fillFileSystem(small)) return 11;
    // One page free again: room for the text, not for the attributes too.
    const fs::path filler = small / "filler";
    fs::resize_file(filler, fs::file_size(filler) / 4096 * 4096 - 4096);
    for (const char* member : {"Y", "X"}) {
      const auto put =
          hostfiles(root, {"put", std::string("MYLIB/QDDSSRC(") + member + ")", "DSPF", (account_.work() / "y.dds").string()});
      found << member << " " << put.status << " " << put.err;
      found << "folder " << namesIn(folder) << "\n";
      found << "kept " << (testsupport::readFile(folder / "X.MBR") == mbr && testsupport::readFile(folder / "X.ATR") == atr)
            << "\n";
    }
    found << "list " << hostfiles(root, {"list", "MYLIB/QDDSSRC"}).out;
    return 0;
  });
  if (rc == testsupport::kNoFileSystem) GTEST_SKIP() << "a file system of the test's own needs the superuser";
  ASSERT_EQ(rc, 0) << testsupport::readFile(report);
  const std::string said = testsupport::readFile(report);
  const std::string full = ": No space left on device\n";
  EXPECT_EQ(said, "Y 1 hostfiles: cannot write " + (folder / "Y.ATR").string() + full +
                      "folder X.ATR X.MBR \nkept 1\n"
                      "X 1 hostfiles: cannot write " + (folder / "X.ATR").string() + full +
                      "folder X.ATR X.MBR \nkept 1\n"
                      "list X\n");
}

// Lines are numbered 0001.00, 0002.00 ... up to 9,999 of them; a longer
// member takes the step 0.01 from 0000.01, so no number repeats; one
// longer than six digits number is refused and nothing is written.
TEST_F(HostfilesPut, EveryLineOfAMemberHasARisingSequenceNumberOfItsOwn) {
  const fs::path root = account_.work() / "host";
  const struct {
    std::size_t lines;
    const char* first;
    const char* last;
  } cases[] = {{9999, "000100", "999900"}, {10000, "000001", "010000"}, {999999, "000001", "999999"}};
  hostsim::HostLibrary host(root);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    std::string text;
    for (std::size_t n = 1; n <= c.lines; ++n) text += "     A* line " + std::to_string(n) + "\n";
    std::ofstream(account_.work() / "long.txt") << text;
    const auto put = hostfiles(root, {"put", "MYLIB/QDDSSRC(LONG)", "DSPF", (account_.work() / "long.txt").string()});
    ASSERT_EQ(put.status, 0) << put.err;
    const auto lines = host.readMember("MYLIB", "QDDSSRC", "LONG");
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), c.lines);
    EXPECT_EQ(lines->front().sequence, c.first);
    EXPECT_EQ(lines->back().sequence, c.last);
    EXPECT_EQ(lines->back().text, "     A* line " + std::to_string(c.lines));
    std::size_t falling = 0;
    for (std::size_t n = 1; n < lines->size(); ++n) falling += (*lines)[n - 1].sequence >= (*lines)[n].sequence;
    EXPECT_EQ(falling, 0u);
  }
  std::ofstream(account_.work() / "long.txt", std::ios::app) << "     A* one more\n";
  const auto refused = hostfiles(root, {"put", "MYLIB/QDDSSRC(MORE)", "DSPF", (account_.work() / "long.txt").string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("hostfiles: the member MORE has 1000000 lines; a source member numbers at most 999,999"),
            std::string::npos)
      << refused.err;
  EXPECT_FALSE(host.describe("MYLIB", "QDDSSRC", "MORE").has_value());
}
