// The stand-in host's file system of libraries, files and members: member
// records and descriptions, and the locks beside them.
#include "standins/host/hostsession.h"

#include "platform/win/filedata.h"

#include <cerrno>
#include <cstring>

namespace hostsim {

// The root folder is made at once, so an unusable root throws here and not at the first put. The
// CCSID is fixed for the object's life: putMember encodes records with it and readMember decodes
// with it, so a member reads back as written only through a library of the same CCSID.
HostLibrary::HostLibrary(std::filesystem::path root, int ccsid) : root_(std::move(root)), ccsid_(ccsid) {
  fs::create_directories(root_);
}

namespace {

// The mark a data file carries in its folder (no member is named so: member
// files end in ".MBR" and ".ATR").
constexpr const char* kDataFileMark = ".DATAFILE";

// The journal of a member's put ("<MEMBER>.JRN" beside it): the member's
// records and its description are replaced together through it, and a put
// a killed run left journaled is carried out before the member is read or
// written again.
fs::path journalOf(const fs::path& memberFile) {
  // A copy, because replace_extension changes the path it is called on: MAIN.MBR gives MAIN.JRN in
  // the same folder.
  fs::path journal = memberFile;
  return journal.replace_extension(".JRN");
}

// Has to run before a caller tests for or opens the member file, since carrying out the journal
// may change what is there. A failure throws, so no caller goes on with half a put.
void finishInterruptedPut(const fs::path& memberFile) {
  const fs::path journal = journalOf(memberFile);
  if (!plat::ReplacementGroup::finish(journal))
    throw std::runtime_error("cannot finish the put of " + memberFile.string() + ": " + std::strerror(errno));
}

}  // namespace

// An existing folder is left as it is, whatever kind is asked for: a source file does not become a
// data file this way.
void HostLibrary::createFile(const std::string& library, const std::string& file, FileKind kind) {
  // The member name "X" is only a filler: memberPath checks the library and file names and throws
  // on a bad one, and parent_path drops the member again.
  const fs::path folder = memberPath(library, file, "X").parent_path();
  const std::lock_guard<std::mutex> hold(lock_);
  if (fs::is_directory(folder)) return;
  fs::create_directories(folder);
  if (kind == FileKind::data) plat::replaceFile(folder / kDataFileMark, "");
}

// Only the mark's existence counts, not its content. A file that does not exist, or one that
// cannot be examined, answers false and so is handled as a source file.
bool HostLibrary::isDataFile(const std::string& library, const std::string& file) const {
  std::error_code ec;
  return fs::exists(root_ / upper(library) / upper(file) / kDataFileMark, ec);
}

// Names are checked before they become path parts, and put in upper case so that "src" and "SRC"
// reach the same folder.
fs::path HostLibrary::memberPath(const std::string& library, const std::string& file,
                                 const std::string& member) const {
  for (const std::string* name : {&library, &file, &member})
    if (!isHostName(*name)) throw std::invalid_argument("'" + *name + "' is not a host name");
  return root_ / upper(library) / upper(file) / (upper(member) + ".MBR");
}

// Gives the records still in host code. No value means no member, while an empty vector is a
// member without records. The caller holds lock_, as readMember does; taking it here too would
// deadlock, the mutex not being recursive.
std::optional<std::vector<std::string>> HostLibrary::records(const std::string& library,
                                                             const std::string& file,
                                                             const std::string& member) const {
  finishInterruptedPut(memberPath(library, file, member));
  std::ifstream in(memberPath(library, file, member), std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> out;
  for (;;) {
    unsigned char head[2];
    if (!in.read(reinterpret_cast<char*>(head), 2)) break;
    // The length is big-endian: the bytes 01 02 announce 258 bytes of data. A length of 0 is a
    // valid empty record.
    std::string record(std::size_t(head[0] << 8 | head[1]), '\0');
    if (!in.read(record.data(), static_cast<std::streamsize>(record.size())))
      throw std::runtime_error("damaged member " + memberPath(library, file, member).string());
    out.push_back(std::move(record));
  }
  return out;
}

// Expects lock_ to be held and the records to be in host code already. With a null description the
// member's .ATR file is not touched.
void HostLibrary::storeRecords(const std::string& library, const std::string& file,
                               const std::string& member, const std::vector<std::string>& records,
                               const MemberDescription* description) {
  const fs::path path = memberPath(library, file, member);
  fs::create_directories(path.parent_path());
  std::string data;
  for (const std::string& r : records) {
    put16(data, static_cast<std::uint32_t>(r.size()));
    data += r;
  }
  // The records and the description change together or not at all: a
  // write that fails (a full disk) leaves the member as it was, or no
  // member where there was none.
  finishInterruptedPut(path);
  // Opened after the earlier journal is finished, because both use the same path, and before the
  // two replacements it covers. Their own results are not looked at; commit gives the verdict for
  // both.
  plat::ReplacementGroup group(journalOf(path));
  plat::replaceFile(path, data);
  if (description) {
    std::ostringstream attributes;
    attributes << "type=" << description->type << "\ntext=" << description->text
               << "\nrecordLength=" << description->recordLength << "\n";
    plat::replaceFile(path.parent_path() / (upper(member) + ".ATR"), attributes.str());
  }
  if (!group.commit()) throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(group.error()));
}

// A source record is sequence, date and text run together; a data record is the text alone, so the
// sequence and date of its lines are not stored. Conversion comes before the lock, which then
// covers only the file work.
void HostLibrary::putMember(const std::string& library, const std::string& file,
                            const std::string& member, const MemberDescription& description,
                            const std::vector<MemberLine>& lines) {
  const bool data = isDataFile(library, file);
  std::vector<std::string> out;
  for (const MemberLine& line : lines)
    out.push_back(codepage::toHost(data ? line.text : line.sequence + line.date + line.text, ccsid_));
  const std::lock_guard<std::mutex> hold(lock_);
  storeRecords(library, file, member, out, &description);
}

void HostLibrary::putMemberText(const std::string& library, const std::string& file,
                                const std::string& member, const std::string& type,
                                const std::string& text, const std::string& date) {
  std::vector<MemberLine> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Text with CR LF line ends would otherwise keep the CR as the last character of each record.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back({"", date, line});
  }
  // More lines than six digits number are refused.
  if (lines.size() > kMostNumberedLines)
    throw std::runtime_error("the member " + upper(member) + " has " + std::to_string(lines.size()) +
                             " lines; a source member numbers at most 999,999; nothing written");
  // Numbered in a second pass because the step between numbers depends on the total, which is
  // known only now.
  for (std::size_t n = 0; n < lines.size(); ++n) lines[n].sequence = sequenceNumber(n, lines.size());
  putMember(library, file, member, MemberDescription{type, "", 92}, lines);
}

