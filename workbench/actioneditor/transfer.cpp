#include "workbench/actioneditor/transfer.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <system_error>

#include "comm/hostquery/hostquery.h"
#include "platform/classlib/istring.h"
#include "platform/win/filedata.h"
#include "workbench/actionfile/actionfile.h"
#include "workbench/itemhelpers/itemhelpers.h"

namespace fs = std::filesystem;

namespace actioneditor {

const char* const kActionFileSet[kSetSize] = {"actionfile.WAC", "ZOLACTFM.WAC", "ZOLACTFO.WAC", "ZOLACTFJ.WAC",
                                              "ZOLACTFG.WAC",   "ZOLACTFP.WAC", "ZOLACTPR.WAC", "ZOLTYPES.WAC"};

namespace {

// The request layer's whole-member transfer of plain text: 0x400 leaves out
// the sequence numbers and dates, which an actions file does not have.
constexpr uint32_t kTransferFlags = 0x401;
constexpr uint32_t kRecordLengthInfo = 0x20000000, kTypeAndText = 0x0a000001;
constexpr std::size_t kInfoAnswer = 300;
constexpr long kShortestRecord = 92, kPrefix = 12;
constexpr const char* kImportLog = "WPJIMPORT.LOG";
constexpr const char* kExportLog = "WPJEXPORT.LOG";

// Lines kept for the log and written whole at the end of the run; a log
// that cannot be written loses only itself.
class RunLog {
public:
  explicit RunLog(fs::path file) : file_(std::move(file)) {}
  ~RunLog() {
    try {
      plat::replaceFile(file_, text_);
    } catch (const std::exception&) {
    }
  }
  void line(const std::string& text) { text_ += text + "\n"; }

private:
  fs::path file_;
  std::string text_;
};

// The record length the host answers for a source file or member; -1 on failure.
long recordLength(const std::string& system, const std::string& name) {
  char answer[kInfoAnswer + 1] = {};
  if (NylGetFileInfo(system.c_str(), name.c_str(), kRecordLengthInfo, answer, kInfoAnswer) != 0) return -1;
  return std::strtol(answer, nullptr, 10);
}

// The user's copy of a file of the set: the local-file actions live under
// their current name once the organizer or the editor wrote them, and the
// set's older name is read only while nothing else exists.
fs::path userFile(const fs::path& dir, const char* file) {
  std::error_code ec;
  if (std::string(file) == kLocalActionsFileOldName && fs::exists(dir / kLocalActionsFile, ec))
    return dir / kLocalActionsFile;
  return dir / file;
}

// The user's files of the set that no page has read yet are made from the
// shipped ones, as a first read makes them, so that the whole set goes out.
void completeUsersSet(const fs::path& dir) {
  std::error_code ec;
  for (const char* file : kActionFileSet) {
    if (fs::exists(userFile(dir, file), ec)) continue;
    const std::string name = std::string(file) == kLocalActionsFileOldName ? kLocalActionsFile : file;
    const IString path((dir / name).string().c_str());
    if (name == kTypesFile) {
      TypesCollection types(path);
      types.readIn(0);
    } else {
      ActionsCollection actions(path);
      actions.readIn();
    }
  }
}

bool existingDirectory(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// A local path of the selection: without the line ends a folder name may
// carry; a file's own folder when it names a file. Empty when neither.
std::string localFolder(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (existingDirectory(path)) return path;
  std::error_code ec;
  const std::size_t slash = path.rfind('/');
  if (fs::is_regular_file(path, ec) && slash != std::string::npos) {
    const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    if (existingDirectory(folder)) return folder;
  }
  return {};
}

std::string joined(const std::string& folder, const std::string& file) {
  return folder.empty() || folder.back() == '/' ? folder + file : folder + "/" + file;
}

int putMember(const std::string& system, const fs::path& local, const std::string& member) {
  std::string target = member;
  return NylPutFile(system.c_str(), local.string().c_str(), target.data(), kTransferFlags, nullptr);
}

void removeQuietly(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
}

}  // namespace

std::string baseName(const std::string& file) { return file.substr(0, file.find('.')); }

SelectionName splitSelectionName(const std::string& name) {
  const std::size_t close = name.find('>');
  if (close == std::string::npos) return {"LOCAL", name};
  return {name.substr(1, close - 1), name.substr(close + 1)};
}

bool isHostSourceFile(const std::string& path) {
  static const std::regex hostFile("[A-Za-z@#$][A-Za-z0-9@#$_.]{0,9}/[A-Za-z@#$][A-Za-z0-9@#$_.]{0,9}");
  return std::regex_match(path, hostFile);
}

bool isServerName(const std::string& name) {
  static const std::regex server("[A-Za-z0-9@#$_]{1,8}");
  return std::regex_match(name, server);
}

bool convertRecordFile(const fs::path& input, const fs::path& output, std::size_t width, RecordDirection direction) {
  if (width < 2 || plat::sameFile(input, output)) return false;
  std::ifstream in(input, std::ios::binary);
  if (!in.is_open()) return false;
  plat::ReplacingFile out(output);
  if (!out.isOpen()) return false;
  std::string text;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Host records are padded with blanks; a continued record may begin
    // with a blank that belongs to its line.
    const std::size_t last = line.find_last_not_of(' ');
    if (last == std::string::npos) continue;
    line.resize(last + 1);
    if (direction == RecordDirection::fromHost) {
      if (line.size() == width && line.back() == '+') {
        text += line.substr(0, width - 1);
      } else {
        text += line + "\n";
      }
      continue;
    }
    const std::size_t first = line.find_first_not_of(' ');
    line = line.substr(first);
    // Every piece but the last: width - 1 characters and "+".
    std::size_t at = 0;
    while (line.size() - at > width - 1) {
      text += line.substr(at, width - 1) + "+\n";
      at += width - 1;
    }
    text += line.substr(at) + "\n";
  }
  if (in.bad()) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), out.stream()) == text.size();
  return written && out.commit();
}

