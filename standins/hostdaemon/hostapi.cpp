/*
 * Runs host programs by remote call on the server the calling thread has selected, so SetServer
 * has to come first on that same thread. Each wrapper turns its numbers big-endian and its texts
 * into CCSID 37, and call() packs them into one area, sends it and copies the returned pieces out.
 * The wrappers then turn the error code and known text fields back into workstation form. RmtList
 * builds on this for the current library, but takes the server list from the local table.
 */
#include "comm/hostquery/hostapi.h"

#include "comm/recordlink/recordlink.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Kept per thread, so threads can work with different servers at once; a new thread starts with an
// empty name.
thread_local std::string currentServer;

// kPassed marks a parameter with bytes to send. The error code also goes as kPassed although its
// bytes are read back after the call; kReturned is for pure output.
constexpr uint16_t kPassed = 3;
constexpr uint16_t kReturned = 2;
// The whole structure is copied in both directions, so a caller's error code must be 116 bytes
// long whatever its first word says.
constexpr std::size_t kErrorCodeSize = 116;
constexpr int kHostCcsid = 37;
constexpr int kExceptionRaised = 1;
// Text fields of the receivers that callers read (USRI0300, OBJD0300).
constexpr std::size_t kCurrentLibraryAt = 138;
constexpr std::size_t kSystemLevelAt = 390, kLicensedProgramAt = 424, kPtfAt = 440;

// Borrows its data: the pointer must stay valid, with `length` readable bytes, until call() has
// copied it. The wrappers therefore keep converted texts in named locals.
struct Parameter {
  const void* data;  // null: nothing to pass (output only)
  std::size_t length;
  uint16_t usage;
};

void putBig32(unsigned char* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}
uint32_t getBig32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// A text field in host form, blank-padded to `length`.
std::string hostText(const char* text, std::size_t length) {
  std::string field(length, ' ');
  // Text longer than the field is cut, and strnlen reads no further than the field, so a
  // full-width text needs no terminator. "*PGM" in a field of 10 becomes four characters and six
  // blanks.
  if (text) field.replace(0, std::min(length, strnlen(text, length)), text, std::min(length, strnlen(text, length)));
  HVNR_Convert_BPString_To_Ccsid(field.data(), static_cast<int>(length), kHostCcsid);
  return field;
}

// Calls "*LIBL/<program>" with the parameters one behind the other and
// copies the returned ones to `outputs` (null: not wanted).
int call(const char* program, const std::vector<Parameter>& parameters, const std::vector<void*>& outputs) {
  // The list holds the area's size and the parameter count, then offset, length and usage for each
  // parameter. For QUSDLTUS that is 136, 2, then 0, 20, 3 and 20, 116, 3. Entries are 16 bits
  // wide, so all parameters together must stay within 65535 bytes.
  std::vector<uint16_t> list{0, static_cast<uint16_t>(parameters.size())};
  std::vector<unsigned char> area;
  for (const Parameter& p : parameters) {
    list.push_back(static_cast<uint16_t>(area.size()));
    list.push_back(static_cast<uint16_t>(p.length));
    list.push_back(p.usage);
    const std::size_t at = area.size();
    // Grown before the copy because resizing may move the area; output-only parameters stay zero.
    area.resize(at + p.length, 0);
    if (p.data) std::memcpy(area.data() + at, p.data, p.length);
  }
  list[0] = static_cast<uint16_t>(area.size());
  unsigned char messages[512] = {};
  messages[0] = 140;
  const std::string name = std::string("*LIBL/") + program;
  const int rc = HVNC_Run_Server_Pgm(name.c_str(), currentServer.c_str(), list.data(), area.data(), messages);
  // A failed call leaves every output untouched.
  if (rc != 0) return rc;
  std::size_t at = 0;
  for (std::size_t k = 0; k < parameters.size(); ++k) {
    // `outputs` runs parallel to `parameters` and needs an entry for each; a wanted output must
    // have room for the parameter's full length.
    if (outputs[k]) std::memcpy(outputs[k], area.data() + at, parameters[k].length);
    at += parameters[k].length;
  }
  return 0;
}

// The error code as the host takes it: bytes provided big-endian.
std::vector<unsigned char> hostErrorCode(const void* errorCode) {
  // Without a caller's structure the host receives 116 zero bytes, hence zero bytes provided.
  std::vector<unsigned char> e(kErrorCodeSize, 0);
  if (errorCode) {
    std::memcpy(e.data(), errorCode, kErrorCodeSize);
    uint32_t provided = 0;
    std::memcpy(&provided, e.data(), 4);
    putBig32(e.data(), provided);
  }
  return e;
}

