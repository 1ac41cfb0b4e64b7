/*
 * Ties the class library's windows and view objects to the one Editor instance, which owns the
 * documents and their views. A view object opens a file, takes the editor's current view as its
 * own and has its window show it. Showing a view stores the window's handle in it, and the
 * current-view query follows that handle back to the window. Commands and queries run under the
 * editor's recursive lock, so these methods can call each other while holding it. An editor view
 * can be closed independently of these objects, so stored pointers are checked with `viewOfHandle`
 * before use.
 */
#include "editor/iquillet.h"

#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <vector>

#include "editor/editarea.h"
#include "editor/editor.h"

using editor::Editor;

namespace {

// Holds only views that opened their own document; adopted ones belong to their window's map and
// are never entered here.
std::vector<IQuilletView*>& allViews() {
  static std::vector<IQuilletView*> views;
  return views;
}

// A null argument becomes an empty string, since building a std::string from a null pointer is
// undefined.
std::string text(const char* s) { return s ? s : ""; }

// Passes the presses and releases of the second button in an edit area to
// its window's handlers, at the point in the area; the area's own pop-up
// menu, and its own use of those clicks, are kept only for a window that
// asked for one.
class SecondButtonRelay : public QObject {
 public:
  SecondButtonRelay(IQuilletWindow& window, bool ownMenu, QObject* parent)
      : QObject(parent), window_(window), ownMenu_(ownMenu) {}

 protected:
  // Returning true ends the event here, so the area never sees it. Other buttons pass through
  // untouched; the second button is always relayed, and goes on to the area as well only with
  // `ownMenu_`.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::ContextMenu) return !ownMenu_;
    if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease) return false;
    auto* m = static_cast<QMouseEvent*>(e);
    if (m->button() != Qt::RightButton) return false;
    const QPoint at = m->position().toPoint();
    // A release after dragging can lie outside the area. Without the clamp an x of -5 would turn
    // into 65531 as an unsigned short; it is sent as 0.
    window_.sendEvent(e->type() == QEvent::MouseButtonPress ? IMessageId::button2Down : IMessageId::button2Up, 0,
                      IEventData(static_cast<unsigned short>(std::clamp(at.x(), 0, 0x7FFF)),
                                 static_cast<unsigned short>(std::clamp(at.y(), 0, 0x7FFF))));
    return !ownMenu_;
  }

 private:
  IQuilletWindow& window_;
  bool ownMenu_;
};

}  // namespace

const unsigned long IQuilletView::defaultProfileOpts = 0;

IQuilletInstance::IQuilletInstance(const IString& name) : name_(name) {}
IQuilletInstance::~IQuilletInstance() = default;
void IQuilletInstance::viewCreated(IQuilletView*) {}

// ---------------------------------------------------------------------------
// IQuilletWindow

IQuilletWindow::IQuilletWindow(unsigned long id, IWindow* parent, IWindow* owner, bool popUpMenu, bool, const char*,
                               bool, const char*, const IRectangle& rect, unsigned long)
    : IWindow([](QWidget* container) { return new merrowedit::EditArea(container); }, id, parent, owner, rect) {
  // The cast holds because the factory given to the base class above creates exactly this widget
  // type.
  area_ = static_cast<merrowedit::EditArea*>(ownWidget());
  // The second button's clicks in the text reach the window's handlers;
  // without a pop-up menu of its own the text shows none (a handler may).
  area_->viewport()->installEventFilter(new SecondButtonRelay(*this, popUpMenu, area_->viewport()));
  QPointer<merrowedit::EditArea> area(area_);
  // The refresh is queued to run from the area's event loop, not inside the editor's notification.
  // The area may go away before or after queuing, hence a check at both points.
  listener_ = Editor::instance().addListener([area] {
    if (area) QMetaObject::invokeMethod(area, [area] { if (area) area->refresh(); }, Qt::QueuedConnection);
  });
}

// The editor's views can outlive this window, so each one that carries its handle is reset to 0;
// otherwise looking up the current view would follow a dead handle. The editor's own list is
// walked instead of using `shown_`, which may already be closed.
IQuilletWindow::~IQuilletWindow() {
  Editor& e = Editor::instance();
  e.removeListener(listener_);
  std::lock_guard<std::recursive_mutex> hold(e.lock());
  for (const auto& v : e.views())
    if (v->window == handle().asUnsigned()) v->window = 0;
}

void IQuilletWindow::showView(IQuilletView* view) { showEditorView(view ? view->editorView() : nullptr); }

void IQuilletWindow::showEditorView(editor::View* view) {
  Editor& e = Editor::instance();
  std::lock_guard<std::recursive_mutex> hold(e.lock());
  // The order of the tests matters: `shown_` may be a closed view and is dereferenced only once
  // the editor confirms it. The handle is cleared only if it is still ours: a view that moved from
  // window A to window B keeps B's handle when A shows something else.
  if (shown_ && e.viewOfHandle(shown_) && shown_->window == handle().asUnsigned()) shown_->window = 0;
  shown_ = view && e.viewOfHandle(view) ? view : nullptr;
  if (shown_) shown_->window = handle().asUnsigned();
  // Views adopted for documents that closed go.
  for (auto it = adopted_.begin(); it != adopted_.end();)
    it = e.viewOfHandle(it->first) ? std::next(it) : adopted_.erase(it);
  area_->showView(shown_);
}

