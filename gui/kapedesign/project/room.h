// Autosave with its options, and the project's information. What the
// main window and the other rooms may use.
#pragma once

#include "gui/kapedesign/project/autosave.h"
#include "gui/kapedesign/project/projectinfo.h"
