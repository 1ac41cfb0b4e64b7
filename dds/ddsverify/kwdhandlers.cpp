// Keyword parameter handlers: read, validate and chain the parameters of the
// keywords with a fixed parameter shape.
#include "dds/ddsverify/kwdhandlers.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dds/ddsverify/checkmarks.h"
#include "dds/ddsverify/checkreport.h"
#include "dds/ddsverify/ddsmessages.h"
#include "dds/ddsverify/kwdqueries.h"
#include "dds/ddsverify/parvalidate.h"
#include "dds/ddsverify/scancore.h"

using namespace ddscheck;

// LenKeywdData and KeywdData live in scanRun, not in the result, so empty() and table lookups
// describe the latest read only. Test them before reading again. Without a GetParameter hook rc is
// 1, which the handlers below turn into -1 like other reader failures.
ParmRead ReadNextParm(ParmType type) {
  ParmRead r;
  r.type = type;
  r.rc = scanRun.GetParameter ? scanRun.GetParameter(&r.position, &r.type) : 1;
  return r;
}

ParmRead ReadNextNames(ParmType type) {
  ParmRead r;
  r.type = type;
  r.rc = GetNames(&r.position, &r.type);
  return r;
}

namespace {

constexpr int kReaderFailed = -1;
constexpr int kAlreadyReported = -2;
// The last column an empty-parameter message may point at.
constexpr int kLastKeywordColumn = 79;
// The relational operators of CMP and COMP in table order; the index is stored.
constexpr int kOperatorCount = 8;

// Validates the parameter just read; an accepted one moves the slot on.
unsigned take(ND_Parm**& slot, par_type kind, const ParmRead& r, int token, ParmType syntax) {
  // Counted before validation, so a refused parameter counts as read too.
  ++scanRun.ParCnt;
  const unsigned rc = ParValidate(kind, slot, r.position, token, syntax);
  if (!rc && *slot) slot = &(*slot)->next;
  return rc;
}

// Reads one required parameter and validates it: 0 when accepted, else the
// handler's result (reader failure, 7498 when missing, or the refusal).
int required(ND_Parm**& slot, par_type kind, int token, bool names) {
  const ParmRead r = names ? ReadNextNames() : ReadNextParm();
  if (r.rc) return kReaderFailed;
  if (r.empty()) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  return static_cast<int>(take(slot, kind, r, token, r.type));
}

// Reports at the position held in scanRun. A caller that refuses a parameter without going through
// ParValidate has to set ParmPos first. Handlers then return kAlreadyReported so that the scanner
// does not report the same refusal again.
void reportRefusal(unsigned rc) {
  report(rc, scanRun.ParmPos, scanRun.LineNum);
  scanRun.ErrInKwParm = 1;
}

// Points one column before the read position and never past column 79: position 12 gives 11,
// position 85 gives 79. It only sets the position and returns the number; reporting is left to the
// caller.
unsigned emptyParameter(const ParmRead& r) {
  scanRun.ParmPos = std::min(r.position - 1, kLastKeywordColumn);
  return ddsmsg::kMsgEmptyParameter;
}

// Every syntax other than mixed and DBCS yields 6, numbers and names included, so ParValidate has
// to judge whether the value fits.
par_type textKind(ParmType syntax) {
  return syntax == MIXED_PAR ? 8 : syntax == DBCS_PAR ? 7 : 6;
}

int keywordToken() { return scanRun.CurKeywd ? scanRun.CurKeywd->token : 0; }


// Syntax classes that may stand together in one RANGE or VALUES.
int syntaxFamily(int syntax) {
  if (syntax >= POS_NUM_PAR && syntax <= DEC_PAR) return 1;
  if (isOneOf(syntax, {CHAR_PAR, DBCS_PAR, MIXED_PAR})) return 2;
  return syntax;  // hexadecimal, graphic and word stand alone
}

// The fault belongs to the parameters together, so the message is aimed at the keyword's own line
// and column instead of the last parameter read. Without a current keyword the last position
// stands.
unsigned kindsDiffer() {
  if (scanRun.CurKeywd) {
    scanRun.ParmPos = scanRun.CurKeywd->column;
    std::memcpy(scanRun.LineNum, scanRun.CurKeywd->linenum, sizeof(scanRun.LineNum));
    // The copy takes the full width of the field, so the last byte is cleared to keep the line
    // number a terminated string.
    scanRun.LineNum[sizeof(scanRun.LineNum) - 1] = 0;
  }
  return ddsmsg::kMsgValueKindsDiffer;
}

}  // namespace

