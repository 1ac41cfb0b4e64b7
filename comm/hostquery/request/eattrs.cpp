// Emulated extended attributes of PC files, kept in the workbench settings
// profile (one section per file, one key per attribute), and the small
// conversions the requests share.
#include "comm/hostquery/request/eattrs.h"
#include "comm/hostquery/hostquery.h"
#include "comm/hostquery/request/request.h"

#include "base/toolbase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr int kOk = 0, kNoMemory = 8, kBufferSmall = 111, kProfileFailed = 254, kBadName = 385;
constexpr const char* kFileSettings = "File settings";
constexpr uint16_t kFirstCapacity = 1024;
constexpr std::size_t kFullPathMax = 260;

// The section of a file: one for every name of an existing file (its
// canonical path stands for the system's short name), else the name as given.
std::string sectionOf(const char* fileName) {
  std::error_code failed;
  const std::filesystem::path real = std::filesystem::canonical(fileName, failed);
  return failed ? std::string(fileName) : real.string();
}

char* readAttribute(const char* fileName, const char* attribute, uint16_t* length) {
  uint16_t capacity = kFirstCapacity;
  for (int tries = 0; tries < 2; ++tries) {
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[capacity + 1u]);
    if (!buffer) break;
    uint16_t n = capacity;
    const int rc = PellixGetEA(fileName, attribute, nullptr, buffer.get(), &n);
    if (rc == kOk) {
      *length = n;
      return buffer.release();
    }
    if (rc == kBufferSmall) {
      capacity = n;
      continue;
    }
    if (rc == kNoMemory) break;
    char* empty = new (std::nothrow) char[1];
    if (empty) *empty = '\0';
    *length = empty ? 1 : 0;
    return empty;
  }
  *length = 0;
  return nullptr;
}

template <class T>
void writeDecimal(T value, char* buffer, std::size_t end) {
  if (end == 0) return;
  std::size_t at = end - 1;
  buffer[at] = '0';
  for (;;) {
    buffer[at] = static_cast<char>('0' + value % 10);
    value /= 10;
    if (value == 0 || at == 0) break;
    --at;
  }
}

}  // namespace

extern "C" int PellixInvalidFileName(const char* name) {
  if (!name || !*name) return 1;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p)
    if (*p < 0x20 || std::strchr("*?<>\"", *p)) return 1;
  return 0;
}

extern "C" int PellixGetEA(const char* fileName, const char* attribute, void*, char* buffer, uint16_t* length) {
  if (!fileName || !attribute || !buffer || !length) return kNoMemory;
  try {
    const std::string section = sectionOf(fileName);
    MerrowProfile profile(kFileSettings, "ZOLCMERROW.INI", 0);
    if (*length == 0) {
      buffer[0] = '\0';
      *length = 1;
      return kOk;
    }
    std::string value;
    if (profile.containsKeyName(attribute, section.c_str()))
      value = static_cast<std::string>(profile.elementWithKey(attribute, section.c_str()));
    if (value.size() + 1 > *length) {
      *length = static_cast<uint16_t>(std::min<std::size_t>(value.size() + 1, 0xFFFF));
      return kBufferSmall;
    }
    std::memcpy(buffer, value.data(), value.size());
    buffer[value.size()] = '\0';
    *length = static_cast<uint16_t>(value.size() + 1);
    return kOk;
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  } catch (...) {
    return kProfileFailed;
  }
}

extern "C" int PellixSetEAs(const char* fileName, const char* const* names, const void* const* values,
                            const uint16_t* lengths, const uint16_t*) {
  if (!fileName || !names) return kBadName;
  try {
    const std::string section = sectionOf(fileName);
    MerrowProfile profile(kFileSettings, "ZOLCMERROW.INI", 0);
    if (PellixInvalidFileName(section.c_str())) return kBadName;
    for (std::size_t i = 0; names[i]; ++i) {
      const std::string value(static_cast<const char*>(values[i]), lengths[i]);
      profile.addOrReplaceElementWithKey(names[i], IString(value), section.c_str());
    }
    return kOk;
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  } catch (...) {
    return kProfileFailed;
  }
}

