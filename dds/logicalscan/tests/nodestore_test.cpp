// A node store that fills up ends the scan with the compiler's severe error,
// never with a crash.
#include "lfscantest.h"

namespace {

TEST_F(LogicalScan, FullNodeStoreEndsTheScanCleanly) {
  // Sizes from "no room for the first record" to "full inside the keywords".
  for (unsigned long size : {2000ul, 6000ul, 20000ul, 60000ul}) {
    SCOPED_TRACE(size);
    freshRun(size);
    std::vector<std::string> lines{lfKeywords("UNIQUE")};
    for (int r = 1; r <= 20; ++r) {
      lines.push_back(lfLine('R', "R" + std::to_string(r), "PFILE(A B C) TEXT('record')"));
      for (int f = 1; f <= 20; ++f) lines.push_back(lfLine(' ', "F" + std::to_string(f), "CHECK(ME VN)"));
      lines.push_back(lfLine('K', "F1"));
      lines.push_back(lfLine('S', "F1", "COMP(EQ 1)"));
    }
    scan(lines);
    EXPECT_EQ(ddsDiags->getHighestSeverity(), 50);
    // What was built before the store ran full is a sound chain.
    int records = 0;
    for (ND_Record* r = file_->firstRecord; r; r = r->next) {
      ++records;
      for (ND_Field* f = r->recFields; f; f = f->next) EXPECT_EQ(f->fieldRecord, r);
    }
    EXPECT_LT(records, 20);
  }
}

// Without diagnostics to end the run, the allocator only answers null: the
// scanner stops building at that point.
TEST_F(LogicalScan, NullNodeEndsTheScanWithoutDiagnostics) {
  freshRun(6000);
  std::vector<std::string> lines;
  for (int f = 1; f <= 200; ++f) lines.push_back(lfLine(' ', "F" + std::to_string(f), "TEXT('t')"));
  info_.runMode = 1;
  info_.fileType = 3;
  openRun(ddsSourceText(lines), false);
  ddsDiagnostics* diags = ddsDiags;
  ddsDiags = nullptr;
  SetFileType(file_, SRC_LF);
  ResetScannerCore();
  scandds(file_);
  ddsDiags = diags;
  ASSERT_NE(file_->firstRecord, nullptr);
  EXPECT_LT(chain(file_->firstRecord->recFields).size(), 200u);
}

}  // namespace
