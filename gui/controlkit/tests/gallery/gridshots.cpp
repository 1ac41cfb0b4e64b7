// The subfile grid window in the gallery: headings of one and two lines with
// a selected row, the navigation strip open, a cell in its editor, a list of
// values in its combo box, and row, column and cell colours.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <memory>

#include "gui/controlkit/subfile/acontainer.h"
#include "gui/controlkit/subfile/subfile.h"
#include "gui/controlkit/tests/gallery/gallery.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imenu.h"
#include "platform/classlib/gui/windowimpl.h"

using namespace controlkit;

namespace gallery {
namespace {

// Customer number (read only), name, balance and a state chosen from a list.
void fill(ASubfile& subfile) {
  subfile.addColumn({"CUSTNO", "Customer\nnumber", 0, 1, 1, 5, 0, "", ""});
  subfile.addColumn({"NAME", "Name", 0, 0, 0, 18, 0, "", ""});
  subfile.addColumn({"BAL", "Balance\n(cents)", 0, 0, 1, 7, 0, "", ""});
  subfile.addColumn({"STATE", "State", 0, 0, 0, 6, 0, "", "", 1});
  subfile.setFieldNumber(4);
  for (const char* v : {"Open", "Held", "Closed"}) subfile.appendFldValue(v);
  // The name and the balance open with their text selected: typing replaces it.
  subfile.setAutoSelect(1, 2);
  subfile.setAutoSelect(1, 3);
  const char* const names[] = {"Harbour Supplies", "North Mill", "Quay Traders", "Beacon Tools", "Ashford & Co",
                               "Linden Foods", "Marsh Garage", "Orchard Print", "Rowan Textile", "Tern Marine"};
  for (int i = 0; i < 10; ++i) {
    char record[48];
    std::snprintf(record, sizeof record, "%05d%-18s%07d%-6s", 101 + i, names[i], 1250 * (i + 1) + 37 * i,
                  i % 3 == 1 ? "Held" : "Open");
    subfile.addRecord(record);
  }
}

// Builds a grid of the subfile, lets `state` put it in its state, and
// draws it.
QImage gridShot(unsigned long buttons, const std::function<void(ASubfile&, AContainerControl&)>& state) {
  IFrameWindow frame(IString("grid"), 1);
  ASubfile subfile(nullptr, nullptr);
  fill(subfile);
  AContainerControl grid(7, &frame, &frame, &subfile, IRectangle(0, 0, 440, 230), AContainerControl::singleSelection,
                         AContainerControl::detailsViewTitles, buttons);
  state(subfile, grid);
  QWidget* w = grid.impl().widget;
  w->ensurePolished();
  QImage shot = w->grab().toImage();
  // A pop-up menu is a window of its own: drawn where it stands over the
  // grid.
  if (QWidget* shown = QApplication::activePopupWidget()) {
    QPainter p(&shot);
    p.drawImage(w->mapFromGlobal(shown->pos()), shown->grab().toImage());
    shown->hide();
  }
  return shot;
}

QImage headings() {
  return gridShot(0, [](ASubfile& subfile, AContainerControl&) { subfile.selectRecord(3, 1); });
}

QImage toolbar() {
  return gridShot(0x3F, [](ASubfile& subfile, AContainerControl& grid) {
    grid.getSubfileToolbar()->showButtons(1);
    subfile.selectRecord(1, 1);
  });
}

QImage cellInEdit() {
  return gridShot(0, [](ASubfile& subfile, AContainerControl& grid) {
    grid.editObject(2, 1);
    subfile.setEditorText("Quay Traders Ltd");
    grid.currentEditCtrl()->setText(subfile.editorText());
  });
}

// No records: the columns' lines still run down the empty list.
QImage empty() {
  return gridShot(0, [](ASubfile& subfile, AContainerControl&) { subfile.deleteAllRecord(); });
}

QImage valueList() {
  return gridShot(0, [](ASubfile&, AContainerControl& grid) { grid.editObject(1, 3); });
}

QImage colours() {
  return gridShot(0x3F, [](ASubfile& subfile, AContainerControl& grid) {
    grid.getSubfileToolbar()->enableButtonsActivation(1);
    grid.setHeadingColor(0, IColor(40, 60, 110));
    grid.setHeadingColor(1, IColor(255, 255, 255));
    subfile.setFieldNumber(3);
    subfile.setColumnColor(0, IColor(235, 245, 225));  // the balance column
    subfile.setIndex(2);
    subfile.setRowColor(0, IColor(255, 240, 200));  // a row
    subfile.setIndex(4);
    subfile.setFieldNumber(2);
    subfile.setCellColor(0, IColor(200, 30, 30));  // one cell, white on red
    subfile.setCellColor(1, IColor(255, 255, 255));
    subfile.selectRecord(6, 1);
  });
}

// The items of the owner's pop-up menu over the rows, ids 1 to 3.
const char* const kRecordItems[] = {"Open record", "Copy row", "Delete record"};
void addRecordItems(IPopUpMenu& menu) {
  for (unsigned long id = 1; id <= 3; ++id) {
    if (id == 3) menu.addSeparator();
    menu.addText(id, IString("~") + kRecordItems[id - 1]);
  }
}

// The grid's owner shows its pop-up menu where the rows were clicked with
// the right mouse button.
struct OwnersMenu : IHandler {
  IPopUpMenu* menu = nullptr;
  AContainerControl* grid = nullptr;
  int record = 0;  // the record under the last click (from 1), 0 none
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() != AContainerControl::popUpMenuEvent) return false;
    const IPoint at(event.parameter1().number1(), event.parameter1().number2());
    if (grid) record = grid->objectIndexAt(at);
    menu->show(at, static_cast<IWindow*>(event.parameter2().asPointer()));
    return true;
  }
};

