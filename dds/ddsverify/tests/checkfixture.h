// A compile-run setting for the keyword and field checks: a file node of a
// chosen kind, one record, one field and one keyword, the scanner state
// pointing at them, and the run's diagnostics collecting what is reported.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "dds/ddsverify/ddsverify.h"
#include "dds/ddsverify/diagnostics.h"
#include "dds/ddsverify/scanstate.h"
#include "forms/formworkspace/formworkspace.h"

// Attributes of the field a check looks at.
struct FieldShape {
  // The defaults describe a character field of length 10 with blank decimals marks, in step with
  // the FT_CHARACTER that useFile sets, so a test names just the attributes it varies.
  char type = 'A';
  int32_t length = 10;
  char lengthMark = '=';
  int16_t decimals = 0;
  char decimalMark = ' ';
};

// The checks read the global scanRun and ddsDiags, so this fixture lends them raw pointers to its
// own members. Those pointers are good only between SetUp and TearDown, and a test that changes a
// member changes what the next check sees.
class CheckRun : public ::testing::Test {
protected:
  // A test for another file kind calls useFile again in its body, which replaces this setup
  // entirely.
  void SetUp() override { useFile(DDS_DSPF); }

  void TearDown() override {
    // The globals outlive the fixture, so the earlier diagnostics return and the node pointers are
    // cleared before the members they point to are destroyed.
    ddsDiags = savedDiags_;
    scanRun.FilePtrDfsn = nullptr;
    scanRun.CurRecPtr = nullptr;
    scanRun.CurFldPtr = nullptr;
    scanRun.CurKeywd = nullptr;
    setScanFlags(0, 0);
  }

  // The scanner flags the checks read, with the pass and parameter count given.
  static void setScanFlags(int pass1, int parCnt) {
    scanRun.Pass1 = pass1;
    scanRun.ChrFolwAposPos = 0;
    scanRun.DelimeterPos = -1;
    scanRun.PlusForced = 0;
    scanRun.ErrInKwParm = 0;
    scanRun.ParCnt = parCnt;
  }

  // Starts afresh on a file of `kind`.
  void useFile(DDS_TYPES kind) {
    file_ = std::make_unique<ND_File>();
    std::memset(file_.get(), 0, sizeof(ND_File));
    file_->nodeType = NT_FILE;
    // A kind other than the three tested here becomes SRC_DSPF.
    const src_typ type = kind == DDS_PRTF ? SRC_PRTF : kind == DDS_PF ? SRC_PF : kind == DDS_LF ? SRC_LF : SRC_DSPF;
    SetFileType(file_.get(), type);
    file_->prtfProps.pageLength = 66;
    file_->prtfProps.pageWidth = 132;
    std::memset(&record_, 0, sizeof record_);
    record_.nodeType = NT_RECORD;
    std::memset(&field_, 0, sizeof field_);
    field_.nodeType = NT_FIELD;
    // Record and field point at each other, and the keyword at the field. The clearing wipes these
    // links, so each call sets them again.
    field_.fieldRecord = &record_;
    field_.fieldKind = FT_CHARACTER;
    std::strcpy(field_.fieldName, "FLD1");
    record_.recFields = &field_;
    std::memset(&keyword_, 0, sizeof keyword_);
    keyword_.nodeType = NT_KEYWORD;
    keyword_.kwdOwner = &field_;
    std::strcpy(keyword_.linenum, "3");
    keyword_.column = 44;
    shape(FieldShape{});

    // This must precede the replacement of diags_. On a second call in one test ddsDiags already
    // points to this fixture's object, and saving that would make TearDown restore a destroyed
    // one.
    if (!ddsDiags || ddsDiags != diags_.get()) savedDiags_ = ddsDiags;
    diags_ = std::make_unique<ddsDiagnostics>(nullptr, 0, 0, 0, 60, 132, 80, ddsListing::noSection);
    ddsDiags = diags_.get();
    scanRun.FilePtrDfsn = file_.get();
    scanRun.CurRecPtr = &record_;
    scanRun.CurFldPtr = &field_;
    scanRun.CurKeywd = &keyword_;
    scanRun.SpecType = SPEC_FIELD;
    setScanFlags(1, 1);
    std::strcpy(scanRun.LineNum, "3");
  }

  ND_Parm* newParm(par_type kind, ParmType syntax, uint16_t column) {
    parms_.emplace_back();
    ND_Parm* p = &parms_.back();
    // Zeroing leaves next null, which ends a chain at this parameter until addKeyword links
    // another behind it.
    std::memset(p, 0, sizeof *p);
    p->nodeType = NT_PARM;
    p->parmType = kind;
    p->parmForm = syntax;
    p->column = column;
    std::strcpy(p->linenum, "3");
    return p;
  }

