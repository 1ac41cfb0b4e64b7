// The in-place text editor: a one-line entry over a part's text on the
// design window, filled with the part's text and limited to its length.
// Enter commits the text (one undo entry when it changed), Escape cancels;
// both reach the editor as its posted messages, so that the entry is never
// deleted while it handles its own key.
#pragma once

#include <QLineEdit>

#include "platform/win/exports.h"

class IDesedit;
class PWindow;

class PLAT_TEST_EXPORT InPlaceTextEditor : public QLineEdit {
public:
  // Over `part`, a child of `window` (the design window), at `rect` of it.
  InPlaceTextEditor(IDesedit* editor, PWindow* part, QWidget* window, const QRect& rect);
  PWindow* part() const { return part_; }

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  IDesedit* editor_;
  PWindow* part_;
};
