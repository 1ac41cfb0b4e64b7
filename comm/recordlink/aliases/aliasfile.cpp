// Server alias files: the entry-file reader, one alias file in memory with
// its resolutions, and the register of the loaded ones.
#include "comm/recordlink/aliases/aliasfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <type_traits>

#include "comm/recordlink/link/ddmglobal.h"
#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/messagetext.h"
#include "comm/recordlink/link/protocolmanager.h"
#include "comm/recordlink/recordlink.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iprofile.h"
#include "platform/win/filedata.h"
#include "platform/win/paths.h"
#include "platform/win/registry.h"

namespace fs = std::filesystem;

namespace {

// Messages of the alias files.
constexpr unsigned long kMsgCannotOpen = 103, kMsgCannotOpenAfter = 104, kMsgReadError = 106,
                        kMsgNoWorkingDirectory = 108, kMsgIncompleteEntry = 110, kMsgNotLoaded = 114,
                        kMsgFileReadFailed = 115, kMsgEntryRefused = 121, kMsgNoDefaultServer = 122,
                        kMsgUnknownEntry = 123, kMsgAliasFileMissing = 186, kMsgDuplicateAlias = 195;

// Logs the text and returns, so reading goes on after a message; aliasFileMissing() and
// noDefaultServer() log as well but throw.
void logMessage(unsigned long number, const std::vector<std::string>& inserts = {}) {
  DdmGlobal::errorLog().log(recordMessage(number, inserts));
}

// The entry words, in the order they are tested.
constexpr const char* kEntryWords[] = {"DEFINE_USER",     "DEFINE_SERVER",    "DEFINE_FILE",
                                       "DEFINE_DATAAREA", "DEFINE_PROGRAM",   "DEFINE_USERSPACE",
                                       "DEFINE_COMMITMENT_CONTROL", "DEFINE_NLSS_TABLE"};

// The word may stand anywhere in the text, because getNextEntryKeyword() passes words joined by
// blanks. DEFINE_USER also matches inside DEFINE_USERSPACE, which does not change a yes-or-no
// answer.
bool hasEntryWord(const std::string& text) {
  for (const char* w : kEntryWords)
    if (text.find(w) != std::string::npos) return true;
  return false;
}

long countOf(const std::string& text, char c) { return std::count(text.begin(), text.end(), c); }

std::string trimBlanks(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string upperCase(std::string s) {
  // The cast matters: std::toupper is undefined for a negative char, which a byte above 127 can
  // be.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The object entries: their entry word, the keywords of their alias and
// remote name, and the record fields these fill.
template <class E>
struct ObjectEntry;
template <>
struct ObjectEntry<AmFileElem> {
  static constexpr const char* entry = "DEFINE_FILE";
  static constexpr const char* aliasKey = "FILE_ALIAS_NAME";
  static constexpr const char* remoteKey = "REMOTE_FILE_NAME";
  // Pointers to members let one piece of code serve the four record types: o.*T::alias is
  // fileAlias here and dataAreaAlias in the next one. load(), save() and resolve() rely on it.
  static constexpr auto alias = &AmFileElem::fileAlias;
  static constexpr auto remote = &AmFileElem::rmtFileName;
};
template <>
struct ObjectEntry<AmDataElem> {
  static constexpr const char* entry = "DEFINE_DATAAREA";
  static constexpr const char* aliasKey = "DATAAREA_ALIAS_NAME";
  static constexpr const char* remoteKey = "REMOTE_DATAAREA_NAME";
  static constexpr auto alias = &AmDataElem::dataAreaAlias;
  static constexpr auto remote = &AmDataElem::rmtDataAreaName;
};
template <>
struct ObjectEntry<AmProgElem> {
  static constexpr const char* entry = "DEFINE_PROGRAM";
  static constexpr const char* aliasKey = "PROGRAM_ALIAS_NAME";
  static constexpr const char* remoteKey = "REMOTE_PROGRAM_NAME";
  static constexpr auto alias = &AmProgElem::progAlias;
  static constexpr auto remote = &AmProgElem::rmtProgName;
};
template <>
struct ObjectEntry<AmUserElem> {
  static constexpr const char* entry = "DEFINE_USERSPACE";
  static constexpr const char* aliasKey = "USERSPACE_ALIAS_NAME";
  static constexpr const char* remoteKey = "REMOTE_USERSPACE_NAME";
  static constexpr auto alias = &AmUserElem::userSpaceAlias;
  static constexpr auto remote = &AmUserElem::rmtUserSpaceName;
};

// The value slots of one entry, by the value keyword that fills each.
constexpr const char* kValueKeywords[] = {"SERVER_ALIAS_NAME",    "REMOTE_LOCATION_NAME", "TEXT",
                                          "FILE_ALIAS_NAME",      "REMOTE_FILE_NAME",     "DATAAREA_ALIAS_NAME",
                                          "REMOTE_DATAAREA_NAME", "PROGRAM_ALIAS_NAME",   "REMOTE_PROGRAM_NAME",
                                          "USERSPACE_ALIAS_NAME", "REMOTE_USERSPACE_NAME", "LOCK_LEVEL"};

std::time_t modificationTime(const std::string& path, bool& exists) {
  struct stat st {};
  // An empty path and a failed stat both give time 0 with exists false, so callers look at exists
  // first. The time counts in whole seconds.
  exists = !path.empty() && ::stat(path.c_str(), &st) == 0;
  return exists ? st.st_mtime : 0;
}

[[noreturn]] void aliasFileMissing(const std::string& name) {
  const std::string text = recordMessage(kMsgAliasFileMissing, {name});
  DdmGlobal::errorLog().log(text);
  ITHROW(HvncRstFileNotFound(text.c_str(), kMsgAliasFileMissing));
}

[[noreturn]] void noDefaultServer() {
  const std::string text = recordMessage(kMsgNoDefaultServer);
  DdmGlobal::errorLog().log(text);
  ITHROW(HvncNoDefaultServer(text.c_str(), kMsgNoDefaultServer));
}

std::string field(const char* keyword, const std::string& value) { return std::string(keyword) + "(" + value + ")"; }

// An entry: the keyword, two blanks and the first field, the others lined up below it.
void writeEntry(std::ostream& out, const char* keyword, const std::vector<std::string>& fields) {
  // DEFINE_FILE has 11 characters, so its further fields start after 13 blanks, below the first.
  // The fields must not be empty, since front() is taken.
  const std::string indent(std::string(keyword).size() + 2, ' ');
  out << keyword << "  " << fields.front() << '\n';
  for (std::size_t i = 1; i < fields.size(); ++i) out << indent << fields[i] << '\n';
  out << '\n';
}

}  // namespace

// ---- settings of the library -------------------------------------------------

std::string HVNR_getEnv(const char* name) {
  std::string value;
  bool inProfile = false;
  try {
    IProfile profile("Vantrel\\Ostrin Client Server for Tarsin");
    profile.setDefaultApplicationName("Environment");
    if (name && profile.containsKeyName(name)) {
      value = profile.elementWithKey(name).str();
      inProfile = true;
    }
  } catch (const IException&) {
    // An unreadable profile: the process environment answers.
  }
  // A setting of the profile holds even when it is empty.
  if (!inProfile && name)
    if (const char* env = std::getenv(name)) value = env;
  // One pass per character, in this order: "a/;" loses the semicolon and then the slash, while
  // "a;/" keeps its semicolon. A value of "/" ends up empty.
  for (const char strip : {';', '/', '\\'})
    while (!value.empty() && value.back() == strip) value.pop_back();
  return value;
}

// ---- EntryFileServers ---------------------------------------------------------

EntryFileServers::EntryFileServers() { tokens_.reserve(100); }

EntryFileServers::EntryFileServers(const EntryFileServers& other) : tokens_(other.tokens_) {}

EntryFileServers& EntryFileServers::operator=(const EntryFileServers& other) {
  if (this != &other) tokens_ = other.tokens_;
  // The words are copied but not the reading position; until a load sets positioned_,
  // getNextEntryKeyword() and getNextValueField() return empty strings.
  cursor_ = 0;
  positioned_ = false;
  return *this;
}

EntryFileServers::~EntryFileServers() = default;

// Returns false only for a read that broke off. With no file, or one that cannot be opened, it
// returns true and leaves the words as they were.
bool EntryFileServers::loadInputFile() {
  const std::string path = locateInputFile();
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return true;
  std::ifstream in(path);
  if (!in) {
    logMessage(kMsgCannotOpen, {path});
    logMessage(kMsgCannotOpenAfter);
    return true;
  }
  tokens_.clear();
  positioned_ = false;
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    // Files with Windows line ends leave a carriage return here, which would stand in the place of
    // the closing parenthesis below.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first) {
      first = false;
      // The logon file's first line may name the last user.
      const std::string head = line.substr(0, 1023);
      if (head.find("DEFINE_LAST_USER(") != std::string::npos && head.size() >= 2) {
        const std::size_t open = head.find('(');
        // The closing parenthesis must be the line's last character. DEFINE_LAST_USER(USER1) has
        // 23 characters with the opening one at 16, so 23 - 16 - 2 = 5 characters are taken.
        lastUser_ = loadedLastUser_ = head.substr(open + 1, head.size() - open - 2);
      }
    }
    const std::size_t comment = line.find("//");
    std::istringstream words(comment == std::string::npos ? line : line.substr(0, comment));
    // Words are split at white space and joined again with single blanks, so TEXT(a   b) comes
    // back as TEXT(a b).
    for (std::string w; words >> w;) tokens_.push_back(w);
  }
  cursor_ = 0;
  positioned_ = !tokens_.empty();
  if (in.bad()) {
    logMessage(kMsgReadError, {path});
    return false;
  }
  return true;
}

