// A host double for the tests of the project tools: records every host call
// and answers with replies a test queued; the workstation's calls go to the
// real workstation host.
#pragma once

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "comm/hostquery/hostquery.h"
#include "workbench/itemhelpers/itemhost.h"

// A field result as the request layer hands it over: numbers in
// workstation order, the fixed texts padded with blanks as the host sends
// them, the rest zero.
struct FieldResult {
  FieldResult() {
    namespace f = fieldresult;
    bytes.replace(f::kAttributes, f::kAttributesSize, f::kAttributesSize, ' ');
    bytes.replace(f::kHeadings, f::kHeadingsSize, f::kHeadingsSize, ' ');
  }
  FieldResult& number(size_t at, uint16_t v) {
    std::memcpy(&bytes[at], &v, 2);
    return *this;
  }
  FieldResult& put(size_t at, const std::string& text) {
    bytes.replace(at, text.size(), text);
    return *this;
  }
  std::string bytes = std::string(kFieldResultSize, '\0');
};

class RecordingHost : public ItemHost {
public:
  RecordingHost() { ItemHost::install(this); }
  ~RecordingHost() override { ItemHost::install(nullptr); }

  struct Call {
    std::string what;
    std::string server;
    std::string detail;
    unsigned long flags;
  };
  std::vector<Call> calls;
  // Replies of the next list or request, read one by one.
  std::deque<std::string> replies;
  int16_t openRc = 0;
  std::string fileInfo;  // the buffer of getFileInfo
  int16_t fileInfoRc = 0;
  std::vector<std::string> aliases;  // entries after "LOCAL"
  // The field description reply that a type 3 open fills.
  std::string fieldReply;

  int16_t getFileInfo(const char* server, const char* spec, uint32_t flags, void* buffer,
                      uint32_t size) override {
    if (isLocalServer(server)) return ItemHost::getFileInfo(server, spec, flags, buffer, size);
    calls.push_back({"info", server, spec, flags});
    std::memset(buffer, 0, size);
    std::memcpy(buffer, fileInfo.data(), std::min<size_t>(size, fileInfo.size()));
    return fileInfoRc;
  }
  int16_t open(const char* server, unsigned long type, unsigned long flags, const void* request,
               void** handle) override {
    std::string detail;
    if (type == 3) {
      const auto* pointers = static_cast<const void* const*>(request);
      detail.assign(static_cast<const char*>(pointers[0]), 45);
      std::memcpy(const_cast<void*>(pointers[1]), fieldReply.data(), fieldReply.size());
    } else {
      detail = static_cast<const char*>(request);
    }
    calls.push_back({"open" + std::to_string(type), server, detail, flags});
    *handle = this;
    return openRc;
  }
  int16_t openList2(const char* server, const void* request, void** handle) override {
    const auto* r = static_cast<const QRELIBIN*>(request);
    calls.push_back({"list", server, r->specification, r->flags});
    *handle = this;
    return openRc;
  }
  int16_t read(void* handle, void* buffer, unsigned long size, unsigned short* length) override {
    if (handle != this) return ItemHost::read(handle, buffer, size, length);
    if (replies.empty()) return kHostRcEndOfReplies;
    const std::string r = replies.front();
    replies.pop_front();
    std::memcpy(buffer, r.data(), std::min<size_t>(size, r.size()));
    *length = static_cast<unsigned short>(std::min<size_t>(size, r.size()));
    return 0;
  }
  void close(void* handle) override {
    if (handle == this) calls.push_back({"close", "", "", 0});
  }
  uint16_t alias(const char*, int flags, char* buffer) override {
    calls.push_back({"alias", "", "", static_cast<unsigned long>(flags)});
    std::vector<std::string> all{"LOCAL"};
    all.insert(all.end(), aliases.begin(), aliases.end());
    size_t i = 0;
    for (const std::string& name : all) {
      std::string entry = name;
      entry.resize(8, ' ');
      std::memcpy(buffer + 9 * i, entry.data(), 8);
      buffer[9 * i + 8] = '\0';
      ++i;
    }
    buffer[9 * i] = '\0';
    return static_cast<uint16_t>(i);
  }
};
