// roundtripbench [LINES]: lines per second loaded into a design and saved
// back as DDS source for a generated display file (20,000 lines unless
// given). A program to run by hand, not a test.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <string>

#include "dds/ddsverify/tests/bench/benchsource.h"
#include "forms/formshell/sourcefile.h"

int main(int argc, char** argv) {
  const int lines = argc > 1 ? std::atoi(argv[1]) : 20000;
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("roundtripbench" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path source = dir / "BENCH.dds";
  std::ofstream(source) << ddsbench::generate(lines);
  const IString name(source.string().c_str());
  std::unique_ptr<SourceFilex> file(SRCFfile(&name, DDS_DSPF));
  using clock = std::chrono::steady_clock;
  const auto start = clock::now();
  file->load();
  const auto loaded = clock::now();
  file->saveAs(IString((dir / "OUT.dds").string().c_str()));
  const auto saved = clock::now();
  const double load = std::chrono::duration<double>(loaded - start).count();
  const double save = std::chrono::duration<double>(saved - loaded).count();
  std::printf("%d lines: load %.3f s (%.0f lines/s), save %.3f s (%.0f lines/s)\n", lines, load, lines / load,
              save, lines / save);
  file.reset();
  fs::remove_all(dir);
  return 0;
}
