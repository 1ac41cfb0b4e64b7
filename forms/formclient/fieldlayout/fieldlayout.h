// fieldlayout: the designer's field layout routines. They place, verify,
// chain and move the fields of display and printer records over the node
// records (nodes.h), for the design pages, the paste of fields and the
// design model. Plain C entries: they take node records, return small codes
// and never throw; what they tell the user goes through the layout message
// box (FldLayoutMessage).
//
// Display sizes are indexes: 0 is 24 x 80, 1 is 27 x 132 (RCSize); 99 stands
// for every size. Rows and columns count from 1.
#pragma once

#include <stdint.h>

#include "forms/formmodel/formmodel.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/win/exports.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------ */
/* The design page's records that the routines read                         */
/* ------------------------------------------------------------------------ */

/* Node types of the layout records: a drawn text piece, a record on a line,
 * a line. */
#define NT_TEXT 22
#define NT_LINEREC 23
#define NT_LINE 24

/* Bits of ND_Line::lineFlags. */
enum line_flag_bits {
  LNF_CURRENT = 0x0001,      /* the line holds output of the current record */
  LNF_SKIPPED_TO = 0x0002,   /* a line added by a skip to a line number */
  LNF_SPACED_OVER = 0x0004,  /* a line a record only spaces over */
  LNF_ITEMWISE = 0x0008,     /* a line drawn item by item */
  LNF_NEW_PAGE = 0x0040,     /* the line starts a new page */
  LNF_PRINT_OVER = 0x0080    /* the line prints over the one before */
};

struct ND_Text;
struct ND_LineRec;

/* One layout line of a design page: a screen row, or a printed line in the
 * order the records print. `next` and `prev` chain the lines. */
typedef struct ND_Line {
  ND_HEADER(struct ND_Line);
  struct ND_LineRec* firstRecordItem;  /* the records with something on the line */
  struct ND_LineRec* lastRecordItem;
  struct ND_Text* firstText;  /* the drawn pieces on the line, by column */
  struct ND_Text* lastText;
  int16_t page;               /* from 1 */
  int16_t lineInPage;         /* the line of the printed page (the screen row) */
  int16_t lineNumber;         /* absolute line number, from 1: the page row */
  uint16_t lineFlags;         /* line_flag_bits */
} ND_Line;

/* One record on one line (node type NT_LINEREC): its first and last drawn
 * piece there, and the spacing keyword that leads the record from the line
 * to its next one (null for none). */
typedef struct ND_LineRec {
  ND_HEADER(struct ND_LineRec);
  ND_Record* record;
  struct ND_Text* lastText;
  struct ND_Text* firstText;
  ND_Keyword* spacing;
  uint8_t mark;
} ND_LineRec;

/* Bits of ND_Text::textState. */
enum text_state_bits { TXS_VFY_SKIP = 0x04 };

/* A drawn piece of a field's text on a line (node type NT_TEXT); `next` and
 * `prev` chain the pieces of the line, `nextPart` and `prevPart` the
 * pieces of the same field text (a continued-entry field's rows). */
typedef struct ND_Text {
  ND_HEADER(struct ND_Text);
  struct ND_Text* nextPart;
  struct ND_Text* prevPart;
  ND_Line* line;
  ND_Fldtext* fldText;       /* the text drawn, whose owner is the field */
  ND_Field* field;           /* the field drawn (a field without texts has no fldText) */
  int32_t color;             /* colour code under the indicator set in use */
  uint16_t attributes;       /* display attributes under that set */
  int16_t column;
  int16_t length;            /* the row's width: CNTFLD's, else the field's length */
  uint8_t textState;          /* text_state_bits */
} ND_Text;

/* ------------------------------------------------------------------------ */
/* Messages                                                                 */
/* ------------------------------------------------------------------------ */

/* Answer of a message box that means yes. */
#define FL_ANSWER_YES 6
/* Style of an error message of the position checks. */
#define FL_STYLE_ERROR 0x00A00020UL
/* Option word of a question. */
#define FL_STYLE_QUESTION 1UL

