// The design model's C functions over the node records (nodes.h): walks of
// the chains, names, queries of the file node, and creation and deletion of
// keywords and their parameters in the design's node store.
#pragma once

#include "forms/formworkspace/nodes.h"
#include "forms/formshell/designercontext.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/win/exports.h"

/* The walkers below share their names with the DDS scanners' walkers; each
 * library binds its own. */
#ifdef formmodel_EXPORTS
#define FORMMODEL_OWN PLAT_EXPORT_OWN
#else
#define FORMMODEL_OWN
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A parameter value to store. With `isText` set, `value.text` (of
 * `textLength` characters, or up to its terminator when 0) is copied into the
 * node store and belongs to the parameter; otherwise `value` is stored as is. */
typedef struct parminfo {
  ND_ParmValue value;
  uint16_t textLength;
  uint8_t isText;
  uint8_t form;        /* syntax class, stored in ND_Parm::parmForm */
} parminfo;

/* How each node type 0-33 is chained (see ND_CHAIN_KINDS). */
PLAT_TEST_EXPORT extern const char nodeChainKinds[];

/* Headers and chains. Live nodes are those without the dropped bit; a
 * record-list entry also counts as dropped when its record is. */
PLAT_EXPORT unsigned short QryNodeType(void* node);
PLAT_TEST_EXPORT void* QryNxtNode(void* node);
FORMMODEL_OWN void* QryNxt(void* node);
PLAT_TEST_EXPORT void* QryLast(void* node);
PLAT_EXPORT void* QryFirst(void* parent, unsigned short type);
/* Makes `first` the head of the parent's chain of children of `type`. */
PLAT_EXPORT void SetFirst(void* parent, unsigned short type, void* first);
FORMMODEL_OWN void* QryPrv(void* node, void* parent, short type);
PLAT_TEST_EXPORT void** QryHdrPtr(void* parent, unsigned short type);
PLAT_TEST_EXPORT void** keywordHeadCell(void* node);
PLAT_TEST_EXPORT void DltNode(void* node, unsigned short flag);
PLAT_TEST_EXPORT void LockNode(void* node);
PLAT_TEST_EXPORT void UnLockNode(void* node);
PLAT_EXPORT unsigned short QryNodeLock(void* node);

/* Names. */

/* Keywords and parameters. */
PLAT_EXPORT unsigned short QryKwdToken(ND_Keyword* keyword);
PLAT_TEST_EXPORT par_type QryParmType(ND_Parm* parm);
PLAT_TEST_EXPORT uint32_t QryParmVal(ND_Parm* parm);
PLAT_TEST_EXPORT ND_Keyword* CrtKwd(PMINFO* context, void* owner, tokens token, ND_Ind* indicators,
                                    unsigned short position, ND_Keyword** place);
PLAT_TEST_EXPORT ND_Parm* CrtKwdParm(PMINFO* context, ND_Keyword* keyword, par_type kind, parminfo value,
                                     unsigned short position, int);
PLAT_TEST_EXPORT ND_Parm* CrtSubParm(PMINFO* context, ND_Parm* parent, par_type kind, parminfo value,
                                     unsigned short position, int);
PLAT_TEST_EXPORT void DltKwd(ND_File* file, void* owner, ND_Keyword* keyword, ND_Keyword* previous, ND_Keyword** next);
/* Deletes every keyword of the id (live or dropped) from the chain that
 * begins with `first`; the chain's new first keyword (the owner's head is
 * left to the caller, SetFirst). */
PLAT_EXPORT ND_Keyword* DltKwdID(ND_File* file, ND_Keyword* first, unsigned short id);
PLAT_TEST_EXPORT void DltKwdParm(ND_File* file, ND_Keyword* keyword, ND_Parm* parm);
PLAT_TEST_EXPORT void DltKwdPrms(ND_File* file, ND_Keyword* keyword);
PLAT_TEST_EXPORT ND_Keyword* QryPrvKwd(void* owner, ND_Keyword* keyword, ND_Keyword** previous);
PLAT_EXPORT void* CrtMemBlock(ND_File* file, unsigned short size);
/* Gives a node memory block (of CrtMemBlock) back to the file's space. */
PLAT_EXPORT void FreeMemBlock(ND_File* file, void* block);

