// Conversion between code pages named by CCSID: host EBCDIC pages (37, 273,
// 500, 5035, ...) and workstation pages (1252, 850, 1208 = UTF-8, ...).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include "platform/win/exports.h"

namespace codepage {

// The workstation's ANSI code page, in which the tool set's texts are held.
constexpr int kAnsiCcsid = 1252;
// The host code page the tool set assumes when it knows no other.
constexpr int kDefaultHostCcsid = 37;

// True when a converter exists for the CCSID.
PLAT_EXPORT bool ccsidSupported(int ccsid);

// Converts text from one CCSID to another. Characters the target page
// lacks become its substitution character; nothing is dropped silently.
class PLAT_EXPORT Converter {
public:
  // Throws plat::Error when either CCSID has no converter.
  Converter(int fromCcsid, int toCcsid);
  ~Converter();
  Converter(Converter&&) noexcept;
  Converter& operator=(Converter&&) noexcept;

  int fromCcsid() const;
  int toCcsid() const;
  std::string convert(std::string_view bytes) const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The double-byte page of workstation text: Japanese PC mixed (943). Its
// double-byte characters are two bytes each, neither of them a control
// character.
constexpr int kDoubleByteCcsid = 943;

// One line of a UTF-8 file in the workstation's ANSI code page, one byte for
// each character, so that columns counted in characters stay where they
// were. With `doubleByte`, a run of characters that the ANSI page lacks but
// the double-byte page has is kept in double-byte form: `shiftOut`, two
// bytes a character, `shiftIn`. Any other character becomes `substitute`.
// A line that is not valid UTF-8 is taken to be in the ANSI page already and
// kept as it is.
struct WorkstationLine {
  std::string text;
  int badColumn = 0;  // column (1-based, in characters) of the first character not converted
  int badCount = 0;   // characters not converted
};
PLAT_EXPORT WorkstationLine utf8ToWorkstation(std::string_view line, bool doubleByte, char shiftOut,
                                              char shiftIn, char substitute = '?');
// Workstation text (double-byte runs between the shift characters) as UTF-8.
PLAT_EXPORT std::string workstationToUtf8(std::string_view text, char shiftOut, char shiftIn);
// True when workstationToUtf8 would give `text` back unchanged (plain ASCII,
// no double-byte run), so that a writer can take it as it stands.
PLAT_EXPORT bool sameInUtf8(std::string_view text, char shiftOut);

// Host bytes in `hostCcsid` to workstation text (ANSI code page) and back.
PLAT_EXPORT std::string fromHost(std::string_view bytes, int hostCcsid = kDefaultHostCcsid);
PLAT_EXPORT std::string toHost(std::string_view text, int hostCcsid = kDefaultHostCcsid);

}  // namespace codepage
