// webstarter: starts the web development workbench ("gmwb") of the install
// directory the registry names, with the install tree's system folder put in
// front of the search path it inherits. Takes no arguments; returns once the
// workbench has started.
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/win/error.h"
#include "platform/win/process.h"
#include "platform/win/programoptions.h"
#include "platform/win/registry.h"

namespace {

constexpr const char* kInstallKey = "SOFTWARE\\Vantrel\\Ostrin Client Server for Tarsin\\Install";
constexpr const char* kDirectoryValue = "HexloDirectory";

// Used for comparing only; the search path itself keeps its letters. The cast is needed because
// toupper is undefined for negative values, which a plain char above 127 can have.
std::string upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Returns the exit status, so that main can report and leave in one statement.
int fail(const std::string& text) {
  std::fprintf(stderr, "webstarter: %s\n", text.c_str());
  return 1;
}

const char kUsage[] =
    "usage: webstarter\n"
    "       webstarter -h | --help | --version\n"
    "Starts the web development workbench of the install directory the\n"
    "registry names.\n"
    "exit status: 0 the workbench started, 1 it could not be found or started,\n"
    "2 a wrong command line\n";
const plat::ProgramUsage kProgram{"webstarter", kUsage};

}  // namespace

int main(int argc, char** argv) {
  // A result of 0 or more is the exit status of an option already dealt with; a negative one means
  // that the program goes on.
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  if (argc > 1) return plat::badCommandLine(kProgram, std::string("takes no arguments: ") + argv[1]);
  std::string directory;
  try {
    const std::optional<plat::RegKey> key = plat::RegKey::open(plat::RegRoot::LocalMachine, kInstallKey);
    if (!key) return fail(std::string("the install key ") + kInstallKey + " is not in the registry");
    // The value's name as written, letter for letter.
    bool found = false;
    // The names are compared one by one because the spelling must match exactly: a value called
    // "hexlodirectory" does not count.
    for (const std::string& name : key->valueNames())
      if (name == kDirectoryValue) {
        // A value that gives no string becomes an empty directory, which the check further down
        // reports.
        directory = key->queryString(name).value_or("");
        found = true;
        break;
      }
    if (!found) return fail(std::string("the install key has no value ") + kDirectoryValue);
  } catch (const plat::Error& e) {
    return fail(e.what());
  }
  // One separator at the end is dropped, so "/opt/ostrin/" gives "/opt/ostrin/system:" without a
  // double slash. A lone "/" becomes empty and is refused.
  if (!directory.empty() && (directory.back() == '\\' || directory.back() == '/')) directory.pop_back();
  if (directory.empty()) return fail(std::string("the value ") + kDirectoryValue + " is empty");

  const std::string workbenchDir = directory + "/Skyloom/workbench";
  // The colon belongs to the entry: it joins the entry to the old path and is part of what the
  // search below looks for.
  const std::string systemEntry = directory + "/system:";
  std::printf("name = %s, value = %s\n", kDirectoryValue, systemEntry.c_str());
  const std::string path = plat::getEnv("PATH").value_or("");
  // With the entry "/opt/ostrin/system:", a path holding "/OPT/OSTRIN/SYSTEM:" is kept as it is,
  // while one that ends in "/opt/ostrin/system" without the colon gets the entry in front.
  if (upper(path).find(upper(systemEntry)) != std::string::npos) {
    std::printf("Path = %s\n", path.c_str());
  } else {
    const std::string extended = systemEntry + path;
    // Changes this process's own environment, which the workbench then inherits; it must therefore
    // come before the start.
    plat::setEnv("PATH", extended);
    std::printf("new Path = %s\n", extended.c_str());
  }
  // The buffered lines are written out before the workbench starts, so they come ahead of its
  // output where both share a stream.
  std::fflush(stdout);
  try {
    plat::ProcessOptions options;
    options.workingDirectory = workbenchDir;
    plat::Process::start(workbenchDir + "/gmwb", {}, options);
  } catch (const plat::Error& e) {
    return fail(std::string("cannot start the workbench: ") + e.what());
  }
  return 0;
}
