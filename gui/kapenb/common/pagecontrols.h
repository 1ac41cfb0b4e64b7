// Controls of a page bound to one attribute each: a file name typed into
// an entry field or picked with the file dialog, check boxes on bits of a
// word of the part, each click written at once; and the page base with the
// small control operations the typed pages share.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gui/kapenb/notebook.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

namespace kapenb {

// Hands every selection of the controls it handles to a function.
class SelectFunctionHandler : public ISelectHandler {
public:
  explicit SelectFunctionHandler(std::function<bool(unsigned long)> fn) : fn_(std::move(fn)) {}

protected:
  bool selected(IControlEvent& event) override { return fn_(event.controlId()); }

private:
  std::function<bool(unsigned long)> fn_;
};

// An entry field that gets the focus has its whole text selected; the
// event goes on to the field.
class SelectOnFocus : public IFocusHandler {
protected:
  bool gotFocus(IControlEvent& event) override {
    if (auto* field = dynamic_cast<IEntryField*>(event.window()))
      field->selectRange(0, static_cast<unsigned long>(field->text().length()));
    return false;
  }
};

// An entry field given the focus with its whole text selected, also when
// it has the focus already.
inline void selectTextAndFocus(IWindow* window) {
  if (auto* field = dynamic_cast<IEntryField*>(window)) {
    field->selectRange(0, static_cast<unsigned long>(field->text().length()));
    field->setFocus();
  }
}

// Hands every arrow press of the controls it handles to a function: true
// for the upper arrow.
class SpinFunctionHandler : public ISpinHandler {
public:
  explicit SpinFunctionHandler(std::function<void(bool)> fn) : fn_(std::move(fn)) {}

protected:
  bool arrowUp(IControlEvent&) override {
    fn_(true);
    return true;
  }
  bool arrowDown(IControlEvent&) override {
    fn_(false);
    return true;
  }

private:
  std::function<void(bool)> fn_;
};

// What the keys and Enter of a page's list do to the page's items.
class PageListOwner {
public:
  virtual ~PageListOwner() = default;
  virtual void moveItem(unsigned long from, unsigned long to) = 0;
  virtual void deleteItem() = 0;
  virtual void insertItem(bool before) = 0;
  virtual void insertText(bool before, const IString& text) = 0;
  virtual void openItem() = 0;
};

// The keys of a page's list box: Insert inserts before the selected item
// (or into an empty list), Delete deletes it, Shift+Delete cuts its text,
// Ctrl+Insert copies it (and lets the list go on with the key),
// Shift+Insert inserts the clipboard's text, Ctrl+Up and Ctrl+Down move
// it; Enter and a double click open it, or insert after when nothing is
// selected. After a delete the item at the same place (else the one
// before) is selected when the owner selected none.
class PLAT_TEST_EXPORT PageEventHandler {
public:
  explicit PageEventHandler(PageListOwner& owner);
  ~PageEventHandler();
  PageEventHandler(const PageEventHandler&) = delete;
  PageEventHandler& operator=(const PageEventHandler&) = delete;
  void attach(IBaseListControl* list);
  void detach();

private:
  bool key(IKeyboardEvent& event);
  bool enter();
  void deleteAndReselect(unsigned long at);

  class Keys : public IKeyboardHandler {
  public:
    explicit Keys(PageEventHandler& h) : h_(h) {}

  protected:
    bool virtualKeyPress(IKeyboardEvent& event) override { return h_.key(event); }

  private:
    PageEventHandler& h_;
  };
  class Enters : public ISelectHandler {
  public:
    explicit Enters(PageEventHandler& h) : h_(h) {}

  protected:
    bool enter(IControlEvent&) override { return h_.enter(); }

  private:
    PageEventHandler& h_;
  };

  PageListOwner& owner_;
  IBaseListControl* list_ = nullptr;
  Keys keys_{*this};
  Enters enters_{*this};
};

// The part's file name in an entry field (1024 characters), with a browse
// push button that opens the file dialog. Apply stores the text without
// the blanks around it (any name is taken; false when the part model
// refused the store, which is shown); Undo stores the name the part had
// when the page was built. An equal name writes nothing.
class PLAT_TEST_EXPORT FileField {
public:
  struct Ids {
    unsigned long entryField;
    unsigned long browseButton;
    unsigned long fileTypeText;  // names the file type in the dialog's title
    std::string pattern;         // offered when the field is empty: "*.bmp"
  };
  FileField(PageDialog& page, CommonNotebook& notebook, Ids ids);
  ~FileField();
  FileField(const FileField&) = delete;
  FileField& operator=(const FileField&) = delete;

  bool apply();
  void undo();
  // The browse button: the file dialog, and the chosen file stored at once.
  void browse();
  std::string partFileName() const;

  // What the file dialog answers: the chosen file, or nothing when the user
  // cancels. Tests put their own answer here; null restores the dialog.
  using Chooser = std::function<std::optional<std::string>(const std::string& initial, const std::string& title)>;
  static void setChooser(Chooser chooser);

private:
  void store(const std::string& name);
  void show(const std::string& name) const;

