// The daemon link (internal): the client side of the exchange with the
// communication daemon, the transfer blocks of server-path requests, and the
// control-block fields these use.
//
// A request's control block is 505 bytes at fixed offsets, little-endian,
// because its whole image travels to the daemon. Its 32-bit buffer fields hold
// handles of this library (never addresses), so they mean the same on every
// platform; `NylReleaseLinkBuffers` gives back whatever they name.
#pragma once

#include "comm/hostquery/hostquery.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include "platform/win/exports.h"

namespace daemonlink {

constexpr std::size_t kControlBlockSize = 505;

// The host's error-code structure and the receiver of the daemon's API calls.
constexpr std::size_t kErrorCodeSize = 116;
constexpr std::size_t kReceiverSize = 24;
// The wait between polls for a reply the daemon names.
constexpr auto kNamedReplyPause = std::chrono::milliseconds(50);

// Transfer blocks, transfer spaces and upload blocks are this size, never more.
constexpr std::size_t kTransferBlockSize = 28672;
// The request block: control block, 2-byte length, data, 10-character indicator.
constexpr std::size_t kRequestBlockOverhead = kControlBlockSize + 2 + 10;
// The upload area: control block and one block.
constexpr std::size_t kUploadAreaSize = kControlBlockSize + kTransferBlockSize;

constexpr const char* kFirstRequest = "*YES      ";
constexpr const char* kFollowingRequest = "*NO       ";
constexpr const char* kEditWordProgram = "NYLEDITWRD";
constexpr const char* kReplyEventSuffix = ".NYLSYNC";
constexpr const char* kSharedPrefix = "/SHAREMEM/";
// The daemon's busy marker: this prefix and the decimal network-type word.
constexpr const char* kDaemonBusyPrefix = "/SHAREMEM/MerrowDaemon/";

// Window events of the daemon.
constexpr unsigned long kEventRefresh = 5008;
constexpr unsigned long kEventConnect = 5009;
constexpr unsigned long kEventRequest = 5010;
constexpr unsigned long kEventUpload = 5015;
constexpr unsigned long kEventDisconnect = 15015;
constexpr unsigned long kEventCurrentLibrary = 15016;

// Control-block questions of the link.
PLAT_EXPORT std::string serverName(const QRECB* cb);
PLAT_EXPORT bool isEditWord(const QRECB* cb);           // program "NYLEDITWRD"
bool isTransferSpaceKind(const QRECB* cb);  // kind 1 or 12
PLAT_EXPORT bool usesTransferSpace(const QRECB* cb);    // either of the above

// Little-endian words of shared blocks.
PLAT_EXPORT uint32_t word(const unsigned char* p, std::size_t offset);
PLAT_EXPORT void setWord(unsigned char* p, std::size_t offset, uint32_t value);

// Big-endian helpers of the host's records.
PLAT_EXPORT uint16_t getBig16(const unsigned char* p);
void putBig16(unsigned char* p, uint16_t value);
uint32_t getBig32(const unsigned char* p);
void putBig32(unsigned char* p, uint32_t value);

// The buffer that spaceBuffer names: null when none.
unsigned char* spaceBuffer(const QRECB* cb);
// Attaches a new zero-filled heap block of one transfer block; false when
// there is no memory.
bool attachHeapBlock(QRECB* cb);
// Attaches a view of named memory (a transfer space).
void attachNamedSpace(QRECB* cb, void* view, const std::string& name);
// Releases what spaceBuffer names (heap or named memory) and clears it.
void releaseSpaceBuffer(QRECB* cb);
// The request copy (null when none), a new one, and its release.
std::string* requestCopy(const QRECB* cb);
void setRequestCopy(QRECB* cb, std::string data);
void releaseRequestCopy(QRECB* cb);

// The daemon window's handle from its presence block; nothing when the
// daemon does not run (after one start attempt when `start`).
std::optional<uint32_t> daemonWindow(const std::string& server, bool start);
// Sends a daemon event with the calling thread's id and 0 and waits until the
// daemon handled it. False when the daemon is gone or did not answer in time
// (the message bus bounds the wait); the reason is logged.
bool sendDaemonEvent(uint32_t window, unsigned long event, const char* who);
// Tells the daemon about `server` through the calling thread's notification
// block: makes the block with the name (8 characters), sends the event and
// releases the block. Nothing when the block cannot be made or one of that
// name exists (logged as "<who>:Error allocating memory for alias <server>"),
// else whether the daemon took the event.
std::optional<bool> notifyDaemon(uint32_t window, unsigned long event, const std::string& server,
                                 const char* who, const char* eventWho);
// True while the daemon's presence block exists.
bool daemonAlive();
// The longest time the link waits for a reply of the daemon or the host.
std::chrono::milliseconds replyLimit();

// The calling thread's id, as the daemon's block names carry it.
uint32_t threadNumber();

// The end of a wait for the daemon or the host: the daemon has gone (nothing
// will come then) or the deadline has passed. Logs which.
bool replyGivenUp(std::chrono::steady_clock::time_point deadline, const char* who);
// A used-up transfer space: cleared and given back, and the request sent
// again as its continuation ("*NO       ", lock bits cleared). The send's code.
int16_t continueTransferSpace(QRECB* cb);

// The caller's 116-byte error code structure as the host takes it (its
// bytes-provided word big-endian), and the host's answer back into it when
// an exception came (numbers native, texts from the host code page).
void errorCodeToHost(const void* errorCode, unsigned char* hostForm);
void errorCodeFromHost(unsigned char* hostForm, void* errorCode, uint16_t ccsid);

// A host object name as a command may take it (1-10 characters: a letter
// or $ # @, then letters, digits, $ # @ _); nothing else goes into a command.
bool isHostObjectName(const std::string& name);
// The configured current library of a server; empty when none.
std::string configuredCurrentLibrary(const char* server);

// Transfer blocks.
int16_t sendPutBuffer(QRECB* cb);
int16_t downloadBlock(QRECB* cb);
int16_t peekRecordLength(uint16_t* length, QRECB* cb);

}  // namespace daemonlink
