// The DDS compiler's shared data: the keyword and parameter-value tables of
// every file kind and the scanner state of the statement being read. The
// syntax scanners, the semantic rules and the compiler's own checks share
// these by linking against ddsverify. The scanner state is one run's: the
// members of scanRun, which BeginScanRun makes anew at the start of every
// run.
#pragma once

#include <stdint.h>

#include "forms/formworkspace/nodes.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/win/exports.h"

/* ------------------------------------------------------------------------ */
/* Table entries                                                            */
/* ------------------------------------------------------------------------ */

/* One special parameter value of a keyword ("*PLUS", "RA", "'/'"). The
 * fields mean for a value what they mean for a keyword. A table ends with an
 * entry of zeros; some tables are followed directly, behind their
 * terminator, by further value lists of the same type. */
typedef struct par_table {
  const char* name;
  uint16_t levels;
  uint16_t options;
  uint8_t fieldKinds;
  uint8_t usages;
  uint16_t dataTypes;
  uint16_t token;       /* tokens value; a small value code for command keys and mouse events */
  uint16_t extraFlags;
} par_table;

/* One keyword of a file kind. The tables are sorted by name (byte order)
 * with UNKNOWN last; the entry at index i is the keyword of id first + i. */
typedef struct keyword_table {
  const char* name;           /* upper case, at most 10 characters */
  const par_table* parms;     /* special parameter values, or null */
  uint16_t levels;            /* kwd_levels bits */
  uint16_t token;             /* tokens; a synonym carries the token of its keyword */
  uint16_t options;           /* kwd_options bits */
  int16_t minParms;
  int16_t maxParms;           /* 32767 for UNKNOWN */
  uint8_t fieldKinds;         /* kwd_field_kinds bits */
  uint8_t usages;             /* kwd_usages bits */
  uint16_t dataTypes;         /* kwd_shift_bits (display, printer) or kwd_dbtype_bits */
  uint16_t extraFlags;        /* 1 or 3; not read by any check */
} keyword_table;

/* Bits of `levels`. Display files: */
enum kwd_levels_display {
  LVL_DSP_FILE = 0x0001,
  LVL_DSP_RECORD = 0x0002 | 0x0010 | 0x0020 | 0x0040 | 0x0080 | 0x0100,
  LVL_DSP_FIELD = 0x0004 | 0x0200 | 0x0400 | 0x0800 | 0x1000,
  LVL_DSP_HELP = 0x0008
};
/* Printer files: */
enum kwd_levels_printer { LVL_PRT_FILE = 0x0001, LVL_PRT_RECORD = 0x0002, LVL_PRT_FIELD = 0x0004 };
/* Physical and logical files: */
enum kwd_levels_db {
  LVL_DB_FILE = 0x0001,
  LVL_DB_RECORD = 0x0002,
  LVL_DB_FIELD = 0x0004,
  LVL_DB_KEY = 0x0008,
  LVL_DB_JOIN = 0x0010,
  LVL_DB_SLTOMT = 0x0020
};

/* Bits of `options`. */
enum kwd_options {
  KWO_OPTION_INDICATORS = 0x0001, /* may be conditioned by option indicators (else 7488) */
  KWO_DSPSIZ_CONDITION = 0x0004,  /* may be conditioned by a display-size name (else 7444) */
  KWO_ONCE_PER_NODE = 0x0010      /* physical, logical: at most once on a node (else 7492) */
};

/* Bits of `fieldKinds`. */
enum kwd_field_kinds {
  KFK_NAMED = 0x01,
  KFK_CONSTANT = 0x02,
  KFK_NUMERIC = 0x04,   /* a field with decimal positions */
  KFK_CHARACTER = 0x08
};

/* Bits of `usages`. */
enum kwd_usages {
  KU_INPUT = 0x01,      /* I */
  KU_BLANK = 0x02,      /* blank usage; also accepts O */
  KU_OUTPUT = 0x04,     /* O */
  KU_BOTH = 0x08,       /* B (and blank in physical and logical files) */
  KU_HIDDEN = 0x10,     /* H */
  KU_MESSAGE = 0x20,    /* M */
  KU_PROGRAM = 0x40,    /* P */
  KU_NEITHER = 0x80     /* N (logical files) */
};