  PageDialog& page_;
  CommonNotebook& notebook_;
  Ids ids_;
  std::string start_;
  ICommandFunctionHandler browseHandler_;
  SelectOnFocus selectOnFocus_;
};

// One check box on the bits of `mask` of a word; `inverted`: checked means
// the bits are clear. A radio button names the bits of its choice
// (`choices`): it is selected when those bits hold `mask`, and selecting
// it writes `mask` there; a `group` other than 0 makes it one of that
// exclusive group of radio buttons, apart from the page's others.
struct BitBox {
  unsigned long controlId;
  unsigned long mask;
  bool inverted = false;
  unsigned long choices = 0;
  unsigned long group = 0;
};

// Check boxes on one word of the part. A click stores the word at once
// (then the live control is refreshed and the document marked changed);
// Undo stores the boxes' bits as the page started with them and shows them.
class PLAT_TEST_EXPORT BitBoxes {
public:
  using Read = std::function<unsigned long()>;
  using Write = std::function<void(unsigned long)>;
  BitBoxes(PageDialog& page, std::vector<BitBox> boxes, Read read, Write write);
  ~BitBoxes();
  BitBoxes(const BitBoxes&) = delete;
  BitBoxes& operator=(const BitBoxes&) = delete;

  void undo();
  // Undo stores the word even when it holds the starting bits already, so
  // the part is marked changed and its control refreshed all the same.
  void storeOnEveryUndo() { storeOnEveryUndo_ = true; }
  // A click on a box stores the word even when it holds the box's bit already.
  void storeOnEveryClick() { storeOnEveryClick_ = true; }
  // The boxes show the word as the part holds it now; the undo state stays.
  void reload() { show(read_()); }
  bool has(unsigned long controlId) const;
  // Run after every stored click (a page keeping boxes in step).
  void onClick(std::function<void()> after) { after_ = std::move(after); }

private:
  bool clicked(unsigned long controlId);
  void show(unsigned long word);
  IWindow* box(unsigned long controlId) const;

  PageDialog& page_;
  std::vector<BitBox> boxes_;
  Read read_;
  Write write_;
  unsigned long start_;
  bool showing_ = false;
  bool storeOnEveryUndo_ = false;
  bool storeOnEveryClick_ = false;
  std::function<void()> after_;
  SelectFunctionHandler clicks_;
};

// A write of a page's word under the notebook's guard: a failure the part
// model reports shows the store failure and leaves the part unmarked; a
// write that goes through marks the part changed.
BitBoxes::Write guardedWrite(CommonNotebook& notebook, PWindow* part, BitBoxes::Write set);

}  // namespace kapenb

namespace kapenb {

// An entry field of whole numbers bound to one attribute. Apply refuses a
// text that is empty, holds anything but the digits 0-9 (no blanks, sign or
// point) or lies outside the bounds, with the field's message; an accepted
// value is stored when it differs from the part's. Undo puts the opening
// text back and stores its value when the field shows another text.
struct NumberField {
  unsigned long controlId;
  unsigned long limit;  // characters
  unsigned long lowest, highest;
  unsigned long message;
  std::function<unsigned long()> read;
  std::function<void(unsigned long)> write;
  // A further bound checked after the others (the visible items of a
  // scroll bar against the range typed); null when none.
  std::function<bool(unsigned long)> alsoValid = nullptr;
  // Undo stores the opening value and marks the part changed even when the
  // field still shows the opening text.
  bool undoAlwaysStores = false;
  // The field against its opening text: apply stores (and marks the part
  // changed) whenever the text is another, the same number written
  // otherwise ("0100" for 100) too; undo marks the part changed when it
  // stores the opening value, that is when the text's number is another.
  bool byOpeningText = false;
};

class PLAT_TEST_EXPORT NumberFields {
public:
  // Each field selects its whole text when it gets the focus.
  NumberFields(PageDialog& page, CommonNotebook& notebook, std::vector<NumberField> fields);
  ~NumberFields();
  NumberFields(const NumberFields&) = delete;
  NumberFields& operator=(const NumberFields&) = delete;

