// The command mode of the open: the command, prompted first where a
// prompter asks for it, goes to the host; its echo comes back into the
// caller's buffer and the messages are read through the handle.
#include "comm/hostquery/commands/cmdmode.h"

#include "comm/hostquery/commands/cmdwindow.h"
#include "comm/hostquery/request/request.h"
#include "comm/hostquery/request/requestitems.h"

#include "comm/linkpipe/ipcglobal.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/win/resourcelibrary.h"
#include "platform/win/trace.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace {

using hq::kWorkBufferSize;
using hq::kReplyTextMax;
constexpr uint32_t kModeNoWindow = 0x20, kModePrompt = 0x100, kModePromptOnly = 0x200, kModeNoGui = 0x800,
                   kModeFocusSwitch = 0x1000, kModeNoLog = 0x2000;
using hq::kOptionsSent;
// The command window's lines of a command that could not be sent.
constexpr uint32_t kLogCommand = 0x10, kLogReason = 0x20;
constexpr unsigned kNoPromptingServerText = 10000 + 12161;

std::atomic<hq::CommandPrompter*> installedCommandPrompter{nullptr};

std::string firstWord(const std::string& command) {
  const std::size_t start = command.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  return command.substr(start, command.find(' ', start) - start);
}

// Copies a text with its terminator into the caller's command buffer; 388
// when only the first kCommandBufferSize bytes fit.
int16_t handBack(char* buffer, const std::string& text) {
  if (text.size() + 1 >= kCommandBufferSize) {
    std::memcpy(buffer, text.data(), kCommandBufferSize - 1);
    buffer[kCommandBufferSize - 1] = '\0';
    return QRERC_TRUNCATED;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return 0;
}

int16_t sendCommand(QRECB* block, char* command, bool serverPath) {
  hq::Request* request = hq::findRequest(block);
  if (!request || !command) return QRERC_PROG_ERR;
  const std::string server = block->serverName;
  uint32_t& flags = block->flags;
  std::string text = command;
  const bool question = !text.empty() && text[0] == '?';
  if (question) text.erase(0, 1);
  const bool prompt = flags & (kModePrompt | kModePromptOnly);
  const bool noGui = !serverPath && (flags & kModeNoGui) && (flags & kModePrompt) && !(flags & kModePromptOnly);
  hq::CommandPrompter* prompter = installedCommandPrompter.load();
  const bool canPrompt = !noGui && prompter && prompter->available(firstWord(text));
  if (serverPath && !canPrompt && (prompt || question)) return QRERC_TOLQA_COMM_ONLY;

  if (canPrompt) {
    if (!prompter->verifies(server, text) || prompt || question) text = prompter->prompt(server, text);
    if (text.empty()) {
      ActiveServerRecord* record = hq::activeServer(server.c_str());
      if (!record) {
        hq::logError(serverPath ? "VSendExecRequest: RC=1" : "SendExecRequest: RC=1");
        return QRERC_PROG_ERR;
      }
      if (!serverPath) return QRERC_EOF;
      setXcbWord(record->xcb, xcb::kStatus, QRERC_CANCEL);
      return QRERC_CANCEL;
    }
  } else if (question && !serverPath) {
    text.insert(0, 1, '?');  // the host prompts it
  }

  CmdWindowServer window(server.c_str(), command);
  const bool logging = !(flags & kModeNoLog);
  if (canPrompt && (flags & kModePromptOnly)) {
    if (question) text.insert(0, 1, '?');
    const int16_t rc = handBack(command, text);
    if (logging) {
      window.logCmdWindow(command, 0, 0);
      if (!(flags & kModeNoWindow)) window.showCmdWindow();
    }
    return rc;
  }
  if (canPrompt || serverPath) flags &= ~(kModePrompt | kModePromptOnly);
  if (text.size() > kCommandBufferSize) return QRERC_BUFFER_SMALL;
  // The channel is connected only now that the command is to be sent; the
  // server path's open prepared the daemon connection before.
  if (!serverPath)
    if (const int16_t rc = hq::prepareCommandServer(*request, server.c_str(), flags, false, command)) return rc;

  std::string sent = text;
  upperOutsideQuotes(sent.data());
  if (serverPath) std::memcpy(block->program, "VSNDEXCREQ", sizeof block->program);
  const ServerXcb* connection = hq::connectionOf(block);
  std::vector<unsigned char> buffer(std::max(kWorkBufferSize, 3 * sent.size() + 16));
  unsigned char* p = buffer.data();
  p += QrePutU2Pair(p, hqwire::kGroupCommands, hqwire::kExecute);
  putU4BigEndian(flags & kOptionsSent, p);
  p += 4;
  p += QrePutHostText(sent.c_str(), p, 0, connection);
  // The command was translated with the connection's code pages: a daemon
  // that dropped the connection meanwhile answers with its status.
  if (serverPath)
    if (const int16_t lost = hq::daemonConnectionLost(block->serverName)) return lost;
  if (serverPath && firstWord(sent) == "CHGCURLIB") return QRERC_NOT_SUPPORTED;

  int16_t rc = 0;
  if (!serverPath && (flags & kModeFocusSwitch)) {
    // The emulator session comes forward while the host works on the command.
    rc = sendWithFocusSwitch(block->serverName, request->channel, buffer.data(), uint16_t(p - buffer.data()),
                             static_cast<uint16_t>(kWorkBufferSize));
  } else {
    rc = hq::sendMessage(*request, buffer.data(), int(p - buffer.data()), true);
    if (rc == 0) rc = hq::readReply(*request, buffer.data(), static_cast<uint16_t>(kWorkBufferSize));
  }
  if (rc != 0 && rc != QRERC_CMD_ERR) {
    // A lost channel to a Cendrix host reads as a busy host to the user.
    int16_t shown = rc;
    char type[16] = {};
    const auto hostType = serverPath ? NylHostType : QreHostType;
    if (rc == QRERC_COMM_ERR && hostType(server.c_str(), type) == 0 && std::strstr(type, "400"))
      shown = QRERC_BUSY;
    if (logging) {
      window.logCmdWindow(sent.c_str(), 0, 0);
      char message[256] = {};
      QreRcText(shown, message, sizeof message);
      window.logCmdWindow(std::strlen(message) > 2 ? message + 2 : "", 0, 0);
      if (!(flags & kModeNoWindow)) window.showCmdWindow();
    }
    return rc;
  }
  const std::size_t n = getU2BigEndian(buffer.data() + hqwire::kReplyBody);
  if (n > 0) {
    const std::size_t taken = std::min({n, kReplyTextMax, kWorkBufferSize - hqwire::kReplyBody - 2});
    if (taken < n) rc = QRERC_TRUNCATED;
    std::string echo = fromHostText(
        std::string_view(reinterpret_cast<const char*>(buffer.data() + hqwire::kReplyBody + 2), taken), connection);
    echo.resize(strnlen(echo.c_str(), echo.size()));
    if (handBack(command, echo) != 0) rc = QRERC_TRUNCATED;
  }
  if (logging) {
    window.logCmdWindow(command, 0, 0);
    if (!(flags & kModeNoWindow)) window.showCmdWindow();
  }
  return rc;
}

}  // namespace

