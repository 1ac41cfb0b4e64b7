// ProjectPartsList: the project window's outline of the design. One item per
// part: the document's windows at the top, each part nested under its parent
// part in the parts' child order. The list follows the design editors'
// hierarchy notices, renames parts and sets their labels, offers the parts'
// pop-up menus and keys, creates sticky parts with a click, and forms and
// resolves the identifiers through which the command interpreter names parts.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/kapedesign/mainids.h"
#include "gui/partcanvas/commandids.h"
#include "gui/partmodel/ormel.h"
#include "platform/classlib/gui/icontainer.h"
#include "platform/classlib/gui/ihandler.h"

class QObject;
class GUIDOManager;
class IDesedit;
class IGlass;
class PWindow;
class QMenu;
class SaveableWindow;
struct HierarchyChangeMessage;

// One item of the list: a part, its ID (kept, so that a notice of a part
// already gone still finds the item) and the list's selected mark.
class PartListItem : public IContainerObject {
public:
  PartListItem(PWindow* part, unsigned long partId) : part_(part), partId_(partId) {}
  PWindow* part() const { return part_; }
  unsigned long partId() const { return partId_; }
  // The icon of the part's class (shown in the views with icons).
  unsigned long classIcon() const { return classIcon_; }
  void setClassIcon(unsigned long icon) { classIcon_ = icon; }
  bool selectedMark() const { return selected_; }
  void setSelectedMark(bool on) { selected_ = on; }
  // The part's glass in an open design editor; null when none shows it.
  IGlass* glass() const;
  // A label after the name is drawn in the tree's second text colour.
  std::size_t secondTextFrom() const override;

private:
  PWindow* part_;
  unsigned long partId_;
  unsigned long classIcon_ = 0;
  bool selected_ = false;
};

// Commands of the parts list's menus and keys, as they reach the main window.
namespace listcmd {
// The design editor's own commands (a part's settings, select all, select
// the window, open the design window) keep the editor's numbers.
inline constexpr unsigned long kOpenWindow = kapetext::kWindowsSettings;  // a window's settings
inline constexpr unsigned long kOpenPart = editcmd::kSettings;
inline constexpr unsigned long kShowViewA = 16001;
inline constexpr unsigned long kPasteOnTop = 16003;
inline constexpr unsigned long kShowViewB = 16004;
inline constexpr unsigned long kShowViewC = 16005;
// The list's own: Alt+Z opens the design window of the selected part.
inline constexpr unsigned long kOpenDesignWindow = 0x20000 + kapetext::kSetOrderPartsTakeFocus;
inline constexpr unsigned long kStickyOff = kapeid::mainMenu::kPartLoadingNothingStaysLoaded;
inline constexpr unsigned long kSelectAll = editcmd::kSelectAll;
inline constexpr unsigned long kSelectWindow = editcmd::kSelectDesignGlass;
// Added to a command that came from an accelerator.
inline constexpr unsigned long kFromAccelerator = 0x10000;
}  // namespace listcmd

// The message of a failure of the part model while the list works on parts.
inline constexpr unsigned long kPartModelFailed = kapetext::kDesignerMetFailureCannotRecoverDesign;

namespace kapedesign {
// An edited item text split: leading white space dropped, the first word in
// upper case the name, the rest after the blank that ends it the label.
void splitEditedText(const IString& text, IString& name, IString& label);
}  // namespace kapedesign

class ProjectPartsList : public IContainerControl {
public:
  // Views: A the windows only, B a tree with icons, C a tree by text.
  enum View { kViewA = 0, kViewB = 1, kViewC = 2 };
  // Kinds of a hierarchy notice.
  enum Change { kPartAdded = 0, kPartRemoved = 1, kChildrenReordered = 2, kLocatePart = 3, kPartChanged = 4 };

  explicit ProjectPartsList(IWindow* mainWindow);
  ~ProjectPartsList() override;
  IContainerControl& window() { return *this; }

