// One conversation with a host server program, over TCP/IP through the
// conversation library "TCPCONV.DLL" or over APPC through "APPCCONV.DLL"
// (both loaded by name once per process). A request item is composed and
// written; a reply is read whole and decomposed into a reply item.
#pragma once

#include "comm/recordlink/items/dsitem.h"

#include <functional>
#include <string>
#include <vector>
#include "platform/win/exports.h"

// Codes of a send or receive besides the conversation library's own.
constexpr int kRcMalformedReply = static_cast<int>(kMalformedReplyId);
// The partner closed the connection before a reply was complete.
constexpr int kRcZeroLength = 1053;

class PLAT_TEST_EXPORT Conversation {
public:
  // Length forms of a TCP/IP reply: the first 2 bytes (the LL of a DDM
  // object) or the first 4 bytes (a host-server data stream) give its length.
  static constexpr U1 kLength2 = 1;
  static constexpr U1 kLength4 = 0;

  // Throws HvncCommException (188) when the conversation library cannot be
  // loaded.
  explicit Conversation(const char* serverName);
  // A conversation of a given network type (the host servers that only
  // speak TCP/IP), whatever the protocol table says of the server.
  Conversation(const char* serverName, int networkType);
  virtual ~Conversation();
  Conversation(const Conversation&) = delete;
  Conversation& operator=(const Conversation&) = delete;

  virtual U2 dataStreamCcsid() { return 0; }
  virtual U2 jobCcsid() { return 0; }

  int networkType() const { return networkType_; }
  const std::string& serverName() const { return serverName_; }

  int openTcp(const std::string& hostName, U2 port);
  int endTcp();
  int closeSocket();
  int listenTcp(const std::string& address, const std::string& port);
  // Waits at most `waitSeconds` (0: as long as it takes) for the partner.
  int acceptTcp(int waitSeconds = 0);
  // The port listenTcp listens on, as text ("" when it does not listen).
  std::string listenPort() const;
  // Composes and writes one request of at most 32,767 bytes (4 when longer).
  int sendTcp(DsItem& request);
  int sendBytesTcp(const unsigned char* data, U4 length);
  // Reads one reply whole and lets the item decompose it; a reply that does
  // not decompose into exactly its own bytes gives kRcMalformedReply.
  int receiveTcp(DsItem& reply, U1 lengthForm);
  // Reads one reply whole: its length field and the rest. Bytes that came
  // beyond it are kept for the next receive.
  int receiveRecordTcp(std::string& record, U1 lengthForm);
  // Reads one record whole (over TCP/IP or APPC) and lets `read` read it
  // where it was received: the bytes are valid during the call only, and
  // the record is used up whether `read` returns or throws.
  int receiveRecordInPlace(U1 lengthForm, const std::function<void(const DsInput&)>& read);

  // APPC, through the conversation library "APPCCONV.DLL". Failures are
  // logged as message 133 + the library's code and answered with that code.
  // Defines the side information of a transaction program; when the APPC
  // support is not started yet, starts it and defines again.
  int setServiceSideInfo(const std::string& tpName, const std::string& value);
  // Allocates the conversation to the transaction program on the partner
  // with the user ID and password (upper-cased). A refusal with sense data
  // logs the sense data too.
  int startAppc(const std::string& tpName, const std::string& partnerName, const std::string& text3, int option1,
                int option2, int option3, std::string userId, std::string password);
  int endAppc();
  // Writes one piece of at most 32,767 bytes (4 when longer); send type 1
  // ends this side's turn with it.
  int sendBytesAppc(const unsigned char* data, U4 length, U1 sendType);
  int sendAppc(DsItem& request, U1 sendType);
  // Reads one reply whole (what the partner sent until it gave the turn,
  // or the bytes still held from it) and lets the item decompose it; bytes
  // the item leaves are held for the next receive.
  int receiveAppc(DsItem& reply);
  // As receiveRecordTcp, over the APPC conversation.
  int receiveRecordAppc(std::string& record, U1 lengthForm);
  // The mode name of APPC conversations ("#INTER", or "QPCSUPP" beside the
  // PC support's node library).
  static std::string appcModeName();

  // A server's port: the number in the environment variable when it holds
  // one (a stand-in host that cannot take the real port), else the default.
  static U2 portSetting(const char* variable, U2 defaultPort);

  // The conversation at work on this thread (innermost), or none.
  static Conversation* currentConversation();

protected:
  int networkType_ = 0;

private:
  // The request's bytes, refused when longer than one request may be.
  int composeRequest(DsItem& request, std::vector<unsigned char>& buffer);
  class Current;
  int readMore();
  int readMoreAppc();
  int copyRecord(std::string& record, U1 lengthForm);

  // Received bytes not yet handed out. Reads land in its free tail, and its
  // storage is kept from record to record, so a record is neither copied
  // out of a read buffer nor preceded by an allocation.
  class Held {
  public:
    const unsigned char* data() const { return bytes_.data() + from_; }
    std::size_t size() const { return to_ - from_; }
    bool empty() const { return from_ == to_; }
    void clear() { from_ = to_ = 0; }
    // Room for at least `count` more bytes at the end; grown(n) counts the
    // n bytes written there.
    unsigned char* room(std::size_t count);
    void grown(std::size_t count) { to_ += count; }
    void consume(std::size_t count);

  private:
    std::vector<unsigned char> bytes_;
    std::size_t from_ = 0, to_ = 0;
  };

  std::string serverName_;
  int socket_ = -1;
  int listenSocket_ = -1;
  Held held_;
  std::uint32_t appcId_ = 0;  // the APPC conversation, 0 when none
  bool appcTurnPending_ = false;  // the partner still has the turn
};
