// The calendar control: the month's geometry and the date canvas that draws
// it. What the part control library's other files may use.
#pragma once

#include "gui/controlkit/calendar/calendargeometry.h"
#include "gui/controlkit/calendar/datecanvas.h"
#include "gui/controlkit/calendar/calendarwindow.h"
