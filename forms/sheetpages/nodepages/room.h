// The node pages: the pages of files, records, date, time and timestamp
// fields, groups and help specifications, which edit their node through the
// design model and place the kit's GUIs and components, on the page base
// and the shared pages and groups of the properties window (props).
//
// The page sets and the keyword pages may use the headers included here
// and nothing else of this folder. Internal to the room:
// commandkeys.h, helpspecpage.h, qualifiedswitch.h.
#pragma once

#include "forms/sheetpages/nodepages/datetimebasics.h"
#include "forms/sheetpages/nodepages/editing.h"
#include "forms/sheetpages/nodepages/filebasics.h"
#include "forms/sheetpages/nodepages/groupbasics.h"
#include "forms/sheetpages/nodepages/helparea.h"
#include "forms/sheetpages/nodepages/helptext.h"
#include "forms/sheetpages/nodepages/keyfield.h"
#include "forms/sheetpages/nodepages/keyusage.h"
#include "forms/sheetpages/nodepages/pfkeywords.h"
#include "forms/sheetpages/nodepages/printerattributes.h"
#include "forms/sheetpages/nodepages/printerfile.h"
#include "forms/sheetpages/nodepages/recordbasics.h"
#include "forms/sheetpages/nodepages/styles.h"
