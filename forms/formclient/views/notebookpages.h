// The property page set base: the pages of one node's properties notebook
// (page ids with the resource ids of their tab texts, the page shown first
// and the title), and the relay of the node's changes to the page on top.
// The page sets themselves come from the properties notebook library
// ("sheetpages"), which the views load by name.
#pragma once

#include <vector>

#include "forms/formclient/views/clientpage.h"
#include "forms/formmodel/anynode.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/win/exports.h"

class AnynodeViewer;
class NotebookPages;

// A page of the properties notebook: takes the relayed changes of its node.
class PLAT_TEST_EXPORT PropertiesPage : public IMultiCellCanvas {
 public:
  using IMultiCellCanvas::IMultiCellCanvas;
  virtual void nodeChanged(MNotifier::ChangeId id, MNotifier::MNotificationData* data) = 0;
};

// The notebook that shows a page set: one tab per page id.
class PLAT_EXPORT PropertiesNotebook : public INotebook {
 public:
  using INotebook::INotebook;
  ~PropertiesNotebook() override;
  // Removes every page and shows the viewer's page set (kept until the next).
  void showNode(AnynodeViewer& viewer);
  NotebookPages* pageSet() const { return pages; }
  // The window of the page on top, or null.
  PropertiesPage* topPageWindow() const;

 private:
  void clear();
  NotebookPages* pages = nullptr;
  std::vector<IWindow*> windows;
};

class PLAT_EXPORT NotebookPages : public AnynodeObserver, public UserMessageHandler {
 public:
  using IdSequence = std::vector<unsigned long>;
  NotebookPages(PropertiesNotebook* notebook, unsigned long titleResourceId);
  ~NotebookPages() override;

  PropertiesNotebook* owner() const { return notebook; }
  IdSequence* pPageIDs() { return &pageIds; }
  IdSequence* pResourceIDs() { return &resourceIds; }
  unsigned long titleResourceId() const { return title; }
  void setTitleResourceId(unsigned long id) { title = id; }
  unsigned long initialDisplayPage() const { return initialPage; }
  void setInitialDisplayPage(unsigned long pageId) { initialPage = pageId; }

  void addPage(unsigned long pageId, unsigned long resourceId);
  // 1-based position of the new page; -1 when it is already there, 0 when
  // `afterPageId` is not.
  int insertPageAfter(unsigned long afterPageId, unsigned long pageId, unsigned long resourceId);
  // 1-based position of the removed page, 0 when absent.
  int removePage(unsigned long pageId);
  int hasPage(unsigned long pageId) const;

  void update() override {}
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  virtual void addPages() = 0;
  virtual void settingsChanged(unsigned short) {}
  // Creates the page window of a page id, a child of owner().
  virtual PropertiesPage* page(unsigned long pageId) = 0;
  virtual void insertSpecialPages(unsigned int) {}
  virtual void removeSpecialPages(unsigned int) {}

 protected:
  bool userMessage(IEvent& event) override;

 private:
  PropertiesNotebook* notebook;
  IdSequence pageIds;
  IdSequence resourceIds;
  unsigned long initialPage = 0;
  unsigned long title;
};

// The properties window of the notebook library, bound by name once per
// process; null when it has none. Throws ExcInfo 102 or 103 when the library
// or the entry is missing (then tried again next time).
PLAT_TEST_EXPORT IWindow* propertiesWindow();
