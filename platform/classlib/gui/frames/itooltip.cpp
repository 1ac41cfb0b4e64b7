/*
 * Keeps a list of tools and, for a relayed mouse move, looks up the text under the pointer and
 * sets it as that window's Qt tool tip. The window last set is remembered by handle, so the
 * destructor can clear its tip if it still exists.
 */
#include "platform/classlib/gui/frames/itooltip.h"

#include <QString>
#include <QWidget>
#include <string>

#include "platform/classlib/gui/frames/iframe.h"
#include "platform/classlib/gui/windows/windowimpl.h"

IToolTipWindow::IToolTipWindow(IFrameWindow* owner) : owner_(owner) {}

IToolTipWindow::~IToolTipWindow() {
  // A window that went first took its widget, and the tip, with it.
  if (IWindow* w = IWindow::windowWithHandle(shownOn_)) show(w, IString());
}

IFrameWindow* IToolTipWindow::frameOf(IWindow* window) {
  for (IWindow* w = window; w; w = w->parent())
    if (auto* frame = dynamic_cast<IFrameWindow*>(w)) return frame;
  return nullptr;
}

bool IToolTipWindow::addTool(const ToolInfo& tool) {
  if (tool.size != toolInfoSize || !tool.window) return false;
  // An id is unique per window: id 1 may serve two windows, but not twice the same one.
  for (const ToolInfo& t : tools_)
    if (t.window == tool.window && t.id == tool.id) return false;
  tools_.push_back(tool);
  return true;
}

IString IToolTipWindow::textAt(const IWindow* window, const IPoint& p) const {
  // Where rectangles overlap, the tool added first wins.
  for (const ToolInfo& t : tools_)
    if (t.window == window && t.rect.contains(p)) return t.text;
  return IString();
}

void IToolTipWindow::relayEvent(const RelayedMessage& m) {
  if (m.message != IMessageId::mouseMove || !m.window) return;
  // A parameter of 0x0014000A gives x 10 and y 20.
  const IEventData position(m.parameter2);
  show(m.window, textAt(m.window, IPoint(position.number1(), position.number2())));
}

void IToolTipWindow::show(IWindow* window, const IString& text) {
  shown_ = text;
  shownOn_ = window->handle();
  if (QWidget* w = window->impl().widget) w->setToolTip(QString::fromStdString(text.str()));
}
