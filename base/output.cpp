/*
 * Appends a line to a file or sends it to the print device, and reports a target that cannot be
 * opened apart from one that fails while writing. The print device is either a file, written
 * through appendLine, or a spooler process fed through its input.
 */
#include "base/internal.h"
#include "base/text.h"

#include "platform/win/process.h"

#include <cstdio>
#include <optional>
#include <string>

namespace toolbase {

namespace {
// The one setting that says where the print device "PRN" goes: a file to
// append to, or, when unset or empty, the print spooler (lp).
constexpr const char* kPrinterSetting = "OSTRIN_PRN";
constexpr const char* kSpooler = "lp";
}  // namespace

AppendResult appendLine(const std::string& path, const std::string& line) {
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (!f) return AppendResult::CannotOpen;
  const std::string out = line + "\n";
  const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // Closed even after a short write. Buffered data may reach the disk only here, so a full disk
  // can first show up as a failed close.
  const bool closed = std::fclose(f) == 0;
  return written && closed ? AppendResult::Written : AppendResult::WriteFailed;
}

PrintResult appendToPrintDevice(const std::string& line) {
  const std::optional<std::string> target = plat::getEnv(kPrinterSetting);
  if (target && !target->empty()) {
    switch (appendLine(*target, line)) {
      case AppendResult::Written: return PrintResult::Written;
      case AppendResult::CannotOpen: return PrintResult::CannotOpen;
      case AppendResult::WriteFailed: return PrintResult::WriteFailed;
    }
  }
  try {
    plat::ProcessOptions options;
    options.hidden = true;
    options.redirectInput = true;
    plat::Process spooler = plat::Process::start(kSpooler, {"-s"}, options);
    const bool written = spooler.input().write(line + "\n");
    // The spooler reads to the end of its input, so it must be closed before the wait.
    spooler.input().close();
    // No exit code within 30 seconds counts as WriteFailed.
    const std::optional<int> code = spooler.wait(std::chrono::seconds(30));
    return written && code && *code == 0 ? PrintResult::Written : PrintResult::WriteFailed;
  } catch (const std::exception&) {
    return PrintResult::CannotOpen;
  }
}

}  // namespace toolbase
