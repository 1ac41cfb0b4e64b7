// formextract: the designer's host extraction as the DDS compiler uses it.
// References into the same source are resolved here; every request that
// needs the host goes to the installed host extraction, which answers
// "no host to ask" (1) until a host-request layer is installed.
#pragma once

#include <cstdint>
#include "platform/win/exports.h"
#ifdef __cplusplus
#include <string>
#include <utility>
#include <vector>
#endif

#include "forms/formworkspace/nodes.h"

/* One-byte result of the extraction calls; 0 success. */
typedef uint8_t EXTRC;

enum extrc_values {
  EXTRC_OK = 0,
  EXTRC_NO_HOST = 1,            /* the file has no host to ask, or it cannot be reached */
  EXTRC_END_COMPILE = 2,        /* a failure that must end the compile */
  EXTRC_HOST_BUSY = 3,          /* the server stayed busy with other clients for the whole wait */
  EXTRC_HOST_FAILED = 4,        /* the conversation with the server failed */
  EXTRC_NO_REFERENCE = 5,       /* the field has no reference */
  EXTRC_RECORD_NOT_FOUND = 8,
  EXTRC_FIELD_NOT_FOUND = 9,
  EXTRC_CCSID_NOT_VALID = 62,
  EXTRC_UNMAPPED_HOST_CODE = 255  /* a host code without a meaning here (reported, message 111) */
};

/* Requests of ExtEdit. */
enum extedit_request { EXTEDIT_EDIT_CODE = 2, EXTEDIT_JOB_ATTRIBUTES = 4 };

/* The job's date-format code for a Julian date format. */
#define EXT_JULIAN_DATE_FORMAT 26

/* The reference settings of a field, as the reference pages edit them. */
enum reffldinfo_flags1 {
  RFI_SOURCE = 0x01, RFI_RENAME = 0x04, RFI_CONCAT = 0x08, RFI_SST = 0x10,
  RFI_LENGTH_PLUS = 0x20, RFI_LENGTH_MINUS = 0x40, RFI_LENGTH_ABSOLUTE = 0x80
};
enum reffldinfo_flags2 {
  RFI_DECIMALS_PLUS = 0x01, RFI_DECIMALS_MINUS = 0x02, RFI_DECIMALS_ABSOLUTE = 0x04,
  RFI_DLTEDT = 0x08, RFI_DLTCHK = 0x10
};
/* Type numbers of the settings: 8 character, 9 zoned, 10 single float, 11
 * double float, 12 packed, 13 binary, 15 date, 16 time, 17 timestamp, 18
 * graphic; 100 none of them. */
typedef struct REFFLDSETTINGS {
  char file[ND_NAME_LEN];           /* or "*SRC" */
  char library[ND_NAME_LEN];        /* "*LIBL", "*CURLIB" or a name */
  char record[ND_NAME_LEN];
  char field[ND_NAME_LEN];          /* the referenced field */
  char ownName[ND_NAME_LEN];
  const char* concatFields;         /* CONCAT's field names, blank-separated */
  char usage;
  char dataType;                    /* the override, blank for the referenced one */
  uint16_t sstStart, sstLength;
  int16_t lengthValue;              /* absolute, or the difference by flags1 */
  int16_t decimalValue;             /* absolute, or the difference by flags2 */
  uint16_t typeNumber;
  uint8_t flags1, flags2;
  uint16_t writtenLength, writtenDecimals, writtenTypeNumber;
  uint16_t cntfldWidth;             /* CNTFLD width, 0 none */
  char writtenLetter;
  uint16_t refLength, refDecimals, refTypeNumber;
  char refLetter;
  uint16_t joinRef;                 /* 0: found by library and file */
} REFFLDSETTINGS;

#include "forms/formextract/fielddetails.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The referenced field's definition into `details`: from the host, or from
 * the design when there is no host to ask (flag DBF_FROM_DESIGN). Its
 * validity checks are then read with QryNxtVCKwd. */
PLAT_EXPORT EXTRC QryDBFld(DBFLDDET* details);
/* 1 and the next validity check of the field as DDS text (at most 256
 * bytes with the terminator), or 0 when none is left. */
PLAT_EXPORT int QryNxtVCKwd(DBFLDDET* details, char* text);

/* The field's reference settings. */
PLAT_TEST_EXPORT void QryRefFldInfo(ND_File* file, ND_Record* record, ND_Field* field, REFFLDSETTINGS* info);
/* The same settings as the designer's reference settings hold them, 100
 * bytes zeroed first: library 0-10, file 11-21, record 22-32, referenced
 * field 33-43, the field's own name 44-59, usage 60, type letter 61, 16-bit
 * 1 at 66, the field's kind at 84. */
PLAT_EXPORT void QryRefFldSettings(ND_File* file, ND_Record* record, ND_Field* field, unsigned char* image);
/* Makes `*field` (null: a new field at the end of the record, stored
 * through the pointer) a database reference field by the settings: its
 * reference keyword, the file-level REF when the file has none, its
 * overrides and the keywords they ask for. The extracted keywords go; the
 * caller extracts again. 0, 2 when a node cannot be made. */
