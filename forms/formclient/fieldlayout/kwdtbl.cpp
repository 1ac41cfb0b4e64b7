// The keyword applicability table, the keyword list filter and the removal
// of keywords that no longer fit a changed field.
#include "forms/formclient/fieldlayout/kwdtbl.h"

#include <cstring>
#include <vector>

#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formclient/fieldlayout/layoutcommon.h"
#include "forms/formmodel/formmodel.h"

namespace {

// Field kinds as bits.
constexpr uint32_t kChr = 64, kZon = 128, kFlt = 256, kPck = 1024, kBin = 2048, kHex = 4096, kDat = 16384,
                   kTim = 8192, kTms = 32768, kGra = 65536;
constexpr uint32_t kNum = kZon | kFlt | kPck | kBin;
constexpr uint32_t kAnyType = 0xFFFFFFFF;
// Keyboard shifts as bits.
constexpr uint16_t kShA = 1, kShN = 2, kShS = 4, kShX = 8, kShY = 16, kShW = 32, kShI = 64, kShF = 128,
                   kShD = 256, kShM = 512, kShOther = 1024, kShJ = 2048, kShE = 4096, kShO = 8192, kShG = 16384;
constexpr uint16_t kCharShifts = kShA | kShX | kShW | kShN | kShI | kShD | kShM | kShOther;
constexpr uint16_t kNumShifts = kShS | kShY | kShN | kShI | kShD | kShF | kShOther;
constexpr uint16_t kAny16 = 0xFFFF;
constexpr uint8_t kDsp = 1, kPrt = 2, kPf = 4, kLf = 8;
constexpr uint8_t kFile = 1, kRecord = 2, kField = 4;
constexpr uint8_t kI = 1, kO = 2, kB = 4, kH = 8, kM = 16, kP = 32, kAnyUse = 0xFF;

}  // namespace

