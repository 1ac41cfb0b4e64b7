// The drop rule of database references: over a glass, the dragged fields
// become an entry field and a label each where the glass's part (or else
// its parent) takes them; the decision carries the part list of creation.
#include <sstream>
#include <string>

#include "gui/controlkit/parttypes.h"
#include "gui/partcanvas/dbref/dbreflayout.h"
#include "gui/partcanvas/glass/dropsupport.h"
#include "gui/partcanvas/glass/glass.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partmodel/parts/room.h"
#include "platform/classlib/gui/idragitem.h"

namespace {

// The classes a referenced field becomes: its entry field and its label.
const std::string kFieldClasses[2] = {
    std::string(controlkit::partType(controlkit::ClassEnum::EntryField)->className),
    std::string(controlkit::partType(controlkit::ClassEnum::StaticText)->className)};

}  // namespace

// The translated class names under the glass's part, one word per part
// ("0" where the part does not take it); empty when it takes none.
std::string databaseReferenceClassNames(IGlass* glass, const std::string& items) {
  IDesedit& editor = *glass->editor();
  ormel::Environment* ev = editor.environment();
  const unsigned kind = glass->part()->queryControlType(ev) == controlkit::ClassEnum::Subfile ? 1 : 0;
  std::istringstream in(items);
  std::string out;
  bool any = false;
  for (std::string item; in >> item;) {
    for (const std::string& cls : kFieldClasses) {
      IString name(cls.c_str());
      const bool taken = translateChildClassName(kind, name) && editor.mayBeCreatedAsDirectChild(name.c_str(), glass);
      out += taken ? std::string(name.c_str()) + " " : std::string("0 ");
      any = any || taken;
    }
  }
  return any ? out : std::string();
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