std::string EntryFileServers::getNextEntryKeyword() {
  if (!positioned_ || cursor_ >= tokens_.size()) return {};
  std::string text = tokens_[cursor_];
  // Words in front of the entry word are gathered and returned with it, which also skips what an
  // earlier entry left unread. "X DEFINE_FILE" comes back whole, so the caller searches in it. If
  // no entry word follows, the rest is consumed and the result is empty.
  while (!hasEntryWord(text)) {
    if (++cursor_ >= tokens_.size()) return {};
    text += " " + tokens_[cursor_];
  }
  ++cursor_;
  return text;
}

std::string EntryFileServers::getNextValueField() {
  if (!positioned_ || cursor_ >= tokens_.size()) return {};
  std::string text = tokens_[cursor_];
  // The cursor stays on the word, so the next getNextEntryKeyword() call finds it; the empty
  // result ends the entry's fields.
  if (hasEntryWord(text)) return {};
  std::size_t at = cursor_;
  // A field ends when it has a closing parenthesis and the counts agree. From "TEXT(my", "(old)"
  // and "file)" the counts run 1 to 0, 2 to 1 and 2 to 2, which gives TEXT(my (old) file).
  while (countOf(text, ')') == 0 || countOf(text, ')') != countOf(text, '(')) {
    if (++at >= tokens_.size()) {
      cursor_ = at;  // the unclosed field runs to the end: it is lost
      return {};
    }
    text += " " + tokens_[at];
    if (hasEntryWord(tokens_[at])) {
      cursor_ = at;  // the word opens the next entry
      return {};
    }
  }
  cursor_ = at + 1;
  return text;
}

