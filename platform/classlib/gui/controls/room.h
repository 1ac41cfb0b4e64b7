// The controls: entry fields, buttons, lists, notebooks, canvases and the
// container, and what frames and dialogs use of the controls' inside.
#pragma once

#include "platform/classlib/gui/controls/controlsupport.h"
#include "platform/classlib/gui/controls/icombolimit.h"
#include "platform/classlib/gui/controls/icontainer.h"
#include "platform/classlib/gui/controls/icontrols.h"
#include "platform/classlib/gui/controls/inotebooktabs.h"
