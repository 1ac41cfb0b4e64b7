// The events files of a list: opening one into the list with the history
// of opened files, reading it again, the title, and deleting events files
// (local or on a host) with the temporary copies they name.
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "comm/hostquery/hostquery.h"
#include "comm/linkconfig/linkconfig.h"
#include "workbench/errorlist/dialogs.h"
#include "workbench/errorlist/internal.h"
#include "workbench/errorlist/listids.h"
#include "workbench/errorlist/listwindow.h"

using namespace errorlist;

namespace {

// The count constructor gives a string of one null character; built from the literal "\0" it would
// be empty and the joined names would run together.
const std::string kSeparator(1, '\0');

// The history is one string with a null character between the names, newest first, so n separators
// give n + 1 names. The empty history is answered apart, because the loop would turn it into one
// empty name.
std::vector<std::string> splitHistory(const std::string& history) {
  std::vector<std::string> names;
  if (history.empty()) return names;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = history.find('\0', start);
    names.push_back(history.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return names;
}

std::string joinHistory(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) out += (i ? kSeparator : std::string()) + names[i];
  return out;
}

std::size_t separators(const std::string& s) { return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\0')); }

}  // namespace

// ---------------------------------------------------------------------------
// The hosts

int ListWindow::HostLink::hostIsReachable(const IString& host) {
  // The host type is at most 8 characters and its end.
  constexpr std::size_t kHostTypeSize = 9;
  char type[kHostTypeSize] = {};
  // The daemon is started first, so that a host is not taken for unreachable
  // before any other request has been made.
  const int rc = NylHostType(host.c_str(), type);
  // Only these three codes count as unreachable. After any other failure the host is still taken
  // as reachable, and the request that follows has to fail by itself.
  return rc == QRERC_COMM_ERR || rc == QRERC_UNKNOWN_SERVER || rc == QRERC_INACT ? 0 : 1;
}

int ListWindow::HostLink::getFile(const IString& host, const IString& hostFile, const IString& localFile) {
  char stamp[16] = {};
  // The call gets a writable buffer, so the name is copied first. The stamp is dropped; callers
  // see only the return code and take 0 as success.
  std::string local = localFile.str();
  return NylGetFile(host.c_str(), hostFile.c_str(), local.data(), 1088, stamp);
}

int ListWindow::HostLink::getFileInfo(const IString& host, const IString& file, char* answer, unsigned short size) {
  return NylGetFileInfo(host.c_str(), file.c_str(), 0x101008, answer, size);
}

int ListWindow::HostLink::execute(const IString& host, const IString& command, unsigned long flags) {
  char reply[256] = "RESULT";
  uint32_t value = 0, byte = 0;
  int logged = 0;
  std::string text = command.str();
  return NylExecute(host.c_str(), text.data(), reply, static_cast<uint32_t>(flags), &value, &byte, &logged);
}

int ListWindow::HostLink::deleteFile(const IString& host, const IString& file) {
  return NylDeleteFile(host.c_str(), file.c_str(), 1, nullptr);
}

IString ListWindow::HostLink::defaultHost() {
  char buffer[512] = {};
  // The buffer is read as null-terminated strings one behind the other, and the second is the
  // default host. As the buffer starts zeroed, a lone first string gives an empty name.
  if (NylAlias(nullptr, 0, buffer) <= 0) return IString();
  const char* second = buffer + std::strlen(buffer) + 1;
  return IString(second).strip();
}

std::vector<std::string> ListWindow::HostLink::hostNames() {
  char buffer[512] = {};
  const int count = NylAlias(nullptr, 0, buffer);
  std::vector<std::string> names;
  const char* at = buffer;
  // The first string is stepped over, so the list starts with the name defaultHost returns. Both
  // the count and the buffer's end bound the walk, and strnlen keeps a string without an end
  // inside the buffer.
  for (int i = 0; i < count && at < buffer + sizeof buffer; ++i) {
    const std::string name(at, strnlen(at, static_cast<std::size_t>(buffer + sizeof buffer - at)));
    at += name.size() + 1;
    if (i > 0) names.push_back(IString(name).strip().str());
  }
  return names;
}

bool ListWindow::HostLink::changeManagementActive() { return ccGetCMTSetting() == 'A'; }

namespace {
// Returns a reference to the pointer so that setListHostLink can replace the link through it.
ListWindow::HostLink*& currentHostLink() {
  static ListWindow::HostLink standard;
  static ListWindow::HostLink* link = &standard;
  return link;
}
}  // namespace

ListWindow::HostLink& ListWindow::hostLink() { return *currentHostLink(); }

// Null brings a standard link back. The pointer is stored without taking ownership, so a link
// passed in must outlive its use here.
void setListHostLink(ListWindow::HostLink* link) {
  static ListWindow::HostLink standard;
  currentHostLink() = link ? link : &standard;
}

IString ListWindow::defaultServer() const { return hostLink().defaultHost(); }

// ---------------------------------------------------------------------------
// Opening and the history

int ListWindow::openEventsFile(const IString& spec) {
  // Names are compared in upper case but stored as given.
  const std::string e = upper(spec.str());
  const int read = container_->populate(spec, 0);
  // A file that could not be read enters neither the history nor the choice dialogs.
  if (read < 0) return container_->isPopulatedwithValidMessages();
  for (int slot : {0, 1})
    if (auto* choice = dynamic_cast<EventsFileChoiceDialog*>(dialogs[slot])) choice->addName(spec);
  std::string h = openedEventsFiles.str();
  const std::string hu = upper(h);
  const std::string s = spec.str();
  std::vector<std::string> names = splitHistory(h);
  if (h.empty()) {
    h = s;
  } else if (names.size() == 1) {
    if (upper(names[0]) != e) h = s + kSeparator + h;
  } else if (names.size() == 2) {
    // With A, B in the history, opening B swaps them to B, A, while opening A, already in front,
    // changes nothing.
    if (upper(names[1]) == e)
      h = s + kSeparator + names[0];
    else if (hu.find(e) == std::string::npos)
      h = s + kSeparator + h;
  } else {
    // The last name has no separator behind it, so the search below for a name between two
    // separators cannot find it; it is moved to the front here.
    if (upper(names.back()) == e) {
      names.pop_back();
      h = s + kSeparator + joinHistory(names);
    } else if (const std::size_t at = hu.find(kSeparator + e + kSeparator); at != std::string::npos) {
      // Opening B in A, B, C: the match starts at the separator before B, the part up to it is A,
      // and skipping the name with its two separators leaves C, which gives B, A, C. The offset is
      // found in the upper-cased copy, so upper must keep the length.
      h = s + kSeparator + h.substr(0, at) + kSeparator + h.substr(at + e.size() + 2);
    } else if (hu.find(e) == std::string::npos) {
      h = s + kSeparator + h;
    }
  }
  while (separators(h) > 100) h = h.substr(0, h.rfind('\0'));
  // The loop above has cut the oldest names off the end until at most 100 separators, that is 101
  // names, remain.
  openedEventsFiles = IString(h);
  if (!isSearch_) setTitleText(spec);
  return container_->isPopulatedwithValidMessages();
}

void ListWindow::refreshList() {
  if (container_->isEventsFileLoaded() || !container_->eventFile().empty()) {
    const IString t = searchTitlePart();
    // The 1 makes populate read the local copy of a host file left by the last fetch instead of
    // fetching it again.
    container_->populate(container_->eventFile(), 1);
    setTitleText(t);
  }
  setFocus();
}

void ListWindow::setTitleText(const IString& text) {
  // Without a view text, the text becomes the view text and an empty one changes nothing. With a
  // view text only the object part changes: an empty text removes it, any other replaces it.
  if (title_->viewText().empty()) {
    if (!text.empty()) title_->setTitleText(text, title_->objectText());
  } else if (text.empty()) {
    title_->setTitleText(title_->viewText(), IString());
  } else {
    title_->setObjectText(text);
  }
}

IString ListWindow::searchTitlePart() const { return title_->viewText().empty() ? IString() : title_->objectText(); }

// ---------------------------------------------------------------------------
// Deleting

int ListWindow::deleteEventsFile(const IString& spec, int report) {
  // The copies go first: their names stand in the events file, which must be fetched and read
  // while it still exists.
  deleteTemporaryCopies(spec);
  const int r = deleteFile(spec, report);
  if (spec.str() == container_->eventFile().str()) clearList();
  return r;
}

int ListWindow::deleteFile(IString spec, int report) {
  const std::string s = spec.str();
  const std::size_t close = s.find('>', 1);
  // "<SYS1>file" is deleted on SYS1 and "<>file" on the default host; "<local>file" and plain
  // "file" take the local branch below.
  if (!s.empty() && s[0] == '<' && close != std::string::npos && upper(s).rfind("<LOCAL>", 0) != 0) {
    HostLink& link = hostLink();
    std::string server = upper(s.substr(1, close - 1));
    if (server.empty()) server = link.defaultHost().str();
    if (server.empty()) {
      if (report) messageBox(msg::kNoDefaultHost, 0, IString(), IString());
      return 1;
    }
    if (!link.hostIsReachable(IString(server))) {
      if (report) messageBox(msg::kHostUnreachable, 0, IString(server), IString());
      return 1;
    }
    const std::string file = upper(s.substr(close + 1));
    const int rc = link.deleteFile(IString(server), IString(file));
    // The listed codes count as success like 0, so deleteHistoryFiles drops such a name instead of
    // keeping it.
    if (rc == 0 || rc == QRERC_FILE_NF || rc == QRERC_LIB_NF || rc == QRERC_OBJ_NF || rc == QRERC_MBR_NF ||
        rc == QRERC_PATH_NF)
      return 0;
    if (report) QrePutMessage(0, file.c_str(), nullptr, static_cast<uint16_t>(rc));
    return 1;
  }
  std::string local = s;
  if (upper(local).rfind("<LOCAL>", 0) == 0) local = local.substr(7);
  std::error_code ec;
  std::filesystem::remove(local, ec);
  // Whether the file still exists decides, not the result of remove, so a file that was already
  // gone counts as deleted.
  return std::filesystem::exists(local, ec) ? 1 : 0;
}

std::vector<std::string> ListWindow::openedNames() const { return splitHistory(openedEventsFiles.str()); }

int ListWindow::deleteHistoryFiles() {
  std::vector<std::string> kept;
  // A file opened by mistake that is no events file is not the list's to
  // delete: it stays, with its name.
  for (const std::string& name : splitHistory(openedEventsFiles.str()))
    if (isLocalFileOtherThanEvents(name) || deleteEventsFile(IString(name), 0)) kept.push_back(name);
  // The names left are those whose file was spared or could not be deleted, in their old order;
  // the result is 1 while there are such names.
  openedEventsFiles = IString(joinHistory(kept));
  return kept.empty() ? 0 : 1;
}
