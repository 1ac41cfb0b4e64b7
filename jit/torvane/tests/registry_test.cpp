// The registry of compiled code: look-ups by address, empty marker ranges,
// the balanced tree under many changes, the cache and catch matching.
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/vm/register_committed_code.h"
#include "torvane_fixture.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <memory>
#include <random>
#include <thread>

namespace {

using namespace torvane;

// Checks the registry that maps code addresses to their committed_code records and methods, using
// made-up addresses that serve as numbers only. Every parameterised test runs once with the
// look-up cache and once without, chosen by the processor type. SetUp must set that type and reset
// the options before registry_init, which settles on the cache from both. The registry hands back
// the very pointers it was given, so the fixture owns records and method blocks through
// unique_ptr, and their addresses stay put while the vectors grow.
class RegistryTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    cls.name = const_cast<char*>("Fake");
    gStart.processorType = GetParam();
    resetOptions();
    registry_init();
  }
  jvm::methodblock* method() {
    auto& mb = methods.emplace_back(std::make_unique<jvm::methodblock>());
    mb->fb.clazz = &cls;
    mb->fb.name = const_cast<char*>("m");
    mb->fb.signature = const_cast<char*>("()V");
    return mb.get();
  }
  committed_code* record() { return records.emplace_back(std::make_unique<committed_code>()).get(); }
  void* at(uintptr_t a) { return reinterpret_cast<void*>(a); }

  jvm::ClassClass cls{};
  std::vector<std::unique_ptr<jvm::methodblock>> methods;
  std::vector<std::unique_ptr<committed_code>> records;
};

TEST_P(RegistryTest, RangesIncludeTheirEnd) {
  committed_code* cc = record();
  jvm::methodblock* mb = method();
  register_committed_code0(cc, mb, at(0x1000), at(0x1040), nullptr);
  struct Case {
    uintptr_t address;
    bool inside;
  };
  // The range is 0x1000 to 0x1040 with both ends inside: 0x1040 is still found, while 0xFFF and
  // 0x1041 are one byte out on either side.
  const Case cases[] = {{0xFFF, false}, {0x1000, true}, {0x1020, true}, {0x1040, true}, {0x1041, false}};
  for (int round = 0; round < 2; ++round) {  // the second round answers from the cache
    for (const Case& c : cases) {
      SCOPED_TRACE(c.address);
      EXPECT_EQ(find_committed_code(at(c.address)), c.inside ? cc : nullptr);
      EXPECT_EQ(find_method_of_code(at(c.address)), c.inside ? mb : nullptr);
    }
  }
  deregister_committed_code(cc);
  // This address was found in both rounds above, so with the cache on, deregistering must also
  // drop the remembered answer.
  EXPECT_EQ(find_committed_code(at(0x1020)), nullptr);
  EXPECT_EQ(registry_count(), 0);
}

TEST_P(RegistryTest, AMissIsForgottenWhenARangeArrives) {
  // With the cache on, this miss may itself be remembered. Registering a range over the address
  // has to discard it, or the second look-up would still answer null.
  EXPECT_EQ(find_committed_code(at(0x2010)), nullptr);
  committed_code* cc = record();
  register_committed_code0(cc, method(), at(0x2000), at(0x2100), nullptr);
  EXPECT_EQ(find_committed_code(at(0x2010)), cc);
}

TEST_P(RegistryTest, EmptyMarkersShareAStart) {
  jvm::methodblock* mb = method();
  committed_code* first = record();
  committed_code* second = record();
  // Start and end are both the method block's own address, which makes an empty range. The second
  // registration finds that start taken and raises the first record's count to 2 instead of
  // replacing it.
  register_committed_code0(first, mb, mb, mb, nullptr);
  register_committed_code0(second, mb, mb, mb, nullptr);
  EXPECT_EQ(first->count, 2);
  EXPECT_EQ(find_committed_code(mb), first);
  deregister_committed_code(first);
  // Once the first record goes, the second takes its place under the same address, with a count of
  // 1.
  EXPECT_EQ(find_committed_code(mb), second);
  EXPECT_EQ(second->count, 1);
  deregister_committed_code(second);
  EXPECT_EQ(find_committed_code(mb), nullptr);
}

