// The DDE client part through the library's entries with a double of the
// run-time side, against a double of another application's exchange server
// on the message bus: its record, the conversation's start, retries and
// time-out, requests and pokes with their refusals, hot links that reach a
// linked part, and the cleaning of text data.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/classlib/gui/ddeexchange.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imsgbus.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/sharedmemory.h"
#include "runtime/partrun/composite/ddeclient.h"
#include "runtime/partrun/partlibrary.h"
#include "runtime/partrun/tests/partattributes.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace partrun {
namespace {

using testing::number;
using testing::PartDouble;
using testing::setNumber;
using testing::setText;

// At (10, 20), visible; application SHOP, topic ORDERS|MAIN; a hot link on
// Win1|Total to the slider LEVEL and one on Win1|Name alone; DATA runs GOTDATA.
const char* const kClientRecord =
    "LINK Win1 40 0 393216 10 20 1 %&SHOP&% %&ORDERS|MAIN&% %&Win1|Total|Win1|LEVEL Win1|Name&% "
    "1 DATA 0 GOTDATA -1";
const char* const kLevelRecord =
    "LEVEL Win1 6 0 65536 220 160 200 40 0 0 0 0 1 1 1 0 1 0 %&&% 0 1 %&Serif&% 1 1 120 1 1 0 100 11 5 0 0";

// Another application's exchange server: items with values, some of them
// pokeable, hot links by item.
class ServerDouble : public IHandler {
public:
  ServerDouble(const std::string& application, const std::string& topic) : window_(0, nullptr) {
    handleEventsFor(&window_);
    IMessageBus::registerWindow(window_);
    topicFile_ = exchange::exchangeTopicFile(application, topic);
    std::ofstream(topicFile_) << window_.handle().asUnsigned() << '\n';
  }
  ~ServerDouble() override {
    std::filesystem::remove(topicFile_);
    stopHandlingEventsFor(&window_);
  }
  // A changed value reaches every client window linked to the item.
  void change(const std::string& item, const std::string& value) {
    items[item] = value;
    for (const auto& [peer, window] : links[item]) {
      auto block = plat::SharedMemory::open(exchange::exchangeBlockName(peer));
      ASSERT_TRUE(block);
      std::strcpy(static_cast<char*>(block->data()) + exchange::kExchangeReplyOffset, value.c_str());
      IWindowHandle(static_cast<IWindowHandle::Value>(window)).postEvent(exchange::kExchangeDataEvent);
    }
  }
  std::map<std::string, std::string> items;
  std::set<std::string> pokeable;
  std::map<std::string, std::set<std::pair<long, unsigned long>>> links;
  std::vector<std::string> calls;

protected:
  bool dispatchHandlerEvent(IEvent& event) override {
    const unsigned long id = event.eventId();
    if (id < exchange::kExchangeRequestEvent || id > exchange::kExchangeEndLinkEvent) return false;
    const long peer = event.parameter1().asLong();
    auto block = plat::SharedMemory::open(exchange::exchangeBlockName(peer));
    if (!block) return false;
    char* bytes = static_cast<char*>(block->data());
    const std::string item(bytes);
    calls.push_back(std::to_string(id - exchange::kExchangeRequestEvent) + " " + item);
    long rc = exchange::kExchangeRefused;
    if (id == exchange::kExchangeRequestEvent && items.count(item)) {
      std::strcpy(bytes + exchange::kExchangeReplyOffset, items[item].c_str());
      rc = 0;
    } else if (id == exchange::kExchangePokeEvent && pokeable.count(item)) {
      items[item] = bytes + item.size() + 1;
      rc = 0;
    } else if (id == exchange::kExchangePokeEvent && items.count(item)) {
      rc = 38;
    } else if (id == exchange::kExchangeBeginLinkEvent && items.count(item)) {
      links[item].insert({peer, static_cast<unsigned long>(event.parameter2().asUnsignedLong())});
      rc = 0;
    } else if (id == exchange::kExchangeEndLinkEvent) {
      if (item.empty()) links.clear();
      else links.erase(item);
      rc = 0;
    }
    event.setResult(rc);
    return true;
  }

private:
  IWindow window_;
  std::filesystem::path topicFile_;
};

class DdeClientPart : public ::testing::Test {
protected:
  struct Made {
    PControl* persistent = nullptr;
    PartDouble object;
  };
  controlkit::DControl* make(const char* type, const char* record, controlkit::DControl* parent) {
    auto part = std::make_unique<Made>();
    EXPECT_EQ(createPersistentControl(type, &part->persistent), 0) << type;
    part->persistent->restore(record);
    part->object.pcontrol = part->persistent;
    CREATEDCONTROLOPTIONS options;
    options.fWindowPart = parent ? 0 : 1;
    controlkit::DControl* made = nullptr;
    EXPECT_EQ(createDynamicControl(type, &part->object, "Win1", parent, parent, &component, &made, &options), 0);
    part->object.dcontrol = made;
    if (made) component.parts[made->partName()] = made;
    parts.push_back(std::move(part));
    return made;
  }
  void SetUp() override {
    std::filesystem::create_directories(dirs.runtimeDir());
    frame = make("KAPESFrameWindow", testing::kFrameRecord, nullptr);
    slider = make("KAPESSlider", kLevelRecord, frame);
    client = make("KAPESDDEClient", kClientRecord, frame);
    ASSERT_TRUE(client);
  }
  void TearDown() override {
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
      destroyDynamicControl((*it)->object.dcontrol);
      destroyPersistentControl((*it)->persistent);
    }
  }
  std::size_t count(const std::string& event) const {
    return static_cast<std::size_t>(std::count(component.events.begin(), component.events.end(), event));
  }
  void runUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms && !done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  std::string text(const char* name) {
    IString value;
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    EXPECT_EQ(client->queryAttributeValue(name, &type, &value), 0) << name;
    return value.str();
  }
  DDEClientDControl& live() { return *dynamic_cast<DDEClientDControl*>(client); }