extern "C" {

// Rows in alphabetical order of the keyword name, one per file kind, level
// or value where they differ.
const KWDROW kwdtbl[] = {
    {kPf | kLf, 8, kAnyUse, kAny16, 0x0D80, 0, '0', '0', '0', 0, TK_PF_ABSVAL, 0, 36, 0, 0},
    {kDsp, kRecord, kAnyUse, 0x0012, 0, 0, '0', 'O', '0', KWR_INDICATORS, TK_ALARM, 0, 0, 25639, 0},
    {kDsp, kField, kAnyUse, kAny16, kAnyType, 0, '0', '0', 'G', 0, TK_ALIAS, 0, 0, 25641, 0},
    {kPrt, kField, kAnyUse, kAny16, kAnyType, 0, '0', '0', 'G', 0, TK_PRTF_ALIAS, 0, 0, 0, 26001},
    {kPf, kField, kAnyUse, kAny16, kAnyType, 0, '0', '0', 'G', 0, TK_PF_ALIAS, 0, 0, 0, 0},
    {kPf, kField, kAnyUse, kAny16, kAnyType, 0, '0', '0', 'G', 0, TK_PF_ALWNULL, 0, 0, 0, 0},
    {kDsp, kField, kI | kB, 0x0017, kChr, kCharShifts, '0', '0', 'I', KWR_INDICATORS, TK_AUTO, 0, 0, 25655, 0},
    {kDsp, kField, kO | kB, 0x0017, kAnyType, 0, '0', '0', 'O', KWR_INDICATORS, TK_BLANKS, 0, 0, 25657, 0},
    {kDsp, kFile | kRecord, kAnyUse, 0x0032, 0, 0, 'I', 'N', '0', KWR_INDICATORS | KWR_GROUP, TK_CA01, 0, 37, 25661, 0},
    {kDsp, kFile | kRecord, kAnyUse, 0x0032, 0, 0, 'I', 'N', '0', 0x25, TK_CA01, 0, 37, 25661, 0},
    {kDsp, kFile | kRecord, kAnyUse, 0x0032, 0, 0, 'I', 'N', '0', 0x25, TK_CF01, 0, 37, 25663, 0},
    {kDsp, kField | kRecord | kFile, kI | kB, 0x0017, 0x10CC0, 0x7F7F, 'G', 'I', 'V', 0, TK_CHECK, TK_VAL_AB, 0, 25677, 0},
    {kDsp, kField, kI | kB, 0x0017, kChr | kNum, kAny16, '0', '0', 'V', 0, TK_CHECK, TK_VAL_ME, 0, 25677, 0},
    {kDsp, kField, kI | kB, 0x0017, kChr | kNum, kAny16, '0', '0', 'I', 0, TK_CHECK, TK_VAL_FE, 0, 25677, 0},
    {kDsp, kField, kI | kB, 0x0017, kChr, kCharShifts, '0', '0', 'I', 0, TK_CHECK, TK_VAL_LC, 0, 25677, 0},
    {kDsp, kField, kI | kB, 0x0017, kChr | kNum, kAny16, '0', '0', 'V', 0, TK_CHECK, TK_VAL_MF, 0, 25677, 0},
    {kDsp, kField, kI | kB, 0x0017, kZon | kChr, kShS | kShY | kShN | kShI | kShD | kShA, '0', '0', 'V', 0, TK_CHECK, TK_VAL_M10, 0, 25677, 0},
    {kDsp, kField, kI | kB, 0x0017, kZon | kChr, kShS | kShY | kShN | kShI | kShD | kShA, '0', '0', 'V', 0, TK_CHECK, TK_VAL_M11, 0, 25677, 0},
    {kDsp, kField, kI | kB, 0x0017, kNum, kNumShifts, '0', '0', 'I', 0, TK_CHECK, TK_VAL_RB, 0, 25677, 0},
    {kDsp, kField, kI | kB, 0x0017, kNum, kNumShifts, '0', '0', 'I', 0, TK_CHECK, TK_VAL_RZ, 0, 25677, 0},
    {kDsp, kField, kI | kB, 0x0017, kChr, kCharShifts, '0', '0', 'V', 0, TK_CHECK, TK_VAL_VN, 0, 25677, 0},
    {kDsp, kField, kI | kB, 0x0017, kChr, kCharShifts, '0', '0', 'V', 0, TK_CHECK, TK_VAL_VNE, 0, 25677, 0},
    {kPf | kLf, kField, kAnyUse, kAny16, 0x10DC0, kAny16, '0', '0', 'V', 0, TK_PF_CHECK, TK_VAL_ME, 38, 0, 0},
    {kPf | kLf, kField, kAnyUse, kAny16, 0x0CC0, 0x077F, '0', '0', 'V', 0, TK_PF_CHECK, TK_VAL_M10, 38, 25677, 0},
    {kDsp, kField, kI | kB, 0x0017, kAnyType, 0, '0', '0', 'V', KWR_INDICATORS, TK_CHGINPDFT, 0, 0, 25680, 0},
    {kDsp, kField, kI | kB, 0x0017, kChr | kNum, kAny16, '0', '0', 'V', 0, TK_CHKMSGID, 0, 0, 25681, 0},
    {kPf | kLf, kField, kAnyUse, kAny16, kAnyType, 0, '0', '0', 'V', 0, TK_PF_CHKMSGID, 0, 0, 0, 0},
    {kDsp, kField, kI | kB, 0x0017, kChr, kCharShifts, '0', '0', 'I', 0, TK_CNTFLD, 0, 0, 25690, 0},
    {kPf, kField, kAnyUse, kAny16, kAnyType, 0, '0', '0', 'G', 0, TK_PF_COLHDG, 0, 0, 0, 0},
    {kDsp, kField, kAnyUse, 0x0037, kAnyType, kAny16, '0', '0', 'A', KWR_INDICATORS, TK_COLOR, 0, 0, 25692, 0},
    {kDsp, kField, kI | kB, 0x0017, kChr | kNum, kAny16, '0', '0', 'V', 0, TK_COMP, 0, 0, 25693, 0},
    {kPf | kLf, kField, kAnyUse, kAny16, kAnyType, 0, '0', '0', 'V', 0, TK_PF_COMP, 0, 0, 0, 0},
    {kDsp, kField, kAnyUse, kAny16, kDat, 0, '0', '0', 'D', 0, TK_DATFMT, 0, 0, 25698, 0},
    {kPf, kField, kAnyUse, kAny16, kDat, 0, '0', '0', 'D', 0, TK_PF_DATFMT, 0, 0, 0, 0},
    {kDsp, kField, kAnyUse, kAny16, kDat, 0, '0', '0', 'D', 0, TK_DATSEP, 0, 0, 25699, 0},
    {kPf, kField, kAnyUse, kAny16, kDat, 0, '0', '0', 'D', 0, TK_PF_DATSEP, 0, 0, 0, 0},
    {kDsp, kField, kO | kB | kH | kM | kP, kAny16, kAnyType, 0, '0', '0', 'V', KWR_INDICATORS, TK_DFT, 0, 0, 25703, 0},
    {kPf, kField, kAnyUse, kAny16, kAnyType, 0, '0', '0', 'V', 0, TK_PF_DFT, 0, 0, 0, 0},
    {kDsp, kField, kAnyUse, 0x0037, kAnyType, kAny16, '0', '0', 'A', KWR_INDICATORS | KWR_SHOW_PARMS, TK_DSPATR, 0, 0, 25722, 0},
    {kDsp, kFile, kAnyUse, kAny16, kAnyType, 0, 'D', '0', '0', 0xC4, TK_DSPSIZ, 0, 0, 25725, 0},
    {kDsp, kField, kI | kB, 0x0017, kChr | kZon, kAny16, '0', '0', 'I', KWR_INDICATORS, TK_DUP, 0, 0, 25728, 0},
    {kDsp | kPrt | kPf | kLf, kField, kO | kB, kAny16, 0x0286 | kZon | kPck | kFlt | kBin, kShS | kShY | kShOther,
     '0', '0', 'E', 0xD4, TK_EDTCDE, 0, 13, 25731, 26043},
    {kDsp | kPrt | kPf | kLf, kField, kO | kB, kAny16, kNum, kShS | kShY | kShOther, '0', '0', 'E', 0xD4, TK_EDTWRD,
     0, 13, 25732, 26044},
    {kDsp, kRecord, kAnyUse, 0x0032, 0, 0, 'H', 'H', '0', 0x15, TK_HLPTITLE, 0, 0, 25789, 0},
    {kDsp, kFile | kRecord, kAnyUse, 0x0036, 0, 0, 'H', 'H', '0', 0x25, TK_HLPTITLE, 0, 0, 25789, 0},
    {kDsp, kField, kI | kB, 0x0017, kChr, kCharShifts, '0', '0', 'I', 0, TK_LOWER, 0, 0, 25812, 0},
    {kDsp, kField, kI | kB, 0x0017, kChr | kNum, kAny16, '0', '0', 'V', 0, TK_RANGE, 0, 0, 25878, 0},
    {kPf | kLf, kField, kAnyUse, kAny16, kAnyType, 0, '0', '0', 'V', 0, TK_PF_RANGE, 0, 0, 0, 0},
    {kPf | kLf, kField, kAnyUse, kAny16, kChr | kNum, kAny16, '0', '0', 'G', 0, TK_PF_REFSHIFT, 0, 0, 0, 0},
    {kDsp, kRecord, kAnyUse, 0x0004, 0, 0, '0', 'R', '0', 0, TK_SFLMSGKEY, 0, 6, 25926, 0},
    {kDsp, kRecord, kAnyUse, 0x0004, 0, 0, '0', 'R', '0', KWR_SHOW_PARMS, TK_SFLPGMQ, 0, 6, 25935, 0},
    {kDsp, kRecord, kAnyUse, 0x0002, 0, 0, '0', 'R', '0', KWR_INDICATORS, TK_SFLRNA, 0, 0, 25938, 0},
    {kPrt, kRecord, kO, 0x0010, kAnyType, kAny16, 'T', 'T', 'T', 0x45, TK_PRTF_SKIPA, 0, 39, 0, 26091},
    {kDsp, kField, kAnyUse, kAny16, kTim, 0, '0', '0', 'D', 0, TK_TIMFMT, 0, 0, 25985, 0},
    {kPf, kField, kAnyUse, kAny16, kTim, 0, '0', '0', 'D', 0, TK_PF_TIMFMT, 0, 0, 0, 0},
    {kDsp, kField, kAnyUse, kAny16, kTim, 0, '0', '0', 'D', 0, TK_TIMSEP, 0, 0, 25986, 0},
    {kPf, kField, kAnyUse, kAny16, kTim, 0, '0', '0', 'D', 0, TK_PF_TIMSEP, 0, 0, 0, 0},
    {kDsp, kField, kI | kB, 0x0017, kNum | kChr, kNumShifts | kShA, '0', '0', 'V', 0, TK_VALNUM, 0, 0, 26005, 0},
    {kDsp, kField, kI | kB, 0x0017, kChr | kNum, kAny16, '0', '0', 'V', 0, TK_VALUES, 0, 0, 26006, 0},
    {kPf | kLf, kField, kAnyUse, kAny16, kAnyType, 0, '0', '0', 'V', 0, TK_PF_VALUES, 0, 0, 0, 0},
    {kPf | kLf, kField, kAnyUse, kAny16, kChr | kGra | kHex, 0, '0', '0', 'G', 0, TK_PF_VARLEN, 0, 0, 0, 0},
    {kDsp | kPrt | kPf | kLf, 0xFF, kAnyUse, kAny16, kAnyType, kAny16, '0', '0', '0', 0x14, TK_UNKNOWN, 0, 0, 0, 0},
};
const uint32_t NKWDS = sizeof kwdtbl / sizeof kwdtbl[0];

uint32_t kwdKindBit(unsigned kind) {
  static const uint32_t bits[20] = {1,    1,    2,    4,    8,     16,   32,    512,   64,    128,
                                    256,  256,  1024, 2048, 4096, 16384, 8192, 32768, 65536, 7};
  return kind < 20 ? bits[kind] : 0;
}

uint16_t kwdShiftBit(char shift, unsigned kind) {
  static const char letters[] = "XANSYIDMWJEOFG";
  static const uint16_t bits[] = {kShX, kShA, kShN, kShS, kShY, kShI, kShD, kShM, kShW, kShJ, kShE, kShO, kShF, kShG};
  if (shift == '\0') return 1;  // the terminating NUL of the letters
  if (const char* at = std::strchr(letters, shift)) return bits[at - letters];
  return kind == FT_CHARACTER ? 1 : kind == FT_ZONED ? 4 : kShOther;
}

uint16_t kwdRecordBit(const ND_Record* record) {
  if (!record) return kAny16;
  switch (record->recType) {
    case REC_RECORD: return 16;
    case REC_SFL: return 1;
    case REC_SFLCTL: return 2;
    case REC_SFLMSG: return 4;
    case REC_USRDFN: return 8;
    case REC_MNUBAR: return 32;
    default: return kAny16;
  }
}

uint8_t kwdUsageBit(char usage, const char* fieldName) {
  if (fieldName && fieldName[0] == '*') return kO;
  switch (usage) {
    case 'I': return kI;
    case 'O': return kO;
    case 'B': return kB;
    case 'H': return kH;
    case 'M': return kM;
    case 'P': return kP;
    default: return kB;
  }
}

}  // extern "C"