std::string EntryFileServers::getNextValue(const std::string& field) {
  const std::size_t open = field.find('(');
  const std::size_t close = field.rfind(')');
  const std::size_t o = open == std::string::npos ? 0 : open + 1;  // counted from 1
  const std::size_t c = close == std::string::npos ? 0 : close + 1;
  if (o >= c) return {};
  // For FILE(ABC) o is 5 and c is 9, so 9 - 5 - 1 = 3 characters are taken. Without an opening
  // parenthesis o is 0 and the text starts at the front; with no closing one the test above has
  // returned.
  return trimBlanks(field.substr(o, c - o - 1));
}

// ---- DdmRstFile -------------------------------------------------------------------

DdmRstFile::DdmRstFile(std::string fileName) : fileName_(std::move(fileName)) { filePath_ = locateInputFile(); }

namespace {

// The name was upper-cased as the register keys it: each component is found
// without regard to case; a component that does not exist stays as given.
std::string resolveNoCase(const std::string& name) {
  const fs::path given(plat::toLinuxPath(name));
  // A relative name is looked up from ".", because the search needs a folder to look in; the
  // return line takes the "." off again.
  fs::path out = given.is_absolute() ? given.root_path() : fs::path(".");
  bool found = true;
  for (const fs::path& part : given.relative_path()) {
    if (found) {
      if (auto hit = plat::findFileNoCase(out, part.string())) {
        out = *hit;
        continue;
      }
      // Below a missing component nothing can exist, so the rest is appended as given: with /tmp
      // present but no X in it, /TMP/X/A.RST becomes /tmp/X/A.RST.
      found = false;
    }
    out /= part;
  }
  return (given.is_absolute() ? out : out.lexically_relative(".")).string();
}

}  // namespace

