// The run's core: the run context, run options and the options notebook's
// entries (bound by name by the editor entry), the run memory, the
// dictionary (symbol table), the intermediate output and operand blocks,
// the editor entries the verifier calls, and the value services every pass
// shares (lengths, dates and times, edit codes and words, status codes).
//
// The other rooms of the verifier may use the headers included here and
// nothing else of this folder.
// Internal to the room: numconv.h, symstack.h.
#pragma once

#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/runcontext.h"
#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/core/entryqueries.h"
#include "rpg/rpgcheck/core/intermediate.h"
#include "rpg/rpgcheck/core/operandblocks.h"
#include "rpg/rpgcheck/core/lengthutils.h"
#include "rpg/rpgcheck/core/textcase.h"
#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/core/editcodes.h"
#include "rpg/rpgcheck/core/editwords.h"
#include "rpg/rpgcheck/core/statuscodes.h"
#include "rpg/rpgcheck/core/editorcalls.h"
#include "rpg/rpgcheck/core/optionsnotebook.h"
#include "platform/win/library.h"
