// Chain walkers and the state-visibility block of the DDS syntax scanners.
#include "dds/screenscan/chainwalkers.h"

#include "dds/ddsverify/scannerapi.h"
#include "forms/formworkspace/nodes.h"

extern "C" {

void* VisibleScanState[SCAN_VISIBLE_COUNT];

void* QryPrv(void* node) {
  if (!node) return nullptr;
  // Every chained record begins with the common header, so any node can be
  // walked as an anynode. A chain is finite and null-terminated.
  anynode* n = static_cast<anynode*>(node)->prev;
  while (n && (n->nodeFlags & ND_DROPPED)) n = n->prev;
  return n;
}

void* QryNxt(void* node) {
  if (!node) return nullptr;
  anynode* n = static_cast<anynode*>(node)->next;
  while (n && (n->nodeFlags & ND_DROPPED)) n = n->next;
  return n;
}

void MakeVisible(void) {
  void* const addresses[SCAN_VISIBLE_COUNT] = {
      &OpenBracePresent, &EndOfStatement, &ErrInKwParm, &Pass1, &SpecType,
      &NotPellixPhyFileKwd, &KwDropErrIssued, KeywdData, &ParCnt, &ParmPos,
      &ParType, &LenKeywdData, &ChrInStatementCnt, &ChrFolwAposPos, &DelimeterPos,
      &FileNamePos, &PosLastChrInStatment, LineNum, FileNameLineNum,
      LineNumLastChrInStatement, LNumChrFolwAposPos, &FilePtrDfsn, &CurRecPtr,
      &CurHelpPtr, &CurFldPtr, &CurKeyPtr, &CurKeywd, &CurIndPtr, &CurSOPtr,
      &CurJoinPtr, &Gsem_FilePtr, &Gsem_RecdPtr, &Gsem_FldPtr, &SrIdx};
  for (int i = 0; i < SCAN_VISIBLE_COUNT; ++i) VisibleScanState[i] = addresses[i];
}

}  // extern "C"
