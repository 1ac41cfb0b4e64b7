#include "comm/callbackserver/hostconverter.h"

#include "platform/codepage/codepage.h"
#include "platform/win/library.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kConvertMax = 32768;
constexpr int kConversionFailed = 2;

// The national-language functions of the connectivity product.
struct NlFunctions {
  int (*getCodePage)() = nullptr;
  int (*getAnsiCodePage)() = nullptr;
  int (*ccsidToCodePage)(int ccsid) = nullptr;
  void* (*createConverter)(int fromCodePage, int toCodePage) = nullptr;
  int (*convert)(void* converter, const char* source, int sourceLength, char* target,
                 int* targetLength) = nullptr;
  void (*deleteConverter)(void* converter) = nullptr;
  plat::ModuleHandle module = nullptr;
};

// Bound once; a missing library or entry leaves every function null.
const NlFunctions& nl() {
  static const NlFunctions functions = [] {
    NlFunctions f;
    try {
      f.module = plat::loadLibrary("HKQNL.DLL");
      auto bind = [&](auto& slot, const char* name) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(plat::procAddress(f.module, name));
      };
      bind(f.getCodePage, "hkqNL_GetCodePage");
      bind(f.getAnsiCodePage, "hkqNL_GetANSICodePage");
      bind(f.ccsidToCodePage, "hkqNL_CCSIDToCodePage");
      bind(f.createConverter, "hkqNL_CreateConverter");
      bind(f.convert, "hkqNL_Convert");
      bind(f.deleteConverter, "hkqNL_DeleteConverter");
    } catch (const std::exception&) {
      if (f.module) plat::freeLibrary(f.module);
      return NlFunctions{};
    }
    return f;
  }();
  return functions;
}

// The built-in host-to-PC table: CCSID 37 to the ANSI code page.
const std::array<unsigned char, 256>& fallbackTable() {
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> t{};
    std::string all(256, '\0');
    for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
    std::string pc;
    try {
      pc = codepage::fromHost(all, codepage::kDefaultHostCcsid);
    } catch (const std::exception&) {
    }
    for (int i = 0; i < 256; ++i)
      t[i] = pc.size() == 256 ? static_cast<unsigned char>(pc[i]) : static_cast<unsigned char>(i);
    return t;
  }();
  return table;
}

}  // namespace

HostConverter::HostConverter(int hostCcsid) : hostCcsid_(hostCcsid) {
  const NlFunctions& f = nl();
  for (int page : {933, 935, 937, 5026, 5035, 9030})
    if (hostCcsid == page) dbcs_ = 1;
  if (!f.module) return;  // fallback tables
  workstationCodePage_ = f.getCodePage();
  const int ansi = f.getAnsiCodePage();
  ansiCodePage_ = pcCodePage_ = ansi > 0 ? ansi : 1252;
  const int host = f.ccsidToCodePage(hostCcsid);
  hostCodePage_ = host > 0 ? host : 37;
  for (int page : {874, 932, 936, 949, 950})
    if (pcCodePage_ == page) dbcs_ = 1;
  hostToPc_ = f.createConverter(hostCodePage_, pcCodePage_);
  pcToHost_ = f.createConverter(pcCodePage_, hostCodePage_);
  fallback_ = !hostToPc_ || !pcToHost_;
}

HostConverter::~HostConverter() {
  const NlFunctions& f = nl();
  if (f.deleteConverter) {
    if (hostToPc_) f.deleteConverter(hostToPc_);
    if (pcToHost_) f.deleteConverter(pcToHost_);
  }
}

std::size_t HostConverter::toPc(char* text, std::size_t length, std::size_t capacity) {
  length = std::min({length, kConvertMax, capacity});
  if (fallback_) {
    const auto& table = fallbackTable();
    for (std::size_t i = 0; i < length; ++i)
      text[i] = static_cast<char>(table[static_cast<unsigned char>(text[i])]);
    return length;
  }
  std::vector<char> work(2 * length + 2);
  int converted = static_cast<int>(work.size());
  if (nl().convert(hostToPc_, text, static_cast<int>(length), work.data(), &converted) != 0 ||
      converted < 0) {
    errorCode_ = kConversionFailed;
    return length;
  }
  const std::size_t n = std::min(static_cast<std::size_t>(converted), capacity);
  std::copy(work.begin(), work.begin() + static_cast<std::ptrdiff_t>(n), text);
  return n;
}
