// A component's language library for the tests: every entry answers what
// the environment says (LANGDOUBLE_INIT, LANGDOUBLE_VERSION,
// LANGDOUBLE_REFUSE; LANGDOUBLE_THROW 1 makes the initialisation throw) and
// the calls are appended to LANGDOUBLE_LOG; an action subroutine runs what
// the test set with LangDoubleSetAction, and answers what that answers. It is a plug-in library too: its
// plug-in entry answers 7 and joins its arguments. Built with
// LANGDOUBLE_WITHOUT_VERSION it lacks the version entry.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <stdexcept>
#include <string>

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

namespace {

std::int32_t number(const char* name, std::int32_t fallback) {
  const char* v = std::getenv(name);
  return v ? static_cast<std::int32_t>(std::atoi(v)) : fallback;
}

void note(const char* what, long value) {
  const char* file = std::getenv("LANGDOUBLE_LOG");
  if (!file) return;
  if (std::FILE* out = std::fopen(file, "a")) {
    std::fprintf(out, "%s %ld\n", what, value);
    std::fclose(out);
  }
}

using ActionHook = std::int32_t (*)(std::int32_t number, void* part, void* event);
ActionHook actionHook = nullptr;

}  // namespace

extern "C" {
PLAT_EXPORT void LangDoubleSetAction(ActionHook hook) { actionHook = hook; }

#ifndef LANGDOUBLE_WITHOUT_VERSION
PLAT_EXPORT std::int32_t KapeLanguageQueryVersion(std::int32_t* first, std::int32_t* version) {
  *first = 0;
  *version = number("LANGDOUBLE_VERSION", 0);
  note("version", *version);
  return 0;
}
#endif
PLAT_EXPORT std::int32_t KapeLanguageInitializeComponent(const char*, const char*, void*, void*, std::uint32_t length,
                                                         std::int32_t) {
  note("initialize", length);
  if (number("LANGDOUBLE_THROW", 0)) throw std::runtime_error("the subroutines failed");
  return number("LANGDOUBLE_INIT", 0);
}
PLAT_EXPORT std::int32_t KapeLanguageComponentInitialized(const char*, const char*, void*) {
  note("initialized", 0);
  return 0;
}
PLAT_EXPORT std::int32_t KapeLanguageComponentTerminationRequested() {
  note("termination requested", 0);
  return number("LANGDOUBLE_REFUSE", 0);
}
PLAT_EXPORT std::int32_t KapeLanguageProcessComponentActionSubroutine(std::int32_t number, const char*, void* part,
                                                                      void* event) {
  note("action", number);
  return actionHook ? actionHook(number, part, event) : 0;
}
PLAT_EXPORT std::int32_t KapeLanguageClosingComponentObjects(std::int32_t reason) {
  note("closing", reason);
  return 0;
}
PLAT_EXPORT std::int32_t KapeLanguageTerminatingComponent(std::int32_t reason) {
  note("terminating", reason);
  return 0;
}
// A library function for VuvRtExecuteLibraryFunction: the length plus the first byte.
PLAT_EXPORT std::int32_t AddFirstByte(void* data, std::uint32_t length) {
  return static_cast<std::int32_t>(length) + (data ? *static_cast<unsigned char*>(data) : 1000);
}

// The plug-in entry of "PLUGCMD".
PLAT_EXPORT std::int32_t VantrelExecuteNylCommand(IString& id, IString& first, IString& second, IString& result) {
  const std::string joined = std::string(static_cast<const char*>(id)) + "|" + static_cast<const char*>(first) + "|" +
                             static_cast<const char*>(second) + "|" + static_cast<const char*>(result);
  result = IString(joined.c_str());
  return 7;
}
}
