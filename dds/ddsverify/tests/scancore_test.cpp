// The statement scanner core on small statements read through a real source
// reader: keyword names, literals, numbers, nested lists, continuations,
// implied continuations, the statement limit and the errors of a keyword.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "dds/ddsverify/ddsverify.h"
#include "dds/ddsverify/diagnostics.h"
#include "dds/ddsverify/scancore.h"
#include "dds/ddsverify/sourcereader.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;

// A statement line: a field named in columns 19-28, the keyword area from 45.
std::string statement(const std::string& keywords) {
  std::string line = "     A            FLD1          10A  O  2  2";
  // The fixed part is held at 44 characters, so the first keyword character has index 44, which is
  // column 45. The positions expected below are such indexes: in TEXT('AB'CD) the C has index 44 +
  // 9 = 53.
  line.resize(44, ' ');
  return line + keywords;
}
// A continuation line: columns 7-44 blank.
std::string continued(const std::string& keywords) { return std::string(44, ' ').replace(5, 1, "A") + keywords; }

// One scanned parameter: its text with the enclosing apostrophes or parentheses still on it, and
// the form the scanner gave it.
struct Parm {
  std::string text;
  ParmType type;
};

// What scanKeyword() found. The node stays null when no name was read. The parameters are filled
// in only after the keyword was finished, so a scan that failed earlier leaves them empty even if
// the node already holds some.
struct ScannedKeyword {
  std::string name;
  unsigned token = 0;
  std::vector<Parm> parms;
  int result = 0;
  ND_Keyword* node = nullptr;
};

// Runs the scanner core on its global state. scanRun, ddsDiags and ddsSource are shared by the
// scanner functions, so SetUp() points them at objects of this fixture and TearDown() takes them
// away again. A test calls open() to make a statement current, then scanKeyword() or single
// scanner functions, each going on where the last one stopped, and at the end looks at reported().
class ScanCore : public ::testing::Test {
protected:
  void SetUp() override {
    savedDiags_ = ddsDiags;
    savedSource_ = ddsSource;
    unsigned long rc = 0;
    char buffer1[64] = "";
    char buffer2[64] = "";
    file_ = SP_Crt(64 * 1024, &rc, buffer1, buffer2, 0, 0, nullptr);
    ASSERT_NE(file_, nullptr);
    SetFileType(file_, SRC_DSPF);
    scanRun.FilePtrDfsn = file_;
    freshDiagnostics();
    ResetScannerCore();
    // These values are set after ResetScannerCore(), so they hold whatever the reset leaves. The
    // parameter reader is the single-byte one unless a test replaces it.
    scanRun.GetParameter = GetParm;
    scanRun.ParmReader = GetSBCSParameter;
    scanRun.CurKeywd = nullptr;
    scanRun.CurFldPtr = nullptr;
    scanRun.SpecType = SPEC_FIELD;
    scanRun.PlusForced = 0;
    scanRun.ErrInKwParm = 0;
  }

  void TearDown() override {
    // The globals go back before source_ is destroyed, so ddsSource doesn't point at a reader that
    // is gone.
    ddsDiags = savedDiags_;
    ddsSource = savedSource_;
    source_.reset();
    scanRun.SrcPtr = nullptr;
    scanRun.TmpSrcRec = nullptr;
    scanRun.CurKeywd = nullptr;
    scanRun.CurCmt = nullptr;
    // The chain pointer is the slot in which the next comment is linked. For an empty list that is
    // the head itself.
    scanRun.CurCmtChain = &scanRun.CurCmt;
    scanRun.FilePtrDfsn = nullptr;
    // The file goes last, since the reader was built on it. It is null if SetUp() stopped at its
    // assertion, because TearDown() runs even then.
    if (file_) SP_Fre(file_);
  }

  // Starts collecting the run's diagnostics anew.
  void freshDiagnostics() {
    diags_ = std::make_unique<ddsDiagnostics>(nullptr, 0, 0, 0, 60, 132, 80, ddsListing::noSection);
    // The assignment above has destroyed the earlier collector, so the global must follow at once.
    ddsDiags = diags_.get();
  }

