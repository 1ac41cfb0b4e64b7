// A keyword statement for the parameter handlers: one display-file line
// with the keyword's text from column 45, the real parameter reader
// positioned behind the keyword's "(", a writable copy of the keyword's
// table entry, and the diagnostics collected with their columns and
// inserts. Built on the compiler checks' fixture.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "dds/ddsverify/kwdhandlers.h"
#include "dds/ddsverify/scancore.h"
#include "dds/ddsverify/tests/checkfixture.h"
#include "dds/screenscan/handlers.h"

struct HandlerFinding {
  unsigned long id;
  unsigned column;  // 0-based
  unsigned length;
  std::string insert1;
  std::string insert2;
  bool operator==(const HandlerFinding& o) const {
    return id == o.id && column == o.column && length == o.length && insert1 == o.insert1 &&
           insert2 == o.insert2;
  }
};

inline std::ostream& operator<<(std::ostream& out, const HandlerFinding& f) {
  return out << "{" << f.id << " @" << f.column << "+" << f.length << " '" << f.insert1 << "' '"
             << f.insert2 << "'}";
}

class HandlerRun : public CheckRun {
protected:
  void SetUp() override {
    CheckRun::SetUp();
    savedReader_ = scanRun.GetParameter;
    savedParmReader_ = scanRun.ParmReader;
    scanRun.GetParameter = GetParm;
    scanRun.ParmReader = GetSBCSParameter;
    ResetScannerCore();
  }
  void TearDown() override {
    scanRun.GetParameter = savedReader_;
    scanRun.ParmReader = savedParmReader_;
    scanRun.SrcPtr = nullptr;
    scanRun.TmpSrcRec = nullptr;
    scanRun.OpenBracePresent = 0;
    ResetScannerCore();
    CheckRun::TearDown();
  }

  // Sets up the statement "<keyword text>" from column 45 for the keyword
  // `token` at level `level`; returns the writable entry.
  keyword_table* statement(const std::string& text, unsigned token, SpecLevels level = SPEC_FIELD) {
    // The keyword area is columns 45-80: a longer text would be cut.
    if (text.size() > 36) ADD_FAILURE() << "statement longer than the keyword area: " << text;
    std::memset(line_, ' ', 102);
    line_[102] = 0;
    std::memcpy(line_ + 44, text.data(), std::min<size_t>(text.size(), 58));
    std::memset(&record_src_, 0, sizeof record_src_);
    std::strcpy(record_src_.lineNumber, "3");
    record_src_.text = line_;
    scanRun.SrcPtr = &record_src_;
    scanRun.TmpSrcRec = line_;
    std::strcpy(scanRun.LineNum, "3");
    const size_t paren = text.find('(');
    const size_t blank = text.find(' ');
    scanRun.OpenBracePresent = paren != std::string::npos && (blank == std::string::npos || paren < blank);
    scanRun.SrIdx = static_cast<int16_t>(44 + (scanRun.OpenBracePresent ? paren + 1 : text.find_first_of(" ") ));
    std::memset(&keyword_, 0, sizeof keyword_);
    keyword_.nodeType = NT_KEYWORD;
    keyword_.token = static_cast<uint16_t>(token);
    keyword_.column = 44;
    keyword_.kwdOwner = &field_;
    std::strcpy(keyword_.linenum, "3");
    scanRun.CurKeywd = &keyword_;
    scanRun.SpecType = level;
    scanRun.ParCnt = 0;
    scanRun.ErrInKwParm = 0;
    scanRun.EndOfStatement = 0;
    scanRun.ChrInStatementCnt = 0;
    scanRun.Pass1 = 1;
    const keyword_table* e = KeywordEntryOfToken(token);
    if (e) entry_ = *e;
    return &entry_;
  }

  std::vector<HandlerFinding> findings() const {
    std::vector<HandlerFinding> all;
    for (const auto& d : diags_->diagnostics())
      all.push_back({d.messageNumber, d.position, d.length, std::string(d.insert1.c_str()),
                     std::string(d.insert2.c_str())});
    return all;
  }

  std::vector<ND_Parm*> parms(ND_Parm* first = nullptr) const {
    std::vector<ND_Parm*> all;
    for (ND_Parm* p = first ? first : keyword_.firstParm; p && all.size() < 200; p = p->next) all.push_back(p);
    return all;
  }

  // The parmType of each stored parameter, in order.
  std::vector<int> parmKinds() const {
    std::vector<int> all;
    for (ND_Parm* p : parms()) all.push_back(p->parmType);
    return all;
  }

  static std::string textOf(const ND_Parm* p) { return p && p->parmValue.text ? p->parmValue.text : ""; }

  char line_[103];
  src_rec_info record_src_{};
  keyword_table entry_{};
  GetParmFunction savedReader_ = nullptr;
  GetParmFunction savedParmReader_ = nullptr;
};
