// The part registry and its registration table.
#include "runtime/apprun/registry.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/win/install.h"
#include "platform/win/paths.h"
#include "runtime/apprun/asciifile.h"

namespace apprun {

namespace {

bool isBuiltin(const char* className) { return std::strncmp(className, "KAPES", 5) == 0; }

std::vector<std::string> whiteWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

}  // namespace

std::vector<std::filesystem::path> applicationFolders() {
  std::vector<std::filesystem::path> folders;
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) folders.push_back(exe.parent_path());
  folders.push_back(plat::installDir(plat::InstallDir::Lib));
  folders.push_back(plat::installDir(plat::InstallDir::Bin));
  return folders;
}

std::optional<std::filesystem::path> findApplicationLibrary(const std::string& name,
                                                           const std::vector<std::filesystem::path>& folders) {
  std::string file = plat::toLower(plat::fileNameOf(plat::toLinuxPath(name)));
  if (file.size() > 4 && file.compare(file.size() - 4, 4, ".dll") == 0) file.resize(file.size() - 4);
  if (file.size() < 3 || file.compare(file.size() - 3, 3, ".so") != 0) file = "lib" + file + ".so";
  return findApplicationFile(file, folders);
}

std::optional<std::filesystem::path> findApplicationFile(const std::string& name,
                                                        const std::vector<std::filesystem::path>& folders) {
  const std::string file = plat::fileNameOf(name);
  if (file.empty() || file != name) return std::nullopt;  // a bare name only
  for (const auto& dir : folders)
    if (auto found = plat::findFileNoCase(dir, file)) return found;
  return std::nullopt;
}

void PartRegistry::readTable(const std::string& fileName, std::vector<std::filesystem::path>& open) {
  const auto path = findApplicationFile(fileName, folders_);
  if (!path) throw DuvExBadRegTable("partreg", __LINE__);
  const auto canonical = std::filesystem::weakly_canonical(*path);
  if (std::find(open.begin(), open.end(), canonical) != open.end() || open.size() >= kMaxIncludeDepth)
    throw DuvExBadRegTable("partreg", __LINE__);
  std::unique_ptr<AsciiFile> file;
  try {
    file = std::make_unique<AsciiFile>(path->string());
  } catch (const DuvExBadInput&) {
    throw DuvExBadRegTable("partreg", __LINE__);
  }
  open.push_back(canonical);
  std::string line;
  while (true) {
    const auto got = file->readLine(line, kTableLineBuffer);
    if (got == AsciiFile::Line::End) break;
    if (got == AsciiFile::Line::TooLong) throw DuvExBadRegTable("partreg", __LINE__);
    const auto words = whiteWords(line);
    if (!line.empty() && line[0] == '#') {
      if (words.empty() || words[0] != "#include") continue;
      if (words.size() != 2) throw DuvExBadRegTable("partreg", __LINE__);
      std::string name = words[1];
      const auto first = name.find_first_not_of('"');
      name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of('"') - first + 1);
      readTable(name, open);
      continue;
    }
    if (words.size() < 4) throw DuvExBadRegTable("partreg", __LINE__);
    if (line.find("KAPES") != std::string::npos) continue;
    entries_->push_back({words[0], words[1], words.size() > 4 ? words[4] : std::string(), words[2]});
  }
  open.pop_back();
}

const PartRegistry::Entry* PartRegistry::find(const char* className) {
  if (!entries_) {
    entries_ = std::make_unique<std::vector<Entry>>();
    std::vector<std::filesystem::path> open;
    readTable(tableFileName_, open);
  }
  for (const auto& entry : *entries_)
    if (entry.className == className) return &entry;
  return nullptr;
}

const char* PartRegistry::queryLibraryName(const char* className) {
  if (isBuiltin(className)) return kBuiltinPartLibrary;
  if (!cachedClassName_.empty() && cachedClassName_ == className) return cachedLibraryName_.c_str();
  const Entry* entry = find(className);
  if (!entry) return nullptr;
  cachedClassName_ = className;
  cachedLibraryName_ = entry->libraryName;
  return cachedLibraryName_.c_str();
}

const char* PartRegistry::queryKind(const char* className) {
  if (isBuiltin(className)) return kBuiltinKind;
  const Entry* entry = find(className);
  return entry ? entry->kind.c_str() : nullptr;
}

const char* PartRegistry::queryExtraParameter(const char* className) {
  const Entry* entry = find(className);
  return entry ? entry->extraParameter.c_str() : nullptr;
}

}  // namespace apprun
