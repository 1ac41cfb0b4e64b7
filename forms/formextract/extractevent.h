// The named events that tell a waiting runner whether an extraction is still
// inside its host request: reset before the request, set when it returned.
// Internal to formextract.
#pragma once

#include <memory>
#include <string>
#include "platform/win/exports.h"

namespace plat {
class Event;
}

// Base names of the events of the two kinds of extraction.
constexpr const char* kDBRefExtractEvent = "lumoDBRefExtractEvent";
constexpr const char* kMsgConExtractEvent = "lumoMsgConExtractEvent";

// The event the extraction on this thread uses: the name its runner gave
// this thread (ExtSetEventName), else the base name qualified by the
// process, so that two designers never share one.
PLAT_TEST_EXPORT std::string extractionEventName(const char* base);

// Opens the event (when its runner made one) and resets it; sets it when
// the request has returned, also by an exception.
class PLAT_TEST_EXPORT HostRequestEvent {
public:
  explicit HostRequestEvent(const char* base);
  ~HostRequestEvent();
  HostRequestEvent(const HostRequestEvent&) = delete;
  HostRequestEvent& operator=(const HostRequestEvent&) = delete;

private:
  std::unique_ptr<plat::Event> event_;
};