/* Bits of `dataTypes` in display and printer files (keyboard shift). */
enum kwd_shift_bits {
  SH_A = 0x0001, SH_N = 0x0002, SH_S = 0x0004, SH_X = 0x0008, SH_Y = 0x0010,
  SH_W = 0x0020, SH_I = 0x0040, SH_F = 0x0080, SH_D = 0x0100, SH_M = 0x0200,
  SH_J = 0x0400, SH_E = 0x0800, SH_O = 0x1000, SH_G = 0x2000, SH_BLANK = 0x4000
};
/* Bits of `dataTypes` in physical and logical files (data type). */
enum kwd_dbtype_bits {
  KT_P = 0x0001, KT_S = 0x0002, KT_B = 0x0004, KT_A = 0x0008, KT_H = 0x0010,
  KT_L = 0x0020, KT_T = 0x0040, KT_F = 0x0080, KT_Z = 0x0100, KT_J = 0x0400,
  KT_E = 0x0800, KT_O = 0x1000, KT_G = 0x2000
};

/* ------------------------------------------------------------------------ */
/* Vocabulary of the scanners                                               */
/* ------------------------------------------------------------------------ */

/* Syntax class the parameter readers give a parameter (8 bits). */
typedef uint8_t ParmType;
enum ParmType_values {
  POS_NUM_PAR = 1,    /* integer with a leading '+' */
  NEG_NUM_PAR = 2,    /* integer with a leading '-' */
  NUM_PAR = 3,        /* unsigned integer */
  POS_DEC_PAR = 4,    /* number with a decimal point or comma and a leading '+' */
  NEG_DEC_PAR = 5,
  DEC_PAR = 6,
  CHAR_PAR = 8,       /* quoted literal */
  DBCS_PAR = 9,       /* quoted literal that begins with double-byte data */
  MIXED_PAR = 10,     /* single-byte data before or after double-byte data */
  HEX_PAR = 11,       /* X'...' */
  BAD_NUM_PAR = 12,   /* number with more than one sign */
  GRAPHIC_PAR = 15,   /* G'...' */
  NAME_PAR = 16       /* a name, a special value, a word */
};

/* Specification level of the statement being scanned (8 bits, `SpecType`). */
typedef uint8_t SpecLevels;
enum SpecLevels_values {
  SPEC_FILE = 0,
  SPEC_RECORD = 1,          /* 1 to 6 */
  SPEC_RECORD_LAST = 6,
  SPEC_FIELD = 7,           /* 7, 8 and 10 to 13 */
  SPEC_FIELD2 = 8,
  SPEC_KEY = 9,
  SPEC_FIELD_FIRST_EXTRA = 10,
  SPEC_FIELD_LAST = 13,
  SPEC_HELP = 14,
  SPEC_JOIN = 15,
  SPEC_SLTOMT = 16,
  SPEC_NONE = 17            /* 17 and higher belong to no node */
};

/* Sign of a number read by the number checks (8 bits). */
typedef uint8_t SignType;
enum SignType_values { SIGN_NONE = 0, SIGN_PLUS = 1, SIGN_MINUS = 2 };

/* Rule of a name check (8 bits): 0 record, 1 field, 2 key field for the
 * name columns; 3 to 14 the parameter name kinds of VerKwdObjName. */
typedef uint8_t NameType;
enum NameType_values {
  NAME_RECORD = 0,
  NAME_FIELD = 1,
  NAME_KEY = 2,
  NAME_LOCAL_PATH = 3,
  NAME_LOCAL_FILE = 4,
  NAME_SHORT_VALUE = 5,
  NAME_LIBRARY = 6,
  NAME_OBJECT = 7,
  NAME_MSGID = 8,
  NAME_MSG_PREFIX = 9,
  NAME_DOCUMENT = 10,
  NAME_HEX4 = 11,
  NAME_LONG = 12,
  NAME_NOT_SPECIAL = 13,
  NAME_SHORT_PREFIXED = 14
};

/* Double-byte data in a source line stands between these two characters. */
#define DDS_SHIFT_OUT ND_SHIFT_OUT
#define DDS_SHIFT_IN ND_SHIFT_IN

