/*
 * Tests how indicators are gathered into record lists, how failed object and message requests are
 * reported, how a keyword is split by parameter, and how field overlap, help kind and record count
 * are found. The fixture builds indicator nodes and conditioned keywords and keeps their storage,
 * because the tree holds plain pointers to them. Each test links a small tree from these nodes,
 * calls one routine and looks at the tree and the reports. For overlaps, the quick screen is held
 * against the exact check.
 */
#include "dds/ddsverify/indicators.h"

#include "checkfixture.h"

namespace {

class IndicatorsTest : public CheckRun {
protected:
  // Each indicator takes three characters in entries: one leading byte and two digits, so "\x01"
  // "05" gives a count of 1. The literals are written in two pieces because a hex escape would
  // otherwise take the digits after it as its own. The text is kept in texts_ since indEntries
  // only points to it.
  ND_Ind* indicators(const std::string& entries) {
    inds_.emplace_back();
    ND_Ind* ind = &inds_.back();
    std::memset(ind, 0, sizeof *ind);
    ind->nodeType = NT_IND;
    std::strcpy(ind->linenum, "2");
    texts_.push_back(entries);
    ind->indEntries = texts_.back().data();
    ind->indCount = static_cast<int16_t>(entries.size() / 3);
    return ind;
  }
  ND_Keyword* conditioned(ND_Keyword** chain, int token, ND_Ind* ind, std::initializer_list<ND_Parm*> parms) {
    ND_Keyword* k = addKeyword(chain, token, parms);
    // The kind has to be set together with the pointer: condition holds ind as one of its members,
    // and condKind says that this one is in use.
    k->condKind = COND_INDICATORS;
    k->condition.ind = ind;
    return k;
  }
  // A block holds two characters per indicator and is read by count, so 2 indicators give 4
  // characters such as "0107". A null block gives an empty string.
  std::string list(const char* block, int count) { return block ? std::string(block, 2 * count) : std::string(); }

