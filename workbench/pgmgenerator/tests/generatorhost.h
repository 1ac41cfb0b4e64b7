// The program generator against the stand-in host: the host's servers and
// the communication daemon (stopped at the end of each test), a faulty and
// a sound display file in its file system, and the helpers that read the
// host's command history and find the editor a run started.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iheadless.h"
#include "comm/linkdialogs/linkdialogs.h"
#include "comm/linkpipe/ipcglobal.h"
#include "platform/testsupport/processes.h"
#include "standins/host/hostprograms.h"
#include "standins/host/tests/servedhost.h"
#include "workbench/pgmgenerator/langtable.h"

namespace pgtest {

constexpr const char* kServer = "PGSRV";

class GeneratorHostTest : public hosttest::ServedHostTest {
protected:
  GeneratorHostTest() : ServedHostTest(kServer, "pghost") {}
  void SetUp() override {
    ServedHostTest::SetUp();
    // The host level a server registered through the connection store has.
    setHostLevel(7);
    IApplication::current().setUserResourceLibrary(kGeneratorLibrary);
    library_.putMemberText("MYLIB", "QDDSSRC", "ORDSCR", "DSPF",
                           "     A          R PROMPT\n     A            CUSTNO         7Y 0B  3  2\n");
    library_.putMemberText("MYLIB", "QDDSSRC", "BADSCR", "DSPF",
                           "     A          R PROMPT\n     A            CUSTNO         7Y 0B  3  2BADKWD\n");
    // The user's options of the shipped display-file set: an events file.
    PgCompileOptionsProfile sets(true);
    saveOptionText(sets, "CRTDSPF", "", "CRTDSPF FILE(&L/&M) SRCFILE(&L/&F) SRCMBR(&M) OPTION(*EVENTF)");
  }
  void TearDown() override {
    setMessageBoxAnswer(nullptr);
    setModalAnswer(nullptr);
    stopEditors();
    ServedHostTest::TearDown();
  }

  static void setHostLevel(unsigned char level) {
    if (ActiveServerRecord* r = SMSDLGactive(kServer)) r->xcb.bytes[xcb::kLevelCode] = level;
  }

  // The commands the host was asked to run, in order.
  std::vector<std::string> history() const {
    std::vector<std::string> lines;
    std::ifstream in(hostRoot_.path() / "QHST.LOG");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // The texts given beside those commands, in order.
  std::vector<std::string> besides() const {
    std::vector<std::string> lines;
    std::ifstream in(hostRoot_.path() / hostsim::kHostBesideFile);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Source editors started by this process or orphaned to it (the test
  // main reaps orphans): their arguments.
  static std::vector<std::vector<std::string>> editors() {
    std::vector<std::vector<std::string>> found;
    for (pid_t pid : editorPids()) {
      std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
      std::vector<std::string> args;
      for (std::string a; std::getline(in, a, '\0');) args.push_back(a);
      if (!args.empty()) args.erase(args.begin());
      found.push_back(args);
    }
    return found;
  }
  static void stopEditors() {
    for (pid_t pid : editorPids()) ::kill(pid, SIGKILL);
  }

private:
  static std::vector<pid_t> editorPids() {
    std::vector<pid_t> pids;
    for (const auto& [pid, command] : testsupport::childProcesses(::getpid()))
      if (command == "merrowedit") pids.push_back(pid);
    return pids;
  }
};

}  // namespace pgtest
