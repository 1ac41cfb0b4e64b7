// The notebook of one of the client's right-hand panes: the workbook and the
// lower notebook. It works for the frame client and, when it goes, removes
// its pages from the last to the first.
#pragma once

#include "forms/formshell/lumowindow.h"
#include "platform/classlib/gui/icontrols.h"

class UtilityNotebook : public INotebook {
 public:
  UtilityNotebook(unsigned long id, IWindow* parent, IWindow* owner, LumoFrameClient& client)
      : INotebook(id, parent, owner), client_(client) {}
  LumoFrameClient& frameClient() const { return client_; }

 protected:
  void removeAllPages() {
    while (totalPages() > 0) removePage(totalPages() - 1);
  }

 private:
  LumoFrameClient& client_;
};
