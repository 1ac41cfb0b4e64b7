#include "gui/appbuilder/buildrunner.h"

#include <chrono>
#include <optional>
#include <system_error>
#include <utility>
#include "gui/appbuilder/buildblock.h"
#include "gui/appbuilder/buildmessages.h"
#include "gui/appbuilder/javatarget.h"
#include "platform/win/error.h"
#include "platform/win/filedata.h"
#include "platform/win/process.h"

namespace appbuilder {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kReadBlock = 4096;
constexpr std::size_t kLongestCarriedVariable = 2048;
constexpr plat::Timeout kReadPoll{50};
// How long the pipe is read after the launcher has ended, for output still
// on its way; a child of the launcher that keeps the pipe open longer does
// not hold the build.
constexpr std::chrono::milliseconds kAfterLauncher{300};
// How long a launcher that closed its output may still run, first on its
// own, then after the stop request, before it is ended.
constexpr plat::Timeout kAfterOutput{3000};

}  // namespace

std::vector<std::pair<std::string, std::string>> buildEnvironment(const BuildSettings& settings) {
  std::vector<std::pair<std::string, std::string>> variables;
  if (settings.windowsTarget()) {
    std::string lib = (settings.runtimeDir / "system").string() + ";";
    if (settings.target == TargetKind::Win) lib += (settings.runtimeDir / "system" / "windll").string() + ";";
    const std::string earlier = plat::getEnv("LIB").value_or("");
    if (!earlier.empty() && earlier.size() < kLongestCarriedVariable) lib += earlier;
    variables.emplace_back("LIB", lib);
  }
  if (settings.target == TargetKind::Java)
    variables.emplace_back("CLASSPATH", javaClassPath(settings, plat::getEnv("CLASSPATH").value_or("")));
  if (!settings.helpCacheDir.empty()) variables.emplace_back("MERROWCACHEDIR", settings.helpCacheDir);
  return variables;
}

BuildRunner::BuildRunner(const BuildSettings& settings, const plat::SharedMemory& block, BuildListener& listener,
                         fs::path launcher)
    : settings_(settings),
      block_(block),
      listener_(listener),
      launcher_(std::move(launcher)),
      traceFile_(settings.projectFile(".TRC")) {}

BuildRunner::~BuildRunner() {
  if (thread_.joinable()) thread_.join();
}

void BuildRunner::start() { thread_ = std::thread([this] { run(); }); }

void BuildRunner::requestStop() { stopRequest(block_).store(1); }

void BuildRunner::say(std::string& trace, const std::string& text) {
  trace += text;
  listener_.buildOutput(text);
}

// The project's own trace, unless another build holds it or it stands as
// something else than a file (a folder): then the fallback trace.
void BuildRunner::chooseTraceFile(std::string& trace) {
  const fs::path own = settings_.projectFile(".TRC");
  const fs::path hold = own.string() + ".lock";
  traceHold_ = plat::LockFile::takeExclusive(hold.string());
  std::error_code error;
  const fs::file_status status = fs::status(own, error);
  const bool replaceable = !fs::exists(status) || fs::is_regular_file(status);
  if (traceHold_ && replaceable) return;
  traceFile_ = settings_.projectDir / kFallbackTrace;
  const char* why = traceHold_ ? " is not a file"
                    : fs::exists(hold, error) ? " is held by another build"
                                              : " cannot be held";
  say(trace, own.string() + why + ": the trace is " + traceFile_.string() + "\n");
}

// A trace that cannot be written goes to the fallback trace; one that cannot
// be written there either is told.
void BuildRunner::writeTrace(const std::string& trace) {
  try {
    plat::replaceFile(traceFile_, trace);
    return;
  } catch (const plat::Error& e) {
    listener_.buildOutput(std::string(e.what()) + "\n");
    if (traceFile_.filename() == kFallbackTrace) return;
  }
  traceFile_ = settings_.projectDir / kFallbackTrace;
  listener_.buildOutput("the trace is " + traceFile_.string() + "\n");
  try {
    plat::replaceFile(traceFile_, trace);
  } catch (const plat::Error& e) {
    listener_.buildOutput(std::string(e.what()) + "\n");
  }
}

void BuildRunner::run() {
  std::string trace;
  chooseTraceFile(trace);
  std::error_code error;
  const fs::path events = settings_.projectFile(".EVT");
  if (fs::remove(events, error), error)
    say(trace, events.string() + ": cannot delete the earlier events file: " + error.message() + "\n");
  const int result = runLauncher(trace);
  writeTrace(trace);
  done_.store(true);
  listener_.buildEnded(result);
}

int BuildRunner::runLauncher(std::string& trace) {
  std::optional<plat::Process> launcher;
  try {
    plat::ProcessOptions options;
    options.environment = buildEnvironment(settings_);
    options.workingDirectory = settings_.projectDir;
    options.hidden = true;
    options.redirectOutput = true;
    options.errorToOutput = true;
    launcher.emplace(plat::Process::start(launcher_.string(), {buildBlockName(settings_.projectArgument)}, options));
  } catch (const plat::Error& e) {
    say(trace, builderText(kMsgLauncherFailed) + " " + e.what() + "\n");
    return kBuildToolFailed;
  }

  std::optional<std::chrono::steady_clock::time_point> endedAt;
  char buffer[kReadBlock];
  try {
    plat::PipeEnd& pipe = launcher->output();
    for (;;) {
      if (pipe.waitReadable(kReadPoll)) {
        const std::size_t n = pipe.read(buffer, sizeof buffer);
        if (n == 0) break;
        say(trace, std::string(buffer, n));
      }
      // The launcher's end is checked on every turn, so a leftover writer
      // cannot hold the build open.
      if (!endedAt && !launcher->running()) endedAt = std::chrono::steady_clock::now();
      if (endedAt && std::chrono::steady_clock::now() - *endedAt >= kAfterLauncher) break;
    }
  } catch (const plat::Error& e) {
    say(trace, std::string(e.what()) + "\n");
  }
  std::optional<int> ended = launcher->wait(kAfterOutput);
  if (!ended) {
    requestStop();
    ended = launcher->wait(kAfterOutput);
  }
  if (!ended) {
    say(trace, launcher_.filename().string() + " closed its output and did not end: it was ended\n");
    launcher->kill(kBuildToolFailed);
    ended = launcher->wait();
  }
  const int exitCode = ended.value_or(kBuildToolFailed);
  const int result = static_cast<int>(buildResult(block_).load());
  // A launcher that failed before it wrote a result is a failed build too.
  if (result == 0 && exitCode != 0) {
    say(trace, launcher_.filename().string() + " ended with " + std::to_string(exitCode) + "\n");
    return exitCode > 0 ? exitCode : kBuildToolFailed;
  }
  return result;
}

}  // namespace appbuilder
