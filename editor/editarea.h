// The edit area of the editor's windows: one document's text lines with
// the styles its plug-in set, each message painted beside its line. Blocks
// are the document's text lines, one to one; what the user types goes into
// the document as user edits, and moving to another line runs the element
// change.
#pragma once

#include <QPlainTextEdit>
#include "platform/win/exports.h"

#include <vector>

#include "editor/editor.h"

namespace editor {
class View;
}

namespace merrowedit {

class PLAT_EXPORT EditArea : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit EditArea(QWidget* parent = nullptr);
  // Loads the view's lines (null: nothing), or refreshes texts and styles.
  void showView(editor::View* view);
  void refresh();
  // The prefix area (sequence numbers and dates of host member lines) left
  // of the text, while "PREFIXSHOW" is ON in a document that has them.
  int prefixAreaWidth() const;
  void paintPrefixArea(QPaintEvent* event);

protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  // Does what a command asked of the view's window ("SET WINDOW ACTIVATED",
  // "MIN", "VISIBLE") and shows the block that commands marked.
  void followView();
  // Puts the text cursor where the view's cursor is, without an element change.
  void placeCursor();
  void textChanged(int position, int removed, int added);
  void cursorMoved();
  void applyStyles();
  // Hides the lines the view's filters leave out; true when any changed.
  bool applyFilters();
  void placePrefixArea();
  // The messages in sight: each with the box it is painted in beside its
  // line (viewport coordinates), its text and its line's place and text.
  struct ShownMessage {
    editor::MessageInfo info;
    QRect box;
    QString text;
    QRectF line;
    QString lineText;
  };
  std::vector<ShownMessage> shownMessages() const;

  editor::View* view_ = nullptr;
  bool syncing_ = false;
  QWidget* prefixArea_;
};

}  // namespace merrowedit
