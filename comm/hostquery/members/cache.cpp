// The local file cache: host answers kept in files of a cache directory,
// named by a control file that maps request keys to entry files.
//
// Entry names begin with the server's name, so one host's answers never
// serve another. An entry file is claimed by creating it exclusively, so a
// stamp held by a live entry (of this or another process) is never reused.
// The control file is saved under a lock: the entries on disk are read
// again, this process's entries merged in, and the whole written to a
// temporary file that replaces the old one.
#include "comm/hostquery/request/request.h"

#include "comm/hostquery/request/eattrs.h"

#include "base/toolbase.h"
#include "comm/linkpipe/ipcglobal.h"
#include "platform/win/filedata.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kVersion = "V3R6M0";
constexpr const char* kControlName = kCacheFilePrefix;
constexpr int kCacheKinds = 12;
constexpr std::size_t kCacheLineMax = 2047;
constexpr int kStampSymbols = 36;
constexpr int kStampCount = kStampSymbols * kStampSymbols * kStampSymbols;

struct Entry {
  std::string stamp;
  int kind = 0;
  std::string name;
  std::optional<std::string> value;
  bool ours = false;    // created or changed by this process
  bool headed = false;  // changed by this process and moved to the head of its kind

  std::string line() const {
    char head[16];
    std::snprintf(head, sizeof head, "%s %02d %03zu", stamp.c_str(), kind, name.size());
    std::string text = head + name;
    if (value) {
      char length[8];
      std::snprintf(length, sizeof length, " %03zu", value->size());
      text += length + *value;
    }
    return text;
  }
};

struct Table {
  std::string version = kVersion;
  std::array<std::vector<Entry>, kCacheKinds> kinds;
  std::string current;  // the highest stamp seen, empty before the first
};

std::mutex cacheLock;
std::optional<Table> table;
// The cache directory the table was read from.
std::string tableDirectory;
bool logOnce = true;

fs::path directory() { return fs::path(szLSFDir); }
fs::path controlFile() { return directory() / kControlName; }
fs::path entryFile(const std::string& stamp) { return directory() / (std::string(kControlName) + stamp); }

bool stampChar(char c) { return std::isdigit(static_cast<unsigned char>(c)) || std::isalpha(static_cast<unsigned char>(c)); }

int stampValue(const std::string& stamp) {
  int v = 0;
  for (char c : stamp) {
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    v = v * kStampSymbols + (std::isdigit(static_cast<unsigned char>(u)) ? u - '0' : u - 'A' + 10);
  }
  return v;
}

std::string stampText(int v) {
  std::string s(3, '0');
  for (int i = 2; i >= 0; --i, v /= kStampSymbols) {
    const int d = v % kStampSymbols;
    s[std::size_t(i)] = static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10);
  }
  return s;
}

// An entry of a control-file line, or nothing for a line that is not one.
std::optional<Entry> parseLine(const std::string& line) {
  auto digits = [&](std::size_t at, std::size_t n) {
    if (line.size() < at + n) return -1;
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
      if (!std::isdigit(static_cast<unsigned char>(line[i]))) return -1;
      v = v * 10 + (line[i] - '0');
    }
    return v;
  };
  if (line.size() < 10 || !stampChar(line[0]) || !stampChar(line[1]) || !stampChar(line[2]) ||
      line[3] != ' ' || line[6] != ' ')
    return std::nullopt;
  const int kind = digits(4, 2), n = digits(7, 3);
  if (kind < 0 || kind >= kCacheKinds || n < 0 || line.size() < 10 + std::size_t(n)) return std::nullopt;
  Entry e{line.substr(0, 3), kind, line.substr(10, std::size_t(n)), std::nullopt, false, false};
  const std::size_t rest = 10 + std::size_t(n);
  if (line.size() > rest) {
    const int m = digits(rest + 1, 3);
    if (line[rest] != ' ' || m < 0 || line.size() != rest + 4 + std::size_t(m)) return std::nullopt;
    e.value = line.substr(rest + 4);
  }
  return e;
}

