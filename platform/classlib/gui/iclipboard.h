// Where the rest of the tree includes it from: the header stands in the
// class library's room `exchange`.
#pragma once

#include "platform/classlib/gui/exchange/iclipboard.h"
