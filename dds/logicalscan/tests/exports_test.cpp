// What the compiler and other callers bind of the library by name: the scan
// entry and the chain walkers every scanner library carries.
#include <gtest/gtest.h>

#include <cstring>

#include "dds/screenscan/chainwalkers.h"
#include "forms/formworkspace/nodes.h"
#include "platform/win/library.h"

namespace {

TEST(LogicalScanExports, EntryAndChainWalkersAreBoundByName) {
  plat::Library library("logicalscan");
  EXPECT_NE(library.proc("ScanLogicalSrc"), nullptr);
  auto next = reinterpret_cast<void* (*)(void*)>(library.proc("QryNxt"));
  auto previous = reinterpret_cast<void* (*)(void*)>(library.proc("QryPrv"));
  auto makeVisible = reinterpret_cast<void (*)()>(library.proc("MakeVisible"));
  auto* block = static_cast<void**>(library.proc("VisibleScanState"));
  ASSERT_TRUE(next && previous && makeVisible && block);

  // A chain a, b (dropped), c: the walkers pass over b.
  anynode nodes[3];
  std::memset(nodes, 0, sizeof nodes);
  nodes[0].next = &nodes[1];
  nodes[1].next = &nodes[2];
  nodes[1].prev = &nodes[0];
  nodes[2].prev = &nodes[1];
  nodes[1].nodeFlags = ND_DROPPED;
  EXPECT_EQ(next(&nodes[0]), &nodes[2]);
  EXPECT_EQ(previous(&nodes[2]), &nodes[0]);
  EXPECT_EQ(next(&nodes[2]), nullptr);

  makeVisible();
  EXPECT_NE(block[0], nullptr);
  EXPECT_NE(block[SCAN_VISIBLE_COUNT - 1], nullptr);
}

}  // namespace
