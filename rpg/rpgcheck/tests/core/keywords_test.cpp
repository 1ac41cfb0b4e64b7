/*
 * Runs the keyword parser over one short text at a time and checks what comes out: the handler
 * calls, kept as texts in calls, the pending messages as number@column, and the seen, error and
 * span arrays. The parse helper stores the text in area_text, starts the line scanner on it and
 * gives the parser the tables kNames and kDescriptors; on_text later cuts its spans out of the
 * same area_text. The helper clears neither calls nor the message state, so a test that parses
 * more than once has to clear both in between.
 */
#include "rpg/rpgcheck/scan/keywords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/scan/tokens.h"

namespace rpgcheck {
namespace {

// A control-like keyword set: what each handler saw, as text.
std::vector<std::string> calls;
// The scanner gets a pointer into this string and span_text cuts from it, so it must stay
// unchanged until the parse has made its last handler call.
std::string area_text;

// Positions count from 0 within the area, so the column is used as an offset: in TEXT(a:b) column
// 5 and length 3 give a:b.
std::string span_text(const source_position& s) { return area_text.substr(s.column, s.length); }

void on_keyword(int k, const source_position&) { calls.push_back("kw" + std::to_string(k)); }
// Both p and w count from 0, w being the word's place in the descriptor's list: DATFMT(*USA:*EUR)
// records word1.0=1 and word1.1=2.
void on_word(int k, int p, int w, const source_position&) {
  calls.push_back("word" + std::to_string(k) + "." + std::to_string(p) + "=" + std::to_string(w));
}
void on_text(int k, int p, const source_position& s) {
  calls.push_back("text" + std::to_string(k) + "." + std::to_string(p) + "=" + span_text(s));
}
// The name is taken by its stored length, so the text does not depend on a terminating null.
void on_token(int k, int p, dict_entry* e, const source_position&) {
  calls.push_back("tok" + std::to_string(k) + "." + std::to_string(p) + "=" + std::string(e->name, e->namelen));
}

// These values index kNames, kDescriptors and the fixture's arrays, so all of them must keep this
// order; kKeywords is the count and stays last.
enum { kDftactgrp, kDatfmt, kText, kNomain, kOption, kCopynest, kKeywords };
const char* const kNames[] = {"DFTACTGRP", "DATFMT", "TEXT", "NOMAIN", "OPTION", "COPYNEST"};
// The parser is handed these numbers and they come back before the @: FOO at the start of an area
// gives 502@0. Other numbers in the expectations, such as 427 and 446, are not set by the tables
// here.
constexpr std::uint32_t kUnknown = 502;  // RNF1301
constexpr std::uint32_t kRepeat = 503;
constexpr std::uint32_t kBadWord = 504;
constexpr std::uint32_t kBadToken = 505;

// The words stand in one string without separators, each filled up to word_width. The blank after
// *NO is part of the list: without it the second word would be a column short.
const parameter_descriptor kYesNo{.message = kBadWord, .words = "*YES*NO ", .word_count = 2, .word_width = 4, .on_word = &on_word};
const parameter_descriptor kFormats{.message = kBadWord, .words = "*ISO*USA*EUR", .word_count = 3, .word_width = 4,
                                    .on_word = &on_word};
// The longest word, *SRCSTMT, sets the width of 8; it begins at offset 16 and so is word 2.
const parameter_descriptor kOptions{.message = kBadWord, .words = "*XREF   *NOXREF *SRCSTMT", .word_count = 3,
                                    .word_width = 8, .on_word = &on_word};
const parameter_descriptor kAnyText{.on_text = &on_text};
const parameter_descriptor kNumber{.new_name_kind = PLACEHOLDER_NAME, .message = kBadToken, .on_token = &on_token};

// The two numbers after the handler are the least and the most parameters: DATFMT takes 1 or 2,
// and a third is an error. One parameter descriptor serves both DATFMT parameters. OPTION has -1
// as its most and accepts a list.
const keyword_descriptor kDescriptors[] = {
    {kDftactgrp, &on_keyword, 1, 1, kParamWord, 1, &kYesNo},
    {kDatfmt, &on_keyword, 1, 2, kParamWord, 1, &kFormats},
    {kText, &on_keyword, 1, 1, kParamText, 1, &kAnyText},
    {kNomain, &on_keyword, 0, 0, kParamNone, 0, nullptr},
    {kOption, &on_keyword, 1, -1, kParamWord, 1, &kOptions},
    {kCopynest, &on_keyword, 1, 1, kParamToken, 1, &kNumber},
};

class KeywordArea : public ::testing::Test {
protected:
  void SetUp() override {
    reset_dictionary();
    reset_message_state();
    // With neither a listing nor an events file no message is queued, and the error cases would
    // then see an empty list.
    set_listing_wanted(true);
    set_listed_line(0);
    calls.clear();
  }
  // The run memory goes last, after the resets that may still touch entries held in it.
  void TearDown() override {
    set_listing_wanted(false);
    reset_message_state();
    reset_dictionary();
    release_run_memory();
  }

