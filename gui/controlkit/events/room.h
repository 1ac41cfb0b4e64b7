// Event routing: the handlers of the controls' events, the router that hands them to the application and
// the controls that report through it. What the part control
// library's other files may use.
#pragma once

#include "gui/controlkit/events/eventhandlers.h"
#include "gui/controlkit/events/eventrouter.h"
#include "gui/controlkit/events/dcontrol.h"
