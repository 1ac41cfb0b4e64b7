#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/hostcommands.h"
#include "comm/recordlink/link/hostserver.h"
#include "comm/recordlink/link/signonclient.h"
#include "comm/recordlink/recordlink.h"
#include "comm/recordlink/tests/itemtest.h"
#include "comm/recordlink/link/convtable.h"
#include "standins/host/centralserver.h"
#include "standins/host/signonserver.h"
#include "platform/win/registry.h"

#include <filesystem>

#include <cstring>

using namespace rltest;

namespace {

class HostServerItems : public LogFixture {};

// Each parameter's length counts its own 4 length bytes and 2 code point bytes, so the 8-byte seed
// makes 14 (0E). The parts add up to 20 + 10 + 8 + 14 = 52 (34).
TEST_F(HostServerItems, SignonAttributesRequestGoldenBytes) {
  const unsigned char seed[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  SignonAttributesRequest request(seed);
  EXPECT_EQ(hex(composed(request)),
            "00 00 00 34 00 00 E0 09 00 00 00 00 00 00 00 01 00 12 70 03 "
            "00 00 00 0A 11 01 00 00 00 01 "
            "00 00 00 08 11 02 00 00 "
            "00 00 00 0E 11 03 01 02 03 04 05 06 07 08");
}

TEST_F(HostServerItems, SignonInfoAndChangeRequestsKeepZeroBytes) {
  const std::string user = unhex("E4 E2 C5 D9 C1");  // USERA, padded by the request
  // The length 8 is given explicitly because the bytes start with a zero; built from the literal
  // alone, the string would be empty.
  SignonInfoRequest info(user, std::string("\x00\x01\x00\x02\x00\x03\x00\x04", 8));
  const std::string wire = composed(info);
  // 20 header bytes, one byte 01, 16 for the user padded to 10 characters with EBCDIC blanks, and
  // 14 for the password substitute. The change request adds two more parameters of 14, hence 51 +
  // 28 = 79, with 110C at 51 and 110D at 65.
  EXPECT_EQ(wire.size(), 51u);
  EXPECT_EQ(hex(wire.substr(16)), "00 01 70 04 01 00 00 00 10 11 04 E4 E2 C5 D9 C1 40 40 40 40 40 "
                                  "00 00 00 0E 11 05 00 01 00 02 00 03 00 04");
  ChangePasswordRequest change(user, std::string(8, 'a'), std::string(8, 'b'), std::string(8, 'c'));
  const std::string changeWire = composed(change);
  EXPECT_EQ(changeWire.size(), 79u);
  EXPECT_EQ(hex(changeWire.substr(16, 4)), "00 01 70 05");
  EXPECT_EQ(hex(changeWire.substr(51, 6)), "00 00 00 0E 11 0C");
  EXPECT_EQ(hex(changeWire.substr(65, 6)), "00 00 00 0E 11 0D");
}

// A request without content is the 20-byte header and nothing else. The seed exchange puts its 8
// bytes directly behind the header, without a length or code point, and so takes 28 (1C).
TEST_F(HostServerItems, HeaderOnlyAndSeedExchange) {
  HeaderOnlyRequest end(kSignonServerId, kSignonEndId);
  EXPECT_EQ(hex(composed(end)), "00 00 00 14 00 00 E0 09 00 00 00 00 00 00 00 01 00 00 70 06");
  const unsigned char seed[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  SeedExchangeRequest exchange(seed, 0xE008);
  EXPECT_EQ(hex(composed(exchange)), "00 00 00 1C 00 00 E0 08 00 00 00 00 00 00 00 01 00 08 70 01 09 09 09 09 09 09 09 09");
}

TEST_F(HostServerItems, AttributesReplyFindsTheSeed) {
  struct Case {
    const char* name;
    std::string wire;
    const char* seed;
  };
  const std::string header = unhex("00 00 00 00 00 00 E0 09 00 00 00 00 00 00 00 01 00 00 F0 03");
  // Fills in the total length once the body is known. Only the lowest byte is set, so a record
  // must stay below 256 bytes.
  auto sized = [&](std::string body) {
    std::string out = header + body;
    out[3] = static_cast<char>(out.size());
    return out;
  };
  // With code point 1103 at offset 28 the seed is at 30. With another one there, here 1199, it is
  // read at 48: 20 + 18 + 10 zero bytes. A non-zero return code at 20 leaves the seed zero,
  // although the record carries one.
  const Case cases[] = {
      {"seed first", sized(unhex("00 00 00 00 00 00 00 0E 11 03 11 22 33 44 55 66 77 88")), "11 22 33 44 55 66 77 88"},
      {"seed later", sized(unhex("00 00 00 00 00 00 00 0E 11 99 00 00 00 00 00 00 00 00") + std::string(10, '\0') +
                           unhex("A1 A2 A3 A4 A5 A6 A7 A8")),
       "A1 A2 A3 A4 A5 A6 A7 A8"},
      {"refused", sized(unhex("00 02 00 01 00 00 00 0E 11 03 11 22 33 44 55 66 77 88")), "00 00 00 00 00 00 00 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignonAttributesReply reply;
    U4 offset = 0;
    reply.decompose(DsInput(c.wire), offset);
    EXPECT_EQ(offset, c.wire.size());
    EXPECT_EQ(hex(std::string(reinterpret_cast<const char*>(reply.serverSeed()), 8)), c.seed);
  }
  // A reply shorter than the offsets it needs is refused, not read past.
  SignonAttributesReply shortReply;
  // This record ends at 26, before the code point at 28 that decides where the seed lies.
  const std::string cut = sized(unhex("00 00 00 00 00 00"));
  U4 offset = 0;
  EXPECT_NE(testsupport::errorOf<HvncCommException>([&] { shortReply.decompose(DsInput(cut), offset); }),
            "(no error)");
}

TEST_F(HostServerItems, EachReplyAnswersItsOwnReturnCode) {
  // Primary 0x0002 and secondary 0x0001 at 20, a 32-bit 0x00010203 at 28.
  std::string wire = unhex("00 00 00 24 00 00 E0 00 00 00 00 00 00 00 00 01 00 00 F3 01 "
                           "00 02 00 01 00 00 00 00 00 01 02 03 00 00 00 00");
  SignonInfoReply signon;
  CentralAttributesReply central;
  // The replies are held by reference to their base class, so the loop shows that returnCode() is
  // answered by the class of the reply while the secondary code is read from the same place for
  // both.
  const struct {
    const char* name;
    HostServerReply& reply;
    U4 code;
  } cases[] = {{"sign-on: the primary code", signon, 2}, {"central: the word at 28", central, 0x00010203}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    U4 offset = 0;
    c.reply.decompose(DsInput(wire), offset);
    EXPECT_EQ(c.reply.returnCode(), c.code);
    EXPECT_EQ(c.reply.secondaryCode(), 1u);
  }
}

class Signon : public LogFixture {
protected:
  // Uses host_ to set port_, which works because members are initialized in the order of their
  // declaration. host_ must stay declared before port_.
  Signon() : port_("OSTRIN_SIGNON_PORT", std::to_string(host_.port())) {}
  // The users and passwords the simulated host accepts. They are written in mixed case on purpose,
  // as the tests sign on in either case.
  hostsim::SignonServer host_{{{"usera", "secret"}, {"LONGUSER10", "PASSWORD10"}}};
  testsupport::ScopedEnv port_;
  testsupport::ScopedEnv wait_{"OSTRIN_TCP_WAIT", "5"};
};

TEST_F(Signon, VerifyAcceptsTheRightPasswordAndRefusesOthers) {
  struct Case {
    const char* user;
    const char* password;
    U4 primary, secondary;
  };
  // verify() returns 0 in each of these cases, also for a wrong password or an unknown user, so a
  // caller must read the primary code to know whether the sign-on was accepted. The 11-character
  // name signs on as LONGUSER10 because only its first 10 characters are sent.
  const Case cases[] = {
      {"usera", "secret", 0, 0},
      {"USERA", "SECRET", 0, 0},
      {"usera", "wrong", hostsim::SignonServer::kWrongPassword, hostsim::SignonServer::kWrongPasswordDetail},
      {"nobody", "secret", hostsim::SignonServer::kUnknownUser, hostsim::SignonServer::kUnknownUserDetail},
      {"longuser10", "password10", 0, 0},
      {"longuser10x", "password10", 0, 0},  // cut to 10 characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.user) + "/" + c.password);
    SignonClient client("127.0.0.1", c.user, c.password);
    EXPECT_EQ(client.verify(), 0);
    EXPECT_EQ(client.primaryCode(), c.primary);
    EXPECT_EQ(client.secondaryCode(), c.secondary);
  }
  // The refused attempts reached the host too: six cases, six sign-ons, and no second try after a
  // refusal.
  EXPECT_EQ(host_.signons(), 6);
}

TEST_F(Signon, ChangePasswordThenSignOnWithTheNewOne) {
  // A change with the wrong old password is refused by the host and leaves its password as it was.
  // The host then gives the password in upper case, as it does the new one further down, and the
  // last client may type it in lower case.
  SignonClient wrong("127.0.0.1", "USERA", "NOTIT");
  wrong.changePassword("NEWPW");
  EXPECT_EQ(wrong.primaryCode(), hostsim::SignonServer::kWrongPassword);
  EXPECT_EQ(host_.password("usera"), "SECRET");

  SignonClient change("127.0.0.1", "USERA", "SECRET");
  EXPECT_EQ(change.changePassword("NEWPW"), 0);
  EXPECT_EQ(change.primaryCode(), 0u);
  EXPECT_EQ(host_.password("usera"), "NEWPW");
  SignonClient check("127.0.0.1", "usera", "newpw");
  check.verify();
  EXPECT_EQ(check.primaryCode(), 0u);
}

TEST_F(Signon, AnUnreachableServerGivesTheTransportCode) {
  // Takes the place of the fixture's port for this test, so the client tries port 1 on the local
  // machine, where the test expects no server.
  testsupport::ScopedEnv nowhere("OSTRIN_SIGNON_PORT", "1");
  SignonClient client("127.0.0.1", "USERA", "SECRET");
  client.verify();
  // The primary code says that the failure came from the connection and not from the host, which
  // was never asked. The secondary code then holds the transport's error number instead of a host
  // detail.
  EXPECT_EQ(client.primaryCode(), SignonClient::kTransportFailure);
  EXPECT_EQ(client.secondaryCode(), 1051u);
  EXPECT_NE(DdmGlobal::errorLog().lastErrorText().find("127.0.0.1"), std::string::npos);
  // The filling shows how far the function writes. With size 4 exactly four characters are stored
  // and no terminating zero follows, as the remaining #### proves.
  char buffer[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
  int size = 4, length = 0;
  EXPECT_EQ(HVNC_Get_Last_Error_Text(buffer, &size, &length), 0);
  // The length reported is that of the whole text, not of the part copied, so a caller can see
  // that 4 bytes were too few and ask again with a larger buffer.
  EXPECT_EQ(length, static_cast<int>(DdmGlobal::errorLog().lastErrorText().size()));
  EXPECT_EQ(std::string(buffer, 8), DdmGlobal::errorLog().lastErrorText().substr(0, 4) + "####");
  // A size of 0 is no error: the call returns 0 and leaves the buffer untouched.
  size = 0;
  buffer[0] = '#';
  EXPECT_EQ(HVNC_Get_Last_Error_Text(buffer, &size, &length), 0);
  EXPECT_EQ(buffer[0], '#');
  EXPECT_NE(logText().find("does not accept a connection"), std::string::npos);
}

}  // namespace

namespace {

class JobServerRecords : public LogFixture {};

// The field at 16 counts what follows the header: 2 + 16 + 14 = 32 (20), and with the header 52
// (34). The user is padded to 10 characters here as well.
TEST_F(JobServerRecords, StartServerRequestGoldenBytes) {
  StartServerRequest request(unhex("E4 E2 C5 D9 C1"), std::string("\x01\x00\x02\x00\x03\x00\x04\x00", 8),
                             kRemoteCommandServerId);
  EXPECT_EQ(hex(composed(request)),
            "00 00 00 34 00 00 E0 08 00 00 00 00 00 00 00 01 00 20 70 02 01 01 "
            "00 00 00 10 11 04 E4 E2 C5 D9 C1 40 40 40 40 40 "
            "00 00 00 0E 11 05 01 00 02 00 03 00 04 00");
}

TEST_F(JobServerRecords, StartServerStatuses) {
  struct Case {
    U2 high, low;
    StartServerReply::Status status;
  };
  // A high code of 0 means signed on, even with a low code of 5. Under high code 3 the low code
  // decides, 13 for an expired password and 11 for a refusal, and a high code outside these, such
  // as 4, is another failure.
  const Case cases[] = {{0, 5, StartServerReply::kSignedOn},
                        {3, 13, StartServerReply::kPasswordExpired},
                        {3, 11, StartServerReply::kRefused},
                        {2, 1, StartServerReply::kRefused},
                        {4, 0, StartServerReply::kOtherFailure}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.high) + "/" + std::to_string(c.low));
    // A template of 24 bytes whose last four, the high and low codes at 20 and 22, are replaced
    // for each case.
    std::string wire = unhex("00 00 00 18 00 00 E0 08 00 00 00 00 00 00 00 01 00 00 F0 02 00 00 00 00");
    wire[20] = static_cast<char>(c.high >> 8);
    wire[21] = static_cast<char>(c.high);
    wire[22] = static_cast<char>(c.low >> 8);
    wire[23] = static_cast<char>(c.low);
    StartServerReply reply;
    U4 offset = 0;
    reply.decompose(DsInput(wire), offset);
    EXPECT_EQ(reply.status(), c.status);
  }
}

// 04 E4 is 1252, the Windows code page. The command server gets it right behind the header at 22,
// the central server at 26, so the two requests cannot share one layout.
TEST_F(JobServerRecords, AttributeExchangesCarryTheWorkstationPage) {
  CommandExchangeAttributesRequest command;
  EXPECT_EQ(hex(composed(command)),
            "00 00 00 22 00 00 E0 08 00 00 00 00 00 00 00 01 00 0E 10 01 00 00 04 E4 F2 F9 F2 F4 00 00 00 01 00 00");
  CentralAttributesRequest central;
  EXPECT_EQ(hex(composed(central)),
            "00 00 00 26 00 00 E0 00 00 00 00 00 00 00 00 01 00 12 13 01 00 00 00 00 00 00 04 E4 00 00 00 01 00 00 00 00 00 00");

  const std::string reply = unhex("00 00 00 24 00 00 E0 08 00 00 00 00 00 00 00 01 00 00 F0 01 "
                                  "00 00 00 00 01 F4 00 00 00 00 00 05 01 00 00 00");
  CommandExchangeAttributesReply attributes;
  U4 offset = 0;
  attributes.decompose(DsInput(reply), offset);
  // 01 F4 at offset 24 is 500, and the bytes 00 05 01 00 from 30 on, high byte first, give
  // 0x50100.
  EXPECT_EQ(attributes.hostCcsid(), 500u);
  EXPECT_EQ(attributes.hostVersion(), 0x50100u);
}

TEST_F(JobServerRecords, JobInformationRequestAndReply) {
  JobInfoRequest request(37);
  const std::string wire = composed(request);
  // 157 is the header's 20 plus 137 (89), the count at 16. The program name stands at 20 in 10
  // characters, and the 00 05 at 41 is the number of parameters, which follow from 43 on. The
  // first of them announces 372 (174) bytes of usage 2, the value for output.
  ASSERT_EQ(wire.size(), 157u);
  EXPECT_EQ(hex(wire.substr(16, 4)), "00 89 10 03");
  EXPECT_EQ(hex(wire.substr(20, 10)), "D8 E4 E2 D9 D1 D6 C2 C9 40 40");  // QUSRJOBI
  EXPECT_EQ(hex(wire.substr(40, 3)), "00 00 05");
  EXPECT_EQ(hex(wire.substr(43, 12)), "00 00 00 0C 11 03 00 00 01 74 00 02");
  EXPECT_EQ(hex(wire.substr(83, 8)), "D1 D6 C2 C9 F0 F4 F0 F0");  // JOBI0400
  EXPECT_EQ(hex(wire.substr(103, 2)), "5C 40");                    // "*" and blanks

  std::string reply = unhex("00 00 01 54 00 00 E0 08 00 00 00 00 00 00 00 01 00 00 F0 03 00 00 00 00");
  // Fills the reply with zeros to 340 (154) bytes, the length its header already announces. The
  // job's CCSID is in the last two bytes, 338 and 339, so a shorter reply would not reach it.
  reply.resize(340, '\0');
  reply[338] = 0x01;
  reply[339] = static_cast<char>(0xF4);
  JobInfoReply info;
  U4 offset = 0;
  info.decompose(DsInput(reply), offset);
  EXPECT_EQ(info.returnCode(), 0);
  EXPECT_EQ(info.jobCcsid(), 500u);

  // A clone is the record again: a request composes the same bytes, a reply
  // keeps what it read.
  const unsigned char seed[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  StartServerRequest start("USER", "SUBSTITU", kRemoteCommandServerId);
  CommandExchangeAttributesRequest exchange;
  HeaderOnlyRequest end(kSignonServerId, kSignonEndId);
  SignonAttributesRequest attributes(seed);
  SignonInfoRequest signon("USER", "SUBSTITU");
  ChangePasswordRequest change("USER", "OLDSUBST", "OLD", "NEW");
  SeedExchangeRequest seedExchange(seed, kRemoteCommandServerId);
  CentralAttributesRequest central;
  // Goes through base class pointers, so one loop can clone nine different classes. The composed
  // bytes are compared, because a class that lost a field in its clone would still have the right
  // type.
  for (DsItem* item : std::initializer_list<DsItem*>{&request, &start, &exchange, &end, &attributes, &signon, &change,
                                                      &seedExchange, &central}) {
    const std::unique_ptr<DsItem> copy(item->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(hex(composed(*copy)), hex(composed(*item)));
  }
  // This reply has read something, so its clone is checked by the value kept, 500, and not by
  // class alone.
  const std::unique_ptr<DsItem> infoCopy(info.clone());
  ASSERT_NE(dynamic_cast<JobInfoReply*>(infoCopy.get()), nullptr);
  EXPECT_EQ(dynamic_cast<JobInfoReply&>(*infoCopy).jobCcsid(), 500u);
  StartServerReply started;
  CommandExchangeAttributesReply exchanged;
  SignonAttributesReply attributesReply;
  SignonInfoReply signedOn;
  // These replies have not read a record, so only the exact class of the clone is compared. A
  // clone() inherited from a base class would show here as the wrong type.
  for (DsItem* item : std::initializer_list<DsItem*>{&started, &exchanged, &attributesReply, &signedOn}) {
    const std::unique_ptr<DsItem> copy(item->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(typeid(*copy), typeid(*item));
  }
}

}  // namespace

namespace {

class CommandRecords : public LogFixture {
protected:
  // Reads a number of the caller's buffer in the machine's byte order; the copy avoids an access
  // at an address that may not be aligned.
  static U2 word(const unsigned char* buffer, std::size_t offset) {
    U2 v;
    std::memcpy(&v, buffer + offset, 2);
    return v;
  }
  // A host message of the reply layout: length, id, type, severity, names, data, text.
  static std::string hostMessage(const char* id, U2 severity, const std::string& text) {
    // Starts from 41 EBCDIC blanks and overwrites the fields, so the 20 bytes of names at 17 stay
    // blank. The id must be hex text for exactly 7 bytes, otherwise the fields set after it would
    // shift. With the 2-byte text "HI" the message is 43 bytes long.
    std::string m(41, '\x40');
    const U4 length = 41 + static_cast<U4>(text.size());
    m[0] = m[1] = 0;
    m[2] = static_cast<char>(length >> 8);
    m[3] = static_cast<char>(length);
    m.replace(6, 7, unhex(id));
    m.replace(13, 2, unhex("F0 F1"));
    m[15] = static_cast<char>(severity >> 8);
    m[16] = static_cast<char>(severity);
    m[37] = m[38] = 0;
    m[39] = static_cast<char>(text.size() >> 8);
    m[40] = static_cast<char>(text.size());
    return m + text;
  }
  // The count at 22 is given by the caller and not taken from the body, so a test can choose it
  // freely. The length is filled in last, when the size is known: 24 bytes without a body.
  static std::string replyOf(U2 replyId, U2 count, const std::string& body) {
    std::string r = unhex("00 00 00 00 00 00 E0 08 00 00 00 00 00 00 00 01 00 00") +
                    std::string{static_cast<char>(replyId >> 8), static_cast<char>(replyId)} + unhex("00 00") +
                    std::string{static_cast<char>(count >> 8), static_cast<char>(count)} + body;
    r[2] = static_cast<char>(r.size() >> 8);
    r[3] = static_cast<char>(r.size());
    return r;
  }
};

TEST_F(CommandRecords, RunCommandAndCallProgramRequests) {
  RunCommandRequest command(unhex("C4 E2 D7 D1 D6 C2 40"));  // 7 characters
  const std::string wire = composed(command);
  // 20 header bytes, one byte 00, and a parameter of 4 + 2 + 7 = 13 (0D). The field at 16 has 1 +
  // 13 = 14 (0E).
  EXPECT_EQ(wire.size(), 34u);
  EXPECT_EQ(hex(wire.substr(16)), "00 0E 10 02 00 00 00 00 0D 11 01 C4 E2 D7 D1 D6 C2 40");

  unsigned char data[110];
  std::memset(data, 0x11, sizeof data);
  // The list starts with the size of the data area, 110, and the number of parameters, 2. Then
  // come three numbers for each: offset, length and usage. The first is output, 100 bytes at 0,
  // the second input, 10 bytes at 100.
  const U2 list[] = {110, 2, 0, 100, 2, 100, 10, 1};
  CallProgramRequest call(unhex("D7 C7 D4"), unhex("D3 C9 C2"), list, data);
  const std::string callWire = composed(call);
  ASSERT_EQ(callWire.size(), 77u);
  EXPECT_EQ(hex(callWire.substr(16, 4)), "00 39 10 03");
  EXPECT_EQ(hex(callWire.substr(20, 10)), "D7 C7 D4 40 40 40 40 40 40 40");
  EXPECT_EQ(hex(callWire.substr(41, 2)), "00 02");
  // An output parameter is announced with its length of 100 but sends no data, so it takes 12
  // bytes. The input one brings its 10 bytes and takes 22 (16). That gives 43 + 12 + 22 = 77 in
  // all.
  EXPECT_EQ(hex(callWire.substr(43, 12)), "00 00 00 0C 11 03 00 00 00 64 00 02");
  EXPECT_EQ(hex(callWire.substr(55, 12)), "00 00 00 16 11 03 00 00 00 0A 00 01");
}

TEST_F(CommandRecords, RepliesFillTheMessageBuffer) {
  unsigned char buffer[200] = {};
  const U2 capacity = sizeof buffer;
  std::memcpy(buffer, &capacity, 2);
  RunCommandReply none(buffer, 37);
  const std::string empty = replyOf(0x8002, 0, "");
  U4 offset = 0;
  none.decompose(DsInput(empty), offset);
  // Even a reply without messages writes the head: 6 bytes used, which is the head itself, and a
  // count of 0.
  EXPECT_EQ(word(buffer, 2), 6);
  EXPECT_EQ(word(buffer, 4), 0);

  // Goes on with the buffer the empty reply left behind, so its entries start right after the head
  // at 6. An entry is 13 bytes and the text, 15 here, and holds type, identifier and text from its
  // fifth byte on.
  RunCommandReply two(buffer, 37);
  const std::string wire = replyOf(0x8002, 2, hostMessage("C3 D7 C6 F0 F0 F0 F1", 0, unhex("C8 C9")) +
                                                  hostMessage("C3 D7 C6 F0 F0 F0 F2", 30, unhex("D5 D6")));
  offset = 0;
  two.decompose(DsInput(wire), offset);
  EXPECT_EQ(two.status(), kHostMessageStatus);
  EXPECT_EQ(word(buffer, 4), 2);
  EXPECT_EQ(word(buffer, 2), 6 + 15 + 15);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 10), 11), "01CPF0001HI");
  EXPECT_NE(logText().find("CPF0002 NO"), std::string::npos);

  // 20 bytes have room for the head and 14 more, one less than the 15 the first entry needs.
  // Nothing is stored, and the loss is only reported in the log.
  unsigned char small[20] = {};
  const U2 smallCapacity = sizeof small;
  std::memcpy(small, &smallCapacity, 2);
  RunCommandReply cut(small, 37);
  offset = 0;
  cut.decompose(DsInput(wire), offset);
  EXPECT_EQ(word(small, 4), 0);  // the head keeps what it held
  EXPECT_NE(logText().find("could not be stored"), std::string::npos);
}

TEST_F(CommandRecords, OutputParametersStayInsideTheCallersArea) {
  U2 list[8] = {8, 2, 0, 4, 2, 4, 4, 2};
  unsigned char data[8] = {};
  // Builds a returned parameter: a 12-byte head with the total length, the code point, the data
  // length and usage 2, then the data. Data lengths are written into one byte, so they must stay
  // below 256.
  auto parameter = [](const std::string& bytes) {
    const U4 length = 12 + static_cast<U4>(bytes.size());
    return std::string{0, 0, static_cast<char>(length >> 8), static_cast<char>(length)} + unhex("11 03 00 00 00") +
           static_cast<char>(bytes.size()) + unhex("00 02") + bytes;
  };
  CallProgramReply reply(list, data, nullptr, 37);
  const std::string wire = replyOf(0x8003, 2, parameter("ABCD") + parameter("EF"));
  U4 offset = 0;
  reply.decompose(DsInput(wire), offset);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 6), "ABCDEF");
  // The reply updates the caller's list: the size becomes the 4 + 2 = 6 bytes returned, and the
  // second parameter's length goes from 4 to 2. Its offset stays 4.
  EXPECT_EQ(list[0], 6);
  EXPECT_EQ(list[5], 4);
  EXPECT_EQ(list[6], 2);

  // Room for one parameter of 4 bytes. The first reply brings 8 bytes for it, the second brings
  // two parameters for a single slot; both must end in an exception, as there is no place in the
  // caller's area for them.
  U2 smallList[5] = {4, 1, 0, 4, 2};
  unsigned char smallData[4] = {};
  CallProgramReply tooMuch(smallList, smallData, nullptr, 37);
  const std::string big = replyOf(0x8003, 1, parameter("ABCDEFGH"));
  offset = 0;
  EXPECT_NE(testsupport::errorOf<HvncCommException>([&] { tooMuch.decompose(DsInput(big), offset); }), "(no error)");
  CallProgramReply tooMany(smallList, smallData, nullptr, 37);
  const std::string many = replyOf(0x8003, 2, parameter("A") + parameter("B"));
  offset = 0;
  EXPECT_NE(testsupport::errorOf<HvncCommException>([&] { tooMany.decompose(DsInput(many), offset); }), "(no error)");
}

}  // namespace

