#include "gui/partcanvas/textedit.h"

#include <QKeyEvent>
#include <QPalette>
#include <QTimer>

#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partmodel/designglobals.h"
#include "gui/partmodel/parts/room.h"
#include "platform/classlib/iexception.h"

namespace {

// Where the part's text lies on the screen: the part model's text rectangle
// (y up from the bottom of the part's live window, a menu item's in its
// menu), else the whole of the part's window on the design.
QRect textRectOnScreen(ormel::Environment* ev, PWindow* part, QWidget* partWindow) {
  QWidget* base = part->get_pIWindow(ev);
  if (part->queryControlType(ev) == controlkit::ClassEnum::MenuItem)
    if (PWindow* menu = part->get_pPWParentNoExceptions(ev)) base = menu->get_pIWindow(ev);
  long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  try {
    if (base) part->queryTextRectangle(ev, x1, y1, x2, y2);
  } catch (const IException&) {
    // A type without a text rectangle: the whole window.
    x2 = x1;
  }
  if (!base || x2 <= x1 || y2 <= y1) return {partWindow->mapToGlobal(QPoint(0, 0)), partWindow->size()};
  const QRect local(static_cast<int>(x1), static_cast<int>(base->height() - y2), static_cast<int>(x2 - x1),
                    static_cast<int>(y2 - y1));
  return {base->mapToGlobal(local.topLeft()), local.size()};
}

}  // namespace

InPlaceTextEditor::InPlaceTextEditor(IDesedit* editor, PWindow* part, QWidget* owner, QWidget* partWindow)
    : QLineEdit(owner), editor_(editor), part_(part) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  setObjectName("intextedit");
  ormel::Environment* ev = editor->environment();
  // Two fixed colours and the designer's font: the editor reads the same
  // over any part, whatever colours and font the part was given.
  QPalette colours = palette();
  colours.setColor(QPalette::Text, Qt::black);
  colours.setColor(QPalette::Base, Qt::white);
  setPalette(colours);
  NylGlobal::setNiceFont(this);
  setMaxLength(static_cast<int>(part->maxTextLength(ev)));
  // The text as the part shows it (a formatted field's edited form).
  shown_ = QString::fromLocal8Bit(part->getExternalText(ev, 0).c_str());
  setText(shown_);
  setGeometry(textRectOnScreen(ev, part, partWindow));
  selectAll();
  show();
  raise();
  activateWindow();
  setFocus();
}

bool InPlaceTextEditor::event(QEvent* event) {
  // Seen before the window's own Tab handling, which would move the focus.
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Tab) {
      const unsigned long message =
          key == Qt::Key_Escape ? editcmd::kMsgCancelTextEditing : editcmd::kMsgCommitEditedText;
      IDesedit* editor = editor_;
      QTimer::singleShot(0, editor->sizingFrame(), [editor, message] { editor->handleMessage(message); });
      event->accept();
      return true;
    }
  }
  return QLineEdit::event(event);
}
