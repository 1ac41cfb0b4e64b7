// The keyword parameter widget kit: widgets over the class library's
// controls, handlers, converters, parameter GUIs and components, name
// sources, and the contracts of the outside validation library.
//
// The pages of the properties notebook may use the headers included here
// and nothing else of this folder. Internal to the room: isa.h, the kit's
// own type scheme; validation.h, what the kit asks of the validation
// objects; headingline.h and threestate.h, widgets of the kit's GUIs.
#pragma once

#include "forms/sheetpages/kit/choicecomponents.h"
#include "forms/sheetpages/kit/colorbuttons.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/dbbrowser.h"
#include "forms/sheetpages/kit/editcodes.h"
#include "forms/sheetpages/kit/enabling.h"
#include "forms/sheetpages/kit/entryfields.h"
#include "forms/sheetpages/kit/fieldguis.h"
#include "forms/sheetpages/kit/fontpages.h"
#include "forms/sheetpages/kit/groups.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/hosting.h"
#include "forms/sheetpages/kit/keywordcomponents.h"
#include "forms/sheetpages/kit/keywordguis.h"
#include "forms/sheetpages/kit/lists.h"
#include "forms/sheetpages/kit/mapvallist.h"
#include "forms/sheetpages/kit/messagekit.h"
#include "forms/sheetpages/kit/multiname.h"
#include "forms/sheetpages/kit/namesources.h"
#include "forms/sheetpages/kit/nodetext.h"
#include "forms/sheetpages/kit/notebookutil.h"
#include "forms/sheetpages/kit/pagespin.h"
#include "forms/sheetpages/kit/rtncsrloc.h"
#include "forms/sheetpages/kit/selectors.h"
#include "forms/sheetpages/kit/subcomponents.h"
#include "forms/sheetpages/kit/textguis.h"
#include "forms/sheetpages/kit/textorfield.h"
#include "forms/sheetpages/kit/tokenchoice.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/valuechoice.h"
#include "forms/sheetpages/kit/valuelists.h"
#include "forms/sheetpages/kit/widgets.h"
