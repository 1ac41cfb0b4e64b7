// The workstation's APPC support, as far as conversations between programs
// of this machine need it. Allocating a conversation to a transaction program
// starts the program registered for it (tptable.h) in a process of its own,
// through the launcher "tpstart"; the started program's Accept_Conversation
// joins the conversation. The two meet at a Unix domain socket in the
// per-user run-time directory whose name the launcher passes in
// $OSTRIN_CPIC_ATTACH.
#pragma once

#include "platform/cpic/attach.h"
#include "platform/cpic/conversation.h"

namespace cpic {

// Starts the partner program of conversation.tpName and waits until it has
// accepted; a CPI-C return code. On success the conversation has its socket.
int allocateConversation(Conversation& conversation);

// Joins the conversation that this process was started for; a CPI-C return
// code (CM_PROGRAM_STATE_CHECK when there is none).
int acceptConversation(Conversation& conversation);

}  // namespace cpic
