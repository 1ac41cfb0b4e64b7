// hostquery: the host request layer. Every request returns a signed 16-bit
// QRERC_ code. The Qre functions go over the channel to a server's transport
// server; the Nyl functions go through the communication daemon and hand the
// call to their Qre twin for a server that is not a daemon server. The
// server name "LOCAL" (or "local", or none) is the workstation itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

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
  uint32_t editBuffer;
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
};

extern "C" {

// With flags exactly 512 nothing; otherwise starts `hostdaemon` when its
// named memory "/SHAREMEM/MerrowDaemon/Unique" does not exist and waits
// (bounded) until it is up. 0; the system's error code when the program
// cannot be started; 1460 when it did not come up in time. The server name
// is not used.
int16_t NylInit(const char* server, uint32_t flags);

// Named memory: `size` bytes after an 8-byte head (handle, creating process).
// Allocating an existing name maps the existing block (its contents kept)
// and makes the caller its creator; Get only opens a live block.
void* NylAllocNamedSharedMem(const char* name, uint32_t size);
void* NylGetNamedSharedMem(const char* name);
void NylFreeNamedSharedMem(void* data);
// The creator's handle recorded in the head of the block.
uint32_t NylSharedMID(void* data);
void NylLibl(uint32_t, uint32_t);

// 130 length below 268; 32752 server not active; 302 empty user ID; else 0
// with user ID (0-10), password (11-267) and, above 524 bytes, the partner name.
int NylUserIdPwd(const char* server, char* buffer, uint16_t length, int mode);

int16_t NylShutdown(const char* server, int mode);

// The text of a return code, NUL-terminated, at most size - 1 characters;
// 0, or 2 when the text cannot be loaded.
int16_t QreRcText(int16_t code, char* text, uint16_t size);
// The host type of a server ("400" ...; "LOCAL" for the workstation), cut
// at its first blank; hostType holds 9 bytes.
int16_t QreHostType(const char* server, char* hostType);
// 0 when the server can take a request now, QRERC_BUSY while it serves
// another, QRERC_SYS_ERR when that cannot be told, or QreHostType's code.
int16_t QreHostBusy(const char* server);
int16_t NylHostBusy(const char* server);

// The process's request queue: entries take turns in the order they were
// set (bit 0x01 of the options: answer 32753 rather than wait). Clearing
// an entry that is not the first gives 134; 100 entries at most (-300).
int16_t QreBlockSet(const char* server, uint32_t options, void** entry);
int16_t QreBlockWait(const char* server, uint32_t options, void** entry);
int16_t QreBlockClear(void* entry);
void QreExitProc(void);

// Opens a request (kind: kQreOpen...); the handle is set at once and stays
// valid until QreClose/NylClose, whatever the result. Member and list kinds
// take the member specification or list text as argument.
int16_t QreOpen(const char* server, uint8_t opcode, uint32_t flags, const void* argument,
                void** handle);
int16_t NylOpen(const char* server, unsigned char kind, uint32_t flags, const char* object,
                void** handle);
// A list of libraries, files or members ("LIB(L) FILE(F) MBR(*ALL) MBRTYPE(A B)");
// several member types are filtered here. The reads deliver one entry each.
int16_t QreOpenList(const char* server, char* listText, uint32_t flags, void** handle);
int16_t NylOpenList(const char* server, char* listText, uint32_t flags, void** handle);
// A member (or, on "LOCAL", a file) opened for reading; flag 0x8000 gives
// the stamp field in lockInfo; info receives the file information.
int16_t QreOpenGet(const char* server, const char* member, const char* options, uint32_t flags,
                   char* info, uint16_t infoSize, char* lockInfo, void** handle);
int16_t NylOpenGet(const char* server, const char* member, const char* options, uint32_t flags,
                   char* info, uint16_t infoSize, char* lockInfo, void** handle);
// A member (or a local file) opened for new records; QreClosePut ends it.
int16_t QreBlockOpenPut(const char* server, const char* member, const char* options,
                        uint32_t flags, const char* expectedStamp, void* queueEntry, void** handle);
// The next record (flag 0x02: lines ended by CR LF) or list entry; 260 at the end.
int16_t QreRead(void* handle, void* buffer, uint16_t size, uint16_t* length);
int16_t NylRead(void* handle, void* buffer, uint16_t size, uint16_t* length);
// One record (flag 0x02: a piece of a stream of lines) of a put (kind 13).
int16_t QreWrite(void* handle, const void* data, uint16_t length, uint16_t* written);
int16_t NylWrite(void* handle, const void* data, uint16_t length, uint16_t* written);
// Ends a put: the host's answer, and its stamp field when `stamp` is given.
int16_t QreClosePut(void* handle, void* stamp);
// Ends any request and releases its handle.
int16_t QreClose(void* handle);
int16_t NylClose(void* handle);

// Whole-member transfer between a member ("LIB/FILE(MEMBER)") and a local file.
int16_t QreGetFile(const char* server, const char* member, char* localName, uint32_t options,
                   void* stampField);
int16_t NylGetFile(const char* server, const char* member, char* localName, uint32_t options,
                   void* stampField);
int16_t QrePutFile(const char* server, const char* localName, char* member, uint32_t options,
                   void* stampField);
int16_t NylPutFile(const char* server, const char* localName, char* member, uint32_t options,
                   void* stampField);

// Options 0xC000 take the member's lock and return its stamp field; options
// without them give the lock back with that stamp field.
int16_t QreLock(const char* server, const char* member, uint32_t options, void* stampField);
int16_t NylLock(const char* server, const char* member, uint32_t options, void* stampField);
// The fields the options' high bits ask for (8: binary form).
int16_t QreGetFileInfo(const char* server, const char* member, uint32_t options, void* buffer,
                       uint16_t size);
int16_t NylGetFileInfo(const char* server, const char* object, uint32_t flags, void* buffer,
                       uint16_t length);
// Sets the member's source type (0x08000000), text (0x02000000) and third
// value (0x00200000) from `values`, one NUL-terminated text for each bit the
// options name; with none of the high bits, `values`' first text alone.
// The date and time of the last change of each member of `names` (NUL-
// terminated specifications, ended by an empty one), one 10-byte entry per
// name: code (workstation order; 0 when the date came), year (workstation
// order), month, day, hour, minute, second and one byte as the host sends it.
// An entry whose code is not 0 keeps its date bytes.
int16_t QreGetDateTime(const char* server, const char* names, uint32_t options, void* entries);
int16_t NylGetDateTime(const char* server, const char* names, uint32_t options, void* entries);
// A date and time as the host reads it: year (big-endian), month, day,
// hour, minute, second and one more byte.
struct HostDateTime {
  unsigned char bytes[8];
};
// Sets the date and time of the last change of each member of `names`;
// `codes` gets one code per name (0: set).
int16_t QreSetDateTime(const char* server, const char* names, uint32_t options,
                       HostDateTime dateTime, int16_t* codes);
int16_t NylSetDateTime(const char* server, const char* names, uint32_t options,
                       HostDateTime dateTime, int16_t* codes);
int16_t QreSetFileInfo(const char* server, const char* member, const char* values,
                       uint32_t options);
int16_t NylSetFileInfo(const char* server, const char* member, const char* values,
                       uint32_t options);
int16_t QreDeleteFile(const char* server, const char* member, uint32_t options,
                      const void* stampField);
int16_t NylDeleteFile(const char* server, const char* member, uint32_t options,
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
// The field query answer, 454 bytes, numbers in workstation order and
// texts in the workstation's code page once the open has converted it.
constexpr std::size_t kFieldResultSize = 454;
namespace fieldresult {
constexpr std::size_t kLength = 0;          // u16: length in characters or digits
constexpr std::size_t kDecimals = 2;        // u16: decimal positions
constexpr std::size_t kAllocated = 4;       // u16: allocated length of a VARLEN field
constexpr std::size_t kDataCode = 6;        // 1 byte, not converted: the type code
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
}  // namespace fieldresult

// The texts of a host message. `message` is the message identifier, a
// blank and the message file ("LIB/MSGF" or "MSGF"); the option bits
// 0x10000000 identifier, 0x80000000 severity, 0x40000000 first-level and
// 0x20000000 second-level text choose the lines delivered into `buffer`
// (line feeds between them, NUL behind the last). `buffer` also carries the
// request out, so `size` bounds both.
int16_t QreMsgText(const char* server, const char* message, uint32_t options, char* buffer,
                   uint16_t size);
int16_t NylMsgText(const char* server, const char* message, uint32_t options, char* buffer,
                   uint16_t size);
// 0 when the host knows the coded character set identifier, 474 when not.
int16_t QreCheckCCSID(const char* server, uint16_t ccsid, uint32_t flags);
int16_t NylCheckCCSID(const char* server, uint16_t ccsid, uint32_t flags);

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
int16_t QreRSST(const char* server, uint32_t flags, RSSTPARM* record);
int16_t NYLRSST(const char* server, uint32_t flags, RSSTPARM* record);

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
// The head of the long answer (43 characters, before the descriptions):
namespace editanswer {
constexpr std::size_t kCurrency = 0;        // currency symbol
constexpr std::size_t kDecimalFormat = 1;   // blank, I or J
constexpr std::size_t kDateFormat = 2;      // 3 letters: MDY DMY YMD JUL
constexpr std::size_t kDateSeparator = 5;
constexpr std::size_t kTimeSeparator = 6;
constexpr std::size_t kUser = 7;            // 10 characters
constexpr std::size_t kJob = 17;            // 10 characters
constexpr std::size_t kLibrary = 27;        // 10 characters: the current library
// Each description: its code ("5" to "9") and the edit word, blank-padded.
constexpr std::size_t kDescriptionCode = 0, kDescriptionWord = 1;
}  // namespace editanswer
int16_t QreEditWord(const char* server, EDIN* in, EDOUT* out, uint32_t options);
int16_t NylEditWord(const char* server, EDIN* in, EDOUT* out, uint32_t options);

// Runs one host command to its end: its messages go to the command window
// log (flags 0x2000: nothing logged; 0x80: the window is not shown). The
// command is sent upper-cased except between quotes. With `extraText` the
// host also answers a value, a byte and a text (written into `extraText`).
// `logged` becomes 1 once a line was written. 0 or 576 (the command failed
// on the host), or a code.
int16_t QreExecute(const char* server, const char* command, char* extraText, uint32_t flags,
                   uint32_t* replyValue, uint32_t* replyByte, int* logged);
int16_t NylExecute(const char* server, const char* command, char* extraText, uint32_t flags,
                   uint32_t* replyValue, uint32_t* replyByte, int* logged);
// Upper-cases the text in place, except between single and between double
// quotes.
void upperOutsideQuotes(char* text);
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
int16_t QreCheckObject(const char* server, const char* objectName, CHKIN* in, CHKOUT* out,
                       uint32_t options);
int16_t NylCheckObject(const char* server, const char* objectName, CHKIN* in, CHKOUT* out,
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
int16_t QreDeviceFileInfo(const char* server, DFIIN* in, DFIOUT* out, uint32_t options);
int16_t NylDeviceFileInfo(const char* server, DFIIN* in, DFIOUT* out, uint32_t options);

// ---- local file cache ------------------------------------------------------------
// Looks up (or, for an active host server, creates) the cache entry of a
// request: 1 and *rc 0 when a filled copy exists, 1 and *rc 709 when the
// caller must fill it, 0 and *rc the reason otherwise. `path` receives the
// entry file's name (kind 7: its value).
int QreCacheExist(const char* server, uint8_t kind, uint32_t options, const char* hostFileName,
                  const void* key, uint16_t unused, char* path, uint16_t pathCapacity, uint16_t* rc);
// One cache record (a 2-byte length in workstation order and the data):
// written, or read with *length the capacity on entry.
int cacheRecordIO(std::FILE* stream, int write, void* buffer, uint16_t* length);
// Saves the control file; 0 or an internal code.
int QreCacheCtlUpdate(void);
int QreCacheTEUpdate(uint8_t kind, const char* name, const char* value, uint16_t valueLength);

// ---- daemon link ----------------------------------------------------------------
// A request for a daemon-path server: the control block, the data and the
// indicator "*YES      " or "*NO       " go to the daemon; while
// transferCount is not 0 the data is one record of an upload instead. 0, 13,
// 133, or the status the server's record holds after the send.
int16_t VSendRequest(QRECB* block, const void* data, uint16_t length, const char* indicator);
// The next reply record (without its length word): *length is the buffer's
// capacity on entry and the count delivered on return, 0 at the end of a
// downloaded reply. Bounded: 133 when the daemon ends or no reply comes
// within $OSTRIN_DAEMON_WAIT seconds (600 unless set).
int16_t NylSpaceRead(void* buffer, uint32_t* length, QRECB* block);
// The first reply record's return code: 133 when the read fails, 32753 when
// its status byte is 3, 133 for another status, else its code.
int16_t NylReadReplyRc(void* buffer, uint16_t size, QRECB* block);
// The length of the next reply record, without taking it.
int16_t NylSpacePeek(uint16_t* size, QRECB* block);
// Gives back what the daemon link attached to a block (transfer space,
// transfer blocks, request copy); the request layer calls it at release.
void NylReleaseLinkBuffers(QRECB* block);
// The server-path flag of the server's record (0 when none), after making
// sure the daemon runs.
int IsNylServer(const char* server);
// Asks the daemon to connect a daemon-path server: 0 when its host CCSID is
// set (at once when it was), else the status the daemon left; 133 when the
// daemon cannot be reached or the thread's block is in use.
int16_t NylConnectXCB(const char* server);

// ---- host API calls ----------------------------------------------------------------
int16_t QUSRUSAT(const char* server, void* receiver, uint32_t receiverLength, const char* format,
                 const char* qualifiedName, void* errorCode);
int16_t QUSCUSAT(const char* server, char* library, const char* qualifiedName, const void* attributes,
                 void* errorCode);
// The related default CCSID of the host (its feedback: two 16-bit and two
// 32-bit words, in the workstation's order).
int16_t QTQGRDC(const char* server, uint32_t first, uint32_t second, uint32_t third, uint32_t* ccsid,
                void* feedback);
// The queries the language tools use: 0 and the answer; 768 for no result
// address, 721 for a server that is not a daemon server (the first), 32752
// for no server or LOCAL (the second); 768 + 16 x first + second feedback
// word when the host's feedback is not zero; a sign-on's or call's code.
// Flags 0x10: the answer comes from the local cache when it holds one
// (709 when the host's answer was just put into a new entry; 707 for an
// entry that cannot be read or written); with 0x80 too the host is asked and
// the entry rewritten.
int16_t NylGetRelatedDefaultCCSID(const char* server, uint32_t first, uint32_t second, uint32_t third,
                                  uint32_t* ccsid, uint32_t flags);
int16_t NylGetESCSEPElements(const char* server, uint32_t first, uint32_t second, uint32_t* count,
                             uint32_t* fourth, void* list, uint32_t flags);

// ---- sign-on -----------------------------------------------------------------------
// 0 signed on, 5 no user ID or password (or cancelled), 133 not active or
// not connected.
int signon(const char* server);
void Signoff(const char* remoteLocation);
// The password field of a connection block (257 bytes) holds the password
// only in a protected form: mixed with a key of the user's own and the
// server's name; no password leaves the field zero. These two write and read
// it. Unprotect answers 0, or 130 when the password was cut to the buffer.
void NylProtectPassword(const char* server, const char* password, unsigned char* field);
int NylUnprotectPassword(const char* server, const unsigned char* field, char* password, std::size_t size);
// The check of the workbench's host objects on the first use of a server:
// 0 when their fix level is enough; 133 when it is not (the user is told
// which fix) or the check failed; a connection failure's code.
int16_t NylCheckPTFs(ActiveServerRecord* record);
// 0 and the current library of the job; 133.
int GetCurLib(QRECB* block, char* library, int refresh);
void resetResourceLibrary(char* name);

// ---- emulator switch ----------------------------------------------------------------
// 1 when a terminal emulator session showing "<server>" is known for the
// active server (found now or before) and host notification was started on it.
int setEmulation(char* server);
// 1 when the host wrote to that session and its window was restored and
// activated; 0 otherwise.
int switchToEmulation(char* server);

// ---- connection blocks --------------------------------------------------------------
// The connection block of the active server (name cut at its first blank,
// case ignored); null for the local pseudo-server, an empty name or a server
// that is not active.
ServerXcb* QreXCB(const char* server);
// The same after making sure the communication daemon runs.
ServerXcb* NYLXCB(const char* server);
// Releases a block from NYLXCB: the table keeps it, so this does nothing.
void NylFreeXCB(ServerXcb* block);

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
int16_t NylXlate(uint16_t options, const char* source, char* target, int16_t length, uint16_t* targetLength,
                 const ServerXcb* connection);
int16_t QreXlate(uint16_t options, const char* source, char* target, int16_t length, uint16_t* targetLength,
                 const ServerXcb* connection);
// In place, within `length` bytes; the code is not kept.
void QreXlateFromHost(char* buffer, uint16_t length, const ServerXcb* connection);
void NylXlateFromHost(char* buffer, uint16_t length, const ServerXcb* connection);
void QreXlateToHost(char* buffer, uint16_t length, const ServerXcb* connection);
void NylXlateToHost(char* buffer, uint16_t length, const ServerXcb* connection);
// Reverse the bytes of one 16- or 32-bit field in place.
void reverseBytes2(void* field);
void reverseBytes4(void* field);
void swapU2InPlace(void* field);
void swapU4InPlace(void* field);

}  // extern "C"

class IString;
// "*TCP", "*SNA" or "*MERROW" for a server name (cut at its first "/").
IString WhichServer(const IString& name);

#include <string>
struct ActiveServerRecord;
// The clear password of an active server's connection block, for the one
// call that needs it; empty when none is kept.
std::string storedPassword(const ActiveServerRecord& record);
