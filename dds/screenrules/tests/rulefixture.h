// A display file for the semantic rules: records, fields, help
// specifications, keywords and parameters built in a few lines each, the
// compiler's current-node pointers set for the rule under test, and the run's
// diagnostics collecting what the rules report.
//
// Builds on the compiler checks' fixture (CheckRun): its diagnostics and its
// parameter builders (textParm, tokenParm, numberParm, charParm) serve here
// as they are. Every node gets a line-number text of its own ("1", "2", ...),
// so a test can tell from a finding's line which node was reported.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "dds/ddsverify/tests/checkfixture.h"
#include "dds/screenrules/rules.h"

// Special parameter values of the keyword rows the rule tests write.
constexpr uint16_t kRA = 229;
constexpr uint16_t kRAB = 230;
constexpr uint16_t kRAZ = 231;
constexpr uint16_t kRL = 247;
constexpr uint16_t kRLTB = 248;
constexpr uint16_t kJOB = 289;
constexpr uint16_t kSYS = 290;
constexpr uint16_t kYY = 292;
constexpr uint16_t kStarWindow = 329;
constexpr uint16_t kStarMouse = 330;
constexpr uint16_t kAUTOENT = 332;
constexpr uint16_t kNOCURSOR = 353;
constexpr uint16_t kStarSltind = 354;
constexpr uint16_t kNOSLTIND = 355;

// One reported diagnostic as a rule test reads it.
struct RuleFinding {
  unsigned long id = 0;
  unsigned position = 0;  // 0-based column
  unsigned length = 0;
  unsigned long line = 0;
  std::string insert1, insert2, insert3, insert4;
};

inline std::ostream& operator<<(std::ostream& out, const RuleFinding& f) {
  return out << "DDS" << f.id << " at " << f.position << "+" << f.length << " line " << f.line
             << " [" << f.insert1 << "|" << f.insert2 << "|" << f.insert3 << "|" << f.insert4
             << "]";
}

class RuleRun : public CheckRun {
protected:
  void SetUp() override {
    CheckRun::SetUp();
    file_->linenum[0] = 0;
    file_->listLevel = 0;
    useSizes(1);
    resetCheckState();
    scanRun.Gsem_FilePtr = file_.get();
  }

  void TearDown() override {
    resetCheckState();
    CheckRun::TearDown();
  }

  // No current nodes, and the check flags as between checks.
  static void resetCheckState() {
    scanRun.Gsem_FilePtr = nullptr;
    scanRun.Gsem_RecdPtr = nullptr;
    scanRun.Gsem_FldPtr = nullptr;
    scanRun.Gsem_KwdPtr = nullptr;
    scanRun.Gsem_HlpPtr = nullptr;
    scanRun.Gsem_ParmPtr = nullptr;
    scanRun.InterSemChk = 0;
    InSflMsgRecheck = 0;
  }

  ND_File* file() { return file_.get(); }

  // The display sizes of the file: 24 x 80 alone (count 1), or 24 x 80 and
  // 27 x 132 (count 2), `primary` being the index of the primary one.
  void useSizes(int count, int primary = 0) {
    ND_File* f = file_.get();
    std::memset(f->dspSizes, 0, sizeof f->dspSizes);
    std::strcpy(f->dspSizes[0].name, "*DS3");
    std::strcpy(f->dspSizes[1].name, "*DS4");
    f->dspSizes[0].rows = 24;
    f->dspSizes[0].columns = 80;
    f->dspSizes[1].rows = 27;
    f->dspSizes[1].columns = 132;
    f->primaryDspsiz = static_cast<uint8_t>(primary);
    f->dspSizes[primary].defined = 1;
    if (count > 1) f->dspSizes[1 - primary].defined = 2;
    f->dspsizCount = static_cast<uint16_t>(count);
  }

  void setFullVerify(bool on) {
    if (on)
      file_->fileKind[1] |= FK1_FULL_VERIFY;
    else
      file_->fileKind[1] &= static_cast<uint8_t>(~FK1_FULL_VERIFY);
  }

  // ---- Nodes --------------------------------------------------------------

