// The host programs of the stand-in host ("NYLOPEN" and its sisters) over a
// host file system kept in a directory. Both ways to the host end here: the
// host end of an APPC conversation with the transport server (serveRequests)
// and the communication daemon stand-in (HostJob).
//
// The host file system: <root>/<LIBRARY>/<FILE>/ holds one file per member,
// "<MEMBER>.MBR", and the member's description in "<MEMBER>.ATR"; names are
// kept in upper case. A member file is a sequence of records, each a 2-byte
// big-endian length and then the record: 6 digits of sequence number, 6
// digits of date (YYMMDD), both EBCDIC, and the record's EBCDIC text.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "platform/win/exports.h"

namespace hostsim {

// Text upper-cased; text without its leading and trailing blanks.
PLAT_EXPORT std::string upper(std::string text);
std::string trim(const std::string& text);

// The host's history: every command it was asked to run, one line each,
// in this file at the root of the host file system.
constexpr const char* kHostHistoryFile = "QHST.LOG";
// The texts given beside the commands (a compile's source, a search's
// answer area), one line for each command that carries one.
constexpr const char* kHostBesideFile = "QHSTTXT.LOG";

// The reply code of a host command that failed.
constexpr std::uint16_t kCommandFailed = 576;

// Bit of the options word of every request that reads or writes a member's
// records (the whole-member get and put, the open-and-get and open-and-put,
// the record-level open and the numbered read): the workstation's text is
// without sequence numbers and dates, so a read drops each record's
// 12-character prefix and a write numbers and dates the records itself.
// Without it a read sends the prefix and a write takes it from the records.
// Members of a data file have no prefix: their records travel as stored
// either way.
constexpr std::uint32_t kWithoutSequenceAndDate = 0x00000400;

// The current library of a user's jobs: one per user on the stand-in host,
// kept in <root>/.jobs/<USER>.CURLIB; "" when none was set. The command
// CHGCURLIB sets it.
PLAT_EXPORT std::string jobCurrentLibrary(const std::filesystem::path& root, const std::string& user);
PLAT_EXPORT void setJobCurrentLibrary(const std::filesystem::path& root, const std::string& user,
                                      const std::string& library);

// One record of a member in workstation text.
struct MemberLine {
  std::string sequence = "000000";  // 6 digits, e.g. "000100" for 1.00
  std::string date = "000000";      // YYMMDD
  std::string text;
};

// A file of a library: a source physical file, whose records carry the
// 12-character prefix of sequence number and date, or a data file, whose
// records are the data alone. A file is a source file unless it was made a
// data file.
enum class FileKind { source, data };

struct MemberDescription {
  std::string type;     // source type, e.g. "DSPF"
  std::string text;     // member text
  int recordLength = 92;  // of the source file: 12 prefix bytes + the text
};

// The host file system. Thread-safe; several jobs may share one.
class PLAT_EXPORT HostLibrary {
public:
  explicit HostLibrary(std::filesystem::path root, int ccsid = 37);
  const std::filesystem::path& root() const { return root_; }
  int ccsid() const { return ccsid_; }

  // Creates the file (and its library) as the kind says; a file that is
  // there keeps its kind.
  void createFile(const std::string& library, const std::string& file, FileKind kind);
  bool isDataFile(const std::string& library, const std::string& file) const;

  // Creates library, file and member as needed and replaces the member; in
  // a data file only the lines' texts are stored.
  void putMember(const std::string& library, const std::string& file, const std::string& member,
                 const MemberDescription& description, const std::vector<MemberLine>& lines);
  // Workstation text, one line per record; numbers 1.00, 2.00 ... (0.01,
  // 0.02 ... past 9,999 lines; more than 999,999 are refused) and `date`.
  void putMemberText(const std::string& library, const std::string& file,
                     const std::string& member, const std::string& type,
                     const std::string& text, const std::string& date = "260101");
  std::optional<std::vector<MemberLine>> readMember(const std::string& library,
                                                    const std::string& file,
                                                    const std::string& member) const;
  std::optional<MemberDescription> describe(const std::string& library, const std::string& file,
                                            const std::string& member) const;

