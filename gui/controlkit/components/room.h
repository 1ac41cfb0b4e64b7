// Components: the OCX container (its part, site and information), the non-visual parts and the Java bean
// bridge. What the part control
// library's other files may use.
#pragma once

#include "gui/controlkit/components/ocxinfo.h"
#include "gui/controlkit/components/ocxpart.h"
#include "gui/controlkit/components/ocxsite.h"
#include "gui/controlkit/components/nonvisual.h"
#include "gui/controlkit/components/beancenter.h"