  // A record appended to the file's chain; a subfile-control record's `prev`
  // is the record before it.
  ND_Record* addRecord(const char* name, rec_type kind = REC_RECORD) {
    records_.emplace_back();
    ND_Record* r = &records_.back();
    std::memset(r, 0, sizeof *r);
    r->nodeType = NT_RECORD;
    std::strncpy(r->recName, name, ND_NAME_LEN - 1);
    r->recType = static_cast<uint8_t>(kind);
    numberLine(r->linenum);
    r->prev = append(&file_->firstRecord, r);
    return r;
  }

  // A named field at `row`, `column` on every display size.
  ND_Field* addField(ND_Record* record, const char* name, int row, int column, int length = 10,
                     char usage = 'B', char shift = 'A') {
    ND_Field* f = newField(record, row, column, length);
    std::strncpy(f->fieldName, name, ND_NAME_LEN - 1);
    const bool numeric = shift == 'Y' || shift == 'S' || shift == 'N';
    f->fieldKind = numeric ? FT_ZONED : FT_CHARACTER;
    f->fieldDataCode = numeric ? 1 : 0;
    f->fieldUse = usage;
    f->fieldShiftChar = shift;
    return f;
  }

  // An unnamed constant field of `length` positions.
  ND_Field* addConstant(ND_Record* record, int row, int column, int length = 5) {
    ND_Field* f = newField(record, row, column, length);
    f->fieldKind = FT_TEXT_CONSTANT;
    f->constMarks = FMK_CONSTANT;
    f->fieldUse = ' ';
    return f;
  }

  ND_Help* addHelp(ND_Record* record) {
    helps_.emplace_back();
    ND_Help* h = &helps_.back();
    std::memset(h, 0, sizeof *h);
    h->nodeType = NT_HELP;
    h->helpOwner = record;
    numberLine(h->linenum);
    append(&record->recHelps, h);
    return h;
  }

  // A keyword at the end of the owner's keyword chain (the owner is the
  // file, a record, a field or a help specification), with the parameters
  // in order; the keyword and its parameters get a new line of their own.
  ND_Keyword* kwd(void* owner, int token, std::initializer_list<ND_Parm*> parms = {}) {
    ND_Keyword** chain = nullptr;
    switch (static_cast<anynode*>(owner)->nodeType) {
      case NT_FILE: chain = &static_cast<ND_File*>(owner)->fileKeywords; break;
      case NT_RECORD: chain = &static_cast<ND_Record*>(owner)->recKeywords; break;
      case NT_FIELD: chain = &static_cast<ND_Field*>(owner)->fieldKeywords; break;
      case NT_HELP: chain = &static_cast<ND_Help*>(owner)->helpKeywords; break;
      default: ADD_FAILURE() << "no keyword chain on node type " << static_cast<anynode*>(owner)->nodeType;
        return nullptr;
    }
    ND_Keyword* k = addKeyword(chain, token, parms);
    k->kwdOwner = owner;
    numberLine(k->linenum);
    uint16_t column = 51;
    for (ND_Parm* p = k->firstParm; p; p = p->next) {
      std::strcpy(p->linenum, k->linenum);
      p->column = column;
      column = static_cast<uint16_t>(column + 5);
    }
    // Keywords of one id on one owner are chained in sorted order.
    ND_Keyword* last = nullptr;
    for (ND_Keyword* e = *chain; e && e != k; e = e->next)
      if (e->token == k->token) last = e;
    if (last) {
      last->nextSorted = k;
      k->prevSorted = last;
    }
    return k;
  }

  // Conditions a keyword by option indicators written on its own line.
  ND_Ind* conditionByIndicators(ND_Keyword* k, const char* entries = "\x01" "03") {
    inds_.emplace_back();
    ND_Ind* i = &inds_.back();
    std::memset(i, 0, sizeof *i);
    i->nodeType = NT_IND;
    std::strcpy(i->linenum, k->linenum);
    texts_.emplace_back(entries);
    i->indEntries = texts_.back().data();
    i->indCount = static_cast<int16_t>(texts_.back().size() / 3);
    k->condKind = COND_INDICATORS;
    k->condition.ind = i;
    return i;
  }

