#include "gui/partmodel/parts/pcontainerwindow.h"

#include <algorithm>

#include "gui/partmodel/builder/room.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/partsequence.h"

namespace {

enum ContainerReason : unsigned long {
  kMoveEmpty = 11,
  kMoveFromNegative = 12,
  kMoveFromBeyond = 13,
  kDeleteNotChild = 18,
  kNthEmpty = 29,
  kNthBeyond = 30,
  kFindNotThere = 105,
};

ormel::ClassInfo pContainerWindowInfo() {
  ormel::ClassInfo info{"PContainerWindow", kPartModule, &PTextWindowNewClass, nullptr, nullptr, nullptr, nullptr,
                        {}, {}, kTextWindowMinorVersion};
  info.introduced = {
      {"_get_controls", nullptr},
      {"_set_controls", nullptr},
      {"deleteChildPWindowWithIndex", nullptr},
      {"getIndexOfPWindowWithID", nullptr},
      {"getIndexOfPWindowWithName", nullptr},
      ORMEL_METHOD(PContainerWindow, moveChildPWindow),
      {"addChildPWindow_I", nullptr},
      {"", nullptr},
      {"getChildPWindowWithIndex", nullptr},
      {"moveChildPWindowToAnother", nullptr},
      {"", nullptr},
      ORMEL_METHOD(PContainerWindow, getNthChildPWindow),
      {"", nullptr},
      {"", nullptr},
      {"getFirstChildPWindow", nullptr},
      ORMEL_METHOD(PContainerWindow, deleteChild),
      {"initializeChildAttributes", nullptr},
      {"getDBRefClasses", nullptr},
      {"", nullptr},
      {"getIndexOfPWindowWithClassEnum", nullptr},
      {"", nullptr},
      {"", nullptr},
      {"locateName", nullptr},
  };
  return info;
}

}  // namespace

ORMEL_DEFINE_CLASS(PContainerWindow, PContainerWindow, kPartModule, pContainerWindowInfo);

PContainerWindow::~PContainerWindow() {
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  deleteIWindow(ev);  // the children's live windows go with this one
  for (PWindow* child : children_) ormel::ormelFree(child, ev);
  children_.clear();
}

PWindow* PContainerWindow::getNextShallowPWindow(Environment*, bool next, unsigned long) {
  shallowCursor_ = next ? shallowCursor_ + 1 : 0;
  return shallowCursor_ >= 0 && shallowCursor_ < static_cast<long>(children_.size()) ? children_[shallowCursor_]
                                                                                    : nullptr;
}

// Pre-order, children from the last to the first.
PWindow* PContainerWindow::getNextDeepPWindow(Environment* ev, bool next, unsigned long flag) {
  if (!next) {
    deepInside_ = false;
    deepCursor_ = static_cast<long>(children_.size()) - 1;
  }
  for (;;) {
    if (deepCursor_ < 0 && !deepInside_) return nullptr;
    if (!deepInside_) {
      deepChild_ = children_[deepCursor_--];
      deepInside_ = true;
      deepChildStarted_ = false;
      return deepChild_;
    }
    PWindow* below = deepChild_->getNextDeepPWindow(ev, deepChildStarted_, flag);
    deepChildStarted_ = true;
    if (below) return below;
    deepInside_ = false;
  }
}

long PContainerWindow::getIndexOfPWindow(Environment*, PWindow* child) {
  const auto found = std::find(children_.begin(), children_.end(), child);
  if (found == children_.end()) {
    setNylException(this, kContainerGroup, kFindNotThere);
    return -kFindNotThere;
  }
  return found - children_.begin();
}

