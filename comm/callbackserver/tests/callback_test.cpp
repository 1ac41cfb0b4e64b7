// The call-back server, started by the CPI-C stand-in for "ZOLCACK" and fed
// by a host script. The programs it starts are stand-ins on PATH that record
// their arguments, one line per start: name|arg|arg...
#include "comm/linkpipe/tests/commtest.h"
#include "platform/win/process.h"
#include "platform/win/install.h"
#include "standins/host/hostsim.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class CallbackServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::ofstream(dirs_.root() / "config" / "appctp.conf") << "ZOLCACK callbackserver CACKMAIN\n";
    const fs::path bin = dirs_.root() / "bin";
    fs::create_directories(bin);
    for (const char* program : {"MERROWEDIT", "MERROWFSTR", "ZOLCMSGP", "mytool"}) {
      std::ofstream(bin / program)
          << "#!/bin/sh\n{ printf '%s' \"$(basename \"$0\")\"; for a in \"$@\"; do printf '|%s' \"$a\"; "
             "done; printf '\\n'; } >> \"$CACK_LOG\"\n";
      fs::permissions(bin / program, fs::perms::owner_all);
    }
    ::setenv("PATH", (bin.string() + ":" + oldPath_).c_str(), 1);
    ::setenv("CACK_LOG", (dirs_.root() / "started.txt").c_str(), 1);
    ::setenv("TMPDIR", (dirs_.root() / "tmp").c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", oldPath_.c_str(), 1);
    ::unsetenv("TMPDIR");
  }

  // Runs the records (the first one first) and answers the started programs.
  std::vector<std::string> converse(const std::string& records) {
    const std::string script = "allocate ZOLCACK\n" + records + "deallocate\nwait 0\n";
    const auto result = hostsim::runScript(hostsim::parseScript(script, "cack"));
    EXPECT_TRUE(result.ok) << result.error;
    std::vector<std::string> lines;
    std::ifstream in(dirs_.root() / "started.txt");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The events file named as the last argument of a started program.
  static std::string eventsFile(const std::string& started) {
    return started.substr(started.rfind('|') + 1);
  }

  commtest::TempDirs dirs_;
  std::string oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
};

TEST_F(CallbackServerTest, RecordsGoToTheEventsFileAndCommandsRunWithHostTextsAsWordsNoShellSees) {
  const std::string longRecord(5000, 'A');
  const auto started = converse(
      "send u16 37 \"N\" \"DEVSRV\" hex \"00\"\n"
      "send \"*E1\"\n"
      "send \"<R1\"\n"
      "send \"X1\"\n"
      "send \"*" + longRecord + "\"\n"
      "send \")CMD1 $(touch pwned); OUT\"\n"
      "send \"%LIB/FILE(MBR)\"\n"
      "send \"<local>mytool a;touch canary \\x22two words\\x22\"\n");
  ASSERT_EQ(started.size(), 4u);
  EXPECT_EQ(started[0], "MERROWEDIT|/C|MERROW|D|CMD1|$(touch|pwned);|OUT|DEVSRV| ");
  EXPECT_EQ(started[1], "mytool|a;touch|canary|two words");
  EXPECT_EQ(started[2].rfind("MERROWEDIT|/C|MERROW|D|DEVSRV| |", 0), 0u) << started[2];
  EXPECT_EQ(started[3], "MERROWEDIT|<DEVSRV>LIB/FILE(MBR)|/E");
  EXPECT_FALSE(fs::exists(dirs_.root() / "pwned"));
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
  // Had a shell run the local command, it would have made this file.
  EXPECT_FALSE(fs::exists(dirs_.root() / "canary"));
  EXPECT_FALSE(fs::exists(fs::current_path() / "canary"));

  // A record longer than the buffer is cut, never written past it.
  const std::string cut(2046, 'A');
  EXPECT_EQ(read(eventsFile(started[2])),
            "E1\nR1\n1\n" + cut + "\nmytool a;touch canary \"two words\"\n");
}

