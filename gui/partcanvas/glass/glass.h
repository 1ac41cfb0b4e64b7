// IGlass: the editor's object over one part's live window. The glasses of a
// design window form a tree like the parts; the editor owns them. A glass
// knows its part, whether it is selected or has the cursor, and answers the
// editor's questions about what its part may hold. The design glass is the
// glass of the designed window's frame-window part.
#pragma once

#include <QRect>

#include <memory>
#include <vector>

#include "platform/win/exports.h"

class GlassDropSupport;
class IDesedit;
class PartWindowAdapter;
class PWindow;
class QWidget;

// The child parts of a part, in order; none for a part that holds none.
PLAT_EXPORT std::vector<PWindow*> childPartsOf(PWindow* part);

class PLAT_EXPORT IGlass {
public:
  enum Kind : unsigned char { kPartGlass = 0, kDesignGlass = 1 };

  IGlass(IDesedit* editor, PWindow* part, IGlass* parent, Kind kind);
  virtual ~IGlass();
  IGlass(const IGlass&) = delete;
  IGlass& operator=(const IGlass&) = delete;

  Kind kind() const { return kind_; }
  bool isDesignGlass() const { return kind_ == kDesignGlass; }
  IDesedit* editor() const { return editor_; }
  PWindow* part() const { return part_; }
  IGlass* parent() const { return parent_; }
  PWindow* parentPWindow() const;
  const std::vector<IGlass*>& children() const { return children_; }
  void addChild(IGlass* child, long index);
  void removeChild(IGlass* child);
  // The part's live window; null for a part without one (menu items, ...).
  QWidget* window() const;
  // The part's live window also when it is a window of its own (a pop-up
  // menu's, which stands on the desktop); null without one.
  QWidget* ownWindow() const;
  // The further windows of the part: the child windows of its live window
  // and theirs, without the windows of its child parts (they have glasses
  // of their own) and the editor's glass pane.
  std::vector<QWidget*> childWindows() const;

  // The part's rectangle in the design window's coordinates (y down from
  // the window's top left corner).
  QRect rectInDesign() const;
  // The rectangle of the area children are placed in, in the same coordinates.
  QRect clientRectInDesign() const;

  bool isSelected() const { return selected_; }
  void setSelected(bool selected) { selected_ = selected; }
  bool isCursored() const;

  // What the part may hold and how.
  bool mayHaveChildren() const;
  bool childrenAreDrawnOn() const;
  bool isCanvas() const;
  bool isPopUpMenuPart() const;
  // A menu bar, pop-up menu, submenu or menu item: its menu shows where it
  // is, and it gets no selection or cursor marks.
  bool isMenuType() const;
  bool isClientArea() const;
  bool isMoveable() const;
  // The directions in which the part may be sized, as its parent allows
  // them; 0 when it cannot be sized.
  unsigned long sizingDirections() const;
  // The edges a sizing may move, as an edge mask (0x10 of the directions
  // stands for all four).
  unsigned long allowedEdges() const;

  GlassDropSupport* dropSupport() const { return dropSupport_.get(); }
  // How the glass moves, sizes and restacks its part's window: through the
  // part model's methods.
  PartWindowAdapter& geometry() const { return *geometry_; }

private:
  IDesedit* editor_;
  PWindow* part_;
  IGlass* parent_;
  Kind kind_;
  bool selected_ = false;
  std::vector<IGlass*> children_;
  std::unique_ptr<GlassDropSupport> dropSupport_;
  std::unique_ptr<PartWindowAdapter> geometry_;
};
