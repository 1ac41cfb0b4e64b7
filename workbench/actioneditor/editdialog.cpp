// The dialog in which an action is created or changed.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "comm/hostquery/commands/cmdmode.h"
#include "comm/hostquery/hostquery.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/ifiledlg.h"
#include "platform/classlib/iexception.h"
#include "workbench/actioneditor/actionswin.h"
#include "workbench/actioneditor/transfer.h"

namespace {

constexpr const char* kAll = "<ALL>";
// The host prompts the command and hands it back without running it.
constexpr uint32_t kPromptFlags = 0x70703301;
// NylAlias: only hosts of the host's kind, no workstation.
constexpr uint32_t kAliasHostsOnly = 0x100;
constexpr unsigned long kTextPrompting = 1157, kTextProgress = 1107, kTextNotPrompted = 1540, kTextBrowse = 1217;
// The OK button of a dialog that creates an action, and of one that changes it.
constexpr unsigned long kTextCreate = 1214, kTextChange = 1215;
constexpr unsigned long kMsgNoDefaultHost = 1159;
constexpr unsigned long kNameLimit = 256, kCommandLimit = 2000;

IString upper(const IString& s) { return IString::upperCase(s); }

// How a host prompt ended.
enum PromptStatus : int {
  promptDone = 0,
  promptCancelled = 1001,
  promptNotRun = 1002,
  promptFailed = 1003,
  promptError = 1005,
  promptNoHost = 1006,  // no host of the host's kind to prompt on: nothing was sent
};

PromptStatus statusOf(int rc) {
  switch (rc) {
    case 0: return promptDone;
    case 5: return promptNotRun;
    case 12: return promptCancelled;
    case 576: case 577: return promptFailed;
    default: return promptError;
  }
}

// The first name of an alias list (entries end at their zero byte), blanks
// stripped; `skip` entries are passed over.
std::string aliasEntry(const char* list, std::size_t size, int skip) {
  std::size_t at = 0;
  for (int i = 0; i < skip && at < size; ++i) at += strnlen(list + at, size - at) + 1;
  if (at >= size) return {};
  return IString(std::string(list + at, strnlen(list + at, size - at)).c_str()).strip().str();
}

// The workbench's default host: the first active server after the
// workstation; empty when none is active.
std::string defaultHostName() {
  char list[4096] = {};
  // An empty filter: no connection console is offered when none is active.
  if (NylAlias("", 0, list) < 2) return {};
  return aliasEntry(list, sizeof list, 1);
}

// One prompt on the host, run by a worker while the progress window shows.
struct HostPrompt {
  std::string host, request, prompted;
  PromptStatus status = promptError;
  std::atomic<bool> done{false};

  void run() {
    std::string name = host;
    if (IsNylServer(name.c_str())) {
      // The daemon does not prompt: the first host of the host's kind that
      // is reached otherwise does. When there is none nothing is sent.
      char list[4096] = {};
      const int count = NylAlias("", kAliasHostsOnly, list);
      name.clear();
      for (int i = 0; i < count && name.empty(); ++i) {
        const std::string alias = IString(aliasEntry(list, sizeof list, i).substr(0, 8).c_str()).strip().str();
        if (actioneditor::isServerName(alias) && !IsNylServer(alias.c_str())) name = alias;
      }
      if (name.empty()) {
        status = promptNoHost;
        done = true;
        return;
      }
    }
    QreShowEmulation(name.c_str(), 1);
    // The request layer writes the prompted command back into the buffer.
    std::vector<char> buffer(kCommandBufferSize, '\0');
    std::memcpy(buffer.data(), request.data(), std::min(request.size(), buffer.size() - 1));
    void* handle = nullptr;
    const int rc = uint16_t(NylOpen(name.c_str(), kQreOpenCommand, kPromptFlags, buffer.data(), &handle));
    status = statusOf(rc);
    if (status == promptDone) prompted = buffer.data();
    NylClose(handle);
    done = true;
  }
};

// The progress window of a prompt: it closes once the worker is done.
class PromptProgress : public ProgressIndicator {
public:
  PromptProgress(_TYPE_Progress settings, const HostPrompt& prompt) : ProgressIndicator(settings), prompt_(prompt) {
    watch_.start(
        [this] {
          if (prompt_.done) dismiss(0);
        },
        50);
  }

private:
  const HostPrompt& prompt_;
  ITimer watch_;
};

}  // namespace

