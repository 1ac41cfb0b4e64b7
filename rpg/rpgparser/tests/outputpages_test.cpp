// Output lines prompted through the editor: record, AND/OR, add/delete, field
// and continuation lines each on their page, field by field, written back
// with every column outside the page's fields blank; the indicators in the
// fixed-pitch font; Next only where an edit word or constant goes on.
#include "platform/classlib/gui/ihelpwin.h"
#include "rpg/rpgparser/promptids.h"
#include "rpg/rpgparser/tests/parserfixture.h"
#include "rpg/rpgparser/tests/promptanswers.h"

using editor::View;
using namespace prompttest;

namespace {

constexpr unsigned long kNext = rpid::kNext, kOk = rpid::kOk, kCancel = rpid::kCancel;

// Adds nothing to the fixture. It gives these tests a suite name of their own, by which they can
// be run apart from the others.
class RpgParserTestOutputPages : public RpgParserTest {};

// The sample lines rely on the layout being chosen from the columns in use: a file name and type
// in columns 7-17 make a record line, a field name in column 30 a field line, and text from column
// 53 with nothing between it and the O a continuation. Filling another column of a sample may move
// it to another page.
const std::string kRecord = rpg({{6, "O"}, {7, "QPRINT"}, {17, "H"}, {21, "1P"}, {42, "2"}, {48, "3"}});
const std::string kField = rpg({{6, "O"}, {30, "CUSTNAME"}, {50, "40"}});
// The J is the edit code in column 44, and 60 is right-aligned in the end position, columns 47-51.
// The edit word begins in column 53.
const std::string kEditWord = rpg({{6, "O"}, {30, "BALANCE"}, {44, "J"}, {50, "60"}, {53, "'  ,   ,  0.  '"}});
const std::string kMore = rpg({{6, "O"}, {53, "'CR'"}});

}  // namespace