  // Opens a source of these lines and makes the first statement current.
  void open(const std::vector<std::string>& lines) {
    const fs::path path = dir_.path() / "SOURCE.dds";
    {
      // The inner block closes the stream, so the lines are written out before the reader opens
      // the file.
      std::ofstream out(path);
      for (const auto& l : lines) out << l << "\n";
    }
    ddsFileInfo info;
    info.runMode = 1;
    info.sourceName = IString(path.string());
    source_ = std::make_unique<ddsSourceInfo>(info, file_, nullptr, 0);
    ddsSource = source_.get();
    // The comment list is emptied before the first line is fetched, because getSourceLine() is
    // handed the chain to add to.
    scanRun.CurCmt = nullptr;
    scanRun.CurCmtChain = &scanRun.CurCmt;
    scanRun.SrcPtr = ddsSource->getSourceLine(&scanRun.CurCmtChain);
    ASSERT_NE(scanRun.SrcPtr, nullptr);
    scanRun.TmpSrcRec = scanRun.SrcPtr->text;
    scanRun.SrIdx = KW_AREA_START;
    // Both values belong to one statement. A test that wants to start near the statement limit
    // must therefore set the count after open().
    scanRun.ChrInStatementCnt = 0;
    scanRun.EndOfStatement = 0;
  }

  // Scans one keyword as a scanner does: name, lookup, list, parameters,
  // finishing.
  ScannedKeyword scanKeyword() {
    ScannedKeyword s;
    int position = 0;
    scanRun.ParCnt = 0;
    scanRun.ErrInKwParm = 0;
    s.result = GetKeyword(&position);
    // An empty name without an error means that the statement holds no further keyword, and no
    // node is made.
    if (s.result || scanRun.LenKeywdData == 0) return s;
    s.name = scanRun.KeywdData;
    const keyword_table* entry = Schkytab(scanRun.KeywdData, keyword, KEYWORD_COUNT);
    auto* k = static_cast<ND_Keyword*>(nd_alloc(sizeof(ND_Keyword), DLL_ALLOC_NODE));
    k->nodeType = NT_KEYWORD;
    k->token = entry ? entry->token : 0;
    k->column = static_cast<uint16_t>(position);
    std::strcpy(k->linenum, scanRun.LineNum);
    // The node becomes current before the list is read, so errors found in the parameters can be
    // marked on it.
    scanRun.CurKeywd = k;
    s.node = k;
    s.token = k->token;
    if (!CheckOpenBrace()) {
      s.result = -1;
      return s;
    }
    // A name not in the table yields the shared UnknownKwEntry. Its list is read by a function of
    // its own, which puts the keyword name first: FOO(1 2) gives FOO, 1 and 2.
    if (entry == &UnknownKwEntry) {
      s.result = KeyUNKNOWNParm(k, entry);
    } else if (scanRun.OpenBracePresent) {
      // link is the address of the pointer where the next parameter is to hang. AddParm() returns
      // the following slot, so the list keeps the source order without a search for its end.
      ND_Parm** link = &k->firstParm;
      for (;;) {
        ParmType type = NAME_PAR;
        s.result = scanRun.GetParameter(&position, &type);
        // An empty parameter without an error is the end of the list.
        if (s.result || scanRun.LenKeywdData == 0) break;
        ++scanRun.ParCnt;
        scanRun.ParmPos = position;
        scanRun.ParType = type;
        link = AddParm(link, type, scanRun.KeywdData, scanRun.LenKeywdData, position, scanRun.LineNum);
      }
    }
    // A failed scan returns before the finishing step, so that step's messages appear only for a
    // list that was read to its end.
    if (s.result) return s;
    // The 0 says that no error has been found so far; a message number there makes the rest of the
    // list be skipped.
    s.result = CleanupKwEntry(0, k, entry);
    for (ND_Parm* p = k->firstParm; p; p = p->next)
      s.parms.push_back({p->parmValue.text ? p->parmValue.text : "", p->parmForm});
    return s;
  }

  // The message numbers in the order they were reported, so a comparison checks the order as well
  // as the set.
  std::vector<unsigned long> reported() const {
    std::vector<unsigned long> numbers;
    for (const auto& d : diags_->diagnostics()) numbers.push_back(d.messageNumber);
    return numbers;
  }
  // The character the core reads next.
  static char at() { return scanRun.TmpSrcRec ? scanRun.TmpSrcRec[scanRun.SrIdx] : 0; }
  // Finds the first diagnostic with this number, or null. Later ones with the same number are not
  // seen.
  const ddsErrorInfo* diagnostic(unsigned long number) const {
    for (const auto& d : diags_->diagnostics())
      if (d.messageNumber == number) return &d;
    return nullptr;
  }

