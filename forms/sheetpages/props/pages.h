// The node pages of the properties notebook and the groups of controls the
// field pages share (position, length, usage), each writing what the user
// entered into its node when a control is left, a spin ends or Enter is
// pressed, and only once the value passed its checks. This header gathers
// the headers of the page families.
#pragma once

#include "forms/sheetpages/props/pagecommon.h"
#include "forms/sheetpages/props/fieldbasics.h"
#include "forms/sheetpages/props/recordpages.h"
#include "forms/sheetpages/props/keywordlists.h"
#include "forms/sheetpages/props/constantpages.h"
#include "forms/sheetpages/props/indicatorpages.h"
#include "forms/sheetpages/props/subfilecontrol.h"
#include "forms/sheetpages/props/windowpages.h"
#include "forms/sheetpages/props/subfilesize.h"
#include "forms/sheetpages/props/checkingpages.h"
#include "forms/sheetpages/props/formatgroups.h"
#include "forms/sheetpages/props/referencepages.h"
#include "platform/win/exports.h"
