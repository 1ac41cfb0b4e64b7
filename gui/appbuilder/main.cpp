// appbuilder PROJECT [/WIN | /JAVA] [/B] [/CRIT]: builds one project of the
// GUI designer into a runnable application in the project's target
// directory. The build-flow library gives the project's values; the build
// runs under the status window; the exit code is the build's result.
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "gui/appbuilder/buildblock.h"
#include "gui/appbuilder/buildmessages.h"
#include "gui/appbuilder/buildoptions.h"
#include "gui/appbuilder/completion.h"
#include "gui/appbuilder/javatarget.h"
#include "gui/appbuilder/makefile.h"
#include "gui/appbuilder/startup.h"
#include "gui/appbuilder/statusdialog.h"
#include "gui/kapedesign/buildflow.h"
#include "gui/partcanvas/designutil.h"
#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/iexception.h"
#include "platform/win/error.h"
#include "platform/win/install.h"
#include "platform/win/process.h"
#include "platform/win/programoptions.h"

namespace fs = std::filesystem;
using namespace appbuilder;

namespace {

constexpr int kStopBeforeBuild = 1;

const char kUsage[] =
    "usage: appbuilder PROJECT [/WIN | /JAVA] [/B] [/CRIT]\n"
    "       appbuilder -h | --help | --version\n"
    "Builds the GUI designer's project PROJECT into its target directory\n"
    "(RT_WIN32; RT_WIN with /WIN, RT_JAVA with /JAVA). /B builds without a\n"
    "question or message, /CRIT ends a failed build with 100.\n"
    "exit status: 0 built (or the options prompt cancelled); 1 a stop before\n"
    "the build or a result not delivered; the build's result when it failed;\n"
    "98, 99 stopped in batch mode; 2 for a bad command line\n";

// Messages and questions under the build title; in batch mode none is shown
// and each check takes its non-interactive outcome.
class BuilderUi : public CompletionUi {
public:
  BuilderUi(const BuildSettings& settings, std::string title) : settings_(settings), title_(std::move(title)) {}

  bool question(int number) {
    if (settings_.batch) return true;
    IMessageBox box;
    box.setTitle(title_);
    return box.show(composeMessage(settings_.projectTitle, number),
                    IMessageBox::yesNoButton | IMessageBox::queryIcon) == IMessageBox::yes;
  }
  // A stop before the build: said on standard error (all a shell sees in
  // batch mode), and shown in a box outside it.
  void message(int number, const std::string& insert = "") {
    std::string text = composeMessage(settings_.projectTitle, number, insert);
    std::string line = text;
    for (char& c : line)
      if (c == '\n') c = ' ';
    std::fprintf(stderr, "appbuilder: %s\n", line.c_str());
    if (settings_.batch) return;
    IMessageBox box;
    box.setTitle(title_);
    box.show(text, IMessageBox::okButton | IMessageBox::errorIcon);
  }
  void exceptionText(const std::string& text) {
    std::fprintf(stderr, "appbuilder: %s\n", text.c_str());
    if (settings_.batch) return;
    IMessageBox box;
    box.setTitle(title_);
    box.show(text, IMessageBox::okButton | IMessageBox::errorIcon);
  }

  Answer ask(int number, const std::string& text) override {
    IMessageBox box;
    box.setTitle(title_);
    const IMessageBox::Style buttons = number == kMsgShowErrors  ? IMessageBox::okCancelButton
                                       : number == kMsgHeldFile ? IMessageBox::retryCancelButton
                                                                : IMessageBox::yesNoButton;
    switch (box.show(text, buttons | IMessageBox::queryIcon)) {
      case IMessageBox::yes:
        return Answer::Yes;
      case IMessageBox::no:
        return Answer::No;
      case IMessageBox::ok:
        return Answer::Ok;
      case IMessageBox::retry:
        return Answer::Retry;
      default:
        return Answer::Cancel;
    }
  }
  void tell(int, const std::string& text) override {
    IMessageBox box;
    box.setTitle(title_);
    box.show(text, IMessageBox::okButton | IMessageBox::informationIcon);
  }
  // On standard error and, while the status window is there, in its output
  // area, where the user reads the build's trace.
  void report(const std::string& text) override {
    std::fprintf(stderr, "appbuilder: %s\n", text.c_str());
    if (status_) status_->appendOutput(text + "\n");
  }
  void showIn(StatusDialog* status) { status_ = status; }
  bool showErrorsInDesigner() override {
    const std::optional<std::uint32_t> designer = designerWindowWithProject(settings_.projectArgument);
    return designer && sendIfWindow(*designer, kDesignerShowErrors, 0);
  }
  bool successNotificationOn() override { return getVProfileObject()->isBuildSuccessNotificationOn() != 0; }

