// The base of every details page: the page lists the children of one node
// (the listed node, which it observes) as rows of their container kind, one
// column per text. Changes reach it in the middle of a model operation: it
// only posts user messages to its own window there, and adds, removes,
// refits and retitles when the window's queue delivers them.
#pragma once

#include <memory>
#include <vector>

#include "forms/formclient/containers/anynodecontainer.h"
#include "forms/formclient/views/detailsviewpage.h"
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT CommonDetailsViewPage : public LumoDetailsViewPage,
                              public AnynodeObserver,
                              public UserMessageHandler,
                              public DetailsColumns {
 public:
  // The page's own user messages.
  enum Message : unsigned long {
    refreshErrors = 1127, insertRecordRow = 1134, removeRecordRow = 1135, insertHelpRow = 1140,
    removeHelpRow = 1141, insertFieldRow = 1144, removeFieldRow = 1145, fitRequest = 1176,
    removeKeywordRow = 1184, insertKeywordRow = 1185, insertKeyRow = 1192, removeKeyRow = 1193,
    chainSorted = 1195, redrawOn = 1200, selectRow = 1201
  };
  static constexpr unsigned long windowId = 1507;

  CommonDetailsViewPage(unsigned long id, IWindow* parent, IWindow* owner);
  ~CommonDetailsViewPage() override;

  AnyNode* parentNode() const { return listedNode; }
  const anynode* listedData() const override { return listedNode ? listedNode->pnode() : nullptr; }
  // The help id of the page window.
  unsigned long windowHelpId() const { return IWindow::helpId(); }
  anynode* currentPNode() override { return listedNode ? listedNode->pnode() : nullptr; }
  // The first row that shows the node, or null.
  AnynodeContainer* containerItemFor(anynode* node) override;
  // The row before `row`, or null.
  AnynodeContainer* rowBefore(AnynodeContainer* row);
  // The outline kind that this page lists, to compare with a selection.
  AnynodeContainer::ctnr_type outlineType();
  // Fit requests go through the queue, so that a burst fits once.
  void fitColumn(unsigned long position) override;
  void fitAllColumns() override;

  void update() override {}
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  bool commandToExecute(unsigned long command) override;
  bool updateEditMenu(IMenu& menu) override;
  bool updateSelectedMenu(IMenu& menu) override;
  bool updateToolsMenu(IMenu& menu) override;

 protected:
  bool userMessage(IEvent& event) override;
  // The concrete pages' steps: observe the node of the outline object the
  // page is made for, take the title, fill, and become usable.
  void listNode(AnynodeContainer& outlineObject);
  void finishFilling();
  // The first steps of every concrete destructor.
  void clearRows();
  // A new row for a record, placed after the row of its previous sibling
  // under the listed node (first when it has none).
  void insertRow(AnynodeContainer* row);

  // An owned column that shows row text `text` under the heading (a
  // resource string), added after the columns before it; and the final
  // column of every page.
  IContainerColumn* addTextColumn(unsigned long text, unsigned int heading);
  void addTrailingColumn();
  // A row inserted after the row of the child's previous sibling under the
  // listed node (first when it has none) and refreshed; then the base
  // handling of the insertion message.
  int insertChildRow(AnynodeContainer* row, MNotifier::ChangeId message, MNotifier::MNotificationData* data);
  // A moved child of the node type leaves its row and comes back at its new
  // place (the removal and the addition change, in that order); false for a
  // node of another type.
  bool relist(void* child, short nodeType, MNotifier::ChangeId removed, MNotifier::ChangeId added,
              MNotifier::MNotificationData* data);
  // Posts one of the page's messages with the change's extra pointer.
  void postChild(Message message, MNotifier::MNotificationData* data);
  // The selected row under a pop-up request fills it and gets the cursor;
  // false when there is none.
  bool rowPopUp(IContainerObject* object, IPopUpMenu& menu);
  // The page's own pop-up tail: paste (when the clipboard takes a node of
  // the type into the listed node), 4216, a separator when asked, 4306.
  void addPasteItems(IMenu& menu, short nodeType, bool separated);

  unsigned long titleResourceId = 0;
  AnyNode* listedNode = nullptr;
  unsigned long pageHelpId = helpId;
  std::vector<std::unique_ptr<IContainerColumn>> ownedColumns;

 private:
  void removeRow(anynode* record);
};
