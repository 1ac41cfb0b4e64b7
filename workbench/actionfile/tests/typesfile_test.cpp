// The types file: exact writing, reading, expansion of references (cycles
// included) and merging of type lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/testsupport/testsupport.h"
#include "workbench/itemhelpers/tests/failingwrites.h"
#include "workbench/actionfile/actionfile.h"

namespace fs = std::filesystem;
using testsupport::readFile;

namespace {

class TypesFileTest : public ::testing::Test {
protected:
  TypesFileTest() : ini_(dirs_.path() / "ini"), env_("MERROWINIDIR", ini_.string()) {
    fs::create_directories(ini_ / "SYSTEM");
  }
  std::string file() const { return (ini_ / "ZOLTYPES.WAC").string(); }
  void write(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }

  testsupport::UserDirs dirs_{"typesfile"};
  fs::path ini_;
  testsupport::ScopedEnv env_;
  // Shipped files of the build tree stay out of sight.
  testsupport::ScopedEnv home_{"OSTRIN_HOME", (dirs_.path() / "home").string()};
};

TEST_F(TypesFileTest, WritesSectionsInOrderExactly) {
  TypesCollection c(file());
  c.addType(TypesListItem("<PARTS>", "RPG", 0), 0, PlxPrtTypes);
  c.addType(TypesListItem("<RPG>", "*.RPG *.RPGLE", 0), 0, LocalTypes);
  c.addType(TypesListItem("<NONE>", "", 0), 0, LocalTypes);
  c.addType(TypesListItem("<CL>", "CLP CLLE", 0), 0, MemberTypes);
  c.addType(TypesListItem("<PGM>", "*PGM", 0), 0, ObjectTypes);
  c.addType(TypesListItem("<P>", "*PRJ", 0), 0, PlxPrjTypes);
  c.addType(TypesListItem("<G>", "*GRP", 0), 0, PlxGrpTypes);
  ASSERT_EQ(c.writeOut(), 0);
  EXPECT_EQ(readFile(file()),
            "//\n"
            "// Merrow Types File \n"
            "//\n"
            "TYPE: MERROW_TYPES V5R1M0\n"
            "LOCAL: <RPG> *.RPG *.RPGLE\n"
            "LOCAL: <NONE> \n"
            "MEMBER: <CL> CLP CLLE\n"
            "CENDRIX: <PGM> *PGM\n"
            "PLXPRJ: <P> *PRJ\n"
            "PLXGRP: <G> *GRP\n"
            "PLXPRT: <PARTS> RPG\n");
}

TEST_F(TypesFileTest, FailedWriteLeavesTheFileWholeAndIsReported) {
  const std::string good = "TYPE: MERROW_TYPES V5R1M0\nLOCAL: <RPG> *.RPG\n";
  write(good);
  TypesCollection c(file());
  ASSERT_EQ(c.readIn(0), 0);
  c.addType(TypesListItem("<CL>", "*.CLP", 0), 0, LocalTypes);
  {
    FailingWrites full;
    EXPECT_EQ(c.writeOut(), 1151);
  }
  EXPECT_EQ(readFile(file()), good);
  EXPECT_EQ(std::distance(fs::directory_iterator(ini_), fs::directory_iterator()), 2);
}

TEST_F(TypesFileTest, ReadsDamagedFilesTolerantly) {
  struct Case {
    const char* what;
    const char* text;
    int rc;
    int errorLine;
    int types;
  };
  const Case cases[] = {
      {"wrong second header word", "TYPE: OTHER_TYPES V5R1M0\nLOCAL: <A> x\n", 1157, 0, 0},
      {"four header words", "TYPE: MERROW_TYPES V5R1M0 x\n", 1157, 0, 0},
      {"unknown keyword on line 6", "//\nTYPE: MERROW_TYPES V5R1M0\nLOCAL: <A> x\n\n// c\nlocal: <B> y\n",
       1156, 6, 1},
      {"name only", "TYPE: MERROW_TYPES\nMEMBER: <EMPTY>\n", 0, 0, 1},
      {"last line without line end", "TYPE: MERROW_TYPES\nMEMBER: <A> a\nMEMBER: <B> b", 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(c.text);
    TypesCollection t(file());
    EXPECT_EQ(t.readIn(0), c.rc);
    EXPECT_EQ(t.getErrorLine(), c.errorLine);
    EXPECT_EQ(t.getNbrTypes(), c.types);
  }
}

TEST_F(TypesFileTest, BadHeaderKeepsTheListsOfAnEarlierRead) {
  write("TYPE: MERROW_TYPES V5R1M0\nLOCAL: <A> x\n");
  TypesCollection t(file());
  ASSERT_EQ(t.readIn(0), 0);
  write("TYPE: OTHER\nLOCAL: <B> y\n");
  EXPECT_EQ(t.readIn(0), 1157);
  ASSERT_NE(t.first(LocalTypes), nullptr);
  EXPECT_EQ(t.first(LocalTypes)->getName(), "<A>");
  EXPECT_EQ(t.first(TypesList(6)), nullptr);
}

TEST_F(TypesFileTest, ExpandsReferencesWithinTheirSection) {
  write("TYPE: MERROW_TYPES V5R1M0\n"
        "LOCAL: <A> x <B> <GONE>\n"
        "LOCAL: <B> y <C>\n"
        "LOCAL: <C> z\n"
        "MEMBER: <M> m <A>\n");
  TypesCollection flat(file());
  ASSERT_EQ(flat.readIn(1), 0);
  EXPECT_EQ(flat.first(LocalTypes)->getTypes(), " x y z");
  EXPECT_EQ(flat.first(MemberTypes)->getTypes(), " m");  // other sections are not looked in
  EXPECT_EQ(flat.getCyclicTypeList(), "");

  TypesCollection kept(file());
  ASSERT_EQ(kept.readIn(0), 0);
  EXPECT_EQ(kept.first(LocalTypes)->getTypes(), "x <B> <GONE>");
  EXPECT_EQ(kept.first(LocalTypes)->hasNestedTypes(), 3);
}

TEST_F(TypesFileTest, CyclicReferencesAreReportedAndStop) {
  write("TYPE: MERROW_TYPES V5R1M0\n"
        "LOCAL: <A> a <B>\n"
        "LOCAL: <B> b <A> <A>\n"
        "LOCAL: <SELF> s <SELF>\n"
        "LOCAL: <OK> o\n");
  TypesCollection t(file());
  ASSERT_EQ(t.readIn(1), 0);  // returns at all: no endless expansion
  EXPECT_EQ(t.getCyclicTypeList(), "<A>");
  TypesListItem* a = t.first(LocalTypes);
  EXPECT_EQ(a->getTypes(), " a b");
  EXPECT_EQ(t.next(LocalTypes)->getTypes().includes('<'), false);
  EXPECT_EQ(t.next(LocalTypes)->getTypes(), " s");
  EXPECT_EQ(t.next(LocalTypes)->getTypes(), "o");
}

TEST(TypesListItem, ChangeMergesWithoutLosingTypes) {
  struct Case {
    const char* mine;
    const char* other;
    const char* merged;
    int result;
  };
  const Case cases[] = {
      {"a b", "b c", "a b c", 1},
      {"a b", "a b", "a b", 0},
      {"a", "<ALL> b", "<ALL>", 1},
      {"a b", "b", "a b", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.other);
    TypesListItem item("<T>", c.mine, 0);
    EXPECT_EQ(item.change(TypesListItem("<T>", c.other, 0)), c.result);
    EXPECT_EQ(item.getTypes(), c.merged);
  }
}

TEST_F(TypesFileTest, MissingFileTakesTheShippedTypesWhateverItsName) {
  fs::copy_file(fs::path(SHIPPED_DIR) / "ZOLTYPES.WAC", ini_ / "SYSTEM" / "ZOLTYPES.WAC");
  TypesCollection t((ini_ / "MYTYPES.WAC").string());
  ASSERT_EQ(t.readIn(0), 0);
  EXPECT_EQ(t.getVersion(), "V5R1M0");
  EXPECT_GT(t.getNbrTypes(), 5);
  long rc = -1;
  EXPECT_EQ(t.readInIfChanged(&rc, 0), 0);
  TypesCollection fresh((ini_ / "MYTYPES.WAC").string());
  EXPECT_EQ(fresh.readInIfChanged(&rc, 1), 1);  // the first call reads
  EXPECT_EQ(rc, 0);
}

TEST_F(TypesFileTest, AddTypeAppendsOrRefuses) {
  TypesCollection t(file());
  EXPECT_EQ(t.addType(TypesListItem("<N>", "x", 0), 0, MemberTypes), 1);
  EXPECT_EQ(t.addType(TypesListItem("<N>", "y", 0), 0, MemberTypes), 0);
  EXPECT_EQ(t.addType(TypesListItem("<N>", "y", 0), 1, MemberTypes), 1);
  EXPECT_EQ(t.first(MemberTypes)->getTypes(), "x y");
  EXPECT_EQ(t.addType(TypesListItem("<N>", "x", 0), 0, TypesList(6)), 0);
}

}  // namespace
