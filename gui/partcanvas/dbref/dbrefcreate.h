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
// creation and the layout are an undo entry each. Without the library the
// parts stay as made.
PLAT_EXPORT std::vector<PWindow*> createFromDatabaseReference(IDesedit& editor, const IDMItem& item,
                                                              const DropDecision& decision, QPoint point);
