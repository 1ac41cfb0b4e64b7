// The named identifiers of the notebooks' resource script agree with the
// script: every page, control and text of KAPENBP.rc has one name, each name
// stands for what the script has under that number (the page of its
// namespace, the kind and text its comment gives), and the notebooks' sources
// use no identifier of the script as a bare number.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What the script holds under a number: the page it is on (0 for a text of a
// string table), its kind and its text.
struct ScriptItem {
  unsigned long page = 0;
  std::string kind, text;
};

struct Script {
  std::set<unsigned long> pages;
  std::multimap<unsigned long, ScriptItem> items;  // controls and texts by number
};

Script readScript(const fs::path& path) {
  Script script;
  static const std::regex dialog(R"(^DIALOG (\d+) ")");
  static const std::regex control(R"(^\s+([A-Z]+)\s+(\d+)\s+"((?:[^"\\]|\\.)*)\")");
  static const std::regex text(R"(^\s+(\d+)\s+"((?:[^"\\]|\\.)*)\")");
  unsigned long page = 0;
  bool strings = false;
  for (const std::string& line : linesOf(readFile(path))) {
    std::smatch m;
    if (std::regex_search(line, m, dialog)) {
      page = std::stoul(m[1]);
      script.pages.insert(page);
    } else if (line.rfind("STRINGTABLE", 0) == 0) {
      strings = true;
    } else if (line.rfind("}", 0) == 0) {
      page = 0;
      strings = false;
    } else if (strings && std::regex_search(line, m, text)) {
      script.items.insert({std::stoul(m[1]), {0, "TEXT", m[2]}});
    } else if (page && std::regex_search(line, m, control)) {
      script.items.insert({std::stoul(m[2]), {page, m[1], m[3]}});
    }
  }
  return script;
}

// A name of the header: its namespace path, the number, and the kind and text
// its comment gives (a text of a string table has no kind).
struct Name {
  std::string qualified;
  unsigned long number = 0;
  std::string kind, text;
};

std::vector<Name> readNames(const fs::path& path, std::map<std::string, unsigned long>& pageOf) {
  std::vector<Name> names;
  static const std::regex open(R"(^namespace (\w+) \{)");
  static const std::regex close(R"(^\}  // namespace (\w+))");
  static const std::regex constant(R"((k\w+) = (\d+))");
  static const std::regex comment(R"(//\s+(?:([A-Z]+) )?"(.*)\"$)");
  std::vector<std::string> scope;
  for (const std::string& line : linesOf(readFile(path))) {
    std::smatch m;
    if (std::regex_search(line, m, open)) {
      scope.push_back(m[1]);
      continue;
    }
    if (std::regex_search(line, m, close)) {
      scope.pop_back();
      continue;
    }
    if (line.rfind("inline constexpr", 0) != 0) continue;
    std::string path;
    for (const std::string& s : scope) path += s + "::";
    std::smatch c;
    std::string kind, text;
    if (std::regex_search(line, c, comment)) {
      kind = c[1];
      text = c[2];
    }
    for (auto it = std::sregex_iterator(line.begin(), line.end(), constant); it != std::sregex_iterator(); ++it) {
      const Name name{path + (*it)[1].str(), std::stoul((*it)[2]), kind, text};
      if ((*it)[1] == "kPage") pageOf[path] = name.number;
      names.push_back(name);
    }
  }
  return names;
}

// The code of a source line: without its comment and the texts of its string literals.
std::string codeOf(const std::string& line) {
  std::string code;
  bool inString = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"')
      inString = true;
    else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/')
      break;
    else
      code += c;
  }
  return code;
}

class PageIds : public ::testing::Test {
protected:
  void SetUp() override {
    script_ = readScript(kSources / "KAPENBP.rc");
    names_ = readNames(kSources / "pageids.h", pageOf_);
    ASSERT_FALSE(script_.pages.empty());
    ASSERT_FALSE(names_.empty());
  }
  const fs::path kSources = fs::path(KAPENB_SOURCE_DIR);
  Script script_;
  std::vector<Name> names_;
  std::map<std::string, unsigned long> pageOf_;  // page namespace -> its page
};

TEST_F(PageIds, EveryNameStandsForWhatTheScriptHasUnderItsNumber) {
  for (const Name& name : names_) {
    const std::string scope = name.qualified.substr(0, name.qualified.rfind("::") + 2);
    if (name.qualified.ends_with("::kPage")) {
      EXPECT_TRUE(script_.pages.count(name.number)) << name.qualified << " names no page of the script";
      continue;
    }
    const bool text = scope == "nbtext::";
    const auto page = pageOf_.find(scope);
    bool found = false;
    for (auto [at, end] = script_.items.equal_range(name.number); at != end; ++at) {
      const ScriptItem& item = at->second;
      if (text != (item.page == 0)) continue;
      if (page != pageOf_.end() && item.page != page->second) continue;
      // The comment gives the script's kind and text (shortened to 60 characters).
      if (!text && name.kind != item.kind) continue;
      if (!name.text.empty() && item.text.substr(0, name.text.size()) != name.text) continue;
      found = true;
    }
    EXPECT_TRUE(found) << name.qualified << " = " << name.number << " is not the script's " << name.kind << " \""
                       << name.text << "\"";
  }
}

TEST_F(PageIds, EveryPageControlAndTextOfTheScriptHasAName) {
  std::set<std::pair<unsigned long, unsigned long>> named;  // (page or 0 for a text, number)
  std::set<unsigned long> everyPage;                        // numbers named for every page
  for (const Name& name : names_) {
    const std::string scope = name.qualified.substr(0, name.qualified.rfind("::") + 2);
    if (scope == "nbid::")
      everyPage.insert(name.number);
    else if (scope == "nbtext::")
      named.insert({0, name.number});
    else
      named.insert({pageOf_[scope], name.number});
  }
  for (unsigned long page : script_.pages) {
    bool hasNamespace = false;
    for (const auto& [scope, number] : pageOf_) hasNamespace |= number == page;
    EXPECT_TRUE(hasNamespace) << "page " << page << " has no names";
  }
  for (const auto& [number, item] : script_.items) {
    if (item.page && everyPage.count(number)) continue;
    EXPECT_TRUE(named.count({item.page, number}))
        << item.kind << " " << number << " \"" << item.text << "\" of page " << item.page << " has no name";
  }
}

TEST_F(PageIds, TheNotebooksSourcesUseNoIdentifierOfTheScriptAsANumber) {
  std::set<std::string> numbers;
  for (const auto& [number, item] : script_.items)
    if (number >= 10000) numbers.insert(std::to_string(number));
  for (unsigned long page : script_.pages) numbers.insert(std::to_string(page));
  static const std::regex literal(R"((^|[^\w.])(\d{5})(?![\w.]))");
  for (const fs::path& folder : {kSources, kSources / "tests"}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      const fs::path& path = entry.path();
      if (path.extension() != ".cpp" && path.extension() != ".h") continue;
      if (path.filename() == "pageids.h") continue;
      int lineNumber = 0;
      for (const std::string& line : linesOf(readFile(path))) {
        ++lineNumber;
        const std::string code = codeOf(line);
        for (auto it = std::sregex_iterator(code.begin(), code.end(), literal); it != std::sregex_iterator(); ++it)
          EXPECT_FALSE(numbers.count((*it)[2]))
              << path.filename().string() << ":" << lineNumber << " uses " << (*it)[2] << " where pageids.h names it";
      }
    }
  }
}

}  // namespace
