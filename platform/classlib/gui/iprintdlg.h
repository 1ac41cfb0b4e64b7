// Where the rest of the tree includes it from: the header stands in the
// class library's room `dialogs`.
#pragma once

#include "platform/classlib/gui/dialogs/iprintdlg.h"
