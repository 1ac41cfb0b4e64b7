// The project window.
#include "workbench/projectdesk/projectwindow.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontainer.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imsgbus.h"
#include "platform/classlib/gui/itoolbar.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"
#include "base/toolbase.h"
#include "platform/win/cleanup.h"
#include "platform/win/paths.h"
#include "platform/win/resourcetemplates.h"
#include "workbench/projectdesk/columndialog.h"
#include "workbench/projectdesk/hostbase.h"
#include "workbench/projectdesk/serverlist.h"
#include "workbench/projectdesk/windowparts.h"
#include "workbench/itemhelpers/safefile.h"
#include "comm/hostquery/hostquery.h"
#include "comm/linkconfig/linkconfig.h"

#include "workbench/projectdesk/windowshared.h"

namespace deskwin {

QString toQ(const IString& s) { return QString::fromLocal8Bit(s.c_str()); }

const IResourceLibrary& programLibrary() {
  static IResourceLibrary library("ZOLPLMR");
  return library;
}

IString programText(unsigned long id) { return deskText(id); }

QIcon programIcon(unsigned long id) {
  static std::map<unsigned long, QIcon> cache;
  if (id == 0) return QIcon();
  if (auto it = cache.find(id); it != cache.end()) return it->second;
  QPixmap picture;
  try {
    const IResourceLibrary& library = programLibrary();
    if (library.hasResource(plat::ResourceType::Icon, id)) {
      const std::string& bytes = library.resource(plat::ResourceType::Icon, id);
      picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), uint(bytes.size()));
    }
  } catch (const IException&) {
    // Without the library or the icon the item shows its text alone.
  }
  return cache.emplace(id, picture.isNull() ? QIcon() : QIcon(picture)).first->second;
}

}  // namespace deskwin

using namespace deskwin;

namespace {

// The window's client: the tree and the details side by side above the
// command monitor, and a status line.
class ProjectClient : public IWindow {
public:
  explicit ProjectClient(IWindow* frame)
      : IWindow(
            [](QWidget* container) {
              auto* box = new QWidget(container);
              auto* layout = new QVBoxLayout(box);
              layout->setContentsMargins(2, 2, 2, 2);
              auto* vertical = new QSplitter(Qt::Vertical, box);
              vertical->setObjectName("outerSplit");
              auto* horizontal = new QSplitter(Qt::Horizontal, vertical);
              horizontal->setObjectName("innerSplit");
              auto* tree = new QTreeWidget(horizontal);
              tree->setObjectName("tree");
              // The details view under its title, which names its listings.
              auto* detailsBox = new QWidget(horizontal);
              auto* detailsLayout = new QVBoxLayout(detailsBox);
              detailsLayout->setContentsMargins(0, 0, 0, 0);
              auto* detailsTitle = new QLabel(detailsBox);
              detailsTitle->setObjectName("detailsTitle");
              auto* details = new QTreeWidget(detailsBox);
              details->setObjectName("details");
              detailsLayout->addWidget(detailsTitle);
              detailsLayout->addWidget(details);
              horizontal->setStretchFactor(1, 2);
              auto* monitorBox = new QWidget(vertical);
              auto* monitorLayout = new QVBoxLayout(monitorBox);
              monitorLayout->setContentsMargins(0, 0, 0, 0);
              auto* monitorTitle = new QLabel(monitorBox);
              monitorTitle->setObjectName("monitorTitle");
              auto* monitor = new QPlainTextEdit(monitorBox);
              monitor->setObjectName("monitor");
              monitor->setReadOnly(true);
              monitor->setLineWrapMode(QPlainTextEdit::NoWrap);
              QFont fixed("Monospace");
              fixed.setStyleHint(QFont::TypeWriter);
              monitor->setFont(fixed);
              monitorLayout->addWidget(monitorTitle);
              monitorLayout->addWidget(monitor);
              vertical->setStretchFactor(0, 3);
              vertical->setStretchFactor(1, 2);
              // The command entry bar: server, command, Run and Recall.
              auto* entry = new QWidget(box);
              auto* entryLayout = new QHBoxLayout(entry);
              entryLayout->setContentsMargins(0, 0, 0, 0);
              auto* servers = new ServerBox(entry);
              servers->setObjectName("entryServer");
              auto* commandBox = new QComboBox(entry);
              commandBox->setObjectName("entryCommand");
              commandBox->setEditable(true);
              commandBox->setInsertPolicy(QComboBox::NoInsert);
              auto* run = new QPushButton(entry);
              run->setObjectName("entryRun");
              auto* recall = new QPushButton(entry);
              recall->setObjectName("entryRecall");
              // Both boxes stand on the dialog background.
              for (QWidget* entryBox : {static_cast<QWidget*>(servers), static_cast<QWidget*>(commandBox)})
                setWidgetBackgroundColor(entryBox, IColor::systemColor(IColor::dialogBackground));
              entryLayout->addWidget(servers);
              entryLayout->addWidget(commandBox, 1);
              entryLayout->addWidget(run);
              entryLayout->addWidget(recall);
              auto* status = new QLabel(box);
              status->setObjectName("status");
              status->setFrameShape(QFrame::StyledPanel);
              layout->addWidget(vertical, 1);
              layout->addWidget(entry);
              layout->addWidget(status);
              return box;
            },
            2000, frame, frame) {}
  QWidget* widget() const { return ownWidget(); }
};

// The events of other instances: come to the front; hand the project over
// by ending at once, writing neither the project nor the settings (the
// platform still removes what the process made, its claim among them).
class InstanceEventHandler : public IHandler {
public:
  explicit InstanceEventHandler(IFrameWindow* frame) : frame_(frame) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() == kEventToFront) {
      frame_->show();
      frame_->setFocus();
      return true;
    }
    if (event.eventId() == kEventHandOver) plat::endProcess(0);
    return false;
  }

