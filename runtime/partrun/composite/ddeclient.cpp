/*
 * Holds one conversation with another application's exchange server and passes the values it
 * delivers to the program and to linked parts. A start finds the server by application and topic,
 * then requests and hot-links each item in the part's link list; when no server answers, a timer
 * tries again every second. Requests and pokes go through one shared memory block per process, so
 * an answer is copied out before the block is used again. A notice on a hot link makes its window
 * request the value anew, and both ways of asking end in dataArrived.
 */
#include "runtime/partrun/composite/ddeclient.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "platform/classlib/gui/ddeexchange.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imsgbus.h"
#include "platform/win/sharedmemory.h"
#include "runtime/partrun/descriptors.h"
#include "runtime/partrun/live/parthelpers.h"

namespace partrun {

namespace {


// The kSet entries are commands: setting one runs an action in setAttribute, and there is no
// stored value to read back.
constexpr AttributeEntry kDdeAttributes[] = {
    {"PARTNAME", kTextAttr, kQuery},      {"PARENTNAME", kTextAttr, kQuery},   {"PARTTYPE", kTextAttr, kQuery},
    {"USERDATA", kTextAttr, kBoth},       {"APPNAME", kTextAttr, kBoth},       {"TOPIC", kTextAttr, kBoth},
    {"ITEM", kTextAttr, kBoth},           {"FORMAT", kTextAttr, kBoth},        {"TIMEOUT", kULongAttr, kBoth},
    {"LEFT", kLongAttr, kBoth},         {"TOP", kLongAttr, kBoth},         {"BOTTOM", kLongAttr, kBoth},
    {"VISIBLE", kULongAttr, kBoth},    {"DDEMODE", kULongAttr, kSet},    {"DDEADDLINK", kTextAttr, kSet},
    {"DDERMVLINK", kTextAttr, kSet},      {"EXECUTE", kTextAttr, kSet},        {"POKE", kTextAttr, kSet},
    {"REQUEST", kTextAttr, kSet},
};

TControlBase gDdeDescriptor{"KAPESDDEClient", kDdeAttributes,
                            static_cast<std::uint32_t>(sizeof kDdeAttributes / sizeof kDdeAttributes[0])};

// One tick is one second, which lets retryTick compare its count of ticks directly with the
// time-out in seconds.
constexpr unsigned long kRetryMilliseconds = 1000;

// The words of a text, "|" read as a blank.
std::vector<std::string> linkWords(const IString& text) {
  // Works on a copy, so the caller's spelling stays. "WIN|BTN" gives "WIN" and "BTN"; runs of
  // blanks count as one separator, and an empty text gives no words.
  std::string s = text.str();
  for (char& c : s)
    if (c == '|') c = ' ';
  std::istringstream in(s);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// An event of the part: the conversation's names, the item and data, and
// the acknowledgement's indications.
class VDDEEvent : public controlkit::VEvent {
public:
  VDDEEvent(const char* name, IWindow* window) : VEvent(IString(name)), event_(window, 0) {}
  IEvent& event() override { return event_; }
  VUV_ATTR_TYPE queryAttributeType(const char* name) override {
    if (isNamed(name, "DATA") || isNamed(name, "APPLICATION") || isNamed(name, "TOPIC") || isNamed(name, "ITEM") ||
        isNamed(name, "EVENTNAME"))
      return controlkit::VUV_STRING;
    return isNamed(name, "COMPLETE") ? controlkit::VUV_ULONG : controlkit::VUV_NONE;
  }
  std::int32_t queryAttributeValue(const char* name, const VUV_ATTR_TYPE& type, void* value) override {
    // The type has to match the name because the value pointer is untyped. An unknown name reports
    // VUV_NONE and is turned away here too, so COMPLETE is the only name that can reach the last
    // else.
    if (!value || type == controlkit::VUV_NONE || type != queryAttributeType(name)) return 0;
    if (isNamed(name, "DATA")) stringAt(value) = data;
    else if (isNamed(name, "APPLICATION")) stringAt(value) = application;
    else if (isNamed(name, "TOPIC")) stringAt(value) = topic;
    else if (isNamed(name, "ITEM")) stringAt(value) = item;
    else if (isNamed(name, "EVENTNAME")) stringAt(value) = IString(queryEventName());
    else numberAt(value) = complete;
    return 1;
  }
  IString application, item, data, topic;
  // routeDDE fills these and derives complete from the other three; of the four, only complete can
  // be queried by name.
  std::int32_t first = 1, second = 0, complete = 1, third = 1;

private:
  IEvent event_;
};

}  // namespace

TControl* ddeClientDescriptor() { return &gDdeDescriptor; }

// ---- the conversation over the exchange server ------------------------------------------

// One conversation with the exchange server of (application, topic): the
// requests go through this process's named block; each hot-linked item has
// a window of its own on the message bus, where the server tells of a new
// value.
class DDEConversation {
public:
  explicit DDEConversation(DDEClientDControl& part) : part_(part) {}
  ~DDEConversation() { end(); }