namespace {

// Keywords are the same when their names are: one row serves the tokens of
// a keyword in every file kind.
bool sameKeyword(unsigned token, unsigned rowToken) {
  if (token == rowToken) return true;
  const char* a = keywordName(static_cast<tokens>(token));
  const char* b = keywordName(static_cast<tokens>(rowToken));
  return a && b && *a && std::strcmp(a, b) == 0;
}

uint8_t fileBit(DDS_TYPES kind) {
  switch (kind) {
    case DDS_LF: return kLf;
    case DDS_PF: return kPf;
    case DDS_PRTF: return kPrt;
    default: return kDsp;
  }
}

uint8_t usageBit(char usage, DDS_TYPES kind) {
  switch (usage) {
    case 'I': return kI;
    case 'O': return kO;
    case 'B': return kB;
    case 'H': return kH;
    case 'M': return kM;
    case 'P': return kP;
    case ' ': case '\0': return kind == DDS_DSPF || kind == DDS_PRTF ? kO : kAnyUse;
    default: return kAnyUse;
  }
}

const ND_Parm* firstValue(const ND_Keyword* k) {
  const ND_Parm* p = k->firstParm;
  return p && p->parmType == PAR_SPECIAL_VALUE ? p : nullptr;
}

}  // namespace

extern "C" int StripOldKwds(ND_Field* field, char usage, unsigned short kind, char shift, int ask) {
  if (!field || !field->fieldRecord) return 0;
  ND_File* file = fieldlayout::fileOf(field->fieldRecord);
  const DDS_TYPES fileKind = fieldlayout::kindOf(field->fieldRecord);
  const uint8_t file1 = fileBit(fileKind);
  const uint16_t record1 = kwdRecordBit(field->fieldRecord);
  const uint8_t usage1 = kwdUsageBit(usage, field->fieldName);
  const uint32_t kind1 = kwdKindBit(kind);
  const char* shiftLetters = "XANSYIDMWJEOFG";
  const uint16_t shift1 = shift && std::strchr(shiftLetters, shift) ? kwdShiftBit(shift, kind) : kAny16;

  // The keywords that no longer apply, decided before anything is removed.
  std::vector<ND_Keyword*> stale;
  for (ND_Keyword* k = field->fieldKeywords; k; k = k->next) {
    if (k->nodeFlags & (ND_DROPPED | ND_CHAIN_END)) continue;
    const KWDROW* row = nullptr;
    for (uint32_t i = 0; i < NKWDS && !row; ++i)
      if ((kwdtbl[i].fileKinds & file1) && sameKeyword(k->token, kwdtbl[i].token)) row = &kwdtbl[i];
    if (!row) continue;
    if (row->valueToken) {
      const ND_Parm* value = firstValue(k);
      if (!value) continue;
      const KWDROW* match = nullptr;
      for (const KWDROW* r = row; r < kwdtbl + NKWDS && sameKeyword(k->token, r->token); ++r)
        if (r->valueToken == value->parmValue.token && (r->fileKinds & file1)) {
          match = r;
          break;
        }
      if (!match) continue;
      row = match;
    }
    bool remove = !(row->recordTypes & record1) || !(row->usages & usage1) || !(row->dataTypes & kind1);
    if (fileKind == DDS_DSPF && !remove)
      remove = (row->shifts && !(row->shifts & shift1)) || (sameKeyword(k->token, TK_EDTCDE) && shift == 'S');
    if (remove) stale.push_back(k);
  }
  if (stale.empty()) return 0;
  if (ask && fieldlayout::message(FLMSG_STRIP_KEYWORDS, FL_STYLE_QUESTION, {}) != FL_ANSWER_YES) return 1;
  for (ND_Keyword* k : stale) {
    ND_Keyword* previous = nullptr;
    for (ND_Keyword* p = field->fieldKeywords; p && p != k; p = p->next) previous = p;
    if (field->fieldKeywords == k) field->fieldKeywords = k->next;
    CH_Dlt(file, k, previous, 1);
  }
  return 0;
}

