// pluginhost: the designer's plug-in manager (its stand-in lives in
// standins/pluginhost): the command ids the plug-ins own, and their items
// in the menus the editor builds.
#pragma once

#include "platform/win/exports.h"

class QMenu;

class PLAT_EXPORT PluginManager {
public:
  static PluginManager* PMainPluginManager();
  unsigned long firstCommandId() const { return first_; }
  unsigned long lastCommandId() const { return last_; }
  bool ownsCommand(unsigned long id) const { return id >= first_ && id <= last_; }
  // Adds the plug-ins' items for a requester (0 the menu bar, 1 a pop-up
  // of the designer, 2 a part's pop-up menu); the number of items added.
  int buildMenu(QMenu* menu, int requester);

private:
  PluginManager(unsigned long first, unsigned long last) : first_(first), last_(last) {}
  unsigned long first_;
  unsigned long last_;
};
