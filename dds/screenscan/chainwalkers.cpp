// Chain walkers and the state-visibility block of the DDS syntax scanners.
#include "dds/screenscan/chainwalkers.h"

#include "dds/ddsverify/scannerapi.h"
#include "forms/formworkspace/nodes.h"

extern "C" {

// Entries are null until MakeVisible first runs, since static storage starts zeroed. Afterwards
// they hold addresses, not copies, so reading through an entry gives the scanRun variable's value
// at that moment, without another fill.
void* VisibleScanState[SCAN_VISIBLE_COUNT];

// Steps back over dropped nodes: in a chain A, B (dropped), C, a call on C returns A.
void* QryPrv(void* node) {
  if (!node) return nullptr;
  // Every chained record begins with the common header, so any node can be
  // walked as an anynode. A chain is finite and null-terminated.
  anynode* n = static_cast<anynode*>(node)->prev;
  while (n && (n->nodeFlags & ND_DROPPED)) n = n->prev;
  // Null here means the walk ran off the front, either at once or after passing only dropped
  // nodes.
  return n;
}

// Mirror of QryPrv along the next links; a null node gives null, so calls can be chained without a
// test between them.
void* QryNxt(void* node) {
  if (!node) return nullptr;
  // The walk starts at the neighbour and the given node's own flag is not looked at, so a caller
  // standing on a dropped node can still move on from it.
  anynode* n = static_cast<anynode*>(node)->next;
  while (n && (n->nodeFlags & ND_DROPPED)) n = n->next;
  return n;
}

// The position in this list is the only link between an entry and its variable: index 0 is
// OpenBracePresent, 7 is KeywdData and 33 is SrIdx. A variable inserted in the middle shifts the
// index of those after it, and SCAN_VISIBLE_COUNT has to grow with the list.
void MakeVisible(void) {
  void* const addresses[SCAN_VISIBLE_COUNT] = {&scanRun.OpenBracePresent,
                                               &scanRun.EndOfStatement,
                                               &scanRun.ErrInKwParm,
                                               &scanRun.Pass1,
                                               &scanRun.SpecType,
                                               &scanRun.NotPellixPhyFileKwd,
                                               &scanRun.KwDropErrIssued,
                                               scanRun.KeywdData,
                                               &scanRun.ParCnt,
                                               &scanRun.ParmPos,
                                               &scanRun.ParType,
                                               &scanRun.LenKeywdData,
                                               &scanRun.ChrInStatementCnt,
                                               &scanRun.ChrFolwAposPos,
                                               &scanRun.DelimeterPos,
                                               &scanRun.FileNamePos,
                                               &scanRun.PosLastChrInStatment,
                                               scanRun.LineNum,
                                               scanRun.FileNameLineNum,
                                               scanRun.LineNumLastChrInStatement,
                                               scanRun.LNumChrFolwAposPos,
                                               &scanRun.FilePtrDfsn,
                                               &scanRun.CurRecPtr,
                                               &scanRun.CurHelpPtr,
                                               &scanRun.CurFldPtr,
                                               &scanRun.CurKeyPtr,
                                               &scanRun.CurKeywd,
                                               &scanRun.CurIndPtr,
                                               &scanRun.CurSOPtr,
                                               &scanRun.CurJoinPtr,
                                               &scanRun.Gsem_FilePtr,
                                               &scanRun.Gsem_RecdPtr,
                                               &scanRun.Gsem_FldPtr,
                                               &scanRun.SrIdx};
  // Refilling writes over every entry in place, so a repeated call leaves no stale entry behind.
  for (int i = 0; i < SCAN_VISIBLE_COUNT; ++i) VisibleScanState[i] = addresses[i];
}

}  // extern "C"
