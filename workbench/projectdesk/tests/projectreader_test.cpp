// The project file reader on real project files and on malformed ones.
#include "workbench/projectdesk/projectreader.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/testsupport/testsupport.h"

namespace {

class ProjectReader : public ::testing::Test {
protected:
  std::string write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = dir_.path() / name;
    std::ofstream(path) << text;
    return path.string();
  }
  int16_t read(const std::string& path) {
    tree_.newItemText = "New parts";
    resetProjectOptions(options_);
    return readProjectFile(tree_, options_, IString(path));
  }
  testsupport::TempDir dir_{"projectreader"};
  ProjectFilters tree_;
  ProjectOptions options_;
};

TEST_F(ProjectReader, AProjectFileGivesItsFiltersAndOptions) {
  const std::string path = write("PAY.WPJ",
      "TYPE: MERROW_PROJECT\n"
      "OPTION: USECACHE    Y\n"
      "OPTION: SHOW        CUMULATIVE\n"
      "\n"
      "OPTION: LOCALDIR    /tmp/my local dir\n"
      "OPTION: SERVER      <HOSTA> extra\n"
      "OPTION: BUILDSCOPE  extended\n"
      "OPTION: SHOWDATE    N\n"
      "OPTION: SHOWCONTEXT\n"
      "OPTION: BATCHJOB    not a job!\n"
      "OPTION:\n"
      "FILTER: LIB <HOSTA>MYLIB\n"
      "FILTER: MBR <HOSTA>MYLIB/QRPGSRC(*ALL) MBRTYPE(RPGLE)\n"
      "FILTER: NEW later new item\n"
      "FILTER: LOC /tmp/src\\*.c\n");
  ASSERT_EQ(read(path.substr(0, path.size() - 4)), 0) << "the extension is added";
  ASSERT_EQ(tree_.items.size(), 4u);
  EXPECT_EQ(tree_.items[0].kind, kFilterNew);
  EXPECT_EQ(std::string(tree_.items[0].text), "New parts");
  EXPECT_EQ(std::string(tree_.items[2].text), "<HOSTA>MYLIB/QRPGSRC(*ALL) MBRTYPE(RPGLE)");
  EXPECT_EQ(tree_.items[3].kind, kFilterLoc);
  EXPECT_EQ(tree_.cursor, 0);
  EXPECT_FALSE(tree_.quiet);
  EXPECT_EQ(options_.USECACHE, 1);
  EXPECT_EQ(options_.SHOW, 2);
  EXPECT_EQ(std::string(options_.LOCALDIR), "/tmp/my local dir");
  EXPECT_EQ(std::string(options_.SERVER), "<HOSTA>");
  EXPECT_EQ(options_.BUILDSCOPE, 2);
  EXPECT_EQ(options_.SHOWDATE, 0);
  EXPECT_EQ(options_.SHOWCONTEXT, 0);
  EXPECT_EQ(std::string(options_.BATCHJOB), "*LIBL/QBATCH") << "a refused value leaves the option";
}

// A filter's "%NAME%" becomes the variable's value, every occurrence of
// that one name; an unset name, a second name or a lone "%" stay.
TEST_F(ProjectReader, AFilterTakesTheValueOfItsEnvironmentVariable) {
  testsupport::ScopedEnv src{"DESKSRC", "/home/me/src"};
  testsupport::ScopedEnv unset{"DESKUNSET", ""};
  const std::string path = write("ENV.WPJ",
      "TYPE: MERROW_PROJECT\n"
      "FILTER: LOC %DESKSRC%\\*.c\n"
      "FILTER: LOC %DESKSRC%/a %DESKSRC%/b %HOME%\n"
      "FILTER: LOC %DESKUNSET%\\*.c\n"
      "FILTER: LOC 50% done\n");
  ASSERT_EQ(read(path), 0);
  ASSERT_EQ(tree_.items.size(), 5u);
  EXPECT_EQ(std::string(tree_.items[1].text), "/home/me/src\\*.c");
  EXPECT_EQ(std::string(tree_.items[2].text), "/home/me/src/a /home/me/src/b %HOME%");
  EXPECT_EQ(std::string(tree_.items[3].text), "%DESKUNSET%\\*.c");
  EXPECT_EQ(std::string(tree_.items[4].text), "50% done");
}

