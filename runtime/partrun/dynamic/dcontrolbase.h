// The common implementation of the live parts: names, user data, access,
// type and value checks through the type's descriptor, the event router,
// the link list, hover texts and the window attributes every windowed part
// answers alike.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/controlkit/events/eventrouter.h"
#include "platform/classlib/gui/igraphics.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"
#include "runtime/partrun/partlibrary.h"

namespace partrun {

struct AttributeEntry;

// Window events of the part library.
inline constexpr unsigned long kLinkEvent = 2026;
inline constexpr unsigned long kTipTextEvent = 2040;
inline constexpr unsigned long kTipRegisterEvent = 2041;
inline constexpr unsigned long kSuppressEvent = 2055;

// An attribute value as the part operations take it.
inline IString& stringAt(void* value) { return *static_cast<IString*>(value); }
inline std::int32_t& numberAt(void* value) { return *static_cast<std::int32_t*>(value); }

// The 16 standard colours, and the "r:g:b" form of a colour (reading it
// turns the colons of the caller's text into blanks).
PLAT_TEST_EXPORT IColor colorFromIndex(unsigned long index);
PLAT_TEST_EXPORT unsigned long nearestColorIndex(const IColor& color);
PLAT_TEST_EXPORT int parseRGBString(IString& text, IColor& color);
PLAT_TEST_EXPORT void formatRGBString(const IColor& color, IString& text);

// Paints the window at once and has its parent repaint the rectangle it
// covers (what shows through a window that paints only part of itself).
PLAT_TEST_EXPORT void repaintWithParent(IWindow& window);

// The windows a part notifies; while not enabled nothing is sent.
class PLAT_TEST_EXPORT PartLinkList {
public:
  std::int32_t isEnabled() const { return enabled_; }
  void setEnabled(std::int32_t flag) { enabled_ = flag; }
  // Posts the link event to `window`; 1.
  std::int32_t notify(IWindow* window, std::uintptr_t parameter);
  // Sends the link event to every window of the list in order; 1.
  std::int32_t notifyAll(std::uintptr_t parameter);
  std::uint32_t count() const { return static_cast<std::uint32_t>(windows_.size()); }
  void add(IWindow* window) { windows_.push_back(window); }
  void remove(IWindow* window);
  void removeAll() { windows_.clear(); }

private:
  std::vector<IWindow*> windows_;
  std::int32_t enabled_ = 1;
};

// The part event "LINK": the window event that brought the notification,
// whose second parameter is the sending part. Beside its name the event
// answers the sender's link attributes (none without a live sender).
class PLAT_TEST_EXPORT VLinkEvent : public controlkit::VEvent {
public:
  VLinkEvent(const IString& eventName, const IEvent& windowEvent) : VEvent(eventName), event_(windowEvent) {}
  IEvent& event() override { return event_; }
  std::int32_t queryAttributeValue(const char* name, const VUV_ATTR_TYPE& type, void* value) override;
  VUV_ATTR_TYPE queryAttributeType(const char* name) override;

private:
  controlkit::DControl* sender();
  IEvent event_;
};

// Routes a received link notification as the part event "LINK"; when the
// application does not handle it, the receiving part does.
class PLAT_TEST_EXPORT VLinkHandler : public IHandler {
public:
  explicit VLinkHandler(controlkit::EventRouter* router) : router_(router) {}
  bool dispatchHandlerEvent(IEvent& event) override;

private:
  controlkit::EventRouter* router_;
};

class PLAT_TEST_EXPORT DControlBase : public controlkit::DControl {
public:
  DControlBase(TControl* descriptor, PartObject* partObject, const IString& parentName, const IString& partName,
               std::uint32_t windowId, IWindow* parentWindow, IWindow* ownerWindow, ComponentObject* component);
  ~DControlBase() override;
  DControlBase(const DControlBase&) = delete;
  DControlBase& operator=(const DControlBase&) = delete;

