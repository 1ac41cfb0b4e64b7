// The design model's C functions over the node records (nodes.h): walks of
// the chains, names, queries of the file node, and creation and deletion of
// keywords and their parameters in the design's node store.
#pragma once

#include "forms/formmodel/nodes.h"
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

/* The designer context that the creating functions work in: the open file,
 * the designer's globals block (PMINFO_GLOBALS_SIZE bytes: the temporary
 * directory at PMINFO_TMPDIR, the flag byte at PMINFO_FLAGS) and its message
 * record. */
typedef struct PMINFO {
  ND_File* file;
  void* globals;
  void* messages;
} PMINFO;

#define PMINFO_GLOBALS_SIZE 1604
#define PMINFO_TMPDIR 262
#define PMINFO_FLAGS 176
#define PMINFO_DBCS_BIT 0x02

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
extern const char nodeChainKinds[];

/* Headers and chains. Live nodes are those without the dropped bit; a
 * record-list entry also counts as dropped when its record is. */
unsigned short QryNodeType(void* node);
void* QryNxtNode(void* node);
FORMMODEL_OWN void* QryNxt(void* node);
void* QryLast(void* node);
void* QryFirst(void* parent, unsigned short type);
FORMMODEL_OWN void* QryPrv(void* node, void* parent, short type);
void** QryHdrPtr(void* parent, unsigned short type);
void** keywordHeadCell(void* node);
void DltNode(void* node, unsigned short flag);
void LockNode(void* node);
void UnLockNode(void* node);
unsigned short QryNodeLock(void* node);

/* Names. */
char* QryName(void* node, char* buffer);
char* GenName(ND_File* file, void* first, char* prefix, char* buffer);
ND_Record* QryRcdPtr(ND_File* file, const char* name);

/* Keywords and parameters. */
unsigned short QryKwdToken(ND_Keyword* keyword);
par_type QryParmType(ND_Parm* parm);
uint32_t QryParmVal(ND_Parm* parm);
ND_Keyword* CrtKwd(PMINFO* context, void* owner, tokens token, ND_Ind* indicators,
                   unsigned short position, ND_Keyword** place);
ND_Parm* CrtKwdParm(PMINFO* context, ND_Keyword* keyword, par_type kind, parminfo value,
                    unsigned short position, int);
ND_Parm* CrtSubParm(PMINFO* context, ND_Parm* parent, par_type kind, parminfo value,
                    unsigned short position, int);
void DltKwd(ND_File* file, void* owner, ND_Keyword* keyword, ND_Keyword* previous, ND_Keyword** next);
void DltKwdParm(ND_File* file, ND_Keyword* keyword, ND_Parm* parm);
void DltKwdPrms(ND_File* file, ND_Keyword* keyword);
ND_Keyword* QryPrvKwd(void* owner, ND_Keyword* keyword, ND_Keyword** previous);
void* CrtMemBlock(ND_File* file, unsigned short size);

/* Records. */
unsigned char QryRecType(ND_Record* record);
int QryRecDel(ND_Record* record);

/* The file node. */
DDS_TYPES QryDDSType(ND_File* file);
unsigned char QryFilType(ND_File* file);
unsigned char QryFromSys(ND_File* file);
int QryFilCmpErr(ND_File* file);
int QryIsAFPDS(ND_File* file);
int QryGMOCmtsDropped(ND_File* file);
int QrySourceDropped(ND_File* file);
unsigned short QryExpLst(ND_File* file);
unsigned char QryFilLstLvl(ND_File* file);
unsigned short QryNbrErr(ND_File* file);
void* QryErrTable(ND_File* file);
uint32_t QryCacheOptions(ND_File* file);
void QryPrtfProps(ND_File* file, PrtfProps* props);
void SetPrtfProps(ND_File* file, PrtfProps* props);
unsigned short QryPageWidth(ND_File* file);
void SetPageWidth(ND_File* file, unsigned short width);

/* Around a re-verify of the open design (AnyNode::currentFile): PreVfy clears
 * the error and overlap marks and layout figures the last verify left;
 * PostVfy clears record error marks that nothing in the record backs any
 * more. Both return 1 plus what the record steps return. */
int PreVfy(void);
int PostVfy(void);

#ifdef __cplusplus
}
#endif
