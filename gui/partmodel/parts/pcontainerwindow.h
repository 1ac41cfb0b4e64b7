// PContainerWindow, the base of every part that holds child parts: the
// ordered children, the shallow and deep walks, adding, moving and deleting
// children, and the children's persistence together with the part.
#pragma once

#include <vector>

#include "gui/partmodel/parts/ptextwindow.h"

inline constexpr unsigned long kContainerGroup = 9000;

class PLAT_EXPORT PContainerWindow : public PTextWindow {
public:
  ~PContainerWindow() override;

  bool mayHaveChildren(Environment*) override { return true; }
  unsigned long getPWindowCount(Environment*, unsigned long) override { return children_.size(); }
  PWindow* getNextShallowPWindow(Environment* ev, bool next, unsigned long flag) override;
  PWindow* getNextDeepPWindow(Environment* ev, bool next, unsigned long flag) override;
  long getIndexOfPWindow(Environment* ev, PWindow* child) override;
  // Adds the child with the checks (`addChildPWindow_I` with `check`), marks
  // the document changed and makes the container the child's parent.
  void addChildPWindow(Environment* ev, PWindow* child, long index) override;
  // Inserts the child at `index` (-1 appends; 101 to 103 for a place that
  // is none) and gives it the flags this container sets on a new child.
  // With `check`, a child coming from another window (not in a stand-alone
  // document) first takes a name free in its new window and has its name
  // registration moved there. Whether the child is admitted is asked by the
  // callers (`mayPWindowBeAdded`) before they add it: part definitions and
  // pasted trees hold children the containers' rules would refuse.
  void addChildPWindow_I(Environment* ev, PWindow* child, long index, bool check);
  void addName(Environment* ev, const char* name) override;
  void removeName(Environment* ev, const char* name) override;
  // Deletes the child and its subtree; reason 18 when it is no child.
  virtual void deleteChild(Environment* ev, PWindow* child);
  virtual void moveChildPWindow(Environment* ev, long from, long to);
  void moveChildPWindowToAnother(Environment* ev, PWindow* child, PContainerWindow* newParent, long index);
  void deleteChildPWindowWithIndex(Environment* ev, long index);
  PWindow* getNthChildPWindow(Environment* ev, long n);
  // The element fetch of the document store (group 45000, reasons 18 to 20).
  PWindow* getChildPWindowWithIndex(Environment* ev, long index);
  long getIndexOfPWindowWithName(Environment* ev, const char* name);
  long getIndexOfPWindowWithID(Environment* ev, unsigned long id);
  long getIndexOfPWindowWithClassEnum(Environment* ev, ClassEnum type);
  // The first child of the type, or the last child when none is of it.
  PWindow* getFirstChildPWindow(Environment* ev, ClassEnum type);
  // Its own place and size; with `alone` 0 each child's too, down the tree
  // (reason 15 for a child that is no part object).
  void copyAttributesPM2Ormel(Environment* ev, unsigned long what, long alone = 1) override;
  // Orders the children by their tab order indexes and numbers them anew.
  void sortWithTabOrderIndex(Environment* ev) override;
  // "KAPESCanvas" for frame windows and notebook pages, and so on; "" else.
  const char* defaultChildClass(Environment* ev) override;
  const std::vector<PWindow*>& children() const { return children_; }
  // The children as a list of their own: the parts are shared, not copied.
  std::vector<PWindow*> _get_controls(Environment* ev) const;
  // Takes the list as the children; parts it no longer holds stay the
  // caller's. The walks start again.
  void _set_controls(Environment* ev, std::vector<PWindow*> controls);
  // Sets the designer flags a new child takes from this container; the
  // document's manager runs it as it attaches a new part.
  virtual void initializeChildAttributes(Environment*, PWindow*) {}
  // Whether the child (or a part of `className`) may be added: with `check`
  // it must be an object of the model, else reason 14 unless `quiet`.
  // Frames and menus add their own rules.
  bool mayPWindowBeAdded(Environment* ev, PWindow* child, const char* className, bool check, bool quiet) override;
  // The class of a child the container is asked to admit (from `child` or
  // `className`), after the container's own check; null when that check
  // refused it or the class lookup failed (raised in `group`).
  M_PWindow* admittedClass(Environment* ev, PWindow* child, const char* className, bool check, bool quiet,
                           unsigned long group);
  bool hasDefaultChild(Environment*) override { return true; }
  // Whether a part below this top part bears the name.
  bool locateName(Environment* ev, const char* name) const;
  // The parts to make for a database field dropped here: appends their class
  // names to `classNames` and answers 0 (known), 1 (unknown description) or 2
  // (no part can be made here). Frame windows, notebook pages, subfiles and
  // canvases make parts; other containers answer 2.
  virtual int getDBRefClasses(Environment* ev, const char* description, std::string& classNames, long where);
  // The names registered below this top part.
  const std::vector<std::string>& registeredNames() const { return names_; }

  void restorePWindow(Environment* ev, QWidget* parentWindow, long index) override;
  // The children's live windows go first, the last child first, each
  // telling its own watcher; a top part is hidden before, so that its parts
  // do not vanish one by one.
  void deleteIWindow(Environment* ev) override;
  // The container's resource script, then each child's in child order.
  bool generateRC(Environment* ev, unsigned long a, unsigned long b, unsigned long c) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;

private:
  // `withChildren` false: the children's windows go with this one unseen,
  // as when the container itself is freed.
  void deleteLiveWindows(Environment* ev, bool withChildren);

  std::vector<PWindow*> children_;
  std::vector<std::string> names_;
  long shallowCursor_ = -1;
  long deepCursor_ = -1;
  bool deepInside_ = false;
  PWindow* deepChild_ = nullptr;
  bool deepChildStarted_ = false;
};

ORMEL_DECLARE_CLASS(PContainerWindow);
