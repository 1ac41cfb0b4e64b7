// The design workspace: the node store that holds the records of one design
// (a node space), the chain operations over those records and the queries of
// records that the DDS compiler and the design model share.
//
// Memory: every block and node record comes zero-filled from the node space
// of its file, or from the process heap when the file has no node space. A
// request that cannot be met gives null (or a non-zero code) and never ends
// the process; the node space records the reason in `lastError`.
#pragma once

#include "forms/formworkspace/nodes.h"
#include "platform/win/exports.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Reasons the node store gives for a refused request. */
enum nd_store_rc {
  ND_RC_OK = 0,
  ND_RC_NO_MEMORY = 1,   /* the system refused the memory */
  ND_RC_SPACE_FULL = 2,  /* the node space has no room for the request */
  ND_RC_BAD_REQUEST = 3  /* unknown node type, unknown block, missing argument */
};

/* The node space of one design. */
typedef struct ND_WrkSpc {
  ND_File* file;           /* the file node created with the space */
  uint32_t capacity;       /* bytes the space may hold: twice the size asked for */
  uint32_t used;           /* bytes held by its blocks, block headers included */
  uint32_t lastError;      /* nd_store_rc of the last refused request */
  uint16_t requestResult;  /* result of the running request (GetRequestResult) */
  uint8_t abortFlag;       /* non-zero asks a running compile to stop */
  uint8_t reserved;
  void* blocks;            /* the store's own bookkeeping */
} ND_WrkSpc;

/* Node spaces. `SP_Crt` empties both buffers, creates a space of `size`
 * bytes with its file node and makes it the current workspace; it returns
 * the file node, or null with `*returnCode` set to a non-zero nd_store_rc.
 * `window` is the owner window of the request (unused here). */
PLAT_EXPORT ND_File* SP_Crt(unsigned long size, unsigned long* returnCode, char* buffer1, char* buffer2,
                            int, int, void* window);
PLAT_EXPORT void SP_Fre(ND_File* file);
/* A number that tells the file's space from every other space made in this
 * process, also from a later one at the same address; 0 for a file with no
 * live space (a freed one). */
PLAT_EXPORT unsigned long long SP_Serial(const ND_File* file);
PLAT_EXPORT ND_WrkSpc* QryCurWrkSpc(void);
PLAT_TEST_EXPORT void WSAbortProcess(ND_File* file);
PLAT_TEST_EXPORT unsigned short GetRequestResult(ND_File* file);

/* File node set-up. */
PLAT_EXPORT int InitFileNd(ND_File* file, char* name, char* system, char* host, unsigned char listLevel,
                           int dbcsA, int dbcsB, int dbcsC);
PLAT_EXPORT void SetFileType(ND_File* file, src_typ type);

/* Blocks and node records. */
PLAT_EXPORT void* ND_Crt(ND_File* file, unsigned short size);
PLAT_EXPORT void* ND_Add(ND_File* file, void* after, unsigned short nodeType);
PLAT_EXPORT void ND_Rmv(ND_File* file, void* node, void* previous);
PLAT_EXPORT void ND_Dlt(ND_File* file, void* block);
PLAT_EXPORT void* ND_Rsz(ND_File* file, void* block, unsigned short newSize);

/* Chains. */
PLAT_EXPORT void* NodeLink(void* node, void* after, unsigned short nodeType);
PLAT_EXPORT void* CH_End(void* first);
/* Reports a node that a chain holds in a state it must not have. */
PLAT_EXPORT void CH_IntErr(ND_File* file, void* node);
PLAT_EXPORT void* CH_Cpy(ND_File* file, void* node);
/* A node's state as a new record has it (of the given node type): nobody
 * observes it, nobody holds it; its contents and links stay. A copy made by
 * CH_Cpy starts so, its dependants too. */
PLAT_EXPORT void ResetNode(void* node, unsigned short nodeType);
PLAT_EXPORT void CH_Dlt(ND_File* file, void* node, void* previous, int flag);
PLAT_EXPORT void LL_Dlt(ND_File* file, void* first, void* owner);
PLAT_EXPORT void Dlt_Kwd(ND_File* file, anynode* owner, ND_Keyword* keyword, ND_Keyword* previous,
                         ND_Keyword** next);

/* Record queries. */
PLAT_EXPORT ND_Field* QryFldPtr(ND_Record* record, const char* name);
PLAT_EXPORT int QryWdwInfo(ND_Record* record, _wdw_info_* info, unsigned short displaySize);
PLAT_EXPORT void SetWdwInfo(ND_Record* record, _wdw_info_* info, unsigned short displaySize);
PLAT_EXPORT unsigned short QryEdtKwds(ND_Field* field, int, char* editCode, char* option,
                                      ND_Keyword** edtwrd, ND_Keyword** edtcde);
