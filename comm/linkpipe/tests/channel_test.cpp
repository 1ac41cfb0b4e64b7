// The channel between two processes: the test is the client (or the server)
// and channelpeer the other side.
#include "comm/linkpipe/channelhandle.h"
#include "comm/linkpipe/ipcglobal.h"
#include "comm/linkpipe/linkpipe.h"
#include "comm/linkpipe/tests/commtest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

class ChannelTest : public ::testing::Test {
protected:
  // Starts the echo server of the peer and opens the channel as its client.
  IpcChannel* startServerAndOpen() {
    server_.emplace(CHANNEL_PEER, std::vector<std::string>{"serve", kName});
    EXPECT_EQ(server_->line(), "ready 0");
    int rc = -1;
    IpcChannel* h = IpcOpen(kName, IpcRoleClient, &rc);
    EXPECT_EQ(rc, 0);
    return h;
  }
  // Ends the server with a Shutdown and checks that its loop ended cleanly.
  void shutDown(IpcChannel* h) {
    EXPECT_EQ(IpcShutdown(h), 0);
    EXPECT_EQ(IpcClose(h), 0);
    EXPECT_EQ(server_->line(), "served 0");
  }
  std::string request(IpcChannel* h, const std::string& text, std::int32_t* reply, int* rc) {
    std::vector<char> buffer(kIpcDataSize);
    std::memcpy(buffer.data(), text.data(), text.size());
    std::int32_t length = static_cast<std::int32_t>(text.size());
    *rc = IpcRequest(h, buffer.data(), &length, reply);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
  }
  long long streamBytesAtServer(IpcChannel* h) {
    std::int32_t reply;
    int rc;
    return std::stoll(request(h, "STATS", &reply, &rc));
  }

  static constexpr const char* kName = "CHANTEST";
  commtest::TempDirs dirs_;
  std::optional<commtest::Child> server_;
};

TEST_F(ChannelTest, OpenRefusesBadNamesAndRolesAndMissingServers) {
  struct Case {
    const char* name;
    int role;
    int rc;
  };
  const Case cases[] = {
      {"NINECHARS", IpcRoleServer, IpcRcBadArgument}, {"", IpcRoleServer, IpcRcBadArgument},
      {" BLANK", IpcRoleServer, IpcRcBadArgument},    {"OK", 3, IpcRcBadArgument},
      {nullptr, IpcRoleClient, IpcRcBadArgument},     {"NOSERVER", IpcRoleClient, IpcRcClientBlock},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    int rc = -1;
    EXPECT_EQ(IpcOpen(c.name, c.role, &rc), nullptr);
    EXPECT_EQ(rc, c.rc);
  }
  EXPECT_EQ(IpcClose(nullptr), IpcRcBadArgument);
}

TEST_F(ChannelTest, EveryRequestTypeGetsItsReply) {
  IpcChannel* h = startServerAndOpen();
  ASSERT_NE(h, nullptr);
  struct Case {
    std::string text;
    std::int32_t reply;
    int rc;
  };
  const Case requests[] = {
      {"HELLO", IpcReplyNone, 0},
      {"RPLY257", IpcReplyError, 0},
      {"RPLY260", IpcReplyNone, 0},  // a Request is answered only with 256, 257 or 259
      {"NOANSWER", IpcReplyNone, 0},
  };
  for (const auto& c : requests) {
    SCOPED_TRACE(c.text);
    std::int32_t reply = -1;
    int rc = -1;
    const std::string back = request(h, c.text, &reply, &rc);
    EXPECT_EQ(rc, c.rc);
    EXPECT_EQ(reply, c.reply);
    if (c.text == "NOANSWER") {
      EXPECT_EQ(back, "");
    } else {
      EXPECT_EQ(back, c.text);
    }
  }
  EXPECT_EQ(IpcPing(h), 0);

  std::int32_t flag = 1, length = 5;
  EXPECT_EQ(IpcWriteData(h, "ABCDE", &length, &flag), 0);
  EXPECT_EQ(flag, IpcReplyDone);
  flag = 2, length = 3;
  EXPECT_EQ(IpcWriteData(h, "FGH", &length, &flag), 0);
  EXPECT_EQ(flag, IpcReplyDone);
  flag = 3;
  EXPECT_EQ(IpcWriteData(h, "X", &length, &flag), IpcRcBadArgument);

  char buffer[kIpcDataSize];
  std::int32_t reply = 0;
  length = 6;
  EXPECT_EQ(IpcReadData(h, buffer, &length, &reply), 0);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(length)), "ABCDEF");
  EXPECT_EQ(reply, IpcReplyMore);
  length = 100;
  EXPECT_EQ(IpcReadData(h, buffer, &length, &reply), 0);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(length)), "GH");
  EXPECT_EQ(reply, IpcReplyDone);

  // A Shutdown that the server refuses keeps the loop going.
  std::int32_t r;
  int rc;
  request(h, "REFUSESHUT", &r, &rc);
  EXPECT_EQ(IpcShutdown(h), IpcRcUnexpectedReply);
  EXPECT_EQ(IpcPing(h), 0);
  shutDown(h);
}

