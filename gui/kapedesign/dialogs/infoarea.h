// The main window's information area: the help text of the menu item or
// speed-bar button under the pointer, otherwise the text the designer set.
#pragma once

#include "base/toolbase.h"

class PluginManager;

class DesignerInfoArea : public myInfoArea {
public:
  // Placed below the frame's client; the texts of the designer's resource
  // module.
  DesignerInfoArea(IFrameWindow* frame, unsigned long id);

protected:
  // The command's text of the resource module; empty when it has none.
  IString menuItemText(unsigned long itemId) override;
};
