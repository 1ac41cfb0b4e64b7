// The subfile grid: its rows and sorting, its tool bar and the container control that shows them. What the part control
// library's other files may use.
#pragma once

#include "gui/controlkit/subfile/subfile.h"
#include "gui/controlkit/subfile/subfilesort.h"
#include "gui/controlkit/subfile/subfiletoolbar.h"
#include "gui/controlkit/subfile/acontainer.h"
