// The host's DDM program over APPC, for the tests: started by the APPC
// support for a conversation to "KAPCDDMW", it takes the conversation's user
// ID and password, signs them on at the stand-in host's DDM server on the
// loopback address ($OSTRIN_DDM_PORT) as a host checks conversation
// security, and then carries the DDM data stream both ways: what the
// workstation sends until it gives the turn goes to the server, and the
// server's whole reply (chained envelopes and continuation segments) comes
// back with the turn. A refused user ID or password ends the conversation
// abnormally before any reply. Beside it: the host's remote-command program
// and a partner for the conversation's own tests.
#include "platform/codepage/codepage.h"
#include "platform/cpic/cpic.h"
#include "platform/cpic/standin.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <fstream>
#include <vector>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr int kWaitMs = 10000;

bool writeAll(int fd, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool readExactly(int fd, std::string& out, std::size_t count) {
  const std::size_t start = out.size();
  out.resize(start + count);
  for (std::size_t done = 0; done < count;) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, kWaitMs) <= 0) return false;
    const ssize_t n = ::read(fd, out.data() + start + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::size_t number(const std::string& s, std::size_t at) {
  return static_cast<std::size_t>(static_cast<unsigned char>(s[at]) << 8 | static_cast<unsigned char>(s[at + 1]));
}

std::string twoBytes(std::size_t n) { return {static_cast<char>((n >> 8) & 0xFF), static_cast<char>(n & 0xFF)}; }

std::string item(std::uint16_t codePoint, const std::string& data) {
  return twoBytes(data.size() + 4) + twoBytes(codePoint) + data;
}

std::string request(std::uint16_t correlation, const std::string& command) {
  return twoBytes(command.size() + 6) + "\xD0\x01" + twoBytes(correlation) + command;
}

// One envelope from the server, with the continuation segments that follow
// it; empty when the server ended or sent something else.
std::string readEnvelope(int fd, bool& chained) {
  std::string envelope;
  if (!readExactly(fd, envelope, 6)) return {};
  const std::size_t length = number(envelope, 0);
  if ((length & 0x7FFF) < 6 || !readExactly(fd, envelope, (length & 0x7FFF) - 6)) return {};
  chained = (static_cast<unsigned char>(envelope[3]) & 0x40) != 0;
  for (bool more = (length & 0x8000) != 0; more;) {
    const std::size_t at = envelope.size();
    if (!readExactly(fd, envelope, 2)) return {};
    const std::size_t segment = number(envelope, at);
    if ((segment & 0x7FFF) < 2 || !readExactly(fd, envelope, (segment & 0x7FFF) - 2)) return {};
    more = (segment & 0x8000) != 0;
  }
  return envelope;
}

// Signs the user on at the server with the plain mechanism; true when the
// security check answered 0.
bool signOn(int fd, const cpic::ConversationSecurity& security) {
  const std::string mechanism = item(0x11A2, std::string("\x00\x03", 2));
  const std::string user = codepage::toHost(security.user, 37);
  const std::string password = codepage::toHost(security.password, 37);
  if (!writeAll(fd, request(1, item(0x106D, mechanism)))) return false;
  bool chained = false;
  if (readEnvelope(fd, chained).empty()) return false;
  if (!writeAll(fd, request(2, item(0x106E, mechanism + item(0x11A0, user) + item(0x11A1, password))))) return false;
  const std::string reply = readEnvelope(fd, chained);
  // The check reply: its security check code is the last item's byte.
  return reply.size() >= 6 + 4 + 5 && number(reply, reply.size() - 3) == 0x11A4 && reply.back() == 0;
}

int connectServer() {
  const char* port = std::getenv("OSTRIN_DDM_PORT");
  const long number = port ? std::strtol(port, nullptr, 10) : 0;
  if (number <= 0 || number > 65535) return -1;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(number));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}

void abend(const unsigned char* cid) {
  CM_RETURN_CODE rc;
  const CM_INT32 type = CM_DEALLOCATE_ABEND;
  CMSDT(cid, &type, &rc);
  CMDEAL(cid, &rc);
}

}  // namespace