// The host's error code back in the caller's structure: numbers in the
// workstation's order, the exception id in its code page.
void returnErrorCode(const std::vector<unsigned char>& e, void* errorCode) {
  if (!errorCode) return;
  auto* out = static_cast<unsigned char*>(errorCode);
  std::memcpy(out, e.data(), kErrorCodeSize);
  const uint32_t provided = getBig32(e.data()), available = getBig32(e.data() + 4);
  std::memcpy(out, &provided, 4);
  std::memcpy(out + 4, &available, 4);
  // The exception id at bytes 8 to 14 is converted only when the host reported one.
  if (available > 0) HVNR_Convert_BPString_From_Ccsid(reinterpret_cast<char*>(out + 8), 7, kHostCcsid);
}

// The object name fills the first ten characters and the library the next ten. The caller must
// align them, since nothing is split here; null gives 20 blanks.
std::string hostName(const char* qualifiedName) {
  // A library part may end early: the name is blank-padded to 20.
  std::string name(20, ' ');
  if (qualifiedName) name.replace(0, strnlen(qualifiedName, 20), qualifiedName, strnlen(qualifiedName, 20));
  HVNR_Convert_BPString_To_Ccsid(name.data(), 20, kHostCcsid);
  return name;
}

// Tests the host-form copy, so it works before or after returnErrorCode and also when the caller
// passed no error code.
bool raised(const std::vector<unsigned char>& hostErrorCode) { return getBig32(hostErrorCode.data() + 4) != 0; }

// Text fields of a receiver back from the host code page: offset, length.
void textsFromHost(void* receiver, uint32_t length, std::initializer_list<std::pair<std::size_t, int>> fields) {
  auto* r = static_cast<char*>(receiver);
  // A field that does not fit wholly in the receiver is left alone. With QUSROBJD and length 440,
  // the field at 424 (7 bytes) is converted and the one at 440 is not.
  for (const auto& [at, size] : fields)
    if (at + std::size_t(size) <= length) HVNR_Convert_BPString_From_Ccsid(r + at, size, kHostCcsid);
}

}  // namespace

extern "C" int SetServer(const char* location) {
  currentServer = location ? location : "";
  return 0;
}

// The pointer is into the thread's own string and holds only until that thread's next SetServer.
extern "C" const char* CurrentServer() { return currentServer.c_str(); }

extern "C" int RmtList(const char* selection, void*, const char* kind, const char* protocol, void*, void* buffer, void*,
                       void*, void*, void*, void*, void*, void*, void*) {
  if (!buffer) return 0;
  auto* out = static_cast<unsigned char*>(buffer);
  uint32_t size = 0;
  // The buffer's first word gives its total size in native order. The text goes behind a 32-byte
  // head, so at least 33 bytes are needed for the terminator alone.
  std::memcpy(&size, out, 4);
  if (size <= 32) return 0;
  // The current library of the user's job ("*CURLIB" of kind "*LIB"), from
  // the user profile's information.
  if (selection && kind && std::strncmp(selection, "*CURLIB", 7) == 0 && std::strncmp(kind, "*LIB", 4) == 0) {
    // Just long enough for the library field: 138 + 10 = 148 bytes.
    std::vector<unsigned char> receiver(kCurrentLibraryAt + 10, 0), errorCode(kErrorCodeSize, 0);
    const uint32_t provided = kErrorCodeSize;
    std::memcpy(errorCode.data(), &provided, 4);
    // Stays empty when the query fails; the caller then gets an empty text and still 0.
    std::string library;
    if (QSYRUSRI(receiver.data(), static_cast<uint32_t>(receiver.size()), "USRI0300", "*CURRENT  ",
                 errorCode.data()) == 0)
      library.assign(reinterpret_cast<const char*>(receiver.data()) + kCurrentLibraryAt, 10);
    // One byte is kept for the terminator: size 43 takes all ten characters, size 40 only seven.
    const std::size_t n = std::min<std::size_t>(library.size(), size - 32 - 1);
    std::memcpy(out + 32, library.data(), n);
    out[32 + n] = 0;
    return 0;
  }
  // Only TCP/IP servers are in the table here; no server is reached over SNA.
  std::string names;
  if (protocol && std::strncmp(protocol, "*TCP", 4) == 0) names = HVNC_Get_TCP_Server_List();
  const std::size_t n = std::min<std::size_t>(names.size(), size - 32 - 1);
  std::memcpy(out + 32, names.data(), n);
  out[32 + n] = 0;
  return 0;
}

// Returns the call's own code when the call failed, 1 when the host raised an exception, otherwise
// 0. After a failed call neither the receiver nor the error code has been written.
extern "C" int QSYRUSRI(void* receiver, uint32_t length, const char* format, const char* profile,
                        void* errorCode) {
  std::vector<unsigned char> e = hostErrorCode(errorCode);
  unsigned char l[4];
  putBig32(l, length);
  const std::string f = hostText(format, 8), p = hostText(profile, 10);
  const int rc = call("QSYRUSRI",
                      {{nullptr, length, kReturned}, {l, 4, kPassed}, {f.data(), 8, kPassed},
                       {p.data(), 10, kPassed}, {e.data(), kErrorCodeSize, kPassed}},
                      {receiver, nullptr, nullptr, nullptr, e.data()});
  if (rc != 0) return rc;
  returnErrorCode(e, errorCode);
  textsFromHost(receiver, length, {{kCurrentLibraryAt, 10}});
  return raised(e) ? kExceptionRaised : 0;
}

