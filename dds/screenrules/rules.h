// screenrules: the semantic checks of display files. The compiler binds the
// library by name and calls SemChkDisplay after a display file has been
// scanned into node records; the driver walks the nodes and runs, for every
// keyword, the numbered rules that the dispatch table of its level lists.
//
// Every rule and check works on the compiler's current nodes (Gsem_FilePtr,
// Gsem_RecdPtr, Gsem_FldPtr, Gsem_KwdPtr, Gsem_HlpPtr, Gsem_ParmPtr), reports
// through ddsDiags->addErrorMessage and flags the nodes it reports on. A rule
// leaves Gsem_KwdPtr as it found it. A rule that flags its keyword in error
// and clears its checkable bit (KS_CHECKABLE of kwdStatus) ends the rest of
// the keyword's dispatch row.
#pragma once

#include <stdint.h>

#include "dds/ddsverify/scannerapi.h"
#include "platform/win/exports.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------ */
/* Exported entries                                                         */
/* ------------------------------------------------------------------------ */

/* Check levels: 0 file, 1 record, 2 field, 3 help (5 key: nothing to do). */
enum semchk_level_values {
  SEMCHK_FILE = 0,
  SEMCHK_RECORD = 1,
  SEMCHK_FIELD = 2,
  SEMCHK_HELP = 3,
  SEMCHK_KEY = 5
};
/* Check actions. */
enum semchk_action_values {
  FullVerify = 0,          /* the whole file, as the first complete verify */
  KeywordChain = 1,        /* the chain from the current keyword on */
  OneKeyword = 2,          /* the current keyword only */
  RecordsFromCurrent = 3,  /* the current record and every record after it */
  OneRecord = 4,           /* the current record after a change to it */
  WholeFileAgain = 5       /* the whole file again, without the full-verify marks */
};

/* The rule driver. Nothing is returned: the caller reads the outcome from
 * the diagnostics. */
PLAT_EXPORT void SemChkDisplay(semchk_level level, semchk_action action);

/* The CF key with the number of a CA key (CA01-CA24 -> CF01-CF24); any other
 * token is returned unchanged. */
PLAT_TEST_EXPORT tokens XlateToken(tokens key);

/* Checks that the field `name` (without its "&") of the current record has
 * the usage, data type, display length and decimal positions a
 * program-to-system or hidden-field parameter needs. 1 when it has them, and
 * also when no such field exists (that is reported on `parm`); 0 when the
 * field exists but differs, with nothing reported: the caller reports. */
PLAT_TEST_EXPORT int VfyFldAttrs(const char* name, char usage, char dataType, int32_t length, int16_t decimals,
                                 ND_Parm* parm);

/* 1 while Rule136 runs again for a record being remeasured: it then reports
 * and flags nothing. */
PLAT_TEST_EXPORT extern int InSflMsgRecheck;

/* ------------------------------------------------------------------------ */
/* Rules of the dispatch tables (no arguments, no result)                   */
/* ------------------------------------------------------------------------ */

/* The tests run single rules: the rules of the dispatch tables are exported
 * for them. */
#pragma GCC visibility push(default)
/* File-level and shared rules. */
void Rule001(void); void Rule002(void); void Rule003(void); void Rule004(void);
PLAT_TEST_EXPORT void Rule005(void); void Rule007(void); void Rule008(void); void Rule009(void);
void Rule010(void); void Rule011(void); void Rule012(void); void Rule013(void);
void Rule015(void); void Rule016(void); void Rule018(void); void Rule019(void);
void Rule020(void); void Rule021(void); void Rule022(void); void Rule023(void);
void Rule024(void); void Rule025(void); void Rule026(void); void Rule027(void);
void Rule030(void); void Rule031(void); void Rule032(void); void Rule033(void);
void Rule034(void);