void PContainerWindow::addChildPWindow(Environment* ev, PWindow* child, long index) {
  PWindow* oldTop = child->getTopParentNoException(ev);
  PWindow* newTop = getTopParent(ev);
  child->set_pPWParent(ev, this);
  child->setTopParent(ev, newTop);
  child->_set_p_GUIDO(ev, _get_p_GUIDO(ev));
  const long length = static_cast<long>(children_.size());
  // The codes of the sequence functions, raised negated (101 to 103).
  if (const long code = sequencePositionCheck(index, static_cast<std::uint32_t>(length))) {
    setNylException(this, kContainerGroup, static_cast<unsigned long>(-code));
  } else {
    const long at = index == -1 ? length : index;
    children_.insert(children_.begin() + at, child);
    child->set_l_TabOrderIndex(ev, at);
  }
  if (oldTop != newTop && child->_get_s_Name(ev)) {
    if (oldTop && oldTop != unattached<PWindow>()) oldTop->removeName(ev, child->_get_s_Name(ev));
    if (newTop && newTop != unattached<PWindow>()) newTop->addName(ev, child->_get_s_Name(ev));
  }
}

void PContainerWindow::addName(Environment*, const char* name) {
  if (name) names_.emplace_back(name);
}

void PContainerWindow::removeName(Environment*, const char* name) {
  if (!name) return;
  const auto found = std::find(names_.begin(), names_.end(), name);
  if (found != names_.end()) names_.erase(found);
}

void PContainerWindow::deleteChild(Environment* ev, PWindow* child) {
  const auto found = std::find(children_.begin(), children_.end(), child);
  if (found == children_.end()) {
    setNylException(this, kContainerGroup, kDeleteNotChild);
    return;
  }
  if (PWindow* top = getTopParent(ev); top && top != unattached<PWindow>() && child->_get_s_Name(ev))
    top->removeName(ev, child->_get_s_Name(ev));
  if (IWindowMonitor* monitor = get_pIWindowMonitor(ev)) monitor->childChanged(child, 4);
  children_.erase(found);
  ormel::ormelFree(child, ev);
}

void PContainerWindow::moveChildPWindow(Environment* ev, long from, long to) {
  const long length = static_cast<long>(children_.size());
  if (length == 0) return setNylException(this, kContainerGroup, kMoveEmpty);
  if (from < 0) return setNylException(this, kContainerGroup, kMoveFromNegative);
  if (from >= length) return setNylException(this, kContainerGroup, kMoveFromBeyond);
  PWindow* child = children_[from];
  children_.erase(children_.begin() + from);
  const long at = to == -1 || to > length - 1 ? length - 1 : to;
  children_.insert(children_.begin() + at, child);
  child->set_pPWParent(ev, this);
}

PWindow* PContainerWindow::getNthChildPWindow(Environment*, long n) {
  if (children_.empty()) {
    setNylException(this, kContainerGroup, kNthEmpty);
    return nullptr;
  }
  if (n < 0 || n >= static_cast<long>(children_.size())) {
    setNylException(this, kContainerGroup, kNthBeyond);
    return nullptr;
  }
  return children_[n];
}

void PContainerWindow::restorePWindow(Environment* ev, QWidget* parentWindow, long index) {
  PTextWindow::restorePWindow(ev, parentWindow, index);
  if (checkException(ev)) return;
  for (PWindow* child : children_) {
    child->set_pPWParent(ev, this);
    child->restorePWindow(ev, child->getIWindowParent(ev, this), -1);
    if (checkException(ev)) return;
  }
}

void PContainerWindow::externalize_to_stream(CosPersistenceStream::Stream& s) {
  PTextWindow::externalize_to_stream(s);
  static const char* const labels[] = {"[Count]=", nullptr};
  s.setKeywordTable(labels);
  s.write_long(static_cast<std::int32_t>(children_.size()));
  for (PWindow* child : children_) s.write_object(child);
}

void PContainerWindow::internalize_from_stream(CosPersistenceStream::Stream& s) {
  PTextWindow::internalize_from_stream(s);
  const long n = s.read_long();
  for (long i = 0; i < n; ++i) {
    StreamedObject* object = s.read_object(this);
    auto* child = dynamic_cast<PWindow*>(object);
    if (!child) {
      if (object) s.host().destroyObject(object);
      break;
    }
    children_.push_back(child);
    child->set_l_TabOrderIndex(nullptr, i);
  }
}
