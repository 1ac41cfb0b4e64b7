// Cursor navigation between glasses, and its commands.
#include "gui/partcanvas/navigation.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

#include <algorithm>

#include "gui/partcanvas/editorservices.h"
#include "gui/partcanvas/glass/glass.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/guidomanager.h"

namespace {

// Place of a glass for ordering, in the stored coordinates of its part. The zero defaults are what
// a glass without a part gets.
struct Position {
  long x = 0, y = 0;
};

// Takes the global environment because the comparers receive no editor to ask. A glass whose part
// is null counts as standing at (0, 0), so callers that care drop such glasses first, as
// childGlasses does.
Position positionOf(const IGlass* g) {
  ormel::Environment* ev = ormel::ormelGetGlobalEnvironment();
  PWindow* part = g->part();
  return part ? Position{part->_get_l_Left(ev), part->_get_l_Bottom(ev)} : Position{};
}

// -1, 0 or 1 for a against b in the mode's order.
int order(const IGlass* a, const IGlass* b, int mode) {
  // The second coordinate decides only when the first is equal. In mode 1, (10, 50) against (10,
  // 20) gives first 0 and second 30, hence 1; in mode 0 the same pair is settled at once by y.
  const Position p = positionOf(a), q = positionOf(b);
  const long first = mode == 1 ? p.x - q.x : p.y - q.y;
  const long second = mode == 1 ? p.y - q.y : p.x - q.x;
  if (first != 0) return first > 0 ? 1 : -1;
  return second > 0 ? 1 : (second < 0 ? -1 : 0);
}

// The glasses of the parent's children, in child order.
std::vector<IGlass*> childGlasses(const IGlass* parent) {
  // Glasses without a part are left out, so the result can be empty even when the parent has
  // children.
  std::vector<IGlass*> out;
  for (IGlass* c : parent->children())
    if (c->part()) out.push_back(c);
  return out;
}

// The test is a plain function pointer, so a lambda given here cannot capture; the manager reaches
// it as an argument. Null when no glass passes.
IGlass* firstGlassWhere(IDesedit& editor, bool (*test)(GUIDOManager&, PWindow*)) {
  for (const auto& g : editor.glasses())
    if (g->part() && test(editor.manager(), g->part())) return g.get();
  return nullptr;
}

}  // namespace

// With a null glass both comparers give 0, so a 0 from one does not imply that the other holds.
int greater(const IGlass* a, const IGlass* b, int mode) { return a && b && order(a, b, mode) > 0 ? 1 : 0; }
int less(const IGlass* a, const IGlass* b, int mode) { return a && b && order(a, b, mode) < 0 ? 1 : 0; }

int GlassesAreEqual(const IGlass* a, const IGlass* b) {
  if (!a || !b) return 0;
  const Position p = positionOf(a), q = positionOf(b);
  return p.x == q.x && p.y == q.y ? 1 : 0;
}

// The walk starts at the parent, so a glass does not count as its own descendant.
int isDescendantOf(const IGlass* glass, const IGlass* ancestor) {
  for (const IGlass* g = glass ? glass->parent() : nullptr; g; g = g->parent())
    if (g == ancestor) return 1;
  return 0;
}

int isDescendantOfGlass(const IGlass* glass, const std::vector<IGlass*>& glasses) {
  return std::any_of(glasses.begin(), glasses.end(), [glass](IGlass* g) { return isDescendantOf(glass, g) != 0; })
             ? 1
             : 0;
}

