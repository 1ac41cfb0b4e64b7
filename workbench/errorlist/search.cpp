// Multi-file searches: the settings, the option string of the editor's
// verbs, the run on a thread of its own behind a progress window (locally
// over files, or on a host over members or change-managed parts), and its
// hits loaded into the search-result list on the window's own thread.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "editor/editorcore.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/win/filedata.h"
#include "platform/win/paths.h"
#include "platform/win/process.h"
#include "workbench/errorlist/internal.h"
#include "workbench/errorlist/listids.h"
#include "workbench/errorlist/listwindow.h"
#include "workbench/errorlist/searchdialog.h"

using namespace errorlist;

namespace fs = std::filesystem;

// What a run leaves for the window's thread: the events file to load and
// what to say about it.
struct SearchOutcome {
  IString eventsFile;   // loaded into the list when not empty
  bool clearList = false;
  unsigned long listText = 0, commonText = 0, messageBox = 0;
  IString p1, p2, p3, p4;
  bool reportHits = false;  // text 1303 with the count of the list
  bool hostRun = false;     // an interactive host search that ran
};

namespace {

std::mutex outcomeLock;
std::map<const ListWindow*, SearchOutcome> outcomes;

void leaveOutcome(const ListWindow* w, SearchOutcome o) {
  std::lock_guard<std::mutex> hold(outcomeLock);
  outcomes[w] = std::move(o);
}

// The string between apostrophes of a host command: each apostrophe doubled.
std::string quotedForHost(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out;
}

// A member name of the host events file that no other search uses.
std::string ownEventsMember() {
  static std::atomic<unsigned> counter{0};
  const unsigned long stamp = static_cast<unsigned long>(
      std::chrono::steady_clock::now().time_since_epoch().count() / 1000 + plat::currentProcessId() * 7919u +
      counter++);
  char name[16];
  std::snprintf(name, sizeof name, "Z%07lX", stamp & 0xFFFFFFFul);
  return name;
}

bool columnsPart(const SearchSettings& s, std::string& out) {
  if (s.columnOption == 2)
    out += "COL(" + std::to_string(s.startColumn) + " " + std::to_string(s.endColumn) + ") ";
  else if (s.columnOption == 3)
    out += "COL(" + std::to_string(s.fromColumn) + " *RCDLEN) ";
  if (s.matchCase) out += "CASE(*MATCH) ";
  return true;
}

}  // namespace

// The host command of a member search, or empty with the offending name when
// a name is not a host name (names go into the command as they stand).
std::string memberSearchCommand(const SearchSettings& s, const std::string& eventsMember, std::string& badName) {
  const std::string library = upper(s.library.str()), file = upper(s.file.str());
  if (!isSearchLibrary(library)) {
    badName = s.library.str();
    return {};
  }
  if (!isSearchName(file, 10, {"*ALL"})) {
    badName = s.file.str();
    return {};
  }
  std::string members;
  const IString memberWords(s.member);
  for (unsigned i = 1; i <= memberWords.numWords(); ++i) {
    const std::string m = upper(memberWords.word(i).str());
    if (!isSearchName(m, 10, {"*ALL"})) {
      badName = memberWords.word(i).str();
      return {};
    }
    members += (members.empty() ? "" : " ") + m;
  }
  if (members.empty()) {
    badName = s.member.str();
    return {};
  }
  std::string cmd = "FNDSTRWBX STRING('" + quotedForHost(s.searchString.str()) + "') FILE(" + library + "/" + file +
                    ") MBR(" + members + ") OPTION(*NONE) ";
  columnsPart(s, cmd);
  return cmd + "PRTRCDS(*ALL *CHAR) PARM(*EVENTF) EVTMBR(" + eventsMember + ")";
}

