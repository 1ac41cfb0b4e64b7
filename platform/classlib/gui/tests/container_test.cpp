// The container control's pop-up requests, and moving and copying its
// objects by dragging, through the control's widget.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/gui/icontainer.h"
#include "platform/classlib/gui/windowimpl.h"
#include "recorders.h"

namespace {

// An object that copies itself with a mark in its text; one named "fixed"
// cannot be copied.
struct Named : IContainerObject {
  explicit Named(const std::string& text) : IContainerObject(IString(text)) {}
  IContainerObject* objectCopy() const override {
    if (std::string(iconText()) == "fixed") return nullptr;
    return new Named(std::string(iconText()) + "'");
  }
};

struct ContainerWindow {
  IFrameWindow frame{IString("container"), 1};
  IContainerControl container{300, &frame, &frame, IRectangle(0, 0, 240, 200)};
  std::vector<std::unique_ptr<IContainerObject>> owned;

  explicit ContainerWindow(const std::vector<std::string>& texts) {
    frame.setClient(&container);
    container.showDetailsView();
    for (const std::string& t : texts) {
      owned.push_back(std::make_unique<Named>(t));
      container.addObject(owned.back().get());
    }
    frame.sizeTo(ISize(260, 240));
    frame.show();
  }
  ~ContainerWindow() {
    // Copies made by the control belong to the test as well.
    for (IContainerObject* o : container.allObjects())
      if (std::none_of(owned.begin(), owned.end(), [o](const auto& p) { return p.get() == o; })) delete o;
  }
  QTreeWidget* tree() const { return static_cast<QTreeWidget*>(container.impl().widget.data()); }
  IContainerObject* at(int row) const { return container.childrenOf(nullptr).at(static_cast<size_t>(row)); }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (IContainerObject* o : container.childrenOf(nullptr)) out.emplace_back(o->iconText());
    return out;
  }
  // What dragging row `row` carries, as the widget makes it.
  std::unique_ptr<QMimeData> dragOf(int row) const {
    return std::unique_ptr<QMimeData>(tree()->model()->mimeData({tree()->model()->index(row, 0)}));
  }
  // Drops on the upper (before) or lower (after) part of row `row`, or
  // below every row for -1.
  bool drop(const QMimeData* data, int row, bool lower, Qt::KeyboardModifiers keys) const {
    QPoint where;
    if (row < 0) {
      where = QPoint(20, tree()->viewport()->height() - 4);
    } else {
      const QRect r = tree()->visualItemRect(tree()->topLevelItem(row));
      where = QPoint(r.left() + 20, lower ? r.bottom() - 1 : r.top() + 1);
    }
    // As a drag ends over the rows: entered, moved over, dropped.
    QDragEnterEvent enter(where, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, keys);
    QApplication::sendEvent(tree()->viewport(), &enter);
    QDropEvent e(QPointF(where), Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, keys);
    QApplication::sendEvent(tree()->viewport(), &e);
    return e.isAccepted();
  }
};

