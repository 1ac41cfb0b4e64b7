// /COPY members that the source editor holds open, in a verify run from the
// editor on a host system: the member is read from the editor's document,
// with the user's unsaved text, not from the host. A run without the editor
// reads the host's member.
#include "rpg/rpgcheck/tests/hostfixture.h"
#include "rpg/rpgcheck/tests/runfixture.h"

#include "editor/editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::kHostServer;

using rpgtest::copy_line;
std::string host_document(const std::string& member) {
  return std::string("<") + kHostServer + ">MYLIB/QRPGLESRC(" + member + ")";
}

class HostEditorMembers : public rpgtest::host_server_fixture {
protected:
  void SetUp() override {
    host_server_fixture::SetUp();
    ed.closeAll();
    const auto profile = profileDir_.path() / "merrowedit.profile";
    std::ofstream(profile) << "extension RPGPV,RPGOD rpgcheck LScompCall typed\n";
    ed.setProfileFile(profile);
    // The events file of a run from the editor goes to MERROWTMPDIR.
    std::filesystem::create_directories(temp_);
  }
  void TearDown() override {
    ed.closeAll();
    host_server_fixture::TearDown();
  }

  // Opens the held members, then the program, and verifies the program
  // from the editor; the messages of its events file.
  rpgtest::run_outcome verify_in_editor(const std::vector<std::string>& program,
                                        const std::map<std::string, std::vector<std::string>>& held) {
    held_.clear();
    for (const auto& [member, lines] : held) {
      editor::View* view = ed.open(host_document(member), lines, "");
      EXPECT_NE(view, nullptr);
      if (!view) continue;
      held_.push_back(view);
      // An earlier message the editor shows under the first line is no line
      // of the member.
      if (view->doc->first())
        EditAddMessage(&view->ctx, 2, view->doc->first(), 1, view->doc->first(), 5, "RNF", 7031, 'I', "shown");
    }
    editor::View* main = ed.open(host_document("PGM1"), program, "");
    EXPECT_NE(main, nullptr);
    std::filesystem::remove(temp_ / "PGM1.EVT");
    ed.setCurrent(main);
    ed.command("RPGPV");
    rpgtest::run_outcome outcome;
    outcome.events = testsupport::readFile(temp_ / "PGM1.EVT");
    outcome.read_events();
    return outcome;
  }

  editor::Editor& ed = editor::Editor::instance();
  testsupport::TempDir profileDir_{"rpgheld"};
  const std::filesystem::path temp_ = std::filesystem::path(std::getenv("MERROWTMPDIR"));
  std::vector<editor::View*> held_;
};

// The host's PROTOS holds one definition; after a calculation each line of
// the member read reports RNF0257, so the messages tell which text was read.
TEST_F(HostEditorMembers, AMemberTheEditorHoldsIsReadFromTheEditor) {
  library_.putMemberText("MYLIB", "QRPGLESRC", "PROTOS", "RPGLE", text_of({rpgtest::kDefinitionLine}));
  library_.putMemberText("MYLIB", "QRPGLESRC", "OUTER", "RPGLE", text_of({rpgtest::kCalcLine}));
  const std::string second = cols({{6, "D"}, {7, "Other"}, {24, "S"}, {39, "5"}, {40, "A"}});
  const std::vector<std::string> program = {rpgtest::kCalcLine, copy_line("QRPGLESRC,PROTOS")};
  struct Case {
    const char* name;
    std::map<std::string, std::vector<std::string>> held;
    std::vector<std::string> program;
    briefs expected;
  };
  const Case cases[] = {
      {"held with a line more than on the host", {{"PROTOS", {rpgtest::kDefinitionLine, second}}}, program,
       {"RNF0257@2/1:6", "RNF0257@2/2:6"}},
      {"held and emptied", {{"PROTOS", {}}}, program, {}},
      {"another member held", {{"OUTER", {second, second, second}}}, program, {"RNF0257@2/1:6"}},
      // A held member that copies one the editor does not hold: the inner
      // member comes from the host, then the held one goes on.
      {"held member copies a host member",
       {{"OUTER", {copy_line("PROTOS"), second}}},
       {rpgtest::kCalcLine, copy_line("QRPGLESRC,OUTER")},
       {"RNF0257@3/1:6", "RNF0257@2/2:6"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto outcome = verify_in_editor(c.program, c.held);
    EXPECT_EQ(outcome.brief(), c.expected) << outcome.events;
    // The run let go of every document it read.
    for (editor::View* view : held_) EXPECT_EQ(view->doc->locks, 0);
    ed.closeAll();
  }
}

TEST_F(HostEditorMembers, ARunWithoutTheEditorReadsTheHostsMember) {
  library_.putMemberText("MYLIB", "QRPGLESRC", "PROTOS", "RPGLE", text_of({rpgtest::kDefinitionLine}));
  const std::string second = cols({{6, "D"}, {7, "Other"}, {24, "S"}, {39, "5"}, {40, "A"}});
  ASSERT_NE(ed.open(host_document("PROTOS"), {rpgtest::kDefinitionLine, second}, ""), nullptr);
  rpgtest::fixture_dir d;
  d.write("main.rpgle", {rpgtest::kCalcLine, copy_line("QRPGLESRC,PROTOS")});
  const auto outcome = d.verify("main.rpgle", nullptr, kHostServer);
  EXPECT_EQ(outcome.brief(), (briefs{"RNF0257@2/1:6"})) << outcome.events;
}

}  // namespace
