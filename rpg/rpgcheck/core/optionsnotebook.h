// The verify options notebook: four pages of controls, one for each option
// keyword of the host compiler's create command. On OK its option text is
// read into the options record, which is marked for an immediate verify.
// It lives in a library of its own (rpgnotebook) over the window system,
// which the verifier's library binds by name when the editor user asks for
// the notebook, so that a verify run loads no window system.
#pragma once

#include <string>

#include "rpg/rpgcheck/rpgcheck.h"

class IWindow;

namespace rpgcheck {

// Shows the notebook modally over owner for the record; always 0. OK
// rewrites the record from the notebook's option text and sets
// verify_after_notebook to 1; Cancel only sets it to 0.
int show_verify_options_notebook(IWindow* owner, verify_options& options, const std::string& option_text,
                                 const std::string& system_name);

// The notebook's own settings in the workbench profile: 0 read, 1 not.
int load_notebook_settings(std::string& text);
void save_notebook_settings(const std::string& text);

// The value checks of the notebook's controls.
int check_indent_mark(const std::string& text);  // 1 valid, 0 not
int check_name_syntax(const std::string& text);  // 32 valid, 16 not

}  // namespace rpgcheck

// The notebook over the editor view whose window handle is view (null: no
// owner), for the options record of that view and the run's system name;
// always 0. What the entry's caller binds by name.
extern "C" __attribute__((visibility("default"))) int RpgVerifyOptionsNotebook(void* view,
                                                                              rpgcheck::verify_options* options,
                                                                              const char* system_name);
