// Checkpoint texts, the checkpoint list and the checkpoint dialogs.
#include "forms/formclient/checkpoints/checkpoints.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "forms/formmodel/designermessages.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/strings.h"
#include "platform/classlib/gui/icontainer.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/iexception.h"

namespace {

constexpr unsigned kNoCheckpoints = 24937;
constexpr unsigned kCheckpointUnreadable = 24539;
constexpr unsigned kStandardKindText = 11337, kUserKindText = 11338;
constexpr unsigned kHeadingName = 10237, kHeadingDate = 10080, kHeadingTime = 11332, kHeadingKind = 11339;
constexpr unsigned kButtonTexts[] = {28052, 28240, 28249};

IString checkpointText(unsigned id) {
  try {
    return RString(id);
  } catch (const IException&) {
    return IString();
  }
}

// A label as a column heading: without its closing colon.
IString heading(const IString& label) {
  std::string t = label.str();
  while (!t.empty() && (t.back() == ':' || t.back() == ' ')) t.pop_back();
  return IString(t);
}

}  // namespace

void fileTimeText(const IString& fileName, IString& result) {
  result = IString();
  struct stat info {};
  if (fileName.length() == 0 || ::stat(fileName.c_str(), &info) != 0) return;
  std::tm local{};
  if (!::localtime_r(&info.st_mtime, &local)) return;
  char buffer[80];
  std::snprintf(buffer, sizeof buffer, "%d/%02d/%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min);
  result = IString(buffer);
}

std::vector<CheckpointItem> checkpointItems(SourceFilex& source, std::vector<UnreadableCheckpoint>* unreadable) {
  std::vector<CheckpointItem> items;
  const auto add = [&](const IString& shown, const IString& loadName, const IString& file, int kind, unsigned kindText) {
    IString when;
    errno = 0;
    fileTimeText(file, when);
    if (when.length() == 0) {
      // A user checkpoint is the user's own: reported, never forgotten here.
      const int why = file.length() ? errno : ENOENT;
      if (kind == chkPtUser && unreadable) unreadable->push_back({shown, IString(std::strerror(why ? why : ENOENT))});
      return;
    }
    const std::string w = when.str();
    const size_t blank = w.find(' ');
    CheckpointItem item;
    item.name = shown;
    item.loadName = loadName;
    item.dateText = IString(w.substr(0, blank));
    item.timeText = IString(w.substr(blank + 1));
    item.kindText = checkpointText(kindText);
    item.kindCode = kind;
    items.push_back(item);
  };
  struct Standard {
    IString file;
    unsigned shown;
    int kind;
  };
  const Standard standards[] = {{source.qryInitialLoadChkPtName(), 11331, chkPtFile},
                                {source.qryDesignEditChkPtName(), 11333, chkPtFile},
                                {source.qryEditDesignChkPtName(), 11335, chkPtFile},
                                {source.qryRemoveDSZChkPtName(), 11336, chkPtFile},
                                {source.qryAutomaticChkPtName(), 11341, chkPtAutomatic}};
  for (const Standard& s : standards)
    if (s.file.length()) add(checkpointText(s.shown), s.file, s.file, s.kind, kStandardKindText);
  for (const IString& name : source.qryUserChkPtNames())
    add(name, name, source.qryUserChkPtFile(name), chkPtUser, kUserKindText);
  return items;
}

// ---- The name dialog ---------------------------------------------------------

CheckpointNameDialog::CheckpointNameDialog(IWindow* owner, SourceFilex& source)
    : BasicDialog(kDialogId, owner, 11325, 28081), source_(source) {
  if (auto* label = control<IStaticText>(1280)) label->setText(checkpointText(kHeadingName));
  if (auto* name = control<IEntryField>(kNameField)) name->setLimit(kNameLimit);
  const unsigned long buttons[] = {kCreate, kCancel, kHelp};
  for (int i = 0; i < 3; ++i)
    if (auto* b = control<IPushButton>(buttons[i])) b->setText(checkpointText(kButtonTexts[i]));
  if (auto* help = control<IPushButton>(kHelp)) help->setHelpButton();
}

CheckpointNameDialog::~CheckpointNameDialog() = default;

bool CheckpointNameDialog::command(ICommandEvent& event) {
  switch (event.commandId()) {
    case kCreate: {
      auto* name = control<IEntryField>(kNameField);
      source_.makeUserChkPt(name ? name->text() : IString());
      dismiss(0);
      return true;
    }
    case kCancel: dismiss(0); return true;
    default: return false;
  }
}

// ---- The list dialog ---------------------------------------------------------

// One checkpoint in the list: its name, date, time and kind.
class CheckpointListDialog::Row : public IContainerObject {
 public:
  explicit Row(const CheckpointItem& item)
      : IContainerObject(item.name, item.kindCode == chkPtUser ? kUserIcon : kDesignIcon), item_(item) {}
  IString columnText(unsigned long index) const override {
    switch (index) {
      case 1: return item_.dateText;
      case 2: return item_.timeText;
      case 3: return item_.kindText;
      default: return iconText();
    }
  }
  const CheckpointItem& item() const { return item_; }

 private:
  const CheckpointItem& item_;
};

struct CheckpointListDialog::Selection : IContainerHandler {
  explicit Selection(CheckpointListDialog& d) : dialog(d) {}
  bool selectedChanged(IContainerEvent&) override {
    dialog.selectionChanged();
    return false;
  }
  CheckpointListDialog& dialog;
};

CheckpointListDialog::CheckpointListDialog(IWindow* owner, SourceFilex& source)
    : BasicDialog(kDialogId, owner, 11327, 28082), source_(source), selection_(std::make_unique<Selection>(*this)) {
  if (IContainerControl* cnr = list()) selection_->handleEventsFor(cnr);
  if (auto* label = control<IStaticText>(1289)) label->setText(checkpointText(11328));
  const unsigned long buttons[] = {kRestore, kCancel, kHelp};
  const unsigned labels[] = {11330, 28240, 28249};
  for (int i = 0; i < 3; ++i)
    if (auto* b = control<IPushButton>(buttons[i])) b->setText(checkpointText(labels[i]));
  if (auto* help = control<IPushButton>(kHelp)) help->setHelpButton();
  fill();
}

CheckpointListDialog::~CheckpointListDialog() {
  if (IContainerControl* cnr = list()) {
    selection_->stopHandlingEventsFor(cnr);
    cnr->removeAllObjects();
    for (const auto& column : columns_) cnr->removeColumn(column.get());
  }
}

IContainerControl* CheckpointListDialog::list() const { return control<IContainerControl>(kList); }

void CheckpointListDialog::fill() {
  std::vector<UnreadableCheckpoint> unreadable;
  items_ = checkpointItems(source_, &unreadable);
  for (const UnreadableCheckpoint& u : unreadable)
    CommonView::displayFrameMessage(designerMessageText(kCheckpointUnreadable, {u.name.c_str(), u.reason.c_str()}));
  if (items_.empty() && unreadable.empty()) {
    const IString none = checkpointText(kNoCheckpoints);
    CommonView::displayFrameMessage(none.length() > 3 ? none.subString(4) : none);
  }
  IContainerControl* cnr = list();
  if (!cnr) return;
  cnr->removeAllObjects();
  rows_.clear();
  if (columns_.empty()) {
    const unsigned headings[] = {kHeadingName, kHeadingDate, kHeadingTime, kHeadingKind};
    for (unsigned long i = 0; i < 4; ++i) {
      auto column = std::make_unique<IContainerColumn>(i == 0 ? IContainerColumn::iconTextData : i);
      column->setHeadingText(heading(checkpointText(headings[i])));
      cnr->addColumn(column.get());
      columns_.push_back(std::move(column));
    }
    cnr->showDetailsView();
  }
  for (const CheckpointItem& item : items_) {
    rows_.push_back(std::make_unique<Row>(item));
    cnr->addObject(rows_.back().get());
  }
  cnr->fitAllColumns();
}

void CheckpointListDialog::selectionChanged() {
  IContainerControl* cnr = list();
  IContainerObject* cursored = cnr ? cnr->cursoredObject() : nullptr;
  if (auto* restore = control<IPushButton>(kRestore)) restore->enable(cursored && cnr->isSelected(cursored));
}

bool CheckpointListDialog::command(ICommandEvent& event) {
  switch (event.commandId()) {
    case kRestore: {
      // The cursored checkpoint, when it is also selected.
      IContainerControl* cnr = list();
      IContainerObject* cursored = cnr ? cnr->cursoredObject() : nullptr;
      if (auto* row = dynamic_cast<Row*>(cursored); row && cnr->isSelected(row))
        source_.loadCheckpoint(row->item().loadName, row->item().kindCode);
      dismiss(0);
      return true;
    }
    case kCancel: dismiss(0); return true;
    default: return false;
  }
}
