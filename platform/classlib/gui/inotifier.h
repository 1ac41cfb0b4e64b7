// Where the rest of the tree includes it from: the header stands in the
// class library's room `ground`.
#pragma once

#include "platform/classlib/gui/ground/inotifier.h"