PLAT_EXPORT int QryFilDSZs(ND_File* file, int* sizes);
PLAT_EXPORT unsigned short QryFilDftDSZ(ND_File* file, _ROWCOL* rowcol);
/* Display order: a field's key in display size `size` is its line and
 * position as one unsigned number (line x 65536 + position); a field of
 * usage H, P or M has no place on the screen and follows all others. */
PLAT_EXPORT unsigned int FldDisplayKey(const ND_Field* field, unsigned short size);
PLAT_EXPORT int FldUsageOffScreen(char usage);
/* Orders the record's field chain in display order for the file's default
 * display size, fields of one place in reverse chain order (the later is
 * the newer); 1 when ordered, 0 when the fields keep their order (no
 * record, a physical or logical file, a menu bar, a printer record whose
 * fields follow its spacing). */
PLAT_EXPORT int SortFlds(ND_File* file, ND_Record* record);
PLAT_EXPORT short MapRowWdwToScr(short row, unsigned short windowRow);
PLAT_EXPORT short MapColWdwToScr(short column, unsigned short windowColumn);
PLAT_EXPORT short MapRowScrToWdw(short row, unsigned short windowRow);
PLAT_EXPORT short MapColScrToWdw(short column, unsigned short windowColumn);

/* The token of the same keyword in the vocabulary of the file's kind; the
 * kind's UNKNOWN keyword when it has no such keyword; values and tokens of
 * kinds without a vocabulary of their own are given back unchanged. */
PLAT_EXPORT unsigned short MapKwdID(ND_File* file, tokens token);

/* Text helpers. */
PLAT_EXPORT short str2int(const char* text, short count);
PLAT_EXPORT unsigned short StripTrailingBlanks(char* text);

/* Field text: default display text, valid input characters and editing.
 * `_sysinfo` holds the system values editing uses; a null pointer stands
 * for "." decimal point, "," thousands separator, "$" currency and "/" date
 * separator. `Apply_EDTCDE` and `Apply_EDTWRD` edit the digits of `value`
 * (digits, blanks, separators and a "-" sign) into `out`, which must have
 * room for twice the length plus the edit word; they return the edited
 * length, negative when the code or word cannot be applied. */
typedef struct _sysinfo {
  char decimalPoint;
  char thousandsSeparator;
  char currency;
  char dateSeparator;
  /* The rest of the job's system values a design keeps (ExtEdit fills them;
   * editing reads only the four above). */
  char timeSeparator;
  char dateFormat[9];               /* "MMDDYY", "YYDDD", ... */
  char timeFormat[7];               /* "HHMMSS" */
  char timeEditWord[9];
  char dateEditWord[11];
  char* editDescriptions[5];        /* user-defined edit codes 5 to 9: 212-byte blocks, or null */
  uint8_t state;                    /* SYSINFO_FROM_HOST, SYSINFO_SOURCE_EDIT, SYSINFO_SET_UP */
  uint8_t dateFormatCode;           /* 1 *USA, 3 *ISO, 5 *EUR, 7 *JIS, 26 *JUL, else 0 */
  char decimalFormat;               /* blank, I or J */
  char userName[11];
  char secondName[11];
  char library[11];
} _sysinfo;
enum sysinfo_state { SYSINFO_FROM_HOST = 0x01, SYSINFO_SOURCE_EDIT = 0x02, SYSINFO_SET_UP = 0x04 };
#define SYSINFO_EDIT_DESCRIPTION_SIZE 212
PLAT_EXPORT int Apply_EDTCDE(char* value, short length, short decimals, char code, char modifier, char* out,
                             _sysinfo* info);
PLAT_EXPORT int Apply_EDTWRD(char* value, short length, short decimals, char* editWord, char* out, _sysinfo* info);
/* The characters valid for the field, or null when any character is. */
PLAT_EXPORT const char* QryValidInpChrs(ND_Field* field);
/* The first character of `text` outside `set` (shift characters skipped), or
 * null when all are in the set or either is null. */
PLAT_EXPORT char* strnchr(const char* text, const char* set);
/* A new block of the file's node memory holding the field's default display
 * text, or null. */
PLAT_EXPORT char* CrtFldDspText(ND_File* file, ND_Field* field);
/* A field-text node holding the field's default display text and pointing
 * back to the field, not linked anywhere; null when no text can be made. */
PLAT_EXPORT ND_Fldtext* CrtFldText(ND_File* file, ND_Field* field);
/* Gives every sample of the field its edited form (`altText`) from the
 * field's edit code or edit word, sets `dspLength` to the edited length and
 * returns it; a field without an edit keyword keeps its display length. */
PLAT_EXPORT short EditField(ND_File* file, ND_Field* field);
/* Gives one field text (of the field it points to) its edited form from the
 * given edit keyword of that field (EDTWRD or EDTCDE; with none, the text
 * keeps no edited form) and returns the length shown. */
PLAT_EXPORT short EditFieldTxtCommon(ND_File* file, ND_Fldtext* text, ND_Keyword* edit);
/* The field's edit mask in a new block of node memory (freed with ND_Dlt):
 * a blank where its edit word or edit code puts a digit, "&" elsewhere;
 * null for a field without either or when no block can be had. */