  // Parses an area; gives the messages as "number@column".
  std::vector<std::string> parse(const std::string& text, std::uint32_t repeat = kRepeat) {
    area_text = text;
    init_line_scanner(area_text.c_str(), nullptr, 0, static_cast<int>(area_text.size()), kScanField);
    const keyword_set set{0, repeat, 0, static_cast<int>(area_text.size()), kKeywords, kNames};
    const keyword_handlers handlers{kUnknown, kKeywords, -1, kDescriptors};
    // The spans are not cleared here, so a span is meaningful only for a keyword seen in the same
    // parse.
    std::fill(std::begin(seen_), std::end(seen_), 0);
    std::fill(std::begin(errors_), std::end(errors_), 0);
    parse_keyword_area(set, handlers, seen_, errors_, spans_);
    std::vector<std::string> out;
    for (unsigned i = 0; i < pending_messages().count; ++i) {
      const pending_message& m = pending_messages().entries[i];
      out.push_back(std::to_string(m.message) + "@" + std::to_string(m.column));
    }
    return out;
  }

  std::uint16_t seen_[kKeywords] = {};
  std::uint16_t errors_[kKeywords] = {};
  source_position spans_[kKeywords] = {};
};

TEST_F(KeywordArea, WellFormedAreasReachTheirHandlers) {
  struct Case {
    const char* area;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"", {}},
      {"NOMAIN", {"kw3"}},
      {"dftactgrp(*no) datfmt(*ISO)", {"kw0", "word0.0=1", "kw1", "word1.0=0"}},
      {"DATFMT(*USA:*EUR)", {"kw1", "word1.0=1", "word1.1=2"}},
      {"OPTION(*XREF : *SRCSTMT) NOMAIN", {"kw4", "word4.0=0", "word4.1=2", "kw3"}},
      {"TEXT('Orders: daily run')", {"kw2", "text2.0='Orders: daily run'"}},
      {"TEXT(a:b)", {"kw2", "text2.0=a:b"}},  // at most one parameter: the text runs to ')'
      {"COPYNEST(40)", {"kw5", "tok5.0=40"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area);
    calls.clear();
    reset_message_state();
    EXPECT_EQ(parse(c.area), std::vector<std::string>{});
    EXPECT_EQ(calls, c.calls);
  }
}

TEST_F(KeywordArea, ShapeErrorsAreReportedAndTheParseResynchronises) {
  struct Case {
    const char* area;
    std::vector<std::string> messages;
    std::vector<std::string> calls;
  };
  // Columns count from 0. In the DATFMT case with three words the second colon is at 16, *EUR at
  // 17 and the closing parenthesis at 21, and each of them gets a message before NOMAIN is handled
  // normally. A missing closing parenthesis is reported at the last character, column 10 of
  // DATFMT(*ISO.
  const Case cases[] = {
      // Required parameters missing before the next keyword: that keyword still counts.
      {"DFTACTGRP NOMAIN", {"427@10"}, {"kw0", "kw3"}},
      {"NOMAIN NOMAIN", {"503@7"}, {"kw3"}},
      {"DATFMT(*ISO", {"446@10"}, {"kw1", "word1.0=0"}},
      {"DATFMT(", {"437@6"}, {"kw1"}},
      {"FOO(1:2) NOMAIN", {"502@0"}, {"kw3"}},
      {"DFTACTGRP(*MAYBE)", {"504@10"}, {"kw0"}},
      {"COPYNEST()", {"440@9"}, {"kw5"}},
      {"DATFMT(*ISO:*USA:*EUR) NOMAIN", {"143@16", "434@17", "502@21"}, {"kw1", "word1.0=0", "word1.1=1", "kw3"}},
      {"DFTACTGRP(*NO) )", {"502@15"}, {"kw0", "word0.0=1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area);
    calls.clear();
    reset_message_state();
    EXPECT_EQ(parse(c.area), c.messages);
    EXPECT_EQ(calls, c.calls);
  }
}

TEST_F(KeywordArea, ErrorFlagsAndSpansOfTheKeywords) {
  parse("DATFMT(*XYZ) NOMAIN");
  EXPECT_EQ(errors_[kDatfmt], 1);
  EXPECT_EQ(errors_[kNomain], 0);
  EXPECT_EQ(seen_[kNomain], 1);
  EXPECT_EQ(spans_[kNomain].column, 13);
  EXPECT_EQ(spans_[kNomain].length, 6);
  // Without the repeat check the handler sees every repeat.
  calls.clear();
  reset_message_state();
  // Passing 0 where the message number for repeats goes turns that check off.
  EXPECT_EQ(parse("NOMAIN NOMAIN", 0), std::vector<std::string>{});
  EXPECT_EQ(calls, (std::vector<std::string>{"kw3", "kw3"}));
}

}  // namespace
}  // namespace rpgcheck
