// The column settings of the details view and their dialog.
#include "workbench/projectdesk/columndialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <sstream>
#include <thread>

#include "base/toolbase.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"
#include "workbench/projectdesk/instanceguard.h"

namespace {

constexpr const char* kSection = "Merrow Project";
constexpr const char* kShowingKey = "Column_Settings.Showing";
constexpr const char* kHiddenKey = "Column_Settings.Hidden";
constexpr const char* kDialogBlock = "/SHAREMEM/MERROWACTS.V37/COLUMNEDIT";
constexpr const char* kHelpLibrary = "ZOLPLM.IDM";
constexpr unsigned long kHelpPanel = 20810, kTextHelpTitle = 1104;

// The heading of each column number; 13 is kept by no list.
constexpr unsigned long kHeadings[] = {1174, 1180, 1179, 1175, 1176, 1187, 1183, 1188, 1184, 1178, 1177, 1185, 1186, 1507};

// Texts of the dialog.
constexpr unsigned long kTextTitle = 1521, kTextShownLabel = 1527, kTextHiddenLabel = 1528,
                        kTextNameFixed = 1533, kTextOk = 1211, kTextCancel = 1212, kTextHelp = 1213;

constexpr int kRoleColumn = Qt::UserRole;

}  // namespace

IString deskText(unsigned long id) {
  try {
    static IResourceLibrary library("ZOLPLMR");
    return library.loadString(id);
  } catch (const IException&) {
    return IString();
  }
}

unsigned long columnHeadingId(int column) {
  return column >= 0 && column < int(std::size(kHeadings)) ? kHeadings[column] : 0;
}

// ---------------------------------------------------------------------------

ColumnSettings::ColumnSettings() { reload(); }

void ColumnSettings::reload() {
  MerrowProfile profile("Application settings");
  if (profile.containsKeyName(kShowingKey, kSection)) {
    showing_ = profile.elementWithKey(kShowingKey, kSection);
    hidden_ = profile.containsKeyName(kHiddenKey, kSection) ? profile.elementWithKey(kHiddenKey, kSection) : IString();
  } else {
    showing_ = defaultShowing();
    hidden_ = IString();
  }
}

IString ColumnSettings::defaultShowing() {
  std::vector<int> all(kColumnCount);
  for (int i = 0; i < kColumnCount; ++i) all[size_t(i)] = i;
  return listOf(all);
}

void ColumnSettings::write() const {
  MerrowProfile profile("Application settings");
  profile.addOrReplaceElementWithKey(kShowingKey, showing_, kSection);
  profile.addOrReplaceElementWithKey(kHiddenKey, hidden_, kSection);
}

void ColumnSettings::setShowing(const IString& list) {
  showing_ = list;
  write();
}

void ColumnSettings::setHidden(const IString& list) {
  hidden_ = list;
  write();
}

int ColumnSettings::position(uint8_t column) const {
  std::istringstream words(showing_.str());
  int place = 0;
  for (std::string word; words >> word;) {
    ++place;
    // A word that is no number counts as 0, as the list was always read.
    const long n = std::strtol(word.c_str(), nullptr, 10);
    if (uint8_t(n & 0xFF) == column) return place;
  }
  return 0;
}

std::vector<int> ColumnSettings::columnsOf(const IString& list) {
  // A stored list is trusted only so far: words that are no column number,
  // or that name a column a second time, are left out.
  std::vector<int> columns;
  std::istringstream words(list.str());
  for (std::string word; words >> word && columns.size() < size_t(kColumnCount);) {
    char* end = nullptr;
    const long n = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0' || n < 0 || n >= kColumnCount) continue;
    if (std::find(columns.begin(), columns.end(), int(n)) == columns.end()) columns.push_back(int(n));
  }
  return columns;
}

IString ColumnSettings::listOf(const std::vector<int>& columns) {
  std::string text;
  for (int c : columns) text += std::to_string(c) + " ";
  return IString(text);
}

// ---------------------------------------------------------------------------

