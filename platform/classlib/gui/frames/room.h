// Frame windows and what they carry: the frame, its status bar, tool bar and
// tool tips, and the frames' side of the modal answerer.
#pragma once

#include "platform/classlib/gui/frames/iframe.h"
#include "platform/classlib/gui/frames/istatusbar.h"
#include "platform/classlib/gui/frames/itoolbar.h"
#include "platform/classlib/gui/frames/itooltip.h"
#include "platform/classlib/gui/frames/modalanswer.h"
