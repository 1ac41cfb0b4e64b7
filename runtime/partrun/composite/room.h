// The live parts that hold or draw more: container, notebook, canvas,
// database, component reference, DDE client, OCX, pictures, media, calendar
// and graph. What the
// part library's other rooms and entries may use.
#pragma once

#include "runtime/partrun/composite/calendarpart.h"
#include "runtime/partrun/composite/canvaspart.h"
#include "runtime/partrun/composite/componentref.h"
#include "runtime/partrun/composite/containerpart.h"
#include "runtime/partrun/composite/ddeclient.h"
#include "runtime/partrun/composite/graphpart.h"
#include "runtime/partrun/composite/mediaparts.h"
#include "runtime/partrun/composite/notebookpart.h"
#include "runtime/partrun/composite/ocxpart.h"
#include "runtime/partrun/composite/odbcpart.h"
#include "runtime/partrun/composite/picturepart.h"