namespace {

// The dialog's client: the two lists with their labels, the list buttons
// between them, the information line and the row of dialog buttons.
class ColumnClient : public IWindow {
public:
  explicit ColumnClient(IFrameWindow* frame)
      : IWindow(
            [](QWidget* container) {
              auto* box = new QWidget(container);
              auto* layout = new QVBoxLayout(box);
              auto* grid = new QGridLayout;
              auto label = [box](const char* name) {
                auto* l = new QLabel(box);
                l->setObjectName(name);
                return l;
              };
              auto list = [box](const char* name) {
                auto* l = new QListWidget(box);
                l->setObjectName(name);
                l->setSelectionMode(QAbstractItemView::ExtendedSelection);
                return l;
              };
              auto button = [box](unsigned long id) {
                auto* b = new QPushButton(box);
                b->setObjectName(QString::number(id));
                return b;
              };
              grid->addWidget(label("shownLabel"), 0, 0);
              grid->addWidget(label("hiddenLabel"), 0, 2);
              grid->addWidget(list("shown"), 1, 0, 6, 1);
              grid->addWidget(list("hidden"), 1, 2, 6, 1);
              grid->addWidget(button(ColumnDialog::kShow), 1, 1);
              grid->addWidget(button(ColumnDialog::kHide), 2, 1);
              grid->setRowStretch(3, 1);
              grid->addWidget(button(ColumnDialog::kMoveUp), 4, 1);
              grid->addWidget(button(ColumnDialog::kMoveDown), 5, 1);
              grid->setRowStretch(6, 1);
              grid->setColumnStretch(0, 1);
              grid->setColumnStretch(2, 1);
              layout->addLayout(grid, 1);
              auto* info = label("info");
              info->setFrameShape(QFrame::StyledPanel);
              layout->addWidget(info);
              auto* buttons = new QHBoxLayout;
              buttons->addWidget(button(ColumnDialog::kDefaults));
              buttons->addStretch(1);
              for (unsigned long id : {ColumnDialog::kOk, ColumnDialog::kApply, ColumnDialog::kCancel, ColumnDialog::kHelp})
                buttons->addWidget(button(id));
              layout->addLayout(buttons);
              return box;
            },
            2006, frame, frame) {}
  QWidget* widget() const { return ownWidget(); }
};

QString toQ(const IString& text) { return QString::fromLocal8Bit(text.c_str()); }

// Another instance asks the open dialog to come to the front.
class ToFrontHandler : public IHandler {
public:
  explicit ToFrontHandler(IFrameWindow* frame) : frame_(frame) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() != kEventToFront) return false;
    frame_->show();
    frame_->setFocus();
    return true;
  }

private:
  IFrameWindow* frame_;
};

}  // namespace

struct ColumnDialog::Widgets {
  ColumnClient* client = nullptr;
  QPointer<QListWidget> shown;
  QPointer<QListWidget> hidden;
  QPointer<QLabel> info;
  QPointer<QWidget> root;
  QPushButton* button(unsigned long id) const { return root->findChild<QPushButton*>(QString::number(id)); }
};