TEST_F(CallbackServerTest, TheMessageProgramAndTheFindStringToolGetTheirTextsUnquoted) {
  struct Case {
    const char* name;
    std::string records;
    std::vector<std::string> started;  // without the events-file editor
  };
  const Case cases[] = {
      {"message after a command record",
       "send u16 37 \"Y\" \"DEV\\x22SRV\" hex \"00\"\n"
       "send \">CMD2 X\"\n"
       "send \"%LIB/ZOLEVENT(ZOLEVENT) say \\x22hi\\x22\"\n",
       {"MERROWEDIT|/C|MERROW|D|CMD2|X|DEV\"SRV| ",
        "ZOLCMSGP|ZOLCACK|DIRU|2116|DEV\"SRV|CMD2 X",
        "MERROWFSTR|/O|<DEV\"SRV>LIB/ZOLEVENT(ZOLEVENT) say \"hi\""}},
      {"no message when the host did not ask for one",
       "send u16 37 \"N\" \"DEVSRV\" hex \"00\"\n"
       "send \">CMD3\"\n",
       {"MERROWEDIT|/C|MERROW|D|CMD3|DEVSRV| "}},
      {"a ) record leaves the message number for host messages",
       "send u16 37 \"Y\" \"DEVSRV\" hex \"00\"\n"
       "send \")CMD4\"\n",
       {"MERROWEDIT|/C|MERROW|D|CMD4|DEVSRV| ", "ZOLCMSGP|ZOLCACK|DIRU|2135|DEVSRV|CMD4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dirs_.root() / "started.txt");
    auto started = converse(c.records);
    // The editor on the events file runs after the other records' programs.
    ASSERT_EQ(started.size(), c.started.size() + 1);
    const std::string events = started[1];
    EXPECT_EQ(events.rfind("MERROWEDIT|/C|MERROW|D|", 0), 0u) << events;
    started.erase(started.begin() + 1);
    EXPECT_EQ(started, c.started);
  }
}

TEST_F(CallbackServerTest, AToolSetProgramTheSearchPathDoesNotKnowIsFoundInTheTreesBin) {
  // A tree of its own whose bin/ holds the editor under its staged name; the
  // launcher and the libraries are the build's.
  const fs::path real = plat::installDir();
  const fs::path tree = dirs_.root() / "tree";
  fs::create_directories(tree / "bin");
  for (const char* folder : {"lib", "res"}) fs::create_directory_symlink(real / folder, tree / folder);
  fs::create_symlink(real / "bin" / "tpstart", tree / "bin" / "tpstart");
  fs::rename(dirs_.root() / "bin" / "MERROWEDIT", tree / "bin" / "merrowedit");
  ::setenv("OSTRIN_HOME", tree.c_str(), 1);
  const auto started = converse(
      "send u16 37 \"N\" \"DEVSRV\" hex \"00\"\n"
      "send \")CMD5\"\n");
  ::unsetenv("OSTRIN_HOME");
  // The command record's editor, then the editor on the events file.
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0], "merrowedit|/C|MERROW|D|CMD5|DEVSRV| ");
  EXPECT_EQ(started[1].rfind("merrowedit|/C|MERROW|D|DEVSRV| |", 0), 0u) << started[1];
}

// The road: the staged stand-in host runs a call-back script in a fresh home,
// the staged table starting the call-back server. A command record's text
// reaches the editor as its words, double quotes grouping them; the message
// program gets the text whole.
TEST_F(CallbackServerTest, TheStagedHostStubsCommandRecordsGiveTheEditorItsWords) {
  const fs::path script = dirs_.root() / "callback.txt";
  std::ofstream(script) << "allocate ZOLCACK\n"
                           "send u16 37 \"Y\" \"SRV1\" hex \"00\"\n"
                           "send \">SYS1 \\x22DSPLIB QGPL\\x22  LOG1\"\n"
                           "send \")SYS2 $(touch pwned)\"\n"
                           "send \"*E1\"\n"
                           "deallocate\n"
                           "wait 0\n";
  const fs::path home = dirs_.root() / "home";
  fs::create_directories(home);
  plat::ProcessOptions options;
  options.redirectOutput = true;
  options.redirectError = true;
  // A fresh home: the user's own folders are those under it.
  options.environment = {{"HOME", home.string()},          {"OSTRIN_CONFIG_DIR", ""}, {"OSTRIN_DATA_DIR", ""},
                         {"OSTRIN_STATE_DIR", ""},         {"XDG_CONFIG_HOME", ""},   {"XDG_DATA_HOME", ""},
                         {"XDG_STATE_HOME", ""},           {"XDG_CACHE_HOME", ""}};
  auto stub = plat::Process::start(HOSTSTUB_PROGRAM, {"--verbose", script.string()}, options);
  const std::string out = stub.output().readAll();
  const std::string err = stub.error().readAll();
  ASSERT_EQ(stub.wait(std::chrono::seconds(60)), 0) << out << err;

  std::vector<std::string> started;
  std::ifstream in(dirs_.root() / "started.txt");
  for (std::string line; std::getline(in, line);) started.push_back(line);
  ASSERT_EQ(started.size(), 4u) << out;
  EXPECT_EQ(started[0], "MERROWEDIT|/C|MERROW|D|SYS1|DSPLIB QGPL|LOG1|SRV1| ");
  EXPECT_EQ(started[1], "MERROWEDIT|/C|MERROW|D|SYS2|$(touch|pwned)|SRV1| ");
  EXPECT_EQ(started[2].rfind("MERROWEDIT|/C|MERROW|D|SRV1| |", 0), 0u) << started[2];
  EXPECT_EQ(started[3], "ZOLCMSGP|ZOLCACK|DIRU|2116|SRV1|SYS1 \"DSPLIB QGPL\"  LOG1");
  EXPECT_FALSE(fs::exists(home / "pwned"));
  EXPECT_FALSE(fs::exists(dirs_.root() / "pwned"));
}

}  // namespace
