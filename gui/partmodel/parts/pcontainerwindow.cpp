#include "gui/partmodel/parts/pcontainerwindow.h"

#include <algorithm>
#include <string>
#include <utility>

#include "gui/controlkit/components/beancenter.h"
#include "gui/controlkit/components/ocxpart.h"
#include "gui/partmodel/builder/room.h"
#include "gui/partmodel/managersupport.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/partsequence.h"

namespace {

constexpr const char* kContainerModule = "control\\common\\pcontwin";

enum ContainerReason : unsigned long {
  kMoveEmpty = 11,
  kMoveFromNegative = 12,
  kMoveFromBeyond = 13,
  kDeleteNotChild = 18,
  kNthEmpty = 29,
  kNthBeyond = 30,
};

ormel::ClassInfo pContainerWindowInfo() {
  ormel::ClassInfo info{"PContainerWindow", kPartModule, &PTextWindowNewClass, nullptr, nullptr, nullptr, nullptr,
                        {}, {}, kTextWindowMinorVersion};
  info.introduced = {
      ORMEL_METHOD(PContainerWindow, _get_controls),
      ORMEL_METHOD(PContainerWindow, _set_controls),
      ORMEL_METHOD(PContainerWindow, deleteChildPWindowWithIndex),
      ORMEL_METHOD(PContainerWindow, getIndexOfPWindowWithID),
      ORMEL_METHOD(PContainerWindow, getIndexOfPWindowWithName),
      ORMEL_METHOD(PContainerWindow, moveChildPWindow),
      ORMEL_METHOD(PContainerWindow, addChildPWindow_I),
      {"", nullptr},
      ORMEL_METHOD(PContainerWindow, getChildPWindowWithIndex),
      ORMEL_METHOD(PContainerWindow, moveChildPWindowToAnother),
      {"", nullptr},
      ORMEL_METHOD(PContainerWindow, getNthChildPWindow),
      {"", nullptr},
      {"", nullptr},
      ORMEL_METHOD(PContainerWindow, getFirstChildPWindow),
      ORMEL_METHOD(PContainerWindow, deleteChild),
      ORMEL_METHOD(PContainerWindow, initializeChildAttributes),
      {"getDBRefClasses", nullptr},
      {"", nullptr},
      ORMEL_METHOD(PContainerWindow, getIndexOfPWindowWithClassEnum),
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
  deleteLiveWindows(ev, false);  // the children's live windows go with this one
  for (PWindow* child : children_) ormel::ormelFree(child, ev);
  children_.clear();
}

std::vector<PWindow*> PContainerWindow::_get_controls(Environment*) const {
  ormel::ormelTraceMethod(kContainerModule, __LINE__, "PContainerWindow", "_get_controls");
  return children_;
}

void PContainerWindow::_set_controls(Environment*, std::vector<PWindow*> controls) {
  ormel::ormelTraceMethod(kContainerModule, __LINE__, "PContainerWindow", "_set_controls");
  children_ = std::move(controls);
  shallowCursor_ = deepCursor_ = -1;
  deepInside_ = false;
  deepChild_ = nullptr;
}

void PContainerWindow::deleteIWindow(Environment* ev) { deleteLiveWindows(ev, true); }

void PContainerWindow::deleteLiveWindows(Environment* ev, bool withChildren) {
  PWindow* parent = get_pPWParentNoExceptions(ev);
  if ((!parent || parent == unattached<PWindow>()) && get_pIWindow(ev))
    OmnuiControls::instance()->hideIWindow(ev, this, true);
  // From the last child: the live menu items and subfile columns are found
  // by their places, which the ones before keep.
  if (withChildren)
    for (auto child = children_.rbegin(); child != children_.rend(); ++child) (*child)->deleteIWindow(ev);
  PTextWindow::deleteIWindow(ev);
}

void PContainerWindow::copyAttributesPM2Ormel(Environment* ev, unsigned long what, long alone) {
  PTextWindow::copyAttributesPM2Ormel(ev, what, alone);
  if (alone != 0) return;
  constexpr unsigned long kChildNoObject = 15;
  for (PWindow* child : children_) {
    if (!ormel::ormelIsObj(child)) return setNylException(this, kContainerGroup, kChildNoObject);
    child->copyAttributesPM2Ormel(ev, what, alone);
  }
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
  // An empty list answers 104, a child not listed 105 (the codes negated).
  const long index = indexInList(child, children_);
  if (index < 0) setNylException(this, kContainerGroup, static_cast<unsigned long>(-index));
  return index;
}

void PContainerWindow::addChildPWindow(Environment* ev, PWindow* child, long index) {
  addChildPWindow_I(ev, child, index, true);
  if (checkException(ev)) return;
  markTreeChanged(ev);
  child->set_pPWParent(ev, this);
  child->setTopParent(ev, getTopParent(ev));
}

void PContainerWindow::addChildPWindow_I(Environment* ev, PWindow* child, long index, bool check) {
  PWindow* oldTop = child->getTopParentNoException(ev);
  PWindow* newTop = getTopParent(ev);
  // A stand-alone document keeps no names; a child that stays in its window
  // keeps its own. The name is made free while the child is still where it
  // was, so only a table that lists the child learns its new name.
  const bool movesNames = check && oldTop != newTop && !documentcalls::isStandAlone(documentOfTree(ev), ev);
  if (movesNames) {
    makePartNameUnique(ev, child, this);
    if (checkException(ev)) return;
  }
  child->set_pPWParent(ev, this);
  child->setTopParent(ev, newTop);
  child->_set_p_GUIDO(ev, _get_p_GUIDO(ev));
  initializeChildAttributes(ev, child);
  // The codes of the sequence functions, raised negated (101 to 103).
  if (const long at = insertIntoList(child, index, children_); at < 0)
    setNylException(this, kContainerGroup, static_cast<unsigned long>(-at));
  else
    child->set_l_TabOrderIndex(ev, at);
  if (movesNames && child->_get_s_Name(ev)) {
    if (oldTop && oldTop != unattached<PWindow>()) oldTop->removeName(ev, child->_get_s_Name(ev));
    if (newTop && newTop != unattached<PWindow>()) newTop->addName(ev, child->_get_s_Name(ev));
  }
  refreshSettingsNotebook(ev, "children");
}

void PContainerWindow::addName(Environment*, const char* name) {
  if (name) names_.emplace_back(name);
}

void PContainerWindow::removeName(Environment*, const char* name) {
  if (!name) return;
  const auto found = std::find(names_.begin(), names_.end(), name);
  if (found != names_.end()) names_.erase(found);
}

bool PContainerWindow::mayPWindowBeAdded(Environment*, PWindow* child, const char*, bool check, bool quiet) {
  constexpr unsigned long kChildNoObject = 14;
  if (!check || ormel::ormelIsObj(child)) return true;
  if (!quiet) setNylException(this, kContainerGroup, kChildNoObject);
  return false;
}

M_PWindow* PContainerWindow::admittedClass(Environment* ev, PWindow* child, const char* className, bool check,
                                           bool quiet, unsigned long group) {
  if (!PContainerWindow::mayPWindowBeAdded(ev, child, className, check, quiet)) return nullptr;
  auto* meta = dynamic_cast<M_PWindow*>(findPartClass(ev, child, className, group));
  return meta == nullptr || checkException(ev) ? nullptr : meta;
}

bool PContainerWindow::locateName(Environment*, const char* name) const {
  return name && std::find(names_.begin(), names_.end(), name) != names_.end();
}

namespace {

// The field part of a database field: "C" a combination box, "E" an entry
// field; the label: "1" a static text, "0" none. 0 when both are known.
int dbRefParts(const std::string& d, std::string& out, const char* fieldPrefix, bool labelPart) {
  int result = 0;
  const char field = d.empty() ? '\0' : d[0];
  if (field == 'C')
    out += std::string(fieldPrefix) + "ComboBox";
  else if (field == 'E')
    out += std::string(fieldPrefix) + "EntryField";
  else
    result = 1;
  const char label = d.size() > 2 ? d[2] : '\0';
  if (label == '1' && labelPart)
    out += " KAPESStaticText";
  else if (label == '0' || label == '1')
    out += " 0";
  else
    result = 1;
  return result;
}

}  // namespace

int PContainerWindow::getDBRefClasses(Environment* ev, const char* description, std::string& classNames,
                                      long where) {
  const std::string d = description ? description : "";
  switch (queryControlType(ev)) {
    case ClassEnum::Canvas:
      return dbRefParts(d, classNames, "KAPES", true);
    case ClassEnum::Subfile: {
      // Every field of a subfile is a subfile entry field.
      const char field = d.empty() ? '\0' : d[0];
      int result = 0;
      if (field == 'C' || field == 'E')
        classNames += "KAPESSubfileEntryField";
      else
        result = 1;
      const char label = d.size() > 2 ? d[2] : '\0';
      if (label != '0' && label != '1') return 1;
      classNames += " 0";
      return result;
    }
    case ClassEnum::FrameWindow:
    case ClassEnum::FrameWindowCanvas: {
      if (where != 2) return 2;
      for (PWindow* child : children_)
        if (child->get_b_IAmClientArea(ev)) return 2;
      return dbRefParts(d, classNames, "KAPES", false);
    }
    case ClassEnum::NotebookPage:
    case ClassEnum::NotebookPageCanvas:
      if (where != 2 || !children_.empty()) return 2;
      return dbRefParts(d, classNames, "KAPES", false);
    default:
      return 2;
  }
}

namespace {

// The control data an OCX control or a Java bean keeps outside the design
// goes with its part.
void deleteStoredControlData(Environment* ev, PWindow* child) {
  const unsigned long id = child->_get_ul_ID(ev);
  switch (child->queryControlType(ev)) {
    case ClassEnum::OCX:
      controlkit::OCXCenter::getOCXCenter()->deleteStorage(id);
      break;
    case ClassEnum::JavaBean:
      // A machine that never ran holds no bean.
      if (controlkit::BeanCenter* center = controlkit::BeanCenter::getBeanCenter(); center->isInitialized()) try {
          center->deleteStorage(static_cast<int>(id));
        } catch (const controlkit::ABeanException&) {
        }
      break;
    default:
      break;
  }
}

}  // namespace

void PContainerWindow::deleteChild(Environment* ev, PWindow* child) {
  const auto found = std::find(children_.begin(), children_.end(), child);
  if (found == children_.end()) {
    setNylException(this, kContainerGroup, kDeleteNotChild);
    return;
  }
  // The outermost deletion's part is shown no more; its live window leaves
  // the screen at once.
  OmnuiControls* builder = OmnuiControls::instance();
  PWindow* const deleting = builder->deletingPart;
  // Nested deletions find the outermost part set and hide nothing.
  if (!deleting) {
    builder->deletingPart = child;
    if (child->get_pIWindow(ev)) builder->hideIWindow(ev, child, true);
  }
  // The subtree goes from the bottom up, each part through its parent's
  // deletion.
  if (auto* container = dynamic_cast<PContainerWindow*>(child))
    while (!container->children_.empty() && !checkException(ev))
      container->deleteChild(ev, container->children_.front());
  markTreeChanged(ev);
  if (PWindow* top = getTopParent(ev); top && top != unattached<PWindow>() && child->_get_s_Name(ev))
    top->removeName(ev, child->_get_s_Name(ev));
  // The document's event links name the part: they go with it.
  if (GUIDO* document = documentOfTree(ev); !documentcalls::isStandAlone(document, ev))
    documentcalls::removeLinkedPWindow(document, ev, child);
  // The editor removes the glasses of parts that have them; it is told of
  // the others.
  if (IWindowMonitor* monitor = get_pIWindowMonitor(ev); monitor && !child->hasGlass(ev))
    monitor->childChanged(child, 4);
  deleteStoredControlData(ev, child);
  // The editor that shows the child lets its glass go with it.
  if (IWindowMonitor* own = child->get_pIWindowMonitor(ev)) own->partGoing(child);
  // The live window goes while the child is whole and still a child: a page
  // leaves its notebook, a menu item its menu, each by its own type.
  child->deleteIWindow(ev);
  children_.erase(std::find(children_.begin(), children_.end(), child));
  ormel::ormelFree(child, ev);
  builder->deletingPart = deleting;
  refreshSettingsNotebook(ev, "children");
}

void PContainerWindow::moveChildPWindow(Environment* ev, long from, long to) {
  const long length = static_cast<long>(children_.size());
  if (length == 0) return setNylException(this, kContainerGroup, kMoveEmpty);
  if (from < 0) return setNylException(this, kContainerGroup, kMoveFromNegative);
  if (from >= length) return setNylException(this, kContainerGroup, kMoveFromBeyond);
  // The child goes in again at `to` before its old entry goes: behind the
  // new one the old entry stays at `from`, before it at `from` + 1.
  const long at = sequenceInsertIndex(to, static_cast<std::uint32_t>(length));
  if (at < 0) return setNylException(this, kContainerGroup, static_cast<unsigned long>(-at));
  PWindow* child = children_[from];
  // The child is inserted as a new one would be: its tab order index is its
  // new place (the others keep theirs) and an open notebook lists it there.
  initializeChildAttributes(ev, child);
  children_.insert(children_.begin() + at, child);
  child->set_l_TabOrderIndex(ev, at);
  refreshSettingsNotebook(ev, "children");
  children_.erase(children_.begin() + (at > from ? from : from + 1));
  child->set_pPWParent(ev, this);
  makeObjectDirty(ev);
}

void PContainerWindow::moveChildPWindowToAnother(Environment* ev, PWindow* child, PContainerWindow* newParent,
                                                 long index) {
  constexpr unsigned long kNoChildren = 21, kNotAChild = 22, kNoNewParent = 23, kBeyondNewParent = 24;
  if (children_.empty()) return setNylException(this, kContainerGroup, kNoChildren);
  const auto found = std::find(children_.begin(), children_.end(), child);
  if (found == children_.end()) return setNylException(this, kContainerGroup, kNotAChild);
  if (!ormel::ormelIsObj(newParent)) return setNylException(this, kContainerGroup, kNoNewParent);
  if (index != -1 && index > static_cast<long>(newParent->children_.size()))
    return setNylException(this, kContainerGroup, kBeyondNewParent);
  // The child joins its new parent before it leaves this one, so a refused
  // insertion leaves it where it was.
  const long from = static_cast<long>(found - children_.begin());
  // The new parent's own rules come first; a refusal has raised its reason.
  if (!newParent->mayPWindowBeAdded(ev, child, nullptr, true, false) || checkException(ev)) return;
  newParent->addChildPWindow(ev, child, index);
  if (checkException(ev)) {
    child->set_pPWParent(ev, this);
    child->setTopParent(ev, getTopParent(ev));
    child->_set_p_GUIDO(ev, _get_p_GUIDO(ev));
    return;
  }
  const bool insertedBefore = newParent == this && index != -1 && index <= from;
  children_.erase(children_.begin() + (insertedBefore ? from + 1 : from));
  child->set_pIWOwner(ev, newParent->getConstructorControlOwner(ev, newParent->get_pIWindow(ev)));
  makeObjectDirty(ev);
  newParent->refreshSettingsNotebook(ev, "children");
  refreshSettingsNotebook(ev, "children");
}

void PContainerWindow::deleteChildPWindowWithIndex(Environment* ev, long index) {
  constexpr unsigned long kNoChildren = 9, kNoObject = 10, kBeyond = 27;
  if (children_.empty()) return setNylException(this, kContainerGroup, kNoChildren);
  if (index < 0 || index >= static_cast<long>(children_.size()))
    return setNylException(this, kContainerGroup, kBeyond);
  if (!ormel::ormelIsObj(children_[index])) return setNylException(this, kContainerGroup, kNoObject);
  deleteChild(ev, children_[index]);
}

PWindow* PContainerWindow::getChildPWindowWithIndex(Environment*, long index) {
  return getSequenceElement(index, children_, this);
}

long PContainerWindow::getIndexOfPWindowWithName(Environment* ev, const char* name) {
  constexpr unsigned long kNullName = 3, kNoChildren = 4, kNoSuchName = 5;
  if (!name) {
    setNylException(this, kContainerGroup, kNullName);
    return 0;
  }
  if (children_.empty()) {
    setNylException(this, kContainerGroup, kNoChildren);
    return 0;
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    const char* childName = children_[i]->_get_s_Name(ev);
    if (childName && std::string(childName) == name) return static_cast<long>(i);
  }
  setNylException(this, kContainerGroup, kNoSuchName);
  return 0;
}

long PContainerWindow::getIndexOfPWindowWithID(Environment* ev, unsigned long id) {
  constexpr unsigned long kNoChildren = 1, kNoSuchID = 2;
  if (children_.empty()) {
    setNylException(this, kContainerGroup, kNoChildren);
    return 0;
  }
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (ormel::ormelIsObj(children_[i]) && children_[i]->_get_ul_ID(ev) == id) return static_cast<long>(i);
  setNylException(this, kContainerGroup, kNoSuchID);
  return 0;
}

long PContainerWindow::getIndexOfPWindowWithClassEnum(Environment* ev, ClassEnum type) {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->queryControlType(ev) == type) return static_cast<long>(i);
  return -1;
}

PWindow* PContainerWindow::getFirstChildPWindow(Environment* ev, ClassEnum type) {
  for (PWindow* child : children_)
    if (child->queryControlType(ev) == type) return child;
  return children_.empty() ? nullptr : children_.back();
}

void PContainerWindow::sortWithTabOrderIndex(Environment* ev) {
  bool swapped = false;
  for (bool pass = true; pass;) {
    pass = false;
    for (std::size_t i = 1; i < children_.size(); ++i)
      if (children_[i - 1]->get_l_TabOrderIndex(ev) > children_[i]->get_l_TabOrderIndex(ev)) {
        std::swap(children_[i - 1], children_[i]);
        pass = swapped = true;
      }
  }
  if (!swapped) return;
  makeObjectDirty(ev);
  for (std::size_t i = 0; i < children_.size(); ++i) {
    children_[i]->set_l_TabOrderIndex(ev, static_cast<long>(i));
    children_[i]->makeObjectDirty(ev);
  }
}

const char* PContainerWindow::defaultChildClass(Environment* ev) {
  switch (queryControlType(ev)) {
    case ClassEnum::FrameWindow:
    case ClassEnum::FrameWindowCanvas:
    case ClassEnum::NotebookPage:
    case ClassEnum::NotebookPageCanvas:
      return "KAPESCanvas";
    case ClassEnum::MenuBar:
    case ClassEnum::Submenu:
    case ClassEnum::PopUpMenu:
      return "KAPESMenuItem";
    case ClassEnum::MenuItem:
      return "KAPESSubmenu";
    case ClassEnum::Notebook:
      return "KAPESNotebookPageCanvas";
    case ClassEnum::Subfile:
      return "KAPESSubfileEntryField";
    default:
      return "";
  }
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
  // The text window skips a canvas's font; it is set once the canvas is up,
  // with or without children, so a reopened canvas shows its own font.
  if (queryControlType(ev) == ClassEnum::Canvas) setIWindowFont(ev, true);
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

bool PContainerWindow::generateRC(Environment* ev, unsigned long a, unsigned long b, unsigned long c) {
  PWindow::generateRC(ev, a, b, c);
  for (PWindow* child : children_) child->generateRC(ev, a, b, c);
  return true;
}
