// The server table file: the host names of the servers reached over TCP/IP.
#include "comm/linkconfig/internal.h"
#include "comm/linkconfig/linkconfig.h"

#include "comm/hostquery/hostquery.h"
#include "comm/linkdialogs/linkdialogs.h"
#include "comm/recordlink/recordlink.h"
#include "platform/win/filedata.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace linkconfig;
using linkdialogs::trimmed;

namespace {

constexpr const char* kServerTable = "KAPCTCP.TBL";
constexpr std::size_t kMaxLine = 307;
constexpr const char* kLineEnd = "\r\n";

// The host name of a table line: its first blank-delimited word, before any comment.
std::string firstWord(const std::string& line) {
  const std::string text = trimmed(line.substr(0, line.find('#')));
  return text.substr(0, text.find(' '));
}

// Reads a line of at most 307 characters; false at the end or on failure.
bool readLine(std::ifstream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxLine) line.resize(kMaxLine);
  return true;
}

// The kept lines (each followed by "\n" in memory) with the workstation's
// line ends, without the last one.
std::string withLineEnds(const std::string& kept) {
  std::string text = kept;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  std::string out;
  for (char c : text) out += c == '\n' ? std::string(kLineEnd) : std::string(1, c);
  return out;
}

// Replaces the table by the text; false when it cannot be written.
bool writeTable(const std::string& path, const std::string& text) {
  plat::ReplacingFile file(path);
  return file.isOpen() && std::fwrite(text.data(), 1, text.size(), file.stream()) == text.size() && file.commit();
}

}  // namespace

extern "C" {

int ccAddServer(const char* host) {
  return guarded("ccAddServer", [&] {
    const std::string name(host ? host : "");
    if (name.empty()) return kFailure;
    const std::string path = sharedFilePath(kServerTable);
    // The table is written once, through a file beside it: its lines (with
    // the blank ones dropped) and the new entry after one line end.
    std::error_code error;
    const bool existed = std::filesystem::exists(path, error);
    std::string text;
    if (existed) {
      std::ifstream in(path, std::ios::binary);
      if (!in) {
        logError("ccAddServer: Unexpected error. rc=2");
        return kFailure;
      }
      bool rewrite = false;
      std::string kept;
      for (std::string line; readLine(in, line);) {
        if (trimmed(line).empty()) {
          rewrite = true;
          continue;
        }
        kept += line + "\n";
      }
      try {
        text = rewrite ? withLineEnds(kept) : plat::readFileBytes(path);
      } catch (const std::exception&) {
        logError("ccAddServer: Unexpected error. rc=2");
        return kFailure;
      }
      text += kLineEnd;
    }
    text += name + "  #" + kLineEnd;
    if (!writeTable(path, text)) {
      logError("ccAddServer: Unexpected error. rc=2");
      return kFailure;
    }
    SMSDLGrefreshServers();
    return kSuccess;
  });
}

int ccDeleteServer(const char* host) {
  return guarded("ccDeleteServer", [&] {
    const std::string name(host ? host : "");
    char server[9] = "";
    const int nameRc = ccGetMerrowServerName(name.c_str(), server, sizeof server);
    const std::string path = sharedFilePath(kServerTable);
    std::string kept;
    {
      std::ifstream in(path, std::ios::binary);
      if (!in) {
        logError("ccDeleteServer: Unable to open file, rc=1");
        return kFailure;
      }
      for (std::string line; readLine(in, line);)
        if (firstWord(line) != name) kept += line + "\n";
      if (!in.eof()) {
        logError("ccDeleteServer: Unexpected error. rc=3");
        return kFailure;
      }
    }
    if (!writeTable(path, withLineEnds(kept))) {
      logError("ccDeleteServer: Unable to open file, rc=2");
      return kFailure;
    }
    SecurityManager& manager = DdmGlobal::securMgr();
    std::vector<SMelement> entries = manager.requestSetofEntries();
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const SMelement& e) { return e.rmtLoc == name; });
    if (it != entries.end()) entries.erase(it);
    manager.resetSetofEntries(entries);
    manager.saveLogonFile();

    HVNC_Shutdown_Server_TCP(server);
    NylShutdown(server, 2);
    if (nameRc == kSuccess) NylExitProc(server);
    SMSDLGrefreshServers();
    return kSuccess;
  });
}

}  // extern "C"
