// The project window.
#include "workbench/projectdesk/projectwindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imsgbus.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"
#include "workbench/projectdesk/serverlist.h"

namespace {

constexpr const char* kProgramLibrary = "ZOLPLMR";

QString toQ(const IString& s) { return QString::fromLocal8Bit(s.c_str()); }

IString programText(unsigned long id) {
  try {
    static IResourceLibrary library(kProgramLibrary);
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
              auto* horizontal = new QSplitter(Qt::Horizontal, vertical);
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
              auto* status = new QLabel(box);
              status->setObjectName("status");
              status->setFrameShape(QFrame::StyledPanel);
              layout->addWidget(vertical, 1);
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

struct ProjectWindow::Widgets {
  ProjectClient* client = nullptr;
  QPointer<QTreeWidget> tree;
  QPointer<QTreeWidget> details;
  QPointer<QPlainTextEdit> monitor;
  QPointer<QLabel> status;
  QPointer<QWidget> root;
  std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
};

ProjectWindow::ProjectWindow()
    : ListWindow(kProjectWindowId, nullptr, nullptr, IRectangle(),
                 IFrameWindow::defaultStyle(), IString()),
      w_(std::make_unique<Widgets>()) {
  resetProjectOptions(context_.options);
  w_->client = new ProjectClient(this);
  setClient(w_->client);
  QWidget* root = w_->client->widget();
  w_->root = root;
  w_->tree = root->findChild<QTreeWidget*>("tree");
  w_->details = root->findChild<QTreeWidget*>("details");
  w_->monitor = root->findChild<QPlainTextEdit*>("monitor");
  w_->status = root->findChild<QLabel*>("status");
  root->findChild<QLabel*>("monitorTitle")->setText(toQ(programText(kTextMonitor)));
  w_->tree->setHeaderLabel(toQ(programText(kTextTreeTitle)));
  w_->details->setColumnCount(4);
  w_->details->setHeaderLabels({toQ(programText(kTextColumnName)), toQ(programText(kTextColumnType)),
                                toQ(programText(kTextColumnDescription)), toQ(programText(kTextColumnChanged))});
  w_->details->setRootIsDecorated(false);
  w_->details->setSelectionMode(QAbstractItemView::ExtendedSelection);
  QObject::connect(w_->tree, &QTreeWidget::currentItemChanged, w_->tree, [this](QTreeWidgetItem* item) {
    if (!item || filters_.quiet) {
      filters_.quiet = false;
      return;
    }
    showListing(w_->tree->indexOfTopLevelItem(item));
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
  instanceHandler_ = std::make_unique<InstanceEventHandler>(this);
  instanceHandler_->handleEventsFor(this);
  sizeTo(ISize(900, 600));
}

std::optional<InstanceGuard::Holder> ProjectWindow::claimProject(const IString& path) {
  try {
    if (!IMessageBus::isRegistered(*this)) IMessageBus::registerWindow(*this);
  } catch (const IException&) {
    // Without the bus no other instance reaches this one; it still runs.
  }
  return guard_.claim(path, handle().asUnsigned());
}

ProjectWindow::~ProjectWindow() {
  instanceHandler_->stopHandlingEventsFor(this);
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
  filters_.newItemText = programText(kTextNewParts);
  const int16_t rc = readProjectFile(filters_, context_.options, path);
  const std::filesystem::path file(static_cast<const std::string&>(path));
  projectName_ = IString(file.stem().string());
  setText(projectName_ + " - " + programText(kTextTreeTitle));
  runner_.localDirectory = context_.options.LOCALDIR;
  unsigned long message = 0;
  projectServer(context_.options, ServerNames::current(), context_.projectServer, message);
  w_->tree->clear();
  filters_.quiet = true;
  for (const FilterItem& item : filters_.items) w_->tree->addTopLevelItem(new QTreeWidgetItem({toQ(item.text)}));
  if (filters_.cursor >= 0) {
    filters_.quiet = true;
    w_->tree->setCurrentItem(w_->tree->topLevelItem(filters_.cursor));
  }
  filters_.quiet = false;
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
  if (isBusy()) {
    IApplication::beep();
    return;
  }
  std::string text = item.text;
  std::string server = "LOCAL";
  if (!text.empty() && text[0] == '<') server = text.substr(1, text.find('>') - 1);
  else text = "<LOCAL>" + text;
  const bool withDate = context_.options.SHOWDATE != 0;
  const bool useCache = context_.options.USECACHE != 0;
  showStatus(IString("<") + server + ">" + IString(text.substr(text.find('>') + 1)));
  background_.post([this, itemIndex, text, server, kind = item.kind, withDate, useCache] {
    auto listing = std::make_unique<detailsListObject>(IString(text), kind, IString(server));
    std::vector<std::unique_ptr<projDetailsObject>> rows;
    ListingResult result = listFilter(*listing, rows, withDate, useCache, nullptr);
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

void ProjectWindow::showRows(int, std::vector<std::unique_ptr<projDetailsObject>> rows,
                             std::unique_ptr<detailsListObject> listing, ListingResult result) {
  w_->details->clear();
  rows_ = std::move(rows);
  listing_ = std::move(listing);
  for (const auto& row : rows_) {
    w_->details->addTopLevelItem(new QTreeWidgetItem(
        {toQ(row->displayName()), toQ(row->type), toQ(row->description), toQ(row->changed)}));
  }
  for (int c = 0; c < 4; ++c) w_->details->resizeColumnToContents(c);
  if (result.rc != 0) w_->status->setText(toQ(result.errorText));
  else w_->status->setText(toQ(listing_->key + "  (" + IString(result.count) + ")"));
}

void ProjectWindow::selectRows(const std::vector<int>& rows) {
  w_->details->clearSelection();
  for (int r : rows)
    if (QTreeWidgetItem* item = w_->details->topLevelItem(r)) item->setSelected(true);
}

ActionRunner::Request ProjectWindow::runActionOnSelection(const RunAction& action) {
  if (isBusy()) {
    IApplication::beep();
    return ActionRunner::Request::nothing;
  }
  std::vector<projDetailsObject*> selected;
  for (int i = 0; i < w_->details->topLevelItemCount(); ++i)
    if (w_->details->topLevelItem(i)->isSelected() && size_t(i) < rows_.size()) selected.push_back(rows_[size_t(i)].get());
  auto list = std::make_shared<std::vector<RunListItem>>();
  IString busy;
  const ActionRunner::Request request = runner_.requestSelection(action, selected, context_, *list, busy);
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

std::vector<std::vector<std::string>> ProjectWindow::detailRows() const {
  std::vector<std::vector<std::string>> out;
  for (int i = 0; i < w_->details->topLevelItemCount(); ++i) {
    std::vector<std::string> row;
    for (int c = 0; c < 4; ++c) row.push_back(w_->details->topLevelItem(i)->text(c).toStdString());
    out.push_back(row);
  }
  return out;
}

std::string ProjectWindow::monitorText() const { return w_->monitor->toPlainText().toStdString(); }

std::string ProjectWindow::statusText() const { return w_->status->text().toStdString(); }
