// The command-line conventions every program of the tool set shares, beside
// its own options: "-h" and "--help" print the usage on standard output,
// "--version" prints the program's name and version (both exit 0), and an
// unknown option or a bad argument is named on standard error with the usage
// line (exit 2), before the program opens any window or does any work.
#pragma once

#include <functional>
#include <string>

#include "platform/win/exports.h"

namespace plat {

// The status a program exits with when its command line is wrong.
inline constexpr int kBadCommandLine = 2;

struct ProgramUsage {
  const char* name;  // the program's name, as its users type it
  // The whole usage text: its first line "usage: NAME ..." (the usage line),
  // then the options and the exit statuses; ends with a newline.
  const char* text;
};

// Looks for "-h", "--help" and "--version" among the arguments (up to a
// "--"). On one of them prints what it asks for and returns 0, the status to
// exit with; otherwise returns -1 and the program goes on.
PLAT_EXPORT int standardOptions(int argc, char** argv, const ProgramUsage& usage);

// Prints "NAME: MESSAGE" and the usage line on standard error; returns
// kBadCommandLine.
PLAT_EXPORT int badCommandLine(const ProgramUsage& usage, const std::string& message);

// For a program whose own options are all "/NAME" or "-NAME": the first
// argument "--NAME" other than "--help" and "--version" (up to a "--") is
// named as an unknown option; returns kBadCommandLine then, else -1.
PLAT_EXPORT int unknownLongOption(int argc, char** argv, const ProgramUsage& usage);

// badCommandLine with the message "unknown option OPTION".
PLAT_EXPORT int unknownOption(const ProgramUsage& usage, const std::string& option);

// The status a program exits with when a failure nothing else handled
// stopped it.
inline constexpr int kProgramFailed = 1;

// Runs the program's body and returns its status. A failure that no part
// of the body caught (a run-time directory that is a link or another
// user's, for one) is named on standard error as "NAME: WHAT" and gives
// kProgramFailed, so the program never ends on an uncaught exception.
PLAT_EXPORT int runProgram(const ProgramUsage& usage, const std::function<int()>& body);

// The tool set's version, as "--version" prints it.
PLAT_EXPORT const char* toolsetVersion();

}  // namespace plat