ColumnDialog::ColumnDialog(IFrameWindow* owner, std::function<void(unsigned long)> send, Style style)
    : IFrameWindow(2005, nullptr, owner, IRectangle(), style, IString()),
      send_(std::move(send)),
      w_(std::make_unique<Widgets>()),
      block_(std::make_unique<InstanceGuard>()) {
  // One dialog across all instances: the block names the open one.
  const auto thread = uint32_t(std::hash<std::thread::id>()(std::this_thread::get_id()));
  if (const auto holder = block_->claimNamed(kDialogBlock, handle().asUnsigned(), thread))
    throw ProcessInfo{holder->window, holder->processId};
  setText(deskText(kTextTitle));
  // The dialog's help, from the organizer's help library; a library that
  // cannot be had leaves the help button without a panel.
  help_ = std::make_unique<IMerrowHelpWindow>(this);
  try {
    help_->addLibraries(kHelpLibrary);
    help_->setTitle(deskText(kTextHelpTitle));
  } catch (const IException&) {
  }
  w_->client = new ColumnClient(this);
  setClient(w_->client);
  w_->root = w_->client->widget();
  w_->shown = w_->root->findChild<QListWidget*>("shown");
  w_->hidden = w_->root->findChild<QListWidget*>("hidden");
  w_->info = w_->root->findChild<QLabel*>("info");
  w_->root->findChild<QLabel*>("shownLabel")->setText(toQ(deskText(kTextShownLabel)));
  w_->root->findChild<QLabel*>("hiddenLabel")->setText(toQ(deskText(kTextHiddenLabel)));
  const std::pair<unsigned long, unsigned long> texts[] = {
      {kShow, kShow},     {kHide, kHide}, {kMoveUp, kMoveUp},   {kMoveDown, kMoveDown}, {kDefaults, kDefaults},
      {kOk, kTextOk}, {kApply, kApply}, {kCancel, kTextCancel}, {kHelp, kTextHelp}};
  for (const auto& [id, text] : texts) {
    QPushButton* b = w_->button(id);
    b->setText(toQ(deskText(text)));
    QObject::connect(b, &QPushButton::clicked, b, [this, id = id] { command(id); });
  }
  w_->button(kOk)->setDefault(true);
  for (QListWidget* list : {w_->shown.data(), w_->hidden.data()}) {
    const bool shownList = list == w_->shown;
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [this, list, shownList] {
      updateButtons(!list->selectedItems().isEmpty(), shownList);
    });
  }
  fill(false);
  for (unsigned long id : {kShow, kHide, kMoveUp, kMoveDown, kApply}) enable(id, false);
  moveSizeToClient(IRectangle(IPoint(100, 100), ISize(450, 250)));
  frontHandler_ = std::make_unique<ToFrontHandler>(this);
  frontHandler_->handleEventsFor(this);
}

ColumnDialog::~ColumnDialog() {
  if (frontHandler_) frontHandler_->stopHandlingEventsFor(this);
}

void ColumnDialog::enable(unsigned long id, bool on) {
  if (QPushButton* b = w_->button(id)) b->setEnabled(on);
}

bool ColumnDialog::isButtonEnabled(unsigned long id) const {
  QPushButton* b = w_->button(id);
  return b && b->isEnabled();
}

std::string ColumnDialog::infoText() const { return w_->info->text().toStdString(); }

unsigned long ColumnDialog::shownHelpPanel() const { return help_->shownPanel(); }

namespace {
std::vector<int> columnsIn(const QListWidget* list) {
  std::vector<int> out;
  for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->data(kRoleColumn).toInt());
  return out;
}
void addEntry(QListWidget* list, int column) {
  auto* item = new QListWidgetItem(toQ(deskText(columnHeadingId(column))));
  item->setData(kRoleColumn, column);
  list->addItem(item);
}
}  // namespace

std::vector<int> ColumnDialog::shownColumns() const { return columnsIn(w_->shown); }
std::vector<int> ColumnDialog::hiddenColumns() const { return columnsIn(w_->hidden); }

void ColumnDialog::fill(bool defaults) {
  const QSignalBlocker quietShown(w_->shown), quietHidden(w_->hidden);
  w_->shown->clear();
  w_->hidden->clear();
  std::vector<int> shown, hidden;
  if (defaults) {
    shown = ColumnSettings::columnsOf(ColumnSettings::defaultShowing());
  } else {
    const ColumnSettings fresh;
    shown = ColumnSettings::columnsOf(fresh.showing());
    hidden = ColumnSettings::columnsOf(fresh.hidden());
    // The name column always leads the shown list; a column stands in one
    // list only.
    shown.erase(std::remove(shown.begin(), shown.end(), kColumnName), shown.end());
    shown.insert(shown.begin(), kColumnName);
    hidden.erase(std::remove_if(hidden.begin(), hidden.end(),
                                [&shown](int c) { return std::find(shown.begin(), shown.end(), c) != shown.end(); }),
                 hidden.end());
  }
  for (int c : shown) addEntry(w_->shown, c);
  for (int c : hidden) addEntry(w_->hidden, c);
}

void ColumnDialog::selectEntries(bool shownList, const std::vector<int>& places) {
  QListWidget* list = shownList ? w_->shown : w_->hidden;
  {
    const QSignalBlocker quiet(list);
    list->clearSelection();
    for (int p : places)
      if (QListWidgetItem* item = list->item(p)) item->setSelected(true);
  }
  updateButtons(!places.empty(), shownList);
}

