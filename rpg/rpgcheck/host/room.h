// Host look-ups: the main source and /COPY members of a host run, external
// descriptions, objects and device files, and the replies they read.
//
// The other rooms of the verifier may use the headers included here and
// nothing else of this folder.
// Internal to the room: heldmembers.h, requestlayer.h.
#pragma once

#include "rpg/rpgcheck/host/hostlookup.h"
#include "rpg/rpgcheck/host/hostservices.h"
#include "rpg/rpgcheck/host/hostreplies.h"
#include "rpg/rpgcheck/host/copymember.h"
