// Services whose own parts come later. Each answers as the plug-in does
// without the service: no format-line window (nothing is chosen) and no
// prompts.
#include "rpg/rpgparser/parserstate.h"

namespace rpgparser {

LineLayout RunFormatLineWindow(void*, std::uint16_t) { return NoLayout; }
int LoadPromptResources() { return 0; }
int PromptSession(QuilletCONTEXT*, tele*, int, int, FileStruct*, LineLayout) { return 0; }

}  // namespace rpgparser
