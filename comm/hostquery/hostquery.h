// hostquery: the host request layer. Every request returns a signed 16-bit
// QRERC_ code. The Qre functions go over the channel to a server's transport
// server; the Nyl functions go through the communication daemon and hand the
// call to their Qre twin for a server that is not a daemon server. The
// server name "LOCAL" (or "local", or none) is the workstation itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include "platform/win/exports.h"

struct ActiveServerRecord;
struct ServerXcb;

constexpr int16_t kNylNoHostLink = 1053;
// The communication daemon's program, and the named memory that exists while
// it runs.
constexpr const char* kNylDaemonProgram = "hostdaemon";
constexpr const char* kNylDaemonMemory = "/SHAREMEM/MerrowDaemon/Unique";

// The control block of one host request: 505 bytes at fixed offsets, integers
// in workstation (little-endian) order. The daemon link copies it whole into
// its request blocks. Fields that hold objects of this process (buffers,
// streams, the channel) hold 32-bit handles, never addresses; the request
// handle that callers keep is the address of the block.
#pragma pack(push, 1)
struct QRECB {
  uint32_t channel;          // channel path: handle of the request's channel
  uint32_t flags;            // the opening request's flags
  uint32_t infoFlags;
  uint32_t infoFlags2;
  uint32_t reserved16;
  uint32_t ioBuffer;
  uint32_t localCopy;        // handle (a QRECB address held as a handle) of a nested local put
  uint32_t localState;
  // One word, two uses that never meet: a member the editor holds marks its
  // editor buffer here (such a request never reaches the daemon); a request
  // answered in a transfer space carries the number that names its request
  // block and its space.
  union {
    uint32_t editBuffer;
    uint32_t blockNumber;
  };
  uint16_t carryLength;      // bytes carried over in ioBuffer between calls
  uint16_t requestLength;
  uint32_t fieldData;        // 1: the host returns field data
  uint32_t plxNamePresent;
  uint32_t fillCache;        // 1: the answer also fills the local cache file
  uint8_t opcode;            // kind of the open
  char serverName[9];        // NUL-terminated; empty for local requests
  char plxName[132];
  char localFile[260];
  unsigned char reserved454[8];
  uint32_t localStream;
  uint32_t cacheFile;
  char program[10];          // host program, blank-padded, no terminator
  uint32_t transferCount;    // daemon link
  uint32_t downloadState;    // daemon link
  uint32_t transferSpace;    // daemon link
  uint32_t requestCopy;      // daemon link
  uint32_t transferRecords;  // daemon link
  uint32_t typeFilter;
  uint8_t typeFilterActive;
};
#pragma pack(pop)
static_assert(sizeof(QRECB) == 505);

// Return codes of the host requests (signed 16-bit; 0 is success).
enum : int16_t {
  QRERC_SYS_ERR = -300, QRERC_SPACE = -200, QRERC_OK = 0, QRERC_FLAW = 1, QRERC_ERROR = 2,
  QRERC_YES = 3, QRERC_CANCEL = 5, QRERC_PROMPT = 6, QRERC_NOT_SUPPORTED = 7, QRERC_RETRY = 8,
  QRERC_IGNORE = 9, QRERC_APPLY = 10, QRERC_RESET = 11, QRERC_EXIT = 12,
  QRERC_MEMORY_STORAGE = 13, QRERC_CMDW_INITERR = 14, QRERC_RESERVED_SERVER = 128,
  QRERC_PARM_INVALID = 129, QRERC_BUFFER_SMALL = 130, QRERC_PARM_MISSING = 131,
  QRERC_PARM_COUNT = 132, QRERC_PROG_ERR = 133, QRERC_BAD_SEQUENCE = 134, QRERC_BAD_OPCODE = 135,
  QRERC_SYNTAX_ERR = 136, QRERC_FILE_ERR = 257, QRERC_LOCAL_OPEN = 258, QRERC_LOCAL_ERR = 259,
  QRERC_EOF = 260, QRERC_BAD_FILTER = 261, QRERC_BAD_CHAR = 262, QRERC_CHANGED = 286,
  QRERC_LIB_NF = 287, QRERC_LIB_AUTH = 288, QRERC_LIB_DAMAGED = 289, QRERC_LIB_LOCKED = 290,
  QRERC_OBJ_NF = 291, QRERC_OBJ_AUTH = 292, QRERC_OBJ_DAMAGED = 293, QRERC_OBJ_LOCKED = 294,
  QRERC_MBR_NF = 295, QRERC_MBR_LOCKED = 298, QRERC_REC_NF = 299, QRERC_REC_LOCKED = 300,
  QRERC_BAD_PTR = 301, QRERC_NULL_LIST = 302, QRERC_BAD_PATTERN = 303,
  QRERC_ATTR_MISMATCH = 304, QRERC_LIB_STORAGE = 305, QRERC_OBJ_STORAGE = 306,
  QRERC_DDM_EXTRACT = 307, QRERC_BAD_KEYNAME = 308, QRERC_BAD_TYPE = 309,
  QRERC_BAD_PAGE_WIDTH = 310, QRERC_MBR_NOT_PRTF = 311, QRERC_INVALID_FM = 312,
  QRERC_FM_NOT_ACC = 313, QRERC_DS_NF = 314, QRERC_DS_AUTH = 315, QRERC_DS_STORAGE = 316,
  QRERC_PATH_NF = 317, QRERC_MSG_NF = 318, QRERC_BAD_DATA = 319, QRERC_MAX_REC_LEN = 320,
  QRERC_DATETIME_NA = 321, QRERC_SET_DATE_ERR = 322, QRERC_AUTH_READ = 323,
  QRERC_LIB_AUTH_READ = 324, QRERC_INVALID_OBJ_AUTH = 325, QRERC_INVALID_LIB_AUTH = 326,
  QRERC_ARCHIVED = 327, QRERC_SOFT_XLATE_ERR = 328, QRERC_FILE_BASEDON = 329,
  QRERC_DATAAREA_NF = 330, QRERC_BAD_SERVER_NAME = 331, QRERC_SUBSTITUTE_CHAR = 332,
  QRERC_HARD_XLATE_ERR = 333, QRERC_DEBUG_MODE = 334, QRERC_FILE_NF = 384,
  QRERC_FILE_NAME = 385, QRERC_FILE_INFO = 386, QRERC_FILE_RANGE = 387, QRERC_TRUNCATED = 388,
  QRERC_LOCK_INFO = 389, QRERC_FILE_EMPTY = 390, QRERC_FILE_LOCKED = 391,
  QRERC_FILE_READONLY = 392, QRERC_FILE_AUTH = 393, QRERC_FILE_STORAGE = 394,
  QRERC_DISK_READONLY = 395, QRERC_UNABLE_XLATE = 396, QRERC_DS_EMPTY = 397,
  QRERC_FIELD_NF = 454, QRERC_FILE_TYPE = 457, QRERC_RECORD_NF = 473, QRERC_CCSID_NF = 474,
  QRERC_RSST_ERR = 481, QRERC_EDIT_NF = 497, QRERC_INVALID_SYM = 498, QRERC_EDIT_LONG = 499,
  QRERC_EDIT_SHORT = 500, QRERC_CMD_ERR = 576, QRERC_SYN_ERR = 577, QRERC_PROCESSOR_NF = 578,
  QRERC_SYNCHK_NA = 579, QRERC_SCLIB_NOT_SUPPORTED = 640, QRERC_SCLIB_NOT_INST = 641,
  QRERC_SCLIB_PROJ_INV = 642, QRERC_SCLIB_NO_PROJ = 643, QRERC_SCLIB_PROJ_AUTH = 644,
  QRERC_SCLIB_PROJ_INUSE = 645, QRERC_SCLIB_GROUP_INV = 646, QRERC_SCLIB_NO_GROUP = 647,
  QRERC_SCLIB_TYPE_INV = 648, QRERC_SCLIB_PART_INV = 649, QRERC_SCLIB_LISTERR = 650,
  QRERC_SCLIB_NO_PART = 651, QRERC_SCLIB_ERR = 652, QRERC_CHECKEDOUT = 657,
  QRERC_MECHKOUT = 658, QRERC_PREEXIT_ERR = 659, QRERC_POSTEXIT_ERR = 660,
  QRERC_CACHE_BADENV = 704, QRERC_CACHE_NOTHERE = 705, QRERC_CACHE_DISKFULL = 706,
  QRERC_CACHE_IOERROR = 707, QRERC_CACHE_ERROR = 708, QRERC_CACHE_NF_CREATED = 709,
  QRERC_SERVER_NOT_REGIS = 720, QRERC_TOLQA_COMM_ONLY = 721, QRERC_NO_STRMERROW = 722,
  QRERC_NO_SERVERS = 723, QRERC_SAME_SERVER = 724, QRERC_NULL_CCSIDR = 768,
  QRERC_NO_ENTRY = 785, QRERC_CCSID_0 = 801, QRERC_CCSID_65535 = 817,
  QRERC_N1_TOO_SMALL = 833, QRERC_SEL_NOT_VALID = 849, QRERC_N2_TOO_BIG = 850,
  QRERC_N2_TOO_SMALL = 858, QRERC_RDCT_NOT_FOUND = 865, QRERC_RCDT_UNAVAILABLE = 866,
  QRERC_RCDT_BAD_STRUCT = 881, QRERC_NO_ES_ELEMENT = 884, QRERC_NO_CSCP_ELEMENT = 886,
  QRERC_CCSID_BAD_RANGE = 897, QRERC_ESIN_BAD_RANGE = 898, QRERC_N1_LESS_2 = 899,
  QRERC_SEL_BAD_RANGE = 907, QRERC_TOOL_NOT_VALID = 1024, QRERC_SERVER_UNKNOWN = 1025,
  QRERC_NO_SERVER = 1026, QRERC_COMM_ERR = 32668, QRERC_LOST = 32749,
  QRERC_DAEMON_GONE = 32750,  // the text table's code without a name of its own
  QRERC_UNKNOWN_SERVER = 32751, QRERC_INACT = 32752, QRERC_BUSY = 32753, QRERC_HANDLE = 32754,
  QRERC_INVALID = 32755, QRERC_2BIG = 32756, QRERC_GETPENDING = 32757, QRERC_GETMORE = 32758,
  QRERC_GETNONE = 32759, QRERC_FENCE = 32760, QRERC_UMS7 = 32761, QRERC_UMS6 = 32762,
  QRERC_UMS5 = 32763, QRERC_UMS4 = 32764, QRERC_UMS3 = 32765, QRERC_UMS2 = 32766,
  QRERC_UMS1 = 32767,
};

