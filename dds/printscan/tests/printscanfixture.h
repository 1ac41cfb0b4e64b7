// A printer-file scan in the test's process: the source is written to the
// temporary folder, read by the compiler's real source reader, scanned by
// ScanPrinterSrc into a node space of its own, and the diagnostics are kept
// for the test to read back with their positions.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "dds/ddsverify/namecheck.h"
#include "dds/ddsverify/scancore.h"
#include "dds/ddsverify/tests/runfixture.h"
#include "dds/printscan/printscan.h"

// One diagnostic as the scanner reported it: message, 0-based column,
// width, and the source line (1-based) it was reported on.
struct Reported {
  unsigned long id = 0;
  unsigned position = 0;
  unsigned width = 0;
  unsigned line = 0;
  bool operator==(const Reported& o) const {
    return id == o.id && position == o.position && width == o.width && line == o.line;
  }
};

inline std::ostream& operator<<(std::ostream& out, const Reported& r) {
  return out << "DDS" << r.id << "@" << r.line << ":" << r.position << "+" << r.width;
}

// A printer statement: "A" in column 6, then each text at its column.
inline std::string prt(std::initializer_list<std::pair<int, std::string>> parts) { return ddsStatement(parts); }

// Common statement shapes.
inline std::string recordLine(const std::string& name, const std::string& keywords = "") {
  return prt({{17, "R"}, {19, name}, {45, keywords}});
}
// A named field: name, length (columns 30-34 right-aligned), type, line and
// position (right-aligned in 39-41 and 42-44), keywords.
inline std::string fieldLine(const std::string& name, const std::string& length, const std::string& line,
                             const std::string& position, const std::string& keywords = "",
                             const std::string& type = " ") {
  return prt({{19, name},
              {30, rightAligned(length, 5)},
              {35, type},
              {39, rightAligned(line, 3)},
              {42, rightAligned(position, 3)},
              {45, keywords}});
}
// A statement of keywords only; `conditioning` is written from column 8
// (e.g. " 01N02").
inline std::string keywordLine(const std::string& keywords, const std::string& conditioning = "") {
  return prt({{8, conditioning}, {45, keywords}});
}

class PrinterScan : public DdsRunObjects {
 protected:
  void SetUp() override {
    DdsRunObjects::SetUp();
    if (file_) prepareFile(file_);
  }

  // A fresh run for the next case of a table.
  void restart() {
    TearDown();
    SetUp();
  }

  void prepareFile(ND_File* file) {
    SetFileType(file, SRC_PRTF);
    file->prtfProps.pageLength = 66;
    file->prtfProps.pageWidth = 132;
    file->fileKind[1] |= FK1_COMPILE_RUN;
  }

  // Scans the statements as the compiler would; `mode` is the reader's mode.
  void scan(const std::vector<std::string>& lines, int mode = 1) {
    info_.runMode = static_cast<uint8_t>(mode);
    openRun(ddsSourceText(lines), false);
    scanRun.FilePtrDfsn = file_;
    scanRun.GetParameter = GetParm;
    scanRun.ParmReader = GetSBCSParameter;
    ResetScannerCore();
    FreeAllHashTab();
    scanRun.CurCmt = nullptr;
    scanRun.CurCmtChain = &scanRun.CurCmt;
    ScanPrinterSrc(file_);
  }

  std::vector<Reported> reported() const {
    std::vector<Reported> out;
    if (!ddsDiags) return out;
    for (const auto& d : ddsDiags->diagnostics())
      out.push_back({d.messageNumber, d.position, d.length, d.line});
    return out;
  }
  std::vector<unsigned long> ids() const {
    std::vector<unsigned long> out;
    for (const Reported& r : reported()) out.push_back(r.id);
    return out;
  }
  bool hasId(unsigned long id) const {
    for (const Reported& r : reported())
      if (r.id == id) return true;
    return false;
  }

  ND_Record* record(int index) const {
    ND_Record* r = file_->firstRecord;
    for (int i = 0; r && i < index; ++i) r = r->next;
    return r;
  }
  ND_Field* field(int recordIndex, int index) const {
    ND_Record* r = record(recordIndex);
    ND_Field* f = r ? r->recFields : nullptr;
    for (int i = 0; f && i < index; ++i) f = f->next;
    return f;
  }
  static ND_Keyword* keyword(ND_Keyword* chain, int index) {
    for (int i = 0; chain && i < index; ++i) chain = chain->next;
    return chain;
  }
  static int count(const ND_Keyword* chain) {
    int n = 0;
    for (; chain; chain = chain->next) ++n;
    return n;
  }
};