  // Deques, because adding at the end leaves earlier elements where they are; pointers to them are
  // already in the tree.
  std::deque<ND_Ind> inds_;
  std::deque<ND_Record> records_;
};

TEST_F(IndicatorsTest, OptionAndResponseListsPerRecord) {
  // File level: 01 conditions a keyword, so it is an option indicator everywhere.
  conditioned(&file_->fileKeywords, TK_CA03, indicators("\x01" "01"), {});
  // Record 1 uses 01 as a response indicator; INDTXT(02) is no response use.
  records_.emplace_back();
  ND_Record* second = &records_.back();
  std::memset(second, 0, sizeof *second);
  second->nodeType = NT_RECORD;
  records_.emplace_back();
  ND_Record* userDefined = &records_.back();
  std::memset(userDefined, 0, sizeof *userDefined);
  userDefined->nodeType = NT_RECORD;
  userDefined->recType = REC_USRDFN;
  file_->firstRecord = &record_;
  record_.next = second;
  second->next = userDefined;
  // The number 1 on CA05 becomes response indicator 01. The same kind of parameter on INDTXT adds
  // nothing, so 02 must be missing from the lists below.
  addKeyword(&record_.recKeywords, TK_CA05, {numberParm(23, 1)});
  addKeyword(&record_.recKeywords, TK_INDTXT, {numberParm(23, 2)});
  field_.fieldIndicators = indicators("\x03" "07");

  // The chain of three records has to be linked first. Record_ gets 01 from the file level and 07
  // from its field, the second record only the 01, and the user-defined record not even that. An
  // empty response or option list is left as a null pointer.
  CreateIndBuffer(file_.get());
  EXPECT_EQ(list(record_.optInds, record_.optIndCount), "0107");
  EXPECT_EQ(list(record_.respInds, record_.respIndCount), "01");
  EXPECT_EQ(list(second->optInds, second->optIndCount), "01");
  EXPECT_EQ(second->respIndCount, 0);
  EXPECT_EQ(second->respInds, nullptr);
  EXPECT_EQ(userDefined->optIndCount, 0);
  EXPECT_EQ(userDefined->optInds, nullptr);
  // The record buffers carry the same indicators: options out, responses in.
  EXPECT_EQ(list(record_.outInds[0], record_.outIndCount), "0107");
  EXPECT_EQ(list(record_.inInds[0], record_.inIndCount), "01");
  EXPECT_EQ(second->inIndCount, 0);
  EXPECT_EQ(userDefined->outIndCount, 0);
}

TEST_F(IndicatorsTest, ObjectErrorGoesToTheFileNamePart) {
  useFile(DDS_LF);
  ND_Parm* name = textParm(31, "LIB/FILE", NAME_PAR, 52);
  ND_NamePos part{};
  part.nodeType = NT_POSITION;
  part.column = 56;
  std::strcpy(part.linenum, "7");
  name->namePosition = &part;
  ND_Keyword* format = addKeyword(&record_.recKeywords, TK_LF_FORMAT, {name});
  IssueObjError(6, format);
  ASSERT_EQ(reported(), std::vector<unsigned long>{7902});
  EXPECT_EQ(diags_->diagnostics()[0].position, 56u);
  EXPECT_EQ(diags_->diagnostics()[0].line, 7u);
  EXPECT_TRUE(format->nodeFlags & ND_IN_ERROR);
  EXPECT_TRUE(name->nodeFlags & ND_IN_ERROR);

  // Result 13 is reported with the full name as the second insert. Result 63, further down, gives
  // message 5160 and leaves the keyword unmarked.
  useFile(DDS_LF);
  ND_Keyword* trntbl = addKeyword(&record_.recKeywords, TK_LF_TRNTBL, {textParm(31, "QSYS/TBL", NAME_PAR)});
  IssueObjError(13, trntbl);
  ASSERT_EQ(reported(), std::vector<unsigned long>{7912});
  EXPECT_EQ(diags_->diagnostics()[0].insert2, IString("QSYS/TBL"));
  EXPECT_FALSE(trntbl->firstParm->nodeFlags & ND_IN_ERROR) << "only the keyword is marked";

  useFile(DDS_LF);
  ND_Keyword* quiet = addKeyword(&record_.recKeywords, TK_LF_PFILE, {textParm(31, "F", NAME_PAR)});
  IssueObjError(63, quiet);
  EXPECT_EQ(reported(), std::vector<unsigned long>{5160});
  EXPECT_FALSE(quiet->nodeFlags & ND_IN_ERROR);
}

// A host that answers message-constant requests with a fixed code.
class FixedHost : public HostExtraction {
public:
  explicit FixedHost(EXTRC answer) : answer_(answer) {}
  // The arguments are ignored, so the result depends only on the code given to the constructor.
  EXTRC messageText(ND_File*, char*, unsigned short, const char*, const char*) override { return answer_; }

private:
  EXTRC answer_;
};

TEST_F(IndicatorsTest, MessageConstantFailures) {
  struct Case {
    EXTRC answer;
    unsigned long message;
    int result;
    uint16_t column;
  };
  // The keyword's parameters stand in columns 51, 55 and 60. Answer 5 is reported at 60 and answer
  // 63 at 55, while 25 is reported at 44, which is none of them. Only answer 5 gives result 0 and
  // marks field and keyword; message 0 means that nothing is reported.
  const Case cases[] = {{5, 7902, 0, 60}, {63, 5160, 1, 55}, {25, 8005, 1, 44}, {0, 0, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    useFile(DDS_DSPF);
    FixedHost host(c.answer);
    HostExtraction* saved = setHostExtraction(&host);
    ND_Keyword* msgcon = addKeyword(&field_.fieldKeywords, TK_MSGCON,
                                    {numberParm(56, 20, 51), textParm(19, "CPF1234", NAME_PAR, 55),
                                     textParm(31, "QCPFMSG", NAME_PAR, 60)});
    const int result = GetMsgConstant(file_.get(), msgcon, &field_);
    // Restored before the first check: a failing ASSERT leaves the test, and host ends with this
    // pass of the loop.
    setHostExtraction(saved);
    EXPECT_EQ(result, c.result);
    if (c.message) {
      ASSERT_EQ(reported(), std::vector<unsigned long>{c.message});
      EXPECT_EQ(diags_->diagnostics()[0].position, c.column);
    } else {
      EXPECT_TRUE(reported().empty());
    }
    EXPECT_EQ(static_cast<bool>(field_.nodeFlags & ND_IN_ERROR), c.result == 0);
    EXPECT_EQ(static_cast<bool>(msgcon->nodeFlags & ND_IN_ERROR), c.result == 0);
    // The text belongs to this case and must not stay on the field for the next one.
    field_.msgText = nullptr;
  }
}

TEST_F(IndicatorsTest, SplitKeepsOrderAndPlace) {
  ND_Keyword* before = addKeyword(&field_.fieldKeywords, TK_LF_CHECK, {});
  ND_Parm* second = tokenParm(2, TK_VAL_ME, 56);
  second->nodeFlags = ND_IN_ERROR | ND_KEPT;
  ND_Keyword* k = conditioned(&field_.fieldKeywords, TK_LF_CHECK, indicators("\x01" "05"),
                              {tokenParm(2, TK_VAL_AB, 52), second, tokenParm(2, TK_VAL_MF, 59)});
  ND_Keyword* after = addKeyword(&field_.fieldKeywords, TK_LF_TEXT, {});
  SplitKwParm(k);
  std::vector<ND_Keyword*> pieces;
  // The neighbours before and after frame the walk, so it also shows that the pieces stand in the
  // old keyword's place in the chain.
  for (ND_Keyword* p = before->next; p != after; p = p->next) pieces.push_back(p);
  ASSERT_EQ(pieces.size(), 3u);
  const uint16_t values[] = {TK_VAL_AB, TK_VAL_ME, TK_VAL_MF};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(pieces[i]->firstParm, nullptr);
    EXPECT_EQ(pieces[i]->firstParm->parmValue.token, values[i]);
    EXPECT_EQ(pieces[i]->firstParm->next, nullptr);
    EXPECT_EQ(pieces[i]->token, TK_LF_CHECK);
    // The first piece is not marked as split; the ones after it are.
    EXPECT_EQ(static_cast<bool>(pieces[i]->kwdStatus2 & KS2_SPLIT), i > 0);
  }
  // The piece takes the column of its own parameter, 56, and the parameter's error mark as well.
  EXPECT_EQ(pieces[1]->column, 56);
  EXPECT_TRUE(pieces[1]->nodeFlags & ND_IN_ERROR);
  EXPECT_NE(pieces[2]->condition.ind, k->condition.ind) << "each piece has its own indicator copy";
  EXPECT_EQ(pieces[2]->condition.ind->indCount, 1);
}

TEST_F(IndicatorsTest, FieldOverlapOnOneDisplaySize) {
  file_->dspSizes[0].rows = 24;
  file_->dspSizes[0].columns = 80;
  // Static: the fixture's field keeps its address after the test.
  static ND_Field later;
  // A static keeps its contents when the test runs again in the same process, so it is emptied
  // first.
  later = ND_Field{};
  later.nodeType = NT_FIELD;
  field_.next = &later;
  auto place = [](ND_Field& f, int row, int col, int length) {
    f.row[0] = static_cast<int16_t>(row);
    f.col[0] = static_cast<int16_t>(col);
    f.dspLength = static_cast<int16_t>(length);
  };
  struct Case {
    int column;
    int expected;
  };
  // The later field has length 3: from column 5 it covers 5 to 7 and shares column 5, from 6 it
  // shares nothing, and from 2 it starts on the same place.
  for (const Case c : {Case{5, 1}, Case{6, 0}, Case{2, 1}}) {
    SCOPED_TRACE(c.column);
    place(field_, 3, 2, 4);  // columns 2 to 5
    place(later, 3, c.column, 3);
    // Starting at -1 shows that FldOverlap writes the answer itself, also when there is no
    // overlap.
    int conditioned = -1;
    EXPECT_EQ(FldOverlap(file_.get(), &record_, &later, 0, &conditioned), c.expected);
    EXPECT_EQ(conditioned, 0);
    // The screen taken of the places never hides an overlap.
    if (c.expected) { EXPECT_TRUE(OverlapScreen(file_.get(), &record_, 0).mayOverlap(&later)); }
  }

  // A field spanning three lines and a field on its second line.
  place(field_, 3, 10, 0);
  field_.lineCount = 3;
  field_.cntfldWidth = 20;
  field_.fieldIndicators = indicators("\x01" "04");
  addKeyword(&field_.fieldKeywords, TK_CNTFLD, {numberParm(12, 20)});
  place(later, 4, 15, 5);
  int conditioned = 0;
  EXPECT_EQ(FldOverlap(file_.get(), &record_, &later, 0, &conditioned), 1);
  EXPECT_EQ(conditioned, 1) << "the earlier field is conditioned";
  EXPECT_TRUE(OverlapScreen(file_.get(), &record_, 0).mayOverlap(&later)) << "on a line of the span";
  place(later, 7, 15, 5);
  EXPECT_EQ(FldOverlap(file_.get(), &record_, &later, 0, &conditioned), 0);
}

// An earlier field before, after or on the same place as the field checked,
// on its line or wrapping into it from the line above.
TEST_F(IndicatorsTest, FieldOverlapAcrossLinesInBothDirections) {
  file_->dspSizes[0].rows = 24;
  file_->dspSizes[0].columns = 80;
  // Static: the fixture's field keeps its address after the test.
  static ND_Field later;
  later = ND_Field{};
  later.nodeType = NT_FIELD;
  field_.next = &later;
  auto place = [](ND_Field& f, int row, int col, int length) {
    f.row[0] = static_cast<int16_t>(row);
    f.col[0] = static_cast<int16_t>(col);
    f.dspLength = static_cast<int16_t>(length);
  };
  struct Case {
    const char* what;
    int row, column, length;
    int expected;
  };
  const Case cases[] = {
      {"wraps into its first column", 3, 78, 10, 1},
      {"ends at the end of the line above", 3, 78, 3, 0},
      {"ends just before it", 4, 1, 2, 0},
      {"same place", 4, 3, 1, 1},
      {"starts inside it", 4, 7, 3, 1},
      {"starts just behind it", 4, 8, 3, 0},
      {"on the line below", 5, 3, 5, 0},
      {"below the display", 25, 3, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    place(later, 4, 3, 5);  // columns 3 to 7 of line 4
    place(field_, c.row, c.column, c.length);
    // The last argument may be null when the caller does not ask about conditions.
    EXPECT_EQ(FldOverlap(file_.get(), &record_, &later, 0, nullptr), c.expected);
    OverlapScreen screen(file_.get(), &record_, 0);
    EXPECT_TRUE(screen.mayOverlap(&field_) == false) << "the first field has no earlier one";
    // Checked in one direction only: the screen may say yes without an overlap, but a no where
    // FldOverlap finds one would hide it.
    if (c.expected) { EXPECT_TRUE(screen.mayOverlap(&later)); }
  }
}

TEST_F(IndicatorsTest, HelpKindAndRecordCount) {
  ND_Help help{};
  help.nodeType = NT_HELP;
  ND_Keyword* doc = addKeyword(&help.helpKeywords, TK_HLPDOC, {textParm(74, "LABEL", NAME_PAR)});
  addKeyword(&help.helpKeywords, TK_HLPRCD, {textParm(34, "HREC", NAME_PAR)});
  // HLPDOC stands first but is in error, so the kind has to come from HLPRCD behind it.
  doc->nodeFlags = ND_IN_ERROR;
  SetHlpType(&help);
  EXPECT_EQ(help.helpKind, HLP_HLPRCD) << "the first usable one decides";

  ND_Record dummy{};
  dummy.nodeType = NT_RECORD;
  std::strcpy(dummy.recName, "DUMMYREC");
  dummy.next = &record_;
  file_->firstRecord = &dummy;
  // The chain holds DUMMYREC and record_, and 1 is expected; an empty chain gives 0.
  EXPECT_EQ(Qry1or2Recs(file_.get()), 1);
  file_->firstRecord = nullptr;
  EXPECT_EQ(Qry1or2Recs(file_.get()), 0);
}

}  // namespace
