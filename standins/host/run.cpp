#include "standins/host/hostsim.h"

#include "platform/codepage/codepage.h"

namespace hostsim {
namespace {

const char* incomingName(HostConversation::Incoming::Kind kind) {
  switch (kind) {
    case HostConversation::Incoming::Record: return "a record";
    case HostConversation::Incoming::Turn: return "the turn without a record";
    case HostConversation::Incoming::Ended: return "the end of the conversation";
    case HostConversation::Incoming::Abended: return "an abnormal end of the conversation";
    case HostConversation::Incoming::TimedOut: return "nothing in time";
  }
  return "?";
}

class Runner {
public:
  explicit Runner(const Script& script) : script_(script) {}

  RunResult run() {
    RunResult result;
    for (const Step& step : script_.steps) {
      try {
        execute(step);
      } catch (const std::exception& e) {
        result.error = script_.origin + ":" + std::to_string(step.line) + ": " + e.what();
        break;
      }
    }
    result.ok = result.error.empty();
    result.transcript = std::move(transcript_);
    return result;
  }

private:
  void execute(const Step& step) {
    switch (step.kind) {
      case Step::Allocate:
        conversation_.allocate(step.name);
        note("allocated " + step.name + " (process " + std::to_string(conversation_.programPid()) + ")");
        break;
      case Step::Send:
      case Step::Reply:
        conversation_.send(step.bytes, step.kind == Step::Reply);
        note(std::string(step.kind == Step::Reply ? "reply " : "send ") +
             describeRecord(step.bytes, script_.ccsid));
        break;
      case Step::Expect:
      case Step::ExpectAny:
      case Step::ExpectTurn:
      case Step::ExpectEnded:
      case Step::ExpectAbend: expect(step); break;
      case Step::Deallocate:
      case Step::DeallocateAbend:
        conversation_.deallocate(step.kind == Step::DeallocateAbend);
        note(step.kind == Step::Deallocate ? "deallocated" : "deallocated abnormally");
        break;
      case Step::Wait: {
        const auto code = conversation_.waitProgram(script_.timeout);
        if (!code) throw HostError("the program did not end in time");
        note("program ended with " + std::to_string(*code));
        if (step.number >= 0 && *code != step.number)
          throw HostError("the program ended with " + std::to_string(*code) + ", expected " +
                          std::to_string(step.number));
        break;
      }
    }
  }

  void expect(const Step& step) {
    using In = HostConversation::Incoming;
    const In in = conversation_.receive(script_.timeout);
    if (in.kind == In::Record) note("received " + describeRecord(in.data, script_.ccsid) + (in.turn ? " with the turn" : ""));
    else note(std::string("received ") + incomingName(in.kind));
    In::Kind wanted = In::Record;
    if (step.kind == Step::ExpectTurn) wanted = In::Turn;
    if (step.kind == Step::ExpectEnded) wanted = In::Ended;
    if (step.kind == Step::ExpectAbend) wanted = In::Abended;
    if (in.kind != wanted)
      throw HostError(std::string("expected ") + incomingName(wanted) + ", got " + incomingName(in.kind) +
                      (in.kind == In::Record ? " " + describeRecord(in.data, script_.ccsid) : ""));
    if (step.kind == Step::Expect && in.data != step.bytes)
      throw HostError("expected " + describeRecord(step.bytes, script_.ccsid) + ", got " +
                      describeRecord(in.data, script_.ccsid));
  }

  void note(const std::string& line) { transcript_.push_back(line); }

  const Script& script_;
  HostConversation conversation_;
  std::vector<std::string> transcript_;
};

}  // namespace

RunResult runScript(const Script& script) { return Runner(script).run(); }

std::string describeRecord(std::string_view bytes, int ccsid) {
  static const char digits[] = "0123456789ABCDEF";
  constexpr size_t kShown = 64;  // longer records are shown in part
  const std::string_view shown = bytes.substr(0, kShown);
  std::string hex;
  for (unsigned char c : shown) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  std::string text;
  try {
    text = codepage::fromHost(shown, ccsid);
  } catch (const std::exception&) {
  }
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '.';
  std::string out = std::to_string(bytes.size()) + " bytes " + hex + (bytes.size() > kShown ? "..." : "");
  return out + " \"" + text + "\"";
}

}  // namespace hostsim