private:
  IFrameWindow* frame_;
};

// Draws the tree's items, and a dotted frame around the one whose pop-up
// menu is up.
class PopupEmphasis : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QPersistentModelIndex item;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    if (item.isValid() && index == QModelIndex(item)) drawSourceEmphasis(*painter, option.rect, option.palette);
  }
};

// The right button on a row leaves the selection to the row menu, which adds
// the row to it: the view's own press would select that row alone.
class RightPressKeepsSelection : public QObject {
public:
  explicit RightPressKeepsSelection(QTreeWidget* view) : QObject(view), view_(view) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::RightButton || !view_->itemAt(mouse->position().toPoint())) return false;
    view_->setFocus(Qt::MouseFocusReason);
    return true;
  }

private:
  QTreeWidget* view_;
};

// A menu made of the items of a menu resource, submenus and separators too.
void fillMenu(QMenu& menu, const std::vector<ProjectWindow::MenuItem>& items) {
  for (const ProjectWindow::MenuItem& m : items) {
    if (m.id == 0) {
      menu.addSeparator();
      continue;
    }
    if (!m.items.empty()) {
      QMenu* submenu = menu.addMenu(QString::fromLocal8Bit(m.text.c_str()));
      submenu->setEnabled(m.enabled);
      fillMenu(*submenu, m.items);
      continue;
    }
    QAction* action = menu.addAction(QString::fromLocal8Bit(m.text.c_str()));
    action->setData(QVariant::fromValue(qulonglong(m.id)));
    action->setEnabled(m.enabled);
  }
}

}  // namespace

std::string ProjectWindow::treePopupFramed() const {
  const auto* emphasis = w_->tree ? dynamic_cast<const PopupEmphasis*>(w_->tree->itemDelegate()) : nullptr;
  return emphasis && emphasis->item.isValid() ? emphasis->item.data().toString().toStdString() : std::string();
}

// ---------------------------------------------------------------------------

BackgroundThread::BackgroundThread() : thread_([this] { run(); }) {}

BackgroundThread::~BackgroundThread() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    ending_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void BackgroundThread::post(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    jobs_.push_back(std::move(job));
    busy_ = true;
  }
  wake_.notify_all();
}

void BackgroundThread::handOver() {
  std::lock_guard<std::mutex> hold(lock_);
  busy_ = !jobs_.empty();
}

bool BackgroundThread::waitIdle(unsigned long milliseconds) {
  std::unique_lock<std::mutex> hold(lock_);
  return wake_.wait_for(hold, std::chrono::milliseconds(milliseconds),
                        [this] { return jobs_.empty() && !running_; });
}

void BackgroundThread::run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> hold(lock_);
      wake_.wait(hold, [this] { return ending_ || !jobs_.empty(); });
      if (ending_ && jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
      running_ = true;
    }
    try {
      job();
    } catch (...) {
      // A failed operation ends; the thread stays ready for the next one.
    }
    {
      std::lock_guard<std::mutex> hold(lock_);
      busy_ = !jobs_.empty();
      running_ = false;
    }
    wake_.notify_all();
  }
}

// ---------------------------------------------------------------------------