  // Declared first and so destroyed last: the directory outlives the reader of the file in it.
  testsupport::TempDir dir_{"scancore"};
  ND_File* file_ = nullptr;
  std::unique_ptr<ddsSourceInfo> source_;
  std::unique_ptr<ddsDiagnostics> diags_;
  ddsDiagnostics* savedDiags_ = nullptr;
  ddsSourceInfo* savedSource_ = nullptr;
};

using Numbers = std::vector<unsigned long>;

TEST_F(ScanCore, ParametersOnOneLine) {
  struct Case {
    const char* keywords;
    const char* name;
    std::vector<Parm> parms;
  };
  // The text keeps its outer apostrophes while a doubled one inside becomes single, so 'A''B'
  // gives 'A'B'. The form of a number follows its sign and its decimal point or comma. A sign
  // inside the digits, as in 1+2, still gives one parameter, but of the bad number form.
  const Case cases[] = {
      {"TEXT('A''B')", "TEXT", {{"'A'B'", CHAR_PAR}}},
      {"TEXT(X'C1')", "TEXT", {{"X'C1'", HEX_PAR}}},
      // Literals whose text holds what ends a plain run, or nothing at all.
      {"TEXT('')", "TEXT", {{"''", CHAR_PAR}}},
      {"TEXT('A)B')", "TEXT", {{"'A)B'", CHAR_PAR}}},
      {"TEXT('A-B+C')", "TEXT", {{"'A-B+C'", CHAR_PAR}}},
      {"VALUES('A''' 'B')", "VALUES", {{"'A''", CHAR_PAR}, {"'B'", CHAR_PAR}}},
      {"VALUES('A' 'B' 'C')", "VALUES", {{"'A'", CHAR_PAR}, {"'B'", CHAR_PAR}, {"'C'", CHAR_PAR}}},
      {"VALUES(1 +2 -3.5 4,0)",
       "VALUES",
       {{"1", NUM_PAR}, {"+2", POS_NUM_PAR}, {"-3.5", NEG_DEC_PAR}, {"4,0", DEC_PAR}}},
      {"VALUES(1+2)", "VALUES", {{"1+2", BAD_NUM_PAR}}},
      {"COLOR(BLU)", "COLOR", {{"BLU", NAME_PAR}}},
      {"DSPATR(HI RI)", "DSPATR", {{"HI", NAME_PAR}, {"RI", NAME_PAR}}},
      {"FOO(1 2)", "FOO", {{"FOO", NAME_PAR}, {"1", NUM_PAR}, {"2", NUM_PAR}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keywords);
    freshDiagnostics();
    open({statement(c.keywords)});
    const ScannedKeyword s = scanKeyword();
    EXPECT_EQ(s.result, 0);
    EXPECT_EQ(s.name, c.name);
    // The loop indexes both lists, so a difference in size must end the test here.
    ASSERT_EQ(s.parms.size(), c.parms.size());
    for (size_t i = 0; i < c.parms.size(); ++i) {
      EXPECT_EQ(s.parms[i].text, c.parms[i].text);
      EXPECT_EQ(s.parms[i].type, c.parms[i].type) << s.parms[i].text;
    }
    EXPECT_EQ(reported(), Numbers{});
  }
}

TEST_F(ScanCore, TextAfterClosingApostropheIsDroppedAndMarked) {
  open({statement("TEXT('AB'CD)")});
  int position = 0;
  ParmType type = NAME_PAR;
  // The steps are called singly to see the marks in scanRun before the finishing step runs. CD is
  // passed over: the parameter is 'AB' and the scanner stands on the closing parenthesis.
  ASSERT_EQ(GetKeyword(&position), 0);
  ASSERT_EQ(CheckOpenBrace(), 1);
  ASSERT_EQ(scanRun.GetParameter(&position, &type), 0);
  EXPECT_STREQ(scanRun.KeywdData, "'AB'");
  EXPECT_EQ(type, CHAR_PAR);
  EXPECT_EQ(scanRun.ChrFolwAposPos, 53);  // column 54: the C
  EXPECT_STREQ(scanRun.LNumChrFolwAposPos, "1");
  EXPECT_EQ(at(), ')');
}

// Each inner list is one parameter, its parentheses and inner blanks included.
TEST_F(ScanCore, NestedListsOfANestingKeyword) {
  open({statement("WDWBORDER((*COLOR BLU) (*DSPATR RI))")});
  const ScannedKeyword s = scanKeyword();
  EXPECT_EQ(s.token, TK_WDWBORDER);
  ASSERT_EQ(s.parms.size(), 2u);
  EXPECT_EQ(s.parms[0].text, "(*COLOR BLU)");
  EXPECT_EQ(s.parms[1].text, "(*DSPATR RI)");
  EXPECT_EQ(reported(), Numbers{});
}

TEST_F(ScanCore, ParametersOverSeveralLines) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> parms;
  };
  // With '-' the three blanks from column 45 join the one before the sign, which makes four
  // between AB and CD; with '+' only the one before it stays. In the column 80 case the 44 fixed
  // characters, VALUES( with 7, 26 blanks and 'A' with 3 come to exactly 80, and so do 44 + 33 + 3
  // on the second line.
  const Case cases[] = {
      {"a literal continued with '+' and reopened", {statement("TEXT('AB'+"), continued("'CD')")}, {"'ABCD'"}},
      {"'-' keeps the blanks from column 45", {statement("TEXT('AB -"), continued("   CD')")}, {"'AB    CD'"}},
      {"'+' goes on at the first non-blank", {statement("TEXT('AB +"), continued("   CD')")}, {"'AB CD'"}},
      {"an open list goes on without '+'", {statement("VALUES('A'"), continued("'B')")}, {"'A'", "'B'"}},
      {"an open list ending in column 80 goes on without '+', line after line",
       {statement("VALUES(" + std::string(26, ' ') + "'A'"), continued(std::string(33, ' ') + "'B'"),
        continued("'C')")},
       {"'A'", "'B'", "'C'"}},
      {"blank continuation lines are passed over",
       {statement("VALUES('A' +"), continued(""), continued("  'B')")},
       {"'A'", "'B'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(c.lines);
    const ScannedKeyword s = scanKeyword();
    ASSERT_EQ(s.parms.size(), c.parms.size());
    for (size_t i = 0; i < c.parms.size(); ++i) EXPECT_EQ(s.parms[i].text, c.parms[i]);
  }
  // The collector isn't renewed between the cases, so this covers them all.
  EXPECT_EQ(reported(), Numbers{});
}

TEST_F(ScanCore, OpenNestedListAtTheLineEndIsContinuedByAForcedPlus) {
  // The list is still open in column 79 and column 80 is blank: the '+' the
  // reader writes there asks for a continuation line; the next line is none,
  // so the statement ends without 7429 and that line is read next.
  const std::string keywords = "WDWBORDER((*COLOR BLUE) (*DSPATR RI";
  // 44 fixed characters and 35 of keywords leave just column 80 free.
  ASSERT_EQ(statement(keywords).size(), 79u);
  open({statement(keywords), statement("ALARM")});
  EXPECT_EQ(scanKeyword().result, -1);
  EXPECT_EQ(reported(), Numbers{});
  EXPECT_EQ(scanRun.EndOfStatement, 1);
  src_rec_info* next = ddsSource->getSourceLine(&scanRun.CurCmtChain);
  ASSERT_NE(next, nullptr);
  EXPECT_STREQ(next->lineNumber, "2");
}

TEST_F(ScanCore, KeywordsContinueOnTheNextLine) {
  open({statement("ALARM +"), continued("   BLINK")});
  EXPECT_EQ(scanKeyword().name, "ALARM");
  EXPECT_EQ(scanKeyword().name, "BLINK");
  // A name broken with '-' goes on in column 45 of the next line.
  open({statement("COL-"), continued("OR(BLU)")});
  // COL and OR join into one name before the table is searched, so the keyword is found as COLOR
  // with its parameter.
  const ScannedKeyword color = scanKeyword();
  EXPECT_EQ(color.name, "COLOR");
  ASSERT_EQ(color.parms.size(), 1u);
  EXPECT_EQ(color.parms[0].text, "BLU");
  EXPECT_EQ(reported(), Numbers{});
}

TEST_F(ScanCore, BlankBeforeParenthesisEndsTheKeyword) {
  open({statement("DSPATR (HI)")});
  ScannedKeyword s = scanKeyword();
  EXPECT_EQ(s.name, "DSPATR");
  EXPECT_TRUE(s.parms.empty());
  int position = 0;
  // The list cut off by the blank is read as the next keyword name, parentheses included. DSPATR
  // fills 44 to 49 and the blank is 50, so it starts at 51.
  EXPECT_EQ(GetKeyword(&position), 0);
  EXPECT_STREQ(scanRun.KeywdData, "(HI)");
  EXPECT_EQ(position, 51);
}

TEST_F(ScanCore, KeywordErrorsWithPositions) {
  struct Case {
    const char* keywords;
    Numbers messages;
    unsigned position;  // of the first message
    uint8_t flags;      // expected on the keyword
  };
  // Position 44 is the keyword itself. The other two point at a character: in TEXT('A')X the X is
  // at 53, and in TEXT(AB'C) the apostrophe is at 51. Too many parameters leave the keyword kept
  // and not in error, while an error and the kept mark can also stand together, as for ALIAS.
  const Case cases[] = {
      {"DSPATR()", {7512, 7498}, 44, ND_IN_ERROR},
      {"COLOR(BLU RED)", {7516}, 44, ND_TOO_MANY | ND_KEPT},
      {"ERASE", {7498}, 44, ND_IN_ERROR},
      {"COLOR(BLU", {7520, 7502}, 44, ND_IN_ERROR},
      {"COLOR(", {7514, 7498}, 44, ND_IN_ERROR},
      {"ALIAS(NAME", {7616, 7502}, 44, ND_IN_ERROR | ND_KEPT},
      {"VALUES(1 2", {7520, 7514}, 44, ND_IN_ERROR},
      {"TEXT('A')X", {7558}, 53, 0},
      {"TEXT(AB'C)", {7522}, 51, 0},
      // The unclosed literal itself is the parameter check's to report.
      {"TEXT('ABC", {7520, 7502}, 44, ND_IN_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keywords);
    freshDiagnostics();
    open({statement(c.keywords)});
    const ScannedKeyword s = scanKeyword();
    EXPECT_EQ(reported(), c.messages);
    if (!diags_->diagnostics().empty()) {
      EXPECT_EQ(diags_->diagnostics()[0].position, c.position);
      EXPECT_EQ(diags_->diagnostics()[0].line, 1u);
    }
    // The node is made before the list is read, so even a keyword with a broken list has one to
    // carry the marks.
    ASSERT_NE(s.node, nullptr);
    EXPECT_EQ(s.node->nodeFlags & (ND_IN_ERROR | ND_KEPT | ND_TOO_MANY), c.flags);
  }
}

TEST_F(ScanCore, ReferenceFieldCutOffAtItsParenthesisMarksTheField) {
  ND_Field field{};
  scanRun.CurFldPtr = &field;
  open({statement("REFFLD(FLDA)")});
  scanRun.ChrInStatementCnt = MAX_STATEMENT_CHARS - 11;  // the ')' is one too many
  const ScannedKeyword s = scanKeyword();
  // The pointer refers to a local field and TearDown() doesn't clear it, so the test does.
  scanRun.CurFldPtr = nullptr;
  EXPECT_EQ(s.result, -1);
  EXPECT_EQ(reported(), (Numbers{7622, 5156}));
  EXPECT_TRUE(field.nodeFlags & ND_IN_ERROR);
  ASSERT_NE(s.node, nullptr);
  EXPECT_TRUE(s.node->nodeFlags & ND_IN_ERROR);
}

// The two messages for one missing parenthesis stand at different places: the first at the
// keyword, 44, and 7502 at the last parameter, where BLU begins.
TEST_F(ScanCore, ParameterPositionsOfMissingParenthesis) {
  open({statement("COLOR(BLU")});
  scanKeyword();
  const ddsErrorInfo* after = diagnostic(7502);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->position, 50u);  // BLU
}