/* Record-level rules. */
PLAT_TEST_EXPORT void Rule100(void); void Rule101(void); void Rule102(void); void Rule104(void);
PLAT_TEST_EXPORT void Rule106(void); void Rule108(void); void Rule109(void); void Rule110(void);
PLAT_TEST_EXPORT void Rule111(void); void Rule113(void); void Rule114(void); void Rule115(void);
PLAT_TEST_EXPORT void Rule116(void); void Rule117(void); void Rule119(void); void Rule120(void);
PLAT_TEST_EXPORT void Rule121(void); void Rule122(void); void Rule123(void); void Rule124(void);
PLAT_TEST_EXPORT void Rule125(void); void Rule126(void); void Rule127(void); void Rule128(void);
PLAT_TEST_EXPORT void Rule130(void); void Rule131(void); void Rule132(void); void Rule133(void);
PLAT_TEST_EXPORT void Rule134(void); void Rule135(void); void Rule136(void); void Rule137(void);
PLAT_TEST_EXPORT void Rule138(void); void Rule139(void); void Rule140(void); void Rule141(void);
PLAT_TEST_EXPORT void Rule142(void); void Rule143(void); void Rule144(void); void Rule145(void);
PLAT_TEST_EXPORT void Rule146(void); void Rule147(void); void Rule148(void); void Rule149(void);
PLAT_TEST_EXPORT void Rule150(void); void Rule151(void); void Rule152(void); void Rule153(void);
PLAT_TEST_EXPORT void Rule155(void); void Rule159(void); void Rule160(void); void Rule161(void);
PLAT_TEST_EXPORT void Rule162(void); void Rule164(void); void Rule165(void); void Rule166(void);
PLAT_TEST_EXPORT void Rule167(void); void Rule168(void); void Rule169(void); void Rule170(void);
PLAT_TEST_EXPORT void Rule171(void); void Rule172(void);

/* Field-level rules. */
PLAT_TEST_EXPORT void Rule200(void); void Rule201(void); void Rule202(void); void Rule203(void);
PLAT_TEST_EXPORT void Rule204(void); void Rule205(void); void Rule206(void); void Rule207(void);
PLAT_TEST_EXPORT void Rule208(void); void Rule209(void); void Rule210(void); void Rule211(void);
PLAT_TEST_EXPORT void Rule214(void); void Rule215(void); void Rule216(void); void Rule217(void);
PLAT_TEST_EXPORT void Rule218(void); void Rule220(void); void Rule221(void); void Rule222(void);
PLAT_TEST_EXPORT void Rule223(void); void Rule224(void); void Rule226(void); void Rule227(void);
PLAT_TEST_EXPORT void Rule228(void); void Rule229(void); void Rule231(void); void Rule232(void);
PLAT_TEST_EXPORT void Rule233(void); void Rule234(void); void Rule235(void); void Rule237(void);
PLAT_TEST_EXPORT void Rule238(void); void Rule239(void); void Rule240(void); void Rule241(void);
PLAT_TEST_EXPORT void Rule242(void); void Rule243(void); void Rule244(void); void Rule245(void);
PLAT_TEST_EXPORT void Rule247(void); void Rule248(void); void Rule249(void); void Rule250(void);
PLAT_TEST_EXPORT void Rule251(void); void Rule252(void); void Rule253(void); void Rule254(void);
PLAT_TEST_EXPORT void Rule255(void); void Rule256(void); void Rule257(void); void Rule258(void);
PLAT_TEST_EXPORT void Rule259(void); void Rule260(void); void Rule261(void); void Rule262(void);
PLAT_TEST_EXPORT void Rule263(void); void Rule264(void); void Rule265(void); void Rule266(void);
PLAT_TEST_EXPORT void Rule267(void); void Rule268(void); void Rule269(void); void Rule270(void);
PLAT_TEST_EXPORT void Rule271(void); void Rule272(void);

/* Help-level rules; Rule308 is the help specification's own rule, run
 * before its keywords. */
