// The verify command from the source editor: the editor loads the verifier
// by its command word, the verifier reads the document's lines (show lines
// of the editor left out) and writes the events file named after the
// document in the temporary directory.
#include <gtest/gtest.h>

#include <fstream>

#include "editor/editor.h"
#include "platform/testsupport/testsupport.h"
#include "rpg/rpgcheck/tests/runfixture.h"

namespace {

using rpgtest::briefs;
using rpgtest::cols;

// The editor of the test process with a profile that reaches the verifier
// by its command words, and a temporary directory for the events files.
class EditorVerify : public ::testing::Test {
protected:
  void SetUp() override {
    ed.closeAll();
    const auto profile = dirs.path() / "merrowedit.profile";
    std::ofstream(profile) << "extension RPGPV,RPGOD rpgcheck LScompCall typed\n";
    ed.setProfileFile(profile);
    std::filesystem::create_directories(temp);
  }
  void TearDown() override { ed.closeAll(); }

  testsupport::UserDirs dirs{"rpgeditor"};
  editor::Editor& ed = editor::Editor::instance();
  const std::filesystem::path temp = dirs.path() / "tmp";
  testsupport::ScopedEnv env{"MERROWTMPDIR", temp.string()};
};

TEST_F(EditorVerify, VerifyCommandReadsTheDocumentAndWritesItsEventsFile) {

  const std::vector<std::string> lines = {
      cols({{6, "H"}, {7, "DFTACTGRP(*NO)"}}),
      rpgtest::kDefinitionLine,
      cols({{6, "F"}, {7, "CUSTMAST"}, {17, "IF"}, {22, "E"}, {36, "DISK"}}),
      cols({{6, "D"}, {7, "When"}, {24, "S"}, {40, "D"}, {44, "INZ(D'2023-02-29')"}}),
  };
  editor::View* view = ed.open((dirs.path() / "PGM1.rpgle").string(), lines, "");
  ASSERT_NE(view, nullptr);
  ed.command("RPGPV");
  const std::string events = testsupport::readFile(temp / "PGM1.EVT");
  rpgtest::run_outcome outcome;
  outcome.events = events;
  outcome.read_events();
  EXPECT_EQ(outcome.brief(), (briefs{"RNF0257@3:6", "RNF0305@4:48"})) << events;
  // A command word in lower case or cut short is no command of the verifier.
  EXPECT_NE(ed.command("RPGP"), 0);
}

TEST_F(EditorVerify, DocumentNamesGiveTheEventsFileName) {
  struct name_case {
    std::string document;
    const char* events;
  };
  const name_case cases[] = {
      {"<SYS1>MYLIB/QRPGLESRC(PGM1)", "PGM1.EVT"},
      {"<SYS1>MYLIB/QRPGLESRC(\"Pgm4\")", "Pgm4.EVT"},
      {(dirs.path() / "src" / "pgm3.rpgle").string(), "pgm3.EVT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    std::filesystem::remove(temp / c.events);
    editor::View* view = ed.open(c.document, {rpgtest::kCalcLine, rpgtest::kDefinitionLine}, "");
    ASSERT_NE(view, nullptr);
    ed.command("RPGPV");
    const auto messages = rpgtest::parse_events(testsupport::readFile(temp / c.events));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].id, "RNF0257");
    ed.closeAll();
  }
}

}  // namespace
