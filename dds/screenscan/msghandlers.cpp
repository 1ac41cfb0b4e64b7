// Parameter handlers of the message keywords MSGID, ERRMSGID and SFLMSGID,
// the message-subfile field keywords SFLMSGKEY and SFLPGMQ, and MAPVAL.
#include <cstring>
#include <string>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenscan/handlers.h"
#include "dds/screenscan/handlerutil.h"

using namespace dsphandlers;

namespace {

// A program-to-system field "&name" with a name after the "&".
bool isLongFieldRef() { return startsWith('&') && scanRun.LenKeywdData > 2; }

bool blankUsage(char usage) { return usage == ' ' || usage == 0; }

// One item of a MAPVAL pair: its text and its offset in the pair's text.
struct PairItem {
  std::string text;
  size_t offset = 0;
};

// Splits "(program-value system-value)" into its two items; false when an
// item is missing.
bool splitPair(const std::string& raw, PairItem* first, PairItem* second) {
  std::string text = raw;
  if (!text.empty() && text.back() == ')') text.pop_back();
  size_t i = 1;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i >= text.size()) return false;
  size_t end = i;
  if (text[i] == '\'') {
    // A quoted literal: up to its closing apostrophe.
    for (end = i + 1; end < text.size(); ++end) {
      if (text[end] != '\'') continue;
      if (end + 1 < text.size() && text[end + 1] == '\'') {
        ++end;
        continue;
      }
      ++end;
      break;
    }
  } else {
    while (end < text.size() && text[end] != ' ') ++end;
  }
  if (end > text.size()) end = text.size();
  first->text = text.substr(i, end - i);
  first->offset = i;
  size_t j = end;
  while (j < text.size() && text[j] == ' ') ++j;
  size_t last = text.size();
  while (last > j && text[last - 1] == ' ') --last;
  second->text = text.substr(j, last - j);
  second->offset = j;
  return !first->text.empty() && !second->text.empty();
}

// Stores one MAPVAL item: a table value (*BLANK, *CUR) as a special value,
// anything else as a literal.
unsigned storePairItem(ND_Parm**& slot, const PairItem& item, int pairColumn, const par_table* table,
                       ND_Parm** created) {
  const size_t n = item.text.size() < KEYWD_DATA_SIZE - 1 ? item.text.size() : KEYWD_DATA_SIZE - 1;
  std::memcpy(scanRun.KeywdData, item.text.data(), n);
  scanRun.KeywdData[n] = 0;
  scanRun.LenKeywdData = static_cast<int>(n);
  Value v;
  v.pos = pairColumn + static_cast<int>(item.offset);
  if (v.pos > KW_AREA_END - 1) v.pos = KW_AREA_END - 1;
  if (const par_table* value = Schpmtab(scanRun.KeywdData, table)) {
    v.kind = NAME_PAR;
    return store(PAR_SPECIAL_VALUE, slot, v, value->token, created);
  }
  v.kind = scanRun.KeywdData[0] == '\'' ? CHAR_PAR : NAME_PAR;
  return store(PAR_CHAR_LITERAL, slot, v, TK_MAPVAL, created);
}

}  // namespace

