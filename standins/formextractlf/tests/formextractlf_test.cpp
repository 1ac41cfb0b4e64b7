// The stand-in extraction: without a host every file is not found; an
// installed extraction answers in its place, file by file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dds/logicalscan/formextractlf.h"
#include "forms/formextract/logicalfields.h"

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

namespace {

// A join record over the files A, B and C and one field whose JREF the case
// sets (none, a number or a file name).
struct JoinField {
  ND_Record record{};
  ND_Keyword files{};
  ND_Parm fileParms[3]{};
  char names[3][2] = {"A", "B", "C"};
  ND_Field field{};
  ND_Keyword jref{};
  ND_Parm jrefParm{};
  explicit JoinField(uint16_t token) {
    for (int i = 0; i < 3; ++i) {
      fileParms[i].parmValue.text = names[i];
      fileParms[i].parmTextLength = 1;
      if (i < 2) fileParms[i].next = &fileParms[i + 1];
    }
    files.token = token;
    files.firstParm = &fileParms[0];
    record.recKeywords = &files;
    jref.token = TK_LF_JREF;
    jref.firstParm = &jrefParm;
  }
  void joinBy(int number) {
    jrefParm.parmValue.num16 = static_cast<int16_t>(number);
    field.fieldKeywords = &jref;
  }
  void joinBy(char* name) {
    jrefParm.parmValue.text = name;
    jrefParm.parmTextLength = 1;
    field.fieldKeywords = &jref;
  }
};

TEST(FormExtractLf, TheLookupNamesTheBasedOnFileOfAField) {
  struct Case {
    const char* what;
    uint16_t token;  // PFILE or JFILE
    int jref;        // 0 none, -1 the file name "C", -2 the file name "X"
    int candidate;
    uint8_t flags;
    int joinRef;
    const char* file;
  } const cases[] = {
      {"a single-format file", TK_LF_PFILE, 0, 0, 0, 0, "A"},
      {"a join: the files in turn", TK_LF_JFILE, 0, 1, 0, 2, "B"},
      {"past the last file", TK_LF_JFILE, 0, 3, LFF_NOT_FOUND, 0, ""},
      {"JREF by number", TK_LF_JFILE, 3, 0, 0, 3, "C"},
      {"JREF by name", TK_LF_JFILE, -1, 0, 0, 3, "C"},
      {"a JREF names one file only", TK_LF_JFILE, 2, 1, LFF_NOT_FOUND, 0, ""},
      {"a JREF beyond the join", TK_LF_JFILE, 5, 0, LFF_BAD_JOIN_REF, 1, "A"},
      {"a JREF naming no file of the join", TK_LF_JFILE, -2, 0, LFF_BAD_JOIN_REF, 1, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JoinField j(c.token);
    char c3[] = "C", x[] = "X";
    if (c.jref > 0) j.joinBy(c.jref);
    if (c.jref == -1) j.joinBy(c3);
    if (c.jref == -2) j.joinBy(x);
    ND_File file{};
    LFFLDOUT out{};
    const void* found = QryLFFld(&file, &j.record, &j.field, c.candidate, "F", 0, &out);
    EXPECT_EQ(out.flags, c.flags);
    EXPECT_EQ(out.joinRef, c.joinRef);
    EXPECT_STREQ(out.basedOnFile, c.file);
    EXPECT_EQ(found != nullptr, (c.flags & LFF_NOT_FOUND) == 0);
  }
  // A record that names no based-on file at all.
  ND_File file{};
  ND_Record bare{};
  ND_Field field{};
  LFFLDOUT out{};
  EXPECT_EQ(QryLFFld(&file, &bare, &field, 0, "F", 0, &out), nullptr);
  EXPECT_EQ(out.flags, LFF_NOT_FOUND | LFF_NO_BASED_ON);
}

}  // namespace
