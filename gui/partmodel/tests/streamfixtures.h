// A small stored-object tree and an object-model host for the stream tests:
// a node holds a value of every kind the streams carry and a list of child
// nodes, and the host keeps the first failure record as the environment does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "gui/partmodel/objectstream.h"

namespace streamtest {

struct FailureRecord {
  unsigned long first = 0;
  long reason = 0;
};

class TestHost : public StreamHost {
public:
  bool exceptionPending() const override { return pending; }
  void setException(unsigned long first, long reason, StreamedObject*) override {
    if (pending) return;
    pending = true;
    record = {first, reason};
  }
  StreamedObject* createObject(const std::string& className, unsigned long first) override;
  void destroyObject(StreamedObject* object) override { delete object; }
  void clear() {
    pending = false;
    record = {};
  }
  bool pending = false;
  FailureRecord record;
};

// A node of every value kind; `failOnWrite` makes its externalizing leave a
// failure, as an object whose data cannot be written does.
class Node : public StreamedObject {
public:
  std::string streamClassName() const override { return className; }
  void externalize_to_stream(CosPersistenceStream::Stream& s) override {
    static const char* const keywords[] = {"[MinorVersion]=", "[FileVersion]=", "[Short]=", "[UShort]=",
                                           "[Bool]=", "[Char]=", "[Text]=", "[Empty]=", "[Array]=",
                                           "[Children]=", nullptr};
    s.setKeywordTable(keywords);
    s.write_unsigned_long_hex(minor);
    s.write_unsigned_long(version);
    s.write_short(small);
    s.write_unsigned_short(usmall);
    s.write_boolean(flag);
    s.write_char(letter);
    s.write_string(text);
    s.write_string(empty);
    s.write_unsigned_long_array(array, 3);
    s.write_long(static_cast<std::int32_t>(children.size()));
    for (auto& child : children) s.write_object(child.get());
    if (failOnWrite) s.raiseException(99);
  }
  void internalize_from_stream(CosPersistenceStream::Stream& s) override {
    minor = s.read_unsigned_long_hex();
    version = s.read_unsigned_long();
    small = s.read_short();
    usmall = s.read_unsigned_short();
    flag = s.read_boolean();
    letter = s.read_char();
    text = s.read_string();
    empty = s.read_string();
    s.read_unsigned_long_array(array, 3);
    const std::int32_t count = s.read_long();
    for (std::int32_t i = 0; i < count && !s.host().exceptionPending(); ++i)
      children.emplace_back(static_cast<Node*>(s.read_object(this)));
  }
  void ormelpActivatedBeforeRead(StreamedObject* p) override { parent = p; }
  void ormelpActivated() override { activated = true; }

  std::string className = "Node";
  std::uint32_t minor = 0x50000;
  std::uint32_t version = 0;
  std::int16_t small = 0;
  std::uint16_t usmall = 0;
  bool flag = false;
  char letter = 'x';
  std::string text;
  std::string empty;
  std::uint32_t array[3] = {0, 0, 0};
  std::vector<std::unique_ptr<Node>> children;
  bool failOnWrite = false;
  StreamedObject* parent = nullptr;
  bool activated = false;
};

inline StreamedObject* TestHost::createObject(const std::string& className, unsigned long first) {
  if (className != "Node") {
    setException(first, 1, nullptr);
    return nullptr;
  }
  return new Node;
}

}  // namespace streamtest
