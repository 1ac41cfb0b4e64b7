// Every handler over malformed parameter lists and over a node store that
// refuses every allocation: no crash, no hang, a handler result, and no
// node linked that the store did not give.
#include "forms/formworkspace/formworkspace.h"
#include "handlerfixture.h"

namespace {

// Puts the handlers through the same three trials: broken parameter lists, a store with no room
// left, and one valid list each. kSamples drives all three tests, and runHandler() turns a
// sample's token into the right call, so a new handler needs both a row there and a case here.
// statement() must run before runHandler(), because the latter passes on entry_ and keyword_ as
// the statement left them. The tests change shared state (the pass, the store in scanRun, the
// diagnostics pointer) and put it back afterwards, since later samples and tests use it too.
class HandlerRobustness : public HandlerRun {
protected:
  // Calls the keyword's handler with the arguments the dispatcher gives.
  int runHandler(unsigned token) {
    ND_Parm** slot = &keyword_.firstParm;
    keyword_table* e = &entry_;
    switch (token) {
      case TK_HLPID: case TK_MSGLOC: case TK_SFLPAG: return HandleNumParm(slot, static_cast<tokens>(token));
      case TK_SFLCTL: return HandleSFLCTL(slot);
      case TK_SFLSIZ: return HandleSFLSIZ(slot);
      case TK_ERASE: return HandleNameParms(slot, e);
      case TK_RTNCSRLOC: return HandleReturnFlds(&keyword_, e);
      case TK_SFLDROP: return HandleCmdKeys(slot, e);
      case TK_IGCCNV: return HandleIGCCNV(slot, TK_IGCCNV);
      case TK_MOUBTN: return HandleMOUBTN(&keyword_, e);
      case TK_CLRL: return HandleCLRLorSLNO(slot, clrl_par, 0, TK_CLRL);
      case TK_DSPATR: return HandleTableParms(e, slot, TK_DSPATR, 0);
      case TK_SFLEND: return HandleSFLEND(e, slot, TK_SFLEND, 0);
      case TK_DSPSIZ: return HandleDSPSIZ(slot, e);
      case TK_DSPMOD: return HandleDSPMOD(slot);
      case TK_WINDOW: return HandleWINDOW(&keyword_, e);
      case TK_WDWBORDER: case TK_WDWTITLE: {
        // The border and title handler is run with Pass1 at 0. The result is held in rc so that
        // Pass1 can be set back to 1 before returning; otherwise the samples that follow would run
        // in the wrong pass.
        scanRun.Pass1 = 0;
        const int rc = HandleAttrKwds(&keyword_, e);
        scanRun.Pass1 = 1;
        return rc;
      }
      case TK_SNGCHCFLD: return HandleSelectionFld(&keyword_, e);
      case TK_CHOICE: return HandleChoices(slot, e);
      case TK_CHCCTL: return HandleCHCCTLorSFLCHCCTL(&keyword_, e);
      case TK_MNUBARCHC: return HandleMNUBARCHC(slot, e);
      case TK_MNUBARDSP: return HandleMNUBARDSP(slot, e);
      case TK_MSGID: return HandleMSGID(e, slot);
      case TK_ERRMSGID: return HandleERRMSGIDorSFLMSGID(slot, e);
      case TK_SFLPGMQ: return HandleSFLMSGKEYorSFLPGMQ(SPEC_FIELD, &keyword_, e, 0);
      case TK_MAPVAL: return HandleMAPVAL(&keyword_, e);
      case TK_HLPSEQ: return HandleHLPSEQ(slot);
      case TK_HLPDOC: return HandleHLPDOC(slot);
      case TK_HLPSCHIDX: return HandleHLPSCHIDX(slot);
      case TK_HLPSHELF: return HandleHLPSHELF(&keyword_, e);
      case TK_HLPPNLGRP: return HandleHLPPNLGRP(slot);
      case TK_HLPRCD: return HandleHLPRCD(slot);
      case TK_HLPARA: return HandleHLPARA(&keyword_, e, ' ', nullptr);
      case TK_PRINT: return HandlePRINT(e, slot, 0);
      // The 0 returned here counts as a valid result, so it is the recorded failure that makes a
      // forgotten case visible.
      default: ADD_FAILURE() << "no handler for " << token; return 0;
    }
  }

