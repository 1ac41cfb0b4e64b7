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

IString padded(const IString& s, unsigned width) {
  std::string t = s.str().substr(0, width);
  t.resize(width, ' ');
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

struct CheckpointListDialog::Selection : ISelectHandler {
  explicit Selection(CheckpointListDialog& d) : dialog(d) {}
  bool selected(IControlEvent& event) override {
    auto* list = dynamic_cast<IListBox*>(event.controlWindow());
    if (!list || list->id() != kList) return false;
    if (auto* restore = dialog.control<IPushButton>(kRestore))
      restore->enable(list->selection() != IBaseListControl::notFound);
    return false;
  }
  CheckpointListDialog& dialog;
};

CheckpointListDialog::CheckpointListDialog(IWindow* owner, SourceFilex& source)
    : BasicDialog(kDialogId, owner, 11327, 28082), source_(source), selection_(std::make_unique<Selection>(*this)) {
  if (auto* list = control<IListBox>(kList)) selection_->handleEventsFor(list);
  if (auto* label = control<IStaticText>(1289)) label->setText(checkpointText(11328));
  const unsigned long buttons[] = {kRestore, kCancel, kHelp};
  const unsigned labels[] = {11330, 28240, 28249};
  for (int i = 0; i < 3; ++i)
    if (auto* b = control<IPushButton>(buttons[i])) b->setText(checkpointText(labels[i]));
  if (auto* help = control<IPushButton>(kHelp)) help->setHelpButton();
  fill();
}

CheckpointListDialog::~CheckpointListDialog() {
  if (auto* list = control<IListBox>(kList)) selection_->stopHandlingEventsFor(list);
}

void CheckpointListDialog::fill() {
  std::vector<UnreadableCheckpoint> unreadable;
  items_ = checkpointItems(source_, &unreadable);
  for (const UnreadableCheckpoint& u : unreadable)
    CommonView::displayFrameMessage(designerMessageText(kCheckpointUnreadable, {u.name.c_str(), u.reason.c_str()}));
  if (items_.empty() && unreadable.empty()) {
    const IString none = checkpointText(kNoCheckpoints);
    CommonView::displayFrameMessage(none.length() > 3 ? none.subString(4) : none);
  }
  // The name column grows with its longest name, up to its limit.
  nameWidth_ = static_cast<unsigned>(checkpointText(kHeadingName).length());
  for (const CheckpointItem& item : items_)
    nameWidth_ = std::min(kNameColumnLimit, std::max(nameWidth_, static_cast<unsigned>(item.name.length())));
  const IFont columns("Monospace", 9);  // the columns line up in a fixed pitch
  if (auto* headings = control<IStaticText>(kHeadings))
    headings->setFont(columns).setText(padded(heading(checkpointText(kHeadingName)), nameWidth_ + 2) + padded(checkpointText(kHeadingDate), 12) +
                      padded(checkpointText(kHeadingTime), 7) + checkpointText(kHeadingKind));
  auto* list = control<IListBox>(kList);
  if (!list) return;
  list->setFont(columns);
  list->removeAll();
  for (const CheckpointItem& item : items_)
    list->addAsLast(padded(item.name, nameWidth_ + 2) + padded(item.dateText, 12) + padded(item.timeText, 7) +
                    item.kindText);
}

bool CheckpointListDialog::command(ICommandEvent& event) {
  switch (event.commandId()) {
    case kRestore: {
      auto* list = control<IListBox>(kList);
      const unsigned long chosen = list ? list->selection() : IBaseListControl::notFound;
      if (chosen != IBaseListControl::notFound && chosen < items_.size())
        source_.loadCheckpoint(items_[chosen].loadName, items_[chosen].kindCode);
      dismiss(0);
      return true;
    }
    case kCancel: dismiss(0); return true;
    default: return false;
  }
}