  // 1 when the server of the pair answers.
  int begin(const std::string& application, const std::string& topic) {
    // The topic file holds the server's window handle as a number; a missing file or one without a
    // number means that no server answers.
    std::ifstream file(exchange::exchangeTopicFile(application, topic));
    unsigned long handle = 0;
    if (!(file >> handle)) return 0;
    const IWindowHandle server(static_cast<IWindowHandle::Value>(handle));
    // The file alone proves nothing: the window it names must still exist.
    if (!server.isWindow()) return 0;
    // The block is named by the process id, which is also what send passes to the server so that
    // it can find the block. It is made at the first successful lookup and kept for later
    // conversations.
    if (!block_) block_.emplace(plat::SharedMemory::create(exchange::exchangeBlockName(::getpid()),
                                                           exchange::kExchangeBlockSize));
    if (block_->size() < exchange::kExchangeBlockSize) return 0;
    // The conversation counts as standing from here on, so every check that can fail comes before
    // this line.
    server_ = server;
    application_ = application;
    topic_ = topic;
    return 1;
  }
  // A valid server handle is the only mark of a standing conversation; end() takes it away again.
  bool active() const { return server_.isValid(); }
  IWindowHandle server() const { return server_; }
  const std::string& application() const { return application_; }
  const std::string& topic() const { return topic_; }

