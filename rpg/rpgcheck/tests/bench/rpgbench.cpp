// rpgbench: source lines verified per second on a generated ILE RPG program
// (20,000 lines unless given), through the verifier's call type 911.
//
//   tests/rpgbench [LINES] [RUNS]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "rpg/rpgcheck/rpgcheck.h"

namespace {

std::string at(std::string line, int column, const std::string& text) {
  const std::size_t pos = static_cast<std::size_t>(column - 1);
  if (line.size() < pos + text.size()) line.resize(pos + text.size(), ' ');
  line.replace(pos, text.size(), text);
  return line;
}

// A program of the usual shape: control statements, many definitions with
// keywords and literals, and calculations in fixed and free form with
// comments and conditional lines among them.
void write_program(const std::filesystem::path& file, int lines) {
  std::ofstream out(file);
  int written = 0;
  auto put = [&](const std::string& line) {
    out << line << '\n';
    ++written;
  };
  put(at(at("", 6, "H"), 7, "DFTACTGRP(*NO) ACTGRP('BENCH') DATFMT(*ISO)"));
  const int definitions = lines / 3;
  for (int i = 0; written < definitions; ++i) {
    if (i % 10 == 0) put(at("", 7, "* definitions of group " + std::to_string(i / 10)));
    std::string d = at(at(at("", 6, "D"), 7, "Field" + std::to_string(i)), 24, "S");
    switch (i % 4) {
      case 0: put(at(at(d, 33, "     10"), 40, "A") + "   INZ('Value " + std::to_string(i) + "')"); break;
      case 1: put(at(at(at(d, 33, "      9"), 40, "P"), 41, " 2") + " INZ(1234.56)"); break;
      case 2: put(at(d, 40, "D") + "   INZ(D'2024-02-29') DATFMT(*ISO)"); break;
      default: put(at(at(d, 33, "      5"), 40, "A") + "   DIM(10) INZ(*BLANKS)"); break;
    }
  }
  put(at("", 7, "/FREE"));
  bool open_if = false;
  for (int i = 0; written < lines - 2; ++i) {
    if (i % 50 == 0) {
      put(at("", 7, "/IF DEFINED(*CRTRPGMOD)"));
      open_if = true;
    } else if (i % 50 == 49) {
      put(at("", 7, "/ENDIF"));
      open_if = false;
    }
    else if (i % 7 == 0) put(std::string(9, ' ') + "// step " + std::to_string(i));
    // Each field takes the value of the next field of its own type.
    else put(std::string(9, ' ') + "Field" + std::to_string(i % 997) + " = Field" + std::to_string(i % 997 + 4) + ";");
  }
  put(at("", 7, open_if ? "/ENDIF" : "// end"));
  put(at("", 7, "/END-FREE"));
}

}  // namespace

int main(int argc, char** argv) {
  const int lines = argc > 1 ? std::max(100, std::atoi(argv[1])) : 20000;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const auto dir = std::filesystem::temp_directory_path() / ("rpgbench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto source = dir / "BENCH.rpgle";
  const auto events = dir / "BENCH.EVT";
  write_program(source, lines);
  rpgcheck::verify_options options;
  rpgcheck::set_default_options(options);
  const std::string source_text = source.string(), events_text = events.string();
  rpgcheck::verify_call_block block{"LOCAL", source_text.c_str(), events_text.c_str(), &options};
  double best = 0;
  int result = 0;
  for (int r = 0; r < runs; ++r) {
    const auto start = std::chrono::steady_clock::now();
    result = LScompCall(nullptr, rpgcheck::kCallRunWithoutEditor, nullptr, nullptr, reinterpret_cast<void**>(&block));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double rate = lines / seconds;
    if (rate > best) best = rate;
    std::printf("run %d: %d lines in %.3f s, %.0f lines/s (result %d)\n", r + 1, lines, seconds, rate, result);
  }
  std::printf("best: %.0f source lines verified per second\n", best);
  if (!std::getenv("RPGBENCH_KEEP")) std::filesystem::remove_all(dir);
  else std::printf("kept %s\n", dir.string().c_str());
  return 0;
}
