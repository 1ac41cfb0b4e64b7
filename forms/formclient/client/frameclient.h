// The client window of the designer's frame: the outline on the left, the
// workbook above the lower notebook on the right. It owns the node
// clipboard, answers the frame's questions about selection and layout, and
// dispatches every menu and tool-bar command (the focused page first, then
// the client's own command table).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/formclient/clipboard/room.h"
#include "forms/formclient/client/utilitynotebook.h"
#include "forms/formclient/views/room.h"
#include "forms/formshell/lumowindow.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/win/exports.h"

class AnyNodeSequence;
class ErrorListPage;
class FieldNode;
class FieldPosition;
class OutlineContainerHandler;
class SourceEditView;
class SourceEditViewX;
class Workbook;

// The notebook of the lower right pane: node text, web settings, comments
// and the error list.
class PLAT_TEST_EXPORT LowerNotebook : public UtilityNotebook {
 public:
  static constexpr unsigned long windowId = 1469, helpId = 28033;
  LowerNotebook(IWindow* parent, LumoFrameClient& client, IWindow* owner);
  ~LowerNotebook() override;
  // The first page hears of the settings' change.
  void settingsChanged(unsigned short code);
  // Adds a tab with the text of the resource and the page (owned), before
  // the first page of a higher rank (pages of equal rank in their order).
  void addOwnedPage(unsigned long textId, std::unique_ptr<IWindow> page, unsigned rank = ~0u);
  // Removes the page's tab and deletes the page (one of the notebook's own).
  void removeOwnedPage(IWindow* page);
  // The page on top fills itself; the others are told they were left.
  void enablePages();
  // The page on top becomes the focused page (a mouse press in the notebook).
  void activateTopPage();

 private:
  class PageHandler;
  class MouseActivation;
  std::vector<std::unique_ptr<IWindow>> owned;
  std::vector<unsigned> ranks;  // one per tab
  std::unique_ptr<PageHandler> handler;
  std::unique_ptr<MouseActivation> mouse;
  IWindow* owner;
};

class PLAT_TEST_EXPORT FrameClient : public IMultiCellCanvas, public LumoFrameClient {
 public:
  static constexpr unsigned long windowId = 32776, rightId = 1467;
  static constexpr unsigned long firstPageId = 2800, lastPageId = 2999;

  explicit FrameClient(IWindow* frame);
  ~FrameClient() override;

  LumoTreeViewPage* treePage() const { return tree.get(); }
  Workbook* rightUpper() const { return book.get(); }
  LowerNotebook* rightLower() const { return lower.get(); }
  DDSClipBoard& clipBoard() { return clipboard; }

  // The two-state flags: request 1 sets, 2 clears, any other value only
  // reads; the flag afterwards.
  unsigned editModeState(unsigned char request) { return flag(editMode, request); }
  // Ends the source edit mode: the pages that work on the design, removed
  // while its source was edited, come back as the design now stands, and
  // the panes take their shares again.
  void leaveSourceView();
  unsigned maximizedState(unsigned char request) { return flag(maximized, request); }
  unsigned outlineHidden() override { return maximizedState(0); }
  unsigned sourceEditMode() override { return editModeState(0); }
  void showSourceEditView() override;