/* Message numbers of the layout routines. */
enum fl_message_ids {
  FLMSG_POS_OUTSIDE = 24015,       /* %1 name, %2 rows, %3 columns */
  FLMSG_PASTE_NO_MEMORY = 24021,
  FLMSG_ABOVE_SLNO = 24022,        /* %1 SLNO, %2 rows, %3 columns */
  FLMSG_ROW1_COL1 = 24027,         /* question: keep the field at row 1, column 1 */
  FLMSG_OVERLAP = 24028,           /* %1 row, %2 column, %3 other field, %4 "RxC" */
  FLMSG_ORDER_CHANGES = 24029,     /* %1 row, %2 column */
  FLMSG_STRIP_KEYWORDS = 24222,    /* question: remove the keywords that no longer apply */
  FLMSG_REMOVE_KEYWORDS = 24222,   /* question */
  FLMSG_PASTE_KIND = 24226,        /* %1 kind, %2 file kind, %3 field */
  FLMSG_PASTE_REFERENCE = 24104,   /* %1 field: its database reference is dropped */
  FLMSG_PASTE_RECORD = 24227,      /* %1 kind, %2 record kind, %3 field */
  FLMSG_PASTE_USAGE = 24228,       /* %1 usage, %2 file kind, %3 field */
  FLMSG_HELP_ABOVE_SLNO = 24233,
  FLMSG_ON_WINDOW_BORDER = 24292,  /* %1 name, %2 rows, %3 columns */
  FLMSG_SIZE_WARNING = 24294,      /* %1 name, %2 rows, %3 columns */
  FLMSG_WDW_FIELDS_OUTSIDE = 24295,
  FLMSG_WDW_FIELDS_WARNING = 24296,
  FLMSG_WDW_OUTSIDE = 24299,       /* %1 rows, %2 columns */
  FLMSG_WDW_AT_ORIGIN = 24300,     /* question */
  FLMSG_PASTE_NO_LINE = 24375,
  FLMSG_PRTF_NO_LINE = 24500,      /* %1 field */
  FLMSG_PASTE_FILE_KINDS = 24510,  /* %1 source kind, %2 target kind */
  FLMSG_PASTE_HIDDEN_AT_CURSOR = 24511,
  FLMSG_PASTE_JOIN = 24512,
  FLMSG_PRTF_COLUMN_255 = 24517,
  FLMSG_DBCS_LENGTH = 24932
};

/* Shows message `id` with `count` substitution texts and gives the user's
 * answer (FL_ANSWER_YES for yes). */
typedef int (*FldLayoutMessageBox)(unsigned long id, unsigned long style, unsigned count,
                                   const char* const* texts);
/* Installs the message box of the layout routines (null: the designer's
 * message line, which answers no); gives the one installed before. */
PLAT_TEST_EXPORT FldLayoutMessageBox SetFldLayoutMessageBox(FldLayoutMessageBox box);

/* ------------------------------------------------------------------------ */
/* Field information record and dimensions                                  */
/* ------------------------------------------------------------------------ */

struct DBFLDINFO;

/* Bits of _FIELDDATA::flags1. */
enum fielddata_flags1 {
  FDF1_CONSTANT_NAME = 0x02,  /* a constant's name is its first characters */
  FDF1_HAS_REFERENCE = 0x10,
  FDF1_SOURCE_REFERENCE = 0x20,
  FDF1_HAS_EDIT_CODE = 0x80
};

/* Choice options (_FIELDDATA::choiceFlags). */
enum fielddata_choice {
  FDC_RSTCSR = 0x0001, FDC_NORSTCSR = 0x0002, FDC_SLTIND = 0x0004, FDC_NOSLTIND = 0x0008,
  FDC_AUTOSLT = 0x0010, FDC_NOAUTOSLT = 0x0020, FDC_AUTOSLTENH = 0x0040, FDC_AUTOENT = 0x0080,
  FDC_NOAUTOENT = 0x0100, FDC_AUTOENTNN = 0x0200, FDC_DATE_FLAG = 0x0400
};

