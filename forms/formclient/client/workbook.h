// The notebook of the upper right pane: the details tab, one design tab per
// record group of the open file (each with its own design model, all shown
// by one shared design page), the source tab and the listing tab. It
// follows the model: groups added, deleted or moved change its tabs.
#pragma once

#include <memory>
#include <vector>

#include "forms/formclient/client/utilitynotebook.h"
#include "forms/formclient/containers/room.h"
#include "forms/formclient/design/room.h"
#include "forms/formclient/details/room.h"
#include "forms/formclient/views/room.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/win/exports.h"

class FrameClient;
class ListingPage;

class PLAT_TEST_EXPORT Workbook : public UtilityNotebook, public FileViewer, public UserMessageHandler {
 public:
  static constexpr unsigned long windowId = 1468;
  static constexpr unsigned long detailsText = 10058, sourceText = 10056, listingText = 10057;
  Workbook(IWindow* parent, FrameClient& client);
  ~Workbook() override;

  // Adds the fixed tabs and one tab per group of the open file; after
  // removeLeadingPages, the details and group tabs again before the tabs
  // kept.
  void buildTabs();
  // A tab for the group before the tab at `before`; the new tab's index.
  unsigned long addDesignPage(ND_Group* group, unsigned long before);
  void removeDesignPage(ND_Group* group);
  void moveDesignPage(ND_Group* group);
  // The tab of the group, or -1.
  long tabOfGroup(const ND_Group* group) const;
  // The model of a tab (null for the details, source and listing tabs).
  DesignModel* modelOf(unsigned long tab) const { return tab < models.size() ? models[tab].get() : nullptr; }
  DesignPage* designPage() const { return page.get(); }
  ListingPage* listingPage() const { return listing.get(); }
  // Puts the window on the source tab; 0 when there is no such tab.
  int associateSourceWindow(IWindow* view);
  // Keeps only the last `keep` tabs, deleting the details page and the
  // design page and models of the tabs removed (the source edit view takes
  // the pane: the source and listing tabs stay). Until buildTabs the
  // workbook takes no details page, placed page or new group tab.
  void removeLeadingPages(unsigned long keep);
  // True while only the tabs kept by removeLeadingPages are shown.
  bool leadingPagesRemoved() const { return textOnly; }
  void settingsChanged(unsigned short code);
  // What a turn to the tab does: the design page shows the tab's group.
  void pageSelected(unsigned long tab);
  // The details tab lists the children of the outline item (null: none);
  // keywords, help specifications and keys have none to list.
  void showNode(AnynodeContainer* item);
  // The page the details tab shows, or null.
  CommonDetailsViewPage* detailsPage() const { return details; }
  // Shows the page on the details tab (null: none), as the outline, which
  // owns it, places it.
  void showDetailsPage(IWindow* window);
  // A client page of its own beside the fixed tabs (a keyword list after
  // its details page): on a tab after the tab showing `after` (the details
  // tab when no tab shows it yet). Tabs are named by handles that stay with
  // them while others come and go; 0 names none.
  unsigned long insertPageAfter(IWindow* after, IWindow* window, const IString& tab);
  void removePageOf(unsigned long handle);
  unsigned long currentPageHandle() const;
  void turnToPageOf(unsigned long handle);
  // Turns to the tab that shows the window; false when none does.
  bool turnToWindow(IWindow* window);

  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

 protected:
  bool userMessage(IEvent& event) override;
  bool takeUserMessage(IEvent& event);

 private:
  class PageHandler;
  void insertTab(unsigned long at, const IString& text, std::unique_ptr<DesignModel> model, IWindow* window);
  void dropTab(unsigned long at);
  long tabOfHandle(unsigned long handle) const;
  // The tab the first group's design tab goes to: after the details tab and
  // the pages placed after it.
  unsigned long firstGroupTab() const;
  bool isPlacedPage(unsigned long tab) const;
  bool isSourceTab(unsigned long tab) const;
  bool isListingTab(unsigned long tab) const;
  // Moves the shared design page onto the group tab.
  void showDesignPageOn(unsigned long tab);

  FrameClient& client;
  std::unique_ptr<DesignPage> page;
  std::unique_ptr<ListingPage> listing;  // made on the first visit of the last tab
  // The details tab's page goes through the outline, which keeps it and
  // deletes the one placed before.
  void placeDetails(CommonDetailsViewPage* next);
  CommonDetailsViewPage* details = nullptr;        // the details tab's page (the outline's)
  anynode* detailsNode = nullptr;                  // the node whose children it lists
  unsigned char detailsKind = 0;                   // the container kind it was made for
  std::vector<std::unique_ptr<DesignModel>> models;  // one per tab, null for the fixed tabs
  std::vector<unsigned long> handles;                // one per tab
  std::vector<bool> placed;                          // one per tab: a page placed by insertPageAfter
  unsigned long lastHandle = 0;
  std::unique_ptr<PageHandler> pageHandler;
  int building = 0;
  bool textOnly = false;  // the details and group tabs removed
};
