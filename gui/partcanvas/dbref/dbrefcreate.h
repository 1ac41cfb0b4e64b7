// The parts of an accepted database-reference drop: an entry field and a
// label per referenced field made under the decision's target, their
// attributes set by the database reference library (module code + "DBRF")
// and laid out as a form, labels left and the fields in one column.
#pragma once

#include <QPoint>

#include <vector>

#include "platform/win/exports.h"

class IDesedit;
class IDMItem;
class PWindow;
struct DropDecision;

// The parts made, in creation order; none when nothing could be made. The
// creation and the layout are an undo entry each. `dropped` is the dropped
// item, whose two texts (source name, name) go to the library; null for a
// loaded-pointer click, which gives it two empty texts. Without the library
// or its entry IAccessError leaves the creation (the parts stay as made);
// a pending part-model error leaves it as MgrException after the layout.
PLAT_EXPORT std::vector<PWindow*> createFromDatabaseReference(IDesedit& editor, const DropDecision& decision,
                                                              QPoint point, const IDMItem* dropped);