ProjectWindow::ProjectWindow(const IString& projectDirectory, const IString& settingsDirectory)
    : ListWindow(kProjectWindowId, nullptr, nullptr, IRectangle(),
                 IFrameWindow::defaultStyle(), IString()),
      projectDirectory_(projectDirectory.isEmpty() ? settingOr("MERROWPRJDIR", ".") : projectDirectory),
      w_(std::make_unique<Widgets>()) {
  resetProjectOptions(context_.options);
  context_.settingsDirectory = settingsDirectory.isEmpty() ? actionFileSettingsDir() : settingsDirectory;
  makeWorkingFolders();
  levels_ = std::make_unique<LevelActions>(context_.settingsDirectory, [this](int rc, const IString& file, int line) {
    postDeferredMessage(static_cast<unsigned long>(rc), static_cast<unsigned long>(rc), kMessageStyleOk, file, IString(line));
  });
  auto* client = new ProjectClient(this);
  w_->client = client;
  setClient(client);
  QWidget* root = client->widget();
  try {
    setIcon(IResourceId(1, programLibrary()));
  } catch (const IException&) {
    // Without the library the frame keeps the platform's icon.
  }
  QreLogo(0, handle().asUnsigned(), kProductLevel);
  // The communication daemon runs from the start; one that cannot start is
  // started again by the first host request.
  NylInit(nullptr, 0);
  openHelp();
  w_->outerSplit = root->findChild<QSplitter*>("outerSplit");
  w_->innerSplit = root->findChild<QSplitter*>("innerSplit");
  w_->root = root;
  w_->tree = root->findChild<QTreeWidget*>("tree");
  w_->details = root->findChild<QTreeWidget*>("details");
  w_->monitor = root->findChild<QPlainTextEdit*>("monitor");
  w_->status = root->findChild<QLabel*>("status");
  w_->detailsTitle = root->findChild<QLabel*>("detailsTitle");
  w_->entryServer = root->findChild<QComboBox*>("entryServer");
  w_->entryCommand = root->findChild<QComboBox*>("entryCommand");
  w_->entryRun = root->findChild<QPushButton*>("entryRun");
  w_->entryRecall = root->findChild<QPushButton*>("entryRecall");
  root->findChild<QLabel*>("monitorTitle")->setText(toQ(programText(kTextMonitor)));
  w_->tree->setHeaderLabel(toQ(programText(kTextTreeTitle)));
  // A filter's text is shown whole; a long one scrolls the tree sideways.
  w_->tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  w_->tree->header()->setStretchLastSection(false);
  w_->details->setColumnCount(kColumnCount);
  QStringList headings;
  for (int c = 0; c < kColumnCount; ++c) headings << toQ(programText(columnHeadingId(c)));
  w_->details->setHeaderLabels(headings);
  w_->details->setRootIsDecorated(false);
  w_->details->setSelectionMode(QAbstractItemView::ExtendedSelection);
  QObject::connect(w_->tree, &QTreeWidget::currentItemChanged, w_->tree, [this](QTreeWidgetItem* item) {
    updateTreeStates();
    // An entry under the placeholder of a new filter adds a filter of its kind.
    if (item && FilterType(item->data(0, kRoleKind).toInt()) == kFilterNew) {
      static const std::pair<unsigned long, unsigned long> kEntryCommands[] = {
          {1553, deskcmd::kAddLocal},      {1554, deskcmd::kAddLibrary},    {1555, deskcmd::kAddObject},
          {1556, deskcmd::kAddMember},     {1557, deskcmd::kAddField},      {1558, deskcmd::kAddPlxProject},
          {1559, deskcmd::kAddPlxGroup},   {1560, deskcmd::kAddPlxParts}};
      const IString text = IString(itemText(item));
      for (const auto& [textId, add] : kEntryCommands)
        if (programText(textId) == text) postCommand(add);
    }
    if (!item || filters_.quiet) {
      filters_.quiet = false;
      return;
    }
    // The information area names the item; its listing follows, unless the
    // item is a filter added without listing.
    w_->status->setText(toQ(IString(itemText(item))));
    if (cursorNamesOnly_) return;
    if (!item->parent()) {
      showListing(w_->tree->indexOfTopLevelItem(item));
      return;
    }
    // A host container under a filter lists as a filter of its own.
    const FilterType kind = FilterType(item->data(0, kRoleKind).toInt());
    if (item->data(0, kRolePlaceholder).toBool() || kind == kFilterNew || guarded()) return;
    queueListingOf(FilterItem{kind, IString(item->data(0, kRoleText).toString().toLocal8Bit().toStdString())}, item);
  });
  QObject::connect(w_->tree, &QTreeWidget::itemExpanded, w_->tree, [this](QTreeWidgetItem* item) {
    expandItem(item);
    updateTreeStates();
  });
  QObject::connect(w_->tree, &QTreeWidget::itemCollapsed, w_->tree, [this](QTreeWidgetItem* item) {
    collapseItem(item);
    updateTreeStates();
  });
  // The monitor's text is drawn on the window's thread, once per burst of
  // changes.
  std::shared_ptr<std::atomic<bool>> alive = w_->alive;
  auto pending = std::make_shared<std::atomic<bool>>(false);
  QPointer<QPlainTextEdit> monitorWidget = w_->monitor;
  CommandMonitor* monitor = &monitor_;
  monitor_.setListener([alive, pending, monitorWidget, monitor] {
    if (!alive->load() || pending->exchange(true)) return;
    QMetaObject::invokeMethod(monitorWidget, [alive, pending, monitorWidget, monitor] {
      pending->store(false);
      if (!alive->load() || !monitorWidget) return;
      monitorWidget->setPlainText(QString::fromLocal8Bit(monitor->text().c_str()));
      monitorWidget->moveCursor(QTextCursor::End);
    }, Qt::QueuedConnection);
  });
  runner_.showStatus = [this](const IString& text) { showStatus(text); };
  runner_.showHighlightedStatus = [this](const IString& text, bool highlighted) {
    const QString shown = toQ(text);
    onWindowThread([this, shown, highlighted] {
      if (!w_->status) return;
      w_->status->setText(shown);
      highlightStatus(highlighted);
    });
  };
  // A command of an action that refreshes lists its row's object again.
  runner_.refreshRow = [this](projDetailsObject* row) { onWindowThread([this, row] { refreshRow(row); }); };
  // Stop can be pressed while a run goes on.
  runner_.stopEnabled = [this](bool on) { onWindowThread([this, on] { enableCommand(deskcmd::kStop, on); }); };
  runner_.endedText = programText(kTextRunEnded);
  runner_.promptText = programText(kTextPrompting);
  runner_.failedText = programText(kTextRunFailed);
  runner_.stoppedText = programText(kTextCancelled);
  runner_.addToHistory = [this](const IString& command, const IString& server) {
    onWindowThread([this, command, server] {
      history_.add(command, server);
      w_->entryCommand->clear();
      for (const std::string& entry : history_.entries()) w_->entryCommand->addItem(QString::fromStdString(entry));
      w_->entryCommand->setCurrentIndex(-1);
    });
  };
  buildMenus();
  buildEntryBar();
  w_->details->setContextMenuPolicy(Qt::CustomContextMenu);
  w_->details->viewport()->installEventFilter(new RightPressKeepsSelection(w_->details));
  QObject::connect(w_->details, &QTreeWidget::customContextMenuRequested, w_->details, [this](const QPoint& at) {
    QTreeWidgetItem* item = w_->details->itemAt(at);
    const auto items = popupItems(item ? w_->details->indexOfTopLevelItem(item) : -1);
    if (items.empty()) return;
    std::vector<MenuItem> shown;
    for (const auto& [id, text] : items) shown.push_back({id, text, popupItemEnabled(id), {}});
    QMenu menu(w_->details);
    fillMenu(menu, shown);
    if (QAction* chosen = menu.exec(w_->details->viewport()->mapToGlobal(at)))
      popupCommand(chosen->data().toULongLong());
  });
  QObject::connect(w_->details, &QTreeWidget::itemActivated, w_->details, [this] { openSelection(); });
  QObject::connect(w_->details, &QTreeWidget::itemSelectionChanged, w_->details, [this] { updateItemStates(); });
  // The cursored row names itself in the information area.
  QObject::connect(w_->details, &QTreeWidget::currentItemChanged, w_->details, [this](QTreeWidgetItem* item) {
    const int at = item ? w_->details->indexOfTopLevelItem(item) : -1;
    if (at >= 0 && size_t(at) < rows_.size()) w_->status->setText(toQ(rows_[size_t(at)]->infoText()));
  });
  w_->details->header()->setSectionsClickable(true);
  QObject::connect(w_->details->header(), &QHeaderView::sectionClicked, w_->details, [this](int logical) {
    // The clicked heading's place among the columns in the view.
    QHeaderView* header = w_->details->header();
    int position = 0;
    for (int visual = 0; visual < header->visualIndex(logical); ++visual)
      if (!header->isSectionHidden(header->logicalIndex(visual))) ++position;
    sortByColumn(position);
  });
  w_->tree->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* emphasis = new PopupEmphasis(w_->tree);
  w_->tree->setItemDelegate(emphasis);
  QObject::connect(w_->tree, &QTreeWidget::customContextMenuRequested, w_->tree, [this, emphasis](const QPoint& at) {
    QTreeWidgetItem* under = w_->tree->itemAt(at);
    std::vector<int> path;
    for (QTreeWidgetItem* up = under; up; up = up->parent())
      path.insert(path.begin(), up->parent() ? up->parent()->indexOfChild(up) : w_->tree->indexOfTopLevelItem(up));
    const std::vector<MenuItem> items = treePopupItems(path);
    if (items.empty()) return;
    QMenu menu(w_->tree);
    fillMenu(menu, items);
    // The item is framed while its menu is up; the cursor and the selection
    // stay where they are until a command is chosen.
    const QPointer<QTreeWidget> tree = w_->tree;
    if (under) emphasis->item = tree->indexFromItem(under);
    tree->viewport()->update();
    QAction* chosen = menu.exec(tree->viewport()->mapToGlobal(at));
    if (!tree) return;
    emphasis->item = QPersistentModelIndex();
    tree->viewport()->update();
    if (chosen) treePopupCommand(path, chosen->data().toULongLong());
  });
  setProjectOpen(false);
  // Until a project opens, the location column follows the switch's default.
  showContextColumn(context_.options.SHOWCONTEXT != 0);
  sizeTo(ISize(900, 600));
  restoreColumnWidths();
  readSettings();
  buildToolBar();
  instanceHandler_ = std::make_unique<InstanceEventHandler>(this);
  instanceHandler_->handleEventsFor(this);
}

