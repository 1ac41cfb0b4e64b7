// The APPC transport server: accepts the host's conversation, reads the
// handshake, serves the channel named after the host server and carries each
// tool request to the host and the host's answer back.
#include "comm/linkpipe/comlayer.h"
#include "comm/linkpipe/handshake.h"
#include "comm/linkpipe/ipcglobal.h"
#include "comm/linkpipe/linkpipe.h"
#include "comm/linkpipe/serverlinks.h"
#include "comm/linkpipe/serverlog.h"

#include "platform/win/process.h"
#include "platform/win/sharedmemory.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <strings.h>
#include <thread>
#include <vector>

namespace {

// Joins one host conversation to one named IPC channel. CCL62MAIN accepts the conversation,
// handshake() fills the shared server description, registerServer() publishes it, and IpcServe
// then hands client requests to handleRequest, which talks to the host through sendRecord and
// receiveRecord. Those two and takeBackTurn() keep hostHasTurn in step with the conversation. A
// detached thread running watchHost() enters as a client of the same channel, so its tests and
// shutdown requests take the path of a tool's request. The handshake has to come first, since the
// channel, the shared memory and the registration are named after the server it describes.
constexpr int kMsgCannotRegister = 2006;
constexpr int kMsgAlreadyActive = 2121;
constexpr int kMsgInvalidName = 2128;
constexpr int kMsgConsoleQuestion = 12174;
constexpr int kRegisterInvalidName = 11;
constexpr int kRegisterAlreadyActive = 52;
constexpr std::size_t kJobBlockSize = 256;
constexpr auto kWatchInterval = std::chrono::seconds(30);
constexpr auto kSignalPoll = std::chrono::milliseconds(100);
constexpr int kDumpLimit = 256;

ServerDescription server;
bool debugOn = false;  // mirrors server.debug for the log
ComConnection* connection = nullptr;
std::optional<plat::SharedMemory> jobBlock;
// The signal handler only records the signal; the log line is written by the
// next request, outside the handler.
volatile std::sig_atomic_t signalNumber = 0;
// Whether the host holds the conversation's turn: a request gave it with its
// last bytes and the host's answer has not been read to its end yet.
bool hostHasTurn = false;

const char* replyName(std::int32_t reply) {
  switch (reply) {
    case IpcReplyNone: return "None";
    case IpcReplyError: return "Error";
    case IpcReplyShutdown: return "Shutdown";
    case IpcReplyMore: return "More";
    case IpcReplyDone: return "Done";
    default: return "???";
  }
}

void dumpBoth(const char* ebcdicTitle, const char* asciiTitle, const unsigned char* data,
              std::int32_t size) {
  if (!debugOn) return;
  // Of a 1000-byte record the first 256 bytes are dumped, of a 5-byte one all 5. The size must not
  // be negative, as it becomes a size_t.
  const std::size_t n = static_cast<std::size_t>(std::min(size, kDumpLimit));
  serverLogDump(ebcdicTitle, data, n);
  const std::string ascii = ebcdicToAscii(data, n);
  serverLogDump(asciiTitle, reinterpret_cast<const unsigned char*>(ascii.data()), ascii.size());
}

void logComError() {
  char text[kComFailureTextSize];
  ComGetError(connection, text);
  serverLog("ComError: %s\n", text);
}

// Sounds: rising tones at the start, falling at the end.
void playTones(std::initializer_list<int> frequencies) {
  if (!server.sound) return;
  for (int frequency : frequencies) {
    (void)frequency;  // the terminal bell has one pitch
    if (::isatty(STDERR_FILENO)) std::fputc('\a', stderr);
    plat::sleep(plat::Timeout(250));
  }
}
void startSound() { playTones({750, 850, 950}); }
void endSound() { playTones({950, 850, 750}); }

// Receives one host record into the data area; false when receiving failed.
bool receiveRecord(unsigned char* data, std::int32_t* size) {
  // Goes in as the room in the data area and comes back as the bytes received, so the area must
  // hold kIpcDataSize bytes whatever the request's own size was.
  std::int32_t length = kIpcDataSize;
  if (ComReceiveData(connection, data, &length) != ComRcOk) {
    *size = 0;
    logComError();
    return false;
  }
  *size = length;
  // Zero means that the host kept the turn and has more to send. After a failed receive this line
  // is not reached and the flag keeps its old value.
  hostHasTurn = connection->turnReceived == 0;
  dumpBoth("Reply Buffer - Ebcdic", "Reply Buffer - Ascii", data, length);
  return true;
}

// A client that left before it read the host's whole answer (killed in the
// middle of its request, or closed early) leaves the turn with the host: the
// rest of that answer is read and dropped, so the next client's request finds
// the turn here and only the client that left loses its conversation. False
// when receiving failed.
bool takeBackTurn() {
  if (!hostHasTurn) return true;
  // A buffer of its own, because the caller's data area still holds the request that is to be sent
  // next.
  std::vector<unsigned char> rest(kComReceiveMax);
  long dropped = 0;
  while (hostHasTurn) {
    std::int32_t length = kComReceiveMax;
    if (ComReceiveData(connection, rest.data(), &length) != ComRcOk) {
      logComError();
      return false;
    }
    dropped += length;
    // With two records left, 100 bytes without the turn and 40 with it, the loop runs twice and
    // the log line reports 140 bytes.
    hostHasTurn = connection->turnReceived == 0;
  }
  serverLog("Answer of a client that left dropped (%ld bytes).\n", dropped);
  return true;
}

// Sends a client's bytes, the turn with them when `last`; false when sending
// failed.
bool sendRecord(const unsigned char* data, std::int32_t size, int last) {
  if (!takeBackTurn()) return false;
  if (ComSendData(connection, data, size, last) != ComRcOk) {
    logComError();
    return false;
  }
  // Set only after a send that worked. With last 0 the turn stays here, so several Writes can
  // follow one another before a Write-Done hands it over.
  if (last == 1) hostHasTurn = true;
  return true;
}

// Called by IpcServe for a client's request. The state brings the request code and takes the reply
// code back, and data and size are used the same way in both directions. Returns 1 when a reply
// was set, 0 for an unknown code, which leaves state and size alone.
int handleRequest(IpcChannel*, unsigned char* data, std::int32_t* size, std::int32_t* state) {
  std::int32_t request = *state;
  // A recorded signal overrides whatever the client asked for, and the client's bytes do not go to
  // the host. The signal number is cleared once logged, but the exception flag stays, so later
  // requests are answered with Shutdown too.
  if (server.exception) {
    if (signalNumber) serverLog("Server Exception %d Signalled.\n", static_cast<int>(signalNumber));
    signalNumber = 0;
    serverLog("Exception being processed as shutdown request.\n");
    request = IpcReqShutdown;
  }
  switch (request) {
    case IpcReqRequest:
      serverLog("Server Request (None, %d bytes).\n", *size);
      dumpBoth("Request Buffer - Ebcdic", "Request Buffer - Ascii", data, *size);
      if (!sendRecord(data, *size, 1)) {
        *size = 0;
        *state = IpcReplyShutdown;
      } else {
        *state = receiveRecord(data, size) ? IpcReplyNone : IpcReplyShutdown;
      }
      break;
    // Nothing is sent to the host here; the conversation is ended by CCL62MAIN once the request
    // loop is over.
    case IpcReqShutdown:
      serverLog("Server Request (Shutdown, %d bytes).\n", *size);
      *state = IpcReplyShutdown;
      *size = 0;
      break;
    case IpcReqWrite:
    case IpcReqWriteDone:
      serverLog("Server Request (%s, %d bytes).\n", request == IpcReqWrite ? "Write" : "Write-Done",
                *size);
      dumpBoth("Request Buffer - Ebcdic", "Request Buffer - Ascii", data, *size);
      // On success the size stays as it came, so a frame of ABC, 5 bytes with its two length
      // bytes, is logged as 5 both ways.
      if (!sendRecord(data, *size, request == IpcReqWriteDone ? 1 : 0)) {
        *state = IpcReplyShutdown;
        *size = 0;
      } else {
        *state = IpcReplyDone;
      }
      break;
    case IpcReqRead:
      serverLog("Server Request (Read, %d bytes).\n", *size);
      *state = receiveRecord(data, size) ? IpcReplyDone : IpcReplyShutdown;
      break;
    default:
      serverLog("Server Request (Unknown %d).\n", request);
      return 0;
  }
  serverLog("  Reply (%s, %d bytes).\n", replyName(*state), *size);
  return 1;
}

// Asks the server's own channel to shut down: the request loop ends, and the
// server deregisters and ends the conversation.
void shutdownOwnChannel(const char* why) {
  int rc = 0;
  IpcChannel* h = IpcOpen(server.serverName, IpcRoleClient, &rc);
  if (!h) return;
  serverLog("Server DodavuZuzir: %s; issuing shutdown request.\n", why);
  IpcShutdown(h);
  IpcClose(h);
}

// Tests the host every 30 seconds while the channel is idle; a signal (Ctrl+C,
// SIGTERM) shuts the server down at once, not at the next request.
void watchHost() {
  for (;;) {
    // Thirty seconds pass as 300 naps of 100 ms, so a signal is noticed within about a tenth of a
    // second while the thread waits.
    for (auto waited = std::chrono::milliseconds(0); waited < kWatchInterval; waited += kSignalPoll) {
      std::this_thread::sleep_for(kSignalPoll);
      if (signalNumber) {
        shutdownOwnChannel("signal received");
        return;
      }
    }
    int rc = 0;
    // Opened for one test and closed after it, so the watcher does not hold the channel during the
    // 30 seconds between.
    IpcChannel* h = IpcOpen(server.serverName, IpcRoleClient, &rc);
    if (!h) {
      serverLog("Server DodavuZuzir: unable to access %s.\n", server.serverName);
      return;
    }
    serverLog("Server DodavuZuzir: Testing Tarsin connection.\n");
    std::vector<unsigned char> buffer(kIpcDataSize);
    // An empty request takes the normal path through handleRequest: a record of 0 bytes goes out
    // with the turn, and the host's answer shows that it is alive.
    std::int32_t length = 0, reply = 0;
    rc = IpcRequest(h, buffer.data(), &length, &reply);
    if (rc != IpcRcOk) {
      serverLog("Server DodavuZuzir: I/O request error %d.\n", rc);
      IpcClose(h);
      return;
    }
    if (reply == IpcReplyNone) {
      IpcClose(h);
      continue;
    }
    if (reply == IpcReplyShutdown) {
      serverLog("Server DodavuZuzir: received shutdown request.\n");
    } else {
      serverLog("Server DodavuZuzir: issuing shutdown request.\n");
      IpcShutdown(h);
    }
    IpcClose(h);
    return;
  }
}

void onSignal(int number) {
  server.exception = 1;
  signalNumber = number;
  // Installed anew because some systems reset a handler to the default when it runs; a second
  // signal would then end the process before the channel and registration were released.
  std::signal(number, onSignal);
}

// A switch "/X", "/X+", "/X-" (or with "-"): 1 on, 0 off, -1 another form.
int switchValue(const char* arg) {
  // The caller has matched the first two characters, so arg[2] exists. "/d" and "/d+" give 1,
  // "/b-" gives 0, and "/bx" gives -1.
  if (arg[2] == '\0' || (arg[2] == '+' && arg[3] == '\0')) return 1;
  if (arg[2] == '-' && arg[3] == '\0') return 0;
  return -1;
}

void readOptions(int argc, char** argv, bool* showConsoleAfter) {
  // Options are applied from left to right, so the last one of a kind wins: "/d NODEBUG" ends with
  // debug off. Faulty ones are logged and skipped.
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (strcasecmp(a, "DEBUG") == 0) {
      server.debug = 1;
    } else if (strcasecmp(a, "NODEBUG") == 0) {
      server.debug = 0;
    } else if (strcasecmp(a, "BEEP") == 0 || strcasecmp(a, "NOBEEP") == 0) {
      if (serverlinks::showMessage(kMsgConsoleQuestion, server.serverName, true, "ZOL2174I"))
        *showConsoleAfter = true;
    } else if ((a[0] == '/' || a[0] == '-') && (a[1] == 'D' || a[1] == 'd' || a[1] == 'B' || a[1] == 'b')) {
      const int v = switchValue(a);
      if (v < 0)
        serverLog("Incorrect command line option '%s' ignored.\n", a);
      else if (a[1] == 'D' || a[1] == 'd')
        server.debug = static_cast<unsigned char>(v);
      else
        server.sound = static_cast<unsigned char>(v);
    } else if (a[0] == '/' || a[0] == '-') {
      serverLog("Unrecognized command line option '%s' ignored.\n", a);
    } else {
      serverLog("Incorrect command line option '%s' ignored.\n", a);
    }
    // Brought up to date after every argument, so with "/D+ /bx" the complaint about /bx already
    // goes to the log.
    debugOn = server.debug != 0;
  }
}

