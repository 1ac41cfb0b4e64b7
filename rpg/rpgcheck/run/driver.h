// The driver's entry points: a whole verification run, the names it splits
// a source name into, and the reset between runs. Internal to rpgcheck.
#pragma once

#include <string>

#include "platform/win/exports.h"
#include "rpg/rpgcheck/core/rpgstate.h"

namespace rpgcheck {

// A verification run (the editor entry and rpgverify).
PLAT_TEST_EXPORT int run_verification(QuilletCONTEXT* editor, const char* system_name, const char* source_name,
                                      const char* events_path, verify_options* options, const char* text,
                                      int change_managed, int word, int local_flag);

// Ends the current run and starts an empty context (tests between runs).
PLAT_TEST_EXPORT void reset_run_state();

// Name splitting of the driver, exposed for the names the listing shows.
struct source_names {
  std::string library, file, member, display;
};
PLAT_TEST_EXPORT source_names split_source_name(const std::string& name, bool local, bool change_managed);

}  // namespace rpgcheck