void removeTemporaryCopies(const fs::path& tempDir) {
  for (const char* file : kActionFileSet) {
    removeQuietly(tempDir / (baseName(file) + ".TMP"));
    removeQuietly(tempDir / file);
  }
}

void startImportLog(const fs::path& tempDir) { RunLog empty(tempDir / kImportLog); }

bool fetchActionSet(const std::string& selection, const fs::path& tempDir, Status& status, std::string& sourceName) {
  RunLog log(tempDir / kImportLog);
  const SelectionName name = splitSelectionName(selection);
  sourceName = "<" + name.system + ">" + name.path;
  bool fetched = true;
  if (name.local()) {
    const std::string folder = localFolder(name.path);
    fetched = !folder.empty();
    for (std::size_t i = 0; fetched && i < kSetSize; ++i) {
      const std::string from = joined(folder, kActionFileSet[i]);
      if (copyLocalFile(IString(from.c_str()), IString((tempDir / kActionFileSet[i]).string().c_str()), 1) != 0) {
        log.line(std::string("Error. File ") + kActionFileSet[i] + " from directory " + folder + "/not found");
        fetched = false;
      }
    }
  } else if (!isServerName(name.system) || !isHostSourceFile(name.path)) {
    // No server or host name: nothing of it goes into a request.
    log.line("Error. File " + name.path + "not found." + " Record length not determined.");
    fetched = false;
  } else {
    long length = 0;
    for (std::size_t i = 0; fetched && i < kSetSize; ++i) {
      const std::string file = kActionFileSet[i];
      const std::string member = name.path + "(" + baseName(file) + ")";
      const fs::path download = tempDir / (baseName(file) + ".TMP");
      if (i == 0) {
        // The record length of the source file, as its first member gives it.
        length = recordLength(name.system, member);
        if (length < 0) {
          log.line("Error. File " + name.path + "not found." + " Record length not determined.");
          fetched = false;
        }
      }
      std::string local = download.string();
      if (!fetched || NylGetFile(name.system.c_str(), member.c_str(), local.data(), kTransferFlags, nullptr) != 0) {
        log.line("Error. File " + file + " from directory " + name.path + "not found");
        fetched = false;
        break;
      }
      // Records of unknown length are taken line for line.
      const std::size_t width = length > kPrefix ? static_cast<std::size_t>(length - kPrefix) : 0;
      const bool converted = width > 1 ? convertRecordFile(download, tempDir / file, width, RecordDirection::fromHost)
                                       : copyLocalFile(IString(local.c_str()),
                                                       IString((tempDir / file).string().c_str()), 1) == 0;
      if (!converted) {
        log.line("Error. File " + file + " from directory " + name.path + "not found");
        fetched = false;
      }
    }
  }
  if (!fetched) {
    removeTemporaryCopies(tempDir);
    status = {1510, {sourceName}};
    return false;
  }
  status = {1516, {}};
  return true;
}

