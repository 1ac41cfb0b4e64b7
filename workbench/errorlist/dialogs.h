// The list's small modal dialogs: find, open an events file, delete
// events files, and the multi-file search dialog, on one dialog base.
#pragma once

#include <memory>
#include <vector>

#include "base/toolbase.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

class ListWindow;

class PLAT_TEST_EXPORT ErrorListDialog : public IFrameWindow {
public:
  // `position` is the caller's record of where the dialog stands (null:
  // none): the dialog opens there, and the default cancel writes back
  // where it stood.
  ErrorListDialog(unsigned long dialogId, ListWindow* owner, int* position, unsigned long titleText);
  // A dialog opened over another one: that dialog owns it and gets the focus
  // back; the list frame behind both still gives the icon, help and messages.
  ErrorListDialog(unsigned long dialogId, ErrorListDialog* ownerDialog, int* position, unsigned long titleText);
  ~ErrorListDialog() override;

  // Overridable operations of the dispatch.
  virtual bool ok();
  // Flag 1: the Cancel button (or Esc); 0: a close from the title bar or
  // the system menu, after which the frame's own close follows.
  virtual bool cancel(int flag);
  virtual bool otherCommand(unsigned long id) { (void)id; return false; }
  // A check box, radio button or list of the dialog reports a selection.
  virtual bool itemSelected(unsigned long id) { (void)id; return false; }
  // Enter or a double click on a list control.
  virtual bool itemEntered(unsigned long id) { return itemSelected(id); }
  virtual bool validate() { return false; }
  virtual bool command1005() { return true; }
  virtual bool command1006() { return true; }
  // Browse (1061, 1065, 1066).
  virtual bool browse(unsigned long id) { (void)id; return true; }
  virtual bool command1060() { return true; }
  void setBusy(bool on);
  myInfoArea* infoArea() const { return info_.get(); }
  ListWindow* listOwner() const { return owner_; }
  // Shown again after being hidden, the dialog starts with an empty
  // information line.
  IWindow& show(bool visible = true);
  IWindow& hide() { return show(false); }
  unsigned long showModally();

protected:
  // The controls go onto the grid; the button row comes last.
  IMultiCellCanvas* grid() const { return grid_.get(); }
  template <typename T, typename... A>
  T* make(A&&... args) {
    auto control = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = control.get();
    controls_.push_back(std::move(control));
    return raw;
  }
  // The button ids: 1 OK (the default), 2 Cancel, kHelpButtonId the help button.
  static constexpr unsigned long kHelpButtonId = 1000;
  IPushButton* addButton(unsigned long id, unsigned long text);
  void finishLayout(unsigned long rows);
  // The owner frame gets the focus as the dialog ends.
  void focusOwner();
  IPushButton* okButton = nullptr;
  IPushButton* cancelButton = nullptr;
  IPushButton* helpButton = nullptr;

private:
  class Handler;
  ErrorListDialog(unsigned long dialogId, IWindow* frameOwner, ListWindow* list, int* position,
                  unsigned long titleText);
  int firstShow_ = 1;
  IWindow* focusOwner_;
  int* positionRecord_;
  int position_[2] = {0, 0};
  ListWindow* owner_;
  std::unique_ptr<ITitle> title_;
  std::unique_ptr<IMultiCellCanvas> grid_;
  std::unique_ptr<IMultiCellCanvas> buttonRow_;
  std::unique_ptr<myInfoArea> info_;
  std::unique_ptr<Handler> handler_;
  std::vector<std::unique_ptr<IWindow>> controls_;
  unsigned long buttonColumn_ = 1;
};

class ListFindDialog : public ErrorListDialog {
public:
  explicit ListFindDialog(ListWindow* owner);
  bool ok() override;
  bool cancel(int flag) override;
  bool validate() override;

private:
  IEntryField* field_;
};

class EventsFileChoiceDialog : public ErrorListDialog {
public:
  EventsFileChoiceDialog(unsigned long dialogId, ListWindow* owner, unsigned long titleText);
  void addName(const IString& name);
  IString chosenFile() const { return chosen_; }
  bool validate() override;
  // A host or local file chosen in the file dialog goes into the entry
  // field.
  bool browse(unsigned long id) override;

protected:
  // The names of the list; the first 99 go back to the owner's history.
  void handHistoryBack();
  IComboBox* names_;
  IString chosen_;
};

class OpenEventsFileDialog : public EventsFileChoiceDialog {
public:
  explicit OpenEventsFileDialog(ListWindow* owner);
  bool ok() override;
};

class DeleteEventsFilesDialog : public EventsFileChoiceDialog {
public:
  explicit DeleteEventsFilesDialog(ListWindow* owner);
  bool ok() override;
  bool cancel(int flag) override;
  // Delete all.
  bool command1006() override;
  bool validate() override;

private:
  IPushButton* deleteAll_ = nullptr;
};
