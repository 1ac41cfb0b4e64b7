#include "gui/kapedesign/startup.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "gui/kapedesign/base/names.h"
#include "gui/kapedesign/commandpost.h"
#include "gui/kapedesign/mainwindow.h"
#include "gui/partcanvas/designutil.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/iexception.h"
#include "platform/win/sharedmemory.h"
#include "platform/win/sync.h"

namespace kapedesign {

namespace {

// The running designer takes the command line: it comes forward, and opens
// the project named first unless that is open there already.
void forwardCommandLine(const IString& block, int argc, char** argv) {
  if (block.length() > 3) {
    IString argument;
    _notifyCommandInMemory(block, "MainWindow", "ShowSetFocus", argument);
    if (argc < 2) return;
    IString reply = "ProjectFileName";
    _notifyCommandInMemory(block, "Project", "get", reply);
    IString first = argv[1];
    if (IString::lowerCase(first) == "/nongui") return;
    // The running designer has a folder of its own: a relative name is
    // made whole here, where it was typed.
    if (!first.empty() && !std::filesystem::path(first.str()).is_absolute())
      first = std::filesystem::absolute(first.str()).lexically_normal().string();
    if (IString::lowerCase(first) == IString::lowerCase(reply)) return;
    _notifyCommandInMemory(block, "Project", "QueryOpen", first);
    return;
  }
  // Without the command block: the window of the handle block comes forward.
  std::optional<plat::SharedMemory> handles = plat::SharedMemory::open(getWindowHandleBlockName().str());
  if (!handles || handles->size() < 4) return;
  std::uint32_t value = 0;
  std::memcpy(&value, handles->data(), sizeof value);
  const IWindowHandle window(value);
  if (value != 0 && window.isWindow()) window.postEvent(IMessageId::activate, 1, 0);
}

}  // namespace

int runDesigner(int argc, char** argv) {
  IApplication& app = IApplication::current();
  app.setArgs(argc, argv);
  const IString block = getSharedMem(getCommandBlockName());
  int run = 1;
  plat::Mutex instance = plat::Mutex::create(getBuilderKey().str());
  if (instance.lock(plat::Timeout(0)) == plat::WaitResult::TimedOut) {
    forwardCommandLine(block, argc, argv);
    run = 0;
  }
  // The trace of the running designer goes on in a forwarding start's
  // output: it is appended to, never started anew.
  const std::string trace = NylGlobal::getenv(getTraceVariableName().c_str());
  if (!trace.empty() && !std::freopen(trace.c_str(), run ? "w" : "a", stderr)) {
    // The standard error stream stays unusable; nothing can say so.
  }
  try {
    app.setUserResourceLibrary(getResourceModuleName().c_str());
  } catch (const IException&) {
    // The messages then show their numbers.
  }
  std::unique_ptr<MainWindow> window;
  {
    // The wait pointer while the profile is read and the main window built.
    const DWaitPointerManager wait;
    if (run) {
      try {
        getVProfileObject();
      } catch (...) {
        run = 0;
      }
    }
    if (run) window = std::make_unique<MainWindow>(run);
  }
  if (run && window) app.run();
  window.reset();
  instance.unlock();
  return 0;
}

}  // namespace kapedesign