TEST_F(ScanCore, ContinuationIntoTheEndOfTheSource) {
  open({statement("TEXT -")});
  int position = 0;
  // The blank ends the name, so TEXT is complete and the '-' only matters to the next call, which
  // finds no line to go on with. The message points at the '-', index 49.
  EXPECT_EQ(GetKeyword(&position), 0);
  EXPECT_EQ(CheckOpenBrace(), 1);  // a blank: no list
  EXPECT_EQ(GetKeyword(&position), -1);
  EXPECT_EQ(reported(), Numbers{7430});
  EXPECT_EQ(diags_->diagnostics()[0].position, 49u);
  EXPECT_EQ(scanRun.EndOfStatement, 1);

  freshDiagnostics();
  open({statement("TEXT-")});
  // Here the '-' breaks the name itself, so the first call already fails, a second message follows
  // and the file is marked as having a keyword in error.
  EXPECT_EQ(GetKeyword(&position), -1);
  EXPECT_EQ(reported(), (Numbers{7430, 7484}));
  EXPECT_EQ(file_->kwdInError, 1);
}

TEST_F(ScanCore, LineThatDoesNotContinueIsGivenBack) {
  open({statement("ALARM +"), statement("BLINK")});
  EXPECT_EQ(scanKeyword().name, "ALARM");
  int position = 0;
  // The second line names a field of its own, so it can't continue the first. The reader takes it
  // back and the statement ends.
  EXPECT_EQ(GetKeyword(&position), -1);
  EXPECT_EQ(reported(), Numbers{7429});
  EXPECT_EQ(scanRun.EndOfStatement, 1);
  // The next statement is the line that did not continue.
  src_rec_info* next = ddsSource->getSourceLine(&scanRun.CurCmtChain);
  ASSERT_NE(next, nullptr);
  EXPECT_STREQ(next->lineNumber, "2");
}

