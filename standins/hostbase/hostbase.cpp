// The host command window: the workbench editor on its command-shell
// document ("MERROW D"), where the user types host commands and sees their
// messages.
#include <exception>
#include <filesystem>

#include "platform/win/install.h"
#include "platform/win/process.h"

// Mode 1 opens the window; 0 when the editor was started, else 1.
extern "C" int QreCmdWindow(int mode) {
  if (mode != 1) return 1;
  std::error_code ec;
  const std::filesystem::path installed = plat::installDir(plat::InstallDir::Bin) / "merrowedit";
  const std::string program = std::filesystem::exists(installed, ec) ? installed.string() : "merrowedit";
  try {
    plat::ProcessOptions options;
    options.newConsole = true;
    plat::Process::start(program, {"/C", "MERROW", "D"}, options);
    return 0;
  } catch (const std::exception&) {
    return 1;
  }
}
