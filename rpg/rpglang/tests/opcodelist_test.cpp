// rpgopcodes: the operation-code lists of each editor's prompter and the
// token rows of both editors, written from the language table, numbered as
// the prompter and the help files read them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/testsupport/testsupport.h"
#include "rpg/rpglang/builtins.h"
#include "rpg/rpglang/operations.h"

namespace {

int run_rpgopcodes(const std::string& arguments) {
  const std::string command = std::string(RPGOPCODES_PROGRAM) + " " + arguments + " 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool has_line(const std::string& text, const std::string& line) {
  return text.find("\n" + line + "\n") != std::string::npos;
}

TEST(OperationCodeLists, EachEditionListsItsOwnCodesFixedFormFirst) {
  struct Case {
    const char* language;
    std::uint8_t editor;
    const char* present[4];
    const char* absent[2];
  };
  const Case cases[] = {
      // The ILE list: 149 fixed-form codes, then the 11 of an extended factor 2.
      {"ile", rpglang::reader::kEditor,
       {"  1 \"ACQ\"", "  61 \"ENDFOR\"", "  150 \"CALLP\"", "  160 \"WHEN\""},
       {"\"BEGACT\"", "\"TOTAL-CALCS\""}},
      // The GUI language adds BEGACT, ENDACT, GETATR and SETATR and lacks FOR,
      // MONITOR and the like.
      {"gui", rpglang::reader::kGuiEditor,
       {"  11 \"BEGACT\"", "  71 \"GETATR\"", "  118 \"SETATR\"", "  156 \"WHEN\""},
       {"\"MONITOR\"", "\"FOR\""}},
  };
  testsupport::TempDir dir("rpgopcodes");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    const std::filesystem::path out = dir.path() / (std::string(c.language) + ".rc");
    ASSERT_EQ(run_rpgopcodes(std::string(c.language) + " " + out.string()), 0);
    const std::string text = testsupport::readFile(out);
    for (const char* line : c.present) EXPECT_TRUE(has_line(text, line)) << line;
    for (const char* name : c.absent) EXPECT_EQ(text.find(name), std::string::npos) << name;
    // The prompter's string ranges are the lists as written.
    const rpglang::EditorLists lists = rpglang::editor_lists(c.editor);
    EXPECT_TRUE(has_line(text, "  " + std::to_string(lists.fixed_last) + " \"Z-SUB\""));
    EXPECT_TRUE(has_line(text, "  " + std::to_string(lists.extended_last) + " \"WHEN\""));
    EXPECT_TRUE(text.ends_with("  " + std::to_string(lists.extended_last) + " \"WHEN\"\n}\n"));
  }
}

TEST(OperationCodeLists, TokenRowsKeepTheirHelpPanelNumbers) {
  // The panels are a contract with the help files: the ILE codes count from
  // 14001 in name order, the GUI language's own codes from 14301.
  struct Case {
    const char* mode;
    const char* present[3];
    const char* absent;
  };
  const Case cases[] = {
      {"tokens", {"  TOKEN \"ACQ\" 14001", "  TOKEN \"CALLP\" 14023", "  TOKEN \"Z-SUB\" 14160"}, "BEGACT"},
      {"gui-tokens", {"  TOKEN \"BEGACT\" 14301", "  TOKEN \"ENDACT\" 14302", "  TOKEN \"ENDACT\" 14302"}, "CALLP"},
  };
  testsupport::TempDir dir("rpgopcodes");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const std::filesystem::path out = dir.path() / (std::string(c.mode) + ".lsx");
    ASSERT_EQ(run_rpgopcodes(std::string(c.mode) + " " + out.string()), 0);
    const std::string text = testsupport::readFile(out);
    for (const char* line : c.present) EXPECT_TRUE(has_line(text, line)) << line;
    EXPECT_EQ(text.find(c.absent), std::string::npos);
  }
}

TEST(OperationCodeLists, BuiltinRowsAreTheLanguagesFunctionsInNameOrder) {
  // Both editors' token files take these rows; the help files hold a panel
  // for each, from 14501 in the table's order.
  testsupport::TempDir dir("rpgopcodes");
  const std::filesystem::path out = dir.path() / "builtins.lsx";
  ASSERT_EQ(run_rpgopcodes("builtins " + out.string()), 0);
  const std::string text = testsupport::readFile(out);
  for (const char* line : {"  TOKEN \"%ABS\" 14501", "  TOKEN \"%LOOKUPGE\" 14529", "  TOKEN \"%TLOOKUPLT\" 14560",
                           "  TOKEN \"%YEARS\" 14569"})
    EXPECT_TRUE(has_line(text, line)) << line;
  std::size_t rows = 0;
  for (std::size_t at = text.find("TOKEN"); at != std::string::npos; at = text.find("TOKEN", at + 1)) ++rows;
  EXPECT_EQ(rows, static_cast<std::size_t>(rpglang::kBuiltinCount));
  // Functions of later language levels are not the language's.
  EXPECT_EQ(text.find("%BITAND"), std::string::npos);
  EXPECT_EQ(text.find("%KDS"), std::string::npos);
}

TEST(OperationCodeLists, AFailedWriteLeavesNoFileAndFails) {
  testsupport::TempDir dir("rpgopcodes");
  const std::filesystem::path out = dir.path() / "missing" / "ile.rc";
  EXPECT_EQ(run_rpgopcodes("ile " + out.string()), 1);
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(run_rpgopcodes("cobol " + (dir.path() / "x.rc").string()), 2);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