namespace {

TEST_F(Signon, SignonInfoIsKeptOnlyWhenTheHostTookIt) {
  // Writable arrays instead of literals, because the function changes the user name in place:
  // after a successful sign-on it is in upper case.
  char server[] = "127.0.0.1", user[] = "usera", good[] = "secret", bad[] = "wrong", none[] = "";
  EXPECT_EQ(PLENVO_Set_Signon_Info(server, user, none), 1);
  EXPECT_STREQ(user, "usera");  // refused before anything changed
  const int refused = PLENVO_Set_Signon_Info(server, user, bad);
  // A refusal is returned as one number, class times 100 plus the host's detail, so 3 and 11 give
  // 311.
  EXPECT_EQ(refused, 300 + hostsim::SignonServer::kWrongPasswordDetail);  // class 3, code 11
  char userId[11] = "x";
  // The refused sign-on was not kept. The lookup fails with -1 and empties the caller's user name,
  // so an old value is not mistaken for an answer.
  EXPECT_EQ(HVNC_GetUsrId("127.0.0.1", userId), -1);
  EXPECT_STREQ(userId, "");
  char unknownUid[11] = "x", keptPwd[257] = "kept";
  EXPECT_EQ(HVNC_GetUidPwd("127.0.0.1", unknownUid, keptPwd), -1);
  EXPECT_STREQ(unknownUid, "");
  EXPECT_STREQ(keptPwd, "kept");  // no entry: the caller's password stays
  ASSERT_EQ(PLENVO_Set_Signon_Info(server, user, good), 0);
  EXPECT_STREQ(user, "USERA");
  ASSERT_EQ(HVNC_GetUsrId("127.0.0.1", userId), 0);
  EXPECT_STREQ(userId, "USERA");
  // A password change keeps the password already kept.
  char oldPassword[] = "secret", newPassword[] = "renewed";
  EXPECT_EQ(PLENVO_Change_Password(server, user, oldPassword, newPassword), 0);
  EXPECT_EQ(host_.password("usera"), "RENEWED");
  // Room for 10 characters of user name or 256 of password, each with its terminating zero.
  char uid[11], pwd[257];
  ASSERT_EQ(HVNC_GetUidPwd("127.0.0.1", uid, pwd), 0);
  EXPECT_STREQ(pwd, "SECRET");
}

}  // namespace