extern "C" int DDMWMAIN(int, char**) {
  unsigned char cid[CM_CID_SIZE];
  CM_RETURN_CODE rc;
  CMACCP(cid, &rc);
  if (rc != CM_OK) return 1;
  cpic::setWaitLimit(cid, std::chrono::milliseconds(kWaitMs));
  const auto security = cpic::conversationSecurity(cid);
  const int server = connectServer();
  if (!security || server < 0 || !signOn(server, *security)) {
    abend(cid);
    if (server >= 0) ::close(server);
    return 2;
  }
  std::string buffer(CM_MAX_DATA_LENGTH, '\0');
  for (;;) {
    // The workstation's requests, up to its turn.
    for (CM_INT32 status = CM_NO_STATUS_RECEIVED; status != CM_SEND_RECEIVED;) {
      const CM_INT32 requested = CM_MAX_DATA_LENGTH;
      CM_INT32 data = 0, length = 0, rts = 0;
      CMRCV(cid, reinterpret_cast<unsigned char*>(buffer.data()), &requested, &data, &length, &status, &rts, &rc);
      if (rc != CM_OK || !writeAll(server, buffer.substr(0, static_cast<std::size_t>(length)))) {
        ::close(server);
        if (rc == CM_OK) abend(cid);
        return rc == CM_DEALLOCATED_NORMAL ? 0 : 3;
      }
    }
    // The server's reply, each envelope as one record, the turn with the last.
    for (bool chained = true; chained;) {
      const std::string envelope = readEnvelope(server, chained);
      if (envelope.empty()) {
        ::close(server);
        abend(cid);
        return 4;
      }
      const CM_INT32 type = chained ? CM_BUFFER_DATA : CM_SEND_AND_PREP_TO_RECEIVE;
      CMSST(cid, &type, &rc);
      // An envelope with its segments may be longer than one Send_Data.
      if (rc == CM_OK) rc = cpic::sendRecord(cid, envelope);
      if (rc != CM_OK) {
        ::close(server);
        return 5;
      }
    }
  }
}

// A partner for the conversation's own tests: after each turn of the
// workstation it answers with one record of the 4-byte length form, as long
// as the number in the request's first 4 bytes (big-endian), filled with the
// request's fifth byte.
extern "C" int LONGMAIN(int, char**) {
  unsigned char cid[CM_CID_SIZE];
  CM_RETURN_CODE rc;
  CMACCP(cid, &rc);
  if (rc != CM_OK) return 1;
  cpic::setWaitLimit(cid, std::chrono::milliseconds(kWaitMs));
  std::string buffer(CM_MAX_DATA_LENGTH, '\0');
  for (;;) {
    std::string request;
    for (CM_INT32 status = CM_NO_STATUS_RECEIVED; status != CM_SEND_RECEIVED;) {
      const CM_INT32 requested = CM_MAX_DATA_LENGTH;
      CM_INT32 data = 0, length = 0, rts = 0;
      CMRCV(cid, reinterpret_cast<unsigned char*>(buffer.data()), &requested, &data, &length, &status, &rts, &rc);
      if (rc != CM_OK) return rc == CM_DEALLOCATED_NORMAL ? 0 : 3;
      request.append(buffer, 0, static_cast<std::size_t>(length));
    }
    if (request.size() < 5) return 4;
    const std::size_t size = number(request, 0) << 16 | number(request, 2);
    if (size < 4 || size > 1000000) return 4;
    std::string reply(size, request[4]);
    for (int i = 0; i < 4; ++i) reply[static_cast<std::size_t>(i)] = request[static_cast<std::size_t>(i)];
    const CM_INT32 type = CM_SEND_AND_PREP_TO_RECEIVE;
    CMSST(cid, &type, &rc);
    if (rc == CM_OK) rc = cpic::sendRecord(cid, reply);
    if (rc != CM_OK) return 5;
  }
}

namespace {

std::string fourBytes(std::uint32_t n) { return twoBytes(n >> 16) + twoBytes(n & 0xFFFF); }

// A reply: envelope [outer reply [one inner reply per parameter]].
std::string rocReply(std::size_t correlation, const std::vector<std::string>& parameters) {
  std::string inner;
  for (const std::string& p : parameters) inner += twoBytes(p.size() + 6) + twoBytes(0x0005) + twoBytes(correlation) + p;
  const std::string outer = twoBytes(inner.size() + 6) + twoBytes(0x0003) + twoBytes(correlation) + inner;
  return twoBytes(outer.size() + 4) + twoBytes(0x0001) + outer;
}

// The text parameters (code point, data) of a request body from `at`.
std::vector<std::pair<std::size_t, std::string>> rocParameters(const std::string& r, std::size_t at) {
  std::vector<std::pair<std::size_t, std::string>> out;
  while (at + 4 <= r.size()) {
    const std::size_t cp = number(r, at), n = number(r, at + 2);
    if (at + 4 + n > r.size()) break;
    out.emplace_back(cp, r.substr(at + 4, n));
    at += 4 + n;
  }
  return out;
}

}  // namespace

