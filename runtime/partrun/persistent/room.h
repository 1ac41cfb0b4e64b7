// The persistent parts: each type's attribute record read from the part's
// definition, and the pieces every record is made of. What the library's live
// parts and entries may use.
#pragma once

#include "runtime/partrun/persistent/areastyles.h"
#include "runtime/partrun/persistent/componentreftypes.h"
#include "runtime/partrun/persistent/containertypes.h"
#include "runtime/partrun/persistent/controltypes.h"
#include "runtime/partrun/persistent/ddeclienttypes.h"
#include "runtime/partrun/persistent/gaugetypes.h"
#include "runtime/partrun/persistent/lineitems.h"
#include "runtime/partrun/persistent/mediatypes.h"
#include "runtime/partrun/persistent/menutypes.h"
#include "runtime/partrun/persistent/odbctypes.h"
#include "runtime/partrun/persistent/parttypes.h"
#include "runtime/partrun/persistent/pcontrolbase.h"
#include "runtime/partrun/persistent/picturetypes.h"
#include "runtime/partrun/persistent/subfiletypes.h"