extern "C" {

int HandleMSGID(keyword_table* entry, ND_Parm** slot) {
  if (!entry) return ddsmsg::kMsgParameterMissing;
  Value v;
  if (const int rc = openList(v)) return rc;
  if (const par_table* none = Schpmtab(scanRun.KeywdData, entry->parms)) {
    entry->minParms = entry->maxParms = 1;
    return static_cast<int>(store(PAR_SPECIAL_VALUE, slot, v, none->token));
  }
  int result = 0;
  if (isLongFieldRef()) {
    entry->minParms = entry->maxParms = 2;
    result = storeOrReport(68, slot, v, 0);
  } else if (scanRun.LenKeywdData == 3) {
    entry->minParms = entry->maxParms = 3;
    result = storeOrReport(20, slot, v, 0);
    if (const int rc = readRequiredValue(v)) return rc;
    if (storeOrReport(isLongFieldRef() ? 68 : 21, slot, v, 0)) result = kReported;
  } else {
    entry->minParms = entry->maxParms = 2;
    result = storeOrReport(19, slot, v, 0);
  }
  if (const int rc = readRequiredValue(v, true)) return rc;
  const par_table* special = Schpmtab(scanRun.KeywdData, ParListAfter(entry->parms, 1));
  if (special ? storeOrReport(PAR_SPECIAL_VALUE, slot, v, special->token) : storeOrReport(33, slot, v, 0))
    result = kReported;
  return result;
}

int HandleERRMSGIDorSFLMSGID(ND_Parm** slot, keyword_table* entry) {
  if (!entry) return ddsmsg::kMsgParameterMissing;
  entry->maxParms = 4;
  Value v;
  if (const int rc = openList(v)) return rc;
  int result = storeOrReport(19, slot, v, 0);
  if (const int rc = readRequiredValue(v, true)) return rc;
  if (storeOrReport(33, slot, v, 0)) result = kReported;
  if (readValue(v)) return kStatementEnded;
  if (listEnded()) return result;
  ++scanRun.ParCnt;
  if (startsWith('&')) {
    if (storeOrReport(68, slot, v, 0)) result = kReported;
    entry->maxParms = 3;
    return result;
  }
  if (storeOrReport(PAR_RESPONSE_IND, slot, v, 0)) result = kReported;
  if (readValue(v)) return kStatementEnded;
  if (listEnded()) return result;
  ++scanRun.ParCnt;
  if (storeOrReport(68, slot, v, 0)) result = kReported;
  return result;
}

int HandleSFLMSGKEYorSFLPGMQ(SpecLevels level, ND_Keyword* keyword, keyword_table* entry,
                             uint8_t condState) {
  if (level != SPEC_FIELD) return ddsmsg::kMsgWrongLevel;
  if (!keyword || !entry) return ddsmsg::kMsgParameterMissing;
  if (keyword->token == TK_SFLMSGKEY) {
    if (scanRun.OpenBracePresent) return ddsmsg::kMsgParameterTooMany;
  } else if (scanRun.OpenBracePresent) {
    Value v;
    if (const int rc = readRequiredValue(v)) return rc;
    ND_Parm** slot = chainEnd(&keyword->firstParm);
    if (const unsigned rc = store(18, slot, v, TK_SFLPGMQ)) return static_cast<int>(rc);
  }

  ND_Field* f = scanRun.CurFldPtr;
  if (!f) return 0;
  const char* line = f->linenum;
  int result = 0;
  if (f->reference == 'R') {
    reportSpan(ddsmsg::kMsgEntryMustBeBlank, 28, 1, line);
    f->reference = ' ';
  }
  const char usage = f->fieldUse;
  if (usage == 'B' || usage == 'I' || usage == 'O') {
    reportSpan(ddsmsg::kMsgEntryMustBeBlank, 37, 1, line);
    result = kReported;
  } else if (blankUsage(usage)) {
    const int size =
        scanRun.FilePtrDfsn && scanRun.FilePtrDfsn->primaryDspsiz <= 1 ? scanRun.FilePtrDfsn->primaryDspsiz : 0;
    const char dataType = f->fieldShiftChar;
    if (f->length > 0) {
      reportSpan(ddsmsg::kMsgEntryMustBeBlank, 29, 5, line);
      result = kReported;
    }
    if (dataType != ' ' && dataType != 0 && dataType != static_cast<char>(0xff) &&
        !(f->dataTypeFlags & FDT_NOT_COUNTED)) {
      reportSpan(ddsmsg::kMsgEntryMustBeBlank, 34, 1, line);
      result = kReported;
    }
    if (f->row[size] != -1 && f->row[size] != -2) {
      reportSpan(ddsmsg::kMsgEntryMustBeBlank, 38, 3, line);
      result = kReported;
    }
    if (f->col[size] != -1 && f->col[size] != -2) {
      reportSpan(ddsmsg::kMsgEntryMustBeBlank, 41, 3, line);
      result = kReported;
    }
  }
  if (f->decMark[1] != ' ' && f->decMark[1] != 'I' && f->decMark[1] != 0) {
    reportSpan(ddsmsg::kMsgEntryMustBeBlank, 35, 2, line);
    result = kReported;
  }

  if (result == 0) {
    // The placement check sees the field without a data type that does not
    // count, and a hidden field as numeric.
    const char saved = f->fieldShiftChar;
    if (f->dataTypeFlags & FDT_NOT_COUNTED) f->fieldShiftChar = ' ';
    if (usage == 'H') f->fieldShiftChar = 'N';
    result = static_cast<int>(KwdPreCheck(entry, 0, condState));
    f->fieldShiftChar = saved;
  }
  if (result == kReported) {
    f->nodeFlags |= ND_IN_ERROR;
    return 0;
  }
  return result;
}

int HandleMAPVAL(ND_Keyword* keyword, keyword_table* entry) {
  if (!keyword || !entry) return ddsmsg::kMsgParameterMissing;
  scanRun.ParCnt = 0;
  Value v;
  if (const int rc = openList(v, false)) return rc;
  ND_Parm** slot = chainEnd(&keyword->firstParm);
  const par_table* table = entry->parms ? entry->parms : mapval_par;
  int result = 0;
  for (int guard = 0; !listEnded() && scanRun.ParCnt < entry->maxParms && guard < KEYWD_DATA_SIZE; ++guard) {
    bool bad = true;
    if (startsWith('(')) {
      PairItem first, second;
      const std::string raw(scanRun.KeywdData, static_cast<size_t>(scanRun.LenKeywdData));
      if (splitPair(raw, &first, &second)) {
        ND_Parm* firstNode = nullptr;
        // Each pair is one parameter, the program value, whose sub-parameter
        // is the system value. Without a good first item the second is not
        // kept, so that the values stay in pairs.
        const unsigned rcFirst = storePairItem(slot, first, v.pos, table, &firstNode);
        unsigned rcSecond = rcFirst;
        if (!rcFirst) {
          ND_Parm** subSlot = firstNode ? &firstNode->subParms : slot;
          rcSecond = storePairItem(subSlot, second, v.pos, table, nullptr);
        }
        if (!rcFirst && !rcSecond) {
          ++scanRun.ParCnt;
          bad = false;
        } else {
          hardFlag(firstNode);
        }
      }
    }
    if (bad) {
      // A refused entry is still one of the list's entries: counted, the
      // list is not taken for an empty or a short one as well.
      report(ddsmsg::kMsgValueNotAllowed, v.pos);
      ++scanRun.ParCnt;
      result = kReported;
    }
    // A pair beyond the maximum is left for the count check.
    if (scanRun.ParCnt >= entry->maxParms) break;
    if (readValue(v)) return result;
  }
  return result;
}

}  // extern "C"
