// Test helpers of the channel and the servers: per-test run-time and
// configuration directories (inherited by child processes), and bounded
// reads of a child's output lines.
#pragma once

#include "platform/testsupport/testsupport.h"
#include "platform/win/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace commtest {

// The per-user directories of the test (see testsupport::UserDirs) made at
// once, with a tmp/ beside them for the servers' work files.
class TempDirs : public testsupport::UserDirs {
public:
  TempDirs() : UserDirs("commtest") {
    std::filesystem::create_directories(configDir());
    std::filesystem::create_directories(runtimeDir());
    std::filesystem::create_directories(root() / "tmp");
  }
  const std::filesystem::path& root() const { return path(); }
};

// A child with its standard input and output in pipes. At the end of the
// test its input closes and it has a few seconds to end by itself: a child
// that is ending (its exit may take a while under the sanitizers, which check
// for leaks then) is not cut short, which would lose what it reports. One
// that is still running after that is killed.
class Child {
public:
  Child(const std::string& program, const std::vector<std::string>& args) {
    plat::ProcessOptions options;
    options.redirectInput = true;
    options.redirectOutput = true;
    process_ = std::make_unique<plat::Process>(plat::Process::start(program, args, options));
  }
  ~Child() {
    if (process_ && process_->running()) {
      process_->input().close();
      if (!process_->wait(std::chrono::seconds(3))) process_->kill();
    }
    if (pending_.valid()) pending_.wait();
  }
  // The next output line; nothing when none comes within `limit`.
  std::optional<std::string> line(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    if (!pending_.valid())
      pending_ = std::async(std::launch::async, [p = process_.get()] {
        std::string text;
        char c;
        while (p->output().read(&c, 1) == 1 && c != '\n') text += c;
        return text;
      });
    if (pending_.wait_for(limit) != std::future_status::ready) return std::nullopt;
    return pending_.get();
  }
  plat::Process& process() { return *process_; }

private:
  std::unique_ptr<plat::Process> process_;
  std::future<std::string> pending_;
};

}  // namespace commtest
