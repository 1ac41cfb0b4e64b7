/*
 * Checks the spelling of host names, qualified names and workstation paths, and builds message
 * texts that end in their message and help numbers. The two qualified-name checks take the name by
 * reference and, on success, rewrite it in folded form; the other checks work on a copy and only
 * answer yes or no. They build on each other: the member check cuts off the member, hands the rest
 * to the object check, and both test their parts as simple or quoted names. No state is kept
 * between calls.
 */
#include "gui/kapedesign/dialogs/hostnames.h"

#include <cctype>
#include <sstream>
#include <vector>
#include "gui/kapedesign/designsupport.h"
#include "gui/partcanvas/designutil.h"

namespace {

// The cast matters: the cctype functions are undefined for a negative char, which a character
// above 127 can be.
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool isNational(char c) { return c == '$' || c == '#' || c == '@'; }
bool isPrintable(char c) { return std::isprint(static_cast<unsigned char>(c)) != 0; }

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Splits at white space, so an insert that itself holds a blank counts as two words.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The position of the first `wanted` outside quoted stretches, or npos.
std::size_t findOutsideQuotes(const std::string& text, char wanted, bool last = false) {
  // With `last` set the scan runs on and the final match wins. An opening quote that is never
  // closed hides everything after it.
  std::size_t found = std::string::npos;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    else if (!quoted && text[i] == wanted) {
      found = i;
      if (!last) return found;
    }
  }
  return found;
}

std::string suffix(unsigned long message, unsigned long help) {
  return " (" + std::to_string(message) + "-" + std::to_string(help) + ")";
}

}  // namespace

bool HostNameChecker::isSimpleName(std::string name) const { return _isSimpleName(name.c_str(), 10); }

bool HostNameChecker::isQuotedName(std::string name) const {
  // The limit of 10 counts both quotes, which leaves at most 8 characters inside.
  if (name.size() < 2 || name.size() > 10 || name.front() != '"' || name.back() != '"') return false;
  for (std::size_t i = 1; i + 1 < name.size(); ++i) {
    const char c = name[i];
    if (c == '"' || !isPrintable(c) || c == ' ' || c == '*' || c == '?' || c == '\'') return false;
  }
  return true;
}

bool HostNameChecker::isSimpleOrQuotedName(std::string name) const {
  return isSimpleName(name) || isQuotedName(name);
}

bool HostNameChecker::isEightCharacterName(std::string name) const {
  // Lower case is refused here, not folded: the caller's text must already be upper case.
  if (name.empty() || name.size() > 8 || name != upper(name)) return false;
  if (!isLetter(name[0]) && !isNational(name[0])) return false;
  for (std::size_t i = 1; i < name.size(); ++i)
    if (!isLetter(name[i]) && !isDigit(name[i]) && !isNational(name[i])) return false;
  return true;
}

bool HostNameChecker::isDottedName(std::string name) const {
  // Splits at the first dot. A second dot lands in the right half and fails there, so "NET.LU1"
  // passes and "A.B.C" does not.
  const std::size_t dot = name.find('.');
  return dot != std::string::npos && isEightCharacterName(name.substr(0, dot)) &&
         isEightCharacterName(name.substr(dot + 1));
}

bool HostNameChecker::isShortName(std::string name) const {
  if (name.empty() || name.size() > 8 || name[0] == '@') return false;
  for (const char c : name)
    if (!isPrintable(c) || c == ' ' || c == '(' || c == ')' || c == ',' || c == ';') return false;
  return true;
}

bool HostNameChecker::isShortOrDottedName(std::string name) const { return isShortName(name) || isDottedName(name); }

bool HostNameChecker::isFreeText(std::string text) const {
  return text.find_first_of("*\\/,\"?;:") == std::string::npos;
}