  // The server's answer; for a request with answer 0 the value in `reply`,
  // in `format`. An item, value or format too long for the block is refused
  // unsent. Throws when the server is gone.
  long send(unsigned long event, const std::string& item, const IString& format, const std::string* value,
            std::string* reply, unsigned long window = 0) {
    // Item and value lie one after the other from the start of the block, each with its NUL, and
    // must end before the format field. Item "A1" with value "42" needs 2 + 1 + 2 + 1 = 6 bytes,
    // the value starting at byte 3.
    const std::size_t needed = item.size() + 1 + (value ? value->size() + 1 : 0);
    if (!active() || needed > exchange::kExchangeFormatOffset) return exchange::kExchangeRefused;
    char* bytes = static_cast<char*>(block_->data());
    if (!exchange::putExchangeFormat(bytes, format.str())) return exchange::kExchangeRefused;
    std::memcpy(bytes, item.c_str(), item.size() + 1);
    if (value) std::memcpy(bytes + item.size() + 1, value->c_str(), value->size() + 1);
    // The call returns with the server's answer, so the block must be filled completely before it.
    const long rc = server_.sendEvent(event, ::getpid(), window).asLong();
    // The reply is copied out at once, as the next request of any DDE client part in this process
    // uses the same block.
    if (reply && rc == 0) *reply = replyText();
    return rc;
  }
  // Begins the hot link of an item once, its data handed over in `format`
  // (the format current when it began); the server's answer.
  long beginLink(const std::string& item, const IString& format) {
    // A second link on an item counts as success without asking the server: several entries of the
    // part may name one item, and they share its hot link.
    if (links_.count(item)) return 0;
    // The window has to exist before the request, since its handle travels with it as the place
    // for the server's notices.
    auto link = std::make_unique<LinkWindow>(*this, item, format);
    const long rc = send(exchange::kExchangeBeginLinkEvent, item, format, nullptr, nullptr,
                         static_cast<unsigned long>(link->window.handle().asUnsigned()));
    // Only an accepted link is kept; after a refusal or an exception the window goes away with the
    // local pointer.
    if (rc == 0) links_[item] = std::move(link);
    return rc;
  }
  void endLink(const std::string& item) {
    // Erasing first removes the window before the server is told, so the link is gone here even
    // when the send throws.
    if (!links_.erase(item)) return;
    send(exchange::kExchangeEndLinkEvent, item, IString(), nullptr, nullptr);
  }
  void endAllLinks() {
    if (links_.empty()) return;
    links_.clear();
    // An empty item name stands for all links of this process's request, so one message replaces
    // one endLink per item.
    send(exchange::kExchangeEndLinkEvent, std::string(), IString(), nullptr, nullptr);
  }
  void end() {
    if (!active()) return;
    try {
      // The links must be ended while the server handle is still set, because send refuses without
      // it.
      endAllLinks();
    } catch (const std::exception&) {
      // The server is gone already.
    }
    links_.clear();
    server_ = IWindowHandle();
  }

private:
  // The receiving end of one hot link: a window on the message bus that handles its own events. It
  // keeps the item and the format of the link's beginning, so a later change of the part's FORMAT
  // does not affect it.
  struct LinkWindow : IHandler {
    LinkWindow(DDEConversation& c, const std::string& i, const IString& f)
        : conversation(c), item(i), format(f), window(0, nullptr) {
      handleEventsFor(&window);
      IMessageBus::registerWindow(window);
    }
    // The handler is detached here, while the window member still exists; members are destroyed
    // only after this body.
    ~LinkWindow() override { stopHandlingEventsFor(&window); }
    bool dispatchHandlerEvent(IEvent& event) override {
      if (event.eventId() == exchange::kExchangeEndEvent) {
        // The part ends the conversation from its own window: ending it here
        // would delete this window while it dispatches.
        if (IWindow* own = conversation.part_.window())
          own->handle().postEvent(exchange::kExchangeEndEvent, event.parameter1().asUnsignedLong());
        return true;
      }
      if (event.eventId() != exchange::kExchangeDataEvent) return false;
      // The value the server left in the block may be another one's by now:
      // the block serves every request of this process (every DDE client
      // part of it) and every hot link. The item's value is asked anew.
      std::string value;
      // A refused request or a vanished server drops this notice quietly. The event still counts
      // as handled, and the exception does not leave the dispatcher.
      try {
        if (conversation.send(exchange::kExchangeRequestEvent, item, format, nullptr, &value) != 0) return true;
      } catch (const std::exception&) {
        return true;  // the server is gone
      }
      conversation.part_.dataArrived(IString(item), format, IString(value));
      return true;
    }
    DDEConversation& conversation;
    std::string item;
    IString format;
    IWindow window;
  };

  std::string replyText() const {
    const char* at = static_cast<const char*>(block_->data()) + exchange::kExchangeReplyOffset;
    // The length is bounded by the end of the block, so a reply without a closing NUL cannot lead
    // the read past it.
    return std::string(at, strnlen(at, exchange::kExchangeBlockSize - exchange::kExchangeReplyOffset));
  }

