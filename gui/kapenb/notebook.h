// The settings notebook of a part: a frame holding a notebook control with
// the pages of the part's type. A page's dialog is built from its template
// when the page is first shown; changes are stored at once or when the page
// is left, checked on apply (page turn and OK) and taken back on Undo and
// Cancel.
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/kapenb/pageids.h"
#include "gui/kapenb/pagetable.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/pwindow.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihelpwin.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imenu.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/exports.h"

namespace kapenb {

class CommonNotebook;

// The window ids of the notebook control and of the canvas that holds the
// push buttons, in the frame.
inline constexpr unsigned long kNotebookControlId = 12;
inline constexpr unsigned long kButtonCanvasId = 14;

// The notebook's commands.
inline constexpr unsigned long kCommandCancel = 2;
inline constexpr unsigned long kCommandUndoAll = 100;
inline constexpr unsigned long kCommandOk = 102;
inline constexpr unsigned long kCommandUndoAndClose = 103;
inline constexpr unsigned long kCommandPageUndo = nbid::kUndoPage;
// The help button's command: the help button raises help itself.
inline constexpr unsigned long kCommandHelp = 101;
// The designer's main window asks the open notebook to close (single-
// notebook mode): every page is applied first. The main window sends 1004
// to its companion window; 904 is the notebook's own number of the request.
inline constexpr unsigned long kCommandCloseRequest = 904;
inline constexpr unsigned long kCommandCompanionClose = 1004;

// What a notebook tells the designer's main window in single-notebook
// mode: no notebook is current any more (1230, first parameter 0), and a
// notebook closed (1231).
inline constexpr unsigned long kEventNotebookCurrent = 1230;
inline constexpr unsigned long kEventNotebookClosed = 1231;

// The page messages.
inline constexpr unsigned long kMessageTitle = nbtext::kSettings;
inline constexpr unsigned long kMessageBadName = nbtext::kNameMust110;
inline constexpr unsigned long kMessageNameUsed = nbtext::kAnotherPartAlreadyHas;
// A size or position field whose text is not a whole number.
inline constexpr unsigned long kMessageBadNumber = nbtext::kTypeWholeNumberSize;
// The part model refused to store a value.
inline constexpr unsigned long kMessageStoreFailed = nbtext::kSettingsCouldNotStored;
// Before the number of a document manager's failure.
inline constexpr unsigned long kMessageMgrDetails = nbtext::kDocumentManagerError;

// The dialog of one page: its template's controls, what the page shows of
// the part, and how it stores, checks and restores it.
class PLAT_TEST_EXPORT PageDialog {
public:
  PageDialog(CommonNotebook& notebook, const PageEntry& entry);
  virtual ~PageDialog();
  PageDialog(const PageDialog&) = delete;
  PageDialog& operator=(const PageDialog&) = delete;

  // 1 when the page's values are stored; 0 keeps the user on the page.
  virtual bool apply() { return true; }
  // The values the page showed when it was built, back in the part.
  virtual void undo() {}
  // The notebook turned to the page: it shows what changed meanwhile.
  virtual void pageSelected() {}
  // An attribute of the part changed elsewhere (its name; empty for any):
  // the page shows the part's values again, its undo state unchanged.
  virtual void attributeChanged(const std::string& /*name*/) {}
  // Another page rewrote values this page edits (a new data type converted
  // the validation values): they count as changed and wait for its apply.
  virtual void valuesChangedElsewhere() {}
  // The notebook opened on this page: the control that takes the focus
  // (0: the page itself).
  virtual void setInitialFocus();
  virtual unsigned long initialFocusId() const;

  // 1: the page hears of attributes changed elsewhere.
  bool isNotifyOn() const { return notify_; }
  void setNotifyOn(bool on) { notify_ = on; }
  // 1: the page is applied with the others when the notebook turns a page;
  // a page that set it off is passed over once and has it on again.
  bool isApplyOnSwitchOn() const { return applyOnSwitch_; }
  void setApplyOnSwitchOn(bool on) { applyOnSwitch_ = on; }
  // The page's frame built from its template; null for a page without one.
  IFrameWindow* dialogFrame() const { return templ_.get(); }

