// The three entries. A check first lets rpglinecheck find and check the
// statement; when the statement's line is an action subroutine line, its
// findings are replaced by this language's own.
#include <memory>
#include <mutex>
#include <new>
#include <string_view>

#include "standins/guirpglinecheck/actions.h"
#include "standins/guirpglinecheck/guirpglinecheck.h"
#include "platform/win/library.h"

PLAT_ORDINAL_TABLE({1, "ile_sc_open"}, {2, "ile_sc_check"}, {3, "ile_sc_close"})

namespace {

using OpenFn = void* (*)(const char*);
using CheckFn = int (*)(guirpg::CheckResult*, void*, QuilletCONTEXT*, tele*, unsigned char, const char*);
using CloseFn = void (*)(void*);

// rpglinecheck, loaded once for the process (its entries carry the same
// names as ours, so it is bound through the loader, never linked).
struct SharedChecker {
  std::unique_ptr<plat::Library> library;
  OpenFn open = nullptr;
  CheckFn check = nullptr;
  CloseFn close = nullptr;
};

const SharedChecker* sharedChecker() {
  static std::once_flag once;
  static SharedChecker checker;
  std::call_once(once, [] {
    try {
      checker.library = std::make_unique<plat::Library>("rpglinecheck");
      checker.open = checker.library->proc<OpenFn>(std::uint32_t{1});
      checker.check = checker.library->proc<CheckFn>(std::uint32_t{2});
      checker.close = checker.library->proc<CloseFn>(std::uint32_t{3});
    } catch (...) {
      checker.open = nullptr;
    }
  });
  return checker.open && checker.check && checker.close ? &checker : nullptr;
}

struct Handle {
  void* shared;           // rpglinecheck's handle
  void* messageLibrary;   // the caller's, kept for its lifetime
};

void store(guirpg::CheckResult* result, tele* line, const guirpg::Finding& f) {
  const std::uint16_t n = result->message_count;
  if (n < guirpg::kCapacity) {
    guirpg::CheckMessage& m = result->messages[n];
    m.line = line;
    m.start = f.start;
    m.length = f.length;
    m.number = f.number;
    m.value_count = 0;
    for (char*& v : m.values) v = nullptr;
    m.text[0] = 0;
  }
  ++result->message_count;
}

// rpglinecheck finds and checks the statement; an action line of this
// language gets this checker's findings in place of its answer.
int checkStatement(const SharedChecker* checker, guirpg::CheckResult* result, Handle* handle,
                   QuilletCONTEXT* document, tele* line, unsigned char single_line_flag) {
  const int code = checker->check(result, handle->shared, document, line, single_line_flag, "LOCAL");
  tele* main = result->main_line;
  if (code >= guirpg::kCheckEditorFailed || !main) return code;
  unsigned short length = 0;
  char* text = nullptr;
  if (EditQueryText(document, main, &length, &text) != 0 || !text) return code;
  const std::string_view image(text, length);
  const guirpg::ActionCode action = guirpg::actionCodeOf(image);
  if (action == guirpg::ActionCode::None) return code;
  // One line, checked here alone.
  result->message_count = 0;
  result->capacity = guirpg::kCapacity;
  result->last_statement_line = main;
  for (const guirpg::Finding& f : guirpg::checkActionLine(image, action)) store(result, main, f);
  return result->message_count == 0 ? guirpg::kCheckClean : guirpg::kCheckMessages;
}

}  // namespace

extern "C" {
__attribute__((visibility("default"))) void* ile_sc_open(void* message_library);
__attribute__((visibility("default"))) int ile_sc_check(guirpg::CheckResult* result, void* handle,
                                                        QuilletCONTEXT* document, tele* line,
                                                        unsigned char single_line_flag);
__attribute__((visibility("default"))) void ile_sc_close(void* handle);
}

extern "C" void* ile_sc_open(void* message_library) {
  const SharedChecker* checker = sharedChecker();
  if (!checker) return nullptr;
  void* shared = checker->open("LOCAL");
  if (!shared) return nullptr;
  Handle* handle = new (std::nothrow) Handle{shared, message_library};
  if (!handle) checker->close(shared);
  return handle;
}

extern "C" int ile_sc_check(guirpg::CheckResult* result, void* handle, QuilletCONTEXT* document, tele* line,
                            unsigned char single_line_flag) {
  const SharedChecker* checker = sharedChecker();
  if (!result || !handle || !line || !checker) return guirpg::kCheckEditorFailed;
  try {
    return checkStatement(checker, result, static_cast<Handle*>(handle), document, line, single_line_flag);
  } catch (...) {
    return guirpg::kCheckNoStorage;
  }
}

extern "C" void ile_sc_close(void* handle) {
  if (!handle) return;
  Handle* h = static_cast<Handle*>(handle);
  if (const SharedChecker* checker = sharedChecker()) checker->close(h->shared);
  delete h;
}
