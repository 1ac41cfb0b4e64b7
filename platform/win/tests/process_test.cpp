/*
 * Starts real child programs and checks what reaches them (arguments, input, descriptors,
 * variables, working folder) and what comes back (output, error text, exit code). The usual order
 * is to start, close the child's input, read its output to the end and only then wait, since a
 * child can block on a full pipe that nobody reads. The environment and current directory belong
 * to the whole test process, so tests that change them put them back.
 */
#include "platform/win/process.h"

#include "servicesfixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

using plat::Process;
using plat::ProcessOptions;
using plat::Timeout;

namespace {

class ProcessTest : public ServicesTest {};

// A generous limit for children that should end by themselves; if one hangs, wait gives up and the
// comparison fails.
constexpr Timeout kLong(10000);

// The newline that ends the text does not produce an empty last entry, so "a\nb\n" gives two
// lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST_F(ProcessTest, ArgumentsArriveLiterallyAndOutputAndExitCodeComeBack) {
  // Arguments a shell would expand, split or drop. The first would create a file named pwned in
  // the working directory, which is why its absence is checked at the end.
  const std::vector<std::string> args = {
      "$(touch pwned) ; rm -rf x", "a b  c", "\"quoted\" 'single'", "*", "", "back\\slash|&>out",
  };
  // The child ends with its first argument as exit code and echoes the others.
  std::vector<std::string> argv = {"7"};
  argv.insert(argv.end(), args.begin(), args.end());
  ProcessOptions options;
  options.redirectInput = true;
  options.redirectOutput = true;
  options.redirectError = true;
  options.workingDirectory = root_;
  auto child = Process::start(CHILD_ECHO, argv, options);
  ASSERT_TRUE(child.input().write("typed input"));
  // The text has no newline, so the child learns that its input is complete from the close.
  child.input().close();

  const auto out = lines(child.output().readAll());
  // Six arguments plus the "in:" and "cwd:" lines make eight.
  ASSERT_EQ(out.size(), args.size() + 2);
  for (std::size_t i = 0; i < args.size(); ++i) EXPECT_EQ(out[i], "arg:" + args[i]);
  EXPECT_EQ(out[args.size()], "in:typed input");
  EXPECT_EQ(out[args.size() + 1], "cwd:" + std::filesystem::canonical(root_).string());
  EXPECT_EQ(child.error().readAll(), "to stderr\n");
  EXPECT_EQ(child.wait(kLong), 7);
  EXPECT_EQ(child.exitCode(), 7);
  EXPECT_FALSE(std::filesystem::exists(root_ / "pwned"));
}

TEST_F(ProcessTest, ErrorCanJoinOutputAndHiddenChildRunsDetached) {
  ProcessOptions options;
  options.redirectInput = true;
  // redirectOutput is not set here, yet the child's output can be read: joining the error stream
  // to it is enough.
  options.errorToOutput = true;
  options.hidden = true;
  auto child = Process::start(CHILD_ECHO, {"0"}, options);
  child.input().close();
  const std::string out = child.output().readAll();
  EXPECT_NE(out.find("to stderr"), std::string::npos);
  EXPECT_NE(out.find("in:"), std::string::npos);
  EXPECT_EQ(child.wait(kLong), 0);
}

TEST_F(ProcessTest, ChildGetsOnlyItsStandardHandles) {
  // A descriptor opened without close-on-exec, as a caller reading a file may hold.
  const int opened = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(opened, 0);
  // Above the numbers the child itself takes.
  const int held = ::fcntl(opened, F_DUPFD, 50);
  ::close(opened);
  // F_DUPFD takes the lowest free number from 50 up and leaves close-on-exec off in the copy, so a
  // plain exec would pass it on to the child.
  ASSERT_GE(held, 50);
  ProcessOptions options;
  options.redirectOutput = true;
  auto child = Process::start("/bin/ls", {"/proc/self/fd"}, options);
  const auto fds = lines(child.output().readAll());
  EXPECT_EQ(child.wait(kLong), 0);
  ::close(held);
  // ls itself opens one descriptor to read the folder.
  EXPECT_LE(fds.size(), 4u) << testing::PrintToString(fds);
  // The count above allows 0, 1, 2 and the one ls opens; this check names the held descriptor
  // itself.
  EXPECT_EQ(std::count(fds.begin(), fds.end(), std::to_string(held)), 0);
}

