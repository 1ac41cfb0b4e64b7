#include "base/text.h"
#include "base/toolbase.h"
#include "platform/classlib/gui/iapp.h"

#include "platform/win/install.h"
#include "platform/win/library.h"
#include "platform/win/paths.h"
#include "platform/win/process.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

using namespace toolbase;

namespace {

// The workbench's own help library, in every help window.
constexpr const char* kWorkbenchHelp = "merrowhelp.idm";
// The outside help viewer and the command that initialises it.
constexpr const char* kHelpViewer = "helpviewer";
constexpr const char* kHtmlHelpEntry = "HtmlHelp";
constexpr unsigned long kHelpInitialise = 40;
// Removal of the combined file is retried while the file is busy.
constexpr int kRemoveAttempts = 10;
constexpr auto kRemovePause = std::chrono::milliseconds(700);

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

// The combined files this process made and has not removed yet. They go at
// the latest when the process ends normally (or the library is unloaded), so
// that a window the program never destroys (a frame left to the end, a cached
// dialog) takes its file along. A window that a static object holds may end
// after that: it finds no list and has removed its own file already.
class CombinedFiles {
public:
  // The list, or null once the files were removed at the end.
  static CombinedFiles* instance() {
    static CombinedFiles* files = [] {
      auto* made = new CombinedFiles;
      std::atexit(atEnd);
      return made;
    }();
    return ended_ ? nullptr : files;
  }

  void add(const std::string& file) {
    const std::lock_guard<std::mutex> hold(lock_);
    files_.insert(file);
  }
  void forget(const std::string& file) {
    const std::lock_guard<std::mutex> hold(lock_);
    files_.erase(file);
  }

private:
  static void atEnd() {
    CombinedFiles* files = instance();
    if (!files) return;
    files->removeAll();
    ended_ = true;
    delete files;
  }
  void removeAll() {
    const std::lock_guard<std::mutex> hold(lock_);
    for (const std::string& file : files_) ::unlink(file.c_str());
    files_.clear();
  }

  static inline std::atomic<bool> ended_{false};
  std::mutex lock_;
  std::set<std::string> files_;
};

// A new temporary file name in dir with the prefix "TMP"; empty when none can be made.
std::string temporaryName(const std::string& dir) {
  std::string folder = dir;
  if (folder.empty()) {
    std::error_code ec;
    folder = std::filesystem::temp_directory_path(ec).string();
    if (ec) folder = "/tmp";
  }
  std::string templ = plat::joinPath(folder, "TMPXXXXXX");
  const int fd = ::mkstemp(templ.data());
  if (fd < 0) return std::string();
  // Only the name is wanted now; the file is made by the first library.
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
  if (combinedFile_.isEmpty()) return;
  for (int attempt = 0; attempt < kRemoveAttempts; ++attempt) {
    if (std::remove(combinedFile_.c_str()) == 0 || errno != EBUSY) break;
    std::this_thread::sleep_for(kRemovePause);
  }
  if (CombinedFiles* files = CombinedFiles::instance()) files->forget(str(combinedFile_));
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
    if (appendLibrary(full, str(combinedFile_))) added = true;
  }
  if (added) {
    // Only a file this window made is the process's to remove at its end.
    if (CombinedFiles* files = CombinedFiles::instance()) files->add(str(combinedFile_));
    IHTMLHelpWindow::addLibraries(combinedFile_.c_str());
  }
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