std::string partSearchCommand(const SearchSettings& s, const std::string& eventsMember, std::string& badName) {
  const std::string project = upper(s.project.str()), group = upper(s.group.str());
  if (!isSearchName(project, 32, {})) {
    badName = s.project.str();
    return {};
  }
  if (!isSearchName(group, 32, {})) {
    badName = s.group.str();
    return {};
  }
  const IString words(s.parts);
  std::string list;
  for (unsigned i = 1; i + 1 <= words.numWords(); i += 2) {
    const std::string name = upper(words.word(i).str()), type = upper(words.word(i + 1).str());
    for (const std::string& n : {name, type})
      if (!isSearchName(n, 10, {"*ALL"})) {
        badName = n;
        return {};
      }
    list += "('" + name + "' '" + type + "') ";
  }
  std::string cmd = "FNDSTRPART STRING('" + quotedForHost(s.searchString.str()) + "') PRJ(" + project + ") GRP(" +
                    group + ") PART( " + list + ") " + (s.scan ? "SCAN(*YES) " : "SCAN(*NO) ") + "OPTION(*NONE) ";
  columnsPart(s, cmd);
  return cmd + "PRTRCDS(*ALL *CHAR) PARM(*EVENTF) EVTMBR(" + eventsMember + ")";
}

// ---------------------------------------------------------------------------
// Settings

void ListWindow::setColumnOptions(short option, int start, int end, int from, int matchCase) {
  search.columnOption = option;
  search.startColumn = start;
  search.endColumn = end;
  search.fromColumn = from;
  search.matchCase = matchCase;
}

void ListWindow::setLocalSearch(const IString& directory, const IString& files, const IString& eventsFile,
                                int subdirectories) {
  search.localDirectory = directory;
  search.localFiles = files;
  search.localEventsFile = eventsFile;
  search.includeSubdirectories = subdirectories;
}

void ListWindow::setMemberSearch(const IString& library, const IString& file, const IString& member) {
  search.library = library;
  search.file = file;
  search.member = member;
}

void ListWindow::setPartSearch(const IString& project, const IString& group, const IString& parts, int scan) {
  search.project = project;
  search.group = group;
  search.parts = parts;
  search.scan = scan;
}