void noteStamp(Table& t, const std::string& stamp) {
  if (t.current.empty() || stampValue(stamp) > stampValue(t.current)) t.current = stamp;
}

// Reads a control file into `t`; 0, or 0x1003 for an empty or unreadable one.
int readControl(const fs::path& file, Table& t) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return 0;
  std::string line;
  if (!std::getline(in, line)) return 0x1003;
  if (line.size() == 6 && line[0] == 'V') t.version = line;
  while (std::getline(in, line)) {
    if (line.size() > kCacheLineMax) continue;
    std::optional<Entry> e = parseLine(line);
    if (!e) continue;  // a bad line is skipped
    noteStamp(t, e->stamp);
    t.kinds[std::size_t(e->kind)].push_back(std::move(*e));
  }
  return 0;
}

void log(const std::string& text) { hq::logError(text); }

void logCacheExistFailure(const std::string& name, unsigned code) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%x", code);
  log("LOCAL-FILE-CACHING: QRECACHEEXIST() FAILED FOR FILE " + name + ", RC = " + hex);
}

// Sets up the table on the first look-up; 0 or a return code.
int16_t initCache() {
  // The directory is the "Environment" setting of the base profile, else
  // the process's variable (as the programs that guard the cache read it);
  // without either the cache is not set up.
  if (szLSFDir[0] == '\0' && UtilGetEnv("MERROWCACHEDIR", szLSFDir, kLsfDirSize) != 0) szLSFDir[0] = '\0';
  if (szLSFDir[0] == '\0') {
    if (logOnce) log("LOCAL-FILE-CACHING: MERROWCACHEDIR= NOT FOUND OR NO VALUE FOR IT");
    logOnce = false;
    return QRERC_CACHE_BADENV;
  }
  if (logOnce) log(std::string("LOCAL-SHADOW-FILE DIRECTORY: ") + szLSFDir);
  logOnce = false;
  table.emplace();
  tableDirectory = szLSFDir;
  std::error_code error;
  if (!fs::is_directory(directory(), error)) {
    log("LOCAL-FILE-CACHING: CACHE DIRECTORY NOT THERE.");
    return QRERC_CACHE_BADENV;
  }
  return readControl(controlFile(), *table) ? int16_t{QRERC_CACHE_IOERROR} : int16_t{0};
}

Entry* findEntry(int kind, const std::string& name) {
  for (Entry& e : table->kinds[std::size_t(kind)])
    if (e.name == name) return &e;
  return nullptr;
}

// A new entry with the next stamp whose file nobody holds; null when every
// stamp is taken or the directory refuses the file.
Entry* createEntry(int kind, const std::string& name) {
  int next = table->current.empty() ? 0 : (stampValue(table->current) + 1) % kStampCount;
  for (int tries = 0; tries < kStampCount; ++tries, next = (next + 1) % kStampCount) {
    const std::string stamp = stampText(next);
    const int fd = ::open(entryFile(stamp).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return nullptr;
    }
    ::close(fd);
    table->current = stamp;
    table->kinds[std::size_t(kind)].push_back(Entry{stamp, kind, name, std::nullopt, true, false});
    return &table->kinds[std::size_t(kind)].back();
  }
  return nullptr;
}

std::string hex(uint32_t v, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, v);
  return text;
}

std::string textAt(const unsigned char* key, std::size_t at) {
  const char* p = reinterpret_cast<const char*>(key + at);
  return std::string(p, strnlen(p, 10));
}

