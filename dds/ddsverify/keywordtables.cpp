// The keyword tables of display, printer, physical and logical files and
// their parameter-value tables: every DDS keyword with the levels, parameter
// counts, field kinds, usages and data types it is allowed with.
#include "dds/ddsverify/scanstate.h"

namespace {

// Tokens of the parameter values that the vocabulary leaves unnamed. A
// value text keeps one token wherever it has the same meaning.
enum ValueToken : uint16_t {
  // RA, RAB and RAZ serve auto_par alone. Numbers in this list are written out by hand, so a new
  // name must take one that no other meaning holds, here or in the TK_ vocabulary, or two values
  // become indistinguishable to whoever reads the token.
  V_RA = 229, V_RAB = 230, V_RAZ = 231,
  V_RL = 247, V_RLTB = 248,
  V_NO = 249, V_END = 250, V_ALL = 251,
  // The eight comparisons must stay consecutive and in this order to keep step with LF_comp_par,
  // which numbers the same operators from 0. The two differ by a constant 252: GT is 256 here and
  // 4 there, GE is 259 here and 7 there.
  V_EQ = 252, V_NE = 253, V_LT = 254, V_NL = 255, V_GT = 256, V_NG = 257, V_LE = 258, V_GE = 259,
  V_MDTON = 260, V_UNPR = 261,
  // V_CURSOR is the word CURSOR without an asterisk, as SFLRCDNBR takes it. The starred *CURSOR of
  // ENTFLDATR is a different value and has V_CURSOR_ON.
  V_PLUS = 281, V_MORE = 282, V_SCRBAR = 283, V_CURSOR = 284, V_ERASE = 285, V_MDTOFF = 286,
  // V_JOB borrows the vocabulary's number while its neighbours are literals. That makes *JOB one
  // token in the date, date-format and separator lists built from the macros below; the
  // logical-file lists are the exception and name their own.
  V_PGM = 287, V_SRC = 288, V_JOB = TK_STAR_JOB, V_SYS = 290, V_Y = 291, V_YY = 292, V_SINGLE = 293,
  V_SEPARATOR = 308,
  // These six message-file positions appear in msgid_par behind its first terminator, so they are
  // not among the values found by a scan that starts at the top of that table.
  V_USR1 = 313, V_USR2 = 314, V_PGM1 = 315, V_PGM2 = 316, V_SYS1 = 317, V_SYS2 = 318,
  // The layout values of the choice and push-button fields. Each table using them places them in a
  // second section, after the terminator that closes the plain options.
  V_NUMCOL = 321, V_NUMROW = 322, V_GUTTER = 323,
  V_AUTOSLT = 324, V_NOAUTOSLT = 325, V_AUTOSLTENH = 326,
  V_WINDOW = 329, V_MOUSE = 330,
  V_AUTOENT = 332, V_NOAUTOENT = 333, V_AUTOENTNN = 334,
  // Names that the vocabulary already has are aliased rather than numbered again, so a renumbering
  // there reaches these tables without an edit here.
  V_DMY = TK_STAR_DMY, V_EUR = TK_STAR_EUR, V_JIS = TK_STAR_JIS, V_JUL = TK_STAR_JUL, V_MDY = TK_STAR_MDY,
  V_ISO = TK_STAR_ISO, V_USA = TK_STAR_USA, V_YMD = TK_STAR_YMD, V_SLASH = TK_VAL_SLASH, V_DASH = TK_VAL_DASH,
  // V_BLANKSEP stands for a quoted blank used as a separator, spelled "' '" in the lists. It is
  // not the *BLANK of MAPVAL, which has TK_STAR_BLANK.
  V_PERIOD = TK_VAL_PERIOD, V_COMMA = TK_VAL_COMMA, V_BLANKSEP = TK_VAL_BLANKSEP, V_HMS = TK_STAR_HMS,
  // V_CURSOR_ON (352) is for *CURSOR of ENTFLDATR and must stay distinct from V_CURSOR (284).
  // V_SLTIND and its opposite are shared by PULLDOWN and the choice keywords, where the text means
  // the same thing.
  V_COLON = TK_VAL_COLON, V_CURSOR_ON = 352, V_NOCURSOR = 353, V_SLTIND = 354,
  V_NOSLTIND = 355,
  // *RSTCSR has two tokens: this one on WINDOW, and TK_STAR_RSTCSR_CHOICE on pull-downs and choice
  // fields. Code that looks for the option has to know which keyword it is reading.
  V_MSGLIN = 366, V_RSTCSR_WINDOW = 369,
  // printer values
  V_MSI = 565, V_UPCA, V_UPCE, V_UPC2, V_UPC5, V_EAN8, V_EAN13, V_EAN2, V_EAN5, V_CODEABAR,
  // These names have no numbers of their own and count on from V_MSI = 565: V_CODEABAR is 574,
  // V_CODE128 575, V_POSTNET 580, V_HRZ 581 and V_VRT 582. Inserting or removing a name shifts
  // every later one in the run.
  V_CODE128, V_CODE3OF9, V_INTERL2OF5, V_INDUST2OF5, V_MATRIX2OF5, V_POSTNET, V_HRZ, V_VRT,
  // End of the counted run: V_HRI is 583, V_HRITOP 584, V_NOHRI 585, V_AST 586 and V_NOAST 587. A
  // new bar-code value cannot simply be appended, because 588 belongs to *WIDTH.
  V_HRI, V_HRITOP, V_NOHRI, V_AST, V_NOAST,
  // Explicit numbers resume here, so a change to the run above does not move the values from this
  // point on.
  V_VECTOR = 590, V_POINTSIZE = 591,
  V_STD = 595, V_DRAFT = 596, V_NLQ = 597, V_FASTDRAFT = 598,
  // V_BOT is the *BOT of the printer's LINE. WDWTITLE spells its value *BOTTOM and uses
  // TK_STAR_BOTTOM, so the two are separate tokens.
  V_NARROW = 599, V_MEDIUM = 600, V_WIDE = 601, V_BOT = 602,
  // physical-file values
  V_PF_A = 432, V_PF_X = 433, V_PF_W = 434, V_PF_I = 436, V_PF_D = 437, V_PF_M = 438,
  // The physical-file values number SINGLE, DOUBLE and SRC apart from V_SINGLE (293),
  // TK_STAR_DOUBLE and V_SRC (288), which display and printer tables use. A test written for one
  // kind of file does not match the other.
  V_PF_S = 439, V_PF_Y = 440, V_PF_SINGLE = 441, V_PF_DOUBLE = 442, V_PF_SRC = 443,
  // The numbers pass over 445, and over 435 among the shift letters above. N and *HMS have no name
  // in this list: the tables take them from the vocabulary as TK_PF_VAL_N and TK_PF_STAR_HMS.
  V_PF_EUR = 444, V_PF_ISO = 446, V_PF_JIS = 447, V_PF_USA = 448, V_PF_COLON = 449,
  V_PF_PERIOD = 450, V_PF_BLANK = 451, V_PF_COMMA = 452
};
// Guards the implicitly numbered run. One name added before V_AST would make it 587 and stop the
// build here, before it could collide with *WIDTH. Swapping two names inside the run, say V_HRZ
// and V_VRT, leaves both ends in place and is not caught.
static_assert(V_AST == 586 && V_NOAST == 587, "printer value tokens run up to *WIDTH (588)");

// Fields that all entries of one value list share.
struct Common {
  // The constants below fill this struct by position: levels, options, kinds, usages, types,
  // extra. Two masks exchanged by mistake still compile when both fit their new place, so the
  // order has to be checked by eye.
  uint16_t levels, options;
  // Eight bits each, while the other masks have sixteen. Because the constants use braces, a value
  // above 0xFF in either place is a narrowing error at compile time; the largest used in these
  // constants is 0x89.
  uint8_t kinds, usages;
  // types is tested against a field's data type, so a list for dates or times carries a single
  // bit, 0x0020 or 0x0040, where a general one has 0x7FFF. Every entry in these tables gives extra
  // as 1 or 3.
  uint16_t types, extra;
};

// Being constexpr, it lets the value tables be built as constants, with no code run at start-up
// and no dependence on initialisation order between source files.
constexpr par_table V(const char* name, unsigned token, Common c) {
  // par_table is filled by position, and its order is not that of the arguments: the token goes
  // next to last, after types. The cast is required, since narrowing an unsigned parameter inside
  // braces is ill-formed.
  return par_table{name, c.levels, c.options, c.kinds, c.usages, c.types, static_cast<uint16_t>(token),
                   c.extra};
}
// For entries whose masks are their own; the argument count, eight against three, selects the
// overload. The masks pass through ordinary parameters first, so an oversized kinds such as 0x10D
// would arrive as 0x0D with a warning at most, unlike in a braced Common.
constexpr par_table V(const char* name, unsigned token, uint16_t levels, uint16_t options,
                      uint8_t kinds, uint8_t usages, uint16_t types, uint16_t extra) {
  // Goes through the other overload so that the member order of par_table is written down in one
  // place.
  return V(name, token, Common{levels, options, kinds, usages, types, extra});
}
// Closes a list, or one section of a list. Every member is zero, so the end has to be recognised
// by its null name and not by its token: EQ in LF_comp_par is a real value with token 0.
constexpr par_table kEnd{};

// The attribute and colour lists that follow *DSPATR and *COLOR.
#define DSPATR_LIST(c)                                                                   \
  V("BL", TK_VAL_BL, c), V("CS", TK_VAL_CS, c), V("HI", TK_VAL_HI, c),                   \
      V("ND", TK_VAL_ND, c), V("RI", TK_VAL_RI, c), V("UL", TK_VAL_UL, c), kEnd
// Brings its own terminator, so it forms a complete section when it follows another list. In the
// multi-part tables it comes after DSPATR_LIST; exchanging the two would move both sections to
// other positions.
#define COLOR_LIST(c)                                                                    \
  V("BLU", TK_VAL_BLU, c), V("GRN", TK_VAL_GRN, c), V("WHT", TK_VAL_WHT, c),             \
      V("RED", TK_VAL_RED, c), V("TRQ", TK_VAL_TRQ, c), V("YLW", TK_VAL_YLW, c),         \
      V("PNK", TK_VAL_PNK, c), kEnd
// Nine formats and the terminator, with the display tokens built in. It suits the display, printer
// and physical tables; LF_datfmt_par uses other token names and is therefore written out.
#define DATFMT_LIST(c)                                                                   \
  V("*DMY", V_DMY, c), V("*EUR", V_EUR, c), V("*JIS", V_JIS, c), V("*JOB", V_JOB, c),    \
      V("*JUL", V_JUL, c), V("*MDY", V_MDY, c), V("*ISO", V_ISO, c), V("*USA", V_USA, c), \
      V("*YMD", V_YMD, c), kEnd
// The separators are stored with their apostrophes, so the text compared must still have them: a
// slash is the three characters '/' and a blank is ' '. *JOB is the one entry without quotes.
#define DATSEP_LIST(c)                                                                   \
  V("*JOB", V_JOB, c), V("'/'", V_SLASH, c), V("'-'", V_DASH, c), V("'.'", V_PERIOD, c), \
      V("','", V_COMMA, c), V("' '", V_BLANKSEP, c), kEnd
// The tokens are arguments because physical and logical files number these formats differently
// from display and printer files. All five are plain numbers, so a swapped pair compiles; the
// order is eur, hms, iso, jis, usa.
#define TIMFMT_LIST(c, eur, hms, iso, jis, usa)                                          \
  V("*EUR", eur, c), V("*HMS", hms, c), V("*ISO", iso, c), V("*JIS", jis, c),            \
      V("*USA", usa, c), kEnd
// Arguments are ordered colon, period, blank, comma. *JOB is not among them and is always V_JOB,
// which is why a table needing another token for it, such as LF_timsep_par, cannot use this macro.
#define TIMSEP_LIST(c, colon, period, blank, comma)                                      \
  V("*JOB", V_JOB, c), V("':'", colon, c), V("'.'", period, c), V("' '", blank, c),      \
      V("','", comma, c), kEnd
// Unlike the lists above it has no terminator, so each user must add kEnd. Without it a scan would
// run on past the end of the array.
#define COMP_LIST(c)                                                                     \
  V("EQ", V_EQ, c), V("NE", V_NE, c), V("LT", V_LT, c), V("NL", V_NL, c),                \
      V("GT", V_GT, c), V("NG", V_NG, c), V("LE", V_LE, c), V("GE", V_GE, c)
// Shared by physical and logical files, with the terminator included. UNIQUE takes 0 or 1
// parameter in both keyword tables, so at most one of these two can be given.
#define UNIQUE_LIST(c) \
  V("*INCNULL", TK_PF_STAR_INCNULL, c), V("*EXCNULL", TK_PF_STAR_EXCNULL, c), kEnd
// Numbers the keys in sequence: CAnn is nn, CFnn is 24 + nn, so CF05 is 29 and CF24 is 48; ENTER
// to CLEAR follow as 49 to 55. These are private codes, not the TK_CA01 style ids of the keywords.
// There is no terminator, so a caller can continue the list.
#define CMDKEY_CODES(c)                                                                    \
  V("CA01", 1, c), V("CA02", 2, c), V("CA03", 3, c), V("CA04", 4, c), V("CA05", 5, c),     \
      V("CA06", 6, c), V("CA07", 7, c), V("CA08", 8, c), V("CA09", 9, c), V("CA10", 10, c), \
      V("CA11", 11, c), V("CA12", 12, c), V("CA13", 13, c), V("CA14", 14, c),              \
      V("CA15", 15, c), V("CA16", 16, c), V("CA17", 17, c), V("CA18", 18, c),              \
      V("CA19", 19, c), V("CA20", 20, c), V("CA21", 21, c), V("CA22", 22, c),              \
      V("CA23", 23, c), V("CA24", 24, c), V("CF01", 25, c), V("CF02", 26, c),              \
      V("CF03", 27, c), V("CF04", 28, c), V("CF05", 29, c), V("CF06", 30, c),              \
      V("CF07", 31, c), V("CF08", 32, c), V("CF09", 33, c), V("CF10", 34, c),              \
      V("CF11", 35, c), V("CF12", 36, c), V("CF13", 37, c), V("CF14", 38, c),              \
      V("CF15", 39, c), V("CF16", 40, c), V("CF17", 41, c), V("CF18", 42, c),              \
      V("CF19", 43, c), V("CF20", 44, c), V("CF21", 45, c), V("CF22", 46, c),              \
      V("CF23", 47, c), V("CF24", 48, c), V("ENTER", 49, c), V("ROLLUP", 50, c),           \
      V("ROLLDOWN", 51, c), V("HELP", 52, c), V("HOME", 53, c), V("PRINT", 54, c),         \
      V("CLEAR", 55, c)

// The same numbers serve the printer's TF_mapval_par, so a change here affects both kinds of file.
constexpr Common kMapval{0x0004, 0x0010, 0x02, 0x00, 0x0000, 3};
// Used for *JOB and *SYS of DATE in display and printer files alike; the values match kMapval but
// are kept apart so either can change alone.
constexpr Common kDateA{0x0004, 0x0010, 0x02, 0x00, 0x0000, 3};
// For *Y and *YY, the other pair of DATE values. It differs from kDateA in the last member only, 1
// instead of 3.
constexpr Common kDateB{0x0004, 0x0010, 0x02, 0x00, 0x0000, 1};
// Narrower than the DATFMT and DATSEP keywords it belongs to: their entries accept types 0x7FFF
// and usages 0x1F, the values just types 0x0020 and usages 0x08. A keyword can thus fit a field
// that none of its values fits.
constexpr Common kDatfmt{0x0004, 0x0000, 0x09, 0x08, 0x0020, 1};
// The time counterpart of kDatfmt, different in the type bit alone: 0x0040 in place of 0x0020.
constexpr Common kTimfmt{0x0004, 0x0000, 0x09, 0x08, 0x0040, 1};
// Shared by CLRL, SLNO and UNLOCK, so loosening it for one loosens all three.
constexpr Common kClrl{0x0022, 0x0000, 0x00, 0x00, 0x0000, 3};
// The level mask is D_FLD without D_SFL_FLD: 0x0E04 less 0x0200 gives 0x0C04. That keeps the
// values off fields of a subfile record, as the MSGID keyword's own entry does.
constexpr Common kMsgid{0x0C04, 0x0001, 0x0D, 0x0E, 0x7F7F, 3};
constexpr Common kColor{0x0E04, 0x0001, 0x0F, 0x0F, 0x7FFF, 3};
// 0x7F7F is every type of 0x7FFF except 0x0080, the one bit that FLTPCN requires. COMP and CMP
// carry the same type mask in the display table, so keyword and values agree.
constexpr Common kComp{0x0E04, 0x0000, 0x0D, 0x09, 0x7F7F, 3};
// For attributes allowed as widely as DSPATR itself: these masks equal those of the keyword's
// entry, including 0x4000, the bit that D_FLD_CONST adds for constants.
constexpr Common kAttr{0x4E04, 0x0001, 0x0F, 0x0F, 0x7FFF, 3};
// For PR and MDT. Against kAttr it loses the constant bit 0x4000 from levels, 0x02 from kinds and
// 0x06 from usages, so these attributes fit fewer places than the keyword that carries them.
constexpr Common kAttrIn{0x0E04, 0x0001, 0x0D, 0x09, 0x7FFF, 3};
// SP is limited further than PR and MDT: it has no option bit, and types falls from 0x7FFF to
// 0x43FF.
constexpr Common kAttrSp{0x0E04, 0x0000, 0x0D, 0x09, 0x43FF, 3};
// Differs from kClrl in options alone, 0x0001 against 0. Used for ERASEINP and MDTOFF, whose
// keyword entries have the same option bit.
constexpr Common kEraseinp{0x0022, 0x0001, 0x00, 0x00, 0x0000, 3};
// Repeats the FLTPCN keyword's levels, kinds, usages and types; a change to one should be made to
// the other, or a value is refused where its keyword is accepted.
constexpr Common kFltpcn{0x0E04, 0x0000, 0x0D, 0x5F, 0x0080, 1};
constexpr Common kHlpara{0x0008, 0x0004, 0x00, 0x00, 0x0000, 1};
constexpr Common kSflend{0x0002, 0x0013, 0x00, 0x00, 0x0000, 3};
constexpr Common kSflrcdnbr{0x0E04, 0x0000, 0x0D, 0x1E, 0x4004, 3};
constexpr Common kPrint{0x0003, 0x0031, 0x00, 0x00, 0x0000, 3};
// Has the same wide masks as the REFFLD keyword, usages 0x7F and types 0x7FFF, so *SRC adds no
// restriction by usage or data type.
constexpr Common kReffld{0x0E04, 0x0000, 0x0D, 0x7F, 0x7FFF, 1};
constexpr Common kWindow{0x0022, 0x0004, 0x00, 0x00, 0x0000, 3};
// Serves the WDWBORDER values and also the attribute and colour sections of wdwtitle_par.
// Tightening it for borders therefore affects window titles.
constexpr Common kWdwborder{0x0023, 0x0001, 0x00, 0x00, 0x0000, 3};
// One set of masks for three keywords: CHCAVAIL, CHCSLT and CHCUNAVAIL all point at chcavail_par,
// so a restriction meant for one of them needs a table of its own.
constexpr Common kChcavail{0x0E04, 0x0001, 0x04, 0x09, 0x0010, 3};
constexpr Common kEntfldatr{0x0E07, 0x0001, 0x0F, 0x09, 0x7FFF, 3};
// Matches the level and option masks of both keywords that use it, PULLDOWN and RTNCSRLOC.
constexpr Common kRecord22{0x0022, 0x0010, 0x00, 0x00, 0x0000, 3};
constexpr Common kMnubar{0x0100, 0x0010, 0x00, 0x00, 0x0000, 3};
constexpr Common kChoice{0x0E04, 0x0001, 0x05, 0x09, 0x0010, 3};
// Its levels, 0x4404, include the D_SELECTION bit 0x4000, and equal those of MLTCHCFLD, SNGCHCFLD,
// PSHBTNFLD and PSHBTNCHC. The four value tables share it, so it should change only when all of
// those entries do.
constexpr Common kSelField{0x4404, 0x0010, 0x05, 0x09, 0x0010, 3};
// 0x0033 is D_FILE, D_SFL and D_CTL together (0x0001 | 0x0012 | 0x0020), the same mask as on the
// MOUBTN keyword.
constexpr Common kMoubtn{0x0033, 0x0001, 0x00, 0x00, 0x0000, 3};
// 0x0020 is D_CTL: SFLMLTCHC and SFLSNGCHC belong to the subfile control record, and so do their
// options.
constexpr Common kSflChc{0x0020, 0x0010, 0x00, 0x00, 0x0000, 3};
constexpr Common kWdwtitle{0x0022, 0x0001, 0x00, 0x00, 0x0000, 3};
// With every mask zero, no level, kind or type can match. It marks the words of WDWTITLE that must
// be recognised by their text, since a mask test on them can never succeed.
constexpr Common kNothing{0x0000, 0x0000, 0x00, 0x00, 0x0000, 3};
constexpr Common kHlpshelf{0x0001, 0x0010, 0x00, 0x00, 0x0000, 3};

// The printer's version of kDatfmt; usages is 0x06 here instead of 0x08, as on the printer's
// DATFMT and DATSEP entries.
constexpr Common kTFDatfmt{0x0004, 0x0000, 0x09, 0x06, 0x0020, 1};
constexpr Common kTFTimfmt{0x0004, 0x0000, 0x09, 0x06, 0x0040, 1};
// For bar codes limited to kinds 0x01 and types 0x0002, a part of what the BARCODE keyword itself
// allows (0x0F and 0x4003). A field can therefore pass the keyword and still not fit a given code.
constexpr Common kTFBarNum{0x0004, 0x0000, 0x01, 0x06, 0x0002, 3};
// For CODEABAR, CODE128 and CODE3OF9. Its types, 0x4001, have no bit in common with the 0x0002 of
// kTFBarNum, so no single type bit satisfies both groups.
constexpr Common kTFBarChar{0x0004, 0x0000, 0x0F, 0x06, 0x4001, 3};
// For the options beside the code name, such as *HRZ and *AST. 0x4003 is 0x4001 | 0x0002, so an
// option goes with either group of codes.
constexpr Common kTFBarOpt{0x0004, 0x0000, 0x0F, 0x06, 0x4003, 3};
constexpr Common kTFColor{0x0004, 0x0001, 0x0F, 0x06, 0x4083, 3};
// For DFNLIN, DRAWER, BOX and LINE, whose keyword entries have the same level 0x0002 and option
// 0x0001. No field masks are set, because these keywords are not given on fields.
constexpr Common kTFRecord{0x0002, 0x0001, 0x00, 0x00, 0x0000, 3};
// Equals kTFColor but for the added level bit 0x0002, which the FONT keyword has as well.
constexpr Common kTFFont{0x0006, 0x0001, 0x0F, 0x06, 0x4083, 3};
constexpr Common kTFFltpcn{0x0004, 0x0000, 0x05, 0x06, 0x0080, 3};
constexpr Common kTFPrtqlty{0x0006, 0x0001, 0x0F, 0x06, 0x7083, 3};
constexpr Common kTFReffld{0x0004, 0x0000, 0x01, 0x46, 0x0000, 3};

// Holds the same numbers as the display's kDatfmt but is kept apart, so that the rules of physical
// files can change without touching display files.
constexpr Common kPFDatfmt{0x0004, 0x0000, 0x09, 0x08, 0x0020, 1};
constexpr Common kPFDft{0x0004, 0x0000, 0x0D, 0x08, 0x3C1F, 1};
// Used by LF_unique_par too, so this file-level rule is common to physical and logical files.
constexpr Common kPFUnique{0x0001, 0x0000, 0x00, 0x00, 0x0000, 1};
constexpr Common kPFComp{0x0024, 0x0000, 0x0D, 0x08, 0x000F, 3};
constexpr Common kPFFltpcn{0x0004, 0x0000, 0x05, 0x08, 0x009F, 1};
// The three shift constants divide the letters by type mask: 0x0098 here, 0x0097 for S and Y. They
// overlap in 0x0090, so they are not exclusive classes.
constexpr Common kPFShiftChar{0x0004, 0x0000, 0x09, 0x08, 0x0098, 3};
constexpr Common kPFShiftNum{0x0004, 0x0000, 0x0D, 0x08, 0x009F, 3};
constexpr Common kPFShiftSign{0x0004, 0x0000, 0x0D, 0x08, 0x0097, 3};
constexpr Common kPFReffld{0x0004, 0x0000, 0x0D, 0x08, 0x009F, 1};
constexpr Common kPFTimfmt{0x0004, 0x0000, 0x09, 0x08, 0x0040, 1};

// Unlike kPFComp, its types include 0x3C00, giving 0x3C0F as on the logical COMP entry. The level
// mask 0x0024 has two bits, since COMP is allowed at two levels in a logical file.
constexpr Common kLFComp{0x0024, 0x0000, 0x0D, 0x08, 0x3C0F, 1};
// Formats carry one type bit more than separators, 0x0022 against 0x0020 in kLFDatsep. The DATFMT
// and DATSEP keywords differ in the same way, so each pair has to be changed together.
constexpr Common kLFDatfmt{0x0004, 0x0000, 0x09, 0x89, 0x0022, 1};
constexpr Common kLFDatsep{0x0004, 0x0000, 0x09, 0x89, 0x0020, 1};
constexpr Common kLFFltpcn{0x0004, 0x0000, 0x05, 0x89, 0x009F, 1};
constexpr Common kLFJdupseq{0x0010, 0x0000, 0x00, 0x00, 0x0000, 1};
// The three logical shift constants are the physical ones with 0x3C00 added to types (0x0098
// becomes 0x3C98), usages 0x09 for 0x08, and extra 1 for 3.
constexpr Common kLFShiftChar{0x0004, 0x0000, 0x09, 0x09, 0x3C98, 1};
constexpr Common kLFShiftNum{0x0004, 0x0000, 0x0D, 0x09, 0x3C9F, 1};
constexpr Common kLFShiftSign{0x0004, 0x0000, 0x0D, 0x09, 0x3C97, 1};
// Repeats the split seen with dates: 0x0042 for time formats, 0x0040 for time separators, as on
// TIMFMT and TIMSEP in LF_keyword.
constexpr Common kLFTimfmt{0x0004, 0x0000, 0x09, 0x89, 0x0042, 1};
constexpr Common kLFTimsep{0x0004, 0x0000, 0x09, 0x89, 0x0040, 1};

}  // namespace

