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
  return FilePtrDfsn && FilePtrDfsn->dspSizes[primaryIndex(FilePtrDfsn)].name[0] != 0;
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
  ND_Keyword* k = CurKeywd;
  if (!k) return;
  ErrInKwParm = 1;
  area.endedReported = true;
  unsigned long message = ddsmsg::kMsgKeywordIgnored;
  switch (k->token) {
    case TK_DFT:
    case TK_MSGCON:
    case TK_MSGID:
    case TK_REFFLD:
      if (CurFldPtr) flagSoft(CurFldPtr);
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
  ND_File* file = FilePtrDfsn;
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
  CurKeywd = k;
  if (!area.firstKeyword) area.firstKeyword = k;
  ParCnt = 0;
  area.keywordOnLine = true;
  area.nextLink = &k->next;
  area.endedReported = false;
  SetKwdParent(area.level, k);
  TakeComments(&k->kwdComments);
  k->column = static_cast<uint16_t>(start);
  ParmPos = start;
  k->token = id;
  ddstext::copyLineNumberText(k->linenum, LineNum);
  k->condKind = gScan.condState;
  if (gScan.condState == COND_DSPSIZ && !fileHasDisplaySize()) {
    k->condSizeName = area.lineCondition;
  } else if (CurIndPtr && gScan.condState != COND_DSPSIZ) {
    if (!fIndsAssigned) {
      k->condition.ind = CurIndPtr;
      fIndsAssigned = 1;
    } else {
      k->condition.ind = CopyInds(CurIndPtr);
    }
  }
  return k;
}

// A quoted literal in the keyword area: the text of a constant, kept as a
// DFT keyword.
void scanLiteral(Area& area, int start, bool ended) {
  const bool graphic = KeywdData[0] == 'G';
  const bool unterminated = LenKeywdData == 1 || KeywdData[LenKeywdData - 1] != '\'';
  if (unterminated && !ended) {
    // The parameter reader has reported the open literal (7508) itself.
    report(ddsmsg::kMsgKeywordIgnored, start, 1, LineNum, IString("DFT"));
    return;
  }
  // The table does not move: its entry is looked up once.
  static const keyword_table* const entry = Schkytab("DFT", keyword, KEYWORD_COUNT);
  if (!entry) return;
  ND_Keyword* k = createKeyword(area, entry->token, start);
  if (graphic && CurFldPtr) CurFldPtr->fldFlags2 |= FF2_GRAPHIC_LITERAL;
  if (ended) return;
  const unsigned allowed = KwdPreCheck(entry, 0, gScan.condState);
  if (allowed) {
    // A literal where no constant may stand is refused, not kept silently.
    report(allowed, start, 1, k->linenum);
    flagHard(k);
  } else {
    const unsigned rc = ParValidate(0, &k->firstParm, start, TK_DFT, graphic ? GRAPHIC_PAR : CHAR_PAR);
    if (rc) {
      report(rc, start, 1, LineNum);
      flagSoft(k);
    } else {
      k->nodeFlags &= static_cast<uint8_t>(~ND_IN_ERROR);
    }
  }
  if (SrIdx < kStatementEnd && at(TmpSrcRec, SrIdx) != ' ')
    report(ddsmsg::kMsgNoBlankAfterParen, SrIdx, 1, SrcPtr ? SrcPtr->lineNumber : LineNum);
}

