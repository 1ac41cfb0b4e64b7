// The listing: page headings and source records, the held-back listing of
// a definition, framed information blocks, and the run options it shows.
//
// The other rooms of the verifier may use the headers included here and
// nothing else of this folder.
#pragma once

#include "rpg/rpgcheck/listing/listing.h"
#include "rpg/rpgcheck/listing/runoptions.h"
#include "rpg/rpgcheck/listing/heldlist.h"
#include "rpg/rpgcheck/listing/infoblocks.h"
