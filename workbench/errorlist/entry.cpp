// The extension's entry: the editor command "LIST" with its verbs, and the
// option string of the search verbs.
#include <QCoreApplication>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/editorcore.h"
#include "platform/classlib/gui/iapp.h"
#include "workbench/errorlist/internal.h"
#include "workbench/errorlist/listids.h"
#include "workbench/errorlist/listwindow.h"

using namespace errorlist;

namespace {

// Ends both lists: a search stops, and its thread ends before its window
// goes. A list with a dialog open stays for the dialog to end: -1, else 0.
int closeLists() {
  int result = 0;
  for (ListWindowType kind : {compileErrors, searchResults}) {
    ListWindow* w = listWindowSlot(kind);
    if (!w) continue;
    // The search is stopped even if an open dialog then keeps the window; the other list is still
    // closed in that case.
    if (kind == searchResults && !w->searchFinished) w->stopSearch(1);
    if (w->hasOpenDialog()) {
      result = -1;
      continue;
    }
    // The search thread must have ended before the window it works for is deleted.
    w->joinSearch();
    delete w;
  }
  return result;
}

ListWindow* windowOf(ListWindowType kind) {
  // A reference, so that the new window lands in the shared slot where closeLists and the line
  // reports look for it.
  ListWindow*& slot = listWindowSlot(kind);
  if (!slot) {
    slot = new ListWindow(IWindow::desktopWindow(), nullptr, kind);
    slot->sizeTo(ISize(640, 360));
    // The lists go when the program ends, as "LIST CLOSE" ends them, so
    // that their settings are written while the editor is still there. The
    // connection's slot is code of this library: it is undone when the
    // library goes (the editor unloads its extensions before the
    // application object goes, which would undo it too late).
    struct QuitWatch {
      QMetaObject::Connection connection;
      ~QuitWatch() { QObject::disconnect(connection); }
    };
    static QuitWatch watch;
    // Connected once for the library, not once for each window: a list that is closed and opened
    // again finds the connection in place.
    if (!watch.connection)
      watch.connection =
          QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { closeLists(); });
  }
  return slot;
}

void showWithFocus(ListWindow* w) {
  w->show();
  w->setFocus();
}

// The name to load: "<host>file" when a host is given.
IString eventsName(const IString& file, const IString& host) {
  if (host.empty()) return file;
  return IString("<" + host.str() + ">" + file.str());
}

bool allDigits(const std::string& s) {
  // An empty string is not a number, nor is one with a sign. The cast is needed because isdigit is
  // undefined for negative char values.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::string editorValue(const char* query) {
  char reply[2800] = {};
  QuilletQuery(query, reply);
  const std::string r = reply;
  const std::size_t blank = r.find(' ');
  // Only the first blank separates, so "NAME my file.c" gives "my file.c" whole.
  return blank == std::string::npos ? std::string() : r.substr(blank + 1);
}

std::string quotedEntry(const std::string& name) {
  return name.find(' ') != std::string::npos ? "\"" + name + "\"" : name;
}

// The words of the entry's text: blanks between them, a word in double
// quotes may hold blanks ("" inside stands for one quote). A workstation
// path begins with "/", so the words are not read as options.
std::vector<std::string> entryWords(const std::string& text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    std::string word;
    if (text[i] == '"') {
      // For example, "a ""b"" c" becomes the one word a "b" c. Without a closing quote the word
      // runs to the end of the text; text directly after a closing quote starts a new word.
      for (++i; i < text.size(); ++i) {
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            word += '"';
            ++i;
            continue;
          }
          ++i;
          break;
        }
        word += text[i];
      }
    } else {
      while (i < text.size() && text[i] != ' ') word += text[i++];
    }
    // An empty pair of quotes is kept as an empty word, so the arguments after it hold their
    // positions.
    words.push_back(word);
  }
  return words;
}

}  // namespace

std::string errorlist::editorDirectory() {
  const std::string drive = editorValue("DRIVE"), directory = editorValue("DIRECTORY");
  if (directory.empty() && drive.empty()) {
    // No document in the editor: the folder the editor was started in.
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    return ec ? std::string() : here.string();
  }
  return drive.empty() ? directory : drive + ":" + directory;
}

