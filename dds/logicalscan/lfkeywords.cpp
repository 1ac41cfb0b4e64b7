// The keyword area of logical-file statements: columns 45-80 of a statement
// and of the continuation statements that follow it. Each keyword becomes a
// keyword node, is checked against its level, and its parameters go to its
// handler; what the handler returns decides the keyword's state and message.
#include <cstring>

#include "dds/ddsverify/commonchecks.h"
#include "dds/ddsverify/indicators.h"
#include "dds/ddsverify/kwdhandlers.h"
#include "dds/ddsverify/scancore.h"
#include "dds/ddsverify/sourcereader.h"
#include "dds/logicalscan/lfscanner.h"

namespace lfscan {

namespace {

// Handler results that the area reports nowhere: the count check of the
// clean-up reports what is missing.
constexpr int kQuietResults[] = {7498, 7502, 7504, 7512, 7514, 7516};
constexpr unsigned kMsgWrongLevel = 7486;
constexpr unsigned kMsgKeywordTwice = 7492;
constexpr int kLongestName = 10;
// Most keywords one line can hold; a guard against a reader that stops moving.
constexpr int kMaxKeywordsPerLine = 80;
constexpr int kChainBound = 65535;

// State of one keyword area.
bool endedReported = false;     // the unended keyword was reported
uint8_t inputKind = 0;          // handed to the comparison handler

bool isQuiet(int result) {
  for (int r : kQuietResults)
    if (r == result) return true;
  return false;
}

bool restOfLineBlank() {
  if (!SrcPtr) return true;
  for (int i = SrIdx; i < KW_AREA_END; ++i)
    if (SrcPtr->text[i] != ' ') return false;
  return true;
}

// Where the reader stands; a keyword that leaves it unchanged has read
// nothing.
struct ReadPoint {
  int linesRead;
  int index;
  bool operator==(const ReadPoint& o) const { return linesRead == o.linesRead && index == o.index; }
};
ReadPoint readPoint() { return {ddsSource ? ddsSource->linesRead() : 0, SrIdx}; }

int runHandler(ND_Keyword* k, const keyword_table* e) {
  ND_Parm** parms = &k->firstParm;
  const auto token = static_cast<tokens>(e->token);
  switch (e->token) {
    case TK_LF_SST: return HandleSST(parms);
    case TK_LF_RENAME: return HandleRENAME(parms);
    case TK_LF_JREF: return HandleJREF(parms);
    case TK_LF_JOIN: return HandleJOIN(e, parms);
    case TK_LF_JFLD: return HandleJFLD(e, parms);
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
    case TK_LF_FORMAT: case TK_LF_TRNTBL: return HandleFORMATorTRNTBL(token);
    default: return 0;
  }
}

// Acts on the result of the level check or the handler.
void actOnResult(ND_Keyword* k, int result) {
  if (result == 0) {
    k->nodeFlags &= static_cast<uint8_t>(~ND_IN_ERROR);
  } else if (result == kReported) {
    if (k->token != TK_LF_UNKNOWN) setHardError(k);
  } else if (result == kReaderFailed) {
    setHardError(k);
    EndOfStatement = 1;
  } else if (isQuiet(result)) {
    if (k->token == TK_LF_FORMAT && CurRecPtr) setHardError(CurRecPtr);
    if (k->token == TK_LF_TRNTBL && CurFldPtr) setHardError(CurFldPtr);
  } else {
    setHardError(k);
    reportAtPosition(static_cast<unsigned>(result), ParmPos, LineNum);
  }
}

// Consumes the parameter list of a word that made no keyword node.
void skipParameterList() {
  if (!EndOfStatement && CheckOpenBrace() && OpenBracePresent) CleanupKwEntry(0, nullptr, nullptr);
}

enum class Next { Keyword, LeaveLine };

// One keyword of the line.
Next scanKeyword(SpecLevels level, ND_Keyword**& link, ND_Keyword*& first) {
  OpenBracePresent = 0;
  ParCnt = 0;
  ErrInKwParm = 0;
  CurKeywd = nullptr;
  endedReported = false;
  int position = -1;
  const int rc = GetKeyword(&position);
  if (rc && !SrcPtr) EndOfStatement = 1;
  const int start = position >= 0 ? position : SrIdx;
  if (LenKeywdData > kLongestName) {
    reportAtPosition(kMsgKeywordTooLong, start, LineNum);
    skipParameterList();
    return Next::Keyword;
  }
  if (EndOfStatement) {
    ErrInKwParm = 1;
    return Next::LeaveLine;
  }
  if (!CheckOpenBrace()) return Next::LeaveLine;
  const keyword_table* entry = LenKeywdData > 0 ? Schkytab(KeywdData, LF_keyword, kKeywordCount) : nullptr;
  if (!entry) {
    FilePtrDfsn->fileFlagsA |= FFA_SOURCE_DROPPED;
    reportAtPosition(kMsgNoKeyword, start, LineNum);
    if (OpenBracePresent) CleanupKwEntry(0, nullptr, nullptr);
    if (EndOfStatement) ErrInKwParm = 1;
    return Next::Keyword;
  }
  scan.entry = entry;
  auto* k = static_cast<ND_Keyword*>(newNode(sizeof(ND_Keyword), NT_KEYWORD));
  if (!k) return Next::LeaveLine;
  *link = k;
  CurKeywd = k;
  if (!first) first = k;
  link = &k->next;
  k->condKind = COND_NONE;
  k->condition.dsz = 0;
  SetKwdParent(level, k);
  TakeComments(&k->kwdComments);
  k->column = static_cast<uint16_t>(start);
  ParmPos = start;
  std::memcpy(k->linenum, LineNum, ND_LINENUM_LEN);
  k->linenum[ND_LINENUM_LEN - 1] = 0;
  k->nodeFlags &= static_cast<uint8_t>(~ND_IN_ERROR);
  k->token = entry->token;

  int result = static_cast<int>(CheckDBKeywordAllow(const_cast<keyword_table*>(entry), KEYWORD_TABLE_ENTRY, nullptr));
  if (entry == &UnknownKwEntry) {
    // A word that no logical-file keyword has: kept, in error, with its
    // parameters as written.
    reportAtPosition(kMsgNoKeyword, k->column, LineNum);
    result = KeyUNKNOWNParm(k, entry);
    if (result == 0) result = kReported;
    setSoftError(k);
    k->token = TK_LF_UNKNOWN;
  } else if (result == 0) {
    result = runHandler(k, entry);
  } else if (result == static_cast<int>(kMsgKeywordTwice)) {
    // The parameters are read all the same; the repeat is reported at the
    // keyword.
    runHandler(k, entry);
    std::memcpy(LineNum, k->linenum, sizeof(LineNum));
    ParmPos = k->column;
  }
  if (scan.stopped) return Next::LeaveLine;
  actOnResult(k, result);
  if (ErrInKwParm && !endedReported && result != static_cast<int>(kMsgKeywordTwice))
    ReportUnendedLogicalKeyword();

  if (EndOfStatement && !endedReported) {
    ErrInKwParm = 1;
    ReportUnendedLogicalKeyword();
  }
  CleanupKwEntry(0, k, entry);
  if (k->token == TK_LF_TEXT) CleanupTEXT(CurRecPtr, CurFldPtr, k);
  CheckKwdRecovery(k, entry);
  return Next::Keyword;
}

// The keywords of one line; false when the area ends abnormally.
void scanLine(SpecLevels level, ND_Keyword**& link, ND_Keyword*& first) {
  for (int n = 0; n < kMaxKeywordsPerLine && SrcPtr && SrIdx < KW_AREA_END && !restOfLineBlank(); ++n) {
    const ReadPoint before = readPoint();
    if (scanKeyword(level, link, first) == Next::LeaveLine) return;
    if (scan.stopped) return;
    if (readPoint() == before && !EndOfStatement) return;  // nothing was read
  }
}

// Splits every usable CHECK keyword of several values into one keyword per
// value.
void splitCheckKeywords(ND_Keyword* first) {
  int count = 0;
  for (ND_Keyword* k = first; k && count < kChainBound; k = k->next, ++count) {
    if (k->token != TK_LF_CHECK || (k->nodeFlags & ND_DROPPED)) continue;
    if ((k->nodeFlags & ND_IN_ERROR) && !(k->nodeFlags & ND_KEPT)) continue;
    SplitKwParm(k);
  }
}

}  // namespace

void ScanLogicalKeywordArea(SpecLevels level, ND_Keyword** head) {
  SpecType = level;
  TmpSrcRec = SrcPtr ? SrcPtr->text : nullptr;
  const int continuationFrom = level == SPEC_FILE ? 17 : 7;
  ChrInStatementCnt = 0;
  EndOfStatement = 0;
  inputKind = 0;
  ND_Keyword* first = nullptr;
  ND_Keyword** link = head;
  for (int n = 0; *link && n < kChainBound; ++n) link = &(*link)->next;
  bool endedEarly = false;
  while (SrcPtr && !scan.stopped) {
    SrIdx = KW_AREA_START;
    TmpSrcRec = SrcPtr->text;
    std::strncpy(LineNum, SrcPtr->lineNumber, LINENUM_TEXT_SIZE - 1);
    LineNum[LINENUM_TEXT_SIZE - 1] = 0;
    if (level == SPEC_FILE) checkConditioning();
    scanLine(level, link, first);
    if (scan.stopped) return;
    if (EndOfStatement) {
      endedEarly = true;
      break;
    }
    if (SrcPtr && (ChrInStatementCnt != 0 || !columnsBlank(45, 80)) && SkipBlankSpace(1)) {
      endedEarly = true;
      break;
    }
    // A following statement blank in the continuation columns carries more
    // keywords of the same area.
    if (!NextSourceStatement() || !columnsBlank(continuationFrom, 44)) break;
  }
  // A statement ended inside its keywords is done: the scan goes on with
  // the next statement.
  if (endedEarly && SrcPtr) NextSourceStatement();
  if (level == SPEC_FIELD) splitCheckKeywords(first);
}

void ReportUnendedLogicalKeyword() {
  ND_Keyword* k = CurKeywd;
  if (!k) return;
  if (k->token != TK_LF_UNKNOWN) setHardError(k);
  endedReported = true;
  const char* name = LogicalKeywordEntry(k->token)->name;
  switch (scan.entry ? scan.entry->token : k->token) {
    case TK_LF_ALIAS: case TK_LF_FLTPCN: case TK_LF_JFILE: case TK_LF_PFILE:
    case TK_LF_JFLD: case TK_LF_JOIN: case TK_LF_JDUPSEQ: case TK_LF_SST:
      if (!EndOfStatement) reportAt(kMsgKeywordInError, k->column + 1, 1, k->linenum, name);
      break;
    case TK_LF_TRNTBL:
      if (!EndOfStatement) reportAt(kMsgKeywordInError, k->column + 1, 1, k->linenum, name);
      if (CurFldPtr) setSoftError(CurFldPtr);
      break;
    default:
      reportAt(kMsgKeywordIgnored, k->column + 1, 1, k->linenum, name);
      if (k->token == TK_LF_FORMAT && CurRecPtr) setHardError(CurRecPtr);
      break;
  }
}

}  // namespace lfscan
