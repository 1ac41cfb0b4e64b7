// The stand-in host: it plays the host end of APPC conversations with the
// workstation's programs (the transport server, the call-back server),
// through the CPI-C stand-in as the partner LU. Tests describe a
// conversation as a script:
//
//   # comment
//   ccsid 37                          host code page of the texts below (default 37)
//   timeout 10000                     longest wait of expect, in milliseconds (default 10000)
//   allocate LINKPIPEALT              start the workstation's program and converse with it
//   handshake server="CENDRIX" type="400" version=510 ccsid=37 interactive=1
//             user="QUSER" serial="10ABCDE" job="123456/QUSER/QZDASOINIT"
//             stamp1="1999-12-31 23:59:58"  (one line; the handshake record, with the turn)
//   send ITEMS                        one record, keeping the turn
//   reply ITEMS                       one record, giving the workstation the turn
//   expect ITEMS                      the next record must be exactly these bytes
//   expect any                        any one record
//   expect turn                       the workstation gives the turn without a record
//   expect ended | expect abend       the workstation ended the conversation (normally / not)
//   deallocate [abend]                end the conversation (normally / abnormally)
//   wait [CODE]                       the started program ends (with that exit code)
//
// ITEMS make up a record, one after the other:
//   "text"        the text (ANSI code page) in the host code page; \xHH escapes give raw
//                 characters before conversion
//   "text":10     the same, blank-padded to 10 bytes (longer text is an error)
//   hex "C1 C2"   bytes as hexadecimal digits (blanks ignored)
//   u8 N  u16 N  u32 N   big-endian numbers
//   pad N         zero bytes up to offset N of the record
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include "platform/win/exports.h"

namespace hostsim {

// A step that went wrong; the text names the script line.
class PLAT_EXPORT HostError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct Step {
  enum Kind {
    Allocate,         // name
    Send,             // bytes
    Reply,            // bytes, with the turn
    Expect,           // bytes
    ExpectAny,
    ExpectTurn,
    ExpectEnded,
    ExpectAbend,
    Deallocate,
    DeallocateAbend,
    Wait,             // number: exit code, or -1 for any
  };
  Kind kind = Send;
  int line = 0;
  std::string name;
  std::string bytes;
  int number = -1;
};

struct Script {
  std::string origin;  // file name, for messages
  int ccsid = 37;      // host code page of the texts (the last ccsid line)
  std::chrono::milliseconds timeout{10000};
  std::vector<Step> steps;
};

// Throws plat::ScriptError ("origin:line: message") on a malformed script.
PLAT_TEST_EXPORT Script parseScript(std::string_view text, const std::string& origin);
PLAT_EXPORT Script loadScript(const std::filesystem::path& file);

// The handshake record the host sends the transport server first (EBCDIC).
struct Handshake {
  std::string server = "CENDRIX";  // 8 characters at most
  std::string type = "400";        // 3
  int version = 510;               // V*100 + R*10 + M; 1 for the oldest host servers
  bool interactive = false;
  std::string user;                // 10
  std::string serial;              // 16
  int ccsid = 37;                  // the host CCSID sent in the record
  std::string job;                 // 26, the qualified job name
  int stamps[3][6] = {};           // year, month, day, hour, minute, second
};
// 145 bytes; texts blank-padded, converted to `textCcsid`. Throws HostError
// when a text is too long or the version cannot be encoded.
PLAT_EXPORT std::string encodeHandshake(const Handshake& handshake, int textCcsid = 37);

// The host end of one conversation.
class PLAT_EXPORT HostConversation {
public:
  HostConversation() = default;
  HostConversation(const HostConversation&) = delete;
  HostConversation& operator=(const HostConversation&) = delete;
  // Ends a conversation that is still open abnormally.
  ~HostConversation();

  void allocate(const std::string& tpName);
  void send(std::string_view record, bool giveTurn);

  struct Incoming {
    enum Kind { Record, Turn, Ended, Abended, TimedOut } kind = TimedOut;
    std::string data;  // the whole record
    bool turn = false; // the workstation gave the turn with it
  };
  Incoming receive(std::chrono::milliseconds limit);
  void deallocate(bool abend = false);
  bool open() const { return open_; }

  // The workstation process started for the conversation (0 before allocate).
  int programPid() const { return pid_; }
  // Its exit code once it has ended within `limit`.
  std::optional<int> waitProgram(std::chrono::milliseconds limit);

private:
  unsigned char id_[8] = {};
  bool open_ = false;
  int pid_ = 0;
};

struct RunResult {
  bool ok = false;
  std::string error;                   // "origin:line: what went wrong"
  std::vector<std::string> transcript; // one line per record in and out
};

// Runs the steps in order and stops at the first that fails. A conversation
// still open at the end is ended abnormally.
PLAT_EXPORT RunResult runScript(const Script& script);

class HostLibrary;
// The host end of the channel path: after the handshake, serves the host
// programs on the conversation until the workstation ends it, `stop` is set,
// or nothing comes for `idle`. Frames (a 2-byte length and the data; FF FF
// and a 4-byte length for long ones) are joined across records.
PLAT_EXPORT void serveRequests(HostConversation& conversation, HostLibrary& library, const std::string& user,
                               const std::atomic<bool>* stop = nullptr,
                               std::chrono::milliseconds idle = std::chrono::milliseconds(30000));

// Record bytes for a transcript or message: hex, and the text in ANSI.
std::string describeRecord(std::string_view bytes, int ccsid);

}  // namespace hostsim