// The option string of SHOWFIND and GETFINDSTRING: 0 help shown, 1 an
// events file of hits opened, 2 ask with the dialog, 3 complete.
int readSearchOptions(ListWindow* w, const IString& options) {
  constexpr int value = CmdLineOption::requiredParm | CmdLineOption::joinedParm;
  CmdLineOption asis("ASIS", "A", 1, 0), linenum("LINENUM", "L", 1, 0), eventf("EVENTF", "EF", value, 0),
      column("COLUMN", "COL", 12, 0), filtersFile("FILTERSFILE", "FF", value, 0), filter("FILTER", "I", value, 0),
      subdirs("SUBDIRECTORIES", "S", 1, 0), grep("GREP", "Y", 1, 0), server("SERVER", "SRV", value, 0),
      open("OPEN", "O", value, 0), library("LIBRARY", "LIB", value, 0), file("FILE", "F", value, 0),
      project("PROJECT", "PRJ", value, 0), group("GROUP", "GRP", value, 0), prompt("PROMPT", "P", 1, 0),
      scan("SCAN", "SCAN", 1, 0);
  CmdLine line(options, 0);
  for (CmdLineOption* o : {&asis, &linenum, &eventf, &column, &filtersFile, &filter, &subdirs, &grep, &server, &open,
                           &library, &file, &project, &group, &prompt, &scan})
    line.registerOption(o);
  // Help is a word of its own, never "/h" inside a path or a search string.
  const bool help = line.isHelpRequested();
  line.parse();
  if (help) {
    UtilStartProcess(IString("MERROWHELP"), IString("MERROWFSTR  ZOLGS400.IDM"));
    return 0;
  }
  // OPEN takes precedence: the other options are not looked at, and the search settings stay as
  // they are.
  if (open.isSpecified()) {
    w->openEventsFile(open.parm(1));
    return 1;
  }
  int outcome = 2;
  // These are the window's own settings and outlast the command. Switches that are not given
  // (subdirectories, scan, case) are reset to 0, but project, group, library and file keep their
  // earlier values.
  SearchSettings& s = w->search;
  const int files = line.numberOfFiles();
  const int c = column.isSpecified() ? column.numberOfParms() : 0;
  std::string searchString;
  std::vector<std::string> names;
  auto columnValue = [&](int i) { return column.parm(i).str(); };
  // COLUMN may have taken in the words after it, so the search string and names are picked out of
  // its parameters. 5, text, a.c gives column 5, string "text", name a.c; 5, 20, text, a.c gives
  // columns 5 to 20 with the same string and name. Digits right after the first column always
  // count as the end column.
  if (files == 0 && c > 1 && !allDigits(columnValue(2))) {
    searchString = columnValue(2);
    for (int i = 3; i <= c; ++i) names.push_back(columnValue(i));
  } else if (files == 0 && c > 2) {
    searchString = columnValue(3);
    for (int i = 4; i <= c; ++i) names.push_back(columnValue(i));
  } else {
    if (files >= 1) searchString = line.file(1).str();
    for (int i = 2; i <= files; ++i) names.push_back(line.file(i).str());
    for (int i = c > 1 && !allDigits(columnValue(2)) ? 2 : 3; i <= c; ++i) names.push_back(columnValue(i));
  }
  // Upper case, because the tests for LOCAL and /PLX below compare exactly.
  s.serverName = server.isSpecified() ? IString(upper(server.parm(1).str())) : IString("LOCAL");
  s.searchString = IString(searchString);
  const std::string srv = s.serverName.str();
  const bool local = srv == "LOCAL";
  // The server name decides which settings are filled: /PLX servers take project, group and parts,
  // other hosts take library, file and member.
  const bool parts = !local && srv.find("/PLX") != std::string::npos;
  if (local) {
    s.localDirectory = IString(editorDirectory());
    s.includeSubdirectories = subdirs.isSpecified() ? 1 : 0;
    if (eventf.isSpecified()) s.localEventsFile = eventf.parm(1);
  } else if (parts) {
    if (project.isSpecified()) s.project = IString(project.parm(1).subString(1, 32)).strip();
    if (group.isSpecified()) s.group = IString(group.parm(1).subString(1, 32)).strip();
    s.scan = scan.isSpecified() ? 1 : 0;
  } else {
    if (library.isSpecified()) s.library = IString(library.parm(1).subString(1, 10)).strip();
    if (file.isSpecified()) s.file = IString(file.parm(1).subString(1, 10)).strip();
  }
  s.matchCase = asis.isSpecified() ? 1 : 0;
  // Option 1 is no column limit, 2 a range, 3 from one column on: "5 20" gives 2 with 5 and 20, "5
  // text" gives 3 with 5.
  if (c == 0 || !allDigits(columnValue(1))) {
    s.columnOption = 1;
  } else if (c > 1 && allDigits(columnValue(2))) {
    s.columnOption = 2;
    s.startColumn = std::atoi(columnValue(1).c_str());
    s.endColumn = std::atoi(columnValue(2).c_str());
  } else {
    s.columnOption = 3;
    s.fromColumn = std::atoi(columnValue(1).c_str());
  }
  // Without names or filters the previous file settings stay, and the dialog asks for the rest.
  if (!filter.isSpecified() && !filtersFile.isSpecified() && names.empty()) return outcome;
  std::string list;
  if (local && filter.isSpecified()) {
    const std::string value = filter.parm(1).str();
    const std::size_t slash = value.find_last_of("/\\");
    list += quotedEntry(slash == std::string::npos ? value : value.substr(slash + 1)) + " ";
    if (slash != std::string::npos && (value.find(':') != std::string::npos || value.front() == '/'))
      s.localDirectory = IString(value.substr(0, slash + 1));
  }
  if (local && filtersFile.isSpecified()) list += quotedEntry("@" + filtersFile.parm(1).str()) + " ";
  for (const std::string& n : names) list += quotedEntry(n) + " ";
  if (local) {
    s.localFiles = IString(list);
  } else if (parts) {
    // Parts are given in pairs of words, so an odd count is filled up: "a b c" gets "*ALL" as its
    // fourth word.
    if (IString(list).numWords() % 2) list += " *ALL";
    s.parts = IString(list);
  } else {
    s.member = IString(list);
  }
  // The search starts without the dialog only when nothing is left to ask: a string, files, and
  // for a host also its project and group or library and file. PROMPT or a dialog already open
  // prevents it.
  if (!prompt.isSpecified() && !searchString.empty() && !IString(list).strip().empty() && !w->hasOpenDialog() &&
      (local || (parts && project.isSpecified() && group.isSpecified()) ||
       (!parts && library.isSpecified() && file.isSpecified()))) {
    outcome = 3;
    if (local && !eventf.isSpecified()) s.localEventsFile = "MERROWFIND.EVT";
  }
  return outcome;
}

