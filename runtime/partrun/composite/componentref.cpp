#include "runtime/partrun/composite/componentref.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "runtime/partrun/descriptors.h"
#include "runtime/partrun/live/parthelpers.h"

namespace partrun {

namespace {

constexpr AttributeEntry kReferenceAttributes[] = {
    {"PARTNAME", kTextAttr, kBoth},    {"PARENTNAME", kTextAttr, kQuery}, {"PARTTYPE", kTextAttr, kQuery},
    {"CLASSNAME", kTextAttr, kQuery},  {"ID", kULongAttr, kQuery},        {"MAJORVERS", kULongAttr, kQuery},
    {"MINORVERS", kULongAttr, kQuery}, {"COMPNAME", kTextAttr, kBoth},    {"COMPINSTAN", kTextAttr, kBoth},
    {"REFPARENT", kTextAttr, kBoth},   {"REFPART", kTextAttr, kBoth},     {"REFATTR", kTextAttr, kBoth},
    {"ATTRVALUE", kTextAttr, kBoth},   {"ATTRTYPE", kULongAttr, kQuery},  {"NOTSRCWIN", kTextAttr, kBoth},
    {"NOTSRCPART", kTextAttr, kBoth},  {"NOTSRCEVT", kTextAttr, kBoth},   {"ADDSRCEVT", kTextAttr, kSet},
    {"RMVSRCEVT", kTextAttr, kSet},    {"LEFT", kLongAttr, kBoth},        {"BOTTOM", kLongAttr, kBoth},
    {"VISIBLE", kULongAttr, kBoth},    {"USERDATA", kTextAttr, kBoth},
};

// The descriptor names its attributes as plain texts: they are found by
// their whole names, case counting. Its events are its own.
class ReferenceDescriptor : public TControlBase {
public:
  ReferenceDescriptor()
      : TControlBase("KAPESVComponentReference", kReferenceAttributes,
                     static_cast<std::uint32_t>(sizeof kReferenceAttributes / sizeof kReferenceAttributes[0])) {}
  const char* queryEventNames() override { return "CREATE DESTROY NOTIFY "; }
  std::int32_t queryAttributeInfo(const char* name, unsigned char& access, unsigned char& type) override {
    access = type = 0;
    if (!name) return 5;
    for (const AttributeEntry& entry : kReferenceAttributes)
      if (std::strcmp(entry.name, name) == 0) {
        access = entry.access;
        type = entry.type;
        return 0;
      }
    return 2;
  }
  std::int32_t queryAttributeInfoPacked(std::uint32_t, std::uint32_t, unsigned char&, unsigned char&) override {
    return 0;
  }
  std::int32_t queryAttributeType(const char* name, unsigned char& type) override {
    type = 0;
    if (!name) return 2;
    for (const char* n : {"EVENTNAME", "SRCWINNAME", "SRCPARTNAME", "SRCEVTNAME", "SRCCOMPNAME"})
      if (std::strcmp(n, name) == 0) {
        type = controlkit::VUV_STRING;
        return 0;
      }
    return 2;
  }
  // Only the name and the type count: any value of a known attribute of
  // its own type is valid ("###DUMMY###" stands for a number).
  std::int32_t validateAttributeValue(const char* name, unsigned char type, const void* value,
                                      std::int32_t& valid) override {
    if (!name) return 5;
    if (!value) return 16;
    valid = 0;
    const char* names = nullptr;
    if (type == controlkit::VUV_LONG) names = "###DUMMY### LEFT BOTTOM";
    else if (type == controlkit::VUV_ULONG) names = "ID MAJORVERS MINORVERS ATTRTYPE VISIBLE";
    else if (type == controlkit::VUV_STRING)
      names = "PARTNAME PARENTNAME PARTTYPE CLASSNAME COMPNAME COMPINSTAN REFPARENT REFPART REFATTR ATTRVALUE "
              "NOTSRCWIN NOTSRCPART NOTSRCEVT ADDSRCEVT RMVSRCEVT USERDATA";
    else return 28;
    std::istringstream words(names);
    for (std::string word; words >> word;)
      if (word == name) valid = 1;
    return 0;
  }
  // The packed form checks nothing and answers nothing.
  std::int32_t validateAttributeValuePacked(std::uint32_t, std::uint32_t, unsigned char, const void*,
                                            std::int32_t&) override {
    return 0;
  }
  // Only the NOTIFY event carries attributes; anything else is not found.
  std::int32_t checkEventAttribute(const char* eventName, const char* attributeName) override {
    if (!eventName || std::strcmp(eventName, "NOTIFY") != 0) return 2;
    unsigned char type = 0;
    return queryAttributeType(attributeName, type);
  }
};

ReferenceDescriptor gReferenceDescriptor;

std::string trimmedUpper(const IString& text) {
  std::string s = strippedText(text);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string upperWithoutTrailing(const IString& text) {
  std::string s = text.str();
  s.erase(s.find_last_not_of(' ') + 1);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// "NOTIFY": the source event's window, part and event names.
class NotifyEvent : public controlkit::VEvent {
public:
  NotifyEvent(const IEvent& windowEvent, controlkit::DEvent& source, const IString& component)
      : VEvent("NOTIFY"),
        event_(windowEvent),
        window_(source.queryParentObjectName()),
        part_(source.queryObjectName()),
        name_(source.queryEventName()),
        component_(component) {}
  IEvent& event() override { return event_; }
  std::int32_t queryAttributeValue(const char* name, const controlkit::VUV_ATTR_TYPE&, void* value) override {
    const IString* answer = nullptr;
    static const IString kNotify("NOTIFY");
    if (isNamed(name, "SRCWINNAME")) answer = &window_;
    else if (isNamed(name, "SRCCOMPNAME")) answer = &component_;
    else if (isNamed(name, "SRCPARTNAME")) answer = &part_;
    else if (isNamed(name, "SRCEVTNAME")) answer = &name_;
    else if (isNamed(name, "EVENTNAME")) answer = &kNotify;
    if (!answer || !value) return 0;
    *static_cast<IString*>(value) = *answer;
    return 1;
  }
  controlkit::VUV_ATTR_TYPE queryAttributeType(const char* name) override {
    for (const char* n : {"SRCWINNAME", "SRCCOMPNAME", "SRCPARTNAME", "SRCEVTNAME", "EVENTNAME"})
      if (isNamed(name, n)) return controlkit::VUV_STRING;
    return controlkit::VUV_NONE;
  }

private:
  IEvent event_;
  IString window_, part_, name_, component_;
};

}  // namespace

TControl* componentReferenceDescriptor() { return &gReferenceDescriptor; }

void ReferenceSettings::initialise(const IString& component, const IString& instance, const IString& parent,
                                   const IString& part, const IString& attribute, const IString& window,
                                   const IString& sourcePartName, const IString& event) {
  IString* fields[] = {&componentName, &componentInstance, &refParent, &refPart,
                       &refAttribute,  &sourceWindow,      &sourcePart, &sourceEvent};
  const IString* values[] = {&component, &instance, &parent, &part, &attribute, &window, &sourcePartName, &event};
  for (std::size_t i = 0; i < 8; ++i) *fields[i] = IString(trimmedUpper(*values[i]));
}

class ComponentReferenceDControl::SourceEventHandler : public IHandler {
public:
  explicit SourceEventHandler(ComponentReferenceDControl& part) : part_(part) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() != kSourceEventNotice) return false;
    auto* source = static_cast<controlkit::DEvent*>(event.parameter1().asPointer());
    if (source) part_.notify(*source);
    event.setResult(1);
    return true;
  }

private:
  ComponentReferenceDControl& part_;
};

ComponentReferenceDControl::ComponentReferenceDControl(const PartSetting& s, std::uint32_t visible,
                                                       const IRectangle& rect)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      window_(std::make_unique<controlkit::ANonVisualControl>(s.id, s.parentWindow, s.ownerWindow,
                                                              static_cast<int>(visible),
                                                              IString(controlkit::kNonVisualPictures), 1004, rect)),
      handler_(std::make_unique<SourceEventHandler>(*this)),
      partName_(s.partName),
      parentName_(s.parentName),
      id_(s.id) {
  window_->setObjectName(s.partName);
  setOwnWindow(window_.get());
  handler_->handleEventsFor(window_.get());
}

ComponentReferenceDControl::~ComponentReferenceDControl() {
  // Out of every entry, whatever the settings name now.
  if (SourceEventTable* t = table()) t->removeEverywhere(this);
  handler_->stopHandlingEventsFor(window_.get());
}

SourceEventTable* ComponentReferenceDControl::table() const {
  return component() ? component()->sourceEventTable() : nullptr;
}

void ComponentReferenceDControl::listenTo(const IString& component, const IString& window, const IString& part,
                                          const IString& event) {
  SourceEventTable* t = table();
  if (!t || component.empty() || window.empty() || part.empty() || event.empty()) return;
  t->removeEverywhere(this);
  t->add(SourceEventTable::keyOf(component.str(), window.str(), part.str(), event.str()), this);
}

void ComponentReferenceDControl::renewRegistration() {
  const ReferenceSettings& r = settings_;
  listenTo(r.componentName, r.sourceWindow, r.sourcePart, r.sourceEvent);
}

std::int32_t ComponentReferenceDControl::notify(controlkit::DEvent& source) {
  NotifyEvent event(IEvent(window_.get(), kSourceEventNotice, 0, 0), source, IString());
  event.setObjectName(partName_);
  event.setParentObjectName(parentName_);
  return routeEvent(event);
}

AttributeReference ComponentReferenceDControl::reference() const {
  return AttributeReference{settings_.componentName, settings_.componentInstance, settings_.refParent,
                            settings_.refPart, settings_.refAttribute};
}

std::int32_t ComponentReferenceDControl::queryText(const std::string& n, IString& out) {
  const ReferenceSettings& r = settings_;
  const std::pair<const char*, const IString*> rows[] = {
      {"PARTNAME", &partName_},         {"PARENTNAME", &parentName_},     {"COMPNAME", &r.componentName},
      {"COMPINSTAN", &r.componentInstance}, {"REFPARENT", &r.refParent},  {"REFPART", &r.refPart},
      {"REFATTR", &r.refAttribute},     {"NOTSRCPART", &r.sourcePart},    {"NOTSRCWIN", &r.sourceWindow},
      {"NOTSRCEVT", &r.sourceEvent},    {"USERDATA", &r.userData}};
  for (const auto& row : rows)
    if (n == row.first) {
      out = *row.second;
      return 0;
    }
  if (n == "CLASSNAME") out = IString("ComponentReference");
  else if (n == "PARTTYPE") out = IString("KAPESVComponentReference");
  else if (n != "ATTRVALUE") return 2;
  else {
    ComponentObject* c = component();
    if (!c) return 20;
    const AttributeReference at = reference();
    unsigned char type = 0;
    if (const std::int32_t code = c->referencedType(at, type)) return code;
    if (type == controlkit::VUV_STRING) {
      IString text;
      if (const std::int32_t code = c->queryReferenced(at, controlkit::VUV_STRING, &text)) return code;
      out = text;
    } else if (type == controlkit::VUV_LONG || type == controlkit::VUV_ULONG) {
      std::int32_t number = 0;
      if (const std::int32_t code = c->queryReferenced(at, static_cast<VUV_ATTR_TYPE>(type), &number)) return code;
      out = IString(type == controlkit::VUV_LONG ? std::to_string(number)
                                                 : std::to_string(static_cast<std::uint32_t>(number)));
    } else {
      out = IString();
    }
  }
  return 0;
}

std::int32_t ComponentReferenceDControl::setText(const std::string& n, const IString& value) {
  ReferenceSettings& r = settings_;
  if (n == "PARTNAME") partName_ = value;
  else if (n == "PARENTNAME") parentName_ = value;
  else if (n == "PARTTYPE" || n == "CLASSNAME") return 0;
  else if (n == "COMPNAME") {
    r.componentName = r.componentInstance = IString(trimmedUpper(value));
    renewRegistration();
  } else if (n == "COMPINSTAN") {
    r.componentInstance = IString(upperWithoutTrailing(value));
    renewRegistration();
  } else if (n == "REFPARENT") r.refParent = IString(upperWithoutTrailing(value));
  else if (n == "REFPART") r.refPart = IString(upperWithoutTrailing(value));
  else if (n == "REFATTR") r.refAttribute = IString(upperWithoutTrailing(value));
  else if (n == "USERDATA") r.userData = value;
  else if (n == "NOTSRCWIN" || n == "NOTSRCPART" || n == "NOTSRCEVT") {
    (n == "NOTSRCWIN" ? r.sourceWindow : n == "NOTSRCPART" ? r.sourcePart : r.sourceEvent) =
        IString(trimmedUpper(value));
    renewRegistration();
  } else if (n == "ADDSRCEVT" || n == "RMVSRCEVT") {
    SourceEventTable* t = table();
    if (!t) return 0;
    const std::string key = trimmedUpper(value);
    if (n == "ADDSRCEVT") t->add(key, this);
    else t->remove(key, this);
  } else if (n == "ATTRVALUE") {
    ComponentObject* c = component();
    if (!c) return 20;
    const AttributeReference at = reference();
    unsigned char type = 0;
    if (const std::int32_t code = c->referencedType(at, type)) return code;
    if (type == controlkit::VUV_STRING) return c->setReferenced(at, controlkit::VUV_STRING, &value);
    if (type != controlkit::VUV_LONG && type != controlkit::VUV_ULONG) return 14;
    const std::int32_t number = type == controlkit::VUV_LONG
                                    ? static_cast<std::int32_t>(std::strtol(value.c_str(), nullptr, 10))
                                    : static_cast<std::int32_t>(std::strtoul(value.c_str(), nullptr, 10));
    return c->setReferenced(at, static_cast<VUV_ATTR_TYPE>(type), &number);
  } else return 2;
  return 0;
}

std::int32_t ComponentReferenceDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  if (!name) return 2;
  const VUV_ATTR_TYPE t = type ? *type : controlkit::VUV_NONE;
  const std::string n(name);
  if (t == controlkit::VUV_STRING) {
    IString text;
    const std::int32_t code = queryText(n, text);
    if (code == 0 && value) stringAt(value) = text;
    return code;
  }
  if (t == controlkit::VUV_ULONG) {
    std::int32_t number = 0;
    if (n == "ID") number = static_cast<std::int32_t>(id_);
    else if (n == "MAJORVERS") number = 100;
    else if (n == "MINORVERS") number = 0;
    else if (n == "VISIBLE") number = window_->isVisible() ? 1 : 0;
    else if (n == "ATTRTYPE") {
      if (!component()) return 20;
      unsigned char referenced = 0;
      if (const std::int32_t code = component()->referencedType(reference(), referenced)) return code;
      number = referenced;
    } else return 2;
    if (value) numberAt(value) = number;
    return 0;
  }
  if (t == controlkit::VUV_LONG) {
    if (n == "###DUMMY###") return 0;
    if (n == "LEFT") {
      if (value) numberAt(value) = static_cast<std::int32_t>(window_->position().x());
    } else if (n == "BOTTOM") {
      if (value) numberAt(value) = static_cast<std::int32_t>(window_->position().y() + window_->size().height());
    } else return 2;
    return 0;
  }
  return 28;
}

std::int32_t ComponentReferenceDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  if (!name) return 2;
  const VUV_ATTR_TYPE t = type ? *type : controlkit::VUV_NONE;
  const std::string n(name);
  if (t == controlkit::VUV_STRING) return value ? setText(n, stringAt(value)) : 16;
  if (t != controlkit::VUV_ULONG && t != controlkit::VUV_LONG) return 28;
  const std::int32_t number = value ? numberAt(value) : 0;
  if (t == controlkit::VUV_ULONG) {
    if (n == "ID" || n == "MAJORVERS" || n == "MINORVERS") return 0;
    if (n != "VISIBLE") return 2;
    window_->show(number != 0 ? 1 : 0);
    return 0;
  }
  if (n == "###DUMMY###") return 0;
  if (n == "LEFT") window_->moveTo(IPoint(number, window_->position().y()));
  else if (n == "BOTTOM") window_->moveTo(IPoint(window_->position().x(), number - static_cast<long>(window_->size().height())));
  else return 2;
  return 0;
}

}  // namespace partrun