// The drive and the leading backslash are both optional. "C:\DIR\FILE.TXT" leaves "DIR\FILE.TXT":
// DIR must have 1 to 8 characters, FILE likewise, and TXT at most 3. A path ending in a backslash
// fails, because its last part is empty.
bool HostNameChecker::isWorkstationPath(std::string path) const {
  std::size_t at = 0;
  if (path.size() >= 2 && isLetter(path[0]) && path[1] == ':') at = 2;
  if (at < path.size() && path[at] == '\\') ++at;
  const std::string rest = path.substr(at);
  if (rest.empty()) return false;
  std::size_t from = 0;
  for (;;) {
    const std::size_t slash = rest.find('\\', from);
    const std::string part = rest.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    if (slash != std::string::npos) {
      if (part.empty() || part.size() > 8) return false;
      from = slash + 1;
      continue;
    }
    const std::size_t dot = part.find('.');
    const std::string stem = part.substr(0, dot);
    if (stem.empty() || stem.size() > 8) return false;
    return dot == std::string::npos || part.size() - dot - 1 <= 3;
  }
}

bool HostNameChecker::isQualifiedObjectName(std::string& name, bool currentLibraryAllowed) const {
  // A slash inside quotes belongs to the name: mylib/"a/b" splits after mylib and becomes
  // MYLIB/"a/b".
  const std::size_t slash = findOutsideQuotes(name, '/');
  std::string library = slash == std::string::npos ? "" : name.substr(0, slash);
  std::string object = slash == std::string::npos ? name : name.substr(slash + 1);
  const auto normalised = [](std::string& part) {
    // Quoted names keep their case; everything else is folded before the checks, so *libl matches
    // too.
    if (part.empty() || part.front() != '"') part = upper(part);
  };
  normalised(object);
  if (!isSimpleOrQuotedName(object)) return false;
  if (slash != std::string::npos) {
    normalised(library);
    const bool special = library == "*LIBL" || (currentLibraryAllowed && library == "*CURLIB");
    if (!special && !isSimpleOrQuotedName(library)) return false;
    // Written only after both parts have passed, so a refused name stays as the caller gave it.
    name = library + "/" + object;
  } else {
    name = object;
  }
  return true;
}

bool HostNameChecker::isQualifiedFileAndMember(std::string& name) const {
  if (name.empty()) return false;
  std::string file = name, member;
  const bool hasMember = name.back() == ')';
  if (hasMember) {
    // The last open parenthesis outside quotes starts the member. In lib/file(mbr) it is at 8 of
    // 13 characters, so 13 - 8 - 2 = 3 characters are the member, without its parentheses.
    const std::size_t open = findOutsideQuotes(name, '(', true);
    if (open == std::string::npos) return false;
    file = name.substr(0, open);
    member = name.substr(open + 1, name.size() - open - 2);
    if (member.empty() || member.front() != '"') member = upper(member);
    const bool special = member == "*ALL" || member == "*FIRST" || member == "*LAST";
    if (!special && !isSimpleOrQuotedName(member)) return false;
  }
  // Works on the copy in `file`, so a failure here leaves `name` untouched.
  if (!isQualifiedObjectName(file, true)) return false;
  name = hasMember ? file + "(" + member + ")" : file;
  return true;
}

std::string HostNameChecker::messageText(unsigned long message, unsigned long help) const {
  return NylMessageBox::messageText(message) + suffix(message, help);
}

std::string HostNameChecker::messageText(unsigned long message, unsigned long help, const std::string& detail) const {
  return NylMessageBox::messageText(message) + " - " + detail + suffix(message, help);
}

std::string HostNameChecker::messageTextWithInserts(unsigned long message, unsigned long help,
                                                    const std::string& inserts) const {
  std::string text = NylMessageBox::messageText(message);
  std::size_t at = 0;
  for (const std::string& word : words(inserts)) {
    at = text.find('&', at);
    if (at == std::string::npos) break;
    text.replace(at, 1, word);
    // Continues behind the inserted word, so an "&" within an insert is not replaced in turn.
    // Surplus words are dropped and surplus "&" marks stay in the text.
    at += word.size();
  }
  return text + suffix(message, help);
}

std::string HostNameChecker::messageTextFormatted(unsigned long message, unsigned long help,
                                                  const std::string& inserts) const {
  std::string text = NylMessageBox::messageText(message);
  const std::vector<std::string> given = words(inserts);
  // With no words or more than four, the text keeps its "%s" marks and gets only the suffix.
  if (given.empty() || given.size() > 4) return text + suffix(message, help);
  std::size_t at = 0;
  for (const std::string& word : given) {
    at = text.find("%s", at);
    if (at == std::string::npos) break;
    text.replace(at, 2, word);
    at += word.size();
  }
  return text + suffix(message, help);
}
