// The conversion and byte-order exports: texts between the workstation and
// host CCSIDs, zoned and packed decimal forms, and byte orders.
#include "comm/recordlink/recordlink.h"

#include "comm/recordlink/link/converter.h"
#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/messagetext.h"
#include "comm/recordlink/link/rcmapper.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int kRcOk = 0;
constexpr int kRcUnexpected = 3;
constexpr int kRcInvalidSign = 9;
constexpr int kRcPureDbcsLength = 11;
constexpr int kRcTranslationFailure = 18;

// Blanks of the two code pages (EBCDIC 0x40, ASCII 0x20) and the shift characters that enclose
// double-byte text in mixed EBCDIC strings.
constexpr char kHostBlank = 0x40;
constexpr char kWorkstationBlank = 0x20;
constexpr char kShiftOut = 0x0E;
constexpr char kShiftIn = 0x0F;

// Runs an export: conversion failures and the sign failure become their
// codes, other failures are logged and give 3.
template <class Body>
int guarded(const char* signature, Body body) {
  try {
    return body();
  } catch (const DdmUnsupportedCcsid&) {
    return kRoutineRcUnsupportedCcsid;
  } catch (const DdmTranslationFailure&) {
    return kRcTranslationFailure;
  } catch (const DdmInvalidSignZone&) {
    return kRcInvalidSign;
  } catch (const IException& e) {
    DdmGlobal::errorLog().logException(e);
    return kRcUnexpected;
  } catch (...) {
    DdmGlobal::errorLog().logUnknownException(signature);
    return kRcUnexpected;
  }
}

// Copies text over a field of `length` bytes as strncpy does: a NUL inside
// the text ends it and the rest of the field is NUL bytes.
void copyField(char* field, const std::string& text, int length) {
  // The copy also stops at the field's end. "AB" in a field of 6 gives two characters and four NUL
  // bytes. The length must not be negative, since it is cast to an unsigned size.
  const std::size_t n = std::min(std::strlen(text.c_str()), static_cast<std::size_t>(length));
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, static_cast<std::size_t>(length) - n);
}

// Converts a blank-padded field in place. The text ends at the first NUL or at the field's length,
// and the result is padded with blanks of the target code page, so "AB" followed by NULs in a
// field of 5 ends as two characters and three blanks. On a failure the field keeps its old bytes.
int convertPaddedField(char* field, int length, U2 ccsid, bool toHost) {
  if (!field || length <= 0) return kRcOk;
  const char pad = toHost ? kHostBlank : kWorkstationBlank;
  const std::size_t n = strnlen(field, static_cast<std::size_t>(length));
  // A field that starts with NUL is left as it is and is not filled with blanks.
  if (n == 0) return kRcOk;
  std::string text(field, n);
  DdmCodePageConverter& converter = DdmGlobal::converter();
  toHost ? converter.toHost(text, ccsid) : converter.fromHost(text, ccsid);
  const auto size = static_cast<std::size_t>(length);
  // Conversion can lengthen the text, for example by shift characters. Trailing blanks are given
  // up first: in a field of 10, a result of 12 bytes with 3 trailing blanks shrinks to 9 and is
  // padded back to 10, while 11 bytes without trailing blanks do not fit.
  if (text.size() > size) {
    const std::size_t kept = text.find_last_not_of(pad);
    text.erase(kept == std::string::npos ? 0 : kept + 1);
    if (text.size() > size) return kRoutineRcDoesNotFit;
  }
  text.resize(size, pad);
  copyField(field, text, length);
  return kRcOk;
}

