/*
 * Runs host commands and program calls for a signed-on client and answers both in host wire
 * format. The session loop passes each request to the sign-on step, then hands command text to
 * runCommand or the raw request to callProgram, and wraps the returned body in a reply header.
 * Failed commands still get a reply, with the failure told by its messages, while a malformed
 * request ends the session without one. Sessions share the library list, the last command, the
 * last job asked about and the expired users, all under stateLock_; counters and settings that
 * change while serving are atomics.
 */
#include "standins/host/commandserver.h"

#include <cctype>

#include "standins/host/hostapis.h"
#include "standins/host/hostprograms.h"
#include "standins/host/userspaces.h"

#include "platform/codepage/codepage.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace hostsim {
namespace {

constexpr std::uint16_t kCommandServerId = 0xE008;
constexpr int kCommandCcsid = 500;
// Where the job information reply carries the job's CCSID.
constexpr std::size_t kJobCcsidOffset = 336;
// Counted from the start of the receiver, unlike the 336 above, which becomes 336 - 36 = 300
// there. A receiver of 304 bytes gets the CCSID at 300 only, one of 376 bytes at both places.
constexpr std::size_t kJobi0400CcsidOffset = 372;

// A reply: the header, then `body` (which begins with the return code).
std::string commandReply(std::uint16_t replyId, const std::string& body) { return hostReply(kCommandServerId, replyId, body); }

// A host message of a command reply: length, code point, ID, type,
// severity, then (at +37) the lengths of substitution data and text.
std::string hostMessage(const std::string& id, int severity, const std::string& text, int ccsid) {
  // The length is not known yet, so four zero bytes hold its place until the entry is complete.
  std::string entry = bigEndian(0, 4) + bigEndian(0x1102, 2) + codepage::toHost(id, ccsid) +
                      codepage::toHost("02", ccsid) + bigEndian(static_cast<std::uint32_t>(severity), 2);
  // A seven-character ID fills 4 + 2 + 7 + 2 + 2 = 17 bytes; the zeros up to 37 put the two length
  // fields where the client looks for them.
  entry.resize(37, '\0');
  const std::string hostText = codepage::toHost(text, ccsid);
  // Substitution data is never sent, so its length is 0 and the text starts at 41. An 18-byte text
  // makes an entry of 59 bytes.
  entry += bigEndian(0, 2) + bigEndian(static_cast<std::uint32_t>(hostText.size()), 2) + hostText;
  const std::string length = bigEndian(static_cast<std::uint32_t>(entry.size()), 4);
  entry.replace(0, 4, length);
  return entry;
}

// The value of a keyword of a command ("LIB(MYLIB)" gives MYLIB), or "".
std::string keyword(const std::string& command, const std::string& name) {
  // The leading blank keeps LIB from matching inside CURLIB(. In "CRTLIB LIB(MYLIB)" the match is
  // at 6, the value starts at 6 + 3 + 2 = 11 and ends before the ')' at 16.
  const std::size_t at = command.find(" " + name + "(");
  if (at == std::string::npos) return std::string();
  const std::size_t start = at + name.size() + 2;
  const std::size_t end = command.find(')', start);
  return end == std::string::npos ? std::string() : command.substr(start, end - start);
}

}  // namespace

std::vector<std::string> CommandServer::libraries() const {
  const std::lock_guard<std::mutex> hold(stateLock_);
  return libraries_;
}

std::string CommandServer::lastCommand() const {
  const std::lock_guard<std::mutex> hold(stateLock_);
  return lastCommand_;
}

std::string CommandServer::lastJobAsked() const {
  const std::lock_guard<std::mutex> hold(stateLock_);
  return lastJobAsked_;
}