// Kinds of the open (QreOpen's opcode).
enum : uint8_t {
  kQreOpenMember = 1, kQreOpenList = 2, kQreFieldQuery = 3, kQreFileQuery = 4,
  kQreOpenNumbered = 12, kQreOpenPut = 13, kQreOpenSyntax = 15, kQreOpenCommand = 16,
  kQreOpenAttributes = 17, kQreOpenRecord = 18, kQreOpenEditor = 20,
  // Library lists of QreOpenList2, by library kind.
  kQreOpenPlxList = 21, kQreOpenNfsKorvelList = 22, kQreOpenNfsBrennacList = 23, kQreOpenNfs400List = 24,
};

extern "C" {

// With flags exactly 512 nothing; otherwise starts `hostdaemon` when its
// named memory "/SHAREMEM/MerrowDaemon/Unique" does not exist and waits
// (bounded) until it is up. 0; the system's error code when the program
// cannot be started; 1460 when it did not come up in time. The server name
// is not used.
PLAT_EXPORT int16_t NylInit(const char* server, uint32_t flags);

// Named memory: `size` bytes after an 8-byte head (handle, creating process).
// Allocating an existing name maps the existing block (its contents kept)
// and makes the caller its creator; Get only opens a live block.
PLAT_EXPORT void* NylAllocNamedSharedMem(const char* name, uint32_t size);
PLAT_EXPORT void* NylGetNamedSharedMem(const char* name);
PLAT_EXPORT void NylFreeNamedSharedMem(void* data);
// The creator's handle recorded in the head of the block.
PLAT_TEST_EXPORT uint32_t NylSharedMID(void* data);
PLAT_EXPORT void NylLibl(uint32_t, uint32_t);

// 130 length below 268; 32752 server not active; 302 empty user ID; else 0
// with user ID (0-10), password (11-267) and, above 524 bytes, the partner name.
PLAT_EXPORT int NylUserIdPwd(const char* server, char* buffer, uint16_t length, int mode);

// ---- emulated file attributes ----------------------------------------------------------
// Named attributes of PC files (".TYPE", ".SUBJECT", ".LRECL" ...) kept in
// the settings profile "File settings", one section per file. Results: 0;
// 8 no memory; 111 buffer too small; 254 the profile failed; 385 (set only)
// a name that is no file name. Get: `*length` is the capacity on entry and
// the bytes delivered (the value and a zero byte; an attribute never set is
// the empty value) or, on 111, the bytes needed. Set: entry i stores
// lengths[i] bytes of values[i] under names[i] (names ends with null); the
// type codes are accepted and not used.
PLAT_EXPORT int PellixGetEA(const char* fileName, const char* attribute, void* reserved, char* buffer,
                            uint16_t* length);
PLAT_EXPORT int PellixSetEAs(const char* fileName, const char* const* names, const void* const* values,
                             const uint16_t* lengths, const uint16_t* typeCodes);
// 1 when the name is empty or holds a control byte or one of * ? < > ".
PLAT_TEST_EXPORT int PellixInvalidFileName(const char* name);
// The version attribute of cache entry files.
constexpr const char* kCacheVersionAttribute = ".MERROWCACHEVERSION";
constexpr const char* kCacheVersion = "V3R6M0";
// The cache's files in the folder MERROWCACHEDIR names: the control file
// "ZOLCACHE." and the entry files "ZOLCACHE.<stamp>".
constexpr const char* kCacheFilePrefix = "ZOLCACHE.";

// ---- change-management requests ------------------------------------------------------
// The parameters of a library list or part request. `flags`: low byte kept
// here (8: an entry's fields are separated by zero bytes, else blanks; 0x10
// the local cache, 0x80 its refresh); the list level in the second byte
// (0x800, 0x400, 0x200 or 0x100); the rest goes to the host and comes back.
// `infoFlags`: the fields of each entry (bits 31 to 13). `libraryKind`:
// "PLX", "NFSKORVEL", "NFSBRENNAC" or "NFS400". A part specification is
// "PRJ(project) GRP(group) TYPE(type) PART(part)".
struct QRELIBIN {
  uint32_t flags;
  uint32_t infoFlags;
  uint32_t infoFlags2;
  const char* libraryKind;
  const char* specification;
};
// The answer of the part information: `length` holds the entry's capacity
// (low 16 bits) on entry and its length on return; `more` is 1 when the
// entry was cut.
struct PartInfoResult {
  uint32_t reserved;
  char* entry;
  uint32_t* length;
  uint32_t more;
};
// 133 missing arguments; 640 unknown kind; the list's code. The reads give
// one entry each (130 when it does not fit), the close ends it.
PLAT_TEST_EXPORT int16_t QreOpenList2(const char* server, QRELIBIN* in, void** handle);
PLAT_EXPORT int16_t NylOpenList2(const char* server, QRELIBIN* in, void** handle);
// The fields of an unpacked entry for the list level of `flags`, written to
// the slots of `fields` (18); null without entry or slots.
PLAT_EXPORT const char** QreLibGetPLXInfo(uint32_t flags, uint32_t infoFlags, const char* entry, const char** fields);
// One part's entry (levels 0x100 and 0x200). With `check`: 657 when another
// user (or the caller, into another group) has it checked out, 658 when the
// caller has it in this group. 651 no such part; 129, 642, 646, 648, 649 a
// bad specification.
PLAT_TEST_EXPORT int16_t QreLibPartInfo(const char* server, QRELIBIN* in, PartInfoResult* result, int check);
PLAT_EXPORT int16_t NylLibPartInfo(const char* server, QRELIBIN* in, PartInfoResult* result, int check);
// Flags 0x80000000: check the part out into the specification's group
// (exit programs ZOLCCOEN and ZOLCCOEX around it; 659/660 when they fail);
// 0x40000000: only the member that holds it. `member` gets "LIB/FILE(PART)".
PLAT_TEST_EXPORT int16_t QreLibGetPart(const char* server, uint32_t flags, const char* kind, const char* specification,
                                       char* member);
PLAT_EXPORT int16_t NylLibGetPart(const char* server, uint32_t flags, const char* kind, const char* specification,
                                  char* member);
// Changes a part's information on the host (prompted again after a failure
// with messages) and refreshes the member's stamp field.
PLAT_TEST_EXPORT int16_t QreLibChgPartInfo(const char* server, const char* kind, const char* specification,
                                           const char* member, void* stamp);
PLAT_EXPORT int16_t NylLibChgPartInfo(const char* server, const char* kind, const char* specification,
                                      const char* member, void* stamp);
// 7 (133 with an argument missing).
PLAT_TEST_EXPORT int16_t QreLibCheckInPart(const char* server, const char* kind, const char* specification,
                                           void* result);
// 0 (133 with an argument missing); nothing is done.
PLAT_TEST_EXPORT int16_t QreLibDelExptdPart(const char* server, const char* kind, const char* specification);
// The projects (pattern "PRE*": names beginning with PRE; "PRE": the first
// such name only), 136-byte entries filling `size` bytes at most.
struct ProjectEntry {
  char project[33];
  char code[5];
  int32_t first;
  int32_t second;
  char description[81];
  int32_t third;
};
static_assert(sizeof(ProjectEntry) == 136);
struct GroupEntry {
  char project[33];
  int32_t first;
  int32_t second;
  char group[33];
  char code[5];
  char secondName[33];
  char shortCode[3];
  char description[81];
  char tenCharacters[11];
  int32_t yes;  // the host's yes letter stands in its column
  unsigned char reserved[44];
};
static_assert(sizeof(GroupEntry) == 260);
PLAT_TEST_EXPORT int16_t QreQryPrj(const char* server, const char* pattern, ProjectEntry* entries, uint16_t size,
                                   uint32_t flags);
PLAT_TEST_EXPORT int16_t QreQryGroup(const char* server, const char* project, const char* pattern, GroupEntry* entries,
                                     uint16_t size, uint32_t flags);

// ---- server administration -------------------------------------------------------
// The names of the active servers, "LOCAL" first: 8 characters blank-padded
// and a NUL each (flag 0x80000000: a blank and the host type in 8 more
// before the NUL), one more NUL at the end. `name` keeps only that server
// (cut at a blank or "/PLX", case ignored). Flags 0x10 daemon servers too,
// 0x100 only hosts whose type holds "400" and no LOCAL, 0x200 also daemon
// servers not yet connected. The count of entries; with no name and no
// server found, the user is offered the connection console.
PLAT_EXPORT int16_t QreAlias(const char* name, uint32_t flags, char* list);
PLAT_EXPORT int16_t NylAlias(const char* name, uint32_t flags, char* list);
// Fills the combination box of that window handle with the active and the
// configured servers' names. 0.
PLAT_TEST_EXPORT int16_t QreListServers(uint32_t box);
// 313-byte descriptions of the servers (LOCAL, active, configured). `count`:
// capacity in entries, then the entries filled (no entries: all counted).
// Flags 0x80 with a capacity of 1: only the server named at offset 13 of
// the entry (32752 when not active); 0x100 only "400" hosts. 388 when more
// servers than capacity.
PLAT_TEST_EXPORT int16_t QreServerInfo(void* entries, uint32_t* count, uint32_t flags);
PLAT_TEST_EXPORT int16_t NylServerInfo(void* entries, uint32_t* count, uint32_t flags);
// Ends the transport server of a channel-path server (none: all of them).
// Flags 1 force, 2 only servers whose setting is 0. 130 name too long, 128
// LOCAL or REMOTE, 32752 not active.
PLAT_TEST_EXPORT int16_t QreShutdown(const char* server, uint32_t flags);
// For a daemon server the daemon ends its connection: 0, or the status it
// left when the server is still connected.
PLAT_EXPORT int16_t NylShutdown(const char* server, int mode);
// Brings the server's emulator session (or, with activate 1, its window)
// forward. 0.
PLAT_EXPORT int16_t QreShowEmulation(const char* server, int activate);
PLAT_TEST_EXPORT int16_t NylShowEmulation(const char* server, int activate);
// The first active "400" host server's name, 8 characters blank-padded and
// no terminator: 0; 2 when there is none.
PLAT_TEST_EXPORT int QNYLFIRST(unsigned long flags, char* name);

// ---- names, user messages, file information, member description ---------------------
// Flags 0x80: the host name (17 bytes) of `serverName`; 0x40: the active
// server whose host name's first 17 bytes equal `hostName`'s. 133 no
// direction or empty input, 7 LOCAL, 32752 no such server.
PLAT_EXPORT int16_t QreMapServerName(char* serverName, uint32_t flags, char* hostName);
// "LIB/FILE(MEMBER)" -> "MEMBER.EXT" (the member cut to 8, the extension
// from the source file); "LIB/FILE" -> "FILE". 385 for a "(" without member
// or ")". The server is not used.
PLAT_EXPORT int16_t QreMapRemoteName(const char* server, const char* remoteName, char* localName);
// "C:\DIR\NAME.EXT" -> "*CURLIB/FILE(NAME)", "NAME" -> "*CURLIB/NAME". 0.
PLAT_EXPORT int16_t QreMapLocalName(const char* server, const char* localName, char* remoteName);
// The message box of a return code (owner: a window handle, 0 for none),
// "%1" and "%2" replaced by the inserts. 0 OK, 3 Yes, 5 No, -300 otherwise.
PLAT_EXPORT int16_t QrePutMessage(uint32_t owner, const char* insert1, const char* insert2, uint16_t code);
PLAT_EXPORT int16_t NylPutMessage(uint32_t owner, const char* insert1, const char* insert2, uint16_t code);
// One line in the server's command window (flags 0x2000: nothing; 0x80:
// the window is not shown). 0.
PLAT_EXPORT int16_t QreLog(const char* server, uint32_t flags, const char* text);

// File information: the date and the time are 32-bit units of bit fields
// (fib:: masks); the texts point into the packed buffer they came from.
struct FIB {
  uint32_t date;  // day bits 0-4, month 5-8, year 9-20
  uint32_t time;  // second bits 0-5, minute 6-11, hour 12-16
  uint32_t blockSize;
  uint16_t recordLength;
  int16_t recordFormat;  // 0 fixed ("F"), 1 otherwise
  const char* sourceType;
  const char* description;
  const char* name;
};
namespace fib {
constexpr uint32_t kDateMask = 0x1FFFFF, kTimeMask = 0x1FFFF;
}
// Unpacks the fields the information bits select (0x80000000 date and time,
// 0x40000000 block size, 0x20000000 record length, 0x10000000 record format,
// 0x08000000 source type, 0x04000000 text (skipped), 0x02000000 description,
// 0x00100000 name); the bytes of `packed` read.
PLAT_EXPORT int32_t QreGetFIB(uint32_t flags, const char* packed, FIB* block);
// Packs them for the host (no name, no text); the bytes written, 0 when a
// selected field does not fit into `size`.
PLAT_EXPORT int32_t QrePutFIB(uint32_t flags, const FIB* block, char* buffer, uint16_t size);

// A member's description as the host answers it, 132 bytes.
struct MBRDESC {
  unsigned char bytes[132];
};
namespace mbrdesc {
constexpr std::size_t kFirstText = 0, kFirstTextSize = 11;    // workstation text
constexpr std::size_t kMemberText = 11, kMemberTextSize = 51;  // workstation text
constexpr std::size_t kTextFields = 62, kTextFieldsSize = 56;  // workstation text
constexpr std::size_t kCreated = 76, kChanged = 83, kDateSize = 7;  // inside the text fields
constexpr std::size_t kFirstNumber = 120, kSecondNumber = 124;  // u32, workstation order
constexpr std::size_t kThirdNumber = 128, kFourthNumber = 130;  // u16, workstation order
}  // namespace mbrdesc
// 0 and the description; 328 when the member text could not be translated
// (the rest delivered); the host's code.
PLAT_EXPORT int16_t QreMbrInfo(const char* server, const char* member, MBRDESC* description, uint32_t flags);
PLAT_EXPORT int16_t NylMbrInfo(const char* server, const char* member, MBRDESC* description, uint32_t flags);

// ---- focus switch and batch start -----------------------------------------------------
// Starts a thread that brings the server's emulator session forward (one
// at a time: a second start waits for the first thread). 0, 32752 server not
// active, -300 no thread.
PLAT_TEST_EXPORT int16_t QreSwitchFocusStart(const char* server);
// Records the stop request; 1 when the last switch thread has ended, else 0.
PLAT_TEST_EXPORT int32_t QreSwitchFocusStop(void);
void focusSwitchThread(const char* server);
struct IpcChannel;
// Sends a command request on the channel while a switch thread brings the
// emulator session forward, then reads the reply into `request`.
int16_t sendWithFocusSwitch(const char* server, IpcChannel* channel, void* request, uint16_t length,
                            uint16_t replyCapacity);
// Submits the host job that starts the workbench server of `server` (remote
// location: none for *PRV) and waits up to a minute for the server. 0; 32752
// bad server name; 129 bad remote location; 5 sign-on cancelled; 720.
PLAT_TEST_EXPORT int16_t QreBatchSTRMERROW(const char* server, const char* remoteLocation);
int16_t startServerBatch(const char* server, const char* remoteLocation);

// The text of a return code, NUL-terminated, at most size - 1 characters;
// 0, or 2 when the text cannot be loaded.
PLAT_EXPORT int16_t QreRcText(int16_t code, char* text, uint16_t size);
// The host type of a server ("400" ...; "LOCAL" for the workstation), cut
// at its first blank; hostType holds 9 bytes.
PLAT_EXPORT int16_t QreHostType(const char* server, char* hostType);
// QreHostType once the communication daemon runs (NylInit).
PLAT_EXPORT int16_t NylHostType(const char* server, char* hostType);
// 0 when the server can take a request now, QRERC_BUSY while it serves
// another, QRERC_SYS_ERR when that cannot be told, or QreHostType's code.
PLAT_TEST_EXPORT int16_t QreHostBusy(const char* server);
PLAT_EXPORT int16_t NylHostBusy(const char* server);

// The process's request queue: entries take turns in the order they were
// set (bit 0x01 of the options: answer 32753 rather than wait). Clearing
// an entry that is not the first gives 134; 100 entries at most (-300).
PLAT_TEST_EXPORT int16_t QreBlockSet(const char* server, uint32_t options, void** entry);
PLAT_TEST_EXPORT int16_t QreBlockWait(const char* server, uint32_t options, void** entry);
PLAT_TEST_EXPORT int16_t QreBlockClear(void* entry);
PLAT_EXPORT void QreExitProc(void);

// Opens a request (kind: kQreOpen...); the handle is set at once and stays
// valid until QreClose/NylClose, whatever the result. Member and list kinds
// take the member specification or list text as argument.
PLAT_EXPORT int16_t QreOpen(const char* server, uint8_t opcode, uint32_t flags, const void* argument,
                            void** handle);
PLAT_EXPORT int16_t NylOpen(const char* server, unsigned char kind, uint32_t flags, const char* object,
                            void** handle);
// A list of libraries, files or members ("LIB(L) FILE(F) MBR(*ALL) MBRTYPE(A B)");
// several member types are filtered here. The reads deliver one entry each.
PLAT_TEST_EXPORT int16_t QreOpenList(const char* server, char* listText, uint32_t flags, void** handle);
PLAT_EXPORT int16_t NylOpenList(const char* server, char* listText, uint32_t flags, void** handle);
// A member (or, on "LOCAL", a file) opened for reading; flag 0x8000 gives
// the stamp field in lockInfo; info receives the file information.
PLAT_TEST_EXPORT int16_t QreOpenGet(const char* server, const char* member, const char* options, uint32_t flags,
                                    char* info, uint16_t infoSize, char* lockInfo, void** handle);
PLAT_EXPORT int16_t NylOpenGet(const char* server, const char* member, const char* options, uint32_t flags,
                               char* info, uint16_t infoSize, char* lockInfo, void** handle);
// The open-and-get in the place of the caller's request-queue entry
// (QreBlockSet), which stays the caller's; null: in one of its own.
PLAT_TEST_EXPORT int16_t QreBlockOpenGet(const char* server, const char* member, const char* options,
                                         uint32_t flags, char* info, uint16_t infoSize, char* lockInfo,
                                         void* queueEntry, void** handle);
PLAT_TEST_EXPORT int16_t NylBlockOpenGet(const char* server, const char* member, const char* options,
                                         uint32_t flags, char* info, uint16_t infoSize, char* lockInfo,
                                         void* queueEntry, void** handle);
// A request of the editor kind (kQreOpenEditor: an open-and-get with 0x20 of
// a member the source editor holds open): the editor's document, whose
// elements are the member's records, and the slot of the request's current
// element (null before the first is taken; the reader moves it on). Null
// for any other handle.
PLAT_EXPORT struct QuilletCONTEXT* NylEditorDocument(void* handle, struct tele*** current);
// A member (or a local file) opened for new records; QreClosePut ends it.
PLAT_EXPORT int16_t QreBlockOpenPut(const char* server, const char* member, const char* options,
                                    uint32_t flags, const char* expectedStamp, void* queueEntry, void** handle);
// The next record (flag 0x02: lines ended by CR LF) or list entry; 260 at the end.
PLAT_EXPORT int16_t QreRead(void* handle, void* buffer, uint16_t size, uint16_t* length);
PLAT_EXPORT int16_t NylRead(void* handle, void* buffer, uint16_t size, uint16_t* length);
// One record (flag 0x02: a piece of a stream of lines) of a put (kind 13).
PLAT_EXPORT int16_t QreWrite(void* handle, const void* data, uint16_t length, uint16_t* written);
PLAT_EXPORT int16_t NylWrite(void* handle, const void* data, uint16_t length, uint16_t* written);
// Ends a put: the host's answer, and its stamp field when `stamp` is given.
PLAT_EXPORT int16_t QreClosePut(void* handle, void* stamp);
// Ends any request and releases its handle.
PLAT_EXPORT int16_t QreClose(void* handle);
PLAT_EXPORT int16_t NylClose(void* handle);

// Whole-member transfer between a member ("LIB/FILE(MEMBER)") and a local file.
PLAT_TEST_EXPORT int16_t QreGetFile(const char* server, const char* member, char* localName, uint32_t options,
                                    void* stampField);
PLAT_EXPORT int16_t NylGetFile(const char* server, const char* member, char* localName, uint32_t options,
                               void* stampField);
PLAT_TEST_EXPORT int16_t QrePutFile(const char* server, const char* localName, char* member, uint32_t options,
                                    void* stampField);
PLAT_EXPORT int16_t NylPutFile(const char* server, const char* localName, char* member, uint32_t options,
                               void* stampField);

// Options 0xC000 take the member's lock and return its stamp field; options
// without them give the lock back with that stamp field.
PLAT_TEST_EXPORT int16_t QreLock(const char* server, const char* member, uint32_t options, void* stampField);
PLAT_EXPORT int16_t NylLock(const char* server, const char* member, uint32_t options, void* stampField);
// The fields the options' high bits ask for (8: binary form).
PLAT_TEST_EXPORT int16_t QreGetFileInfo(const char* server, const char* member, uint32_t options, void* buffer,
                                        uint16_t size);
PLAT_EXPORT int16_t NylGetFileInfo(const char* server, const char* object, uint32_t flags, void* buffer,
                                   uint16_t length);
// Sets the member's source type (0x08000000), text (0x02000000) and third
// value (0x00200000) from `values`, one NUL-terminated text for each bit the
// options name; with none of the high bits, `values`' first text alone.
// The date and time of the last change of each member of `names` (NUL-
// terminated specifications, ended by an empty one), one 10-byte entry per
// name: code (workstation order; 0 when the date came), year (workstation
// order), month, day, hour, minute, second and one byte as the host sends it.
// An entry whose code is not 0 keeps its date bytes. The date requests are
// exported for the programs that keep several members' dates; the tool set
// itself makes none.
PLAT_EXPORT int16_t QreGetDateTime(const char* server, const char* names, uint32_t options, void* entries);
PLAT_EXPORT int16_t NylGetDateTime(const char* server, const char* names, uint32_t options, void* entries);
// A date and time as the host reads it: year (big-endian), month, day,
// hour, minute, second and one more byte.
struct HostDateTime {
  unsigned char bytes[8];
};
// Sets the date and time of the last change of each member of `names`;
// `codes` gets one code per name (0: set).
PLAT_EXPORT int16_t QreSetDateTime(const char* server, const char* names, uint32_t options,
                                   HostDateTime dateTime, int16_t* codes);
PLAT_EXPORT int16_t NylSetDateTime(const char* server, const char* names, uint32_t options,
                                   HostDateTime dateTime, int16_t* codes);
PLAT_TEST_EXPORT int16_t QreSetFileInfo(const char* server, const char* member, const char* values,
                                        uint32_t options);
PLAT_EXPORT int16_t NylSetFileInfo(const char* server, const char* member, const char* values,
                                   uint32_t options);
PLAT_EXPORT int16_t QreDeleteFile(const char* server, const char* member, uint32_t options,
                                  const void* stampField);
PLAT_EXPORT int16_t NylDeleteFile(const char* server, const char* member, uint32_t options,
                                  const void* stampField);

// ---- database queries, message texts, CCSID checks, edit words ----------------
// The argument of the field query (kind kQreFieldQuery) and the file query
// (kind kQreFileQuery): the key and the area the answer is written to.
struct QueryRequest {
  const char* key;
  void* result;
};
// The field query key, 45 bytes: library, file, record format and field,
// NUL-terminated in 11-byte fields, and one option character.
constexpr std::size_t kFieldKeySize = 45;
constexpr std::size_t kFieldKeyLibrary = 0, kFieldKeyFile = 11, kFieldKeyRecord = 22,
                      kFieldKeyField = 33, kFieldKeyOption = 44;
// The file query key, 36 bytes: library, file and record format,
// NUL-terminated in 11-byte fields, two option characters and one byte not
// used. The answer, 36 bytes: fields, record length and key fields (u16 at
// 0, 2, 4, workstation order once converted), 2 bytes as sent, the member
// count (u32 at 8) and 23 characters: the record format name, blank-padded
// to 10, a blank, the file's type (PF or LF) and blanks.
constexpr std::size_t kFileKeySize = 36;
constexpr std::size_t kFileKeyLibrary = 0, kFileKeyFile = 11, kFileKeyRecord = 22,
                      kFileKeyOptions = 33;
constexpr std::size_t kFileResultSize = 36;
namespace fileresult {
constexpr std::size_t kFields = 0, kRecordLength = 2, kKeyFields = 4, kMembers = 8, kText = 12;
constexpr std::size_t kTextSize = 23;
}  // namespace fileresult

// The arguments of the member kinds of the open that carry more than the
// member specification. Answer and attribute areas are prefixed-data
// fields (a 2-byte big-endian length and the data) of at most
// kOpenAnswerCapacity bytes; a host answer that does not fit gives 130.
constexpr std::size_t kOpenAnswerCapacity = 2 + 4096;
#pragma pack(push, 1)
// Kinds kQreOpenMember and kQreOpenPut with flags 0x4000 or 0x8000: a read
// receives the member's stamp field in the answer area; a put sends the
// area's field (the stamp the caller last saw: the host refuses the put
// with 286 when the member changed since).
struct MemberRequest {
  const char* member;
  unsigned char answer[kOpenAnswerCapacity];
};
// Kind kQreOpenNumbered: the records from the first number to the second
// (1-based; 0 as the second: to the end). With flags 0x4000 or 0x8000 the
// answer area receives the member's stamp field.
struct NumberedMemberRequest {
  const char* member;
  uint32_t first;
  uint32_t second;
  unsigned char unused[8];
  unsigned char answer[kOpenAnswerCapacity];
};
// Kind kQreOpenAttributes: the members of "LIB/FILE(PATTERN)" as list
// entries, from entry `first` (0-based) and at most `second` of them (0:
// all). The attribute block sent holds a member type pattern in the host's
// code page (empty: any type); the host's block answers the count of
// members (u32, big-endian) that match.
struct AttributeRequest {
  const char* member;
  uint32_t first;
  uint32_t second;
  unsigned char attributes[kOpenAnswerCapacity];
};
// Kind kQreOpenRecord: one record of a member replaced through the one
// 22-byte write that follows the open; `number` is the record's number
// (1-based). The block: two numbers (workstation order) and a 10-character
// text, which the host takes as the expected first characters of the
// record (blanks: any).
struct RecordRequest {
  const char* member;
  uint32_t number;
  uint16_t blockFirst;
  uint16_t blockSecond;
  char blockText[10];
};
#pragma pack(pop)
constexpr std::size_t kRecordWriteSize = 22;

// The field query answer, 454 bytes, numbers in workstation order and
// texts in the workstation's code page once the open has converted it.
constexpr std::size_t kFieldResultSize = 454;
namespace fieldresult {
constexpr std::size_t kLength = 0;          // u16: length in characters or digits
constexpr std::size_t kDecimals = 2;        // u16: decimal positions
constexpr std::size_t kAllocated = 4;       // u16: allocated length of a VARLEN field
constexpr std::size_t kDataCode = 6;        // 1 byte, not converted: the type code (0 binary,
                                            //   1 float, 2 zoned, 3 packed, 4 character,
                                            //   5 graphic, 6 open, 11 date, 12 time, 13 timestamp)
constexpr std::size_t kAttributes = 7;      // 58 characters, see the offsets below
constexpr std::size_t kDataType = 7;        //   the data-type letter
constexpr std::size_t kShift = 8;           //   the keyboard-shift letter, blank for none
constexpr std::size_t kUsage = 9;           //   B, I, O
constexpr std::size_t kEditCode = 10;       //   blank for none
constexpr std::size_t kEditModifier = 11;   //   blank for none
constexpr std::size_t kAttributesSize = 58;
constexpr std::size_t kLibrary = 65;        // NUL-terminated, 21: the file's library
constexpr std::size_t kFile = 86;           // NUL-terminated, 21
constexpr std::size_t kRecord = 107;        // NUL-terminated, 21: the record format
constexpr std::size_t kText = 128;          // NUL-terminated, 51: the field's text
constexpr std::size_t kHeadings = 179;      // 258: three column headings of 60, then
constexpr std::size_t kHeadingSize = 60;    //   the edit word from 359, 64 characters
constexpr std::size_t kEditWord = 359;
constexpr std::size_t kEditWordSize = 64;
constexpr std::size_t kHeadingsSize = 258;
constexpr std::size_t kFlags = 437;         // 1 byte, not converted: kFieldAllowNull ...
constexpr std::size_t kNumbers = 438;       // eight u16; the first is the field's CCSID
constexpr uint8_t kFieldAllowNull = 0x01, kFieldVarlen = 0x02;
// Within the attributes: the floating-point precision ('D' double, 'E'
// single, blank), the date or time separator (blank when none is given)
// and the alias (30 characters, blank-padded).
constexpr std::size_t kPrecision = 12, kSeparator = 13, kAlias = 14, kAliasSize = 30;
// Among the numbers after the CCSID: the date or time format code (0xFFFF
// none; 0 *JOB, 1/2 *USA, 3/4 *ISO, 5/6 *EUR, 7/8 *JIS for a date/time, 23
// *MDY, 24 *DMY, 25 *YMD, 26 *JUL, 27 *HMS) and the date and time keyword
// flags (0x80 no DATFMT, 0x40 DATFMT *JOB, 0x20 no DATSEP, 0x10 DATSEP
// *JOB, 0x08 no TIMFMT, 0x02 no TIMSEP, 0x01 TIMSEP *JOB).
constexpr std::size_t kFormatCode = kNumbers + 2, kDateTimeFlags = kNumbers + 4;
constexpr uint16_t kNoFormatCode = 0xFFFF;
// Then the validity checks present (high byte A: 0x80 CHECK(VN), 0x40
// CHECK(VNE), 0x20 COMP, 0x10 RANGE, 0x08 VALUES, 0x04 CHKMSGID; low byte B:
// the CHECK codes 0x80 AB, 0x40 ME, 0x20 MF, 0x08 M10, 0x04 M11, 0x02 M10F,
// 0x01 M11F), the attribute flags (low byte C, high byte the field flags)
// and a further attribute the host passes on as it is.
constexpr std::size_t kValidityPresent = kNumbers + 6, kAttributeFlags = kNumbers + 8,
                      kFurtherAttribute = kNumbers + 10;
// And the length of the edit word (0: the field has none); the word's room
// is padded with blanks, and an edit word's blanks at its end count.
constexpr std::size_t kEditWordLength = kNumbers + 12;
}  // namespace fieldresult
// A further entry of the field query, one per validity check of the field
// (at most 206 bytes): the length of the value area (u16), a number not used,
// the check's kind (u16), then the values, each ended by a NUL.
constexpr std::size_t kValidityRecordSize = 206;
constexpr std::size_t kValidityLength = 0, kValidityKind = 4, kValidityValues = 6;

// The texts of a host message. `message` is the message identifier, a
// blank and the message file ("LIB/MSGF" or "MSGF"); the option bits
// 0x10000000 identifier, 0x80000000 severity, 0x40000000 first-level and
// 0x20000000 second-level text choose the lines delivered into `buffer`
// (line feeds between them, NUL behind the last). `buffer` also carries the
// request out, so `size` bounds both.
PLAT_EXPORT int16_t QreMsgText(const char* server, const char* message, uint32_t options, char* buffer,
                               uint16_t size);
PLAT_EXPORT int16_t NylMsgText(const char* server, const char* message, uint32_t options, char* buffer,
                               uint16_t size);
// 0 when the host knows the coded character set identifier, 474 when not.
PLAT_EXPORT int16_t QreCheckCCSID(const char* server, uint16_t ccsid, uint32_t flags);
PLAT_EXPORT int16_t NylCheckCCSID(const char* server, uint16_t ccsid, uint32_t flags);

// The parameters of the sort sequence table request. The receiver gets four
// numbers (workstation order) at 0 and the host's data at 16, its first 47
// bytes in the workstation code page (table name at 38, library at 48,
// language identifier at 58); whenever the cache is used it must hold 320
// bytes.
#pragma pack(push, 1)
struct RSSTPARM {
  void* receiver;
  uint32_t receiverLength;  // low 16 bits used
  uint32_t ccsid;           // requested CCSID (65535: the job's)
  char table[10];           // blank-padded, e.g. "*HEX"
  char library[10];         // blanks for a special table name
  char language[10];        // e.g. "*JOB"
  char format[8];           // "RSST0100"
};
#pragma pack(pop)
// 0 and the table in the receiver; 130 with the part that fits; 481 with the
// host's message in the receiver. Flags 0x10: answered from the local cache
// when it holds the table (709 never returned: a new entry is filled from the
// host); with 0x80 too the host is asked and the entry rewritten.
PLAT_TEST_EXPORT int16_t QreRSST(const char* server, uint32_t flags, RSSTPARM* record);
PLAT_EXPORT int16_t NYLRSST(const char* server, uint32_t flags, RSSTPARM* record);

// Edit word request: numbers in workstation order. Function "3" asks for the
// job's edit descriptions (the long answer), any other for an edited text.
#pragma pack(push, 1)
struct EDIN {
  uint16_t value;
  int16_t first;
  int16_t second;
  char function;
  char editCode;
  char text[258];
};
struct EDOUT {
  int16_t length;  // the short answer's length, or the long answer's count
  char text[1104];
};
#pragma pack(pop)
static_assert(sizeof(EDIN) == 266);
constexpr std::size_t kEditShortAnswer = 258, kEditLongAnswer = 1106;
constexpr std::size_t kEditDescriptionSize = 212, kEditAnswerHead = 43;
// The head of the long answer: 43 characters after the count, before the
// descriptions. The offsets are within `text` (the answer's own offset
// less the count's two bytes, given after each).
namespace editanswer {
constexpr std::size_t kCurrency = 0;        // 2: currency symbol
constexpr std::size_t kDateFormat = 1;      // 3: six characters, such as "MDY"
constexpr std::size_t kDecimalFormat = 7;   // 9: blank, I or J
constexpr std::size_t kDateSeparator = 8;   // 10
constexpr std::size_t kTimeSeparator = 9;   // 11
constexpr std::size_t kUser = 10;           // 12: user name
constexpr std::size_t kSecondName = 21;     // 23: second name
constexpr std::size_t kLibrary = 32;        // 34: library name
constexpr std::size_t kDateFormatSize = 6;
constexpr std::size_t kNameSize = 11;       // a name: 10 characters and one more byte
static_assert(kLibrary + kNameSize == kEditAnswerHead);
// Each description: its code ("5" to "9") and the edit word, blank-padded.
constexpr std::size_t kDescriptionCode = 0, kDescriptionWord = 1;
}  // namespace editanswer
PLAT_EXPORT int16_t QreEditWord(const char* server, EDIN* in, EDOUT* out, uint32_t options);
PLAT_EXPORT int16_t NylEditWord(const char* server, EDIN* in, EDOUT* out, uint32_t options);

// Runs one host command to its end: its messages go to the command window
// log (flags 0x2000: nothing logged; 0x80: the window is not shown). The
// command is sent upper-cased except between quotes. With `extraText` the
// host also answers a value, a byte and a text (written into `extraText`).
// `logged` becomes 1 once a line was written. 0 or 576 (the command failed
// on the host), or a code.
PLAT_TEST_EXPORT int16_t QreExecute(const char* server, char* command, char* extraText, uint32_t flags,
                                    uint32_t* replyValue, uint32_t* replyByte, int* logged);
PLAT_EXPORT int16_t NylExecute(const char* server, char* command, char* extraText, uint32_t flags,
                               uint32_t* replyValue, uint32_t* replyByte, int* logged);
// Runs one host command as NylExecute does, its lines (the command as the
// host took it, then its messages) handed back in `lines`, each ended by a
// line feed, in place of the command window: whole lines only, 388 when
// they did not all fit in `size` bytes. 0 or 576, or a code; a workstation
// server is refused (7).
PLAT_EXPORT int16_t NylExecuteLines(const char* server, const char* command, char* lines, uint32_t size);
// Runs a compile command (its messages go to the command window) and looks
// for the events file the host reports; the command completes within the
// call and `handle` becomes null. `eventsName` (at most 255 characters) goes
// to the host beside the command; with flag 0x400 the events file is not
// looked for. `replyByte` becomes 0 when no events file was reported or it
// does not exist; else `eventsInfo` (256 bytes) receives the events
// member's name as the host's file information gives it. The command's
// code (0 or 576), or the look-up's.
PLAT_TEST_EXPORT int16_t QreBlockOpenCompile(const char* server, char* command, const char* eventsName, uint32_t flags,
                                             uint32_t* replyValue, uint32_t* replyByte, int* logged, char* eventsInfo,
                                             void** handle);
PLAT_EXPORT int16_t NylBlockOpenCompile(const char* server, char* command, const char* eventsName, uint32_t flags,
                                        uint32_t* replyValue, uint32_t* replyByte, int* logged, char* eventsInfo,
                                        void** handle);
// A statement for the host's syntax checker, and the area its first message
// comes back in.
struct SyntaxStatement {
  uint16_t length;
  const char* text;
};
struct SyntaxResult {
  uint16_t capacity;
  char* buffer;
  uint16_t messageLength;  // written by the check: 0 when the statement is correct
};
// 0 for a correct statement; 577 with the first message (cut to the
// capacity) for a wrong one, the handle open for the reads of the further
// messages (kind kQreOpenSyntax) until QreClose; 328 with the message read
// by the code page tables when the translation routine cannot take it; 133
// without a host server; 13 with the handle null when there is no memory
// for the request's work buffer.
PLAT_EXPORT int16_t QreOpenSyntaxCheck(const char* server, uint32_t flags, const SyntaxStatement* statement,
                                       SyntaxResult* result, void** handle);
// Upper-cases the text in place, except between single and between double
// quotes.
PLAT_EXPORT void upperOutsideQuotes(char* text);
// Object check: the four values go to the host; the third is a flag word
// whose two lowest bits both set ask that the name names a member, checked
// here first (295 when it does not). The answer describes the object.
#pragma pack(push, 1)
struct CHKIN {
  uint16_t first;
  uint16_t second;
  uint16_t flags;
  uint16_t fourth;
};
struct CHKOUT {
  uint32_t bits;
  char names[4][11];  // NUL-terminated: the library the object was found in, ...
  char text[132];     // blank-padded
  uint16_t first;
  uint16_t second;
};
#pragma pack(pop)
static_assert(sizeof(CHKOUT) == 184);
// `objectName`: "LIB/OBJECT", optionally "(MEMBER)" or " OBJTYPE(*TYPE)".
PLAT_EXPORT int16_t QreCheckObject(const char* server, const char* objectName, CHKIN* in, CHKOUT* out,
                                   uint32_t options);
PLAT_EXPORT int16_t NylCheckObject(const char* server, const char* objectName, CHKIN* in, CHKOUT* out,
                                   uint32_t options);

// Device file information: the file's library and name, each blank-padded
// to 10 characters and NUL-terminated; the answer in workstation order.
#pragma pack(push, 1)
struct DFIIN {
  char library[11];
  char name[11];
};
struct DFIOUT {
  uint16_t lowestRespInd;
  unsigned char reserved[2];  // as the host sent them
  uint32_t bufferSize;
};
#pragma pack(pop)
static_assert(sizeof(DFIIN) == 22 && sizeof(DFIOUT) == 8);
// 0 and the answer; the host's code (291 no such device file) with the
// answer cleared. Options 0x10: from the local cache when it holds the
// answer (708 for a cached value that is no answer); with 0x80 too the host
// is asked and the entry rewritten.
PLAT_TEST_EXPORT int16_t QreDeviceFileInfo(const char* server, DFIIN* in, DFIOUT* out, uint32_t options);
PLAT_EXPORT int16_t NylDeviceFileInfo(const char* server, DFIIN* in, DFIOUT* out, uint32_t options);

// ---- local file cache ------------------------------------------------------------
// Looks up (or, for an active host server, creates) the cache entry of a
// request: 1 and *rc 0 when a filled copy exists, 1 and *rc 709 when the
// caller must fill it, 0 and *rc the reason otherwise. `path` receives the
// entry file's name (kind 7: its value).
PLAT_TEST_EXPORT int QreCacheExist(const char* server, uint8_t kind, uint32_t options, const char* hostFileName,
                                   const void* key, uint16_t unused, char* path, uint16_t pathCapacity, uint16_t* rc);
// One cache record (a 2-byte length in workstation order and the data):
// written, or read with *length the capacity on entry.
PLAT_TEST_EXPORT int cacheRecordIO(std::FILE* stream, int write, void* buffer, uint16_t* length);
// Saves the control file; 0 or an internal code.
PLAT_EXPORT int QreCacheCtlUpdate(void);
PLAT_TEST_EXPORT int QreCacheTEUpdate(uint8_t kind, const char* name, const char* value, uint16_t valueLength);

// ---- daemon link ----------------------------------------------------------------
// A request for a daemon-path server: the control block, the data and the
// indicator "*YES      " or "*NO       " go to the daemon; while
// transferCount is not 0 the data is one record of an upload instead. 0, 13,
// 133, or the status the server's record holds after the send.
PLAT_EXPORT int16_t VSendRequest(QRECB* block, const void* data, uint16_t length, const char* indicator);
// The next reply record (without its length word): *length is the buffer's
// capacity on entry and the count delivered on return, 0 at the end of a
// downloaded reply. Bounded: 133 when the daemon ends or no reply comes
// within $OSTRIN_DAEMON_WAIT seconds (600 unless set).
PLAT_EXPORT int16_t NylSpaceRead(void* buffer, uint32_t* length, QRECB* block);
// The first reply record's return code: 133 when the read fails, 32753 when
// its status byte is 3, 133 for another status, else its code.
PLAT_TEST_EXPORT int16_t NylReadReplyRc(void* buffer, uint16_t size, QRECB* block);
// The length of the next reply record, without taking it.
PLAT_EXPORT int16_t NylSpacePeek(uint16_t* size, QRECB* block);
// Gives back what the daemon link attached to a block (transfer space,
// transfer blocks, request copy); the request layer calls it at release.
PLAT_TEST_EXPORT void NylReleaseLinkBuffers(QRECB* block);
// The server-path flag of the server's record (0 when none), after making
// sure the daemon runs.
PLAT_EXPORT int IsNylServer(const char* server);
// Asks the daemon to connect a daemon-path server: 0 when its host CCSID is
// set (at once when it was), else the status the daemon left; 133 when the
// daemon cannot be reached or the thread's block is in use.
PLAT_EXPORT int16_t NylConnectXCB(const char* server);

// ---- host API calls ----------------------------------------------------------------
PLAT_EXPORT int16_t QUSRUSAT(const char* server, void* receiver, uint32_t receiverLength, const char* format,
                             const char* qualifiedName, void* errorCode);
PLAT_EXPORT int16_t QUSCUSAT(const char* server, char* library, const char* qualifiedName, const void* attributes,
                             void* errorCode);
// The related default CCSID of the host (its feedback: two 16-bit and two
// 32-bit words, in the workstation's order).
PLAT_EXPORT int16_t QTQGRDC(const char* server, uint32_t first, uint32_t second, uint32_t third, uint32_t* ccsid,
                            void* feedback);
// The queries the language tools use: 0 and the answer; 768 for no result
// address, 721 for a server that is not a daemon server (the first), 32752
// for no server or LOCAL (the second); 768 + 16 x first + second feedback
// word when the host's feedback is not zero; a sign-on's or call's code.
// Flags 0x10: the answer comes from the local cache when it holds one
// (709 when the host's answer was just put into a new entry; 707 for an
// entry that cannot be read or written); with 0x80 too the host is asked and
// the entry rewritten.
PLAT_EXPORT int16_t NylGetRelatedDefaultCCSID(const char* server, uint32_t first, uint32_t second, uint32_t third,
                                              uint32_t* ccsid, uint32_t flags);
PLAT_EXPORT int16_t NylGetESCSEPElements(const char* server, uint32_t first, uint32_t second, uint32_t* count,
                                         uint32_t* fourth, void* list, uint32_t flags);

// ---- sign-on -----------------------------------------------------------------------
// 0 signed on, 5 no user ID or password (or cancelled), 133 not active or
// not connected.
PLAT_TEST_EXPORT int signon(const char* server);
PLAT_TEST_EXPORT void Signoff(const char* remoteLocation);
// The password field of a connection block (257 bytes) holds the password
// only in a protected form: mixed with a key of the user's own and the
// server's name; no password leaves the field zero. These two write and read
// it. Unprotect answers 0, or 130 when the password was cut to the buffer.
PLAT_EXPORT void NylProtectPassword(const char* server, const char* password, unsigned char* field);
PLAT_EXPORT int NylUnprotectPassword(const char* server, const unsigned char* field, char* password, std::size_t size);
// The check of the workbench's host objects on the first use of a server:
// 0 when their fix level is enough; 133 when it is not (the user is told
// which fix) or the check failed; a connection failure's code. The request
// layer runs it on a channel server's first use; exported, it checks a
// daemon server too when a program hands it that server's record.
PLAT_EXPORT int16_t NylCheckPTFs(ActiveServerRecord* record);
// 0 and the current library of the job; 133.
PLAT_TEST_EXPORT int GetCurLib(QRECB* block, char* library, int refresh);
PLAT_TEST_EXPORT void resetResourceLibrary(char* name);

// ---- emulator switch ----------------------------------------------------------------
// 1 when a terminal emulator session showing "<server>" is known for the
// active server (found now or before) and host notification was started on it.
PLAT_TEST_EXPORT int setEmulation(char* server);
// 1 when the host wrote to that session and its window was restored and
// activated; 0 otherwise.
PLAT_TEST_EXPORT int switchToEmulation(char* server);

// ---- connection blocks --------------------------------------------------------------
// The connection block of the active server (name cut at its first blank,
// case ignored); null for the local pseudo-server, an empty name or a server
// that is not active.
PLAT_TEST_EXPORT ServerXcb* QreXCB(const char* server);
// The same after making sure the communication daemon runs.
PLAT_EXPORT ServerXcb* NYLXCB(const char* server);
// Releases a block from NYLXCB: the table keeps it, so this does nothing.
PLAT_EXPORT void NylFreeXCB(ServerXcb* block);

// ---- text translation ----------------------------------------------------------------
// Translates `length` bytes (-1: the NUL-terminated text) between the host's
// and the workstation's code page of the connection (options 1: from the
// host, else to the host); NUL-separated pieces are converted one by one and
// trailing NULs dropped. With the DBCS flag, 1E/1F stand beside the shift
// bytes on the workstation side. `targetLength` is the target's capacity on
// entry, the bytes written on return. 0 or the converter's code of the last
// piece; 388 when the result is longer than the capacity (the part that fits
// delivered, `targetLength` left alone); 333 when a daemon server cannot be
// connected. Source and target may be the same buffer.
PLAT_EXPORT int16_t NylXlate(uint16_t options, const char* source, char* target, int16_t length, uint16_t* targetLength,
                             const ServerXcb* connection);
PLAT_TEST_EXPORT int16_t QreXlate(uint16_t options, const char* source, char* target, int16_t length,
                                  uint16_t* targetLength, const ServerXcb* connection);
// In place, within `length` bytes; the code is not kept.
PLAT_TEST_EXPORT void QreXlateFromHost(char* buffer, uint16_t length, const ServerXcb* connection);
PLAT_TEST_EXPORT void NylXlateFromHost(char* buffer, uint16_t length, const ServerXcb* connection);
PLAT_TEST_EXPORT void QreXlateToHost(char* buffer, uint16_t length, const ServerXcb* connection);
PLAT_TEST_EXPORT void NylXlateToHost(char* buffer, uint16_t length, const ServerXcb* connection);
// Reverse the bytes of one 16- or 32-bit field in place.
PLAT_TEST_EXPORT void reverseBytes2(void* field);
PLAT_TEST_EXPORT void reverseBytes4(void* field);
PLAT_TEST_EXPORT void swapU2InPlace(void* field);
PLAT_TEST_EXPORT void swapU4InPlace(void* field);

}  // extern "C"