QImage popUpMenu() {
  std::unique_ptr<IPopUpMenu> menu;
  return gridShot(0, [&](ASubfile& subfile, AContainerControl& grid) {
    IWindow* frame = grid.owner();
    menu = std::make_unique<IPopUpMenu>(frame);
    addRecordItems(*menu);
    OwnersMenu owner;
    owner.menu = menu.get();
    owner.handleEventsFor(frame);
    frame->show();
    subfile.selectRecord(3, 1);
    QWidget* rows = grid.listWindow()->impl().widget;
    const IRectangle cell = grid.getCellRect(1, 2);
    const QPoint at(int(cell.minX() + 20), int(cell.minY() + cell.height() / 2));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, QPointF(at), QPointF(rows->mapToGlobal(at)), Qt::RightButton,
                    type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(rows, &e);
    }
    owner.stopHandlingEventsFor(frame);
  });
}

// Ends the event loop when the frame is closed.
struct QuitOnClose : IHandler {
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() == IMessageId::close) QApplication::quit();
    return false;
  }
};

}  // namespace

int showGrid() {
  IFrameWindow frame(IString("Customers"), 1);
  frame.sizeTo(ISize(480, 300));
  ASubfile subfile(nullptr, nullptr);
  fill(subfile);
  AContainerControl grid(7, &frame, &frame, &subfile, IRectangle(0, 0, 460, 260), AContainerControl::singleSelection,
                         AContainerControl::detailsViewTitles, 0x3F);
  frame.setClient(&grid);
  grid.getSubfileToolbar()->showButtons(1);
  grid.listWindow()->setObjectName("rows");
  grid.heading()->setObjectName("headings");
  QuitOnClose quit;
  quit.handleEventsFor(&frame);
  // A right-button click on the rows pops up the frame's menu; a choice
  // prints its item and the record clicked.
  IPopUpMenu menu(&frame);
  addRecordItems(menu);
  OwnersMenu owner;
  owner.menu = &menu;
  owner.grid = &grid;
  owner.handleEventsFor(&frame);
  ICommandFunctionHandler chosen([&](unsigned long id) {
    std::printf("menu %s record %d\n", id >= 1 && id <= 3 ? kRecordItems[id - 1] : "?", owner.record);
    std::fflush(stdout);
  });
  chosen.handleEventsFor(&frame);
  frame.show();
  // Where a script clicks: each column's middle, the heading band's and the
  // rows' heights.
  QTimer::singleShot(0, [&] {
    std::printf("heading %lu row %lu\n", grid.headingHeight(), grid.rowHeight());
    for (unsigned long c = 0; c < grid.columnCount(); ++c) {
      const IRectangle r = grid.getCellRect(c, 0);
      std::printf("column %s %ld\n", subfile.columnSpec(c + 1)->name.c_str(), (r.minX() + r.maxX()) / 2);
    }
    std::fflush(stdout);
  });
  QApplication::exec();
  chosen.stopHandlingEventsFor(&frame);
  owner.stopHandlingEventsFor(&frame);
  quit.stopHandlingEventsFor(&frame);
  // What the user left: the records in their order, and those changed.
  for (unsigned long n = 1; n <= subfile.recordCount(); ++n) {
    subfile.setIndex(n);
    std::printf("record %s\n", subfile.readRecord().c_str());
  }
  subfile.setReadChangeIndex(1);
  for (IString r = subfile.readChange(); r.length() > 0; r = subfile.readChange()) std::printf("changed %s\n", r.c_str());
  return 0;
}

std::vector<Shot> gridShots() {
  return {{"grid-headings", headings},
          {"grid-toolbar", toolbar},
          {"grid-edit", cellInEdit},
          {"grid-valuelist", valueList},
          {"grid-empty", empty},
          {"grid-colours", colours},
          {"grid-popup", popUpMenu}};
}

}  // namespace gallery