/* The flat working copy of one field that a design page edits. */
typedef struct _FIELDDATA {
  PMINFO* context;
  unsigned short* sizeOut;
  char* constant;
  ND_Field* field;
  ND_Field* previous;
  void* page1;
  void* page2;
  ND_Record* record;
  ND_File* file;
  void* messages;
  void* context2;
  ND_Line* line;
  void* page3;
  struct DBFLDINFO* dbInfo;
  char* sample;
  void* page4;
  void* page5;
  void* page6;
  void* user1;
  void* user2;
  char kind;
  short length;
  short decimals;
  short width;
  uint32_t page7;
  uint32_t attributes;
  short attributes2;
  char usage;
  char dataType;
  char msgFile[11];
  char msgLibrary[11];
  char msgId[8];
  char name[11];
  char description[51];
  uint8_t flags1;
  uint8_t flags2;
  uint16_t choiceFlags;
  _ROWCOL position[2];
  uint32_t positionFlags[2];
  char editCode;
  char editModifier;
  char editWord[257];
  char editMask[261];
  short textIndex;
  short choiceKind;
  uint32_t page8;
  ND_Keyword* choiceKeywords;
  void* replaceList;
  short numCol;
  short numRow;
  short gutter;
  short spare;
} _FIELDDATA;

PLAT_TEST_EXPORT void IntFldInfo(ND_Field* fld, _FIELDDATA* fd, PMINFO* pm, struct DBFLDINFO* db, void* user1,
                                 void* user2, ND_Record* rec, ND_Line* line, unsigned short* sizeOut, char* sample);
PLAT_TEST_EXPORT void QryFldInfo(ND_Field* fld, _FIELDDATA* fd);
/* 1 when the record places its fields by relative spacing (SPACEA, SPACEB,
 * SKIPA or SKIPB, or its first field has a relative row), else 0. */
PLAT_EXPORT int QryRecRel(ND_Record* rec);
PLAT_EXPORT void QryChcDtlPrms(_FIELDDATA* fd, ND_Field* fld);
/* 1 for a continued-entry field (CNTFLD): `*len` becomes the width and
 * `*rows` the rows it takes; else 0 with one row. */
PLAT_TEST_EXPORT int QryFldDspVal(ND_Field* fld, unsigned short* len, unsigned short* rows);
PLAT_TEST_EXPORT short CalcCntFldDim(unsigned short len, unsigned short width, short* rows, short* outWidth);
PLAT_TEST_EXPORT void CalcChcFldDim(ND_Record* rec, ND_Keyword* kwds, int skipMarked, short* rows, short* width);
PLAT_TEST_EXPORT short ChcTxtStrGetLen(const char* text);
PLAT_EXPORT unsigned short GetVldFldLen(FldTypes kind, unsigned short len, PMINFO* pm, ND_Field* fld);

/* ------------------------------------------------------------------------ */
/* Position verification                                                    */
/* ------------------------------------------------------------------------ */

/* Results of VfyFldPos. */
enum vfy_fld_pos_rc {
  VFP_OK = 0,
  VFP_ABOVE_SLNO = 1,
  VFP_WINDOW_BORDER = 2,
  VFP_WINDOW_WARNING = 3,   /* warning */
  VFP_OUTSIDE = 4,
  VFP_SIZE_WARNING = 5,     /* warning */
  VFP_ROW1_COL1 = 6,
  VFP_OVERLAP = 7,
  VFP_ORDER = 9
};

/* Checks a proposed position (`pos`: one per display size) of `node` (a
 * field, a drawn text piece, or null for a field not yet made) in `rec`.
 * `rows` 0 takes rows and length from the field's CNTFLD. `allSizes` checks
 * every size the file uses, `dsz` first. `scope` 1: called by the design
 * page, which passes `line`; VFP_PLACE_ONLY: only whether something may
 * start there (the start line, the window's border, the display's edges),
 * neither overlaps nor the reading order looked at or announced. The
 * caller's positions are never changed. */
enum { VFP_PLACE_ONLY = 2 };
PLAT_EXPORT short VfyFldPos(ND_Line* line, ND_Record* rec, void* node, _ROWCOL* pos, unsigned short len,
                            unsigned short rows, int continued, unsigned short dsz, int allSizes, unsigned short scope);
PLAT_EXPORT short VfyFldBdyPos(_ROWCOL pos, _ROWCOL limit, unsigned short dsz, unsigned short len, unsigned short rows,
                               int continued);
