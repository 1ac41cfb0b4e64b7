/*
 * Asks the part or the manager and walks containers recursively; a null part gives false, or 3,
 * which leaves the caller's AND unchanged.
 */
#include "gui/partmodel/pastechecks.h"

#include "gui/controlkit/parttypes.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/room.h"

bool mayMultipleControlsBeAdded(ormel::Environment* ev, PWindow* part) {
  return part && part->mayMultipleControlsBeAdded(ev);
}

unsigned long partTreeApplicationType(OrmelManager& manager, PWindow* part) {
  unsigned long type = 3;
  if (!part) return type;
  // ANDing only clears bits: 3, then 3, then 1 gives 1.
  type &= manager.getApplicationType_E(part, nullptr);
  if (auto* container = dynamic_cast<PContainerWindow*>(part))
    for (PWindow* child : container->children()) type &= partTreeApplicationType(manager, child);
  return type;
}
