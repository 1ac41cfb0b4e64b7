// The dispatch tables of the rule driver: for each level (file, record,
// field, help) the rules that run, in order, for a keyword id. A keyword
// that is not listed has no rules at that level.
#include <array>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/ruledriver.h"

namespace {

// One row: the keyword ids `first` to `last` run `rules` (up to five, the
// first empty slot ends the row).
struct RowDef {
  // Both ends are inclusive, and `first` must not exceed `last`, or the fill loop in buildMap
  // skips the row without a message.
  uint16_t first;
  uint16_t last;
  // Slots that a row leaves out are null, which is what ends a short row. A full row has no null
  // behind it: ASSUME at record level lists five rules. A reader must therefore also stop after
  // kMaxRowRules slots.
  RuleFn rules[kMaxRowRules];
};

// A single id is a span whose two ends are equal, so buildMap needs no special case. Listing more
// rules than kMaxRowRules fails to compile instead of losing the surplus.
#define ONE(token, ...) {token, token, {__VA_ARGS__}}
// Covers each id numbered between the two ends, so the tokens meant must be numbered without
// foreign ones in between.
#define SPAN(first, last, ...) {first, last, {__VA_ARGS__}}

// Order inside a row is the order of running. Order between rows matters only if two rows cover
// the same id: the later one then replaces the earlier one entirely, and their rules are not
// merged.
const RowDef kFileRows[] = {
    ONE(TK_ALTHELP, Rule025, Rule024),
    ONE(TK_ALTPAGEDWN, Rule025, Rule003),
    ONE(TK_ALTPAGEUP, Rule025, Rule004),
    SPAN(TK_CA01, TK_CA24, Rule005, Rule032, Rule022),
    SPAN(TK_CF01, TK_CF24, Rule005, Rule032, Rule023),
    ONE(TK_CHECK, Rule007, Rule018),
    ONE(TK_CLEAR, Rule005), ONE(TK_HOME, Rule005), ONE(TK_PAGEDOWN, Rule005),
    ONE(TK_PAGEUP, Rule005), ONE(TK_PRINT, Rule005), ONE(TK_ROLLDOWN, Rule005),
    ONE(TK_ROLLUP, Rule005), ONE(TK_VLDCMDKEY, Rule005),
    ONE(TK_ERRSFL, Rule012, Rule013),
    ONE(TK_HELP, Rule005, Rule008, Rule019),
    ONE(TK_HLPDOC, Rule011, Rule015, Rule020),
    ONE(TK_HLPFULL, Rule026),
    ONE(TK_HLPPNLGRP, Rule011, Rule021, Rule001),
    ONE(TK_HLPRCD, Rule011, Rule303, Rule020),
    ONE(TK_HLPRTN, Rule011, Rule009),
    ONE(TK_HLPSCHIDX, Rule021, Rule026),
    ONE(TK_HLPSHELF, Rule026, Rule027),
    ONE(TK_HLPTITLE, Rule021, Rule026, Rule159),
    ONE(TK_IGCCNV, Rule030, Rule031),
    ONE(TK_MNUBARSW, Rule025, Rule034),
    ONE(TK_MNUCNL, Rule005, Rule025, Rule034),
    ONE(TK_MSGLOC, Rule002),
    ONE(TK_OPENPRT, Rule016),
    ONE(TK_PASSRCD, Rule033),
    ONE(TK_USRDSPMGT, Rule010),
    ONE(TK_CSRINPONLY, Rule271), ONE(TK_WRDWRAP, Rule271),
};

// One span from CA01 to CF24 serves both command key families here, while the file level needs two
// because the last rule differs. RETCMDKEY and RETKEY share Rule110, which tells them apart by the
// token of the current keyword. Rule122 likewise serves five keywords and takes the key to look
// for from the keyword itself.
const RowDef kRecordRows[] = {
    ONE(TK_ALTNAME, Rule114),
    ONE(TK_ALWROL, Rule102, Rule233), ONE(TK_CLRL, Rule102, Rule233),
    ONE(TK_ASSUME, Rule012, Rule123, Rule106, Rule148, Rule233),
    SPAN(TK_CA01, TK_CF24, Rule144, Rule005),
    ONE(TK_CHANGE, Rule005), ONE(TK_CLEAR, Rule005), ONE(TK_HOME, Rule005),
    ONE(TK_PAGEDOWN, Rule005), ONE(TK_PAGEUP, Rule005), ONE(TK_ROLLDOWN, Rule005),
    ONE(TK_ROLLUP, Rule005), ONE(TK_SETOF, Rule005), ONE(TK_SETOFF, Rule005),
    ONE(TK_VLDCMDKEY, Rule005),
    ONE(TK_CHECK, Rule100, Rule153, Rule007),
    ONE(TK_CSRLOC, Rule108),
    ONE(TK_DSPMOD, Rule140),
    ONE(TK_ERASE, Rule012, Rule124, Rule111),
    ONE(TK_ERASEINP, Rule128, Rule111, Rule233),
    ONE(TK_GETRETAIN, Rule126),
    ONE(TK_HELP, Rule005, Rule150),
    ONE(TK_HLPCLR, Rule115),
    ONE(TK_HLPCMDKEY, Rule012, Rule134),
    ONE(TK_HLPRTN, Rule005, Rule109),
    ONE(TK_HLPSEQ, Rule117),
    ONE(TK_HLPTITLE, Rule160, Rule161, Rule021, Rule159),
    ONE(TK_INZINP, Rule127, Rule233),
    ONE(TK_KEEP, Rule012, Rule149, Rule233),
    ONE(TK_LOCK, Rule164),
    ONE(TK_MDTOFF, Rule111, Rule128),
    ONE(TK_MNUBARDSP, Rule128, Rule168),
    ONE(TK_MNUBARSW, Rule122, Rule034),
    ONE(TK_MNUCNL, Rule005, Rule122, Rule034),
    ONE(TK_OVERLAY, Rule233),
    ONE(TK_OVRATR, Rule119), ONE(TK_OVRDTA, Rule119),
    ONE(TK_PRINT, Rule005, Rule133),
    ONE(TK_PROTECT, Rule111, Rule233),
    ONE(TK_PUTOVR, Rule233, Rule151),
    ONE(TK_PUTRETAIN, Rule012, Rule130, Rule111, Rule233),
    ONE(TK_RETCMDKEY, Rule110), ONE(TK_RETKEY, Rule110),
    ONE(TK_RMVWDW, Rule166), ONE(TK_USRRSTDSP, Rule166),
    ONE(TK_RTNCSRLOC, Rule169), ONE(TK_SFLCSRRRN, Rule169), ONE(TK_SFLMODE, Rule169),
    ONE(TK_RTNDTA, Rule152),
    ONE(TK_SFL, Rule012, Rule113),
    ONE(TK_SFLCLR, Rule143), ONE(TK_SFLDLT, Rule143), ONE(TK_SFLDSP, Rule143),
    ONE(TK_SFLDSPCTL, Rule143), ONE(TK_SFLEND, Rule143),
    ONE(TK_SFLCTL, Rule012, Rule147, Rule116),
    ONE(TK_SFLDROP, Rule143, Rule122, Rule132), ONE(TK_SFLFOLD, Rule143, Rule122, Rule132),
    ONE(TK_SFLENTER, Rule143, Rule122),
    ONE(TK_SFLINZ, Rule143, Rule135, Rule141),
    ONE(TK_SFLLIN, Rule143, Rule135, Rule137),
    ONE(TK_SFLMSG, Rule128, Rule143, Rule233),
    ONE(TK_SFLMSGID, Rule128, Rule143, Rule121, Rule233),
    ONE(TK_SFLMSGRCD, Rule136, Rule142),
    ONE(TK_SFLNXTCHG, Rule104),
    ONE(TK_SFLPAG, Rule143, Rule145, Rule155),
    ONE(TK_SFLRNA, Rule146, Rule143, Rule135),
    ONE(TK_SFLSIZ, Rule143, Rule120, Rule171),
    ONE(TK_SFLMLTCHC, Rule172),
    ONE(TK_SLNO, Rule102, Rule131, Rule162),
    ONE(TK_UNLOCK, Rule138),
    ONE(TK_USRDFN, Rule101, Rule125),
    ONE(TK_WDWBORDER, Rule167),
    ONE(TK_WDWTITLE, Rule170, Rule167),
    ONE(TK_WINDOW, Rule165),
    ONE(TK_WRDWRAP, Rule271),
};

// A rule can stop its row, so the earlier rule decides whether the later ones matter. For USER,
// Rule241 has to come before Rule245: it refuses a field with MSGCON under the name USER and stops
// the row, whereas Rule245 would report the same conflict under the name SYSNAME.
const RowDef kFieldRows[] = {
    ONE(TK_ALIAS, Rule200),
    ONE(TK_BLANKS, Rule005),
    ONE(TK_BLKFOLD, Rule235, Rule248),
    ONE(TK_CHANGE, Rule224),
    ONE(TK_CHCACCEL, Rule268, Rule261, Rule262, Rule254),
    ONE(TK_CHCAVAIL, Rule263),
    ONE(TK_CHCCTL, Rule261, Rule262, Rule255),
    ONE(TK_CHCSLT, Rule266, Rule263),
    ONE(TK_CHCUNAVAIL, Rule268),
    ONE(TK_CHECK, Rule229, Rule220, Rule215, Rule249),
    ONE(TK_CHGINPDFT, Rule229, Rule208),
    ONE(TK_CHKMSGID, Rule242, Rule121),
    ONE(TK_CHOICE, Rule261, Rule253),
    ONE(TK_CHRID, Rule239),
    ONE(TK_CMP, Rule217, Rule244, Rule248),
    ONE(TK_CNTFLD, Rule259),
    ONE(TK_COLOR, Rule228),
    ONE(TK_COMP, Rule269, Rule217, Rule244, Rule248),
    ONE(TK_DATE, Rule232),
    ONE(TK_DATFMT, DBRule305),
    ONE(TK_DATSEP, DBRule304),
    ONE(TK_DFT, Rule269, Rule210, Rule222),
    ONE(TK_DFTVAL, Rule269, Rule205),
    ONE(TK_DSPATR, Rule229, Rule214),
    ONE(TK_DUP, Rule207, Rule005, Rule248),
    ONE(TK_EDTCDE, Rule269, Rule234, Rule240),
    ONE(TK_EDTMSK, Rule264),
    ONE(TK_EDTWRD, Rule269, Rule226),
    ONE(TK_ENTFLDATR, Rule265),
    ONE(TK_ERRMSG, Rule237, Rule233, Rule005),
    ONE(TK_ERRMSGID, Rule237, Rule233, Rule005, Rule121),
    ONE(TK_FLDCSRPRG, Rule252),
    ONE(TK_FLTFIXDEC, Rule211), ONE(TK_FLTPCN, Rule211),
    ONE(TK_HLPID, Rule251),
    ONE(TK_IGCALTTYP, Rule247),
    ONE(TK_MAPVAL, Rule238),
    ONE(TK_MLTCHCFLD, Rule260),
    ONE(TK_MNUBARCHC, Rule261, Rule257),
    ONE(TK_MNUBARSEP, Rule258),
    ONE(TK_MSGCON, Rule202),
    ONE(TK_MSGID, Rule203, Rule201, Rule231),
    ONE(TK_NOCCSID, Rule209), ONE(TK_SFLSCROLL, Rule209),
    ONE(TK_OVRATR, Rule221), ONE(TK_OVRDTA, Rule221),
    ONE(TK_PSHBTNCHC, Rule261, Rule270),
    ONE(TK_PUTRETAIN, Rule130, Rule111, Rule233),
    ONE(TK_RANGE, Rule269, Rule217, Rule204, Rule248),
    ONE(TK_SFLCHCCTL, Rule255),
    ONE(TK_SFLCSRPRG, Rule104, Rule256),
    ONE(TK_SFLMSGKEY, Rule218, Rule227),
    ONE(TK_SFLPGMQ, Rule209, Rule206, Rule227),
    ONE(TK_SFLRCDNBR, Rule250, Rule209, Rule216, Rule135),
    ONE(TK_SFLROLVAL, Rule250, Rule209, Rule223, Rule135),
    ONE(TK_SNGCHCFLD, Rule260, Rule267, Rule272),
    ONE(TK_SYSNAME, Rule245),
    ONE(TK_TIME, Rule243),
    ONE(TK_TIMFMT, DBRule307),
    ONE(TK_TIMSEP, DBRule306),
    ONE(TK_USER, Rule241, Rule245),
    ONE(TK_VALUES, Rule269, Rule204, Rule248),
    ONE(TK_WRDWRAP, Rule271),
};

// A keyword may have rows at several levels, and these are independent: a rule added for HLPRCD
// here does not run for HLPRCD at file level.
const RowDef kHelpRows[] = {
    ONE(TK_HLPARA, Rule302, Rule304, Rule300, Rule313),
    ONE(TK_HLPBDY, Rule309),
    ONE(TK_HLPDOC, Rule310, Rule305, Rule307),
    ONE(TK_HLPEXCLD, Rule312, Rule301, Rule306),
    ONE(TK_HLPPNLGRP, Rule310, Rule306, Rule311),
    ONE(TK_HLPRCD, Rule303, Rule309, Rule310, Rule307),
};

#undef ONE
#undef SPAN

using RowMap = std::array<const RuleFn*, kDispatchMapSize>;

// N is deduced from the table, so a new row needs no count to be kept in step.
template <size_t N>
RowMap buildMap(const RowDef (&rows)[N]) {
  // The braces set every entry to null, which is how an id without a row is recognised later;
  // without them the entries would be indeterminate.
  RowMap map{};
  // The reference is essential: the map keeps pointers into `row.rules`, and a copied row would
  // leave them dangling. All 24 ids from CA01 to CA24 at file level point to one and the same rule
  // array. Ids at or above kDispatchMapSize are dropped silently, so a larger token needs a larger
  // map.
  for (const RowDef& row : rows)
    for (unsigned id = row.first; id <= row.last && id < kDispatchMapSize; ++id) map[id] = row.rules;
  // Returning by value is fine because the pointers lead to the constant tables, which live as
  // long as the program.
  return map;
}

}  // namespace

// The result points to the first slot of a row, or is null when the id has no rules at that level.
// The array belongs to the tables and must not be freed.
const RuleFn* DispatchRow(semchk_level level, unsigned id) {
  // The first call builds all four maps, whatever level it asks for; later calls only index them.
  static const RowMap fileMap = buildMap(kFileRows);
  static const RowMap recordMap = buildMap(kRecordRows);
  static const RowMap fieldMap = buildMap(kFieldRows);
  static const RowMap helpMap = buildMap(kHelpRows);
  // Indexing a std::array is unchecked, so this test must precede the switch.
  if (id >= kDispatchMapSize) return nullptr;
  // The same id gives different rows by level: HLPRCD starts with Rule011 for a file and with
  // Rule303 for a help specification.
  switch (level) {
    case SEMCHK_FILE: return fileMap[id];
    case SEMCHK_RECORD: return recordMap[id];
    case SEMCHK_FIELD: return fieldMap[id];
    case SEMCHK_HELP: return helpMap[id];
    // An unknown level looks to the caller just like a keyword without rules.
    default: return nullptr;
  }
}