/* Records. */
PLAT_EXPORT unsigned char QryRecType(ND_Record* record);
/* 1 when the record's lines are spaced relatively: it skips or spaces
 * (SKIPB, SKIPA, SPACEB, SPACEA) or its first field has no line of its own. */
PLAT_EXPORT int RecSpacedRelatively(ND_Record* record);
PLAT_TEST_EXPORT int QryRecDel(ND_Record* record);


/* Chains, continued. */
/* Unlinks `node` from the parent's chain of its type and links it again
 * behind `after` (first when null); 0 when `after` is of another type. */
PLAT_TEST_EXPORT int MovObj(void* parent, void* node, void* after);
/* The first keyword of `token` from `start` on (a keyword, or a keyword
 * owner whose chain is searched) that `mode` admits: 0 live keywords only;
 * 1 also stripped ones; 2 also chain ends; 4 also logically deleted ones; 8
 * start at the first chain end. `*previous` gets the keyword before it. */
PLAT_EXPORT ND_Keyword* QryKwdForEdit(void* start, tokens token, unsigned short mode, ND_Keyword** previous);
/* The first live keyword from `first` on that is the same keyword as
 * `token` in any file kind; `*previous` gets the node visited before it. */
PLAT_TEST_EXPORT ND_Keyword* QryKwdErr(ND_Keyword* first, tokens token, ND_Keyword** previous);
PLAT_EXPORT ND_Keyword* QryNxtSrtKwd(ND_Keyword* keyword);
PLAT_EXPORT ND_Keyword* QryPrvSrtKwd(ND_Keyword* keyword);
PLAT_EXPORT void ResetKwdPtr(ND_Keyword** head, ND_Keyword* keyword, ND_Keyword* after, ND_Keyword* previousSame,
                             ND_Keyword* nextSame);
PLAT_EXPORT ND_Join* QryJoinFromKwd(ND_Record* record, ND_Keyword* keyword);
/* The node's description, at most 50 characters, into `buffer` (51 bytes;
 * a static buffer when null). */
PLAT_TEST_EXPORT char* QryDesc(void* node, char* buffer);

/* 1 when the parameter's value is a text in the node store. */
PLAT_EXPORT int QryParmIsText(const ND_Parm* parm);

/* Select lists. */
PLAT_EXPORT ND_Select* QryNxtSlt(ND_Select* entry);
PLAT_EXPORT ND_Keyword* QrySltObj(ND_Select* entry);
PLAT_EXPORT ND_Parm* QrySltParm(ND_Select* entry);
PLAT_EXPORT void RnbrDupKwdList(ND_Select* list, unsigned short number);

/* Fields and field texts. */
PLAT_EXPORT ND_Record* QryRecFromFld(ND_Field* field);
PLAT_EXPORT unsigned char QryFldType(ND_Field* field);
PLAT_EXPORT int QryNamedFld(ND_Field* field);
/* A field that refers by its own name (reference information, no REFFLD)
 * is given REFFLD(name), so that it still refers to the field of that name
 * once it is renamed; a field with REFFLD keeps it. */
PLAT_EXPORT void SetRefFldName(ND_Field* field, const char* name);
/* 0 for the constants the system fills (date, time, user, system name,
 * message and page number): their text is not typed over; 1 otherwise. */
PLAT_EXPORT int ValidToModify(ND_Field* field);
PLAT_EXPORT int QryIsFldDspAbl(ND_Field* field);
PLAT_EXPORT int QryDBReffld(ND_Field* field);
PLAT_EXPORT char* QryTxtDataPtr(ND_Fldtext* text);
PLAT_EXPORT char* QryFldConsPtr(ND_Field* field);
/* Clears the overlap marks of the field. */
PLAT_EXPORT void ClrOvrlpSw(ND_File* file, ND_Record* record, ND_Field* field);
/* The display order of a record's fields (ChnFld, DeChnFld) is kept by the
 * field layout routines (forms/formclient/fieldlayout/fieldlayout.h). */

