// ProjectPartsList: the project window's list of the design's windows, one
// line each: the window's name and the name of its part class.
#pragma once

#include <memory>

#include "platform/classlib/gui/icontrols.h"

class GUIDOManager;

class ProjectPartsList {
public:
  explicit ProjectPartsList(IWindow* parent);
  IListBox& window() { return *list_; }
  void clear();
  // One line per main window of the document, in document order.
  void refresh(GUIDOManager& parts);

private:
  std::unique_ptr<IListBox> list_;
};