PLAT_EXPORT short VfyWdwErrPos(_ROWCOL pos, _wdw_info_* wdw);
PLAT_EXPORT short VfyWdwWrnPos(_ROWCOL pos, _wdw_info_* wdw, unsigned short len, unsigned short rows);
PLAT_EXPORT short VfyFldSLNOPos(unsigned short slno, unsigned short row);
PLAT_TEST_EXPORT short VfyFldLin(ND_Line* line, ND_Field* fld, short row);
PLAT_EXPORT void SkipFld(void* node, unsigned short skip);
PLAT_EXPORT ND_Line* SkpNLins(ND_Line* line, short n);

/* ------------------------------------------------------------------------ */
/* Placement and relative columns                                           */
/* ------------------------------------------------------------------------ */

PLAT_TEST_EXPORT void SetFldPos(ND_File* file, ND_Record* rec, ND_Field* fld, _ROWCOL* pos, char kind);
PLAT_TEST_EXPORT void SetFldRC(ND_File* file, ND_Record* rec, ND_Field* fld, ND_Field* prev, _ROWCOL* pos,
                               unsigned short dsz, char kind);
PLAT_EXPORT void SetRelColType(ND_Field* fld, ND_Field* prev, unsigned short from, unsigned short to);
PLAT_TEST_EXPORT short QryRelColFromAbs(short col, ND_Field* ref, unsigned short dsz);
PLAT_TEST_EXPORT short QryAbsColFromRel(short rel, ND_Field* ref, unsigned short dsz);
/* A printer field whose column was read as "+n" keeps n as its column (and
 * no relative column of its own) until it is placed again: QryPrtRelGap
 * tells such a field, QryPrtRelPrev gives the field the gap is counted
 * behind (the nearest earlier live field that prints with a column), and
 * QryPrtAbsCol the print position the field starts at (its own column for
 * any other field). */
PLAT_EXPORT int QryPrtRelGap(ND_Field* fld);
PLAT_EXPORT ND_Field* QryPrtRelPrev(ND_Field* fld);
PLAT_EXPORT short QryPrtAbsCol(ND_Field* fld);
/* The gap a printer field starting at print position `column` leaves behind
 * the field before it (QryPrtRelPrev; none: from position 0), negative when
 * it would start inside or before that field. */
PLAT_EXPORT short QryPrtGapBefore(ND_Field* fld, short column);
PLAT_TEST_EXPORT void QryFldRC(ND_File* file, void* node, unsigned short dsz, _ROWCOL* start, _ROWCOL* end);
PLAT_EXPORT short QryFldAllRC(ND_File* file, void* node, _ROWCOL* pos);
PLAT_EXPORT void QryDftFldPos(ND_File* file, ND_Record* rec, ND_Field* fld, unsigned short dsz, short dftRow,
                                   _ROWCOL* pos, short sameRow, short block);

/* ------------------------------------------------------------------------ */
/* Field chains and display order                                           */
/* ------------------------------------------------------------------------ */

/* The record's display order: recDisplayFirst, then fieldDisplayNext (and
 * fieldPrevious back), sorted by row and column of the file's default size.
 * A record read from source has none yet; the routines build it on first
 * use. */
PLAT_TEST_EXPORT void ChnFld(ND_File* file, ND_Record* rec, ND_Field* fld);
PLAT_EXPORT void DeChnFld(ND_Record* rec, ND_Field* fld);
PLAT_TEST_EXPORT void LinkFld(ND_File* file, ND_Record* rec, ND_Field* fld, ND_Field* after);
PLAT_TEST_EXPORT void DeLinkFld(ND_Field* fld);
PLAT_TEST_EXPORT ND_Field* SrtFstfldDisplay(ND_Record* rec, int displayOrder, int copyOrder);
PLAT_TEST_EXPORT ND_Field* SrtNxtfldDisplay(ND_Field* fld, int displayOrder, int copyOrder);

/* ------------------------------------------------------------------------ */
/* Window size and window moves                                             */
/* ------------------------------------------------------------------------ */