/* Where the keyword area of a statement line starts (index 44 = column 45)
 * and where it normally ends (after column 80). */
#define KW_AREA_START 44
#define KW_AREA_END 80
/* Longest keyword statement, in counted characters. */
#define MAX_STATEMENT_CHARS 4956
/* Size of KeywdData. */
#define KEYWD_DATA_SIZE 5000
/* Line-number texts: at most 11 characters and a terminator. */
#define LINENUM_TEXT_SIZE 12

/* The current source record that the source reader hands the scanners:
 * the statement's line-number text, then the line text (index n is column
 * n + 1). */
typedef struct src_rec_info {
  char lineNumber[LINENUM_TEXT_SIZE];
  char* text;
} src_rec_info;

/* One entry of a name hash table (record, field and key-field names). The
   record table holds every record name of the file: enough buckets keep its
   chains short in files of many thousand records. */
typedef struct NameHashEntry {
  struct NameHashEntry* next;
  char* name;
  ND_Field* owner;
  int length; /* of the name, without its NUL */
} NameHashEntry;
#define NAME_HASH_BUCKETS 256
typedef NameHashEntry* NameHashTable[NAME_HASH_BUCKETS];

/* The parameter reader entry: reads the next parameter into KeywdData and
 * gives its position and syntax class. 0 on success, non-zero when the
 * statement was ended by an error. */
typedef int (*GetParmFunction)(int* position, ParmType* type);

