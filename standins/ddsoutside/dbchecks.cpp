// Walks the records, fields and key fields of a check and runs, for every
// usable keyword, the rules its row names.
#include "standins/ddsoutside/dbchecks.h"

#include "dds/ddsverify/scannerapi.h"

namespace ddsoutside {

namespace {

constexpr semchk_action kActionKeyword = 2;
constexpr semchk_action kActionRecord = 4;
// A guard against a chain that does not end.
constexpr int kChainBound = 65535;

const RuleRow* rowOf(const RuleRow* rows, std::size_t count, int token) {
  for (std::size_t i = 0; i < count; ++i)
    if (rows[i].token == token) return &rows[i];
  return nullptr;
}

// A keyword the rules look at: not dropped, and not in error unless a
// finding left it checkable.
bool checkable(const ND_Keyword* k) {
  if (ddscheck::isDropped(k)) return false;
  return !ddscheck::isInError(k) || (k->kwdStatus & KS_CHECKABLE);
}

// Runs the row of the current keyword; a rule that leaves the keyword
// unusable ends the row.
void runRow(const RuleRow* row) {
  if (!row) return;
  for (void (*rule)() : row->rules) {
    if (!rule || !scanRun.Gsem_KwdPtr || !checkable(scanRun.Gsem_KwdPtr)) return;
    rule();
  }
}

void checkChain(ND_Keyword* first, const RuleRow* rows, std::size_t count) {
  int n = 0;
  for (ND_Keyword* k = first; k && n < kChainBound; k = k->next, ++n) {
    scanRun.Gsem_KwdPtr = k;
    runRow(rowOf(rows, count, k->token));
  }
}

void checkRecord(const CheckTables& t, ND_Record* record) {
  if (ddscheck::isDropped(record)) return;
  scanRun.Gsem_RecdPtr = record;
  int n = 0;
  for (ND_Field* f = record->recFields; f && n < kChainBound; f = f->next, ++n) {
    if (ddscheck::isDropped(f)) continue;
    scanRun.Gsem_FldPtr = f;
    scanRun.Gsem_KeyPtr = nullptr;
    checkChain(f->fieldKeywords, t.fieldRows, t.fieldRowCount);
  }
  scanRun.Gsem_FldPtr = nullptr;
  n = 0;
  for (ND_Key* key = record->recKeyFields; key && t.keyRows && n < kChainBound; key = key->next, ++n) {
    if (ddscheck::isDropped(key)) continue;
    scanRun.Gsem_KeyPtr = key;
    checkChain(key->keyKeywords, t.keyRows, t.keyRowCount);
  }
  scanRun.Gsem_KeyPtr = nullptr;
}

}  // namespace

void RunChecks(const CheckTables& t, semchk_level, semchk_action action) {
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!file) return;
  // The pointers the caller set are the check's subject; they are restored
  // afterwards, as the caller may read them again.
  ND_Record* const record = scanRun.Gsem_RecdPtr;
  ND_Field* const field = scanRun.Gsem_FldPtr;
  ND_Keyword* const keyword = scanRun.Gsem_KwdPtr;
  ND_Key* const key = scanRun.Gsem_KeyPtr;
  if (action == kActionKeyword) {
    if (keyword && checkable(keyword)) {
      if (key)
        runRow(rowOf(t.keyRows, t.keyRowCount, keyword->token));
      else if (field)
        runRow(rowOf(t.fieldRows, t.fieldRowCount, keyword->token));
    }
  } else if (action == kActionRecord && record) {
    checkRecord(t, record);
  } else {
    int n = 0;
    for (ND_Record* r = file->firstRecord; r && n < kChainBound; r = r->next, ++n) checkRecord(t, r);
  }
  scanRun.Gsem_RecdPtr = record;
  scanRun.Gsem_FldPtr = field;
  scanRun.Gsem_KwdPtr = keyword;
  scanRun.Gsem_KeyPtr = key;
}

}  // namespace ddsoutside
