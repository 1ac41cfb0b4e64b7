// What a selection in the outline drives: the details tab of the workbook,
// the properties window and the pages that follow the selection; the
// outline's pop-up menu; Enter on an item opens its properties.
#pragma once

#include <memory>

#include "platform/classlib/gui/icontainer.h"
#include "platform/classlib/gui/imenu.h"

class AnynodeContainer;
class AnynodeViewer;
class FrameClient;

class OutlineContainerHandler : public IContainerHandler {
 public:
  explicit OutlineContainerHandler(FrameClient& client);
  ~OutlineContainerHandler() override;
  // The pop-up menu last shown (null before the first).
  IPopUpMenu* lastPopUp() const { return shown.get(); }

 protected:
  bool selectedChanged(IContainerEvent& event) override;
  bool popUpMenuRequest(IContainerEvent& event) override;
  bool enter(IContainerEvent& event) override;

 private:
  FrameClient& client;
  AnynodeContainer* lastShown = nullptr;
  std::unique_ptr<IPopUpMenu> shown;
  // The viewer of the selected node, sent with the focus notice; kept until
  // the next one has been sent.
  std::unique_ptr<AnynodeViewer> focusViewer;
};
