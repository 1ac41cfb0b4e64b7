// A logical-file scan over a small source in a temporary folder: the run's
// source reader and diagnostics set up as the compiler does, the scanner
// bound and called by the compiler's scandds, and a replaceable extraction that finds the files
// a test names. The node tree and the collected diagnostics are read back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dds/ddsverify/diagnostics.h"
#include "dds/ddsverify/namecheck.h"
#include "dds/ddsverify/scancore.h"
#include "dds/ddsverify/scanstate.h"
#include "dds/ddsverify/sourcereader.h"
#include "dds/ddsverify/tests/runfixture.h"
#include "forms/formworkspace/formworkspace.h"
#include "dds/logicalscan/formextractlf.h"

// Extraction double: files are found unless a status is set for their
// name; FORMAT answers `formatCode`.
class FakeExtraction : public LogicalFileExtraction {
public:
  EXTRC format(ND_File*, ND_Record*, ND_Keyword*) override {
    ++formatCalls;
    return formatCode;
  }
  EXTRC basedOnFile(ND_File*, ND_Record*, ND_Keyword*, char, ND_Parm* file) override {
    ++fileCalls;
    const std::string name = file->parmValue.text ? file->parmValue.text : "";
    const auto it = statuses.find(name);
    return it == statuses.end() ? EXTRC{0} : it->second;
  }
  std::map<std::string, EXTRC> statuses;
  EXTRC formatCode = 0;
  int formatCalls = 0;
  int fileCalls = 0;
};

// One diagnostic as the scan reported it: 1-based column.
struct Reported {
  unsigned id;
  unsigned line;
  unsigned column;
  unsigned width;
  std::string insert;
  bool operator==(const Reported& o) const {
    return id == o.id && line == o.line && column == o.column && width == o.width;
  }
};
inline std::ostream& operator<<(std::ostream& out, const Reported& r) {
  return out << "DDS" << r.id << " line " << r.line << " col " << r.column << " width " << r.width;
}

// A statement line: name type in column 17, name from 19, keywords from 45.
inline std::string lfLine(char nameType, const std::string& name, const std::string& keywords = "") {
  return ddsLine(45, keywords, ddsLine(19, name, ddsLine(17, std::string(1, nameType))));
}
inline std::string lfKeywords(const std::string& keywords) { return lfLine(' ', "", keywords); }

// "P1 P2 ..." with `count` names of the prefix.
inline std::string nameList(const char* prefix, int count) {
  std::string list;
  for (int i = 1; i <= count; ++i) list += (i > 1 ? " " : "") + std::string(prefix) + std::to_string(i);
  return list;
}

// A long keyword area over as many lines as it takes, continued with "+";
// the first line is a record statement when `recordName` is given.
inline std::vector<std::string> continuedLines(const std::string& recordName, std::string rest) {
  std::vector<std::string> lines;
  bool first = true;
  while (!rest.empty()) {
    std::string part = rest.substr(0, 34);
    rest.erase(0, part.size());
    if (!rest.empty()) {
      const size_t blank = part.rfind(' ');
      rest = part.substr(blank + 1) + rest;
      part = part.substr(0, blank) + " +";
    }
    lines.push_back(first && !recordName.empty() ? lfLine('R', recordName, part) : lfKeywords(part));
    first = false;
  }
  return lines;
}

class LogicalScan : public DdsRunObjects {
protected:
  void SetUp() override {
    DdsRunObjects::SetUp();
    setLogicalFileExtraction(&extraction_);
  }
  void TearDown() override {
    setLogicalFileExtraction(nullptr);
    DdsRunObjects::TearDown();
  }

  // Scans the lines as a logical file (run mode 1: the host is asked).
  void scan(const std::vector<std::string>& lines, int runMode = 1) {
    info_.runMode = static_cast<uint8_t>(runMode);
    info_.fileType = 3;
    openRun(ddsSourceText(lines), false);
    SetFileType(file_, SRC_LF);
    if (!sourceName_.empty()) {
      file_->sourceName = sourceName_.data();
      file_->sourceNameKind = 0;
    }
    ResetScannerCore();
    // The compiler's own call: the scanner library is loaded by name.
    scandds(file_);
  }

  // A new run on a new file node, for the next case of a table.
  void freshRun(unsigned long nodeSpaceSize = 1000000) {
    closeRun();
    if (file_) SP_Fre(file_);
    unsigned long rc = 0;
    char b1[256], b2[256];
    file_ = SP_Crt(nodeSpaceSize, &rc, b1, b2, 0, 0, nullptr);
    ASSERT_NE(file_, nullptr);
    extraction_.statuses.clear();
    extraction_.formatCode = 0;
    extraction_.formatCalls = extraction_.fileCalls = 0;
  }

  std::vector<Reported> reported() const {
    std::vector<Reported> out;
    for (const ddsErrorInfo& d : ddsDiags->diagnostics())
      out.push_back({d.messageNumber, d.line, d.position + 1, d.length, d.insert1.c_str()});
    return out;
  }
  std::vector<unsigned> ids() const {
    std::vector<unsigned> out;
    for (const Reported& r : reported()) out.push_back(r.id);
    return out;
  }
  int count(unsigned id) const {
    int n = 0;
    for (const Reported& r : reported()) n += r.id == id;
    return n;
  }

  ND_Record* record(int index) const {
    ND_Record* r = file_->firstRecord;
    for (int i = 0; r && i < index; ++i) r = r->next;
    return r;
  }
  template <typename Node>
  static std::vector<Node*> chain(Node* first) {
    std::vector<Node*> out;
    for (Node* n = first; n && out.size() < 100000; n = n->next) out.push_back(n);
    return out;
  }
  static std::vector<uint16_t> tokensOf(ND_Keyword* first) {
    std::vector<uint16_t> out;
    for (ND_Keyword* k = first; k; k = k->next) out.push_back(k->token);
    return out;
  }
  static uint8_t errorBits(const void* node) {
    return static_cast<const anynode*>(node)->nodeFlags & (ND_IN_ERROR | ND_KEPT);
  }

  FakeExtraction extraction_;
  std::string sourceName_;
};

// Node flag combinations the checks compare against.
constexpr uint8_t kClean = 0;
constexpr uint8_t kHard = ND_IN_ERROR;
constexpr uint8_t kSoft = ND_IN_ERROR | ND_KEPT;