  controlkit::PartObject* partObject() override { return partObject_; }
  void attachPart(DControl*) override {}
  // Each part answers by the name of the row its attribute table finds.
  std::int32_t queryAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) final;
  std::int32_t setAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) final;
  // A part's own read and write, `name` already the row's name.
  virtual std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value);
  virtual std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value);
  VUV_ATTR_TYPE queryLinkAttributeType(const char*) override { return controlkit::VUV_NONE; }
  std::int32_t queryLinkAttributeValue(const char*, VUV_ATTR_TYPE*, void*) override { return 0; }
  void addLinkTarget(DControl* target) override;
  std::int32_t linksEnabled() override { return links_.isEnabled(); }
  void linkReceived(controlkit::DEvent*) override {}
  void setLinksEnabled(std::int32_t flag) override { links_.setEnabled(flag); }
  std::int32_t notifyLink(DControl* target, std::uintptr_t parameter) override;
  std::int32_t notifyLinks(std::uintptr_t parameter) override { return links_.notifyAll(parameter); }
  std::uint32_t linkCount() override { return links_.count(); }
  void removeAllLinks() override { links_.removeAll(); }
  void removeLinkWindow(IWindow* window) override;
  const char* partName() override { return partName_.c_str(); }
  const char* parentName() override { return parentName_.c_str(); }
  const char* typeName() override;
  std::int32_t attributeInfo(const char* name, unsigned char* access, unsigned char* type) override;
  std::int32_t checkValue(const char* name, VUV_ATTR_TYPE type, const void* value, std::int32_t* valid) override;

  virtual IString userData() const { return userData_; }
  virtual void setUserData(const IString& data) { userData_ = data; }
  // Called, while set, before each read or write check of an attribute of
  // any part of the library: the database part brings the parts bound to
  // it up to its last fetched row there.
  static void (*beforeAttributeAccess)(const DControlBase& part, const char* name);
  // The name of the attribute row `name` finds (the two agree in their first
  // 10 characters), else `name` (always `name` where whole names count): each part picks its branch by it, so a
  // name the checks take reaches the row they found.
  const char* attributeRowName(const char* name) const;
  // Read check of `name`: 0, 2, 38 or 28 (a window handle reads as LONG or ULONG).
  virtual std::int32_t checkQueryAccess(const char* name, VUV_ATTR_TYPE* type);
  // Write and value check of `name`: 0, 2, 38, 28 or 39.
  virtual std::int32_t checkSetAccess(const char* name, VUV_ATTR_TYPE* type, void* value);
  // True for an attribute the type takes any value of, whatever the value
  // rules of its name say.
  virtual bool takesAnyValue(const char*) const { return false; }
  // True for a type whose names are compared whole, case counting: a
  // longer name is not taken for the row its first characters spell.
  virtual bool comparesWholeNames() const { return false; }
  // True for a type that serves the link rows ADDLINK (set), ALLOWLINK and
  // REMOVELINK (set) itself where its descriptor's table leaves them out.
  virtual bool servesLinkRows() const { return false; }
  // A row the type answers in place of its descriptor's (or where the
  // table has none): the common window rows a full table leaves out, read
  // and written like the others. Null for a name the type leaves to its table.
  virtual const AttributeEntry* rowBehindTable(const char*) const { return nullptr; }
  // "WINDOW|PART" (or blank-separated): 1 when handed to the component.
  virtual std::int32_t addLink(const IString& spec);
  virtual void removeLink(const IString& spec);
  virtual void attachOptionalHandlers() {}
  // A part that holds others (the scrolled canvas) grows to reach the right
  // and bottom edges a part on it was moved or sized to.
  virtual void growTo(long /*width*/, long /*height*/) {}
  virtual IWindow* setTipText(IWindowHandle window, IString& text, std::int32_t show);
  virtual void showTipText(IWindowHandle window, std::int32_t show);

  void enableActions(std::int32_t flag) { router_->enableActions(flag); }
  std::int32_t routeEvent(controlkit::VEvent& event) { return router_->routeEvent(event); }
  controlkit::EventRouter* router() const { return router_.get(); }
  std::uint32_t windowIdentifier() const { return windowId_; }
  ComponentObject* component() const { return component_; }
  TControl* descriptor() const { return descriptor_; }

  // The attributes every windowed part answers alike: 0 answered, 2 not
  // one of them, or the check's code.
  std::int32_t queryWindowAttribute(const char* name, VUV_ATTR_TYPE* type, void* value);
  std::int32_t setWindowAttribute(const char* name, VUV_ATTR_TYPE* type, void* value);

  // True while `part` is a live part of this library.
  static bool isLive(const DControl* part);
  static std::size_t liveCount();
  // The live part whose own window `window` is, or null.
  static DControlBase* partOfWindow(const IWindow* window);
  // Attaches the handler of the raw event kinds (PartEventKinds) the part
  // type turns into part events.
  void attachEventHandler(unsigned kinds);

protected:
  // The part type names its window once it is made; the window leaves
  // every other part's link list when this part goes, and the run time's
  // create and destroy notifications to it are routed as "CREATE" and
  // "DESTROY".
  void setOwnWindow(IWindow* window);

private:
  // The descriptor's rules for the packed name, after the check by name.
  bool packedValueAllowed(const char* name, VUV_ATTR_TYPE type, const void* value);

  IString partName_;
  IString parentName_;
  std::uint32_t windowId_;
  IWindow* parentWindow_;
  IWindow* ownerWindow_;
  ComponentObject* component_;
  std::unique_ptr<controlkit::EventRouter> router_;
  TControl* descriptor_;
  IString userData_;
  std::int32_t tipRegistered_ = 0;
  IString tipText_;
  std::int32_t repaintFlag_ = 0;  // the REPAINT value as last set, for its query
  PartLinkList links_;
  PartObject* partObject_;
  IWindow* ownWindow_ = nullptr;
  std::unique_ptr<VLinkHandler> linkHandler_;
  // The run time's create and destroy notifications become "CREATE" and "DESTROY".
  std::unique_ptr<controlkit::VCreateDestroyHandler> createDestroy_;
  std::unique_ptr<IHandler> eventHandler_;
  unsigned eventKinds_ = 0;  // the kinds eventHandler_ routes
  std::unique_ptr<IHandler> helpHandler_;  // help requests on the window go to the frame above
};

}  // namespace partrun