extern "C" {

// The table ends at the entry whose name is null. A null table gives null, which lets callers pass
// `entry ? entry->parms : nullptr` unchecked and also means that a hit proves `entry` is not null.
const par_table* Schpmtab(const char* name, const par_table* table) {
  if (!name || !table) return nullptr;
  // Most entries differ in their first character: only those that match
  // in it are compared whole.
  for (const par_table* p = table; p->name; ++p)
    if (p->name[0] == name[0] && std::strcmp(p->name, name) == 0) return p;
  return nullptr;
}

// `slot` is a copy here, so the caller's own pointer does not move even when a node is stored.
// NAME_PAR is passed to ParValidate whatever syntax the reader gave.
int HandleFileNm(ND_Parm** slot, tokens token) {
  if (!scanRun.OpenBracePresent) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  const ParmRead r = ReadNextNames();
  if (r.rc) return kReaderFailed;
  if (r.empty()) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  return static_cast<int>(take(slot, 31, r, token, NAME_PAR));
}

// Takes one name through HandleFileNm and then reads once more to prove that nothing follows it.
// The name is chained at the head of the current keyword's parameters, so a current keyword is
// required.
int HandleFORMATorTRNTBL(tokens token) {
  if (!scanRun.CurKeywd) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  const int rc = HandleFileNm(&scanRun.CurKeywd->firstParm, token);
  if (rc) return rc;
  const ParmRead r = ReadNextParm();
  if (r.rc) return kReaderFailed;
  if (!r.empty()) {
    // Counted, so that the count check reports the parameter too many.
    ++scanRun.ParCnt;
    scanRun.ParmPos = r.position;
    scanRun.ParType = r.type;
    return static_cast<int>(ddsmsg::kMsgParameterTooMany);
  }
  // Tested only after the second read came back empty: the source index must still lie inside the
  // keyword area, otherwise the statement ran out.
  if (!scanRun.SrcPtr || scanRun.SrIdx >= KW_AREA_END) return static_cast<int>(ddsmsg::kMsgStatementEnded);
  return 0;
}

// Without a parenthesis the keyword is accepted when its entry allows zero parameters, or when
// there is no entry. With one, the first parameter must not be empty; the second is needed only
// when minParms is 2.
int Key2Parm(const keyword_table* entry, ND_Parm** slot) {
  if (!scanRun.OpenBracePresent)
    return entry && entry->minParms != 0 ? static_cast<int>(ddsmsg::kMsgParameterMissing) : 0;
  int result = 0;
  ParmRead r = ReadNextParm();
  if (r.rc) return kReaderFailed;
  if (r.empty()) return static_cast<int>(emptyParameter(r));
  // A refusal here does not end the handler. The second parameter is still read and checked, so
  // both can be reported in one run, and the result is -2 in the end.
  const unsigned indicator = take(slot, 23, r, 0, r.type);
  if (indicator) {
    reportRefusal(indicator);
    result = kAlreadyReported;
  }
  r = ReadNextParm();
  if (r.rc) return kReaderFailed;
  if (r.empty()) {
    // A missing second parameter is returned as a message only when the first was accepted. After
    // a refused first one, the -2 stands and the user gets a single message.
    if (entry && entry->minParms == 2 && !indicator) return static_cast<int>(ddsmsg::kMsgParameterMissing);
    return result;
  }
  const unsigned text = take(slot, textKind(r.type), r, entry ? entry->token : 0, r.type);
  if (text) {
    reportRefusal(text);
    result = kAlreadyReported;
  }
  return result;
}

// The kind handed to ParValidate depends on the keyword and the syntax, but only while Pass1 is
// set; otherwise it is 6 for every keyword. In Pass1 a CHAR_PAR gives 6 for TK_DFT, 0 for
// TK_PF_DFT and 4 for TK_ALTNAME. Keywords in none of the groups keep 6.
int Key1ParmLit(ND_Parm** slot, tokens token) {
  if (!scanRun.OpenBracePresent) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  const ParmRead r = ReadNextParm();
  if (r.rc) return kReaderFailed;
  if (r.empty()) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  par_type kind = 6;
  if (scanRun.Pass1) {
    if (isOneOf(token, {TK_DFT, TK_DFTVAL, TK_PRTF_DFT, TK_PF_DFT})) {
      if (r.type == MIXED_PAR) kind = 8;
      else if (r.type == DBCS_PAR) kind = 7;
      else if (r.type == GRAPHIC_PAR) kind = 9;
      else kind = token == TK_DFT ? 6 : 0;
    } else if (token == TK_ALTNAME) {
      kind = r.type == MIXED_PAR ? 8 : r.type == DBCS_PAR ? 7 : 4;
    } else if (isOneOf(token, {TK_TEXT, TK_PF_TEXT, TK_LF_TEXT, TK_PRTF_TEXT, TK_HLPTITLE})) {
      kind = textKind(r.type);
    }
  }
  return static_cast<int>(take(slot, kind, r, token, r.type));
}

// The link is cleared before anything else, so whatever was chained there is no longer reachable
// through it, even if the handler then returns an error.
int KeyMsgPar(ND_Parm** slot, tokens token) {
  *slot = nullptr;
  if (!scanRun.OpenBracePresent) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  const bool editCode = isOneOf(token, {TK_EDTCDE, TK_PF_EDTCDE, TK_LF_EDTCDE, TK_PRTF_EDTCDE});
  ParmRead r = ReadNextParm();
  if (r.rc) return kReaderFailed;
  if (r.empty()) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  // take() moves `slot` on, so the old link is remembered to reach the node just stored. The same
  // is done with `second` below.
  ND_Parm** first = slot;
  const unsigned rc = take(slot, editCode ? 46 : textKind(r.type), r, token, r.type);
  if (rc) return static_cast<int>(rc);
  // Stays 0 for keywords other than the edit code ones and when no node was stored, which switches
  // off the combination test further down.
  const char code = editCode && *first ? (*first)->parmValue.ch : 0;

  r = ReadNextParm();
  if (r.rc) return kReaderFailed;
  if (r.empty()) return 0;
  ND_Parm** second = slot;
  const unsigned rc2 = take(slot, editCode ? 73 : 23, r, token, r.type);
  if (rc2) return static_cast<int>(rc2);
  // The test of `code` is needed because strchr also finds the terminating zero and would match a
  // 0. Code 'Y' with a second parameter is refused here, code 'J' is not.
  if (editCode && code && std::strchr("XYZ56789", code) && *second) {
    // Both parameters passed on their own and only the pair is wrong. The second node stays in the
    // chain but is marked in error and not kept, so NodeUsable and NodeUsableOrKept both pass over
    // it.
    report(ddsmsg::kMsgEditCodeTakesNoOption, (*second)->column, (*second)->linenum);
    (*second)->nodeFlags |= ND_IN_ERROR;
    (*second)->nodeFlags &= static_cast<uint8_t>(~ND_KEPT);
    scanRun.ErrInKwParm = 1;
    return kAlreadyReported;
  }
  return 0;
}

// Reads two required parameters, the second through the name reader, and an optional third. The
// first that fails ends the handler, and those already accepted stay chained.
int ChkmsgidParChk(ND_Parm** slot) {
  if (!scanRun.OpenBracePresent) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  const int token = keywordToken();
  if (const int rc = required(slot, 19, token, false)) return rc;
  if (const int rc = required(slot, 31, token, true)) return rc;
  const ParmRead r = ReadNextParm();
  if (r.rc) return kReaderFailed;
  if (r.empty()) return 0;
  return static_cast<int>(take(slot, 68, r, token, r.type));
}

// All three parameters are required, in this order; only the last goes through the name reader.
int MsgconParChk(ND_Parm** slot) {
  if (!scanRun.OpenBracePresent) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  const int token = keywordToken();
  if (const int rc = required(slot, 56, token, false)) return rc;
  if (const int rc = required(slot, 19, token, false)) return rc;
  return required(slot, 31, token, true);
}

int AliasParChk(ND_Parm** slot) {
  if (!scanRun.OpenBracePresent) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  const ParmRead r = ReadNextParm();
  if (r.rc) return kReaderFailed;
  if (r.empty()) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  // Refused before ParValidate sees it, so the count, position, syntax and error mark that the
  // scanner needs are set by hand. The message number is returned, not reported.
  if (r.type != NAME_PAR) {
    ++scanRun.ParCnt;
    scanRun.ParmPos = r.position;
    scanRun.ParType = r.type;
    scanRun.ErrInKwParm = 1;
    return static_cast<int>(ddsmsg::kMsgWrongValueKind);
  }
  return static_cast<int>(take(slot, 3, r, keywordToken(), NAME_PAR));
}

// Validates a file name and an optional record name, then copies both into the current file
// record. The copy happens only when neither was refused, so a bad keyword leaves the earlier
// reference names as they were.
int HandleRef(ND_Parm** slot) {
  if (!scanRun.OpenBracePresent) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  const int token = keywordToken();
  ParmRead r = ReadNextNames();
  if (r.rc) return kReaderFailed;
  if (r.empty()) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  ND_Parm** fileSlot = slot;
  int result = 0;
  // A refused file name is reported at once and reading goes on, so that a bad record name is
  // found in the same run. The result then forbids the copy.
  if (const unsigned rc = take(slot, 31, r, token, NAME_PAR)) {
    reportRefusal(rc);
    result = kAlreadyReported;
  }
  r = ReadNextParm();
  if (r.rc) return kReaderFailed;
  // Remembered before the second take(). When no record name is given, nothing is stored at this
  // link by this handler.
  ND_Parm** recordSlot = slot;
  if (!r.empty()) {
    if (const unsigned rc = take(slot, 34, r, token, r.type)) return static_cast<int>(rc);
  }
  if (result || !scanRun.FilePtrDfsn) return result;

  // The reference names go into the file record for the field references.
  ND_File* file = scanRun.FilePtrDfsn;
  ND_Parm* fileParm = *fileSlot;
  if (fileParm && fileParm->parmValue.text) {
    // Built from the stored length and not from a terminator.
    const std::string name(fileParm->parmValue.text, fileParm->parmTextLength);
    size_t slash = std::string::npos;
    bool quoted = false;
    // Finds the first slash outside double quotes. For `"A/B"/C` the slash at index 2 is inside
    // quotes and skipped; the one at index 5 splits the text into `"A/B"` and `C`.
    for (size_t i = 0; i < name.size() && slash == std::string::npos; ++i) {
      if (name[i] == '"') quoted = !quoted;
      else if (name[i] == '/' && !quoted) slash = i;
    }
    // Clearing the whole field first and copying at most ND_NAME_LEN - 1 bytes keeps the target
    // terminated; a longer name is cut.
    auto copyName = [](char* target, const std::string& value) {
      std::memset(target, 0, ND_NAME_LEN);
      std::memcpy(target, value.data(), std::min<size_t>(value.size(), ND_NAME_LEN - 1));
    };
    // A name without a library leaves refLibrary unchanged.
    if (slash == std::string::npos) {
      copyName(file->refFile, name);
    } else {
      copyName(file->refLibrary, name.substr(0, slash));
      copyName(file->refFile, name.substr(slash + 1));
    }
  }
  if (ND_Parm* recordParm = *recordSlot; recordParm && recordParm->parmValue.text) {
    std::memset(file->refRecord, 0, ND_NAME_LEN);
    std::memcpy(file->refRecord, recordParm->parmValue.text,
                std::min<size_t>(recordParm->parmTextLength, ND_NAME_LEN - 1));
  }
  return 0;
}

// Restarts the parameter count, then takes a required name and an optional second one. A refusal
// of the first ends the handler before the second is read.
int HandleReffld(ND_Parm** slot, const keyword_table* entry) {
  scanRun.ParCnt = 0;
  if (!scanRun.OpenBracePresent) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  const int token = entry ? entry->token : keywordToken();
  ParmRead r = ReadNextNames();
  if (r.rc) return kReaderFailed;
  if (r.empty()) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  if (const unsigned rc = take(slot, 28, r, token, r.type)) return static_cast<int>(rc);
  r = ReadNextNames();
  if (r.rc) return kReaderFailed;
  if (r.empty()) return 0;
  // The second parameter is first looked up among the keyword's special values. A hit is stored as
  // kind 2 under the token of that value, anything else is validated as a name with kind 31.
  if (const par_table* special = Schpmtab(scanRun.KeywdData, entry ? entry->parms : nullptr))
    return static_cast<int>(take(slot, 2, r, special->token, r.type));
  return static_cast<int>(take(slot, 31, r, token, NAME_PAR));
}

// Reads an operator and then the value to compare with. The operator must be in the keyword's
// value table. As an operator, `*NULL` ends the handler with success: it stores nothing and reads
// no value.
int CompParmChk(const keyword_table* entry, ND_Parm** slot, kwd_intyp* info, KeywordAllowCheck allowed) {
  if (!scanRun.OpenBracePresent) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  ParmRead r = ReadNextParm();
  if (r.rc) return kReaderFailed;
  if (r.empty()) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  const par_table* op = Schpmtab(scanRun.KeywdData, entry ? entry->parms : nullptr);
  // Set here because the refusals below return before ParValidate runs, and the scanner reports
  // from these fields.
  scanRun.ParType = r.type;
  scanRun.ParmPos = r.position;
  // An operator that is refused or stores nothing still counts as read.
  if (!op) {
    ++scanRun.ParCnt;
    scanRun.ErrInKwParm = 1;
    return static_cast<int>(r.type == NAME_PAR ? ddsmsg::kMsgValueNotAllowed : ddsmsg::kMsgWrongValueKind);
  }
  if (std::strcmp(op->name, "*NULL") == 0) {
    ++scanRun.ParCnt;
    return 0;
  }
  // The optional callback may veto an operator that the table permits; its nonzero result becomes
  // the handler's message number.
  if (allowed) {
    if (const unsigned rc = allowed(const_cast<par_table*>(op), PARM_TABLE_ENTRY, info)) {
      ++scanRun.ParCnt;
      return static_cast<int>(rc);
    }
  }
  // The position in the table is what gets stored, so the order of the first eight entries is part
  // of the data format. The fourth operator, for example, is passed on as index 3.
  const int index = static_cast<int>(op - entry->parms);
  if (index < kOperatorCount) {
    if (const unsigned rc = take(slot, 13, r, index, r.type)) return static_cast<int>(rc);
  }
  r = ReadNextParm();
  if (r.rc) return kReaderFailed;
  if (r.empty()) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  const int token = entry ? entry->token : keywordToken();
  // In the SPEC_SLTOMT specification of a logical file, `*NULL` as the value is a special value
  // with its own token. Everywhere else it takes the ordinary path with kind 0.
  if (scanRun.SpecType == SPEC_SLTOMT && NodeFileKind(scanRun.FilePtrDfsn) == DDS_LF &&
      std::strcmp(scanRun.KeywdData, "*NULL") == 0)
    return static_cast<int>(take(slot, 2, r, TK_LF_STAR_NULL, r.type));
  return static_cast<int>(take(slot, 0, r, token, r.type));
}

// Demands exactly maxParms values, or two without an entry; an empty one before that is a missing
// parameter. Refused values are reported one by one and reading continues.
int RangeParmChk(ND_Parm** slot, const keyword_table* entry) {
  if (!scanRun.OpenBracePresent) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  const int token = entry ? entry->token : keywordToken();
  const int count = entry ? std::max<int>(entry->maxParms, 0) : 2;
  std::vector<int> syntaxes;
  int result = 0;
  for (int i = 0; i < count; ++i) {
    const ParmRead r = ReadNextParm();
    if (r.rc) return kReaderFailed;
    if (r.empty()) return static_cast<int>(ddsmsg::kMsgParameterMissing);
    syntaxes.push_back(r.type);
    if (const unsigned rc = take(slot, 0, r, token, r.type)) {
      reportRefusal(rc);
      result = kAlreadyReported;
    }
  }
  // The syntaxes are compared only when each value was accepted by itself, so one mistake does not
  // bring a second message.
  if (result) return result;
  // Comparing with the first value is enough, as belonging to the same family carries over from
  // one value to the next.
  for (size_t i = 1; i < syntaxes.size(); ++i)
    if (syntaxFamily(syntaxes[0]) != syntaxFamily(syntaxes[i])) return static_cast<int>(kindsDiffer());
  return 0;
}

// Takes a list of at least one and at most maxParms values, or 100 without an entry. New nodes go
// to the end of the keyword's chain, behind parameters already there. An empty read ends the list
// normally, unlike in RangeParmChk.
int ValueParmChk(ND_Keyword* keyword, const keyword_table* entry) {
  if (!scanRun.OpenBracePresent) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  if (!keyword) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  const int token = entry ? entry->token : keyword->token;
  const int count = entry ? std::max<int>(entry->maxParms, 0) : 100;
  ND_Parm** slot = &keyword->firstParm;
  while (*slot) slot = &(*slot)->next;
  std::vector<int> syntaxes;
  bool refused = false;
  int read = 0;
  for (; read < count; ++read) {
    const ParmRead r = ReadNextParm();
    if (r.rc) return kReaderFailed;
    if (r.empty()) break;
    syntaxes.push_back(r.type);
    if (const unsigned rc = take(slot, 0, r, token, r.type)) {
      report(rc, scanRun.ParmPos, scanRun.LineNum);
      refused = true;
    }
  }
  if (read == 0) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  if (refused) return kAlreadyReported;
  for (size_t i = 1; i < syntaxes.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (syntaxFamily(syntaxes[i]) != syntaxFamily(syntaxes[j])) return static_cast<int>(kindsDiffer());
  return 0;
}

// Accepts a list of special values, each found in the keyword's value table and stored under its
// token. Without an entry the count is 0, nothing is read and the result is a missing parameter.
int DBKeySysPar(const keyword_table* entry, ND_Parm** slot) {
  if (!scanRun.OpenBracePresent) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  const int keywordTok = entry ? entry->token : keywordToken();
  const bool separators = isOneOf(keywordTok, {TK_PF_DATSEP, TK_PF_TIMSEP, TK_LF_DATSEP, TK_LF_TIMSEP});
  const int count = entry ? std::max<int>(entry->maxParms, 0) : 0;
  ND_Parm** const first = slot;
  int result = 0, read = 0;
  for (; read < count; ++read) {
    const ParmRead r = ReadNextParm();
    if (r.rc) return kReaderFailed;
    if (r.empty()) break;
    // Only a name can be a special value, except for the date and time separator keywords, whose
    // table values may also be written as literals.
    const bool lookUp = r.type == NAME_PAR ||
                        (separators && isOneOf(r.type, {CHAR_PAR, DBCS_PAR, MIXED_PAR, GRAPHIC_PAR}));
    const par_table* value = lookUp ? Schpmtab(scanRun.KeywdData, entry ? entry->parms : nullptr) : nullptr;
    // ParValidate is not reached on this path, so the count and position are set here. A syntax
    // that was never looked up is a wrong kind, or a misplaced sign for BAD_NUM_PAR; a looked-up
    // value that was not found is not allowed. The loop then goes on with the next value.
    if (!value) {
      ++scanRun.ParCnt;
      scanRun.ParmPos = r.position;
      reportRefusal(!lookUp ? (r.type == BAD_NUM_PAR ? ddsmsg::kMsgSignInsideNumber : ddsmsg::kMsgWrongValueKind)
                            : ddsmsg::kMsgValueNotAllowed);
      result = kAlreadyReported;
      continue;
    }
    // A repeated value is reported and still stored, marked in error.
    const bool duplicate = QuerySysParm(*first, static_cast<tokens>(value->token)) != nullptr;
    if (duplicate) {
      scanRun.ParmPos = r.position;
      reportRefusal(ddsmsg::kMsgValueTwice);
      result = kAlreadyReported;
    }
    // Keeps the link of the new node, since take() moves `slot` past it before the node can be
    // marked.
    ND_Parm** at = slot;
    if (!take(slot, 2, r, value->token, r.type) && duplicate && *at) (*at)->nodeFlags |= ND_IN_ERROR;
  }
  if (read == 0) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  return result;
}

// Reads up to maxParms texts, at least one, or three without an entry. Each text gets its own kind
// by syntax, and a refused one is reported without stopping the rest.
int HandleColHdg(const keyword_table* entry, ND_Parm** slot, tokens token) {
  scanRun.ParCnt = 0;
  if (!scanRun.OpenBracePresent) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  const int count = entry ? std::max<int>(entry->maxParms, 1) : 3;
  int result = 0, read = 0;
  for (; read < count; ++read) {
    const ParmRead r = ReadNextParm();
    if (r.rc) return kReaderFailed;
    if (r.empty()) break;
    if (const unsigned rc = take(slot, textKind(r.type), r, token, r.type)) {
      reportRefusal(rc);
      result = kAlreadyReported;
    }
  }
  if (read == 0) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  return result;
}

// Only the first parameter is required. It is validated with kind 82 and later ones with kind 37,
// and the first refusal ends the handler.
int HandleCCSID(const keyword_table* entry, ND_Parm** slot, tokens token) {
  scanRun.ParCnt = 0;
  if (!scanRun.OpenBracePresent) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  const int count = entry ? std::max<int>(entry->maxParms, 1) : 1;
  for (int i = 0; i < count; ++i) {
    const ParmRead r = ReadNextParm();
    if (r.rc) return kReaderFailed;
    if (r.empty()) return i == 0 ? static_cast<int>(ddsmsg::kMsgParameterMissing) : 0;
    if (const unsigned rc = take(slot, i == 0 ? 82 : 37, r, token, r.type)) return static_cast<int>(rc);
  }
  return 0;
}

// Shares kind 82 with the first parameter of HandleCCSID; only TK_PF_VARLEN is validated with kind
// 81.
int HandleInt(ND_Parm** slot, tokens token) {
  if (!scanRun.OpenBracePresent) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  const ParmRead r = ReadNextParm();
  if (r.rc) return kReaderFailed;
  if (r.empty()) return static_cast<int>(ddsmsg::kMsgParameterMissing);
  return static_cast<int>(take(slot, token == TK_PF_VARLEN ? 81 : 82, r, token, r.type));
}

}  // extern "C"