// The request key of a kind; nothing for a kind without one.
std::optional<std::string> entryName(uint8_t kind, uint32_t options, const char* hostFileName,
                                     const void* keyRecord) {
  const auto* key = static_cast<const unsigned char*>(keyRecord);
  const std::string file = hostFileName ? hostFileName : "";
  auto i16 = [&](std::size_t at) {
    int16_t v;
    std::memcpy(&v, key + at, 2);
    return std::to_string(v);
  };
  auto i32 = [&](std::size_t at) {
    int32_t v;
    std::memcpy(&v, key + at, 4);
    return std::to_string(v);
  };
  switch (kind) {
    case 1: return file;
    case 2: return key ? std::optional(hex(options, 8) + "." + std::string(reinterpret_cast<const char*>(key))) : std::nullopt;
    case 3:
      if (!key) return std::nullopt;
      return hex(options, 8) + "." + textAt(key, 0) + "." + textAt(key, 11) + "." + textAt(key, 22) + "." +
             textAt(key, 33) + "." + std::string(1, char(key[44]));
    case 4:
      if (!key) return std::nullopt;
      return textAt(key, 0) + "." + textAt(key, 11) + "." + textAt(key, 22) + "." + std::string(1, char(key[33])) +
             "." + std::string(1, char(key[34]));
    case 5: {
      if (!key) return std::nullopt;
      uint16_t v;
      std::memcpy(&v, key + 4, 2);
      return hex(v, 4) + "." + file;
    }
    case 6:
      if (!key) return std::nullopt;
      return i16(2) + "." + i16(4) + "." + std::string(1, char(key[6])) + "." + std::string(1, char(key[7]));
    case 7: return key ? std::optional(textAt(key, 0) + "." + textAt(key, 11)) : std::nullopt;
    case 8:
      if (!key) return std::nullopt;
      return i32(8) + "." + textAt(key, 12) + "." + textAt(key, 22) + "." + textAt(key, 32);
    case 9:
    case 10: return key ? std::optional(i32(0) + "." + i32(4) + "." + i32(8)) : std::nullopt;
    default: return std::nullopt;
  }
}

