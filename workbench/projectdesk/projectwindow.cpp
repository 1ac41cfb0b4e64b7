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
#include <QPushButton>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imsgbus.h"
#include "platform/classlib/gui/itoolbar.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"
#include "base/toolbase.h"
#include "platform/win/paths.h"
#include "platform/win/resourcetemplates.h"
#include "workbench/projectdesk/columndialog.h"
#include "workbench/projectdesk/hostbase.h"
#include "workbench/projectdesk/serverlist.h"
#include "workbench/projectdesk/windowparts.h"
#include "workbench/itemhelpers/safefile.h"
#include "comm/hostquery/hostquery.h"
#include "comm/linkconfig/linkconfig.h"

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

// Members and project copies travel as plain text: without the sequence
// numbers and dates (0x400) that the transfer would otherwise read from
// their lines.
constexpr uint32_t kTransferOptions = 0x001;

// What a tree item carries beside its shown text.
constexpr int kRoleText = Qt::UserRole;
constexpr int kRoleKind = Qt::UserRole + 1;
constexpr int kRoleHost = Qt::UserRole + 2;
constexpr int kRolePlaceholder = Qt::UserRole + 3;
constexpr int kRoleSerial = Qt::UserRole + 4;
constexpr int kRoleLevel = Qt::UserRole + 5;
constexpr int kRoleIcon = Qt::UserRole + 6;

// Shows the icon `id` of the program's resource library in `column`.
void showIcon(QTreeWidgetItem* item, int column, unsigned long id) {
  item->setIcon(column, programIcon(id));
  item->setData(column, kRoleIcon, QVariant::fromValue(qulonglong(id)));
}
// The child that stands for an item's children until they are listed.
void addPlaceholder(QTreeWidgetItem* item) {
  auto* placeholder = new QTreeWidgetItem(item);
  placeholder->setData(0, kRolePlaceholder, true);
  showIcon(placeholder, 0, kindIconId(kFilterUnk));
}
// The id of the icon an item shows (0 when it shows none).
unsigned long shownIcon(const QTreeWidgetItem* item, int column) {
  return item && !item->icon(column).isNull() ? item->data(column, kRoleIcon).toULongLong() : 0;
}

// The level the product information names.
constexpr const char* kProductLevel = "V3R1M0";

// Messages of the tree's host lists.
constexpr unsigned long kMessageServerBusy = 1158;
// The new-parts tree: each item's text and the texts of its children.
constexpr unsigned long kTextHostParts = 1551, kTextPlxParts = 1552;
struct NewPartsLevel {
  unsigned long item;
  unsigned long children[4];
};
constexpr NewPartsLevel kNewPartsTree[] = {
    {1550, {1551, 1552, 1553, 0}},
    {1551, {1554, 1555, 1556, 1557}},
    {1552, {1558, 1559, 1560, 0}},
};

IString settingOr(const char* name, const char* fallback) {
  char buffer[256] = {};
  if (UtilGetEnv(name, buffer, sizeof buffer) != 0 || !buffer[0]) return IString(fallback);
  return IString(buffer);
}

// Every "&1".."&4" (or "%1".."%4") of a text by its insert; an empty
// insert leaves its marker.
IString withInserts(IString text, char marker, const IString* inserts) {
  std::string out = text.str();
  for (int i = 0; i < 4; ++i) {
    if (inserts[i].isEmpty()) continue;
    const std::string token = std::string(1, marker) + char('1' + i);
    for (size_t at = out.find(token); at != std::string::npos; at = out.find(token, at + inserts[i].length()))
      out.replace(at, token.size(), inserts[i].str());
  }
  return IString(out);
}

// The text of an item of a menu of the program's library ("~" marks
// dropped), the id when the library lacks it.
IString menuItemText(unsigned long menuId, unsigned long itemId) {
  try {
    const plat::MenuTemplate menu =
        plat::decodeMenu(programLibrary().resource(plat::ResourceType::Menu, menuId));
    for (const plat::MenuItemTemplate& item : menu.items) {
      if (item.id != itemId) continue;
      std::string text = item.text;
      text.erase(std::remove(text.begin(), text.end(), '~'), text.end());
      return IString(text);
    }
  } catch (...) {
    // Without the library the item shows its id.
  }
  return IString(int(itemId));
}

IString utilityText(unsigned long id) {
  try {
    static IResourceLibrary library("ZOLUTLRC");
    return library.loadString(id);
  } catch (const IException&) {
    return IString();
  }
}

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
              auto* details = new QTreeWidget(horizontal);
              details->setObjectName("details");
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
              auto* servers = new QComboBox(entry);
              servers->setObjectName("entryServer");
              auto* commandBox = new QComboBox(entry);
              commandBox->setObjectName("entryCommand");
              commandBox->setEditable(true);
              commandBox->setInsertPolicy(QComboBox::NoInsert);
              auto* run = new QPushButton(entry);
              run->setObjectName("entryRun");
              auto* recall = new QPushButton(entry);
              recall->setObjectName("entryRecall");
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
// (closed as a normal close closes it, never dropped unsaved).
class InstanceEventHandler : public IHandler {
public:
  explicit InstanceEventHandler(IFrameWindow* frame) : frame_(frame) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() == kEventToFront) {
      frame_->show();
      frame_->setFocus();
      return true;
    }
    if (event.eventId() == kEventHandOver) {
      frame_->close();
      return true;
    }
    return false;
  }

private:
  IFrameWindow* frame_;
};

}  // namespace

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

bool BackgroundThread::waitIdle(unsigned long milliseconds) {
  std::unique_lock<std::mutex> hold(lock_);
  return wake_.wait_for(hold, std::chrono::milliseconds(milliseconds),
                        [this] { return jobs_.empty() && !busy_.load(); });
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
    }
    try {
      job();
    } catch (...) {
      // A failed operation ends; the thread stays ready for the next one.
    }
    {
      std::lock_guard<std::mutex> hold(lock_);
      busy_ = !jobs_.empty();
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
  w_->outerSplit = root->findChild<QSplitter*>("outerSplit");
  w_->innerSplit = root->findChild<QSplitter*>("innerSplit");
  w_->root = root;
  w_->tree = root->findChild<QTreeWidget*>("tree");
  w_->details = root->findChild<QTreeWidget*>("details");
  w_->monitor = root->findChild<QPlainTextEdit*>("monitor");
  w_->status = root->findChild<QLabel*>("status");
  w_->entryServer = root->findChild<QComboBox*>("entryServer");
  w_->entryCommand = root->findChild<QComboBox*>("entryCommand");
  w_->entryRun = root->findChild<QPushButton*>("entryRun");
  w_->entryRecall = root->findChild<QPushButton*>("entryRecall");
  root->findChild<QLabel*>("monitorTitle")->setText(toQ(programText(kTextMonitor)));
  w_->tree->setHeaderLabel(toQ(programText(kTextTreeTitle)));
  w_->details->setColumnCount(kColumnCount);
  QStringList headings;
  for (int c = 0; c < kColumnCount; ++c) headings << toQ(programText(columnHeadingId(c)));
  w_->details->setHeaderLabels(headings);
  w_->details->setRootIsDecorated(false);
  w_->details->setSelectionMode(QAbstractItemView::ExtendedSelection);
  QObject::connect(w_->tree, &QTreeWidget::currentItemChanged, w_->tree, [this](QTreeWidgetItem* item) {
    if (!item || filters_.quiet) {
      filters_.quiet = false;
      return;
    }
    if (!item->parent()) {
      showListing(w_->tree->indexOfTopLevelItem(item));
      return;
    }
    // A host container under a filter lists as a filter of its own.
    const FilterType kind = FilterType(item->data(0, kRoleKind).toInt());
    if (item->data(0, kRolePlaceholder).toBool() || kind == kFilterNew || guarded()) return;
    queueListingOf(FilterItem{kind, IString(item->data(0, kRoleText).toString().toLocal8Bit().toStdString())});
  });
  QObject::connect(w_->tree, &QTreeWidget::itemExpanded, w_->tree, [this](QTreeWidgetItem* item) { expandItem(item); });
  QObject::connect(w_->tree, &QTreeWidget::itemCollapsed, w_->tree, [this](QTreeWidgetItem* item) { collapseItem(item); });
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
  QObject::connect(w_->details, &QTreeWidget::customContextMenuRequested, w_->details, [this](const QPoint& at) {
    QTreeWidgetItem* item = w_->details->itemAt(at);
    const auto items = popupItems(item ? w_->details->indexOfTopLevelItem(item) : -1);
    if (items.empty()) return;
    QMenu menu(w_->details);
    for (const auto& [id, text] : items) {
      if (id == 0) {
        menu.addSeparator();
        continue;
      }
      menu.addAction(QString::fromLocal8Bit(text.c_str()))->setData(QVariant::fromValue(qulonglong(id)));
    }
    if (QAction* chosen = menu.exec(w_->details->viewport()->mapToGlobal(at)))
      popupCommand(chosen->data().toULongLong());
  });
  QObject::connect(w_->details, &QTreeWidget::itemActivated, w_->details, [this] { openSelection(); });
  QObject::connect(w_->details, &QTreeWidget::itemSelectionChanged, w_->details, [this] { updateItemStates(); });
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
  QObject::connect(w_->tree, &QTreeWidget::customContextMenuRequested, w_->tree, [this](const QPoint& at) {
    std::vector<int> path;
    for (QTreeWidgetItem* up = w_->tree->itemAt(at); up; up = up->parent())
      path.insert(path.begin(), up->parent() ? up->parent()->indexOfChild(up) : w_->tree->indexOfTopLevelItem(up));
    const std::vector<MenuItem> items = treePopupItems(path);
    if (items.empty()) return;
    QMenu menu(w_->tree);
    for (const MenuItem& m : items) {
      QAction* action = menu.addAction(QString::fromLocal8Bit(m.text.c_str()));
      action->setData(QVariant::fromValue(qulonglong(m.id)));
      action->setEnabled(m.enabled);
    }
    if (QAction* chosen = menu.exec(w_->tree->viewport()->mapToGlobal(at)))
      treePopupCommand(path, chosen->data().toULongLong());
  });
  setProjectOpen(false);
  showShownColumns();
  sizeTo(ISize(900, 600));
  restoreColumnWidths();
  readSettings();
  buildToolBar();
  instanceHandler_ = std::make_unique<InstanceEventHandler>(this);
  instanceHandler_->handleEventsFor(this);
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
  if (resizeHandler_) resizeHandler_->stopHandlingEventsFor(this);
  guard_.release();
  w_->alive->store(false);
  runner_.stopRun();
  monitor_.setListener(nullptr);
  background_.waitIdle(30000);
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
  if (item.kind == kFilterNew) return;
  if (guarded()) return;
  queueListing(itemIndex);
}

