#include "gui/appbuilder/completion.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>
#include "base/text.h"
#include "gui/appbuilder/buildmessages.h"
#include "gui/appbuilder/javatarget.h"
#include "gui/kapedesign/buildflow.h"
#include "platform/win/error.h"
#include "platform/win/filedata.h"
#include "platform/win/install.h"
#include "platform/win/process.h"

namespace appbuilder {

namespace fs = std::filesystem;

namespace {

constexpr int kFailedDelivery = 1;
constexpr int kStoppedInBatch = 98;
constexpr int kStoppedInBatchYes = 99;
constexpr int kCriticalFailure = 100;

// A link at `at` to `to`, made under a name of its own beside it and renamed
// over what was there; the error's text, or nothing.
std::optional<std::string> placeLink(const fs::path& to, const fs::path& at) {
  const fs::path made = at.parent_path() / (at.filename().string() + ".link-" + std::to_string(::getpid()));
  std::error_code error;
  fs::remove(made, error);
  fs::create_symlink(to, made, error);
  if (!error) fs::rename(made, at, error);
  if (!error) return std::nullopt;
  std::error_code ignored;
  fs::remove(made, ignored);
  return at.string() + ": " + error.message();
}

void fail(BuildSettings& settings, CompletionUi& ui, const std::string& text) {
  reportFailure(settings, ui, text);
}

// A delete of the build's own leftovers: a failure is told in the build's
// output and leaves the result alone (what was built is delivered).
void removeNoted(CompletionUi& ui, const fs::path& file) {
  std::error_code error;
  fs::remove(file, error);
  if (error) reportUncounted(ui, file.string() + ": cannot delete: " + error.message());
}

std::optional<std::string> copyResult(const fs::path& source, const fs::path& target) {
  return copyResultFile(source, target);
}

std::string heldFileMessage(const fs::path& target, const std::string& reason) {
  return target.filename().string() + " " + builderText(kMsgHeldFile) + " (" + std::to_string(kMsgTagBase) + "-" +
         std::to_string(kMsgHeldFile) + ")\n" + reason;
}

// A copy that fails: in batch mode reported at once; otherwise the user may
// retry (a running program may hold the file). False when it stays failed.
bool copyWithRetry(BuildSettings& settings, CompletionUi& ui, const fs::path& source, const fs::path& target) {
  for (;;) {
    const std::optional<std::string> error = copyResult(source, target);
    if (!error) return true;
    if (settings.batch || ui.ask(kMsgHeldFile, heldFileMessage(target, *error)) != CompletionUi::Answer::Retry) {
      fail(settings, ui, *error);
      return false;
    }
  }
}

bool isRegularFile(const fs::path& file) {
  std::error_code ignored;
  return fs::is_regular_file(file, ignored);
}

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Every file of the target directory but "MACRO.LOG", on into `dir`.
void copyTargetFilesTo(BuildSettings& settings, CompletionUi& ui, const fs::path& dir) {
  std::error_code error;
  fs::create_directories(dir, error);
  if (error) {
    fail(settings, ui, dir.string() + ": cannot make the test directory: " + error.message());
    return;
  }
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(settings.targetDir, error))
    if (entry.is_regular_file() && entry.path().filename() != "MACRO.LOG") files.push_back(entry.path());
  if (error) fail(settings, ui, settings.targetDir.string() + ": cannot list: " + error.message());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) copyWithRetry(settings, ui, file, dir / file.filename());
}

// The user's test directory, else TEST of the product directory; with
// neither (the product's variable unset) the results stay in the target
// directory only.
void copyToTestDirectory(BuildSettings& settings, CompletionUi& ui) {
  if (settings.userTestDir.empty() && settings.productDir.empty()) return;
  copyTargetFilesTo(settings, ui,
                    settings.userTestDir.empty() ? settings.productDir / "TEST" : settings.userTestDir);
}

void copyToSharedTestDirectory(BuildSettings& settings, CompletionUi& ui) {
  if (!settings.sharedTestDir.empty() && WkfUtilities::wkfuValidateDirectory(settings.sharedTestDir.string()))
    copyTargetFilesTo(settings, ui, settings.sharedTestDir);
}

