// Running one host command to its end: QreExecute (channel path) and
// NylExecute, with the command and its messages in the command window.
#include "comm/hostquery/commands/cmdwindow.h"
#include "comm/hostquery/request/local.h"
#include "comm/hostquery/request/request.h"
#include "comm/hostquery/request/requestitems.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

using hq::kWorkBufferSize;
using hq::kReplyTextMax;
using hq::kOptionsSent;
constexpr uint32_t kNoWindow = 0x80, kFocusSwitch = 0x1000, kNoLog = 0x2000, kTwoTexts = 0x10000000;
constexpr uint32_t kExecuteMark = 0x8000;
// Result records are read until the empty one; a host that never sends it
// still ends the loop.
constexpr int kRecordLimit = 100000;

struct Reader {
  const std::vector<unsigned char>& bytes;
  std::size_t length;
  std::size_t at;
  // The host text at the read position, converted; false past the end.
  bool text(std::string& out, const ServerXcb* connection, bool* cut = nullptr) {
    if (at + 2 > length) return false;
    std::size_t n = getU2BigEndian(bytes.data() + at);
    if (at + 2 + n > length) return false;
    const std::size_t taken = std::min(n, kReplyTextMax);
    if (cut) *cut = taken < n;
    out = fromHostText(std::string_view(reinterpret_cast<const char*>(bytes.data() + at + 2), taken), connection);
    at += 2 + n;
    return true;
  }
};

// With `collected` the lines go there, in place of the command window.
int16_t execute(const char* server, char* command, char* extraText, uint32_t flags,
                uint32_t* replyValue, uint32_t* replyByte, int* logged, bool serverPath,
                std::vector<std::string>* collected = nullptr) {
  CmdWindowServer window(server, command);
  if (logged) *logged = 0;
  if (hq::isLocalServer(server)) return collected ? int16_t{QRERC_NOT_SUPPORTED} : hq::runLocalCommand(command);
  if (!command) return QRERC_PARM_MISSING;
  // The caller's buffer holds the command as it is sent.
  upperOutsideQuotes(command);
  const std::string sent = command;
  if (extraText) upperOutsideQuotes(extraText);
  const bool logging = collected || !(flags & kNoLog);
  const bool windowShown = !collected && !(flags & kNoWindow);
  auto logLine = [&](const std::string& line) {
    if (!logging) return;
    if (collected)
      collected->push_back(line);
    else
      window.logCmdWindow(line.c_str(), 0, 0);
    if (logged) *logged = 1;
  };
  auto failed = [&](int16_t rc, int16_t shown, const std::string& first) {
    if (logging) {
      logLine(first);
      char text[256] = {};
      QreRcText(shown, text, sizeof text);
      logLine(std::strlen(text) > 2 ? text + 2 : "");
      if (windowShown) window.showCmdWindow();
    }
    return rc;
  };

  hq::OneShotRequest call(server, "NYLEXECUTE", flags, serverPath);
  if (call.prepared()) {
    // The server path says nothing of a failed connection.
    if (serverPath) return QRERC_COMM_ERR;
    return failed(QRERC_COMM_ERR, QRERC_COMM_ERR, sent);
  }
  const ServerXcb* connection = hq::connectionOf(&call->cb);
  const std::string commandText = toHostText(sent, connection);
  const std::string extra = extraText ? toHostText(extraText, connection) : std::string();
  const std::size_t length = 4 + 4 + 2 + commandText.size() + (extraText ? 2 + extra.size() : 0);
  if (length > kWorkBufferSize) return QRERC_BUFFER_SMALL;

  std::vector<unsigned char> buffer(kWorkBufferSize);
  unsigned char* p = buffer.data();
  p += QrePutU2Pair(p, hqwire::kGroupCommands, extraText ? hqwire::kExecuteWithText : hqwire::kExecute);
  putU4BigEndian((flags | kExecuteMark) & kOptionsSent, p);
  p += 4;
  p += QrePutHostText(sent.c_str(), p, 0, connection);
  if (extraText) p += QrePutHostText(extraText, p, 0, connection);
  // The command was translated with the connection's code pages: a daemon
  // that dropped the connection meanwhile answers with its status.
  if (serverPath)
    if (const int16_t lost = hq::daemonConnectionLost(server)) return lost;
  int16_t rc = 0;
  if (!serverPath && (flags & kFocusSwitch)) {
    // The emulator session comes forward while the host works on the command.
    rc = sendWithFocusSwitch(call->cb.serverName, call->channel, buffer.data(), uint16_t(p - buffer.data()),
                             kWorkBufferSize);
  } else {
    rc = hq::sendMessage(*call, buffer.data(), int(p - buffer.data()), true);
    if (rc == 0) rc = hq::readReply(*call, buffer.data(), kWorkBufferSize);
  }

  if (rc != 0 && rc != QRERC_CMD_ERR) {
    // A lost channel to a Cendrix host reads as a busy host to the user.
    int16_t shown = rc;
    char type[16] = {};
    if (!serverPath && rc == QRERC_COMM_ERR && QreHostType(server, type) == 0 && std::strstr(type, "400"))
      shown = QRERC_BUSY;
    std::string first = sent;
    if (extraText) {
      Reader reply{buffer, kWorkBufferSize, hqwire::kReplyBody};
      std::string text;
      if (reply.text(text, connection) && !text.empty()) first = text;
    }
    return failed(rc, shown, first);
  }

  Reader reply{buffer, kWorkBufferSize, hqwire::kReplyBody};
  if (extraText) {
    if (replyValue) *replyValue = getU4BigEndian(buffer.data() + hqwire::kReplyBody);
    if (replyByte) *replyByte = buffer[hqwire::kReplyBody + 4];
    reply.at += 5;
  }
  std::string echo;
  bool cut = false;
  reply.text(echo, connection, &cut);
  if (cut) rc = QRERC_TRUNCATED;
  if (echo.empty()) {
    echo = sent;
  } else if (extraText) {
    // What follows the first NUL answers the extra text.
    if (const std::size_t nul = echo.find('\0'); nul != std::string::npos) {
      std::strcpy(extraText, echo.c_str() + nul + 1);
      echo.resize(nul);
    }
  }
  logLine(echo);

  int16_t readRc = 0;
  bool ended = false;
  for (int i = 0; i < kRecordLimit; ++i) {
    int n = 0;
    readRc = hq::readUnit(*call, buffer.data(), kWorkBufferSize, &n, nullptr);
    if (readRc != 0) break;
    if (n == 0) {
      ended = true;
      break;
    }
    Reader record{buffer, std::size_t(n), 0};
    std::string line, second;
    record.text(line, connection);
    if ((flags & kTwoTexts) && record.text(second, connection)) line += " " + second;
    logLine(line);
  }
  if (logging && windowShown) window.showCmdWindow();
  if (!ended) return readRc ? readRc : int16_t{QRERC_PROG_ERR};
  return rc;
}

}  // namespace

