// The base of the node pages of the properties notebook: a page of a node's
// page set that edits the node directly. It keeps the three guards of a
// node page: refreshing (the page writes its own controls; its handlers do
// nothing meanwhile), handling (a handler does not run into itself) and
// updating (the page changes the node).
#pragma once

#include "forms/formclient/views/notebookpages.h"
#include "forms/formmodel/anynode.h"

class NodePage : public PropertiesPage {
 public:
  NodePage(unsigned long id, IWindow* parent) : PropertiesPage(id, parent, parent) {}
  // Places the page's kit GUIs; runs once, before the first refresh.
  virtual void placeGuis() {}
  // Shows the node again; 1025 asks for every value. Always true.
  virtual bool refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) = 0;
  void nodeChanged(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override { refreshPage(id, data); }

  unsigned long helpId() const { return helpId_; }
  IWindow* firstFocus() const { return firstFocus_; }
  int isRefreshing() const { return refreshing; }
  int isUpdating() const { return updating; }

 protected:
  // A keyword without parameters switched by a check box: created (and
  // announced) when on and missing, deleted when off and present.
  void switchKeyword(AnyNodeWithKeywords* node, tokens token, bool on) {
    Guard changing(updating);
    ND_Keyword* present = node->findKeyword(token);
    if (on && !present)
      node->createKeyword(token, 0, nullptr, 1);
    else if (!on && present)
      node->deleteKeyword(present, nullptr);
  }
  // Sets a guard for the life of a scope.
  struct Guard {
    explicit Guard(int& flag) : flag(flag), before(flag) { flag = 1; }
    ~Guard() { flag = before; }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    int& flag;
    int before;
  };
  unsigned long helpId_ = 0;
  IWindow* firstFocus_ = nullptr;
  int refreshing = 0;
  int handling = 0;
  int updating = 0;
};