std::string DdmRstFile::locateInputFile() {
  if (fileName_.find('/') != std::string::npos || fileName_.find(':') != std::string::npos ||
      fileName_.find('\\') != std::string::npos)
    return resolveNoCase(fileName_);
  if (const char* path = std::getenv("PATH")) {
    std::istringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');) {
      if (dir.empty()) continue;
      std::error_code ec;
      if (auto hit = plat::findFileNoCase(dir, fileName_); hit && fs::is_regular_file(*hit, ec)) return hit->string();
    }
  }
  const std::string here = getExePath();
  if (here.empty()) return {};
  if (auto hit = plat::findFileNoCase(here, fileName_)) return hit->string();
  // Not found anywhere: a path in the working directory is still returned, so that a later stat
  // fails and the missing file is reported.
  return here + fileName_;
}

std::string DdmRstFile::getExePath() {
  std::error_code ec;
  // The folder is the working directory, not that of the program. The result ends with a slash, as
  // locateInputFile() appends the bare name to it.
  const fs::path here = fs::current_path(ec);
  if (ec || here.empty()) {
    logMessage(kMsgNoWorkingDirectory, {"DosQueryModuleName"});
    logMessage(kMsgNotLoaded);
    return {};
  }
  std::string path = here.string();
  if (path.back() != '/') path += '/';
  return path;
}

bool DdmRstFile::operator==(const DdmRstFile& other) const { return fileName_ == other.fileName_; }
bool DdmRstFile::operator<(const DdmRstFile& other) const { return fileName_ < other.fileName_; }

bool DdmRstFile::isRstFileUnchanged() const {
  bool exists = false;
  const std::time_t now = modificationTime(filePath_, exists);
  if (!exists) aliasFileMissing(fileName_);
  // Equal or earlier times count as unchanged, so a file put back with an older time is not seen
  // as changed. A missing file throws.
  return modified_ >= now;
}

void DdmRstFile::updateRstFileStatus() {
  bool exists = false;
  const std::time_t now = modificationTime(filePath_, exists);
  if (!exists) aliasFileMissing(fileName_);
  modified_ = now;
}

