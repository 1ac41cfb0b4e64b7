// The window system's own drag and drop of the controls that hold a text
// (entry fields, a combination box's entry line, multi-line edits) is kept
// out of the library's windows: such a control takes drops and starts
// drags only through ITextDragDrop, once that is enabled for its window.
#pragma once

class QWidget;

// Switches the control's own drop support off: the window system offers
// it no drops, and a drag that reaches it past ITextDragDrop's drop
// support is refused. With `ownDrag` (a multi-line edit, which starts a
// drag of its selected text by itself) a press in the selection, while the
// window has no drag support, starts a new selection instead.
void leaveDragDropToTextDrag(QWidget* control, bool ownDrag);