TEST_F(ScanCore, StatementLimit) {
  open({statement("AB")});
  // Set after open(), which clears it. Two characters are left: AB just fits, while the C of ABC,
  // at index 46, is one too many and ends the statement.
  scanRun.ChrInStatementCnt = MAX_STATEMENT_CHARS - 2;
  int position = 0;
  EXPECT_EQ(GetKeyword(&position), 0);  // characters 4,955 and 4,956
  EXPECT_EQ(reported(), Numbers{});

  open({statement("ABC")});
  scanRun.ChrInStatementCnt = MAX_STATEMENT_CHARS - 2;
  EXPECT_EQ(GetKeyword(&position), -1);
  EXPECT_EQ(reported(), Numbers{7622});
  EXPECT_EQ(diags_->diagnostics()[0].position, 46u);
  EXPECT_EQ(scanRun.EndOfStatement, 1);
}

TEST_F(ScanCore, NamesWithQualifier) {
  open({statement("REF(MYLIB/MYFILE)")});
  int position = 0;
  ASSERT_EQ(GetKeyword(&position), 0);
  ASSERT_EQ(CheckOpenBrace(), 1);
  ParmType type = NAME_PAR;
  ASSERT_EQ(GetNames(&position, &type), 0);
  EXPECT_STREQ(scanRun.KeywdData, "MYLIB/MYFILE");
  // This is an offset within the name, while the two positions below are offsets in the line:
  // MYLIB starts at 48, the slash is at 53 and MYFILE starts at 54. The quoted "lib" also has five
  // characters, so the next case gives the same numbers.
  EXPECT_EQ(scanRun.DelimeterPos, 5);
  EXPECT_EQ(position, 48);
  EXPECT_EQ(scanRun.FileNamePos, 54);
  EXPECT_EQ(type, NAME_PAR);

  open({statement("REF(\"lib\"/FILE)")});
  ASSERT_EQ(GetKeyword(&position), 0);
  ASSERT_EQ(CheckOpenBrace(), 1);
  ASSERT_EQ(GetParm(&position, &type), 0);  // a leading '"' hands over to the name reader
  EXPECT_STREQ(scanRun.KeywdData, "\"lib\"/FILE");
  EXPECT_EQ(scanRun.DelimeterPos, 5);
  EXPECT_EQ(scanRun.FileNamePos, 54);

  open({statement("SFLPAG(+12)")});
  ASSERT_EQ(GetKeyword(&position), 0);
  ASSERT_EQ(CheckOpenBrace(), 1);
  // The name reader also takes a signed number and reports its form instead of a name.
  ASSERT_EQ(GetNames(&position, &type), 0);
  EXPECT_EQ(type, POS_NUM_PAR);
}