  // Makes a page of the lower notebook (the only location built here).
  IWindow* createPage(LumoClientWindow::pageType type, LumoClientWindow::pageLocation location, unsigned long tabTextId);
  // Runs a command: 1 when handled, 0 when the frame is to do it.
  int pageToExecuteThis(unsigned long command) override;
  // Pull-downs of the designer's menu bar (menu ids).
  enum Pulldown : unsigned long { fileMenu = 4184, editMenu = 4205, viewMenu = 4218, insertMenu = 4256, selectedMenu = 4326,
                                  toolsMenu = 4376 };
  // Brings the items of a pull-down up to date: the focused page's rules
  // for it first, then the document's; 0 for other menu ids.
  int updateMenu(IMenu& menu, unsigned long submenu) override;
  int anyServerActive() override;
  // The workbench's default server alias, empty when it names none.
  static std::string defaultAlias();
  int isPasteValid(short nodeType, anynode* target) override { return clipboard.isPasteValid(nodeType, target); }
  // With the source page focused: the editor's command for the action, run
  // in the source page (1); 0 when no page or no command.
  int runFocusedPageKeyAction(const char* action) override;
  // The focused page runs the message as one of its commands.
  void passToFocusedPage(unsigned long message) override;
  void settingsChanged(unsigned short code) override;
  void selectFirstActiveInTree() override;
  // The nodes selected in the focused list page (owned by the caller), or
  // null with the refusal sound.
  AnyNodeSequence* getSelected();
  anynode* selectedNode();
  int showSelectedInOutline();
  int duplicateNode(anynode* node);
  void flipToDesignPage() override;
  // The source page, made on first need; null when it cannot be made.
  SourceEditView* sourceView();
  SourceEditView* existingSourceView() const { return source.get(); }
  // The source page's interface for the error list and the frame, the page
  // made on first need; null when it cannot be made.
  SourceEditViewX* SEVX();
  // The page that has the focus and receives commands first, reached
  // through commonPage.
  CommonLumoPage* focusedPage();
  // The page's common interface, as formclient's entry CommonPageMemFunc
  // (bound by name) gives it; null, after a message, when it cannot be bound.
  CommonLumoPage* commonPage(CommonLumoPage* page);
  ErrorListPage* errorPage() const { return errorList; }
  OutlineContainerHandler* outlineHandler() const { return outlineHandler_.get(); }
  // Fills the error list from the events file, bound to the source page.
  void elvPopulate(const IString& eventsFile);
  // Window ids of pages made at run time: 2800 to 2999, then 2800 again.
  unsigned long nextPageId();

  // The shares of the panes in percent.
  unsigned outlinePercent() const { return outlineShare; }
  unsigned workbookPercent() const { return workbookShare; }
  // While set, a new group shows neither its properties nor its tab.
  static int quietGroupCreation;

 private:
  static unsigned flag(unsigned& value, unsigned char request);
  void setShares(unsigned outlineShare, unsigned workbookShare);
  // The client's own commands; 1 handled, 0 not.
  int clientCommand(unsigned long command, unsigned long fieldIndex);
  int undo();
  void duplicateSelected();
  void toggleOutline();
  int newRecord(unsigned long command);
  int newField(unsigned long command);
  // A continued field's lines stay inside the screen.
  void keepContinuedFieldOnScreen(FieldPosition& where);
  // New database reference fields of names chosen on the host (4383).
  int newChosenReferences();
  // A new field goes behind the field its position follows and can be undone.
  void keepMadeField(FieldNode& made, const FieldPosition& where, ND_Record* record);
  void keyFields(unsigned long fieldIndex);
  void sortFields();
  int newHelp();
  int startGenerator(bool prompt);
  void callSpecialPages();
  void turnToOutlinePage();
  void buildScratchGroup();
  void installServices();
  void enterSourceView();
  void switchDesignAndSource();
  void showCheckpointDialog(unsigned long command);
  // Copies (cut 1: cuts) the page's selected nodes onto the clipboard;
  // without a selection the node `listed`, when given and copyable.
  void copySelection(LumoPage& page, int cut, anynode* listed = nullptr);

  std::unique_ptr<LumoTreeViewPage> tree;
  std::unique_ptr<OutlineContainerHandler> outlineHandler_;
  std::unique_ptr<ISplitCanvas> right;
  std::unique_ptr<Workbook> book;
  std::unique_ptr<LowerNotebook> lower;
  std::unique_ptr<SourceEditView> source;
  unsigned maximized = 0;
  unsigned editMode = 0;
  unsigned outlineShare = 30, workbookShare = 60;
  unsigned outlineBeforeEdit = 30;  // the outline's share as the source edit mode began
  IWindow* nodeText = nullptr;
  std::vector<IWindow*> lowerWindows;  // the lower notebook's pages in their order, null for one removed
  ErrorListPage* errorList = nullptr;
  DDSClipBoard clipboard;
  unsigned long pageId = firstPageId;
  bool ownsPropertiesService = false, ownsPageService = false;
};

// The frame's entry: a new client for the frame window, or null.
extern "C" PLAT_EXPORT IWindow* clientMemFunc(IWindow* frame);
