// The run time's stub program: the executable of an application without
// windows. The builder delivers it under the application's name (a link
// named after the component, as the program of a windowed application is),
// so the run time opens the component named after the program as started,
// with its definitions, action subroutines and language library beside the
// link. The program's work is its initialization subroutine *INZSR, which
// the language library runs once the component is open; then the component
// closes and the program ends.
//
//   STUB
//
// Exit status: 0 the program ran, 1 a run-time call failed (the call and its
// code on standard error) or the program has no *INZSR.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/classlib/gui/iapp.h"
#include "platform/win/programoptions.h"
#include "runtime/apprun/vuvrt.h"

namespace {

// What the language library answers when the program has no *INZSR.
constexpr std::int32_t kNoProgram = 1;

const plat::ProgramUsage kUsage{
    "kapestb2",
    "usage: kapestb2\n"
    "The executable of an application without windows, started under the\n"
    "application's name (a link named after the component): opens the\n"
    "component, its definitions and language library beside the link, and runs\n"
    "its program's initialization subroutine *INZSR.\n"
    "Exit status: 0 the program ran, 1 a run-time call failed (the call and its\n"
    "code on standard error) or the program has no *INZSR, 2 a bad command line.\n"};

bool check(const char* call, std::int32_t rc) {
  if (rc == 0) return true;
  std::fprintf(stderr, "kapestb2: %s: %d\n", call, static_cast<int>(rc));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kUsage); rc >= 0) return rc;
  if (argc > 1) {
    if (argv[1][0] == '-') return plat::unknownOption(kUsage, argv[1]);
    return plat::badCommandLine(kUsage, std::string("unexpected argument ") + argv[1]);
  }
  IApplication::current().setArgs(argc, argv);
  if (!check("VuvRtInitialize", VuvRtInitialize())) return 1;
  int status = 0;
  VUVRT_COMPONENT_HANDLE component = nullptr;
  if (check("VuvRtOpenComponent",
            VuvRtOpenComponent(nullptr, "APPLICATION_START", "APPLICATION_START", &component, nullptr, 0))) {
    const std::string name = std::filesystem::path(argv[0]).filename().string();
    std::int32_t answer = 0;
    if (!check("VuvRtExecuteLibraryFunction",
               VuvRtExecuteLibraryFunction(name.c_str(), "KapeLanguageRunProgram", &component, sizeof component,
                                           &answer))) {
      status = 1;
    } else if (answer == kNoProgram) {
      std::fprintf(stderr, "kapestb2: the program of %s has no initialization subroutine *INZSR to run\n",
                   name.c_str());
      status = 1;
    }
    // Ended by *INLR or not, the program's component closes with the program.
    std::int32_t closesCaller = 0;
    VuvRtCloseComponent(component, nullptr, &closesCaller);
  } else {
    status = 1;
  }
  VuvRtTerminate();
  return status;
}