PLAT_TEST_EXPORT EXTRC CrtDBRefFld(ND_File* file, ND_Record* record, ND_Field** field, const REFFLDSETTINGS* info);
/* Resets an existing field to the reference of the settings image laid out
 * as QryRefFldSettings writes it (library, file, record, field and usage;
 * no file: the file-level REF's), through CrtDBRefFld. Everything else the
 * field gives of its own stays: its name, overrides, DLTEDT, DLTCHK, CNTFLD
 * and FLTPCN. `remove`, when given, removes each keyword the reset drops
 * (the caller announces and destroys it); else the keyword is freed.
 * CrtDBRefFld's result; 5 when the settings name no field (nothing is
 * changed). */
PLAT_EXPORT EXTRC RstDBRefFld(ND_File* file, ND_Record* record, ND_Field* field, const unsigned char* image,
                              void (*remove)(void* context, ND_Keyword* keyword), void* context);

/* Resolves the field's reference (its ND_Ref). A reference into the same
 * source (REF_FROM_SOURCE) is looked up among the fields of the file: in the
 * named record, or in every record before the field's own when none is
 * named; the referenced field's attributes are copied with the source mark
 * "=" and its keywords are appended to the field's chain marked inherited.
 * Any other reference is asked of the host. */
PLAT_EXPORT EXTRC ExtRef(ND_File* file, ND_Record* record, ND_Field* field, int passThrough);
/* Reconciles a reference field with its referenced definition: extracted
 * keywords stay visible or are hidden by what the user wrote before them and
 * what the field gives of its own; an override of the length or decimal
 * positions that leaves the type's limits is corrected. Answers the
 * correction made (26 length above the maximum, 27 length below 1, 28
 * decimal positions above the maximum, 29 decimal positions below 0, 50
 * decimal positions above the length), else 0; each correction also marks
 * the reference node. With `clearExtractedMarks` the extracted keywords
 * become the user's own. */
PLAT_TEST_EXPORT unsigned short SetRefFldInfo(ND_File* file, ND_Record* record, ND_Field* field,
                                              int clearExtractedMarks);
/* 0 when the keyboard shift suits the field's data type, 1 not allowed for
 * it, 2 E or J with an odd length, 3 D with decimal positions. */
PLAT_TEST_EXPORT short VfyRefShift(ND_Field* field, char shift);
/* A referenced length converted between graphic and double-byte types. */
PLAT_TEST_EXPORT short CvtDBCSLen(char fieldLetter, char referencedLetter, short referencedLength);
/* The full form below for the compiler. Request 2: display length of the
 * field edited with the code and option (a user-defined code without the
 * host's values: 1); request 4: the job attributes of the file's host (date
 * format, edit descriptions). Without a host, request 4 clears the file's
 * job-attributes mark and stores the default formats. */
PLAT_EXPORT EXTRC ExtEdit(ND_File* file, ND_Field* field, int request, char code, char option,
                          short* length);
/* 0 valid (always for -1), 62 not valid (always for 0), 1 no host to ask,
 * else the failure code of the host request. */
PLAT_EXPORT EXTRC VfyCCSID(ND_File* file, short ccsid);
/* The text of a message constant from the host's message file. */
PLAT_EXPORT EXTRC ExtMsgCon(ND_File* file, char* textBuffer, unsigned short length, const char* messageId,
                            const char* messageFile);
/* Repairs in place a text whose end cut a double-byte run (shift-out 0x1E,
 * shift-in 0x1F, two bytes a character): the run is closed at a two-byte
 * boundary, or a run too short to keep becomes blanks. Nonzero when the
 * text still holds a shift-out. */
PLAT_TEST_EXPORT int DBCSTrunc(char* text);
/* The extraction result of a 16-bit host request code. An unknown code is
 * reported (message 111 to the trace) and is always a failure: the code
 * plus 200 in one byte, or EXTRC_UNMAPPED_HOST_CODE where that would read
 * as a success or a warning. */
PLAT_TEST_EXPORT EXTRC MapRetCode(int16_t code);
/* The request layer's text of the host request that failed last on this
 * thread (busy, or its conversation failed: results 3 and 4), such as "The
 * server is busy.", into `text` (at most `size` bytes with the
 * terminator); 0 when there is none. */
PLAT_EXPORT int ExtHostFailureText(char* text, unsigned size);
/* Opens a host request of the given kind (the request layer's open kinds)
 * on the alias's active server, channel or daemon as the server is reached;
 * the handle is stored through `handle` (null when none was opened) and
 * stays valid until LUMO_Close, whatever the result. */
PLAT_EXPORT int16_t LUMO_Open(const char* alias, char kind, unsigned long options, void* request, char** handle);
/* Ends a request that LUMO_Open opened; QRERC_HANDLE when it was closed
 * already (each request is closed once, whoever comes first). */
