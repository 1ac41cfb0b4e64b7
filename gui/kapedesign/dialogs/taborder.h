// The tab-order dialog: the direct children of a window part in their tab
// order, moved up and down, with their two tab-group marks switched. The
// marks reach the parts at once (Cancel puts them back); the order reaches
// them on OK, which sorts the children and tells the parts list.
#pragma once

#include <memory>
#include <vector>

#include "gui/kapedesign/mainids.h"
#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/gui/icontainer.h"

class ODFManager;
class PWindow;
namespace ormel {
class Environment;
}

// One row: the part, its marks now and at opening, and its columns.
class TabOrderEntry : public IContainerObject {
public:
  // Data indexes of the columns.
  enum Column : unsigned long { kNameColumn = 1, kMarkBColumn, kTypeColumn, kMarkAColumn, kTextColumn };
  TabOrderEntry(PWindow* part, ormel::Environment* ev, const IString& typeName);
  IString columnText(unsigned long dataIndex) const override;
  PWindow* part;
  bool markA, markB, originalA, originalB;
  IString name, typeName, text;
};

class TabOrderDialog : public IFrameWindow, public ICommandHandler, public IKeyboardHandler, public IContainerHandler {
public:
  static constexpr unsigned long kDialogId = kapeid::tabOrderDialog::kPage;
  static constexpr unsigned long kListId = kapeid::tabOrderDialog::kItemsContainer,
                                 kOkId = kapeid::tabOrderDialog::kOKButton,
                                 kCancelId = kapeid::tabOrderDialog::kCancelButton,
                                 kHelpId = kapeid::tabOrderDialog::kHelpButton,
                                 kInfoId = kapeid::tabOrderDialog::kCtrlUpCtrlDownMoveLabel;
  static constexpr unsigned long kUp = 4620, kDown = 4621, kToggleA = kapetext::kTabStopOff,
                                 kToggleB = kapetext::kGroupStartOff;
  static constexpr unsigned long kHelpPanel = 4607;
  static constexpr unsigned long kHierarchyMessage = 1224;
  static constexpr const char* kRectangleKey = "Taborder Rect";

  TabOrderDialog(IWindow* owner, PWindow* windowPart, ODFManager& manager);
  ~TabOrderDialog() override;
  // 4604 after OK, 4605 after Cancel or a close.
  unsigned long run();

  enum class Action { up, down, toggleA, toggleB };
  void moveOrToggle(Action action);
  void applyOrder();
  void restoreMarks();
  bool isEmpty() const { return empty_; }
  IContainerControl& list() { return *list_; }
  // The rows in their order.
  std::vector<TabOrderEntry*> rows() const;

protected:
  bool command(ICommandEvent& event) override;
  bool virtualKeyPress(IKeyboardEvent& event) override;
  bool popUpMenuRequest(IContainerEvent& event) override;

private:
  void fill();
  void saveRectangle();
  void writeMarks(TabOrderEntry& row, bool a, bool b);
  PWindow* windowPart_;
  ODFManager& manager_;
  ormel::Environment* ev_;
  IContainerControl* list_;
  bool empty_ = false;
  bool ended_ = false;
  std::vector<std::unique_ptr<TabOrderEntry>> entries_;
  std::vector<std::unique_ptr<IContainerColumn>> columns_;
  std::unique_ptr<IPopUpMenu> popup_;
};
