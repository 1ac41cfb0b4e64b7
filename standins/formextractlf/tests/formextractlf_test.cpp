// The stand-in extraction: without a host every file is not found; an
// installed extraction answers in its place, file by file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dds/logicalscan/formextractlf.h"

namespace {

struct Nodes {
  ND_File file{};
  ND_Record record{};
  ND_Keyword keyword{};
  ND_Parm parms[3]{};
  char names[3][4] = {"A", "B", "C"};
  Nodes() {
    for (int i = 0; i < 3; ++i) {
      parms[i].parmValue.text = names[i];
      parms[i].extractStatus = 0xEE;
      if (i < 2) parms[i].next = &parms[i + 1];
    }
    keyword.firstParm = &parms[0];
  }
};

TEST(FormExtractLf, WithoutAHostNothingIsChecked) {
  Nodes n;
  EXPECT_EQ(ExtPJFile(&n.file, &n.record, &n.keyword, 'P', 1), EXTRC_LF_OK);
  for (const ND_Parm& p : n.parms) EXPECT_EQ(p.extractStatus, EXTRC_LF_NOT_CHECKED);
  EXPECT_EQ(ExtFormat(&n.file, &n.record, &n.keyword), EXTRC_LF_NOT_CHECKED);
}

TEST(FormExtractLf, BadArgumentsAreUnresolved) {
  Nodes n;
  EXPECT_EQ(ExtPJFile(nullptr, &n.record, &n.keyword, 'P', 1), EXTRC_LF_UNRESOLVED);
  EXPECT_EQ(ExtPJFile(&n.file, &n.record, nullptr, 'J', 1), EXTRC_LF_UNRESOLVED);
  EXPECT_EQ(ExtPJFile(&n.file, &n.record, &n.keyword, 'X', 1), EXTRC_LF_UNRESOLVED);
  EXPECT_EQ(n.parms[0].extractStatus, 0xEE);
}

TEST(FormExtractLf, InstalledExtractionAnswersPerFile) {
  struct Finder : LogicalFileExtraction {
    EXTRC basedOnFile(ND_File*, ND_Record*, ND_Keyword*, char kind, ND_Parm* file) override {
      lastKind = kind;
      return std::strcmp(file->parmValue.text, "B") == 0 ? EXTRC{13} : EXTRC{0};
    }
    EXTRC format(ND_File*, ND_Record*, ND_Keyword*) override { throw 1; }
    char lastKind = 0;
  } finder;
  EXPECT_EQ(setLogicalFileExtraction(&finder), nullptr);
  Nodes n;
  EXPECT_EQ(ExtPJFile(&n.file, &n.record, &n.keyword, 'J', 1), EXTRC_LF_OK);
  EXPECT_EQ(n.parms[0].extractStatus, 0);
  EXPECT_EQ(n.parms[1].extractStatus, 13);
  EXPECT_EQ(finder.lastKind, 'J');
  // A failing extraction is a file not found, never an escape.
  EXPECT_EQ(ExtFormat(&n.file, &n.record, &n.keyword), EXTRC_LF_FILE_NOT_FOUND);
  EXPECT_EQ(setLogicalFileExtraction(nullptr), &finder);
}

}  // namespace
