// The three entries, by name and by ordinal.
#include "platform/win/exports.h"
#include "rpg/rpglinecheck/checkcore.h"
#include "rpg/rpglinecheck/rpglinecheck.h"

// Callers bind to these names and numbers, so an entry must keep both.
PLAT_ORDINAL_TABLE({1, "ile_sc_open"}, {2, "ile_sc_check"}, {3, "ile_sc_close"})

extern "C" void* ile_sc_open(const char* system_name) { return rlc::open_checker(system_name); }

// Returns the outcome code cut to its low byte; check_document catches exceptions thrown during
// the check, so they do not reach the caller.
extern "C" int ile_sc_check(check_result* result, void* handle, QuilletCONTEXT* document, tele* line,
                            unsigned char single_line_flag, const char* system_name) {
  return rlc::check_document(result, handle, document, line, single_line_flag, system_name);
}

extern "C" void ile_sc_close(void* handle) { rlc::close_checker(handle); }
