// Drawing: graphic contexts and elements, drawn pictures of a window,
// printing, and the owner-drawn list's requests.
#pragma once

#include "platform/classlib/gui/drawing/idrawnelements.h"
#include "platform/classlib/gui/drawing/igraphic.h"
#include "platform/classlib/gui/drawing/ilistboxdraw.h"
#include "platform/classlib/gui/drawing/iprintdc.h"