/* Records, continued. */
PLAT_TEST_EXPORT void SetRecChanged(ND_Record* record, int changed);
PLAT_EXPORT ND_Record* QryFstDelRec(ND_File* file);
PLAT_EXPORT void QryNxtDelRec(ND_Record** cursor);
PLAT_TEST_EXPORT int QryRecBrandNew(ND_Record* record);
PLAT_TEST_EXPORT void SetRecBrandNew(ND_Record* record, int on);
PLAT_TEST_EXPORT int QryOmitALL(ND_Record* record);
PLAT_TEST_EXPORT void SetOmitALL(ND_Record* record, int on);
PLAT_EXPORT int QrySelectALL(ND_Record* record);
PLAT_EXPORT void SetSelectALL(ND_Record* record, int on);
PLAT_EXPORT int QryRecSflMsgCtl(ND_Record* record);
PLAT_TEST_EXPORT int SetRecTitlePending(ND_Record* record, int on);
PLAT_TEST_EXPORT int QryRecTitlePending(ND_Record* record);
PLAT_EXPORT int QryWdwRecord(ND_Record* record);
PLAT_EXPORT int QryIsWdwRec(ND_Record* record);
PLAT_EXPORT int QryPullDownRecord(ND_Record* record);
// Nonzero for a pull-down record; `noSelectionIndicator` (may be null) is
// set to 1 when its PULLDOWN keyword begins with *NOSLTIND.
PLAT_EXPORT int QryPulldownInfo(ND_Record* record, int* noSelectionIndicator);
PLAT_EXPORT int QryIsPullDownRec(ND_Record* record);
PLAT_EXPORT int QryAFPRec(ND_Record* record);
PLAT_EXPORT unsigned short QrySLNO(ND_Record* record);
// How far the record's start line moves its rows down the display: the
// rows of its fields and help areas are kept as the source writes them,
// from the record's first line (SLNO - 1; 0 without a start line).
PLAT_EXPORT unsigned short QrySLNOOffset(ND_Record* record);
PLAT_EXPORT unsigned short QryHSListIdx(ND_Record* record);
PLAT_EXPORT void SetHSListIdx(ND_Record* record, unsigned short index);
PLAT_EXPORT unsigned short QryMnuWinIdx(ND_Record* record);
PLAT_EXPORT void SetMnuWinIdx(ND_Record* record, unsigned short index);
PLAT_EXPORT unsigned short QryFldlstIdx(ND_Record* record);
PLAT_EXPORT void SetFldlstIdx(ND_Record* record, unsigned short index);
PLAT_EXPORT unsigned short QryUsage(ND_Record* record);
void SetUsage(ND_Record* record, int up);
PLAT_EXPORT int QryRecInUse(ND_Record* record);
PLAT_EXPORT void ChgRecordInfo(ND_Record* record, unsigned short direction);

/* Record-list entries and groups. */
PLAT_EXPORT ND_Record* QryRlsRec(ND_RecLst* entry);
/* The group's live record-list entry of the record, or null. */
PLAT_EXPORT ND_RecLst* QryRlsFromRec(ND_Group* group, ND_Record* record);
PLAT_EXPORT ND_Record* QryRecFromRls(ND_RecLst* entry);
PLAT_EXPORT void SetRlsRec(ND_RecLst* entry, ND_Record* record);
PLAT_EXPORT ND_Group* QryGrpFromRls(ND_RecLst* entry);
PLAT_EXPORT ND_IndSet* QryRlsIns(ND_RecLst* entry);
PLAT_EXPORT ND_IndSet* SetRlsIns(ND_RecLst* entry, ND_IndSet* set);
PLAT_EXPORT ND_Group* QryGrpBack(ND_Group* group);
PLAT_EXPORT void SetGrpBack(ND_Group* group, ND_Group* back);
PLAT_EXPORT void* QryGrpHndl(ND_Group* group);
PLAT_EXPORT void SetGrpHndl(ND_Group* group, void* handle);
PLAT_EXPORT unsigned short QryGrpIdx(ND_Group* group);
PLAT_EXPORT void SetGrpIdx(ND_Group* group, unsigned short index);

