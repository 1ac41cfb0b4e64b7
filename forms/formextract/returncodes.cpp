// Return codes of the extraction and the small host services the library
// and its callers share: the host alias of a design and the object check.
#include "forms/formextract/formextract.h"
#include "forms/formextract/hostextract.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/toolbase.h"
#include "comm/hostquery/hostquery.h"
#include "platform/win/library.h"

namespace {

constexpr unsigned long kMsgUnmappedHostCode = 111;

// Copies at most size - 1 characters of `text` and a terminator.
void copyBounded(char* to, unsigned size, const std::string& text) {
  if (!to || size == 0) return;
  const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
  std::memcpy(to, text.data(), n);
  to[n] = '\0';
}

std::string trimmed(const char* text, std::size_t most) {
  std::string s(text, strnlen(text, most));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The workbench's default alias, from the designer globals library.
std::string defaultAlias() {
  try {
    plat::Library globals("formglobals");
    auto get = globals.proc<void (*)(char*)>("GetDefaultAlias");
    if (!get) return {};
    char alias[256] = {};
    get(alias);
    return std::string(alias, strnlen(alias, sizeof alias - 1));
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

void logExtractMessage(unsigned long message, const std::string& insert, const char* sourceFile, int line) {
  ExcInfo logged(message, IString(insert.c_str()), IString(), IString(), IString(), sourceFile, line,
                 IException::recoverable);
  logged.handle(MsgInfo::resourceLibrary, kUtilityMessages, kUtilityPrefix, 0, MsgInfo::styleTrace, nullptr, IString(),
                0, kExtractLogFile);
}

extern "C" {

EXTRC MapRetCode(int16_t code) {
  switch (code) {
    case QRERC_OK: return 0;
    case QRERC_RESERVED_SERVER: case QRERC_CACHE_BADENV: case QRERC_CACHE_NOTHERE:
    case QRERC_CACHE_IOERROR: case QRERC_CACHE_ERROR: case QRERC_UNKNOWN_SERVER: case QRERC_INACT:
      return 1;
    case QRERC_MEMORY_STORAGE: return 2;
    // A server that could not be talked to is a host failure, never an
    // answer about the object asked for.
    case QRERC_BUSY:
      lastHostFailure() = code;
      return EXTRC_HOST_BUSY;
    case QRERC_COMM_ERR: case QRERC_SYS_ERR: case QRERC_LOST: case QRERC_DAEMON_GONE: case QRERC_PROG_ERR:
      lastHostFailure() = code;
      return EXTRC_HOST_FAILED;
    case QRERC_EOF:  // no answer at all: the conversation ended under the request
      lastHostFailure() = QRERC_COMM_ERR;
      return EXTRC_HOST_FAILED;
    case QRERC_FILE_NF: return 5;
    case QRERC_OBJ_NF: return 6;
    case QRERC_LIB_NF: return 7;
    case QRERC_RECORD_NF: return 8;
    case QRERC_FIELD_NF: return 9;
    case QRERC_FILE_LOCKED: return 10;
    case QRERC_OBJ_LOCKED: return 11;
    case QRERC_LIB_LOCKED: return 12;
    case QRERC_FILE_AUTH: return 13;
    case QRERC_OBJ_AUTH: return 14;
    case QRERC_LIB_AUTH: return 15;
    case QRERC_OBJ_DAMAGED: return 16;
    case QRERC_LIB_DAMAGED: return 17;
    case QRERC_FILE_TYPE: return 18;
    case QRERC_EDIT_NF: return 20;
    case QRERC_EDIT_LONG: return 21;
    case QRERC_EDIT_SHORT: return 22;
    case QRERC_INVALID_SYM: return 23;
    case QRERC_MSG_NF: return 24;
    case QRERC_MBR_NF: return 59;
    case QRERC_MBR_LOCKED: case QRERC_FILE_READONLY: return 60;
    case QRERC_CCSID_NF: return 62;
    case QRERC_SOFT_XLATE_ERR: return 63;
    case QRERC_SUBSTITUTE_CHAR: return 64;
    case QRERC_HARD_XLATE_ERR: return 65;
    case QRERC_DEBUG_MODE: return 66;
    case QRERC_FILE_STORAGE: return 80;
    case QRERC_FILE_BASEDON: return 83;
    default: {
      logExtractMessage(kMsgUnmappedHostCode, std::to_string(code), __FILE__, __LINE__);
      // Never read as a success or a warning.
      const auto folded = static_cast<EXTRC>((code + 200) & 0xFF);
      return IsSoftError(folded) ? EXTRC{EXTRC_UNMAPPED_HOST_CODE} : folded;
    }
  }
}

int IsSoftError(EXTRC code) {
  return code == 0 || code == 8 || code == 9 || code == 63 || code == 64;
}


int GetTargetAlias(ND_File* file, char* alias, unsigned size) {
  std::string found;
  if (file) found.assign(file->hostInfo.alias, strnlen(file->hostInfo.alias, sizeof file->hostInfo.alias));
  if (found.empty()) found = defaultAlias();
  copyBounded(alias, size, found);
  return found.empty() ? 0 : 1;
}

EXTRC ChkCendrixObj(const char* alias, char* library, unsigned librarySize, const char* object,
                    const char* objectType, char kind, char* attributeOut, unsigned attributeSize,
                    unsigned short* flagsOut, short* valueOut) {
  std::string server = alias ? alias : "";
  if (server.empty() && !GetTargetAlias(nullptr, nullptr, 0)) return EXTRC_NO_HOST;
  if (server.empty()) server = defaultAlias();
  const std::string type = objectType ? objectType : "";

  // Check mode, check code, specification form.
  uint16_t check[4] = {1, 1, 2, 0};
  switch (kind) {
    case 'C': check[1] = 5; check[0] = 5; break;
    case 'D': check[1] = 4; break;
    case 'E': check[1] = 12; check[0] = 5; break;
    case 'M': check[1] = 3; break;
    case 'U': check[1] = 2; break;
    case 'Z': check[1] = 3; check[0] = 10; break;
    default: break;
  }
  std::string lib = library ? std::string(library, strnlen(library, 10)) : std::string();
  if (lib.empty()) lib = "*LIBL";
  std::string spec = lib;
  if (type == "*LIB") {
    check[0] = check[1];
    check[2] = 1;
  } else {
    spec += "/" + std::string(object ? object : "");
    if (kind == 'D' || kind == 'Z') check[2] |= 0x0100;
  }
  if (!type.empty() && type[0] == '*') {
    spec += " OBJTYPE(" + type + ")";
  } else {
    spec += "(" + type + ")";
    check[2] = static_cast<uint16_t>((check[2] & 0xFF00) | 3);
  }

  unsigned char answer[sizeof(CHKOUT)] = {};
  HostExtraction& through = currentHostExtraction();
  int16_t rc = through.objectCheck(server.c_str(), spec.c_str(), check, answer);
  if (rc == QRERC_COMM_ERR) rc = through.objectCheck(server.c_str(), spec.c_str(), check, answer);
  EXTRC result = rc ? MapRetCode(rc) : EXTRC{EXTRC_OK};
  if (result == 5) result = 6;
  if (result == 10) result = 11;
  if (result == 13) result = 14;
  const bool soft = result == 0 || result == 63 || result == 64;

  CHKOUT out;
  std::memcpy(&out, answer, sizeof out);
  if (valueOut) std::memcpy(valueOut, answer + 180, sizeof *valueOut);
  const std::string foundLibrary = trimmed(out.names[0], sizeof out.names[0]);
  if (library && soft && !foundLibrary.empty() && library[0] == '*') copyBounded(library, librarySize, foundLibrary);
  if (attributeOut && attributeSize) {
    attributeOut[0] = '\0';
    if (soft && (type.empty() || type[0] != '*' || type == "*FILE"))
      copyBounded(attributeOut, attributeSize, std::string(reinterpret_cast<const char*>(answer + 37), 10));
  }
  if (flagsOut) {
    *flagsOut = 0;
    if (answer[3] & 0x10) *flagsOut |= 2;
    const unsigned char f = answer[183];
    if (f & 0x20) *flagsOut |= 1;
    if (f & 0x80) *flagsOut |= 8;
    if (f & 0x10) *flagsOut |= 0x10;
    if (f & 0x40) *flagsOut |= 0x20;
  }
  return result;
}

EXTRC ChkObj(ND_File* file, char* library, unsigned librarySize, const char* object, const char* objectType,
             char kind, char* attributeOut, unsigned attributeSize, unsigned short* flagsOut) {
  char alias[sizeof file->hostInfo.alias + 1] = {};
  if (!GetTargetAlias(file, alias, sizeof alias)) return EXTRC_NO_HOST;
  return ChkCendrixObj(alias, library, librarySize, object, objectType, kind, attributeOut, attributeSize,
                       flagsOut, nullptr);
}

}  // extern "C"