// The host's remote-command program over APPC, for the tests. Arguments: the
// user ID and password it accepts (any other ends the conversation
// abnormally) and the job CCSID it tells. Commands are taken from CCSID 37
// and written, one a line, to the file $ROCW_LOG; a command that starts with
// "FAIL" ends with result 5. A program call ("CALL name" in the same file)
// answers its data reversed; the job information program QSYS/QUSRJOBI
// answers the job CCSID at offset 372 and logs the job it was asked about
// ("JOB" and the 26 characters of the qualified job name).
extern "C" int ROCWMAIN(int argc, char** argv) {
  if (argc < 4) return 1;
  unsigned char cid[CM_CID_SIZE];
  CM_RETURN_CODE rc;
  CMACCP(cid, &rc);
  if (rc != CM_OK) return 1;
  cpic::setWaitLimit(cid, std::chrono::milliseconds(kWaitMs));
  const auto security = cpic::conversationSecurity(cid);
  std::string user = argv[1], password = argv[2];
  for (std::string* s : {&user, &password})
    for (char& c : *s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!security || security->user != user || security->password != password) {
    abend(cid);
    return 2;
  }
  const std::uint32_t ccsid = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
  std::string buffer(CM_MAX_DATA_LENGTH, '\0');
  for (;;) {
    std::string r;
    for (CM_INT32 status = CM_NO_STATUS_RECEIVED; status != CM_SEND_RECEIVED;) {
      const CM_INT32 requested = CM_MAX_DATA_LENGTH;
      CM_INT32 data = 0, length = 0, rts = 0;
      CMRCV(cid, reinterpret_cast<unsigned char*>(buffer.data()), &requested, &data, &length, &status, &rts, &rc);
      if (rc != CM_OK) {
        // How the conversation ended, for tests of the client's end.
        if (const char* log = std::getenv("ROCW_LOG"))
          std::ofstream(log, std::ios::app) << (rc == CM_DEALLOCATED_NORMAL ? "(ended)" : "(lost)") << "\n";
        return rc == CM_DEALLOCATED_NORMAL ? 0 : 3;
      }
      r.append(buffer, 0, static_cast<std::size_t>(length));
    }
    // envelope (4), outer request (6), inner request (6), 00 0D, 40 02 00 00, kind (4), count (2)
    if (r.size() < 28 || number(r, 0) != r.size()) {
      abend(cid);
      return 4;
    }
    const std::size_t correlation = number(r, 8);
    const std::uint32_t kind = static_cast<std::uint32_t>(number(r, 22) << 16 | number(r, 24));
    const auto parameters = rocParameters(r, 28);
    std::string answer;
    if (kind == 0x400) {
      answer = rocReply(correlation, {twoBytes(0x400B) + twoBytes(0) + fourBytes(ccsid)});
    } else if (kind == 0x1301 && !parameters.empty()) {
      const std::string command = codepage::fromHost(parameters[0].second, 37);
      if (const char* log = std::getenv("ROCW_LOG")) std::ofstream(log, std::ios::app) << command << "\n";
      answer = command.rfind("FAIL", 0) == 0 ? rocReply(correlation, {twoBytes(0x4001) + fourBytes(5) + twoBytes(0)})
                                             : rocReply(correlation, {twoBytes(0x4000) + twoBytes(0)});
    } else if (kind == 0x1403 && parameters.size() >= 2) {
      const std::string program = codepage::fromHost(parameters[0].second, 37);
      if (const char* log = std::getenv("ROCW_LOG")) std::ofstream(log, std::ios::app) << "CALL " << program << "\n";
      std::string data(parameters[1].second.rbegin(), parameters[1].second.rend());
      // The job information: the CCSID of the job at offset 372.
      if (program == "QSYS/QUSRJOBI") {
        data = parameters[1].second;
        if (data.size() >= 376) data.replace(372, 4, fourBytes(ccsid));
        if (const char* log = std::getenv("ROCW_LOG"); log && data.size() >= 550)
          std::ofstream(log, std::ios::app) << "JOB " << codepage::fromHost(data.substr(524, 26), 37) << "\n";
      }
      answer = rocReply(correlation, {twoBytes(0x4000) + twoBytes(0), twoBytes(0x4008) + twoBytes(data.size()) + data});
    } else {
      abend(cid);
      return 4;
    }
    const CM_INT32 type = CM_SEND_AND_PREP_TO_RECEIVE;
    CMSST(cid, &type, &rc);
    if (rc == CM_OK) rc = cpic::sendRecord(cid, answer);
    if (rc != CM_OK) return 5;
  }
}
