// Display attributes, colours and window title and border settings of
// keywords, read from and written into designs loaded from DDS source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/tests/designfixture.h"

namespace {


using KeywordAttributes = DesignTest;

// Checks how KeywordNode turns display attributes and colours into bits and codes and back, and
// how it reads and writes them as keyword parameters. Reads fill a title or border structure or
// return a mask, code or token; writes change the keyword's parameters, and source() then shows
// the resulting DDS text. The colour map depends on the kind of file loaded, so a design has to be
// loaded before a code is turned into a token.
TEST_F(KeywordAttributes, AttributeBitsAndColourCodesMapBothWays) {
  struct Case {
    tokens token;
    unsigned short bit;
  };
  const Case attributes[] = {{TK_VAL_UL, 1},  {TK_VAL_BL, 2},   {TK_VAL_HI, 4},    {TK_VAL_RI, 16},
                             {TK_VAL_CS, 32}, {TK_VAL_ND, 64},  {TK_VAL_PR, 128},  {TK_VAL_PC, 256},
                             {TK_VAL_SP, 512}, {TK_VAL_MDT, 1024}, {TK_VAL_OID, 2048}};
  for (const Case& c : attributes) {
    EXPECT_EQ(KeywordNode::mapDspAtr(c.token), c.bit) << c.token;
    EXPECT_EQ(KeywordNode::mapDspAtrToToken(c.bit), c.token) << c.bit;
  }
  EXPECT_EQ(KeywordNode::mapDspAtr(TK_VAL_BLU), 0);
  // 8 is the one gap in the run of bits from 1 to 2048 and has no token.
  EXPECT_EQ(KeywordNode::mapDspAtrToToken(8), TK_INVALID);
  // The reverse map takes a single bit. A mask such as 20, HI with RI, must be split before it is
  // mapped.
  EXPECT_EQ(KeywordNode::mapDspAtrToToken(4 + 16), TK_INVALID);

  // Two tokens share code 7, so the way back has to be settled by the kind of file.
  EXPECT_EQ(KeywordNode::mapTokenToColor(TK_PRTF_VAL_BLK), 7);
  EXPECT_EQ(KeywordNode::mapTokenToColor(TK_VAL_WHT), 7);
  // A token that is no colour gives -3, not 0, which the title and border structures hold when no
  // colour was written.
  EXPECT_EQ(KeywordNode::mapTokenToColor(TK_VAL_HI), -3);
  EXPECT_EQ(KeywordNode::mapColorToToken(42), TK_INVALID);
  // White on paper is black.
  loadCorpus("dspf/ADJWIN.dds", kDisplay);
  EXPECT_EQ(KeywordNode::mapColorToToken(7), TK_VAL_WHT);
  loadCorpus("prtf/INVOICE.dds", kPrinter);
  EXPECT_EQ(KeywordNode::mapColorToToken(7), TK_PRTF_VAL_BLK);
  // Goes from code to token and back with the printer file still loaded. 7 is left out because its
  // token was checked for both kinds above.
  for (short code : {1, 2, 3, 4, 5, 6, 14}) EXPECT_EQ(KeywordNode::mapTokenToColor(KeywordNode::mapColorToToken(code)), code);
}

TEST_F(KeywordAttributes, WindowTitlesAndBordersAsTheSourceWroteThem) {
  struct Case {
    const char* source;
    const char* record;
    tokens keyword;
    const char* text;      // title text, or border characters
    const char* fieldName; // title field
    short color;
    unsigned short attributes;
  };
  // Each source shows one form: a literal title, a title taken from a field, a border with
  // characters, and a border with just a colour and an attribute. The field title reads as twenty
  // P's, one for each position of WTITLE.
  const Case cases[] = {
      {"dspf/ADJWIN.dds", "ADJW", TK_WDWTITLE, "Adjust Price", "", 0, 0},
      {"dspf/PRMPTW.dds", "PRMWIN", TK_WDWTITLE, "PPPPPPPPPPPPPPPPPPPP", "WTITLE", 0, 0},
      {"dspf/NOTEWIN.dds", "NOTEW", TK_WDWBORDER, "++++||++", "", 0, 0},
      {"dspf/WINSEL.dds", "WHSCTL", TK_WDWBORDER, "", "", 1, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    loadCorpus(c.source, kDisplay);
    KeywordNode node(keyword(record(c.record), c.keyword));
    if (c.keyword == TK_WDWTITLE) {
      _wdw_ttl_ title;
      // The record is needed to find the title field and its length.
      node.windowTitleInfo(title, record(c.record));
      EXPECT_STREQ(title.text, c.text);
      EXPECT_STREQ(title.fieldName, c.fieldName);
      EXPECT_EQ(title.fromField, c.fieldName[0] ? 1 : 0);
      EXPECT_EQ(title.color, c.color);
    } else {
      _wdw_bdr_ border;
      node.windowBorderInfo(border);
      // The characters are taken by count, not up to a terminator. A case that expects none
      // compares zero characters.
      EXPECT_EQ(std::string(border.chars, c.text[0] ? 8 : 0), c.text);
      EXPECT_EQ(border.color, c.color);
      EXPECT_EQ(border.attributes, c.attributes);
    }
  }
}

// A title or border written from what was read of it is the keyword the
// source had.
TEST_F(KeywordAttributes, WindowTitlesAndBordersWrittenBackAsRead) {
  struct Case {
    const char* source;
    const char* record;
    tokens keyword;
  };
  const Case cases[] = {
      {"dspf/ADJWIN.dds", "ADJW", TK_WDWTITLE},
      {"dspf/PRMPTW.dds", "PRMWIN", TK_WDWTITLE},
      {"dspf/NOTEWIN.dds", "NOTEW", TK_WDWBORDER},
      {"dspf/WINSEL.dds", "WHSCTL", TK_WDWBORDER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    loadCorpus(c.source, kDisplay);
    // The whole source is kept, so a change in parameter order or line breaks fails as well as a
    // lost value.
    const std::string before = source();
    KeywordNode node(keyword(record(c.record), c.keyword));
    if (c.keyword == TK_WDWTITLE) {
      _wdw_ttl_ title;
      node.windowTitleInfo(title, record(c.record));
      // A title from a field reads as a run of "P": the field is what is written.
      if (title.fromField) title.text[0] = '\0';
      // With the text emptied, the field name decides what is written; otherwise the placeholder
      // run of P's could end up in the source as a literal.
      node.setWindowTitleInfo(title);
    } else {
      _wdw_bdr_ border;
      node.windowBorderInfo(border);
      node.setWindowBorderInfo(border);
    }
    EXPECT_EQ(source(), before);
  }
  // Apostrophes in a title stay one literal; alignment and placement follow.
  loadCorpus("dspf/ADJWIN.dds", kDisplay);
  _wdw_ttl_ title;
  std::snprintf(title.text, sizeof title.text, "%s", "Customer's order");
  title.right = 1;
  title.bottom = 1;
  title.color = 5;
  KeywordNode written(keyword(record("ADJW"), TK_WDWTITLE));
  written.setWindowTitleInfo(title);
  // Inside a DDS literal an apostrophe is doubled, and the writer does this; callers pass the
  // plain text.
  EXPECT_NE(source().find("WDWTITLE((*TEXT 'Customer''s order'"), std::string::npos) << source();
  // Colour 5 is written as TRQ, ahead of the placement values.
  EXPECT_NE(source().find("(*COLOR TRQ) *RIGHT *BOTTOM)"), std::string::npos) << source();
  _wdw_ttl_ read;
  written.windowTitleInfo(read, record("ADJW"));
  EXPECT_STREQ(read.text, "Customer's order");
  // Three values in one check: 1 for right, 1 for bottom and 5 for the colour.
  EXPECT_EQ(read.right + read.bottom + read.color, 1 + 1 + 5);
  // The same for an apostrophe among a border's characters.
  loadCorpus("dspf/NOTEWIN.dds", kDisplay);
  KeywordNode frame(keyword(record("NOTEW"), TK_WDWBORDER));
  _wdw_bdr_ border;
  // Copies exactly the eight border characters without a terminator.
  std::memcpy(border.chars, "'''..:.:", 8);
  frame.setWindowBorderInfo(border);
  // Three apostrophes double to six, and the opening quote makes seven in a row. Read back, they
  // must count as three again or the remaining characters would shift.
  EXPECT_NE(source().find("WDWBORDER((*CHAR '''''''..:.:'))"), std::string::npos) << source();
  _wdw_bdr_ back;
  frame.windowBorderInfo(back);
  EXPECT_EQ(std::string(back.chars, 8), "'''..:.:");
}

TEST_F(KeywordAttributes, TitleFieldsAreCutAndTheLastPlacementWins) {
  loadCorpus("dspf/PRMPTW.dds", kDisplay);
  // Makes the field longer than the 130 characters a title is cut to.
  field("PRMWIN", "WTITLE")->length = 200;
  KeywordNode node(keyword(record("PRMWIN"), TK_WDWTITLE));
  // Appends two alignments, *CENTER and then *LEFT, with a vertical placement between them.
  // Alignment and vertical placement are settled separately, so *BOTTOM survives the later *LEFT.
  for (tokens t : {TK_STAR_CENTER, TK_STAR_BOTTOM, TK_STAR_LEFT}) node.createParameter(t, 0, 0);
  // A second node on the same keyword adds the colour; the first node reads it below because both
  // work on the same parameters.
  KeywordNode(keyword(record("PRMWIN"), TK_WDWTITLE)).setColorParm(2);
  _wdw_ttl_ title;
  node.windowTitleInfo(title, record("PRMWIN"));
  EXPECT_EQ(std::string(title.text), std::string(130, 'P'));
  EXPECT_EQ(title.left, 1);
  // The later *LEFT also clears center, so the two are never set together in this result.
  EXPECT_EQ(title.center, 0);
  EXPECT_EQ(title.bottom, 1);
  EXPECT_EQ(title.top, 0);
  EXPECT_EQ(title.color, 2);
  // Without a record the field counts 10 positions.
  node.windowTitleInfo(title, nullptr);
  // The shorter run replaces the 130 characters from the previous read in the same structure.
  EXPECT_EQ(std::string(title.text), std::string(10, 'P'));
  // With seen flags the first placement wins.
  int center = 0, left = 0, right = 0, alignment = 0, vertical = 0, top = 7, bottom = 7;
  KeywordNode::SubparmSeen seen;
  seen.alignment = &alignment;
  seen.vertical = &vertical;
  // Outputs the caller does not want are passed as null. The seen counters make *CENTER, the first
  // alignment, shut out *LEFT.
  node.getSubparms(nullptr, nullptr, nullptr, nullptr, nullptr, &bottom, &top, &left, &center, &right, nullptr, seen);
  EXPECT_EQ(center, 1);
  EXPECT_EQ(left, 0);
  // The 7 that bottom started with is overwritten, so the 1 comes from *BOTTOM.
  EXPECT_EQ(bottom, 1);
}

TEST_F(KeywordAttributes, AttributesAndColoursWrittenBackIntoTheSource) {
  loadCorpus("dspf/WINSEL.dds", kDisplay);
  ND_Record* control = record("WHSCTL");
  ChangeLog log;
  ND_Keyword* border = keyword(control, TK_WDWBORDER);
  KeywordNode node(border, &log);
  EXPECT_EQ(node.dspatrSubParm(), 16);
  // The colour comes back here as a token, while colorParm gives the code.
  EXPECT_EQ(node.colorSubParm(), TK_VAL_BLU);

  node.setColorSubParm(TK_VAL_YLW);
  node.setDspatrSubParm(16 + 1);  // RI UL
  EXPECT_EQ(node.setDspatrParm(128), 1);  // PR is no sub-parameter attribute: nothing added
  // RI is written before UL although UL is the lower bit. The text runs over a line end, so the
  // expected string includes the continuation sign and the next line's prefix.
  EXPECT_NE(source().find("WDWBORDER((*COLOR YLW) (*DSPATR RI -\n"
                          "     A                                      UL))\n"),
            std::string::npos);
  EXPECT_EQ(control->recChanged, 1);
  const std::vector<unsigned> ids = log.ids();
  // Several edits were announced by now, so the log is searched for 1072 rather than compared
  // whole.
  EXPECT_NE(std::find(ids.begin(), ids.end(), 1072u), ids.end());

  node.setDspatrSubParm(0);
  EXPECT_EQ(node.dspatrSubParm(), 0);
  // A mask of 0 takes out the whole *DSPATR group, parentheses included, and leaves the colour.
  EXPECT_NE(source().find("WDWBORDER((*COLOR YLW))\n"), std::string::npos);

  // A DSPATR keyword takes the bits as its own parameters, in the order the
  // designer writes them.
  ND_Field* heading = static_cast<ND_Field*>(QryFirst(control, NT_FIELD));
  ND_Keyword* dspatr = nullptr;
  // The first field may have no DSPATR, so the loop walks the chain until one is found or the
  // fields run out.
  for (ND_Field* f = heading; f && !dspatr; f = f->next) dspatr = keyword(f, TK_DSPATR);
  ASSERT_NE(dspatr, nullptr);
  KeywordNode attributes(dspatr);
  EXPECT_EQ(attributes.dspatrParm(), 4);
  // HI was already set. The mask 20 replaces the old value rather than adding to it, so HI must
  // not appear twice.
  attributes.setDspatrParm(16 + 4);
  ASSERT_NE(dspatr->firstParm, nullptr);
  EXPECT_EQ(dspatr->firstParm->parmValue.token, TK_VAL_HI);
  ASSERT_NE(dspatr->firstParm->next, nullptr);
  EXPECT_EQ(dspatr->firstParm->next->parmValue.token, TK_VAL_RI);
  // Exactly two parameters, with nothing left over from before the write.
  EXPECT_EQ(dspatr->firstParm->next->next, nullptr);
  EXPECT_NE(source().find("DSPATR(HI RI)"), std::string::npos);
}

TEST_F(KeywordAttributes, ColourKeywordTakesTheCodeAndOthersASubParameter) {
  loadCorpus("dspf/NOTEWIN.dds", kDisplay);
  const std::string before = source();
  // The COLOR keyword under test belongs to the record's last field, reached at the end of the
  // chain.
  ND_Field* last = static_cast<ND_Field*>(CH_End(record("NOTEW")->recFields));
  ND_Keyword* color = keyword(last, TK_COLOR);
  KeywordNode node(color);
  EXPECT_EQ(node.colorParm(), 1);
  node.setColorParm(1);  // the same colour: the source stays as it was
  EXPECT_EQ(source(), before);
  node.setColorParm(2);
  EXPECT_EQ(node.colorParm(), 2);
  EXPECT_NE(source().find("COLOR(RED)"), std::string::npos);

  KeywordNode border(keyword(record("NOTEW"), TK_WDWBORDER));
  // On a keyword other than COLOR the same call writes a (*COLOR ...) group and keeps the border
  // characters already there.
  border.setColorParm(4);
  EXPECT_EQ(border.colorSubParm(), TK_VAL_GRN);
  // The line is full in the middle of *COLOR, so the word is split by the continuation sign and
  // the search text has to hold both halves.
  EXPECT_NE(source().find("WDWBORDER((*CHAR '++++||++') (*COLO-\n"
                          "     A                                      R GRN))\n"),
            std::string::npos)
      << source();
}

}  // namespace