int16_t removeLocalFile(const char* fileName) {
  if (!fileName || !*fileName) return QRERC_FILE_NF;
  std::error_code failed;
  const std::filesystem::path full = std::filesystem::absolute(fileName, failed);
  if (failed || full.string().size() > kFullPathMax) return kNoMemory;
  const std::string section = sectionOf(fileName);
  // Only a file is removed: a directory, even an empty one, stays.
  const bool removed = !std::filesystem::is_directory(std::filesystem::symlink_status(full, failed)) &&
                       !failed && std::filesystem::remove(full, failed) && !failed;
  try {
    MerrowProfile(kFileSettings, "ZOLCMERROW.INI", 0).deleteElementWithApplication(section.c_str());
  } catch (...) {
    // A store that cannot be changed keeps the section; the file's removal
    // is the answer all the same.
  }
  return removed ? int16_t{0} : int16_t{QRERC_FILE_NF};
}

char* readTypeAttribute(const char* fileName, uint16_t* length) { return readAttribute(fileName, ".TYPE", length); }
char* readSubjectAttribute(const char* fileName, uint16_t* length) {
  return readAttribute(fileName, ".SUBJECT", length);
}

void formatDecimal(uint16_t value, char* buffer, std::size_t end) { writeDecimal(value, buffer, end); }
void formatDecimal32(uint32_t value, char* buffer, std::size_t end) { writeDecimal(value, buffer, end); }

uint16_t digitsToU16(const char* digits, std::size_t count) {
  uint16_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = static_cast<uint16_t>(value * 10 + (digits[i] - '0'));
  return value;
}

int32_t digitsToInt(const char* digits, std::size_t count) {
  uint32_t value = 0;  // wraps as 32-bit arithmetic does
  for (std::size_t i = 0; i < count; ++i) value = value * 10 + uint32_t(digits[i] - '0');
  return static_cast<int32_t>(value);
}

std::size_t packRuns(const unsigned char* source, unsigned char* target, std::size_t length) {
  std::size_t out = 0;
  for (std::size_t i = 0; i < length;) {
    const unsigned char b = source[i];
    if (b >= 0x80) {
      target[out++] = 0x81;
      target[out++] = b;
      ++i;
      continue;
    }
    std::size_t run = 1;
    while (i + run < length && source[i + run] == b && run < 127) ++run;
    if (run >= 2) {
      target[out++] = static_cast<unsigned char>(0x80 + run);
      target[out++] = b;
    } else {
      target[out++] = b;
    }
    i += run;
  }
  return out;
}

std::size_t unpackRuns(const unsigned char* source, unsigned char* target, std::size_t length,
                       std::size_t capacity) {
  std::size_t out = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char b = source[i];
    std::size_t n = 1;
    unsigned char value = b;
    if (b >= 0x80) {
      if (i + 1 >= length) break;  // a count without its byte ends the data
      n = b - 0x80u;
      value = source[++i];
    }
    if (out < capacity) std::memset(target + out, value, std::min(n, capacity - out));
    out += n;
  }
  return out;
}

std::size_t trimTrailingZeros(const unsigned char* bytes, std::size_t length) {
  while (length > 1 && bytes[length - 1] == 0) --length;
  return length;
}

int markCacheVersion(const char* entryFile, const char* who) {
  const char* const names[] = {kCacheVersionAttribute, nullptr};
  const void* const values[] = {kCacheVersion};
  const uint16_t lengths[] = {static_cast<uint16_t>(std::strlen(kCacheVersion) + 1)};
  const uint16_t types[] = {0xFFFD};
  const int rc = PellixSetEAs(entryFile, names, values, lengths, types);
  if (rc != 0) {
    char line[400];
    std::snprintf(line, sizeof line, "%s LSF PELLIXSETEAS RC = %X TO %s.", who, unsigned(rc), entryFile);
    hq::logError(line);
  }
  return rc;
}