extern "C" ERRORLIST_API int QuilletEntry(const char* text) {
  try {
    const IString all(text ? text : "");
    // The text is read in two ways: these words have their quotes removed, while rest below keeps
    // the raw text, quotes included, for the option parser.
    const std::vector<std::string> words = entryWords(all.str());
    // A word that was not given comes back empty, so empty() serves as the test for a missing
    // argument.
    auto word = [&](std::size_t n) { return n < words.size() ? IString(words[n]) : IString(); };
    const std::string verb = upper(word(0).str());
    const IString arg1 = word(1), arg2 = word(2);
    const IString rest = all.numWords() > 1 ? all.subString(all.indexOfWord(2)) : IString();
    if (verb == "SHOWERR") {
      ListWindow* w = windowOf(compileErrors);
      const IString name = eventsName(arg1, arg2);
      // With show on update the window comes forward only if the file could be opened; without it
      // the file is loaded and the window is left as it stands.
      if (w->isShowOnUpdate()) {
        if (!arg1.empty()) {
          if (w->openEventsFile(name)) showWithFocus(w);
        } else {
          showWithFocus(w);
        }
      } else if (!arg1.empty()) {
        w->openEventsFile(name);
      }
    } else if (verb == "SHOWERRWITHFOCUS") {
      ListWindow* w = windowOf(compileErrors);
      showWithFocus(w);
      if (!arg1.empty()) w->openEventsFile(eventsName(arg1, arg2));
    } else if (verb == "SHOWFIND") {
      ListWindow* w = windowOf(searchResults);
      if (all.numWords() <= 1) {
        showWithFocus(w);
        // A list that already holds hits is only shown again; the search dialog comes up for an
        // empty one.
        if (!w->container()->isPopulated()) w->runCommand(listid::menuBar::kSearchFiles);
      } else {
        const int outcome = readSearchOptions(w, rest);
        // After outcome 0 (help) the window is not brought forward.
        if (outcome > 0) showWithFocus(w);
        if (outcome == 2) w->runCommand(listid::menuBar::kSearchFiles);
        if (outcome == 3) w->startSearch();
      }
    } else if (verb == "CLOSE") {
      // The one verb whose result can differ from 0: -1 tells the caller that a list stayed
      // because of an open dialog.
      return closeLists();
    } else if (verb == "CHANGEDLINE" || verb == "DELETEDLINE") {
      // Takes the slot directly, since windowOf would create a window just for a line report.
      ListWindow* w = listWindowSlot(compileErrors);
      if (!w) return 0;
      // The command carries the mark id alone, so the document name and line are asked of the
      // editor, which must still be at the reported line.
      const IString name(editorValue("NAME")), number(editorValue("LINENUMBER"));
      if (verb == "CHANGEDLINE")
        w->changedLine(name, number, arg1);
      else
        w->deletedLine(name, number, arg1);
    } else if (verb == "CLEARERR" || verb == "CLEARFIND") {
      if (ListWindow* w = listWindowSlot(verb == "CLEARERR" ? compileErrors : searchResults))
        w->runCommand(listid::menuBar::kClearList);
    } else if (verb == "GETEVENT") {
      ListWindow* w = windowOf(compileErrors);
      w->show();
      if (!arg1.empty()) w->openEventsFile(arg1);
      w->runCommand(listid::menuBar::kOpenEventsFile);
    } else if (verb == "GETFINDSTRING") {
      ListWindow* w = windowOf(searchResults);
      // The outcome is not used: the options only fill in the settings, and the dialog opens in
      // each case.
      if (all.numWords() > 1) readSearchOptions(w, rest);
      w->show();
      w->openSearchDialog();
    }
    return 0;
  } catch (...) {
    // No exception may leave through this C entry into the editor.
    return 0;
  }
}
