#include "platform/classlib/gui/frames/istatusbar.h"

#include <QFrame>
#include <QLabel>
#include <QResizeEvent>
#include <QSizeGrip>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/classlib/gui/frames/iframe.h"
#include "platform/classlib/gui/windows/windowimpl.h"

namespace {

// The panes are labels placed at their edges; a pane past the bar's width
// is cut by the bar.
class StatusWidget : public QWidget {
public:
  explicit StatusWidget(QWidget* parent) : QWidget(parent) {}
  std::vector<QLabel*> panes;
  std::vector<unsigned long> edges;
  QSizeGrip* grip = nullptr;  // over the panes' right end
  void place() {
    unsigned long left = 0;
    for (std::size_t i = 0; i < panes.size(); ++i) {
      const unsigned long right = std::max(edges[i], left);
      panes[i]->setGeometry(int(left), 0, int(right - left), height());
      left = right;
    }
    if (grip) {
      const QSize size = grip->sizeHint().boundedTo(QSize(height(), height()));
      grip->setGeometry(width() - size.width(), height() - size.height(), size.width(), size.height());
      grip->raise();
    }
  }

protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    place();
  }
};

StatusWidget* barOf(const IWindow* w) { return static_cast<StatusWidget*>(w->impl().widget.data()); }

}  // namespace

IStatusBar::IStatusBar(unsigned long id, IFrameWindow* frame) : IControl() {
  if (!frame) ITHROW(IInvalidParameter("IStatusBar: frame != 0"));
  auto* w = new StatusWidget(WindowAccess::containerFor(frame));
  w->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  w->setMinimumWidth(0);
  WindowAccess::attach(*this, w, WindowKind::canvas, id, frame, frame, IRectangle());
}

IStatusBar::~IStatusBar() = default;

IStatusBar& IStatusBar::setPanes(const std::vector<unsigned long>& rightEdges) {
  StatusWidget* w = barOf(this);
  const std::size_t count = std::min<std::size_t>(rightEdges.size(), 255);
  while (w->panes.size() > count) {
    delete w->panes.back();
    w->panes.pop_back();
  }
  while (w->panes.size() < count) {
    auto* pane = new QLabel(w);
    pane->setTextFormat(Qt::PlainText);  // a pane shows its text as written
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    pane->show();
    w->panes.push_back(pane);
  }
  w->edges.assign(rightEdges.begin(), rightEdges.begin() + static_cast<long>(count));
  w->place();
  return *this;
}

unsigned long IStatusBar::paneCount() const { return static_cast<unsigned long>(barOf(this)->panes.size()); }

unsigned long IStatusBar::paneRightEdge(unsigned long pane) const {
  const StatusWidget* w = barOf(this);
  return pane < w->edges.size() ? w->edges[pane] : 0;
}

IStatusBar& IStatusBar::setPaneText(unsigned long pane, const IString& text, Border border, Alignment alignment) {
  StatusWidget* w = barOf(this);
  if (pane >= w->panes.size()) return *this;
  QLabel* label = w->panes[pane];
  label->setText(toQ(text));
  label->setFrameShape(border == noBorder ? QFrame::NoFrame : QFrame::Panel);
  label->setFrameShadow(border == raised ? QFrame::Raised : QFrame::Sunken);
  label->setAlignment(Qt::AlignVCenter | (alignment == centred ? Qt::AlignHCenter
                                          : alignment == right ? Qt::AlignRight
                                                               : Qt::AlignLeft));
  return *this;
}

IString IStatusBar::paneText(unsigned long pane) const {
  const StatusWidget* w = barOf(this);
  return pane < w->panes.size() ? fromQ(w->panes[pane]->text()) : IString();
}

IStatusBar& IStatusBar::showSizeGrip(bool on) {
  StatusWidget* w = barOf(this);
  if (on && !w->grip) {
    w->grip = new QSizeGrip(w);
    w->grip->setObjectName("sizegrip");
    w->grip->show();
  } else if (!on && w->grip) {
    delete w->grip;
    w->grip = nullptr;
  }
  w->place();
  return *this;
}

bool IStatusBar::hasSizeGrip() const { return barOf(this)->grip != nullptr; }

unsigned long IStatusBar::preferredHeight() const {
  return static_cast<unsigned long>(barOf(this)->fontMetrics().height() + 8);
}