ActionEditDialog::ActionEditDialog(ActionsPage* page, ActionItem* item, int mode)
    : EditorDialog(aeid::kDialog, &page->window(), page, 1271 + 2 * (page->level() - 1) + (mode ? 1 : 0)),
      item_(item),
      level_(page->level()),
      typesApply_(level_ == 2 || level_ == 3 || level_ == 4 || level_ == 7) {
  IMultiCellCanvas& client = clientGrid();
  auto label = [&](unsigned long id, unsigned long textId, unsigned long column, unsigned long row,
                   unsigned long span = 1) {
    auto l = std::make_unique<IStaticText>(id, &client, this);
    l->setText(editorText(textId));
    client.addToCell(l.get(), column, row, span, 1);
    labels_.push_back(std::move(l));
  };
  label(3304, 3304, 2, 2);
  name_ = std::make_unique<IEntryField>(aeid::kNameField, &client, this);
  client.addToCell(name_.get(), 3, 2, 5, 1);
  label(3306, 3306, 2, 4);
  comment_ = std::make_unique<IEntryField>(aeid::kCommentField, &client, this);
  client.addToCell(comment_.get(), 3, 4, 5, 1);
  label(3309, 3309, 2, 6, 3);
  command_ = std::make_unique<IMultiLineEdit>(aeid::kDialogCommand, &client, this);
  client.addToCell(command_.get(), 2, 8, 3, 2);
  struct Button {
    unsigned long id, textId, column, row, rows;
  };
  // The command's buttons in one column beside it.
  for (const Button& b : {Button{aeid::kBrowse, 1217, 6, 8, 1}, Button{aeid::kPromptHost, 1218, 6, 9, 1},
                          Button{aeid::kVariables, 3009, 6, 10, 1}}) {
    client.addToCell(&addButton(b.id, client, b.textId), b.column, b.row, 1, b.rows);
  }
  flagGrid_ = std::make_unique<IMultiCellCanvas>(aeid::kFlagGroup, &client, this);
  client.addToCell(flagGrid_.get(), 2, 11, 6, 1);
  struct Flag {
    unsigned long id, column;
    bool shown;
  };
  for (const Flag& f : {Flag{aeid::kRemote, 1, level_ != 2}, Flag{aeid::kPrompt, 3, level_ != 2},
                        Flag{aeid::kRefresh, 5, level_ != 1}, Flag{aeid::kCollect, 7, level_ != 1}}) {
    auto box = std::make_unique<ICheckBox>(f.id, flagGrid_.get(), this, IRectangle(), editorText(f.id));
    if (f.shown)
      flagGrid_->addToCell(box.get(), f.column, 1);
    else
      box->hide();
    flags_.push_back(std::move(box));
  }
  if (typesApply_) {
    label(3322, 1285, 2, 13);
    label(3323, 1286, 6, 13, 2);
    available_ = std::make_unique<IListBox>(aeid::kAvailable, &client, this);
    chosen_ = std::make_unique<IListBox>(aeid::kChosen, &client, this);
    client.addToCell(available_.get(), 2, 14, 1, 2);
    client.addToCell(chosen_.get(), 6, 14, 2, 2);
    client.setRowHeight(14, 160, true);
    typeButtons_ = std::make_unique<IMultiCellCanvas>(aeid::kTypeButtons, &client, this);
    for (const Button& b : {Button{aeid::kAddType, 1287, 1, 1, 1}, Button{aeid::kRemoveType, 1290, 1, 3, 1},
                            Button{aeid::kEditTypes, 1288, 1, 5, 1}}) {
      typeButtons_->addToCell(&addButton(b.id, *typeButtons_, b.textId), b.column, b.row);
    }
    client.addToCell(typeButtons_.get(), 4, 14);
  } else {
    client.setColumnWidth(3, 200);
  }
  client.addToCell(&buildButtonRow(mode ? kTextChange : kTextCreate, false), 2, 17, 6, 1);
  // The dialog opens on the action's name.
  name_->setFocus();
  client.setColumnWidth(3, 160, true);
  client.setColumnWidth(8, 10);
  client.setRowHeight(18, 10);

  // The item's values. What may be typed is limited; a longer value read
  // from the file stays whole.
  name_->setText(item->name());
  comment_->setText(item->comment);
  command_->setText(item->command);
  name_->setLimit(std::max<unsigned long>(kNameLimit, item->name().length()));
  comment_->setLimit(std::max<unsigned long>(kNameLimit, item->comment.length()));
  command_->setLimit(std::max<unsigned long>(kCommandLimit, item->command.length()));
  if (level_ != 2) {
    flagBox(aeid::kPrompt).select(item->prompt != 0);
    flagBox(aeid::kRemote).select(item->remote != 0);
    if (item->remote)
      button(aeid::kBrowse).disable();
    else {
      flagBox(aeid::kPrompt).disable();
      button(aeid::kPromptHost).disable();
    }
  }
  if (level_ != 1) {
    flagBox(aeid::kRefresh).select(item->refresh != 0);
    flagBox(aeid::kCollect).select(item->collect != 0);
    if (item->remote) flagBox(aeid::kCollect).disable();
  }
  if (typesApply_) {
    button(aeid::kAddType).disable();
    button(aeid::kRemoveType).disable();
    if (LinkedListOfPtrsToStringKeys* lists = page->typeLists())
      for (auto* list = static_cast<TypesListItem*>(lists->first()); list;
           list = static_cast<TypesListItem*>(lists->next()))
        available_->addAsLast(list->getName());
    // Every action may go back to all types.
    if (available_->locateText(kAll) == IBaseListControl::notFound) available_->addAsFirst(kAll);
    for (unsigned i = 1; i <= item->types.numWords(); ++i) chosen_->addAsLast(item->types.words(i, 1));
    if (chosen_->count() > 0) {
      chosen_->select(0);
      if (const unsigned long at = available_->locateText(chosen_->itemText(0)); at != IBaseListControl::notFound)
        available_->select(at);
    }
  }
  // The grid's own size with room to spare for a long command.
  moveSizeToClient(IRectangle(IPoint(0, 0), client.minimumSize() + ISize(300, 100)));
  handleDialogEvents();
}

