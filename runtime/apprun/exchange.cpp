// The attribute exchange server over the message bus.
#include "runtime/apprun/exchange.h"

#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imsgbus.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/win/cleanup.h"
#include "platform/win/dirs.h"
#include "platform/win/filedata.h"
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

// What a part sends the windows of its link list when its value changed;
// parameter 2 is the part.
constexpr unsigned long kPartLinkEvent = 2026;

// The part the item "WINDOW|PART" names, live, or null.
PartObject* itemPart(Component* component, const std::string& item) {
  const auto bar = item.find('|');
  if (bar == std::string::npos) return nullptr;
  auto* part = dynamic_cast<PartObject*>(component->partFromName(item.substr(0, bar), item.substr(bar + 1)));
  return part && part->isLive() ? part : nullptr;
}

}  // namespace

// What the server puts into a part's link list: it names the server's
// window as the place of the part's link events and answers nothing else.
class AttributeExchangeServer::LinkTarget : public controlkit::DControl {
public:
  explicit LinkTarget(IWindow* window) : window_(window) {}
  IWindow* window() override { return window_; }
  controlkit::PartObject* partObject() override { return nullptr; }
  void attachPart(DControl*) override {}
  std::int32_t queryAttributeValue(const char*, VUV_ATTR_TYPE*, void*) override { return 99; }
  std::int32_t setAttributeValue(const char*, VUV_ATTR_TYPE*, void*) override { return 99; }
  VUV_ATTR_TYPE queryLinkAttributeType(const char*) override { return VUV_NONE; }
  std::int32_t queryLinkAttributeValue(const char*, VUV_ATTR_TYPE*, void*) override { return 0; }
  void addLinkTarget(DControl*) override {}
  std::int32_t linksEnabled() override { return 0; }
  void linkReceived(controlkit::DEvent*) override {}
  void setLinksEnabled(std::int32_t) override {}
  std::int32_t notifyLink(DControl*, std::uintptr_t) override { return 0; }
  std::int32_t notifyLinks(std::uintptr_t) override { return 0; }
  std::uint32_t linkCount() override { return 0; }
  void removeAllLinks() override {}
  void removeLinkWindow(IWindow*) override {}
  const char* partName() override { return ""; }
  const char* parentName() override { return ""; }
  const char* typeName() override { return ""; }
  std::int32_t attributeInfo(const char*, unsigned char*, unsigned char*) override { return 2; }
  std::int32_t checkValue(const char*, VUV_ATTR_TYPE, const void*, std::int32_t*) override { return 99; }

private:
  IWindow* window_;
};

class AttributeExchangeServer::ExchangeRequestHandler : public IHandler {
public:
  ExchangeRequestHandler(Component* component, AttributeExchangeServer& server) : component_(component), server_(server) {}
  ~ExchangeRequestHandler() override { endAllLinks(); }

  // The server ends: each client window of a hot link hears of it once.
  void tellClientsOfEnd() {
    std::set<unsigned long> told;
    for (const auto& [item, clients] : links_)
      for (const Client& client : clients) {
        if (!told.insert(client.window).second) continue;
        try {
          IWindowHandle(static_cast<IWindowHandle::Value>(client.window))
              .postEvent(exchange::kExchangeEndEvent, static_cast<unsigned long>(server_.window_->handle().asUnsigned()));
        } catch (const std::exception&) {
          // A client gone meanwhile needs no word.
        }
      }
  }

  // Every hot link ends: the link target leaves the linked parts.
  void endAllLinks() {
    for (const auto& [item, clients] : links_)
      if (PartObject* part = itemPart(component_, item)) part->queryDControl()->removeLinkWindow(server_.window_.get());
    links_.clear();
  }

protected:
  bool dispatchHandlerEvent(IEvent& event) override {
    const unsigned long id = event.eventId();
    if (id == kPartLinkEvent) {
      deliver(static_cast<controlkit::DControl*>(event.parameter2().asPointer()));
      event.setResult(1);
      return true;
    }
    if (id == kExchangeBeginLinkEvent || id == kExchangeEndLinkEvent) {
      event.setResult(link(id == kExchangeBeginLinkEvent, event.parameter1().asLong(),
                           static_cast<unsigned long>(event.parameter2().asUnsignedLong())));
      return true;
    }
    if (id != kExchangeRequestEvent && id != kExchangePokeEvent) return false;
    event.setResult(serve(id == kExchangePokeEvent, event.parameter1().asLong()));
    return true;
  }

private:
  struct Client {
    long peer;
    unsigned long window;
    bool text;  // the link asks for its data in text; other formats get none
    bool operator<(const Client& o) const { return peer != o.peer ? peer < o.peer : window < o.window; }
  };

  // The item and format a client's block names; an empty item when the
  // block cannot be had.
  struct Asked {
    std::string item;
    std::string format;
  };
  static Asked askedOf(long peer) {
    auto block = plat::SharedMemory::open(exchangeBlockName(peer));
    if (!block || block->size() < kExchangeBlockSize) return {};
    const char* bytes = static_cast<const char*>(block->data());
    return {std::string(bytes, strnlen(bytes, kExchangeReplyOffset)), exchange::exchangeFormat(bytes)};
  }
  static bool isText(const std::string& format) { return format == exchange::kExchangeTextFormat; }

  // The text a part offers its links ("STRING"); false when it offers none.
  static bool linkText(PartObject* part, IString& text) {
    VUV_ATTR_TYPE type = VUV_STRING;
    return part->queryDControl()->queryLinkAttributeValue("STRING", &type, &text) != 0;
  }

