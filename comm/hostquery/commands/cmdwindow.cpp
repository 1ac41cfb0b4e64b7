// The command window of host commands.
#include "comm/hostquery/commands/cmdwindow.h"

#include "comm/hostquery/hostquery.h"
#include "comm/hostquery/request/local.h"
#include "platform/win/paths.h"
#include "platform/win/process.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The editor's command interface: server, command and (for a log) the file.
// False when the editor cannot be started (not reported). The editor is a
// window of its own: it runs on after the program that started it ends.
bool startEditor(const std::string& server, const std::string& command, const std::string& file) {
  std::vector<std::string> arguments{"/C", "MERROW", "D", server, command, " "};
  if (!file.empty()) arguments.back() = file;
  try {
    plat::Process::start(hq::kLocalCommandProgram, arguments, {});
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

CmdWindowServer::CmdWindowServer(const char* server, const char* command)
    : command_(command && *command ? command : " "), server_(server ? server : "") {}

// A log that the editor did not take goes with the window.
CmdWindowServer::~CmdWindowServer() {
  if (log_) std::fclose(log_);
  if (!logName_.str().empty() && !handedOver_) ::unlink(logName_.c_str());
}

int CmdWindowServer::logCmdWindow(const char* text, unsigned short noLineEnd, unsigned long) {
  if (!log_) {
    // A name no other process can take between choosing and opening it.
    std::string name = (plat::systemTempDir() / "cmdwinXXXXXX").string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return QRERC_FILE_ERR;
    log_ = ::fdopen(fd, "w+");
    if (!log_) {
      ::close(fd);
      return QRERC_FILE_ERR;
    }
    logName_ = IString(name.c_str());
  }
  const std::size_t n = text ? std::strlen(text) : 0;
  bool whole = std::fwrite(text ? text : "", 1, n, log_) == n;
  if (!noLineEnd) whole = std::fputc('\n', log_) != EOF && whole;
  return whole ? 0 : QRERC_FILE_ERR;
}

void CmdWindowServer::showCmdWindow() {
  const std::string server = static_cast<const std::string&>(server_);
  const std::string command = static_cast<const std::string&>(command_);
  if (command != " ") {
    commandLine_ = IString(("MERROWEDIT /C MERROW D " + server + " \"" + command + "\" \" \"").c_str());
    startEditor(server, command, "");
  }
  if (log_) {
    std::fputc('\n', log_);
    std::fclose(log_);
    log_ = nullptr;
    const std::string file = static_cast<const std::string&>(logName_);
    commandLine_ = IString(("MERROWEDIT /C MERROW D " + server + " \" \" " + file).c_str());
    // The editor reads the log into its command shell and removes it.
    handedOver_ = startEditor(server, " ", file);
  }
}
