// Parameter handlers of the display keywords whose values are command keys,
// mouse events or special values of the keyword's value table: ALTHELP,
// ALTPAGEDWN, ALTPAGEUP, MNUBARSW, MNUCNL, SFLDROP, SFLENTER, SFLFOLD,
// IGCCNV, MOUBTN, CLRL, SLNO, SFLEND and the table-value keywords (AUTO,
// CHECK, CHGINPDFT, DSPATR, COLOR, DATE, DATFMT, DATSEP, TIMFMT, TIMSEP ...).
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenscan/handlers.h"
#include "dds/screenscan/handlerutil.h"

using namespace dsphandlers;

namespace {

bool isCaKey(unsigned token) { return token >= TK_CA01 && token <= TK_CA24; }
bool isCfKey(unsigned token) { return token >= TK_CF01 && token <= TK_CF24; }

// Whether a command key may stand in the keyword `id`.
bool keySuitsKeyword(unsigned id, unsigned key) {
  switch (id) {
    case TK_ALTHELP: case TK_MNUBARSW: case TK_MNUCNL:
      return isCaKey(key);
    case TK_ALTPAGEDWN: case TK_ALTPAGEUP:
      return isCfKey(key);
    case TK_SFLDROP: case TK_SFLENTER: case TK_SFLFOLD:
      return isCaKey(key) || isCfKey(key);
    default:
      return false;
  }
}

// The display keyword named by the value read, or 0 when there is none.
unsigned keywordOfValue() {
  const keyword_table* k = Schkytab(scanRun.KeywdData, keyword, KEYWORD_COUNT);
  if (!k || k == &UnknownKwEntry || k->token == TK_UNKNOWN) return 0;
  return k->token;
}

// Reads the command key of CAnn/CFnn keywords: 0 with `*key` set, or the
// handler's result (a literal, a number or an unknown name is reported).
int readCommandKey(Value& v, unsigned* key, bool markUnknown) {
  if (readValue(v)) return kStatementEnded;
  if (listEnded()) {
    scanRun.ParmPos = endOfListPos(v.pos);
    return ddsmsg::kMsgEmptyParameter;
  }
  ++scanRun.ParCnt;
  if (isLiteralOrNumber(v.kind)) {
    report(ddsmsg::kMsgWrongValueKind, v.pos);
    scanRun.ErrInKwParm = 1;
    return kReported;
  }
  *key = keywordOfValue();
  if (!*key) {
    report(ddsmsg::kMsgValueNotAllowed, v.pos);
    if (markUnknown) scanRun.ErrInKwParm = 1;
    return kReported;
  }
  return 0;
}

inline int columnAtMost79(int pos) { return pos > KW_AREA_END - 1 ? KW_AREA_END - 1 : pos; }

// Marks the keyword being built for a value the table handlers refused.
void flagKeywordKept() { softFlag(scanRun.CurKeywd); }

// A value repeated or out of order: the keyword stays usable.
void flagKeywordRepeated() {
  if (!scanRun.CurKeywd) return;
  if (!(scanRun.CurKeywd->nodeFlags & ND_IN_ERROR)) scanRun.CurKeywd->nodeFlags |= ND_KEPT;
  scanRun.CurKeywd->kwdStatus |= kKwdCheckable;
}

// Reports a refused table value: uncounted, the keyword flagged.
void refuseTableValue(unsigned number, const Value& v) {
  --scanRun.ParCnt;
  flagKeywordKept();
  report(number, v.pos);
}

bool isQueueValue(const par_table* e) { return e->token == TK_STAR_QUEUE || e->token == TK_STAR_NOQUEUE; }

// The table keywords whose only value, refused by its level, is reported
// at the keyword rather than at the value.
bool keywordTakesValueFault(tokens id) {
  return id == TK_AUTO || id == TK_CHECK || id == TK_CHGINPDFT || id == TK_DSPATR;
}

// How one value of a table keyword is taken once it is found and allowed.
enum class TableRule { Plain, SflEnd };

// The common loop of HandleTableParms and HandleSFLEND.
int readTableValues(keyword_table* entry, ND_Parm** slot, tokens id, uint8_t condState, TableRule rule) {
  if (!entry) return ddsmsg::kMsgParameterMissing;
  if (!scanRun.OpenBracePresent) return entry->minParms ? ddsmsg::kMsgParameterMissing : 0;
  ND_Parm** const head = slot;
  const bool separator = rule == TableRule::Plain && (id == TK_DATSEP || id == TK_TIMSEP);
  const bool fieldsAllowed = rule == TableRule::Plain && (id == TK_DSPATR || id == TK_SFLMLTCHC);
  int result = 0;
  bool fieldGiven = false;
  int valuesRead = 0;
  for (int guard = 0; scanRun.ParCnt < entry->maxParms && moreInList() && guard < KEYWD_DATA_SIZE; ++guard) {
    Value v;
    if (readValue(v)) return kStatementEnded;
    if (listEnded()) break;
    ++scanRun.ParCnt;
    ++valuesRead;
    // A one-character separator literal is looked up with its apostrophes.
    const bool separatorLiteral =
        separator && scanRun.LenKeywdData == 3 && scanRun.KeywdData[0] == '\'' && scanRun.KeywdData[2] == '\'';
    if (!separatorLiteral && v.kind != NAME_PAR) {
      refuseTableValue(ddsmsg::kMsgWrongValueKind, v);
      continue;
    }
    if (id == TK_DSPATR && fieldGiven) {
      refuseTableValue(ddsmsg::kMsgParameterTooMany, v);
      continue;
    }
    if (fieldsAllowed && startsWith('&')) {
      v.kind = NAME_PAR;
      if (const unsigned rc = store(68, slot, v, 0)) {
        refuseTableValue(rc, v);
        continue;
      }
      if (id == TK_DSPATR) {
        fieldGiven = true;
        if (valuesRead > 1) {
          flagKeywordKept();
          report(ddsmsg::kMsgValueNotAllowed, v.pos);
        }
      }
      continue;
    }
    const par_table* value = Schpmtab(scanRun.KeywdData, entry->parms);
    if (!value) {
      refuseTableValue(ddsmsg::kMsgValueNotAllowed, v);
      continue;
    }
    if (const unsigned rc = KwdPreCheck(value, 1, condState)) {
      // The one value of AUTO, CHECK, CHGINPDFT or DSPATR not allowed here
      // is the keyword's fault: the dispatcher reports it at the keyword.
      if (keywordTakesValueFault(id) && scanRun.ParCnt == 1 && !moreInList()) return static_cast<int>(rc);
      refuseTableValue(rc, v);
      continue;
    }
    if (rule == TableRule::SflEnd) {
      // *PLUS and *MORE exclude each other, and *SCRBAR must come first.
      const bool plusOrMore = !std::strcmp(value->name, "*PLUS") || !std::strcmp(value->name, "*MORE");
      const bool scrbar = !std::strcmp(value->name, "*SCRBAR");
      bool plusOrMoreGiven = false;
      for (const par_table* p = entry->parms; p && p->name; ++p)
        if ((!std::strcmp(p->name, "*PLUS") || !std::strcmp(p->name, "*MORE")) && findSpecialValue(*head, p->token))
          plusOrMoreGiven = true;
      if ((plusOrMore || scrbar) && plusOrMoreGiven) {
        report(ddsmsg::kMsgValueNotAllowed, v.pos);
        flagKeywordRepeated();
        result = kReported;
        continue;
      }
    }
    // SFLEND's order rule takes the place of the repeat check: *SCRBAR
    // may stand twice (a scroll bar, and a scroll bar when none can show).
    if (rule != TableRule::SflEnd && findSpecialValue(*head, value->token)) {
      report(ddsmsg::kMsgValueTwice, v.pos);
      flagKeywordRepeated();
      result = kReported;
      continue;
    }
    if (const unsigned rc = store(PAR_SPECIAL_VALUE, slot, v, value->token)) refuseTableValue(rc, v);
  }
  if (scanRun.ParCnt == 0) return ddsmsg::kMsgParameterMissing;
  return result;
}

}  // namespace

