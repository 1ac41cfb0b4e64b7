// The run of the make launcher: started with the build block's name, its
// standard output and error in one pipe that a worker thread reads. The
// thread never touches a window: it hands what it reads, and at the end the
// build result, to a listener whose implementation posts them to its own
// thread.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include "gui/appbuilder/buildsettings.h"
#include "platform/win/lockfile.h"
#include "platform/win/sharedmemory.h"

namespace appbuilder {

// Result of a build whose launcher could not be run or failed without
// writing a result.
inline constexpr int kBuildToolFailed = 1;
// The project directory's trace of a build whose own trace is held by
// another build or cannot be written.
inline constexpr const char* kFallbackTrace = "TOLQABLD.TRC";

class BuildListener {
public:
  virtual ~BuildListener() = default;
  // Called on the runner's thread.
  virtual void buildOutput(const std::string& text) = 0;
  // Called once, on the runner's thread, after the last output.
  virtual void buildEnded(int result) = 0;
};

class BuildRunner {
public:
  // `block` is the mapped build block; `launcher` the make launcher program.
  BuildRunner(const BuildSettings& settings, const plat::SharedMemory& block, BuildListener& listener,
              std::filesystem::path launcher);
  // Waits for the thread.
  ~BuildRunner();
  BuildRunner(const BuildRunner&) = delete;
  BuildRunner& operator=(const BuildRunner&) = delete;

  // Starts the thread. The events file of an earlier build is deleted, the
  // launcher started in the project directory with the build's environment
  // as its own; the run ends by itself 300 ms after the launcher has ended
  // even when a child of it still holds the pipe. A launcher that closed the
  // pipe gets 3 s to end, then the stop request and 3 s more, then it is
  // ended.
  void start();
  // The stop request for the launcher (word 0 of the build block).
  void requestStop();
  bool done() const { return done_.load(); }
  // Everything the launcher wrote: stub.TRC in the project directory, which
  // the run holds (stub.TRC.lock) until the runner goes; TOLQABLD.TRC there
  // when another build holds stub.TRC, when it stands as something else than
  // a file, or when it cannot be written. Read it once the build has ended.
  const std::filesystem::path& traceFile() const { return traceFile_; }

private:
  void run();
  int runLauncher(std::string& trace);
  void say(std::string& trace, const std::string& text);
  void chooseTraceFile(std::string& trace);
  void writeTrace(const std::string& trace);

  const BuildSettings& settings_;
  const plat::SharedMemory& block_;
  BuildListener& listener_;
  std::filesystem::path launcher_;
  std::filesystem::path traceFile_;
  std::unique_ptr<plat::LockFile> traceHold_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// The variables the launcher gets over the builder's environment, which
// stays as it is: CLASSPATH for the Java target, LIB for the Windows targets
// (the run time's system folder, for the /WIN target its windll folder too,
// then the earlier LIB when it is shorter than 2,048 characters) and
// MERROWCACHEDIR when a help cache directory is set.
std::vector<std::pair<std::string, std::string>> buildEnvironment(const BuildSettings& settings);

}  // namespace appbuilder
