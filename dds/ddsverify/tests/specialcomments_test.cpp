/*
 * Writes small DDS sources with tagged "*%%" comment lines, reads them through ddsSource and
 * checks what the reading leaves in the file and record objects. The fixture's load drives each
 * test: it stores the lines, builds a reader, pulls lines until null and adds a record object for
 * each record statement. The reader works on the same file_ while that chain grows, so the order
 * of lines in a test decides whether a tag applies to the file or to the record added last.
 * Ordinary comments read before the first record end up in the chain headed by comments_.
 */
#include <cstring>
#include <string>
#include <vector>

#include "forms/formmodel/formmodel.h"
#include "runfixture.h"

namespace {

// A special comment line: tag in columns 10-11, continuation mark in 12,
// fields from column 13.
std::string special(const std::string& tag, const std::string& fields, bool continued = false) {
  // The star in column 7 puts the tag in columns 10-11; offset n of the fields string then falls
  // in column 13 + n, so offset 11 is column 24.
  std::string line = ddsLine(7, "*%%" + tag + (continued ? "+" : " "));
  return ddsLine(13, fields, line);
}
// The "R" falls in column 17 and the name in column 19, which load looks for as text[16] and
// text.substr(18, 10).
std::string record(const std::string& name) { return ddsLine(6, "A          R " + name); }

class SpecialCommentsTest : public DdsRunObjects {
protected:
  // Reads the source as the design workspace does; each record statement
  // makes a record, as a scanner would.
  void load(const std::vector<std::string>& lines, uint8_t fileType = 0) {
    std::string source;
    for (const std::string& l : lines) source += l + "\n";
    write("src.dds", source);
    info_.runMode = 0;
    info_.fileType = fileType;
    // The kind is set in both info_ and file_ before the reader is built from them; 0 is used here
    // for display files and 1 for printer files.
    SetFileType(file_, static_cast<src_typ>(fileType));
    delete ddsSource;  // a test may load more than once
    ddsSource = new ddsSourceInfo(info_, file_, nullptr, 0);
    ND_Comment** tail = &comments_;
    // The extra level of indirection lets the reader move the tail along as it links in comments,
    // while comments_ stays the head of the chain.
    ND_Comment*** cursor = &tail;
    while (src_rec_info* r = ddsSource->getSourceLine(cursor)) {
      const std::string text(r->text);
      if (text[16] == 'R') {
        auto* rec = static_cast<ND_Record*>(ND_Add(file_, CH_End(file_->firstRecord), NT_RECORD));
        // A failed ASSERT returns from load only; the calling test carries on.
        ASSERT_NE(rec, nullptr);
        // With an empty chain there is no earlier record to link from, so the first record has to
        // be hooked to the file here.
        if (!file_->firstRecord) file_->firstRecord = rec;
        std::strncpy(rec->recName, text.substr(18, 10).c_str(), 10);
      }
    }
    ddsSource->ResetSpecialComments();
  }
  std::vector<std::string> commentTexts(ND_Comment* c) const {
    std::vector<std::string> texts;
    for (; c; c = c->next) texts.emplace_back(c->commentText);
    return texts;
  }
  // Counts from 0 and gives null when the chain is shorter: with two records, recordAt(1) is the
  // second and recordAt(2) is null.
  ND_Record* recordAt(int n) const {
    ND_Record* r = file_->firstRecord;
    while (r && n-- > 0) r = r->next;
    return r;
  }

