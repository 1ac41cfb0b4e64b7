/*
 * Shows program objects as rows of a Qt tree widget, in a tree, details or icon view, and turns
 * what the user does there into owner notifications. The objects and columns belong to the caller;
 * the control keeps pointers, each held object or column points back through holder_, and
 * whichever side goes first clears the link. Data maps objects to rows, and each row stores its
 * object's address, so lookups work both ways. Widget signals become notifyEventId events, which
 * IContainerHandler::dispatchHandlerEvent sorts into callbacks. Changes to columns or views go
 * through layoutColumns, which repaints every row, while a changed object shows only after a
 * refresh.
 */
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QBrush>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QApplication>
#include <QFontMetrics>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>
#include <functional>
#include <map>
#include <unordered_map>

#include "platform/classlib/gui/controls/controlsupport.h"
#include "platform/classlib/gui/controls/icontainer.h"
#include "platform/classlib/gui/windows/guithread.h"
#include "platform/classlib/gui/windows/windowimpl.h"

// ---- objects and columns ---------------------------------------------------------

IContainerObject::IContainerObject(const IString& iconText, unsigned long iconId)
    : text_(iconText), icon_(iconId) {}

// The row must go before the object does, because it stores the object's bare address. holder_ is
// null when no control shows the object or when the control died first, and then there is nothing
// to undo.
IContainerObject::~IContainerObject() {
  if (holder_) holder_->forget(this);
}

// Only the stored text changes here: unlike the setters of a column, this does not repaint. Call
// refresh(object) on the control to make a shown row follow.
IContainerObject& IContainerObject::setIconText(const IString& text) {
  text_ = text;
  return *this;
}

IContainerObject& IContainerObject::setIcon(unsigned long iconId) {
  icon_ = iconId;
  // A plain id must not be looked up in the library of an earlier icon, so that link is dropped.
  iconLibrary_ = nullptr;
  return *this;
}

// Keeps the address of the library beside the id, without owning it, so the library must outlive
// its use by this object. When the library cannot be had, the id alone decides the icon.
IContainerObject& IContainerObject::setIcon(const IResourceId& iconId) {
  icon_ = iconId.id();
  try {
    iconLibrary_ = &iconId.resourceLibrary();
  } catch (const IException&) {
    iconLibrary_ = nullptr;
  }
  return *this;
}

// The base class gives the same text for every data index; a subclass with several columns
// overrides this to tell them apart.
IString IContainerObject::columnText(unsigned long) const { return text_; }

QImage IContainerObject::columnIcon(unsigned long) const { return QImage(); }

QImage IContainerObject::iconPicture() const { return QImage(); }

IContainerColumn::IContainerColumn(unsigned long dataIndex, DataSource source) : data_(dataIndex), source_(source) {}

// Leaves the control's column list first, since layoutColumns and paint follow those pointers
// without a check.
IContainerColumn::~IContainerColumn() {
  if (holder_) holder_->forgetColumn(this);
}

// A column setter refreshes with a null object, which lays out the headings again and repaints all
// rows. A column not yet added just keeps the value until addColumn lays it out.
IContainerColumn& IContainerColumn::setHeadingText(const IString& text) {
  heading_ = text;
  if (holder_) holder_->refresh(nullptr);
  return *this;
}

IContainerColumn& IContainerColumn::setHeadingIcon(const QImage& picture) {
  // A null picture removes the icon, so headingIcon_ is either empty or holds a real image.
  headingIcon_ = picture.isNull() ? nullptr : std::make_unique<QImage>(picture);
  if (holder_) holder_->refresh(nullptr);
  return *this;
}

const QImage& IContainerColumn::headingIcon() const {
  // The function returns a reference, so the no-icon case needs an image that outlives the call.
  static const QImage none;
  return headingIcon_ ? *headingIcon_ : none;
}

IContainerColumn& IContainerColumn::setDataAlignment(Alignment alignment) {
  alignment_ = alignment;
  if (holder_) holder_->refresh(nullptr);
  return *this;
}

IContainerColumn& IContainerColumn::setDataIndex(unsigned long dataIndex) {
  data_ = dataIndex;
  if (holder_) holder_->refresh(nullptr);
  return *this;
}

// ---- the control -------------------------------------------------------------------

// The system's predefined icons (application, error, question, warning,
// information) are the style's own; the icons of the program's resource
// library, which is not here, show as a small square whose colour follows
// the id; an even id (the program's error variant of the odd id below it)
// has a red frame.
QIcon resourceIconFor(unsigned long id) {
  // An icon is made once per id and kept, so one taken from the style stays as it was at the first
  // request even if the style changes later.
  static std::map<unsigned long, QIcon> cache;
  if (id == 0) return QIcon();
  auto it = cache.find(id);
  if (it != cache.end()) return it->second;
  static const std::map<unsigned long, QStyle::StandardPixmap> kSystemIcons = {
      {32512, QStyle::SP_DesktopIcon},         {32513, QStyle::SP_MessageBoxCritical},
      {32514, QStyle::SP_MessageBoxQuestion},  {32515, QStyle::SP_MessageBoxWarning},
      {32516, QStyle::SP_MessageBoxInformation}};
  // Without an application style there is no standard icon to ask for, and a system id then falls
  // through to the drawn square.
  if (const auto system = kSystemIcons.find(id); system != kSystemIcons.end() && QApplication::style())
    return cache.emplace(id, QApplication::style()->standardIcon(system->second)).first->second;
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  const unsigned long base = id | 1ul;
  // The remainder keeps the hue within 0 to 359, as fromHsv requires. Id 9, for example, gives 9 *
  // 47 = 423 and so hue 63.
  const QColor fill = QColor::fromHsv(static_cast<int>((base * 47) % 360), 140, 210);
  p.setBrush(fill);
  p.setPen(QPen((id & 1ul) ? fill.darker(160) : QColor(Qt::red), (id & 1ul) ? 1 : 2));
  p.drawRoundedRect(QRectF(2, 2, 12, 12), 3, 3);
  // Painting has to end before the pixmap is copied into the icon.
  p.end();
  return cache.emplace(id, QIcon(picture)).first->second;
}

