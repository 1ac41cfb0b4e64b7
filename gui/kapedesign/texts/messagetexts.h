// The message editor of a project: MessageTextWindow lists the messages of
// the message file's working copy, message boxes and message references,
// keeps the references in step with the "^" labels of the design, and
// stores the boxes and references in the design document (StlInfo) and
// their texts in the working copies (TxmFile, HlpFile). MessageEntryDialog
// shows and edits one message.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui/partmodel/indxfile.h"
#include "gui/partmodel/stlinfo.h"
#include "gui/partmodel/txmfile.h"
#include "platform/classlib/gui/icontainer.h"
#include "platform/classlib/gui/iframe.h"

class FlyOverTexts;
class ProjectTextFiles;
class IHandler;
class MessageEntryDialog;

// One message of the list; its icon text is its id.
class MessageEntry : public IContainerObject {
public:
  enum State : unsigned char { stored = 0, changed = 1, added = 2 };
  static constexpr int kReference = 4;

  MessageEntry() = default;
  MessageEntry(const MessageEntry& other);
  MessageEntry& operator=(const MessageEntry& other);
  bool sameFields(const MessageEntry& other) const;
  IString columnText(unsigned long dataIndex) const override;

  IString id, alias, kindName, label, text, helpText;
  int movable = 0;
  int kind = 0;
  int style = 0;
  int defaultButton = 1;
  int helpId = 0;
  unsigned char state = stored;
};

class MessageTextWindow : public IFrameWindow {
public:
  static constexpr unsigned long kDialogId = 14000;
  static constexpr unsigned long kList = 14001;
  static constexpr unsigned long kSortById = 14003;
  static constexpr unsigned long kSortByKind = 14004;
  static constexpr unsigned long kAdd = 14005;
  static constexpr unsigned long kChange = 14006;
  static constexpr unsigned long kDelete = 14007;
  static constexpr unsigned long kSave = 14008;
  static constexpr unsigned long kClose = 14009;
  static constexpr unsigned long kHelp = 14010;
  static constexpr unsigned long kInfoArea = 14011;
  static constexpr unsigned long kPlaceholder = 14072;

  MessageTextWindow(IWindow* owner, const IString& workStub, ProjectTextFiles& holder);
  ~MessageTextWindow() override;

  bool isValid() const { return valid_; }
  bool isModified() const { return modified_; }
  // The commands of the window's buttons (and 2, cancel).
  void command(unsigned long id);
  // The close of the frame: asks when something is unsaved; true when it
  // may close.
  bool mayClose();
  // Shown at its normal size (also when minimised) with the focus.
  void showNormal();
  void refreshLayout();

  void saveTexts();
  void fillList();
  void sortList();
  void addMessage();
  void changeMessage();
  void deleteMessage();
  void selectionChanged();
  // The entry dialog's OK: the entry becomes the window's current one.
  void takeEntry(std::unique_ptr<MessageEntry> entry);
  void setAccepted() { accepted_ = true; }

  IContainerControl& list() { return *list_; }
  // The entries in the list's order.
  std::vector<MessageEntry*> entries() const;
  const std::set<std::string>& currentReferences() const { return currentRefs_; }
  static IString messageId(long number);
  static IString kindName(int kind);
  static IString kindLetter(int kind);
  static IString styleName(int style);
  static int buttonsOfStyle(int style);

private:
  void reconcileReferences();
  void collectReferences();
  IString labelOf(const IString& id) const;
  long firstFreeNumber() const;
  void setUpColumns();
  void sizeColumns();
  bool loadTexts();
  void resetSortButtons();
  void addSorted(MessageEntry* entry);
  void selectSortByKindForFirst();
  void runEntryDialog(const MessageEntry& entry, const IString& title);

  ProjectTextFiles& holder_;
  StlInfo stl_;
  HlpFile help_;
  TxmFile texts_;
  std::set<std::string> newRefIds_;
  std::set<std::string> removedBoxIds_;
  std::set<std::string> removedRefs_;
  std::set<std::string> currentRefs_;
  bool modified_ = false;
  bool accepted_ = false;
  bool valid_ = false;
  std::unique_ptr<MessageEntry> current_;
  std::unique_ptr<IContainerControl> list_;
  std::vector<std::unique_ptr<IContainerColumn>> columns_;
  std::vector<std::unique_ptr<MessageEntry>> owned_;
  std::unique_ptr<IHandler> commands_;
  std::unique_ptr<IHandler> listEvents_;
  std::unique_ptr<IHandler> selections_;
  std::unique_ptr<FlyOverTexts> flyOver_;
};

class MessageEntryDialog : public IFrameWindow {
public:
  static constexpr unsigned long kDialogId = 14050;
  static constexpr unsigned long kHeading = 14051;
  static constexpr unsigned long kKind = 14053;
  static constexpr unsigned long kText = 14055;
  static constexpr unsigned long kHelpText = 14057;
  static constexpr unsigned long kMovable = 14059;
  static constexpr unsigned long kStyle = 14062;
  static constexpr unsigned long kDefault1 = 14064;
  static constexpr unsigned long kOk = 14067;
  static constexpr unsigned long kCancel = 14068;
  static constexpr unsigned long kAlias = 14220;
  static constexpr unsigned long kInfoArea = 14071;

  MessageEntryDialog(MessageTextWindow& owner, const IString& viewTitle);
  ~MessageEntryDialog() override;

  void showEntry(const MessageEntry& entry);
  void readFields();
  void command(unsigned long id);
  // The style chosen: the default-button choices it has enabled.
  void styleChosen();
  const MessageEntry& workingEntry() const { return working_; }
  // The dialog being run, for whoever drives it; null when none.
  static MessageEntryDialog* running() { return running_; }
  unsigned long runModal();

private:
  MessageTextWindow& owner_;
  MessageEntry working_;
  MessageEntry unchanged_;
  std::unique_ptr<IHandler> commands_;
  std::unique_ptr<IHandler> keys_;
  std::unique_ptr<FlyOverTexts> flyOver_;
  static MessageEntryDialog* running_;
};
