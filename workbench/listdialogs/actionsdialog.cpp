// The confirmation list before the organizer removes items or runs the
// resolved commands of an action.
#include "base/toolbase.h"
#include "workbench/listdialogs/internal.h"
#include "workbench/listdialogs/listdialogs.h"
#include "workbench/listdialogs/plmids.h"

namespace {

constexpr unsigned long kTemplateRemove = plmid::removeDialog::kPage;
constexpr unsigned long kTemplateRun = plmid::runActionDialog::kPage;
constexpr unsigned long kTitleRemove = plmtext::kRemoveItemsProject;
constexpr unsigned long kTitleRun = plmtext::kRunAction;
constexpr unsigned long kInfoRemove = plmtext::kItemsListedWillRemovedProject;
constexpr unsigned long kListId = 3221;
constexpr unsigned long kCommandLabelId = plmtext::kCommand;
constexpr unsigned long kCommandTextId = 3310;
// The help of the two dialogs: a help table each (named as the template),
// whose panels stand in the organizer's help library.
constexpr const char* kActionsHelpLibrary = "ZOLPLMR.hlp";

// The list's height, in multiples of its own minimum, by the number of commands.
int heightFactor(const LinkedListOfPtrsToStringKeys* commands) {
  if (!commands) return 5;
  const int c = commands->count();
  if (c <= 1) return 2;
  if (c <= 9) return 3;
  return 6;
}

}  // namespace

WBXactionsDialog::WBXactionsDialog(ListWindow* owner, IFont* font, const BaseActionType action,
                                   const IString& command, const IString& comment,
                                   LinkedListOfPtrsToStringKeys* commands)
    : PLMDialogBase(action == removeItems ? kTemplateRemove : kTemplateRun, owner, font, IString(),
                    0, nullptr),
      actionType_(action),
      commandList_(commands) {
  listdialogs::setFrameIcon(this, listdialogs::kIconProject);
  const bool running = action == runItemAction || action == runProjectAction;
  unsigned long row = 2;  // the list's row: at the top, or below the command
  if (action == removeItems) {
    setTitleText(kTitleRemove);
    infoMessage(kInfoRemove);
  } else if (running) {
    setTitleText(kTitleRun);
    infoArea().setInactiveText(comment);
  }
  selectedList_ = new selectedContainer(kListId, this, client_, action, font);
  own(selectedList_);
  try {
    help_ = std::make_unique<IMerrowHelpWindow>(
        IResourceId(action == removeItems ? kTemplateRemove : kTemplateRun, listdialogs::dialogLibrary()), this);
    help_->addLibraries(kActionsHelpLibrary);
  } catch (const IException&) {
    // Without its help the dialog still works; the Help button then shows nothing.
  }
  if (running) {
    commandLabel_ = new IStaticText(kCommandLabelId, client_, client_, IRectangle(),
                                    dialogString(kCommandLabelId));
    own(commandLabel_);
    commandLabel_->setMinimumSize(ISize(long(IFont().textWidth(commandLabel_->text())) + 10,
                                        commandLabel_->minimumSize().height()));
    commandText_ = new IStaticText(kCommandTextId, client_, client_, IRectangle(), command);
    own(commandText_);
    // The template is shown as written: its "&" marks a substitution, no
    // mnemonic.
    commandText_->enableMnemonic(false);
    client_->addToCell(commandLabel_, 2, 2);
    client_->addToCell(commandText_, 3, 2, 2, 1);
    client_->setRowHeight(3, 8);
    row = 4;
  }
  if (commands) {
    for (ByStringLinkedClass* entry = commands->first(); entry; entry = commands->next()) {
      auto* item = static_cast<doActionItem*>(entry);
      selectedList_->addObject(new selectedObject(selectedList_, item->key, item), true);
    }
    listFilled_ = 1;
  }
  heightFactor_ = heightFactor(commands);
  const ISize listSize = selectedList_->minimumSize();
  const long lineHeight = std::max<long>(listSize.height(), long(IFont().maxCharHeight()) + 6);
  selectedList_->setMinimumSize(ISize(std::max<long>(10 * listSize.width(), 480),
                                      heightFactor_ * lineHeight));
  client_->addToCell(selectedList_, 2, row, 3, 1);
  finishLayout(false, false);
  client_->addToCell(buttonRow_, 2, row + 2, 3, 1);
  // The grid keeps its outer margins; the list's last column takes the
  // extra width, so the command template stays beside its label.
  client_->setColumnWidth(1, 10);
  client_->setColumnWidth(4, 0, true);
  client_->setColumnWidth(5, 10);
  client_->setRowHeight(1, 10);
  client_->setRowHeight(row, 0, true);
  client_->setRowHeight(row + 3, 10);
  moveSizeToClient(IRectangle(IPoint(300, 100), client_->minimumSize()));
}

WBXactionsDialog::~WBXactionsDialog() = default;

void WBXactionsDialog::addListItems() {
  if (listFilled_) return;
  if (owner_) owner_->sendEvent(IMessageId::command, IEventParameter1(kCmdFillSelection));
  listFilled_ = 1;
}

bool WBXactionsDialog::handleOK(bool dismiss) {
  if (dismiss) closeWith(kCmdOK);
  return true;
}