#ifdef __cplusplus
class ddsDiagnostics;
extern "C" {
#endif

/* ------------------------------------------------------------------------ */
/* Tables                                                                   */
/* ------------------------------------------------------------------------ */

/* Keyword tables and their sizes (UNKNOWN included). */
#define KEYWORD_COUNT 228      /* tokens 1 to 228 */
#define TF_KEYWORD_COUNT 57    /* tokens 507 to 563 */
#define PF_KEYWORD_COUNT 37    /* tokens 378 to 414 */
#define LF_KEYWORD_COUNT 46    /* tokens 457 to 502 */
PLAT_EXPORT extern const keyword_table keyword[KEYWORD_COUNT];
PLAT_EXPORT extern const keyword_table TF_keyword[TF_KEYWORD_COUNT];
PLAT_EXPORT extern const keyword_table PF_keyword[PF_KEYWORD_COUNT];
PLAT_TEST_EXPORT extern const keyword_table LF_keyword[LF_KEYWORD_COUNT];

/* The entry returned for an unknown keyword name: its name points to
 * UnknownKwName, its other fields are those of the display UNKNOWN. */
PLAT_EXPORT extern keyword_table UnknownKwEntry;
PLAT_TEST_EXPORT extern char UnknownKwName[60];

/* Display sizes 24 x 80 and 27 x 132: RCSize of formworkspace.h. */

/* The field-name table of the uniqueness check. */
PLAT_EXPORT extern NameHashTable FldHashTab;

/* The keyword entry of a token of any file kind, or null when the token is
 * no keyword. */
PLAT_EXPORT const keyword_table* KeywordEntryOfToken(unsigned token);
/* The entry of value `token` in a value table (ended by a null name), or
 * null. */
const par_table* ValueEntryOfToken(const par_table* table, int token);
/* The name of value `valueToken` in the value table of keyword
 * `keywordToken`, or null when the keyword has no such value. */
const char* KeywordValueName(unsigned keywordToken, int valueToken);

/* The keyword table of a file kind and its entry count; null for a kind
 * without a table. */
const keyword_table* KeywordTableOfKind(DDS_TYPES kind, int* count);
/* Which entry of its kind's keyword table a keyword was found by, 1 + its
 * place (ND_Keyword::nameEntry), so that a synonym (ROLLUP for PAGEDOWN) is
 * written back as it was; 0 for an entry of no table. */
PLAT_EXPORT uint8_t KeywordNameEntry(const keyword_table* entry);
/* The entry that KeywordNameEntry gave `nameEntry` for, when it still names
 * the keyword of `token`; null otherwise. */
const keyword_table* KeywordEntryByName(unsigned token, uint8_t nameEntry);

/* The parameter-value tables that a parameter handler reaches by name or
 * through the lists that follow them (see the table file for the order). */
PLAT_EXPORT extern const par_table mapval_par[], date_par[], datfmt_par[], datsep_par[], timfmt_par[],
    timsep_par[], auto_par[], check_par[], chginpdft_par[], clrl_par[], slno_par[],
    msgid_par[], color_par[], comp_par[], dspatr_par[], eraseinp_par[], fltpcn_par[],
    hlpara_par[], mdtoff_par[], sflend_par[], sflrcdnbr_par[], unlock_par[], print_par[],
    reffld_par[], window_par[], wdwborder_par[], chcavail_par[], entfldatr_par[],
    pulldown_par[], mnubar_par[], choice_par[], mltchcfld_par[], moubtn_par[],
    pshbtnchc_par[], pshbtnfld_par[], rtncsrloc_par[], sflmltchc_par[], sflsngchc_par[],
    sngchcfld_par[], wdwtitle_par[], hlpshelf_par[];
PLAT_TEST_EXPORT extern const par_table TF_mapval_par[], TF_datfmt_par[], TF_datsep_par[], TF_timfmt_par[],
    TF_timsep_par[], TF_barcode_par[], TF_color_par[], TF_date_par[], TF_dfnlin_par[],
    TF_drawer_par[], TF_font_par[], TF_fltpcn_par[], TF_prtqlty_par[], TF_reffld_par[],
    TF_box_par[], TF_line_par[];
PLAT_TEST_EXPORT extern const par_table PF_check_par[], PF_datfmt_par[], PF_datsep_par[], PF_dft_par[],
    PF_unique_par[], PF_comp_par[], PF_fltpcn_par[], PF_refshift_par[], PF_reffld_par[],
    PF_timfmt_par[], PF_timsep_par[];
PLAT_EXPORT extern const par_table LF_check_par[], LF_comp_par[], LF_unique_par[], LF_datfmt_par[],
    LF_datsep_par[], LF_fltpcn_par[], LF_jdupseq_par[], LF_refshift_par[], LF_timfmt_par[],
    LF_timsep_par[];

/* The value list that follows `table` behind its terminator: n = 1 gives the
 * first list after the table, n = 2 the next one. Only for the tables that
 * have such lists (msgid_par, wdwborder_par, chcavail_par, entfldatr_par,
 * mltchcfld_par, pshbtnfld_par, sngchcfld_par, wdwtitle_par). */
PLAT_EXPORT const par_table* ParListAfter(const par_table* table, int n);

/* ------------------------------------------------------------------------ */
/* Scanner state                                                            */
/* ------------------------------------------------------------------------ */

/* The parameter readers a run starts with (defined in scancore.cpp). */
PLAT_TEST_EXPORT int GetParm(int* position, ParmType* type);
PLAT_TEST_EXPORT int GetSBCSParameter(int* position, ParmType* type);

/* The length of a text; that of the current line measured once a line. */
int SourceTextLength(const char* text);

#ifdef __cplusplus
}

/* The scanner state of one run: the scanners, the rules and the compiler's
 * own checks read and write it as members of scanRun. Every member has the
 * value a run starts from, so the object is ready before any constructor of
 * the process runs; BeginScanRun puts a new object in its place at the start
 * of a run, and does so with the scanner core's private state. */