  testsupport::UserDirs dirs{"ddeclient"};
  testing::ComponentDouble component;
  std::vector<std::unique_ptr<Made>> parts;
  controlkit::DControl *frame = nullptr, *slider = nullptr, *client = nullptr;
};

TEST(DdeClientRecord, TextsAndPlaceAnswerByNameAndNothingElse) {
  PControl* part = nullptr;
  ASSERT_EQ(createPersistentControl("KAPESDDEClient", &part), 0);
  part->restore("LINK Win1 40 0 131072 -10 20 0 %&&% %&ORDERS|MAIN&% %&Win1|Total Win1|Name&% 0");
  EXPECT_EQ(part->queryLongAttribute("LEFT", 0), -10);
  EXPECT_EQ(part->queryLongAttribute("BOTTOM", 0), 20);
  EXPECT_EQ(part->queryULongAttribute("VISIBLE", 0), 0u);
  EXPECT_EQ(part->queryULongAttribute("MAJORVERS", 0), 2u);
  EXPECT_STREQ(part->queryStringAttribute("APPNAME", 0), "");
  EXPECT_STREQ(part->queryStringAttribute("TOPIC", 0), "ORDERS|MAIN");
  EXPECT_STREQ(part->queryStringAttribute("DDEADDLINK", 0), "Win1|Total Win1|Name");
  EXPECT_STREQ(part->queryStringAttribute("PARTTYPE", 0), "KAPESDDEClient");
  for (const char* name : {"WIDTH", "HEIGHT"}) {
    EXPECT_THROW(part->queryLongAttribute(name, 0), PControl::ExUnknownAttribute) << name;
    EXPECT_THROW(part->queryULongAttribute(name, 0), PControl::ExUnknownAttribute) << name;
  }
  EXPECT_THROW(part->queryLongAttribute("VISIBLE", 0), PControl::ExUnknownAttribute);
  for (const char* bad : {"LINK Win1 40 0 131072 -10 20 0 %&&% %&ORDERS&%", "LINK Win1 40 0 131072 -10 20 0 %&&% %&ORDERS"})
    EXPECT_THROW(part->restore(bad), PControl::ExBadPersistentData) << bad;
  destroyPersistentControl(part);
}