// Looks for the picture in the library first and falls back to the icon of the id alone when there
// is no library, no such resource, unreadable image data or an exception. The fallback is cached
// too, so a failed lookup is not repeated.
QIcon resourceIconFor(unsigned long id, const IResourceLibrary* library) {
  static std::map<std::pair<std::string, unsigned long>, QIcon> cache;
  if (id == 0 || !library) return resourceIconFor(id);
  // The key uses the library's file name and not its address, so two library objects for one file
  // share their icons, and a new library at a reused address cannot pick up old ones.
  const std::pair<std::string, unsigned long> key(library->fileName().str(), id);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  QPixmap picture;
  try {
    if (library->hasResource(plat::ResourceType::Icon, id)) {
      const std::string& bytes = library->resource(plat::ResourceType::Icon, id);
      picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size()));
    }
  } catch (const IException&) {
    // No library: the picture of the id alone.
  }
  return cache.emplace(key, picture.isNull() ? resourceIconFor(id) : QIcon(picture)).first->second;
}

namespace {

// The data role under which column 0 of a row holds its object's address. addObjectAfter writes
// it, and objectOfItem and the delegate read it back as the same void pointer type.
constexpr int kObjectRole = Qt::UserRole + 1;

// What a drag carries: the control and the object, as addresses that are
// only compared with the control's own, never followed.
constexpr const char* kDragFormat = "application/x-toolset-container-object";

// Accepts a null item and answers null, so callers can pass on the result of itemAt, currentItem
// or parent unchecked.
IContainerObject* objectOfItem(const QTreeWidgetItem* item) {
  return item ? static_cast<IContainerObject*>(item->data(0, kObjectRole).value<void*>()) : nullptr;
}

// The control's widget: a drag of one of its objects dropped on it moves
// the object there, or copies it with Ctrl held.
// The text of an object that names where its second part begins: the
// first part in the row's text colour, the second in dark blue, while the
// row is not selected (a selected row keeps its highlight text colour).
class ContainerItemDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The option a row's cell is drawn with.
  void optionOf(QStyleOptionViewItem* option, const QModelIndex& index) const { initStyleOption(option, index); }
  // setLineSpacing writes this directly. The view does not notice such a change by itself and
  // needs a new layout afterwards.
  int lineSpacing = 0;  // pixels below every row
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QStyledItemDelegate::sizeHint(option, index) + QSize(0, lineSpacing);
  }
  // Draws the two-coloured text by hand in column 0 and leaves every other case to the base class.
  // With the text "Name: value" and a second part from 6, "Name: " takes the row's colour and
  // "value" the blue. A start at or past the end of the text counts as no second part.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const auto* o =
        index.column() == 0 ? static_cast<const IContainerObject*>(index.data(kObjectRole).value<void*>()) : nullptr;
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const std::size_t from = o ? o->secondTextFrom() : IContainerObject::noSecondText;
    if (from == IContainerObject::noSecondText || from >= static_cast<std::size_t>(opt.text.size()) ||
        (opt.state & QStyle::State_Selected)) {
      // The untouched option goes on, because the base class fills in its own copy from the index.
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    const CellText cell = drawCellWithoutText(painter, opt);
    const QString& text = cell.text;
    QRect at = cell.rect.adjusted(cell.margin, 0, -cell.margin, 0);
    const QString first = text.left(static_cast<int>(from));
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(QPalette::Text));
    painter->drawText(at, Qt::AlignLeft | Qt::AlignVCenter, first);
    // The second part starts where the first one ends, measured in the font it was drawn with. The
    // width of the first part includes its trailing blanks, so the gap between the parts is kept.
    at.setLeft(at.left() + QFontMetrics(opt.font).horizontalAdvance(first));
    painter->setPen(QColor(0, 0, 128));
    painter->drawText(at, Qt::AlignLeft | Qt::AlignVCenter, text.mid(static_cast<int>(from)));
    painter->restore();
  }
};