void ProjectWindow::makeWorkingFolders() {
  // A first start on a fresh account finds no projects folder, in the
  // user's data; the collected-names file is temporary. A folder that
  // cannot be made is reported by the write that needs it.
  context_.collectFile = IString((temporaryFolder() / "NAMES.LST").string());
  std::error_code ignored;
  std::filesystem::create_directories(plat::toLinuxPath(projectDirectory_.str()), ignored);
}

std::optional<InstanceGuard::Holder> ProjectWindow::claimProject(const IString& path) {
  try {
    if (!IMessageBus::isRegistered(*this)) IMessageBus::registerWindow(*this);
  } catch (const IException&) {
    // Without the bus no other instance reaches this one; it still runs.
  }
  return guard_.claim(path, handle().asUnsigned());
}

void ProjectWindow::closeWindow() {
  runner_.stopRun();
  listStop_ = true;
  guard_.release();
  writeSettings();
  saveColumnWidths();
  ListWindow::closeWindow();
}

ProjectWindow::~ProjectWindow() {
  instanceHandler_->stopHandlingEventsFor(this);
  if (menuHandler_) menuHandler_->stopHandlingEventsFor(this);
  if (resizeHandler_) resizeHandler_->stopHandlingEventsFor(this);
  guard_.release();
  w_->alive->store(false);
  runner_.stopRun();
  monitor_.setListener(nullptr);
  background_.waitIdle(30000);
}