/* A rectangle in screen cells, counted from 1. */
typedef struct RECTRC {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
} RECTRC;

/* The name of a display size of the file ("*DS3", "*DS4" or the name its
 * DSPSIZ gave); conditions a keyword on that size, its name node created
 * when missing (null on a failed allocation, the keyword unchanged). */
PLAT_EXPORT const char* QryFilDSZName(ND_File* file, unsigned short dsz);
KwdDspsizCond* SetKwdDSZCond(ND_File* file, ND_Keyword* keyword, unsigned short dsz);
/* Display sizes of the file (0 24 x 80, 1 27 x 132). `AddFilDSZ` takes a
 * size into the table (its name, the default one when empty; primary or
 * second), every record and field getting the other size's values; 0 when
 * the size is in use already. `RemoveDSZ` takes one out with the keywords
 * that apply only on it and the fields' own locations on it; `shown` says
 * the design showed that size. `UpdFilDSZ` brings the design in line with
 * the table: the DSPSIZ keyword's parameters (primary size first), the
 * names of keywords' size conditions and the fields' own locations on the
 * second size. */
PLAT_EXPORT int AddFilDSZ(ND_File* file, unsigned short dsz, const char* name, int primary);
PLAT_EXPORT void RemoveDSZ(ND_File* file, unsigned short dsz, int shown);
/* One record's values of a display size: `AddRecordInfo` gives size `to`
 * the record's and its fields' values of size `from`; `RmvRecordInfo`
 * clears them on `dsz` with the keywords of the record, its help
 * specifications and fields that apply only there and the fields' own
 * locations (`primary`, the size the record was laid out for: when it is
 * `dsz`, its values go to the other size first). */
PLAT_EXPORT void AddRecordInfo(ND_Record* record, unsigned short to, unsigned short from);
PLAT_EXPORT void RmvRecordInfo(ND_File* file, ND_Record* record, unsigned short dsz, int primary);
PLAT_EXPORT void UpdFilDSZ(ND_File* file);

/* Windows of records, per display size (0, 1, or ND_ALL_DSZ for both).
 * `QryWdwForDSZ` resolves the WINDOW keyword that applies to the size from
 * the record's keywords (`node` a record) or a keyword chain (`node` its
 * first keyword) and, with `out`, the window it describes; a reference that
 * cannot be resolved gives the window 1, 1, 10 lines, 50 positions. */
PLAT_EXPORT ND_Keyword* QryWdwForDSZ(ND_File* file, ND_Record* record, void* node, unsigned short dsz, _wdw_info_* out);
PLAT_EXPORT int QryIsWdwDef(ND_File* file, ND_Record* record, unsigned short dsz);
PLAT_TEST_EXPORT int QryIsWdwRef(ND_File* file, ND_Record* record, unsigned short dsz);
PLAT_TEST_EXPORT int QryRecRefRec(ND_File* file, ND_Record* definer, ND_Record* referrer, unsigned short dsz);
/* The next record after `after` (the first when null) whose window refers
 * to `definer`'s; `*sizes` gets the size found, 99 both, 98 none. */
PLAT_TEST_EXPORT ND_Record* QryNxtRef(ND_File* file, ND_Record* definer, unsigned short dsz, ND_Record* after,
                                      unsigned short* sizes);
PLAT_EXPORT int QryWdwDelta(_wdw_info_* from, _wdw_info_* to, short* dLine, short* dPos, short* dLines,
                            short* dPositions);
PLAT_EXPORT void ApplyWdwDelta(ND_File* file, ND_Record* record, unsigned short dsz, short dLine, short dPos,
                               short dLines, short dPositions);
/* The window's outer rectangle, border included; `node` a record or a
 * group's record-list entry. */
