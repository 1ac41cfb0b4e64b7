// lsxcomp: compiles a token-file script into a ".LSX" token file, or lists
// what a token file holds (and so checks it).
//   lsxcomp SCRIPT -o FILE.LSX
//   lsxcomp --list FILE.LSX
// A wrong command line gives its reason and the usage line on stderr, status 2.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <string_view>
#include <vector>

#include "editor/lsxfile.h"
#include "platform/win/filedata.h"
#include "platform/win/programoptions.h"

namespace {

const char* const kUsage =
    "usage: lsxcomp SCRIPT -o FILE.LSX   compile a token-file script\n"
    "       lsxcomp --list FILE.LSX      list what a token file holds (and so check it)\n"
    "       lsxcomp -h | --help          print this text\n"
    "       lsxcomp --version            print the program's name and version\n"
    "exit status: 0 done, 1 an input or output that cannot be read or written,\n"
    "2 a wrong command line\n";
const plat::ProgramUsage kProgram{"lsxcomp", kUsage};

// A wrong command line: the reason, then the usage line.
int usage(const std::string& reason) { return plat::badCommandLine(kProgram, reason); }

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
  // The script is never written over, under any of its names.
  std::error_code ec;
  if (std::filesystem::equivalent(script, output, ec)) {
    std::fprintf(stderr, "lsxcomp: %s: the output would replace the script\n", output.c_str());
    return 1;
  }
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<std::uint8_t> bytes = lsx::encode(lsx::compileScript(source, script));
  // A failed write never leaves half a file in place of a good one.
  plat::replaceFile(output, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string script, output, listed;
    bool listing = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
      const std::string& a = args[i];
      if (a == "-o" || a == "--list") {
        if (i + 1 >= args.size()) return usage(a + " needs a file name");
        (a == "-o" ? output : listed) = args[++i];
        listing = listing || a == "--list";
      } else if (a.size() > 1 && a[0] == '-') {
        return usage("unknown option " + a);
      } else if (script.empty()) {
        script = a;
      } else {
        return usage("one script only: " + a);
      }
    }
    if (listing) {
      if (!script.empty() || !output.empty()) return usage("--list takes a token file and nothing else");
      return list(listed);
    }
    if (script.empty()) return usage("no script given");
    if (output.empty()) return usage("no output given (-o FILE.LSX)");
    return compile(script, output);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lsxcomp: %s\n", e.what());
    return 1;
  }
}