// Makes the object on first request and returns the same one afterwards. The window keeps
// ownership: the pointer is good until the window is destroyed, or until a later `showEditorView`
// finds the editor view closed.
IQuilletView* IQuilletWindow::adoptedView(editor::View* view) {
  auto& slot = adopted_[view];
  if (!slot) slot.reset(new IQuilletView(view, this));
  return slot.get();
}

// ---------------------------------------------------------------------------
// IQuilletView

IQuilletView::IQuilletView(const char* fileName, IQuilletWindow* window, const char* docType, unsigned long,
                           const char*, int, const char*, const char*)
    : window_(window) {
  // The lock spans both the opening and the reading of `current()`, so no other thread can make a
  // different view current in between.
  Editor& e = Editor::instance();
  {
    std::lock_guard<std::recursive_mutex> hold(e.lock());
    // The callers quote the name.
    std::vector<std::string> words = editor::splitWords(text(fileName));
    const std::string name = words.empty() ? std::string() : words[0];
    // On a negative result `view_` stays null: the window is then shown empty, and `doit` answers
    // kEditNoDocument. Callers learn of the failure from `lasterror`.
    lastError_ = name.empty() ? e.fail(e.current(), kEditBadOperand, "view", "a file name is missing")
                              : e.openFile(name, std::string(), text(docType));
    if (lastError_ >= 0) view_ = e.current();  // 0 open already, 1 new, 2 loaded
  }
  allViews().push_back(this);
  if (window_) window_->showView(this);
}

IQuilletView::IQuilletView(editor::View* view, IQuilletWindow* window) : view_(view), window_(window), owner_(false) {}

IQuilletView::~IQuilletView() {
  // An adopted view neither closes the document nor touches the window, which may itself be
  // deleting it.
  if (!owner_) return;
  allViews().erase(std::remove(allViews().begin(), allViews().end(), this), allViews().end());
  // The window lets go of the view before the document is closed, so the edit area is not left
  // showing a closed view. The window must still exist at this point.
  if (window_) window_->showView(nullptr);
  Editor& e = Editor::instance();
  std::lock_guard<std::recursive_mutex> hold(e.lock());
  if (view_ && e.viewOfHandle(view_)) e.close(view_);
}

IQuilletView& IQuilletView::doit(const char* command) {
  Editor& e = Editor::instance();
  std::lock_guard<std::recursive_mutex> hold(e.lock());
  if (!view_ || !e.viewOfHandle(view_)) {
    lastError_ = kEditNoDocument;
    return *this;
  }
  // The view stays current after the command, so later `quilletDoit` calls act on it too. Pending
  // work of the view runs before the new command, which keeps their order.
  e.setCurrent(view_);
  e.runPending(view_);
  lastError_ = e.execute(view_, nullptr, text(command));
  return *this;
}

IQuilletView& IQuilletView::doit(const char* command, const char* parameters) {
  // The blank is added only when there are parameters: "LX" and "A.B" give "LX A.B", while "LX"
  // with null stays "LX".
  const std::string p = text(parameters);
  return doit((text(command) + (p.empty() ? "" : " " + p)).c_str());
}

IString& IQuilletView::query(const char* name, IString& value) {
  Editor& e = Editor::instance();
  std::lock_guard<std::recursive_mutex> hold(e.lock());
  // When the view is gone, `value` keeps what the caller had in it.
  if (view_ && e.viewOfHandle(view_)) value = IString(e.query(view_, nullptr, text(name)).c_str());
  return value;
}

IQuilletView* IQuilletView::currentView() {
  Editor& e = Editor::instance();
  std::lock_guard<std::recursive_mutex> hold(e.lock());
  for (IQuilletView* v : allViews())
    if (v->view_ == e.current()) return v;
  editor::View* current = e.current();
  if (!current || !current->window) return nullptr;
  // The handle may name a window of another class; the cast then gives null, and so does this
  // method.
  auto* window = dynamic_cast<IQuilletWindow*>(IWindow::windowWithHandle(IWindowHandle(current->window)));
  return window ? window->adoptedView(current) : nullptr;
}

void IQuilletView::setInstance(const IString&) {}

// Returns the editor's result directly and leaves every view object's `lasterror` as it was.
int IQuilletView::quilletDoit(const char* command) {
  Editor& e = Editor::instance();
  std::lock_guard<std::recursive_mutex> hold(e.lock());
  return e.command(text(command));
}

int IQuilletView::quilletDoit(const char* command, const char* parameters) {
  const std::string p = text(parameters);
  return quilletDoit((text(command) + (p.empty() ? "" : " " + p)).c_str());
}

// Unlike the member `query`, this always overwrites `value`, and its result is 0 whatever the
// name.
int IQuilletView::quilletQuery(const char* name, IString& value) {
  Editor& e = Editor::instance();
  std::lock_guard<std::recursive_mutex> hold(e.lock());
  value = IString(e.query(e.current(), nullptr, text(name)).c_str());
  return 0;
}
