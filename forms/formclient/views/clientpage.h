// What the views take from the designer's client: the handler of posted
// user messages, the common page interface and the list-page base, the
// focused page, and the client services the views call (properties window,
// clipboard, outline reselection, the upper right pane). The client sets the
// services when it starts; until then they do nothing (the refusal sound
// plays the designer's sound).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "forms/formclient/messages/room.h"
#include "forms/formmodel/fieldposition.h"
#include "forms/formworkspace/nodes.h"
#include "platform/classlib/gui/icontainer.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

class IMenu;

// Menu commands of the views (their texts are the designer's resources).
namespace viewcmd {
enum : unsigned long {
  cut = 4210, copy = 4211, paste = 4212, remove = 4213, selectAll = 4216, deselectAll = 4217,
  viewFirst = 4315, viewSecond = 4316,
  expandAll = 4233, collapseAll = 4234, newGroup = 4258, newGroupToo = 4259, insertHelp = 4292,
  moveUp = 4416, moveDown = 4417, properties = 3017, properties2 = 4306
};
}  // namespace viewcmd
class LumoTreeViewPage;
class LumoDetailsViewPage;
class AnynodeContainer;

// The common interface of the client's pages.
class PLAT_TEST_EXPORT CommonLumoPage {
 public:
  virtual ~CommonLumoPage() = default;
  // 1 records, 2 fields, 3 keywords, 4 help specifications, 5 keys; 0 others.
  virtual unsigned char pageType() { return 0; }
  virtual anynode* currentPNode() { return nullptr; }
  // The File pull-down's items of the page; the default leaves them alone.
  virtual bool updateFileMenu(IMenu&) { return false; }
  // Edit, Selected and Insert: the outline's items (the pull-down emptied
  // without an outline); View: the designer's default View items.
  virtual bool updateEditMenu(IMenu& menu);
  virtual bool updateViewMenu(IMenu& menu);
  virtual bool updateSelectedMenu(IMenu& menu);
  virtual bool updateInsertMenu(IMenu& menu);
  virtual bool updateToolsMenu(IMenu&) { return false; }
  // True when the page took the command. A page without commands of its
  // own runs it as the outline would (the outline focused for the call);
  // false without an outline.
  virtual bool commandToExecute(unsigned long command);
  // The page receives commands first from now on (it becomes
  // LumoClientWindow::focusedpage). 0.
  virtual int setFocusedPage();
  // What the outline answered to the command a page ran as the outline
  // would: 0 when it had no use for it (the frame's, such as Save), -1
  // when no command was passed on. The dispatcher clears it before it asks.
  static int outlineAnswer;
  // Where a new field goes (a new position the caller owns, with its
  // record set), or null when the page has no place for one.
  virtual FieldPosition* newFieldPosition(ND_Record*& record) {
    record = nullptr;
    return nullptr;
  }
  // The client's settings changed (the settings dialog's code).
  virtual void settingsChanged(unsigned short) {}
};

// A page of the client's notebooks: a canvas that is a client page.
class UtilityNotebookPage : public IMultiCellCanvas, public CommonLumoPage {
 public:
  UtilityNotebookPage(unsigned long id, IWindow* parent, IWindow* owner) : IMultiCellCanvas(id, parent, owner) {}
};

// A client page that lists nodes: the page window with a container control
// filling it, and the two stored view settings of the control.
class PLAT_TEST_EXPORT LumoPage : public UtilityNotebookPage {
 public:
  enum ViewSetting { detailsSetting, namesSetting };
  static constexpr unsigned long containerId = 1;
  LumoPage(unsigned long id, IWindow* parent, IWindow* owner);
  ~LumoPage() override;

  IContainerControl& container() { return cnr; }
  bool commandToExecute(unsigned long command) override;
  // A new field goes behind the selected field, or at the end of the
  // selected record, of the fields page's record or (a physical file) of
  // the file's first record.
  FieldPosition* newFieldPosition(ND_Record*& record) override;
  void applyViewSetting(ViewSetting setting);
  // The container shows the view of the first view command (4315).
  bool showsFirstView() const { return (viewSetting1 == detailsSetting) == cnr.isDetailsView(); }
  // The item of the container that shows the node; null when none.
  virtual AnynodeContainer* containerItemFor(anynode*) { return nullptr; }
  // The node's item becomes the only selected one, cursored and in sight;
  // nothing happens when no item shows the node.
  void selectNode(anynode* node);

 protected:
  IContainerControl cnr;
  ViewSetting viewSetting1 = detailsSetting;
  ViewSetting viewSetting2 = namesSetting;
  int viewFlag = 1;  // 1: the first setting is in force

