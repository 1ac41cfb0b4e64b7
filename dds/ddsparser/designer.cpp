#include "dds/ddsparser/designer.h"

#include "platform/classlib/gui/iwindow.h"

namespace {
IWindow* designerFrame = nullptr;
}

IWindow* CommonView::frame() { return designerFrame; }

void CommonView::setFrame(IWindow* frame) { designerFrame = frame; }

void CommonView::displayFrameMessage(IString& text) {
  // The designer's message area is its frame's text line.
  if (designerFrame) designerFrame->setText(text);
}
