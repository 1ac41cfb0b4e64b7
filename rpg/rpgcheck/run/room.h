// The run: the driver of a verification, which runs the passes of every
// other room in their fixed order, and the entries the source editor and
// the command-line driver call (rpgcheck.h). It stands above all the other
// rooms and may use each of them through its room.h; no room uses it.
#pragma once

#include "rpg/rpgcheck/run/driver.h"
