/*
 * Records a host and its sign-on values, reporting each outcome as message text instead of a
 * status code. The host path reads the whole server table into memory, looks for the host along
 * the way, and replaces the file only once the new contents are complete. The sign-on path edits a
 * copy of the security manager's entries, hands it back and has the logon file written. Neither
 * function calls the other.
 */
#include "comm/linkdialogs/setupsave.h"

#include "comm/linkdialogs/textutil.h"
#include "comm/recordlink/recordlink.h"
#include "platform/win/filedata.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <vector>

namespace linkdialogs {
namespace {

constexpr const char* kServerTable = "KAPCTCP.TBL";
constexpr std::size_t kMaxLine = 307;
constexpr const char* kLineEnd = "\r\n";
constexpr std::size_t kUserIdRoom = 11;
constexpr std::size_t kPasswordRoom = 257;

// The first blank-delimited word of a line (a "#" belongs to the word).
std::string firstWord(const std::string& line) {
  // "LOCALHOST   #" yields "LOCALHOST", so a line appended here is recognized next time; "SYSB#"
  // stays whole. With no blank, find_first_of gives npos and substr keeps the entire text.
  const std::string text = trimmed(line);
  return text.substr(0, text.find_first_of(" \t"));
}

}  // namespace

std::string saveHostName(const std::string& hostName) {
  const std::string path = sharedFilePath(kServerTable);
  // An account that has no table yet gets one with this host, as the
  // settings page's additions make it; a table that is there but cannot be
  // read, or that the user may not write, is not touched.
  struct stat st {};
  // lstat does not follow links, so a dangling link counts as present and fails at the open below
  // instead of being taken for a missing table.
  const bool missing = ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
  std::ifstream in;
  if (!missing) {
    in.open(path, std::ios::binary);
    if (!in || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || plat::readOnlyFile(path))
      return "Error saving the Tarsin name. RC=1";
  }
  std::string contents, line;
  while (std::getline(in, line)) {
    // getline sets eof when the last line has no newline, so contents gets back exactly the bytes
    // read. The carriage return and the excess length are cut afterwards, for the comparison only.
    const bool ended = !in.eof();
    contents += line + (ended ? "\n" : "");
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxLine) line.resize(kMaxLine);
    if (firstWord(line) == hostName)
      return "Tarsin name not saved. " + hostName + " has already been defined on your PC.";
  }
  // A read error also ends the loop; going on would replace the table with only the part read so
  // far.
  if (in.bad()) return "Error saving the Tarsin name. RC=2";
  // The new host stands on a line of its own; the table is replaced whole.
  if (!contents.empty() && contents.back() != '\n') contents += kLineEnd;
  // An unterminated "SYSB" plus LOCALHOST becomes "SYSB\r\nLOCALHOST   #\r\n".
  contents += hostName + "   #" + kLineEnd;
  plat::ReplacingFile out(path);
  if (!out.isOpen() || std::fwrite(contents.data(), 1, contents.size(), out.stream()) != contents.size() ||
      !out.commit())
    return "Error saving the Tarsin name. RC=2";
  return "Tarsin name " + hostName + " successfully saved.";
}

std::string saveUserIdAndPassword(const std::string& hostName, std::string& userId, std::string& password) {
  std::vector<char> uid(kUserIdRoom, '\0'), pwd(kPasswordRoom, '\0');
  // Values found here overwrite the caller's strings too, and must be in place before pwdMissing
  // and the comparisons below use them.
  if (HVNC_GetUidPwd(hostName.c_str(), uid.data(), pwd.data()) == 0 && !trimmed(uid.data()).empty()) {
    userId = uid.data();
    password = pwd.data();
  }
  std::fill(pwd.begin(), pwd.end(), '\0');
  SecurityManager& manager = DdmGlobal::securMgr();
  std::vector<SMelement> entries = manager.requestSetofEntries();
  const uint32_t pwdMissing = password.empty() ? 1 : 0;
  std::string message;
  const auto it = std::find_if(entries.begin(), entries.end(), [&](const SMelement& e) { return e.rmtLoc == hostName; });
  if (it == entries.end()) {
    entries.push_back(SMelement{hostName, userId, password, " ", pwdMissing});
    message = "Your user ID and password have been successfully saved.";
  } else if (it->userName != userId) {
    // A differing user ID ends the matter before passwords are compared.
    message = "A user ID other than the one your have provided has already been saved for this Tarsin. They have not "
              "been modified.";
  } else if (it->password != password) {
    *it = SMelement{hostName, upperCase(userId), password, it->text, pwdMissing};
    message = "Your password has been modified and saved.";
  } else {
    message = "Your user ID and password are already saved. They have not been modified.";
  }
  // Reached in all four cases, so the logon file is written even when no entry changed.
  manager.resetSetofEntries(entries);
  manager.saveLogonFile();
  for (SMelement& e : entries) std::fill(e.password.begin(), e.password.end(), '\0');
  return message;
}

}  // namespace linkdialogs