  // A result is 0, one of the two negative codes, or a four-digit message number. Any other value,
  // such as 68 or 100, would mean that a handler let an internal number out.
  static bool isHandlerResult(int rc) { return rc == 0 || rc == -1 || rc == -2 || (rc >= 1000 && rc <= 9999); }
};

// The name is kept apart from the list so that the malformed lists can be put behind the same
// keyword.
struct Sample {
  unsigned token;
  const char* name;
  const char* good;  // a complete, valid list
};

// The valid lists use several values where the keyword allows it, so that the trial with the full
// store passes through more than one step of a handler.
const Sample kSamples[] = {
    {TK_HLPID, "HLPID", "(5)"},
    {TK_SFLCTL, "SFLCTL", "(SFL1)"},
    {TK_SFLSIZ, "SFLSIZ", "(&SIZ)"},
    {TK_ERASE, "ERASE", "(R1 R2)"},
    {TK_RTNCSRLOC, "RTNCSRLOC", "(*MOUSE &R &F)"},
    {TK_SFLDROP, "SFLDROP", "(CA03)"},
    {TK_IGCCNV, "IGCCNV", "(CF01 5)"},
    {TK_MOUBTN, "MOUBTN", "(*ULP CF03)"},
    {TK_CLRL, "CLRL", "(*END)"},
    {TK_DSPATR, "DSPATR", "(HI RI)"},
    {TK_SFLEND, "SFLEND", "(*MORE)"},
    {TK_DSPSIZ, "DSPSIZ", "(24 80 *A 27 132)"},
    {TK_DSPMOD, "DSPMOD", "(*DS4)"},
    {TK_WINDOW, "WINDOW", "(1 1 10 40 *MSGLIN)"},
    {TK_WDWBORDER, "WDWBORDER", "((*COLOR BLU) (*DSPATR HI))"},
    {TK_WDWTITLE, "WDWTITLE", "((*TEXT 'T') *TOP)"},
    {TK_SNGCHCFLD, "SNGCHCFLD", "((*NUMCOL 3) *AUTOENT)"},
    {TK_CHOICE, "CHOICE", "(1 'Opt' *SPACEB)"},
    {TK_CHCCTL, "CHCCTL", "(1 &F ABC0001 MSGF)"},
    {TK_MNUBARCHC, "MNUBARCHC", "(1 PULL 'File' &R)"},
    {TK_MNUBARDSP, "MNUBARDSP", "(MENU &C &P)"},
    {TK_MSGID, "MSGID", "(USR 0001 LIB/MSGF)"},
    {TK_ERRMSGID, "ERRMSGID", "(USR0001 MSGF 40 &D)"},
    {TK_SFLPGMQ, "SFLPGMQ", "(10)"},
    {TK_MAPVAL, "MAPVAL", "((' ' *BLANK) ('X' 'Y'))"},
    {TK_HLPSEQ, "HLPSEQ", "(GRP 5)"},
    {TK_HLPDOC, "HLPDOC", "(L D F)"},
    {TK_HLPSCHIDX, "HLPSCHIDX", "(LIB/IDX)"},
    {TK_HLPSHELF, "HLPSHELF", "(*LIST)"},
    {TK_HLPPNLGRP, "HLPPNLGRP", "(L LIB/G)"},
    {TK_HLPRCD, "HLPRCD", "(R LIB/F)"},
    {TK_HLPARA, "HLPARA", "(*FLD FLD 3)"},
    {TK_PRINT, "PRINT", "(05 'TEXT')"},
};

// Parameter lists no handler expects.
const char* const kMalformed[] = {
    "(",          "()",          "((((",       "(((*COLOR",  "('''",        "(')'",
    "(* * * *",   "(&",          "(\x01\x7f\xff", "(-+-+.,,",   "(X'4",        "('A' 'B' 'C'",
    "((*CHAR",    "((*DSPATR)",  "((*NUMCOL)", "((A B C D)", "(*ULP *ULD", "(0 0 0 0 0 0",
};

// The lists are cut off inside parentheses, quotes and values, and include control characters and
// surplus values. No particular message is expected, just an orderly return within the limits
// below.
TEST_F(HandlerRobustness, MalformedListsGiveAResult) {
  for (const Sample& s : kSamples) {
    for (const char* tail : kMalformed) {
      std::string text = std::string(s.name) + tail;
      // Keyword text starts at column 45, so 36 characters reach column 80. The longest pair at
      // present has 9 + 12 = 21, so the cut matters only when longer lists are added.
      if (text.size() > 36) text.resize(36);
      SCOPED_TRACE(text);
      useFile(DDS_DSPF);
      // The SFLPGMQ handler judges the field's own columns, so they are set to the blank values
      // before it runs.
      field_.fieldUse = ' ';
      field_.length = -9998;
      field_.row[0] = field_.col[0] = -2;
      // HLPARA is run at help level, the other samples at field level, whether or not the keyword
      // belongs there; a refusal for the level is a valid result too.
      statement(text, s.token, s.token == TK_HLPARA ? SPEC_HELP : SPEC_FIELD);
      const int rc = runHandler(s.token);
      EXPECT_TRUE(isHandlerResult(rc)) << rc;
      // A handler that went on linking nodes without moving forward in the text would break this
      // limit.
      EXPECT_LE(parms().size(), 100u);
      EXPECT_LE(scanRun.SrIdx, 102);
    }
  }
}

// Each handler has to cope with a null node at the first value it wants to keep. The result is
// left open, but the keyword's chain must remain empty.
TEST_F(HandlerRobustness, ARefusedNodeAllocationLinksNothing) {
  unsigned long rc = 0;
  ND_File* small = SP_Crt(sizeof(ND_File), &rc, nullptr, nullptr, 0, 0, nullptr);
  ASSERT_NE(small, nullptr);
  // Use up what is left of the store.
  for (unsigned short size : {4096, 256, 16})
    for (int i = 0; i < 100000 && ND_Crt(small, size); ++i) {
    }
  // Filling with pieces of 4096, 256 and then 16 bytes leaves no gap that a further 16 would fit
  // into. Without this check, a store with room left would look like a fault of the handlers.
  ASSERT_EQ(ND_Crt(small, 16), nullptr);
  // The pointer is shared with the rest of the run, so it is saved here and put back after the
  // loop.
  ddsDiagnostics* diags = ddsDiags;
  ddsDiags = nullptr;  // the store's refusal is reported by the run, not here
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(s.name);
    statement(std::string(s.name) + s.good, s.token, s.token == TK_HLPARA ? SPEC_HELP : SPEC_FIELD);
    // Set on each pass after the statement is built, so that the handler draws on the full store
    // whatever statement() has left there.
    scanRun.FilePtrDfsn = small;
    const int result = runHandler(s.token);
    EXPECT_TRUE(isHandlerResult(result)) << result;
    EXPECT_TRUE(parms().empty());
  }
  ddsDiags = diags;
  // The regular store goes back into scanRun before the small one is released, so that scanRun
  // does not keep a pointer to freed memory.
  scanRun.FilePtrDfsn = file_.get();
  SP_Fre(small);
}

