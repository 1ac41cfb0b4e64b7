// The keyword parameter widget kit: widgets over the class library's
// controls, handlers, converters, parameter GUIs and components, name
// sources, and the contracts of the outside validation library.
//
// The kit's parameter GUIs (room `paramguis`) and the pages of the
// properties notebook may use the headers included here and nothing else of
// this folder; validation.h, what the kit asks of the validation objects, is
// for the GUIs that check values. Internal to the room: isa.h, the kit's own
// type scheme.
#pragma once

#include "forms/sheetpages/kit/colorbuttons.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/editcodes.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/hosting.h"
#include "forms/sheetpages/kit/lists.h"
#include "forms/sheetpages/kit/namesources.h"
#include "forms/sheetpages/kit/notebookutil.h"
#include "forms/sheetpages/kit/selectors.h"
#include "forms/sheetpages/kit/tokenchoice.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/validation.h"
#include "forms/sheetpages/kit/widgets.h"
