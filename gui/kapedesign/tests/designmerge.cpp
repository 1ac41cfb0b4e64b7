// designmerge [--code CODE] [--target ID] DESIGNFILE [PART...]: asks the
// running designer of the module code (KAPE unless given) to merge the
// windows PART... (every window without one) of the other project's design
// file DESIGNFILE into its project, under the part of that ID (none
// without one), as a project browser's drop does. Exit status 0 when the
// designer took the request, 1 when none runs or it refused it, 2 for a
// wrong command line.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gui/kapedesign/partslist/merge.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/iexception.h"
#include "platform/win/programoptions.h"
#include "platform/win/sharedmemory.h"

const char kUsage[] =
    "usage: designmerge [--code CODE] [--target ID] DESIGNFILE [PART...]\n"
    "Asks the running GUI designer CODE (KAPE) to merge the parts PART (every window without\n"
    "them) of DESIGNFILE into its project, as a project browser's drop does.\n"
    "exit status: 0 merged, 1 no designer runs or the merge was refused, 2 a bad command line\n";

int main(int argc, char** argv) {
  const plat::ProgramUsage program{"designmerge", kUsage};
  if (const int rc = plat::standardOptions(argc, argv, program); rc >= 0) return rc;
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string code = "KAPE";
  unsigned long target = 0;
  while (args.size() >= 2 && (args[0] == "--code" || args[0] == "--target")) {
    if (args[0] == "--code") code = args[1];
    else if (args[1].empty() || args[1].find_first_not_of("0123456789") != std::string::npos)
      return plat::badCommandLine(program, "not a window number: " + args[1]);
    else target = std::stoul(args[1]);
    args.erase(args.begin(), args.begin() + 2);
  }
  if (!args.empty() && args[0].size() > 1 && args[0][0] == '-') return plat::unknownOption(program, args[0]);
  if (args.empty() || code.size() != 4) return plat::badCommandLine(program, "a design file is needed");
  std::string text = std::to_string(args.size() - 1);
  for (std::size_t i = 1; i < args.size(); ++i) text += " " + args[i];
  text += " " + args[0];
  if (text.size() > kapedesign::kMergeRequestRoom) return plat::badCommandLine(program, "the request is too long");

  std::optional<plat::SharedMemory> handleBlock = plat::SharedMemory::open("SHAREMEM_" + code + "GUIB");
  std::uint32_t handle = 0;
  if (handleBlock && handleBlock->size() >= sizeof handle) std::memcpy(&handle, handleBlock->data(), sizeof handle);
  if (handle == 0 || !IWindowHandle(handle).isWindow()) {
    std::fprintf(stderr, "designmerge: no designer %s runs\n", code.c_str());
    return 1;
  }
  const unsigned long pid = static_cast<unsigned long>(::getpid());
  try {
    plat::SharedMemory request = plat::SharedMemory::create(kapedesign::mergeRequestBlockName(code + "GUIB", pid),
                                                            8 + kapedesign::kMergeRequestRoom);
    const std::uint32_t header[2] = {kapedesign::kMergeRequestMagic, static_cast<std::uint32_t>(text.size())};
    std::memcpy(request.data(), header, sizeof header);
    std::memcpy(static_cast<char*>(request.data()) + 8, text.data(), text.size());
    const unsigned long taken = IWindowHandle(handle).sendEvent(kapedesign::kMergeRequestMessage, target, pid);
    if (taken == 1) return 0;
    std::fprintf(stderr, "designmerge: the designer %s refused the merge\n", code.c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "designmerge: %s\n", e.what());
    return 1;
  }
}
