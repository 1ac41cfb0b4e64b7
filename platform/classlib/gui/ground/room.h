// The ground every window stands on: the application and its resources, the
// GUI thread and the calls other threads hand to it, notifiers, colours, fonts
// and places, picture files, and the library's strings as the window system's.
// What every other room of the class library's windows may use.
#pragma once

#include "platform/classlib/gui/ground/fontdata.h"
#include "platform/classlib/gui/ground/guiground.h"
#include "platform/classlib/gui/ground/iapp.h"
#include "platform/classlib/gui/ground/igraphics.h"
#include "platform/classlib/gui/ground/inotifier.h"
#include "platform/classlib/gui/ground/mnemonics.h"
#include "platform/classlib/gui/ground/iresourceid.h"
#include "platform/classlib/gui/ground/picturefile.h"
#include "platform/classlib/gui/ground/qtstring.h"