void copyBindFiles(BuildSettings& settings, CompletionUi& ui) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(settings.tempDir(), error)) {
    if (!entry.is_regular_file() || upper(entry.path().extension().string()) != ".BND") continue;
    if (const auto failure = copyResult(entry.path(), settings.targetDir / entry.path().filename()))
      fail(settings, ui, *failure);
  }
}

void runUserBuildCommand(BuildSettings& settings, CompletionUi& ui) {
  std::vector<std::string> words = toolbase::splitArguments(settings.userBuildCommand, false);
  if (words.empty()) return;
  const std::string program = words.front();
  words.erase(words.begin());
  const fs::path testDir = settings.userTestDir.empty() ? settings.productDir / "TEST" : settings.userTestDir;
  for (const std::string& value :
       {settings.projectTitle, settings.projectDir.string(), settings.fileStub,
        fs::path(settings.projectArgument).parent_path().string(), settings.targetDir.string(), testDir.string()})
    words.push_back(value);
  runBuildTool(settings, ui, program, words, false, {}, false);
}

// A move through the one writer: the copy, then the source goes. A
// failure is told in the build's output and leaves the result alone.
void moveNoted(CompletionUi& ui, const fs::path& source, const fs::path& target) {
  if (!isRegularFile(source)) return;
  if (const auto failure = copyResult(source, target)) {
    reportUncounted(ui, *failure);
    return;
  }
  removeNoted(ui, source);
}

// The Java target's classes come from the project directory, where the
// compiler leaves them, in place of the ".class" copy; false when there are
// none. Failures of the deletes and moves are told, not counted.
bool moveJavaClasses(BuildSettings& settings, CompletionUi& ui) {
  if (!isRegularFile(settings.projectFile(".class"))) return false;
  const std::string stub = upperStub(settings);
  for (const char* name : {"", "Applet"}) {
    removeNoted(ui, settings.targetDir / (settings.fileStub + name + ".class"));
    moveNoted(ui, settings.projectFile(std::string(name) + ".class"), settings.targetDir / (stub + name + ".class"));
  }
  return true;
}

// The application's program: an installed program under the stub's name,
// which opens the component of that name (the application program of a
// windowed application, the run time's stub program of one without
// windows). Made under a name of its own beside it and renamed over an
// earlier one.
void linkApplicationProgram(BuildSettings& settings, CompletionUi& ui, const fs::path& installed) {
  const fs::path program = settings.targetDir / upperStub(settings);
  if (!isRegularFile(installed)) {
    fail(settings, ui, installed.string() + ": cannot make the application's program: the program is not installed");
    return;
  }
  if (const auto failure = placeLink(installed, program))
    fail(settings, ui, *failure + ": cannot make the application's program");
}

struct ResultRow {
  const char* extension;
  const char* stem;  // appended to the stub ("Resources")
  const char* prefix = "";  // put in front of it ("lib")
};

// The component's language library is the platform's library of the stub's
// name (libSTUB.so) with the action subroutines STUB.act beside it.
const ResultRow kResultRows[] = {
    {".DLL", ""}, {".so", "", "lib"}, {".act", ""}, {".EXE", ""}, {".DUV", ""}, {".HLP", ""}, {".TXM", ""},
    {".class", ""}, {".properties", "Resources"}, {".VCX", ""}, {".JAR", ""},
};

}  // namespace

namespace {

void reportNonzero(BuildSettings& settings, CompletionUi& ui, const std::string& text, bool counted = true) {
  ui.report(text);
  if (counted && settings.resultCode == 0) settings.resultCode = kFailedDelivery;
}

}  // namespace

void reportFailure(BuildSettings& settings, CompletionUi& ui, const std::string& text) {
  reportNonzero(settings, ui, builderText(kMsgFileOperationFailed) + " " + text);
}

void reportUncounted(CompletionUi& ui, const std::string& text) {
  ui.report(builderText(kMsgFileOperationFailed) + " " + text);
}

