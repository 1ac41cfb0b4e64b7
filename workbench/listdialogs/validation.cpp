// Host and local name validation: one set of rules for every name typed in
// the project tools or read from a project file.
#include <cctype>
#include <cstring>

#include "comm/linkdialogs/linkdialogs.h"
#include "workbench/listdialogs/internal.h"
#include "workbench/listdialogs/listdialogs.h"

using listdialogs::upper;

namespace {

constexpr const char* kFirstChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ$#@*";
constexpr const char* kHostNameChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789$#@_.*";
constexpr const char* kAttributeChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789$#@_.*-";
constexpr const char* kDdsChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789$#@_*";
constexpr const char* kPlxChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789$#@_.*";
constexpr const char* kFilterForbidden = "<>:|/\"\\";
constexpr const char* kDirectoryForbidden = "<>:|/\"\\*?";
constexpr unsigned kHostNameLimit = 10;
constexpr unsigned kDirectoryLimit = 260;

bool inSet(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }

bool onlyWhiteSpace(const IString& s) {
  for (unsigned i = 1; i <= s.length(); ++i)
    if (!std::isspace(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

bool hasControl(const IString& s) {
  for (unsigned i = 1; i <= s.length(); ++i)
    if (std::iscntrl(static_cast<unsigned char>(s[i]))) return true;
  return false;
}


struct KindRules {
  const char* const* specials;
  bool generic;  // generic names and the two-character quote allowance
};

const char* const kLibrarySpecials[] = {"*LIBL", "*CURLIB", "*ALL", "*USRLIBL", "*ALLUSR", nullptr};
const char* const kAllSpecial[] = {"*ALL", nullptr};
const char* const kAllBlankSpecials[] = {"*ALL", "*BLANK", nullptr};
const char* const kObjectLibrarySpecials[] = {"*CURLIB", "*SRCLIB", nullptr};
const char* const kJobdLibrarySpecials[] = {"*CURLIB", "*LIBL", nullptr};
const char* const kJobdSpecials[] = {"*USRPRF", nullptr};
const char* const kNoSpecials[] = {nullptr};

KindRules rulesOf(NameType kind) {
  switch (kind) {
    case library: return {kLibrarySpecials, true};
    case object: return {kAllSpecial, true};
    case objectAttribute: return {kAllBlankSpecials, true};
    case member: return {kAllSpecial, true};
    case memberType: return {kAllBlankSpecials, true};
    case objectLibrary: return {kObjectLibrarySpecials, false};
    case jobDescriptionLibrary: return {kJobdLibrarySpecials, false};
    case jobDescription: return {kJobdSpecials, false};
  }
  return {kNoSpecials, true};  // behaves like an object name without its special value
}

bool isSpecial(const IString& upperName, const char* const* specials) {
  for (; *specials; ++specials)
    if (upperName == *specials) return true;
  return false;
}

// Asterisks of a generic name: at most two, never "**", and with two the
// last character of the name proper is one.
bool genericAsterisksOk(const IString& name, char lastProper) {
  const unsigned stars = name.occurrencesOf('*');
  if (stars > 2 || name.includes("**")) return false;
  return stars < 2 || lastProper == '*';
}

}  // namespace

IString& stripTrailingWhiteSpace(IString& name) {
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name[name.length()])))
    name.remove(name.length());
  return name;
}

int isValidName(IString& name, const NameType kind) {
  stripTrailingWhiteSpace(name);
  unsigned len = name.length();
  const IString up = upper(name);
  const KindRules rules = rulesOf(kind);
  if (isSpecial(up, rules.specials)) {
    name = up;
    return 1;
  }
  const unsigned allowance = rules.generic ? 2 : 0;
  if (name.empty() || onlyWhiteSpace(name) || len > kHostNameLimit + allowance) return 0;
  bool quoted = false;
  if (name.includes('"')) {
    if (name.occurrencesOf('"') != 2 || len <= 2 || name[1] != '"' || name[len] != '"') return 0;
    quoted = true;
  }
  bool generic = false;
  if (name.includes('*')) {
    if (!rules.generic) return 0;
    if (up == "**ALL") {
      name = up;
      return 1;
    }
    if (!genericAsterisksOk(name, quoted ? name[len - 1] : name[len])) return 0;
    generic = true;
  }
  const char* further = kind == objectAttribute ? kAttributeChars : kHostNameChars;
  if (quoted) {
    for (unsigned i = 2; i <= len; ++i)
      if (name[i] == ' ' || name[i] == '?' || name[i] == '\'') return 0;
    if (!generic) {
      const IString inner = name.subString(2, len - 2);
      bool plain = inSet(inner[1], kFirstChars);
      for (unsigned i = 2; plain && i <= inner.length(); ++i) plain = inSet(inner[i], further);
      if (plain) {
        name = upper(inner);
        len -= 2;
      }
    }
  } else {
    for (unsigned i = 1; i <= len; ++i) {
      const char c = char(std::toupper(static_cast<unsigned char>(name[i])));
      if (!inSet(c, i == 1 ? kFirstChars : further)) return 0;
    }
    name.upperCase();
  }
  return len <= kHostNameLimit ? 1 : 0;
}

