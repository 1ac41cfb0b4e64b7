// msiexec: removes a product registered under the uninstall key, silently.
//
//   msiexec /qn /i{CODE} REMOVE=ALL INSTALLDIR=DIR REBOOT=ReallySuppress [/l*v LOG]
//
// The product's uninstall key says what the removal does: "RemovesFiles"
// (text) names files below DIR, separated by ";", that the removal deletes
// (named as in the staged tree: bin/ and lib/ of an installed tree are the
// prefix's bin/ and lib/ostrin/, plat::installedPath),
// and "ExitCode" (a number) is the exit code to give (0 when missing; a
// product that fails keeps its key and its files). Each removal is added to
// "msiexec.journal" in the configuration folder; the log, when asked for,
// lists what was done. A product that is not registered gives 1, arguments
// other than these 2, a registry that cannot be read 3.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/dirs.h"
#include "platform/win/error.h"
#include "platform/win/install.h"
#include "platform/win/programoptions.h"
#include "platform/win/registry.h"

namespace {

constexpr int kUnknownProduct = 1;
constexpr int kRegistryError = 3;

bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

const char kUsage[] =
    "usage: msiexec /qn /i{CODE} REMOVE=ALL INSTALLDIR=DIR REBOOT=ReallySuppress [/l*v LOG]\n"
    "       msiexec -h | --help | --version\n"
    "Removes a product registered under the uninstall key, silently.\n"
    "exit status: the product's \"ExitCode\" (0 when it has none), 1 a product\n"
    "that is not registered, 2 a wrong command line, 3 a registry that cannot be read\n";
const plat::ProgramUsage kProgram{"msiexec", kUsage};

}  // namespace

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  std::string code, installDir, log;
  bool quiet = false, removeAll = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "/qn") {
      quiet = true;
    } else if (startsWith(a, "/i{") && a.back() == '}') {
      code = a.substr(3, a.size() - 4);
    } else if (a == "REMOVE=ALL") {
      removeAll = true;
    } else if (startsWith(a, "INSTALLDIR=")) {
      installDir = a.substr(11);
    } else if (a == "REBOOT=ReallySuppress") {
    } else if (a == "/l*v" && i + 1 < argc) {
      log = argv[++i];
    } else {
      return plat::badCommandLine(kProgram, "unknown argument " + a);
    }
  }
  if (!quiet || !removeAll || code.empty() || installDir.empty()) {
    return plat::badCommandLine(kProgram, "only a silent removal (/qn /i{CODE} REMOVE=ALL INSTALLDIR=DIR) is offered");
  }
  std::vector<std::string> done;
  int exitCode = 0;
  try {
    const std::string keyPath = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{" + code + "}";
    std::optional<plat::RegKey> key = plat::RegKey::open(plat::RegRoot::LocalMachine, keyPath);
    if (!key) {
      std::fprintf(stderr, "msiexec: product {%s} is not installed\n", code.c_str());
      return kUnknownProduct;
    }
    exitCode = int(key->queryNumber("ExitCode").value_or(0) & 0xFF);
    if (exitCode == 0) {
      const std::string files = key->queryString("RemovesFiles").value_or("");
      for (size_t at = 0; at <= files.size();) {
        size_t end = files.find(';', at);
        if (end == std::string::npos) end = files.size();
        const std::string name = files.substr(at, end - at);
        at = end + 1;
        if (name.empty()) continue;
        // Only files below the install directory: an absolute name or one
        // that climbs out of it is refused.
        const std::filesystem::path relative = std::filesystem::path(name).lexically_normal();
        if (relative.is_absolute() || relative.empty() || *relative.begin() == "..") {
          std::fprintf(stderr, "msiexec: product {%s} names the file %s outside the install directory; it is kept\n",
                       code.c_str(), name.c_str());
          done.push_back("kept file " + name + " (outside the install directory)");
          continue;
        }
        std::error_code ignored;
        std::filesystem::remove(plat::installedPath(installDir, relative), ignored);
        done.push_back("removed file " + name);
      }
      plat::RegKey::deleteKey(plat::RegRoot::LocalMachine, keyPath);
      done.push_back("removed product {" + code + "}");
    }
    std::error_code ignored;
    std::filesystem::create_directories(plat::configDir(), ignored);
    std::ofstream(plat::configDir() / "msiexec.journal", std::ios::app)
        << "remove {" << code << "} " << exitCode << "\n";
  } catch (const plat::Error& e) {
    std::fprintf(stderr, "msiexec: %s\n", e.what());
    return kRegistryError;
  }
  if (!log.empty()) {
    std::ofstream out(log, std::ios::trunc);
    out << "Removal of {" << code << "} from " << installDir << "\n";
    for (const std::string& line : done) out << line << "\n";
    out << "Exit code " << exitCode << "\n";
  }
  return exitCode;
}