TEST(Containers, ARightClickOrTheMenuKeyShowsTheOwnersPopUpMenuAtThePoint) {
  ContainerWindow w({"one", "two", "three"});
  struct PopUps : IContainerHandler {
    IFrameWindow* frame = nullptr;
    std::unique_ptr<IPopUpMenu> menu;
    IContainerObject* object = nullptr;
    IPoint where;
    bool popUpMenuRequest(IContainerEvent& e) override {
      object = e.object();
      where = e.container()->popUpPosition();
      menu = std::make_unique<IPopUpMenu>(frame);
      menu->addText(71, IString("~Open")).addText(72, IString("~Delete"));
      menu->show(where, e.container());
      return true;
    }
  } popUps;
  popUps.frame = &w.frame;
  popUps.handleEventsFor(&w.frame);  // the request travels to the owner
  CommandRecorder commands;
  commands.handleEventsFor(&w.frame);

  const QRect second = w.tree()->visualItemRect(w.tree()->topLevelItem(1));
  const QPoint click = second.center();
  QContextMenuEvent rightClick(QContextMenuEvent::Mouse, click, w.tree()->viewport()->mapToGlobal(click));
  QApplication::sendEvent(w.tree()->viewport(), &rightClick);
  ASSERT_NE(popUps.menu, nullptr);
  EXPECT_EQ(popUps.object, w.at(1));
  // The point is the control's, not its rows' area's.
  const QPoint inControl = w.tree()->viewport()->mapTo(w.tree(), click);
  EXPECT_EQ(popUps.where, IPoint(inControl.x(), inControl.y()));
  EXPECT_TRUE(popUps.menu->isShowing());
  auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->pos(), w.tree()->mapToGlobal(inControl));
  popUps.menu->selectItem(72);
  EXPECT_EQ(commands.ids, std::vector<unsigned long>{72});
  popUps.menu->hide();
  EXPECT_FALSE(popUps.menu->isShowing());

  // A right click on the empty area below the rows: no object.
  const QPoint empty(20, w.tree()->viewport()->height() - 4);
  QContextMenuEvent below(QContextMenuEvent::Mouse, empty, w.tree()->viewport()->mapToGlobal(empty));
  QApplication::sendEvent(w.tree()->viewport(), &below);
  EXPECT_EQ(popUps.object, nullptr);
  EXPECT_TRUE(popUps.menu->isShowing());
  // The menu key, wherever the pointer is: the cursored object's menu at
  // its row.
  w.container.setCursor(w.at(2));
  QContextMenuEvent key(QContextMenuEvent::Keyboard, empty, w.tree()->viewport()->mapToGlobal(empty));
  QApplication::sendEvent(w.tree()->viewport(), &key);
  EXPECT_EQ(popUps.object, w.at(2));
  const QPoint row = w.tree()->viewport()->mapTo(w.tree(), w.tree()->visualItemRect(w.tree()->topLevelItem(2)).center());
  EXPECT_EQ(popUps.where, IPoint(row.x(), row.y()));
  popUps.menu.reset();  // deleting a shown menu closes it
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  popUps.stopHandlingEventsFor(&w.frame);
  commands.stopHandlingEventsFor(&w.frame);
}

// The object a pop-up menu was asked for is framed as its source while the
// menu is open; the frame goes when the menu closes or the object goes.
TEST(Containers, ThePopUpsSourceRowIsFramedWhileTheMenuIsOpen) {
  ContainerWindow w({"one", "two", "three"});
  struct PopUps : IContainerHandler {
    IFrameWindow* frame = nullptr;
    std::unique_ptr<IPopUpMenu> menu;
    bool popUpMenuRequest(IContainerEvent& e) override {
      IContainerControl* container = e.container();
      container->setSourceEmphasis(e.object());
      menu = std::make_unique<IPopUpMenu>(frame);
      menu->addText(71, IString("~Open"));
      menu->whenClosed([container] { container->setSourceEmphasis(nullptr); });
      menu->show(container->popUpPosition(), container);
      return true;
    }
  } popUps;
  popUps.frame = &w.frame;
  popUps.handleEventsFor(&w.frame);
  const QRect second = w.tree()->visualItemRect(w.tree()->topLevelItem(1));
  const QImage plain = w.tree()->viewport()->grab().toImage();
  QContextMenuEvent rightClick(QContextMenuEvent::Mouse, second.center(),
                               w.tree()->viewport()->mapToGlobal(second.center()));
  QApplication::sendEvent(w.tree()->viewport(), &rightClick);
  ASSERT_NE(popUps.menu, nullptr);
  EXPECT_EQ(w.container.sourceEmphasis(), w.at(1));
  // The frame: the row's top edge is drawn anew, the other rows are not.
  const QImage framed = w.tree()->viewport()->grab().toImage();
  int changedOnEdge = 0, changedElsewhere = 0;
  for (int x = second.left(); x < second.right(); ++x) {
    changedOnEdge += framed.pixel(x, second.top()) != plain.pixel(x, second.top());
    changedElsewhere += framed.pixel(x, second.top() - 3) != plain.pixel(x, second.top() - 3);
  }
  EXPECT_GT(changedOnEdge, 0);
  EXPECT_EQ(changedElsewhere, 0);
  popUps.menu->hide();
  EXPECT_EQ(w.container.sourceEmphasis(), nullptr);
  // An object taken out of the control is no source any more.
  w.container.setSourceEmphasis(w.at(2));
  IContainerObject* third = w.at(2);
  w.container.removeObject(third);
  EXPECT_EQ(w.container.sourceEmphasis(), nullptr);
  w.container.addObject(third);
  popUps.stopHandlingEventsFor(&w.frame);
}

