// The host programs of the stand-in host over its file system.
#include "standins/host/hostprograms.h"

#include "comm/hostquery/hostquery.h"
#include "standins/host/hostprogramsdb.h"
#include "standins/host/hostplx.h"

#include "platform/codepage/codepage.h"
#include "platform/win/dirs.h"
#include "platform/win/install.h"
#include "platform/win/process.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "standins/host/hostsession.h"

namespace hostsim {

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}



HostSession::HostSession(HostLibrary& library, std::string user)
    : state_(std::make_unique<State>(library, upper(std::move(user)))) {}

HostSession::~HostSession() = default;

void HostSession::take(std::string_view unit, std::string_view program) {
  if (unit.empty()) return;
  state_->viaDaemon = !program.empty();
  try {
    if (state_->putOpen)
      state_->putRecord(unit);
    else if (state_->recordOpen)
      state_->recordUnit(unit);
    else if (state_->datesOpen)
      state_->dateItem(unit);
    else
      state_->request(unit);
  } catch (const std::exception&) {
    // A message too short for its own fields.
    state_->putOpen = false;
    state_->out.push_back(replyHeader(kBadData));
  }
}

std::vector<std::string> HostSession::endOfTurn() {
  // A put stays open across turns (a record-form put hands over the turn
  // with each record) until its end marker comes.
  state_->finishDates();
  return answer();
}

std::vector<std::string> HostSession::answer() {
  std::vector<std::string> units(state_->out.begin(), state_->out.end());
  state_->out.clear();
  return units;
}

// ---------------------------------------------------------------------------

HostJob::HostJob(std::filesystem::path root, std::string user, int ccsid)
    : library_(std::make_unique<HostLibrary>(std::move(root), ccsid)),
      session_(std::make_unique<HostSession>(*library_, std::move(user))) {}

HostJob::~HostJob() = default;

std::string HostJob::call(const std::string& program, const std::string& request, bool first,
                          const std::string& uploaded) {
  // Each upload is what the workstation handed over: an upload record, its
  // own 2-byte length and the record; FF FF alone ends the records.
  for (std::size_t at = 0; at + 2 <= uploaded.size();) {
    const std::size_t n = u16(uploaded, at);
    const std::string_view item = std::string_view(uploaded).substr(at + 2, n);
    at += 2 + n;
    if (item.size() < 2 || u16(item, 0) == kEndMarker) break;
    session_->preloadItem(item);
    session_->preloadRecord(item.substr(2, std::min<std::size_t>(u16(item, 0), item.size() - 2)));
  }
  if (!uploaded.empty()) session_->uploadsComplete();
  session_->take(request, program);
  // "*NO" sends usually have nothing due; a put request after its uploads has.
  (void)first;
  std::string answer;
  for (const std::string& unit : session_->answer()) {
    put16(answer, static_cast<std::uint32_t>(unit.size()));
    answer += unit;
  }
  return answer;
}

void HostSession::preloadRecord(std::string_view record) {
  state_->preloaded.emplace_back(record);
}

void HostSession::preloadItem(std::string_view item) { state_->preloadedItems.emplace_back(item); }

std::optional<std::uint16_t> HostSession::compileCommand(const std::string& command,
                                                         std::vector<std::string>& messages) {
  const std::string text = trim(command);
  const std::string verb = upper(text.substr(0, text.find(' ')));
  const State::CompileKind* kind = State::compileKind(verb);
  if (!kind) return std::nullopt;
  std::string eventsName;
  std::uint32_t messageCount = 0;
  return state_->compile(upper(text), *kind, messages, eventsName, messageCount);
}

void HostSession::uploadsComplete() { state_->uploadsDone = true; }

// 1 to 10 characters of A-Z 0-9 $ # @ _ . (either case); anything else
// never reaches the file system.
bool isHostName(std::string_view name) {
  if (name.empty() || name.size() > 10) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '$' || c == '#' || c == '@' ||
          c == '_' || c == '.'))
      return false;
  return name != "." && name != "..";
}

fs::path defaultHostRoot() {
  if (const char* root = std::getenv("OSTRIN_HOST_ROOT"); root && *root) return root;
  return plat::dataDir() / "hostfs";
}

}  // namespace hostsim
