// The import of host display files and its dialog. What the
// main window and the other rooms may use.
#pragma once

#include "gui/kapedesign/import/importdialog.h"