struct ScanRunState {
  char KeywdData[KEYWD_DATA_SIZE] = {};          /* keyword name or parameter just read */
  int LenKeywdData = 0;
  int ParCnt = 0;                                /* parameters counted for the keyword */
  int ParmPos = 0;                               /* position of the parameter in error or last read */
  ParmType ParType = 0;                          /* syntax class of the last parameter */
  int OpenBracePresent = 0;                      /* the keyword has a parameter list */
  int EndOfStatement = 0;                        /* the statement was ended early */
  int ErrInKwParm = 0;                           /* a parameter of the keyword is in error */
  int Pass1 = 0;                                 /* 1 while nodes are built, 0 on a recheck */
  SpecLevels SpecType = 0;                       /* level of the statement being scanned */
  int PlusForced = 0;                            /* the reader wrote a '+' into a nested list */
  int ChrInStatementCnt = 0;                     /* characters counted in the statement */
  int PosLastChrInStatment = 0;                  /* position of the 4,957th character */
  char LineNumLastChrInStatement[LINENUM_TEXT_SIZE] = {};
  int ChrFolwAposPos = 0;                        /* characters after a closing apostrophe; 0 none */
  char LNumChrFolwAposPos[LINENUM_TEXT_SIZE] = {};
  int DelimeterPos = -1;                         /* index of the '/' of a qualified name, -1 none */
  int FileNamePos = 0;                           /* where the name after the '/' begins */
  char FileNameLineNum[LINENUM_TEXT_SIZE] = {};
  char LineNum[LINENUM_TEXT_SIZE] = {};          /* line of the current keyword or parameter */
  src_rec_info* SrcPtr = nullptr;                /* the current source record */
  char* TmpSrcRec = nullptr;                     /* its text; index n is column n + 1 */
  int16_t SrIdx = 0;                             /* next character of TmpSrcRec to read */
  /* The length of the text LineLengthText (TmpSrcRec when it was measured),
   * measured once a line (or known by the reader when it kept the line or
   * looked at it ahead). A refill of the reader's line buffers that may
   * change it, and a write that lengthens the line, set LineLengthText to
   * null, so that the pointer alone says the length is valid. */
  const char* LineLengthText = nullptr;
  int LineLengthValue = 0;
  GetParmFunction GetParameter = GetParm;        /* GetParm during a run */
  /* The parameter reader behind GetParm: GetDBCSParameter for a source with
   * double-byte data, else GetSBCSParameter. The run driver chooses it. */
  GetParmFunction ParmReader = GetSBCSParameter;

  ND_File* FilePtrDfsn = nullptr;                /* the file being built */
  ND_Record* CurRecPtr = nullptr;
  ND_Field* CurFldPtr = nullptr;
  ND_Key* CurKeyPtr = nullptr;
  ND_Help* CurHelpPtr = nullptr;
  ND_Join* CurJoinPtr = nullptr;
  ND_Sltomt* CurSOPtr = nullptr;
  ND_Keyword* CurKeywd = nullptr;                /* the keyword being built */
  ND_Ind* CurIndPtr = nullptr;                   /* option indicators of the statement */
  int fIndsAssigned = 0;                         /* CurIndPtr already given to a keyword */
  ND_Keyword** CurStatKwList = nullptr;          /* where the next keyword of the statement goes */
  ND_Comment* CurCmt = nullptr;                  /* comments read since the last node */
  ND_Comment** CurCmtChain = &CurCmt;            /* where the next comment is appended */
  int JFILE_Specified = 0;

  /* Nodes the semantic rules are applied to; set by relcheck. */
  ND_File* Gsem_FilePtr = nullptr;
  ND_Record* Gsem_RecdPtr = nullptr;
  ND_Join* Gsem_JoinPtr = nullptr;
  ND_Field* Gsem_FldPtr = nullptr;
  ND_Keyword* Gsem_KwdPtr = nullptr;
  ND_Parm* Gsem_ParmPtr = nullptr;
  ND_Help* Gsem_HlpPtr = nullptr;
  ND_Key* Gsem_KeyPtr = nullptr;
  ND_Sltomt* Gsem_SOPtr = nullptr;

  /* Written and read only by the display-file semantic rules. */
  int InterSemChk = 0;

  /* Kept for the libraries that take their addresses. */
  int int_action = 0;
  int NotPellixPhyFileKwd = 0;
  int KwDropErrIssued = 0;
  int dbcs = 0;
  int Tmp = 0;
};

/* The scanner state of the current run. */
PLAT_EXPORT extern ScanRunState scanRun;

/* Starts a run's scanner state afresh (see ScanRunState). */
extern "C" void BeginScanRun(void);

/* The length of a text, the current line's taken from its measure when that
 * is still valid (every character test of the scanners asks it). */
inline int CurrentTextLength(const char* text) {
  if (text && text == scanRun.LineLengthText) return scanRun.LineLengthValue;
  return SourceTextLength(text);
}
#endif
