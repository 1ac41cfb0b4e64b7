// What a process made goes when it ends: normally, by SIGTERM, SIGINT or
// SIGHUP; what another live process still holds stays; what a killed
// process left goes at the next start.
#include "platform/win/cleanup.h"

#include "platform/win/dirs.h"
#include "platform/win/sync.h"
#include "servicesfixture.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <atomic>
#include <thread>
#include <string>

namespace fs = std::filesystem;

namespace {

class CleanupTest : public ServicesTest {
protected:
  CleanupTest() { fs::create_directories(temp_); }

  // The names in a folder.
  static std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) names.insert(entry.path().filename().string());
    return names;
  }

  plat::Process leaver(const std::string& name) {
    auto child = startChild(CHILD_OBJECTS, {"leave", name, temp_.string()});
    EXPECT_EQ(readLine(child.output()), "made");
    return child;
  }

  const fs::path temp_ = root_ / "tmp";
};

TEST_F(CleanupTest, AProcessRemovesWhatItMadeHoweverItEnds) {
  struct Case {
    const char* how;
    int signal;  // 0: standard input ends and main returns
    int exitCode;
  };
  const Case cases[] = {
      {"main returns", 0, 0},
      {"SIGTERM", SIGTERM, 128 + SIGTERM},
      {"SIGINT", SIGINT, 128 + SIGINT},
      {"SIGHUP", SIGHUP, 128 + SIGHUP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    auto child = leaver(uniqueName("end"));
    EXPECT_EQ(namesIn(temp_).size(), 2u);
    EXPECT_FALSE(namesIn(plat::runtimeDir()).empty());
    if (c.signal)
      ::kill(child.pid(), c.signal);
    else
      child.input().close();
    EXPECT_EQ(child.wait(plat::Timeout(10000)), std::optional<int>(c.exitCode));
    EXPECT_EQ(namesIn(temp_), std::set<std::string>());
    EXPECT_EQ(namesIn(plat::runtimeDir()), std::set<std::string>());
  }
}

TEST_F(CleanupTest, ObjectsThatALiveProcessHoldsStay) {
  const std::string name = uniqueName("shared");
  auto block = plat::SharedMemory::create(name, 64);
  auto mutex = plat::Mutex::create(name);
  std::memcpy(block.data(), "kept", 5);
  auto child = leaver(name);
  ::kill(child.pid(), SIGTERM);
  EXPECT_EQ(child.wait(plat::Timeout(10000)), std::optional<int>(128 + SIGTERM));
  EXPECT_EQ(namesIn(temp_), std::set<std::string>());
  auto again = plat::SharedMemory::open(name);
  ASSERT_TRUE(again);
  EXPECT_STREQ(static_cast<const char*>(again->data()), "kept");
  EXPECT_TRUE(plat::Mutex::open(name));
  // The child's event was its alone.
  EXPECT_FALSE(plat::Event::open(name));
}

TEST_F(CleanupTest, WhatAKilledProcessLeftGoesAtTheNextStart) {
  auto killed = leaver(uniqueName("killed"));
  killed.kill();
  killed.wait();
  const std::set<std::string> deadTemporaries = namesIn(temp_);
  ASSERT_EQ(deadTemporaries.size(), 2u);
  ASSERT_FALSE(namesIn(plat::runtimeDir()).empty());

  // The next start's first named object and first temporaries clear them.
  auto live = leaver(uniqueName("live"));
  for (const std::string& file : namesIn(plat::runtimeDir()))
    EXPECT_EQ(file.find("killed"), std::string::npos) << file;
  const std::set<std::string> liveTemporaries = namesIn(temp_);
  ASSERT_EQ(liveTemporaries.size(), 2u);
  for (const std::string& file : liveTemporaries) EXPECT_FALSE(deadTemporaries.count(file)) << file;

  // A sweep leaves what a live process holds.
  plat::sweepTemporaries(temp_, "TMP");
  plat::sweepTemporaries(temp_, "work");
  EXPECT_EQ(namesIn(temp_), liveTemporaries);
  live.input().close();
  EXPECT_EQ(live.wait(plat::Timeout(10000)), std::optional<int>(0));
  EXPECT_EQ(namesIn(temp_), std::set<std::string>());
  EXPECT_EQ(namesIn(plat::runtimeDir()), std::set<std::string>());
}

TEST_F(CleanupTest, ATemporaryGoesWithItsObject) {
  fs::path file, folder;
  {
    plat::Temporary a = plat::Temporary::make(temp_, "TMP", plat::Temporary::Kind::File);
    plat::Temporary b = plat::Temporary::make(temp_, "work", plat::Temporary::Kind::Folder);
    file = a.path();
    folder = b.path();
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(file.filename().string().size(), 9u);
    std::ofstream(folder / "inside") << "x";
    plat::Temporary moved = std::move(b);
    EXPECT_TRUE(b.path().empty());
    EXPECT_TRUE(fs::exists(folder / "inside"));
  }
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(fs::exists(folder));
}

// Another process's sweep may meet a folder just made, before its maker has
// opened and locked it, and remove it: the maker makes another instead of
// failing (the sweep here runs in a thread; the locks work the same).
TEST_F(CleanupTest, AFolderASweepTakesBeforeItIsHeldIsMadeAgain) {
  std::atomic<bool> done{false};
  std::thread sweeper([&] {
    while (!done) plat::sweepTemporaries(temp_, "race");
  });
  int failures = 0;
  std::string first;
  for (int i = 0; i < 1500; ++i) {
    try {
      plat::Temporary t = plat::Temporary::make(temp_, "race", plat::Temporary::Kind::Folder);
      if (!fs::is_directory(t.path())) ++failures;
    } catch (const std::exception& e) {
      if (failures++ == 0) first = e.what();
    }
  }
  done = true;
  sweeper.join();
  EXPECT_EQ(failures, 0) << first;
  EXPECT_EQ(namesIn(temp_), std::set<std::string>());
}

}  // namespace
