#include "gui/partcanvas/editormessages.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "gui/partcanvas/editorhooks.h"
#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/resources.h"
#include "gui/partmodel/parts/pwindow.h"

namespace {

bool isLiving(const IDesedit* editor) {
  const auto& all = IDesedit::xAllDesignEditors();
  return std::find(all.begin(), all.end(), editor) != all.end();
}

void postOrShow(IDesedit& editor, unsigned long message, unsigned long number, QWidget* owner, IDesedit* target,
                const std::string& detail = {}) {
  if (!target) {
    editor.handleMessage(message, number, owner, detail);
    return;
  }
  QPointer<QWidget> guardedOwner(owner);
  const bool hadOwner = owner != nullptr;
  QTimer::singleShot(0, qApp, [target, message, number, guardedOwner, hadOwner, detail] {
    // The owner went meanwhile: a message has no box to belong to.
    if (!isLiving(target) || (hadOwner && !guardedOwner)) return;
    target->handleMessage(message, number, guardedOwner.data(), detail);
  });
}

void sendNotice(IDesedit& editor, unsigned long windowId, PWindow* part, unsigned long partId, int kind) {
  HierarchyChangeMessage notice;
  notice.windowId = windowId ? windowId : editor.windowID();
  notice.partId = part ? part->_get_ul_ID(editor.environment()) : partId;
  notice.kind = kind;
  HierarchyChangeMessage::sendHCMessage(NylGlobal::p_MainWin, kMsgHierarchyChanged, notice);
}

}  // namespace

void showEditorMessage(IDesedit& editor, unsigned long number, QWidget* owner, IDesedit* postTarget,
                       const std::string& detail) {
  if (!owner) return;
  postOrShow(editor, editcmd::kMsgShowMessage2, number, owner, postTarget, detail);
}

void showEditorNotice(IDesedit& editor, unsigned long number, QWidget* owner, IDesedit* postTarget) {
  postOrShow(editor, editcmd::kMsgShowMessage, number, owner, postTarget);
}

void notifyPartAdded(IDesedit& editor, PWindow* part) { sendNotice(editor, 0, part, 0, 0); }
void notifyPartChosen(IDesedit& editor, PWindow* part) { sendNotice(editor, 0, part, 0, 3); }
void notifyPartChanged(IDesedit& editor, PWindow* part) { sendNotice(editor, 0, part, 0, 4); }
void notifyPartRemoved(IDesedit& editor, unsigned long windowId, unsigned long partId) {
  sendNotice(editor, windowId, nullptr, partId, 1);
}

EditorHooks& editorHooks() {
  static EditorHooks hooks;
  return hooks;
}

void setMergeRequestReceiver(MergeRequestReceiver receiver) { editorHooks().mergeRequest = receiver; }

bool notifyMainWindow1327(IDesedit& editor, PWindow* target, const std::string& design, const std::string& windows) {
  return editorHooks().mergeRequest && editorHooks().mergeRequest(editor, target, design, windows);
}

void setMainWindowReceiver(MainWindowReceiver receiver) { editorHooks().mainWindow = receiver; }
void setMainWindowCommandReceiver(MainWindowCommandReceiver receiver) { editorHooks().mainWindowCommand = receiver; }

void setMainWindowEventSender(MainWindowEventSender sender) { editorHooks().mainWindowEvent = sender; }

bool sendMainWindowEvent(unsigned long event, unsigned long param1, unsigned long param2, unsigned long* answer) {
  const MainWindowEventSender sender = editorHooks().mainWindowEvent;
  if (!sender) return false;
  const unsigned long result = sender(event, param1, param2);
  if (answer) *answer = result;
  return true;
}

void IDesedit::sendToMainWindow(unsigned long id) {
  sentToMainWindow_.push_back(id);
  if (auto receiver = editorHooks().mainWindowCommand) receiver(*this, id);
}

void notifyMainWindow1227(IDesedit& editor) {
  if (auto receiver = editorHooks().mainWindow) receiver(editor, kMsgTellMainWindow, nullptr);
}

void notifyMainWindow1325(IDesedit& editor, PWindow* part) {
  if (auto receiver = editorHooks().mainWindow) receiver(editor, kMsgOpenDesignWindow, part);
}

bool IDesedit::handleMessage(unsigned long message, unsigned long number, QWidget* owner, const std::string& detail) {
  if (message != editcmd::kMsgShowMessage && message != editcmd::kMsgShowMessage2) return handleMessage(message);
  std::string text = resourceText(number);
  if (!detail.empty()) text += " (" + detail + ")";
  messages_.push_back(text);
  // 1045 is a message with help, 1044 a notice; both as errors.
  const unsigned long style =
      message == editcmd::kMsgShowMessage2 ? NylMessageBox::kErrorWithHelp : NylMessageBox::kError;
  NylMessageBox(resourceText(resid::kMessageTitle), owner ? owner : frame_.get()).showWithString(text, style, 4);
  return true;
}