void DdmRstFile::load() {
  // Comes first for two reasons: a missing file throws while the old entries are still intact, and
  // a write during the reading, in a later second, has a newer time than the one noted.
  updateRstFileStatus();
  hasDefaultServer_ = false;
  servEntries_.clear();
  fileEntries_.clear();
  dataEntries_.clear();
  progEntries_.clear();
  userEntries_.clear();
  if (!loadInputFile()) {
    // The lists are already empty at this point, so after a read error requests for a server end
    // in noDefaultServer().
    logMessage(kMsgFileReadFailed);
    logMessage(kMsgNotLoaded);
    return;
  }
  for (std::string keyword = getNextEntryKeyword(); !keyword.empty(); keyword = getNextEntryKeyword()) {
    // The kind: the first entry word the keyword holds.
    int kind = -1;  // 0 server, 1-4 objects, 5 commitment control, 6 NLSS
    const char* kinds[] = {"DEFINE_SERVER",    "DEFINE_FILE",
                           "DEFINE_DATAAREA",  "DEFINE_PROGRAM",
                           "DEFINE_USERSPACE", "DEFINE_COMMITMENT_CONTROL",
                           "DEFINE_NLSS_TABLE"};
    for (int k = 0; k < 7 && kind < 0; ++k)
      if (keyword.find(kinds[k]) != std::string::npos) kind = k;
    // DEFINE_USER is an entry word but none of these kinds, so such an entry is logged and passed
    // over; its fields are skipped by the next getNextEntryKeyword().
    if (kind < 0) {
      logMessage(kMsgUnknownEntry);
      continue;
    }
    std::string values[std::size(kValueKeywords)];
    // Holds when the entry names no protocol or one other than *TCP and *SNA; lower case is
    // accepted.
    std::string protocol = "*SNA";
    for (std::string f = getNextValueField(); !f.empty(); f = getNextValueField()) {
      const std::string value = getNextValue(f);
      if (f.find("NETWORK_PROTOCOL") != std::string::npos) {
        const std::string p = upperCase(value);
        if (p == "*TCP" || p == "*SNA") protocol = p;
        continue;
      }
      // Compared at the start of the field, so a keyword inside a value, as in TEXT(see
      // LOCK_LEVEL), fills no slot. A keyword given twice keeps its later value, and an unknown
      // one is ignored.
      for (std::size_t i = 0; i < std::size(kValueKeywords); ++i)
        if (f.compare(0, std::string(kValueKeywords[i]).size(), kValueKeywords[i]) == 0) {
          values[i] = value;
          break;
        }
    }
    auto value = [&](const char* keyword) -> const std::string& {
      for (std::size_t i = 0; i < std::size(kValueKeywords); ++i)
        if (std::string(kValueKeywords[i]) == keyword) return values[i];
      return values[0];
    };
    bool complete = false;
    if (kind == 0) {
      AmServElem e{protocol, value("SERVER_ALIAS_NAME"), value("REMOTE_LOCATION_NAME"), value("TEXT")};
      DdmGlobal::protocolMgr().setNetworkProtocol(e.rmtLoc, e.netProtocol);
      complete = e.isComplete();
      if (complete) {
        // The first entry of an alias wins. Compared as written, so srv and SRV are two aliases.
        const bool duplicate = std::any_of(servEntries_.begin(), servEntries_.end(),
                                           [&](const AmServElem& s) { return s.srvAlias == e.srvAlias; });
        if (duplicate) {
          logMessage(kMsgDuplicateAlias, {e.srvAlias});
        } else {
          // The first complete server of the file becomes the default; its location answers for
          // aliases that are not listed.
          if (!hasDefaultServer_) {
            hasDefaultServer_ = true;
            defaultRmtLoc_ = e.rmtLoc;
          }
          servEntries_.push_back(e);
        }
      }
    } else if (kind <= 4) {
      // Handles one object entry for whichever list it is given. False means incomplete; a
      // duplicate returns true, as it has its own message and must not be logged as incomplete
      // too.
      auto add = [&](auto& list) {
        using E = typename std::decay_t<decltype(list)>::value_type;
        using T = ObjectEntry<E>;
        E e;
        e.*T::alias = value(T::aliasKey);
        e.*T::remote = value(T::remoteKey);
        e.srvAlias = value("SERVER_ALIAS_NAME");
        e.text = value("TEXT");
        if (!e.isComplete()) return false;
        if (std::any_of(list.begin(), list.end(), [&](const E& o) { return o.*T::alias == e.*T::alias; }))
          logMessage(kMsgDuplicateAlias, {e.*T::alias});
        else
          list.push_back(e);
        return true;
      };
      complete = kind == 1   ? add(fileEntries_)
                 : kind == 2 ? add(dataEntries_)
                 : kind == 3 ? add(progEntries_)
                             : add(userEntries_);
    } else if (kind == 5) {
      // There is one such entry per file, so a later one replaces an earlier one, unlike the
      // lists, which keep the first.
      ccEntry_ = {value("SERVER_ALIAS_NAME"), value("LOCK_LEVEL"), value("TEXT")};
      complete = ccEntry_.isComplete();
    } else {
      nlssEntry_ = {value("SERVER_ALIAS_NAME"), value("TEXT")};
      complete = nlssEntry_.isComplete();
    }
    if (!complete) logMessage(kMsgIncompleteEntry);
  }
}

