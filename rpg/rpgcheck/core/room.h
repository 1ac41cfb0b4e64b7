// The run's core: the run context, the stack of open sources with the line
// map and the source table, the options notebook's entries (bound by name by the editor entry), the run memory, the
// dictionary (symbol table), the intermediate output, the editor entries
// the verifier calls, and the value services every pass shares (dates and
// times, edit words, status codes).
//
// The other rooms of the verifier may use the headers included here and
// nothing else of this folder.
#pragma once

#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/runcontext.h"
#include "rpg/rpgcheck/core/sourcestack.h"
#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/core/intermediate.h"
#include "rpg/rpgcheck/core/textcase.h"
#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/core/editwords.h"
#include "rpg/rpgcheck/core/numconv.h"
#include "rpg/rpgcheck/core/statuscodes.h"
#include "rpg/rpgcheck/core/reports.h"
#include "rpg/rpgcheck/core/editorcalls.h"
#include "rpg/rpgcheck/core/optionsnotebook.h"
#include "platform/win/library.h"
