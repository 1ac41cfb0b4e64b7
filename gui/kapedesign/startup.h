// The designer's process start: one designer per module code and desktop.
// A second start hands its command line to the running designer and ends;
// a first start makes the main window and runs the loop until it closes.
#pragma once

namespace kapedesign {

int runDesigner(int argc, char** argv);

}  // namespace kapedesign
