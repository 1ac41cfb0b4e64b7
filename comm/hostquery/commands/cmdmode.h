// The command mode of the open (kind kQreOpenCommand): the command is sent
// and the request stays open for the reads of its messages. Internal.
#pragma once

#include "comm/hostquery/hostquery.h"

#include <cstddef>
#include <string>
#include "platform/win/exports.h"

// The caller's command buffer holds kCommandBufferSize bytes: the command
// the host ran (or the prompted command) is written back into it.
constexpr std::size_t kCommandBufferSize = 12288;

extern "C" {
// Channel path: 0 or 576 with the host's echo in `command`, or a code.
PLAT_EXPORT int16_t SendExecRequest(QRECB* block, char* command);
// Server path: the same; 721 when the command asks for prompting that
// only the host can give.
PLAT_EXPORT int16_t VSendExecRequest(QRECB* block, char* command);
}

namespace hq {

// The graphical prompters of host commands. Until a prompter is installed
// no command has one, and prompting is left to the host.
struct CommandPrompter {
  virtual ~CommandPrompter() = default;
  // True when the command (its first word) has a graphical prompter.
  virtual bool available(const std::string& verb) = 0;
  // Fills the prompter from the command and verifies it: true when the
  // command is complete as it is.
  virtual bool verifies(const std::string& server, std::string& command) = 0;
  // Shows the prompter; the command the user accepted, empty when cancelled.
  virtual std::string prompt(const std::string& server, const std::string& command) = 0;
};
// The prompter the command mode uses (null: none). Not owned.
void setCommandPrompter(CommandPrompter* prompter);

struct Request;
// Connects the server of a command-mode open; on failure, unless `flags`
// has 0x2000, the command and the reason go to the server's command window.
int16_t prepareCommandServer(Request& request, const char* server, uint32_t flags, bool serverPath,
                             const char* command);

// After a daemon server refused to prompt (721): the command is prompted
// through the first active channel-path server and then runs on the daemon
// server. 133 when there is none.
int16_t promptThroughChannelServer(const char* server, uint8_t opcode, uint32_t flags, char* command,
                                   void** handle);

}  // namespace hq