TEST(Containers, ADropMovesTheDraggedObjectOrCopiesItWithCtrl) {
  struct Case {
    const char* what;
    int dragged, onto;
    bool lower, ctrl;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"move down after a row", 0, 1, true, false, {"b", "a", "c"}},
      {"move up before a row", 2, 0, false, false, {"c", "a", "b"}},
      {"move to the end", 0, -1, false, false, {"b", "c", "a"}},
      {"move onto itself", 1, 1, true, false, {"a", "b", "c"}},
      {"copy after itself", 1, 1, true, true, {"a", "b", "b'", "c"}},
      {"copy to the front", 2, 0, false, true, {"c'", "a", "b", "c"}},
      {"copy to the end", 0, -1, false, true, {"a", "b", "c", "a'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContainerWindow w({"a", "b", "c"});
    w.container.enableDragDrop();
    IContainerObject* dragged = w.at(c.dragged);
    w.container.setCursor(dragged);
    const std::unique_ptr<QMimeData> data = w.dragOf(c.dragged);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(w.drop(data.get(), c.onto, c.lower, c.ctrl ? Qt::ControlModifier : Qt::NoModifier));
    EXPECT_EQ(w.texts(), c.after);
    // A move keeps the object itself and its cursor.
    if (!c.ctrl) {
      EXPECT_EQ(w.container.cursoredObject(), dragged);
    }
  }
}

TEST(Containers, DropsAreRefusedWhenOffForeignOrNotCopyable) {
  ContainerWindow w({"a", "fixed", "c"});
  ContainerWindow other({"x"});
  other.container.enableDragDrop();
  const std::unique_ptr<QMimeData> foreign = other.dragOf(0);
  const std::unique_ptr<QMimeData> own = w.dragOf(0);

  // Off until the program allows it.
  EXPECT_FALSE(w.container.isDragDropEnabled());
  EXPECT_FALSE(w.drop(own.get(), 2, true, Qt::NoModifier));
  w.container.enableDragDrop();
  // An object of another control, and data that is no drag of an object.
  EXPECT_FALSE(w.drop(foreign.get(), 2, true, Qt::NoModifier));
  QMimeData text;
  text.setText("a");
  EXPECT_FALSE(w.drop(&text, 2, true, Qt::ControlModifier));
  EXPECT_EQ(w.texts(), (std::vector<std::string>{"a", "fixed", "c"}));
  EXPECT_EQ(other.texts(), std::vector<std::string>{"x"});

  // An object without a copy stays single.
  EXPECT_EQ(w.container.copyObject(w.at(1), w.at(2)), nullptr);
  EXPECT_TRUE(w.drop(w.dragOf(1).get(), 2, true, Qt::ControlModifier));
  EXPECT_EQ(w.texts(), (std::vector<std::string>{"a", "fixed", "c"}));
  // Objects of other controls are neither moved nor copied.
  EXPECT_EQ(w.container.copyObject(other.at(0), nullptr), nullptr);
  EXPECT_FALSE(w.container.moveObjectTo(other.at(0), nullptr));
}

TEST(Containers, AMoveInTheTreeTakesTheChildrenAlongAndNeverGoesBelowItself) {
  ContainerWindow w({});
  w.container.showTreeView();
  Named root("root"), leaf("leaf"), other("other");
  w.container.addObject(&root).addObject(&leaf, &root).addObject(&other);
  ASSERT_TRUE(w.container.moveObjectTo(&root, &other));
  EXPECT_EQ(w.texts(), (std::vector<std::string>{"other", "root"}));
  EXPECT_EQ(w.container.parentOf(&leaf), &root);
  EXPECT_FALSE(w.container.moveObjectTo(&root, nullptr, &leaf));
  EXPECT_FALSE(w.container.moveObjectTo(&root, nullptr, &root));
  ASSERT_TRUE(w.container.moveObjectTo(&other, nullptr, &leaf));
  EXPECT_EQ(w.container.parentOf(&other), &leaf);
  EXPECT_EQ(w.container.objectCount(), 3u);
  w.container.removeAllObjects();
}

}  // namespace

