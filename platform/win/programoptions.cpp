/*
 * Answers the options shared by the programs and reports bad command lines and uncaught failures.
 * The functions that look at arguments return -1 when the program is to go on, otherwise the
 * status to exit with.
 */
#include "platform/win/programoptions.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string_view>

namespace plat {

const char* toolsetVersion() { return "1.0"; }

int standardOptions(int argc, char** argv, const ProgramUsage& usage) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // After "--" the arguments are operands, so "-- --help" prints no usage.
    if (arg == "--") break;
    if (arg == "-h" || arg == "--help") {
      std::fputs(usage.text, stdout);
      std::fflush(stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("%s %s\n", usage.name, toolsetVersion());
      std::fflush(stdout);
      return 0;
    }
  }
  return -1;
}

int badCommandLine(const ProgramUsage& usage, const std::string& message) {
  const char* end = std::strchr(usage.text, '\n');
  // Length of the usage line without its newline, for "%.*s"; a text of one line without a newline
  // is taken whole.
  const int lineLength = end ? static_cast<int>(end - usage.text) : static_cast<int>(std::strlen(usage.text));
  std::fprintf(stderr, "%s: %s\n%.*s\n", usage.name, message.c_str(), lineLength, usage.text);
  return kBadCommandLine;
}

int unknownLongOption(int argc, char** argv, const ProgramUsage& usage) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg.size() > 2 && arg.substr(0, 2) == "--" && arg != "--help" && arg != "--version")
      return unknownOption(usage, argv[i]);
  }
  return -1;
}

int unknownOption(const ProgramUsage& usage, const std::string& option) {
  return badCommandLine(usage, "unknown option " + option);
}

int runProgram(const ProgramUsage& usage, const std::function<int()>& body) {
  try {
    // The body's own status passes through unchanged; only a std::exception leads to
    // kProgramFailed.
    return body();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", usage.name, e.what());
  }
  return kProgramFailed;
}

}  // namespace plat
