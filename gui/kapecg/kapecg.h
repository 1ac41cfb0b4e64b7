// kapecg: the designer's code library (module code + "CG"), loaded by name.
// It writes a component's executable part definitions (NAME.DUV) from a
// design document: the header (the version, the message boxes and message
// references, the parts with action links) and two lines for every part,
// the part entry line (class name, ID, parent ID, children) and the part's
// attribute text, every part after its parent.
#pragma once

#include <filesystem>
#include <string>

#include "platform/win/exports.h"

#include <vector>

#include "gui/partmodel/ormel.h"

class GUIDOManager;
class MBox;
class MRef;
class PWindow;

namespace kapecg {

// The definitions text of the windows and their parts, with the message
// boxes and references (either may be null).
PLAT_EXPORT std::string executableDefinitions(const std::vector<PWindow*>& windows, ormel::Environment* ev,
                                              MBox* boxes, MRef* references);
// The same of a design document's windows.
PLAT_EXPORT std::string executableDefinitions(GUIDOManager& parts);
// Writes it through the one writer; throws plat::Error when it cannot.
PLAT_EXPORT void writeExecutableDefinitions(GUIDOManager& parts, const std::filesystem::path& file);

}  // namespace kapecg

extern "C" {
// Writes the definitions of the open design (the document manager of slot
// 0) to `file`: 0 done, 1 no open design, 2 not written (the reason on
// standard error).
PLAT_EXPORT long generateExecutableDefinitions(const char* file);
}