namespace {

TEST(Containers, AnInPlaceEditSitsOverItsRowAndEndsWhenObjectsGo) {
  ContainerWindow w({"first", "second", "third"});
  EXPECT_EQ(w.container.editField(), nullptr);
  w.container.editObject(w.at(1));
  ASSERT_NE(w.container.editField(), nullptr);
  EXPECT_EQ(w.container.editedObject(), w.at(1));
  EXPECT_EQ(std::string(w.container.editField()->text()), "second");
  const QRect row = w.tree()->visualItemRect(w.tree()->topLevelItem(1));
  const QPoint rowTop = w.tree()->viewport()->mapTo(w.tree(), row.topLeft());
  EXPECT_EQ(w.container.editField()->rect().minY(), rowTop.y());
  // A new edit ends the last; removing an object ends it too.
  w.container.editObject(w.at(2));
  EXPECT_EQ(std::string(w.container.editField()->text()), "third");
  w.container.removeObject(w.at(0));
  EXPECT_EQ(w.container.editField(), nullptr);
  w.container.editObject(w.at(0));
  w.container.endEdit();
  EXPECT_EQ(w.container.editedObject(), nullptr);
}

}  // namespace

namespace {

// Records the enters and column choices a container tells of.
struct EnterRecorder : IContainerHandler {
  std::vector<std::string> seen;
  IContainerControl* container = nullptr;

protected:
  bool enter(IContainerEvent& e) override {
    seen.push_back(std::string(container->enterFromKeyboard() ? "key " : "mouse ") +
                   std::string(e.object() ? e.object()->iconText() : IString("-")));
    return true;
  }
  bool columnSelected(IContainerEvent& e) override {
    seen.push_back("column " + std::to_string(e.columnNumber()));
    return true;
  }
};

TEST(Containers, HitsEntersAndHeadingsAreToldAsTheUserGivesThem) {
  ContainerWindow w({"one", "two"});
  IContainerColumn first(IContainerColumn::iconTextData);
  first.setHeadingText(IString("Name"));
  IContainerColumn second(0);
  second.setHeadingText(IString("Size"));
  w.container.addColumn(&first).addColumn(&second);
  QApplication::processEvents();
  EnterRecorder recorder;
  recorder.container = &w.container;
  recorder.handleEventsFor(&w.container);

  // The object under a point of the rows, none below them.
  const QRect row = w.tree()->visualItemRect(w.tree()->topLevelItem(1));
  EXPECT_EQ(w.container.objectAt(IPoint(row.center().x(), row.center().y())), w.at(1));
  EXPECT_EQ(w.container.objectAt(IPoint(5, w.tree()->viewport()->height() - 2)), nullptr);

  // Enter from the key, then from a double click.
  w.container.setCursor(w.at(0));
  w.tree()->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(w.tree(), &enter);
  emit w.tree()->itemActivated(w.tree()->topLevelItem(1), 0);
  // A heading clicked in the details view: its column's number.
  emit w.tree()->header()->sectionClicked(1);
  EXPECT_EQ(recorder.seen, (std::vector<std::string>{"key one", "mouse two", "column 2"}));
  recorder.stopHandlingEventsFor(&w.container);
  w.container.removeColumn(&second).removeColumn(&first);
}

TEST(Containers, OpenBranchesStayOpenAcrossTheDetailsView) {
  ContainerWindow w({"top"});
  Named child("child");
  w.container.addObject(&child, w.at(0));
  w.container.showTreeView();
  w.container.expand(w.at(0));
  ASSERT_TRUE(w.container.isExpanded(w.at(0)));
  w.container.showDetailsView();
  w.container.showTreeView();
  EXPECT_TRUE(w.container.isExpanded(w.at(0)));
  // Opened while the details view shows, and moved there: open in the tree.
  Named second("second"), below("below");
  w.container.showDetailsView();
  w.container.addObject(&second);
  w.container.addObject(&below, &second);
  w.container.expand(&second);
  EXPECT_FALSE(w.container.isExpanded(&second));  // the details view shows no branches
  EXPECT_TRUE(w.container.isOpen(&second));
  w.container.moveObjectTo(&second, nullptr);
  w.container.showTreeView();
  EXPECT_TRUE(w.container.isExpanded(&second));
  w.container.removeObject(&second);
  w.container.removeObject(&child);
}

}  // namespace
