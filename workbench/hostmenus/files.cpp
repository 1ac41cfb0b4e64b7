// Small helpers of the commands: the editor calls, message texts, working
// files and their checks, host names and the defined host systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "comm/hostquery/hostquery.h"
#include "comm/hostquery/verifyhost.h"
#include "comm/linkpipe/ipcglobal.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/paths.h"
#include "workbench/hostmenus/internal.h"

namespace fs = std::filesystem;

namespace hostmenus {

// Built on first use and shared by all commands. LScompCall resets it by assignment, so references
// to it stay valid while its contents change.
State& state() {
  static State s;
  return s;
}

int invoke(QuilletCONTEXT* ctx, const std::string& command, const std::string& parameter) {
  return EditInvokeCommand(ctx, nullptr, command.c_str(), parameter.c_str());
}

// The value is copied into a string before the local buffer goes out of scope. A null answer gives
// an empty string.
std::string queryParameter(QuilletCONTEXT* ctx, const char* name) {
  char buffer[kEditParameterBuffer] = {};
  const char* value = EditQueryParameter(ctx, nullptr, name, buffer);
  return value ? std::string(value) : std::string();
}

// The record belongs to the editor and must not be freed. Callers must expect null, and ask again
// after a command that may replace the document.
FileData* fileDataOf(QuilletCONTEXT* ctx) {
  void* pointer = nullptr;
  if (EditQueryFileDataPtr(ctx, &pointer) != 0) return nullptr;
  return static_cast<FileData*>(pointer);
}

std::string messageText(unsigned long id) {
  static IResourceLibrary library(kUtilityMessages);
  try {
    // "E File not found" becomes "File not found". The second character must be a blank, so a text
    // such as "Save failed" keeps its first letter.
    std::string t = library.loadString(id).str();
    // Messages start with their severity letter and a blank.
    if (t.size() > 2 && t[1] == ' ' && std::strchr("IQWEST", t[0])) t.erase(0, 2);
    return t;
  } catch (const IException&) {
    // When the text cannot be loaded its number stands in for it, so the user still sees which
    // message was meant.
    return std::to_string(id);
  }
}

// Puts the inserts in place of %1 to %4: "%1 not found" with the insert A.C gives "A.C not found".
// An empty insert leaves its mark in the text, and inserts after the fourth are ignored. The
// result is 0, so a command can return this call directly.
int showMessageText(QuilletCONTEXT* ctx, std::string text, const std::vector<std::string>& inserts) {
  for (std::size_t i = 0; i < inserts.size() && i < 4; ++i) {
    if (inserts[i].empty()) continue;
    const std::string mark = "%" + std::to_string(i + 1);
    // The search goes on behind the inserted text. Otherwise an insert that itself contains its
    // mark would be replaced without end.
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + inserts[i].size()))
      text.replace(at, mark.size(), inserts[i]);
  }
  invoke(ctx, "MSG", text);
  return 0;
}

int showMessageById(QuilletCONTEXT* ctx, unsigned long id, const std::vector<std::string>& inserts) {
  return showMessageText(ctx, messageText(id), inserts);
}

int hostMessage(const std::string& insert, int number) {
  return QrePutMessage(0, insert.c_str(), nullptr, static_cast<uint16_t>(number));
}

// Only a blank calls for quotes: "a b.c" is put in double quotes, a.c stays as it is.
std::string quotedName(const std::string& name) {
  return name.find(' ') != std::string::npos ? "\"" + name + "\"" : name;
}

