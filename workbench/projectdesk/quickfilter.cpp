// The check of a quick filter line: which kind of project filter it is,
// its server and its text in the form the project file keeps.
#include "workbench/projectdesk/listing.h"

#include <cctype>
#include <sstream>

namespace {

std::string trimmed(const std::string& text) { return IString::strip(IString(text)); }

// The check runs on a local copy, so whatever it does to its argument never reaches the caller's
// text. validPlx and validDds work the same way.
bool validName(const std::string& text, NameType kind) {
  IString copy(text);
  return isValidName(copy, kind) != 0;
}
bool validPlx(const std::string& text, PLXType kind) {
  IString copy(text);
  return isValidPLXName(copy, kind) != 0;
}
bool validDds(const std::string& text, DDSType kind) {
  IString copy(text);
  return isValidDDSName(copy, kind) != 0;
}

// Position (from 0) of `what` at or after `from` outside double quotes.
size_t findOutsideQuotes(const std::string& text, const std::string& what, size_t from = 0) {
  // The host functions count positions from 1 and answer 0 for no match, hence the shift by one in
  // both directions: for "/" in "LIB/OBJ" the answer 4 becomes 3.
  const unsigned at = hostIndexOf(IString(text), IString(what), unsigned(from + 1));
  return at == 0 ? std::string::npos : at - 1;
}

size_t countOutsideQuotes(const std::string& text, const std::string& what) {
  return hostOccurrencesOf(IString(text), IString(what), 1);
}

// Each double quote flips the state, so a"b"c becomes A"b"C, and after an unclosed quote the
// remaining text stays as typed. The cast to unsigned char is needed because toupper is undefined
// for negative char values.
std::string upperOutsideQuotes(const std::string& text) {
  std::string out;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    out += quoted || c == '"' ? c : char(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

// Takes " KEYWORD(value)" out of `rest`; false when the keyword is there
// without its ")". `found` tells whether it was there.
bool takeKeyword(std::string& rest, const std::string& keyword, std::string& value, bool& found) {
  found = false;
  const size_t at = findOutsideQuotes(rest, " " + keyword + "(");
  if (at == std::string::npos) return true;
  // `at` is the position of the blank, so 2 covers the blank and the "(". For " OBJTYPE(*PGM)"
  // start is 9 and close is 13; the value is "*PGM" and 14 characters are erased.
  const size_t start = at + keyword.size() + 2;
  const size_t close = rest.find(')', start);
  if (close == std::string::npos) return false;
  value = rest.substr(start, close - start);
  rest.erase(at, close + 1 - at);
  found = true;
  return true;
}

bool onlyBlanks(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Accepts three forms: "/dir/pattern", "C:\dir\pattern" and "\\server\dir\pattern". In all of them
// the part after the last separator must be a valid file pattern, so a text ending in a separator
// is rejected.
FilterType localFilter(const std::string& text) {
  // This machine's absolute paths: "/dir/.../pattern".
  if (text.size() >= 2 && text[0] == '/') {
    const size_t last = text.find_last_of("/\\");
    if (last + 1 >= text.size()) return kFilterUnk;
    IString pattern(trimmed(text.substr(last + 1)));
    if (!isValidFileFilter(pattern)) return kFilterUnk;
    return kFilterLoc;
  }
  if (text.size() >= 4 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':' && text[2] == '\\') {
    const size_t last = text.rfind('\\');
    if (last + 1 >= text.size()) return kFilterUnk;
    IString pattern(trimmed(text.substr(last + 1)));
    if (!isValidFileFilter(pattern)) return kFilterUnk;
    // Goes from backslash to backslash and checks the directory name between them. In "C:\src\*.c"
    // the walk starts at 2, finds the next one at 6, checks "src" and stops. "C:\*.c" has no
    // directory, so the loop body doesn't run.
    for (size_t at = 2; at < last;) {
      const size_t next = text.find('\\', at + 1);
      IString dir(trimmed(text.substr(at + 1, next - at - 1)));
      if (!isValidDirectory(dir)) return kFilterUnk;
      at = next;
    }
    return kFilterLoc;
  }
  if (text.size() >= 7 && text.compare(0, 2, "\\\\") == 0) {
    const size_t last = text.rfind('\\');
    // The shortest accepted form is "\\s\d\p": 7 characters with the last backslash at 5.
    if (last < 5 || last + 1 >= text.size()) return kFilterUnk;
    IString pattern(trimmed(text.substr(last + 1)));
    if (!isValidFileFilter(pattern)) return kFilterUnk;
    const size_t serverEnd = text.find('\\', 2);
    IString server(text.substr(2, serverEnd - 2));
    // When the backslash that ends the server name is also the last one, there is no directory
    // between server and pattern. "\\server\*.c" is rejected for this, both positions being 8.
    if (!isValidDirectory(server) || serverEnd >= last) return kFilterUnk;
    for (size_t at = serverEnd; at < last;) {
      const size_t next = text.find('\\', at + 1);
      IString dir(trimmed(text.substr(at + 1, next - at - 1)));
      if (!isValidDirectory(dir)) return kFilterUnk;
      at = next;
    }
    return kFilterLoc;
  }
  return kFilterUnk;
}

}  // namespace

// Takes an optional "<SERVER>" off the front, then judges the text by the rules of that server:
// local paths, library names, or project parts when the server name contains "/PLX". Both output
// arguments are filled before the syntax is judged, so they can hold new values even when the
// result is kFilterUnk. Without the closing ">" they stay untouched.
FilterType parseQuickFilter(const IString& line, IString& server, IString& filterText) {
  std::string text = trimmed(line);
  std::string serverName = "LOCAL";
  if (!text.empty() && text[0] == '<') {
    const size_t close = text.find('>');
    if (close == std::string::npos) return kFilterUnk;
    // Upper case comes before the comparison below, so "<local>" also selects the local rules.
    serverName = static_cast<const std::string&>(IString::upperCase(IString(text.substr(1, close - 1))));
    text = text.substr(close + 1);
  }
  server = IString(serverName);
  filterText = IString(text);
  // Local text returns here with its case unchanged, before the upper-casing meant for host names.
  if (serverName == "LOCAL") return localFilter(text);

  if (findOutsideQuotes(text, "\\") != std::string::npos || findOutsideQuotes(text, "//") != std::string::npos)
    return kFilterUnk;
  // The path keeps quoted text as typed; every further word is upper case.
  const size_t blank = text.find(' ');
  std::string path = upperOutsideQuotes(text.substr(0, blank));
  std::string rebuilt = path;
  if (blank != std::string::npos) {
    // Reading word by word turns any run of blanks into one, which the search for " KEYWORD("
    // relies on: lib/obj   objtype(*pgm) becomes LIB/OBJ OBJTYPE(*PGM).
    std::istringstream words(text.substr(blank + 1));
    for (std::string word; words >> word;) rebuilt += " " + static_cast<const std::string&>(IString::upperCase(IString(word)));
  }
  filterText = IString(rebuilt);
  // `rest` is empty or starts with a blank, so the first keyword is found like the later ones.
  std::string rest = rebuilt.substr(path.size());
  const size_t slashes = countOutsideQuotes(path, "/");
  if (!path.empty() && path.back() == '/') return kFilterUnk;
  std::string value;
  bool found = false;

  if (serverName.find("/PLX") == std::string::npos) {
    if (slashes == 0) return validName(rebuilt, library) ? kFilterLib : kFilterUnk;
    if (slashes > 1) return kFilterUnk;
    const size_t slash = findOutsideQuotes(path, "/");
    if (!validName(path.substr(0, slash), library)) return kFilterUnk;
    // For "LIB/FILE(MBR)" slash is 3, open 8 and close 12, which gives the object "FILE" and the
    // member "MBR".
    const size_t open = findOutsideQuotes(path, "(", slash);
    if (open != std::string::npos) {
      const size_t close = path.find(')', open);
      if (!validName(path.substr(slash + 1, open - slash - 1), object)) return kFilterUnk;
      if (close == std::string::npos || !validName(path.substr(open + 1, close - open - 1), member)) return kFilterUnk;
      if (onlyBlanks(rest)) return kFilterMbr;
      // Words after a member must be a MBRTYPE keyword; with something left over and no MBRTYPE,
      // the line is rejected.
      if (!takeKeyword(rest, "MBRTYPE", value, found) || !found || !validName(value, memberType)) return kFilterUnk;
      return onlyBlanks(rest) ? kFilterMbr : kFilterUnk;
    }
    if (!validName(path.substr(slash + 1), object)) return kFilterUnk;
    if (onlyBlanks(rest)) return kFilterObj;
    bool typeFound = false, attrFound = false;
    if (!takeKeyword(rest, "OBJTYPE", value, typeFound)) return kFilterUnk;
    if (typeFound) {
      IString type(value);
      if (!isValidObjtype(type)) return kFilterUnk;
    }
    if (!takeKeyword(rest, "OBJATTR", value, attrFound)) return kFilterUnk;
    if (attrFound && !validName(value, objectAttribute)) return kFilterUnk;
    // Either keyword settles that this is an object filter, so a RCDNAME or FLDNAME beside it is
    // left in `rest` and rejects the line. Without both, a field filter is the last possibility,
    // and it needs RCDNAME and FLDNAME together. Taking keywords out of `rest` makes their order
    // in the line irrelevant.
    if (typeFound || attrFound) return onlyBlanks(rest) ? kFilterObj : kFilterUnk;
    if (!takeKeyword(rest, "RCDNAME", value, found) || !found || !validDds(value, recordFormat)) return kFilterUnk;
    if (!takeKeyword(rest, "FLDNAME", value, found) || !found || !validDds(value, field)) return kFilterUnk;
    return onlyBlanks(rest) ? kFilterFld : kFilterUnk;
  }

  std::vector<std::string> parts;
  for (size_t at = 0;;) {
    const size_t slash = findOutsideQuotes(path, "/", at);
    parts.push_back(path.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  // The order matches the path "project/group/type/part", since parts[i] is checked against
  // kinds[i]. The size test that follows keeps the index inside this array.
  static const PLXType kinds[] = {project, group, partType, part};
  if (parts.size() > 4) return kFilterUnk;
  if (parts.size() == 1) return validPlx(rebuilt, project) ? kFilterPrj : kFilterUnk;
  for (size_t i = 0; i < parts.size(); ++i)
    if (!validPlx(parts[i], kinds[i])) return kFilterUnk;
  if (parts.size() == 3) return kFilterPrl;
  if (parts.size() == 2) {
    if (!takeKeyword(rest, "PARTL", value, found) || (found && !validPlx(value, partList))) return kFilterUnk;
    return onlyBlanks(rest) ? kFilterGrp : kFilterUnk;
  }
  // The values were made upper case with their words, so scan(*yes) passes this comparison too.
  for (const char* keyword : {"SCAN", "SRC"}) {
    if (!takeKeyword(rest, keyword, value, found)) return kFilterUnk;
    if (found && value != "*YES" && value != "*NO") return kFilterUnk;
  }
  if (!takeKeyword(rest, "PARTL", value, found) || (found && !validPlx(value, partList))) return kFilterUnk;
  return onlyBlanks(rest) ? kFilterPrt : kFilterUnk;
}