extern "C" void upperOutsideQuotes(char* text) {
  if (!text) return;
  // Single and double quotes each flip a switch of their own, wherever they
  // occur; a character is upper-cased only while both switches are off.
  bool inSingle = false, inDouble = false;
  for (char* c = text; *c; ++c) {
    if (*c == '\'') {
      inSingle = !inSingle;
    } else if (*c == '"') {
      inDouble = !inDouble;
    } else if (!inSingle && !inDouble) {
      *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    }
  }
}

extern "C" int16_t QreExecute(const char* server, char* command, char* extraText, uint32_t flags,
                              uint32_t* replyValue, uint32_t* replyByte, int* logged) {
  return execute(server, command, extraText, flags, replyValue, replyByte, logged, false);
}

extern "C" int16_t NylExecuteLines(const char* server, const char* command, char* lines, uint32_t size) {
  if (!lines || size == 0) return QRERC_PARM_MISSING;
  lines[0] = '\0';
  std::vector<std::string> collected;
  const bool serverPath = IsNylServer(server) != 0;
  std::string text = command ? command : "";
  const int16_t rc =
      execute(server, command ? text.data() : nullptr, nullptr, 0, nullptr, nullptr, nullptr, serverPath, &collected);
  // Whole lines only, as many as the buffer takes.
  std::size_t used = 0;
  for (const std::string& line : collected) {
    if (used + line.size() + 2 > size) return rc == 0 ? int16_t{QRERC_TRUNCATED} : rc;
    std::memcpy(lines + used, line.data(), line.size());
    used += line.size();
    lines[used++] = '\n';
    lines[used] = '\0';
  }
  return rc;
}

extern "C" int16_t NylExecute(const char* server, char* command, char* extraText, uint32_t flags,
                              uint32_t* replyValue, uint32_t* replyByte, int* logged) {
  if (!hq::isLocalServer(server) && !IsNylServer(server))
    return QreExecute(server, command, extraText, flags, replyValue, replyByte, logged);
  return execute(server, command, extraText, flags, replyValue, replyByte, logged, true);
}