void Rule300(void); void Rule301(void); void Rule302(void); void Rule303(void);
void Rule304(void); void Rule305(void); void Rule306(void); void Rule307(void);
void Rule308(void); void Rule309(void); void Rule310(void); void Rule311(void);
void Rule312(void); void Rule313(void);
#pragma GCC visibility pop

/* ------------------------------------------------------------------------ */
/* Record-layout and finishing checks                                       */
/* ------------------------------------------------------------------------ */

/* Field layout of a record with at least two fields. */
void Rule400(void);
/* SFLPAG and SFLSIZ values of the current subfile-control record per
 * display size into dszInfo (0 when absent). */
PLAT_TEST_EXPORT void Rule401(void);
/* The current record's layoutFigures per display size from its fields. */
PLAT_TEST_EXPORT void Rule402(void);
/* Location checks of the record's fields; marks the fields not shown on the
 * secondary display size (FDT_OMITTED_ON_SECONDARY). */
PLAT_TEST_EXPORT void Rule403(ND_Record* record);
/* Check of a program-to-system field (usage P). */
void Rule406(ND_Field* field);
void Rule500(ND_File* file);
void Rule503(void);
void Rule504(ND_Record* record);
void Rule505(void);
void Rule506(ND_Record* record, int oneRecord);
void Rule507(void);
void Rule508(ND_Field* field);

/* ------------------------------------------------------------------------ */
/* Helpers shared by the rules                                              */
/* ------------------------------------------------------------------------ */

/* Window lines and positions of a pull-down record from its fields, for
 * both display sizes: three lines and six columns more than its fields
 * reach, at most the display's. */
PLAT_TEST_EXPORT void CalcPulldownDim(ND_Record* record, int flag);
/* Rebuilds the rectangles of the record's fields (rows in lineCount, width
 * in cntfldWidth): selection and continued-entry fields get theirs, every
 * other field 0 by 0. A selection field whose length is not 2 or that has
 * decimal positions is reported and keeps its former rectangle. */
PLAT_TEST_EXPORT void CleanUpRectFlds(ND_Record* record);
/* The rectangle of the selection field with keyword chain `chain` of the
 * record; with `skipErrors`, choices and fields in error do not count. */
PLAT_TEST_EXPORT void CalcSelFldRect(ND_Record* record, ND_Keyword* chain, int skipErrors, uint16_t* rows,
                                     uint16_t* width);
/* Displayed length of a quoted choice text (see ChoiceTextWidth). */
PLAT_TEST_EXPORT int CalcChcTextLen(const char* quotedText);
/* Option-indicator use of the record (oneRecord 1) or of the record and every
 * record after it (0). */
PLAT_TEST_EXPORT void HandleIndicators(ND_Record* record, int oneRecord);
/* The current record's fields against the display size `index` that is not
 * the primary one. */
void ChkDspSizFldOrder(int index);
/* Display width of a quoted choice text (NUL-terminated, quotes included):
 * its length without the quotes, less one for each mnemonic mark ">". */
PLAT_TEST_EXPORT int ChoiceTextWidth(const char* quotedText);
/* 1 when a constant field from `first` up to, not including, `stop` is
 * usable and has an HLPID whose first parameter equals `value`. */
PLAT_TEST_EXPORT int ChkCnstHlpId(ND_Field* first, ND_Field* stop, int value);
/* Checks one MAPVAL value parameter of the current field; reports and flags
 * it. Returns the message number reported, or 0. */
PLAT_TEST_EXPORT unsigned ChkMapValParm(ND_Parm* value);

/* 1 when a parameter of the keyword names the field `name` (without its
 * "&"): a field-name parameter, or either part of a qualified name. */
PLAT_TEST_EXPORT int KwdRefersToFld(ND_Keyword* keyword, const char* name);

/* The first keyword after `keyword` along nextSorted that is not dropped. */
PLAT_TEST_EXPORT ND_Keyword* NextSortedKwd(ND_Keyword* keyword);
/* Rows and columns of a CNTFLD field of `length` positions and `width`
 * columns (width at least 1). */
