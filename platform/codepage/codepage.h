// Conversion between code pages named by CCSID: host EBCDIC pages (37, 273,
// 500, 5035, ...) and workstation pages (1252, 850, 1208 = UTF-8, ...).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace codepage {

// The workstation's ANSI code page, in which the tool set's texts are held.
constexpr int kAnsiCcsid = 1252;
// The host code page the tool set assumes when it knows no other.
constexpr int kDefaultHostCcsid = 37;

// True when a converter exists for the CCSID.
bool ccsidSupported(int ccsid);

// Converts text from one CCSID to another. Characters the target page
// lacks become its substitution character; nothing is dropped silently.
class Converter {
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

// Host bytes in `hostCcsid` to workstation text (ANSI code page) and back.
std::string fromHost(std::string_view bytes, int hostCcsid = kDefaultHostCcsid);
std::string toHost(std::string_view text, int hostCcsid = kDefaultHostCcsid);

}  // namespace codepage
