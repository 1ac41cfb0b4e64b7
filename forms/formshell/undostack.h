// The designer's undo: deletions are recorded as undo objects in steps
// (chains); Undo reverses the newest step, and a step that falls off the
// stack, or is still there when the file closes, is made permanent.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

struct anynode;

class PLAT_EXPORT UndoObject {
public:
  using UndoID = std::uint8_t;  // 1 a deletion; 0 "no object"

  UndoObject(anynode* node, UndoID id, void* data);
  // Frees nothing of the node or the data.
  virtual ~UndoObject();
  virtual UndoID id() const { return id_; }
  virtual void* data() const { return data_; }
  virtual IString asString() const { return IString(); }
  // Reverses the recorded change.
  virtual void undo() = 0;
  // Kinds that override it call this after their own work.
  virtual void makeChangePermanent() { permanent_ = 1; }

  anynode* node() const { return node_; }
  int isPermanent() const { return permanent_; }

private:
  anynode* node_;
  UndoID id_;
  void* data_;
  int permanent_ = 0;
};

class PLAT_EXPORT UndoStack {
public:
  UndoStack();
  ~UndoStack();
  UndoStack(const UndoStack&) = delete;
  UndoStack& operator=(const UndoStack&) = delete;

  // Takes ownership of the object (null adds nothing); returns 1.
  int addUndo(UndoObject* object);
  // 1: the following objects form one step; anything else ends a bracket.
  void beginChain(int start);
  void endChain();
  // Undoes the newest step, newest object first.
  void undo(unsigned int = 0);
  // Makes the oldest step permanent; 1 when there was one.
  int commitOldest();
  // Commits every step; the result of the last commit (0 when empty).
  int removeAll();
  int empty() const { return steps_.empty() ? 1 : 0; }
  UndoObject::UndoID typeOfTopObject() const;
  // The Undo menu item's text.
  IString asString(unsigned int = 0) const;
  // Number of steps held.
  std::size_t steps() const { return steps_.size(); }

private:
  using Chain = std::vector<std::unique_ptr<UndoObject>>;
  std::deque<std::unique_ptr<Chain>> steps_;  // oldest first
  Chain* currentChain_ = nullptr;
  int chaining_ = 0;
  int undoing_ = 0;  // the changes an undo makes are no new steps
};
