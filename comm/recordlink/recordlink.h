// recordlink: the record-access library. This much of it so far: the error
// log, the conversion and byte-order exports, the logon file with its
// security manager, the shared data-file location and the server-protocol
// calls the settings store makes. The data-stream items are in items/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/win/exports.h"

// One entry of the logon file. The password is held in clear in memory only;
// the file keeps it in the protected form.
struct SMelement {
  std::string rmtLoc;  // server or host name, compared exactly
  std::string userName;
  std::string password;
  std::string text;
  uint32_t pwdMissing = 0;  // nonzero: the file keeps no password for the entry
  // The reader takes an entry only with a location and a user ID.
  bool isComplete() const { return !rmtLoc.empty() && !userName.empty(); }
};

class SecurityManager;
namespace DdmGlobal {
PLAT_EXPORT SecurityManager& securMgr();
}

// The logon manager over the logon file "KAPCSEC.TXT" of the shared directory.
class PLAT_EXPORT SecurityManager {
public:
  // Reads the logon file; a failure is logged and leaves the load error set.
  SecurityManager();
  ~SecurityManager();

  // 1 when the last reading of the logon file failed (the file exists but
  // could not be read to its end; the manager then holds no entries), else 0.
  // Both conversions give the same value. The process-wide manager reads a
  // changed file when it is fetched, so the flag is that file's.
  int operator!() const { return loadError_; }
  operator void*() { return reinterpret_cast<void*>(static_cast<std::intptr_t>(loadError_)); }
  operator const void*() const { return reinterpret_cast<const void*>(static_cast<std::intptr_t>(loadError_)); }

  // The saved entries: those the logon file holds and a save writes, in file
  // order (the file is read again when it changed). Values typed at a sign-on
  // prompt or set by setUserPwd are not among them.
  std::vector<SMelement> requestSetofEntries();
  // Replaces the saved entries; the entries in use are not touched.
  void resetSetofEntries(const std::vector<SMelement>& entries);
  // Writes the saved entries (DEFINE_USER entries after the last user's
  // line); passwords in the protected form, none for an entry whose
  // no-password flag is set. The entries in use become those written, as
  // when the file is read again. Throws IAccessError when it cannot.
  void saveLogonFile();

  // The user ID and password of the first entry in use for the location;
  // kNoEntry when there is none.
  static constexpr const char* kNoEntry = "0";
  std::string getUsrId(const std::string& location);
  std::string getPwd(const std::string& location);
  // Replaces the first entry in use for the location (or adds one) by one
  // with these values and no text (an empty password counts as none), and
  // marks the entries changed; the logon file is not written.
  void setUserPwd(const std::string& location, const std::string& userId, const std::string& password);

  // The user ID and password of the server from the logon file. When the
  // file keeps none for it, or keeps the user ID without a password, the
  // sign-on dialog asks (on the GUI thread of a program with a desktop),
  // offering the entry's user ID, else the one given, else the last user;
  // the entered values become the server's entry in memory. False when there is
  // no entry and nobody can be asked; DdmSmgrLogonCancel when the user
  // cancels. The values become the server's current password.
  bool RequestUidPwd(const std::string& server, std::string& userId, std::string& password);
  // After the host refused them: drops the server's entry and asks again,
  // after a box saying so, as often as the host refuses. False when nobody
  // can be asked; DdmSmgrLogonCancel when the user cancels.
  bool retryRequestUidPwd(const std::string& server, std::string& userId, std::string& password);
  // The location of the current sign-on ("" before any).
  // The current sign-on: its location, user ID and password. A sign-on
  // prompt sets them; RequestUidPwd hands them out again for the same
  // location; they outlive a new reading of the logon file.
  const std::string& getCurrRmtLoc() const { return currentLocation_; }
  void setCurrRmtLoc(const std::string& location) { currentLocation_ = location; }
  const std::string& getCurrUid() const { return currentUid_; }
  void setCurrUid(const std::string& userId) { currentUid_ = userId; }
  // The current password when the server is the current sign-on's
  // location, else ""; setting it makes the server that location.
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

