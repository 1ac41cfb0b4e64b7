#include "dds/ddsverify/formglobals.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/win/library.h"
#include "platform/win/exports.h"

namespace {

// The shift characters of double-byte text inside the compiler.
constexpr char kShiftOut = FG_SHIFT_OUT;
constexpr char kShiftIn = FG_SHIFT_IN;
constexpr unsigned kPrefixLength = 12;
// First byte of the double-byte form of a single-byte character.
constexpr char kBlankRow = 0x42;

void copyCut(char* out, std::size_t size, const std::string& value) {
  if (!out) return;
  const std::size_t n = value.size() < size - 1 ? value.size() : size - 1;
  std::memcpy(out, value.data(), n);
  out[n] = '\0';
}

// FILE(MEMBER) or LIBRARY/FILE(MEMBER): a member of a host source file.
bool isMemberName(const std::string& name) {
  const std::size_t open = name.find('(');
  if (open == std::string::npos || name.back() != ')' || name.find(')') != name.size() - 1) return false;
  const std::size_t slash = name.find('/');
  return slash == std::string::npos || (slash < open && name.find('/', slash + 1) == std::string::npos);
}

}  // namespace

extern "C" {

void ParseFileSpec(const char* spec, char* host, char* part, char* fileName, System_* kind) {
  copyCut(host, FG_HOST_LEN, "");
  copyCut(part, FG_PART_LEN, "");
  copyCut(fileName, FG_NAME_LEN, "");
  System_ found = SYSTEM_NONE;
  const std::string text = spec ? spec : "";
  if (text.empty()) {
    if (kind) *kind = found;
    return;
  }
  std::string name = text;
  found = SYSTEM_LOCAL;
  if (text[0] == '<') {
    const std::size_t close = text.find('>');
    if (close != std::string::npos) {
      const std::string system = text.substr(1, close - 1);
      name = text.substr(close + 1);
      std::string upper = system;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (upper != "LOCAL" && !system.empty()) {
        copyCut(host, FG_HOST_LEN, system);
        if (isMemberName(name)) {
          // LIBRARY/FILE(MEMBER): the library is the part, the rest the name.
          found = SYSTEM_HOST;
          const std::size_t slash = name.find('/');
          if (slash != std::string::npos) {
            copyCut(part, FG_PART_LEN, name.substr(0, slash));
            name = name.substr(slash + 1);
          }
        } else {
          // Any other name is the path of a local copy of a host source: its
          // text is read here, the host answers what the compile asks.
          found = SYSTEM_HOST_ALT;
        }
      }
    }
  }
  copyCut(fileName, FG_NAME_LEN, name);
  if (kind) *kind = found;
}

// The workbench's default server setting ("<SERVER>", "<>" for none) in
// the connection settings store, loaded by name.
void GetDefaultAlias(char* alias) {
  if (!alias) return;
  alias[0] = '\0';
  try {
    static plat::Library store("linkconfig");
    auto get = store.proc<int (*)(char*, int)>("ccGetDefaultServerSetting");
    char setting[12] = {};
    if (!get || get(setting, 11) != 0) return;
    std::string text(setting, strnlen(setting, 11));
    if (text.size() < 3 || text.front() != '<' || text.back() != '>') return;
    text = text.substr(1, text.size() - 2);
    // Callers give room for FG_HOST_LEN characters; a server name has 9 at most.
    if (text.size() >= FG_HOST_LEN) return;
    std::memcpy(alias, text.c_str(), text.size() + 1);
  } catch (const std::exception&) {
    // No settings store: no default server.
  }
}

int hasLocalSourcePrefix(const char* line, unsigned long length) {
  if (!line || length < kPrefixLength) return 0;
  for (unsigned i = 0; i < kPrefixLength; ++i)
    if (!std::isdigit(static_cast<unsigned char>(line[i]))) return 0;
  return 1;
}

int isLocalSourceFilePrefixed(const char* fileName) {
  if (!fileName) return 0;
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return 0;
  std::string line;
  bool any = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (!hasLocalSourcePrefix(line.data(), line.size())) return 0;
    any = true;
  }
  return any ? 1 : 0;
}

int QryDBCSVer(void) {
  // Double-byte support is a setting of the workstation: OSTRIN_DBCS.
  const char* setting = std::getenv("OSTRIN_DBCS");
  return setting && *setting && std::strcmp(setting, "0") != 0 ? 1 : 0;
}

void DB2SB(const char* text, char* output) {
  if (!output) return;
  // Inside the shifts each double-byte pair made by SB2DB gives back its
  // single-byte character; other pairs and text outside stay as they are.
  std::size_t n = 0;
  bool inside = false;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == kShiftOut || *p == kShiftIn) {
      inside = *p == kShiftOut;
      continue;
    }
    if (inside && *p == kBlankRow && p[1] && p[1] != kShiftIn) ++p;
    output[n++] = *p;
  }
  output[n] = '\0';
}

void SB2DB(const char* text, char* output, int withShifts) {
  if (!output) return;
  std::size_t n = 0;
  if (withShifts) output[n++] = kShiftOut;
  for (const char* p = text ? text : ""; *p; ++p) {
    // Each character becomes a pair: the double-byte blank row and the character.
    output[n++] = kBlankRow;
    output[n++] = *p;
  }
  if (withShifts) output[n++] = kShiftIn;
  output[n] = '\0';
}

int IsAllDBCS(const char* text) {
  if (!text) return 0;
  const std::size_t n = std::strlen(text);
  return n >= 2 && text[0] == kShiftOut && text[n - 1] == kShiftIn &&
         std::memchr(text + 1, kShiftOut, n - 2) == nullptr &&
         std::memchr(text + 1, kShiftIn, n - 2) == nullptr;
}

void PadDBCS(char* text, int length, char pad) {
  if (!text || length < 0) return;
  std::size_t n = std::strlen(text);
  while (n < static_cast<std::size_t>(length)) text[n++] = pad;
  text[n] = '\0';
}

void TruncString(char* text, int length) {
  if (!text || length < 0) return;
  if (std::strlen(text) > static_cast<std::size_t>(length)) text[length] = '\0';
}

void TruncNoShfStr(char* text, int length) {
  if (!text || length < 0) return;
  const std::size_t n = std::strlen(text);
  if (n <= static_cast<std::size_t>(length)) return;
  // Inside a double-byte part the cut keeps the closing shift-in.
  bool open = false;
  for (int i = 0; i < length; ++i) {
    if (text[i] == kShiftOut) open = true;
    if (text[i] == kShiftIn) open = false;
  }
  text[length] = '\0';
  if (open && length > 0) text[length - 1] = kShiftIn;
}

// The designer's default font: its face name (cut to `size` bytes with the
// terminator) and point size; 1 when given.
PLAT_EXPORT int GetDefaultFont(char* name, unsigned long size, unsigned long* points) {
  if (!name || size == 0 || !points) return 0;
  copyCut(name, size, "Sans Serif");
  *points = 9;
  return 1;
}

// The designer's fixed-pitch font, as GetDefaultFont gives its font.
PLAT_EXPORT int GetDefaultFixedFont(char* name, unsigned long size, unsigned long* points) {
  if (!name || size == 0 || !points) return 0;
  copyCut(name, size, "Monospace");
  *points = 9;
  return 1;
}

}  // extern "C"
