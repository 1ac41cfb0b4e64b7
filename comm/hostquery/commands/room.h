// The command window and command mode, compiles, remote commands and name
// services. What the
// other rooms of the host request layer may use.
#pragma once

#include "comm/hostquery/commands/cmdmode.h"
#include "comm/hostquery/commands/cmdwindow.h"
