// The chain walkers skip dropped nodes in both directions; the visibility
// block holds the addresses of the compiler's scanner state.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "dds/ddsverify/scanstate.h"
#include "platform/win/library.h"

namespace {

// The walkers bound by name from the scanner library, as their users bind
// them (the design model exports walkers of the same names).
struct ScannerExports {
  explicit ScannerExports(const char* name = "screenscan") : library(name) {}
  plat::Library library;
  void* (*next)(void*) = library.proc<void* (*)(void*)>("QryNxt");
  void* (*previous)(void*) = library.proc<void* (*)(void*)>("QryPrv");
  void (*makeVisible)() = library.proc<void (*)()>("MakeVisible");
  void** block = static_cast<void**>(library.proc("VisibleScanState"));
};
constexpr int kVisibleCount = 34;

// A doubly linked chain of five records; `dropped` marks those to skip.
struct Chain {
  std::array<anynode, 5> nodes{};
  explicit Chain(const char* dropped) {
    for (size_t i = 0; i < nodes.size(); ++i) {
      nodes[i].next = i + 1 < nodes.size() ? &nodes[i + 1] : nullptr;
      nodes[i].prev = i > 0 ? &nodes[i - 1] : nullptr;
      if (dropped[i] == 'x') nodes[i].nodeFlags = ND_DROPPED | ND_IN_ERROR;
    }
  }
  int indexOf(void* node) const {
    for (size_t i = 0; i < nodes.size(); ++i)
      if (node == &nodes[i]) return static_cast<int>(i);
    return -1;
  }
};

TEST(ChainWalkers, SkipDroppedNodesBothWays) {
  struct Case {
    const char* dropped;  // 'x' = dropped
    int from;
    int next;             // -1: null
    int previous;
  };
  const Case cases[] = {
      {".....", 2, 3, 1},
      {"..xx.", 1, 4, 0},   // over a run of dropped nodes
      {"...xx", 2, -1, 1},  // only dropped nodes after: null
      {"xx...", 2, 3, -1},  // only dropped nodes before: null
      {".....", 4, -1, 3},  // the last node
      {".....", 0, 1, -1},  // the first node
  };
  ScannerExports scanner;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dropped) + " from " + std::to_string(c.from));
    Chain chain(c.dropped);
    EXPECT_EQ(chain.indexOf(scanner.next(&chain.nodes[c.from])), c.next);
    EXPECT_EQ(chain.indexOf(scanner.previous(&chain.nodes[c.from])), c.previous);
  }
  EXPECT_EQ(scanner.next(nullptr), nullptr);
  EXPECT_EQ(scanner.previous(nullptr), nullptr);
}

TEST(ChainWalkers, VisibilityBlockHoldsTheStateAddressesInOrder) {
  ScannerExports scanner;
  void** block = scanner.block;
  for (int i = 0; i < kVisibleCount; ++i) block[i] = nullptr;
  scanner.makeVisible();
  EXPECT_EQ(block[0], &scanRun.OpenBracePresent);
  EXPECT_EQ(block[7], static_cast<void*>(scanRun.KeywdData));
  EXPECT_EQ(block[17], static_cast<void*>(scanRun.LineNum));
  EXPECT_EQ(block[21], &scanRun.FilePtrDfsn);
  EXPECT_EQ(block[kVisibleCount - 1], &scanRun.SrIdx);
  for (int i = 0; i < kVisibleCount; ++i) EXPECT_NE(block[i], nullptr) << i;
  // A second call stores the same addresses.
  std::vector<void*> before(block, block + kVisibleCount);
  scanner.makeVisible();
  EXPECT_EQ(before, std::vector<void*>(block, block + kVisibleCount));
}

// Every scanner library has its own block and fills its own, even in a
// process that already holds another scanner's (this test links screenscan).
TEST(ChainWalkers, EachScannerFillsItsOwnBlock) {
  ScannerExports display;
  ScannerExports logical("logicalscan");
  ASSERT_NE(display.block, logical.block);
  for (int i = 0; i < kVisibleCount; ++i) display.block[i] = logical.block[i] = nullptr;
  logical.makeVisible();
  EXPECT_EQ(logical.block[0], &scanRun.OpenBracePresent);
  EXPECT_EQ(display.block[0], nullptr);
  Chain chain(".x...");
  EXPECT_EQ(chain.indexOf(logical.next(&chain.nodes[0])), 2);
}

}  // namespace
