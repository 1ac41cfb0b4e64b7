// The design-time notebook: the live window of a notebook part. It tells
// the part model which page the user turned to, only while it acts on page
// selections and is not turning a page on its own account, and keeps the
// notebook's page parts at the size of its page area, whenever that area
// changes.
#pragma once

#include <QTabWidget>

#include "gui/partmodel/ormel.h"
#include "platform/win/exports.h"

class PWindow;

class PLAT_TEST_EXPORT DesignNotebook : public QTabWidget {
public:
  DesignNotebook(PWindow* notebookPart, ormel::Environment* ev, QWidget* parent);

  PWindow* part() const { return part_; }
  bool busy() const { return busy_; }
  bool actsOnSelect() const { return actOnSelect_; }
  void setActOnSelect(bool on) { actOnSelect_ = on; }
  // The page at `index` was selected: its page part is surfaced; true when
  // the selection was handled. A notebook without its notebook part fails
  // the class library's check (IAssertionFailure).
  bool select(int index);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void tabInserted(int index) override;

private:
  // The page parts take the page area's size; the live windows of their
  // parts stand as far from the area's bottom as their parts say.
  void fitPages(const QSize& area);

  QWidget* pageArea_ = nullptr;
  PWindow* part_;
  ormel::Environment* ev_;
  bool busy_ = false;
  bool actOnSelect_ = false;
};
