// The keyword area of a display-file statement (columns 45-80) and its
// continuation lines: keyword nodes, the conditioning of each line
// (indicators or a display-size condition name), the literal text of
// constants, and how far the area reaches.
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenscan/displayscan.h"
#include "dds/screenscan/handlers.h"

namespace dspscan {
namespace {

constexpr int kMaxKeywordName = 10;

// What one call of the keyword-area scanner keeps.
struct Area {
  SpecLevels level = SPEC_FILE;
  ND_Keyword** nextLink = nullptr;    // where the next keyword goes
  ND_Keyword** lineStart = nullptr;   // where the current line's keywords begin
  ND_Keyword* firstKeyword = nullptr; // the first keyword made by this call
  bool keywordOnLine = false;
  bool endedReported = false;
  bool dspsizApplied = false;
  KwdDspsizCond* lineCondition = nullptr;  // built while the file has no display size
};

bool isFieldLevel(SpecLevels level) {
  return level == SPEC_FIELD || (level >= SPEC_FIELD_FIRST_EXTRA && level <= SPEC_FIELD_LAST);
}

bool fileHasDisplaySize() {
  return scanRun.FilePtrDfsn && scanRun.FilePtrDfsn->dspSizes[primaryIndex(scanRun.FilePtrDfsn)].name[0] != 0;
}

KwdDspsizCond* newCondition(const char* line, const char* name, char notFlag) {
  auto* condition = newNode<KwdDspsizCond>(NT_POSITION);
  copyLineNumber(condition->linenum, line);
  const size_t length = strnlen(name, ND_NAME_LEN - 1);
  std::memcpy(condition->condName, name, length);
  condition->condName[length] = 0;
  condition->notFlag = notFlag;
  return condition;
}

// The condition name of columns 9-16 as text.
void conditionName(const char* text, char* name) {
  int last = -1;
  for (int i = kColCond; i < kColCond + 8; ++i)
    if (at(text, i) != ' ') last = i;
  int n = 0;
  for (int i = kColCond; i <= last; ++i) name[n++] = at(text, i);
  name[n] = 0;
}

const char* keywordName(unsigned id) {
  return id >= 1 && id <= KEYWORD_COUNT ? keyword[id - 1].name : "";
}

// The keyword area or the statement ended inside the current keyword's
// parameters.
void reportEndedKeyword(Area& area) {
  ND_Keyword* k = scanRun.CurKeywd;
  if (!k) return;
  scanRun.ErrInKwParm = 1;
  area.endedReported = true;
  unsigned long message = ddsmsg::kMsgKeywordIgnored;
  switch (k->token) {
    case TK_DFT:
    case TK_MSGCON:
    case TK_MSGID:
    case TK_REFFLD:
      if (scanRun.CurFldPtr) flagSoft(scanRun.CurFldPtr);
      message = ddsmsg::kMsgKeywordInError;
      break;
    case TK_ALIAS: case TK_WINDOW: case TK_FLTPCN: case TK_HLPARA: case TK_HLPDOC:
    case TK_HLPPNLGRP: case TK_HLPRCD: case TK_IGCCNV: case TK_REF: case TK_SFLCTL:
    case TK_SFLPAG: case TK_SFLSIZ:
      message = ddsmsg::kMsgKeywordInError;
      break;
    case TK_DSPSIZ: message = ddsmsg::kMsgDspsizEnded; break;
    default: break;
  }
  if (message == ddsmsg::kMsgDspsizEnded)
    report(message, k->column, 1, k->linenum);
  else
    report(message, k->column, 1, k->linenum, IString(keywordName(k->token)));
  flagHard(k);
}

// Gives the current line's keywords their display-size index and condition
// records (condition state 2).
void applyDspsizConditionNow(Area& area) {
  ND_File* file = scanRun.FilePtrDfsn;
  if (!fileHasDisplaySize()) return;
  area.dspsizApplied = true;
  const SavedStatement& saved = gScan.dspsizLine;
  int index = primaryIndex(file);
  if (!MatchDspsizCondition(gScan.column8, saved.text, file, &index, saved.record.lineNumber, true, true)) {
    dropSource();
    for (ND_Keyword* k = *area.lineStart; k; k = k->next)
      if (k->condKind == COND_DSPSIZ) k->condKind = COND_NONE;
    gScan.condState = COND_NONE;
    return;
  }
  const bool primary = (index == primaryIndex(file)) != (gScan.column8 == 'N');
  const int selected = primary ? primaryIndex(file) : secondaryIndex(file);
  for (ND_Keyword* k = *area.lineStart; k; k = k->next) {
    // The slot of a list of indicators is never overwritten.
    if (k->condKind != COND_INDICATORS) k->condition.dsz = static_cast<uint16_t>(selected);
    k->condSizeName = newCondition(saved.record.lineNumber, file->dspSizes[selected].name, ' ');
  }
}

// Every line asks; few lines carry a display-size condition.
inline void applyDspsizCondition(Area& area) {
  if (gScan.condState == COND_DSPSIZ && !area.dspsizApplied) applyDspsizConditionNow(area);
}

ND_Keyword* createKeyword(Area& area, uint16_t id, int start) {
  auto* k = newNode<ND_Keyword>(NT_KEYWORD);
  *area.nextLink = k;
  scanRun.CurKeywd = k;
  if (!area.firstKeyword) area.firstKeyword = k;
  scanRun.ParCnt = 0;
  area.keywordOnLine = true;
  area.nextLink = &k->next;
  area.endedReported = false;
  SetKwdParent(area.level, k);
  TakeComments(&k->kwdComments);
  k->column = static_cast<uint16_t>(start);
  scanRun.ParmPos = start;
  k->token = id;
  ddstext::copyLineNumberText(k->linenum, scanRun.LineNum);
  k->condKind = gScan.condState;
  if (gScan.condState == COND_DSPSIZ && !fileHasDisplaySize()) {
    k->condSizeName = area.lineCondition;
  } else if (scanRun.CurIndPtr && gScan.condState != COND_DSPSIZ) {
    if (!scanRun.fIndsAssigned) {
      k->condition.ind = scanRun.CurIndPtr;
      scanRun.fIndsAssigned = 1;
    } else {
      k->condition.ind = CopyInds(scanRun.CurIndPtr);
    }
  }
  return k;
}

// A quoted literal in the keyword area: the text of a constant, kept as a
// DFT keyword.
void scanLiteral(Area& area, int start, bool ended) {
  const bool graphic = scanRun.KeywdData[0] == 'G';
  const bool unterminated = scanRun.LenKeywdData == 1 || scanRun.KeywdData[scanRun.LenKeywdData - 1] != '\'';
  if (unterminated && !ended) {
    report(ddsmsg::kMsgUnclosedLiteral, start, 1, scanRun.LineNum);
    report(ddsmsg::kMsgKeywordIgnored, start, 1, scanRun.LineNum, IString("DFT"));
    return;
  }
  // The table does not move: its entry is looked up once.
  static const keyword_table* const entry = Schkytab("DFT", keyword, KEYWORD_COUNT);
  if (!entry) return;
  ND_Keyword* k = createKeyword(area, entry->token, start);
  if (graphic && scanRun.CurFldPtr) scanRun.CurFldPtr->fldFlags2 |= FF2_GRAPHIC_LITERAL;
  if (ended) return;
  const unsigned allowed = KwdPreCheck(entry, 0, gScan.condState);
  if (allowed) {
    // A literal where no constant may stand is refused, not kept silently.
    report(allowed, start, 1, k->linenum);
    flagHard(k);
  } else {
    const unsigned rc = ParValidate(0, &k->firstParm, start, TK_DFT, graphic ? GRAPHIC_PAR : CHAR_PAR);
    if (rc) {
      report(rc, start, 1, scanRun.LineNum);
      flagSoft(k);
    } else {
      k->nodeFlags &= static_cast<uint8_t>(~ND_IN_ERROR);
    }
  }
  if (scanRun.SrIdx < kStatementEnd && at(scanRun.TmpSrcRec, scanRun.SrIdx) != ' ')
    report(ddsmsg::kMsgNoBlankAfterParen, scanRun.SrIdx, 1,
           scanRun.SrcPtr ? scanRun.SrcPtr->lineNumber : scanRun.LineNum);
}

// A keyword name and its parameter list.
void scanKeyword(Area& area, int start, bool& ended) {
  if (scanRun.LenKeywdData > kMaxKeywordName) {
    report(ddsmsg::kMsgKeywordTooLong, start, 1, scanRun.LineNum);
    return;
  }
  if (!CheckOpenBrace()) {
    ended = true;
    return;
  }
  const keyword_table* found = scanRun.LenKeywdData > 0 ? Schkytab(scanRun.KeywdData, keyword, KEYWORD_COUNT) : nullptr;
  int result = 0;
  keyword_table work{};
  keyword_table* entry = nullptr;
  if (!found) {
    if (!scanRun.EndOfStatement) report(ddsmsg::kMsgNotAKeyword, start, 1, scanRun.LineNum);
  } else {
    work = WorkingEntry(found);
    entry = &work;
    ND_Keyword* k = createKeyword(area, work.token, start);
    k->nameEntry = KeywordNameEntry(found);
    k->nodeFlags &= static_cast<uint8_t>(~ND_IN_ERROR);
    scanRun.ErrInKwParm = 0;
    result = DispatchKeyword(entry, gScan.column8);
    switch (result) {
      case 0: k->nodeFlags &= static_cast<uint8_t>(~ND_IN_ERROR); break;
      case -2: flagSoft(k); break;
      case -1:
        flagHard(k);
        scanRun.EndOfStatement = 1;
        break;
      case ddsmsg::kMsgWrongLevel:
        report(ddsmsg::kMsgWrongLevel, k->column, 1, k->linenum);
        flagHard(k);
        break;
      case ddsmsg::kMsgParameterMissing: case ddsmsg::kMsgMissingParenAfterText:
      case ddsmsg::kMsgListMissing: case ddsmsg::kMsgEmptyParameter:
      case ddsmsg::kMsgStatementEnded: case ddsmsg::kMsgParameterTooMany:
        if (k->token == TK_REFFLD && scanRun.CurFldPtr) flagSoft(scanRun.CurFldPtr);
        break;
      default:
        report(static_cast<unsigned long>(result), scanRun.ParmPos, 1, scanRun.LineNum);
        flagSoft(k);
        break;
    }
    if (scanRun.ErrInKwParm && scanRun.CurKeywd && !area.endedReported &&
        result != static_cast<int>(ddsmsg::kMsgKeywordTwice))
      reportEndedKeyword(area);
  }
  if (scanRun.EndOfStatement) ended = true;
  if (ended && scanRun.CurKeywd && !area.endedReported) reportEndedKeyword(area);
  CleanupKwEntry(result, scanRun.CurKeywd, entry);
  if (scanRun.CurKeywd && scanRun.CurKeywd->token == TK_TEXT)
    CleanupTEXT(scanRun.CurRecPtr, scanRun.CurFldPtr, scanRun.CurKeywd);
  CheckKwdRecovery(scanRun.CurKeywd, entry);
  if (entry) KeepKeywordLimits(work);
}

// The keywords of one line, from SrIdx on. True when the line's whole
// keyword area was found blank and nothing was read.
bool scanLineKeywords(Area& area) {
  bool read = false;
  while (scanRun.SrcPtr && scanRun.SrIdx < kStatementEnd &&
         !blank(scanRun.TmpSrcRec, scanRun.SrIdx, kStatementEnd - scanRun.SrIdx)) {
    read = true;
    scanRun.CurKeywd = nullptr;
    scanRun.OpenBracePresent = 0;
    int start = scanRun.SrIdx;
    const int16_t before = scanRun.SrIdx;
    const src_rec_info* beforeLine = scanRun.SrcPtr;
    const int rc = GetKeyword(&start);
    bool ended = rc != 0;
    if (ended) {
      applyDspsizCondition(area);
      if (!scanRun.SrcPtr) scanRun.EndOfStatement = 1;
    }
    if (scanRun.LenKeywdData > 0 &&
        (scanRun.KeywdData[0] == '\'' || (scanRun.KeywdData[0] == 'G' && scanRun.KeywdData[1] == '\''))) {
      scanLiteral(area, start, ended);
      if (ended && scanRun.CurKeywd && !area.endedReported) {
        reportEndedKeyword(area);
        break;
      }
    } else if (!ended) {
      // A name that the statement reader could not finish has been
      // reported by it; no keyword is made of it.
      scanKeyword(area, start, ended);
    }
    if (ended || scanRun.EndOfStatement) break;
    // Every pass must move on in the line.
    if (scanRun.SrcPtr == beforeLine && scanRun.SrIdx == before) ++scanRun.SrIdx;
  }
  return !read && scanRun.SrcPtr && scanRun.SrIdx == kColKeywords;
}

// The conditioning of a line (columns 7-16). False when the area ends here.
bool takeConditioning(Area& area, bool& leaveIndicators) {
  const char* text = scanRun.TmpSrcRec;
  if (at(text, kColCond) == '*') {
    gScan.condState = COND_DSPSIZ;
    char column8 = at(text, kColNot);
    if (column8 != 'N' && column8 != ' ') {
      report(ddsmsg::kMsgBadCharacter, kColNot, 8, scanRun.SrcPtr->lineNumber);
      column8 = ' ';
    }
    gScan.column8 = column8;
    gScan.dspsizLine.save(scanRun.SrcPtr);
    gScan.dspsizLineSaved = true;
    const char column7 = at(text, kColAndOr);
    if (column7 == 'A' || column7 == 'O')
      report(ddsmsg::kMsgAndOrWithDspsiz, kColAndOr, 1, scanRun.SrcPtr->lineNumber);
    else if (column7 != ' ')
      report(ddsmsg::kMsgBadCharacter, kColAndOr, 1, scanRun.SrcPtr->lineNumber);
    if (!fileHasDisplaySize()) {
      char name[ND_NAME_LEN] = {};
      conditionName(text, name);
      area.lineCondition = newCondition(scanRun.SrcPtr->lineNumber, name, column8);
    }
  } else {
    char startLine[LINENUM_TEXT_SIZE] = {};
    ddstext::copyLineNumberText(startLine, scanRun.SrcPtr->lineNumber);
    int error = 0;
    int more = 0;
    scanRun.CurIndPtr = ScanInd(&scanRun.SrcPtr, &error, &more);
    scanRun.TmpSrcRec = scanRun.SrcPtr ? scanRun.SrcPtr->text : nullptr;
    scanRun.fIndsAssigned = 0;
    if (scanRun.CurIndPtr) gScan.condState = COND_INDICATORS;
    if (!scanRun.SrcPtr) {
      if (gScan.condState == COND_INDICATORS) {
        const bool indara = scanRun.FilePtrDfsn && (scanRun.FilePtrDfsn->fileFlagsA & FFA_INDARA);
        report(indara ? ddsmsg::kMsgOrphanConditioningIndara : ddsmsg::kMsgOrphanConditioning, kColAndOr, 10,
               scanRun.CurIndPtr->linenum);
      }
      return false;
    }
    ddstext::copyLineNumberText(scanRun.LineNum, scanRun.SrcPtr->lineNumber);
    // Indicators that belonged to nothing were dropped and the reader moved
    // on to a new field or constant statement: the area ends before it.
    if (more && !blank(scanRun.TmpSrcRec, kColNameType, 28)) return false;
    // Indicators read for the statement that follows: it is no part of
    // this area (only when the indicators moved the reader on).
    if (scanRun.CurIndPtr && !blank(scanRun.TmpSrcRec, kColNameType, 28) &&
        std::strcmp(startLine, scanRun.SrcPtr->lineNumber) != 0) {
      leaveIndicators = true;
      return false;
    }
  }
  scanRun.SrIdx = kColKeywords;
  return true;
}

// Keywords below the help level: CHECK and DSPATR with several values are
// split into one keyword each, LOWER becomes CHECK(LC).
void finishKeywords(const Area& area) {
  if (area.level >= SPEC_HELP) return;
  for (ND_Keyword* k = area.firstKeyword; k; k = k->next) {
    if (k->nodeFlags & ND_DROPPED) continue;
    if ((k->nodeFlags & ND_IN_ERROR) && !(k->nodeFlags & ND_KEPT)) continue;
    if (k->token == TK_CHECK || k->token == TK_DSPATR) {
      SplitKwParm(k);
    } else if (k->token == TK_LOWER) {
      auto* parm = newNode<ND_Parm>(NT_PARM);
      parm->parmType = PAR_SPECIAL_VALUE;
      parm->parmForm = NAME_PAR;
      parm->parmValue.token = TK_VAL_LC;
      parm->column = k->column;
      ddstext::copyLineNumberText(parm->linenum, k->linenum);
      k->token = TK_CHECK;
      k->firstParm = parm;
    }
  }
}

}  // namespace

bool KeywordAreaContinues() {
  if (!scanRun.SrcPtr) return false;
  if (scanRun.SpecType == SPEC_FIELD2) return false;
  const char* text = scanRun.TmpSrcRec;
  if (blank(text, kColNameType, 28)) return true;
  if (at(text, kColCond) == '*' && !isFieldLevel(scanRun.SpecType) && blank(text, kColName, 10)) {
    if (at(text, kColReference) != ' ') report(ddsmsg::kMsgBadCharacter, kColReference, 1, scanRun.SrcPtr->lineNumber);
    reportEntries(text, ddsmsg::kMsgEntryOnConditionedLine, kColLength, kColPos, scanRun.SrcPtr->lineNumber);
    return true;
  }
  return false;
}

void ScanKeywordArea(SpecLevels level, ND_Keyword** head) {
  Area area;
  area.level = level;
  scanRun.SpecType = level;
  scanRun.TmpSrcRec = scanRun.SrcPtr ? scanRun.SrcPtr->text : nullptr;
  area.nextLink = head;
  while (*area.nextLink) area.nextLink = &(*area.nextLink)->next;
  area.lineStart = area.nextLink;
  bool conditioningTaken =
      level == SPEC_FILE || (level == SPEC_FIELD && scanRun.CurFldPtr && (scanRun.CurFldPtr->fldFlags & 0x01));
  scanRun.ChrInStatementCnt = 0;
  scanRun.EndOfStatement = 0;
  scanRun.CurIndPtr = nullptr;
  scanRun.fIndsAssigned = 0;
  gScan.condState = COND_NONE;
  bool leaveIndicators = false;

  while (scanRun.SrcPtr) {
    scanRun.SrIdx = kColKeywords;
    ddstext::copyLineNumberText(scanRun.LineNum, scanRun.SrcPtr->lineNumber);
    area.keywordOnLine = false;
    area.dspsizApplied = false;
    area.lineCondition = nullptr;
    if (conditioningTaken && !blank(scanRun.TmpSrcRec, kColAndOr, 10)) {
      if (!takeConditioning(area, leaveIndicators)) break;
    }
    scanRun.CurStatKwList = area.nextLink;

    const bool blankArea = scanLineKeywords(area);

    applyDspsizCondition(area);
    if (gScan.condState != COND_NONE) {
      bool conditioned = false;
      for (ND_Keyword* k = *area.lineStart; k; k = k->next)
        if (!(k->nodeFlags & (ND_IN_ERROR | ND_DROPPED)) && k->condKind != COND_NONE) conditioned = true;
      if (!conditioned) {
        if (gScan.condState == COND_DSPSIZ && !area.keywordOnLine)
          report(ddsmsg::kMsgDspsizWithoutKeyword, kColCond, 8, gScan.dspsizLine.record.lineNumber);
        gScan.condState = COND_NONE;
      }
    }
    // A blank area stays blank: the display-size condition reads no line.
    if (!scanRun.EndOfStatement && scanRun.SrcPtr &&
        (scanRun.ChrInStatementCnt ||
         (!blankArea && !blank(scanRun.TmpSrcRec, kColKeywords, kStatementEnd - kColKeywords)))) {
      if (SkipBlankSpace(1)) {
        if (scanRun.SrcPtr) NextSourceStatement();
        break;
      }
    }
    // The next statement; after an area that ended early this is the line
    // that the statement reader gave back.
    if (scanRun.SrcPtr) NextSourceStatement();
    scanRun.EndOfStatement = 0;
    conditioningTaken = true;
    gScan.condState = COND_NONE;
    scanRun.CurIndPtr = nullptr;
    scanRun.fIndsAssigned = 0;
    area.lineStart = area.nextLink;
    if (!KeywordAreaContinues()) break;
  }
  finishKeywords(area);
  if (!leaveIndicators) scanRun.CurIndPtr = nullptr;
}

}  // namespace dspscan