TEST_P(RegistryTest, StaysBalancedAndCorrectUnderManyChanges) {
  // The fixed seed gives the same sequence of changes on every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::map<uintptr_t, committed_code*> live;
  jvm::methodblock* mb = method();
  for (int step = 0; step < 3000; ++step) {
    // Starts lie on a grid of 0x40 and ranges are 0x30 long, so no two overlap and addresses 0x31
    // to 0x3F past a start belong to nobody. Drawing a start that is already live removes it,
    // which mixes insertions and removals.
    uintptr_t start = 0x10000 + (random() % 2000) * 0x40;
    auto it = live.find(start);
    if (it == live.end()) {
      committed_code* cc = record();
      register_committed_code0(cc, mb, at(start), at(start + 0x30), nullptr);
      live[start] = cc;
    } else {
      deregister_committed_code(it->second);
      live.erase(it);
    }
    if (step % 100 == 0) {
      for (int probe = 0; probe < 50; ++probe) {
        uintptr_t a = 0x10000 + random() % (2000 * 0x40);
        // The map serves as the model. upper_bound gives the first start above a, so only the
        // range before it can hold a. With a live start of 0x10040, address 0x10070 is a hit and
        // 0x10071 a miss. The test against begin() covers an address below every live start, where
        // there is no predecessor.
        auto found = live.upper_bound(a);
        committed_code* expected = nullptr;
        if (found != live.begin() && a <= std::prev(found)->first + 0x30) expected = std::prev(found)->second;
        ASSERT_EQ(find_committed_code(at(a)), expected) << a;
      }
    }
  }
  EXPECT_EQ(registry_count(), int(live.size()));
}

TEST_P(RegistryTest, TheWalkVisitsNonEmptyRangesInOrderUnderTheReaderLock) {
  struct Visit {
    std::vector<uintptr_t> starts;
    std::vector<int> depths;
  } seen;
  // The lambda captures nothing and so can be passed as a plain function pointer; its results go
  // through the arg pointer.
  auto visit = [](committed_code* node, int depth, void* arg) {
    auto* v = static_cast<Visit*>(arg);
    v->starts.push_back(uintptr_t(node->start));
    v->depths.push_back(depth);
    // A writer would wait for the walk; a second reader gets in.
    registry_reader_enter();
    registry_reader_leave();
  };
  walk_committed_codes(visit, &seen, 0);
  EXPECT_TRUE(seen.starts.empty());  // an empty registry
  jvm::methodblock* mb = method();
  for (uintptr_t start : {0x5000, 0x1000, 0x3000, 0x7000, 0x2000})
    register_committed_code0(record(), mb, at(start), at(start + 0x10), nullptr);
  // This record sits in the tree like the others, but the walk passes over it: 0x4000 is absent
  // from the starts expected below.
  register_committed_code0(record(), mb, at(0x4000), at(0x4000), nullptr);  // an empty marker range
  walk_committed_codes(visit, &seen, 0);
  EXPECT_EQ(seen.starts, (std::vector<uintptr_t>{0x1000, 0x2000, 0x3000, 0x5000, 0x7000}));
  for (int depth : seen.depths) EXPECT_LT(depth, 4);  // six nodes, balanced
  // The walk has left the lock: a writer gets in.
  registry_writer_enter();
  registry_writer_leave();
  for (auto& cc : records) deregister_committed_code(cc.get());
  EXPECT_EQ(registry_count(), 0);
}

TEST_P(RegistryTest, AVerboseWalkTracesEveryNodeOnTheCodeChannel) {
  jvm::methodblock* mb = method();
  for (uintptr_t start : {0x2000, 0x1000, 0x3000}) register_committed_code0(record(), mb, at(start), at(start + 0x10), nullptr);
  torvane_test::TempDir dir;
  FILE* f = fopen(dir.file("code.txt").c_str(), "w");
  jit_debug_set_channel(CH_CODE, f);
  int visits = 0;
  // The last argument, 1, turns the trace on. Each line is indented by one space per level and
  // shows the depth in brackets, so 2000 at depth 0 is the root, with the other two below it,
  // printed in address order.
  walk_committed_codes([](committed_code*, int, void* arg) { ++*static_cast<int*>(arg); }, &visits, 1);
  // The channel is cleared before the file is closed so that it never points to a closed stream;
  // closing also flushes the text that is read back below.
  jit_debug_set_channel(CH_CODE, nullptr);
  fclose(f);
  EXPECT_EQ(visits, 3);
  EXPECT_EQ(torvane_test::readText(dir.file("code.txt")),
            " [B1]1000-1010 (cnt=1)\n"
            "[B0]2000-2010 (cnt=1)\n"
            " [B1]3000-3010 (cnt=1)\n");
  for (auto& cc : records) deregister_committed_code(cc.get());
}

