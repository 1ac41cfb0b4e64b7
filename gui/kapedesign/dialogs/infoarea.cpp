#include "gui/kapedesign/dialogs/infoarea.h"

#include "gui/kapedesign/base/names.h"
#include "gui/kapedesign/dialogs/speedbar.h"

DesignerInfoArea::DesignerInfoArea(IFrameWindow* frame, unsigned long id)
    : myInfoArea(frame, getResourceModuleName().c_str(), id) {}

IString DesignerInfoArea::menuItemText(unsigned long itemId) {
  const std::string text = SpeedBar::commandText(itemId);
  return text == std::to_string(itemId) ? IString() : IString(text);
}