  ND_Comment* comments_ = nullptr;
};

TEST_F(SpecialCommentsTest, OrdinaryCommentsAndTheEndMarker) {
  load({ddsLine(7, "*%%EC first"), ddsLine(7, "*%%EC second"), ddsLine(7, "*%%%not special"),
        ddsLine(7, "* plain  "), record("REC1")});
  // The text starts in column 8 and loses its trailing blanks. The second EC line adds nothing,
  // and a third "%" makes the line an ordinary comment.
  EXPECT_EQ(commentTexts(comments_),
            (std::vector<std::string>{"%%EC first", "%%%not special", " plain"}));
}

TEST_F(SpecialCommentsTest, TimeStampBelongsToTheRecordBeforeIt) {
  load({special("TS", "DD  20240101  120000"), record("REC1"), special("TS", "first"),
        special("TS", "second"), record("REC2")});
  ND_Record* rec1 = recordAt(0);
  ASSERT_NE(rec1, nullptr);
  ASSERT_NE(rec1->timeStamp, nullptr);
  // The stamp ahead of REC1 is not handed forward to it, and of the two after it the first wins.
  EXPECT_EQ(std::string(rec1->timeStamp->commentText).substr(0, 13), "%%TS first   ");
  EXPECT_EQ(recordAt(1)->timeStamp, nullptr);
}

TEST_F(SpecialCommentsTest, IndicatorSets) {
  // The indicators start at offset 12. The packed "0102" and the spaced "01 02" are both accepted,
  // and a line with a blank name extends SETB.
  load({special("IN", "SETA       N0102"), special("IN", "SETB        01 02", true),
        special("IN", "            03"), special("IN", "SETA        01"),
        special("IN", "BAD         0X"), record("REC1")});
  std::vector<std::string> names;
  for (ND_IndSet* s = file_->firstIndSet; s; s = s->next) names.emplace_back(s->indSetName);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], "SETA");
  EXPECT_EQ(names[1], "SETB");
  // The repeated SETA and the malformed BAD line together add one set, under a made-up name that
  // begins with COND.
  EXPECT_EQ(names[2].rfind("COND", 0), 0u);
  ND_IndSet* a = file_->firstIndSet;
  EXPECT_TRUE(a->setFlags & 0x01);
  ASSERT_NE(a->setIndicators, nullptr);
  EXPECT_EQ(a->setIndicators->indCount, 2);
  // Numbers sit three characters apart from offset 1, however the source spaced them: 01 at 1, 02
  // at 4, 03 at 7.
  EXPECT_EQ(std::string(a->setIndicators->indEntries + 1, 2), "01");
  EXPECT_EQ(std::string(a->setIndicators->indEntries + 4, 2), "02");
  ND_IndSet* b = a->next;
  EXPECT_FALSE(b->setFlags & 0x01);
  EXPECT_EQ(b->setIndicators->indCount, 3);  // 01 02, and 03 on the next line
  EXPECT_EQ(std::string(b->setIndicators->indEntries + 7, 2), "03");
}

TEST_F(SpecialCommentsTest, GroupsWithDescriptionAndRecordPlaces) {
  // The two digits after the name give the record's place in the group, and 00 introduces
  // description text instead. Place 03 for REC1 makes a list of three entries with REC1 last; the
  // line without a name does not fill place 1.
  load({record("REC1"), special("GP", "GROUP1     03"), special("GP", "GROUP1     00First line"),
        special("GP", "           01")});
  ND_Group* g = file_->firstGroup;
  ASSERT_NE(g, nullptr);
  EXPECT_STREQ(g->grpName, "GROUP1");
  EXPECT_EQ(g->next, nullptr);
  int entries = 0;
  ND_RecLst* third = nullptr;
  for (ND_RecLst* e = g->grpRecords; e; e = e->next)
    if (++entries == 3) third = e;
  EXPECT_EQ(entries, 3);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->rlsRecord, recordAt(0));
  EXPECT_EQ(g->grpRecords->rlsRecord, nullptr);
  EXPECT_EQ(commentTexts(g->grpCmtChain), std::vector<std::string>{"First line"});
}

TEST_F(SpecialCommentsTest, FileDescriptionIsTakenOnce) {
  // The 24 letters and 26 blanks fill 50 characters, so "cut off" starts just past the part that
  // is used, and the blanks are trimmed.
  load({special("FD", "Customer inquiry screens" + std::string(26, ' ') + "cut off"),
        special("FD", "A second description"), record("REC1")});
  EXPECT_STREQ(file_->fileDescription, "Customer inquiry screens");
  // Taken as the description, not kept as a stored comment.
  EXPECT_EQ(file_->specialComments, nullptr);
}

TEST_F(SpecialCommentsTest, BlankFileDescriptionLeavesRoomForALaterOne) {
  // An empty value does not count as the one description taken; the trailing tab is trimmed like a
  // blank.
  load({special("FD", ""), special("FD", "Order entry\t"), record("REC1")});
  EXPECT_STREQ(file_->fileDescription, "Order entry");
}

