// The life of a request: its control block and what hangs from it (the
// channel, buffers, local streams, the type filter), the connection step,
// and the error log. Internal to the request layer.
#pragma once

#include "comm/hostquery/hostquery.h"
#include "platform/win/filedata.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct IpcChannel;
struct QuilletCONTEXT;
struct tele;
struct ServerXcb;
struct ActiveServerRecord;

namespace hq {

constexpr std::size_t kIoBufferSize = 4098;
// How long a request waits for a channel-path server that serves another
// client (its clients take turns) before it is answered QRERC_BUSY.
constexpr std::int32_t kBusyServerWait = 60000;  // milliseconds

// What the batch start does between two asks whether the server it started
// is active (it sleeps 3 seconds); an empty function puts the sleep back.
PLAT_TEST_EXPORT void setBatchStartPause(std::function<void(std::chrono::milliseconds)> pause);

// Bits of a request's option word that several requests read: the part sent
// to the host, its option byte, the stream form and the cache.
constexpr uint32_t kOptionsSent = 0xFFFFFF00, kOptionByte = 0x60;
constexpr uint32_t kStreamForm = 0x02;
constexpr uint32_t kCacheOption = 0x10, kRefreshCache = 0x80;
// Answers of the cache file for a damaged record and damaged data.
constexpr int kCacheBadRecord = 0x1006, kCacheBadData = 0x1007;
// A member's change stamp: where it starts in a member record, its longest form.
constexpr std::size_t kStampOffset = 14;
constexpr unsigned char kStampLengthLimit = 14;
// The command requests' work buffer and their longest reply text.
constexpr std::size_t kWorkBufferSize = 12368;
constexpr std::size_t kReplyTextMax = 12287;
// Parts of a host message a request asks for.
constexpr uint32_t kMessageIdentifier = 0x10000000, kMessageFirstLevel = 0x40000000,
                   kMessageSecondLevel = 0x20000000, kMessageSeverity = 0x80000000;
// Fields of a member's information, as a request asks for them.
constexpr uint32_t kInfoDate = 0x80000000, kInfoSize = 0x40000000, kInfoRecordLength = 0x20000000,
                   kInfoRecordFormat = 0x10000000, kInfoType = 0x08000000,
                   kInfoSecondText = 0x04000000, kInfoText = 0x02000000, kInfoFlagByte = 0x01000000,
                   kInfoDescription = 0x00800000, kInfoName = 0x00100000,
                   kInfoLastText = 0x00020000, kInfoBinary = 0x00000008,
                   kInfoAnyField = 0xFFFF0000;
// Message texts of the request layer are numbered from here.
constexpr unsigned kTextIdBase = 10000;

// What a request owns beside its 505-byte block. The block is the first
// member, so the handle callers keep (the block's address) finds it.
struct Request {
  QRECB cb{};
  IpcChannel* channel = nullptr;
  std::vector<unsigned char> io;  // ioBuffer
  std::string typeFilter;
  std::FILE* cacheFile = nullptr;
  // A list's or query's cache fill, whose stream cacheFile is while it
  // lasts: it replaces the entry file when the answer is whole.
  std::unique_ptr<plat::ReplacingFile> cacheFill;
  // The open left the answer to the cache entry (cacheFile, when it opened).
  bool cacheServed = false;
  std::FILE* localStream = nullptr;
  // A local put's file, replaced whole at the close (its stream is
  // localStream); dropped, the file kept as it was, when the request ends
  // before.
  std::unique_ptr<plat::ReplacingFile> localOutput;
  QRECB* localCopy = nullptr;
  // Local pseudo-server: the records of a list or command answer still due.
  std::vector<std::string> localRecords;
  std::size_t localNext = 0;
  // A local file list: the files the open's search found, in order, each
  // described when a read comes to it; the list's type and open flags.
  std::vector<std::string> localFiles;
  std::size_t localFileNext = 0;
  std::string localListType;
  uint32_t localListFlags = 0;
  // A local member's sequence field (start column, length; none when the
  // length is 0), its transfer mode (flag 2: whole blocks without a field,
  // packed records with one), a converted record that did not fit the last
  // read, the start of a record whose line end a packed write still waits
  // for, and the end-of-file byte met in written data.
  uint16_t sequenceStart = 0, sequenceLength = 0;
  bool wholeBlocks = false, packed = false;
  std::optional<std::string> pendingRecord;
  std::string writeCarry;
  bool writeEnded = false;
  // A local put's write stored less than asked, or nothing at all.
  bool localWriteShort = false, localWriteFailed = false;
  bool streamEnded = false;  // stream form: the end marker came
  bool copyComplete = false; // a member read filling the cache reached its end
  bool daemon = false;       // server path: the communication daemon carries it
  // A member the source editor holds (kind 20): the editor's document,
  // locked while the request lives, and the element read last (null before
  // the first).
  std::unique_ptr<QuilletCONTEXT> editContext;
  tele* editElement = nullptr;
};

// A new request with a zeroed block; its handle is the block's address.
// Null when there is no memory for it; with `caller`, "<caller>: Allocate
// QRECB" is logged then.
QRECB* newRequest(uint8_t opcode, uint32_t flags, const char* server, const char* program);
QRECB* newRequest(uint8_t opcode, uint32_t flags, const char* server, const char* program, const char* caller);
// Sizes `buffer` to `size` zero bytes: false, with `what` logged, when there
// is no memory for it.
bool allocate(std::vector<unsigned char>& buffer, std::size_t size, const std::string& what);
// The request of a handle, or null for a handle this layer did not give out
// (or has released).
Request* findRequest(const void* handle);
// Releases everything the request holds, then the request.
void endRequest(QRECB* block);
// Starts the cache fill of a list or query for the block's entry file:
// cacheFill and cacheFile are set, and the block's cacheFile. False (nothing
// set) when the fill cannot be opened.
bool startCacheFill(Request& request);
// Ends the cache fill of a list or query: kept, it replaces the entry file
// and the control file is saved; else it is dropped. False when a fill to be
// kept could not take the entry file's place (it is dropped then).
bool endCacheFill(Request& request, bool keep);

// The local pseudo-server: null, empty, "LOCAL" or "local" (exactly).
bool isLocalServer(const char* server);
// A server name as the table keeps it: cut at its first blank, or (with
// `cutPlx`) at "/PLX" when it has none, then upper-cased. Null: empty.
std::string normalisedServerName(const char* server, bool cutPlx = false);

// The active record of a server (case ignored), or null: the table's one
// look-up (activeServerRecord), which frees the records of transport
// servers that have ended.
ActiveServerRecord* activeServer(const char* server);
ServerXcb* connectionOf(const QRECB* block);

// Prepares the server for a request (channel path): 0 and the open channel,
// or a QRERC_ code. Bit 0x01 of `options`: do not wait for a busy server.
int16_t connectServer(const char* server, uint8_t options, IpcChannel** channel);

// A daemon server's busy mark is looked at this many times, a pause of
// 100 ms before each look; after the last pause the request fails with -300.
constexpr int kBusyLooks = 20000;
// The pause before each look (given the look's number, from 1) in place of
// the 100 ms sleep; an empty function restores the sleep.
PLAT_TEST_EXPORT void setBusyPause(std::function<void(int)> pause);

// Prepares the request's server: the server path (`serverPath`: the
// communication daemon; sets `daemon`) or a channel. 0 or a code.
int16_t prepareServer(Request& request, const char* server, uint8_t options, bool serverPath);
// Sends a message: the reply is read next (`replyNext`), or more follows.
int16_t sendMessage(Request& request, const void* data, int length, bool replyNext);
// Sends one record of an upload that its request follows (server path).
int16_t sendUpload(Request& request, const void* data, int length);
// Server path: waits while the daemon link has a transfer of the server
// pending (its connection block's pending byte), looking every 5 ms; the
// wait ends too when the daemon goes or its reply limit passes.
void waitForPendingTransfer(const char* server);
// Reads the reply and gives its code.
int16_t readReply(Request& request, void* buffer, uint16_t capacity);
// The next unit of the answer: 0 and its length (0: nothing more), or a code.
// What of a longer unit does not fit is read and dropped.
int16_t readUnit(Request& request, void* buffer, std::size_t capacity, int* length,
                 std::int32_t* replyType);
// As readUnit, but a unit longer than `capacity` comes in pieces: `replyType`
// is 260 (More) while more of it follows (channel path only).
int16_t readUnitPiece(Request& request, void* buffer, std::size_t capacity, int* length,
                      std::int32_t* replyType);
// The name the file transfer's frame logs a block it cannot allocate under;
// the small requests that share that frame log under it too.
inline constexpr const char* kFileRequestLogName = "NylGetFile";
// A request that lives for one call: released with the object. A block that
// cannot be allocated is logged under `logName` (the program when null).
class OneShotRequest {
public:
  OneShotRequest(const char* server, const char* program, uint32_t options, bool serverPath,
                 const char* logName = nullptr);
  ~OneShotRequest();
  OneShotRequest(const OneShotRequest&) = delete;
  OneShotRequest& operator=(const OneShotRequest&) = delete;
  Request& operator*() { return *request_; }
  Request* operator->() { return request_; }
  // 0 once the server is prepared; its code, or 13 when there was no memory
  // for the request (nothing else of it may be used then).
  int16_t prepared() const { return prepared_; }
  bool made() const { return request_ != nullptr; }

private:
  Request* request_;
  int16_t prepared_;
};

// Appends one line to the request error log.
void logError(const std::string& text);
// Appends the text to the request error log with its one "%s" replaced by
// the file's name.
void logWithFile(const char* text, const std::string& file);
// The cache step of a request that the cache may answer (option 0x10):
// nothing to do (not `found`, not `served`), fill the entry (`found`,
// `fill` set: option 0x80 or an entry just made, for a host server), answer
// from the entry (`found` and `served`), or end with the cache's code
// (`served`, not `found`). `entry` is the entry file, or the kept value of a
// kind that keeps its answer in the control file.
struct CacheStep {
  std::string entry;
  bool found = false;
  bool fill = false;
  bool served = false;
  int16_t code = 0;
};
CacheStep cacheStep(const char* server, uint8_t kind, uint32_t options, const char* hostFile, const void* key,
                    uint16_t keyLength = 0);
// The log texts of a request that keeps its answer as the one record of a
// cache entry file; each holds one "%s" for the entry file's name.
struct CachedRecordTexts {
  const char* openRead;
  const char* badRecord;
  const char* badData;
  const char* badSize;
  const char* versionTag;  // before " LSF PELLIXSETEAS RC = ..."
  const char* openWrite;
  const char* writeRecord;
  const char* writeData;
};
// The entry's record of exactly `size` bytes into `out`, which a failure
// leaves as it was: 0, the read's own code (260 for an empty entry, 130 for
// a longer record), or 707 after a logged failure.
int16_t readCachedRecord(const std::string& file, void* out, std::size_t size, const CachedRecordTexts& texts);
// The record as the entry's one record, marked with the cache's version
// (a failure of the mark is logged and the fill goes on), written whole, then
// the control file saved: 0, 133 from the record write, or 707 after a
// logged failure.
int16_t writeCachedRecord(const std::string& file, const void* record, std::size_t size,
                          const CachedRecordTexts& texts);
// One entry of a change-management or NFS library list: for each information
// bit from 31 down to 13 the next host text of the unit, converted, then the
// separator (a zero byte with the low flag byte 8, else a blank); a final
// zero byte. 130 when a field does not fit.
int16_t unpackListEntry(uint32_t flags, uint32_t infoFlags, const unsigned char* unit, std::size_t unitLength,
                        char* buffer, uint16_t size, uint16_t* length, const ServerXcb* connection);
// The number of a return code's text (its message is the number + 10,000).
uint16_t rcTextNumber(int16_t code);

// Writes a whole message to the channel (`kind` 1: held back, 2: send all).
int16_t writeMessage(IpcChannel* channel, const void* data, int length, int kind);

bool typeFilterMatches(const QRECB* block, std::string_view type);

// 0 while the daemon keeps the server connected (its host CCSID is known);
// else the status the daemon left in the server's record, 5 when that is 0
// (a lost connection is never a success).
int16_t daemonConnectionLost(const char* server);

// The open-and-put of a host member (channel path): the put's head, the
// options text, the expected stamp field (two zero bytes when null) and the
// caller's place in the server's request queue (null: the put takes one of
// its own for its connection).
struct OpenAndPut {
  const char* options;
  const char* expectedStamp;
  void* queueEntry;
};
int16_t openAndPutRequest(const char* server, uint32_t flags, const char* member, const OpenAndPut& put,
                          void** handle);

}  // namespace hq

using hq::typeFilterMatches;
