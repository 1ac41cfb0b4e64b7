// The names a header gives the numbers of a resource script, checked
// against the script: every page, control and text of the script has one name
// (a page's namespace holds the page as kPage and its controls), each name
// stands for what the script has under that number (the kind and text its
// comment gives), and the sources of the script's folders use none of the
// script's numbers bare.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

namespace resourcenames {


inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What the script holds under a number: the page it is on (a dialog's or a
// menu's; 0 for a text of a string table, a picture or an icon), its kind and
// its text (a picture's or an icon's file).
struct ScriptItem {
  unsigned long page = 0;
  std::string kind, text;
};

struct Script {
  std::set<unsigned long> pages;
  std::multimap<unsigned long, ScriptItem> items;  // controls and texts by number
};

inline Script readScript(const std::filesystem::path& path) {
  Script script;
  static const std::regex dialog(R"(^(?:DIALOG|MENU|HELPTABLE) (\d+)\b)");
  static const std::regex picture(R"(^(BITMAP|ICON) (\d+)\s+"((?:[^"\\]|\\.)*)\")");
  static const std::regex control(R"(^\s+([A-Z]+)\s+(\d+)\s+"((?:[^"\\]|\\.)*)\")");
  static const std::regex text(R"(^\s+(\d+)\s+"((?:[^"\\]|\\.)*)\")");
  unsigned long page = 0;
  bool strings = false;
  for (const std::string& line : linesOf(readFile(path))) {
    std::smatch m;
    if (std::regex_search(line, m, dialog)) {
      page = std::stoul(m[1]);
      script.pages.insert(page);
    } else if (std::regex_search(line, m, picture)) {
      script.items.insert({std::stoul(m[2]), {0, m[1], m[3]}});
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

inline std::vector<Name> readNames(const std::filesystem::path& path, std::map<std::string, unsigned long>& pageOf) {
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
inline std::string codeOf(const std::string& line) {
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

// The header's names and, for each page namespace ("nbid::general::"), its page.
struct Names {
  std::vector<Name> names;
  std::map<std::string, unsigned long> pageOf;
};

inline Names readNames(const std::filesystem::path& path) {
  Names names;
  names.names = readNames(path, names.pageOf);
  return names;
}

inline std::string scopeOf(const std::string& qualified) { return qualified.substr(0, qualified.rfind("::") + 2); }

}  // namespace resourcenames

// Each name of the header stands for what the script has under its number:
// kPage a page; a name of a page's namespace a control of that page, of
// `commonScope` ("nbid::") a control of any page, of any other namespace a
// text or picture; each of the kind and text its comment gives.
inline void expectNamesStandForTheScript(const std::filesystem::path& script, const std::filesystem::path& header,
                                         const std::string& commonScope) {
  using namespace resourcenames;
  const Script s = readScript(script);
  const Names n = readNames(header);
  ASSERT_FALSE(s.pages.empty() && s.items.empty()) << script;
  ASSERT_FALSE(n.names.empty()) << header;
  for (const Name& name : n.names) {
    const std::string scope = scopeOf(name.qualified);
    if (name.qualified.ends_with("::kPage")) {
      EXPECT_TRUE(s.pages.count(name.number)) << name.qualified << " names no page of the script";
      continue;
    }
    const auto page = n.pageOf.find(scope);
    const bool onPage = page != n.pageOf.end() || scope == commonScope;
    bool found = false;
    for (auto [at, end] = s.items.equal_range(name.number); at != end; ++at) {
      const ScriptItem& item = at->second;
      if (onPage != (item.page != 0)) continue;
      if (page != n.pageOf.end() && item.page != page->second) continue;
      // The comment gives the script's kind and text, maybe shortened.
      if (!name.kind.empty() && name.kind != item.kind) continue;
      if (onPage && name.kind.empty()) continue;
      if (!name.text.empty() && item.text.substr(0, name.text.size()) != name.text) continue;
      found = true;
    }
    EXPECT_TRUE(found) << name.qualified << " = " << name.number << " is not the script's " << name.kind << " \""
                       << name.text << "\"";
  }
}

// Every page, control, text and picture of the script has a name: a control
// in its page's namespace or in `commonScope` ("nbid::") for one on every
// page; a text or picture in a namespace of no page, unless its number is a
// named control's (a command's text and picture go by the command's number).
inline void expectEveryItemOfTheScriptNamed(const std::filesystem::path& script, const std::filesystem::path& header,
                                            const std::string& commonScope) {
  using namespace resourcenames;
  const Script s = readScript(script);
  const Names n = readNames(header);
  std::set<std::pair<unsigned long, unsigned long>> named;  // (page or 0 for a text or picture, number)
  std::set<unsigned long> common, controls;
  for (const Name& name : n.names) {
    const std::string scope = scopeOf(name.qualified);
    if (scope == commonScope) {
      common.insert(name.number);
      controls.insert(name.number);
    } else if (n.pageOf.count(scope)) {
      named.insert({n.pageOf.at(scope), name.number});
      controls.insert(name.number);
    } else {
      named.insert({0, name.number});
    }
  }
  for (unsigned long page : s.pages) {
    bool hasNamespace = false;
    for (const auto& [scope, number] : n.pageOf) hasNamespace |= number == page;
    EXPECT_TRUE(hasNamespace) << "page " << page << " has no names";
  }
  for (const auto& [number, item] : s.items) {
    if (item.page && common.count(number)) continue;
    if (!item.page && controls.count(number)) continue;
    EXPECT_TRUE(named.count({item.page, number}))
        << item.kind << " " << number << " \"" << item.text << "\" of page " << item.page << " has no name";
  }
}

// The sources (.cpp and .h) in `folders` and below write none of the script's numbers
// from `least` up as a bare number, outside comments and string literals;
// `header` itself is not looked at.
inline void expectNoBareNumbersOfTheScript(const std::filesystem::path& script, const std::filesystem::path& header,
                                           const std::vector<std::filesystem::path>& folders, unsigned long least) {
  using namespace resourcenames;
  const Script s = readScript(script);
  std::set<std::string> numbers;
  for (const auto& [number, item] : s.items)
    if (number >= least) numbers.insert(std::to_string(number));
  for (unsigned long page : s.pages)
    if (page >= least) numbers.insert(std::to_string(page));
  static const std::regex literal(R"((^|[^\w.])(\d+)(?![\w.]))");
  for (const std::filesystem::path& folder : folders) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      const std::filesystem::path& path = entry.path();
      if (path.extension() != ".cpp" && path.extension() != ".h") continue;
      if (std::filesystem::equivalent(path, header)) continue;
      int lineNumber = 0;
      for (const std::string& line : linesOf(readFile(path))) {
        ++lineNumber;
        const std::string code = codeOf(line);
        for (auto it = std::sregex_iterator(code.begin(), code.end(), literal); it != std::sregex_iterator(); ++it)
          EXPECT_FALSE(numbers.count((*it)[2])) << path.filename().string() << ":" << lineNumber << " writes "
                                                << (*it)[2] << ", which " << header.filename().string() << " names";
      }
    }
  }
}

}  // namespace testsupport