TEST_F(ScanCore, KeptKeywordRecovery) {
  ND_Keyword k{};
  k.token = TK_PRTF_DFNCHR;
  k.nodeFlags = ND_IN_ERROR | ND_KEPT;
  ND_Parm p[4]{};
  for (int i = 0; i < 3; ++i) p[i].next = &p[i + 1];
  // With p[2] out, p[0], p[1] and p[3] are usable. The recovery drops the last of them and marks
  // it in error, which leaves two, and the keyword stays kept.
  p[2].nodeFlags = ND_DROPPED;  // not usable: three usable of four
  k.firstParm = &p[0];
  // The table starts at the ALIAS entry, so a token less that first token is its index.
  CheckKwdRecovery(&k, &TF_keyword[TK_PRTF_DFNCHR - TK_PRTF_ALIAS]);
  EXPECT_EQ(p[3].nodeFlags & (ND_DROPPED | ND_IN_ERROR | ND_KEPT), ND_DROPPED | ND_IN_ERROR);
  EXPECT_EQ(p[1].nodeFlags, 0);
  EXPECT_TRUE(k.nodeFlags & ND_KEPT);

  // Too few usable parameters for the keyword: no longer kept.
  ND_Keyword box{};
  box.token = TK_PRTF_BOX;
  box.nodeFlags = ND_IN_ERROR | ND_KEPT;
  ND_Parm one{};
  box.firstParm = &one;
  CheckKwdRecovery(&box, &TF_keyword[TK_PRTF_BOX - TK_PRTF_ALIAS]);
  EXPECT_FALSE(box.nodeFlags & ND_KEPT);
}

