// The keyword dispatcher of the display-file scanner: whether a keyword may
// stand at the current level with the line's conditioning, which parameter
// handler reads its parameters, the extra marks some keywords leave, and the
// order of choice keywords on their field.
#include "dds/ddsverify/scannerapi.h"
#include "dds/screenscan/displayscan.h"
#include "dds/screenscan/handlers.h"

namespace dspscan {
namespace {

// The DSPSIZ minimum after a malformed DSPSIZ parameter list.
constexpr int16_t kDspsizMinAfterError = 6;

// Level bits of the display keyword table one of which a keyword needs at
// each specification level.
uint16_t levelMask(SpecLevels level) {
  // A level without a case gives 0. KwdPreCheck ANDs the result with the entry's levels, so at
  // such a level every entry is refused with kMsgWrongLevel.
  switch (level) {
    case SPEC_FILE: return LVL_DSP_FILE;
    case SPEC_RECORD: return LVL_DSP_RECORD;
    case SPEC_FIELD:
    case SPEC_FIELD2: return LVL_DSP_FIELD;
    case SPEC_HELP: return LVL_DSP_HELP;
    default: return 0;
  }
}

// CompParmChk's check of a relational operator: the pre-check in the mode of
// the entry it is given, with the line's condition state.
unsigned preCheckCallback(void* entry, TableType kind, kwd_intyp* info) {
  // DispatchKeyword passes the address of a single byte here, cast to kwd_intyp, so only the first
  // byte may be read through info. A null info counts as state 0.
  const uint8_t condState = info ? *reinterpret_cast<const uint8_t*>(info) : 0;
  return KwdPreCheck(entry, kind == KEYWORD_TABLE_ENTRY ? 0 : 1, condState);
}

// The display-size index of keywords that apply to the primary size; the
// slot of an indicator list is never overwritten.
void setPrimarySize(ND_Keyword* k) {
  if (k->condKind != COND_INDICATORS) k->condition.dsz = static_cast<uint16_t>(primaryIndex(scanRun.FilePtrDfsn));
}

int16_t firstParmValue(const ND_Keyword* k) { return k->firstParm ? k->firstParm->parmValue.num16 : 0; }

bool isCommandKey(unsigned id) { return id >= TK_CA01 && id <= TK_CF24; }

}  // namespace

// Inserts the keyword into the doubly linked nextSorted/prevSorted chain, ascending by the number
// in its first parameter. The handler must have stored that parameter first, which is why
// DispatchKeyword calls this last, and only when ErrInKwParm is clear.
void OrderChoice(ND_Keyword* keyword, ND_Field* field) {
  if (!keyword || !field) return;
  keyword->nextSorted = keyword->prevSorted = nullptr;
  ND_Keyword* first = QueryKwdSem(field->fieldKeywords, static_cast<tokens>(keyword->token));
  if (!first || first == keyword) return;
  const int16_t value = firstParmValue(keyword);
  ND_Keyword* at = first;
  // Same-id keywords of one field: a short chain, walked a bounded number
  // of steps.
  int steps = 0;
  constexpr int kMaxSteps = 100000;
  // Forward example: the chain holds 1, 3, 5 and the search found 3. A new 4 stops at 3, because 5
  // is greater, and goes between them. A new 3 would land in the same gap, so equal values keep
  // their order of arrival.
  if (firstParmValue(at) <= value) {
    while (at->nextSorted && firstParmValue(at->nextSorted) <= value && ++steps < kMaxSteps)
      at = at->nextSorted;
    keyword->prevSorted = at;
    keyword->nextSorted = at->nextSorted;
    // The right neighbour's back link has to be set while at->nextSorted still points to it; the
    // next line overwrites that pointer.
    if (at->nextSorted) at->nextSorted->prevSorted = keyword;
    at->nextSorted = keyword;
  } else {
    // Backward example: with 1, 3, 5 entered at 5, a new 2 moves on to 3, stops there because 1 is
    // not greater than 2, and is linked between 1 and 3.
    while (at->prevSorted && firstParmValue(at->prevSorted) > value && ++steps < kMaxSteps)
      at = at->prevSorted;
    keyword->nextSorted = at;
    keyword->prevSorted = at->prevSorted;
    if (at->prevSorted) at->prevSorted->nextSorted = keyword;
    at->prevSorted = keyword;
  }
}

// Returns 0 for an accepted keyword, a message number the caller has still to report, or -2 when
// the message was reported here; most handler results pass through unchanged.
int DispatchKeyword(keyword_table* entry, char column8) {
  ND_Keyword* k = scanRun.CurKeywd;
  if (!entry || !k) return 0;
  const uint8_t condState = gScan.condState;
  const int precheck = static_cast<int>(KwdPreCheck(entry, 0, condState));
  ND_Parm** parms = &k->firstParm;
  const unsigned id = entry->token;
  int result = precheck;

  // Keywords whose row acts whatever the pre-check said.
  switch (id) {
    case TK_CHCAVAIL: case TK_CHCSLT: case TK_CHCUNAVAIL: case TK_ENTFLDATR:
    case TK_MNUBARSEP: case TK_WDWBORDER: case TK_WDWTITLE:
      // Pass1 is 0 while HandleAttrKwds runs, and both branches fall through to the line that sets
      // it back to 1. An early return added in between would leave it at 0 for later keywords.
      scanRun.Pass1 = 0;
      if (precheck == 0) {
        result = HandleAttrKwds(k, entry);
      } else if (precheck == static_cast<int>(ddsmsg::kMsgWrongLevel)) {
        // On the wrong level the handler still goes through the parameters, but its result is
        // ignored: the level message is what counts, and -2 tells the caller that it has been
        // reported.
        HandleAttrKwds(k, entry);
        report(ddsmsg::kMsgWrongLevel, k->column, 1, k->linenum);
        flagHard(k);
        result = -2;
      }
      scanRun.Pass1 = 1;
      return result;
    case TK_UNKNOWN: {
      report(ddsmsg::kMsgNotAKeyword, k->column, 1, k->linenum);
      const int rc = KeyUNKNOWNParm(k, entry);
      return rc == 0 ? -2 : rc;
    }
    default: break;
  }
  if (precheck != 0) return precheck;

  if (isCommandKey(id)) return Key2Parm(entry, parms);
  switch (id) {
    case TK_ALTHELP: case TK_ALTPAGEDWN: case TK_ALTPAGEUP: case TK_MNUBARSW: case TK_MNUCNL:
    case TK_SFLDROP: case TK_SFLENTER: case TK_SFLFOLD:
      return HandleCmdKeys(parms, entry);
    case TK_DFT: {
      const int rc = Key1ParmLit(parms, TK_DFT);
      if (rc == 0) return 0;
      // The count is set to the minimum so that a failed literal does not also look like a missing
      // parameter. A result of -1 is passed over without a message.
      scanRun.ParCnt = entry->minParms;
      if (rc != -1)
        report(static_cast<unsigned long>(rc),
               rc == static_cast<int>(ddsmsg::kMsgWrongValueKind) ? scanRun.ParmPos : k->column, 1, scanRun.LineNum);
      return -2;
    }
    case TK_ALTNAME: case TK_DFTVAL: case TK_EDTMSK: case TK_EDTWRD: case TK_TEXT: case TK_HLPTITLE:
      return Key1ParmLit(parms, static_cast<tokens>(id));
    case TK_IGCCNV: return HandleIGCCNV(parms, static_cast<tokens>(id));
    case TK_CLRL: return HandleCLRLorSLNO(parms, clrl_par, condState, static_cast<tokens>(id));
    case TK_SLNO: return HandleCLRLorSLNO(parms, slno_par, condState, static_cast<tokens>(id));
    case TK_ASSUME:
      if (scanRun.CurRecPtr) scanRun.CurRecPtr->recFlags |= RF_ASSUME;
      return 0;
    case TK_WINDOW:
      setPrimarySize(k);
      return HandleWINDOW(k, entry);
    case TK_MAPVAL: return HandleMAPVAL(k, entry);
    case TK_MLTCHCFLD: case TK_PSHBTNFLD: case TK_SNGCHCFLD: return HandleSelectionFld(k, entry);
    case TK_MOUBTN: return HandleMOUBTN(k, entry);
    case TK_INDARA:
      if (scanRun.FilePtrDfsn) scanRun.FilePtrDfsn->fileFlagsA |= FFA_INDARA;
      return 0;
    case TK_DLTCHK: case TK_DLTEDT:
      if (scanRun.CurFldPtr && !(scanRun.CurFldPtr->constMarks & FMK_CONSTANT) && scanRun.CurFldPtr->reference != 'R')
        return static_cast<int>(ddsmsg::kMsgDeleteNeedsReference);
      return 0;
    case TK_SFLMSGKEY: case TK_SFLPGMQ:
      return HandleSFLMSGKEYorSFLPGMQ(scanRun.SpecType, k, entry, condState);
    case TK_USRDSPMGT:
      SetKeptMinParms(TK_CHANGE, 0);
      return 0;
    case TK_CSRLOC: case TK_ERASE: case TK_FLDCSRPRG: case TK_PASSRCD:
      return HandleNameParms(parms, entry);
    case TK_RTNCSRLOC: case TK_SFLCSRRRN: case TK_SFLMODE: return HandleReturnFlds(k, entry);
    case TK_CHCCTL: case TK_SFLCHCCTL:
      result = HandleCHCCTLorSFLCHCCTL(k, entry);
      // The sort value comes from the parameter the handler has just stored. With a parameter in
      // error the keyword stays out of the sorted chain, since that value may be missing.
      if (!scanRun.ErrInKwParm) OrderChoice(k, scanRun.CurFldPtr);
      return result;
    case TK_CHCACCEL: case TK_CHOICE: case TK_PSHBTNCHC:
      result = HandleChoices(parms, entry);
      if (!scanRun.ErrInKwParm) OrderChoice(k, scanRun.CurFldPtr);
      return result;
    case TK_MNUBARCHC:
      result = HandleMNUBARCHC(parms, entry);
      if (!scanRun.ErrInKwParm) OrderChoice(k, scanRun.CurFldPtr);
      return result;
    case TK_MNUBARDSP: return HandleMNUBARDSP(parms, entry);
    case TK_BLANKS: case TK_CHANGE: case TK_CLEAR: case TK_DUP: case TK_HELP: case TK_HLPRTN:
    case TK_HOME: case TK_INDTXT: case TK_PAGEDOWN: case TK_PAGEUP: case TK_ROLLDOWN: case TK_ROLLUP:
    case TK_SETOF: case TK_SETOFF: case TK_VLDCMDKEY:
      return Key2Parm(entry, parms);
    case TK_CMP: case TK_COMP: {
      // The state travels as the address of a local byte, which preCheckCallback reads back. The
      // copy dies with this block, so the pointer is good only during the call.
      uint8_t state = condState;
      return CompParmChk(entry, parms, reinterpret_cast<kwd_intyp*>(&state), preCheckCallback);
    }
    case TK_AUTO: case TK_CHECK: case TK_CHGINPDFT: case TK_DSPATR:
      result = HandleTableParms(entry, parms, static_cast<tokens>(id), condState);
      // With one parameter, a level, usage or type refusal is charged to the keyword as a whole:
      // the message position moves from the parameter to the keyword's column and the parameter
      // error mark is taken back.
      if (scanRun.ParCnt == 1 && (result == static_cast<int>(ddsmsg::kMsgWrongLevel) ||
                                  result == static_cast<int>(ddsmsg::kMsgUsageNotAllowed) ||
                                  result == static_cast<int>(ddsmsg::kMsgTypeNotAllowed))) {
        scanRun.ParmPos = k->column;
        scanRun.ErrInKwParm = 0;
      }
      // The mark goes on the node of the level the keyword stands at. The comparisons depend on
      // the order of SpecLevels: record before the two field levels, and those before help, which
      // gets no mark.
      if (id == TK_CHGINPDFT && result == 0) {
        if (scanRun.SpecType == SPEC_FILE) {
          if (scanRun.FilePtrDfsn) scanRun.FilePtrDfsn->fileKind[1] |= FK1_CHGINPDFT;
        } else if (scanRun.SpecType < SPEC_FIELD) {
          if (scanRun.CurRecPtr) scanRun.CurRecPtr->recCheckFlags |= RCK_CHGINPDFT;
        } else if (scanRun.SpecType < SPEC_HELP) {
          if (scanRun.CurFldPtr) scanRun.CurFldPtr->fldFlags2 |= FF2_CHGINPDFT;
        }
      }
      return result;
    case TK_COLOR: case TK_ERASEINP: case TK_DATE: case TK_DATFMT: case TK_DATSEP: case TK_FLTPCN:
    case TK_MDTOFF: case TK_MNUBAR: case TK_PULLDOWN: case TK_SFLMLTCHC: case TK_SFLRCDNBR:
    case TK_SFLSNGCHC: case TK_TIMFMT: case TK_TIMSEP: case TK_UNLOCK:
      return HandleTableParms(entry, parms, static_cast<tokens>(id), condState);
    case TK_SFLEND: return HandleSFLEND(entry, parms, static_cast<tokens>(id), condState);
    case TK_EDTCDE: case TK_ERRMSG: case TK_SFLMSG: return KeyMsgPar(parms, static_cast<tokens>(id));
    case TK_SFLCTL: return HandleSFLCTL(parms);
    case TK_SFLMSGRCD: case TK_SFLLIN: case TK_SFLPAG:
      setPrimarySize(k);
      return HandleNumParm(parms, static_cast<tokens>(id));
    case TK_CNTFLD: case TK_HLPID: case TK_MSGLOC: return HandleNumParm(parms, static_cast<tokens>(id));
    case TK_SFLSIZ:
      setPrimarySize(k);
      return HandleSFLSIZ(parms);
    case TK_PRINT: return HandlePRINT(entry, parms, condState);
    case TK_RANGE: return RangeParmChk(parms, entry);
    case TK_VALUES: return ValueParmChk(k, entry);
    case TK_DSPSIZ:
      // scanSource blanks the size names before the file-level keywords and fills in the default
      // only after them, so a name found here points to an earlier DSPSIZ.
      if (scanRun.FilePtrDfsn && scanRun.FilePtrDfsn->dspSizes[primaryIndex(scanRun.FilePtrDfsn)].name[0] != 0) {
        k->nodeFlags |= ND_KEPT;
        return static_cast<int>(ddsmsg::kMsgKeywordTwice);
      }
      result = HandleDSPSIZ(parms, entry);
      if (result == static_cast<int>(ddsmsg::kMsgParameterTooMany) || result == static_cast<int>(ddsmsg::kMsgParameterMissing) ||
          result == static_cast<int>(ddsmsg::kMsgEmptyParameter)) {
        entry->minParms = kDspsizMinAfterError;
        SetKeptMinParms(TK_DSPSIZ, kDspsizMinAfterError);
      } else if (result != 0) {
        scanRun.ErrInKwParm = 1;
      }
      return result;
    case TK_DSPMOD: return HandleDSPMOD(parms);
    case TK_MSGCON: return MsgconParChk(parms);
    case TK_ALIAS: return AliasParChk(parms);
    case TK_CHKMSGID: return ChkmsgidParChk(parms);
    case TK_REF: return HandleRef(parms);
    case TK_HLPARA:
      setPrimarySize(k);
      entry->minParms = 1;
      entry->maxParms = 4;
      return HandleHLPARA(k, entry, column8, gScan.dspsizLineSaved ? &gScan.dspsizLine.record : nullptr);
    case TK_HLPRCD: return HandleHLPRCD(parms);
    case TK_HLPPNLGRP: return HandleHLPPNLGRP(parms);
    case TK_HLPSHELF: return HandleHLPSHELF(k, entry);
    case TK_HLPSCHIDX: return HandleHLPSCHIDX(parms);
    case TK_HLPDOC: return HandleHLPDOC(parms);
    case TK_HLPSEQ: return HandleHLPSEQ(parms);
    case TK_MSGID: return HandleMSGID(entry, parms);
    case TK_ERRMSGID: case TK_SFLMSGID: return HandleERRMSGIDorSFLMSGID(parms, entry);
    case TK_REFFLD:
      result = HandleReffld(parms, entry);
      // HandleSFLMSGKEYorSFLPGMQ itself blanks an R in the reference entry, so a field with one of
      // those keywords is not blamed here for lacking it.
      if (result == 0 && scanRun.CurFldPtr && scanRun.CurFldPtr->reference != 'R' &&
          !QueryKwd(scanRun.CurFldPtr->fieldKeywords, TK_SFLMSGKEY) &&
          !QueryKwd(scanRun.CurFldPtr->fieldKeywords, TK_SFLPGMQ)) {
        report(ddsmsg::kMsgDeleteNeedsReference, k->column, 1, k->linenum);
        scanRun.ErrInKwParm = 0;
        return -2;
      }
      return result;
    // Only a pre-check of 0 gets this far, so a keyword without a row is accepted and its
    // parameters are not read here.
    default: return result;
  }
}

}  // namespace dspscan

