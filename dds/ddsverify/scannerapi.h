// What the syntax scanners (display, printer, logical, physical) and the
// semantic checkers may use of ddsverify: the exported entries and the run
// record, the message numbers, the shared tables and scanner state, the
// statement scanner core, and the checks and services they call. They
// include this header and none of the others of this folder; the run
// driver's own parts (options, listing, events file, expanded source) are
// not part of it.
#pragma once

#include "dds/ddsverify/ddsverify.h"     // entries, run record, ddsSource, ddsDiags
#include "dds/ddsverify/ddsmessages.h"   // the DDS message numbers (ddsmsg)
#include "dds/ddsverify/scanstate.h"     // keyword tables and the scanner state
#include "dds/ddsverify/scancore.h"      // keyword area, parameters, continuation
#include "dds/ddsverify/sourcereader.h"  // the run's source lines (ddsSourceInfo)
#include "dds/ddsverify/diagnostics.h"   // addErrorMessage and the run's results
#include "dds/ddsverify/checkreport.h"   // report, reportSevere
#include "dds/ddsverify/checkmarks.h"    // marks on nodes, field attribute questions
#include "dds/ddsverify/parvalidate.h"   // ParValidate
#include "dds/ddsverify/kwdhandlers.h"   // parameter handlers of fixed shape
#include "dds/ddsverify/kwdqueries.h"    // queries over the node chains
#include "dds/ddsverify/namecheck.h"     // names and numbers in statements
#include "dds/ddsverify/fieldchecks.h"   // columns 7-44 of a field statement
#include "dds/ddsverify/fldposchecks.h"  // column entries against keywords
#include "dds/ddsverify/commonchecks.h"  // values, edit codes and words
#include "dds/ddsverify/indicators.h"    // indicator buffers and file-wide services
#include "dds/ddsverify/extrefs.h"       // field references
#include "dds/ddsverify/dbrules.h"       // date, time and database-file rules
#include "dds/ddsverify/dbscan.h"        // shared parts of the physical- and logical-file scanners