TEST_F(RpgParserTestOutputPages, EachOutputLineIsEditedFieldByFieldAndTheRestOfTheLineBlanked) {
  struct Case {
    const char* what;
    const char* docType;
    // Some lines carry text in columns that belong to no field of their page, such as "stray" in
    // column 60, which has to be gone after OK.
    std::string line;
    // POA is P followed by OA, the code for the AND/OR layout; PP asks for the field layout and
    // PPC for its continuation. A plain P leaves the choice to the contents of the line.
    const char* command;  // "P", or P with the layout's code
    unsigned long page;
    // Only the fields listed are read and compared. Numbers appear with their leading blanks: a 2
    // in column 45 fills the last place of columns 43-45 and reads "  2", and 06 in columns 47-48
    // reads " 06" in the field for 46-48.
    std::map<unsigned long, std::string> shown;  // when the page opens
    // Fields not listed keep what they show, and an empty string blanks the field's columns.
    // Numbers need not be typed aligned: 12 in the skip-after field, columns 49-51, is stored in
    // columns 50-51.
    std::map<unsigned long, std::string> typed;
    unsigned long button;
    // The whole line expected, so any column left over is noticed. Text too long for its field is
    // cut, not carried into the next one: of the eleven characters "1P N10 N20X" columns 21-29
    // keep "1P N10 N2". A cancelled page gives back the line it started from, whatever was typed.
    std::string after;
  } cases[] = {
      {"record: spacing and skipping right-aligned, columns 19-20 and 52-80 blanked",
       "RPGLE400",
       rpg({{6, "O"},
            {7, "QPRINT"},
            {17, "H"},
            {18, "F"},
            {19, "xx"},
            {21, "1P N99"},
            {42, "1"},
            {45, "2"},
            {47, "06"},
            {60, "stray"},
            {81, "heading"}}),
       "P",
       rpid::outputRecord::kPage,
       {{rpid::outputRecord::kFileNameField, "QPRINT"},
        {rpid::outputRecord::kTypeField, "H"},
        {rpid::outputRecord::kFetchField, "F"},
        {rpid::outputRecord::kIndicatorsField, "1P N99"},
        {rpid::outputRecord::kExceptionNameField, ""},
        {rpid::outputRecord::kSpaceBField, "  1"},
        {rpid::outputRecord::kSpaceField, "  2"},
        {rpid::outputRecord::kSkipBField, " 06"},
        {rpid::outputRecord::kSkipField, ""},
        {rpid::outputRecord::kCommentsField, "heading"}},
       {{rpid::outputRecord::kSpaceBField, "3"},
        {rpid::outputRecord::kSpaceField, ""},
        {rpid::outputRecord::kSkipField, "12"}},
       kOk,
       rpg({{6, "O"},
            {7, "QPRINT"},
            {17, "H"},
            {18, "F"},
            {21, "1P N99"},
            {42, "3"},
            {47, "06"},
            {50, "12"},
            {81, "heading"}})},
      {"exception record",
       "RPGLE400",
       rpg({{6, "O"}, {7, "QPRINT"}, {17, "E"}, {30, "TOTALS"}, {42, "1"}}),
       "P",
       rpid::outputRecord::kPage,
       {{rpid::outputRecord::kTypeField, "E"}, {rpid::outputRecord::kExceptionNameField, "TOTALS"}},
       {{rpid::outputRecord::kExceptionNameField, "GRANDTOT"}, {rpid::outputRecord::kIndicatorsField, "LR"}},
       kOk,
       rpg({{6, "O"}, {7, "QPRINT"}, {17, "E"}, {21, "LR"}, {30, "GRANDTOT"}, {42, "1"}})},
      {"AND line becomes an OR line",
       "RPGLE400",
       rpg({{6, "O"}, {16, "AND"}, {21, "N10"}}),
       "P",
       rpid::outputRecordAndOr::kPage,
       {{rpid::outputRecordAndOr::kAndOrField, "AND"},
        {rpid::outputRecordAndOr::kIndicatorsField, "N10"},
        {rpid::outputRecordAndOr::kExceptionNameField, ""},
        {rpid::outputRecordAndOr::kCommentsField, ""}},
       {{rpid::outputRecordAndOr::kAndOrField, "OR"}, {rpid::outputRecordAndOr::kIndicatorsField, "N10 20"}},
       kOk,
       rpg({{6, "O"}, {16, "OR"}, {21, "N10 20"}})},
      {"AND/OR asked for by its code: columns 7-15 and 40-80 blanked",
       "RPGLE400",
       rpg({{6, "O"}, {7, "junk"}, {16, "OR"}, {21, "30"}, {30, "DETAIL"}, {45, "x"}, {70, "y"}, {81, "or"}}),
       "POA",
       rpid::outputRecordAndOr::kPage,
       {{rpid::outputRecordAndOr::kAndOrField, "OR"}, {rpid::outputRecordAndOr::kExceptionNameField, "DETAIL"}},
       {},
       kOk,
       rpg({{6, "O"}, {16, "OR"}, {21, "30"}, {30, "DETAIL"}, {81, "or"}})},
      {"field: edit code, blank after and end position",
       "RPGLE400",
       rpg({{6, "O"}, {21, "N50"}, {30, "AMOUNT"}, {44, "J"}, {45, "B"}, {50, "45"}}),
       "P",
       rpid::outputField::kPage,
       {{rpid::outputField::kIndicatorsField, "N50"},
        {rpid::outputField::kFieldNameField, "AMOUNT"},
        {rpid::outputField::kEditCodeField, "J"},
        {rpid::outputField::kBlankField, "B"},
        {rpid::outputField::kEndPosField, "   45"},
        {rpid::outputField::kFormatField, ""},
        {rpid::outputField::kConstantEditWordField, ""}},
       {{rpid::outputField::kEditCodeField, "Z"}, {rpid::outputField::kEndPosField, "52"}},
       kOk,
       rpg({{6, "O"}, {21, "N50"}, {30, "AMOUNT"}, {44, "Z"}, {45, "B"}, {50, "52"}})},
      {"field asked for by its code: columns 7-20 and 46 blanked",
       "RPGLE400",
       rpg({{6, "O"}, {10, "x"}, {30, "NAME"}, {46, "9"}, {50, "40"}}),
       "PP",
       rpid::outputField::kPage,
       {{rpid::outputField::kFieldNameField, "NAME"}, {rpid::outputField::kEndPosField, "   40"}},
       {},
       kOk,
       rpg({{6, "O"}, {30, "NAME"}, {50, "40"}})},
      {"constant",
       "RPGLE400",
       rpg({{6, "O"}, {50, "20"}, {53, "'Customer total:'"}}),
       "P",
       rpid::outputField::kPage,
       {{rpid::outputField::kFieldNameField, ""},
        {rpid::outputField::kEndPosField, "   20"},
        {rpid::outputField::kConstantEditWordField, "'Customer total:'"}},
       {{rpid::outputField::kConstantEditWordField, "'Grand total:'"}, {rpid::outputField::kEndPosField, "18"}},
       kOk,
       rpg({{6, "O"}, {50, "18"}, {53, "'Grand total:'"}})},
      {"edit word, data format and date format",
       "RPGLE400",
       kEditWord,
       "P",
       rpid::outputField::kPage,
       {{rpid::outputField::kEditCodeField, "J"},
        {rpid::outputField::kEndPosField, "   60"},
        {rpid::outputField::kConstantEditWordField, "'  ,   ,  0.  '"}},
       {{rpid::outputField::kEditCodeField, ""}, {rpid::outputField::kConstantEditWordField, "' $ ,   ,  0.  CR'"}},
       kOk,
       rpg({{6, "O"}, {30, "BALANCE"}, {50, "60"}, {53, "' $ ,   ,  0.  CR'"}})},
      {"date field in its own format",
       "RPGLE400",
       rpg({{6, "O"}, {30, "DUEDATE"}, {50, "70"}, {53, "*ISO"}}),
       "P",
       rpid::outputField::kPage,
       {{rpid::outputField::kConstantEditWordField, "*ISO"}, {rpid::outputField::kFormatField, ""}},
       {{rpid::outputField::kConstantEditWordField, "*USA"}, {rpid::outputField::kFormatField, "P"}},
       kOk,
       rpg({{6, "O"}, {30, "DUEDATE"}, {50, "70"}, {52, "P"}, {53, "*USA"}})},
      {"continuation of an edit word",
       "RPGLE400",
       rpg({{6, "O"}, {53, "'CR'"}, {81, "sign"}}),
       "P",
       rpid::outputFieldContinuation::kPage,
       {{rpid::outputFieldContinuation::kConstantEditWordContinuedField, "'CR'"},
        {rpid::outputFieldContinuation::kCommentsField, "sign"}},
       {{rpid::outputFieldContinuation::kConstantEditWordContinuedField, "'-'"}},
       kOk,
       rpg({{6, "O"}, {53, "'-'"}, {81, "sign"}})},
      {"continuation asked for by its code: columns 7-52 blanked",
       "RPGLE400",
       rpg({{6, "O"}, {30, "NAME"}, {51, "9"}, {53, "'x'"}}),
       "PPC",
       rpid::outputFieldContinuation::kPage,
       {{rpid::outputFieldContinuation::kConstantEditWordContinuedField, "'x'"}},
       {},
       kOk,
       rpg({{6, "O"}, {53, "'x'"}})},
      {"delete record",
       "RPGLE400",
       rpg({{6, "O"}, {7, "CUSTREC"}, {17, "E"}, {18, "DEL"}, {21, "N90"}, {30, "DROP"}}),
       "P",
       rpid::outputRecordAddDel::kPage,
       {{rpid::outputRecordAddDel::kFileNameField, "CUSTREC"},
        {rpid::outputRecordAddDel::kTypeField, "E"},
        {rpid::outputRecordAddDel::kAddDelField, "DEL"},
        {rpid::outputRecordAddDel::kIndicatorsField, "N90"},
        {rpid::outputRecordAddDel::kExceptionNameField, "DROP"}},
       {{rpid::outputRecordAddDel::kIndicatorsField, "90"}, {rpid::outputRecordAddDel::kCommentsField, "gone"}},
       kOk,
       rpg({{6, "O"}, {7, "CUSTREC"}, {17, "E"}, {18, "DEL"}, {21, "90"}, {30, "DROP"}, {81, "gone"}})},
      {"typed past a field's end: the field keeps what fits",
       "RPGLE400",
       kRecord,
       "P",
       rpid::outputRecord::kPage,
       {{rpid::outputRecord::kIndicatorsField, "1P"}},
       {{rpid::outputRecord::kIndicatorsField, "1P N10 N20X"},
        {rpid::outputRecord::kCommentsField, "a comment of 25 letters!"}},
       kOk,
       rpg({{6, "O"},
            {7, "QPRINT"},
            {17, "H"},
            {21, "1P N10 N2"},
            {42, "2"},
            {48, "3"},
            {81, "a comment of 25 lett"}})},
      {"cancelled: the line stays as it was",
       "RPGLE400",
       kRecord,
       "P",
       rpid::outputRecord::kPage,
       {{rpid::outputRecord::kFileNameField, "QPRINT"}},
       {{rpid::outputRecord::kFileNameField, "OTHER"}},
       kCancel,
       kRecord},
      {"field in the GUI build",
       "TOLQA400",
       rpg({{6, "O"}, {30, "TOTAL"}, {44, "1"}, {50, "40"}}),
       "P",
       rpid::outputField::kPage,
       {{rpid::outputField::kFieldNameField, "TOTAL"},
        {rpid::outputField::kEditCodeField, "1"},
        {rpid::outputField::kEndPosField, "   40"}},
       {{rpid::outputField::kEditCodeField, "3"}},
       kOk,
       rpg({{6, "O"}, {30, "TOTAL"}, {44, "3"}, {50, "40"}})},
      {"record in the GUI build: column 18 is blank once stored",
       "TOLQA400",
       rpg({{6, "O"}, {7, "QPRINT"}, {17, "D"}, {18, "F"}, {21, "01"}, {42, "1"}}),
       "P",
       rpid::outputRecord::kPage,
       {{rpid::outputRecord::kFileNameField, "QPRINT"},
        {rpid::outputRecord::kTypeField, "D"},
        {rpid::outputRecord::kSpaceBField, "  1"}},
       {{rpid::outputRecord::kSpaceBField, "2"}},
       kOk,
       rpg({{6, "O"}, {7, "QPRINT"}, {17, "D"}, {21, "01"}, {42, "2"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    View* v = open({c.line}, c.docType);
    ASSERT_NE(v->doc->plugin, nullptr);
    std::map<unsigned long, std::string> shown;
    // Naming an id makes an empty entry for it, and fillPage then reads the text of the fields it
    // finds in the map. So the map ends with the same keys as c.shown, and the two can be compared
    // as wholes.
    for (const auto& [id, text] : c.shown) shown[id];
    // The second answer is a reserve: OK may go on to another page, and Cancel closes that one
    // without changing anything.
    Answers answers({fillPage(&shown, c.typed, c.button), pressOnly(kCancel)});
    run(v, c.command, v->doc->textLine(1));
    // Taking the front of an empty list is undefined, so the test has to stop here if no page came
    // up.
    ASSERT_FALSE(answers.shown.empty());
    EXPECT_EQ(answers.shown.front(), c.page);
    EXPECT_EQ(shown, c.shown);
    // Comparing the whole member also shows that the prompt neither added nor removed a line.
    EXPECT_EQ(memberOf(v), std::vector<std::string>{trimmed(c.after)});
    // A page still counted here would have outlived the command that opened it.
    EXPECT_EQ(ed().dialogsUp, 0);
    ed().closeAll();
  }
}

TEST_F(RpgParserTestOutputPages, IndicatorsAndTheirLabelShowInTheFixedFontAndFieldsTakeNoMoreThanTheirColumns) {
  struct Case {
    std::string line;
    const char* command;
    unsigned long page;
    unsigned long indicators;  // 0: none on the page
    unsigned long comment;
    unsigned long first;       // the field that has the focus at first
    const char* picture;
  } cases[] = {
      {kRecord, "P", rpid::outputRecord::kPage, rpid::outputRecord::kIndicatorsField,
       rpid::outputRecord::kCommentsField, rpid::outputRecord::kFileNameField, "outputrecord.png"},
      {rpg({{6, "O"}, {16, "AND"}, {21, "N10"}}), "P", rpid::outputRecordAndOr::kPage,
       rpid::outputRecordAndOr::kIndicatorsField, rpid::outputRecordAndOr::kCommentsField,
       rpid::outputRecordAndOr::kAndOrField, "outputandor.png"},
      {kEditWord, "P", rpid::outputField::kPage, rpid::outputField::kIndicatorsField, rpid::outputField::kCommentsField,
       rpid::outputField::kIndicatorsField, "outputfield.png"},
      {kMore, "P", rpid::outputFieldContinuation::kPage, 0, rpid::outputFieldContinuation::kCommentsField,
       rpid::outputFieldContinuation::kConstantEditWordContinuedField, "outputcontinuation.png"},
      {rpg({{6, "O"}, {7, "CUSTREC"}, {17, "E"}, {18, "ADD"}, {30, "NEWCUST"}}), "P", rpid::outputRecordAddDel::kPage,
       rpid::outputRecordAddDel::kIndicatorsField, rpid::outputRecordAddDel::kCommentsField,
       rpid::outputRecordAddDel::kFileNameField, "outputadddel.png"},
  };
  // The background of the field that has the focus. It is compared with one field that has the
  // focus and one that has not, so a colour given to all fields would fail.
  const IColor focusBack(255, 255, 192);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    // A continuation line follows in every case. If a record page has no Next button, that is due
    // to the page and not to the lack of a line to go on to.
    View* v = open({c.line, kMore});
    // A failed ASSERT inside the lambda leaves only the lambda, and the test would carry on. The
    // flag is set after the last check, so it also catches an answer that was cut short or never
    // called.
    bool checked = false;
    Answers answers({[&](IFrameWindow& page) {
                       if (c.indicators) {
                         IEntryField* indicators = entry(page, c.indicators);
                         ASSERT_NE(indicators, nullptr);
                         // Three indicators of three columns each, columns 21-29 of the line.
                         EXPECT_EQ(indicators->limit(), 9u);
                         EXPECT_EQ(indicators->font().name().str(), "Monospace");
                         ASSERT_NE(page.windowWithId(rpid::kIndicatorLabel), nullptr);
                         EXPECT_EQ(page.windowWithId(rpid::kIndicatorLabel)->font().name().str(), "Monospace");
                         // Font and size must both agree with the field's, or the marks in the
                         // label would not line up with the characters typed beside it.
                         EXPECT_EQ(page.windowWithId(rpid::kIndicatorLabel)->font().pointSize(),
                                   indicators->font().pointSize());
                       } else {
                         // The pages share one id for this label, so finding none means that the
                         // continuation page has no indicator heading at all.
                         EXPECT_EQ(page.windowWithId(rpid::kIndicatorLabel), nullptr);
                       }
                       // The comment takes columns 81-100, hence twenty characters on every page.
                       EXPECT_EQ(entry(page, c.comment)->limit(), 20u);
                       EXPECT_EQ(entry(page, c.first)->backgroundColor(), focusBack);
                       EXPECT_NE(entry(page, c.comment)->backgroundColor(), focusBack);
                       // Record lines have no continuation: no Next button at all.
                       EXPECT_EQ(page.windowWithId(kNext) != nullptr,
                                 c.page == rpid::outputField::kPage || c.page == rpid::outputFieldContinuation::kPage);
                       checked = true;
                       // fillPage returns an answer, which is called here at once on the open
                       // page. It types nothing and presses Cancel, so the page closes and the
                       // line stays as it was.
                       fillPage(nullptr, {}, kCancel, nullptr, c.picture)(page);
                     },
                     pressOnly(kCancel)});
    run(v, c.command, v->doc->textLine(1));
    EXPECT_EQ(answers.shown.front(), c.page);
    EXPECT_TRUE(checked);
    ed().closeAll();
  }
}

TEST_F(RpgParserTestOutputPages, NextIsOfferedOnlyWhenAContinuationLineFollows) {
  const std::string record = rpg({{6, "O"}, {7, "QPRINT"}, {17, "D"}, {21, "01"}});
  struct Case {
    const char* what;
    std::vector<std::string> member;  // the first line is prompted
    // Show lines are not part of the source, so the search for a continuation has to step over
    // them: one must neither hide a continuation behind it nor be taken for one when a record
    // follows.
    bool showLineBetween;             // a message under the first line
    const char* command;
    unsigned long page;
    // For a line already in the member this is true only when the next source line is a
    // continuation. With IP the page is for a line still to be added, and Next is offered although
    // a record follows.
    bool next;
  } cases[] = {
      {"field, its edit word goes on", {kEditWord, kMore}, false, "P", rpid::outputField::kPage, true},
      {"field, a show line, then the continuation", {kEditWord, kMore}, true, "P", rpid::outputField::kPage, true},
      {"field, another field", {kEditWord, kField}, false, "P", rpid::outputField::kPage, false},
      {"field, a record", {kEditWord, record}, false, "P", rpid::outputField::kPage, false},
      {"field, a show line, then a record", {kEditWord, record}, true, "P", rpid::outputField::kPage, false},
      {"field, nothing", {kEditWord}, false, "P", rpid::outputField::kPage, false},
      {"continuation, another continuation", {kMore, kMore}, false, "P", rpid::outputFieldContinuation::kPage, true},
      {"continuation, a field", {kMore, kField}, false, "P", rpid::outputFieldContinuation::kPage, false},
      {"continuation, nothing", {kMore}, false, "P", rpid::outputFieldContinuation::kPage, false},
      {"a new field line to add, a record after", {kField, record}, false, "IP", rpid::outputField::kPage, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    View* v = open(c.member);
    // The last argument makes the text a show line. memberOf leaves it out, which is why the size
    // check at the end holds in these cases too.
    if (c.showLineBetween) v->doc->insertAfter(v->doc->textLine(1), "*RNF7030 30 The name is not defined.", true);
    // Starts as the wrong answer, so the check below fails unless fillPage really looked at the
    // button.
    bool next = !c.next;
    Answers answers({fillPage(nullptr, {}, kCancel, &next), pressOnly(kCancel)});
    run(v, c.command, v->doc->textLine(1));
    EXPECT_EQ(answers.shown.front(), c.page);
    EXPECT_EQ(next, c.next);
    // The page was cancelled, so even IP must not leave a new line behind.
    EXPECT_EQ(memberOf(v).size(), c.member.size());
    ed().closeAll();
  }
}

TEST_F(RpgParserTestOutputPages, NextCarriesAnEditWordOverItsContinuationLinesAndWritesEachBack) {
  View* v = open({kRecord, kEditWord, kMore, kMore, kField});
  Answers answers({fillPage(nullptr, {{rpid::outputField::kEndPosField, "62"}}, kNext),
                   fillPage(nullptr, {{rpid::outputFieldContinuation::kConstantEditWordContinuedField, "'C'"}}, kNext),
                   fillPage(nullptr,
                            {{rpid::outputFieldContinuation::kConstantEditWordContinuedField, "'R'"},
                             {rpid::outputField::kCommentsField, "credit"}},
                            kOk),
                   pressOnly(kCancel)});
  run(v, "P", v->doc->textLine(2));
  EXPECT_EQ(answers.shown,
            (std::vector<unsigned long>{rpid::outputField::kPage, rpid::outputFieldContinuation::kPage,
                                        rpid::outputFieldContinuation::kPage, rpid::outputField::kPage}));
  EXPECT_EQ(memberOf(v), (std::vector<std::string>{
                             kRecord, rpg({{6, "O"}, {30, "BALANCE"}, {44, "J"}, {50, "62"}, {53, "'  ,   ,  0.  '"}}),
                             rpg({{6, "O"}, {53, "'C'"}}), rpg({{6, "O"}, {53, "'R'"}, {81, "credit"}}), kField}));
  EXPECT_EQ(answers.extra, 0);
}

TEST_F(RpgParserTestOutputPages, ABlankLineBecomesTheOutputLineTheUserChooses) {
  struct Case {
    // The id of a radio button on the selection page. A blank line gives nothing to choose a
    // layout by, so P asks for one first.
    unsigned long choice;
    unsigned long page;
    std::map<unsigned long, std::string> typed;
    // Nobody types the O in column 6; it comes with the chosen layout. The other columns follow
    // from the fields, so an end position typed as 40 lands right-aligned in columns 50-51.
    std::string after;
  } cases[] = {
      {rpid::selectLayout::kOutputRecordO,
       rpid::outputRecord::kPage,
       {{rpid::outputRecord::kFileNameField, "QPRINT"}, {rpid::outputRecord::kTypeField, "D"}},
       rpg({{6, "O"}, {7, "QPRINT"}, {17, "D"}})},
      {rpid::selectLayout::kOutputRecordOA,
       rpid::outputRecordAndOr::kPage,
       {{rpid::outputRecordAndOr::kAndOrField, "AND"}, {rpid::outputRecordAndOr::kIndicatorsField, "N10"}},
       rpg({{6, "O"}, {16, "AND"}, {21, "N10"}})},
      {rpid::selectLayout::kOutputFieldP,
       rpid::outputField::kPage,
       {{rpid::outputField::kFieldNameField, "CUSTNAME"}, {rpid::outputField::kEndPosField, "40"}},
       rpg({{6, "O"}, {30, "CUSTNAME"}, {50, "40"}})},
      {rpid::selectLayout::kOutputFieldContinuationPC,
       rpid::outputFieldContinuation::kPage,
       {{rpid::outputFieldContinuation::kConstantEditWordContinuedField, "'-'"}},
       rpg({{6, "O"}, {53, "'-'"}})},
      {rpid::selectLayout::kOutputRecordAddDeleteOD,
       rpid::outputRecordAddDel::kPage,
       {{rpid::outputRecordAddDel::kFileNameField, "CUSTREC"},
        {rpid::outputRecordAddDel::kTypeField, "E"},
        {rpid::outputRecordAddDel::kAddDelField, "ADD"}},
       rpg({{6, "O"}, {7, "CUSTREC"}, {17, "E"}, {18, "ADD"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    // The blank line is the last one, so after OK there is no further line to go on to and exactly
    // two pages are expected.
    View* v = open({kRecord, ""});
    // The button has to be selected before OK is pressed, because OK takes the selection to decide
    // which page opens next.
    Answers answers({[&](IFrameWindow& w) {
                       dynamic_cast<IRadioButton*>(w.windowWithId(c.choice))->select();
                       press(w, kOk);
                     },
                     fillPage(nullptr, c.typed, kOk)});
    run(v, "P", v->doc->textLine(2));
    EXPECT_EQ(answers.shown, (std::vector<unsigned long>{rpid::selectLayout::kPage, c.page}));
    EXPECT_EQ(memberOf(v), (std::vector<std::string>{kRecord, c.after}));
    ed().closeAll();
  }
}

TEST_F(RpgParserTestOutputPages, TheGuiRecordPageHasNoFetchOverflowField) {
  struct Case {
    const char* docType;
    bool fetchShown;
  } cases[] = {{"RPGLE400", true}, {"TOLQA400", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.docType);
    View* v = open({kRecord}, c.docType);
    // All three start with the value that fails, so the test cannot pass if the answer is never
    // called.
    bool field = !c.fetchShown, label = !c.fetchShown, others = false;
    Answers answers({[&](IFrameWindow& page) {
      // The field and its label exist in both builds and are merely hidden in the GUI build, which
      // is why both can be looked up here for either document type. This fits the stored line,
      // where that build leaves column 18 blank.
      field = page.windowWithId(rpid::outputRecord::kFetchField)->isVisible();
      label = page.windowWithId(rpid::outputRecord::kFetchLabel)->isVisible();
      // Two neighbouring fields are checked as well, so that a page with everything hidden does
      // not pass for the GUI case.
      others = page.windowWithId(rpid::outputRecord::kTypeField)->isVisible() &&
               page.windowWithId(rpid::outputRecord::kIndicatorsField)->isVisible();
      press(page, kCancel);
    }});
    run(v, "P", v->doc->textLine(1));
    EXPECT_EQ(field, c.fetchShown);
    EXPECT_EQ(label, c.fetchShown);
    EXPECT_TRUE(others);
    ed().closeAll();
  }
}

TEST_F(RpgParserTestOutputPages, HelpShowsThePanelOfThePageFromTheBuildsOwnHelpFile) {
  struct Case {
    const char* docType;
    std::string line;
    // Serves three purposes: the page expected, the number of its help panel and, plus one, the id
    // of a control to ask for help from.
    unsigned long page;
    const char* says;       // in the panel's text
    bool mentionsFetch;
  } cases[] = {
      {"RPGLE400", kRecord, rpid::outputRecord::kPage, "Output record", true},
      {"TOLQA400", kRecord, rpid::outputRecord::kPage, "Output record", false},
      {"RPGLE400", rpg({{6, "O"}, {16, "AND"}, {21, "N10"}}), rpid::outputRecordAndOr::kPage, "AND or OR", false},
      {"RPGLE400", kEditWord, rpid::outputField::kPage, "edit word", false},
      {"TOLQA400", kMore, rpid::outputFieldContinuation::kPage, "continuation", false},
      {"RPGLE400", rpg({{6, "O"}, {7, "CUSTREC"}, {17, "E"}, {18, "ADD"}}), rpid::outputRecordAddDel::kPage,
       "ADD or DEL", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.docType) + " " + std::to_string(c.page));
    View* v = open({c.line}, c.docType);
    // Zero stands for no panel shown, and the text is fetched only when there is one.
    unsigned long panel = 0;
    std::string text;
    Answers answers({[&](IFrameWindow& page) {
      IWindow* first = page.windowWithId(c.page + 1);
      ASSERT_NE(first, nullptr);
      // Help is asked for with the focus on a control inside the page, yet the panel has to be the
      // one numbered like the page.
      first->setFocus();
      press(page, rpid::kHelp);
      IHTMLHelpWindow* help = IHTMLHelpWindow::helpWindow(&page);
      ASSERT_NE(help, nullptr);
      panel = help->shownPanel();
      if (panel) text = help->panelText(panel).str();
      // Cancel comes last, because the help window is looked up through the page and so the page
      // must still be open while the panel is read.
      press(page, kCancel);
    }});
    run(v, "P", v->doc->textLine(1));
    EXPECT_EQ(answers.shown.front(), c.page);
    EXPECT_EQ(panel, c.page);
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    // Only the RPG build's record panel speaks of fetch overflow. The GUI build has a panel with
    // the same number but other text, so this tells the two help files apart.
    EXPECT_EQ(text.find("fetch overflow") != std::string::npos, c.mentionsFetch) << text;
    ed().closeAll();
  }
}

TEST_F(RpgParserTestOutputPages, TheRulerOfEachOutputLineNamesThePagesFields) {
  const std::vector<std::string> member = {
      kRecord,
      rpg({{6, "O"}, {16, "AND"}, {21, "N10"}}),
      kEditWord,
      kMore,
      rpg({{6, "O"}, {7, "CUSTREC"}, {17, "E"}, {18, "ADD"}}),
  };
  struct Case {
    const char* docType;
    int line;
    const char* ruler;
  } cases[] = {
      {"RPGLE400", 1, ".....OName++++++DF..N01N02N03Excnam++++B++A++Sb+Sa+.............................Comments++++++++++++"},
      {"TOLQA400", 1, ".....OName++++++D...N01N02N03Excnam++++B++A++Sb+Sa+.............................Comments++++++++++++"},
      {"RPGLE400", 2, ".....O.........And..N01N02N03Excnam++++.........................................Comments++++++++++++"},
      {"RPGLE400", 3, ".....O..............N01N02N03Field+++++++++YB.End++PConstant/Editword/DTformat++Comments++++++++++++"},
      {"TOLQA400", 4, ".....O..............................................Constant/Editword-ContinuatiComments++++++++++++"},
      {"RPGLE400", 5, ".....OName++++++DAddN01N02N03Excnam++++.........................................Comments++++++++++++"},
  };
  // Set before the open, since the exit that runs when the cursor changes lines is installed only
  // while this switch is on.
  ed().setVariable(nullptr, "GLOBAL.RPG_AUTO_RULER", "1");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.docType) + " line " + std::to_string(c.line));
    View* v = open(member, c.docType);
    // The cursor starts on the first line: go there from another one.
    ed().moveCursor(v, v->doc->textLine(c.line == 1 ? 2 : 1), 1);
    ed().runPending(v);
    // The move just made may have sent a ruler for the other line. Emptying the log leaves only
    // what the next move sends, and that must be a single ruler.
    ed().commandLog.clear();
    ed().moveCursor(v, v->doc->textLine(c.line), 1);
    ed().runPending(v);
    EXPECT_EQ(sent("SET RULERTEXT"), std::vector<std::string>{std::string("SET RULERTEXT ") + c.ruler});
    ed().closeAll();
    ed().setVariable(nullptr, "GLOBAL.RPG_AUTO_RULER", "1");  // closing every document clears the variables
  }
}
