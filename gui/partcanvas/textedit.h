// The in-place text editor: a one-line entry over a part's text on the
// design window, filled with the part's text and limited to its length.
// It is a window of its own, owned by the design window, so that a part at
// the design window's edge gets an editor that is not clipped. Enter or Tab
// commits the text, Escape cancels; both reach the editor as its posted
// messages, so that the entry is never deleted while it handles its own key.
#pragma once

#include <QLineEdit>

#include "platform/win/exports.h"

class IDesedit;
class PWindow;

class PLAT_TEST_EXPORT InPlaceTextEditor : public QLineEdit {
public:
  // Over the text of `part`, whose window on the design is `partWindow`;
  // owned by `owner` (the design window).
  InPlaceTextEditor(IDesedit* editor, PWindow* part, QWidget* owner, QWidget* partWindow);
  PWindow* part() const { return part_; }
  // The part's text as the editor was filled with it.
  const QString& shownText() const { return shown_; }

protected:
  bool event(QEvent* event) override;

private:
  IDesedit* editor_;
  PWindow* part_;
  QString shown_;
};
