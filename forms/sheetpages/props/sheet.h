// The properties window of the display-file designer: the one floating frame
// that shows the notebook of the node with the focus, its notebook, the base
// of every properties page, and the relays that turn control events into page
// calls inside a catch-all (no exception leaves an event handler).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/toolbase.h"
#include "forms/formmodel/anynode.h"
#include "forms/formshell/formshell.h"
#include "forms/formclient/views/notebookpages.h"
#include "forms/formclient/views/viewers.h"
#include "forms/sheetpages/kit/widgets.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/inotifier.h"
#include "platform/win/exports.h"

// Page ids shared by the whole designer.
namespace pageid {
enum : unsigned long {
  fileBasics = 1, printerFile = 2, recordBasics = 3, subfileControl = 4, subfile = 5, messageSubfile = 6,
  window = 7, windowBorder = 8, windowTitle = 9, namedField = 10, displayAttributes = 11, colors = 12,
  editing = 13, reference = 14, referenceDefinition = 15, referencedField = 16, constant = 17,
  textConstant = 18, messageConstant = 19, keywordBasics = 21, groupBasics = 22, optionIndicators = 23,
  styles = 25, helpText = 26, helpArea = 27, printerAttributes = 29, dateField = 30, timeField = 31,
  timestampField = 32, mapValues = 33, keyField = 34, databaseField = 35, databaseFile = 36,
  commandKeys = 37, validityChecking = 38, recordSpacing = 39, displaySizes = 900, none = 999999
};
}  // namespace pageid

// Special-page flags: the pages a page set shows behind a page only when the
// node's properties call for them (PropertyPage::specialPages).
namespace special {
enum : unsigned int { keyField = 0x01, editing = 0x02, mapValues = 0x04, window = 0x08, windowFrame = 0x10,
                      commandKeys = 0x20, validity = 0x40 };
}

// Database fields of these types (floating point, hexadecimal) have no
// validity checks page.
inline bool isPhysicalFieldTypeWithoutChecks(unsigned type) { return type == 10 || type == 11 || type == 14; }

// Runs one step of an event handler; an exception ends it quietly with 0.
int guarded(const std::function<int()>& step);

// Why a control's value is to be written: the control lost the focus, a
// spin ended, or a key that ends input (Enter) was pressed.
enum class Leave { focusLoss, spinEnd, enterKey };

// Attached to the controls of a page or group: focus loss, the end of a spin
// (the mouse let go of a spin button) and Enter reach `onLeave`; select,
// edit and command notifications that reach the owner go to the other three.
// The node changes made while it lives form one undo step.
struct UndoStep {
  UndoStep() { CommonView::undoStack.beginChain(1); }
  ~UndoStep() { CommonView::undoStack.endChain(); }
  UndoStep(const UndoStep&) = delete;
  UndoStep& operator=(const UndoStep&) = delete;
};

// Offers every character typed into the controls it watches to the
// control's name check, with the place it goes to: a refused one shows the
// check's message in the properties window and does not get in; an
// accepted one clears the window's message. A number list it watches takes
// digits only.
class PLAT_TEST_EXPORT NameKeyCheck : public IKeyboardHandler {
 public:
  NameKeyCheck();
  ~NameKeyCheck() override;
  NameKeyCheck(const NameKeyCheck&) = delete;
  NameKeyCheck& operator=(const NameKeyCheck&) = delete;
  // Watches the list's entry field (a list without one is passed over).
  void watch(IComboBox& list, kwValidation& check);
  void watch(IEntryField& entry, kwValidation& check);
  // An entry whose refused key's message is shown without inserts.
  void watchWithoutInserts(IEntryField& entry, kwValidation& check);
  // A list whose entry field takes digits only.
  void watchNumber(IComboBox& list);

 protected:
  bool characterKeyPress(IKeyboardEvent& event) override;

 private:
  struct Watched {
    IWindow* control;
    IEntryField* entry;
    std::unique_ptr<IEntryField> ownEntry;  // a list's entry field
    kwValidation* check;                    // none: digits only
    bool withoutInserts = false;
  };
  void watchList(IComboBox& list, kwValidation* check);
  std::vector<Watched> watched;
};

// The key check of field-name lists.
class PLAT_TEST_EXPORT FieldNameKeyCheck : public NameKeyCheck {
 public:
  FieldNameKeyCheck();
  ~FieldNameKeyCheck() override;
  void watch(IComboBox& list) { NameKeyCheck::watch(list, *check); }

 private:
  std::unique_ptr<kwValidation> check;
};

