// The state of creation with the pointer, kept process-wide since every
// glass of every design window shares it: each pointer move over a glass
// refreshes it, and the click that follows reads it (user-interface thread
// only).
#pragma once

#include <QPoint>

#include <string>

#include "platform/win/exports.h"

class IGlass;

// 1 when the loaded part may be made under the pointer: the last move's answer.
PLAT_EXPORT extern int creationAllowed;
// The glass that made the last decision; null once that glass goes.
PLAT_EXPORT extern IGlass* glassUnderPointer;
// The class list the last decision tested for a loaded palette part.
PLAT_EXPORT extern std::string creationClassName;
// The parts the loaded part or database reference becomes there, as a
// class list ("1 CLASS " for each).
PLAT_EXPORT extern std::string dbRefPartList;
// The classes the last database reference tested becomes under its target,
// one word per part of each database item, "0" for a part the target does
// not take; empty where it becomes no part.
PLAT_EXPORT extern std::string translatedClassNames;
// The click handed to the last database-reference creation (design-window
// coordinates).
PLAT_EXPORT extern QPoint dbRefClickPoint;
