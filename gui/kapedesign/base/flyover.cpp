// The information line follows the pointer over the controls.
#include "gui/kapedesign/base/flyover.h"

#include "gui/partcanvas/designutil.h"
#include "platform/classlib/gui/icontrols.h"

FlyOverTexts::~FlyOverTexts() {
  for (IWindow* control : controls_) stopHandlingEventsFor(control);
}

void FlyOverTexts::add(IWindow* control) {
  if (!control) return;
  handleEventsFor(control);
  controls_.push_back(control);
}

bool FlyOverTexts::mouseMoved(IMouseEvent& event) {
  if (IWindow* control = event.window()) {
    const IString text = NylMessageBox::messageText(control->id());
    // An id without a text of its own leaves the line as it is.
    if (text.str() != "message " + std::to_string(control->id()) && line_.text() != text) line_.setText(text);
  }
  return false;
}

bool HelpKey::virtualKeyPress(IKeyboardEvent& event) {
  if (event.virtualKey() != IKeyboardEvent::F1 || event.isCtrlDown() || event.isShiftDown()) return false;
  // A panel the help window does not have shows nothing.
  NylGlobal::showHelpPanel(panel_ ? panel_ : event.window()->id());
  return true;
}