void ProjectWindow::finishJob(std::function<void()> fn) {
  background_.handOver();
  onWindowThread(std::move(fn));
}

void ProjectWindow::onWindowThread(std::function<void()> fn) {
  std::shared_ptr<std::atomic<bool>> alive = w_->alive;
  QMetaObject::invokeMethod(w_->root, [alive, fn = std::move(fn)] {
    if (alive->load()) fn();
  }, Qt::QueuedConnection);
}

void ProjectWindow::showStatus(const IString& text) {
  const QString shown = toQ(text);
  onWindowThread([this, shown] {
    if (w_->status) w_->status->setText(shown);
  });
}

int16_t ProjectWindow::openProject(const IString& path) {
  projectFile_ = IString(projectPath(path.str()));
  filters_.newItemText = programText(kTextNewParts);
  const int16_t rc = readProjectFile(filters_, context_.options, projectFile_);
  if (rc != 0)
    postDeferredMessage(static_cast<unsigned long>(rc), static_cast<unsigned long>(rc), kMessageStyleOk, projectFile_, IString(filters_.errorLine));
  runner_.localDirectory = context_.options.LOCALDIR;
  unsigned long message = 0;
  projectServer(context_.options, ServerNames::current(), context_.projectServer, message);
  w_->tree->clear();
  filters_.quiet = true;
  for (const FilterItem& item : filters_.items) w_->tree->addTopLevelItem(makeTreeItem(item.text, item.kind, ""));
  if (filters_.cursor >= 0) {
    filters_.quiet = true;
    w_->tree->setCurrentItem(w_->tree->topLevelItem(filters_.cursor));
  }
  filters_.quiet = false;
  showContextColumn(context_.options.SHOWCONTEXT != 0);
  showDateColumn(context_.options.SHOWDATE != 0);
  setProjectOpen(true);
  // A project that shows all its filters lists them as it opens; the file
  // is not written again for it.
  if (rc == 0 && context_.options.SHOW == 3) setShowMode(3, false);
  return rc;
}

void ProjectWindow::showListing(int itemIndex) {
  if (itemIndex < 0 || size_t(itemIndex) >= filters_.items.size()) return;
  const FilterItem item = filters_.items[size_t(itemIndex)];
  if (QTreeWidgetItem* shown = w_->tree->topLevelItem(itemIndex); shown != w_->tree->currentItem()) {
    filters_.quiet = true;  // the cursor follows without a second listing
    w_->tree->setCurrentItem(shown);
    filters_.quiet = false;
  }
  openListing(itemIndex, 0);
}

int ProjectWindow::openListing(int itemIndex, int force) {
  if (itemIndex < 0 || size_t(itemIndex) >= filters_.items.size()) return 0;
  if (filters_.items[size_t(itemIndex)].kind == kFilterNew) return 0;
  if (suppressShow_ && !force) return 0;
  if (guarded()) return 0;
  queueListing(itemIndex);
  return 1;
}

void ProjectWindow::queueListing(int itemIndex) {
  queueListingOf(filters_.items[size_t(itemIndex)], w_->tree->topLevelItem(itemIndex));
}

