// The keyword-area scanner of the printer-file scanner: the keywords of
// columns 45-80 of a statement and of the keyword statements that follow
// it, with their option indicators, become keyword nodes; each keyword is
// checked for its level, indicators, field kind and usage and handed to its
// parameter handler, whose result decides the messages and node flags.
#include <cstring>
#include <string>

#include "dds/ddsverify/scannerapi.h"
#include "dds/printscan/prtscanner.h"

using prtscan::blankColumns;
using prtscan::column;
using prtscan::fileHasIndara;
using prtscan::flagHard;
using prtscan::flagKept;
using prtscan::keywordArea;
using prtscan::reportAt;
using prtscan::statementText;

using namespace prtscan::columns;

namespace {

// The keyword being scanned.
struct CurrentKeyword {
  bool done = false;               // its end-of-statement error marking ran
  bool indicatorsDropped = false;  // the usage check refused its indicators
};
// State of one keyword at a time, reset when buildKeyword makes the next node.
CurrentKeyword current;

void markFileNotTaken() {
  if (scanRun.FilePtrDfsn) scanRun.FilePtrDfsn->fileFlagsA |= FFA_SOURCE_DROPPED;
}

void clearStatus(ND_Keyword* k, uint8_t bits) { k->kwdStatus &= static_cast<uint8_t>(~bits); }

// Option indicators that condition nothing.
void reportUnusedIndicators() {
  // The message carries the line number of the indicators, since the scanner may be on a later
  // statement by now.
  reportAt(fileHasIndara() ? ddsmsg::kMsgOrphanConditioningIndara : ddsmsg::kMsgOrphanConditioning, kConditioningAt,
           kConditioningWidth, scanRun.CurIndPtr ? scanRun.CurIndPtr->linenum : "");
}

// The rules of a keyword or value that the usage check reads.
struct UsageRules {
  // The four columns that keyword and value tables have in common, so that both forms of
  // ChkPrtKwdUsage can share one check.
  uint16_t levels;
  uint16_t options;
  uint8_t fieldKinds;
  uint8_t usages;
};

// Returns 0 or the number of a message. It checks the level first, then the indicators, then the
// field; misplaced indicators are reported here and do not make the result nonzero.
unsigned checkUsage(const UsageRules& rules, int conditioned) {
  uint16_t levelBit = 0;
  switch (keywordArea.level) {
    case SPEC_FILE: levelBit = LVL_PRT_FILE; break;
    case SPEC_RECORD: levelBit = LVL_PRT_RECORD; break;
    case SPEC_FIELD: levelBit = LVL_PRT_FIELD; break;
    default: break;
  }
  // Another level leaves the bit at 0, so the test fails and the keyword is refused.
  if (!(rules.levels & levelBit)) return ddsmsg::kMsgWrongLevel;

  ND_Keyword* k = scanRun.CurKeywd;
  if (conditioned == 1 && !(rules.options & KWO_OPTION_INDICATORS) && k) {
    reportAt(ddsmsg::kMsgIndicatorsNotAllowed, k->column, 1, k->linenum);
    flagKept(k);
    if (k->condKind == COND_INDICATORS && k->condition.ind) {
      // The node may hold the scanner's own indicator list or a copy. The original goes back to
      // the scanner, so the next keyword can take it; a copy belongs to this node and is freed.
      // Freeing the original would leave CurIndPtr dangling.
      if (k->condition.ind == scanRun.CurIndPtr)
        scanRun.fIndsAssigned = 0;
      else
        nd_free(k->condition.ind);
    }
    k->condition.ind = nullptr;
    k->condKind = COND_NONE;
    // Keeps the later steps from clearing the node's error flag, although the usage check itself
    // may return 0.
    current.indicatorsDropped = true;
    markFileNotTaken();
  }

  const ND_Field* field = scanRun.CurFldPtr;
  if (!field) return 0;
  // A constant is judged by the field kind alone; the usage column plays no part.
  if (field->constMarks & FMK_CONSTANT) return (rules.fieldKinds & KFK_CONSTANT) ? 0 : ddsmsg::kMsgUsageNotAllowed;
  const bool isDft = k && k->token == TK_PRTF_DFT;
  if (!isDft && !(rules.fieldKinds & KFK_NAMED)) return ddsmsg::kMsgTypeNotAllowed;
  // Usage O is content with either usage bit, P accepts every keyword that got this far, and
  // anything else, blank included, needs the bit for blank.
  switch (field->fieldUse) {
    case 'O': return (rules.usages & (KU_BLANK | KU_OUTPUT)) ? 0 : ddsmsg::kMsgUsageNotAllowed;
    case 'P': return 0;
    default: return (rules.usages & KU_BLANK) ? 0 : ddsmsg::kMsgUsageNotAllowed;
  }
}

// The name a message gives a keyword: an unknown keyword keeps the name it
// was written with as its first parameter.
IString keywordName(const ND_Keyword* k) {
  if (k->token == TK_PRTF_UNKNOWN && k->firstParm && k->firstParm->parmValue.text)
    return IString(k->firstParm->parmValue.text);
  // The name is looked up by token, so a name missing from the table gives an empty text.
  const keyword_table* e = prtscan::prtKeywordEntry(k->token);
  return IString(e ? e->name : "");
}

// Creates the keyword node at the end of the chain and makes it current.
ND_Keyword* buildKeyword(ND_Keyword**& chain, const keyword_table* entry, int position) {
  auto* k = static_cast<ND_Keyword*>(prtscan::newNode(sizeof(ND_Keyword), NT_KEYWORD));
  *chain = k;
  // The caller's link moves to the end of the new node, so keywords keep their source order.
  chain = &k->next;
  scanRun.CurKeywd = k;
  scanRun.ParCnt = 0;
  current = CurrentKeyword{};
  SetKwdParent(keywordArea.level, k);
  // The pending comments pass to this keyword. The chain end must then point at the emptied head
  // again, or the next comment would be hung on this keyword's list.
  k->kwdComments = scanRun.CurCmt;
  scanRun.CurCmt = nullptr;
  scanRun.CurCmtChain = &scanRun.CurCmt;
  k->token = entry->token;
  k->nameEntry = KeywordNameEntry(entry);
  k->column = static_cast<uint16_t>(position);
  scanRun.ParmPos = position;
  prtscan::copyLineNumber(k->linenum, scanRun.LineNum);
  k->condKind = static_cast<uint8_t>(keywordArea.conditioned);
  if (scanRun.CurIndPtr) {
    // The first keyword behind the indicators takes the list itself and later ones take copies, so
    // each node has a list of its own. With three keywords that is one original and two copies.
    k->condition.ind = scanRun.fIndsAssigned ? CopyInds(scanRun.CurIndPtr) : scanRun.CurIndPtr;
    scanRun.fIndsAssigned = 1;
  }
  return k;
}

bool isLiteralStart() {
  if (scanRun.LenKeywdData == 0) return false;
  if (scanRun.KeywdData[0] == '\'') return true;
  // An X or G starts a literal only with an apostrophe directly behind it; otherwise it is the
  // first letter of a keyword.
  return (scanRun.KeywdData[0] == 'X' || scanRun.KeywdData[0] == 'G') && scanRun.LenKeywdData > 1 &&
         scanRun.KeywdData[1] == '\'';
}

// A literal in the keyword area is the value of an implicit DFT keyword.
// Returns false when the keyword loop has to end.
bool takeLiteral(ND_Keyword**& chain, int position, bool parametersDone, bool& keywordTaken) {
  // The table does not move: its entry is looked up once.
  static const keyword_table* const entry = Schkytab("DFT", TF_keyword, TF_KEYWORD_COUNT);
  ND_Keyword* k = buildKeyword(chain, entry, position);
  // The constant remembers it was written as a graphic literal.
  if (scanRun.KeywdData[0] == 'G' && scanRun.CurFldPtr) scanRun.CurFldPtr->fldFlags2 |= FF2_GRAPHIC_LITERAL;
  if (!parametersDone) {
    int result = static_cast<int>(checkUsage(
        {entry->levels, entry->options, entry->fieldKinds, entry->usages}, keywordArea.conditioned));
    if (result == 0) {
      par_type kind = 6;
      ParmType syntax = scanRun.ParType;
      // The prefix letter decides before the type found by the reader; the reader's type counts
      // only for a literal without X or G.
      if (scanRun.KeywdData[0] == 'G') {
        kind = 0;
        syntax = GRAPHIC_PAR;
      } else if (scanRun.KeywdData[0] == 'X') {
        kind = 0;
        syntax = HEX_PAR;
      } else if (scanRun.ParType == MIXED_PAR) {
        kind = 8;
      } else if (scanRun.ParType == GRAPHIC_PAR) {
        kind = 9;
      } else if (scanRun.ParType == DBCS_PAR) {
        kind = 7;
      }
      result = static_cast<int>(ParValidate(kind, &k->firstParm, position, TK_PRTF_DFT, syntax));
      // The literal is the one parameter of the implied keyword and is counted as if it had been
      // written in parentheses.
      if (result == 0 && k->firstParm) scanRun.ParCnt = 1;
    }
    if (result == 0) {
      keywordTaken = true;
      // The literal also counts as taken when its indicators were refused, but then the error flag
      // stays.
      if (!current.indicatorsDropped) k->nodeFlags &= static_cast<uint8_t>(~ND_IN_ERROR);
    } else if (result != -2) {
      reportAt(static_cast<unsigned long>(result), position, 1, scanRun.LineNum);
      k->nodeFlags |= ND_IN_ERROR;
    }
  }
  // The literal must be followed by a blank, unless it ends with the keyword area.
  if (scanRun.SrIdx < KW_AREA_END && column(scanRun.TmpSrcRec, scanRun.SrIdx) != ' ')
    reportAt(ddsmsg::kMsgNoBlankAfterParen, scanRun.SrIdx, 1);
  // The statement ended within the literal: its error is marked once and the keyword loop stops.
  if (scanRun.EndOfStatement && !current.done) {
    FlagPrtKwdParmError(&current.done);
    return false;
  }
  return true;
}

// The keyword becomes the file's, record's or field's SKIPA, SKIPB, SPACEA
// or SPACEB.
void attachSpacing(ND_Keyword* k) {
  const SpecLevels level = keywordArea.level;
  const bool before = k->token == TK_PRTF_SKIPB || k->token == TK_PRTF_SPACEB;
  const bool skip = k->token == TK_PRTF_SKIPA || k->token == TK_PRTF_SKIPB;
  ND_Keyword** target = nullptr;
  // At file level there are places for the two skip keywords only, so a spacing keyword has no
  // target there.
  if (level == SPEC_FILE && scanRun.FilePtrDfsn && skip) {
    target = before ? &scanRun.FilePtrDfsn->skipB : &scanRun.FilePtrDfsn->skipA;
  } else if (level == SPEC_RECORD && scanRun.CurRecPtr) {
    target = skip ? (before ? &scanRun.CurRecPtr->recSkipBefore : &scanRun.CurRecPtr->recSkipAfter)
                  : (before ? &scanRun.CurRecPtr->recSpaceBefore : &scanRun.CurRecPtr->recSpaceAfter);
  } else if (level == SPEC_FIELD && scanRun.CurFldPtr) {
    target = skip ? (before ? &scanRun.CurFldPtr->skipB : &scanRun.CurFldPtr->skipA)
                  : (before ? &scanRun.CurFldPtr->spaceB : &scanRun.CurFldPtr->spaceA);
  }
  // This is a second pointer to a node that stays in its keyword chain. A later keyword of the
  // same kind replaces the pointer, not the node.
  if (target) *target = k;
}

// Keywords of other printer devices: their parameters are kept as written
// and the keyword is kept as an unknown one.
bool isKeptAsUnknown(unsigned token) {
  switch (token) {
    case TK_PRTF_BOX:
    case TK_PRTF_CDEFNT:
    case TK_PRTF_FNTCHRSET:
    case TK_PRTF_GDF:
    case TK_PRTF_IGCCDEFNT:
    case TK_PRTF_LINE:
    case TK_PRTF_OVERLAY:
    case TK_PRTF_PAGSEG:
    case TK_PRTF_POSITION: return true;
    default: return false;
  }
}

// Runs the parameter handling of the keyword; `result` is the usage check's
// result and becomes the handler's.
int handleParameters(ND_Keyword* k, const keyword_table* entry, keyword_table* ownEntry, int result) {
  // Returns 0, -1, -2 or a message number for handleResult. If the usage check failed, most
  // keywords pass its result through without running their handler.
  ND_Parm** parms = &k->firstParm;
  const int cond = keywordArea.conditioned;
  const tokens id = static_cast<tokens>(k->token);
  const bool first = result == 0;  // a first-check handler runs only then
  auto failed = [](int rc) { return rc != 0; };

  if (entry == &UnknownKwEntry) {
    reportAt(ddsmsg::kMsgNotAKeyword, k->column, 1, k->linenum);
    markFileNotTaken();
    const int rc = KeyUNKNOWNParm(k, entry);
    k->token = TK_PRTF_UNKNOWN;
    // The unknown name is already reported, so even well-formed parameters end as -2, an error
    // without a further message.
    return rc == 0 ? -2 : rc;
  }
  // The usage result is not looked at for these keywords. The token changes after the parameters
  // are read, and from then on the keyword is treated as an unknown one.
  if (isKeptAsUnknown(id)) {
    const int rc = KeyUNKNOWNParm(k, entry);
    k->token = TK_PRTF_UNKNOWN;
    return rc;
  }
  switch (id) {
    case TK_PRTF_ALIAS: return first ? AliasParChk(parms) : result;
    case TK_PRTF_BARCODE: return first ? HandlePrtBARCODE(entry, parms) : result;
    case TK_PRTF_CHRSIZ:
      if (!first) return result;
      // Changes the scanner's copy of the entry, not the shared table. The clean-up gets the same
      // copy and so works with a minimum of 2.
      ownEntry->minParms = 2;
      result = HandlePrtCHRSIZ(ownEntry, parms);
      if (failed(result)) k->kwdStatus |= KS_CHECKABLE;
      return result;
    case TK_PRTF_COLOR:
      if (!first) return result;
      result = HandlePrtTableParm(entry, parms, id, cond);
      if (result == 0 && k->firstParm && k->firstParm->parmValue.token == TK_VAL_WHT) {
        scanRun.ErrInKwParm = 1;
        // Moves the report position to the colour value, because handleResult reports at ParmPos.
        scanRun.ParmPos = k->firstParm->column;
        result = static_cast<int>(ddsmsg::kMsgColorWhiteOnPrinter);
      }
      if (failed(result)) {
        flagHard(k);
        k->kwdStatus |= KS_CHECKABLE;
      }
      return result;
    case TK_PRTF_CPI:
    case TK_PRTF_LPI:
    case TK_PRTF_PAGRTT:
    case TK_PRTF_TXTRTT:
      if (!first) return result;
      result = HandlePrtNumParm(entry, parms, id);
      if (failed(result)) k->kwdStatus |= KS_CHECKABLE;
      return result;
    case TK_PRTF_DATE:
    case TK_PRTF_DATFMT:
    case TK_PRTF_DATSEP:
    case TK_PRTF_FLTPCN:
    case TK_PRTF_PRTQLTY:
    case TK_PRTF_TIMFMT:
    case TK_PRTF_TIMSEP: return first ? HandlePrtTableParm(entry, parms, id, cond) : result;
    case TK_PRTF_DFNCHR:
      if (!first) return result;
      result = HandlePrtDFNCHR(entry, parms);
      if (failed(result)) {
        k->kwdStatus |= KS_CHECKABLE;
        flagKept(k);
        ND_Parm* p = k->firstParm;
        // The first parameter left after the handler's clean-up is marked in error but kept.
        if (p && !(p->nodeFlags & ND_IN_ERROR)) p->nodeFlags |= ND_IN_ERROR | ND_KEPT;
      }
      return result;
    case TK_PRTF_DFNLIN: return first ? HandlePrtDFNLIN(entry, parms) : result;
    case TK_PRTF_DFT:
      if (!first) return result;
      result = HandlePrtDFT(entry, parms);
      if (failed(result)) {
        // Counts the parameters as complete. A message number is then reported here at the
        // keyword's own column and turned into -2, which keeps handleResult from reporting it
        // again.
        scanRun.ParCnt = entry->minParms;
        if (result > 0) {
          reportAt(static_cast<unsigned long>(result), k->column, 1, k->linenum);
          result = -2;
        }
      }
      return result;
    case TK_PRTF_DLTEDT:
      if (!first || !scanRun.CurFldPtr) return result;
      if (scanRun.CurFldPtr->fieldShiftChar == 'O' || scanRun.CurFldPtr->fieldShiftChar == 'G')
        return static_cast<int>(ddsmsg::kMsgTypeNotAllowed);
      // DLTEDT is accepted for a constant or for a field with R in the reference column.
      if (!(scanRun.CurFldPtr->constMarks & FMK_CONSTANT) && scanRun.CurFldPtr->reference != 'R')
        return static_cast<int>(ddsmsg::kMsgDeleteNeedsReference);
      return 0;
    case TK_PRTF_DRAWER: return first ? HandlePrtDRAWER(entry, parms, cond) : result;
    case TK_PRTF_EDTCDE: return first ? KeyMsgPar(parms, id) : result;
    case TK_PRTF_EDTWRD:
    case TK_PRTF_TEXT: return first ? Key1ParmLit(parms, id) : result;
    case TK_PRTF_FONT: return first ? HandlePrtFONT(entry, parms, cond) : result;
    case TK_PRTF_INDARA:
      if (first && scanRun.FilePtrDfsn) scanRun.FilePtrDfsn->fileFlagsA |= FFA_INDARA;
      return result;
    case TK_PRTF_INDTXT: return first ? Key2Parm(entry, parms) : result;
    case TK_PRTF_MSGCON: return first ? MsgconParChk(parms) : result;
    case TK_PRTF_PAGNBR:
    case TK_PRTF_TIME:
      // These keywords take no parameters, so an opening parenthesis is already one too many.
      return first && scanRun.OpenBracePresent ? static_cast<int>(ddsmsg::kMsgParameterTooMany) : result;
    case TK_PRTF_REF: return first ? HandleRef(parms) : result;
    case TK_PRTF_REFFLD:
      if (!first) return result;
      result = HandleReffld(parms, entry);
      if (result == 0 && scanRun.CurFldPtr && scanRun.CurFldPtr->reference != 'R') {
        reportAt(ddsmsg::kMsgDeleteNeedsReference, k->column, 1, k->linenum);
        // The parameters are fine and the message about the missing reference is out. Clearing
        // this flag and returning -2 keep handleResult from adding a second message.
        scanRun.ErrInKwParm = 0;
        result = -2;
      }
      return result;
    case TK_PRTF_SKIPA:
    case TK_PRTF_SKIPB:
    case TK_PRTF_SPACEA:
    case TK_PRTF_SPACEB:
      if (!first) return result;
      result = HandlePrtNumParm(entry, parms, id);
      if (result == 0) attachSpacing(k);
      return result;
    case TK_PRTF_TRNSPY:
      if (failed(result)) k->kwdStatus |= KS_CHECKABLE;
      return result;
    default: return result;
  }
}

// Maps the handler's result to messages and flags.
void handleResult(ND_Keyword* k, int result) {
  switch (result) {
    case 0:
      if (!current.indicatorsDropped) k->nodeFlags &= static_cast<uint8_t>(~ND_IN_ERROR);
      break;
    case -2: k->nodeFlags |= ND_IN_ERROR; break;
    case -1:
      k->nodeFlags |= ND_IN_ERROR;
      // After a failed read the rest of the statement is given up; scanKeyword then runs the error
      // marking if it has not run yet.
      scanRun.EndOfStatement = 1;
      break;
    case ddsmsg::kMsgParameterMissing:
    case ddsmsg::kMsgMissingParenAfterText:
    case ddsmsg::kMsgListMissing:
    case ddsmsg::kMsgEmptyParameter:
    case ddsmsg::kMsgStatementEnded:
    case ddsmsg::kMsgParameterTooMany:
      // The keyword's clean-up reports what the parameter list lacks.
      if (k->token == TK_PRTF_REFFLD && scanRun.CurFldPtr) scanRun.CurFldPtr->nodeFlags |= ND_IN_ERROR;
      clearStatus(k, KS_CHECKABLE);
      flagKept(k);
      break;
    default:
      // ParmPos starts at the keyword and may be moved by the handlers, so the message can point
      // at a single parameter.
      reportAt(static_cast<unsigned long>(result), scanRun.ParmPos, 1, scanRun.LineNum);
      switch (result) {
        case ddsmsg::kMsgKeywordTwice:
          flagKept(k);
          clearStatus(k, KS_CHECKABLE);
          break;
        case ddsmsg::kMsgWrongLevel:
        case ddsmsg::kMsgValueNotAllowed:
        case ddsmsg::kMsgWrongValueKind:
        case ddsmsg::kMsgNumberRange: flagKept(k); break;
        case ddsmsg::kMsgUsageNotAllowed:
        case ddsmsg::kMsgTypeNotAllowed:
          if (k->token == TK_PRTF_DATE || k->token == TK_PRTF_TIME || k->token == TK_PRTF_PAGNBR)
            flagHard(k);
          else
            flagKept(k);
          break;
        default: flagHard(k); break;
      }
      break;
  }
  // A handler can set ErrInKwParm along with any result. The marking runs once per keyword, and a
  // repeated keyword is left out because its own message has been given.
  if (scanRun.ErrInKwParm && !current.done && result != static_cast<int>(ddsmsg::kMsgKeywordTwice))
    FlagPrtKwdParmError(&current.done);
}

// One keyword of the keyword area. Returns false when the keyword loop has
// to end.
bool scanKeyword(ND_Keyword**& chain, bool& keywordTaken) {
  // Reads one word, builds its node and passes it through the usage check, the parameter handler,
  // the result mapping and the clean-up, in that order, since each step uses what the one before
  // left in the node or in scanRun.
  int position = scanRun.SrIdx;
  scanRun.OpenBracePresent = 0;
  scanRun.ErrInKwParm = 0;
  const bool parametersDone = GetKeyword(&position) != 0;
  // Without this, an unknown word would be cleaned up on the node of the keyword before it.
  scanRun.CurKeywd = nullptr;

  if (isLiteralStart()) return takeLiteral(chain, position, parametersDone, keywordTaken);
  if (scanRun.LenKeywdData > 10) {
    reportAt(ddsmsg::kMsgKeywordTooLong, position, 1, scanRun.LineNum);
    // The overlong word gets no node, and scanning goes on with the next keyword.
    return true;
  }
  if (!CheckOpenBrace()) return false;

  const keyword_table* entry =
      scanRun.LenKeywdData ? Schkytab(scanRun.KeywdData, TF_keyword, TF_KEYWORD_COUNT) : nullptr;
  int result = 0;
  keyword_table ownEntry{};
  if (!entry) {
    // At the end of the statement a missing entry is no unknown word, so nothing is reported.
    if (!scanRun.EndOfStatement) {
      markFileNotTaken();
      reportAt(ddsmsg::kMsgNotAKeyword, position, 1, scanRun.LineNum);
    }
  } else {
    // A copy for this keyword, because a handler may change it.
    ownEntry = *entry;
    ND_Keyword* k = buildKeyword(chain, entry, position);
    k->nodeFlags &= static_cast<uint8_t>(~ND_IN_ERROR);
    scanRun.ErrInKwParm = 0;
    result = static_cast<int>(ChkPrtKwdUsage(entry, keywordArea.conditioned));
    result = handleParameters(k, entry, &ownEntry, result);
    handleResult(k, result);
  }

  // Clean-up of the keyword (or of an unknown word without a node).
  ND_Keyword* k = scanRun.CurKeywd;
  if (k && scanRun.EndOfStatement && !current.done) FlagPrtKwdParmError(&current.done);
  const keyword_table* cleanupEntry = k ? &ownEntry : nullptr;
  CleanupKwEntry(result, k, cleanupEntry);
  if (k) {
    if (k->token == TK_PRTF_TEXT) CleanupTEXT(scanRun.CurRecPtr, scanRun.CurFldPtr, k);
    // A keyword in error does not count as taken. If a statement yields none, its indicators are
    // reported as conditioning nothing.
    if (!(k->nodeFlags & (ND_IN_ERROR | ND_DROPPED))) keywordTaken = true;
    CheckKwdRecovery(k, cleanupEntry);
  }
  return true;
}

// Whether the keyword area of the current statement has more to read.
bool keywordsRemain() {
  // The pointer is tested first: the source may have ended while a keyword was read.
  return scanRun.SrcPtr && scanRun.SrIdx < KW_AREA_END &&
         !blankColumns(scanRun.TmpSrcRec, scanRun.SrIdx, KW_AREA_END - scanRun.SrIdx);
}

}  // namespace