namespace {

// The profile a row is tested against.
struct Profile {
  uint8_t file = 0, level = 0, usage = kAnyUse;
  uint16_t records = kAny16, shifts = kAny16;
  uint32_t types = 0;  // 0: no data-type test
};

uint8_t fileBitOfType(unsigned char type) {
  switch (type) {
    case 0: return kDsp;
    case 1: return kPrt;
    case 3: return kLf;
    case 4: return kPf;
    default: return 16;  // a communications file: no row carries it
  }
}

ND_Keyword* chainOf(const KeywordListContext& c) {
  if (c.field) return c.field->fieldKeywords;
  if (c.record) return c.record->recKeywords;
  return c.file ? c.file->fileKeywords : nullptr;
}

bool live(const ND_Keyword* k) { return !(k->nodeFlags & (ND_DROPPED | ND_CHAIN_END)); }

const ND_Field* nthField(const ND_Record* r, int n) {
  for (const ND_Field* f = r ? r->recFields : nullptr; f; f = f->next)
    if (!(f->nodeFlags & ND_DROPPED) && n-- == 0) return f;
  return nullptr;
}

bool firstKeywordIs(const ND_Field* f, unsigned token) {
  for (const ND_Keyword* k = f ? f->fieldKeywords : nullptr; k; k = k->next)
    if (live(k)) return k->token == token;
  return false;
}

// The keyword or value the node already carries for the row, if any.
const void* occurrence(const KWDROW& row, ND_Keyword* chain) {
  if (row.flags & KWR_GROUP) return nullptr;
  for (ND_Keyword* k = chain; k; k = k->next) {
    if (!live(k) || !sameKeyword(k->token, row.token)) continue;
    if (!row.valueToken) return k;
    const ND_Parm* match = nullptr;
    for (const ND_Parm* p = k->firstParm; p; p = p->next)
      if (!(p->nodeFlags & ND_DROPPED) && p->parmType == PAR_SPECIAL_VALUE && p->parmValue.token == row.valueToken)
        match = p;
    if (match) return match;
  }
  return nullptr;
}

bool hasValue(ND_Keyword* chain, unsigned keyword, std::initializer_list<unsigned> values) {
  for (ND_Keyword* k = chain; k; k = k->next) {
    if (!live(k) || !sameKeyword(k->token, keyword)) continue;
    for (const ND_Parm* p = k->firstParm; p; p = p->next)
      for (unsigned v : values)
        if (p->parmType == PAR_SPECIAL_VALUE && p->parmValue.token == v) return true;
  }
  return false;
}

std::string itemText(const KWDROW& row) {
  const std::string name = keywordName(static_cast<tokens>(row.token));
  if (row.flags & KWR_GROUP) return row.token == TK_CA01 ? "CAnn/CFnn>>>" : name + ">>>";
  if (row.valueToken) {
    const char* value = keywordValueName(static_cast<tokens>(row.token), row.valueToken);
    return name + "(" + (value ? value : "") + ")";
  }
  return name;
}

}  // namespace

