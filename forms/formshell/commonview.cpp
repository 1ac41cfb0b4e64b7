#include "forms/formshell/formshell.h"

#include "platform/classlib/gui/iwindow.h"

namespace {
IWindow* designerFrame = nullptr;
IHTMLHelpWindow* designerHelp = nullptr;
IString lastFrameMessage;
}  // namespace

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