std::optional<std::vector<MemberLine>> HostLibrary::readMember(const std::string& library,
                                                               const std::string& file,
                                                               const std::string& member) const {
  std::optional<std::vector<std::string>> raw;
  {
    // Held just for the file access; decoding works on the copy in raw.
    const std::lock_guard<std::mutex> hold(lock_);
    raw = records(library, file, member);
  }
  if (!raw) return std::nullopt;
  const bool data = isDataFile(library, file);
  std::vector<MemberLine> lines;
  for (const std::string& r : *raw) {
    const std::string text = codepage::fromHost(r, ccsid_);
    MemberLine line;
    if (data) {
      line.sequence = line.date = "";
      line.text = text;
      lines.push_back(line);
      continue;
    }
    line.sequence = text.substr(0, 6);
    // The guards matter because substr throws when its start lies past the end. A record of 8
    // characters gives a sequence of 6 and a date of 2.
    line.date = text.size() > 6 ? text.substr(6, 6) : "";
    line.text = text.size() > kPrefixSize ? text.substr(kPrefixSize) : "";
    lines.push_back(line);
  }
  return lines;
}

// No value means no member. A member without an .ATR file still gets a description, with the
// defaults of MemberDescription.
std::optional<MemberDescription> HostLibrary::describe(const std::string& library,
                                                       const std::string& file,
                                                       const std::string& member) const {
  const fs::path path = memberPath(library, file, member);
  finishInterruptedPut(path);
  if (!fs::exists(path)) return std::nullopt;
  MemberDescription d;
  std::ifstream in(path.parent_path() / (upper(member) + ".ATR"));
  for (std::string line; std::getline(in, line);) {
    // Split at the first equals sign, so "text=A=B" keeps "A=B" as its value. Lines without one
    // and unknown keys are passed over.
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "type") d.type = value;
    else if (key == "text") d.text = value;
    else if (key == "recordLength") d.recordLength = std::atoi(value.c_str());
  }
  return d;
}