void logHandshake(const unsigned char* record) {
  if (!debugOn) return;
  serverLog("*** Handshake Start ***\n");
  serverLog("Handshake Received (%d bytes).\n", server.handshakeLength);
  serverLog("LU is %s, Partner LU is %s.\n", server.localLu, server.partnerLu);
  dumpBoth("Start Handshake - Ebcdic", "Start Handshake - Ascii", record, server.handshakeLength);
  serverLog("Server Name is '%s'.\n", server.serverName);
  serverLog("Server Type is '%s'.\n", server.serverType);
  serverLog("Host UserID is '%s'.\n", server.userId);
  serverLog("Host Serial Number is '%s'.\n", server.serialNumber);
  serverLog("Host Code Page is %03d.\n", server.hostCcsid);
  serverLog("PC Code Page is %03d.\n", server.pcCodePage);
  serverLog("DBCS flag is %d.\n", server.dbcs);
  serverLog("Interactive Session: %s.\n", server.interactive ? "Yes" : "No");
  const HostVersion* v = findHostVersion(server.version);
  serverLog("Host Server Version is: %s.\n", v ? v->label : "UNKNOWN");
  for (int s = 0; s < 3; ++s) {
    const int* t = server.stamps[s];
    serverLog("PTF Time Stamp %d is: %02d/%02d/%02d - %02d:%02d:%02d\n", s + 1, t[0], t[1], t[2],
              t[3], t[4], t[5]);
  }
  serverLog("Qualified Job Name is %s.\n", server.jobName);
  serverLog("*** HandShake End ***\n");
}

