// What the shipped host-request library offers the programs that load it by
// name: the command window. The program links no copy of the library, so
// the load finds the staged one.
#include "comm/hostquery/commands/cmdwindow.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(HostQuerySurface, TheCommandWindowIsExported) {
  // Kept loaded to the end of the program, as the programs that load it keep it.
  static plat::Library& library = *new plat::Library("hostquery");
  EXPECT_NE(library.fileName().find("/stage/"), std::string::npos) << library.fileName();
#ifdef TOOLSET_EXPORT_LISTS
  // The sanitizer and fuzz builds link no list: only the shipped link is asked.
  using Construct = void (*)(void*, const char*, const char*);
  using Log = int (*)(void*, const char*, unsigned short, unsigned long);
  using Destroy = void (*)(void*);
  const auto construct = library.proc<Construct>("_ZN15CmdWindowServerC1EPKcS1_");
  const auto log = library.proc<Log>("_ZN15CmdWindowServer12logCmdWindowEPKctm");
  const auto destroy = library.proc<Destroy>("_ZN15CmdWindowServerD1Ev");
  ASSERT_NE(construct, nullptr);
  ASSERT_NE(log, nullptr);
  ASSERT_NE(destroy, nullptr);
  EXPECT_NE(library.proc("_ZN15CmdWindowServer13showCmdWindowEv"), nullptr);

  // A window made, written and ended through the library's own code: the
  // log is made by its first line and goes with the window, which no editor
  // was shown.
  testsupport::TempDir dir("hostquerysurface");
  testsupport::ScopedEnv tmpdir("TMPDIR", dir.path().string());
  alignas(CmdWindowServer) unsigned char storage[sizeof(CmdWindowServer)];
  construct(storage, "SRV", "DSPLIB QGPL");
  auto* window = std::launder(reinterpret_cast<CmdWindowServer*>(storage));
  EXPECT_TRUE(window->logName().str().empty());
  EXPECT_EQ(log(storage, "CPF2110 Library X not found.", 0, 0), 0);
  const std::string name = window->logName().str();
  EXPECT_EQ(fs::path(name).parent_path(), dir.path());
  EXPECT_TRUE(fs::exists(name));
  destroy(storage);
  EXPECT_FALSE(fs::exists(name));
#endif
}

}  // namespace
