// tpstart: runs a transaction program for the APPC support.
//
//   tpstart <attach-socket> <tp-name> <library> <entry> [arguments...]
//
// loads the library by name, calls int entry(argc, argv) with the transaction
// program name as argv[0] and the arguments after it, and ends with the
// entry's result. The entry's Accept_Conversation finds the conversation
// through $OSTRIN_CPIC_ATTACH.
#include "platform/cpic/attach.h"
#include "platform/win/library.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: tpstart <attach-socket> <tp-name> <library> <entry> [arguments...]\n");
    return 2;
  }
  ::setenv(cpic::kAttachVariable, argv[1], 1);
  using Entry = int (*)(int, char**);
  Entry entry = nullptr;
  try {
    // Stays loaded until the process ends: threads of the program may outlive the entry.
    static auto* library = new plat::Library(argv[3]);
    entry = library->proc<Entry>(argv[4]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tpstart: %s\n", e.what());
    return 2;
  }
  std::vector<char*> args{argv[2]};
  for (int i = 5; i < argc; ++i) args.push_back(argv[i]);
  const int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  const int rc = entry(count, args.data());
  std::fflush(nullptr);
  std::exit(rc);
}
