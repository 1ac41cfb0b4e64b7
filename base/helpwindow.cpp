#include "base/text.h"
#include "base/toolbase.h"
#include "platform/classlib/gui/iapp.h"

#include "platform/win/cleanup.h"
#include "platform/win/install.h"
#include "platform/win/library.h"
#include "platform/win/paths.h"
#include "platform/win/process.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <map>
#include <string>

using namespace toolbase;

namespace {

// The workbench's own help library, in every help window.
constexpr const char* kWorkbenchHelp = "merrowhelp.idm";
// The start of the combined files' names.
constexpr const char* kPrefix = "TMP";
// The outside help viewer and the command that initialises it.
constexpr const char* kHelpViewer = "helpviewer";
constexpr const char* kHtmlHelpEntry = "HtmlHelp";
constexpr unsigned long kHelpInitialise = 40;

// Hands a file to the help viewer, when one is installed; its answer is not
// looked at, and without a viewer there is nothing to initialise.
void initialiseHelpViewer(const std::string& file) {
  static std::unique_ptr<plat::Library> viewer;
  try {
    if (!viewer) viewer = std::make_unique<plat::Library>(kHelpViewer);
    using HtmlHelp = void* (*)(const char*, unsigned long, unsigned long);
    if (auto entry = viewer->proc<HtmlHelp>(std::string_view(kHtmlHelpEntry)))
      entry(file.c_str(), kHelpInitialise, 0);
  } catch (const std::exception&) {
  }
}

std::string helpConfigurationFile() {
  char dir[260];
  UtilGetIniDir(dir, sizeof dir);
  return plat::joinPath(plat::toLinuxPath(dir), "HELP/help.cfg");
}

std::string iniDir() {
  char dir[260];
  return UtilGetEnv("MERROWINIDIR", dir, sizeof dir) == 0 ? std::string(dir) : std::string();
}

// The library along the help search path; nothing when it is on none of it.
std::optional<std::filesystem::path> findHelpLibrary(const std::string& name) {
  const std::string path = str(helpSearchPath());
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t end = path.find_first_of(";:", pos);
    if (end == std::string::npos) end = path.size();
    const std::string dir = strip(std::string_view(path).substr(pos, end - pos));
    if (!dir.empty())
      if (auto found = plat::findFileNoCase(plat::toLinuxPath(dir), name)) return found;
    pos = end + 1;
  }
  return std::nullopt;
}

// The combined files this process made and has not removed yet, each held
// as a temporary of the process: a window the program never destroys (a
// frame left to the end, a cached dialog) or a program ended by a signal
// takes its file along. The list itself is never destroyed, so a window
// that a static object holds finds it to the end.
class CombinedFiles {
public:
  static CombinedFiles& instance() {
    // Made in storage of the library's own (not on the heap), so that the
    // list, never destroyed, goes with the library when it is unloaded.
    alignas(CombinedFiles) static unsigned char storage[sizeof(CombinedFiles)];
    static CombinedFiles* files = new (storage) CombinedFiles;
    return *files;
  }

  // Makes the file of that name when this process holds none yet; false
  // when it cannot be made.
  bool hold(const std::string& file) {
    const std::lock_guard<std::mutex> guard(lock_);
    if (files_.count(file)) return true;
    try {
      files_.emplace(file, plat::Temporary::makeFile(file, kPrefix));
      return true;
    } catch (const plat::Error&) {
      return false;
    }
  }
  void remove(const std::string& file) {
    const std::lock_guard<std::mutex> guard(lock_);
    files_.erase(file);
  }

private:
  std::mutex lock_;
  std::map<std::string, plat::Temporary> files_;
};

// A new temporary file name in dir with the prefix "TMP"; empty when none can be made.
std::string temporaryName(const std::string& dir) {
  std::string folder = dir;
  if (folder.empty()) {
    std::error_code ec;
    folder = std::filesystem::temp_directory_path(ec).string();
    if (ec) folder = "/tmp";
  }
  std::string templ = plat::joinPath(folder, std::string(kPrefix) + "XXXXXX");
  const int fd = ::mkstemp(templ.data());
  if (fd < 0) return std::string();
  // Only the name is wanted now; the file is made for the first library.
  ::close(fd);
  ::unlink(templ.c_str());
  return templ;
}

// Appends the library and a line feed to the combined file; false when
// either cannot be opened (a short write still counts as added).
bool appendLibrary(const std::filesystem::path& library, const std::string& combined) {
  std::ifstream in(library, std::ios::binary);
  if (!in) return false;
  const int out = ::open(combined.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, 0600);
  if (out < 0) return false;
  char block[1024];
  for (;;) {
    in.read(block, sizeof block);
    const std::streamsize got = in.gcount();
    if (got <= 0) break;
    if (::write(out, block, static_cast<std::size_t>(got)) != got) break;
  }
  // The line feed keeps the next library's first line a line of its own.
  [[maybe_unused]] const ssize_t ended = ::write(out, "\n", 1);
  ::close(out);
  return true;
}

