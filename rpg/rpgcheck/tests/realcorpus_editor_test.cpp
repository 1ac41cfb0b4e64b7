// The editor's verify of real programs (../shared/corpus/rpg beside the
// checkout), opened from their folders, gives the diagnostics that the
// rpgverify program gives on the same files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/testsupport/corpus.h"
#include "editor/editor.h"
#include "platform/testsupport/testsupport.h"
#include "rpg/rpgcheck/tests/realcorpus.h"
#include "rpg/rpgcheck/tests/runfixture.h"

namespace {

namespace fs = std::filesystem;

// A file's lines as the editor holds them: without their line ends.
std::vector<std::string> file_lines(const fs::path& file) {
  std::vector<std::string> out;
  // Binary mode hands over the bytes as stored, so a CR before the line feed is still there and is
  // dropped below: "X\r\n" becomes "X". A last line without a line feed is kept, and an empty file
  // gives no lines.
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// Both runs are reduced by this one function, so the test compares messages and notes rather than
// the raw text of two events files.
std::vector<std::string> briefs_of(const std::string& events) {
  rpgtest::run_outcome outcome;
  outcome.events = events;
  outcome.read_events();
  return outcome.brief_with_notes();
}

// The editor is one instance for the whole process, so views are closed before and after a test.
// The members depend on their order: temp is built from dirs, and env from temp.
class RealCorpusEditor : public ::testing::Test {
protected:
  void SetUp() override {
    ed.closeAll();
    const auto profile = dirs.path() / "merrowedit.profile";
    // The stream is a temporary that closes at the end of this statement, so the profile is
    // complete on disk before the editor is given its path.
    std::ofstream(profile) << "extension RPGPV,RPGOD rpgcheck LScompCall typed\n";
    ed.setProfileFile(profile);
    fs::create_directories(temp);
  }
  void TearDown() override { ed.closeAll(); }

  testsupport::UserDirs dirs{"rpgrealeditor"};
  editor::Editor& ed = editor::Editor::instance();
  const fs::path temp = dirs.path() / "tmp";
  testsupport::ScopedEnv env{"MERROWTMPDIR", temp.string()};
};

TEST_F(RealCorpusEditor, VerifyGivesTheCommandLinesDiagnostics) {
  // Without the corpus the test returns here and counts as passed.
  if (!testsupport::haveRealCorpus(realcorpus::rpg_folder())) return;
  // Plain and UTF-8 sources, with and without /COPY members beside them,
  // clean ones and kept ones.
  const char* const folders[] = {"001_SHIFT",     "003_ART201-Work_with_article.PGM", "005_COU301",
                                 "009_ORD900.PGM", "040_BNK_TFRR",                    "048_XMLEX2R",
                                 "055_PINTO028",  "083_ENDJQJOBR",                    "121_INDENTLE",
                                 "127_WRKIFSOPTR"};
  for (const char* name : folders) {
    SCOPED_TRACE(name);
    const fs::path folder = realcorpus::rpg_folder() / name;
    const fs::path program = realcorpus::program_of(folder);
    ASSERT_FALSE(program.empty());
    const fs::path command_events = temp / "command.EVT";
    const std::string command = "cd '" + folder.string() + "' && '" + RPGVERIFY_PROGRAM + "' -e '" +
                                command_events.string() + "' '" + program.filename().string() + "' > /dev/null 2>&1";
    // Only a normal exit is asked for, not a zero status, since some of these programs are
    // expected to give errors.
    ASSERT_TRUE(WIFEXITED(std::system(command.c_str())));
    const std::string command_text = testsupport::readFile(command_events);
    // Guards the comparison: two empty event texts would otherwise agree with each other.
    ASSERT_EQ(command_text.rfind("TIMESTAMP ", 0), 0u);
    const auto expected = briefs_of(command_text);

    editor::View* view = ed.open(program.string(), file_lines(program), "");
    ASSERT_NE(view, nullptr);
    ed.command("RPGPV");
    const fs::path editor_events = temp / (program.stem().string() + ".EVT");
    EXPECT_EQ(briefs_of(testsupport::readFile(editor_events)), expected);
    ed.closeAll();
    fs::remove(editor_events);
    // The next program's command writes to this same name, so a file left here could pass for its
    // result.
    fs::remove(command_events);
  }
}

}  // namespace