// Locks are files beside the members ("<root>/.locks/<key>"), so every
// process that serves the same host file system sees them.
fs::path HostLibrary::lockPath(const std::string& key) const {
  // A key such as LIB/FILE becomes the single name LIB%FILE; a slash left in would point into a
  // subfolder that lock does not create.
  std::string name;
  for (char c : key) name += (c == '/' ? '%' : c);
  return root_ / ".locks" / name;
}

// True when the owner holds the lock afterwards, also when it held it before. Repeated locks are
// not counted, so one unlock releases them all. The owner must be a single line, as only the first
// line is compared.
bool HostLibrary::lock(const std::string& key, const std::string& owner) {
  const std::lock_guard<std::mutex> hold(lock_);
  const fs::path path = lockPath(key);
  fs::create_directories(path.parent_path());
  // O_EXCL makes the test and the creation one step, so of two processes only one gets the file;
  // lock_ orders just the threads that share this object.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd >= 0) {
    const bool written = ::write(fd, owner.data(), owner.size()) == static_cast<ssize_t>(owner.size());
    ::close(fd);
    return written;
  }
  std::ifstream in(path);
  std::string holder;
  std::getline(in, holder);
  return holder == owner;
}

// A lock that does not exist counts as released. One held by another owner stays, and the answer
// is false.
bool HostLibrary::unlock(const std::string& key, const std::string& owner) {
  const std::lock_guard<std::mutex> hold(lock_);
  const fs::path path = lockPath(key);
  std::ifstream in(path);
  if (!in) return true;
  std::string holder;
  std::getline(in, holder);
  if (holder != owner) return false;
  std::error_code ignored;
  fs::remove(path, ignored);
  return true;
}

// Empty when nobody holds the lock.
std::string HostLibrary::lockOwner(const std::string& key) const {
  const std::lock_guard<std::mutex> hold(lock_);
  std::ifstream in(lockPath(key));
  std::string holder;
  std::getline(in, holder);
  return holder;
}

namespace {

std::filesystem::path currentLibraryPath(const std::filesystem::path& root, const std::string& user) {
  return root / ".jobs" / (upper(user) + ".CURLIB");
}

}  // namespace

// Empty when none was ever set; userInformation then reports *CRTDFT.
std::string jobCurrentLibrary(const std::filesystem::path& root, const std::string& user) {
  std::ifstream in(currentLibraryPath(root, user));
  std::string library;
  std::getline(in, library);
  return library;
}

void setJobCurrentLibrary(const std::filesystem::path& root, const std::string& user, const std::string& library) {
  const std::filesystem::path path = currentLibraryPath(root, user);
  std::filesystem::create_directories(path.parent_path());
  plat::ReplacingFile file(path);
  const std::string text = upper(library) + "\n";
  // The order matters: commit is reached only after every byte was accepted, so a short write is
  // not put in place as the new value.
  if (!file.isOpen() || std::fwrite(text.data(), 1, text.size(), file.stream()) != text.size() || !file.commit())
    throw std::runtime_error("the current library of " + user + " cannot be written");
}

}  // namespace hostsim