TEST_F(ScanCore, TextGoesToTheFieldOrTheRecord) {
  ND_Record record{};
  ND_Field field{};
  char value[] = "'Customer'";
  ND_Parm parm{};
  parm.parmValue.text = value;
  ND_Keyword text{};
  text.token = TK_TEXT;
  text.firstParm = &parm;
  EXPECT_EQ(CleanupTEXT(&record, &field, &text), 0);
  // The node's pointer itself is expected here, not a copy, so the parameter's text must live as
  // long as the field uses it.
  EXPECT_EQ(field.textKwd, value);
  EXPECT_EQ(record.textKwd, nullptr);
  EXPECT_EQ(CleanupTEXT(&record, nullptr, &text), 0);
  EXPECT_EQ(record.textKwd, value);

  // Without a parameter there is no text to take: the keyword is in error and not kept.
  ND_Keyword empty{};
  empty.token = TK_TEXT;
  CleanupTEXT(&record, &field, &empty);
  EXPECT_EQ(empty.nodeFlags & (ND_IN_ERROR | ND_KEPT), ND_IN_ERROR);
}

// The comments before the marker stay with the file, the marker belongs to neither list, and those
// after it become the current comments. The chain then points at the last one's next pointer, so
// further comments are added behind it.
TEST_F(ScanCore, FileLevelCommentsSplitAtTheEndMarker) {
  ND_Comment c[4]{};
  std::strcpy(c[0].commentText, "file comment");
  std::strcpy(c[1].commentText, "%%EC");
  std::strcpy(c[2].commentText, "record comment");
  std::strcpy(c[3].commentText, "another");
  for (int i = 0; i < 3; ++i) c[i].next = &c[i + 1];
  ND_Comment* head = &c[0];
  ExtFileLvlCmt(&head);
  EXPECT_EQ(head, &c[0]);
  EXPECT_EQ(c[0].next, nullptr);
  EXPECT_EQ(scanRun.CurCmt, &c[2]);
  EXPECT_EQ(scanRun.CurCmtChain, &c[3].next);

  // Without a marker nothing is left over, and the chain starts again at the empty head.
  ND_Comment only{};
  head = &only;
  ExtFileLvlCmt(&head);
  EXPECT_EQ(scanRun.CurCmt, nullptr);
  EXPECT_EQ(scanRun.CurCmtChain, &scanRun.CurCmt);
}

TEST_F(ScanCore, KeywordParentFollowsTheLevel) {
  ND_Record record{};
  ND_Field field{};
  scanRun.CurRecPtr = &record;
  scanRun.CurFldPtr = &field;
  ND_Keyword k{};
  // The owner comes from the level: the file for SPEC_FILE, the current record for 3, the current
  // field for 12. SPEC_NONE leaves the field as owner.
  SetKwdParent(SPEC_FILE, &k);
  EXPECT_EQ(k.kwdOwner, file_);
  SetKwdParent(3, &k);
  EXPECT_EQ(k.kwdOwner, &record);
  SetKwdParent(12, &k);
  EXPECT_EQ(k.kwdOwner, &field);
  SetKwdParent(SPEC_NONE, &k);
  EXPECT_EQ(k.kwdOwner, &field);
  // The record and the field are locals of this test, so the globals must not keep their
  // addresses.
  scanRun.CurRecPtr = nullptr;
  scanRun.CurFldPtr = nullptr;
}