void DdmRstFile::save() {
  updateRstFileStatus();
  const std::string path = locateInputFile();
  std::ostringstream out;
  // Written in list order, which keeps the default server first for the next load. Comments of the
  // old file are not in the lists and so are not written back.
  for (const AmServElem& s : servEntries_)
    writeEntry(out, "DEFINE_SERVER",
               {field("SERVER_ALIAS_NAME", s.srvAlias), field("REMOTE_LOCATION_NAME", s.rmtLoc),
                field("NETWORK_PROTOCOL", s.netProtocol), field("TEXT", s.text)});
  auto objects = [&](const auto& list) {
    using E = typename std::decay_t<decltype(list)>::value_type;
    using T = ObjectEntry<E>;
    for (const E& o : list)
      writeEntry(out, T::entry,
                 {field(T::aliasKey, o.*T::alias), field(T::remoteKey, o.*T::remote),
                  field("SERVER_ALIAS_NAME", o.srvAlias), field("TEXT", o.text)});
  };
  objects(fileEntries_);
  objects(dataEntries_);
  objects(progEntries_);
  objects(userEntries_);
  if (ccEntry_.isComplete())
    writeEntry(out, "DEFINE_COMMITMENT_CONTROL",
               {field("SERVER_ALIAS_NAME", ccEntry_.srvAlias), field("LOCK_LEVEL", ccEntry_.lockLevel),
                field("TEXT", ccEntry_.text)});
  if (nlssEntry_.isComplete())
    writeEntry(out, "DEFINE_NLSS_TABLE", {field("SERVER_ALIAS_NAME", nlssEntry_.srvAlias), field("TEXT", nlssEntry_.text)});
  const std::string text = out.str();
  {
    // Whole or not at all (plat::ReplacingFile); a file that cannot be
    // written is a failure the caller hears of, and no copy is refreshed.
    plat::ReplacingFile file(path);
    if (!file.isOpen() || std::fwrite(text.data(), 1, text.size(), file.stream()) != text.size() || !file.commit())
      ITHROW(IAccessError(("The server alias file " + path + " cannot be written.").c_str()));
  }
  // Copies kept elsewhere are refreshed when they exist; none is created.
  const std::string root = HVNR_getEnv("TOLQADIR");
  if (root.empty()) return;
  const fs::path written(path);
  const fs::path dir = written.parent_path();
  const std::string name = written.filename().string();
  // For /w/A.RST and a TOLQADIR of /q these are /w/RT_WIN32/A.RST, /w/RT_JAVA/A.RST and
  // /q/TEST/A.RST. With TOLQADIR empty none is touched, not even those beside the file.
  std::vector<fs::path> copies = {dir / "RT_WIN32" / name, dir / "RT_JAVA" / name, fs::path(root) / "TEST" / name};
  if (auto key = plat::RegKey::open(plat::RegRoot::LocalMachine,
                                    "SOFTWARE\\Vantrel\\Ostrin Client Server for Tarsin\\Brightloom for RPG\\SharedTestDirectory"))
    if (auto data = key->queryValue("Data"))
      if (const auto* shared = std::get_if<std::string>(&*data); shared && !shared->empty())
        copies.push_back(fs::path(*shared) / name);
  for (const fs::path& copy : copies) {
    std::error_code ec;
    if (!fs::is_regular_file(copy, ec) || plat::sameFile(copy, written)) continue;
    try {
      plat::replaceFile(copy, text);
    } catch (const std::exception& e) {
      DdmGlobal::errorLog().log(e.what());  // the file itself was written; a stale copy is told
    }
  }
}

std::string DdmRstFile::requestRemLoc(const std::string& srvAlias) const {
  for (const AmServElem& s : servEntries_)
    if (s.srvAlias == srvAlias) return s.rmtLoc;
  // An alias that is not listed falls back to the default server; without one the call throws and
  // returns nothing.
  if (hasDefaultServer_) return defaultRmtLoc_;
  noDefaultServer();
}