void ProjectWindow::queueListing(int itemIndex) { queueListingOf(filters_.items[size_t(itemIndex)]); }

void ProjectWindow::queueListingOf(const FilterItem& item) {
  const int itemIndex = -1;
  if (context_.options.SHOW != 1 && listingIndexOf(item.text) >= 0) {
    showStatusText(kTextAlreadyListed, item.text);
    return;
  }
  levels_->prepareForListing(item.kind);
  listStop_ = false;
  std::string text = item.text;
  std::string server = "LOCAL";
  if (!text.empty() && text[0] == '<') server = text.substr(1, text.find('>') - 1);
  else text = "<LOCAL>" + text;
  // A change-management item names its server before "/PLX".
  if (server.find("/PLX") != std::string::npos) server = server.substr(0, server.find('/'));
  const bool withDate = datesWanted();
  const bool useCache = context_.options.USECACHE != 0;
  showStatus(IString("<") + server + ">" + IString(text.substr(text.find('>') + 1)));
  background_.post([this, itemIndex, text, server, kind = item.kind, withDate, useCache] {
    auto listing = std::make_unique<detailsListObject>(IString(text), kind, IString(server));
    listing->extra = serverExtraText(server);
    std::vector<std::unique_ptr<projDetailsObject>> rows;
    ListingResult result = listFilter(*listing, rows, withDate, useCache, &listStop_);
    // The rows go to the window's thread with their listing.
    auto shared = std::make_shared<std::tuple<std::vector<std::unique_ptr<projDetailsObject>>,
                                              std::unique_ptr<detailsListObject>, ListingResult>>(
        std::move(rows), std::move(listing), std::move(result));
    onWindowThread([this, itemIndex, shared] {
      showRows(itemIndex, std::move(std::get<0>(*shared)), std::move(std::get<1>(*shared)),
               std::move(std::get<2>(*shared)));
    });
  });
}

void ProjectWindow::addRowItem(const projDetailsObject& row) {
  QStringList texts;
  for (int c = 0; c < kColumnCount; ++c) texts << toQ(columnText(row, c));
  auto* item = new QTreeWidgetItem(texts);
  showIcon(item, detailcol::kName, row.iconId);
  w_->details->addTopLevelItem(item);
}

void ProjectWindow::showRows(int, std::vector<std::unique_ptr<projDetailsObject>> rows,
                             std::unique_ptr<detailsListObject> listing, ListingResult result) {
  // The chosen filter's items replace the view's, or join them.
  if (context_.options.SHOW == 1) clearDetails();
  else if (listingIndexOf(listing->key) >= 0) removeListing(listing->key);
  // The first listing of a kind that needs more columns adds them.
  if (columns_.addGroupsFor(listing->kind, datesWanted())) applyColumnView();
  for (auto& row : rows) {
    addRowItem(*row);
    rows_.push_back(std::move(row));
  }
  listings_.push_back(std::move(listing));
  // Columns fit their texts, but for those the user gave a width.
  for (int c = 0; c < kColumnCount; ++c) {
    if (w_->details->isColumnHidden(c)) continue;
    if (size_t(c) < storedWidths_.size() && storedWidths_[size_t(c)]) continue;
    w_->details->resizeColumnToContents(c);
    if (size_t(c) < givenWidths_.size()) givenWidths_[size_t(c)] = w_->details->columnWidth(c);
  }
  updateItemStates();
  if (result.rc != 0) w_->status->setText(toQ(result.errorText));
  else w_->status->setText(toQ(listingsTitle() + "  (" + IString(int(rows_.size())) + ")"));
}

int ProjectWindow::listingIndexOf(const IString& filterText) const {
  for (size_t i = 0; i < listings_.size(); ++i)
    if (listings_[i]->key == filterText || listings_[i]->key == "<LOCAL>" + filterText) return int(i);
  return -1;
}

void ProjectWindow::removeListing(const IString& filterText) {
  const int at = listingIndexOf(filterText);
  if (at < 0) return;
  const detailsListObject* listing = listings_[size_t(at)].get();
  for (size_t i = rows_.size(); i-- > 0;) {
    if (rows_[i]->list != listing) continue;
    delete w_->details->takeTopLevelItem(int(i));
    rows_.erase(rows_.begin() + long(i));
  }
  listings_.erase(listings_.begin() + at);
  allListed_ = false;
  updateItemStates();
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
}

void ProjectWindow::selectRows(const std::vector<int>& rows) {
  w_->details->clearSelection();
  for (int r : rows)
    if (QTreeWidgetItem* item = w_->details->topLevelItem(r)) item->setSelected(true);
}

ActionRunner::Request ProjectWindow::runActionOnSelection(const RunAction& action, bool confirm) {
  if (isBusy()) {
    IApplication::beep();
    return ActionRunner::Request::nothing;
  }
  const std::vector<projDetailsObject*> selected = selectedRowObjects();
  auto list = std::make_shared<std::vector<RunListItem>>();
  IString busy;
  ActionRunner::Request request = runner_.requestSelection(action, selected, context_, *list, busy);
  if (request == ActionRunner::Request::queued && confirm && !confirmRunList(action, *list, false))
    request = ActionRunner::Request::nothing;
  if (request == ActionRunner::Request::queued)
    background_.post([this, list, action] { runner_.runActionList(*list, action); });
  return request;
}