// The widget behind the control. It keeps Qt's drawing and scrolling but routes menu requests and
// drops to control_, so that the object map and the rows change together. Qt's own row moving
// would create new items that the control's map does not know.
class ContainerTree : public QTreeWidget {
public:
  ContainerTree(QWidget* parent, IContainerControl* control) : QTreeWidget(parent), control_(control) {}
  // Raised only for the duration of the base class's key handling. enterFromKeyboard reads it, so
  // its answer means something only while an enter notification is being handled.
  bool enteringByKey = false;
  // Where the style draws a part of the item's first cell, in the tree's
  // own coordinates; empty for an item out of sight.
  QRect elementRect(QTreeWidgetItem* item, QStyle::SubElement element) const {
    const QModelIndex index = indexFromItem(item, 0);
    const QRect cell = visualRect(index);
    // An item that is scrolled away or under a closed branch has no visible cell, and the style
    // would measure from a meaningless rectangle.
    if (!index.isValid() || cell.isEmpty()) return QRect();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = cell;
    // The delegate fills in the icon, text and alignment, on which the style's placing of the
    // parts depends.
    if (auto* rows = dynamic_cast<ContainerItemDelegate*>(itemDelegate())) rows->optionOf(&option, index);
    const QRect inside = style()->subElementRect(element, &option, this);
    // The cell is measured in the viewport, which begins below the heading bar. With a bar 24
    // pixels high and no frame, a part at y 3 is reported at y 27.
    return inside.translated(viewport()->mapTo(this, QPoint(0, 0)));
  }

protected:
  QStringList mimeTypes() const override { return {QString::fromLatin1(kDragFormat)}; }
  Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }
  // Only the first item is carried, even when several are selected. The data is two hexadecimal
  // addresses with a colon between, such as "5a10:7b20" for the control and the object. A null
  // result makes Qt start no drag.
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override {
    IContainerObject* o = items.isEmpty() ? nullptr : objectOfItem(items.front());
    if (!o) return nullptr;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kDragFormat), QByteArray::number(reinterpret_cast<quintptr>(control_), 16) +
                                                        ':' + QByteArray::number(reinterpret_cast<quintptr>(o), 16));
    return data;
  }
  // The row of the source emphasis gets a dotted frame over what it shows.
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The row is drawn first so that the frame lies on top of its background and text.
    QTreeWidget::drawRow(painter, option, index);
    const IContainerObject* source = control_->sourceEmphasis();
    if (source && objectOfItem(itemFromIndex(index)) == source) drawSourceEmphasis(*painter, option.rect, option.palette);
  }
  // A right click asks for the menu of the object under the pointer (none
  // over the empty area), the menu key for the cursored object's, at its
  // row; the point goes on in the control's coordinates.
  void contextMenuEvent(QContextMenuEvent* e) override {
    QPoint at = e->pos();
    QTreeWidgetItem* item = itemAt(at);
    if (e->reason() == QContextMenuEvent::Keyboard) {
      // A menu asked for by key has no meaningful pointer position, so the current row supplies
      // both the object and the point. With no current row the object is null and the event's own
      // point stands.
      item = currentItem();
      if (item) at = visualItemRect(item).center();
    }
    const QPoint inControl = viewport()->mapTo(this, at);
    control_->requestPopUp(objectOfItem(item), IPoint(inControl.x(), inControl.y()));
    e->accept();
  }
  // The menu key and Shift+F10 ask for the cursored object's menu, where
  // the window system does not turn them into a menu request itself.
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Menu || (e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier)) {
      // The empty position does no harm to the result: for the keyboard reason contextMenuEvent
      // replaces it with the middle of the current row.
      QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QPoint(), e->modifiers());
      contextMenuEvent(&request);
      return;
    }
    // An enter the key gives is told while this flag is up.
    const bool enterKey = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enterKey) enteringByKey = true;
    // The base class emits itemActivated within this call, so the flag has to be up before it and
    // down after it.
    QTreeWidget::keyPressEvent(e);
    if (enterKey) enteringByKey = false;
  }
  // The view draws the drop mark and scrolls; whether the drop is taken,
  // and as what, is the control's.
  void dragEnterEvent(QDragEnterEvent* e) override {
    QTreeWidget::dragEnterEvent(e);
    // The base class has set its own verdict on the event by now; the control's answer must come
    // second to replace it.
    answer(e);
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    QTreeWidget::dragMoveEvent(e);
    answer(e);
  }
  void dropEvent(QDropEvent* e) override {
    // The base class's drop handling is not called, as it would move the rows itself. Its clean-up
    // is therefore done here: scrolling stops, the dragging state ends and the repaint removes the
    // drop mark.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    IContainerObject* dragged = draggedObject(e);
    if (!dragged) {
      e->ignore();
      return;
    }
    // Before the object under the pointer when on its upper half, else
    // after it; after the last top-level object below every row.
    const QPoint at = e->position().toPoint();
    QTreeWidgetItem* target = itemAt(at);
    IContainerObject* parent = nullptr;
    IContainerObject* after = nullptr;
    if (target) {
      QTreeWidgetItem* up = target->parent();
      parent = objectOfItem(up);
      // A row from y 40 with height 20 has its centre at 49, so a drop at 48 goes before it and
      // one at 49 goes after it.
      if (at.y() >= visualItemRect(target).center().y()) {
        after = objectOfItem(target);
      } else {
        const int index = up ? up->indexOfChild(target) : indexOfTopLevelItem(target);
        // "Before the target" is expressed as "after its previous sibling". For the first sibling,
        // after stays null, which addObjectAfter and moveObjectTo take as the first place.
        if (index > 0) after = objectOfItem(up ? up->child(index - 1) : topLevelItem(index - 1));
      }
    } else if (topLevelItemCount() > 0) {
      after = objectOfItem(topLevelItem(topLevelItemCount() - 1));
    }
    const bool copy = e->modifiers() & Qt::ControlModifier;
    guarded("a drop on a container", [&] {
      if (copy) control_->copyObject(dragged, after, parent);
      else control_->moveObjectTo(dragged, after, parent);
      return true;
    });
    // The drag's source must not take the rows away itself.
    e->setDropAction(Qt::CopyAction);
    e->accept();
  }

private:
  // Finds the object a drag carries, or null when dragging is off, the data has another form or
  // the drag began in another control. Searching the control's present objects means that one
  // removed during the drag is simply not found.
  IContainerObject* draggedObject(const QDropEvent* e) const {
    if (!control_->isDragDropEnabled() || !e->mimeData()) return nullptr;
    const QList<QByteArray> parts = e->mimeData()->data(QString::fromLatin1(kDragFormat)).split(':');
    if (parts.size() != 2 || parts[0].toULongLong(nullptr, 16) != reinterpret_cast<quintptr>(control_)) return nullptr;
    const quintptr address = parts[1].toULongLong(nullptr, 16);
    for (IContainerObject* o : control_->allObjects())
      if (reinterpret_cast<quintptr>(o) == address) return o;
    return nullptr;
  }
  // Used for both entering and moving, since a drag enter event is also a drag move event. The
  // action set here lets the pointer show copy or move as Ctrl goes down or up during the drag.
  void answer(QDragMoveEvent* e) {
    if (!draggedObject(e)) {
      e->ignore();
      return;
    }
    e->setDropAction(e->modifiers() & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction);
    e->accept();
  }

  IContainerControl* control_;
};

}  // namespace

// The state of one control. A row exists for an object exactly while the object is a key of items,
// so adding and removing must always change the tree, the map and the object's holder_ together.
struct IContainerControl::Data {
  QTreeWidget* tree = nullptr;
  std::unordered_map<const IContainerObject*, QTreeWidgetItem*> items;
  std::vector<IContainerColumn*> columns;
  // Stays true in the icon view, which is a tree with its branches closed and its markers off.
  // Test iconView as well to tell those two apart.
  bool treeView = true;   // one column: the tree or the icon view
  bool iconView = false;  // the top level alone
  bool multipleSelection = false;
  bool refreshOn = true;
  IString title;
  IPoint popUpAt;
  // Holds back only the emphasis notification. Expanding and collapsing are not covered by it and
  // need the tree's signals blocked.
  bool quiet = false;  // while the control itself moves the selection
  bool dragDrop = false;
  std::unique_ptr<IEntryField> editor;  // the in-place edit under way
  IContainerObject* edited = nullptr;
  // May still hold the address of an object that was removed, so it is compared and looked up but
  // not followed; sourceEmphasis checks it against items first.
  const IContainerObject* emphasized = nullptr;  // the source of an open pop-up menu