extern "C" {

int HandleCmdKeys(ND_Parm** slot, keyword_table* entry) {
  if (!entry) return ddsmsg::kMsgParameterMissing;
  if (!scanRun.OpenBracePresent) return entry->minParms ? ddsmsg::kMsgParameterMissing : 0;
  Value v;
  unsigned key = 0;
  if (const int rc = readCommandKey(v, &key, true)) return rc;
  if (!keySuitsKeyword(entry->token, key)) {
    report(ddsmsg::kMsgValueNotAllowed, columnAtMost79(v.pos));
    scanRun.ErrInKwParm = 1;
    return kReported;
  }
  if (const unsigned rc = store(PAR_TOKEN, slot, v, static_cast<int>(key))) {
    scanRun.ErrInKwParm = 1;
    return static_cast<int>(rc);
  }
  if (entry->maxParms >= 2) {
    if (readValue(v)) return kStatementEnded;
    if (!listEnded()) {
      ++scanRun.ParCnt;
      if (const unsigned rc = store(PAR_RESPONSE_IND, slot, v, 0)) {
        report(rc, v.pos);
        scanRun.ErrInKwParm = 0;
        return kReported;
      }
    }
  }
  return 0;
}

int HandleIGCCNV(ND_Parm** slot, tokens id) {
  if (!scanRun.OpenBracePresent) return ddsmsg::kMsgParameterMissing;
  Value v;
  unsigned key = 0;
  if (const int rc = readCommandKey(v, &key, false)) return rc;
  if (!isCfKey(key)) {
    report(ddsmsg::kMsgValueNotAllowed, columnAtMost79(v.pos));
    return kReported;
  }
  if (const unsigned rc = store(PAR_TOKEN, slot, v, static_cast<int>(key))) {
    scanRun.ErrInKwParm = 1;
    return static_cast<int>(rc);
  }
  if (readValue(v)) return kStatementEnded;
  if (listEnded()) return ddsmsg::kMsgEmptyParameter;
  ++scanRun.ParCnt;
  return static_cast<int>(store(PAR_NUMBER, slot, v, id));
}

int HandleMOUBTN(ND_Keyword* keyword, keyword_table* entry) {
  if (!scanRun.OpenBracePresent) return ddsmsg::kMsgParameterMissing;
  if (!keyword || !entry) return ddsmsg::kMsgParameterMissing;
  ND_Parm** slot = chainEnd(&keyword->firstParm);
  int result = 0;
  bool twoEvents = false;
  for (int guard = 0; scanRun.ParCnt < entry->maxParms && moreInList() && guard < KEYWD_DATA_SIZE; ++guard) {
    Value v;
    if (readValue(v)) return kStatementEnded;
    if (listEnded()) {
      scanRun.ParmPos = endOfListPos(v.pos);
      break;
    }
    const par_table* value = Schpmtab(scanRun.KeywdData, entry->parms);
    if (!value) {
      result = ddsmsg::kMsgValueNotAllowed;
      scanRun.ParmPos = v.pos;
      // A complete list with a stray value after it keeps its parameters.
      if (scanRun.ParCnt != (twoEvents ? 4 : 3)) scanRun.ErrInKwParm = 1;
      break;
    }
    ++scanRun.ParCnt;
    const bool queue = isQueueValue(value);
    const bool event = value->name[0] == '*' && !queue;
    const int keyPosition = twoEvents ? 3 : 2;
    unsigned rc = 0;
    if (scanRun.ParCnt == 1) {
      rc = event ? store(91, slot, v, value->token) : ddsmsg::kMsgValueNotAllowed;
    } else if (scanRun.ParCnt == 2) {
      if (queue) {
        rc = ddsmsg::kMsgValueNotAllowed;
      } else if (event) {
        rc = store(91, slot, v, value->token);
        twoEvents = true;
      } else {
        rc = store(92, slot, v, value->token);
      }
    } else if (scanRun.ParCnt == keyPosition) {
      rc = value->name[0] == '*' ? ddsmsg::kMsgValueNotAllowed : store(92, slot, v, value->token);
    } else if (scanRun.ParCnt == keyPosition + 1) {
      rc = queue ? store(PAR_SPECIAL_VALUE, slot, v, value->token) : ddsmsg::kMsgValueNotAllowed;
    } else {
      rc = ddsmsg::kMsgValueNotAllowed;
    }
    if (rc) {
      scanRun.ParmPos = v.pos;
      result = static_cast<int>(rc);
      break;
    }
  }
  return result;
}

int HandleCLRLorSLNO(ND_Parm** slot, const par_table* table, uint8_t condState, tokens id) {
  Value v;
  if (const int rc = openList(v)) return rc;
  const par_table* value = Schpmtab(scanRun.KeywdData, table);
  if (!value) return static_cast<int>(store(PAR_NUMBER, slot, v, id));
  if (const unsigned rc = KwdPreCheck(value, 1, condState)) {
    scanRun.ParmPos = v.pos;
    return static_cast<int>(rc);
  }
  return static_cast<int>(store(PAR_SPECIAL_VALUE, slot, v, value->token));
}

int HandleTableParms(keyword_table* entry, ND_Parm** slot, tokens id, uint8_t condState) {
  return readTableValues(entry, slot, id, condState, TableRule::Plain);
}

int HandleSFLEND(keyword_table* entry, ND_Parm** slot, tokens id, uint8_t condState) {
  return readTableValues(entry, slot, id, condState, TableRule::SflEnd);
}

}  // extern "C"
