// A page dialog with the small control operations the typed pages share,
// and its handlers attached to controls by id until the page detaches them.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "gui/kapenb/notebook.h"
#include "platform/classlib/gui/ihandler.h"

namespace kapenb {

class ControlsPage : public PageDialog {
protected:
  using PageDialog::PageDialog;

  IBaseListControl* listControl(unsigned long id) const { return dynamic_cast<IBaseListControl*>(control(id)); }
  std::string textOf(unsigned long id) const {
    IWindow* w = control(id);
    return w ? std::string(w->text()) : std::string();
  }
  void setTextOf(unsigned long id, const std::string& text) const {
    if (IWindow* w = control(id)) w->setText(IString(text.c_str()));
  }
  void showControl(unsigned long id, bool on) const {
    if (IWindow* w = control(id)) w->show(on);
  }
  void enableControl(unsigned long id, bool on) const {
    if (IWindow* w = control(id)) w->enable(on);
  }
  bool radioOn(unsigned long id) const {
    auto* r = dynamic_cast<IRadioButton*>(control(id));
    return r && r->isSelected();
  }

  // The handler takes the events of the controls there are of these ids.
  void attach(IHandler& handler, std::initializer_list<unsigned long> ids) {
    for (unsigned long id : ids)
      if (IWindow* w = control(id)) {
        handler.handleEventsFor(w);
        attached_.emplace_back(&handler, w);
      }
  }
  // Run by the page's destructor, while its handlers still exist.
  void detachHandlers() {
    for (auto& [handler, window] : attached_) handler->stopHandlingEventsFor(window);
    attached_.clear();
  }

private:
  std::vector<std::pair<IHandler*, IWindow*>> attached_;
};

}  // namespace kapenb