bool handshake() {
  ComGetLocalLU(connection, server.localLu);
  ComGetPartnerLU(connection, server.partnerLu);
  unsigned char record[kHandshakeMax] = {};
  std::int32_t length = kHandshakeMax;
  if (ComReceiveData(connection, record, &length) != ComRcOk) {
    char text[kComFailureTextSize];
    ComGetError(connection, text);
    std::printf("%s\n", text);
    return false;
  }
  if (length <= 0) return false;
  decodeHandshake(record, static_cast<std::size_t>(length), server);
  logHandshake(record);
  // A number that is not listed, such as 999, decodes to 0, and 1 is V2R1M1; both end here, before
  // a channel or a registration exists. 311 passes although its label is UNKNOWN.
  if (server.version == 0 || server.version == 1) {
    serverLog("Unsupported Host Server Version.\n");
    return false;
  }
  if (server.jobName[0]) {
    try {
      // DEVSRV gives the name DEVSRVDEWD. The block is an extra: when it cannot be created, the
      // failure is logged and the handshake still succeeds.
      jobBlock = plat::SharedMemory::create(std::string(server.serverName) + "DEWD", kJobBlockSize);
      std::memset(jobBlock->data(), 0, kJobBlockSize);
      std::memcpy(jobBlock->data(), server.jobName, std::strlen(server.jobName));
      serverLog("Shared Memory %sDEWD created.\n", server.serverName);
    } catch (const std::exception&) {
      serverLog("Shared Memory %sDEWD not created.\n", server.serverName);
    }
  }
  return true;
}

