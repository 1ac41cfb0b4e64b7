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
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "editor/editorcore.h"
#include "platform/classlib/gui/iapp.h"
#include "comm/hostquery/hostquery.h"
#include "platform/win/dirs.h"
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
  IString deletedEvents;    // an earlier host search's member, deleted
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
std::string memberSearchCommand(const SearchSettings& s, std::string& badName) {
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
  return cmd + "PRTRCDS(*ALL *CHAR) PARM(*EVENTF)";
}

std::string partSearchCommand(const SearchSettings& s, std::string& badName) {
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
  return cmd + "PRTRCDS(*ALL *CHAR) PARM(*EVENTF)";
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
  std::string bad;
  const std::string command = memberSearchCommand(search, bad);
  if (command.empty()) {
    { SearchOutcome o; o.messageBox = msg::kNameNotHostName; o.p1 = IString(bad); leaveOutcome(this, o); }
    return 0;
  }
  return runHostSearch(IString(command));
}

int ListWindow::findInParts() {
  std::string bad;
  const std::string command = partSearchCommand(search, bad);
  if (command.empty()) {
    { SearchOutcome o; o.messageBox = msg::kNameNotHostName; o.p1 = IString(bad); leaveOutcome(this, o); }
    return 0;
  }
  return runHostSearch(IString(command));
}

// Both host commands write their hits into the one events member of the
// host job's current library, which a run deletes before it starts.
int ListWindow::runHostSearch(const IString& commandText) {
  std::string command = commandText.str();
  std::string host = search.serverName.str();
  if (host.find("/PLX") != std::string::npos) host = host.substr(0, host.find("/PLX"));
  HostLink& link = hostLink();
  if (!link.hostIsReachable(IString(host))) {
    { SearchOutcome o; o.messageBox = msg::kHostUnreachable; o.p1 = IString(host); leaveOutcome(this, o); }
    return 0;
  }
  // A search of another list of this account on the same host writes the
  // same member: while that one holds the lock, this one is refused. The
  // lock is held until the list has read the member (startSearch).
  hostSearchLock_ = plat::LockFile::takeExclusive(
      (plat::runtimeDir() / ("hostsearch." + upper(host) + ".lock")).string());
  if (!hostSearchLock_) {
    { SearchOutcome o; o.messageBox = msg::kSearchRunning; o.p1 = IString(host); leaveOutcome(this, o); }
    return 0;
  }
  const IString events("*CURLIB/ZOLEVENT(ZOLEVENT)");
  char answer[256] = {};
  std::string earlier;
  const int before = link.getFileInfo(IString(host), events, answer, sizeof answer);
  if (before == QRERC_INACT || before == QRERC_COMM_ERR) {
    { SearchOutcome o; o.messageBox = msg::kHostUnreachable; o.p1 = IString(host); leaveOutcome(this, o); }
    return 0;
  }
  if (before == 0) {
    // An earlier run's hits would pass for this run's when it finds none.
    earlier = "<" + host + ">" + std::string(answer);
    deleteTemporaryCopies(IString(earlier));
    if (deleteFile(IString(earlier), 0) != 0) {
      { SearchOutcome o; o.listText = text::kNotDeleted; leaveOutcome(this, o); }
      return 0;
    }
  }
  unsigned long flags = 0x40000001;
  const bool batch = menuBar_->containsItem(listid::menuBar::kSubmitInBatch) &&
                     menuBar_->isItemChecked(listid::menuBar::kSubmitInBatch);
  if (batch) {
    command = "SBMMERROWJOB (" + command + ")";
    flags = 0x400;
  }
  const int rc = link.execute(IString(host), IString(command), flags);
  if (rc != 0) {
    { SearchOutcome o; o.deletedEvents = IString(earlier); o.messageBox = msg::kSearchFailed; o.p1 = IString(host); o.p2 = IString(rc); leaveOutcome(this, o); }
    return 0;
  }
  if (batch) {
    { SearchOutcome o; o.deletedEvents = IString(earlier); o.listText = text::kBatchSubmitted; o.p1 = IString("<" + host + ">" + events.str()); leaveOutcome(this, o); }
    return 0;
  }
  std::fill(std::begin(answer), std::end(answer), '\0');
  if (link.getFileInfo(IString(host), events, answer, sizeof answer) == 0) {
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
  if (stopRequested) {
    hostSearchLock_.reset();
    return;
  }
  // The member of an earlier host search is gone: a list that showed it is
  // emptied, as deleting an events file does.
  if (o.clearList || (!o.deletedEvents.empty() && o.deletedEvents.str() == container_->eventFile().str())) clearList();
  if (!o.eventsFile.empty()) openEventsFile(o.eventsFile);
  // The host's events member is read: the next search may write it.
  hostSearchLock_.reset();
  // The title names the search after every run that loaded its hits, and
  // after a host run that found none.
  if (!o.eventsFile.empty() || o.hostRun) setTitleText(search.searchString);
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