unsigned ChkPrtKwdUsage(const keyword_table* entry, int conditioned) {
  return checkUsage({entry->levels, entry->options, entry->fieldKinds, entry->usages}, conditioned);
}

unsigned ChkPrtKwdUsage(const par_table* value, int conditioned) {
  return checkUsage({value->levels, value->options, value->fieldKinds, value->usages}, conditioned);
}

// Marks the current keyword in error and gives the message that it is wrong or ignored. The flag
// and the done mark are set even when there is no keyword node.
void FlagPrtKwdParmError(bool* done) {
  scanRun.ErrInKwParm = 1;
  if (done) *done = true;
  ND_Keyword* k = scanRun.CurKeywd;
  if (!k) return;
  // These two are not put in hard error here: DFNCHR gets its flags from its own handling, and an
  // unknown keyword keeps its text.
  if (k->token != TK_PRTF_DFNCHR && k->token != TK_PRTF_UNKNOWN) flagHard(k);
  switch (k->token) {
    case TK_PRTF_DFT:
      reportAt(ddsmsg::kMsgKeywordInError, k->column, 1, k->linenum, IString("DFT"));
      // A DFT in error leaves the field without constant text, so field and record are marked as
      // kept.
      if (scanRun.CurFldPtr && !scanRun.CurFldPtr->constText) {
        flagKept(scanRun.CurFldPtr);
        if (scanRun.CurRecPtr) flagKept(scanRun.CurRecPtr);
      }
      break;
    case TK_PRTF_REFFLD:
      reportAt(ddsmsg::kMsgKeywordInError, k->column, 1, k->linenum, IString("REFFLD"));
      if (scanRun.CurRecPtr) flagKept(scanRun.CurRecPtr);
      if (scanRun.CurFldPtr) flagKept(scanRun.CurFldPtr);
      break;
    case TK_PRTF_ALIAS:
    case TK_PRTF_FLTPCN:
    case TK_PRTF_REF: reportAt(ddsmsg::kMsgKeywordInError, k->column, 1, k->linenum, keywordName(k)); break;
    default: reportAt(ddsmsg::kMsgKeywordIgnored, k->column, 1, k->linenum, keywordName(k)); break;
  }
  clearStatus(k, KS_CHECKABLE);
}