void ColumnDialog::updateButtons(bool selected, bool shownList) {
  for (unsigned long id : {kShow, kHide, kMoveUp, kMoveDown}) enable(id, false);
  w_->info->clear();
  if (!selected) return;
  QListWidget* list = shownList ? w_->shown : w_->hidden;
  const QList<QListWidgetItem*> chosen = list->selectedItems();
  if (chosen.isEmpty()) return;
  const bool name = std::any_of(chosen.begin(), chosen.end(),
                                [](QListWidgetItem* i) { return i->data(kRoleColumn).toInt() == kColumnName; });
  if (name) {
    // The name column stays first: it can be neither hidden nor moved.
    w_->info->setText(toQ(deskText(kTextNameFixed)));
    return;
  }
  if (!shownList) {
    enable(kShow, true);
    return;
  }
  enable(kHide, true);
  if (chosen.size() == 1) {
    const int row = list->row(chosen.front());
    enable(kMoveUp, row >= 2);
    enable(kMoveDown, row + 1 < list->count());
  }
}

void ColumnDialog::moveSelected(bool toShown) {
  QListWidget* target = toShown ? w_->shown : w_->hidden;
  QListWidget* source = toShown ? w_->hidden : w_->shown;
  target->setFocus();
  {
    const QSignalBlocker quietTarget(target), quietSource(source);
    target->clearSelection();
    for (int i = 0; i < source->count();) {
      QListWidgetItem* item = source->item(i);
      if (!item->isSelected()) {
        ++i;
        continue;
      }
      source->takeItem(i);
      target->addItem(item);
      item->setSelected(true);
    }
  }
  updateButtons(true, toShown);
}

void ColumnDialog::checkChanged(bool compare) {
  changed_ = compare && (ColumnSettings::listOf(shownColumns()) != settings_.showing() ||
                         ColumnSettings::listOf(hiddenColumns()) != settings_.hidden());
  enable(kApply, changed_);
}

void ColumnDialog::saveSettings() {
  if (!changed_) return;
  settings_.setShowing(ColumnSettings::listOf(shownColumns()));
  settings_.setHidden(ColumnSettings::listOf(hiddenColumns()));
}

bool ColumnDialog::command(unsigned long id) {
  QListWidget* shown = w_->shown;
  switch (id) {
    case kShow:
    case kHide:
      moveSelected(id == kShow);
      checkChanged(true);
      return true;
    case kMoveUp:
    case kMoveDown: {
      shown->setFocus();
      const QList<QListWidgetItem*> chosen = shown->selectedItems();
      if (chosen.isEmpty()) return true;
      const int row = shown->row(chosen.front());
      const int to = id == kMoveUp ? row - 1 : row + 1;
      // The name column is never passed.
      if (to < 1 || to >= shown->count()) {
        enable(id, false);
        return true;
      }
      {
        const QSignalBlocker quiet(shown);
        QListWidgetItem* item = shown->takeItem(row);
        shown->insertItem(to, item);
        shown->clearSelection();
        item->setSelected(true);
        shown->setCurrentItem(item);
      }
      updateButtons(true, true);
      checkChanged(true);
      return true;
    }
    case kDefaults:
      for (unsigned long b : {kShow, kHide, kMoveUp, kMoveDown}) enable(b, false);
      fill(true);
      checkChanged(true);
      return true;
    case kOk:
      if (changed_) {
        send_(kCmdColumnsHide);
        saveSettings();
        send_(kCmdColumnsShow);
      }
      dismiss(kOk);
      return true;
    case kApply:
      if (!changed_) return true;
      send_(kCmdColumnsHide);
      saveSettings();
      enable(kApply, false);
      send_(kCmdColumnsShow);
      changed_ = false;
      return true;
    case kCancel:
      changed_ = false;
      enable(kApply, false);
      dismiss(kCancel);
      return true;
    case kHelp:
      try {
        help_->show(kHelpPanel);
      } catch (const IException&) {
        // A panel the library lacks shows nothing.
      }
      return true;
    default:
      return false;
  }
}