PLAT_TEST_EXPORT void CalcMinWdwSiz(ND_File* file, ND_Record* rec, _wdw_info_* wdw, unsigned short dsz);
/* Whether the record's fields can move into a window of size dsz as one
 * block (their places to each other kept): 0 they can; 1 they cannot, and
 * message 24295 was shown. CalcMinWdwSiz moves no field then. */
PLAT_TEST_EXPORT short VfyMinWdwSiz(ND_File* file, ND_Record* rec, _wdw_info_* wdw, unsigned short dsz);
/* The window a record becomes on size dsz: the smallest place and size
 * that hold its fields (CalcMinWdwSiz), off the display's first line and
 * position, with the fields' places made places inside the window (the
 * record's and, for a subfile control record, its subfile's). 0 made; 1 the
 * fields cannot fit (VfyMinWdwSiz): nothing was changed. */
PLAT_TEST_EXPORT short CalcNewWdw(ND_File* file, ND_Record* rec, _wdw_info_* wdw, unsigned short dsz);
/* The cell a window's positions count from on the display: line r,
 * position c of the window stand at (row + r, col + c). row is the start
 * line (the top border), col the attribute column after the left border,
 * so position 1 is the first cell inside the border. */
PLAT_EXPORT void QryWdwFstCell(const _wdw_info_* wdw, short* row, short* col);
/* Moves the displayable fields of the record (and of its subfile, for a
 * subfile control record) by (dRow, dCol) on size dsz, each with its move
 * announced; a place of the other size that follows this size's goes with
 * it. A window made or given up keeps its fields where the display shows
 * them. */
PLAT_TEST_EXPORT void MovWdwFlds(ND_Record* rec, unsigned short dsz, short dRow, short dCol);
PLAT_TEST_EXPORT short VfyWdwPos(ND_Record* rec, int allSizes, unsigned short dsz, _wdw_info_* wdw, short* dTop,
                                 short* dLeft, short* dLines, short* dWidth);
PLAT_TEST_EXPORT short VfyWdwFldPos(ND_Record* rec, int allSizes, unsigned short dsz, _wdw_info_* oldWdw,
                                    _wdw_info_* newWdw, short* dTop, short* dLeft, short* dLines, short* dWidth);
/* A move or resize of a window record's own window in size dsz (99: every
 * size the file uses): the box by VfyWdwPos, then what it holds by
 * VfyWdwFldPos, each message shown. 0 or a warning code: the move may be
 * made; 1, 2 (declined) or 4: it must not. */
PLAT_EXPORT short VfyWdwMove(ND_Record* rec, unsigned short dsz, short dTop, short dLeft, short dLines,
                                  short dWidth);
/* 1 when VfyWdwMove's result refuses the move. */
PLAT_EXPORT int WdwMoveRefused(short result);

/* ------------------------------------------------------------------------ */
/* Field texts                                                              */
/* ------------------------------------------------------------------------ */

PLAT_EXPORT unsigned short UpdFldTextChain(ND_File* file, ND_Field* fld);
/* Appends new samples made from the field until its chain holds `count`;
 * gives how many it holds then. */
PLAT_EXPORT int FillFldTextChain(ND_File* file, ND_Field* fld, int count);
/* The field's chain of samples, made (and edited) when it has none; null
 * when it cannot be made. */
PLAT_EXPORT ND_Fldtext* CrtFldTextChain(ND_File* file, ND_Field* fld);
PLAT_EXPORT int ChgTxtData(ND_Fldtext* text, const char* data);
/* The flag of a field text that holds the user's own sample. */
constexpr uint8_t kFieldTextUserSample = 0x01;
/* Takes the field text's text as the user's own sample of the field (kept
 * when the chain is made again, saved with the design); 0 when the text
 * holds a character the field does not accept. */
PLAT_EXPORT int ModifyUserSample(ND_File* file, ND_Field* fld, ND_Fldtext* text);
/* Marks as the user's own sample each text of the field that differs (in
 * any case) from the field's default sample, and unmarks the others;
 * nothing for a field whose samples are padded with blanks. */
PLAT_EXPORT void QryUserSam(ND_File* file, ND_Field* fld);
/* The characters the field's default sample is made of ("9" numeric, "0"
 * hexadecimal, "X" otherwise): the first pads a typed sample. */
