// Reading a project file into the project tree's top-level items and the
// project's options.
#include "workbench/projectdesk/projectreader.h"

#include <sstream>

#include "base/toolbase.h"
#include "platform/win/paths.h"

namespace {

constexpr unsigned short kEnvBufferSize = 256;

std::vector<std::string> wordsOf(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The line from its third blank-separated word on, inner blanks kept.
std::string fromThirdWord(const std::string& line) {
  size_t at = 0;
  for (int word = 0; word < 2; ++word) {
    at = line.find_first_not_of(' ', at);
    if (at == std::string::npos) return std::string();
    at = line.find(' ', at);
    if (at == std::string::npos) return std::string();
  }
  at = line.find_first_not_of(' ', at);
  return at == std::string::npos ? std::string() : line.substr(at);
}

}  // namespace

// ".WPJ" is added to a file name without "." (a dot in a folder's name
// does not count).
std::string withProjectExtension(const std::string& given) {
  const std::string file = std::filesystem::path(given).filename().string();
  return file.find('.') == std::string::npos ? given + ".WPJ" : given;
}

// The project file: its extension added; on a file system that keeps case,
// the file is found whatever the case of its name.
std::string projectPath(const std::string& given) {
  const std::string name = withProjectExtension(given);
  std::error_code ec;
  if (std::filesystem::exists(name, ec)) return name;
  std::filesystem::path path(name);
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  if (auto found = plat::findFileNoCase(dir, path.filename().string())) return found->string();
  return name;
}

namespace {

int flagOf(const std::vector<std::string>& words) { return words.size() > 2 && words[2] == "Y"; }

void applyOption(ProjectOptions& options, const std::vector<std::string>& words,
                 const std::string& line, std::string& showMode) {
  if (words.size() < 2) return;
  const std::string& key = words[1];
  const std::string value = words.size() > 2 ? words[2] : std::string();
  if (key == "SHOWCONTEXT") options.SHOWCONTEXT = flagOf(words);
  else if (key == "SHOWDATE") options.SHOWDATE = flagOf(words);
  else if (key == "USECACHE") options.USECACHE = flagOf(words);
  else if (key == "BATCHCOMP") options.BATCHCOMP = flagOf(words);
  else if (key == "BATCHRUN") options.BATCHRUN = flagOf(words);
  else if (key == "REPLACE") options.REPLACE = flagOf(words);
  else if (key == "REFRESHLIST") options.REFRESHLIST = flagOf(words);
  else if (key == "SHOW") {
    if (value == "ALL" || value == "CURRENT" || value == "CUMULATIVE") showMode = value;
  } else if (key == "LOCALDIR") {
    // A directory, never a command: the interpreter is started in it.
    options.LOCALDIR = expandEnvironment(IString(fromThirdWord(line)));
  } else if (key == "OBJECTLIB") {
    IString name(value);
    if (isValidName(name, objectLibrary)) options.OBJECTLIB = name;
  } else if (key == "BATCHJOB") {
    IString job(value);
    if (isValidBatchJob(job)) options.BATCHJOB = job;
  } else if (key == "SERVER") {
    IString server(value);
    if (isValidProjectServer(server)) options.SERVER = server;
  } else if (key == "BUILDSCOPE") {
    const std::string scope = IString::upperCase(IString(value));
    static const char* const scopes[] = {"NORMAL", "LIMITED", "EXTENDED", "DIRECT"};
    for (uint8_t i = 0; i < 4; ++i)
      if (scope == scopes[i]) options.BUILDSCOPE = i;
  } else if (key == "SEARCHPATH") {
    IString path(value);
    if (isValidPLXName(path, searchPath)) options.SEARCHPATH = path;
  }
}

void addNewItem(ProjectFilters& tree, const IString& text) {
  tree.items.push_back(FilterItem{kFilterNew, text});
  tree.newItem = int(tree.items.size()) - 1;
}

}  // namespace

IString expandEnvironment(const IString& text) {
  const std::string s = text;
  const size_t first = s.find('%');
  if (first == std::string::npos) return text;
  const size_t second = s.find('%', first + 1);
  if (second == std::string::npos) return text;
  const std::string name = s.substr(first + 1, second - first - 1);
  char buffer[kEnvBufferSize] = {};
  UtilGetEnv(name.c_str(), buffer, kEnvBufferSize);
  if (!buffer[0]) return text;
  std::string out;
  const std::string token = "%" + name + "%";
  for (size_t at = 0;;) {
    const size_t hit = s.find(token, at);
    out += s.substr(at, hit == std::string::npos ? std::string::npos : hit - at);
    if (hit == std::string::npos) break;
    out += buffer;
    at = hit + token.size();
  }
  return IString(out);
}

int16_t readProjectFile(ProjectFilters& tree, ProjectOptions& options, const IString& fileName) {
  tree.items.clear();
  tree.newItem = -1;
  tree.cursor = -1;
  tree.errorLine = 0;

  InFile file;
  int16_t result = 0;
  if (!file.open(IString(projectPath(std::string(fileName))))) {
    if (!fileName.isEmpty()) result = kProjectCannotOpen;
    return result;
  }
  bool sawFilter = false;
  std::string showMode;
  const std::vector<std::string> header = wordsOf(file.lineRead());
  if (file.fail() || header.size() != 2 || header[0] != "TYPE:") result = kProjectBadHeader;

  // The reader hands a last line without its line end over as it stands
  // (uncounted, its CR and blanks kept): read as any other line.
  bool lastLine = false;
  while (result == 0 && !lastLine) {
    std::string line = file.lineRead();
    if (file.fail()) break;
    lastLine = file.eof();
    if (lastLine && !line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> words = wordsOf(line);
    if (words.empty()) continue;
    if (words[0] == "FILTER:") {
      FilterType kind = kFilterUnk;
      if (words.size() < 2 || !filterKindOf(words[1], kind)) {
        result = kProjectBadLine;
        break;
      }
      sawFilter = true;
      if (tree.newItem < 0 && kind != kFilterNew) addNewItem(tree, tree.newItemText);
      if (kind == kFilterNew && tree.newItem >= 0) continue;
      // A filter names its folder through an environment variable as
      // "%NAME%": the item holds the variable's value.
      tree.items.push_back(FilterItem{kind, expandEnvironment(IString(fromThirdWord(line)))});
      if (kind == kFilterNew) tree.newItem = int(tree.items.size()) - 1;
    } else if (words[0] == "OPTION:") {
      applyOption(options, words, line, showMode);
    } else {
      result = kProjectBadLine;
    }
  }
  if (!sawFilter) addNewItem(tree, tree.newItemText);
  if (result != 0) {
    tree.errorLine = result == kProjectBadHeader ? 1 : file.getLineNumber() + (lastLine ? 1 : 0);
    return result;
  }
  if (showMode == "CURRENT") options.SHOW = 1;
  else if (showMode == "CUMULATIVE") options.SHOW = 2;
  else if (showMode == "ALL") options.SHOW = 3;
  if (options.SHOW != 3) {
    tree.quiet = false;
    if (tree.newItem >= 0) tree.cursor = tree.newItem;
  }
  return 0;
}
