// A display-file scan in process: the run's source reader over a small DDS
// source in the test's temporary folder, the diagnostics, and the scanner
// entry called on a fresh file node as the compiler calls it. The node tree
// and the diagnostics are read back afterwards.
#pragma once

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "dds/ddsverify/fieldchecks.h"
#include "dds/ddsverify/kwdqueries.h"
#include "dds/ddsverify/namecheck.h"
#include "dds/ddsverify/scancore.h"
#include "dds/ddsverify/tests/runfixture.h"
#include "dds/screenscan/screenscan.h"

// One diagnostic as the scanner reported it.
struct ScanFinding {
  unsigned long id = 0;
  unsigned line = 0;    // source line, from 1
  unsigned column = 0;  // 0-based first column
  unsigned width = 0;
  bool operator==(const ScanFinding& o) const {
    return id == o.id && line == o.line && column == o.column && width == o.width;
  }
};

inline std::ostream& operator<<(std::ostream& out, const ScanFinding& f) {
  return out << "{" << f.id << " line " << f.line << " @" << f.column << "+" << f.width << "}";
}

// A statement line: "A" in column 6, then each text at its column (1-based).
inline std::string dds(std::initializer_list<std::pair<int, std::string>> parts) { return ddsStatement(parts); }
// Common shapes: a record statement, a keyword line, a field.
inline std::string rec(const std::string& name, const std::string& keywords = "") {
  return dds({{17, "R"}, {19, name}, {45, keywords}});
}
inline std::string kwd(const std::string& keywords) { return dds({{45, keywords}}); }
// A field statement: name, length, data type, usage, line, position and
// keywords, each in its columns; decimal positions last (rarely given).
inline std::string fld(const std::string& name, const std::string& length, const std::string& type,
                       const std::string& usage, const std::string& line, const std::string& position,
                       const std::string& keywords = "", const std::string& decimals = "") {
  return dds({{19, name},
              {30, rightAligned(length, 5)},
              {35, type},
              {36, rightAligned(decimals, 2)},
              {38, usage},
              {39, rightAligned(line, 3)},
              {42, rightAligned(position, 3)},
              {45, keywords}});
}
// A constant: its text at a location.
inline std::string cnst(const std::string& line, const std::string& position, const std::string& text) {
  return dds({{39, rightAligned(line, 3)}, {42, rightAligned(position, 3)}, {45, text}});
}

class DisplayScan : public DdsRunObjects {
protected:
  void TearDown() override {
    scanRun.FilePtrDfsn = nullptr;
    scanRun.CurRecPtr = nullptr;
    scanRun.CurFldPtr = nullptr;
    scanRun.CurHelpPtr = nullptr;
    scanRun.CurKeywd = nullptr;
    scanRun.CurIndPtr = nullptr;
    scanRun.SrcPtr = nullptr;
    scanRun.TmpSrcRec = nullptr;
    DdsRunObjects::TearDown();
  }

  // Scans the lines as a display file and returns the file node.
  ND_File* scan(const std::vector<std::string>& lines) {
    openRun(ddsSourceText(lines), false, 0, 0, 0);
    SetFileType(file_, SRC_DSPF);
    file_->fileKind[1] |= FK1_DISPLAY | FK1_COMPILE_RUN | FK1_FULL_VERIFY;
    scanRun.GetParameter = GetParm;
    scanRun.ParmReader = GetSBCSParameter;
    scanRun.CurCmt = nullptr;
    FreeAllHashTab();
    ResetScannerCore();
    ScanDisplaySrc(file_);
    return file_;
  }

  std::vector<ScanFinding> findings() const {
    std::vector<ScanFinding> all;
    if (!ddsDiags) return all;
    for (const auto& d : ddsDiags->diagnostics())
      all.push_back({d.messageNumber, d.line, d.position, d.length});
    return all;
  }
  std::vector<unsigned long> ids() const {
    std::vector<unsigned long> all;
    for (const ScanFinding& f : findings()) all.push_back(f.id);
    return all;
  }
  bool has(const ScanFinding& wanted) const {
    const std::vector<ScanFinding> all = findings();
    return std::find(all.begin(), all.end(), wanted) != all.end();
  }
  bool reported(unsigned long id) const {
    for (const ScanFinding& f : findings())
      if (f.id == id) return true;
    return false;
  }

  // Walks of the built tree.
  ND_Record* record(int index) const {
    ND_Record* r = file_->firstRecord;
    for (int i = 0; r && i < index; ++i) r = r->next;
    return r;
  }
  static ND_Field* field(ND_Record* r, int index) {
    ND_Field* f = r ? r->recFields : nullptr;
    for (int i = 0; f && i < index; ++i) f = f->next;
    return f;
  }
  static ND_Keyword* keywordAt(ND_Keyword* chain, int index) {
    ND_Keyword* k = chain;
    for (int i = 0; k && i < index; ++i) k = k->next;
    return k;
  }
  static int count(const void* first) {
    int n = 0;
    for (auto* a = static_cast<const anynode*>(first); a && n < 1000; a = a->next) ++n;
    return n;
  }
  static std::vector<unsigned> tokensOf(ND_Keyword* chain) {
    std::vector<unsigned> all;
    for (ND_Keyword* k = chain; k && all.size() < 100; k = k->next) all.push_back(k->token);
    return all;
  }
  static uint8_t errorBits(const void* node) {
    return static_cast<const anynode*>(node)->nodeFlags & (ND_IN_ERROR | ND_KEPT);
  }
};

// The keyword DSPSIZ(24 80 *DS3 27 132 *DS4) of a file with both sizes.
inline std::string twoSizes() { return kwd("DSPSIZ(24 80 *DS3 27 132 *DS4)"); }