std::string upperServer(const char* server) {
  std::string s = server ? server : "";
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

extern "C" int QreCacheExist(const char* server, uint8_t kind, uint32_t options, const char* hostFileName,
                             const void* key, uint16_t, char* path, uint16_t pathCapacity, uint16_t* rc) {
  uint16_t ignored = 0;
  if (!rc) rc = &ignored;
  const bool named = hostFileName && *hostFileName;
  if ((!named && !key) || kind == 0 || !path || pathCapacity == 0) {
    *rc = QRERC_PROG_ERR;
    if (named)
      logCacheExistFailure(hostFileName, *rc);
    return 0;
  }
  *rc = 0;
  path[0] = '\0';
  std::lock_guard<std::mutex> guard(cacheLock);
  // The table belongs to its directory: with another one (or none) set, the
  // entries are looked for there.
  if (table && tableDirectory != szLSFDir) table.reset();
  if (!table) {
    if (const int16_t code = initCache()) {
      if (code == QRERC_CACHE_BADENV && table && szLSFDir[0] != '\0') {
        // The directory is missing: the table stays, later look-ups fail.
      } else if (code != QRERC_CACHE_IOERROR) {
        table.reset();
      }
      *rc = static_cast<uint16_t>(code);
      return 0;
    }
  }
  std::optional<std::string> name = entryName(kind, options & ~0x80u, hostFileName, key);
  if (!name || kind > 10) {
    *rc = QRERC_BAD_OPCODE;
    return 0;
  }
  // One host's answers never serve another.
  const std::string fullName = upperServer(server) + "/" + *name;
  const bool mayCreate = !hq::isLocalServer(server) && hq::activeServer(server) != nullptr;
  Entry* entry = findEntry(kind, fullName);
  bool created = false;
  auto locateFailed = [&](uint16_t code) {
    *rc = code;
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", code);
    log(std::string("LOCAL-SHADOW-FILE LOCATE FAIL (RC = ") + hex + ") FOR HOST FILE: " +
        (named ? hostFileName : "") + ".");
    return 0;
  };
  if (!entry && mayCreate) {
    entry = createEntry(kind, fullName);
    if (!entry) return locateFailed(QRERC_CACHE_IOERROR);
    created = true;
  }
  if (!entry) return locateFailed(QRERC_CACHE_NOTHERE);
  std::string text = kind == 7 && !created && !(options & 0x80) && entry->value ? *entry->value
                     : kind == 7                                             ? fullName
                                                                             : entryFile(entry->stamp).string();
  if (text.size() + 1 > pathCapacity) {
    *rc = QRERC_BUFFER_SMALL;
    logCacheExistFailure(text, *rc);
    return 0;
  }
  std::memcpy(path, text.c_str(), text.size() + 1);
  if (created) *rc = QRERC_CACHE_NF_CREATED;
  // A file that cannot be opened (deleted, say), or was never filled, is
  // filled again.
  if (kind != 7) {
    const fs::path file = entryFile(entry->stamp);
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (error || size == 0 || !std::ifstream(file, std::ios::binary).is_open()) *rc = QRERC_CACHE_NF_CREATED;
  }
  if (kind == 7 && !entry->value) *rc = QRERC_CACHE_NF_CREATED;
  return 1;
}

extern "C" int cacheRecordIO(std::FILE* stream, int write, void* buffer, uint16_t* length) {
  if (!stream || !buffer || !length) return QRERC_PROG_ERR;
  // No room (or nothing to write): nothing is read or written.
  if (*length == 0) return 0;
  if (write) {
    if (std::fwrite(length, 2, 1, stream) != 1) return 0x1006;
    if (std::fwrite(buffer, 1, *length, stream) != *length) return 0x1007;
    return 0;
  }
  uint16_t n = 0;
  const std::size_t got = std::fread(&n, 1, 2, stream);
  if (got == 0) return QRERC_EOF;
  if (got < 2) return 0x1006;
  if (n > *length) return QRERC_BUFFER_SMALL;
  if (std::fread(buffer, 1, n, stream) != n) return 0x1007;
  *length = n;
  return 0;
}

extern "C" int QreCacheCtlUpdate(void) {
  std::lock_guard<std::mutex> guard(cacheLock);
  if (!table) return 0x1004;
  // Other processes save too: under the lock, what they saved is read
  // again and kept, this process's own entries replace or join it.
  const fs::path lockName = directory() / (std::string(kControlName) + "lock");
  const int lockFd = ::open(lockName.c_str(), O_RDWR | O_CREAT, 0600);
  if (lockFd < 0) return 0x1003;
  ::flock(lockFd, LOCK_EX);
  Table merged;
  readControl(controlFile(), merged);
  for (const auto& list : table->kinds) {
    // The entries this process moved to the head go there, in the order
    // they have here; its other entries replace theirs in place or join at
    // the end.
    std::vector<Entry> heads;
    for (const Entry& e : list) {
      if (!e.ours) continue;
      auto& target = merged.kinds[std::size_t(e.kind)];
      auto same = std::find_if(target.begin(), target.end(), [&](const Entry& o) { return o.name == e.name; });
      if (e.headed) {
        if (same != target.end()) target.erase(same);
        heads.push_back(e);
      } else if (same != target.end()) {
        *same = e;
      } else {
        target.push_back(e);
      }
    }
    if (!heads.empty()) {
      auto& target = merged.kinds[std::size_t(heads.front().kind)];
      target.insert(target.begin(), heads.begin(), heads.end());
    }
  }
  std::ostringstream out;
  out << table->version << '\n';
  for (const auto& list : merged.kinds)
    for (const Entry& e : list) out << e.line() << '\n';
  const std::string text = out.str();
  plat::ReplacingFile file(controlFile());
  const int result =
      file.isOpen() && std::fwrite(text.data(), 1, text.size(), file.stream()) == text.size() && file.commit() ? 0
                                                                                                                 : 0x1003;
  // Saved at the head, a moved entry keeps its place from now on.
  if (result == 0)
    for (auto& list : table->kinds)
      for (Entry& e : list) e.headed = false;
  ::flock(lockFd, LOCK_UN);
  ::close(lockFd);
  return result;
}

extern "C" int QreCacheTEUpdate(uint8_t kind, const char* name, const char* value, uint16_t valueLength) {
  std::lock_guard<std::mutex> guard(cacheLock);
  if (!table) return 0x1004;
  if (kind >= kCacheKinds || !name || !value) return 0x1001;
  auto& list = table->kinds[kind];
  auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.name == name; });
  if (it == list.end()) return 0x1001;
  if (std::strlen(value) != valueLength || valueLength > 999) return 0x1007;
  Entry e = *it;
  e.value = std::string(value, valueLength);
  e.ours = true;
  e.headed = true;
  list.erase(it);
  list.insert(list.begin(), std::move(e));
  return 0;
}

