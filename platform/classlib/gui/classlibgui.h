// The class library's windows: include this for the whole window library.
#pragma once
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ifiledlg.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/igraphics.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/classlib/gui/ihelpwin.h"
#include "platform/classlib/gui/imenu.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/gui/inotifier.h"
#include "platform/classlib/gui/iwindow.h"