PLAT_TEST_EXPORT void CalcCntFldRect(uint16_t length, uint16_t width, uint16_t* rows, uint16_t* columns);
/* 1 when laying `text` out from `startColumn` on lines of `width` columns puts
 * the first half of a double-byte character into the last column of a line. */
PLAT_TEST_EXPORT int ChkDbcsWrap(const char* text, int16_t length, int16_t startColumn, int16_t width);

/* Choice texts: 1 when the mnemonic marks of `text` (the `length` bytes
 * between the quotes) are right, 0 when not. */
PLAT_TEST_EXPORT int ChkMnemonic(const char* text, int length);
/* Checks one choice-text parameter of choice `choiceNumber`. */
PLAT_TEST_EXPORT void ChkChoiceText(ND_Parm* choiceText, int choiceNumber);

/* A value list or an equality comparison of the current keyword against the
 * modulus codes of the current field's CHECK keywords. */
PLAT_TEST_EXPORT void ChkValuesCheckModulus(void);

/* The window record that `name` names for display size `index`; the index of
 * its window entry that was used goes to `foundIndex`. Null when none. */
PLAT_TEST_EXPORT ND_Record* FindWdwRecord(ND_File* file, const char* name, uint16_t index, uint16_t* foundIndex);

/* CHECK code handlers of Rule215; p is the CHECK parameter. */
void ChkModulus10(ND_Parm* p);
void ChkModulus11(ND_Parm* p);
void ChkModulus10Fill(ND_Parm* p);
void ChkModulus11Fill(ND_Parm* p);
void ChkNameCheckExtended(ND_Parm* p);
void ChkNameCheck(void);  /* reads its parameter from Gsem_ParmPtr */

/* Program-to-system field against the other keywords of Rule214. */
void ChkSpOidConflict(void);
/* One field parameter of MNUBARDSP. */
void ChkMnuBarDspField(ND_Parm* parm);

#ifdef __cplusplus
}

#include "platform/classlib/istring.h"

