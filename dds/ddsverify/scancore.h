// The statement scanner core: takes the keyword part of DDS statements
// (columns 45 to 80, continued over further lines) apart into keyword names
// and parameters for the syntax scanners, follows continuation characters and
// implied continuations, counts the statement against its limit, finishes
// each keyword, and owns the node memory through which the scanners create
// node records. All state is the scanner state of scanstate.h.
//
// Every reader returns 0 on success and a non-zero value when the statement
// was ended by an error; then EndOfStatement is 1 and SrIdx is at the end of
// the keyword area. A line that was read as a continuation but turned out to
// start a new statement is pushed back to the source reader, so that the
// scanner's next getSourceLine delivers it again.
#pragma once

#include "dds/ddsverify/scanstate.h"
#include "platform/win/exports.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Keyword lookup: the entry whose name equals `name`; UnknownKwEntry (with
 * the name copied into UnknownKwName) when nothing matches and the name
 * begins with 'A' to 'Z'; otherwise null. */
PLAT_EXPORT const keyword_table* Schkytab(const char* name, const keyword_table* table, int count);

/* Reads a keyword name into KeywdData, or hands a leading literal to the
 * parameter reader. `position` receives where it began. */
PLAT_EXPORT int GetKeyword(int* position);

/* 1 with OpenBracePresent set when '(' follows (consumed); 1 without when no
 * list follows; 0 when there is no current record or a continuation failed. */
PLAT_EXPORT int CheckOpenBrace(void);

/* The parameter readers. GetParm wraps the run's ParmReader with the implied
 * continuation; LenKeywdData 0 after success means the list has ended. */
PLAT_TEST_EXPORT int GetParm(int* position, ParmType* type);
PLAT_TEST_EXPORT int GetSBCSParameter(int* position, ParmType* type);
PLAT_TEST_EXPORT int GetDBCSParameter(int* position, ParmType* type);
PLAT_EXPORT int GetNames(int* position, ParmType* type);

/* Skips the blanks of the keyword area; with `count` set each is counted. */
PLAT_EXPORT int SkipBlankSpace(int count);
/* Counts one character of the statement against its limit. */
int CheckStatementSize(void);
/* Follows the continuation character at SrIdx to the next line(s). */
int CheckConChar(int keepBlanks);

/* Implied continuation of a parameter list left open at the end of a line. */
void StartImpCont(void);
void EndImpCont(void);
int16_t ChkImpCont(char* text, int16_t areaEnd, src_rec_info* record);

/* 1 when the `count` characters from `start` are blank; otherwise 0, after
 * reporting `message` (when not 0) at `start`. */
PLAT_TEST_EXPORT int VerBlank(const char* text, int start, int count, unsigned long message);

/* Finishes the keyword's statement part (closing parenthesis, counts). */
PLAT_EXPORT int CleanupKwEntry(int checkResult, ND_Keyword* keyword, const keyword_table* entry);
/* Stores the name and raw parameters of an unknown keyword. */
PLAT_EXPORT int KeyUNKNOWNParm(ND_Keyword* keyword, const keyword_table* entry);

/* Parameter nodes. AddParm links a new parameter holding a copy of `text`
 * at *link and returns the link of its next field. */
PLAT_TEST_EXPORT ND_Parm** AddParm(ND_Parm** link, ParmType type, const char* text, int length, int position,
                                   const char* lineNumber);
PLAT_EXPORT ND_Parm* CrtParm(par_type kind, int length, int16_t position, const char* lineNumber);

/* Whether a keyword in error and kept keeps enough good parameters. */
PLAT_EXPORT void CheckKwdRecovery(ND_Keyword* keyword, const keyword_table* entry);
/* Attaches a TEXT keyword's value to the field or record. */
PLAT_EXPORT int CleanupTEXT(ND_Record* record, ND_Field* field, ND_Keyword* keyword);
/* Sets the keyword node's parent from the specification level. */
PLAT_EXPORT void SetKwdParent(SpecLevels level, ND_Keyword* keyword);
/* Splits the file-level comments at the "%%EC" comment. */
PLAT_TEST_EXPORT void ExtFileLvlCmt(ND_Comment** fileComments);
/* The length of `text`; that of the current line (TmpSrcRec) is measured
 * once for each line the reader gives. */
PLAT_EXPORT int SourceTextLength(const char* text);
/* Moves to the next statement of the source (SrcPtr, TmpSrcRec); the
 * comments before it join the pending chain. 0 at the end of the source. */
PLAT_EXPORT int NextSourceStatement(void);
/* Hands the pending comments to `slot` (when given) and starts a new
 * pending chain. */
PLAT_EXPORT void TakeComments(ND_Comment** slot);
/* Starts the pending comment chain and reads the first statement of the
 * source; the comments before it become the file's comments, split at the
 * "%%EC" comment. 0 when the source has no statement. */
PLAT_EXPORT int ReadFirstStatement(ND_File* file);

/* Node memory of the run's file (FilePtrDfsn). */
typedef enum dll_alloc_type { DLL_ALLOC_NODE = 0, DLL_ALLOC_TEXT = 1 } dll_alloc_type;
PLAT_EXPORT void* nd_alloc(unsigned size, dll_alloc_type kind);
PLAT_EXPORT void nd_free(void* node);

/* Puts the core's private state back to its start values (a new run). */
PLAT_TEST_EXPORT void ResetScannerCore(void);

#ifdef __cplusplus
}
#endif