std::optional<std::string> copyResultFile(const fs::path& source, const fs::path& target) {
  // A link to an installed file (the compiler's language library) is
  // delivered as the same link: the library finds its own libraries from
  // where it is installed.
  std::error_code linkError;
  if (fs::is_symlink(source, linkError)) {
    const fs::path to = fs::read_symlink(source, linkError);
    if (!linkError && to.is_absolute()) return placeLink(to, target);
  }
  try {
    plat::replaceFile(target, plat::readFileBytes(source));
    std::error_code ignored;
    fs::permissions(target, fs::status(source).permissions(), ignored);
    return std::nullopt;
  } catch (const plat::Error& e) {
    return std::string(e.what());
  }
}

bool runBuildTool(BuildSettings& settings, CompletionUi& ui, const std::string& program,
                  const std::vector<std::string>& arguments, bool wait, const fs::path& directory,
                  bool counted, plat::Timeout waitLimit) {
  try {
    plat::ProcessOptions options;
    options.workingDirectory = directory.empty() ? settings.projectDir : directory;
    options.hidden = true;
    plat::Process process = plat::Process::start(program, arguments, options);
    if (!wait) return true;
    std::optional<int> ended = process.wait(waitLimit);
    if (!ended) {
      process.kill();
      process.wait();
      reportNonzero(settings, ui,
                    builderText(kMsgToolFailed) + " " + program + " was ended after " +
                        std::to_string(std::chrono::duration_cast<std::chrono::seconds>(waitLimit).count()) +
                        " s",
                    counted);
      return false;
    }
    const int code = *ended;
    if (code == 0) return true;
    reportNonzero(settings, ui, builderText(kMsgToolFailed) + " " + program + " ended with " + std::to_string(code),
                  counted);
  } catch (const plat::Error& e) {
    reportNonzero(settings, ui, builderText(kMsgToolFailed) + " " + e.what(), counted);
  }
  return false;
}

CompletionTools installedCompletionTools() {
  return {"rexx", plat::installDir(plat::InstallDir::Bin) / "kape2evt",
          plat::installDir(plat::InstallDir::Bin) / "merrowedit"};
}

bool eventsFileHasErrors(const fs::path& eventsFile) {
  std::ifstream in(eventsFile);
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, 5, "ERROR") == 0) return true;
  return false;
}

bool deliverResults(BuildSettings& settings, CompletionUi& ui, const CompletionTools& tools) {
  const fs::path temp = settings.tempDir();
  const std::string stub = upperStub(settings);
  for (const ResultRow& row : kResultRows) {
    fs::path source = temp / (row.prefix + settings.fileStub + row.stem + row.extension);
    const fs::path target = settings.targetDir / (row.prefix + stub + row.stem + row.extension);
    // A program without windows gets the run time's stub program as its
    // executable (below) in place of one the project holds.
    if (std::string_view(row.extension) == ".EXE" && settings.nonGui && settings.windowsTarget()) {
      if (const auto built = fileInAnyCase(settings.projectDir, settings.fileStub + ".EXE")) {
        removeNoted(ui, *built);
        continue;
      }
    }
    const bool java = settings.target == TargetKind::Java;
    if (java && std::string_view(row.extension) == ".class" && moveJavaClasses(settings, ui)) continue;
    fs::path to = target;
    const fs::path serialized = settings.projectFile("_ser.JAR");
    if (java && std::string_view(row.extension) == ".JAR" && isRegularFile(serialized)) {
      source = serialized;
      to = settings.targetDir / serialized.filename();
    }
    if (!isRegularFile(source)) continue;
    if (!copyWithRetry(settings, ui, source, to)) return false;
  }
  if (settings.application && !settings.nonGui && settings.windowsTarget() &&
      isRegularFile(settings.targetDir / ("lib" + stub + ".so")))
    linkApplicationProgram(settings, ui, plat::installDir(plat::InstallDir::Bin) / "apprunner");
  if (settings.nonGui && settings.windowsTarget())
    linkApplicationProgram(settings, ui, settings.runtimeDir / "system" / "kapestb2");
  // The project's server definitions, in whatever letter case the user's
  // file has, go out under the name the application looks for.
  if (const auto servers = fileInAnyCase(settings.projectDir, settings.fileStub + ".RST")) {
    if (const auto failure = copyResult(*servers, settings.targetDir / (stub + ".RST")))
      fail(settings, ui, *failure);
  }
  if (settings.target != TargetKind::Win) {
    copyToTestDirectory(settings, ui);
    copyToSharedTestDirectory(settings, ui);
  }
  if (settings.target == TargetKind::Java) makeAppletPages(settings, ui, tools);
  return true;
}