TEST_F(DdeClientPart, AStartAgainstNoServerRetriesEverySecondUntilItsTimeOut) {
  EXPECT_EQ(text("APPNAME"), "SHOP");
  EXPECT_EQ(text("TOPIC"), "ORDERS|MAIN");
  // Without a topic nothing starts and nothing retries.
  ASSERT_EQ(setText(*client, "TOPIC", ""), 0);
  ASSERT_EQ(setNumber(*client, "DDEMODE", 1), 0);
  EXPECT_FALSE(live().conversationActive());
  ASSERT_EQ(setText(*client, "TOPIC", "ORDERS|MAIN"), 0);
  ASSERT_EQ(setNumber(*client, "TIMEOUT", 2), 0);
  QElapsedTimer clock;
  clock.start();
  ASSERT_EQ(setNumber(*client, "DDEMODE", 1), 0);
  runUntil([&] { return count("EVENT LINK TIMEOUT") > 0; }, 6000);
  ASSERT_EQ(count("EVENT LINK TIMEOUT"), 1u);
  EXPECT_GE(clock.elapsed(), 1800);  // two ticks of about a second
  // A server that comes up in time is found by the next retry.
  ASSERT_EQ(setNumber(*client, "DDEMODE", 1), 0);
  ServerDouble server("SHOP", "ORDERS|MAIN");
  server.items["Win1|Name"] = "Ann";
  runUntil([&] { return live().conversationActive(); }, 3000);
  EXPECT_TRUE(live().conversationActive());
  EXPECT_EQ(count("EVENT LINK TIMEOUT"), 1u);
  // Values outside the descriptor's rules are refused.
  EXPECT_EQ(setNumber(*client, "DDEMODE", 3), 39);
  EXPECT_EQ(setNumber(*client, "VISIBLE", 2), 39);
  EXPECT_EQ(setNumber(*client, "WIDTH", 5, controlkit::VUV_LONG), 2);
}

