// recordlink: the record-access library. This much of it so far: the error
// log, the conversion and byte-order exports, the logon file with its
// security manager, the shared data-file location and the server-protocol
// calls the settings store makes. The data-stream items are in items/.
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

  // The user ID and password of the server from the logon file; false when
  // it keeps none. They become the server's current password.
  bool RequestUidPwd(const std::string& server, std::string& userId, std::string& password);
  // After the host refused them: new values would need the logon dialog,
  // which this library does not show; false.
  bool retryRequestUidPwd(const std::string& server, std::string& userId, std::string& password);
  // The password of the last sign-on to the server (in memory only).
  std::string getCurrPwd(const std::string& server) const;
  void setCurrPwd(const std::string& server, const std::string& password);

  // The scrambled forms of a password in the logon file: the current form
  // (274 hex digits, different at every save) and back, the older form (at
  // most 10 substituted characters) and back. The outer keys of the current
  // form are a setting of the installation; the built-in keys are its
  // default.
  static std::string NewScramble(const char* password);
  static std::string NewDescramble(const char* scrambled);
  static std::string NylScramble(const char* text);
  static std::string NylDescramble(const char* scrambled);
  // The byte transforms: out[i] = (in[i] + add[i mod 8]) xor xor[i mod 7],
  // and back; in and out may be the same.
  static void encode(const unsigned char* xorKey, const unsigned char* addKey, const unsigned char* in,
                     unsigned char* out, unsigned int n);
  static void decode(const unsigned char* xorKey, const unsigned char* addKey, const unsigned char* in,
                     unsigned char* out, unsigned int n);
  // The 137-byte record of a password (up to 128 characters) and back (out
  // holds at least 129 bytes).
  static void encodePassword(const char* password, unsigned char* out);
  static void decodePassword(const unsigned char* record, char* out);
  // Bytes as upper-case hex and back; a digit that is not 0-9 or A-F, or
  // lies beyond the text, counts as 0.
  static std::string convertToStr(const unsigned char* bytes, int n);
  static void convertToHex(const std::string& text, unsigned char* out, int n);
  static int convertToIntFromHex(char digit);

private:
  void loadIfChanged();
  std::vector<SMelement> entries_;
  std::string loadedStamp_;
  std::vector<std::pair<std::string, std::string>> currentPasswords_;
};

namespace DdmGlobal {
SecurityManager& securMgr();
}

// The full path of a data file shared by the products of the workstation:
// the shared directory (created when missing) and the name; the server table
// "KAPCTCP.TBL" is kept as "KAPCTCP.TXT" there.
std::string sharedFilePath(const std::string& fileName);
inline constexpr const char* kServerTableName = "KAPCTCP.TBL";

extern "C" {
// Appends one dated line to the error log "KAPCERRS.LOG". Answers 0.
int HVNR_Log_Error_Message(const char* text);
// The workstation's CCSID (its ANSI code page). Answers 0.
int HVNR_Get_Workstation_Ccsid(uint16_t* ccsid);

// Conversions. Texts: 0, 7 when the result does not fit (the caller's memory
// unchanged), 8 for a CCSID without converter, 18 for a failed conversion,
// 11 when a pure double-byte field changes its length, 3 otherwise.
// A blank-padded field of `length` bytes (text up to the first NUL) in place,
// padded with 0x40 on the host side and 0x20 on the workstation side.
int HVNR_Convert_BPString_To_Ccsid(char* field, int length, uint16_t ccsid);
int HVNR_Convert_BPString_From_Ccsid(char* field, int length, uint16_t ccsid);
// A NUL-terminated string in place, within bufferSize bytes.
int HVNR_Convert_String_To_Ccsid(char* text, int bufferSize, uint16_t ccsid);
int HVNR_Convert_String_From_Ccsid(char* text, int bufferSize, uint16_t ccsid);
// Between two CCSIDs; the result is counted in *length, not NUL-terminated.
int HVNR_Convert_String_From_Ccsid_To_Ccsid(char* text, int bufferSize, int* length, uint16_t fromCcsid,
                                            uint16_t toCcsid);
// Pure double-byte fields (the host form without shift-out and shift-in).
int HVNR_Ascii_Pure_DBCS_To_Ebcdic_Ccsid(char* field, int length, uint16_t ccsid);
int HVNR_Ascii_Pure_DBCS_From_Ebcdic_Ccsid(char* field, int length, uint16_t ccsid);
// Zoned and packed decimal numbers in place; 9 for a sign that cannot be
// converted.
int HVNR_To_Zoned_Ascii(unsigned char* field, int length);
int HVNR_To_Zoned_Ebcdic(unsigned char* field, int length);
int HVNR_To_Packed_Ascii(unsigned char* field, int length);
int HVNR_To_Packed_Ebcdic(unsigned char* field, int length);
// Byte order.
uint16_t HVNR_Swap_U2_Bytes(uint16_t value);
int HVNR_Swap_S2_Bytes(short value);
uint32_t HVNR_Swap_U4_Bytes(uint32_t value);
int HVNR_Swap_S4_Bytes(int value);
int HVNR_Swap_Float4_Bytes(const void* in, void* out);
int HVNR_Swap_Float8_Bytes(const void* in, void* out);
// 0 with the server's user ID and plain password (empty when the file keeps
// none), or -1 with an empty user ID. The buffers hold at least 11 and 257
// bytes; longer values are cut there.
int HVNC_GetUidPwd(const char* server, char* userId, char* password);
// Replaces or adds the server's logon entry (the file itself is not written).
int HVNC_Set_UserID_and_Password(const char* server, const char* userId, const char* password);
// Records the network protocol of a server ("*TCP" or "*SNA", any case;
// other texts are logged and taken as *SNA). Answers 0, or 20 on failure.
int HVNC_Set_Server_Protocol(const char* server, const char* protocol);
void HVNC_Set_Network_Type(const char* server, const char* protocol);
// 0 (*SNA, also for a server never set) or 1 (*TCP).
int HVNC_Get_Network_Type(const char* server);
// Runs a CL command on the server's host; host messages go into the
// caller's message buffer (may be null). 0, 805306376 when a message of
// non-zero severity came, 10 when the host refused the sign-on values and
// no new ones came, or a communication code (1 for most).
int HVNC_Run_Host_Cmd(const char* server, const char* command, void* messageBuffer);
// Calls a host program ("LIB/PGM" or "PGM" in *LIBL) with the caller's
// parameter list and data area; output parameters come back into them.
// 103: more than 25 parameters, 104: more than 60,000 bytes of data.
int HVNC_Run_Server_Pgm(const char* program, const char* server, void* parameterList, void* dataArea,
                        void* messageBuffer);
// The CCSID of the server's host job.
int HVNC_Get_Server_CCSID(const char* server, uint16_t* ccsid);
// Ends this process's sign-on to the server's host (its host system).
// Answers 0.
int HVNC_Shutdown_Server_TCP(const char* server);
// The last communication error text: its length in *textLength, and as much
// of it as *bufferLength allows in the buffer (no terminating zero). Answers 0.
int HVNC_Get_Last_Error_Text(char* buffer, int* bufferLength, int* textLength);
}

// The servers of the shared server table "KAPCTCP.TBL" (the first word of
// each line, up to a "#"), separated by single blanks; each is recorded as
// reached over TCP/IP. Empty when there is no table.
std::string HVNC_Get_TCP_Server_List();