  IWindow* window() const;
  // A control of the page's template, or null.
  IWindow* control(unsigned long id) const;
  const PageEntry& entry() const { return entry_; }

protected:
  PWindow* part() const;
  ormel::Environment* env() const;
  // The page's initial control takes the focus now, and again when the
  // page first shows (it is put into the notebook after it is built): the
  // constructor calls the first, pageSelected the second.
  void focusInitialControl() {
    initialFocusPending_ = true;
    setInitialFocus();
  }
  void focusInitialControlOnFirstShow() {
    if (initialFocusPending_) setInitialFocus();
    initialFocusPending_ = false;
  }
  CommonNotebook& notebook_;

private:
  bool initialFocusPending_ = false;
  PageEntry entry_;
  std::unique_ptr<IFrameWindow> templ_;      // the page's template, its canvas on the page
  std::unique_ptr<ICanvas> plain_;           // a page without a template
  std::unique_ptr<IStaticText> plainText_;
  bool notify_ = true;
  bool applyOnSwitch_ = true;
};

class PLAT_EXPORT CommonNotebook : public SettingsNotebook {
public:
  CommonNotebook(PWindow* part, ormel::Environment* ev);
  ~CommonNotebook() override;
  // The part went before its notebook: the notebook no longer tells it of
  // its closing.
  void forgetPart() { part_ = nullptr; }
  // The frame takes input or none while the designer runs something long.
  void enable(bool enabled) override;
  // While disabled, the frame takes no input and no window in it takes the
  // focus; a page enables it again before a modal dialog it owns.
  void disableFrame();
  void enableFrame();

  // Builds the frame, the notebook control and its tabs, and the first
  // page's dialog.
  void initNotebook();
  // The part model's notice that an attribute changed elsewhere: the pages
  // built so far whose notify flag is on hear of it.
  void refresh(const char* attributeName) override;
  // 1 in the designer's single-notebook mode, as it was when the notebook
  // was made: OK applies without closing, there is no Cancel button, and
  // the main window's close request (904) closes it at its last place.
  bool isSingleNotebook() const { return single_; }
  void bringToFront() override { frameWindow_->bringToFront(); }
  unsigned long windowHandle() const override { return frameWindow_ ? frameWindow_->handle().asUnsigned() : 0; }
  void setOwner(QWidget* owner) override;

  // The part the notebook edits; a notebook whose part went is a broken
  // invariant (the class library's assertion exception).
  PWindow* editedControl() const;
  ormel::Environment* env() const { return ev_; }
  const NotebookFrame& frameIds() const { return frame_; }
  IFrameWindow& frame() { return *frameWindow_; }
  INotebook& notebookControl() { return *notebook_; }

  std::size_t pageCount() const { return entries_.size(); }
  const PageEntry& pageEntry(std::size_t index) const { return entries_.at(index); }
  IString tabText(std::size_t index) const;
  // The page's dialog, built when asked first; null past the last page.
  PageDialog* page(std::size_t index);
  // The page's dialog when it has been built, else null.
  PageDialog* builtPage(std::size_t index) const {
    return index < pages_.size() ? pages_[index].get() : nullptr;
  }
  // The index of the page whose template has this id; pageCount() when none.
  std::size_t pageIndexOfDialog(unsigned long dialogId) const;
  std::size_t currentPage() const { return current_; }

  // The frame grows so that the notebook's page area holds the largest page
  // built so far, shrinking again where the page area came out wider, and
  // stays on the desktop. The shrinking passes are bounded by the page
  // count, so a frame that cannot shrink (or a notebook without pages) ends
  // it; the answer is the number of passes made.
  std::size_t sizeNotebookToPages();
  ISize largestPageSize() const { return ISize(largestWidth_, largestHeight_); }
  // The width of the widest page of the notebook that built a page last,
  // as it was right before that page was built; a page that sizes itself
  // (the vendor part's attribute page) takes it.
  static long largestPageWidth();
  static void setLargestPageWidth(long width);

  // Turns to a page: the page being left is applied first and, when it
  // refuses, the notebook stays there (false).
  bool turnToPage(std::size_t index);
  // Tells every page built so far that an attribute of the part changed
  // (its name; empty for any).
  void attributeChanged(const std::string& name);
  // The notebook commands: 100 undoes every page, 102 applies every built
  // page (current first) and closes when all took their values (in
  // single-notebook mode it stays open), 904 does the same and closes in
  // single-notebook mode too, 2 and 103 undo every page and close. 1001
  // undoes the current page. The answer is false when a page refused or
  // the command is none of the notebook's.
  bool command(unsigned long id);
  // The frame is asked to close (its close box): every page is applied
  // and a refusal keeps it open (false).
  bool frameClosing();
  bool isClosed() const { return closed_; }
  // A notebook opened for the designer deletes itself once it is closed
  // (after the command that closed it has returned).
  void setDeleteOnClose(bool on) { deleteOnClose_ = on; }

  // A page message: shown in a message box, or given to the sink set here.
  void showPageMessage(unsigned long textId);
  // The same with the first "&" of the text replaced by the insert.
  void showPageMessage(unsigned long textId, const IString& insert);
  // A page message whose box a window of the page's own (one of its
  // dialogs) owns.
  // An error box with a Help button, or without one (`withHelp` false).
  void showOwnedPageMessage(unsigned long textId, QWidget* owner, bool withHelp = true);
  // A text of the page's own (a vendor attribute's error text): an error
  // without a Help button, severity 4 (a page message has Help, severity 1).
  void showPageText(const std::string& text);
  // A document manager's failure: message 18063 with the failure's
  // number, codes and part.
  void showPageMgrException(const MgrException& e);
  // The same in a box that a window of the page's own owns.
  void showOwnedMgrException(const MgrException& e, QWidget* owner);
  // A failure the part model left pending in the environment, raised as
  // the document manager's exception (and cleared).
  static void checkPartModel(ormel::Environment* ev);
  // One attribute write of a page: `set` (the setter), the part model's
  // check, then the part marked changed; a failure shows 18063 and
  // answers false.
  bool writeAttribute(ORMELPKAPE* part, const std::function<void()>& set);
  // A step of a page that calls the part model (and checks it with
  // checkPartModel): it starts with no failure pending, and a failure
  // shows 18063 and answers false.
  bool guardedStep(const std::function<void()>& step);
  using MessageSink = std::function<void(unsigned long)>;
  static void setMessageSink(MessageSink sink);

