// Components: their tree, opening from the executable part definitions,
// the close check and the deferred deletion of children.
#include "runtime/apprun/component.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

#include "platform/classlib/gui/iapp.h"
#include "runtime/apprun/componentpart.h"
#include "runtime/apprun/langlib.h"
#include "runtime/apprun/registry.h"

namespace apprun {

namespace {

const QEvent::Type kDeleteChildrenEvent = static_cast<QEvent::Type>(QEvent::User + kDeleteChildrenMessage);

class DeleteChildrenEvent : public QEvent {
public:
  explicit DeleteChildrenEvent(Component* child) : QEvent(kDeleteChildrenEvent), child(child) {}
  Component* child;
};

}  // namespace

Component::Component() : state_(Open), root_(this), name_("ROOT"), qualifier_("ROOT") {}

Component::Component(const std::string& name, const std::string& qualifier, Component* root, Component* parent)
    : parent_(parent), root_(root), name_(name), qualifier_(qualifier) {}

Component::~Component() {
  state_ = Closing;
  for (Component* child : children_) delete child;
  children_.clear();
  if (library_) library_->closingComponentObjects();
  definitions_.parts.clear();
  if (library_) library_->terminatingComponent();
  componentPart_.reset();
}

void Component::removeChild(Component* child) {
  const auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
}

Component* Component::findComponent(const std::string& name, const std::string& qualifier) const {
  for (Component* child : children_) {
    if (child->name_ == name && child->qualifier_ == qualifier) return child;
    if (Component* found = child->findComponent(name, qualifier)) return found;
  }
  return nullptr;
}

bool Component::contains(const Component* other) const {
  if (other == this) return true;
  return std::any_of(children_.begin(), children_.end(), [other](const Component* c) { return c->contains(other); });
}

std::int32_t Component::open(LanguageLibrary* library, const std::vector<std::filesystem::path>& folders,
                             void* parameters, std::uint32_t length) {
  library_ = library;
  componentPart_ = std::make_unique<ComponentPart>(this);
  const auto file = findApplicationFile(name_ + ".DUV", folders);
  if (!file) return VUVRT_RC_COMPONENT_NOT_FOUND;
  DefinitionsReader reader(definitions_);
  if (const std::int32_t rc = reader.readHeader(file->string())) return rc;
  if (!definitions_.messageFile.empty()) componentPart_->setMessageFile(definitions_.messageFile);
  componentPart_->setShowMessageId(definitions_.showMessageId);
  if (definitions_.languageVersion != 0) {
    std::int32_t first = 0;
    std::int32_t version = 0;
    if (library_->queryVersion(&first, &version) == 0 &&
        static_cast<std::uint32_t>(version) != definitions_.languageVersion)
      return VUVRT_RC_LANGUAGE_VERSION;
  }
  if (library_->initializeComponent(name_, qualifier_, this, parameters, length) != 0)
    return VUVRT_RC_LANGUAGE_INIT;
  if (const std::int32_t rc = reader.readParts()) return rc;
  state_ = Opening;
  if (library_->componentInitialized(name_, qualifier_, this) != 0) return VUVRT_RC_LANGUAGE_INIT;
  state_ = Open;
  return VUVRT_RC_OK;
}

std::int32_t Component::checkClose(const Component* target, const Component* caller, std::int32_t* callerCloses,
                                   bool* found) {
  if (!isRoot()) {
    if (target->state_ == Constructed || state_ == Closing) return VUVRT_RC_COMPONENT_CLOSING;
    if (*found) {
      if (this == caller) *callerCloses = 1;
    } else if (this == target) {
      *found = true;
      if (target == caller) *callerCloses = 1;
    }
  }
  for (Component* child : children_)
    if (const std::int32_t rc = child->checkClose(target, caller, callerCloses, found)) return rc;
  if (!isRoot() && library_ && library_->terminationRequested() != 0) return VUVRT_RC_TERMINATION_REFUSED;
  return VUVRT_RC_OK;
}

void Component::markClosing(std::int32_t closedByAncestor) {
  if (library_) library_->setClosingReason(closedByAncestor);
  for (Component* child : children_) child->markClosing(1);
}

void Component::requestClose() {
  if (isRoot()) QCoreApplication::postEvent(this, new DeleteChildrenEvent(nullptr));
  else QCoreApplication::postEvent(parent_, new DeleteChildrenEvent(this));
}

void Component::deleteChild(Component* child) {
  const auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  children_.erase(it);
  delete child;
}

bool Component::event(QEvent* e) {
  if (e->type() != kDeleteChildrenEvent) return QObject::event(e);
  auto* request = static_cast<DeleteChildrenEvent*>(e);
  if (request->child) {
    deleteChild(request->child);
  } else if (state_ != Constructed) {
    const auto children = std::move(children_);
    children_.clear();
    for (Component* child : children) delete child;
  }
  // The last component gone ends the application's loop.
  if (state_ != Constructed && root_->children_.empty())
    IApplication::current().exit(0);
  return true;
}

RtObject* Component::partFromName(const std::string& windowName, const std::string& partName) const {
  (void)windowName;
  if (partName == "*COMPONENT") return componentPart_.get();
  return nullptr;
}

}  // namespace apprun
