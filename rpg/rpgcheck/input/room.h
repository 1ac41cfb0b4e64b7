// Input specifications: record lines, field lines, and the input fields of
// externally described records.
//
// The other rooms of the verifier may use the headers included here and
// nothing else of this folder.
// Internal to the room: inputlines.h.
#pragma once

#include "rpg/rpgcheck/input/inputspec.h"