  // Conditions a keyword by the display-size name of index `size`.
  void conditionBySize(ND_Keyword* k, uint16_t size) {
    k->condKind = COND_DSPSIZ;
    k->condition.dsz = size;
  }

  // A field-name parameter ("&NAME", kind 68).
  ND_Parm* fieldNameParm(const std::string& text) { return textParm(68, text, NAME_PAR); }
  // A record-name parameter of the given kind.
  ND_Parm* nameParm(const std::string& text, par_type kind = PAR_RECORD_NAME) {
    return textParm(kind, text, NAME_PAR);
  }
  // A special value (kind 2).
  ND_Parm* specialParm(uint16_t token) { return tokenParm(PAR_SPECIAL_VALUE, token); }

  // Points the compiler's current-node pointers at the nodes a rule reads.
  void at(ND_Record* record, ND_Field* field = nullptr, ND_Keyword* keyword = nullptr,
          ND_Help* help = nullptr) {
    scanRun.Gsem_FilePtr = file_.get();
    scanRun.Gsem_RecdPtr = record;
    scanRun.Gsem_FldPtr = field;
    scanRun.Gsem_KwdPtr = keyword;
    scanRun.Gsem_HlpPtr = help;
  }

  // ---- Results ------------------------------------------------------------

  std::vector<RuleFinding> findings() const {
    std::vector<RuleFinding> out;
    for (const auto& d : diags_->diagnostics()) {
      RuleFinding f;
      f.id = d.messageNumber;
      f.position = d.position;
      f.length = d.length;
      f.line = d.line;
      f.insert1 = static_cast<const char*>(d.insert1);
      f.insert2 = static_cast<const char*>(d.insert2);
      f.insert3 = static_cast<const char*>(d.insert3);
      f.insert4 = static_cast<const char*>(d.insert4);
      out.push_back(f);
    }
    return out;
  }
  std::vector<unsigned long> ids() const { return reported(); }
  static unsigned long lineOf(const void* node) {
    return std::stoul(static_cast<const anynode*>(node)->linenum);
  }

  static bool inError(const void* node) { return flagsOf(node) & ND_IN_ERROR; }
  // In error and still usable by the later checks.
  static bool softFlagged(const void* node) {
    return (flagsOf(node) & (ND_IN_ERROR | ND_KEPT)) == (ND_IN_ERROR | ND_KEPT);
  }
  // In error and no longer usable.
  static bool hardFlagged(const void* node) {
    return (flagsOf(node) & (ND_IN_ERROR | ND_KEPT)) == ND_IN_ERROR;
  }
  static bool checkable(const ND_Keyword* k) { return k->kwdStatus & KS_CHECKABLE; }

  std::deque<ND_Record> records_;
  std::deque<ND_Field> fields_;
  std::deque<ND_Help> helps_;
  std::deque<ND_Ind> inds_;

private:
  // Appends `node` to the chain at `head`; returns the node before it.
  template <typename Node>
  static Node* append(Node** head, Node* node) {
    Node* last = nullptr;
    while (*head) {
      last = *head;
      head = &(*head)->next;
    }
    *head = node;
    return last;
  }

  static uint8_t flagsOf(const void* node) { return static_cast<const anynode*>(node)->nodeFlags; }

  void numberLine(char* linenum) {
    std::snprintf(linenum, ND_LINENUM_LEN, "%d", ++lastLine_);
  }

  ND_Field* newField(ND_Record* record, int row, int column, int length) {
    fields_.emplace_back();
    ND_Field* f = &fields_.back();
    std::memset(f, 0, sizeof *f);
    f->nodeType = NT_FIELD;
    f->fieldRecord = record;
    numberLine(f->linenum);
    f->row[0] = f->row[1] = static_cast<int16_t>(row);
    f->col[0] = f->col[1] = static_cast<int16_t>(column);
    f->length = length;
    f->dspLength = static_cast<int16_t>(length);
    f->lenMark[0] = f->lenMark[1] = '=';
    f->prev = append(&record->recFields, f);
    return f;
  }

  int lastLine_ = 0;
};
