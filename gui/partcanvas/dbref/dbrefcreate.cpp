// Creation from an accepted database-reference drop.
#include "gui/partcanvas/dbref/dbrefcreate.h"

#include <utility>

#include "gui/partcanvas/dbref/dbreflayout.h"
#include "gui/partcanvas/dbreference.h"
#include "gui/partcanvas/glass/dropsupport.h"
#include "gui/partcanvas/glass/glass.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/resources.h"
#include "gui/partmodel/parts/room.h"
#include "platform/classlib/gui/idragitem.h"
#include "gui/partmodel/guidomanager.h"
#include "platform/classlib/idynamiclinklibrary.h"

std::vector<PWindow*> createFromDatabaseReference(IDesedit& editor, const DropDecision& decision, QPoint point,
                                                  const IDMItem* dropped) {
  IGlass* target = decision.targetGlass;
  if (!target || !decision.accepted()) return {};
  const std::string& translated = decision.translatedClassNames;
  editor.setptargetGlass(target);
  const int madeAny = editor.createPartsAt(decision.classNames, point, 1);
  editor.setptargetGlass(nullptr);
  if (!madeAny) return {};
  // The creation leaves exactly its parts selected, in creation order.
  std::vector<PWindow*> made;
  for (IGlass* g : editor.selection().glasses()) made.push_back(g->part());

  // One entry per database item's part: (field, label) pairs, null where
  // an item yields no part.
  std::vector<PWindow*> fields;
  for (long index : fieldListIndexes(IString(translated.c_str()), made.size()))
    fields.push_back(index < 0 ? nullptr : made[static_cast<std::size_t>(index)]);

  ormel::Environment* ev = editor.environment();
  // A library or entry that cannot be bound throws IAccessError: the parts
  // made stay, nothing is laid out. The library stays bound to the end.
  const IDynamicLinkLibrary library(moduleLibraryName("DBRF").c_str());
  const auto set = reinterpret_cast<SetControlAttributesC>(library.procAddress(kSetControlAttributes));
  {
    // The dropped item's two texts; a click has none.
    IString first(dropped ? dropped->sourceName().c_str() : "");
    IString second(dropped ? dropped->name().c_str() : "");
    editor.setcreatingANewControl(1);
    set(first, second, fields, ev);
    editor.setcreatingANewControl(0);
  }

  std::vector<DbRefLayoutEntry> entries;
  for (PWindow* part : fields) {
    DbRefLayoutEntry e;
    if (part) {
      e.present = true;
      e.hasGlass = editor.glassOf(part) != nullptr;
      long w = 0, h = 0;
      part->getSize(ev, w, h);
      e.position = IPoint(part->_get_l_Left(ev), part->_get_l_Bottom(ev));
      e.size = ISize(w, h);
    }
    entries.push_back(e);
  }
  const std::vector<bool> moved = layOutDatabaseFields(entries);
  std::vector<std::pair<IGlass*, QRect>> moves;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!moved[i] || !fields[i]) continue;
    IGlass* glass = editor.glassOf(fields[i]);
    if (!glass) continue;
    const PartRect at{entries[i].position.x(), entries[i].position.y(), entries[i].size.width(),
                      entries[i].size.height()};
    moves.emplace_back(glass, editor.designRect(glass->parent(), at));
  }
  if (!moves.empty()) editor.moveParts(moves);
  // A pending part-model error of the layout reaches the caller.
  editor.manager().queryOrmelException();
  return made;
}
