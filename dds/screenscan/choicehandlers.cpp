// Parameter handlers of the selection-field, choice and menu-bar keywords:
// MLTCHCFLD, PSHBTNFLD, SNGCHCFLD, CHCACCEL, CHOICE, PSHBTNCHC, CHCCTL,
// SFLCHCCTL, MNUBARCHC and MNUBARDSP.
#include <cstring>
#include <string>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenscan/handlers.h"
#include "dds/screenscan/handlerutil.h"

using namespace dsphandlers;

namespace {

// Stores a choice number; a refusal is reported (7453 with the number as
// written). Returns 0 or -2.
int storeChoiceNumber(ND_Parm**& slot, const Value& v, int id) {
  // A nonzero result of store is a message number that has not been reported yet; this function
  // reports it, so its callers only carry the outcome along.
  const unsigned rc = store(87, slot, v, id);
  if (!rc) return 0;
  if (rc == ddsmsg::kMsgChoiceNumberRange)
    report(rc, v.pos, nullptr, IString(std::string(scanRun.KeywdData, static_cast<size_t>(scanRun.LenKeywdData))));
  else
    report(rc, v.pos);
  // Tells the caller that the message is already out, as opposed to a message number, which is
  // still to be reported.
  return kReported;
}

// A choice text or a program-to-system field holding it.
par_type choiceTextKind() { return startsWith('&') ? 68 : PAR_CHAR_LITERAL; }

// Stores the value that decides whether the keyword's parameters are in
// error (a choice text, a choice field): accepted, they are not. Returns 0
// or -2.
int storeClearingError(par_type kind, ND_Parm**& slot, const Value& v) {
  // A refusal leaves ErrInKwParm as it was. Handlers that set it to 1 on entry therefore keep it
  // set unless this value is accepted, even when the values before it were good.
  const unsigned rc = store(kind, slot, v, 0);
  if (!rc) {
    scanRun.ErrInKwParm = 0;
    return 0;
  }
  report(rc, v.pos);
  return kReported;
}

// Reads a value that must be there: 0, or the handler's 7498.
int readRequired(Value& v, bool qualified = false) {
  // A failed read and a list that closes too early are treated alike, because either way the
  // required value is absent.
  if (readValue(v, qualified) || listEnded()) return ddsmsg::kMsgParameterMissing;
  // The value counts as soon as it is present, before it is validated, so a value refused later is
  // still included in ParCnt.
  ++scanRun.ParCnt;
  return 0;
}

// Puts `text` into the reader's buffer, as the value to validate.
void setValueText(const std::string& text) {
  // Longer text is cut to KEYWD_DATA_SIZE - 1 characters to leave room for the terminating null.
  // The value last read is overwritten, so a caller that still needs it must copy it first.
  const size_t n = text.size() < KEYWD_DATA_SIZE - 1 ? text.size() : KEYWD_DATA_SIZE - 1;
  std::memcpy(scanRun.KeywdData, text.data(), n);
  scanRun.KeywdData[n] = 0;
  scanRun.LenKeywdData = static_cast<int>(n);
}

// A group (*NUMCOL n), (*NUMROW n) or (*GUTTER n) of a selection field: the
// group node with the number below it. Returns 0, or a message number to
// report at `column`.
unsigned readSelectionGroup(ND_Parm**& slot, const Value& v, const keyword_table* entry,
                            int* reportColumn) {
  // The copy is needed because setValueText overwrites KeywdData twice below. Traced for (*NUMCOL
  // 3): the closing parenthesis is dropped, the name runs from index 1 up to 8, and the number
  // starts at index 9.
  std::string text(scanRun.KeywdData, static_cast<size_t>(scanRun.LenKeywdData));
  if (!text.empty() && text.back() == ')') text.pop_back();
  size_t i = 1;
  while (i < text.size() && text[i] == ' ') ++i;
  size_t end = i;
  while (end < text.size() && text[end] != ' ') ++end;
  const std::string name = text.substr(i, end - i);
  *reportColumn = v.pos;
  // An unknown group name returns before anything is stored, so the chain and ParCnt stay
  // unchanged.
  const par_table* group = Schpmtab(name.c_str(), ParListAfter(entry->parms, 1));
  if (!group) return ddsmsg::kMsgValueNotAllowed;

  ND_Parm* groupNode = nullptr;
  Value groupValue = v;
  // The value was read as a whole group, but only its name is stored here, so the copy of v gets
  // the kind of a name while v itself stays as read.
  groupValue.kind = NAME_PAR;
  setValueText(name);
  if (const unsigned rc = store(PAR_SPECIAL_VALUE, slot, groupValue, group->token, &groupNode)) return rc;

  size_t numberAt = end;
  while (numberAt < text.size() && text[numberAt] == ' ') ++numberAt;
  size_t numberEnd = numberAt;
  while (numberEnd < text.size() && text[numberEnd] != ' ') ++numberEnd;
  Value number;
  // The offset inside the group gives the number its own column: a group at column 20 with its
  // number at index 9 yields 29. Only the column used for reporting is capped below KW_AREA_END,
  // not this one.
  number.pos = v.pos + static_cast<int>(numberAt);
  number.kind = NUM_PAR;
  *reportColumn = number.pos > KW_AREA_END - 1 ? KW_AREA_END - 1 : number.pos;
  // A group such as (*GUTTER) ends here: its node is already in the chain, so it is flagged
  // instead of removed.
  if (numberAt >= text.size()) {
    hardFlag(groupNode);
    return ddsmsg::kMsgValueNotAllowed;
  }
  setValueText(text.substr(numberAt, numberEnd - numberAt));
  ND_Parm* numberNode = nullptr;
  const unsigned rc = store(18, slot, number, entry->token, &numberNode);
  if (rc) {
    hardFlag(groupNode);
    return rc;
  }
  // Name and number together count as one parameter, and only once both are accepted.
  ++scanRun.ParCnt;
  if (groupNode && numberNode) {
    // The number hangs below its group.
    groupNode->subParms = numberNode;
    // The number was stored as the group's successor. The group takes over its next link, and slot
    // must end at the group's own next; left at the number's, the following value would be chained
    // below the group.
    groupNode->next = numberNode->next;
    numberNode->next = nullptr;
    slot = &groupNode->next;
  }
  return 0;
}

}  // namespace