  // False, with the first refused field's message, when a field refuses;
  // the fields before it are stored.
  bool apply();
  void undo();
  // The value the field shows; false when it is no whole number in bounds.
  bool valueOf(unsigned long controlId, unsigned long& value) const;

private:
  PageDialog& page_;
  CommonNotebook& notebook_;
  std::vector<NumberField> fields_;
  std::vector<std::string> start_;
  SelectOnFocus selectOnFocus_;
};

// A refused field: the page's message, then the field's whole text
// selected, with the focus.
void refuseField(CommonNotebook& notebook, IWindow* field, unsigned long message);
// The focus to an entry field, combination box or spin field, its whole
// text selected.
void reselectFieldContents(IWindow* field);

// The designer's main window hears of a modal dialog a page opens: event
// 1315 when the notice is made (right before the dialog starts) and 1316
// when it goes (right after the dialog ended); nothing without a main
// window.
class ModalDialogNotice {
public:
  ModalDialogNotice();
  ~ModalDialogNotice();
  ModalDialogNotice(const ModalDialogNotice&) = delete;
  ModalDialogNotice& operator=(const ModalDialogNotice&) = delete;
};

// The file dialog as the pages run it (or the chooser tests set through
// FileField::setChooser): the chosen file, or nothing after Cancel.
std::optional<std::string> chooseFile(const std::string& initial, const std::string& title, IWindow* owner);
// The same for one kind of file: the one filter offered (its description
// and pattern), only an existing file taken, and the extension a name
// typed without one takes.
struct FileKind {
  std::string description, pattern, extension;
};
std::optional<std::string> chooseFileOfKind(const std::string& initial, const std::string& title, IWindow* owner,
                                            const FileKind& kind);

// An attribute's text; a null text is empty.
inline std::string textOrEmpty(const char* text) { return text ? text : ""; }

// The text without the spaces before and after it.
std::string strippedOfSpaces(const std::string& text);

// The blank-separated words of a text.
std::vector<std::string> blankWords(const std::string& text);

// The text of a field of digits as a number: false for an empty text, any
// other character, or a value past `highest`.
PLAT_TEST_EXPORT bool parseDigits(const std::string& text, unsigned long highest, unsigned long& value);

}  // namespace kapenb

namespace kapenb {

// A modal dialog a page opens from a template of its own (a tick text, a
// DDE item): titled with its title text and " - Open", ended by its OK
// command when ok() takes the values, or by its cancel command or 2.
class PLAT_TEST_EXPORT PageModalDialog {
public:
  struct Commands {
    unsigned long ok;
    unsigned long cancel;  // also the result of a cancelled dialog
  };
  // The title: the dialog's own text, " - " and the notebooks' common
  // title text, or those two the other way round (`commonTitleFirst`).
  PageModalDialog(CommonNotebook& notebook, unsigned long dialogId, unsigned long titleTextId, Commands commands,
                  bool commonTitleFirst = false);
  virtual ~PageModalDialog();
  PageModalDialog(const PageModalDialog&) = delete;
  PageModalDialog& operator=(const PageModalDialog&) = delete;

  IFrameWindow& frame() { return *frame_; }
  IWindow* control(unsigned long id) const;
  // OK: true, with the values taken and the dialog ended with the OK
  // command, when every field is valid; otherwise their messages, and the
  // dialog stays.
  virtual bool ok() = 0;
  unsigned long result() const { return result_; }

  // What shows the dialog: modally by default; tests put their own here
  // (null restores it).
  using Driver = std::function<void(PageModalDialog&)>;
  static void setDriver(Driver driver);
  // Shows the dialog through the driver and answers its result.
  unsigned long run();

protected:
  void end(unsigned long result);
  // The field refused: its message (in a box the dialog owns, with or
  // without Help), then the field's whole text selected.
  void refuse(unsigned long fieldId, unsigned long message, bool withHelp = true) const;
  // A failure of the part model in a box the dialog owns.
  void showMgrException(const MgrException& e) const;
  // The Help push button: it asks the designer's help window, or is
  // disabled without one.
  void useHelpButton(unsigned long buttonId) const;
  CommonNotebook& notebook_;

private:
  Commands commands_;
  std::unique_ptr<IFrameWindow> frame_;
  unsigned long result_;
  ICommandFunctionHandler handler_;
};

// A page dialog with the small control operations the typed pages share,
// and its handlers attached to controls by id until the page detaches them.

class ControlsPage : public PageDialog {
protected:
  using PageDialog::PageDialog;

  IBaseListControl* listControl(unsigned long id) const { return dynamic_cast<IBaseListControl*>(control(id)); }
  std::string textOf(unsigned long id) const {
    IWindow* w = control(id);
    return w ? std::string(w->text()) : std::string();
  }
  void setTextOf(unsigned long id, const std::string& text) const {
    if (IWindow* w = control(id)) w->setText(IString(text.c_str()));
  }
  void showControl(unsigned long id, bool on) const {
    if (IWindow* w = control(id)) w->show(on);
  }
  void enableControl(unsigned long id, bool on) const {
    if (IWindow* w = control(id)) w->enable(on);
  }
  bool radioOn(unsigned long id) const {
    auto* r = dynamic_cast<IRadioButton*>(control(id));
    return r && r->isSelected();
  }

  // The handler takes the events of the controls there are of these ids.
  void attach(IHandler& handler, std::initializer_list<unsigned long> ids) {
    for (unsigned long id : ids)
      if (IWindow* w = control(id)) {
        handler.handleEventsFor(w);
        attached_.emplace_back(&handler, w);
      }
  }
  // Run by the page's destructor, while its handlers still exist.
  void detachHandlers() {
    for (auto& [handler, window] : attached_) handler->stopHandlingEventsFor(window);
    attached_.clear();
  }

private:
  std::vector<std::pair<IHandler*, IWindow*>> attached_;
};

}  // namespace kapenb
