// The contract between the run time and a part library: the three objects a
// library makes for every part type (the static descriptor TControl, the
// persistent part PControl, the dynamic part DControl, whose interface the
// part control library holds with the part object's, gui/controlkit), the
// record the run time hands every new dynamic part, and the six C entries
// bound by name.
// The run time calls these objects only through their virtual operations, in
// the order written here; a part library of another maker implements the
// same interfaces.
//
// Attribute values travel untyped: for STRING an IString (dynamic parts) or
// the characters themselves (descriptor value checks), for LONG and ULONG the
// address of a 32-bit integer.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "gui/controlkit/events/dcontrol.h"
#include "gui/controlkit/events/eventrouter.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"


namespace partrun {

using controlkit::DControl;
using controlkit::PartObject;
using controlkit::VUV_ATTR_TYPE;
class PControl;

// The parts listening to the events of parts of the application's
// components, one table for the whole application, kept by the run time.
// A key is "COMPONENT|WINDOW|PART|EVENT" in upper case: every instance of a
// component fires under the same key. An entry stays once made, and each
// part listens once under a key.
class SourceEventTable {
public:
  static std::string keyOf(const std::string& component, const std::string& window, const std::string& part,
                           const std::string& event) {
    return component + "|" + window + "|" + part + "|" + event;
  }
  void add(const std::string& key, DControl* part) {
    std::vector<DControl*>& listeners = entries_[key];
    if (std::find(listeners.begin(), listeners.end(), part) == listeners.end()) listeners.push_back(part);
  }
  void remove(const std::string& key, DControl* part) {
    auto it = entries_.find(key);
    if (it != entries_.end()) std::erase(it->second, part);
  }
  void removeEverywhere(DControl* part) {
    for (auto& entry : entries_) std::erase(entry.second, part);
  }
  // A copy: a listener may leave (or another come) while one is told.
  std::vector<DControl*> listenersOf(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? std::vector<DControl*>() : it->second;
  }
  bool hasEntry(const std::string& key) const { return entries_.count(key) != 0; }

private:
  std::map<std::string, std::vector<DControl*>> entries_;
};

// One attribute of one part of an open component, as a component
// reference names it.
struct AttributeReference {
  IString component, instance, window, part, attribute;
};

// The inserts of a message a part shows, %1 to %9; null for none.
using MessageInserts = std::array<const char*, 9>;

// What a part library needs of the run time's object of one component,
// beside its event entry.
class ComponentObject : public controlkit::ComponentObject {
public:
  // 1 and the part named `partName` in window `windowName`, else 0.
  virtual std::int32_t findPart(const char* windowName, const char* partName, DControl** part) = 0;
  // The text to show for a part text whose first non-blank character is
  // '*' (a message reference "*MSGnnnn" read from the component's messages).
  virtual IString resolveText(const IString& text) = 0;
  // The text of the message a symbolic message reference ("^NAME") of the
  // component's definitions names.
  virtual IString symbolicMessageText(const IString& text) { return resolveText(text); }
  // The text of message `number` of the component's message files.
  virtual IString messageText(std::uint32_t number) = 0;
  // Records the link and, when the target exists and is not the source,
  // calls source->addLinkTarget(target) and answers 0; else 29.
  virtual std::int32_t registerLink(DControl* source, const char* windowName, const char* partName) = 0;
  // The message boxes a part shows, only while the component is open: the
  // text (below the message header and two line feeds, when there is a
  // header), with an information icon; buttons 0 OK, 1 Cancel, any other
  // OK and Cancel; *result 0 for OK, 1 for Cancel, 3 for anything else
  // (left as it was when nothing was shown).
  virtual void showMessage(const char* text, char buttons, char* result) = 0;
  // The same for message `id` of `messageFile` with up to nine inserts
  // (null for none).
  virtual void showMessageById(std::uint32_t id, char buttons, char* result, const char* messageFile,
                               const MessageInserts& inserts = {}) = 0;
  // The text above every message a part shows; empty at the start.
  virtual void setMessageHeader(const IString& /*header*/) {}
  // The two a part uses: a text, and a message of a file, each with OK
  // alone and its answer unused.
  void showText(const IString& text) {
    char answer = 0;
    showMessage(text.c_str(), 0, &answer);
  }
  void showFileMessage(std::uint32_t id, const char* messageFile) {
    char answer = 0;
    showMessageById(id, 0, &answer, messageFile);
  }
  // True while the run time shows its selection box (timers drop the ticks
  // that fall meanwhile).
  virtual bool selectionBoxShown() { return false; }
  // The component's help: whether its help lists a panel for `number`, the
  // path of its help library (empty without help), showing a panel, and a
  // panel's text (HTML; empty when it has none) for a help pop-up.
  virtual bool isListedNumber(std::uint32_t /*number*/) { return false; }
  virtual IString helpFileName() { return IString(); }
  virtual void showHelp(std::uint32_t /*panel*/) {}
  virtual IString helpPanelText(std::uint32_t /*panel*/) { return IString(); }
  // A frame window part's close that no action took: ends the application
  // (`endApplication`) or closes that window part. False when the component
  // has neither, and the window closes itself.
  virtual bool closeWindowPart(PartObject* /*window*/, bool /*endApplication*/) { return false; }
  // Asks for the later destruction of the part whose dynamic part `part` is:
  // 1, or 0 when the component has no such part or the file dialog shows.
  virtual std::int32_t destroyPart(DControl* /*part*/) { return 0; }
  // Brings part `partId` of window part `windowName` before the user: its
  // window shown, its frame in front, the focus on it. Nothing when the
  // window part, the part or its window is not there.
  virtual void activatePart(const IString& /*windowName*/, std::uint32_t /*partId*/) {}
  // The component's name (the OCX parts' project storage is named after it).
  virtual IString componentName() { return IString(); }
  // The folders the component's files come from, the program's own first;
  // none when the run time does not tell.
  virtual std::vector<std::filesystem::path> searchFolders() { return {}; }
  // The application's table of listened-to events; null without one.
  virtual SourceEventTable* sourceEventTable() { return nullptr; }
  // A referenced attribute found anew at each call: its type, its value
  // (an IString for STRING, a 32-bit number else) and setting it. 0, or the
  // run time's code of the step that failed (20 when there is no run time).
  virtual std::int32_t referencedType(const AttributeReference&, unsigned char& type) {
    type = 0;
    return 20;
  }
  virtual std::int32_t queryReferenced(const AttributeReference&, VUV_ATTR_TYPE, void*) { return 20; }
  virtual std::int32_t setReferenced(const AttributeReference&, VUV_ATTR_TYPE, const void*) { return 20; }
};

// The static descriptor of one part type: its name, events, the values each
// event carries and its attribute table. Belongs to the library.
class PLAT_EXPORT TControl {
public:
  virtual ~TControl() = default;
  virtual const char* queryEventNames() = 0;
  // One word per attribute: NAME_type_access.
  virtual const char* queryAttributeNames() = 0;
  virtual const char* queryTypeName() = 0;
  // 0 and the entry's access and type, or 2 and both 0.
  virtual std::int32_t queryAttributeInfo(const char* name, unsigned char& access, unsigned char& type) = 0;
  virtual std::int32_t queryAttributeInfoPacked(std::uint32_t, std::uint32_t, unsigned char&, unsigned char&) {
    return 0;
  }
  virtual std::int32_t queryAttributeType(const char* name, unsigned char& type) = 0;
  // 0, 2, 5, 16 or 28; `valid` 1 or 0.
  virtual std::int32_t validateAttributeValue(const char* name, unsigned char type, const void* value,
                                              std::int32_t& valid) = 0;
  virtual std::int32_t validateAttributeValuePacked(std::uint32_t, std::uint32_t, unsigned char, const void*,
                                                    std::int32_t&) {
    return 0;
  }
  // 0 the event carries the attribute, 2 it does not, 40 no such event.
  virtual std::int32_t checkEventAttribute(const char* eventName, const char* attributeName) = 0;
};

// One named value of a persistent part: an action link is the event name,
// the action kind (1: none), the subroutine name and its number (-1 until
// the run time numbers it). The first number is unsigned; the parts whose
// records hold it signed keep its bits. Two entries are equal when all four
// fields are.
class PLAT_EXPORT NamedValueEntry {
public:
  NamedValueEntry(const char* firstName, std::uint32_t firstNumber, const char* secondName, std::int32_t secondNumber)
      : firstName_(firstName ? firstName : ""), secondName_(secondName ? secondName : ""),
        firstNumber_(firstNumber), secondNumber_(secondNumber) {}
  NamedValueEntry(const NamedValueEntry&) = default;
  NamedValueEntry& operator=(const NamedValueEntry&) = default;
  virtual ~NamedValueEntry() = default;
  const char* firstName() const { return firstName_.c_str(); }
  std::uint32_t firstNumber() const { return firstNumber_; }
  const char* secondName() const { return secondName_.c_str(); }
  std::int32_t secondNumber() const { return secondNumber_; }
  void setSecondNumber(std::int32_t number) { secondNumber_ = number; }
  bool operator==(const NamedValueEntry&) const = default;

private:
  IString firstName_;
  IString secondName_;
  std::uint32_t firstNumber_;
  std::int32_t secondNumber_;
};

class PControl;

// What a part tree of the build time offers a persistent part: its
// relatives, restored on demand and not owned (a subfile's children are its
// columns).
class PControlTree {
public:
  virtual ~PControlTree() = default;
  // The parent's part, null for a part without one.
  virtual PControl* queryParent(PControl* control) = 0;
  virtual std::size_t queryNumberOfChildren(PControl* control) = 0;
  // Positions 1 to the count, in the children's order; null beyond them.
  virtual PControl* queryChild(PControl* control, std::size_t position) = 0;

