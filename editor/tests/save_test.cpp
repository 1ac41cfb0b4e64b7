// SAVE over an existing file: what the file was stays what it is (mode,
// line ends, last line, links), and a read-only file needs "/F".
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "editor/tests/editorfixture.h"

namespace fs = std::filesystem;
using testsupport::readFile;

namespace {

struct stat statOf(const fs::path& file) {
  struct stat st {};
  // lstat describes a link itself, not its target; with stat the S_ISLNK check on the symlink
  // could not hold.
  EXPECT_EQ(::lstat(file.c_str(), &st), 0) << file;
  return st;
}

}  // namespace

class SaveTest : public EditorTest {
protected:
  // Opens the file, changes its first line to "X" and saves it.
  int editFirstLineAndSave(const fs::path& file, const std::string& save = "SAVE") {
    // EXPECT rather than ASSERT: gtest's fatal assertions need a void function, and this one
    // returns the result of the save command.
    EXPECT_EQ(ed().command("LX \"" + file.string() + "\""), kEditLoaded);
    editor::View* v = ed().current();
    EXPECT_EQ(ed().userSetText(v, v->doc->textLine(1), "X"), kEditOk);
    return ed().command(save);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dirs.path() / "d")) out.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared
    // with a list.
    std::sort(out.begin(), out.end());
    return out;
  }
  fs::path dir() const {
    // An existing folder is no error here, so tests may call this repeatedly, even in a loop.
    fs::create_directories(dirs.path() / "d");
    return dirs.path() / "d";
  }
};

