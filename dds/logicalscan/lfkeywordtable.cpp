// The keyword table of logical files: every keyword the scanner knows, the
// levels it may stand at, how often, its parameter counts and the data types
// it fits. Sorted by name for the binary search, UNKNOWN last.
#include "dds/logicalscan/lfscanner.h"

namespace lfscan {

namespace {

// Levels.
constexpr uint16_t kFile = LVL_DB_FILE;
// Levels are bit flags, so an entry that may stand at more than one joins them: TEXT carries
// kRecord | kField, COMP kField | kSelectOmit.
constexpr uint16_t kRecord = LVL_DB_RECORD;
constexpr uint16_t kField = LVL_DB_FIELD;
constexpr uint16_t kKey = LVL_DB_KEY;
constexpr uint16_t kJoin = LVL_DB_JOIN;
constexpr uint16_t kSelectOmit = LVL_DB_SLTOMT;
// Every level bit is set, so UNKNOWN, the one entry using it, fits whatever level a keyword is met
// at.
constexpr uint16_t kAll = 0xFFFF;

// Data types.
constexpr uint16_t kAllTypes = 0x3DFF;
// No type bit at all, for keywords that are not held against a data type. The level alone does not
// decide this: ALTSEQ is a file keyword and still carries PSBAHF.
constexpr uint16_t kNone = 0;
// In this name and those below, each letter stands for the KT_ flag of that letter, so a name and
// its mask must change together.
constexpr uint16_t PSBF = KT_P | KT_S | KT_B | KT_F;
constexpr uint16_t PSBAHFJEOG = KT_P | KT_S | KT_B | KT_A | KT_H | KT_F | KT_J | KT_E | KT_O | KT_G;
constexpr uint16_t PSBAHF = KT_P | KT_S | KT_B | KT_A | KT_H | KT_F;
// Differs from PSBAHFJEOG only in lacking KT_H; the next mask drops KT_F as well. CHECK uses this
// one, while COMP, RANGE and VALUES use the next.
constexpr uint16_t PSBAFJEOG = KT_P | KT_S | KT_B | KT_A | KT_F | KT_J | KT_E | KT_O | KT_G;
constexpr uint16_t PSBAJEOG = KT_P | KT_S | KT_B | KT_A | KT_J | KT_E | KT_O | KT_G;
constexpr uint16_t SAHJEOG = KT_S | KT_A | KT_H | KT_J | KT_E | KT_O | KT_G;
constexpr uint16_t SL = KT_S | KT_L;
constexpr uint16_t SAH = KT_S | KT_A | KT_H;
constexpr uint16_t PSB = KT_P | KT_S | KT_B;
constexpr uint16_t PSBA = KT_P | KT_S | KT_B | KT_A;
constexpr uint16_t AHJEOG = KT_A | KT_H | KT_J | KT_E | KT_O | KT_G;
constexpr uint16_t ST = KT_S | KT_T;

// An entry; `kinds` carries the usage byte high and the field-kind byte low.
constexpr keyword_table K(const char* name, unsigned token, uint16_t levels, uint16_t options,
                          int16_t minParms, int16_t maxParms, uint16_t dataTypes, uint16_t kinds,
                          const par_table* parms = nullptr, uint16_t extra = 1) {
  // The values follow the member order of keyword_table, not the parameter order: parms comes
  // second here although it is passed near the end. The last two casts split kinds, so 0x890D
  // gives 0x0D from the low byte and then 0x89 from the high one. A token must fit 16 bits or the
  // cast cuts it.
  return keyword_table{name,
                       parms,
                       levels,
                       static_cast<uint16_t>(token),
                       options,
                       minParms,
                       maxParms,
                       static_cast<uint8_t>(kinds & 0xFF),
                       static_cast<uint8_t>(kinds >> 8),
                       dataTypes,
                       extra};
}

}  // namespace

// A new keyword needs kKeywordCount raised with it. A row too many does not compile, while a count
// too high leaves zeroed rows at the end, and LogicalKeywordEntry would then fall back to one of
// those instead of UNKNOWN. The name order holds for the first 45 rows only: UNKNOWN would sort
// before UNSIGNED, so a binary search has to leave the last row out.
const keyword_table LF_keyword[kKeywordCount] = {
    K("ABSVAL", TK_LF_ABSVAL, kKey, 0x0010, 0, 0, PSBF, 0x8905),
    K("ALIAS", TK_LF_ALIAS, kField, 0x0010, 1, 1, kAllTypes, 0x090D),
    K("ALL", TK_LF_ALL, kSelectOmit, 0x0010, 0, 0, PSBAHFJEOG, 0x8905),
    K("ALTSEQ", TK_LF_ALTSEQ, kFile, 0x0010, 1, 2, PSBAHF, 0x890D),
    K("CHECK", TK_LF_CHECK, kField, 0x0000, 1, 4, PSBAFJEOG, 0x090D, LF_check_par),
    K("CHKMSGID", TK_LF_CHKMSGID, kField, 0x0010, 2, 3, PSBAJEOG, 0x090D),
    // CMP is a synonym of COMP and is stored as COMP.
    K("CMP", TK_LF_COMP, kField | kSelectOmit, 0x3D7F, 2, 2, PSBAJEOG, 0x080D, LF_comp_par),
    K("COLHDG", TK_LF_COLHDG, kField, 0x0010, 1, 3, kAllTypes, 0x090D),
    K("COMP", TK_LF_COMP, kField | kSelectOmit, 0x3D7F, 2, 2, PSBAJEOG, 0x080D, LF_comp_par),
    K("CONCAT", TK_LF_CONCAT, kField, 0x0010, 2, 32766, SAHJEOG, 0x090D),
    K("DATFMT", TK_LF_DATFMT, kField, 0x0010, 1, 1, SL, 0x890D, LF_datfmt_par),
    K("DATSEP", TK_LF_DATSEP, kField, 0x0010, 1, 1, KT_L, 0x890D, LF_datsep_par),
    K("DESCEND", TK_LF_DESCEND, kKey, 0x0010, 0, 0, kAllTypes, 0x890D),
    K("DIGIT", TK_LF_DIGIT, kKey, 0x0010, 0, 0, SAH, 0x890D),
    K("DYNSLT", TK_LF_DYNSLT, kFile, 0x0010, 0, 0, kNone, 0x0000),
    K("EDTCDE", TK_LF_EDTCDE, kField, 0x0010, 1, 2, PSB, 0x0905),
    K("EDTWRD", TK_LF_EDTWRD, kField, 0x0010, 1, 1, PSB, 0x0905),
    K("FCFO", TK_LF_FCFO, kFile, 0x0010, 0, 0, kNone, 0x0000),
    K("FIFO", TK_LF_FIFO, kFile, 0x0010, 0, 0, kNone, 0x0000),
    K("FLTPCN", TK_LF_FLTPCN, kField, 0x0010, 1, 1, KT_F, 0x8905, LF_fltpcn_par),
    K("FORMAT", TK_LF_FORMAT, kRecord, 0x0010, 1, 1, kNone, 0x0000),
    K("JDFTVAL", TK_LF_JDFTVAL, kFile, 0x0010, 0, 0, kNone, 0x0000),
    K("JDUPSEQ", TK_LF_JDUPSEQ, kJoin, 0x0000, 1, 2, kNone, 0x0000, LF_jdupseq_par),
    K("JFILE", TK_LF_JFILE, kRecord, 0x0010, 2, kMaxBasedOnFiles, kNone, 0x0000),
    K("JFLD", TK_LF_JFLD, kJoin, 0x0000, 2, 2, kNone, 0x0000),
    K("JOIN", TK_LF_JOIN, kJoin, 0x0010, 2, 2, kNone, 0x0000),
    K("JREF", TK_LF_JREF, kField, 0x0010, 1, 1, kAllTypes, 0x810D),
    K("LIFO", TK_LF_LIFO, kFile, 0x0010, 0, 0, kNone, 0x0000),
    K("NOALTSEQ", TK_LF_NOALTSEQ, kKey, 0x0010, 0, 0, kAllTypes, 0x890D),
    K("PFILE", TK_LF_PFILE, kRecord, 0x0000, 1, kMaxBasedOnFiles, kNone, 0x0000),
    K("RANGE", TK_LF_RANGE, kField | kSelectOmit, 0x3D7F, 2, 2, PSBAJEOG, 0x090F),
    K("REFACCPTH", TK_LF_REFACCPTH, kFile, 0x0010, 1, 1, kNone, 0x0000),
    K("REFSHIFT", TK_LF_REFSHIFT, kField, 0x0010, 1, 1, PSBA, 0x090D, LF_refshift_par),
    K("RENAME", TK_LF_RENAME, kField, 0x0010, 1, 1, kAllTypes, 0x890D),
    K("SIGNED", TK_LF_SIGNED, kKey, 0x0010, 0, 0, PSBF, 0x890D),
    K("SST", TK_LF_SST, kField, 0x0010, 2, 3, AHJEOG, 0x810D),
    K("TEXT", TK_LF_TEXT, kRecord | kField, 0x0010, 1, 1, kAllTypes, 0x890D),
    K("TIMFMT", TK_LF_TIMFMT, kField, 0x0010, 1, 1, ST, 0x890D, LF_timfmt_par),
    K("TIMSEP", TK_LF_TIMSEP, kField, 0x0010, 1, 1, KT_T, 0x890D, LF_timsep_par),
    K("TRNTBL", TK_LF_TRNTBL, kField, 0x0010, 1, 1, AHJEOG, 0x8109),
    K("UNIQUE", TK_LF_UNIQUE, kFile, 0x0010, 0, 1, kNone, 0x0000, LF_unique_par),
    K("UNSIGNED", TK_LF_UNSIGNED, kKey, 0x0010, 0, 0, kAllTypes, 0x8905),
    K("VALUES", TK_LF_VALUES, kField | kSelectOmit, 0x3D7F, 1, 100, PSBAJEOG, 0x090D),
    K("VARLEN", TK_LF_VARLEN, kField, 0x0010, 0, 0, AHJEOG, 0x8909),
    K("ZONE", TK_LF_ZONE, kKey, 0x0010, 0, 0, SAH, 0x890D),
    K("UNKNOWN", TK_LF_UNKNOWN, kAll, 0x0005, 0, 32767, kAllTypes | 0x4200, 0x7F0F, nullptr, 3),
};

// Walks the rows one by one, since they are ordered by name and not by token. CMP and COMP share
// TK_LF_COMP, so the CMP row is the one returned for it, and the two rows must stay equal apart
// from the name. For TK_LF_PFILE the entry's maxParms is 32, the limit takePhysicalFiles works
// with.
const keyword_table* LogicalKeywordEntry(unsigned token) {
  for (const keyword_table& entry : LF_keyword)
    if (entry.token == token) return &entry;
  // The result is never null, so callers can read a member of it without a check.
  return &LF_keyword[kKeywordCount - 1];
}

}  // namespace lfscan