  IContainerObject* objectOf(QTreeWidgetItem* item) const { return objectOfItem(item); }
  // Compares the address alone and never reads the object, so it works for null, for foreign
  // objects and for one that is just being destroyed.
  QTreeWidgetItem* itemOf(const IContainerObject* object) const {
    auto it = items.find(object);
    return it == items.end() ? nullptr : it->second;
  }
  // The shown columns: the icon text alone in the tree.
  int shownColumns() const { return treeView || columns.empty() ? 1 : static_cast<int>(columns.size()); }
  // Copies everything the row shows from the object into the item, as the item does not follow the
  // object by itself. In the tree there is no column, and the cell shows the icon text, left
  // aligned. In the details view each column's data index chooses between the icon text and
  // columnText.
  void paint(QTreeWidgetItem* item) const {
    IContainerObject* o = objectOf(item);
    if (!o) return;
    const QString flyOver = toQ(o->flyOverText());
    for (int c = 0; c < shownColumns(); ++c) {
      item->setToolTip(c, flyOver);
      const IContainerColumn* column = treeView || columns.empty() ? nullptr : columns[static_cast<size_t>(c)];
      const unsigned long data = column ? column->dataIndex() : IContainerColumn::iconTextData;
      const bool own = data == IContainerColumn::iconTextData;
      const Qt::Alignment across = column && column->dataAlignment() == IContainerColumn::right     ? Qt::AlignRight
                                   : column && column->dataAlignment() == IContainerColumn::centred ? Qt::AlignHCenter
                                                                                                   : Qt::AlignLeft;
      item->setTextAlignment(c, across | Qt::AlignVCenter);
      // An icon column shows a picture alone; the object's own icon goes
      // with its icon text.
      if (column && column->dataSource() == IContainerColumn::icons) {
        item->setText(c, QString());
        const QImage picture = own ? QImage() : o->columnIcon(data);
        item->setIcon(c, own ? resourceIconFor(o->iconId(), o->iconLibrary())
                             : picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)));
        continue;
      }
      item->setBackground(c, o->inUse_ ? QBrush(item->treeWidget()->palette().color(QPalette::Mid), Qt::BDiagPattern)
                                       : QBrush());
      item->setText(c, toQ(own ? o->iconText() : o->columnText(data)));
      // The object's own picture takes the place of the resource icon only where no column is in
      // play, which means the tree and icon views or a details view without columns.
      const QImage picture = own && !column ? o->iconPicture() : QImage();
      item->setIcon(c, !picture.isNull() ? QIcon(QPixmap::fromImage(picture))
                       : own             ? resourceIconFor(o->iconId(), o->iconLibrary())
                                         : QIcon());
    }
  }
  // Brings the widget in line with the view flags and the column list. Everything that changes
  // either must call this afterwards. It ends by repainting all rows, because the same cell can
  // show other data after a change of view.
  void layoutColumns() {
    // The count comes first, so that the headings and cells written below have their columns.
    tree->setColumnCount(shownColumns());
    // A details view whose columns have no headings shows no empty bar.
    bool headed = false;
    for (IContainerColumn* c : columns) headed = headed || !c->headingText().empty() || !c->headingIcon().isNull();
    tree->setHeaderHidden(treeView || !headed);
    tree->setRootIsDecorated(treeView && !iconView);
    tree->setItemsExpandable(treeView && !iconView);
    // The details view always allows extended selection; the tree and icon views do so only when
    // multiple selection is on.
    tree->setSelectionMode(treeView && !multipleSelection ? QAbstractItemView::SingleSelection
                                                          : QAbstractItemView::ExtendedSelection);
    QStringList headings;
    if (!treeView)
      for (IContainerColumn* c : columns) headings << toQ(c->headingText());
    if (!headings.isEmpty()) tree->setHeaderLabels(headings);
    if (!treeView)
      for (size_t c = 0; c < columns.size(); ++c) {
        const QImage& picture = columns[c]->headingIcon();
        tree->headerItem()->setIcon(static_cast<int>(c), picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)));
      }
    for (auto& [object, item] : items) paint(item);
  }
  // Appends the objects below the item, each parent before its children and siblings in row order.
  // The item itself is left out, which lets allObjects start from the invisible root.
  void collect(QTreeWidgetItem* item, std::vector<IContainerObject*>& out) const {
    for (int i = 0; i < item->childCount(); ++i) {
      out.push_back(objectOf(item->child(i)));
      collect(item->child(i), out);
    }
  }
  // Unlinks all descendants but not the item itself. It must run before the row is deleted,
  // because deleting a QTreeWidgetItem deletes its child items too, and the map would keep
  // pointers to them. The objects themselves stay alive.
  void forgetBelow(QTreeWidgetItem* item) {
    for (int i = 0; i < item->childCount(); ++i) {
      forgetBelow(item->child(i));
      if (IContainerObject* o = objectOf(item->child(i))) {
        items.erase(o);
        o->holder_ = nullptr;
      }
    }
  }
};

IContainerControl::IContainerControl(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect)
    : d_(std::make_unique<Data>()) {
  auto* w = new ContainerTree(WindowAccess::containerFor(parent), this);
  WindowAccess::attach(*this, w, WindowKind::container, id, parent, owner, rect);
  // Clicks on the rows reach the control's handlers, in the rows' coordinates.
  WindowAccess::takePointerEventsOf(*this, w->viewport());
  if (parent) w->show();
  // The pointer must be set before layoutColumns and before any signal can arrive, as both go
  // through it.
  d_->tree = w;
  // Qt then measures one row and uses its height for all, which keeps long lists quick. Rows
  // therefore cannot differ in height, and the line spacing is one value for the whole control.
  w->setUniformRowHeights(true);
  // A view does not own its delegate; the tree as parent deletes it.
  w->setItemDelegate(new ContainerItemDelegate(w));
  d_->layoutColumns();
  // Packs the control's id and the code into the first event datum and the object's address into
  // the second. The address is null when there is no item, for example when the selection changes
  // with no current row.
  auto tell = [this](Code code, QTreeWidgetItem* item) {
    IContainerObject* o = d_->objectOf(item);
    guarded("a container notification", [&] {
      return WindowAccess::notifyOwners(*this, notifyEventId, IEventData(static_cast<unsigned short>(this->id()), code),
                                        IEventData(static_cast<const void*>(o)));
    });
  };
  QObject::connect(w, &QTreeWidget::itemExpanded, w, [this, w, tell](QTreeWidgetItem* item) {
    // The icon view opens no branch: what opened closes again, untold.
    if (d_->iconView) {
      // Blocking the tree's signals also stops the itemCollapsed that closing would emit, so the
      // owners hear of neither step.
      const QSignalBlocker quiet(w);
      item->setExpanded(false);
      return;
    }
    tell(expanded, item);
  });
  QObject::connect(w, &QTreeWidget::itemCollapsed, w, [tell](QTreeWidgetItem* item) { tell(collapsed, item); });
  QObject::connect(w, &QTreeWidget::itemActivated, w, [tell](QTreeWidgetItem* item, int) { tell(enter, item); });
  QObject::connect(w, &QTreeWidget::itemSelectionChanged, w, [this, tell] {
    if (!d_->quiet) tell(emphasis, d_->tree->currentItem());
  });
  // A heading chosen in the details view: the column's number from 1.
  w->header()->setSectionsClickable(true);
  QObject::connect(w->header(), &QHeaderView::sectionClicked, w, [this](int section) {
    if (d_->treeView || section < 0) return;
    guarded("a container notification", [&] {
      // The second datum is a number here and not an object's address as in the other
      // notifications; the heading at section 0 is sent as 1.
      return WindowAccess::notifyOwners(*this, notifyEventId,
                                        IEventData(static_cast<unsigned short>(this->id()), columnSelected),
                                        IEventData(static_cast<unsigned long>(section) + 1));
    });
  });
}