using namespace dspscan;

// The only nonzero result is kMsgWrongLevel. Refused conditioning is reported here, the keyword is
// flagged and its condition removed, and the result is still 0, so DispatchKeyword goes on to the
// parameters.
extern "C" unsigned KwdPreCheck(const void* entry, int mode, uint8_t condState) {
  if (!entry) return 0;
  uint16_t levels = 0;
  uint16_t attributes = 0;
  unsigned id = 0;
  if (mode == 0) {
    // The void pointer carries no type: mode must match the table the entry came from, or the
    // fields are read with the wrong layout.
    const auto* e = static_cast<const keyword_table*>(entry);
    levels = e->levels;
    attributes = e->options;
    id = e->token;
  } else {
    const auto* p = static_cast<const par_table*>(entry);
    levels = p->levels;
    attributes = p->options;
    id = p->token;
  }
  if (!(levels & levelMask(scanRun.SpecType))) {
    dropSource();
    return ddsmsg::kMsgWrongLevel;
  }
  ND_Keyword* k = scanRun.CurKeywd;
  if (mode != 0 || !k) return 0;
  if (condState == COND_INDICATORS) {
    if (!(attributes & KWO_OPTION_INDICATORS) || (id == TK_HLPTITLE && scanRun.SpecType == SPEC_FILE)) {
      report(ddsmsg::kMsgIndicatorsNotAllowed, k->column, 1, k->linenum);
      flagSoft(k);
      if (k->condKind == COND_INDICATORS && k->condition.ind) {
        // The list may be the one CurIndPtr still holds for the line. Then it must not be freed,
        // only marked as unassigned; a list that is the keyword's alone is freed here, because the
        // reset below drops the keyword's pointer to it.
        if (k->condition.ind == scanRun.CurIndPtr)
          scanRun.fIndsAssigned = 0;  // the next keyword of the line takes the list
        else
          nd_free(k->condition.ind);
      }
      k->condition.ind = nullptr;
      k->condKind = COND_NONE;
      dropSource();
    }
  } else if (condState == COND_DSPSIZ) {
    if (!(attributes & KWO_DSPSIZ_CONDITION)) {
      report(ddsmsg::kMsgNoDspsizCondition, kColCond, 8, k->linenum);
      flagSoft(k);
      if (k->condKind == COND_INDICATORS && k->condition.ind && k->condition.ind != scanRun.CurIndPtr)
        nd_free(k->condition.ind);
      k->condition.ind = nullptr;
      k->condKind = COND_NONE;
      dropSource();
    }
  }
  return 0;
}