 private:
  class FocusHandler;
  std::unique_ptr<FocusHandler> focusHandler;
};

class PLAT_TEST_EXPORT LumoClientWindow {
 public:
  // Where createPage puts a page: the workbook (upper right) or the lower
  // notebook (lower right).
  enum pageLocation : unsigned char { outline = 1, workbook = 2, lowerNotebook = 3 };
  // The pages createPage makes.
  enum pageType : unsigned char { webSettingsPage = 4, nodeTextPage = 5, errorListPage = 7, commentsPage = 10 };
  // The page that has the focus and receives commands first.
  static CommonLumoPage* focusedpage;
};

// The client's pages as the entries of formclient give them, bound by name:
// each answers its argument, the page, itself.
extern "C" {
PLAT_EXPORT CommonLumoPage* CommonPageMemFunc(CommonLumoPage* page);
PLAT_EXPORT LumoPage* pageMemFunc(LumoPage* page);
// The page that has the focus (LumoClientWindow::focusedpage), or null.
PLAT_EXPORT CommonLumoPage* focusedPage();
}

// The client's services as the views call them.
struct PLAT_TEST_EXPORT ClientServices {
  // Points the properties window at a node (the pages pass 1 after a removal).
  static std::function<void(anynode*, int)> showProperties;
  // Turns the open properties window to a page.
  static std::function<void(unsigned int)> showPage;
  static std::function<void(LumoTreeViewPage&)> pasteIntoOutline;
  static std::function<void(LumoDetailsViewPage*)> pasteIntoPage;
  static std::function<void(LumoDetailsViewPage*, int cut)> copyFromPage;
  // 1 when the clipboard may be pasted as or into a node of that type.
  static std::function<int(short nodeType, anynode* target)> isPasteValid;
  // The window of the upper right pane (null: none).
  static std::function<IWindow*()> rightUpper;
  // The refusal sound.
  static std::function<void()> refuse;
  // 1 while the source edit mode fills the client.
  static std::function<int()> editMode;
  // The client's workbook: a page window inserted after another page's
  // window with a tab text (its page handle, 0 none), a page removed, the
  // current page, a turn to a page.
  static std::function<unsigned long(IWindow* after, IWindow* page, const IString& tab)> insertWorkbookPage;
  static std::function<void(unsigned long page)> removeWorkbookPage;
  static std::function<unsigned long()> currentWorkbookPage;
  static std::function<void(unsigned long page)> turnToWorkbookPage;
  // The workbook shows the page on its details tab (null: none there).
  static std::function<void(IWindow* page)> showWorkbookPage;
  // The command-key dialog over the window, offering the keys (CA01 to
  // CA24, CF01 to CF24) the node lacks: the keys chosen.
  static std::function<std::vector<unsigned short>(IWindow* owner, anynode* node)> chooseCommandKeys;
  // The help window shows a panel.
  static std::function<void(unsigned long panel)> showHelpPanel;
  // The tab of the design page that shows the group (in the upper right
  // notebook), if there is one, takes the text.
  static std::function<void(ND_Group* group, const IString& tab)> retitleGroupPage;
  // The outline page (null: none), and the client running a command on the
  // focused page and then its dispatcher (1 when it was carried out).
  static std::function<CommonLumoPage*()> outlinePage;
  static std::function<int(unsigned long command)> executeCommand;
};

PLAT_TEST_EXPORT void showProperties(anynode* node, int flag);

// The wait pointer for the length of one command.
class WaitPointer {
 public:
  WaitPointer();
  ~WaitPointer();
  WaitPointer(const WaitPointer&) = delete;
  WaitPointer& operator=(const WaitPointer&) = delete;
};
// Plays the refusal sound: a command that cannot apply.
void refuseCommand();

// What a details page offers the rows it lists: fitting a column to its
// texts (position 0 the name column; through a posted request).
class DetailsColumns {
 public:
  virtual ~DetailsColumns() = default;
  virtual void fitColumn(unsigned long position) = 0;
  virtual void fitAllColumns() = 0;
  // The position of the column that shows a kind of row text (the kinds of
  // the fields pages: 0 position, 2 length, 3 type, 4 shift, 5 usage, 6
  // reference, 7 alias, 8 indicators, 9 sample text, 10 key, 11
  // description); 99, which fits nothing, for a kind the page does not show.
  virtual unsigned long positionOfText(unsigned int kind) { return kind == 0 ? 1 : kind <= 9 ? kind : 99; }
};
