// What the rest of the part model may use of the part classes.
#pragma once

#include "gui/partmodel/parts/attrtext.h"
#include "gui/partmodel/parts/buttonparts.h"
#include "gui/partmodel/parts/chartparts.h"
#include "gui/partmodel/parts/containerpart.h"
#include "gui/partmodel/parts/menuparts.h"
#include "gui/partmodel/parts/nonvisualparts.h"
#include "gui/partmodel/parts/referenceparts.h"
#include "gui/partmodel/parts/formatwindows.h"
#include "gui/partmodel/parts/partclasses.h"
#include "gui/partmodel/parts/pcontainerwindow.h"
#include "gui/partmodel/parts/pictureparts.h"
#include "gui/partmodel/parts/subfileparts.h"
#include "gui/partmodel/parts/ptextwindow.h"
#include "gui/partmodel/parts/valueparts.h"
#include "gui/partmodel/parts/pwindow.h"
