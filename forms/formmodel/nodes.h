// The node records, as the design model and the libraries above it know
// them: they live with the node store (forms/formworkspace/nodes.h), the
// lowest library every reader of the records links.
#pragma once

#include "forms/formworkspace/nodes.h"
