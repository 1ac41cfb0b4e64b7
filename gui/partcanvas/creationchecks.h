// The editor's creation checks, asked before parts are made: may the parts
// on the part clipboard be pasted into a part, and may parts of listed
// classes be made in it. A check that finds the target refusing and its
// parent accepting moves the target to the parent.
#pragma once

#include <string>

#include "gui/partmodel/ormel.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class PWindow;
class GUIDOManager;

// The answers of the checks.
namespace creationcheck {
inline constexpr int kMayBeCreated = 0;
// Nothing to create, no target, or the editor's frame is disabled.
inline constexpr int kNothingToCreate = 1;
// Several parts, and the target takes only one at a time.
inline constexpr int kOnePartOnly = 3;
// A class may not be added to the target.
inline constexpr int kClassRefused = 8;
}  // namespace creationcheck

// Whether `parent` takes a child of the class by the editor's placing rules.
PLAT_EXPORT bool mayPartOfClassBeAdded(ormel::Environment* ev, PWindow* parent, const std::string& className);

// The classes of the list (a count before a name stands it that often)
// checked against `*target` alone: each under its own name, and with a
// non-zero `translate` also under the names it takes in other kinds of
// target. On success `names` is rewritten as the accepted names, each with
// a count of one ("1 NAME 1 NAME ...").
PLAT_EXPORT int _MayClassesBeCreated(IString& names, PWindow** target, ormel::Environment* ev, int translate);
// The same, asking the target's parent when the target refuses: the parent
// that accepts becomes `*target`. Empty `names` asks whether the target (or
// its parent) may hold children at all.
PLAT_EXPORT int MayClassesBeCreated(IString& names, PWindow** target, ormel::Environment* ev, int translate);
PLAT_EXPORT int MayClassesBeCreated(IString& names, PWindow* target, ormel::Environment* ev, int translate);
// The check for the classes of the parts on the part clipboard of the
// project; kNothingToCreate when it holds none (or cannot be read).
PLAT_EXPORT int CanPasteBePerformed(PWindow** target, ormel::Environment* ev, int translate);
PLAT_EXPORT int CanPasteBePerformed(PWindow* target, ormel::Environment* ev, int translate);

// The project whose parts are being designed: the document manager's, else
// the active editor's; null when neither exists.
PLAT_EXPORT GUIDOManager* designProject();