int isValidDDSName(IString& name, const DDSType kind) {
  stripTrailingWhiteSpace(name);
  const unsigned len = name.length();
  if (name.empty() || onlyWhiteSpace(name) || len > kHostNameLimit) return 0;
  name.upperCase();
  if (kind == recordFormat && name == "*FIRST") return 1;
  if (name.includes('*')) {
    if (name == "**ALL") return 1;
    if (!genericAsterisksOk(name, name[len])) return 0;
  }
  if (!inSet(name[1], kFirstChars)) return 0;
  for (unsigned i = 2; i <= len; ++i)
    if (!inSet(name[i], kDdsChars)) return 0;
  return 1;
}

int isValidObjtype(IString& type) {
  stripTrailingWhiteSpace(type);
  const unsigned len = type.length();
  const IString up = upper(type);
  if (up.empty() || onlyWhiteSpace(up) || len > kHostNameLimit || up[1] != '*') return 0;
  for (unsigned i = 2; i <= len; ++i)
    if (!std::isalpha(static_cast<unsigned char>(up[i]))) return 0;
  type = up;
  return 1;
}

int isValidPLXName(IString& name, const PLXType kind) {
  stripTrailingWhiteSpace(name);
  const unsigned len = name.length();
  name.upperCase();
  unsigned limit = 32;
  bool generic = true;
  const char* const* specials = kNoSpecials;
  static const char* const groupSpecials[] = {"*", nullptr};
  static const char* const partListSpecials[] = {"*NONE", "*PRV", nullptr};
  static const char* const searchPathSpecials[] = {"*DFT", nullptr};
  switch (kind) {
    case project: break;
    case group: generic = false; specials = groupSpecials; break;
    case partType:
    case part: limit = 10; break;
    case partList: limit = 10; generic = false; specials = partListSpecials; break;
    case searchPath: limit = 10; generic = false; specials = searchPathSpecials; break;
  }
  if (isSpecial(name, specials)) return 1;
  if (name.empty() || onlyWhiteSpace(name) || len > limit) return 0;
  if (name.includes('*') && (!generic || !genericAsterisksOk(name, name[len]))) return 0;
  if (!inSet(name[1], kFirstChars)) return 0;
  for (unsigned i = 2; i <= len; ++i)
    if (!inSet(name[i], kPlxChars)) return 0;
  return 1;
}

int isValidBatchJob(IString& job) {
  const unsigned p = hostIndexOf(job, "/", 1);
  if (p > 1) {
    IString lib = job.subString(1, p - 1);
    IString name = job.subString(p + 1);
    if (!isValidName(lib, jobDescriptionLibrary) || !isValidName(name, jobDescription)) return 0;
    job = upper(name) == "*USRPRF" ? IString("*USRPRF") : lib + "/" + name;
    return 1;
  }
  const IString up = upper(job);
  if (up == "*USRPRF" || up == "/*USRPRF") {
    job = "*USRPRF";
    return 1;
  }
  return 0;
}

int isValidFileFilter(IString& filter) {
  if (filter.empty() || onlyWhiteSpace(filter) || filter.indexOfAnyOf(kFilterForbidden) ||
      hasControl(filter))
    return 0;
  return 1;
}

int isValidDirectory(IString& name) {
  if (name.empty() || onlyWhiteSpace(name) || name.indexOfAnyOf(kDirectoryForbidden) ||
      name.length() > kDirectoryLimit || hasControl(name))
    return 0;
  return 1;
}

int isValidProjectServer(IString& server) {
  if (server.empty() || server == "<>") {
    server = "<>";
    return 1;
  }
  IString candidate = server;
  if (candidate[1] == '<') {
    if (const unsigned p = candidate.indexOf('>')) candidate = candidate.subString(2, p - 2);
  }
  candidate.upperCase();
  if (candidate == "LOCAL" || candidate == "REMOTE") return 0;
  std::string buffer = candidate.str();
  if (!SMSDLGvalidName(buffer.data(), 0)) return 0;
  server = "<" + candidate + ">";
  return 1;
}

namespace {
unsigned long hostMatches(const IString& text, const IString& pattern, unsigned long start,
                          bool firstOnly) {
  const unsigned long n = text.length(), m = pattern.length();
  if (n == 0 || m == 0 || start + m - 1 > n) return 0;
  bool inQuotes = false;
  unsigned long count = 0;
  for (unsigned long i = 1; i + m - 1 <= n; ++i) {
    if (text[i] == '"') {
      inQuotes = !inQuotes;
      continue;
    }
    if (i >= start && !inQuotes && std::memcmp(text.c_str() + i - 1, pattern.c_str(), m) == 0) {
      if (firstOnly) return i;
      ++count;
    }
  }
  return count;
}
}  // namespace

unsigned long hostIndexOf(const IString text, const IString pattern, unsigned long start) {
  return hostMatches(text, pattern, start, true);
}

unsigned long hostOccurrencesOf(const IString text, const IString pattern, unsigned long start) {
  return hostMatches(text, pattern, start, false);
}