void removeTempDirectory(const BuildSettings& settings, CompletionUi& ui) {
  std::error_code error;
  fs::remove_all(settings.tempDir(), error);
  if (error) reportUncounted(ui, settings.tempDir().string() + ": cannot remove: " + error.message());
  removeNoted(ui, settings.projectDir / "MAKEFILE");
}

void completeBuild(BuildSettings& settings, CompletionUi& ui, const CompletionTools& tools, int result,
                   bool stopped, const fs::path& traceFile) {
  if (stopped) {
    removeTempDirectory(settings, ui);
    // The user's stop delivers nothing and keeps the result code as it was;
    // in batch mode the caller chooses which of the two stop codes it gets.
    if (settings.batch)
      settings.resultCode =
          ui.ask(kMsgStopQuestion, composeMessage(settings.projectTitle, kMsgStopQuestion)) ==
                  CompletionUi::Answer::Yes
              ? kStoppedInBatchYes
              : kStoppedInBatch;
    return;
  }

  const fs::path events = settings.projectFile(".EVT");
  const bool earlierErrors = eventsFileHasErrors(events);
  // A conversion that fails is told in the build's output; the result
  // stays the build's.
  runBuildTool(settings, ui, tools.rexx.string(),
               {tools.eventsScript.string(), "\"" + traceFile.string() + "\"",
                settings.fileStub.find_first_of(" \t") == std::string::npos ? settings.fileStub
                                                                             : "\"" + settings.fileStub + "\"",
                earlierErrors ? "1" : "0", events.string()},
               true, {}, false, tools.waitLimit);
  settings.resultCode = result;
  const bool hasErrors = eventsFileHasErrors(events);

  if (result != 0) {
    if (settings.critical) settings.resultCode = kCriticalFailure;
    // Said on standard error in every mode: in batch mode it is all a shell sees.
    ui.report("the build failed with " + std::to_string(result) + ": " +
              (hasErrors ? "its errors are in " + events.string() : "its trace is " + traceFile.string()));
    if (!settings.batch) {
      if (!hasErrors) {
        ui.tell(kMsgBuildFailed, composeMessage(settings.projectTitle, kMsgBuildFailed));
      } else if (ui.ask(kMsgShowErrors, composeMessage(settings.projectTitle, kMsgShowErrors)) ==
                     CompletionUi::Answer::Ok &&
                 !ui.showErrorsInDesigner()) {
        runBuildTool(settings, ui, tools.sourceEditor.string(), {"/MERROW", "/E", events.string()}, false);
      }
    }
  } else {
    std::error_code ignored;
    if (!fs::is_directory(settings.targetDir, ignored)) {
      if (!settings.batch)
        ui.tell(kMsgNoTargetDir, composeMessage(settings.projectTitle, kMsgNoTargetDir, settings.targetDir.string()));
      fail(settings, ui, settings.targetDir.string() + ": the target directory does not exist");
    } else {
      // A stopped delivery skips the later steps; a result that was not
      // delivered keeps the success notice from showing. The side steps
      // (deletes, moves, the user's command) only tell of their failures.
      if (deliverResults(settings, ui, tools)) {
        copyBindFiles(settings, ui);
        runUserBuildCommand(settings, ui);
      }
      if (settings.resultCode == 0 && !settings.batch && ui.successNotificationOn()) {
        const int number = settings.helpCompilerMissing ? kMsgSucceededWithoutHelp : kMsgBuildSucceeded;
        ui.tell(number, composeMessage(settings.projectTitle, number));
      }
    }
    removeNoted(ui, traceFile);
  }
  removeTempDirectory(settings, ui);
}

}  // namespace appbuilder