IString listContainer::getTempDir() const {
  char buffer[260] = {};
  std::string dir;
  if (UtilGetEnv("MERROWTMPDIR", buffer, sizeof buffer) == 0) dir = buffer;
  if (dir.empty() && UtilGetEnv("TMPDIR", buffer, sizeof buffer) == 0) dir = buffer;
  if (dir.empty()) dir = plat::systemTempDir().string();
  if (!dir.empty() && dir.back() == ';') dir.pop_back();
  if (dir.size() > 1 && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  return IString(dir);
}

// ---------------------------------------------------------------------------
// The run (on the search thread: it touches no window)

void ListWindow::runSearch() {
  // The progress window waits for searchFinished: it is set whatever happens.
  try {
    if (!stopRequested) {
      const std::string server = search.serverName.str();
      if (server == "LOCAL")
        runLocalSearch();
      else if (server.find("/PLX") != std::string::npos)
        findInParts();
      else
        findInMembers();
    }
  } catch (...) {
    // Reported like a host that refused the run; the list stays as it was.
    SearchOutcome o;
    o.messageBox = msg::kSearchFailed;
    o.p1 = search.serverName;
    o.p2 = IString(-1);
    leaveOutcome(this, o);
  }
  searchFinished = 1;
}

int ListWindow::findInMembers() {
  const std::string member = ownEventsMember();
  std::string bad;
  const std::string command = memberSearchCommand(search, member, bad);
  if (command.empty()) {
    { SearchOutcome o; o.messageBox = msg::kNameNotHostName; o.p1 = IString(bad); leaveOutcome(this, o); }
    return 0;
  }
  return runHostSearch(IString(command + "\n" + member));
}

int ListWindow::findInParts() {
  const std::string member = ownEventsMember();
  std::string bad;
  const std::string command = partSearchCommand(search, member, bad);
  if (command.empty()) {
    { SearchOutcome o; o.messageBox = msg::kNameNotHostName; o.p1 = IString(bad); leaveOutcome(this, o); }
    return 0;
  }
  return runHostSearch(IString(command + "\n" + member));
}

// The command and, after a line end, the member of the host events file
// that this search writes.
int ListWindow::runHostSearch(const IString& commandAndMember) {
  const std::string both = commandAndMember.str();
  const std::size_t nl = both.find('\n');
  std::string command = both.substr(0, nl);
  const std::string member = nl == std::string::npos ? std::string("ZOLEVENT") : both.substr(nl + 1);
  std::string host = search.serverName.str();
  if (host.find("/PLX") != std::string::npos) host = host.substr(0, host.find("/PLX"));
  HostLink& link = hostLink();
  if (!link.hostIsReachable(IString(host))) {
    { SearchOutcome o; o.messageBox = msg::kHostUnreachable; o.p1 = IString(host); leaveOutcome(this, o); }
    return 0;
  }
  const std::string events = "*CURLIB/ZOLEVENT(" + member + ")";
  unsigned long flags = 0x40000001;
  const bool batch = menuBar_->containsItem(listid::menuBar::kSubmitInBatch) &&
                     menuBar_->isItemChecked(listid::menuBar::kSubmitInBatch);
  if (batch) {
    command = "SBMMERROWJOB (" + command + ")";
    flags = 0x400;
  }
  const int rc = link.execute(IString(host), IString(command), flags);
  if (rc != 0) {
    { SearchOutcome o; o.messageBox = msg::kSearchFailed; o.p1 = IString(host); o.p2 = IString(rc); leaveOutcome(this, o); }
    return 0;
  }
  if (batch) {
    { SearchOutcome o; o.listText = text::kBatchSubmitted; o.p1 = IString("<" + host + ">" + events); leaveOutcome(this, o); }
    return 0;
  }
  char answer[256] = {};
  if (link.getFileInfo(IString(host), IString(events), answer, sizeof answer) == 0) {
    resultsReady = 1;
    { SearchOutcome o; o.eventsFile = IString("<" + host + ">" + std::string(answer)); o.p2 = search.searchString; o.reportHits = true; o.hostRun = true; leaveOutcome(this, o); }
  } else {
    { SearchOutcome o; o.clearList = true; o.listText = text::kNoHits; o.hostRun = true; leaveOutcome(this, o); }
  }
  return 0;
}

// The local search: every file the specifications name, each line holding
// the string written as a hit into the events file.
int ListWindow::runLocalSearch() {
  if (stopRequested) return 0;
  std::string directory = search.localDirectory.str();
  while (directory.size() > 1 && (directory.back() == '/' || directory.back() == '\\')) directory.pop_back();
  if (directory == " ") directory.clear();
  std::string events = search.localEventsFile.str();
  if (events.empty()) events = "MERROWFIND.EVT";
  if (!(events.front() == '/' || (events.size() > 1 && events[1] == ':')))
    events = std::string(container_->getTempDir()) + "/" + events;
  auto resolve = [&](const std::string& spec) {
    if (directory.empty() || spec.front() == '/' || (spec.size() > 1 && spec[1] == ':')) return spec;
    return directory + "/" + spec;
  };
  std::vector<std::string> filters;
  // The files the run reads: the list files, then each filter's matches. The
  // events file may be none of them, by any name or link.
  std::vector<fs::path> read;
  CmdLine specs(search.localFiles, 0);
  specs.parse();
  for (int i = 1; i <= specs.numberOfFiles(); ++i) {
    const std::string spec = specs.file(i).str();
    if (spec.size() > 1 && spec[0] == '@') {
      read.push_back(resolve(spec.substr(1)));
      std::ifstream list(read.back());
      for (std::string line; std::getline(list, line);)
        if (!IString(line).strip().empty()) filters.push_back(resolve(IString(line).strip().str()));
    } else if (!spec.empty()) {
      filters.push_back(resolve(spec));
    }
  }
  std::vector<std::vector<fs::path>> matches;
  for (const std::string& filter : filters) {
    if (stopRequested) return 0;
    const fs::path path(filter);
    fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string pattern = path.filename().string();
    std::error_code ec;
    std::vector<fs::path>& matched = matches.emplace_back();
    auto consider = [&](const fs::directory_entry& e) {
      if (e.is_regular_file(ec) && IString(e.path().filename().string()).isLike(IString(pattern)))
        matched.push_back(e.path());
    };
    if (search.includeSubdirectories) {
      for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
           it.increment(ec))
        consider(*it);
    } else {
      for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        consider(*it);
    }
    std::sort(matched.begin(), matched.end());
    read.insert(read.end(), matched.begin(), matched.end());
  }
  if (std::any_of(read.begin(), read.end(), [&](const fs::path& p) { return plat::sameFile(p, events); })) {
    { SearchOutcome o; o.messageBox = msg::kEventsFileSearched; o.p1 = IString(events); leaveOutcome(this, o); }
    return 0;
  }
  const std::string wanted = search.matchCase ? search.searchString.str() : upper(search.searchString.str());
  std::ostringstream out;
  out << "TIMESTAMP 0 00000000000000\nPROCESSOR 0 000 1\n";
  long hits = 0, fileHits = 0, files = 0;
  short id = 0;
  for (const std::vector<fs::path>& matched : matches) {
    if (stopRequested) return 0;
    for (const fs::path& p : matched) {
      if (stopRequested) return 0;
      ++files;
      std::ifstream in(p, std::ios::binary);
      long number = 0, inFile = 0;
      std::ostringstream records;
      for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string area = line;
        std::size_t offset = 0;
        if (search.columnOption == 2 || search.columnOption == 3) {
          offset = static_cast<std::size_t>(std::max(1, search.columnOption == 2 ? search.startColumn
                                                                                  : search.fromColumn) - 1);
          area = offset < line.size() ? line.substr(offset) : std::string();
          if (search.columnOption == 2 && search.endColumn >= search.startColumn)
            area = area.substr(0, static_cast<std::size_t>(search.endColumn - search.startColumn + 1));
        }
        const std::size_t at = (search.matchCase ? area : upper(area)).find(wanted);
        if (wanted.empty() || at == std::string::npos) continue;
        ++inFile;
        const std::size_t column = offset + at + 1;
        records << "ERROR " << (id + 1) << " " << (id + 1) << " 1 0 " << number << " " << column << " " << number
                << " " << (column + wanted.size() - 1) << " FNDSTR I 0 0 " << line << "\n";
      }
      if (!inFile) continue;
      ++id;
      ++fileHits;
      hits += inFile;
      const std::string name = p.string();
      out << "FILEID 0 " << id << " 0 " << name.size() << " " << name << " 0\n" << records.str();
      if (id >= kListMaxFiles) break;
    }
  }
  if (stopRequested) return 0;
  {
    plat::ReplacingFile file(events);
    const std::string text = out.str();
    if (!file.isOpen() || std::fwrite(text.data(), 1, text.size(), file.stream()) != text.size() ||
        !file.commit()) {
      { SearchOutcome o; o.clearList = true; o.listText = text::kCannotOpen; o.p1 = IString(events); leaveOutcome(this, o); }
      return 0;
    }
  }
  // The hits are ready: the progress window switches its stop button off,
  // and a stop pressed before it did is still heeded.
  resultsReady = 1;
  for (int waited = 0; waited < 1500 && !stopRequested; waited += 50)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (stopRequested) return 0;
  { SearchOutcome o; o.eventsFile = IString(events); o.listText = text::kSearchHits; o.p1 = IString(hits); o.p2 = search.searchString; o.p3 = IString(fileHits); o.p4 = IString(files); leaveOutcome(this, o); }
  return hits > 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Start and stop (on the window's thread)

namespace {

class SearchProgress : public ProgressIndicator {
public:
  // A host search cannot be stopped: its window has no stop button.
  SearchProgress(_TYPE_Progress settings, ListWindow* frame)
      : ProgressIndicator(settings), frame_(frame), stoppable_((settings.flags & stopButton) != 0) {
    watch_.start(
        [this] {
          if (frame_->resultsReady && stoppable_) updateStopbutton(0);
          if (frame_->searchFinished) dismiss(0);
        },
        50);
  }
  bool buttonPressed(button which) override {
    if (which == stop) frame_->stopSearch(1);
    return ProgressIndicator::buttonPressed(which);
  }

private:
  ListWindow* frame_;
  bool stoppable_;
  ITimer watch_;
};

}  // namespace

void ListWindow::startSearch() {
  joinSearch();
  stopRequested = 0;
  searchFinished = 0;
  resultsReady = 0;
  FindStringGlobalStop() = 0;
  showListText(text::kSearching);
  disable();
  searchThread_ = std::thread([this] { runSearch(); });
  if (!searchFinished) {
    _TYPE_Progress settings{ProgressIndicator::text1Line | ProgressIndicator::text2Line |
                                (search.serverName.str() == "LOCAL" ? ProgressIndicator::stopButton : 0u),
                            this,
                            listText(text::kTitleSearch),
                            listText(text::kSearching),
                            IString(" "),
                            IString(),
                            IString(),
                            IString(),
                            0};
    SearchProgress progress(settings, this);
    progress.display();
  }
  joinSearch();
  enable();
  setFocus();  // also after a stopped search
  SearchOutcome o;
  {
    std::lock_guard<std::mutex> hold(outcomeLock);
    auto it = outcomes.find(this);
    if (it != outcomes.end()) {
      o = it->second;
      outcomes.erase(it);
    }
  }
  // A host search's member is the list's from now on, even when the list is
  // ending (a stop) and loads nothing of it.
  if (o.hostRun && !o.eventsFile.empty()) searchMembers_.push_back(o.eventsFile.str());
  if (stopRequested) return;
  if (o.clearList) clearList();
  if (!o.eventsFile.empty()) openEventsFile(o.eventsFile);
  // The title names the search after every run that loaded its hits, and
  // after a host run that found none.
  if (!o.eventsFile.empty() || o.hostRun) setTitleText(search.searchString);
  // The list now shows this search: the members of the earlier ones go.
  if (o.hostRun) deleteSearchMembers(o.eventsFile.str());
  if (o.reportHits) {
    if (container_->isPopulatedwithValidMessages())
      showListText(text::kHostHits, IString(container_->getValidMessages()), search.searchString);
  } else if (o.listText) {
    showListText(o.listText, o.p1, o.p2, o.p3, o.p4);
  }
  if (o.messageBox) messageBox(o.messageBox, 0, o.p1, o.p2);
  setFocus();
}

void ListWindow::stopSearch(int clearInfo) {
  stopRequested = 1;
  if (clearInfo && infoArea_) infoArea_->setInactiveText(IString());
  FindStringGlobalStop() = 1;
}

namespace {

// "<HOST>LIB/ZOLEVENT(Zxxxxxxx)": the events member of a host search, as
// ownEventsMember names it.
bool isSearchMember(const std::string& spec) {
  const std::string u = upper(spec);
  const std::size_t close = u.find('>'), open = u.rfind("/ZOLEVENT(Z");
  if (u.empty() || u[0] != '<' || close == std::string::npos || open == std::string::npos || open < close ||
      u.size() != open + 19 || u.back() != ')')
    return false;
  return u.find_first_not_of("0123456789ABCDEF", open + 11) == u.size() - 1;
}

}  // namespace

void ListWindow::deleteSearchMembers(const std::string& keep) {
  // This list's own, and those of earlier lists that their history names.
  std::vector<std::string> doomed = searchMembers_;
  for (const std::string& name : openedNames())
    if (isSearchMember(name) && std::find(doomed.begin(), doomed.end(), name) == doomed.end()) doomed.push_back(name);
  std::vector<std::string> kept;
  for (const std::string& spec : doomed) {
    if (upper(spec) == upper(keep) || deleteEventsFile(IString(spec), 0) != 0) {
      if (std::find(searchMembers_.begin(), searchMembers_.end(), spec) != searchMembers_.end()) kept.push_back(spec);
    } else {
      forgetEventsFile(spec);
    }
  }
  searchMembers_ = std::move(kept);
}

void ListWindow::deleteUnlistedSearchMembers() {
  std::vector<std::string> kept;
  const std::vector<std::string> names = openedNames();
  for (const std::string& spec : searchMembers_) {
    const bool listed = std::any_of(names.begin(), names.end(), [&](const std::string& n) { return upper(n) == upper(spec); });
    if (listed || deleteEventsFile(IString(spec), 0) != 0) kept.push_back(spec);
  }
  searchMembers_ = std::move(kept);
}

void ListWindow::joinSearch() {
  if (searchThread_.joinable()) searchThread_.join();
}

std::atomic<int>& FindStringGlobalStop() {
  static std::atomic<int> flag{0};
  return flag;
}

void ListWindow::openSearchDialog() {
  for (ErrorListDialog* d : dialogs)
    if (d) {
      d->setFocus();
      return;
    }
  if (search.localDirectory.str() == " ") search.localDirectory = IString(editorDirectory());
  MultiFileSearchDialog dialog(this, search.searchHistory);
  dialog.setSearchText(search.searchString);
  dialog.setLocalSettings(search.localDirectory, search.localFiles, search.localEventsFile,
                          search.includeSubdirectories);
  dialog.setMemberSettings(search.library, search.file, search.member);
  dialog.setPartSettings(search.project, search.group, search.parts, search.scan);
  dialog.showColumnSettings(search.columnOption, search.startColumn, search.endColumn, search.fromColumn,
                            search.matchCase);
  dialog.selectServer(search.serverName);
  runDialog(kSearchDialogSlot, &dialog);
  if (dialog.result() == 1) startSearch();
}