PLAT_EXPORT char* CrtEdtMsk(ND_File* file, ND_Field* field);

/* Double-byte data in the texts of node records (as in source lines read
 * into them) stands between these two characters. */
#define ND_SHIFT_OUT 0x1E
#define ND_SHIFT_IN 0x1F

/* Names. `QryName` copies the node's name into `buffer` (empty for a node
 * without one); `GenName` makes a name of `prefix` and a number that no node
 * of the chain from `first` carries; `QryRcdPtr` finds a record that is not
 * dropped by name ("*FIRST" gives the first record). */
PLAT_EXPORT char* QryName(void* node, char* buffer);
PLAT_EXPORT char* GenName(ND_File* file, void* first, char* prefix, char* buffer);
PLAT_EXPORT ND_Record* QryRcdPtr(ND_File* file, const char* name);

/* The file node. */
PLAT_EXPORT DDS_TYPES QryDDSType(ND_File* file);
PLAT_EXPORT unsigned char QryFilType(ND_File* file);
PLAT_EXPORT unsigned char QryFromSys(ND_File* file);
PLAT_TEST_EXPORT int QryFilCmpErr(ND_File* file);
PLAT_TEST_EXPORT int QryIsAFPDS(ND_File* file);
PLAT_TEST_EXPORT int QryGMOCmtsDropped(ND_File* file);
PLAT_TEST_EXPORT int QrySourceDropped(ND_File* file);
PLAT_EXPORT unsigned short QryExpLst(ND_File* file);
PLAT_EXPORT unsigned char QryFilLstLvl(ND_File* file);
PLAT_TEST_EXPORT unsigned short QryNbrErr(ND_File* file);
PLAT_TEST_EXPORT void* QryErrTable(ND_File* file);
PLAT_EXPORT uint32_t QryCacheOptions(ND_File* file);
PLAT_EXPORT void QryPrtfProps(ND_File* file, PrtfProps* props);
PLAT_EXPORT void SetPrtfProps(ND_File* file, PrtfProps* props);
PLAT_EXPORT unsigned short QryPageWidth(ND_File* file);
PLAT_TEST_EXPORT void SetPageWidth(ND_File* file, unsigned short width);
/* The file's description ("" for no file); `SetFilDesc` keeps the first
 * ND_FILE_DESC_LEN characters of `text`. */
PLAT_EXPORT const char* QryFilDesc(ND_File* file);
PLAT_EXPORT void SetFilDesc(ND_File* file, const char* text, unsigned length);

/* Comment chains. `AddCmt` appends a comment record holding the first
 * `length` characters of `text` (at most ND_COMMENT_LEN) to the chain that
 * `*head` starts, setting `*head` when the chain was empty; null when the
 * record cannot be had. `AddGrpCmt` appends one line, of at most
 * ND_GROUP_CMT_LEN characters, to a group's description. */
#define ND_GROUP_CMT_LEN 54
PLAT_EXPORT ND_Comment* AddCmt(ND_File* file, ND_Comment** head, const char* text, unsigned length);
PLAT_EXPORT ND_Comment* AddGrpCmt(ND_File* file, ND_Group* group, const char* text);

/* Web settings. `QryWebSetChain` gives the head cell of the owner's chain,
 * null for a node that cannot carry web settings (only files, records,
 * fields and groups can). `CrtWebSet` appends a setting of type 0 without a
 * value to that chain; null for such an owner or when the record cannot be
 * had. `SetWebSetValue` stores a copy of the value in the file's node memory
 * and frees the one before; on a non-zero nd_store_rc the old value stays.
 * `QryWebSetValue` gives "" for a setting without a value. */
PLAT_EXPORT ND_WebSetting** QryWebSetChain(anynode* owner);
PLAT_EXPORT ND_WebSetting* CrtWebSet(ND_File* file, anynode* owner);
PLAT_EXPORT const char* QryWebSetValue(ND_WebSetting* setting);
PLAT_EXPORT int SetWebSetValue(ND_File* file, ND_WebSetting* setting, const char* value, unsigned length);

/* The marks a verify leaves: `ClearVfyMarks` clears the error and overlap
 * marks and derived layout figures of every record before a re-verify;
 * `SettleVfyMarks` afterwards clears a record's error mark that none of its
 * fields, helps and keywords backs any more. Both do nothing without a file. */
PLAT_EXPORT int ClearVfyMarks(ND_File* file);
PLAT_EXPORT int SettleVfyMarks(ND_File* file);

/* Rows and columns of the two display sizes: 0 is 24 x 80, 1 is 27 x 132.
 * The one table the designer's libraries read them from. */
PLAT_EXPORT extern const _ROWCOL RCSize[2];

/* Display size that stands for every display size of a file. */
#define ND_ALL_DSZ 99

#ifdef __cplusplus
}
#endif