  // The project's parts (null: none); the list forgets its items.
  void setManager(GUIDOManager* parts);
  GUIDOManager* manager() const { return parts_; }
  ormel::Environment* environment() const;
  // No items, and no project's parts until the next refresh.
  void clear();
  // The project's parts, listed anew.
  void refresh(GUIDOManager& parts);
  void rebuild();
  PartListItem* addPart(PWindow* part, PartListItem* parent);
  PartListItem* insertPart(PWindow* part, PartListItem* after, PartListItem* parent);
  // Adds every part of the parent item's part (the windows for null) that
  // has no item yet.
  void addMissingParts(PartListItem* parent);
  // A notice of the design editors; null lists everything anew. `part` is
  // the part the notice is about when the sender has it.
  void hierarchyChanged(const HierarchyChangeMessage* notice, PWindow* part = nullptr);
  PartListItem* findByIds(unsigned long partId, unsigned long windowId) const;
  PartListItem* itemOf(const PWindow* part) const;
  void reveal(PartListItem* item, bool focus);
  PartListItem* selectedItem() const;
  // Selects the item (alone: every other mark cleared) and makes it the cursored one.
  void selectItem(PartListItem* item, bool alone = true);
  PartListItem* windowItemNamed(const IString& name) const;
  void showView(View view);
  View view() const { return view_; }
  void expandAll();
  void collapseAll();
  std::vector<PartListItem*> items(const PartListItem* parent) const;
  PartListItem* parentItem(const PartListItem* item) const;
  // The first word of the item's text: its part's name.
  static IString itemName(const PartListItem* item);
  // The item's text: the part's name, for a part with a label a blank and the label.
  IString itemText(PWindow* part) const;

  // --- identifiers and searches
  IString identifierPrefix(const PartListItem* item) const;
  IString itemIdentifier(const PartListItem* item, bool qualified) const;
  // The text is consumed as far as it was read.
  PartListItem* findByIdentifier(IString& text, PartListItem* start) const;
  IString childIdentifiers(const PartListItem* item, bool qualified) const;
  // Search: "" or "0..." the first match, "1" every match, "2" the only
  // match; any other text names the window to search in.
  IString findPartsByName(IString& name, IString& search) const;
  bool browserItemsAllowed(const PartListItem* target, const IString& words) const;

  // --- names and labels
  int renamePart(PartListItem* item, IString& name);
  int setPartLabel(PartListItem* item, const IString& label);
  IString partLabel(const PartListItem* item) const;
  // In-place editing of the item's text; the end applies what was typed
  // (commit 0: the item's text is put back).
  void beginEdit(PartListItem* item);
  void endEdit(bool commit);
  // The same once the current event has been handled.
  void endEditLater(bool commit);
  // A first-button press with Alt at a point: the item there is edited in
  // place once the press is handled.
  void editAt(const IPoint& point);

  // The item's open action (Enter, a double click): the part's settings.
  void openItem(PartListItem* item);
  // The part's settings notebook; with no design window showing the part,
  // the list follows its name and text while the notebook is up.
  void showSettings(PWindow* part, QWidget* owner);