// This gives the test above its meaning: since these lists are accepted and linked with a normal
// store, an empty chain there comes from the refused allocation and not from a bad sample.
TEST_F(HandlerRobustness, EveryGoodSampleIsAccepted) {
  for (const Sample& s : kSamples) {
    const std::string text = std::string(s.name) + s.good;
    SCOPED_TRACE(text);
    useFile(DDS_DSPF);
    field_.fieldUse = ' ';
    field_.length = -9998;
    // The data type must be blank as well here, because SFLPGMQ reports a filled one and this test
    // allows no findings.
    field_.fieldShiftChar = ' ';
    field_.row[0] = field_.col[0] = -2;
    keyword_table* e = statement(text, s.token, s.token == TK_HLPARA ? SPEC_HELP : SPEC_FIELD);
    // e is the same entry that runHandler() passes on, so the change reaches HandleMOUBTN.
    if (s.token == TK_MOUBTN) e->maxParms = 4;
    // These statements were built at field level, where for instance *END of CLRL is refused with
    // 7486, so the level is changed to one that suits the keyword before the handler reads it.
    if (s.token == TK_IGCCNV || s.token == TK_CLRL) scanRun.SpecType = s.token == TK_CLRL ? SPEC_RECORD : SPEC_FILE;
    if (s.token == TK_SFLEND || s.token == TK_PRINT) scanRun.SpecType = SPEC_RECORD;
    EXPECT_EQ(runHandler(s.token), 0);
    EXPECT_TRUE(findings().empty());
    EXPECT_FALSE(parms().empty());
  }
}

}  // namespace
