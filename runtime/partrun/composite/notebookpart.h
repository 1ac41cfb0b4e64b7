// The notebook part and its pages in a generated application. The pages
// are parts of their own, made after the notebook as its children; what a
// page shows is the window of the part placed on it. A page fires
// SELPENDING when the user is about to leave it (handled: the notebook stays)
// and PAGESELECT when it is turned to; a disabled page cannot be turned to;
// a hidden page leaves the notebook and comes back at its place. PAGENUMBER
// turns the notebook once the current message has been processed.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/classlib/gui/icontrols.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"
#include "runtime/partrun/live/liveparts.h"

namespace partrun {

class NotebookPageDControl;

class PLAT_TEST_EXPORT NotebookDControl : public DControlBase {
public:
  // `style`: the first word of the window's style pair; its tab stop is the
  // notebook's.
  NotebookDControl(const PartSetting& setting, const IRectangle& rect, std::uint32_t style);
  ~NotebookDControl() override;
  IWindow* window() override { return notebook_.get(); }
  INotebook& notebook() { return *notebook_; }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;

  std::int32_t showPageWindows() const { return showPageWindows_; }
  void setShowPageWindows(std::int32_t value) { showPageWindows_ = value; }
  NotebookPageDControl* firstPage() const { return firstPage_; }
  void setFirstPage(NotebookPageDControl* page) { firstPage_ = page; }
  // The page part at a place of the notebook (from 0), null for none.
  NotebookPageDControl* pageAt(unsigned long index) const;
  // The place of a page part in the notebook, or -1 while it is hidden.
  long indexOf(const NotebookPageDControl* page) const;
  // Turns to a page without SELPENDING or PAGESELECT.
  void turnQuietly(unsigned long index);
  // Turns back to a page from a disabled one: the page left fires no
  // SELPENDING, so the turn cannot be refused.
  void turnBack(unsigned long index);
  // Page changes of the control, told by the class library.
  void pageChanged();
  // Work on the pages that fires no page events while it runs.
  class Quiet {
  public:
    explicit Quiet(NotebookDControl& notebook) : notebook_(notebook) { ++notebook_.quiet_; }
    ~Quiet() { --notebook_.quiet_; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

  private:
    NotebookDControl& notebook_;
  };

private:
  class PageSelectHandler;

  std::unique_ptr<INotebook> notebook_;
  std::unique_ptr<PageSelectHandler> handler_;
  std::int32_t showPageWindows_ = 1;
  NotebookPageDControl* firstPage_ = nullptr;
  long topPage_ = -1;  // the page the last change left on top
  int quiet_ = 0;
  int turningBack_ = 0;
};

class PLAT_TEST_EXPORT NotebookPageDControl : public DControlBase {
public:
  // `notebook` the notebook part the page is added to (null: the page has
  // none and does nothing).
  // `attributes`: the page settings' bits (INotebook::kPageMajorTab and the others).
  NotebookPageDControl(const PartSetting& setting, NotebookDControl* notebook, std::int32_t pageHeight,
                       unsigned long attributes);
  ~NotebookPageDControl() override;
  IWindow* window() override { return hidden_.get(); }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;

  void setTabLabel(const IString& text);
  const IString& tabLabel() const { return tabLabel_; }
  // The picture beside the tab's text, from a bitmap or icon file found
  // along the search path; an empty name takes it away. A file that gives
  // no picture leaves the tab as it was.
  void setTabImage(const IString& fileName);
  // Makes the window of a part placed on the page the page's window.
  void placePartWindow(IWindow* w);
  std::uint32_t pageIndex() const { return pageIndex_; }
  bool isEnabled() const { return enabled_ != 0; }
  bool isShown() const { return visible_ != 0; }
  // 1 when the program handled it (the notebook then stays on this page).
  std::int32_t fireSelectPending();
  // Fired for the page turned to; a disabled page turns the notebook back.
  std::int32_t firePageSelect(long leftIndex);
  void setFireNextSelect(std::int32_t flag) { fireNextSelect_ = flag; }
  // Whether the pending deferred turn to this page is a turn back from a
  // disabled page; clears the mark.
  bool takeTurnBack() { return std::exchange(turnBack_, false); }
  NotebookDControl* notebookPart() const { return notebook_; }

private:
  void relayout();
  std::int32_t routePageEvent(const char* name);

  std::unique_ptr<IWindow> hidden_;
  NotebookDControl* notebook_;
  std::int32_t pageHeight_;
  std::uint32_t pageIndex_ = 0;
  static constexpr const char* kNoTabLabel = "@!~*_";
  IString tabLabel_{kNoTabLabel};  // the resolved tab text; kNoTabLabel until one is set
  unsigned long attributes_;   // the page settings' bits, kept for a page shown again
  IString savedTabText_, savedStatusText_;  // the page's texts while it is hidden
  IString tabImage_;           // the file of the tab's picture, kept while the page is hidden
  std::int32_t enabled_ = 1, visible_ = 1, fireNextSelect_ = 1;
  bool turnBack_ = false;
  IWindow* pageWindow_ = nullptr;
};

TControl* notebookDescriptor();
TControl* notebookPageDescriptor();
// Posts the deferred turn of the page's notebook to it.
PLAT_TEST_EXPORT void postDeferredPageTurn(NotebookPageDControl* page);

}  // namespace partrun
