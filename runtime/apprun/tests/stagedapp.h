// A generated application as its user has it: the staged stand-in program
// under the component's name beside the component's part definitions and
// subroutines, in a fresh account, started with its real command line and
// driven by a UI script.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/testsupport/scriptrun.h"

namespace apprun::testing {

class StagedApplication {
public:
  StagedApplication(const std::string& component, const std::string& definitions, const std::string& actions)
      : account_(component + "-road"), program_(account_.work() / component) {
    std::filesystem::create_symlink(std::filesystem::path(STAGE_DIR) / "bin" / "apprunner", program_);
    addComponent(component, definitions, actions);
  }
  // A further component of the application, which a subroutine opens.
  void addComponent(const std::string& component, const std::string& definitions, const std::string& actions) {
    namespace fs = std::filesystem;
    fs::create_symlink(fs::path(STAGE_DIR) / "lib" / "libguilang.so", account_.work() / ("lib" + component + ".so"));
    std::ofstream(account_.work() / (component + ".DUV"), std::ios::binary) << definitions;
    std::ofstream(account_.work() / (component + ".act"), std::ios::binary) << actions;
  }
  std::filesystem::path work() const { return account_.work(); }
  // Runs the program to its end under the script (at most 60 seconds).
  testsupport::ScriptRun run(const std::string& script) {
    auto start = account_.start(program_.string());
    start.timeoutSeconds = 60;
    return testsupport::runScript(start, script);
  }
  // Runs the program to its end with the events script `events` (written
  // beside it) and the further arguments (at most 60 seconds).
  testsupport::ScriptRun runEvents(const std::string& events, std::vector<std::string> arguments = {}) {
    const std::filesystem::path file = account_.work() / "events";
    std::ofstream(file, std::ios::binary) << events;
    arguments.insert(arguments.begin(), {"--events", file.string()});
    auto start = account_.start(program_.string(), std::move(arguments));
    start.timeoutSeconds = 60;
    return testsupport::runScript(start, "");
  }

  // Starts the program with the events script `events` beside the test, to
  // run until stopped (or the object goes).
  std::unique_ptr<testsupport::Background> startEvents(const std::string& events, const std::string& name) {
    const std::filesystem::path file = account_.work() / (name + ".events");
    std::ofstream(file, std::ios::binary) << events;
    return std::make_unique<testsupport::Background>(account_.start(program_.string(), {"--events", file.string()}),
                                                     name);
  }
  // The account's run-time folder.
  std::filesystem::path runtimeFolder() const { return account_.path() / "run"; }

private:
  testsupport::FreshAccount account_;
  std::filesystem::path program_;
};

// Every text stands in the program's output.
inline void expectInOutput(const testsupport::ScriptRun& run, std::initializer_list<const char*> texts) {
  for (const char* text : texts) EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out << run.err;
}

}  // namespace apprun::testing