// The point is taken in the coordinates of the rows, not of the whole control with its heading
// bar. Over the empty area the result is null.
IContainerObject* IContainerControl::objectAt(const IPoint& point) const {
  return d_->objectOf(d_->tree->itemAt(QPoint(static_cast<int>(point.x()), static_cast<int>(point.y()))));
}

bool IContainerControl::enterFromKeyboard() const { return static_cast<ContainerTree*>(d_->tree)->enteringByKey; }

IContainerControl& IContainerControl::setLineSpacing(unsigned long pixels) {
  auto* rows = static_cast<ContainerItemDelegate*>(d_->tree->itemDelegate());
  // The cap at 1000 is applied before the conversion, so a huge value cannot turn negative as an
  // int.
  rows->lineSpacing = static_cast<int>(std::min(pixels, 1000ul));
  // The rows take their new height.
  d_->tree->doItemsLayout();
  return *this;
}

unsigned long IContainerControl::lineSpacing() const {
  return static_cast<unsigned long>(static_cast<ContainerItemDelegate*>(d_->tree->itemDelegate())->lineSpacing);
}

IContainerControl& IContainerControl::setTreeIndent(unsigned long pixels) {
  d_->tree->setIndentation(static_cast<int>(std::min(pixels, 1000ul)));
  return *this;
}

unsigned long IContainerControl::treeIndent() const { return static_cast<unsigned long>(d_->tree->indentation()); }

// The objects and columns may outlive the control. Clearing their holder_ keeps their destructors
// and setters from calling into a control that is gone. The edit field is ended first, while its
// parent window still exists.
IContainerControl::~IContainerControl() {
  endEdit();
  for (auto& [object, item] : d_->items) const_cast<IContainerObject*>(object)->holder_ = nullptr;
  for (IContainerColumn* c : d_->columns) c->holder_ = nullptr;
}

IContainerControl& IContainerControl::showTreeView() {
  d_->treeView = true;
  d_->iconView = false;
  d_->layoutColumns();
  return *this;
}

IContainerControl& IContainerControl::showDetailsView() {
  d_->treeView = false;
  d_->iconView = false;
  d_->layoutColumns();
  return *this;
}

IContainerControl& IContainerControl::showIconView() {
  // The open branches close as the user closes them: the owners are told,
  // of the open branches only.
  for (IContainerObject* o : allObjects())
    if (isOpen(o) && d_->itemOf(o)->childCount() > 0) collapse(o);
  d_->treeView = true;
  d_->iconView = true;
  d_->layoutColumns();
  return *this;
}

bool IContainerControl::isTreeView() const { return d_->treeView && !d_->iconView; }
bool IContainerControl::isDetailsView() const { return !d_->treeView; }
bool IContainerControl::isIconView() const { return d_->iconView; }

// Appends as the last child of the parent, or as the last top-level object when the parent is
// null, by naming the present last sibling as the one to follow.
IContainerControl& IContainerControl::addObject(IContainerObject* object, IContainerObject* parent) {
  QTreeWidgetItem* under = parent ? d_->itemOf(parent) : nullptr;
  if (parent && !under) ITHROW(IInvalidRequest("IContainerControl::addObject: parent not in the control"));
  const int count = under ? under->childCount() : d_->tree->topLevelItemCount();
  IContainerObject* last = nullptr;
  if (count > 0) last = d_->objectOf(under ? under->child(count - 1) : d_->tree->topLevelItem(count - 1));
  return addObjectAfter(object, last, parent);
}

// All checks come before the first change, so a throw leaves the control as it was. A null after,
// or one that is not a child of this parent, puts the object first; after a sibling at index 2 it
// goes to index 3.
IContainerControl& IContainerControl::addObjectAfter(IContainerObject* object, IContainerObject* after,
                                                     IContainerObject* parent) {
  if (!object) ITHROW(IInvalidParameter("IContainerControl::addObjectAfter: object != 0"));
  if (containsObject(object)) ITHROW(IInvalidRequest("IContainerControl::addObjectAfter: object already added"));
  QTreeWidgetItem* under = parent ? d_->itemOf(parent) : nullptr;
  if (parent && !under) ITHROW(IInvalidRequest("IContainerControl::addObjectAfter: parent not in the control"));
  int index = 0;
  if (QTreeWidgetItem* a = after ? d_->itemOf(after) : nullptr) {
    const int at = under ? under->indexOfChild(a) : d_->tree->indexOfTopLevelItem(a);
    if (at >= 0) index = at + 1;
  }
  auto* item = new QTreeWidgetItem();
  // The address must be on the item before it is inserted, so that whatever the insertion sets off
  // can already find the object.
  item->setData(0, kObjectRole, QVariant::fromValue(static_cast<void*>(object)));
  if (under) under->insertChild(index, item);
  else d_->tree->insertTopLevelItem(index, item);
  d_->items[object] = item;
  object->holder_ = this;
  d_->paint(item);
  return *this;
}

