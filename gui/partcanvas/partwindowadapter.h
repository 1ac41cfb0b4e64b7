// PartWindowAdapter: how a glass moves, sizes, restacks, shows and hides
// its part's window. Every request goes to the part model's methods, so
// that the stored geometry and the window stay in step; a part's parent is
// offered a change first (a frame places its extensions itself), a part
// that may not move keeps its place, and a dimension the part does not size
// in is kept. Errors of the part model stay here: the adapter clears them
// and answers zero sizes and positions.
#pragma once

#include "gui/partcanvas/doableoperation.h"
#include "platform/win/exports.h"

class IDesedit;
class PWindow;

// 1 while parts are built from a document, a file or the clipboard: their
// windows are not reordered among their siblings meanwhile.
PLAT_EXPORT extern int currentlyRestoring;
// Sets currentlyRestoring for its lifetime; the value before comes back.
class RestoringParts {
public:
  RestoringParts() : was_(currentlyRestoring) { currentlyRestoring = 1; }
  ~RestoringParts() { currentlyRestoring = was_; }
  RestoringParts(const RestoringParts&) = delete;
  RestoringParts& operator=(const RestoringParts&) = delete;

private:
  int was_;
};

class PLAT_EXPORT PartWindowAdapter {
public:
  // `editor`, when given, is the design editor of the part: while it makes
  // parts they keep their place among their siblings.
  PartWindowAdapter(ormel::Environment* ev, PWindow* part, const IDesedit* editor = nullptr)
      : ev_(ev), part_(part), editor_(editor) {}
  virtual ~PartWindowAdapter();

  // Sizes, positions and rectangles are the part's stored ones: left and
  // bottom in its parent (y up).
  virtual void setSize(long width, long height);
  virtual void moveTo(long x, long y);
  virtual void setRectangle(const PartRect& rect);
  virtual void size(long& width, long& height);
  virtual void position(long& x, long& y);
  virtual PartRect rectangle();
  // The part takes its place among its siblings again; not while the
  // editor makes parts or parts are restored.
  virtual void restack();
  // The part's window is drawn again.
  virtual void windowRequest();
  // The part's window takes the input focus; while the designer starts,
  // only when one of its own windows is active.
  virtual void activate();
  virtual void show();
  virtual void hide();
  // The window's size (in the dimensions the part sizes in) and, for a part
  // that moves, its position into the part's attributes: a part its parent
  // placed keeps what the parent gave its window.
  void keepWindowGeometry();

private:
  // Runs `call` against the part model; an exception of the class library
  // or an object-model error it leaves is cleared. False when it failed.
  template <typename Call>
  bool guarded(Call call);
  // The width and height groups of the part's auto-resize answer.
  void groups(bool& width, bool& height);
  // With only one group set, the other dimension keeps its present value.
  void keepUnsized(bool w, bool h, long& width, long& height);
  // The parent offered the change; true when it took it.
  bool offeredToParent(long x, long y, long width, long height);

  ormel::Environment* ev_;
  PWindow* part_;
  const IDesedit* editor_;
};
