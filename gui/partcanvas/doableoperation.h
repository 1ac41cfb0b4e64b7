// The undo records of the design editor: DoableOperation, the base of every
// editor action that can be taken back, the composite MultipleOperation,
// the moves and sizes of parts (MoveOperation), the change of one part
// attribute (AttributeChangeOperation), and the creation and removal of
// parts (PartLifeOperation). The undo list owns them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win/exports.h"

class IDesedit;
class PWindow;
namespace ormel {
class Environment;
}

class PLAT_EXPORT DoableOperation {
public:
  virtual ~DoableOperation();
  // 0: adding the operation empties the undo list first.
  virtual int keepsHistory() const = 0;
  virtual int canRedo() const = 0;
  virtual int canUndo() const = 0;
  // 0: the entries after it are dropped when a redo makes it current.
  virtual int keepsRedoEntries() const = 0;
  virtual std::string description() const = 0;
  virtual std::unique_ptr<DoableOperation> clone() const = 0;
  // A new operation that leads from the present state to this one's final
  // state; null when it has nothing to lead from.
  virtual std::unique_ptr<DoableOperation> fromCurrentState() const = 0;
  virtual int redo() = 0;
  virtual int undo() = 0;
};

// Several operations as one entry, redone and undone alike first to last
// (in the order they were added); a run stops at the first element that fails.
class PLAT_EXPORT MultipleOperation : public DoableOperation {
public:
  MultipleOperation() = default;
  MultipleOperation(const MultipleOperation& other);
  MultipleOperation& operator=(const MultipleOperation&) = delete;
  void add(std::unique_ptr<DoableOperation> op);
  std::size_t size() const { return ops_.size(); }
  bool empty() const { return ops_.empty(); }
  int keepsHistory() const override;
  int canRedo() const override;
  int canUndo() const override;
  int keepsRedoEntries() const override;
  std::string description() const override;
  std::unique_ptr<DoableOperation> clone() const override;
  std::unique_ptr<DoableOperation> fromCurrentState() const override;
  int redo() override;
  int undo() override;

private:
  // 0 when an element, asked from the last to the first, answers 0.
  int all(int (DoableOperation::*question)() const) const;
  std::vector<std::unique_ptr<DoableOperation>> ops_;
};

// The stored rectangle of a part: left and bottom in its parent (y up).
struct PartRect {
  long left = 0;
  long bottom = 0;
  long width = 0;
  long height = 0;
  bool operator==(const PartRect&) const = default;
};

// A part moved or sized from one rectangle to another. The part is named by
// its ID in its editor, so that the record stays good when the part is made
// again by the undo of its removal.
class PLAT_EXPORT MoveOperation : public DoableOperation {
public:
  MoveOperation(IDesedit* editor, unsigned long partId, PartRect before, PartRect after);
  int keepsHistory() const override { return 1; }
  int canRedo() const override { return 1; }
  int canUndo() const override { return 1; }
  int keepsRedoEntries() const override { return 1; }
  std::string description() const override { return "Move operation"; }
  std::unique_ptr<DoableOperation> clone() const override;
  std::unique_ptr<DoableOperation> fromCurrentState() const override;
  int redo() override;
  int undo() override;
  unsigned long partId() const { return partId_; }
  const PartRect& before() const { return before_; }
  const PartRect& after() const { return after_; }

private:
  int apply(const PartRect& rect);
  IDesedit* editor_;
  unsigned long partId_;
  PartRect before_;
  PartRect after_;
};

// The text of a text-type part changed, with its validation flags when
// `withFlags` is set. It can be taken back and done again only while its
// part exists and no settings notebook of the part is open.
class PLAT_EXPORT AttributeChangeOperation : public DoableOperation {
public:
  AttributeChangeOperation(IDesedit* editor, unsigned long partId, std::string oldText, std::string newText,
                           int withFlags, std::string oldFlags, std::string newFlags);
  int keepsHistory() const override { return 1; }
  int canRedo() const override { return applicable(); }
  int canUndo() const override { return applicable(); }
  int keepsRedoEntries() const override { return 1; }
  std::string description() const override { return "Text"; }
  std::unique_ptr<DoableOperation> clone() const override;
  std::unique_ptr<DoableOperation> fromCurrentState() const override;
  int redo() override;
  int undo() override;
  int withFlags() const { return withFlags_; }

private:
  int applicable() const;
  int apply(const std::string& text, const std::string& flags);
  IDesedit* editor_;
  unsigned long partId_;
  std::string oldText_;
  std::string newText_;
  int withFlags_;
  std::string oldFlags_;
  std::string newFlags_;
};

// Parts made (or removed) in the editor: the subtree of each is kept as a
// design file image, with the parent's ID and the child index, so that undo
// removes the parts and redo makes them again with the same IDs and names.
class PLAT_EXPORT PartLifeOperation : public DoableOperation {
public:
  struct Saved {
    unsigned long parentId = 0;
    long index = -1;
    unsigned long partId = 0;
    std::string image;  // the subtree as a design file image (binary form)
  };
  // `created`: the parts were made (undo removes them); else removed.
  PartLifeOperation(IDesedit* editor, bool created, std::vector<Saved> parts);
  // The part as it stands now: its parent, its place there and its subtree.
  static Saved save(ormel::Environment* ev, PWindow* part);
  // The parts as they stand (`leaving`) and as they are to stand under the
  // part `parentId`, one after another from `index` on (-1: at its end).
  static void saveForMove(ormel::Environment* ev, const std::vector<PWindow*>& parts, unsigned long parentId,
                          long index, std::vector<Saved>& leaving, std::vector<Saved>& arriving);
  int keepsHistory() const override { return 1; }
  int canRedo() const override { return 1; }
  int canUndo() const override { return 1; }
  int keepsRedoEntries() const override { return 1; }
  std::string description() const override { return created_ ? "Create" : "Delete"; }
  std::unique_ptr<DoableOperation> clone() const override;
  std::unique_ptr<DoableOperation> fromCurrentState() const override;
  int redo() override;
  int undo() override;
  const std::vector<Saved>& parts() const { return parts_; }

private:
  int make();
  int remove();
  IDesedit* editor_;
  bool created_;
  std::vector<Saved> parts_;
};

// The editor's history: the entries at or before the current one are in
// effect, those after it can be redone.
class PLAT_EXPORT UndoList {
public:
  UndoList();
  virtual ~UndoList();
  UndoList(const UndoList&) = delete;
  UndoList& operator=(const UndoList&) = delete;

  virtual void add(std::unique_ptr<DoableOperation> op);
  virtual int doCurrentAgain();
  virtual int undo();
  virtual int redo();
  // A clone of the current operation added and redone.
  virtual int repeat();
  virtual void discardNewer();
  virtual void discardOlder();
  virtual std::size_t countUndoable() const;
  virtual std::size_t countRedoable() const;
  virtual void clear();
  virtual int canRedo() const;
  virtual int canUndo() const;
  // The current entry's operation; null when none is in effect.
  DoableOperation* current() const;
  std::size_t size() const { return ops_.size(); }
  // True while the list undoes, redoes or repeats an entry: the changes the
  // operation makes then record no new entries.
  bool replaying() const { return replaying_ > 0; }

private:
  class Replay;
  // Index of the current entry in ops_; -1 when none is in effect.
  long current_ = -1;
  int replaying_ = 0;
  std::vector<std::unique_ptr<DoableOperation>> ops_;
};