// A keyword name and its parameter list.
void scanKeyword(Area& area, int start, bool& ended) {
  if (LenKeywdData > kMaxKeywordName) {
    report(ddsmsg::kMsgKeywordTooLong, start, 1, LineNum);
    return;
  }
  if (!CheckOpenBrace()) {
    ended = true;
    return;
  }
  const keyword_table* found = LenKeywdData > 0 ? Schkytab(KeywdData, keyword, KEYWORD_COUNT) : nullptr;
  int result = 0;
  keyword_table work{};
  keyword_table* entry = nullptr;
  if (!found) {
    if (!EndOfStatement) report(ddsmsg::kMsgNotAKeyword, start, 1, LineNum);
  } else {
    work = WorkingEntry(found);
    entry = &work;
    ND_Keyword* k = createKeyword(area, work.token, start);
    k->nameEntry = KeywordNameEntry(found);
    k->nodeFlags &= static_cast<uint8_t>(~ND_IN_ERROR);
    ErrInKwParm = 0;
    result = DispatchKeyword(entry, gScan.column8);
    switch (result) {
      case 0: k->nodeFlags &= static_cast<uint8_t>(~ND_IN_ERROR); break;
      case -2: flagSoft(k); break;
      case -1:
        flagHard(k);
        EndOfStatement = 1;
        break;
      case ddsmsg::kMsgWrongLevel:
        report(ddsmsg::kMsgWrongLevel, k->column, 1, k->linenum);
        flagHard(k);
        break;
      case ddsmsg::kMsgParameterMissing: case ddsmsg::kMsgMissingParenAfterText:
      case ddsmsg::kMsgListMissing: case ddsmsg::kMsgEmptyParameter:
      case ddsmsg::kMsgStatementEnded: case ddsmsg::kMsgParameterTooMany:
        if (k->token == TK_REFFLD && CurFldPtr) flagSoft(CurFldPtr);
        break;
      default:
        report(static_cast<unsigned long>(result), ParmPos, 1, LineNum);
        flagSoft(k);
        break;
    }
    if (ErrInKwParm && CurKeywd && !area.endedReported && result != static_cast<int>(ddsmsg::kMsgKeywordTwice))
      reportEndedKeyword(area);
  }
  if (EndOfStatement) ended = true;
  if (ended && CurKeywd && !area.endedReported) reportEndedKeyword(area);
  CleanupKwEntry(result, CurKeywd, entry);
  if (CurKeywd && CurKeywd->token == TK_TEXT) CleanupTEXT(CurRecPtr, CurFldPtr, CurKeywd);
  CheckKwdRecovery(CurKeywd, entry);
  if (entry) KeepKeywordLimits(work);
}

// The keywords of one line, from SrIdx on. True when the line's whole
// keyword area was found blank and nothing was read.
bool scanLineKeywords(Area& area) {
  bool read = false;
  while (SrcPtr && SrIdx < kStatementEnd && !blank(TmpSrcRec, SrIdx, kStatementEnd - SrIdx)) {
    read = true;
    CurKeywd = nullptr;
    OpenBracePresent = 0;
    int start = SrIdx;
    const int16_t before = SrIdx;
    const src_rec_info* beforeLine = SrcPtr;
    const int rc = GetKeyword(&start);
    bool ended = rc != 0;
    if (ended) {
      applyDspsizCondition(area);
      if (!SrcPtr) EndOfStatement = 1;
    }
    if (LenKeywdData > 0 && (KeywdData[0] == '\'' || (KeywdData[0] == 'G' && KeywdData[1] == '\''))) {
      scanLiteral(area, start, ended);
      if (ended && CurKeywd && !area.endedReported) {
        reportEndedKeyword(area);
        break;
      }
    } else if (!ended) {
      // A name that the statement reader could not finish has been
      // reported by it; no keyword is made of it.
      scanKeyword(area, start, ended);
    }
    if (ended || EndOfStatement) break;
    // Every pass must move on in the line.
    if (SrcPtr == beforeLine && SrIdx == before) ++SrIdx;
  }
  return !read && SrcPtr && SrIdx == kColKeywords;
}

