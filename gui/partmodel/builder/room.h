// What the rest of the part model may use of the design-time control builder.
#pragma once

#include "gui/partmodel/builder/omnuic.h"
