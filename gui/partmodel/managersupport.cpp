#include "gui/partmodel/managersupport.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/odf/common/guido.h"

namespace {

constexpr int kMaxRenamings = 102;
constexpr int kRandomNameRange = 9999999;

bool sameName(PWindow* part, Environment* ev, const std::string& name) {
  const char* own = part ? part->_get_s_Name(ev) : nullptr;
  return own != nullptr && name == own;
}

bool attached(const void* pointer) { return pointer != nullptr && pointer != unattached<void>(); }

// initializeName sets the name alone: the table that listed the old name
// (the top window's, or the document's for a main window) learns the new one.
void renameInTables(Environment* ev, PWindow* part, const std::string& old, const std::string& renamed) {
  PWindow* parent = part->get_pPWParentNoExceptions(ev);
  PWindow* top = part->getTopParent(ev);
  // A part not attached yet is listed nowhere, though it may bear the name
  // of another (a clone bears its source's, and its document).
  if (parent == unattached<PWindow>()) return;
  if (attached(parent) && attached(top) && top != part) {
    top->removeName(ev, old.c_str());
    top->addName(ev, renamed.c_str());
    return;
  }
  GUIDO* document = part->_get_p_GUIDO(ev);
  if (!attached(document) || !document->locateName(ev, old.c_str())) return;
  document->removeName(ev, old.c_str());
  document->addName(ev, renamed.c_str());
}

}  // namespace

PartWalker::PartWalker(std::uint8_t kind, GUIDOManager* manager, const char* name, Environment* ev,
                       PWindow* excluded)
    : kind_(kind), name_(name ? name : ""), hasName_(name != nullptr), manager_(manager), ev_(ev),
      excluded_(excluded) {}

PartWalker::PartWalker(std::uint8_t kind, GUIDOManager* manager, Environment* ev, PWindow* excluded)
    : kind_(kind), hasName_(false), manager_(manager), ev_(ev), excluded_(excluded) {}

bool PartWalker::matches(PWindow* part) const {
  if (part == nullptr || part == excluded_) return false;
  if (kind_ == ByName) return hasName_ && sameName(part, ev_, name_);
  if (kind_ == WithEvents) {
    const char* events = part->_get_s_EventName(ev_);
    return events != nullptr && events[0] != '\0';
  }
  return false;
}

PWindow* PartWalker::findMainWindow() {
  for (PWindow* w = manager_->getNextMainWindow_E(0); w; w = manager_->getNextMainWindow_E(1))
    if (matches(w)) return w;
  return nullptr;
}

PWindow* PartWalker::findInTree(PWindow* top) {
  if (top == nullptr) return nullptr;
  if (matches(top)) return top;
  for (PWindow* p = top->getNextDeepPWindow(ev_, false, 1); p; p = top->getNextDeepPWindow(ev_, true, 1))
    if (matches(p)) return p;
  return nullptr;
}

PWindow* PartWalker::next() {
  try {
    for (;;) {
      PWindow* candidate = nullptr;
      switch (state_) {
        case Finished:
          return nullptr;
        case Start:
        case NextMain: {
          PWindow* w = manager_->getNextMainWindow_E(state_ == Start ? 0 : 1);
          if (w == nullptr) {
            state_ = Finished;
            return nullptr;
          }
          main_ = w;
          state_ = FirstBelow;
          candidate = w;
          break;
        }
        case FirstBelow:
        case NextBelow: {
          PWindow* p = main_->getNextDeepPWindow(ev_, state_ == NextBelow, 1);
          if (p == nullptr) {
            state_ = NextMain;
          } else {
            state_ = NextBelow;
            candidate = p;
          }
          break;
        }
      }
      if (matches(candidate)) return candidate;
    }
  } catch (const MgrException&) {
    state_ = Finished;
    throw;
  }
}

bool isPartNameFree(Environment* ev, PWindow* part, const char* name, PWindow* parent, bool useGivenParent) {
  const std::string wanted = name ? name : "";
  PWindow* p = useGivenParent ? parent : part->get_pPWParentNoExceptions(ev);
  if (!attached(p)) {
    GUIDO* document = part->_get_p_GUIDO(ev);
    return !attached(document) || !document->locateName(ev, wanted.c_str());
  }
  PWindow* top = p->getTopParent(ev);
  if (!attached(top)) top = p;
  if (sameName(top, ev, wanted)) return false;
  auto* container = dynamic_cast<PContainerWindow*>(top);
  return container == nullptr || !container->locateName(ev, wanted.c_str());
}

void makePartNameUnique(Environment* ev, PWindow* part, PWindow* parent) {
  std::string name = partNameOf(part, ev);
  for (int renamings = 0;; ++renamings) {
    const bool free = isPartNameFree(ev, part, name.c_str(), parent, true);
    if (part->checkException(ev) || free) return;
    if (renamings == kMaxRenamings) {
      setNylException(nullptr, kClassCodeSupport, kNameNeverFree);
      return;
    }
    const std::string old = partNameOf(part, ev);
    const char* renamed = part->initializeName(ev, static_cast<unsigned long>(std::rand() % kRandomNameRange));
    if (part->checkException(ev)) return;
    name = renamed ? renamed : "";
    renameInTables(ev, part, old, name);
  }
}

ormel::OrmelObject* getSequenceElement(unsigned long index, const PartSequence& sequence) {
  // An inconsistent sequence counts as empty.
  const bool usable = sequence.maximum >= sequence.length && sequence.buffer != nullptr;
  return getSequenceElement(
      index, usable ? sequence.length : 0, [&sequence](std::size_t i) { return sequence.buffer[i]; }, nullptr);
}

ormel::OrmelObject* getSequenceElement(unsigned long index, std::size_t length,
                                       const std::function<ormel::OrmelObject*(std::size_t)>& at,
                                       ormel::OrmelObject* object) {
  ormel::OrmelObject* element = length == 0 || index >= length ? nullptr : at(index);
  unsigned long reason = 0;
  if (length == 0)
    reason = kElementSequenceEmpty;
  else if (index >= length)
    reason = kElementIndexBeyond;
  else if (!ormel::ormelIsObj(element))
    reason = kElementNoObject;
  if (reason == 0) return element;
  setNylException(object, kClassCodeSupport, reason);
  return nullptr;
}

void DirectoryGuard::change(const std::string& directory) {
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  if (error) manager_->setError(MgrErrNum(kMgrReadCurrentDirectory));
  saved_ = current.string();
  active_ = saved_ != directory;
  if (!active_) return;
  std::filesystem::current_path(directory, error);
  if (error) {
    active_ = false;
    manager_->setError(MgrErrNum(kMgrChangeDirectory));
  }
}

void DirectoryGuard::restore() {
  if (!active_) return;
  std::error_code error;
  std::filesystem::current_path(saved_, error);
  if (error) manager_->setError(MgrErrNum(kMgrRestoreDirectory));
  active_ = false;
}

void makeDirectoryGuard(std::unique_ptr<DirectoryGuard>& holder, const std::string& directory,
                        OrmelManager* manager) {
  holder.reset();
  if (directory.empty()) return;
  holder = std::make_unique<DirectoryGuard>(manager);
  holder->change(directory);
}