extern "C" {

/* ------------------------------------------------------------------------ */
/* Display-file values                                                      */
/* ------------------------------------------------------------------------ */

const par_table mapval_par[] = {V("*BLANK", TK_STAR_BLANK, kMapval), V("*CUR", TK_STAR_CUR, kMapval), kEnd};
// Two independent choices in one list: *JOB or *SYS, and *Y or *YY. DATE takes up to two
// parameters, and nothing in the table prevents two from the same pair, so that check has to be
// made elsewhere.
const par_table date_par[] = {V("*JOB", V_JOB, kDateA), V("*SYS", V_SYS, kDateA), V("*Y", V_Y, kDateB),
                              V("*YY", V_YY, kDateB), kEnd};
// The macro supplies the terminator, so none is added; the same holds for the three tables after
// it.
const par_table datfmt_par[] = {DATFMT_LIST(kDatfmt)};
const par_table datsep_par[] = {DATSEP_LIST(kDatfmt)};
const par_table timfmt_par[] = {TIMFMT_LIST(kTimfmt, V_EUR, V_HMS, V_ISO, V_JIS, V_USA)};
const par_table timsep_par[] = {TIMSEP_LIST(kTimfmt, V_COLON, V_PERIOD, V_BLANKSEP, V_COMMA)};
// AUTO is a synonym whose entry has the id TK_CHECK but this table, not check_par. A rule that
// handles TK_CHECK can therefore meet V_RA, V_RAB and V_RAZ as well as the tokens of CHECK's own
// values.
const par_table auto_par[] = {V("RA", V_RA, 0x4E04, 0x0011, 0x0D, 0x09, 0x7FFF, 3),
                              V("RAB", V_RAB, 0x0E04, 0x0010, 0x0D, 0x09, 0x7FFF, 3),
                              V("RAZ", V_RAZ, 0x0E04, 0x0010, 0x0D, 0x09, 0x43FF, 3), kEnd};
// The masks vary from value to value, so each is written in full. RLTB has level 0x0001, the file
// level alone, with no field masks, while RL also reaches records and fields through 0x0EF7. CHECK
// takes up to 10 of the 16 values.
const par_table check_par[] = {
    V("AB", TK_VAL_AB, 0x0E77, 0x0000, 0x0D, 0x09, 0x7F7F, 3),
    V("ER", TK_VAL_ER, 0x4E04, 0x0011, 0x0D, 0x09, 0x7FFF, 3),
    V("FE", TK_VAL_FE, 0x4E04, 0x0010, 0x0D, 0x09, 0x7FFF, 3),
    V("LC", TK_VAL_LC, 0x0E04, 0x0010, 0x09, 0x09, 0x186B, 3),
    V("RB", TK_VAL_RB, 0x0E04, 0x0010, 0x0D, 0x09, 0x7FFF, 3),
    V("RZ", TK_VAL_RZ, 0x0E04, 0x0010, 0x0D, 0x09, 0x43FF, 3),
    V("ME", TK_VAL_ME, 0x0E04, 0x0001, 0x0D, 0x09, 0x7FFF, 3),
    V("MF", TK_VAL_MF, 0x0E04, 0x0010, 0x0D, 0x09, 0x7FFF, 3),
    V("M10", TK_VAL_M10, 0x0E04, 0x0000, 0x0D, 0x09, 0x437F, 3),
    V("M11", TK_VAL_M11, 0x0E04, 0x0000, 0x0D, 0x09, 0x437F, 3),
    V("M10F", TK_VAL_M10F, 0x0E04, 0x0000, 0x0D, 0x09, 0x437F, 3),
    V("M11F", TK_VAL_M11F, 0x0E04, 0x0000, 0x0D, 0x09, 0x437F, 3),
    V("VN", TK_VAL_VN, 0x0E04, 0x0000, 0x09, 0x09, 0x006B, 3),
    V("VNE", TK_VAL_VNE, 0x0E04, 0x0000, 0x09, 0x09, 0x006B, 3),
    V("RL", V_RL, 0x0EF7, 0x0000, 0x09, 0x09, 0x0021, 3),
    V("RLTB", V_RLTB, 0x0001, 0x0000, 0x00, 0x00, 0x0000, 3),
    kEnd};
// The nine values equal the maximum of nine parameters on CHGINPDFT, so a value added here needs
// that limit raised if all are to be usable together. LC is the narrow one: it lacks the level bit
// 0x4000 and has types 0x186B.
const par_table chginpdft_par[] = {
    V("BL", TK_VAL_BL, 0x4E77, 0x0000, 0x0D, 0x09, 0x7FFF, 3),
    V("CS", TK_VAL_CS, 0x4E77, 0x0000, 0x0D, 0x09, 0x7FFF, 3),
    V("HI", TK_VAL_HI, 0x4E77, 0x0000, 0x0D, 0x09, 0x7FFF, 3),
    V("RI", TK_VAL_RI, 0x4E77, 0x0000, 0x0D, 0x09, 0x7FFF, 3),
    V("UL", TK_VAL_UL, 0x4E77, 0x0000, 0x0D, 0x09, 0x7FFF, 3),
    V("FE", TK_VAL_FE, 0x4E77, 0x0000, 0x0D, 0x09, 0x7FFF, 3),
    V("LC", TK_VAL_LC, 0x0E77, 0x0000, 0x09, 0x09, 0x186B, 3),
    V("ME", TK_VAL_ME, 0x0E77, 0x0000, 0x0D, 0x09, 0x7FFF, 3),
    V("MF", TK_VAL_MF, 0x0E77, 0x0000, 0x0D, 0x09, 0x7FFF, 3),
    kEnd};
const par_table clrl_par[] = {V("*NO", V_NO, kClrl), V("*END", V_END, kClrl), V("*ALL", V_ALL, kClrl), kEnd};
// Lists the special value only. A parameter that is not found here is not thereby wrong; it has to
// be judged by the rule for the keyword.
const par_table slno_par[] = {V("*VAR", TK_STAR_VAR, kClrl), kEnd};
// Two sections: *NONE at index 0 with its terminator at 1, then the message-file positions at 2 to
// 7 with a terminator at 8. A scan from the start sees just *NONE; the second part has to be
// entered past the first terminator. *NONE here has a token name of its own, not the TK_STAR_NONE
// of HLPARA.
const par_table msgid_par[] = {V("*NONE", TK_STAR_NONE_MSGID, kMsgid), kEnd,
                               V("*USR1", V_USR1, kMsgid), V("*USR2", V_USR2, kMsgid),
                               V("*PGM1", V_PGM1, kMsgid), V("*PGM2", V_PGM2, kMsgid),
                               V("*SYS1", V_SYS1, kMsgid), V("*SYS2", V_SYS2, kMsgid), kEnd};
// Has the seven colours of COLOR_LIST in another order and under its own masks. A colour added to
// one list must be added to the other for COLOR and the border and choice keywords to agree.
const par_table color_par[] = {V("GRN", TK_VAL_GRN, kColor), V("WHT", TK_VAL_WHT, kColor),
                               V("RED", TK_VAL_RED, kColor), V("TRQ", TK_VAL_TRQ, kColor),
                               V("YLW", TK_VAL_YLW, kColor), V("PNK", TK_VAL_PNK, kColor),
                               V("BLU", TK_VAL_BLU, kColor), kEnd};
// Both COMP and its synonym CMP point here and share one keyword id, so the spelling used in the
// source makes no difference to the operators accepted.
const par_table comp_par[] = {COMP_LIST(kComp), kEnd};
// Eleven values, matching the maximum of eleven parameters on DSPATR. OID has the masks of kAttrSp
// but extra 1 instead of 3, which is why it is written out.
const par_table dspatr_par[] = {
    V("CS", TK_VAL_CS, kAttr),    V("HI", TK_VAL_HI, kAttr),
    V("UL", TK_VAL_UL, kAttr),    V("BL", TK_VAL_BL, kAttr),
    V("RI", TK_VAL_RI, kAttr),    V("PR", TK_VAL_PR, kAttrIn),
    V("MDT", TK_VAL_MDT, kAttrIn), V("ND", TK_VAL_ND, kAttr),
    V("SP", TK_VAL_SP, kAttrSp),  V("PC", TK_VAL_PC, kAttr),
    V("OID", TK_VAL_OID, 0x0E04, 0x0000, 0x0D, 0x09, 0x43FF, 1), kEnd};
// *ALL has the token V_ALL here, in mdtoff_par and in clrl_par, so code must look at the keyword
// to know what it applies to.
const par_table eraseinp_par[] = {V("*MDTON", V_MDTON, kEraseinp), V("*ALL", V_ALL, kEraseinp), kEnd};
const par_table fltpcn_par[] = {V("*SINGLE", V_SINGLE, kFltpcn), V("*DOUBLE", TK_STAR_DOUBLE, kFltpcn), kEnd};
const par_table hlpara_par[] = {V("*NONE", TK_STAR_NONE, kHlpara), V("*RCD", TK_STAR_RCD, kHlpara),
                                V("*FLD", TK_STAR_FLD, kHlpara), V("*CNST", TK_STAR_CNST, kHlpara), kEnd};
const par_table mdtoff_par[] = {V("*UNPR", V_UNPR, kEraseinp), V("*ALL", V_ALL, kEraseinp), kEnd};
const par_table sflend_par[] = {V("*PLUS", V_PLUS, kSflend), V("*MORE", V_MORE, kSflend),
                                V("*SCRBAR", V_SCRBAR, kSflend), kEnd};
// Mixes a plain word with a starred one: CURSOR is matched without an asterisk, *TOP with it. *TOP
// has the same token here as in the window-title and printer LINE tables.
const par_table sflrcdnbr_par[] = {V("CURSOR", V_CURSOR, kSflrcdnbr), V("*TOP", TK_STAR_TOP, kSflrcdnbr), kEnd};
// The parameter *MDTOFF has the token V_MDTOFF, separate from TK_MDTOFF, the id of the keyword of
// that name.
const par_table unlock_par[] = {V("*ERASE", V_ERASE, kClrl), V("*MDTOFF", V_MDTOFF, kClrl), kEnd};
const par_table print_par[] = {V("*PGM", V_PGM, kPrint), kEnd};
const par_table reffld_par[] = {V("*SRC", V_SRC, kReffld), kEnd};
// The restore-cursor pair takes its tokens from two places, V_RSTCSR_WINDOW and TK_STAR_NORSTCSR,
// and neither name is the _CHOICE one used by pull-downs and choice fields.
const par_table window_par[] = {V("*DFT", TK_STAR_DFT, kWindow), V("*MSGLIN", V_MSGLIN, kWindow),
                                V("*NOMSGLIN", TK_STAR_NOMSGLIN, kWindow),
                                V("*RSTCSR", V_RSTCSR_WINDOW, kWindow),
                                V("*NORSTCSR", TK_STAR_NORSTCSR, kWindow), kEnd};
// Three sections laid end to end: the words at 0 to 2, the attributes at 4 to 9 and the colours at
// 11 to 17, with terminators at 3, 10 and 18. A reader must choose the section from the word
// before the value; adding a word at the front moves the later sections.
const par_table wdwborder_par[] = {V("*DSPATR", TK_STAR_DSPATR, kWdwborder), V("*COLOR", TK_STAR_COLOR, kWdwborder),
                                   V("*CHAR", TK_STAR_CHAR, kWdwborder), kEnd,
                                   DSPATR_LIST(kWdwborder), COLOR_LIST(kWdwborder)};
// The same layout with one word fewer: words at 0 and 1, attributes from 3, colours from 10. The
// offsets differ from those of wdwborder_par, so a fixed index cannot be reused between the two
// tables.
const par_table chcavail_par[] = {V("*DSPATR", TK_STAR_DSPATR, kChcavail), V("*COLOR", TK_STAR_COLOR, kChcavail), kEnd,
                                  DSPATR_LIST(kChcavail), COLOR_LIST(kChcavail)};
// Four words come before the first terminator, which puts the attributes at 5 and the colours at
// 12. *CURSOR and *NOCURSOR stand alone and have no section of values after them.
const par_table entfldatr_par[] = {V("*DSPATR", TK_STAR_DSPATR, kEntfldatr), V("*COLOR", TK_STAR_COLOR, kEntfldatr),
                                   V("*CURSOR", V_CURSOR_ON, kEntfldatr), V("*NOCURSOR", V_NOCURSOR, kEntfldatr),
                                   kEnd, DSPATR_LIST(kEntfldatr), COLOR_LIST(kEntfldatr)};
// Two pairs of opposites for a keyword that takes at most two parameters, so one of each pair can
// be given. The table does not itself refuse two from the same pair.
const par_table pulldown_par[] = {V("*SLTIND", V_SLTIND, kRecord22), V("*NOSLTIND", V_NOSLTIND, kRecord22),
                                  V("*RSTCSR", TK_STAR_RSTCSR_CHOICE, kRecord22),
                                  V("*NORSTCSR", TK_STAR_NORSTCSR_CHOICE, kRecord22), kEnd};
const par_table mnubar_par[] = {V("*SEPARATOR", V_SEPARATOR, kMnubar), V("*NOSEPARATOR", TK_STAR_NOSEPARATOR, kMnubar),
                                kEnd};
// Lists one word although CHOICE takes two or three parameters; the others are not drawn from a
// fixed vocabulary and will not be found here.
const par_table choice_par[] = {V("*SPACEB", TK_STAR_SPACEB, kChoice), kEnd};
// Section one holds the plain options at 0 to 3, section two the layout words at 5 to 7. Keeping
// them apart lets a scan for plain options end before *NUMCOL, *NUMROW and *GUTTER.
const par_table mltchcfld_par[] = {V("*RSTCSR", TK_STAR_RSTCSR_CHOICE, kSelField),
                                   V("*NORSTCSR", TK_STAR_NORSTCSR_CHOICE, kSelField),
                                   V("*SLTIND", V_SLTIND, kSelField), V("*NOSLTIND", V_NOSLTIND, kSelField), kEnd,
                                   V("*NUMCOL", V_NUMCOL, kSelField), V("*NUMROW", V_NUMROW, kSelField),
                                   V("*GUTTER", V_GUTTER, kSelField), kEnd};
// The token alone does not tell an event from a key: *ULP and CA01 are both 1, *SRD and CA18 both
// 18. The name or the place of the parameter is needed as well. The E codes continue after CLEAR
// (55), with Enn as 56 + nn, so E00 is 56 and E15 is 71.
const par_table moubtn_par[] = {
    V("*ULP", 1, kMoubtn),  V("*ULR", 2, kMoubtn),  V("*ULD", 3, kMoubtn),  V("*UMP", 4, kMoubtn),
    V("*UMR", 5, kMoubtn),  V("*UMD", 6, kMoubtn),  V("*URP", 7, kMoubtn),  V("*URR", 8, kMoubtn),
    V("*URD", 9, kMoubtn),  V("*SLP", 10, kMoubtn), V("*SLR", 11, kMoubtn), V("*SLD", 12, kMoubtn),
    V("*SMP", 13, kMoubtn), V("*SMR", 14, kMoubtn), V("*SMD", 15, kMoubtn), V("*SRP", 16, kMoubtn),
    V("*SRR", 17, kMoubtn), V("*SRD", 18, kMoubtn), CMDKEY_CODES(kMoubtn),
    V("E00", 56, kMoubtn),  V("E01", 57, kMoubtn),  V("E02", 58, kMoubtn),  V("E03", 59, kMoubtn),
    V("E04", 60, kMoubtn),  V("E05", 61, kMoubtn),  V("E06", 62, kMoubtn),  V("E07", 63, kMoubtn),
    V("E08", 64, kMoubtn),  V("E09", 65, kMoubtn),  V("E10", 66, kMoubtn),  V("E11", 67, kMoubtn),
    V("E12", 68, kMoubtn),  V("E13", 69, kMoubtn),  V("E14", 70, kMoubtn),  V("E15", 71, kMoubtn),
    V("*QUEUE", TK_STAR_QUEUE, kMoubtn), V("*NOQUEUE", TK_STAR_NOQUEUE, kMoubtn), kEnd};
// The key codes are the same as in moubtn_par, so CF03 is 27 in both and one translation serves
// either. The explicit kEnd is necessary because CMDKEY_CODES does not supply one.
const par_table pshbtnchc_par[] = {V("*SPACEB", TK_STAR_SPACEB, kSelField), CMDKEY_CODES(kSelField), kEnd};
// The plain options end at index 2 and the layout words start at 3, compared with 5 in
// mltchcfld_par and 11 in sngchcfld_par.
const par_table pshbtnfld_par[] = {V("*RSTCSR", TK_STAR_RSTCSR_CHOICE, kSelField),
                                   V("*NORSTCSR", TK_STAR_NORSTCSR_CHOICE, kSelField), kEnd,
                                   V("*NUMCOL", V_NUMCOL, kSelField), V("*NUMROW", V_NUMROW, kSelField),
                                   V("*GUTTER", V_GUTTER, kSelField), kEnd};
// *WINDOW is the token V_WINDOW, a parameter value, not the keyword id TK_WINDOW.
const par_table rtncsrloc_par[] = {V("*RECNAME", TK_STAR_RECNAME, kRecord22), V("*WINDOW", V_WINDOW, kRecord22),
                                   V("*MOUSE", V_MOUSE, kRecord22), kEnd};
// The same four options as the first section of mltchcfld_par, with the same tokens but the
// subfile control record's masks. There are no layout words and so no second section.
const par_table sflmltchc_par[] = {V("*RSTCSR", TK_STAR_RSTCSR_CHOICE, kSflChc),
                                   V("*NORSTCSR", TK_STAR_NORSTCSR_CHOICE, kSflChc),
                                   V("*SLTIND", V_SLTIND, kSflChc), V("*NOSLTIND", V_NOSLTIND, kSflChc), kEnd};
// Adds the automatic-selection words to the four of the multiple-choice table. *AUTOSLT,
// *NOAUTOSLT and *AUTOSLTENH exclude one another, and SFLSNGCHC's limit of three parameters leaves
// room for one from each group.
const par_table sflsngchc_par[] = {V("*RSTCSR", TK_STAR_RSTCSR_CHOICE, kSflChc),
                                   V("*NORSTCSR", TK_STAR_NORSTCSR_CHOICE, kSflChc),
                                   V("*SLTIND", V_SLTIND, kSflChc), V("*NOSLTIND", V_NOSLTIND, kSflChc),
                                   V("*AUTOSLT", V_AUTOSLT, kSflChc), V("*NOAUTOSLT", V_NOAUTOSLT, kSflChc),
                                   V("*AUTOSLTENH", V_AUTOSLTENH, kSflChc), kEnd};
// Ten options at 0 to 9 form four groups: cursor, selection, indicator and automatic Enter. The
// layout words follow at 11 to 13. The keyword's maximum of seven equals one option from each
// group plus the three layout words.
const par_table sngchcfld_par[] = {V("*RSTCSR", TK_STAR_RSTCSR_CHOICE, kSelField),
                                   V("*NORSTCSR", TK_STAR_NORSTCSR_CHOICE, kSelField),
                                   V("*AUTOSLT", V_AUTOSLT, kSelField), V("*NOAUTOSLT", V_NOAUTOSLT, kSelField),
                                   V("*AUTOSLTENH", V_AUTOSLTENH, kSelField), V("*SLTIND", V_SLTIND, kSelField),
                                   V("*NOSLTIND", V_NOSLTIND, kSelField), V("*AUTOENT", V_AUTOENT, kSelField),
                                   V("*NOAUTOENT", V_NOAUTOENT, kSelField), V("*AUTOENTNN", V_AUTOENTNN, kSelField),
                                   kEnd,
                                   V("*NUMCOL", V_NUMCOL, kSelField), V("*NUMROW", V_NUMROW, kSelField),
                                   V("*GUTTER", V_GUTTER, kSelField), kEnd};
// Positions at 0 to 4, then the words *TEXT, *COLOR and *DSPATR at 6 to 8, attributes from 10 and
// colours from 17. COLOR_LIST already ends its section at 24, so the last kEnd makes two empty
// entries in a row, which marks the end of the whole table.
const par_table wdwtitle_par[] = {V("*CENTER", TK_STAR_CENTER, kWdwtitle), V("*LEFT", TK_STAR_LEFT, kWdwtitle),
                                  V("*RIGHT", TK_STAR_RIGHT, kWdwtitle), V("*TOP", TK_STAR_TOP, kWdwtitle),
                                  V("*BOTTOM", TK_STAR_BOTTOM, kWdwtitle), kEnd,
                                  V("*TEXT", TK_STAR_TEXT, kNothing), V("*COLOR", TK_STAR_COLOR, kNothing),
                                  V("*DSPATR", TK_STAR_DSPATR, kNothing), kEnd,
                                  DSPATR_LIST(kWdwborder), COLOR_LIST(kWdwborder), kEnd};
const par_table hlpshelf_par[] = {V("*LIST", TK_STAR_LIST, kHlpshelf), kEnd};

/* ------------------------------------------------------------------------ */
/* Printer-file values                                                      */
/* ------------------------------------------------------------------------ */

const par_table TF_mapval_par[] = {V("*BLANK", TK_STAR_BLANK, kMapval), V("*CUR", TK_STAR_CUR, kMapval), kEnd};
// Same tokens as in the display table, so rules on date formats can be shared; only the masks are
// the printer's.
const par_table TF_datfmt_par[] = {DATFMT_LIST(kTFDatfmt)};
const par_table TF_datsep_par[] = {DATSEP_LIST(kTFDatfmt)};
const par_table TF_timfmt_par[] = {TIMFMT_LIST(kTFTimfmt, V_EUR, V_HMS, V_ISO, V_JIS, V_USA)};
const par_table TF_timsep_par[] = {TIMSEP_LIST(kTFTimfmt, V_COLON, V_PERIOD, V_BLANKSEP, V_COMMA)};
// Code names and their options stand in one section, so the table does not say which may come
// first; that depends on the parameter's position. BARCODE takes up to eight. *WIDTH and *RATIO
// take their tokens from the vocabulary.
const par_table TF_barcode_par[] = {
    V("MSI", V_MSI, kTFBarNum),           V("UPCA", V_UPCA, kTFBarNum),
    V("UPCE", V_UPCE, kTFBarNum),         V("UPC2", V_UPC2, kTFBarNum),
    V("UPC5", V_UPC5, kTFBarNum),         V("EAN8", V_EAN8, kTFBarNum),
    V("EAN13", V_EAN13, kTFBarNum),       V("EAN2", V_EAN2, kTFBarNum),
    V("EAN5", V_EAN5, kTFBarNum),         V("CODEABAR", V_CODEABAR, kTFBarChar),
    V("CODE128", V_CODE128, kTFBarChar),  V("CODE3OF9", V_CODE3OF9, kTFBarChar),
    V("INTERL2OF5", V_INTERL2OF5, kTFBarNum), V("INDUST2OF5", V_INDUST2OF5, kTFBarNum),
    V("MATRIX2OF5", V_MATRIX2OF5, kTFBarNum), V("POSTNET", V_POSTNET, kTFBarNum),
    V("*HRZ", V_HRZ, kTFBarOpt),          V("*VRT", V_VRT, kTFBarOpt),
    V("*HRI", V_HRI, kTFBarOpt),          V("*HRITOP", V_HRITOP, kTFBarOpt),
    V("*NOHRI", V_NOHRI, kTFBarOpt),      V("*AST", V_AST, kTFBarOpt),
    V("*NOAST", V_NOAST, kTFBarOpt),      V("*WIDTH", TK_PRTF_STAR_WIDTH, kTFBarOpt),
    V("*RATIO", TK_PRTF_STAR_RATIO, kTFBarOpt), kEnd};
// Has nine colours, the display's seven with BLK and BRN. The shared ones keep their display
// tokens, while the two extra have TK_PRTF_ names.
const par_table TF_color_par[] = {V("BLK", TK_PRTF_VAL_BLK, kTFColor), V("BLU", TK_VAL_BLU, kTFColor),
                                  V("BRN", TK_PRTF_VAL_BRN, kTFColor), V("GRN", TK_VAL_GRN, kTFColor),
                                  V("PNK", TK_VAL_PNK, kTFColor),      V("RED", TK_VAL_RED, kTFColor),
                                  V("TRQ", TK_VAL_TRQ, kTFColor),      V("YLW", TK_VAL_YLW, kTFColor),
                                  V("WHT", TK_VAL_WHT, kTFColor),      kEnd};
// Repeats date_par entry for entry, with the same tokens and masks. A value added to one has to be
// added to the other to keep DATE alike in both kinds of file.
const par_table TF_date_par[] = {V("*JOB", V_JOB, kDateA), V("*SYS", V_SYS, kDateA), V("*Y", V_Y, kDateB),
                                 V("*YY", V_YY, kDateB), kEnd};
// *HRZ and *VRT use the tokens they have in BARCODE and LINE, so the keyword has to be known to
// interpret them.
const par_table TF_dfnlin_par[] = {V("*HRZ", V_HRZ, kTFRecord), V("*VRT", V_VRT, kTFRecord), kEnd};
const par_table TF_drawer_par[] = {V("*E1", TK_STAR_E1, kTFRecord), kEnd};
const par_table TF_font_par[] = {V("*VECTOR", V_VECTOR, kTFFont), V("*POINTSIZE", V_POINTSIZE, kTFFont), kEnd};
// Tokens are those of the display's FLTPCN; the physical and logical tables use others for
// *SINGLE.
const par_table TF_fltpcn_par[] = {V("*SINGLE", V_SINGLE, kTFFltpcn), V("*DOUBLE", TK_STAR_DOUBLE, kTFFltpcn), kEnd};
const par_table TF_prtqlty_par[] = {V("*STD", V_STD, kTFPrtqlty), V("*DRAFT", V_DRAFT, kTFPrtqlty),
                                    V("*NLQ", V_NLQ, kTFPrtqlty), V("*FASTDRAFT", V_FASTDRAFT, kTFPrtqlty), kEnd};
const par_table TF_reffld_par[] = {V("*SRC", V_SRC, kTFReffld), kEnd};
const par_table TF_box_par[] = {V("*NARROW", V_NARROW, kTFRecord), V("*MEDIUM", V_MEDIUM, kTFRecord),
                                V("*WIDE", V_WIDE, kTFRecord), kEnd};
// The first two entries are directions and the other four are positions, all in one section. Which
// group is valid for a given parameter cannot be learned from the table.
const par_table TF_line_par[] = {V("*HRZ", V_HRZ, kTFRecord),    V("*VRT", V_VRT, kTFRecord),
                                 V("*TOP", TK_STAR_TOP, kTFRecord), V("*BOT", V_BOT, kTFRecord),
                                 V("*LEFT", TK_STAR_LEFT, kTFRecord), V("*RIGHT", TK_STAR_RIGHT, kTFRecord), kEnd};

/* ------------------------------------------------------------------------ */
/* Physical-file values                                                     */
/* ------------------------------------------------------------------------ */

const par_table PF_check_par[] = {
    V("AB", TK_VAL_AB, 0x0004, 0x0000, 0x0D, 0x08, 0x3C1F, 3),
    V("ME", TK_VAL_ME, 0x0004, 0x0000, 0x0D, 0x08, 0x3C9F, 3),
    V("MF", TK_VAL_MF, 0x0004, 0x0000, 0x0D, 0x08, 0x3C9F, 3),
    V("M10", TK_VAL_M10, 0x0004, 0x0000, 0x0D, 0x08, 0x001F, 3),
    V("M11", TK_VAL_M11, 0x0004, 0x0000, 0x0D, 0x08, 0x001F, 3),
    V("M10F", TK_VAL_M10F, 0x0004, 0x0000, 0x0D, 0x08, 0x001F, 3),
    V("M11F", TK_VAL_M11F, 0x0004, 0x0000, 0x0D, 0x08, 0x001F, 3),
    V("VN", TK_VAL_VN, 0x0004, 0x0000, 0x09, 0x08, 0x0018, 3),
    V("VNE", TK_VAL_VNE, 0x0004, 0x0000, 0x09, 0x08, 0x0018, 3),
    kEnd};
// Date formats keep the display tokens, although the time formats of physical files have V_PF_
// ones. LF_datfmt_par uses TK_PF_ names instead, so code handling physical and logical files
// together must not assume one token per format.
const par_table PF_datfmt_par[] = {DATFMT_LIST(kPFDatfmt)};
const par_table PF_datsep_par[] = {DATSEP_LIST(kPFDatfmt)};
const par_table PF_dft_par[] = {V("*NULL", TK_PF_STAR_NULL, kPFDft), kEnd};
const par_table PF_unique_par[] = {UNIQUE_LIST(kPFUnique)};
// COMP_LIST has no end of its own, hence the kEnd. Its tokens run from 252, unlike the 0 to 7 of
// LF_comp_par, so code that handles both kinds of file must convert one to the other.
const par_table PF_comp_par[] = {COMP_LIST(kPFComp), kEnd};
const par_table PF_fltpcn_par[] = {V("*SINGLE", V_PF_SINGLE, kPFFltpcn), V("*DOUBLE", V_PF_DOUBLE, kPFFltpcn), kEnd};
const par_table PF_refshift_par[] = {
    V("A", V_PF_A, kPFShiftChar),  V("X", V_PF_X, kPFShiftChar),  V("W", V_PF_W, kPFShiftChar),
    V("N", TK_PF_VAL_N, kPFShiftNum), V("I", V_PF_I, kPFShiftNum), V("D", V_PF_D, kPFShiftNum),
    V("M", V_PF_M, kPFShiftChar),  V("S", V_PF_S, kPFShiftSign), V("Y", V_PF_Y, kPFShiftSign), kEnd};
// *SRC is V_PF_SRC (443) here but V_SRC (288) in the display and printer tables.
const par_table PF_reffld_par[] = {V("*SRC", V_PF_SRC, kPFReffld), kEnd};
// Arguments follow the macro's order. *HMS comes from the vocabulary, the other four from the
// V_PF_ names of this file.
const par_table PF_timfmt_par[] = {TIMFMT_LIST(kPFTimfmt, V_PF_EUR, TK_PF_STAR_HMS, V_PF_ISO, V_PF_JIS, V_PF_USA)};
// The four separators have physical-file tokens, but *JOB stays V_JOB because the macro fixes it.
// The list is thus mixed, unlike LF_timsep_par.
const par_table PF_timsep_par[] = {TIMSEP_LIST(kPFTimfmt, V_PF_COLON, V_PF_PERIOD, V_PF_BLANK, V_PF_COMMA)};

/* ------------------------------------------------------------------------ */
/* Logical-file values                                                      */
/* ------------------------------------------------------------------------ */

const par_table LF_check_par[] = {
    V("AB", TK_VAL_AB, 0x0004, 0x0000, 0x0D, 0x09, 0x3C1F, 1),
    V("ME", TK_VAL_ME, 0x0004, 0x0000, 0x0D, 0x09, 0x3C9F, 1),
    V("MF", TK_VAL_MF, 0x0004, 0x0000, 0x0D, 0x09, 0x3C9F, 1),
    V("M10", TK_VAL_M10, 0x0004, 0x0000, 0x0D, 0x09, 0x001F, 1),
    V("M11", TK_VAL_M11, 0x0004, 0x0000, 0x0D, 0x09, 0x001F, 1),
    V("M10F", TK_VAL_M10F, 0x0004, 0x0000, 0x0D, 0x09, 0x001F, 1),
    V("M11F", TK_VAL_M11F, 0x0004, 0x0000, 0x0D, 0x09, 0x001F, 1),
    V("VN", TK_VAL_VN, 0x0004, 0x0000, 0x09, 0x09, 0x0018, 1),
    V("VNE", TK_VAL_VNE, 0x0004, 0x0000, 0x09, 0x09, 0x1C18, 1),
    kEnd};
// A logical file's comparison operators carry their relational numbers.
const par_table LF_comp_par[] = {V("EQ", 0, kLFComp), V("NE", 1, kLFComp), V("LT", 2, kLFComp),
                                 V("NL", 3, kLFComp), V("GT", 4, kLFComp), V("NG", 5, kLFComp),
                                 V("LE", 6, kLFComp), V("GE", 7, kLFComp),
                                 V("*NULL", TK_LF_STAR_NULL, 0x0020, 0x0000, 0x0D, 0x08, 0x3DFF, 1), kEnd};
// Needs no logical-file masks, since the physical ones and the UNIQUE entries agree in both
// tables.
const par_table LF_unique_par[] = {UNIQUE_LIST(kPFUnique)};
const par_table LF_datfmt_par[] = {
    V("*DMY", TK_PF_STAR_DMY, kLFDatfmt), V("*EUR", TK_PF_STAR_EUR, kLFDatfmt), V("*JIS", TK_PF_STAR_JIS, kLFDatfmt),
    V("*JOB", TK_PF_STAR_JOB, kLFDatfmt), V("*JUL", TK_PF_STAR_JUL, kLFDatfmt), V("*MDY", TK_PF_STAR_MDY, kLFDatfmt),
    V("*ISO", TK_PF_STAR_ISO, kLFDatfmt), V("*USA", TK_PF_STAR_USA, kLFDatfmt), V("*YMD", TK_PF_STAR_YMD, kLFDatfmt),
    kEnd};
// Each separator has a TK_PF_DATSEP_ token, even *JOB, so the token alone tells a date separator's
// *JOB from the TK_PF_STAR_JOB of the format list.
const par_table LF_datsep_par[] = {
    V("*JOB", TK_PF_DATSEP_JOB, kLFDatsep), V("'/'", TK_PF_DATSEP_SLASH, kLFDatsep),
    V("'-'", TK_PF_DATSEP_DASH, kLFDatsep), V("'.'", TK_PF_DATSEP_PERIOD, kLFDatsep),
    V("','", TK_PF_DATSEP_COMMA, kLFDatsep), V("' '", TK_PF_DATSEP_BLANK, kLFDatsep), kEnd};
const par_table LF_fltpcn_par[] = {V("*SINGLE", TK_STAR_SINGLE, kLFFltpcn), V("*DOUBLE", TK_STAR_DOUBLE, kLFFltpcn), kEnd};
const par_table LF_jdupseq_par[] = {V("*DESCEND", TK_LF_STAR_DESCEND, kLFJdupseq), kEnd};
// The letters have the same tokens as in PF_refshift_par, so one rule can interpret both; only the
// masks differ.
const par_table LF_refshift_par[] = {
    V("A", V_PF_A, kLFShiftChar),  V("X", V_PF_X, kLFShiftChar),  V("W", V_PF_W, kLFShiftChar),
    V("N", TK_PF_VAL_N, kLFShiftNum), V("I", V_PF_I, kLFShiftNum), V("D", V_PF_D, kLFShiftNum),
    V("M", V_PF_M, kLFShiftChar),  V("S", V_PF_S, kLFShiftSign), V("Y", V_PF_Y, kLFShiftSign), kEnd};
const par_table LF_timfmt_par[] = {TIMFMT_LIST(kLFTimfmt, V_PF_EUR, TK_PF_STAR_HMS, V_PF_ISO, V_PF_JIS, V_PF_USA)};
// Written out because TIMSEP_LIST would give *JOB the token V_JOB, where logical files need
// TK_PF_TIMSEP_JOB. The spellings, quotes included, must stay the same as in the macro.
const par_table LF_timsep_par[] = {
    V("*JOB", TK_PF_TIMSEP_JOB, kLFTimsep), V("':'", TK_PF_TIMSEP_COLON, kLFTimsep),
    V("'.'", TK_PF_TIMSEP_PERIOD, kLFTimsep), V("' '", TK_PF_TIMSEP_BLANK, kLFTimsep),
    V("','", TK_PF_TIMSEP_COMMA, kLFTimsep), kEnd};

}  // extern "C"