void ProjectWindow::queueListingOf(const FilterItem& item, const QTreeWidgetItem* treeItem) {
  if (context_.options.SHOW != 1 && listingIndexOf(item.text) >= 0) {
    postDeferredMessage(kMessageAlreadyListed, kMessageAlreadyListed, kMessageStyleOk, IString(item.text));
    return;
  }
  std::string text = item.text;
  if (text.empty() || text[0] != '<') text = "<LOCAL>" + text;
  std::string server = treeServerOf(text, std::string());
  if (!listingServerOf(server, item.kind)) return;
  levels_->prepareForListing(item.kind);
  const bool withDate = datesWanted();
  const bool useCache = context_.options.USECACHE != 0;
  // A host item that holds containers lists what they hold: each container
  // that holds more is listed in turn, every other one is a listing of its
  // own under this one. An item not expanded, or found empty, lists its
  // containers from the host first, so a generic container is never sent
  // as one list.
  std::vector<std::pair<std::string, bool>> children;
  if (treeItem && item.kind != kFilterLoc) {
    if (hasPlaceholder(treeItem) || (treeItem->childCount() == 0 && isExpandable(item.kind, text, {})))
      children.emplace_back(text, true);
    else
      for (int i = 0; i < treeItem->childCount(); ++i)
        children.emplace_back(itemText(treeItem->child(i)), treeItem->child(i)->childCount() > 0);
  }
  beginHostRequest(IString("<") + server + ">" + IString(text.substr(text.find('>') + 1)));
  background_.post([this, text, server, kind = item.kind, withDate, useCache, children] {
    auto out = std::make_shared<ListedRows>();
    auto listing = std::make_unique<detailsListObject>(IString(text), kind, IString(server));
    listing->extra = serverExtraText(server);
    if (children.empty()) {
      out->result = listFilter(*listing, out->rows, withDate, useCache, &listStop_, false,
                               [this] { hostRequestOpened(); });
      out->listings.push_back(std::move(listing));
    } else {
      listing->flag = 1;
      detailsListObject* parent = listing.get();
      out->listings.push_back(std::move(listing));
      std::function<void(const std::string&, bool)> visit = [&](const std::string& child, bool holdsMore) {
        if (listStop_.load()) {
          out->result.stopped = true;
          return;
        }
        if (holdsMore) {
          const TreeChildListing next = listTreeChildren(child, kind, server, useCache, &listStop_);
          if (next.rc != 0 && out->result.rc == 0) {
            out->result.rc = next.rc;
            out->result.errorText = next.errorText;
          }
          for (const TreeChild& c : next.children) visit(c.text, isExpandable(kind, c.text, {}));
          out->result.stopped = out->result.stopped || next.stopped;
          return;
        }
        auto leaf = std::make_unique<detailsListObject>(IString(child), kind, IString(server));
        leaf->extra = parent->extra;
        leaf->hasParent = 1;
        leaf->parent = parent;
        const ListingResult r = listFilter(*leaf, out->rows, withDate, useCache, &listStop_);
        out->result.count += r.count;
        out->result.stopped = out->result.stopped || r.stopped;
        if (r.rc != 0 && out->result.rc == 0) {
          out->result.rc = r.rc;
          out->result.errorText = r.errorText;
        }
        out->listings.push_back(std::move(leaf));
      };
      hostRequestOpened();
      for (const auto& [child, holdsMore] : children) visit(child, holdsMore);
    }
    // The rows go to the window's thread with their listings.
    finishJob([this, out] { showRows(std::move(*out)); });
  });
}

void ProjectWindow::addRowItem(const projDetailsObject& row, int at) {
  QStringList texts;
  for (int c = 0; c < kColumnCount; ++c) texts << toQ(columnText(row, c));
  auto* item = new QTreeWidgetItem(texts);
  showIcon(item, detailcol::kName, row.iconId);
  if (at < 0) w_->details->addTopLevelItem(item);
  else w_->details->insertTopLevelItem(at, item);
}

void ProjectWindow::showRows(ListedRows listed) {
  const IString key = listed.listings.front()->key;
  const IString host = listed.listings.front()->hostText;
  const ListingResult& result = listed.result;
  clearSortOrder();
  // The chosen filter's items replace the view's, or join them.
  if (context_.options.SHOW == 1) clearDetails();
  else if (listingIndexOf(key) >= 0) removeListing(key);
  // The first listing of a kind that needs more columns adds them.
  if (columns_.addGroupsFor(listed.listings.front()->kind, datesWanted())) applyColumnView();
  for (auto& row : listed.rows) {
    addRowItem(*row);
    rows_.push_back(std::move(row));
  }
  for (auto& listing : listed.listings) listings_.push_back(std::move(listing));
  // Columns fit their texts, but for those the user gave a width; a gap of
  // two characters keeps a column's text off the next one's (the last
  // column fills the view anyway).
  QHeaderView* header = w_->details->header();
  int lastShown = -1;
  for (int c = 0; c < kColumnCount; ++c)
    if (!header->isSectionHidden(c) && (lastShown < 0 || header->visualIndex(c) > header->visualIndex(lastShown)))
      lastShown = c;
  for (int c = 0; c < kColumnCount; ++c) {
    if (w_->details->isColumnHidden(c)) continue;
    if (size_t(c) < storedWidths_.size() && storedWidths_[size_t(c)]) continue;
    w_->details->resizeColumnToContents(c);
    if (c != lastShown)
      w_->details->setColumnWidth(c, w_->details->columnWidth(c) + 2 * w_->details->fontMetrics().averageCharWidth());
    if (size_t(c) < givenWidths_.size()) givenWidths_[size_t(c)] = w_->details->columnWidth(c);
  }
  updateItemStates();
  updateDetailsTitle();
  endHostRequest(key, result.count);
  if (result.stopped) showListingStopped();
  // A busy server is told at once; a failure's text stays in the
  // information area while the view shows no rows of it.
  if (result.rc == QRERC_BUSY)
    postDeferredMessage(kMessageServerBusy, kMessageServerBusy, kMessageStyleOk, host);
  else if (result.rc != 0 && result.count == 0 && !result.stopped)
    w_->status->setText(toQ(result.errorText));
}

bool ProjectWindow::listingServerOf(std::string& server, FilterType kind) {
  if (kind == kFilterLoc) {
    server = "LOCAL";
    return true;
  }
  unsigned long message = 0;
  if (resolveListServer(server, context_.options.USECACHE != 0, ServerNames::current(), message)) return true;
  if (message == kMessageNoServer) postDeferredMessage(kMessageNoServer, kMessageNoServer, kMessageStyleOk);
  else postDeferredMessage(kMessageUnknownServer, kMessageUnknownServer, kMessageStyleOk, IString(server));
  return false;
}

