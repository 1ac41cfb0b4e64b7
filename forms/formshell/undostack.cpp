#include "forms/formshell/undostack.h"

#include "forms/formshell/formshell.h"

namespace {
// Texts of the Undo menu item: nothing to undo / undo the last deletion.
constexpr unsigned kUndoNothingText = 4208;
constexpr unsigned kUndoDeleteText = 4206;
}  // namespace

UndoObject::UndoObject(anynode* node, UndoID id, void* data) : node_(node), id_(id), data_(data) {}

UndoObject::~UndoObject() = default;

UndoStack::UndoStack() = default;

UndoStack::~UndoStack() {
  // An object's commit may throw; the stack goes anyway.
  try {
    removeAll();
  } catch (...) {
  }
}

int UndoStack::addUndo(UndoObject* object) {
  std::uint16_t limit = Settings::undoDepth();
  if (limit < 1) limit = 1;
  std::unique_ptr<UndoObject> owned(object);
  // What an undo changes is not undone again (and must not push the step
  // being undone off the stack).
  if (undoing_) return 1;
  if (!currentChain_ && owned) {
    steps_.push_back(std::make_unique<Chain>());
    steps_.back()->reserve(100);
    currentChain_ = steps_.back().get();
  }
  if (owned) {
    currentChain_->push_back(std::move(owned));
    CommonView::enableUndoButton(1);
  }
  if (!chaining_) currentChain_ = nullptr;
  while (steps_.size() > limit) {
    // The chain being filled never falls off: it is the newest one.
    commitOldest();
  }
  return 1;
}

void UndoStack::beginChain(int start) {
  if (start != 1) {
    endChain();
    return;
  }
  chaining_ = 1;
  currentChain_ = nullptr;
}

void UndoStack::endChain() {
  chaining_ = 0;
  currentChain_ = nullptr;
}

void UndoStack::undo(unsigned int) {
  if (!steps_.empty()) {
    Chain& chain = *steps_.back();
    const int was = undoing_;
    undoing_ = 1;
    try {
      while (!chain.empty()) {
        // An exception leaves the object in its chain.
        chain.back()->undo();
        chain.pop_back();
      }
    } catch (...) {
      undoing_ = was;
      throw;
    }
    undoing_ = was;
    if (currentChain_ == &chain) currentChain_ = nullptr;
    steps_.pop_back();
  }
  if (steps_.empty()) CommonView::enableUndoButton(0);
}

int UndoStack::commitOldest() {
  int result = 0;
  if (!steps_.empty()) {
    Chain& chain = *steps_.front();
    while (!chain.empty()) {
      chain.back()->makeChangePermanent();
      chain.pop_back();
    }
    if (currentChain_ == &chain) currentChain_ = nullptr;
    steps_.pop_front();
    result = 1;
  }
  if (steps_.empty()) CommonView::enableUndoButton(0);
  return result;
}

int UndoStack::removeAll() {
  int result = 0;
  while (!steps_.empty()) result = commitOldest();
  return result;
}

UndoObject::UndoID UndoStack::typeOfTopObject() const {
  if (steps_.empty() || steps_.back()->empty()) return 0;
  return steps_.back()->back()->id();
}

IString UndoStack::asString(unsigned int) const {
  return RString(steps_.empty() ? kUndoNothingText : kUndoDeleteText);
}