PLAT_EXPORT void QryWdwRectRC(void* node, unsigned short dsz, RECTRC* out);
PLAT_EXPORT void CvtRefToDef(PMINFO* context, ND_Record* record, unsigned short dsz);
/* Whether `record` turned into or out of a window, or a window definition
 * into a reference, against `previous`, and what follows for the records
 * that refer to either; the user is asked (with `ask`) before references
 * are cut loose. 0 when the user refused. */
PLAT_TEST_EXPORT int Chk4WdwChanges(PMINFO* context, void* owner, ND_Record* record, ND_Record* previous, int ask, int);
PLAT_EXPORT unsigned short QryWdwChanges(PMINFO* context, void* owner, ND_Record* record, ND_Record* previous,
                                         int previousIsWindow, _wdw_info_* previousInfo, int ask, unsigned short dsz,
                                         unsigned short* sizeChanges);
PLAT_EXPORT void ApplyWdwChanges(PMINFO* context, void* owner, ND_Record* record, ND_Record* previous,
                                 _wdw_info_* previousInfo, unsigned short* sizeChanges, unsigned short decision);
/* References to a renamed record (`oldName`) in `rec`'s keywords of
 * `token` (MNUBARCHC, MNUBARDSP or WINDOW) take `target`'s name. */
PLAT_EXPORT void RnmKwdForRec(PMINFO* context, ND_Record* target, const char* oldName, unsigned short token,
                              ND_Record* rec);
PLAT_TEST_EXPORT void RnmKwdRecs(PMINFO* context, ND_Record* target, const char* oldName, unsigned short token);

/* Help specifications. */
PLAT_TEST_EXPORT int ResetHLPARAPtrs(ND_Help* help, ND_Keyword* keyword, short index, unsigned short remove);

/* The file node, continued. */
PLAT_TEST_EXPORT int QryWorkfileBit(ND_File* file);
PLAT_TEST_EXPORT void SetWorkfileBit(ND_File* file, int on);
PLAT_TEST_EXPORT int QryFileLocked(ND_File* file);
PLAT_TEST_EXPORT void SetFileLocked(ND_File* file, unsigned short on);
PLAT_EXPORT void SetFuzzyLock(ND_File* file, int on);
PLAT_EXPORT void SetFuzzyAuth(ND_File* file, int on);
PLAT_EXPORT void* QryFileHandle(ND_File* file);
PLAT_EXPORT void SetFileHandle(ND_File* file, void* handle);
PLAT_EXPORT unsigned short QryLastAPIError(ND_File* file);
PLAT_EXPORT char* QryLoadErrorName(ND_File* file);
PLAT_EXPORT int QryEdtCdeWarning(ND_File* file);
PLAT_EXPORT uint32_t QryDateTime(ND_File* file);
PLAT_TEST_EXPORT unsigned short QryFilMaxDSZ(ND_File* file, _ROWCOL* size);
PLAT_EXPORT void QryFilDSZLimits(ND_File* file, unsigned short index, _ROWCOL* size);
PLAT_EXPORT ND_HostInfo* QryHostInfo(ND_File* file);
PLAT_EXPORT char* QryPLXName(ND_File* file);
PLAT_EXPORT char* QryCompileLst(ND_File* file);
PLAT_EXPORT void* QryWhereFrom(ND_File* file, void** extra);
PLAT_EXPORT const char* QryTmpPath(ND_File* file);
/* The file's change-management name when it has one, else its name. */
PLAT_EXPORT const char* QrySrcName(ND_File* file);

/* Entries kept for their callers; they do nothing. */
PLAT_EXPORT int PrintFunctions(ND_File* file, void*, void*, void* window, void* callback);
PLAT_EXPORT int PasteEnable(unsigned long, unsigned short, unsigned short, void* window);
PLAT_EXPORT int VfyEDTMSK(ND_Field* field, char*, unsigned short, ND_Keyword**);
PLAT_EXPORT void RmvPrvClpbrd(unsigned long, ND_File* file);
/* Copies `source` without its first character. */
void copyWithoutFirstChar(char* destination, const char* source);

