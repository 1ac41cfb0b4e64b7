/*
 * Gives the designer's information area its menu item texts from the speed bar's command texts; a
 * text that is just the id's digits counts as none.
 */
#include "gui/kapedesign/infoarea.h"

#include "gui/kapedesign/names.h"
#include "gui/kapedesign/speedbar.h"

DesignerInfoArea::DesignerInfoArea(IFrameWindow* frame, unsigned long id)
    : myInfoArea(frame, getResourceModuleName().c_str(), id) {}

IString DesignerInfoArea::menuItemText(unsigned long itemId) {
  const std::string text = SpeedBar::commandText(itemId);
  return text == std::to_string(itemId) ? IString() : IString(text);
}