// A client that writes its own header into the block: counts that do not fit
// the data area are refused with the channel's error and the server goes on.
TEST_F(ChannelTest, CountsThatDoNotFitTheBlockAreRefusedAndTheServerLivesOn) {
  IpcChannel* h = startServerAndOpen();
  ASSERT_NE(h, nullptr);
  struct Case {
    std::int32_t request, toServer, back;
  };
  const Case cases[] = {
      {IpcReqRequest, 10000000, 0}, {IpcReqRequest, -5, 0},   {IpcReqWrite, 10000000, 0},
      {IpcReqWriteDone, -5, 0},     {IpcReqRead, 0, 10000000}, {IpcReqRead, 0, -5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.request << " " << c.toServer << " " << c.back);
    h->header = IpcHeader{c.request, 0, c.toServer, c.back, 0};
    ASSERT_EQ(ipcExchange(h), IpcRcOk);
    EXPECT_EQ(h->header.replyType, IpcReplyError);
    EXPECT_EQ(h->header.reason, kIpcReasonBadLength);
    EXPECT_EQ(h->header.bytesToServer, 0);
    EXPECT_EQ(h->header.bytesBack, 0);
    EXPECT_EQ(IpcPing(h), 0);
  }
  std::int32_t reply = -1;
  int rc = -1;
  EXPECT_EQ(request(h, "HELLO", &reply, &rc), "HELLO");
  shutDown(h);
}