TEST_P(RegistryTest, CatchMatchingByClassNameAndFinally) {
  jvm::ClassClass object{}, throwable{}, exception{}, mine{};
  object.name = const_cast<char*>("java/lang/Object");
  throwable.name = const_cast<char*>("java/lang/Throwable");
  throwable.superclass = &object;
  exception.name = const_cast<char*>("java/lang/Exception");
  exception.superclass = &throwable;
  mine.name = const_cast<char*>("My");
  mine.superclass = &exception;
  int handlerA = 0, handlerB = 0;
  // The thrown class is My, whose superclasses are Exception, Throwable and Object. The
  // RuntimeException entry is not among them, so the search moves on to Throwable, and that
  // entry's last member, 1, comes back through useObject.
  catcher region0[] = {{0, "java/lang/RuntimeException", &handlerA, 0}, {0, "java/lang/Throwable", &handlerB, 1}};
  // An entry without a class name is a finally handler and matches whatever is thrown.
  catcher region1[] = {{0, nullptr, &handlerA, 0}};
  compiled_catch_frame frames[] = {{2, region0}, {1, region1}};
  jvm::CatchFrame table[2] = {};
  // Only the first table entry is filled in. Region 1 is still found, so the region number indexes
  // the frames array reached from here.
  table[0].compiled_CatchFrame = frames;
  int useObject = -1;
  EXPECT_EQ(testCatcher(-1, table, 2, &mine, &useObject), nullptr);
  EXPECT_EQ(testCatcher(0, table, 2, &mine, &useObject), &handlerB);
  EXPECT_EQ(useObject, 1);
  EXPECT_EQ(testCatcher(1, table, 2, &mine, &useObject), &handlerA);
  EXPECT_EQ(useObject, 0);
  // The search stops before the class without superclass.
  catcher onlyObject[] = {{0, "java/lang/Object", &handlerA, 0}};
  compiled_catch_frame objectFrame[] = {{1, onlyObject}};
  table[0].compiled_CatchFrame = objectFrame;
  EXPECT_EQ(testCatcher(0, table, 1, &mine, &useObject), nullptr);
}

// Waits for a step of another thread; a lock that never lets it through
// ends the run rather than hang it.
void finishesSoon(std::future<void>& done, const char* what) {
  if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return;
  ADD_FAILURE() << what << " did not finish: the lock is stuck";
  // _Exit does not flush open streams, so the failure message would be lost without this. A normal
  // return is no way out either, as the destructor of a future from std::async waits for its
  // thread, which is stuck.
  fflush(nullptr);
  std::_Exit(1);
}

TEST_P(RegistryTest, AReaderEntersAgainWhileAWriterWaits) {
  jvm::methodblock* mb = method();
  committed_code* old = record();
  register_committed_code0(old, mb, at(0x1000), at(0x1040), nullptr);
  // Phase 1 says the reader holds the lock and phase 2 that the writer is about to ask for it. The
  // nested look-up then needs the lock a second time: if a waiting writer kept it out, reader and
  // writer would wait for each other for ever.
  std::atomic<int> phase{0};
  committed_code* nested = nullptr;
  // A revoke: in as a reader, and a look-up (a cache miss) inside.
  auto reader = std::async(std::launch::async, [&] {
    registry_reader_enter();
    phase = 1;
    while (phase.load() < 2) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the writer is waiting now
    nested = find_committed_code(at(0x1020));
    registry_reader_leave();
  });
  while (phase.load() < 1) std::this_thread::yield();
  // A compile registering its code meanwhile.
  auto writer = std::async(std::launch::async, [&] {
    phase = 2;
    // This grows the fixture's records from another thread, so the test thread must not touch them
    // until the writer has finished.
    register_committed_code0(record(), mb, at(0x2000), at(0x2040), nullptr);
  });
  finishesSoon(reader, "the nested look-up");
  finishesSoon(writer, "the registration");
  // Reading nested here is free of a race, because the reader's future was seen to be ready first.
  EXPECT_EQ(nested, old);
  EXPECT_NE(find_committed_code(at(0x2020)), nullptr);

  // A writer in keeps readers out until it leaves.
  registry_writer_enter();
  auto blocked = std::async(std::launch::async, [&] { (void)find_committed_code(at(0x1010)); });
  // The look-up must still be waiting after 50 ms. EXPECT lets the test carry on after a failure
  // and leave the lock; returning here would hang in the future's destructor.
  EXPECT_EQ(blocked.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  registry_writer_leave();
  finishesSoon(blocked, "the look-up after the writer left");
  for (auto& cc : records) deregister_committed_code(cc.get());
  EXPECT_EQ(registry_count(), 0);
}

// The parameter name shows in the test name: the Pentium Pro run is Cached, the i486 run Plain.
INSTANTIATE_TEST_SUITE_P(Lookups, RegistryTest,
                         ::testing::Values(int(PROCESSOR_PENTIUM_PRO), int(PROCESSOR_I486)),
                         [](const auto& info) { return info.param == PROCESSOR_I486 ? "Plain" : "Cached"; });

TEST(Registry, CacheOnlyOnPentiumClassWithoutNsccCache) {
  struct Case {
    int processor;
    const char* options;
    bool cached;
  };
  const Case cases[] = {{PROCESSOR_PENTIUM, "", true},
                        {PROCESSOR_PENTIUM_PRO, "", true},
                        {PROCESSOR_PENTIUM_PRO, "NSCC_CACHE", false},
                        {PROCESSOR_I486, "", false}};
  for (const Case& c : cases) {
    // Options are cleared for each case, so that NSCC_CACHE from the third does not carry over and
    // hide that the i486 goes without a cache because of its processor type.
    resetOptions();
    parseCompileOpt(c.options);
    gStart.processorType = c.processor;
    registry_init();
    EXPECT_EQ(registry_uses_cache(), c.cached) << c.processor << c.options;
  }
  resetOptions();
}

}  // namespace