  // The user ID of the last sign-on, kept in the logon file's first line.
  const std::string& lastUser() const { return lastUser_; }
  void setLastUser(const std::string& user) { lastUser_ = user; }
  // A program set a user ID and password itself: the end of a conversation
  // then writes no new last user.
  void noteEntriesChanged() { entriesChanged_ = true; }
  // True when a sign-on changed the last user since the file was read or
  // written and no program set credentials.
  bool lastUserChanged() const { return lastUser_ != storedLastUser_ && !entriesChanged_; }
  // At the end of a host conversation: writes the new last user into the
  // logon file with the entries the file holds (not those only typed at a
  // prompt). A file another process changed meanwhile is left alone.
  void saveLastUser();

private:
  friend SecurityManager& DdmGlobal::securMgr();
  void loadIfChanged();
  void remember(const std::string& server, const std::string& userId, const std::string& password,
                const std::string& text);
  void writeLogonFile(const std::vector<SMelement>& entries);
  std::vector<SMelement> entries_;
  std::vector<SMelement> stored_;  // the entries as the file holds them
  std::string lastUser_;
  std::string storedLastUser_;
  bool entriesChanged_ = false;
  int loadError_ = 0;
  std::string loadedStamp_;
  std::string currentUid_, currentPassword_, currentLocation_;
};

namespace DdmGlobal {
PLAT_EXPORT SecurityManager& securMgr();
}

// The full path of a data file shared by the products of the workstation:
// the shared directory "Shared Files" (created when missing; of the
// configuration home, for a log ".LOG" of the state home) and the name; the
// server table "KAPCTCP.TBL" is kept as "KAPCTCP.TXT" there.
PLAT_EXPORT std::string sharedFilePath(const std::string& fileName);

// A setting of the library: the "Environment" section of its settings
// profile first, then the process environment; trailing ";", "/" and "\"
// removed.
PLAT_EXPORT std::string HVNR_getEnv(const char* name);
inline constexpr const char* kServerTableName = "KAPCTCP.TBL";

// The APPC partner systems of the workstation's SNA node, separated by
// single blanks (computed once per process; each is recorded as an SNA
// server). Empty when there is no node or it cannot be asked.
PLAT_TEST_EXPORT std::string HVNR_getPluList();

