#include "runtime/appvalidate/component.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "runtime/apprun/sysattrs.h"
#include "runtime/appvalidate/vuvbt.h"

namespace appvalidate {

namespace {
constexpr std::uint32_t kNoNumber = 0xFFFFFFFFu;
constexpr const char* kComponentPart = "*COMPONENT";

std::string upperText(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}
}  // namespace

// --- the static event tables

void StaticEventTableManager::load(GUIDOManagerBT& parts) {
  try {
    for (std::size_t i = 1; i <= parts.numberOfActionLinkParts(); ++i) {
      PersistentPartNode* node = parts.partById(static_cast<std::int32_t>(parts.actionLinkPartAt(i)));
      PControl* part = node->control();
      const std::string partName = part->partName() ? part->partName() : "";
      PersistentPartNode* top = GUIDOManagerBT::topLevelPart(node);
      const std::string windowName = top ? (top->control()->partName() ? top->control()->partName() : "") : partName;
      const std::string typeName = part->partType() ? part->partType() : "";
      for (std::uint32_t j = 1; j <= part->namedValueCount(); ++j) {
        const char* event = nullptr;
        const char* subroutine = nullptr;
        std::int32_t link = 0, number = 0;
        part->namedValueFields(j, &event, &link, &subroutine, &number);
        entries_.push_back({windowName, partName, typeName, event ? event : "", subroutine ? subroutine : "",
                            static_cast<std::uint32_t>(number), static_cast<std::uint32_t>(link)});
      }
    }
  } catch (const DuvException&) {
    throw ExBadDUV(__LINE__);
  }
  // Subroutines without a number are numbered in the order of their names.
  std::set<std::string> unnumbered;
  for (const StaticEventRecord& r : entries_)
    if (r.subroutineNumber == kNoNumber) unnumbered.insert(r.subroutineName);
  std::uint32_t k = 1;
  for (const std::string& name : unnumbered) {
    for (StaticEventRecord& r : entries_)
      if (r.subroutineName == name) r.subroutineNumber = k;
    ++k;
  }
}

const StaticEventRecord* StaticEventTableManager::recordAt(std::size_t position) const {
  return position >= 1 && position <= entries_.size() ? &entries_[position - 1] : nullptr;
}

StaticEventTableManager::Cursor* StaticEventTableManager::newCursor(const std::string& subroutineName) {
  ++walks_;
  cursors_.push_back(std::make_unique<Cursor>());
  cursors_.back()->subroutineName = subroutineName;
  return cursors_.back().get();
}

bool StaticEventTableManager::nextRecord(Cursor* cursor) {
  if (std::none_of(cursors_.begin(), cursors_.end(), [&](const auto& c) { return c.get() == cursor; })) return false;
  for (std::size_t at = cursor->position + 1; at <= entries_.size(); ++at)
    if (entries_[at - 1].subroutineName == cursor->subroutineName) {
      cursor->position = at;
      return true;
    }
  return false;
}

const StaticEventRecord* StaticEventTableManager::recordAtCursor(Cursor* cursor) {
  if (std::none_of(cursors_.begin(), cursors_.end(), [&](const auto& c) { return c.get() == cursor; }))
    throw ExInvalidCursor(__LINE__);
  return recordAt(cursor->position);
}

int StaticEventTableManager::deleteCursor(Cursor* cursor) {
  const auto it = std::find_if(cursors_.begin(), cursors_.end(), [&](const auto& c) { return c.get() == cursor; });
  if (it == cursors_.end()) return 0;
  cursors_.erase(it);
  return 1;
}

std::vector<std::string> StaticEventTableManager::subroutineTexts() const {
  std::vector<std::string> texts;
  for (const StaticEventRecord& r : entries_) texts.push_back(r.subroutineName + "|" + std::to_string(r.subroutineNumber));
  return texts;
}

// --- the action subroutine tables

int ActionSubroutineTable::build(const StaticEventTableManager& events) {
  entries_.clear();
  const std::vector<std::string> all = events.subroutineTexts();
  const std::set<std::string> texts(all.begin(), all.end());
  for (const std::string& text : texts) {
    const std::size_t bar = text.rfind('|');
    if (bar == std::string::npos) return 1;
    ActionSubroutineEntry entry;
    entry.name = text.substr(0, bar);
    entry.number = static_cast<std::int16_t>(std::strtol(text.c_str() + bar + 1, nullptr, 10));
    entries_.push_back(entry);
  }
  return 0;
}

int ActionSubroutineTable::indexOf(const std::string& name, std::int16_t* number) const {
  for (const ActionSubroutineEntry& e : entries_)
    if (e.name == name) {
      *number = e.number;
      return 0;
    }
  return 1;
}

int ActionSubroutineTable::entryAt(std::size_t position, std::string* name, std::int16_t* number) const {
  if (static_cast<std::uint16_t>(entries_.size()) <= position) return 1;
  *name = entries_[position].name;
  *number = entries_[position].number;
  return 0;
}

int EventLinkList::load(StaticEventTableManager& events, const std::string& name) {
  if (loaded_ && currentName_ == name) return 0;
  loaded_ = true;
  currentName_ = name;
  entries_.clear();
  StaticEventTableManager::Cursor* cursor = events.newCursor(name);
  try {
    while (events.nextRecord(cursor))
      if (const StaticEventRecord* r = events.recordAtCursor(cursor))
        entries_.push_back({r->windowName, r->partName, r->eventName});
  } catch (const StaticEventTableManager::ExInvalidCursor&) {
  }
  events.deleteCursor(cursor);
  return 0;
}

int EventLinkList::entryAt(std::uint16_t position, EventLinkEntry* entry) const {
  if (position >= count()) return 1;
  *entry = entries_[position];
  return 0;
}

// --- the window list

int WindowList::build(GUIDOManagerBT& parts) {
  clear();
  try {
    for (std::size_t i = 1; i <= parts.numberOfWindows(); ++i) {
      PControl* window = parts.windowAt(i)->control();
      Entry entry;
      entry.name = window->partName() ? window->partName() : "";
      try {
        entry.immediate = window->queryULongAttribute("IMMEDIATE", 0);
      } catch (const PControl::ExUnknownAttribute&) {
        entry.immediate = 1;
      }
      std::istringstream names(parts.partNamesOfWindow(entry.name));
      for (std::string name; names >> name;) entry.parts.push_back(name);
      windows_.push_back(std::move(entry));
    }
  } catch (const DuvException&) {
    clear();
    return 3;
  } catch (const PControl::Exception&) {
    clear();
    return 3;
  }
  return 0;
}

int WindowList::queryObjectName(const std::string& window, std::size_t position, const char** name) const {
  if (upperText(window) == componentName_) {
    if (position != 0) return 1;
    *name = componentName_.c_str();
    return 0;
  }
  for (const Entry& e : windows_)
    if (e.name == window) {
      if (position >= e.parts.size()) return 1;
      *name = e.parts[position].c_str();
      return 0;
    }
  return 2;
}

std::size_t WindowList::partCount(const std::string& window) const {
  const auto it = std::find_if(windows_.begin(), windows_.end(), [&](const Entry& e) { return e.name == window; });
  return it == windows_.end() ? 0 : it->parts.size();
}

int WindowList::queryParentName(std::size_t position, const char** name, std::int32_t* immediate) const {
  *immediate = 0;
  if (position < windows_.size()) {
    *name = windows_[position].name.c_str();
    *immediate = static_cast<std::int32_t>(windows_[position].immediate);
    return 0;
  }
  if (position == windows_.size()) {
    *name = componentName_.c_str();
    return 0;
  }
  return 1;
}

// --- the component

ComponentBT::ComponentBT(const std::string& name) : name_(name) {
  try {
    load(name + ".DUV");
    parts().buildTrees();
    staticEvents_.load(parts());
    if (actionSubroutines_.build(staticEvents_) != 0) throw ComponentBTException("odxcomp", __LINE__);
    windows_.build(parts());
  } catch (const DuvException& e) {
    throw ComponentBTException(e.source(), e.line());
  } catch (const StaticEventTableManager::Exception& e) {
    throw ComponentBTException(e.location(), e.number());
  }
}

ComponentBT::~ComponentBT() {
  if (VendorControlManager* vendors = vendorControlManager())
    for (TControl* descriptor : descriptors_) {
      try {
        vendors->destroyTControl(descriptor);
      } catch (const DuvException&) {
      }
    }
}

int ComponentBT::queryPartDescriptor(const std::string& window, const std::string& part, TControl** descriptor) {
  try {
    PControl* control = parts().partByName(window, part)->control();
    const std::string type = control->partType() ? control->partType() : "";
    for (TControl* cached : descriptors_)
      if (type == cached->queryTypeName()) {
        *descriptor = cached;
        return VUVBT_OK;
      }
    TControl* made = vendorControlManager()->createTControl(type);
    descriptors_.push_back(made);
    *descriptor = made;
    return VUVBT_OK;
  } catch (const DuvExResources&) {
    return VUVBT_CANNOT_OPEN;
  } catch (const DuvExBadInput&) {
    return VUVBT_UNKNOWN_PART;
  } catch (const DuvExBadODF&) {
    return VUVBT_DAMAGED_PART;
  } catch (const DuvExBadVendorType&) {
    return VUVBT_DAMAGED_PART;
  }
}

int ComponentBT::isObjectNameValid(const std::string& window, const std::string& part, int* valid) {
  if (part == kComponentPart) {
    *valid = 1;
    return VUVBT_OK;
  }
  try {
    parts().partByName(window, part);
    *valid = 1;
  } catch (const DuvExBadInput&) {
    *valid = 0;
  }
  return VUVBT_OK;
}

int ComponentBT::queryObjectAttributeType(const std::string& window, const std::string& part,
                                          const std::string& attribute, char* type) {
  unsigned char access = 0, t = 0;
  if (part == kComponentPart) {
    controlkit::VUV_ATTR_TYPE found = controlkit::VUV_NONE;
    const std::int32_t rc = apprun::lookUpComponentAttribute(attribute, &access, &found);
    *type = static_cast<char>(found);
    return rc;
  }
  TControl* descriptor = nullptr;
  if (const int rc = queryPartDescriptor(window, part, &descriptor)) return rc;
  const std::int32_t rc = descriptor->queryAttributeInfo(attribute.c_str(), access, t);
  *type = static_cast<char>(t);
  return rc;
}

int ComponentBT::isObjectAttributeValueValid(const std::string& window, const std::string& part,
                                             const std::string& attribute, unsigned char type, const void* value,
                                             int* valid) {
  std::int32_t flag = 0;
  std::int32_t rc = 0;
  if (part == kComponentPart) {
    rc = apprun::checkComponentAttributeValue(attribute.c_str(), static_cast<controlkit::VUV_ATTR_TYPE>(type), value,
                                              &flag);
  } else {
    TControl* descriptor = nullptr;
    if (const int found = queryPartDescriptor(window, part, &descriptor)) return found;
    rc = descriptor->validateAttributeValue(attribute.c_str(), type, value, flag);
  }
  *valid = flag ? 1 : 0;
  return rc;
}

int ComponentBT::queryObjectAttributeValue(const std::string& window, const std::string& part,
                                           const std::string& attribute, unsigned char type, void* value) {
  if (part == kComponentPart) return VUVBT_UNKNOWN_ATTRIBUTE;
  try {
    PControl* control = parts().partByName(window, part)->control();
    switch (type) {
      case controlkit::VUV_LONG: {
        const std::int32_t v = control->queryLongAttribute(attribute.c_str(), 0);
        std::memcpy(value, &v, sizeof v);
        return VUVBT_OK;
      }
      case controlkit::VUV_ULONG: {
        const std::uint32_t v = control->queryULongAttribute(attribute.c_str(), 0);
        std::memcpy(value, &v, sizeof v);
        return VUVBT_OK;
      }
      case controlkit::VUV_STRING: {
        const char* text = control->queryStringAttribute(attribute.c_str(), 0);
        std::memcpy(value, &text, sizeof text);
        return VUVBT_OK;
      }
      default:
        return VUVBT_WRONG_TYPE;
    }
  } catch (const PControl::ExUnknownAttribute&) {
    return VUVBT_UNKNOWN_ATTRIBUTE;
  } catch (const DuvExBadInput&) {
    return VUVBT_UNKNOWN_PART;
  } catch (const DuvExBadODF&) {
    return VUVBT_DAMAGED_PART;
  } catch (const DuvExResources&) {
    return VUVBT_CANNOT_OPEN;
  } catch (const DuvException&) {
    return VUVBT_DEFINITIONS_FAILED;
  }
}

int ComponentBT::queryEventAttributeType(const std::string& window, const std::string& part,
                                         const std::string& attribute, char* type) {
  TControl* descriptor = nullptr;
  if (const int rc = queryPartDescriptor(window, part, &descriptor)) return rc;
  unsigned char t = 0;
  const std::int32_t rc = descriptor->queryAttributeType(attribute.c_str(), t);
  *type = static_cast<char>(t);
  return rc;
}

int ComponentBT::isEventAttributeValid(const std::string& window, const std::string& part, const std::string& event,
                                       const std::string& attribute, int* valid) {
  TControl* descriptor = nullptr;
  if (const int rc = queryPartDescriptor(window, part, &descriptor)) return rc;
  *valid = descriptor->checkEventAttribute(event.c_str(), attribute.c_str()) == 0 ? 1 : 0;
  return VUVBT_OK;
}

int ComponentBT::queryComponentVersion(int* first, int* second) {
  *first = static_cast<int>(parts().versionNumbers()[0]);
  *second = static_cast<int>(parts().versionNumbers()[2]);
  return VUVBT_OK;
}

int ComponentBT::queryObjectNameList(const std::string& window, std::size_t position, const char** name) {
  switch (windows_.queryObjectName(window, position, name)) {
    case 0: return VUVBT_OK;
    case 1: return VUVBT_BEYOND_LIST;
    default: return VUVBT_NO_WINDOW_NAME;
  }
}

int ComponentBT::queryParentNameList(std::size_t position, const char** name, int* immediate) {
  std::int32_t flag = 0;
  const int rc = windows_.queryParentName(position, name, &flag);
  *immediate = flag;
  return rc == 0 ? VUVBT_OK : VUVBT_BEYOND_LIST;
}

int ComponentBT::queryActionSubroutineIndex(const std::string& name, int* number) {
  std::int16_t n = 0;
  if (actionSubroutines_.indexOf(name, &n) != 0) {
    *number = -1;
    return VUVBT_UNKNOWN_SUBROUTINE;
  }
  *number = n;
  return VUVBT_OK;
}

int ComponentBT::queryActionSubroutineListEntry(std::size_t position, std::string* name, int* number) {
  std::int16_t n = 0;
  if (actionSubroutines_.entryAt(position, name, &n) != 0) {
    *number = -1;
    name->clear();
    return VUVBT_BEYOND_LIST;
  }
  *number = n;
  return VUVBT_OK;
}

int ComponentBT::queryActionSubroutineEventListEntry(const std::string& name, std::size_t position,
                                                     EventLinkEntry* link) {
  eventLinks_.load(staticEvents_, name);
  if (position >= eventLinks_.count()) return VUVBT_BEYOND_LIST;
  eventLinks_.entryAt(static_cast<std::uint16_t>(position), link);
  return VUVBT_OK;
}

}  // namespace appvalidate
