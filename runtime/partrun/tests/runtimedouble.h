// A double of the run-time side the part library talks to: part objects
// that hold a persistent part, and a component that records every event
// routed to it as "EVENT PART NAME" and serves part lookup and links.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/partrun/partlibrary.h"

namespace partrun::testing {

class PartDouble : public PartObject {
public:
  controlkit::DControl* queryDControl() override { return dcontrol; }
  PControl* persistentPart() override {
    if (throwOnPersistent) throw std::runtime_error("no persistent part");
    return pcontrol;
  }
  PControl* pcontrol = nullptr;
  controlkit::DControl* dcontrol = nullptr;
  bool throwOnPersistent = false;
};

class ComponentDouble : public ComponentObject {
public:
  std::int32_t processEvent(controlkit::DEvent& event) override {
    events.push_back(std::string("EVENT ") + event.queryObjectName() + " " + event.queryEventName());
    if (whileRouted) whileRouted(event);
    std::int32_t number = 0;
    IString character;
    if (event.queryAttributeValue("CHARACTER", controlkit::VUV_STRING, &character)) {
      std::uint32_t alt = 0, control = 0, shift = 0;
      event.queryAttributeValue("ALT", controlkit::VUV_ULONG, &alt);
      event.queryAttributeValue("CONTROL", controlkit::VUV_ULONG, &control);
      event.queryAttributeValue("SHIFT", controlkit::VUV_ULONG, &shift);
      keys.push_back(std::string(event.queryEventName()) + " " + character.str() + " " + std::to_string(alt) +
                     std::to_string(control) + std::to_string(shift));
    }
    if (event.queryAttributeValue("POSITION", controlkit::VUV_ULONG, &number)) positions.push_back(number);
    for (const char* name : {"NEWWIDTH", "NEWHEIGHT", "NEWMODE"})
      if (event.queryAttributeType(name) == controlkit::VUV_ULONG &&
          event.queryAttributeValue(name, controlkit::VUV_ULONG, &number))
        resizes.push_back(std::string(name) + "=" + std::to_string(number));
    for (const char* name : {"BUTTON", "INDEX"})
      if (event.queryAttributeType(name) == controlkit::VUV_ULONG &&
          event.queryAttributeValue(name, controlkit::VUV_ULONG, &number))
        unsignedValues.push_back(std::string(event.queryEventName()) + " " + name + "=" + std::to_string(number));
    IString data;
    if (event.queryAttributeType("DATA") == controlkit::VUV_STRING &&
        event.queryAttributeValue("DATA", controlkit::VUV_STRING, &data))
      dropped.push_back(data.str());
    return handles;
  }
  std::int32_t findPart(const char*, const char* partName, controlkit::DControl** part) override {
    auto it = parts.find(partName);
    if (it == parts.end()) return 0;
    *part = it->second;
    return 1;
  }
  IString resolveText(const IString& text) override { return marksTexts ? IString("resolved ") + text : text; }
  IString messageText(std::uint32_t number) override { return IString("message " + std::to_string(number)); }
  std::int32_t registerLink(controlkit::DControl* source, const char* windowName, const char* partName) override {
    if (throwOnLink) throw std::runtime_error("link registration failed");
    controlkit::DControl* target = nullptr;
    if (!findPart(windowName, partName, &target) || target == source) return 29;
    source->addLinkTarget(target);
    return 0;
  }
  void showMessageById(std::uint32_t number, char, char*, const char* file, const partrun::MessageInserts&) override {
    messages.push_back(std::to_string(number) + " " + file);
  }
  void showMessage(const char* text, char, char*) override { messages.push_back(std::string("TEXT ") + text); }
  bool selectionBoxShown() override { return boxShown; }
  IString helpFileName() override { return IString(helpFile.c_str()); }
  bool closeWindowPart(PartObject* window, bool endApplication) override {
    closes.push_back(std::string(endApplication ? "END " : "CLOSE ") +
                     (window && window->queryDControl() ? window->queryDControl()->partName() : "?"));
    return takesClose;
  }

  std::vector<std::string> events;
  std::vector<std::string> dropped;  // the "DATA" of drops
  std::vector<std::string> messages;
  // "KEYPRESS a 001": the event, its CHARACTER and its ALT, CONTROL and SHIFT.
  std::vector<std::string> keys;
  std::vector<std::int32_t> positions;  // the "POSITION" of events that carry one
  std::vector<std::string> resizes;     // "NEWWIDTH=300" ... of the RESIZE events
  std::function<void(controlkit::DEvent&)> whileRouted;  // an action's work, run for every event
  std::vector<std::string> unsignedValues;  // "CLICK BUTTON=1": the ULONG BUTTON and INDEX of events
  std::map<std::string, controlkit::DControl*> parts;
  std::int32_t handles = 0;
  std::vector<std::string> closes;  // "END Win2" or "CLOSE Win2": the closes no action took
  bool takesClose = false;
  bool throwOnLink = false;
  bool boxShown = false;
  bool marksTexts = true;  // false: a text comes back as given, as a plain text does from the run time
  std::string helpFile;  // the path of the component's help library
};

// Records of the served types as the designer writes them (major 6).
inline const char* kFrameRecord =
    "Win1 Win1 1 600 393216 0 300 400 300 0 0 0 0 1 1 1 %&&% 0 0 9 0 0 0 0 0 %&Customer entry&% 1 0 0 0 0";
inline const char* kButtonRecord =
    "OkBtn Win1 3 600 393216 %&Press me&% 10 140 80 24 0 0 0 0 1 1 1 0 1 0 %&&% 1 %&OK&% 1 %&&% 0 0 9 0 0 0 0 0 "
    "0 0 0 1 PRESS 0 OKPRESSED -1";
inline const char* kTextRecord =
    "Title Win1 4 600 393216 %&&% 10 30 200 20 0 0 0 0 1 1 1 0 1 0 %&&% 0 %&Customer&% 1 %&&% 0 0 9 0 0 0 0 0 "
    "0 0 1 255 0 0 %&&% 0 %&&% %&&% %&.&% %&,&% %&&% 0";
inline const char* kFieldRecord =
    "Name Win1 5 600 393216 %&&% 10 60 120 24 0 0 0 0 1 1 1 0 1 0 %&&% 0 %&&% 1 %&&% 0 0 9 0 0 0 0 0 0 0 1 10 0 0 "
    "%&&% 0 %&&% %&&% %&.&% %&,&% %&&% 0 0 %&&% %&&% %&&% %&&% 0 10 0 0 0 0 0 0 0 1 CHANGE 0 NAMECHANGED -1";

}  // namespace partrun::testing
