// The project organizer: opens a project file of the project directory in
// its window, or hands over to the instance that already shows it.
#include <filesystem>
#include <iostream>

#include "base/toolbase.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/imsgbus.h"
#include "platform/classlib/iexception.h"
#include "platform/win/dirs.h"
#include "platform/win/programoptions.h"
#include "workbench/projectdesk/projectwindow.h"

namespace {

constexpr unsigned short kEnvBufferSize = 256;

IString settingOr(const char* name, const char* fallback) {
  char buffer[kEnvBufferSize] = {};
  UtilGetEnv(name, buffer, kEnvBufferSize);
  std::string value = buffer[0] ? buffer : fallback;
  if (!value.empty() && value.back() == ';') value.pop_back();
  return IString(value);
}

// The project file of an argument: its name without directory, with the
// extension ".WPJ", in the project directory.
IString projectPathOf(const std::string& argument, const std::string& projectDir) {
  std::string name = argument;
  const size_t sep = name.find_last_of("/\\");
  if (sep != std::string::npos) name = name.substr(sep + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name = name.substr(0, dot);
  std::string dir = projectDir;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return IString(projectPath(dir + name + ".WPJ"));
}

// True when the argument names no folder, or the projects folder itself: a
// file of another folder is not opened in place of one of the projects.
bool inProjectsFolder(const std::string& argument, const std::string& projectDir) {
  const size_t sep = argument.find_last_of("/\\");
  if (sep == std::string::npos) return true;
  auto folderOf = [](const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();  // a trailing "/"
    return p;
  };
  return folderOf(argument.substr(0, sep == 0 ? 1 : sep)) == folderOf(projectDir);
}

}  // namespace

constexpr const char* kUsage =
    "usage: projectdesk [PROJECT]\n"
    "The project organizer: opens the project PROJECT of the projects folder\n"
    "$MERROWPRJDIR (its name; any extension stands for .WPJ; a path only into\n"
    "that folder), lists its filters' members and files and runs actions on\n"
    "them, locally or on the host, with their output in the command monitor. A\n"
    "project that another organizer has open is shown there. /? (-h, --help)\n"
    "prints this, --version the program's name and version.\n"
    "exit status: 0, 2 a wrong command line (a project file of another folder)\n";

int main(int argc, char** argv) {
  const plat::ProgramUsage program{"projectdesk", kUsage};
  if (const int rc = plat::standardOptions(argc, argv, program); rc >= 0) return rc;
  MerrowProcess process;
  CmdLine commandLine(0);
  if (commandLine.isHelpRequested()) {
    std::cout << kUsage << std::flush;
    return 0;
  }
  commandLine.parse();
  if (commandLine.hasInvalidOptions()) {
    std::string options = commandLine.invalidOptions().str();
    while (!options.empty() && options.back() == ' ') options.pop_back();
    return plat::unknownOption(program, options);
  }
  if (commandLine.numberOfFiles() > 1) return plat::badCommandLine(program, "one project only");
  const IString settingsDir = settingOr("MERROWINIDIR", "/");
  // The projects are the user's data: by default in the data home.
  const std::string prjDefault = (plat::dataDir() / "PROJECTS" / "Merrow Projects").string() + "/";
  const IString projectDir = settingOr("MERROWPRJDIR", prjDefault.c_str());
  IString projectFile;
  if (commandLine.numberOfFiles() == 1) {
    const std::string argument = commandLine.file(1).str();
    if (!inProjectsFolder(argument, projectDir))
      return plat::badCommandLine(program, argument + " is not in the projects folder " + projectDir.str() +
                                               ": a project is opened by its name there");
    projectFile = projectPathOf(argument, projectDir);
  }
  // The window system starts only once the command line is good.
  IApplication::current().setArgs(argc, argv);
  try {
    IApplication::current().setUserResourceLibrary("ZOLPLMR");
  } catch (const IException& error) {
    std::cout << "Exception thrown by setUserResourceLibrary: " << error.text() << std::endl;
  }

  ProjectWindow window(projectDir, settingsDir);
  // The project named NEW stands for a new project: its dialog follows.
  if (IString::upperCase(IString(std::filesystem::path(projectFile.str()).filename().string())) == "NEW.WPJ") {
    projectFile = IString();
    window.postCommand(deskcmd::kNew);
  }
  if (!projectFile.isEmpty()) {
    const std::optional<InstanceGuard::Holder> holder = window.claimProject(projectFile);
    if (holder) {
      // The instance that has the project comes to the front; this one ends.
      IWindowHandle(holder->window).postEvent(kEventToFront);
      return 0;
    }
    window.openProject(projectFile);
  }
  window.setFocus();
  window.show();
  IApplication::current().run();
  return 0;
}
