// Queries over keyword, parameter, field and record chains.
#include "dds/ddsverify/kwdqueries.h"

#include <array>
#include <cstdarg>
#include <cstring>

#include "dds/ddsverify/checkmarks.h"
#include "dds/ddsverify/ddsmessages.h"

namespace {

// A keyword built from a referenced host field rather than written in the
// source carries this bit of the node flags.
constexpr uint8_t kInherited = ND_CHAIN_END;

// Works for keywords, parameters, fields and records alike, as long as the pointer is to a node
// that starts with the anynode layout. It reads through the pointer unchecked, so null is not
// accepted.
uint8_t flagsOf(const void* node) { return static_cast<const anynode*>(node)->nodeFlags; }

// Returns the first keyword in chain order that has the token and passes `accept`, so callers
// differ only in how they treat nodes in error.
template <typename Accept>
ND_Keyword* firstWith(ND_Keyword* chain, unsigned token, Accept accept) {
  for (ND_Keyword* k = chain; k; k = k->next)
    if (k->token == token && accept(k)) return k;
  return nullptr;
}

// Chain order decides, not token order. With tokens A, B and the chain B, A, the first keyword is
// compared with A, then B, and is returned although A was asked for first. Rejected keywords read
// no tokens at all.
template <typename Accept>
ND_Keyword* firstOfTokens(ND_Keyword* chain, unsigned short count, va_list args, Accept accept) {
  // The tokens are read as far as a keyword needs them: a chain whose first
  // usable keyword is among the first tokens reads no further.
  uint16_t list[6];
  // The list holds six tokens, so any beyond the sixth are ignored.
  if (count > 6) count = 6;
  unsigned short read = 0;
  for (ND_Keyword* k = chain; k; k = k->next) {
    if (!accept(k)) continue;
    // Tokens fetched for earlier keywords can't be read from the argument list twice, so they are
    // compared from `list` first; only then are further ones fetched.
    for (unsigned short i = 0; i < read; ++i)
      if (k->token == list[i]) return k;
    while (read < count) {
      // Read as int because small integers are promoted when passed through an ellipsis.
      list[read] = static_cast<uint16_t>(va_arg(args, int));
      if (k->token == list[read++]) return k;
    }
  }
  return nullptr;
}

// Relies on the command key tokens being consecutive, from the first CA key to the last CF key.
bool isCommandKey(unsigned token) { return token >= TK_CA01 && token <= TK_CF24; }

// Keywords whose command key, when they name none, is a fixed default.
bool isDefaultKeyKeyword(unsigned token) {
  return token == TK_ALTHELP || token == TK_ALTPAGEDWN || token == TK_ALTPAGEUP ||
         token == TK_MNUBARSW || token == TK_MNUCNL;
}

// Whether `key` is the given key (0), the same number in the other family
// (1), or neither (-1).
int keyRelation(unsigned key, unsigned given) {
  if (key == 0) return -1;
  if (key == given) return 0;
  if (key == given + 24 || key + 24 == given) return 1;
  return -1;
}

bool isTokenKind(const ND_Parm* p) { return p->parmType == PAR_SPECIAL_VALUE; }

}  // namespace