bool registerServer() {
  ServerXcb block{};
  setXcbWord(block, xcb::kReserved, 0);
  setXcbWord(block, xcb::kConnectionKind, 1);
  setXcbText(block, xcb::kUserId, xcb::kUserIdSize, server.userId);
  setXcbText(block, xcb::kSerialNumber, xcb::kSerialNumberSize, server.serialNumber);
  setXcbWord(block, xcb::kInteractive, server.interactive);
  setXcbWord(block, xcb::kHostCcsid, static_cast<std::uint32_t>(server.hostCcsid));
  setXcbWord(block, xcb::kPcCodePage, static_cast<std::uint32_t>(server.pcCodePage));
  setXcbWord(block, xcb::kDbcs, static_cast<std::uint32_t>(server.dbcs));
  setXcbText(block, xcb::kPartnerName, xcb::kPartnerNameSize, server.partnerLu);
  const HostVersion* v = findHostVersion(server.version);
  // The level is stored as one byte, where -1 would read as 255; it and a missing table entry
  // become 0. Version 510 gives 12.
  block.bytes[xcb::kLevelCode] = static_cast<unsigned char>(v && v->levelCode > 0 ? v->levelCode : 0);
  serverLog("Registering server '%s'\n", server.serverName);
  const int rc = serverlinks::registerServer(server.serverName, server.serverType, &block);
  serverLog("Registration Rc is %d\n", rc);
  if (rc == 0) return true;
  if (rc == kRegisterInvalidName) {
    serverlinks::showMessage(kMsgInvalidName, server.serverName);
    serverLog("%s: Server with this name is invalid\n", server.serverName);
  } else if (rc == kRegisterAlreadyActive) {
    serverlinks::showMessage(kMsgAlreadyActive, server.serverName);
    serverLog("%s: Server with this name already active\n", server.serverName);
  } else {
    serverlinks::showMessage(kMsgCannotRegister, server.serverName);
    serverLog("%s: Can't register server (Rc=%d)\n", server.serverName, rc);
  }
  return false;
}

