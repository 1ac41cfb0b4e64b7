// The project's message and help texts and their editor. What the
// main window and the other rooms may use.
#pragma once

#include "gui/kapedesign/texts/projecttexts.h"