namespace {

// A null parms means the keyword has no table of fixed values, not that it takes no parameters:
// minParms and maxParms decide that. CHKMSGID, for example, has no table yet needs two or three.
constexpr keyword_table K(const char* name, unsigned token, const par_table* parms, uint16_t levels,
                          uint16_t options, int16_t minParms, int16_t maxParms, uint8_t kinds,
                          uint8_t usages, uint16_t types, uint16_t extra) {
  // keyword_table is filled by position in an order different from the arguments: parms and levels
  // come before the token. Keeping this in one function means a change to the struct is met here
  // and not in every entry.
  return keyword_table{name,     parms,  levels, static_cast<uint16_t>(token), options, minParms,
                       maxParms, kinds,  usages, types,                        extra};
}

// Level masks of the display table that recur.
constexpr uint16_t D_FILE = 0x0001;
// Contains D_CTL's bit 0x0020, so a keyword with this mask is also open to subfile control
// records. It does not contain 0x0010, the bit that D_SFL adds for subfile records.
constexpr uint16_t D_REC = 0x2022;
// D_REC with D_FILE added: 0x2022 | 0x0001.
constexpr uint16_t D_FILE_REC = 0x2023;
// Not D_FILE_REC: it leaves out 0x2000 and has 0x0100, the level on which MNUBAR is allowed.
// Replacing one with the other would change where keys are accepted.
constexpr uint16_t D_KEY = 0x0123;       // command keys: file and record
// Made up of four bits, 0x0004, 0x0200, 0x0400 and 0x0800. A keyword that must stay off some
// fields drops one of them, as MSGID does with 0x0200.
constexpr uint16_t D_FLD = 0x0E04;
constexpr uint16_t D_FLD_CONST = 0x4E04; // fields and constants
// The union of D_FILE_REC and D_FLD_CONST, 0x2023 | 0x4E04, so it also takes in constants. The
// subfile-record bit 0x0010 and the help bits are not part of it.
constexpr uint16_t D_ALL = 0x6E27;       // file, record and field
// D_REC | D_FLD. CHANGE joins D_SFL to it, which adds the single bit 0x0010 and gives 0x2E36.
constexpr uint16_t D_REC_FLD = 0x2E26;
constexpr uint16_t D_HELP = 0x0088;
// Equals D_FILE | 0x0022 | D_HELP, which leaves out the 0x2000 that D_REC has.
constexpr uint16_t D_HELP_SPEC = 0x00AB; // file, record and help
constexpr uint16_t D_CTL = 0x0020;       // subfile control record
// Shares 0x0002 with D_REC, so the masks are not disjoint; 0x0010 is the bit that sets a subfile
// record apart.
constexpr uint16_t D_SFL = 0x0012;       // subfile record
// One of the bits of D_FLD, so a keyword allowed on fields in general is also allowed here. Used
// alone, it confines SFLCSRPRG to fields of a subfile record.
constexpr uint16_t D_SFL_FLD = 0x0200;   // fields of a subfile record
// The same bit that D_FLD_CONST adds to D_FLD. D_FLD | D_SELECTION on ERRMSG therefore gives
// 0x4E04, exactly the value of D_FLD_CONST; the two names record different reasons.
constexpr uint16_t D_SELECTION = 0x4000; // also on a selection field
constexpr uint16_t D_FILE_HELP = 0x0089; // file level and help specifications
// File level, the records that hold fields (ordinary, subfile and control) and
// their fields.
constexpr uint16_t D_WRDWRAP = 0x0E37;
// Every level but help, in every kind of record, on every kind of field.
constexpr uint16_t D_ANYWHERE = 0x5FF7;

// One argument gives both the text and the id: CMDKEY(CA01) becomes "CA01" with TK_CA01, so they
// cannot disagree. Every such key takes 0 to 2 parameters. HELP, HOME and similar keys are written
// out with the same numbers, so a change to the masks here has to be repeated there.
#define CMDKEY(name) K(#name, TK_##name, nullptr, D_KEY, 0x0031, 0, 2, 0x00, 0x00, 0x0000, 3)
// For record keywords without parameters: both limits are 0, so any parameter exceeds them. Just
// the option mask varies. The name is pasted to TK_, so a synonym whose id differs from its
// spelling, such as SETOFF, cannot use it.
#define REC0(name, options) K(#name, TK_##name, nullptr, D_REC, options, 0, 0, 0x00, 0x00, 0x0000, 3)

}  // namespace

