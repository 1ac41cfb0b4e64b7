// The lock file of an open document: taken by one holder at a time, taken
// over from a holder that ended, and gone with its holder.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/testsupport/testsupport.h"
#include "platform/win/lockfile.h"

namespace fs = std::filesystem;

namespace {

TEST(LockFile, OneHolderAtATimeAndTheFileGoesWithIt) {
  testsupport::TempDir dir("lockfile");
  const std::string path = (dir.path() / "P.$LK").string();
  {
    auto held = plat::LockFile::takeExclusive(path);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(fs::exists(path));
    // A second taker (another open of the file, as another program's) is refused.
    EXPECT_EQ(plat::LockFile::takeExclusive(path), nullptr);
  }
  EXPECT_FALSE(fs::exists(path));
  EXPECT_NE(plat::LockFile::takeExclusive(path), nullptr);
  EXPECT_EQ(plat::LockFile::takeExclusive((dir.path() / "none" / "P.$LK").string()), nullptr);
}

TEST(LockFile, AFileWhoseHolderEndedIsTakenOver) {
  testsupport::TempDir dir("lockfile");
  const std::string path = (dir.path() / "P.$LK").string();
  // Left by a holder that died: the file is there, its lock is not.
  std::ofstream(path) << "";
  {
    auto taken = plat::LockFile::takeExclusive(path);
    ASSERT_NE(taken, nullptr);
  }
  EXPECT_FALSE(fs::exists(path));

  const pid_t child = ::fork();
  if (child == 0) {
    auto held = plat::LockFile::takeExclusive(path);
    if (!held) ::_exit(1);
    for (;;) ::pause();
  }
  for (int i = 0; i < 200 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(plat::LockFile::takeExclusive(path), nullptr) << "a live holder's file was taken";
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_NE(plat::LockFile::takeExclusive(path), nullptr);
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
