// The designer's keyboard accelerators: every shortcut the frame knows, and
// the sets that are active by what the frame shows.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Accelerator sets: no file (or a logical file), common to display, printer
// and physical files, one set per file kind, and the source edit view.
enum LumoAcceleratorSet : unsigned {
  kSetN = 0x01, kSetK = 0x02, kSetD = 0x04, kSetP = 0x08, kSetF = 0x10, kSetE = 0x20
};

// The command of the about picture, which a loaded file takes out of set N.
constexpr unsigned long kAboutPictureCommand = 4395;

// The keys ("Ctrl+Shift+W") and commands of the rows in any of `sets`, in
// the table's order. A key that two rows give keeps the command of the row
// of a file kind's set or the source edit view's (D, P, F, E) over one of
// the other sets, else the first row's.
std::vector<std::pair<std::string, unsigned long>> lumoAccelerators(unsigned sets, bool withAboutPicture);
