// A field's colour and display attributes as the design page changes them:
// the COLOR and DSPATR keywords of a display file, HIGHLIGHT and UNDERLINE
// of a printer file, made under the current named indicator set when it
// has indicators on. A change that would have to merge two indicator
// conditions into one keyword is refused (result 0) and leaves the field
// as it was.
#pragma once

#include "forms/formmodel/nodes.h"

namespace fieldstyle {

// Gives the field the colour (the design colour codes; -3 the default):
// 1 when it has it now, 0 when refused.
int setColor(ND_Field* field, short shown, short color);
// Switches one display attribute bit on or off: 1 when done (or nothing to
// do), 0 when refused.
int setAttribute(ND_Field* field, unsigned short shown, unsigned short bit, int on);

}  // namespace fieldstyle