// Converts a NUL-terminated string in place. bufferSize is the whole buffer including the
// terminator, so a result of 5 bytes needs at least 6.
int convertString(char* text, int bufferSize, U2 ccsid, bool toHost) {
  if (!text) return kRcOk;
  std::string s(text);
  DdmCodePageConverter& converter = DdmGlobal::converter();
  toHost ? converter.toHost(s, ccsid) : converter.fromHost(s, ccsid);
  // The sign is tested before the cast, because a negative size would turn into a huge unsigned
  // one. The buffer is still unchanged when this returns.
  if (bufferSize < 0 || s.size() + 1 > static_cast<std::size_t>(bufferSize)) return kRoutineRcDoesNotFit;
  std::memcpy(text, s.c_str(), s.size() + 1);
  return kRcOk;
}

// Copies `size` bytes in reverse order; in and out may be the same.
int swapBytes(const void* in, void* out, std::size_t size) {
  // The local copy holds 8 bytes, so size must not exceed 8. Going through it also lets in and out
  // be unaligned.
  unsigned char bytes[8];
  std::memcpy(bytes, in, size);
  std::reverse(bytes, bytes + size);
  std::memcpy(out, bytes, size);
  return 0;
}

}  // namespace

extern "C" {

int HVNR_Convert_BPString_To_Ccsid(char* field, int length, U2 ccsid) {
  return guarded("HVNR_Convert_BPString_To_Ccsid(char*,int,U2)",
                 [&] { return convertPaddedField(field, length, ccsid, true); });
}

int HVNR_Convert_BPString_From_Ccsid(char* field, int length, U2 ccsid) {
  return guarded("HVNR_Convert_BPString_From_Ccsid(char*,int,U2)",
                 [&] { return convertPaddedField(field, length, ccsid, false); });
}

int HVNR_Convert_String_To_Ccsid(char* text, int bufferSize, U2 ccsid) {
  return guarded("HVNR_Convert_String_To_Ccsid(char*,int,U2)",
                 [&] { return convertString(text, bufferSize, ccsid, true); });
}

int HVNR_Convert_String_From_Ccsid(char* text, int bufferSize, U2 ccsid) {
  return guarded("HVNR_Convert_String_From_Ccsid(char*,int,U2)",
                 [&] { return convertString(text, bufferSize, ccsid, false); });
}

int HVNR_Convert_String_From_Ccsid_To_Ccsid(char* text, int bufferSize, int* length, U2 fromCcsid, U2 toCcsid) {
  return guarded("HVNR_Convert_String_From_Ccsid_To_Ccsid(char*,int,int*,U2,U2)", [&] {
    if (!text) return kRcOk;
    std::string s(text);
    DdmGlobal::converter().convertCcsids(s, fromCcsid, toCcsid);
    // The converted length is stored before the size check, so a caller whose buffer was too small
    // learns how long the text is. The terminator is not counted.
    if (length) *length = static_cast<int>(s.size());
    if (bufferSize < 0 || s.size() + 1 > static_cast<std::size_t>(bufferSize)) return kRoutineRcDoesNotFit;
    std::memcpy(text, s.data(), s.size());
    return kRcOk;
  });
}

// Pure double-byte fields hold no shift characters, but the converter produces mixed text with
// them. A field of 4 bytes must come back as 6, shift-out, 4 bytes and shift-in, and the middle 4
// go into the field. Any other size means that the field was not purely double-byte, and gives 11
// with the field unchanged.
int HVNR_Ascii_Pure_DBCS_To_Ebcdic_Ccsid(char* field, int length, U2 ccsid) {
  return guarded("HVNR_Ascii_Pure_DBCS_To_Ebcdic_Ccsid(char*,int,U2)", [&] {
    if (!field || length < 0) return kRcOk;
    std::string s(field, static_cast<std::size_t>(length));
    DdmGlobal::converter().toHost(s, ccsid);
    if (s.size() == static_cast<std::size_t>(length) + 2 && s.front() == kShiftOut && s.back() == kShiftIn) {
      copyField(field, s.substr(1, static_cast<std::size_t>(length)), length);
      return kRcOk;
    }
    if (length == 0 && s.empty()) return kRcOk;
    reportError(recordMessage(kMsgPureDbcsToHost));
    return kRcPureDbcsLength;
  });
}

int HVNR_Ascii_Pure_DBCS_From_Ebcdic_Ccsid(char* field, int length, U2 ccsid) {
  return guarded("HVNR_Ascii_Pure_DBCS_From_Ebcdic_Ccsid(char*,int,U2)", [&] {
    if (!field || length < 0) return kRcOk;
    // The shift characters are put around the bytes so that the converter reads them as
    // double-byte text. The result must have the original length again, otherwise the field stays
    // as it was.
    std::string s = kShiftOut + std::string(field, static_cast<std::size_t>(length)) + kShiftIn;
    DdmGlobal::converter().fromHost(s, ccsid);
    if (s.size() == static_cast<std::size_t>(length)) {
      copyField(field, s, length);
      return kRcOk;
    }
    reportError(recordMessage(kMsgPureDbcsFromHost));
    return kRcPureDbcsLength;
  });
}

int HVNR_Get_Workstation_Ccsid(U2* ccsid) {
  return guarded("HVNR_Get_Workstation_Ccsid(U2*)", [&] {
    if (ccsid) *ccsid = DdmGlobal::converter().workstationCcsid();
    return kRcOk;
  });
}

int HVNR_To_Zoned_Ascii(unsigned char* field, int length) {
  return guarded("HVNR_To_Zoned_Ascii(unsigned char*,int)", [&] {
    // The length is tested before the cast to U4, where a negative value would become a very large
    // one. The three exports that follow keep the same rule, and a null field or no length is a
    // successful no-op.
    if (field && length > 0) DdmCodePageConverter::zonedToWorkstation(field, static_cast<U4>(length));
    return kRcOk;
  });
}

int HVNR_To_Zoned_Ebcdic(unsigned char* field, int length) {
  return guarded("HVNR_To_Zoned_Ebcdic(unsigned char*,int)", [&] {
    if (field && length > 0) DdmCodePageConverter::zonedToHost(field, static_cast<U4>(length));
    return kRcOk;
  });
}

int HVNR_To_Packed_Ascii(unsigned char* field, int length) {
  return guarded("HVNR_To_Packed_Ascii(unsigned char*,int)", [&] {
    if (field && length > 0) DdmCodePageConverter::packedSignToWorkstation(field, static_cast<U4>(length));
    return kRcOk;
  });
}

int HVNR_To_Packed_Ebcdic(unsigned char* field, int length) {
  return guarded("HVNR_To_Packed_Ebcdic(unsigned char*,int)", [&] {
    if (field && length > 0) DdmCodePageConverter::packedSignToHost(field, static_cast<U4>(length));
    return kRcOk;
  });
}

// 0x1234 becomes 0x3412. The shifts work on int, and the cast back to U2 drops the bits above 16.
U2 HVNR_Swap_U2_Bytes(U2 value) { return static_cast<U2>((value >> 8) | (value << 8)); }

// The swapped value is read as signed again before it is widened: 0x0080 becomes 0x8000 and is
// returned as -32768.
int HVNR_Swap_S2_Bytes(short value) {
  return static_cast<short>(HVNR_Swap_U2_Bytes(static_cast<U2>(value)));
}

U4 HVNR_Swap_U4_Bytes(U4 value) { return __builtin_bswap32(value); }

int HVNR_Swap_S4_Bytes(int value) { return static_cast<int>(__builtin_bswap32(static_cast<U4>(value))); }

// The floating-point swaps work on raw bytes through pointers, because a swapped pattern need not
// be a meaningful number and should not pass through a float variable. If either pointer is null
// nothing is written.
int HVNR_Swap_Float4_Bytes(const void* in, void* out) { return in && out ? swapBytes(in, out, 4) : 0; }
int HVNR_Swap_Float8_Bytes(const void* in, void* out) { return in && out ? swapBytes(in, out, 8) : 0; }

}  // extern "C"
