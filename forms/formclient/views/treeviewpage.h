// The outline of the open design: a client page whose container control
// shows the file, its groups, records, fields and keywords as a tree of
// container objects. Menus and commands go to the object under the cursor;
// the tree-level work that the objects post (insert, drop, deliver a
// change, reveal a node, reselect a moved node) happens in userMessage,
// after the model's dispatch.
#pragma once

#include <memory>

#include "forms/formclient/views/clientpage.h"
#include "platform/win/exports.h"

class AnynodeContainer;

class PLAT_TEST_EXPORT LumoTreeViewPage : public LumoPage, public UserMessageHandler {
 public:
  static constexpr unsigned long windowId = 1465, helpId = 28019;
  // User messages of the outline.
  enum Message : unsigned long { revealKeywords = 1175, drop = 1177, insertTop = 1178, insertTopAfter = 1179,
                                 reselect = 1201 };
  LumoTreeViewPage(IWindow* parent, IWindow* owner);
  ~LumoTreeViewPage() override;

  unsigned char pageType() override { return 6; }
  bool updateEditMenu(IMenu& menu) override;
  bool updateViewMenu(IMenu& menu) override;
  bool updateSelectedMenu(IMenu& menu) override;
  bool updateInsertMenu(IMenu& menu) override;
  bool updateToolsMenu(IMenu& menu) override;
  bool commandToExecute(unsigned long command) override;
  // Keeps the page and has the workbook show it, deleting the page kept
  // before (the outline owns the page the workbook shows).
  virtual void setWorkbookPage(IWindow* page);
  IWindow* workbookPage() const { return placedPage; }
  // The object that shows a file, record, field or group (opening the tree
  // on the way); null for other nodes.
  AnynodeContainer* containerItemFor(anynode* node) override;
  // The node under which a new node goes for the current selection.
  virtual anynode* insertionParent();
  // The cursored object when it is also selected.
  AnynodeContainer* cursoredContainer();
  AnynodeContainer* rootContainer();

 protected:
  bool userMessage(IEvent& event) override;

 private:
  // Every branch of the tree opened, or closed.
  void expandEveryBranch();
  void collapseEveryBranch();
  class TreeHandler;
  class SelectionHandler;
  std::unique_ptr<TreeHandler> treeHandler;
  std::unique_ptr<SelectionHandler> selectionHandler;
  IWindow* placedPage = nullptr;
};
