// Reading an events file into the list: one file item per source file and,
// under it, one message item per diagnostic, in a fixed order; emptying the
// list; and removing the temporary source copies an events file names.
#include <filesystem>
#include <fstream>

#include "workbench/errorlist/internal.h"
#include "workbench/errorlist/listwindow.h"

using namespace errorlist;

namespace {

// A line of the events file without its line end.
bool readEventsLine(std::ifstream& in, std::string& line) {
  // The files are opened in binary mode, so the carriage return of a CR LF line end arrives here
  // and is taken off below. An empty line still returns true; false means that nothing more could
  // be read.
  if (!std::getline(in, line)) return false;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return true;
}

// "*?/*?/*?/*?": four non-empty parts, separated by slashes (a part of a
// change-managed project: project, group, type, part).
bool namesPart(const std::string& name) {
  // The first three parts end at a slash and the fourth takes all the rest, further slashes
  // included. "P/G/T/M" and "P/G/T/M/X" pass; "P/G/T" lacks a slash and "P//T/M" has an empty
  // part, so both fail.
  std::size_t start = 0;
  for (int part = 0; part < 4; ++part) {
    const std::size_t slash = part < 3 ? name.find('/', start) : name.size();
    if (slash == std::string::npos) return false;
    if (part == 3) return slash > start;
    if (slash == start) return false;
    start = slash + 1;
  }
  return false;
}

// The name of a FILEID record: `length` characters from the start of word 6.
std::string fileIdName(const IString& record) {
  // The length, not the next blank, ends the name, so a name with blanks stays whole: with 9 in
  // word 5, "my file.c" is taken in full. A negative length counts as 0.
  const unsigned length = static_cast<unsigned>(std::max(0L, record.word(5).asInt()));
  const unsigned at = record.indexOfWord(6);
  IString name = at ? record.subString(at, length) : IString();
  return name.strip().str();
}

// Splits "<host>rest"; false when the name has no such prefix.
bool splitHostName(const std::string& name, std::string& host, std::string& rest) {
  // "<>name" is accepted with an empty host, for which the callers put in the default host. On
  // false neither output is touched, which isLocalFileOtherThanEvents relies on when it presets
  // rest.
  const std::size_t close = name.find('>');
  if (name.empty() || name.front() != '<' || close == std::string::npos || close == 0) return false;
  host = name.substr(1, close - 1);
  rest = name.substr(close + 1);
  return true;
}

}  // namespace

bool errorlist::isLocalFileOtherThanEvents(const std::string& spec) {
  std::string host, rest = spec;
  // Files on a host are not examined and give false, as do names that are no regular file.
  if (splitHostName(spec, host, rest) && upper(host) != "LOCAL") return false;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(rest, ec)) return false;
  std::ifstream in(rest, std::ios::binary);
  std::string line;
  // An empty or unreadable file also gives true, so deleteHistoryFiles leaves it alone.
  return !(in && readEventsLine(in, line) && IString(line).word(1) == "TIMESTAMP");
}

// The working state of one populate call. The table covers a single section, because file ids are
// looked up only among the files since the last PROCESSOR record; it points to file items that the
// container holds.
struct listContainer::ReadState {
  struct Slot {
    short id;
    listFileObject* file;
    // Set when the severity filter dropped at least one message of this file.
    bool filtered;
  };
  std::vector<Slot> table;
  // States 1 and 2 end the reading loop, while 3 lets it go on with what can still be placed.
  int state = 0;  // 0 reading, 1 bad header, 2 bad record, 3 records dropped
  bool firstSection = true;
  long count = 0;
  int findSlot(short id) const {
    for (std::size_t i = 0; i < table.size(); ++i)
      if (table[i].id == id) return static_cast<int>(i);
    return -1;
  }
};

void listContainer::finishSection(ReadState& state) {
  for (ReadState::Slot& slot : state.table) {
    // Only a file that lost all its messages to the filter gets a placeholder; one that had none
    // to begin with stays without a row.
    if (!slot.file->messages_.empty() || !slot.filtered) continue;
    auto* placeholder = new listStringObject();
    placeholder->group_ = 2;
    addStringObjectAsLastChildOfFile(placeholder, slot.file);
    // The placeholder counts as a message, so a list whose messages were all filtered still counts
    // as populated.
    ++state.count;
  }
}

