// The designer's save as a user walks it, from the staged program on a fresh
// account, driven by a UI script: a real file written by others (CR LF line
// ends, blanks to column 80, text the workstation's code page cannot hold)
// is opened, one field is changed on a design page and the file is saved.
// The changed field's statement is written anew; every other byte stays.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/testsupport/corpus.h"
#include "platform/testsupport/scriptrun.h"

namespace fs = std::filesystem;

namespace {

const fs::path kStage = STAGE_DIR;
const fs::path kCorpus = fs::path(REAL_CORPUS_DIR) / "dds";

// The source without the designer's end marker and record-group comments,
// which a design page made on the road adds.
std::string withoutGroupLines(const std::string& text) {
  std::string out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("     A*%%EC", 0) != 0 && line.rfind("     A*%%GP", 0) != 0) out += line + "\n";
  return out;
}

TEST(DesignerSaveRoad, AFieldChangedOnADesignPageIsTheOnlyStatementWrittenAnew) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  const fs::path real = kCorpus / "dspf" / "001_SQLCSVD.DSPF";
  ASSERT_TRUE(fs::is_regular_file(real)) << "missing from the corpus: " << real;
  testsupport::FreshAccount account("designer-save");
  const fs::path source = account.work() / "SQLCSVD.dds";
  fs::copy_file(real, source);
  fs::permissions(source, fs::perms::owner_write, fs::perm_options::add);
  const std::string before = testsupport::readFile(source);
  ASSERT_EQ(before.find("%%"), std::string::npos) << "a file without the designer's comments";
  const std::string picture = (account.work() / "changed.png").string();
  // LIBFILE (21A O at row 4, column 14 of the window) is made an input field.
  const testsupport::ScriptRun run = testsupport::runScript(
      account.start((kStage / "bin" / "formlauncher").string(), {source.string()}),
      "expect SQLCSVD.dds\n"
      "click SQLCSVD\n"
      "key Right\n"
      "key Down\n"
      "key Down\n"
      "key Menu\n"
      "expect Design\n"
      "click Design\n"
      "expect UNTITLED\n"
      "click " + std::string(21, 'O') + "\n"
      "click I\n"
      "wait 300\n"
      "shot " + picture + "\n"
      "click Save\n"
      "wait 500\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  const std::string changedFrom = "     A            LIBFILE       21A  O  4 14COLOR(WHT)                          \r\n";
  const std::string changedTo = "     A            LIBFILE       21A  I  4 14COLOR(WHT)\r\n";
  std::string expected = before;
  const std::size_t at = expected.find(changedFrom);
  ASSERT_NE(at, std::string::npos);
  expected.replace(at, changedFrom.size(), changedTo);
  EXPECT_EQ(withoutGroupLines(testsupport::readFile(source)), withoutGroupLines(expected));
  testsupport::keepPicture(account.work() / "changed.png", TEST_OUTPUT_DIR, "road-designer-save.png");
}

}  // namespace
