#include "gui/partcanvas/helpfilter.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

#include "gui/partcanvas/idesedit.h"

HelpFilter::~HelpFilter() = default;

bool HelpFilter::dispatchHandlerEvent(IEvent& event) {
  if (event.eventId() != kMsgHelpRequest || event.parameter2() == 0) return false;
  const auto* request = static_cast<const HelpRequest*>(event.parameter2().asPointer());
  return request->item == event.handle();
}

namespace {

constexpr const char* kFilterName = "helpfilter";

// The Qt form of the filter, one per editor, owned by its sizing frame.
class QtHelpFilter : public QObject {
public:
  explicit QtHelpFilter(QObject* owner) : QObject(owner) { setObjectName(kFilterName); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    return isFilteredHelpEvent(watched, event->type()) || QObject::eventFilter(watched, event);
  }
};

}  // namespace

bool isFilteredHelpEvent(QObject* watched, int eventType) {
  if (!watched || !watched->isWidgetType()) return false;
  switch (eventType) {
    case QEvent::ToolTip:
    case QEvent::WhatsThis:
    case QEvent::QueryWhatsThis:
    case QEvent::StatusTip:
    case QEvent::WhatsThisClicked:
      return true;
    default:
      return false;
  }
}

void filterHelpOfGlasses(IDesedit& editor) {
  QWidget* frame = editor.sizingFrame();
  if (!frame) return;
  QObject* filter = frame->findChild<QObject*>(kFilterName, Qt::FindDirectChildrenOnly);
  if (!filter) filter = new QtHelpFilter(frame);
  // Put on again, it goes before the filters put on since; a window
  // carries it once.
  const auto filterFirst = [filter](QWidget* window) {
    window->removeEventFilter(filter);
    window->installEventFilter(filter);
  };
  filterFirst(frame);
  for (const auto& glass : editor.glasses()) {
    if (QWidget* window = glass->window()) filterFirst(window);
    // And the further windows the glass handles (a control's inner parts).
    for (QWidget* window : glass->childWindows()) filterFirst(window);
  }
}