// A message goes among the messages of its group after every message that
// is not greater (line, then column): groups 0, 1 and 2 follow each other.
void listContainer::insertMessage(ReadState& state, int slot, listStringObject* message, int group) {
  (void)state;
  listFileObject* file = state.table[static_cast<std::size_t>(slot)].file;
  message->group_ = group;
  std::vector<listStringObject*>& list = file->messages_;
  std::size_t at = 0;
  while (at < list.size() && list[at]->group_ < group) ++at;
  while (at < list.size() && list[at]->group_ == group && stringObjectCompare(list[at], message) <= 0) ++at;
  if (at == list.size())
    addStringObjectAsLastChildOfFile(message, file);
  else
    addStringObjectBefore(message, list[at], file);
}

int listContainer::populate(IString eventsFile, int reuseCopy) {
  setInfoAreaText(text::kReading);
  // The name is a parameter by value because clearing empties eventFileName_, which refreshList
  // passes in.
  if (listType_ == sourcePageErrors) {
    if (populated_) clear();
  } else if (listWindow_) {
    listWindow_->clearList();
  } else {
    clear();
  }
  setInfoAreaText(text::kReading);

  // Where the file is read from: a local path, or the local copy of a host file.
  std::string localFile = eventsFile.str();
  bool hostFile = false;
  std::string host;
  bool fetched = true;
  // The source page's list takes the name as a plain path, without looking for a host prefix.
  if (listType_ != sourcePageErrors) {
    std::string hostName, rest;
    if (upper(localFile).rfind("<LOCAL>", 0) == 0) {
      localFile = localFile.substr(7);
    } else if (splitHostName(localFile, hostName, rest)) {
      hostFile = true;
      host = upper(hostName);
      // One fixed name serves all host files, so each fetch replaces the copy before it, and
      // reuseCopy reads whatever the last fetch left, without contacting the host.
      localFile = getTempDir().str() + "/HOST.EVT";
      if (!reuseCopy) {
        ListWindow::HostLink& link = ListWindow::hostLink();
        if (host.empty()) host = link.defaultHost().str();
        if (host.empty()) displayCommonErrorMessage(msg::kNoDefaultHost, 0, IString(), IString());
        if (!link.hostIsReachable(IString(host))) {
          fetched = false;
          displayCommonErrorMessage(msg::kHostUnreachable, 0, IString(host), IString());
        } else if (link.getFile(IString(host), IString(rest), IString(localFile)) != 0) {
          fetched = false;
        }
      }
    }
  }

  // Stored after the clearing, which would erase it, and before the open, so that refreshList can
  // try a file again whose reading failed.
  eventFileName_ = eventsFile;
  std::ifstream in;
  if (fetched) in.open(localFile, std::ios::binary);
  std::string line;
  // An empty file fails here like a missing one, since it has no header line to read.
  if (!fetched || !in || !readEventsLine(in, line)) {
    populated_ = 0;
    setInfoAreaText(text::kCannotOpen, eventsFile);
    if (listWindow_) listWindow_->updateMenuState(false);
    return -1;
  }

  ReadState state;
  {
    const IString header(line);
    // A bad header skips the loop but not the closing steps below, so the result is then 0 and not
    // -1.
    if (header.numWords() < 3 || header.word(1) != "TIMESTAMP") state.state = 1;
  }
  // Switched on again after the loop. The loop leaves only through its condition or break, so a
  // return added inside it would leave the refresh off.
  setRefresh(false);
  bool first = true;
  while (state.state == 0 || state.state == 3) {
    if (!first && !readEventsLine(in, line)) break;
    if (first) {
      first = false;
      continue;  // the header
    }
    const IString record(line);
    const std::string word1 = record.word(1).str();
    if (word1.empty()) continue;
    if (word1[0] == 'P') {
      if (word1 != "PROCESSOR") continue;
      // A new section closes the one before it. Its files stay in the list; only the table is
      // emptied, so that the same ids can stand for other files.
      if (!state.firstSection) {
        finishSection(state);
        state.table.clear();
      }
      state.firstSection = false;
    } else if (word1[0] == 'F') {
      if (word1 != "FILEID") continue;
      if (record.numWords() < 6) {
        // The continue leads to the loop condition, which ends the reading; what was listed up to
        // here stays.
        state.state = 2;
        continue;
      }
      const short id = static_cast<short>(record.word(3).asInt());
      const std::string name = fileIdName(record);
      std::string recordHost = host;
      // For host SYS1, "/home/a.c" is listed as "<SYS1/IFS>/home/a.c" and "P/G/T/M" as
      // "<SYS1/PLX>P/G/T/M". The suffix goes on a copy of the host, so the next record starts from
      // the plain name.
      if (hostFile) {
        if (!name.empty() && name.front() == '/') {
          if (recordHost.find("/IFS") == std::string::npos) recordHost += "/IFS";
        } else if (namesPart(name) && recordHost.find("/PLX") == std::string::npos) {
          recordHost += "/PLX";
        }
      }
      std::string text;
      long documentNumber = 0;
      int byNumber = 0;
      std::string ignoredHost, ignoredRest;
      if (hostFile && !splitHostName(name, ignoredHost, ignoredRest)) {
        text = "<" + recordHost + ">" + name;
      } else if (!name.empty() && name.front() == ':') {
        // ":12" stands for the document with number 12, opened by number instead of by name. In a
        // host events file such a name has already taken the branch above.
        documentNumber = IString(name.substr(1)).asInt();
        text = listText(text::kDocumentNumber).str() + " " + name.substr(1);
        byNumber = 1;
      } else {
        text = name;
      }
      auto* file = new listFileObject(IString(text), id, static_cast<short>(record.word(4).asInt()), byNumber,
                                      documentNumber);
      // deleteTemporaryCopies applies the same test to the record, so the two must change
      // together.
      if (record.numWords() > 6 && record.word(record.numWords()) == "1") file->setTemporary(true);
      // The limit is checked against the table of the current section. A file beyond it was not
      // yet added to the list and so is deleted here.
      if (static_cast<int>(state.table.size()) >= kListMaxFiles) {
        delete file;
        state.state = 3;
        continue;
      }
      addFileObject(file);
      state.table.push_back({id, file, false});
    } else if (word1[0] == 'E') {
      if (record.numWords() < 14) {
        state.state = 2;
        continue;
      }
      const short id = static_cast<short>(record.word(3).asInt());
      const std::string severity = record.word(11).str();
      // A filter of five or more letters lets everything pass, as does a record without a
      // severity. With the filter "EST" a message of severity W is dropped and its file marked,
      // for finishSection to see.
      if (severityFilter_.length() < 5 && !severity.empty() && !severityFilter_.includes(IString(severity))) {
        const int slot = state.findSlot(id);
        if (slot >= 0) state.table[static_cast<std::size_t>(slot)].filtered = true;
        continue;
      }
      const long severityClass = record.word(4).asInt();
      if (severityClass < 0) continue;
      IString text = record.subString(record.indexOfWord(14));
      // Message id "MSG0012" and severity "E" give "MSG0012E" and a blank in front of the text.
      if (showMessageIds_ && isErrorList_) text = record.word(10) + record.word(11) + " " + text;
      auto* message = new listStringObject(text, record, static_cast<int>(severityClass));
      int slot = -1;
      // Ids 0 and 999 go to the file with id 1. If that is not there, the message is dropped, and
      // only 999 is noted as a dropped record.
      if (id == 999 || id == 0) {
        slot = state.findSlot(1);
        if (slot < 0 && id == 999) state.state = 3;
      } else {
        slot = state.findSlot(id);
        // An unknown id means a damaged record, unless files were already dropped: then it may
        // belong to one of them and the reading goes on.
        if (slot < 0 && state.state != 3) state.state = 2;
      }
      if (slot < 0) {
        delete message;
        continue;
      }
      int group = 1;
      if (severityClass == 0)
        group = 0;
      else if (severityClass == 2)
        group = 2;
      else
        group = message->startLine() > 0 ? 1 : 2;
      insertMessage(state, slot, message, group);
      ++state.count;
    }
  }
  // The last section has no PROCESSOR record after it to close it. After a damaged header or
  // record no placeholders are added.
  if (state.state == 0 || state.state == 3) finishSection(state);
  eventsFileLoaded_ = 1;
  validMessages_ = state.count;
  removeCleanFiles();
  expandAllFiles(1);
  setRefresh(true);
  if (!files_.empty()) setCursor(files_.front());
  if (state.count == 0) setInfoAreaText(text::kNoHits);
  populated_ = state.count > 0 ? 1 : 0;
  if (listWindow_) listWindow_->updateMenuState(!files_.empty());
  // Damage is reported with an error message, dropped records only in the information area.
  if (state.state == 1 || state.state == 2)
    displayCommonErrorMessage(msg::kEventsFileDamaged, 0, eventsFile, IString());
  else if (state.state == 3)
    setInfoAreaCommonText(msg::kEventsFileDamaged, eventsFile);
  return static_cast<int>(state.count);
}

