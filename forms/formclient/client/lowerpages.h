// Pages of the lower notebook: the node text page and the comments page,
// which follow the node selected in the outline, and the error list of the
// source page's last verify. A page on a hidden tab only remembers the
// selection; it fills itself when its tab is turned to.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/sourcepagelist.h"
#include "forms/formclient/messages/room.h"
#include "forms/formclient/source/room.h"
#include "forms/formclient/views/room.h"
#include "forms/formclient/webviews/room.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/inotifier.h"
#include "platform/win/exports.h"

class AnyNodeWithComments;
class SourceEditViewX;

// What the lower notebook tells its pages as their tabs are turned.
class LowerPage {
 public:
  virtual ~LowerPage() = default;
  // 1: the page's tab is on top (it fills itself); 0: it was left.
  virtual void enableView(int on) = 0;
  // The page's tab was left.
  virtual void disableView() { enableView(0); }
};

// The node selected in the outline, from a select notification's data.
anynode* selectedNodeOf(const INotificationEvent& event);

// What a lower page keeps to hear of changes of the node it shows: a node
// object over the node (its own changes) and an observer of the node's
// parent for the one change that deletes the node.
struct ShownNodeWatch {
  // Watches `node` for `page` (null: nothing is watched).
  void watch(anynode* node, AnynodeObserver& page);
  void clear();
  // Stops watching from inside one of the watch's own notices: the two
  // objects are kept until the next drop (or the watch's end), as they are
  // still telling.
  void drop();
  bool active() const { return object != nullptr; }
  // True when the change is the parent's notice that the watched node was
  // deleted.
  bool deletes(MNotifier::ChangeId change, const MNotifier::MNotificationData* data) const;
  std::unique_ptr<AnyNode> object;
  std::unique_ptr<NodeObserver> parent;
  // The change by which the parent announces the node's deletion.
  MNotifier::ChangeId deleted = 0;
  std::unique_ptr<AnyNode> retiredObject;
  std::unique_ptr<NodeObserver> retiredParent;
};

// The one-line text form of the selected node, read-only, in an edit
// control below the page's refresh button. A change of the shown node
// refreshes it once the change's notices are all out; a node deleted while
// shown empties it. The edit commands go to the edit control.
class PLAT_TEST_EXPORT NodeTextPage : public EditablePage, public LowerPage, public IObserver, public AnynodeObserver,
    public UserMessageHandler {
 public:
  // The edit control takes the page's id.
  static constexpr unsigned long helpPanel = 28034;
  NodeTextPage(unsigned long id, IWindow* parent, IWindow* owner);
  ~NodeTextPage() override;
  unsigned char pageType() override { return 12; }
  IObserver& dispatchNotificationEvent(const INotificationEvent& event) override;
  void enableView(int on) override;
  // The refresh button: the text form anew.
  int reload(int) override;
  void showNode(anynode* node);
  anynode* shownNode() const { return node; }
  IMultiLineEdit& edit() { return text_; }
  void cut() override { text_.cut(); }
  void copy() override { text_.copy(); }
  void paste() override { text_.paste(); }
  void clear() override { text_.clear(); }
  void selectAll(int select) override { text_.selectRange(0, select ? IMultiLineEdit::endOfText : 0); }
  int isEditable() override { return text_.isReadOnly() ? 0 : 1; }
  int hasSelection() override { return text_.hasSelection() ? 1 : 0; }
  int update(MNotifier::ChangeId change, MNotifier::MNotificationData* data) override;
  void update() override;

 protected:
  bool userMessage(IEvent& event) override;

 private:
  void refresh();
  IMultiLineEdit text_;
  anynode* node = nullptr;
  int enabled = 1;
  ShownNodeWatch watch;
};

