#include "forms/formextract/extractevent.h"

#include <cstring>

#include "forms/formextract/formextract.h"
#include "platform/win/process.h"
#include "platform/win/sync.h"

namespace {

// The names the runner gave the extraction running on this thread.
thread_local std::string dbRefName;
thread_local std::string msgConName;

}  // namespace

std::string extractionEventName(const char* base) {
  const bool dbRef = std::strcmp(base, kDBRefExtractEvent) == 0;
  const std::string& given = dbRef ? dbRefName : msgConName;
  if (!given.empty()) return given;
  return std::string(base) + "." + std::to_string(plat::currentProcessId());
}

HostRequestEvent::HostRequestEvent(const char* base) {
  try {
    if (std::optional<plat::Event> e = plat::Event::open(extractionEventName(base))) {
      event_ = std::make_unique<plat::Event>(std::move(*e));
      event_->reset();
    }
  } catch (const std::exception&) {
    event_.reset();  // no event to tell: the request goes on all the same
  }
}

HostRequestEvent::~HostRequestEvent() {
  if (!event_) return;
  try {
    event_->set();
  } catch (const std::exception&) {
  }
}

extern "C" void ExtSetEventName(int kind, const char* name) {
  std::string& slot = kind == EXTEVENT_MSGCON ? msgConName : dbRefName;
  slot = name ? name : "";
}