  DDEClientDControl& part_;
  std::optional<plat::SharedMemory> block_;
  IWindowHandle server_;
  std::string application_, topic_;
  std::map<std::string, std::unique_ptr<LinkWindow>> links_;
};

// ---- the part --------------------------------------------------------------------------

class DDEClientDControl::Ticks : public controlkit::ATimerHandler {
public:
  explicit Ticks(DDEClientDControl& part) : part_(part) {}
  bool tick(IEvent& event) override { return part_.retryTick(event); }
  // Besides the timer messages this takes the end notice that a link window posts to the part's
  // window. By then the link window has finished dispatching and can be deleted; the parameter
  // says which server ended.
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() != exchange::kExchangeEndEvent) return controlkit::ATimerHandler::dispatchHandlerEvent(event);
    part_.serverEnded(static_cast<unsigned long>(event.parameter1().asUnsignedLong()));
    return true;
  }

private:
  DDEClientDControl& part_;
};

DDEClientDControl::DDEClientDControl(const PartSetting& s, const IRectangle& rect)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      window_(std::make_unique<controlkit::ANonVisualControl>(s.id, s.parentWindow, s.ownerWindow, 1,
                                                                  IString("KAPNARES"), 1001, rect)),
      conversation_(std::make_unique<DDEConversation>(*this)),
      ticks_(std::make_unique<Ticks>(*this)) {
  window_->setObjectName(s.partName);
  setOwnWindow(window_.get());
  ticks_->handleEventsFor(window_.get());
}

DDEClientDControl::~DDEClientDControl() {
  // The handler is detached and the timer stopped before the conversation ends, so that neither a
  // tick nor an end notice can start work on a part being destroyed.
  ticks_->stopHandlingEventsFor(window_.get());
  retry_.stop();
  endConversation();
}

bool DDEClientDControl::conversationActive() const { return conversation_->active(); }

std::int32_t DDEClientDControl::routeDDE(const char* name, const IString& item, const IString& data,
                                         std::int32_t first, std::int32_t second, std::int32_t third) {
  if (!router()) return 1;
  VDDEEvent event(name, window_.get());
  // While a conversation stands, its own names are reported, since APPNAME and TOPIC may have been
  // set to something else for the next start.
  event.application = IString(conversation_->active() ? conversation_->application() : application_.str());
  event.topic = IString(conversation_->active() ? conversation_->topic() : topic_.str());
  event.item = item;
  event.data = data;
  event.first = first;
  event.second = second;
  event.third = third;
  // Complete needs first and third set and second clear: 1, 0, 1 gives 1, while the 0, 1, 1 of an
  // execute gives 0.
  event.complete = first != 0 && third != 0 && second == 0 ? 1 : 0;
  return routeEvent(event);
}

void DDEClientDControl::startRetries() {
  // A running timer keeps its count. Each failed try in retryTick comes through here again, and a
  // reset would keep the count from ever reaching the time-out.
  if (retry_.isRunning()) return;
  retries_ = 0;
  retry_.setInterval(kRetryMilliseconds);
  retry_.start(window_->handle());
}

std::int32_t DDEClientDControl::startConversation() {
  // A start always begins afresh: the old conversation and its hot links are closed without a
  // TERMINATE event.
  if (conversation_->active()) endConversation();
  // Without both names there is nothing to look for, so no retries are started either.
  if (application_.empty() || topic_.empty()) return 0;
  int begun = 0;
  try {
    begun = conversation_->begin(application_.str(), topic_.str());
  } catch (const std::exception&) {
    begun = 0;
  }
  if (begun == 1) {
    // Each item is requested first, so that its present value arrives at once, and then linked for
    // later changes. The loop counts by index because a DATA event may let the program add or
    // remove links meanwhile.
    for (std::size_t n = 0; n < links_.size(); ++n) {
      // A copy, since a change of the link list during the request could move or remove the entry.
      const IString item = links_[n].item;
      requestItem(item);
      beginHotLink(item);
    }
    return 1;
  }
  startRetries();
  return 0;
}

void DDEClientDControl::endConversation() { conversation_->end(); }

