// The canvas part of a generated application: a drawing surface that
// fills its frame window (or notebook page) and holds the parts placed on
// it, with a background colour, a background picture that can be tiled
// and a font. It routes its mouse and key events, can lock the input of
// the entry fields on it, and becomes scrollable at its creation when the
// parts on it reach beyond it.
#pragma once

#include <cstdint>
#include <memory>

#include "gui/controlkit/media/acanvas.h"
#include "platform/classlib/gui/icontrols.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"
#include "runtime/partrun/dynamic/handlers.h"
#include "runtime/partrun/live/liveparts.h"

namespace partrun {

class NotebookPageDControl;

class PLAT_TEST_EXPORT CanvasDControl : public DControlBase {
public:
  CanvasDControl(const PartSetting& setting, const IRectangle& rect, const IString& fileName);
  ~CanvasDControl() override;
  IWindow* window() override { return canvas_.get(); }
  controlkit::ACanvas& canvas() { return *canvas_; }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void attachOptionalHandlers() override;
  // With a scrolling view: the canvas takes the extent where it is larger.
  void growTo(long width, long height) override;

  // 1: the canvas gets a scrolling view at its creation when its parts
  // reach more than 2 beyond it.
  void setScrolling(std::int32_t flag) { scrolling_ = flag; }
  void setNotebookPage(NotebookPageDControl* page) { page_ = page; }
  // The scrolling view, null until one was made.
  IViewPort* view() const { return view_.get(); }
  // What the creation notification does: the scrolling view when it is
  // asked for and needed, once.
  void created();

private:
  class PartCreatedHandler;
  void nudgeParent();
  void lockInput(std::int32_t lock);
  void fireScroll(const IPoint& topLeft);

  std::unique_ptr<controlkit::ACanvas> canvas_;
  std::unique_ptr<PartCreatedHandler> handler_;
  std::unique_ptr<PartEventHandler> movesAndKeys_;
  std::unique_ptr<IViewPort> view_;
  IPoint scrolledTo_;  // the view's top left corner in sight at the last SCROLL
  NotebookPageDControl* page_ = nullptr;
  std::int32_t inputLock_ = 0, scrolling_ = 0;
  bool createdOnce_ = false;
};

TControl* canvasDescriptor();

}  // namespace partrun