void ScanPrtKeywordArea(SpecLevels level, ND_Keyword** chain) {
  // New keywords go behind those the owner has already.
  while (*chain) chain = &(*chain)->next;
  keywordArea.level = level;
  scanRun.SpecType = level;
  scanRun.TmpSrcRec = statementText();
  scanRun.CurIndPtr = nullptr;
  scanRun.fIndsAssigned = 0;
  scanRun.ChrInStatementCnt = 0;
  scanRun.EndOfStatement = 0;
  // At record and field level the indicators on the first statement are not read here; they are
  // read from the second statement on.
  bool scanConditioning = level == SPEC_FILE;

  while (scanRun.SrcPtr) {
    // One statement of the keyword area.
    scanRun.SrIdx = KW_AREA_START;
    keywordArea.conditioned = 0;
    scanRun.CurIndPtr = nullptr;
    scanRun.fIndsAssigned = 0;
    prtscan::takeLineNumber();
    int more = 0;
    if (!blankColumns(statementText(), kConditioningAt, kConditioningWidth) && scanConditioning) {
      scanRun.ChrInStatementCnt = 0;
      scanRun.EndOfStatement = 0;
      int indicatorError = 0;
      scanRun.CurIndPtr = ScanInd(&scanRun.SrcPtr, &indicatorError, &more);
      // ScanInd may have moved on to a later statement, so the text, the line number and the
      // reading position are all set again before keywords are read.
      scanRun.TmpSrcRec = statementText();
      scanRun.fIndsAssigned = 0;
      if (indicatorError) {
        if (level == SPEC_RECORD && scanRun.CurRecPtr) scanRun.CurRecPtr->nodeFlags |= ND_IN_ERROR;
        if (level == SPEC_FIELD) {
          // An indicator error on a field also marks its record; on a record it marks the record
          // alone.
          if (scanRun.CurFldPtr) scanRun.CurFldPtr->nodeFlags |= ND_IN_ERROR;
          if (scanRun.CurRecPtr) scanRun.CurRecPtr->nodeFlags |= ND_IN_ERROR;
        }
      }
      if (scanRun.CurIndPtr) keywordArea.conditioned = 1;
      if (!scanRun.SrcPtr) {
        if (keywordArea.conditioned) reportUnusedIndicators();
        return;
      }
      prtscan::takeLineNumber();
      scanRun.SrIdx = KW_AREA_START;
    }
    // Conditioning in front of a field statement belongs to that field.
    if (!blankColumns(statementText(), kNameTypeAt, KW_AREA_START - kNameTypeAt) && (scanRun.CurIndPtr || more))
      return;

    bool keywordTaken = false;
    std::string lastLine;
    int lastIndex = -1;
    while (keywordsRemain()) {
      // Every keyword moves the reading position on; a reader that does not
      // would make the loop spin.
      if (scanRun.SrIdx == lastIndex && lastLine == scanRun.SrcPtr->lineNumber) break;
      lastLine = scanRun.SrcPtr->lineNumber;
      lastIndex = scanRun.SrIdx;
      if (!scanKeyword(chain, keywordTaken)) break;
    }

    if (!scanRun.EndOfStatement) {
      if (!keywordTaken && keywordArea.conditioned) {
        reportUnusedIndicators();
        // Cleared so that the same indicators are not reported again if the source ends below.
        keywordArea.conditioned = 0;
      }
      if (scanRun.SrcPtr &&
          (scanRun.ChrInStatementCnt != 0 ||
           !blankColumns(statementText(), KW_AREA_START, KW_AREA_END - KW_AREA_START)) &&
          SkipBlankSpace(1) != 0)
        return;
    }
    // A line that the readers looked at and gave back comes again here.
    if (scanRun.SrcPtr) NextSourceStatement();
    if (!scanRun.SrcPtr) {
      if (!keywordTaken && keywordArea.conditioned) reportUnusedIndicators();
      return;
    }
    scanConditioning = true;
    // An entry in front of the keyword area starts a new specification, so the loop stops and
    // leaves that statement current for the caller.
    if (!blankColumns(statementText(), kNameTypeAt, KW_AREA_START - kNameTypeAt)) break;
  }
  // The list belongs to the keywords by now, so the shared pointer must not reach the next
  // specification.
  scanRun.CurIndPtr = nullptr;
  scanRun.fIndsAssigned = 0;
}

extern "C" {

void ProcessPrtKwd(SpecLevels level, ND_Keyword** chain) {
  if (!chain) return;
  // The function has C linkage, so no exception may leave it. Whatever is thrown ends the scan of
  // this area and shows up as severity 50 if there are diagnostics.
  try {
    ScanPrtKeywordArea(level, chain);
  } catch (...) {
    if (ddsDiags) ddsDiags->raiseHighestSeverity(50);
  }
}

}  // extern "C"
