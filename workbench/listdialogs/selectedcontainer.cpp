// The list of the actions dialog: one line per project item (with two
// details) or per resolved command (editable in place). A line's pop-up menu
// removes it, and with it the command it stands for.
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "workbench/listdialogs/internal.h"
#include "workbench/listdialogs/listdialogs.h"
#include "workbench/listdialogs/plmids.h"

namespace {

constexpr unsigned long kHeadingName = plmtext::kActionsConfirmationListName;
// The two details cross over: column 1 shows Detail2 (the location) and column 2 shows Detail1
// (the type). The header labels and addObject() follow the same order and must be changed
// together.
constexpr unsigned long kHeadingDetail1 = plmtext::kActionsConfirmationListType;
constexpr unsigned long kHeadingDetail2 = plmtext::kLocation;
constexpr unsigned long kTitleCommands = plmtext::kCommandsToRun;
constexpr unsigned long kTitleItems = plmtext::kItemsToRemove;
constexpr unsigned long kHelpCommands = 20900;
constexpr unsigned long kHelpItems = 20850;
constexpr unsigned long kMenuRemove = plmtext::kRemoveFromList;

QString toQ(const IString& s) { return QString::fromLocal8Bit(s.c_str()); }
IString fromQ(const QString& s) { return IString(s.toLocal8Bit().toStdString()); }

}  // namespace

selectedObject::selectedObject(selectedContainer* container, const IString& text,
                               projDetailsObject* item, const IString& detailText1,
                               const IString& detailText2)
    : container_(container), item_(item), detailText1_(detailText1), detailText2_(detailText2),
      name_(text), text_(text) {}

selectedObject::selectedObject(selectedContainer* container, const IString& text,
                               doActionItem* actionItem)
    : container_(container), actionItem_(actionItem), text_(text) {}

struct selectedContainer::Impl {
  QPointer<QTreeWidget> tree;
  QPointer<QLabel> title;
  // objects owns the entries, while items holds the tree's lines, which belong to the tree. The
  // two run in parallel: items[i] is the line of objects[i], so an insertion or removal has to
  // touch both at the same index.
  std::vector<std::unique_ptr<selectedObject>> objects;
  std::vector<QTreeWidgetItem*> items;
  bool filling = false;

  // Compares addresses only and does not dereference object, so a pointer that is no longer in the
  // list just gives -1.
  int indexOf(const selectedObject* object) const {
    for (size_t i = 0; i < objects.size(); ++i)
      if (objects[i].get() == object) return int(i);
    return -1;
  }
};

selectedContainer::selectedContainer(unsigned long id, WBXactionsDialog* dialog, IWindow* parent,
                                     BaseActionType action, IFont* font)
    : IWindow(
          [](QWidget* container) {
            // The container's title above its list.
            auto* box = new QWidget(container);
            auto* layout = new QVBoxLayout(box);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(2);
            layout->addWidget(new QLabel(box));
            layout->addWidget(new QTreeWidget(box), 1);
            return box;
          },
          id, parent, parent),
      d_(std::make_unique<Impl>()),
      dialog_(dialog),
      actionType_(action) {
  QTreeWidget* tree = ownWidget()->findChild<QTreeWidget*>();
  d_->tree = tree;
  d_->title = ownWidget()->findChild<QLabel*>();
  tree->setRootIsDecorated(false);
  tree->setContextMenuPolicy(Qt::CustomContextMenu);
  // The two run actions give the command view: one column without a header. Other actions give the
  // three-column item view.
  textView_ = action == runItemAction || action == runProjectAction;
  if (textView_) {
    tree->setColumnCount(1);
    tree->setHeaderHidden(true);
    title_ = listdialogs::dialogString(kTitleCommands);
    helpPanel_ = kHelpCommands;
    tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  } else {
    tree->setColumnCount(3);
    tree->setHeaderLabels({toQ(listdialogs::dialogString(kHeadingName)), toQ(listdialogs::dialogString(kHeadingDetail2)),
                           toQ(listdialogs::dialogString(kHeadingDetail1))});
    title_ = listdialogs::dialogString(kTitleItems);
    helpPanel_ = kHelpItems;
  }
  d_->title->setText(toQ(title_));
  d_->title->setBuddy(tree);
  tree->setAccessibleName(toQ(title_));
  if (font) setFont(*font);
  Impl* d = d_.get();
  // The tree is the context object, so the connection ends with it. The line is looked up by its
  // item pointer, and the text of column 0 is what counts, whichever column changed.
  QObject::connect(tree, &QTreeWidget::itemChanged, tree, [this, d](QTreeWidgetItem* item, int) {
    // setText() and setFlags() in addObject() raise itemChanged as well; those are no edits.
    if (d->filling) return;
    for (size_t i = 0; i < d->items.size(); ++i)
      if (d->items[i] == item) editEnded(d->objects[i].get(), fromQ(item->text(0)));
  });
  QObject::connect(tree, &QWidget::customContextMenuRequested, tree, [this, d](const QPoint& at) {
    // The position is in viewport coordinates. Where there is no line, itemAt() gives null, object
    // stays null, and popupRequested() then refuses the menu.
    QTreeWidgetItem* item = d->tree->itemAt(at);
    selectedObject* object = nullptr;
    for (size_t i = 0; i < d->items.size(); ++i)
      if (d->items[i] == item) object = d->objects[i].get();
    if (!popupRequested(object)) return;
    QMenu menu(d->tree);
    QAction* remove = menu.addAction(toQ(listdialogs::dialogString(kMenuRemove)));
    if (menu.exec(d->tree->viewport()->mapToGlobal(at)) == remove) menuCommand(kCmdRemoveLine);
  });
}

