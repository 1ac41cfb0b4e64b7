#include "forms/formshell/formshell.h"

#include <cstdio>
#include <string>

#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/iexception.h"

namespace {
IWindow* designerFrame = nullptr;
IHTMLHelpWindow* designerHelp = nullptr;
IString lastFrameMessage;
int undoButtonState = 0;
void (*undoButtonHandler)(int) = nullptr;
void* (*focusRecordOf)(void*) = nullptr;
void* lastFocusedRecord = nullptr;
int waitCount = 0;
}  // namespace

QueuedNotifier CommonView::selectNotifier;

void CommonView::selectNotify(const char* const& id, void* data) {
  if (id == MNotifier::GotFocus) {
    void* record = data && focusRecordOf ? focusRecordOf(data) : data;
    if (record == lastFocusedRecord) return;
    lastFocusedRecord = record;
  }
  setPointerToWait(1);
  try {
    selectNotifier.notify(id, data);
  } catch (...) {
    resetPointer();
    throw;
  }
  resetPointer();
}

void CommonView::setFocusRecordResolver(void* (*resolver)(void*)) { focusRecordOf = resolver; }

void CommonView::observeSelectNotificationsWith(IObserver& observer) {
  observer.handleNotificationsFor(selectNotifier);
}

void CommonView::stopObservingSelectNotificationsWith(IObserver& observer) {
  observer.stopHandlingNotificationsFor(selectNotifier);
}

int CommonView::setPointerToWait(int on) {
  if (on != 1) return resetPointer();
  if (++waitCount == 1 && designerFrame) designerFrame->setWaitPointer(true);
  return isPointerWait();
}

int CommonView::resetPointer() {
  if (--waitCount <= 0) {
    waitCount = 0;
    if (designerFrame) designerFrame->setWaitPointer(false);
  }
  return isPointerWait();
}

int CommonView::isPointerWait() { return waitCount > 0 ? 1 : 0; }

IString CommonView::MessageIdTextFromId(unsigned long id) {
  char text[32];
  if (id >= 24001 && id <= 24938)
    std::snprintf(text, sizeof text, "Lumo%04lu", id - 24000);
  else
    std::snprintf(text, sizeof text, "RC %lu", id);
  return IString(text);
}

void CommonView::throwOutOfMemory() {
  ITHROW(IOutOfMemory("24021", 24021));
}

UndoStack CommonView::undoStack;

void CommonView::makeUndoable(UndoObject* object) { undoStack.addUndo(object); }

void CommonView::enableUndoButton(int enable) {
  undoButtonState = enable ? 1 : 0;
  if (undoButtonHandler) undoButtonHandler(undoButtonState);
}

int CommonView::undoButtonEnabled() { return undoButtonState; }

void CommonView::setUndoButtonHandler(void (*handler)(int)) { undoButtonHandler = handler; }

IWindow* CommonView::frame() { return designerFrame ? designerFrame : IWindow::desktopWindow(); }

void CommonView::setFrame(IWindow* frame) { designerFrame = frame; }

void CommonView::displayFrameMessage(IString& text) {
  if (!designerFrame) return;
  lastFrameMessage = text;
  // The frame's message area is its text line.
  designerFrame->setText(text);
}

IString CommonView::frameMessage() { return lastFrameMessage; }

IHTMLHelpWindow* LumoWindow::ptrToHelp() { return designerHelp; }

void LumoWindow::setHelp(IHTMLHelpWindow* help) { designerHelp = help; }