TEST_F(DdeClientPart, RequestsPokesAndHotLinksTalkToTheServer) {
  ServerDouble server("SHOP", "ORDERS|MAIN");
  server.items = {{"Win1|Name", "Ann"}, {"Win1|Total", "12"}, {"Win1|Label", "Fixed"}};
  server.pokeable = {"Win1|Name"};
  ASSERT_EQ(setNumber(*client, "DDEMODE", 1), 0);
  ASSERT_TRUE(live().conversationActive());
  // The start requests both stored items and links them hot.
  EXPECT_EQ(server.links.count("Win1|Total"), 1u);
  EXPECT_EQ(server.links.count("Win1|Name"), 1u);
  EXPECT_EQ(count("EVENT LINK DATA"), 2u);
  runUntil([&] { return false; }, 100);
  EXPECT_EQ(number(*slider, "VALUE", controlkit::VUV_LONG), 12);

  // A change of a linked value arrives as DATA and moves the linked slider.
  server.change("Win1|Total", "57\r\n");
  runUntil([&] { return count("EVENT LINK DATA") >= 3; }, 3000);
  ASSERT_EQ(count("EVENT LINK DATA"), 3u);
  EXPECT_EQ(component.dropped.back(), "57\r\n");  // DATA as delivered
  runUntil([&] { return false; }, 100);
  EXPECT_EQ(number(*slider, "VALUE", controlkit::VUV_LONG), 57);

  // A poke the server takes, and two it refuses.
  ASSERT_EQ(setText(*client, "ITEM", "Win1|Name"), 0);
  ASSERT_EQ(setText(*client, "POKE", "Bea"), 0);
  EXPECT_EQ(server.items["Win1|Name"], "Bea");
  EXPECT_EQ(component.dropped.back(), "0");
  ASSERT_EQ(setText(*client, "ITEM", "Win1|Label"), 0);
  ASSERT_EQ(setText(*client, "POKE", "x"), 0);
  EXPECT_EQ(component.dropped.back(), "38");
  EXPECT_EQ(server.items["Win1|Label"], "Fixed");
  ASSERT_EQ(setText(*client, "POKE", std::string(3000, 'y')), 0);  // too long for the block: never sent
  EXPECT_EQ(component.dropped.back(), "2");
  EXPECT_EQ(count("EVENT LINK POKEACK"), 3u);

  ASSERT_EQ(setText(*client, "REQUEST", "Win1|Name"), 0);
  EXPECT_EQ(component.dropped.back(), "Bea");
  const std::size_t before = count("EVENT LINK DATA");
  ASSERT_EQ(setText(*client, "REQUEST", "Win1|None"), 0);  // refused: no data
  EXPECT_EQ(count("EVENT LINK DATA"), before);

  // Removing the item's only link ends its hot link; ending the
  // conversation ends every link.
  ASSERT_EQ(setText(*client, "ITEM", "Win1|Total"), 0);
  ASSERT_EQ(setText(*client, "DDERMVLINK", "Win1|LEVEL"), 0);
  EXPECT_EQ(server.links.count("Win1|Total"), 0u);
  ASSERT_EQ(setNumber(*client, "DDEMODE", 2), 0);
  EXPECT_TRUE(server.links.empty());
  EXPECT_FALSE(live().conversationActive());
  // No conversation: nothing is sent.
  const std::size_t calls = server.calls.size();
  ASSERT_EQ(setText(*client, "REQUEST", "Win1|Name"), 0);
  EXPECT_EQ(server.calls.size(), calls);
}

// A hot link begun in another format than "CF_TEXT" hands its updates over
// in that format: linked parts read them as they came, uncleaned.
TEST_F(DdeClientPart, AHotLinkKeepsTheFormatItBeganIn) {
  ServerDouble server("SHOP", "ORDERS|MAIN");
  server.items = {{"Win1|Name", "Ann"}, {"Win1|Total", "12"}};
  ASSERT_EQ(setText(*client, "FORMAT", "TEXT"), 0);
  ASSERT_EQ(setNumber(*client, "DDEMODE", 1), 0);
  ASSERT_TRUE(live().conversationActive());
  ASSERT_EQ(setText(*client, "FORMAT", "CF_TEXT"), 0);
  const std::size_t before = count("EVENT LINK DATA");
  server.change("Win1|Total", "57\r\n");
  runUntil([&] { return count("EVENT LINK DATA") > before; }, 3000);
  ASSERT_EQ(count("EVENT LINK DATA"), before + 1);
  IString value;
  VUV_ATTR_TYPE type = controlkit::VUV_STRING;
  ASSERT_EQ(client->queryLinkAttributeValue("STRING", &type, &value), 1);
  EXPECT_EQ(value.str(), "57\r\n");
}

TEST_F(DdeClientPart, TwoClientsOfOneProcessEachGetTheirOwnItemsData) {
  ServerDouble server("SHOP", "ORDERS|MAIN");
  server.items = {{"Win1|Name", "Ann"}, {"Win1|Total", "12"}};
  controlkit::DControl* other =
      make("KAPESDDEClient", "OTHER Win1 41 0 393216 10 60 1 %&SHOP&% %&ORDERS|MAIN&% %&&% 1 DATA 0 GOTDATA -1",
           frame);
  ASSERT_TRUE(other);
  ASSERT_EQ(setNumber(*client, "DDEMODE", 1), 0);
  ASSERT_EQ(setNumber(*other, "DDEMODE", 1), 0);
  runUntil([&] { return false; }, 100);
  const std::size_t before = count("EVENT LINK DATA");
  // The server tells of a new total; before the client hears of it the
  // other part's request passes through the process's one block.
  server.change("Win1|Total", "57");
  ASSERT_EQ(setText(*other, "REQUEST", "Win1|Name"), 0);
  EXPECT_EQ(component.dropped.back(), "Ann");
  runUntil([&] { return count("EVENT LINK DATA") > before; }, 3000);
  ASSERT_EQ(count("EVENT LINK DATA"), before + 1);
  EXPECT_EQ(component.dropped.back(), "57");
  runUntil([&] { return false; }, 100);
  EXPECT_EQ(number(*slider, "VALUE", controlkit::VUV_LONG), 57);
}

