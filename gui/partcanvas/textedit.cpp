#include "gui/partcanvas/textedit.h"

#include <QKeyEvent>
#include <QTimer>

#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partmodel/parts/room.h"

InPlaceTextEditor::InPlaceTextEditor(IDesedit* editor, PWindow* part, QWidget* window, const QRect& rect)
    : QLineEdit(window), editor_(editor), part_(part) {
  setObjectName("intextedit");
  ormel::Environment* ev = editor->environment();
  setMaxLength(static_cast<int>(part->maxTextLength(ev)));
  // The text as the part shows it (a formatted field's edited form).
  setText(QString::fromLocal8Bit(part->getExternalText(ev, 0).c_str()));
  setGeometry(rect);
  selectAll();
  show();
  raise();
  setFocus();
}

void InPlaceTextEditor::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Tab) {
    const unsigned long message =
        key == Qt::Key_Escape ? editcmd::kMsgCancelTextEditing : editcmd::kMsgCommitEditedText;
    IDesedit* editor = editor_;
    QTimer::singleShot(0, editor->sizingFrame(), [editor, message] { editor->handleMessage(message); });
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}
