// The import window: one page per file of an imported set, each listing what
// the set offers that the user's own file lacks or has differently. The user
// takes, leaves or renames items; on OK the taken ones are merged into the
// user's files.
#pragma once

#include <QMetaObject>

#include <memory>
#include <string>
#include <vector>

#include "base/toolbase.h"
#include "platform/classlib/gui/icontainer.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imenu.h"
#include "workbench/actionfile/actionfile.h"

class ActionsWindow;
class ImportContainer;
class ImportPage;
class ImportWindow;
class QTreeWidget;

namespace importid {
constexpr unsigned long kFrame = 1000, kNotebook = 3002, kBand = 2003, kHelp = 3000, kOk = 11, kCancel = 12;
constexpr unsigned long kTypesPage = 3003, kFirstActionsPage = 3004;
constexpr unsigned long kHeading = 3337, kSourceLabel = 3338, kContainer = 3339, kButtons = 3024;
constexpr unsigned long kTake = 3334, kRename = 3335, kLeave = 3336;
constexpr unsigned long kMenuTake = 1451, kMenuLeave = 1452, kMenuRename = 1365;
// Pictures of an item: a name that clashes, and one the user renamed clear.
constexpr unsigned long kClashIcon = 19, kRenamedIcon = 21;
}  // namespace importid

// One offered action or named type list (or the placeholder of a page that
// offers nothing).
class ImportItem : public IContainerObject {
public:
  // Data indexes of the comment and take columns.
  static constexpr unsigned long kCommentData = 1, kTakeData = 2;

  ImportItem(ImportContainer* owner, const ActionsListItem& action, int take);
  ImportItem(ImportContainer* owner, const TypesListItem& list, int kind, int take);
  // The placeholder.
  explicit ImportItem(ImportContainer* owner);

  IString columnText(unsigned long dataIndex) const override;
  void setTake(int take);
  int take() const { return take_; }
  const IString& takeText() const { return takeText_; }
  ImportContainer* owner() const { return owner_; }
  bool isTypeList() const { return typeListItem_; }
  bool isPlaceholder() const { return placeholder_; }
  int kind() const { return kind_; }
  const IString& comment() const { return comment_; }
  ActionsListItem& action() { return action_; }
  TypesListItem& typeList() { return typeList_; }
  // The new name of the item and of what it carries.
  void rename(const IString& name);

private:
  ImportContainer* owner_;
  IString comment_;
  int take_ = 0;
  IString takeText_;
  bool typeListItem_ = false;
  bool placeholder_ = false;
  ActionsListItem action_{IString()};
  TypesListItem typeList_;
  int kind_ = 0;
};

// The offered items of one page, and the user's collections they are
// compared with and merged into.
class ImportContainer : public IContainerControl, public IContainerHandler {
public:
  ImportContainer(unsigned long id, ImportPage* page);
  ~ImportContainer() override;

  std::vector<ImportItem*> items() const;
  std::vector<ImportItem*> selectedItems() const;
  ActionsCollection& targetActions() { return actions_; }
  TypesCollection& targetTypes() { return types_; }
  // The width a column shows (0 name, 1 comment, 2 take).
  void setColumnWidth(unsigned long column, unsigned long width);
  // Opens the item's name for editing in place; the end of the edit goes
  // to nameEdited.
  void editName(ImportItem* item);
  // The end of an edit: the name is upper-cased (a type list's put in angle
  // brackets) and the clash marks are set again.
  void nameEdited(ImportItem* item, const IString& text);
  // The last pop-up menu shown (none when it was not offered).
  IPopUpMenu* popUp() const { return popUp_.get(); }

protected:
  bool selectedChanged(IContainerEvent& event) override;
  bool enter(IContainerEvent& event) override;
  bool popUpMenuRequest(IContainerEvent& event) override;

private:
  QTreeWidget* tree() const;
  bool targetHolds(const ImportItem& item, const IString& name);

  ImportPage* page_;
  ActionsCollection actions_;
  TypesCollection types_;
  std::unique_ptr<IPopUpMenu> popUp_;
  QMetaObject::Connection cursorMoved_;
};

class ImportPage : public IMultiCellCanvas, public ICommandHandler {
public:
  // kind 0: the types file; 1..7 the actions file of that level.
  ImportPage(ImportWindow* window, unsigned long id, INotebook* notebook, int kind);
  ~ImportPage() override;

  int kind() const { return kind_; }
  // The name of the file in the set.
  const char* fileName() const;
  // The user's own file the page compares with and merges into.
  IString targetPath() const;
  int isFilled() const { return filled_; }
  // Reads the incoming file and offers what differs; 0 when it cannot be
  // read (the page stays unfilled and is tried again).
  int fill();
  // The taken items into the user's collection, which is then written: the
  // number of items handed over, 0 when none was taken, -1 when the write
  // failed.
  int mergeSelectedItems();
  bool pageCommand(unsigned long id);
  // The buttons follow the container's selection.
  void cursorReaction(bool gained);

  ImportContainer& container() { return *container_; }
  IPushButton& button(unsigned long id);
  IStaticText& sourceLabel() { return *source_; }

protected:
  bool command(ICommandEvent& event) override;

private:
  void setTakeOfSelected(int take);
  void rename();

  ImportWindow* window_;
  int kind_;
  int filled_ = 0;
  std::unique_ptr<IStaticText> heading_, source_;
  // The columns outlive the container that shows them.
  std::vector<std::unique_ptr<IContainerColumn>> columns_;
  std::unique_ptr<ImportContainer> container_;
  std::unique_ptr<IMultiCellCanvas> buttonGrid_;
  std::vector<std::unique_ptr<IPushButton>> buttons_;
};

class ImportWindow : public IFrameWindow, public ICommandHandler, public ISelectHandler {
public:
  // The pages read their files from sourceDirectory (ending in a
  // separator; a leading "<LOCAL>" is dropped), the editor's temporary
  // folder when it is empty; sourceName tells the user where they come from.
  ImportWindow(const IString& sourceName, ActionsWindow* owner, const IString& sourceDirectory = IString());
  ~ImportWindow() override;

  int accepted() const { return accepted_; }
  const IString& sourceName() const { return sourceName_; }
  const IString& sourceDirectory() const { return tempDir_; }
  const IString& settingsDirectory() const { return settingsDir_; }
  ImportPage& page(std::size_t index) { return *pages_.at(index); }
  std::size_t pageCount() const { return pages_.size(); }
  ImportPage* currentPage() const { return current_; }
  INotebook& notebook() { return *notebook_; }
  myInfoArea& infoArea() { return *info_; }
  IPushButton& button(unsigned long id);
  void showStatus(unsigned long text, const IString& i1 = IString());
  bool windowCommand(unsigned long id);

protected:
  bool command(ICommandEvent& event) override;
  bool selected(IControlEvent& event) override;

private:
  void pageSelected(ImportPage* page);

  IString settingsDir_, tempDir_, sourceName_;
  int accepted_ = 0;
  std::unique_ptr<IMerrowHelpWindow> help_;
  std::unique_ptr<INotebook> notebook_;
  std::unique_ptr<myInfoArea> info_;
  std::unique_ptr<IMultiCellCanvas> band_;
  std::vector<std::unique_ptr<IPushButton>> buttons_;
  std::vector<std::unique_ptr<ImportPage>> pages_;
  std::unique_ptr<ITitle> title_;
  ImportPage* current_ = nullptr;
};

// The taken items of every page into the user's files, the actions window's
// status line naming each file in turn: the sum of the pages' counts
// (negative when a write failed).
int mergeSelectedFiles(ImportWindow& import, ActionsWindow& window);
