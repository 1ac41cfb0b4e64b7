// The designer's clipboard for parts of a design (records, fields, keywords,
// help specifications, keys, groups): copies travel on the system clipboard
// as a flat, versioned image under the private format, so a copy made in one
// designer can be pasted in another, and a damaged or foreign image is
// refused with a message.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "forms/formclient/clipboard/workspace.h"
#include "forms/formmodel/anynode.h"
#include "forms/formmodel/clipboardnode.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT DDSClipBoard {
 public:
  // The private format's name on the system clipboard.
  static constexpr const char* kFormatName = "MERROWLUMO ClipBoard";
  // The room the workspace reserves for a copy's image.
  static constexpr std::size_t kWorkspaceSize = 30000;

  explicit DDSClipBoard(IWindow* owner);
  virtual ~DDSClipBoard();
  DDSClipBoard(const DDSClipBoard&) = delete;
  DDSClipBoard& operator=(const DDSClipBoard&) = delete;

  IWindowHandle owner() const;
  // 1 when the system clipboard holds no designer data.
  int isEmpty();
  virtual int hasText() const;
  // The copied object type (ClipBoardNode::ObjectType) of the designer data
  // on the system clipboard, read from its header; 0 when there is none or
  // it is not the designer's.
  char copiedObjectType();
  // The file kind of that data: display 0, printer 1, physical 4, logical 3,
  // ICF 2; 5 for none.
  char copiedFileType();

  // Records, fields, keywords, help specifications, keys and groups may be
  // copied; on a design page (designPage non-zero) fields and help only.
  static int isNodeCopyable(AnyNode* node, int designPage);

  // Copy (cut 0) or Cut (cut 1) of the selected nodes, in selection order,
  // onto the system clipboard. A subfile record travels with its control
  // record, a group with its records (a group's records are never cut).
  // Cut nodes are deleted, as one undo step, only once the copy is
  // published. Returns 1 when published; 0 with a message shown when
  // nothing could be copied or the clipboard could not be written, and then
  // nothing is deleted.
  // Quiet (the design page's copies): a copy that cannot be made ends
  // without a message.
  int copy(const std::vector<AnyNode*>& selection, int cut, bool quiet = false);
  // The clipboard workspace readied for the next copy (made on the first):
  // a fresh clipboard record in the open design, the copied text emptied;
  // null when there is no design or no room.
  ND_ClipBoard* initializeWorkspace();
  // The clipboard record a workspace holds (null for none).
  static ND_ClipBoard* clipboardPointer(const Workspace* workspace);
  // The next entry of the copied nodes' list, behind `tail` (the first
  // entry for null); null when the workspace holds no clipboard record.
  ND_NodeList* createNodeListNode(ND_NodeList* tail);
  // Marks the clipboard when the node is a field of a printer record that
  // is placed relative to the one before (its pastes drop the spacing).
  static void setIfFromRelativeRecord(AnyNode* node, ClipBoardNode& cb);
  // Publishes the clipboard record `cb` of the workspace (its image, and the
  // text), then carries out a pending cut; a failed publish clears the cut list.
  int copyToSystemClipBoard(ND_ClipBoard* cb);

  // Reads the designer data on the system clipboard into the open design;
  // the result is clipboard() until the next read. 0, with a message shown
  // for data that cannot be read, when there is nothing to paste.
  int copyFromSystemClipBoard();
  ND_ClipBoard* clipboard() const { return clipboardPointer(workspace_.get()); }

  // Paste onto `selected` (the first selected node of an outline or details
  // page, or the node a details page lists). Records pasted onto a record go
  // beside it, into `ownerOfSelected` (its group or the file). The pasted
  // node, or null.
  anynode* paste(anynode* selected, anynode* ownerOfSelected);
  // 1 when the data on the system clipboard may be pasted onto a node of
  // `nodeType` (`target`: the record, for help specifications; may be null).
  int isPasteValid(short nodeType, anynode* target);

  // The plain-text form of the last copy.
  const IString& text() const { return text_; }

 private:
  anynode* copyNode(anynode* node, ClipBoardNode& cb);
  anynode* copyNodeToClipboard(AnyNode* node, ClipBoardNode& cb, ND_Record** related);
  void copyGroupRecords(anynode* group, ClipBoardNode& cb, ND_Record** related);
  std::vector<unsigned char> systemData();

  int pendingCut_ = 0;
  std::vector<anynode*> cutList_;
  std::unordered_map<anynode*, anynode*> copies_;  // the nodes of the running copy and their copies
  ND_NodeList* tail_ = nullptr;                     // the running copy's last list entry
  IString text_;
  std::unique_ptr<Workspace> workspace_;  // made on the first copy or paste
  IWindow* owner_;
};
