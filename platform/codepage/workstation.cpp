// UTF-8 files of the workstation and the ANSI code page (1252) in which the
// tool set holds text, with double-byte runs between shift characters.
#include <cstdint>
#include <cstring>
#include <optional>

#include <unicode/utf8.h>

#include "platform/codepage/codepage.h"

namespace codepage {
namespace {

// The characters of bytes 0x80-0x9F of the ANSI page (0: the byte is unused).
constexpr char16_t kAnsiHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The ANSI byte of a character, if the page has it.
std::optional<unsigned char> ansiByte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (unsigned i = 0; i < 32; ++i)
    if (kAnsiHigh[i] != 0 && kAnsiHigh[i] == c) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

char32_t ansiChar(unsigned char b) {
  if (b < 0x80 || b >= 0xA0) return b;
  return kAnsiHigh[b - 0x80] ? kAnsiHigh[b - 0x80] : b;
}

void appendUtf8(std::string& out, char32_t c) {
  char bytes[U8_MAX_LENGTH];
  std::int32_t length = 0;
  U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(c));
  out.append(bytes, static_cast<std::size_t>(length));
}

// The characters of strict UTF-8 (no overlong forms, no surrogates); none
// when the text is not UTF-8.
std::optional<std::u32string> decodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  for (std::int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) return std::nullopt;
    out += static_cast<char32_t>(c);
  }
  return out;
}

bool isAscii(std::string_view text) {
  // Eight bytes at a time: every source and listing line passes here.
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    if (word & kHighBits) return false;
  }
  for (; i < text.size(); ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  return true;
}

// The double-byte form of a character: its two bytes in the double-byte
// page, or none when the page lacks it as a double-byte character.
std::optional<std::string> doubleBytes(char32_t c) {
  static const Converter* toDouble = [] () -> const Converter* {
    try {
      return new Converter(1208, kDoubleByteCcsid);
    } catch (...) {
      return nullptr;
    }
  }();
  if (!toDouble) return std::nullopt;
  std::string utf8;
  appendUtf8(utf8, c);
  std::string bytes;
  try {
    bytes = toDouble->convert(utf8);
  } catch (...) {
    return std::nullopt;
  }
  // A substitution (0xFCFC in the double-byte page, 0x7F or 0x1A single) is
  // no conversion.
  if (bytes.size() != 2 || bytes == "\xFC\xFC") return std::nullopt;
  return bytes;
}

}  // namespace

WorkstationLine utf8ToWorkstation(std::string_view line, bool doubleByte, char shiftOut,
                                  char shiftIn, char substitute) {
  WorkstationLine result;
  if (isAscii(line)) {
    result.text.assign(line);
    return result;
  }
  const std::optional<std::u32string> chars = decodeUtf8(line);
  if (!chars) {
    result.text.assign(line);
    return result;
  }
  std::string& out = result.text;
  out.reserve(line.size());
  bool shifted = false;
  int column = 0;
  for (char32_t c : *chars) {
    ++column;
    if (const auto b = ansiByte(c)) {
      if (shifted) out += shiftIn, shifted = false;
      out += static_cast<char>(*b);
      continue;
    }
    if (doubleByte) {
      if (const auto pair = doubleBytes(c)) {
        if (!shifted) out += shiftOut, shifted = true;
        out += *pair;
        continue;
      }
    }
    if (shifted) out += shiftIn, shifted = false;
    out += substitute;
    if (result.badCount++ == 0) result.badColumn = column;
  }
  if (shifted) out += shiftIn;
  return result;
}

bool sameInUtf8(std::string_view text, char shiftOut) {
  return isAscii(text) && text.find(shiftOut) == std::string_view::npos;
}

std::string workstationToUtf8(std::string_view text, char shiftOut, char shiftIn) {
  if (sameInUtf8(text, shiftOut)) return std::string(text);
  static const Converter* fromDouble = [] () -> const Converter* {
    try {
      return new Converter(kDoubleByteCcsid, 1208);
    } catch (...) {
      return nullptr;
    }
  }();
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == shiftOut) {
      const std::size_t end = text.find(shiftIn, i + 1);
      if (end != std::string_view::npos && fromDouble) {
        const std::string_view pairs = text.substr(i + 1, end - i - 1);
        std::string converted;
        try {
          converted = fromDouble->convert(pairs);
        } catch (...) {
          converted.clear();
        }
        // Only text that is wholly double-byte characters is taken as such;
        // other bytes between shifts stay as they were.
        const std::optional<std::u32string> chars = decodeUtf8(converted);
        bool wholly = chars && pairs.size() % 2 == 0 && chars->size() * 2 == pairs.size();
        for (char32_t c : chars ? *chars : std::u32string()) wholly = wholly && c >= 0x80;
        if (wholly) {
          out += converted;
          i = end;
          continue;
        }
      }
    }
    appendUtf8(out, ansiChar(static_cast<unsigned char>(text[i])));
  }
  return out;
}

}  // namespace codepage