// Siblings at one position are told apart by child order: forward visits them first to last,
// backward last to first. With A at y 10 and B, C both at y 30 (equal x, mode 0), forward runs A,
// B, C, A and backward A, C, B, A.
IGlass* FindNextWithParent(GlassComparer choose, GlassComparer after, int mode, IGlass* glass, IGlass* parent,
                           int backward) {
  if (!glass) return nullptr;
  // Without a parent there are no siblings to step to, and the glass itself is the answer.
  if (!parent) return glass;
  const std::vector<IGlass*> kids = childGlasses(parent);
  if (kids.empty()) return nullptr;
  const auto at = std::find(kids.begin(), kids.end(), glass);
  // Ties matter here: forward a candidate must be strictly better, so the first of equals stays;
  // backward an equal candidate replaces the best, so the last of equals wins.
  const auto better = [&](IGlass* c, IGlass* best) {
    return !best || (backward ? !choose(best, c, mode) : choose(c, best, mode) != 0);
  };
  IGlass* before = nullptr;
  IGlass* sameBefore = nullptr;
  // Siblings ahead of the glass in child order. If the glass is not among the children, this loop
  // covers them all and the second one none.
  for (auto it = kids.begin(); it != at; ++it) {
    if (GlassesAreEqual(*it, glass)) sameBefore = *it;
    if (after(*it, glass, mode) && better(*it, before)) before = *it;
  }
  // Going back within a stack: the nearest sibling ahead in child order at the same position comes
  // before any other position.
  if (backward && sameBefore) return sameBefore;
  IGlass* behind = nullptr;
  // Starts past the glass itself; the end test keeps the iterator from being advanced beyond the
  // end.
  for (auto it = at == kids.end() ? at : at + 1; it != kids.end(); ++it) {
    if (!backward && GlassesAreEqual(*it, glass)) return *it;
    if (after(*it, glass, mode) && better(*it, behind)) behind = *it;
  }
  // Both candidates lie on the wanted side of the glass, and the nearer one wins. On equal
  // positions forward takes `before` and backward `behind`, which keeps to child order.
  IGlass* chosen = nullptr;
  if (!backward)
    chosen = before ? (behind && after(before, behind, mode) ? behind : before) : behind;
  else
    chosen = (!behind || (before && after(behind, before, mode))) ? before : behind;
  if (chosen) return chosen;
  // Past the last one: the other end.
  for (IGlass* c : kids)
    if (better(c, chosen)) chosen = c;
  return chosen;
}

// With no cursor the first glass of the editor takes it, whichever the direction.
void setNextControl(IDesedit& editor, int forward, int mode) {
  if (editor.glasses().empty()) return;
  IGlass* cursored = editor.cursoredGlass();
  if (!cursored) {
    editor.setcursoredGlass(editor.glasses().front().get(), 1);
    return;
  }
  // The comparers swap together with the direction flag; FindNextWithParent relies on the three
  // agreeing.
  IGlass* next = forward ? FindNextWithParent(&less, &greater, mode, cursored, cursored->parent(), 0)
                         : FindNextWithParent(&greater, &less, mode, cursored, cursored->parent(), 1);
  if (next) editor.setcursoredGlass(next, 1);
}

void setNextLevel(IDesedit& editor, int down) {
  IGlass* cursored = editor.cursoredGlass();
  if (!cursored || !cursored->part()) return;
  if (!down) {
    if (IGlass* up = cursored->parent())
      editor.setcursoredGlass(up, 1);
    else
      QApplication::beep();
    return;
  }
  // The child cursored last under the part, else its first child.
  if (IGlass* last = editor.glassOf(editor.defaultChildOf(cursored->part()))) {
    editor.setcursoredGlass(last, 1);
    return;
  }
  const std::vector<IGlass*> kids = childGlasses(cursored);
  if (!cursored->part()->mayHaveChildren(editor.environment()) || kids.empty()) {
    QApplication::beep();
    return;
  }
  editor.setcursoredGlass(kids.front(), 1);
}

// The mask keeps the value within 0 to 3, the four values of Region.
Region currentRegion(const IDesedit& editor) { return static_cast<Region>(editor.currentRegion() & 3); }

void setNextRegion(IDesedit& editor, int forward) {
  int region = static_cast<int>(currentRegion(editor));
  // Regions that yield no glass are passed over. The loop ends because the frame, met within four
  // steps, returns unconditionally.
  for (;;) {
    // Adding 3 modulo 4 is a step back: from the frame, 0 + 3 gives 3, the client area; from 3, 6
    // & 3 gives 2, the menu.
    region = (region + (forward ? 1 : 3)) & 3;
    // The part last cursored in the region, else the region's first glass.
    IGlass* to = editor.glassOf(editor.rememberedPart(region));
    switch (static_cast<Region>(region)) {
      case Region::kFrame:
        editor.setcursoredGlass(editor.pdesignGlassAsGlass(), 1);
        return;
      case Region::kFrameExtension:
        if (!to)
          to = firstGlassWhere(editor,
                               [](GUIDOManager& m, PWindow* p) { return m.isFrameExtensionType_E(p, nullptr); });
        break;
      case Region::kMenu:
        if (!to) to = pfindAMenu(editor);
        break;
      case Region::kClientArea:
        if (!to) to = editor.pclientAreaGlass();
        break;
    }
    if (to) {
      editor.setcursoredGlass(to, 1);
      return;
    }
  }
}

