// The properties window: its page base (sheet.h), the pages and groups that
// the page sets and the node pages share, the page sets by node kind and
// keyword id, the indicators GUI and the entries bound by name.
//
// The keyword pages and the node pages may use the headers included here.
#pragma once

#include "forms/sheetpages/props/indicatorsgui.h"
#include "forms/sheetpages/props/pages.h"
#include "forms/sheetpages/props/pagesets.h"
#include "forms/sheetpages/props/sheet.h"