std::string upper(std::string text) {
  // The cast matters for characters above 127: toupper is undefined for the negative values a
  // signed char would give.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string stripWhiteSpace(const std::string& text) {
  const auto first = std::find_if_not(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
  const auto last = std::find_if_not(text.rbegin(), text.rend(), [](unsigned char c) { return std::isspace(c); });
  // In a text of white space alone, first stands at the end and last.base() at the beginning, so
  // the comparison fails and the result is empty.
  return first < last.base() ? std::string(first, last.base()) : std::string();
}

// A value too long for the field is cut to leave room for the final zero, and the rest is cleared
// so that no old characters remain. "ABC" in a field of 9 gives three letters and six zeros. The
// size must be at least 1, since size - 1 would wrap at 0.
void copyField(char* field, std::size_t size, const std::string& value) {
  const std::size_t n = std::min(value.size(), size - 1);
  std::memcpy(field, value.data(), n);
  std::memset(field + n, 0, size - n);
}

namespace {
// Shared by workingFolder, which fills it, and removeWorkingFolder, which clears it. Empty means
// that no folder has been made.
std::string& workingFolderName() {
  static std::string name;
  return name;
}
}  // namespace

// Gives the same folder for the whole run, but makes another one when the first has been deleted
// meanwhile.
std::string workingFolder() {
  std::string& name = workingFolderName();
  std::error_code ec;
  if (!name.empty() && fs::is_directory(name, ec)) return name;
  char base[261] = {};
  UtilGetTmpDir(base, sizeof base - 1);
  std::string dir = base[0] ? base : plat::systemTempDir().string();
  // An error is not looked at here: without the directory mkdtemp fails below and throws with its
  // name.
  fs::create_directories(dir, ec);
  // The working copies go into a folder of this run only (mode 0700), so
  // that nobody else can foresee, take or replace their names.
  std::string pattern = dir + "/hostmenus.XXXXXX";
  // mkdtemp replaces the six X in place, so after it pattern holds the real folder name.
  if (!::mkdtemp(pattern.data())) throw IException(("tmpFilename: no working folder in " + dir).c_str());
  name = pattern;
  return name;
}

void removeWorkingFolder() {
  std::string& name = workingFolderName();
  if (name.empty()) return;
  std::error_code ec;
  fs::remove(name, ec);  // only when empty: a copy still in use stays
  // The name is forgotten even when the folder stays, so the next working file gets a new folder.
  name.clear();
}

// Creates an empty file and returns its name, so the name is already taken when the caller gets
// it. In an empty folder the first one is Q0000001.TMP; an extension that is empty or longer than
// three characters becomes TMP.
std::string tmpFilename(const std::string& extension, const std::string& directory) {
  std::string dir = directory.empty() ? workingFolder() : directory;
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
  const std::string ext = extension.empty() || extension.size() > 3 ? "TMP" : extension;
  std::string digits = "0000000";
  for (;;) {
    if (digits == "9999999") throw IException("tmpFilename: no more files");
    // Odometer over the seven digits, rightmost first.
    int at = 6;
    while (at >= 0 && digits[at] == '9') digits[at--] = '0';
    if (at < 0) throw IException("tmpFilename: unknown error");
    ++digits[at];
    const std::string name = dir + "Q" + digits + "." + ext;
    // O_EXCL makes the test and the creation one step. If the name exists the open fails, so two
    // callers cannot get the same file.
    const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return name;
    }
    // These three errors mean that something already has this name, so the next number is tried.
    // Any other error, such as a missing directory, would meet the following numbers as well.
    if (errno != EEXIST && errno != EISDIR && errno != ELOOP) throw IException("tmpFilename: open failed");
  }
}

// Returns 1 for a file that exists and can be opened as needed, 0 for a name that is free or
// stands for no file, and -1 for one that cannot be used.
int checkLocalFileName(const std::string& name, bool forWriting) {
  if (name == kNoFile) return 0;
  if (name.empty() || name.size() > 260 || name.find_first_of("*?") != std::string::npos) return -1;
  // Creating the file is the test that the name is free and the directory can be written to; the
  // empty file is removed again at once.
  const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    ::unlink(name.c_str());
    return 0;
  }
  // The file is opened with the access the caller needs, so an existing file that may only be read
  // gives -1 when it is to be written.
  const int existing = ::open(name.c_str(), (forWriting ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
  if (existing < 0) return -1;
  ::close(existing);
  return 1;
}

// Uses the same results as checkLocalFileName: 1 exists, 0 does not count as existing but may be
// used, -1 cannot be used. Names without a system or path and names with wildcards are refused
// before the host is asked.
int checkRemoteIfsFile(QuilletCONTEXT* ctx, const std::string& system, const std::string& path, bool forOpen,
                       bool second) {
  if (system.empty() || system == kNoFile || path.empty() || path == kNoFile ||
      path.find_first_of("*?") != std::string::npos)
    return -1;
  const int rc = invoke(ctx, "RUNJAVA QuilletIFSFileCommand GETREMOTETIMESTAMP", system + ";" + path + ";");
  if (rc == 0) return 1;
  // Code 30 refuses the name in any case, 11 and 13 only for an open, and 15 only for an open with
  // second set. Other positive codes fall through to 0.
  if (rc == 30 || (forOpen && (rc == 11 || rc == 13)) || (forOpen && second && rc == 15)) return -1;
  // The editor could not run the request at all: the name cannot be used.
  if (rc < 0) return -1;
  return 0;
}

namespace {
int changeWriteBits(const std::string& file, bool readOnly) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return 0;
  const mode_t write = S_IWUSR | S_IWGRP | S_IWOTH;
  // Read-only takes every write bit; writable again gives the owner's back.
  const mode_t mode = readOnly ? (st.st_mode & ~write) : (st.st_mode | S_IWUSR);
  // The mask removes the file type bits that stat puts into the mode. Mode 0664 becomes 0444 when
  // read-only and 0644 when writable again, so the group does not get its write bit back. The
  // result is 1 when the mode was set, else 0.
  return ::chmod(file.c_str(), mode & 07777) == 0 ? 1 : 0;
}
}  // namespace

int setReadOnly(const std::string& file) { return changeWriteBits(file, true); }
int clearReadOnly(const std::string& file) { return changeWriteBits(file, false); }