// Holds stateLock_ to the end, file work included, so nothing called from here may take that lock
// again: std::mutex is not recursive. Returns the reply body, whose return code is 0 even when the
// messages report an error.
std::string CommandServer::runCommand(const std::string& text, const std::string& user) {
  const std::lock_guard<std::mutex> hold(stateLock_);
  // Kept as received, before upper-casing, and also for commands that turn out to be unknown.
  lastCommand_ = text;
  const std::string command = upper(text);
  const std::string verb = command.substr(0, command.find(' '));
  const std::string library = keyword(command, "LIB");
  std::vector<std::string> messages;
  auto answer = [&](std::vector<std::string> list) {
    std::string body = bigEndian(0, 2) + bigEndian(static_cast<std::uint32_t>(list.size()), 2);
    for (const std::string& m : list) body += m;
    return body;
  };
  // This iterator is good only until libraries_ changes, so each branch that adds or erases
  // returns right after.
  const auto known = std::find(libraries_.begin(), libraries_.end(), library);
  if (verb == "CRTLIB" && !library.empty()) {
    if (known != libraries_.end())
      return answer({hostMessage("CPF2111", 40, "Library " + library + " already exists.", jobCcsid_)});
    libraries_.push_back(library);
    return answer({hostMessage("CPC2102", 0, "Library " + library + " created.", jobCcsid_)});
  }
  if (verb == "DLTLIB" && !library.empty()) {
    if (known == libraries_.end())
      return answer({hostMessage("CPF2110", 40, "Library " + library + " not found.", jobCcsid_)});
    libraries_.erase(known);
    return answer({hostMessage("CPC2194", 0, "Library " + library + " deleted.", jobCcsid_)});
  }
  if (verb == "DLTUSRSPC") {
    // The space follows the verb, positionally or as USRSPC(...), its
    // library before a slash (*LIBL without one). A user's spaces are one
    // set whatever library names them.
    std::string object = keyword(command, "USRSPC");
    // The size test matters for a bare verb: substr past the end would throw, and the session
    // would end instead of answering "not found". "DLTUSRSPC QGPL/WORK" gives QGPL/WORK here,
    // split below into library QGPL and space WORK.
    if (object.empty() && command.size() > verb.size()) object = command.substr(verb.size() + 1);
    object = object.substr(0, object.find(' '));
    const std::size_t slash = object.find('/');
    const std::string spaceLibrary = slash == std::string::npos ? "*LIBL" : object.substr(0, slash);
    const std::string space = slash == std::string::npos ? object : object.substr(slash + 1);
    const std::string named = "Object " + space + " in " + spaceLibrary + " type *USRSPC";
    // An empty name is answered as not found without asking deleteUserSpace. The library part only
    // serves the message.
    if (space.empty() || !deleteUserSpace(user, space))
      return answer({hostMessage("CPF2105", 40, named + " not found.", jobCcsid_)});
    return answer({hostMessage("CPC2191", 0, named + " deleted.", jobCcsid_)});
  }
  // Success without messages: the body is just the return code and a count of 0.
  if (verb == "SNDMSG") return answer({});
  if (verb == "CHGCURLIB") {
    // The library follows the verb, positionally or as CURLIB(...).
    std::string current = keyword(command, "CURLIB");
    if (current.empty() && command.size() > verb.size()) current = command.substr(verb.size() + 1);
    current = current.substr(0, current.find(' '));
    // With an error code passed, is_directory answers false on a file system error instead of
    // throwing.
    std::error_code ec;
    const bool created = std::find(libraries_.begin(), libraries_.end(), current) != libraries_.end();
    // A library counts as existing if a command created it here or a directory of that name lies
    // under the host root. The test for an empty name is needed because root / "" is the root
    // itself, which would pass as a library.
    const bool exists = current == "*CRTDFT" || created ||
                        (!current.empty() && std::filesystem::is_directory(defaultHostRoot() / current, ec));
    if (!exists)
      return answer({hostMessage("CPF2110", 40, "Library " + current + " not found.", jobCcsid_)});
    // *CRTDFT is stored as an empty name, which stands for no current library of the user's own.
    setJobCurrentLibrary(defaultHostRoot(), user, current == "*CRTDFT" ? std::string() : current);
    return answer({});
  }
  // The host side of the DDM redirector starts quietly.
  if (verb == "CALL" && keyword(command, "PGM") == "QSYS/QCNSKSVR") return answer({});
  // A create command of a DDS file runs our DDS verifier on the source member.
  HostLibrary files(defaultHostRoot());
  HostSession job(files, user);
  std::vector<std::string> compiled;
  // Gets the text in its original case. No value means it is not a create command, and control
  // goes on to the unknown-command answer.
  if (const auto code = job.compileCommand(text, compiled)) {
    std::vector<std::string> list;
    for (const std::string& m : compiled) {
      // Each line is "<id> <text>"; one without a blank is all ID and gets an empty text. CPC
      // messages count as completion (0), CPD as diagnostic (30), the rest as errors (40).
      const std::string id = m.substr(0, m.find(' '));
      const int severity = id.rfind("CPC", 0) == 0 ? 0 : id.rfind("CPD", 0) == 0 ? 30 : 40;
      list.push_back(hostMessage(id, severity, m.size() > id.size() ? m.substr(id.size() + 1) : "", jobCcsid_));
    }
    return answer(list);
  }
  return answer({hostMessage("CPD0030", 30, "Command " + verb + " not found.", jobCcsid_),
                 hostMessage("CPF0006", 30, "Errors occurred in command.", jobCcsid_)});
}

