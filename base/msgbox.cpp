#include "base/internal.h"
#include "base/text.h"
#include "base/toolbase.h"
#include "base/utilitytexts.h"

#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/win/exports.h"

#include <memory>

using namespace toolbase;

namespace {

constexpr unsigned long kMsgHelpLibrariesFailed = utiltext::kHelpLibrariesFailed;
// A Yes/No box with this help panel has No as its default button.
constexpr unsigned long kPanelDefaultNo = 49032;

IMessageBox::Style buttonsFor(unsigned long style, unsigned long helpPanel) {
  // Tested in this order; a later bit overrides an earlier one.
  IMessageBox::Style buttons = IMessageBox::okButton;
  if (style & MsgInfo::buttonsAbortRetryIgnore) buttons = IMessageBox::abortRetryIgnoreButton;
  if (style & MsgInfo::buttonCancel) buttons = IMessageBox::cancelButton;
  if (style & MsgInfo::buttonEnter) buttons = IMessageBox::enterButton;
  if (style & MsgInfo::buttonsEnterCancel) buttons = IMessageBox::enterCancelButton;
  if (style & MsgInfo::buttonOk) buttons = IMessageBox::okButton;
  if (style & MsgInfo::buttonsOkCancel) buttons = IMessageBox::okCancelButton;
  if (style & MsgInfo::buttonsRetryCancel) buttons = IMessageBox::retryCancelButton;
  if (style & MsgInfo::buttonsYesNo) {
    buttons = IMessageBox::yesNoButton;
    if (helpPanel == kPanelDefaultNo) buttons |= IMessageBox::defButton2;
  }
  if (style & MsgInfo::buttonsYesNoCancel) buttons = IMessageBox::yesNoCancelButton;
  return buttons;
}

IMessageBox::Style iconFor(char severityLetter, bool severityKnown) {
  if (!severityKnown) return IMessageBox::noIcon;
  switch (severityLetter) {
    case 'I': return IMessageBox::informationIcon;
    case 'Q': return IMessageBox::queryIcon;
    case 'W': return IMessageBox::warningIcon;
    default: return IMessageBox::errorIcon;
  }
}

// The frame a window belongs to: itself, or the nearest frame above it.
IFrameWindow* frameOf(IWindow* window) {
  for (IWindow* w = window; w; w = w->parent())
    if (auto* frame = dynamic_cast<IFrameWindow*>(w)) return frame;
  return nullptr;
}

int showMessageBox(const MessageBoxRequest& request) {
  IWindow* const owner = request.owner;
  const IString& helpLibraries = request.helpLibraries;
  const unsigned long helpPanel = request.helpPanel;
  unsigned long panel = 0;
  // Help goes with a box owned by a window of the program, not the desktop;
  // a help window made only for this box lives while the box is shown.
  std::unique_ptr<IMerrowHelpWindow> madeHere;
  if ((request.style & MsgInfo::styleHelp) && !IString::strip(helpLibraries).isEmpty() && owner &&
      owner != IWindow::desktopWindow()) {
    try {
      IHTMLHelpWindow* help = IHTMLHelpWindow::helpWindow(owner);
      if (!help) {
        madeHere = std::make_unique<IMerrowHelpWindow>(frameOf(owner), IHTMLHelpWindow::defaultStyle());
        madeHere->setAssociatedWindow(owner);
        help = madeHere.get();
      }
      help->addLibraries(helpLibraries.c_str());
      panel = helpPanel;
    } catch (const std::exception&) {
      ExcInfo failure(kMsgHelpLibrariesFailed, helpLibraries, IString(), IString(), IString(),
                      __FILE__, __LINE__);
      failure.handle(MsgInfo::resourceLibrary, kUtilityMessages, kUtilityPrefix, 0,
                     MsgInfo::styleTrace, nullptr, IString(), 0, kErrorLogFile);
      panel = 0;
    }
  }
  IMessageBox box(owner);
  box.setTitle(request.title);
  const IMessageBox::Style style = buttonsFor(request.style, helpPanel) |
                                   iconFor(request.severityLetter, request.severityKnown) |
                                   IMessageBox::applicationModal | IMessageBox::moveable;
  return box.show(request.text, style, panel);
}

}  // namespace

// The message box of MsgInfo::showDialog, bound by name from the utilities;
// a box that cannot be shown answers no response.
extern "C" PLAT_EXPORT int toolbaseShowMessageBox(const MessageBoxRequest& request) {
  try {
    return showMessageBox(request);
  } catch (...) {
    return MsgInfo::noResponse;
  }
}
