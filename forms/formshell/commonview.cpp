#include "forms/formshell/formshell.h"

#include "platform/classlib/gui/iwindow.h"

namespace {
IWindow* designerFrame = nullptr;
IHTMLHelpWindow* designerHelp = nullptr;
IString lastFrameMessage;
int undoButtonState = 0;
void (*undoButtonHandler)(int) = nullptr;
}  // namespace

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