std::vector<KeywordListItem> FilterKeywordList(const KeywordListContext& c) {
  std::vector<KeywordListItem> items;
  if (!c.file) return items;
  Profile p;
  p.file = fileBitOfType(QryFilType(c.file));
  p.level = c.field ? kField : c.record ? kRecord : kFile;
  const DDS_TYPES kind = QryDDSType(c.file);
  if (c.record) p.records = kwdRecordBit(c.record);
  const bool named = c.field && c.field->fieldName[0] && c.field->fieldName[0] != '*';
  if (named) {
    p.usage = usageBit(c.field->fieldUse, kind);
    p.shifts = kwdShiftBit(c.field->fieldShiftChar, c.field->fieldKind);
  }
  if (c.field) p.types = kwdKindBit(c.field->fieldKind);
  // The message-subfile keywords belong to the first two fields of a
  // message subfile record.
  const bool sflmsg = c.record && !c.field && c.record->recType == REC_SFLMSG;
  const bool flagA = sflmsg && firstKeywordIs(nthField(c.record, 0), TK_SFLMSGKEY);
  const bool flagB = sflmsg && firstKeywordIs(nthField(c.record, 1), TK_SFLPGMQ);

  ND_Keyword* chain = chainOf(c);
  for (uint32_t i = 0; i < NKWDS; ++i) {
    KWDROW row = kwdtbl[i];  // a copy: the shared table stays as it is
    const char category = p.level == kFile ? row.fileCategory : p.level == kRecord ? row.recordCategory : row.fieldCategory;
    if (row.token == TK_SFLMSGKEY || row.token == TK_SFLPGMQ) {
      if (!((row.token == TK_SFLMSGKEY && flagA) || (row.token == TK_SFLPGMQ && flagB))) continue;
      if (c.category != 'X' && c.category != row.recordCategory) continue;
      const bool present = row.token == TK_SFLMSGKEY || firstKeywordIs(nthField(c.record, 0), TK_SFLPGMQ) ||
                           firstKeywordIs(nthField(c.record, 1), TK_SFLPGMQ);
      if (!present || (row.flags & KWR_GROUP)) items.push_back({itemText(row), keywordName(static_cast<tokens>(row.token)), row.token, 0, row.page,
                         static_cast<uint16_t>(kind == DDS_DSPF ? row.displayHelp : 0), false});
      continue;
    }
    const void* found = chain ? occurrence(row, chain) : nullptr;
    const bool fits = (row.fileKinds & p.file) &&
                      (found || ((row.levels & p.level) && (row.usages & p.usage) && (row.recordTypes & p.records) &&
                                 (p.types == 0 || (row.dataTypes & p.types)) && (row.shifts == 0 || (row.shifts & p.shifts))));
    if (!fits) continue;
    if (c.category != 'X' && category != c.category) continue;
    // Rules of single keywords.
    if (row.token == TK_HLPTITLE) {
      if (p.level == kFile) row.flags &= static_cast<uint8_t>(~(KWR_INDICATORS | KWR_HELP_TITLE | KWR_NEVER_OFFERED));
      else if (p.level == kRecord && !(row.flags & KWR_GROUP))
        row.flags = static_cast<uint8_t>((row.flags | KWR_INDICATORS | KWR_NEVER_OFFERED) & ~KWR_HELP_TITLE);
    }
    if (c.field) {
      if (row.token == TK_PF_CHECK && (row.valueToken == TK_VAL_M10 || row.valueToken == TK_VAL_M10F ||
                                       row.valueToken == TK_VAL_M11 || row.valueToken == TK_VAL_M11F) &&
          hasValue(chain, TK_PF_CHECK, {TK_VAL_M10, TK_VAL_M10F, TK_VAL_M11, TK_VAL_M11F}))
        continue;
      if (row.token == TK_PF_CHECK && (row.valueToken == TK_VAL_VN || row.valueToken == TK_VAL_VNE) &&
          hasValue(chain, TK_PF_CHECK, {TK_VAL_VN, TK_VAL_VNE}))
        continue;
      const char shift = c.field->fieldShiftChar;
      if (row.token == TK_PF_REFSHIFT && (shift == 'J' || shift == 'O' || shift == 'E')) continue;
      if (row.token == TK_COLOR && shift == 'O') continue;
      if (row.token == TK_CNTFLD && c.field->length < 2) continue;
      if (row.token == TK_DFT && kind == DDS_DSPF && !named) continue;
    }
    if ((row.flags & KWR_NEVER_OFFERED) && !found) continue;
    if (row.token == TK_DSPSIZ) continue;  // always present
    if (found && !(row.flags & KWR_GROUP)) continue;
    const uint16_t help = static_cast<uint16_t>(kind == DDS_DSPF ? row.displayHelp : kind == DDS_PRTF ? row.printerHelp : 0);
    items.push_back({itemText(row), keywordName(static_cast<tokens>(row.token)), row.token, row.valueToken, row.page,
                     help, (row.flags & KWR_SHOW_PARMS) != 0});
  }
  return items;
}