TEST_F(DdeClientPart, TextDataIsCleanedForLinkedPartsAndAddedLinksAreKeptOnce) {
  live().dataArrived(IString("Win1|Total"), IString("CF_TEXT"), IString(std::string("\x01\x02" "abc\r\n")));
  auto linkText = [&](const char* name) {
    IString value;
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    EXPECT_EQ(client->queryLinkAttributeValue(name, &type, &value), 1) << name;
    return value.str();
  };
  EXPECT_EQ(linkText("STRING"), std::string("  abc\0\0", 7));
  EXPECT_EQ(linkText("SUBITEM"), "Win1|Total");
  live().dataArrived(IString("Win1|Total"), IString("CF_TEXT"), IString(std::string("12abc\r\n")));
  std::int32_t value = -1;
  VUV_ATTR_TYPE type = controlkit::VUV_LONG;
  EXPECT_EQ(client->queryLinkAttributeValue("VALUE", &type, &value), 1);
  EXPECT_EQ(value, 12);
  // Only the leading digits count: blanks and signs give 0.
  for (const char* data : {" 12", "-1", "+5", "abc"}) {
    live().dataArrived(IString("Win1|Total"), IString("CF_TEXT"), IString(data));
    value = -7;
    EXPECT_EQ(client->queryLinkAttributeValue("VALUE", &type, &value), 1) << data;
    EXPECT_EQ(value, 0) << data;
  }
  type = controlkit::VUV_STRING;
  EXPECT_EQ(client->queryLinkAttributeValue("VALUE", &type, &value), 0);
  live().dataArrived(IString("Win1|Total"), IString("TEXT"), IString(std::string("7\r\n")));
  EXPECT_EQ(linkText("STRING"), "7\r\n");  // another format is kept as it came

  // An empty item adds no link; the same pair twice is kept once.
  ASSERT_EQ(setText(*client, "ITEM", ""), 0);
  EXPECT_EQ(live().addItemLink(IString(""), IString("Win1|LEVEL")), 0);
  EXPECT_EQ(live().addItemLink(IString("Win1|Total"), IString("Win1|LEVEL")), 0);
  EXPECT_EQ(live().addItemLink(IString("Win1|Count"), IString("Win1|LEVEL")), 1);
}

}  // namespace
}  // namespace partrun

namespace partrun {
namespace {

TEST_F(DdeClientPart, AServerThatGoesEndsTheConversationAndTheClientComesBack) {
  auto server = std::make_unique<ServerDouble>("SHOP", "ORDERS|MAIN");
  server->items["Win1|Name"] = "Ann";
  ASSERT_EQ(setNumber(*client, "DDEMODE", 1), 0);
  ASSERT_TRUE(live().conversationActive());
  server.reset();
  ASSERT_EQ(setText(*client, "REQUEST", "Win1|Name"), 0);
  EXPECT_EQ(count("EVENT LINK TERMINATE"), 1u);
  EXPECT_FALSE(live().conversationActive());
  // The retries find the server once it is back.
  ServerDouble again("SHOP", "ORDERS|MAIN");
  again.items["Win1|Name"] = "Ann";
  runUntil([&] { return live().conversationActive(); }, 3000);
  EXPECT_TRUE(live().conversationActive());
  EXPECT_EQ(count("EVENT LINK TERMINATE"), 1u);
}

}  // namespace
}  // namespace partrun