void ProjectWindow::highlightStatus(bool on) {
  w_->status->setAutoFillBackground(on);
  if (!on) {
    w_->status->setPalette(QPalette());
    return;
  }
  QPalette highlighted = w_->status->palette();
  highlighted.setColor(QPalette::Window, highlighted.color(QPalette::Highlight));
  highlighted.setColor(QPalette::WindowText, highlighted.color(QPalette::HighlightedText));
  w_->status->setPalette(highlighted);
}

void ProjectWindow::beginHostRequest(const IString& requestText, const IString& ownText) {
  listStop_ = false;
  hostRequestShown_ = true;
  // The information area stands out while the request runs.
  highlightStatus(true);
  if (!ownText.isEmpty()) w_->status->setText(toQ(ownText));
  else showUtilityStatusText(kUtilityTextListing, requestText);
  w_->status->repaint();
  enableCommand(deskcmd::kStop, false);
}

void ProjectWindow::hostRequestOpened() {
  onWindowThread([this] { enableCommand(deskcmd::kStop, true); });
}

void ProjectWindow::endHostRequest(const IString& requestText, int count) {
  highlightStatus(false);
  if (listStop_.load()) showUtilityStatusText(kUtilityTextStopped);
  else if (!requestText.isEmpty()) showUtilityStatusText(kUtilityTextListed, requestText, IString(count));
  else w_->status->setText(QString());
  enableCommand(deskcmd::kStop, false);
  listStop_ = false;
  hostRequestShown_ = false;
}

void ProjectWindow::updateDetailsTitle() {
  if (!w_->detailsTitle) return;
  if (listings_.empty()) {
    w_->detailsTitle->setText(QString());
    return;
  }
  const IString inserts[4] = {listingsTitle()};
  w_->detailsTitle->setText(toQ(withInserts(programText(kTextDetailsTitle), '&', inserts)));
}

std::string ProjectWindow::detailsTitle() const {
  return w_->detailsTitle ? w_->detailsTitle->text().toStdString() : std::string();
}

int ProjectWindow::rowIndexOf(const projDetailsObject* row) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].get() == row) return int(i);
  return -1;
}

int ProjectWindow::listingIndexOf(const IString& filterText) const {
  for (size_t i = 0; i < listings_.size(); ++i)
    if (listings_[i]->key == filterText || listings_[i]->key == "<LOCAL>" + filterText) return int(i);
  return -1;
}

void ProjectWindow::takeOutListing(const IString& key) {
  allListed_ = false;
  if (listingIndexOf(key) < 0) {
    showStatusText(kTextNotListed, key);
    return;
  }
  removeListing(key);
  // The last listing gone, the view is empty again, its added columns too.
  if (listings_.empty()) clearDetails();
  showStatusText(kTextListingRemoved, key);
}

void ProjectWindow::removeListing(const IString& filterText) {
  const int at = listingIndexOf(filterText);
  if (at < 0) return;
  const detailsListObject* listing = listings_[size_t(at)].get();
  for (size_t i = rows_.size(); i-- > 0;) {
    // Its rows, and those of the listings opened from its rows.
    if (rows_[i]->list != listing && (!rows_[i]->list || rows_[i]->list->parent != listing)) continue;
    delete w_->details->takeTopLevelItem(int(i));
    rows_.erase(rows_.begin() + long(i));
  }
  // The listing goes, and with it those opened from its rows.
  listings_.erase(std::remove_if(listings_.begin(), listings_.end(),
                                 [listing](const std::unique_ptr<detailsListObject>& l) {
                                   return l.get() == listing || l->parent == listing;
                                 }),
                  listings_.end());
  allListed_ = false;
  updateItemStates();
  updateDetailsTitle();
}

std::vector<std::string> ProjectWindow::listingKeys() const {
  std::vector<std::string> keys;
  for (const auto& listing : listings_) keys.push_back(listing->key.str());
  return keys;
}

IString ProjectWindow::listingsTitle() const {
  std::vector<const detailsListObject*> shown;
  for (const auto& listing : listings_) shown.push_back(listing.get());
  return listingTitle(shown);
}

void ProjectWindow::setShowMode(uint8_t mode, bool save) {
  if (mode < 1 || mode > 3) return;
  if (mode == 1 || (mode == 2 && context_.options.SHOW == 3)) clearDetails();
  context_.options.SHOW = mode;
  if (save) saveProject();
  if (mode != 3 || guarded() || allListed_) return;
  clearDetails();
  for (size_t i = 0; i < filters_.items.size(); ++i)
    if (filters_.items[i].kind != kFilterNew) queueListing(int(i));
  allListed_ = true;
  // After the last listing: every filter, and the rows they gave together.
  background_.post([this] {
    finishJob([this] { showUtilityStatusText(kUtilityTextListed, "*", IString(int(rows_.size()))); });
  });
}

void ProjectWindow::selectRows(const std::vector<int>& rows) {
  w_->details->clearSelection();
  for (int r : rows)
    if (QTreeWidgetItem* item = w_->details->topLevelItem(r)) item->setSelected(true);
}