void startExportLog(const fs::path& tempDir) { RunLog empty(tempDir / kExportLog); }

Status exportActionSet(const std::string& selection, const std::string& description, const fs::path& sourceDir,
                       const fs::path& tempDir, const std::function<void(const Status&)>& progress) {
  RunLog log(tempDir / kExportLog);
  const SelectionName name = splitSelectionName(selection);
  std::string insert = selection;
  completeUsersSet(sourceDir);
  bool ok = true;
  std::vector<std::string> targets;  // the names that get type and text

  if (name.local()) {
    const std::string folder = localFolder(name.path);
    if (folder.empty()) {
      log.line("Directory " + name.path + " does not exist. ");
      return {1173, {insert}};
    }
    if (!existingDirectory(name.path)) insert = insert.substr(0, insert.rfind('/'));
    for (const char* file : kActionFileSet) {
      const std::string source = userFile(sourceDir, file).string();
      const std::string target = joined(folder, file);
      if (copyLocalFile(IString(source.c_str()), IString(target.c_str()), 1) != 0) {
        log.line("Export of " + source + " to " + target + " failed.");
        ok = false;
      }
      targets.push_back(target);
    }
  } else {
    if (!isServerName(name.system) || !isHostSourceFile(name.path)) return {1170, {insert}};
    const fs::path probe = tempDir / "temp.wac";
    const std::string probeMember = name.path + "(TEMP)";
    try {
      plat::replaceFile(probe, "\n");
    } catch (const std::exception&) {
      return {1170, {insert}};
    }
    const int put = putMember(name.system, probe, probeMember);
    removeQuietly(probe);
    if (put != 0) return {1170, {insert}};
    const long length = recordLength(name.system, probeMember);
    if (length < 0) return {1170, {insert}};
    if (length < kShortestRecord) {
      if (insert.empty() || insert[0] != '<') insert = "<" + name.system + ">" + insert;
      return {1501, {insert, std::to_string(length)}};
    }
    for (const char* file : kActionFileSet) {
      const std::string member = name.path + "(" + baseName(file) + ")";
      if (progress) progress({1500, {"<" + name.system + ">" + member}});
      const fs::path source = userFile(sourceDir, file);
      const fs::path converted = tempDir / file;
      if (!convertRecordFile(source, converted, static_cast<std::size_t>(length - kPrefix), RecordDirection::toHost) ||
          putMember(name.system, converted, member) != 0) {
        log.line("Export of " + source.string() + " to " + member + " failed.");
        ok = false;
      }
      removeQuietly(converted);
      targets.push_back(member);
    }
  }
  if (!ok) return {1170, {insert}};
  std::string values = "WAC";
  values.push_back('\0');
  values += description;
  values.push_back('\0');
  const std::string system = name.local() ? std::string("LOCAL") : name.system;
  for (const std::string& target : targets) NylSetFileInfo(system.c_str(), target.c_str(), values.c_str(), kTypeAndText);
  return {1172, {insert}};
}

}  // namespace actioneditor
