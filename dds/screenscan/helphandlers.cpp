// Parameter handlers of the help keywords HLPSEQ, HLPDOC, HLPSCHIDX,
// HLPSHELF, HLPPNLGRP, HLPRCD and HLPARA, and of PRINT.
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenscan/handlers.h"
#include "dds/screenscan/handlerutil.h"

using namespace dsphandlers;

namespace {

// One value of a fixed-form help keyword.
struct FixedValue {
  par_type kind;
  // Passed to ParValidate as the id; 0 in the rows that name no keyword token.
  int id;
  bool qualified;   // read with GetNames (library/name)
  bool optional;    // an empty list ends the handler
};

// Reads the values in order; each refused value is reported and the rest
// still read.
int readFixedForm(ND_Parm** slot, std::initializer_list<FixedValue> values, bool countFromZero) {
  // The slot is a local copy that store() advances, so the values are chained in the order of the
  // table.
  if (!scanRun.OpenBracePresent) return ddsmsg::kMsgParameterMissing;
  if (countFromZero) scanRun.ParCnt = 0;
  int result = 0;
  for (const FixedValue& value : values) {
    Value v;
    if (readValue(v, value.qualified)) return kStatementEnded;
    // A list that ends at an optional value keeps the result so far, including a kReported from an
    // earlier value.
    if (listEnded()) return value.optional ? result : static_cast<int>(ddsmsg::kMsgParameterMissing);
    ++scanRun.ParCnt;
    // A refused value still counts in ParCnt, and a later good one does not clear the result.
    if (storeOrReport(value.kind, slot, v, value.id)) result = kReported;
  }
  return result;
}

// The syntax class of a response indicator written as a number.
ParmType numberKind(SignType sign, int decimals) {
  // Decimals are tested before the sign, so -1.5 is DEC_PAR and not NEG_NUM_PAR.
  if (decimals) return DEC_PAR;
  if (sign == SIGN_PLUS) return POS_NUM_PAR;
  if (sign == SIGN_MINUS) return NEG_NUM_PAR;
  return NUM_PAR;
}

// Wrong area: the help keyword is refused as a whole.
int refuseHelpArea(const ND_Keyword* keyword) {
  report(ddsmsg::kMsgHelpArea, keyword->column, keyword->linenum);
  // This makes scanKeyword call reportEndedKeyword, which adds the keyword-in-error message and
  // flags the node hard, after the soft flag that kReported brings.
  scanRun.ErrInKwParm = 1;
  return kReported;
}

// HLPARA(*FLD field [choice]), HLPARA(*CNST id), HLPARA(*RCD).
int readHelpAreaSpecial(ND_Keyword* keyword, keyword_table* entry, ND_Parm** slot, Value v) {
  // The limits are set in the caller's working entry. One parameter is the starting point, and
  // *FLD and *CNST widen it below.
  entry->maxParms = 1;
  const par_table* value = Schpmtab(scanRun.KeywdData, entry->parms);
  if (!value) {
    scanRun.ErrInKwParm = 1;
    // scanKeyword reports a returned message number at ParmPos, which still holds the keyword's
    // own column until it is set here.
    scanRun.ParmPos = v.pos;
    return static_cast<int>(ddsmsg::kMsgValueNotAllowed);
  }
  if (const unsigned rc = store(PAR_SPECIAL_VALUE, slot, v, value->token)) return static_cast<int>(rc);
  if (value->token == TK_STAR_FLD) {
    entry->minParms = 2;
    entry->maxParms = 3;
    if (const int rc = readRequiredValue(v)) return rc;
    if (const unsigned rc = store(PAR_FIELD_NAME, slot, v, 0)) return static_cast<int>(rc);
    if (readValue(v)) return kStatementEnded;
    if (listEnded()) return 0;
    ++scanRun.ParCnt;
    // A refused choice costs only itself. For HLPARA(*FLD F1 X) with X refused, the count goes
    // from 3 back to 2, which still meets minParms, and 0 is returned.
    if (store(87, slot, v, TK_HLPARA)) {
      report(ddsmsg::kMsgHelpArea, v.pos);
      --scanRun.ParCnt;
    }
    return 0;
  }
  if (value->token == TK_STAR_CNST) {
    entry->minParms = 2;
    entry->maxParms = 2;
    if (const int rc = readRequiredValue(v)) return rc;
    if (const unsigned rc = store(86, slot, v, TK_HLPARA)) {
      // The id is indispensable, unlike the choice of *FLD, so its refusal puts the whole keyword
      // in error.
      scanRun.ErrInKwParm = 1;
      return static_cast<int>(rc);
    }
    return 0;
  }
  (void)keyword;
  return 0;
}

// A value of HLPARA's four-number form within its range; the message is
// reported at the value when not.
bool inRange(const ND_Parm* p, int most, unsigned number) {
  // Both ends are included: with `most` 27, the values 1 and 27 pass and 0 and 28 are reported.
  const int value = p->parmValue.num16;
  if (value >= 1 && value <= most) return true;
  report(number, p->column, p->linenum);
  return false;
}

// HLPARA(top left bottom right).
int readHelpAreaBox(ND_Keyword* keyword, keyword_table* entry, ND_Parm** slot, Value v) {
  static const par_type kinds[4] = {50, 51, 52, 53};  // top, left, bottom, right
  ND_Parm* box[4] = {};
  // The next read overwrites v, so the class and column of the first value are kept for the
  // messages below.
  const ParmType firstKind = v.kind;
  const int firstPos = v.pos;
  // The result is held back, since the message depends on whether a second value follows.
  const unsigned firstRc = store(kinds[0], slot, v, 0, &box[0]);
  if (readValue(v)) return kStatementEnded;
  if (listEnded()) {
    scanRun.ErrInKwParm = 1;
    scanRun.ParmPos = firstPos;
    entry->minParms = 4;
    // A lone word or literal, as in HLPARA(ABC), gets the refusal of the value itself, while a
    // lone number, as in HLPARA(5), is taken for a box with parameters missing.
    const bool wordOrLiteral = firstKind == NAME_PAR || firstKind == CHAR_PAR || firstKind == DBCS_PAR ||
                               firstKind == GRAPHIC_PAR || firstKind == MIXED_PAR;
    return wordOrLiteral ? static_cast<int>(firstRc) : static_cast<int>(ddsmsg::kMsgParameterMissing);
  }
  entry->minParms = 4;
  entry->maxParms = 4;
  int result = 0;
  if (firstRc) {
    report(firstRc, firstPos);
    result = kReported;
  }
  for (int i = 1; i < 4; ++i) {
    // The second value was already read above to tell the forms apart, so only the third and
    // fourth are read here.
    if (i > 1) {
      if (readValue(v)) return kStatementEnded;
      if (listEnded()) return ddsmsg::kMsgParameterMissing;
    }
    // openList counted the first value, so three more bring ParCnt to 4.
    ++scanRun.ParCnt;
    if (const unsigned rc = store(kinds[i], slot, v, 0, &box[i])) {
      report(rc, v.pos);
      result = kReported;
    }
  }
  // A refused value may have left no node, so the range checks are not reached.
  if (result) return result;
  if (scanRun.ParCnt != entry->maxParms) return refuseHelpArea(keyword);
  // Outside Pass1 store() hands back no nodes either, so the ranges are compared only on the pass
  // that builds them.
  for (ND_Parm* p : box)
    if (!p) return 0;  // the node memory has reported the failure
  bool ranges = true;
  // The non-short-circuit &= lets every value be checked. A box of 0 133 28 5 gets three messages
  // before the keyword is refused.
  ranges &= inRange(box[0], 27, ddsmsg::kMsgLineNumberRange);
  ranges &= inRange(box[1], 132, ddsmsg::kMsgPositionNumberRange);
  ranges &= inRange(box[2], 27, ddsmsg::kMsgLineNumberRange);
  ranges &= inRange(box[3], 132, ddsmsg::kMsgPositionNumberRange);
  if (!ranges) return refuseHelpArea(keyword);
  // Equal edges are allowed: 5 10 5 20 is a box one line high, but 6 10 5 20 is refused because
  // top lies below bottom.
  if (box[0]->parmValue.num16 > box[2]->parmValue.num16 || box[1]->parmValue.num16 > box[3]->parmValue.num16)
    return refuseHelpArea(keyword);
  return 0;
}

}  // namespace

