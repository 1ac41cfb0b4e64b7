/*
 * Answers questions about one part by combining its live window, its row in the control type table
 * and the part model, and keeps no copy of the results. Nearly every query passes the editor's
 * environment to the part, so the editor must outlive its glasses. The geometry methods build on
 * window(), which filters ownWindow(), and return empty results when it gives null. The tree links
 * are plain pointers: neither adding nor removing a child transfers ownership.
 */
#include "gui/partcanvas/glass/glass.h"

#include <QWidget>

#include <algorithm>

#include "gui/partcanvas/glass/dropsupport.h"
#include "gui/partcanvas/glass/glassdrops.h"
#include "gui/partcanvas/glass/glasspane.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/partwindowadapter.h"
#include "gui/partmodel/parts/room.h"

namespace {

// A control type without a table row yields 0, so every kind test on such a part answers false.
std::uint32_t kindsOf(ormel::Environment* ev, PWindow* part) {
  const controlkit::PartType* row = controlkit::partType(part->queryControlType(ev));
  return row ? row->kinds : 0;
}

}  // namespace

// The new glass only remembers its parent; it appears among the parent's children once addChild is
// called there.
IGlass::IGlass(IDesedit* editor, PWindow* part, IGlass* parent, Kind kind)
    : editor_(editor),
      part_(part),
      parent_(parent),
      kind_(kind),
      dropSupport_(std::make_unique<GlassDropSupport>(this)),
      geometry_(std::make_unique<PartWindowAdapter>(editor ? editor->environment() : nullptr, part, editor)) {}

// Runs before the members are destroyed, so no event filter is left calling the drop support of a
// glass that is gone.
IGlass::~IGlass() { revokeGlassDropTargets(*this); }

std::vector<PWindow*> childPartsOf(PWindow* part) {
  if (auto* container = dynamic_cast<PContainerWindow*>(part)) return container->children();
  return {};
}

PWindow* IGlass::parentPWindow() const { return parent_ ? parent_->part() : nullptr; }

// An index outside the list appends: with three children, 1 inserts before the second, while -1
// and 3 both add at the end.
void IGlass::addChild(IGlass* child, long index) {
  if (index < 0 || static_cast<std::size_t>(index) >= children_.size())
    children_.push_back(child);
  else
    children_.insert(children_.begin() + index, child);
}

void IGlass::removeChild(IGlass* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

QWidget* IGlass::ownWindow() const { return part_ ? part_->get_pIWindow(editor_->environment()) : nullptr; }

QWidget* IGlass::window() const {
  QWidget* w = ownWindow();
  // A window of its own (a pop-up menu's or a submenu's menu) is not drawn
  // in the design: the glass takes it as none.
  QWidget* design = editor_->getDesWin();
  // isAncestorOf does not look past a window boundary, so a menu window whose parent lies in the
  // design is turned away too. Without a design window there is nothing to compare with and the
  // window is kept.
  if (w && design && w != design && !design->isAncestorOf(w)) return nullptr;
  return w;
}

std::vector<QWidget*> IGlass::childWindows() const {
  std::vector<QWidget*> out;
  QWidget* live = window();
  if (!live) return out;
  ormel::Environment* ev = editor_->environment();
  std::vector<const QWidget*> excluded = {editor_->pane()};
  for (PWindow* child : childPartsOf(part_))
    if (QWidget* w = child->get_pIWindow(ev)) excluded.push_back(w);
  // Collects each parent before its children. An excluded window is skipped with everything below
  // it, which keeps the inner windows of child parts out as well.
  const auto walk = [&out, &excluded](const auto& self, QWidget* parent) -> void {
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (std::find(excluded.begin(), excluded.end(), child) != excluded.end() || child->isWindow()) continue;
      out.push_back(child);
      self(self, child);
    }
  };
  walk(walk, live);
  return out;
}

// Empty when the part has no window in the design. mapTo needs the design window as an ancestor,
// which window() has already ensured.
QRect IGlass::rectInDesign() const {
  QWidget* w = window();
  QWidget* design = editor_->getDesWin();
  if (!w || !design) return {};
  if (w == design) return {QPoint(0, 0), w->size()};
  return {w->mapTo(design, QPoint(0, 0)), w->size()};
}

QRect IGlass::clientRectInDesign() const { return rectInDesign(); }

bool IGlass::isCursored() const { return editor_->cursoredGlass() == this; }

bool IGlass::mayHaveChildren() const { return part_ && part_->mayHaveChildren(editor_->environment()); }

bool IGlass::childrenAreDrawnOn() const {
  return part_ && (kindsOf(editor_->environment(), part_) & (controlkit::kCanvas | controlkit::kNotebook)) != 0;
}

bool IGlass::isCanvas() const {
  return part_ && (kindsOf(editor_->environment(), part_) & controlkit::kCanvas) != 0;
}

bool IGlass::isPopUpMenuPart() const {
  return part_ && (kindsOf(editor_->environment(), part_) & controlkit::kPopUpMenu) != 0;
}

bool IGlass::isMenuType() const {
  constexpr std::uint32_t kMenus = controlkit::kMenuBar | controlkit::kPopUpMenu | controlkit::kSubmenu |
                                   controlkit::kMenuItem;
  return part_ && (kindsOf(editor_->environment(), part_) & kMenus) != 0;
}

bool IGlass::isClientArea() const { return part_ && part_->get_b_IAmClientArea(editor_->environment()); }

bool IGlass::isMoveable() const {
  return part_ && !isDesignGlass() && !isClientArea() && part_->isMoveable(editor_->environment());
}

// Direction 0x10 gives all four edges whatever other bits are set; otherwise bits that are no
// edges are masked off, so 0 stays 0.
unsigned long IGlass::allowedEdges() const {
  const unsigned long directions = sizingDirections();
  return (directions & 0x10) ? kAllEdges : (directions & kAllEdges);
}

unsigned long IGlass::sizingDirections() const {
  if (!part_ || isClientArea() || !editor_->environment()) return 0;
  // The parent has its say: the children of a notebook page keep their size.
  return part_->isAutoResizable(editor_->environment());
}
