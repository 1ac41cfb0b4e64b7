// The compile road: the staged compiler run on a component's program source
// beside its part definitions in a fresh account; its errors in the events
// file, then, mended, the language library it writes run by the staged
// application stand-in under the component's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testsupport/scriptrun.h"
#include "platform/testsupport/testsupport.h"

namespace fs = std::filesystem;

namespace {

class CompileRoad : public ::testing::Test {
protected:
  void SetUp() override {
    std::string definitions = testsupport::readFile(fs::path(FIXTURES) / "ORDERS.DUV");
    definitions.replace(definitions.find("PartDefinitions"), 15, "ActionLinkParts 2 2 4\nPartDefinitions");
    write("ORDERS.DUV", definitions);
    write("kapnctrl.tbl",
          "KAPESFrameWindow partrun CPP\nKAPESEntryField partrun CPP\nKAPESPushButton partrun CPP\n"
          "KAPESStaticText partrun CPP\n");
  }
  void write(const std::string& name, const std::string& content) {
    std::ofstream(account_.work() / name, std::ios::binary) << content;
  }
  testsupport::ScriptRun run(const std::string& program, std::vector<std::string> arguments) {
    auto start = account_.start(program, std::move(arguments));
    start.timeoutSeconds = 60;
    return testsupport::runScript(start, "");
  }
  testsupport::ScriptRun compile() {
    return run((fs::path(STAGE_DIR) / "bin" / "guicompile").string(), {"ORDERS.WZN"});
  }

  testsupport::FreshAccount account_{"compile"};
};

const char* kSource =
    "* The program of the order entry window.\n"
    "* ACTION SUBROUTINE\n"
    "BEGSR NAMECHG\n"
    "GET NAME TEXT\n"
    "ENDSR\n"
    "* ACTION SUBROUTINE\n"
    "BEGSR OKPRESS\n"
    "SET CITY TEXT 'Springfield'\n"
    "SET LABEL LABEL 'Saved'\n"
    "GET CITY TEXT\n"
    "LOG 'pressed'\n"
    "ENDSR\n"
    "* USER SUBROUTINE\n"
    "BEGSR TOTALS\n"
    "ENDSR\n";

TEST_F(CompileRoad, ErrorsGoToTheEventsFileAndNothingElseIsWritten) {
  std::string source = kSource;
  source.insert(source.find("LOG 'pressed'"), "SET NOSUCH TEXT 'x'\nSET NAME BACKCOLOR 99\nSET NAME NOATTR 1\nWRONG\n");
  write("ORDERS.WZN", source);
  const auto r = compile();
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  const std::string events = testsupport::readFile(account_.work() / "ORDERS.EVT");
  for (const char* expected : {"ERROR 0 1 1 11 11 1 11 1 GUI0010 E 30 ", "ERROR 0 1 1 12 12 1 12 1 GUI0013 E 30 ",
                               "ERROR 0 1 1 13 13 1 13 1 GUI0011 E 30 ", "ERROR 0 1 1 14 14 1 14 1 GUI0006 E 30 "})
    EXPECT_NE(events.find(expected), std::string::npos) << expected << "\n" << events;
  EXPECT_EQ(events.find("OKPRESS"), std::string::npos);  // linked: no warning of it
  EXPECT_FALSE(fs::exists(account_.work() / "ORDERS.act"));
  EXPECT_FALSE(fs::exists(account_.work() / "libORDERS.so"));
}

TEST_F(CompileRoad, TheCompiledApplicationRunsItsSubroutines) {
  write("ORDERS.WZN", kSource);
  const auto r = compile();
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("0 messages, highest severity 0"), std::string::npos) << r.out;
  ASSERT_TRUE(fs::exists(account_.work() / "ORDERS.act"));
  ASSERT_TRUE(fs::exists(account_.work() / "libORDERS.so"));

