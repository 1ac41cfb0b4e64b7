// Services whose own parts come later. Each answers as the plug-in does
// without the service: no format-line window (nothing is chosen) and no
// prompts.
#include "rpg/rpgparser/parserstate.h"
#include "rpg/rpgparser/prompt.h"

namespace rpgparser {

LineLayout RunFormatLineWindow(void*, std::uint16_t) { return NoLayout; }

// Until the write-back exists, OK closes the page and Next writes nothing.
int PromptOkStep(PromptSession*, void*) { return 1; }
int PromptNextStep(PromptSession*, void*) { return 0; }

}  // namespace rpgparser
