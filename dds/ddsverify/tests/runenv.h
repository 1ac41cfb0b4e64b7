// A temporary folder per test, with the configuration, run-time, trace and
// error-log locations pointed into it and the current directory set to it;
// everything is removed and restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dds/ddsverify/options.h"
#include "platform/testsupport/testsupport.h"

class DdsTempDir : public ::testing::Test {
protected:
  void SetUp() override {
    dirs_.emplace("ddsfront");
    dir_ = dirs_->path();
    savedCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    trace_.emplace("OSTRIN_TRACE", (dir_ / "trace.log").string());
    workDir_.emplace("MERROWTMPDIR", dir_.string());
    ddsOptions() = ddsOptionStore{};
  }
  void TearDown() override {
    setOptionStreams(nullptr, nullptr);
    std::filesystem::current_path(savedCwd_);
    workDir_.reset();
    trace_.reset();
    dirs_.reset();
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  void write(const std::string& name, const std::string& content) const {
    std::ofstream(path(name), std::ios::binary) << content;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
  // The DDS message numbers shown so far (trace), in order.
  std::vector<int> shownMessages() const {
    std::vector<int> numbers;
    const std::string text = read("trace.log");
    const std::regex id(R"(\*DDS(\d{4}):)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), id); it != std::sregex_iterator(); ++it)
      numbers.push_back(std::stoi((*it)[1]));
    return numbers;
  }

  std::filesystem::path dir_;
  std::filesystem::path savedCwd_;

private:
  std::optional<testsupport::UserDirs> dirs_;
  std::optional<testsupport::ScopedEnv> trace_, workDir_;
};

// A DDS statement line: columns 1-80, `text` placed from column `column`.
inline std::string ddsLine(int column, const std::string& text, std::string line = std::string(80, ' ')) {
  line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return line;
}
// A statement line of form type "A" (column 6), then each text at its
// 1-based column, in order.
inline std::string ddsStatement(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string line = ddsLine(6, "A");
  for (const auto& [column, text] : parts) line = ddsLine(column, text, line);
  return line;
}
// Source text of the statement lines, each ended by a line end.
inline std::string ddsSourceText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}
// A number entry right-aligned in `width` columns ("" stays blank).
inline std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}
