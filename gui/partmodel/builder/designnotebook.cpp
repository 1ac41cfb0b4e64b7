#include "gui/partmodel/builder/designnotebook.h"

#include <QResizeEvent>

#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/parts/room.h"

DesignNotebook::DesignNotebook(PWindow* notebookPart, ormel::Environment* ev, QWidget* parent)
    : QTabWidget(parent), part_(notebookPart), ev_(ev) {
  connect(this, &QTabWidget::currentChanged, this, [this](int index) { select(index); });
}

bool DesignNotebook::select(int index) {
  if (!actOnSelect_ || busy_ || index < 0) return false;
  auto* notebook = dynamic_cast<KAPESNotebookPart*>(part_);
  if (!notebook) return false;
  const unsigned long handle = OmnuiControls::instance()->pageHandleOf(widget(index));
  KAPESNotebookPagePart* page = notebook->getNotebookPagePWindowWithPageHandle(ev_, handle, false);
  if (!page) return false;
  busy_ = true;
  page->surfaceNotebookPage(ev_);
  busy_ = false;
  return true;
}

void DesignNotebook::resizeEvent(QResizeEvent* event) {
  QTabWidget::resizeEvent(event);
  const QWidget* area = currentWidget();
  auto* notebook = dynamic_cast<PContainerWindow*>(part_);
  if (!area || !notebook) return;
  // Only a page part whose size differs is changed (and its document marked).
  for (PWindow* page : notebook->children()) {
    if (page->_get_l_Width(ev_) == area->width() && page->_get_l_Height(ev_) == area->height()) continue;
    page->_set_l_Width(ev_, area->width());
    page->_set_l_Height(ev_, area->height());
    page->makeObjectDirty(ev_);
  }
}