void listContainer::clear() {
  eventFileName_ = IString();
  populated_ = 0;
  validMessages_ = 0;
  eventsFileLoaded_ = 0;
  char reply[2800] = {};
  EditorQry("DOCUMENTS", reply);
  // The second word of the reply is the value; with "0" or nothing there, no document is open and
  // there are no marks to take back. This runs before the files are deleted, because resetInEditor
  // works on them.
  if (wordOf(reply, 2) != "0" && wordOf(reply, 2) != "")
    for (listFileObject* f : files_)
      if (f->marksSet || f->messagesInserted) f->resetInEditor(*this, 1, 1);
  setRefresh(false);
  for (listFileObject* f : files_) {
    for (listStringObject* m : f->messages_) m->viewItem_ = nullptr;
    // The item is detached from its row while it still exists; files_ and primaryFile_ are emptied
    // afterwards so that no pointer to a deleted file remains.
    detachView(f);
    delete f;
  }
  files_.clear();
  primaryFile_ = nullptr;
  setRefresh(true);
}

// The temporary source copies that a host events file names: a copy named
// with its own host is removed there, any other on the events file's host;
// never a workstation file that a record might name. The local copy read
// for the scan goes again afterwards.
void ListWindow::deleteTemporaryCopies(const IString& spec) {
  const std::string name = spec.str();
  std::string host, rest;
  if (!splitHostName(name, host, rest) || upper(host) == "LOCAL") return;
  host = upper(host);
  HostLink& link = hostLink();
  if (host.empty()) host = link.defaultHost().str();
  // A name other than HOST.EVT, so that the copy refreshList reads again is not overwritten.
  const std::string copy = container_->getTempDir().str() + "/TEMP.EVT";
  if (link.getFile(IString(host), IString(rest), IString(copy)) != 0) return;
  // The names are collected first and the inner block closes the stream, so the copy can be
  // removed before the deletions start.
  std::vector<std::string> doomed;
  {
    std::ifstream in(copy, std::ios::binary);
    std::string line;
    if (in && readEventsLine(in, line)) {
      const IString header(line);
      if (header.numWords() >= 3 && header.word(1) == "TIMESTAMP") {
        while (readEventsLine(in, line)) {
          const IString record(line);
          if (record.word(1) != "FILEID") continue;
          // A short record ends the scan, but the names found before it are still deleted.
          if (record.numWords() < 6) break;
          if (!(record.numWords() > 6 && record.word(record.numWords()) == "1")) continue;
          const std::string file = fileIdName(record);
          std::string recordHost = host;
          if (namesPart(file) && recordHost.find("/PLX") == std::string::npos) recordHost += "/PLX";
          std::string ownHost, ownRest;
          if (splitHostName(file, ownHost, ownRest)) {
            if (upper(ownHost) != "LOCAL") doomed.push_back(file);
          } else {
            // The prefix sends the name to the host branch of deleteFile; without it the name
            // would be taken for a local file.
            doomed.push_back("<" + recordHost + ">" + file);
          }
        }
      }
    }
  }
  std::error_code ec;
  std::filesystem::remove(copy, ec);
  // The results are not looked at, so one copy that cannot be deleted does not hold up the others.
  for (const std::string& file : doomed) deleteFile(IString(file), 0);
}