TEST_F(ChannelTest, FramesOfUpToOneMessageComeBackWholeAndLongerOnesAreRefused) {
  IpcChannel* h = startServerAndOpen();
  ASSERT_NE(h, nullptr);
  const std::int32_t sizes[] = {0, 1, kIpcMaxFrame, 2, kIpcMaxFrame};
  std::vector<std::string> frames;
  for (std::int32_t n : sizes) {
    std::string data(static_cast<std::size_t>(n), '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('a' + (i + frames.size()) % 26);
    std::int32_t length = n, flag = 1;
    ASSERT_EQ(IpcWrite(h, data.data(), &length, &flag), 0) << n;
    frames.push_back(data);
  }
  // A refused frame sends nothing and says so by a length of 0.
  std::string tooLong(kIpcMaxFrame + 1, 'x');
  struct Refused {
    const char* data;
    std::int32_t length;
  };
  for (const Refused& r : {Refused{tooLong.data(), kIpcMaxFrame + 1}, Refused{tooLong.data(), -1},
                           Refused{nullptr, 5}}) {
    SCOPED_TRACE(r.length);
    std::int32_t length = r.length, flag = 1;
    EXPECT_EQ(IpcWrite(h, r.data, &length, &flag), IpcRcBadArgument);
    EXPECT_EQ(length, 0);
  }
  std::int32_t flag = 1;
  std::int32_t none = 0;
  flag = 2;
  ASSERT_EQ(IpcWriteBuff(h, "", &none, &flag), 0);
  EXPECT_EQ(flag, IpcReplyDone);

  std::vector<char> buffer(kIpcMaxFrame);
  for (const auto& frame : frames) {
    SCOPED_TRACE(frame.size());
    std::int32_t got = kIpcMaxFrame, reply = 0;
    ASSERT_EQ(IpcRead(h, buffer.data(), &got, &reply), 0);
    EXPECT_EQ(std::string(buffer.data(), static_cast<std::size_t>(got)), frame);
  }
  std::int32_t got = kIpcMaxFrame, reply = 0;
  EXPECT_EQ(IpcRead(h, buffer.data(), &got, &reply), 0);
  EXPECT_EQ(got, 0);  // nothing more to read
  shutDown(h);
}

TEST_F(ChannelTest, AFrameLongerThanTheReadersBufferComesInPiecesMarkedMore) {
  IpcChannel* h = startServerAndOpen();
  ASSERT_NE(h, nullptr);
  std::string stream = {char(0x9C), char(0x40)};  // 40,000
  stream += std::string(40000, 'z');
  stream += std::string{0, 2} + "AB";
  std::int32_t length = static_cast<std::int32_t>(stream.size()), flag = 2;
  ASSERT_EQ(IpcWriteBuff(h, stream.data(), &length, &flag), 0);

  std::vector<char> buffer(kIpcBlockSize);
  std::int32_t got = kIpcBlockSize, reply = 0;
  ASSERT_EQ(IpcRead(h, buffer.data(), &got, &reply), 0);
  EXPECT_EQ(got, kIpcBlockSize);
  EXPECT_EQ(reply, IpcReplyMore);
  std::uint16_t peeked = 1;
  ASSERT_EQ(IpcPeekSize(h, &peeked), 0);
  EXPECT_EQ(peeked, 0);  // inside a frame: no header to peek at
  got = kIpcBlockSize;
  ASSERT_EQ(IpcRead(h, buffer.data(), &got, &reply), 0);
  EXPECT_EQ(got, 40000 - kIpcBlockSize);
  EXPECT_NE(reply, IpcReplyMore);
  EXPECT_EQ(std::string(buffer.data(), static_cast<std::size_t>(got)), std::string(40000 - kIpcBlockSize, 'z'));
  got = kIpcBlockSize;
  ASSERT_EQ(IpcRead(h, buffer.data(), &got, &reply), 0);
  EXPECT_EQ(std::string(buffer.data(), static_cast<std::size_t>(got)), "AB");
  shutDown(h);
}

TEST_F(ChannelTest, BufferedWritesSendWholeBlocksOnly) {
  IpcChannel* h = startServerAndOpen();
  ASSERT_NE(h, nullptr);
  const std::string block(kIpcBlockSize, 'b');
  std::int32_t length = kIpcBlockSize, flag = 1;
  ASSERT_EQ(IpcWriteBuff(h, block.data(), &length, &flag), 0);
  EXPECT_EQ(streamBytesAtServer(h), 0);  // 32,760 pending: nothing sent
  length = 1, flag = 1;
  ASSERT_EQ(IpcWriteBuff(h, "c", &length, &flag), 0);
  EXPECT_EQ(streamBytesAtServer(h), kIpcBlockSize);  // one block sent, one byte kept
  const std::string more(40000 - 1, 'd');
  length = static_cast<std::int32_t>(more.size()), flag = 2;
  ASSERT_EQ(IpcWriteBuff(h, more.data(), &length, &flag), 0);
  EXPECT_EQ(streamBytesAtServer(h), kIpcBlockSize + 40000);

  std::uint16_t size = 99;
  EXPECT_EQ(IpcPeekSize(h, &size), 0);
  EXPECT_EQ(size, 0);  // nothing buffered yet
  shutDown(h);
}

TEST_F(ChannelTest, AClientKilledWhileHoldingTheChannelPassesItToTheNextClient) {
  server_.emplace(CHANNEL_PEER, std::vector<std::string>{"serve", kName});
  ASSERT_EQ(server_->line(), "ready 0");
  {
    commtest::Child holder(CHANNEL_PEER, {"hold", kName});
    ASSERT_EQ(holder.line(), "open 0");
    holder.process().kill();
    holder.process().wait(10s);
  }
  int rc = -1;
  IpcChannel* h = IpcOpen(kName, IpcRoleClient, &rc);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(IpcPing(h), 0);
  shutDown(h);
}

// Each transaction moves the client's and the server's mutexes on one turn:
// a client that comes after another, whatever turn that one left the
// channel in and however it went, finds its place and is answered.
TEST_F(ChannelTest, TheNextClientTakesOverAtTheTurnThePreviousOneLeft) {
  server_.emplace(CHANNEL_PEER, std::vector<std::string>{"serve", kName});
  ASSERT_EQ(server_->line(), "ready 0");
  for (int transactions : {0, 1, 2, 3, 4}) {
    for (bool killed : {false, true}) {
      SCOPED_TRACE(std::to_string(transactions) + (killed ? " transactions, then killed" : " transactions, then closed"));
      {
        commtest::Child previous(CHANNEL_PEER, {"hold", kName});
        ASSERT_EQ(previous.line(), "open 0");
        for (int i = 0; i < transactions; ++i) {
          ASSERT_TRUE(previous.process().input().write("ping\n"));
          ASSERT_EQ(previous.line(), "ping 0");
        }
        if (killed)
          previous.process().kill();
        else
          previous.process().input().close();
        ASSERT_TRUE(previous.process().wait(10s));
      }
      // Two clients of this process one after the other, the first leaving
      // the channel a turn on.
      for (int client = 0; client < 2; ++client) {
        int rc = -1;
        IpcChannel* h = IpcOpen(kName, IpcRoleClient, &rc);
        ASSERT_EQ(rc, 0);
        std::int32_t reply = -1;
        EXPECT_EQ(request(h, "ECHO " + std::to_string(client), &reply, &rc), "ECHO " + std::to_string(client));
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(IpcClose(h), 0);
      }
    }
  }
  int rc = -1;
  IpcChannel* h = IpcOpen(kName, IpcRoleClient, &rc);
  ASSERT_EQ(rc, 0);
  shutDown(h);
}

TEST_F(ChannelTest, AClientKilledWhileTheServerAnswersItLeavesTheNextOneItsOwnAnswer) {
  server_.emplace(CHANNEL_PEER, std::vector<std::string>{"serve", kName});
  ASSERT_EQ(server_->line(), "ready 0");
  {
    commtest::Child previous(CHANNEL_PEER, {"hold", kName});
    ASSERT_EQ(previous.line(), "open 0");
    ASSERT_TRUE(previous.process().input().write("slow\n"));
    ASSERT_EQ(previous.line(), "sending");
    // Killed while the server takes half a second over its answer.
    std::this_thread::sleep_for(150ms);
    previous.process().kill();
    ASSERT_TRUE(previous.process().wait(10s));
  }
  int rc = -1;
  IpcChannel* h = IpcOpen(kName, IpcRoleClient, &rc);
  ASSERT_EQ(rc, 0);
  std::int32_t reply = -1;
  // Not the answer of the killed client's request, which is shorter.
  EXPECT_EQ(request(h, "ECHO ONE", &reply, &rc), "ECHO ONE");
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(request(h, "ECHO TWO", &reply, &rc), "ECHO TWO");
  shutDown(h);
}

TEST_F(ChannelTest, OneClientAtATimeAndTheBusyTestSeesIt) {
  std::int32_t busy = -1;
  EXPECT_EQ(IpcServerBusy(kName, &busy), IpcRcNoSuchChannel);

  IpcChannel* h = startServerAndOpen();
  ASSERT_NE(h, nullptr);
  commtest::Child second(CHANNEL_PEER, {"hold", kName});
  EXPECT_EQ(second.line(300ms), std::nullopt);  // waits while we hold the channel
  // The lock belongs to this thread, which may take it again: ask from another.
  std::thread([&] { EXPECT_EQ(IpcServerBusy(kName, &busy), 0); }).join();
  EXPECT_EQ(busy, 1);
  EXPECT_EQ(IpcClose(h), 0);
  EXPECT_EQ(second.line(), "open 0");
  second.process().input().close();
  EXPECT_EQ(second.process().wait(10s), 0);
  EXPECT_EQ(IpcServerBusy(kName, &busy), 0);
  EXPECT_EQ(busy, 0);

  h = IpcOpen(kName, IpcRoleClient, nullptr);
  ASSERT_NE(h, nullptr);
  shutDown(h);
}

// A client waits for a busy server within its bound; a server that has
// ended while a client held the channel makes every later client fail at
// once, not each after a search for the server in turn.
TEST_F(ChannelTest, AClientWaitsForABusyServerWithinItsBoundAndNotForOneThatEnded) {
  IpcChannel* h = startServerAndOpen();
  ASSERT_NE(h, nullptr);
  // The lock belongs to this thread, which may take it again: wait from others.
  const auto openFromAnotherThread = [](std::int32_t bound, int* rc) {
    const auto started = std::chrono::steady_clock::now();
    std::thread([&] {
      if (IpcChannel* other = IpcOpenWithin(kName, IpcRoleClient, bound, rc)) {
        EXPECT_EQ(IpcPing(other), 0);
        IpcClose(other);
      }
    }).join();
    return std::chrono::steady_clock::now() - started;
  };
  int rc = -1;
  const auto waited = openFromAnotherThread(200, &rc);
  EXPECT_EQ(rc, IpcRcTimedOut);
  EXPECT_GE(waited, 200ms);
  EXPECT_LT(waited, 3s);

  // Within its bound a client is let in once the holder goes.
  rc = -1;
  std::thread waiter([&] { openFromAnotherThread(10000, &rc); });
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(IpcClose(h), 0);
  waiter.join();
  EXPECT_EQ(rc, 0);

  // The server ends (killed) while this process holds the channel and
  // twenty clients wait for it: all of them are refused within a moment.
  h = IpcOpen(kName, IpcRoleClient, nullptr);
  ASSERT_NE(h, nullptr);
  server_->process().kill();
  server_->process().wait(10s);
  constexpr int kWaiting = 20;
  std::vector<int> codes(kWaiting, -1);
  std::vector<std::thread> waiting;
  for (int i = 0; i < kWaiting; ++i)
    waiting.emplace_back([&, i] {
      if (IpcChannel* other = IpcOpenWithin(kName, IpcRoleClient, 10000, &codes[i])) IpcClose(other);
    });
  std::this_thread::sleep_for(200ms);
  const auto released = std::chrono::steady_clock::now();
  EXPECT_EQ(IpcClose(h), 0);
  for (std::thread& t : waiting) t.join();
  EXPECT_LT(std::chrono::steady_clock::now() - released, 1s);
  for (int code : codes) EXPECT_EQ(code, IpcRcNoSuchChannel);
}

// The tools bind the communication area's variables by name from either
// build of the channel library; the end marker is one of them and holds its
// two characters from the area's start.
TEST(CommunicationArea, BothBuildsExportEveryVariableOfTheArea) {
  const char* variables[] = {"actTab",  "nActiveServers", "fINITactTab", "strTab",  "strings",
                             "dlgBuffer", "EndFlag",      "fSWdone",     "termFlag", "szLSFDir"};
  for (const char* library : {SHIPPED_LINKPIPE, SHIPPED_LINKPIPEALT}) {
    const std::string defined = testsupport::definedSymbols(library);
    ASSERT_FALSE(defined.empty()) << library;
    for (const char* name : variables)
      EXPECT_NE(defined.find(std::string(" ") + name + "\n"), std::string::npos) << library << ": " << name;
  }
  EXPECT_EQ(std::string(EndFlag, sizeof EndFlag), "**");
}

}  // namespace
