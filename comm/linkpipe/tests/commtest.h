// Test helpers of the channel and the servers: per-test run-time and
// configuration directories (inherited by child processes), and bounded
// reads of a child's output lines.
#pragma once

#include "platform/win/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace commtest {

class TempDirs {
public:
  TempDirs() {
    std::string pattern = (std::filesystem::temp_directory_path() / "commtest-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(root_ / "config");
    std::filesystem::create_directories(root_ / "run");
    std::filesystem::create_directories(root_ / "tmp");
    ::setenv("OSTRIN_CONFIG_DIR", (root_ / "config").c_str(), 1);
    ::setenv("OSTRIN_RUNTIME_DIR", (root_ / "run").c_str(), 1);
  }
  ~TempDirs() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  const std::filesystem::path& root() const { return root_; }

private:
  std::filesystem::path root_;
};

// A child with its standard input and output in pipes; killed at the end of
// the test when it still runs.
class Child {
public:
  Child(const std::string& program, const std::vector<std::string>& args) {
    plat::ProcessOptions options;
    options.redirectInput = true;
    options.redirectOutput = true;
    process_ = std::make_unique<plat::Process>(plat::Process::start(program, args, options));
  }
  ~Child() {
    if (process_ && !process_->wait(std::chrono::milliseconds(0))) process_->kill();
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