// The comment lines of the selected file, record, field or group as free
// text in a multi-line edit. The page owns the node object of the node it
// shows; another node selected empties the page, and only a file, record,
// field or group gets an object (and the edit) again; the node shown
// selected again changes nothing. The edited text goes back as comment lines,
// split at line ends and wrapped at the node's comment width, when the
// edit loses the focus, the page is left or another node is selected. The
// designer's edit commands work on the edit's text.
class PLAT_TEST_EXPORT CommentsPage : public EditablePage, public LowerPage, public IObserver {
 public:
  // The edit's object name (scripts click into it by the name); its id is
  // the page's.
  static constexpr const char* editName = "comments";
  CommentsPage(unsigned long id, IWindow* parent, IWindow* owner);
  ~CommentsPage() override;
  unsigned char pageType() override { return 13; }
  IObserver& dispatchNotificationEvent(const INotificationEvent& event) override;
  void enableView(int on) override;
  bool commandToExecute(unsigned long command) override;
  void showNode(anynode* node);
  // 1 when the edited text was written back as the node's comments.
  int applyComments();
  void showComments();
  IMultiLineEdit& edit() { return edit_; }

  void cut() override { edit_.cut(); }
  void copy() override { edit_.copy(); }
  void paste() override { edit_.paste(); }
  void clear() override { edit_.clear(); }
  void selectAll(int on) override;
  int isEditable() override { return edit_.isEnabled() && !edit_.isReadOnly() ? 1 : 0; }
  int hasSelection() override { return edit_.hasSelection() ? 1 : 0; }

 private:
  // The edit taking the focus shows the comments anew after a rewrite;
  // losing it writes them back.
  struct Focus : IFocusHandler {
    explicit Focus(CommentsPage& page) : page(page) {}
    bool gotFocus(IControlEvent& event) override;
    bool lostFocus(IControlEvent& event) override;
    CommentsPage& page;
  };
  IMultiLineEdit edit_;
  Focus focus{*this};
  std::unique_ptr<AnyNodeWithComments> comments;
  std::string filled;  // the text as last filled or applied
  int shown = 0;
};

// A comment line in the records' form (a byte a column, double-byte runs
// between the shift markers) too long for the width, in the pieces it is
// stored as: broken after the last blank-separated word that fits, a word
// longer than the width cut at the width (never between the two bytes of
// a double-byte character).
PLAT_TEST_EXPORT std::vector<std::string> wrapCommentLine(const std::string& line, std::size_t width);

// The error-list library's entries for the error-list page, all null when
// the library or one of them could not be bound (`problem` then says why, as
// the information area shows it).
struct PLAT_TEST_EXPORT SourcePageListEntries {
  sourcepagelist::CreateFn create = nullptr;
  sourcepagelist::SetViewFn setView = nullptr;
  sourcepagelist::PopulateFn populate = nullptr;
  sourcepagelist::CommandFn command = nullptr;
  std::string problem;
  bool bound() const { return create && setView && populate && command; }
};
// Binds the entries of the library of that name (a missing library or entry
// gives no message box, only the problem's text).
PLAT_TEST_EXPORT SourcePageListEntries bindSourcePageList(const char* library);

// The messages of an events file and the source page they belong to: the
// error-list library's list of the source page (rows grouped by file, its
// pop-up menus and commands); where that library cannot be loaded, a plain
// list of one row a message ("DDS7554 line 12: text"), and the information
// area says why.
class PLAT_TEST_EXPORT ErrorListPage : public UtilityNotebookPage {
 public:
  // The list takes the page's id.
  static constexpr unsigned long helpPanel = 28035;
  ErrorListPage(unsigned long id, IWindow* parent, IWindow* owner);
  // With the entries given (a page whose library is missing).
  ErrorListPage(unsigned long id, IWindow* parent, IWindow* owner, const SourcePageListEntries& entries);
  ~ErrorListPage() override;
  unsigned char pageType() override { return 9; }
  // The page's default first (the outline's commands); a command the
  // outline has no use for goes to the error list's share of the commands,
  // with the frame as the clipboard's owner.
  bool commandToExecute(unsigned long command) override;
  // Binds the source page (null: none) and fills the list from the events
  // file (an empty name or a missing file: an empty list).
  void show(SourceEditViewX* source, const std::string& eventsFile);
  SourceEditViewX* sourcePage() const { return source; }
  const std::string& eventsFile() const { return events; }
  // The error-list library's list; null while the plain list stands in.
  IWindow* errorList() const { return container.get(); }
  // The rows of the plain list (empty while the library's list shows them).
  const std::vector<std::string>& rows() const { return lines; }
  // The source page turned to, its cursor on the line of the plain list's
  // row (a double click or Enter on the row); 0 without a source page.
  int goToMessage(unsigned long row);

