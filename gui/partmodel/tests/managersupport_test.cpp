// The guarded read of an object sequence and the guard of the current
// directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include "gui/partmodel/managersupport.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/pcontainerwindow.h"
#include "gui/partmodel/tests/documentfixtures.h"
#include "gui/partmodel/tests/mgrfailure.h"
#include "platform/testsupport/testsupport.h"

namespace fs = std::filesystem;
using storetest::env;
using storetest::thrown;

namespace {

// The reason recorded under the support class code, 0 when none; clears it.
unsigned long supportReason() {
  // A record of another class also reads as 0 and is freed all the same, so 0 means no support
  // failure rather than no failure. The reason is copied out before the record goes.
  const NylExceptionRecord* record = pendingNylException(env());
  const unsigned long reason = record && record->classCode == kClassCodeSupport ? record->reason : 0;
  ormel::ormelExceptionFree(env());
  return reason;
}

// Keeps the test's current directory whatever a guard does.
struct KeptDirectory {
  // Declared first in a test, it is destroyed last, so its restore comes after whatever the
  // guards' destructors do.
  KeptDirectory() : saved(fs::current_path()) {}
  ~KeptDirectory() { fs::current_path(saved); }
  fs::path saved;
};

}  // namespace

TEST(SequenceElement, GuardedByLengthIndexAndLiveObject) {
  PWindow* part = storetest::newPart("KAPESPushButton");
  int notAnObject = 0;
  // The second element is a non-null pointer to a zeroed int, so a null check alone would not
  // refuse it.
  ormel::OrmelObject* elements[] = {part, reinterpret_cast<ormel::OrmelObject*>(&notAnObject)};
  struct Case {
    unsigned long maximum, length, index;
    unsigned long reason;
  };
  // Valid indexes end at length - 1: with length 2, index 1 is still looked at and fails for its
  // element, while index 2 is already beyond.
  const Case cases[] = {
      {2, 2, 0, 0},
      {2, 0, 0, kElementSequenceEmpty},
      {1, 2, 0, kElementSequenceEmpty},  // a maximum below the length
      {2, 2, 2, kElementIndexBeyond},
      {2, 2, 1, kElementNoObject},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // The sequence points at the local array of two, and no case gives a length above 2.
    const PartSequence sequence{static_cast<std::uint32_t>(c.maximum), static_cast<std::uint32_t>(c.length), elements};
    ormel::OrmelObject* got = getSequenceElement(c.index, sequence);
    EXPECT_EQ(got, c.reason == 0 ? part : nullptr);
    EXPECT_EQ(supportReason(), c.reason);
  }
  ormel::ormelFree(part, env());
}

// A container's child by index answers as the sequence read does: nothing
// held, an index outside (negative too), or the child.
TEST(SequenceElement, AContainersChildByIndexIsGuardedTheSameWay) {
  auto* canvas = dynamic_cast<PContainerWindow*>(storetest::newPart("KAPESCanvas"));
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->getChildPWindowWithIndex(env(), 0), nullptr);
  EXPECT_EQ(supportReason(), kElementSequenceEmpty);
  PWindow* button = storetest::newPart("KAPESPushButton");
  canvas->addChildPWindow(env(), button, -1);
  // Reading the reason also clears it, so the cases below start with nothing pending.
  ASSERT_EQ(supportReason(), 0u);
  const struct {
    long index;
    unsigned long reason;
  } cases[] = {{0, 0}, {1, kElementIndexBeyond}, {-1, kElementIndexBeyond}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(canvas->getChildPWindowWithIndex(env(), c.index), c.reason == 0 ? button : nullptr);
    EXPECT_EQ(supportReason(), c.reason);
  }
  // The button is the canvas's child by now and is not freed on its own.
  ormel::ormelFree(canvas, env());
}

TEST(DirectoryGuard, SwitchesAndRestoresOnlyWhenTheDirectoryDiffers) {
  KeptDirectory keep;
  testsupport::TempDir dir;
  OrmelManager manager;
  const std::string current = fs::current_path().string();

  DirectoryGuard same(&manager);
  same.change(current);
  EXPECT_FALSE(same.active());
  same.restore();
  EXPECT_EQ(fs::current_path().string(), current);

  std::unique_ptr<DirectoryGuard> guard;
  makeDirectoryGuard(guard, "", &manager);
  EXPECT_EQ(guard, nullptr);
  makeDirectoryGuard(guard, dir.path().string(), &manager);
  ASSERT_NE(guard, nullptr);
  EXPECT_TRUE(guard->active());
  // The current path comes back with symbolic links resolved, so the expected side must be
  // canonical too.
  EXPECT_EQ(fs::current_path(), fs::canonical(dir.path()));
  guard->restore();
  EXPECT_EQ(fs::current_path().string(), current);

  DirectoryGuard missing(&manager);
  // The guard lives outside the lambda, so the directory is checked after the throw but before its
  // destructor runs.
  EXPECT_EQ(thrown([&] { missing.change((dir.path() / "none").string()); }), kMgrChangeDirectory);
  EXPECT_EQ(fs::current_path().string(), current);
}

TEST(DirectoryGuard, ReadsALongCurrentDirectoryWhole) {
  KeptDirectory keep;
  testsupport::TempDir dir;
  // Starting from the canonical path lets the saved directory be compared as text. Each round adds
  // a separator and 40 letters: 20 characters grow by 7 * 41 to 307, and the loop ends.
  fs::path deep = fs::canonical(dir.path());
  while (deep.string().size() < 300) deep /= std::string(40, 'd');
  fs::create_directories(deep);
  fs::current_path(deep);
  OrmelManager manager;
  DirectoryGuard guard(&manager);
  guard.change(dir.path().string());
  EXPECT_EQ(guard.savedDirectory(), deep.string());
  // Restoring must work from the whole saved path; a shortened one would name another directory.
  guard.restore();
  EXPECT_EQ(fs::current_path(), deep);
}