ActionRunner::Request ProjectWindow::runCommand(const IString& command, const IString& server) {
  if (isBusy()) {
    IApplication::beep();
    return ActionRunner::Request::nothing;
  }
  const IString where = server.isEmpty() ? IString("LOCAL") : server;
  if (command.isEmpty()) return ActionRunner::Request::nothing;
  RunAction typed;
  typed.command = command;
  typed.remote = where != "LOCAL";
  auto list = std::make_shared<std::vector<RunListItem>>(1, RunListItem{command, where, nullptr});
  background_.post([this, list, typed] { runner_.runActionList(*list, typed); });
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
// The tree's host containers

QTreeWidgetItem* ProjectWindow::makeTreeItem(const IString& text, FilterType kind, const std::string& host) {
  auto* item = new QTreeWidgetItem({toQ(text)});
  item->setData(0, kRoleText, toQ(text));
  item->setData(0, kRoleKind, int(kind));
  item->setData(0, kRoleHost, QString::fromStdString(host));
  item->setData(0, kRoleSerial, QVariant::fromValue(++treeSerial_));
  showIcon(item, 0, kind == kFilterNew ? newItemIconId(text, programText) : kindIconId(kind));
  std::vector<std::string> expandable = {programText(kTextNewParts).str(), programText(kTextHostParts).str(),
                                         programText(kTextPlxParts).str()};
  if (isExpandable(kind, text.str(), expandable)) {
    addPlaceholder(item);
  }
  return item;
}

namespace {
bool hasPlaceholder(const QTreeWidgetItem* item) {
  return item->childCount() == 1 && item->child(0)->data(0, kRolePlaceholder).toBool();
}
std::string itemText(const QTreeWidgetItem* item) { return item->data(0, kRoleText).toString().toLocal8Bit().toStdString(); }
}  // namespace

void ProjectWindow::fillNewParts(QTreeWidgetItem* item) {
  const std::string text = itemText(item);
  const bool changeManaged = ccGetCMTSetting() == 'A';
  for (const NewPartsLevel& level : kNewPartsTree) {
    if (programText(level.item).str() != text) continue;
    std::vector<QTreeWidgetItem*> children;
    for (unsigned long id : level.children) {
      if (id == 0 || ((id == kTextPlxParts || level.item == kTextPlxParts) && !changeManaged)) continue;
      const IString childText = programText(id);
      if (childText.isEmpty()) continue;
      children.push_back(makeTreeItem(childText, kFilterNew, ""));
    }
    if (children.empty()) return;
    qDeleteAll(item->takeChildren());
    for (QTreeWidgetItem* child : children) item->addChild(child);
    return;
  }
}

void ProjectWindow::expandItem(QTreeWidgetItem* item) {
  if (!item || !hasPlaceholder(item)) return;
  const FilterType kind = FilterType(item->data(0, kRoleKind).toInt());
  if (kind == kFilterNew) {
    fillNewParts(item);
    return;
  }
  const std::string text = itemText(item);
  const bool useCache = context_.options.USECACHE != 0;
  std::string server = "LOCAL";
  if (kind != kFilterLoc) {
    server = treeServerOf(text, item->data(0, kRoleHost).toString().toStdString());
    const ServerNames servers = ServerNames::current();
    if (server.empty()) server = servers.defaultServer;
    if (server.empty() || (server != "LOCAL" && !servers.contains(server))) {
      if (!useCache) {
        item->setExpanded(false);
        if (server.empty()) postDeferredMessage(kMessageNoServer, kMessageNoServer, kMessageStyleOk);
        else postDeferredMessage(kMessageUnknownServer, kMessageUnknownServer, kMessageStyleOk, server);
        return;
      }
      if (server.empty()) server = kFallbackServer;
    }
  }
  if (isBusy()) {
    IApplication::beep();
    item->setExpanded(false);
    return;
  }
  listStop_ = false;
  const unsigned long long serial = item->data(0, kRoleSerial).toULongLong();
  showStatus(IString("<") + server + ">" + IString(listCallOf(treePathOf(text), kind, useCache).listText));
  background_.post([this, serial, text, kind, server, useCache] {
    auto listing = std::make_shared<TreeChildListing>(listTreeChildren(text, kind, server, useCache, &listStop_));
    onWindowThread([this, serial, listing, server] { fillTreeItem(serial, *listing, server); });
  });
}

void ProjectWindow::fillTreeItem(unsigned long long serial, const TreeChildListing& listing, const std::string& server) {
  // The item may have gone while its children were listed.
  QTreeWidgetItem* item = nullptr;
  std::vector<QTreeWidgetItem*> pending;
  for (int i = 0; i < w_->tree->topLevelItemCount(); ++i) pending.push_back(w_->tree->topLevelItem(i));
  while (!pending.empty() && !item) {
    QTreeWidgetItem* next = pending.back();
    pending.pop_back();
    if (next->data(0, kRoleSerial).toULongLong() == serial) item = next;
    for (int i = 0; i < next->childCount(); ++i) pending.push_back(next->child(i));
  }
  if (!item || !hasPlaceholder(item)) return;
  const FilterType kind = FilterType(item->data(0, kRoleKind).toInt());
  if (listing.rc == QRERC_BUSY) postDeferredMessage(kMessageServerBusy, kMessageServerBusy, kMessageStyleOk, server);
  else if (listing.unknownServer) postDeferredMessage(kMessageUnknownServer, kMessageUnknownServer, kMessageStyleOk, server);
  if (listing.children.empty()) {
    if (!listing.errorText.empty()) w_->status->setText(toQ(IString(listing.errorText)));
    item->setExpanded(false);
    // A container the host answered as empty has nothing to expand; after a
    // failure or a stop the next expansion tries again.
    if (listing.rc == 0 && !listing.stopped) qDeleteAll(item->takeChildren());
    return;
  }
  filters_.quiet = true;
  qDeleteAll(item->takeChildren());
  for (const TreeChild& child : listing.children) {
    QTreeWidgetItem* added = makeTreeItem(IString(child.text), kind, kind == kFilterLoc ? std::string() : server);
    if (!child.levelText.empty()) added->setData(0, kRoleLevel, QString::fromStdString(child.levelText));
    item->addChild(added);
  }
  filters_.quiet = false;
  w_->status->setText(toQ(IString(listing.requestText) + "  (" + IString(int(listing.children.size())) + ")"));
}

void ProjectWindow::collapseItem(QTreeWidgetItem* item) {
  // A collapsed host container forgets its children: the next expansion
  // lists them again.
  if (!item || hasPlaceholder(item) || item->childCount() == 0) return;
  if (FilterType(item->data(0, kRoleKind).toInt()) == kFilterNew) return;
  QTreeWidgetItem* current = w_->tree->currentItem();
  for (QTreeWidgetItem* up = current; up; up = up->parent())
    if (up->parent() == item) {
      filters_.quiet = true;
      w_->tree->setCurrentItem(item);
      filters_.quiet = false;
      break;
    }
  qDeleteAll(item->takeChildren());
  addPlaceholder(item);
}

QTreeWidgetItem* ProjectWindow::treeItemAt(const std::vector<int>& path) const {
  if (path.empty()) return nullptr;
  QTreeWidgetItem* item = w_->tree->topLevelItem(path[0]);
  for (size_t i = 1; item && i < path.size(); ++i) item = item->child(path[i]);
  return item;
}

bool ProjectWindow::expandTreeItem(const std::vector<int>& path) {
  QTreeWidgetItem* item = treeItemAt(path);
  if (!item || !hasPlaceholder(item)) return false;
  item->setExpanded(true);
  return true;
}

void ProjectWindow::collapseTreeItem(const std::vector<int>& path) {
  if (QTreeWidgetItem* item = treeItemAt(path)) item->setExpanded(false);
}

std::vector<std::string> ProjectWindow::treeChildTexts(const std::vector<int>& path) const {
  std::vector<std::string> out;
  if (QTreeWidgetItem* item = treeItemAt(path))
    for (int i = 0; i < item->childCount(); ++i)
      if (!item->child(i)->data(0, kRolePlaceholder).toBool()) out.push_back(item->child(i)->text(0).toStdString());
  return out;
}

void ProjectWindow::chooseTreeItem(const std::vector<int>& path) {
  if (QTreeWidgetItem* item = treeItemAt(path)) w_->tree->setCurrentItem(item);
}

std::vector<int> ProjectWindow::shownColumnList() const {
  std::vector<int> shown = ColumnSettings::columnsOf(ColumnSettings().showing());
  // The name stays first whatever the list says.
  shown.erase(std::remove(shown.begin(), shown.end(), int(detailcol::kName)), shown.end());
  shown.insert(shown.begin(), detailcol::kName);
  return shown;
}

bool ProjectWindow::datesWanted() const {
  const std::vector<int> shown = shownColumnList();
  return context_.options.SHOWDATE != 0 &&
         std::find(shown.begin(), shown.end(), int(detailcol::kDate)) != shown.end();
}

void ProjectWindow::applyColumnView() {
  QHeaderView* header = w_->details->header();
  const std::vector<int> shown = shownColumnList();
  const std::vector<int> order = columns_.viewOrder(shown);
  for (int c = 0; c < kColumnCount; ++c)
    header->setSectionHidden(c, std::find(order.begin(), order.end(), c) == order.end());
  // Each column goes right after the column in the view that the shown list
  // puts before it.
  for (int c : order) {
    const int before = columns_.columnBefore(c, shown);
    const int from = header->visualIndex(c);
    const int to = before < 0 ? 0 : header->visualIndex(before) + 1;
    if (from != to) header->moveSection(from, from < to ? to - 1 : to);
  }
}

void ProjectWindow::showShownColumns() {
  // The location and date columns follow the project's switches; the
  // groups stay as the listings left them.
  columns_.setContext(context_.options.SHOWCONTEXT != 0);
  columns_.setDate(datesWanted() && columns_.dateOn());
  applyColumnView();
}

void ProjectWindow::showContextColumn(bool on) {
  columns_.setContext(on);
  applyColumnView();
}

void ProjectWindow::showDateColumn(bool on) {
  // Rows listed without their dates show the column once they are listed
  // again.
  columns_.setDate(on && datesWanted());
  applyColumnView();
}

std::vector<std::string> ProjectWindow::shownColumnHeadings() const {
  std::vector<std::string> out;
  QHeaderView* header = w_->details->header();
  for (int visual = 0; visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    if (!header->isSectionHidden(logical)) out.push_back(w_->details->headerItem()->text(logical).toStdString());
  }
  return out;
}

std::vector<std::vector<std::string>> ProjectWindow::detailRows() const {
  std::vector<std::vector<std::string>> out;
  for (int i = 0; i < w_->details->topLevelItemCount(); ++i) {
    std::vector<std::string> row;
    for (int c : {detailcol::kName, detailcol::kType, detailcol::kDescription, detailcol::kDate})
      row.push_back(w_->details->topLevelItem(i)->text(c).toStdString());
    out.push_back(row);
  }
  return out;
}

unsigned long ProjectWindow::treeIconId(const std::vector<int>& path) const {
  return shownIcon(treeItemAt(path), 0);
}

std::vector<unsigned long> ProjectWindow::rowIconIds() const {
  std::vector<unsigned long> out;
  for (int i = 0; i < w_->details->topLevelItemCount(); ++i)
    out.push_back(shownIcon(w_->details->topLevelItem(i), detailcol::kName));
  return out;
}

std::vector<std::vector<std::string>> ProjectWindow::viewRows() const {
  std::vector<std::vector<std::string>> out;
  QHeaderView* header = w_->details->header();
  for (int i = 0; i < w_->details->topLevelItemCount(); ++i) {
    std::vector<std::string> row;
    for (int visual = 0; visual < header->count(); ++visual) {
      const int logical = header->logicalIndex(visual);
      if (!header->isSectionHidden(logical)) row.push_back(w_->details->topLevelItem(i)->text(logical).toStdString());
    }
    out.push_back(row);
  }
  return out;
}

std::string ProjectWindow::monitorText() const { return w_->monitor->toPlainText().toStdString(); }

std::string ProjectWindow::statusText() const { return w_->status->text().toStdString(); }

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

namespace {
constexpr unsigned long kMessageStyleBits = 0x200029;
constexpr unsigned char kAnswerYes = 6;

bool showLibraryMessage(IWindow* owner, unsigned long id, unsigned long helpId, unsigned long style,
                        const IString& i1, const IString& i2, unsigned long line) {
  MsgInfo message(MsgInfo::resourceLibrary, "ZOLUTLRC", "ZOL", id, 0, "zolplm", line,
                  style | kMessageStyleBits, i1, i2);
  message.show(owner, "ZOLUTLRC.IDM", helpId ? helpId : id, "ZOLERROR.LOG");
  return (style & kMessageStyleYesNo) && message.response() == kAnswerYes;
}
}  // namespace

bool ProjectWindow::showMessage(unsigned long id, unsigned long helpId, unsigned long style,
                                const IString& i1, const IString& i2) {
  w_->status->setText(QString());
  return showLibraryMessage(this, id, helpId, style, i1, i2, 1231);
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

// ---------------------------------------------------------------------------
// Menus, project state and the command dispatcher

class ProjectCommandHandler : public ICommandHandler {
public:
  explicit ProjectCommandHandler(ProjectWindow* window) : window_(window) {}

protected:
  bool command(ICommandEvent& event) override { return window_->command(event.commandId()); }

private:
  ProjectWindow* window_;
};

IMenu& ProjectWindow::menu() { return *menuBar_; }

void ProjectWindow::buildMenus() {
  try {
    menuBar_ = std::make_unique<IMenuBar>(IResourceId(kProjectMenu, programLibrary()), this);
  } catch (const IException&) {
    menuBar_ = std::make_unique<IMenuBar>(this);  // without the library: an empty bar
  }
  // The part list filter is not offered; the change-managed filters only
  // where change management is on.
  std::vector<unsigned long> unused = {deskcmd::kAddPartList};
  if (ccGetCMTSetting() != 'A') unused.insert(unused.end(), {deskcmd::kAddPlxProject, deskcmd::kAddPlxGroup, deskcmd::kAddPlxParts});
  for (unsigned long id : unused)
    if (menuBar_->containsItem(id)) menuBar_->deleteItem(id);
  commandHandler_ = std::make_unique<ProjectCommandHandler>(this);
  commandHandler_->handleEventsFor(this);
}

void ProjectWindow::postCommand(unsigned long id) {
  onWindowThread([this, id] { command(id); });
}

IString ProjectWindow::projectFileName() const {
  const std::string name = projectFile_.str();
  return IString(name.find('.') == std::string::npos ? name + ".WPJ" : name);
}

IString ProjectWindow::projectName() const {
  return IString(std::filesystem::path(projectFile_.str()).stem().string());
}

void ProjectWindow::setProjectOpen(bool open) {
  projectOpen_ = open;
  if (open) {
    setText(projectName() + " - " + programText(kTextTitle));
  } else {
    setText(programText(kTextNoProject) + " - " + programText(kTextTitle));
    projectFile_ = IString();
  }
  IMenu& bar = menu();
  auto enable = [&bar](unsigned long id, bool on) {
    if (bar.containsItem(id)) bar.enableItem(id, on);
  };
  for (unsigned long id : {1009ul, 1006ul, 1010ul, 1011ul, 1012ul, 1061ul, 1015ul, 1016ul, 1019ul})
    enable(id, open);
  for (unsigned long id = 1302; id <= 1318; ++id) enable(id, open);
  for (unsigned long id : {1017ul, 1020ul, 1021ul, 1022ul, 1023ul, 1024ul, 1031ul}) enable(id, false);
  fillProjectActions(open);
}

void ProjectWindow::fillProjectActions(bool fill) {
  IMenu& bar = menu();
  if (!bar.containsItem(deskcmd::kProjectActions)) return;
  if (!projectActionTable_.empty()) {
    for (size_t i = 0; i < projectActionTable_.size(); ++i)
      if (bar.containsItem(i + 2)) bar.deleteItem(i + 2);
    projectActionTable_.clear();
  }
  const bool none = !fill || levels_->projectActions().empty();
  if (none) {
    if (!bar.containsItem(deskcmd::kNoProjectAction)) bar.addText(deskcmd::kNoProjectAction, " ", deskcmd::kProjectActions);
    bar.enableItem(deskcmd::kProjectActions, fill);
    return;
  }
  if (bar.containsItem(deskcmd::kNoProjectAction)) bar.deleteItem(deskcmd::kNoProjectAction);
  bar.enableItem(deskcmd::kProjectActions, true);
  projectActionTable_ = levels_->projectActions();
  for (size_t i = 0; i < projectActionTable_.size(); ++i)
    bar.addText(i + 2, projectActionTable_[i]->getName(), deskcmd::kProjectActions);
}

std::vector<std::pair<unsigned long, std::string>> ProjectWindow::projectActionItems() const {
  std::vector<std::pair<unsigned long, std::string>> items;
  for (size_t i = 0; i < projectActionTable_.size(); ++i)
    items.emplace_back(i + 2, projectActionTable_[i]->getName().str());
  return items;
}

void ProjectWindow::updateItemStates() {
  const bool selected = !selectedRows().empty();
  const bool rows = !rows_.empty();
  IMenu& bar = menu();
  auto enable = [&bar](unsigned long id, bool on) {
    if (bar.containsItem(id)) bar.enableItem(id, on);
  };
  enable(deskcmd::kCopyRows, selected);
  enable(deskcmd::kFind, rows);
  enable(deskcmd::kFindNext, rows && !findText_.isEmpty());
  for (unsigned long id : {deskcmd::kClearList, deskcmd::kSelectAll, deskcmd::kInvert, deskcmd::kRefreshAll})
    enable(id, rows);
}

bool ProjectWindow::guarded() {
  if (!isBusy()) return false;
  IApplication::beep();
  return true;
}

void ProjectWindow::startProgram(const char* program, const IString& arguments) {
  // Started and left alone: the organizer neither waits for nor checks it.
  if (programStarter_) programStarter_(program, arguments.str());
  else UtilStartProcess(IString(program), arguments);
}

namespace {
// A host name as part of a workstation file name: what is not a name
// character becomes "_".
std::string fileNamePart(const std::string& name) {
  std::string out = IString::strip(IString(name));
  for (char& c : out)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '$' && c != '#' && c != '@' && c != '_') c = '_';
  return out;
}
// A start line word as the editor reads it: in double quotes when it holds
// a blank or a quote, quotes doubled.
std::string startLineWord(const std::string& word) {
  if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos) return word;
  std::string out = "\"";
  for (char c : word) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}
}  // namespace

