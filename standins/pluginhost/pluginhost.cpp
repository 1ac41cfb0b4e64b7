// The designer's plug-in manager as a stand-in: no plug-ins are installed;
// their command range is reserved all the same.
#include "gui/partcanvas/pluginhost.h"

namespace {
// The command ids kept for plug-ins.
constexpr unsigned long kFirstPluginCommand = 17000;
constexpr unsigned long kLastPluginCommand = 17099;
}  // namespace

PluginManager* PluginManager::PMainPluginManager() {
  static PluginManager manager(kFirstPluginCommand, kLastPluginCommand);
  return &manager;
}

int PluginManager::buildMenu(QMenu*, int) { return 0; }
