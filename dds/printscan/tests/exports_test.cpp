// The entries that the compiler and the tools bind by name in the printer
// scanner library, and the chain walkers it carries.
#include <gtest/gtest.h>

#include "dds/printscan/printscan.h"
#include "platform/win/library.h"

namespace {

TEST(PrinterScanExports, EntriesAreBoundByName) {
  plat::Library library("PRINTSCAN.DLL");
  for (const char* name : {"ScanPrinterSrc", "ProcessPrtKwd", "QryPrv", "QryNxt", "MakeVisible"}) {
    SCOPED_TRACE(name);
    void* entry = nullptr;
    EXPECT_NO_THROW(entry = library.proc(name));
    EXPECT_NE(entry, nullptr);
  }
}

TEST(PrinterScanExports, ChainWalkersSkipDroppedNodes) {
  plat::Library library("printscan");
  auto next = library.proc<void* (*)(void*)>("QryNxt");
  auto previous = library.proc<void* (*)(void*)>("QryPrv");
  ND_Field nodes[5] = {};
  for (int i = 0; i < 5; ++i) {
    nodes[i].next = i < 4 ? &nodes[i + 1] : nullptr;
    nodes[i].prev = i > 0 ? &nodes[i - 1] : nullptr;
  }
  nodes[1].nodeFlags = nodes[2].nodeFlags = ND_DROPPED;
  nodes[4].nodeFlags = ND_DROPPED | ND_IN_ERROR;
  EXPECT_EQ(next(&nodes[0]), &nodes[3]);
  EXPECT_EQ(previous(&nodes[3]), &nodes[0]);
  EXPECT_EQ(next(&nodes[3]), nullptr);  // only dropped nodes follow
  EXPECT_EQ(previous(&nodes[0]), nullptr);
}

}  // namespace
