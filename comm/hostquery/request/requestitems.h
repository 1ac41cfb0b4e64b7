// The building blocks of host request messages (big-endian numbers, host
// texts, prefixed data), the reply code of a channel reply, and the decoder
// of file information entries. Internal to the request layer.
#pragma once

#include "comm/hostquery/hostquery.h"

#include <cstdint>
#include <string>
#include <string_view>
#include "platform/win/exports.h"

struct IpcChannel;
struct ServerXcb;

// Request headers (group, function) of the member and list requests.
namespace hqwire {
constexpr uint16_t kGroupFiles = 1;
constexpr uint16_t kReadMember = 1, kReadNumbered = 2, kWriteMember = 3, kFileInfo = 4,
                   kList = 5, kDeleteFile = 6, kSetFileInfo = 7, kOpenAttributes = 8, kLock = 9,
                   kGetDates = 10, kSetDates = 11;
constexpr uint16_t kGroupCommands = 2;
constexpr uint16_t kExecute = 2, kExecuteWithText = 3, kSyntaxCheck = 4, kMessageText = 5;
constexpr uint16_t kGroupDatabase = 128;
constexpr uint16_t kFieldQuery = 1, kEditWord = 2, kFileQuery = 3, kCheckObject = 4,
                   kMemberInfo = 5, kOpenRecord = 6, kCheckCcsid = 7;

// The reply header: status at 4, return code at 8, body from 10.
constexpr std::size_t kReplyStatus = 4;
constexpr std::size_t kReplyCode = 8;
constexpr std::size_t kReplyBody = 10;
constexpr uint8_t kStatusBusy = 3;
// A member record unit whose length word is this ends the records.
constexpr uint16_t kEndMarker = 0xFFFF;
// Longest request message on either path.
constexpr int kMaxRequest = 65536;
}  // namespace hqwire

uint16_t getU2BigEndian(const void* field);
void putU2BigEndian(uint16_t value, void* field);
PLAT_TEST_EXPORT uint32_t getU4BigEndian(const void* field);
PLAT_TEST_EXPORT void putU4BigEndian(uint32_t value, void* field);
// A message's severity as its texts show it: the low half of the big-endian
// word at `field` in three places, blank-padded, its last three digits when longer.
std::string severityText(const void* field);

// The request header; returns 4.
PLAT_TEST_EXPORT uint16_t QrePutU2Pair(void* target, uint16_t first, uint16_t second);
// A host text: 2-byte big-endian length and the text in the server's host
// code page. Null text: the length 0 (returns 2). `count` 0: the whole
// NUL-terminated text. Returns the bytes written.
PLAT_TEST_EXPORT uint16_t QrePutHostText(const char* text, void* target, uint16_t count, const ServerXcb* connection);
// The host text at `field` as a NUL-terminated workstation text; returns the
// bytes consumed (length + 2).
PLAT_TEST_EXPORT uint16_t QreGetHostText(const void* field, char* target, const ServerXcb* connection);
uint16_t QreCopyPrefixedData(const void* field, void* target);
PLAT_TEST_EXPORT uint16_t QrePutPrefixedData(const void* source, void* target, uint16_t length);

// The head that member requests share: the header (group 1), the options
// word, the option byte and the member as a host text. Returns the bytes
// written.
PLAT_TEST_EXPORT uint16_t putMemberHead(unsigned char* target, uint16_t function, uint32_t options,
                                        uint8_t optionByte, const char* member, uint16_t count,
                                        const ServerXcb* connection);

// The code of a reply already read: `length` bytes at `reply`.
PLAT_TEST_EXPORT int16_t replyCode(const unsigned char* reply, int length);
// Reads and drops the rest of a frame that came cut (reply 260); the reply
// type of its last piece.
std::int32_t dropFrameRest(IpcChannel* channel);
// Reads one unit of the channel and gives its reply code.
int16_t QreReadReplyRc(IpcChannel* channel, void* buffer, uint16_t capacity);

// Unpacks one information entry (list entry or file information) into
// `output`; see the information bits in hostquery.h.
PLAT_TEST_EXPORT int16_t QreUnpackFileInfo(uint32_t mask, const unsigned char* entry, char* output,
                                           uint16_t capacity, uint16_t* outputLength, const ServerXcb* connection,
                                           QRECB* request, int withPlxName);

// Converts a field-description record of a list in field-data form in
// place (texts to the workstation's code page, numbers to workstation
// order); only the `length` bytes delivered are touched. 0, or 328 when one
// of its two NUL-terminated texts could not be converted.
int16_t QreConvertFieldRecord(uint32_t mask, unsigned char* record, std::size_t length,
                              const ServerXcb* connection);
// The record's layout: field name, record format, data type, field text,
// then five numbers (length, decimals, allocated length, CCSID, buffer
// position); with mask bit 0x00800000 the extended part follows.
namespace fieldrecord {
constexpr std::size_t kName = 0, kRecord = 11, kType = 22, kText = 23, kTextRoom = 51, kNumbers = 74;
constexpr std::size_t kBasicSize = 84;
constexpr std::size_t kMoreNumbers = 84, kCode = 103, kMoreText = 107, kMoreTextRoom = 63, kTail = 170,
                      kTailBase = 73;
constexpr uint32_t kExtended = 0x00800000, kTailGrows = 0x00400000;
}  // namespace fieldrecord

// The host CCSID of the connection block (37 when it names none).
int hostCcsidOf(const ServerXcb* connection);
// Text conversion between the workstation and the server's host code page,
// through NylXlate; `code`, when given, gets the translation's result.
std::string toHostText(std::string_view text, const ServerXcb* connection, int16_t* code = nullptr);
std::string fromHostText(std::string_view bytes, const ServerXcb* connection, int16_t* code = nullptr);

// True when `type` matches one of the blank-separated patterns ("*" any run,
// "?" any one character; case ignored).
PLAT_TEST_EXPORT bool typeMatchesFilter(std::string_view type, std::string_view filter);
