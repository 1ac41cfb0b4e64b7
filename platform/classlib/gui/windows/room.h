// Windows and their events: the window object and its inside, handlers, posts
// and sends by handle on the GUI thread and over the per-user message bus, and
// the modal pointer tracking. What the rooms above may use.
#pragma once

#include "platform/classlib/gui/windows/guithread.h"
#include "platform/classlib/gui/windows/ihandler.h"
#include "platform/classlib/gui/windows/imsgbus.h"
#include "platform/classlib/gui/windows/itracking.h"
#include "platform/classlib/gui/windows/iwindow.h"
#include "platform/classlib/gui/windows/windowimpl.h"
