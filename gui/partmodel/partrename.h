// A part renamed in the open design: its program source and its event links
// follow the new name, as they follow a copied part's new name.
#pragma once

#include <string>
#include <vector>

#include "gui/partmodel/actionmerge.h"
#include "platform/win/exports.h"

class GUIDOManager;
class PWindow;

// The renames a new name of `part` makes, `oldName` its name before: the
// part in its window; for a window, the window and each part in it under
// the window's new name.
// The parts whose event links a new name of `part` touches, in order: the
// part when it has events linked, and for a frame window every part below
// it that has.
PLAT_EXPORT std::vector<PWindow*> partsWithEventLinks(GUIDOManager& parts, PWindow* part);

PLAT_EXPORT std::vector<MergeRename> partRenames(GUIDOManager& parts, PWindow* part, const std::string& oldName);

// Applies the renames of `part` to the program source `sourceFile` (the
// names of renamePartsInSource) and moves each event link of the renamed
// parts that names a renamed action subroutine, or the part event's own
// name before the rename, to the new name. A source that does not exist
// is left so. Answers kMergeDone, or kMergeNotWritten when the source cannot
// be read or replaced (it stays as it was and no link moves).
PLAT_EXPORT int renamePartInProgram(GUIDOManager& parts, PWindow* part, const std::string& oldName,
                                    const std::string& sourceFile);