int ProjectWindow::editSelection() {
  if (guarded()) return 0;
  int opened = 0;
  std::filesystem::path temp = plat::toLinuxPath(settingOr("MERROWTMPDIR", "").str());
  std::error_code ec;
  if (temp.empty() || !std::filesystem::is_directory(temp, ec)) temp = std::filesystem::temp_directory_path(ec);
  for (projDetailsObject* row : selectedRowObjects()) {
    if (row->kind() != kFilterMbr) continue;
    const std::string server = row->hostName.str();
    const std::string member = row->qualifiedName().str();
    const size_t slash = member.find('/');
    const std::string library = member.substr(0, slash);
    const std::string name = IString::strip(row->displayName()).str();
    std::string type = IString::strip(row->type).str();
    std::string extension = type.empty() ? "MBR" : type;
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The working copy: one file per server and member, replaced by each open.
    const std::filesystem::path copy =
        temp / (fileNamePart(server) + "_" + fileNamePart(member.substr(0, member.find('('))) + "_" +
                fileNamePart(name) + "." + fileNamePart(extension));
    std::string local = copy.string();
    char stamp[16] = {};
    const int16_t rc = NylGetFile(server.c_str(), member.c_str(), local.data(), kTransferOptions, stamp);
    if (rc != 0) {
      char message[251] = {};
      QreRcText(rc, message, sizeof message);
      std::string text = message;
      if (const size_t mark = text.find("%1"); mark != std::string::npos) text.replace(mark, 2, member);
      w_->status->setText(toQ(IString(text)));
      continue;
    }
    std::string arguments = (type.empty() ? std::string() : "/ST " + startLineWord(type) + " ") + startLineWord(copy.string());
    // The events file a compile of the member wrote on the host comes
    // beside the working copy, so that the editor needs no host of its own.
    const std::string events = library + "/EVFEVENT(" + name + ")";
    std::filesystem::path eventsCopy = copy;
    eventsCopy.replace_extension(".evt");
    std::string eventsLocal = eventsCopy.string();
    std::filesystem::remove(eventsCopy, ec);
    if (slash != std::string::npos &&
        NylGetFile(server.c_str(), events.c_str(), eventsLocal.data(), kTransferOptions, stamp) == 0)
      arguments += " /C LIST SHOWERR " + startLineWord(eventsLocal) + " LOCAL";
    startProgram("MERROWEDIT", IString(arguments));
    ++opened;
  }
  return opened;
}

// Refuses a filter text that another item has, or that cannot be listed;
// the dialog then stays open with the error shown.
class DeskFilterCheckHandler : public ProjDialogHandler {
public:
  DeskFilterCheckHandler(ProjectWindow* window, int except) : window_(window), except_(except) {}
  bool processOK(PLMDialogBase* dialog) override {
    const FilterCheck check = window_->checkFilter(except_, dialog->filter());
    auto* control = dynamic_cast<IControl*>(dialog->focusControl());
    if (check.outcome == FilterCheck::duplicate) {
      dialog->errorMessage(control, kMessageFilterExists, kMessageStyleOk, check.shown, IString());
      return false;
    }
    if (check.outcome == FilterCheck::refused) {
      const IString inserts[4] = {check.shown};
      dialog->errorMessage(control, withInserts(programText(kTextFilterNotListable), '&', inserts),
                           kMessageStyleOk);
      return false;
    }
    return true;
  }

private:
  ProjectWindow* window_;
  int except_;
};

