// The end of a build: the trace turned into the events file, a failed build
// reported with its errors offered, a successful one delivered from _TMP_
// into the target directory and on to the test directories, the user's build
// command started, and the temporary files removed. It fixes the result code
// that becomes the program's exit code:
//   0    the build succeeded and every result was delivered, or the user
//        stopped it outside batch mode (nothing is delivered then)
//   1    a result or copy that failed
//        (each is reported); a failed delete, move, events conversion or
//        user build command is told in the build's output and leaves the
//        result alone
//   R    the build failed with the result R
//   100  the build failed and "/CRIT" was given
//   99, 98  a user stop in batch mode, answered Yes or No
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include "gui/appbuilder/buildsettings.h"
#include "platform/win/sync.h"

namespace appbuilder {

// The user's side of the completion; the status window answers with message
// boxes. Nothing is asked or told in batch mode except the stop question.
class CompletionUi {
public:
  enum class Answer { Yes, No, Ok, Cancel, Retry };
  virtual ~CompletionUi() = default;
  // A message with choices (Yes/No, OK/Cancel, Retry/Cancel).
  virtual Answer ask(int number, const std::string& text) = 0;
  // A message without a choice.
  virtual void tell(int number, const std::string& text) = 0;
  // A failure of the completion, for the build output (and standard error).
  virtual void report(const std::string& text) = 0;
  // Asks the designer that has this project open to show the build errors;
  // false when no designer has it open.
  virtual bool showErrorsInDesigner() = 0;
  virtual bool successNotificationOn() = 0;
};

// The installed programs the completion starts, each as an argument list.
struct CompletionTools {
  std::filesystem::path rexx;          // the REXX interpreter
  std::filesystem::path eventsScript;  // kape2evt: trace, stub, flag, events file
  std::filesystem::path sourceEditor;  // the source editor: its error list shows the events file
  std::filesystem::path jar = "jar";   // the Java archive tool
  // How long a tool the completion waits for may run (the events
  // conversion, the archive tool); one that runs longer is ended and told.
  plat::Timeout waitLimit = std::chrono::minutes(5);
};

// The installed tools: rexx from the system, kape2evt and the source editor
// merrowedit in bin/.
CompletionTools installedCompletionTools();

// True when a line of the file begins with "ERROR"; false when it cannot be
// read.
bool eventsFileHasErrors(const std::filesystem::path& eventsFile);

// Runs the completion for the build result `result`; `stopped` when the user
// stopped the build. Sets settings.resultCode.
void completeBuild(BuildSettings& settings, CompletionUi& ui, const CompletionTools& tools, int result,
                   bool stopped, const std::filesystem::path& traceFile);

// The delivery of the results and what follows it (the server definitions,
// the test directories). False when it was stopped.
bool deliverResults(BuildSettings& settings, CompletionUi& ui, const CompletionTools& tools);

// Deletes _TMP_ with everything in it and MAKEFILE of the project directory;
// a failure is told in the build's output and leaves the result alone. The project's
// stub.DUV stays: the designer writes it when the project is saved, and the
// next build reads it again.
void removeTempDirectory(const BuildSettings& settings, CompletionUi& ui);

// The steps' shared means. A file operation that failed, reported under the
// text 8243; it makes the result code nonzero.
void reportFailure(BuildSettings& settings, CompletionUi& ui, const std::string& text);
// The same report for a step that leaves the result code alone (the Java
// steps after the make, the deletes and moves).
void reportUncounted(CompletionUi& ui, const std::string& text);
// A copy through the one writer, with the source's permissions; the error's
// text, or nothing.
std::optional<std::string> copyResultFile(const std::filesystem::path& source,
                                          const std::filesystem::path& target);
// Starts a program as an argument list in `directory` (empty: the project
// directory); waits for it when asked, at most `waitLimit`: one that runs
// longer is ended. False (reported) when it cannot start or, waited for,
// ends with a failure or is ended; the failure makes the result code nonzero
// only when `counted`.
bool runBuildTool(BuildSettings& settings, CompletionUi& ui, const std::string& program,
                  const std::vector<std::string>& arguments, bool wait,
                  const std::filesystem::path& directory = {}, bool counted = true,
                  plat::Timeout waitLimit = CompletionTools{}.waitLimit);

}  // namespace appbuilder