// The conditioning of a line (columns 7-16). False when the area ends here.
bool takeConditioning(Area& area, bool& leaveIndicators) {
  const char* text = TmpSrcRec;
  if (at(text, kColCond) == '*') {
    gScan.condState = COND_DSPSIZ;
    char column8 = at(text, kColNot);
    if (column8 != 'N' && column8 != ' ') {
      report(ddsmsg::kMsgBadCharacter, kColNot, 8, SrcPtr->lineNumber);
      column8 = ' ';
    }
    gScan.column8 = column8;
    gScan.dspsizLine.save(SrcPtr);
    gScan.dspsizLineSaved = true;
    const char column7 = at(text, kColAndOr);
    if (column7 == 'A' || column7 == 'O')
      report(ddsmsg::kMsgAndOrWithDspsiz, kColAndOr, 1, SrcPtr->lineNumber);
    else if (column7 != ' ')
      report(ddsmsg::kMsgBadCharacter, kColAndOr, 1, SrcPtr->lineNumber);
    if (!fileHasDisplaySize()) {
      char name[ND_NAME_LEN] = {};
      conditionName(text, name);
      area.lineCondition = newCondition(SrcPtr->lineNumber, name, column8);
    }
  } else {
    char startLine[LINENUM_TEXT_SIZE] = {};
    ddstext::copyLineNumberText(startLine, SrcPtr->lineNumber);
    int error = 0;
    int more = 0;
    CurIndPtr = ScanInd(&SrcPtr, &error, &more);
    TmpSrcRec = SrcPtr ? SrcPtr->text : nullptr;
    fIndsAssigned = 0;
    if (CurIndPtr) gScan.condState = COND_INDICATORS;
    if (!SrcPtr) {
      if (gScan.condState == COND_INDICATORS) {
        const bool indara = FilePtrDfsn && (FilePtrDfsn->fileFlagsA & FFA_INDARA);
        report(indara ? ddsmsg::kMsgOrphanConditioningIndara : ddsmsg::kMsgOrphanConditioning, kColAndOr, 10,
               CurIndPtr->linenum);
      }
      return false;
    }
    ddstext::copyLineNumberText(LineNum, SrcPtr->lineNumber);
    // Indicators read for the statement that follows: it is no part of
    // this area (only when the indicators moved the reader on).
    if (CurIndPtr && !blank(TmpSrcRec, kColNameType, 28) &&
        std::strcmp(startLine, SrcPtr->lineNumber) != 0) {
      leaveIndicators = true;
      return false;
    }
  }
  SrIdx = kColKeywords;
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
  if (!SrcPtr) return false;
  if (SpecType == SPEC_FIELD2) return false;
  const char* text = TmpSrcRec;
  if (blank(text, kColNameType, 28)) return true;
  if (at(text, kColCond) == '*' && !isFieldLevel(SpecType) && blank(text, kColName, 10)) {
    if (at(text, kColReference) != ' ') report(ddsmsg::kMsgBadCharacter, kColReference, 1, SrcPtr->lineNumber);
    reportEntries(text, ddsmsg::kMsgEntryOnConditionedLine, kColLength, kColPos, SrcPtr->lineNumber);
    return true;
  }
  return false;
}

void ScanKeywordArea(SpecLevels level, ND_Keyword** head) {
  Area area;
  area.level = level;
  SpecType = level;
  TmpSrcRec = SrcPtr ? SrcPtr->text : nullptr;
  area.nextLink = head;
  while (*area.nextLink) area.nextLink = &(*area.nextLink)->next;
  area.lineStart = area.nextLink;
  bool conditioningTaken =
      level == SPEC_FILE || (level == SPEC_FIELD && CurFldPtr && (CurFldPtr->fldFlags & 0x01));
  ChrInStatementCnt = 0;
  EndOfStatement = 0;
  CurIndPtr = nullptr;
  fIndsAssigned = 0;
  gScan.condState = COND_NONE;
  bool leaveIndicators = false;

  while (SrcPtr) {
    SrIdx = kColKeywords;
    ddstext::copyLineNumberText(LineNum, SrcPtr->lineNumber);
    area.keywordOnLine = false;
    area.dspsizApplied = false;
    area.lineCondition = nullptr;
    if (conditioningTaken && !blank(TmpSrcRec, kColAndOr, 10)) {
      if (!takeConditioning(area, leaveIndicators)) break;
    }
    CurStatKwList = area.nextLink;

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
    if (!EndOfStatement && SrcPtr &&
        (ChrInStatementCnt || (!blankArea && !blank(TmpSrcRec, kColKeywords, kStatementEnd - kColKeywords)))) {
      if (SkipBlankSpace(1)) {
        if (SrcPtr) NextSourceStatement();
        break;
      }
    }
    // The next statement; after an area that ended early this is the line
    // that the statement reader gave back.
    if (SrcPtr) NextSourceStatement();
    EndOfStatement = 0;
    conditioningTaken = true;
    gScan.condState = COND_NONE;
    CurIndPtr = nullptr;
    fIndsAssigned = 0;
    area.lineStart = area.nextLink;
    if (!KeywordAreaContinues()) break;
  }
  finishKeywords(area);
  if (!leaveIndicators) CurIndPtr = nullptr;
}

}  // namespace dspscan