bool ProjectWindow::command(unsigned long id) {
  using namespace deskcmd;
  // Tool bar buttons repeat menu commands.
  static const std::pair<unsigned long, unsigned long> kButtons[] = {
      {1082, kNew}, {1083, kOpen}, {1084, kCopyRows}, {1085, kFind}, {1086, kFindNext}, {1087, kExpandItem},
      {1088, kCollapseItem}, {1089, kListFont}, {kHelpUsingButton, kHelpUsing}};
  for (const auto& [button, item] : kButtons)
    if (id == button) id = item;
  // The project actions of submenu 1061.
  if (id >= 2 && id <= 40) {
    if (id - 2 >= projectActionTable_.size()) return false;
    chosenAction_ = projectActionTable_[id - 2];
    postCommand(kRunProjectAction);
    return true;
  }
  switch (id) {
    case kNew:
    case kOpen:
    case kSaveAs: {
      if (guarded()) return true;
      w_->status->setText(" ");
      if (id == kSaveAs && !projectOpen_) return true;
      openNewDialog dialog(this, dialogFont(), id == kNew, id == kSaveAs, projectDirectory_, projectName());
      dialog.showModally();
      if (!dialog.pressedOK()) return true;
      if (id == kNew) {
        if (newProject(dialog.getName())) postCommand(kOptions);
      } else if (id == kOpen) {
        openProjectNamed(dialog.getName());
      } else {
        saveProjectAs(dialog.getName());
      }
      return true;
    }
    case kReload:
      if (!guarded() && projectOpen_) reloadProject();
      return true;
    case kImport:
    case kExport: {
      if (id == kImport && guarded()) return true;
      if (id == kExport && !projectOpen_) {
        menu().disableItem(kExport);
        return true;
      }
      w_->status->setText(" ");
      IFileTarsinDialog::Settings settings;
      settings.listMembers("WPJ", 0).startName("*.WPJ").titleText(id == kImport ? 1207 : 1208, programLibrary());
      IFileTarsinDialog dialog(this, &settings, IFileTarsinDialog::DialogStyle(), nullptr);
      dialog.showModally();
      if (!dialog.pressedOK()) {
        showStatusText(kTextCancelled);
        return true;
      }
      if (id == kImport) importProject(dialog.selection(0));
      else exportProject(dialog.selection(0), programText(1209));
      return true;
    }
    case kClose:
      if (!guarded() && projectOpen_) closeProject();
      return true;
    case kDelete:
      if (!guarded() && projectOpen_) deleteProject();
      return true;
    case kOptions: {
      if (guarded() || !projectOpen_) return true;
      const ProjectOptions before = context_.options;
      OptionsDialog dialog(this, dialogFont(), &context_.options, nullptr, nullptr);
      dialog.showModally();
      if (!dialog.pressedOK()) return true;
      if (context_.options.LOCALDIR != before.LOCALDIR) {
        context_.options.LOCALDIR = expandEnvironment(context_.options.LOCALDIR);
        runner_.localDirectory = context_.options.LOCALDIR;
      }
      unsigned long message = 0;
      projectServer(context_.options, ServerNames::current(), context_.projectServer, message);
      if (context_.options.SHOW != before.SHOW) {
        const uint8_t mode = context_.options.SHOW;
        context_.options.SHOW = before.SHOW;
        setShowMode(mode, false);
      }
      if (context_.options.SHOWCONTEXT != before.SHOWCONTEXT) showContextColumn(context_.options.SHOWCONTEXT != 0);
      if (context_.options.SHOWDATE != before.SHOWDATE) showDateColumn(context_.options.SHOWDATE != 0);
      saveProject();
      return true;
    }
    case kExit:
      // The settings are written as the frame closes.
      close();
      return true;
    case kDialogFont:
    case kListFont:
    case kMonitorFont: {
      IFont font = id == kDialogFont ? (dialogFont_ ? *dialogFont_ : IFont()) : id == kListFont ? listFont_ : monitorFont();
      if (!chooseFont(font, id)) return true;
      if (id == kDialogFont) setDialogFont(font);
      else if (id == kListFont) setListFont(font);
      else setMonitorFont(font);
      return true;
    }
    case kToolBarShown: {
      const bool shown = menu().containsItem(id) && menu().isItemChecked(id);
      toolBar_->show(!shown);
      if (menu().containsItem(id)) menu().checkItem(id, !shown);
      return true;
    }
    case kFlyOver: {
      const bool on = menu().containsItem(id) && menu().isItemChecked(id);
      if (on) flyOver_->stopHandlingEventsFor(toolBar_.get());
      else flyOver_->handleEventsFor(toolBar_.get());
      if (menu().containsItem(id)) menu().checkItem(id, !on);
      return true;
    }
    case kViewPictureText:
    case kViewPicture:
    case kViewText:
      setButtonView(id);
      return true;
    case kHelpUsing:
      showHelpPanel(19001);
      return true;
    case kHelpKeys:
      showHelpPanel(19706);
      return true;
    case kClearSuppress:
      filters_.quiet = false;
      return true;
    case kHostCommandForDialog:
      runHostCommandForDialog();
      return true;
    case kItemProperties:
      itemOperation(showItemProperties);
      return true;
    case kSelectionToDialog:
      if (openActionsDialog_) addSelectionToDialog(openActionsDialog_->getSelectedContainer());
      return true;
    case kCopyFilter:
    case kCutFilter: {
      // The tree's current item itself: a filter or a container under one.
      const int current = currentFilter();
      const QTreeWidgetItem* item = w_->tree->currentItem();
      if (current < 0 || !item || (id == kCutFilter && guarded())) return true;
      const std::string text = itemText(item);
      const int kind = item->data(0, kRoleKind).toInt();
      if (text.empty() || kind == kFilterNew) return true;
      auto* data = new QMimeData;
      data->setText(toQ(IString(text)));
      data->setData("WPJ_FILTER", (std::to_string(kind) + " " + text).c_str());
      QApplication::clipboard()->setMimeData(data);
      // A container under a filter is copied; only a filter is cut.
      if (id == kCutFilter && !item->parent()) removeFilter(current);
      return true;
    }
    case kPasteFilter: {
      const QMimeData* data = QApplication::clipboard()->mimeData();
      if (!data || !data->hasFormat("WPJ_FILTER")) {
        menu().disableItem(kPasteFilter);
        return true;
      }
      const std::string line = data->data("WPJ_FILTER").toStdString();
      const size_t blank = line.find(' ');
      if (blank == std::string::npos) return true;
      const int kind = std::atoi(line.substr(0, blank).c_str());
      const IString text(line.substr(blank + 1));
      if (kind < 0 || kind >= kFilterKinds) return true;
      if (findFilterText(filters_, text, -1) < 0) {
        addFilter(text, FilterType(kind), false);
      } else {
        // The project has that filter: the change dialog offers to give the
        // pasted one another text, which must be new as well.
        DeskFilterCheckHandler handler(this, -1);
        std::unique_ptr<PLMDialogBase> dialog = filterDialog(FilterType(kind), text, 1, &handler);
        FilterType parsed = kFilterUnk;
        IString changed;
        if (dialog) {
          dialog->showModally();
          if (dialog->pressedOK()) changed = filterTextOf(*dialog, parsed);
        }
        if (parsed != kFilterUnk && findFilterText(filters_, changed, -1) < 0) addFilter(changed, parsed, false);
        else showStatusText(kTextFilterTaken, text);
      }
      postCommand(kClearSuppress);
      return true;
    }
    case kCopyRows:
      copySelection();
      return true;
    case kFind: {
      if (guarded()) return true;
      FindDialog dialog(this, dialogFont(), findText_);
      dialog.showModally();
      if (dialog.pressedOK()) {
        findText_ = dialog.findString();
        findInItemList(findText_);
        updateItemStates();
      }
      return true;
    }
    case kFindNext:
      if (!guarded() && !findText_.isEmpty()) findInItemList(findText_);
      return true;
    case kClearList:
      if (!guarded()) clearDetails();
      return true;
    case kSelectAll:
      if (!guarded()) selectAllRows();
      return true;
    case kInvert:
      if (!guarded()) invertRowSelection();
      return true;
    case kRefreshAll:
      // Every open listing is read again, in its place.
      relistAll();
      return true;
    case kRefreshRows: {
      if (guarded()) return true;
      std::vector<std::tuple<IString, FilterType, IString>> again;
      for (const projDetailsObject* row : selectedRowObjects())
        if (row->list && std::none_of(again.begin(), again.end(), [row](const auto& l) { return std::get<0>(l) == row->list->key; }))
          again.emplace_back(row->list->key, row->list->kind, row->list->hostText);
      relistListings(std::move(again), true);
      return true;
    }
    case kToggleWrap:
    case kToggleHelp2:
    case kToggleConfirm:
    case kToggleAutoOpen:
      setFlag(id, !menu().isItemChecked(id));
      return true;
    case kActionsEditor:
      startProgram("MERROWACTS", IString());
      return true;
    case kEditor:
      startProgram("MERROWEDIT", IString());
      return true;
    case kDebugger:
      startProgram("VESKAR", IString());
      return true;
    case kHostCommandWindow:
    case kHostCommandButton:
      QreCmdWindow(1);
      return true;
    case kProductInformation:
      QreLogo(1, handle().asUnsigned(), kProductLevel);
      return true;
    case kEditorErrors:
      startProgram("MERROWEDIT", IString("/E"));
      return true;
    case kEditorCode:
      startProgram("MERROWEDIT", IString("/c code e"));
      return true;
    case kHelpContents:
    case kHelpContentsButton:
      startProgram("merrowhelp", IString("help_top help.idm"));
      return true;
    case kHelpSearch:
    case kHelpSearchButton:
      startProgram("merrowhelp", IString("search_top help.idm"));
      return true;
    case kHelpBookStart:
      startProgram("merrowhelp", IString("zolstr40.idm"));
      return true;
    case kHelpBookFaq:
      startProgram("merrowhelp", IString("zolfaq.idm"));
      return true;
    case kHelpBookStarting:
      startProgram("merrowhelp", IString("zolgstarsin.idm"));
      return true;
    case kHelpBookCommands:
      startProgram("merrowhelp", IString("commands zolhlp40.hlp"));
      return true;
    case kHelpBookDebugger:
      startProgram("kelma", IString("zoldbgu.inf"));
      return true;
    case kStartServer:
      UtilStartProcess(SERVERCONSOLE);
      return true;
    case kStopServer:
      UtilStartProcess(MERROWSRV);
      return true;
    case kExpandItem:
    case kCollapseItem:
      if (QTreeWidgetItem* item = w_->tree->currentItem()) item->setExpanded(id == kExpandItem);
      return true;
    case kCollapseAll:
      if (menu().containsItem(kCollapseAll)) menu().disableItem(kCollapseAll);
      w_->tree->collapseAll();
      return true;
    case kListAdd:
    case kListReplace:
    case kListJoin: {
      // The current filter's items, whatever the list mode: the view's, in
      // place of them, or beside them.
      if (guarded()) return true;
      const int current = currentFilter();
      if (current < 0) return true;
      const uint8_t mode = context_.options.SHOW;
      if (id == kListAdd && mode == 3) {
        setShowMode(3, false);
        return true;
      }
      if (id == kListReplace) context_.options.SHOW = 1;
      if (id == kListJoin) context_.options.SHOW = 2;
      if (id == kListReplace) clearDetails();
      else if (listingIndexOf(filters_.items[size_t(current)].text) >= 0) removeListing(filters_.items[size_t(current)].text);
      queueListing(current);
      context_.options.SHOW = mode;
      return true;
    }
    case kListAgain: {
      const int current = currentFilter();
      if (current < 0 || guarded()) return true;
      const uint8_t mode = context_.options.SHOW;
      if (mode == 3) context_.options.SHOW = 2;
      queueListing(current);
      context_.options.SHOW = mode;
      return true;
    }
    case kGenerator:
      startProgram("MERROWGEN", IString());
      return true;
    case kFindString: {
      if (guarded()) return true;
      const int current = currentFilter();
      if (current < 0) return true;
      const std::string text = filters_.items[size_t(current)].text.str();
      const size_t close = text.find('>');
      startProgram("MERROWFSTR", IString("/i \"" + (close == std::string::npos ? text : text.substr(close + 1)) + "\""));
      return true;
    }
    case kShowDeferred:
      showLibraryMessage(this, pendingMessage_[0], pendingMessage_[1], pendingMessage_[2], pendingInserts_[0],
                         pendingInserts_[1], 4852);
      return true;
    case kStop:
      listStop_ = true;
      stopRun();
      return true;
    case kCopyItems:
      itemOperation(copyLocalFileAction);
      return true;
    case kMoveItems:
      itemOperation(moveLocalFileAction);
      return true;
    case kRenameItems:
      itemOperation(renameLocalFileAction);
      return true;
    case kEditMembers:
      editSelection();
      return true;
    case kCmdColumnSettings:
      try {
        ColumnDialog dialog(this, [this](unsigned long id) { command(id); });
        dialog.showModally();
      } catch (const ColumnDialog::ProcessInfo& open) {
        // The one column dialog is open elsewhere: it comes to the front.
        IWindowHandle(open.window).postEvent(kEventToFront);
      }
      return true;
    case kCmdColumnsHide:
      hideShownColumns();
      return true;
    case kCmdColumnsShow:
      showShownColumns();
      return true;
    case kAddLibrary:
    case kAddObject:
    case kAddMember:
    case kAddField:
    case kAddLocal:
    case kQuickAdd:
    case kAddPlxProject:
    case kAddPlxGroup:
    case kAddPlxParts:
    case kAddPartList:
      return addFilterWithDialog(id);
    case kRemoveFilter:
      if (!guarded()) removeFilter(currentFilter());
      return true;
    case kChangeFilter:
      if (!guarded()) changeFilterWithDialog();
      return true;
    case kSelectListing: {
      if (guarded()) return true;
      const int current = currentFilter();
      if (current < 0) return true;
      const IString& name = filters_.items[size_t(current)].text;
      const int at = listingIndexOf(name);
      if (at < 0) {
        showStatusText(kTextNotListed, name);
        return true;
      }
      w_->details->clearSelection();
      int selected = 0;
      for (size_t i = 0; i < rows_.size(); ++i) {
        const detailsListObject* list = rows_[i]->list;
        if (list != listings_[size_t(at)].get() && (!list || list->parent != listings_[size_t(at)].get())) continue;
        w_->details->topLevelItem(int(i))->setSelected(true);
        ++selected;
      }
      showStatusText(kTextListingSelected, IString(selected), name);
      return true;
    }
    case kRemoveListing: {
      if (guarded()) return true;
      const int current = currentFilter();
      if (current >= 0) removeListing(filters_.items[size_t(current)].text);
      return true;
    }
    case kDeleteItems:
      deleteItems();
      return true;
    case kRunProjectAction:
      if (chosenAction_) runChosenAction(chosenAction_, true);
      return true;
    case kRunRowAction:
      if (chosenAction_) runChosenAction(chosenAction_, false);
      return true;
    case kEntryIdle:
      entryRunning_ = false;
      w_->entryServer->setEnabled(true);
      w_->entryCommand->setEnabled(true);
      w_->entryCommand->setEditText(QString());
      w_->entryRecall->setEnabled(w_->entryCommand->count() > 0);
      w_->entryRun->setEnabled(false);
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// Project file commands

IString ProjectWindow::fileOfName(const IString& name) const {
  return IString(plat::joinPath(plat::toLinuxPath(projectDirectory_.str()), name.str() + ".WPJ"));
}

bool ProjectWindow::claimFor(const IString& file) {
  guard_.release();
  if (const auto holder = claimProject(file)) {
    // Another instance shows the project: it hands it over (saving it) and
    // this window takes it.
    IWindowHandle(holder->window).postEvent(kEventHandOver);
    const bool taken = IApplication::current().waitUntil([&] { return !claimProject(file); }, 10000);
    if (!taken) return false;
  }
  return true;
}

void ProjectWindow::clearDetails() {
  w_->details->clear();
  rows_.clear();
  listings_.clear();
  allListed_ = false;
  // The columns the listings added leave the view with their rows.
  columns_.clearGroups();
  applyColumnView();
  updateItemStates();
}

void ProjectWindow::readProject(const IString& file, bool asNew) {
  if (asNew) {
    filters_.items.assign(1, FilterItem{kFilterNew, programText(kTextNewParts)});
    filters_.newItem = 0;
    filters_.cursor = -1;
    projectFile_ = file;
    w_->tree->clear();
    filters_.quiet = true;
    w_->tree->addTopLevelItem(makeTreeItem(filters_.items[0].text, kFilterNew, ""));
    filters_.quiet = false;
    setProjectOpen(true);
    return;
  }
  openProject(file);
}

bool ProjectWindow::newProject(const IString& name) {
  const IString file = fileOfName(name);
  if (file != projectFileName() && !claimFor(file)) return false;
  clearDetails();
  resetProjectOptions(context_.options);
  context_.options.LOCALDIR = expandEnvironment(context_.options.LOCALDIR);
  runner_.localDirectory = context_.options.LOCALDIR;
  readProject(file, true);
  if (!saveProject()) {
    // A project that cannot be written is not left open as if it existed.
    const IString shown = w_->status->text().toLocal8Bit().toStdString();
    guard_.release();
    filters_.items.clear();
    w_->tree->clear();
    setProjectOpen(false);
    w_->status->setText(toQ(shown));
    return false;
  }
  showStatusText(kTextCreated, file);
  return true;
}

bool ProjectWindow::openProjectNamed(const IString& name) {
  const IString file = IString(projectPath(fileOfName(name).str()));
  if (IString::upperCase(IString(std::filesystem::path(file.str()).filename().string())) == "NEW.WPJ") {
    postCommand(deskcmd::kNew);
    return false;
  }
  const IString current = projectFile_;
  guard_.release();
  if (const auto holder = claimProject(file)) {
    IWindowHandle(holder->window).postEvent(kEventToFront);
    if (!current.isEmpty()) claimProject(current);
    return false;
  }
  clearDetails();
  resetProjectOptions(context_.options);
  openProject(file);
  return true;
}

bool ProjectWindow::saveProjectAs(const IString& name) {
  const IString file = fileOfName(name);
  if (!claimFor(file)) return false;
  if (!saveProject(file)) return false;
  openProject(file);
  showStatusText(kTextCreated, file);
  return true;
}

void ProjectWindow::reloadProject() {
  clearDetails();
  const IString file = projectFile_;
  openProject(file);
  showStatusText(kTextReloaded, file);
}

void ProjectWindow::closeProject() {
  const IString file = projectFile_;
  clearDetails();
  guard_.release();
  showStatusText(kTextClosed, file);
  filters_.items.clear();
  w_->tree->clear();
  setProjectOpen(false);
  resetProjectOptions(context_.options);
}

bool ProjectWindow::deleteProject() {
  const IString file = projectFile_;
  if (!showMessage(kMessageDeleteProject, kMessageDeleteProject, kMessageStyleYesNo, file)) {
    showStatusText(kTextCancelled);
    return false;
  }
  clearDetails();
  guard_.release();
  std::error_code ec;
  std::filesystem::remove(file.str(), ec);
  filters_.items.clear();
  w_->tree->clear();
  setProjectOpen(false);
  resetProjectOptions(context_.options);
  showStatusText(kTextDeleted, file);
  return true;
}

namespace {
constexpr uint32_t kProjectFileInfo = 0x0A000001;
constexpr int kLocalCopyFailed = 257;

// "<SERVER>PATH" split; a name without a server is a workstation file.
void splitChosenName(const IString& chosen, std::string& server, std::string& path) {
  const std::string text = chosen.str();
  const size_t close = text.find('>');
  if (!text.empty() && text[0] == '<' && close != std::string::npos) {
    server = IString::upperCase(IString(text.substr(1, close - 1))).str();
    path = text.substr(close + 1);
  } else {
    server = "LOCAL";
    path = text;
  }
  if (server.empty()) server = "LOCAL";
}

// A workstation copy is always a project file: its extension becomes ".WPJ".
std::string asProjectFile(const std::string& path) {
  std::filesystem::path file(plat::toLinuxPath(path));
  file.replace_extension(".WPJ");
  return file.string();
}
}  // namespace

bool ProjectWindow::exportProject(const IString& chosen, const IString& description) {
  std::string server;
  std::string target;
  splitChosenName(chosen, server, target);
  int rc = 0;
  if (server == "LOCAL") {
    target = asProjectFile(target);
    rc = saveProject(IString(target)) ? 0 : kLocalCopyFailed;
  } else {
    const std::filesystem::path temp =
        std::filesystem::path(plat::toLinuxPath(context_.settingsDirectory.str())) / "tmp" / "temp.wpj";
    std::error_code ec;
    std::filesystem::create_directories(temp.parent_path(), ec);
    if (!saveProject(IString(temp.string()))) {
      rc = kLocalCopyFailed;
    } else {
      std::vector<char> member(target.begin(), target.end());
      member.push_back('\0');
      std::string local = temp.string();
      rc = NylPutFile(server.c_str(), local.c_str(), member.data(), kTransferOptions, nullptr);
    }
    std::filesystem::remove(temp, ec);  // whatever the transfer did
    if (rc == 0) {
      std::string info = "WPJ";
      info += '\0';
      info += description.str();
      info += '\0';
      NylSetFileInfo(server.c_str(), target.c_str(), info.c_str(), kProjectFileInfo);
    }
  }
  if (rc != 0) {
    showStatusText(1163, IString(target), IString(rc));
    return false;
  }
  showStatusText(1162, IString(target));
  return true;
}

bool ProjectWindow::importProject(const IString& chosen) {
  std::string server;
  std::string source;
  splitChosenName(chosen, server, source);
  std::string name;
  if (server == "LOCAL") {
    source = asProjectFile(source);
    name = std::filesystem::path(source).filename().string();
  } else {
    const size_t open = source.find('(');
    const size_t close = source.find(')', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos) {
      showStatusText(1165, IString(source), IString(kLocalCopyFailed));
      return false;
    }
    name = source.substr(open + 1, close - open - 1) + ".WPJ";
  }
  const std::string target = plat::joinPath(plat::toLinuxPath(projectDirectory_.str()), name);
  std::error_code ec;
  if (std::filesystem::exists(target, ec) &&
      !showMessage(1080, 44080, kMessageStyleYesNo, IString("LOCAL"), IString(target))) {
    showStatusText(kTextCancelled);
    return false;
  }
  const IString current = projectFile_;
  if (!claimFor(IString(target))) return false;
  int rc = 0;
  if (server == "LOCAL") {
    // Written whole, so a failed copy leaves no half file in place.
    std::string content;
    rc = wbfile::readWhole(source, content) && wbfile::writeWhole(target, content) ? 0 : kLocalCopyFailed;
  } else {
    std::vector<char> local(target.begin(), target.end());
    local.push_back('\0');
    rc = NylGetFile(server.c_str(), source.c_str(), local.data(), kTransferOptions, nullptr);
  }
  if (rc != 0) {
    guard_.release();
    if (!current.isEmpty()) claimProject(current);
    showStatusText(1165, IString(source), IString(rc));
    return false;
  }
  clearDetails();
  resetProjectOptions(context_.options);
  const int16_t read = openProject(IString(target));
  if (read != 0) {
    showStatusText(1165, IString(source), IString(int(read)));
    return false;
  }
  saveProject();
  showStatusText(1164, IString(source));
  return true;
}

bool ProjectWindow::saveProject(const IString& target) {
  const IString file = target.isEmpty() ? projectFileName() : target;
  std::string error;
  if (!saveProjectFile(file, context_.options, filters_, error)) {
    showStatusText(kTextNotWritten, file, IString(error));
    return false;
  }
  if (!target.isEmpty()) showStatusText(kTextSavedAs, target);
  return true;
}

// ---------------------------------------------------------------------------
// Filters

int ProjectWindow::currentFilter() const {
  QTreeWidgetItem* item = w_->tree->currentItem();
  while (item && item->parent()) item = item->parent();
  return item ? w_->tree->indexOfTopLevelItem(item) : -1;
}

FilterCheck ProjectWindow::checkFilter(int except, const IString& text) const {
  return checkFilterText(filters_, except, text);
}

int ProjectWindow::addFilter(const IString& text, FilterType kind, bool listNow) {
  filters_.items.push_back(FilterItem{kind, text});
  const int index = int(filters_.items.size()) - 1;
  filters_.quiet = true;
  w_->tree->addTopLevelItem(makeTreeItem(text, kind, ""));
  filters_.quiet = false;
  saveProject();
  filters_.quiet = !listNow;
  w_->tree->setCurrentItem(w_->tree->topLevelItem(index));
  filters_.quiet = false;
  return index;
}

bool ProjectWindow::changeFilter(int index, const IString& text) {
  if (index < 0 || size_t(index) >= filters_.items.size()) return false;
  FilterItem& item = filters_.items[size_t(index)];
  if (item.kind == kFilterRec || item.kind == kFilterNew) return false;
  removeListing(item.text);
  item.text = text;
  filters_.quiet = true;
  QTreeWidgetItem* shown = w_->tree->topLevelItem(index);
  const bool current = w_->tree->currentItem() == shown || (w_->tree->currentItem() && w_->tree->currentItem()->parent());
  delete w_->tree->takeTopLevelItem(index);
  w_->tree->insertTopLevelItem(index, makeTreeItem(text, item.kind, ""));
  if (current) w_->tree->setCurrentItem(w_->tree->topLevelItem(index));
  filters_.quiet = false;
  saveProject();
  return true;
}

bool ProjectWindow::removeFilter(int index) {
  if (index < 0 || size_t(index) >= filters_.items.size()) return false;
  const FilterItem item = filters_.items[size_t(index)];
  removeListing(item.text);
  filters_.items.erase(filters_.items.begin() + index);
  if (filters_.newItem == index) filters_.newItem = -1;
  else if (filters_.newItem > index) --filters_.newItem;
  filters_.quiet = true;
  delete w_->tree->takeTopLevelItem(index);
  filters_.quiet = false;
  saveProject();
  return true;
}


std::unique_ptr<PLMDialogBase> ProjectWindow::filterDialog(FilterType kind, const IString& text, int mode,
                                                         ProjDialogHandler* handler) {
  IFont* font = dialogFont();
  switch (kind) {
    case kFilterLib: return std::make_unique<AddLibraryDialog>(this, font, text, mode, handler);
    case kFilterObj: return std::make_unique<AddObjectDialog>(this, font, text, mode, handler);
    case kFilterMbr: return std::make_unique<AddMemberDialog>(this, font, text, mode, handler);
    case kFilterFld: return std::make_unique<AddFieldDialog>(this, font, text, mode, handler);
    case kFilterLoc: return std::make_unique<AddLocalDialog>(this, font, text, mode, handler);
    case kFilterPrj: return std::make_unique<AddProjectDialog>(this, font, text, mode, handler);
    case kFilterGrp: return std::make_unique<AddGroupDialog>(this, font, text, mode, handler);
    case kFilterPrt: return std::make_unique<AddPartDialog>(this, font, text, mode, handler);
    case kFilterPrl: return std::make_unique<AddPartListDialog>(this, font, text, mode, handler);
    case kFilterUnk: return std::make_unique<AddQuickDialog>(this, font, text, mode, handler);
    default: return nullptr;
  }
}

IString ProjectWindow::filterTextOf(PLMDialogBase& dialog, FilterType& kind) {
  IString server;
  IString text;
  kind = parseQuickFilter(dialog.filter(), server, text);
  return kind == kFilterLoc ? text : "<" + server + ">" + text;
}

bool ProjectWindow::addFilterWithDialog(unsigned long id) {
  if (!projectOpen_) return true;
  static const std::pair<unsigned long, FilterType> kinds[] = {
      {deskcmd::kAddLibrary, kFilterLib}, {deskcmd::kAddObject, kFilterObj}, {deskcmd::kAddMember, kFilterMbr},
      {deskcmd::kAddField, kFilterFld},   {deskcmd::kAddLocal, kFilterLoc},  {deskcmd::kQuickAdd, kFilterUnk},
      {deskcmd::kAddPlxProject, kFilterPrj}, {deskcmd::kAddPlxGroup, kFilterGrp}, {deskcmd::kAddPlxParts, kFilterPrt},
      {deskcmd::kAddPartList, kFilterPrl}};
  FilterType kind = kFilterUnk;
  for (const auto& [command, k] : kinds)
    if (command == id) kind = k;
  const int current = currentFilter();
  IString initial;
  // The top-level filter's text when the tree's current item (the filter
  // or a container under it) is of the kind the dialog adds.
  const QTreeWidgetItem* item = w_->tree->currentItem();
  if (current >= 0 && item && (id == deskcmd::kQuickAdd || FilterType(item->data(0, kRoleKind).toInt()) == kind))
    initial = filters_.items[size_t(current)].text;
  if (id == deskcmd::kAddLocal && initial.isEmpty()) initial = context_.options.LOCALDIR + "\\*";
  if (isBusy() && autoOpen_) {
    IApplication::beep();
    return true;
  }
  DeskFilterCheckHandler handler(this, -1);
  std::unique_ptr<PLMDialogBase> dialog = filterDialog(kind, initial, 0, &handler);
  w_->status->setText(" ");
  dialog->showModally();
  if (!dialog->pressedOK()) return true;
  FilterType parsed = kFilterUnk;
  const IString text = filterTextOf(*dialog, parsed);
  if (parsed != kFilterUnk) addFilter(text, parsed, true);
  return true;
}

bool ProjectWindow::changeFilterWithDialog() {
  const int current = currentFilter();
  if (current < 0) return false;
  const FilterItem item = filters_.items[size_t(current)];
  DeskFilterCheckHandler handler(this, current);
  std::unique_ptr<PLMDialogBase> dialog = filterDialog(item.kind, item.text, 1, &handler);
  if (!dialog) return false;
  w_->status->setText(QString());
  dialog->showModally();
  if (!dialog->pressedOK()) return false;
  FilterType parsed = kFilterUnk;
  const IString text = filterTextOf(*dialog, parsed);
  return parsed != kFilterUnk && changeFilter(current, text);
}

// ---------------------------------------------------------------------------
// Rows: selection, search, copy, pop-up menus and the default action

std::vector<int> ProjectWindow::selectedRows() const {
  std::vector<int> out;
  for (int i = 0; i < w_->details->topLevelItemCount(); ++i)
    if (w_->details->topLevelItem(i)->isSelected()) out.push_back(i);
  return out;
}

std::vector<projDetailsObject*> ProjectWindow::selectedRowObjects() const {
  std::vector<projDetailsObject*> out;
  for (int i : selectedRows())
    if (size_t(i) < rows_.size()) out.push_back(rows_[size_t(i)].get());
  return out;
}

int ProjectWindow::selectAllRows() {
  int changed = 0;
  for (int i = 0; i < w_->details->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = w_->details->topLevelItem(i);
    if (!item->isSelected()) {
      item->setSelected(true);
      ++changed;
    }
  }
  if (changed) showStatusText(kTextSelected, IString(changed));
  else w_->status->setText(QString());
  return changed;
}

int ProjectWindow::invertRowSelection() {
  int selected = 0;
  for (int i = 0; i < w_->details->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = w_->details->topLevelItem(i);
    item->setSelected(!item->isSelected());
    if (item->isSelected()) ++selected;
  }
  if (selected) showStatusText(kTextSelected, IString(selected));
  else w_->status->setText(QString());
  return selected;
}

int ProjectWindow::findInItemList(const IString& text) {
  std::vector<const projDetailsObject*> rows;
  for (const auto& row : rows_) rows.push_back(row.get());
  QTreeWidgetItem* cursored = w_->details->currentItem();
  const FindResult found = findRowText(rows, cursored ? w_->details->indexOfTopLevelItem(cursored) : -1, text);
  for (int i = 0; i < found.beeps; ++i) IApplication::beep();
  if (found.row >= 0) {
    w_->details->clearSelection();
    QTreeWidgetItem* item = w_->details->topLevelItem(found.row);
    w_->details->setCurrentItem(item);
    item->setSelected(true);
    w_->details->scrollToItem(item);
  }
  showUtilityStatusText(found.text, text);
  return found.row >= 0;
}

int ProjectWindow::copySelection() {
  std::vector<std::vector<std::string>> table;
  for (int i : selectedRows()) {
    std::vector<std::string> row;
    for (int c = 0; c < w_->details->columnCount(); ++c)
      if (!w_->details->isColumnHidden(c)) row.push_back(w_->details->topLevelItem(i)->text(c).toLocal8Bit().toStdString());
    table.push_back(row);
  }
  const std::string text = rowsAsTable(table);
  if (!text.empty()) QApplication::clipboard()->setText(QString::fromLocal8Bit(text.c_str()));
  return int(table.size());
}

std::vector<std::pair<unsigned long, std::string>> ProjectWindow::popupItems(int row) {
  std::vector<std::pair<unsigned long, std::string>> items;
  popupActions_.clear();
  auto fixedItem = [&items](unsigned long menuId, unsigned long itemId) {
    items.emplace_back(itemId, menuItemText(menuId, itemId).str());
  };
  if (row >= 0) {
    if (size_t(row) >= rows_.size()) return items;
    QTreeWidgetItem* item = w_->details->topLevelItem(row);
    if (!item->isSelected()) {
      w_->details->clearSelection();
      item->setSelected(true);
    }
    w_->details->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    const std::vector<projDetailsObject*> selected = selectedRowObjects();
    std::vector<const projDetailsObject*> constRows(selected.begin(), selected.end());
    int groups = 0;
    const uint64_t kinds = selectedKinds(constRows, groups);
    const bool onlyLocal = groups == 1 && kinds == kindBitOf(kFilterLoc);
    if (onlyLocal)
      for (unsigned long id : {1362ul, 1363ul, 1365ul, 1364ul}) fixedItem(kRowMenu, id);
    if (!(kinds & kindBitOf(kFilterFld))) fixedItem(kRowMenu, deskcmd::kRefreshRows);
    if (groups == 1 && kinds == kindBitOf(kFilterMbr)) fixedItem(kRowMenu, deskcmd::kEditMembers);
    if (groups == 1 && kinds != kindBitOf(kFilterFld)) {
      popupActions_ = levels_->actionsFor(selected);
      popupOnProject_ = false;
    }
  } else {
    if (!projectOpen_) return items;
    fixedItem(kEmptyAreaMenu, deskcmd::kClearList);
    fixedItem(kEmptyAreaMenu, deskcmd::kRefreshAll);
    popupActions_ = levels_->projectActionsForPopup();
    popupOnProject_ = true;
    fillProjectActions(true);
  }
  for (size_t i = 0; i < popupActions_.size(); ++i) {
    if (i == 0) items.emplace_back(0, std::string());
    items.emplace_back(i + 1, popupActions_[i]->getName().str());
  }
  return items;
}

bool ProjectWindow::popupCommand(unsigned long id) {
  if (id >= 1 && id <= popupActions_.size()) {
    chosenAction_ = popupActions_[id - 1];
    runChosenAction(chosenAction_, popupOnProject_);
    return true;
  }
  if (id == deskcmd::kDeleteItems) return deleteItems() > 0;
  return command(id);
}

bool ProjectWindow::openSelection() {
  const std::vector<projDetailsObject*> selected = selectedRowObjects();
  const std::vector<ActionsListItem*> actions = levels_->actionsFor(selected);
  if (actions.empty()) {
    showStatusText(kTextNoAction);
    return false;
  }
  chosenAction_ = actions.front();
  return command(deskcmd::kRunRowAction);
}

void ProjectWindow::runChosenAction(ActionsListItem* action, bool onProject) {
  if (guarded()) return;
  const RunAction run = RunAction::of(*action);
  // A typed command is run as it was typed, without a confirmation.
  const bool confirm = confirmActions_ && action != oneOffAction_.get();
  if (!onProject) {
    runActionOnSelection(run, confirm);
    return;
  }
  auto list = std::make_shared<std::vector<RunListItem>>();
  IString busy;
  if (runner_.requestProject(run, context_, *list, busy) != ActionRunner::Request::queued) return;
  if (confirm && !confirmRunList(run, *list, true)) return;
  background_.post([this, list, run] { runner_.runActionList(*list, run); });
}

bool ProjectWindow::confirmRunList(const RunAction& action, std::vector<RunListItem>& list, bool onProject) {
  LinkedListOfPtrsToStringKeys commands;
  std::vector<ByStringLinkedClass*> made;
  for (const RunListItem& entry : list) {
    made.push_back(new doActionItem(entry.command));
    commands.add(made.back());
  }
  WBXactionsDialog dialog(this, dialogFont(), onProject ? runProjectAction : runItemAction, action.command,
                          action.comment, &commands);
  openActionsDialog_ = &dialog;
  dialog.showModally();
  openActionsDialog_ = nullptr;
  if (!dialog.pressedOK()) {
    showStatusText(kTextCancelled);
    return false;
  }
  // The lines the user left, with the commands as the user left them.
  std::vector<RunListItem> kept;
  for (ByStringLinkedClass* entry = commands.first(); entry; entry = commands.next()) {
    const auto at = std::find(made.begin(), made.end(), entry);
    if (at == made.end()) continue;
    RunListItem item = list[size_t(at - made.begin())];
    item.command = entry->key;
    kept.push_back(item);
  }
  list = std::move(kept);
  return !list.empty();
}

// ---------------------------------------------------------------------------
// The tree's pop-up menu, deleting rows, sorting and the settings

namespace {
constexpr unsigned long kTreeMenu = 1300;
constexpr unsigned long kTextItemsDeleted = 1147;
constexpr unsigned long kMessageNotDeleted = 1166;

void flattenMenu(const std::vector<plat::MenuItemTemplate>& items, std::vector<ProjectWindow::MenuItem>& out) {
  for (const plat::MenuItemTemplate& item : items) {
    if (item.flags & plat::MenuItemTemplate::separator) continue;
    if (item.flags & plat::MenuItemTemplate::submenu) {
      flattenMenu(item.items, out);
      continue;
    }
    std::string text = item.text;
    text.erase(std::remove(text.begin(), text.end(), '~'), text.end());
    out.push_back({item.id, text, true});
  }
}
}  // namespace

std::vector<ProjectWindow::MenuItem> ProjectWindow::treePopupItems(int index) {
  return treePopupItems(index < 0 ? std::vector<int>() : std::vector<int>{index});
}

std::vector<ProjectWindow::MenuItem> ProjectWindow::treePopupItems(const std::vector<int>& path) {
  std::vector<MenuItem> items;
  const QTreeWidgetItem* item = treeItemAt(path);
  if (item && (item->data(0, kRolePlaceholder).toBool() || FilterType(item->data(0, kRoleKind).toInt()) == kFilterNew))
    item = nullptr;
  if (!item && !projectOpen_) return items;
  try {
    flattenMenu(plat::decodeMenu(programLibrary().resource(plat::ResourceType::Menu, kTreeMenu)).items, items);
  } catch (...) {
    return items;
  }
  const FilterType kind = item ? FilterType(item->data(0, kRoleKind).toInt()) : kFilterUnk;
  const bool listed = item && listingIndexOf(IString(itemText(item))) >= 0;
  const bool listedContainer = item && item->parent();
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  const bool canPaste = clip && clip->hasFormat("WPJ_FILTER");
  // Change-managed filters are offered only where change management is on.
  const bool changeManaged = ccGetCMTSetting() == 'A';
  std::vector<MenuItem> shown;
  for (MenuItem& m : items) {
    const unsigned long id = m.id;
    if (id == deskcmd::kFindString && kind != kFilterLoc) continue;
    if (id == deskcmd::kAddPartList) continue;
    if (!changeManaged && (id == deskcmd::kAddPlxProject || id == deskcmd::kAddPlxGroup || id == deskcmd::kAddPlxParts)) continue;
    if (!item && (id == deskcmd::kCutFilter || id == deskcmd::kCopyFilter || (id >= deskcmd::kListAdd && id <= deskcmd::kListJoin)))
      m.enabled = false;
    if ((!item || listedContainer) && (id == deskcmd::kChangeFilter || id == deskcmd::kRemoveFilter)) m.enabled = false;
    if ((id == deskcmd::kSelectListing || id == deskcmd::kRemoveListing) && !listed) m.enabled = false;
    if (id == deskcmd::kPasteFilter) m.enabled = canPaste;
    if (id == deskcmd::kOptions) m.enabled = projectOpen_;
    shown.push_back(m);
  }
  return shown;
}

void ProjectWindow::treePopupCommand(int index, unsigned long id) {
  treePopupCommand(index < 0 ? std::vector<int>() : std::vector<int>{index}, id);
}

void ProjectWindow::treePopupCommand(const std::vector<int>& path, unsigned long id) {
  QTreeWidgetItem* item = treeItemAt(path);
  if (item) {
    // The cursor goes to the menu's item without listing it.
    filters_.quiet = true;
    w_->tree->setCurrentItem(item);
    filters_.quiet = false;
  }
  postCommand(id);
  if (item && (id < deskcmd::kListAdd || id > deskcmd::kListJoin)) postCommand(deskcmd::kClearSuppress);
}

int ProjectWindow::deleteItems() {
  if (guarded()) return 0;
  const std::vector<projDetailsObject*> selected = selectedRowObjects();
  if (selected.empty()) return 0;
  std::vector<projDetailsObject*> chosen = selected;
  if (confirmActions_) {
    WBXactionsDialog dialog(this, dialogFont(), removeItems, IString(), IString(), nullptr);
    openActionsDialog_ = &dialog;
    for (projDetailsObject* row : selected)
      dialog.getSelectedContainer()->addObject(
          new selectedObject(dialog.getSelectedContainer(), row->displayName(), row, row->type, row->objectName()));
    dialog.showModally();
    openActionsDialog_ = nullptr;
    if (!dialog.pressedOK()) {
      showStatusText(kTextCancelled);
      return 0;
    }
    chosen.clear();
    for (selectedObject* object : dialog.getSelectedContainer()->objects())
      if (object->getObjectPtr()) chosen.push_back(object->getObjectPtr());
  }
  int deleted = 0;
  for (projDetailsObject* row : chosen) {
    // Only workstation files are deleted; a row that is not one, or whose
    // file cannot be deleted, stays and is reported.
    const bool gone = row->kind() == kFilterLoc && deleteLocalFile(row->qualifiedName()) == 0;
    if (!gone) {
      postDeferredMessage(kMessageNotDeleted, kMessageNotDeleted, kMessageStyleOk, row->qualifiedName());
      continue;
    }
    for (size_t i = 0; i < rows_.size(); ++i) {
      if (rows_[i].get() != row) continue;
      delete w_->details->takeTopLevelItem(int(i));
      rows_.erase(rows_.begin() + long(i));
      break;
    }
    ++deleted;
  }
  if (deleted) showStatusText(kTextItemsDeleted, IString(deleted));
  else if (w_->status->text() != toQ(programText(kTextCancelled))) w_->status->setText(QString());
  updateItemStates();
  return deleted;
}

void ProjectWindow::sortByColumn(int position) {
  sort_.toggle(columns_.columnAtPosition(position, shownColumnList()));
  const int direction = sort_.direction[sort_.column];
  std::vector<size_t> order(rows_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return compareRows(*rows_[a], *rows_[b], sort_) < 0; });
  std::vector<std::unique_ptr<projDetailsObject>> sorted;
  std::vector<bool> selected;
  for (size_t i : order) {
    sorted.push_back(std::move(rows_[i]));
    selected.push_back(w_->details->topLevelItem(int(i))->isSelected());
  }
  rows_ = std::move(sorted);
  w_->details->clear();
  for (size_t i = 0; i < rows_.size(); ++i) {
    addRowItem(*rows_[i]);
    w_->details->topLevelItem(int(i))->setSelected(selected[i]);
  }
  w_->details->header()->setSortIndicatorShown(true);
  w_->details->header()->setSortIndicator(sort_.column, direction < 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ProjectWindow::setFlag(unsigned long item, bool on) {
  if (menu().containsItem(item)) menu().checkItem(item, on);
  if (item == deskcmd::kToggleWrap) w_->monitor->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  else if (item == deskcmd::kToggleHelp2) runner_.helpOption = on;
  else if (item == deskcmd::kToggleConfirm) confirmActions_ = on;
  else if (item == deskcmd::kToggleAutoOpen) autoOpen_ = on;
}

// ---------------------------------------------------------------------------
// The command entry bar

void ProjectWindow::buildEntryBar() {
  w_->entryRun->setText(toQ(programText(1582)));
  w_->entryRecall->setText(toQ(programText(1583)));
  w_->entryRun->setEnabled(false);
  w_->entryRecall->setEnabled(false);
  w_->entryServer->addItem("<LOCAL>");
  for (const std::string& name : ServerNames::current().names)
    if (name != "LOCAL") w_->entryServer->addItem(QString::fromStdString("<" + name + ">"));
  QObject::connect(w_->entryCommand, &QComboBox::editTextChanged, w_->entryCommand, [this](const QString& text) {
    w_->entryRun->setEnabled(!text.isEmpty() && !entryRunning_);
  });
  QObject::connect(w_->entryRun, &QPushButton::clicked, w_->entryRun, [this] { runEntry(); });
  QObject::connect(w_->entryRecall, &QPushButton::clicked, w_->entryRecall, [this] { recallEntry(); });
}

void ProjectWindow::enterCommand(const IString& text, const IString& serverEntry) {
  if (!serverEntry.isEmpty()) {
    int at = w_->entryServer->findText(toQ(serverEntry));
    if (at < 0) {
      w_->entryServer->addItem(toQ(serverEntry));
      at = w_->entryServer->count() - 1;
    }
    w_->entryServer->setCurrentIndex(at);
  }
  w_->entryCommand->setEditText(toQ(text));
}

bool ProjectWindow::runEntry() {
  if (entryRunning_) return false;
  IString server;
  IString typed;
  splitCommandText(IString(w_->entryCommand->currentText().toLocal8Bit().toStdString()), server, typed);
  if (typed.isEmpty()) return false;
  if (server.isEmpty()) {
    const std::string chosen = w_->entryServer->currentText().toStdString();
    server = IString(chosen.size() > 2 ? chosen.substr(1, chosen.size() - 2) : "LOCAL");
  }
  if (server.isEmpty()) server = "LOCAL";
  entryRunning_ = true;
  w_->entryServer->setEnabled(false);
  w_->entryCommand->setEnabled(false);
  w_->entryRun->setEnabled(false);
  w_->entryRecall->setEnabled(false);
  oneOffAction_ = std::make_unique<ActionsListItem>(IString());
  oneOffAction_->setCommand(typed);
  oneOffAction_->setRemote(server != "LOCAL");
  oneOffAction_->setRefresh(1);
  chosenAction_ = oneOffAction_.get();
  if (runCommand(typed, server) != ActionRunner::Request::queued) {
    command(deskcmd::kEntryIdle);
    return false;
  }
  background_.post([this] { onWindowThread([this] { command(deskcmd::kEntryIdle); }); });
  return true;
}

bool ProjectWindow::recallEntry() {
  if (history_.entries().empty()) return false;
  enterCommand(IString(history_.entries().front()));
  return runEntry();
}
