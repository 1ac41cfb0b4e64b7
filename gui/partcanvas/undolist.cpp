/*
 * Keeps changes as a row of undoable operations and steps back and forth through it. ops_ holds
 * the entries from oldest to newest, and current_ is the index of the last one in effect, or -1
 * when none is. Undoing runs the current entry and moves the index back, redoing moves it forward
 * first, and adding cuts off or clears entries before it appends. MultipleOperation bundles
 * several operations so that the list handles them as one entry.
 */
#include "gui/partcanvas/doableoperation.h"

DoableOperation::~DoableOperation() = default;

MultipleOperation::MultipleOperation(const MultipleOperation& other) : DoableOperation() {
  for (const auto& op : other.ops_) add(op->clone());
}

void MultipleOperation::add(std::unique_ptr<DoableOperation> op) {
  if (op) ops_.push_back(std::move(op));
}

// Asks from the last operation to the first and stops at the first 0, so a single refusal decides
// for the bundle; an empty bundle answers 1.
int MultipleOperation::all(int (DoableOperation::*question)() const) const {
  for (auto it = ops_.rbegin(); it != ops_.rend(); ++it)
    if (!((**it).*question)()) return 0;
  return 1;
}

int MultipleOperation::keepsHistory() const { return all(&DoableOperation::keepsHistory); }
int MultipleOperation::canRedo() const { return all(&DoableOperation::canRedo); }
int MultipleOperation::canUndo() const { return all(&DoableOperation::canUndo); }
int MultipleOperation::keepsRedoEntries() const { return all(&DoableOperation::keepsRedoEntries); }

std::string MultipleOperation::description() const {
  std::string text = "Multiple Ops:  ";
  for (const auto& op : ops_) text += " " + op->description();
  return text;
}

std::unique_ptr<DoableOperation> MultipleOperation::clone() const {
  return std::make_unique<MultipleOperation>(*this);
}

std::unique_ptr<DoableOperation> MultipleOperation::fromCurrentState() const {
  auto back = std::make_unique<MultipleOperation>();
  for (const auto& op : ops_) back->add(op->fromCurrentState());
  return back;
}

int MultipleOperation::redo() {
  for (auto& op : ops_)
    if (!op->redo()) return 0;
  return 1;
}

int MultipleOperation::undo() {
  for (auto& op : ops_)
    if (!op->undo()) return 0;
  return 1;
}

UndoList::UndoList() = default;

UndoList::~UndoList() { clear(); }

void UndoList::add(std::unique_ptr<DoableOperation> op) {
  if (!op) return;
  // Without history the whole list goes, otherwise just the undone entries beyond current_. With
  // four entries and current_ at 1, entries 2 and 3 go and the new one becomes entry 2.
  if (!op->keepsHistory())
    clear();
  else
    discardNewer();
  ops_.push_back(std::move(op));
  current_ = static_cast<long>(ops_.size()) - 1;
}

// Marks the list as replaying for as long as it lives, whatever way the
// operation ends.
class UndoList::Replay {
public:
  // A count, not a flag, so that the end of a nested replay does not end the outer one.
  explicit Replay(UndoList& list) : list_(list) { ++list_.replaying_; }
  ~Replay() { --list_.replaying_; }
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;

private:
  UndoList& list_;
};

DoableOperation* UndoList::current() const {
  return current_ >= 0 ? ops_[static_cast<std::size_t>(current_)].get() : nullptr;
}

int UndoList::doCurrentAgain() {
  DoableOperation* op = current();
  return op && op->canRedo() ? op->redo() : 0;
}

int UndoList::undo() {
  DoableOperation* op = current();
  if (!op || !op->canUndo()) return 0;
  const Replay replay(*this);
  op->undo();
  --current_;
  return 1;
}

int UndoList::redo() {
  const long candidate = current_ + 1;
  if (candidate >= static_cast<long>(ops_.size())) return 0;
  current_ = candidate;
  DoableOperation* op = current();
  if (!op->keepsRedoEntries()) ops_.resize(static_cast<std::size_t>(current_) + 1);
  const Replay replay(*this);
  return op->canRedo() ? op->redo() : 0;
}

int UndoList::repeat() {
  DoableOperation* op = current();
  if (!op || !op->canRedo()) return 0;
  // add may destroy the entry that op points to, so the clone is made first and the new entry is
  // fetched through current() afterwards.
  add(op->clone());
  const Replay replay(*this);
  return current()->redo();
}

void UndoList::discardNewer() {
  if (current_ < 0) {
    clear();
    return;
  }
  ops_.resize(static_cast<std::size_t>(current_) + 1);
}

void UndoList::discardOlder() {
  if (current_ <= 0) return;
  ops_.erase(ops_.begin(), ops_.begin() + current_);
  current_ = 0;
}

std::size_t UndoList::countUndoable() const { return static_cast<std::size_t>(current_ + 1); }

// With five entries and current_ at 2, three can be undone and two redone.
std::size_t UndoList::countRedoable() const { return ops_.size() - static_cast<std::size_t>(current_ + 1); }

void UndoList::clear() {
  // Oldest first, as the entries were made.
  for (auto& op : ops_) op.reset();
  ops_.clear();
  current_ = -1;
}

int UndoList::canRedo() const {
  const long candidate = current_ + 1;
  return candidate < static_cast<long>(ops_.size()) && ops_[static_cast<std::size_t>(candidate)]->canRedo() ? 1 : 0;
}

int UndoList::canUndo() const {
  const DoableOperation* op = current();
  return op && op->canUndo() ? 1 : 0;
}