extern "C" {

// A synonym (AUTO, CMP, ROLLDOWN, ROLLUP, SETOFF; the database CMP) carries
// the id of the keyword it stands for, so the rules, the once-per-owner
// check and the designer meet one keyword whichever way it is spelled.
const keyword_table keyword[KEYWORD_COUNT] = {
    K("ALARM", TK_ALARM, nullptr, 0x2022, 0x0011, 0, 0, 0x00, 0x00, 0x0000, 3),
    K("ALIAS", TK_ALIAS, nullptr, 0x5E04, 0x0010, 1, 1, 0x0D, 0x7F, 0x7FFF, 1),
    K("ALTHELP", TK_ALTHELP, nullptr, D_FILE_REC, 0x0001, 0, 1, 0x00, 0x00, 0x0000, 3),
    K("ALTNAME", TK_ALTNAME, nullptr, D_REC, 0x0010, 1, 1, 0x00, 0x00, 0x0000, 3),
    K("ALTPAGEDWN", TK_ALTPAGEDWN, nullptr, D_FILE_REC, 0x0001, 0, 1, 0x00, 0x00, 0x0000, 3),
    K("ALTPAGEUP", TK_ALTPAGEUP, nullptr, D_FILE_REC, 0x0001, 0, 1, 0x00, 0x00, 0x0000, 3),
    K("ALWGPH", TK_ALWGPH, nullptr, D_FILE_REC, 0x0001, 0, 0, 0x00, 0x00, 0x0000, 3),
    REC0(ALWROL, 0x0010),
    REC0(ASSUME, 0x0010),
    K("AUTO", TK_CHECK, auto_par, 0x4E04, 0x0001, 1, 2, 0x0D, 0x0F, 0x7FFF, 3),
    K("BLANKS", TK_BLANKS, nullptr, 0x4E04, 0x0010, 1, 2, 0x0D, 0x09, 0x7FFF, 3),
    REC0(BLINK, 0x0011),
    K("BLKFOLD", TK_BLKFOLD, nullptr, D_FLD, 0x0010, 0, 0, 0x09, 0x0E, 0x4001, 3),
    CMDKEY(CA01), CMDKEY(CA02), CMDKEY(CA03), CMDKEY(CA04), CMDKEY(CA05), CMDKEY(CA06),
    CMDKEY(CA07), CMDKEY(CA08), CMDKEY(CA09), CMDKEY(CA10), CMDKEY(CA11), CMDKEY(CA12),
    CMDKEY(CA13), CMDKEY(CA14), CMDKEY(CA15), CMDKEY(CA16), CMDKEY(CA17), CMDKEY(CA18),
    CMDKEY(CA19), CMDKEY(CA20), CMDKEY(CA21), CMDKEY(CA22), CMDKEY(CA23), CMDKEY(CA24),
    CMDKEY(CF01), CMDKEY(CF02), CMDKEY(CF03), CMDKEY(CF04), CMDKEY(CF05), CMDKEY(CF06),
    CMDKEY(CF07), CMDKEY(CF08), CMDKEY(CF09), CMDKEY(CF10), CMDKEY(CF11), CMDKEY(CF12),
    CMDKEY(CF13), CMDKEY(CF14), CMDKEY(CF15), CMDKEY(CF16), CMDKEY(CF17), CMDKEY(CF18),
    CMDKEY(CF19), CMDKEY(CF20), CMDKEY(CF21), CMDKEY(CF22), CMDKEY(CF23), CMDKEY(CF24),
    K("CHANGE", TK_CHANGE, nullptr, D_REC_FLD | D_SFL, 0x0010, 1, 2, 0x0D, 0x09, 0x7FFF, 3),
    K("CHCACCEL", TK_CHCACCEL, nullptr, 0x4E04, 0x0001, 2, 2, 0x05, 0x09, 0x0010, 3),
    K("CHCAVAIL", TK_CHCAVAIL, chcavail_par, 0x4E04, 0x0001, 1, 2, 0x05, 0x09, 0x0010, 3),
    K("CHCCTL", TK_CHCCTL, nullptr, 0x4E04, 0x0001, 1, 4, 0x05, 0x09, 0x0010, 3),
    K("CHCSLT", TK_CHCSLT, chcavail_par, 0x4E04, 0x0001, 1, 2, 0x05, 0x09, 0x0010, 3),
    K("CHCUNAVAIL", TK_CHCUNAVAIL, chcavail_par, 0x4E04, 0x0001, 1, 2, 0x05, 0x09, 0x0010, 3),
    K("CHECK", TK_CHECK, check_par, 0x5EF7, 0x0001, 1, 10, 0x0D, 0x0F, 0x7FFF, 3),
    K("CHGINPDFT", TK_CHGINPDFT, chginpdft_par, 0x4E77, 0x0000, 0, 9, 0x0D, 0x09, 0x7FFF, 3),
    K("CHKMSGID", TK_CHKMSGID, nullptr, D_FLD, 0x0010, 2, 3, 0x0D, 0x09, 0x7FFF, 3),
    K("CHOICE", TK_CHOICE, choice_par, 0x4E04, 0x0001, 2, 3, 0x05, 0x09, 0x0010, 3),
    K("CHRID", TK_CHRID, nullptr, 0x2E37, 0x0010, 0, 0, 0x09, 0x0F, 0x7FFF, 3),
    K("CLEAR", TK_CLEAR, nullptr, D_KEY, 0x0031, 0, 2, 0x00, 0x00, 0x0000, 3),
    K("CLRL", TK_CLRL, clrl_par, 0x0022, 0x0010, 1, 1, 0x00, 0x00, 0x0000, 3),
    K("CMP", TK_COMP, comp_par, 0x0E04, 0x0010, 2, 2, 0x0D, 0x09, 0x7F7F, 3),
    K("CNTFLD", TK_CNTFLD, nullptr, D_FLD, 0x0010, 1, 1, 0x09, 0x0F, 0x4001, 3),
    K("COLOR", TK_COLOR, color_par, 0x4E04, 0x0001, 1, 1, 0x0F, 0x0F, 0x7FFF, 3),
    K("COMP", TK_COMP, comp_par, 0x0E04, 0x0010, 2, 2, 0x0D, 0x09, 0x7F7F, 3),
    K("CSRINPONLY", TK_CSRINPONLY, nullptr, D_FILE_REC, 0x0001, 0, 0, 0x00, 0x00, 0x0000, 3),
    K("CSRLOC", TK_CSRLOC, nullptr, D_REC, 0x0001, 2, 2, 0x00, 0x00, 0x0000, 3),
    K("DATE", TK_DATE, date_par, D_FLD_CONST, 0x0001, 0, 2, 0x02, 0x06, 0x4000, 3),
    K("DATFMT", TK_DATFMT, datfmt_par, D_FLD, 0x0010, 1, 1, 0x0D, 0x1F, 0x7FFF, 1),
    K("DATSEP", TK_DATSEP, datsep_par, D_FLD, 0x0010, 1, 1, 0x0D, 0x1F, 0x7FFF, 1),
    K("DFT", TK_DFT, nullptr, D_FLD_CONST, 0x0010, 1, 1, 0x0F, 0x0F, 0x7FFF, 3),
    K("DFTVAL", TK_DFTVAL, nullptr, D_FLD, 0x0001, 1, 1, 0x0D, 0x0E, 0x7FFF, 3),
    K("DLTCHK", TK_DLTCHK, nullptr, D_FLD, 0x0010, 0, 0, 0x0D, 0x7F, 0x7FFF, 3),
    K("DLTEDT", TK_DLTEDT, nullptr, D_FLD, 0x0010, 0, 0, 0x0D, 0x7F, 0x7FFF, 3),
    K("DSPATR", TK_DSPATR, dspatr_par, 0x4E04, 0x0001, 1, 11, 0x0F, 0x0F, 0x7FFF, 3),
    K("DSPMOD", TK_DSPMOD, nullptr, D_REC, 0x0001, 1, 1, 0x00, 0x00, 0x0000, 3),
    K("DSPRL", TK_DSPRL, nullptr, D_FILE, 0x0010, 0, 0, 0x00, 0x00, 0x0000, 3),
    K("DSPSIZ", TK_DSPSIZ, nullptr, 0x0001, 0x0010, 1, 6, 0x00, 0x00, 0x0000, 1),
    K("DUP", TK_DUP, nullptr, D_FLD, 0x0001, 0, 2, 0x0D, 0x09, 0x7FFF, 3),
    K("EDTCDE", TK_EDTCDE, nullptr, 0x0E04, 0x0010, 1, 2, 0x07, 0x0E, 0x4010, 3),
    K("EDTMSK", TK_EDTMSK, nullptr, D_FLD, 0x0001, 1, 1, 0x0D, 0x09, 0x7FFF, 3),
    K("EDTWRD", TK_EDTWRD, nullptr, 0x0E04, 0x0010, 1, 1, 0x0F, 0x0E, 0x4010, 3),
    K("ENTFLDATR", TK_ENTFLDATR, entfldatr_par, 0x0E37, 0x0001, 0, 3, 0x0F, 0x09, 0x7FFF, 3),
    K("ERASE", TK_ERASE, nullptr, 0x2022, 0x0001, 1, 20, 0x00, 0x00, 0x0000, 3),
    K("ERASEINP", TK_ERASEINP, eraseinp_par, 0x0022, 0x0001, 0, 1, 0x00, 0x00, 0x0000, 3),
    K("ERRMSG", TK_ERRMSG, nullptr, D_FLD | D_SELECTION, 0x0001, 1, 2, 0x0D, 0x0F, 0x7FFF, 3),
    K("ERRMSGID", TK_ERRMSGID, nullptr, D_FLD | D_SELECTION, 0x0001, 2, 4, 0x0D, 0x0F, 0x7FFF, 3),
    K("ERRSFL", TK_ERRSFL, nullptr, D_FILE, 0x0010, 0, 0, 0x00, 0x00, 0x0000, 3),
    K("FLDCSRPRG", TK_FLDCSRPRG, nullptr, D_FLD, 0x0010, 1, 1, 0x0D, 0x09, 0x7FFF, 3),
    K("FLTFIXDEC", TK_FLTFIXDEC, nullptr, D_FLD, 0x0010, 0, 0, 0x05, 0x0E, 0x0080, 3),
    K("FLTPCN", TK_FLTPCN, fltpcn_par, D_FLD, 0x0010, 1, 1, 0x0D, 0x5F, 0x0080, 1),
    REC0(FRCDTA, 0x0001),
    REC0(GETRETAIN, 0x0010),
    K("HELP", TK_HELP, nullptr, D_KEY, 0x0031, 0, 2, 0x00, 0x00, 0x0000, 3),
    K("HLPARA", TK_HLPARA, hlpara_par, 0x0088, 0x0004, 1, 4, 0x00, 0x00, 0x0000, 1),
    K("HLPBDY", TK_HLPBDY, nullptr, D_HELP, 0x0010, 0, 0, 0x00, 0x00, 0x0000, 3),
    REC0(HLPCLR, 0x0001),
    K("HLPCMDKEY", TK_HLPCMDKEY, nullptr, D_FILE_REC, 0x0001, 0, 1, 0x00, 0x00, 0x0000, 3),
    K("HLPDOC", TK_HLPDOC, nullptr, D_HELP_SPEC, 0x0010, 3, 3, 0x00, 0x00, 0x0000, 3),
    K("HLPEXCLD", TK_HLPEXCLD, nullptr, D_HELP, 0x0010, 0, 0, 0x00, 0x00, 0x0000, 3),
    K("HLPFULL", TK_HLPFULL, nullptr, D_FILE_HELP, 0x0010, 0, 0, 0x00, 0x00, 0x0000, 3),
    K("HLPID", TK_HLPID, nullptr, D_FLD, 0x0010, 1, 1, 0x02, 0x02, 0x7FFF, 3),
    K("HLPPNLGRP", TK_HLPPNLGRP, nullptr, D_HELP_SPEC, 0x0010, 2, 2, 0x00, 0x00, 0x0000, 3),
    K("HLPRCD", TK_HLPRCD, nullptr, D_HELP_SPEC, 0x0010, 1, 2, 0x00, 0x00, 0x0000, 3),
    K("HLPRTN", TK_HLPRTN, nullptr, D_FILE_REC, 0x0001, 0, 0, 0x00, 0x00, 0x0000, 3),
    K("HLPSCHIDX", TK_HLPSCHIDX, nullptr, D_FILE, 0x0010, 1, 1, 0x00, 0x00, 0x0000, 3),
    K("HLPSEQ", TK_HLPSEQ, nullptr, D_REC, 0x0010, 2, 2, 0x00, 0x00, 0x0000, 3),
    K("HLPSHELF", TK_HLPSHELF, hlpshelf_par, D_FILE, 0x0010, 1, 1, 0x00, 0x00, 0x0000, 3),
    K("HLPTITLE", TK_HLPTITLE, nullptr, D_FILE_REC, 0x0001, 1, 1, 0x00, 0x00, 0x0000, 3),
    K("HOME", TK_HOME, nullptr, D_KEY, 0x0031, 0, 2, 0x00, 0x00, 0x0000, 3),
    K("IGCALTTYP", TK_IGCALTTYP, nullptr, D_FLD, 0x0001, 0, 0, 0x09, 0x0F, 0x7FFF, 3),
    K("IGCCNV", TK_IGCCNV, nullptr, D_FILE, 0x0010, 2, 2, 0x00, 0x00, 0x0000, 3),
    K("INDARA", TK_INDARA, nullptr, 0x0001, 0x0010, 0, 0, 0x00, 0x00, 0x0000, 3),
    K("INDTXT", TK_INDTXT, nullptr, D_ANYWHERE, 0x0000, 2, 2, 0x0F, 0x7F, 0x7FFF, 3),
    K("INVITE", TK_INVITE, nullptr, D_FILE_REC, 0x0001, 0, 0, 0x00, 0x00, 0x0000, 3),
    REC0(INZINP, 0x0001),
    REC0(INZRCD, 0x0010),
    REC0(KEEP, 0x0010),
    REC0(LOCK, 0x0001),
    REC0(LOGINP, 0x0001),
    REC0(LOGOUT, 0x0001),
    K("LOWER", TK_LOWER, nullptr, D_FLD, 0x0010, 0, 0, 0x09, 0x09, 0x7FFF, 3),
    K("MAPVAL", TK_MAPVAL, mapval_par, D_FLD, 0x0010, 1, 100, 0x0D, 0x0F, 0x7FFF, 3),
    K("MDTOFF", TK_MDTOFF, mdtoff_par, 0x0022, 0x0001, 0, 1, 0x00, 0x00, 0x0000, 3),
    K("MLTCHCFLD", TK_MLTCHCFLD, mltchcfld_par, 0x4404, 0x0010, 0, 5, 0x05, 0x09, 0x0010, 3),
    K("MNUBAR", TK_MNUBAR, mnubar_par, 0x0100, 0x0010, 0, 1, 0x00, 0x00, 0x0000, 3),
    K("MNUBARCHC", TK_MNUBARCHC, nullptr, 0x1000, 0x0001, 3, 4, 0x05, 0x09, 0x0010, 3),
    K("MNUBARDSP", TK_MNUBARDSP, nullptr, D_REC, 0x0001, 1, 3, 0x00, 0x00, 0x0000, 3),
    K("MNUBARSEP", TK_MNUBARSEP, nullptr, 0x1000, 0x0001, 0, 3, 0x05, 0x09, 0x0010, 3),
    K("MNUBARSW", TK_MNUBARSW, nullptr, D_KEY, 0x0031, 0, 1, 0x00, 0x00, 0x0000, 3),
    K("MNUCNL", TK_MNUCNL, nullptr, D_KEY, 0x0031, 0, 2, 0x00, 0x00, 0x0000, 3),
    K("MOUBTN", TK_MOUBTN, moubtn_par, 0x0033, 0x0001, 2, 4, 0x00, 0x00, 0x0000, 3),
    K("MSGALARM", TK_MSGALARM, nullptr, D_FILE_REC, 0x0001, 0, 0, 0x00, 0x00, 0x0000, 3),
    K("MSGCON", TK_MSGCON, nullptr, D_FLD_CONST, 0x0010, 2, 3, 0x02, 0x06, 0x4000, 3),
    K("MSGID", TK_MSGID, msgid_par, 0x0C04, 0x0001, 1, 4, 0x0D, 0x0E, 0x7F7F, 3),
    K("MSGLOC", TK_MSGLOC, nullptr, 0x0001, 0x0004, 1, 1, 0x00, 0x00, 0x0000, 3),
    K("NOCCSID", TK_NOCCSID, nullptr, 0x2E37, 0x0010, 0, 0, 0x09, 0x0F, 0x7FFF, 3),
    K("OPENPRT", TK_OPENPRT, nullptr, D_FILE, 0x0010, 0, 0, 0x00, 0x00, 0x0000, 3),
    REC0(OVERLAY, 0x0001),
    K("OVRATR", TK_OVRATR, nullptr, D_REC_FLD, 0x0001, 0, 0, 0x0F, 0x0F, 0x7FFF, 3),
    K("OVRDTA", TK_OVRDTA, nullptr, D_REC_FLD, 0x0001, 0, 0, 0x0F, 0x0F, 0x7FFF, 3),
    K("PAGEDOWN", TK_PAGEDOWN, nullptr, D_KEY, 0x0031, 0, 2, 0x00, 0x00, 0x0000, 3),
    K("PAGEUP", TK_PAGEUP, nullptr, D_KEY, 0x0031, 0, 2, 0x00, 0x00, 0x0000, 3),
    K("PASSRCD", TK_PASSRCD, nullptr, D_FILE, 0x0010, 1, 1, 0x00, 0x00, 0x0000, 3),
    K("PRINT", TK_PRINT, print_par, 0x0023, 0x0031, 0, 2, 0x00, 0x00, 0x0000, 3),
    REC0(PROTECT, 0x0001),
    K("PSHBTNCHC", TK_PSHBTNCHC, pshbtnchc_par, 0x4404, 0x0001, 2, 4, 0x05, 0x09, 0x0010, 3),
    K("PSHBTNFLD", TK_PSHBTNFLD, pshbtnfld_par, 0x4404, 0x0010, 0, 3, 0x05, 0x09, 0x0010, 3),
    K("PULLDOWN", TK_PULLDOWN, pulldown_par, 0x0022, 0x0010, 0, 2, 0x00, 0x00, 0x0000, 3),
    REC0(PUTOVR, 0x0001),
    K("PUTRETAIN", TK_PUTRETAIN, nullptr, D_REC_FLD, 0x0001, 0, 0, 0x0F, 0x0F, 0x7FFF, 3),
    K("RANGE", TK_RANGE, nullptr, D_FLD, 0x0010, 2, 2, 0x0D, 0x09, 0x7F7F, 3),
    K("REF", TK_REF, nullptr, 0x0001, 0x0010, 1, 2, 0x00, 0x00, 0x0000, 1),
    K("REFFLD", TK_REFFLD, reffld_par, 0x0E04, 0x0010, 1, 2, 0x0D, 0x7F, 0x7FFF, 1),
    REC0(RETCMDKEY, 0x0001),
    REC0(RETKEY, 0x0001),
    REC0(RETLCKSTS, 0x0001),
    REC0(RMVWDW, 0x0001),
    K("ROLLDOWN", TK_PAGEUP, nullptr, D_KEY, 0x0031, 0, 2, 0x00, 0x00, 0x0000, 3),
    K("ROLLUP", TK_PAGEDOWN, nullptr, D_KEY, 0x0031, 0, 2, 0x00, 0x00, 0x0000, 3),
    K("RTNCSRLOC", TK_RTNCSRLOC, rtncsrloc_par, 0x0022, 0x0010, 2, 5, 0x00, 0x00, 0x0000, 3),
    REC0(RTNDTA, 0x0010),
    K("SETOF", TK_SETOF, nullptr, D_REC, 0x0001, 1, 2, 0x00, 0x00, 0x0000, 3),
    K("SETOFF", TK_SETOF, nullptr, D_REC, 0x0001, 1, 2, 0x00, 0x00, 0x0000, 3),
    K("SFL", TK_SFL, nullptr, 0x0052, 0x0010, 0, 0, 0x00, 0x00, 0x0000, 3),
    K("SFLCHCCTL", TK_SFLCHCCTL, nullptr, D_FLD, 0x0000, 0, 2, 0x05, 0x10, 0x0010, 3),
    K("SFLCLR", TK_SFLCLR, nullptr, D_CTL, 0x0001, 0, 0, 0x00, 0x00, 0x0000, 3),
    K("SFLCSRPRG", TK_SFLCSRPRG, nullptr, D_SFL_FLD, 0x0010, 0, 0, 0x0D, 0x0F, 0x7FFF, 3),
    K("SFLCSRRRN", TK_SFLCSRRRN, nullptr, D_CTL, 0x0010, 1, 1, 0x00, 0x00, 0x0000, 3),
    K("SFLCTL", TK_SFLCTL, nullptr, D_CTL, 0x0010, 1, 1, 0x00, 0x00, 0x0000, 3),
    K("SFLDLT", TK_SFLDLT, nullptr, D_CTL, 0x0001, 0, 0, 0x00, 0x00, 0x0000, 3),
    K("SFLDROP", TK_SFLDROP, nullptr, D_CTL, 0x0001, 1, 1, 0x00, 0x00, 0x0000, 3),
    K("SFLDSP", TK_SFLDSP, nullptr, D_CTL, 0x0001, 0, 0, 0x00, 0x00, 0x0000, 3),
    K("SFLDSPCTL", TK_SFLDSPCTL, nullptr, D_CTL, 0x0001, 0, 0, 0x00, 0x00, 0x0000, 3),
    K("SFLEND", TK_SFLEND, sflend_par, D_CTL, 0x0013, 0, 2, 0x00, 0x00, 0x0000, 3),
    K("SFLENTER", TK_SFLENTER, nullptr, D_CTL, 0x0001, 1, 1, 0x00, 0x00, 0x0000, 3),
    K("SFLFOLD", TK_SFLFOLD, nullptr, D_CTL, 0x0001, 1, 1, 0x00, 0x00, 0x0000, 3),
    K("SFLINZ", TK_SFLINZ, nullptr, D_CTL, 0x0001, 0, 0, 0x00, 0x00, 0x0000, 3),
    K("SFLLIN", TK_SFLLIN, nullptr, D_CTL, 0x0004, 1, 1, 0x00, 0x00, 0x0000, 3),
    K("SFLMLTCHC", TK_SFLMLTCHC, sflmltchc_par, D_CTL, 0x0010, 0, 3, 0x00, 0x00, 0x0000, 3),
    K("SFLMODE", TK_SFLMODE, nullptr, D_CTL, 0x0010, 1, 1, 0x00, 0x00, 0x0000, 3),
    K("SFLMSG", TK_SFLMSG, nullptr, D_CTL, 0x0001, 1, 2, 0x00, 0x00, 0x0000, 3),
    K("SFLMSGID", TK_SFLMSGID, nullptr, D_CTL, 0x0001, 2, 3, 0x00, 0x00, 0x0000, 3),
    K("SFLMSGKEY", TK_SFLMSGKEY, nullptr, D_FLD, 0x0010, 0, 0, 0x0D, 0x7F, 0x7FFF, 3),
    K("SFLMSGRCD", TK_SFLMSGRCD, nullptr, 0x0050, 0x0004, 1, 1, 0x00, 0x00, 0x0000, 3),
    K("SFLNXTCHG", TK_SFLNXTCHG, nullptr, 0x0210, 0x0001, 0, 0, 0x0D, 0x0F, 0x7FFF, 3),
    K("SFLPAG", TK_SFLPAG, nullptr, 0x0020, 0x0004, 1, 1, 0x00, 0x00, 0x0000, 3),
    K("SFLPGMQ", TK_SFLPGMQ, nullptr, D_FLD, 0x0010, 0, 1, 0x0D, 0x7F, 0x7FFF, 3),
    K("SFLRCDNBR", TK_SFLRCDNBR, sflrcdnbr_par, D_FLD, 0x0010, 0, 2, 0x0D, 0x1E, 0x4004, 3),
    K("SFLRNA", TK_SFLRNA, nullptr, D_CTL, 0x0001, 0, 0, 0x00, 0x00, 0x0000, 3),
    K("SFLROLVAL", TK_SFLROLVAL, nullptr, D_FLD, 0x0010, 0, 0, 0x05, 0x09, 0x7FFF, 3),
    K("SFLRTNSEL", TK_SFLRTNSEL, nullptr, D_CTL, 0x0010, 0, 0, 0x00, 0x00, 0x0000, 3),
    K("SFLSCROLL", TK_SFLSCROLL, nullptr, D_FLD, 0x0010, 0, 0, 0x05, 0x1F, 0x7FFF, 3),
    K("SFLSIZ", TK_SFLSIZ, nullptr, D_CTL, 0x0004, 1, 1, 0x00, 0x00, 0x0000, 3),
    K("SFLSNGCHC", TK_SFLSNGCHC, sflsngchc_par, D_CTL, 0x0010, 0, 3, 0x00, 0x00, 0x0000, 3),
    K("SLNO", TK_SLNO, slno_par, 0x0022, 0x0010, 1, 1, 0x00, 0x00, 0x0000, 3),
    K("SNGCHCFLD", TK_SNGCHCFLD, sngchcfld_par, 0x4404, 0x0010, 0, 7, 0x05, 0x09, 0x0010, 3),
    K("SYSNAME", TK_SYSNAME, nullptr, D_FLD_CONST, 0x0010, 0, 0, 0x02, 0x06, 0x4000, 3),
    K("TEXT", TK_TEXT, nullptr, D_ANYWHERE, 0x0010, 1, 1, 0x0F, 0x7F, 0x7FFF, 1),
    K("TIME", TK_TIME, nullptr, D_FLD_CONST, 0x0001, 0, 0, 0x02, 0x06, 0x4000, 3),
    K("TIMFMT", TK_TIMFMT, timfmt_par, D_FLD, 0x0010, 1, 1, 0x0D, 0x1F, 0x7FFF, 1),
    K("TIMSEP", TK_TIMSEP, timsep_par, D_FLD, 0x0010, 1, 1, 0x0D, 0x1F, 0x7FFF, 1),
    K("UNLOCK", TK_UNLOCK, unlock_par, 0x0022, 0x0001, 0, 2, 0x00, 0x00, 0x0000, 3),
    K("USER", TK_USER, nullptr, D_FLD_CONST, 0x0010, 0, 0, 0x02, 0x06, 0x4000, 3),
    K("USRDFN", TK_USRDFN, nullptr, 0x00A2, 0x0010, 0, 0, 0x00, 0x00, 0x0000, 3),
    K("USRDSPMGT", TK_USRDSPMGT, nullptr, D_FILE, 0x0010, 0, 0, 0x00, 0x00, 0x0000, 3),
    REC0(USRRSTDSP, 0x0001),
    K("VALNUM", TK_VALNUM, nullptr, D_ALL, 0x0010, 0, 0, 0x09, 0x09, 0x4001, 3),
    K("VALUES", TK_VALUES, nullptr, 0x0E04, 0x0010, 1, 100, 0x0D, 0x09, 0x7F7F, 3),
    K("VLDCMDKEY", TK_VLDCMDKEY, nullptr, D_FILE_REC, 0x0001, 1, 2, 0x00, 0x00, 0x0000, 3),
    K("WDWBORDER", TK_WDWBORDER, wdwborder_par, 0x0023, 0x0001, 1, 3, 0x00, 0x00, 0x0000, 3),
    K("WDWTITLE", TK_WDWTITLE, wdwtitle_par, 0x0022, 0x0001, 1, 4, 0x00, 0x00, 0x0000, 3),
    K("WINDOW", TK_WINDOW, window_par, 0x2022, 0x0004, 1, 6, 0x00, 0x00, 0x0000, 3),
    K("WRDWRAP", TK_WRDWRAP, nullptr, D_WRDWRAP, 0x0010, 0, 0, 0x09, 0x09, 0x4001, 3),
    K("UNKNOWN", TK_UNKNOWN, nullptr, 0xFFFF, 0x0005, 0, 32767, 0x0F, 0x7F, 0x7FFF, 3),
};

// Entries must rise in strcmp order, since the ordered search behind findInTable halves the range
// by name; a misplaced name is simply not found. UNKNOWN happens to fall in order here, after
// UNDERLINE, so it can be found by name. MAPVAL is the one entry with a display id, TK_MAPVAL. A
// count larger than the list would leave null names, which the search would hand to strcmp.
const keyword_table TF_keyword[TF_KEYWORD_COUNT] = {
    K("ALIAS", TK_PRTF_ALIAS, nullptr, 0x0004, 0x0010, 1, 1, 0x0D, 0x46, 0x7083, 1),
    K("BARCODE", TK_PRTF_BARCODE, TF_barcode_par, 0x0004, 0x0010, 1, 8, 0x0F, 0x06, 0x4003, 3),
    K("BLKFOLD", TK_PRTF_BLKFOLD, nullptr, 0x0004, 0x0010, 0, 0, 0x09, 0x06, 0x4001, 3),
    K("BOX", TK_PRTF_BOX, TF_box_par, 0x0002, 0x0001, 5, 6, 0x00, 0x00, 0x0000, 3),
    K("CDEFNT", TK_PRTF_CDEFNT, nullptr, 0x0006, 0x0011, 1, 1, 0x0F, 0x06, 0x4083, 3),
    K("CHRID", TK_PRTF_CHRID, nullptr, 0x0004, 0x0010, 0, 0, 0x0D, 0x06, 0x7083, 3),
    K("CHRSIZ", TK_PRTF_CHRSIZ, nullptr, 0x0006, 0x0010, 2, 2, 0x0F, 0x06, 0x4083, 3),
    K("COLOR", TK_PRTF_COLOR, TF_color_par, 0x0E04, 0x0001, 1, 1, 0x0F, 0x06, 0x4083, 3),
    K("CPI", TK_PRTF_CPI, nullptr, 0x0006, 0x0011, 1, 1, 0x0F, 0x06, 0x4083, 3),
    K("CVTDTA", TK_PRTF_CVTDTA, nullptr, 0x0004, 0x0010, 0, 0, 0x0D, 0x06, 0x4001, 3),
    K("DATE", TK_PRTF_DATE, TF_date_par, 0x0004, 0x0010, 0, 2, 0x02, 0x06, 0x4000, 3),
    K("DATFMT", TK_PRTF_DATFMT, TF_datfmt_par, 0x0004, 0x0010, 1, 1, 0x09, 0x06, 0x0020, 1),
    K("DATSEP", TK_PRTF_DATSEP, TF_datsep_par, 0x0004, 0x0010, 1, 1, 0x09, 0x06, 0x0020, 1),
    K("DFNCHR", TK_PRTF_DFNCHR, nullptr, 0x0003, 0x0001, 2, 100, 0x00, 0x00, 0x0000, 3),
    K("DFNLIN", TK_PRTF_DFNLIN, TF_dfnlin_par, 0x0002, 0x0001, 4, 4, 0x00, 0x00, 0x0000, 3),
    K("DFT", TK_PRTF_DFT, nullptr, 0x0004, 0x0010, 1, 1, 0x02, 0x06, 0x4000, 3),
    K("DLTEDT", TK_PRTF_DLTEDT, nullptr, 0x0004, 0x0010, 0, 0, 0x0D, 0x46, 0x7083, 3),
    K("DRAWER", TK_PRTF_DRAWER, TF_drawer_par, 0x0002, 0x0001, 1, 1, 0x00, 0x00, 0x0000, 3),
    K("EDTCDE", TK_PRTF_EDTCDE, nullptr, 0x0004, 0x0010, 1, 2, 0x07, 0x46, 0x4006, 3),
    K("EDTWRD", TK_PRTF_EDTWRD, nullptr, 0x0004, 0x0010, 1, 1, 0x07, 0x46, 0x4006, 3),
    K("ENDPAGE", TK_PRTF_ENDPAGE, nullptr, 0x0002, 0x0011, 0, 0, 0x00, 0x00, 0x0000, 3),
    K("FLTFIXDEC", TK_PRTF_FLTFIXDEC, nullptr, 0x0004, 0x0010, 0, 0, 0x05, 0x06, 0x0080, 3),
    K("FLTPCN", TK_PRTF_FLTPCN, TF_fltpcn_par, 0x0004, 0x0010, 1, 1, 0x05, 0x06, 0x0080, 3),
    K("FNTCHRSET", TK_PRTF_FNTCHRSET, nullptr, 0x0006, 0x0010, 2, 2, 0x0F, 0x06, 0x4083, 3),
    K("FONT", TK_PRTF_FONT, TF_font_par, 0x0006, 0x0011, 1, 2, 0x0F, 0x06, 0x4083, 3),
    K("GDF", TK_PRTF_GDF, nullptr, 0x0002, 0x0011, 7, 7, 0x00, 0x00, 0x0000, 3),
    K("HIGHLIGHT", TK_PRTF_HIGHLIGHT, nullptr, 0x0006, 0x0011, 0, 0, 0x0F, 0x06, 0x4083, 3),
    K("IGCALTTYP", TK_PRTF_IGCALTTYP, nullptr, 0x0004, 0x0010, 0, 0, 0x09, 0x06, 0x7083, 3),
    K("IGCANKCNV", TK_PRTF_IGCANKCNV, nullptr, 0x0004, 0x0010, 0, 0, 0x09, 0x06, 0x7083, 3),
    K("IGCCDEFNT", TK_PRTF_IGCCDEFNT, nullptr, 0x0006, 0x0011, 1, 1, 0x0D, 0x06, 0x7083, 3),
    K("IGCCHRRTT", TK_PRTF_IGCCHRRTT, nullptr, 0x0006, 0x0010, 0, 0, 0x0F, 0x06, 0x7083, 3),
    K("INDARA", TK_PRTF_INDARA, nullptr, 0x0001, 0x0010, 0, 0, 0x00, 0x00, 0x0000, 3),
    K("INDTXT", TK_PRTF_INDTXT, nullptr, 0x0007, 0x0000, 2, 2, 0x0F, 0x46, 0x7083, 3),
    K("LINE", TK_PRTF_LINE, TF_line_par, 0x0002, 0x0001, 5, 6, 0x00, 0x00, 0x0000, 3),
    K("LPI", TK_PRTF_LPI, nullptr, 0x0002, 0x0010, 1, 1, 0x00, 0x00, 0x0000, 3),
    K("MAPVAL", TK_MAPVAL, TF_mapval_par, 0x0004, 0x0010, 1, 100, 0x0D, 0x06, 0x7083, 3),
    K("MSGCON", TK_PRTF_MSGCON, nullptr, 0x0004, 0x0010, 3, 3, 0x02, 0x06, 0x4000, 3),
    K("OVERLAY", TK_PRTF_OVERLAY, nullptr, 0x0002, 0x0011, 3, 3, 0x00, 0x00, 0x0000, 3),
    K("PAGNBR", TK_PRTF_PAGNBR, nullptr, 0x0004, 0x0011, 0, 0, 0x02, 0x06, 0x4000, 3),
    K("PAGRTT", TK_PRTF_PAGRTT, nullptr, 0x0002, 0x0011, 1, 1, 0x00, 0x00, 0x0000, 3),
    K("PAGSEG", TK_PRTF_PAGSEG, nullptr, 0x0002, 0x0011, 3, 3, 0x00, 0x00, 0x0000, 3),
    K("POSITION", TK_PRTF_POSITION, nullptr, 0x0004, 0x0011, 2, 2, 0x0D, 0x06, 0x7083, 3),
    K("PRTQLTY", TK_PRTF_PRTQLTY, TF_prtqlty_par, 0x0006, 0x0011, 1, 1, 0x0F, 0x06, 0x7083, 3),
    K("REF", TK_PRTF_REF, nullptr, 0x0001, 0x0010, 1, 2, 0x00, 0x00, 0x0000, 1),
    K("REFFLD", TK_PRTF_REFFLD, TF_reffld_par, 0x0004, 0x0010, 1, 2, 0x0D, 0x46, 0x7083, 3),
    K("SKIPA", TK_PRTF_SKIPA, nullptr, 0x0007, 0x0011, 1, 1, 0x0F, 0x06, 0x7083, 3),
    K("SKIPB", TK_PRTF_SKIPB, nullptr, 0x0007, 0x0011, 1, 1, 0x0F, 0x06, 0x7083, 3),
    K("SPACEA", TK_PRTF_SPACEA, nullptr, 0x0006, 0x0011, 1, 1, 0x0F, 0x06, 0x7083, 3),
    K("SPACEB", TK_PRTF_SPACEB, nullptr, 0x0006, 0x0011, 1, 1, 0x0F, 0x06, 0x7083, 3),
    K("TEXT", TK_PRTF_TEXT, nullptr, 0x0006, 0x0010, 1, 1, 0x0F, 0x46, 0x7083, 3),
    K("TIME", TK_PRTF_TIME, nullptr, 0x0004, 0x0010, 0, 0, 0x02, 0x06, 0x4000, 3),
    K("TIMFMT", TK_PRTF_TIMFMT, TF_timfmt_par, 0x0004, 0x0010, 1, 1, 0x09, 0x06, 0x0040, 1),
    K("TIMSEP", TK_PRTF_TIMSEP, TF_timsep_par, 0x0004, 0x0010, 1, 1, 0x09, 0x06, 0x0040, 1),
    K("TRNSPY", TK_PRTF_TRNSPY, nullptr, 0x0004, 0x0010, 0, 0, 0x0F, 0x06, 0x4001, 3),
    K("TXTRTT", TK_PRTF_TXTRTT, nullptr, 0x0004, 0x0011, 1, 1, 0x0D, 0x06, 0x7083, 3),
    K("UNDERLINE", TK_PRTF_UNDERLINE, nullptr, 0x0004, 0x0011, 0, 0, 0x0F, 0x06, 0x7083, 3),
    K("UNKNOWN", TK_PRTF_UNKNOWN, nullptr, 0xFFFF, 0x0005, 0, 32767, 0x0F, 0x7F, 0x7FFF, 3),
};

// Sorted by name up to ZONE; UNKNOWN comes after it, out of order. The search rounds its midpoint
// down, so it reaches the last entry only by first passing ZONE, and "UNKNOWN" compares lower. It
// is thus never found by name, and a keyword spelled that way gets null. New keywords belong in
// their sorted place, never after UNKNOWN. CMP and COMP share TK_PF_COMP.
const keyword_table PF_keyword[PF_KEYWORD_COUNT] = {
    K("ABSVAL", TK_PF_ABSVAL, nullptr, 0x0008, 0x0010, 0, 0, 0x0D, 0x08, 0x3DFF, 1),
    K("ALIAS", TK_PF_ALIAS, nullptr, 0x0004, 0x0010, 1, 1, 0x0D, 0x08, 0x3DFF, 1),
    K("ALTSEQ", TK_PF_ALTSEQ, nullptr, 0x0001, 0x0010, 1, 1, 0x00, 0x00, 0x0000, 1),
    K("ALWNULL", TK_PF_ALWNULL, nullptr, 0x0004, 0x0010, 0, 0, 0x0D, 0x08, 0x3DFF, 1),
    K("CCSID", TK_PF_CCSID, nullptr, 0x0005, 0x0010, 1, 2, 0x09, 0x08, 0x3C18, 1),
    K("CHECK", TK_PF_CHECK, PF_check_par, 0x0004, 0x0000, 1, 4, 0x0D, 0x08, 0x3C8F, 3),
    K("CHKMSGID", TK_PF_CHKMSGID, nullptr, 0x0004, 0x0010, 2, 3, 0x0D, 0x08, 0x3DFF, 1),
    K("CMP", TK_PF_COMP, PF_comp_par, 0x0004, 0x0010, 2, 2, 0x0D, 0x08, 0x3C0F, 3),
    K("COLHDG", TK_PF_COLHDG, nullptr, 0x0004, 0x0010, 1, 3, 0x0D, 0x08, 0x3DFF, 1),
    K("COMP", TK_PF_COMP, PF_comp_par, 0x0004, 0x0010, 2, 2, 0x0D, 0x08, 0x3C0F, 3),
    K("DATFMT", TK_PF_DATFMT, PF_datfmt_par, 0x0004, 0x0010, 1, 1, 0x0D, 0x08, 0x0020, 1),
    K("DATSEP", TK_PF_DATSEP, PF_datsep_par, 0x0004, 0x0010, 1, 1, 0x0D, 0x08, 0x0020, 1),
    K("DESCEND", TK_PF_DESCEND, nullptr, 0x0008, 0x0010, 0, 0, 0x0D, 0x08, 0x3DFF, 1),
    K("DFT", TK_PF_DFT, PF_dft_par, 0x0004, 0x0010, 1, 1, 0x0D, 0x08, 0x3D7F, 1),
    K("DIGIT", TK_PF_DIGIT, nullptr, 0x0008, 0x0010, 0, 0, 0x0D, 0x08, 0x3DFF, 1),
    K("EDTCDE", TK_PF_EDTCDE, nullptr, 0x0004, 0x0010, 1, 2, 0x05, 0x08, 0x0007, 3),
    K("EDTWRD", TK_PF_EDTWRD, nullptr, 0x0004, 0x0010, 1, 1, 0x05, 0x08, 0x0007, 3),
    K("FCFO", TK_PF_FCFO, nullptr, 0x0001, 0x0010, 0, 0, 0x00, 0x00, 0x0000, 1),
    K("FIFO", TK_PF_FIFO, nullptr, 0x0001, 0x0010, 0, 0, 0x00, 0x00, 0x0000, 1),
    K("FLTPCN", TK_PF_FLTPCN, PF_fltpcn_par, 0x0004, 0x0010, 1, 1, 0x05, 0x08, 0x0080, 1),
    K("FORMAT", TK_PF_FORMAT, nullptr, 0x0002, 0x0010, 1, 1, 0x00, 0x00, 0x0000, 1),
    K("LIFO", TK_PF_LIFO, nullptr, 0x0001, 0x0010, 0, 0, 0x00, 0x00, 0x0000, 1),
    K("NOALTSEQ", TK_PF_NOALTSEQ, nullptr, 0x0008, 0x0010, 0, 0, 0x0D, 0x08, 0x3DFF, 1),
    K("RANGE", TK_PF_RANGE, nullptr, 0x0004, 0x0010, 2, 2, 0x0D, 0x08, 0x3C0F, 1),
    K("REF", TK_PF_REF, nullptr, 0x0001, 0x0010, 1, 1, 0x00, 0x00, 0x0000, 1),
    K("REFFLD", TK_PF_REFFLD, PF_reffld_par, 0x0004, 0x0010, 1, 2, 0x0D, 0x08, 0x3DFF, 3),
    K("REFSHIFT", TK_PF_REFSHIFT, PF_refshift_par, 0x0004, 0x0010, 1, 1, 0x0D, 0x08, 0x3DFF, 1),
    K("SIGNED", TK_PF_SIGNED, nullptr, 0x0008, 0x0010, 0, 0, 0x0D, 0x08, 0x3DFF, 1),
    K("TEXT", TK_PF_TEXT, nullptr, 0x0006, 0x0010, 1, 1, 0x0D, 0x08, 0x3DFF, 1),
    K("TIMFMT", TK_PF_TIMFMT, PF_timfmt_par, 0x0004, 0x0010, 1, 1, 0x0D, 0x08, 0x0040, 1),
    K("TIMSEP", TK_PF_TIMSEP, PF_timsep_par, 0x0004, 0x0010, 1, 1, 0x0D, 0x08, 0x0040, 1),
    K("UNIQUE", TK_PF_UNIQUE, PF_unique_par, 0x0001, 0x0010, 0, 1, 0x00, 0x00, 0x0000, 1),
    K("UNSIGNED", TK_PF_UNSIGNED, nullptr, 0x0008, 0x0010, 0, 0, 0x0D, 0x08, 0x3DFF, 1),
    K("VALUES", TK_PF_VALUES, nullptr, 0x0004, 0x0010, 1, 100, 0x0D, 0x08, 0x3C0F, 1),
    K("VARLEN", TK_PF_VARLEN, nullptr, 0x0004, 0x0010, 0, 1, 0x09, 0x08, 0x3C18, 1),
    K("ZONE", TK_PF_ZONE, nullptr, 0x0008, 0x0010, 0, 0, 0x0D, 0x08, 0x3DFF, 1),
    K("UNKNOWN", TK_PF_UNKNOWN, nullptr, 0xFFFF, 0x0005, 0, 32767, 0x0F, 0x7F, 0x7FFF, 3),
};

// Ids are TK_LF_ even for keywords that physical files also have, so a rule for both kinds must
// test two ids. UNKNOWN again follows ZONE and is not found by name. Its masks admit every level,
// and its maximum of 32767, the largest int16_t, admits any parameter count, so a keyword given
// this entry raises no further objections about place or number. findInTable returns pointers into
// this array, so entries are identified by address too.
const keyword_table LF_keyword[LF_KEYWORD_COUNT] = {
    K("ABSVAL", TK_LF_ABSVAL, nullptr, 0x0008, 0x0010, 0, 0, 0x0D, 0x09, 0x3DFF, 1),
    K("ALIAS", TK_LF_ALIAS, nullptr, 0x0004, 0x0010, 1, 1, 0x0D, 0x09, 0x3DFF, 1),
    K("ALL", TK_LF_ALL, nullptr, 0x0020, 0x0010, 0, 0, 0x00, 0x00, 0x0000, 1),
    K("ALTSEQ", TK_LF_ALTSEQ, nullptr, 0x0001, 0x0010, 1, 2, 0x00, 0x00, 0x0000, 1),
    K("CHECK", TK_LF_CHECK, LF_check_par, 0x0004, 0x0000, 1, 4, 0x0D, 0x09, 0x3C8F, 1),
    K("CHKMSGID", TK_LF_CHKMSGID, nullptr, 0x0004, 0x0010, 2, 3, 0x0D, 0x09, 0x3DFF, 1),
    K("CMP", TK_LF_COMP, LF_comp_par, 0x0024, 0x3D7F, 2, 2, 0x0D, 0x08, 0x3C0F, 1),
    K("COLHDG", TK_LF_COLHDG, nullptr, 0x0004, 0x0010, 1, 3, 0x0D, 0x09, 0x3DFF, 1),
    K("COMP", TK_LF_COMP, LF_comp_par, 0x0024, 0x3D7F, 2, 2, 0x0D, 0x08, 0x3C0F, 1),
    K("CONCAT", TK_LF_CONCAT, nullptr, 0x0004, 0x0010, 2, 32766, 0x0D, 0x09, 0x3DFF, 1),
    K("DATFMT", TK_LF_DATFMT, LF_datfmt_par, 0x0004, 0x0010, 1, 1, 0x09, 0x89, 0x0022, 1),
    K("DATSEP", TK_LF_DATSEP, LF_datsep_par, 0x0004, 0x0010, 1, 1, 0x09, 0x89, 0x0020, 1),
    K("DESCEND", TK_LF_DESCEND, nullptr, 0x0008, 0x0010, 0, 0, 0x0D, 0x09, 0x3DFF, 1),
    K("DIGIT", TK_LF_DIGIT, nullptr, 0x0008, 0x0010, 0, 0, 0x0D, 0x09, 0x3DFF, 1),
    K("DYNSLT", TK_LF_DYNSLT, nullptr, 0x0001, 0x0010, 0, 0, 0x00, 0x00, 0x0000, 1),
    K("EDTCDE", TK_LF_EDTCDE, nullptr, 0x0004, 0x0010, 1, 2, 0x05, 0x09, 0x0007, 3),
    K("EDTWRD", TK_LF_EDTWRD, nullptr, 0x0004, 0x0010, 1, 1, 0x05, 0x09, 0x0007, 3),
    K("FCFO", TK_LF_FCFO, nullptr, 0x0001, 0x0010, 0, 0, 0x00, 0x00, 0x0000, 1),
    K("FIFO", TK_LF_FIFO, nullptr, 0x0001, 0x0010, 0, 0, 0x00, 0x00, 0x0000, 1),
    K("FLTPCN", TK_LF_FLTPCN, LF_fltpcn_par, 0x0004, 0x0010, 1, 1, 0x05, 0x89, 0x009F, 1),
    K("FORMAT", TK_LF_FORMAT, nullptr, 0x0002, 0x0010, 1, 1, 0x00, 0x00, 0x0000, 1),
    K("JDFTVAL", TK_LF_JDFTVAL, nullptr, 0x0001, 0x0010, 0, 0, 0x00, 0x00, 0x0000, 1),
    K("JDUPSEQ", TK_LF_JDUPSEQ, LF_jdupseq_par, 0x0010, 0x0000, 1, 2, 0x00, 0x00, 0x0000, 1),
    K("JFILE", TK_LF_JFILE, nullptr, 0x0002, 0x0010, 2, 32, 0x00, 0x00, 0x0000, 1),
    K("JFLD", TK_LF_JFLD, nullptr, 0x0010, 0x0000, 2, 2, 0x00, 0x00, 0x0000, 1),
    K("JOIN", TK_LF_JOIN, nullptr, 0x0010, 0x0010, 2, 2, 0x00, 0x00, 0x0000, 1),
    K("JREF", TK_LF_JREF, nullptr, 0x0004, 0x0010, 1, 1, 0x0D, 0x09, 0x3DFF, 1),
    K("LIFO", TK_LF_LIFO, nullptr, 0x0001, 0x0010, 0, 0, 0x00, 0x00, 0x0000, 1),
    K("NOALTSEQ", TK_LF_NOALTSEQ, nullptr, 0x0008, 0x0010, 0, 0, 0x0D, 0x09, 0x3DFF, 1),
    K("PFILE", TK_LF_PFILE, nullptr, 0x0002, 0x0000, 1, 32, 0x00, 0x00, 0x0000, 1),
    K("RANGE", TK_LF_RANGE, nullptr, 0x0024, 0x3D7F, 2, 2, 0x0F, 0x09, 0x3C0F, 1),
    K("REFACCPTH", TK_LF_REFACCPTH, nullptr, 0x0001, 0x0010, 1, 1, 0x00, 0x00, 0x0000, 1),
    K("REFSHIFT", TK_LF_REFSHIFT, LF_refshift_par, 0x0004, 0x0010, 1, 1, 0x0D, 0x09, 0x3DFF, 1),
    K("RENAME", TK_LF_RENAME, nullptr, 0x0004, 0x0010, 1, 1, 0x0D, 0x09, 0x3DFF, 1),
    K("SIGNED", TK_LF_SIGNED, nullptr, 0x0008, 0x0010, 0, 0, 0x0D, 0x09, 0x3DFF, 1),
    K("SST", TK_LF_SST, nullptr, 0x0004, 0x0010, 2, 3, 0x0D, 0x81, 0x3C18, 1),
    K("TEXT", TK_LF_TEXT, nullptr, 0x0006, 0x0010, 1, 1, 0x0D, 0x09, 0x3DFF, 1),
    K("TIMFMT", TK_LF_TIMFMT, LF_timfmt_par, 0x0004, 0x0010, 1, 1, 0x09, 0x89, 0x0042, 1),
    K("TIMSEP", TK_LF_TIMSEP, LF_timsep_par, 0x0004, 0x0010, 1, 1, 0x09, 0x89, 0x0040, 1),
    K("TRNTBL", TK_LF_TRNTBL, nullptr, 0x0004, 0x0010, 1, 1, 0x09, 0x09, 0x3C08, 1),
    K("UNIQUE", TK_LF_UNIQUE, LF_unique_par, 0x0001, 0x0010, 0, 1, 0x00, 0x00, 0x0000, 1),
    K("UNSIGNED", TK_LF_UNSIGNED, nullptr, 0x0008, 0x0010, 0, 0, 0x0D, 0x09, 0x3DFF, 1),
    K("VALUES", TK_LF_VALUES, nullptr, 0x0024, 0x3D7F, 1, 100, 0x0D, 0x09, 0x3C0F, 1),
    K("VARLEN", TK_LF_VARLEN, nullptr, 0x0004, 0x0010, 0, 0, 0x09, 0x09, 0x3C18, 1),
    K("ZONE", TK_LF_ZONE, nullptr, 0x0008, 0x0010, 0, 0, 0x0D, 0x09, 0x3DFF, 1),
    K("UNKNOWN", TK_LF_UNKNOWN, nullptr, 0xFFFF, 0x0005, 0, 32767, 0x0F, 0x7F, 0x7FFF, 3),
};

}  // extern "C"