 private:
  struct Rows : ISelectHandler {
    explicit Rows(ErrorListPage& page) : page(page) {}
    bool enter(IControlEvent& event) override;
    ErrorListPage& page;
  };
  // The page receives the frame's commands while its list has the focus.
  struct Focus : IFocusHandler {
    explicit Focus(ErrorListPage& page) : page(page) {}
    bool gotFocus(IControlEvent&) override {
      page.setFocusedPage();
      return false;
    }
    ErrorListPage& page;
  };
  IWindow* shownList() const;
  void tellWhyPlain() const;
  SourcePageListEntries entries;
  std::unique_ptr<IWindow> container;
  std::unique_ptr<IListBox> list;
  Rows rowsHandler{*this};
  Focus focusHandler{*this};
  SourceEditViewX* source = nullptr;
  std::string events;
  std::vector<std::string> lines;
  std::vector<unsigned long> lineNumbers;
};

// The rows of an events file's error records (and each one's source line).
std::vector<std::string> errorRowsOf(const std::string& eventsFile, std::vector<unsigned long>* lineNumbers = nullptr);

// The web settings of the node selected in the outline (a file, a record
// that is neither a subfile nor a message subfile, or a field): the node's
// web settings view, made when the page's tab is on top; the designer's
// edit commands go to the text control that has the focus in it.
// A change of the shown node's settings or name refreshes the view; the
// node deleted while shown empties the page.
class PLAT_TEST_EXPORT NodeWebSettingsPage : public EditablePage, public LowerPage, public IObserver,
    public AnynodeObserver {
 public:
  NodeWebSettingsPage(unsigned long id, IWindow* parent, IWindow* owner);
  ~NodeWebSettingsPage() override;
  unsigned char pageType() override { return 14; }
  IObserver& dispatchNotificationEvent(const INotificationEvent& event) override;
  void enableView(int on) override;
  // The tab was left: the view goes, to be made anew when the tab is back.
  void disableView() override;
  // The view shows the node's settings anew.
  int reload(int) override;
  // Shows the node's view (null or another kind of node: none).
  void showNode(anynode* node);
  anynode* node() const { return node_; }
  anynode* selectedNode() const { return selected_; }
  WebSettingsView* panel() const { return panel_.get(); }
  void cut() override { if (panel_) panel_->cut(); }
  void copy() override { if (panel_) panel_->copy(); }
  void paste() override { if (panel_) panel_->paste(); }
  void clear() override { if (panel_) panel_->clearSelection(); }
  void selectAll(int select) override { if (panel_) panel_->selectAll(select); }
  int isEditable() override { return panel_ ? panel_->isEditable() : 0; }
  int hasSelection() override { return panel_ ? panel_->hasSelection() : 0; }
  int update(MNotifier::ChangeId change, MNotifier::MNotificationData* data) override;
  void update() override {}

 private:
  anynode* node_ = nullptr;
  anynode* selected_ = nullptr;
  int enabled_ = 0;
  std::unique_ptr<WebSettingsView> panel_;
  ShownNodeWatch watch_;
  // The usage the shown field had when its view last saw it ('N': no field).
  char usage_ = 'N';
  // The shown field's usage now, 'N' for any other node.
  char usageNow() const;
};
