// The run's options applied: the options record of a run taken into the run
// options, the option characters and the page heading handed to the
// listing, and the listing prologue of the compile options.
#pragma once

#include "rpg/rpgcheck/rpgcheck.h"

namespace rpgcheck {

void apply_verify_options(const verify_options* options);
void set_option_flags(bool second_level_too);
void list_compile_options();
void format_page_heading();
// Hands the option characters and the heading to the listing.
void start_listing();
// The listing takes the option characters again (after the control specifications).
void refresh_listing_options();

}  // namespace rpgcheck