PLAT_EXPORT const char* QryPadSampleChr(ND_Field* fld);
PLAT_TEST_EXPORT ND_Text* SetStxFldTxt(ND_Text* piece, ND_Field* fld);
/* Converts the field's samples to their double-byte form (toDouble 1) or
 * back to single-byte (0), leaving samples already in that form alone; the
 * display length follows the first sample. */
PLAT_EXPORT void ChgIGCText(ND_File* file, ND_Field* fld, int toDouble);

/* ------------------------------------------------------------------------ */
/* Paste placement check                                                    */
/* ------------------------------------------------------------------------ */

/* The clipboard items are the entries of the designer clipboard
 * (ND_NodeList, each holding a field copy in nlField); the chain ends at the
 * first entry without a field. */
PLAT_TEST_EXPORT void QryClpOrigin(unsigned short mode, ND_NodeList* first, unsigned short srcSize, _ROWCOL* origin);
/* The paste mode of a source and target file kind (0: not allowed). */
unsigned short QryPasteMode(unsigned short sourceKind, unsigned short targetKind);
/* Whether the clipboard's fields may be pasted into `rec`, moved by dRow,
 * dCol: `atCursor` 1 when they go onto a printer page's layout line (line
 * mode), `rowMode` non-zero when they were copied from a relative printer
 * record. */
PLAT_TEST_EXPORT short VfyPasteFlds(ND_Record* rec, ND_NodeList* first, ND_Line* line, short* dRow, short* dCol,
                                    unsigned short count, unsigned short dsz, short atCursor, ND_File* srcFile,
                                    unsigned short srcSize, ND_Field* anchor, int rowMode);
PLAT_TEST_EXPORT void ClrFldRows(ND_Field* fld);
/* The paste answers that VfyPasteFlds prepared, one per pasted field (1:
 * the field has IGCANKCNV): LinkFld takes the next one, UpdFldTextChain
 * reads the one taken last; Resetsfd clears them. */
PLAT_EXPORT void Resetsfd(void);

/* Places copies of the clipboard's fields into `rec` of the open design:
 * checked by VfyPasteFlds first, moved as a block to `row`, `col` (both
 * non-zero; otherwise where the paste mode puts them), carried over to the
 * open file's kind (data types, usages, keywords), named uniquely, linked
 * behind `after` (null: at the end) and announced. `line` (printer design
 * pages) selects line mode. Gives a chain of list entries in the file's
 * space, one per pasted field (the caller frees it with LL_Dlt), or null. */
PLAT_EXPORT ND_NodeList* PasteFlds(ND_Line* line, ND_Record* rec, ND_ClipBoard* clipboard, unsigned short row,
                                   unsigned short col, unsigned short dsz, ND_Field* after);

/* The text in its single-byte form: the double-byte characters between
 * shifts given back as the single-byte ones they stand for; the text as it
 * is without the conversion library. `output` holds the text's length. */
PLAT_EXPORT void DBTextToSB(const char* text, char* output);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#include <string>
#include <vector>

/* A selection field's choices as they are laid out in its rectangle: the
 * choice keywords (CHOICE, PSHBTNCHC for push buttons) in choice-number
 * order, each in its cell of the columns and rows (from 0), with the text it
 * shows (quotes, mnemonic markers and trailing blanks taken off; a field
 * named by "&" stands as its name, cut to the field's length). */
struct ChoiceCell {
  int number = 0;
  int row = 0, column = 0;
  std::string text;
};
struct ChoiceFieldLayout {
  unsigned kind = 0;  /* the selection keyword's token, 0 for none */
  int columns = 1, rows = 0, gutter = 3;
  int cellWidth = 1;  /* the width of one column of choices */
  int digits = 1;     /* the digits of the largest choice number */
  int lines = 0;      /* lines taken, the gaps of spaced choices counted */
  std::vector<ChoiceCell> choices;
};
/* The layout CalcChcFldDim measures; `skipMarked` as there. */
PLAT_EXPORT ChoiceFieldLayout choiceFieldLayout(ND_Record* rec, ND_Keyword* kwds, int skipMarked);
#endif
