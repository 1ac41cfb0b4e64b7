// The drop rule of database references: over a glass, the dragged fields
// become a field part and a label each where the glass's part (or else its
// parent) takes them; the decision carries the part list of creation.
#include <string>

#include "gui/partcanvas/dbref/dbreflayout.h"
#include "gui/partcanvas/glass/dropsupport.h"
#include "gui/partcanvas/glass/glass.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/room.h"
#include "platform/classlib/gui/idragitem.h"

// The part model translates the items' (code, field) pairs for the part.
std::string databaseReferenceClassNames(IGlass* glass, const std::string& items) {
  try {
    return std::string(glass->editor()->manager().translateClassNames_E(IString(items.c_str()), glass->part()).c_str());
  } catch (const MgrException&) {
    return {};
  }
}

namespace {

bool databaseReferenceRule(IGlass* target, const IDMItem& item, DropDecision& d) {
  if (!isDatabaseReferenceItem(item.renderings())) {
    d.reason = reason_notVeskoType;
    return false;
  }
  IGlass* into = target;
  std::string translated = databaseReferenceClassNames(target, item.name());
  if (!translated.empty()) {
    d.reason = reason_directTargetAllowsIt;
  } else if (IGlass* parent = target->parent()) {
    translated = databaseReferenceClassNames(parent, item.name());
    d.reason = translated.empty() ? reason_partTypeNotAllowedOnParentOrSelf : reason_parentAllowsIt;
    into = parent;
  } else {
    d.reason = reason_directCantAndNoParent;
  }
  d.classNames = partListFromClassNames(IString(translated.c_str())).c_str();
  d.translatedClassNames = translated;
  if (translated.empty()) {
    d.indicator = DropIndicator::kNotHere;
    return true;
  }
  d.indicator = DropIndicator::kOk;
  d.offered = IDMItem::kOpDefault;
  d.targetGlass = into;
  d.proposedParent = into->part();
  d.toParent = into != target;
  return true;
}

[[maybe_unused]] const bool databaseReferenceRuleRegistered = [] {
  GlassDropSupport::setDatabaseReferenceRule(&databaseReferenceRule);
  return true;
}();

}  // namespace