extern "C" {

int HandleHLPSEQ(ND_Parm** slot) {
  return readFixedForm(slot, {{54, 0, false, false}, {72, TK_HLPSEQ, false, false}}, true);
}

int HandleHLPDOC(ND_Parm** slot) {
  return readFixedForm(slot, {{74, 0, false, false}, {75, 0, false, false}, {78, 0, false, false}}, false);
}

int HandleHLPSCHIDX(ND_Parm** slot) { return readFixedForm(slot, {{31, 0, true, false}}, true); }

int HandleHLPPNLGRP(ND_Parm** slot) {
  return readFixedForm(slot, {{29, 0, false, false}, {31, 0, true, false}}, true);
}

// The second value may be left out: HLPRCD(R1) ends with a count of 1 and no message.
int HandleHLPRCD(ND_Parm** slot) {
  return readFixedForm(slot, {{PAR_REF_RECORD_NAME, 0, false, false}, {31, 0, true, true}}, false);
}

int HandleHLPSHELF(ND_Keyword* keyword, keyword_table* entry) {
  if (!keyword) return ddsmsg::kMsgParameterMissing;
  Value v;
  // Counting is left until the store has succeeded, so a refused value does not raise ParCnt.
  if (const int rc = openList(v, false)) return rc;
  // A value not in the table is no error at this point; it goes to ParValidate with id 0.
  const par_table* value = Schpmtab(scanRun.KeywdData, entry ? entry->parms : nullptr);
  ND_Parm** slot = chainEnd(&keyword->firstParm);
  // Stored at the value's own column, as every parameter is, so that a
  // marker at the shelf name falls on its first character.
  const unsigned rc =
      store(startsWith('*') ? PAR_SPECIAL_VALUE : 14, slot, v, value ? value->token : 0);
  if (rc) {
    softFlag(keyword->firstParm);
    return static_cast<int>(rc);
  }
  ++scanRun.ParCnt;
  return 0;
}

int HandleHLPARA(ND_Keyword* keyword, keyword_table* entry, char column8, const src_rec_info* savedLine) {
  (void)column8;
  (void)savedLine;
  if (!keyword || !entry) return ddsmsg::kMsgParameterMissing;
  Value v;
  // The first value is counted here for both forms, and their later counting relies on it.
  if (const int rc = openList(v)) return rc;
  ND_Parm** slot = chainEnd(&keyword->firstParm);
  // The first character alone picks the form; a word without an asterisk goes to the box form and
  // is judged there as a top line.
  if (startsWith('*')) return readHelpAreaSpecial(keyword, entry, slot, v);
  return readHelpAreaBox(keyword, entry, slot, v);
}

int HandlePRINT(keyword_table* entry, ND_Parm** slot, uint8_t condState) {
  if (!entry) return 0;
  // The limits follow the form found: 0 to 0 for PRINT without a list, exactly 1 for a special
  // value or a name, and 1 to 2 for an indicator.
  entry->minParms = 0;
  entry->maxParms = 0;
  if (!scanRun.OpenBracePresent) return 0;
  Value v;
  // The first value is read as a qualified name because its form is not known yet.
  if (readValue(v, true)) return kStatementEnded;
  if (listEnded()) return ddsmsg::kMsgEmptyParameter;
  ++scanRun.ParCnt;
  entry->minParms = 1;
  entry->maxParms = 1;

  long number = 0;
  SignType sign = SIGN_NONE;
  int decimals = 0;
  const int form =
      VerFreeFmtNumber(scanRun.KeywdData, static_cast<int16_t>(scanRun.LenKeywdData), &number, &sign, &decimals, 1);
  if (form == 0 || form == 4 || form == 5) {
    // PRINT(indicator ['text']): the response indicator and its text.
    entry->maxParms = 2;
    // The class from the name reader is replaced by one taken from the number: +12 becomes
    // POS_NUM_PAR and 12.5 becomes DEC_PAR.
    v.kind = numberKind(sign, decimals);
    if (const unsigned rc = store(PAR_RESPONSE_IND, slot, v, 0)) return static_cast<int>(rc);
    if (readValue(v)) return kStatementEnded;
    if (listEnded()) return 0;
    ++scanRun.ParCnt;
    scanRun.ParmPos = v.pos;
    const par_type textKind = v.kind == MIXED_PAR ? 8 : v.kind == DBCS_PAR ? 7 : PAR_CHAR_LITERAL;
    // A refused text is reported at its own column and 0 is returned, so the indicator already
    // stored stays in use.
    if (const unsigned rc = store(textKind, slot, v, TK_PRINT)) report(rc, v.pos);
    return 0;
  }
  if (const par_table* value = Schpmtab(scanRun.KeywdData, entry->parms)) {
    // The special value may be barred under the line's conditioning; ParmPos then puts the message
    // on the value instead of the keyword.
    if (const unsigned rc = KwdPreCheck(value, 1, condState)) {
      scanRun.ParmPos = v.pos;
      return static_cast<int>(rc);
    }
    store(PAR_SPECIAL_VALUE, slot, v, value->token);
    return 0;
  }
  // What is neither a number nor in the table must be a name, and ParValidate decides whether it
  // is a valid one.
  return static_cast<int>(store(PAR_QUALIFIED_NAME, slot, v, 0));
}

}  // extern "C"