TEST_F(SpecialCommentsTest, PrinterSettings) {
  // Set beforehand because the PR line gives length 000, which must leave the 66 alone.
  file_->prtfProps.pageLength = 66;
  load({special("PR", "3000132I"), special("FI", "1   preserved", true), special("FI", "    more"),
        record("REC1"), special("RI", "00004H")},
       1);
  EXPECT_EQ(file_->prtfProps.deviceType, '1');  // the FI line came later
  EXPECT_EQ(file_->prtfProps.pageLength, 66);
  EXPECT_EQ(file_->prtfProps.pageWidth, 132);
  EXPECT_EQ(file_->prtfProps.unitFlag, 1u);
  ASSERT_NE(file_->preserved[1], nullptr);
  EXPECT_EQ(std::string(file_->preserved[1]).substr(0, 9), "preserved");
  EXPECT_NE(std::string(file_->preserved[1]).find("more"), std::string::npos);
  EXPECT_EQ(recordAt(0)->sampleSetCount, 4);
  EXPECT_TRUE(recordAt(0)->recHFlags & RH_H);
}

TEST_F(SpecialCommentsTest, DeviceTypeThreeIsStoredAsTwo) {
  load({special("PR", "3066132 ")}, 1);
  // The fields of "3066132 " are type 3, length 066, width 132 and a blank unit, which gives flag
  // 0 where "I" gives 1.
  EXPECT_EQ(file_->prtfProps.deviceType, '2');
  EXPECT_EQ(file_->prtfProps.pageLength, 66);
  EXPECT_EQ(file_->prtfProps.unitFlag, 0u);
}

TEST_F(SpecialCommentsTest, ReportLayoutCommentsByFileKind) {
  load({record("REC1"), special("FL", "x"), special("WP", "1 05 010")}, 1);
  // The FL line is dropped and leaves only this flag, so the WP line is the single comment kept on
  // the record.
  EXPECT_TRUE(file_->fileFlagsB & FFB_GMO_CMTS_DROPPED);
  // "WP" in a printer file is kept verbatim.
  ASSERT_EQ(commentTexts(static_cast<ND_Comment*>(recordAt(0)->specialComments)).size(), 1u);
}

TEST_F(SpecialCommentsTest, DisplayFileKeepsReportLayoutCommentsAndReadsWindowPositions) {
  load({record("REC1"), special("FL", "x"), special("WP", "1 05 010"), special("NP", "kept")}, 0);
  EXPECT_FALSE(file_->fileFlagsB & FFB_GMO_CMTS_DROPPED);
  const auto kept = commentTexts(static_cast<ND_Comment*>(recordAt(0)->specialComments));
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].substr(0, 4), "%%FL");
  // Columns 8 to 80 make 73 characters.
  EXPECT_EQ(kept[0].size(), 73u);  // trailing blanks kept
  EXPECT_EQ(recordAt(0)->recWindow[1].startLine, 5);
  EXPECT_EQ(recordAt(0)->recWindow[1].startPos, 10);
}

TEST_F(SpecialCommentsTest, CommentsBeforeTheFirstRecordBelongToTheFile) {
  load({special("XX", "file level"), record("REC1")});
  EXPECT_EQ(commentTexts(static_cast<ND_Comment*>(file_->specialComments)).size(), 1u);
}

TEST_F(SpecialCommentsTest, HelpAndCompileCommand) {
  load({special("HP", "07 HLPA       HLPB"), special("HP", "the help text"),
        special("CP", "   CRTDSPF FILE(A)", true), special("CP", "    RSTDSP(*NO)", true),
        special("CS", "999x"), special("CS", "999 ")});
  EXPECT_EQ(file_->helpNumber, 7);
  EXPECT_STREQ(file_->helpNames[0], "HLPA");
  EXPECT_STREQ(file_->helpNames[1], "HLPB");
  EXPECT_EQ(std::string(file_->helpText).substr(0, 13), "the help text");
  ASSERT_NE(file_->compileCommand, nullptr);
  const std::string command = file_->compileCommand;
  EXPECT_NE(command.find("CRTDSPF FILE(A)"), std::string::npos);
  // The next line has another tag: the value ends before it, and that line
  // is read on its own.
  EXPECT_EQ(command.find("999"), std::string::npos);
  EXPECT_NE(command.find("RSTDSP(*NO)"), std::string::npos);
  ASSERT_NE(file_->preserved[0], nullptr);
  EXPECT_STREQ(file_->preserved[0], "x");  // a lone blank is not stored
}