bool DDEClientDControl::retryTick(IEvent& event) {
  // A tick of another timer is left to others.
  if (event.parameter1().asUnsignedLong() != retry_.queryTimerId()) return false;
  // The program may have started the conversation itself since the last tick; then only the timer
  // has to stop.
  if (conversation_->active() || startConversation() == 1) {
    retry_.stop();
    return true;
  }
  if (timeout_ == 0) return true;
  // With a time-out of 3, the first and second failed ticks return here, and the third stops the
  // timer and raises TIMEOUT. With 0 the line above returns before anything is counted.
  if (++retries_ < timeout_) return true;
  retry_.stop();
  routeDDE("TIMEOUT", IString(), IString(), 1, 0, 1);
  return true;
}

void DDEClientDControl::serverEnded(unsigned long server) {
  // Only the server of the standing conversation ends it.
  if (conversation_->active() && conversation_->server().asUnsigned() == server) conversationEnded();
}

void DDEClientDControl::conversationEnded() {
  // The conversation is closed before the event, so the program finds it ended while it handles
  // TERMINATE. If it starts a new one there, the first tick sees that and stops the timer.
  conversation_->end();
  routeDDE("TERMINATE", IString(), IString(), 1, 0, 1);
  startRetries();
}

void DDEClientDControl::requestItem(const IString& item) {
  if (!conversation_->active() || item.empty()) return;
  std::string reply;
  long rc = exchange::kExchangeRefused;
  try {
    rc = conversation_->send(exchange::kExchangeRequestEvent, item.str(), format_, nullptr, &reply);
  } catch (const std::exception&) {
    return conversationEnded();
  }
  // A refused request raises no event; only a server that is gone ends the conversation.
  if (rc == 0) dataArrived(item, format_, IString(reply));
}

void DDEClientDControl::beginHotLink(const IString& item) {
  if (!conversation_->active() || item.empty()) return;
  try {
    conversation_->beginLink(item.str(), format_);
  } catch (const std::exception&) {
    conversationEnded();
  }
}

void DDEClientDControl::executeCommand(const IString& text) {
  // The exchange server carries no commands: an execute is acknowledged as
  // not carried out.
  if (!conversation_->active()) return;
  routeDDE("EXECUTEACK", IString(), text, 0, 1, 1);
}

void DDEClientDControl::pokeItem(const IString& text) {
  // The item comes from the ITEM attribute, which has to be set before POKE; without it no
  // acknowledgement is raised.
  if (!conversation_->active() || item_.empty()) return;
  const std::string value = text.str();
  long rc = exchange::kExchangeRefused;
  try {
    // The server takes a poke's data as text whatever the format.
    rc = conversation_->send(exchange::kExchangePokeEvent, item_.str(), IString(), &value, nullptr);
  } catch (const std::exception&) {
    return conversationEnded();
  }
  // DATA is the server's answer code; COMPLETE 1 when it took the value.
  routeDDE("POKEACK", item_, IString(std::to_string(rc)), rc == 0 ? 1 : 0, rc == 0 ? 0 : 1, 1);
}

IWindow* DDEClientDControl::findTarget(const IString& spec) const {
  const std::vector<std::string> words = linkWords(spec);
  if (words.size() < 2 || !component()) return nullptr;
  DControl* part = nullptr;
  // The first two words are the window and part names. Null means that the part cannot be found at
  // present, and dataArrived looks again when data comes.
  if (component()->findPart(words[0].c_str(), words[1].c_str(), &part) != 1 || !part) return nullptr;
  return part->window();
}

std::int32_t DDEClientDControl::addItemLink(const IString& item, const IString& spec) {
  if (item.empty()) return 0;
  // Only the same pair of item and target counts as a duplicate. One item may be linked to several
  // parts by different specs.
  for (const Link& l : links_)
    if (l.item == item && l.spec == spec) return 0;
  links_.push_back(Link{item, spec, findTarget(spec)});
  // Without a conversation the entry just waits in the list; the next successful start requests
  // and links it.
  if (conversation_->active()) {
    requestItem(item);
    beginHotLink(item);
  }
  return 1;
}