  static void putReply(char* bytes, const IString& text) {
    std::strncpy(bytes + kExchangeReplyOffset, text.c_str(), kExchangeBlockSize - kExchangeReplyOffset - 1);
    bytes[kExchangeBlockSize - 1] = '\0';
  }

  // Begin: the part's link list holds the link target once per item; end:
  // the item's link goes for every client.
  long link(bool begin, long peer, unsigned long window) {
    const auto [item, format] = askedOf(peer);
    if (!begin && item.empty()) {
      endAllLinks();
      return 0;
    }
    const auto found = links_.find(item);
    // A standing link takes a further client even while its part is gone.
    if (begin && found != links_.end()) {
      found->second.insert({peer, window, isText(format)});
      return 0;
    }
    PartObject* part = itemPart(component_, item);
    if (!part) return kExchangeRefused;
    controlkit::DControl* dynamic = part->queryDControl();
    if (begin) {
      dynamic->addLinkTarget(server_.linkTarget_.get());
      dynamic->setLinksEnabled(1);
      links_[item].insert({peer, window, isText(format)});
      return 0;
    }
    if (found == links_.end()) return kExchangeRefused;
    links_.erase(found);
    dynamic->removeLinkWindow(server_.window_.get());
    return 0;
  }

  // A linked part's value changed: each client of its items gets the new text.
  void deliver(controlkit::DControl* sender) {
    if (!sender) return;
    for (const auto& [item, clients] : links_) {
      PartObject* part = itemPart(component_, item);
      IString text;
      if (!part || part->queryDControl() != sender || !linkText(part, text)) continue;
      for (const Client& client : clients) {
        if (!client.text) continue;
        try {
          auto block = plat::SharedMemory::open(exchangeBlockName(client.peer));
          if (!block || block->size() < kExchangeBlockSize) continue;
          putReply(static_cast<char*>(block->data()), text);
          IWindowHandle(static_cast<IWindowHandle::Value>(client.window))
              .postEvent(kExchangeDataEvent, static_cast<unsigned long>(server_.window_->handle().asUnsigned()));
        } catch (const std::exception&) {
          // A client gone meanwhile misses the update.
        }
      }
    }
  }

  long serve(bool poke, long peer) {
    auto block = plat::SharedMemory::open(exchangeBlockName(peer));
    if (!block || block->size() < kExchangeBlockSize) return kExchangeRefused;
    char* bytes = static_cast<char*>(block->data());
    const std::string item(bytes, strnlen(bytes, kExchangeReplyOffset));
    PartObject* part = itemPart(component_, item);
    if (!part) return kExchangeRefused;
    if (!poke) {
      // A data request answers the text the part offers its links, in text
      // only.
      if (!isText(exchange::exchangeFormat(bytes))) return kExchangeRefused;
      IString text;
      if (!linkText(part, text)) return kExchangeRefused;
      putReply(bytes, text);
      return 0;
    }
    // The poked value without its leading and trailing blanks.
    const char* value = bytes + item.size() + 1;
    const IString text =
        IString::stripBlanks(IString(std::string(value, strnlen(value, kExchangeReplyOffset - item.size() - 1))));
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
  AttributeExchangeServer& server_;
  std::map<std::string, std::set<Client>> links_;
};

namespace {

// Removes the topic files whose server's window no longer answers on the
// bus (its process was killed). Once a process, before its first server.
void sweepDeadTopics(const std::filesystem::path& folder) {
  static bool swept = false;
  if (std::exchange(swept, true)) return;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().filename().string().rfind("dde.", 0) != 0) continue;
    std::ifstream in(entry.path());
    unsigned long handle = 0;
    if (!(in >> handle)) continue;
    if (!IWindowHandle(static_cast<IWindowHandle::Value>(handle)).isWindow()) {
      std::error_code ignored;
      std::filesystem::remove(entry.path(), ignored);
    }
  }
}

}  // namespace

AttributeExchangeServer::AttributeExchangeServer(const std::string& application, const std::string& topic,
                                                 Component* component)
    : handler_(std::make_unique<ExchangeRequestHandler>(component, *this)) {
  try {
    window_ = std::make_unique<IWindow>(0, nullptr);
    linkTarget_ = std::make_unique<LinkTarget>(window_.get());
    handler_->handleEventsFor(window_.get());
    IMessageBus::registerWindow(*window_);
    topicFile_ = exchangeTopicFile(application, topic);
    sweepDeadTopics(topicFile_.parent_path());
    // Written whole or not at all: a peer never reads half a handle.
    plat::replaceFile(topicFile_, std::to_string(window_->handle().asUnsigned()) + "\n");
    // A process ended by a signal takes its topic file along too.
    topicCleanup_ = plat::atProcessEnd([file = topicFile_] {
      std::error_code ignored;
      std::filesystem::remove(file, ignored);
    });
  } catch (const std::exception&) {
    topicFile_.clear();
  }
}

AttributeExchangeServer::~AttributeExchangeServer() {
  std::error_code ignored;
  if (!topicFile_.empty() && plat::cancelAtProcessEnd(topicCleanup_)) std::filesystem::remove(topicFile_, ignored);
  if (window_) {
    handler_->tellClientsOfEnd();
    handler_->endAllLinks();
    handler_->stopHandlingEventsFor(window_.get());
  }
}

}  // namespace apprun
