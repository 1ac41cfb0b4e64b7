// The settings that the registration and the dialogs read from the settings
// store. The store (linkconfig) links this library, so this library reaches the
// store's exports by name at run time instead of linking it back.
#include "comm/linkdialogs/internal.h"

#include "platform/win/library.h"
#include "platform/win/trace.h"

#include <cstdint>

namespace linkdialogs {

namespace {

constexpr const char* kStoreLibrary = "linkconfig";
// The store's initial bump setting, used when the store cannot be loaded.
constexpr int kDefaultBump = 1;
constexpr int kStoreFailure = 133;

plat::ModuleHandle store() {
  static plat::ModuleHandle handle = []() -> plat::ModuleHandle {
    try {
      return plat::loadLibrary(kStoreLibrary);
    } catch (const std::exception& e) {
      plat::trace(std::string("linkdialogs: settings store not loaded: ") + e.what());
      return nullptr;
    }
  }();
  return handle;
}

template <class T>
T entry(const char* name) {
  plat::ModuleHandle h = store();
  if (!h) return nullptr;
  try {
    return reinterpret_cast<T>(plat::procAddress(h, name));
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

int bumpSetting() {
  auto get = entry<int (*)()>("ccGetBumpSTRMERROWServers");
  return get ? get() : kDefaultBump;
}

int serverOrder(char* buffer, int length, int* count) {
  auto get = entry<int (*)(char*, int, int*)>("ccGetMerrowServerOrder");
  return get ? get(buffer, length, count) : kStoreFailure;
}

bool consoleOpen() {
  // The store exports the address of its shared console-open word.
  auto word = entry<volatile int32_t**>("ConsoleOpen");
  return word && *word && **word != 0;
}

void startHelp() {
  if (auto show = entry<void (*)()>("showHelp")) show();
}

}  // namespace linkdialogs