ActionRunner::Request ProjectWindow::runActionOnSelection(const RunAction& action, bool confirm) {
  if (guarded()) return ActionRunner::Request::nothing;
  const std::vector<projDetailsObject*> selected = selectedRowObjects();
  auto list = std::make_shared<std::vector<RunListItem>>();
  IString busy;
  ActionRunner::Request request = runner_.requestSelection(action, selected, context_, *list, busy);
  reportRefusedRun(request, action.name, busy);
  if (request == ActionRunner::Request::queued && confirm && !confirmRunList(action, *list, false))
    request = ActionRunner::Request::nothing;
  if (request == ActionRunner::Request::queued) {
    startRun(list, action);
    // A host run keeps the window in front of the user while it goes on.
    if (action.remote) setFocus();
  }
  return request;
}

void ProjectWindow::reportRefusedRun(ActionRunner::Request request, const IString& action,
                                     const IString& busyServer) {
  // Shown once the chosen action's menu has closed, never in its place.
  if (request == ActionRunner::Request::hostBusy)
    postDeferredMessage(kMessageServerBusy, kMessageServerBusy, kMessageStyleOk, busyServer);
  else if (request == ActionRunner::Request::collectFileFailed)
    postDeferredMessage(kMessageNotWritable, kMessageNotWritable, kMessageStyleOk, context_.collectFile);
  else if (request == ActionRunner::Request::nothing)
    showStatusText(kTextNoCommand, action);
}

ActionRunner::Request ProjectWindow::runCommand(const IString& command, const IString& server) {
  if (guarded()) return ActionRunner::Request::nothing;
  const IString where = server.isEmpty() ? IString("LOCAL") : server;
  if (where != "LOCAL" && NylHostBusy(where.str().c_str()) == QRERC_BUSY) {
    postDeferredMessage(kMessageServerBusy, kMessageServerBusy, kMessageStyleOk, where);
    return ActionRunner::Request::hostBusy;
  }
  if (command.isEmpty()) return ActionRunner::Request::nothing;
  RunAction typed;
  typed.command = command;
  typed.remote = where != "LOCAL";
  auto list = std::make_shared<std::vector<RunListItem>>(1, RunListItem{command, where, nullptr});
  startRun(list, typed);
  return ActionRunner::Request::queued;
}

bool ProjectWindow::waitIdle(unsigned long milliseconds) {
  const bool idle = IApplication::current().waitUntil([this] { return !isBusy(); }, milliseconds);
  IApplication::current().dispatchEventsFor(50);
  return idle;
}

std::vector<std::string> ProjectWindow::treeTexts() const {
  std::vector<std::string> out;
  for (int i = 0; i < w_->tree->topLevelItemCount(); ++i)
    out.push_back(w_->tree->topLevelItem(i)->text(0).toStdString());
  return out;
}

// ---------------------------------------------------------------------------
// Messages and status texts

void ProjectWindow::showStatusText(unsigned long id, const IString& i1, const IString& i2,
                                   const IString& i3, const IString& i4) {
  const IString inserts[4] = {i1, i2, i3, i4};
  w_->status->setText(toQ(withInserts(programText(id), '&', inserts)));
}

void ProjectWindow::showUtilityStatusText(unsigned long id, const IString& i1, const IString& i2,
                                          const IString& i3, const IString& i4) {
  const IString inserts[4] = {i1, i2, i3, i4};
  w_->status->setText(toQ(withInserts(utilityText(id), '%', inserts)));
}

bool ProjectWindow::showMessage(unsigned long id, unsigned long helpId, unsigned long style,
                                const IString& i1, const IString& i2) {
  w_->status->setText(QString());
  return showLibraryMessage(this, "ZOL", id, helpId, style, i1, i2, 1231);
}

void ProjectWindow::postDeferredMessage(unsigned long id, unsigned long helpId, unsigned long style,
                                        const IString& i1, const IString& i2) {
  if (w_->status) w_->status->setText(QString());
  pendingMessage_[0] = id;
  pendingMessage_[1] = helpId;
  pendingMessage_[2] = style;
  pendingInserts_[0] = i1;
  pendingInserts_[1] = i2;
  postCommand(deskcmd::kShowDeferred);
}

void ProjectWindow::showDeferredMessage() {
  // A box opened while its window is shown but not yet on the screen (a
  // message of the start, before the window's first paint) stays unpainted
  // until the window is: it waits for the window, a bounded while.
  constexpr int kWaitStep = 20, kWaitSteps = 100;
  QWidget* top = w_->root->window();
  const QWindow* frame = top->windowHandle();
  if (top->isVisible() && !(frame && frame->isExposed()) && deferredWaits_ < kWaitSteps) {
    ++deferredWaits_;
    QTimer::singleShot(kWaitStep, w_->root, [this] { command(deskcmd::kShowDeferred); });
    return;
  }
  deferredWaits_ = 0;
  // One paint of the window first, so that it stands painted behind the box.
  if (top->isVisible()) top->repaint();
  showLibraryMessage(this, "Zol", pendingMessage_[0], pendingMessage_[1], pendingMessage_[2], pendingInserts_[0],
                     pendingInserts_[1], 4852);
}