std::string documentDisplayName(const FileData& data, bool quote) {
  // The special kinds are tested first, because an IFS document may carry kHost as well and would
  // otherwise lose its "/IFS". A part P1 on SYS1 reads "<SYS1/PLX>P1". The quote choice affects
  // local names alone.
  if (data.flags & kPart) return "<" + std::string(data.system) + "/PLX>" + data.partName;
  if (data.flags & kIfs) return "<" + std::string(data.system) + "/IFS>" + data.hostName;
  if (data.flags & kHost) return "<" + std::string(data.system) + ">" + data.hostName;
  return quote ? quotedName(data.localFile) : std::string(data.localFile);
}

// "LIB/SRC(MEM)" gives LIB, SRC and MEM; "SRC(MEM)" gives the library *LIBL. The three results may
// already be filled when the name is refused, so they count only after true.
bool splitMemberName(const std::string& name, std::string& library, std::string& file, std::string& member) {
  const std::size_t open = name.find('(');
  const std::size_t close = name.rfind(')');
  // The closing parenthesis must be the last character and at least one character must stand
  // between the two, so "SRC()" and "SRC(M)X" are refused.
  if (open == std::string::npos || close != name.size() - 1 || close <= open + 1) return false;
  member = name.substr(open + 1, close - open - 1);
  const std::string path = name.substr(0, open);
  const std::size_t slash = path.find('/');
  library = slash == std::string::npos ? "*LIBL" : path.substr(0, slash);
  file = slash == std::string::npos ? path : path.substr(slash + 1);
  auto valid = [](const std::string& part) {
    short detail = 0;
    return !part.empty() && VfyCdxName("", part.c_str(), 1, &detail) == 0;
  };
  // These two names are accepted without the name check that ordinary libraries go through.
  const bool specialLibrary = library == "*LIBL" || library == "*CURLIB";
  return (specialLibrary || valid(library)) && valid(file) && valid(member);
}

// Keeps two cases apart: an empty string when the line has no file word, and kNoFile when it has
// one that is empty.
std::string firstFileOf(const CmdLine& line) {
  if (line.numberOfFiles() == 0) return {};
  const std::string name = stripWhiteSpace(line.file(1).str());
  // Two double quotes make an empty quoted word: the mark of no file.
  return name.empty() ? kNoFile : name;
}

// Asks for the part's state first, since that decides whether the part is fetched for update or
// for reading. A result other than the two check-out codes or 0 is returned at once, with member
// and type unchanged.
int getPlxPart(const std::string& system, const std::string& part, std::string& member, std::string& type,
               bool& readOnly) {
  // The part's state: zero-separated fields of one entry, the caller's
  // check-out looked at.
  constexpr std::uint32_t kPartRequest = 0x109, kPartFields = 0xFC024000;
  char entry[kPartReplyLength + 1] = {};
  std::uint32_t length = kPartReplyLength;
  PartInfoResult reply{0, entry, &length, 0};
  QRELIBIN in{kPartRequest, kPartFields, 0, "PLX", part.c_str()};
  const int info = static_cast<std::uint16_t>(NylLibPartInfo(system.c_str(), &in, &reply, 1));
  // readOnly is only ever switched on here, so a caller that asked for reading keeps that.
  if (info == QRERC_CHECKEDOUT) readOnly = true;  // held elsewhere: read only
  else if (info != 0 && info != QRERC_MECHKOUT) return info;
  // The pointers lead into entry, so the type is copied into a string of its own before this
  // function returns.
  const char* fields[18] = {};
  QreLibGetPLXInfo(in.flags, in.infoFlags, entry, fields);
  // A field ends at its separator (a blank or a zero byte).
  type = fields[2] ? std::string(fields[2], std::strcspn(fields[2], " ")) : std::string();
  constexpr std::uint32_t kForReading = 0x40000000, kForUpdate = 0x80000000;
  char name[kMemberNameLength] = {};
  const int rc = static_cast<std::uint16_t>(
      NylLibGetPart(system.c_str(), readOnly ? kForReading : kForUpdate, "PLX", part.c_str(), name));
  member = name;
  return rc;
}

std::vector<std::string> hostSystems() {
  constexpr std::size_t kEntry = 9;  // 8 characters and a zero each
  // Room for one entry more than kActiveServerCount, and a zero at the end.
  std::vector<char> buffer((kActiveServerCount + 1) * kEntry + 1, '\0');
  // An empty name: every server, the daemon's not yet connected too, and no
  // console offered when there is none.
  const int count = NylAlias("", 0x10 | 0x200, buffer.data());
  std::vector<std::string> names;
  // Entry 0 is passed over. The second condition stops the loop at the end of the buffer even if
  // count is larger than the room, and a count of 1 or less gives an empty list.
  for (int i = 1; i < count && std::size_t(i + 1) * kEntry <= buffer.size(); ++i) {
    std::string name(buffer.data() + kEntry * std::size_t(i), strnlen(buffer.data() + kEntry * std::size_t(i), 8));
    // Names padded with blanks are cut at the first one, and an entry that is then empty is left
    // out.
    name = name.substr(0, name.find(' '));
    if (!name.empty()) names.push_back(upper(name));
  }
  return names;
}

}  // namespace hostmenus
