// Part objects: restoring, creating, finding and destroying parts.
#include "runtime/apprun/partobject.h"

#include <cstdio>
#include <cstring>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/ihelpwin.h"
#include "platform/classlib/gui/iwindow.h"

#include "runtime/apprun/component.h"
#include "runtime/apprun/partfactory.h"

namespace apprun {

// Holds a component's parts as a tree under a root that has no part of its own. Each node goes
// from its definition record to a persistent part restored from it, then to a live part made with
// the parent's live part, so creation runs from the top down. Destroying live parts runs from the
// bottom up and keeps the persistent ones, so the same nodes can be created again. Searches and
// notifications walk the same tree, and the attribute methods pass straight to the live part,
// which must exist.
PartObject::PartObject(Component* component)
    : isRoot_(true), component_(component), className_("ROOT"), partName_("ROOT"), windowName_("ROOT") {}

// A definition with parent id 0 is a window; createDynamicPart gives it no parent part.
PartObject::PartObject(const PartDefinition& definition, PartObject* parent, PartFactory* factory,
                       Component* component)
    : isRoot_(false), isWindow_(definition.parentId == 0), component_(component), partId_(definition.id),
      parent_(parent), className_(definition.className), partName_(definition.name),
      windowName_(definition.windowName), definitionText_(definition.record), factory_(factory) {}

PartObject::~PartObject() {
  // The children go first, so their live parts are deleted while the one they were made in still
  // exists.
  children_.clear();
  delete dynamic_;
  dynamic_ = nullptr;
}

// The tree owns the child; the returned pointer stays valid as more children are added, since only
// the owning pointers move.
PartObject* PartObject::addChild(std::unique_ptr<PartObject> child) {
  children_.push_back(std::move(child));
  return children_.back().get();
}

// Needs the persistent part, so callers create or test it first. Only an unknown attribute gives
// the fallback.
std::uint32_t PartObject::numberAttribute(const char* name, std::uint32_t fallback) {
  try {
    return persistent_->queryULongAttribute(name, 0);
  } catch (const partrun::PControl::ExUnknownAttribute&) {
    return fallback;
  }
}

std::int32_t PartObject::createPersistentPart() {
  // A repeated call is a success and does not restore the record again.
  if (persistent_) return VUVRT_RC_OK;
  partrun::PControl* made = nullptr;
  // The factory's exceptions end here as codes: they would otherwise leave
  // the run time's C interface, which answers codes only.
  try {
    if (const std::int32_t rc = factory_->createPersistent(className_, &made)) return rc;
  } catch (const DuvExBadVendorType&) {
    return VUVRT_RC_NO_PART_LIBRARY;
  } catch (const DuvException&) {
    return VUVRT_RC_RESOURCES;
  }
  // The part stays also when its record is refused, so that a later create
  // goes on to the live part instead of failing on the record again.
  persistent_.reset(made);
  try {
    persistent_->restore(definitionText_.c_str());
  } catch (const partrun::PControl::ExBadPersistentData&) {
    return VUVRT_RC_BAD_PART_DATA;
  } catch (const partrun::PControl::ExIncompatibleVersion&) {
    return VUVRT_RC_BAD_PART_DATA;
  }
  return VUVRT_RC_OK;
}

std::int32_t PartObject::createPersistentParts() {
  if (!isRoot_ && !persistent_)
    if (const std::int32_t rc = createPersistentPart()) return rc;
  // The walk stops at a live part; create restores the children itself as it makes them live.
  if (dynamic_) return VUVRT_RC_OK;
  for (const auto& child : children_)
    if (const std::int32_t rc = child->createPersistentParts()) return rc;
  return VUVRT_RC_OK;
}

std::int32_t PartObject::createDynamicPart() {
  if (dynamic_) return VUVRT_RC_OK;
  CREATEDCONTROLOPTIONS options;
  options.fWindowPart = isWindow_ ? 1 : 0;
  // Serves as both parent and owner below. It is null for a window, and also when the library made
  // no live part for a parent that is not a window.
  controlkit::DControl* parentPart = isWindow_ ? nullptr : parent_->dynamic_;
  // A window's resources (icon, accelerators) come from its component's
  // resource library.
  if (isWindow_ && component_) IApplication::current().setUserResourceLibrary(component_->resourceLibrary().c_str());
  controlkit::DControl* made = nullptr;
  const std::int32_t rc = factory_->createDynamic(className_, windowName_.c_str(), this, parentPart, parentPart,
                                                  component_, &options, &made);
  // The code alone does not say which part of a large window failed.
  if (rc != VUVRT_RC_OK) {
    std::fprintf(stderr, "part %s of type %s: its part library made no live part (code %d)\n", partName_.c_str(),
                 className_.c_str(), static_cast<int>(rc));
    return rc;
  }
  // A window without a live part cannot be shown or hold its parts.
  if (!made && isWindow_) return VUVRT_RC_NO_PART_LIBRARY;
  // May be null for a part that is no window: the component is still told, and a later create asks
  // the library again. Set before partCreated, so the component can already reach the live part.
  dynamic_ = made;
  if (component_) component_->partCreated(this);
  return VUVRT_RC_OK;
}

std::int32_t PartObject::create(IHTMLHelpWindow* helpWindow, bool immediateOnly) {
  if (!isRoot_) {
    if (const std::int32_t rc = createPersistentPart()) return rc;
    // The attribute is read from the persistent part, hence after its creation. A part with
    // IMMEDIATE 0 is left restored but not live, which counts as success.
    if (immediateOnly && numberAttribute("IMMEDIATE", 1) == 0) return VUVRT_RC_OK;
    // A second create of a live part is refused here, although createDynamicPart itself would
    // answer success.
    if (dynamic_) return VUVRT_RC_DYNAMIC_EXISTS;
    if (const std::int32_t rc = createDynamicPart()) {
      destroyDynamicParts();
      return rc;
    }
  }
  std::int32_t result = VUVRT_RC_OK;
  for (const auto& child : children_) {
    // Only the root hands immediateOnly on, so it can hold back its direct children; inside a part
    // that is created, all children are asked for.
    result = child->create(helpWindow, isRoot_ && immediateOnly);
    if (result != VUVRT_RC_OK) break;
  }
  // Comes after the children, so the window appears with its parts in it. It also runs when a
  // child failed: the window may be shown with what was made, and the child's code is still
  // returned.
  if (isWindow_ && dynamic_) {
    if (IWindow* window = dynamic_->window()) {
      if (helpWindow) {
        try {
          helpWindow->setAssociatedWindow(window);
        } catch (const IException&) {
          // Help the window cannot have leaves it working without.
        }
      }
      // A window without the attribute stays hidden.
      if (numberAttribute("VISIBLE", 0) == 1) {
        window->show(true);
        window->refresh();
      }
    }
  }
  return result;
}

// False means there was no live part here, and the children were then not visited. The component
// is told while the live part still exists, after those below it have gone.
bool PartObject::destroyDynamicParts() {
  if (!dynamic_) return false;
  for (const auto& child : children_) child->destroyDynamicParts();
  if (component_) component_->partDestroyed(this);
  delete dynamic_;
  dynamic_ = nullptr;
  return true;
}

PartObject* PartObject::findByName(const std::string& windowName, const std::string& partName, unsigned level) {
  // Level 1 cuts off a whole window when its window name differs, so a search started on the root
  // with level 0 enters only windows of that name. Below that both names must match; level 0
  // itself never matches.
  if (level == 1) {
    if (windowName_ != windowName) return nullptr;
    if (partName_ == partName) return this;
  } else if (level >= 2 && partName_ == partName && windowName_ == windowName) {
    return this;
  }
  for (const auto& child : children_)
    if (PartObject* found = child->findByName(windowName, partName, level + 1)) return found;
  return nullptr;
}

PartObject* PartObject::childAt(unsigned index) const {
  // Counts from 1; 0 and numbers past the last child give null.
  return index >= 1 && index <= children_.size() ? children_[index - 1].get() : nullptr;
}

PartObject* PartObject::findById(std::uint32_t id) {
  if (partId_ == id) return this;
  for (const auto& child : children_)
    if (PartObject* found = child->findById(id)) return found;
  return nullptr;
}

PartObject* PartObject::findByDControl(const controlkit::DControl* dynamic) {
  // The root is passed over, as create makes no live part for it.
  if (!isRoot_ && dynamic_ == dynamic) return this;
  for (const auto& child : children_)
    if (PartObject* found = child->findByDControl(dynamic)) return found;
  return nullptr;
}

void PartObject::sendEventToTree(unsigned long eventId) {
  // The root passes the event on without a live part; any other part that is not live keeps it
  // from everything below.
  if (!isRoot_ && !dynamic_) return;
  for (const auto& child : children_) {
    // A created event passes over child frame windows with IMMEDIATE 0, the kind create can hold
    // back; other events reach them. The persistent part is tested first because numberAttribute
    // reads it.
    if (eventId == controlkit::kPartCreated && child->persistent_ &&
        (child->className_ == "KAPESFrameWindow" || child->className_ == "KAPESFrameWindowCanvas") &&
        child->numberAttribute("IMMEDIATE", 1) == 0)
      continue;
    child->sendEventToTree(eventId);
  }
  // The part hears the event after its children.
  if (!dynamic_) return;
  // The part's create/destroy handler routes the notification as "CREATE"
  // or "DESTROY" through the part's own router.
  if (IWindow* window = dynamic_->window()) {
    window->sendEvent(eventId, 0, static_cast<const void*>(window));
    return;
  }
  // A part without a window of its own (a subfile's column) hears it
  // through a router of its names.
  controlkit::EventRouter router(dynamic_->parentName(), dynamic_->partName(), this, component_);
  controlkit::VCreateDestroyHandler handler(&router);
  IEvent notification(nullptr, eventId);
  handler.dispatchHandlerEvent(notification);
}

std::int32_t PartObject::queryAttribute(const char* name, VUV_ATTR_TYPE type, void* value) {
  VUV_ATTR_TYPE asked = type;
  // For a string the caller's value is a std::string, but the live part works with an IString, so
  // the text goes through a local one and is copied out only on success. The type is passed as a
  // copy, so a change made to it does not reach the caller.
  if (type != VUV_STRING) return dynamic_->queryAttributeValue(name, &asked, value);
  IString text;
  const std::int32_t rc = dynamic_->queryAttributeValue(name, &asked, &text);
  if (rc == VUVRT_RC_OK) *static_cast<std::string*>(value) = text.c_str();
  return rc;
}

std::int32_t PartObject::setAttribute(const char* name, VUV_ATTR_TYPE type, const void* value) {
  VUV_ATTR_TYPE given = type;
  if (type != VUV_STRING) {
    // Every type but a string is read as four bytes. Copying them asks no alignment of the
    // caller's value, and the live part gets a pointer to the copy, not to the caller's constant
    // data.
    std::int32_t number;
    std::memcpy(&number, value, sizeof number);
    return dynamic_->setAttributeValue(name, &given, &number);
  }
  IString text(static_cast<const std::string*>(value)->c_str());
  return dynamic_->setAttributeValue(name, &given, &text);
}

std::int32_t PartObject::attributeTypeAccess(const char* name, unsigned char* access, VUV_ATTR_TYPE* type) {
  // The live part writes the type as a single byte, so it is taken in a variable of that size and
  // widened afterwards. The caller's type is written also on failure, as VUV_NONE if the part left
  // it alone.
  unsigned char t = VUV_NONE;
  const std::int32_t rc = dynamic_->attributeInfo(name, access, &t);
  *type = static_cast<VUV_ATTR_TYPE>(t);
  return rc;
}

std::int32_t PartObject::checkValue(const char* name, VUV_ATTR_TYPE type, const void* value, std::int32_t* valid) {
  // Strings are converted as in setAttribute, other values go on untouched. The verdict comes in
  // valid, apart from the returned code.
  if (type != VUV_STRING) return dynamic_->checkValue(name, type, value, valid);
  IString text(static_cast<const std::string*>(value)->c_str());
  return dynamic_->checkValue(name, type, &text, valid);
}

}  // namespace apprun
