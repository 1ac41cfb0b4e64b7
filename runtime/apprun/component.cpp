// Components: their tree, opening from the executable part definitions,
// the close check and the deferred deletion of children.
#include "runtime/apprun/component.h"

#include "runtime/apprun/selectionbox.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <sstream>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/trace.h"
#include "runtime/apprun/componentpart.h"
#include "runtime/apprun/eventtrace.h"
#include "runtime/apprun/exchange.h"
#include "runtime/apprun/langlib.h"
#include "runtime/apprun/partobject.h"
#include "runtime/apprun/registry.h"
#include "runtime/apprun/vuvrt.h"

namespace apprun {

namespace {
unsigned endRequests = 0;
}  // namespace

unsigned applicationEndRequests() { return endRequests; }

namespace {

const QEvent::Type kDeleteChildrenEvent = static_cast<QEvent::Type>(QEvent::User + kDeleteChildrenMessage);

class DeleteChildrenEvent : public QEvent {
public:
  explicit DeleteChildrenEvent(Component* child) : QEvent(kDeleteChildrenEvent), child(child) {}
  Component* child;
};

const QEvent::Type kDestroyPartEvent = static_cast<QEvent::Type>(QEvent::User + kDestroyPartMessage);

class DestroyPartEvent : public QEvent {
public:
  explicit DestroyPartEvent(PartObject* part) : QEvent(kDestroyPartEvent), part(part) {}
  PartObject* part;
};

EventWatcher eventWatcher = nullptr;

// One step of a component's end: an exception out of it is traced and the
// end goes on, so no exception leaves the destructor.
template <typename Step>
void endStep(const std::string& component, const char* what, Step step) noexcept {
  try {
    step();
  } catch (const std::exception& e) {
    plat::trace("component " + component + ": " + what + " failed: " + e.what());
  } catch (...) {
    plat::trace("component " + component + ": " + what + " failed");
  }
}

}  // namespace

void setEventWatcher(EventWatcher watcher) { eventWatcher = watcher; }
void watchEvent(const char* partName, const char* eventName) {
  if (eventWatcher) eventWatcher(partName, eventName);
}

Component::Component() : state_(Open), root_(this), name_("ROOT"), qualifier_("ROOT") {}

Component::Component(const std::string& name, const std::string& qualifier, const std::string& executableName,
                     Component* root, Component* parent, PartFactory* factory)
    : parent_(parent), root_(root), name_(name), qualifier_(qualifier),
      exchange_(std::make_unique<AttributeExchangeServer>(executableName, name + "|" + qualifier, this)),
      factory_(factory) {}

Component::~Component() {
  state_ = Closing;
  for (Component* child : children_) delete child;
  children_.clear();
  if (rootPart_) endStep(name_, "destroy events", [&] { rootPart_->sendEventToTree(controlkit::kPartDestroying); });
  // A library that binds no entry has nothing to close the component with.
  const bool closes = library_ && library_->bound();
  if (closes) endStep(name_, "closing its objects", [&] { library_->closingComponentObjects(); });
  exchange_.reset();
  rootPart_.reset();
  if (closes) endStep(name_, "its termination", [&] { library_->terminatingComponent(); });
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
  folders_ = folders;
  componentPart_ = std::make_unique<ComponentPart>(this);
  const auto file = findApplicationFile(name_ + ".DUV", folders);
  if (!file) return VUVRT_RC_COMPONENT_NOT_FOUND;
  DefinitionsReader reader(definitions_);
  if (const std::int32_t rc = reader.readHeader(file->string())) return rc;
  if (!definitions_.messageFile.empty()) componentPart_->setMessageFile(definitions_.messageFile);
  openHelp();
  readListedNumbers();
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
  if (const std::int32_t rc = buildParts()) return rc;
  state_ = Opening;
  rootPart_->sendEventToTree(controlkit::kPartCreated);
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
  if (fileDialogShowing()) return;
  if (isRoot()) QCoreApplication::postEvent(this, new DeleteChildrenEvent(nullptr));
  else QCoreApplication::postEvent(parent_, new DeleteChildrenEvent(this));
}

void Component::deleteChild(Component* child) {
  const auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  children_.erase(it);
  delete child;
}

void Component::postPartDestroy(PartObject* part) {
  if (!fileDialogShowing()) QCoreApplication::postEvent(this, new DestroyPartEvent(part));
}

bool Component::event(QEvent* e) {
  if (e->type() == kDestroyPartEvent) {
    PartObject* part = static_cast<DestroyPartEvent*>(e)->part;
    // The part may be gone with its component's tree since the request.
    if (state_ == Constructed || !rootPart_ || !isLiveObject(part)) return true;
    // During a routing the part waits: for the box with title to close
    // when one shows (it asks again then), else for the routing's end.
    // Each wait holds one part; a later request replaces it.
    if (routingDepth_ > 0) {
      (messageBoxShowing_ ? destroyAfterBox_ : destroyAfterRouting_) = part;
      return true;
    }
    part->sendEventToTree(controlkit::kPartDestroying);
    part->destroyDynamicParts();
    destroyAfterBox_ = nullptr;
    return true;
  }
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
  if (state_ != Constructed && root_->children_.empty()) {
    ++endRequests;
    IApplication::current().exit(0);
  }
  return true;
}

std::int32_t Component::buildParts() {
  rootPart_ = std::make_unique<PartObject>(this);
  std::vector<PartObject*> made;
  for (const auto& definition : definitions_.parts) {
    PartObject* parent = definition.parent < 0 ? rootPart_.get() : made[static_cast<std::size_t>(definition.parent)];
    made.push_back(parent->addChild(std::make_unique<PartObject>(definition, parent, factory_, this)));
  }
  if (const std::int32_t rc = numberActionLinks(made)) return rc;
  return rootPart_->create(helpWindow_.get(), true);
}

// Definitions below level 300 leave the subroutine numbers of the listed
// parts' action links at -1: each distinct subroutine name gets its place in
// the sorted set of those names, so links to one subroutine share a number.
std::int32_t Component::numberActionLinks(const std::vector<PartObject*>& made) {
  if (definitions_.level >= 300) return VUVRT_RC_OK;
  std::vector<partrun::NamedValueEntry*> pending;
  std::set<std::string> names;
  for (const std::string& word : splitWords(definitions_.actionLinkParts)) {
    PartObject* part = nullptr;
    for (std::size_t i = 0; i < made.size() && !part; ++i)
      if (std::to_string(definitions_.parts[i].id) == word) part = made[i];
    if (!part) return VUVRT_RC_BAD_DEFINITIONS;
    if (const std::int32_t rc = part->createPersistentPart()) return rc;
    partrun::PControl* persistent = part->persistentPart();
    for (std::uint32_t i = 1; i <= persistent->namedValueCount(); ++i) {
      partrun::NamedValueEntry* link = persistent->namedValueEntry(i);
      if (!link || link->secondNumber() != -1) continue;
      pending.push_back(link);
      names.insert(link->secondName());
    }
  }
  for (partrun::NamedValueEntry* link : pending)
    link->setSecondNumber(static_cast<std::int32_t>(std::distance(names.begin(), names.find(link->secondName()))) + 1);
  return VUVRT_RC_OK;
}

RtObject* Component::partFromName(const std::string& windowName, const std::string& partName) const {
  if (partName == "*COMPONENT") return componentPart_.get();
  return rootPart_ ? rootPart_->findByName(windowName, partName, 0) : nullptr;
}

std::int32_t Component::createPart(const std::string& windowName, const std::string& partName, RtObject** out) {
  *out = nullptr;
  PartObject* part = rootPart_ ? rootPart_->findByName(windowName, partName, 0) : nullptr;
  if (!part) return VUVRT_RC_OBJECT_NOT_DEFINED;
  if (const std::int32_t rc = part->create(helpWindow_.get(), false)) {
    // A part whose making threw is destroyed again, so the next open starts
    // afresh; after any other code what was made stays.
    if (rc == VUVRT_RC_RESOURCES) part->destroyDynamicParts();
    return rc;
  }
  part->sendEventToTree(controlkit::kPartCreated);
  *out = part;
  // A part saved visible is shown once its "CREATE" has run, whatever its
  // type; a type without "VISIBLE" is not.
  if (part->numberAttribute("VISIBLE", 0) != 0)
    if (controlkit::DControl* live = part->queryDControl(); live && live->window()) live->window()->show(true);
  return VUVRT_RC_OK;
}

void Component::endApplication() {
  if (fileDialogShowing()) return;
  root_->markClosing(0);
  root_->requestClose();
}

bool Component::closeWindowPart(controlkit::PartObject* window, bool endsApplication) {
  if (endsApplication) endApplication();
  else if (auto* part = dynamic_cast<PartObject*>(window)) postPartDestroy(part);
  return true;
}

std::int32_t Component::destroyPart(controlkit::DControl* part) {
  if (fileDialogShowing() || !part || !rootPart_) return 0;
  PartObject* object = rootPart_->findByDControl(part);
  if (!object) return 0;
  postPartDestroy(object);
  return 1;
}

void Component::activatePart(const IString& windowName, std::uint32_t partId) {
  if (!rootPart_) return;
  // The window part is the part of its window named as the window.
  PartObject* window = rootPart_->findByName(windowName.str(), windowName.str(), 0);
  PartObject* part = window ? window->findById(partId) : nullptr;
  controlkit::DControl* live = part ? part->queryDControl() : nullptr;
  IWindow* w = live ? live->window() : nullptr;
  if (!w) return;
  IWindow* top = w;
  for (IWindow* up = w; up; up = up->parent())
    if (dynamic_cast<IFrameWindow*>(up)) top = up;
  top->show(true);
  top->bringToFront();
  w->show(true);
  w->setFocus();
}

namespace {

std::string upperOf(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The object a component reference names: 0 or the run time's code.
std::int32_t referencedObject(const partrun::AttributeReference& at, VUVRT_OBJECT_HANDLE* object) {
  VUVRT_COMPONENT_HANDLE component = nullptr;
  if (const std::int32_t rc = VuvRtQueryComponentHandleFromName(at.component.c_str(), at.instance.c_str(), &component))
    return rc;
  return VuvRtQueryObjectHandleFromName(component, at.window.c_str(), at.part.c_str(), object);
}

}  // namespace

std::int32_t Component::referencedType(const partrun::AttributeReference& at, unsigned char& type) {
  type = 0;
  VUVRT_OBJECT_HANDLE object = nullptr;
  if (const std::int32_t rc = referencedObject(at, &object)) return rc;
  VUV_ATTR_TYPE found = VUV_NONE;
  if (const std::int32_t rc = VuvRtQueryObjectAttributeType(object, at.attribute.c_str(), &found)) return rc;
  type = static_cast<unsigned char>(found);
  return 0;
}

std::int32_t Component::queryReferenced(const partrun::AttributeReference& at, VUV_ATTR_TYPE type, void* value) {
  VUVRT_OBJECT_HANDLE object = nullptr;
  if (const std::int32_t rc = referencedObject(at, &object)) return rc;
  if (type != VUV_STRING) return VuvRtQueryObjectAttributeValue(object, at.attribute.c_str(), type, value);
  const char* text = nullptr;
  const std::int32_t rc = VuvRtQueryObjectAttributeValue(object, at.attribute.c_str(), type, &text);
  if (rc == 0) *static_cast<IString*>(value) = IString(text ? text : "");
  return rc;
}

std::int32_t Component::setReferenced(const partrun::AttributeReference& at, VUV_ATTR_TYPE type, const void* value) {
  VUVRT_OBJECT_HANDLE object = nullptr;
  if (const std::int32_t rc = referencedObject(at, &object)) return rc;
  if (type != VUV_STRING) return VuvRtSetObjectAttributeValue(object, at.attribute.c_str(), type, value);
  return VuvRtSetObjectAttributeValue(object, at.attribute.c_str(), type, static_cast<const IString*>(value)->c_str());
}

// The component references listening to this event hear of it, each once,
// from a copy of the listeners: one may leave while another is told.
void Component::tellListeners(controlkit::DEvent& event) {
  const std::string key = partrun::SourceEventTable::keyOf(upperOf(name_), upperOf(event.queryParentObjectName()),
                                                           upperOf(event.queryObjectName()),
                                                           upperOf(event.queryEventName()));
  partrun::SourceEventTable& table = *sourceEventTable();
  for (controlkit::DControl* listener : table.listenersOf(key)) {
    // A listener gone meanwhile has left the table.
    const std::vector<controlkit::DControl*> now = table.listenersOf(key);
    if (std::find(now.begin(), now.end(), listener) == now.end()) continue;
    if (IWindow* w = listener->window()) w->sendEvent(2038, IEventData(static_cast<void*>(&event)), 0);
  }
}

std::int32_t Component::processEvent(controlkit::DEvent& event) {
  const std::string name = event.queryEventName();
  if (state_ == Closing && name != "DESTROY") return 0;
  if (state_ == Constructed || !library_) return 0;
  // The event's part object, when it is one of the run time's.
  auto* part = dynamic_cast<PartObject*>(event.queryPartObject());
  if (!part || !part->persistentPart()) return 0;
  watchEvent(part->partName().c_str(), name.c_str());
  tellListeners(event);
  partrun::PControl* persistent = part->persistentPart();
  const std::uint32_t count = persistent->namedValueCount();
  for (std::uint32_t i = 1; i <= count; ++i) {
    partrun::NamedValueEntry* link = persistent->namedValueEntry(i);
    if (!link || name != link->firstName()) continue;
    ++routingDepth_;
    std::int32_t answer = 0;
    if (controlkit::DControl* live = part->queryDControl(); live && live->window())
      (root_ ? root_ : this)->messageOwner_ = live->window()->handle();  // the root's, for every box
    if (link->firstNumber() != 1u)
      answer = library_->processActionSubroutine(link->secondNumber(), link->secondName(), part, &event);
    if (--routingDepth_ == 0 && destroyAfterRouting_) {
      postPartDestroy(destroyAfterRouting_);
      destroyAfterRouting_ = nullptr;
    }
    if (answer == 2 && state_ != Closing && !fileDialogShowing()) {
      markClosing(0);
      requestClose();
    } else if (answer == 3) {
      endApplication();
    }
    return answer != 0;
  }
  return 0;
}

// NAME.HLP found as the definitions are: its panels are the component's
// help. A missing or unreadable file leaves the component without help.
void Component::openHelp() {
  const auto file = findApplicationFile(name_ + ".HLP", folders_);
  if (!file) return;
  try {
    IHTMLHelpWindow::Settings settings{IString(name_.c_str()), IString(file->string().c_str())};
    helpWindow_ = std::make_unique<IHTMLHelpWindow>(settings);
    helpFile_ = file->string();
  } catch (const IException&) {
    helpWindow_.reset();
    helpFile_.clear();
  }
}

// The blank-separated numbers of string resource 1 of the component's
// resource library. A component without that string (the builder makes no
// resource library) lists the panels of its help instead.
void Component::readListedNumbers() {
  if (const auto file = findApplicationFile(name_ + ".res", folders_)) resourceLibrary_ = file->string();
  listedNumbers_.reset();
  try {
    const IResourceLibrary library(resourceLibrary().c_str());
    std::istringstream words(library.loadString(1).str());
    std::set<std::uint32_t> listed;
    for (std::string word; words >> word;)
      listed.insert(static_cast<std::uint32_t>(std::strtoul(word.c_str(), nullptr, 10)));
    listedNumbers_ = std::move(listed);
  } catch (const IException&) {
    // No such library or string: the help's panels are listed (reset above).
  }
}

bool Component::isListedNumber(std::uint32_t number) {
  if (listedNumbers_) return listedNumbers_->count(number) != 0;
  return helpWindow_ && helpWindow_->hasPanel(number);
}

IString Component::helpFileName() { return IString(helpFile_.c_str()); }

// Panel 0 is the help's contents, owned by the window with the focus.
void Component::showHelp(std::uint32_t panel) {
  if (!helpWindow_) return;
  if (panel == 0) helpWindow_->showContents(IWindow::focusWindow());
  else if (helpWindow_->hasPanel(panel)) helpWindow_->show(panel);
}

IString Component::helpPanelText(std::uint32_t panel) {
  if (!helpWindow_ || panel == 0 || !helpWindow_->hasPanel(panel)) return IString();
  return helpWindow_->panelText(panel);
}

IWindow* Component::activeFrame() {
  IWindow* from = IWindow::focusWindow();
  if (!from) from = IWindow::windowWithHandle((root_ ? root_ : this)->messageOwner_);
  for (IWindow* w = from; w; w = w->parent())
    if (dynamic_cast<IFrameWindow*>(w)) return w;
  return nullptr;
}

std::int32_t Component::findPart(const char* windowName, const char* partName, controlkit::DControl** part) {
  // Parts are looked up from the time they are built, so that a part
  // links at its creation to the parts built before it.
  if (state_ == Closing) return 0;
  RtObject* found = partFromName(windowName ? windowName : "", partName ? partName : "");
  auto* object = dynamic_cast<PartObject*>(found);
  if (!object) return 0;
  *part = object->queryDControl();
  return 1;
}

std::int32_t Component::registerLink(controlkit::DControl* source, const char* windowName, const char* partName) {
  controlkit::DControl* target = nullptr;
  if (!findPart(windowName, partName, &target)) target = nullptr;
  return masters_.link(source, windowName ? windowName : "", partName ? partName : "", target);
}

void Component::partCreated(PartObject* part) {
  masters_.partCreated(part->queryDControl(), part->windowName(), part->partName());
}

// While the component closes its parts stay recorded as slaves.
void Component::partDestroyed(PartObject* part) {
  if (state_ == Closing) masters_.forgetMaster(part->queryDControl());
  else masters_.partDestroyed(part->queryDControl(), part->windowName(), part->partName());
}

bool Component::selectionBoxShown() { return isSelectionBoxShown(); }

}  // namespace apprun