// A library name as addLibraries takes it: in double quotes, a quote
// inside written twice, so that a name with blanks stays one name.
std::string quotedLibrary(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

IString helpSearchPath() {
  std::string path = strip(plat::getEnv("HELP").value_or(""));
  const std::string ini = iniDir();
  if (!ini.empty() && path.find(ini) == std::string::npos) path += ";" + ini + "/HELP";
  try {
    path += ";" + plat::installDir(plat::InstallDir::Help).string();
  } catch (const std::exception&) {
  }
  return istr(path);
}

// --- IMerrowHelpInstance ----------------------------------------------------

int IMerrowHelpInstance::instances_ = 0;

IMerrowHelpInstance::IMerrowHelpInstance() {
  if (instances_++ == 0) initialiseHelpViewer(helpConfigurationFile());
}

IMerrowHelpInstance::IMerrowHelpInstance(char* file) {
  if (file)
    initialiseHelpViewer(file);
  else if (instances_ == 0)
    initialiseHelpViewer(helpConfigurationFile());
  ++instances_;
}

IMerrowHelpInstance::~IMerrowHelpInstance() { --instances_; }

// --- IMerrowHelpWindow ------------------------------------------------------

IMerrowHelpWindow::IMerrowHelpWindow(const IWindowHandle& window) : IHTMLHelpWindow(window) {
  start();
}

IMerrowHelpWindow::IMerrowHelpWindow(const IHTMLHelpWindow::Settings& settings,
                                     IFrameWindow* frame, const IHTMLHelpWindow::Style& style)
    : IHTMLHelpWindow(settings, frame, style) {
  start();
}

IMerrowHelpWindow::IMerrowHelpWindow(const IResourceId& helpTable, IFrameWindow* frame,
                                     const IHTMLHelpWindow::Style& style)
    : IHTMLHelpWindow(helpTable, frame, style) {
  start();
}

IMerrowHelpWindow::IMerrowHelpWindow(IFrameWindow* frame, const IHTMLHelpWindow::Style& style)
    : IHTMLHelpWindow(frame, style) {
  start();
}

IMerrowHelpWindow::IMerrowHelpWindow(char* helpViewerFile, IFrameWindow* frame,
                                     const IHTMLHelpWindow::Style& style)
    : IMerrowHelpInstance(helpViewerFile), IHTMLHelpWindow(frame, style) {
  start();
}

void IMerrowHelpWindow::start() {
  combinedFile_ = IString();
  addLibraries(kWorkbenchHelp);
}

IMerrowHelpWindow::~IMerrowHelpWindow() {
  if (!combinedFile_.isEmpty()) CombinedFiles::instance().remove(str(combinedFile_));
}

IHTMLHelpWindow& IMerrowHelpWindow::addLibraries(const char* names) {
  const std::string list = strip(names ? names : "");
  if (combinedFile_.isEmpty()) {
    char dir[1024];
    UtilGetTmpDir(dir, 1023);
    combinedFile_ = istr(temporaryName(plat::toLinuxPath(dir)));
  }
  bool added = false;
  std::size_t pos = 0;
  while (!combinedFile_.isEmpty() && pos < list.size()) {
    while (pos < list.size() && isWhite(list[pos])) ++pos;
    std::size_t end = pos;
    while (end < list.size() && !isWhite(list[end])) ++end;
    const std::string name = list.substr(pos, end - pos);
    pos = end;
    if (name.empty()) continue;
    std::optional<std::filesystem::path> found = findHelpLibrary(name);
    if (!found) continue;
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(*found, ec);
    if (ec) full = *found;
    if (CombinedFiles::instance().hold(str(combinedFile_)) && appendLibrary(full, str(combinedFile_)))
      added = true;
  }
  added_ = added;
  if (added) IHTMLHelpWindow::addLibraries(quotedLibrary(str(combinedFile_)).c_str());
  return *this;
}

void IMerrowHelpWindow::addLibrary(const char* name) { IHTMLHelpWindow::addLibraries(name); }

int showHelpPanels(const char* libraries, unsigned long panel) {
  try {
    IMerrowHelpWindow help(static_cast<IFrameWindow*>(nullptr));
    help.addLibraries(libraries);
    help.show(panel);
    // The program ends when the user closes the panels.
    while (help.isVisible()) IApplication::current().waitUntil([&help] { return !help.isVisible(); }, 60000);
    return 0;
  } catch (const IException& e) {
    std::fprintf(stderr, "%s\n", e.text());
    return 1;
  }
}
