// The live parts of the single controls: choices, combination and list
// boxes, texts, spin buttons, values, menus, the message subfile, the status
// bar, the subfile, scroll bars, progress bars and timers. What the
// part library's other rooms and entries may use.
#pragma once

#include "runtime/partrun/controls/choiceparts.h"
#include "runtime/partrun/controls/comboparts.h"
#include "runtime/partrun/controls/listbox.h"
#include "runtime/partrun/controls/menuparts.h"
#include "runtime/partrun/controls/messagesubfile.h"
#include "runtime/partrun/controls/progresspart.h"
#include "runtime/partrun/controls/scrollbarpart.h"
#include "runtime/partrun/controls/statusbar.h"
#include "runtime/partrun/controls/subfilepart.h"
#include "runtime/partrun/controls/textparts.h"
#include "runtime/partrun/controls/textspinbutton.h"
#include "runtime/partrun/controls/timerpart.h"
#include "runtime/partrun/controls/valueparts.h"