class ControlRelay : public IHandler {
 public:
  std::function<void(IWindow* control, Leave why)> onLeave;
  std::function<int(IWindow* control)> onSelect;
  std::function<int(IWindow* control)> onEdit;
  std::function<int(unsigned long command)> onCommand;
  // A combination box's list is about to open; 0 lets it open.
  std::function<int(IWindow* control)> onListShown;
  ~ControlRelay() override;
  // Watches a control for focus loss, spin end and Enter.
  void watch(IWindow* control);
  // Enter in the watched control is taken after it is told: a multi-line
  // field then gets no line break.
  void consumeEnter(IWindow* control) { enterTaken.push_back(control); }
  // Takes the notifications and commands that reach the owner window.
  void serveOwner(IWindow* owner);
  bool dispatchHandlerEvent(IEvent& event) override;

 private:
  std::vector<IWindow*> watched;
  std::vector<IWindow*> enterTaken;
  IWindow* owner = nullptr;
};

// The base of every properties page: a multi-cell canvas whose window id is
// the page id (or the page's own window id); model changes relayed by the
// page set reach `refreshPage`. Pages that edit their node directly keep
// three guards: refreshing (the page writes its own controls; its handlers
// do nothing meanwhile), handling (a handler does not run into itself) and
// updating (the page changes the node).
class PLAT_TEST_EXPORT PropertyPage : public PropertiesPage {
 public:
  PropertyPage(unsigned long pageId, IWindow* parent);
  ~PropertyPage() override;
  // Hands the page's fly-over help handler to the kit widgets of the page,
  // its groups' and GUIs' included.
  virtual void connectFlyOverHelp() { flyOver_.connect(); }
  // Places the page's kit GUIs; runs once, before the first refresh.
  virtual void placeGuis() {}
  // 1025: refresh everything; 1 when handled.
  virtual int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) = 0;
  virtual int canLeave() { return 1; }
  // Stores input the page keeps until it is settled; true when that
  // succeeded (pages without such input have nothing to do).
  virtual bool applyChanges() { return true; }
  virtual void updateControlStates() {}
  // Takes the designer's tool-tip setting: fly-over help on unless it is 0.
  virtual void applyFlyOverSetting();
  virtual void enableFlyOverHelp(int on);
  // Where the focus goes when the page takes it: the page itself.
  virtual void takeFocus() { setFocus(); }
  kwPageFlyOverHelp& flyOverHelp() { return flyOver_; }
  // The control's fly-over text (short and long) from the resource id.
  void setFlyOverHelpText(IWindow& control, unsigned long textId);
  // The text of the buttons that open the option indicators of a keyword.
  static constexpr unsigned long indicatorsFlyOverText = 721;
  // Such a button: the indicators bitmap and that fly-over text.
  void showAsIndicatorsButton(IPushButton& button);
  int isFlyOverHelpOn() const { return flyOverHelpOn; }
  void nodeChanged(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  // The notebook that shows the page.
  IWindow* parentNotebook() const { return parent(); }
  // What the notebook shows as the page's status while it is on top; empty: none.
  const IString& statusText() const { return statusText_; }
  void setStatusText(const IString& text) { statusText_ = text; }
  IWindow* firstFocus() const { return firstFocus_; }
  int isRefreshing() const { return refreshing; }
  int isUpdating() const { return updating; }

 protected:
  // A keyword without parameters switched by a check box: created (and
  // announced) when on and missing, deleted when off and present.
  void switchKeyword(AnyNodeWithKeywords* node, tokens token, bool on);
  // Shows or takes away the special pages of the flags in the page set of
  // the notebook that shows the page.
  void specialPages(unsigned flags, bool show);
  // Sets a guard for the life of a scope.
  struct Guard {
    explicit Guard(int& flag) : flag(flag), before(flag) { flag = 1; }
    ~Guard() { flag = before; }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    int& flag;
    int before;
  };
  // A label of a resource text at a cell of the page.
  IStaticText* label(unsigned long textId, unsigned long column, unsigned long row);
  // The space the page has beyond what its cells need goes right of the
  // column and below the row given (the last ones used).
  void fillBeyond(unsigned long column, unsigned long row);
  ControlRelay relay;
  std::vector<std::unique_ptr<IWindow>> owned;
  int flyOverHelpOn = 1;
  kwPageFlyOverHelp flyOver_{*this};
  // The page's help panel, kept as the window's help id: F1 and "what's
  // this" on the page or any control on it show it (0: none).
  class HelpPanel {
   public:
    explicit HelpPanel(IWindow& page) : page(page) {}
    HelpPanel& operator=(unsigned long panel) {
      page.setHelpId(panel);
      return *this;
    }
    operator unsigned long() const { return page.helpId(); }

   private:
    IWindow& page;
  };
  HelpPanel helpId_{*this};
  IString statusText_;
  IWindow* firstFocus_ = nullptr;
  int refreshing = 0;
  int handling = 0;
  int updating = 0;
};

