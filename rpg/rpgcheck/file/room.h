// File statements: what each file statement says of its file, its keywords,
// external descriptions and record formats.
//
// The other rooms of the verifier may use the headers included here and
// nothing else of this folder.
#pragma once

#include "rpg/rpgcheck/file/filespec.h"
#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/file/fileformats.h"
#include "rpg/rpgcheck/file/undefinedname.h"