ActionEditDialog::~ActionEditDialog() { stopDialogEvents(); }

ICheckBox& ActionEditDialog::flagBox(unsigned long id) {
  for (auto& b : flags_)
    if (b->id() == id) return *b;
  throw IInvalidParameter("no such check box");
}

bool ActionEditDialog::ok() { return valuesTaken() && EditorDialog::ok(); }

bool ActionEditDialog::controlSelected(IControlEvent& event) {
  switch (event.controlId()) {
    case aeid::kRemote: remoteChanged(); return true;
    case aeid::kAvailable: {
      const unsigned long at = available_->selection();
      button(aeid::kAddType)
          .enable(at != IBaseListControl::notFound &&
                  chosen_->locateText(available_->itemText(at)) == IBaseListControl::notFound);
      return true;
    }
    case aeid::kChosen:
      button(aeid::kRemoveType).enable(chosen_->selection() != IBaseListControl::notFound && chosen_->count() > 1);
      return true;
    default: return false;
  }
}

void ActionEditDialog::remoteChanged() {
  const bool remote = flagBox(aeid::kRemote).isSelected();
  button(aeid::kBrowse).enable(!remote);
  button(aeid::kPromptHost).enable(remote);
  flagBox(aeid::kPrompt).enable(remote);
  if (!remote) flagBox(aeid::kPrompt).deselect();
  if (level_ != 1) {
    if (remote) flagBox(aeid::kCollect).deselect();
    flagBox(aeid::kCollect).enable(!remote);
  }
}

// "<ALL>" and named type lists never stand together in one action.
bool ActionEditDialog::addEntry() {
  if (!typesApply_) return false;
  const unsigned long at = available_->selection();
  if (at == IBaseListControl::notFound) return true;
  const IString type = available_->itemText(at);
  if (chosen_->locateText(type) == IBaseListControl::notFound) {
    if (type == kAll)
      chosen_->removeAll();
    else if (const unsigned long all = chosen_->locateText(kAll); all != IBaseListControl::notFound)
      chosen_->remove(all);
    chosen_->select(chosen_->addAsLast(type));
  }
  button(aeid::kAddType).disable();
  if (chosen_->count() <= 1) button(aeid::kRemoveType).disable();
  return true;
}

bool ActionEditDialog::deleteEntry() {
  if (!typesApply_) return false;
  const unsigned long at = chosen_->selection();
  if (at == IBaseListControl::notFound || chosen_->count() <= 1) return true;
  chosen_->remove(at);
  chosen_->select(0);
  button(aeid::kRemoveType).enable(chosen_->count() > 1);
  // The list taken off may be added again.
  const unsigned long offered = available_->selection();
  button(aeid::kAddType)
      .enable(offered != IBaseListControl::notFound &&
              chosen_->locateText(available_->itemText(offered)) == IBaseListControl::notFound);
  return true;
}

bool ActionEditDialog::browse() {
  // Programs of this system carry no extension: every file is offered.
  IFileDialog::Settings settings;
  settings.setTitle(editorText(kTextBrowse)).setFileName("*");
  IFileDialog dialog(nullptr, this, settings);
  if (dialog.pressedOK() && !dialog.fileName().empty()) command_->setText(dialog.fileName());
  command_->setFocus();
  return true;
}