  fs::create_symlink(fs::path(STAGE_DIR) / "bin" / "apprunner", account_.work() / "ORDERS");
  write("events", "text NAME Al\nclick OK\n");
  const auto app = run((account_.work() / "ORDERS").string(), {"--events", (account_.work() / "events").string()});
  EXPECT_EQ(app.status, 0) << app.err;
  EXPECT_NE(app.out.find("VALUE NAME TEXT 'Al'"), std::string::npos) << app.out;
  EXPECT_NE(app.out.find("EVENT OK PRESS\nVALUE CITY TEXT 'Springfield'\npressed\n"), std::string::npos) << app.out;

  // A subroutine no event is linked to is a warning; compiled again, the
  // language library is put in place of the earlier one.
  std::string source = kSource;
  source += "BEGSR SPARE\nENDSR\n";
  write("ORDERS.WZN", source);
  const auto again = compile();
  EXPECT_EQ(again.status, 9) << again.out;
  EXPECT_NE(testsupport::readFile(account_.work() / "ORDERS.EVT").find("GUI0020 W 10"), std::string::npos);
  EXPECT_NE(testsupport::readFile(account_.work() / "ORDERS.act").find("BEGSR SPARE"), std::string::npos);
}

// Every file the compile reads is an input: an output that names one (or
// another output), by any name or link, is refused before anything is written, and the next
// compile finds its tables as they were.
TEST_F(CompileRoad, AnOutputThatIsAFileTheCompileReadsIsRefused) {
  write("ORDERS.WZN", kSource);
  fs::create_symlink("kapnctrl.tbl", account_.work() / "table.lnk");
  fs::create_directory(account_.work() / "outd");
  fs::create_symlink("../kapnctrl.tbl", account_.work() / "outd" / "ORDERS.act");
  fs::create_directory(account_.work() / "outh");
  fs::create_hard_link(account_.work() / "ORDERS.DUV", account_.work() / "outh" / "ORDERS.act");
  const std::vector<std::string> kept = {testsupport::readFile(account_.work() / "kapnctrl.tbl"),
                                         testsupport::readFile(account_.work() / "ORDERS.DUV"),
                                         testsupport::readFile(account_.work() / "ORDERS.WZN")};
  const std::vector<std::vector<std::string>> lines = {
      {"-e", "kapnctrl.tbl"}, {"-e", "table.lnk"},  {"-o", "outd"},          {"-o", "outh"},
      {"-e", "ORDERS.DUV"},   {"-e", "ORDERS.WZN"}, {"-o", ".", "-e", "ORDERS.act"}};
  for (std::vector<std::string> arguments : lines) {
    const std::string shown = arguments[0] + " " + arguments[1];
    arguments.insert(arguments.begin(), "ORDERS.WZN");
    const auto r = run((fs::path(STAGE_DIR) / "bin" / "guicompile").string(), arguments);
    EXPECT_EQ(r.status, 2) << shown << "\n" << r.out << r.err;
    EXPECT_NE(r.err.find(arguments.size() > 3 ? "is also the output" : "is an input of the run"), std::string::npos)
        << shown << "\n" << r.err;
    EXPECT_FALSE(fs::exists(account_.work() / "ORDERS.EVT")) << shown;
    EXPECT_EQ(kept, (std::vector<std::string>{testsupport::readFile(account_.work() / "kapnctrl.tbl"),
                                              testsupport::readFile(account_.work() / "ORDERS.DUV"),
                                              testsupport::readFile(account_.work() / "ORDERS.WZN")}))
        << shown;
  }
  const auto r = compile();
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST_F(CompileRoad, BadCommandLinesAndMissingDefinitions) {
  EXPECT_EQ(run((fs::path(STAGE_DIR) / "bin" / "guicompile").string(), {}).status, 2);
  EXPECT_EQ(run((fs::path(STAGE_DIR) / "bin" / "guicompile").string(), {"-x", "A.WZN"}).status, 2);
  write("OTHER.WZN", kSource);
  const auto r = run((fs::path(STAGE_DIR) / "bin" / "guicompile").string(), {"OTHER.WZN"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("OTHER.DUV cannot be read"), std::string::npos) << r.err;
}

}  // namespace