namespace {

TEST_F(Signon, ConversionTableComesFromTheCentralServer) {
  // 21 is the answer when no sign-on is there to use; it comes before any server is asked, as no
  // central server is running yet.
  EXPECT_EQ(HVNC_Get_ConvTable(37, 850), 21);  // nobody signed on yet
  EXPECT_NE(logText().find("Conversion table cannot be downloaded"), std::string::npos);
  // Each number is filled up to four digits, so 37 becomes 0037, and a longer one such as 13488 is
  // written whole.
  EXPECT_EQ(conversionTableName(37, 850), "00370850.tbl");
  EXPECT_EQ(conversionTableName(1140, 13488), "114013488.tbl");

  hostsim::CentralServer central(std::map<std::string, std::string>{{"usera", "secret"}});
  testsupport::ScopedEnv port("OSTRIN_CENTRAL_PORT", std::to_string(central.port()));
  auto key = plat::RegKey::create(plat::RegRoot::LocalMachine, "SOFTWARE\\Vantrel\\Brightloom for RPG Applications\\Run-Time");
  // The two blanks at the end of the path must be dropped when the value is read, since the table
  // is expected below the folder without them.
  key.setValue("Data", (dirs_.path() / "runtime").string() + "  ");
  std::filesystem::create_directories(dirs_.path() / "runtime" / "TSNTBL");
  // The program's values become the current sign-on (an earlier current
  // one of the location would be handed out again first).
  std::string user, password;
  // The order matters: the new values are stored first, then the current user and password are
  // cleared, and only then does RequestUidPwd pick the stored ones and make them current.
  auto signOnWith = [&](const char* value) {
    HVNC_Set_UserID_and_Password("127.0.0.1", "usera", value);
    DdmGlobal::securMgr().setCurrUid("");
    DdmGlobal::securMgr().setCurrPwd("127.0.0.1", "");
    return DdmGlobal::securMgr().RequestUidPwd("127.0.0.1", user, password);
  };
  ASSERT_TRUE(signOnWith("secret"));
  ASSERT_EQ(HVNC_Get_ConvTable(37, 850), 0);
  const std::string table = testsupport::readFile(dirs_.path() / "runtime" / "TSNTBL" / "00370850.tbl");
  // 6 bytes of head and one byte for each of the 256 source characters, so the entry for character
  // c is at 6 + c; for C1 that is 199.
  ASSERT_EQ(table.size(), 262u);
  EXPECT_EQ(table.substr(0, 6), std::string("\x06\x01\x00\x00\x04\x00", 6));  // 262 and the code point, low byte first
  EXPECT_EQ(table[6 + 0xC1], 'A');  // EBCDIC A is A in the PC code page
  // A refused password ends without a file.
  ASSERT_TRUE(signOnWith("wrong"));
  // Asks for another target page than before, so the check that no file exists cannot be met by
  // the table already downloaded.
  EXPECT_EQ(HVNC_Get_ConvTable(37, 500), 3);
  EXPECT_FALSE(std::filesystem::exists(dirs_.path() / "runtime" / "TSNTBL" / "00370500.tbl"));
  // A central server that takes no connection: the transport text names the host.
  ASSERT_TRUE(signOnWith("secret"));
  testsupport::ScopedEnv nowhere("OSTRIN_CENTRAL_PORT", "1");
  // The table for 37 and 850 is already in the folder from the first download, yet the call fails:
  // the server is asked each time, and an existing file does not stand in for it.
  EXPECT_EQ(HVNC_Get_ConvTable(37, 850), 3);
  EXPECT_NE(DdmGlobal::errorLog().lastErrorText().find("127.0.0.1"), std::string::npos);
  EXPECT_NE(DdmGlobal::errorLog().lastErrorText().find("does not accept a connection"), std::string::npos);
}

}  // namespace