// An alias in the list: its remote name on its server; any other alias is
// its own remote name on the default server.
template <class E>
void DdmRstFile::resolve(const std::vector<E>& list, const std::string& alias, std::string& rmtName,
                         std::string& rmtLoc, bool clientFiles) const {
  using T = ObjectEntry<E>;
  for (const E& o : list)
    if (o.*T::alias == alias) {
      rmtName = o.*T::remote;
      // Only for files does *CLIENT pass through as the location. For the other kinds it is looked
      // up like a server alias and, if not listed, gives the default server.
      rmtLoc = clientFiles && o.srvAlias == "*CLIENT" ? "*CLIENT" : requestRemLoc(o.srvAlias);
      return;
    }
  if (!hasDefaultServer_) noDefaultServer();
  rmtName = alias;
  rmtLoc = defaultRmtLoc_;
}

void DdmRstFile::requestRfnRloc(const std::string& fileAlias, std::string& rmtFileName, std::string& rmtLoc) const {
  resolve(fileEntries_, fileAlias, rmtFileName, rmtLoc, true);
}
void DdmRstFile::requestRdnRloc(const std::string& alias, std::string& rmtName, std::string& rmtLoc) const {
  resolve(dataEntries_, alias, rmtName, rmtLoc, false);
}
void DdmRstFile::requestRpnRloc(const std::string& alias, std::string& rmtName, std::string& rmtLoc) const {
  resolve(progEntries_, alias, rmtName, rmtLoc, false);
}
void DdmRstFile::requestRunRloc(const std::string& alias, std::string& rmtName, std::string& rmtLoc) const {
  resolve(userEntries_, alias, rmtName, rmtLoc, false);
}

void DdmRstFile::requestCommitControlInfo(std::string& rmtLoc, std::string& lockLevel) const {
  // Cleared first, so two empty strings tell the caller that there is no complete entry.
  rmtLoc.clear();
  lockLevel.clear();
  if (!ccEntry_.isComplete()) return;
  rmtLoc = requestRemLoc(ccEntry_.srvAlias);
  lockLevel = ccEntry_.lockLevel;
}

void DdmRstFile::requestNlssTableInfo(std::string& rmtLoc) const {
  rmtLoc = nlssEntry_.isComplete() ? requestRemLoc(nlssEntry_.srvAlias) : std::string();
}

// ---- AliasManager ----------------------------------------------------------------------

void AliasManager::prepareRstFileName(std::string& name) {
  // Upper case makes a.rst and A.RST one key of the register; the file is then searched for
  // without regard to case.
  name = upperCase(name);
  // Only the file's own name counts: a folder such as "/tmp/my.dir" gives it
  // no extension.
  const std::size_t folder = name.find_last_of("/\\:");
  // "/tmp/my.dir/srv" becomes /TMP/MY.DIR/SRV.RST, while "srv.txt" keeps its extension as SRV.TXT.
  if (name.find('.', folder == std::string::npos ? 0 : folder + 1) == std::string::npos) name += ".RST";
}

void AliasManager::loadRstFile(std::string name) {
  prepareRstFileName(name);
  if (auto it = loaded_.find(name); it != loaded_.end()) {
    // Reloaded in the object that file() hands out references to, not in a new one.
    it->second.loadDataFromFile();
    return;
  }
  // Registered after the load, so a file whose load throws leaves no entry behind.
  DdmRstFile file(name);
  file.loadDataFromFile();
  loaded_.emplace(name, std::move(file));
}

void AliasManager::saveRstFile(std::string name) {
  prepareRstFileName(name);
  if (auto it = loaded_.find(name); it != loaded_.end()) it->second.saveDataToFile();
}

DdmRstFile& AliasManager::file(std::string name) {
  prepareRstFileName(name);
  // loadRstFile() prepares the name once more, which changes nothing: it is in upper case and has
  // its dot.
  if (!loaded_.count(name)) loadRstFile(name);
  return loaded_.at(name);
}

AliasManager& DdmGlobal::aliasMgr() {
  static AliasManager* const manager = adopted(Singleton::aliasMgr, new AliasManager);
  return *manager;
}