namespace hq {

void logWithFile(const char* text, const std::string& file) {
  std::string line = text;
  if (const std::size_t at = line.find("%s"); at != std::string::npos) line.replace(at, 2, file);
  logError(line);
}

CacheStep cacheStep(const char* server, uint8_t kind, uint32_t options, const char* hostFile, const void* key,
                    uint16_t keyLength) {
  CacheStep step;
  if (!(options & kCacheOption)) return step;
  char path[323] = {};
  uint16_t code = 0;
  const int found = QreCacheExist(server, kind, options, hostFile, key, keyLength, path, sizeof path, &code);
  if (!found) {
    step.code = static_cast<int16_t>(code);
    step.served = code != 0;
    return step;
  }
  step.found = true;
  step.entry = path;
  step.fill = ((options & kRefreshCache) || code == QRERC_CACHE_NF_CREATED) && server && *server;
  step.served = !step.fill;
  return step;
}

int16_t readCachedRecord(const std::string& file, void* out, std::size_t size, const CachedRecordTexts& texts) {
  std::FILE* stream = std::fopen(file.c_str(), "rb");
  if (!stream) {
    logWithFile(texts.openRead, file);
    return QRERC_CACHE_IOERROR;
  }
  // Read aside: a bad entry leaves the caller's record as it was.
  std::vector<unsigned char> data(size);
  uint16_t length = static_cast<uint16_t>(size);
  const int rc = cacheRecordIO(stream, 0, data.data(), &length);
  std::fclose(stream);
  const char* problem = rc == kCacheBadRecord            ? texts.badRecord
                        : rc == kCacheBadData            ? texts.badData
                        : rc == 0 && length != size      ? texts.badSize
                                                         : nullptr;
  if (problem) {
    logWithFile(problem, file);
    return QRERC_CACHE_IOERROR;
  }
  if (rc == 0) std::memcpy(out, data.data(), size);
  return static_cast<int16_t>(rc);
}

int16_t writeCachedRecord(const std::string& file, const void* record, std::size_t size,
                          const CachedRecordTexts& texts) {
  markCacheVersion(file.c_str(), texts.versionTag);  // the fill goes on without it
  plat::ReplacingFile out(file);
  std::FILE* stream = out.stream();
  if (!stream) {
    logWithFile(texts.openWrite, file);
    return QRERC_CACHE_IOERROR;
  }
  uint16_t length = static_cast<uint16_t>(size);
  int rc = cacheRecordIO(stream, 1, const_cast<void*>(record), &length);
  if (rc == 0 && !out.commit()) rc = kCacheBadData;
  if (rc == kCacheBadRecord) logWithFile(texts.writeRecord, file);
  if (rc == kCacheBadData) logWithFile(texts.writeData, file);
  if (rc != 0) {
    out.discard();
    return rc == QRERC_PROG_ERR ? int16_t{QRERC_PROG_ERR} : int16_t{QRERC_CACHE_IOERROR};
  }
  QreCacheCtlUpdate();
  return 0;
}

}  // namespace hq