  void shape(const FieldShape& s) {
    field_.fieldShiftChar = s.type;
    field_.length = s.length;
    field_.lenMark[0] = field_.lenMark[1] = s.lengthMark;
    field_.decimals = s.decimals;
    field_.decMark[0] = field_.decMark[1] = s.decimalMark;
  }

  // Puts a parameter text into the scanner state as the reader leaves it.
  void setParameter(const std::string& text) {
    // Clearing 64 bytes keeps the tail of an earlier, longer text from showing behind a shorter
    // one.
    std::memset(scanRun.KeywdData, 0, 64);
    std::memcpy(scanRun.KeywdData, text.data(), text.size());
    scanRun.KeywdData[text.size()] = 0;
    scanRun.LenKeywdData = static_cast<int>(text.size());
    const size_t slash = text.find('/');
    scanRun.DelimeterPos = slash == std::string::npos ? -1 : static_cast<int>(slash);
    // Counted from column 44, the keyword's column: "LIB/FILE" has its slash at 3, giving
    // DelimeterPos 3 and FileNamePos 48, while "FILE" gives -1 and 44.
    scanRun.FileNamePos = 44 + (slash == std::string::npos ? 0 : static_cast<int>(slash) + 1);
    std::strcpy(scanRun.FileNameLineNum, scanRun.LineNum);
  }

  // Holds the numbers in the order the diagnostics list them, counted since the last useFile.
  std::vector<unsigned long> reported() const {
    std::vector<unsigned long> numbers;
    for (const auto& d : diags_->diagnostics()) numbers.push_back(d.messageNumber);
    return numbers;
  }

  // Node-chain fixtures: parameters and keywords owned by the test.
  ND_Parm* textParm(par_type kind, const std::string& text, ParmType syntax, uint16_t column = 50) {
    ND_Parm* p = newParm(kind, syntax, column);
    texts_.push_back(text);
    // The node points into the stored copy, not the caller's string, which may be a temporary.
    p->parmValue.text = texts_.back().data();
    p->parmTextLength = static_cast<uint16_t>(text.size());
    return p;
  }
  ND_Parm* tokenParm(par_type kind, uint16_t token, uint16_t column = 50) {
    ND_Parm* p = newParm(kind, NAME_PAR, column);
    p->parmValue.token = token;
    return p;
  }
  ND_Parm* charParm(par_type kind, char c, uint16_t column = 50) {
    ND_Parm* p = newParm(kind, NAME_PAR, column);
    p->parmValue.ch = c;
    return p;
  }
  ND_Parm* numberParm(par_type kind, int16_t value, uint16_t column = 50) {
    ND_Parm* p = newParm(kind, NUM_PAR, column);
    p->parmValue.num16 = value;
    return p;
  }
  // A keyword with the parameters chained in order, appended to `chain`.
  ND_Keyword* addKeyword(ND_Keyword** chain, int token, std::initializer_list<ND_Parm*> parms) {
    keywords_.emplace_back();
    ND_Keyword* k = &keywords_.back();
    std::memset(k, 0, sizeof *k);
    k->nodeType = NT_KEYWORD;
    k->token = static_cast<uint16_t>(token);
    k->column = 44;
    std::strcpy(k->linenum, "3");
    // The slot is the pointer to fill next: for {a, b}, firstParm becomes a and a's next becomes
    // b. An empty list leaves firstParm null. A parameter belongs in one keyword only, as linking
    // it again overwrites its next.
    ND_Parm** slot = &k->firstParm;
    for (ND_Parm* p : parms) {
      *slot = p;
      slot = &p->next;
    }
    while (*chain) chain = &(*chain)->next;
    *chain = k;
    // The walk advances a local copy of the argument, so the caller's head pointer changes only
    // when the chain was empty.
    return k;
  }

  std::unique_ptr<ND_File> file_;
  ND_Record record_{};
  ND_Field field_{};
  ND_Keyword keyword_{};
  std::unique_ptr<ddsDiagnostics> diags_;
  // Deques, because appending at the end never moves existing elements; the node and text pointers
  // already handed out stay valid, as they would not in a vector.
  std::deque<ND_Parm> parms_;
  std::deque<ND_Keyword> keywords_;
  std::deque<std::string> texts_;
  ddsDiagnostics* savedDiags_ = nullptr;
};