extern "C" {
// The record-level file API over a caller's file control block (`_UFCB_T`:
// 32 bytes of the library's 32-bit fields, then the host part sent with
// the open). The fields at offsets 0-16 point to the library's areas and
// buffers, which lie below 4 GB; offset 20 holds the open file's handle.
// Return codes: 0, 1 communication, 2 the host refused (or a needed reply
// object is missing), 3 unexpected (logged), 10 sign-on cancelled, 12 the
// message handler refused a host message, 17 host too old; other codes of
// the connection pass through.
PLAT_TEST_EXPORT int HVNR_Open(unsigned char* controlBlock, uint16_t length, const char* serverName);
PLAT_TEST_EXPORT int HVNR_Close(unsigned char* controlBlock);
PLAT_EXPORT int HVNR_Register_Msg_Handler(int (*handler)(char*));
PLAT_TEST_EXPORT int HVNR_Get(unsigned char* controlBlock, unsigned char* options, unsigned char* control,
                              uint16_t length);
PLAT_TEST_EXPORT int HVNR_Getd(unsigned char* controlBlock, unsigned char* options, unsigned char* control,
                               uint16_t length);
PLAT_TEST_EXPORT int HVNR_Getk(unsigned char* controlBlock, unsigned char* options, unsigned char* control,
                               uint16_t length);
PLAT_TEST_EXPORT int HVNR_Put(unsigned char* controlBlock, unsigned char* control, uint16_t length);
PLAT_EXPORT int HVNR_Putdr(unsigned char* controlBlock, unsigned char* options, unsigned char* control,
                           uint16_t length);
PLAT_TEST_EXPORT int HVNR_Upd(unsigned char* controlBlock, unsigned char* options);
PLAT_TEST_EXPORT int HVNR_Del(unsigned char* controlBlock);
PLAT_EXPORT int HVNR_Rlsrcd(unsigned char* controlBlock, unsigned char* options);
PLAT_TEST_EXPORT int HVNR_Feod(unsigned char* controlBlock, unsigned char* options);
// Commitment control: started once per process from the commitment-control
// entry of a server alias file (13: already started with another server or
// lock level; 15 no default server; 16 no such alias file), then commit and
// rollback on that connection (13 when not started).
PLAT_TEST_EXPORT int HVNR_Start_Commitment_Control(const char* aliasFile);
PLAT_TEST_EXPORT int HVNR_Comit(void);
PLAT_TEST_EXPORT int HVNR_Rollback(void);

// An alias of a server alias file resolved: type 0 file, 1 data area, 2
// user space, 3 program (name and location), 4 server, 5 the sort sequence
// table entry (location only). 7 when a result does not fit its buffer
// (nothing written), 14 for another type, 15 no default server, 16 no file.
PLAT_TEST_EXPORT int HVNR_Get_Alias_Info(const char* alias, const char* rstFile, uint8_t type, char* name, int nameSize,
                                         char* location, int locationSize);
// Reads the alias file, or reads it again when it changed on disk: 0, 16, 3.
PLAT_TEST_EXPORT int HVNR_Load_RST_File(const char* rstFile);
// The version (0xVVRRMM) the host server reported at its sign-on.
PLAT_TEST_EXPORT int HVNR_Get_Server_Version(const char* server, uint32_t* version);

// Appends one dated line to the error log "KAPCERRS.LOG". Answers 0.
PLAT_EXPORT int HVNR_Log_Error_Message(const char* text);
// The workstation's CCSID (its ANSI code page). Answers 0.
PLAT_EXPORT int HVNR_Get_Workstation_Ccsid(uint16_t* ccsid);
// The CCSID of the DDM data stream (500) and that of the server job of the
// connection to the host a file alias of the alias file names; the
// connection is made when needed and stays open. 0; 16 no alias file, 15 no
// default server, 10 sign-on cancelled, 17 host level too low, the mapped
// code of a communication failure, 3 otherwise.
PLAT_EXPORT int HVNR_Get_Ddm_Datastream_Ccsid(const char* fileAlias, const char* rstFile, uint16_t* ccsid);
PLAT_EXPORT int HVNR_Get_Ddm_Job_Ccsid(const char* fileAlias, const char* rstFile, uint16_t* ccsid);

// Conversions. Texts: 0, 7 when the result does not fit (the caller's memory
// unchanged), 8 for a CCSID without converter, 18 for a failed conversion,
// 11 when a pure double-byte field changes its length, 3 otherwise.
// A blank-padded field of `length` bytes (text up to the first NUL) in place,
// padded with 0x40 on the host side and 0x20 on the workstation side.
PLAT_EXPORT int HVNR_Convert_BPString_To_Ccsid(char* field, int length, uint16_t ccsid);
PLAT_EXPORT int HVNR_Convert_BPString_From_Ccsid(char* field, int length, uint16_t ccsid);
// A NUL-terminated string in place, within bufferSize bytes.
PLAT_EXPORT int HVNR_Convert_String_To_Ccsid(char* text, int bufferSize, uint16_t ccsid);
PLAT_EXPORT int HVNR_Convert_String_From_Ccsid(char* text, int bufferSize, uint16_t ccsid);
// Between two CCSIDs; the result is counted in *length, not NUL-terminated.
PLAT_TEST_EXPORT int HVNR_Convert_String_From_Ccsid_To_Ccsid(char* text, int bufferSize, int* length,
                                                             uint16_t fromCcsid, uint16_t toCcsid);
// Pure double-byte fields (the host form without shift-out and shift-in).
PLAT_EXPORT int HVNR_Ascii_Pure_DBCS_To_Ebcdic_Ccsid(char* field, int length, uint16_t ccsid);
PLAT_EXPORT int HVNR_Ascii_Pure_DBCS_From_Ebcdic_Ccsid(char* field, int length, uint16_t ccsid);
// Zoned and packed decimal numbers in place; 9 for a sign that cannot be
// converted.
PLAT_TEST_EXPORT int HVNR_To_Zoned_Ascii(unsigned char* field, int length);
PLAT_TEST_EXPORT int HVNR_To_Zoned_Ebcdic(unsigned char* field, int length);
PLAT_TEST_EXPORT int HVNR_To_Packed_Ascii(unsigned char* field, int length);
PLAT_TEST_EXPORT int HVNR_To_Packed_Ebcdic(unsigned char* field, int length);
// Byte order.
PLAT_EXPORT uint16_t HVNR_Swap_U2_Bytes(uint16_t value);
PLAT_TEST_EXPORT int HVNR_Swap_S2_Bytes(short value);
PLAT_EXPORT uint32_t HVNR_Swap_U4_Bytes(uint32_t value);
PLAT_TEST_EXPORT int HVNR_Swap_S4_Bytes(int value);
PLAT_EXPORT int HVNR_Swap_Float4_Bytes(const void* in, void* out);
PLAT_TEST_EXPORT int HVNR_Swap_Float8_Bytes(const void* in, void* out);
// 0 with the server's user ID and plain password (empty when the file keeps
// none), or -1 with an empty user ID. The buffers hold at least 11 and 257
// bytes; longer values are cut there.
PLAT_EXPORT int HVNC_GetUidPwd(const char* server, char* userId, char* password);
// The user ID kept for the server: 0, -1 none (empty text), 23 unexpected.
PLAT_TEST_EXPORT int HVNC_GetUsrId(const char* server, char* userId);
// Checks the sign-on at the host's sign-on server and keeps the values when
// the host took them; a password change there (the kept password stays).
// The strings are upper-cased in place. 0; 1 an empty argument; 101 no
// sign-on server; 200 + c or 300 + c for the host's refusal of class 2 or 3.
PLAT_TEST_EXPORT int PLENVO_Set_Signon_Info(char* server, char* userId, char* password);
PLAT_TEST_EXPORT int PLENVO_Change_Password(char* server, char* userId, char* oldPassword, char* newPassword);
// Starts the host side of the DDM redirector for older hosts.
PLAT_EXPORT int HVNR_Run_Redirector_Pgm(const char* server, const char* userId, const char* password);
// Downloads the conversion table of two CCSIDs from the host of the current
// sign-on into its table file: 0, 3 when the download failed, 21 before any
// sign-on.
PLAT_TEST_EXPORT int HVNC_Get_ConvTable(int ccsid1, int ccsid2);
// Replaces or adds the server's logon entry (the file itself is not written).
PLAT_EXPORT int HVNC_Set_UserID_and_Password(const char* server, const char* userId, const char* password);
// Records the network protocol of a server ("*TCP" or "*SNA", any case;
// other texts are logged and taken as *SNA). Answers 0, or 20 on failure.
PLAT_EXPORT int HVNC_Set_Server_Protocol(const char* server, const char* protocol);
PLAT_TEST_EXPORT void HVNC_Set_Network_Type(const char* server, const char* protocol);
// 0 (*SNA, also for a server never set) or 1 (*TCP).
PLAT_TEST_EXPORT int HVNC_Get_Network_Type(const char* server);
// Runs a CL command on the server's host; host messages go into the
// caller's message buffer (may be null). 0, 805306376 when a message of
// non-zero severity came, 10 when the host refused the sign-on values and
// no new ones came, or a communication code (1 for most).
PLAT_EXPORT int HVNC_Run_Host_Cmd(const char* server, const char* command, void* messageBuffer);
// Calls a host program ("LIB/PGM" or "PGM" in *LIBL) with the caller's
// parameter list and data area; output parameters come back into them.
// 103: more than 25 parameters, 104: more than 60,000 bytes of data.
PLAT_EXPORT int HVNC_Run_Server_Pgm(const char* program, const char* server, void* parameterList, void* dataArea,
                                    void* messageBuffer);
// The CCSID of the server's host job.
PLAT_TEST_EXPORT int HVNC_Get_Server_CCSID(const char* server, uint16_t* ccsid);
// The same through a server alias file: the alias names the server (or the
// program and its server); 15 no server and no default server, 16 no such file.
PLAT_TEST_EXPORT int HVNC_Run_Host_Cmd_Alias(const char* serverAlias, const char* rstFile, const char* command,
                                             void* messageBuffer);
PLAT_TEST_EXPORT int HVNC_Get_Server_CCSID_Alias(const char* serverAlias, const char* rstFile, uint16_t* ccsid);
PLAT_EXPORT int HVNC_Run_Server_Pgm_Alias(const char* programAlias, const char* rstFile, void* parameterList,
                                          void* dataBuffer, void* messageBuffer);
// Submits the command's first `commandLength` bytes through the server's DDM
// conversation: 0, 2 for a refusal of severity 8 or more, else as the record API.
PLAT_TEST_EXPORT int HVNR_Ddm_Submit_Remote_Cmd(const char* server, const char* command, int commandLength);
// Ends this process's sign-on to the server's host (its host system).
// Answers 0.
PLAT_EXPORT int HVNC_Shutdown_Server_TCP(const char* server);
// The last communication error text: its length in *textLength, and as much
// of it as *bufferLength allows in the buffer (no terminating zero). Answers 0.
PLAT_TEST_EXPORT int HVNC_Get_Last_Error_Text(char* buffer, int* bufferLength, int* textLength);
}

// The servers of the shared server table "KAPCTCP.TBL" (the first word of
// each line, up to a "#"), separated by single blanks; each is recorded as
// reached over TCP/IP. Empty when there is no table.
PLAT_EXPORT std::string HVNC_Get_TCP_Server_List();
