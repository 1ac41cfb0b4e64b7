// The keyword pages of help: help areas and panels, help identifiers, help
// records, help shelves and object names. What the
// notebook's other rooms may use.
#pragma once

#include "forms/sheetpages/helppages/helppages.h"
#include "forms/sheetpages/helppages/hlpidpage.h"
#include "forms/sheetpages/helppages/hlprcdpage.h"
#include "forms/sheetpages/helppages/hlpshelfpage.h"
#include "forms/sheetpages/helppages/objectnamepages.h"