std::int32_t DDEClientDControl::removeItemLink(const IString& spec) {
  if (item_.empty()) return 0;
  const IString item = item_;
  auto it = std::find_if(links_.begin(), links_.end(), [&](const Link& l) { return l.item == item && l.spec == spec; });
  if (it == links_.end()) return 0;
  links_.erase(it);
  // The hot link is shared by all entries of the item, so it ends only with the last. With A
  // linked to W|P1 and W|P2, removing W|P1 leaves it running.
  const bool stillLinked =
      std::any_of(links_.begin(), links_.end(), [&](const Link& l) { return l.item == item; });
  if (conversation_->active() && !stillLinked) {
    try {
      conversation_->endLink(item.str());
    } catch (const std::exception&) {
      conversationEnded();
    }
  }
  return 1;
}

void DDEClientDControl::restoreItemLink(const IString& entry) {
  const std::vector<std::string> w = linkWords(entry);
  // One or two words are an item without a target, kept in its original spelling. Three words "A W
  // P" become item "A" with spec "W|P", four become two pairs; no words or more than four add
  // nothing.
  if (w.size() == 1 || w.size() == 2) {
    for (const Link& l : links_)
      if (l.item == entry && l.spec.empty()) return;
    links_.push_back(Link{entry, IString(), nullptr});
  } else if (w.size() == 3) {
    addItemLink(IString(w[0]), IString(w[1] + "|" + w[2]));
  } else if (w.size() == 4) {
    addItemLink(IString(w[0] + "|" + w[1]), IString(w[2] + "|" + w[3]));
  }
}

void DDEClientDControl::dataArrived(const IString& item, const IString& format, const IString& data) {
  // Item and data are stored before the event is routed, so that the program and the linked parts
  // can query them while they handle it.
  lastItem_ = item;
  std::string cleaned = data.str();
  // Only text is cleaned; other formats are stored as they came. "12" followed by a carriage
  // return and a line feed becomes "12" and two NULs, still four characters long.
  if (format.str() == exchange::kExchangeTextFormat) {
    for (char& c : cleaned)
      if ((c >= 1 && c <= 31) || c == 127) c = ' ';
    // Trailing blanks become NUL characters, the text keeping its length.
    for (std::size_t i = cleaned.size(); i > 0 && cleaned[i - 1] == ' '; --i) cleaned[i - 1] = '\0';
  }
  lastData_ = IString(cleaned);
  // The event carries the data as received, not the cleaned copy. A nonzero answer keeps the value
  // from the linked parts, and so does a missing router, for which routeDDE answers 1.
  if (routeDDE("DATA", item, data, 1, 0, 1) != 0) return;
  for (Link& l : links_) {
    if (l.item != item) continue;
    // A target not found when the link was added is looked up again here; once found, it is kept.
    if (!l.target) l.target = findTarget(l.spec);
    // The event carries this part itself, not the value; the receiver can ask for it through the
    // link attributes.
    if (l.target) l.target->sendEvent(kLinkEvent, 0, IEventData(static_cast<DControl*>(this)));
  }
}

VUV_ATTR_TYPE DDEClientDControl::queryLinkAttributeType(const char* name) {
  if (isNamed(name, "STRING") || isNamed(name, "SUBITEM")) return controlkit::VUV_STRING;
  return isNamed(name, "VALUE") ? controlkit::VUV_LONG : controlkit::VUV_NONE;
}

namespace {
// The decimal digits the text starts with (no blanks, no sign skipped), 0
// when it starts otherwise; a number past the unsigned range stays at its top.
std::uint32_t leadingNumber(const std::string& text) {
  std::uint64_t number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    // The cap is applied at every digit, so the 64-bit product cannot overflow however long the
    // text is. "12ab" gives 12, "-5" gives 0.
    number = std::min<std::uint64_t>(number * 10 + static_cast<std::uint64_t>(c - '0'), 0xFFFFFFFFu);
  }
  return static_cast<std::uint32_t>(number);
}
}  // namespace