// Needs a request of at least 43 bytes, which converse checks: the program name is at 20, the
// parameter count at 41 and the first parameter at 43. Throws on a parameter that does not fit,
// which ends the session.
std::string CommandServer::callProgram(const std::string& request, const std::string& user) {
  ++programCalls_;
  // Read once, so the test and the sleep use the same value. No lock is held, so other sessions
  // are not delayed.
  if (const int delay = callDelayMs_) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
  const std::string program = fromHostField(request.substr(20, 10), jobCcsid_);
  const std::uint32_t count = number(request, 41, 2);
  std::vector<std::string> parameters;
  std::vector<std::uint32_t> usages;
  std::size_t at = 43;
  for (std::uint32_t k = 0; k < count; ++k) {
    // The subtraction cannot wrap: `at` starts within the request and moves only by entries
    // checked to fit in what is left.
    if (request.size() - at < 12) throw std::runtime_error("a parameter past the request");
    const std::uint32_t entry = number(request, at, 4);
    const std::uint32_t dataLength = number(request, at + 6, 4);
    const std::uint32_t usage = number(request, at + 10, 2);
    // An entry below 12 would make entry - 12 wrap around.
    if (entry < 12 || entry > request.size() - at) throw std::runtime_error("a parameter past the request");
    std::string data = request.substr(at + 12, entry - 12);
    // An output parameter may come with a length but no data: entry 12 with data length 100
    // becomes 100 zero bytes. Data longer than its stated length is cut.
    data.resize(dataLength, '\0');
    // The job information: the receiver carries the job's CCSID at 300.
    if (program == "QUSRJOBI" && k == 0 && dataLength >= kJobCcsidOffset - 36 + 4)
      data.replace(kJobCcsidOffset - 36, 4, bigEndian(reportedJobCcsid_, 4));
    // A receiver long enough for the whole format gets it at 372 as well.
    if (program == "QUSRJOBI" && k == 0 && dataLength >= kJobi0400CcsidOffset + 4)
      data.replace(kJobi0400CcsidOffset, 4, bigEndian(reportedJobCcsid_, 4));
    // The fourth parameter holds the qualified job name. The lock covers just this store.
    if (program == "QUSRJOBI" && k == 3) {
      const std::lock_guard<std::mutex> hold(stateLock_);
      lastJobAsked_ = fromHostField(data, jobCcsid_);
    }
    parameters.push_back(std::move(data));
    usages.push_back(usage);
    at += entry;
  }
  // The published APIs answer from the host's objects and user spaces.
  callHostApi(program, user, jobCcsid_, defaultHostRoot(), parameters);
  std::string body = bigEndian(0, 2) + bigEndian(count, 2);
  // Every parameter goes back, whatever its usage, with its size taken now, after the API call.
  // Its 12-byte header has the same layout as in the request.
  for (std::size_t k = 0; k < parameters.size(); ++k) {
    const auto dataLength = static_cast<std::uint32_t>(parameters[k].size());
    body += bigEndian(12 + dataLength, 4) + bigEndian(0x1103, 2) + bigEndian(dataLength, 4) +
            bigEndian(usages[k], 2) + parameters[k];
  }
  return body;
}