  std::uint32_t columnCount(PControl* subfile) { return static_cast<std::uint32_t>(queryNumberOfChildren(subfile)); }
  PControl* columnPart(PControl* subfile, std::uint32_t position) { return queryChild(subfile, position); }

  // The errors of the three operations: an input the tree does not know,
  // definitions that do not read, anything else.
  class Exception {
  public:
    virtual ~Exception() = default;
  };
  class ExBadInput : public Exception {};
  class ExBadDUV : public Exception {};
  class ExGeneral : public Exception {};
};

// The persistent part: one part as the designer saved it, filled once by
// `restore` from the part's definition record and read-only afterwards.
class PLAT_EXPORT PControl {
public:
  // The exceptions carry nothing but their type and have no other base.
  class Exception {};
  class ExUnknownAttribute : public Exception {};
  class ExUnknownIndex : public Exception {};
  class ExUnknownMethod : public Exception {};
  class ExBadPersistentData : public Exception {};
  class ExIncompatibleVersion : public Exception {};
  class ExResources : public Exception {};

  virtual ~PControl() = default;
  virtual void setPartTree(PControlTree*) {}
  virtual void* queryAttribute(const char* name, std::uint32_t index) = 0;
  virtual std::uint32_t queryULongAttribute(const char* name, std::uint32_t index) = 0;
  virtual std::int32_t queryLongAttribute(const char* name, std::uint32_t index) = 0;
  virtual const char* queryStringAttribute(const char* name, std::uint32_t index) = 0;
  virtual std::uint32_t partId() = 0;
  virtual const char* partName() = 0;
  virtual const char* partType() = 0;
  // Positions count from 1; ExUnknownIndex outside the list.
  virtual NamedValueEntry* namedValueEntry(std::uint32_t position) = 0;
  virtual void namedValueFields(std::uint32_t position, const char** firstName, std::int32_t* firstNumber,
                                const char** secondName, std::int32_t* secondNumber) = 0;
  virtual std::uint32_t namedValueCount() = 0;
  // The whole record (line 2 of the part's definition); ExBadPersistentData
  // for a record that does not read as one of the part's type.
  virtual void restore(const char* record) = 0;
  virtual void* invokeMethod(const char* name, void* arguments) = 0;
};

}  // namespace partrun

