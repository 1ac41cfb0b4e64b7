// Where the rest of the tree includes it from: the header stands in the
// class library's room `windows`.
#pragma once

#include "platform/classlib/gui/windows/iwindow.h"