// Takes stateLock_ itself, so callers must not hold it. IDs are compared in upper case, the form
// expirePassword stores.
bool CommandServer::isExpired(const std::string& user) const {
  std::string upper = user;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::lock_guard<std::mutex> hold(stateLock_);
  return expired_.count(upper) != 0;
}

void CommandServer::expirePassword(const std::string& user) {
  std::string upper = user;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::lock_guard<std::mutex> hold(stateLock_);
  expired_.insert(upper);
}

void CommandServer::setNewPassword(const std::string& user, const std::string& password) {
  // The new password is set before the mark is lifted; the other order would leave a moment in
  // which the old one signs on as unexpired.
  setPassword(user, password);
  std::string upper = user;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::lock_guard<std::mutex> hold(stateLock_);
  expired_.erase(upper);
}

CommandServer::CommandServer(const std::map<std::string, std::string>& users, std::uint32_t hostVersion,
                             std::uint16_t jobCcsid, std::uint16_t port)
    : LoopbackServer(users), hostVersion_(hostVersion), jobCcsid_(jobCcsid), reportedJobCcsid_(jobCcsid) {
  // Comes after all members are set up, since a client may connect as soon as the port is open.
  start(port, "the remote-command server");
}

// Stops here rather than in the base class alone, because converse uses members that are gone once
// this destructor has finished.
CommandServer::~CommandServer() { stop(); }

// One session: requests until a malformed request, a refused sign-on or
// the workstation closing.
void CommandServer::converse(int fd) {
  Signon signon;
  for (;;) {
    std::string request;
    if (!readHostRequest(fd, kCommandServerId, request)) return;
    const std::size_t length = request.size();
    try {
      const SignonStep step = answerSignon(fd, kCommandServerId, kCommandCcsid, request, signon, signons_,
                                           [this](const std::string& u) { return isExpired(u); });
      if (step == SignonStep::End) return;
      if (step == SignonStep::Answered) continue;
      const bool signedOn = signon.signedOn;
      const std::string& user = signon.user;
      switch (number(request, 18, 2)) {
        case 0x1001:  // attributes: return code, CCSID, language, version, level
          if (!signedOn) return;
          writeAll(fd, commandReply(0x8001, bigEndian(0, 2) + bigEndian(jobCcsid_, 4) + "\xF2\xF9\xF2\xF4" +
                                         bigEndian(hostVersion_, 4) + bigEndian(0, 2)));
          break;
        case 0x1002:  // run a command: the text after a byte and its parameter's header
          // The parameter must fill the rest of the request: a 10-byte command makes a length of
          // 37 and a field of 16. The length test comes first so that the fields read exist.
          if (!signedOn || length < 27 || number(request, 21, 4) != length - 21 || number(request, 25, 2) != 0x1101)
            return;
          writeAll(fd, commandReply(0x8002, runCommand(codepage::fromHost(request.substr(27), jobCcsid_), user)));
          break;
        case 0x1003:  // call a program
          if (!signedOn || length < 43) return;
          writeAll(fd, commandReply(0x8003, callProgram(request, user)));
          break;
        case 0x1004:  // end: no reply, the client closes
          ++endRequests_;
          return;
        default:
          return;
      }
    } catch (const std::exception&) {
      return;
    }
  }
}

}  // namespace hostsim
