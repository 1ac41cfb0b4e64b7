// What the rest of the part model may use of the document objects.
#pragma once

#include "gui/partmodel/odf/common/guido.h"
#include "gui/partmodel/odf/common/mbox.h"
#include "gui/partmodel/odf/common/odf.h"
