// One component as the build-time validation sees it: its static event
// tables (every event link of its action-link parts, the action subroutines
// numbered), the action subroutine table and the event links of one
// subroutine, the window list, and the questions the C interface passes on.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/appvalidate/definitions.h"

namespace appvalidate {

class ComponentBT;

struct StaticEventRecord {
  std::string windowName;
  std::string partName;
  std::string typeName;
  std::string eventName;
  std::string subroutineName;
  std::uint32_t subroutineNumber = 0;
  std::uint32_t linkNumber = 0;
};

class PLAT_TEST_EXPORT StaticEventTableManager {
public:
  // The manager's errors: where (its module name) and the line raising it.
  class Exception {
  public:
    explicit Exception(int line) : line_(line) {}
    virtual ~Exception() = default;
    virtual const char* location() const { return "evtblmgs"; }
    virtual int number() const { return line_; }

  private:
    int line_;
  };
  class ExBadDUV : public Exception {
  public:
    using Exception::Exception;
  };
  class ExInvalidCursor : public Exception {
  public:
    using Exception::Exception;
  };

  struct Cursor {
    std::size_t position = 0;  // 1-based; 0 before the first record found
    std::string subroutineName;
  };

  void load(GUIDOManagerBT& parts);
  std::size_t numberOfRecords() const { return entries_.size(); }
  // Positions from 1; null when there is no record there.
  const StaticEventRecord* recordAt(std::size_t position) const;
  Cursor* newCursor(const std::string& subroutineName);
  bool nextRecord(Cursor* cursor);
  // ExInvalidCursor for a cursor not held; null when it stands on no record.
  const StaticEventRecord* recordAtCursor(Cursor* cursor);
  int deleteCursor(Cursor* cursor);
  // "name|number" of every record (the action subroutine table's source).
  std::vector<std::string> subroutineTexts() const;
  // How many times the records of a subroutine were walked (tests).
  std::size_t walks() const { return walks_; }

private:
  std::vector<StaticEventRecord> entries_;
  std::vector<std::unique_ptr<Cursor>> cursors_;
  std::size_t walks_ = 0;
};

struct ActionSubroutineEntry {
  std::string name;
  std::int16_t number = 0;
};

class PLAT_TEST_EXPORT ActionSubroutineTable {
public:
  int build(const StaticEventTableManager& events);
  int indexOf(const std::string& name, std::int16_t* number) const;
  int entryAt(std::size_t position, std::string* name, std::int16_t* number) const;
  std::size_t size() const { return entries_.size(); }

private:
  std::vector<ActionSubroutineEntry> entries_;
};

struct EventLinkEntry {
  std::string windowName, partName, eventName;
};

class PLAT_TEST_EXPORT EventLinkList {
public:
  int load(StaticEventTableManager& events, const std::string& name);
  std::uint16_t count() const { return static_cast<std::uint16_t>(entries_.size()); }
  int entryAt(std::uint16_t position, EventLinkEntry* entry) const;

private:
  bool loaded_ = false;
  std::string currentName_;
  std::vector<EventLinkEntry> entries_;
};

class PLAT_TEST_EXPORT WindowList {
public:
  // 0, or 3 after a definitions error (the list is then empty).
  int build(GUIDOManagerBT& parts);
  void clear() { windows_.clear(); }
  // 0 found, 1 beyond the parts, 2 no such window.
  int queryObjectName(const std::string& window, std::size_t position, const char** name) const;
  // 0 found, 1 beyond the component entry.
  int queryParentName(std::size_t position, const char** name, std::int32_t* immediate) const;
  std::size_t windowCount() const { return windows_.size(); }
  // The parts of the first window of that name; 0 when there is none.
  std::size_t partCount(const std::string& window) const;

private:
  struct Entry {
    std::string name;
    std::uint32_t immediate = 1;
    std::vector<std::string> parts;
  };
  std::string componentName_ = "*COMPONENT";
  std::vector<Entry> windows_;
};

class PLAT_TEST_EXPORT ComponentBTException {
public:
  ComponentBTException(std::string location, int number) : location_(std::move(location)), number_(number) {}
  virtual ~ComponentBTException() = default;
  const std::string& location() const { return location_; }
  int number() const { return number_; }

private:
  std::string location_;
  int number_;
};

class PLAT_TEST_EXPORT ComponentBT : public DuvManager {
public:
  // Reads NAME.DUV (NAME with a folder is read from there); ComponentBTException.
  explicit ComponentBT(const std::string& name);
  ~ComponentBT() override;

  bool isComponentNameValid(const std::string& name) const { return name == name_; }
  int isObjectNameValid(const std::string& window, const std::string& part, int* valid);
  int queryObjectAttributeType(const std::string& window, const std::string& part, const std::string& attribute,
                               char* type);
  int isObjectAttributeValueValid(const std::string& window, const std::string& part, const std::string& attribute,
                                  unsigned char type, const void* value, int* valid);
  int queryObjectAttributeValue(const std::string& window, const std::string& part, const std::string& attribute,
                                unsigned char type, void* value);
  int queryEventAttributeType(const std::string& window, const std::string& part, const std::string& attribute,
                              char* type);
  int isEventAttributeValid(const std::string& window, const std::string& part, const std::string& event,
                            const std::string& attribute, int* valid);
  int queryPartDescriptor(const std::string& window, const std::string& part, TControl** descriptor);
  int queryComponentVersion(int* first, int* second);
  int queryObjectNameList(const std::string& window, std::size_t position, const char** name);
  int queryParentNameList(std::size_t position, const char** name, int* immediate);
  int queryActionSubroutineIndex(const std::string& name, int* number);
  int queryActionSubroutineListEntry(std::size_t position, std::string* name, int* number);
  int queryActionSubroutineEventListEntry(const std::string& name, std::size_t position, EventLinkEntry* link);

  const std::string& name() const { return name_; }
  StaticEventTableManager& staticEvents() { return staticEvents_; }
  std::size_t cachedDescriptors() const { return descriptors_.size(); }

private:
  std::string name_;
  ActionSubroutineTable actionSubroutines_;
  EventLinkList eventLinks_;
  StaticEventTableManager staticEvents_;
  std::vector<TControl*> descriptors_;
  WindowList windows_;
};

}  // namespace appvalidate
