// The base of every object of the outline and of every row of the details
// pages: one container object per node shown, at the same time the viewer
// (and through it the observer) of its node. It places itself in a
// container control, opens lazily behind a placeholder child, finds its
// children, and follows the model's changes. Insertions and removals that a
// change asks for are posted as user messages to the page that owns the
// control, which does them after the model's dispatch.
#pragma once

#include "forms/formclient/views/viewers.h"
#include "platform/classlib/gui/icontainer.h"
#include "platform/classlib/gui/imenu.h"
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT AnynodeContainer : public IContainerObject {
 public:
  enum ctnr_type : unsigned char {
    anynodeCtnr = 0, keywordCtnr = 1, fieldCtnr = 2, recordCtnr = 3, groupCtnr = 4, fileCtnr = 5,
    keywordDetailsCtnr = 6, fileKeywordCtnr = 7, recordKeywordCtnr = 8, hspecCtnr = 9,
    recordHSpecsCtnr = 10, hspecDetailsCtnr = 11, keyCtnr = 12, recordKeyCtnr = 13
  };
  // User messages to the owning page.
  enum Message : unsigned long {
    insertRecordMessage = 1134, insertFieldMessage = 1144, dropMessage = 1177, insertKeywordMessage = 1185,
    insertHelpMessage = 1187, insertGroupMessage = 1188, insertKeyMessage = 1192
  };
  // The data index of the details column that shows the (empty) trailer.
  static constexpr unsigned long trailerColumn = 0xFFFE;
  static constexpr const char* placeholderText = "dummy";

  // A folder's children: one node type, announced with these ids; a
  // folder with an insertion message inserts new children itself, else the
  // base inserts them (keywords). A new child goes after the one before
  // it, else before the one after it, else last. With `helpOrder` (help
  // specifications) the record's first goes first and one whose previous
  // has no container goes last; a missing one, or a folder without a
  // control, rebuilds the placeholder.
  struct FolderChildren {
    unsigned short type;
    MNotifier::ChangeId added, removed;
    unsigned long insertMessage;
    AnynodeContainer* (*make)(anynode* child, anynode* owner);
    bool helpOrder = false;
  };

  explicit AnynodeContainer(AnyNode* node);
  ~AnynodeContainer() override;

  virtual void expand(IContainerControl* cnr) = 0;
  virtual void contract(IContainerControl* cnr) = 0;
  virtual void insert(IContainerControl* cnr, AnynodeContainer* parent);
  virtual void insertAfter(IContainerControl* cnr, AnynodeContainer* after, AnynodeContainer* parent);
  virtual void remove();
  virtual void update();
  virtual int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data);
  virtual void refresh();
  virtual IString name();
  virtual ctnr_type ctype() { return anynodeCtnr; }
  virtual int showKeyword() { return 0; }
  virtual void makePopUp(IPopUpMenu* popUp) = 0;
  virtual int updateEditMenu(IMenu&) { return 0; }
  virtual int updateSelectedMenu(IMenu&) { return 0; }
  virtual int updateInsertMenu(IMenu&) { return 0; }
  virtual int updateToolsMenu(IMenu&) { return 0; }
  // The text of a details column (1 and up map to the row's own texts).
  virtual IString colText(unsigned int column) { (void)column; return text; }
  virtual void deleteNode();
  virtual AnyNode* anyNodePtr() = 0;
  virtual operator AnynodeViewer*() = 0;

  IString columnText(unsigned long dataIndex) const override;

  void removeChildren();
  // A child of that kind of an open container; null otherwise.
  AnynodeContainer* findContainer(ctnr_type kind);
  // The container of a node: among every object for a file or a group,
  // else among the children of this open container; folders never match.
  AnynodeContainer* findContainer(anynode* node);
  // The child shown just before `child`, or null.
  AnynodeContainer* childBefore(AnynodeContainer* child);

  IContainerControl* control() const { return cnr; }
  int isInserted() const { return inserted; }
  static bool isFolder(ctnr_type kind);
  static bool isPlaceholder(const IContainerObject* object);

 protected:
  // The base reactions to the error state and the name (not virtual).
  void showErrorState();
  void showName();
  // Adds the placeholder child that makes the object openable.
  void addPlaceholder();
  // Posts a user message to the window that owns the control.
  void postToPage(unsigned long message, const void* parameter2);
  bool isTreeShown() const { return cnr && cnr->isTreeView(); }
  bool isOpen() const { return cnr && inserted && cnr->isExpanded(this); }
  void removeChild(MNotifier::ChangeId id, anynode* removed);
  // The change handling common to the folders: a fixed icon, moved
  // children taken out and put back, new children in model order.
  int folderUpdate(MNotifier::ChangeId id, MNotifier::MNotificationData* data, const FolderChildren& children);
  // Drops the children and puts the placeholder back when some remain.
  void rebuildPlaceholder();
  void insertKeyword(ND_Keyword* keyword);

  IString text;
  IString trailer;
  AnyNode* nodeObject;
  IContainerControl* cnr = nullptr;
  int inserted = 0;
  unsigned long iconNumber = 0;  // the icon; iconNumber + 1 for a node with an error

 private:
  void place(IContainerControl* cnr, AnynodeContainer* after, AnynodeContainer* parent, bool last);
};
