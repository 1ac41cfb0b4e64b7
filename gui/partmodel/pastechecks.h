// The part questions that pasting and moving parts put to the part model:
// whether a part takes several parts at once, and the application type of
// a part with its descendants.
#pragma once

#include "gui/partmodel/ormel.h"
#include "platform/win/exports.h"

class OrmelManager;
class PWindow;

// True when several parts may be added to the part at once: a canvas and a
// subfile take them, every other part one at a time.
PLAT_EXPORT bool mayMultipleControlsBeAdded(ormel::Environment* ev, PWindow* part);

// The application-type bits the part and all its descendants share: 3
// (both kinds of application) ANDed with the type of each part's class.
// Throws the manager's MgrException when a class cannot be found.
PLAT_EXPORT unsigned long partTreeApplicationType(OrmelManager& manager, PWindow* part);