void setNextTabStop(IDesedit& editor, int forward) {
  IGlass* client = editor.pclientAreaGlass();
  IGlass* cursored = editor.cursoredGlass();
  if (!client || !client->part() || !cursored || !cursored->part()) return;
  // Only inside the client area.
  if (cursored != client && !isDescendantOf(cursored, client)) return;
  IGlass* parent = cursored->parent();
  if (!parent) return;
  ormel::Environment* ev = editor.environment();
  std::vector<IGlass*> stops;
  // The candidates are the cursored glass's siblings, in child order rather than by position. A
  // part must be of a tab stop type and also have the style set.
  for (IGlass* c : childGlasses(parent))
    if (c->part()->isTabStopType(ev) && (c->part()->_get_ul_Styles(ev) & partstyle::kTabStop)) stops.push_back(c);
  if (stops.empty()) {
    editor.setcursoredGlass(editor.pdesignGlassAsGlass(), 1);
    return;
  }
  // A cursored part that is no tab stop itself is not found; forward then goes to the first stop
  // and backward to the last, the same as wrapping around.
  const auto at = std::find(stops.begin(), stops.end(), cursored);
  IGlass* next = nullptr;
  if (forward)
    next = (at == stops.end() || at + 1 == stops.end()) ? stops.front() : *(at + 1);
  else
    next = (at == stops.end() || at == stops.begin()) ? stops.back() : *(at - 1);
  editor.setcursoredGlass(next, 1);
}

namespace {

// Returns false for ids that are not navigation commands. Each pair of cases shares a call, the
// comparison with the id giving the direction.
bool navigationCommand(IDesedit& editor, unsigned long id, bool) {
  switch (id) {
    case navcmd::kNextPart:
    case navcmd::kPreviousPart:
      setNextControl(editor, id == navcmd::kNextPart, 0);
      return true;
    case navcmd::kNextPartByColumn:
    case navcmd::kPreviousPartByColumn:
      setNextControl(editor, id == navcmd::kNextPartByColumn, 1);
      return true;
    case navcmd::kLevelDown:
    case navcmd::kLevelUp:
      setNextLevel(editor, id == navcmd::kLevelDown);
      return true;
    case navcmd::kNextRegion:
    case navcmd::kPreviousRegion:
      setNextRegion(editor, id == navcmd::kNextRegion);
      return true;
    case navcmd::kNextTabStop:
    case navcmd::kPreviousTabStop:
      setNextTabStop(editor, id == navcmd::kNextTabStop);
      return true;
    default:
      return false;
  }
}

// The initializer does the registering while the static objects are being set up, so
// addCommandHandler and addCommandName must already work at that stage. The value itself merely
// gives the lambda something to initialize.
[[maybe_unused]] const bool navigationRegistered = [] {
  IDesedit::addCommandHandler(&navigationCommand);
  const std::pair<const char*, unsigned long> names[] = {
      {"Next part", navcmd::kNextPart},
      {"Previous part", navcmd::kPreviousPart},
      {"Next part by column", navcmd::kNextPartByColumn},
      {"Previous part by column", navcmd::kPreviousPartByColumn},
      {"Level down", navcmd::kLevelDown},
      {"Level up", navcmd::kLevelUp},
      {"Next region", navcmd::kNextRegion},
      {"Previous region", navcmd::kPreviousRegion},
      {"Next tab stop", navcmd::kNextTabStop},
      {"Previous tab stop", navcmd::kPreviousTabStop},
  };
  for (const auto& [text, id] : names) IDesedit::addCommandName(text, id);
  return true;
}();

}  // namespace
