// merrowshot: the editor's window as a user sees it, as a PNG. Opens the
// files of a MERROWEDIT start line with the editor's own profile and its
// plug-ins, runs editor commands as if typed on the command line, and
// writes the window to a file. Without a display it draws offscreen.
//
//   merrowshot [--size WIDTHxHEIGHT] [--run COMMAND]... OUTPUT.png [start line...]
//
// For example:
//   merrowshot --run "FIND LINE 12" shot.png /ST DSPF samples/CUSTLIST.dds
#include <QApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/merrowedit/editwindow.h"
#include "editor/merrowedit/startline.h"
#include "platform/win/programoptions.h"

namespace {

const char* const kUsage =
    "usage: merrowshot [--size WIDTHxHEIGHT] [--run COMMAND]... OUTPUT.png [start line of merrowedit...]\n"
    "Opens the files of the start line in the editor's window with its plug-ins, runs each COMMAND\n"
    "in turn as if typed on the command line, and writes the window as a PNG to OUTPUT.png.\n"
    "exit status: 0 written, 1 the picture cannot be written, 2 a bad command line\n";
const plat::ProgramUsage kProgram{"merrowshot", kUsage};

void settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<std::string> commands;
  int width = 1000, height = 640;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--run" && i + 1 < args.size()) {
      commands.push_back(args[++i]);
    } else if (a == "--size" && i + 1 < args.size()) {
      if (std::sscanf(args[++i].c_str(), "%dx%d", &width, &height) != 2 || width < 100 || height < 100) {
        std::fprintf(stderr, "merrowshot: not a size: %s\n", args[i].c_str());
        return 2;
      }
    } else if (a.size() > 1 && a[0] == '-') {
      return plat::unknownOption(kProgram, a);
    } else {
      break;
    }
  }
  if (i >= args.size()) return plat::badCommandLine(kProgram, "no output picture named");
  const std::string output = args[i];
  const std::vector<std::string> startArgs(args.begin() + static_cast<long>(i) + 1, args.end());
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);

  QApplication app(argc, argv);
  editor::Editor& e = editor::Editor::instance();
  const merrowedit::StartLine line = merrowedit::parseStartLine(startArgs);
  if (!line.error.empty()) {
    std::fprintf(stderr, "merrowshot: %s\n", line.error.c_str());
    return 2;
  }
  int rc = 0;
  {
    merrowedit::EditWindow window;
    window.resize(width, height);
    merrowedit::runStartLine(e, line);
    window.refresh();
    window.show();
    settle();
    for (const std::string& command : commands) {
      window.runCommand(QString::fromStdString(command));
      settle();
    }
    {
      // Lines a command changed reach the plug-in as they would when the cursor moves on.
      std::lock_guard<std::recursive_mutex> hold(e.lock());
      if (e.current()) e.runPending(e.current());
    }
    window.refresh();
    settle();
    if (!window.grab().toImage().save(QString::fromStdString(output), "PNG")) {
      std::fprintf(stderr, "merrowshot: cannot write %s\n", output.c_str());
      rc = 1;
    } else {
      std::printf("%s\n", e.messageLine().c_str());
    }
  }
  std::lock_guard<std::recursive_mutex> hold(e.lock());
  e.closeAll();
  return rc;
}