// Moves a row with its whole branch and keeps the item, so the entries in items stay valid.
// Returns false when the object or the given parent is not in the control, or when the move would
// put the object below itself.
bool IContainerControl::moveObjectTo(IContainerObject* object, IContainerObject* after, IContainerObject* parent) {
  QTreeWidgetItem* item = d_->itemOf(object);
  QTreeWidgetItem* under = parent ? d_->itemOf(parent) : nullptr;
  if (!item || (parent && !under)) return false;
  // Climbs from the new parent to the top. Meeting the moved row on the way would mean a branch
  // hanging from itself, cut off from the tree.
  for (QTreeWidgetItem* up = under; up; up = up->parent())
    if (up == item) return false;
  // The object is asked to follow itself, as when a row is dropped on the upper half of the row
  // just below it. It already stands there.
  if (after == object) return true;
  const bool wasCurrent = d_->tree->currentItem() == item;
  const bool wasSelected = item->isSelected();
  // The row is taken out with its children and put back whole, its open
  // branches open again (without telling: nobody opened them).
  std::vector<QTreeWidgetItem*> open;
  std::function<void(QTreeWidgetItem*)> openBelow = [&](QTreeWidgetItem* at) {
    if (at->isExpanded()) open.push_back(at);
    for (int i = 0; i < at->childCount(); ++i) openBelow(at->child(i));
  };
  openBelow(item);
  // Taking out a selected row changes the selection, and putting it back changes it again; the
  // owners should hear of neither.
  d_->quiet = true;
  if (QTreeWidgetItem* from = item->parent()) from->takeChild(from->indexOfChild(item));
  else d_->tree->takeTopLevelItem(d_->tree->indexOfTopLevelItem(item));
  // The index is looked up after the row is out, since its later siblings have moved up. To move A
  // after C in A, B, C, C is by then at 1 and A goes in at 2; counted beforehand it would be 3,
  // past the end.
  int index = 0;
  if (QTreeWidgetItem* a = after ? d_->itemOf(after) : nullptr) {
    const int at = under ? under->indexOfChild(a) : d_->tree->indexOfTopLevelItem(a);
    if (at >= 0) index = at + 1;
  }
  if (under) under->insertChild(index, item);
  else d_->tree->insertTopLevelItem(index, item);
  {
    const QSignalBlocker hush(d_->tree);
    for (QTreeWidgetItem* branch : open) branch->setExpanded(true);
  }
  item->setSelected(wasSelected);
  // NoUpdate moves the cursor alone, so the selection restored just before stays as it is.
  if (wasCurrent) d_->tree->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
  d_->quiet = false;
  return true;
}

// Copies one object through its own objectCopy, without its children. Null means that the object
// or parent is not here or that the object does not offer a copy. The control keeps only a pointer
// to the copy, as to any object.
IContainerObject* IContainerControl::copyObject(IContainerObject* object, IContainerObject* after,
                                                IContainerObject* parent) {
  if (!containsObject(object) || (parent && !containsObject(parent))) return nullptr;
  IContainerObject* copy = object->objectCopy();
  if (!copy) return nullptr;
  addObjectAfter(copy, after, parent);
  return copy;
}

