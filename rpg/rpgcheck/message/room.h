// Messages: the catalogue of message numbers, the descriptor table, issue_message and its bookkeeping, the
// message texts of the message file, and the events file.
//
// The other rooms of the verifier may use the headers included here and
// nothing else of this folder.
#pragma once

#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpglang/rpgmessages.h"
#include "rpg/rpgcheck/message/msgtexts.h"
#include "rpg/rpgcheck/message/eventsfile.h"