  // A message to a window of this or another process, when the handle still
  // names one; false when it does not or the send fails.
  static bool sendIfWindow(std::uint32_t handle, unsigned long message, unsigned long parameter) {
    const IWindowHandle window(handle);
    try {
      if (handle == 0 || !window.isWindow()) return false;
      window.sendEvent(message, IEventParameter1(parameter));
      return true;
    } catch (const IException&) {
      return false;
    }
  }

private:
  const BuildSettings& settings_;
  std::string title_;
  StatusDialog* status_ = nullptr;
};

struct ProjectValues {
  bool prompt = false;
  unsigned long organizer = 0;
};

// The project's values from the build-flow library.
ProjectValues fetchProjectInfo(BuildSettings& settings) {
  WkfIntegrate project(nullptr, settings.projectArgument);
  ProjectValues values;
  settings.projectDir = fs::path(project.wkfGetProjectInfo(WkfIntegrate::kProjectDirectory).str());
  settings.fileStub = project.wkfGetNylFileStub().str();
  settings.projectTitle = project.wkfGetProjectTitle().str();
  IString options;
  values.prompt = project.wkfGetBuildOptions(options) != 0;
  if (settings.target == TargetKind::Java) values.prompt = project.wkfGetBuildOptionsJava(options) != 0;
  settings.options = options.str();
  values.organizer = project.wkfProjectOrganizerHandle();
  settings.application = project.wkfIsProjectAnApp() != 0;
  settings.nonGui = project.wkfIsProjectNonGUI() != 0;
  settings.userTestDir = project.wkfGetUserTestDir().str();
  settings.userBuildCommand = project.wkfGetUserBuildCmd().str();
  if (settings.target == TargetKind::Java) settings.options = separateJavaCompilerOption(settings.options);
  return values;
}

// The run-time directory's files (the makefile template) are read from
// the installation when the variable is unset.
fs::path directoryVariable(const char* name) {
  const std::string value = NylGlobal::getenv(name);
  return value.empty() ? plat::installDir() : fs::path(value);
}

// The help compiler the makefile's help targets run (the stand-in of the
// installation).
bool helpCompilerInstalled() {
  std::error_code error;
  return fs::is_regular_file(plat::installDir(plat::InstallDir::Bin) / "helpcompile", error);
}

int runBuilder(int argc, char** argv) {
  IApplication& app = IApplication::current();
  app.setArgs(argc, argv);
  BuildSettings settings;
  settings.projectArgument = argv[1];
  std::error_code absoluteError;
  settings.projectPath = fs::absolute(settings.projectArgument, absoluteError);
  parseBuilderOptions(std::vector<std::string>(argv + 2, argv + argc), settings);
  // The product directory only as the variable names it: nothing of a
  // build goes into the installation.
  settings.productDir = NylGlobal::getenv("TOLQADIR");
  settings.templateDir = NylGlobal::getenv(templateDirVariable(argv[0]).c_str());
  settings.runtimeDir = directoryVariable("TOLQARUNDIR");
  const std::string title = buildTitle(settings);
  BuilderUi ui(settings, title);

  ProjectValues project;
  try {
    project = fetchProjectInfo(settings);
  } catch (const IException& e) {
    ui.exceptionText(e.text());
    return kStopBeforeBuild;
  }
  const OptionValue valueOf = [&settings](const std::string& option) -> std::optional<std::string> {
    IString value;
    if (!WkfUtilities::wkfuGetOptionValue(1, option, settings.options, value)) return std::nullopt;
    return value.str();
  };

  settings.sharedTestDir = getVProfileObject()->getString("SharedTestDirectory", "");
  // A shared test directory that cannot be used: the build goes on without
  // it only when the user says so (always in batch mode).
  if (!settings.sharedTestDir.empty() && !WkfUtilities::wkfuValidateDirectory(settings.sharedTestDir.string())) {
    if (!ui.question(kMsgSharedTestDirBad)) return kStopBeforeBuild;
    settings.sharedTestDir.clear();
  }

  // One build of a project at a time: the block is made in one step, so two
  // builders started together never both go on.
  plat::SharedMemory block = plat::SharedMemory::create(buildBlockName(settings.projectArgument), kBuildBlockSize);
  if (block.alreadyExisted()) {
    ui.message(kMsgBuildRunning);
    return kStopBeforeBuild;
  }

  if (project.prompt && !settings.batch) {
    IString options = settings.options;
    BldOptionsPromptDialog prompt(settings.projectTitle, settings.application ? 1 : 0, kDefaultBuildOptions,
                                  options, nullptr, settings.target == TargetKind::Java ? 2 : 1);
    if (prompt.showModally() == BldOptionsPromptDialog::kCancelled) return settings.resultCode;
    settings.options = options.str();
  }

  try {
    plat::setCurrentDirectory(settings.projectDir);
  } catch (const plat::Error& e) {
    ui.exceptionText(e.what());
    return kStopBeforeBuild;
  }
  std::error_code error;
  if (!fs::is_regular_file(projectFileInAnyCase(settings, ".WZN"), error)) {
    ui.message(kMsgNoProgramSource, settings.projectFile(".WZN").string());
    return kStopBeforeBuild;
  }
  const std::optional<fs::path> target = targetDirectory(settings);
  if (!target) {
    ui.message(kMsgNoTargetDir, targetDirectoryName(settings).string());
    return kStopBeforeBuild;
  }
  settings.targetDir = *target;
  if (optionsContain(settings.options, "/APPLETDIR")) settings.appletDir = valueOf("/APPLETDIR").value_or("");
  if (settings.target == TargetKind::Java && !settings.batch && !settings.appletDir.empty() &&
      !WkfUtilities::wkfuValidateDirectory(settings.appletDir.string()) && !ui.question(kMsgAppletDirBad))
    return kStopBeforeBuild;
  bool reuseRefused = false;
  if (!prepareTempDirectory(settings, [&] { return !(reuseRefused = !ui.question(kMsgTempDirExists)); })) {
    if (!reuseRefused)
      std::fprintf(stderr, "appbuilder: %s: the temporary folder cannot be made\n", settings.tempDir().c_str());
    return kStopBeforeBuild;
  }
  // From here the temporary folder and the makefile are the build's: they
  // go however the build ends, an exception included (the completion
  // removes them first, and says when it cannot).
  struct BuildLeftovers {
    const BuildSettings& settings;
    ~BuildLeftovers() {
      std::error_code ignored;
      fs::remove_all(settings.tempDir(), ignored);
      fs::remove(settings.projectDir / "MAKEFILE", ignored);
    }
  } leftovers{settings};

  BuilderUi::sendIfWindow(static_cast<std::uint32_t>(project.organizer), kOrganizerBuildState, 0);
  if (!settings.batch) {
    if (const std::optional<std::uint32_t> designer = designerWindowWithProject(settings.projectArgument))
      BuilderUi::sendIfWindow(*designer, kDesignerBuildStarts, 0);
  }

  applyBuildOptions(settings, valueOf);
  // The build goes on without the icon; the user is told it is missing.
  if (const std::optional<std::string> failure = copyApplicationIcon(settings, valueOf))
    std::fprintf(stderr, "appbuilder: %s\n", failure->c_str());
  try {
    if (settings.target == TargetKind::Java) prepareJavaBuild(settings);
    const DependencyLists dependencies = collectDependencies(settings);
    settings.helpCompilerMissing = !helpCompilerInstalled();
    writeMakefile(settings, dependencies);
  } catch (const std::exception& e) {
    // A file the make needs could not be written: the build cannot start,
    // and the user is told so before anything else runs.
    ui.message(kMsgBuildNotStarted, e.what());
    removeTempDirectory(settings, ui);
    return kStopBeforeBuild;
  }

  const CompletionTools tools = installedCompletionTools();
  StatusDialog status(title, settings, block, plat::installDir(plat::InstallDir::Bin) / "kapecspw",
                      [&](int result, bool stopped, const fs::path& trace) {
                        completeBuild(settings, ui, tools, result, stopped, trace);
                        app.exit(0);
                      });
  ui.showIn(&status);
  app.run();
  ui.showIn(nullptr);
  BuilderUi::sendIfWindow(static_cast<std::uint32_t>(project.organizer), kOrganizerBuildState, 1);
  return settings.resultCode;
}

}  // namespace

int main(int argc, char** argv) {
  const plat::ProgramUsage usage{"appbuilder", kUsage};
  if (const int status = plat::standardOptions(argc, argv, usage); status >= 0) return status;
  if (argc > 1 && argv[1][0] == '-') return plat::unknownOption(usage, argv[1]);
  if (argc < 2) return plat::badCommandLine(usage, "a project file is needed");
  // A failure nothing else reports ends the build as failed, after what
  // the build made is gone.
  static_assert(plat::kProgramFailed == kBuildToolFailed);
  return plat::runProgram(usage, [&] { return runBuilder(argc, argv); });
}