TEST_F(SaveTest, KeepsModeLineEndsAndTheLastLinesEnd) {
  struct Case {
    const char* before;
    mode_t mode;
    const char* after;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", 0600, "X\r\nb\r\n"},
      {"a\nb", 0755, "X\nb"},
      {"a\r\nb", 0640, "X\r\nb"},
      {"a\n", 0604, "X\n"},
      {"a\n\n", 0644, "X\n\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    // Each case gets its own file, f0.txt to f4.txt, so the count of names at the end must equal
    // the count of cases.
    const fs::path file = dir() / ("f" + std::to_string(n++) + ".txt");
    std::ofstream(file, std::ios::binary) << c.before;
    // chmod sets the exact bits; the mode at creation would depend on the umask.
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    ASSERT_EQ(editFirstLineAndSave(file), kEditOk) << ed().messageLine();
    EXPECT_EQ(readFile(file), c.after);
    // The mask drops the file type: 0100600 & 07777 gives 0600.
    EXPECT_EQ(statOf(file).st_mode & 07777, c.mode);
    EXPECT_EQ(ed().command("QUIT"), kEditOk);  // saved: nothing left to lose
  }
  // No temporary file stays behind.
  EXPECT_EQ(names().size(), std::size(cases));
}

TEST_F(SaveTest, WritesThroughLinksAndKeepsThem) {
  const fs::path target = dir() / "real.txt";
  const fs::path symlink = dir() / "sym.txt";
  const fs::path hardlink = dir() / "hard.txt";
  std::ofstream(target) << "old\nline\n";
  // A relative link target resolves from the link's own folder, so this reaches real.txt beside
  // it.
  fs::create_symlink("real.txt", symlink);
  fs::create_hard_link(target, hardlink);
  const ino_t inode = statOf(target).st_ino;

  ASSERT_EQ(editFirstLineAndSave(symlink), kEditOk) << ed().messageLine();
  EXPECT_TRUE(S_ISLNK(statOf(symlink).st_mode));
  EXPECT_EQ(readFile(target), "X\nline\n");
  EXPECT_EQ(statOf(target).st_ino, inode);  // written in place: the hard link shares it
  EXPECT_EQ(readFile(hardlink), "X\nline\n");

  ed().command("QUIT");
  ASSERT_EQ(ed().command("LX " + hardlink.string()), kEditLoaded);
  ASSERT_EQ(ed().userSetText(ed().current(), ed().current()->doc->textLine(2), "second"), kEditOk);
  ASSERT_EQ(ed().command("SAVE"), kEditOk);
  // The "X" comes from the save through the symlink, so both edits have reached the one inode.
  EXPECT_EQ(readFile(target), "X\nsecond\n");
  EXPECT_EQ(statOf(hardlink).st_ino, inode);
  // The two names are real.txt and hard.txt; a symlink does not count. Renaming a new file over
  // either name would leave 1.
  EXPECT_EQ(statOf(target).st_nlink, 2u);
  EXPECT_EQ(names(), (std::vector<std::string>{"hard.txt", "real.txt", "sym.txt"}));
}

TEST_F(SaveTest, APlantedLinkUnderATemporaryNameIsNeverFollowed) {
  const fs::path file = dir() / "doc.txt";
  const fs::path victim = dirs.path() / "victim.txt";
  std::ofstream(file) << "a\n";
  std::ofstream(victim) << "precious\n";
  // The links point outside the listed folder; writing through any of them would overwrite
  // "precious".
  for (const char* name : {"doc.txt.tmp~", "doc.txt.tmp", "doc.txt~"}) fs::create_symlink(victim, dir() / name);
  ASSERT_EQ(editFirstLineAndSave(file), kEditOk) << ed().messageLine();
  EXPECT_EQ(readFile(file), "X\n");
  EXPECT_EQ(readFile(victim), "precious\n");
  // Renaming a planted link over doc.txt would make doc.txt itself a link.
  EXPECT_FALSE(fs::is_symlink(file));
}

TEST_F(SaveTest, AReadOnlyFileIsReplacedOnlyWhenForced) {
  const fs::path file = dir() / "locked.txt";
  std::ofstream(file) << "a\n";
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  EXPECT_EQ(editFirstLineAndSave(file), kEditFileReadOnly);
  EXPECT_EQ(ed().messageLine(), "EDT0010E The file " + file.string() + " is read-only: SAVE /F replaces it.");
  EXPECT_EQ(readFile(file), "a\n");
  // The refused save keeps the edit pending, which lets SAVE /F below write it without typing it
  // again.
  EXPECT_TRUE(ed().current()->doc->modified);

  EXPECT_EQ(ed().command("SAVE /F"), kEditOk) << ed().messageLine();
  EXPECT_EQ(readFile(file), "X\n");
  EXPECT_EQ(statOf(file).st_mode & 07777, 0444u);
  EXPECT_FALSE(ed().current()->doc->modified);
}

// A file that is not UTF-8 is read in the workstation's single-byte page
// and written back in it, what the user typed too; a UTF-8 file stays UTF-8.
TEST_F(SaveTest, AFileIsWrittenInTheEncodingItWasReadIn) {
  struct Case {
    const char* name;
    std::string before;
    std::string shown;  // its second line in the document
    std::string after;  // the file once the first line is "X \u00e9"
  };
  // In the first case 0xe9 is followed by a newline, which no UTF-8 sequence allows, so the file
  // counts as single-byte: \xef is shown as \xc3\xaf, and the typed \xc3\xa9 is written as \xe9.
  // In a new case, keep hex digits from directly following a \x escape, which would absorb them.
  const Case cases[] = {
      {"latin1.rpgle", "     C* Caf\xe9\n     C* na\xefve \xa7 1\n", "     C* na\xc3\xafve \xc2\xa7 1",
       "X \xe9\n     C* na\xefve \xa7 1\n"},
      {"utf8.rpgle", "     C* Caf\xc3\xa9\n     C* na\xc3\xafve\n", "     C* na\xc3\xafve",
       "X \xc3\xa9\n     C* na\xc3\xafve\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir() / c.name;
    std::ofstream(file, std::ios::binary) << c.before;
    ASSERT_EQ(ed().command("LX \"" + file.string() + "\""), kEditLoaded);
    editor::View* v = ed().current();
    EXPECT_EQ(v->doc->textLine(2)->text, c.shown);
    ASSERT_EQ(ed().userSetText(v, v->doc->textLine(1), "X \xc3\xa9"), kEditOk);
    ASSERT_EQ(ed().command("SAVE"), kEditOk) << ed().messageLine();
    EXPECT_EQ(readFile(file), c.after);
    EXPECT_EQ(ed().command("QUIT"), kEditOk);
  }
}