void endConversation() {
  ComCloseConnection(connection, kComCloseDeallocate);
  connection = nullptr;
}

}  // namespace

extern "C" int CCL62MAIN(int argc, char** argv) {
  std::printf("CCL62MAIN is starting.\n");
  std::fflush(stdout);
  serverlinks::initConsole();

  server = ServerDescription{};
  std::snprintf(server.serverName, sizeof server.serverName, "CENDRIX");
  server.debug = 0;
  debugOn = false;
  server.sound = serverlinks::startupSound() ? 1 : 0;
  // Takes the address of debugOn, which is still false here; readOptions sets it afterwards.
  serverLogSetup(&debugOn, server.serverName);
  bool showConsoleAfter = false;
  readOptions(argc, argv, &showConsoleAfter);
  if (showConsoleAfter) serverlinks::showConsole();
  for (int number : {SIGQUIT, SIGINT, SIGTERM, SIGABRT}) std::signal(number, onSignal);

  if (ComInitialize() != ComRcOk) return 0;
  int rc = 0;
  connection = ComOpenConnection(kComOpenAccept, &rc);
  if (!connection) {
    char text[kComFailureTextSize];
    // There is no connection to ask, so the text comes from ComGetLastError and not ComGetError.
    ComGetLastError(text);
    serverLog("%s\n", text);
    ComTerminate();
    return 0;
  }
  if (!handshake()) {
    endConversation();
    serverLog("Handshake Failed.\n");
    ComTerminate();
    return 0;
  }
  // Asked before the channel is opened, so a second server of the name leaves the running one's
  // channel alone and tells the user.
  if (serverlinks::activeServer(server.serverName)) {
    endConversation();
    ComTerminate();
    serverlinks::showMessage(kMsgAlreadyActive, server.serverName);
    return 0;
  }
  startSound();
  // The channel exists before the registration, so a client that finds the record has a channel to
  // open; a failed registration closes it again.
  IpcChannel* channel = IpcOpen(server.serverName, IpcRoleServer, &rc);
  if (!channel) {
    serverLog("IPC Error: Unable create server %s.\n", server.serverName);
    endSound();
    endConversation();
    ComTerminate();
    return 0;
  }
  if (!registerServer()) {
    serverLog("Unable to register server %s.\n", server.serverName);
    endSound();
    IpcClose(channel);
    endConversation();
    ComTerminate();
    return 0;
  }
  if (ActiveServerRecord* record = serverlinks::activeServer(server.serverName)) {
    setXcbWord(record->xcb, xcb::kClearedAt20, 0);
    setXcbWord(record->xcb, xcb::kEnhancedInterface, 0);
    setXcbWord(record->xcb, xcb::kStandardInterface, 0);
    record->xcb.bytes[xcb::kClearedByte68] = 0;
  }
  // Started after the channel is open, because the thread opens it as a client. It is detached as
  // it may be in the middle of a wait when the server ends.
  std::thread(watchHost).detach();
  ComSetReceiveWhole(connection, 0);
  IpcServe(channel, handleRequest);

  endSound();
  // The channel goes first: a client that holds it (waiting for a reply, or
  // between requests) is let go, so the deregistration's own look at the
  // channel does not wait for it.
  IpcClose(channel);
  serverLog("Deregister server '%s'\n", server.serverName);
  rc = serverlinks::shutdownServer(server.serverName, 1);
  serverLog("Deregister Rc is %d\n", rc);
  jobBlock.reset();
  endConversation();
  ComTerminate();
  return 0;
}