// A later "CP" or "CS" line without a value leaves the value read before.
TEST_F(SpecialCommentsTest, ABlankCompileCommandOrPreservedStringKeepsTheEarlierOne) {
  // Three forms of no value: a line that ends right after the tag, empty fields, and fields of
  // blanks only.
  for (const std::string& blank : {std::string("     A*%%CP"), special("CP", ""), special("CP", "      ")}) {
    SCOPED_TRACE(blank);
    std::string preserved = blank;
    // Index 9 is column 10, where the tag stands, so the same blank line is tried as CS too.
    preserved.replace(9, 2, "CS");
    load({special("CP", "   CRTDSPF FILE(A)"), special("CS", "999kept"), blank, preserved});
    ASSERT_NE(file_->compileCommand, nullptr);
    EXPECT_NE(std::string(file_->compileCommand).find("CRTDSPF FILE(A)"), std::string::npos);
    ASSERT_NE(file_->preserved[0], nullptr);
    EXPECT_STREQ(file_->preserved[0], "kept");
  }
}

TEST_F(SpecialCommentsTest, WebSettingContinuedOverThreeLines) {
  const std::string value(150, 'v');
  // A "+" at the end announces more and a "+" at the start takes it up; neither joins the value,
  // so 58 + 58 + 34 characters give back the 150.
  load({special("WB", "5 FILE " + value.substr(0, 58) + "+"),
        special("WB", "+" + value.substr(58, 58) + "+"),
        special("WB", "+" + value.substr(116))});
  ASSERT_NE(file_->webSettings, nullptr);
  EXPECT_EQ(file_->webSettings->wsType, 5u);
  EXPECT_EQ(std::string(file_->webSettings->wsValue), value);
}

TEST_F(SpecialCommentsTest, WebSettingEscapesAndBadType) {
  // Type 20 is refused together with its continuation line, so only the type 3 setting is left.
  // The doubled backslashes put a backslash and a letter in the source, which are read as tab,
  // carriage return and line feed.
  load({special("WB", "20 FILE nothing"), special("WB", "+ignored"),
        special("WB", "3 FILE a\\tb\\r\\nc")});
  ASSERT_NE(file_->webSettings, nullptr);
  EXPECT_EQ(file_->webSettings->next, nullptr);
  EXPECT_EQ(std::string(file_->webSettings->wsValue), "a\tb\r\nc");
}

TEST_F(SpecialCommentsTest, OlderDesignToolCommentBecomesATimeStamp) {
  std::string old = ddsLine(7, "*");
  old = ddsLine(11, "24 01 31", old);
  old = ddsLine(21, "12 30 45", old);
  old = ddsLine(33, "NAMEONE", old);
  old = ddsLine(55, ddsSourceInfo::kOldDesignToolId, old);
  load({old, record("REC1"), old, ddsLine(7, "* follows"), record("REC2")});
  ND_Record* rec1 = recordAt(0);
  ASSERT_NE(rec1->timeStamp, nullptr);
  const std::string stamp = rec1->timeStamp->commentText;
  // The two-digit year gets 19 in front, so 24 01 31 becomes 19240131.
  EXPECT_EQ(stamp.substr(0, 18), "%%TS  SD  19240131");
  EXPECT_EQ(stamp.substr(20, 6), "123045");
  EXPECT_EQ(stamp.substr(28, 7), "NAMEONE");
  // The plain comment after the stamp goes to REC1's own chain, although load passes in a cursor
  // that starts at comments_.
  EXPECT_EQ(commentTexts(rec1->recComments).size(), 1u);
  EXPECT_EQ(comments_, nullptr);  // the old comment before the first record was ignored
}

}  // namespace