TEST_F(ProjectReader, MalformedFilesGiveTheirCodeAndLine) {
  struct Case {
    const char* name;
    const char* text;
    int16_t code;
    int line;
    size_t items;
  };
  const Case cases[] = {
    {"header.wpj", "MERROW_PROJECT\nFILTER: LIB <A>L\n", kProjectBadHeader, 1, 1},
    {"threewords.wpj", "TYPE: MERROW PROJECT\n", kProjectBadHeader, 1, 1},
    {"kind.wpj", "TYPE: P\nFILTER: LIB <A>L\n\nFILTER: UNK <A>X\nFILTER: LIB <A>M\n", kProjectBadLine, 4, 2},
    {"lower.wpj", "TYPE: P\nOPTION: SHOW ALL\nfilter: LIB <A>L\n", kProjectBadLine, 3, 1},
    {"nokind.wpj", "TYPE: P\nFILTER:\n", kProjectBadLine, 2, 1},
    {"empty.wpj", "", kProjectBadHeader, 1, 1},
    // A last line without its line end is read as any other: a blank one
    // is no entry, a bad one is told with its own number.
    {"lastblank.wpj", "TYPE: P\nFILTER: LIB <A>L\n   ", 0, 0, 2},
    {"lastbad.wpj", "TYPE: P\nFILTER: LIB <A>L\nFILTER: UNK <A>X", kProjectBadLine, 3, 2},
    {"lastgood.wpj", "TYPE: P\nFILTER: LIB <A>L\r\nFILTER: LIB <A>M\r", 0, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read(write(c.name, c.text)), c.code);
    EXPECT_EQ(tree_.errorLine, c.line);
    EXPECT_EQ(tree_.items.size(), c.items);
    EXPECT_EQ(tree_.items[0].kind, kFilterNew);
  }
  EXPECT_EQ(read((dir_.path() / "MISSING.WPJ").string()), kProjectCannotOpen);
  EXPECT_EQ(tree_.errorLine, 0);
  EXPECT_TRUE(tree_.items.empty());
  EXPECT_EQ(read(""), 0);
  EXPECT_TRUE(tree_.items.empty());
}

TEST_F(ProjectReader, AFirstNewLineNamesTheNewItemAndAnAllViewStaysQuiet) {
  ASSERT_EQ(read(write("N.WPJ", "TYPE: P\nFILTER: NEW My parts\nFILTER: OBJ <A>L/O\nOPTION: SHOW ALL\n")), 0);
  ASSERT_EQ(tree_.items.size(), 2u);
  EXPECT_EQ(std::string(tree_.items[0].text), "My parts");
  EXPECT_EQ(options_.SHOW, 3);
  EXPECT_TRUE(tree_.quiet);
  EXPECT_EQ(tree_.cursor, -1);
}

TEST_F(ProjectReader, AFileFoundWhateverTheCaseOfItsName) {
  write("Mixed.wpj", "TYPE: P\n");
  EXPECT_EQ(read((dir_.path() / "MIXED.WPJ").string()), 0);
  EXPECT_EQ(tree_.items.size(), 1u);
}

}  // namespace

// ".WPJ" goes on a file name without a dot; a dot in a folder's name does not
// count (a project kept in "~/my.projects" was read without its extension).
TEST(ProjectFileName, TheExtensionGoesOnAFileNameWithoutADot) {
  struct Case {
    const char* given;
    const char* named;
  } const cases[] = {
      {"PAY", "PAY.WPJ"},
      {"/home/u/projects/PAY", "/home/u/projects/PAY.WPJ"},
      {"/home/u/my.projects/PAY", "/home/u/my.projects/PAY.WPJ"},
      {"/home/u/my.projects/PAY.WPJ", "/home/u/my.projects/PAY.WPJ"},
      {"PAY.OLD", "PAY.OLD"},
  };
  for (const Case& c : cases) EXPECT_EQ(withProjectExtension(c.given), c.named) << c.given;
}