extern "C" {

int HandleSelectionFld(ND_Keyword* keyword, keyword_table* entry) {
  if (!keyword || !entry) return ddsmsg::kMsgParameterMissing;
  // Without an opening parenthesis there is nothing to read, which is acceptable only when the
  // table entry requires no parameters.
  if (!scanRun.OpenBracePresent) return entry->minParms == 0 ? 0 : ddsmsg::kMsgParameterMissing;
  scanRun.ParCnt = 0;
  Value v;
  if (readValue(v)) return kStatementEnded;
  if (listEnded()) return ddsmsg::kMsgParameterMissing;
  ND_Parm** slot = chainEnd(&keyword->firstParm);
  int result = 0;
  // The guard bounds the loop because ParCnt does not rise for a refused option or group, so the
  // maximum alone would not limit the number of passes.
  for (int guard = 0; !listEnded() && scanRun.ParCnt < entry->maxParms && guard < KEYWD_DATA_SIZE; ++guard) {
    unsigned number = 0;
    int column = v.pos;
    if (startsWith('*')) {
      if (const par_table* option = Schpmtab(scanRun.KeywdData, entry->parms)) {
        number = store(PAR_SPECIAL_VALUE, slot, v, option->token);
        if (!number) ++scanRun.ParCnt;
      } else {
        number = ddsmsg::kMsgValueNotAllowed;
      }
    } else if (startsWith('(')) {
      // The group reader counts its own parameter and may move column from the start of the group
      // to the number inside it.
      number = readSelectionGroup(slot, v, entry, &column);
    } else {
      ++scanRun.ParCnt;
      number = ddsmsg::kMsgValueNotAllowed;
    }
    // All three branches report here. A refused value does not stop the loop, so one pass over the
    // list can report several values.
    if (number) {
      report(number, column);
      result = kReported;
    }
    // A value beyond the maximum is left for the count check.
    if (scanRun.ParCnt >= entry->maxParms) break;
    // If the statement ends early, an error already reported takes precedence over
    // kStatementEnded.
    if (readValue(v)) return result ? result : kStatementEnded;
  }
  return result;
}

int HandleChoices(ND_Parm** slot, keyword_table* entry) {
  // Set before the first check so that every early return leaves the parameters marked in error;
  // only an accepted choice text clears it.
  scanRun.ErrInKwParm = 1;
  if (!entry || !scanRun.OpenBracePresent) return ddsmsg::kMsgParameterMissing;
  scanRun.ParCnt = 0;
  Value v;
  if (readRequired(v)) return ddsmsg::kMsgParameterMissing;
  // A refused number is remembered in result but does not end the handler, so the text and the
  // values after it are still checked.
  int result = storeChoiceNumber(slot, v, entry->token);
  if (readRequired(v)) return ddsmsg::kMsgParameterMissing;
  if (storeClearingError(choiceTextKind(), slot, v)) result = kReported;
  for (int guard = 0; guard < KEYWD_DATA_SIZE; ++guard) {
    if (readValue(v)) return result;
    if (listEnded()) break;
    // There is no maximum in this loop; each further value is counted, including one not found in
    // the table.
    ++scanRun.ParCnt;
    const par_table* value = Schpmtab(scanRun.KeywdData, entry->parms);
    if (!value) {
      report(ddsmsg::kMsgValueNotAllowed, v.pos);
      result = kReported;
      continue;
    }
    // *SPACEB is a special value; a key name is stored as its key code.
    if (storeOrReport(startsWith('*') ? PAR_SPECIAL_VALUE : 92, slot, v, value->token)) result = kReported;
  }
  return result;
}

int HandleCHCCTLorSFLCHCCTL(ND_Keyword* keyword, keyword_table* entry) {
  if (!keyword || !entry) return ddsmsg::kMsgParameterMissing;
  const bool chcctl = entry->token == TK_CHCCTL;
  if (chcctl) scanRun.ErrInKwParm = 1;
  if (!scanRun.OpenBracePresent) return ddsmsg::kMsgParameterMissing;
  scanRun.ParCnt = 0;
  Value v;
  // This first value is the choice number for CHCCTL, but already the message identifier for the
  // other keyword.
  if (readRequired(v)) return ddsmsg::kMsgParameterMissing;
  ND_Parm** slot = chainEnd(&keyword->firstParm);
  int result = 0;
  if (chcctl) {
    result = storeChoiceNumber(slot, v, TK_CHCCTL);
    if (readRequired(v)) return ddsmsg::kMsgParameterMissing;
    if (storeClearingError(68, slot, v)) result = kReported;
    // For CHCCTL the message is optional, so the list may end here. Otherwise v now holds the
    // identifier, which is the state the shared code below expects for both keywords.
    if (readValue(v) || listEnded()) return result;
    ++scanRun.ParCnt;
  }
  ND_Parm* identifier = nullptr;
  if (storeOrReport(startsWith('&') ? 68 : 19, slot, v, 0, &identifier)) return kReported;
  // Kept because the next read moves v on, while a missing message file is reported at the
  // identifier.
  const int identifierColumn = v.pos;
  if (readValue(v, true)) return kStatementEnded;
  if (listEnded()) {
    hardFlag(identifier);
    report(ddsmsg::kMsgNoMessageFile, identifierColumn);
    return kReported;
  }
  ++scanRun.ParCnt;
  if (storeOrReport(33, slot, v, 0)) {
    // Identifier and file are only useful as a pair, so a refused file marks the identifier as
    // well.
    hardFlag(identifier);
    result = kReported;
  }
  return result;
}

int HandleMNUBARCHC(ND_Parm** slot, keyword_table* entry) {
  scanRun.ErrInKwParm = 1;
  if (!scanRun.OpenBracePresent) return ddsmsg::kMsgParameterMissing;
  scanRun.ParCnt = 0;
  Value v;
  if (readRequired(v)) return ddsmsg::kMsgParameterMissing;
  int result = storeChoiceNumber(slot, v, TK_MNUBARCHC);
  if (readRequired(v)) return ddsmsg::kMsgParameterMissing;
  // A refused record name is reported, but leaves ErrInKwParm to the choice text that follows.
  if (storeOrReport(PAR_REF_RECORD_NAME, slot, v, 0)) result = kReported;
  if (readRequired(v)) return ddsmsg::kMsgParameterMissing;
  if (storeClearingError(choiceTextKind(), slot, v)) result = kReported;
  (void)entry;
  if (readValue(v)) return kStatementEnded;
  // The field after the choice text is optional, so a list closed here returns whatever the three
  // required values gave.
  if (listEnded()) return result;
  ++scanRun.ParCnt;
  if (storeOrReport(68, slot, v, 0)) result = kReported;
  return result;
}

int HandleMNUBARDSP(ND_Parm** slot, keyword_table* entry) {
  if (!entry) return ddsmsg::kMsgParameterMissing;
  // The limits are written into the table entry itself and last beyond this call, so they are
  // reset first; an earlier use may have narrowed them.
  entry->minParms = 0;
  entry->maxParms = 3;
  if (!scanRun.OpenBracePresent) return 0;
  scanRun.ParCnt = 0;
  Value v;
  if (readRequired(v)) return ddsmsg::kMsgParameterMissing;
  // A leading & selects the form with a single field, giving limits 0 and 1. A record name instead
  // gives 2 and 3, for the record, a required field and an optional one.
  if (startsWith('&')) {
    entry->maxParms = 1;
    // Store's message number is returned unreported here, unlike the kReported results further
    // down.
    return static_cast<int>(store(68, slot, v, 0));
  }
  entry->minParms = 2;
  int result = storeOrReport(PAR_REF_RECORD_NAME, slot, v, 0);
  if (readRequired(v)) return ddsmsg::kMsgParameterMissing;
  if (storeOrReport(68, slot, v, 0)) result = kReported;
  if (readValue(v)) return kStatementEnded;
  if (listEnded()) return result;
  ++scanRun.ParCnt;
  if (storeOrReport(68, slot, v, 0)) {
    result = kReported;
    scanRun.ErrInKwParm = 0;
  }
  return result;
}

}  // extern "C"
