/*
 * Drives a handle table from three sides: stale handles, a slot whose generations run out, and
 * concurrent use. A handle carries a slot number in its kSlotMask bits, and a new handle for a
 * reused slot differs in the rest, so an old handle stops resolving once it is released.
 */
#include "platform/win/handles.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

namespace {

using Table = plat::HandleTable<std::string>;

TEST(HandleTable, StaleHandleResolvesToNothingEvenAfterItsSlotIsReused) {
  Table table;
  const plat::Handle first = table.add(std::make_shared<std::string>("first"));
  EXPECT_NE(first, 0u);
  EXPECT_EQ(*table.resolve(first), "first");
  EXPECT_EQ(*table.release(first), "first");
  EXPECT_EQ(table.resolve(first), nullptr);
  EXPECT_EQ(table.release(first), nullptr);

  const plat::Handle second = table.add(std::make_shared<std::string>("second"));
  EXPECT_EQ(second & Table::kSlotMask, first & Table::kSlotMask) << "the slot is reused";
  EXPECT_NE(second, first);
  EXPECT_EQ(table.resolve(first), nullptr);
  EXPECT_EQ(*table.resolve(second), "second");
  EXPECT_EQ(table.resolve(0), nullptr);
  EXPECT_EQ(table.resolve(0xFFFFFFFF), nullptr);
  EXPECT_THROW(table.add(nullptr), plat::Error);
}

TEST(HandleTable, SlotIsRetiredWhenItsGenerationsAreUsedUp) {
  Table table;
  std::set<plat::Handle> seen;
  // Each round releases before the next add, so the same slot can serve all kMaxGeneration rounds,
  // each with a new handle. The add after the loop must then move to another slot; its nonzero
  // slot bits show that the worn slot was 0.
  for (std::uint32_t i = 0; i < Table::kMaxGeneration; ++i) {
    const plat::Handle h = table.add(std::make_shared<std::string>("x"));
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(seen.insert(h).second) << "handle handed out twice";
    table.release(h);
  }
  const plat::Handle next = table.add(std::make_shared<std::string>("y"));
  EXPECT_TRUE(seen.insert(next).second);
  EXPECT_NE(next & Table::kSlotMask, 0u) << "the worn-out slot is not used again";
  for (plat::Handle old : seen) {
    if (old != next) {
      EXPECT_EQ(table.resolve(old), nullptr);
    }
  }
}

TEST(HandleTable, ThreadsAddAndReleaseWithoutMixingObjects) {
  Table table;
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        const std::string text = std::to_string(t) + ":" + std::to_string(i);
        const plat::Handle h = table.add(std::make_shared<std::string>(text));
        auto got = table.resolve(h);
        if (!got || *got != text) ++wrong;
        if (i % 3) table.release(h);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
  // Each thread keeps the objects where i is divisible by 3: 0, 3, up to 1998, which is 666 + 1 =
  // 667, so four threads leave 2668.
  EXPECT_EQ(table.size(), 4u * (2000 / 3 + 1));
}

}  // namespace
