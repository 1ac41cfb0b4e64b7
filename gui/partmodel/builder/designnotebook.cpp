#include "gui/partmodel/builder/designnotebook.h"

#include <QEvent>
#include <QStackedWidget>

#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/parts/room.h"
#include "platform/classlib/iexception.h"

DesignNotebook::DesignNotebook(PWindow* notebookPart, ormel::Environment* ev, QWidget* parent)
    : QTabWidget(parent), part_(notebookPart), ev_(ev) {
  // The page area is the tab widget's page stack; it gets its final size
  // only once the notebook is laid out, often after the notebook's own resize.
  pageArea_ = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
  if (pageArea_) pageArea_->installEventFilter(this);
  connect(this, &QTabWidget::currentChanged, this, [this](int index) {
    try {
      select(index);
    } catch (const IException&) {
      // A failed check is in the trace where it was thrown; the turn stands.
    }
  });
}

namespace {

// The line the notebook's failed check is known by.
constexpr unsigned long kSelectCheckLine = 3348;

}  // namespace

bool DesignNotebook::select(int index) {
  if (!actOnSelect_ || busy_ || index < 0) return false;
  auto* notebook = dynamic_cast<KAPESNotebookPart*>(part_);
  if (!notebook)
    IExceptionThrow(IAssertionFailure("pPWNB==NULL"),
                    IExceptionLocation("omnuic1", "KAPEINotebook::select(IPageSelectEvent&)", kSelectCheckLine));
  const unsigned long handle = OmnuiControls::instance()->pageHandleOf(widget(index));
  KAPESNotebookPagePart* page = notebook->getNotebookPagePWindowWithPageHandle(ev_, handle, false);
  if (!page) return false;
  busy_ = true;
  page->surfaceNotebookPage(ev_);
  busy_ = false;
  return true;
}

bool DesignNotebook::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pageArea_ && event->type() == QEvent::Resize) fitPages(pageArea_->size());
  return QTabWidget::eventFilter(watched, event);
}

void DesignNotebook::tabInserted(int index) {
  QTabWidget::tabInserted(index);
  // A page added to a notebook already laid out sees no resize of the area.
  if (pageArea_ && pageArea_->isVisible()) fitPages(pageArea_->size());
}

void DesignNotebook::fitPages(const QSize& area) {
  auto* notebook = dynamic_cast<PContainerWindow*>(part_);
  if (!notebook) return;
  for (PWindow* page : notebook->children()) {
    // Only a page part whose size differs is changed (and its document marked).
    if (page->_get_l_Width(ev_) != area.width() || page->_get_l_Height(ev_) != area.height()) {
      page->_set_l_Width(ev_, area.width());
      page->_set_l_Height(ev_, area.height());
      // A resize has no caller to hear of a failure: a page part without a
      // document is resized only.
      const bool clear = ev_ && ev_->_major == ormel::NO_EXCEPTION;
      page->makeObjectDirty(ev_);
      if (clear && ev_->_major != ormel::NO_EXCEPTION) ormel::ormelExceptionFree(ev_);
    }
    // The parts on a page keep their distance from the page area's bottom.
    auto* holder = dynamic_cast<PContainerWindow*>(page);
    if (!holder) continue;
    for (PWindow* child : holder->children()) {
      QWidget* window = child->get_pIWindow(ev_);
      if (!window || indexOf(window->parentWidget()) < 0) continue;
      window->move(window->x(), area.height() - static_cast<int>(child->_get_l_Bottom(ev_) + window->height()));
    }
  }
}
