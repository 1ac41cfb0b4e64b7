// lsxcomp: compiles a token-file script into a ".LSX" token file, or lists
// what a token file holds (and so checks it).
//   lsxcomp SCRIPT -o FILE.LSX
//   lsxcomp --list FILE.LSX
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "editor/lsxfile.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: lsxcomp SCRIPT -o FILE.LSX\n       lsxcomp --list FILE.LSX\n");
  return 2;
}

int list(const std::string& name) {
  const lsx::LsxFile file = lsx::readFile(name);
  for (const lsx::Section& s : file) {
    std::printf("[%s]\n", s.name.c_str());
    for (const lsx::Item& i : s.items) std::printf("  %s: %zu bytes\n", i.name.c_str(), i.data.size());
  }
  return 0;
}

int compile(const std::string& script, const std::string& output) {
  std::ifstream in(script, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "lsxcomp: %s: cannot be opened\n", script.c_str());
    return 1;
  }
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<std::uint8_t> bytes = lsx::encode(lsx::compileScript(source, script));
  // A failed write never leaves half a file in place of a good one.
  const std::string tmp = output + ".tmp~";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      std::filesystem::remove(tmp);
      std::fprintf(stderr, "lsxcomp: %s: cannot be written\n", output.c_str());
      return 1;
    }
  }
  std::filesystem::rename(tmp, output);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 3 && std::string(argv[1]) == "--list") return list(argv[2]);
    if (argc == 4 && std::string(argv[2]) == "-o") return compile(argv[1], argv[3]);
    return usage();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lsxcomp: %s\n", e.what());
    return 1;
  }
}