/* ------------------------------------------------------------------------ */
/* Flagging and reporting, shared by every rule (C++ only)                  */
/* ------------------------------------------------------------------------ */
namespace screenrules {

inline uint8_t& nodeFlagsOf(void* node) { return static_cast<anynode*>(node)->nodeFlags; }
inline bool hasFlag(const void* node, uint8_t bit) {
  return node && (static_cast<const anynode*>(node)->nodeFlags & bit);
}
inline bool isDropped(const void* node) { return hasFlag(node, ND_DROPPED); }
inline bool isInError(const void* node) { return hasFlag(node, ND_IN_ERROR); }
inline bool isOutOfChain(const void* node) { return hasFlag(node, ND_CHAIN_END); }
/* In error and not kept for a later check. */
inline bool rejected(const void* node) { return isInError(node) && !hasFlag(node, ND_KEPT); }
/* The n-th (from 1) parameter of a keyword, or none. */
inline ND_Parm* nthParm(ND_Keyword* k, int n) {
  ND_Parm* p = k ? k->firstParm : nullptr;
  for (int i = 1; p && i < n; ++i) p = p->next;
  return p;
}
/* Neither in error nor dropped. */
inline bool isUsable(const void* node) {
  return node && !hasFlag(node, ND_IN_ERROR | ND_DROPPED);
}
/* Not dropped, and not in error unless still kept in use (recoverable). */
inline bool isUsableOrKept(const void* node) {
  return node && !isDropped(node) && (!isInError(node) || hasFlag(node, ND_KEPT));
}

/* Soft flag: in error but still used by the later checks; a node already in
 * error keeps what it has. */
inline void softFlag(void* node) {
  if (node && !isInError(node)) nodeFlagsOf(node) |= ND_IN_ERROR | ND_KEPT;
}
/* Hard flag: in error and out of every later check. */
inline void hardFlag(void* node) {
  if (!node) return;
  nodeFlagsOf(node) |= ND_IN_ERROR;
  nodeFlagsOf(node) &= static_cast<uint8_t>(~ND_KEPT);
}
/* A warning: the node stays usable, only its recoverable bit is set, and
 * only when it is not already in error. */
inline void warnFlag(void* node) {
  if (node && !isInError(node)) nodeFlagsOf(node) |= ND_KEPT;
}
/* Ends the rest of the keyword's dispatch row. */
inline void stopRow(ND_Keyword* k) {
  if (k) k->kwdStatus &= static_cast<uint8_t>(~KS_CHECKABLE);
}
inline void softFlagAndStop(ND_Keyword* k) {
  softFlag(k);
  stopRow(k);
}
inline void hardFlagAndStop(ND_Keyword* k) {
  hardFlag(k);
  stopRow(k);
}
/* The rest of the keyword's dispatch row still runs. */
inline bool isCheckable(const ND_Keyword* k) { return k->kwdStatus & KS_CHECKABLE; }

// RTNCSRLOC comes in two forms, each allowed once in a record: the cursor's
// record and field, or (first value *WINDOW or *MOUSE) its row and column.
inline bool isCursorPositionForm(const ND_Keyword* k) {
  constexpr uint16_t kStarWindow = 329;
  constexpr uint16_t kStarMouse = 330;
  const ND_Parm* first = k ? k->firstParm : nullptr;
  return first && isUsable(first) && first->parmType == PAR_SPECIAL_VALUE &&
         (first->parmValue.token == kStarWindow || first->parmValue.token == kStarMouse);
}

/* The keyword-table name of a keyword id, display or database-file ("" for
 * an unknown id). */
const char* keywordName(unsigned token);
/* The text of a parameter ("" when it holds none). */
inline const char* parmText(const ND_Parm* p) { return p && p->parmValue.text ? p->parmValue.text : ""; }

/* Statement columns the rules mark (0-based column, width). */
constexpr unsigned kNameColumn = 18, kNameWidth = 10;          /* positions 19-28 */
constexpr unsigned kCondColumn = 6, kCondWidth = 10;           /* positions 7-16 */
constexpr unsigned kLocationColumn = 38, kLocationWidth = 6;   /* positions 39-44 */
constexpr unsigned kLineColumn = 38, kLineWidth = 3;           /* positions 39-41 */
constexpr unsigned kNameTypeColumn = 16;                       /* position 17 */
constexpr unsigned kReferenceColumn = 28;                      /* position 29 */
constexpr unsigned kLengthColumn = 29, kLengthWidth = 5;       /* positions 30-34 */

/* One diagnostic of the running compile; nothing outside a run. */
void reportAt(unsigned long number, unsigned column, unsigned width, const char* line,
              const IString& insert1 = IString(), const IString& insert2 = IString(),
              const IString& insert3 = IString(), const IString& insert4 = IString());
/* At the keyword's column (width 1) on its line. */
void reportOnKeyword(unsigned long number, const ND_Keyword* k, const IString& insert1 = IString(),
                     const IString& insert2 = IString());
/* At the parameter's column (width 1) on its line. */
void reportOnParm(unsigned long number, const ND_Parm* p, const IString& insert1 = IString(),
                  const IString& insert2 = IString());

/* The display-size index a keyword applies to: its own index when the file
 * is in a full verify or the keyword is conditioned by a display-size name,
 * else the primary one. */
uint16_t keywordSizeIndex(const ND_File* file, const ND_Keyword* k);
inline bool fullVerify(const ND_File* file) { return file && (file->fileKind[1] & FK1_FULL_VERIFY); }
inline bool sizeDefined(const ND_File* file, int index) {
  return file && index >= 0 && index < 2 && file->dspSizes[index].defined != 0;
}
/* The primary display-size index (0 or 1) and the other one. */
inline int primaryIndex(const ND_File* file) { return file && file->primaryDspsiz == 1 ? 1 : 0; }
inline int otherIndex(const ND_File* file) { return primaryIndex(file) == 0 ? 1 : 0; }
inline bool hasIndara(const ND_File* file) { return file && (file->fileFlagsA & FFA_INDARA); }
/* A rule with a level guard stands back during a full verify of a file whose
 * name-count level exceeds the guard. */
inline bool levelGuardHolds(const ND_File* file, unsigned guard) {
  return fullVerify(file) && file->listLevel > guard;
}

/* A constant, or a field of usage blank, B, I or O. */
inline bool isDisplayable(const ND_Field* f) {
  if (f->constMarks & FMK_CONSTANT) return true;
  switch (f->fieldUse) {
    case ' ': case 'B': case 'I': case 'O': case 0: return true;
    default: return false;
  }
}

/* Rows and columns of the screen area the fields of a record may use on
 * display size `d`: a pull-down's window less its border (three lines, six
 * columns), a window less its message line (unless *NOMSGLIN), else the
 * display. */
struct RecordArea {
  int rows = 0;
  int columns = 0;
  long size() const { return static_cast<long>(rows) * columns; }
};
inline RecordArea recordArea(const ND_File* file, const ND_Record* r, int d) {
  const _wdw_info_& w = r->recWindow[d];
  if (r->recFlagsC & RFC_PULLDOWN) return {w.wdwLines - 3, w.wdwPositions - 6};
  if (r->recFlagsC & RFC_WINDOW) return {(w.wdwFlags & WDW_NO_MSG_LINE) ? w.wdwLines : w.wdwLines - 1, w.wdwPositions};
  return {file->dspSizes[d].rows, file->dspSizes[d].columns};
}

/* Whether a usable SFLSIZ of the subfile-control record names a program
 * field ("&SIZE"): the program sets the size at run time. */
bool sizeInProgramField(ND_Record* record);
/* SFLPAG given and SFLSIZ equal to it on display size `d`: the subfile is
 * one page. Never so for a size the program sets, which the record's
 * figures only stand in for. */
bool pageIsSize(ND_Record* record, int d);

/* "Omitted on the secondary display size": the field is not shown there.
 * The compiler's overlap test reads the same mark. */
inline bool omittedOnSecondary(const ND_Field* f) {
  return f && ((f->compFlags & FCF_NOT_ON_SECONDARY) || (f->dataTypeFlags & FDT_OMITTED_ON_SECONDARY));
}
/* A field with a position of its own for the secondary display size: in a
 * full verify it carries the node of that position, in an interactive check
 * the mark that it has one. */
inline bool hasOwnSecondaryPosition(const ND_File* file, const ND_Field* f) {
  constexpr uint8_t kHasSecondaryLocation = 0x01;
  return fullVerify(file) ? f->altLocation != nullptr : (f->fldFlags & kHasSecondaryLocation) != 0;
}
/* The line a finding on the field's secondary position is reported on: that
 * position's own line in a full verify, the current line otherwise. */
inline const char* secondaryPositionLine(const ND_File* file, const ND_Field* f) {
  return fullVerify(file) && f->altLocation ? f->altLocation->linenum : "";
}
inline void markOmittedOnSecondary(ND_Field* f) {
  if (!f) return;
  f->compFlags |= FCF_NOT_ON_SECONDARY;
  f->dataTypeFlags |= FDT_OMITTED_ON_SECONDARY;
}

/* Rule503 a record at a time, in record order, for a walk that does more
 * with each record: record() for every record, then finish(). */
class RecordBufferCheck {
public:
  explicit RecordBufferCheck(ND_File* file);
  void record(ND_Record* r);
  void finish();

private:
  ND_File* file_;
  bool indara_ = false;
  int records_ = 0;
};

}  // namespace screenrules
#endif
