// kapeporg: the project organizer as a stand-in. "kapeporg FILE /GUI"
// opens the build-flow project of the file in a window that lists the
// project's settings, one "key=value" line each; the program ends when
// the window is closed.
#include <cstdio>
#include <sstream>
#include <string>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/win/filedata.h"
#include "platform/win/programoptions.h"

namespace {

const char kUsage[] =
    "usage: kapeporg FILE [/GUI]\n"
    "       kapeporg -h | --help | --version\n"
    "Opens the project of FILE in the project organizer (/GUI: a project of the\n"
    "GUI designer) and lists its settings.\n"
    "exit status: 0 closed, 1 the project file cannot be read, 2 a wrong command line\n";
const plat::ProgramUsage kProgram{"kapeporg", kUsage};

}  // namespace

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  if (const int rc = plat::unknownLongOption(argc, argv, kProgram); rc >= 0) return rc;
  if (argc < 2 || argc > 3) return plat::badCommandLine(kProgram, "one project file, then /GUI or nothing");
  if (argc == 3 && std::string(argv[2]) != "/GUI" && std::string(argv[2]) != "/gui")
    return plat::badCommandLine(kProgram, std::string("unknown argument ") + argv[2]);
  const std::string file = argv[1];
  std::string text;
  try {
    text = plat::readFileBytes(file);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kapeporg: %s\n", e.what());
    return 1;
  }
  IApplication::current().setArgs(argc, argv);
  IFrameWindow frame(0, nullptr, nullptr, IRectangle(60, 60, 560, 360), IFrameWindow::defaultStyle(),
                     ("Project Organizer - " + file).c_str());
  frame.setObjectName("projectorganizer");
  IListBox settings(1, &frame, &frame);
  frame.setClient(&settings);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] != '#') settings.addAsLast(line.c_str());
  frame.show();
  IApplication::current().run();
  return 0;
}
