// The sub-commands that serve the command-shell document: the document
// itself (D: found or made, its host chosen, a command run or the output of
// one added), prompting the host command of the current shell line (1), the
// shell's host system (<), its exit mode (-) and the sign-on data for the
// editor's prompter (USERINFO).
#include <string.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/text.h"
#include "comm/hostquery/hostquery.h"
#include "comm/linkdialogs/linkdialogs.h"
#include "workbench/hostmenus/internal.h"

namespace hostmenus {

namespace {
constexpr std::size_t kSignOnReply = 525, kUserAt = 0, kHostAt = 268;
constexpr int kSignOnNoUser = 302, kSignOnInactive = 32752;
constexpr std::size_t kHostNameInRecord = 104;
constexpr unsigned long kQuietExitText = 355;
constexpr unsigned long kShellDocumentName = 1329;

// Adds the lines of a command's log file below the current line as output
// lines; the log file goes afterwards.
void addLogLines(QuilletCONTEXT* ctx, const std::string& logFile) {
  std::ifstream in(logFile, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    invoke(ctx, "INSERT", line);
    invoke(ctx, "SET CLASS", "DATA LOG");
    if (!line.empty()) invoke(ctx, "SET FONTS", std::string(line.size(), 'L'));
  }
  in.close();
  std::error_code ec;
  std::filesystem::remove(logFile, ec);
}

}  // namespace

int showCommandShell(QuilletCONTEXT* ctx, const std::string& text) {
  const std::string name = "\"" + messageText(kShellDocumentName) + "\"";
  // The words after the letter: host system, command, log file of a
  // command that has run.
  std::vector<std::string> words = toolbase::splitArguments(text.size() > 1 ? text.substr(1) : std::string(), false);
  const bool given = !words.empty();
  words.resize(std::max<std::size_t>(words.size(), 3));
  const std::string system = upper(words[0]), command = words[1], logFile = words[2];

  int rc = invoke(ctx, given ? "GODOC NOACT FIND" : "GODOC FIND", name);
  if (rc < 0 && rc != kEditNotFound) return rc;
  if (rc != 0 && rc != 3) {
    const std::string shown = queryParameter(ctx, "WINDOWSHOW");
    if (given) invoke(ctx, "SET WINDOWSHOW", "USER");
    rc = invoke(ctx, "LXQUILLET LX", name + " /NFL /DT SHL");
    invoke(ctx, "SET RECORDING", "OFF");
    invoke(ctx, "SET GLOBAL.CMDSHELLDOCNUM", queryParameter(ctx, "DOCNUM"));
    if (given) invoke(ctx, "SET WINDOWSHOW", shown);
  }
  if (!given) {
    rc = invoke(ctx, "SSHOW");
  } else if (rc == 0 || rc == 1 || rc == 3) {
    rc = invoke(ctx, "CMD H", system);
    if (rc == 0) state().hostSystem = system;
    if (rc == 0 && !words[1].empty() && std::count_if(words.begin(), words.end(), [](const std::string& w) {
                                            return !w.empty();
                                          }) == 2) {
      rc = invoke(ctx, "CMD E", command);
    } else if (rc == 0) {
      const bool hasCommand = !stripWhiteSpace(command).empty();
      tele* element = nullptr;
      unsigned short column = 0;
      if (hasCommand && EditQueryCursor(ctx, &element, &column) != 0) element = nullptr;
      if (!stripWhiteSpace(logFile).empty()) addLogLines(ctx, logFile);
      rc = invoke(ctx, "CMD E");
      if (hasCommand) {
        // The command goes at the end of the line it was typed on, marked
        // as a command.
        if (element) {
          char buffer[kEditParameterBuffer] = {};
          const char* old = EditQueryParameter(ctx, element, "CONTENT", buffer);
          const std::string before = old ? old : "";
          EditInvokeCommand(ctx, element, "SET CONTENT", (before + command).c_str());
          EditInvokeCommand(ctx, element, "SET CLASS", "DATA COMMAND");
          EditInvokeCommand(ctx, element, "SET FONTS",
                            (std::string(before.size(), 'L') + std::string(command.size(), 'C')).c_str());
        }
      }
    }
  }
  if (rc == 3) invoke(ctx, "MSG", " ");
  return rc;
}

int promptShellLine(QuilletCONTEXT* ctx) {
  if (upper(queryParameter(ctx, "PROFILE")) != "SHL") return 0;
  std::string fonts = upper(queryParameter(ctx, "FONTS"));
  // A command part typed after a prompt carries "!" fonts, before any "C"
  // of the line as it was read.
  const std::size_t bang = fonts.find('!');
  const bool typedCommand = bang != std::string::npos && bang < fonts.find('C');
  for (char& c : fonts)
    if (c == '!') c = 'C';
  const std::size_t first = fonts.find('C');
  if (first == std::string::npos) return 0;
  const std::size_t last = fonts.rfind('C');
  std::string text = queryParameter(ctx, "CONTENT");
  text.resize(std::max(text.size(), last + 1), ' ');
  std::string command = stripWhiteSpace(text.substr(first, last - first + 1));
  const std::string system = state().hostSystem;
  if (system != "LOCAL" && !command.empty() && command[0] != '?') {
    if (upper(queryParameter(ctx, "GLOBAL.GUICLPROMPTING")) == "ON") {
      const ActiveServerRecord* record = SMSDLGactive(system.c_str());
      const char* hostName = record ? reinterpret_cast<const char*>(record) + kHostNameInRecord : "";
      const int rc = invoke(ctx, "RUNJAVA QuilletPromptTarsinCommand PROMPT", system + " " + hostName + " " + command);
      command = rc == 0 ? queryParameter(ctx, "GLOBAL.MERROWTEMPINFOCMD") : std::string();
    } else {
      command = "?" + command;
    }
  }
  if (command.empty()) return 0;
  if (typedCommand && first > 0) {
    invoke(ctx, "SET CONTENT", text.substr(0, first));
    invoke(ctx, "SET FONTS", fonts.substr(0, first));
  }
  invoke(ctx, "CMD E", command);
  return 0;
}

int chooseHostSystem(QuilletCONTEXT* ctx, const std::string& text) {
  const std::size_t blank = text.find(' ');
  const std::string system = upper(stripWhiteSpace(blank == std::string::npos ? text.substr(1) : text.substr(blank)));
  if (system.empty() || system.size() > 31 || system.find(' ') != std::string::npos) return kRefused;
  const int rc = invoke(ctx, "CMD H", system);
  state().hostSystem = system;
  return rc;
}

int toggleShellExit(QuilletCONTEXT* ctx) {
  const bool quiet = upper(queryParameter(ctx, "GLOBAL.CMDSHELLEXIT")) == "QUIET";
  invoke(ctx, "SET SYNONYM.QUIT", quiet ? "CMD Q" : "QQUIT");
  invoke(ctx, "SET GLOBAL.CMDSHELLEXIT", quiet ? "" : "QUIET");
  const std::string id = queryParameter(ctx, ("ACTIONBARID.LP_OPTIONS." + menuItemName(kQuietExitText)).c_str());
  invoke(ctx, "SET MENUCHECK." + id, quiet ? "OFF" : "ON");
  return 0;
}

int signOnInformation(QuilletCONTEXT* ctx, const std::string& text) {
  std::istringstream words(text);
  std::string word, system;
  words >> word >> system;
  char reply[kSignOnReply + 1] = {};
  int rc = NylUserIdPwd(system.c_str(), reply, kSignOnReply, 1);
  std::string user, host;
  if (rc == 0) {
    user.assign(reply + kUserAt, strnlen(reply + kUserAt, kHostAt - kUserAt));
    user = user.substr(0, std::min<std::size_t>(user.size(), 10));
    host.assign(reply + kHostAt, strnlen(reply + kHostAt, kSignOnReply - kHostAt));
  } else if (rc == kSignOnNoUser) {
    rc = 2;
  } else if (rc == kSignOnInactive) {
    rc = 1;
  }
  // The password never goes into an editor variable, where every macro and
  // the kept variables could read it: the prompter signs on through the
  // request layer itself. The mailbox slot is emptied of anything older.
  explicit_bzero(reply, sizeof reply);
  invoke(ctx, "SET GLOBAL.MERROWTEMPINFOU", user);
  invoke(ctx, "SET GLOBAL.MERROWTEMPINFOP", "");
  invoke(ctx, "SET GLOBAL.MERROWTEMPINFOH", host);
  return rc;
}

}  // namespace hostmenus
