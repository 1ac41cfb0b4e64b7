#include "platform/codepage/codepage.h"

#include "platform/win/error.h"

#include <unicode/ucnv.h>

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace codepage {
namespace {

// ICU names its host code-page tables "<maker>-<number>_<version>" (e.g. the
// table behind the alias "cp037"). Maps each such number to its first table,
// skipping variants (names with a comma), once per process.
const std::map<int, std::string>& numberedTables() {
  static const std::map<int, std::string> tables = [] {
    std::map<int, std::string> found;
    const int32_t count = ucnv_countAvailable();
    for (int32_t i = 0; i < count; ++i) {
      const std::string name = ucnv_getAvailableName(i);
      const auto dash = name.find('-');
      const auto underscore = name.find('_');
      if (dash == std::string::npos || underscore == std::string::npos || underscore < dash + 2 ||
          name.find(',') != std::string::npos)
        continue;
      const std::string digits = name.substr(dash + 1, underscore - dash - 1);
      if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
      found.emplace(std::stoi(digits), name);
    }
    return found;
  }();
  return tables;
}

// ICU's name for a CCSID. The workstation pages whose host tables differ from
// the ones the workstation uses take the workstation's table; the others take
// the numbered host table.
std::string converterName(int ccsid) {
  switch (ccsid) {
    case 1252: return "windows-1252";
    case 1208: return "UTF-8";
    case 819: return "ISO-8859-1";
    case 1200:
    case 13488: return "UTF-16BE";
    default: {
      const auto& tables = numberedTables();
      const auto it = tables.find(ccsid);
      return it != tables.end() ? it->second : "cp" + std::to_string(ccsid);
    }
  }
}

struct UcnvCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using UcnvPtr = std::unique_ptr<UConverter, UcnvCloser>;

UcnvPtr openConverter(int ccsid) {
  if (ccsid <= 0) return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  UcnvPtr c(ucnv_open(converterName(ccsid).c_str(), &status));
  // A fallback ("ambiguous") match of a name is good enough; a missing one is not.
  if (U_FAILURE(status)) return nullptr;
  return c;
}

}  // namespace

bool ccsidSupported(int ccsid) { return openConverter(ccsid) != nullptr; }

struct Converter::Impl {
  int from = 0;
  int to = 0;
  UcnvPtr source;
  UcnvPtr target;
  std::mutex lock;  // an ICU converter serves one caller at a time
};

Converter::Converter(int fromCcsid, int toCcsid) : impl_(std::make_unique<Impl>()) {
  impl_->from = fromCcsid;
  impl_->to = toCcsid;
  impl_->source = openConverter(fromCcsid);
  if (!impl_->source) throw plat::Error("no converter for CCSID " + std::to_string(fromCcsid));
  impl_->target = openConverter(toCcsid);
  if (!impl_->target) throw plat::Error("no converter for CCSID " + std::to_string(toCcsid));
}

Converter::~Converter() = default;
Converter::Converter(Converter&&) noexcept = default;
Converter& Converter::operator=(Converter&&) noexcept = default;

int Converter::fromCcsid() const { return impl_->from; }
int Converter::toCcsid() const { return impl_->to; }

std::string Converter::convert(std::string_view bytes) const {
  if (bytes.empty()) return {};
  std::lock_guard<std::mutex> guard(impl_->lock);
  // Wide enough for any single- to double-byte growth, shift bytes included.
  std::vector<char> out(bytes.size() * 4 + 16);
  for (;;) {
    UChar pivot[1024];
    UChar* pivotSource = pivot;
    UChar* pivotTarget = pivot;
    char* target = out.data();
    const char* source = bytes.data();
    UErrorCode status = U_ZERO_ERROR;
    // Reset: stateful pages (shift-out/shift-in of mixed EBCDIC) start each text afresh.
    ucnv_convertEx(impl_->target.get(), impl_->source.get(), &target, out.data() + out.size(),
                   &source, bytes.data() + bytes.size(), pivot, &pivotSource, &pivotTarget,
                   pivot + 1024, true, true, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.resize(out.size() * 2);
      continue;
    }
    if (U_FAILURE(status))
      throw plat::Error("cannot convert from CCSID " + std::to_string(impl_->from) + " to " +
                        std::to_string(impl_->to) + ": " + u_errorName(status));
    return std::string(out.data(), static_cast<size_t>(target - out.data()));
  }
}

namespace {

// One converter per direction and host page, built on first use.
const Converter& cachedConverter(int from, int to) {
  static std::mutex lock;
  static std::map<std::pair<int, int>, Converter> cache;
  std::lock_guard<std::mutex> guard(lock);
  auto it = cache.find({from, to});
  if (it == cache.end()) it = cache.emplace(std::make_pair(from, to), Converter(from, to)).first;
  return it->second;
}

}  // namespace

std::string fromHost(std::string_view bytes, int hostCcsid) {
  return cachedConverter(hostCcsid, kAnsiCcsid).convert(bytes);
}

std::string toHost(std::string_view text, int hostCcsid) {
  return cachedConverter(kAnsiCcsid, hostCcsid).convert(text);
}

}  // namespace codepage