bool ActionEditDialog::promptOnHost() {
  IString command = command_->text();
  command.translate("\n\t\r", "   ");
  command.strip();
  if (command.empty()) return true;
  HostPrompt prompt;
  prompt.request = "?" + command.str();
  prompt.host = defaultHostName();
  // The name goes into the request as the server: anything else is no host.
  if (!actioneditor::isServerName(prompt.host)) {
    showEditorError(this, kMsgNoDefaultHost);
    return true;
  }
  showStatus(kTextPrompting);
  IString verb = command.word(1);
  if (isGuiCommandAvalaible(&verb)) {
    // The request layer shows the command's own prompter, which must run
    // on the windows' thread; it keeps the windows answering meanwhile.
    prompt.run();
  } else {
    std::thread worker([&prompt] { prompt.run(); });
    {
      _TYPE_Progress settings{ProgressIndicator::text1Line, this, editorText(kTextProgress), editorText(kTextProgress),
                              IString(), IString(), IString(), IString(), 0};
      PromptProgress progress(settings, prompt);
      if (!prompt.done) progress.display();
    }
    worker.join();
  }
  lastPromptStatus_ = prompt.status;
  infoArea().setInactiveText(IString(" "));
  if (prompt.status == promptDone) {
    // The host answers the command as prompted, with the question mark
    // the request carried.
    IString prompted(prompt.prompted.c_str());
    prompted.strip();
    if (prompted.length() && prompted[1] == '?') prompted.remove(1, 1);
    if (!prompted.strip().empty()) command_->setText(prompted);
  } else if (prompt.status == promptFailed || prompt.status == promptError || prompt.status == promptNoHost) {
    showStatus(kTextNotPrompted);
  }
  command_->setFocus();
  return true;
}

bool ActionEditDialog::insertVariable() {
  {
    VariableDialog dialog(this, page(), command_.get(), level_);
    dialog.showModally();
  }
  command_->setFocus();
  return true;
}

bool ActionEditDialog::changeEntry() {
  if (!typesApply_) return false;
  const unsigned long at = available_->selection();
  const IString start = at == IBaseListControl::notFound ? IString() : available_->itemText(at);
  LinkedListOfPtrsToStringKeys* lists = page()->typeLists();
  TypeListDialog dialog(this, page(), lists, level_, start);
  dialog.showModally();
  if (!dialog.accepted()) return true;
  available_->removeAll();
  if (lists)
    for (auto* list = static_cast<TypesListItem*>(lists->first()); list;
         list = static_cast<TypesListItem*>(lists->next()))
      available_->addAsLast(list->getName());
  if (available_->locateText(kAll) == IBaseListControl::notFound) available_->addAsFirst(kAll);
  // The action keeps only the lists that still exist.
  for (unsigned long i = chosen_->count(); i-- > 0;)
    if (available_->locateText(chosen_->itemText(i)) == IBaseListControl::notFound) chosen_->remove(i);
  if (chosen_->count() == 0) chosen_->select(chosen_->addAsLast(kAll));
  return true;
}

void ActionEditDialog::error(unsigned long message, IWindow& field, const IString& insert) {
  showEditorError(this, message, insert);
  field.setFocus();
}

// The dialog's values go into the item once they are sound.
bool ActionEditDialog::valuesTaken() {
  const IString name = IString::strip(name_->text());
  if (name.empty()) {
    error(aeid::kMsgRequired, *name_);
    return false;
  }
  for (ActionItem* other : page()->container().items())
    if (other != item_ && upper(IString::strip(other->name())) == upper(name)) {
      error(aeid::kMsgDuplicate, *name_, name);
      return false;
    }
  IString command = command_->text();
  command.translate("\n\t\r", "   ");
  command.strip();
  if (command.empty()) {
    error(aeid::kMsgRequired, *command_);
    return false;
  }
  item_->setName(name);
  item_->command = command;
  item_->comment = IString::strip(comment_->text());
  item_->changed = 1;
  item_->prompt = level_ == 2 ? 0 : flagBox(aeid::kPrompt).isSelected();
  item_->remote = level_ == 2 ? 0 : flagBox(aeid::kRemote).isSelected();
  item_->refresh = level_ == 1 ? 0 : flagBox(aeid::kRefresh).isSelected();
  item_->collect = level_ == 1 ? 0 : flagBox(aeid::kCollect).isSelected();
  if (typesApply_) {
    IString types;
    for (unsigned long i = 0; i < chosen_->count(); ++i) types += (i ? " " : "") + chosen_->itemText(i);
    item_->types = types;
  }
  return true;
}