extern "C" int16_t SendExecRequest(QRECB* block, char* command) { return sendCommand(block, command, false); }

extern "C" int16_t VSendExecRequest(QRECB* block, char* command) { return sendCommand(block, command, true); }

namespace hq {

int16_t prepareCommandServer(Request& request, const char* server, uint32_t flags, bool serverPath,
                             const char* command) {
  const int16_t rc = prepareServer(request, server, static_cast<uint8_t>(flags), serverPath);
  if (rc != 0 && !(flags & kModeNoLog)) {
    // The command window of the server shows what could not be sent, and why.
    QreLog(server, kLogCommand, command);
    char reason[256] = {};
    QreRcText(rc, reason, sizeof reason);
    QreLog(server, kLogReason, std::strlen(reason) > 2 ? reason + 2 : "");
  }
  return rc;
}

void setCommandPrompter(CommandPrompter* prompter) { installedCommandPrompter.store(prompter); }

int16_t promptThroughChannelServer(const char* server, uint8_t opcode, uint32_t flags, char* command,
                                   void** handle) {
  ActiveServerRecord* channelServer = nullptr;
  bool anyActive = false;
  for (ActiveServerRecord& r : actTab) {
    if (!r.inUse()) continue;
    anyActive = true;
    if (xcbWord(r.xcb, xcb::kPathFlag) == 0) {
      channelServer = &r;
      break;
    }
  }
  if (!anyActive) {
    logError("VSendExecRequest:No active servers!!");
    return QRERC_PROG_ERR;
  }
  if (!channelServer) {
    std::string text;
    try {
      text = plat::ResourceLibrary("linkmessages").loadString(kNoPromptingServerText);
    } catch (const std::exception&) {
    }
    if (const std::size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, command);
    if (!text.empty()) {
      if (IApplication::hasDesktop()) {
        IMessageBox box;
        box.show(IString(text.c_str()), IMessageBox::okButton | IMessageBox::warningIcon);
      } else {
        plat::trace("VSendExecRequest: " + text);
      }
    }
    logError(std::string("VSendExecRequest:No active STRMERROW servers were available to prompt command") +
             command);
    if (ActiveServerRecord* record = activeServer(server)) setXcbWord(record->xcb, xcb::kStatus, QRERC_PROG_ERR);
    return QRERC_PROG_ERR;
  }
  const std::string prompting(channelServer->name, strnlen(channelServer->name, sizeof channelServer->name));
  if (QRECB* block = static_cast<QRECB*>(*handle)) {
    std::memset(block->program, 0, sizeof block->program);
    NylClose(block);
  }
  *handle = nullptr;
  if (flags & kModePromptOnly) return QreOpen(prompting.c_str(), opcode, flags, command, handle);
  void* promptHandle = nullptr;
  const int16_t rc = QreOpen(prompting.c_str(), opcode, flags | kModeFocusSwitch | kModePromptOnly, command, &promptHandle);
  QreClose(promptHandle);
  if (rc != 0) return rc;
  if (command[0] == '?') std::memmove(command, command + 1, std::strlen(command));
  return NylOpen(server, opcode, 0, command, handle);
}

}  // namespace hq