std::int32_t DDEClientDControl::queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  if (!value || !type || *type == controlkit::VUV_NONE || *type != queryLinkAttributeType(name)) return 0;
  if (isNamed(name, "STRING")) stringAt(value) = lastData_;
  else if (isNamed(name, "SUBITEM")) stringAt(value) = lastItem_;
  else numberAt(value) = static_cast<std::int32_t>(leadingNumber(lastData_.str()));
  return 1;
}

std::int32_t DDEClientDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const std::int32_t code = checkQueryAccess(name, type);
  // A null value makes the call a mere check of name and type.
  if (code != 0 || !value) return code;
  // The place and the visibility are the picture's (the window face stays hidden).
  const controlkit::ANonVisualControl& w = *window_;
  if (isNamed(name, "APPNAME")) stringAt(value) = application_;
  else if (isNamed(name, "TOPIC")) stringAt(value) = topic_;
  else if (isNamed(name, "ITEM")) stringAt(value) = item_;
  else if (isNamed(name, "FORMAT")) stringAt(value) = format_;
  else if (isNamed(name, "TIMEOUT")) numberAt(value) = static_cast<std::int32_t>(timeout_);
  else if (isNamed(name, "LEFT")) numberAt(value) = static_cast<std::int32_t>(w.position().x());
  else if (isNamed(name, "TOP")) numberAt(value) = static_cast<std::int32_t>(w.position().y());
  else if (isNamed(name, "BOTTOM"))
    numberAt(value) = static_cast<std::int32_t>(w.position().y() + std::labs(w.size().height()));
  else if (isNamed(name, "VISIBLE")) numberAt(value) = w.isVisible() ? 1 : 0;
  else return DControlBase::queryAttribute(name, type, value);
  return 0;
}

// The names and the format only take effect with the next start, request or link. The link, poke
// and request commands return 0 here whatever their outcome; the program learns of data and poke
// answers through events.
std::int32_t DDEClientDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  const controlkit::ANonVisualControl& w = *window_;
  // Each of LEFT, TOP and BOTTOM changes one coordinate and keeps the other. BOTTOM moves the part
  // without resizing it: with a height of 25, BOTTOM 100 puts the top at 75.
  const IPoint at = w.position();
  if (isNamed(name, "APPNAME")) application_ = stringAt(value);
  else if (isNamed(name, "TOPIC")) topic_ = stringAt(value);
  else if (isNamed(name, "ITEM")) item_ = stringAt(value);
  else if (isNamed(name, "FORMAT")) format_ = stringAt(value);
  else if (isNamed(name, "TIMEOUT")) timeout_ = static_cast<std::uint32_t>(numberAt(value));
  else if (isNamed(name, "LEFT")) window_->moveTo(IPoint(numberAt(value), at.y()));
  else if (isNamed(name, "TOP")) window_->moveTo(IPoint(at.x(), numberAt(value)));
  else if (isNamed(name, "BOTTOM")) window_->moveTo(IPoint(at.x(), numberAt(value) - std::labs(w.size().height())));
  else if (isNamed(name, "VISIBLE")) show(numberAt(value) != 0);
  else if (isNamed(name, "DDEMODE")) {
    // Values other than 1 and 2 are accepted without effect.
    if (numberAt(value) == 1) startConversation();
    else if (numberAt(value) == 2) endConversation();
  } else if (isNamed(name, "DDEADDLINK")) addItemLink(item_, stringAt(value));
  else if (isNamed(name, "DDERMVLINK")) removeItemLink(stringAt(value));
  else if (isNamed(name, "EXECUTE")) executeCommand(stringAt(value));
  else if (isNamed(name, "POKE")) pokeItem(stringAt(value));
  else if (isNamed(name, "REQUEST")) requestItem(stringAt(value));
  else return DControlBase::setAttribute(name, type, value);
  return 0;
}

}  // namespace partrun
