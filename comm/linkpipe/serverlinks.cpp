/*
 * Forwards calls to functions in two libraries, linkdialogs and linkconfig, that are loaded on
 * first use. Each wrapper asks bound for its function once and keeps the pointer in a local
 * static, null included, so a wrapper whose lookup failed does not try again. With a null pointer
 * it returns a neutral result or does nothing. showMessage adds a fallback at each step: for the
 * text, the desktop and the dialog.
 */
#include "comm/linkpipe/serverlinks.h"

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/win/library.h"
#include "platform/win/resourcelibrary.h"
#include "platform/win/trace.h"

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

namespace serverlinks {

namespace {

constexpr int kNotAvailable = -1;

// One library bound by name for the life of the process.
void* entry(const char* library, const char* name) {
  try {
    // Any name but "linkdialogs" lands in the second slot, so a third library needs a slot of its
    // own. A load that throws leaves the slot empty, and the next wrapper bound to that library
    // tries again.
    static std::unique_ptr<plat::Library> dialogs, config;
    auto& slot = std::string(library) == "linkdialogs" ? dialogs : config;
    if (!slot) slot = std::make_unique<plat::Library>(library);
    return slot->proc(name);
  } catch (const std::exception& e) {
    plat::trace(std::string("linkpipe: ") + e.what());
    return nullptr;
  }
}

// Nothing checks the cast: F must match the exported function's real signature, including the
// 16-bit results.
template <class F>
F bound(const char* library, const char* name) {
  return reinterpret_cast<F>(entry(library, name));
}

std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
  // The search resumes behind the inserted text, so a replacement that contains `what` is not
  // expanded again. `what` must not be empty, or the search would match at every position without
  // end.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

}  // namespace

int registerServer(const char* name, const char* type, const void* block) {
  static auto f = bound<std::int16_t (*)(const char*, const char*, const void*)>("linkdialogs",
                                                                                 "SMSDLGregister");
  return f ? f(name, type, block) : kNotAvailable;
}

ActiveServerRecord* activeServer(const char* name) {
  static auto f = bound<ActiveServerRecord* (*)(const char*)>("linkdialogs", "SMSDLGactive");
  // Null covers both a missing entry and a null answer from the entry itself.
  return f ? f(name) : nullptr;
}

int shutdownServer(const char* name, int mode) {
  static auto f = bound<std::int16_t (*)(const char*, std::int16_t)>("linkdialogs", "SMSDLGshutdown");
  return f ? f(name, static_cast<std::int16_t>(mode)) : kNotAvailable;
}

void initConsole() {
  static auto f = bound<void (*)()>("linkconfig", "initConsole");
  if (f) f();
}

void showConsole() {
  static auto f = bound<void (*)()>("linkconfig", "showConsole");
  if (f) f();
}

int startupSound() {
  static auto f = bound<int (*)(std::int32_t*)>("linkconfig", "ccGetStartupSound");
  std::int32_t value = 0;
  // The value counts only when the call returns 0.
  if (!f || f(&value) != 0) return 0;
  return value;
}

bool showMessage(int number, const char* serverName, bool yesNo, const char* givenTitle) {
  std::string text;
  try {
    text = plat::ResourceLibrary("linkmessages").loadString(static_cast<std::uint64_t>(number));
  } catch (const std::exception& e) {
    // Keeps the placeholder, so the replacement below still names the server.
    text = "Server %1";
    plat::trace(std::string("linkpipe: ") + e.what());
  }
  text = replaceAll(replaceAll(text, "%1", serverName ? serverName : ""), "%2", "");
  const std::string title = givenTitle ? givenTitle : "ZOL" + std::to_string(number);
  plat::trace(title + " " + text);
  // A server started without a desktop has nobody to show a box to: the
  // trace line is all.
  if (!IApplication::hasDesktop()) return false;
  // A question goes through the message dialog, whose do-not-show-again
  // choice the user may have made before.
  if (yesNo) {
    static auto ask = bound<int (*)(const char*, const char*)>("linkdialogs", "errorMessageAsk");
    // Only 1 counts as Yes. Without this entry the question falls through to the plain message
    // box.
    if (ask) return ask(title.c_str(), text.c_str()) == 1;
  }
  try {
    IMessageBox box;
    box.setTitle(title.c_str());
    const auto answer = box.show(text.c_str(), yesNo ? IMessageBox::yesNoButton | IMessageBox::queryIcon
                                                     : IMessageBox::okButton | IMessageBox::warningIcon);
    return answer == IMessageBox::yes;
  } catch (const std::exception&) {
    // A box that cannot be shown counts as No.
    return false;
  }
}

}  // namespace serverlinks
