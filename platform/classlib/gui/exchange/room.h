// What windows hand each other: the clipboard, drag items and text drags, and
// the attribute exchange protocol between programs.
#pragma once

#include "platform/classlib/gui/exchange/ddeexchange.h"
#include "platform/classlib/gui/exchange/iclipboard.h"
#include "platform/classlib/gui/exchange/idragitem.h"
#include "platform/classlib/gui/exchange/itextdrag.h"
#include "platform/classlib/gui/exchange/owndragdrop.h"