PLAT_EXPORT int16_t LUMO_Close(char* handle);
/* 1 for the results that are warnings only (0, 8, 9, 63, 64). */
PLAT_TEST_EXPORT int IsSoftError(EXTRC code);
/* The design's host alias, else the workbench's default one, into `alias`
 * (at most `size` bytes with the terminator); 1 when there is one. */
PLAT_EXPORT int GetTargetAlias(ND_File* file, char* alias, unsigned size);
/* Checks a host object. `kind`: 'C' 'D' 'E' 'M' 'U' 'Z' or another letter;
 * `objectType` "*LIB", another "*TYPE", or a member name. A library given as
 * "*LIBL" or "*CURLIB" is replaced by the one the object was found in (at
 * most `librarySize` bytes); `attributeOut` (of `attributeSize` bytes)
 * gets the object's attribute, `flagsOut` its flags, `valueOut` (when
 * given) its 16-bit value. */
PLAT_TEST_EXPORT EXTRC ChkCendrixObj(const char* alias, char* library, unsigned librarySize, const char* object,
                                     const char* objectType, char kind, char* attributeOut, unsigned attributeSize,
                                     unsigned short* flagsOut, short* valueOut);
/* ChkCendrixObj with the file's alias; 1 when the file has none. */
PLAT_TEST_EXPORT EXTRC ChkObj(ND_File* file, char* library, unsigned librarySize, const char* object,
                              const char* objectType, char kind, char* attributeOut, unsigned attributeSize,
                              unsigned short* flagsOut);

/* The events an extraction resets before its host request and sets when
 * the request has returned, so that a runner that stopped waiting tells
 * whether the request is still in progress. A runner names the event of the
 * extraction it starts by calling this on the extraction's thread (null or
 * empty: the default, the base name "lumoDBRefExtractEvent" or
 * "lumoMsgConExtractEvent", a dot and the process id). */
enum extevent_kind { EXTEVENT_DBREF = 0, EXTEVENT_MSGCON = 1 };
PLAT_TEST_EXPORT void ExtSetEventName(int kind, const char* name);

/* Translates the national characters of the first `count` texts for the
 * code page; answers the host library's code (1: none available). */
PLAT_EXPORT int LUMO_SpecialCharsXlate(char* codePage, int count, char* text1, char* text2, char* text3,
                                       char* text4, char* text5, char* text6);

#ifdef __cplusplus
}

/* ExtRef for a caller that may stop waiting for the extraction's thread:
 * while the field request is open, `*openFlag` is 1 and `*handleSlot` holds
 * its handle; the flag is cleared once the request is closed (either may be
 * null). The form above closes a request left open itself, writing "forced
 * close for extref" to standard output. `passThrough` goes to SetRefFldInfo. */
PLAT_EXPORT EXTRC ExtRef(ND_File* file, ND_Record* record, ND_Field* field, int passThrough, int* openFlag,
                         char** handleSlot);
/* ExtEdit with the sample value: kind 4 reads the job's system values into
 * the file's system information record (defaults from the user's locale
 * when the host cannot be asked); kinds 1 and 3 apply the edit word, any
 * other kind the edit code and modifier, to the digits of `value` into
 * `out` (room for twice the field's length and the edit word), the edited
 * length into `outLength`. 20 user-defined code not defined, 21 edit word
 * or 22 edit code not applicable, 23 modifier not allowed. */
PLAT_EXPORT EXTRC ExtEdit(ND_File* file, ND_Field* field, char kind, char* value, char editCode, char modifier,
                          char* editWord, char* out, short* outLength);

// What needs the host goes through this interface; tests install a double.
class PLAT_TEST_EXPORT HostExtraction {
public:
  virtual ~HostExtraction() = default;
  virtual EXTRC reference(ND_File* file, ND_Record* record, ND_Field* field);
  virtual EXTRC jobAttributes(ND_File* file);
  virtual EXTRC ccsid(ND_File* file, short ccsid);
  virtual EXTRC messageText(ND_File* file, char* textBuffer, unsigned short length,
                            const char* messageId, const char* messageFile);
  virtual int translateSpecialChars(char* codePage, int count, char** texts);
  // The host's object check: its 16-bit code, the answer in `answer` (184
  // bytes laid out as the request layer's CHKOUT).
  virtual int16_t objectCheck(const char* alias, const char* specification, const uint16_t check[4],
                              unsigned char* answer);
  // The field query: its 16-bit code, the description (kFieldResultSize
  // bytes) and the validity checks (kind, NUL-separated values) behind it.
  virtual int16_t fieldQuery(const char* alias, const char* key, unsigned char* result,
                             std::vector<std::pair<int, std::string>>* checks);
};

// Installs the host extraction (null: the built-in one, which reaches no
// host); answers the one installed before.
PLAT_TEST_EXPORT HostExtraction* setHostExtraction(HostExtraction* host);
#endif