// What the run time tells every new dynamic part.
struct CREATEDCONTROLOPTIONS {
  std::uint32_t cbSize = 8;      // the record's size, always 8
  std::int32_t fWindowPart = 0;  // 1: a window (a part whose definition names no parent part)
};

// The six entries, bound by name. Codes of the three create entries: 0 done
// (*result holds the object), 1 an exception was raised while the object
// was made, 2 a type the library does not serve or a missing argument. No
// exception leaves an entry.
extern "C" {
PLAT_EXPORT std::int32_t createStaticControl(const char* typeName, partrun::TControl** result);
PLAT_EXPORT void destroyStaticControl(partrun::TControl* descriptor);
PLAT_EXPORT std::int32_t createPersistentControl(const char* typeName, partrun::PControl** result);
PLAT_EXPORT void destroyPersistentControl(partrun::PControl* part);
PLAT_EXPORT std::int32_t createDynamicControl(const char* typeName, partrun::PartObject* partObject,
                                              const char* parentName, controlkit::DControl* parentPart,
                                              controlkit::DControl* ownerPart, partrun::ComponentObject* component,
                                              controlkit::DControl** result, CREATEDCONTROLOPTIONS* options);
PLAT_EXPORT void destroyDynamicControl(controlkit::DControl* part);
}  // extern "C"

// The entries' types, for a run time that binds them by name.
using CreateStaticControlFn = decltype(&createStaticControl);
using DestroyStaticControlFn = decltype(&destroyStaticControl);
using CreatePersistentControlFn = decltype(&createPersistentControl);
using DestroyPersistentControlFn = decltype(&destroyPersistentControl);
using CreateDynamicControlFn = decltype(&createDynamicControl);
using DestroyDynamicControlFn = decltype(&destroyDynamicControl);

// The six entries of one loaded part library; complete when all are bound.
struct PartLibraryEntries {
  CreateStaticControlFn createStatic = nullptr;
  DestroyStaticControlFn destroyStatic = nullptr;
  CreatePersistentControlFn createPersistent = nullptr;
  DestroyPersistentControlFn destroyPersistent = nullptr;
  CreateDynamicControlFn createDynamic = nullptr;
  DestroyDynamicControlFn destroyDynamic = nullptr;
  bool complete() const {
    return createStatic && destroyStatic && createPersistent && destroyPersistent && createDynamic && destroyDynamic;
  }
};