  IString text(unsigned long id) const;
  // A text of the edited part's own resource library (its class names the
  // library), such as the names of its colour and font areas; the number
  // when the library or the text is missing.
  IString partText(unsigned long id) const;
  static const IResourceLibrary& resources();

private:
  // The name of the edited part's resource library; null without one.
  const char* partLibraryName() const;
  // A page message box in the style and severity given, owned by `owner`
  // when given.
  void showPageBox(const std::string& shown, unsigned long style, int severity, QWidget* owner = nullptr);
  // A page message's text, its first "&" replaced by the insert.
  std::string pageMessageText(unsigned long textId, const IString& insert) const;
  // The number, codes and part of a document manager's failure, as message
  // 18063 shows them.
  std::string mgrExceptionDetails(const MgrException& e) const;
  // The texts of the notebook's push buttons.
  static constexpr unsigned long kTextUndo = 10, kTextHelp = 11, kTextOk = 15, kTextCancel = 16, kTextApply = 18;
  bool applyAll();
  // The pages other than the current one, applied when a page is turned.
  bool applyOthersOnSwitch();
  void undoAll();
  // The frame's icon is the icon of the part's class.
  void setPartIcon();
  // The largest page size grows to the page's dialog size; true when it grew.
  bool setNotebookPageSize(const PageDialog& page);
  // `requested`: the main window's close request (904).
  void close(bool requested);

  // The notebook's push buttons and the frame's close reach command().
  class Commands : public ICommandHandler {
  public:
    explicit Commands(CommonNotebook& notebook) : notebook_(notebook) {}

  protected:
    bool command(ICommandEvent& event) override;
    bool systemCommand(ICommandEvent& event) override;

  private:
    CommonNotebook& notebook_;
  };

  PWindow* part_;
  ormel::Environment* ev_;
  NotebookFrame frame_;
  std::vector<PageEntry> entries_;
  std::vector<std::unique_ptr<PageDialog>> pages_;
  std::unique_ptr<IFrameWindowExcept> frameWindow_;
  std::unique_ptr<INotebook> notebook_;
  std::unique_ptr<ICanvas> buttons_;
  std::vector<std::unique_ptr<IPushButton>> buttonControls_;
  // The user turning the notebook's pages.
  class Turns : public ISelectHandler {
  public:
    explicit Turns(CommonNotebook& notebook) : notebook_(notebook) {}

  protected:
    bool selected(IControlEvent& event) override;

  private:
    CommonNotebook& notebook_;
  };
  Turns turns_{*this};
  std::unique_ptr<QObject> pendingDelete_;  // the context of the posted deletion
  Commands commands_{*this};
  // The frame's close box reaches frameClosing().
  class Closing : public IHandler {
  public:
    explicit Closing(CommonNotebook& notebook) : notebook_(notebook) {}
    bool dispatchHandlerEvent(IEvent& event) override;

  private:
    CommonNotebook& notebook_;
  };
  Closing closing_{*this};
  std::unique_ptr<IAccelerator> okKey_;
  std::unique_ptr<IHTMLHelpWindow> help_;  // a vendor part's help
  bool single_ = false;
  bool deleteOnClose_ = false;
  std::size_t current_ = 0;
  long largestWidth_ = 0;
  long largestHeight_ = 0;
  bool closed_ = false;
  bool turning_ = false;
};

// The conversions the pages own.
// A whole decimal number, blanks around it allowed; false for an empty text
// or trailing characters ("12abc").
PLAT_TEST_EXPORT bool parseWholeNumber(const std::string& text, long& value);
// The two names of an "a|b" name pair: "|" counts as a blank; one word is
// the second name alone; both empty for an empty text.
PLAT_TEST_EXPORT void splitNamePair(const std::string& pair, std::string& first, std::string& second);
// 1 when the notice names an attribute (not empty) other than the one a
// page shows; a page then leaves the notice alone.
PLAT_TEST_EXPORT bool textDiffers(const char* notice, const std::string& shown);
// 0 when the name may be the part's; else the message id (18072, 18074).
PLAT_TEST_EXPORT unsigned long partNameMessage(PWindow* part, const std::string& name);

}  // namespace kapenb
