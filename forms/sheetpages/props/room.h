// The properties window: its page base (sheet.h), the indicators GUI, and
// the pages and groups that the page sets and the node pages share (the
// field name, default value, description and CCSID groups, the keyword
// switches, the constant field page, the page texts).
//
// The node pages, the page sets and the keyword pages may use the headers
// included here.
#pragma once

#include "forms/sheetpages/props/indicatorsgui.h"
#include "forms/sheetpages/props/pages.h"
#include "forms/sheetpages/props/sheet.h"
#include "forms/sheetpages/props/ccsidcanvas.h"
#include "forms/sheetpages/props/constantbasics.h"
#include "forms/sheetpages/props/fieldnamecomponent.h"
#include "forms/sheetpages/props/fieldswitches.h"
#include "forms/sheetpages/props/keywordswitch.h"
#include "forms/sheetpages/props/mapvalues.h"
#include "forms/sheetpages/props/pagetexts.h"
#include "forms/sheetpages/props/textguicanvas.h"