extern "C" {

int NodeUsable(const void* node) { return !(flagsOf(node) & (ND_DROPPED | ND_IN_ERROR)); }

// ND_DROPPED outweighs the other marks. A node in error still counts when it is also marked
// ND_KEPT.
int NodeUsableOrKept(const void* node) {
  const uint8_t f = flagsOf(node);
  if (f & ND_DROPPED) return 0;
  return !(f & ND_IN_ERROR) || (f & ND_KEPT);
}

// Like NodeUsableOrKept, but an error is excused by KS_SOFT_ERROR in the keyword's status, not by
// ND_KEPT, so the two can disagree on the same keyword.
int KeywordUsableOrSoft(const ND_Keyword* keyword) {
  const uint8_t f = keyword->nodeFlags;
  if (f & ND_DROPPED) return 0;
  return !(f & ND_IN_ERROR) || (keyword->kwdStatus & KS_SOFT_ERROR);
}

// The strict query: keywords in error are passed over. QueryKeywd also finds those marked as kept,
// and QueryKwdBon those with a soft error.
ND_Keyword* QueryKwd(ND_Keyword* chain, tokens token) {
  return firstWith(chain, token, [](ND_Keyword* k) { return NodeUsable(k) != 0; });
}

ND_Keyword* QueryKeywd(ND_Keyword* chain, tokens token) {
  return firstWith(chain, token, [](ND_Keyword* k) { return NodeUsableOrKept(k) != 0; });
}

ND_Keyword* QueryKwdSem(ND_Keyword* chain, tokens token) { return QueryKeywd(chain, token); }

ND_Keyword* QueryKwdBon(ND_Keyword* chain, tokens token) {
  return firstWith(chain, token, [](ND_Keyword* k) { return KeywordUsableOrSoft(k) != 0; });
}

// Pass at least `count` tokens after it, since they are fetched by that number; at most six are
// used. The keyword found is the first usable one in the chain with any of the tokens.
ND_Keyword* QueryMultiKwds(ND_Keyword* chain, unsigned short count, ...) {
  if (!chain) return nullptr;  // most fields have no keywords: skip reading the list
  va_list args;
  va_start(args, count);
  ND_Keyword* k = firstOfTokens(chain, count, args, [](ND_Keyword* n) { return NodeUsable(n) != 0; });
  va_end(args);
  return k;
}

ND_Keyword* QueryMultiKwdsIE(ND_Keyword* chain, unsigned short count, ...) {
  if (!chain) return nullptr;
  va_list args;
  va_start(args, count);
  ND_Keyword* k =
      firstOfTokens(chain, count, args, [](ND_Keyword* n) { return NodeUsableOrKept(n) != 0; });
  va_end(args);
  return k;
}

// Looks from `first` up to but not including `stop`; a null `stop` means the whole chain.
// Inherited keywords don't count, so one written in the source is not a repeat of one taken from
// the referenced field.
int QueryDupKwd(ND_Keyword* first, ND_Keyword* stop, tokens token) {
  for (ND_Keyword* k = first; k && k != stop; k = k->next)
    if (k->token == token && NodeUsable(k) && !(k->nodeFlags & kInherited)) return 1;
  return 0;
}

// Two keywords clash when they have the same token and the same display size condition. A keyword
// without such a condition counts as the default size: with default 3, an unconditioned one
// clashes with one for size 3 but not with one for size 4.
int ChkDupCondKeywd(ND_Keyword* first, ND_Keyword* current, short defaultCondition) {
  if (!current) return 0;
  auto conditionOf = [defaultCondition](const ND_Keyword* k) {
    return k->condKind == COND_DSPSIZ ? static_cast<short>(k->condition.dsz) : defaultCondition;
  };
  const short mine = conditionOf(current);
  for (ND_Keyword* k = first; k && k != current; k = k->next)
    if (k->token == current->token && NodeUsableOrKept(k) && conditionOf(k) == mine) return 1;
  return 0;
}

// Looks only at keywords before `current`, and only for one with no condition at all.
int DftCondSpecified(ND_Keyword* first, ND_Keyword* current) {
  if (!current) return 0;
  for (ND_Keyword* k = first; k && k != current; k = k->next)
    if (k->token == current->token && NodeUsableOrKept(k) && k->condKind == COND_NONE) return 1;
  return 0;
}

// Comparison, range and value list keywords count by their presence alone. A CHECK keyword counts
// only if one of its parameters is one of the six values listed, because its other values don't
// make it a validity check here.
int QueryValChkKwd(ND_Keyword* chain) {
  static const char* const kCheckValues[] = {"M10", "M10F", "M11", "M11F", "VN", "VNE"};
  static const uint16_t kCheckTokens[] = {TK_VAL_M10, TK_VAL_M10F, TK_VAL_M11,
                                          TK_VAL_M11F, TK_VAL_VN,  TK_VAL_VNE};
  for (ND_Keyword* k = chain; k; k = k->next) {
    if (!NodeUsable(k)) continue;
    switch (k->token) {
      case TK_CMP: case TK_COMP: case TK_RANGE: case TK_VALUES:
      case TK_PF_CMP: case TK_PF_COMP: case TK_PF_RANGE: case TK_PF_VALUES:
      case TK_LF_CMP: case TK_LF_COMP: case TK_LF_RANGE: case TK_LF_VALUES:
        return 1;
      case TK_CHECK: case TK_PF_CHECK: case TK_LF_CHECK:
        for (ND_Parm* p = k->firstParm; p; p = p->next) {
          if (p->nodeFlags & ND_IN_ERROR) continue;
          // A check value may be stored as a token or as text, and parmType tells which member of
          // parmValue to read. Both lists above must name the same values for the two forms to
          // agree.
          if (isTokenKind(p) || p->parmType == PAR_TOKEN) {
            for (uint16_t t : kCheckTokens)
              if (p->parmValue.token == t) return 1;
          } else if (p->parmTextLength > 0 && p->parmValue.text) {
            for (const char* v : kCheckValues)
              if (std::strcmp(p->parmValue.text, v) == 0) return 1;
          }
        }
        break;
      default:
        break;
    }
  }
  return 0;
}

// The type is tested before the token is read, since parmValue holds other data for other
// parameter types.
ND_Parm* QuerySysParm(ND_Parm* chain, tokens token) {
  for (ND_Parm* p = chain; p; p = p->next)
    if (NodeUsable(p) && isTokenKind(p) && p->parmValue.token == token) return p;
  return nullptr;
}

int QuerySysDefParm(ND_Keyword* chain, tokens keywordToken, tokens valueToken) {
  for (ND_Keyword* k = chain; k; k = k->next)
    if (k->token == keywordToken && NodeUsable(k) && QuerySysParm(k->firstParm, valueToken)) return 1;
  return 0;
}

// Finds the command key a keyword stands for. A key given as first parameter wins, then the
// keyword's own token if it is a command key, then the fixed default. TK_ALTHELP without a
// parameter yields TK_CA01; with a usable key parameter it yields that key.
tokens QueryKwdCmd(ND_Keyword* keyword) {
  if (!keyword) return TK_INVALID;
  const ND_Parm* p = keyword->firstParm;
  // The first parameter of TK_IGCCNV is also a token but is not treated as a command key, so that
  // keyword yields none.
  if (p && NodeUsable(p) && p->parmType == PAR_TOKEN)
    return keyword->token == TK_IGCCNV ? TK_INVALID : static_cast<tokens>(p->parmValue.token);
  if (isCommandKey(keyword->token)) return static_cast<tokens>(keyword->token);
  switch (keyword->token) {
    case TK_ALTHELP: return TK_CA01;
    case TK_ALTPAGEDWN: return TK_CF08;
    case TK_ALTPAGEUP: return TK_CF07;
    case TK_MNUBARSW: return TK_CA10;
    case TK_MNUCNL: return TK_CA12;
    default: return TK_INVALID;
  }
}

// Returns the first usable response indicator, or 0 when the chain has none.
uint16_t QueryKwdResp(ND_Parm* chain) {
  for (ND_Parm* p = chain; p; p = p->next)
    if (NodeUsable(p) && p->parmType == PAR_RESPONSE_IND) return static_cast<uint16_t>(p->parmValue.num16);
  return 0;
}

int QueryKwdTokPrmVal(ND_Keyword* first, ND_Keyword* stop, tokens token, int position, int value) {
  for (ND_Keyword* k = QueryKeywd(first, token); k && k != stop; k = QueryKeywd(k->next, token)) {
    ND_Parm* p = k->firstParm;
    // Positions count from 1, so position 2 follows one link. The value is then compared as num16
    // without looking at parmType; the caller must name a position that holds a number.
    for (int i = 1; p && i < position; ++i) p = p->next;
    if (!p) return 0;
    if (static_cast<int>(p->parmValue.num16) == value) return 1;
  }
  return 0;
}

// The name must match exactly, including case. Only dropped fields are skipped; a field in error
// is still found. `stop` itself is not examined, so passing the current field finds just the
// earlier ones.
ND_Field* QueryFldName(ND_Field* first, ND_Field* stop, const char* name) {
  if (!name) return nullptr;
  for (ND_Field* f = first; f && f != stop; f = f->next)
    if (!(f->nodeFlags & ND_DROPPED) && std::strcmp(f->fieldName, name) == 0) return f;
  return nullptr;
}

// Follows the same rules as QueryFldName: dropped records are skipped, records in error are found
// and `stop` is excluded.
ND_Record* QueryRecName(ND_Record* first, ND_Record* stop, const char* name) {
  if (!name) return nullptr;
  for (ND_Record* r = first; r && r != stop; r = r->next)
    if (!(r->nodeFlags & ND_DROPPED) && std::strcmp(r->recName, name) == 0) return r;
  return nullptr;
}

// Returns the parameter of `current` that repeats a special value of an earlier keyword with the
// same token, not the earlier parameter, so the caller can point at the repetition.
ND_Parm* FlagDupSysParm(ND_Keyword* first, ND_Keyword* current) {
  if (!current) return nullptr;
  for (ND_Keyword* k = first; k && k != current; k = k->next) {
    if (k->token != current->token || !NodeUsable(k)) continue;
    // Only a special value holds a token; other parameters hold text or numbers.
    for (ND_Parm* p = current->firstParm; p; p = p->next)
      if (isTokenKind(p) && QuerySysParm(k->firstParm, static_cast<tokens>(p->parmValue.token))) return p;
  }
  return nullptr;
}

// Checks only the five record keywords that can claim a key. `otherFamily` is written only on a
// match: 0 for the same key, 1 for the same number in the other family. The caller must set it
// beforehand if it reads it without a match.
ND_Keyword* FlagDupCmdInRec(ND_Record* record, ND_Keyword* stop, tokens key, int* otherFamily) {
  if (!record) return nullptr;
  for (ND_Keyword* k = record->recKeywords; k && k != stop; k = k->next) {
    if (!NodeUsable(k)) continue;
    switch (k->token) {
      case TK_SFLDROP: case TK_SFLFOLD: case TK_MNUBARSW: case TK_MNUCNL: case TK_SFLENTER: break;
      // This `continue` belongs to the loop, so it skips the keyword, while the `break` above
      // leaves the switch and goes on to the key comparison.
      default: continue;
    }
    const int relation = keyRelation(QueryKwdCmd(k), key);
    if (relation < 0) continue;
    if (otherFamily) *otherFamily = relation;
    return k;
  }
  return nullptr;
}

// Searches the file keywords first, then the records in order, and ends the whole search on
// reaching `current`, so only keywords ahead of it can match. A null `current` searches
// everything.
ND_Keyword* FlagDupCmdKwd(ND_File* file, ND_Keyword* current, tokens key, int* notDefaultKey,
                          int* otherFamily) {
  if (notDefaultKey) *notDefaultKey = 1;
  if (!file) return nullptr;
  // Whether k names the key (same: 0) or its twin of the other family (1).
  auto matches = [&](ND_Keyword* k, bool fileLevel) {
    if (!NodeUsable(k)) return false;
    const int relation = keyRelation(QueryKwdCmd(k), key);
    if (relation < 0) return false;
    // Cleared to 0 only by an identical key, and not by a file-level keyword that has a default
    // key. For key TK_CA01, a file-level TK_ALTHELP matches with relation 0 but leaves the flag at
    // 1; the same keyword in a record clears it.
    if (relation == 0 && notDefaultKey && !(fileLevel && isDefaultKeyKeyword(k->token)))
      *notDefaultKey = 0;
    if (otherFamily) *otherFamily = relation;
    return true;
  };
  for (ND_Keyword* k = file->fileKeywords; k; k = k->next) {
    if (k == current) return nullptr;
    if (matches(k, true)) return k;
  }
  for (ND_Record* r = file->firstRecord; r; r = r->next) {
    if (r->nodeFlags & ND_DROPPED) continue;
    for (ND_Keyword* k = r->recKeywords; k; k = k->next) {
      if (k == current) return nullptr;
      if (matches(k, false)) return k;
    }
  }
  return nullptr;
}

// Returns 0 when the keyword, or one of its special values, may stand on the field, else a message
// number. Usage is tested first, then the data type letter, then character against numeric.
// Inherited keywords are exempt.
unsigned long ChkUsageAndShift(ND_Keyword* keyword, tokens parmToken, ND_Field* field) {
  if (!keyword || !field) return 0;
  if (keyword->nodeFlags & kInherited) return 0;
  // Keeps the table index below in range. Tokens start at 1 and entries at 0, hence the minus one;
  // the `::` is needed because the parameter hides the table of the same name.
  if (keyword->token < TK_ALARM || keyword->token > TK_UNKNOWN) return 0;
  const keyword_table& entry = ::keyword[keyword->token - 1];
  uint8_t kinds = entry.fieldKinds;
  uint8_t usages = entry.usages;
  uint16_t shifts = entry.dataTypes;
  // A special value can have limits of its own, which replace all three of the keyword's. If the
  // value is not in the table, the keyword's limits stand.
  if (parmToken && entry.parms) {
    for (const par_table* v = entry.parms; v->name; ++v)
      if (v->token == parmToken) {
        kinds = v->fieldKinds;
        usages = v->usages;
        shifts = v->dataTypes;
        break;
      }
  }

  bool usageAllowed = true;
  switch (field->fieldUse) {
    case ' ': usageAllowed = usages & KU_BLANK; break;
    case 'I': usageAllowed = usages & KU_INPUT; break;
    // An output field is also accepted where the keyword allows a blank usage; the other letters
    // need their own bit.
    case 'O': usageAllowed = usages & (KU_BLANK | KU_OUTPUT); break;
    case 'B': usageAllowed = usages & KU_BOTH; break;
    case 'H': usageAllowed = usages & KU_HIDDEN; break;
    case 'M': usageAllowed = usages & KU_MESSAGE; break;
    case 'P': usageAllowed = usages & KU_PROGRAM; break;
    default: break;
  }
  if (!usageAllowed) return ddsmsg::kMsgUsageNotAllowed;
  // Placed after the usage test, so usage is still checked for a field with an unresolved
  // reference, while both type tests are skipped.
  if (ddscheck::referenceUnresolved(field)) return 0;

  // The bit of each shift letter among a keyword's data types, in the order
  // of "ANSXYWIFDMJEOG " (-1 for any other character).
  static constexpr auto kShiftBit = [] {
    std::array<int8_t, 256> bits{};
    bits.fill(-1);
    const char letters[] = "ANSXYWIFDMJEOG ";
    for (int i = 0; letters[i]; ++i) bits[static_cast<unsigned char>(letters[i])] = static_cast<int8_t>(i);
    return bits;
  }();
  // Letter 'S' is at index 2 and tests bit 4; 'F' is at index 7 and tests bit 128. The cast keeps
  // characters above 127 from becoming negative indexes. Letters outside the list skip the test.
  if (const int at = kShiftBit[static_cast<unsigned char>(field->fieldShiftChar)]; at >= 0) {
    const uint16_t bit = static_cast<uint16_t>(1u << at);
    if (!(shifts & bit)) return ddsmsg::kMsgTypeNotAllowed;
  }

  // Constants and fields with 'I' in the second decimal mark are left out of this test. For others
  // a fieldDataCode of 0 means character and any other code numeric.
  const bool constant = field->constMarks & FMK_CONSTANT;
  if (field->decMark[1] != 'I' && !constant) {
    const uint8_t needed = field->fieldDataCode == 0 ? KFK_CHARACTER : KFK_NUMERIC;
    if (!(kinds & needed)) return ddsmsg::kMsgTypeNotAllowed;
  }
  return 0;
}

// Reduces the tokens of the same keyword in different file types to one, so callers can test for a
// single token: TK_PF_CMP and TK_LF_CMP both become TK_CMP. A token not in the table, such as
// TK_PF_DFT, comes back unchanged, so a new variant must be added here to be recognised.
tokens MapKwdToken(tokens token) {
  struct Mapping {
    uint16_t from;
    uint16_t to;
  };
  static const Mapping kMap[] = {
      {TK_PF_ALIAS, TK_ALIAS},       {TK_LF_ALIAS, TK_ALIAS},       {TK_PRTF_ALIAS, TK_ALIAS},
      {TK_PF_TEXT, TK_TEXT},         {TK_LF_TEXT, TK_TEXT},         {TK_PRTF_TEXT, TK_TEXT},
      {TK_PF_CHECK, TK_CHECK},       {TK_LF_CHECK, TK_CHECK},       {TK_PF_CMP, TK_CMP},
      {TK_LF_CMP, TK_CMP},           {TK_PF_COMP, TK_COMP},         {TK_LF_COMP, TK_COMP},
      {TK_PF_RANGE, TK_RANGE},       {TK_LF_RANGE, TK_RANGE},       {TK_PF_VALUES, TK_VALUES},
      {TK_LF_VALUES, TK_VALUES},     {TK_PF_EDTCDE, TK_EDTCDE},     {TK_LF_EDTCDE, TK_EDTCDE},
      {TK_PRTF_EDTCDE, TK_EDTCDE},   {TK_PF_EDTWRD, TK_EDTWRD},     {TK_LF_EDTWRD, TK_EDTWRD},
      {TK_PRTF_EDTWRD, TK_EDTWRD},   {TK_PF_REF, TK_REF},           {TK_PRTF_REF, TK_REF},
      {TK_PF_REFFLD, TK_REFFLD},     {TK_PRTF_REFFLD, TK_REFFLD},   {TK_PRTF_FLTPCN, TK_FLTPCN},
      {TK_PRTF_INDARA, TK_INDARA},   {TK_PRTF_INDTXT, TK_INDTXT},   {TK_PRTF_BLKFOLD, TK_BLKFOLD},
      {TK_PRTF_CHRID, TK_CHRID},     {TK_PRTF_COLOR, TK_COLOR},     {TK_PRTF_DFT, TK_DFT},
      {TK_PRTF_DLTEDT, TK_DLTEDT},   {TK_PRTF_FLTFIXDEC, TK_FLTFIXDEC}, {TK_PRTF_MSGCON, TK_MSGCON},
      {TK_PRTF_TIME, TK_TIME},
  };
  for (const Mapping& m : kMap)
    if (m.from == token) return static_cast<tokens>(m.to);
  return token;
}

}  // extern "C"