IContainerControl& IContainerControl::enableDragDrop(bool on) {
  d_->dragDrop = on;
  d_->tree->setDragEnabled(on);
  d_->tree->setAcceptDrops(on);
  d_->tree->viewport()->setAcceptDrops(on);
  d_->tree->setDragDropMode(on ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
  d_->tree->setDefaultDropAction(Qt::MoveAction);
  return *this;
}

bool IContainerControl::isDragDropEnabled() const { return d_->dragDrop; }

// Takes the object and all below it out of the control without deleting any of them. An object
// that is not here is ignored.
IContainerControl& IContainerControl::removeObject(IContainerObject* object) {
  QTreeWidgetItem* item = d_->itemOf(object);
  if (!item) return *this;
  // Any open edit ends, whichever object is removed, since the edited one may lie further down in
  // the same branch.
  if (d_->edited) endEdit();
  d_->quiet = true;
  // The descendants need their rows to be found, so they are unlinked before the delete, which
  // takes the child rows along.
  d_->forgetBelow(item);
  d_->items.erase(object);
  object->holder_ = nullptr;
  delete item;
  d_->quiet = false;
  return *this;
}

IContainerControl& IContainerControl::removeAllObjects() {
  endEdit();
  d_->quiet = true;
  for (auto& [object, item] : d_->items) const_cast<IContainerObject*>(object)->holder_ = nullptr;
  d_->items.clear();
  d_->tree->clear();
  d_->quiet = false;
  return *this;
}

// Called from the object's destructor, so it uses the address only as a key. The rows below go
// too, and the objects they showed are unlinked but not deleted.
void IContainerControl::forget(IContainerObject* object) {
  // An object deleted while shown: its row goes with it, its children stay
  // known only until they are removed or deleted themselves.
  if (QTreeWidgetItem* item = d_->itemOf(object)) {
    d_->quiet = true;
    d_->forgetBelow(item);
    d_->items.erase(object);
    delete item;
    d_->quiet = false;
  }
}

bool IContainerControl::containsObject(const IContainerObject* object) const { return d_->itemOf(object) != nullptr; }

// Lists direct children only, in row order; a null parent means the top level. An object that is
// not here gives an empty list, the same as one without children.
std::vector<IContainerObject*> IContainerControl::childrenOf(const IContainerObject* parent) const {
  std::vector<IContainerObject*> out;
  if (!parent) {
    for (int i = 0; i < d_->tree->topLevelItemCount(); ++i) out.push_back(d_->objectOf(d_->tree->topLevelItem(i)));
  } else if (QTreeWidgetItem* item = d_->itemOf(parent)) {
    for (int i = 0; i < item->childCount(); ++i) out.push_back(d_->objectOf(item->child(i)));
  }
  return out;
}

// Returns a copy of the list, so callers can go through it while rows are moved or closed.
std::vector<IContainerObject*> IContainerControl::allObjects() const {
  std::vector<IContainerObject*> out;
  d_->collect(d_->tree->invisibleRootItem(), out);
  return out;
}

IContainerObject* IContainerControl::parentOf(const IContainerObject* object) const {
  QTreeWidgetItem* item = d_->itemOf(object);
  return item ? d_->objectOf(item->parent()) : nullptr;
}

// Counts the objects on all levels, including those under closed branches.
unsigned long IContainerControl::objectCount() const { return d_->items.size(); }

// True only in the tree view, where an open branch can be seen. A branch keeps its state through
// the details view, and isOpen reads that state whatever the view.
bool IContainerControl::isExpanded(const IContainerObject* object) const {
  QTreeWidgetItem* item = d_->itemOf(object);
  return item && d_->treeView && !d_->iconView && item->isExpanded();
}

bool IContainerControl::isOpen(const IContainerObject* object) const {
  QTreeWidgetItem* item = d_->itemOf(object);
  return item && item->isExpanded();
}

// Goes through the widget's own signals, so the owners are told just as for a click of the user.
// In the icon view the handler of itemExpanded closes the branch again at once.
IContainerControl& IContainerControl::expand(IContainerObject* object) {
  if (QTreeWidgetItem* item = d_->itemOf(object)) item->setExpanded(true);
  return *this;
}

IContainerControl& IContainerControl::collapse(IContainerObject* object) {
  if (QTreeWidgetItem* item = d_->itemOf(object)) item->setExpanded(false);
  return *this;
}

// Null lays out the headings and repaints everything; an object repaints its own row alone, and
// one without a row is ignored.
IContainerControl& IContainerControl::refresh(IContainerObject* object) {
  if (!object) {
    d_->layoutColumns();
  } else if (QTreeWidgetItem* item = d_->itemOf(object)) {
    d_->paint(item);
  }
  return *this;
}

// Turns off painting only. Rows, texts and selection still change meanwhile and show together once
// it is on again, which spares a long fill its flicker.
IContainerControl& IContainerControl::setRefreshOn(bool on) {
  d_->refreshOn = on;
  d_->tree->setUpdatesEnabled(on);
  if (on) d_->tree->viewport()->update();
  return *this;
}

bool IContainerControl::isRefreshOn() const { return d_->refreshOn; }

IContainerObject* IContainerControl::cursoredObject() const { return d_->objectOf(d_->tree->currentItem()); }

// Moves the cursor without selecting, so no emphasis notification follows from a change of
// selection.
IContainerControl& IContainerControl::setCursor(IContainerObject* object) {
  if (QTreeWidgetItem* item = d_->itemOf(object))
    d_->tree->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
  return *this;
}

IContainerControl& IContainerControl::scrollToObject(IContainerObject* object) {
  if (QTreeWidgetItem* item = d_->itemOf(object)) d_->tree->scrollToItem(item);
  return *this;
}

// The mark is kept on the object, not in the control, so it can be set before the object is added
// and is painted when its row is made.
IContainerControl& IContainerControl::setInUse(IContainerObject* object, bool inUse) {
  if (!object || object->inUse_ == inUse) return *this;
  object->inUse_ = inUse;
  if (QTreeWidgetItem* item = d_->itemOf(object)) d_->paint(item);
  return *this;
}

bool IContainerControl::isInUse(const IContainerObject* object) const { return object && object->inUse_; }

IContainerControl& IContainerControl::setMultipleSelection(bool on) {
  d_->multipleSelection = on;
  d_->layoutColumns();
  return *this;
}

bool IContainerControl::isMultipleSelection() const { return d_->multipleSelection; }

bool IContainerControl::isSelected(const IContainerObject* object) const {
  QTreeWidgetItem* item = d_->itemOf(object);
  return item && item->isSelected();
}

// Unlike moves and removals, this does not set quiet: a selection changed by the program reaches
// the owners as emphasis, just like the user's.
IContainerControl& IContainerControl::setSelected(IContainerObject* object, bool selected) {
  if (QTreeWidgetItem* item = d_->itemOf(object)) item->setSelected(selected);
  return *this;
}

IContainerControl& IContainerControl::deselectAll() {
  d_->tree->clearSelection();
  return *this;
}

void drawSourceEmphasis(QPainter& painter, const QRect& row, const QPalette& palette) {
  painter.save();
  QPen pen(palette.color(QPalette::Text));
  pen.setStyle(Qt::DotLine);
  painter.setPen(pen);
  // An outline one pixel wide reaches one pixel past the right and bottom of its rectangle. Taking
  // one off each keeps the frame of a 100 by 20 row inside those 100 by 20 pixels.
  painter.drawRect(row.adjusted(0, 0, -1, -1));
  painter.restore();
}

IContainerControl& IContainerControl::setSourceEmphasis(IContainerObject* object) {
  // An object that is not shown here counts as none, so passing one also takes away an earlier
  // frame.
  if (object && !d_->itemOf(object)) object = nullptr;
  if (object == d_->emphasized) return *this;
  d_->emphasized = object;
  d_->tree->viewport()->update();
  return *this;
}

IContainerObject* IContainerControl::sourceEmphasis() const {
  // Only an object still shown: one removed since has no row to frame.
  return d_->emphasized && d_->itemOf(d_->emphasized) ? const_cast<IContainerObject*>(d_->emphasized) : nullptr;
}

IContainerControl& IContainerControl::requestPopUp(IContainerObject* object, const IPoint& where) {
  // Stored before the owners are told, so that a handler can ask popUpPosition where to open its
  // menu.
  d_->popUpAt = where;
  guarded("a container notification", [&] {
    return WindowAccess::notifyOwners(*this, notifyEventId, IEventData(static_cast<unsigned short>(id()), popUpRequest),
                                      IEventData(static_cast<const void*>(object)));
  });
  return *this;
}

IPoint IContainerControl::popUpPosition() const { return d_->popUpAt; }

namespace {
IRectangle rectangleOf(const QRect& r) {
  // QRect::right is the last pixel inside, one less than left plus width. The sum is used instead,
  // so a part at x 10 that is 5 wide ends at 15 and not at 14.
  return r.isEmpty() ? IRectangle() : IRectangle(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}
}  // namespace

// In the control's own coordinates, with the heading bar counted in. The rectangle is empty for an
// object that is not here, is scrolled out of sight or lies under a closed branch.
IRectangle IContainerControl::iconRectangle(const IContainerObject* object) const {
  QTreeWidgetItem* item = d_->itemOf(object);
  return item ? rectangleOf(static_cast<ContainerTree*>(d_->tree)->elementRect(item, QStyle::SE_ItemViewItemDecoration))
              : IRectangle();
}

IRectangle IContainerControl::textRectangle(const IContainerObject* object) const {
  QTreeWidgetItem* item = d_->itemOf(object);
  return item ? rectangleOf(static_cast<ContainerTree*>(d_->tree)->elementRect(item, QStyle::SE_ItemViewItemText))
              : IRectangle();
}

// A column can be in one control at a time, and holder_ tells whether it is taken. Call
// removeColumn on the old control before adding it to another.
IContainerControl& IContainerControl::addColumn(IContainerColumn* column) {
  if (!column || column->holder_) ITHROW(IInvalidRequest("IContainerControl::addColumn: a free column"));
  column->holder_ = this;
  d_->columns.push_back(column);
  d_->layoutColumns();
  return *this;
}

IContainerControl& IContainerControl::removeColumn(IContainerColumn* column) {
  forgetColumn(column);
  return *this;
}

// Serves both removeColumn and the column's destructor. The column leaves the list before the new
// layout, which would otherwise still read it. Null or a column of another control is not found
// and is left alone.
void IContainerControl::forgetColumn(IContainerColumn* column) {
  auto it = std::find(d_->columns.begin(), d_->columns.end(), column);
  if (it == d_->columns.end()) return;
  d_->columns.erase(it);
  column->holder_ = nullptr;
  d_->layoutColumns();
}

unsigned long IContainerControl::numberOfColumns() const { return d_->columns.size(); }

IContainerColumn* IContainerControl::columnAt(unsigned long index) const {
  return index < d_->columns.size() ? d_->columns[index] : nullptr;
}

// Checked against the columns the widget shows now, not the columns added: in the tree view only
// index 0 has a width, and the others give 0.
unsigned long IContainerControl::columnWidth(unsigned long index) const {
  return index < static_cast<unsigned long>(d_->tree->columnCount()) ? d_->tree->columnWidth(static_cast<int>(index)) : 0;
}

IContainerControl& IContainerControl::setColumnWidth(unsigned long index, unsigned long width) {
  if (index < static_cast<unsigned long>(d_->tree->columnCount())) {
    // A column may be closed (width 0): the heading's least width gives way.
    QHeaderView* header = d_->tree->header();
    // The least width belongs to the whole heading, so lowering it for one column lowers it for
    // all, and it is not raised again.
    if (static_cast<int>(width) < header->minimumSectionSize()) header->setMinimumSectionSize(static_cast<int>(width));
    d_->tree->setColumnWidth(static_cast<int>(index), static_cast<int>(width));
  }
  return *this;
}

// The width the object's cell needs, whatever the column's present width, and at least that of the
// heading. It is 0 for an object that is not here or a column that is not shown.
unsigned long IContainerControl::cellWidth(const IContainerObject* object, unsigned long index) const {
  QTreeWidgetItem* item = object ? d_->itemOf(object) : nullptr;
  if (!item || index >= static_cast<unsigned long>(d_->tree->columnCount())) return 0;
  const int c = static_cast<int>(index);
  int width = d_->tree->sizeHintForIndex(d_->tree->indexFromItem(item, c)).width();
  // The tree's first column also holds the item's indentation.
  if (c == 0)
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) width += d_->tree->indentation();
  return static_cast<unsigned long>(std::max(width, d_->tree->header()->sectionSizeHint(c)));
}

IContainerControl& IContainerControl::fitColumn(unsigned long index) {
  if (index < static_cast<unsigned long>(d_->tree->columnCount())) {
    const int c = static_cast<int>(index);
    d_->tree->resizeColumnToContents(c);
    const int heading = d_->tree->header()->sectionSizeHint(c);
    // A column with short or no entries still stays wide enough for its heading.
    if (d_->tree->columnWidth(c) < heading) d_->tree->setColumnWidth(c, heading);
  }
  return *this;
}

IContainerControl& IContainerControl::fitAllColumns() {
  for (int c = 0; c < d_->tree->columnCount(); ++c) fitColumn(static_cast<unsigned long>(c));
  return *this;
}

// There is no title bar to write in; the title appears as the tree's tool tip.
IContainerControl& IContainerControl::setTitle(const IString& title) {
  d_->title = title;
  d_->tree->setToolTip(toQ(title));
  return *this;
}

IString IContainerControl::title() const { return d_->title; }

// ---- events and handler -----------------------------------------------------------------

IContainerControl* IContainerEvent::container() const { return dynamic_cast<IContainerControl*>(sourceWindow()); }

// Tests the event id before wrapping the event, as only this control's notifications carry a code
// in the expected place. The callback's answer is returned unchanged, and a disabled handler or an
// unknown code gives false.
bool IContainerHandler::dispatchHandlerEvent(IEvent& event) {
  if (!isEnabled() || event.eventId() != IContainerControl::notifyEventId) return false;
  IContainerEvent e(event);
  switch (e.notificationCode()) {
    case IContainerControl::expanded: return treeExpanded(e);
    case IContainerControl::collapsed: return treeCollapsed(e);
    case IContainerControl::emphasis: return selectedChanged(e);
    case IContainerControl::enter: return enter(e);
    case IContainerControl::popUpRequest: return popUpMenuRequest(e);
    case IContainerControl::columnSelected: return columnSelected(e);
    default: return false;
  }
}

// ---- in-place editing ---------------------------------------------------------------

IContainerControl& IContainerControl::editObject(IContainerObject* object, unsigned long column) {
  // There is one edit field at a time. An earlier edit ends even when the object asked for turns
  // out not to be here.
  endEdit();
  QTreeWidgetItem* item = d_->itemOf(object);
  if (!item) return *this;
  // A column past the last shown one means the last: 5 with three columns gives 2. In the tree
  // view it always gives 0.
  const int shown = std::min<int>(static_cast<int>(column), d_->shownColumns() - 1);
  // The row is brought into view before it is measured, since scrolling changes its place.
  d_->tree->scrollToItem(item);
  const QRect cell = d_->tree->visualItemRect(item);
  const int x = d_->tree->header()->sectionViewportPosition(shown);
  const int width = std::max(40, d_->tree->header()->sectionSize(shown));
  // The row and heading positions are in viewport coordinates, while the field is a child of the
  // control itself and needs the point with the heading bar counted in.
  const QPoint at = d_->tree->viewport()->mapTo(d_->tree, QPoint(x, cell.top()));
  d_->editor = std::make_unique<IEntryField>(0x7FF0, this, this,
                                             IRectangle(at.x(), at.y(), at.x() + width, at.y() + cell.height() + 4));
  // The field starts with the text as shown in the cell, which is empty for an icon column.
  d_->editor->setText(fromQ(item->text(shown)));
  d_->editor->show();
  d_->edited = object;
  return *this;
}

IEntryField* IContainerControl::editField() const { return d_->editor.get(); }
IContainerObject* IContainerControl::editedObject() const { return d_->edited; }

// Deletes the field with whatever was typed in it and writes nothing back to the object. A caller
// who wants the text has to read editField first. Calling this with no edit open changes nothing.
IContainerControl& IContainerControl::endEdit() {
  d_->editor.reset();
  d_->edited = nullptr;
  return *this;
}