  // Raw access used by the programs (EBCDIC records, the prefix included in
  // a source file).
  std::filesystem::path memberPath(const std::string& library, const std::string& file,
                                   const std::string& member) const;
  std::optional<std::vector<std::string>> records(const std::string& library,
                                                  const std::string& file,
                                                  const std::string& member) const;
  // Replaces the member whole, its records and description together or not
  // at all (temporary files, then renames through the member's journal).
  void storeRecords(const std::string& library, const std::string& file, const std::string& member,
                    const std::vector<std::string>& records, const MemberDescription* description);

  // Member locks: owner is the job's user; false when another holds it.
  // Kept as files, so every process serving the same root sees them.
  bool lock(const std::string& key, const std::string& owner);
  bool unlock(const std::string& key, const std::string& owner);
  std::string lockOwner(const std::string& key) const;

private:
  std::filesystem::path root_;
  int ccsid_;
  std::filesystem::path lockPath(const std::string& key) const;
  mutable std::mutex lock_;
};

// The programs of one host job: the state of the request in progress (a
// member being read or written) lives here between the workstation's units.
class PLAT_EXPORT HostSession {
public:
  HostSession(HostLibrary& library, std::string user);
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // One unit the workstation sent (the bytes behind its length: a request
  // message, or the records of a put). `program` names the host program
  // (the server path's 10 characters, blanks allowed); empty on the channel
  // path, where the request header chooses it.
  void take(std::string_view unit, std::string_view program = {});
  // The workstation waits for an answer: the units it reads next, in order
  // (each without a length in front; member records are themselves a
  // 2-byte length and the record, the end marker FF FF and a 16-bit code).
  // Empty when nothing is due.
  std::vector<std::string> answer();
  // The workstation gave the turn (channel path): as answer(); a put stays
  // open until its end marker.
  std::vector<std::string> endOfTurn();
  // Server path: a record uploaded before its put request.
  void preloadRecord(std::string_view record);
  // Server path: one upload as the workstation sent it.
  void preloadItem(std::string_view item);
  // Server path: the uploads are complete; the put request that follows
  // takes them (none for an empty member).
  void uploadsComplete();
  // A create command of a DDS file ("CRTDSPF FILE(LIB/NAME) ..."), as the
  // remote-command server runs it: its code (0 or 576) and the messages,
  // each "ID text"; nothing when the command is no such create command.
  std::optional<std::uint16_t> compileCommand(const std::string& command, std::vector<std::string>& messages);

private:
  struct State;
  std::unique_ptr<State> state_;
};

// The daemon stand-in's way in: one job of one signed-on user.
class PLAT_EXPORT HostJob {
public:
  HostJob(std::filesystem::path root, std::string user, int ccsid = 37);
  ~HostJob();
  // program: "NYLOPEN" (blanks allowed); request: the request data as the
  // workstation built it; first: true for the mode "*YES      ";
  // uploaded: the records uploaded since the last call (each behind a 2-byte
  // big-endian length: the upload record as the workstation sent it, itself
  // a 2-byte length and data; the record FF FF ends them). The answer:
  // the units the workstation reads, each behind a 2-byte big-endian length,
  // end marker unit included where the request has one.
  std::string call(const std::string& program, const std::string& request, bool first,
                   const std::string& uploaded);

private:
  std::unique_ptr<HostLibrary> library_;
  std::unique_ptr<HostSession> session_;
};

// A name the host file system takes for a library, file or member: 1 to 10
// characters of A-Z 0-9 $ # @ _ . (either case), never "." or "..". Paths
// are built only from such names (memberPath throws on any other).
PLAT_EXPORT bool isHostName(std::string_view name);

// The host file system root of the stand-ins: $OSTRIN_HOST_ROOT, else
// "<data directory>/hostfs" (kept after the session, as a host keeps them).
PLAT_EXPORT std::filesystem::path defaultHostRoot();

}  // namespace hostsim
