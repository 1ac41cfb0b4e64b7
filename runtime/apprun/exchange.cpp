// The attribute exchange server over the message bus.
#include "runtime/apprun/exchange.h"

#include <cstring>
#include <fstream>
#include <optional>

#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imsgbus.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/win/dirs.h"
#include "platform/win/sharedmemory.h"
#include "runtime/apprun/component.h"
#include "runtime/apprun/partobject.h"

namespace apprun {

namespace {

// The attribute a poke sets, by the part's class; empty: not pokeable.
struct Pokeable {
  const char* className;
  const char* attribute;
  VUV_ATTR_TYPE type;
};
constexpr Pokeable kPokeable[] = {
    {"KAPESAudio", "VOLUME", VUV_ULONG},   {"KAPESEntryField", "TEXT", VUV_STRING},
    {"KAPESImage", "FILENAME", VUV_STRING}, {"KAPESMediaPanel", "VOLUME", VUV_ULONG},
    {"KAPESSlider", "VALUE", VUV_LONG},     {"KAPESTimer", "INTERVAL", VUV_ULONG},
};

// The part the item "WINDOW|PART" names, live, or null.
PartObject* itemPart(Component* component, const std::string& item) {
  const auto bar = item.find('|');
  if (bar == std::string::npos) return nullptr;
  auto* part = dynamic_cast<PartObject*>(component->partFromName(item.substr(0, bar), item.substr(bar + 1)));
  return part && part->isLive() ? part : nullptr;
}

}  // namespace

std::filesystem::path exchangeTopicFile(const std::string& application, const std::string& topic) {
  return plat::runtimeDir() / ("dde." + application + "." + topic);
}

std::string exchangeBlockName(long processId) { return "apprun.dde." + std::to_string(processId); }

class AttributeExchangeServer::Handler : public IHandler {
public:
  explicit Handler(Component* component) : component_(component) {}

protected:
  bool dispatchHandlerEvent(IEvent& event) override {
    const unsigned long id = event.eventId();
    if (id != kExchangeRequestEvent && id != kExchangePokeEvent) return false;
    event.setResult(serve(id == kExchangePokeEvent, event.parameter1().asLong()));
    return true;
  }

private:
  long serve(bool poke, long peer) {
    auto block = plat::SharedMemory::open(exchangeBlockName(peer));
    if (!block || block->size() < kExchangeBlockSize) return kExchangeRefused;
    char* bytes = static_cast<char*>(block->data());
    const std::string item(bytes, strnlen(bytes, kExchangeReplyOffset));
    PartObject* part = itemPart(component_, item);
    if (!part) return kExchangeRefused;
    if (!poke) {
      // A data request answers the part's main text.
      const char* text = nullptr;
      if (VuvRtQueryObjectAttributeValue(part, "TEXT", VUV_STRING, &text) != 0 &&
          VuvRtQueryObjectAttributeValue(part, "LABEL", VUV_STRING, &text) != 0)
        return kExchangeRefused;
      std::strncpy(bytes + kExchangeReplyOffset, text, kExchangeBlockSize - kExchangeReplyOffset - 1);
      bytes[kExchangeBlockSize - 1] = '\0';
      return 0;
    }
    const char* value = bytes + item.size() + 1;
    const std::string text(value, strnlen(value, kExchangeReplyOffset - item.size() - 1));
    const std::string className = part->queryDControl()->typeName();
    for (const auto& p : kPokeable) {
      if (className != p.className) continue;
      // The same checks as a set through the C interface: 38, 39.
      if (p.type == VUV_STRING) return VuvRtSetObjectAttributeValue(part, p.attribute, p.type, text.c_str());
      const std::int32_t number = static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
      return VuvRtSetObjectAttributeValue(part, p.attribute, p.type, &number);
    }
    return kExchangeRefused;
  }

  Component* component_;
};

AttributeExchangeServer::AttributeExchangeServer(const std::string& application, const std::string& topic,
                                                 Component* component)
    : handler_(std::make_unique<Handler>(component)) {
  try {
    window_ = std::make_unique<IWindow>(0, nullptr);
    handler_->handleEventsFor(window_.get());
    IMessageBus::registerWindow(*window_);
    topicFile_ = exchangeTopicFile(application, topic);
    std::ofstream(topicFile_) << window_->handle().asUnsigned() << '\n';
  } catch (const std::exception&) {
    topicFile_.clear();
  }
}

AttributeExchangeServer::~AttributeExchangeServer() {
  std::error_code ignored;
  if (!topicFile_.empty()) std::filesystem::remove(topicFile_, ignored);
  if (window_) handler_->stopHandlingEventsFor(window_.get());
}

}  // namespace apprun