selectedContainer::~selectedContainer() = default;

// Takes ownership of object: it must come from new and be added only once. The line goes to the
// end of the list.
selectedContainer& selectedContainer::addObject(selectedObject* object, bool editable) {
  d_->filling = true;
  auto* item = new QTreeWidgetItem(d_->tree);
  item->setText(0, toQ(object->text_));
  if (!textView_) {
    item->setText(1, toQ(object->detailText2_));
    item->setText(2, toQ(object->detailText1_));
  }
  if (editable) item->setFlags(item->flags() | Qt::ItemIsEditable);
  d_->objects.emplace_back(object);
  d_->items.push_back(item);
  // Fits the columns to their contents except for the last: columns 0 and 1 of three, none of one.
  for (int c = 0; c + 1 < d_->tree->columnCount(); ++c) d_->tree->resizeColumnToContents(c);
  d_->filling = false;
  return *this;
}

// The pointers are borrowed; an entry's pointer dies when menuCommand() removes its line.
std::vector<selectedObject*> selectedContainer::objects() const {
  std::vector<selectedObject*> all;
  for (const auto& o : d_->objects) all.push_back(o.get());
  return all;
}

std::vector<IString> selectedContainer::columnHeadings() const {
  std::vector<IString> headings;
  if (textView_ || !d_->tree) return headings;
  for (int i = 0; i < d_->tree->columnCount(); ++i)
    headings.push_back(fromQ(d_->tree->headerItem()->text(i)));
  return headings;
}

bool selectedContainer::popupRequested(selectedObject* object) {
  popupObject_ = object;
  return object != nullptr;
}

// Returns true when the command id is known here, even if there was nothing to remove, and false
// only for another id.
bool selectedContainer::menuCommand(unsigned long commandId) {
  if (commandId != kCmdRemoveLine) return false;
  if (!popupObject_) return true;
  const int i = d_->indexOf(popupObject_);
  if (i < 0) return true;
  // The organizer must no longer run a removed command.
  if (doActionItem* action = popupObject_->actionItem_)
    if (dialog_ && dialog_->getCommandList()) dialog_->getCommandList()->dlt(action);
  // Deleting the item takes its line out of the tree. The object goes last, as its actionItem_ was
  // still needed above, and popupObject_ must then be cleared because it pointed to that object.
  delete d_->items[size_t(i)];
  d_->items.erase(d_->items.begin() + i);
  d_->objects.erase(d_->objects.begin() + i);
  popupObject_ = nullptr;
  refresh();
  return true;
}

// Relies on filling being false: setText() raises itemChanged, and that handler calls editEnded(),
// which stores the text. An object that is not in the list is ignored.
selectedContainer& selectedContainer::editObjectText(selectedObject* object, const IString& text) {
  const int i = d_->indexOf(object);
  if (i >= 0) d_->items[size_t(i)]->setText(0, toQ(text));  // ends like the user's edit
  return *this;
}

// Passes the new text on to the command's key as well, so that the line and its command agree;
// name_ is not touched.
void selectedContainer::editEnded(selectedObject* object, const IString& text) {
  object->text_ = text;
  if (object->actionItem_) object->actionItem_->key = text;
}
