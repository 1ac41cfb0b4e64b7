// recordlink: the record-access library. This much of it so far: the error
// log, the workstation CCSID, the logon file with its security manager, the
// shared data-file location and the server-protocol calls the settings store
// makes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One entry of the logon file. The password is held in clear in memory only;
// the file keeps it in the protected form.
struct SMelement {
  std::string location;  // server or host name, compared exactly
  std::string userId;
  std::string password;
  std::string text;
  uint32_t noPassword = 0;  // nonzero: the file keeps no password for the entry
};

// The logon manager over the logon file "KAPCSEC.TXT" of the shared directory.
class SecurityManager {
public:
  SecurityManager();
  ~SecurityManager();

  // A copy of the entries, in file order (the file is read again when it changed).
  std::vector<SMelement> requestSetofEntries();
  void resetSetofEntries(const std::vector<SMelement>& entries);
  // Writes the entries; passwords in the protected form, none for an entry
  // whose no-password flag is set. Throws IAccessError when it cannot.
  void saveLogonFile();

  // The protected form of a password (more than 10 characters) and back; the
  // older form has 1 to 10 characters.
  static std::string NewScramble(const char* password);
  static std::string NewDescramble(const char* scrambled);
  static std::string NylDescramble(const char* scrambled);

private:
  void loadIfChanged();
  std::vector<SMelement> entries_;
  std::string loadedStamp_;
};

namespace DdmGlobal {
SecurityManager& securMgr();
}

// The full path of a data file shared by the products of the workstation:
// the shared directory (created when missing) and the name; the server table
// "KAPCTCP.TBL" is kept as "KAPCTCP.TXT" there.
std::string sharedFilePath(const std::string& fileName);

extern "C" {
// Appends one dated line to the error log "KAPCERRS.LOG". Answers 0.
int HVNR_Log_Error_Message(const char* text);
// The workstation's CCSID (its ANSI code page). Answers 0.
int HVNR_Get_Workstation_Ccsid(uint16_t* ccsid);
// 0 with the server's user ID and plain password (empty when the file keeps
// none), or -1 with an empty user ID. The buffers hold at least 11 and 257
// bytes; longer values are cut there.
int HVNC_GetUidPwd(const char* server, char* userId, char* password);
// Replaces or adds the server's logon entry (the file itself is not written).
int HVNC_Set_UserID_and_Password(const char* server, const char* userId, const char* password);
// Records the network protocol of a server ("*TCP" or "*SNA"). Answers 0.
int HVNC_Set_Server_Protocol(const char* server, const char* protocol);
// Ends this process's TCP/IP connections to the server. Answers 0.
int HVNC_Shutdown_Server_TCP(const char* server);
}