/* The designer's keyword table: one entry per keyword the designer shows.
 * Masks: file kinds (display 1, printer 2, physical 4, logical 8, ICF 16)
 * and node kinds (file 1, record 2, field 4, key field 8, join 16,
 * select/omit 32, help specification 64). */
/* Where a keyword may stand on a field of one file kind: the record kinds
 * (record 16, subfile 1, subfile control 2, message subfile 4, user-defined
 * 8, menu bar 32), the usages (I 1, O 2, blank or B 4, H 8, M 16, P 32), the
 * keyboard shifts (display files: A 1, N 2, S 4, X 8, Y 16, W 32, I 64,
 * F 128, D 256, M 512, J 2048, E 4096, O 8192, G 16384) and the field kinds
 * (one bit per FldTypes value as FieldNode's validity check counts them).
 * `known` is 0 where the keyword is no keyword of that file kind. */
typedef struct KWDFIELDMASKS {
  uint8_t known;
  uint8_t recordKinds;
  uint8_t usages;
  uint16_t shifts;
  uint32_t fieldKinds;
} KWDFIELDMASKS;

typedef struct KWDTBL {
  uint8_t fileKinds;
  uint8_t nodeKinds;
  uint8_t condFlags;   /* bit 0 indicators allowed, bit 1 display size allowed */
  uint8_t page;        /* properties page that edits it on its owner; 0 none */
  uint32_t token;      /* the token of the entry's own keyword */
  uint32_t required;   /* least number of parameters */
  uint16_t maxParms;
  char name[12];
  /* By file kind: display, printer, physical, logical, communications. */
  KWDFIELDMASKS fieldMasks[5];
} KWDTBL;
enum kwdtbl_cond { KWDC_INDICATORS = 0x01, KWDC_DSPSIZ = 0x02 };

PLAT_EXPORT const KWDTBL* keywordTableEntry(tokens token);
/* The entry of a keyword whose values restrict fields each in their own way
 * (CHECK): the keyword's entry with the masks of the value; null when the
 * keyword has no such value. */
const KWDTBL* compositeKeywordTableEntry(tokens token, unsigned valueToken);
PLAT_EXPORT int isKeywordVisible(tokens token);
PLAT_TEST_EXPORT int isKeywordValidForNodeType(tokens token, short nodeType);
PLAT_TEST_EXPORT int isKeywordValidForDDSType(tokens token, DDS_TYPES kind);
/* The keyword's name in its vocabulary ("" for a value or an unknown
 * token). */
PLAT_EXPORT const char* keywordName(tokens token);
/* The text of a value token of the keyword ("*SCRBAR"), or null. */
PLAT_EXPORT const char* keywordValueName(tokens keyword, unsigned value);
/* The relational operator a relational parameter's code stands for (0 EQ,
 * 1 NE, ... 7 GE, as the source writes them); null for another code. */
PLAT_EXPORT const char* relationalOperatorName(unsigned code);
/* The parameters from `first` on as DDS source text, sub-parameters in
 * parentheses, into `buffer` of `size` characters; gives the buffer. */
PLAT_EXPORT char* GenKwdParms(ND_Keyword* keyword, ND_Parm* first, char* buffer, unsigned short size);

/* Keyword chain queries, from `first` along the chain up to its end mark.
 * countKeywords: the live keywords with the token. indicatorUsedElsewhere:
 * 1 when a live keyword other than `skip` takes `indicator` as its response
 * indicator (the command keys, BLANKS, CHANGE, ERRMSG, PRINT, SETOFF, ...). */
PLAT_EXPORT unsigned short countKeywords(const ND_Keyword* first, unsigned short token);
PLAT_EXPORT int indicatorUsedElsewhere(const ND_Keyword* first, const ND_Keyword* skip, int indicator);

/* Around a re-verify of the open design (AnyNode::currentFile): PreVfy clears
 * the error and overlap marks and layout figures the last verify left;
 * PostVfy clears record error marks that nothing in the record backs any
 * more. Both return 1 plus what the record steps return. */
PLAT_TEST_EXPORT int PreVfy(void);
PLAT_TEST_EXPORT int PostVfy(void);

#ifdef __cplusplus
}
#endif
