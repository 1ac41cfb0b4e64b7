// What the shipped host-request library offers the programs that load it by
// name: the command window, the name mapping, the packed file information,
// the member description, the member put, the syntax check, the members'
// dates and the check of the host objects. The program
// links no copy of the library, so the load finds the staged one.
#include "comm/hostquery/commands/cmdwindow.h"
#include "comm/hostquery/hostquery.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

namespace {

namespace fs = std::filesystem;

// Kept loaded to the end of the program, as the programs that load it keep it.
plat::Library& shippedLibrary() {
  static plat::Library& library = *new plat::Library("hostquery");
  return library;
}

TEST(HostQuerySurface, TheCommandWindowIsExported) {
  plat::Library& library = shippedLibrary();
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

// The small services, bound by their names as a tool binds them, answer
// without a host: the names mapped both ways, the codes of a server name
// that cannot be mapped, the packed file information read and written, and
// a member description refused for the local pseudo-server.
TEST(HostQuerySurface, TheNameFileInformationAndMemberDescriptionServicesAreExported) {
  plat::Library& library = shippedLibrary();
#ifdef TOOLSET_EXPORT_LISTS
  const auto mapServer = library.proc<decltype(&QreMapServerName)>("QreMapServerName");
  const auto mapRemote = library.proc<decltype(&QreMapRemoteName)>("QreMapRemoteName");
  const auto mapLocal = library.proc<decltype(&QreMapLocalName)>("QreMapLocalName");
  const auto log = library.proc<decltype(&QreLog)>("QreLog");
  const auto getFib = library.proc<decltype(&QreGetFIB)>("QreGetFIB");
  const auto putFib = library.proc<decltype(&QrePutFIB)>("QrePutFIB");
  const auto memberInfo = library.proc<decltype(&QreMbrInfo)>("QreMbrInfo");
  const auto daemonMemberInfo = library.proc<decltype(&NylMbrInfo)>("NylMbrInfo");
  for (const void* entry : {reinterpret_cast<const void*>(mapServer), reinterpret_cast<const void*>(mapRemote),
                            reinterpret_cast<const void*>(mapLocal), reinterpret_cast<const void*>(log),
                            reinterpret_cast<const void*>(getFib), reinterpret_cast<const void*>(putFib),
                            reinterpret_cast<const void*>(memberInfo),
                            reinterpret_cast<const void*>(daemonMemberInfo)})
    ASSERT_NE(entry, nullptr);

  char local[32] = {}, remote[64] = {};
  EXPECT_EQ(mapRemote("ANY", "MYLIB/QRPGSRC(PAYROLL)", local), 0);
  EXPECT_STREQ(local, "PAYROLL.RPG");
  EXPECT_EQ(mapLocal("ANY", "C:\\WORK\\PAYROLL.RPG", remote), 0);
  EXPECT_STREQ(remote, "*CURLIB/QRPGSRC(PAYROLL)");
  EXPECT_EQ(mapRemote("ANY", "MYLIB/QRPGSRC(", local), QRERC_FILE_NAME);

  char server[9] = "LOCAL", unknown[9] = "NOSUCHSV", host[17] = {};
  EXPECT_EQ(mapServer(server, 0, host), QRERC_PROG_ERR);
  EXPECT_EQ(mapServer(server, 0x80, host), QRERC_NOT_SUPPORTED);
  EXPECT_EQ(mapServer(unknown, 0x80, host), QRERC_INACT);
  EXPECT_EQ(log("ANY", 0x2000, "nothing"), 0);

  FIB block{};
  EXPECT_EQ(getFib(0x18000000, "VQRPGSRC", &block), 9);
  EXPECT_EQ(block.recordFormat, 1);
  EXPECT_STREQ(block.sourceType, "QRPGSRC");
  block.blockSize = 4096;
  char out[16];
  std::memset(out, 'x', sizeof out);
  ASSERT_EQ(putFib(0x40000000 | 0x08000000, &block, out, sizeof out), 12);
  EXPECT_EQ(std::string(out, 12), std::string("\0\0\x10\0QRPGSRC\0", 12));
  EXPECT_EQ(putFib(0x80000000, &block, out, 7), 0);

  MBRDESC description{};
  EXPECT_EQ(memberInfo("LOCAL", "MYLIB/QRPGSRC(PAYROLL)", &description, 0), QRERC_NOT_SUPPORTED);
  EXPECT_EQ(daemonMemberInfo("LOCAL", "MYLIB/QRPGSRC(PAYROLL)", &description, 0), QRERC_NOT_SUPPORTED);
#endif
}

// The member put and the syntax check, bound by name: a put through the
// local pseudo-server writes its records into the file, and the syntax
// check refuses the local pseudo-server (it needs a host) with a handle
// the caller closes.
TEST(HostQuerySurface, ThePutAndTheSyntaxCheckAreExported) {
  plat::Library& library = shippedLibrary();
#ifdef TOOLSET_EXPORT_LISTS
  const auto openPut = library.proc<decltype(&QreBlockOpenPut)>("QreBlockOpenPut");
  const auto write = library.proc<decltype(&QreWrite)>("QreWrite");
  const auto closePut = library.proc<decltype(&QreClosePut)>("QreClosePut");
  const auto syntaxCheck = library.proc<decltype(&QreOpenSyntaxCheck)>("QreOpenSyntaxCheck");
  const auto close = library.proc<decltype(&QreClose)>("QreClose");
  ASSERT_NE(openPut, nullptr);
  ASSERT_NE(write, nullptr);
  ASSERT_NE(closePut, nullptr);
  ASSERT_NE(syntaxCheck, nullptr);
  ASSERT_NE(close, nullptr);
  EXPECT_NE(library.proc("NylWrite"), nullptr);

  testsupport::TempDir dir("hostquerysurface");
  const std::string file = (dir.path() / "put.txt").string();
  void* handle = nullptr;
  ASSERT_EQ(openPut("LOCAL", file.c_str(), nullptr, 0, nullptr, nullptr, &handle), 0);
  uint16_t written = 0;
  for (const char* record : {"one", "two"})
    ASSERT_EQ(write(handle, record, static_cast<uint16_t>(std::strlen(record)), &written), 0);
  ASSERT_EQ(closePut(handle, nullptr), 0);
  EXPECT_EQ(testsupport::readFile(file), "one\r\ntwo\r\n\x1A");

  const std::string text = "DSPLIB QGPL";
  const SyntaxStatement statement{static_cast<uint16_t>(text.size()), text.c_str()};
  char message[32] = {};
  SyntaxResult result{sizeof message, message, 99};
  EXPECT_EQ(syntaxCheck("LOCAL", 0, &statement, &result, &handle), QRERC_PROG_ERR);
  EXPECT_EQ(result.messageLength, 0);
  EXPECT_EQ(close(handle), 0);
#endif
}

// The dates of several members, bound by name: set through the local
// pseudo-server on both twins, then read back; a name that is no file keeps
// the code the caller put there and is not created.
TEST(HostQuerySurface, TheMemberDatesAndTheHostObjectCheckAreExported) {
  plat::Library& library = shippedLibrary();
#ifdef TOOLSET_EXPORT_LISTS
  const auto getDates = library.proc<decltype(&QreGetDateTime)>("QreGetDateTime");
  const auto daemonGetDates = library.proc<decltype(&NylGetDateTime)>("NylGetDateTime");
  const auto setDates = library.proc<decltype(&QreSetDateTime)>("QreSetDateTime");
  const auto daemonSetDates = library.proc<decltype(&NylSetDateTime)>("NylSetDateTime");
  ASSERT_NE(getDates, nullptr);
  ASSERT_NE(daemonGetDates, nullptr);
  ASSERT_NE(setDates, nullptr);
  ASSERT_NE(daemonSetDates, nullptr);
  EXPECT_NE(library.proc("NylCheckPTFs"), nullptr);

  testsupport::TempDir dir("hostquerysurface");
  const std::string one = (dir.path() / "one.rpg").string(), two = (dir.path() / "two.rpg").string(),
                    none = (dir.path() / "none.rpg").string();
  std::ofstream(one) << "A\n";
  std::ofstream(two) << "B\n";
  const std::string names = one + '\0' + none + '\0' + two + '\0' + '\0';
  // 1999-12-31 23:58:07, the year big-endian as the host reads it.
  const HostDateTime when{{0x07, 0xCF, 12, 31, 23, 58, 7, 0}};
  const HostDateTime later{{0x07, 0xD0, 1, 2, 3, 4, 5, 0}};
  struct Twin {
    decltype(&QreSetDateTime) set;
    decltype(&QreGetDateTime) get;
    HostDateTime date;
  };
  for (const Twin& twin : {Twin{setDates, daemonGetDates, when}, Twin{daemonSetDates, getDates, later}}) {
    int16_t codes[3] = {-1, -1, -1};
    ASSERT_EQ(twin.set("LOCAL", names.c_str(), 0, twin.date, codes), 0);
    EXPECT_EQ(codes[0], 0);
    EXPECT_EQ(codes[1], -1);
    EXPECT_EQ(codes[2], 0);
    unsigned char entries[3][10];
    std::memset(entries, 0xEE, sizeof entries);
    ASSERT_EQ(twin.get("LOCAL", names.c_str(), 0, entries), 0);
    for (int i : {0, 2}) {
      int16_t code;
      uint16_t year;
      std::memcpy(&code, entries[i], 2);
      std::memcpy(&year, entries[i] + 2, 2);
      EXPECT_EQ(code, 0) << i;
      EXPECT_EQ(year, twin.date.bytes[0] << 8 | twin.date.bytes[1]) << i;
      EXPECT_EQ(std::string(reinterpret_cast<char*>(entries[i]) + 4, 5),
                std::string(reinterpret_cast<const char*>(twin.date.bytes) + 2, 5))
          << i;
    }
    int16_t missing;
    std::memcpy(&missing, entries[1], 2);
    EXPECT_NE(missing, 0);
  }
  EXPECT_FALSE(fs::exists(none));
#endif
}

}  // namespace
