// The keyword area of logical-file statements: the compiler library's
// database keyword area with the logical-file keyword table and the handlers
// of its keywords.
#include "dds/ddsverify/scannerapi.h"
#include "dds/logicalscan/lfscanner.h"

namespace lfscan {

namespace {

// Outlives a single handler call; ScanLogicalKeywordArea clears it, so no value carries over from
// one statement's keyword area to the next.
uint8_t inputKind = 0;  // handed to the comparison handler

// Picks the handler by the table entry's token and passes its result back unchanged. Handlers
// given parms chain their parameter nodes straight onto the keyword; a keyword without a case here
// yields 0.
int runHandler(ND_Keyword* k, const keyword_table* e) {
  ND_Parm** parms = &k->firstParm;
  const auto token = static_cast<tokens>(e->token);
  switch (e->token) {
    case TK_LF_SST: return HandleSST(parms);
    case TK_LF_RENAME: return HandleRENAME(parms);
    case TK_LF_JREF: return HandleJREF(parms);
    case TK_LF_JOIN: return HandleJOIN(e, parms);
    case TK_LF_JFLD: return HandleJFLD(e, parms);
    // One handler serves both; the entry supplies the minimum and maximum number of files.
    case TK_LF_PFILE: case TK_LF_JFILE: return HandlePFILEorJFILE(e, parms);
    case TK_LF_JDUPSEQ: return HandleJDUPSEQ(parms);
    case TK_LF_CONCAT: return HandleCONCAT(e, parms);
    case TK_LF_CHKMSGID: return ChkmsgidParChk(parms);
    case TK_LF_COMP:
      return CompParmChk(e, parms, reinterpret_cast<kwd_intyp*>(&inputKind), CheckDBKeywordAllow);
    case TK_LF_COLHDG: return HandleColHdg(e, parms, token);
    case TK_LF_CHECK: case TK_LF_DATFMT: case TK_LF_DATSEP: case TK_LF_FLTPCN:
    case TK_LF_REFSHIFT: case TK_LF_TIMFMT: case TK_LF_TIMSEP: case TK_LF_UNIQUE:
      return DBKeySysPar(e, parms);
    case TK_LF_ALIAS: return AliasParChk(parms);
    case TK_LF_EDTCDE: return KeyMsgPar(parms, token);
    case TK_LF_EDTWRD: case TK_LF_TEXT: return Key1ParmLit(parms, token);
    case TK_LF_RANGE: return RangeParmChk(parms, e);
    case TK_LF_VALUES: return ValueParmChk(k, e);
    case TK_LF_ALTSEQ: case TK_LF_REFACCPTH: return HandleFileNm(parms, token);
    // This handler gets the token alone, with no slot for parameter nodes.
    case TK_LF_FORMAT: case TK_LF_TRNTBL: return HandleFORMATorTRNTBL(token);
    default: return 0;
  }
}

// FORMAT and TRNTBL without what they need leave their record or field
// unusable.
void onQuietResult(ND_Keyword* k) {
  if (k->token == TK_LF_FORMAT && scanRun.CurRecPtr) setHardError(scanRun.CurRecPtr);
  if (k->token == TK_LF_TRNTBL && scanRun.CurFldPtr) setHardError(scanRun.CurFldPtr);
}

// The entry may be null, in which case the node's own token selects the branch; the name in the
// message comes from the node's token either way. Columns are reported one higher than stored, so
// 44 becomes 45.
void reportUnended(ND_Keyword* k, const keyword_table* entry) {
  if (k->token != TK_LF_UNKNOWN) setHardError(k);
  const char* name = LogicalKeywordEntry(k->token)->name;
  switch (entry ? entry->token : k->token) {
    case TK_LF_ALIAS: case TK_LF_FLTPCN: case TK_LF_JFILE: case TK_LF_PFILE:
    case TK_LF_JFLD: case TK_LF_JOIN: case TK_LF_JDUPSEQ: case TK_LF_SST:
      // Silent once the statement has ended; the default branch reports regardless.
      if (!scanRun.EndOfStatement) reportAt(ddsmsg::kMsgKeywordInError, k->column + 1, 1, k->linenum, name);
      break;
    case TK_LF_TRNTBL:
      if (!scanRun.EndOfStatement) reportAt(ddsmsg::kMsgKeywordInError, k->column + 1, 1, k->linenum, name);
      // Set even when the message is held back, and softer than the hard error onQuietResult gives
      // the field.
      if (scanRun.CurFldPtr) setSoftError(scanRun.CurFldPtr);
      break;
    default:
      reportAt(ddsmsg::kMsgKeywordIgnored, k->column + 1, 1, k->linenum, name);
      if (k->token == TK_LF_FORMAT && scanRun.CurRecPtr) setHardError(scanRun.CurRecPtr);
      break;
  }
}

bool stopped() { return scan.stopped; }

// Initialised by position, so the order of tokens and callbacks must follow DbKeywordArea's
// members.
const DbKeywordArea kArea{LF_keyword, kKeywordCount, TK_LF_UNKNOWN, TK_LF_TEXT, TK_LF_CHECK,
                          runHandler, onQuietResult, reportUnended, newNode, stopped};

}  // namespace

void ScanLogicalKeywordArea(SpecLevels level, ND_Keyword** head) {
  // Must come before the scan, whose COMP handler receives this variable's address.
  inputKind = 0;
  ScanDbKeywordArea(kArea, level, head);
}

void ReportUnendedLogicalKeyword() { ReportUnendedDbKeyword(); }

}  // namespace lfscan