TEST_F(ProcessTest, WaitTimesOutAndKillSetsTheExitCode) {
  auto child = startChild(CHILD_OBJECTS, {"create", uniqueName("k"), "8", "x"});
  // Waiting for this line makes sure the child is up and past its setup before its running state
  // is tested.
  ASSERT_EQ(readLine(child.output()), "created");
  EXPECT_TRUE(child.running());
  // An empty result means the time ran out with the child still alive; it is not an exit code.
  EXPECT_EQ(child.wait(Timeout(30)), std::nullopt);
  child.kill(5);
  EXPECT_EQ(child.wait(kLong), 5);
  EXPECT_FALSE(child.running());
}

TEST_F(ProcessTest, WaitReadableTimesOutThenSeesDataAndTheEnd) {
  ProcessOptions options;
  options.redirectOutput = true;
  auto child = Process::start("/bin/sh", {"-c", "sleep 0.3; echo late"}, options);
  // The child sleeps 0.3 seconds before it writes, so this short wait has to run out first.
  EXPECT_FALSE(child.output().waitReadable(Timeout(20)));
  ASSERT_TRUE(child.output().waitReadable(kLong));
  EXPECT_EQ(child.output().readAll(), "late\n");
  EXPECT_TRUE(child.output().waitReadable(Timeout(0)));  // the end reads at once
  EXPECT_EQ(child.wait(kLong), 0);
}

TEST_F(ProcessTest, MissingProgramIsAnError) {
  // The failure comes from start itself, not later as an exit code of a child.
  EXPECT_THROW(Process::start((root_ / "no-such-program").string(), {}), plat::Error);
  EXPECT_THROW(Process::start("", {}), plat::Error);
}

// The options' variables are the child's own: they replace the caller's of
// the same name, the caller's others pass on, and the caller's environment
// stays as it was.
TEST_F(ProcessTest, ChildGetsItsOwnVariablesOverTheCallersEnvironment) {
  // The process id in the names keeps them apart from variables the environment may already hold.
  const std::string kept = "PLAT_KEPT_" + std::to_string(::getpid());
  const std::string replaced = "PLAT_REPLACED_" + std::to_string(::getpid());
  const std::string added = "PLAT_ADDED_" + std::to_string(::getpid());
  plat::setEnv(kept, "kept");
  plat::setEnv(replaced, "old");
  ProcessOptions options;
  options.redirectOutput = true;
  options.environment = {{replaced, "new=value;"}, {added, ""}};
  // "${name-unset}" without a colon prints "unset" only for a variable that does not exist, so the
  // empty field shows that the added one arrived with an empty value. The grep count must be 1:
  // the new value replaces the old entry instead of standing beside it.
  auto child = Process::start("/bin/sh",
                              {"-c", "echo \"$" + kept + "|$" + replaced + "|${" + added + "-unset}|\"; env | grep -c " +
                                         replaced},
                              options);
  EXPECT_EQ(child.output().readAll(), "kept|new=value;||\n1\n");
  EXPECT_EQ(child.wait(kLong), 0);
  EXPECT_EQ(plat::getEnv(replaced), "old");
  EXPECT_EQ(plat::getEnv(added), std::nullopt);

  // An entry is stored as name=value, so a name containing "=" could not be told from its value.
  options.environment = {{"A=B", "x"}};
  EXPECT_THROW(Process::start("/bin/true", {}, options), plat::Error);
  plat::unsetEnv(kept);
  plat::unsetEnv(replaced);
}

TEST_F(ProcessTest, EnvironmentAndCurrentDirectory) {
  const std::string name = "PLAT_TEST_" + std::to_string(::getpid());
  EXPECT_EQ(plat::getEnv(name), std::nullopt);
  plat::setEnv(name, "value=with;signs");
  EXPECT_EQ(plat::getEnv(name), "value=with;signs");
  plat::setEnv(name, "");
  // An empty value still counts as set, unlike the nullopt of a missing variable.
  EXPECT_EQ(plat::getEnv(name), "");
  plat::unsetEnv(name);
  EXPECT_EQ(plat::getEnv(name), std::nullopt);
  EXPECT_THROW(plat::setEnv("A=B", "x"), plat::Error);

  const auto before = plat::currentDirectory();
  plat::setCurrentDirectory(root_);
  // The system reports the directory with symbolic links resolved, so the expected path is
  // resolved too.
  EXPECT_EQ(plat::currentDirectory(), std::filesystem::canonical(root_));
  EXPECT_THROW(plat::setCurrentDirectory(root_ / "missing"), plat::Error);
  plat::setCurrentDirectory(before);
}

}  // namespace
