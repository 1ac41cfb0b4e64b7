// Where the rest of the tree includes it from: the header stands in the
// class library's room `headless`.
#pragma once

#include "platform/classlib/gui/headless/iheadless.h"
