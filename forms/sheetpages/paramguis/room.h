// The kit's parameter GUIs and components: field, font, keyword, value,
// name and message GUIs, groups, the database browser, entry fields,
// enabling, spins and the three-state switch, built on the kit's widgets
// and handlers. The pages of the properties notebook may use the headers
// included here.
#pragma once

#include "forms/sheetpages/paramguis/choicecomponents.h"
#include "forms/sheetpages/paramguis/dbbrowser.h"
#include "forms/sheetpages/paramguis/enabling.h"
#include "forms/sheetpages/paramguis/entryfields.h"
#include "forms/sheetpages/paramguis/fieldguis.h"
#include "forms/sheetpages/paramguis/fontpages.h"
#include "forms/sheetpages/paramguis/groups.h"
#include "forms/sheetpages/paramguis/headingline.h"
#include "forms/sheetpages/paramguis/keywordcomponents.h"
#include "forms/sheetpages/paramguis/keywordguis.h"
#include "forms/sheetpages/paramguis/mapvallist.h"
#include "forms/sheetpages/paramguis/messagekit.h"
#include "forms/sheetpages/paramguis/multiname.h"
#include "forms/sheetpages/paramguis/nodetext.h"
#include "forms/sheetpages/paramguis/pagespin.h"
#include "forms/sheetpages/paramguis/rtncsrloc.h"
#include "forms/sheetpages/paramguis/subcomponents.h"
#include "forms/sheetpages/paramguis/textguis.h"
#include "forms/sheetpages/paramguis/textorfield.h"
#include "forms/sheetpages/paramguis/valuechoice.h"
#include "forms/sheetpages/paramguis/valuelists.h"
