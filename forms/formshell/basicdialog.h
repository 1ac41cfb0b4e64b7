// The base of the designer's dialogs: a dialog frame from a dialog resource
// of the designer's resource library, with its title, help window and client.
#pragma once

#include <functional>
#include <memory>

#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

class IMerrowHelpWindow;
class IResourceLibrary;

// The resource library of the designer's texts, dialogs and help tables: the
// application's user resource library, else "formmessages".
PLAT_EXPORT const IResourceLibrary& designerResources();

// F1 without Shift, Ctrl or Alt in the window it handles: the help window
// `help` gives (none: nothing) shows the panel of the control in focus, else
// the window's own; with no panel for either nothing is shown. The key is
// taken either way.
class PLAT_EXPORT HelpKeyHandler : public IKeyboardHandler {
 public:
  explicit HelpKeyHandler(std::function<IMerrowHelpWindow*()> help) : help(std::move(help)) {}
  bool virtualKeyPress(IKeyboardEvent& event) override;

 private:
  std::function<IMerrowHelpWindow*()> help;
};

class PLAT_EXPORT BasicDialog : public IFrameWindow {
public:
  static constexpr unsigned long clientId = 32776;
  // The result a dialog ends with when the user closes it from its frame.
  static constexpr unsigned long closedResult = 28135;

  // From dialog resource dialogId, owned by owner; the title is string
  // textId (empty for 0); help from help table textId with panel helpId.
  BasicDialog(unsigned long dialogId, IWindow* owner, unsigned long textId, unsigned long helpId);
  ~BasicDialog() override;

  // The help window, from help resource helpResourceId of the designer's
  // resource library when that is not 0, else of the dialog alone with
  // helpId (when not 0) as the dialog's help id; then help table
  // helpTableId (1 for 0) is selected.
  void setHelpWindow(unsigned long helpTableId, unsigned long helpId, unsigned long helpResourceId);
  IMerrowHelpWindow* helpWindow() const { return help_.get(); }

  // Runs modally; a dialog that does not lie wholly on the desktop is first
  // centred on it.
  unsigned long showModally();
  // Moves the dialog, at its present size, to the middle of the desktop.
  void centreOnDesktop();
  void setDialogFocus();
  void setTitle(const IResourceId& id);
  void setTitle(const IString& text);
  const ITitle& title() const { return *title_; }

  template <class T>
  T* control(unsigned long id) const {
    return dynamic_cast<T*>(windowWithId(id));
  }

protected:
  // The dialog's commands; nothing handled here.
  virtual bool command(ICommandEvent&) { return false; }
  // The frame's close ends the dialog with closedResult.
  virtual bool systemCommand(ICommandEvent& event);

private:
  struct Commands : ICommandHandler {
    explicit Commands(BasicDialog& d) : dialog(d) {}
    bool command(ICommandEvent& event) override { return dialog.command(event); }
    bool systemCommand(ICommandEvent& event) override { return dialog.systemCommand(event); }
    BasicDialog& dialog;
  } commands_;
  // F1 shows the help of the control in focus, else the dialog's own.
  HelpKeyHandler helpKey_{[this] { return help_.get(); }};
  std::unique_ptr<ITitle> title_;
  std::unique_ptr<IMerrowHelpWindow> help_;
};