// The notebook of the properties window: tabs by page id, the page set of
// the node shown, special pages that come and go.
class PLAT_TEST_EXPORT SheetNotebook : public PropertiesNotebook {
 public:
  SheetNotebook(unsigned long id, IWindow* parent);
  ~SheetNotebook() override;
  // Shows the viewer's page set turned to `page` (0: the page on top before
  // when the set has it, else the set's initial page); 0 for no viewer,
  // leaving the notebook as it was; a viewer without a page set leaves it
  // empty.
  int setPageSet(AnynodeViewer* viewer, unsigned long page);
  NotebookPages* currentPageSet() const { return current.get(); }
  void removeAllPages();
  // The page windows: inserted behind a page (999999 none), removed by id.
  void insertPageAfter(unsigned long afterPageId, unsigned long pageId, unsigned long resourceId);
  void removePage(unsigned long pageId);
  virtual void insertSpecialPages(unsigned int flags);
  virtual void removeSpecialPages(unsigned int flags);
  void turnToPage(unsigned long pageId);
  // The notebook's help is the page on top's: F1 or "what's this" on the
  // tabs shows that page's panel. Kept as the top page changes.
  void followTopPageHelp();
  // The page id on top (0 without pages) and the page window of an id.
  unsigned long topPageId() const;
  PropertyPage* pageOf(unsigned long pageId) const;
  std::vector<unsigned long> tabIds() const { return ids; }
  void refreshTopPage();
  // Sizes the properties window to the page on top: as wide as the widest
  // page shown since the set was given, as high as this one.
  void fitTopPage();
  void fitToPage(const ISize& pageSize);
  // The designer settings changed: the page on top takes the fly-over setting.
  void applyFlyOverSetting();

 private:
  void addTab(size_t at, unsigned long pageId, unsigned long resourceId);
  std::unique_ptr<NotebookPages> current;
  std::vector<unsigned long> ids;  // one per tab
  std::vector<IWindow*> windows;   // one per tab, owned
  int filling = 0;
  long largestPageWidth = 0;  // notebook widths: the widest page shown so far
  long lastPageHeight = 0;    // the notebook height of the page shown last
};

// The designer's properties window; at most one per process.
class PLAT_TEST_EXPORT PropertiesWindow : public IFrameWindow, public IObserver {
 public:
  PropertiesWindow(AnynodeViewer* viewer, unsigned long page);
  ~PropertiesWindow() override;
  static PropertiesWindow* propWindow();
  static void showPage(unsigned int pageId);
  int isActive() const { return active; }
  void clearMessage();
  void setInfoText(const IString& text, int highlight);
  // The message's text without its severity letter (its number when the
  // resources have none).
  static IString messageText(unsigned long messageId);
  // The resource text of the message with "%1" to "%4" replaced.
  void showMessage(unsigned long messageId, const IString& s1 = IString(), const IString& s2 = IString(),
                   const IString& s3 = IString(), const IString& s4 = IString());
  // A message of a check with its four inserts; 0 clears the message.
  void showValidationMessage(unsigned long messageId, const IString& s1 = IString(), const IString& s2 = IString(),
                             const IString& s3 = IString(), const IString& s4 = IString());
  SheetNotebook& notebook() { return book; }
  IString infoText() const { return info.inactiveText(); }
  // The information area (what it shows now: its text).
  IStaticText* infoArea() { return &info; }
  anynode* shownRecord() const { return shown; }
  IMerrowHelpWindow* helpWindow() const { return help.get(); }
  // The variable part of the title, after the window's own text.
  void setViewTitle(const IString& text);
  IString titleText() const { return title.text(); }
  IObserver& dispatchNotificationEvent(const INotificationEvent& event) override;

 private:
  void saveRectangle();
  class Handlers;
  std::unique_ptr<Handlers> handlers;
  std::unique_ptr<IMerrowHelpWindow> help;
  ITitle title;
  SheetNotebook book;
  myInfoArea info;
  anynode* shown = nullptr;
  int active = 0;
  static PropertiesWindow* instance;
};

// Creates and shows the window unless one exists.
void openPropertiesWindow(AnynodeViewer* viewer, unsigned long page);
// The open window's message line (nothing while none is open).
void showPageMessage(unsigned long messageId, const IString& s1 = IString(), const IString& s2 = IString(),
                     const IString& s3 = IString());
void clearPageMessage();

// The viewer of the node shown in the properties window (`sp_anv`), owned
// by the entry that sets it.
PLAT_TEST_EXPORT AnynodeViewer* currentPropertiesViewer();

// Outcomes of the page-set choice for a keyword id.
enum class KeywordPageSet { own, plain, commandKey, unknown };
PLAT_TEST_EXPORT KeywordPageSet keywordPageSetOf(unsigned keywordId);
