/*
 * Finds the help text of a command by its number, from the speed bar's texts first and then from
 * the plug-in manager.
 */
#include "gui/kapedesign/dialogs/infoarea.h"

#include "gui/kapedesign/base/names.h"
#include "gui/kapedesign/dialogs/speedbar.h"
#include "gui/partcanvas/pluginhost.h"

DesignerInfoArea::DesignerInfoArea(IFrameWindow* frame, unsigned long id)
    : myInfoArea(frame, getResourceModuleName().c_str(), id) {}

IString DesignerInfoArea::menuItemText(unsigned long itemId) {
  const std::string text = SpeedBar::commandText(itemId);
  // The number itself as text means "none found": 4711 answered by "4711" goes on to the plug-ins.
  if (text != std::to_string(itemId)) return IString(text);
  // A plug-in's entry has its text from its plug-in.
  const PluginManager* plugins = PluginManager::PMainPluginManager();
  return plugins && plugins->ownsCommand(itemId) ? plugins->pluginInfoText(itemId) : IString();
}