class IString;
// "*TCP", "*SNA" or "*MERROW" for a server name (cut at its first "/").
PLAT_EXPORT IString WhichServer(const IString& name);

#include <string>
struct ActiveServerRecord;
// The clear password of an active server's connection block, for the one
// call that needs it; empty when none is kept.
PLAT_EXPORT std::string storedPassword(const ActiveServerRecord& record);

// ---- emulator interface libraries ---------------------------------------------------
#include <span>
namespace hq {
// An emulator interface library by name and the name of its entry point.
struct EmulatorLibrary {
  const char* name;
  const char* entry;
};
struct LoadedEmulator {
  void* library = nullptr;  // null when none of the candidates loads
  int index = -1;           // the candidate that loaded
};
// The first of the candidates that loads, tried in turn; nothing is logged.
PLAT_TEST_EXPORT LoadedEmulator loadEmulatorLibrary(std::span<const EmulatorLibrary> candidates);
// The library's own entry point of that name; null when it has none.
PLAT_TEST_EXPORT void* boundEntry(void* library, const char* name);
}  // namespace hq

// ---- graphical command prompters ----------------------------------------------------
// Nine host commands have a notebook of controls that completes their
// parameters (CRTLIB, CRTDUPOBJ, ADDPFM, CRTSRCPF, ADDLIBLE, CALL, CPYLIB,
// CPYSRCF, DEBUGRUNJAVA).
class IString;
class IFont;
class IResourceLibrary;
class IWindow;
class PromptNotebook;
extern "C" {
// 1 when the word, upper-cased in place, names a command with a prompter.
PLAT_EXPORT int isGuiCommandAvalaible(IString* word);
// The notebook of that command (owned by the caller, deleted through its
// virtual destructor); 0 for any other word. Texts by number come from
// `texts`; the command will run on `server`.
PLAT_TEST_EXPORT PromptNotebook* getGuiCommand(IString* word, IString* server, IFont* font, IResourceLibrary* texts,
                                               IWindow* parent);
// Shows the notebook over the owner until the user ends it: the command it
// built, empty when the user cancelled.
PLAT_TEST_EXPORT IString guiPrompt(PromptNotebook* notebook, IWindow* owner);
}