  // --- pop-up menus, keys and the pointer
  PartListItem* popupItem() const { return popupItem_; }
  // The pop-up of the item (null: the empty area), as a right click on it
  // asks; the menu shown, or null.
  QMenu* showPopupMenu(PartListItem* item);
  QMenu* openMenu() const;
  // The commands of the list's menus and keys go there, with where they
  // came from: 1 the pop-up menu (its item), 0 the keys (the selected item).
  void setCommandReceiver(std::function<void(unsigned long id, int requester)> receiver) {
    commands_ = std::move(receiver);
  }
  // A first-button click at a point of the list: a sticky creation.
  bool stickyClick(const IPoint& point);
  // The selection hook of a selected item: its part alone is selected in
  // its design window and gets the cursor there (what Delete acts on);
  // reselect also makes it the list's only marked item.
  void selectInDesignWindow(PartListItem* item);
  void reselect(PartListItem* item);
  // A part selected (alone: exclusive) or deselected in its design window:
  // the item's mark follows; the cursor goes to the item, or to its nearest
  // ancestor in sight when it lies in a collapsed branch (unmarked), and
  // no branch is opened.
  void syncSelection(PartListItem* item, bool selected, bool exclusive);
  // The items of the parts shown in an open design window get the in-use
  // emphasis, the others lose it.
  void showOpenWindows();
  // Whether an ancestor of the item is collapsed.
  bool isBelowCollapsed(const PartListItem* item) const;
  // The pointer moved over the list: its shape, and the information text.
  void pointerMoved(const IPoint& point);
  // The information line's texts go there.
  void setInfoSink(std::function<void(const std::string&)> sink) { info_ = std::move(sink); }
  // Whether a sticky part may be created at the point (and on what).
  bool stickyTargetAt(const IPoint& point, PartListItem*& target) const;
  void announceNewPart(PWindow* parent, PWindow* part);
  static SaveableWindow* designWindowOf(PWindow* part);
  bool isSameOrBelow(PWindow* a, PWindow* b) const;
  // A sticky window dropped on the empty area: the class (or part file)
  // and 1 for a palette class, 0 for a part file.
  void setTopLevelCreator(std::function<void(const std::string&, bool)> creator) {
    topLevelCreator_ = std::move(creator);
  }
  // Messages of the list go there with their severity (0: a failure the
  // designer cannot recover from, shown as fatal); a box by default.
  void setMessageSink(std::function<void(unsigned long id, int severity)> sink) { messages_ = std::move(sink); }
  // Called with each notice of the design editors before the list takes it
  // (the main window lets the source editor read the parts again).
  void setNoticeListener(std::function<void()> listener) { noticeListener_ = std::move(listener); }
  void noticeArrived() const {
    if (noticeListener_) noticeListener_();
  }
  bool suppressSelectionEcho() const { return suppressSelectionEcho_; }

private:
  friend class PartsListHandlers;
  void installHandlers();
  void removeItems();
  void removeHandlers();
  PartListItem* makeItem(PWindow* part);
  // Takes the item and those below it out of the list and deletes them.
  void removeItem(PartListItem* item);
  // The part of the document with the IDs; null when none.
  PWindow* partOfIds(unsigned long partId, unsigned long windowId) const;
  IString searchSubtree(const PartListItem* item, const IString& name, int kind) const;
  void addChildren(PWindow* part, PartListItem* item);
  // The part's live window and glass in the editor (none: nothing).
  void makeLiveIn(IDesedit* editor, PWindow* part);
  // The part's children in order; the document's windows for null.
  std::vector<PWindow*> childParts(PWindow* part) const;
  void sendCommand(unsigned long id, int requester = 0) const;
  void tell(unsigned long messageId, int severity = 4) const;
  // A name or label the part model refuses: its message, for information.
  void refused(unsigned long messageId) const { tell(messageId, 1); }
  // The part model failed during a rename or label change: fatal.
  void renameFailed() const { tell(kPartModelFailed, 0); }
  // A part could not be listed: message 16228 as a fatal one to the main window.
  void failedBeyondRecovery();
  // 0 to go on with a rename; the message number that refuses it.
  int checkRename(PWindow* part, const IString& name);
  // The new name set; the program source and the event links follow it.
  void applyRename(PWindow* part, const IString& name);
  // Asks about a new name that touches event links (of the part, or of the
  // parts of a window): false when the user answers No.
  bool agreesToRename(PWindow* part);
  bool keyPressed(IKeyboardEvent& event);
  void updateTitle(unsigned long textId);
  void refreshItem(PartListItem* item);
  // The parts forget the list's notebook watchers, which go.
  void releaseWatchers();

  IWindow* mainWindow_;
  // The watchers of parts whose notebook the list opened with no design
  // window showing them; kept with the list, as a notebook may outlive a
  // rebuild.
  class NotebookWatcher;
  std::map<PWindow*, std::unique_ptr<NotebookWatcher>> watchers_;
  GUIDOManager* parts_ = nullptr;
  PartListItem* popupItem_ = nullptr;
  View view_ = kViewB;
  bool suppressSelectionEcho_ = false;
  bool fatalSent_ = false;
  std::function<void(unsigned long, int)> commands_;
  std::function<void(unsigned long, int)> messages_;
  std::function<void(const std::string&, bool)> topLevelCreator_;
  std::function<void(const std::string&)> info_;
  std::function<void()> noticeListener_;
  std::unique_ptr<IHandler> handlers_;
  std::unique_ptr<IHandler> editKeys_;
  std::unique_ptr<QObject> keyFilter_;
  std::vector<std::unique_ptr<PartListItem>> owned_;
};