TEST_F(ScanCore, DoubleByteLiterals) {
  scanRun.ParmReader = GetDBCSParameter;
  const std::string so(1, DDS_SHIFT_OUT);
  const std::string si(1, DDS_SHIFT_IN);
  struct Case {
    std::string keywords;
    std::string text;
    ParmType type;
  };
  // The form follows what stands around the shift characters: nothing but double-byte data gives
  // DBCS_PAR, a single-byte character before or after it MIXED_PAR, and a G before the apostrophe
  // GRAPHIC_PAR.
  const Case cases[] = {
      {"TEXT(G'" + so + "AABB" + si + "')", "G'" + so + "AABB" + si + "'", GRAPHIC_PAR},
      {"TEXT('" + so + "AABB" + si + "')", "'" + so + "AABB" + si + "'", DBCS_PAR},
      {"TEXT('X" + so + "AABB" + si + "')", "'X" + so + "AABB" + si + "'", MIXED_PAR},
      {"TEXT('" + so + "AABB" + si + "X')", "'" + so + "AABB" + si + "X'", MIXED_PAR},
      // An apostrophe that is half of a double-byte character is data.
      {"TEXT('" + so + "A'" + si + "')", "'" + so + "A'" + si + "'", DBCS_PAR},
      {"TEXT('AB')", "'AB'", CHAR_PAR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keywords);
    open({statement(c.keywords)});
    const ScannedKeyword s = scanKeyword();
    ASSERT_EQ(s.parms.size(), 1u);
    EXPECT_EQ(s.parms[0].text, c.text);
    EXPECT_EQ(s.parms[0].type, c.type);
  }
  EXPECT_EQ(reported(), Numbers{});

  // Double-byte data broken over two lines joins, and stays double-byte
  // data on the second line: its apostrophe half is no delimiter.
  open({statement("TEXT('" + so + "AA" + si + "+"), continued(so + "B'" + si + "')")});
  const ScannedKeyword joined = scanKeyword();
  ASSERT_EQ(joined.parms.size(), 1u);
  // The shift-in that ends the first line and the shift-out that opens the second are dropped, so
  // one unbroken double-byte run remains.
  EXPECT_EQ(joined.parms[0].text, "'" + so + "AAB'" + si + "'");
  EXPECT_EQ(joined.parms[0].type, DBCS_PAR);
  EXPECT_EQ(reported(), Numbers{});
}

TEST_F(ScanCore, RejectedKeywordIsSkippedToTheNextOne) {
  open({statement("SFLPAG(10 'A B)' 2) ALARM")});
  int position = 0;
  ASSERT_EQ(GetKeyword(&position), 0);
  const keyword_table* entry = Schkytab(scanRun.KeywdData, keyword, KEYWORD_COUNT);
  ASSERT_EQ(CheckOpenBrace(), 1);
  ND_Keyword k{};
  k.token = entry->token;
  k.column = 44;
  std::strcpy(k.linenum, "1");
  scanRun.ParCnt = 0;
  // A message number as first argument rejects the keyword, and the rest of its list is skipped.
  // The parenthesis inside 'A B)' doesn't end the list, or the next scan would start at the 2 and
  // not find ALARM.
  EXPECT_EQ(CleanupKwEntry(7486, &k, entry), 0);
  EXPECT_EQ(reported(), Numbers{});  // neither counted nor closed by this check
  EXPECT_EQ(scanKeyword().name, "ALARM");
}

TEST_F(ScanCore, BlankColumns) {
  open({statement("ALARM")});
  const std::string text = "AB   CD";
  // The arguments are a start index, a length and a message number. Indexes 2 to 4 are blank; a
  // length of 4 also takes in the C at 5 and fails, and with message 0 it does so silently.
  EXPECT_EQ(VerBlank(text.c_str(), 2, 3, 7410), 1);
  EXPECT_EQ(VerBlank(text.c_str(), 2, 4, 0), 0);
  EXPECT_EQ(reported(), Numbers{});
  EXPECT_EQ(VerBlank(text.c_str(), 1, 2, 7410), 0);
  EXPECT_EQ(reported(), Numbers{7410});
  EXPECT_EQ(diags_->diagnostics()[0].position, 1u);
}

}  // namespace
