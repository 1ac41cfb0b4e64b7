// The keyword area parser over a small keyword table of control-statement
// keywords: keywords and parameters found, handlers called, and the grammar
// messages with their recovery.
#include "rpg/rpglinecheck/keywords.h"

#include "rpg/rpglinecheck/tests/linecheckfixture.h"

namespace {

using linechecktest::at;
using linechecktest::briefs_t;
using linechecktest::LineCheck;

// The handlers have no context argument, so they log here as KEYWORD#index=value. parse() clears
// the log, which keeps one case's calls out of the next.
std::vector<std::string> calls;

// These values index kKeywordNames and the seen, errors and last arrays, so names and values must
// keep the same order. kNames stays last because it is the count.
enum { kCcsid, kDatfmt, kDebug, kDftactgrp, kDim, kNomain, kOption, kOverlay, kText, kNames };
const char* const kKeywordNames[kNames] = {"CCSID", "DATFMT", "DEBUG", "DFTACTGRP", "DIM",
                                           "NOMAIN", "OPTION", "OVERLAY", "TEXT"};
const rlc::line_keyword_table kTable{502, 0, 6, 74, kNames, kKeywordNames};

void value_handler(int keyword, int index, rlc::name_record* value, const rlc::source_pos&) {
  calls.push_back(std::string(kKeywordNames[keyword]) + "#" + std::to_string(index) + "=" + value->text);
}
// A list value is logged as its place in the descriptor's list, counted from 0: *NO gives v0 and
// *YES gives v1.
void list_handler(int keyword, int index, int value, const rlc::source_pos&) {
  calls.push_back(std::string(kKeywordNames[keyword]) + "#" + std::to_string(index) + "=v" + std::to_string(value));
}
// The parameter comes as one piece, colon and blanks included, and is read from the upper-case
// line image: "Order entry: main" is logged as ORDER ENTRY: MAIN.
void raw_handler(int keyword, int index, const rlc::source_pos& where) {
  calls.push_back(std::string(kKeywordNames[keyword]) + "#" + std::to_string(index) + "=" +
                  std::string(rlc::state.line_image + where.start, where.length));
}

const rlc::typed_descriptor kCcsidParm{3, 0, 495, 0, value_handler};
const rlc::typed_descriptor kDatfmtParm{3, 0, 442, 0, value_handler};
const rlc::typed_descriptor kDftParm{3, 0, 517, 0, value_handler};
const rlc::typed_descriptor kDimParm{3, 0, 600, 0, value_handler};
const rlc::typed_descriptor kOptionParm{3, 0, 533, 0, value_handler};
const rlc::typed_descriptor kOverlayParms[] = {{3, 0, 601, 1, value_handler}, {3, 0, 602, 0, value_handler}};
// Two values of four columns each, so the blank after *NO is part of its entry. *YESX matches *YES
// on four columns, and 487 marks only the X, at 12 + 4 = 16.
const rlc::list_descriptor kDebugParm{"*NO *YES", 2, 4, 487, list_handler};
const rlc::handler_descriptor kTextParm{raw_handler};

// After the name come the fewest and most parameters, -1 for no upper limit, then the descriptor
// kind, which must go with the descriptor's type. The one CCSID descriptor serves both of its
// parameters. DATFMT and DEBUG must stay at places 1 and 2, because kNarrowSet takes two rules
// from kRules + 1.
const rlc::line_keyword_rule kRules[] = {
    {kCcsid, nullptr, 2, 2, rlc::kTypedParameters, 1, &kCcsidParm},
    {kDatfmt, nullptr, 1, 1, rlc::kTypedParameters, 1, &kDatfmtParm},
    {kDebug, nullptr, 0, 1, rlc::kListParameters, 1, &kDebugParm},
    {kDftactgrp, nullptr, 1, 1, rlc::kTypedParameters, 1, &kDftParm},
    {kDim, nullptr, 1, 1, rlc::kTypedParameters, 1, &kDimParm},
    {kNomain, nullptr, 0, 0, rlc::kTypedParameters, 0, nullptr},
    {kOption, nullptr, 1, -1, rlc::kTypedParameters, 1, &kOptionParm},
    {kOverlay, nullptr, 1, 2, rlc::kTypedParameters, 2, kOverlayParms},
    {kText, nullptr, 1, 1, rlc::kHandlerParameters, 1, &kTextParm},
};
// The 9 is the number of rules and must change with kRules; the -1 stands for no default keyword.
const rlc::line_keyword_set kSet{502, 9, -1, kRules};
// The same keywords with DIM taken for a value at the start of the area.
const rlc::line_keyword_set kDefaultSet{502, 9, 4, kRules};
// Only DATFMT and DEBUG allowed here.
const rlc::line_keyword_set kNarrowSet{510, 2, -1, kRules + 1};

class KeywordArea : public LineCheck {
protected:
  // The parser is called without ile_sc_check, so begin_statement() must first load the line and
  // zero the result that briefs() reads. last is not cleared: use an entry only if seen is set for
  // its keyword.
  void parse(const std::vector<std::string>& lines, const rlc::line_keyword_set& set = kSet) {
    open(lines);
    begin_statement(1);
    calls.clear();
    std::memset(seen, 0, sizeof seen);
    std::memset(errors, 0, sizeof errors);
    rlc::check_keyword_area(kTable, set, seen, errors, last);
  }
  std::uint8_t seen[kNames];
  std::uint8_t errors[kNames];
  rlc::source_pos last[kNames];
};

struct KeywordsCase {
  const char* area;
  briefs_t messages;
  std::vector<std::string> calls;
};

TEST_F(KeywordArea, GrammarMessagesAndRecovery) {
  // At the end of the area, 437 means a required parameter is still missing, as in CCSID(*GRAPH,
  // and 446 that only the closing parenthesis is, as in OVERLAY(DS. After the fault in DIM(10:5),
  // tokens get 434 up to the next known keyword, so FOO gives 434 there but 502 at the start of an
  // area.
  const KeywordsCase cases[] = {
      {"DFTACTGRP(*NO) DATFMT(*ISO) OPTION(*XREF:*SRCSTMT)", {},
       {"DFTACTGRP#0=*NO", "DATFMT#0=*ISO", "OPTION#0=*XREF", "OPTION#1=*SRCSTMT"}},
      {"NOMAIN DEBUG DEBUG(*YES)", {}, {"DEBUG#0=v1"}},
      {"TEXT(Order entry: main)", {}, {"TEXT#0=ORDER ENTRY: MAIN"}},
      {"CCSID(*GRAPH:65535)", {}, {"CCSID#0=*GRAPH", "CCSID#1=65535"}},
      // A keyword that needs parameters ends the area without them.
      {"DFTACTGRP", {"428@1:6+9"}, {}},
      // One parameter allowed: the colon and what follows are reported,
      // the next keyword is read normally.
      {"DIM(10:5) DATFMT(*ISO)", {"143@1:12+1", "434@1:13+1", "434@1:14+1"}, {"DIM#0=10", "DATFMT#0=*ISO"}},
      {"DIM(10:5) FOO DATFMT(*ISO)", {"143@1:12+1", "434@1:13+1", "434@1:14+1", "434@1:16+3"},
       {"DIM#0=10", "DATFMT#0=*ISO"}},
      {"CCSID(*GRAPH)", {"456@1:18+1"}, {"CCSID#0=*GRAPH"}},
      {"CCSID(*GRAPH", {"437@1:79+1"}, {"CCSID#0=*GRAPH"}},
      {"OVERLAY(", {"437@1:79+1"}, {}},
      {"OVERLAY(DS", {"446@1:79+1"}, {"OVERLAY#0=DS"}},
      // An unknown word has its parameter passed over.
      {"FOO(1) DATFMT(*ISO)", {"502@1:6+3"}, {"DATFMT#0=*ISO"}},
      {"DATFMT()", {"441@1:13+1"}, {}},
      {"DATFMT(:)", {"441@1:13+1", "143@1:13+1", "434@1:14+1"}, {}},
      {"NOMAIN(1)", {"502@1:12+1", "502@1:13+1", "456@1:14+1"}, {}},
      {"DEBUG(*MAYBE) DATFMT(*ISO)", {"487@1:12+6", "434@1:18+1"}, {"DATFMT#0=*ISO"}},
      {"DEBUG()", {"441@1:6+5"}, {}},
      // A value longer than the list's width is taken by its first columns;
      // the columns beyond are reported.
      {"DEBUG(*YESX)", {"487@1:16+1"}, {"DEBUG#0=v1"}},
      {"DEBUG(*NOPE) DATFMT(*ISO)", {"487@1:12+5", "434@1:17+1"}, {"DATFMT#0=*ISO"}},
      {"DIM(+) DATFMT(*ISO)", {"600@1:10+1", "434@1:11+1"}, {"DATFMT#0=*ISO"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area);
    parse({at({{6, "H"}, {7, c.area}})});
    EXPECT_EQ(briefs(), c.messages);
    // The whole log is compared, so a handler called for a refused value fails the case too.
    EXPECT_EQ(calls, c.calls);
  }
}

TEST_F(KeywordArea, SeenErrorAndLastPositionArrays) {
  parse({at({{6, "H"}, {7, "DATFMT(*ISO) DIM() DATFMT(*USA) CCSID(*GRAPH"}})});
  EXPECT_EQ(seen[kDatfmt], 1);
  EXPECT_EQ(seen[kDim], 1);
  EXPECT_EQ(seen[kCcsid], 1);
  EXPECT_EQ(seen[kOption], 0);
  EXPECT_EQ(errors[kDatfmt], 0);
  EXPECT_EQ(errors[kDim], 1);    // its parameter missing
  EXPECT_EQ(errors[kCcsid], 1);  // the area ended before its second parameter
  // The second DATFMT replaces the first, which began at 6: 6 + 13 for "DATFMT(*ISO) " + 6 for
  // "DIM() " = 25.
  EXPECT_EQ(last[kDatfmt].start, 25);
}

TEST_F(KeywordArea, KeywordsOutsideTheSetAndTheDefaultKeyword) {
  // NOMAIN is in the table but not in this set, so the set's own 510 is given, and DEBUG after it
  // is still read.
  parse({at({{6, "H"}, {7, "NOMAIN DEBUG(*NO)"}})}, kNarrowSet);
  EXPECT_EQ(briefs(), (briefs_t{"510@1:6+6"}));
  EXPECT_EQ(calls, (std::vector<std::string>{"DEBUG#0=v0"}));
  parse({at({{6, "H"}, {7, "10 DATFMT(*ISO)"}})}, kDefaultSet);
  EXPECT_EQ(briefs(), briefs_t{});
  EXPECT_EQ(calls, (std::vector<std::string>{"DIM#0=10", "DATFMT#0=*ISO"}));
}

TEST_F(KeywordArea, KeywordsAndParametersContinueOnTheNextLines) {
  // The lines break after a colon and before one. The parameter index carries over, so 65535 is
  // still CCSID#1 and *NOGEN is OPTION#1.
  parse({
      at({{6, "H"}, {7, "DFTACTGRP(*NO) CCSID(*GRAPH:"}}),
      at({{6, "H"}, {7, "65535) OPTION(*XREF"}}),
      at({{6, "H"}, {7, ":*NOGEN)"}}),
  });
  EXPECT_EQ(briefs(), briefs_t{});
  EXPECT_EQ(calls, (std::vector<std::string>{"DFTACTGRP#0=*NO", "CCSID#0=*GRAPH", "CCSID#1=65535",
                                             "OPTION#0=*XREF", "OPTION#1=*NOGEN"}));
}

TEST_F(KeywordArea, AreaEndMessageStandsOnTheLineOfTheLastToken) {
  parse({
      at({{6, "H"}, {7, "DATFMT(*ISO)"}}),
      at({{6, "H"}, {7, "CCSID(*GRAPH"}}),
  });
  EXPECT_EQ(briefs(), (briefs_t{"437@2:79+1"}));
}

}  // namespace