// Unlike QSYRUSRI, a host exception does not show in the result, only in `errorCode`. The buffer
// needs `count` bytes and receives them as the host sent them, without code page conversion.
extern "C" int QUSRTVUS(const char* qualifiedName, uint32_t start, uint32_t count, void* buffer,
                        void* errorCode) {
  std::vector<unsigned char> e = hostErrorCode(errorCode);
  unsigned char s[4], c[4];
  putBig32(s, start);
  putBig32(c, count);
  const std::string name = hostName(qualifiedName);
  const int rc = call("QUSRTVUS",
                      {{name.data(), 20, kPassed}, {s, 4, kPassed}, {c, 4, kPassed}, {nullptr, count, kReturned},
                       {e.data(), kErrorCodeSize, kPassed}},
                      {nullptr, nullptr, nullptr, buffer, e.data()});
  if (rc == 0) returnErrorCode(e, errorCode);
  return rc;
}

// Reports failures and exceptions the same way as QSYRUSRI.
extern "C" int QUSROBJD(void* receiver, uint32_t length, const char* format, const char* qualifiedName,
                        const char* objectType, void* errorCode) {
  std::vector<unsigned char> e = hostErrorCode(errorCode);
  unsigned char l[4];
  putBig32(l, length);
  const std::string f = hostText(format, 8), t = hostText(objectType, 10);
  const std::string name = hostName(qualifiedName);
  const int rc = call("QUSROBJD",
                      {{nullptr, length, kReturned}, {l, 4, kPassed}, {f.data(), 8, kPassed},
                       {name.data(), 20, kPassed}, {t.data(), 10, kPassed}, {e.data(), kErrorCodeSize, kPassed}},
                      {receiver, nullptr, nullptr, nullptr, nullptr, e.data()});
  if (rc != 0) return rc;
  returnErrorCode(e, errorCode);
  textsFromHost(receiver, length, {{kSystemLevelAt, 9}, {kLicensedProgramAt, 7}, {kPtfAt, 10}});
  return raised(e) ? kExceptionRaised : 0;
}

// As with QUSRTVUS, 0 means only that the call went through; an exception shows in `errorCode`.
extern "C" int QUSDLTUS(const char* qualifiedName, void* errorCode) {
  std::vector<unsigned char> e = hostErrorCode(errorCode);
  const std::string name = hostName(qualifiedName);
  const int rc = call("QUSDLTUS", {{name.data(), 20, kPassed}, {e.data(), kErrorCodeSize, kPassed}}, {nullptr, e.data()});
  if (rc == 0) returnErrorCode(e, errorCode);
  return rc;
}

extern "C" int AddProdLibraryList(const char*, int, void*, int) { return 0; }

extern "C" int ViziBeep(int, int) { return 0; }

// Fills `list` with names of ten characters each, blank-padded and without separators. It is
// replaced only when the call succeeds.
extern "C" int QNYLLIBL(const char* qualifiedSpace, const char* format, const char* qualifiedName,
                        const char* objectType, const char* attribute, std::string* list) {
  constexpr std::size_t kListSize = 20000;
  const std::string space = hostName(qualifiedSpace), name = hostName(qualifiedName);
  const std::string f = hostText(format, 8), t = hostText(objectType, 10), a = hostText(attribute, 10);
  std::vector<unsigned char> out(kListSize, 0), e(kErrorCodeSize, 0);
  const int rc = call("QNYLLIBL",
                      {{space.data(), 20, kPassed}, {f.data(), 8, kPassed}, {name.data(), 20, kPassed},
                       {t.data(), 10, kPassed}, {a.data(), 10, kPassed}, {nullptr, kListSize, kReturned},
                       {e.data(), kErrorCodeSize, kPassed}},
                      {nullptr, nullptr, nullptr, nullptr, nullptr, out.data(), nullptr});
  if (rc != 0) return rc;
  // The reply starts with a big-endian count, followed by the names. The count is capped at what
  // the buffer can hold, (20000 - 4) / 10 = 1999, so a larger one cannot read past its end.
  const std::size_t count = std::min<std::size_t>(getBig32(out.data()), (kListSize - 4) / 10);
  std::string names(reinterpret_cast<const char*>(out.data()) + 4, count * 10);
  HVNR_Convert_BPString_From_Ccsid(names.data(), static_cast<int>(names.size()), kHostCcsid);
  if (list) *list = names;
  return 0;
}
